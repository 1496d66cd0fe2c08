#pragma once
// The print jobs that components send without a dialog (report/DirectPrint.h), kept as their
// pages for the length of a test instead of reaching a printer.
#include "report/DirectPrint.h"

#include <QList>
#include <QStringList>

namespace testing_support {

struct ImpressosDiretos {
    QList<platform::report::Document> jobs;
    QStringList nomes;
    ImpressosDiretos()
    {
        platform::report::setDirectPrintHook([this](const platform::report::Document &d, const QString &nome) {
            jobs << d;
            nomes << nome;
        });
    }
    ~ImpressosDiretos() { platform::report::setDirectPrintHook({}); }
    ImpressosDiretos(const ImpressosDiretos &) = delete;
    ImpressosDiretos &operator=(const ImpressosDiretos &) = delete;
    // Every page of every job, in order.
    QList<platform::report::Page> paginas() const
    {
        QList<platform::report::Page> p;
        for (const auto &d : jobs)
            p += d.pages;
        return p;
    }
};

} // namespace testing_support
