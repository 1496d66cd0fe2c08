/*
 * Checks, totals and generates the shares that split a payable title's value among expense codes
 * and cost objects. A `unificado` flag picks between paired statements: one side links code and
 * object through the chart of accounts, the other through empenho_conta per company.
 * VerificaParcela judges a share before it is written and VerificaExclusao a removal; both read
 * the title FOR UPDATE, so they belong in the transaction of the write they guard. The totals and
 * VerificaRateio work on the stored shares. PrecisaGerar decides whether Gera has the database
 * generate the shares from an entry invoice. No state is kept between calls.
 */
#include "CustoTituloPagar.h"

#include "core/Format.h"
#include "core/TextConstant.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"

using namespace platform::db;
using platform::Currency;

namespace custo_titulo_pagar {

namespace {

// Q_ContaContabil: the account numbered as the expense code, of the company or its head company.
constexpr platform::TextConstant kConta = uR"SQL(SELECT /*PRG #4046*/ cc.codigo_conta_contabil, cc.conta, cc.descricao,
       coalesce(cc.possui_centro_custo, 0) AS possui_centro_custo,
       o.objetos AS possui_objeto_custo,
       CASE WHEN o.objetos = 1 THEN o.objeto END AS codigo_objeto_custo,
       CASE WHEN o.objetos = 1 THEN (SELECT oc.descricao FROM zorva_ger.objeto_custo oc
                                      WHERE oc.codigo_objeto_custo = o.objeto) END AS descricao_objeto_custo
  FROM zorva_fis.conta_contabil cc
 CROSS JOIN LATERAL (SELECT count(*) AS objetos, min(x.codigo_objeto_custo) AS objeto
                       FROM zorva_fis.conta_contabil_objeto_custo x
                      WHERE x.codigo_conta_contabil = cc.codigo_conta_contabil) o
 WHERE cc.codigo_conta_contabil IN (SELECT zorva_fis.contas_contabeis_empresa(CAST(:CODIGO_EMPENHO AS numeric),
                                                                           CAST(:CODIGO_EMPRESA AS numeric)))
 ORDER BY cc.codigo_conta_contabil
 LIMIT 1)SQL";

// The stored title under its lock, with what the entry-invoice guard and the checks read.
constexpr platform::TextConstant kTitulo =
    uR"SQL(SELECT /*PRG #4044*/ t.data_baixa, t.origem, t.sequencial_nota_entrada,
       (SELECT n.origem FROM zorva_mat.nota_entrada n
         WHERE n.sequencial_nota_entrada = t.sequencial_nota_entrada) AS origem_nota,
       (SELECT n.data_entrada FROM zorva_mat.nota_entrada n
         WHERE n.sequencial_nota_entrada = t.sequencial_nota_entrada) AS data_entrada_nota,
       (SELECT c.data_sistema_custo_ne FROM zorva.config_zorva c LIMIT 1) AS data_sistema_custo_ne,
       (SELECT c.calculo_faturamento FROM zorva.config_zorva c LIMIT 1) AS calculo_faturamento
  FROM zorva_fin.titulo_pagar t
 WHERE t.sequencial_titulo_pagar = :SEQUENCIAL_TITULO_PAGAR
   FOR UPDATE)SQL";

// The expense code reachable by the user through an active object of the user.
constexpr platform::TextConstant kEmpenhoDoUsuarioUnificado = uR"SQL(SELECT /*PRG #4044*/ EXISTS (
  SELECT 1
    FROM zorva_fis.conta_contabil_objeto_custo x
    JOIN zorva_fis.conta_contabil cc ON cc.codigo_conta_contabil = x.codigo_conta_contabil
   WHERE cc.conta = CAST(:CODIGO_EMPENHO AS numeric)
     AND x.codigo_objeto_custo IN (SELECT zorva_ger.objetos_custo_usuario())) AS existe)SQL";
// Outside the unified chart the link is kept per company, so the same expense code can be open to
// the user in one company and closed in another. The object of the link matters here only as the
// proof of access; the share's own object is tested by kObjetoDoUsuario.
constexpr platform::TextConstant kEmpenhoDoUsuario = uR"SQL(SELECT /*PRG #4044*/ EXISTS (
  SELECT 1
    FROM zorva_ger.empenho_conta ec
   WHERE ec.codigo_empenho = CAST(:CODIGO_EMPENHO AS numeric)
     AND ec.codigo_empresa = CAST(:CODIGO_EMPRESA AS numeric)
     AND ec.codigo_objeto_custo IN (SELECT zorva_ger.objetos_custo_usuario())) AS existe)SQL";

// The object is an active object of the user that fits the expense code.
constexpr platform::TextConstant kObjetoDoUsuarioUnificado = uR"SQL(SELECT /*PRG #4044*/ EXISTS (
  SELECT 1
    FROM zorva_fis.conta_contabil_objeto_custo x
    JOIN zorva_fis.conta_contabil cc ON cc.codigo_conta_contabil = x.codigo_conta_contabil
   WHERE cc.conta = CAST(:CODIGO_EMPENHO AS numeric)
     AND x.codigo_objeto_custo = CAST(:CODIGO_OBJETO_CUSTO AS numeric)
     AND x.codigo_objeto_custo IN (SELECT zorva_ger.objetos_custo_usuario())) AS existe)SQL";
// The three codes must meet in a single empenho_conta row. A null object matches nothing, which is
// why VerificaParcela asks this only when the share has an object.
constexpr platform::TextConstant kObjetoDoUsuario = uR"SQL(SELECT /*PRG #4044*/ EXISTS (
  SELECT 1
    FROM zorva_ger.empenho_conta ec
   WHERE ec.codigo_empenho = CAST(:CODIGO_EMPENHO AS numeric)
     AND ec.codigo_empresa = CAST(:CODIGO_EMPRESA AS numeric)
     AND ec.codigo_objeto_custo = CAST(:CODIGO_OBJETO_CUSTO AS numeric)
     AND ec.codigo_objeto_custo IN (SELECT zorva_ger.objetos_custo_usuario())) AS existe)SQL";

// The pair of expense code and object (0 for none) exists.
constexpr platform::TextConstant kParUnificado = uR"SQL(SELECT /*PRG #4044*/ EXISTS (
  SELECT 1
    FROM zorva_fis.conta_contabil_objeto_custo x
    JOIN zorva_fis.conta_contabil cc ON cc.codigo_conta_contabil = x.codigo_conta_contabil
   WHERE cc.conta = CAST(:CODIGO_EMPENHO AS numeric)
     AND x.codigo_objeto_custo = CAST(:CODIGO_OBJETO_CUSTO AS numeric)) AS existe)SQL";
