// The carcass weighings of a lot at a plant's volume: generating them and composing the default
// weighing slip.
//
//   bench_weighing [DBNAME] [--runs N]
//
// DBNAME (or PGDATABASE) is a database made with bench/data/pesagem_1000.sh; the rest of the
// connection comes from the PG* environment.
// - Generation: "Gera Pesagem das Carcaças" generates 100 and then 1,000 heads of "Boi Gordo" on
//   the empty lot 920101 (a first generation, the clerk answering Yes), N times each (default 5),
//   the rows removed between runs: median time, statements sent, and the statements of one more
//   head (the difference between the two sizes over 900 heads).
// - Slip: for lots of (carcasses, species) = (10, 2), (100, 2), (1,000, 2), (1,000, 1) and
//   (1,000, 4), the lot's header and carcass list opened as the lot page opens them and the
//   default slip composed on a text document, N times: median times and the statements of each.
#include "BenchSession.h"
#include "DadosRomaneioPesagem.h"
#include "ImprimeRomaneioPesagem.h"
#include "RomaneioPesagem.h"
#include "U_GeraPesagemCarcaca.h"
#include "controls/DBNumericEdit.h"
#include "controls/ToolBar.h"
#include "db/Database.h"
#include "db/Query.h"
#include "textprint/TextPrinter.h"
#include "ui/Form.h"
#include "ui/ScriptedUi.h"

#include <cstdio>
#include <vector>

namespace {

constexpr double LoteGeracao = 920101;

struct Medida {
    double ms = 0;
    quint64 comandos = 0; // savepoints included
    quint64 idas = 0;     // round trips to the server
    int paginas = 0;
    bool falhou = false;
};

// One generation of `cabecas` heads on the empty lot; the rows removed afterwards.
Medida gera(platform::db::Database &db, int cabecas, int vezes, platform::ui::ScriptedUi &ui)
{
    std::vector<double> tempos;
    Medida m;
    for (int i = 0; i < vezes; ++i) {
        auto w = platform::ui::make<TF_GeraPesagemCarcaca>();
        w->IdLoteAbate = LoteGeracao;
        w->show();
        w->NumEdit1->setValue(cabecas);
        w->NumEdit2->setValue(130);
        w->NumEdit3->setValue(1);
        ui.clear();
        const quint64 antes = db.statementCount(), idasAntes = db.roundTripCount();
        QElapsedTimer t;
        t.start();
        w->B_Executa->performClick();
        tempos.push_back(double(t.nsecsElapsed()) / 1e6);
        m.comandos = db.statementCount() - antes;
        m.idas = db.roundTripCount() - idasAntes;
        if (ui.lastMessage() != QStringLiteral("Processamento Concluído com Sucesso! ")) {
            std::fprintf(stderr, "bench_weighing: the generation said: %s\n", ui.lastMessage().toUtf8().constData());
            m.falhou = true;
        }
        w->hide();
        w.reset();
        db.execute(QStringLiteral("DELETE FROM zorva_pec.carcaca_pesagem WHERE id_lote_abate = 920101"));
    }
    m.ms = mediana(tempos);
    return m;
}

// The lot's datasets opened and its default slip composed; the time and statements of each.
std::pair<Medida, Medida> romaneio(platform::db::Database &db, double lote, int vezes)
{
    std::vector<double> tAbre, tImprime;
    std::pair<Medida, Medida> m;
    for (int i = 0; i < vezes; ++i) {
        platform::textprint::TextPrinter p;
        TRomaneioPesagem::DefinePagina(p);
        p.Abrir();
        TDadosRomaneioPesagem dados;
        quint64 antes = db.statementCount();
        QElapsedTimer t;
        t.start();
        dados.AbreLote(lote);
        tAbre.push_back(double(t.nsecsElapsed()) / 1e6);
        m.first.comandos = db.statementCount() - antes;
        double ultima = 0, primeira = 0;
        antes = db.statementCount();
        t.start();
        ImprimeRomaneioPesagem(p, dados, 1, ultima, primeira);
        tImprime.push_back(double(t.nsecsElapsed()) / 1e6);
        m.second.comandos = db.statementCount() - antes;
        m.second.paginas = int(p.pages().size());
    }
    m.first.ms = mediana(tAbre);
    m.second.ms = mediana(tImprime);
    return m;
}

} // namespace

int main(int argc, char **argv)
{
    AplicacaoBench app(argc, argv);
    int vezes = 5;
    BibliotecaBench biblioteca(argc, argv, "bench_weighing", vezes);
    if (!biblioteca)
        return 1;
    platform::db::Database &db = biblioteca.db();
    int rc = 0;
    {
        platform::ui::ScriptedUi ui;
        db.execute(QStringLiteral("DELETE FROM zorva_pec.carcaca_pesagem WHERE id_lote_abate = 920101"));
        const Medida cem = gera(db, 100, vezes, ui);
        const Medida mil = gera(db, 1000, vezes, ui);
        for (const auto &[cabecas, m] : {std::pair{100, cem}, std::pair{1000, mil}})
            std::printf("generation, %d heads: %.1f ms, %llu statements (savepoints included) in %llu round trips\n",
                        cabecas, m.ms, static_cast<unsigned long long>(m.comandos),
                        static_cast<unsigned long long>(m.idas));
        std::printf("each head beyond 100: %.2f ms, %.2f statements, %.2f round trips\n", (mil.ms - cem.ms) / 900,
                    (double(mil.comandos) - double(cem.comandos)) / 900, (double(mil.idas) - double(cem.idas)) / 900);

        const struct {
            double lote;
            int carcacas, especies;
        } lotes[] = {{920205, 10, 2}, {920204, 100, 2}, {920202, 1000, 2}, {920201, 1000, 1}, {920203, 1000, 4}};
        for (const auto &l : lotes) {
            const auto [abre, imprime] = romaneio(db, l.lote, vezes);
            std::printf("slip of %d carcasses, %d species: header and list %.1f ms, %llu statements; "
                        "slip %.1f ms, %llu statements, %d pages\n",
                        l.carcacas, l.especies, abre.ms, static_cast<unsigned long long>(abre.comandos), imprime.ms,
                        static_cast<unsigned long long>(imprime.comandos), imprime.paginas);
        }
        if (cem.falhou || mil.falhou)
            rc = 1;
    }
    return rc;
}
