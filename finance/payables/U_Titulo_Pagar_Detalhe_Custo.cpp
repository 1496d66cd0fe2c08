/*
 * Edits one share of a payable title's cost distribution: its value, expense item, cost object,
 * note and accounting history. The codes are checked when their field is left; the lookup buttons
 * write the chosen code and then call the same exit handler, so typed and looked-up codes get the
 * same treatment. The rules and queries come from custo_titulo_pagar, and this form feeds them
 * from the share's row and from the title's company. FormShow must run first, as it reads
 * plano_contas_unificado, which selects the queries, checks and captions used by the other
 * methods.
 */
#include "U_Titulo_Pagar_Detalhe_Custo.h"

#include "C_PesquisaGlobal5.h"
#include "CustoTituloPagar.h"
#include "U_Titulo_Pagar.h"
#include "U_Titulo_Pagar_Detalhe.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "controls/DBEdit.h"
#include "controls/DBMemo.h"
#include "controls/DBText.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"
#include "db/Statements.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

#include <QGroupBox>

using namespace platform::controls;
using platform::db::DatasetState;
using platform::db::Field;
using platform::db::Query;
namespace ui = platform::ui;
using namespace platform::ui::layout;

TF_Titulo_Pagar_Detalhe_Custo *F_Titulo_Pagar_Detalhe_Custo = nullptr;

namespace {

QVariant numero(const Field &f)
{
    // A blank field becomes a null value, not zero or empty text. Otherwise the text is just
    // trimmed and not converted, so " 12 " is passed on as "12".
    return f.isBlank() ? QVariant() : QVariant(f.asString().trimmed());
}

// The title the share belongs to.
Field &doTitulo(const char *nome)
{
    // Both the list form and the field must exist. FormShow returns early when the form is
    // missing, but the other handlers reach this without a test.
    return F_Titulo_Pagar->Q_TituloPagar->fieldByName(QString::fromLatin1(nome));
}

} // namespace

QString TF_Titulo_Pagar_Detalhe_Custo::SqlPesquisaEmpenho(bool unificado)
{
    return custo_titulo_pagar::SqlPesquisaEmpenho(unificado);
}

QString TF_Titulo_Pagar_Detalhe_Custo::SqlPesquisaObjeto(bool unificado)
{
    return custo_titulo_pagar::SqlPesquisaObjeto(unificado);
}

