// "Títulos Liquidados" of "Liquidação de Títulos" on a plant's volume.
//
//   bench_settled_titles [DBNAME] [--runs N]
//
// DBNAME (or PGDATABASE) is a database made with bench/data/titulos_liquidados_20k.sh (a year of
// 20,000 recorded settlements of the four forms of company 1); the rest of the connection comes
// from the PG* environment. Run it as the clerk (PGUSER=faturista PGPASSWORD=$ZORVA_CLERK_PASSWORD),
// so that every row policy is on. The library's load block runs and the real window is shown
// offscreen on local 1 and every company. Timed N times each (default 5): the settled list of the
// last month with "<Todos>" and with one type, and a walk over 100 rows of the list (each row
// change opens its title list). Beside each opening, the list's statement executed again through
// libpq with the same values and every value read into its natural C++ type: the baseline.
// Printed: the medians, their ratio, the rows and the statements sent.
#include "BenchSession.h"
#include "U_Recebimento_Titulo.h"
#include "controls/DBComboBox.h"
#include "controls/DBDateEdit.h"
#include "db/Database.h"
#include "db/Query.h"
#include "ui/ScriptedUi.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QTabWidget>

#include <libpq-fe.h>

#include <cstdio>
#include <functional>
#include <vector>

int main(int argc, char **argv)
{
    AplicacaoBench app(argc, argv);
    int vezes = 5;
    BibliotecaBench biblioteca(argc, argv, "bench_settled_titles", vezes);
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
        w->RevizuDateTimeEdit1->setDate(hoje.addMonths(-1));
        w->RevizuDateTimeEdit2->setDate(hoje);
        w->PageControl1->setCurrentIndex(1);
        std::printf("%-36s %7s %10s %10s %7s %6s\n", "action", "rows", "window ms", "libpq ms", "ratio", "stmts");
        auto mede = [&](const char *nome, const char *via, double meta, bool comBase,
                        const std::function<void()> &acao) {
            std::vector<double> tempos, base;
            std::vector<ComandoGravado> comandos;
            quint64 enviados = 0, idas = 0;
            for (int i = 0; i < vezes; ++i) {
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
                if (comBase)
                    for (const ComandoGravado &k : comandos)
                        if (k.sql.contains(QStringLiteral("/*PRG# 8010*/")) &&
                            k.sql.contains(QStringLiteral("tipos"))) {
                            int linhas = 0;
                            base.push_back(leNaturais(biblioteca.conexao(), k, linhas));
                        }
            }
            const int linhas = w->Q_Baixa->active() ? w->Q_Baixa->recordCount() : 0;
            const double ms = mediana(tempos), bms = comBase ? mediana(base) : 0;
            std::printf("%-36s %7d %10.1f %10.1f %7.2f %6zu\n", nome, linhas, ms, bms, bms > 0 ? ms / bms : 0,
                        comandos.size());
            std::fflush(stdout);
            if (comBase && bms < 0)
                rc = 1;
            if (comBase)
                linhaVelocidade(QString::fromUtf8(via), ms,
                                QStringLiteral("the list's statement through libpq into natural types"), bms, meta,
                                enviados, idas, QStringLiteral("%1 statements").arg(comandos.size()));
        };
        auto abre = [w] { w->SpeedButton1Click(w->SpeedButton1); };
        w->DBLookupComboBox2->setKeyValue(0);
        mede("settled list, one month, <Todos>", "settled titles: one month, every type", 1.5, true, abre);
        w->DBLookupComboBox2->setKeyValue(1);
        mede("settled list, one month, one type", "settled titles: one month, one type", 1.5, true, abre);
        w->DBLookupComboBox2->setKeyValue(0);
        abre();
        mede("100 rows walked (titles of each)", "settled titles: 100 rows walked", 0, false, [w] {
            w->Q_Baixa->first();
            for (int i = 0; i < 100 && !w->Q_Baixa->eof(); ++i)
                w->Q_Baixa->next();
        });
        if (!ui.messages.isEmpty())
            std::fprintf(stderr, "bench_settled_titles: the window said \"%s\"\n", qPrintable(ui.lastMessage()));
        F_Recebimento_Titulo = nullptr;
        delete w;
    }
    return rc;
}
