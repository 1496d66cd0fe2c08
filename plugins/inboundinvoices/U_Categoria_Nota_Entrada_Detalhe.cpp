#include "U_Categoria_Nota_Entrada_Detalhe.h"

#include "U_Categoria_Nota_Entrada.h"
#include "controls/DBCheckBox.h"
#include "controls/DBEdit.h"
#include "controls/DBText.h"
#include "ui/LayoutBuilder.h"

#include <QLabel>
#include <QTabWidget>

using namespace platform::controls;
using platform::db::DataSource;

TF_Categoria_Nota_Entrada_Detalhe *F_Categoria_Nota_Entrada_Detalhe = nullptr;

TF_Categoria_Nota_Entrada_Detalhe::TF_Categoria_Nota_Entrada_Detalhe(QWidget *AOwner)
    : TF_DetailGrid2(AOwner, QStringLiteral("F_Categoria_Nota_Entrada_Detalhe"))
{
    setCaption(QStringLiteral("Detalhes Categoria Nota Entrada"));
    if (!F_Categoria_Nota_Entrada_Detalhe)
        F_Categoria_Nota_Entrada_Detalhe = this;
    auto *lista = qobject_cast<TF_Categoria_Nota_Entrada *>(AOwner);
    if (!lista)
        lista = F_Categoria_Nota_Entrada;
    DataSource *ds = lista ? lista->DS_Categoria : nullptr;

    using namespace platform::ui::layout;
    auto liga = [ds](const char *campo) {
        return [ds, campo](auto *w) {
            if (ds)
                w->bind(ds, QString::fromLatin1(campo));
        };
    };
    auto pagina = [](const char *nome) { return panel(make<QWidget>(nome), Column{stretch()}); };
    Column{margins(6, 6, 6, 6),
           panel(make(Panel_Cabecalho, "Panel_Cabecalho"),
                 Column{noMargins(),
                        Row{noMargins(),
                            make<QLabel>("Label_Codigo", text(QStringLiteral("Código")), fixedWidth(120)),
                            make(DBText_Codigo, "DBText_Codigo", liga("SEQUENCIAL_CATEGORIA_ENTRADA"),
                                 fixedWidth(90)),
                            stretch(), make(CB_ATIVA, "CB_ATIVA", text(QStringLiteral("Ativa")), liga("ATIVA"))},
                        Row{noMargins(),
                            make<QLabel>("Label_Descricao", text(QStringLiteral("Descrição")), fixedWidth(120)),
                            grow(make(DBEdit_Descricao, "DBEdit_Descricao", liga("DESCRICAO"),
                                      [](DBEdit *e) { e->setCharCase(CharCase::UpperCase); }))}}),
           grow(tabs(make(PageControl1, "PageControl1"),
                     {{QStringLiteral("Geral"), pagina("TabSheet_Geral")},
                      {QStringLiteral("Opções"), pagina("TabSheet_Opcoes")},
                      {QStringLiteral("Sintegra"), pagina("TabSheet_Sintegra")},
                      {QStringLiteral("Fiscal"), pagina("TabSheet_Fiscal")},
                      {QStringLiteral("Importação XML"), pagina("TabSheet_ImportacaoXML")},
                      {QStringLiteral("Usuários"), pagina("TabSheet_Usuarios")}}))}
        .attachTo(ClientArea);
    defineTamanhoCliente(760, 520);
}

TF_Categoria_Nota_Entrada_Detalhe::~TF_Categoria_Nota_Entrada_Detalhe()
{
    if (F_Categoria_Nota_Entrada_Detalhe == this)
        F_Categoria_Nota_Entrada_Detalhe = nullptr;
}
