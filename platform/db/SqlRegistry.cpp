#include "db/SqlRegistry.h"

#include <QFileInfo>

// The bounds of the section the units' lists are gathered in, one pair per library or program
// (weak: a program without any list has none).
extern "C" {
extern const platform::db::SqlUnitRecord __start_zorva_sql_units[] __attribute__((weak, visibility("hidden")));
extern const platform::db::SqlUnitRecord __stop_zorva_sql_units[] __attribute__((weak, visibility("hidden")));
}

namespace platform::db {

QString SqlEntry::text() const
{
    if (m_compose)
        return m_compose();
    if (m_utf8)
        return QString::fromUtf8(m_utf8);
    return m_constant;
}

QList<RegisteredSql> registeredSql()
{
    QList<RegisteredSql> out;
    if (!__start_zorva_sql_units || !__stop_zorva_sql_units)
        return out;
    for (const SqlUnitRecord *u = __start_zorva_sql_units; u < __stop_zorva_sql_units; ++u) {
        const QString file = QString::fromUtf8(u->file);
        const QString unit = QFileInfo(file).completeBaseName();
        for (std::size_t i = 0; i < u->count; ++i)
            out << RegisteredSql{unit, file, QString::fromLatin1(u->entries[i].name()), u->entries[i].text()};
    }
    return out;
}

} // namespace platform::db
