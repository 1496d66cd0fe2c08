// Every enabled button and menu item of every window of the libraries does something when the
// clerk uses it: it has a click handler (which acts, says why it cannot, or says "Função ainda
// não disponível."). A window with a button wired to nothing shows that the check fails.
#include "Janelas.h"
#include "TestDatabase.h"
#include "controls/Menu.h"
#include "controls/ToolBar.h"
#include "ui/Form.h"
#include "ui/ScriptedUi.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// How many slots or functions a signal of an object reaches (QObject::receivers, named through
// a class of ours so that it may be called on any object).
struct Receptores : QObject {
    static int de(const QObject *o, const char *sinal)
    {
        const auto receptores = &Receptores::receivers;
        return (o->*receptores)(sinal);
    }
};

// Whether the window's code hid a control (or what holds it); a page of a tab set that is not
// the current one is only not shown.
bool escondido(const QWidget *w, const QWidget *janela)
{
    for (; w && w != janela; w = w->parentWidget())
        if (w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide) &&
            !qobject_cast<const QStackedWidget *>(w->parentWidget()))
            return true;
    return false;
}

// The enabled buttons and menu items of a window that no handler answers.
QStringList semTratador(QWidget &janela)
{
    QStringList mudos;
    for (QAbstractButton *b : janela.findChildren<QAbstractButton *>()) {
        if (!b->isEnabled() || escondido(b, &janela) || b->objectName().isEmpty() ||
            b->objectName().startsWith(QLatin1String("qt_")) || qobject_cast<QCheckBox *>(b) ||
            qobject_cast<QRadioButton *>(b))
            continue;
        // A speed button runs its click handler itself: it answers when it has one.
        auto *s = qobject_cast<platform::controls::SpeedButton *>(b);
        const bool responde =
            s ? bool(s->onClick)
              : Receptores::de(b, SIGNAL(clicked(bool))) > 0 || Receptores::de(b, SIGNAL(clicked())) > 0 ||
                    Receptores::de(b, SIGNAL(pressed())) > 0 || Receptores::de(b, SIGNAL(released())) > 0 ||
                    Receptores::de(b, SIGNAL(toggled(bool))) > 0;
        if (!responde)
            mudos << QStringLiteral("button %1 \"%2\"").arg(b->objectName(), b->text());
    }
    for (platform::controls::MenuItem *m : janela.findChildren<platform::controls::MenuItem *>()) {
        if (!m->isEnabled() || !m->isVisible() || m->objectName().isEmpty() || m->isSeparator() || m->menu())
            continue;
        // Only an item the clerk reaches: its menu is attached to a control or to the window (a
        // menu of a base form that its window never attaches is not shown anywhere).
        const QList<QObject *> donos = m->associatedObjects();
        if (std::none_of(donos.begin(), donos.end(),
                         [](QObject *o) { return o->isWidgetType() && !qobject_cast<QMenu *>(o); }))
            continue;
        if (!m->onClick)
            mudos << QStringLiteral("menu item %1 \"%2\"").arg(m->objectName(), m->text());
    }
    return mudos;
}

TEST(HandlerCheckTest, EveryEnabledButtonAndMenuItemOfEveryWindowHasAHandler)
{
    testing_support::attachLibrary();
    platform::ui::ScriptedUi ui;
    QStringList falhas;
    for (const statements_test::JanelaVerificada &j : statements_test::janelasVerificadas()) {
        try {
            const std::shared_ptr<QObject> objeto = j.cria();
            auto *janela = qobject_cast<QWidget *>(objeto.get());
            if (!janela || !janela->isWindow())
                continue;
            for (const QString &m : semTratador(*janela))
                falhas << j.nome + QStringLiteral(": ") + m;
        } catch (const std::exception &e) {
            falhas << j.nome + QStringLiteral(": could not be made: ") + QString::fromUtf8(e.what());
        }
    }
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join(u'\n').toStdString();
}

// A window with a button and a menu item wired to nothing, beside a wired one.
class JanelaMuda : public platform::ui::Form {
protected:
    JanelaMuda() : Form(nullptr, QStringLiteral("JanelaMuda"))
    {
        auto *v = new QVBoxLayout(this);
        auto *mudo = new platform::controls::SpeedButton(QStringLiteral("Acerto"), this, QStringLiteral("btnMudo"));
        auto *vivo = new platform::controls::SpeedButton(QStringLiteral("Sair"), this, QStringLiteral("btnVivo"));
        vivo->onClick = [](QObject *) {};
        auto *botao = new QPushButton(QStringLiteral("Grava"), this);
        botao->setObjectName(QStringLiteral("B_Grava"));
        QObject::connect(botao, &QPushButton::clicked, this, [] {});
        v->addWidget(mudo);
        v->addWidget(vivo);
        v->addWidget(botao);
        auto *menu = new platform::controls::PopupMenu(this, QStringLiteral("PopupMenu1"));
        menu->addItem(QStringLiteral("Imprime"), QStringLiteral("Imprime1"));
        menu->attachTo(mudo);
        // a menu attached to nothing is not counted
        (new platform::controls::PopupMenu(this, QStringLiteral("PopupMenu2")))
            ->addItem(QStringLiteral("Exclui"), QStringLiteral("Exclui1"));
    }
};

TEST(HandlerCheckTest, AButtonAndAMenuItemWiredToNothingAreFound)
{
    const auto janela = platform::ui::make<JanelaMuda>();
    EXPECT_EQ(semTratador(*janela), (QStringList{QStringLiteral("button btnMudo \"Acerto\""),
                                                 QStringLiteral("menu item Imprime1 \"Imprime\"")}));
}

} // namespace
