/*
 * Tests two refusals in turn on one row that joins the connection user's rights with the
 * installation's approval switch. The general right comes first, then the one for titles already
 * approved or vistado. The first refusal that applies is returned as text.
 */
#include "PermissaoDistribuicao.h"

#include "core/TextConstant.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"

using namespace platform::db;

namespace permissao_distribuicao {

namespace {

// The employee row of the connection's user, and the installation's approval switch.
constexpr platform::TextConstant kDireitos = uR"SQL(SELECT /*PRG #4043*/
       (SELECT coalesce(c.aprovacao_pagamento, 0) FROM zorva.config_zorva c) AS aprovacao_pagamento,
       f.permite_excluir_distrib_fin, f.alterar_distribuicao, f.codigo_funcionario
  FROM (SELECT 1) x
  LEFT JOIN zorva_rh.funcionario f ON upper(trim(f.username)) = upper(trim(CAST(session_user AS text))))SQL";

// Registers the statement's text under its own name.
ZORVA_SQL_UNIT({"kDireitos", kDireitos});

QString nome(Acao a)
{
    switch (a) {
    case Acao::Adicionar: return QStringLiteral("adicionar");
    case Acao::Alterar: return QStringLiteral("alterar");
    case Acao::Excluir: return QStringLiteral("excluir");
    }
    return {};
}

} // namespace

std::optional<QString> Verifica(Database &db, const Entrada &e)
{
    const Row r = selectRow(db, kDireitos);
    if (r["PERMITE_EXCLUIR_DISTRIB_FIN"].asInteger() == 0)
        return QStringLiteral("Usuário não possui permissão para ") + nome(e.acao) +
               QStringLiteral(" a Distribuição Financeira !");
    const QString situacao = e.situacaoAprovacao.trimmed();
    // The second right matters only with the switch at 1 and a trimmed status of A or V; otherwise
    // the general right was enough.
    if (r["APROVACAO_PAGAMENTO"].asInteger() != 1 || (situacao != QLatin1String("A") && situacao != QLatin1String("V")))
        return std::nullopt;
    // Origin P passes, and so does a user without an employee row, for whom the left join leaves
    // the code null.
    if (e.origem.trimmed() != QLatin1String("P") && !r["CODIGO_FUNCIONARIO"].isNull() &&
        r["ALTERAR_DISTRIBUICAO"].asInteger() == 0)
        return QStringLiteral("Usuário não possui permissão para ") + nome(e.acao) +
               QStringLiteral(" a Distribuição Financeira de Títulos Aprovados ou Vistados !");
    return std::nullopt;
}

} // namespace permissao_distribuicao