// The user plays no part here, unlike in the two statements above: what counts is that the link
// exists and that the expense item is active and financial. A share without an object is looked up
// as object 0, so the link row itself must carry 0 to be found.
constexpr platform::TextConstant kPar = uR"SQL(SELECT /*PRG #4044*/ EXISTS (
  SELECT 1
    FROM zorva_ger.empenho_conta ec
    JOIN zorva_ger.empenho e ON e.codigo_empenho = ec.codigo_empenho
   WHERE ec.codigo_empenho = CAST(:CODIGO_EMPENHO AS numeric)
     AND ec.codigo_empresa = CAST(:CODIGO_EMPRESA AS numeric)
     AND ec.codigo_objeto_custo = CAST(:CODIGO_OBJETO_CUSTO AS numeric)
     AND e.ativo = 1
     AND e.tipo_empenho_financeiro = 1) AS existe)SQL";

// Gives no row for an unknown expense code or one without a group; VerificaParcela then sees an
// empty text, which is neither 'D' nor 'I', and refuses the share.
constexpr platform::TextConstant kGrupo = uR"SQL(SELECT /*PRG #4044*/ g.tipo
  FROM zorva_ger.empenho e
  JOIN zorva_ger.grupo_empenho g ON g.codigo_grupo_empenho = e.codigo_grupo_empenho
 WHERE e.codigo_empenho = CAST(:CODIGO_EMPENHO AS numeric))SQL";

// The minimum term of the collection place and of the expense code, and whether the user has a
// release of this title's due date.
constexpr platform::TextConstant kPrazo = uR"SQL(SELECT /*PRG #4044*/
       (SELECT max(p.dias_minimo_vencimento) FROM zorva_fin.parametros p
         WHERE p.codigo_empresa = CAST(:CODIGO_EMPRESA_LOCAL AS numeric)) AS minimo_local,
       (SELECT min(pe.dias_minimo_vencimento)
          FROM zorva_fin.parametros p
          JOIN zorva_fin.parametros_empenho pe ON pe.id_parametro = p.id_parametro
         WHERE p.codigo_empresa = CAST(:CODIGO_EMPRESA AS numeric)
           AND pe.codigo_empenho = CAST(:CODIGO_EMPENHO AS numeric)) AS minimo_empenho,
       zorva_fin.pkg_titulo_pagar__liberacaovencimentopagar(CAST(:CODIGO_EMPRESA AS numeric),
                                                           CAST(:CODIGO_FORNECEDOR AS numeric),
                                                           CAST(:NUMERO_TITULO AS text),
                                                           upper(trim(CAST(session_user AS text))),
                                                           CAST(:DATA_VENCIMENTO AS timestamp)) AS liberado)SQL";

// Takes the account's key, not its number as kParUnificado does, so the link has to be on the very
// account ContaDoEmpenho chose. The object must be active; whether it belongs to the user is not
// asked here.
constexpr platform::TextConstant kObjetoDaConta = uR"SQL(SELECT /*PRG #4044*/ EXISTS (
  SELECT 1
    FROM zorva_fis.conta_contabil_objeto_custo x
    JOIN zorva_ger.objeto_custo o ON o.codigo_objeto_custo = x.codigo_objeto_custo
   WHERE x.codigo_conta_contabil = CAST(:CODIGO_CONTA_CONTABIL AS numeric)
     AND x.codigo_objeto_custo = CAST(:CODIGO_OBJETO_CUSTO AS numeric)
     AND o.ativo = 1) AS existe)SQL";

// The account of the expense code is one of the company's (or its head company's) without child
// accounts, and its expense item active, financial and of an expense or non-operating group.
constexpr platform::TextConstant kContaValida = uR"SQL(SELECT /*PRG #4044*/ EXISTS (
  SELECT 1
    FROM zorva_ger.empenho e
    JOIN zorva_ger.grupo_empenho g ON g.codigo_grupo_empenho = e.codigo_grupo_empenho
   WHERE e.codigo_empenho = CAST(:CODIGO_EMPENHO AS numeric)
     AND e.ativo = 1
     AND e.tipo_empenho_financeiro = 1
     AND g.tipo IN ('D', 'I')
     AND EXISTS (SELECT 1
                   FROM zorva_fis.contas_contabeis_empresa(e.codigo_empenho, CAST(:CODIGO_EMPRESA AS numeric)) c(codigo)
                  WHERE zorva_fis.pkg_conta_contabil__possui_filhos(c.codigo) = 0)) AS existe)SQL";

// The aggregate yields one row in any case: null for an unknown code, and the lowest key when
// several narratives share the code.
constexpr platform::TextConstant kHistorico = uR"SQL(SELECT /*PRG #4046*/ min(h.id_historico)
  FROM zorva_fis.historico h
 WHERE h.codigo_historico = CAST(:CODIGO_HISTORICO AS numeric))SQL";

// Q_Total_Custo: no row without a stored share.
constexpr platform::TextConstant kTotais = uR"SQL(SELECT /*PRG #4044*/ sum(c.valor) AS valor_distribuido,
       max(t.valor) - sum(c.valor) AS a_distribuir
  FROM zorva_fin.custo_titulo_pagar c
  JOIN zorva_fin.titulo_pagar t ON t.sequencial_titulo_pagar = c.sequencial_titulo_pagar
 WHERE c.sequencial_titulo_pagar = :SEQUENCIAL_TITULO_PAGAR
HAVING count(*) > 0)SQL";

// Two scalar subqueries, so exactly one row comes back even for a title without shares, whose sum
// is then 0. OBRIGATORIO is null when the title has no kind or the kind is unknown.
constexpr platform::TextConstant kRateio = uR"SQL(SELECT /*PRG #4044*/
       (SELECT e.obrigatorio_rateio_custo_pagar FROM zorva_fin.especie_titulo e
         WHERE e.sequencial_especie_titulo = CAST(:SEQUENCIAL_ESPECIE_TITULO AS numeric)) AS obrigatorio,
       (SELECT coalesce(sum(c.valor), 0) FROM zorva_fin.custo_titulo_pagar c
         WHERE c.sequencial_titulo_pagar = :SEQUENCIAL_TITULO_PAGAR) AS soma)SQL";

// One row in any case; TEM_CUSTOS is a true or false answer and does not depend on the
// configuration having a takeover day.
constexpr platform::TextConstant kGeracao = uR"SQL(SELECT /*PRG #4044*/
       (SELECT c.data_sistema_custo_ne FROM zorva.config_zorva c LIMIT 1) AS data_sistema_custo_ne,
       EXISTS (SELECT 1 FROM zorva_fin.custo_titulo_pagar c
                WHERE c.sequencial_titulo_pagar = :SEQUENCIAL_TITULO_PAGAR) AS tem_custos)SQL";
