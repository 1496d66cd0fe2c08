// Opening the settlement form "Detalhes do Faturamento de Entrada" on a large order.
//
//   bench_settlement_form [DBNAME] [--runs N] [--order ID]
//   bench_settlement_form --sql      (prints the settlement list's text)
//
// DBNAME (or PGDATABASE) is a database made with bench/data/acertos_30.sh (order 9000: 30
// settlements, 30 producer invoices, 30 slaughter lots); the rest of the connection comes from
// the PG* environment. The billing list stands on the order, then the form is created and shown
// N times (default 5): the median time of the settlement list Q_Acerto and of the whole showing,
// and the statements the showing sends. Then the settlement list's text is run against the
// same union written as DISTINCT selects over the order's producer invoices and lots (each
// lot's producer invoices in its row), and both are timed and compared row by row.
#include "BenchSession.h"
#include "C_OrdemCompra.h"
#include "U_FaturamentoDetalhe.h"
#include "U_FaturamentoEntrada.h"
#include "db/Database.h"
#include "db/Query.h"
#include "ui/ScriptedUi.h"

#include <QSet>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The settlement list as plain DISTINCT selects: every settlement joined to the order's producer
// invoices and released lots, its producer-invoice text taken per lot.
QString sqlDistinct()
{
    QString sql = TCF_FaturamentoDetalhe::SqlAcerto();
    sql.replace(QStringLiteral("SELECT /*PRG# 3321*/"), QStringLiteral("SELECT DISTINCT /*PRG# 3321*/"));
    // The producer invoices of the receptions in each lot's pens.
    sql.replace(QStringLiteral("zorva_pec.pkg_lote_abate__notas_fiscais(a.id_ordem_compra_gado)"),
                QStringLiteral("(SELECT string_agg(DISTINCT n2.numero_nota_fiscal_produtor::text, ', ')\n"
                               "   FROM zorva_pec.lote_abate_curral lc2\n"
                               "   JOIN zorva_pec.item_recebimento_gado ir2 ON ir2.id_item_recebimento_gado = lc2.id_item_recebimento_gado\n"
                               "   JOIN zorva_pec.nota_fiscal_produtor n2 ON n2.id_recebimento_gado = ir2.id_recebimento_gado\n"
                               "  WHERE lc2.id_lote_abate = l2.id_lote_abate)"));
    sql.replace(QStringLiteral("\n WHERE a.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO"),
                QStringLiteral("\n  JOIN zorva_pec.nota_fiscal_produtor np2 ON np2.id_ordem_compra_gado = a.id_ordem_compra_gado\n"
                               "  JOIN zorva_pec.lote_abate l2 ON l2.id_ordem_compra_gado = a.id_ordem_compra_gado\n"
                               "                              AND l2.data_liberacao_fat IS NOT NULL\n"
                               " WHERE a.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO"));
    return sql;
}

