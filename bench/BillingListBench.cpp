// The search of the billing list "Faturamento de Entrada" on a plant's volume, and its grid's
// listing written to PDF.
//
//   bench_billing_list [DBNAME] [--runs N]
//
// DBNAME (or PGDATABASE) is a database with the 50,000 orders of bench/data/ordens_compra_50k.sql
// (bench/speed-table.sh makes one); the rest of the connection comes from the PG* environment.
// The session is prepared as the host prepares its own (application role, formats, company 1),
// the library's load block runs, and the real window is created and shown offscreen. Then each
// search below runs N times (default 5) through the search dialog's button, and beside each run
// the statements it sent go through libpq as the schemas' owner, to whom the row policies do not
// apply (the same statements with the policies off), and through libpq on the clerk's own
// connection (the policies' own cost, without the library's). The three take turns at going
// first, so that none always finds the caches another left; a search measured for less than
// kTempoMinimoMs after its N runs runs again (up to kMaisVezes runs), so that a short search is
// not judged on three runs of a shared machine. For each search the median time of the whole
// search, of the list query and of each total, of the same statements without the policies and
// as the clerk, the rows listed, the runs and the statements one search sends are printed; its
// ratio is the median of the runs' own ratios (each search beside the baseline measured next to
// it), which a change of the machine's load moves far less than a ratio of medians. The searches grow
// the rows listed about tenfold each: one adviser and species today, today, the last ten days,
// the last hundred days, the last year; then one adviser on any date. The time of the first
// showing in the new session is printed first. After each search the grid's listing ("Listagem")
// is laid out once over the rows found: its time and the statements it sent. For the last hundred
// days and the last year the listing is also laid out and written to PDF, N times beside the same
// rows and columns drawn straight onto a QPdfWriter in the listing's geometry: times and sizes.
#include "BenchSession.h"
#include "U_FaturamentoEntrada.h"
#include "U_FaturamentoPesquisa.h"
#include "U_Listagem5.h"
#include "controls/DBComboBox.h"
#include "controls/DBDateEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBNumericEdit.h"
#include "controls/DBRadioGroup.h"
#include "db/Database.h"
#include "db/Field.h"
#include "report/Output.h"
#include "report/Report.h"
#include "ui/ScriptedUi.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>

#include <libpq-fe.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// A search runs at least the runs asked and then again, up to kMaisVezes runs in all, until it
// has been measured for kTempoMinimoMs.
constexpr qint64 kTempoMinimoMs = 15000;
constexpr int kMaisVezes = 30;

// The rows of the listing's dataset drawn straight onto a PDF writer, as a program that prints a
// table would, in the listing's own geometry (its page, its bands' heights, its columns' places and
// titles, so that both files hold the same rows on as many pages): on each page the column titles
// in bold and then one line per row, each cell's display text in its column (aligned as the
// listing aligns it, a text wider than its cell cut at it), the font set once per page part.
qint64 tabelaDireta(TF_Listagem5 &listagem, QIODevice &saida)
{
    using namespace platform::report;
    platform::db::Dataset &ds = *listagem.dataset;
    const PageSetup &pagina = listagem.page;
    QPdfWriter pdf(&saida);
    pdf.setResolution(600);
    const QSizeF tamanho = pagina.size();
    pdf.setPageLayout(QPageLayout(
        QPageSize(QSizeF(std::min(tamanho.width(), tamanho.height()), std::max(tamanho.width(), tamanho.height())),
                  QPageSize::Millimeter),
        tamanho.width() > tamanho.height() ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF()));
    const double px = pdf.resolution() / 25.4;
    auto altura = [](Band *b) { return b ? b->height : 0.0; };
    struct Celula {
        QRectF r; // mm within its band
        QString texto;
        const platform::db::Field *campo;
        Qt::Alignment alinhamento;
        QFont fonte;
    };
    auto celulas = [](Band *b) {
        std::vector<Celula> out;
        for (ReportItem *it : b ? b->items() : QList<ReportItem *>{})
            if (auto *t = qobject_cast<TextItem *>(it)) {
                auto *d = qobject_cast<DBText *>(t);
                auto *l = qobject_cast<Label *>(t);
                out.push_back({QRectF(t->left, t->top, t->width, t->height), l ? l->text : QString(),
                               d ? d->field() : nullptr, t->alignment, t->font});
            }
        return out;
    };
    const std::vector<Celula> titulos = celulas(listagem.ColumnHeaderBand1), linha = celulas(listagem.DetailBand1);
    const double topoLinhas = pagina.marginTop + altura(listagem.pageHeader()) + altura(listagem.columnHeader());
    const double fim = tamanho.height() - pagina.marginBottom - altura(listagem.pageFooter());
    const double passo = altura(listagem.DetailBand1);
    QPainter p(&pdf);
    auto escreve = [&](const Celula &c, double topo, const QString &texto) {
        const QRectF r((pagina.marginLeft + c.r.left()) * px, (topo + c.r.top()) * px, c.r.width() * px,
                       c.r.height() * px);
        // a text wider than its cell is cut at it, as on the listing
        const bool corta = p.fontMetrics().horizontalAdvance(texto) > r.width();
        if (corta) {
            p.save();
            p.setClipRect(r);
        }
        p.drawText(r,
                   int((corta ? Qt::AlignLeft : c.alinhamento) | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip),
                   texto);
        if (corta)
            p.restore();
    };
    auto fonte = [&](const QFont &f) {
        QFont g = f;
        g.setPointSizeF(f.pointSizeF() * px * 25.4 / pdf.logicalDpiY());
        p.setFont(g);
    };
    double y = fim;
    bool primeira = true;
    for (int r = 0; r < ds.recordCount(); ++r) {
        if (y + passo > fim + 1e-6) {
            if (!primeira)
                pdf.newPage();
            primeira = false;
            const double topoTitulos = pagina.marginTop + altura(listagem.pageHeader());
            if (!titulos.empty())
                fonte(titulos.front().fonte);
            for (const Celula &c : titulos)
                escreve(c, topoTitulos, c.texto);
            if (!linha.empty())
                fonte(linha.front().fonte);
            y = topoLinhas;
        }
        for (const Celula &c : linha)
            if (c.campo)
                escreve(c, y, ds.displayTextAt(r, *c.campo));
        y += passo;
    }
    p.end();
    return saida.size();
}

} // namespace

