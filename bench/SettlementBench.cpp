// "Liquidação de Títulos" on a plant's volume.
//
//   bench_settlement [DBNAME] [--runs N]
//
// DBNAME (or PGDATABASE) is a database made with bench/data/titulos_liquidacao_50k.sh (50,000
// open titles of two companies for 500 customers); the rest of the connection comes from the PG*
// environment. Run it as the clerk (PGUSER=faturista PGPASSWORD=$ZORVA_CLERK_PASSWORD), so that
// every row policy is on. The session is prepared as the host prepares its own, the library's
// load block runs and the real window is shown offscreen on local 1 and every company. Timed N
// times each (default 5): the pending list of one month's due dates, the pending list of one
// customer, and a bank settlement of 300 marked titles (prepared, the bank window opened, its
// "OK" recorded, the list read again), the settlement inside a transaction rolled back after
// each run so that every run settles the same titles. Beside each, the statements the window
// sent, captured and replayed through libpq in one transaction rolled back: the baseline.
// Printed: the medians, their ratio, the rows and the statements sent.
#include "BenchSession.h"
#include "U_Recebimento_Titulo.h"
#include "U_Recebimento_Titulo_Banco.h"
#include "controls/DBComboBox.h"
#include "controls/DBDateEdit.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "ui/Guard.h"
#include "ui/ScriptedUi.h"

#include <QComboBox>
#include <QElapsedTimer>

#include <libpq-fe.h>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The recorded statements replayed in one transaction, rolled back; milliseconds.
double reproduz(PGconn *c, const std::vector<ComandoGravado> &comandos)
{
    PQclear(PQexec(c, "BEGIN"));
    const double ms = reenvia(c, comandos);
    PQclear(PQexec(c, "ROLLBACK"));
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    AplicacaoBench app(argc, argv);
    int vezes = 5;
    BibliotecaBench biblioteca(argc, argv, "bench_settlement", vezes);
    if (!biblioteca)
        return 1;
    platform::db::Database &db = biblioteca.db();
    int rc = 0;
    {
        platform::ui::ScriptedUi ui;
        auto *w = platform::ui::create<TF_Recebimento_Titulo>();
        F_Recebimento_Titulo = w;
        w->show();
        w->DBLookupComboBox1->setKeyValue(1);
        w->DBLookupComboBox3->setKeyValue(0);
        const QDate hoje = QDate::currentDate();
        const QDate inicio(hoje.year(), hoje.month(), 1);
        auto criterio = [w](int c) {
            w->ComboBox1->setCurrentIndex(c);
            w->ComboBox1Change(w->ComboBox1);
        };
        std::printf("%-44s %7s %10s %10s %7s %6s\n", "action", "rows", "window ms", "replay ms", "ratio", "stmts");
        auto mede = [&](const char *nome, const char *via, double meta, const std::function<void()> &prepara,
                        const std::function<void()> &acao, const std::function<void()> &depois) {
            std::vector<double> tempos, base;
            std::vector<ComandoGravado> comandos;
            quint64 enviados = 0, idas = 0;
            for (int i = 0; i < vezes; ++i) {
                prepara();
                {
                    Gravador g(db);
                    QElapsedTimer t;
                    t.start();
                    acao();
                    tempos.push_back(double(t.nsecsElapsed()) / 1e6);
                    comandos = g.comandos();
                    enviados = g.enviados();
                    idas = g.idas();
                }
                depois();
                base.push_back(reproduz(biblioteca.conexao(), comandos));
            }
            const int linhas = w->Q_Titulo_Aberto->active() ? w->Q_Titulo_Aberto->recordCount() : 0;
            const double ms = mediana(tempos), bms = mediana(base);
            std::printf("%-44s %7d %10.1f %10.1f %7.2f %6zu\n", nome, linhas, ms, bms, bms > 0 ? ms / bms : 0,
                        comandos.size());
            std::fflush(stdout);
            if (bms < 0)
                rc = 1;
            linhaVelocidade(QString::fromUtf8(via), ms,
                            QStringLiteral("its statements replayed through libpq in one transaction"), bms, meta,
                            enviados, idas, QStringLiteral("%1 statements").arg(comandos.size()));
        };
        auto nada = [] {};

        criterio(TF_Recebimento_Titulo::Periodo);
        w->DateEdit1->setDate(inicio);
        w->DateEdit2->setDate(inicio.addMonths(1).addDays(-1));
        mede(
            "pending list, one month of due dates", "settlement: the pending list of one month's due dates", 1.5, nada,
            [w] { w->b_executaClick(nullptr); }, nada);

        criterio(TF_Recebimento_Titulo::Cliente);
        w->Edit2->setText(QStringLiteral("600001"));
        w->Edit_Mes->setText(QStringLiteral("0"));
        mede(
            "pending list, one customer", "settlement: the pending list of one customer", 1.5, nada,
            [w] { w->b_executaClick(nullptr); }, nada);

        // 300 titles marked among the six months of company 1's titles.
        criterio(TF_Recebimento_Titulo::Periodo);
        w->DateEdit1->setDate(hoje.addMonths(-3));
        w->DateEdit2->setDate(hoje.addMonths(3));
        w->Edit3->setText(QStringLiteral("1"));
        w->Edit3Exit(w->Edit3);
        std::unique_ptr<platform::db::Transaction> fora;
        mede(
            "bank settlement of 300 marked titles", "settlement: 300 titles through one bank movement", 2.0,
            [&] {
                w->b_executaClick(nullptr);
                for (int i = 0; i < 300 && i < w->Q_Titulo_Aberto->recordCount(); ++i)
                    w->DBGrid3->selectRow(i);
                fora = std::make_unique<platform::db::Transaction>(db);
                ui.onModal([](QDialog &) {
                    platform::ui::guarded([] { F_Recebimento_Titulo_Banco->B_OKClick(nullptr); });
                    return 1;
                });
            },
            [w] { w->b_baixarClick(nullptr); }, [&] { fora.reset(); });
        if (!ui.messages.isEmpty())
            std::fprintf(stderr, "bench_settlement: the window said \"%s\"\n", qPrintable(ui.lastMessage()));
        F_Recebimento_Titulo = nullptr;
        delete w;
    }
    return rc;
}
