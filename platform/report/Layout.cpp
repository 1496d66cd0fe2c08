// Lays a report out into pages. Bands are first turned into blocks (their items positioned
// from the band's top, handlers run, texts measured and stretched), then the blocks are placed
// on the pages: page header, title and column header at the top of a page, the page footer at
// its bottom, a block that does not fit moved to the next page, a block higher than a whole
// page split between lines.
#include "core/Errors.h"
#include "db/Dataset.h"
#include "db/Field.h"
#include "report/Report.h"
#include "report/TextMeasure.h"
#include "ui/UiSeam.h"

#include <QHash>

#include <optional>

namespace platform::report {

namespace {
constexpr double kEps = 0.001;

struct BlockItem {
    PageItem item;
    const SystemData *sys = nullptr; // filled with the page numbers once placed
};

struct Block {
    QList<BlockItem> items; // positions from the block's top-left corner
    double height = 0;
    bool newPageBefore = false;
};

using Sink = std::function<void(Block &&)>;

void translate(PageItem &it, double dx, double dy)
{
    it.rect.translate(dx, dy);
    it.p1 += QPointF(dx, dy);
    it.p2 += QPointF(dx, dy);
}

bool equalBreak(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a == b;
}

} // namespace

class LayoutEngine {
public:
    explicit LayoutEngine(Report &r) : m_report(r) {}

    Document run()
    {
        Report &r = m_report;
        m_doc.title = r.title;
        if (r.beforePrint)
            r.beforePrint(r);
        db::Dataset *ds = r.dataset;
        if (ds && !ds->active())
            ds->open();
        if (ds && ds->isEmpty() && !r.printIfEmpty) {
            if (r.afterPrint)
                r.afterPrint(r);
            return m_doc;
        }
        {
            // The report reads the records without moving the dataset: no scroll handler runs.
            std::optional<db::RecordWalk> walk;
            if (ds)
                walk.emplace(*ds);
            startPage();
            runBody(
                r, [this](Block &&b) { place(std::move(b)); }, 0, walk ? &*walk : nullptr);
            flushBuffer();
            finishPage(true);
        }
        // page counts are known now
        const int count = m_doc.pageCount();
        for (const auto &[page, index, sys] : m_countRefs) {
            PageItem &it = m_doc.pages[page].items[index];
            it.lines = QStringList{sys->textFor(page + 1, count)};
        }
        if (r.afterPrint)
            r.afterPrint(r);
        return m_doc;
    }

private:
    // ---- bands into blocks -------------------------------------------------------------------
    QList<Block> renderBand(Band &band, double xOffset)
    {
        QList<Block> out;
        if (!band.visible)
            return out;
        if (band.beforePrint)
            band.beforePrint(band);
        if (!band.visible)
            return out;

        QList<ReportItem *> items;
        QList<SubReport *> subs;
        for (ReportItem *it : band.items()) {
            if (!it->visible)
                continue;
            if (auto *s = qobject_cast<SubReport *>(it))
                subs << s;
            else
                items << it;
        }
        std::stable_sort(subs.begin(), subs.end(), [](SubReport *a, SubReport *b) { return a->top < b->top; });

        double offset = 0; // band coordinate where the current segment starts
        bool first = true;
        for (SubReport *sub : subs) {
            QList<ReportItem *> seg;
            QList<ReportItem *> rest;
            for (ReportItem *it : items)
                (it->top < sub->bottom() ? seg : rest) << it;
            Block a = segmentBlock(band, seg, offset, sub->top - offset, first, false, xOffset);
            a.newPageBefore = first && band.newPage;
            out << std::move(a);
            first = false;
            runBody(
                sub->childReport(), [&out](Block &&b) { out << std::move(b); }, xOffset + sub->left);
            items = rest;
            offset = sub->bottom();
        }
        Block last = segmentBlock(band, items, offset, qMax(0.0, band.height - offset), first, true, xOffset);
        last.newPageBefore = first && band.newPage;
        out << std::move(last);
        return out;
    }

