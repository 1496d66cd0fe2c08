#include "db/MemoryDataset.h"

#include <libpq-fe.h>
#include <vector>

namespace platform::db {

void MemoryDataset::addFieldDef(const QString &name, int size)
{
    m_defs.append({name.toUtf8(), 1043 /* varchar */, size + 4});
}

void MemoryDataset::addNumericFieldDef(const QString &name, int precision, int scale)
{
    m_defs.append({name.toUtf8(), 1700 /* numeric */, ((precision << 16) | scale) + 4});
}

void MemoryDataset::addDateTimeFieldDef(const QString &name)
{
    m_defs.append({name.toUtf8(), 1114 /* timestamp */, -1});
}

void MemoryDataset::createDataSet()
{
    close();
    open();
}

ResultPtr MemoryDataset::openResult()
{
    ResultPtr result(PQmakeEmptyPGresult(nullptr, PGRES_TUPLES_OK));
    std::vector<PGresAttDesc> columns(size_t(m_defs.size()));
    for (int i = 0; i < m_defs.size(); ++i) {
        PGresAttDesc &c = columns[size_t(i)];
        c.name = m_defs[i].name.data();
        c.tableid = 0;
        c.columnid = 0;
        c.format = 0;
        c.typid = m_defs[i].type;
        c.typlen = m_defs[i].type == 1114 ? 8 : -1;
        c.atttypmod = m_defs[i].typmod;
    }
    PQsetResultAttrs(result.get(), int(columns.size()), columns.data());
    return result;
}

} // namespace platform::db
