/*
 * Lists open receivable titles by one of six criteria and settles the chosen ones by a settlement
 * type. Searches end in AbreTitulos, which keeps the last statement so that Reativa_Sql can repeat
 * it. b_baixarClick checks the type, writes work rows in a transaction and then opens the item,
 * bank, cheque or conversion window, which works on this form's queries. In return mode the open
 * return supplies the customer and the base statement, and the search fields are locked.
 * FormCreate must run before the first typed key, as it saves the statement for key searches.
 */
#include "U_Recebimento_Titulo.h"

#include "C_EntryGrid2.h"
#include "C_PesquisaGlobal.h"
#include "C_PesquisaGlobal2.h"
#include "ContasReceber.h"
#include "LiquidacaoTitulos.h"
#include "U_PesquisaBase.h"
#include "U_Recebimento_Titulo_Banco.h"
#include "U_Recebimento_Titulo_Banco_Detalhe.h"
#include "U_Recebimento_Titulo_Cheque.h"
#include "U_Recebimento_Titulo_Conversao.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "controls/DBComboBox.h"
#include "controls/DBDateEdit.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"
#include "core/Format.h"
#include "db/Params.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"
#include "db/Transaction.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QSet>
#include <QTabWidget>

using namespace platform::controls;
using platform::Currency;
namespace ui = platform::ui;
namespace lt = liquidacao_titulos;

// The open settlement window, reached through this pointer by the detail windows and the shared
// helpers, which test it for null. AbreLiquidacaoDevolucao sets it for the length of its modal
// call and clears it after deleting the window.
TF_Recebimento_Titulo *F_Recebimento_Titulo = nullptr;

namespace {

// Only companies the user has permission for are listed. The code leads the label with two digits,
// so sorting by the label also sorts by code up to 99: 2 comes before 10.
constexpr platform::TextConstant kLocal = uR"SQL(SELECT e.codigo_empresa,
       '(' || to_char(e.codigo_empresa, '09') || ') ' || e.razao_social AS nome
  FROM zorva_fis.empresa e
 WHERE zorva.permissao_empresa(e.codigo_empresa) = 1
 ORDER BY 2)SQL";
// The extra row with code 0 stands for all companies; the statement of the open titles reads 0 as
// no limit.
constexpr platform::TextConstant kEmpresa = uR"SQL(SELECT e.codigo_empresa,
       '(' || to_char(e.codigo_empresa, '09') || ') ' || e.razao_social AS nome
  FROM zorva_fis.empresa e
 WHERE zorva.permissao_empresa(e.codigo_empresa) = 1
UNION ALL
SELECT 0, '(0) ' || '<Todas> '
 ORDER BY 2)SQL";

// The open titles with their values at the base date. Company 0 is any company.
constexpr platform::TextConstant kTituloAbertoColunas = uR"SQL(SELECT v.codigo_empresa, v.codigo_empresa_local,
       v.sequencial_titulo_receber, v.codigo_especie, v.numero_titulo, v.descricao, v.data_vencimento, v.valor,
       v.valor_recebido, v.valor_aberto, v.acrescimo1, v.desconto1, v.dias_atraso, v.data_desconto, v.desconto,
       v.abatimento, v.codigo_cliente, v.codigo_representante,
       zorva_fin.pkg_titulo_receber__valor_multa(v.sequencial_titulo_receber, :DATA_BASE) AS valor_multa,
       zorva_fin.pkg_titulo_receber__valor_mora(v.sequencial_titulo_receber, :DATA_BASE) AS valor_mora,
       zorva_fin.pkg_titulo_receber__valor_atualizado(v.sequencial_titulo_receber, :DATA_BASE) AS valor_atualizado
  FROM zorva_fin.v_titulo_receber_aberto v
 WHERE v.codigo_empresa = CASE WHEN :EMPRESA = 0 THEN v.codigo_empresa ELSE :EMPRESA END
   AND zorva.permissao_empresa(v.codigo_empresa) = 1)SQL";
// Appended outside return mode only. The statement used in return mode brings its own clause for
// the local company, where 0 lets every one through.
constexpr platform::TextConstant kTituloAbertoLocal = uR"SQL(
   AND v.codigo_empresa_local = :LOCAL)SQL";
// In return mode: local 0 is every local.
constexpr platform::TextConstant kTituloAbertoTodosLocais = uR"SQL(
   AND v.codigo_empresa_local = CASE WHEN :LOCAL = 0 THEN v.codigo_empresa_local ELSE :LOCAL END)SQL";
// The keys travel as one array parameter, so the statement's text is the same for one key or for
// many. An empty array matches no row.
constexpr platform::TextConstant kClausulaChaves = uR"SQL(
   AND v.sequencial_titulo_receber = ANY (:CHAVES::numeric[]))SQL";
// Both ends are included, so equal dates list a single day. A null bound makes the condition null
// and no row is listed.
constexpr platform::TextConstant kClausulaPeriodo = uR"SQL(
   AND (v.data_vencimento BETWEEN :INICIAL AND :FINAL))SQL";
// The month is compared as two characters: "03" keeps March, and "00" compares each title's month
// with itself and so keeps every month. A bare "3" would equal no month, which is why AbreTitulos
// pads the number.
constexpr platform::TextConstant kClausulaCliente = uR"SQL(
   AND v.codigo_cliente = :CODIGO
   AND to_char(v.data_vencimento, 'MM') = CASE WHEN :MES = '00' THEN to_char(v.data_vencimento, 'MM') ELSE :MES END)SQL";
constexpr platform::TextConstant kClausulaRepresentante = uR"SQL(
   AND v.codigo_representante = :CODIGO
   AND to_char(v.data_vencimento, 'MM') = CASE WHEN :MES = '00' THEN to_char(v.data_vencimento, 'MM') ELSE :MES END)SQL";
// The key settles the order of titles due on the same day, so repeating a search gives the same
// sequence.
constexpr platform::TextConstant kOrdemTitulos = uR"SQL(
 ORDER BY v.data_vencimento, v.sequencial_titulo_receber)SQL";

// The work rows of this connection with their titles; a list of keys (empty: every row) and the
// prepared ones only when asked. Ordered by the title's key, so that "the last row" is one row.
constexpr platform::TextConstant kRecebimentoTitulo = uR"SQL(SELECT w.sequencial_movimento_bancario,
       w.sequencial_cheque_pre, w.sequencial_titulo_receber, w.conta_acrescimo1, w.codigo_tipo_baixa, w.valor_bruto,
       w.valor_liquido, w.acrescimo1, w.acrescimo2, w.desconto1, w.desconto2, w.data, w.conta_acrescimo2,
       w.conta_desconto1, w.conta_desconto2, w.observacao, e.codigo_especie, t.codigo_cliente, t.codigo_empenho,
       t.codigo_empresa, t.codigo_empresa_local, t.codigo_indice, t.numero_titulo, t.data_vencimento, t.data_desconto,
       t.desconto, t.valor, t.codigo_representante, t.id_especie_cobranca, a1.conta AS conta_ca1,
       a2.conta AS conta_ca2, d1.conta AS conta_cd1, d2.conta AS conta_cd2,
       zorva_fin.valor_a_liquidar_titulo_receber(t.valor, t.valor_recebido, t.valor_cancelado) AS valor_aberto,
       coalesce(w.acrescimo1 + w.acrescimo2, 0) AS acrescimos, coalesce(w.desconto1 + w.desconto2, 0) AS descontos
  FROM zorva_fin.work_recebimento w
  JOIN zorva_fin.titulo_receber t ON t.sequencial_titulo_receber = w.sequencial_titulo_receber
  LEFT JOIN zorva_fin.especie_titulo e ON e.sequencial_especie_titulo = t.sequencial_especie_titulo
  LEFT JOIN zorva_fis.conta_contabil a1 ON a1.codigo_conta_contabil = w.conta_acrescimo1
  LEFT JOIN zorva_fis.conta_contabil a2 ON a2.codigo_conta_contabil = w.conta_acrescimo2
  LEFT JOIN zorva_fis.conta_contabil d1 ON d1.codigo_conta_contabil = w.conta_desconto1
  LEFT JOIN zorva_fis.conta_contabil d2 ON d2.codigo_conta_contabil = w.conta_desconto2
 WHERE w.sequencial_movimento_bancario > 0 AND w.sequencial_cheque_pre > 0 AND w.sequencial_titulo_receber > 0
   AND (cardinality(:CHAVES::numeric[]) = 0 OR w.sequencial_titulo_receber = ANY (:CHAVES::numeric[]))
   AND (:PREPARADOS = 0 OR w.sequencial_movimento_bancario = 1)
 ORDER BY w.sequencial_titulo_receber)SQL";
// An account is written as null when its amount is 0, the date cut to the day.
constexpr platform::TextConstant kModificaTrabalho = uR"SQL(UPDATE zorva_fin.work_recebimento
   SET valor_bruto = :VALOR_BRUTO, valor_liquido = :VALOR_LIQUIDO, acrescimo1 = :ACRESCIMO1,
       acrescimo2 = :ACRESCIMO2, desconto1 = :DESCONTO1, desconto2 = :DESCONTO2,
       conta_acrescimo1 = CASE WHEN coalesce(:ACRESCIMO1::numeric, 0) = 0 THEN NULL ELSE :CONTA_ACRESCIMO1::numeric END,
       conta_acrescimo2 = CASE WHEN coalesce(:ACRESCIMO2::numeric, 0) = 0 THEN NULL ELSE :CONTA_ACRESCIMO2::numeric END,
       conta_desconto1 = CASE WHEN coalesce(:DESCONTO1::numeric, 0) = 0 THEN NULL ELSE :CONTA_DESCONTO1::numeric END,
       conta_desconto2 = CASE WHEN coalesce(:DESCONTO2::numeric, 0) = 0 THEN NULL ELSE :CONTA_DESCONTO2::numeric END,
       data = date_trunc('day', :DATA::timestamp), observacao = :OBSERVACAO, codigo_tipo_baixa = :CODIGO_TIPO_BAIXA
 WHERE sequencial_movimento_bancario = :OLD_SEQUENCIAL_MOVIMENTO_BANCARIO
   AND sequencial_cheque_pre = :OLD_SEQUENCIAL_CHEQUE_PRE
   AND sequencial_titulo_receber = :OLD_SEQUENCIAL_TITULO_RECEBER)SQL";
