/*
 * Builds the queries behind a list of settled receivables and cancels a settlement, or one title
 * of a bank movement. FormaDaLinha tells from the keys of a listed row which form of settlement it
 * is, and that form then selects the table and conditions which the Sql functions put into shared
 * templates. Cancelling goes by the same form: lock the settlement's own row, lock its titles,
 * reopen them or hand over to the database, delete, and answer with a Cancelado or a Recusa. The
 * row locks end with the transaction, so the caller has to keep one open around the whole cancel.
 */
#include "TitulosLiquidados.h"

#include "db/SqlRegistry.h"
#include "db/Statements.h"

using platform::db::executeSql;
using platform::db::Row;
using platform::db::selectRow;
using platform::db::selectRows;
using platform::db::selectValue;

namespace titulos_liquidados {

namespace {

// The settled list: the settlement types with RECEBER = 1 the user may use, read once; each form
// restricted to the titles of the company (0: any) and local and to the period on its own date.
constexpr platform::TextConstant kBaixa = uR"SQL(WITH tipos AS MATERIALIZED (
  SELECT tb.codigo_tipo_baixa, tb.descricao, tb.tipo
    FROM zorva_fin.tipo_baixa tb
   WHERE tb.receber = 1 AND zorva_fin.pkg_tipo_baixa__permissao_usuario(tb.codigo_tipo_baixa) = 1
), periodo AS MATERIALIZED (
  SELECT date_trunc('day', :DATA_INICIAL::timestamp) AS inicio,
         date_trunc('day', :DATA_FINAL::timestamp) + interval '1 day' AS fim
), baixa AS (
  SELECT date_trunc('day', r.data_recebimento) AS data, r.codigo_tipo_baixa, CAST('T I T' AS varchar(10)) AS especie,
         CAST(t.numero_titulo AS varchar(30)) AS documento, CAST(tp.descricao AS varchar(60)) AS descricao_historico,
         r.valor_liquido AS valor, r.id_recebimento_fatura AS sequencial_recebimento_fatura,
         t.sequencial_titulo_receber AS titulo, 0::numeric AS movimento_bancario, 0::numeric AS cheque_pre
    FROM zorva_fin.recebimento_fatura r
    JOIN tipos tp ON tp.codigo_tipo_baixa = r.codigo_tipo_baixa AND tp.tipo <> 'V'
    JOIN zorva_fin.titulo_receber t ON t.sequencial_titulo_receber = r.sequencial_titulo_receber
   CROSS JOIN periodo p
   WHERE r.data_recebimento >= p.inicio AND r.data_recebimento < p.fim
     AND t.codigo_empresa = CASE WHEN :EMPRESA = 0 THEN t.codigo_empresa ELSE :EMPRESA END
     AND t.codigo_empresa_local = :LOCAL
  UNION ALL
  SELECT date_trunc('day', m.data_movimento), x.codigo_tipo_baixa, CAST(m.codigo_especie_movimento AS varchar(10)),
         CAST(m.documento AS varchar(30)), CAST(h.descricao AS varchar(60)), m.valor, 0, 0, m.id_movimento_bancario, 0
    FROM (SELECT DISTINCT r.id_movimento_bancario, r.codigo_tipo_baixa
            FROM zorva_fin.recebimento_titulo r
            JOIN tipos tp ON tp.codigo_tipo_baixa = r.codigo_tipo_baixa
            JOIN zorva_fin.titulo_receber t ON t.sequencial_titulo_receber = r.sequencial_titulo_receber
           CROSS JOIN periodo p
           WHERE r.data_recebimento >= p.inicio AND r.data_recebimento < p.fim
             AND t.valor_recebido IS NOT NULL
             AND t.codigo_empresa = CASE WHEN :EMPRESA = 0 THEN t.codigo_empresa ELSE :EMPRESA END
             AND t.codigo_empresa_local = :LOCAL) x
    JOIN zorva_fin.movimento_bancario m ON m.id_movimento_bancario = x.id_movimento_bancario
    LEFT JOIN zorva_fin.historico_bancario h ON h.codigo_historico_bancario = m.codigo_historico
  UNION ALL
  SELECT x.data, x.codigo_tipo_baixa, CAST('P R E' AS varchar(10)), CAST(c.numero_cheque AS varchar(30)),
         CAST(x.descricao AS varchar(60)), c.valor, 0, 0, 0, c.sequencial_cheque_pre
    FROM (SELECT DISTINCT l.sequencial_cheque_pre, r.codigo_tipo_baixa, tp.descricao,
                 date_trunc('day', r.data_recebimento) AS data
            FROM zorva_fin.recebimento_titulo_cheque r
            JOIN tipos tp ON tp.codigo_tipo_baixa = r.codigo_tipo_baixa
            JOIN zorva_fin.link_recebimento_cheque l ON l.id_recebimento_titulo_cheque = r.id_recebimento_titulo_cheque
            JOIN zorva_fin.titulo_receber t ON t.sequencial_titulo_receber = r.sequencial_titulo_receber
           CROSS JOIN periodo p
           WHERE r.data_recebimento >= p.inicio AND r.data_recebimento < p.fim
             AND t.codigo_empresa = CASE WHEN :EMPRESA = 0 THEN t.codigo_empresa ELSE :EMPRESA END
             AND t.codigo_empresa_local = :LOCAL) x
    JOIN zorva_fin.cheque_pre c ON c.sequencial_cheque_pre = x.sequencial_cheque_pre
  UNION ALL
  SELECT date_trunc('day', cv.data), x.codigo_tipo_baixa, CAST('CONV.' AS varchar(10)),
         CAST(cv.sequencial_conversao AS varchar(30)), CAST('CONVERSÃO DE TÍTULOS' AS varchar(60)),
         (SELECT coalesce(sum(d.valor), 0) FROM zorva_fin.item_conversao_receber i
            JOIN zorva_fin.titulo_receber d ON d.sequencial_titulo_receber = i.sequencial_titulo_destino
           WHERE i.sequencial_conversao = cv.sequencial_conversao),
         cv.sequencial_conversao, 0, 0, 0
    FROM zorva_fin.conversao_titulo_receber cv
   CROSS JOIN periodo p
   CROSS JOIN LATERAL (
     SELECT min(r.codigo_tipo_baixa) AS codigo_tipo_baixa
       FROM zorva_fin.recebimento_fatura r
       JOIN tipos tp ON tp.codigo_tipo_baixa = r.codigo_tipo_baixa AND tp.tipo = 'V'
       JOIN zorva_fin.titulo_receber t ON t.sequencial_titulo_receber = r.sequencial_titulo_receber
      WHERE r.sequencial_conversao = cv.sequencial_conversao
        AND t.codigo_empresa = CASE WHEN :EMPRESA = 0 THEN t.codigo_empresa ELSE :EMPRESA END
        AND t.codigo_empresa_local = :LOCAL) x
   WHERE cv.data >= p.inicio AND cv.data < p.fim
     AND x.codigo_tipo_baixa IS NOT NULL
)
SELECT /*PRG# 8010*/ b.data, b.codigo_tipo_baixa, b.especie, b.documento, b.descricao_historico, b.valor,
       b.sequencial_recebimento_fatura, b.titulo, b.movimento_bancario, b.cheque_pre,
       sum(b.valor) OVER () AS valor_total, count(*) OVER () AS quantidade_total
  FROM baixa b
 WHERE b.codigo_tipo_baixa = CASE WHEN :TIPO_BAIXA = 0 THEN b.codigo_tipo_baixa ELSE :TIPO_BAIXA END
 ORDER BY b.data, b.especie, b.documento, b.codigo_tipo_baixa)SQL";

