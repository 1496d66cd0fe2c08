/*
 * Collects the heads, species, average and start time for one slaughter lot and passes them to the
 * gera_pesagem_carcaca service, which does the generating and the undoing. AbreGeracaoPesagem
 * creates the window, sets IdLoteAbate and shows it; FormShow then reads the lot and presets the
 * fields. The service puts its questions back to the clerk through PerguntasJanela while it runs,
 * and its result is a variant that is either a refusal or an outcome. Both buttons commit their
 * own transaction before they show a closing message.
 */
#include "U_GeraPesagemCarcaca.h"

#include "C_PesquisaGlobal5.h"
#include "GeraPesagemCarcaca.h"
#include "Pesagem.h"
#include "U_PesquisaBase.h"
#include "U_ZORVA.h"
#include "controls/DBNumericEdit.h"
#include "controls/ToolBar.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"
#include "db/Transaction.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>

using namespace platform::controls;
namespace ui = platform::ui;
namespace servico = gera_pesagem_carcaca;

// Points to the open window; AbreGeracaoPesagem sets it and the destructor resets it to null.
TF_GeraPesagemCarcaca *F_GeraPesagemCarcaca = nullptr;

namespace {

// The lot's header: its order and the order's slaughter date.
constexpr platform::TextConstant kLote = uR"SQL(SELECT l.id_lote_abate, o.id_ordem_compra_gado, o.data_abate
  FROM zorva_pec.lote_abate l
  JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = l.id_ordem_compra_gado
 WHERE l.id_lote_abate = :ID_LOTE_ABATE)SQL";

constexpr platform::TextConstant kDescricaoEspecie = uR"SQL(SELECT descricao
  FROM zorva_pec.especie_gado
 WHERE id_especie_gado = :ID_ESPECIE_GADO)SQL";

// The value picked from this list goes into NumEdit3 and is then looked up as id_especie_gado, so
// the id must stay the column that the search returns.
constexpr platform::TextConstant kPesquisaEspecie =
    uR"SQL(SELECT id_especie_gado AS "Código", descricao AS "Descrição", sexo AS "Sexo"
  FROM zorva_pec.especie_gado)SQL";

constexpr platform::TextConstant kMsgParametros = u"É necessário informar os parâmetros!";
// Shown from two places: on leaving the heads field, and when the service refuses the run for a
// reason other than the parameters.
constexpr platform::TextConstant kMsgLimite = u"Valor ultrapassa a Quantidade de Cabeças existente no Lote!";
constexpr platform::TextConstant kMsgGerar = u"Deseja Gerar Pesagens para o Lote selecionado?";
constexpr platform::TextConstant kMsgSubstituir = u"Já existem Pesagens para o Lote selecionado, deseja substituí-las?";
constexpr platform::TextConstant kMsgConcluido = u"Processamento Concluído com Sucesso! ";
constexpr platform::TextConstant kMsgDesfazer = u"Deseja Desfazer o Processo? ";

// Only an explicit Yes counts as consent; whatever else the dialog returns is taken as No.
bool pergunta(const QString &texto)
{
    return ui::messageDlg(texto, ui::MsgType::Confirmation, ui::mbYesNo) == ui::mrYes;
}

// The generation's questions through the UI seam; the draws from its generator, seeded from the
// clock (a test's seam scripts them).
struct PerguntasJanela : servico::Perguntas {
    bool geraPesagens() override { return pergunta(kMsgGerar); }
    bool substituiPesagens() override { return pergunta(kMsgSubstituir); }
    int sorteia(int limite) override { return ui::random(limite); }
};

// An empty editor has no value, so a default Decimal stands in for it and the callers can compare
// or pass it on without testing for null.
platform::Decimal valor(const DBNumericEdit *e)
{
    return e->value().value_or(platform::Decimal());
}

} // namespace

ZORVA_SQL_UNIT({"kLote", kLote}, {"kDescricaoEspecie", kDescricaoEspecie}, {"kPesquisaEspecie", kPesquisaEspecie});