// The three parts of the key come from the :OLD_ parameters, the values the row was read with, so
// the right row is found whatever was edited since.
constexpr platform::TextConstant kExcluiTrabalho = uR"SQL(DELETE FROM zorva_fin.work_recebimento
 WHERE sequencial_movimento_bancario = :OLD_SEQUENCIAL_MOVIMENTO_BANCARIO
   AND sequencial_cheque_pre = :OLD_SEQUENCIAL_CHEQUE_PRE
   AND sequencial_titulo_receber = :OLD_SEQUENCIAL_TITULO_RECEBER)SQL";

// The cheques of the base date made after the last key drawn.
constexpr platform::TextConstant kChequePre = uR"SQL(SELECT c.*
  FROM zorva_fin.v_cheque_pre c
 WHERE date_trunc('day', c.data) = :DATA
   AND c.sequencial_cheque_pre > :ULTIMA_SEQUENCE
 ORDER BY c.sequencial_cheque_pre)SQL";
// The parameters carry the names of the dataset's fields, not of the table's columns: VENCIMENTO
// fills data_vencimento. A field renamed in the view has to be renamed here too.
constexpr platform::TextConstant kInsereCheque = uR"SQL(INSERT INTO zorva_fin.cheque_pre (sequencial_cheque_pre,
       codigo_empresa, codigo_empresa_local, tipo_pessoa, numero_cobranca, data, data_vencimento, numero_cheque,
       codigo_banco, codigo_agencia, sequencial_agencia, numero_conta, sequencial_conta_corrente, codigo_representante,
       codigo_especie, sequencial_especie_titulo, valor, valor_baixado, acrescimo, desconto, codigo_barra,
       vencimento_original, portador, codigo_cliente, codigo_empenho)
VALUES (:SEQUENCIAL_CHEQUE_PRE, :CODIGO_EMPRESA, :CODIGO_EMPRESA_LOCAL, :TIPO_PESSOA, :NUMERO_COBRANCA, :DATA,
        :VENCIMENTO, :NUMERO_CHEQUE, :CODIGO_BANCO, :CODIGO_AGENCIA, :SEQUENCIAL_AGENCIA, :NUMERO_CONTA,
        :SEQUENCIAL_CONTA_CORRENTE, :CODIGO_REPRESENTANTE, :CODIGO_ESPECIE, :SEQUENCIAL_ESPECIE_TITULO, :VALOR,
        :VALOR_BAIXADO, :ACRESCIMO, :DESCONTO, :CODIGO_BARRA, :VENCIMENTO_ORIGINAL, :PORTADOR, :CODIGO_CLIENTE,
        :CODIGO_EMPENHO))SQL";
// Company, person type, collection number, date and representative are not in this list: they are
// written when the cheque is inserted and an edit leaves them as they are.
constexpr platform::TextConstant kModificaCheque = uR"SQL(UPDATE zorva_fin.cheque_pre
   SET data_vencimento = :VENCIMENTO, numero_cheque = :NUMERO_CHEQUE, codigo_banco = :CODIGO_BANCO,
       codigo_agencia = :CODIGO_AGENCIA, sequencial_agencia = :SEQUENCIAL_AGENCIA, numero_conta = :NUMERO_CONTA,
       sequencial_conta_corrente = :SEQUENCIAL_CONTA_CORRENTE, codigo_especie = :CODIGO_ESPECIE,
       sequencial_especie_titulo = :SEQUENCIAL_ESPECIE_TITULO, valor = :VALOR, valor_baixado = :VALOR_BAIXADO,
       acrescimo = :ACRESCIMO, desconto = :DESCONTO, codigo_barra = :CODIGO_BARRA,
       vencimento_original = :VENCIMENTO_ORIGINAL, portador = :PORTADOR, codigo_cliente = :CODIGO_CLIENTE,
       codigo_empenho = :CODIGO_EMPENHO
 WHERE sequencial_cheque_pre = :OLD_SEQUENCIAL_CHEQUE_PRE)SQL";
constexpr platform::TextConstant kExcluiCheque = uR"SQL(DELETE FROM zorva_fin.cheque_pre
 WHERE sequencial_cheque_pre = :OLD_SEQUENCIAL_CHEQUE_PRE)SQL";
// Several accounts may carry the same number; the one with the lowest key is taken, so the answer
// does not vary between calls.
constexpr platform::TextConstant kContaPorNumero = uR"SQL(SELECT c.sequencial_conta_corrente
  FROM zorva_fin.conta_corrente c
 WHERE c.numero_conta = :NUMERO_CONTA
 ORDER BY c.sequencial_conta_corrente
 LIMIT 1)SQL";
// The default kind for cheques is a setting of each company. A company with no row in the
// parameters gives no row here, and the new cheque then starts without a kind.
constexpr platform::TextConstant kEspecieCheque = uR"SQL(SELECT e.codigo_especie, e.descricao
  FROM zorva_fin.parametros p
  JOIN zorva_fin.especie_titulo e ON e.sequencial_especie_titulo = p.sequencial_especie_cheque
 WHERE p.codigo_empresa = :CODIGO_EMPRESA)SQL";
constexpr platform::TextConstant kAgenciaCheque = uR"SQL(SELECT a.sequencial_agencia
  FROM zorva_fin.agencia a
 WHERE a.codigo_banco = :CODIGO_BANCO AND a.codigo_agencia = :CODIGO_AGENCIA
 ORDER BY a.sequencial_agencia
 LIMIT 1)SQL";
constexpr platform::TextConstant kEspecieTitulo = uR"SQL(SELECT e.sequencial_especie_titulo
  FROM zorva_fin.especie_titulo e
 WHERE e.codigo_especie = :CODIGO_ESPECIE
 ORDER BY e.sequencial_especie_titulo
 LIMIT 1)SQL";

// Finds a key only if the title belongs to the local company, fits the chosen company (0 lets any
// pass) and has no settlement date. The key goes in and comes back unchanged; what matters is
// whether a row exists.
constexpr platform::TextConstant kTituloPorChave = uR"SQL(SELECT t.sequencial_titulo_receber
  FROM zorva_fin.titulo_receber t
 WHERE t.sequencial_titulo_receber = :CHAVE
   AND t.codigo_empresa = CASE WHEN :EMPRESA = 0 THEN t.codigo_empresa ELSE :EMPRESA END
   AND t.codigo_empresa_local = :LOCAL
   AND t.data_baixa IS NULL)SQL";
constexpr platform::TextConstant kTituloPorNumero = uR"SQL(SELECT t.sequencial_titulo_receber
  FROM zorva_fin.titulo_receber t
 WHERE t.numero_titulo = :NUMERO
   AND t.codigo_empresa = CASE WHEN :EMPRESA = 0 THEN t.codigo_empresa ELSE :EMPRESA END
   AND t.codigo_empresa_local = :LOCAL
   AND t.data_baixa IS NULL
 ORDER BY t.sequencial_titulo_receber
 LIMIT 1)SQL";
// No condition on the settlement date here, unlike the searches by key and by number. That is why
// the message for a failed bar code in Edit4Exit speaks only of a title that does not exist. The
// listing itself still reads the view of open titles.
constexpr platform::TextConstant kTituloPorNumeroBanco = uR"SQL(SELECT t.sequencial_titulo_receber
  FROM zorva_fin.titulo_receber t
 WHERE t.numero_titulo_banco = :NUMERO
   AND t.codigo_empresa = CASE WHEN :EMPRESA = 0 THEN t.codigo_empresa ELSE :EMPRESA END
   AND t.codigo_empresa_local = :LOCAL
 ORDER BY t.sequencial_titulo_receber
 LIMIT 1)SQL";
constexpr platform::TextConstant kNomeCliente = uR"SQL(SELECT c.razao_social
  FROM zorva_fin.cliente c
 WHERE c.codigo_cliente = :CODIGO)SQL";
constexpr platform::TextConstant kNomeRepresentante = uR"SQL(SELECT r.razao_social
  FROM zorva_fin.representante r
 WHERE r.codigo_representante = :CODIGO)SQL";
constexpr platform::TextConstant kPesquisaCliente =
    uR"SQL(SELECT razao_social "Razão Social", codigo_cliente "Código", nome_fantazia "Fantasia" FROM ZORVA_FIN.Cliente)SQL";
constexpr platform::TextConstant kPesquisaRepresentante =
    uR"SQL(SELECT razao_social "Razão Social", codigo_representante "Código", nome_fantasia "Fantasia" FROM ZORVA_FIN.Representante)SQL";
// The letters are those of the six kinds named in the message of Edit3Exit. Types for which the
// user has no permission are not offered. :WordSearch is left for the lookup window, which
// b_tipobaixaClick puts in word search mode.
constexpr platform::TextConstant kPesquisaTipoBaixa = uR"SQL(SELECT Descricao "Descrição", Codigo_Tipo_Baixa "Código",
       CASE tipo WHEN 'C' THEN 'Cheque Pré-Datado' WHEN 'B' THEN 'Banco' WHEN 'N' THEN 'Cancelamento'
                 WHEN 'F' THEN 'Desconto Folha' WHEN 'D' THEN 'A Vista' WHEN 'V' THEN 'Conversão' END "Tipo"
  FROM ZORVA_FIN.Tipo_Baixa
 WHERE upper(Descricao) LIKE :WordSearch
   AND tipo IN ('C', 'B', 'N', 'F', 'D', 'V')
   AND RECEBER = 1 AND zorva_fin.pkg_tipo_baixa__permissao_usuario(codigo_tipo_baixa) = 1)SQL";
// max gives null when no employee has this user name, and coalesce turns that into 0, so the query
// yields a number in either case.
constexpr platform::TextConstant kPermiteCancelar = uR"SQL(SELECT coalesce(max(f.cancelar_liquidacao), 0)
  FROM zorva_rh.funcionario f
 WHERE f.username = :USUARIO)SQL";
constexpr platform::TextConstant kHistoricoEmpresa = uR"SQL(SELECT e.codigo_historico_recebimento AS codigo_historico,
       e.codigo_indice, i.descricao
  FROM zorva_fis.empresa e
  LEFT JOIN zorva_fin.indice i ON i.codigo_indice = e.codigo_indice
 WHERE e.codigo_empresa = :CODIGO_EMPRESA)SQL";
