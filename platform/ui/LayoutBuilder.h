#pragma once
// A window's shape in a few nested lines: columns, rows and grids of components, each made with
// its object name (and the member that keeps it), its caption and its look where it stands.
//
//     using namespace platform::ui::layout;
//     Column{
//         panel(make(Panel_Empresa, "Panel_Empresa"),
//               Row{margins(8, 4, 8, 4), make(Label_Empresa, "Label_Empresa", text("Empresa")),
//                   make(DBLookupComboBox1, "DBLookupComboBox1", minWidth(360)), stretch()}),
//         grow(make(DBGrid1, "DBGrid1")),
//     }.attachTo(ClientArea);
//
// Components are made when the shape is attached, in the order they are written (which is also
// the tab order), each with its final parent; a member named in make() points at its component
// from then on.
#include "controls/Caption.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QStyle>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <type_traits>
#include <vector>

class QLayout;

namespace platform::ui::layout {

class Layout;

// One entry of a column, row or grid.
class Item {
public:
    enum class Kind { Widget, Layout, Stretch, Spacing, Break, Empty, Setting };

    // A component made elsewhere; it moves under the layout's widget.
    template <class W, std::enable_if_t<std::is_base_of_v<QWidget, W>, int> = 0>
    Item(W *widget) : kind(Kind::Widget), make([widget](QWidget *) -> QWidget * { return widget; })
    {
    }
    // A column, row or grid inside this one.
    Item(const Layout &nested);

    Kind kind = Kind::Empty;
    std::function<QWidget *(QWidget *parent)> make;  // Widget
    std::function<QLayout *(QWidget *parent)> build; // Layout
    std::function<void(QLayout *)> setting;          // Setting
    int amount = 0;                                  // Stretch, Spacing
    int stretch = 0;                                 // Widget, Layout: share of the free space
    Qt::Alignment alignment;                         // Widget
    int rowSpan = 1, columnSpan = 1;                 // in a grid

