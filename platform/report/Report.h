#pragma once
// A band report: the page set-up, the bands (title, page header and footer, column header,
// detail, group headers and footers, summary) and the items on them (labels, data texts,
// memos, system data, totals, lines and boxes, pictures, sub-reports). generate() lays the
// report out over its dataset into pages (Document.h); print() sends those pages to the
// screen, a printer or a PDF file. All sizes are millimetres.
#include "core/Decimal.h"
#include "report/Document.h"

#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QPrinter;
class QWidget;

namespace platform::db {
class Dataset;
class Field;
} // namespace platform::db

namespace platform::report {

class Band;
class Group;
class Report;

enum class Orientation { Portrait, Landscape };
enum class DeviceType { Screen, Printer, PdfFile };
enum class BandType { Title, PageHeader, ColumnHeader, Detail, PageFooter, Summary, GroupHeader, GroupFooter };

struct PageSetup {
    QSizeF paper{210, 297}; // width x height of the sheet held upright (A4)
    Orientation orientation = Orientation::Portrait;
    double marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10;

    QSizeF size() const; // as printed: wider than high in landscape
    double printableWidth() const { return size().width() - marginLeft - marginRight; }
    double printableHeight() const { return size().height() - marginTop - marginBottom; }
    void setMargins(double all) { marginLeft = marginTop = marginRight = marginBottom = all; }
};

// One component of a band, placed in millimetres from the band's top-left corner.
class ReportItem : public QObject {
    Q_OBJECT
public:
    explicit ReportItem(Band *band, const QString &name = {});
    ~ReportItem() override;

    Band *band() const;
    Report *report() const;

    double left = 0, top = 0, width = 20, height = 5;
    void setGeometry(double l, double t, double w, double h)
    {
        left = l;
        top = t;
        width = w;
        height = h;
    }
    double right() const { return left + width; }
    double bottom() const { return top + height; }

    bool visible = true;
    int tag = 0;
    Frame frame;
    // Moves down by as much as that item (of the same band) grew.
    QPointer<ReportItem> shiftRelativeTo;
    // Grows with the band when the band stretches (boxes and lines framing a band).
    bool stretchWithBand = false;
};

// A text of the layout. The text printed comes from printText(); onGetText may change it.
class TextItem : public ReportItem {
    Q_OBJECT
public:
    explicit TextItem(Band *band, const QString &name = {});

    QFont font;
    QColor color = Qt::black;
    QColor background; // invalid: transparent
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = false;
    // The width follows the text (one line); right-aligned texts keep their right edge.
    bool autoSize = false;
    // Grows downward until every line shows.
    bool stretch = false;
    // Aligned within the whole band's width (left edge, centre or right edge of the band).
    bool alignToBand = false;
    std::function<void(QString &text)> onGetText;

    virtual QString printText() const = 0;
    QString textToPrint() const;
};

class Label : public TextItem {
    Q_OBJECT
public:
    explicit Label(Band *band, const QString &name = {}, const QString &text = {});
    QString text;
    QString printText() const override { return text; }
};

// A fixed text block that wraps and grows downward.
class Memo : public Label {
    Q_OBJECT
public:
    explicit Memo(Band *band, const QString &name = {}, const QString &text = {});
};

// A field of a dataset (the report's, or its own).
class DBText : public TextItem {
    Q_OBJECT
public:
    explicit DBText(Band *band, const QString &name = {}, const QString &fieldName = {});
    QPointer<db::Dataset> dataset; // null: the report's dataset
    QString fieldName;
    QString displayFormat; // empty: the field's own
    db::Dataset *sourceDataset() const;
    db::Field *field() const; // null without an open dataset or such field
    QString printText() const override;
};

// A field that wraps and grows downward (long descriptions).
class DBMemo : public DBText {
    Q_OBJECT
public:
    explicit DBMemo(Band *band, const QString &name = {}, const QString &fieldName = {});
};

class SystemData : public TextItem {
    Q_OBJECT
public:
    enum Kind { PageNumber, PageCount, PageNofM, Date, Time, DateTime, RecordNumber, ReportTitle };
    explicit SystemData(Band *band, const QString &name = {}, Kind kind = PageNumber);
    Kind kind;
    QString text;          // printed before the value
    QString displayFormat; // dates and times; PageNofM: "%1 de %2"
    QString printText() const override;
    // The value once the page numbers are known.
    QString textFor(int page, int pageCount) const;
};

// A running total of a field over the records printed, reset when a group starts.
class DBCalc : public TextItem {
    Q_OBJECT
public:
    enum Function { Sum, Count, Average, Minimum, Maximum };
    explicit DBCalc(Band *band, const QString &name = {}, const QString &fieldName = {}, Function f = Sum);
    Function function;
    QPointer<db::Dataset> dataset;
    QString fieldName;
    QString displayFormat;
    QPointer<Group> resetGroup; // null: the whole report

