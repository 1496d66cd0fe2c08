// "&Boleto" of "Títulos a Receber" over 300 marked titles, 200 without a slip and 100 with one, the
// print choices scripted (the one "Impressão Boleto" of the run answered with a justification and
// "Imprime"), against the slip engine's own batch over the same 300 titles in the same run.
//
//   bench_slip_batch [DBNAME] [--runs N] [--detalhe 1]
//
// DBNAME (or PGDATABASE) is a database made with bench/data/boletos_lote_300.sh (titles 9600001 to
// 9600300). Run it as the clerk (PGUSER=faturista PGPASSWORD=$ZORVA_CLERK_PASSWORD), so that every
// row policy is on. The real list is created and shown offscreen, searched for the 300 titles
// ("Numero Titulo" starting with "LT") and every row marked; before each run (and each baseline)
// the titles are put back as the data script left them, through the schemas' owner. Printed: the
// run's total time, the time to its first dialog, its statements per title, the engine's batch
// (origin "M", regenerated, no e-mail unless BENCH_ENVIA is set, the merged file handed over) and
// their ratio (goal: at most 1.3): medians of N runs (default 3), the ratio the median of the
// runs' own ratios, each run beside the batch measured next to it.
#include "BenchSession.h"
#include "GeracaoBoleto.h"
#include "U_Titulo_Receber_Novo.h"
#include "U_Titulo_Receber_Novo_Detalhe_Boleto.h"
#include "U_ZORVA.h"
#include "controls/DBMemo.h"
#include "controls/ToolBar.h"
#include "db/Query.h"
#include "db/Statements.h"
#include "ui/ScriptedUi.h"

#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QHash>
#include <QLineEdit>

#include <libpq-fe.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kTitulos = 300;

struct Entrega : geracao_boleto::Interacao {
    void erro(const QString &t) override { std::fprintf(stderr, "bench_slip_batch: %s\n", t.toUtf8().constData()); }
    void informacao(const QString &) override {}
    void aviso(const QString &) override {}
    void avisoFaixa(const QString &, const QVariant &) override {}
    bool abreArquivo(const QString &) override { return true; }
    bool imprimeArquivo(const QString &) override { return true; }
    bool notificar(const TListaNotificacoes &) override { return true; }
    QDateTime agora() override { return platform::ui::now(); }
};

// The 300 titles as the data script left them: the 200 without a slip again without one and
// without their number, no reasons of an earlier run, and none of the e-mails the runs queued
// (those above `notificacoes`, the last one before the benchmark started).
bool restaura(PGconn *dono, const QByteArray &notificacoes)
{
    const QByteArray sql = "BEGIN;"
                           "DELETE FROM zorva.notificacao_anexo WHERE id_notificacao > " +
                           notificacoes +
                           ";"
                           "DELETE FROM zorva.notificacao WHERE id_notificacao > " +
                           notificacoes +
                           ";"
                           "DELETE FROM zorva_fin.titulo_receber_boleto WHERE sequencial_titulo_receber "
                           "BETWEEN 9600001 AND 9600300 AND id_titulo_receber_boleto NOT BETWEEN 9600001 AND 9600100;"
                           "DELETE FROM zorva_fin.titulo_receb_inconsistencia WHERE sequencial_titulo_receber "
                           "BETWEEN 9600001 AND 9600300;"
                           "UPDATE zorva_fin.titulo_receber SET numero_titulo_banco = '.' "
                           "WHERE sequencial_titulo_receber BETWEEN 9600101 AND 9600300;"
                           "COMMIT";
    PGresult *r = PQexec(dono, sql.constData());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    if (!ok)
        std::fprintf(stderr, "bench_slip_batch: %s\n", PQresultErrorMessage(r));
    PQclear(r);
    return ok;
}

// The last notification queued before the benchmark.
QByteArray ultimaNotificacao(PGconn *dono)
{
    PGresult *r = PQexec(dono, "SELECT coalesce(max(id_notificacao), 0) FROM zorva.notificacao");
    const QByteArray id = PQresultStatus(r) == PGRES_TUPLES_OK ? QByteArray(PQgetvalue(r, 0, 0)) : QByteArray("0");
    PQclear(r);
    return id;
}

int slipsNovos(platform::db::Database &db)
{
    return platform::db::selectValue(db, QStringLiteral("SELECT count(*) FROM zorva_fin.titulo_receber_boleto WHERE "
                                                        "sequencial_titulo_receber BETWEEN 9600001 AND 9600300 "
                                                        "AND id_titulo_receber_boleto NOT BETWEEN 9600001 AND 9600100"))
        .toInt();
}

} // namespace