// Touches nothing but the value of the title; Gera runs it ahead of kGeraCusto.
constexpr platform::TextConstant kGravaValor = uR"SQL(UPDATE /*PRG #4044*/ zorva_fin.titulo_pagar
   SET valor = :VALOR
 WHERE sequencial_titulo_pagar = :SEQUENCIAL_TITULO_PAGAR)SQL";
// The work is done inside the database function, so this SELECT is run for its effect and its
// result is not used.
constexpr platform::TextConstant kGeraCusto =
    uR"SQL(SELECT /*PRG #4044*/ zorva_mat.pkg_nota_entrada_custo__gera_custo_titulo_pagar(
         CAST(:SEQUENCIAL_NOTA_ENTRADA AS numeric), :SEQUENCIAL_TITULO_PAGAR, CAST(:DATA_VENCIMENTO AS timestamp)))SQL";

// Returns the caption shown for the code, for example "(4101) Energia" for code 4101 described as
// Energia. The user's objects are not looked at on this side: it is enough that one account of the
// company, or of its head company, has no child accounts.
constexpr platform::TextConstant kEmpenhoPermitidoUnificado = uR"SQL(SELECT /*PRG #4046*/
       '(' || CAST(e.codigo_empenho AS text) || ') ' || e.descricao AS descricao
  FROM zorva_ger.empenho e
  JOIN zorva_ger.grupo_empenho g ON g.codigo_grupo_empenho = e.codigo_grupo_empenho
 WHERE e.codigo_empenho = CAST(:CODIGO_EMPENHO AS numeric)
   AND e.ativo = 1
   AND e.tipo_empenho_financeiro = 1
   AND g.tipo IN ('D', 'I')
   AND EXISTS (SELECT 1
                 FROM zorva_fis.contas_contabeis_empresa(e.codigo_empenho, CAST(:CODIGO_EMPRESA AS numeric)) c(codigo)
                WHERE zorva_fis.pkg_conta_contabil__possui_filhos(c.codigo) = 0))SQL";
// The same caption and the same tests of the expense item, but the last condition differs: the
// company must link the code to at least one object of the user.
constexpr platform::TextConstant kEmpenhoPermitido = uR"SQL(SELECT /*PRG #4046*/
       '(' || CAST(e.codigo_empenho AS text) || ') ' || e.descricao AS descricao
  FROM zorva_ger.empenho e
  JOIN zorva_ger.grupo_empenho g ON g.codigo_grupo_empenho = e.codigo_grupo_empenho
 WHERE e.codigo_empenho = CAST(:CODIGO_EMPENHO AS numeric)
   AND e.ativo = 1
   AND e.tipo_empenho_financeiro = 1
   AND g.tipo IN ('D', 'I')
   AND EXISTS (SELECT 1 FROM zorva_ger.empenho_conta ec
                WHERE ec.codigo_empenho = e.codigo_empenho
                  AND ec.codigo_empresa = CAST(:CODIGO_EMPRESA AS numeric)
                  AND ec.codigo_objeto_custo IN (SELECT zorva_ger.objetos_custo_usuario())))SQL";
// VARIOS switches the link test. With 0 any object of the user is accepted whatever the account;
// with 1 the object must also be linked to an account with that number. ObjetoPermitido derives
// the flag from the number of objects of the account.
constexpr platform::TextConstant kObjetoPermitidoUnificado = uR"SQL(SELECT /*PRG #4046*/ o.descricao
  FROM zorva_ger.objeto_custo o
 WHERE o.codigo_objeto_custo = CAST(:CODIGO_OBJETO_CUSTO AS numeric)
   AND o.codigo_objeto_custo IN (SELECT zorva_ger.objetos_custo_usuario())
   AND (CAST(:VARIOS AS integer) = 0
        OR EXISTS (SELECT 1
                     FROM zorva_fis.conta_contabil_objeto_custo x
                     JOIN zorva_fis.conta_contabil cc ON cc.codigo_conta_contabil = x.codigo_conta_contabil
                    WHERE cc.conta = CAST(:CODIGO_EMPENHO AS numeric)
                      AND x.codigo_objeto_custo = o.codigo_objeto_custo)))SQL";
// No switch on this side: the object must be one of the user's and be linked to the expense code
// in the company, however many objects the code has.
constexpr platform::TextConstant kObjetoPermitido = uR"SQL(SELECT /*PRG #4046*/ o.descricao
  FROM zorva_ger.objeto_custo o
 WHERE o.codigo_objeto_custo = CAST(:CODIGO_OBJETO_CUSTO AS numeric)
   AND o.codigo_objeto_custo IN (SELECT zorva_ger.objetos_custo_usuario())
   AND EXISTS (SELECT 1 FROM zorva_ger.empenho_conta ec
                WHERE ec.codigo_empenho = CAST(:CODIGO_EMPENHO AS numeric)
                  AND ec.codigo_empresa = CAST(:CODIGO_EMPRESA AS numeric)
                  AND ec.codigo_objeto_custo = o.codigo_objeto_custo))SQL";
// The database function turns expense code, company and object into an account number. Several
// accounts may carry that number, so the order by key makes the choice stable and LIMIT 1 keeps
// the lowest.
constexpr platform::TextConstant kContaDoObjeto =
    uR"SQL(SELECT /*PRG #4046*/ CAST(cc.conta AS text) || ' - ' || cc.descricao
  FROM zorva_fis.conta_contabil cc
 WHERE cc.conta = zorva_fin.procura_conta_empenho(CAST(:CODIGO_EMPENHO AS numeric), CAST(:CODIGO_EMPRESA AS numeric),
                                                  CAST(:CODIGO_OBJETO_CUSTO AS numeric))
 ORDER BY cc.codigo_conta_contabil
 LIMIT 1)SQL";
// When several narratives share the code this gives the alphabetically first description, while
// kHistorico gives the lowest key. An unknown code gives null.
constexpr platform::TextConstant kDescricaoHistorico = uR"SQL(SELECT /*PRG #4046*/ min(h.descricao)
  FROM zorva_fis.historico h
 WHERE h.codigo_historico = CAST(:CODIGO_HISTORICO AS numeric))SQL";
