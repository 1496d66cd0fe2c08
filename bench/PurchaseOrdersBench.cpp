// Opening the purchase-order list ("Ordens de Compra de Matéria Prima") on its calendar, and an
// order's detail from it, on a plant's volume.
//
//   bench_purchase_orders [DBNAME] [--runs N] [--trace]
//
// DBNAME (or PGDATABASE) is the benchmark database (bench/speed-table.sh makes it); the rest of
// the connection comes from the PG* environment. The session is prepared as the host prepares its
// own and the library's load block runs.
// - List: the window is created and shown offscreen on its first line and today's calendar (29
//   days around today), its calendar painted, N times (default 5); beside each opening the
//   distinct statements it sent, each once, through libpq on the same connection.
// - Detail: on the shown list, an order of the calendar is opened in its detail through the edit
//   button ("&Altera"), N times, timed until the detail is on screen; beside each the statements it
//   sent, through libpq. An order opened unchanged must send no UPDATE of its row.
// Medians; each row's ratio is the median of the runs' own ratios (each opening beside the
// baseline measured next to it), which a change of the machine's load during the run moves far
// less than the ratio of the medians. The statements each opening sent and their round trips.
// --trace lists the statements.
#include "BenchSession.h"
#include "U_OrdemCompra.h"
#include "U_OrdemCompraDetalhe.h"
#include "controls/DBPlanner.h"
#include "controls/ToolBar.h"
#include "ui/ScriptedUi.h"

#include <QHash>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

void lista(const char *titulo, const std::vector<ComandoGravado> &comandos)
{
    QHash<QString, int> vezes;
    for (const ComandoGravado &c : comandos)
        ++vezes[c.sql];
    std::printf("%s: %zu statements\n", titulo, comandos.size());
    for (const ComandoGravado &c : comandos)
        std::printf("  %dx %s\n", vezes.value(c.sql), c.sql.simplified().left(110).toUtf8().constData());
}

// The median of the runs' own ratios: each run's figure over the baseline measured next to it.
double razoes(const std::vector<double> &valores, const std::vector<double> &bases)
{
    std::vector<double> r;
    for (size_t i = 0; i < valores.size() && i < bases.size(); ++i)
        if (bases[i] > 0)
            r.push_back(valores[i] / bases[i]);
    return r.empty() ? -1 : mediana(r);
}

int atualizacoesDaOrdem(const std::vector<ComandoGravado> &comandos)
{
    int n = 0;
    for (const ComandoGravado &c : comandos)
        if (c.sql.simplified().startsWith(QLatin1String("UPDATE zorva_pec.ordem_compra_gado"), Qt::CaseInsensitive))
            ++n;
    return n;
}

} // namespace

