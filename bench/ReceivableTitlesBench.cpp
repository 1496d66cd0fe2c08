// The receivable-title list "Títulos a Receber" on a plant's volume.
//
//   bench_receivable_titles [DBNAME] [--runs N]
//
// DBNAME (or PGDATABASE) is a database made with bench/data/titulos_receber_100k.sh (100,000
// titles, or the N it was given); the rest of the connection comes from the PG* environment. Run
// it as the clerk (PGUSER=faturista PGPASSWORD=$ZORVA_CLERK_PASSWORD), so that every row policy is
// on. The session is prepared as the host prepares its own, the library's load block runs and the
// real window is created and shown offscreen (its first showing runs the default search: open
// titles not yet due). Then each search below runs N times (default 5) through the window's own
// search: in grid mode, with the filtering toggle on, and by "Favorecido" "Contendo". Beside each
// run the list's statement is executed again through libpq on the clerk's session with the same
// values and every value of every row is read into its natural C++ type (64-bit integers, exact
// amounts as ten-thousandths, day numbers and seconds, the UTF-8 bytes as they stand): the
// baseline a competent program reaches. Printed: the medians, their ratio, the rows, the time per
// thousand rows, the statements a search sends, and the server's time in the per-row package
// routines (the statement run once with and once without them).
#include "BenchSession.h"
#include "U_Titulo_Receber_Novo.h"
#include "controls/DBComboBox.h"
#include "controls/DBGrid.h"
#include "db/Database.h"
#include "db/Query.h"
#include "ui/ScriptedUi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>

#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace {

