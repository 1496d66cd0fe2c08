#pragma once
// Printing laid-out pages without any dialog or preview, on the library's printer as it is set
// (a component that prints by itself). Tests install a hook that records each job instead.
#include "report/Document.h"

#include <functional>

namespace platform::report {

using DirectPrintHook = std::function<void(const Document &document, const QString &jobName)>;

// Prints the pages on the library's printer, or hands them to the installed hook.
void printWithoutDialog(const Document &document, const QString &jobName);
// Installs the hook (tests); an empty one restores the printer.
void setDirectPrintHook(DirectPrintHook hook);

} // namespace platform::report