constexpr platform::TextConstant kClientesTrabalho = uR"SQL(SELECT count(DISTINCT t.codigo_cliente)
  FROM zorva_fin.work_recebimento w
  JOIN zorva_fin.titulo_receber t ON t.sequencial_titulo_receber = w.sequencial_titulo_receber)SQL";

// Joins a listing statement from its parts: base, local company, criterion, order. The base has to
// end inside its WHERE, because the clauses added here begin with AND. In return mode the base
// already holds a clause for the local company, so none is added. Key, number and bar code share
// the default branch: the typed value has been resolved to a title key by then, and all three
// search by the list of keys.
QString montaTituloAberto(const QString &base, bool devolucao, int criterio)
{
    QString sql = base;
    if (!devolucao)
        sql += kTituloAbertoLocal;
    switch (criterio) {
    case TF_Recebimento_Titulo::Periodo: sql += kClausulaPeriodo; break;
    case TF_Recebimento_Titulo::Cliente: sql += kClausulaCliente; break;
    case TF_Recebimento_Titulo::Representante: sql += kClausulaRepresentante; break;
    default: sql += kClausulaChaves; break;
    }
    return sql + kOrdemTitulos;
}

// Registers the statements, the assembled ones included, under a name. The numbers are positions
// in the criterion box: 0 key, 2 customer, 3 period, 5 representative. Title number and bar code
// have no entry of their own because they run the statement of the key search. A new criterion
// clause needs a line here for each mode that uses it.
ZORVA_SQL_UNIT({"kLocal", kLocal}, {"kEmpresa", kEmpresa}, {"kRecebimentoTitulo", kRecebimentoTitulo},
               {"kModificaTrabalho", kModificaTrabalho}, {"kExcluiTrabalho", kExcluiTrabalho},
               {"kTituloPorChave", kTituloPorChave}, {"kTituloPorNumero", kTituloPorNumero},
               {"kTituloPorNumeroBanco", kTituloPorNumeroBanco}, {"kNomeCliente", kNomeCliente},
               {"kNomeRepresentante", kNomeRepresentante}, {"kPesquisaCliente", kPesquisaCliente},
               {"kPesquisaRepresentante", kPesquisaRepresentante}, {"kPesquisaTipoBaixa", kPesquisaTipoBaixa},
               {"kPermiteCancelar", kPermiteCancelar}, {"kHistoricoEmpresa", kHistoricoEmpresa},
               {"kClientesTrabalho", kClientesTrabalho}, {"kChequePre", kChequePre}, {"kInsereCheque", kInsereCheque},
               {"kModificaCheque", kModificaCheque}, {"kExcluiCheque", kExcluiCheque},
               {"kContaPorNumero", kContaPorNumero}, {"kEspecieCheque", kEspecieCheque},
               {"kAgenciaCheque", kAgenciaCheque}, {"kEspecieTitulo", kEspecieTitulo},
               {"SqlTituloAbertoDevolucao", &TF_Recebimento_Titulo::SqlTituloAbertoDevolucao},
               {"SqlTituloAberto(Chave)", [] { return TF_Recebimento_Titulo::SqlTituloAberto(0, false); }},
               {"SqlTituloAberto(Cliente)", [] { return TF_Recebimento_Titulo::SqlTituloAberto(2, false); }},
               {"SqlTituloAberto(Periodo)", [] { return TF_Recebimento_Titulo::SqlTituloAberto(3, false); }},
               {"SqlTituloAberto(Representante)", [] { return TF_Recebimento_Titulo::SqlTituloAberto(5, false); }},
               {"SqlTituloAberto(Cliente, devolucao)", [] { return TF_Recebimento_Titulo::SqlTituloAberto(2, true); }},
               {"SqlTituloAberto(Representante, devolucao)",
                [] { return TF_Recebimento_Titulo::SqlTituloAberto(5, true); }});

// Borrowed, not owned: nothing here deletes it. The object has to stay alive while the window
// opened by AbreLiquidacaoDevolucao is shown, because b_executaClick asks it for the statement at
// each search. Publishing null withdraws it.
contas_receber::DevolucaoAberta *g_devolucao = nullptr;

// Shows the message, puts the focus back and throws Abort, so the lines after a call do not run
// and callers need no return. The exit handlers count on this to leave the list of keys and the
// open result untouched when a value is refused.
[[noreturn]] void recusa(QWidget *foco, const QString &texto, ui::MsgType tipo)
{
    ui::messageDlg(texto, tipo, ui::mbOK);
    if (foco)
        foco->setFocus(Qt::OtherFocusReason);
    throw platform::Abort();
}

QList<qint64> lista(const std::vector<platform::Id> &v)
{
    QList<qint64> l;
    for (platform::Id id : v)
        l << qint64(id);
    return l;
}

} // namespace

namespace contas_receber {

void PublicaDevolucaoAberta(DevolucaoAberta *devolucao)
{
    g_devolucao = devolucao;
}

DevolucaoAberta *DevolucaoAbertaAtual()
{
    return g_devolucao;
}

// Opens the settlement window modally for the published return. FormShow runs within showModal and
// in return mode searches at once, so companies, base date, criterion and customer must be filled
// in before that call. They are then disabled, since the return decides them. The window is
// deleted here after it closes.
void AbreLiquidacaoDevolucao(QWidget *dono)
{
    DevolucaoAberta *d = g_devolucao;
    if (!d)
        throw platform::Exception(QStringLiteral("Nenhuma devolução aberta."));
    // 1.
    F_Recebimento_Titulo = ui::create<TF_Recebimento_Titulo>(dono);
    TF_Recebimento_Titulo *f = F_Recebimento_Titulo;
    f->devolucao = true;
    // True for a return of type 0 or 1 with extension 1. LiquidacaoDireta passes it on when it
    // prepares the work row.
    f->devolucao_integral = (d->tipo() == 0 || d->tipo() == 1) && d->extensao() == 1;
    // 2.
    f->Q_Local->close();
    // The local box borrows the statement of the company box because that one has a row for 0, the
    // value selected just below; the local box's own statement has no such row.
    f->Q_Local->setSql(f->Q_Empresa->sqlText());
    f->Q_Local->open();
    f->DBLookupComboBox1->reloadList();
    f->DBLookupComboBox1->setKeyValue(0);
    if (!f->Q_Empresa->active())
        f->Q_Empresa->open();
    f->DBLookupComboBox3->reloadList();
    f->DBLookupComboBox3->setKeyValue(0);
    f->DataBase->setDate(ui::seam().now().date());
    // 3.
    f->ComboBox1->setCurrentIndex(TF_Recebimento_Titulo::Cliente);
    // Setting the index in code does not raise the signal activated, so the handler is called by
    // hand. It empties the customer fields, which is why they are filled only after it.
    f->ComboBox1Change(f->ComboBox1);
    f->Edit2->setText(QString::number(d->cliente()));
    f->Label2->setText(platform::db::selectValue(BaseDados(), kNomeCliente, {{"CODIGO", d->cliente()}}).toString());
    // 4.
    for (QWidget *w : std::initializer_list<QWidget *>{f->DBLookupComboBox1, f->DBLookupComboBox3, f->DataBase,
                                                       f->ComboBox1, f->Edit2, f->Edit_Mes, f->b_cliente})
        w->setEnabled(false);
    f->showModal();
    delete f;
    F_Recebimento_Titulo = nullptr;
}

} // namespace contas_receber

QString TF_Recebimento_Titulo::SqlTituloAberto(int criterio, bool devolucao)
{
    return montaTituloAberto(devolucao ? SqlTituloAbertoDevolucao() : QString(kTituloAbertoColunas), devolucao,
                             criterio);
}

// Serves twice: b_executaClick falls back on it when the window is in return mode with no return
// published, and the SQL registry lists it as a statement of its own.
QString TF_Recebimento_Titulo::SqlTituloAbertoDevolucao()
{
    return QString(kTituloAbertoColunas) + kTituloAbertoTodosLocais;
}

