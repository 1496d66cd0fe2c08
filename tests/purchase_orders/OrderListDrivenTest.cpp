// The purchase-order list as the ERP's purchase menu opens it, through its stand-in entry in the
// library the host loads: the calendar of the company's line, and an order's detail with all its
// tabs, the advances among them, and a first page chosen in each of its tab sets.
#include "../billing_list/DemoWeek.h"
#include "HostDriver.h"
#include "Ordens.h"
#include "TestDatabase.h"

#include <QImage>
#include <QJsonArray>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testing_support::HostRun;
using testing_support::runHost;

namespace {

QStringList textos(const QJsonValue &v)
{
    QStringList out;
    for (const QJsonValue &t : v.toArray())
        out << t.toString();
    return out;
}

TEST(OrderListDrivenTest, ThePurchaseMenuOpensTheListAndAnOrdersDetailWithItsAdvancesTab)
{
    demoWeekToToday();
    QTemporaryDir dir;
    const HostRun r =
        runHost(testing_support::entryArgs(ZORVA_CATTLEBILLING_PATH, "ex_ordem_compra"), QStringLiteral(R"(
window "Ordens de Compra de Matéria Prima"
text DBLookupComboBox1
enabled B_Altera
grab F_OrdemCompra %1/lista.png
click B_Altera
window "Detalhe das Ordens de Compra de Matéria Prima"
text DBText_Numero
items PageControl1
text PageControl2
text PageControl3
select PageControl1 Adiantamentos
grab F_OrdemCompraDetalhe %1/adiantamentos.png
click B_Sair
closed F_OrdemCompraDetalhe
window "Ordens de Compra de Matéria Prima"
close
)")
                                                                                             .arg(dir.path()));
    ASSERT_TRUE(r.ok()) << r.log();
    EXPECT_FALSE(r.result(2).toString().isEmpty());
    EXPECT_TRUE(r.result(3).toBool());
    EXPECT_FALSE(r.result(7).toString().isEmpty());
    // Opened from the list (not by the billing), the detail shows every page.
    const QStringList abas = textos(r.result(8));
    for (const char *aba : {"Negociação", "Adiantamentos", "Recebimento", "Lotes Abate"})
        EXPECT_TRUE(abas.contains(QString::fromUtf8(aba))) << abas.join(u',').toStdString();
    // Its first view: the negotiation's general page and the first item page shown chosen.
    EXPECT_EQ(r.result(9).toString(), QStringLiteral("Geral"));
    EXPECT_EQ(r.result(10).toString(), QStringLiteral("Itens"));
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("adiantamentos.png"))).isNull());
}

// The order's settlements ("Acertos" on the lot page) of a company that bills from its orders,
// for a calculated order: the purchase menu's list, moved to the order's slaughter day, opens the
// order's detail, and the lot page's button shows its settlement.
TEST(OrderListDrivenTest, ACalculatedOrdersSettlementsOpenFromItsLotPage)
{
    demoWeekToToday();
    auto &db = testing_support::TestDatabase::instance();
    db.exec(QStringLiteral("update zorva.config_zorva set gera_faturamento_ordem_compra = 1"));
    auto volta = qScopeGuard(
        [&db] { db.exec(QStringLiteral("update zorva.config_zorva set gera_faturamento_ordem_compra = 0")); });
    // Demo order 13 is calculated ("AC") and alone on its slaughter day, settled by settlement 10.
    const QString dia = db.scalar(QStringLiteral(
        "select to_char(data_abate, 'DD/MM/YYYY') from zorva_pec.ordem_compra_gado where id_ordem_compra_gado = 13"));
    QTemporaryDir dir;
    const HostRun r =
        runHost(testing_support::entryArgs(ZORVA_CATTLEBILLING_PATH, "ex_ordem_compra"), QStringLiteral(R"(
window "Ordens de Compra de Matéria Prima"
focus cxDatePeriodo
key Ctrl+A
type %1
click B_Localiza
click DBPlanner2 60 60
click B_Altera
window "Detalhe das Ordens de Compra de Matéria Prima"
text DBText_Numero
select PageControl1 "Lotes Abate"
enabled btnAcerto
click btnAcerto
window F_Acerto
cells DBGrid1
grab F_Acerto %2/acertos.png
close
window "Detalhe das Ordens de Compra de Matéria Prima"
click B_Sair
closed F_OrdemCompraDetalhe
window "Ordens de Compra de Matéria Prima"
close
)")
                                                                                             .arg(dia, dir.path()));
    ASSERT_TRUE(r.ok()) << r.log();
    EXPECT_EQ(r.result(9).toString(), QStringLiteral("13"));
    EXPECT_TRUE(r.result(11).toBool());
    EXPECT_EQ(r.result(13)[QStringLiteral("title")].toString(), QStringLiteral("Acerto"));
    const QList<QStringList> acertos = testing_support::rowsOf(r.result(14));
    ASSERT_EQ(acertos.size(), 1) << r.log();
    EXPECT_TRUE(acertos[0].contains(QStringLiteral("Aurelino Vasconcelos Prado"))) << r.log();
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("acertos.png"))).isNull());
}

