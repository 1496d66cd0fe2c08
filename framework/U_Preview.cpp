/*
 * Shows a report in a maximized modal window with page buttons, a page number box, a zoom box and
 * a status line. Execute hands the report to the viewer and shows the window; FormShow then
 * applies the initial zoom and has the pages generated. Executed makes generation happen once per
 * showing, although both FormShow and the page box's focus ask for it. The page box is also the
 * keyboard centre: its event filter turns arrow and paging keys into scrolling, and the zoom
 * handler returns the focus to it. Signals from the viewer keep the page number and status text
 * current.
 */
#include "U_Preview.h"

#include "controls/Menu.h"
#include "controls/ToolBar.h"
#include "ui/Guard.h"
#include "ui/LayoutBuilder.h"

#include <QEvent>
#include <QIntValidator>
#include <QKeyEvent>
#include <QPointer>

using platform::controls::MenuItem;
using platform::controls::PopupMenu;
using platform::controls::SpeedButton;
using platform::report::ReportViewer;

// The destructor clears this only when it points at the window being destroyed, so the end of
// another viewer leaves it as it is.
TF_Preview *F_Preview = nullptr;

namespace {
// Zoom choices, in the order of the box.
const QStringList &kZoomItems()
{
    // RevizuComboBox1Change depends on this order: the first three entries are recognized by
    // index, the rest by reading the number before a final "%". A new percentage goes after the
    // third entry and must end in a single "%".
    static const QStringList lista{QStringLiteral("Largura da Página"), QStringLiteral("Página Inteira"),
                                 QStringLiteral("Tamanho Normal"),   QStringLiteral("10%"),
                                 QStringLiteral("25%"),             QStringLiteral("50%"),
                                 QStringLiteral("75%"),             QStringLiteral("100%"),
                                 QStringLiteral("150%")};
    return lista;
}

// Hands the focus changes and keys of one control to the window's handlers.
class ControlEvents : public QObject {
public:
    // The control is the parent, so the filter lives as long as the control whose events it
    // handles.
    ControlEvents(QWidget *control, std::function<bool(QEvent *)> handler) : QObject(control), m_handler(std::move(handler))
    {
        control->installEventFilter(this);
    }

protected:
    // A true result from the handler stops the event before the control sees it.
    bool eventFilter(QObject *, QEvent *e) override { return m_handler(e); }

private:
    std::function<bool(QEvent *)> m_handler;
};

} // namespace

void InstalaVisualizador()
{
    // A report printed to the screen opens in a viewer of its own.
    platform::report::Report::setPreviewer([](platform::report::Report &report) {
        platform::ui::make<TF_Preview>()->Execute(report);
    });
}

