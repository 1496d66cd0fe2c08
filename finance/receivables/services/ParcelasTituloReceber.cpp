/*
 * Makes further instalments of a stored receivable title by copying its row under a new key,
 * number and due date. LeNumeracao splits the title's number, PrimeiraParcela turns the instalment
 * it found into the first new counter, and NumeroDaParcela and Vencimento give the number and date
 * that go into the Parcela handed to Cria. The loop over the instalments and the transaction
 * belong to the caller, as nothing here keeps state between calls. Cria is the one function that
 * writes, and it checks the number before it draws a key.
 */
#include "ParcelasTituloReceber.h"

#include "core/TextConstant.h"
#include "db/Field.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"

namespace parcelas_titulo_receber {

using platform::db::Database;

namespace {

// The title's number split at the company's separator: INICIO_PARCELA the position after the
// first separator, FIM_PARCELA the position before the second (-1 without one); the prefix before
// the first, the suffix after the second, the instalment between (or to the end).
constexpr platform::TextConstant kNumeracao = uR"SQL(WITH b AS (
  SELECT t.codigo_empresa, t.numero_titulo, p.separador_sufixo_parcela, p.formato_sufixo_parcela,
         replace(replace(t.numero_titulo, '/', '-'), '-', coalesce(p.separador_sufixo_parcela, '-')) AS formatado,
         coalesce(p.separador_sufixo_parcela, '-') AS separador
    FROM zorva_fin.titulo_receber t
    LEFT JOIN LATERAL (SELECT x.separador_sufixo_parcela, x.formato_sufixo_parcela
                         FROM zorva_fin.parametros x
                        WHERE x.codigo_empresa = t.codigo_empresa
                        ORDER BY x.id_parametro
                        LIMIT 1) p ON true
   WHERE t.sequencial_titulo_receber = :SEQUENCIAL),
p1 AS (
  SELECT b.*, strpos(b.formatado, b.separador) AS primeiro FROM b),
p2 AS (
  SELECT p1.*, p1.primeiro + 1 AS inicio_parcela,
         CASE WHEN p1.primeiro > 0 AND strpos(substr(p1.formatado, p1.primeiro + 1), p1.separador) > 0
              THEN p1.primeiro + strpos(substr(p1.formatado, p1.primeiro + 1), p1.separador) - 1
              ELSE -1 END AS fim_parcela
    FROM p1)
SELECT p2.codigo_empresa, p2.separador_sufixo_parcela, p2.formato_sufixo_parcela, p2.inicio_parcela, p2.fim_parcela,
       CASE WHEN p2.inicio_parcela - 2 > 0 THEN substr(p2.numero_titulo, 1, p2.inicio_parcela - 2) END AS prefixo,
       CASE WHEN p2.fim_parcela > 0 THEN substr(p2.numero_titulo, p2.fim_parcela + 2, 100) END AS sufixo,
       coalesce(nullif(CASE WHEN p2.fim_parcela < p2.inicio_parcela
                            THEN btrim(substr(p2.formatado, p2.inicio_parcela, 100))
                            ELSE btrim(substr(p2.formatado, p2.inicio_parcela, p2.fim_parcela - p2.inicio_parcela + 1))
                       END, ''), '1') AS parcela
  FROM p2)SQL";

// The last two arguments are passed as null, so the suffix that LeNumeracao read takes no part in
// the new number.
constexpr platform::TextConstant kFormataNumero =
    uR"SQL(SELECT zorva_fin.pkg_titulo_receber__formatanumerotituloreceber(CAST(:CODIGO_EMPRESA AS numeric), :PREFIXO, CAST(:PARCELA AS numeric), CAST(NULL AS text), CAST(NULL AS text)))SQL";

// A sequence value is not given back on rollback: an instalment that is undone leaves a gap in the
// keys, and two sessions drawing at once get different ones.
constexpr platform::TextConstant kChave = uR"SQL(SELECT nextval('zorva_fin.sq_titulo_receber'))SQL";

