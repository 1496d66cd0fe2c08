// The entry-invoice list "Nota Fiscal de Entrada" on 100,000 invoices of one company.
//
//   bench_entry_invoices [DBNAME] [--runs N]
//
// DBNAME (or PGDATABASE) is a database made with bench/data/notas_entrada_100k.sh; the rest of
// the connection comes from the PG* environment. The session is prepared as the host prepares
// its own, the library's load block runs and the real window is created and shown offscreen
// (the first showing searches "Serviço"). Then each mode is searched N times (default 5) through
// its radio button: the median time, the rows listed, the time per thousand rows and the
// statements one search sends are printed.
#include "BenchSession.h"
#include "U_NotaEntrada.h"
#include "controls/DBComboBox.h"
#include "db/Database.h"
#include "ui/ScriptedUi.h"

#include <QElapsedTimer>

#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    AplicacaoBench app(argc, argv);
    int vezes = 5;
    BibliotecaBench biblioteca(argc, argv, "bench_entry_invoices", vezes);
    if (!biblioteca)
        return 1;
    platform::db::Database &db = biblioteca.db();
    {
        platform::ui::ScriptedUi ui;
        auto *lista = platform::ui::create<TF_NotaEntrada>();
        QElapsedTimer mostra;
        mostra.start();
        lista->show();
        std::printf("first show in a new session (\"Serviço\", %d rows): %.1f ms\n", lista->MainTable->recordCount(),
                    double(mostra.nsecsElapsed()) / 1e6);
        const struct {
            const char *nome;
            QRadioButton *botao;
        } modos[] = {{"Servico", lista->RadioButton1},
                     {"Automatica", lista->RadioButton2},
                     {"Canceladas", lista->RadioButton3},
                     {"Denegadas", lista->RbDenegadas}};
        std::printf("%-12s %8s %10s %14s %6s\n", "mode", "rows", "search ms", "ms per 1000", "stmts");
        for (const auto &m : modos) {
            std::vector<double> tempos;
            quint64 comandos = 0;
            for (int i = 0; i < vezes; ++i) {
                const quint64 antes = db.statementCount();
                QElapsedTimer t;
                t.start();
                m.botao->click();
                tempos.push_back(double(t.nsecsElapsed()) / 1e6);
                comandos = db.statementCount() - antes;
            }
            const int linhas = lista->MainTable->recordCount();
            const double ms = mediana(tempos);
            std::printf("%-12s %8d %10.1f %14.2f %6llu\n", m.nome, linhas, ms, linhas ? ms * 1000.0 / linhas : 0.0,
                        static_cast<unsigned long long>(comandos));
            std::fflush(stdout);
        }
        delete lista;
    }
    return 0;
}
