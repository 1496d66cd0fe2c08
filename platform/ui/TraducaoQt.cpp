/*
 * Installs Qt's Brazilian Portuguese texts in the running application and takes them out again,
 * with one shared pointer telling both functions whether a translator is installed.
 */
#include "ui/TraducaoQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace platform::ui {

namespace {
// Returns a reference, so callers can set the pointer as well as read it; null means nothing is
// installed, and a failed load leaves it so, letting a later call try again.
QTranslator *&traducao()
{
    static QTranslator *t = nullptr;
    return t;
}
} // namespace

void instalaTraducaoDoQt()
{
    if (!QCoreApplication::instance() || traducao())
        return;
    auto *t = new QTranslator;
    if (!t->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t; // without the translations package Qt keeps its English texts
        return;
    }
    QCoreApplication::installTranslator(t);
    traducao() = t;
}

void removeTraducaoDoQt()
{
    QTranslator *t = traducao();
    traducao() = nullptr;
    if (!t)
        return;
    // With the application already gone there is nothing to detach from, but the translator is
    // still deleted.
    if (QCoreApplication::instance())
        QCoreApplication::removeTranslator(t);
    delete t;
}

} // namespace platform::ui