// The titles of a settlement: %1 the recorded table, %2 its key, %3 the movement's key (0 when
// none), %4 the condition.
constexpr platform::TextConstant kTitulos = uR"SQL(SELECT /*PRG# 8010*/ e.codigo_especie, t.numero_titulo,
       t.sequencial_titulo_receber, t.codigo_cliente,
       substr(zorva_fin.descricao_titulo_receber(t.sequencial_titulo_receber), 1, 40) AS sacado, r.valor AS valor_bruto,
       coalesce(r.acrescimo1, 0) + coalesce(r.acrescimo2, 0) AS acrescimos,
       coalesce(r.desconto1, 0) + coalesce(r.desconto2, 0) AS descontos, r.valor_liquido,
       r.%2 AS chave_recebimento, %3 AS sequencial_movimento_bancario
  FROM %1 r
  JOIN zorva_fin.titulo_receber t ON t.sequencial_titulo_receber = r.sequencial_titulo_receber
  LEFT JOIN zorva_fin.especie_titulo e ON e.sequencial_especie_titulo = t.sequencial_especie_titulo
 WHERE %4
 ORDER BY e.codigo_especie, t.numero_titulo)SQL";

// The recorded row of a title with the columns of the work rows: %1 the table, %2 its key, %3 the
// movement's key, %4 the remark, %5 the condition.
constexpr platform::TextConstant kRecebimentoGravado = uR"SQL(SELECT %3 AS sequencial_movimento_bancario,
       0 AS sequencial_cheque_pre, work_recebimento.sequencial_titulo_receber, work_recebimento.conta_acrescimo1,
       work_recebimento.codigo_tipo_baixa, work_recebimento.valor AS valor_bruto, work_recebimento.valor_liquido,
       work_recebimento.acrescimo1, work_recebimento.acrescimo2, work_recebimento.desconto1, work_recebimento.desconto2,
       work_recebimento.data_recebimento AS data, work_recebimento.conta_acrescimo2, work_recebimento.conta_desconto1,
       work_recebimento.conta_desconto2, %4 AS observacao, e.codigo_especie, t.codigo_cliente, t.codigo_empenho,
       t.codigo_empresa, t.codigo_empresa_local, t.codigo_indice, t.numero_titulo, t.data_vencimento, t.data_desconto,
       t.desconto, t.valor, t.codigo_representante, t.id_especie_cobranca, a1.conta AS conta_ca1,
       a2.conta AS conta_ca2, d1.conta AS conta_cd1, d2.conta AS conta_cd2,
       zorva_fin.valor_a_liquidar_titulo_receber(t.valor, t.valor_recebido, t.valor_cancelado) AS valor_aberto,
       coalesce(work_recebimento.acrescimo1, 0) + coalesce(work_recebimento.acrescimo2, 0) AS acrescimos,
       coalesce(work_recebimento.desconto1, 0) + coalesce(work_recebimento.desconto2, 0) AS descontos,
       work_recebimento.%2 AS chave_recebimento
  FROM %1 work_recebimento
  JOIN zorva_fin.titulo_receber t ON t.sequencial_titulo_receber = work_recebimento.sequencial_titulo_receber
  LEFT JOIN zorva_fin.especie_titulo e ON e.sequencial_especie_titulo = t.sequencial_especie_titulo
  LEFT JOIN zorva_fis.conta_contabil a1 ON a1.codigo_conta_contabil = work_recebimento.conta_acrescimo1
  LEFT JOIN zorva_fis.conta_contabil a2 ON a2.codigo_conta_contabil = work_recebimento.conta_acrescimo2
  LEFT JOIN zorva_fis.conta_contabil d1 ON d1.codigo_conta_contabil = work_recebimento.conta_desconto1
  LEFT JOIN zorva_fis.conta_contabil d2 ON d2.codigo_conta_contabil = work_recebimento.conta_desconto2
 WHERE %5)SQL";
