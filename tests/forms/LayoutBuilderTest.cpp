// A window's shape stated as nested columns, rows and grids: the components are made with their
// names, parents, captions and settings where they stand, in the order written.
#include "ui/LayoutBuilder.h"
#include "controls/DBGrid.h"
#include "controls/DBText.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace platform::ui::layout;
using platform::controls::DBGrid;
using platform::controls::DBText;

namespace {

struct Janela {
    QWidget w;
    QWidget *Panel_Empresa = nullptr;
    QLabel *Label_Empresa = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    DBGrid *DBGrid1 = nullptr;
    QWidget *Panel_Rodape = nullptr;
    QLabel *Label_Legenda = nullptr;
    DBText *DBText_Bois = nullptr;

    Janela()
    {
        Column{
            noMargins(),
            panel(make(Panel_Empresa, "Panel_Empresa"),
                  Row{margins(8, 4, 8, 4), make(Label_Empresa, "Label_Empresa", text("Empresa"), bold(true)),
                      make(CheckBox1, "CheckBox1", text("Visualizar Todos"), hidden()), stretch()}),
            grow(make(DBGrid1, "DBGrid1")),
            panel(make(Panel_Rodape, "Panel_Rodape"),
                  Cells{make(Label_Legenda, "Label_Legenda", text("Legenda"), textColor(QColor(0, 0, 128))), empty(),
                        align(Qt::AlignRight, make<QLabel>("Bois_Rotulo", text("Bois"))),
                        make(DBText_Bois, "DBText_Bois"), br(), span(1, 2, make<QLabel>("Largo", text("Largo"))),
                        columnStretch(1, 1)}),
        }
            .attachTo(&w);
    }
};

TEST(LayoutBuilder, MakesNamedComponentsUnderTheirPanelsWithTheirSettings)
{
    Janela j;
    // Members point at components named as written, under the panel that holds them.
    ASSERT_TRUE(j.Panel_Empresa && j.Label_Empresa && j.CheckBox1 && j.DBGrid1 && j.DBText_Bois);
    EXPECT_EQ(j.w.findChild<QLabel *>(QStringLiteral("Label_Empresa")), j.Label_Empresa);
    EXPECT_EQ(j.Label_Empresa->parent(), j.Panel_Empresa);
    EXPECT_EQ(j.CheckBox1->parent(), j.Panel_Empresa);
    EXPECT_EQ(j.DBGrid1->parent(), &j.w);
    EXPECT_EQ(j.DBText_Bois->parent(), j.Panel_Rodape);
    EXPECT_EQ(j.DBGrid1->objectName(), "DBGrid1");

    // Captions and looks.
    EXPECT_EQ(j.Label_Empresa->text(), "Empresa");
    EXPECT_TRUE(j.Label_Empresa->font().bold() && j.Label_Empresa->font().underline());
    EXPECT_EQ(j.CheckBox1->text(), "Visualizar Todos");
    EXPECT_TRUE(j.CheckBox1->isHidden());
    EXPECT_EQ(j.Label_Legenda->palette().color(QPalette::WindowText), QColor(0, 0, 128));

    // The column: the grid takes the free space, the panels keep their height.
    auto *coluna = qobject_cast<QBoxLayout *>(j.w.layout());
    ASSERT_TRUE(coluna);
    EXPECT_EQ(coluna->direction(), QBoxLayout::TopToBottom);
    EXPECT_EQ(coluna->contentsMargins(), QMargins(0, 0, 0, 0));
    ASSERT_EQ(coluna->count(), 3);
    EXPECT_EQ(coluna->itemAt(1)->widget(), j.DBGrid1);
    EXPECT_EQ(coluna->stretch(1), 1);
    EXPECT_EQ(coluna->stretch(0), 0);
    auto *linha = qobject_cast<QBoxLayout *>(j.Panel_Empresa->layout());
    ASSERT_TRUE(linha);
    EXPECT_EQ(linha->contentsMargins(), QMargins(8, 4, 8, 4));
    EXPECT_EQ(linha->itemAt(0)->widget(), j.Label_Empresa);
    EXPECT_EQ(linha->itemAt(1)->widget(), j.CheckBox1);
    EXPECT_TRUE(linha->itemAt(2)->spacerItem());

    // The grid: cells left to right, empty() skips one, br() starts the next row.
    auto *grade = qobject_cast<QGridLayout *>(j.Panel_Rodape->layout());
    ASSERT_TRUE(grade);
    auto posicao = [&](const QString &nome) {
        int r = -1, c = -1, rs = 0, cs = 0;
        grade->getItemPosition(grade->indexOf(j.Panel_Rodape->findChild<QWidget *>(nome)), &r, &c, &rs, &cs);
        return QList<int>{r, c, rs, cs};
    };
    EXPECT_EQ(posicao(QStringLiteral("Label_Legenda")), (QList<int>{0, 0, 1, 1}));
    EXPECT_EQ(posicao(QStringLiteral("Bois_Rotulo")), (QList<int>{0, 2, 1, 1}));
    EXPECT_EQ(posicao(QStringLiteral("DBText_Bois")), (QList<int>{0, 3, 1, 1}));
    EXPECT_EQ(posicao(QStringLiteral("Largo")), (QList<int>{1, 0, 1, 2}));
    EXPECT_EQ(grade->itemAtPosition(0, 2)->alignment(), Qt::AlignRight);
    EXPECT_EQ(grade->columnStretch(1), 1);

    // Made in the order written: the tab order follows the shape.
    EXPECT_EQ(j.Label_Empresa->nextInFocusChain(), j.CheckBox1);
}

TEST(LayoutBuilder, TabsHoldTheirPagesInOrderWithTheirCaptions)
{
    QWidget w;
    QTabWidget *Abas = nullptr;
    QWidget *Pagina1 = nullptr;
    QLabel *Texto = nullptr;
    Column{tabs(make(Abas, "Abas"), {{"Primeira", panel(make(Pagina1, "Pagina1"),
                                                        Column{panel(make<QGroupBox>("Grupo", title("Operadores")),
                                                                     Row{make(Texto, "Texto")})})},
                                     {"Segunda", make<QWidget>("Pagina2")}})}
        .attachTo(&w);
    ASSERT_EQ(Abas->count(), 2);
    EXPECT_EQ(Abas->tabText(0), "Primeira");
    EXPECT_EQ(Abas->widget(0), Pagina1);
    EXPECT_EQ(Abas->tabText(1), "Segunda");
    EXPECT_EQ(Abas->widget(1)->objectName(), "Pagina2");
    auto *grupo = Pagina1->findChild<QGroupBox *>(QStringLiteral("Grupo"));
    ASSERT_TRUE(grupo);
    EXPECT_EQ(grupo->title(), "Operadores");
    EXPECT_EQ(Texto->parent(), grupo);
}

// A deferred page is made when it is first shown, or when a member of it is first used, never
// before: a page current while the window is hidden, whose tab is then hidden, stays unmade; its
// set-up runs once, after its components are made, and what it made is on screen with the page.
TEST(LayoutBuilder, DeferredPagesAreMadeWhenFirstShownOrUsed)
{
    struct Paginas {
        QWidget w;
        QTabWidget *Abas = nullptr;
        QWidget *Geral = nullptr, *Lotes = nullptr, *Notas = nullptr, *Oculta = nullptr;
        DeferredPage PaginaLotes, PaginaNotas, PaginaOculta;
        Deferred<QLabel> Label_Lotes{PaginaLotes};
        Deferred<DBGrid> DBGrid_Lotes{PaginaLotes};
        Deferred<QLabel> Label_Aviso{PaginaLotes};
        Deferred<QLabel> Label_Notas{PaginaNotas};
        Deferred<QLabel> Label_Oculta{PaginaOculta};
        Paginas()
        {
            Column{tabs(make(Abas, "Abas"),
                        {{"Oculta", deferredPage(PaginaOculta, Oculta, "Oculta",
                                                 Column{make(Label_Oculta, "Label_Oculta", text("Oculta"))})},
                         {"Geral", panel(make(Geral, "Geral"), Column{make<QLabel>("Label_Geral", text("Geral"))})},
                         {"Lotes", deferredPage(PaginaLotes, Lotes, "Lotes",
                                                Column{make(Label_Lotes, "Label_Lotes", text("Lotes")),
                                                       make(Label_Aviso, "Label_Aviso", text("Aviso"), hidden()),
                                                       grow(make(DBGrid_Lotes, "DBGrid_Lotes"))})},
                         {"Notas", deferredPage(PaginaNotas, Notas, "Notas",
                                                Column{make(Label_Notas, "Label_Notas", text("Notas"))})}})}
                .attachTo(&w);
        }
    } j;
    int montagens = 0;
    j.PaginaLotes.whenBuilt([&] {
        ++montagens;
        j.DBGrid_Lotes->addColumn(QStringLiteral("QUANTIDADE"), QStringLiteral("Quantidade"));
    });
    j.Abas->setTabVisible(0, false); // as a window hides a page by its parameters before it shows
    j.w.resize(400, 300);
    j.w.show();
    EXPECT_EQ(j.Abas->currentWidget(), j.Geral);
    for (const DeferredPage *p : {&j.PaginaOculta, &j.PaginaLotes, &j.PaginaNotas})
        EXPECT_FALSE(p->built());
    EXPECT_EQ(j.w.findChild<QLabel *>(QStringLiteral("Label_Lotes")), nullptr);
    EXPECT_EQ(j.Lotes->layout(), nullptr);

    // shown: made, on screen, set up once
    j.Abas->setCurrentWidget(j.Lotes);
    ASSERT_TRUE(j.PaginaLotes.built());
    EXPECT_EQ(montagens, 1);
    EXPECT_TRUE(j.Label_Lotes->isVisible());
    EXPECT_TRUE(j.DBGrid_Lotes->isVisible());
    EXPECT_FALSE(j.Label_Aviso->isVisible()); // made hidden, stays hidden
    EXPECT_EQ(j.Label_Lotes->parentWidget(), j.Lotes);
    // laid out in its page: one under the other, across the page
    EXPECT_GT(j.DBGrid_Lotes->y(), j.Label_Lotes->y());
    EXPECT_GT(j.DBGrid_Lotes->width(), j.Lotes->width() / 2);
    EXPECT_EQ(j.DBGrid_Lotes->columns().size(), 1);
    j.Abas->setCurrentWidget(j.Geral);
    j.Abas->setCurrentWidget(j.Lotes);
    EXPECT_EQ(montagens, 1);

    // used before it is shown: made then, shown with its page later
    EXPECT_EQ(j.Label_Notas->text(), "Notas");
    EXPECT_TRUE(j.PaginaNotas.built());
    EXPECT_FALSE(j.Label_Notas->isVisible());
    j.Abas->setCurrentWidget(j.Notas);
    EXPECT_TRUE(j.Label_Notas->isVisible());
    EXPECT_FALSE(j.PaginaOculta.built());
}

} // namespace