TF_Titulo_Pagar_Detalhe_Custo::TF_Titulo_Pagar_Detalhe_Custo(QWidget *AOwner)
    : TF_DetailGrid2(AOwner, QStringLiteral("F_Titulo_Pagar_Detalhe_Custo"))
{
    setCaption(QStringLiteral("Distribuição Financeira"));
    platform::db::DataSource *ds = F_Titulo_Pagar_Detalhe ? F_Titulo_Pagar_Detalhe->DS_Custo_Titulo_Pagar : nullptr;
    // The totals come from a source of their own, apart from the share's row. Without the detail
    // form both are null and the controls stay unbound.
    platform::db::DataSource *totais = F_Titulo_Pagar_Detalhe ? F_Titulo_Pagar_Detalhe->DS_Total_Custo : nullptr;
    auto liga = [](platform::db::DataSource *fonte, const char *campo) {
        return [fonte, campo](auto *w) {
            if (fonte)
                w->bind(fonte, QString::fromLatin1(campo));
        };
    };
    auto rotulo = [](const char *nome, const char *texto, int largura) {
        return make<QLabel>(QString::fromLatin1(nome), text(QString::fromUtf8(texto)), fixedWidth(largura));
    };
    auto busca = [](SpeedButton *&b, const char *nome) {
        return make(b, QString::fromLatin1(nome), glyph(QStyle::SP_FileDialogContentsView), fixedWidth(24));
    };
    // Makes the bold description shown beside a code. It is bound to a field of the share, so the
    // handlers update the screen by setting that field.
    auto nome = [&liga, ds](DBText *&t, const char *objeto, const char *campo) {
        return grow(make(t, QString::fromLatin1(objeto), liga(ds, campo), bold(), textColor(QColor(0, 0, 128))));
    };
    constexpr int L = 120;
    Column{
        margins(8, 8, 8, 8),
        spacing(4),
        Row{rotulo("Label_Valor", "Valor", L), make(DBEdit1, "DBEdit1", liga(ds, "VALOR"), fixedWidth(110)), stretch()},
        panel(make(GroupBox_Destino, "GroupBox_Destino", title(QStringLiteral("Destino"))),
              Column{spacing(3),
                     Row{make(Label_Empenho, "Label_Empenho", text(QStringLiteral("Empenho")), fixedWidth(L - 8)),
                         make(DBEdit3, "DBEdit3", liga(ds, "CODIGO_EMPENHO"), fixedWidth(110)),
                         busca(b_empenho, "b_empenho"), nome(DBText_Empenho, "DBText_Empenho", "DESCRICAO_EMPENHO")},
                     Row{rotulo("Label_Objeto", "Objeto Custo", L - 8),
                         make(DBEdit2, "DBEdit2", liga(ds, "CODIGO_OBJETO_CUSTO"), fixedWidth(110)),
                         busca(b_objeto, "b_objeto"), nome(DBText_Objeto, "DBText_Objeto", "DESCRICAO_OBJETO_CUSTO")},
                     Row{space(L - 8), make(L_Conta_Contabil, "L_Conta_Contabil", minWidth(360)), stretch()}}),
        Row{rotulo("Label_Observacao", "Observaçâo", L), grow(make(DBMemo1, "DBMemo1", liga(ds, "OBSERVACAO")))},
        panel(make(Panelhistorico, "Panelhistorico"),
              Row{noMargins(), rotulo("Label_Historico", "Histórico Contábil", L),
                  make(DBEdit4, "DBEdit4", liga(ds, "CODIGO_HISTORICO"), fixedWidth(110)),
                  busca(btn_historico, "btn_historico"),
                  nome(DBText_Historico, "DBText_Historico", "DESCRICAO_HISTORICO")}),
        Row{rotulo("Label_Distribuido", "Distribuído", L),
            make(DBText_Distribuido, "DBText_Distribuido", liga(totais, "VALOR_DISTRIBUIDO"), bold(), fixedWidth(120)),
            rotulo("Label_ADistribuir", "A Distribuir", 90),
            make(DBText_ADistribuir, "DBText_ADistribuir", liga(totais, "A_DISTRIBUIR"), bold(), fixedWidth(120)),
            stretch()}}
        .attachTo(ClientArea);
    DBMemo1->setMaxLength(500);
    DBMemo1->setMinimumHeight(70);
    defineTamanhoCliente(720, 330);

    b_empenho->onClick = [this](QObject *s) { b_empenhoClick(s); };
    b_objeto->onClick = [this](QObject *s) { b_objetoClick(s); };
    btn_historico->onClick = [this](QObject *s) { btn_historicoClick(s); };
    DBEdit3->onExit = [this](QObject *s) { DBEdit3Exit(s); };
    DBEdit2->onExit = [this](QObject *s) { DBEdit2Exit(s); };
    DBEdit4->onExit = [this](QObject *s) { DBEdit4Exit(s); };
    // F3 looks up; the expense field's always, the others' only while their button is enabled.
    for (auto [edit, botao, sempre] : {std::tuple{DBEdit3, b_empenho, true}, std::tuple{DBEdit2, b_objeto, false},
                                       std::tuple{DBEdit4, btn_historico, false}})
        AoPressionarTecla(edit, [botao, sempre](int &key) {
            // The button and the flag are captured by copy because the handler outlives the loop.
            // The buttons were created by the layout above, so this loop cannot move before it.
            if (key == Qt::Key_F3 && (sempre || botao->isEnabled())) {
                key = 0;
                botao->performClick();
            }
        });
}

TF_Titulo_Pagar_Detalhe_Custo::~TF_Titulo_Pagar_Detalhe_Custo()
{
    if (F_Titulo_Pagar_Detalhe_Custo == this)
        F_Titulo_Pagar_Detalhe_Custo = nullptr;
}

Field &TF_Titulo_Pagar_Detalhe_Custo::campo(const char *nome) const
{
    return F_Titulo_Pagar_Detalhe->Q_Custo_Titulo_Pagar->fieldByName(QString::fromLatin1(nome));
}

// Setting a field needs one of these two states, so the handlers ask this before writing to the
// share.
bool TF_Titulo_Pagar_Detalhe_Custo::editando() const
{
    const DatasetState s = F_Titulo_Pagar_Detalhe->Q_Custo_Titulo_Pagar->state();
    return s == DatasetState::Insert || s == DatasetState::Edit;
}