// The conditions repeat those of kEmpenhoPermitidoUnificado without the code. The two must change
// together, or the search would offer accounts that the typed code is then refused for, or hide
// ones it is accepted for.
constexpr platform::TextConstant kPesquisaEmpenhoUnificado = uR"SQL(SELECT /*PRG #4046*/ e.descricao AS "Descrição",
       e.codigo_empenho AS "Conta Contábil"
  FROM zorva_ger.empenho e
  JOIN zorva_ger.grupo_empenho g ON g.codigo_grupo_empenho = e.codigo_grupo_empenho
 WHERE e.ativo = 1
   AND e.tipo_empenho_financeiro = 1
   AND g.tipo IN ('D', 'I')
   AND EXISTS (SELECT 1
                 FROM zorva_fis.contas_contabeis_empresa(e.codigo_empenho, CAST(:CODIGO_EMPRESA AS numeric)) c(codigo)
                WHERE zorva_fis.pkg_conta_contabil__possui_filhos(c.codigo) = 0))SQL";
// Counterpart of kEmpenhoPermitido, with the same conditions minus the code; keep both in step.
// Only the company is bound.
constexpr platform::TextConstant kPesquisaEmpenho = uR"SQL(SELECT /*PRG #4046*/ e.descricao AS "Descrição",
       e.codigo_empenho AS "Código Empenho"
  FROM zorva_ger.empenho e
  JOIN zorva_ger.grupo_empenho g ON g.codigo_grupo_empenho = e.codigo_grupo_empenho
 WHERE e.ativo = 1
   AND e.tipo_empenho_financeiro = 1
   AND g.tipo IN ('D', 'I')
   AND EXISTS (SELECT 1 FROM zorva_ger.empenho_conta ec
                WHERE ec.codigo_empenho = e.codigo_empenho
                  AND ec.codigo_empresa = CAST(:CODIGO_EMPRESA AS numeric)
                  AND ec.codigo_objeto_custo IN (SELECT zorva_ger.objetos_custo_usuario())))SQL";
// Counterpart of kObjetoPermitidoUnificado, VARIOS included. The caller has to work out that flag
// as ObjetoPermitido does, 1 for an account with more than one object and 0 otherwise, so that
// list and check agree.
constexpr platform::TextConstant kPesquisaObjetoUnificado = uR"SQL(SELECT /*PRG #4046*/ o.descricao AS "Descrição",
       o.codigo_objeto_custo AS "Código"
  FROM zorva_ger.objeto_custo o
 WHERE o.codigo_objeto_custo IN (SELECT zorva_ger.objetos_custo_usuario())
   AND (CAST(:VARIOS AS integer) = 0
        OR EXISTS (SELECT 1
                     FROM zorva_fis.conta_contabil_objeto_custo x
                     JOIN zorva_fis.conta_contabil cc ON cc.codigo_conta_contabil = x.codigo_conta_contabil
                    WHERE cc.conta = CAST(:CODIGO_EMPENHO AS numeric)
                      AND x.codigo_objeto_custo = o.codigo_objeto_custo)))SQL";
// Counterpart of kObjetoPermitido: the objects of the user that the company links to the expense
// code.
constexpr platform::TextConstant kPesquisaObjeto = uR"SQL(SELECT /*PRG #4046*/ o.descricao AS "Descrição",
       o.codigo_objeto_custo AS "Código"
  FROM zorva_ger.objeto_custo o
 WHERE o.codigo_objeto_custo IN (SELECT zorva_ger.objetos_custo_usuario())
   AND EXISTS (SELECT 1 FROM zorva_ger.empenho_conta ec
                WHERE ec.codigo_empenho = CAST(:CODIGO_EMPENHO AS numeric)
                  AND ec.codigo_empresa = CAST(:CODIGO_EMPRESA AS numeric)
                  AND ec.codigo_objeto_custo = o.codigo_objeto_custo))SQL";
// The aggregate with coalesce gives 0 when the parameter is missing or has no number, so the
// absence of the row reads as switched off.
constexpr platform::TextConstant kVisualizaHistorico = uR"SQL(SELECT /*PRG #4046*/ coalesce(max(p.valor_n), 0)
  FROM zorva_fis.parametro_contabil p
 WHERE p.nome = 'p$_visualiza_historico_titulo_pagar')SQL";
// Unfiltered: the list is the same for every company and user and takes no parameters.
constexpr platform::TextConstant kPesquisaHistorico = uR"SQL(SELECT /*PRG #4046*/ h.codigo_historico AS "Código",
       h.descricao AS "Descrição"
  FROM zorva_fis.historico h
 ORDER BY h.descricao)SQL";

// Each SQL constant above is listed with its own name as the key; a new statement needs its pair
// here too. kGuardaNota further down stays out because it is a message, not a statement.
ZORVA_SQL_UNIT({"kEmpenhoPermitidoUnificado", kEmpenhoPermitidoUnificado}, {"kEmpenhoPermitido", kEmpenhoPermitido},
               {"kObjetoPermitidoUnificado", kObjetoPermitidoUnificado}, {"kObjetoPermitido", kObjetoPermitido},
               {"kContaDoObjeto", kContaDoObjeto}, {"kDescricaoHistorico", kDescricaoHistorico},
               {"kPesquisaEmpenhoUnificado", kPesquisaEmpenhoUnificado}, {"kPesquisaEmpenho", kPesquisaEmpenho},
               {"kPesquisaObjetoUnificado", kPesquisaObjetoUnificado}, {"kPesquisaObjeto", kPesquisaObjeto},
               {"kPesquisaHistorico", kPesquisaHistorico}, {"kVisualizaHistorico", kVisualizaHistorico},
               {"kConta", kConta}, {"kTitulo", kTitulo}, {"kEmpenhoDoUsuarioUnificado", kEmpenhoDoUsuarioUnificado},
               {"kEmpenhoDoUsuario", kEmpenhoDoUsuario}, {"kObjetoDoUsuarioUnificado", kObjetoDoUsuarioUnificado},
               {"kObjetoDoUsuario", kObjetoDoUsuario}, {"kParUnificado", kParUnificado}, {"kPar", kPar},
               {"kGrupo", kGrupo}, {"kPrazo", kPrazo}, {"kObjetoDaConta", kObjetoDaConta},
               {"kContaValida", kContaValida}, {"kHistorico", kHistorico}, {"kTotais", kTotais}, {"kRateio", kRateio},
               {"kGeracao", kGeracao}, {"kGravaValor", kGravaValor}, {"kGeraCusto", kGeraCusto});

// Blank text counts as empty just as null does, so a field cleared on the screen and one never
// filled are treated alike.
bool vazio(const QVariant &v)
{
    return v.isNull() || v.toString().trimmed().isEmpty();
}

// A code as the statements take it: its digits, or null.
QVariant codigo(const QVariant &v)
{
    // The code stays text, trimmed, and the CAST in the statement makes it a number. " 4101 " is
    // bound as "4101" and a blank one as null; a text that is no number is not caught here and
    // fails in the database.
    return vazio(v) ? QVariant() : QVariant(v.toString().trimmed());
}