// Only the four accounts: %1 the table, %2 the values, %3 the condition.
constexpr platform::TextConstant kContasGravadas = uR"SQL(UPDATE %1
   SET conta_acrescimo1 = %2(:CONTA_ACRESCIMO1::numeric), conta_acrescimo2 = %2(:CONTA_ACRESCIMO2::numeric),
       conta_desconto1 = %2(:CONTA_DESCONTO1::numeric), conta_desconto2 = %2(:CONTA_DESCONTO2::numeric)
 WHERE %3)SQL";

// Cancelling.
constexpr platform::TextConstant kTravaFatura = uR"SQL(SELECT r.sequencial_titulo_receber
  FROM zorva_fin.recebimento_fatura r
 WHERE r.id_recebimento_fatura = :CHAVE
   FOR UPDATE)SQL";
// Taken before the titles by both ways of cancelling a movement, so two users working on the same
// movement queue here. No row means the movement is gone.
constexpr platform::TextConstant kTravaMovimento = uR"SQL(SELECT m.id_movimento_bancario
  FROM zorva_fin.movimento_bancario m
 WHERE m.id_movimento_bancario = :CHAVE
   FOR UPDATE)SQL";
constexpr platform::TextConstant kTravaCheque = uR"SQL(SELECT c.sequencial_cheque_pre
  FROM zorva_fin.cheque_pre c
 WHERE c.sequencial_cheque_pre = :CHAVE
   FOR UPDATE)SQL";
// Locks the conversion itself; its settlement rows and items are reached through the same key
// afterwards.
constexpr platform::TextConstant kTravaConversao = uR"SQL(SELECT c.sequencial_conversao
  FROM zorva_fin.conversao_titulo_receber c
 WHERE c.sequencial_conversao = :CHAVE
   FOR UPDATE)SQL";
// The titles a settlement settled (and a conversion's new titles), locked in key order.
constexpr platform::TextConstant kTravaTitulos = uR"SQL(SELECT t.sequencial_titulo_receber
  FROM zorva_fin.titulo_receber t
 WHERE t.sequencial_titulo_receber IN (
         SELECT r.sequencial_titulo_receber FROM zorva_fin.recebimento_fatura r
          WHERE (:FORMA = 1 AND r.id_recebimento_fatura = :CHAVE) OR (:FORMA = 4 AND r.sequencial_conversao = :CHAVE)
         UNION ALL
         SELECT r.sequencial_titulo_receber FROM zorva_fin.recebimento_titulo r
          WHERE :FORMA = 2 AND r.id_movimento_bancario = :CHAVE
            AND (:TITULO = 0 OR r.sequencial_titulo_receber = :TITULO)
         UNION ALL
         SELECT r.sequencial_titulo_receber FROM zorva_fin.recebimento_titulo_cheque r
          JOIN zorva_fin.link_recebimento_cheque l ON l.id_recebimento_titulo_cheque = r.id_recebimento_titulo_cheque
          WHERE :FORMA = 3 AND l.sequencial_cheque_pre = :CHAVE
         UNION ALL
         SELECT i.sequencial_titulo_destino FROM zorva_fin.item_conversao_receber i
          WHERE :FORMA = 4 AND i.sequencial_conversao = :CHAVE)
 ORDER BY t.sequencial_titulo_receber
   FOR UPDATE)SQL";
