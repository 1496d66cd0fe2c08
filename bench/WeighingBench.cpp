// The carcass weighings of a lot at a plant's volume: generating them and composing the default
// weighing slip.
//
//   bench_weighing [DBNAME] [--runs N]
//
// DBNAME (or PGDATABASE) is a database made with bench/data/pesagem_1000.sh; the rest of the
// connection comes from the PG* environment (the clerk's login: its role enabled, every row
// policy on).
// - Generation: "Gera Pesagem das Carcaças" generates 100 and then 1,000 heads of "Boi Gordo" on
//   the empty lot 920101 (a first generation, the clerk answering Yes), N times each (default 5),
//   the rows removed between runs: median time, statements sent and round trips. Beside it, in
//   the same run and interleaved, the baseline: the same rows written set-based through libpq on
//   the same session (the lot locked, its rows counted, one INSERT ... SELECT FROM unnest(...) of
//   every head with its class looked up in SQL, one UPDATE of the lightest 30 %, in one
//   transaction), and the ratio of the two medians.
// - Slip: for lots of (carcasses, species) = (10, 2), (100, 2), (1,000, 2), (1,000, 1) and
//   (1,000, 4), the lot's header and carcass list opened as the lot page opens them and the
//   default slip composed on a text document, N times: median times and the statements of each.
//   Beside it, for the same lot and in the same run: layout G composed on the window's document,
//   layouts I and J and the text files of the default slip and of layout G written each on a
//   document of its own (the file in a temporary folder), layouts K and L composed from the lot's
//   header and list, and the slaughter-slip reports of layouts H and M laid out: median time,
//   statements (and pages), and the ratio of each to the default slip (header, list and slip
//   together) composed beside it, a run of each in turn. The report of layout N, which lists the
//   slaughter records, is laid out the same way on the reclassification's lot.
// - Reclassification: "Reclassificação Pesagens" confirms lot 920206 (600 carcasses of two
//   species with their slaughter records), one transaction per carcass, N times: median time,
//   statements and round trips (the list read again included) and those per carcass. Beside it,
//   interleaved, the baseline: the same per-carcass transactions (begin, the call that locks the
//   lot, reads the carcass and its class and writes it with its slaughter record, commit) replayed
//   statement by statement on the same session, as a script through psql sends them.
#include "BenchSession.h"
#include "DadosRomaneioPesagem.h"
#include "ImprimeRomaneioPesagem.h"
#include "OrdemCompraRomaneioAbate.h"
#include "RomaneioAbateLayoutH.h"
#include "Pesagem.h"
#include "RomaneioPesagem.h"
#include "U_GeraPesagemCarcaca.h"
#include "U_OrdemCompraDetalheRomaneioAbate.h"
#include "U_ReclassificacaoPesagens.h"
#include "controls/DBNumericEdit.h"
#include "controls/ToolBar.h"
#include "db/Database.h"
#include "db/Query.h"
#include "report/Report.h"
#include "textprint/TextPrinter.h"
#include "ui/Form.h"
#include "ui/ScriptedUi.h"

#include <QRandomGenerator>
#include <QTemporaryDir>

#include <functional>

#include <libpq-fe.h>

#include <cstdio>
#include <vector>

