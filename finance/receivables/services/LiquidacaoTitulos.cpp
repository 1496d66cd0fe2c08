/*
 * Settles receivable titles by way of prepared rows in zorva_fin.work_recebimento.
 * IniciaLiquidacao clears earlier rows, PreparaLinhas writes one per open title under the marker
 * 1, and DescartaLinha takes a title out again. LiquidaDireta, RegistraMovimento, RegistraCheques
 * or RegistraConversao then checks those rows, locks their titles, writes its own kind of receipt
 * and updates the titles through kAplicaTitulos. The work table is the state they share, so
 * preparation must come before recording. Refusals are returned before the first write of a
 * recording, and the locks hold only as long as the caller's transaction.
 */
#include "LiquidacaoTitulos.h"

#include "core/TextConstant.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Params.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"

namespace liquidacao_titulos {

namespace {

using namespace platform::db;

// A type that is not for receivables, or that the user may not use, gives no row. LeTipoBaixa
// therefore reports it just like a code that does not exist.
constexpr platform::TextConstant kTipoBaixa = uR"SQL(SELECT descricao, tipo
  FROM zorva_fin.tipo_baixa
 WHERE codigo_tipo_baixa = :CODIGO_TIPO_BAIXA
   AND RECEBER = 1 AND zorva_fin.pkg_tipo_baixa__permissao_usuario(codigo_tipo_baixa) = 1)SQL";

// The default accounts by their codes, and the switches.
constexpr platform::TextConstant kParametros = uR"SQL(SELECT coalesce(a1.conta, 0) AS conta_ca1,
       coalesce(a2.conta, 0) AS conta_ca2, coalesce(d1.conta, 0) AS conta_cd1, coalesce(d2.conta, 0) AS conta_cd2,
       coalesce(p.rec_acrescimo1_multa, 0) AS rec_acrescimo1_multa,
       coalesce(p.rec_acrescimo1_mora, 0) AS rec_acrescimo1_mora,
       coalesce(p.rec_acrescimo2_multa, 0) AS rec_acrescimo2_multa,
       coalesce(p.rec_acrescimo2_mora, 0) AS rec_acrescimo2_mora,
       coalesce(p.rec_desconto1_desconto_ate, 0) AS rec_desconto1_desconto_ate,
       coalesce(p.rec_desconto2_desconto_ate, 0) AS rec_desconto2_desconto_ate,
       coalesce(p.rec_desconto1_abatimento, 0) AS rec_desconto1_abatimento,
       coalesce(p.rec_desconto2_abatimento, 0) AS rec_desconto2_abatimento,
       coalesce(p.rec_acrescimo1_permite_conta, 0) AS rec_acrescimo1_permite_conta,
       coalesce(p.rec_acrescimo2_permite_conta, 0) AS rec_acrescimo2_permite_conta,
       coalesce(p.rec_desconto1_permite_conta, 0) AS rec_desconto1_permite_conta,
       coalesce(p.rec_desconto2_permite_conta, 0) AS rec_desconto2_permite_conta,
       coalesce(p.rec_acrescimo1_permite_valor, 0) AS rec_acrescimo1_permite_valor,
       coalesce(p.rec_acrescimo2_permite_valor, 0) AS rec_acrescimo2_permite_valor,
       coalesce(p.rec_desconto1_permite_valor, 0) AS rec_desconto1_permite_valor,
       coalesce(p.rec_desconto2_permite_valor, 0) AS rec_desconto2_permite_valor
  FROM zorva_fin.parametros p
  LEFT JOIN zorva_fis.conta_contabil a1 ON a1.codigo_conta_contabil = p.rec_acrescimo1
  LEFT JOIN zorva_fis.conta_contabil a2 ON a2.codigo_conta_contabil = p.rec_acrescimo2
  LEFT JOIN zorva_fis.conta_contabil d1 ON d1.codigo_conta_contabil = p.rec_desconto1
  LEFT JOIN zorva_fis.conta_contabil d2 ON d2.codigo_conta_contabil = p.rec_desconto2
 WHERE p.codigo_empresa = :CODIGO_EMPRESA)SQL";

// An account valid for a company: its own, or its head office's when the company is a branch.
constexpr platform::TextConstant kContaContabil = uR"SQL(SELECT c.codigo_conta_contabil, c.descricao
  FROM zorva_fis.conta_contabil c
 WHERE c.conta = :CONTA
   AND (c.codigo_empresa = :CODIGO_EMPRESA
        OR c.codigo_empresa IN (SELECT f.codigo_empresa FROM zorva_fis.filial f
                                 WHERE f.codigo_empresa_filial = :CODIGO_EMPRESA))
 ORDER BY c.codigo_conta_contabil
 LIMIT 1)SQL";

// There is no filter on the marker, so rows that RegistraMovimento has already moved to a
// movement's key go as well.
constexpr platform::TextConstant kLimpaTrabalho = uR"SQL(DELETE FROM zorva_fin.work_recebimento)SQL";
// Key 1 holds the marked titles between kGravaMarcados and kEspecieNaoPermite. Lists under other
// keys are left alone.
constexpr platform::TextConstant kLimpaMarcados = uR"SQL(DELETE FROM zorva.clausula_in WHERE chave = 1)SQL";
// The array becomes one row per title, so the whole list is stored by a single statement.
constexpr platform::TextConstant kGravaMarcados = uR"SQL(INSERT INTO zorva.clausula_in (chave, numero)
SELECT 1, m.numero FROM unnest(:TITULOS::numeric[]) AS m (numero))SQL";
// A row in tipo_baixa_especie_cobranca is a prohibition: a marked title is returned when its
// collection type is paired there with the settlement type. A title without a collection type
// matches nothing and so is not barred.
constexpr platform::TextConstant kEspecieNaoPermite = uR"SQL(SELECT t.numero_titulo
  FROM zorva_fin.titulo_receber t
  JOIN zorva_fin.tipo_baixa_especie_cobranca e ON e.id_especie_cobranca = t.id_especie_cobranca
 WHERE e.codigo_tipo_baixa = :CODIGO_TIPO_BAIXA
   AND t.sequencial_titulo_receber IN (SELECT c.numero FROM zorva.clausula_in c WHERE c.chave = 1)
 ORDER BY t.sequencial_titulo_receber)SQL";

