// The bank-slip engine on a batch of 500 titles over three banks (origin "M", regenerated, no
// e-mail, the merged batch handed over for viewing but not opened), against its two parts measured
// alone in the same run: the slip component composing and writing the same 500 slips from their
// rows in memory, and the engine's statements replayed through libpq.
//
//   bench_slip_engine [DBNAME] [--runs N]
//
// DBNAME (or PGDATABASE) is a database made with bench/data/boletos_500.sh (titles 9500001 to
// 9500500). Prints slips per second, statements per slip (for a batch of 50 and of 500: they must
// not grow with the batch), PDF bytes per slip and the merge time of the batch, and the speed row
// (goal: at most 2 times the sum of the two baselines).
#include "BenchSession.h"
#include "GeracaoBoleto.h"
#include "RegrasBoleto.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "db/Query.h"
#include "db/Statements.h"
#include "ui/ScriptedUi.h"

#include <QDir>
#include <QFile>
#include <cstdio>

namespace {

struct Entrega : geracao_boleto::Interacao {
    QString aberto;
    void erro(const QString &t) override { std::fprintf(stderr, "bench_slip_engine: %s\n", t.toUtf8().constData()); }
    void informacao(const QString &) override {}
    void aviso(const QString &) override {}
    void avisoFaixa(const QString &, const QVariant &) override {}
    bool abreArquivo(const QString &c) override
    {
        aberto = c;
        return true;
    }
    bool imprimeArquivo(const QString &c) override { return abreArquivo(c); }
    bool notificar(const TListaNotificacoes &) override { return true; }
    QDateTime agora() override { return platform::ui::now(); }
};

void seleciona(int n)
{
    LimpaClausulaIn(10);
    for (int i = 1; i <= n; ++i)
        GravaClausulaIn(10, 9500000 + i);
}

bool ehControle(const QString &sql)
{
    const QString s = sql.trimmed().left(10).toUpper();
    return s.startsWith(QLatin1String("BEGIN")) || s.startsWith(QLatin1String("COMMIT")) ||
           s.startsWith(QLatin1String("ROLLBACK")) || s.startsWith(QLatin1String("SAVEPOINT")) ||
           s.startsWith(QLatin1String("RELEASE"));
}

} // namespace