    // The items of one stretch of a band (from `offset`, `height` high by design) as a block.
    Block segmentBlock(Band &band, const QList<ReportItem *> &items, double offset, double height, bool withBackground,
                       bool stretches, double xOffset)
    {
        Block block;
        QHash<const ReportItem *, double> growth;
        QList<BlockItem> content;
        QList<QPair<int, const ReportItem *>> bandStretchers; // boxes that follow the band's height
        double bandHeight = height;

        for (ReportItem *it : items) {
            double top = it->top - offset;
            const double shift = it->shiftRelativeTo ? growth.value(it->shiftRelativeTo.data(), 0) : 0;
            top += shift;
            double grown = 0;
            if (auto *t = qobject_cast<TextItem *>(it)) {
                grown = textItem(*t, top, content);
                growth.insert(it, grown + shift);
            }
            if (stretches && (grown > 0 || shift > 0)) {
                // a band keeps the room it had below an item that grew or moved down
                const double gap = qMax(0.0, height - (it->top - offset + it->height));
                bandHeight = qMax(bandHeight, top + it->height + grown + gap);
            }
            if (qobject_cast<TextItem *>(it)) {
            } else if (auto *s = qobject_cast<Shape *>(it)) {
                BlockItem bi;
                PageItem &p = bi.item;
                p.name = it->objectName();
                p.rect = QRectF(it->left, top, it->width, it->height);
                p.penWidth = s->penWidth;
                p.color = s->penColor;
                if (s->kind == Shape::Rectangle) {
                    p.kind = PageItem::Box;
                    p.fill = s->brush;
                    if (s->penWidth > 0) {
                        p.frame.setAll(true);
                        p.frame.color = s->penColor;
                        p.frame.width = s->penWidth;
                    }
                } else {
                    p.kind = PageItem::Line;
                    setLineEnds(p, s->kind);
                }
                if (it->stretchWithBand)
                    bandStretchers << qMakePair(int(content.size()), static_cast<const ReportItem *>(it));
                content << bi;
            } else if (auto *img = qobject_cast<Image *>(it)) {
                BlockItem bi;
                PageItem &p = bi.item;
                p.kind = PageItem::Picture;
                p.name = it->objectName();
                p.rect = QRectF(it->left, top, it->width, it->height);
                p.image = img->printPicture();
                p.stretch = img->stretch;
                p.keepAspect = img->keepAspect;
                p.center = img->center;
                if (!p.image.isNull())
                    content << bi;
            }
            if (it->frame.any()) {
                BlockItem bi;
                bi.item.kind = PageItem::Box;
                bi.item.name = it->objectName();
                bi.item.rect = QRectF(it->left, top, it->width, it->height + grown);
                bi.item.frame = it->frame;
                content << bi;
            }
        }

        const double grow = bandHeight - height;
        for (const auto &[index, it] : bandStretchers) {
            PageItem &p = content[index].item;
            p.rect.setHeight(p.rect.height() + grow);
            if (p.kind == PageItem::Line)
                setLineEnds(p, static_cast<const Shape *>(it)->kind);
        }

        if (withBackground && band.color.isValid()) {
            BlockItem bg;
            bg.item.kind = PageItem::Box;
            bg.item.name = band.objectName();
            bg.item.rect = QRectF(0, 0, band.width(), bandHeight);
            bg.item.fill = band.color;
            block.items << bg;
        }
        block.items << content;
        if (withBackground && band.frame.any()) {
            BlockItem fr;
            fr.item.kind = PageItem::Box;
            fr.item.name = band.objectName();
            fr.item.rect = QRectF(0, 0, band.width(), bandHeight);
            fr.item.frame = band.frame;
            block.items << fr;
        }
        for (BlockItem &bi : block.items)
            translate(bi.item, xOffset, 0);
        block.height = bandHeight;
        return block;
    }

    static void setLineEnds(PageItem &p, Shape::Kind kind)
    {
        const QRectF &r = p.rect;
        if (kind == Shape::HorizontalLine) {
            p.p1 = QPointF(r.left(), r.center().y());
            p.p2 = QPointF(r.right(), r.center().y());
        } else {
            p.p1 = QPointF(r.center().x(), r.top());
            p.p2 = QPointF(r.center().x(), r.bottom());
        }
    }

