#include "controls/DBPlanner.h"

#include "controls/DBGrid.h"
#include "controls/DesignScale.h"
#include "db/Field.h"
#include "ui/Guard.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextDocument>

namespace platform::controls {

namespace {

QString sizedKey(const QString &text, int width)
{
    return QString::number(width) + u'\x1f' + text;
}

} // namespace

DBPlanner::DBPlanner(QWidget *parent, const QString &name) : QAbstractScrollArea(parent)
{
    setObjectName(name);
    setFocusPolicy(Qt::NoFocus);
    itemColor = colorFromRef(0x80FFFF);
    viewport()->setMouseTracking(false);
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(20);
}

DBPlanner::~DBPlanner()
{
    for (const auto &c : m_links)
        disconnect(c);
}

void DBPlanner::setDataSource(db::DataSource *source)
{
    for (const auto &c : m_links)
        disconnect(c);
    m_links.clear();
    m_source = source;
    auto relinkDataset = [this] {
        for (int i = int(m_links.size()) - 1; i >= 1; --i)
            disconnect(m_links.takeAt(i));
        m_dataset = m_source ? m_source->dataSet() : nullptr;
        if (m_dataset) {
            m_links << connect(m_dataset, &db::Dataset::layoutChanged, this, &DBPlanner::refreshItems);
            // the current record's values changed: its item is made again once they are posted
            // (an edit cancelled leaves the item as it was)
            m_links << connect(m_dataset, &db::Dataset::dataChanged, this, [this] {
                if (m_dataset->state() == db::DatasetState::Browse)
                    refreshCurrentItem();
            });
            m_links << connect(m_dataset, &db::Dataset::recordChanged, this, &DBPlanner::selectionMoved);
        }
        refreshItems();
    };
    if (m_source)
        m_links << connect(m_source, &db::DataSource::datasetChanged, this, relinkDataset);
    else
        m_links << QMetaObject::Connection();
    relinkDataset();
}

void DBPlanner::setPeriod(const QDate &start, const QDate &end)
{
    m_start = start;
    m_end = end;
    updateScrollBars();
    viewport()->update();
}

int DBPlanner::dayCount() const
{
    return m_start.isValid() && m_end.isValid() && m_end >= m_start ? int(m_start.daysTo(m_end)) + 1 : 0;
}

int DBPlanner::dayWidth() const
{
    return scaled(this, positionWidth);
}

int DBPlanner::headerHeight() const
{
    return fontMetrics().height() + 8;
}

int DBPlanner::minimumSlotHeight() const
{
    return fontMetrics().height() * 2 + 4; // at least two lines
}

void DBPlanner::dropLayoutsOfAnotherFont() const
{
    if (m_measuredFont != font()) {
        m_measuredFont = font();
        m_heights.clear();
        m_documents.clear();
        m_renderings.clear();
    }
}

QTextDocument &DBPlanner::document(const QString &text, int width) const
{
    dropLayoutsOfAnotherFont();
    const QString key = sizedKey(text, width);
    if (QTextDocument *doc = m_documents.object(key))
        return *doc;
    auto *doc = new QTextDocument;
    doc->setDefaultFont(font());
    doc->setDocumentMargin(2);
    doc->setHtml(text);
    doc->setTextWidth(width);
    m_heights.insert(key, int(std::ceil(doc->size().height())) + 2);
    m_documents.insert(key, doc);
    return *doc;
}

QPixmap DBPlanner::rendering(const PlannerItem &item, const QSize &size, qreal ratio) const
{
    dropLayoutsOfAnotherFont();
    const QString key = QString::number(size.width()) + u'x' + QString::number(size.height()) + u'@' +
                        QString::number(ratio) + u'\x1f' + QString::number(item.color.rgba(), 16) + u'\x1f' +
                        QString::number(item.fontColor.rgba(), 16) + u'\x1f' + item.text;
    if (const QPixmap *kept = m_renderings.object(key))
        return *kept;
    QTextDocument &doc = document(item.text, size.width());
    QPixmap pm(size * ratio);
    pm.setDevicePixelRatio(ratio);
    pm.fill(item.color);
    {
        QPainter p(&pm);
        QAbstractTextDocumentLayout::PaintContext ctx;
        ctx.clip = QRectF(QPointF(0, 0), QSizeF(size));
        ctx.palette.setColor(QPalette::Text, item.fontColor);
        p.setClipRect(QRect(QPoint(0, 0), size));
        doc.documentLayout()->draw(&p, ctx);
    }
    m_renderings.insert(key, new QPixmap(pm), std::max(1, int(qint64(pm.width()) * pm.height() * 4 / 1024)));
    return pm;
}

int DBPlanner::textHeight(const QString &text, int width) const
{
    if (m_measuredFont == font()) {
        const auto it = m_heights.constFind(sizedKey(text, width));
        if (it != m_heights.cend())
            return *it;
    }
    document(text, width);
    return m_heights.value(sizedKey(text, width));
}

bool DBPlanner::measureVisible() const
{
    // The items that may be in view: their days are on screen and their position is within the
    // rows that would fit at the smallest row height.
    const int w = std::max(1, dayWidth());
    const int firstDay = horizontalScrollBar()->value() / w;
    const int lastDay = (horizontalScrollBar()->value() + viewport()->width()) / w;
    const int lastSlot = (verticalScrollBar()->value() + viewport()->height()) / std::max(1, minimumSlotHeight());
    const int before = m_slotHeight;
    int h = std::max(m_slotHeight, minimumSlotHeight());
    for (const PlannerItem &item : m_items) {
        const int first = int(m_start.daysTo(item.start)), last = int(m_start.daysTo(item.end));
        if (item.resource > lastSlot || last < firstDay || first > lastDay)
            continue;
        h = std::max(h, textHeight(item.text, (last - first + 1) * w - 2));
    }
    m_slotHeight = h;
    return h != before;
}

int DBPlanner::slotHeight() const
{
    if (m_slotHeight <= 0)
        measureVisible();
    return m_slotHeight;
}

void DBPlanner::setFirstVisibleDay(int index)
{
    updateScrollBars();
    horizontalScrollBar()->setValue(std::max(0, index) * dayWidth());
}

int DBPlanner::firstVisibleDay() const
{
    return dayWidth() > 0 ? (horizontalScrollBar()->value() + dayWidth() - 1) / dayWidth() : 0;
}

std::optional<PlannerItem> DBPlanner::itemOf(int row) const
{
    db::Dataset *ds = m_dataset;
    const db::Field *start = ds->findField(itemSource.startField);
    const db::Field *end = itemSource.endField.isEmpty() ? start : ds->findField(itemSource.endField);
    const db::Field *key = ds->findField(itemSource.keyField);
    const db::Field *resource = ds->findField(itemSource.resourceField);
    const db::Field *notes = ds->findField(itemSource.notesField);
    auto dateAt = [ds, row](const db::Field *f) {
        const QVariant v = f ? ds->valueAt(row, *f) : QVariant();
        return v.isNull() ? QDate() : v.toDateTime().date();
    };
    PlannerItem item;
    item.start = dateAt(start);
    item.end = dateAt(end);
    if (!item.start.isValid())
        return std::nullopt;
    if (!item.end.isValid() || item.end < item.start)
        item.end = item.start;
    if (key)
        item.key = ds->valueAt(row, *key);
    if (resource)
        item.resource = std::clamp(ds->valueAt(row, *resource).toInt(), 0, std::max(0, positions - 1));
    if (notes)
        item.text = ds->valueAt(row, *notes).toString();
    item.color = itemColor;
    item.fontColor = palette().color(QPalette::Text);
    item.bookmark = ds->bookmarkAt(row);
    if (onFieldsToItem)
        onFieldsToItem(item, row);
    return item;
}

void DBPlanner::refreshItems()
{
    m_items.clear();
    m_slotHeight = 0;
    m_dragging = false;
    m_pressed = -1;
    db::Dataset *ds = m_dataset;
    if (ds && ds->active() && !itemSource.startField.isEmpty()) {
        // read every record in place: the cursor does not move, so no scroll handler runs
        for (int row = 0; row < ds->recordCount(); ++row)
            if (std::optional<PlannerItem> item = itemOf(row))
                m_items << *item;
    }
    updateScrollBars();
    viewport()->update();
}

void DBPlanner::refreshCurrentItem()
{
    db::Dataset *ds = m_dataset;
    if (!ds || !ds->active() || ds->isEmpty() || itemSource.startField.isEmpty()) {
        refreshItems();
        return;
    }
    const db::Bookmark current = ds->bookmark();
    const int row = ds->rowOfBookmark(current);
    qsizetype at = -1;
    for (qsizetype i = 0; i < m_items.size() && at < 0; ++i)
        if (m_items[i].bookmark == current)
            at = i;
    std::optional<PlannerItem> item = row >= 0 ? itemOf(row) : std::nullopt;
    if (at < 0 && !item)
        return;
    const auto same = [](const PlannerItem &a, const PlannerItem &b) {
        return a.key == b.key && a.start == b.start && a.end == b.end && a.resource == b.resource && a.text == b.text &&
               a.color == b.color && a.fontColor == b.fontColor;
    };
    if (at >= 0 && item && same(m_items[at], *item))
        return; // posted as it was: nothing to draw again
    m_dragging = false;
    m_pressed = -1;
    // only where the item was and where it is now is drawn again
    QRect changed = at >= 0 ? itemRect(int(at)) : QRect();
    if (at < 0) {
        m_items << *item;
        at = m_items.size() - 1;
    } else if (item) {
        m_items[at] = *item;
    } else {
        m_items.removeAt(at);
        at = -1;
    }
    updateScrollBars();
    if (at >= 0)
        changed |= itemRect(int(at));
    viewport()->update(changed.adjusted(-2, -2, 2, 2));
}

void DBPlanner::selectionMoved()
{
    const PlannerItem *now = selectedItem();
    const db::Bookmark current = now ? now->bookmark : 0;
    if (current == m_drawnSelection)
        return;
    QRegion changed;
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items[i].bookmark == current || m_items[i].bookmark == m_drawnSelection)
            changed += itemRect(i).adjusted(-2, -2, 2, 2);
    m_drawnSelection = current;
    viewport()->update(changed);
}

