/*
 * Turns a nested description of a window into widgets and layouts. The free functions only record
 * Items; the work starts when attachTo, build or appendTo reaches fill, which walks the items in
 * order and calls their functions with the real parent. panel and tabs wrap the item's maker, so
 * that a container is made before what goes inside it. A deferred page makes its widget in that
 * walk but keeps its contents back until build runs, from the first show event or from a Deferred
 * member.
 */
#include "ui/LayoutBuilder.h"

#include <QBoxLayout>
#include <QEvent>
#include <QGridLayout>
#include <QLayout>
#include <QTabWidget>

#include <utility>

namespace platform::ui::layout {

// Nested layouts are kept by value inside the functions that build them (no shared pointers: their
// type information would be exported by the libraries).
Item::Item(const Layout &nested) : kind(Kind::Layout), build([nested](QWidget *parent) { return nested.build(parent); })
{
}

namespace {

// The function runs when fill reaches the item, on the layout the item stands in, not on one
// nested beside it.
Item setting(std::function<void(QLayout *)> fn)
{
    Item i(Item::Kind::Setting);
    i.setting = std::move(fn);
    return i;
}

} // namespace

Item stretch(int factor)
{
    Item i(Item::Kind::Stretch);
    i.amount = factor;
    return i;
}

Item space(int pixels)
{
    Item i(Item::Kind::Spacing);
    i.amount = pixels;
    return i;
}

Item br()
{
    return Item(Item::Kind::Break);
}

Item empty()
{
    return Item(Item::Kind::Empty);
}

Item margins(int left, int top, int right, int bottom)
{
    return setting([=](QLayout *l) { l->setContentsMargins(left, top, right, bottom); });
}

Item noMargins()
{
    return margins(0, 0, 0, 0);
}

Item spacing(int pixels)
{
    return setting([pixels](QLayout *l) { l->setSpacing(pixels); });
}

Item columnStretch(int column, int factor)
{
    return setting([column, factor](QLayout *l) {
        Q_ASSERT_X(qobject_cast<QGridLayout *>(l), "columnStretch", "a setting of Cells");
        if (auto *g = qobject_cast<QGridLayout *>(l))
            g->setColumnStretch(column, factor);
    });
}

Item rowStretch(int row, int factor)
{
    return setting([row, factor](QLayout *l) {
        Q_ASSERT_X(qobject_cast<QGridLayout *>(l), "rowStretch", "a setting of Cells");
        if (auto *g = qobject_cast<QGridLayout *>(l))
            g->setRowStretch(row, factor);
    });
}

Item grow(Item item, int factor)
{
    // Read by fill for columns and rows only; Cells take their shares from columnStretch and
    // rowStretch.
    item.stretch = factor;
    return item;
}

Item align(Qt::Alignment alignment, Item item)
{
    item.alignment = alignment;
    return item;
}

Item span(int rows, int columns, Item item)
{
    item.rowSpan = rows;
    item.columnSpan = columns;
    return item;
}

Item panel(Item widget, const Layout &inside)
{
    Q_ASSERT(widget.kind == Item::Kind::Widget);
    // The old maker and a copy of the layout are kept in the new one, because the caller's
    // arguments need not live until the widget is made.
    widget.make = [fazer = widget.make, inside](QWidget *parent) -> QWidget * {
        QWidget *w = fazer(parent);
        inside.attachTo(w);
        return w;
    };
    return widget;
}

Item tabs(Item tabWidget, std::initializer_list<Page> pages)
{
    Q_ASSERT(tabWidget.kind == Item::Kind::Widget);
    // Copied, since the array behind an initializer_list may be gone before the maker runs.
    std::vector<Page> paginas(pages);
    tabWidget.make = [fazer = tabWidget.make, paginas](QWidget *parent) -> QWidget * {
        QWidget *w = fazer(parent);
        auto *abas = qobject_cast<QTabWidget *>(w);
        Q_ASSERT_X(abas, "tabs", "the component is a QTabWidget");
        for (const Page &p : paginas)
            abas->addTab(p.content.make(abas), p.caption);
        return w;
    };
    return tabWidget;
}

namespace {

// Makes a deferred page as it is first shown, before the show's other handlers run.
class AoMostrar : public QObject {
public:
    AoMostrar(DeferredPage &page, QWidget *w) : QObject(w), m_page(page) { w->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Show && !m_page.built())
            m_page.build();
        return false;
    }

private:
    DeferredPage &m_page;
};

} // namespace

DeferredPage::~DeferredPage()
{
    // The watcher refers to this object and must not outlive it. If the page's widget went first
    // it took the watcher along, and the QPointer is null, so nothing is deleted twice.
    delete m_watcher;
}