    // Adds a text item; returns how much higher than designed it grew.
    double textItem(TextItem &t, double top, QList<BlockItem> &content)
    {
        BlockItem bi;
        PageItem &p = bi.item;
        p.kind = PageItem::Text;
        p.name = t.objectName();
        p.font = t.font;
        p.color = t.color;
        p.alignment = t.alignment;
        p.lineHeight = TextMeasure::lineHeight(t.font);
        auto *sys = qobject_cast<SystemData *>(&t);
        const bool onPlacement = sys && (sys->kind == SystemData::PageNumber || sys->kind == SystemData::PageCount ||
                                         sys->kind == SystemData::PageNofM);
        QString text = t.textToPrint();
        if (onPlacement) {
            bi.sys = sys;
            // measured with room for the numbers to come
            text = sys->textFor(99, 999);
        }
        double left = t.left, width = t.width;
        if (t.alignToBand && t.band()) {
            left = 0;
            width = t.band()->width();
        } else if (t.autoSize && !t.wordWrap) {
            double w = 0;
            for (const QString &l : TextMeasure::lines(t.font, text, 0, false))
                w = qMax(w, TextMeasure::width(t.font, l));
            if (t.alignment & Qt::AlignRight)
                left = t.right() - w;
            else if (t.alignment & Qt::AlignHCenter)
                left = t.left + (t.width - w) / 2;
            width = w;
        }
        p.lines = TextMeasure::lines(t.font, text, width, t.wordWrap);
        if (onPlacement)
            p.lines = QStringList{t.textToPrint()};
        double h = t.height;
        if (t.stretch)
            h = qMax(h, p.lines.size() * p.lineHeight);
        p.clip = !t.stretch;
        p.rect = QRectF(left, top, width, h);
        if (t.background.isValid()) {
            BlockItem bg;
            bg.item.kind = PageItem::Box;
            bg.item.name = t.objectName();
            bg.item.rect = p.rect;
            bg.item.fill = t.background;
            content << bg;
        }
        content << bi;
        return h - t.height;
    }

    // ---- a report's body ----------------------------------------------------------------------
    void runBody(Report &r, const Sink &sink, double x, db::RecordWalk *walk = nullptr)
    {
        const bool child = r.parentReport() != nullptr;
        if (child && r.beforePrint)
            r.beforePrint(r);
        db::Dataset *ds = r.dataset;
        if (ds && !ds->active())
            ds->open();
        const bool empty = ds && ds->isEmpty();
        if (child && empty && !r.printIfEmpty)
            return;
        std::optional<db::RecordWalk> ownWalk;
        if (ds && !walk) {
            ownWalk.emplace(*ds);
            walk = &*ownWalk;
        }

        QList<DBCalc *> calcs;
        for (DBCalc *c : r.findChildren<DBCalc *>())
            if (c->report() == &r)
                calcs << c;
        for (DBCalc *c : calcs)
            c->reset();

        // A group kept together inside a sub-report goes to the page as one block, which moves to
        // the next page whole when it does not fit in the room left.
        QList<Block> kept;
        int keptLevel = -1;
        auto deliver = [&](Block &&blk) {
            if (keptLevel >= 0)
                kept << std::move(blk);
            else
                sink(std::move(blk));
        };
        auto releaseKept = [&] {
            keptLevel = -1;
            if (kept.isEmpty())
                return;
            Block whole;
            whole.newPageBefore = kept.first().newPageBefore;
            for (Block &b : kept) {
                for (BlockItem &bi : b.items) {
                    translate(bi.item, 0, whole.height);
                    whole.items << std::move(bi);
                }
                whole.height += b.height;
            }
            kept.clear();
            sink(std::move(whole));
        };
        auto emitBand = [&](Band *b) {
            if (!b)
                return;
            for (Block &blk : renderBand(*b, x))
                deliver(std::move(blk));
            if (b->afterPrint && b->visible)
                b->afterPrint(*b);
        };

        if (child)
            emitBand(r.titleBand());

        const QList<Group *> groups = r.groups();
        if (!empty) {
            if (walk)
                walk->next();
            int level = 0; // outermost group that starts with this record
            bool more = true;
            while (more) {
                for (int g = level; g < groups.size(); ++g) {
                    for (DBCalc *c : calcs)
                        if (c->resetGroup == groups[g])
                            c->reset();
                    if (!child && groups[g]->keepTogether)
                        beginKeep(g);
                    if (child && groups[g]->keepTogether && keptLevel < 0)
                        keptLevel = g;
                    Band *h = groups[g]->header();
                    QList<Block> blocks = renderBand(*h, x);
                    if (groups[g]->newPage) {
                        if (blocks.isEmpty())
                            blocks << Block();
                        blocks.first().newPageBefore = true;
                    }
                    for (Block &blk : blocks)
                        deliver(std::move(blk));
                    if (h->afterPrint && h->visible)
                        h->afterPrint(*h);
                }
                for (DBCalc *c : calcs)
                    c->accumulate();
                if (Band *d = r.detail()) {
                    for (int copy = 1; copy <= qMax(1, d->copies); ++copy) {
                        d->m_copyNo = copy;
                        emitBand(d);
                    }
                    d->m_copyNo = 1;
                }
                // which groups end with this record
                int next = int(groups.size());
                if (walk) {
                    const int row = walk->row();
                    more = walk->hasNext();
                    if (!more) {
                        next = 0;
                    } else {
                        for (int g = 0; g < groups.size(); ++g) {
                            const db::Field &f = ds->fieldByName(groups[g]->breakField);
                            if (!equalBreak(ds->valueAt(row, f), ds->valueAt(row + 1, f))) {
                                next = g;
                                break;
                            }
                        }
                    }
                } else {
                    more = false;
                    next = 0;
                }
                for (int g = int(groups.size()) - 1; g >= next; --g) {
                    emitBand(groups[g]->footer());
                    if (!child && m_keepLevel == g)
                        flushBuffer();
                    if (child && keptLevel == g)
                        releaseKept();
                }
                level = next;
                if (more)
                    walk->next();
            }
        }
        emitBand(r.summary());
    }