void TF_Titulo_Pagar_Detalhe_Custo::FormShow(QObject *Sender)
{
    FirstTabField = DBEdit1;
    // The base class runs first, and the steps below then adjust the state it leaves. Their order
    // matters, as later steps override what earlier ones enabled.
    TF_DetailGrid2::FormShow(Sender);
    if (!F_Titulo_Pagar_Detalhe || !F_Titulo_Pagar)
        return;
    // 1.
    B_Grava->setEnabled(true);
    Grava1->setEnabled(true);
    // In returns mode no further share can be started from this dialog; the menu item copies the
    // button's state.
    B_Novo->setEnabled(F_Titulo_Pagar->utiliza_devolucao != 1);
    Novo1->setEnabled(B_Novo->isEnabled());
    // Must be read before the steps below that test it. A value that is not a number converts to
    // 0, which means the plan is not unified.
    plano_contas_unificado = LeConfiguracao(QStringLiteral("plano_contas_unificado")).toInt();
    // 2. A share of an advance keeps its expense item and object.
    const bool fixa = campo("ORIGEM").asString().trimmed() == QLatin1String("A");
    // The casts give the list one element type, which the controls' different classes would not
    // let the compiler deduce.
    for (QWidget *w : {static_cast<QWidget *>(DBEdit3), static_cast<QWidget *>(DBEdit2),
                       static_cast<QWidget *>(b_objeto), static_cast<QWidget *>(b_empenho)})
        w->setEnabled(!fixa);
    // 3.
    if (F_Titulo_Pagar_Detalhe->Q_Custo_Titulo_Pagar->state() == DatasetState::Insert)
        L_Conta_Contabil->clear();
    else
        MostraConta();
    // Limited to a share already in edit because verifica_conta_contabil puts a browsed row into
    // edit, and merely showing a share must not do that.
    if (F_Titulo_Pagar_Detalhe->Q_Custo_Titulo_Pagar->state() == DatasetState::Edit && plano_contas_unificado == 1)
        verifica_conta_contabil(numero(campo("CODIGO_EMPENHO")));
    // 4.
    Label_Empenho->setText(plano_contas_unificado == 1 ? QStringLiteral("Conta Contábil") : QStringLiteral("Empenho"));
    // With a unified plan the code typed is itself captioned as the account, so the separate
    // account line is hidden.
    L_Conta_Contabil->setVisible(plano_contas_unificado != 1);
    // 5.
    Panelhistorico->setVisible(custo_titulo_pagar::VisualizaHistorico(BaseDados()));
    // 6. A closed invoice.
    if (F_Titulo_Pagar_Detalhe->v_nota_entrada_fechado) {
        // Kept last: the steps above enable the save button and may enable the destination's
        // fields, and would undo this if they ran after it.
        HabilitaControles(GroupBox_Destino, false);
        for (QWidget *w :
             {static_cast<QWidget *>(DBEdit1), static_cast<QWidget *>(B_Novo), static_cast<QWidget *>(B_Grava)})
            w->setEnabled(false);
    }
}

void TF_Titulo_Pagar_Detalhe_Custo::verifica_conta_contabil(const QVariant &codigo_empenho)
{
    // The account is looked up for the expense code together with the title's company, so the same
    // code may lead to a different rule in another company.
    const auto conta =
        custo_titulo_pagar::ContaDoEmpenho(BaseDados(), codigo_empenho, numero(doTitulo("CODIGO_EMPRESA")));
    Query &q = *F_Titulo_Pagar_Detalhe->Q_Custo_Titulo_Pagar;
    // The rule may write to the share below, so a row being browsed is put in edit first.
    if (!editando())
        q.edit();
    const bool fixa = campo("ORIGEM").asString().trimmed() == QLatin1String("A");
    const auto regra = custo_titulo_pagar::AplicaRegraConta(conta, fixa);
    // There are three outcomes. No object in the rule leaves the share's object as it is; an
    // object that is null clears both the code and the description; an object with a value sets
    // both.
    if (regra.objeto) {
        campo("CODIGO_OBJETO_CUSTO").setValue(*regra.objeto);
        campo("DESCRICAO_OBJETO_CUSTO").setValue(regra.objeto->isNull() ? QVariant() : QVariant(regra.descricaoObjeto));
    }
    // The edit and its button follow the same flag. DBEdit2Exit relies on the read-only state to
    // skip its check, and F3 on this field relies on the button's state.
    DBEdit2->setReadOnly(!regra.objetoAberto);
    b_objeto->setEnabled(regra.objetoAberto);
}

