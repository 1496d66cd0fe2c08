/*
 * Edits one row of the settlement's work query in place: the controls are bound to the data source
 * owned by F_Recebimento_Titulo, so what the user types lands in the row's fields and the methods
 * read it back from there. Leaving an amount runs Atualiza_Valor, which writes the dependent one
 * of gross and net; leaving an account runs ContaExit, which shows its description. FormShow
 * decides what may be changed, so an opener has to call HabilitaData and set somenteContas before
 * the window is shown. B_GravaClick and B_SairClick leave the outcome in Tag for the opener.
 */
#include "U_Recebimento_Titulo_Banco_Detalhe.h"

#include "C_PesquisaGlobal.h"
#include "LiquidacaoTitulos.h"
#include "U_PesquisaBase.h"
#include "U_Recebimento_Titulo.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "controls/DBDateEdit.h"
#include "controls/DBEdit.h"
#include "controls/DBMemo.h"
#include "controls/DBNumericEdit.h"
#include "controls/DBText.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

#include <QRadioButton>

using namespace platform::controls;
using platform::Currency;
using platform::db::DatasetState;
namespace ui = platform::ui;
namespace lt = liquidacao_titulos;

TF_Recebimento_Titulo_Banco_Detalhe *F_Recebimento_Titulo_Banco_Detalhe = nullptr;

namespace {

// The accounts valid for the local company (its own, or its head office's for a branch).
constexpr platform::TextConstant kPesquisaConta = uR"SQL(SELECT Descricao "Descrição", Conta "Conta Contábil"
  FROM ZORVA_FIS.Conta_Contabil c
 WHERE upper(c.descricao) LIKE :WordSearch
   AND (c.codigo_empresa = :CODIGO_EMPRESA
        OR c.codigo_empresa IN (SELECT f.codigo_empresa FROM zorva_fis.filial f
                                 WHERE f.codigo_empresa_filial = :CODIGO_EMPRESA)))SQL";

ZORVA_SQL_UNIT({"kPesquisaConta", kPesquisaConta});

// The query belongs to the settlement window, so it is looked up again at each call and is null
// while that window does not exist.
platform::db::Query *trabalho()
{
    return F_Recebimento_Titulo ? F_Recebimento_Titulo->Q_Recebimento_Titulo : nullptr;
}

// Needs the settlement window to exist; Atualiza_Valor and empresa test for it before they come
// here.
platform::db::Field &campo(const char *nome)
{
    return trabalho()->fieldByName(QString::fromLatin1(nome));
}

// A null field counts as 0, so a surcharge or discount left blank does not disturb the sums.
Currency valor(const char *nome)
{
    return campo(nome).isNull() ? Currency() : campo(nome).asCurrency();
}

} // namespace

