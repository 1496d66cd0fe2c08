#include "db/Query.h"

#include "core/Errors.h"
#include "db/SqlText.h"

#include <libpq-fe.h>

namespace platform::db {

Query::Query(QObject *parent, const QString &databaseName) : Dataset(parent), m_databaseName(databaseName) {}

Query::Query(QObject *parent, Database &db)
    : Dataset(parent), m_databaseName(db.databaseName()), m_connection(&db), m_ownConnection(true)
{
}

Query::~Query()
{
    // No window handler may run while its window is being destroyed.
    beforeClose = nullptr;
    afterClose = nullptr;
    close();
}

void Query::setDatabaseName(const QString &name)
{
    close();
    m_databaseName = name;
    m_connection = nullptr;
    m_ownConnection = false;
}

Database &Query::database() const
{
    if (m_ownConnection) {
        if (!m_connection)
            throw Exception(QStringLiteral("A conexão da consulta está fechada"));
        return *m_connection;
    }
    Database *db = findDatabase(m_databaseName);
    if (!db)
        throw Exception(QStringLiteral("Banco de dados '%1' não encontrado").arg(m_databaseName));
    return *db;
}

void Query::setSql(const QStringList &lines)
{
    close();
    m_sql = lines;
    m_params.rebuild(parameterNames(sqlText()));
}

void Query::setSql(const QString &text)
{
    setSql(text.split(u'\n'));
}

void Query::addSql(const QString &line)
{
    QStringList lines = m_sql;
    lines << line;
    setSql(lines);
}

void Query::setSqlLine(int index, const QString &line)
{
    QStringList lines = m_sql;
    while (lines.size() <= index)
        lines << QString();
    lines[index] = line;
    setSql(lines);
}

void Query::setMasterSource(DataSource *master)
{
    if (m_masterLink)
        disconnect(m_masterLink);
    m_master = master;
    m_masterRecord = 0;
    if (master)
        m_masterLink = connect(master, &DataSource::changed, this, [this] {
            Dataset *md = m_master ? m_master->dataSet() : nullptr;
            // Nor while a routine walks the master with its controls disabled: the detail follows
            // the record the walk leaves it on, once the controls are enabled again.
            if (!active() || !md || !md->active() || md->controlsDisabled() || md->state() == DatasetState::Edit ||
                md->state() == DatasetState::Insert)
                return;
            // The master signals each change of state, layout and record: reopen once per record.
            const Bookmark record = md->bookmark();
            if (record == m_masterRecord)
                return;
            close();
            open();
        });
}

QList<BoundValue> Query::boundValues() const
{
    QList<BoundValue> out;
    Dataset *md = m_master ? m_master->dataSet() : nullptr;
    for (int i = 0; i < m_params.count(); ++i) {
        const Param *p = m_params.at(i);
        if (p->isNull() && p->dataType() == FieldType::Unknown && md && md->active()) {
            if (Field *f = md->findField(p->name())) {
                Param tmp(p->name());
                tmp.setDataType(f->dataType());
                tmp.setValue(f->value());
                out << tmp.bound();
                continue;
            }
        }
        out << p->bound();
    }
    return out;
}

ResultPtr Query::openResult()
{
    if (Dataset *md = m_master ? m_master->dataSet() : nullptr)
        m_masterRecord = md->active() ? md->bookmark() : 0;
    Database &db = database();
    if (m_database && m_database != &db)
        m_database->unregisterDataset(this);
    m_database = &db;
    db.registerDataset(this);
    const ParsedSql parsed = parseParameters(sqlText());
    ResultPtr res = db.execute(parsed.sql, boundValues(), m_plan);
    if (PQresultStatus(res.get()) != PGRES_TUPLES_OK)
        throw Exception(QStringLiteral("O comando não retornou registros"));
    return res;
}

Database::Statement Query::statement() const
{
    return {parseParameters(sqlText()).sql, boundValues(), m_plan};
}

int Query::execSQL()
{
    close();
    Database &db = database();
    const ParsedSql parsed = parseParameters(sqlText());
    ResultPtr res = db.execute(parsed.sql, boundValues(), m_plan);
    const char *n = PQcmdTuples(res.get());
    m_rowsAffected = (n && *n) ? QByteArray(n).toInt() : 0;
    return m_rowsAffected;
}

void UpdateSQL::apply(Dataset &, UpdateStatus kind, Database &db,
                      const std::function<QVariant(const QString &, bool)> &valueOf)
{
    const QStringList *lines = kind == UpdateStatus::Inserted   ? &insertSql
                               : kind == UpdateStatus::Modified ? &modifySql
                                                                : &deleteSql;
    const QString text = lines->join(u'\n');
    if (text.trimmed().isEmpty())
        return;
    const ParsedSql parsed = parseParameters(text);
    QList<BoundValue> values;
    for (const QString &name : parsed.names) {
        const bool old = name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive);
        Param p(name);
        p.setValue(valueOf(old ? name.mid(4) : name, old));
        values << p.bound();
    }
    db.execute(parsed.sql, values);
}

} // namespace platform::db