    void reset();
    void accumulate();
    QVariant value() const;
    QString printText() const override;

private:
    double m_sum = 0;
    Decimal m_exactSum; // while every value summed is exact (NUMERIC, whole numbers)
    bool m_amounts = true;
    int m_count = 0;
    QVariant m_min, m_max;
};

class Shape : public ReportItem {
    Q_OBJECT
public:
    enum Kind { Rectangle, HorizontalLine, VerticalLine };
    explicit Shape(Band *band, const QString &name = {}, Kind kind = Rectangle);
    Kind kind;
    QColor penColor = Qt::black;
    double penWidth = 0.26; // mm; 0: no outline
    QColor brush;           // invalid: not filled (a shaded box has one)
};

class Image : public ReportItem {
    Q_OBJECT
public:
    explicit Image(Band *band, const QString &name = {});
    QImage picture;
    bool stretch = false;
    bool keepAspect = false;
    bool center = false;
    virtual QImage printPicture() const { return picture; }
};

// A picture from a blob field (a company logo).
class DBImage : public Image {
    Q_OBJECT
public:
    explicit DBImage(Band *band, const QString &name = {}, const QString &fieldName = {});
    QPointer<db::Dataset> dataset;
    QString fieldName;
    QImage printPicture() const override;
};

// A report of its own inside a band: it prints its title, detail, groups and summary over its
// dataset where it sits, and the band goes on below it.
class SubReport : public ReportItem {
    Q_OBJECT
public:
    explicit SubReport(Band *band, const QString &name = {});
    ~SubReport() override;
    Report &childReport() { return *m_child; }

private:
    Report *m_child;
};

class Band : public QObject {
    Q_OBJECT
public:
    Band(Report *report, BandType type, const QString &name, double height);

    Report *report() const { return m_report; }
    BandType type() const { return m_type; }
    Group *group() const { return m_group; }

    double height = 0;
    bool visible = true;
    QColor color; // invalid: transparent
    Frame frame;
    // Title and summary: start on a new page. Group headers use their group's setting.
    bool newPage = false;
    // Page header on the first page and page footer on the last one.
    bool printOnFirstPage = true;
    bool printOnLastPage = true;
    // Detail: prints so many times per record; copyNo() tells the handlers which one runs.
    int copies = 1;
    int copyNo() const { return m_copyNo; }

    std::function<void(Band &)> beforePrint;
    std::function<void(Band &)> afterPrint;

    QList<ReportItem *> items() const;
    ReportItem *item(const QString &name) const;
    template <typename T, typename... A>
    T *add(A &&...args)
    {
        return new T(this, std::forward<A>(args)...);
    }
    // The width the band has on the page (printable width of the report).
    double width() const;

private:
    friend class Report;
    friend class LayoutEngine;
    Report *m_report;
    BandType m_type;
    Group *m_group = nullptr;
    int m_copyNo = 1;
};

// Records with the same value of the break field print under one group header and footer.
class Group : public QObject {
    Q_OBJECT
public:
    Group(Report *report, const QString &name, const QString &breakField);
    QString breakField;
    bool newPage = false;      // each group starts on a page of its own
    bool keepTogether = false; // a group that fits on a page is not split over two
    Band *header() const { return m_header; }
    Band *footer() const { return m_footer; }

private:
    friend class Report;
    Band *m_header = nullptr;
    Band *m_footer = nullptr;
};

class Report : public QObject {
    Q_OBJECT
public:
    explicit Report(QObject *parent = nullptr, const QString &name = {});
    ~Report() override;

    PageSetup page;
    QString title;                 // shown by the viewer and on system data
    QPointer<db::Dataset> dataset; // null: the detail prints once
    bool printIfEmpty = true;      // an empty dataset still gives a page

    // The bands: one of each kind (adding a second replaces nothing: the first is returned).
    Band *addBand(BandType type, const QString &name = {}, double height = 0);
    Band *band(BandType type) const;
    Band *titleBand() const { return band(BandType::Title); }
    Band *pageHeader() const { return band(BandType::PageHeader); }
    Band *columnHeader() const { return band(BandType::ColumnHeader); }
    Band *detail() const { return band(BandType::Detail); }
    Band *pageFooter() const { return band(BandType::PageFooter); }
    Band *summary() const { return band(BandType::Summary); }
    // Groups from the outermost to the innermost.
    Group *addGroup(const QString &name, const QString &breakField);
    const QList<Group *> &groups() const { return m_groups; }
    QList<Band *> bands() const;
    // Any item of any band, by name.
    ReportItem *item(const QString &name) const;

    std::function<void(Report &)> beforePrint;
    std::function<void(Report &)> afterPrint;

    // Lays the report out. The dataset's position is kept.
    const Document &generate();
    const Document &document() const { return m_document; }
    // Pages laid out elsewhere (a slip): generate() gives them as they are, with no band.
    void setLaidOut(Document document);
    // During generate(): the page being filled (1-based).
    int pageNo() const { return m_pageNo; }
    bool generating() const { return m_generating; }
    // The moment the report was laid out (the print date of the system data).
    const QDateTime &printDateTime() const { return m_printDateTime; }

    // Output.
    DeviceType device = DeviceType::Screen;
    QString outputFileName; // PdfFile
    bool showPrintDialog = true;
    bool allowPrintToFile = false;
    // Generates and sends the pages to the device: the viewer for Screen, the printer (after
    // the print dialog, through the UI seam) for Printer, the output file for PdfFile.
    void print();

    // Sends the laid-out pages to a printer, after the print dialog when `withDialog`.
    // Returns false when the dialog was cancelled. With a window, a job for a printer queue is
    // spooled off the window's thread (the pages chosen, as a PDF the queue's driver converts)
    // while the window stays usable; a file chosen in the dialog is written at once.
    bool printToPrinter(bool withDialog, QWidget *window = nullptr);

    // The report viewer for the Screen device, installed by the library's preview window.
    using Previewer = std::function<void(Report &)>;
    static void setPreviewer(Previewer previewer);
    static const Previewer &previewer();

    // The printer the report prints on: the library's printer (PrintDialog.h).
    QPrinter &printer();

    Report *parentReport() const { return m_parentReport; }

private:
    friend class LayoutEngine;
    friend class SubReport;
    QList<Band *> m_bands;
    QList<Group *> m_groups;
    Document m_document;
    int m_pageNo = 0;
    bool m_generating = false;
    QDateTime m_printDateTime;
    Report *m_parentReport = nullptr;
    bool m_laidOut = false;
};

} // namespace platform::report
