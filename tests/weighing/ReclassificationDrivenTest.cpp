// "Reclassificação Pesagens" as the weighing clerk meets it in the library the host loads: from the
// billing list to the lot page of the demo's order 1, a carcass's quality changed and confirmed,
// the list read again, and the lot's weighing closed through "Quantidade Animais Mortos Lote".
#include "../billing_list/DemoWeek.h"
#include "HostDriver.h"
#include "TestDatabase.h"

#include <QImage>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testing_support::driveBillingList;
using testing_support::HostRun;
using testing_support::rowsOf;
using testing_support::TestDatabase;

namespace {

// One script drives the whole session before anything is checked. Afterwards each script line's
// result is fetched by its number, and the database is asked what was really stored.
TEST(ReclassificationDrivenTest, AQualityChangedIsStoredAndTheLotClosesThroughTheDeadAnimals)
{
    demoWeekToToday();
    auto &db = TestDatabase::instance();
    // Order 1's lot, its weighing still open.
    const QString encerramento =
        db.scalar(QStringLiteral("select to_char(data_encerramento, 'YYYY-MM-DD HH24:MI:SS') from zorva_pec.lote_abate "
                                 "where id_lote_abate = 1"));
    // The lot must be open before the host starts: the script closes it through B_EncerrarLote,
    // which result 12 expects to be enabled.
    db.exec(QStringLiteral("update zorva_pec.lote_abate set data_encerramento = null where id_lote_abate = 1"));
    // A scope guard, so the lot's closing time comes back and its dead counts are emptied even
    // when one of the ASSERTs below leaves the test early.
    const auto devolve = qScopeGuard([&] {
        db.exec(QStringLiteral("update zorva_pec.lote_abate set data_encerramento = '%1', qtde_mortos_viagem = null, "
                               "qtde_mortos_sequestro = null where id_lote_abate = 1")
                    .arg(encerramento));
    });
    // The lowest carcaca1 of the lot, taken as the list's first row: the script edits that row on
    // the screen, and this id finds the same carcass in the table.
    const QString primeira = db.scalar(QStringLiteral(
        "select id_carcaca_pesagem from zorva_pec.carcaca_pesagem where id_lote_abate = 1 order by carcaca1 limit 1"));
    QTemporaryDir dir;
    // The single arg() at the end fills every %1 in the script, so the three grabs land in the
    // same temporary directory.
    const HostRun r = driveBillingList(QStringLiteral(R"(
window "Faturamento de Entrada"
focus DBGrid1
key Ctrl+Home
click B_Altera
window "Detalhes do Faturamento de Entrada"
click B_Grava
window "Detalhe das Ordens de Compra de Matéria Prima"
select PageControl1 "Lotes Abate"
click btnReclassificacao
window F_ReclassificacaoPesagens
cells CXG_Pesagens
enabled B_EncerrarLote
grab F_ReclassificacaoPesagens %1/reclassifica.png
click CXG_Pesagens 370 10
key F2
select CellEditor "Gordura excessiva"
key Return
click B_Confirma
cells CXG_Pesagens
grab F_ReclassificacaoPesagens %1/confirmada.png
click B_EncerrarLote
message
answer Sim
window F_LoteAbateQuantidadeMortos
text DBEdit_MortosViagem
text DBEdit_TotalMortos
grab F_LoteAbateQuantidadeMortos %1/mortos.png
click B_Grava
closed F_ReclassificacaoPesagens
window "Detalhe das Ordens de Compra de Matéria Prima"
close
window "Detalhes do Faturamento de Entrada"
close
window "Faturamento de Entrada"
)")
                                           .arg(dir.path()));
    ASSERT_TRUE(r.ok()) << r.log();
    // Results are numbered by script line, the first "window" being 1, so "window
    // F_ReclassificacaoPesagens" is 10 and the "cells" after it 11. Adding or removing a script
    // line shifts every number used below.
    EXPECT_EQ(r.result(10)[QStringLiteral("title")].toString(), QStringLiteral("Reclassificação Pesagens"));
    const QList<QStringList> antes = rowsOf(r.result(11));
    ASSERT_FALSE(antes.isEmpty()) << r.log();
    EXPECT_TRUE(r.result(12).toBool());
    // The first carcass's quality as stored and as the list read again shows it; every carcass
    // of the lot rewritten.
    const QList<QStringList> depois = rowsOf(r.result(19));
    ASSERT_FALSE(depois.isEmpty());
    EXPECT_EQ(depois[0][3], QStringLiteral("Gordura excessiva")) << depois[0].join(u'|').toStdString();
    // 25 is the id stored for "Gordura excessiva", and 1 the mark of a reclassified row.
    EXPECT_EQ(
        db.scalar(QStringLiteral("select id_qualidade_carcaca || ' ' || modificado from zorva_pec.carcaca_pesagem "
                                 "where id_carcaca_pesagem = %1")
                      .arg(primeira)),
        QStringLiteral("25 1"));
    // One cell was edited, yet no row may keep modificado = 0, because confirming rewrites the
    // whole list.
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) filter (where modificado = 0) from zorva_pec.carcaca_pesagem "
                                       "where id_lote_abate = 1")),
              QStringLiteral("0"));
    EXPECT_EQ(r.result(22)[QStringLiteral("text")].toString(), QStringLiteral("Deseja Encerrar o Lote?"));
    EXPECT_EQ(r.result(25).toString(), QStringLiteral("0"));
    EXPECT_EQ(r.result(26).toString(), QStringLiteral("0"));
    // In SQL a null operand makes the whole || chain null, so this comparison also fails if the
    // clerk or a count was left unset.
    EXPECT_EQ(
        db.scalar(QStringLiteral("select (data_encerramento is not null) || ' ' || usuario_encerramento || ' ' || "
                                 "qtde_mortos_viagem || ' ' || qtde_mortos_sequestro from zorva_pec.lote_abate "
                                 "where id_lote_abate = 1")),
        QStringLiteral("true FATURISTA 0 0"));
    // QImage is null when a file is absent or unreadable. This proves that the grabs were written,
    // not what they show.
    for (const char *png : {"reclassifica.png", "confirmada.png", "mortos.png"})
        EXPECT_FALSE(QImage(dir.filePath(QString::fromLatin1(png))).isNull()) << png;
}

} // namespace
