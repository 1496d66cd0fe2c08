#pragma once
// What the farm-monitoring tests share: the scripted monitoring service on 127.0.0.1 pointed at by
// the "SMGEO" API row, SQL on the test database, and the integration log's rows as read back.
#include "Ambiente.h"
#include "FakeMonitoramento.h"
#include "TestDatabase.h"
#include "U_DataModule_Library.h"
#include "U_NicePlanetAPI.h"
#include "db/Database.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <libpq-fe.h>

namespace monitoramento_teste {

inline void sql(const QString &text)
{
    testing_support::TestDatabase::instance().exec(text);
}

inline QString scalar(const QString &text)
{
    return testing_support::TestDatabase::instance().scalar(text);
}

inline QList<QStringList> rows(const QString &text)
{
    PGresult *r = PQexec(testing_support::TestDatabase::instance().admin(), text.toUtf8().constData());
    QList<QStringList> out;
    for (int i = 0; i < PQntuples(r); ++i) {
        QStringList row;
        for (int j = 0; j < PQnfields(r); ++j)
            row << QString::fromUtf8(PQgetvalue(r, i, j));
        out << row;
    }
    PQclear(r);
    return out;
}

// One committed row of the integration log, as another connection reads it.
struct Log {
    QString chave, identificador, situacao, recurso, jsonEnvio, jsonRetorno, mensagem;
};

inline QList<Log> logs()
{
    QList<Log> out;
    for (const QStringList &r :
         rows(QStringLiteral("select l.chave, l.identificador, l.situacao, coalesce(r.nome_recurso, '<nenhum>'),"
                             "       coalesce(l.json_envio, ''), coalesce(l.json_retorno, ''),"
                             "       coalesce(l.mensagem_retorno, '')"
                             "  from zorva_mat.integracao_log l"
                             "  left join zorva_mat.integracao_recurso r"
                             "    on r.id_integracao_recurso = l.id_integracao_recurso"
                             " order by l.id_integracao_log")))
        out << Log{r[0], r[1], r[2], r[3], r[4], r[5], r[6]};
    return out;
}

// The log rows without the login's, as "situação/recurso/chave/identificador".
inline QStringList resumoLogs(bool comLogin = false)
{
    QStringList out;
    for (const Log &l : logs())
        if (comLogin || l.recurso != QLatin1String("autenticacao"))
            out << l.situacao + u'/' + l.recurso + u'/' + l.chave + u'/' + l.identificador;
    return out;
}

using testing_support::Ambiente;

class Monitoramento : public testing::Test {
protected:
    static void SetUpTestSuite() { testing_support::attachLibrary(); }
    void SetUp() override { servico.configura(); }

    static platform::db::Database &db() { return *DataModule_Library->Database1; }

    // The paths the service was asked, in order, without the logins.
    QStringList caminhos() const
    {
        QStringList out;
        for (const RecordedRequest &r : servico.server.requests)
            if (r.path != "/api/autenticacao")
                out << QString::fromUtf8(r.method + ' ' + r.path);
        return out;
    }
    int logins() const { return int(servico.chamadas("/autenticacao").size()); }

    FakeMonitoramento servico;
};

} // namespace monitoramento_teste
