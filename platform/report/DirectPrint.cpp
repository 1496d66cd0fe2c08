#include "report/DirectPrint.h"

#include "report/Output.h"
#include "report/PrintDialog.h"

#include <QApplication>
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
    printer.setDocName(jobName);
    printDocument(document, printer, QApplication::activeWindow(), jobName);
}

void setDirectPrintHook(DirectPrintHook h)
{
    hook() = std::move(h);
}

} // namespace platform::report