TF_Recebimento_Titulo_Banco_Detalhe::TF_Recebimento_Titulo_Banco_Detalhe(QWidget *AOwner)
    : TF_DetailGrid2(AOwner, QStringLiteral("F_Recebimento_Titulo_Banco_Detalhe"))
{
    setCaption(QStringLiteral("Detalhes Recebimento Título"));
    platform::db::DataSource *ds = F_Recebimento_Titulo ? F_Recebimento_Titulo->DS_Recebimento_Titulo : nullptr;
    // Returns a step that binds a control to the named field, or leaves it unbound when there is
    // no settlement window. The name is held as a bare pointer, so pass a string literal or text
    // that outlives the layout.
    auto liga = [ds](const char *nomeCampo) {
        return [ds, nomeCampo](auto *w) {
            if (ds)
                w->bind(ds, QString::fromLatin1(nomeCampo));
        };
    };
    using namespace platform::ui::layout;
    auto legenda = [](const QString &t) { return make<QLabel>(QString(), text(t)); };
    auto busca = [](SpeedButton *&b, const char *nome) {
        return make(b, QString::fromLatin1(nome), glyph(QStyle::SP_FileDialogContentsView), fixedWidth(24));
    };
    auto quantia = [&liga](DBNumericEdit *&e, const char *nome, const char *nomeCampo) {
        return make(e, QString::fromLatin1(nome), liga(nomeCampo), fixedWidth(110),
                    [](DBNumericEdit *n) { n->setDecimals(2); });
    };
    auto conta = [&liga](DBEdit *&e, const char *nome, const char *nomeCampo) {
        return make(e, QString::fromLatin1(nome), liga(nomeCampo), fixedWidth(100));
    };
    // The make calls fill the member pointers while this tree is built, so anything that uses the
    // controls, such as the handlers further down, has to come after it.
    Column{
        margins(8, 8, 8, 8),
        Cells{columnStretch(5, 1),
              legenda(QStringLiteral("Título")),
              make(DBText1, "DBText1", liga("CODIGO_ESPECIE"), bold()),
              span(1, 2, make(DBText2, "DBText2", liga("NUMERO_TITULO"), bold())),
              legenda(QStringLiteral("Vencimento")),
              make(DBText3, "DBText3", liga("DATA_VENCIMENTO")),
              br(),
              legenda(QStringLiteral("Valor")),
              span(1, 3, make(DBText4, "DBText4", liga("VALOR"))),
              legenda(QStringLiteral("Valor em Aberto")),
              make(DBText5, "DBText5", liga("VALOR_ABERTO")),
              br(),
              legenda(QStringLiteral("Data")),
              span(1, 3, make(RevizuDBDateTimeEdit1, "RevizuDBDateTimeEdit1", liga("DATA"), fixedWidth(110))),
              br(),
              make(Radio_Bruto, "Radio_Bruto", text(QStringLiteral("&Bruto")), checked()),
              span(1, 3, quantia(DBEdit1, "DBEdit1", "VALOR_BRUTO")),
              br(),
              make(Radio_Liquido, "Radio_Liquido", text(QStringLiteral("&Líquido"))),
              span(1, 3, quantia(DBEdit6, "DBEdit6", "VALOR_LIQUIDO")),
              br(),
              legenda(QStringLiteral("Acréscimo 1")),
              quantia(DBEdit7, "DBEdit7", "ACRESCIMO1"),
              conta(DBEdit11, "DBEdit11", "CONTA_CA1"),
              busca(b_ca1, "b_ca1"),
              span(1, 2, make(Label22, "Label22")),
              br(),
              legenda(QStringLiteral("Acréscimo 2")),
              quantia(DBEdit8, "DBEdit8", "ACRESCIMO2"),
              conta(DBEdit12, "DBEdit12", "CONTA_CA2"),
              busca(b_ca2, "b_ca2"),
              span(1, 2, make(Label1, "Label1")),
              br(),
              legenda(QStringLiteral("Desconto 1")),
              quantia(DBEdit9, "DBEdit9", "DESCONTO1"),
              conta(DBEdit13, "DBEdit13", "CONTA_CD1"),
              busca(b_cd1, "b_cd1"),
              span(1, 2, make(Label2, "Label2")),
              br(),
              legenda(QStringLiteral("Desconto 2")),
              quantia(DBEdit10, "DBEdit10", "DESCONTO2"),
              conta(DBEdit14, "DBEdit14", "CONTA_CD2"),
              busca(b_cd2, "b_cd2"),
              span(1, 2, make(Label3, "Label3"))},
        legenda(QStringLiteral("Observações")),
        grow(make(DBMemo1, "DBMemo1", liga("OBSERVACAO"))),
    }
        .attachTo(ClientArea);
    // Closed by default. An opener that wants the date changed calls HabilitaData(true) before the
    // show, because FormShow looks at this state to choose the first field.
    RevizuDBDateTimeEdit1->setEnabled(false);
    DBMemo1->setMinimumHeight(60);
    defineTamanhoCliente(620, 400);

    // Listening to Radio_Bruto alone is enough: the two radio buttons exclude each other, so
    // choosing net also toggles this one. Its initial check happened before this connection, which
    // is why FormShow calls Verifica_Opcao itself.
    QObject::connect(Radio_Bruto, &QRadioButton::toggled, this, [this] { Verifica_Opcao(); });
    for (DBNumericEdit *e : {DBEdit1, DBEdit6, DBEdit7, DBEdit8, DBEdit9, DBEdit10})
        e->onExit = [this](QObject *) { Atualiza_Valor(); };
    for (auto [edit, botao] : {std::pair{DBEdit11, b_ca1}, std::pair{DBEdit12, b_ca2}, std::pair{DBEdit13, b_cd1},
                               std::pair{DBEdit14, b_cd2}}) {
        // The pointer is copied into the handler, since the loop's own variables are gone by the
        // time the user leaves the field.
        edit->onExit = [this, e = edit](QObject *) { ContaExit(e); };
        botao->onClick = [this, e = edit](QObject *) { ContaClick(e); };
        AoPressionarTecla(edit, [b = botao](int &key) {
            // F3 stands for the search button, and only while that button is enabled, so an
            // account closed by the company's permissions stays closed to the keyboard too.
            if (key == Qt::Key_F3 && b->isEnabled()) {
                key = 0;
                b->performClick();
            }
        });
    }
}

