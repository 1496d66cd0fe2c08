/*
 * Collects the bank movement that settles the marked titles at once: account, history, species,
 * document and date, with the work rows of the settlement window listed and totalled below.
 * Showing the window loads the defaults of the settlement type and locks what that type does not
 * let the user change. Leaving a field checks it and fills its dependents, and OK repeats the
 * account and document checks before the movement is recorded in one transaction. The rows belong
 * to F_Recebimento_Titulo's Q_Recebimento_Titulo, which the grid, the total, the item detail and
 * Cancel all use, so a change through one shows in the others.
 */
#include "U_Recebimento_Titulo_Banco.h"

#include "C_PesquisaGlobal.h"
#include "ContaRecebimento.h"
#include "LiquidacaoTitulos.h"
#include "U_PesquisaBase.h"
#include "U_Recebimento_Titulo.h"
#include "U_Recebimento_Titulo_Banco_Detalhe.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "controls/DBDateEdit.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"
#include "core/Format.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"
#include "db/Transaction.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

#include <QGroupBox>
#include <QScopeGuard>

using namespace platform::controls;
using platform::Currency;
namespace ui = platform::ui;
namespace lt = liquidacao_titulos;

TF_Recebimento_Titulo_Banco *F_Recebimento_Titulo_Banco = nullptr;

namespace {

// The account is left-joined, so a type without a fixed account still returns its row and its two
// permissions; NUMERO_CONTA is then null.
constexpr platform::TextConstant kTipoBaixaConta = uR"SQL(SELECT c.numero_conta, b.permite_alterar_conta,
       b.codigo_historico_bancario, b.permite_alterar_historico
  FROM zorva_fin.tipo_baixa b
  LEFT JOIN zorva_fin.conta_corrente c ON c.sequencial_conta_corrente = b.sequencial_conta_corrente
 WHERE b.codigo_tipo_baixa = :CODIGO_TIPO_BAIXA)SQL";
constexpr platform::TextConstant kHistorico = uR"SQL(SELECT h.descricao, h.codigo_especie_movimento,
       h.permite_alterar_especie
  FROM zorva_fin.historico_bancario h
 WHERE h.codigo_historico_bancario = :CODIGO_HISTORICO_BANCARIO)SQL";
// The code is the second column, the one b_historicoClick asks for with ResultField 2; changing
// the column order means changing that number too.
constexpr platform::TextConstant kPesquisaHistorico =
    uR"SQL(SELECT Descricao "Descrição", Codigo_Historico_Bancario "Código"
  FROM ZORVA_FIN.Historico_Bancario
 WHERE upper(Descricao) LIKE :WordSearch)SQL";
// Only species of tipo 'C' are offered. The statement has no :WordSearch parameter, which is why
// b_especieClick turns WordSearch off.
constexpr platform::TextConstant kPesquisaEspecie = uR"SQL(SELECT Codigo_Especie_Movimento "Espécie", tipo "Tipo"
  FROM ZORVA_FIN.Especie_Movimento
 WHERE tipo = 'C')SQL";
// The active accounts with their agency, of the company or its branches when the installation
// limits accounts to the local company (company 0: any), permitted for the type.
constexpr platform::TextConstant kPesquisaConta = uR"SQL(Select c.numero_conta "Conta", c.nome "Nome", a.nome "Agência"
  FROM zorva_fin.conta_corrente c
  LEFT JOIN zorva_fin.agencia a ON a.sequencial_agencia = c.sequencial_agencia
 WHERE c.ativa = 'S'
   AND upper(c.nome) LIKE :WordSearch
   AND (:CODIGO_EMPRESA = 0 OR c.codigo_empresa = :CODIGO_EMPRESA
        OR c.codigo_empresa IN (SELECT f.codigo_empresa_filial FROM zorva_fis.filial f
                                 WHERE f.codigo_empresa = :CODIGO_EMPRESA))
   AND zorva_fin.pkg_tipo_baixa__permissao_conta_corrente(:CODIGO_TIPO_BAIXA, c.sequencial_conta_corrente) = 1)SQL";

