// Focusing a control that lies on pages of nested tab widgets.
#include "U_ZORVA_Interface.h"

#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

TEST(FocaControle, ActivatesEveryPageOnTheWayAndFocusesTheControl)
{
    QWidget janela;
    auto *v = new QVBoxLayout(&janela);
    auto *fora = new QTabWidget(&janela);
    v->addWidget(fora);
    auto *primeira = new QWidget;
    auto *edit1 = new QLineEdit(primeira);
    fora->addTab(primeira, QStringLiteral("Um"));
    auto *segunda = new QWidget;
    auto *dentro = new QTabWidget(segunda);
    (new QVBoxLayout(segunda))->addWidget(dentro);
    fora->addTab(segunda, QStringLiteral("Dois"));
    dentro->addTab(new QWidget, QStringLiteral("A"));
    auto *pagina = new QWidget;
    auto *alvo = new QLineEdit(pagina);
    auto *desligado = new QLineEdit(pagina);
    desligado->setEnabled(false);
    dentro->addTab(pagina, QStringLiteral("B"));
    janela.show();
    // QApplication::focusWidget() reports a widget only within the active window, so the window is
    // shown and activated before focus is checked.
    QApplication::setActiveWindow(&janela);
    edit1->setFocus();

    // a disabled control: nothing changes
    FocaControle(desligado);
    EXPECT_EQ(fora->currentIndex(), 0);
    EXPECT_EQ(dentro->currentIndex(), 0);

    // alvo lies on an unselected page and is not visible yet, but it was never hidden itself. Both
    // tab widgets have to go from index 0 to 1 before it can take the focus.
    FocaControle(alvo);
    EXPECT_EQ(fora->currentIndex(), 1);
    EXPECT_EQ(dentro->currentIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), alvo);

    // a hidden control: nothing changes
    alvo->hide();
    // Brings the outer tab widget back to page 0, so a wrong switch for the hidden control would
    // show as 1.
    FocaControle(edit1);
    FocaControle(alvo);
    EXPECT_EQ(fora->currentIndex(), 0);
    // Nothing is checked afterwards: a null control only has to be tolerated.
    FocaControle(nullptr);
}

} // namespace