TF_Recebimento_Titulo_Banco_Detalhe::~TF_Recebimento_Titulo_Banco_Detalhe()
{
    // The global is cleared only when it still points here, so destroying an older window does not
    // drop a newer one.
    if (F_Recebimento_Titulo_Banco_Detalhe == this)
        F_Recebimento_Titulo_Banco_Detalhe = nullptr;
}

bool TF_Recebimento_Titulo_Banco_Detalhe::devolucao() const
{
    return F_Recebimento_Titulo && F_Recebimento_Titulo->devolucao;
}

// In return mode the company comes from the current row, as long as there is one to read;
// otherwise it is the settlement's own. It decides the permissions, the account descriptions and
// the account search, and is 0 without a settlement window.
int TF_Recebimento_Titulo_Banco_Detalhe::empresa() const
{
    if (devolucao() && trabalho() && trabalho()->active() && !trabalho()->isEmpty())
        return campo("CODIGO_EMPRESA_LOCAL").asInteger();
    return F_Recebimento_Titulo ? F_Recebimento_Titulo->EmpresaDaLiquidacao() : 0;
}

void TF_Recebimento_Titulo_Banco_Detalhe::HabilitaData(bool sim)
{
    RevizuDBDateTimeEdit1->setEnabled(sim);
    PintaFundo(RevizuDBDateTimeEdit1, sim ? kCorJanela : kCorBotao);
}

void TF_Recebimento_Titulo_Banco_Detalhe::FormShow(QObject *Sender)
{
    // 1.
    DBEdit6->setEnabled(true);
    // Chosen before the base FormShow runs: the date when the opener opened it, otherwise the
    // amount that is typed in the current mode, gross or net.
    FirstTabField = RevizuDBDateTimeEdit1->isEnabled() ? static_cast<QWidget *>(RevizuDBDateTimeEdit1)
                    : Radio_Bruto->isChecked()         ? static_cast<QWidget *>(DBEdit1)
                                                       : static_cast<QWidget *>(DBEdit6);
    TF_DetailGrid2::FormShow(Sender);
    B_Novo->setEnabled(false);
    Novo1->setEnabled(false);
    // 2.
    Verifica_Opcao();
    // 3.
    const lt::Permissoes p = lt::LePermissoes(BaseDados(), empresa());
    // One line per surcharge or discount: account edit, its search button, whether the account may
    // be changed, the amount, and whether the amount may be changed. The two permissions are
    // independent, so an amount can be open while its account is closed.
    const std::tuple<DBEdit *, SpeedButton *, bool, DBNumericEdit *, bool> linhas[] = {
        {DBEdit11, b_ca1, p.contaAcrescimo1, DBEdit7, p.valorAcrescimo1},
        {DBEdit12, b_ca2, p.contaAcrescimo2, DBEdit8, p.valorAcrescimo2},
        {DBEdit13, b_cd1, p.contaDesconto1, DBEdit9, p.valorDesconto1},
        {DBEdit14, b_cd2, p.contaDesconto2, DBEdit10, p.valorDesconto2}};
    for (const auto &[edit, botao, contaLivre, quantia, valorLivre] : linhas) {
        edit->setEnabled(contaLivre);
        PintaFundo(edit, contaLivre ? kCorJanela : kCorBotao);
        botao->setEnabled(contaLivre);
        quantia->setEnabled(valorLivre);
        // 4.
        ContaExit(edit);
    }
    // Has to come after Verifica_Opcao and the loop above, which enable and paint the same
    // amounts. The radio buttons are closed as well, because toggling one would run Verifica_Opcao
    // and repaint gross and net as open.
    if (somenteContas) {
        for (DBNumericEdit *e : {DBEdit1, DBEdit6, DBEdit7, DBEdit8, DBEdit9, DBEdit10}) {
            e->setReadOnly(true);
            PintaFundo(e, kCorBotao);
        }
        Radio_Bruto->setEnabled(false);
        Radio_Liquido->setEnabled(false);
    }
}