// One work row per open title given, in one statement: gross the open value, net the updated
// value at the base date; the fine and the interest only once the title is overdue; the
// early-payment discount while the base date is not past the discount date; the rebate at any
// date. An account is kept only beside an amount. The totals come back with it.
constexpr platform::TextConstant kPrepara = uR"SQL(WITH contas AS (
  SELECT (SELECT c.codigo_conta_contabil FROM zorva_fis.conta_contabil c
           WHERE c.conta = :CA1 AND (c.codigo_empresa = :CODIGO_EMPRESA OR c.codigo_empresa IN (
                 SELECT f.codigo_empresa FROM zorva_fis.filial f WHERE f.codigo_empresa_filial = :CODIGO_EMPRESA))
           ORDER BY c.codigo_conta_contabil LIMIT 1) AS ca1,
         (SELECT c.codigo_conta_contabil FROM zorva_fis.conta_contabil c
           WHERE c.conta = :CA2 AND (c.codigo_empresa = :CODIGO_EMPRESA OR c.codigo_empresa IN (
                 SELECT f.codigo_empresa FROM zorva_fis.filial f WHERE f.codigo_empresa_filial = :CODIGO_EMPRESA))
           ORDER BY c.codigo_conta_contabil LIMIT 1) AS ca2,
         (SELECT c.codigo_conta_contabil FROM zorva_fis.conta_contabil c
           WHERE c.conta = :CD1 AND (c.codigo_empresa = :CODIGO_EMPRESA OR c.codigo_empresa IN (
                 SELECT f.codigo_empresa FROM zorva_fis.filial f WHERE f.codigo_empresa_filial = :CODIGO_EMPRESA))
           ORDER BY c.codigo_conta_contabil LIMIT 1) AS cd1,
         (SELECT c.codigo_conta_contabil FROM zorva_fis.conta_contabil c
           WHERE c.conta = :CD2 AND (c.codigo_empresa = :CODIGO_EMPRESA OR c.codigo_empresa IN (
                 SELECT f.codigo_empresa FROM zorva_fis.filial f WHERE f.codigo_empresa_filial = :CODIGO_EMPRESA))
           ORDER BY c.codigo_conta_contabil LIMIT 1) AS cd2
), linhas AS (
  SELECT v.sequencial_titulo_receber, m.n,
         CASE WHEN :ZERADOS = 1 THEN 0 ELSE v.valor_aberto END AS valor_bruto,
         CASE WHEN :ZERADOS = 1 THEN 0
              ELSE zorva_fin.pkg_titulo_receber__valor_atualizado(v.sequencial_titulo_receber, :DATA_BASE) END AS valor_liquido,
         CASE WHEN :ZERADOS = 1 OR v.dias_atraso <= 0 THEN 0
              ELSE CASE WHEN :A1_MULTA = 1 THEN zorva_fin.pkg_titulo_receber__valor_multa(v.sequencial_titulo_receber, :DATA_BASE) ELSE 0 END
                 + CASE WHEN :A1_MORA = 1 THEN zorva_fin.pkg_titulo_receber__valor_mora(v.sequencial_titulo_receber, :DATA_BASE) ELSE 0 END
         END AS acrescimo1,
         CASE WHEN :ZERADOS = 1 OR v.dias_atraso <= 0 THEN 0
              ELSE CASE WHEN :A2_MULTA = 1 THEN zorva_fin.pkg_titulo_receber__valor_multa(v.sequencial_titulo_receber, :DATA_BASE) ELSE 0 END
                 + CASE WHEN :A2_MORA = 1 THEN zorva_fin.pkg_titulo_receber__valor_mora(v.sequencial_titulo_receber, :DATA_BASE) ELSE 0 END
         END AS acrescimo2,
         CASE WHEN :ZERADOS = 1 THEN 0
              ELSE CASE WHEN :D1_DESCONTO = 1 AND v.data_desconto IS NOT NULL AND :DATA_BASE::date <= v.data_desconto::date
                        THEN v.valor_aberto * v.desconto / 100 ELSE 0 END
                 + CASE WHEN :D1_ABATIMENTO = 1 THEN v.abatimento ELSE 0 END
         END AS desconto1,
         CASE WHEN :ZERADOS = 1 THEN 0
              ELSE CASE WHEN :D2_DESCONTO = 1 AND v.data_desconto IS NOT NULL AND :DATA_BASE::date <= v.data_desconto::date
                        THEN v.valor_aberto * v.desconto / 100 ELSE 0 END
                 + CASE WHEN :D2_ABATIMENTO = 1 THEN v.abatimento ELSE 0 END
         END AS desconto2
    FROM unnest(:TITULOS::numeric[]) WITH ORDINALITY AS m (sequencial, n)
    JOIN zorva_fin.v_titulo_receber_aberto v ON v.sequencial_titulo_receber = m.sequencial
), gravadas AS (
  INSERT INTO zorva_fin.work_recebimento (sequencial_movimento_bancario, sequencial_cheque_pre,
         sequencial_titulo_receber, conta_acrescimo1, codigo_tipo_baixa, valor_bruto, valor_liquido, acrescimo1,
         acrescimo2, desconto1, desconto2, data, conta_acrescimo2, conta_desconto1, conta_desconto2)
  SELECT 1, 1, l.sequencial_titulo_receber, CASE WHEN l.acrescimo1 <> 0 THEN c.ca1 END, :CODIGO_TIPO_BAIXA,
         l.valor_bruto, l.valor_liquido, l.acrescimo1, l.acrescimo2, l.desconto1, l.desconto2,
         date_trunc('day', :DATA_BASE::timestamp), CASE WHEN l.acrescimo2 <> 0 THEN c.ca2 END,
         CASE WHEN l.desconto1 <> 0 THEN c.cd1 END, CASE WHEN l.desconto2 <> 0 THEN c.cd2 END
    FROM linhas l CROSS JOIN contas c
   ORDER BY l.n
  RETURNING valor_liquido
)
SELECT count(*) AS linhas, coalesce(sum(l.valor_liquido), 0) AS total
  FROM linhas l
 WHERE EXISTS (SELECT FROM gravadas))SQL";

// The marker 1 in the condition keeps a row that already carries a movement's key from being
// removed.
constexpr platform::TextConstant kDescarta = uR"SQL(DELETE FROM zorva_fin.work_recebimento
 WHERE sequencial_titulo_receber = :SEQUENCIAL_TITULO_RECEBER AND sequencial_movimento_bancario = 1)SQL";

// Marker 1 means prepared but not yet tied to a bank movement. Title 0 stands for all prepared
// rows, a convention shared with kTravaTitulos, kConfereTitulos and kAplicaTitulos.
constexpr platform::TextConstant kLinhasPreparadas = uR"SQL(SELECT count(*) AS linhas
  FROM zorva_fin.work_recebimento w
 WHERE w.sequencial_movimento_bancario = 1
   AND (:SEQUENCIAL_TITULO_RECEBER = 0 OR w.sequencial_titulo_receber = :SEQUENCIAL_TITULO_RECEBER))SQL";

// The titles of the prepared rows (one, or all with 0), locked in key order. The checks read them
// in the statement after, so that a clerk who waited here sees what the other one wrote.
constexpr platform::TextConstant kTravaTitulos = uR"SQL(SELECT t.sequencial_titulo_receber
  FROM zorva_fin.titulo_receber t
 WHERE t.sequencial_titulo_receber IN (
         SELECT w.sequencial_titulo_receber FROM zorva_fin.work_recebimento w
          WHERE w.sequencial_movimento_bancario = 1
            AND (:SEQUENCIAL_TITULO_RECEBER = 0 OR w.sequencial_titulo_receber = :SEQUENCIAL_TITULO_RECEBER))
 ORDER BY t.sequencial_titulo_receber
   FOR UPDATE)SQL";

// Returns only the titles that fail, so no rows means that all may be settled. If 60.00 is left to
// settle on a title whose row was prepared with a gross of 100.00, the title is returned with
// LIQUIDADO 0. A gross equal to what is left passes.
constexpr platform::TextConstant kConfereTitulos = uR"SQL(SELECT t.numero_titulo,
       CASE WHEN t.data_baixa IS NOT NULL THEN 1 ELSE 0 END AS liquidado
  FROM zorva_fin.work_recebimento w
  JOIN zorva_fin.titulo_receber t ON t.sequencial_titulo_receber = w.sequencial_titulo_receber
 WHERE w.sequencial_movimento_bancario = 1
   AND (:SEQUENCIAL_TITULO_RECEBER = 0 OR w.sequencial_titulo_receber = :SEQUENCIAL_TITULO_RECEBER)
   AND (t.data_baixa IS NOT NULL
        OR coalesce(w.valor_bruto, 0) > zorva_fin.valor_a_liquidar_titulo_receber(t.valor, t.valor_recebido, t.valor_cancelado))
 ORDER BY t.sequencial_titulo_receber)SQL";

