// Posting a settlement into its entry invoice, in mode "N" (the invoice created) and then "A" (a
// lot added to it), on generated settlements of growing size.
//
//   bench_posting [DBNAME] [--runs N]
//
// DBNAME (or PGDATABASE) is a database made with bench/data/acertos_postagem.sh: orders 9101,
// 9102 and 9103 with (lots, species, payment forms, advances) = (1, 2, 3, 0), (10, 4, 3, 5) and
// (40, 6, 4, 10). For each, the posting service posts the order's settlement N times (default 5)
// in mode "N" and then "A", each run in a transaction rolled back at its end:
// the median time of each posting, the statements it sends and the rows it writes. The statements
// of the last run, with their values and the savepoint each one travels with, are then replayed
// through psql in one transaction (rolled back), and the server's time of each posting there is
// the baseline. psql connects with the PG* environment (as ZORVA_PGSUPERUSER when set).
//
//   bench_posting [DBNAME] --clerks N [--postings K]
//
// N clerks post at once, each a process of its own with its own session, K settlements each
// (default 5) of orders 9301 to 9380 in mode "N", each posting a transaction rolled back at its end:
// the postings per second of all the clerks together and the 95th percentile of one posting's
// time, from its start to the end of its transaction.
#include "BenchSession.h"
#include "PostagemAcerto.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Statements.h"
#include "db/Transaction.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

#include <libpq-fe.h>

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using platform::db::BoundValue;