TF_GeraPesagemCarcaca::TF_GeraPesagemCarcaca(QWidget *AOwner)
    : TF_Single_Form5(AOwner, QStringLiteral("F_GeraPesagemCarcaca"))
{
    setCaption(QStringLiteral("Gera Pesagem das Carcaças"));
    B_Executa = ToolBar1->addButton(QStringLiteral("&Executa"), QStringLiteral("B_Executa"),
                                    QStringLiteral("Gerar as pesagens do lote"));
    B_Executa->setGlyph(QStyle::SP_MediaPlay);
    SpeedButton2 = ToolBar1->addButton(QStringLiteral("&Desfazer"), QStringLiteral("SpeedButton2"),
                                       QStringLiteral("Excluir as últimas pesagens geradas"));
    SpeedButton2->setGlyph(QStyle::SP_ArrowBack);
    ToolBar1->addSeparator(QStringLiteral("ToolButton1"), true);
    B_Sair->setText(QStringLiteral("&Sair"));

    using namespace platform::ui::layout;
    // The make calls that name a member also fill that pointer, so the settings and handlers below
    // can only come after this statement.
    Column{margins(12, 10, 12, 10),
           spacing(6),
           Row{make<QLabel>("Label_TituloOrdem", text("Ordem de Compra"), fixedWidth(130)),
               make(Label_OrdemCompra, "Label_OrdemCompra", minWidth(80)),
               make<QLabel>("Label_TituloData", text("Data Abate")),
               make(Label_DataAbate, "Label_DataAbate", minWidth(80)), make<QLabel>("Label_TituloLote", text("Lote")),
               make(Label_Lote, "Label_Lote", minWidth(60)), stretch()},
           Row{make<QLabel>("Label1", text("Quantidade Cabeças"), fixedWidth(130)),
               make(NumEdit1, "NumEdit1", fixedWidth(80)), stretch()},
           Row{make<QLabel>("Label3", text("Espécie"), fixedWidth(130)), make(NumEdit3, "NumEdit3", fixedWidth(80)),
               make(SpeedButton12, "SpeedButton12"), make(Edit_Especie, "Edit_Especie", disabled(), minWidth(220))},
           Row{make<QLabel>("Label2", text("Média"), fixedWidth(130)), make(NumEdit2, "NumEdit2", fixedWidth(80)),
               make<QLabel>("Label4", text("Kg")), stretch()},
           Row{make<QLabel>("Label5", text("Data Abate"), fixedWidth(130)),
               make(RevizuDateTimeEdit1, "RevizuDateTimeEdit1", minWidth(150)), stretch()},
           stretch()}
        .attachTo(ClientArea);
    NumEdit1->setDecimals(0);
    NumEdit1->setDisplayFormat(QStringLiteral("0"));
    NumEdit3->setDecimals(0);
    NumEdit3->setDisplayFormat(QStringLiteral("0"));
    NumEdit2->setDecimals(2);
    SpeedButton12->setToolTip(QStringLiteral("Pesquisa Espécie Gado"));
    SpeedButton12->setGlyph(QStyle::SP_FileDialogContentsView);
    // The description is output only: NumEdit3Exit writes it, and without a focus policy Tab
    // passes over it.
    Edit_Especie->setFocusPolicy(Qt::NoFocus);
    RevizuDateTimeEdit1->setDisplayFormat(QStringLiteral("dd/MM/yyyy HH:mm"));
    RevizuDateTimeEdit1->setCalendarPopup(true);

    // The lambdas call virtual methods, so an override in a derived class is what runs at the
    // click.
    B_Executa->onClick = [this](QObject *s) { B_ExecutaClick(s); };
    SpeedButton2->onClick = [this](QObject *s) { SpeedButton2Click(s); };
    SpeedButton12->onClick = [this](QObject *s) { SpeedButton12Click(s); };
    NumEdit1->onExit = [this](QObject *s) { NumEdit1Exit(s); };
    NumEdit3->onExit = [this](QObject *s) { NumEdit3Exit(s); };
    // F3 in the species field opens the same search as the button. The key is cleared before the
    // click, because the search window opens within this call.
    AoPressionarTecla(NumEdit3, [this](int &key) {
        if (key == Qt::Key_F3) {
            key = 0;
            SpeedButton12->performClick();
        }
    });
    defineTamanhoCliente(520, 210);
}

// The child editors are destroyed only after this body, by the base classes. An editor losing
// focus at that point would otherwise call a handler on a form that is already partly gone.
TF_GeraPesagemCarcaca::~TF_GeraPesagemCarcaca()
{
    NumEdit1->onExit = nullptr;
    NumEdit3->onExit = nullptr;
    if (F_GeraPesagemCarcaca == this)
        F_GeraPesagemCarcaca = nullptr;
}

void TF_GeraPesagemCarcaca::FormShow(QObject *Sender)
{
    TF_Single_Form5::FormShow(Sender);
    // Executa, Desfazer, the divider and Sair, in this order on the bar.
    ToolBar1->insertItem(0, B_Executa);
    ToolBar1->insertItemAfter(B_Executa, SpeedButton2);
    // The divider is found by the object name given to addSeparator in the constructor, so the two
    // texts must stay equal.
    ToolBar1->insertItemAfter(ToolBar1->findChild<QWidget *>(QStringLiteral("ToolButton1")), B_Sair);
    // When no row is found for the lot, the block is skipped and the three labels keep their
    // initial text.
    if (const platform::db::Row lote =
            platform::db::selectRow(BaseDados(), kLote, {{"ID_LOTE_ABATE", platform::Id(IdLoteAbate)}})) {
        Label_OrdemCompra->setText(lote["ID_ORDEM_COMPRA_GADO"].displayText());
        Label_DataAbate->setText(lote["DATA_ABATE"].asDateTime().date().toString(QStringLiteral("dd/MM/yyyy")));
        Label_Lote->setText(lote["ID_LOTE_ABATE"].displayText());
    }
    // The preset is the same figure that NumEdit1Exit uses as its limit, so leaving it unchanged
    // passes the check.
    NumEdit1->setValue(servico::QuantidadePrevista(BaseDados(), platform::Id(IdLoteAbate)));
    RevizuDateTimeEdit1->setDateTime(ui::now());
    // The undo is available from the start, also for weighings generated in an earlier showing of
    // the window.
    SpeedButton2->setEnabled(true);
}