int main(int argc, char **argv)
{
    AplicacaoBench app(argc, argv);
    bool trace = false;
    std::vector<char *> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--trace") == 0)
            trace = true;
        else
            args.push_back(argv[i]);
    }
    int nargs = int(args.size());
    int vezes = 5;
    BibliotecaBench biblioteca(nargs, args.data(), "bench_purchase_orders", vezes);
    if (!biblioteca)
        return 1;
    platform::db::Database &db = biblioteca.db();
    PGconn *conn = biblioteca.conexao();
    int rc = 0;
    platform::ui::ScriptedUi ui;

    // The list's opening.
    std::vector<double> abre, abreBase;
    std::vector<ComandoGravado> comandosLista;
    quint64 enviadosLista = 0, idasLista = 0;
    int ordens = 0;
    for (int i = 0; i < vezes; ++i) {
        {
            Gravador g(db);
            QElapsedTimer t;
            t.start();
            auto w = platform::ui::make<TF_OrdemCompra>();
            w->show();
            w->DBPlanner2->viewport()->repaint();
            abre.push_back(double(t.nsecsElapsed()) / 1e6);
            comandosLista = g.comandos();
            enviadosLista = g.enviados();
            idasLista = g.idas();
            ordens = int(w->DBPlanner2->items().size());
        }
        abreBase.push_back(reenvia(conn, comandosLista, true));
    }
    std::printf("list opening: %d orders on the calendar, %.1f ms, %llu statements in %llu round trips; "
                "its distinct statements once through libpq %.1f ms\n",
                ordens, mediana(abre), static_cast<unsigned long long>(enviadosLista),
                static_cast<unsigned long long>(idasLista), mediana(abreBase));
    if (trace)
        lista("list opening", comandosLista);
    linhaVelocidade(QStringLiteral("purchase-order list opening (%1 orders)").arg(ordens), mediana(abre),
                    QStringLiteral("its statements once through libpq"), mediana(abreBase), 1.5, enviadosLista,
                    idasLista, {}, true, razoes(abre, abreBase));

    // An order's detail from the shown list.
    {
        auto w = platform::ui::make<TF_OrdemCompra>();
        w->show();
        platform::db::Query &ordem = *w->MainTable;
        // an order still open for changes, with items, in the middle of the calendar
        auto pendente = [&ordem] {
            return ordem.fieldByName(QStringLiteral("Situação")).asString() == QLatin1String("PE") &&
                   ordem.fieldByName(QStringLiteral("CABECA")).asInteger() > 0 &&
                   ordem.fieldByName(QStringLiteral("Data Abate")).asDateTime().date() >= QDate::currentDate();
        };
        qint64 id = 0;
        for (platform::db::RecordWalk r(ordem); id == 0 && r.next();)
            if (pendente())
                id = ordem.fieldByName(QStringLiteral("Número Ordem Compra")).asLargeInt();
        if (id == 0) {
            std::fprintf(stderr, "bench_purchase_orders: no pending order on the calendar\n");
            return 1;
        }
        std::vector<double> detalhe, detalheBase;
        std::vector<ComandoGravado> comandosDetalhe;
        quint64 enviadosDetalhe = 0, idasDetalhe = 0;
        int atualizacoes = 0;
        for (int i = 0; i < vezes; ++i) {
            ordem.locate(QStringLiteral("Número Ordem Compra"), id);
            QElapsedTimer t;
            double ms = 0;
            {
                Gravador g(db);
                ui.onModal([&](QDialog &) {
                    ms = double(t.nsecsElapsed()) / 1e6;
                    comandosDetalhe = g.comandos();
                    enviadosDetalhe = g.enviados();
                    idasDetalhe = g.idas();
                    return platform::ui::mrCancel;
                });
                t.start();
                w->B_Altera->performClick();
            }
            detalhe.push_back(ms);
            atualizacoes = std::max(atualizacoes, atualizacoesDaOrdem(comandosDetalhe));
            detalheBase.push_back(reenvia(conn, comandosDetalhe));
        }
        std::printf("order %lld detail opening: %.1f ms, %llu statements in %llu round trips, %d UPDATE of the "
                    "order; its statements through libpq %.1f ms\n",
                    static_cast<long long>(id), mediana(detalhe), static_cast<unsigned long long>(enviadosDetalhe),
                    static_cast<unsigned long long>(idasDetalhe), atualizacoes, mediana(detalheBase));
        if (trace)
            lista("detail opening", comandosDetalhe);
        linhaVelocidade(QStringLiteral("order detail opening"), mediana(detalhe),
                        QStringLiteral("its statements through libpq"), mediana(detalheBase), 2.0, enviadosDetalhe,
                        idasDetalhe,
                        atualizacoes ? QStringLiteral("%1 UPDATE of the unchanged order").arg(atualizacoes)
                                     : QStringLiteral("no UPDATE of the unchanged order"),
                        true, razoes(detalhe, detalheBase));
        if (atualizacoes)
            rc = 1;
    }
    if (!ui.messages.isEmpty()) {
        std::fprintf(stderr, "bench_purchase_orders: the window said: %s\n", ui.lastMessage().toUtf8().constData());
        rc = 1;
    }
    return rc;
}
