#pragma once
// Joins PDF files into one, page by page in the order given.
#include <QString>
#include <QStringList>

namespace platform::exports {

// Raises platform::Exception with the reason when an input cannot be read or the output
// cannot be written.
void mergePdf(const QStringList &inputs, const QString &output);

} // namespace platform::exports
