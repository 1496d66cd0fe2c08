// Modal windows shown through the desktop seam: one opened from a window is owned by it while
// it shows, and given back to its own owner afterwards (the host test tries windows that close
// while they are being shown, in the loaded library).
#include "ui/Form.h"
#include "ui/UiSeam.h"

#include <QApplication>
#include <QPointer>
#include <gtest/gtest.h>

namespace ui = platform::ui;

namespace {

TEST(ModalShowTest, ModalWindowIsOwnedByTheWindowItIsOpenedFromWhileItShows)
{
    ui::setSeam(nullptr);
    QWidget escondida; // a library's hidden owner of its shared dialogs
    auto janelaPrincipal = ui::make<ui::Form>();
    ui::Form &principal = *janelaPrincipal;
    principal.setObjectName(QStringLiteral("principal"));
    principal.show();
    principal.activateWindow();
    QApplication::setActiveWindow(&principal);
    ASSERT_EQ(QApplication::activeWindow(), &principal);

    auto *compartilhada = ui::create<ui::Form>(&escondida);
    QPointer<QWidget> dono;
    compartilhada->onShow = [&] {
        dono = compartilhada->parentWidget();
        compartilhada->setModalResult(ui::mrOk);
    };
    EXPECT_EQ(compartilhada->showModal(), ui::mrOk);
    EXPECT_EQ(dono, &principal);
    // Given back afterwards: it lives as long as its own owner.
    EXPECT_EQ(compartilhada->parentWidget(), &escondida);
}

} // namespace
