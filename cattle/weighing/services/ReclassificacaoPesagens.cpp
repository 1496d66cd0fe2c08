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

// One call: the lot locked, the carcass's stored weight and its class for the species read then,
// and the carcass and its slaughter record written in replication mode.
constexpr platform::TextConstant kReclassifica = uR"SQL(SELECT /*PRG# 3371*/ r.situacao, r.id_classificacao_pesagem,
       r.descricao_especie, r.peso_total, r.codigo_empresa
  FROM zorva_pec.pkg_carcaca_pesagem__reclassifica(
         :ID_LOTE_ABATE, :ID_CARCACA_PESAGEM, :ID_ESPECIE_GADO, :ID_TIPIFICACAO_GADO, :ID_QUALIDADE_CARCACA,
         :ID_TIPIFICACAO_GADO_B, :ID_QUALIDADE_CARCACA_B) r)SQL";

QVariant opcional(const std::optional<Id> &v)
{
    return v ? QVariant(*v) : QVariant();
}

} // namespace

ZORVA_SQL_UNIT({"kReclassifica", kReclassifica});

Resultado Reclassifica(Database &db, const Linha &linha)
{
    const platform::db::Row r = platform::db::selectRow(db, kReclassifica,
                                                        {{"ID_LOTE_ABATE", linha.idLoteAbate},
                                                         {"ID_CARCACA_PESAGEM", linha.idCarcacaPesagem},
                                                         {"ID_ESPECIE_GADO", linha.especie},
                                                         {"ID_TIPIFICACAO_GADO", linha.tipificacaoA},
                                                         {"ID_QUALIDADE_CARCACA", linha.qualidadeA},
                                                         {"ID_TIPIFICACAO_GADO_B", opcional(linha.tipificacaoB)},
                                                         {"ID_QUALIDADE_CARCACA_B", opcional(linha.qualidadeB)}});
    const QString situacao = r["SITUACAO"].asString();
    if (situacao == QLatin1String("P"))
        return PesagemInexistente{};
    if (situacao == QLatin1String("C"))
        return SemClassificacao{r["DESCRICAO_ESPECIE"].asString(), r["PESO_TOTAL"].asDecimal(),
                                r["CODIGO_EMPRESA"].asLargeInt()};
    return r["ID_CLASSIFICACAO_PESAGEM"].asId();
}

} // namespace reclassificacao_pesagens
