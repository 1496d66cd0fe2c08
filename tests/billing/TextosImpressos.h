#pragma once
// What a layout item printed: the texts of every page item of that name, in print order, each
// with its wrapped lines joined by blanks.
#include "report/Document.h"

#include <QStringList>

namespace billing_test {

inline QStringList textos(const platform::report::Document &d, const QString &nome)
{
    QStringList out;
    for (const auto &p : d.pages)
        for (const auto *it : p.itemsNamed(nome))
            if (it->kind == platform::report::PageItem::Text)
                out << it->lines.join(u' ');
    return out;
}

} // namespace billing_test