// The reopening is a side effect of the SELECT, run once for each settlement row with the row's
// gross valor and date. It reads the rows the cancel deletes next, so it has to run before the
// delete. Form 1 finds a single row by its own key, form 4 all the rows of a conversion.
constexpr platform::TextConstant kReabreFatura = uR"SQL(SELECT count(zorva_fin.reabre_titulo_receber(
         r.sequencial_titulo_receber, r.valor, r.data_recebimento))
  FROM zorva_fin.recebimento_fatura r
 WHERE (:FORMA = 1 AND r.id_recebimento_fatura = :CHAVE) OR (:FORMA = 4 AND r.sequencial_conversao = :CHAVE))SQL";
// :TITULO = 0 reopens all the titles of the movement, another value just that one. count() leaves
// out NULL results, and CancelaTituloMovimento takes a count of 0 as nothing to cancel, so the
// number is more than information for the user.
constexpr platform::TextConstant kReabreMovimento = uR"SQL(SELECT count(zorva_fin.reabre_titulo_receber(
         r.sequencial_titulo_receber, r.valor, r.data_recebimento))
  FROM zorva_fin.recebimento_titulo r
 WHERE r.id_movimento_bancario = :CHAVE
   AND (:TITULO = 0 OR r.sequencial_titulo_receber = :TITULO))SQL";
// Counts receipts, not titles: DISTINCT keeps a receipt linked twice to the cheque from counting
// twice, but two receipts of one title count as 2.
constexpr platform::TextConstant kRecebimentosCheque = uR"SQL(SELECT count(DISTINCT l.id_recebimento_titulo_cheque)
  FROM zorva_fin.link_recebimento_cheque l
 WHERE l.sequencial_cheque_pre = :CHAVE)SQL";
constexpr platform::TextConstant kExcluiFatura =
    uR"SQL(delete from zorva_fin.recebimento_fatura where id_recebimento_fatura = :sequencial_recebimento_fatura)SQL";
constexpr platform::TextConstant kExcluiRecebimentos =
    uR"SQL(delete from zorva_fin.recebimento_titulo where id_movimento_bancario = :movimento_bancario)SQL";
constexpr platform::TextConstant kExcluiMovimento =
    uR"SQL(delete from zorva_fin.movimento_bancario where id_movimento_bancario = :movimento_bancario)SQL";
// A SELECT because the deletion is a database function; the call is made for its effect and its
// value is not used.
constexpr platform::TextConstant kExcluiCheque =
    uR"SQL(SELECT zorva_fin.pkg_cheque_pre__excluir(:sequencial_cheque_pre))SQL";
// The conversion's new titles that received anything, were settled or were converted again.
constexpr platform::TextConstant kDestinosMovimentados = uR"SQL(SELECT d.numero_titulo
  FROM zorva_fin.item_conversao_receber i
  JOIN zorva_fin.titulo_receber d ON d.sequencial_titulo_receber = i.sequencial_titulo_destino
 WHERE i.sequencial_conversao = :CHAVE
   AND (coalesce(d.valor_recebido, 0) <> 0 OR d.data_baixa IS NOT NULL
        OR EXISTS (SELECT 1 FROM zorva_fin.item_conversao_receber o
                    WHERE o.sequencial_titulo_origem = d.sequencial_titulo_receber))
 ORDER BY d.numero_titulo)SQL";
// The conversion: the origins' settlement rows, then its items with its new titles, then itself.
constexpr platform::TextConstant kExcluiFaturasConversao =
    uR"SQL(DELETE FROM zorva_fin.recebimento_fatura WHERE sequencial_conversao = :CHAVE)SQL";
// Items and new titles go in one statement because the items are the only link to the titles:
// RETURNING hands the keys over while the rows disappear. An item with a NULL destination matches
// no title and so deletes none.
constexpr platform::TextConstant kExcluiItensConversao = uR"SQL(WITH itens AS (
  DELETE FROM zorva_fin.item_conversao_receber WHERE sequencial_conversao = :CHAVE
  RETURNING sequencial_titulo_destino
)
DELETE FROM zorva_fin.titulo_receber t
 WHERE t.sequencial_titulo_receber IN (SELECT i.sequencial_titulo_destino FROM itens i))SQL";
constexpr platform::TextConstant kExcluiConversao =
    uR"SQL(DELETE FROM zorva_fin.conversao_titulo_receber WHERE sequencial_conversao = :CHAVE)SQL";