void TF_Titulo_Pagar_Detalhe_Custo::MostraConta()
{
    // Fills the unbound label from the expense, the company and the object, so it has to be called
    // explicitly when the text should follow a change.
    L_Conta_Contabil->setText(custo_titulo_pagar::ContaDoObjeto(BaseDados(), numero(campo("CODIGO_EMPENHO")),
                                                                numero(doTitulo("CODIGO_EMPRESA")),
                                                                numero(campo("CODIGO_OBJETO_CUSTO"))));
}

void TF_Titulo_Pagar_Detalhe_Custo::DBEdit3Exit(QObject *)
{
    // An empty code is let through so that the user can leave the field; B_GravaClick refuses it
    // when saving.
    if (!DBEdit3->isEnabled() || DBEdit3->text().trimmed().isEmpty() || !editando())
        return;
    const bool unificado = plano_contas_unificado == 1;
    if (unificado)
        verifica_conta_contabil(numero(campo("CODIGO_EMPENHO")));
    const auto descricao = custo_titulo_pagar::EmpenhoPermitido(BaseDados(), numero(campo("CODIGO_EMPENHO")),
                                                                numero(doTitulo("CODIGO_EMPRESA")), unificado);
    // After the message the focus returns to the field, and the exception stops whatever action
    // caused the exit, so a refused code does not go on to the statements after it.
    if (!descricao) {
        ui::messageDlg(custo_titulo_pagar::MensagemEmpenhoRecusado(unificado), ui::MsgType::Warning, ui::mbOK);
        FocaControle(DBEdit3);
        throw platform::Abort();
    }
    // Reached just for an accepted code, so the description written always belongs to the code in
    // the row.
    campo("DESCRICAO_EMPENHO").setValue(*descricao);
}

void TF_Titulo_Pagar_Detalhe_Custo::DBEdit2Exit(QObject *)
{
    // When the object cannot be typed there is nothing to check; just the account text is brought
    // up to date.
    if (!DBEdit2->isEnabled() || DBEdit2->isReadOnly()) {
        MostraConta();
        return;
    }
    if (DBEdit2->text().trimmed().isEmpty() || !editando())
        return;
    const bool unificado = plano_contas_unificado == 1;
    // Applying the account's rule can replace the object just typed. The check below therefore
    // reads the code from the field again instead of using the edit's text.
    if (unificado)
        verifica_conta_contabil(numero(campo("CODIGO_EMPENHO")));
    const auto descricao = custo_titulo_pagar::ObjetoPermitido(BaseDados(), numero(campo("CODIGO_EMPENHO")),
                                                               numero(campo("CODIGO_OBJETO_CUSTO")),
                                                               numero(doTitulo("CODIGO_EMPRESA")), unificado);
    // Refused in the same way as the expense code: message, focus back, and an exception that ends
    // the handler before the description changes.
    if (!descricao) {
        ui::messageDlg(custo_titulo_pagar::MensagemObjetoRecusado(unificado), ui::MsgType::Warning, ui::mbOK);
        FocaControle(DBEdit2);
        throw platform::Abort();
    }
    campo("DESCRICAO_OBJETO_CUSTO").setValue(*descricao);
    MostraConta();
}

void TF_Titulo_Pagar_Detalhe_Custo::DBEdit4Exit(QObject *)
{
    // Unlike the other two codes, the history is not refused here: the lookup's result is stored
    // as the description, with no message and no exception.
    if (editando())
        campo("DESCRICAO_HISTORICO")
            .setValue(custo_titulo_pagar::DescricaoHistorico(BaseDados(), numero(campo("CODIGO_HISTORICO"))));
}