    explicit Item(Kind k) : kind(k) {}
};

// Components one under the other (Column), side by side (Row), or in the cells of a grid
// (Cells: left to right, a new row after br()). The names of settings and layouts differ from
// QWidget's members, so they read the same inside a window's constructor.
class Layout {
public:
    // Makes the components under `parent` and lays them out in it.
    void attachTo(QWidget *parent) const;
    // Makes the components under `parent` and returns the layout, for `parent` to take.
    QLayout *build(QWidget *parent) const;
    // Adds the components after those of `parent`'s own column or row (a window extending a
    // panel its base laid out).
    void appendTo(QWidget *parent) const;

protected:
    enum class Kind { Column, Row, Grid };
    Layout(Kind kind, std::initializer_list<Item> items) : m_kind(kind), m_items(items) {}

private:
    void fill(QLayout *layout, QWidget *parent) const;
    Kind m_kind;
    std::vector<Item> m_items;
};

struct Column : Layout {
    Column(std::initializer_list<Item> items) : Layout(Kind::Column, items) {}
};
struct Row : Layout {
    Row(std::initializer_list<Item> items) : Layout(Kind::Row, items) {}
};
struct Cells : Layout {
    Cells(std::initializer_list<Item> items) : Layout(Kind::Grid, items) {}
};

// Free space that grows with the window (in a column or row).
Item stretch(int factor = 1);
// A fixed gap in pixels (in a column or row).
Item space(int pixels);
// The next row of a grid; an empty cell of a grid.
Item br();
Item empty();
// Margins and spacing of the layout they stand in; the share of a column of Cells.
Item margins(int left, int top, int right, int bottom);
Item noMargins();
Item spacing(int pixels);
Item columnStretch(int column, int factor);
Item rowStretch(int row, int factor);

// A component or nested layout that takes `factor` shares of the free space.
Item grow(Item item, int factor = 1);
// A component placed with an alignment in its cell.
Item align(Qt::Alignment alignment, Item item);
// A component over several cells of a grid.
Item span(int rows, int columns, Item item);
// A component holding a layout of its own (a panel with its controls).
Item panel(Item widget, const Layout &inside);

// A tab widget and its pages, each a caption and the page (usually a panel with its layout).
struct Page {
    QString caption;
    Item content;
};
Item tabs(Item tabWidget, std::initializer_list<Page> pages);

// A page of a tab widget whose components are made when it is first shown or one of them is first
// used (through a `Deferred` member), whichever comes first (a page that is current while hidden
// from view, as a first page whose tab is hidden, is not made), so that a window of many pages opens
// with the components of the pages it shows only. The page's widget itself is made at once.
//
//     tabs(make(PageControl1, "PageControl1"),
//          {{"Geral", panel(make(TabGeral, "TabGeral"), Column{...})},
//           {"Recebimento", deferredPage(PaginaRecebimento, TabRecebimento, "TabRecebimento", Column{...})}})
//
// What sets the page's components up goes in `whenBuilt` (run at once when the page is made).
class DeferredPage {
public:
    DeferredPage() = default;
    DeferredPage(const DeferredPage &) = delete;
    DeferredPage &operator=(const DeferredPage &) = delete;
    ~DeferredPage();
    // Makes the page's components (once) and runs what waits for them.
    void build();
    bool built() const { return m_built; }
    void whenBuilt(std::function<void()> setUp);

private:
    friend Item deferredPage(DeferredPage &page, QWidget *&member, const QString &name, const Layout &inside);
    QWidget *m_page = nullptr;
    std::function<void(QWidget *)> m_make;
    std::vector<std::function<void()>> m_setUp;
    QPointer<QObject> m_watcher;
    bool m_built = false, m_building = false;
};
Item deferredPage(DeferredPage &page, QWidget *&member, const QString &name, const Layout &inside);

// A member pointing at a component of a deferred page: using it makes the page first.
template <class T>
class Deferred {
public:
    explicit Deferred(DeferredPage &page) : m_page(page) {}
    Deferred(const Deferred &) = delete;
    Deferred &operator=(const Deferred &) = delete;
    T *get() const
    {
        if (!m_component)
            m_page.build();
        return m_component;
    }
    T *operator->() const { return get(); }
    operator T *() const { return get(); }
    // Where the component is kept, for the code that makes it.
    T *&slot() { return m_component; }

private:
    DeferredPage &m_page;
    T *m_component = nullptr;
};

// Makes a component of class T with its object name, applies the settings in order, and
// points `member` at it. A setting is any callable taking T* (text(), hidden(), a lambda...).
// A caption (QLabel) is made as a `controls::Caption`, which measures each text once.
template <class T>
T *construct(QWidget *parent, const QString &name)
{
    if constexpr (std::is_same_v<T, QLabel>) {
        T *w = new platform::controls::Caption(parent);
        w->setObjectName(name);
        return w;
    } else if constexpr (std::is_constructible_v<T, QWidget *, QString>) {
        return new T(parent, name);
    } else if constexpr (std::is_constructible_v<T, QString, QWidget *, QString>) {
        return new T(QString(), parent, name);
    } else {
        T *w = new T(parent);
        w->setObjectName(name);
        return w;
    }
}

template <class T, class... Settings>
Item make(T *&member, const QString &name, Settings... settings)
{
    Item item(Item::Kind::Widget);
    item.make = [&member, name, settings...](QWidget *parent) -> QWidget * {
        T *w = construct<T>(parent, name);
        member = w;
        (settings(w), ...);
        return w;
    };
    return item;
}

// The same for a component of a deferred page.
template <class T, class... Settings>
Item make(Deferred<T> &member, const QString &name, Settings... settings)
{
    return make(member.slot(), name, settings...);
}

// The same for a component no member keeps (a caption beside a value).
template <class T, class... Settings>
Item make(const QString &name, Settings... settings)
{
    Item item(Item::Kind::Widget);
    item.make = [name, settings...](QWidget *parent) -> QWidget * {
        T *w = construct<T>(parent, name);
        (settings(w), ...);
        return w;
    };
    return item;
}

// Settings of a component.
inline auto text(const QString &t)
{
    return [t](auto *w) { w->setText(t); };
}
inline auto title(const QString &t)
{
    return [t](auto *w) { w->setTitle(t); };
}
inline auto tooltip(const QString &t)
{
    return [t](QWidget *w) { w->setToolTip(t); };
}
inline auto checked()
{
    return [](auto *w) { w->setChecked(true); };
}
inline auto hidden()
{
    return [](QWidget *w) { w->setVisible(false); };
}
inline auto disabled()
{
    return [](QWidget *w) { w->setEnabled(false); };
}
inline auto minWidth(int pixels)
{
    return [pixels](QWidget *w) { w->setMinimumWidth(pixels); };
}
inline auto fixedWidth(int pixels)
{
    return [pixels](QWidget *w) { w->setFixedWidth(pixels); };
}
inline auto fixedHeight(int pixels)
{
    return [pixels](QWidget *w) { w->setFixedHeight(pixels); };
}
// Bold and underlined text.
inline auto bold(bool underline = false)
{
    return [underline](QWidget *w) {
        QFont f = w->font();
        f.setBold(true);
        f.setUnderline(underline);
        w->setFont(f);
    };
}
inline auto textColor(const QColor &c)
{
    return [c](QWidget *w) {
        QPalette p = w->palette();
        p.setColor(QPalette::WindowText, c);
        w->setPalette(p);
    };
}
inline auto background(const QColor &c)
{
    return [c](QWidget *w) {
        QPalette p = w->palette();
        p.setColor(QPalette::Window, c);
        w->setPalette(p);
        w->setAutoFillBackground(true);
    };
}
// A data control's field, a grid's data source, a read-only grid or box.
template <class Source>
auto bind(Source *source, const QString &field)
{
    return [source, field](auto *w) { w->bind(source, field); };
}
template <class Source>
auto dataSource(Source *source)
{
    return [source](auto *w) { w->setDataSource(source); };
}
inline auto readOnly()
{
    return [](auto *w) { w->setReadOnly(true); };
}
// A speed button's picture.
inline auto glyph(QStyle::StandardPixmap pixmap)
{
    return [pixmap](auto *w) { w->setGlyph(pixmap); };
}
// A tool button that shows its caption only.
inline auto textOnly()
{
    return [](auto *w) { w->setToolButtonStyle(Qt::ToolButtonTextOnly); };
}
// Alignment of the component's own text.
inline auto textAlignment(Qt::Alignment a)
{
    return [a](auto *w) { w->setAlignment(a); };
}

} // namespace platform::ui::layout