// One title of a movement.
constexpr platform::TextConstant kExcluiRecebimentoTitulo = uR"SQL(DELETE FROM ZORVA_FIN.RECEBIMENTO_TITULO RT
 WHERE RT.ID_MOVIMENTO_BANCARIO = :MOVIMENTO AND RT.SEQUENCIAL_TITULO_RECEBER = :TITULO)SQL";
// CONTADOR is needed beside the sum, since SUM over no rows gives NULL and not 0. It adds the net
// values, while the reopening works with the gross ones.
constexpr platform::TextConstant kQ_Soma_Liquido = uR"SQL(SELECT COUNT(*) CONTADOR, SUM(RT.VALOR_LIQUIDO) VALOR
  FROM ZORVA_FIN.RECEBIMENTO_TITULO RT
 WHERE RT.ID_MOVIMENTO_BANCARIO = :MOVIMENTO)SQL";
constexpr platform::TextConstant kValorMovimento = uR"SQL(UPDATE ZORVA_FIN.MOVIMENTO_BANCARIO
   SET VALOR = :VALOR
 WHERE ID_MOVIMENTO_BANCARIO = :MOVIMENTO)SQL";

// Items without a destination are left out, so the caller gets real title keys only.
constexpr platform::TextConstant kDestinosDaConversao = uR"SQL(SELECT i.sequencial_titulo_destino
  FROM zorva_fin.item_conversao_receber i
 WHERE i.sequencial_conversao = :CHAVE
   AND i.sequencial_titulo_destino IS NOT NULL
 ORDER BY i.sequencial_titulo_destino)SQL";

// What differs between the forms, as pieces of SQL inserted in the templates. The pieces are fixed
// text from this file; values from outside go in as bound parameters.
struct Tabela {
    // The aliases must fit the template each piece goes into: movimento and condicao use r
    // (kTitulos), observacao and gravado use work_recebimento (kRecebimentoGravado), and
    // chaveContas has none because the UPDATE gives its table no alias. condicao finds all the
    // rows of a settlement, gravado a single recorded row.
    const char *tabela, *chave, *movimento, *observacao, *condicao, *gravado, *contas, *chaveContas;
};
// Returns a reference to a function-local static, which stays valid for the life of the program.
const Tabela &tabela(Forma f)
{
    static const Tabela direta{"zorva_fin.recebimento_fatura",
                               "id_recebimento_fatura",
                               "0",
                               "work_recebimento.observacao",
                               "r.id_recebimento_fatura = :CHAVE",
                               "work_recebimento.id_recebimento_fatura = :CHAVE",
                               "",
                               "id_recebimento_fatura = :OLD_CHAVE_RECEBIMENTO"};
    // One movement can hold receipts of several titles, so the recorded row and the account update
    // need the title's key as well as the movement's. Only this form has a movement key to show;
    // the others give 0.
    static const Tabela movimento{"zorva_fin.recebimento_titulo",
                                  "id_recebimento_titulo",
                                  "r.id_movimento_bancario",
                                  "CAST(NULL AS varchar)",
                                  "r.id_movimento_bancario = :CHAVE",
                                  "work_recebimento.id_movimento_bancario = :CHAVE AND "
                                  "work_recebimento.sequencial_titulo_receber = :TITULO",
                                  "",
                                  "id_movimento_bancario = :OLD_SEQUENCIAL_MOVIMENTO_BANCARIO AND "
                                  "sequencial_titulo_receber = :OLD_SEQUENCIAL_TITULO_RECEBER"};
    // :CHAVE means two things here: in condicao it is the cheque, reached through the link table,
    // and in gravado it is the receipt. The IN returns a receipt once even if it is linked to the
    // cheque more than once.
    static const Tabela cheque{"zorva_fin.recebimento_titulo_cheque",
                               "id_recebimento_titulo_cheque",
                               "0",
                               "CAST(NULL AS varchar)",
                               "r.id_recebimento_titulo_cheque IN (SELECT l.id_recebimento_titulo_cheque FROM "
                               "zorva_fin.link_recebimento_cheque l WHERE l.sequencial_cheque_pre = :CHAVE)",
                               "work_recebimento.id_recebimento_titulo_cheque = :CHAVE",
                               "coalesce",
                               "id_recebimento_titulo_cheque = :OLD_CHAVE_RECEBIMENTO"};
    // Conversions settle their source titles in the same table as direct settlements. Only
    // condicao differs from direta: it takes the conversion's key and finds all its rows, while a
    // single row is still addressed by its own key.
    static const Tabela conversao{"zorva_fin.recebimento_fatura",
                                  "id_recebimento_fatura",
                                  "0",
                                  "work_recebimento.observacao",
                                  "r.sequencial_conversao = :CHAVE",
                                  "work_recebimento.id_recebimento_fatura = :CHAVE",
                                  "",
                                  "id_recebimento_fatura = :OLD_CHAVE_RECEBIMENTO"};
    switch (f) {
    case Forma::Movimento: return movimento;
    case Forma::Cheque: return cheque;
    case Forma::Conversao: return conversao;
    // Also answers for Forma::Nenhuma, so a caller that has not ruled that form out gets the SQL
    // of a direct settlement.
    default: return direta;
    }
}

