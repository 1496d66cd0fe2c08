#include "U_FaturamentoEntradaAtalhos.h"

#include "U_FaturamentoDetalheSituacao.h"
#include "U_FaturamentoEntrada.h"
#include "U_FaturamentoPesquisa.h"
#include "U_ItemFaturamentoDetalhe.h"
#include "U_ZORVA_Interface.h"
#include "core/TextConstant.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

#include <QCheckBox>
#include <QScopeGuard>

namespace {
// The unit's statements.
constexpr platform::TextConstant kParametros =
    u"SELECT * FROM zorva_pec.parametros WHERE codigo_empresa = :CODIGO_EMPRESA";
} // namespace

using namespace platform::controls;
namespace ui = platform::ui;

TF_FaturamentoEntradaAtalhos *F_FaturamentoEntradaAtalhos = nullptr;
bool FaturamentoDetalheAberto = false;

TF_FaturamentoEntradaAtalhos::TF_FaturamentoEntradaAtalhos(QWidget *AOwner)
    : TF_Single_Form5(AOwner, QStringLiteral("F_FaturamentoEntradaAtalhos"))
{
    setCaption(QStringLiteral("Atalhos para o Faturamento de Entrada"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);

    Q_Parametros = new platform::db::Query(this);
    Q_Parametros->setObjectName(QStringLiteral("Q_Parametros"));
    Q_Parametros->setSql(kParametros);

    auto botao = [](QStyle::StandardPixmap g) { return [g](SpeedButton *b) { b->setGlyph(g); }; };
    using namespace platform::ui::layout;
    Column{margins(12, 10, 12, 10),
           spacing(6),
           make(SpeedButton3, "SpeedButton3", text(QStringLiteral("&Visualiza Todos os Registros")),
                botao(QStyle::SP_FileDialogDetailedView), minWidth(300)),
           make(SpeedButton5, "SpeedButton5", text(QStringLiteral("&Insere Acerto Real")), botao(QStyle::SP_FileIcon)),
           make(SpeedButton2, "SpeedButton2", text(QStringLiteral("&Recalcular Acerto sobre a Pauta")),
                botao(QStyle::SP_BrowserReload)),
           make(SpeedButton4, "SpeedButton4", text(QStringLiteral("Visualiza &Alíquota ")),
                botao(QStyle::SP_MessageBoxInformation)),
           make(CheckBox1, "CheckBox1", text(QStringLiteral("&Utilizar 2.3 para a Alíquota "))),
           stretch()}
        .attachTo(ClientArea);
    for (SpeedButton *b : {SpeedButton3, SpeedButton5, SpeedButton2, SpeedButton4})
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    VisualizaTodos1 = PopupMenu3->addItem(QStringLiteral("&Visualiza Todos os Registros"),
                                          QStringLiteral("VisualizaTodos1"), QKeySequence(Qt::CTRL | Qt::Key_T));
    InsereAcertoReal1 = PopupMenu3->addItem(QStringLiteral("&Insere Acerto Real"), QStringLiteral("InsereAcertoReal1"),
                                            QKeySequence(Qt::CTRL | Qt::Key_R));
    Recalcular1 = PopupMenu3->addItem(QStringLiteral("&Recalcular Acerto Sobre a Pauta"), QStringLiteral("Recalcular1"),
                                      QKeySequence(Qt::CTRL | Qt::Key_F));
    VisualizaAliquota1 = PopupMenu3->addItem(QStringLiteral("Visualiza Alíquota Funrural"),
                                             QStringLiteral("VisualizaAliquota1"), QKeySequence(Qt::CTRL | Qt::Key_A));
    Utilizar221 = PopupMenu3->addItem(QStringLiteral("&Utilizar 2.2 para Alíquota Funrural"),
                                      QStringLiteral("Utilizar221"), QKeySequence(Qt::CTRL | Qt::Key_U));
    // It has no action: not usable.
    Utilizar221->setEnabled(false);

    SpeedButton3->onClick = [this](QObject *s) { SpeedButton3Click(s); };
    SpeedButton5->onClick = [this](QObject *s) { SpeedButton5Click(s); };
    SpeedButton2->onClick = [this](QObject *s) { SpeedButton2Click(s); };
    SpeedButton4->onClick = [this](QObject *s) { SpeedButton4Click(s); };
    // A menu item does what its button does, and only while the button is usable.
    const std::pair<MenuItem *, SpeedButton *> pares[] = {{VisualizaTodos1, SpeedButton3},
                                                          {InsereAcertoReal1, SpeedButton5},
                                                          {Recalcular1, SpeedButton2},
                                                          {VisualizaAliquota1, SpeedButton4}};
    for (const auto &[item, b] : pares)
        item->onClick = [b = b](QObject *) {
            if (b->isEnabled())
                b->performClick();
        };
}

void TF_FaturamentoEntradaAtalhos::Habilita(bool visualizaTodos, bool insereAcertoReal, bool recalcular, bool aliquota)
{
    SpeedButton3->setEnabled(visualizaTodos);
    SpeedButton5->setEnabled(insereAcertoReal);
    SpeedButton2->setEnabled(recalcular);
    SpeedButton4->setEnabled(aliquota);
}

void TF_FaturamentoEntradaAtalhos::FormShow(QObject *Sender)
{
    TF_Single_Form5::FormShow(Sender);
    platform::db::Dataset *lista = F_FaturamentoEntrada ? F_FaturamentoEntrada->MainTable : nullptr;
    const bool temLinha = lista && lista->active() && !lista->isEmpty();
    Q_Parametros->close();
    platform::db::Param &empresa = Q_Parametros->paramByName(QStringLiteral("CODIGO_EMPRESA"));
    empresa.setDataType(platform::db::FieldType::Integer);
    empresa.setValue(temLinha ? lista->fieldByName(QStringLiteral("Empresa")).value() : QVariant());
    Q_Parametros->open();
    const QString descricao = Q_Parametros->fieldByName(QStringLiteral("DESCRICAO_FUNRURAL")).asString();
    CheckBox1->setText(QStringLiteral("&Utilizar 2.3 para a Alíquota ") + descricao);
    SpeedButton4->setText(QStringLiteral("Visualiza &Alíquota ") + descricao);
    if (FaturamentoDetalheAberto && temLinha &&
        Q_Parametros->fieldByName(QStringLiteral("UTILIZA_ALIQUOTA_DESCONTO")).asInteger() == 1)
        CheckBox1->setChecked(lista->fieldByName(QStringLiteral("Funrural")).asInteger() != 1);
}

void TF_FaturamentoEntradaAtalhos::SpeedButton3Click(QObject *)
{
    if (!F_FaturamentoEntrada || !F_FaturamentoPesquisa)
        return;
    F_FaturamentoEntrada->CheckBox1->setChecked(!F_FaturamentoEntrada->CheckBox1->isChecked());
    F_FaturamentoPesquisa->SpeedButton1->performClick();
}

void TF_FaturamentoEntradaAtalhos::SpeedButton5Click(QObject *)
{
    // The real settlements of the billing list's order (one without producer invoices).
    F_FaturamentoDetalheSituacao = platform::ui::create<TF_FaturamentoDetalheSituacao>(this);
    auto libera = qScopeGuard([] {
        delete F_FaturamentoDetalheSituacao;
        F_FaturamentoDetalheSituacao = nullptr;
    });
    F_FaturamentoDetalheSituacao->showModal();
}

void TF_FaturamentoEntradaAtalhos::SpeedButton2Click(QObject *)
{
    // The recalculation of the items window's settlement and lot on the price list.
    if (F_ItemFaturamentoDetalhe && F_ItemFaturamentoDetalhe->isVisible())
        F_ItemFaturamentoDetalhe->RecalculaSobrePauta();
}

void TF_FaturamentoEntradaAtalhos::SpeedButton4Click(QObject *)
{
    const QString aliquota = AliquotaFunruralAcerto ? AliquotaFunruralAcerto() : QString();
    ui::messageDlg(QStringLiteral("Alíquota ") +
                       Q_Parametros->fieldByName(QStringLiteral("DESCRICAO_FUNRURAL")).asString() +
                       QStringLiteral(": ") + aliquota,
                   ui::MsgType::Information, ui::mbOK);
}

// The unit's statements, which the statement check prepares.
ZORVA_SQL_UNIT({"kParametros", kParametros});