void TF_Titulo_Pagar_Detalhe_Custo::b_empenhoClick(QObject *)
{
    FocaControle(DBEdit3);
    // The search runs for the title's company, which the callback sets on the query. A null result
    // leaves the share unchanged.
    const QVariant v = F_PesquisaGlobal5->Open(
        SqlPesquisaEmpenho(plano_contas_unificado == 1), 2, 1, 1, pgWordSearch, {},
        [](Query &q) { q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(numero(doTitulo("CODIGO_EMPRESA"))); });
    if (v.isNull() || !editando())
        return;
    campo("CODIGO_EMPENHO").setValue(v);
    // Setting the field from code does not leave the edit, so the exit handler is called directly
    // to check the code and fill the description. It tests the edit's text, and so relies on the
    // bound edit already showing the new value.
    DBEdit3Exit(DBEdit3);
}

void TF_Titulo_Pagar_Detalhe_Custo::b_objetoClick(QObject *)
{
    FocaControle(DBEdit2);
    const bool unificado = plano_contas_unificado == 1;
    // The rule is applied before the search, so that the share's fields and the object's read-only
    // state match the current account when the list opens.
    if (unificado)
        verifica_conta_contabil(numero(campo("CODIGO_EMPENHO")));
    const QVariant empenho = numero(campo("CODIGO_EMPENHO"));
    // Becomes 1 when the unified account has more than one object and 0 otherwise: 3 objects give
    // 1, a single one gives 0. Without a unified plan the && stops before the account is looked
    // up.
    const int varios =
        unificado &&
        custo_titulo_pagar::ContaDoEmpenho(BaseDados(), empenho, numero(doTitulo("CODIGO_EMPRESA"))).objetos > 1;
    const QVariant v = F_PesquisaGlobal5->Open(SqlPesquisaObjeto(unificado), 2, 1, 1, pgWordSearch, {}, [&](Query &q) {
        // Both forms of the query take the expense code, but the second parameter differs: VARIOS
        // for the unified plan, the company for the other. It must match the SQL chosen by the
        // same flag.
        q.paramByName(QStringLiteral("CODIGO_EMPENHO")).setValue(empenho);
        if (unificado)
            q.paramByName(QStringLiteral("VARIOS")).setValue(varios);
        else
            q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(numero(doTitulo("CODIGO_EMPRESA")));
    });
    if (v.isNull() || !editando())
        return;
    campo("CODIGO_OBJETO_CUSTO").setValue(v);
    // Runs the same check as typing the code, and also refreshes the account text.
    DBEdit2Exit(DBEdit2);
}

void TF_Titulo_Pagar_Detalhe_Custo::btn_historicoClick(QObject *)
{
    FocaControle(DBEdit4);
    const QVariant v = F_PesquisaGlobal5->Open(custo_titulo_pagar::SqlPesquisaHistorico(), 1, 2, 1, pgWordSearch);
    if (v.isNull() || !editando())
        return;
    campo("CODIGO_HISTORICO").setValue(v);
    // Called directly because the field was set from code; it fills in the description of the
    // chosen history.
    DBEdit4Exit(DBEdit4);
}

void TF_Titulo_Pagar_Detalhe_Custo::B_GravaClick(QObject *Sender)
{
    // Tested ahead of both ways of saving, so a share with no expense code is not posted in
    // returns mode either.
    if (campo("CODIGO_EMPENHO").isBlank()) {
        ui::messageDlg(QStringLiteral("Cadastre um empenho válido!"), ui::MsgType::Information, ui::mbOK);
        FocaControle(DBEdit3);
        throw platform::Abort();
    }
    if (F_Titulo_Pagar->utiliza_devolucao == 1) {
        // The returns wizard holds the transaction: the share is applied in it.
        Query &q = *F_Titulo_Pagar_Detalhe->Q_Custo_Titulo_Pagar;
        try {
            // Runs inside the try, ahead of the post, so an exception from it stops the save and
            // gets the same handling as a failed post.
            ExecutaOnExit();
            // The order is fixed: the post puts the row in the cache, applyUpdates sends it to the
            // database, and commitUpdates then clears the cache's pending change.
            q.post();
            q.applyUpdates();
            q.commitUpdates();
        } catch (...) {
            // If applyUpdates fails, the post has already taken the row to Browse; it is put back
            // in edit so that the user can correct it and save again. If the post itself fails
            // with the row still in insert or edit, its state is left alone.
            if (q.state() == DatasetState::Browse && !q.isEmpty())
                q.edit();
            // Passed on so that the caller learns of the failure; the dialog also stays open,
            // because closeForm is not reached.
            throw;
        }
        closeForm();
        return;
    }
    TF_DetailGrid2::B_GravaClick(Sender);
}