// Exactly one of gross and net is open at a time, and the open one is the one Atualiza_Valor
// computes from.
void TF_Recebimento_Titulo_Banco_Detalhe::Verifica_Opcao()
{
    const bool bruto = Radio_Bruto->isChecked();
    DBEdit1->setEnabled(bruto);
    PintaFundo(DBEdit1, bruto ? kCorJanela : kCorBotao);
    DBEdit6->setEnabled(!bruto);
    PintaFundo(DBEdit6, bruto ? kCorMenu : kCorJanela);
}

void TF_Recebimento_Titulo_Banco_Detalhe::Atualiza_Valor()
{
    platform::db::Query *q = trabalho();
    if (!q || !q->active() || q->isEmpty())
        return;
    const Currency acrescimos = valor("ACRESCIMO1") + valor("ACRESCIMO2");
    const Currency descontos = valor("DESCONTO1") + valor("DESCONTO2");
    // Fields can be written only while the row is in edit; a row already in edit or insert is left
    // in that state.
    if (q->state() == DatasetState::Browse)
        q->edit();
    // With gross 1000.00, surcharges 10.00 and 5.00 and a discount of 20.00, net becomes 1000.00 +
    // 15.00 - 20.00 = 995.00. In net mode, typing 995.00 gives back 995.00 - 15.00 + 20.00 =
    // 1000.00.
    if (Radio_Bruto->isChecked())
        campo("VALOR_LIQUIDO").setAsCurrency(valor("VALOR_BRUTO") + acrescimos - descontos);
    else
        campo("VALOR_BRUTO").setAsCurrency(valor("VALOR_LIQUIDO") - acrescimos + descontos);
}

// Any edit other than the first three is taken for the second discount's account, here and in
// rotuloDe, so a fifth account would need a branch in both.
const char *TF_Recebimento_Titulo_Banco_Detalhe::campoDe(DBEdit *edit) const
{
    return edit == DBEdit11   ? "CONTA_CA1"
           : edit == DBEdit12 ? "CONTA_CA2"
           : edit == DBEdit13 ? "CONTA_CD1"
                              : "CONTA_CD2";
}

QLabel *TF_Recebimento_Titulo_Banco_Detalhe::rotuloDe(DBEdit *edit) const
{
    return edit == DBEdit11 ? Label22 : edit == DBEdit12 ? Label1 : edit == DBEdit13 ? Label2 : Label3;
}

void TF_Recebimento_Titulo_Banco_Detalhe::ContaExit(DBEdit *edit)
{
    if (!trabalho() || !trabalho()->active() || trabalho()->isEmpty())
        return;
    // Blank or non-numeric text becomes code 0: " 123 " looks up 123, while "12a" looks up 0.
    // Nothing is refused here; a missing account is caught in B_GravaClick.
    const qint64 codigo = edit->text().trimmed().toLongLong();
    rotuloDe(edit)->setText(lt::DescricaoConta(BaseDados(), empresa(), codigo));
}