namespace {

constexpr platform::Id LoteGeracao = 920101;

struct Medida {
    double ms = 0;
    quint64 comandos = 0; // savepoints included
    quint64 idas = 0;     // round trips to the server
    int paginas = 0;
    bool falhou = false;
};

void removeRows(PGconn *c)
{
    PQclear(PQexec(c, "DELETE FROM zorva_pec.carcaca_pesagem WHERE id_lote_abate = 920101"));
}

// One generation of `cabecas` heads through the window on the empty lot; its time.
double geraPelaJanela(platform::db::Database &db, int cabecas, platform::ui::ScriptedUi &ui, Medida &m)
{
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
    const double ms = double(t.nsecsElapsed()) / 1e6;
    m.comandos = db.statementCount() - antes;
    m.idas = db.roundTripCount() - idasAntes;
    if (ui.lastMessage() != QStringLiteral("Processamento Concluído com Sucesso! ")) {
        std::fprintf(stderr, "bench_weighing: the generation said: %s\n", ui.lastMessage().toUtf8().constData());
        m.falhou = true;
    }
    return ms;
}

bool ok(PGconn *c, PGresult *r)
{
    const auto st = PQresultStatus(r);
    const bool bom = st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK;
    if (!bom)
        std::fprintf(stderr, "bench_weighing: baseline: %s", PQerrorMessage(c));
    PQclear(r);
    return bom;
}

// The same rows written set-based through libpq: side weights drawn as the generation draws them
// (average 130 kg), the lot locked and counted, one insert of every head with its class, one
// update of the lightest 30 %, one transaction.
double geraDireto(PGconn *c, int cabecas, QRandomGenerator &g, Medida &m)
{
    QElapsedTimer t;
    t.start();
    QByteArray pesos1("{"), pesos2("{");
    for (int i = 0; i < cabecas; ++i) {
        // In hundredths of a kilogram: side A 104 + draw/10 (draw below 468), side B up to 1 % above.
        const qint64 a = 10400 + 10 * qint64(g.bounded(468));
        const qint64 b = a + qint64(g.bounded(int(a / 100)));
        auto meio = [](qint64 v) { return v % 100 == 0 ? v : (v % 100 > 50 ? v - v % 100 + 100 : v - v % 100 + 50); };
        if (i) {
            pesos1 += ',';
            pesos2 += ',';
        }
        pesos1 += QByteArray::number(meio(a) / 100.0, 'f', 1);
        pesos2 += QByteArray::number(meio(b) / 100.0, 'f', 1);
    }
    pesos1 += '}';
    pesos2 += '}';
    const QByteArray quantidade = QByteArray::number(cabecas * 30 / 100);
    bool bom = ok(c, PQexec(c, "BEGIN")) &&
               ok(c, PQexec(c, "SELECT id_lote_abate, data_inicio FROM zorva_pec.lote_abate "
                               "WHERE id_lote_abate = 920101 FOR UPDATE")) &&
               ok(c, PQexec(c, "SELECT count(*), max(carcaca1), max(carcaca2) FROM zorva_pec.carcaca_pesagem "
                               "WHERE id_lote_abate = 920101"));
    if (bom) {
        const char *valores[] = {pesos1.constData(), pesos2.constData()};
        bom = ok(c, PQexecParams(
                        c,
                        "INSERT INTO zorva_pec.carcaca_pesagem (id_carcaca_pesagem, id_lote_abate, id_especie_gado, "
                        "carcaca1, carcaca2, peso1, peso2, id_classificacao_pesagem, id_qualidade_carcaca, "
                        "id_tipificacao_gado, origem, modificado) "
                        "SELECT nextval('zorva_pec.sq_carcaca_pesagem'), 920101, 1, 2 * p.n - 1, 2 * p.n, p.peso1, "
                        "p.peso2, (SELECT k.id_classificacao_pesagem FROM zorva_pec.classificacao_pesagem k "
                        "WHERE p.peso1 + p.peso2 BETWEEN k.peso_inicial AND k.peso_final AND k.id_especie_gado = 1 "
                        "AND k.ativo = 1 ORDER BY k.id_classificacao_pesagem LIMIT 1), 24, 54, 'M', 0 "
                        "FROM unnest($1::numeric[], $2::numeric[]) WITH ORDINALITY AS p (peso1, peso2, n) ORDER BY p.n",
                        2, nullptr, valores, nullptr, nullptr, 0));
    }
    if (bom) {
        const char *valores[] = {quantidade.constData()};
        bom =
            ok(c, PQexecParams(c,
                               "UPDATE zorva_pec.carcaca_pesagem c SET id_qualidade_carcaca = q.id_qualidade_carcaca, "
                               "id_tipificacao_gado = 54 FROM (SELECT id_carcaca_pesagem, row_number() OVER (ORDER BY "
                               "peso2, id_carcaca_pesagem) AS n FROM zorva_pec.carcaca_pesagem WHERE id_lote_abate = "
                               "920101 ORDER BY peso2, id_carcaca_pesagem LIMIT $1::bigint) l JOIN (SELECT "
                               "id_qualidade_carcaca, row_number() OVER () AS n, count(*) OVER () AS total FROM "
                               "zorva_pec.qualidade_carcaca WHERE id_qualidade_carcaca <> 24) q ON q.n = least(l.n, "
                               "q.total) WHERE c.id_carcaca_pesagem = l.id_carcaca_pesagem",
                               1, nullptr, valores, nullptr, nullptr, 0));
    }
    bom = ok(c, PQexec(c, bom ? "COMMIT" : "ROLLBACK")) && bom;
    m.falhou = m.falhou || !bom;
    return double(t.nsecsElapsed()) / 1e6;
}

struct Geracao {
    Medida janela, direto;
};

// `vezes` generations of `cabecas` heads through the window and as many set-based writings,
// interleaved, the rows removed after each.
Geracao gera(platform::db::Database &db, PGconn *c, int cabecas, int vezes, platform::ui::ScriptedUi &ui)
{
    std::vector<double> tJanela, tDireto;
    Geracao m;
    QRandomGenerator g(20260301);
    for (int i = 0; i < vezes; ++i) {
        tJanela.push_back(geraPelaJanela(db, cabecas, ui, m.janela));
        removeRows(c);
        tDireto.push_back(geraDireto(c, cabecas, g, m.direto));
        removeRows(c);
    }
    m.janela.ms = mediana(tJanela);
    m.direto.ms = mediana(tDireto);
    return m;
}

// The lot's datasets opened and its default slip composed; the time and statements of each.
std::pair<Medida, Medida> romaneio(platform::db::Database &db, platform::Id lote, int vezes)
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
        platform::Id ultima = 0, primeira = 0;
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

// Another printout of the lot (`corre` makes it and gives its pages), made N times, each run
// beside a run of the default slip of the same lot (header, list and slip), so that both meet the
// same load of the machine: the median time and statements of the printout, and the median of
// the default slip's runs.
std::pair<Medida, double> aoLadoDoPadrao(platform::db::Database &db, platform::Id lote, int vezes,
                                         const std::function<int()> &corre)
{
    std::vector<double> tempos, padrao;
    Medida m;
    for (int i = 0; i < vezes; ++i) {
        const auto [abre, imprime] = romaneio(db, lote, 1);
        padrao.push_back(abre.ms + imprime.ms);
        const quint64 antes = db.statementCount();
        QElapsedTimer t;
        t.start();
        m.paginas = corre();
        tempos.push_back(double(t.nsecsElapsed()) / 1e6);
        m.comandos = db.statementCount() - antes;
    }
    m.ms = mediana(tempos);
    return {m, mediana(padrao)};
}

// One of the other slips of the lot, composed on a text document of its own.
std::pair<Medida, double> outro(platform::db::Database &db, platform::Id lote, int vezes,
                                const std::function<void(platform::textprint::TextPrinter &)> &f)
{
    return aoLadoDoPadrao(db, lote, vezes, [&f] {
        platform::textprint::TextPrinter p;
        f(p);
        return int(p.pages().size());
    });
}

// A slip composed from the lot's header and list as the lot page opens them (layouts K and L).
std::function<void(platform::textprint::TextPrinter &)>
dosDados(platform::Id lote, void (*imprime)(platform::textprint::TextPrinter &, TDadosRomaneioPesagem &, int,
                                            platform::Id &, platform::Id &))
{
    return [lote, imprime](platform::textprint::TextPrinter &p) {
        TRomaneioPesagem::DefinePagina(p);
        p.Abrir();
        TDadosRomaneioPesagem dados;
        dados.AbreLote(lote);
        platform::Id ultima = 0, primeira = 0;
        imprime(p, dados, 1, ultima, primeira);
    };
}

// The slaughter-slip reports of layouts H and M laid out (their datasets opened), and of layout N
// (its window's queries opened): their pages.
int relatorioH(platform::Id lote)
{
    TRelatorioRomaneioAbate rel(nullptr);
    rel.Abre(lote);
    return rel.rbRelatorioRomaneioAbate->generate().pageCount();
}

int relatorioM(platform::Id lote)
{
    TRelatorioLayoutM rel(nullptr);
    rel.Abre(lote);
    return rel.ppLayout_M->generate().pageCount();
}

int relatorioN(platform::Id lote)
{
    auto w = platform::ui::make<TF_OrdemCompraDetalheRomaneioAbate>();
    w->AbreConsultas(lote);
    return w->ppReport->generate().pageCount();
}

constexpr platform::Id LoteReclassificacao = 920206;

// One confirmation of the lot's reclassification through the window, every carcass as it stands;
// its time, statements and round trips.
double reclassificaPelaJanela(platform::db::Database &db, Medida &m)
{
    auto w = platform::ui::make<TF_ReclassificacaoPesagens>();
    w->IdLoteAbate = LoteReclassificacao;
    w->show();
    const quint64 antes = db.statementCount(), idasAntes = db.roundTripCount();
    QElapsedTimer t;
    t.start();
    w->ConfirmaReclassificacao();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    m.comandos = db.statementCount() - antes;
    m.idas = db.roundTripCount() - idasAntes;
    return ms;
}

// The same transactions replayed statement by statement: per carcass, begin, the reclassification
// call with the carcass's values as they stand, commit.
double reclassificaDireto(PGconn *c, Medida &m)
{
    PGresult *r = PQexec(c, "SELECT id_carcaca_pesagem, id_especie_gado, id_tipificacao_gado, id_qualidade_carcaca, "
                            "coalesce(id_tipificacao_gado_b::text, 'NULL'), coalesce(id_qualidade_carcaca_b::text, "
                            "'NULL') FROM zorva_pec.carcaca_pesagem WHERE id_lote_abate = 920206 ORDER BY carcaca1");
    QList<QByteArrayList> linhas;
    for (int i = 0; i < PQntuples(r); ++i) {
        QByteArrayList l;
        for (int j = 0; j < 6; ++j)
            l << QByteArray(PQgetvalue(r, i, j));
        linhas << l;
    }
    PQclear(r);
    QElapsedTimer t;
    t.start();
    bool bom = true;
    for (const QByteArrayList &l : linhas) {
        bom = bom && ok(c, PQexec(c, "BEGIN")) &&
              ok(c, PQexec(c, "SELECT r.situacao, r.id_classificacao_pesagem, r.descricao_especie, r.peso_total, "
                              "r.codigo_empresa FROM zorva_pec.pkg_carcaca_pesagem__reclassifica(920206, " +
                                  l.join(", ") + ") r")) &&
              ok(c, PQexec(c, "COMMIT"));
    }
    m.comandos = 3 * quint64(linhas.size());
    m.idas = m.comandos;
    m.falhou = m.falhou || !bom;
    return double(t.nsecsElapsed()) / 1e6;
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
        removeRows(biblioteca.conexao());
        const Geracao cem = gera(db, biblioteca.conexao(), 100, vezes, ui);
        const Geracao mil = gera(db, biblioteca.conexao(), 1000, vezes, ui);
        for (const auto &[cabecas, m] : {std::pair{100, cem}, std::pair{1000, mil}})
            std::printf("generation, %d heads: %.1f ms, %llu statements (savepoints included) in %llu round trips; "
                        "set-based writing %.1f ms; ratio %.2f\n",
                        cabecas, m.janela.ms, static_cast<unsigned long long>(m.janela.comandos),
                        static_cast<unsigned long long>(m.janela.idas), m.direto.ms,
                        m.direto.ms > 0 ? m.janela.ms / m.direto.ms : 0.0);
        for (const auto &[cabecas, m] : {std::pair{100, cem}, std::pair{1000, mil}})
            linhaVelocidade(QStringLiteral("weighing generation, %1 heads").arg(cabecas), m.janela.ms,
                            QStringLiteral("the same rows written set-based"), m.direto.ms, 2.0, m.janela.comandos,
                            m.janela.idas);
        std::printf("each head beyond 100: %.3f ms, %.2f statements, %.2f round trips\n",
                    (mil.janela.ms - cem.janela.ms) / 900,
                    (double(mil.janela.comandos) - double(cem.janela.comandos)) / 900,
                    (double(mil.janela.idas) - double(cem.janela.idas)) / 900);

        const struct {
            platform::Id lote;
            int carcacas, especies;
        } lotes[] = {{920205, 10, 2}, {920204, 100, 2}, {920202, 1000, 2}, {920201, 1000, 1}, {920203, 1000, 4}};
        for (const auto &l : lotes) {
            const auto [abre, imprime] = romaneio(db, l.lote, vezes);
            std::printf("slip of %d carcasses, %d species: header and list %.1f ms, %llu statements; "
                        "slip %.1f ms, %llu statements, %d pages\n",
                        l.carcacas, l.especies, abre.ms, static_cast<unsigned long long>(abre.comandos), imprime.ms,
                        static_cast<unsigned long long>(imprime.comandos), imprime.paginas);
            QTemporaryDir pasta;
            const QString arquivo = pasta.filePath(QStringLiteral("romaneio.txt"));
            const struct {
                const char *nome;
                std::function<void(platform::textprint::TextPrinter &)> f;
            } outros[] = {
                {"layout G",
                 [&](platform::textprint::TextPrinter &p) {
                     TRomaneioPesagem::DefinePagina(p, 80);
                     p.Abrir();
                     ImprimeRomaneioLayoutG(p, l.lote); // left open: nothing is printed
                 }},
                {"layout I",
                 [&](platform::textprint::TextPrinter &p) { ImprimeRomaneioLayoutI(p, false, arquivo, l.lote); }},
                {"layout J",
                 [&](platform::textprint::TextPrinter &p) { ImprimeRomaneioLayoutJ(p, false, arquivo, l.lote); }},
                {"default slip file",
                 [&](platform::textprint::TextPrinter &p) { GeraRomaneioPesagemEmail(p, false, arquivo, l.lote, 1); }},
                {"layout G file",
                 [&](platform::textprint::TextPrinter &p) { GeraRomaneioEmailLayoutG(p, false, arquivo, l.lote); }},
                {"layout K", dosDados(l.lote, ImprimeRomaneioPesagemSemDestino)},
                {"layout L", dosDados(l.lote, ImprimeRomaneioLayoutL)},
            };
            for (const auto &o : outros) {
                const auto [m, aoLado] = outro(db, l.lote, vezes, o.f);
                std::printf("  %s: %.1f ms, %llu statements, %d pages; the default slip beside it %.1f ms; "
                            "ratio %.2f\n",
                            o.nome, m.ms, static_cast<unsigned long long>(m.comandos), m.paginas, aoLado,
                            aoLado > 0 ? m.ms / aoLado : 0.0);
            }
            for (const auto &[nome, relatorio] :
                 {std::pair{"layout H report", &relatorioH}, std::pair{"layout M report", &relatorioM}}) {
                const auto [m, aoLado] = aoLadoDoPadrao(db, l.lote, vezes, [&, f = relatorio] { return f(l.lote); });
                std::printf("  %s: %.1f ms, %llu statements, %d pages, %.2f ms a page; the default slip beside it "
                            "%.1f ms; ratio %.2f\n",
                            nome, m.ms, static_cast<unsigned long long>(m.comandos), m.paginas,
                            m.paginas > 0 ? m.ms / m.paginas : 0.0, aoLado, aoLado > 0 ? m.ms / aoLado : 0.0);
            }
        }
        {
            // Layout N lists the slaughter records, which the reclassification's lot has.
            const auto [m, aoLado] =
                aoLadoDoPadrao(db, LoteReclassificacao, vezes, [] { return relatorioN(LoteReclassificacao); });
            std::printf("layout N report, 600 carcasses with their slaughter records: %.1f ms, %llu statements, "
                        "%d pages, %.2f ms a page; the default slip beside it %.1f ms; ratio %.2f\n",
                        m.ms, static_cast<unsigned long long>(m.comandos), m.paginas,
                        m.paginas > 0 ? m.ms / m.paginas : 0.0, aoLado, aoLado > 0 ? m.ms / aoLado : 0.0);
        }
        std::vector<double> tJanela, tDireto;
        Medida janela, direto;
        for (int i = 0; i < vezes; ++i) {
            tJanela.push_back(reclassificaPelaJanela(db, janela));
            tDireto.push_back(reclassificaDireto(biblioteca.conexao(), direto));
        }
        janela.ms = mediana(tJanela);
        direto.ms = mediana(tDireto);
        std::printf("reclassification, 600 carcasses: %.1f ms, %llu statements (savepoints included) in %llu round "
                    "trips, %.2f statements and %.2f round trips a carcass; the per-carcass transactions replayed "
                    "%.1f ms (%llu statements); ratio %.2f\n",
                    janela.ms, static_cast<unsigned long long>(janela.comandos),
                    static_cast<unsigned long long>(janela.idas), double(janela.comandos) / 600,
                    double(janela.idas) / 600, direto.ms, static_cast<unsigned long long>(direto.comandos),
                    direto.ms > 0 ? janela.ms / direto.ms : 0.0);
        linhaVelocidade(QStringLiteral("reclassification, 600 carcasses"), janela.ms,
                        QStringLiteral("the per-carcass transactions replayed"), direto.ms, 1.5, janela.comandos,
                        janela.idas);
        if (cem.janela.falhou || mil.janela.falhou || cem.direto.falhou || mil.direto.falhou || direto.falhou)
            rc = 1;
    }
    return rc;
}
