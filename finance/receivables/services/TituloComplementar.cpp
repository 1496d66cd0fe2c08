/*
 * Splits title numbers, finds titles by number and hands the making and deleting of complementary
 * titles to stored procedures. Each function runs a single statement on the connection it is given
 * and keeps nothing between calls. The two procedures, reached through Gera and Exclui, are where
 * data changes; no commit is issued here, so that is left to the caller. PossuiBoleto and
 * TipoParametrizacao are lookups by title key that a caller can make independently of the rest.
 */
#include "TituloComplementar.h"

#include "U_FuncoesTexto.h"
#include "core/TextConstant.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"

namespace titulo_complementar {

namespace {

// The number as the company writes its instalments: start is the position after the first
// separator, end the position before the third one (-1 without it); the prefix is the first
// (start - length of the text of end) characters.
constexpr platform::TextConstant kNumeroTitulo = uR"SQL(SELECT /*PRG #6085*/
       CASE WHEN x.inicio - length(x.fim::text) > 0
            THEN substr(x.numero_titulo, 1, x.inicio - length(x.fim::text)) END AS prefixo,
       CASE WHEN x.fim > 0 THEN substr(x.numero_titulo, x.fim + 2, 100) END AS sufixo,
       CAST(nullif(zorva.so_numero(btrim(coalesce(nullif(CASE WHEN x.fim >= x.inicio
                                                              THEN substr(x.formatado, x.inicio, x.fim - x.inicio + 1)
                                                              ELSE substr(x.formatado, x.inicio, 100) END, ''),
                                                      '1'))), '') AS numeric) AS parcela,
       x.fim AS fim_parcela
  FROM (SELECT f.numero_titulo, f.formatado,
               strpos(f.formatado, f.separador) + 1 AS inicio,
               CASE WHEN cardinality(string_to_array(f.formatado, f.separador)) >= 4
                    THEN length(split_part(f.formatado, f.separador, 1)) + length(split_part(f.formatado, f.separador, 2))
                         + length(split_part(f.formatado, f.separador, 3)) + 2
                    ELSE -1 END AS fim
          FROM (SELECT t.numero_titulo, p.separador,
                       replace(replace(t.numero_titulo, '/', '-'), '-', p.separador) AS formatado
                  FROM zorva_fin.titulo_receber t
                 CROSS JOIN LATERAL (
                       SELECT coalesce(nullif((SELECT pa.separador_sufixo_parcela FROM zorva_fin.parametros pa
                                                WHERE pa.codigo_empresa = t.codigo_empresa
                                                LIMIT 1), ''), '-') AS separador) p
                 WHERE t.sequencial_titulo_receber = :sequencial) f) x)SQL";
// The backslash named by ESCAPE must be the character LiteralLike puts before wildcards; in a raw
// string it reaches the database as written. The emission date is not compared, so several titles
// can match; the ordering then makes the lowest key the answer on each run.
constexpr platform::TextConstant kLocalizaTitulo = uR"SQL(SELECT /*PRG #6085*/ t.sequencial_titulo_receber
  FROM zorva_fin.titulo_receber t
 WHERE t.numero_titulo LIKE :NUMERO_TITULO ESCAPE '\'
   AND t.codigo_empresa = :CODIGO_EMPRESA
   AND t.codigo_cliente = :CODIGO_CLIENTE
   AND t.sequencial_especie_titulo = :SEQUENCIAL_ESPECIE_TITULO
 ORDER BY t.sequencial_titulo_receber
 LIMIT 1)SQL";
// The arguments are passed by position, so their order has to follow the procedure's own. The
// casts fix the type of each one, by which PostgreSQL picks the procedure, even when a value is
// null.
constexpr platform::TextConstant kGeraTituloComplementar =
    uR"SQL(CALL zorva_fin.pkg_titulo_receber__gera_titulo_complementar(CAST(:p_sequencial_titulo_receber AS numeric),
  CAST(:p_numero_titulo AS text), CAST(:p_conta_contabil AS numeric), CAST(:p_especie_cobranca AS numeric),
  CAST(:p_banco AS numeric), CAST(:p_conta_corrente AS numeric), CAST(:p_data_vencimento AS timestamp),
  CAST(:p_origem_processo AS text), CAST(:p_tipo_valor AS text)))SQL";
constexpr platform::TextConstant kExcluiTituloComplementar =
    uR"SQL(CALL zorva_fin.pkg_titulo_receber__exclui_titulo_complementar(CAST(:p_sequencial_titulo_receber AS numeric)))SQL";
