// The payable-title list "Título a Pagar" on a plant's volume.
//
//   bench_payable_titles [DBNAME] [--runs N]
//
// DBNAME (or PGDATABASE) is a database made with bench/data/titulos_pagar_100k.sh (100,000 titles,
// or the N it was given); the rest of the connection comes from the PG* environment. Run it as
// the clerk (PGUSER=faturista PGPASSWORD=$ZORVA_CLERK_PASSWORD), so that every row policy is on.
// The session is prepared as the host prepares its own, the library's load block runs and the
// real window is created and shown offscreen (its first showing runs the default search). Then
// each search below runs N times (default 5): through the window's own search for the clerk's
// searches, and as the other windows open the list for the openings of one title and of one
// company. Beside each run the statements it sent are sent again through libpq on the clerk's
// session, with the same values (the server's own time of the same work, policies on): the median
// of both, their ratio, the rows listed, the time per thousand rows and the statements one
// search sends are printed.
#include "BenchSession.h"
#include "U_Titulo_Pagar.h"
#include "controls/DBComboBox.h"
#include "db/Database.h"
#include "db/Query.h"
#include "ui/ScriptedUi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>

#include <libpq-fe.h>

#include <cstdio>
#include <functional>
#include <vector>

int main(int argc, char **argv)
{
    AplicacaoBench app(argc, argv);
    int vezes = 5;
    BibliotecaBench biblioteca(argc, argv, "bench_payable_titles", vezes);
    if (!biblioteca)
        return 1;
    platform::db::Database &db = biblioteca.db();
    int rc = 0;
    {
        platform::ui::ScriptedUi ui;
        auto *lista = platform::ui::create<TF_Titulo_Pagar>();
        QElapsedTimer mostra;
        mostra.start();
        lista->show();
        platform::db::Query &q = *lista->Q_TituloPagar;
        std::printf("first show in a new session (\"Abertos\", <Todas>, %d rows): %.1f ms\n", q.recordCount(),
                    double(mostra.nsecsElapsed()) / 1e6);
        // A key the clerk may see, and a supplier's name to search for.
        q.last();
        const qint64 chave = q.fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).asId();
        const QString favorecido = q.fieldByName(QStringLiteral("RAZAO_SOCIAL_FORNECEDOR")).asString().left(6);

        auto estados = [&](bool abertos, bool liquidados, bool vencidos) {
            lista->CheckBox1->setChecked(abertos);
            lista->CheckBox2->setChecked(liquidados);
            lista->CheckBox3->setChecked(vencidos);
            lista->CheckBox4->setChecked(false);
        };
        auto pesquisa = [&] { lista->B_PesquisaClick(lista->B_Pesquisa); };
        // As the other windows open the list (ContasPagar.h): one title by key, or one company.
        auto abre = [&](qint64 k, int empresa, bool comEstados) {
            q.close();
            q.setSql(lista->sql_titulo_pagar);
            q.paramByName(QStringLiteral("CHAVE")).setValue(k);
            q.paramByName(QStringLiteral("EMPRESA")).setValue(empresa);
            for (const char *p : {"ABERTO", "LIQUIDADO", "VENCIDO"})
                q.paramByName(QString::fromLatin1(p)).setValue(comEstados ? QStringLiteral("S") : QVariant());
            q.open();
        };
        struct Pesquisa {
            const char *nome, *via;
            std::function<void()> prepara, executa;
        };
        const Pesquisa pesquisas[] = {
            {"\"Abertos\", <Todas> (default)", "payable titles, open, every company",
             [&] {
                 estados(true, false, false);
                 lista->ComboBox1->setCurrentIndex(0);
                 lista->Word_Search->clear();
             },
             pesquisa},
            {"all three states", "payable titles, every state", [&] { estados(true, true, true); }, pesquisa},
            {"\"Favorecido\" \"Contendo\"", "payable titles, a supplier's name",
             [&] {
                 estados(true, true, true);
                 lista->ComboBox1->setCurrentIndex(4);
                 lista->ComboBox2->setCurrentIndex(0);
                 lista->Word_Search->setText(favorecido);
             },
             pesquisa},
            {"one title, protocol 1", "payable titles, a new title's list (key 1)",
             [&] {
                 lista->ComboBox1->setCurrentIndex(0);
                 lista->Word_Search->clear();
             },
             [&] { abre(1, 0, false); }},
            {"one title, protocol 2", "payable titles, one title by key", [] {}, [&] { abre(chave, 0, true); }},
            {"one company, protocol 4", "payable titles, one company without states", [] {},
             [&] { abre(0, 1, false); }},
        };
        std::printf("%-32s %8s %10s %10s %7s %12s %6s\n", "search", "rows", "open ms", "replay ms", "ratio",
                    "ms per 1000", "stmts");
        for (const Pesquisa &s : pesquisas) {
            s.prepara();
            std::vector<double> tempos, base;
            std::vector<ComandoGravado> comandos;
            quint64 enviados = 0, idas = 0;
            for (int i = 0; i < vezes; ++i) {
                {
                    Gravador g(db);
                    QElapsedTimer t;
                    t.start();
                    s.executa();
                    tempos.push_back(double(t.nsecsElapsed()) / 1e6);
                    comandos = g.comandos();
                    enviados = g.enviados();
                    idas = g.idas();
                }
                base.push_back(reenvia(biblioteca.conexao(), comandos));
            }
            const int linhas = q.recordCount();
            const double ms = mediana(tempos), bms = mediana(base);
            std::printf("%-32s %8d %10.1f %10.1f %7.2f %12.2f %6llu\n", s.nome, linhas, ms, bms, bms > 0 ? ms / bms : 0,
                        linhas ? ms * 1000.0 / linhas : 0.0, static_cast<unsigned long long>(comandos.size()));
            std::fflush(stdout);
            if (bms < 0)
                rc = 1;
            linhaVelocidade(QStringLiteral("%1 (%2 rows)").arg(QString::fromUtf8(s.via)).arg(linhas), ms,
                            QStringLiteral("its statements through libpq, policies on"), bms, 1.5, enviados, idas,
                            QStringLiteral("%1 statements").arg(comandos.size()));
        }
        delete lista;
    }
    return rc;
}
