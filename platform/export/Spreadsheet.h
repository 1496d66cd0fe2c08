#pragma once
// Spreadsheet files: a workbook of named sheets with text, number and date cells and column
// widths, written when closed, in the Excel 2007 format (XlsxWorkbook) or the Excel 97 format
// (XlsWorkbook). Every failure raises platform::Exception; a workbook given up before close()
// leaves no file.
#include <QDateTime>
#include <QString>
#include <memory>

namespace platform::exports {

class SpreadsheetWriter {
public:
    virtual ~SpreadsheetWriter() = default;
    // Adds a sheet and returns its index (names longer than a sheet allows are cut).
    virtual int addSheet(const QString &name) = 0;
    virtual void writeText(int sheet, int row, int col, const QString &text, bool bold = false) = 0;
    virtual void writeNumber(int sheet, int row, int col, double value) = 0;
    // A date cell: "dd/mm/yyyy", or "dd/mm/yyyy hh:mm:ss" when the value has a time.
    virtual void writeDateTime(int sheet, int row, int col, const QDateTime &value) = 0;
    // Column width in characters.
    virtual void setColumnWidth(int sheet, int col, double width) = 0;
    virtual double columnWidth(int sheet, int col) const = 0;
    // Writes the file; raises when it cannot be written.
    virtual void close() = 0;
};

class XlsxWorkbook : public SpreadsheetWriter {
public:
    explicit XlsxWorkbook(const QString &fileName);
    ~XlsxWorkbook() override;
    XlsxWorkbook(const XlsxWorkbook &) = delete;
    XlsxWorkbook &operator=(const XlsxWorkbook &) = delete;

    int addSheet(const QString &name) override;
    void writeText(int sheet, int row, int col, const QString &text, bool bold = false) override;
    void writeNumber(int sheet, int row, int col, double value) override;
    void writeDateTime(int sheet, int row, int col, const QDateTime &value) override;
    void setColumnWidth(int sheet, int col, double width) override;
    double columnWidth(int sheet, int col) const override;
    void close() override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The Excel 97 binary format: at most 65536 rows and 256 columns a sheet, texts of up to 255
// characters.
class XlsWorkbook : public SpreadsheetWriter {
public:
    explicit XlsWorkbook(const QString &fileName);
    ~XlsWorkbook() override;
    XlsWorkbook(const XlsWorkbook &) = delete;
    XlsWorkbook &operator=(const XlsWorkbook &) = delete;

    int addSheet(const QString &name) override;
    void writeText(int sheet, int row, int col, const QString &text, bool bold = false) override;
    void writeNumber(int sheet, int row, int col, double value) override;
    void writeDateTime(int sheet, int row, int col, const QDateTime &value) override;
    void setColumnWidth(int sheet, int col, double width) override;
    double columnWidth(int sheet, int col) const override;
    void close() override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace platform::exports
