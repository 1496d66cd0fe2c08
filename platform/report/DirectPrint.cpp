#include "report/DirectPrint.h"

#include "report/Output.h"
#include "report/PrintDialog.h"
#include "textprint/ImpressaoEmSegundoPlano.h"

#include <QApplication>
#include <QBuffer>
#include <QPrinter>

namespace platform::report {

namespace {
DirectPrintHook &hook()
{
    static DirectPrintHook h;
    return h;
}
} // namespace

void printWithoutDialog(const Document &document, const QString &jobName)
{
    if (hook()) {
        hook()(document, jobName);
        return;
    }
    QPrinter &printer = systemPrinter();
    // A printer of the system gets the pages as one PDF job, spooled off the window's thread.
    if (QWidget *janela = QApplication::activeWindow();
        janela && printer.outputFormat() == QPrinter::NativeFormat && !document.isEmpty()) {
        QBuffer pdf;
        pdf.open(QIODevice::WriteOnly);
        writePdf(document, pdf);
        textprint::sendDocumentInBackground(janela, printer.printerName(), pdf.data(), jobName, printer.copyCount());
        return;
    }
    printer.setDocName(jobName);
    printDocument(document, printer);
}

void setDirectPrintHook(DirectPrintHook h)
{
    hook() = std::move(h);
}

} // namespace platform::report