// Company, species, emission date and client come from the title being copied (o). The copy
// carries those four columns over unchanged, so this compares against what the new row would hold.
// The number is compared as text: "12345/2" and "12345-2" are different numbers here.
constexpr platform::TextConstant kNumeroExiste = uR"SQL(SELECT 1
  FROM zorva_fin.titulo_receber t
  JOIN zorva_fin.titulo_receber o ON o.sequencial_titulo_receber = :SEQUENCIAL
 WHERE t.numero_titulo = :NUMERO_TITULO
   AND t.codigo_empresa = o.codigo_empresa
   AND t.sequencial_especie_titulo = o.sequencial_especie_titulo
   AND t.data_emissao = o.data_emissao
   AND t.codigo_cliente = o.codigo_cliente)SQL";

// Written in the same transaction as the copy, so a rollback removes this row together with the
// new title.
constexpr platform::TextConstant kClausula33 = uR"SQL(INSERT INTO zorva.clausula_in (chave, numero)
VALUES (33, :SEQUENCIAL_TITULO_RECEBER))SQL";

// The copy: its key, number and due dates set, every other column of the list copied.
constexpr platform::TextConstant kInsereCopia = uR"SQL(INSERT INTO zorva_fin.titulo_receber
  (sequencial_titulo_receber, data_vencimento_original, data_vencimento, numero_titulo, sequencial_cobranca,
   sequencial_nota_saida, sequencial_transportadora, codigo_empenho, codigo_cliente, sequencial_especie_titulo,
   codigo_tipo_baixa, codigo_representante, codigo_empresa, sequencial_titulo_anterior, sequencial_bordero,
   data_emissao, valor, multa, mora_diaria, desconto, data_desconto, data_baixa, valor_recebido, origem, justificativa,
   usuario_baixa, comissao, termo_responsabilidade, usuario_reabertura, data_reabertura, numero_titulo_banco,
   data_comissao, abatimento, despesas, numero_cobranca, numero_recno_dataflex, codigo_representante_baixa,
   sequencial_ad, codigo_indice, codigo_banco, sequencial_conta_corrente, banco_correspondente, observacao,
   data_lucro_perda, codigo_indice_lucro_perda, valor_lucro_perda, id_contrato, id_especie_cobranca,
   codigo_empresa_local, codigo_cliente_emitente, codigo_objeto_custo)
SELECT :NOVO_SEQUENCIAL, CAST(:VENCIMENTO AS date), CAST(:VENCIMENTO AS date), :NUMERO_TITULO, t.sequencial_cobranca,
       t.sequencial_nota_saida, t.sequencial_transportadora, t.codigo_empenho, t.codigo_cliente,
       t.sequencial_especie_titulo, t.codigo_tipo_baixa, t.codigo_representante, t.codigo_empresa,
       t.sequencial_titulo_anterior, t.sequencial_bordero, t.data_emissao, t.valor, t.multa, t.mora_diaria,
       t.desconto, t.data_desconto, t.data_baixa, t.valor_recebido, t.origem, t.justificativa, t.usuario_baixa,
       t.comissao, t.termo_responsabilidade, t.usuario_reabertura, t.data_reabertura, t.numero_titulo_banco,
       t.data_comissao, t.abatimento, t.despesas, t.numero_cobranca, t.numero_recno_dataflex,
       t.codigo_representante_baixa, t.sequencial_ad, t.codigo_indice, t.codigo_banco, t.sequencial_conta_corrente,
       t.banco_correspondente, t.observacao, t.data_lucro_perda, t.codigo_indice_lucro_perda, t.valor_lucro_perda,
       t.id_contrato, t.id_especie_cobranca, t.codigo_empresa_local, t.codigo_cliente_emitente,
       t.codigo_objeto_custo
  FROM zorva_fin.titulo_receber t
 WHERE t.sequencial_titulo_receber = :SEQUENCIAL)SQL";

} // namespace

