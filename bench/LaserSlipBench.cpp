// Laser slips of a load of 300 titles in "Detalhe Nota Faturada".
//
//   bench_laser_slips [DBNAME] [--runs N]
//
// DBNAME (or PGDATABASE) is a database made with bench/data/boletos_laser_300.sh DBNAME; the rest
// of the connection comes from the PG* environment. Run it as the clerk (PGUSER=faturista
// PGPASSWORD=$ZORVA_CLERK_PASSWORD), so that every row policy is on. The library's load block
// runs and the real window is shown offscreen on the load; "Impressão a &Laser" of bank 237 is
// timed N times (default 3), the titles' numbers cleared before each run so that every run draws
// 300 numbers, the slips handed to a print hook in place of the printer. Beside it, in the same
// run: the statements the window sent, captured and replayed through libpq in one transaction
// rolled back (the database part's baseline), and the slip component alone composing and laying
// out the same 300 slips from values held in memory (the renderer's baseline), one pass of it
// after each run of the window so that both meet the shared machine alike. Printed: the
// medians, their ratio and the median of the runs' own ratios (the row's ratio, which a change of
// the machine's load moves far less), the statements per slip and the bytes of the run's slips as
// one PDF.
#include "BenchSession.h"
#include "BoletoLaser.h"
#include "U_Nota_Faturada_Detalhe_Impressao.h"
#include "controls/DBNumericEdit.h"
#include "controls/ToolBar.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "report/DirectPrint.h"
#include "report/Output.h"
#include "slip/BankRules.h"
#include "slip/SlipLayout.h"
#include "slip/Titulo.h"
#include "ui/Guard.h"
#include "ui/ScriptedUi.h"

#include <QBuffer>
#include <QElapsedTimer>

#include <libpq-fe.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kTitulos = 300;
constexpr qint64 kRomaneio = 9900000;

bool limpaNumeros(PGconn *dono)
{
    PGresult *r = PQexec(dono, "UPDATE zorva_fin.titulo_receber SET numero_titulo_banco = NULL "
                               "WHERE sequencial_titulo_receber BETWEEN 9900001 AND 9900300");
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    if (!ok)
        std::fprintf(stderr, "bench_laser_slips: %s", PQresultErrorMessage(r));
    PQclear(r);
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    AplicacaoBench app(argc, argv);
    int vezes = 3;
    BibliotecaBench biblioteca(argc, argv, "bench_laser_slips", vezes);
    if (!biblioteca)
        return 1;
    platform::db::Database &db = biblioteca.db();
    PGconn *dono = abreConexaoDono(biblioteca.conexao(), "bench_laser_slips");
    if (!dono)
        return 1;
    platform::ui::ScriptedUi roteiro;
    platform::report::Document ultimo;
    int paginas = 0;
    platform::report::setDirectPrintHook([&](const platform::report::Document &d, const QString &) {
        paginas += d.pageCount();
        ultimo = d;
    });

    auto janela = platform::ui::make<TF_Nota_Faturada_Detalhe_Impressao>();
    janela->PreparaRomaneio(1, kRomaneio, 0, QStringLiteral("N"));
    janela->show();
    janela->CurrencyEdit1->setValue(qint64(237));

    // The renderer alone: the same slips composed and laid out from values held in memory (the
    // window's query read once more after its first run).
    std::vector<platform::slip::Titulo> titulos;
    const auto preparaTitulos = [&] {
        platform::db::Query &q = *janela->Q_Impressao_Boleto_Laser;
        q.close();
        q.open();
        boleto_laser::Contexto contexto;
        contexto.metodoFaturamento = janela->Metodo_Faturamento;
        contexto.calculoMora = janela->Calculo_Mora;
        contexto.agora = QDateTime::currentDateTime();
        contexto.agencia.agencia = QStringLiteral("3381");
        contexto.agencia.digitoAgencia = QStringLiteral("2");
        for (q.first(); !q.eof(); q.next()) {
            contexto.nossoNumero = QString::number(15250000 + int(titulos.size()));
            titulos.emplace_back();
            boleto_laser::PreencheTitulo(titulos.back(), q, contexto);
        }
    };
    const auto renderizaSozinho = [&] {
        QElapsedTimer t;
        t.start();
        platform::report::Document d;
        for (const platform::slip::Titulo &x : titulos)
            d.pages += platform::slip::layoutBoleto(x, platform::slip::compoeBoleto(x)).documento.pages;
        return double(t.nsecsElapsed()) / 1e6;
    };

    std::vector<double> tempos, replays, renderizador, razoes;
    quint64 comandos = 0, idas = 0;
    for (int i = 0; i < vezes; ++i) {
        if (!limpaNumeros(dono))
            return 1;
        paginas = 0;
        roteiro.messages.clear();
        std::vector<ComandoGravado> gravados;
        QElapsedTimer t;
        {
            Gravador gravador(db);
            t.start();
            platform::ui::guarded([&] { janela->B_ImpressaoLaser->onClick(janela->B_ImpressaoLaser); });
            tempos.push_back(double(t.nsecsElapsed()) / 1e6);
            comandos = gravador.enviados();
            idas = gravador.idas();
            gravados = gravador.comandos();
        }
        if (paginas != kTitulos) {
            std::fprintf(stderr, "bench_laser_slips: %d slips printed, %d expected\n", paginas, kTitulos);
            for (const auto &m : roteiro.messages)
                std::fprintf(stderr, "  %s\n", qPrintable(m.text));
            return 1;
        }
        if (!limpaNumeros(dono))
            return 1;
        const double replay = reenvia(biblioteca.conexao(), gravados);
        if (replay < 0)
            return 1;
        replays.push_back(replay);
        if (titulos.empty())
            preparaTitulos();
        renderizador.push_back(renderizaSozinho());
        razoes.push_back(tempos.back() / renderizador.back());
    }
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    platform::report::writePdf(ultimo, pdf);
    platform::report::setDirectPrintHook({});

    const double run = mediana(tempos), base = mediana(renderizador), replay = mediana(replays),
                 razao = mediana(razoes);
    std::printf("laser slips of a load of %d titles, median of %d runs\n", kTitulos, vezes);
    std::printf("  the window's run:               %9.1f ms (%.2f ms a slip)\n", run, run / kTitulos);
    std::printf("  the renderer alone:             %9.1f ms (ratio %.2f; median of the runs' own ratios %.2f, "
                "goal <= 2)\n",
                base, run / base, razao);
    std::printf("  its statements through libpq:   %9.1f ms\n", replay);
    std::printf("  statements sent: %llu (%.2f a slip), round trips: %llu\n", static_cast<unsigned long long>(comandos),
                double(comandos) / kTitulos, static_cast<unsigned long long>(idas));
    std::printf("  the run's slips as one PDF: %lld bytes (%lld a slip)\n", static_cast<long long>(pdf.size()),
                static_cast<long long>(pdf.size() / kTitulos));
    linhaVelocidade(QStringLiteral("laser slips, a load of 300 titles"), run, QStringLiteral("renderer alone"), base,
                    2.0, comandos, idas, QStringLiteral("statements through libpq %1 ms").arg(replay, 0, 'f', 1), true,
                    razao);
    PQfinish(dono);
    janela.reset();
    return 0;
}
