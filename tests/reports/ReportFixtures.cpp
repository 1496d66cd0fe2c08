/*
 * Reads finished report files back as plain strings so that tests can compare them. PDF and xlsx
 * files go through command line tools whose standard output is parsed, while the xls reader walks
 * the bytes of the file itself. Both spreadsheet readers return rows of texts with gaps filled by
 * empty ones. A tool that cannot be started gives empty text rather than an error, so an empty
 * result may also mean that nothing could be read.
 */
#include "ReportFixtures.h"

#include <QDesktopServices>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QtEndian>

#include <cstring>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace reports_test {

std::unique_ptr<platform::db::Query> openQuery(const QString &sql)
{
    auto q = std::make_unique<platform::db::Query>();
    q->setSql(sql);
    // A statement with parameters comes back closed, as they have no values yet; the caller sets
    // them and opens it.
    if (!q->params().count())
        q->open();
    return q;
}

namespace {
QByteArray run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    // Neither the outcome of the wait nor the exit code is looked at, so callers judge by the text
    // alone.
    p.waitForFinished(30000);
    return p.readAllStandardOutput();
}
} // namespace

int pdfPageCount(const QString &file)
{
    const QString info = QString::fromUtf8(run(QStringLiteral("pdfinfo"), {file}));
    // A line "Pages:   12" gives 12; output without such a line gives -1.
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QString pdfText(const QString &file)
{
    // The last argument "-" sends the text to standard output, where run() reads it.
    return QString::fromUtf8(run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")}));
}

QString zipPart(const QString &file, const QString &part)
{
    return QString::fromUtf8(run(QStringLiteral("unzip"), {QStringLiteral("-p"), file, part}));
}

namespace {
int columnIndex(const QString &ref)
{
    int col = 0;
    for (QChar c : ref) {
        if (!c.isLetter())
            break;
        // Letters count in base 26 with A as 1, and the row digits end the loop: for "AB12" A
        // gives 1, B gives 1 * 26 + 2 = 28, and the result is 27, counted from zero.
        col = col * 26 + (c.unicode() - 'A' + 1);
    }
    return col - 1;
}
} // namespace

QList<QStringList> xlsxRows(const QString &file)
{
    // Filled before the sheet is read, because text cells hold only an index into this list.
    QStringList shared;
    {
        QXmlStreamReader x(zipPart(file, QStringLiteral("xl/sharedStrings.xml")));
        QString current;
        bool inSi = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == u"si") {
                inSi = true;
                current.clear();
            } else if (x.isStartElement() && x.name() == u"t" && inSi) {
                // A string with mixed formatting is split over several t elements, so they are
                // joined until its si ends.
                current += x.readElementText();
            } else if (x.isEndElement() && x.name() == u"si") {
                shared << current;
                inSi = false;
            }
        }
    }
    QList<QStringList> rows;
    QXmlStreamReader x(zipPart(file, QStringLiteral("xl/worksheets/sheet1.xml")));
    QStringList row;
    QString ref, type;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == u"row") {
            row.clear();
        } else if (x.isEndElement() && x.name() == u"row") {
            rows << row;
        } else if (x.isStartElement() && x.name() == u"c") {
            ref = x.attributes().value(QStringLiteral("r")).toString();
            type = x.attributes().value(QStringLiteral("t")).toString();
        } else if (x.isStartElement() && (x.name() == u"v" || x.name() == u"t")) {
            const QString v = x.readElementText();
            const int col = columnIndex(ref);
            // Cells missing from the file leave gaps: with A read and D next, the row grows from
            // one text to four, B and C staying empty.
            while (row.size() <= col)
                row << QString();
            row[col] = type == u"s" ? shared.value(v.toInt()) : v;
        }
    }
    return rows;
}

QStringList xlsxSheetNames(const QString &file)
{
    QStringList names;
    QXmlStreamReader x(zipPart(file, QStringLiteral("xl/workbook.xml")));
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == u"sheet")
            names << x.attributes().value(QStringLiteral("name")).toString();
    }
    return names;
}

UrlCatcher::UrlCatcher(const QString &scheme) : m_scheme(scheme)
{
    // The handler is called by name, so open must stay a slot and keep that name.
    QDesktopServices::setUrlHandler(scheme, this, "open");
}