void DeferredPage::build()
{
    // Nothing to do when built, or when the shape is not attached yet. m_building stops a second
    // start from within: a setting that uses a Deferred member still null comes back here through
    // get().
    if (m_built || m_building || !m_page)
        return;
    m_building = true;
    m_make(m_page);
    m_built = true;
    m_building = false;
    // m_built is already true and the list is moved out, so a setUp that calls whenBuilt has its
    // function run at once instead of adding to the list being walked.
    for (const auto &setUp : std::exchange(m_setUp, {}))
        setUp();
    // Components made under a page already on screen (it is being shown) are shown and laid out
    // as they would have been with it.
    if (m_page->isVisible()) {
        // Direct children are enough, as showing one brings its own along; one hidden on purpose,
        // as by hidden(), stays hidden.
        for (QWidget *w : m_page->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (!(w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide)))
                w->show();
        if (QLayout *l = m_page->layout())
            l->activate();
    }
}

void DeferredPage::whenBuilt(std::function<void()> setUp)
{
    if (m_built)
        setUp();
    else
        m_setUp.push_back(std::move(setUp));
}

Item deferredPage(DeferredPage &page, QWidget *&member, const QString &name, const Layout &inside)
{
    Item item(Item::Kind::Widget);
    // Holds page and member by reference, so both must still exist when the shape is attached; the
    // layout is copied.
    item.make = [&page, &member, name, inside](QWidget *parent) -> QWidget * {
        auto *w = new QWidget(parent);
        w->setObjectName(name);
        member = w;
        page.m_page = w;
        page.m_make = [inside](QWidget *p) { inside.attachTo(p); };
        page.m_watcher = new AoMostrar(page, w);
        return w;
    };
    return item;
}

void Layout::attachTo(QWidget *parent) const
{
    Q_ASSERT_X(!parent->layout(), "Layout::attachTo", "the widget has a layout already");
    parent->setLayout(build(parent));
}

void Layout::appendTo(QWidget *parent) const
{
    auto *box = qobject_cast<QBoxLayout *>(parent->layout());
    Q_ASSERT_X(box && m_kind != Kind::Grid && (box->direction() == QBoxLayout::TopToBottom) == (m_kind == Kind::Column),
               "Layout::appendTo", "a column or row appends to a layout of its own kind");
    // Settings among the items act on the layout already there, so margins() here replaces the
    // parent's own.
    if (box)
        fill(box, parent);
}

QLayout *Layout::build(QWidget *parent) const
{
    QLayout *l = nullptr;
    if (m_kind == Kind::Grid)
        l = new QGridLayout;
    else if (m_kind == Kind::Column)
        l = new QVBoxLayout;
    else
        l = new QHBoxLayout;
    fill(l, parent);
    return l;
}

void Layout::fill(QLayout *layout, QWidget *parent) const
{
    if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
        int row = 0, column = 0;
        for (const Item &i : m_items) {
            switch (i.kind) {
            case Item::Kind::Widget:
                grid->addWidget(i.make(parent), row, column, i.rowSpan, i.columnSpan, i.alignment);
                // The cursor moves past the whole span: after span(1, 2, item) in column 0 the
                // next item goes to column 2. Row spans are not tracked, so cells covered from a
                // row above need empty().
                column += i.columnSpan;
                break;
            case Item::Kind::Layout:
                grid->addLayout(i.build(parent), row, column, i.rowSpan, i.columnSpan);
                column += i.columnSpan;
                break;
            case Item::Kind::Empty: ++column; break;
            case Item::Kind::Break:
                ++row;
                column = 0;
                break;
            case Item::Kind::Setting: i.setting(grid); break;
            case Item::Kind::Stretch:
            case Item::Kind::Spacing:
                Q_ASSERT_X(false, "Cells", "stretch and space belong in a column or a row");
                break;
            }
        }
        return;
    }
    // build makes a grid or a box and appendTo passes only a box, so what is no grid is a box
    // here.
    auto *box = static_cast<QBoxLayout *>(layout);
    for (const Item &i : m_items) {
        switch (i.kind) {
        case Item::Kind::Widget: box->addWidget(i.make(parent), i.stretch, i.alignment); break;
        case Item::Kind::Layout: box->addLayout(i.build(parent), i.stretch); break;
        case Item::Kind::Stretch: box->addStretch(i.amount); break;
        case Item::Kind::Spacing: box->addSpacing(i.amount); break;
        case Item::Kind::Setting: i.setting(box); break;
        case Item::Kind::Break:
        case Item::Kind::Empty: Q_ASSERT_X(false, "Column/Row", "br() and empty() belong in Cells"); break;
        }
    }
}

} // namespace platform::ui::layout
