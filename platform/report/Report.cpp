#include "report/Report.h"

#include "core/Errors.h"
#include "db/Dataset.h"
#include "db/Field.h"
#include "report/PrintDialog.h"
#include "report/ValueText.h"
#include "ui/UiSeam.h"

#include <QPrinter>

namespace platform::report {

namespace {
QFont defaultFont()
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(10);
    // The same glyph widths on every device: the layout measures once for all of them.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

Report::Previewer &previewerSlot()
{
    static Report::Previewer p;
    return p;
}
} // namespace

QSizeF PageSetup::size() const
{
    const double w = qMin(paper.width(), paper.height());
    const double h = qMax(paper.width(), paper.height());
    return orientation == Orientation::Landscape ? QSizeF(h, w) : QSizeF(w, h);
}

// ---------------------------------------------------------------------------------------------
ReportItem::ReportItem(Band *band, const QString &name) : QObject(band)
{
    setObjectName(name);
}

ReportItem::~ReportItem() = default;

Band *ReportItem::band() const
{
    return static_cast<Band *>(parent());
}

Report *ReportItem::report() const
{
    return band() ? band()->report() : nullptr;
}

TextItem::TextItem(Band *band, const QString &name) : ReportItem(band, name), font(defaultFont()) {}

QString TextItem::textToPrint() const
{
    QString t = printText();
    if (onGetText)
        onGetText(t);
    return t;
}

Label::Label(Band *band, const QString &name, const QString &t) : TextItem(band, name), text(t) {}

Memo::Memo(Band *band, const QString &name, const QString &t) : Label(band, name, t)
{
    wordWrap = true;
    stretch = true;
}

DBText::DBText(Band *band, const QString &name, const QString &f) : TextItem(band, name), fieldName(f) {}

db::Dataset *DBText::sourceDataset() const
{
    if (dataset)
        return dataset;
    return report() ? report()->dataset.data() : nullptr;
}

db::Field *DBText::field() const
{
    db::Dataset *ds = sourceDataset();
    if (!ds || !ds->active() || fieldName.isEmpty())
        return nullptr;
    return ds->findField(fieldName);
}

QString DBText::printText() const
{
    db::Field *f = field();
    if (!f || f->dataset()->isEmpty())
        return {};
    return fieldText(*f, displayFormat);
}

DBMemo::DBMemo(Band *band, const QString &name, const QString &f) : DBText(band, name, f)
{
    wordWrap = true;
    stretch = true;
}

SystemData::SystemData(Band *band, const QString &name, Kind k) : TextItem(band, name), kind(k) {}

QString SystemData::printText() const
{
    const Report *r = report();
    return textFor(r ? r->pageNo() : 1, r ? qMax(r->pageNo(), 1) : 1);
}

QString SystemData::textFor(int page, int pageCount) const
{
    const Report *r = report();
    // The report whose pages are counted is the outermost one.
    const Report *top = r;
    while (top && top->parentReport())
        top = top->parentReport();
    const QDateTime when = top && top->printDateTime().isValid() ? top->printDateTime() : ui::now();
    QString value;
    switch (kind) {
    case PageNumber: value = QString::number(page); break;
    case PageCount: value = QString::number(pageCount); break;
    case PageNofM:
        value = (displayFormat.isEmpty() ? QStringLiteral("%1 de %2") : displayFormat).arg(page).arg(pageCount);
        break;
    case Date: value = when.toString(displayFormat.isEmpty() ? QStringLiteral("dd/MM/yyyy") : displayFormat); break;
    case Time: value = when.toString(displayFormat.isEmpty() ? QStringLiteral("HH:mm:ss") : displayFormat); break;
    case DateTime:
        value = when.toString(displayFormat.isEmpty() ? QStringLiteral("dd/MM/yyyy HH:mm:ss") : displayFormat);
        break;
    case RecordNumber: {
        const db::Dataset *ds = r ? r->dataset.data() : nullptr;
        value = QString::number(ds && ds->active() ? ds->recNo() : 1);
        break;
    }
    case ReportTitle: value = top ? top->title : QString(); break;
    }
    return text + value;
}

DBCalc::DBCalc(Band *band, const QString &name, const QString &f, Function fn)
    : TextItem(band, name), function(fn), fieldName(f)
{
}

void DBCalc::reset()
{
    m_sum = 0;
    m_exactSum = Decimal();
    m_amounts = true;
    m_count = 0;
    m_min = m_max = QVariant();
}

void DBCalc::accumulate()
{
    db::Dataset *ds = dataset ? dataset.data() : (report() ? report()->dataset.data() : nullptr);
    if (function == Count && fieldName.isEmpty()) {
        ++m_count;
        return;
    }
    if (!ds || !ds->active() || ds->isEmpty())
        return;
    const db::Field *f = ds->findField(fieldName);
    if (!f || f->isNull())
        return;
    const QVariant v = f->value();
    ++m_count;
    m_sum += f->asFloat();
    if (m_amounts && (isDecimal(v) || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int))
        m_exactSum += db::variantToDecimal(v);
    else
        m_amounts = false;
    if (!m_min.isValid() || QVariant::compare(v, m_min) == QPartialOrdering::Less)
        m_min = v;
    if (!m_max.isValid() || QVariant::compare(v, m_max) == QPartialOrdering::Greater)
        m_max = v;
}

QVariant DBCalc::value() const
{
    switch (function) {
    case Sum: return m_amounts && m_count ? toVariant(m_exactSum) : QVariant(m_sum);
    case Count: return m_count;
    case Average:
        if (m_amounts && m_count)
            return toVariant(divide(m_exactSum, Decimal(m_count), std::max(m_exactSum.scale(), Currency::kDecimals),
                                    Rounding::HalfEven));
        return m_count ? QVariant(m_sum / m_count) : QVariant(0.0);
    case Minimum: return m_min;
    case Maximum: return m_max;
    }
    return {};
}

QString DBCalc::printText() const
{
    return valueText(value(), displayFormat);
}

Shape::Shape(Band *band, const QString &name, Kind k) : ReportItem(band, name), kind(k) {}

Image::Image(Band *band, const QString &name) : ReportItem(band, name) {}

DBImage::DBImage(Band *band, const QString &name, const QString &f) : Image(band, name), fieldName(f) {}

QImage DBImage::printPicture() const
{
    db::Dataset *ds = dataset ? dataset.data() : (report() ? report()->dataset.data() : nullptr);
    if (!ds || !ds->active() || ds->isEmpty())
        return picture;
    const db::Field *f = ds->findField(fieldName);
    if (!f || f->isNull())
        return picture;
    QImage img;
    if (!img.loadFromData(f->asBytes()))
        return picture;
    return img;
}

SubReport::SubReport(Band *band, const QString &name) : ReportItem(band, name)
{
    m_child = new Report(this, name.isEmpty() ? QString() : name + QStringLiteral("_Report"));
    m_child->m_parentReport = band ? band->report() : nullptr;
    m_child->printIfEmpty = false;
}

SubReport::~SubReport() = default;

// ---------------------------------------------------------------------------------------------
Band::Band(Report *report, BandType type, const QString &name, double h)
    : QObject(report), height(h), m_report(report), m_type(type)
{
    setObjectName(name);
}

QList<ReportItem *> Band::items() const
{
    return findChildren<ReportItem *>(QString(), Qt::FindDirectChildrenOnly);
}

ReportItem *Band::item(const QString &name) const
{
    return findChild<ReportItem *>(name, Qt::FindDirectChildrenOnly);
}

double Band::width() const
{
    if (auto *sub = qobject_cast<SubReport *>(m_report->parent()))
        return sub->width;
    return m_report->page.printableWidth();
}

Group::Group(Report *report, const QString &name, const QString &field) : QObject(report), breakField(field)
{
    setObjectName(name);
}

// ---------------------------------------------------------------------------------------------
Report::Report(QObject *parent, const QString &name) : QObject(parent)
{
    setObjectName(name);
}

Report::~Report() = default;

Band *Report::addBand(BandType type, const QString &name, double height)
{
    if (type == BandType::GroupHeader || type == BandType::GroupFooter)
        throw Exception(QStringLiteral("Faixas de grupo pertencem a um grupo"));
    if (Band *b = band(type))
        return b;
    auto *b = new Band(this, type, name, height);
    m_bands << b;
    return b;
}

Band *Report::band(BandType type) const
{
    for (Band *b : m_bands)
        if (b->type() == type)
            return b;
    return nullptr;
}

Group *Report::addGroup(const QString &name, const QString &breakField)
{
    auto *g = new Group(this, name, breakField);
    g->m_header = new Band(this, BandType::GroupHeader, name + QStringLiteral("Header"), 0);
    g->m_footer = new Band(this, BandType::GroupFooter, name + QStringLiteral("Footer"), 0);
    g->m_header->m_group = g;
    g->m_footer->m_group = g;
    m_bands << g->m_header << g->m_footer;
    m_groups << g;
    return g;
}

QList<Band *> Report::bands() const
{
    return m_bands;
}

ReportItem *Report::item(const QString &name) const
{
    for (Band *b : m_bands)
        if (ReportItem *it = b->item(name))
            return it;
    return nullptr;
}

void Report::setPreviewer(Previewer previewer)
{
    previewerSlot() = std::move(previewer);
}

const Report::Previewer &Report::previewer()
{
    return previewerSlot();
}

QPrinter &Report::printer()
{
    return systemPrinter();
}

} // namespace platform::report