TF_Preview::TF_Preview(QWidget *AOwner) : TF_FormBase(AOwner, QStringLiteral("F_Preview"))
{
    setCaption(QStringLiteral("Visualização"));
    criaBarraFerramentas();
    defineBorda(Borda::Redimensionavel, true, true);
    setWindowState(Qt::WindowMaximized);

    auto *bar = ToolBar1;
    B_Sair = bar->addButton(QStringLiteral("&Sair"), QStringLiteral("B_Sair"), QStringLiteral("Fechar a janela"));
    B_Imprime = bar->addButton(QStringLiteral("&Imprime"), QStringLiteral("B_Imprime"), QStringLiteral("Imprimir o relatório"));
    B_Sair->setGlyph(QStyle::SP_DialogCloseButton);
    B_Imprime->setGlyph(QStyle::SP_DialogSaveButton);
    bar->addSeparator(QStringLiteral("ToolButton1"), true);
    SpeedButton3 = bar->addButton(QString(), QStringLiteral("SpeedButton3"), QStringLiteral("Primeira página"));
    SpeedButton4 = bar->addButton(QString(), QStringLiteral("SpeedButton4"), QStringLiteral("Página anterior"));
    SpeedButton5 = bar->addButton(QString(), QStringLiteral("SpeedButton5"), QStringLiteral("Próxima página"));
    SpeedButton6 = bar->addButton(QString(), QStringLiteral("SpeedButton6"), QStringLiteral("Última página"));
    SpeedButton3->setGlyph(QStyle::SP_MediaSkipBackward);
    SpeedButton4->setGlyph(QStyle::SP_MediaSeekBackward);
    SpeedButton5->setGlyph(QStyle::SP_MediaSeekForward);
    SpeedButton6->setGlyph(QStyle::SP_MediaSkipForward);
    auto *lPagina = new QLabel(QStringLiteral("Paginação"), bar);
    lPagina->setObjectName(QStringLiteral("Label1"));
    bar->addItem(lPagina);
    NumEdit1 = new QLineEdit(bar);
    NumEdit1->setObjectName(QStringLiteral("NumEdit1"));
    NumEdit1->setToolTip(QStringLiteral("Ir para a página ..."));
    NumEdit1->setAlignment(Qt::AlignCenter);
    // The validator limits what can be typed, not what exists: the upper bound is unrelated to the
    // report's page count.
    NumEdit1->setValidator(new QIntValidator(0, 999999, NumEdit1));
    NumEdit1->setText(QStringLiteral("1"));
    NumEdit1->setFixedWidth(60);
    bar->addItem(NumEdit1);
    auto *lZoom = new QLabel(QStringLiteral("Zoom"), bar);
    lZoom->setObjectName(QStringLiteral("Label2"));
    bar->addItem(lZoom);
    RevizuComboBox1 = new QComboBox(bar);
    RevizuComboBox1->setObjectName(QStringLiteral("RevizuComboBox1"));
    RevizuComboBox1->setToolTip(QStringLiteral("Zoom"));
    RevizuComboBox1->addItems(kZoomItems());
    bar->addItem(RevizuComboBox1);

    using namespace platform::ui::layout;
    Column{noMargins(), spacing(0),
           grow(make(ppViewer1, "ppViewer1",
                     [this](ReportViewer *v) {
                         v->deadSpace = 30;
                         v->pageColor = palette().color(QPalette::Base);
                     })),
           panel(make<QFrame>("Panel1"), Row{margins(4, 2, 4, 2), make(L_Status, "L_Status", text("..."))})}
        .attachTo(ClientArea);

    PopupMenu1 = new PopupMenu(this, QStringLiteral("PopupMenu1"));
    Imprime1 = PopupMenu1->addItem(QStringLiteral("Imprime"), QStringLiteral("Imprime1"),
                                   platform::controls::shortcutKeys(QStringLiteral("Ctrl+P")));
    Irparapgina1 = PopupMenu1->addItem(QStringLiteral("Ir para página ..."), QStringLiteral("Irparapgina1"),
                                       platform::controls::shortcutKeys(QStringLiteral("Ctrl+G")));
    Zoom1 = PopupMenu1->addItem(QStringLiteral("Zoom"), QStringLiteral("Zoom1"),
                                platform::controls::shortcutKeys(QStringLiteral("Ctrl+Z")));
    Sair1 = PopupMenu1->addItem(QStringLiteral("Sair"), QStringLiteral("Sair1"), platform::controls::shortcutKeys(QStringLiteral("Esc")));
    setPopupMenu(PopupMenu1);

    B_Sair->onClick = [this](QObject *s) { B_SairClick(s); };
    B_Imprime->onClick = [this](QObject *s) { B_ImprimeClick(s); };
    SpeedButton3->onClick = [this](QObject *s) { SpeedButton3Click(s); };
    SpeedButton4->onClick = [this](QObject *s) { SpeedButton4Click(s); };
    SpeedButton5->onClick = [this](QObject *s) { SpeedButton5Click(s); };
    SpeedButton6->onClick = [this](QObject *s) { SpeedButton6Click(s); };
    Imprime1->onClick = [this](QObject *s) { Imprime1Click(s); };
    Irparapgina1->onClick = [this](QObject *s) { Irparapgina1Click(s); };
    Zoom1->onClick = [this](QObject *s) { Zoom1Click(s); };
    Sair1->onClick = [this](QObject *s) { Sair1Click(s); };
    // Connected after the box is filled and the viewer exists. Adding the first items to an empty
    // box changes its index, and the handler would then use ppViewer1 before it was created.
    platform::ui::on(RevizuComboBox1, &QComboBox::currentIndexChanged, this, [this] { RevizuComboBox1Change(this); });
    platform::ui::on(ppViewer1, &ReportViewer::statusChanged, this, [this] { ppViewer1StatusChange(this); });
    platform::ui::on(ppViewer1, &ReportViewer::pageChanged, this, [this] { ppViewer1PageChange(this); });
    // QLineEdit emits returnPressed only for text its validator accepts. An empty box therefore
    // does nothing on Enter, but is still put right when it loses the focus.
    platform::ui::on(NumEdit1, &QLineEdit::returnPressed, this, [this] { NumEdit1Exit(this); });
    // QLineEdit has no signals for gaining focus or for raw keys, and the scrolling keys must be
    // caught before the edit uses them to move its caret.
    new ControlEvents(NumEdit1, [this](QEvent *e) { return numEdit1Event(e); });
}