void TF_Recebimento_Titulo_Banco_Detalhe::ContaClick(DBEdit *edit)
{
    FocaControle(edit);
    if (!F_PesquisaGlobal)
        return;
    F_PesquisaGlobal->Query->close();
    F_PesquisaGlobal->Query->setSql(kPesquisaConta);
    F_PesquisaGlobal->Query->paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(empresa());
    F_PesquisaGlobal->ResultField = 2;
    F_PesquisaGlobal->WordSearch = true;
    const QVariant v = F_PesquisaGlobal->Open();
    // A null result means nothing was picked, and the row keeps its account.
    if (v.isNull())
        return;
    if (trabalho()->state() == DatasetState::Browse)
        trabalho()->edit();
    campo(campoDe(edit)).setValue(v);
    // The value was written to the field, not to the edit, so ContaExit relies on the bound edit
    // already showing it when it reads the text.
    ContaExit(edit);
}

void TF_Recebimento_Titulo_Banco_Detalhe::B_GravaClick(QObject *Sender)
{
    // 1.
    ExecutaOnExit();
    // Besides refreshing the dependent amount, this puts a browsed row into edit, which the two
    // field writes below need.
    Atualiza_Valor();
    // 2.
    campo("ACRESCIMOS").setAsCurrency(valor("ACRESCIMO1") + valor("ACRESCIMO2"));
    campo("DESCONTOS").setAsCurrency(valor("DESCONTO1") + valor("DESCONTO2"));
    // 3.
    const std::tuple<const char *, DBEdit *, const char *> exigidas[] = {
        {"ACRESCIMO1", DBEdit11, "Falta Conta Acréscimo 1 !"},
        {"ACRESCIMO2", DBEdit12, "Falta Conta Acréscimo 2 !"},
        {"DESCONTO1", DBEdit13, "Falta Conta Desconto 1 !"},
        {"DESCONTO2", DBEdit14, "Falta Conta Desconto 2 !"}};
    // An account is required only for an amount above 0, and an account of blanks counts as
    // missing. A surcharge of 10.00 without its account shows the message, moves the focus there
    // and aborts before anything is posted; 0 or null passes.
    for (const auto &[quantia, edit, texto] : exigidas)
        if (valor(quantia) > Currency() && campo(campoDe(edit)).asString().trimmed().isEmpty()) {
            ui::messageDlg(QString::fromUtf8(texto), ui::MsgType::Error, ui::mbOK);
            FocaControle(edit);
            throw platform::Abort();
        }
    // 4.
    if (devolucao() && !somenteContas) {
        // The returns wizard's settlement only confirms: the prepared amounts are recorded.
        Tag = 1;
        // The changes typed here are dropped on purpose, yet Tag is already 1, so the opener sees
        // a confirmation. The account check above has run by then, so a row lacking a required
        // account is not confirmed.
        trabalho()->cancel();
        closeForm();
        return;
    }
    TF_DetailGrid2::B_GravaClick(Sender);
    // Saved only when the row left the edit (a failed save keeps it in edit, the window open).
    const DatasetState estado = trabalho()->state();
    if (estado != DatasetState::Edit && estado != DatasetState::Insert)
        Tag = 1;
}

void TF_Recebimento_Titulo_Banco_Detalhe::B_SairClick(QObject *Sender)
{
    Tag = 0;
    // Return mode drops the pending edit and closes at once, without recomputing the amounts or
    // going through the base handler.
    if (devolucao()) {
        if (trabalho() && (trabalho()->state() == DatasetState::Edit || trabalho()->state() == DatasetState::Insert))
            trabalho()->cancel();
        closeForm();
        return;
    }
    ExecutaOnExit();
    Atualiza_Valor();
    TF_DetailGrid2::B_SairClick(Sender);
    // Set again because the base handler may run other code on the way out; leaving has to report
    // 0 whatever that code did.
    Tag = 0;
}
