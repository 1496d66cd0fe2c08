// "Instruções" on a plant's volume.
//
//   bench_instructions [DBNAME] [--runs N]
//
// DBNAME (or PGDATABASE) is a database made with bench/data/titulos_liquidacao_50k.sh DBNAME 20000
// (20,000 open titles of two companies for 500 customers, due over six months); the rest of the
// connection comes from the PG* environment. Run it as the clerk (PGUSER=faturista
// PGPASSWORD=$ZORVA_CLERK_PASSWORD), so that every row policy is on. The library's load block runs
// and the real window is shown offscreen on every company. Timed N times each (default 5):
// "Pesquisar e Incluir" of the titles due in a period of 45 days (about 5,000: key list 0 written,
// the list read again, "Adiciona" run at once and its dialog cancelled), and "Confirmar" of one
// instruction for 1,000 pending titles inside a transaction rolled back after each run. Beside
// each, the statements the window sent, captured and replayed through libpq in one transaction
// rolled back: the baseline. Printed: the medians, their ratio, the rows and the statements sent.
#include "BenchSession.h"
#include "U_Instrucao_Titulo.h"
#include "controls/DBComboBox.h"
#include "controls/DBDateEdit.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "db/Database.h"
#include "db/MemoryDataset.h"
#include "db/Query.h"
#include "db/Statements.h"
#include "db/Transaction.h"
#include "ui/Guard.h"
#include "ui/ScriptedUi.h"

#include <QCheckBox>
#include <QElapsedTimer>

#include <libpq-fe.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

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
    BibliotecaBench biblioteca(argc, argv, "bench_instructions", vezes);
    if (!biblioteca)
        return 1;
    platform::db::Database &db = biblioteca.db();
    int rc = 0;
    {
        platform::ui::ScriptedUi ui;
        auto *w = platform::ui::create<TF_Instrucao_Titulo>();
        F_Instrucao_Titulo = w;
        w->show();
        w->DBLookupComboBox1->setKeyValue(0);
        const QDate hoje = QDate::currentDate();
        std::printf("%-44s %7s %10s %10s %7s %6s\n", "action", "rows", "window ms", "replay ms", "ratio", "stmts");
        auto mede = [&](const char *nome, const char *via, double meta, const std::function<void()> &prepara,
                        const std::function<void()> &acao, const std::function<int()> &linhas,
                        const std::function<void()> &depois) {
            std::vector<double> tempos, base;
            std::vector<ComandoGravado> comandos;
            quint64 enviados = 0, idas = 0;
            int n = 0;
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
                n = linhas();
                depois();
                base.push_back(reproduz(biblioteca.conexao(), comandos));
            }
            const double ms = mediana(tempos), bms = mediana(base);
            std::printf("%-44s %7d %10.1f %10.1f %7.2f %6zu\n", nome, n, ms, bms, bms > 0 ? ms / bms : 0,
                        comandos.size());
            std::fflush(stdout);
            if (bms < 0)
                rc = 1;
            linhaVelocidade(QString::fromUtf8(via), ms,
                            QStringLiteral("its statements replayed through libpq in one transaction"), bms, meta,
                            enviados, idas, QStringLiteral("%1 statements").arg(comandos.size()));
        };
        auto periodo = [w](const QDate &de, const QDate &ate) {
            w->CheckBox1->setChecked(true);
            w->CheckBox1Click(w->CheckBox1);
            w->DateEdit1->setDate(de);
            w->DateEdit2->setDate(ate);
        };
        // An instruction without complement: "Adiciona" asks only the observation.
        w->Edit_Instrucao->setText(QStringLiteral("14"));
        platform::ui::guarded([w] { w->Edit_InstrucaoExit(w->Edit_Instrucao); });

        mede(
            "search and include, 45 days of due dates", "instructions: search and include ~5,000 of 20,000 titles", 2.0,
            [&] {
                platform::db::executeSql(db, QStringLiteral("DELETE FROM zorva.clausula_in WHERE chave = :CHAVE"),
                                         {{"CHAVE", 0}});
                periodo(hoje.addDays(-20), hoje.addDays(24));
                ui.onModal([](QDialog &) { return platform::ui::mrCancel; });
            },
            [w] { platform::ui::guarded([w] { w->B_PesquisaIncluiClick(w->B_PesquisaInclui); }); },
            [w] { return w->Q_Titulo->recordCount(); }, [] {});

        std::unique_ptr<platform::db::Transaction> fora;
        int pendentes = 0;
        mede(
            "confirm one instruction for 1,000 titles", "instructions: confirm 1,000 pending titles", 2.0,
            [&] {
                periodo(hoje.addDays(-3), hoje.addDays(5));
                platform::ui::guarded([w] { w->B_PesquisaClick(w->B_Pesquisa); });
                for (int i = 0; i < 1000 && i < w->Q_Titulo->recordCount(); ++i)
                    w->DBGrid1->selectRow(i);
                w->Q_Titulo->first();
                ui.onModal([](QDialog &) { return platform::ui::mrOk; });
                platform::ui::guarded([w] { w->B_AdicionaClick(w->B_Adiciona); });
                pendentes = w->Q_Instrucao->recordCount();
                fora = std::make_unique<platform::db::Transaction>(db);
            },
            [w] { platform::ui::guarded([w] { w->B_ConfirmarClick(w->B_Confirmar); }); },
            [&pendentes] { return pendentes; },
            [&] {
                fora.reset();
                w->Edit_Instrucao->setText(QStringLiteral("14"));
                platform::ui::guarded([w] { w->Edit_InstrucaoExit(w->Edit_Instrucao); });
            });
        if (!ui.messages.isEmpty())
            std::fprintf(stderr, "bench_instructions: the window said \"%s\"\n", qPrintable(ui.lastMessage()));
        F_Instrucao_Titulo = nullptr;
        delete w;
    }
    return rc;
}