int main(int argc, char **argv)
{
    AplicacaoBench app(argc, argv);
    int vezes = 3;
    // --detalhe 1: the run's statements by their text
    bool detalhe = false;
    for (int i = 1; i < argc; ++i)
        detalhe = detalhe || qstrcmp(argv[i], "--detalhe") == 0;
    BibliotecaBench biblioteca(argc, argv, "bench_slip_batch", vezes);
    if (!biblioteca)
        return 1;
    platform::db::Database &db = biblioteca.db();
    PGconn *dono = abreConexaoDono(biblioteca.conexao(), "bench_slip_batch");
    if (!dono)
        return 1;
    const QByteArray notificacoes = ultimaNotificacao(dono);
    platform::ui::ScriptedUi ui;
    auto *lista = platform::ui::create<TF_Titulo_Receber_Novo>();
    lista->show();
    platform::db::Query &q = *lista->Q_Titulo_Receber;
    const auto pesquisa = [&] {
        lista->ComboBox1->setCurrentIndex(0); // "Numero Titulo"
        lista->ComboBox2->setCurrentIndex(1); // "Iniciado"
        lista->Word_Search->setText(QStringLiteral("LT"));
        lista->B_PesquisaClick(lista->B_Pesquisa);
        lista->MarcaTodos(true);
    };

    // BENCH_ENVIA=1: the engine's batch also reads each payer's e-mail data and makes the slip's
    // notification, as the run's slips do (handed to a sink here, not written)
    const bool envia = qEnvironmentVariableIsSet("BENCH_ENVIA");
    std::vector<double> total, primeiro, motor, razoes;
    quint64 enviados = 0, idas = 0, enviadosMotor = 0, idasMotor = 0;
    int rc = 0;
    for (int v = 0; v < vezes; ++v) {
        // the list's run
        if (!restaura(dono, notificacoes))
            return 1;
        pesquisa();
        if (q.recordCount() != kTitulos || lista->ContaSelecionados() != kTitulos) {
            std::fprintf(stderr, "bench_slip_batch: the search found %d titles, %d marked (expected %d)\n",
                         q.recordCount(), lista->ContaSelecionados(), kTitulos);
            return 1;
        }
        ui.clear();
        ui.printedFiles.clear();
        ui.progressSteps.clear();
        ui.answer(platform::ui::mrYes);
        QElapsedTimer t;
        double ateDialogo = -1;
        ui.onModal([&](QDialog &d) {
            auto *dialogo = qobject_cast<TF_Titulo_Receber_Novo_Detalhe_Boleto *>(&d);
            if (!dialogo)
                return int(platform::ui::mrCancel);
            if (ateDialogo < 0)
                ateDialogo = double(t.nsecsElapsed()) / 1e6;
            dialogo->mmJustificativa->setPlainText(QStringLiteral("Boletos do lote da semana"));
            dialogo->B_Imprime->performClick();
            return int(platform::ui::mrOk);
        });
        {
            Gravador g(db);
            t.start();
            lista->b_BoletoClick(lista->b_Boleto);
            total.push_back(double(t.nsecsElapsed()) / 1e6);
            enviados = g.enviados();
            idas = g.idas();
            if (detalhe) {
                // the statements of the run by their text, the most sent first
                QHash<QString, int> vezesPorTexto;
                for (const ComandoGravado &k : g.comandos())
                    ++vezesPorTexto[k.sql.simplified().left(110)];
                QList<QPair<int, QString>> ordem;
                for (auto it = vezesPorTexto.cbegin(); it != vezesPorTexto.cend(); ++it)
                    ordem.append({it.value(), it.key()});
                std::sort(ordem.begin(), ordem.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
                for (const auto &[n, texto] : ordem)
                    std::printf("%6d  %s\n", n, texto.toUtf8().constData());
            }
        }
        primeiro.push_back(ateDialogo);
        const int novos = slipsNovos(db);
        if (novos != kTitulos - 100 || ui.printedFiles.size() != kTitulos) {
            std::fprintf(stderr, "bench_slip_batch: the run made %d slips and printed %d (expected %d and %d)\n", novos,
                         int(ui.printedFiles.size()), kTitulos - 100, kTitulos);
            for (const auto &m : ui.messages)
                std::fprintf(stderr, "  %s\n", m.text.toUtf8().constData());
            rc = 1;
        }

        // the engine's own batch over the same titles
        if (!restaura(dono, notificacoes))
            return 1;
        LimpaClausulaIn(10);
        for (int i = 1; i <= kTitulos; ++i)
            GravaClausulaIn(10, 9600000 + i);
        Entrega entrega;
        geracao_boleto::Motor m(db, entrega);
        m.Imprimir = 0;
        Gravador gm(db);
        QElapsedTimer tm;
        tm.start();
        m.GerarBoleto(QStringLiteral("M"), QStringLiteral("I"), 0, QDate::currentDate(),
                      QStringLiteral("Boletos do lote da semana"), true, envia, false);
        motor.push_back(double(tm.nsecsElapsed()) / 1e6);
        razoes.push_back(total.back() / motor.back());
        enviadosMotor = gm.enviados();
        idasMotor = gm.idas();
    }
    restaura(dono, notificacoes);
    PQfinish(dono);
    delete lista;

    const double tt = mediana(total), tp = mediana(primeiro), tm = mediana(motor), razao = mediana(razoes);
    std::printf("\"&Boleto\" of 300 marked titles (200 new slips, 100 stored ones printed again): %.1f ms, the first "
                "dialog after %.1f ms, %.1f statements per title (%llu in %llu round trips); the engine's batch over "
                "the same 300 titles%s %.1f ms (%llu statements in %llu round trips); ratio %.2f (the median of the "
                "runs' own ratios; of the medians %.2f)\n",
                tt, tp, double(enviados) / kTitulos, static_cast<unsigned long long>(enviados),
                static_cast<unsigned long long>(idas), envia ? " (with the e-mail's reads, not written)" : "", tm,
                static_cast<unsigned long long>(enviadosMotor), static_cast<unsigned long long>(idasMotor), razao,
                tt / tm);
    linhaVelocidade(QStringLiteral("\"&Boleto\" of 300 marked titles, 200 new slips and 100 stored"), tt,
                    envia ? QStringLiteral("the slip engine's batch over the same 300 titles, with the e-mail's reads")
                          : QStringLiteral("the slip engine's batch over the same 300 titles"),
                    tm, 1.3, enviados, idas, {}, true, razao);
    return rc;
}
