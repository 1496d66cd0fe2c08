/*
 * Turns the current row of F_Titulo_Pagar into further titles, one for each turn of a loop. The
 * two radio groups decide which inputs are shown and fill them from that row. B_OKClick saves a
 * pending title first, reads its value, key and number once, and then has parcelas_titulo_pagar
 * work out each due date and number and create the title in a transaction of its own. It needs
 * both F_Titulo_Pagar and F_Titulo_Pagar_Detalhe to exist, while the radio handlers also work
 * without the first. Failed input checks go through recusa, which ends the action with Abort.
 */
#include "U_GerarParcelasContasPagar.h"

#include "C_PesquisaGlobal2.h"
#include "ParcelasTituloPagar.h"
#include "U_FuncoesTexto.h"
#include "U_PesquisaBase.h"
#include "U_Titulo_Pagar.h"
#include "U_Titulo_Pagar_Detalhe.h"
#include "U_ZORVA.h"
#include "controls/DBDateEdit.h"
#include "controls/DBEdit.h"
#include "controls/DBRadioGroup.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"
#include "core/Format.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"
#include "db/Transaction.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

using namespace platform::controls;
using platform::Currency;
namespace ui = platform::ui;
namespace parcelas = parcelas_titulo_pagar;

TF_GerarParcelasContasPagar *F_GerarParcelasContasPagar = nullptr;

namespace {

constexpr platform::TextConstant kPesquisaLocal = uR"SQL(SELECT /*PRG #4043*/ e.codigo_empresa AS "Código Empresa",
       e.razao_social AS "Razão Social"
  FROM zorva_fis.empresa e
 WHERE e.codigo_empresa IN (SELECT p.codigo_empresa FROM zorva.empresas_permitidas p))SQL";
constexpr platform::TextConstant kNomeLocal = uR"SQL(SELECT /*PRG #4043*/ e.razao_social
  FROM zorva_fis.empresa e
 WHERE e.codigo_empresa = CAST(:CODIGO_EMPRESA AS numeric))SQL";

ZORVA_SQL_UNIT({"kPesquisaLocal", kPesquisaLocal}, {"kNomeLocal", kNomeLocal});

// Does not return: the message comes first, then the focus moves to the field at fault, and Abort
// unwinds the caller. Callers can therefore use it as a plain statement and rely on the condition
// being false afterwards.
[[noreturn]] void recusa(QWidget *foco, const QString &texto, ui::MsgType tipo)
{
    ui::messageDlg(texto, tipo, ui::mbOK);
    if (foco)
        foco->setFocus(Qt::OtherFocusReason);
    throw platform::Abort();
}

// Looks the field up again at each call, so it reads whatever row the list stands on at that
// moment. F_Titulo_Pagar must not be null here; the radio handlers test it before they call.
platform::db::Field &campo(const char *nome)
{
    return F_Titulo_Pagar->Q_TituloPagar->fieldByName(QString::fromLatin1(nome));
}

} // namespace

