#pragma once
// The library's printer (the one every report prints on unless told otherwise) and the print
// dialog that chooses it, its page range and copies, run through the UI seam.
#include <QObject>

class QPrinter;

namespace platform::report {

QPrinter &systemPrinter();
// Frees the library's printer before the library's code is unloaded (a routine of the library
// left for the application's end would run after it is gone).
void releaseSystemPrinter();

class PrintDialog : public QObject {
    Q_OBJECT
public:
    explicit PrintDialog(QObject *parent = nullptr, const QString &name = {});
    // Offers a page range (from minPage to maxPage).
    bool pageNumbers = true;
    int minPage = 1, maxPage = 9999;
    bool printToFile = false;
    // Shows the dialog on the library's printer; true when the user confirmed it.
    bool execute();
};

} // namespace platform::report