QString arg(const char *s)
{
    return QString::fromLatin1(s);
}

// The templates are listed once for each form, through lambdas that build the text only when
// called. The recorded-row and account statements have no Conversao entry because their text is
// the same as that of Direta: same table, key, remark and conditions.
ZORVA_SQL_UNIT({"kBaixa", kBaixa}, {"SqlTitulos(Direta)", [] { return SqlTitulos(Forma::Direta); }},
               {"SqlTitulos(Movimento)", [] { return SqlTitulos(Forma::Movimento); }},
               {"SqlTitulos(Cheque)", [] { return SqlTitulos(Forma::Cheque); }},
               {"SqlTitulos(Conversao)", [] { return SqlTitulos(Forma::Conversao); }},
               {"SqlRecebimentoGravado(Direta)", [] { return SqlRecebimentoGravado(Forma::Direta); }},
               {"SqlRecebimentoGravado(Movimento)", [] { return SqlRecebimentoGravado(Forma::Movimento); }},
               {"SqlRecebimentoGravado(Cheque)", [] { return SqlRecebimentoGravado(Forma::Cheque); }},
               {"SqlContasGravadas(Direta)", [] { return SqlContasGravadas(Forma::Direta); }},
               {"SqlContasGravadas(Movimento)", [] { return SqlContasGravadas(Forma::Movimento); }},
               {"SqlContasGravadas(Cheque)", [] { return SqlContasGravadas(Forma::Cheque); }},
               {"kTravaFatura", kTravaFatura}, {"kTravaMovimento", kTravaMovimento}, {"kTravaCheque", kTravaCheque},
               {"kTravaConversao", kTravaConversao}, {"kTravaTitulos", kTravaTitulos}, {"kReabreFatura", kReabreFatura},
               {"kReabreMovimento", kReabreMovimento}, {"kRecebimentosCheque", kRecebimentosCheque},
               {"kExcluiFatura", kExcluiFatura}, {"kExcluiRecebimentos", kExcluiRecebimentos},
               {"kExcluiMovimento", kExcluiMovimento}, {"kExcluiCheque", kExcluiCheque},
               {"kDestinosMovimentados", kDestinosMovimentados}, {"kExcluiFaturasConversao", kExcluiFaturasConversao},
               {"kExcluiItensConversao", kExcluiItensConversao}, {"kExcluiConversao", kExcluiConversao},
               {"kExcluiRecebimentoTitulo", kExcluiRecebimentoTitulo}, {"kQ_Soma_Liquido", kQ_Soma_Liquido},
               {"kValorMovimento", kValorMovimento}, {"kDestinosDaConversao", kDestinosDaConversao});

// The SQL compares :FORMA with literal numbers, so the enum must keep Direta = 1, Movimento = 2,
// Cheque = 3 and Conversao = 4. With other values kTravaTitulos would lock the wrong titles or
// none, without an error.
int codigoForma(Forma f)
{
    return int(f);
}

// Run for its locks; the rows are not read. The fixed key order matters when two cancels share
// titles: both lock title 10 before title 20, so neither can hold one while waiting for the other.
// titulo narrows the lock to one title and has effect only for Movimento; 0 means all.
void travaTitulos(platform::db::Database &db, Forma f, platform::Id chave, platform::Id titulo = 0)
{
    selectRows(db, kTravaTitulos, {{"FORMA", codigoForma(f)}, {"CHAVE", qint64(chave)}, {"TITULO", qint64(titulo)}});
}

} // namespace

// Works because each branch of kBaixa fills its own keys and sets the others to 0. Direct
// settlements and conversions share the recebimentoFatura column, and the title tells them apart:
// title 15 with key 900 is direct settlement 900, title 0 with key 42 is conversion 42.
Forma FormaDaLinha(platform::Id titulo, platform::Id movimento, platform::Id cheque, platform::Id recebimentoFatura)
{
    // recebimentoFatura is not tested here, as a direct row carries it too; it is the key that
    // Cancela needs for this form.
    if (titulo > 0 && movimento == 0 && cheque == 0)
        return Forma::Direta;
    if (movimento > 0 && titulo == 0 && cheque == 0)
        return Forma::Movimento;
    if (cheque > 0 && titulo == 0 && movimento == 0)
        return Forma::Cheque;
    // With no title on the row, the shared column holds the key of the conversion, not of a
    // settlement row.
    if (recebimentoFatura > 0 && titulo == 0 && movimento == 0 && cheque == 0)
        return Forma::Conversao;
    // No key at all, or a mix such as a title together with a movement. Cancela refuses this form.
    return Forma::Nenhuma;
}

