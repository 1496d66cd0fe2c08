// The TX2 text of a batch of NF-e at a plant's volume: 50 notes of 30 items each.
//
//   bench_tx2 [DBNAME] [--runs N]
//
// DBNAME (or PGDATABASE) is a database made with bench/data/notas_tx2.sh; the rest of the
// connection comes from the PG* environment (the clerk's login: its role enabled, every row
// policy on). The text of each of the 50 notes is built as the send builds it (its tag queries,
// the text stored on the note), N times (default 5): median time per note, statements per note
// and per item. Beside it, in the same run: the statements the texts sent, with the same values,
// replayed through libpq on the same session, and the ratio of the two medians.
#include "BenchSession.h"
#include "NFeTX2.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Statements.h"

#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    AplicacaoBench app(argc, argv);
    int vezes = 5;
    BibliotecaBench biblioteca(argc, argv, "bench_tx2", vezes);
    if (!biblioteca)
        return 1;
    platform::db::Database &db = biblioteca.db();
    QList<platform::Id> notas;
    for (auto q = platform::db::selectRows(db, QStringLiteral("SELECT id_nota_fiscal FROM zorva_nfe.nota_fiscal "
                                                                "WHERE id_nota_fiscal BETWEEN 980001 AND 980050 "
                                                                "ORDER BY id_nota_fiscal"));
         !q->eof(); q->next())
        notas << q->fieldByName(QStringLiteral("ID_NOTA_FISCAL")).asId();
    if (notas.size() != 50) {
        std::fprintf(stderr, "bench_tx2: the database has %lld of the 50 notes of bench/data/notas_tx2.sh\n",
                     static_cast<long long>(notas.size()));
        return 1;
    }
    const int itens = 30;
    std::vector<double> texto, base;
    quint64 comandos = 0, idas = 0;
    for (int v = 0; v < vezes; ++v) {
        std::vector<ComandoGravado> gravados;
        {
            Gravador g(db);
            QElapsedTimer t;
            t.start();
            for (const platform::Id id : notas)
                tx2_nfe::GeraTX2NFe(db, id, {});
            texto.push_back(double(t.nsecsElapsed()) / 1e6);
            gravados = g.comandos();
            comandos = g.enviados();
            idas = g.idas();
        }
        const double ms = reenvia(biblioteca.conexao(), gravados);
        if (ms < 0)
            return 1;
        base.push_back(ms);
    }
    const double porNota = mediana(texto) / notas.size(), basePorNota = mediana(base) / notas.size();
    std::printf("TX2 text of 50 NF-e of %d items: %.2f ms per note, %.2f statements per note whatever its items; "
                "the tag queries through libpq %.2f ms per note; ratio %.2f\n",
                itens, porNota, double(comandos) / notas.size(), basePorNota,
                basePorNota > 0 ? porNota / basePorNota : 0.0);
    linhaVelocidade(QStringLiteral("TX2 text of an NF-e of 30 items (batch of 50)"), porNota,
                    QStringLiteral("its tag queries through libpq"), basePorNota, 1.5, comandos / notas.size(),
                    idas / notas.size());
    return 0;
}
