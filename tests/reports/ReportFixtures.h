#pragma once
// Small helpers of the report tests: queries on the test database and reading back the files
// the exports write (PDF page counts and texts, the cells of a spreadsheet's sheet).
#include "TestDatabase.h"
#include "db/Query.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>

namespace reports_test {

// An opened query on the library's database.
std::unique_ptr<platform::db::Query> openQuery(const QString &sql);

// Pages of a PDF file (pdfinfo), -1 when it cannot be read.
int pdfPageCount(const QString &file);
// Text of a PDF file (pdftotext, layout kept).
QString pdfText(const QString &file);

// The XML of one part of a zip file (the sheets of an xlsx file).
QString zipPart(const QString &file, const QString &part);
// The cells of the first sheet of an xlsx file as texts, row by row ("" for empty cells):
// shared strings resolved, numbers as written in the file.
QList<QStringList> xlsxRows(const QString &file);
// The sheet names of an xlsx file.
QStringList xlsxSheetNames(const QString &file);

// Takes the URLs of one scheme that the desktop would open, while it lives.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    explicit UrlCatcher(const QString &scheme);
    ~UrlCatcher() override;
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls << url; }

private:
    QString m_scheme;
};

// The cells of the first sheet of an Excel 97 file, read back from its records: texts as
// written, numbers in the C locale's shortest form.
QList<QStringList> xlsRows(const QString &file);

} // namespace reports_test