    // ---- pages ----------------------------------------------------------------------------------
    void startPage()
    {
        Report &r = m_report;
        Page page;
        page.number = m_doc.pageCount() + 1;
        page.size = r.page.size();
        m_doc.pages << page;
        r.m_pageNo = page.number;
        m_y = r.page.marginTop;
        m_bottom = page.size.height() - r.page.marginBottom;
        if (Band *f = r.pageFooter(); f && f->visible)
            m_bottom -= f->height;
        m_hasBody = false;

        const auto top = [&](Band *b) {
            if (!b)
                return;
            for (Block &blk : renderBand(*b, 0))
                put(blk);
            if (b->afterPrint && b->visible)
                b->afterPrint(*b);
        };
        if (Band *h = r.pageHeader(); h && (page.number > 1 || h->printOnFirstPage))
            top(h);
        if (page.number == 1)
            top(r.titleBand());
        top(r.columnHeader());
    }

    void finishPage(bool last)
    {
        Report &r = m_report;
        Band *f = r.pageFooter();
        if (!f || (last && !f->printOnLastPage))
            return;
        QList<Block> blocks = renderBand(*f, 0);
        double total = 0;
        for (const Block &b : blocks)
            total += b.height;
        m_y = m_doc.pages.last().size.height() - r.page.marginBottom - total;
        for (Block &b : blocks)
            put(b);
        if (f->afterPrint && f->visible)
            f->afterPrint(*f);
    }

    void newPage()
    {
        finishPage(false);
        startPage();
    }

    void place(Block &&block)
    {
        if (m_keepLevel >= 0) {
            m_buffer << std::move(block);
            return;
        }
        placeNow(std::move(block));
    }

    void placeNow(Block &&block)
    {
        if (block.newPageBefore && m_hasBody)
            newPage();
        if (m_y + block.height > m_bottom + kEps && m_hasBody)
            newPage();
        while (m_y + block.height > m_bottom + kEps) {
            auto [head, tail] = split(block, m_bottom - m_y);
            if (head.items.isEmpty() && !m_hasBody)
                break; // not even one line fits on an empty page: print it as it is
            put(head);
            m_hasBody = true;
            newPage();
            block = std::move(tail);
        }
        put(block);
        m_hasBody = true;
    }

