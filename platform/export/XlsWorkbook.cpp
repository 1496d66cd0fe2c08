// The Excel 97 workbook: BIFF8 records in the "Workbook" stream of a compound file.
#include "export/Spreadsheet.h"

#include "core/DateTime.h"
#include "core/Errors.h"
#include "core/SafeFile.h"

#include <QFile>
#include <QHash>
#include <QList>
#include <QMap>
#include <QtEndian>

#include <cstring>

namespace platform::exports {

namespace {

constexpr int kMaxRows = 65536;
constexpr int kMaxCols = 256;
constexpr int kMaxText = 255;
constexpr double kDefaultWidth = 8.43;

// Cell formats (XF indexes) written by this workbook: 0-14 styles, 15 the default cell.
enum Xf : quint16 { XfDefault = 15, XfBold = 16, XfDate = 17, XfDateTime = 18 };

class Bytes {
public:
    void u8(quint8 v) { m_data.append(char(v)); }
    void u16(quint16 v)
    {
        char b[2];
        qToLittleEndian(v, b);
        m_data.append(b, 2);
    }
    void u32(quint32 v)
    {
        char b[4];
        qToLittleEndian(v, b);
        m_data.append(b, 4);
    }
    void f64(double v)
    {
        quint64 bits;
        std::memcpy(&bits, &v, 8);
        char b[8];
        qToLittleEndian(bits, b);
        m_data.append(b, 8);
    }
    void utf16(const QString &s)
    {
        for (QChar c : s)
            u16(c.unicode());
    }
    void raw(const QByteArray &b) { m_data.append(b); }
    const QByteArray &data() const { return m_data; }
    int size() const { return int(m_data.size()); }
    void patch32(int at, quint32 v) { qToLittleEndian(v, m_data.data() + at); }

private:
    QByteArray m_data;
};

void record(Bytes &out, quint16 type, const Bytes &body)
{
    out.u16(type);
    out.u16(quint16(body.size()));
    out.raw(body.data());
}

// A text of a record: 16-bit length, then the characters as UTF-16.
void unicodeString(Bytes &b, const QString &s)
{
    b.u16(quint16(s.size()));
    b.u8(1);
    b.utf16(s);
}

void shortUnicodeString(Bytes &b, const QString &s)
{
    b.u8(quint8(s.size()));
    b.u8(1);
    b.utf16(s);
}

void font(Bytes &out, bool bold)
{
    Bytes f;
    f.u16(200); // 10 pt
    f.u16(0);
    f.u16(0x7FFF);
    f.u16(bold ? 700 : 400);
    f.u16(0);
    f.u8(0);
    f.u8(0);
    f.u8(0);
    f.u8(0);
    shortUnicodeString(f, QStringLiteral("Arial"));
    record(out, 0x0031, f);
}

void xf(Bytes &out, quint16 fontIndex, quint16 format, bool style, quint8 usedAttributes)
{
    Bytes x;
    x.u16(fontIndex);
    x.u16(format);
    x.u16(style ? 0xFFF5 : 0x0001); // locked; a style has no parent
    x.u8(0x20);                     // aligned to the bottom
    x.u8(0);
    x.u8(0);
    x.u8(usedAttributes);
    x.u32(0);
    x.u32(0);
    x.u16(0x20C0); // automatic pattern colours
    record(out, 0x00E0, x);
}

struct Cell {
    enum Kind { Text, Number } kind = Text;
    QString text;
    double number = 0;
    quint16 xf = XfDefault;
};

struct Sheet {
    QString name;
    QMap<int, QMap<int, Cell>> rows; // row -> col -> cell
    QMap<int, double> widths;
};

// Writes the stream into a compound file of 512-byte sectors: the stream, its directory and
// the allocation tables.
QByteArray compoundFile(QByteArray stream)
{
    constexpr quint32 kFree = 0xFFFFFFFF, kEnd = 0xFFFFFFFE, kFatSect = 0xFFFFFFFD, kDifSect = 0xFFFFFFFC;
    // a stream under 4096 bytes would belong in the mini stream: keep it out of there
    if (stream.size() < 4096)
        stream.append(QByteArray(4096 - stream.size(), '\0'));
    const quint32 streamSize = quint32(stream.size());
    if (stream.size() % 512)
        stream.append(QByteArray(512 - stream.size() % 512, '\0'));
    const quint32 streamSectors = quint32(stream.size() / 512);

    quint32 fatSectors = 1, difSectors = 0;
    for (;;) {
        const quint32 total = streamSectors + 1 + fatSectors + difSectors;
        const quint32 needFat = (total + 127) / 128;
        const quint32 needDif = needFat > 109 ? (needFat - 109 + 126) / 127 : 0;
        if (needFat == fatSectors && needDif == difSectors)
            break;
        fatSectors = needFat;
        difSectors = needDif;
    }
    const quint32 dirSector = streamSectors;
    const quint32 firstFat = dirSector + 1;
    const quint32 firstDif = firstFat + fatSectors;

    QList<quint32> fat(fatSectors * 128, kFree);
    for (quint32 i = 0; i < streamSectors; ++i)
        fat[i] = i + 1 < streamSectors ? i + 1 : kEnd;
    fat[dirSector] = kEnd;
    for (quint32 i = 0; i < fatSectors; ++i)
        fat[firstFat + i] = kFatSect;
    for (quint32 i = 0; i < difSectors; ++i)
        fat[firstDif + i] = kDifSect;

    Bytes header;
    header.raw(QByteArray::fromHex("D0CF11E0A1B11AE1"));
    header.raw(QByteArray(16, '\0'));
    header.u16(0x003E);
    header.u16(0x0003);
    header.u16(0xFFFE);
    header.u16(9);
    header.u16(6);
    header.raw(QByteArray(6, '\0'));
    header.u32(0);
    header.u32(fatSectors);
    header.u32(dirSector);
    header.u32(0);
    header.u32(4096);
    header.u32(kEnd);
    header.u32(0);
    header.u32(difSectors ? firstDif : kEnd);
    header.u32(difSectors);
    for (quint32 i = 0; i < 109; ++i)
        header.u32(i < fatSectors ? firstFat + i : kFree);

    Bytes dir;
    const auto entry = [&dir](const QString &name, quint8 type, quint32 child, quint32 start, quint32 size) {
        Bytes e;
        e.utf16(name);
        e.raw(QByteArray(64 - name.size() * 2, '\0'));
        e.u16(name.isEmpty() ? 0 : quint16((name.size() + 1) * 2));
        e.u8(type);
        e.u8(type ? 1 : 0); // black
        e.u32(0xFFFFFFFF);
        e.u32(0xFFFFFFFF);
        e.u32(child);
        e.raw(QByteArray(16 + 4 + 16, '\0'));
        e.u32(start);
        e.u32(size);
        e.u32(0);
        dir.raw(e.data());
    };
    entry(QStringLiteral("Root Entry"), 5, 1, kEnd, 0);
    entry(QStringLiteral("Workbook"), 2, 0xFFFFFFFF, 0, streamSize);
    entry(QString(), 0, 0xFFFFFFFF, 0, 0);
    entry(QString(), 0, 0xFFFFFFFF, 0, 0);

    Bytes out;
    out.raw(header.data());
    out.raw(stream);
    out.raw(dir.data());
    for (quint32 v : fat)
        out.u32(v);
    for (quint32 d = 0; d < difSectors; ++d) {
        for (quint32 i = 0; i < 127; ++i) {
            const quint32 n = 109 + d * 127 + i;
            out.u32(n < fatSectors ? firstFat + n : kFree);
        }
        out.u32(d + 1 < difSectors ? firstDif + d + 1 : kEnd);
    }
    return out.data();
}

} // namespace

struct XlsWorkbook::Impl {
    QString fileName;
    QList<Sheet> sheets;
    bool closed = false;

