// A grid's titles are measured once per text and look for the whole process: whatever the title,
// the header's font and its sort indicator, and after any of them changes, a title's size is the
// one QHeaderView itself gives for the same title.
#include "TestDatabase.h"
#include "controls/DBGrid.h"

#include <QHeaderView>

#include <functional>

#include <gtest/gtest.h>

using platform::controls::DBGrid;

namespace {

class GridTitles : public testing::Test {
protected:
    static void SetUpTestSuite() { testing_support::attachLibrary(); }
};

// The width QHeaderView gives the grid's section, measured by a header of its own over the same titles.
int medidaDoQt(DBGrid &grid, int secao)
{
    QHeaderView h(Qt::Horizontal);
    h.setModel(grid.gridModel());
    h.setFont(grid.horizontalHeader()->font());
    h.setSortIndicatorShown(grid.horizontalHeader()->isSortIndicatorShown());
    return h.sectionSizeHint(secao);
}

struct Caso {
    const char *nome;
    std::function<void(DBGrid &)> muda;
};

const Caso kCasos[] = {
    {"another title", [](DBGrid &g) { g.columns().first()->title = QStringLiteral("Peso Líquido Balanção (kg)"); }},
    {"empty title", [](DBGrid &g) { g.columns().first()->title = QStringLiteral(" "); }},
    {"bold font",
     [](DBGrid &g) {
         QFont f = g.horizontalHeader()->font();
         f.setBold(true);
         g.horizontalHeader()->setFont(f);
     }},
    {"larger font",
     [](DBGrid &g) {
         QFont f = g.horizontalHeader()->font();
         f.setPointSizeF(f.pointSizeF() * 1.8);
         g.horizontalHeader()->setFont(f);
     }},
    {"sort indicator", [](DBGrid &g) { g.horizontalHeader()->setSortIndicatorShown(true); }},
};

TEST_F(GridTitles, ASectionMeasuresAsQHeaderViewBeforeAndAfterItsTitleOrLookChanges)
{
    for (const Caso &caso : kCasos) {
        SCOPED_TRACE(caso.nome);
        // Two grids of the same titles: the second is measured from what the first measured.
        for (int vez = 0; vez < 2; ++vez) {
            DBGrid grid;
            grid.addColumn(QStringLiteral("PESO"), QStringLiteral("Peso"));
            grid.addColumn(QStringLiteral("ESPECIE"), QStringLiteral("Espécie"));
            grid.columnsChanged();
            EXPECT_EQ(grid.horizontalHeader()->sectionSizeHint(0), medidaDoQt(grid, 0));
            caso.muda(grid);
            grid.columnsChanged();
            for (int secao : {0, 1})
                EXPECT_EQ(grid.horizontalHeader()->sectionSizeHint(secao), medidaDoQt(grid, secao))
                    << "section " << secao;
        }
    }
}

} // namespace