UrlCatcher::~UrlCatcher()
{
    QDesktopServices::unsetUrlHandler(m_scheme);
}

namespace {
quint16 u16(const QByteArray &b, qsizetype at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}
quint32 u32(const QByteArray &b, qsizetype at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}
} // namespace

QList<QStringList> xlsRows(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = f.readAll();
    // Shorter data could not hold the header whose fields are read below.
    if (data.size() < 512 || !data.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")))
        return {};
    // compound file: the allocation table from the header's list, then the stream's chain
    const auto sector = [&](quint32 n) { return data.mid(512 + qsizetype(n) * 512, 512); };
    QList<quint32> fat;
    const quint32 fatSectors = u32(data, 0x2C);
    // Only the 109 entries that fit in the header are followed, which covers 109 * 128 sectors of
    // 512 bytes, about 7 MB.
    for (quint32 i = 0; i < fatSectors && i < 109; ++i) {
        const QByteArray s = sector(u32(data, 0x4C + i * 4));
        for (int k = 0; k < 128; ++k)
            fat << u32(s, k * 4);
    }
    const auto chain = [&](quint32 start) {
        QByteArray out;
        // The end mark of a chain is larger than any index of the table and so ends the loop; the
        // size bound stops a chain that runs in a circle.
        for (quint32 n = start; n < quint32(fat.size()) && out.size() < data.size(); n = fat[n])
            out += sector(n);
        return out;
    };
    const QByteArray dir = chain(u32(data, 0x30));
    QByteArray stream;
    // Each entry is 128 bytes, with the name's length at 64 in bytes and its terminator included:
    // "Workbook" has 18, and 18 / 2 - 1 = 8 characters. An unused entry with length 0 gives an
    // empty name.
    for (qsizetype e = 0; e + 128 <= dir.size(); e += 128) {
        const QString name = QString::fromUtf16(reinterpret_cast<const char16_t *>(dir.constData() + e),
                                                qMax(0, u16(dir, e + 64) / 2 - 1));
        if (name == QLatin1String("Workbook"))
            stream = chain(u32(dir, e + 116)).left(u32(dir, e + 120));
    }
    // records of the first worksheet
    QMap<int, QMap<int, QString>> cells;
    // The first BOF record opens the workbook's globals and the second the first sheet, so cells
    // count only while this is 2.
    int bofs = 0;
    for (qsizetype at = 0; at + 4 <= stream.size();) {
        const quint16 type = u16(stream, at), len = u16(stream, at + 2);
        const QByteArray body = stream.mid(at + 4, len);
        // Moved on before the checks below, so that a skipped record cannot hold the loop in
        // place.
        at += 4 + len;
        if (type == 0x0809)
            ++bofs;
        if (bofs != 2)
            continue;
        if (type == 0x0204) {
            // The length counts characters, not bytes; the flag at 8 tells whether each takes two
            // bytes or one.
            const int n = u16(body, 6);
            QString t;
            if (body[8])
                t = QString::fromUtf16(reinterpret_cast<const char16_t *>(body.constData() + 9), n);
            else
                t = QString::fromLatin1(body.constData() + 9, n);
            cells[u16(body, 0)][u16(body, 2)] = t;
        } else if (type == 0x0203) {
            double v;
            const quint64 bits = qFromLittleEndian<quint64>(body.constData() + 6);
            std::memcpy(&v, &bits, 8);
            // Fifteen digits hide binary rounding: 0.1 + 0.2 reads as 0.3.
            cells[u16(body, 0)][u16(body, 2)] = QString::number(v, 'g', 15);
        } else if (type == 0x000A) {
            break;
        }
    }
    QList<QStringList> rows;
    // The maps are sorted, so rows and columns come in sheet order whatever the order of the
    // records. A row without cell records is left out, so an index in the result need not be the
    // sheet's row number.
    for (auto r = cells.begin(); r != cells.end(); ++r) {
        QStringList row;
        for (auto c = r.value().begin(); c != r.value().end(); ++c) {
            while (row.size() < c.key())
                row << QString();
            row << c.value();
        }
        rows << row;
    }
    return rows;
}

} // namespace reports_test