// Copies the prepared row as it stands: valor takes the gross amount and valor_liquido the net
// one. The new key is handed back through the outer SELECT, which is how LiquidaDireta learns it.
constexpr platform::TextConstant kInsereFatura = uR"SQL(WITH gravada AS (
  INSERT INTO zorva_fin.recebimento_fatura (sequencial_titulo_receber, conta_acrescimo1, codigo_tipo_baixa, valor,
         valor_liquido, acrescimo1, acrescimo2, desconto1, desconto2, data_recebimento, conta_acrescimo2,
         conta_desconto1, conta_desconto2, observacao, usuario, data_criacao)
  SELECT w.sequencial_titulo_receber, w.conta_acrescimo1, w.codigo_tipo_baixa, w.valor_bruto, w.valor_liquido,
         w.acrescimo1, w.acrescimo2, w.desconto1, w.desconto2, w.data, w.conta_acrescimo2, w.conta_desconto1,
         w.conta_desconto2, w.observacao, upper(session_user::text), localtimestamp(0)
    FROM zorva_fin.work_recebimento w
   WHERE w.sequencial_titulo_receber = :SEQUENCIAL_TITULO_RECEBER AND w.sequencial_movimento_bancario = 1
  RETURNING id_recebimento_fatura
)
SELECT id_recebimento_fatura FROM gravada)SQL";

// The titles of the rows recorded (of a movement, or the prepared row of one title): what they
// received, and their settlement once nothing is left open (a cancellation settles at once).
constexpr platform::TextConstant kAplicaTitulos = uR"SQL(UPDATE zorva_fin.titulo_receber t
   SET valor_recebido = coalesce(t.valor_recebido, 0) + coalesce(w.valor_bruto, 0),
       codigo_tipo_baixa = w.codigo_tipo_baixa,
       usuario_baixa = upper(session_user::text),
       data_baixa = CASE WHEN b.tipo = 'N'
                           OR zorva_fin.valor_aberto_titulo_receber(t.valor,
                                coalesce(t.valor_recebido, 0) + coalesce(w.valor_bruto, 0), t.valor_cancelado,
                                t.abatimento) <= 0
                         THEN w.data END
  FROM zorva_fin.work_recebimento w
  LEFT JOIN zorva_fin.tipo_baixa b ON b.codigo_tipo_baixa = w.codigo_tipo_baixa
 WHERE w.sequencial_titulo_receber = t.sequencial_titulo_receber
   AND w.sequencial_movimento_bancario = :SEQUENCIAL_MOVIMENTO_BANCARIO
   AND (:SEQUENCIAL_TITULO_RECEBER = 0 OR w.sequencial_titulo_receber = :SEQUENCIAL_TITULO_RECEBER))SQL";

// An active account of the number, permitted for the type, of the company or its group.
constexpr platform::TextConstant kConta = uR"SQL(SELECT c.sequencial_conta_corrente, c.numero_conta, c.nome,
       b.codigo_banco, b.nome AS nome_banco, a.codigo_agencia, a.nome AS nome_agencia
  FROM zorva_fin.conta_corrente c
  LEFT JOIN zorva_fin.agencia a ON a.sequencial_agencia = c.sequencial_agencia
  LEFT JOIN zorva_fin.banco b ON b.codigo_banco = coalesce(a.codigo_banco, c.codigo_banco)
 WHERE c.numero_conta = :NUMERO_CONTA
   AND c.ativa = 'S'
   AND (:CODIGO_EMPRESA = 0 OR c.codigo_empresa = :CODIGO_EMPRESA
        OR c.codigo_empresa IN (SELECT f.codigo_empresa_filial FROM zorva_fis.filial f
                                 WHERE f.codigo_empresa = :CODIGO_EMPRESA))
   AND zorva_fin.pkg_tipo_baixa__permissao_conta_corrente(:CODIGO_TIPO_BAIXA, c.sequencial_conta_corrente) = 1
 ORDER BY c.sequencial_conta_corrente
 LIMIT 1)SQL";

// The account's row: documents of one account are checked and written one clerk at a time.
constexpr platform::TextConstant kTravaConta = uR"SQL(SELECT c.sequencial_conta_corrente
  FROM zorva_fin.conta_corrente c
 WHERE c.sequencial_conta_corrente = :SEQUENCIAL_CONTA_CORRENTE
   FOR UPDATE)SQL";

// Spaces at either end do not make two documents different: "123 " counts as a repeat of "123".
// The same number is allowed again on another account or for another kind of movement.
constexpr platform::TextConstant kDocumentoUsado = uR"SQL(SELECT 1
  FROM zorva_fin.movimento_bancario m
 WHERE m.sequencial_conta_corrente = :SEQUENCIAL_CONTA_CORRENTE
   AND btrim(m.documento) = btrim(:DOCUMENTO)
   AND btrim(m.codigo_especie_movimento) = btrim(:CODIGO_ESPECIE_MOVIMENTO))SQL";

// The movement: its key drawn now unless the window drew it, its total the prepared net amounts,
// its company that of the prepared title of the greatest key.
constexpr platform::TextConstant kInsereMovimento = uR"SQL(WITH gravado AS (
  INSERT INTO zorva_fin.movimento_bancario (id_movimento_bancario, sequencial_conta_corrente, data_movimento,
         codigo_historico, codigo_especie_movimento, documento, origem, valor, codigo_empresa, usuario, data_criacao)
  SELECT CASE WHEN :CHAVE > 0 THEN :CHAVE ELSE nextval('zorva_fin.sq_movimento_bancario') END,
         :SEQUENCIAL_CONTA_CORRENTE, date_trunc('day', :DATA::timestamp), :CODIGO_HISTORICO,
         :CODIGO_ESPECIE_MOVIMENTO, :DOCUMENTO, 'R',
         (SELECT coalesce(sum(w.valor_liquido), 0) FROM zorva_fin.work_recebimento w
           WHERE w.sequencial_movimento_bancario = 1),
         (SELECT t.codigo_empresa FROM zorva_fin.work_recebimento w
            JOIN zorva_fin.titulo_receber t ON t.sequencial_titulo_receber = w.sequencial_titulo_receber
           WHERE w.sequencial_movimento_bancario = 1
           ORDER BY w.sequencial_titulo_receber DESC LIMIT 1),
         upper(session_user::text), localtimestamp(0)
  RETURNING id_movimento_bancario, valor
)
SELECT id_movimento_bancario, valor FROM gravado)SQL";

// Replaces the marker with the movement's key and the base date with the movement's date. The
// later statements of RegistraMovimento find the rows by that key, and both the receipts and the
// settlement date take the new date. The amounts stay as they were prepared for the base date.
constexpr platform::TextConstant kMarcaLinhas = uR"SQL(UPDATE zorva_fin.work_recebimento
   SET sequencial_movimento_bancario = :SEQUENCIAL_MOVIMENTO_BANCARIO, data = date_trunc('day', :DATA::timestamp)
 WHERE sequencial_movimento_bancario = 1)SQL";