// Meant for the statements that select a single EXISTS, which give a row in any case. A null value
// would read as false, that is, as not found.
bool existe(Database &db, const QString &sql, NamedValues valores)
{
    return selectValue(db, sql, valores).toBool();
}

// Compares trimmed texts, so null and blank are the same code and " 12" equals "12". The
// comparison is not numeric: "012" and "12" count as different.
bool mesmoCodigo(const QVariant &a, const QVariant &b)
{
    return codigo(a).toString() == codigo(b).toString();
}

// VerificaRateio both prints and compares amounts in this form, so the mask also sets the
// precision of that comparison.
QString texto(const Currency &c)
{
    return platform::formatCurrency(QStringLiteral("##,###,###,##0.00"), c);
}

// Shared by the refusal of a share and the refusal of a removal, so that both read the same to the
// user.
constexpr platform::TextConstant kGuardaNota =
    u"Operação não permitida ! Para ajustar a Distribuição Financeira de Títulos originados de Notas de Entrada, é "
    u"necessário ajustar a Distribuição Financeira da Nota!";

// The title keeps its distribution by its entry invoice: it came from an invoice of origin "M"
// entered on or after the day the invoices' distribution took over.
bool distribuicaoPelaNota(const Row &t)
{
    // Without an invoice there is nothing to keep the distribution, and without a takeover day in
    // the configuration no title is held by its invoice.
    if (t["SEQUENCIAL_NOTA_ENTRADA"].isNull() || t["DATA_SISTEMA_CUSTO_NE"].isNull())
        return false;
    // Both origins are asked for: the title's own and the invoice's. An invoice that no longer
    // exists gives a null origin, which is not "M", and the title stays free.
    if (t["ORIGEM"].asString().trimmed() != QLatin1String("M") ||
        t["ORIGEM_NOTA"].asString().trimmed() != QLatin1String("M"))
        return false;
    // The day itself counts: with a takeover at 1 March 00:00, an invoice entered on 1 March is
    // held and one of 28 February is not. An invoice without an entry date leaves the title free.
    return !t["DATA_ENTRADA_NOTA"].isNull() &&
           t["DATA_ENTRADA_NOTA"].asDateTime() >= t["DATA_SISTEMA_CUSTO_NE"].asDateTime();
}

} // namespace

// Looks up the account whose number is the expense code. A blank code skips the query, and it and
// a code without an account both return a Conta at its defaults, so callers test `existe` or the
// object count instead of an error.
Conta ContaDoEmpenho(Database &db, const QVariant &codigoEmpenho, const QVariant &empresa)
{
    Conta c;
    if (vazio(codigoEmpenho))
        return c;
    const Row r =
        selectRow(db, kConta, {{"CODIGO_EMPENHO", codigo(codigoEmpenho)}, {"CODIGO_EMPRESA", codigo(empresa)}});
    if (!r)
        return c;
    c.existe = true;
    c.codigoContaContabil = r["CODIGO_CONTA_CONTABIL"].value();
    c.conta = r["CONTA"].value();
    c.descricao = r["DESCRICAO"].asString();
    c.possuiCentroCusto = r["POSSUI_CENTRO_CUSTO"].asInteger() == 1;
    // The count of linked objects, despite the column's name. Callers tell apart none, exactly one
    // and several by it.
    c.objetos = r["POSSUI_OBJETO_CUSTO"].asInteger();
    // Null unless the count is exactly 1: the statement gives the object and its description only
    // then, since with several there is no single one to propose.
    c.objetoUnico = r["CODIGO_OBJETO_CUSTO"].value();
    c.descricaoObjetoUnico = r["DESCRICAO_OBJETO_CUSTO"].asString();
    return c;
}

// Turns the account into one of three instructions about the cost object: use this one, leave it
// as it is, or clear it. VerificaParcela applies the same rule, so a change here alters what is
// accepted on writing too.
RegraConta AplicaRegraConta(const Conta &conta, bool origemFixa)
{
    RegraConta r;
    if (conta.possuiCentroCusto && conta.objetos == 1) {
        // With a single object there is nothing to choose, so it is imposed and `objetoAberto` is
        // not touched.
        r.objeto = conta.objetoUnico;
        r.descricaoObjeto = conta.descricaoObjetoUnico;
    } else if (conta.possuiCentroCusto) {
        // With several objects, or none, `objeto` stays unset, which means the current one is
        // kept. The user may choose it unless the origin of the title is fixed.
        r.objetoAberto = !origemFixa;
    } else {
        // Sets a null value, which is not the same as leaving `objeto` unset: a caller testing `if
        // (regra.objeto)` enters the branch and clears the object.
        r.objeto = QVariant();
    }
    return r;
}