TF_GerarParcelasContasPagar::TF_GerarParcelasContasPagar(QWidget *AOwner)
    : TF_Single_Form(AOwner, QStringLiteral("F_GerarParcelasContasPagar"))
{
    setCaption(QStringLiteral("Gerar Parcelas Contas Pagar"));
    B_OK =
        new SpeedButton(QStringLiteral("OK"), ToolBar1, QStringLiteral("B_OK"), QStringLiteral("Grava e fecha a tela"));
    B_OK->setGlyph(QStyle::SP_DialogApplyButton);
    ToolBar1->insertItem(0, B_OK);

    using namespace platform::ui::layout;
    auto legenda = [](const QString &t) { return make<QLabel>(QString(), text(t)); };
    Column{
        margins(8, 8, 8, 8),
        Cells{columnStretch(4, 1), legenda(QStringLiteral("Parcelas")), make(Edit1, "Edit1", fixedWidth(60)), empty(),
              make(Label3, "Label3", text(QStringLiteral("Valor Parcela"))),
              make(Label7, "Label7", bold(), textAlignment(Qt::AlignLeft | Qt::AlignVCenter)), br(),
              make(Label5, "Label5", text(QStringLiteral("Valor Contrato")), hidden()), empty(), empty(),
              make(Label6, "Label6", text(QStringLiteral("Valor Total Parcela")), hidden()),
              make(Label8, "Label8", hidden())},
        make(
            RevizuRadioGroup1, "RevizuRadioGroup1",
            [](DBRadioGroup *r) {
                r->setTitle(QStringLiteral("Vencimento"));
                r->setItems({QStringLiteral("Data Fixa"), QStringLiteral("Dia Fixo"), QStringLiteral("Projeção Dias")});
                r->setColumns(3);
            }),
        Row{make(Label_DataInicial, "Label_DataInicial", text(QStringLiteral("Data Inicial"))),
            make(cxDateEdit1, "cxDateEdit1", fixedWidth(110)),
            make(Label_DiaFixo, "Label_DiaFixo", text(QStringLiteral("Dia"))),
            make(edtDiaFixo, "edtDiaFixo", fixedWidth(50)),
            make(Label_Prazo, "Label_Prazo", text(QStringLiteral("Prazo"))), make(Edit2, "Edit2", fixedWidth(60)),
            stretch()},
        make(cxRadioGroup1, "cxRadioGroup1",
             [](DBRadioGroup *r) {
                 r->setTitle(QStringLiteral("Origem"));
                 r->setItems({QStringLiteral("Manter  Origem"), QStringLiteral("Previsão")});
                 r->setColumns(2);
             }),
        panel(make(Panel_Inferior, "Panel_Inferior"),
              Cells{noMargins(), columnStretch(3, 1), legenda(QStringLiteral("Local")),
                    make(EditEmpresaLocal, "EditEmpresaLocal", fixedWidth(60)),
                    make(B_Local, "B_Local", tooltip(QStringLiteral("Pesquisa empresas")),
                         glyph(QStyle::SP_FileDialogContentsView),
                         [](SpeedButton *b) { b->setToolButtonStyle(Qt::ToolButtonIconOnly); }),
                    make(Label_EmpresaLocal, "Label_EmpresaLocal"), br(), legenda(QStringLiteral("Emissão")),
                    span(1, 2, make(cxDateEdit2, "cxDateEdit2", fixedWidth(110)))}),
        stretch(),
    }
        .attachTo(ClientArea);
    // The defaults go in before the handlers below are attached, so setting them runs neither
    // radio handler. FormShow later calls the due-date handler itself to bring the visible fields
    // into line.
    Edit2->setText(QStringLiteral("30"));
    RevizuRadioGroup1->setItemIndex(2);
    cxRadioGroup1->setItemIndex(0);
    defineTamanhoCliente(460, 250);

    B_OK->onClick = [this](QObject *s) { B_OKClick(s); };
    Edit1->onExit = [this](QObject *s) { Edit1Exit(s); };
    RevizuRadioGroup1->onChange = [this](QObject *s) { RevizuRadioGroup1Click(s); };
    cxRadioGroup1->onChange = [this](QObject *s) { cxRadioGroup1Click(s); };
    B_Local->onClick = [this](QObject *s) { B_LocalClick(s); };
    EditEmpresaLocal->onExit = [this](QObject *s) { EditEmpresaLocalExit(s); };
    // F3 in the company field does the same as the search button; clearing the key marks it as
    // used.
    AoPressionarTecla(EditEmpresaLocal, [this](int &key) {
        if (key == Qt::Key_F3) {
            key = 0;
            B_Local->performClick();
        }
    });
}

void TF_GerarParcelasContasPagar::FormShow(QObject *Sender)
{
    TF_Single_Form::FormShow(Sender);
    // "####": a decimal count becomes a whole number, one under a half nothing.
    const QString texto = Edit1->text().trimmed();
    if (!texto.isEmpty()) {
        bool ok = false;
        // Brazilian format, with a comma for decimals: "2,6" becomes 3, and "0,4" rounds to 0 and
        // empties the field. Text that does not parse stays as typed.
        const double n = QLocale(QLocale::Portuguese, QLocale::Brazil).toDouble(texto, &ok);
        if (ok) {
            const qint64 inteiro = qRound64(n);
            Edit1->setText(inteiro == 0 ? QString() : QString::number(inteiro));
        }
    }
    v_new_sequencial = 0;
    cxRadioGroup1->setItemIndex(0);
    // Hidden directly, so the panel is closed at each showing without depending on the change
    // handler being called for an index that may already be 0.
    Panel_Inferior->setVisible(false);
    RevizuRadioGroup1Click(RevizuRadioGroup1);
}