ZORVA_SQL_UNIT({"kTipoBaixaConta", kTipoBaixaConta}, {"kHistorico", kHistorico},
               {"kPesquisaHistorico", kPesquisaHistorico}, {"kPesquisaEspecie", kPesquisaEspecie},
               {"kPesquisaConta", kPesquisaConta});

// Ends the current action by throwing Abort after the message, so callers need no return of their
// own: Edit3Exit can use the account right after its check, and B_OKClick never reaches its
// transaction. A null foco leaves the focus where it is.
[[noreturn]] void recusa(QWidget *foco, const QString &texto)
{
    ui::messageDlg(texto, ui::MsgType::Error, ui::mbOK);
    if (foco)
        foco->setFocus(Qt::OtherFocusReason);
    throw platform::Abort();
}

// Only the value 1 turns a setting on; empty or non-numeric text converts to 0 and counts as off.
bool configuracao(const char *coluna)
{
    return LeConfiguracao(QString::fromLatin1(coluna)).toInt() == 1;
}

// Works on read-only and the background colour, not on the enabled state. A field accepts typing
// only when both allow it, so Edit3 enabled for a new movement still stays locked if the type
// forbids another account.
void editavel(DBEdit *e, bool sim)
{
    e->setReadOnly(!sim);
    PintaFundo(e, sim ? kCorJanela : kCorBotao);
}

} // namespace