ZORVA_SQL_UNIT({"kNumeracao", kNumeracao}, {"kFormataNumero", kFormataNumero}, {"kChave", kChave},
               {"kNumeroExiste", kNumeroExiste}, {"kClausula33", kClausula33}, {"kInsereCopia", kInsereCopia});

// An empty result means the title is not stored. A company without a parameters row still gives a
// result, thanks to the left join; separador and formato then carry no company value, because the
// "-" fallback stays inside the query.
std::optional<Numeracao> LeNumeracao(Database &db, platform::Id titulo)
{
    const platform::db::Row r = platform::db::selectRow(db, kNumeracao, {{"SEQUENCIAL", qint64(titulo)}});
    if (!r)
        return std::nullopt;
    Numeracao n;
    n.empresa = r["CODIGO_EMPRESA"].asInteger();
    n.prefixo = r["PREFIXO"].asString();
    n.sufixo = r["SUFIXO"].asString();
    n.parcela = r["PARCELA"].asString();
    n.separador = r["SEPARADOR_SUFIXO_PARCELA"].asString();
    n.formato = r["FORMATO_SUFIXO_PARCELA"].asString();
    return n;
}

// "12345/1" holds instalment "1" and gives 2. "12345/" has nothing after the separator, so the
// query reads "1" and the result is 2 as well. A number without a separator is taken whole: "4567"
// gives 4568.
qint64 PrimeiraParcela(const Numeracao &n)
{
    bool ok = false;
    // toLongLong clears ok for text such as "3A" and for a value beyond 64 bits; both start the
    // count at 1.
    const qint64 parcela = n.parcela.trimmed().toLongLong(&ok);
    return ok ? parcela + 1 : 1;
}

// Takes just the company and prefix from n; the separator, format and suffix it holds are not
// sent. A null from the database becomes an empty string.
QString NumeroDaParcela(Database &db, const Numeracao &n, qint64 parcela)
{
    return platform::db::selectValue(db, kFormataNumero,
                                     {{"CODIGO_EMPRESA", n.empresa}, {"PREFIXO", n.prefixo}, {"PARCELA", parcela}})
        .toString();
}

// Counted from the title's own date, not from the instalment before: due on 10 January with prazo
// 15, instalment 2 falls on 9 February. Without projecaoDias, prazo and i have no effect.
QDate Vencimento(const QDate &vencimentoTitulo, bool projecaoDias, int prazo, int i)
{
    // Widened before the multiplication, so a large prazo times i does not overflow an int.
    return projecaoDias ? vencimentoTitulo.addDays(qint64(prazo) * i) : vencimentoTitulo;
}

// The title must be stored, since both the number check and the copy read their values from its
// row. NumeroExistente is returned before anything is written, so the caller can go on with the
// same transaction.
std::variant<Criada, NumeroExistente> Cria(Database &db, const Parcela &parcela)
{
    if (platform::db::rowExists(db, kNumeroExiste,
                                {{"SEQUENCIAL", qint64(parcela.titulo)}, {"NUMERO_TITULO", parcela.numero}}))
        return NumeroExistente{};
    // Drawn ahead of the inserts because both rows need the same key, which is also what the
    // caller gets back.
    const qint64 chave = platform::db::selectValue(db, kChave).toLongLong();
    platform::db::executeSql(db, kClausula33, {{"SEQUENCIAL_TITULO_RECEBER", chave}});
    // VENCIMENTO stands twice in the statement, so the original and the current due date of the
    // copy start out equal. A table column missing from the insert's list gets its default, not
    // the title's value.
    platform::db::executeSql(db, kInsereCopia,
                             {{"NOVO_SEQUENCIAL", chave},
                              {"VENCIMENTO", parcela.vencimento},
                              {"NUMERO_TITULO", parcela.numero},
                              {"SEQUENCIAL", qint64(parcela.titulo)}});
    return Criada{chave};
}

} // namespace parcelas_titulo_receber