// Runs the numbered checks in order and returns at the first refusal, so the order decides which
// message the user sees when several apply. Step 6 may replace or clear the object, and step 7
// compares the result of that, not what was typed; the two must not be swapped.
ResultadoParcela VerificaParcela(Database &db, const Parcela &p)
{
    ResultadoParcela r;
    // Returns a copy of the result with the refusal in it. A refusal raised late in step 6 or in
    // step 7 can already carry an object, so `recusa` has to be looked at before the other fields.
    const auto recusa = [&r](const QString &mensagem, Caixa caixa) {
        r.recusa = Recusa{mensagem, caixa};
        return r;
    };
    // Read before any check so that the title stays locked while they run and its settlement and
    // origin cannot change under them. When the title is not found the tests that depend on it
    // (METODO_C, settlement, entry invoice) simply do not apply.
    const Row titulo = selectRow(db, kTitulo, {{"SEQUENCIAL_TITULO_PAGAR", p.sequencialTitulo}});
    const QVariant empenho = codigo(p.codigoEmpenho);
    const QVariant empresa = codigo(p.empresa);
    QVariant objeto = codigo(p.codigoObjetoCusto);
    const Conta conta = ContaDoEmpenho(db, empenho, empresa);
    // In the unified chart steps 1 to 3 refuse only when the account has several objects. With one
    // or none the typed object is not yet final, as step 6 settles it from the account.
    const bool variosObjetos = conta.objetos > 1;
    // This calculation method skips step 1 and nothing else. It is read along with the title, so
    // without a title row step 1 does run.
    const bool metodoC = titulo && titulo["CALCULO_FATURAMENTO"].asString().trimmed() == QLatin1String("METODO_C");

    // 1. The user's expense items and objects.
    if (!metodoC) {
        // The unified statement takes no company: it matches the account number in any of them.
        // The other one is bound to the company of the share.
        const bool empenhoPermitido =
            p.unificado ? existe(db, kEmpenhoDoUsuarioUnificado, {{"CODIGO_EMPENHO", empenho}})
                        : existe(db, kEmpenhoDoUsuario, {{"CODIGO_EMPENHO", empenho}, {"CODIGO_EMPRESA", empresa}});
        if (!empenhoPermitido) {
            // A failed test ends here in every case outside the unified chart. Inside it, an
            // account with one object or none goes on to the later steps.
            if (!p.unificado)
                return recusa(QStringLiteral("Empenho Inexistente ou não permitido para o usuário!"), Caixa::Aviso);
            if (variosObjetos)
                return recusa(QStringLiteral("Conta Contábil Inexistente ou não permitida para o usuário!"),
                              Caixa::Aviso);
        }
        if (!objeto.isNull()) {
            const bool objetoPermitido =
                p.unificado
                    ? existe(db, kObjetoDoUsuarioUnificado,
                             {{"CODIGO_EMPENHO", empenho}, {"CODIGO_OBJETO_CUSTO", objeto}})
                    : existe(
                          db, kObjetoDoUsuario,
                          {{"CODIGO_EMPENHO", empenho}, {"CODIGO_EMPRESA", empresa}, {"CODIGO_OBJETO_CUSTO", objeto}});
            // Same split as for the expense code: a refusal outside the unified chart, and inside
            // it only where the user had a choice among several objects.
            if (!objetoPermitido) {
                if (!p.unificado)
                    return recusa(QStringLiteral("Objeto Custo Inexistente ou não permitido para o usuário!"),
                                  Caixa::Aviso);
                if (variosObjetos)
                    return recusa(QStringLiteral("Objeto Custo não permitido para o usuário ou Objeto de Custo não "
                                                 "configurado para a conta, verifique no Plano de Contas Unificado, "
                                                 "aba Objeto Custo!"),
                                  Caixa::Aviso);
            }
        }
    }
    // 2. The pair of expense code and object exists.
    const QVariant objetoOuZero = objeto.isNull() ? QVariant(QStringLiteral("0")) : objeto;
    // A missing object is looked up as 0 and not as null, because a comparison with null would
    // find no row and every share without an object would be refused.
    const bool par =
        p.unificado
            ? existe(db, kParUnificado, {{"CODIGO_EMPENHO", empenho}, {"CODIGO_OBJETO_CUSTO", objetoOuZero}})
            : existe(db, kPar,
                     {{"CODIGO_EMPENHO", empenho}, {"CODIGO_EMPRESA", empresa}, {"CODIGO_OBJETO_CUSTO", objetoOuZero}});
    // For a unified account with one object or none the missing pair is let through; step 6 then
    // tests the object against the account itself.
    if (!par) {
        if (!p.unificado)
            return recusa(QStringLiteral("Empenho não cadastrado ou não permitido para o objeto de custo!"),
                          Caixa::Aviso);
        if (variosObjetos)
            return recusa(QStringLiteral("Conta Contábil não cadastrada ou não permitida para o objeto de custo!"),
                          Caixa::Aviso);
    }
    // 3. The object is one of the user's, linked to the code.
    if (!objeto.isNull() && (!p.unificado || variosObjetos)) {
        // Step 1 makes the same test with its own messages, so for most titles this one has
        // already passed. It decides under METODO_C, where step 1 is skipped: there the object
        // must still be one of the user's, though the expense code need not be.
        const bool doUsuario =
            p.unificado
                ? existe(db, kObjetoDoUsuarioUnificado, {{"CODIGO_EMPENHO", empenho}, {"CODIGO_OBJETO_CUSTO", objeto}})
                : existe(db, kObjetoDoUsuario,
                         {{"CODIGO_EMPENHO", empenho}, {"CODIGO_EMPRESA", empresa}, {"CODIGO_OBJETO_CUSTO", objeto}});
        if (!doUsuario)
            return recusa(QStringLiteral("Objeto Custo não cadastrado ou não permitido para o usuário!"), Caixa::Aviso);
    }
    // 4. An expense or non-operating group.
    const QString grupo = selectValue(db, kGrupo, {{"CODIGO_EMPENHO", empenho}}).toString().trimmed();
    // An unknown expense code, a blank one or one without a group gives an empty text and is
    // refused with the same message.
    if (grupo != QLatin1String("D") && grupo != QLatin1String("I"))
        return recusa(QStringLiteral("O empenho deve pertencer a um grupo de empenho do tipo 'Despesas' ou 'Não "
                                     "Operacionais' !"),
                      Caixa::Erro);
    // 5. The minimum term from emission to due date.
    if (p.emissao.isValid() && p.vencimento.isValid()) {
        // Asked only when both dates are valid, since the term cannot be counted otherwise. The
        // place of collection and the company of the share are bound separately, as each can have
        // its own minimum.
        const Row prazo = selectRow(db, kPrazo,
                                    {{"CODIGO_EMPRESA_LOCAL", codigo(p.empresaLocal)},
                                     {"CODIGO_EMPRESA", empresa},
                                     {"CODIGO_EMPENHO", empenho},
                                     {"CODIGO_FORNECEDOR", codigo(p.fornecedor)},
                                     {"NUMERO_TITULO", p.numeroTitulo},
                                     {"DATA_VENCIMENTO", p.vencimento.startOfDay()}});
        // A settled title has had its due date met, so the minimum of the collection place no
        // longer binds it. The minimum of the expense code, read next, still does.
        const bool liquidado = titulo && !titulo["DATA_BAIXA"].isNull();
        int minimo = liquidado ? 0 : prazo["MINIMO_LOCAL"].asInteger();
        // The minimum of the expense code replaces the other one, even when it is smaller: with 5
        // for the place and 0 for the code the result is 0 and no term is asked. A null or
        // negative one leaves the 5 in force.
        if (!prazo["MINIMO_EMPENHO"].isNull() && prazo["MINIMO_EMPENHO"].asInteger() >= 0)
            minimo = prazo["MINIMO_EMPENHO"].asInteger();
        // With a minimum of 5, a title issued on the 1st and due on the 4th has 3 days and is
        // refused, unless the user has a release of this due date.
        if (minimo > 0 && p.emissao.daysTo(p.vencimento) < minimo && prazo["LIBERADO"].asInteger() != 1)
            return recusa(QStringLiteral("O prazo de vencimento deve ser maior que %1 dias!").arg(minimo),
                          Caixa::Informacao);
    }
    // 6. The unified chart: the object the account takes, and the account itself.
    if (p.unificado) {
        // At least one linked object: the rule may impose its own before the test. If the account
        // has a cost centre and a single object 12, a typed 30 becomes 12 and 12 is what gets
        // tested; with several, the typed one is kept and must be linked and active. The `false`
        // affects only `objetoAberto`, which is not read here.
        if (conta.objetos >= 1) {
            const RegraConta regra = AplicaRegraConta(conta, false);
            if (regra.objeto)
                objeto = codigo(*regra.objeto);
            if (objeto.isNull() ||
                !existe(db, kObjetoDaConta,
                        {{"CODIGO_CONTA_CONTABIL", conta.codigoContaContabil}, {"CODIGO_OBJETO_CUSTO", objeto}}))
                return recusa(QStringLiteral("Objeto de Custo não permitido para esta Conta Contábil! Verificar "
                                             "Tabela de Rateio! "),
                              Caixa::Erro);
            // Handed back only when the rule imposed it, so that the caller stores the account's
            // object and not the one typed.
            if (regra.objeto)
                r.objeto = objeto;
        } else if (!conta.possuiCentroCusto && !objeto.isNull()) {
            // An account with neither cost centre nor objects takes no object. It is cleared in
            // both places: in the result for the caller to store, and in the local value because
            // step 7 compares that one with the stored share.
            objeto = QVariant();
            r.objeto = QVariant();
        }
        // The account was found by number in ContaDoEmpenho; here it must also have no child
        // accounts and an active financial expense item. This comes after the object so that a
        // wrong object is reported first.
        if (!empenho.isNull() && !existe(db, kContaValida, {{"CODIGO_EMPENHO", empenho}, {"CODIGO_EMPRESA", empresa}}))
            return recusa(QStringLiteral("Conta Contábil inválida ou não visível no Módulo Financeiro! É necessário "
                                         "configurá-la no cadastro de Plano de Contas! "),
                          Caixa::Erro);
    }
    // 7. The distribution an entry invoice keeps.
    if (titulo && distribuicaoPelaNota(titulo) &&
        (p.nova || !mesmoCodigo(empenho, p.empenhoGravado) || !mesmoCodigo(objeto, p.objetoGravado)))
        return recusa(kGuardaNota, Caixa::Erro);
    // 8. The narrative of its code.
    r.idHistorico = vazio(p.codigoHistorico)
                        ? QVariant()
                        : selectValue(db, kHistorico, {{"CODIGO_HISTORICO", codigo(p.codigoHistorico)}});
    // Reached without a refusal. A narrative code that does not exist is not refused; it leaves
    // `idHistorico` null just as a blank code does.
    return r;
}