// The server's execution of a statement (EXPLAIN ANALYZE without timing of the nodes), ms.
double execucao(PGconn *c, const QString &sql, const QList<platform::db::BoundValue> &valores)
{
    std::vector<unsigned> tipos;
    std::vector<const char *> v;
    for (const platform::db::BoundValue &b : valores) {
        tipos.push_back(b.typeOid);
        v.push_back(b.isNull ? nullptr : b.text.constData());
    }
    const QByteArray texto = QByteArrayLiteral("EXPLAIN (ANALYZE, TIMING OFF, FORMAT TEXT) ") + sql.toUtf8();
    PGresult *r = PQexecParams(c, texto.constData(), int(tipos.size()), tipos.data(), v.data(), nullptr, nullptr, 0);
    double ms = -1;
    if (PQresultStatus(r) != PGRES_TUPLES_OK)
        std::fprintf(stderr, "explain: %s\n", PQresultErrorMessage(r));
    for (int i = 0; PQresultStatus(r) == PGRES_TUPLES_OK && i < PQntuples(r); ++i)
        if (const char *l = std::strstr(PQgetvalue(r, i, 0), "Execution Time: "))
            ms = std::strtod(l + 16, nullptr);
    PQclear(r);
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    AplicacaoBench app(argc, argv);
    int vezes = 5;
    BibliotecaBench biblioteca(argc, argv, "bench_receivable_titles", vezes);
    if (!biblioteca)
        return 1;
    platform::db::Database &db = biblioteca.db();
    int rc = 0;
    {
        platform::ui::ScriptedUi ui;
        auto *lista = platform::ui::create<TF_Titulo_Receber_Novo>();
        QElapsedTimer mostra;
        mostra.start();
        lista->show();
        platform::db::Query &q = *lista->Q_Titulo_Receber;
        std::printf("first show in a new session (\"Abertos\", <Todas>, %d rows): %.1f ms\n", q.recordCount(),
                    double(mostra.nsecsElapsed()) / 1e6);
        q.last();
        const QString favorecido = q.fieldByName(QStringLiteral("RAZAO_SOCIAL_CLIENTE")).asString().mid(2, 6);

        auto estados = [&](bool abertos, bool liquidados, bool vencidos) {
            lista->CheckBox_Abertos->setChecked(abertos);
            lista->CheckBox_Liquidados->setChecked(liquidados);
            lista->CheckBox_Vencidos->setChecked(vencidos);
        };
        auto pesquisa = [&] { lista->B_PesquisaClick(lista->B_Pesquisa); };
        struct Pesquisa {
            const char *nome, *via;
            std::function<void()> prepara;
        };
        const Pesquisa pesquisas[] = {
            {"open not due, grid mode", "receivable titles, open and not due, grid mode",
             [&] {
                 estados(true, false, false);
                 lista->ToggleSwitchFiltros->setChecked(false);
                 lista->ComboBox1->setCurrentIndex(0);
                 lista->Word_Search->clear();
             }},
            {"open not due, filtering on", "receivable titles, open and not due, filtering toggle on",
             [&] { lista->ToggleSwitchFiltros->setChecked(true); }},
            {"all states, grid mode", "receivable titles, every state, grid mode",
             [&] {
                 lista->ToggleSwitchFiltros->setChecked(false);
                 estados(true, true, true);
             }},
            {"\"Favorecido\" \"Contendo\"", "receivable titles, a client's name",
             [&] {
                 estados(true, true, true);
                 lista->ComboBox1->setCurrentIndex(4);
                 lista->ComboBox2->setCurrentIndex(0);
                 // The names are stored as typed: the search takes the text as it stands.
                 lista->RadioIdentico->setChecked(true);
                 lista->Word_Search->setText(favorecido);
             }},
        };
        std::printf("%-30s %8s %10s %10s %7s %12s %6s %12s\n", "search", "rows", "open ms", "libpq ms", "ratio",
                    "ms per 1000", "stmts", "package ms");
        for (const Pesquisa &s : pesquisas) {
            s.prepara();
            std::vector<double> tempos, base;
            ComandoGravado lista_sql;
            std::vector<ComandoGravado> comandos;
            quint64 enviados = 0, idas = 0;
            int linhasBase = 0;
            for (int i = 0; i < vezes; ++i) {
                {
                    Gravador g(db);
                    QElapsedTimer t;
                    t.start();
                    pesquisa();
                    tempos.push_back(double(t.nsecsElapsed()) / 1e6);
                    comandos = g.comandos();
                    enviados = g.enviados();
                    idas = g.idas();
                }
                for (const ComandoGravado &k : comandos)
                    if (k.sql.contains(QStringLiteral("/*PRG #4049*/")) && k.sql.contains(QStringLiteral("\"check\"")))
                        lista_sql = k;
                base.push_back(leNaturais(biblioteca.conexao(), lista_sql, linhasBase));
            }
            const int linhas = q.recordCount();
            const double ms = mediana(tempos), bms = mediana(base);
            // The per-row package routines: the statement's execution with them, and with each
            // call of the title package replaced by a constant of its type.
            QString semPacote = lista_sql.sql;
            static const QRegularExpression pacote(
                QStringLiteral("zorva_fin\\.(pkg_titulo_receber__[a-z_]+|valor_titulo_lucro_perda|valor_indice)\\("));
            semPacote.replace(pacote, QStringLiteral("zorva_bench.nulo("));
            const double com = execucao(biblioteca.conexao(), lista_sql.sql, lista_sql.valores);
            const double sem = execucao(biblioteca.conexao(), semPacote, lista_sql.valores);
            std::printf("%-30s %8d %10.1f %10.1f %7.2f %12.2f %6llu %12.1f\n", s.nome, linhas, ms, bms,
                        bms > 0 ? ms / bms : 0, linhas ? ms * 1000.0 / linhas : 0.0,
                        static_cast<unsigned long long>(comandos.size()), sem >= 0 && com >= 0 ? com - sem : -1);
            std::fflush(stdout);
            if (bms < 0 || linhasBase != linhas)
                rc = 1;
            linhaVelocidade(QStringLiteral("%1 (%2 rows)").arg(QString::fromUtf8(s.via)).arg(linhas), ms,
                            QStringLiteral("its statement through libpq read into C++ types, policies on"), bms, 1.5,
                            enviados, idas, QStringLiteral("%1 statements").arg(comandos.size()));
        }
        delete lista;
    }
    return rc;
}