// Queries and data sources are created before the layout, since the grids take their source while
// they are built. Columns, lookup lists and event handlers follow once the controls exist. Nothing
// is opened here: the first opening belongs to FormShow or to the caller in return mode.
TF_Recebimento_Titulo::TF_Recebimento_Titulo(QWidget *AOwner)
    : TF_Single_Form(AOwner, QStringLiteral("F_Recebimento_Titulo"))
{
    using platform::db::DataSource;
    using platform::db::Query;
    setCaption(QStringLiteral("Liquidação de Títulos"));
    // Creates a query together with its data source, both children of the form and freed with it.
    // The two references are the form's own members, filled in here.
    auto consulta = [this](Query *&q, DataSource *&d, const char *nome, const char *fonte, const QString &sql) {
        q = new Query(this);
        q->setObjectName(QString::fromLatin1(nome));
        q->setSql(sql);
        d = new DataSource(this);
        d->setObjectName(QString::fromLatin1(fonte));
        d->setDataSet(q);
    };
    consulta(Q_Local, DS_Local, "Q_Local", "DS_Local", kLocal);
    consulta(Q_Empresa, DS_Empresa, "Q_Empresa", "DS_Empresa", kEmpresa);
    consulta(Q_Titulo_Aberto, DS_Titulo_Aberto, "Q_Titulo_Aberto", "DS_Titulo_Aberto", SqlTituloAberto(Chave, false));
    consulta(Q_Recebimento_Titulo, DS_Recebimento_Titulo, "Q_Recebimento_Titulo", "DS_Recebimento_Titulo",
             kRecebimentoTitulo);
    Upd_Recebimento_Titulo = new platform::db::UpdateSQL(this);
    Upd_Recebimento_Titulo->setObjectName(QStringLiteral("Upd_Recebimento_Titulo"));
    Upd_Recebimento_Titulo->modifySql = QStringList{kModificaTrabalho};
    Upd_Recebimento_Titulo->deleteSql = QStringList{kExcluiTrabalho};
    // Edits of work rows stay in memory until they are applied, and the two statements say how, as
    // the query joins several tables and only one of them is written. There is no insert
    // statement: work rows are made by PreparaLinhas, not through this dataset.
    Q_Recebimento_Titulo->setCachedUpdates(true);
    Q_Recebimento_Titulo->setUpdateObject(Upd_Recebimento_Titulo);
    consulta(Q_Cheque_Pre, DS_Cheque_Pre, "Q_Cheque_Pre", "DS_Cheque_Pre", kChequePre);
    UpdateSQL3 = new platform::db::UpdateSQL(this);
    UpdateSQL3->setObjectName(QStringLiteral("UpdateSQL3"));
    UpdateSQL3->insertSql = QStringList{kInsereCheque};
    UpdateSQL3->modifySql = QStringList{kModificaCheque};
    UpdateSQL3->deleteSql = QStringList{kExcluiCheque};
    // Cheques are also cached, but here the user adds rows as well, so this update object has an
    // insert statement too.
    Q_Cheque_Pre->setCachedUpdates(true);
    Q_Cheque_Pre->setUpdateObject(UpdateSQL3);
    Q_Cheque_Pre->afterOpen = [this](platform::db::Dataset &d) { Q_Cheque_PreAfterOpen(d); };
    // The hooks divide the work on a new cheque: the first counts what is there before the row
    // exists, the next fills in its defaults, and the last resolves codes to keys when the row is
    // posted.
    Q_Cheque_Pre->beforeInsert = [this](platform::db::Dataset &d) { Q_Cheque_PreBeforeInsert(d); };
    Q_Cheque_Pre->afterInsert = [this](platform::db::Dataset &d) { Q_Cheque_PreAfterInsert(d); };
    Q_Cheque_Pre->beforePost = [this](platform::db::Dataset &d) { Q_Cheque_PreBeforePost(d); };

    b_detalhes = ToolBar1->addButton(QStringLiteral("&Detalhes"), QStringLiteral("b_detalhes"),
                                     QStringLiteral("Detalhes do título"));
    b_detalhes->setGlyph(QStyle::SP_FileDialogDetailedView);

    // Comes before the layout, which hands DS_Baixa and DS_Titulos_Baixa to the grids of the
    // settled tab; the rest of this constructor does not create them.
    MontaLiquidados();
    QGroupBox *grupoMovimento = nullptr, *grupoDetalhes = nullptr;
    const auto comTexto = [](SpeedButton *s) { s->setToolButtonStyle(Qt::ToolButtonTextBesideIcon); };
    using namespace platform::ui::layout;
    auto legenda = [](const QString &t) { return make<QLabel>(QString(), text(t)); };
    auto botao = [](SpeedButton *&b, const char *nome, const QString &dica) {
        return make(b, nome, tooltip(dica), glyph(QStyle::SP_FileDialogContentsView),
                    [](SpeedButton *s) { s->setToolButtonStyle(Qt::ToolButtonIconOnly); });
    };
    Column{
        noMargins(),
        panel(
            make(Panel1, "Panel1"),
            Cells{margins(8, 6, 8, 6), columnStretch(7, 1), legenda(QStringLiteral("Local")),
                  span(1, 3, make(DBLookupComboBox1, "DBLookupComboBox1", minWidth(320))), empty(),
                  legenda(QStringLiteral("Empresa")),
                  span(1, 2, make(DBLookupComboBox3, "DBLookupComboBox3", minWidth(320))), br(),
                  legenda(QStringLiteral("Data Base")), make(DataBase, "DataBase", fixedWidth(110)), empty(), empty(),
                  legenda(QStringLiteral("Critério")),
                  make(ComboBox1, "ComboBox1",
                       [](QComboBox *c) {
                           // The order of these items is their meaning: the position is compared
                           // with Chave, Cliente, Periodo and the other constants throughout the
                           // form. A new item belongs at the end, or the constants have to move
                           // with it.
                           c->addItems({QStringLiteral("Chave"), QStringLiteral("Número Título"),
                                        QStringLiteral("Cliente"), QStringLiteral("Período"),
                                        QStringLiteral("Código Barras"), QStringLiteral("Representante")});
                       }),
                  empty(), br(), make(Label_Chave, "Label_Chave", text(QStringLiteral("Chave"))),
                  span(1, 7,
                       Row{noMargins(),
                           make(Edit1, "Edit1", fixedWidth(110),
                                tooltip(QStringLiteral("Tecle insert para inserir um título"))),
                           make(Edit4, "Edit4", fixedWidth(160),
                                tooltip(QStringLiteral("Tecle insert para inserir um título"))),
                           make(Edit2, "Edit2", fixedWidth(110),
                                tooltip(QStringLiteral("Tecle insert para inserir um título"))),
                           botao(b_cliente, "b_cliente", QStringLiteral("Pesquisa")),
                           make(Label2, "Label2", minWidth(300)),
                           make(Label_Periodo, "Label_Periodo", text(QStringLiteral("Vencimento de"))),
                           make(DateEdit1, "DateEdit1", fixedWidth(110)), make(DateEdit2, "DateEdit2", fixedWidth(110)),
                           make(Label_Mes, "Label_Mes", text(QStringLiteral("Mês Vencimento"))),
                           make(Edit_Mes, "Edit_Mes", fixedWidth(50)),
                           make(b_executa, "b_executa", text(QStringLiteral("Executa")),
                                tooltip(QStringLiteral("Executa Consulta (F9)")), glyph(QStyle::SP_BrowserReload),
                                [](SpeedButton *s) { s->setToolButtonStyle(Qt::ToolButtonTextBesideIcon); }),
                           stretch()})}),
        grow(tabs(
            make(PageControl1, "PageControl1"),
            {{QStringLiteral("Títulos Pendentes"),
              panel(make(TabSheet1, "TabSheet1"),
                    Column{margins(6, 6, 6, 6),
                           Row{legenda(QStringLiteral("Tipo Baixa")),
                               make(Edit3, "Edit3", fixedWidth(70),
                                    tooltip(QStringLiteral("Tecle insert para inserir um título"))),
                               botao(b_tipobaixa, "b_tipobaixa", QStringLiteral("Pesquisa tipos de baixa")),
                               make(Label4, "Label4", minWidth(260)),
                               make(b_baixar, "b_baixar", text(QStringLiteral("&Baixar")),
                                    glyph(QStyle::SP_DialogApplyButton),
                                    [](SpeedButton *s) { s->setToolButtonStyle(Qt::ToolButtonTextBesideIcon); }),
                               stretch()},
                           grow(make(DBGrid3, "DBGrid3", dataSource(DS_Titulo_Aberto), readOnly()))})},
             {QStringLiteral("Títulos Liquidados"),
              panel(make(TabSheet2, "TabSheet2"),
                    Column{margins(6, 6, 6, 6),
                           Row{legenda(QStringLiteral("Período")),
                               make(RevizuDateTimeEdit1, "RevizuDateTimeEdit1", fixedWidth(110)),
                               make(RevizuDateTimeEdit2, "RevizuDateTimeEdit2", fixedWidth(110)),
                               legenda(QStringLiteral("Tipo Baixa")),
                               make(DBLookupComboBox2, "DBLookupComboBox2", minWidth(320)),
                               make(SpeedButton1, "SpeedButton1", text(QStringLiteral("Executa")),
                                    tooltip(QStringLiteral("Executa Consulta (F9)")), glyph(QStyle::SP_BrowserReload),
                                    comTexto),
                               stretch()},
                           grow(panel(make(grupoMovimento, "GroupBox_Movimento", title(QStringLiteral("Movimento"))),
                                      Column{grow(make(DBGrid1, "DBGrid1", dataSource(DS_Baixa), readOnly())),
                                             Row{make(b_cancelar, "b_cancelar", text(QStringLiteral("C&ancelar")),
                                                      glyph(QStyle::SP_DialogCancelButton), comTexto),
                                                 make(B_Imprime, "B_Imprime", text(QStringLiteral("Im&prime")),
                                                      tooltip(QStringLiteral("Imprime as notas promissórias")),
                                                      glyph(QStyle::SP_FileDialogContentsView), comTexto),
                                                 stretch(), legenda(QStringLiteral("Quantidade")),
                                                 make(Label_Quantidade, "Label_Quantidade", bold(), minWidth(60)),
                                                 legenda(QStringLiteral("Valor Total")),
                                                 make(Label_ValorTotal, "Label_ValorTotal", bold(), minWidth(120))}})),
                           grow(panel(
                               make(grupoDetalhes, "GroupBox_Detalhes", title(QStringLiteral("Detalhes do Movimento"))),
                               Column{grow(make(DBGrid2, "DBGrid2", dataSource(DS_Titulos_Baixa), readOnly())),
                                      Row{make(SpeedButton2, "SpeedButton2", text(QStringLiteral("Ca&ncelar")),
                                               tooltip(QStringLiteral("Cancela a baixa do título")),
                                               glyph(QStyle::SP_DialogCancelButton), comTexto),
                                          make(b_modifica, "b_modifica", text(QStringLiteral("&Modifica")),
                                               tooltip(QStringLiteral("Modifica as contas do título")),
                                               glyph(QStyle::SP_FileDialogDetailedView), comTexto),
                                          stretch()}}))})}})),
    }
        .attachTo(ClientArea);
    DBLookupComboBox1->setListSource(DS_Local);
    DBLookupComboBox1->setKeyField(QStringLiteral("CODIGO_EMPRESA"));
    DBLookupComboBox1->setListField(QStringLiteral("NOME"));
    DBLookupComboBox3->setListSource(DS_Empresa);
    DBLookupComboBox3->setKeyField(QStringLiteral("CODIGO_EMPRESA"));
    DBLookupComboBox3->setListField(QStringLiteral("NOME"));
    const QString moeda = QStringLiteral("##,###,##0.00");
    DBGrid3->addColumn(QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("Empresa"), 50);
    DBGrid3->addColumn(QStringLiteral("SEQUENCIAL_TITULO_RECEBER"), QStringLiteral("Chave"), 60);
    DBGrid3->addColumn(QStringLiteral("CODIGO_ESPECIE"), QStringLiteral("Espécie"), 50);
    DBGrid3->addColumn(QStringLiteral("NUMERO_TITULO"), QStringLiteral("Título"), 80);
    DBGrid3->addColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Favorecido"), 230);
    DBGrid3->addColumn(QStringLiteral("DATA_VENCIMENTO"), QStringLiteral("Vencimento"), 75);
    DBGrid3->addColumn(QStringLiteral("VALOR"), QStringLiteral("Valor"), 85);
    DBGrid3->addColumn(QStringLiteral("VALOR_ABERTO"), QStringLiteral("Valor Aberto"), 85);
    DBGrid3->addColumn(QStringLiteral("VALOR_ATUALIZADO"), QStringLiteral("Valor Atualizado"), 95);
    // Formats are given on each opening because AbreTitulos closes the query and sets its
    // statement again for every search.
    Q_Titulo_Aberto->afterOpen = [moeda](platform::db::Dataset &d) {
        for (const char *c : {"VALOR", "VALOR_ABERTO", "VALOR_ATUALIZADO", "VALOR_MULTA", "VALOR_MORA"})
            d.fieldByName(QString::fromLatin1(c)).setDisplayFormat(moeda);
        d.fieldByName(QStringLiteral("DATA_VENCIMENTO")).setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    };
    Q_Recebimento_Titulo->afterOpen = [moeda](platform::db::Dataset &d) {
        for (const char *c : {"VALOR_BRUTO", "VALOR_LIQUIDO", "ACRESCIMOS", "DESCONTOS", "VALOR", "VALOR_ABERTO"})
            d.fieldByName(QString::fromLatin1(c)).setDisplayFormat(moeda);
        d.fieldByName(QStringLiteral("DATA_VENCIMENTO")).setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    };
    Q_Recebimento_Titulo->beforePost = [this](platform::db::Dataset &d) { Q_Recebimento_TituloBeforePost(d); };
    // Marked rows are drawn with white text on the selection.
    DBGrid3->onDrawCell = [this](int row, const DBGridColumn &, CellStyle &style) {
        if (DBGrid3->isRowSelected(row))
            style.foreground = QColor(Qt::white);
    };
    DBGrid3->onTitleClick = [](DBGridColumn *c) { OrdenaPorColuna(c); };
    defineTamanhoCliente(1000, 560);
    // The counterpart of MontaLiquidados, run when the controls of the settled tab exist.
    LigaLiquidados();

    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // activated follows the user's choice only. Code that sets the index therefore calls
    // ComboBox1Change itself, as FormShow and AbreLiquidacaoDevolucao do.
    QObject::connect(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(ComboBox1); });
    DBLookupComboBox1->onExit = [this](QObject *s) { DBLookupComboBox1Exit(s); };
    Edit1->onExit = [this](QObject *s) { Edit1Exit(s); };
    Edit4->onExit = [this](QObject *s) { Edit4Exit(s); };
    Edit2->onExit = [this](QObject *s) { Edit2Exit(s); };
    Edit_Mes->onExit = [this](QObject *s) { Edit_MesExit(s); };
    DataBase->onEnter = [this](QObject *s) { DataBaseEnter(s); };
    DataBase->onExit = [this](QObject *s) { DataBaseExit(s); };
    Edit3->onExit = [this](QObject *s) { Edit3Exit(s); };
    b_cliente->onClick = [this](QObject *s) { b_clienteClick(s); };
    b_executa->onClick = [this](QObject *s) { b_executaClick(s); };
    b_tipobaixa->onClick = [this](QObject *s) { b_tipobaixaClick(s); };
    b_baixar->onClick = [this](QObject *s) { b_baixarClick(s); };
    b_detalhes->onClick = [this](QObject *s) { b_detalhesClick(s); };
    // Goes through the button, so a double click does nothing while the details are disabled.
    DBGrid3->onDblClick = [this](QObject *) {
        if (b_detalhes->isEnabled())
            b_detalhes->performClick();
    };
    QObject::connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(PageControl1); });
    // Insert runs the exit of the typed key, number or code; F3 the lookups; F9 the query.
    for (DBEdit *e : {Edit1, Edit2, Edit3})
        AoPressionarTecla(e, [this, e](int &key) {
            if (key == Qt::Key_Insert) {
                key = 0;
                Edit1Exit(e);
            } else if (key == Qt::Key_F3 && e == Edit2) {
                key = 0;
                b_cliente->performClick();
            } else if (key == Qt::Key_F3 && e == Edit3) {
                key = 0;
                b_tipobaixa->performClick();
            }
        });
    AoPressionarTecla(Edit4, [this](int &key) {
        if (key == Qt::Key_Insert) {
            key = 0;
            Edit4Exit(Edit4);
        }
    });
    AoPressionarTecla(Panel1, [this](int &key) {
        // F9 works only while the search button is visible, which ComboBox1Change decides by
        // criterion.
        if (key == Qt::Key_F9 && b_executa->isVisible()) {
            key = 0;
            b_executa->performClick();
        }
    });
}