// Removing a share is barred by the entry invoice alone, none of the other checks of
// VerificaParcela apply. The read also locks the title, and a title that is not found raises no
// refusal.
std::optional<Recusa> VerificaExclusao(Database &db, qint64 sequencialTitulo)
{
    const Row titulo = selectRow(db, kTitulo, {{"SEQUENCIAL_TITULO_PAGAR", sequencialTitulo}});
    if (titulo && distribuicaoPelaNota(titulo))
        return Recusa{kGuardaNota, Caixa::Erro};
    return std::nullopt;
}

// Tells a title without shares (no value) from one whose shares add up to zero, which the callers
// below rely on. A stored title of 100.00 with shares of 60.00 and 25.00 gives 85.00 distributed
// and 15.00 to distribute; the latter is negative when the shares exceed the title.
std::optional<Totais> TotaisDistribuicao(Database &db, qint64 sequencialTitulo)
{
    const Row r = selectRow(db, kTotais, {{"SEQUENCIAL_TITULO_PAGAR", sequencialTitulo}});
    if (!r)
        return std::nullopt;
    return Totais{r["VALOR_DISTRIBUIDO"].asCurrency(), r["A_DISTRIBUIR"].asCurrency()};
}

// The value to offer for the next share. `valorTitulo` serves only while there are no shares;
// after the first one the remainder comes from the value stored in the title, so an edit not yet
// saved does not show in it.
Currency ValorProposto(Database &db, qint64 sequencialTitulo, const Currency &valorTitulo)
{
    const auto t = TotaisDistribuicao(db, sequencialTitulo);
    return t ? t->aDistribuir : valorTitulo;
}

std::optional<QString> AvisoFaltaDistribuir(Database &db, qint64 sequencialTitulo, const Currency &valorTitulo)
{
    const auto t = TotaisDistribuicao(db, sequencialTitulo);
    const Currency falta = t ? t->aDistribuir : valorTitulo;
    // Nothing missing or too much distributed gives no warning. An excess is left to
    // VerificaRateio, which compares for equality but only for the kinds of title that demand the
    // distribution.
    if (falta <= 0)
        return std::nullopt;
    return QStringLiteral("Atenção! Faltam ") + platform::formatCurrency(QStringLiteral("##,###,##0.00"), falta) +
           QStringLiteral(" a serem distribuídos na apuração dos custos!!!");
}

// Sets the shares already stored against the value the caller passes, not the one in the title
// row, so the shares have to be written before this is called.
std::optional<QString> VerificaRateio(Database &db, qint64 sequencialTitulo, const Currency &valorTitulo,
                                      const QVariant &sequencialEspecie)
{
    // A title of zero needs no shares, whatever its kind.
    if (valorTitulo.isZero())
        return std::nullopt;
    const Row r = selectRow(
        db, kRateio,
        {{"SEQUENCIAL_ESPECIE_TITULO", codigo(sequencialEspecie)}, {"SEQUENCIAL_TITULO_PAGAR", sequencialTitulo}});
    // A kind without the mark, or no kind at all, leaves the distribution optional, and a partial
    // one is accepted.
    if (r["OBRIGATORIO"].asInteger() != 1)
        return std::nullopt;
    // The amounts are compared as the texts the message shows, so the user never reads two equal
    // figures said to differ. Shares of 85.00 against a title of 100.00 are reported, and so are
    // shares of 110.00.
    const QString soma = texto(r["SOMA"].asCurrency());
    const QString valor = texto(valorTitulo);
    if (soma == valor)
        return std::nullopt;
    return QStringLiteral("O total do rateio custo ( ") + soma + QStringLiteral(" ) não confere com o \n") +
           QStringLiteral("valor do título ( ") + valor + QStringLiteral(" ) !");
}

// Returns the caption of an accepted code. No value stands both for a blank code and for a refused
// one, so the caller has to tell them apart before showing MensagemEmpenhoRecusado.
std::optional<QString> EmpenhoPermitido(Database &db, const QVariant &codigoEmpenho, const QVariant &empresa,
                                        bool unificado)
{
    if (vazio(codigoEmpenho))
        return std::nullopt;
    const QVariant v = selectValue(db, unificado ? kEmpenhoPermitidoUnificado : kEmpenhoPermitido,
                                   {{"CODIGO_EMPENHO", codigo(codigoEmpenho)}, {"CODIGO_EMPRESA", codigo(empresa)}});
    if (v.isNull())
        return std::nullopt;
    return v.toString();
}

