#include "db/MemoryDataset.h"

#include <libpq-fe.h>
#include <vector>

namespace platform::db {

void MemoryDataset::addFieldDef(const QString &name, int size)
{
    m_defs.append({name.toUtf8(), size});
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
        c.name = m_defs[i].first.data();
        c.tableid = 0;
        c.columnid = 0;
        c.format = 0;
        c.typid = 1043; // varchar
        c.typlen = -1;
        c.atttypmod = m_defs[i].second + 4;
    }
    PQsetResultAttrs(result.get(), int(columns.size()), columns.data());
    return result;
}

} // namespace platform::db