// The period takes in the whole last day: 1 to 31 March reads from 1 March 00:00 up to, but not
// including, 1 April 00:00. :EMPRESA = 0 and :TIPO_BAIXA = 0 mean any, while :LOCAL has to match.
// The totals are repeated on each row and follow the type filter; an empty list has no row to
// carry them.
QString SqlBaixa()
{
    return QString(kBaixa);
}

// Here :CHAVE is the key of the listed line: settlement row, movement, cheque or conversion,
// according to the form.
QString SqlTitulos(Forma f)
{
    const Tabela &t = tabela(f);
    // The arg overload with several texts fills all the markers in one pass, so inserted SQL is
    // not searched for markers again. For Movimento, r.%2 becomes r.id_recebimento_titulo.
    return QString(kTitulos).arg(arg(t.tabela), arg(t.chave), arg(t.movimento), arg(t.condicao));
}

// Reads one title's recorded row, so :CHAVE is not always the key of the listed line: for a cheque
// or a conversion it is the receipt's own key, as SqlTitulos returns it in chave_recebimento.
// Movimento takes the movement's key and :TITULO.
QString SqlRecebimentoGravado(Forma f)
{
    const Tabela &t = tabela(f);
    // Tabela::movimento cannot be used here: it is written for the alias r, and this template
    // names the table work_recebimento.
    const QString movimento =
        f == Forma::Movimento ? QStringLiteral("work_recebimento.id_movimento_bancario") : QStringLiteral("0");
    return QString(kRecebimentoGravado).arg(arg(t.tabela), arg(t.chave), movimento, arg(t.observacao), arg(t.gravado));
}

// Changes the four accounts and leaves values and dates alone. The :OLD_ parameters carry the key
// of the row as it was read.
QString SqlContasGravadas(Forma f)
{
    const Tabela &t = tabela(f);
    // The cheque receipts keep an empty account as 0.
    const QString valor = f == Forma::Cheque ? QStringLiteral("coalesce") : QString();
    // Without a function name, %2(:CONTA_ACRESCIMO1::numeric) becomes a plain pair of parentheses,
    // so an empty account is written as NULL.
    QString sql = QString(kContasGravadas).arg(arg(t.tabela), valor, arg(t.chaveContas));
    // Gives coalesce its second argument: coalesce(:CONTA_ACRESCIMO1::numeric) becomes
    // coalesce(:CONTA_ACRESCIMO1::numeric, 0), in all four assignments. The condition does not
    // contain the replaced text and stays as it is.
    if (f == Forma::Cheque)
        sql.replace(QStringLiteral("::numeric)"), QStringLiteral("::numeric, 0)"));
    return sql;
}

// Only DestinosMovimentados has its own text, with the title numbers joined by commas; any other
// reason reads as a settlement somebody else has already cancelled.
QString TextoRecusa(const Recusa &r)
{
    if (r.motivo == Recusa::DestinosMovimentados)
        return QStringLiteral("A conversão não pode ser cancelada: o(s) título(s) gerado(s) %1 já tem recebimento "
                              "ou foram convertidos.")
            .arg(r.titulos.join(QStringLiteral(", ")));
    return QStringLiteral("Esta baixa já foi cancelada por outro usuário.");
}

