/*
 * Builds the controls that both item dialogs share, in one nested layout expression attached to
 * the inherited ClientArea. The expression fills the pointer members as it creates each control. A
 * derived dialog's constructor body runs afterwards, so it can already use the panels and tax
 * pages, which are left empty here.
 */
#include "C_NotaEntradaDetalheItem.h"

#include "U_ConstrucaoDetalhe.h"
#include "controls/DBEdit.h"
#include "ui/LayoutBuilder.h"

#include <QGroupBox>
#include <QTabWidget>

using namespace platform::controls;

TCF_NotaEntradaDetalheItem::TCF_NotaEntradaDetalheItem(QWidget *AOwner, const QString &name)
    : TF_DetailGrid5(AOwner, name)
{
    using namespace platform::ui::layout;
    // Takes the pointer by reference so that the member itself is set. Captions go through
    // fromUtf8 because of accents: read as Latin-1, the "á" of "Unitário" would become two
    // characters.
    auto rotulo = [](QLabel *&l, const char *nome, const char *t) {
        return make(l, QString::fromLatin1(nome), text(QString::fromUtf8(t)));
    };
    // The rows share six columns: "Unidade" uses 1+1+1+3. In "Quantidade", empty() fills the
    // search button's column, and in "Valor Unitário" the zero-width DBEdit4 does, so "Peso" and
    // "Valor Total" line up in the fourth. Removing either shifts the rest of its row left.
    Column{margins(8, 8, 8, 8),
           Cells{columnStretch(4, 1),
                 rotulo(Label1, "Label1", "Produto"),
                 span(1, 5,
                      Row{noMargins(), make(DBEdit1, "DBEdit1", hidden(), fixedWidth(70)),
                          grow(make(Panel_Produto, "Panel_Produto"))}),
                 br(),
                 rotulo(Label6, "Label6", "Unidade"),
                 make(DBEdit5, "DBEdit5", fixedWidth(70)),
                 construcao_detalhe::Busca(SpeedButton1, "SpeedButton1", "Consulta Unidade de Medida"),
                 span(1, 3, construcao_detalhe::Nome(DBText2, "DBText2", nullptr, "")),
                 br(),
                 rotulo(Label2, "Label2", "Quantidade"),
                 make(DBEdit2, "DBEdit2", fixedWidth(110)),
                 empty(),
                 rotulo(Label7, "Label7", "Peso"),
                 Row{noMargins(), make(DBEdit6, "DBEdit6", fixedWidth(110)), rotulo(Label8, "Label8", "Kg"), stretch()},
                 br(),
                 rotulo(Label3, "Label3", "Valor Unitário"),
                 make(DBEdit3, "DBEdit3", fixedWidth(110)),
                 make(DBEdit4, "DBEdit4", fixedWidth(0)),
                 rotulo(Label5, "Label5", "Valor Total"),
                 make(DBText1, "DBText1", bold(), minWidth(110)),
                 br(),
                 make(Label4, "Label4", text(QStringLiteral("Alíquota")), hidden())},
           make(Panel_Extra, "Panel_Extra"),
           grow(panel(make(GroupBox_Tributacao, "GroupBox_Tributacao", title(QStringLiteral("Tributação"))),
                      Column{tabs(make(PageControl_Tributacao, "PageControl_Tributacao"),
                                  {{QStringLiteral("ICMS"), make(TabSheet_ICMS, "TabSheet_ICMS")},
                                   {QStringLiteral("IPI"), make(TabSheet_IPI, "TabSheet_IPI")},
                                   {QStringLiteral("PIS/COFINS"), make(TabSheet_PisCofins, "TabSheet_PisCofins")}})}))}
        .attachTo(ClientArea);
    // Must follow the layout expression, since these pointers have no value before it.
    for (DBEdit *e : {DBEdit2, DBEdit3, DBEdit6})
        e->setAlignment(Qt::AlignRight);
}

// Deletes no control itself, as the members are plain pointers.
TCF_NotaEntradaDetalheItem::~TCF_NotaEntradaDetalheItem() = default;
