// The search of the billing list "Faturamento de Entrada" on a plant's volume.
//
//   bench_billing_list [DBNAME] [--runs N]
//
// DBNAME (or PGDATABASE) is a database made with bench/data/ordens_compra_50k.sh; the rest of the
// connection comes from the PG* environment. The session is prepared as the host prepares its
// own (application role, formats, company 1), the library's load block runs, and the real window
// is created and shown offscreen. Then each search below runs N times (default 5) through the
// search dialog's button; for each the median time of the whole search, of the list query and of
// each total, the rows listed and the statements sent to the server for one search are printed.
// The searches grow the rows listed about tenfold each: one adviser and species today, today,
// the last ten days, the last hundred days, the last year; then one adviser on any date. The
// time of the first showing in the new session is printed first. After each search the grid's
// listing ("Listagem") is laid out once over the rows found: its time and the statements it sent.
#include "BenchSession.h"
#include "U_FaturamentoEntrada.h"
#include "U_FaturamentoPesquisa.h"
#include "U_Listagem5.h"
#include "controls/DBComboBox.h"
#include "controls/DBDateEdit.h"
#include "controls/DBNumericEdit.h"
#include "controls/DBRadioGroup.h"
#include "db/Database.h"
#include "ui/ScriptedUi.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

int main(int argc, char **argv)
{
    AplicacaoBench app(argc, argv);
    int vezes = 5;
    BibliotecaBench biblioteca(argc, argv, "bench_billing_list", vezes);
    if (!biblioteca)
        return 1;
    platform::db::Database &db = biblioteca.db();
    int rc = 0;
    {
        platform::ui::ScriptedUi ui; // nothing may block; any message is reported below
        auto *lista = platform::ui::create<TF_FaturamentoEntrada>();
        // The first showing in a new session: the base step opens the list's design text, then
        // the default search runs.
        QElapsedTimer mostra;
        mostra.start();
        lista->show();
        std::printf("first show in a new session: %.1f ms\n", double(mostra.nsecsElapsed()) / 1e6);
        TF_FaturamentoPesquisa &p = *F_FaturamentoPesquisa;
        const QDate hoje = ui.now().date();

        struct Pesquisa {
            const char *nome;
            std::function<void()> prepara;
        };
        auto periodo = [&](int dias) {
            return [&, dias] {
                p.NumEdit4->setValue(0);
                p.DBLookupComboBox1->setKeyValue(0);
                p.RadioGroup1->setItemIndex(1);
                p.DateEdit1->setDate(hoje.addDays(-dias + 1));
                p.DateEdit2->setDate(hoje);
            };
        };
        const Pesquisa pesquisas[] = {
            {"today, adviser 2001, species 2",
             [&] {
                 periodo(1)();
                 p.NumEdit4->setValue(2001);
                 p.NumEdit4Exit(p.NumEdit4);
                 p.DBLookupComboBox1->setKeyValue(2);
             }},
            {"today (the default search)", periodo(1)},
            {"last 10 days", periodo(10)},
            {"last 100 days", periodo(100)},
            {"last 365 days", periodo(365)},
            {"adviser 2001, any date",
             [&] {
                 periodo(1)();
                 p.NumEdit4->setValue(2001);
                 p.NumEdit4Exit(p.NumEdit4);
                 if (p.CheckBox7->isChecked())
                     p.CheckBox7->click();
             }},
        };
        std::printf("%-32s %7s %10s %10s %10s %10s %6s %11s %6s\n", "search", "rows", "search ms", "list ms", "orders ms",
                    "values ms", "stmts", "listing ms", "stmts");
        for (const Pesquisa &s : pesquisas) {
            s.prepara();
            Cronometro lista_(*lista->MainTable), ordens(*lista->Q_TotalOrdemCompra), valores(*lista->Q_TotalGeral);
            std::vector<double> total;
            quint64 comandos = 0;
            for (int i = 0; i < vezes; ++i) {
                const quint64 antes = db.statementCount();
                QElapsedTimer t;
                t.start();
                p.SpeedButton1->performClick();
                total.push_back(double(t.nsecsElapsed()) / 1e6);
                comandos = db.statementCount() - antes;
            }
            // The grid's listing over the rows found, laid out as the viewer lays it out.
            quint64 comandosListagem = 0;
            double listagemMs = 0;
            {
                TF_Listagem5 listagem(nullptr, QStringLiteral("F_Listagem5"));
                listagem.CriaRelatorio(lista->DBGrid1);
                const quint64 antes = db.statementCount();
                QElapsedTimer t;
                t.start();
                listagem.generate();
                listagemMs = double(t.nsecsElapsed()) / 1e6;
                comandosListagem = db.statementCount() - antes;
            }
            std::printf("%-32s %7d %10.1f %10.1f %10.1f %10.1f %6llu %11.1f %6llu\n", s.nome, lista->MainTable->recordCount(),
                        mediana(total), mediana(lista_.ms), mediana(ordens.ms), mediana(valores.ms),
                        static_cast<unsigned long long>(comandos), listagemMs,
                        static_cast<unsigned long long>(comandosListagem));
            std::fflush(stdout);
        }
        if (!ui.messages.isEmpty()) {
            std::fprintf(stderr, "bench_billing_list: the window said: %s\n", ui.lastMessage().toUtf8().constData());
            rc = 1;
        }
        delete lista;
    }
    return rc;
}