// Keeps the key statement the constructor gave the query, before a search replaces it. Edit1Exit
// and Edit4Exit return to this copy, so a key can be typed after a search by customer or period.
void TF_Recebimento_Titulo::FormCreate(QObject *Sender)
{
    TF_Single_Form::FormCreate(Sender);
    sql_anterior_titulo = Q_Titulo_Aberto->sqlText();
}

// Prepares the window each time it is shown. Q_Empresa may already be open, because
// AbreLiquidacaoDevolucao opens it before showing the window, hence the test. In return mode the
// fields are left as that function filled them and only the search runs; otherwise they get their
// starting values and the list stays closed until something is searched.
void TF_Recebimento_Titulo::FormShow(QObject *Sender)
{
    TF_Single_Form::FormShow(Sender);
    // 1.
    PageControl1->setCurrentIndex(0);
    if (!Q_Empresa->active())
        Q_Empresa->open();
    DBLookupComboBox3->reloadList();
    if (devolucao) {
        // 2.
        b_executa->performClick();
    } else {
        // 3.
        Q_Local->open();
        DBLookupComboBox1->reloadList();
        DBLookupComboBox1->setKeyValue(EmpresaAtual());
        DBLookupComboBox3->setKeyValue(0);
        // Today, by the client side's clock; this date drives fine, interest and updated value of
        // each listed title.
        DataBase->setDate(ui::seam().now().date());
        ComboBox1->setCurrentIndex(Chave);
        ComboBox1Change(ComboBox1);
        b_detalhes->setEnabled(false);
        b_baixar->setEnabled(false);
    }
    // 4.
    permite_cancelar = platform::db::selectValue(BaseDados(), kPermiteCancelar, {{"USUARIO", UsuarioBanco()}}).toInt();
    // 5.
    if (!devolucao)
        DataBase->setFocus(Qt::OtherFocusReason);
    // The date was filled by code, so it is remembered here; DataBaseExit then sees no change
    // until the user makes one.
    v_data_base = DataBase->date();
}

// Empty text, letters or a number too large for an int all read as 0. Callers take 0 as no code
// typed, or, for the month, as every month.
int TF_Recebimento_Titulo::codigo(const DBEdit *e) const
{
    return e->text().trimmed().toInt();
}

// In return mode the local box may stand at 0, which is no company, so the company comes from the
// title under the cursor. The answer then follows the cursor, and with an empty or closed list it
// falls back on the box. Parameters, cheques and the account lookup all rely on this value.
int TF_Recebimento_Titulo::EmpresaDaLiquidacao() const
{
    if (devolucao && Q_Titulo_Aberto->active() && !Q_Titulo_Aberto->isEmpty())
        return Q_Titulo_Aberto->fieldByName(QStringLiteral("CODIGO_EMPRESA_LOCAL")).asInteger();
    return DBLookupComboBox1->keyValue().toInt();
}

// Leaving the local company copies it to the company box, except when the focus goes straight to
// one of the date fields; the company chosen before is kept in that case.
void TF_Recebimento_Titulo::DBLookupComboBox1Exit(QObject *)
{
    QWidget *foco = QApplication::focusWidget();
    for (QWidget *data : std::initializer_list<QWidget *>{DataBase, DateEdit1, DateEdit2})
        if (foco == data)
            return;
    DBLookupComboBox3->setKeyValue(DBLookupComboBox1->keyValue());
}

// Starts a criterion from nothing. The list of keys is emptied and the result closed, because
// Edit1Exit and Edit4Exit append to that list and would otherwise show titles typed under the
// former criterion. Then only the inputs of the new criterion are shown, and they are cleared, so
// a hidden field never leaves a value behind for the next search of its kind.
void TF_Recebimento_Titulo::ComboBox1Change(QObject *)
{
    clausula_in_titulo.clear();
    Q_Titulo_Aberto->close();
    const int c = ComboBox1->currentIndex();
    const bool chave = c == Chave, numero = c == NumeroTitulo || c == CodigoBarras, periodo = c == Periodo,
               pessoa = c == Cliente || c == Representante;
    Label_Chave->setText(chave    ? QStringLiteral("Chave")
                         : numero ? (c == CodigoBarras ? QStringLiteral("Código Barras") : QStringLiteral("Número"))
                         : pessoa ? (c == Cliente ? QStringLiteral("Cliente") : QStringLiteral("Representante"))
                                  : QString());
    Edit1->setVisible(chave);
    Edit4->setVisible(numero);
    Label_Periodo->setVisible(periodo);
    DateEdit1->setVisible(periodo);
    DateEdit2->setVisible(periodo);
    Edit2->setVisible(pessoa);
    b_cliente->setVisible(pessoa);
    Label2->setVisible(pessoa);
    Label_Mes->setVisible(pessoa);
    Edit_Mes->setVisible(pessoa);
    // Key, title number and bar code have no search button: each value typed reopens the list by
    // itself.
    b_executa->setVisible(periodo || pessoa);
    if (chave)
        Edit1->clear();
    if (numero)
        Edit4->clear();
    if (periodo) {
        DateEdit1->clearDate();
        DateEdit2->clearDate();
    }
    if (pessoa) {
        Edit2->clear();
        Label2->clear();
        // Month 0 is every month, so a search by person starts without a limit on the due month.
        Edit_Mes->setText(QStringLiteral("0"));
    }
    b_detalhes->setEnabled(false);
}

