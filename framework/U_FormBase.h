#pragma once
// What every base window of the framework shares: the white toolbar panel across the top with
// the area for the window's own controls below it, the border kinds, the show handler that
// receives who asked for the showing, and the rule that Esc closes a window only through a menu
// item bound to it (a window without one ignores Esc).
#include "controls/Menu.h"
#include "controls/ToolBar.h"
#include "ui/Form.h"

class TF_FormBase : public platform::ui::Form {
    Q_OBJECT
public:
    explicit TF_FormBase(QWidget *AOwner, const QString &name);

    // The window's show handler. The window runs it with itself as sender when it is shown;
    // the record-edit windows run it again with a button as sender.
    platform::controls::NotifyEvent OnShow;

    // The area below the toolbar where a window puts its own controls.
    QWidget *ClientArea = nullptr;

    // The window's popup menu (attached to the window; its shortcuts work everywhere in it).
    void setPopupMenu(platform::controls::PopupMenu *menu);
    platform::controls::PopupMenu *popupMenu() const { return m_popupMenu; }

    // Runs a print or preview command once at a time: a second click while the first one still
    // runs (a double click, or a click from inside its own modal window) is ignored. The focused
    // box writes its value first, so the report reads what was typed.
    void executaUmaVez(bool &emExecucao, const std::function<void()> &acao);

protected:
    // Builds the toolbar panel; the members are the named components of the window.
    void criaBarraFerramentas();
    platform::controls::ToolBarPanel *Panel_ToolBar = nullptr;
    QWidget *Panel_TopToolBar = nullptr;
    platform::controls::ToolBar *ToolBar1 = nullptr;
    QFrame *Bevel_Panel = nullptr;

    enum class Borda { Fixa, Redimensionavel, Ferramenta };
    // Border and icons of the window, and its client size.
    void defineBorda(Borda borda, bool minimizar, bool maximizar);
    void defineTamanhoCliente(int largura, int altura);

    void keyPressEvent(QKeyEvent *e) override;
    void reject() override;

private:
    Borda m_borda = Borda::Fixa;
    bool m_escPressionado = false;
    platform::controls::PopupMenu *m_popupMenu = nullptr;
};
