// The settlement report "Relatório de Acerto" of an order of 20 lots with 30 price rows each, in
// layouts A and B, against the same statements replayed through libpq.
//
//   bench_settlement_report [DBNAME] [--runs N]
//
// DBNAME (or PGDATABASE) is a database made with bench/data/acerto_relatorio_20.sh (orders 9100
// and 9101: 20 lots of 30 price rows in layouts A and B; 9102 and 9103: 2 lots of 3 price rows).
// For each order the window prepares its report N times (default 5): the median time of the main
// query's opening (Q_RelatorioA or Q_RelatorioB), of the whole preparation and of the layout
// (every band laid out into pages), and the statements the preparation and the layout send;
// the statements of the preparation are then replayed through libpq (the baseline).
#include "BenchSession.h"
#include "U_OrdemCompraDetalheRelAdiantamento.h"
#include "U_ZORVA.h"
#include "db/Query.h"
#include "report/Report.h"
#include "ui/Form.h"
#include "ui/ScriptedUi.h"

#include <cstdio>

namespace {

struct Medida {
    double consulta = 0, prepara = 0, replay = 0, layout = 0;
    quint64 comandosPrepara = 0, idasPrepara = 0, comandosLayout = 0;
    int linhas = 0, paginas = 0;
};

Medida mede(platform::db::Database &db, PGconn *conn, qint64 ordem, int vezes)
{
    std::vector<double> consulta, prepara, replay, layout;
    Medida m;
    for (int i = 0; i < vezes; ++i) {
        auto w = platform::ui::make<TF_OrdemCompraDetalheRelAdiantamento>();
        w->vORDEM_COMPRA = ordem;
        w->vFILTRA_LOTE_ABATE = 0;
        w->funruralDetalhe = {true, platform::Decimal::fromText(u"1.5"), QStringLiteral("1.5")};
        w->FormShow(nullptr);
        platform::report::Report *r = nullptr;
        std::vector<ComandoGravado> comandos;
        {
            Cronometro ca(*w->Q_RelatorioA), cb(*w->Q_RelatorioB);
            Gravador g(db);
            QElapsedTimer t;
            t.start();
            r = w->RelatorioPreparado();
            prepara.push_back(double(t.nsecsElapsed()) / 1e6);
            consulta.push_back(!ca.ms.empty() ? ca.ms.front() : !cb.ms.empty() ? cb.ms.front() : 0);
            comandos = g.comandos();
            m.comandosPrepara = g.enviados();
            m.idasPrepara = g.idas();
        }
        if (!r)
            return m;
        m.linhas = (r == w->ppRelatorioA ? w->Q_RelatorioA : w->Q_RelatorioB)->recordCount();
        {
            Gravador g(db);
            QElapsedTimer t;
            t.start();
            m.paginas = r->generate().pageCount();
            layout.push_back(double(t.nsecsElapsed()) / 1e6);
            m.comandosLayout = g.enviados();
        }
        replay.push_back(reenvia(conn, comandos));
    }
    m.consulta = mediana(consulta);
    m.prepara = mediana(prepara);
    m.replay = mediana(replay);
    m.layout = mediana(layout);
    return m;
}

} // namespace

int main(int argc, char **argv)
{
    AplicacaoBench app(argc, argv);
    int vezes = 5;
    BibliotecaBench biblioteca(argc, argv, "bench_settlement_report", vezes);
    if (!biblioteca)
        return 1;
    platform::db::Database &db = biblioteca.db();
    platform::ui::ScriptedUi ui;
    int rc = 0;
    const struct {
        qint64 grande, pequena;
        const char *layout;
    } casos[] = {{9100, 9102, "A"}, {9101, 9103, "B"}};
    for (const auto &c : casos) {
        const Medida g = mede(db, biblioteca.conexao(), c.grande, vezes);
        const Medida p = mede(db, biblioteca.conexao(), c.pequena, vezes);
        std::printf("layout %s, order %lld (20 lots x 30 price rows): %d rows, main query %.1f ms, preparation %.1f ms "
                    "(%llu statements in %llu round trips), the same replayed through libpq %.1f ms (ratio %.2f); "
                    "layout %.1f ms, %d pages, %llu statements\n",
                    c.layout, static_cast<long long>(c.grande), g.linhas, g.consulta, g.prepara,
                    static_cast<unsigned long long>(g.comandosPrepara), static_cast<unsigned long long>(g.idasPrepara),
                    g.replay, g.replay > 0 ? g.prepara / g.replay : 0.0, g.layout, g.paginas,
                    static_cast<unsigned long long>(g.comandosLayout));
        std::printf("layout %s, order %lld (2 lots x 3 price rows): %d rows, preparation %llu statements, layout %llu "
                    "statements\n",
                    c.layout, static_cast<long long>(c.pequena), p.linhas,
                    static_cast<unsigned long long>(p.comandosPrepara),
                    static_cast<unsigned long long>(p.comandosLayout));
        const bool constantes = g.comandosPrepara == p.comandosPrepara && g.comandosLayout == p.comandosLayout;
        linhaVelocidade(QStringLiteral("settlement report, layout %1, 20 lots x 30 rows").arg(QLatin1String(c.layout)),
                        g.prepara, QStringLiteral("its statements replayed through libpq"), g.replay, 1.5,
                        g.comandosPrepara, g.idasPrepara, QStringLiteral("statements independent of lots and rows"),
                        constantes);
        if (!constantes)
            rc = 1;
    }
    if (!ui.messages.isEmpty()) {
        std::fprintf(stderr, "bench_settlement_report: the window said: %s\n", ui.lastMessage().toUtf8().constData());
        rc = 1;
    }
    return rc;
}