    Sheet &sheet(int i)
    {
        if (closed || i < 0 || i >= sheets.size())
            throw Exception(QStringLiteral("Planilha inexistente: %1").arg(i));
        return sheets[i];
    }
    Cell &cell(int s, int row, int col)
    {
        if (row < 0 || row >= kMaxRows || col < 0 || col >= kMaxCols)
            throw Exception(QStringLiteral("O formato XLS admite até %1 linhas e %2 colunas").arg(kMaxRows).arg(kMaxCols));
        return sheet(s).rows[row][col];
    }
    QByteArray workbookStream() const;
};

QByteArray XlsWorkbook::Impl::workbookStream() const
{
    Bytes out;
    const auto bof = [&out](quint16 kind) {
        Bytes b;
        b.u16(0x0600);
        b.u16(kind);
        b.u16(0x0DBB);
        b.u16(0x07CC);
        b.u32(0);
        b.u32(6);
        record(out, 0x0809, b);
    };
    const auto eof = [&out] { record(out, 0x000A, Bytes()); };

    // workbook globals
    bof(0x0005);
    {
        Bytes b;
        b.u16(1200); // texts in UTF-16
        record(out, 0x0042, b);
    }
    {
        Bytes b;
        b.u16(0);
        b.u16(0);
        b.u16(0x3000);
        b.u16(0x2000);
        b.u16(0x0038);
        b.u16(0);
        b.u16(0);
        b.u16(1);
        b.u16(0x0258);
        record(out, 0x003D, b);
    }
    for (int i = 0; i < 4; ++i)
        font(out, false);
    font(out, true); // index 5 (index 4 does not exist in the format)
    const auto format = [&out](quint16 index, const QString &code) {
        Bytes b;
        b.u16(index);
        unicodeString(b, code);
        record(out, 0x041E, b);
    };
    format(164, QStringLiteral("dd/mm/yyyy"));
    format(165, QStringLiteral("dd/mm/yyyy hh:mm:ss"));
    xf(out, 0, 0, true, 0);
    for (int i = 1; i < 15; ++i)
        xf(out, i < 5 ? 1 : 0, 0, true, 0xF4);
    xf(out, 0, 0, false, 0);     // 15: the default cell
    xf(out, 5, 0, false, 0x08);  // 16: bold
    xf(out, 0, 164, false, 0x04); // 17: date
    xf(out, 0, 165, false, 0x04); // 18: date and time
    {
        Bytes b;
        b.u16(0x8000);
        b.u8(0);
        b.u8(0xFF);
        record(out, 0x0293, b);
    }
    QList<int> sheetOffsets;
    for (const Sheet &s : sheets) {
        Bytes b;
        sheetOffsets << out.size() + 4;
        b.u32(0); // the sheet's position, known once it is written
        b.u8(0);
        b.u8(0);
        shortUnicodeString(b, s.name);
        record(out, 0x0085, b);
    }
    eof();

    for (int i = 0; i < sheets.size(); ++i) {
        const Sheet &s = sheets[i];
        out.patch32(sheetOffsets[i], quint32(out.size()));
        bof(0x0010);
        {
            int lastRow = -1, lastCol = -1;
            for (auto r = s.rows.begin(); r != s.rows.end(); ++r) {
                if (r.value().isEmpty())
                    continue;
                lastRow = qMax(lastRow, r.key());
                lastCol = qMax(lastCol, r.value().lastKey());
            }
            Bytes b;
            b.u32(0);
            b.u32(quint32(lastRow + 1));
            b.u16(0);
            b.u16(quint16(lastCol + 1));
            b.u16(0);
            record(out, 0x0200, b);
        }
        for (auto w = s.widths.begin(); w != s.widths.end(); ++w) {
            Bytes b;
            b.u16(quint16(w.key()));
            b.u16(quint16(w.key()));
            b.u16(quint16(qBound(0.0, w.value() * 256, 65535.0)));
            b.u16(XfDefault);
            b.u16(0);
            b.u16(0);
            record(out, 0x007D, b);
        }
        for (auto r = s.rows.begin(); r != s.rows.end(); ++r) {
            for (auto c = r.value().begin(); c != r.value().end(); ++c) {
                Bytes b;
                b.u16(quint16(r.key()));
                b.u16(quint16(c.key()));
                b.u16(c.value().xf);
                if (c.value().kind == Cell::Number) {
                    b.f64(c.value().number);
                    record(out, 0x0203, b);
                } else {
                    unicodeString(b, c.value().text);
                    record(out, 0x0204, b);
                }
            }
        }
        {
            Bytes b;
            b.u16(i == 0 ? 0x06B6 : 0x00B6); // grid lines, headings, zeros; the first sheet selected
            b.u16(0);
            b.u16(0);
            b.u16(0x40);
            b.u16(0);
            b.u16(0);
            b.u16(0);
            b.u32(0);
            record(out, 0x023E, b);
        }
        eof();
    }
    return out.data();
}

XlsWorkbook::XlsWorkbook(const QString &fileName) : d(std::make_unique<Impl>())
{
    d->fileName = fileName;
}

XlsWorkbook::~XlsWorkbook() = default;

int XlsWorkbook::addSheet(const QString &name)
{
    if (d->closed)
        throw Exception(QStringLiteral("Planilha já gravada"));
    QString n = name;
    for (QChar c : QStringLiteral("[]:*?/\\"))
        n.replace(c, u'_');
    n = n.left(31);
    if (n.isEmpty())
        n = QStringLiteral("Sheet%1").arg(d->sheets.size() + 1);
    Sheet s;
    s.name = n;
    d->sheets << s;
    return int(d->sheets.size()) - 1;
}

void XlsWorkbook::writeText(int sheet, int row, int col, const QString &text, bool bold)
{
    Cell &c = d->cell(sheet, row, col);
    c.kind = Cell::Text;
    c.text = text.left(kMaxText);
    c.xf = bold ? XfBold : XfDefault;
}

void XlsWorkbook::writeNumber(int sheet, int row, int col, double value)
{
    Cell &c = d->cell(sheet, row, col);
    c.kind = Cell::Number;
    c.number = value;
    c.xf = XfDefault;
}

void XlsWorkbook::writeDateTime(int sheet, int row, int col, const QDateTime &value)
{
    if (!value.isValid())
        return;
    Cell &c = d->cell(sheet, row, col);
    c.kind = Cell::Number;
    c.number = toDayCount(value);
    c.xf = value.time() == QTime(0, 0) ? XfDate : XfDateTime;
}

void XlsWorkbook::setColumnWidth(int sheet, int col, double width)
{
    d->sheet(sheet).widths[col] = width;
}

double XlsWorkbook::columnWidth(int sheet, int col) const
{
    return d->sheet(sheet).widths.value(col, kDefaultWidth);
}

void XlsWorkbook::close()
{
    if (d->closed)
        return;
    if (d->sheets.isEmpty())
        addSheet(QString());
    const QByteArray file = compoundFile(d->workbookStream());
    writeFileReplacing(d->fileName, file);
    d->closed = true;
}

} // namespace platform::exports