TF_Preview::~TF_Preview()
{
    if (F_Preview == this)
        F_Preview = nullptr;
}

void TF_Preview::Execute(platform::report::Report &Report)
{
    // The viewer receives the report's address, so the caller must keep the report alive while the
    // window is showing it.
    ppViewer1->setReport(&Report);
    Executed = false;
    showModal();
}

void TF_Preview::geraRelatorio()
{
    if (Executed)
        return;
    // Set before generating, so a call that arrives while generate() is still running, for
    // instance through a focus change, returns at once.
    Executed = true;
    ppViewer1->generate();
}

void TF_Preview::FormShow(QObject *)
{
    Executed = false;
    // Clamped to the nine entries: -1 becomes 0 and 12 becomes 8, the "150%" entry.
    RevizuComboBox1->setCurrentIndex(qBound(0, zoomInicial, RevizuComboBox1->count() - 1));
    // Called directly because setCurrentIndex emits no signal when the index is unchanged, as when
    // the initial zoom is 0 and the box already stands there. The handler also moves the focus to
    // the page box, which may itself start the generation.
    RevizuComboBox1Change(this);
    // the pages are laid out once, when the window first shows them
    geraRelatorio();
}

void TF_Preview::SpeedButton3Click(QObject *)
{
    // The page box is not touched by the navigation buttons; it follows through the viewer's
    // pageChanged signal.
    ppViewer1->firstPage();
}

void TF_Preview::SpeedButton4Click(QObject *)
{
    ppViewer1->priorPage();
}

void TF_Preview::SpeedButton5Click(QObject *)
{
    ppViewer1->nextPage();
}

void TF_Preview::SpeedButton6Click(QObject *)
{
    ppViewer1->lastPage();
}

void TF_Preview::NumEdit1Enter(QObject *)
{
    geraRelatorio();
}

void TF_Preview::NumEdit1Exit(QObject *)
{
    bool ok = false;
    const int page = NumEdit1->text().trimmed().toInt(&ok);
    // Text that is not a number, such as an empty box, causes no jump. The box is rewritten in
    // either case, so it ends up showing the viewer's current page rather than what was typed.
    if (ok)
        ppViewer1->gotoPage(page);
    ppViewer1PageChange(this);
}

