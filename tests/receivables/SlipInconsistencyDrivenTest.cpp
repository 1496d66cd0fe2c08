// "Detalhes Inconsistência" as the clerk reaches it in the library the host loads: the
// receivables menu's titles, one title of the demo whose last slip run found a reason, and the
// button of its "Gerado" cell.
#include "HostDriver.h"
#include "TestDatabase.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testing_support::HostRun;
using testing_support::rowsOf;
using testing_support::runHost;
using testing_support::TestDatabase;

namespace {

// The host runs twice with the same search: the first run reads the grid to learn where the button
// lies, the second repeats the search and clicks there.
TEST(SlipInconsistencyDrivenTest, TheGeradoButtonOfATitleShowsTheReasonsOfItsLastRun)
{
    auto &db = TestDatabase::instance();
    // a demo title of company 1 with a reason and no slip
    const QString chave = db.scalar(QStringLiteral(
        "select min(t.sequencial_titulo_receber) from zorva_fin.titulo_receber t where t.codigo_empresa = 1 "
        "and exists (select from zorva_fin.titulo_receb_inconsistencia i "
        "where i.sequencial_titulo_receber = t.sequencial_titulo_receber)"));
    // With no such title in the demo, min() gives null and the test stops here instead of
    // searching for an empty key.
    ASSERT_FALSE(chave.isEmpty());
    // A title may have several reasons; the lowest id is the first one written, which the dialog
    // must show in its first row.
    const QString motivo = db.scalar(
        QStringLiteral("select mensagem from zorva_fin.titulo_receb_inconsistencia where sequencial_titulo_receber = "
                       "%1 order by id_titulo_receb_inconsistencia limit 1")
            .arg(chave));
    const QString pesquisa = QStringLiteral(R"(
window "Títulos a Receber"
click CheckBox_Liquidados
click CheckBox_Vencidos
select ComboBox1 Chave
focus Word_Search
type "%1"
click B_Pesquisa
cells grd_TituloReceber
)")
                                 .arg(chave);
    const auto args = testing_support::entryArgs(ZORVA_CATTLEBILLING_PATH, "ex_titulo_receber",
                                                 {QStringLiteral("--company"), QStringLiteral("1")});
    const HostRun primeira = runHost(args, pesquisa + QStringLiteral("close\n"));
    ASSERT_TRUE(primeira.ok()) << primeira.log();
    // A result's number matches its command's place in the script, counted from one without blank
    // lines: the grid's cells command is the eighth, the dialog's is the eleventh. Adding a
    // command before either shifts these numbers.
    const QJsonObject celulas = primeira.result(8).toObject();
    const int gerado = celulas[QStringLiteral("columns")].toArray().toVariantList().indexOf(QStringLiteral("Gerado"));
    ASSERT_GE(gerado, 0) << primeira.log();
    // The later click aims at a fixed height in the grid, so the title must be the only row.
    ASSERT_EQ(rowsOf(celulas).size(), 1) << primeira.log();
    EXPECT_EQ(rowsOf(celulas)[0][gerado], QStringLiteral("Não"));
    // the button at the cell's right end, in the grid's viewport
    const QJsonArray spans = celulas[QStringLiteral("columnSpans")].toArray();
    // Each span is read as a start and a width. For example, with the first column starting at 12
    // and "Gerado" at 300 with width 60, x is 300 - 12 + 60 - 9 = 339, nine pixels inside the
    // cell's right edge.
    const int x = spans[gerado].toArray()[0].toInt() - spans[0].toArray()[0].toInt() +
                  spans[gerado].toArray()[1].toInt() - 9;

    QTemporaryDir dir;
    const HostRun r = runHost(args, pesquisa + QStringLiteral(R"(
click grd_TituloReceber %1 8
window "Detalhes Inconsistência"
cells grdInconsistencias
buttons F_Titulo_Receber_Inconsistencias
grab F_Titulo_Receber_Inconsistencias %2/inconsistencias.png
click B_Sair
closed F_Titulo_Receber_Inconsistencias
window "Títulos a Receber"
close
)")
                                                  .arg(x)
                                                  .arg(dir.path()));
    // The log goes with the failure because a broken step in the host shows only there.
    ASSERT_TRUE(r.ok()) << r.log();
    const QList<QStringList> linhas = rowsOf(r.result(11));
    ASSERT_FALSE(linhas.isEmpty()) << r.log();
    EXPECT_EQ(linhas[0], QStringList{motivo}) << r.log();
    EXPECT_EQ(r.result(11).toObject()[QStringLiteral("columns")].toArray().toVariantList(),
              QVariantList{QStringLiteral("Inconsistência")});
    // QImage is null when the file is absent or unreadable, so this proves the grab was written.
    // It must be read before dir goes out of scope, which deletes the folder.
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("inconsistencias.png"))).isNull());
}

} // namespace
