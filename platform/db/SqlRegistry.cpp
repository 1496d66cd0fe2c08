#include "db/SqlRegistry.h"

#include <QFileInfo>

#include <mutex>
#include <vector>

namespace platform::db {

namespace {

struct Unit {
    const char *file;
    std::vector<SqlEntry> entries;
};

// Filled while the units of the program initialise (in whatever order), read by the check.
std::vector<Unit> &units()
{
    static std::vector<Unit> all;
    return all;
}

std::mutex &unitsLock()
{
    static std::mutex lock;
    return lock;
}

} // namespace

QString SqlEntry::text() const
{
    if (m_compose)
        return m_compose();
    if (m_utf8)
        return QString::fromUtf8(m_utf8);
    return m_constant;
}

SqlUnit::SqlUnit(std::initializer_list<SqlEntry> entries, std::source_location where)
{
    const std::lock_guard<std::mutex> guard(unitsLock());
    units().push_back(Unit{where.file_name(), std::vector<SqlEntry>(entries)});
}

QList<RegisteredSql> registeredSql()
{
    std::vector<Unit> copy;
    {
        const std::lock_guard<std::mutex> guard(unitsLock());
        copy = units();
    }
    QList<RegisteredSql> out;
    for (const Unit &u : copy) {
        const QString file = QString::fromUtf8(u.file);
        const QString unit = QFileInfo(file).completeBaseName();
        for (const SqlEntry &e : u.entries)
            out << RegisteredSql{unit, file, QString::fromLatin1(e.name()), e.text()};
    }
    return out;
}

} // namespace platform::db