// Finds its rows by the movement's key, so before kMarcaLinhas has run it would insert nothing.
constexpr platform::TextConstant kInsereRecebimentos =
    uR"SQL(INSERT INTO zorva_fin.recebimento_titulo (id_recebimento_titulo,
       id_movimento_bancario, sequencial_titulo_receber, conta_acrescimo1, codigo_tipo_baixa, valor, valor_liquido,
       acrescimo1, acrescimo2, desconto1, desconto2, data_recebimento, conta_acrescimo2, conta_desconto1,
       conta_desconto2, usuario, data_criacao)
SELECT nextval('zorva_fin.sq_recebimento_titulo'), w.sequencial_movimento_bancario, w.sequencial_titulo_receber,
       w.conta_acrescimo1, w.codigo_tipo_baixa, w.valor_bruto, w.valor_liquido, w.acrescimo1, w.acrescimo2,
       w.desconto1, w.desconto2, w.data, w.conta_acrescimo2, w.conta_desconto1, w.conta_desconto2,
       upper(session_user::text), localtimestamp(0)
  FROM zorva_fin.work_recebimento w
 WHERE w.sequencial_movimento_bancario = :SEQUENCIAL_MOVIMENTO_BANCARIO
 ORDER BY w.sequencial_titulo_receber)SQL";

// The totals of a cheque settlement in cents: the prepared titles' net amounts and the values of
// the settlement's cheques (those of the list found in ZORVA_FIN.CHEQUE_PRE, counted).
constexpr platform::TextConstant kTotaisCheques = uR"SQL(SELECT
       (SELECT coalesce(sum(round(w.valor_liquido, 2)), 0) FROM zorva_fin.work_recebimento w
         WHERE w.sequencial_movimento_bancario = 1) AS titulos,
       coalesce(sum(round(c.valor, 2)), 0) AS cheques,
       count(c.sequencial_cheque_pre) AS encontrados
  FROM zorva_fin.cheque_pre c
 WHERE c.sequencial_cheque_pre = ANY (:CHEQUES::numeric[]))SQL";

// One receipt per prepared title, every value as the work row holds it and an empty account as 0.
constexpr platform::TextConstant kInsereRecebimentosCheque =
    uR"SQL(INSERT INTO zorva_fin.recebimento_titulo_cheque (id_recebimento_titulo_cheque,
       sequencial_titulo_receber, conta_acrescimo1, codigo_tipo_baixa, valor, valor_liquido, acrescimo1, acrescimo2,
       desconto1, desconto2, data_recebimento, conta_acrescimo2, conta_desconto1, conta_desconto2, usuario,
       data_criacao)
SELECT nextval('zorva_fin.sq_recebimento_titulo_cheque'), w.sequencial_titulo_receber, coalesce(w.conta_acrescimo1, 0),
       w.codigo_tipo_baixa, coalesce(w.valor_bruto, 0), coalesce(w.valor_liquido, 0), coalesce(w.acrescimo1, 0),
       coalesce(w.acrescimo2, 0), coalesce(w.desconto1, 0), coalesce(w.desconto2, 0), w.data,
       coalesce(w.conta_acrescimo2, 0), coalesce(w.conta_desconto1, 0), coalesce(w.conta_desconto2, 0),
       upper(session_user::text), localtimestamp(0)
  FROM zorva_fin.work_recebimento w
 WHERE w.sequencial_movimento_bancario = 1
 ORDER BY w.sequencial_titulo_receber
RETURNING id_recebimento_titulo_cheque)SQL";

// One link per receipt and cheque.
constexpr platform::TextConstant kInsereLinksCheque = uR"SQL(INSERT INTO zorva_fin.link_recebimento_cheque
       (id_link_recebimento_cheque, id_recebimento_titulo_cheque, sequencial_cheque_pre)
SELECT nextval('zorva_fin.sq_link_recebimento_cheque'), r.numero, c.numero
  FROM unnest(:RECEBIMENTOS::numeric[]) WITH ORDINALITY AS r (numero, ordem)
 CROSS JOIN unnest(:CHEQUES::numeric[]) WITH ORDINALITY AS c (numero, ordem)
 ORDER BY r.ordem, c.ordem)SQL";

// The totals of a conversion in cents: the prepared titles' gross amounts, the destination titles'
// values (those of the list found, counted) and the clients of the prepared titles.
constexpr platform::TextConstant kTotaisConversao = uR"SQL(SELECT
       (SELECT round(coalesce(sum(w.valor_bruto), 0), 2) FROM zorva_fin.work_recebimento w
         WHERE w.sequencial_movimento_bancario = 1) AS origens,
       (SELECT count(DISTINCT t.codigo_cliente) FROM zorva_fin.work_recebimento w
          JOIN zorva_fin.titulo_receber t ON t.sequencial_titulo_receber = w.sequencial_titulo_receber
         WHERE w.sequencial_movimento_bancario = 1) AS clientes,
       round(coalesce(sum(d.valor), 0), 2) AS destinos,
       count(d.sequencial_titulo_receber) AS encontrados
  FROM zorva_fin.titulo_receber d
 WHERE d.sequencial_titulo_receber = ANY (:DESTINOS::numeric[]))SQL";

// The conversion: the date, client and type of the prepared row of the greatest key (one client,
// one base date and one type for every row of a settlement); its number and type returned.
constexpr platform::TextConstant kInsereConversao = uR"SQL(INSERT INTO zorva_fin.conversao_titulo_receber
       (sequencial_conversao, codigo_empresa, data, codigo_cliente, codigo_tipo_baixa, usuario, data_criacao)
SELECT nextval('zorva_fin.sq_conversao_titulo_receber'), t.codigo_empresa, date_trunc('day', w.data),
       t.codigo_cliente, w.codigo_tipo_baixa, upper(session_user::text), localtimestamp(0)
  FROM zorva_fin.work_recebimento w
  JOIN zorva_fin.titulo_receber t ON t.sequencial_titulo_receber = w.sequencial_titulo_receber
 WHERE w.sequencial_movimento_bancario = 1
 ORDER BY w.sequencial_titulo_receber DESC
 LIMIT 1
RETURNING sequencial_conversao, codigo_tipo_baixa)SQL";

// Each origin title settled by the conversion, as a direct settlement carrying its number.
constexpr platform::TextConstant kInsereFaturasConversao = uR"SQL(INSERT INTO zorva_fin.recebimento_fatura
       (sequencial_titulo_receber, conta_acrescimo1, codigo_tipo_baixa, valor, valor_liquido, acrescimo1, acrescimo2,
        desconto1, desconto2, data_recebimento, conta_acrescimo2, conta_desconto1, conta_desconto2, observacao,
        usuario, data_criacao, sequencial_conversao)
SELECT w.sequencial_titulo_receber, w.conta_acrescimo1, w.codigo_tipo_baixa, w.valor_bruto, w.valor_liquido,
       w.acrescimo1, w.acrescimo2, w.desconto1, w.desconto2, w.data, w.conta_acrescimo2, w.conta_desconto1,
       w.conta_desconto2, w.observacao, upper(session_user::text), localtimestamp(0), :SEQUENCIAL_CONVERSAO
  FROM zorva_fin.work_recebimento w
 WHERE w.sequencial_movimento_bancario = 1
 ORDER BY w.sequencial_titulo_receber)SQL";

