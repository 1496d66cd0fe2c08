#include "ReclassificacaoPesagens.h"

#include "core/Errors.h"
#include "core/TextConstant.h"
#include "db/Field.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"

using platform::Id;
using platform::db::Database;

namespace reclassificacao_pesagens {

namespace {

// The lot, locked until the action ends; the weighing is read by the next statement, which sees
// what a clerk the lock waited for wrote.
constexpr platform::TextConstant kBloqueiaLote = uR"SQL(SELECT /*PRG# 3371*/ id_lote_abate
  FROM zorva_pec.lote_abate
 WHERE id_lote_abate = :ID_LOTE_ABATE
   FOR UPDATE)SQL";

// The carcass's stored weight, the company of the
// lot's order and the active weight class of the given species that holds the weight.
constexpr platform::TextConstant kLePesagem = uR"SQL(SELECT /*PRG# 3371*/ l.id_lote_abate, o.codigo_empresa,
       c.id_carcaca_pesagem, coalesce(c.peso1, 0) + coalesce(c.peso2, 0) AS peso_total,
       e.id_especie_gado || '-' || e.descricao AS descricao_especie,
       (SELECT k.id_classificacao_pesagem
          FROM zorva_pec.classificacao_pesagem k
         WHERE coalesce(c.peso1, 0) + coalesce(c.peso2, 0) BETWEEN k.peso_inicial AND k.peso_final
           AND k.ativo = 1
           AND k.id_especie_gado = :ID_ESPECIE_GADO
           AND k.codigo_empresa = o.codigo_empresa
         ORDER BY k.id_classificacao_pesagem
         LIMIT 1) AS id_classificacao_pesagem
  FROM zorva_pec.lote_abate l
  JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = l.id_ordem_compra_gado
  LEFT JOIN zorva_pec.carcaca_pesagem c
    ON c.id_lote_abate = l.id_lote_abate AND c.id_carcaca_pesagem = :ID_CARCACA_PESAGEM
  LEFT JOIN zorva_pec.especie_gado e ON e.id_especie_gado = :ID_ESPECIE_GADO
 WHERE l.id_lote_abate = :ID_LOTE_ABATE)SQL";

constexpr platform::TextConstant kReclassifica =
    uR"SQL(SELECT /*PRG# 3371*/ zorva_pec.pkg_carcaca_pesagem__reclassifica(
         :ID_CARCACA_PESAGEM, :ID_CLASSIFICACAO_PESAGEM, :ID_ESPECIE_GADO, :ID_TIPIFICACAO_GADO,
         :ID_QUALIDADE_CARCACA, :ID_TIPIFICACAO_GADO_B, :ID_QUALIDADE_CARCACA_B) AS linhas)SQL";

QVariant opcional(const std::optional<Id> &v)
{
    return v ? QVariant(*v) : QVariant();
}

} // namespace

ZORVA_SQL_UNIT({"kBloqueiaLote", kBloqueiaLote}, {"kLePesagem", kLePesagem}, {"kReclassifica", kReclassifica});

Resultado Reclassifica(Database &db, const Linha &linha)
{
    if (!platform::db::rowExists(db, kBloqueiaLote, {{"ID_LOTE_ABATE", linha.idLoteAbate}}))
        return PesagemInexistente{};
    const platform::db::Row r = platform::db::selectRow(db, kLePesagem,
                                                        {{"ID_LOTE_ABATE", linha.idLoteAbate},
                                                         {"ID_CARCACA_PESAGEM", linha.idCarcacaPesagem},
                                                         {"ID_ESPECIE_GADO", linha.especie}});
    if (!r || r["ID_CARCACA_PESAGEM"].isNull())
        return PesagemInexistente{};
    if (r["ID_CLASSIFICACAO_PESAGEM"].isNull())
        return SemClassificacao{r["DESCRICAO_ESPECIE"].asString(), r["PESO_TOTAL"].asDecimal(),
                                r["CODIGO_EMPRESA"].asLargeInt()};
    const Id classe = r["ID_CLASSIFICACAO_PESAGEM"].asId();
    platform::db::selectValue(db, kReclassifica,
                              {{"ID_CARCACA_PESAGEM", linha.idCarcacaPesagem},
                               {"ID_CLASSIFICACAO_PESAGEM", classe},
                               {"ID_ESPECIE_GADO", linha.especie},
                               {"ID_TIPIFICACAO_GADO", linha.tipificacaoA},
                               {"ID_QUALIDADE_CARCACA", linha.qualidadeA},
                               {"ID_TIPIFICACAO_GADO_B", opcional(linha.tipificacaoB)},
                               {"ID_QUALIDADE_CARCACA_B", opcional(linha.qualidadeB)}});
    return classe;
}

} // namespace reclassificacao_pesagens