// The detail's state tool bar in the loaded library: an order closed with "Fechar" after its
// question shows the situation stored, and the same button, now "Desfazer fechamento", reopens it.
TEST(OrderListDrivenTest, TheDetailClosesAnOrderAndUndoesTheCloseShowingWhatWasStored)
{
    purchase_test::Calendario c;
    const qint64 id = c.ordem(QStringLiteral("PE"), 20);
    purchase_test::formaPagamento(id, QStringLiteral("100"));
    const QString dia = QDate::currentDate().addDays(20).toString(QStringLiteral("dd/MM/yyyy"));
    QTemporaryDir dir;
    const HostRun r =
        runHost(testing_support::entryArgs(ZORVA_CATTLEBILLING_PATH, "ex_ordem_compra",
                                           {QStringLiteral("--company"), QString::number(c.empresa.codigo())}),
                QStringLiteral(R"(
window "Ordens de Compra de Matéria Prima"
focus cxDatePeriodo
key Ctrl+A
type %1
click B_Localiza
click DBPlanner2 60 60
click B_Altera
window "Detalhe das Ordens de Compra de Matéria Prima"
text DBText_Numero
text DBText_Situacao
click SpeedButton25
message
answer Sim
window "Detalhe das Ordens de Compra de Matéria Prima"
text DBText_Situacao
enabled SpeedButton25
grab F_OrdemCompraDetalhe %2/fechada.png
click SpeedButton25
message
answer Sim
window "Detalhe das Ordens de Compra de Matéria Prima"
text DBText_Situacao
grab F_OrdemCompraDetalhe %2/reaberta.png
click B_Sair
closed F_OrdemCompraDetalhe
window "Ordens de Compra de Matéria Prima"
close
)")
                    .arg(dia, dir.path()));
    ASSERT_TRUE(r.ok()) << r.log();
    EXPECT_EQ(r.result(9).toString(), QString::number(id));
    EXPECT_EQ(r.result(10).toString(), QStringLiteral("Pendente"));
    EXPECT_EQ(r.result(12)[QStringLiteral("text")].toString(), QStringLiteral("Deseja fechar a ordem selecionada?"));
    EXPECT_EQ(r.result(15).toString(), QStringLiteral("Fechada")) << r.log();
    EXPECT_EQ(r.result(19)[QStringLiteral("text")].toString(), QStringLiteral("Deseja desfazer o fechamento?"));
    EXPECT_EQ(r.result(22).toString(), QStringLiteral("Pendente"));
    EXPECT_EQ(purchase_test::colunaOrdem(QStringLiteral("situacao"), id), QStringLiteral("PE"));
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("fechada.png"))).isNull());
}

} // namespace

