// The receivable-title editor "Detalhes do Título a Receber" on a plant's volume.
//
//   bench_receivable_title_editor [DBNAME] [--runs N]
//
// DBNAME (or PGDATABASE) is a database made with bench/data/titulos_receber_100k.sh; run it as the
// clerk (PGUSER=faturista PGPASSWORD=$ZORVA_CLERK_PASSWORD), so that every row policy is on. The
// library is loaded as the host loads it and the list is made hidden, as other windows make it.
// Timed N times (default 5): the editor shown on a settled dollar title (its receipts, amounts
// received by currency, field rules and currency presentation), on an open title in reais, and a
// new title's value left (its conversion and quotation). Beside each run the statements it sent
// are sent again through libpq on the clerk's session with the same values: the baseline.
// Printed: the medians, their ratio and the statements each action sends.
#include "BenchSession.h"
#include "U_Titulo_Receber_Novo.h"
#include "U_Titulo_Receber_Novo_Detalhe.h"
#include "controls/DBComboBox.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Statements.h"
#include "ui/Guard.h"
#include "ui/ScriptedUi.h"

#include <QElapsedTimer>

#include <cstdio>
#include <functional>

namespace {

// The list on one title of a company, as the windows of other subsystems open it.
void abreNoTitulo(TF_Titulo_Receber_Novo &l, qint64 chave, int empresa)
{
    platform::db::Query &q = *l.Q_Titulo_Receber;
    q.close();
    q.paramByName(QStringLiteral("EMPRESA")).setValue(empresa);
    q.paramByName(QStringLiteral("CHAVE")).setValue(chave);
    for (const char *p : {"ABERTO", "LIQUIDADO", "VENCIDO"})
        q.paramByName(QString::fromLatin1(p)).setValue(QStringLiteral("S"));
    q.open();
}

} // namespace

int main(int argc, char **argv)
{
    AplicacaoBench app(argc, argv);
    int vezes = 5;
    BibliotecaBench biblioteca(argc, argv, "bench_receivable_title_editor", vezes);
    if (!biblioteca)
        return 1;
    platform::db::Database &db = biblioteca.db();
    // A settled dollar title and an open title in reais of the benchmark's titles.
    const qint64 dolar = platform::db::selectValue(
                             db, QStringLiteral("SELECT min(sequencial_titulo_receber) FROM zorva_fin.titulo_receber "
                                                "WHERE sequencial_titulo_receber >= 1000000 AND codigo_indice = 2 "
                                                "AND data_baixa IS NOT NULL"))
                             .toLongLong();
    const qint64 real = platform::db::selectValue(
                            db, QStringLiteral("SELECT min(sequencial_titulo_receber) FROM zorva_fin.titulo_receber "
                                               "WHERE sequencial_titulo_receber >= 1000000 AND codigo_indice = 1 "
                                               "AND data_baixa IS NULL"))
                            .toLongLong();
    if (!dolar || !real) {
        std::fprintf(stderr, "bench_receivable_title_editor: the database has no benchmark titles\n");
        return 1;
    }
    int rc = 0;
    {
        platform::ui::ScriptedUi ui;
        auto *lista = platform::ui::create<TF_Titulo_Receber_Novo>();
        F_Titulo_Receber_Novo = lista;
        TF_Titulo_Receber_Novo_Detalhe &editor = *F_Titulo_Receber_Novo_Detalhe;
        struct Acao {
            const char *nome, *via;
            std::function<void()> prepara;
            std::function<void()> executa;
        };
        const auto mostra = [&] {
            ui.onModal([&](QDialog &) { return 2; });
            platform::ui::guarded([&] { editor.AlteraRegistro(*lista->Q_Titulo_Receber); });
        };
        const Acao acoes[] = {
            {"show, settled dollar title", "receivable title editor, a settled dollar title shown",
             [&] { abreNoTitulo(*lista, dolar, 1 + int(dolar % 2)); }, mostra},
            {"show, open title in reais", "receivable title editor, an open title in reais shown",
             [&] { abreNoTitulo(*lista, real, 1 + int(real % 2)); }, mostra},
            {"new title, value left", "receivable title editor, a new dollar title's value left",
             [&] {
                 abreNoTitulo(*lista, -1, 1);
                 lista->DBLookupComboBox1->setKeyValue(1);
                 lista->Q_Titulo_Receber->insert();
                 editor.MainTable = lista->Q_Titulo_Receber;
                 lista->Q_Titulo_Receber->fieldByName(QStringLiteral("CODIGO_INDICE")).setValue(2);
                 lista->Q_Titulo_Receber->fieldByName(QStringLiteral("VALOR")).setValue(QStringLiteral("12500.00"));
             },
             [&] { editor.DBEdit_ValorExit(); }},
        };
        std::printf("%-32s %10s %10s %7s %6s %6s\n", "action", "ms", "libpq ms", "ratio", "stmts", "trips");
        for (const Acao &a : acoes) {
            std::vector<double> tempos, base;
            std::vector<ComandoGravado> comandos;
            quint64 enviados = 0, idas = 0;
            for (int i = 0; i < vezes; ++i) {
                a.prepara();
                {
                    Gravador g(db);
                    QElapsedTimer t;
                    t.start();
                    a.executa();
                    tempos.push_back(double(t.nsecsElapsed()) / 1e6);
                    comandos = g.comandos();
                    enviados = g.enviados();
                    idas = g.idas();
                }
                if (lista->Q_Titulo_Receber->state() == platform::db::DatasetState::Insert)
                    lista->Q_Titulo_Receber->cancel();
                base.push_back(reenvia(biblioteca.conexao(), comandos));
            }
            const double ms = mediana(tempos), bms = mediana(base);
            std::printf("%-32s %10.2f %10.2f %7.2f %6llu %6llu\n", a.nome, ms, bms, bms > 0 ? ms / bms : 0,
                        static_cast<unsigned long long>(enviados), static_cast<unsigned long long>(idas));
            std::fflush(stdout);
            if (bms < 0)
                rc = 1;
            linhaVelocidade(QString::fromUtf8(a.via), ms,
                            QStringLiteral("its statements sent again through libpq, policies on"), bms, 2.0, enviados,
                            idas, QStringLiteral("%1 statements").arg(enviados));
        }
        delete lista;
    }
    return rc;
}
