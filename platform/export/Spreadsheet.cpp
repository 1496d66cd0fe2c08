#include "export/Spreadsheet.h"

#include "core/Errors.h"
#include "core/SafeFile.h"

#include <QFile>
#include <QHash>
#include <QList>
#include <QTemporaryDir>

#include <xlsxwriter.h>

namespace platform::exports {

namespace {
// Excel's own limits.
constexpr int kMaxSheetName = 31;
constexpr int kMaxCellText = 32767;
constexpr double kDefaultWidth = 8.43;

[[noreturn]] void fail(const QString &what, lxw_error e)
{
    throw Exception(QStringLiteral("%1: %2").arg(what, QString::fromUtf8(lxw_strerror(e))));
}
} // namespace

struct XlsxWorkbook::Impl {
    QString fileName;
    // the library writes into a folder of this user only; the file then replaces the name
    QTemporaryDir folder;
    QString draft;
    lxw_workbook *book = nullptr;
    QList<lxw_worksheet *> sheets;
    QList<QHash<int, double>> widths;
    lxw_format *bold = nullptr;
    lxw_format *date = nullptr;
    lxw_format *dateTime = nullptr;

    lxw_worksheet *sheet(int i) const
    {
        if (!book || i < 0 || i >= sheets.size())
            throw Exception(QStringLiteral("Planilha inexistente: %1").arg(i));
        return sheets.at(i);
    }
};

XlsxWorkbook::XlsxWorkbook(const QString &fileName) : d(std::make_unique<Impl>())
{
    d->fileName = fileName;
    if (!d->folder.isValid())
        throw Exception(QStringLiteral("Não foi possível criar a planilha %1").arg(fileName));
    d->draft = d->folder.filePath(QStringLiteral("planilha.xlsx"));
    const QByteArray name = QFile::encodeName(d->draft);
    d->book = workbook_new(name.constData());
    if (!d->book)
        throw Exception(QStringLiteral("Não foi possível criar a planilha %1").arg(fileName));
    d->bold = workbook_add_format(d->book);
    format_set_bold(d->bold);
    d->date = workbook_add_format(d->book);
    format_set_num_format(d->date, "dd/mm/yyyy");
    d->dateTime = workbook_add_format(d->book);
    format_set_num_format(d->dateTime, "dd/mm/yyyy hh:mm:ss");
}

XlsxWorkbook::~XlsxWorkbook()
{
    // a workbook given up before close(): nothing was written yet
    if (d->book)
        lxw_workbook_free(d->book);
}

int XlsxWorkbook::addSheet(const QString &name)
{
    QString n = name;
    for (QChar c : QStringLiteral("[]:*?/\\"))
        n.replace(c, u'_');
    n = n.left(kMaxSheetName);
    const QByteArray utf8 = n.toUtf8();
    lxw_worksheet *ws = workbook_add_worksheet(d->book, n.isEmpty() ? nullptr : utf8.constData());
    if (!ws)
        throw Exception(QStringLiteral("Não foi possível criar a planilha \"%1\"").arg(name));
    d->sheets << ws;
    d->widths << QHash<int, double>();
    return int(d->sheets.size()) - 1;
}

void XlsxWorkbook::writeText(int sheet, int row, int col, const QString &text, bool bold)
{
    const QByteArray utf8 = text.left(kMaxCellText).toUtf8();
    const lxw_error e =
        worksheet_write_string(d->sheet(sheet), lxw_row_t(row), lxw_col_t(col), utf8.constData(), bold ? d->bold : nullptr);
    if (e != LXW_NO_ERROR)
        fail(QStringLiteral("Erro ao escrever a célula"), e);
}

void XlsxWorkbook::writeNumber(int sheet, int row, int col, double value)
{
    const lxw_error e = worksheet_write_number(d->sheet(sheet), lxw_row_t(row), lxw_col_t(col), value, nullptr);
    if (e != LXW_NO_ERROR)
        fail(QStringLiteral("Erro ao escrever a célula"), e);
}

void XlsxWorkbook::writeDateTime(int sheet, int row, int col, const QDateTime &value)
{
    if (!value.isValid())
        return;
    const QDate dt = value.date();
    const QTime tm = value.time();
    lxw_datetime v{dt.year(), dt.month(), dt.day(), tm.hour(), tm.minute(), tm.second() + tm.msec() / 1000.0};
    const bool hasTime = tm != QTime(0, 0);
    const lxw_error e = worksheet_write_datetime(d->sheet(sheet), lxw_row_t(row), lxw_col_t(col), &v,
                                                 hasTime ? d->dateTime : d->date);
    if (e != LXW_NO_ERROR)
        fail(QStringLiteral("Erro ao escrever a célula"), e);
}

void XlsxWorkbook::setColumnWidth(int sheet, int col, double width)
{
    const lxw_error e = worksheet_set_column(d->sheet(sheet), lxw_col_t(col), lxw_col_t(col), width, nullptr);
    if (e != LXW_NO_ERROR)
        fail(QStringLiteral("Erro ao ajustar a coluna"), e);
    d->widths[sheet].insert(col, width);
}

double XlsxWorkbook::columnWidth(int sheet, int col) const
{
    d->sheet(sheet);
    return d->widths.at(sheet).value(col, kDefaultWidth);
}

void XlsxWorkbook::close()
{
    if (!d->book)
        return;
    if (d->sheets.isEmpty())
        addSheet(QString());
    lxw_workbook *book = d->book;
    d->book = nullptr;
    const lxw_error e = workbook_close(book);
    if (e != LXW_NO_ERROR)
        fail(QStringLiteral("Não foi possível gravar o arquivo %1").arg(d->fileName), e);
    QFile draft(d->draft);
    if (!draft.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Não foi possível gravar o arquivo %1").arg(d->fileName));
    writeFileReplacing(d->fileName, draft.readAll());
}

} // namespace platform::exports
