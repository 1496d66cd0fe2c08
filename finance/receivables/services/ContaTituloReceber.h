#pragma once
// The bank account of a receivable title (the editor's ValidaContaCorrente, also run when the
// title is saved): the account must belong to the title's bank and, when the installation keeps
// titles in their local company, to that company; a bank that collects through a correspondent
// moves the title to the correspondent's account and bank and keeps the typed account as the
// correspondent data. A settled title is left alone; an empty number empties the account.
//
// Plain values in, the row's new values or a refusal out; it changes nothing itself.
#include <QString>
#include <optional>
#include <variant>

namespace platform::db {
class Database;
}

namespace conta_titulo_receber {

struct Entrada {
    bool baixado = false;
    QString numeroConta;
    qint64 conta = 0; // SEQUENCIAL_CONTA_CORRENTE (0: none)
    qint64 banco = 0; // CODIGO_BANCO
    qint64 bancoCorrespondente = 0;
    int empresaLocal = 0;
    bool utilizaEmpresaLocal = false;
    qint64 bancoAnterior = 0, contaAnterior = 0; // old_banco, old_conta
};

// What the title's row takes: `conta` when the account was read, `vazia` when the number is
// empty; nothing when the check had nothing to do.
struct Conta {
    qint64 conta = 0, banco = 0;
    QString numeroConta, nomeConta;
    // The typed account when the title moved to a correspondent (none otherwise: emptied).
    qint64 seqCorrespondente = 0, bancoCorrespondente = 0;
    QString numeroCorrespondente, nomeBancoCorrespondente, nomeContaCorrespondente;
};
struct Resultado {
    std::optional<Conta> conta;
    bool vazia = false;
};

enum class Recusa {
    NaoPertenceAoBanco, // "Conta corrente inválida ou não pertence ao banco informado!"
    OutraEmpresa,       // "A Conta Corrente informada pertence a outra empresa. Por favor verifique!"
    Inativa,            // "Número da conta inválido! Verifique!"
};
QString TextoRecusa(Recusa r);

std::variant<Resultado, Recusa> Valida(platform::db::Database &db, const Entrada &e);

} // namespace conta_titulo_receber