void TF_GerarParcelasContasPagar::Edit1Exit(QObject *)
{
    if (Edit1->text().trimmed().isEmpty())
        recusa(Edit1, QStringLiteral("Digite a quantidade de parcelas !"), ui::MsgType::Error);
    // The text of Label7 comes from B_OKClick, and just for an instalment whose result has
    // restoDaNota set.
    Label7->setVisible(true);
}

void TF_GerarParcelasContasPagar::RevizuRadioGroup1Click(QObject *)
{
    // The index follows the order of the items: 0 shows the start date, 1 the day, 2 the number of
    // days. B_OKClick casts the same index to parcelas::Modo, so the items, these tests and that
    // enum have to stay in step.
    const int modo = RevizuRadioGroup1->itemIndex();
    for (QWidget *w : {static_cast<QWidget *>(Label_DataInicial), static_cast<QWidget *>(cxDateEdit1)})
        w->setVisible(modo == 0);
    for (QWidget *w : {static_cast<QWidget *>(Label_DiaFixo), static_cast<QWidget *>(edtDiaFixo)})
        w->setVisible(modo == 1);
    for (QWidget *w : {static_cast<QWidget *>(Label_Prazo), static_cast<QWidget *>(Edit2)})
        w->setVisible(modo == 2);
    // Choosing the fixed date loads the title's original due date each time, replacing a date
    // typed earlier.
    if (modo == 0 && F_Titulo_Pagar)
        cxDateEdit1->setDate(campo("DATA_VENCIMENTO_ORIGINAL").asDateTime().date());
}

void TF_GerarParcelasContasPagar::cxRadioGroup1Click(QObject *)
{
    const bool previsao = cxRadioGroup1->itemIndex() == 1;
    Panel_Inferior->setVisible(previsao);
    // Going back to the first option leaves the company and date in the hidden panel; B_OKClick
    // blanks them for instalments that are not forecasts.
    if (!previsao || !F_Titulo_Pagar)
        return;
    EditEmpresaLocal->setText(campo("CODIGO_EMPRESA_LOCAL").asString());
    Label_EmpresaLocal->setText(campo("RAZAO_SOCIAL_LOCAL").asString());
    cxDateEdit2->setDate(campo("DATA_EMISSAO").asDateTime().date());
}

void TF_GerarParcelasContasPagar::B_LocalClick(QObject *)
{
    EditEmpresaLocal->setFocus(Qt::OtherFocusReason);
    const QVariant v = F_PesquisaGlobal2->Open(kPesquisaLocal, 1, 2, 1, pgWordSearch);
    // A null result means no company was taken from the search, and the field keeps its content.
    if (v.isNull())
        return;
    EditEmpresaLocal->setText(v.toString());
    // Setting the text from code is not an exit from the field, so the name lookup is called by
    // hand.
    EditEmpresaLocalExit(EditEmpresaLocal);
}

void TF_GerarParcelasContasPagar::EditEmpresaLocalExit(QObject *)
{
    bool ok = false;
    const qint64 codigo = EditEmpresaLocal->text().trimmed().toLongLong(&ok);
    // Empty or non-numeric text ends here, before any query is made.
    if (!ok)
        return;
    Label_EmpresaLocal->setText(
        platform::db::selectValue(BaseDados(), kNomeLocal, {{"CODIGO_EMPRESA", codigo}}).toString());
}