// One item per origin title in the list's order (by key), then one per destination title in the
// order given.
constexpr platform::TextConstant kInsereItensOrigem = uR"SQL(INSERT INTO zorva_fin.item_conversao_receber
       (id_item_conversao_receber, codigo_empresa, sequencial_conversao, sequencial_titulo_origem, tipo_baixa,
        origem, valor)
SELECT nextval('zorva_fin.sq_item_conversao_receber'), t.codigo_empresa, :SEQUENCIAL_CONVERSAO,
       w.sequencial_titulo_receber, w.codigo_tipo_baixa, 'O', w.valor_bruto
  FROM zorva_fin.work_recebimento w
  JOIN zorva_fin.titulo_receber t ON t.sequencial_titulo_receber = w.sequencial_titulo_receber
 WHERE w.sequencial_movimento_bancario = 1
 ORDER BY w.sequencial_titulo_receber)SQL";
// Destination titles have no work row, so the settlement type comes in as a parameter and the
// amount is the title's own value. The join would silently drop a key that finds no title;
// RegistraConversao compares the count beforehand and refuses such a list.
constexpr platform::TextConstant kInsereItensDestino = uR"SQL(INSERT INTO zorva_fin.item_conversao_receber
       (id_item_conversao_receber, codigo_empresa, sequencial_conversao, sequencial_titulo_destino, tipo_baixa,
        origem, valor)
SELECT nextval('zorva_fin.sq_item_conversao_receber'), t.codigo_empresa, :SEQUENCIAL_CONVERSAO,
       t.sequencial_titulo_receber, :CODIGO_TIPO_BAIXA, 'D', t.valor
  FROM unnest(:DESTINOS::numeric[]) WITH ORDINALITY AS d (numero, ordem)
  JOIN zorva_fin.titulo_receber t ON t.sequencial_titulo_receber = d.numero
 ORDER BY d.ordem)SQL";

// Every statement constant above is paired here with its name; keep the list in step when one is
// added or renamed.
ZORVA_SQL_UNIT({"kTipoBaixa", kTipoBaixa}, {"kParametros", kParametros}, {"kContaContabil", kContaContabil},
               {"kLimpaTrabalho", kLimpaTrabalho}, {"kLimpaMarcados", kLimpaMarcados},
               {"kGravaMarcados", kGravaMarcados}, {"kEspecieNaoPermite", kEspecieNaoPermite}, {"kPrepara", kPrepara},
               {"kDescarta", kDescarta}, {"kLinhasPreparadas", kLinhasPreparadas}, {"kTravaTitulos", kTravaTitulos},
               {"kConfereTitulos", kConfereTitulos}, {"kInsereFatura", kInsereFatura},
               {"kAplicaTitulos", kAplicaTitulos}, {"kConta", kConta}, {"kTravaConta", kTravaConta},
               {"kDocumentoUsado", kDocumentoUsado}, {"kInsereMovimento", kInsereMovimento},
               {"kMarcaLinhas", kMarcaLinhas}, {"kInsereRecebimentos", kInsereRecebimentos},
               {"kTotaisCheques", kTotaisCheques}, {"kInsereRecebimentosCheque", kInsereRecebimentosCheque},
               {"kInsereLinksCheque", kInsereLinksCheque}, {"kTotaisConversao", kTotaisConversao},
               {"kInsereConversao", kInsereConversao}, {"kInsereFaturasConversao", kInsereFaturasConversao},
               {"kInsereItensOrigem", kInsereItensOrigem}, {"kInsereItensDestino", kInsereItensDestino});

// Only the value 1 switches a parameter on. Its users read columns of kParametros, where a null
// has already become 0, so an unset switch counts as off.
bool um(const Row &r, const char *coluna)
{
    return r[QLatin1String(coluna)].asInteger() == 1;
}

// Keeps order and repeats. The order matters to kPrepara and kInsereItensDestino, which number the
// array's elements and insert in that order.
QList<qint64> lista(const std::vector<platform::Id> &ids)
{
    QList<qint64> l;
    l.reserve(qsizetype(ids.size()));
    for (platform::Id id : ids)
        l << qint64(id);
    return l;
}

// Locks the prepared titles (one, or all with 0) and checks them on what the lock let through.
std::optional<TitulosRecusados> TravaEConfere(Database &db, platform::Id titulo)
{
    // Run for its locks; the rows are not used. Because all callers lock in key order, two
    // settlements with titles in common wait for one another instead of deadlocking.
    selectRows(db, kTravaTitulos, {{"SEQUENCIAL_TITULO_RECEBER", qint64(titulo)}});
    TitulosRecusados r;
    for (auto q = selectRows(db, kConfereTitulos, {{"SEQUENCIAL_TITULO_RECEBER", qint64(titulo)}}); !q->eof();
         q->next()) {
        const QString numero = q->fieldByName(QStringLiteral("NUMERO_TITULO")).asString();
        // A settled title goes into this list only, even when its prepared gross also exceeds what
        // is left to settle.
        if (q->fieldByName(QStringLiteral("LIQUIDADO")).asInteger() == 1)
            r.liquidados << numero;
        else
            r.semSaldo << numero;
    }
    // No value means that every prepared title passed, so callers can treat any result as a
    // refusal.
    if (r.liquidados.isEmpty() && r.semSaldo.isEmpty())
        return std::nullopt;
    return r;
}

// Counts the rows still under marker 1, for one title or for all of them with 0. After
// RegistraMovimento has given the rows its key this returns 0, so a second call without a new
// preparation is refused.
int linhasPreparadas(Database &db, platform::Id titulo)
{
    return selectValue(db, kLinhasPreparadas, {{"SEQUENCIAL_TITULO_RECEBER", qint64(titulo)}}).toInt();
}

} // namespace

// An unknown letter gives an empty name, and TipoAceito relies on that. A new type therefore needs
// its case here before it is accepted.
QString NomeTipo(QChar tipo)
{
    switch (tipo.unicode()) {
    case kChequePre: return QStringLiteral("Cheque Pré-Datado");
    case kBanco: return QStringLiteral("Banco");
    case kCancelamento: return QStringLiteral("Cancelamento");
    case kDescontoFolha: return QStringLiteral("Desconto Folha");
    case kAVista: return QStringLiteral("A Vista");
    case kConversao: return QStringLiteral("Conversão");
    default: return {};
    }
}

// True for the bank, pre-dated cheque and conversion types. The rest give false, including a
// letter that is not a known type.
bool VariosTitulos(QChar tipo)
{
    return tipo == QChar(kBanco) || tipo == QChar(kChequePre) || tipo == QChar(kConversao);
}

// Uses the list of names as the list of accepted types, so the two cannot drift apart.
bool TipoAceito(QChar tipo)
{
    return !NomeTipo(tipo).isEmpty();
}

// Gives nothing for code 0, for a code that kTipoBaixa filters out, and for a type whose letter is
// blank. A result therefore has a letter, though not necessarily one that TipoAceito accepts.
std::optional<TipoBaixa> LeTipoBaixa(Database &db, int codigo)
{
    if (codigo == 0)
        return std::nullopt;
    const Row r = selectRow(db, kTipoBaixa, {{"CODIGO_TIPO_BAIXA", codigo}});
    if (!r)
        return std::nullopt;
    const QString tipo = r[QStringLiteral("TIPO")].asString().trimmed();
    if (tipo.isEmpty())
        return std::nullopt;
    // Only the first character of the trimmed column counts as the type; the blank check above
    // makes at(0) valid.
    return TipoBaixa{codigo, r[QStringLiteral("DESCRICAO")].asString(), tipo.at(0)};
}