namespace {

struct Caso {
    qint64 ordem;
    int lotes, especies, formas, adiantamentos;
};

struct Comando {
    QString sql;
    QList<BoundValue> valores;
};

// The statement with its values written in as literals of their types.
QString literal(const Comando &c, PGconn *conn, QHash<unsigned, QString> &tipos)
{
    QString sql = c.sql;
    for (int i = int(c.valores.size()); i >= 1; --i) {
        const BoundValue &v = c.valores[i - 1];
        QString texto;
        if (v.isNull) {
            texto = QStringLiteral("NULL");
        } else {
            texto = QStringLiteral("'") + QString::fromUtf8(v.text).replace(u'\'', QStringLiteral("''")) + u'\'';
            if (v.typeOid != 0) {
                if (!tipos.contains(v.typeOid)) {
                    const QByteArray q = "select " + QByteArray::number(v.typeOid) + "::regtype::text";
                    PGresult *r = PQexec(conn, q.constData());
                    tipos.insert(v.typeOid, QString::fromUtf8(PQgetvalue(r, 0, 0)));
                    PQclear(r);
                }
                texto += QStringLiteral("::") + tipos.value(v.typeOid);
            }
        }
        sql.replace(QStringLiteral("$%1").arg(i), texto);
    }
    return sql;
}

// Rows of the tables a posting writes.
qint64 linhasEscritas(platform::db::Database &db)
{
    platform::db::Query q(nullptr, db);
    q.setSql(QStringLiteral(
        "SELECT (SELECT count(*) FROM zorva_mat.nota_entrada) + (SELECT count(*) FROM zorva_pec.item_especie_nota)"
        " + (SELECT count(*) FROM zorva_mat.tributacao_entrada) + (SELECT count(*) FROM zorva_pec.acerto_nota_fiscal)"
        " + (SELECT count(*) FROM zorva_nfe.nota_fiscal) + (SELECT count(*) FROM zorva_pec.acerto_forma_pagamento)"
        " + (SELECT count(*) FROM zorva_pec.adiantamento_nota_entrada) AS n"));
    q.open();
    return q.fieldByName(QStringLiteral("N")).asLargeInt();
}

// The rows a posting wrote (inserted or changed) in the tables the clerk writes, table by table:
// read inside the posting's transaction as the rows whose version this transaction made (its id
// taken before the posting; a later posting's rows are those of versions after the last one).
struct LinhasDaTabela {
    QString tabela;
    QByteArray json;
};

std::vector<LinhasDaTabela> linhasDaPostagem(PGconn *c, QByteArray &xid)
{
    // the tables this transaction wrote into, that the clerk writes itself, in the order of their keys
    QStringList tabelas;
    {
        PGresult *r = PQexec(c, "SELECT s.relid::regclass::text FROM pg_stat_xact_user_tables s "
                                "WHERE s.n_tup_ins + s.n_tup_upd > 0 "
                                "AND has_table_privilege(s.relid, 'SELECT, INSERT, UPDATE') ORDER BY s.relid");
        for (int i = 0; i < PQntuples(r); ++i)
            tabelas << QString::fromUtf8(PQgetvalue(r, i, 0));
        PQclear(r);
    }
    std::vector<LinhasDaTabela> out;
    qint64 ultimo = xid.toLongLong();
    for (const QString &t : tabelas) {
        const QByteArray sql = "SELECT json_agg(t), max(t.xmin::text::bigint) FROM " + t.toUtf8() +
                               " t WHERE t.xmin::text::bigint >= $1::bigint";
        const char *v[] = {xid.constData()};
        PGresult *r = PQexecParams(c, sql.constData(), 1, nullptr, v, nullptr, nullptr, 0);
        if (PQresultStatus(r) == PGRES_TUPLES_OK && !PQgetisnull(r, 0, 0)) {
            out.push_back({t, QByteArray(PQgetvalue(r, 0, 0))});
            ultimo = std::max(ultimo, QByteArray(PQgetvalue(r, 0, 1)).toLongLong());
        }
        PQclear(r);
    }
    // the next posting's rows are those of later versions
    xid = QByteArray::number(ultimo + 1);
    return out;
}

// The statement that writes a table's rows directly: one INSERT of them all, a row whose key
// exists taking the new values instead.
QByteArray escritaDireta(PGconn *c, const QString &tabela)
{
    const QByteArray sql = R"SQL(
SELECT format('INSERT INTO %s SELECT * FROM json_populate_recordset(NULL::%s, $1::json) ON CONFLICT (%s) DO UPDATE SET %s',
              $1::regclass, $1::regclass,
              (SELECT string_agg(quote_ident(a.attname), ', ' ORDER BY k.n)
                 FROM pg_index i, unnest(i.indkey) WITH ORDINALITY k(attnum, n), pg_attribute a
                WHERE i.indrelid = $1::regclass AND i.indisprimary AND a.attrelid = i.indrelid AND a.attnum = k.attnum),
              (SELECT string_agg(format('%I = EXCLUDED.%I', a.attname, a.attname), ', ')
                 FROM pg_attribute a WHERE a.attrelid = $1::regclass AND a.attnum > 0 AND NOT a.attisdropped)))SQL";
    const QByteArray nome = tabela.toUtf8();
    const char *v[] = {nome.constData()};
    PGresult *r = PQexecParams(c, sql.constData(), 1, nullptr, v, nullptr, nullptr, 0);
    QByteArray out =
        PQresultStatus(r) == PGRES_TUPLES_OK && !PQgetisnull(r, 0, 0) ? QByteArray(PQgetvalue(r, 0, 0)) : QByteArray();
    if (out.isEmpty())
        std::fprintf(stderr, "bench_posting: no direct writing of %s: %s", nome.constData(), PQresultErrorMessage(r));
    PQclear(r);
    return out;
}

int opcao(int argc, char **argv, const char *nome, int padrao)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], nome) == 0)
            return std::atoi(argv[i + 1]);
    return padrao;
}

qint64 agoraUs()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// What the settlement form gives the posting of a settlement of the benchmark: its entry category
// 9801, today's dates, its SEFAZ payment means; the lot being added is the order's last.
postagem_acerto::Entrada entrada(qint64 ordem, int lotes, const char *modo, qint64 notaLida)
{
    postagem_acerto::Entrada e;
    e.idAcerto = ordem;
    e.modo = QString::fromLatin1(modo);
    e.gerandoAcerto = true;
    e.numeroLote = ordem * 100 + lotes;
    e.aliquotaFunrural = platform::Currency::fromText(QStringLiteral("1.5"));
    e.notaLida = notaLida;
    e.categoriaEntrada = 9801;
    e.dataEmissao = e.dataEntrada = QDate::currentDate();
    e.codigoSefaz = QStringLiteral("18");
    e.descricaoSefaz = QStringLiteral("TRANSFERENCIA");
    return e;
}