int main(int argc, char **argv)
{
    AplicacaoBench app(argc, argv);
    int vezes = 1;
    BibliotecaBench biblioteca(argc, argv, "bench_slip_engine", vezes);
    if (!biblioteca)
        return 1;
    platform::db::Database &db = biblioteca.db();
    platform::ui::ScriptedUi ui;
    Entrega entrega;
    int rc = 0;

    // a batch of 50, then the 500: statements per slip
    double porSlip50 = 0;
    {
        seleciona(50);
        geracao_boleto::Motor m(db, entrega);
        m.Imprimir = 0;
        Gravador g(db);
        m.GerarBoleto(QStringLiteral("M"), QStringLiteral("I"), 0, QDate::currentDate(), QString(), true, false, false);
        porSlip50 = double(g.enviados()) / 50;
    }
    std::vector<double> motor, merge, replay, componente;
    quint64 enviados = 0, idas = 0;
    for (int v = 0; v < vezes; ++v) {
        seleciona(500);
        std::vector<ComandoGravado> comandos;
        {
            geracao_boleto::Motor m(db, entrega);
            m.Imprimir = 0;
            Gravador g(db);
            QElapsedTimer t;
            t.start();
            m.GerarBoleto(QStringLiteral("M"), QStringLiteral("I"), 0, QDate::currentDate(), QString(), true, false,
                          false);
            motor.push_back(double(t.nsecsElapsed()) / 1e6);
            enviados = g.enviados();
            idas = g.idas();
            for (const ComandoGravado &k : g.comandos())
                if (!ehControle(k.sql))
                    comandos.push_back(k);
        }
        // the merge of the batch alone, from the slips the engine wrote
        {
            QStringList arquivos;
            const auto q = platform::db::selectRows(
                db, QStringLiteral("SELECT b.boleto_impresso FROM zorva_fin.titulo_receber_boleto b "
                                   "WHERE b.sequencial_titulo_receber BETWEEN 9500001 AND 9500500 "
                                   "AND b.id_titulo_receber_boleto = (SELECT max(x.id_titulo_receber_boleto) FROM "
                                   "zorva_fin.titulo_receber_boleto x WHERE x.sequencial_titulo_receber = "
                                   "b.sequencial_titulo_receber) ORDER BY b.sequencial_titulo_receber"));
            int i = 0;
            for (q->first(); !q->eof(); q->next()) {
                const QString nome = QDir(PastaTemporariaPropria()).filePath(QStringLiteral("bench-%1.pdf").arg(++i));
                QFile f(nome);
                f.open(QIODevice::WriteOnly | QIODevice::Truncate);
                f.write(q->fieldByName(QStringLiteral("BOLETO_IMPRESSO")).asBytes());
                arquivos << nome;
            }
            QElapsedTimer t;
            t.start();
            MesclaPDF(arquivos, QStringLiteral("bench-merge.pdf"));
            merge.push_back(double(t.nsecsElapsed()) / 1e6);
            for (const QString &a : arquivos)
                QFile::remove(a);
        }
        // the component alone: the same slips from their rows in memory
        {
            platform::db::Query q(nullptr, db);
            q.setSql(geracao_boleto::Motor::SqlBoletoLaser());
            AtivaBlocoSQL(q, {QStringLiteral("CRITERIO-00")}, true);
            q.setSql(q.sqlText() + QStringLiteral(" ORDER BY t.sequencial_titulo_receber "));
            q.paramByName(QStringLiteral("OPCAO_VALOR")).setAsInteger(0);
            q.paramByName(QStringLiteral("DATA_BASE")).setAsDate(QDate::currentDate());
            q.open();
            QHash<QString, regras_boleto::Registro> agencias;
            const auto a = platform::db::selectRows(
                db, QStringLiteral("SELECT c.sequencial_conta_corrente, a.codigo_agencia, a.digito FROM "
                                   "zorva_fin.conta_corrente c JOIN zorva_fin.agencia a ON a.sequencial_agencia = "
                                   "c.sequencial_agencia"));
            for (a->first(); !a->eof(); a->next())
                agencias.insert(
                    a->fieldByName(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE")).asString(),
                    {{QStringLiteral("CODIGO_AGENCIA_DEFAULT"),
                      a->fieldByName(QStringLiteral("CODIGO_AGENCIA")).value()},
                     {QStringLiteral("DIGITO_AGENCIA_DEFAULT"), a->fieldByName(QStringLiteral("DIGITO")).value()}});
            std::vector<regras_boleto::Entrada> entradas;
            for (q.first(); !q.eof(); q.next()) {
                regras_boleto::Entrada e;
                e.agencia = agencias.value(q.fieldByName(QStringLiteral("SEQ_CONTA_CORRENTE_DEFAULT")).asString());
                for (const platform::db::Field *f : q.fields())
                    e.titulo.insert(f->fieldName().toUpper(), f->value());
                e.nossoNumero = q.fieldByName(QStringLiteral("NUMERO_TITULO_BANCO")).asString();
                e.agora = platform::ui::now();
                entradas.push_back(e);
            }
            QElapsedTimer t;
            t.start();
            for (const regras_boleto::Entrada &e : entradas) {
                regras_boleto::Resultado r = regras_boleto::Preenche(e);
                r.boleto.PastaSaida = PastaTemporariaPropria();
                QStringList linhas;
                QFile::remove(r.boleto.GerarPDF(QStringLiteral("X"), QStringLiteral("M"), linhas));
            }
            componente.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        replay.push_back(reenvia(biblioteca.conexao(), comandos));
    }
    const double bytes =
        platform::db::selectValue(db, QStringLiteral("SELECT avg(length(boleto_impresso)) FROM "
                                                     "zorva_fin.titulo_receber_boleto WHERE "
                                                     "sequencial_titulo_receber BETWEEN 9500001 AND 9500500"))
            .toDouble();
    const double tm = mediana(motor), tc = mediana(componente), tr = mediana(replay), tmg = mediana(merge);
    const double porSlip500 = double(enviados) / 500;
    std::printf("slip engine, 500 titles of banks 237, 104 and 001: %.1f ms (%.1f slips per second), %.1f statements "
                "per slip (%.1f for a batch of 50), %.0f bytes of PDF per slip, the batch merged in %.1f ms; the "
                "component alone %.1f ms, the statements replayed through libpq %.1f ms; ratio %.2f of their sum\n",
                tm, 500000.0 / tm, porSlip500, porSlip50, bytes, tmg, tc, tr, tm / (tc + tr));
    const bool constantes = porSlip500 <= porSlip50 + 0.01;
    linhaVelocidade(QStringLiteral("slip engine, batch of 500 titles over three banks"), tm,
                    QStringLiteral("the component alone plus its statements replayed through libpq"), tc + tr, 2.0,
                    enviados, idas, QStringLiteral("statements per slip independent of the batch"), constantes);
    if (!constantes || tr < 0)
        rc = 1;
    return rc;
}