// The accounts returned are account numbers (conta), not keys. kPrepara and ContaContabil turn a
// number into the key that is valid for a company. An account code that is unset or not found
// arrives as 0.
std::optional<Parametros> LeParametros(Database &db, int empresa)
{
    const Row r = selectRow(db, kParametros, {{"CODIGO_EMPRESA", empresa}});
    if (!r)
        return std::nullopt;
    Parametros p;
    p.contaAcrescimo1 = r[QStringLiteral("CONTA_CA1")].asId();
    p.contaAcrescimo2 = r[QStringLiteral("CONTA_CA2")].asId();
    p.contaDesconto1 = r[QStringLiteral("CONTA_CD1")].asId();
    p.contaDesconto2 = r[QStringLiteral("CONTA_CD2")].asId();
    p.acrescimo1Multa = um(r, "REC_ACRESCIMO1_MULTA");
    p.acrescimo1Mora = um(r, "REC_ACRESCIMO1_MORA");
    p.acrescimo2Multa = um(r, "REC_ACRESCIMO2_MULTA");
    p.acrescimo2Mora = um(r, "REC_ACRESCIMO2_MORA");
    p.desconto1DescontoAte = um(r, "REC_DESCONTO1_DESCONTO_ATE");
    p.desconto2DescontoAte = um(r, "REC_DESCONTO2_DESCONTO_ATE");
    p.desconto1Abatimento = um(r, "REC_DESCONTO1_ABATIMENTO");
    p.desconto2Abatimento = um(r, "REC_DESCONTO2_ABATIMENTO");
    return p;
}

// Reads the same row as LeParametros but only the switches that allow editing. A company without a
// parameter row gets the default Permissoes instead of an empty optional, so a caller cannot tell
// the two cases apart.
Permissoes LePermissoes(Database &db, int empresa)
{
    Permissoes p;
    if (const Row r = selectRow(db, kParametros, {{"CODIGO_EMPRESA", empresa}})) {
        p.contaAcrescimo1 = um(r, "REC_ACRESCIMO1_PERMITE_CONTA");
        p.contaAcrescimo2 = um(r, "REC_ACRESCIMO2_PERMITE_CONTA");
        p.contaDesconto1 = um(r, "REC_DESCONTO1_PERMITE_CONTA");
        p.contaDesconto2 = um(r, "REC_DESCONTO2_PERMITE_CONTA");
        p.valorAcrescimo1 = um(r, "REC_ACRESCIMO1_PERMITE_VALOR");
        p.valorAcrescimo2 = um(r, "REC_ACRESCIMO2_PERMITE_VALOR");
        p.valorDesconto1 = um(r, "REC_DESCONTO1_PERMITE_VALOR");
        p.valorDesconto2 = um(r, "REC_DESCONTO2_PERMITE_VALOR");
    }
    return p;
}

// Turns an account number into its key for this company, accepting an account of its head office
// too. Number 0 stands for no account and is answered without a query.
std::optional<platform::Id> ContaContabil(Database &db, int empresa, qint64 conta)
{
    if (conta == 0)
        return std::nullopt;
    // Should several accounts share the number, the one with the lowest key is used.
    // DescricaoConta runs the same statement, so the description shown belongs to the key returned
    // here.
    const Row r = selectRow(db, kContaContabil, {{"CONTA", conta}, {"CODIGO_EMPRESA", empresa}});
    if (!r)
        return std::nullopt;
    return r[QStringLiteral("CODIGO_CONTA_CONTABIL")].asId();
}

// Returns an empty text both for account 0 and for a number that is not valid for the company.
QString DescricaoConta(Database &db, int empresa, qint64 conta)
{
    if (conta == 0)
        return {};
    const Row r = selectRow(db, kContaContabil, {{"CONTA", conta}, {"CODIGO_EMPRESA", empresa}});
    return r ? r[QStringLiteral("DESCRICAO")].asString() : QString();
}

// First step of a settlement: empties the work rows and the marked list, stores the new marks and
// returns the numbers of the titles that the settlement type bars. The marks are stored even when
// some are barred; what to do with the returned numbers is the caller's decision.
QStringList IniciaLiquidacao(Database &db, int tipoBaixa, const std::vector<platform::Id> &marcados)
{
    // Both tables are cleared before the test for an empty list, so a call without titles still
    // removes what an earlier settlement left behind.
    executeSql(db, kLimpaTrabalho);
    executeSql(db, kLimpaMarcados);
    QStringList numeros;
    if (marcados.empty())
        return numeros;
    executeSql(db, kGravaMarcados, {{"TITULOS", arrayValue(lista(marcados))}});
    for (auto q = selectRows(db, kEspecieNaoPermite, {{"CODIGO_TIPO_BAIXA", tipoBaixa}}); !q->eof(); q->next())
        numeros << q->fieldByName(QStringLiteral("NUMERO_TITULO")).asString();
    return numeros;
}

// Writes the work rows and returns their count and net total from the same statement. Titles that
// are missing from v_titulo_receber_aberto get no row, so linhas may be lower than the number of
// titles asked for. Earlier rows are not cleared here, so preparing a title again without
// DescartaLinha or IniciaLiquidacao adds a second row for it.
Preparado PreparaLinhas(Database &db, const Preparacao &p)
{
    Preparado r;
    if (p.titulos.empty())
        return r;
    const Parametros &s = p.parametros;
    // The switches decide which column receives each charge. With D1_DESCONTO and D1_ABATIMENTO
    // on, an open value of 200.00, a 5 percent discount and a rebate of 3.00 give desconto1 =
    // 200.00 * 5 / 100 + 3.00 = 13.00. On the discount date itself the 10.00 still counts; one day
    // later only the 3.00 remains.
    const Row row = selectRow(db, kPrepara,
                              {{"CA1", s.contaAcrescimo1},
                               {"CA2", s.contaAcrescimo2},
                               {"CD1", s.contaDesconto1},
                               {"CD2", s.contaDesconto2},
                               {"CODIGO_EMPRESA", p.empresa},
                               {"ZERADOS", p.zerados ? 1 : 0},
                               {"DATA_BASE", p.dataBase},
                               {"A1_MULTA", s.acrescimo1Multa ? 1 : 0},
                               {"A1_MORA", s.acrescimo1Mora ? 1 : 0},
                               {"A2_MULTA", s.acrescimo2Multa ? 1 : 0},
                               {"A2_MORA", s.acrescimo2Mora ? 1 : 0},
                               {"D1_DESCONTO", s.desconto1DescontoAte ? 1 : 0},
                               {"D2_DESCONTO", s.desconto2DescontoAte ? 1 : 0},
                               {"D1_ABATIMENTO", s.desconto1Abatimento ? 1 : 0},
                               {"D2_ABATIMENTO", s.desconto2Abatimento ? 1 : 0},
                               {"CODIGO_TIPO_BAIXA", p.tipoBaixa},
                               {"TITULOS", arrayValue(lista(p.titulos))}});
    // The statement ends in an aggregate and so returns one row even if no title was open, with 0
    // lines and a total of 0.
    r.linhas = row[QStringLiteral("LINHAS")].asInteger();
    r.totalLiquido = row[QStringLiteral("TOTAL")].asCurrency();
    return r;
}