    // Splits a block at `cut` mm from its top: what fits, and the rest from the next page's top.
    static std::pair<Block, Block> split(const Block &block, double cut)
    {
        Block head, tail;
        double tailHeight = qMax(0.0, block.height - cut);
        for (const BlockItem &bi : block.items) {
            const QRectF r = bi.item.rect;
            if (r.bottom() <= cut + kEps &&
                (bi.item.kind != PageItem::Line || qMax(bi.item.p1.y(), bi.item.p2.y()) <= cut + kEps)) {
                head.items << bi;
                continue;
            }
            if (r.top() >= cut - kEps) {
                BlockItem t = bi;
                translate(t.item, 0, -cut);
                tail.items << t;
                continue;
            }
            switch (bi.item.kind) {
            case PageItem::Text: {
                const int fit = bi.item.lineHeight > 0 ? int((cut - r.top() + kEps) / bi.item.lineHeight) : 0;
                const int n = int(bi.item.lines.size());
                if (fit >= 1 && fit < n) {
                    BlockItem h = bi, t = bi;
                    h.item.lines = bi.item.lines.mid(0, fit);
                    h.item.rect.setHeight(fit * bi.item.lineHeight);
                    t.item.lines = bi.item.lines.mid(fit);
                    t.item.rect = QRectF(r.left(), 0, r.width(), (n - fit) * bi.item.lineHeight);
                    head.items << h;
                    tail.items << t;
                    tailHeight = qMax(tailHeight, t.item.rect.bottom());
                } else {
                    BlockItem t = bi;
                    t.item.rect.moveTop(0);
                    tail.items << t;
                    tailHeight = qMax(tailHeight, t.item.rect.bottom());
                }
                break;
            }
            case PageItem::Box:
            case PageItem::Line: {
                // a frame or rule across the cut continues on the next page
                BlockItem h = bi, t = bi;
                h.item.rect.setBottom(cut);
                t.item.rect = QRectF(r.left(), 0, r.width(), r.bottom() - cut);
                if (bi.item.kind == PageItem::Box) {
                    h.item.frame.bottom = false;
                    t.item.frame.top = false;
                } else {
                    h.item.p2.setY(qMin(bi.item.p2.y(), cut));
                    t.item.p1.setY(0);
                    t.item.p2.setY(bi.item.p2.y() - cut);
                }
                head.items << h;
                tail.items << t;
                break;
            }
            case PageItem::Picture: {
                BlockItem t = bi;
                t.item.rect.moveTop(0);
                tail.items << t;
                tailHeight = qMax(tailHeight, t.item.rect.bottom());
                break;
            }
            }
        }
        head.height = cut;
        tail.height = tailHeight;
        return {head, tail};
    }

    void put(const Block &block)
    {
        Page &page = m_doc.pages.last();
        for (const BlockItem &bi : block.items) {
            PageItem it = bi.item;
            translate(it, m_report.page.marginLeft, m_y);
            if (bi.sys) {
                if (bi.sys->kind == SystemData::PageNumber)
                    it.lines = QStringList{bi.sys->textFor(page.number, page.number)};
                else
                    m_countRefs.push_back({int(m_doc.pages.size()) - 1, int(page.items.size()), bi.sys});
            }
            page.items << std::move(it);
        }
        m_y += block.height;
    }

    // ---- groups kept together -------------------------------------------------------------------
    void beginKeep(int level)
    {
        if (m_keepLevel < 0)
            m_keepLevel = level;
    }

    void flushBuffer()
    {
        if (m_keepLevel < 0)
            return;
        m_keepLevel = -1;
        QList<Block> blocks = std::move(m_buffer);
        m_buffer.clear();
        double total = 0;
        for (const Block &b : blocks)
            total += b.height;
        const double room = m_bottom - m_y;
        const double fresh = m_bottom - m_report.page.marginTop; // about the room of a new page
        if (m_hasBody && total > room + kEps && total <= fresh + kEps && !(blocks.value(0).newPageBefore))
            newPage();
        for (Block &b : blocks)
            placeNow(std::move(b));
    }

    struct CountRef {
        int page;
        int index;
        const SystemData *sys;
    };

    Report &m_report;
    Document m_doc;
    double m_y = 0, m_bottom = 0;
    bool m_hasBody = false;
    int m_keepLevel = -1;
    QList<Block> m_buffer;
    std::vector<CountRef> m_countRefs;
};

const Document &Report::generate()
{
    if (m_laidOut)
        return m_document;
    if (m_generating)
        throw Exception(QStringLiteral("O relatório já está sendo gerado"));
    m_generating = true;
    m_pageNo = 0;
    m_printDateTime = ui::now();
    try {
        LayoutEngine engine(*this);
        m_document = engine.run();
    } catch (...) {
        m_generating = false;
        m_pageNo = 0;
        m_document = Document();
        throw;
    }
    m_generating = false;
    return m_document;
}

void Report::setLaidOut(Document document)
{
    m_document = std::move(document);
    m_laidOut = true;
}

} // namespace platform::report
