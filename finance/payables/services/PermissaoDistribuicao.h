#pragma once
// Whether the user may add, change or delete the cost shares of a title: the employee's right to
// change distributions at all, and, with the approval of payments in force, the right to change
// those of approved or vistado titles (forecast titles excepted).
#include <QString>
#include <optional>

namespace platform::db {
class Database;
}

namespace permissao_distribuicao {

enum class Acao { Adicionar, Alterar, Excluir };

struct Entrada {
    Acao acao = Acao::Adicionar;
    QString situacaoAprovacao;
    QString origem;
};

// The refusal's text (information), or none when allowed.
std::optional<QString> Verifica(platform::db::Database &db, const Entrada &entrada);

} // namespace permissao_distribuicao