// Takes one title out of the preparation. A title with no prepared row changes nothing, and the
// total that PreparaLinhas returned earlier does not follow the removal.
void DescartaLinha(Database &db, platform::Id titulo)
{
    executeSql(db, kDescarta, {{"SEQUENCIAL_TITULO_RECEBER", qint64(titulo)}});
}

// A refusal is either a list of titles or a single reason. For titles the text has one line per
// group that is not empty, then the line saying that nothing was written; with both groups filled
// that makes three lines.
QString TextoRecusa(const Recusa &r)
{
    if (const auto *t = std::get_if<TitulosRecusados>(&r)) {
        QStringList partes;
        if (!t->liquidados.isEmpty())
            partes << QStringLiteral("Título(s) já liquidado(s) por outro usuário: %1.")
                          .arg(t->liquidados.join(QStringLiteral(", ")));
        if (!t->semSaldo.isEmpty())
            partes << QStringLiteral("O valor bruto é maior que o saldo em aberto do(s) título(s): %1.")
                          .arg(t->semSaldo.join(QStringLiteral(", ")));
        partes << QStringLiteral("Nada foi gravado.");
        return partes.join(QLatin1Char('\n'));
    }
    switch (std::get<RecusaMovimento>(r)) {
    case RecusaMovimento::SemLinhas:
        return QStringLiteral("Nenhum título preparado para a liquidação. Nada foi gravado.");
    case RecusaMovimento::FaltaDados: return QStringLiteral("Falta Dados !");
    case RecusaMovimento::ContaInvalida: return QStringLiteral("Número de Conta Corrente Inválido !");
    case RecusaMovimento::ChequesDiferentes:
        return QStringLiteral("Valores do(s) Recebimento(s) e do(s) Cheque(s) não podem ser diferentes !\n"
                              "Processamento Cancelado.");
    case RecusaMovimento::DadosInvalidos: return QStringLiteral("Dados inválidos ! Processo Cancelado.");
    case RecusaMovimento::TitulosDiferentes:
        return QStringLiteral("Valores do(s) Recebimento(s) e do(s) Títulos(s) não podem ser diferentes !\n"
                              "Processamento Cancelado.");
    case RecusaMovimento::ClientesDiferentes: return QStringLiteral("ATENÇÃO: Os titulos devem ser do mesmo cliente !");
    case RecusaMovimento::DocumentoRepetido:
        return QStringLiteral("ATENÇÃO: Já existe este nº de documento para esta espécie e conta bancária !");
    }
    // Reached only by a value outside the enumeration, since each reason returns its own text
    // above.
    return {};
}

// Settles one title straight from its prepared row, with no bank movement: lock and check, insert
// the receipt, then update the title. Nothing here deletes the row afterwards, and it keeps marker
// 1.
std::variant<Direta, Recusa> LiquidaDireta(Database &db, platform::Id titulo)
{
    // Title 0 must be stopped here. To the shared statements it means all prepared rows, so
    // kAplicaTitulos would update every prepared title while kInsereFatura looked for a title
    // numbered 0.
    if (titulo == 0 || linhasPreparadas(db, titulo) == 0)
        return Recusa{RecusaMovimento::SemLinhas};
    if (auto recusa = TravaEConfere(db, titulo))
        return Recusa{*recusa};
    Direta d;
    d.recebimento = selectValue(db, kInsereFatura, {{"SEQUENCIAL_TITULO_RECEBER", qint64(titulo)}}).toLongLong();
    // Marker 1 selects the row because no movement key was assigned. A partial receipt adds to
    // valor_recebido and leaves data_baixa null, so the title stays open for another one.
    executeSql(db, kAplicaTitulos,
               {{"SEQUENCIAL_MOVIMENTO_BANCARIO", 1}, {"SEQUENCIAL_TITULO_RECEBER", qint64(titulo)}});
    return d;
}

// Finds an active account that the settlement type may use. Company 0 lifts the company filter;
// otherwise the account belongs to that company or to one of its branches. This is the opposite
// direction from kContaContabil, which goes from a branch up to its head office.
std::optional<Conta> LeConta(Database &db, const QString &numero, int tipoBaixa, int empresa)
{
    if (numero.trimmed().isEmpty())
        return std::nullopt;
    const Row r =
        selectRow(db, kConta,
                  {{"NUMERO_CONTA", numero.trimmed()}, {"CODIGO_EMPRESA", empresa}, {"CODIGO_TIPO_BAIXA", tipoBaixa}});
    if (!r)
        return std::nullopt;
    Conta c;
    c.sequencial = r[QStringLiteral("SEQUENCIAL_CONTA_CORRENTE")].asId();
    c.numero = r[QStringLiteral("NUMERO_CONTA")].asString();
    c.nome = r[QStringLiteral("NOME")].asString();
    // The bank is the agency's and, where that is missing, the one on the account itself. An
    // account without an agency is still found, because the agency and bank are outer joins.
    c.banco = r[QStringLiteral("CODIGO_BANCO")].asInteger();
    c.nomeBanco = r[QStringLiteral("NOME_BANCO")].asString();
    c.agencia = r[QStringLiteral("CODIGO_AGENCIA")].asString();
    c.nomeAgencia = r[QStringLiteral("NOME_AGENCIA")].asString();
    return c;
}

// Only answers the question and takes no lock. RegistraMovimento locks the account first, so that
// the answer still holds when it inserts.
bool DocumentoUsado(Database &db, platform::Id conta, const QString &especie, const QString &documento)
{
    return rowExists(db, kDocumentoUsado,
                     {{"SEQUENCIAL_CONTA_CORRENTE", qint64(conta)},
                      {"DOCUMENTO", documento},
                      {"CODIGO_ESPECIE_MOVIMENTO", especie}});
}

// Records all prepared titles under one bank movement. The cheap checks come first, then the
// locks, then the writes. The movement is inserted before the rows are re-marked, because its
// total and its company are read from the rows under marker 1.
std::variant<Registrado, Recusa> RegistraMovimento(Database &db, const Movimento &m)
{
    // The document is not among the required data. An invalid date is refused here, before it
    // could reach the statements as a parameter.
    if (m.numeroConta.trimmed().isEmpty() || m.especie.trimmed().isEmpty() || !m.data.isValid() || m.historico == 0)
        return Recusa{RecusaMovimento::FaltaDados};
    // The account is looked up again by its number, so its state and the permission for this
    // settlement type are those of the moment of recording.
    const std::optional<Conta> conta = LeConta(db, m.numeroConta, m.tipoBaixa, m.empresaConta);
    if (!conta)
        return Recusa{RecusaMovimento::ContaInvalida};
    const int linhas = linhasPreparadas(db, 0);
    if (linhas == 0)
        return Recusa{RecusaMovimento::SemLinhas};
    if (auto recusa = TravaEConfere(db, 0))
        return Recusa{*recusa};
    if (m.documentoUnico) {
        // The titles are already locked at this point and the account comes second; keeping that
        // order in new code avoids deadlocks between settlements. With the account held, a second
        // clerk using the same document waits here and then finds it taken.
        selectRows(db, kTravaConta, {{"SEQUENCIAL_CONTA_CORRENTE", qint64(conta->sequencial)}});
        if (DocumentoUsado(db, conta->sequencial, m.especie, m.documento))
            return Recusa{RecusaMovimento::DocumentoRepetido};
    }
    // A chave above 0 is used as the movement's key; with 0 the sequence supplies one. The key
    // actually stored is read back from the row, because all the steps below depend on it.
    const Row mov = selectRow(db, kInsereMovimento,
                              {{"CHAVE", qint64(m.chave)},
                               {"SEQUENCIAL_CONTA_CORRENTE", qint64(conta->sequencial)},
                               {"DATA", m.data},
                               {"CODIGO_HISTORICO", m.historico},
                               {"CODIGO_ESPECIE_MOVIMENTO", m.especie.trimmed()},
                               {"DOCUMENTO", m.documento}});
    Registrado r;
    r.movimento = mov[QStringLiteral("ID_MOVIMENTO_BANCARIO")].asId();
    // The total is the sum of the net amounts as stored in the movement, not one worked out here.
    r.total = mov[QStringLiteral("VALOR")].asCurrency();
    r.titulos = linhas;
    // From here on the rows are found by the movement's key and no longer by marker 1.
    executeSql(db, kMarcaLinhas, {{"SEQUENCIAL_MOVIMENTO_BANCARIO", qint64(r.movimento)}, {"DATA", m.data}});
    executeSql(db, kInsereRecebimentos, {{"SEQUENCIAL_MOVIMENTO_BANCARIO", qint64(r.movimento)}});
    // The title receives the gross amount, not the net one. A row with gross 100.00 and net 102.00
    // puts 102.00 into the movement's total and adds 100.00 to the title's valor_recebido.
    executeSql(db, kAplicaTitulos,
               {{"SEQUENCIAL_MOVIMENTO_BANCARIO", qint64(r.movimento)}, {"SEQUENCIAL_TITULO_RECEBER", 0}});
    return r;
}

