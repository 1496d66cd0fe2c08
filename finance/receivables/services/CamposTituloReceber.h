#pragma once
// What the receivable title editor checks and reads as a coded field is left, on plain values:
// a party inactive in the entity register, the ledger account by the chart of accounts, the
// accounting account's cost centre and cost objects, a cost object no longer active, the
// collection kind's bank and rates, and the bank accounts that share a typed number. It shows
// nothing: the editor shows the refusal's text, keeps the focus in the field and aborts.
#include "core/Decimal.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace platform::db {
class Database;
}

namespace campos_titulo_receber {

enum class Parte { Cliente, Cedente, Emitente, Agente };
// The party's name (empty when there is none) and, when its entity is inactive, the refusal.
struct ParteLida {
    QString nome;
    std::optional<QString> recusa;
};
ParteLida LeParte(platform::db::Database &db, Parte parte, qint64 codigo);
// The city of the client's postal code (null when it has none).
QVariant CidadeCliente(platform::db::Database &db, qint64 cliente);

// The ledger account as the field is left: its description and the first warning that refuses it
// ("Ultimo Nível" names the code as typed).
struct EmpenhoLido {
    QString descricao;
    std::optional<QString> aviso;
};
EmpenhoLido LeEmpenho(platform::db::Database &db, const QString &codigoDigitado, int empresa, int planoContasUnificado);

// The accounting account of a ledger account in the company (or a company it is a branch of):
// whether it keeps cost centres and how many cost objects it allows (the one, when one).
struct ContaContabil {
    bool encontrada = false;
    int possuiCentroCusto = 0;
    int possuiObjetoCusto = 0;
    QVariant codigoObjetoCusto, descricaoObjetoCusto, codigoContaContabil;
};
ContaContabil LeContaContabil(platform::db::Database &db, qint64 empenho, int empresa);

// A cost object's description and, when it is no longer active, the warning.
struct ObjetoLido {
    QString descricao;
    std::optional<QString> aviso;
};
ObjetoLido LeObjetoCusto(platform::db::Database &db, qint64 codigo);

struct EspecieCobranca {
    bool encontrada = false;
    QString descricao, tipo;
    QVariant codigoBanco;
    platform::Decimal mora, multa;
};
EspecieCobranca LeEspecieCobranca(platform::db::Database &db, qint64 id);

// The accounts of a bank with a number, in the local company (or a company it is a branch of)
// when the installation keeps titles by local company: how many, and the first one's key and name.
struct ContasDoNumero {
    int quantidade = 0;
    QVariant sequencial, nome;
};
ContasDoNumero LeContasDoNumero(platform::db::Database &db, qint64 banco, const QString &numero, int empresaLocal,
                                bool utilizaEmpresaLocal);

// The bank's default account in the company, when it has a number.
struct Conta {
    QVariant sequencial, numero;
};
Conta LeContaPadraoBanco(platform::db::Database &db, qint64 banco, int empresa, bool utilizaEmpresaLocal);

// The lookups of the editor's fields, for the statement check and the lookup dialog.
QString SqlPesquisaCliente();
QString SqlPesquisaEmitente();
QString SqlPesquisaAgente(bool filtraPorCliente);
QString SqlPesquisaEmpresa();
QString SqlPesquisaEspecie();
QString SqlPesquisaIndice();
QString SqlPesquisaEspecieCobranca();
QString SqlPesquisaBanco();
QString SqlPesquisaEmpenho(bool planoContasUnificado);
QString SqlPesquisaObjetoCusto(bool restringeAConta);
QString SqlPesquisaContaCorrente(bool utilizaEmpresaLocal);

} // namespace campos_titulo_receber