int main(int argc, char **argv)
{
    AplicacaoBench app(argc, argv);
    int vezes = 5;
    BibliotecaBench biblioteca(argc, argv, "bench_billing_list", vezes);
    if (!biblioteca)
        return 1;
    platform::db::Database &db = biblioteca.db();
    PGconn *dono = abreConexaoDono(biblioteca.conexao(), "bench_billing_list");
    if (!dono)
        return 1;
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
            const char *nome, *via;
            std::function<void()> prepara;
            bool pdf;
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
            {"today, adviser 2001, species 2", "billing search, 1 day, an adviser and a species",
             [&] {
                 periodo(1)();
                 p.NumEdit4->setValue(2001);
                 p.NumEdit4Exit(p.NumEdit4);
                 p.DBLookupComboBox1->setKeyValue(2);
             },
             false},
            {"today (the default search)", "billing search, 1 day", periodo(1), false},
            {"last 10 days", "billing search, 10 days", periodo(10), false},
            {"last 100 days", "billing search, 100 days", periodo(100), true},
            {"last 365 days", "billing search, 365 days", periodo(365), true},
            {"adviser 2001, any date", "billing search by adviser, any date",
             [&] {
                 periodo(1)();
                 p.NumEdit4->setValue(2001);
                 p.NumEdit4Exit(p.NumEdit4);
                 if (p.CheckBox7->isChecked())
                     p.CheckBox7->click();
             },
             false},
        };
        std::printf("%-32s %7s %10s %10s %10s %10s %10s %10s %6s %6s %6s %11s %6s\n", "search", "rows", "search ms",
                    "list ms", "orders ms", "values ms", "no pol. ms", "clerk ms", "ratio", "runs", "stmts",
                    "listing ms", "stmts");
        for (const Pesquisa &s : pesquisas) {
            s.prepara();
            Cronometro lista_(*lista->MainTable), ordens(*lista->Q_TotalOrdemCompra), valores(*lista->Q_TotalGeral);
            std::vector<double> total, semPoliticas, comoFaturista, razoes, razoesPoliticas;
            std::vector<ComandoGravado> comandos;
            quint64 enviados = 0, idas = 0;
            QElapsedTimer medido;
            medido.start();
            for (int i = 0; i < vezes || (i < kMaisVezes && medido.elapsed() < kTempoMinimoMs); ++i) {
                double busca = 0, semPolitica = 0, faturista = 0;
                const std::function<void()> passos[] = {
                    [&] {
                        Gravador g(db);
                        QElapsedTimer t;
                        t.start();
                        p.SpeedButton1->performClick();
                        busca = double(t.nsecsElapsed()) / 1e6;
                        comandos = g.comandos();
                        enviados = g.enviados();
                        idas = g.idas();
                    },
                    [&] { semPolitica = reenvia(dono, comandos); },
                    [&] { faturista = reenvia(biblioteca.conexao(), comandos); },
                };
                // The first run records the statements the others replay; then each goes first in turn.
                for (int k = 0; k < 3; ++k)
                    passos[(i + k) % 3]();
                total.push_back(busca);
                semPoliticas.push_back(semPolitica);
                comoFaturista.push_back(faturista);
                if (semPolitica > 0) {
                    razoes.push_back(busca / semPolitica);
                    razoesPoliticas.push_back(faturista / semPolitica);
                }
            }
            const int linhas = lista->MainTable->recordCount();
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
            const auto falhou = [](const std::vector<double> &v) {
                return std::any_of(v.begin(), v.end(), [](double ms) { return ms < 0; });
            };
            if (falhou(semPoliticas) || falhou(comoFaturista))
                rc = 1;
            const double razao = razoes.empty() ? 0 : mediana(razoes);
            std::printf("%-32s %7d %10.1f %10.1f %10.1f %10.1f %10.1f %10.1f %6.2f %6zu %6zu %11.1f %6llu\n", s.nome,
                        linhas, mediana(total), mediana(lista_.ms), mediana(ordens.ms), mediana(valores.ms),
                        mediana(semPoliticas), mediana(comoFaturista), razao, total.size(), comandos.size(), listagemMs,
                        static_cast<unsigned long long>(comandosListagem));
            std::fflush(stdout);
            linhaVelocidade(QStringLiteral("%1 (%2 rows)").arg(QString::fromUtf8(s.via)).arg(linhas), mediana(total),
                            QStringLiteral("its statements, policies off"), mediana(semPoliticas), 1.2, enviados, idas,
                            QStringLiteral("%1 statements, %2 ms per 1,000 rows, %3 runs; the policies alone %4 "
                                           "(its statements through libpq as the clerk)")
                                .arg(comandos.size())
                                .arg(linhas ? mediana(total) * 1000 / linhas : 0.0, 0, 'f', 1)
                                .arg(total.size())
                                .arg(razoesPoliticas.empty() ? 0 : mediana(razoesPoliticas), 0, 'f', 2),
                            comandos.size() == 4, razao);

            if (!s.pdf)
                continue;
            // The listing written to PDF beside the same rows and columns drawn on a PDF writer.
            std::vector<double> pdf, direto;
            qint64 tamanho = 0, tamanhoDireto = 0;
            for (int i = 0; i < vezes; ++i) {
                {
                    QBuffer arquivo;
                    arquivo.open(QIODevice::WriteOnly);
                    QElapsedTimer t;
                    t.start();
                    TF_Listagem5 listagem(nullptr, QStringLiteral("F_Listagem5"));
                    listagem.CriaRelatorio(lista->DBGrid1);
                    platform::report::writePdf(listagem.generate(), arquivo);
                    pdf.push_back(double(t.nsecsElapsed()) / 1e6);
                    tamanho = arquivo.size();
                }
                {
                    TF_Listagem5 listagem(nullptr, QStringLiteral("F_Listagem5"));
                    listagem.CriaRelatorio(lista->DBGrid1);
                    QBuffer arquivo;
                    arquivo.open(QIODevice::WriteOnly);
                    QElapsedTimer t;
                    t.start();
                    tamanhoDireto = tabelaDireta(listagem, arquivo);
                    direto.push_back(double(t.nsecsElapsed()) / 1e6);
                }
            }
            const double razaoTamanho = tamanhoDireto ? double(tamanho) / double(tamanhoDireto) : 0;
            std::printf("listing to PDF, %d rows: %.1f ms, %lld bytes; drawn on a PDF writer %.1f ms, %lld bytes\n",
                        linhas, mediana(pdf), static_cast<long long>(tamanho), mediana(direto),
                        static_cast<long long>(tamanhoDireto));
            linhaVelocidade(QStringLiteral("listing to PDF, %1 rows").arg(linhas), mediana(pdf),
                            QStringLiteral("the rows drawn on QPdfWriter"), mediana(direto), 1.5, comandosListagem, 0,
                            QStringLiteral("file %1 KiB against %2 KiB: %3 times, goal 1.30")
                                .arg(tamanho / 1024)
                                .arg(tamanhoDireto / 1024)
                                .arg(razaoTamanho, 0, 'f', 2),
                            razaoTamanho <= 1.3);
        }
        if (!ui.messages.isEmpty()) {
            std::fprintf(stderr, "bench_billing_list: the window said: %s\n", ui.lastMessage().toUtf8().constData());
            rc = 1;
        }
        delete lista;
    }
    PQfinish(dono);
    return rc;
}