TF_Recebimento_Titulo_Banco::TF_Recebimento_Titulo_Banco(QWidget *AOwner)
    : TFilter(AOwner, QStringLiteral("F_Recebimento_Titulo_Banco"))
{
    setCaption(QStringLiteral("Recebimento Título"));
    B_OK->setText(QStringLiteral("&OK"));
    B_Cancela->setText(QStringLiteral("&Cancela"));
    using namespace platform::ui::layout;
    auto legenda = [](const QString &t) { return make<QLabel>(QString(), text(t)); };
    // Takes the member pointer by reference so that the button make creates is stored in the
    // window's own field, where the handlers below find it.
    auto botao = [](SpeedButton *&b, const char *nome) {
        return make(b, nome, tooltip(QStringLiteral("Pesquisa")), glyph(QStyle::SP_FileDialogContentsView),
                    [](SpeedButton *s) { s->setToolButtonStyle(Qt::ToolButtonIconOnly); });
    };
    Column{
        margins(8, 8, 8, 8),
        Cells{columnStretch(3, 1),
              legenda(QStringLiteral("Conta")),
              make(Edit3, "Edit3", fixedWidth(110)),
              botao(b_conta, "b_conta"),
              make(Label12, "Label12", minWidth(260)),
              br(),
              legenda(QStringLiteral("Banco")),
              make(Label6, "Label6"),
              empty(),
              make(Label22, "Label22"),
              br(),
              legenda(QStringLiteral("Agência")),
              make(Label16, "Label16"),
              empty(),
              make(Label11, "Label11"),
              br(),
              legenda(QStringLiteral("Histórico")),
              make(Edit5, "Edit5", fixedWidth(110)),
              botao(b_historico, "b_historico"),
              make(Label13, "Label13"),
              br(),
              legenda(QStringLiteral("Espécie")),
              make(Edit6, "Edit6", fixedWidth(110)),
              botao(b_especie, "b_especie"),
              empty(),
              br(),
              legenda(QStringLiteral("Documento")),
              make(Edit7, "Edit7", fixedWidth(160)),
              empty(),
              empty(),
              br(),
              legenda(QStringLiteral("Data")),
              make(DateEdit1, "DateEdit1", fixedWidth(110)),
              empty(),
              empty(),
              br(),
              legenda(QStringLiteral("Total")),
              make(Label9, "Label9", bold()),
              empty(),
              make(Label14, "Label14")},
        grow(panel(make(GroupBox1, "GroupBox1", title(QStringLiteral("Títulos Selecionados"))),
                   Column{grow(make(DBGrid1, "DBGrid1", readOnly())),
                          Row{make(b_modifica, "b_modifica", text(QStringLiteral("Modifica")),
                                   glyph(QStyle::SP_FileDialogDetailedView),
                                   [](SpeedButton *s) { s->setToolButtonStyle(Qt::ToolButtonTextBesideIcon); }),
                              make(b_exclui, "b_exclui", text(QStringLiteral("Exclui")), glyph(QStyle::SP_TrashIcon),
                                   [](SpeedButton *s) { s->setToolButtonStyle(Qt::ToolButtonTextBesideIcon); }),
                              stretch()}})),
    }
        .attachTo(ClientArea);
    // The grid reads the settlement window's own data source instead of a copy, so it follows the
    // edits made through the item detail. Without that window it stays unbound.
    if (F_Recebimento_Titulo)
        DBGrid1->setDataSource(F_Recebimento_Titulo->DS_Recebimento_Titulo);
    DBGrid1->addColumn(QStringLiteral("CODIGO_ESPECIE"), QStringLiteral("Espécie"), 60);
    DBGrid1->addColumn(QStringLiteral("NUMERO_TITULO"), QStringLiteral("Título"), 100);
    DBGrid1->addColumn(QStringLiteral("VALOR_BRUTO"), QStringLiteral("Bruto"), 100);
    DBGrid1->addColumn(QStringLiteral("ACRESCIMOS"), QStringLiteral("Acréscimos"), 90);
    DBGrid1->addColumn(QStringLiteral("DESCONTOS"), QStringLiteral("Descontos"), 90);
    DBGrid1->addColumn(QStringLiteral("VALOR_LIQUIDO"), QStringLiteral("Líquido"), 100);
    // These start disabled and FormShow opens them according to operacao and the type's
    // permissions.
    for (QWidget *w : std::initializer_list<QWidget *>{Edit3, Edit6, DateEdit1, b_especie, b_exclui, b_conta})
        w->setEnabled(false);
    defineTamanhoCliente(640, 520);

    // The handlers are attached after the layout, because the controls they are set on exist only
    // once it has been built.
    Edit5->onExit = [this](QObject *s) { Edit5Exit(s); };
    Edit3->onExit = [this](QObject *s) { Edit3Exit(s); };
    Edit7->onExit = [this](QObject *s) { Edit7Exit(s); };
    b_historico->onClick = [this](QObject *s) { b_historicoClick(s); };
    b_especie->onClick = [this](QObject *s) { b_especieClick(s); };
    b_conta->onClick = [this](QObject *s) { b_contaClick(s); };
    b_modifica->onClick = [this](QObject *s) { b_modificaClick(s); };
    b_exclui->onClick = [this](QObject *s) { b_excluiClick(s); };
    DBGrid1->onDblClick = [this](QObject *s) { b_modificaClick(s); };
    // Setting key to 0 marks it as handled, so the grid does not also act on it. Enter opens the
    // detail like a double click; Ctrl+Delete removes the row only while the delete button is
    // enabled.
    DBGrid1->onKeyDown = [this](int &key, Qt::KeyboardModifiers mods) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            key = 0;
            b_modificaClick(DBGrid1);
        } else if (key == Qt::Key_Delete && (mods & Qt::ControlModifier) && b_exclui->isEnabled()) {
            key = 0;
            b_excluiClick(DBGrid1);
        }
    };
    // F3 in a field presses its search button, and only while that button is enabled, so the
    // keyboard obeys the same permissions as the mouse. The button pointer is captured by copy
    // because the loop variables are gone by the time a key is pressed.
    for (auto [edit, botaoPesquisa] :
         {std::pair{Edit3, b_conta}, std::pair{Edit5, b_historico}, std::pair{Edit6, b_especie}})
        AoPressionarTecla(edit, [b = botaoPesquisa](int &key) {
            if (key == Qt::Key_F3 && b->isEnabled()) {
                key = 0;
                b->performClick();
            }
        });
}

