/*
 * Checks in up to two database lookups whether a new title may carry a commitment. ConfereEmpenho
 * tests the group first and the ledger account second, so a commitment failing both is reported as
 * ForaDosGrupos, and an empty optional means it passed. TextoRecusa words that result for the
 * user, with the chart setting choosing between two texts for the group refusal.
 */
#include "ConversaoTitulos.h"

#include "db/SqlRegistry.h"
#include "db/Statements.h"

namespace conversao_titulos {

namespace {

constexpr platform::TextConstant kEmpenhoDosGrupos = uR"SQL(SELECT 1
  FROM zorva_ger.empenho e
  JOIN zorva_ger.grupo_empenho g ON g.codigo_grupo_empenho = e.codigo_grupo_empenho
 WHERE e.codigo_empenho = :CODIGO_EMPENHO
   AND g.tipo IN ('R', 'I'))SQL";
// Head offices are found from the branch side: if company 5 is listed as a branch of company 1,
// accounts of either 5 or 1 match.
constexpr platform::TextConstant kEmpenhoContaDaEmpresa = uR"SQL(SELECT 1
  FROM zorva_ger.empenho e
  JOIN zorva_fis.conta_contabil c ON c.conta = e.codigo_empenho
 WHERE e.codigo_empenho = :CODIGO_EMPENHO
   AND e.ativo = 1
   AND e.tipo_empenho_financeiro = 1
   AND (c.codigo_empresa = :CODIGO_EMPRESA
        OR c.codigo_empresa IN (SELECT f.codigo_empresa FROM zorva_fis.filial f
                                 WHERE f.codigo_empresa_filial = :CODIGO_EMPRESA))
   AND zorva_fis.pkg_conta_contabil__possui_filhos(c.codigo_conta_contabil) = 0)SQL";

ZORVA_SQL_UNIT({"kEmpenhoDosGrupos", kEmpenhoDosGrupos}, {"kEmpenhoContaDaEmpresa", kEmpenhoContaDaEmpresa});

} // namespace

std::optional<RecusaEmpenho> ConfereEmpenho(platform::db::Database &db, int empresa, const QVariant &empenho,
                                            int planoContasUnificado)
{
    const QString codigo = empenho.isNull() ? QString() : empenho.toString().trimmed();
    // An empty code is passed as null, which equals no codigo_empenho, so the group lookup below
    // refuses it. Text that is not a number becomes 0 here.
    const QVariant valor = codigo.isEmpty() ? QVariant() : QVariant(codigo.toLongLong());
    if (!platform::db::rowExists(db, kEmpenhoDosGrupos, {{"CODIGO_EMPENHO", valor}}))
        return RecusaEmpenho::ForaDosGrupos;
    if (planoContasUnificado == 1 && !codigo.isEmpty() &&
        !platform::db::rowExists(db, kEmpenhoContaDaEmpresa, {{"CODIGO_EMPENHO", valor}, {"CODIGO_EMPRESA", empresa}}))
        return RecusaEmpenho::ContaInvalida;
    return std::nullopt;
}

QString TextoRecusa(RecusaEmpenho r, int planoContasUnificado)
{
    if (r == RecusaEmpenho::ContaInvalida)
        return QStringLiteral("Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo "
                              "Financeiro! É necessário configurá-la no cadastro de Plano de Contas! ");
    return planoContasUnificado != 0
               ? QStringLiteral("A conta Contábil deve pertencer a um grupo do tipo 'Receitas' ou 'Não Operacionais' !")
               : QStringLiteral(
                     "O empenho deve pertencer a um grupo de empenho do tipo 'Receitas' ou 'Não Operacionais' !");
}

} // namespace conversao_titulos