void TF_GerarParcelasContasPagar::B_OKClick(QObject *)
{
    TF_Titulo_Pagar_Detalhe *detalhe = F_Titulo_Pagar_Detalhe;
    platform::db::Query &titulo = *F_Titulo_Pagar->Q_TituloPagar;
    // 1.-2.
    if (Edit1->text().trimmed().isEmpty())
        recusa(Edit1, QStringLiteral("Digite a quantidade de parcelas !"), ui::MsgType::Error);
    const int n = TextoParaInteiro(Edit1->text());
    if (ui::messageDlg(QStringLiteral("Confirma a criação das parcelas?"), ui::MsgType::Information, ui::mbYesNo) !=
        ui::mrYes) {
        Edit1->setFocus(Qt::OtherFocusReason);
        return;
    }
    // 3. The instalments copy the stored title.
    const bool editando =
        titulo.state() == platform::db::DatasetState::Insert || titulo.state() == platform::db::DatasetState::Edit;
    // A title opened just for viewing (AtivaOuDesativa false), already settled, or with no edit in
    // progress is not saved again. The save has to come before the reads below, which supply the
    // values for the instalments.
    if (detalhe->AtivaOuDesativa && campo("DATA_BAIXA").isNull() && editando)
        detalhe->GravaTitulo();
    // 4.
    const Currency valor = campo("VALOR").asCurrency();
    const qint64 chave = campo("SEQUENCIAL_TITULO_PAGAR").asId();
    // With no item selected the index is -1, and qBound turns it into 0, the first mode.
    const parcelas::Modo modo = parcelas::Modo(qBound(0, RevizuRadioGroup1->itemIndex(), 2));
    const QDate inicio = cxDateEdit1->date();
    // Split once, outside the loop: each turn combines the same parts with i, so the numbers count
    // from the title's own and not from the last one created.
    const parcelas::Numero numero = parcelas::DecompoeNumero(campo("NUMERO_TITULO").asString());
    QDate corrente = inicio;
    // 5.
    for (int i = 1; i <= n; ++i) {
        // corrente carries the previous due date into the next turn, starting from inicio. The
        // number of days is read just for the day projection; the other modes pass 0.
        const QDate vencimento = parcelas::Vencimento(
            modo, inicio, corrente, modo == parcelas::Modo::ProjecaoDias ? TextoParaInteiro(Edit2->text()) : 0, i);
        corrente = vencimento;
        const bool previsao = cxRadioGroup1->itemIndex() == 1;
        // These checks run in each turn before its transaction starts. An Abort here therefore
        // leaves the current instalment uncreated and the earlier ones stored.
        detalhe->Verifica_Rateio();
        if (previsao && EditEmpresaLocal->text().trimmed().isEmpty())
            recusa(EditEmpresaLocal, QStringLiteral("É necessário informar a Empresa Local!  "), ui::MsgType::Error);
        if (previsao && cxDateEdit2->date().isNull())
            recusa(cxDateEdit2, QStringLiteral("É necessário informar data de Emissão!  "), ui::MsgType::Error);
        v_numero_titulo = parcelas::NumeroDaParcela(numero, i);
        // The fifth value marks the last instalment: with n = 3 it is false, false, true.
        parcelas::Parcela p{chave,
                            v_numero_titulo,
                            vencimento,
                            valor,
                            i == n,
                            previsao,
                            EditEmpresaLocal->text().trimmed(),
                            cxDateEdit2->date()};
        // Leftovers in the hidden panel must not reach the new title, so both values go in as
        // null.
        if (!previsao) {
            p.empresaLocal = QVariant();
            p.emissao = QDate();
        }
        try {
            platform::db::Transaction t(BaseDados());
            const auto r = parcelas::Cria(BaseDados(), p);
            if (std::holds_alternative<parcelas::NumeroExistente>(r)) {
                ui::messageDlg(
                    QStringLiteral("Operação não permitida! Já existe um título a pagar com este mesmo número, "
                                   "fornecedor, espécie e empresa!"),
                    ui::MsgType::Warning, ui::mbOK);
                // Leaves without a commit and without the success message; instalments committed
                // in earlier turns remain, and v_new_sequencial still holds the last of them.
                return;
            }
            t.commit();
            const auto &criada = std::get<parcelas::Criada>(r);
            // Recorded after the commit, so the key does not point to a title whose transaction
            // failed.
            v_new_sequencial = criada.sequencial;
            if (criada.restoDaNota)
                Label7->setText(platform::formatCurrency(QStringLiteral("##,###,##0.00"), criada.valor));
        } catch (const platform::Abort &) {
            throw;
        } catch (...) {
            // Any failure other than Abort clears the key before going on to the caller, even if
            // earlier turns created titles.
            v_new_sequencial = 0;
            throw;
        }
    }
    // 6.
    ui::messageDlg(QStringLiteral("Parcelas geradas com sucesso !"), ui::MsgType::Information, ui::mbOK);
    Edit1->setFocus(Qt::OtherFocusReason);
}

QString TF_GerarParcelasContasPagar::SqlPesquisaLocal()
{
    return kPesquisaLocal;
}