// The type comes from Edit3 of the settlement window, not from this window's Edit3, which holds
// the account number. Without that window, or with text that is not a number, the result is 0.
int TF_Recebimento_Titulo_Banco::TipoBaixa() const
{
    return F_Recebimento_Titulo ? F_Recebimento_Titulo->Edit3->text().trimmed().toInt() : 0;
}

void TF_Recebimento_Titulo_Banco::FormShow(QObject *Sender)
{
    TFilter::FormShow(Sender);
    // 1.
    if (configuracao("gera_doc_sequencial_bancario")) {
        // The number drawn serves twice: it is proposed as the document and later passed as the
        // movement's key in B_OKClick. Changing the text of Edit7 does not change the key.
        seq_movimento_bancario = ProximoSequencial(QStringLiteral("zorva_fin.sq_movimento_bancario"));
        Edit7->setText(QString::number(seq_movimento_bancario));
    }
    // 2.
    const bool nova = operacao == QLatin1String("N");
    // b_conta is left out here because it also depends on the type's permission, which is known
    // only after the type has been read below.
    for (QWidget *w : std::initializer_list<QWidget *>{Edit3, Edit6, DateEdit1, b_especie, b_exclui})
        w->setEnabled(nova);
    // 3.
    if (const platform::db::Row r =
            platform::db::selectRow(BaseDados(), kTipoBaixaConta, {{"CODIGO_TIPO_BAIXA", TipoBaixa()}})) {
        const bool alteraConta = r[QStringLiteral("PERMITE_ALTERAR_CONTA")].asInteger() != 0;
        const bool alteraHistorico = r[QStringLiteral("PERMITE_ALTERAR_HISTORICO")].asInteger() != 0;
        Edit3->setText(r[QStringLiteral("NUMERO_CONTA")].asString());
        editavel(Edit3, alteraConta);
        Edit5->setText(r[QStringLiteral("CODIGO_HISTORICO_BANCARIO")].asString());
        // The null sender keeps an empty history quiet while the window opens; a user leaving the
        // field empty gets the refusal. The call also fills the species from the history, so Edit5
        // must be set first.
        Edit5Exit(nullptr);
        editavel(Edit5, alteraHistorico);
        b_historico->setEnabled(alteraHistorico);
        b_conta->setEnabled(nova && alteraConta);
        // The account's bank and agency, shown without a message.
        if (const auto conta =
                lt::LeConta(BaseDados(), Edit3->text(), TipoBaixa(), conta_recebimento::EmpresaDasContas())) {
            // Edit7Exit checks the document against this account, so it must always match the
            // number shown in Edit3.
            seq_conta = conta->sequencial;
            conta_recebimento::MostraConta({Label12, Label6, Label22, Label16, Label11}, conta);
        }
    }
    AtualizaTotal();
}

// Fills the description and the species from the history code, and lets the species be changed
// only if that history permits it. A code that is not found clears both and locks the species.
// With a permission of 0, for example, Edit6 turns read-only and F3 in it does nothing, since
// b_especie is disabled.
void TF_Recebimento_Titulo_Banco::Edit5Exit(QObject *Sender)
{
    const QString codigo = Edit5->text().trimmed();
    if (codigo.isEmpty()) {
        Label13->setText(QStringLiteral("-"));
        if (Sender)
            recusa(Edit5, QStringLiteral("Histórico Inexistente !"));
        return;
    }
    const platform::db::Row r =
        platform::db::selectRow(BaseDados(), kHistorico, {{"CODIGO_HISTORICO_BANCARIO", codigo.toInt()}});
    Label13->setText(r ? r[QStringLiteral("DESCRICAO")].asString() : QString());
    Edit6->setText(r ? r[QStringLiteral("CODIGO_ESPECIE_MOVIMENTO")].asString() : QString());
    const bool alteraEspecie = r && r[QStringLiteral("PERMITE_ALTERAR_ESPECIE")].asInteger() != 0;
    editavel(Edit6, alteraEspecie);
    b_especie->setEnabled(alteraEspecie);
}