void TF_Preview::NumEdit1KeyDown(int &key, Qt::KeyboardModifiers shift)
{
    const bool ctrl = shift & Qt::ControlModifier;
    switch (key) {
    case Qt::Key_PageUp:
        // At the top of page 3 this goes to the bottom of page 2, so reading backwards is
        // continuous. Elsewhere on a page, or on page 1, it scrolls by ten steps.
        if (ppViewer1->atTop() && ppViewer1->currentPage() > 1) {
            ppViewer1->priorPage();
            ppViewer1->scrollToBottom();
        } else {
            ppViewer1->scrollSteps(-10);
        }
        break;
    case Qt::Key_PageDown:
        // The mirror case: at the bottom of a page that has a successor, the next page opens at
        // its top.
        if (ppViewer1->atBottom() && ppViewer1->currentPage() < ppViewer1->pageCount()) {
            ppViewer1->nextPage();
            ppViewer1->scrollToTop();
        } else {
            ppViewer1->scrollSteps(10);
        }
        break;
    case Qt::Key_Home:
        // With Ctrl the key moves through the report, without it through the current page; End
        // works the same way.
        if (ctrl)
            ppViewer1->firstPage();
        else
            ppViewer1->scrollToTop();
        break;
    case Qt::Key_End:
        if (ctrl)
            ppViewer1->lastPage();
        else
            ppViewer1->scrollToBottom();
        break;
    case Qt::Key_Up: ppViewer1->scrollSteps(-1); break;
    case Qt::Key_Down: ppViewer1->scrollSteps(1); break;
    case Qt::Key_Left: ppViewer1->scrollSteps(0, -1); break;
    case Qt::Key_Right: ppViewer1->scrollSteps(0, 1); break;
    // Leaves the key unchanged, so digits, Backspace and Tab still reach the edit box.
    default: return;
    }
    // Marks the key as used; numEdit1Event then withholds it from the edit box.
    key = 0;
}

void TF_Preview::RevizuComboBox1Change(QObject *)
{
    // An index of -1, meaning no selection, matches no branch and leaves the zoom alone. For the
    // percentages the last character is cut off, so "75%" gives 75.
    const int i = RevizuComboBox1->currentIndex();
    if (i == 0)
        ppViewer1->setZoomSetting(ReportViewer::PageWidth);
    else if (i == 1)
        ppViewer1->setZoomSetting(ReportViewer::WholePage);
    else if (i == 2)
        ppViewer1->setZoomPercentage(100);
    else if (i > 2)
        ppViewer1->setZoomPercentage(RevizuComboBox1->currentText().chopped(1).toInt());
    // The scrolling keys are handled in the page box, so they would stop working if the focus
    // stayed in the zoom box.
    NumEdit1->setFocus();
}

void TF_Preview::ppViewer1StatusChange(QObject *)
{
    L_Status->setText(ppViewer1->status());
}

void TF_Preview::ppViewer1PageChange(QObject *)
{
    NumEdit1->setText(QString::number(ppViewer1->currentPage()));
}

void TF_Preview::B_ImprimeClick(QObject *)
{
    ppViewer1->print();
}

void TF_Preview::B_SairClick(QObject *)
{
    closeForm();
}

void TF_Preview::Irparapgina1Click(QObject *)
{
    // Gaining the focus also runs NumEdit1Enter, which generates the pages if that has not
    // happened yet.
    NumEdit1->setFocus();
}

void TF_Preview::Zoom1Click(QObject *)
{
    // If the page box had the focus, losing it runs NumEdit1Exit, so a number typed there is acted
    // on before the zoom is chosen.
    RevizuComboBox1->setFocus();
}

bool TF_Preview::numEdit1Event(QEvent *e)
{
    // Focus events are observed and then passed on with false, because the edit box needs them for
    // its own caret and selection.
    if (e->type() == QEvent::FocusIn) {
        platform::ui::guarded([this] { NumEdit1Enter(this); });
    } else if (e->type() == QEvent::FocusOut) {
        platform::ui::guarded([this] { NumEdit1Exit(this); });
    } else if (e->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(e);
        // A copy that the handler can set to 0; the Qt event itself is not changed.
        int key = ke->key();
        platform::ui::guarded([&] { NumEdit1KeyDown(key, ke->modifiers()); });
        if (key == 0)
            return true;
    }
    return false;
}
