// Grid work that grows with the rows: looking fields up by name, restoring a selection of many
// rows, and editing a record of a large grid.
//
//   bench_grid [rows]      (connection from the PG* environment; default 100000 rows)
//
// A query of 40 columns is shown in a multi-select grid (offscreen). Printed: the time of one
// field lookup by a name in other case (as the windows' paint handlers do per cell); the time to
// restore a selection of every tenth row after the grid's model is reset; and the time of an edit
// and post of one record with that selection, with the number of model resets it caused.
#include "controls/DBGrid.h"
#include "db/Database.h"
#include "db/Query.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QItemSelectionModel>

#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>

using namespace platform::db;

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::max(10, std::atoi(argv[1])) : 100000;
    PGconn *conn = PQconnectdb("application_name=bench_grid");
    if (PQstatus(conn) != CONNECTION_OK) {
        std::fprintf(stderr, "bench_grid: %s", PQerrorMessage(conn));
        return 1;
    }
    Database db(QStringLiteral("Data_Base"));
    db.attach(conn);
    QStringList cols{QStringLiteral("g as id")};
    for (int c = 1; c < 40; ++c)
        cols << QStringLiteral("'v%1 ' || g as coluna_%1").arg(c);
    Query q;
    q.setSql(QStringLiteral("select %1 from generate_series(1, %2) g").arg(cols.join(u','), QString::number(rows)));
    q.open();

    // Field lookups by a name in other case than the column's.
    const QString nome = QStringLiteral("COLUNA_39");
    const int lookups = 1000000;
    QElapsedTimer t;
    t.start();
    quintptr sink = 0;
    for (int i = 0; i < lookups; ++i)
        sink += quintptr(q.findField(nome));
    const double lookupNs = double(t.nsecsElapsed()) / lookups;

    DataSource source;
    source.setDataSet(&q);
    platform::controls::DBGrid grid(nullptr, QStringLiteral("Grid"));
    grid.setMultiSelect(true);
    grid.setDataSource(&source);
    grid.resize(800, 600);
    grid.show();
    QItemSelection sel;
    for (int r = 0; r < rows; r += 10)
        sel.select(grid.gridModel()->index(r, 0), grid.gridModel()->index(r, 39));
    grid.selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
    const int selected = int(grid.selectedRows().size());

    int resets = 0;
    QObject::connect(grid.gridModel(), &QAbstractItemModel::modelReset, [&] { ++resets; });
    t.restart();
    grid.columnsChanged(); // resets the model: the grid selects its rows again
    const double restoreMs = double(t.nsecsElapsed()) / 1e6;
    const bool kept = grid.selectedRows().size() == selected;

    resets = 0;
    t.restart();
    q.edit();
    q.fieldByName(QStringLiteral("coluna_1")).setAsString(QStringLiteral("alterado"));
    q.post();
    app.processEvents();
    const double editMs = double(t.nsecsElapsed()) / 1e6;

    std::printf("rows=%d columns=40 selected=%d\n", rows, selected);
    std::printf("field lookup by name:        %8.1f ns\n", lookupNs);
    std::printf("restore the selection:       %8.1f ms%s\n", restoreMs, kept ? "" : "  (selection lost!)");
    std::printf("edit and post one record:    %8.1f ms, %d model resets\n", editMs, resets);
    db.detach();
    PQfinish(conn);
    return sink == 1;
}