// Records the prepared titles as paid by a set of cheques. Every receipt is linked to every
// cheque, since the cheques cover the titles as a whole and no cheque is assigned to a particular
// title.
std::variant<ChequesRegistrados, Recusa> RegistraCheques(Database &db, const std::vector<platform::Id> &cheques)
{
    const int linhas = linhasPreparadas(db, 0);
    if (linhas == 0)
        return Recusa{RecusaMovimento::SemLinhas};
    // Each net amount is rounded to cents before it is added: two rows of 10.004 count as 20.00,
    // not as 20.01.
    const Row totais = selectRow(db, kTotaisCheques, {{"CHEQUES", arrayValue(lista(cheques))}});
    // Net amounts of 60.00 and 40.00 need cheques worth exactly 100.00. The count catches a cheque
    // that does not exist and also one listed twice: the list 7, 7 has two entries but finds one
    // row. An empty list passes only when the titles' total is 0.
    if (totais[QStringLiteral("TITULOS")].asCurrency() != totais[QStringLiteral("CHEQUES")].asCurrency() ||
        totais[QStringLiteral("ENCONTRADOS")].asInteger() != qint64(cheques.size()))
        return Recusa{RecusaMovimento::ChequesDiferentes};
    // The locks come after the comparison of totals, so a refusal for differing values does not
    // make other clerks wait.
    if (auto recusa = TravaEConfere(db, 0))
        return Recusa{*recusa};
    ChequesRegistrados r;
    r.total = totais[QStringLiteral("TITULOS")].asCurrency();
    QList<qint64> recebimentos;
    // The insert returns the keys of the new receipts, and the links below are built from them.
    for (auto q = selectRows(db, kInsereRecebimentosCheque, {}); !q->eof(); q->next())
        recebimentos << q->fieldByName(QStringLiteral("ID_RECEBIMENTO_TITULO_CHEQUE")).asId();
    r.recebimentos = int(recebimentos.size());
    if (!cheques.empty())
        executeSql(db, kInsereLinksCheque,
                   {{"RECEBIMENTOS", arrayValue(recebimentos)}, {"CHEQUES", arrayValue(lista(cheques))}});
    // Worked out rather than counted: 3 receipts and 2 cheques make 6 links, and without cheques
    // the result is 0.
    r.links = r.recebimentos * int(cheques.size());
    // The rows never received a movement key on this path, so they are still found under marker 1.
    executeSql(db, kAplicaTitulos, {{"SEQUENCIAL_MOVIMENTO_BANCARIO", 1}, {"SEQUENCIAL_TITULO_RECEBER", 0}});
    return r;
}

// Exchanges the prepared titles for the destination titles, which must already exist. The origin
// titles are settled by receipts that carry the conversion's number, while the destination titles
// are only listed as its items and are not changed here.
std::variant<ConversaoRegistrada, Recusa> RegistraConversao(Database &db, const std::vector<platform::Id> &destinos)
{
    const int linhas = linhasPreparadas(db, 0);
    // Having neither origins nor destinations is reported as invalid data; destinations without a
    // prepared title get the reason about missing rows.
    if (linhas == 0 && destinos.empty())
        return Recusa{RecusaMovimento::DadosInvalidos};
    if (linhas == 0)
        return Recusa{RecusaMovimento::SemLinhas};
    const Row totais = selectRow(db, kTotaisConversao, {{"DESTINOS", arrayValue(lista(destinos))}});
    // kInsereConversao stores one client for the whole conversion, taken from a single row, so
    // titles of a second client would be recorded under the wrong name.
    if (totais[QStringLiteral("CLIENTES")].asInteger() > 1)
        return Recusa{RecusaMovimento::ClientesDiferentes};
    // The gross amounts must match the destination values to the cent. Here the sum is rounded,
    // not each row: two amounts of 10.004 add up to 20.008 and count as 20.01. A destination that
    // is missing or listed twice makes the count differ and is refused as well.
    if (totais[QStringLiteral("ORIGENS")].asCurrency() != totais[QStringLiteral("DESTINOS")].asCurrency() ||
        totais[QStringLiteral("ENCONTRADOS")].asInteger() != qint64(destinos.size()))
        return Recusa{RecusaMovimento::TitulosDiferentes};
    if (auto recusa = TravaEConfere(db, 0))
        return Recusa{*recusa};
    ConversaoRegistrada r;
    r.total = totais[QStringLiteral("ORIGENS")].asCurrency();
    // The conversion goes in first, because the receipts and items below all carry its number. It
    // also returns the settlement type of the row it was taken from, which the destination items
    // need.
    const Row registro = selectRow(db, kInsereConversao);
    r.conversao = registro[QStringLiteral("SEQUENCIAL_CONVERSAO")].asId();
    const QVariant conversao = qint64(r.conversao);
    executeSql(db, kInsereFaturasConversao, {{"SEQUENCIAL_CONVERSAO", conversao}});
    executeSql(db, kInsereItensOrigem, {{"SEQUENCIAL_CONVERSAO", conversao}});
    executeSql(db, kInsereItensDestino,
               {{"SEQUENCIAL_CONVERSAO", conversao},
                {"CODIGO_TIPO_BAIXA", registro[QStringLiteral("CODIGO_TIPO_BAIXA")].value()},
                {"DESTINOS", arrayValue(lista(destinos))}});
    // The number of prepared rows counted at the start; there is one receipt and one origin item
    // for each.
    r.origens = linhas;
    r.destinos = int(destinos.size());
    // Settles the origin titles by their gross amounts. It finds them by marker 1, which this path
    // leaves in place.
    executeSql(db, kAplicaTitulos, {{"SEQUENCIAL_MOVIMENTO_BANCARIO", 1}, {"SEQUENCIAL_TITULO_RECEBER", 0}});
    return r;
}

} // namespace liquidacao_titulos