// Opens the listing for all searches. The old result is closed, the statement set and remembered
// together with its criterion, the parameters bound and the query opened. The criterion has to be
// the one the statement was built for, because the switch binds just the parameters of that
// clause. Companies and base date are read from the controls each time, so repeating a statement
// picks up their present values.
void TF_Recebimento_Titulo::AbreTitulos(const QString &sql, int criterio)
{
    Q_Titulo_Aberto->close();
    Q_Titulo_Aberto->setSql(sql);
    m_sqlAtual = sql;
    m_criterioAtual = criterio;
    platform::db::Query &q = *Q_Titulo_Aberto;
    q.paramByName(QStringLiteral("EMPRESA")).setValue(DBLookupComboBox3->keyValue().toInt());
    q.paramByName(QStringLiteral("LOCAL")).setValue(DBLookupComboBox1->keyValue().toInt());
    q.paramByName(QStringLiteral("DATA_BASE")).setValue(DataBase->date());
    switch (criterio) {
    case Periodo:
        q.paramByName(QStringLiteral("INICIAL")).setValue(DateEdit1->date());
        q.paramByName(QStringLiteral("FINAL")).setValue(DateEdit2->date());
        break;
    case Cliente:
    case Representante:
        q.paramByName(QStringLiteral("CODIGO")).setValue(codigo(Edit2));
        // Pads the month to two digits for the text comparison in the statement: 3 becomes "03",
        // and an empty field becomes "00", every month.
        q.paramByName(QStringLiteral("MES"))
            .setValue(QStringLiteral("%1").arg(codigo(Edit_Mes), 2, 10, QLatin1Char('0')));
        break;
    default: q.paramByName(QStringLiteral("CHAVES")).setValue(platform::db::arrayValue(clausula_in_titulo)); break;
    }
    q.open();
    AtualizaDetalhes();
}

// Details need the pending tab in front and a row to show. Called after each opening and when the
// user comes back to the tab.
void TF_Recebimento_Titulo::AtualizaDetalhes()
{
    b_detalhes->setEnabled(PageControl1->currentIndex() == 0 && Q_Titulo_Aberto->active() &&
                           !Q_Titulo_Aberto->isEmpty());
}

// Adds one title to the listing by its key. A key that passes the check is appended to those typed
// before and the whole list is read again: after 10 and then 25, both titles are listed. Empty
// text, letters or 0 leave without a message, so the focus can pass through the empty field.
void TF_Recebimento_Titulo::Edit1Exit(QObject *)
{
    const qint64 chave = Edit1->text().trimmed().toLongLong();
    if (chave == 0)
        return;
    const QVariant achado = platform::db::selectValue(BaseDados(), kTituloPorChave,
                                                      {{"CHAVE", chave},
                                                       {"EMPRESA", DBLookupComboBox3->keyValue().toInt()},
                                                       {"LOCAL", DBLookupComboBox1->keyValue().toInt()}});
    if (achado.isNull())
        recusa(Edit1, QStringLiteral("Título receber inexistente nesta empresa ou já liquidado !"), ui::MsgType::Error);
    // A key typed twice is in the array twice, yet its title is listed once, since the statement
    // only tests for membership.
    clausula_in_titulo << achado.toLongLong();
    AbreTitulos(sql_anterior_titulo, Chave);
    Edit1->clear();
    // The focus comes back to the emptied field, ready for the next key.
    Edit1->setFocus(Qt::OtherFocusReason);
}

// The same path as Edit1Exit for a title number or a bar code: the text is resolved to a title
// key, and it is the key that joins the list. The value is compared as text, so leading zeros are
// part of it.
void TF_Recebimento_Titulo::Edit4Exit(QObject *)
{
    const QString texto = Edit4->text().trimmed();
    if (texto.isEmpty())
        return;
    const bool barras = ComboBox1->currentIndex() == CodigoBarras;
    const QVariant achado = platform::db::selectValue(BaseDados(), barras ? kTituloPorNumeroBanco : kTituloPorNumero,
                                                      {{"NUMERO", texto},
                                                       {"EMPRESA", DBLookupComboBox3->keyValue().toInt()},
                                                       {"LOCAL", DBLookupComboBox1->keyValue().toInt()}});
    if (achado.isNull())
        recusa(Edit4,
               barras ? QStringLiteral("Título receber inexistente nesta empresa!")
                      : QStringLiteral("Título receber inexistente nesta empresa ou já liquidado!"),
               ui::MsgType::Error);
    clausula_in_titulo << achado.toLongLong();
    // The position of title number or bar code is passed as the criterion; AbreTitulos has no case
    // for either and binds the list of keys.
    AbreTitulos(sql_anterior_titulo, ComboBox1->currentIndex());
    Edit4->clear();
    Edit4->setFocus(Qt::OtherFocusReason);
}

// Searches by period, customer or representative and brings the pending tab to the front. Besides
// the button, FormShow calls it in return mode, Edit_MesExit after a valid month, and the detail
// windows' shared transaction code after a commit. The statement is assembled anew each time
// because its base depends on the mode and on the return published at that moment.
void TF_Recebimento_Titulo::b_executaClick(QObject *)
{
    // 1.
    const int c = ComboBox1->currentIndex();
    const bool pessoa = c == Cliente || c == Representante;
    // Closed before the checks, so a refused period or a missing code leaves an empty list and not
    // the result of the search before.
    Q_Titulo_Aberto->close();
    // The returns window's statement in return mode, the window's own otherwise.
    const QString base = !devolucao    ? QString(kTituloAbertoColunas)
                         : g_devolucao ? g_devolucao->sqlTituloAberto()
                                       : SqlTituloAbertoDevolucao();
    if (!pessoa) {
        // 2.
        if (!DateEdit1->date().isNull() && !DateEdit2->date().isNull() && DateEdit2->date() < DateEdit1->date()) {
            // Reached only with both dates filled in and the end before the start; equal dates
            // pass as a single day. The start is cleared and gets the focus, and nothing is
            // searched.
            ui::messageDlg(QStringLiteral("Data Inicial não pode ser maior que Data Final !"), ui::MsgType::Error,
                           ui::mbOK);
            DateEdit1->clearDate();
            DateEdit1->setFocus(Qt::OtherFocusReason);
            return;
        }
        AbreTitulos(montaTituloAberto(base, devolucao, Periodo), Periodo);
    } else if (codigo(Edit2) != 0) {
        // 3.
        AbreTitulos(montaTituloAberto(base, devolucao, c), c);
    }
    // 4.
    PageControl1->setCurrentIndex(0);
}

// Repeats the last search and returns to the title that was current. Before the first search there
// is no statement and nothing happens. The key is read before AbreTitulos closes the query. After
// a settlement that title may be gone from the list; locate then finds nothing and the cursor
// stays where the opening put it.
void TF_Recebimento_Titulo::Reativa_Sql(QObject *)
{
    if (m_sqlAtual.isEmpty())
        return;
    const QVariant antes = Q_Titulo_Aberto->active() && !Q_Titulo_Aberto->isEmpty()
                               ? Q_Titulo_Aberto->fieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).value()
                               : QVariant();
    AbreTitulos(m_sqlAtual, m_criterioAtual);
    if (!antes.isNull())
        Q_Titulo_Aberto->locate(QStringLiteral("SEQUENCIAL_TITULO_RECEBER"), antes);
}

// Shows the name belonging to the typed code, from customers or representatives according to the
// criterion. An unknown code clears the label and is not refused here.
void TF_Recebimento_Titulo::Edit2Exit(QObject *)
{
    const int c = codigo(Edit2);
    Label2->setText(platform::db::selectValue(BaseDados(),
                                              ComboBox1->currentIndex() == Cliente ? kNomeCliente : kNomeRepresentante,
                                              {{"CODIGO", c}})
                        .toString());
}

// A lookup closed without a choice returns null and keeps the present code. Setting the text in
// code does not count as leaving the field, so Edit2Exit is called to bring the name up to date.
void TF_Recebimento_Titulo::b_clienteClick(QObject *)
{
    if (!F_PesquisaGlobal2)
        return;
    const QVariant v = F_PesquisaGlobal2->Open(
        ComboBox1->currentIndex() == Cliente ? kPesquisaCliente : kPesquisaRepresentante, 2, 1, 1, pgWordSearch);
    if (v.isNull())
        return;
    Edit2->setText(v.toString());
    Edit2Exit(Edit2);
}

// Leaving the month starts the search. A month outside 0 to 12 ends in Abort inside recusa, so the
// search below is not reached.
void TF_Recebimento_Titulo::Edit_MesExit(QObject *)
{
    const int mes = codigo(Edit_Mes);
    if (mes < 0 || mes > 12)
        recusa(Edit_Mes, QStringLiteral("Mês de vencimento inválido: de 0 a 12."), ui::MsgType::Error);
    b_executa->performClick();
}

void TF_Recebimento_Titulo::DataBaseEnter(QObject *)
{
    v_data_base = DataBase->date();
}

// Compares with the date remembered on entering the field, so just passing through it costs no
// query. A new date repeats the open search, because fine, interest and updated value are computed
// by the database for that day. With no open list the date is simply kept for the next search.
void TF_Recebimento_Titulo::DataBaseExit(QObject *)
{
    if (DataBase->date() == v_data_base)
        return;
    v_data_base = DataBase->date();
    if (Q_Titulo_Aberto->active())
        Reativa_Sql(DataBase);
}

// The details button serves the pending list only, so it goes off when the settled tab comes to
// the front and is judged again on the way back.
void TF_Recebimento_Titulo::PageControl1Change(QObject *)
{
    if (PageControl1->currentIndex() == 0) {
        AtualizaDetalhes();
        return;
    }
    b_detalhes->setEnabled(false);
    AtivaLiquidados();
}

// Checks the settlement type and sets the form up for it: description, kind letter, marking of
// several rows, settle button. Code 0 only disables the button. When the method returns normally
// for another code, v_tipo_baixa holds exactly one letter and the kind is accepted; b_baixarClick
// relies on this when it reads the first character.
void TF_Recebimento_Titulo::Edit3Exit(QObject *)
{
    // 1.
    const int tipo = codigo(Edit3);
    if (tipo == 0) {
        b_baixar->setEnabled(false);
        return;
    }
    // 2.-3.
    const std::optional<lt::TipoBaixa> t = lt::LeTipoBaixa(BaseDados(), tipo);
    Label4->setText(t ? t->descricao : QString());
    v_tipo_baixa = t ? QString(t->tipo) : QString();
    if (!t) {
        // Disabled before the throw, as nothing after it runs. The Abort also stops b_baixarClick
        // when the check was called from there.
        b_baixar->setEnabled(false);
        throw platform::Abort();
    }
    // 5.
    if (!lt::TipoAceito(t->tipo)) {
        b_baixar->setEnabled(false);
        recusa(Edit3,
               QStringLiteral("Tipo de baixa inválida !\rSó serão permitidas os tipos de baixa 'Cheque Pré-Datado', "
                              "'Banco', 'Cancelamento', 'Desconto Folha', 'Conversão' e 'A Vista'."),
               ui::MsgType::Information);
    }
    // 4.
    // (a second exit of the same kind keeps the marks)
    if (DBGrid3->multiSelect() != lt::VariosTitulos(t->tipo))
        DBGrid3->setMultiSelect(lt::VariosTitulos(t->tipo));
    b_baixar->setEnabled(true);
}