const PlannerItem *DBPlanner::selectedItem() const
{
    if (!m_dataset || !m_dataset->active() || m_dataset->isEmpty())
        return nullptr;
    const db::Bookmark current = m_dataset->bookmark();
    for (const PlannerItem &item : m_items)
        if (item.bookmark == current)
            return &item;
    return nullptr;
}

QRect DBPlanner::dayHeaderRect(int dayIndex) const
{
    return QRect(dayIndex * dayWidth() - horizontalScrollBar()->value(), 0, dayWidth(), headerHeight());
}

QRect DBPlanner::itemRect(int itemIndex) const
{
    if (itemIndex < 0 || itemIndex >= m_items.size())
        return {};
    const PlannerItem &item = m_items[itemIndex];
    const int first = int(m_start.daysTo(item.start));
    const int days = int(item.start.daysTo(item.end)) + 1;
    return QRect(first * dayWidth() - horizontalScrollBar()->value() + 1,
                 headerHeight() + item.resource * slotHeight() - verticalScrollBar()->value() + 1,
                 days * dayWidth() - 2, slotHeight() - 2);
}

int DBPlanner::itemAt(const QPoint &pos) const
{
    if (pos.y() < headerHeight())
        return -1;
    for (int i = int(m_items.size()) - 1; i >= 0; --i)
        if (itemRect(i).contains(pos))
            return i;
    return -1;
}

