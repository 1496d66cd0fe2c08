#pragma once
// The session as the ERP program prepares it before it hands it to a library: the application
// role enabled with its password (ZORVA_ROLE_PASSWORD), the session formats, the local time
// zone and the company.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

typedef struct pg_conn PGconn;

namespace host {

// Runs one statement with text parameters; false with the server's message on failure.
bool execute(PGconn *conn, const char *sql, const QList<QByteArray> &params, QString &error);

// Whether the company code is one of the ERP's companies, and whether the session's user may use
// it (zorva.permissao_empresa).
bool companyExists(PGconn *conn, const QByteArray &company, bool &exists, QString &error);
bool companyAllowed(PGconn *conn, const QByteArray &company, bool &allowed, QString &error);

bool prepareSession(PGconn *conn, const QByteArray &company, QString &error);

// Writes the session's parameters (name, value) that the library reads when it takes the session
// over ("*BDE*" + name, in their order).
bool writeSessionParameters(PGconn *conn, const QList<QPair<QByteArray, QByteArray>> &parameters, QString &error);

} // namespace host