// chave is the key that belongs to the form: the settlement row, the movement, the cheque or the
// conversion. Refusals come before the first change, so a refused cancel has altered nothing and
// holds only locks.
Resultado Cancela(platform::db::Database &db, Forma f, platform::Id chave)
{
    const QVariant k = qint64(chave);
    Cancelado c;
    switch (f) {
    case Forma::Direta:
        // The lock doubles as the existence check. A second user cancelling the same settlement
        // waits here and, once the first has committed, finds no row and is refused.
        if (!selectRow(db, kTravaFatura, {{"CHAVE", k}}))
            return Recusa{};
        travaTitulos(db, f, chave);
        // Has to come before the delete: the statement takes the title, value and date from the
        // very row that is removed next.
        c.titulos = selectValue(db, kReabreFatura, {{"FORMA", codigoForma(f)}, {"CHAVE", k}}).toInt();
        executeSql(db, kExcluiFatura, {{"sequencial_recebimento_fatura", k}});
        return c;
    case Forma::Movimento:
        if (!selectRow(db, kTravaMovimento, {{"CHAVE", k}}))
            return Recusa{};
        travaTitulos(db, f, chave);
        // TITULO 0 reopens all the titles of the movement, matching the lock just taken without a
        // title.
        c.titulos = selectValue(db, kReabreMovimento, {{"CHAVE", k}, {"TITULO", 0}}).toInt();
        // The receipts carry the movement's key, so they go before the movement does.
        executeSql(db, kExcluiRecebimentos, {{"movimento_bancario", k}});
        executeSql(db, kExcluiMovimento, {{"movimento_bancario", k}});
        // Tells the caller that the bank movement itself is gone, not just its receipts.
        c.movimentoExcluido = true;
        return c;
    case Forma::Cheque:
        if (!selectRow(db, kTravaCheque, {{"CHAVE", k}}))
            return Recusa{};
        travaTitulos(db, f, chave);
        // Counted while the cheque and its links are still there. This branch sends no reopening
        // statement of its own; the database function gets the cheque's key and does the rest.
        c.titulos = selectValue(db, kRecebimentosCheque, {{"CHAVE", k}}).toInt();
        selectValue(db, kExcluiCheque, {{"sequencial_cheque_pre", k}});
        return c;
    case Forma::Conversao: {
        if (!selectRow(db, kTravaConversao, {{"CHAVE", k}}))
            return Recusa{};
        // For a conversion this locks the new titles as well as the sources, so the check below
        // and the deletion see the same state: another session that wants to update one of those
        // titles waits.
        travaTitulos(db, f, chave);
        Recusa r{Recusa::DestinosMovimentados, {}};
        // Collects all the new titles that stand in the way, not just the first, so the message
        // can name them together.
        for (auto q = selectRows(db, kDestinosMovimentados, {{"CHAVE", k}}); !q->eof(); q->next())
            r.titulos << q->fieldByName(QStringLiteral("NUMERO_TITULO")).asString();
        if (!r.titulos.isEmpty())
            return r;
        // Reopens the source titles from the conversion's settlement rows, which the next
        // statement deletes.
        c.titulos = selectValue(db, kReabreFatura, {{"FORMA", codigoForma(f)}, {"CHAVE", k}}).toInt();
        executeSql(db, kExcluiFaturasConversao, {{"CHAVE", k}});
        // Removes the new titles along with the items; the check above made sure that none of them
        // was paid, settled or converted again.
        executeSql(db, kExcluiItensConversao, {{"CHAVE", k}});
        // Last, because the settlement rows and the items refer to the conversion by its key.
        executeSql(db, kExcluiConversao, {{"CHAVE", k}});
        return c;
    }
    case Forma::Nenhuma: break;
    }
    return Recusa{};
}

// Reads the items, which Cancela deletes, so a caller that needs these keys has to ask before
// cancelling; afterwards the list is empty.
QList<qint64> DestinosDaConversao(platform::db::Database &db, platform::Id conversao)
{
    QList<qint64> l;
    for (auto q = selectRows(db, kDestinosDaConversao, {{"CHAVE", qint64(conversao)}}); !q->eof(); q->next())
        l << q->fieldByName(QStringLiteral("SEQUENCIAL_TITULO_DESTINO")).asId();
    return l;
}

// Takes one title out of a movement and keeps the movement in step with what is left. With net
// receipts of 100, 50 and 30, removing the 50 sets the movement to 130; removing the last receipt
// deletes the movement.
Resultado CancelaTituloMovimento(platform::db::Database &db, platform::Id movimento, platform::Id titulo)
{
    const QVariant m = qint64(movimento), t = qint64(titulo);
    // Locking the movement, and not just the title, matters for the sum below: two users removing
    // different titles of one movement would otherwise each add up receipts the other is deleting.
    if (!selectRow(db, kTravaMovimento, {{"CHAVE", m}}))
        return Recusa{};
    travaTitulos(db, Forma::Movimento, movimento, titulo);
    Cancelado c;
    // Reopens before the receipt is deleted, and shows at the same time whether the title still
    // has one in this movement.
    c.titulos = selectValue(db, kReabreMovimento, {{"CHAVE", m}, {"TITULO", t}}).toInt();
    // The movement exists but nothing was reopened for this title, for instance because another
    // user took it out first. Going on would only rewrite the movement's value.
    if (c.titulos == 0)
        return Recusa{};
    executeSql(db, kExcluiRecebimentoTitulo, {{"MOVIMENTO", m}, {"TITULO", t}});
    // Read after the delete, so it covers just the remaining receipts.
    const Row soma = selectRow(db, kQ_Soma_Liquido, {{"MOVIMENTO", m}});
    // Tests the count and not the sum: receipts that add up to 0 still keep the movement, and with
    // none left the sum is NULL and must not be written as its value.
    if (soma[QStringLiteral("CONTADOR")].asInteger() == 0) {
        executeSql(db, kExcluiMovimento, {{"movimento_bancario", m}});
        c.movimentoExcluido = true;
    } else
        executeSql(db, kValorMovimento, {{"VALOR", soma[QStringLiteral("VALOR")].value()}, {"MOVIMENTO", m}});
    return c;
}

} // namespace titulos_liquidados
