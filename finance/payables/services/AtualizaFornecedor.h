#pragma once
// "&Atualizar Fornecedor" of "Modalidade de Pagamento": the line's payee account (bank, branch,
// account and their digits) or, on a PIX line of Itaú, Bradesco, Banrisul or Sofisa, its key type
// and key, written into the registry of the title's supplier. The branch and the account keep
// their digits as typed (a leading zero is part of a branch's code).
#include <QString>
#include <QVariant>

namespace platform::db {
class Database;
}

namespace atualiza_fornecedor {

struct Conta {
    QVariant fornecedor;
    QVariant banco;
    QString agencia, digitoAgencia, conta, digitoConta;
};

// Whether the line updates the supplier's PIX key rather than its account.
bool LinhaPix(qint64 bancoModalidade, const QString &formaLancamento);

// Each writes the supplier's row in the caller's transaction; the rows it touched.
int AtualizaConta(platform::db::Database &db, const Conta &c);
int AtualizaChavePix(platform::db::Database &db, const QVariant &fornecedor, const QString &tipoChave,
                     const QString &chave);

QString SqlConta();
QString SqlChavePix();

} // namespace atualiza_fornecedor
