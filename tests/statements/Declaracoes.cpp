#include "Declaracoes.h"

#include "U_ZORVA.h"
#include "db/Query.h"
#include "db/SqlText.h"

#include <QRegularExpression>
#include <libpq-fe.h>

#include <vector>

using platform::db::Query;
using platform::db::UpdateSQL;

namespace statements_test {

QList<Declaracao> declaracoesDe(QObject &objeto, const QList<Declaracao> &outras)
{
    QList<Declaracao> declaracoes;
    QList<Query *> consultas = objeto.findChildren<Query *>();
    if (auto *q = qobject_cast<Query *>(&objeto))
        consultas.prepend(q);
    for (Query *q : consultas)
        declaracoes << qMakePair(q->objectName(), q->sqlText());
    for (UpdateSQL *u : objeto.findChildren<UpdateSQL *>()) {
        declaracoes << qMakePair(u->objectName() + QStringLiteral(" insert"), u->insertSql.join(u'\n'))
                    << qMakePair(u->objectName() + QStringLiteral(" modify"), u->modifySql.join(u'\n'))
                    << qMakePair(u->objectName() + QStringLiteral(" delete"), u->deleteSql.join(u'\n'));
    }
    declaracoes << outras;
    return declaracoes;
}

QList<QPair<QString, QString>> variantes(const QString &sql)
{
    QList<QPair<QString, QString>> out{{QString(), sql}};
    static const QRegularExpression blocos(QStringLiteral("/\\*(\\w+)\\((R|I)\\)"));
    QStringList vistos;
    for (auto it = blocos.globalMatch(sql); it.hasNext();) {
        const auto m = it.next();
        const QString nome = m.captured(1);
        if (vistos.contains(nome))
            continue;
        vistos << nome;
        const bool ativar = m.captured(2) == QLatin1String("R");
        Query q;
        q.setSql(sql);
        AtivaBlocoSQL(q, {nome}, ativar);
        // A criterion block's comparison is the placeholder "==" until a search puts its operator
        // there: it is prepared as "=".
        QString texto = q.sqlText();
        texto.replace(QStringLiteral(" == "), QStringLiteral(" = "));
        out << qMakePair(QStringLiteral(" with %1 %2").arg(nome, ativar ? QStringLiteral("on") : QStringLiteral("off")),
                         texto);
    }
    return out;
}

QString prepara(PGconn *conn, const QString &sql, const char *nome, int *parametros)
{
    const platform::db::ParsedSql parsed = platform::db::parseParameters(sql);
    std::vector<Oid> tipos(parsed.names.size(), 0);
    if (parametros)
        *parametros = int(tipos.size());
    static const QRegularExpression indeterminado(
        QStringLiteral("could not determine data type of parameter \\$(\\d+)"));
    for (int tentativa = 0;; ++tentativa) {
        PGresult *r = PQprepare(conn, nome, parsed.sql.toUtf8().constData(), int(tipos.size()), tipos.data());
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        const QString msg = ok ? QString() : QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
        PQclear(r);
        if (ok) {
            // the statement's own count: a text written with $N takes parameters of no name
            if (parametros) {
                PGresult *d = PQdescribePrepared(conn, nome);
                if (PQresultStatus(d) == PGRES_COMMAND_OK)
                    *parametros = PQnparams(d);
                PQclear(d);
            }
            return {};
        }
        const auto m = indeterminado.match(msg);
        const int n = m.hasMatch() ? m.captured(1).toInt() : 0;
        if (n < 1 || n > int(tipos.size()) || tipos[n - 1] != 0 || tentativa > int(tipos.size()))
            return msg;
        tipos[n - 1] = 25; // text
    }
}

} // namespace statements_test
