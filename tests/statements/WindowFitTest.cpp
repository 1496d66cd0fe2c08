// Every window of the libraries fits the clerk's 1280 × 800 screen with its title bar: no control
// outside the area that holds it and no text cut in a label, button or tab, on every page, at
// the default font. A window too wide on purpose shows that the check fails.
#include "WindowFit.h"
#include "Janelas.h"
#include "TestDatabase.h"
#include "ui/Form.h"
#include "ui/ScriptedUi.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <cstdio>

using testing_support::fitProblems;

namespace {

// Shows a window as the clerk meets it before its data arrive: its layout, without the show
// handlers that read the database.
QStringList mostraEVerifica(QWidget &janela)
{
    if (auto *form = qobject_cast<platform::ui::Form *>(&janela)) {
        form->onShow = nullptr;
        form->onActivate = nullptr;
    }
    janela.show();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QStringList problemas = fitProblems(janela);
    janela.hide();
    return problemas;
}

TEST(WindowFitTest, TheScreenIsTheClerks)
{
    ASSERT_TRUE(QGuiApplication::primaryScreen());
    EXPECT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(1280, 800));
}

TEST(WindowFitTest, EveryWindowFitsTheScreenWithNoControlOutsideAndNoTextCut)
{
    testing_support::attachLibrary();
    platform::ui::ScriptedUi ui; // a window that asks something on showing is answered
    QStringList falhas;
    for (const statements_test::JanelaVerificada &j : statements_test::janelasVerificadas()) {
        try {
            const std::shared_ptr<QObject> objeto = j.cria();
            auto *janela = qobject_cast<QWidget *>(objeto.get());
            if (!janela || !janela->isWindow())
                continue;
            for (const QString &p : mostraEVerifica(*janela))
                falhas << j.nome + QStringLiteral(": ") + p;
            if (qEnvironmentVariableIsSet("ZORVA_FIT_SIZES"))
                std::printf("%s %dx%d\n", qPrintable(j.nome), janela->width(), janela->height());
        } catch (const std::exception &e) {
            falhas << j.nome + QStringLiteral(": could not be shown: ") + QString::fromUtf8(e.what());
        }
    }
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join(u'\n').toStdString();
}

// A window drawn wider than any screen, with a caption too long for its label and a control
// placed beyond its edge.
class JanelaLarga : public platform::ui::Form {
protected:
    JanelaLarga() : Form(nullptr, QStringLiteral("JanelaLarga"))
    {
        auto *v = new QVBoxLayout(this);
        auto *largo = new QLabel(QStringLiteral("Largo"), this);
        largo->setObjectName(QStringLiteral("Largo"));
        largo->setMinimumWidth(1500);
        v->addWidget(largo);
        auto *curto = new QLabel(QStringLiteral("Quantidade Cabeças"), this);
        curto->setObjectName(QStringLiteral("Curto"));
        curto->setFixedWidth(30);
        v->addWidget(curto);
        auto *fora = new QLabel(QStringLiteral("X"), this);
        fora->setObjectName(QStringLiteral("Fora"));
        fora->setGeometry(3000, 10, 20, 20);
        setDesignSize(QSize(1500, 300), false);
    }
};

TEST(WindowFitTest, AWindowTooWideOnPurposeFailsTheCheck)
{
    const auto janela = platform::ui::make<JanelaLarga>();
    const QStringList problemas = mostraEVerifica(*janela);
    const QString todos = problemas.join(u'\n');
    // Held to the screen, its wide content is cut at the window's edge.
    EXPECT_LE(janela->width(), 1280);
    EXPECT_TRUE(todos.contains(QStringLiteral("Largo [")) && todos.contains(QStringLiteral("lies outside")))
        << todos.toStdString();
    EXPECT_TRUE(todos.contains(QStringLiteral("Curto cuts its text \"Quantidade Cabeças\""))) << todos.toStdString();
    EXPECT_TRUE(todos.contains(QStringLiteral("Fora [3000,10"))) << todos.toStdString();
}

// The same content in a window whose client area may scroll: it scrolls instead of being cut.
class JanelaRolavel : public platform::ui::Form {
protected:
    JanelaRolavel() : Form(nullptr, QStringLiteral("JanelaRolavel"))
    {
        auto *v = new QVBoxLayout(this);
        v->setContentsMargins(0, 0, 0, 0);
        conteudo = new QWidget(this);
        conteudo->setObjectName(QStringLiteral("ClientArea"));
        auto *c = new QVBoxLayout(conteudo);
        auto *largo = new QLabel(QStringLiteral("Largo"), conteudo);
        largo->setObjectName(QStringLiteral("Largo"));
        largo->setMinimumSize(1500, 900);
        c->addWidget(largo);
        v->addWidget(conteudo);
        setDesignSize(QSize(600, 300), true);
    }
    QWidget *scrollableContent() override { return conteudo; }
    QWidget *conteudo = nullptr;
};

TEST(WindowFitTest, AContentThatCannotFitScrolls)
{
    const auto janela = platform::ui::make<JanelaRolavel>();
    EXPECT_TRUE(mostraEVerifica(*janela).isEmpty());
    auto *rolagem = janela->findChild<QScrollArea *>();
    ASSERT_TRUE(rolagem);
    EXPECT_EQ(rolagem->widget()->objectName(), QStringLiteral("ClientArea"));
    EXPECT_LE(janela->width() + 2 * testing_support::kBorder, 1280);
    EXPECT_LE(janela->height() + testing_support::kTitleBar + testing_support::kBorder, 800);
}

} // namespace