// The focus goes to the code first, and the chosen code is then checked as if it had been typed,
// by calling Edit3Exit. A cancelled lookup leaves code and button as they are.
void TF_Recebimento_Titulo::b_tipobaixaClick(QObject *)
{
    FocaControle(Edit3);
    if (!F_PesquisaGlobal)
        return;
    F_PesquisaGlobal->Query->close();
    F_PesquisaGlobal->Query->setSql(kPesquisaTipoBaixa);
    // The code is the second column of the lookup's statement, after the description.
    F_PesquisaGlobal->ResultField = 2;
    F_PesquisaGlobal->WordSearch = true;
    const QVariant escolhido = F_PesquisaGlobal->Open();
    if (escolhido.isNull())
        return;
    Edit3->setText(escolhido.toString());
    Edit3Exit(Edit3);
}

// Points the work query at the rows of the given titles; an empty list means all of them. With
// soPreparados only the rows whose bank movement key is 1 are read.
void TF_Recebimento_Titulo::AbreTrabalho(const QList<qint64> &titulos, bool soPreparados)
{
    Q_Recebimento_Titulo->close();
    // "&Modifica" of the settled tab may have pointed the work query at a recorded row.
    Q_Recebimento_Titulo->setSql(kRecebimentoTitulo);
    Q_Recebimento_Titulo->setUpdateObject(Upd_Recebimento_Titulo);
    // Bound after the statement is set, since the parameters belong to it.
    Q_Recebimento_Titulo->paramByName(QStringLiteral("CHAVES")).setValue(platform::db::arrayValue(titulos));
    Q_Recebimento_Titulo->paramByName(QStringLiteral("PREPARADOS")).setValue(soPreparados ? 1 : 0);
    Q_Recebimento_Titulo->open();
}

// Turns the four account codes the user sees into the account keys the work table stores. The
// columns CONTA_CA1 to CONTA_CD2 hold the codes, CONTA_ACRESCIMO1 to CONTA_DESCONTO2 the keys. The
// same code can mean different accounts in different companies, so the company takes part in the
// search: the row's local company in return mode, the local box otherwise. A code with no account
// leaves its key null.
void TF_Recebimento_Titulo::Q_Recebimento_TituloBeforePost(platform::db::Dataset &d)
{
    const int empresa = devolucao ? d.fieldByName(QStringLiteral("CODIGO_EMPRESA_LOCAL")).asInteger()
                                  : DBLookupComboBox1->keyValue().toInt();
    const std::pair<const char *, const char *> pares[] = {{"CONTA_CA1", "CONTA_ACRESCIMO1"},
                                                           {"CONTA_CA2", "CONTA_ACRESCIMO2"},
                                                           {"CONTA_CD1", "CONTA_DESCONTO1"},
                                                           {"CONTA_CD2", "CONTA_DESCONTO2"}};
    for (const auto &[codigoConta, chave] : pares) {
        const qint64 conta = d.fieldByName(QLatin1String(codigoConta)).asString().trimmed().toLongLong();
        const QString cache = QStringLiteral("%1:%2").arg(empresa).arg(conta);
        // Results are kept under company and code, for instance "1:4501", so posting many rows
        // asks the database once per account. A failed search is kept too, as a null.
        // b_baixarClick empties this store before each settlement.
        if (!m_contas.contains(cache)) {
            const auto achada = lt::ContaContabil(BaseDados(), empresa, conta);
            m_contas.insert(cache, achada ? QVariant(qint64(*achada)) : QVariant());
        }
        d.fieldByName(QLatin1String(chave)).setValue(m_contas.value(cache));
    }
}

// Starts a settlement. The kind decides the path: kinds that take several titles work on the
// marked rows, the others on the current row alone. Whichever path runs, and also when the user
// gives up inside its window, the list is read again at the end so that settled titles leave it.
void TF_Recebimento_Titulo::b_baixarClick(QObject *)
{
    // 1.
    const int tipo = codigo(Edit3);
    if (tipo == 0) {
        b_baixar->setEnabled(false);
        recusa(Edit3, QStringLiteral("Tipo de baixa inválida !"), ui::MsgType::Information);
    }
    // Repeated here because the code may have changed since the field was last left; an unknown or
    // refused type throws and ends the settlement before anything is written.
    Edit3Exit(Edit3);
    // With nothing listed there is nothing to settle.
    if (!Q_Titulo_Aberto->active() || Q_Titulo_Aberto->isEmpty())
        return;
    m_contas.clear();
    if (lt::VariosTitulos(v_tipo_baixa.at(0)))
        LiquidacaoVariosTitulos(tipo);
    else
        LiquidacaoDireta(tipo);
    // 7.
    Reativa_Sql(b_baixar);
}

// Settles the current title in three steps: the work row is prepared and committed, the user
// confirms the amounts in the item detail, and a second transaction settles the title or discards
// the row. Neither transaction of this method is open while the dialog waits. The title's key is
// kept in a variable, so the last step does not depend on the cursor.
void TF_Recebimento_Titulo::LiquidacaoDireta(int tipo)
{
    const platform::Id titulo = Q_Titulo_Aberto->fieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).asId();
    {
        // 2.-4. and the work row, in one transaction.
        platform::db::Transaction t(BaseDados());
        // Only marked titles are checked against their collection type: a direct settlement
        // marks none.
        lt::IniciaLiquidacao(BaseDados(), tipo, {});
        const int empresa = EmpresaDaLiquidacao();
        const std::optional<lt::Parametros> p = lt::LeParametros(BaseDados(), empresa);
        // The return leaves the block ahead of the commit, so what was prepared so far is not
        // kept.
        if (!p) {
            ui::messageDlg(QStringLiteral("Atenção! É preciso configurar a tabela de parâmetros financeiros!"),
                           ui::MsgType::Warning, ui::mbOK);
            return;
        }
        // Only this path passes on whether the return is a whole one; the settlement of several
        // titles always gives false there.
        lt::Preparacao prep{tipo, DataBase->date(), empresa, *p, devolucao && devolucao_integral, {titulo}};
        lt::PreparaLinhas(BaseDados(), prep);
        t.commit();
    }
    AbreTrabalho({qint64(titulo)}, true);
    // Without a prepared row there is nothing to confirm, and the dialog is not opened.
    if (Q_Recebimento_Titulo->isEmpty())
        return;
    // The item detail confirms (and, in normal mode, saves) the amounts.
    F_Recebimento_Titulo_Banco_Detalhe = ui::create<TF_Recebimento_Titulo_Banco_Detalhe>(this);
    TF_Recebimento_Titulo_Banco_Detalhe *detalhe = F_Recebimento_Titulo_Banco_Detalhe;
    detalhe->HabilitaData(true);
    detalhe->AlteraRegistro(*Q_Recebimento_Titulo);
    // Read before the dialog is deleted. A Tag of 1 means the amounts were confirmed; any other
    // value counts as giving up.
    const int tag = detalhe->Tag;
    delete detalhe;
    F_Recebimento_Titulo_Banco_Detalhe = nullptr;
    platform::db::Transaction t(BaseDados());
    // The work row was committed before the dialog opened, so giving up has to remove it and
    // commit that removal; merely returning would leave it behind.
    if (tag != 1) {
        lt::DescartaLinha(BaseDados(), titulo);
        t.commit();
        return;
    }
    const auto r = lt::LiquidaDireta(BaseDados(), titulo);
    // A refusal comes back as a value, not as an exception. Its reason is shown and the method
    // returns without committing.
    if (const auto *recusaLiquidacao = std::get_if<lt::Recusa>(&r)) {
        ui::messageDlg(lt::TextoRecusa(*recusaLiquidacao), ui::MsgType::Warning, ui::mbOK);
        return;
    }
    t.commit();
}