int DBPlanner::dayAt(int x) const
{
    const int index = (x + horizontalScrollBar()->value()) / std::max(1, dayWidth());
    return index >= 0 && index < dayCount() ? index : -1;
}

void DBPlanner::updateScrollBars()
{
    int usedSlots = 1;
    for (const PlannerItem &item : m_items)
        usedSlots = std::max(usedSlots, item.resource + 1);
    const QSize area = viewport()->size();
    horizontalScrollBar()->setPageStep(area.width());
    horizontalScrollBar()->setRange(0, std::max(0, dayCount() * dayWidth() - area.width()));
    verticalScrollBar()->setPageStep(area.height());
    verticalScrollBar()->setRange(0, std::max(0, headerHeight() + usedSlots * slotHeight() - area.height()));
}

void DBPlanner::resizeEvent(QResizeEvent *e)
{
    QAbstractScrollArea::resizeEvent(e);
    updateScrollBars();
}

bool DBPlanner::event(QEvent *e)
{
    if (e->type() == QEvent::FontChange) {
        m_slotHeight = 0;
        updateScrollBars();
    }
    return QAbstractScrollArea::event(e);
}

void DBPlanner::paintEvent(QPaintEvent *e)
{
    // texts scrolled into view may be taller than the rows measured so far
    if (measureVisible())
        updateScrollBars();
    QPainter p(viewport());
    const QPalette pal = palette();
    p.fillRect(viewport()->rect(), pal.color(QPalette::Base));
    const int header = headerHeight();
    const QColor line = pal.color(QPalette::Mid);
    // day columns and their headers
    for (int d = 0; d < dayCount(); ++d) {
        const QRect h = dayHeaderRect(d);
        if (h.right() < 0 || h.left() > viewport()->width())
            continue;
        p.fillRect(h, pal.color(QPalette::Button));
        p.setPen(line);
        p.drawLine(h.right(), 0, h.right(), viewport()->height());
        p.drawLine(h.left(), h.bottom(), h.right(), h.bottom());
        p.setPen(pal.color(QPalette::ButtonText));
        p.drawText(h, Qt::AlignCenter, m_start.addDays(d).toString(QStringLiteral("dd/MM/yyyy")));
    }
    // items
    p.save();
    p.setClipRect(QRect(0, header, viewport()->width(), viewport()->height() - header));
    const PlannerItem *selected = selectedItem();
    const qreal ratio = viewport()->devicePixelRatioF();
    m_drawnSelection = selected ? selected->bookmark : 0;
    for (int i = 0; i < m_items.size(); ++i) {
        const QRect r = itemRect(i);
        if (!r.intersects(e->rect()))
            continue;
        const PlannerItem &item = m_items[i];
        p.drawPixmap(r.topLeft(), rendering(item, r.size(), ratio));
        p.setPen(QPen(&item == selected ? pal.color(QPalette::Highlight) : line, &item == selected ? 2 : 1));
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
    p.restore();
}

void DBPlanner::selectItem(int index)
{
    if (index < 0 || index >= m_items.size() || !m_dataset)
        return;
    const PlannerItem item = m_items[index];
    ui::guarded([&] {
        if (m_dataset->bookmarkValid(item.bookmark))
            m_dataset->gotoBookmark(item.bookmark);
        selectionMoved();
        if (onItemSelect)
            onItemSelect(item);
    });
}

void DBPlanner::mousePressEvent(QMouseEvent *e)
{
    m_dragging = false;
    m_pressed = e->button() == Qt::LeftButton ? itemAt(e->position().toPoint()) : -1;
    m_pressPos = e->position().toPoint();
    if (m_pressed >= 0)
        selectItem(m_pressed);
    e->accept();
}

void DBPlanner::mouseMoveEvent(QMouseEvent *e)
{
    if (m_pressed >= 0 && (e->buttons() & Qt::LeftButton) &&
        (e->position().toPoint() - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
        m_dragging = true;
        viewport()->setCursor(Qt::ClosedHandCursor);
    }
    e->accept();
}

void DBPlanner::mouseReleaseEvent(QMouseEvent *e)
{
    const int pressed = m_pressed;
    const bool dragged = m_dragging;
    m_pressed = -1;
    m_dragging = false;
    viewport()->unsetCursor();
    if (dragged && pressed >= 0 && pressed < m_items.size()) {
        const int from = dayAt(m_pressPos.x());
        const int to = dayAt(e->position().toPoint().x());
        if (from >= 0 && to >= 0 && from != to) {
            PlannerItem &item = m_items[pressed];
            const QDate fromDay = item.start;
            const int shift = to - from;
            item.start = item.start.addDays(shift);
            item.end = item.end.addDays(shift);
            viewport()->update();
            const PlannerItem moved = item;
            if (onItemMove)
                ui::guarded([&] { onItemMove(moved, fromDay, moved.start); });
        }
    }
    e->accept();
}

void DBPlanner::mouseDoubleClickEvent(QMouseEvent *e)
{
    const int index = e->button() == Qt::LeftButton ? itemAt(e->position().toPoint()) : -1;
    if (index >= 0) {
        selectItem(index);
        const PlannerItem item = m_items.value(index);
        if (onItemDblClick)
            ui::guarded([&] { onItemDblClick(item); });
    }
    e->accept();
}

} // namespace platform::controls
