#include "report/PrintDialog.h"

#include "ui/UiSeam.h"

#include <QCoreApplication>
#include <QPrintDialog>
#include <QPrinter>

namespace platform::report {

namespace {
QPrinter *g_printer = nullptr;
}

namespace {
void freePrinter()
{
    delete g_printer;
    g_printer = nullptr;
}
} // namespace

QPrinter &systemPrinter()
{
    if (!g_printer) {
        g_printer = new QPrinter(QPrinter::HighResolution);
        // freed with the application, while the print system is still there, or when the library
        // is unloaded before it (releaseSystemPrinter)
        qAddPostRoutine(freePrinter);
    }
    return *g_printer;
}

void releaseSystemPrinter()
{
    if (!g_printer)
        return;
    qRemovePostRoutine(freePrinter);
    freePrinter();
}

PrintDialog::PrintDialog(QObject *parent, const QString &name) : QObject(parent)
{
    setObjectName(name);
}

bool PrintDialog::execute()
{
    QPrintDialog dialog(&systemPrinter());
    dialog.setObjectName(objectName().isEmpty() ? QStringLiteral("PrintDialog") : objectName());
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, pageNumbers);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, printToFile);
    if (pageNumbers)
        dialog.setMinMax(minPage, maxPage);
    return ui::seam().execModal(dialog) == ui::mrOk;
}

} // namespace platform::report