// Settles a group of titles. The keys are gathered first, then one transaction covers the checks
// and the work rows, and its commit comes before any window opens. Each refusal on the way returns
// ahead of that commit. Last comes the window for the kind: cheques, conversion, or the bank
// window for the remaining kinds. These windows take the titles from Q_Recebimento_Titulo, not
// from the grid.
void TF_Recebimento_Titulo::LiquidacaoVariosTitulos(int tipo)
{
    const QChar kind = v_tipo_baixa.at(0);
    // The marked titles in list order (controls disabled while walking), or the current one.
    std::vector<platform::Id> marcados;
    // Read before the walk below moves through the records.
    const platform::Id atual = Q_Titulo_Aberto->fieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).asId();
    {
        // Marks are known by grid row, so the marked positions are collected first and the records
        // then walked in list order. Grid rows count from 0 and records from 1: a mark on row 0
        // belongs to record 1.
        QSet<int> linhas;
        for (int i = 0; i < Q_Titulo_Aberto->recordCount(); ++i)
            if (DBGrid3->isRowSelected(i))
                linhas.insert(i);
        for (platform::db::RecordWalk r(*Q_Titulo_Aberto); r.next();)
            if (linhas.contains(Q_Titulo_Aberto->recNo() - 1))
                marcados.push_back(Q_Titulo_Aberto->fieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).asId());
    }
    const int criterio = ComboBox1->currentIndex();
    // Two lists on purpose: marcados goes to the check against the collection type, titulos is
    // what gets settled. With 10 and 25 marked and the cursor on 31, a search by key settles all
    // three, while a search by customer settles 10 and 25; with no marks at all, 31 is settled
    // alone. The search in the list keeps a marked current row from being added twice.
    std::vector<platform::Id> titulos = marcados;
    // 5. A typed criterion settles the current row as well.
    if ((criterio == Chave || criterio == NumeroTitulo || criterio == CodigoBarras) &&
        std::find(titulos.begin(), titulos.end(), atual) == titulos.end())
        titulos.push_back(atual);
    if (titulos.empty())
        titulos.push_back(atual);
    Currency total;
    {
        platform::db::Transaction t(BaseDados());
        // 2.-3.
        const QStringList proibidos = lt::IniciaLiquidacao(BaseDados(), tipo, marcados);
        // One forbidden title stops the whole group; the message names those concerned, so the
        // user can unmark them and start again.
        if (!proibidos.isEmpty()) {
            ui::messageDlg(QStringLiteral("O tipo de baixa selecionado não é permitido para a espécie de cobrança "
                                          "do(s) título(s): %1!")
                               .arg(proibidos.join(QStringLiteral(", "))),
                           ui::MsgType::Information, ui::mbOK);
            return;
        }
        // 4.
        const int empresa = EmpresaDaLiquidacao();
        const std::optional<lt::Parametros> p = lt::LeParametros(BaseDados(), empresa);
        if (!p) {
            ui::messageDlg(QStringLiteral("Atenção! É preciso configurar a tabela de parâmetros financeiros!"),
                           ui::MsgType::Warning, ui::mbOK);
            return;
        }
        lt::Preparacao prep{tipo, DataBase->date(), empresa, *p, false, titulos};
        // The net total is kept outside this block because the bank window shows it later.
        total = lt::PreparaLinhas(BaseDados(), prep).totalLiquido;
        // The customers are counted over the work rows, so this test has to come after
        // PreparaLinhas and inside the same transaction. Titles of two customers stop a conversion
        // here, with the prepared rows still uncommitted.
        if (kind == QChar(lt::kConversao) && platform::db::selectValue(BaseDados(), kClientesTrabalho).toInt() > 1) {
            ui::messageDlg(QStringLiteral("ATENÇÃO: Os titulos devem ser do mesmo cliente !"), ui::MsgType::Error,
                           ui::mbOK);
            return;
        }
        t.commit();
    }
    // 3.
    DBGrid3->clearRowSelection();
    // Comes after the commit and is limited to the prepared rows of these titles, so the windows
    // below work on this group alone.
    AbreTrabalho(lista(titulos), true);
    if (kind == QChar(lt::kChequePre)) {
        // The cheque query has to be open on its starting point before the window exists, since
        // the cheques entered there go into it.
        AbreChequesNovos();
        F_Recebimento_Titulo_Cheque = ui::create<TF_Recebimento_Titulo_Cheque>(this);
        F_Recebimento_Titulo_Cheque->operacao_cheque = QStringLiteral("N");
        F_Recebimento_Titulo_Cheque->showModal();
        delete F_Recebimento_Titulo_Cheque;
        F_Recebimento_Titulo_Cheque = nullptr;
        return;
    }
    if (kind == QChar(lt::kConversao)) {
        F_Recebimento_Titulo_Conversao = ui::create<TF_Recebimento_Titulo_Conversao>(this);
        F_Recebimento_Titulo_Conversao->Q_Titulo_Destino->close();
        F_Recebimento_Titulo_Conversao->Q_Titulo_Destino->open();
        F_Recebimento_Titulo_Conversao->showModal();
        delete F_Recebimento_Titulo_Conversao;
        F_Recebimento_Titulo_Conversao = nullptr;
        return;
    }
    // 4.
    F_Recebimento_Titulo_Banco = ui::create<TF_Recebimento_Titulo_Banco>(this);
    TF_Recebimento_Titulo_Banco *banco = F_Recebimento_Titulo_Banco;
    banco->DateEdit1->setDate(DataBase->date());
    banco->Label9->setText(platform::formatCurrency(QStringLiteral("#,###,###,##0.00"), total));
    // A single work row lends its title number to the document; with two or more the document
    // reads "DIVERSOS".
    banco->Edit7->setText(Q_Recebimento_Titulo->recordCount() < 2
                              ? Q_Recebimento_Titulo->fieldByName(QStringLiteral("NUMERO_TITULO")).asString()
                              : QStringLiteral("DIVERSOS"));
    // The company's history code and index name are proposed to the user. If the company is not
    // found, the fields keep what the window gave them.
    if (const platform::db::Row r =
            platform::db::selectRow(BaseDados(), kHistoricoEmpresa, {{"CODIGO_EMPRESA", EmpresaDaLiquidacao()}})) {
        banco->Edit5->setText(r[QStringLiteral("CODIGO_HISTORICO")].asString());
        // Called by hand because setting the text in code is not leaving the field.
        banco->Edit5Exit(nullptr);
        banco->Label14->setText(r[QStringLiteral("DESCRICAO")].asString());
    }
    banco->operacao = QStringLiteral("N");
    banco->showModal();
    delete banco;
    F_Recebimento_Titulo_Banco = nullptr;
}

// The company passed on is the title's own, from the row, and not the one chosen in the boxes.
void TF_Recebimento_Titulo::b_detalhesClick(QObject *)
{
    if (!Q_Titulo_Aberto->active() || Q_Titulo_Aberto->isEmpty())
        return;
    contas_receber::ConsultaTituloReceber(
        this, Q_Titulo_Aberto->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asInteger(),
        Q_Titulo_Aberto->fieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).asId());
}

// Opens the cheque list for a new settlement. A number is drawn from the cheque sequence and only
// cheques with a higher key are read, so those made earlier stay out: if 500 is drawn, cheques 501
// and up belong to the list. The drawn number is used up as a marker and leaves a gap in the keys.
void TF_Recebimento_Titulo::AbreChequesNovos()
{
    Q_Cheque_Pre->close();
    Q_Cheque_Pre->paramByName(QStringLiteral("ULTIMA_SEQUENCE"))
        .setValue(qint64(ProximoSequencial(QStringLiteral("zorva_fin.sq_cheque_pre"))));
    Q_Cheque_Pre->paramByName(QStringLiteral("DATA")).setValue(DataBase->date());
    Q_Cheque_Pre->open();
}

void TF_Recebimento_Titulo::Q_Cheque_PreAfterOpen(platform::db::Dataset &d)
{
    for (const char *c : {"VALOR", "VALOR_BAIXADO", "ACRESCIMO", "DESCONTO"})
        d.fieldByName(QString::fromLatin1(c)).setDisplayFormat(QStringLiteral("##,###,##0.00"));
}

// Counted before the new row joins the dataset, so it is the number of cheques already there: 0
// for the first, 2 for the third.
void TF_Recebimento_Titulo::Q_Cheque_PreBeforeInsert(platform::db::Dataset &d)
{
    v_total_cheques_inserido = d.isEmpty() ? 0 : d.recordCount();
}

// Fills in a new cheque before the user types. Key and date matter beyond the row itself: the key
// is drawn after the marker of AbreChequesNovos, so it is higher, and the date is the base date,
// so the cheque meets both conditions of the query when it is read again. Company and local
// company both get the settlement's company.
void TF_Recebimento_Titulo::Q_Cheque_PreAfterInsert(platform::db::Dataset &d)
{
    auto f = [&d](const char *nome) -> platform::db::Field & { return d.fieldByName(QString::fromLatin1(nome)); };
    const int empresa = EmpresaDaLiquidacao();
    f("TIPO_PESSOA").setValue(QStringLiteral("F"));
    f("CODIGO_EMPRESA").setValue(empresa);
    f("CODIGO_EMPRESA_LOCAL").setValue(empresa);
    f("NUMERO_COBRANCA").setValue(0);
    f("DATA").setValue(DataBase->date());
    f("SEQUENCIAL_CHEQUE_PRE").setValue(qint64(ProximoSequencial(QStringLiteral("zorva_fin.sq_cheque_pre"))));
    // The representative comes from the work row under the cursor; without work rows the field is
    // left unset.
    if (Q_Recebimento_Titulo->active() && !Q_Recebimento_Titulo->isEmpty())
        f("CODIGO_REPRESENTANTE")
            .setValue(Q_Recebimento_Titulo->fieldByName(QStringLiteral("CODIGO_REPRESENTANTE")).value());
    if (janelaCheque) {
        const QVariant conta = platform::db::selectValue(BaseDados(), kContaPorNumero,
                                                         {{"NUMERO_CONTA", janelaCheque->numeroConta().trimmed()}});
        // An account number typed in the cheque window that does not exist gives up the new row:
        // the focus goes to the account, the insertion and the cached changes are dropped, and
        // Abort stops the code that asked for the row.
        if (conta.isNull()) {
            ui::messageDlg(QStringLiteral("Número de Conta Corrente Inválido !"), ui::MsgType::Error, ui::mbOK);
            janelaCheque->focaConta();
            Q_Cheque_Pre->cancel();
            Q_Cheque_Pre->cancelUpdates();
            throw platform::Abort();
        }
        f("SEQUENCIAL_CONTA_CORRENTE").setValue(conta);
    }
    // The kind proposed is the one set for cheques in the company's parameters; with no such
    // setting the user has to supply it.
    if (const platform::db::Row e =
            platform::db::selectRow(BaseDados(), kEspecieCheque, {{"CODIGO_EMPRESA", empresa}})) {
        f("CODIGO_ESPECIE").setValue(e[QStringLiteral("CODIGO_ESPECIE")].value());
        f("DESCRICAO_ESPECIE").setValue(e[QStringLiteral("DESCRICAO")].value());
    }
}

// Completes the row with the keys behind two typed codes. It runs at posting, so it sees the codes
// as last edited, whether the row is new or changed. An agency code is looked up within its bank,
// so both values are needed. A code that matches nothing writes a null key.
void TF_Recebimento_Titulo::Q_Cheque_PreBeforePost(platform::db::Dataset &d)
{
    auto f = [&d](const char *nome) -> platform::db::Field & { return d.fieldByName(QString::fromLatin1(nome)); };
    f("SEQUENCIAL_AGENCIA")
        .setValue(platform::db::selectValue(
            BaseDados(), kAgenciaCheque,
            {{"CODIGO_BANCO", f("CODIGO_BANCO").value()}, {"CODIGO_AGENCIA", f("CODIGO_AGENCIA").asString()}}));
    f("SEQUENCIAL_ESPECIE_TITULO")
        .setValue(platform::db::selectValue(BaseDados(), kEspecieTitulo,
                                            {{"CODIGO_ESPECIE", f("CODIGO_ESPECIE").asString()}}));
}