// One clerk of the concurrent run: "pronto" on standard output, then, once a line arrives on
// standard input, its settlements posted in mode "N", each in a transaction of its own; one line
// "postagem START END" (microseconds) per posting.
int escriturario(platform::db::Database &db, int indice, int clerks, int postagens)
{
    std::vector<qint64> ordens;
    for (int j = 0; j < postagens; ++j) {
        const qint64 ordem = 9301 + indice + qint64(clerks) * j;
        if (ordem <= 9380)
            ordens.push_back(ordem);
    }
    std::printf("pronto %zu\n", ordens.size());
    std::fflush(stdout);
    std::string linha;
    std::getline(std::cin, linha);
    for (const qint64 ordem : ordens) {
        const qint64 inicio = agoraUs();
        {
            platform::db::Transaction t(db);
            postagem_acerto::Posta(db, entrada(ordem, 3, "N", 0));
        } // rolled back
        std::printf("postagem %lld %lld\n", static_cast<long long>(inicio), static_cast<long long>(agoraUs()));
    }
    std::fflush(stdout);
    return 0;
}

// The concurrent run: `clerks` processes of this program started at once.
int concorrentes(int argc, char **argv, int clerks)
{
    std::vector<std::unique_ptr<QProcess>> processos;
    for (int i = 0; i < clerks; ++i) {
        QStringList args;
        for (int a = 1; a < argc; ++a)
            args << QString::fromLocal8Bit(argv[a]);
        args << QStringLiteral("--clerk") << QString::number(i);
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(), args);
        processos.push_back(std::move(p));
    }
    // every clerk ready before any posts
    for (auto &p : processos) {
        while (!p->canReadLine())
            if (!p->waitForReadyRead(120000)) {
                std::fprintf(stderr, "bench_posting: a clerk did not get ready\n");
                return 1;
            }
        p->readLine();
    }
    for (auto &p : processos)
        p->write("\n");
    for (auto &p : processos)
        p->waitForBytesWritten(10000);
    std::vector<double> tempos;
    qint64 primeiro = std::numeric_limits<qint64>::max(), ultimo = 0;
    int rc = 0;
    for (auto &p : processos) {
        p->waitForFinished(-1);
        rc |= p->exitCode();
        for (const QByteArray &l : p->readAllStandardOutput().split('\n')) {
            const QList<QByteArray> partes = l.split(' ');
            if (partes.size() != 3 || partes[0] != "postagem")
                continue;
            const qint64 inicio = partes[1].toLongLong(), fim = partes[2].toLongLong();
            primeiro = std::min(primeiro, inicio);
            ultimo = std::max(ultimo, fim);
            tempos.push_back(double(fim - inicio) / 1000.0);
        }
    }
    if (tempos.empty() || rc != 0) {
        std::fprintf(stderr, "bench_posting: the clerks failed\n");
        return 1;
    }
    std::sort(tempos.begin(), tempos.end());
    const double p95 = tempos[std::min(tempos.size() - 1, size_t(std::ceil(tempos.size() * 0.95)) - 1)];
    std::printf("%d clerks at once: %zu postings, %.1f postings/s, p95 %.0f ms, median %.0f ms, max %.0f ms\n", clerks,
                tempos.size(), double(tempos.size()) * 1e6 / double(ultimo - primeiro), p95, tempos[tempos.size() / 2],
                tempos.back());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    AplicacaoBench app(argc, argv);
    const int clerks = opcao(argc, argv, "--clerks", 0);
    const int clerk = opcao(argc, argv, "--clerk", -1);
    if (clerks > 0 && clerk < 0)
        return concorrentes(argc, argv, clerks);
    int vezes = 5;
    BibliotecaBench biblioteca(argc, argv, "bench_posting", vezes);
    if (!biblioteca)
        return 1;
    if (clerk >= 0)
        return escriturario(biblioteca.db(), clerk, clerks, opcao(argc, argv, "--postings", 5));
    platform::db::Database &db = biblioteca.db();
    PGconn *conn = biblioteca.conexao();
    int rc = 0;
    const Caso casos[] = {{9101, 1, 2, 3, 0}, {9102, 10, 4, 3, 5}, {9103, 40, 6, 4, 10}};
    QTemporaryDir pasta;
    QHash<unsigned, QString> tipos;
    {
        std::printf("(lots, species, payment forms, advances): mode, statements sent (with their savepoints), rows "
                    "written, time per posting; the same statements replayed through psql\n");
        for (const Caso &k : casos) {
            if (platform::db::selectValue(db,
                                          QStringLiteral("SELECT count(*) FROM zorva_pec.acerto WHERE id_acerto = :ID"),
                                          {{"ID", QVariant::fromValue(k.ordem)}})
                    .toInt() == 0) {
                std::fprintf(stderr,
                             "bench_posting: order %lld has no settlement (run bench/data/acertos_postagem.sh)\n",
                             static_cast<long long>(k.ordem));
                rc = 1;
                break;
            }
            std::vector<double> tempo[2];
            std::vector<Comando> gravados[2];
            quint64 enviados[2] = {0, 0};
            std::vector<LinhasDaTabela> linhasGravadas[2];
            quint64 idas[2] = {0, 0};
            qint64 escritas[2] = {0, 0};
            for (int i = 0; i < vezes; ++i) {
                db.startTransaction();
                QByteArray xid;
                {
                    PGresult *r = PQexec(conn, "SELECT txid_current() % 4294967296");
                    xid = PQgetvalue(r, 0, 0);
                    PQclear(r);
                }
                const qint64 linhasAntes = linhasEscritas(db);
                qint64 linhas = linhasAntes;
                qint64 nota = 0;
                for (int modo = 0; modo < 2; ++modo) {
                    std::vector<Comando> &g = gravados[modo];
                    g.clear();
                    db.beforeExecute = [&g](const QString &sql, const QList<BoundValue> &v) { g.push_back({sql, v}); };
                    const quint64 antes = db.statementCount(), idasAntes = db.roundTripCount();
                    QElapsedTimer t;
                    t.start();
                    nota =
                        postagem_acerto::Posta(db, entrada(k.ordem, k.lotes, modo == 0 ? "N" : "A", nota)).notaEntrada;
                    tempo[modo].push_back(double(t.nsecsElapsed()) / 1e6);
                    enviados[modo] = db.statementCount() - antes;
                    idas[modo] = db.roundTripCount() - idasAntes;
                    db.beforeExecute = nullptr;
                    const qint64 depois = linhasEscritas(db);
                    escritas[modo] = depois - linhas;
                    linhas = depois;
                    if (i == vezes - 1)
                        linhasGravadas[modo] = linhasDaPostagem(conn, xid);
                }
                db.rollback();
            }

            // The replay: both postings in one transaction, each statement with its savepoint in
            // one round trip, the server's clock read around each posting.
            const QString arquivo = pasta.filePath(QStringLiteral("replay_%1.sql").arg(k.ordem));
            {
                QFile f(arquivo);
                f.open(QIODevice::WriteOnly);
                QString texto = QStringLiteral("\\set ON_ERROR_STOP 1\nBEGIN;\nSELECT clock_timestamp();\n");
                for (int modo = 0; modo < 2; ++modo) {
                    for (const Comando &c : gravados[modo])
                        texto += QStringLiteral("SAVEPOINT zorva_statement \\; ") + literal(c, conn, tipos) +
                                 QStringLiteral(" \\; RELEASE SAVEPOINT zorva_statement;\n");
                    texto += QStringLiteral("SELECT clock_timestamp();\n");
                }
                texto += QStringLiteral("ROLLBACK;\n");
                f.write(texto.toUtf8());
            }
            std::vector<double> replay[2];
            for (int i = 0; i < vezes; ++i) {
                QProcess psql;
                QStringList args{QStringLiteral("-X"),
                                 QStringLiteral("-q"),
                                 QStringLiteral("-At"),
                                 QStringLiteral("-f"),
                                 arquivo,
                                 QStringLiteral("-d"),
                                 QString::fromUtf8(PQdb(conn))};
                if (!qEnvironmentVariableIsEmpty("ZORVA_PGSUPERUSER"))
                    args << QStringLiteral("-U") << qEnvironmentVariable("ZORVA_PGSUPERUSER");
                psql.start(QStringLiteral("psql"), args);
                psql.waitForFinished(-1);
                QList<QDateTime> marcas;
                // clock_timestamp() as "2026-12-18 04:47:01.123456+00": read to the millisecond
                for (const QByteArray &l : psql.readAllStandardOutput().split('\n'))
                    if (l.size() >= 23 && l[4] == '-')
                        marcas << QDateTime::fromString(QString::fromLatin1(l.left(23)),
                                                        QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
                if (marcas.size() != 3 || !marcas[0].isValid() || !marcas[2].isValid() || psql.exitCode() != 0) {
                    std::fprintf(stderr, "bench_posting: the replay of order %lld failed: %s\n",
                                 static_cast<long long>(k.ordem), psql.readAllStandardError().constData());
                    rc = 1;
                    break;
                }
                for (int modo = 0; modo < 2; ++modo)
                    replay[modo].push_back(double(marcas[modo].msecsTo(marcas[modo + 1])));
            }
            // The baseline: the same rows written directly, one statement per table and posting, both
            // postings in one transaction (rolled back), run by run.
            std::vector<double> direto[2];
            QHash<QString, QByteArray> escritas_;
            for (int i = 0; i < vezes && rc == 0; ++i) {
                PQclear(PQexec(conn, "BEGIN"));
                for (int modo = 0; modo < 2; ++modo) {
                    QElapsedTimer t;
                    t.start();
                    for (const LinhasDaTabela &l : linhasGravadas[modo]) {
                        if (!escritas_.contains(l.tabela))
                            escritas_.insert(l.tabela, escritaDireta(conn, l.tabela));
                        const char *v[] = {l.json.constData()};
                        PGresult *r = PQexecParams(conn, escritas_.value(l.tabela).constData(), 1, nullptr, v, nullptr,
                                                   nullptr, 0);
                        if (PQresultStatus(r) != PGRES_COMMAND_OK) {
                            std::fprintf(stderr, "bench_posting: writing %s directly: %s", qPrintable(l.tabela),
                                         PQresultErrorMessage(r));
                            rc = 1;
                        }
                        PQclear(r);
                    }
                    direto[modo].push_back(double(t.nsecsElapsed()) / 1e6);
                }
                PQclear(PQexec(conn, "ROLLBACK"));
            }
            for (int modo = 0; modo < 2 && rc == 0; ++modo) {
                qint64 linhasDiretas = 0;
                for (const LinhasDaTabela &l : linhasGravadas[modo])
                    linhasDiretas += QJsonDocument::fromJson(l.json).array().size();
                std::printf("(%d, %d, %d, %d) \"%s\": its %lld rows in %zu tables written directly %.1f ms\n", k.lotes,
                            k.especies, k.formas, k.adiantamentos, modo == 0 ? "N" : "A",
                            static_cast<long long>(linhasDiretas), linhasGravadas[modo].size(), mediana(direto[modo]));
                linhaVelocidade(
                    QStringLiteral("posting \"%1\", (%2, %3, %4, %5)")
                        .arg(modo == 0 ? QStringLiteral("N") : QStringLiteral("A"))
                        .arg(k.lotes)
                        .arg(k.especies)
                        .arg(k.formas)
                        .arg(k.adiantamentos),
                    mediana(tempo[modo]), QStringLiteral("its rows written directly"), mediana(direto[modo]), 10.0,
                    enviados[modo], idas[modo],
                    QStringLiteral("%1 rows in %2 tables").arg(linhasDiretas).arg(linhasGravadas[modo].size()));
            }
            for (int modo = 0; modo < 2 && rc == 0; ++modo)
                std::printf(
                    "(%d, %d, %d, %d) \"%s\": %zu statements (%llu with savepoints), %lld rows, %.1f ms; replay %.1f ms "
                    "(%.2f times)\n",
                    k.lotes, k.especies, k.formas, k.adiantamentos, modo == 0 ? "N" : "A", gravados[modo].size(),
                    static_cast<unsigned long long>(enviados[modo]), static_cast<long long>(escritas[modo]),
                    mediana(tempo[modo]), mediana(replay[modo]),
                    mediana(replay[modo]) > 0 ? mediana(tempo[modo]) / mediana(replay[modo]) : 0.0);
            if (rc)
                break;
        }
    }
    return rc;
}