// Looks the account up by number, settlement type and company together, so a number is accepted
// only in that combination. A refusal throws before seq_conta is touched, leaving the previous
// account in place.
void TF_Recebimento_Titulo_Banco::Edit3Exit(QObject *)
{
    const auto conta = lt::LeConta(BaseDados(), Edit3->text(), TipoBaixa(), conta_recebimento::EmpresaDasContas());
    if (!conta)
        recusa(Edit3, QStringLiteral("Número de Conta Corrente Inválido !"));
    seq_conta = conta->sequencial;
    conta_recebimento::MostraConta({Label12, Label6, Label22, Label16, Label11}, conta);
}

// A document number counts as used per account and species, so the same number may serve another
// species or account. The check runs only when documents are numbered by sequence and an account
// is known.
void TF_Recebimento_Titulo_Banco::Edit7Exit(QObject *)
{
    if (!configuracao("gera_doc_sequencial_bancario") || seq_conta == 0)
        return;
    if (lt::DocumentoUsado(BaseDados(), seq_conta, Edit6->text(), Edit7->text()))
        recusa(Edit7, QStringLiteral("ATENÇÃO: Já existe este nº de documento para esta espécie e conta bancária !"));
}

void TF_Recebimento_Titulo_Banco::b_historicoClick(QObject *)
{
    FocaControle(Edit5);
    if (!F_PesquisaGlobal)
        return;
    F_PesquisaGlobal->Query->close();
    F_PesquisaGlobal->Query->setSql(kPesquisaHistorico);
    F_PesquisaGlobal->ResultField = 2;
    F_PesquisaGlobal->WordSearch = true;
    const QVariant v = F_PesquisaGlobal->Open();
    if (v.isNull())
        return;
    // Setting the text does not count as leaving the field, so the exit handler is called directly
    // to refresh the description and species. A cancelled search returned earlier and changed
    // nothing.
    Edit5->setText(v.toString());
    Edit5Exit(Edit5);
}

void TF_Recebimento_Titulo_Banco::b_especieClick(QObject *)
{
    FocaControle(Edit6);
    if (!F_PesquisaGlobal)
        return;
    F_PesquisaGlobal->Query->close();
    F_PesquisaGlobal->Query->setSql(kPesquisaEspecie);
    F_PesquisaGlobal->ResultField = 1;
    F_PesquisaGlobal->WordSearch = false;
    const QVariant v = F_PesquisaGlobal->Open();
    if (!v.isNull())
        Edit6->setText(v.toString());
}

void TF_Recebimento_Titulo_Banco::b_contaClick(QObject *)
{
    FocaControle(Edit3);
    const QVariant v = conta_recebimento::PesquisaConta(kPesquisaConta, TipoBaixa());
    if (v.isNull())
        return;
    Edit3->setText(v.toString());
    // The chosen account goes through the same check as a typed one, which also updates seq_conta
    // and the bank and agency labels.
    Edit3Exit(Edit3);
}

// Adds the net values of the rows held in the dataset, so it must be called again after each
// change to them. Rows of 1000.00 and 250.50 give 1250.50; the format always shows two decimals.
void TF_Recebimento_Titulo_Banco::AtualizaTotal()
{
    if (!F_Recebimento_Titulo)
        return;
    platform::db::Query &q = *F_Recebimento_Titulo->Q_Recebimento_Titulo;
    Currency total;
    if (q.active())
        for (platform::db::RecordWalk w(q); w.next();)
            total += q.fieldByName(QStringLiteral("VALOR_LIQUIDO")).asCurrency();
    Label9->setText(platform::formatCurrency(QStringLiteral("#,###,###,##0.00"), total));
}