constexpr platform::TextConstant kVerificaBoleto = uR"SQL(SELECT /*PRG #6085*/ b.id_titulo_receber_boleto
  FROM zorva_fin.titulo_receber_boleto b
 WHERE b.sequencial_titulo_receber = :sequencial_titulo_receber)SQL";
// The inner join gives no row for a title without a current account, which TipoParametrizacao
// returns as an empty string.
constexpr platform::TextConstant kTipoParametrizacao = uR"SQL(SELECT /*PRG #6085*/ cc.tipo_remessa
  FROM zorva_fin.titulo_receber t
  JOIN zorva_fin.conta_corrente cc ON cc.sequencial_conta_corrente = t.sequencial_conta_corrente
 WHERE t.sequencial_titulo_receber = :sequencial_titulo_receber)SQL";

ZORVA_SQL_UNIT({"kNumeroTitulo", kNumeroTitulo}, {"kLocalizaTitulo", kLocalizaTitulo},
               {"kGeraTituloComplementar", kGeraTituloComplementar},
               {"kExcluiTituloComplementar", kExcluiTituloComplementar}, {"kVerificaBoleto", kVerificaBoleto},
               {"kTipoParametrizacao", kTipoParametrizacao});

} // namespace

// "12345/1" becomes "12345-1" with separator "-": start is 7 and end is -1, whose text has 2
// characters, so the prefix is the first 5 characters, "12345", and the instalment is 1. Without a
// separator start is 1, the prefix is null and the whole number is read as the instalment.
NumeroDividido DivideNumero(platform::db::Database &db, platform::Id titulo)
{
    NumeroDividido n;
    // A title that is not stored is not reported: n goes back with its initial values.
    if (const platform::db::Row r = platform::db::selectRow(db, kNumeroTitulo, {{"sequencial", qint64(titulo)}})) {
        n.prefixo = r["PREFIXO"].asString();
        n.sufixo = r["SUFIXO"].asString();
        n.parcela = r["PARCELA"].asLargeInt();
        n.fimParcela = r["FIM_PARCELA"].asInteger();
    }
    return n;
}

// The number has to match as a whole, because no wildcard is added around it. An empty result
// means that no title has this number for the company, client and species in chave.
std::optional<platform::Id> LocalizaTitulo(platform::db::Database &db, const Chave &chave, const QString &numero)
{
    const QVariant achado = platform::db::selectValue(db, kLocalizaTitulo,
                                                      {{"NUMERO_TITULO", LiteralLike(numero)},
                                                       {"CODIGO_EMPRESA", chave.empresa},
                                                       {"CODIGO_CLIENTE", chave.cliente},
                                                       {"SEQUENCIAL_ESPECIE_TITULO", chave.especieTitulo}});
    if (achado.isNull())
        return std::nullopt;
    return platform::Id(achado.toLongLong());
}

// Nothing is returned, not even the key of the title made; a caller that needs it can look it up
// by number with LocalizaTitulo. The values are passed on without any check here.
void Gera(platform::db::Database &db, const Entrada &e)
{
    // The origin is wrapped in a QString so that it is bound as text, the type the procedure's
    // argument is cast to.
    platform::db::executeSql(db, kGeraTituloComplementar,
                             {{"p_sequencial_titulo_receber", qint64(e.titulo)},
                              {"p_numero_titulo", e.numero},
                              {"p_conta_contabil", e.contaContabil},
                              {"p_especie_cobranca", e.especieCobranca},
                              {"p_banco", e.banco},
                              {"p_conta_corrente", e.contaCorrente},
                              {"p_data_vencimento", e.vencimento},
                              {"p_origem_processo", QString(e.origemProcesso)},
                              {"p_tipo_valor", e.tipoValor}});
}

// Passes on just the key. What is removed is decided inside the procedure, and no count of deleted
// rows is read.
void Exclui(platform::db::Database &db, platform::Id titulo)
{
    platform::db::executeSql(db, kExcluiTituloComplementar, {{"p_sequencial_titulo_receber", qint64(titulo)}});
}

// One row is enough, whatever its contents: the state of the boleto is not looked at.
bool PossuiBoleto(platform::db::Database &db, platform::Id titulo)
{
    return platform::db::rowExists(db, kVerificaBoleto, {{"sequencial_titulo_receber", qint64(titulo)}});
}

// An empty string can mean a title that is not stored, one without a current account or an account
// without a type; the caller cannot tell them apart. Trimming removes padding that would upset a
// comparison with a plain code.
QString TipoParametrizacao(platform::db::Database &db, platform::Id titulo)
{
    return platform::db::selectValue(db, kTipoParametrizacao, {{"sequencial_titulo_receber", qint64(titulo)}})
        .toString()
        .trimmed();
}

} // namespace titulo_complementar
