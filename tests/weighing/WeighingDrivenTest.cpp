// "Gera Pesagem das Carcaças" as a clerk meets it in the library the host loads: from the billing
// list to the lot page of the demo's order 1, the company's key and the billing login, the
// generation of a fresh lot's weighings and their undo.
#include "../billing_list/DemoWeek.h"
#include "HostDriver.h"
#include "PapelLogin.h"
#include "TestDatabase.h"

#include <QImage>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testing_support::driveBillingList;
using testing_support::HostRun;
using testing_support::TestDatabase;

namespace {

TEST(WeighingDrivenTest, GeneratesTheWeighingsOfAFreshLotAndUndoesThem)
{
    demoWeekToToday();
    auto &db = TestDatabase::instance();
    // A second, empty lot of order 1 (18 heads planned), after its slaughtered one.
    const QString lote = db.scalar(QStringLiteral(
        "insert into zorva_pec.lote_abate (id_lote_abate, id_ordem_compra_gado, numero_lote, sequencia, data, "
        "situacao, integral) select nextval('zorva_pec.sq_lote_abate'), 1, 2, 2, data_abate, 'A', 1 "
        "from zorva_pec.ordem_compra_gado where id_ordem_compra_gado = 1 returning id_lote_abate"));
    const auto remove = qScopeGuard(
        [&] { db.exec(QStringLiteral("delete from zorva_pec.lote_abate where id_lote_abate = %1").arg(lote)); });
    const QString senha = testing_support::servidorPedeSenha(QStringLiteral("faturista"))
                              ? qEnvironmentVariable("ZORVA_CLERK_PASSWORD")
                              : QStringLiteral("qualquer");
    QTemporaryDir dir;
    const HostRun r = driveBillingList(QStringLiteral(R"(
window "Faturamento de Entrada"
focus DBGrid1
key Ctrl+Home
click B_Altera
window "Detalhes do Faturamento de Entrada"
click B_Grava
window "Detalhe das Ordens de Compra de Matéria Prima"
select PageControl1 "Lotes Abate"
focus DBGrid_Lotes
key Ctrl+End
key Ctrl+Shift+F1
window F_LoginFaturamento
type "%2"
key Return
closed F_LoginFaturamento
window "Detalhe das Ordens de Compra de Matéria Prima"
click btnGeraPesagem
window F_GeraPesagemCarcaca
text Label_Lote
text NumEdit1
focus NumEdit1
key Ctrl+A
type 4
focus NumEdit3
key Ctrl+A
type 1
focus NumEdit2
key Ctrl+A
type 130
text Edit_Especie
click B_Executa
message
answer Sim
message
grab F_GeraPesagemCarcaca %1/gera.png
answer OK
window F_GeraPesagemCarcaca
focus NumEdit1
key Ctrl+A
type 2
click SpeedButton2
message
answer Sim
message
answer OK
window F_GeraPesagemCarcaca
enabled SpeedButton2
close
)")
                                           .arg(dir.path(), senha));
    ASSERT_TRUE(r.ok()) << r.log();
    EXPECT_EQ(r.result(19).toString(), lote);
    EXPECT_EQ(r.result(20).toString(), QStringLiteral("18")); // the order's planned heads
    EXPECT_FALSE(r.result(30).toString().isEmpty());          // the species' description
    EXPECT_EQ(r.result(32)[QStringLiteral("text")].toString(),
              QStringLiteral("Deseja Gerar Pesagens para o Lote selecionado?"));
    EXPECT_EQ(r.result(34)[QStringLiteral("text")].toString(), QStringLiteral("Processamento Concluído com Sucesso! "));
    EXPECT_EQ(r.result(42)[QStringLiteral("text")].toString(), QStringLiteral("Deseja Desfazer o Processo? "));
    EXPECT_EQ(r.result(44)[QStringLiteral("text")].toString(), QStringLiteral("Processamento Concluído com Sucesso! "));
    EXPECT_FALSE(r.result(47).toBool()); // undo disabled after it ran
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("gera.png"))).isNull());
    // Four heads of 104 to 157 kg a side generated on the lot with its start, the newest two undone.
    EXPECT_EQ(db.scalar(QStringLiteral("select string_agg(carcaca1 || '/' || carcaca2 || ' ' || "
                                       "(peso1 between 104 and 157 and peso2 >= peso1) || ' ' || origem, ', ' "
                                       "order by id_carcaca_pesagem) from zorva_pec.carcaca_pesagem "
                                       "where id_lote_abate = %1")
                            .arg(lote)),
              QStringLiteral("1/2 true M, 3/4 true M"));
    EXPECT_NE(
        db.scalar(QStringLiteral("select data_inicio from zorva_pec.lote_abate where id_lote_abate = %1").arg(lote)),
        QString());
}

} // namespace