// EmpenhoPermitido does not say which condition failed, so the text names the possible causes
// together. It must follow the conditions of the statements it speaks for.
QString MensagemEmpenhoRecusado(bool unificado)
{
    return unificado
               ? QStringLiteral("Esta conta contábil pode não estar cadastrada, pode não estar ativa ou não estar "
                                "marcada como visível para o módulo financeiro! Verifique o cadastro de Conta "
                                "Contábil!")
               : QStringLiteral("Este empenho pode não estar cadastrado ou então não permitido para o usuário, "
                                "pode não estar ativo ou não ser um empenho financeiro! Verifique no cadastro de "
                                "empenho!");
}

// Same contract as EmpenhoPermitido: the description when accepted, no value when the code is
// blank or refused.
std::optional<QString> ObjetoPermitido(Database &db, const QVariant &codigoEmpenho, const QVariant &codigoObjeto,
                                       const QVariant &empresa, bool unificado)
{
    if (vazio(codigoObjeto))
        return std::nullopt;
    QVariant v;
    if (unificado) {
        // Costs a second query, needed because the strictness depends on the account: 3 linked
        // objects give 1 and the link is demanded, while 1 or 0 give 0 and any object of the user
        // passes here. VerificaParcela still tests the object against the account on writing.
        const int varios = ContaDoEmpenho(db, codigoEmpenho, empresa).objetos > 1 ? 1 : 0;
        v = selectValue(db, kObjetoPermitidoUnificado,
                        {{"CODIGO_OBJETO_CUSTO", codigo(codigoObjeto)},
                         {"VARIOS", varios},
                         {"CODIGO_EMPENHO", codigo(codigoEmpenho)}});
    } else {
        v = selectValue(db, kObjetoPermitido,
                        {{"CODIGO_OBJETO_CUSTO", codigo(codigoObjeto)},
                         {"CODIGO_EMPENHO", codigo(codigoEmpenho)},
                         {"CODIGO_EMPRESA", codigo(empresa)}});
    }
    if (v.isNull())
        return std::nullopt;
    return v.toString();
}

// The counterpart of MensagemEmpenhoRecusado for the object; the two texts differ in where the
// user is sent to correct the link.
QString MensagemObjetoRecusado(bool unificado)
{
    return unificado ? QStringLiteral("Este objeto de custo pode não estar cadastrado ou então não permitido para o "
                                      "usuário, pode não estar ativo ou não pertencer a esta conta contábil! Verifique "
                                      "no cadastro de Conta Contábil!")
                     : QStringLiteral("Este objeto de custo pode não estar cadastrado ou então não permitido para o "
                                      "usuário, pode não estar ativo ou não pertencer a este empenho! Verifique no "
                                      "cadastro de empenho!");
}

// Gives an empty text when the three codes lead to no account, so it can be shown as it comes.
QString ContaDoObjeto(Database &db, const QVariant &codigoEmpenho, const QVariant &empresa,
                      const QVariant &codigoObjeto)
{
    return selectValue(db, kContaDoObjeto,
                       {{"CODIGO_EMPENHO", codigo(codigoEmpenho)},
                        {"CODIGO_EMPRESA", codigo(empresa)},
                        {"CODIGO_OBJETO_CUSTO", codigo(codigoObjeto)}})
        .toString();
}

// Exactly 1 switches it on; a missing parameter or any other number reads as off.
bool VisualizaHistorico(Database &db)
{
    return selectValue(db, kVisualizaHistorico).toInt() == 1;
}

// A blank code returns null without a query, the same answer an unknown code gets.
QVariant DescricaoHistorico(Database &db, const QVariant &codigoHistorico)
{
    if (vazio(codigoHistorico))
        return {};
    return selectValue(db, kDescricaoHistorico, {{"CODIGO_HISTORICO", codigo(codigoHistorico)}});
}

// Either statement needs CODIGO_EMPRESA bound by whoever runs it.
QString SqlPesquisaEmpenho(bool unificado)
{
    return unificado ? kPesquisaEmpenhoUnificado : kPesquisaEmpenho;
}

// The parameters depend on the flag: the unified statement wants VARIOS and CODIGO_EMPENHO, the
// other CODIGO_EMPENHO and CODIGO_EMPRESA.
QString SqlPesquisaObjeto(bool unificado)
{
    return unificado ? kPesquisaObjetoUnificado : kPesquisaObjeto;
}

QString SqlPesquisaHistorico()
{
    return kPesquisaHistorico;
}

// Only reads. It is true for a title of an entry invoice issued on or after the takeover day, if
// it has no shares yet or its value has changed since the edit began.
bool PrecisaGerar(Database &db, const Geracao &g)
{
    if (vazio(g.notaEntrada))
        return false;
    const Row r = selectRow(db, kGeracao, {{"SEQUENCIAL_TITULO_PAGAR", g.sequencialTitulo}});
    // Existing shares are kept while the value is the same, so saving a title for another reason
    // does not discard adjustments made to them. With a changed value they no longer add up, and
    // the generation is due again.
    if (r["TEM_CUSTOS"].asBoolean() && g.valor == g.valorAoEditar)
        return false;
    // Measured by the issue date of the title, by whole days and with the takeover day included,
    // whereas distribuicaoPelaNota goes by the entry date of the invoice. An invalid issue date
    // gives false.
    return !r["DATA_SISTEMA_CUSTO_NE"].isNull() && g.emissao.isValid() &&
           r["DATA_SISTEMA_CUSTO_NE"].asDateTime().date() <= g.emissao;
}

// Does not repeat the tests of PrecisaGerar, so the caller asks that first. The two statements
// belong to one transaction: a failure in the second would otherwise leave the new value beside
// the old shares.
void Gera(Database &db, const Geracao &g)
{
    // The generating function is given keys and a due date but no value, so an edited value has to
    // be in the title row before it runs. Outside an edit the row is taken as it stands.
    if (g.edicao)
        executeSql(db, kGravaValor,
                   {{"VALOR", platform::toVariant(g.valor)}, {"SEQUENCIAL_TITULO_PAGAR", g.sequencialTitulo}});
    // Called through selectValue because the function is reached by a SELECT; the value is
    // dropped. An invalid due date is passed as null, and a valid one as the start of its day,
    // since the parameter is a timestamp.
    selectValue(db, kGeraCusto,
                {{"SEQUENCIAL_NOTA_ENTRADA", codigo(g.notaEntrada)},
                 {"SEQUENCIAL_TITULO_PAGAR", g.sequencialTitulo},
                 {"DATA_VENCIMENTO", g.vencimento.isValid() ? QVariant(g.vencimento.startOfDay()) : QVariant()}});
}

} // namespace custo_titulo_pagar
