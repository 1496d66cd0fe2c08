#pragma once
// What every base window of the framework shares: the white toolbar panel across the top with
// the area for the window's own controls below it, the border kinds, the show handler that
// receives who asked for the showing, and the rule that Esc closes a window only through a menu
// item bound to it (a window without one ignores Esc).
//
// Handlers: every base wires its components and the window's events once, in its constructor,
// to virtual handlers named as the components are (B_SairClick, MainTableAfterOpen, FormShow).
// A window overrides the handlers it needs and calls Base::Handler where it runs the inherited
// one; it never assigns a base component's callback again. FormCreate runs once after the whole
// window is constructed and FormDestroy once before any part of it is destroyed: windows are made
// with platform::ui::create<T>() / make<T>() and keep their constructors protected.
#include "controls/Menu.h"
#include "controls/ToolBar.h"
#include "ui/Form.h"

class TF_FormBase : public platform::ui::Form {
    Q_OBJECT
public:
    // The window's show event, wired to FormShow. The window runs it with itself as sender when
    // it is shown; the record-edit windows run it again with a button as sender, and their
    // read-only showing detaches it for the showing.
    platform::controls::NotifyEvent OnShow;

    // The window's own events; empty here.
    virtual void FormCreate(QObject *Sender);
    virtual void FormShow(QObject *Sender);
    virtual void FormActivate(QObject *Sender);
    virtual void FormCloseQuery(QObject *Sender, bool &CanClose);
    virtual void FormClose(QObject *Sender, platform::ui::CloseAction &Action);
    virtual void FormDestroy(QObject *Sender);
    virtual void FormKeyPress(QObject *Sender, QChar &Key);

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
    TF_FormBase(QWidget *AOwner, const QString &name);
    void created() override;
    void destroying() override;

    // Builds the toolbar panel; the members are the named components of the window.
    void criaBarraFerramentas();
    platform::controls::ToolBarPanel *Panel_ToolBar = nullptr;
    QWidget *Panel_TopToolBar = nullptr;
    platform::controls::ToolBar *ToolBar1 = nullptr;
    QFrame *Bevel_Panel = nullptr;

    enum class Borda { Fixa, Redimensionavel, Ferramenta };
    // Border and icons of the window, and its client size.
    void defineBorda(Borda borda, bool minimizar, bool maximizar);
    // The window's size as designed (see platform::ui::Form::setDesignSize).
    void defineTamanhoCliente(int largura, int altura);
    // The client area scrolls when the window cannot fit the screen.
    QWidget *scrollableContent() override { return ClientArea; }

    void keyPressEvent(QKeyEvent *e) override;
    void reject() override;

private:
    Borda m_borda = Borda::Fixa;
    bool m_escPressionado = false;
    platform::controls::PopupMenu *m_popupMenu = nullptr;
};
