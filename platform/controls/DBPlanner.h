#pragma once
// A day-period planner over the records of a data source: one column per day of a period,
// headed by its date ("DD/MM/YYYY"), and one item per record, placed from its start day to its
// end day at its position (resource) within the day, showing its text (rich text) on its
// colour. Clicking an item makes its record the current one; double-clicking and dragging it to
// another day run the window's handlers. Items are not edited in place and the planner takes no
// keys. Sizes follow the desktop font.
#include "controls/DataControl.h"
#include "db/Dataset.h"

#include <QAbstractScrollArea>
#include <QCache>
#include <QColor>
#include <QDate>
#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <optional>

class QTextDocument;

namespace platform::controls {

struct PlannerItem {
    QVariant key;
    QDate start, end;
    int resource = 0; // position within the day, from 0
    QString text;     // rich text
    QColor color;     // background
    QColor fontColor; // text drawn without a colour of its own
    db::Bookmark bookmark = 0;
};

// Which fields of the records make an item.
struct PlannerItemSource {
    QString startField, endField, keyField, resourceField, notesField;
};

class DBPlanner : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit DBPlanner(QWidget *parent = nullptr, const QString &name = {});
    ~DBPlanner() override;

    db::DataSource *dataSource() const { return m_source; }
    void setDataSource(db::DataSource *source);
    PlannerItemSource itemSource;

    // The days shown, both included.
    void setPeriod(const QDate &start, const QDate &end);
    QDate periodStart() const { return m_start; }
    QDate periodEnd() const { return m_end; }
    int dayCount() const;
    // Scrolls so that this day (0-based within the period) is the first one visible.
    void setFirstVisibleDay(int index);
    int firstVisibleDay() const;

    int positions = 100;    // items a day can hold
    int positionWidth = 90; // a day's width in design pixels (grows with the desktop font)
    QColor itemColor;       // colour of new items (light yellow)

    // Rebuilds the items from the records (done by itself when the records change; when only the
    // current record's values change, its item alone is made again).
    void refreshItems();
    const QList<PlannerItem> &items() const { return m_items; }
    // The item of the current record (null when it has none).
    const PlannerItem *selectedItem() const;
    int itemAt(const QPoint &viewportPos) const;

    // Where a day's header and an item are drawn, in viewport coordinates.
    QRect dayHeaderRect(int dayIndex) const;
    QRect itemRect(int itemIndex) const;

    // Handlers: an item made from a record (row of the dataset, read with valueAt; text and
    // colours may change), an item
    // clicked (its record is then current), double-clicked, and dropped on another day (its
    // record is current; the item stays where it was dropped until the next refresh).
    std::function<void(PlannerItem &item, int row)> onFieldsToItem;
    std::function<void(const PlannerItem &item)> onItemSelect;
    std::function<void(const PlannerItem &item)> onItemDblClick;
    std::function<void(const PlannerItem &item, const QDate &fromDay, const QDate &toDay)> onItemMove;

protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    bool event(QEvent *e) override;

private:
    int dayWidth() const;
    int headerHeight() const;
    int minimumSlotHeight() const;
    int slotHeight() const;
    int dayAt(int viewportX) const;
    void updateScrollBars();
    void selectItem(int index);
    std::optional<PlannerItem> itemOf(int row) const;
    void refreshCurrentItem();
    // The cursor moved: the items that lose and gain the selection are drawn again.
    void selectionMoved();
    // The texts' layouts, heights and renderings are dropped when the font changes.
    void dropLayoutsOfAnotherFont() const;
    // The laid-out text of an item in a width (kept for the next paints), and its height.
    QTextDocument &document(const QString &text, int width) const;
    int textHeight(const QString &text, int width) const;
    // An item's text drawn on its colour at its size (kept for the next paints: a repaint of the
    // calendar blits each item instead of laying its rich text out again).
    QPixmap rendering(const PlannerItem &item, const QSize &size, qreal ratio) const;
    // Grows the slot height to the tallest text among the items that may be in view.
    bool measureVisible() const;

    QPointer<db::DataSource> m_source;
    QPointer<db::Dataset> m_dataset;
    QList<QMetaObject::Connection> m_links;
    QDate m_start, m_end;
    QList<PlannerItem> m_items;
    // A row is as tall as the tallest text measured so far: the texts of the items in view are
    // laid out (each distinct text and width once, kept across refreshes), those scrolled into
    // view when they are painted.
    mutable int m_slotHeight = 0;
    mutable QHash<QString, int> m_heights;
    mutable QCache<QString, QTextDocument> m_documents{400};
    // The drawn items by text, size, colours and pixel ratio; cost in KiB (16 MiB in all).
    mutable QCache<QString, QPixmap> m_renderings{16 * 1024};
    mutable QFont m_measuredFont;
    db::Bookmark m_drawnSelection = 0; // the record whose item was drawn selected
    int m_pressed = -1;
    QPoint m_pressPos;
    bool m_dragging = false;
};

} // namespace platform::controls
