// The progress display of a run through the UI seam: the desktop's window with its count and
// text, brought up to date and closed; the scripted seam's record; the scope that closes it also
// when the run fails.
#include "ui/ScriptedUi.h"
#include "ui/UiSeam.h"

#include <QApplication>
#include <QLabel>
#include <QProgressDialog>
#include <QWidget>
#include <gtest/gtest.h>
#include <stdexcept>

namespace ui = platform::ui;

namespace {

QProgressDialog *janelaDeProgresso()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("F_Progresso") && w->isVisible())
            return qobject_cast<QProgressDialog *>(w);
    return nullptr;
}

TEST(ProgressSeam, TheDesktopShowsTheCountAndTextOfTheRunAndClosesItAtTheEnd)
{
    ui::DesktopUi desktop;
    desktop.progress(0, 3, QStringLiteral("Título 12345/1"));
    QProgressDialog *p = janelaDeProgresso();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->windowTitle(), QStringLiteral("Aguarde"));
    EXPECT_EQ(p->labelText(), QStringLiteral("0 de 3\nTítulo 12345/1"));
    desktop.progress(2, 3, QStringLiteral("Título 12346/1"));
    EXPECT_EQ(janelaDeProgresso(), p); // the same window, brought up to date
    EXPECT_EQ(p->value(), 2);
    EXPECT_EQ(p->maximum(), 3);
    EXPECT_EQ(p->labelText(), QStringLiteral("2 de 3\nTítulo 12346/1"));
    desktop.endProgress();
    QApplication::processEvents();
    EXPECT_EQ(janelaDeProgresso(), nullptr);
    desktop.endProgress(); // nothing left to close
}

TEST(ProgressSeam, TheScopeClosesTheProgressAlsoWhenTheRunFails)
{
    ui::ScriptedUi roteiro;
    try {
        ui::ProgressScope andamento;
        andamento.show(0, 2, QStringLiteral("Título A"));
        andamento.show(1, 2, QStringLiteral("Título B"));
        EXPECT_TRUE(roteiro.progressOpen);
        throw std::runtime_error("falha no meio da execução");
    } catch (const std::runtime_error &) {
    }
    ASSERT_EQ(roteiro.progressSteps.size(), 2);
    EXPECT_EQ(roteiro.progressSteps[1].count, 1);
    EXPECT_EQ(roteiro.progressSteps[1].total, 2);
    EXPECT_EQ(roteiro.progressSteps[1].text, QStringLiteral("Título B"));
    EXPECT_FALSE(roteiro.progressOpen);
    EXPECT_EQ(roteiro.progressClosings, 1);
    {
        ui::ProgressScope nadaMostrado; // a run that showed nothing closes nothing
    }
    EXPECT_EQ(roteiro.progressClosings, 1);
}

} // namespace
