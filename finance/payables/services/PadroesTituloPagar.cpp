/*
 * Reads everything a new title starts with in one query and copies the row into Padroes. The query
 * builds on itself: the session's company and user come first, the title's company and the
 * collection place are derived from them, and the species and currency index are then looked up
 * from those. Each run draws a fresh key from the sequence, so Le should run once per title; a
 * title given up later leaves a gap in the keys.
 */
#include "PadroesTituloPagar.h"

#include "core/TextConstant.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"

using namespace platform::db;

namespace padroes_titulo_pagar {

namespace {

// The collection place follows the settings of the session's company, not of the chosen one: in a
// session of company 1 with company 5 chosen, the title belongs to 5 and its place comes from
// company 1's settings. The left joins keep the row when the user has no species or the company no
// index.
constexpr platform::TextConstant kPadroes = uR"SQL(SELECT /*PRG #4043*/
       nextval('zorva_fin.sq_titulo_pagar') AS sequencial_titulo_pagar,
       e.codigo AS codigo_empresa,
       (SELECT p.razao_social FROM zorva_fis.empresa p WHERE p.codigo_empresa = e.codigo) AS razao_social_empresa,
       l.codigo AS codigo_empresa_local,
       (SELECT p.razao_social FROM zorva_fis.empresa p WHERE p.codigo_empresa = l.codigo) AS razao_social_local,
       (SELECT CAST(r.oid AS bigint) FROM pg_catalog.pg_roles r WHERE r.rolname = session_user) AS codigo_usuario,
       s.usuario,
       coalesce(es.sequencial_especie_titulo, 0) AS sequencial_especie_titulo,
       es.codigo_especie,
       es.descricao AS descricao_especie_titulo,
       i.codigo_indice,
       i.descricao AS descricao_indice
  FROM (SELECT zorva.pkg_zorva__get_empresa() AS atual, upper(trim(CAST(session_user AS text))) AS usuario) s
 CROSS JOIN LATERAL (SELECT coalesce(nullif(CAST(:EMPRESA AS numeric), 0), s.atual) AS codigo) e
 CROSS JOIN LATERAL (SELECT coalesce((SELECT pr.codigo_empresa_local_tit_pagar FROM zorva_fin.parametros pr
                                       WHERE pr.codigo_empresa = s.atual), s.atual) AS codigo) l
  LEFT JOIN LATERAL (SELECT t.sequencial_especie_titulo, t.codigo_especie, t.descricao
                       FROM zorva_fin.especie_titulo t
                       JOIN zorva_fin.especie_titulo_usuario u ON u.id_especie_titulo = t.sequencial_especie_titulo
                      WHERE u.usuario = s.usuario
                      ORDER BY CASE t.codigo_especie WHEN 'DUP' THEN 0 WHEN 'TIT' THEN 1 ELSE 2 END,
                               t.sequencial_especie_titulo
                      LIMIT 1) es ON true
  LEFT JOIN LATERAL (SELECT x.codigo_indice, x.descricao
                       FROM zorva_fis.empresa p
                       JOIN zorva_fin.indice x ON x.codigo_indice = p.codigo_indice
                      WHERE p.codigo_empresa = e.codigo) i ON true)SQL";

ZORVA_SQL_UNIT({"kPadroes", kPadroes});

} // namespace

QString SqlPadroes()
{
    return kPadroes;
}

Padroes Le(Database &db, int empresaEscolhida)
{
    // The row is read without a test, as the query starts from a single row built without any
    // table.
    const Row r = selectRow(db, kPadroes, {{"EMPRESA", empresaEscolhida}});
    Padroes p;
    p.sequencial = r["SEQUENCIAL_TITULO_PAGAR"].asId();
    p.empresa = int(r["CODIGO_EMPRESA"].asId());
    p.razaoSocialEmpresa = r["RAZAO_SOCIAL_EMPRESA"].asString();
    p.empresaLocal = int(r["CODIGO_EMPRESA_LOCAL"].asId());
    p.razaoSocialLocal = r["RAZAO_SOCIAL_LOCAL"].asString();
    p.codigoUsuario = r["CODIGO_USUARIO"].asId();
    p.usuario = r["USUARIO"].asString();
    p.sequencialEspecie = r["SEQUENCIAL_ESPECIE_TITULO"].asId();
    p.codigoEspecie = r["CODIGO_ESPECIE"].asString();
    p.descricaoEspecie = r["DESCRICAO_ESPECIE_TITULO"].asString();
    p.codigoIndice = r["CODIGO_INDICE"].value();
    p.descricaoIndice = r["DESCRICAO_INDICE"].asString();
    return p;
}

} // namespace padroes_titulo_pagar