void TF_GeraPesagemCarcaca::MostraLimiteExcedido()
{
    ui::messageDlg(kMsgLimite, ui::MsgType::Error, ui::mbOK);
    NumEdit1->setFocus();
}

// The limit is read again from the database at each exit, not remembered from FormShow. Only a
// larger number is reported: with 40 heads expected, 40 passes and 41 brings the message and the
// focus back to the field.
void TF_GeraPesagemCarcaca::NumEdit1Exit(QObject *)
{
    if (valor(NumEdit1) > servico::QuantidadePrevista(BaseDados(), platform::Id(IdLoteAbate)))
        MostraLimiteExcedido();
}

void TF_GeraPesagemCarcaca::NumEdit3Exit(QObject *)
{
    // An id of 0 means that no species was entered, so there is nothing to look up.
    if (NumEdit3->idValue() == 0)
        return;
    Edit_Especie->setText(
        platform::db::selectValue(BaseDados(), kDescricaoEspecie, {{"ID_ESPECIE_GADO", NumEdit3->idValue()}})
            .toString());
}

void TF_GeraPesagemCarcaca::SpeedButton12Click(QObject *)
{
    NumEdit3->setFocus();
    const QVariant v = F_PesquisaGlobal5->Open(kPesquisaEspecie, 1, 2, 1, pgSingle);
    if (v.isNull() || !v.isValid())
        return;
    NumEdit3->setValue(v);
    // Setting the value from code is not leaving the field, so the exit handler is called directly
    // to fetch the description. A cancelled search returns earlier and changes nothing.
    NumEdit3Exit(NumEdit3);
}

void TF_GeraPesagemCarcaca::B_ExecutaClick(QObject *)
{
    // Whatever happens once the parameters are there, the undo is available afterwards.
    bool habilitaDesfazer = true;
    // Declared before the transaction, so it is destroyed after it. It also runs when the service
    // throws, which is why the undo is enabled here and not at the end of the method.
    const auto habilita = qScopeGuard([&] {
        if (habilitaDesfazer)
            SpeedButton2->setEnabled(true);
    });
    PerguntasJanela perguntas;
    platform::db::Transaction t(BaseDados());
    const auto r = servico::Executa(BaseDados(),
                                    {platform::Id(IdLoteAbate), valor(NumEdit1), NumEdit3->idValue(), valor(NumEdit2),
                                     RevizuDateTimeEdit1->dateTime()},
                                    perguntas);
    // Null when the service did not refuse; in that case the variant holds a Resultado and the
    // std::get further down is valid.
    const auto *recusa = std::get_if<servico::Recusa>(&r);
    if (recusa && *recusa == servico::Recusa::Parametros) {
        // Without parameters nothing was started, so the undo button keeps its state and the
        // transaction is left without a commit.
        habilitaDesfazer = false;
        ui::messageDlg(kMsgParametros, ui::MsgType::Error, ui::mbOK);
        return;
    }
    // The lot's start stays whatever the clerk answered; nothing else was written on a refusal.
    t.commit();
    // The messages come after the commit, so the transaction does not wait for the clerk to close
    // them. A result with gerou false is committed too, but shows no message.
    if (recusa)
        MostraLimiteExcedido();
    else if (std::get<servico::Resultado>(r).gerou)
        ui::messageDlg(kMsgConcluido, ui::MsgType::Information, ui::mbOK);
}

void TF_GeraPesagemCarcaca::SpeedButton2Click(QObject *)
{
    if (!pergunta(kMsgDesfazer))
        return;
    platform::db::Transaction t(BaseDados());
    // The undo takes the species and the heads as they stand in the fields at the click, together
    // with the lot.
    servico::Desfaz(BaseDados(), platform::Id(IdLoteAbate), NumEdit3->idValue(), valor(NumEdit1));
    t.commit();
    ui::messageDlg(kMsgConcluido, ui::MsgType::Information, ui::mbOK);
    // Reached only after the commit: if Desfaz throws, the button stays enabled for another try.
    // The next run of B_ExecutaClick that gets past the parameters enables it again.
    SpeedButton2->setEnabled(false);
}

void AbreGeracaoPesagem(QWidget *dono, platform::Id idLoteAbate)
{
    F_GeraPesagemCarcaca = platform::ui::create<TF_GeraPesagemCarcaca>(dono);
    // Deletes the window however showModal ends, an exception included; the destructor then clears
    // the global pointer.
    auto libera = qScopeGuard([] { delete F_GeraPesagemCarcaca; });
    // Must come before showModal, because FormShow already reads the lot by this id.
    F_GeraPesagemCarcaca->IdLoteAbate = idLoteAbate;
    F_GeraPesagemCarcaca->showModal();
}