namespace {

// The list's search narrows the calendar to the demo's closed order 31 (the day after tomorrow on
// line 1), the forecast of its day is closed, and the order is moved to another day.
TEST(OrderListDrivenTest, TheListsSearchForecastCloseAndReprogrammingThroughTheMenuEntry)
{
    demoWeekToToday();
    auto &db = testing_support::TestDatabase::instance();
    auto restaura = qScopeGuard([&] {
        db.exec(QStringLiteral("delete from zorva_pec.escala_abate_previsao where id_linha_producao = 1 "
                               "and data_abate = current_date + 2;"
                               "update zorva_pec.ordem_compra_gado set data_abate = current_date + 2, "
                               "data_embarque = current_date + 1 where id_ordem_compra_gado = 31"));
    });
    const QString novo = QDate::currentDate().addDays(5).toString(QStringLiteral("dd/MM/yyyy"));
    QTemporaryDir dir;
    const HostRun r =
        runHost(testing_support::entryArgs(ZORVA_CATTLEBILLING_PATH, "ex_ordem_compra"), QStringLiteral(R"(
window "Ordens de Compra de Matéria Prima"
click B_Pesquisa_Principal
window "Pesquisa Ordem de Compra"
select PageControl1 Período
click CheckBox7 8 8
select PageControl1 Detalhes
focus NumEdit6
type 31
click SpeedButton1
grab F_OrdemCompraPesquisa %1/pesquisa.png
visible F_OrdemCompraPesquisa
close
window "Ordens de Compra de Matéria Prima"
text btnFecharPrevisao
grab F_OrdemCompra %1/lista.png
click btnFecharPrevisao
window "Fechar Previsão de Abate"
text edtDataAbate
grab F_OrdemCompraFecharPrevisaoEscala %1/previsao.png
click btnFechar
message
answer Sim
closed F_OrdemCompraFecharPrevisaoEscala
window "Ordens de Compra de Matéria Prima"
click B_Pesquisa_Principal
window "Pesquisa Ordem de Compra"
click SpeedButton1
close
window "Ordens de Compra de Matéria Prima"
text btnFecharPrevisao
click btnReprogramar
window "Reprogramar para Nova Data de Abate"
focus edtDataAbate
type %2
focus edtDataEmbarque
type %2
grab F_OrdemCompraReprogramar %1/reprogramar.png
click btnReprogramar
message
answer Sim
closed F_OrdemCompraReprogramar
window "Ordens de Compra de Matéria Prima"
close
)")
                                                                                             .arg(dir.path(), novo));
    ASSERT_TRUE(r.ok()) << r.log();
    EXPECT_TRUE(r.result(11).toBool());
    EXPECT_EQ(r.result(14).toString(), QStringLiteral("Fechar Previsão Abate"));
    EXPECT_EQ(r.result(18).toString(), QDate::currentDate().addDays(2).toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(r.result(21)[QStringLiteral("text")].toString(),
              QStringLiteral("Deseja Fechar a Previsão da Escala de Abate?"));
    EXPECT_EQ(db.scalar(QStringLiteral("select situacao from zorva_pec.escala_abate_previsao "
                                       "where id_linha_producao = 1 and data_abate = current_date + 2")),
              QStringLiteral("F"));
    // the list read again: the order's day is closed now
    EXPECT_EQ(r.result(30).toString(), QStringLiteral("Reabrir Previsão Abate"));
    EXPECT_EQ(r.result(39)[QStringLiteral("text")].toString(),
              QStringLiteral("Deseja mover a ordem de compra para nova data informada?"));
    EXPECT_EQ(db.scalar(QStringLiteral("select data_abate::date = current_date + 5 and data_embarque::date = "
                                       "current_date + 5 from zorva_pec.ordem_compra_gado "
                                       "where id_ordem_compra_gado = 31")),
              QStringLiteral("t"));
    for (const char *f : {"pesquisa.png", "lista.png", "previsao.png", "reprogramar.png"})
        EXPECT_FALSE(QImage(dir.filePath(QString::fromLatin1(f))).isNull()) << f;
}

} // namespace