void TF_Recebimento_Titulo_Banco::b_modificaClick(QObject *)
{
    ComDetalhe([](TF_Recebimento_Titulo_Banco_Detalhe &d, platform::db::Query &q) { d.AlteraRegistro(q); });
}

// Tests the button's state itself, so a call that does not come from a click on the button
// respects it too.
void TF_Recebimento_Titulo_Banco::b_excluiClick(QObject *)
{
    if (b_exclui->isEnabled())
        ComDetalhe([](TF_Recebimento_Titulo_Banco_Detalhe &d, platform::db::Query &q) { d.ExcluiRegistro(q); });
}

// Runs one action of the item detail on the current work row and then refreshes the total. It does
// nothing when there are no rows.
void TF_Recebimento_Titulo_Banco::ComDetalhe(
    const std::function<void(TF_Recebimento_Titulo_Banco_Detalhe &, platform::db::Query &)> &acao)
{
    if (!F_Recebimento_Titulo || F_Recebimento_Titulo->Q_Recebimento_Titulo->isEmpty())
        return;
    F_Recebimento_Titulo_Banco_Detalhe = ui::create<TF_Recebimento_Titulo_Banco_Detalhe>(this);
    // The guard deletes the detail and clears the global pointer on every way out, including an
    // exception thrown by the action; no later code can then find a dangling window there.
    auto libera = qScopeGuard([] {
        delete F_Recebimento_Titulo_Banco_Detalhe;
        F_Recebimento_Titulo_Banco_Detalhe = nullptr;
    });
    acao(*F_Recebimento_Titulo_Banco_Detalhe, *F_Recebimento_Titulo->Q_Recebimento_Titulo);
    AtualizaTotal();
}

// Records the movement and closes the window. The account is checked before the document because
// Edit7Exit relies on the seq_conta that Edit3Exit sets; either check throws on refusal, before
// the transaction exists.
void TF_Recebimento_Titulo_Banco::B_OKClick(QObject *)
{
    // 1.
    Edit3Exit(Edit3);
    Edit7Exit(Edit7);
    // 2.-8. in the one transaction of the service; nothing is written on a refusal.
    lt::Movimento m;
    m.numeroConta = Edit3->text();
    m.tipoBaixa = TipoBaixa();
    m.empresaConta = conta_recebimento::EmpresaDasContas();
    m.data = DateEdit1->date();
    m.historico = Edit5->text().trimmed().toInt();
    m.especie = Edit6->text();
    m.documento = Edit7->text();
    m.chave = seq_movimento_bancario;
    // Hands the service the same setting that governs Edit7Exit, so both apply the uniqueness rule
    // under the same condition.
    m.documentoUnico = configuracao("gera_doc_sequencial_bancario");
    platform::db::Transaction t(BaseDados());
    const auto r = lt::RegistraMovimento(BaseDados(), m);
    if (const auto *recusaMovimento = std::get_if<lt::Recusa>(&r)) {
        ui::messageDlg(lt::TextoRecusa(*recusaMovimento), ui::MsgType::Error, ui::mbOK);
        // Returning here skips both the commit and the base class's OK, so the window stays open
        // with the typed values and the user can correct them.
        return;
    }
    t.commit();
    // The settlement window reads its list again as this window closes (b_baixarClick): reading
    // it here as well would read the whole list twice.
    TFilter::B_OKClick(this);
}

// Discards the pending changes to the work rows before the window closes; otherwise they would
// stay cached in the settlement window's query, which outlives this one.
void TF_Recebimento_Titulo_Banco::B_CancelaClick(QObject *Sender)
{
    if (F_Recebimento_Titulo && F_Recebimento_Titulo->Q_Recebimento_Titulo->active())
        F_Recebimento_Titulo->Q_Recebimento_Titulo->cancelUpdates();
    TFilter::B_CancelaClick(Sender);
}