// Every row of a query as one text (columns joined), with or without the producer invoices.
QStringList linhas(platform::db::Query &q, bool comNotasProdutor)
{
    QStringList out;
    for (platform::db::RecordWalk w(q); w.next();) {
        QStringList valores;
        for (const platform::db::Field *f : q.fields())
            if (comNotasProdutor || f->fieldName().compare(QLatin1String("NFP"), Qt::CaseInsensitive) != 0)
                valores << f->value().toString();
        out << valores.join(u'|');
    }
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    AplicacaoBench app(argc, argv);
    int vezes = 5;
    qint64 ordem = 9000;
    // Our own arguments; the rest (DBNAME, --runs N) go to the session's.
    std::vector<char *> resto{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const QByteArray a = argv[i];
        if (a == "--sql") {
            std::printf("%s;\n", TCF_FaturamentoDetalhe::SqlAcerto().toUtf8().constData());
            return 0;
        }
        if (a == "--order" && i + 1 < argc)
            ordem = std::atoll(argv[++i]);
        else
            resto.push_back(argv[i]);
    }
    BibliotecaBench biblioteca(int(resto.size()), resto.data(), "bench_settlement_form", vezes);
    if (!biblioteca)
        return 1;
    platform::db::Database &db = biblioteca.db();
    int rc = 0;
    {
        platform::ui::ScriptedUi ui;
        auto *lista = platform::ui::create<TF_FaturamentoEntrada>();
        lista->show();
        // The list on the order, as its search finds it.
        platform::db::Query &q = *lista->MainTable;
        q.close();
        q.setSql(TCF_OrdemCompra::SqlListaOrdens());
        q.paramByName(QStringLiteral("EMPRESA")).setValue(1);
        q.paramByName(QStringLiteral("SITUACAO1")).setValue(QStringLiteral("RE"));
        for (const char *p : {"ORDEM_COMPRA", "ABATE", "FECHAMENTO", "EMISSAO", "PROPRIETARIO", "ASSESSOR", "ID_ESPECIE_GADO"})
            q.paramByName(QString::fromLatin1(p)).setValue(0);
        q.paramByName(QStringLiteral("DATA_INICIO")).setAsDate(QDate::currentDate());
        q.paramByName(QStringLiteral("DATA_FIM")).setAsDate(QDate::currentDate());
        q.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setValue(ordem);
        q.open();
        if (q.isEmpty()) {
            std::fprintf(stderr, "bench_settlement_form: order %lld is not on the billing list\n", static_cast<long long>(ordem));
            return 1;
        }

        std::vector<double> mostra, acerto;
        quint64 comandos = 0;
        int linhasAcerto = 0;
        for (int i = 0; i < vezes; ++i) {
            auto *w = platform::ui::create<TF_FaturamentoDetalhe>();
            {
                Cronometro c(*w->Q_Acerto);
                const quint64 antes = db.statementCount();
                QElapsedTimer t;
                t.start();
                w->show();
                mostra.push_back(double(t.nsecsElapsed()) / 1e6);
                comandos = db.statementCount() - antes;
                acerto.push_back(c.ms.empty() ? 0 : c.ms.front());
                linhasAcerto = w->Q_Acerto->recordCount();
            }
            w->hide();
            delete w;
        }
        std::printf("order %lld: %d settlements listed\n", static_cast<long long>(ordem), linhasAcerto);
        std::printf("Q_Acerto: %.1f ms; FormShow (the whole showing): %.1f ms; statements sent by the showing: %llu\n",
                    mediana(acerto), mediana(mostra), static_cast<unsigned long long>(comandos));

        // The same union as DISTINCT selects over the joins.
        platform::db::Query atual(nullptr, QStringLiteral("Data_Base")), distinta(nullptr, QStringLiteral("Data_Base"));
        atual.setSql(TCF_FaturamentoDetalhe::SqlAcerto());
        distinta.setSql(sqlDistinct());
        std::vector<double> tAtual, tDistinta;
        for (int i = 0; i < vezes; ++i)
            for (auto [consulta, tempos] : {std::pair{&atual, &tAtual}, std::pair{&distinta, &tDistinta}}) {
                consulta->close();
                consulta->paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setValue(ordem);
                QElapsedTimer t;
                t.start();
                consulta->open();
                tempos->push_back(double(t.nsecsElapsed()) / 1e6);
            }
        const QStringList a = linhas(atual, true), d = linhas(distinta, true);
        const QStringList aSem = linhas(atual, false), dSem = linhas(distinta, false);
        const bool iguais = QSet<QString>(a.begin(), a.end()) == QSet<QString>(d.begin(), d.end());
        const bool iguaisSemNfp = QSet<QString>(aSem.begin(), aSem.end()) == QSet<QString>(dSem.begin(), dSem.end());
        std::printf("settlement list: %.1f ms, %lld rows; as DISTINCT selects over invoices and lots: %.1f ms, %lld rows\n",
                    mediana(tAtual), static_cast<long long>(a.size()), mediana(tDistinta), static_cast<long long>(d.size()));
        std::printf("same rows: %s; same rows but the producer-invoice text: %s\n", iguais ? "yes" : "no",
                    iguaisSemNfp ? "yes" : "no");
        if (!ui.messages.isEmpty()) {
            std::fprintf(stderr, "bench_settlement_form: the window said: %s\n", ui.lastMessage().toUtf8().constData());
            rc = 1;
        }
        delete lista;
    }
    return rc;
}
