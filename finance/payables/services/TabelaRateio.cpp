/*
 * Reads an apportionment table's description, applies a table to a payable title and hands out the
 * lookup statement. The shares are computed and stored wholly by a database function, so no share
 * arithmetic is found here.
 */
#include "TabelaRateio.h"

#include "core/TextConstant.h"
#include "db/Database.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"

using namespace platform::db;

namespace tabela_rateio {

namespace {

constexpr platform::TextConstant kDescricao = uR"SQL(SELECT /*PRG #4043*/ t.descricao
  FROM zorva_ger.tabela_rateio t
 WHERE t.id_tabela_rateio = :ID_TABELA_RATEIO)SQL";
constexpr platform::TextConstant kAplica =
    uR"SQL(SELECT /*PRG #4043*/ zorva_ger.pkg_tabela_rateio_item__incluir_custo_titulo_pagar(
         p_id_tabela_rateio => :p_id_tabela_rateio, p_sequencial_titulo_pagar => :p_sequencial_titulo_pagar))SQL";
// A table whose ativo is null counts as active. kDescricao has no such filter, so an inactive
// table's description can still be read.
constexpr platform::TextConstant kPesquisa = uR"SQL(SELECT /*PRG #4043*/ t.id_tabela_rateio AS "Tabela",
       t.descricao AS "Descrição"
  FROM zorva_ger.tabela_rateio t
 WHERE coalesce(t.ativo, 1) = 1)SQL";

ZORVA_SQL_UNIT({"kDescricao", kDescricao}, {"kAplica", kAplica}, {"kPesquisa", kPesquisa});

} // namespace

QVariant Descricao(Database &db, const QVariant &tabela)
{
    bool ok = false;
    const qint64 id = tabela.toString().trimmed().toLongLong(&ok);
    // An empty or non-numeric key answers null without a query.
    if (!ok)
        return {};
    return selectValue(db, kDescricao, {{"ID_TABELA_RATEIO", id}});
}

void Aplica(Database &db, qint64 tabela, qint64 sequencialTitulo)
{
    // The SELECT is run for its effect; its result is dropped.
    selectValue(db, kAplica, {{"p_id_tabela_rateio", tabela}, {"p_sequencial_titulo_pagar", sequencialTitulo}});
}

QString SqlPesquisa()
{
    return kPesquisa;
}

} // namespace tabela_rateio
