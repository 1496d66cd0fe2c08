// The bank tabs of "Modalidade de Pagamento" as the payables menu reaches them in the library the
// host loads: a stored Safra slip opens on its only sub-tab with its form of posting from the
// bank's list, and an HSBC line switched to a savings credit is stored with its new code and text
// and the title's grid shows it.
#include "HostDriver.h"
#include "TestDatabase.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testing_support::HostRun;
using testing_support::rowsOf;
using testing_support::runHost;
using testing_support::TestDatabase;

namespace {

// Builds the host's script: a shared opening that finds the title by its Sequencial_Titulo_Pagar,
// opens it for change and reaches the modality window, followed by the steps of the test. Only the
// opening fills in titulo, so passos must arrive with its own %1 already replaced.
QString roteiro(const char *titulo, const QString &passos)
{
    // These ten steps come before any step of a test, so the first line of passos is result 11. A
    // step added or removed here shifts every result number the tests read.
    return QStringLiteral(R"(
window "Título a Pagar"
select ComboBox1 Sequencial_Titulo_Pagar
focus Word_Search
type "%1"
click B_Pesquisa
click B_Altera
window "Título Pagar Detalhe"
select PageControl1 "Modalidade Pagamento"
click SpeedButton2
window "Modalidade de Pagamento"
)")
               .arg(QLatin1String(titulo)) +
           passos;
}

TEST(ModalityTabsDrivenTest, AStoredSafraSlipOpensOnItsOnlySubTab)
{
    // The directory is deleted with this object, so it has to live until the grabbed image has
    // been read at the end.
    QTemporaryDir dir;
    const HostRun r = runHost(testing_support::entryArgs(ZORVA_CATTLEBILLING_PATH, "ex_titulo_pagar",
                                                         {QStringLiteral("--company"), QStringLiteral("1")}),
                              roteiro("15", QStringLiteral(R"(items PageControl1
items pgcSafraTipoDocumentos
text cmbSafraModalidade
grab F_Titulo_Pagar_Detalhe_Modalidade %1/safra.png
close F_Titulo_Pagar_Detalhe_Modalidade
closed F_Titulo_Pagar_Detalhe_Modalidade
window "Título Pagar Detalhe"
close F_Titulo_Pagar_Detalhe
)")
                                                .arg(dir.path())));
    ASSERT_TRUE(r.ok()) << r.log();
    // Result 11 is the first step after the opening, the items of PageControl1; the sub-tabs are
    // 12 and the combo's text 13.
    EXPECT_EQ(r.result(11).toVariant().toStringList(), QStringList{QStringLiteral("Safra")}) << r.log();
    EXPECT_EQ(r.result(12).toVariant().toStringList(), QStringList{QStringLiteral("Liquidação de cobrança")})
        << r.log();
    EXPECT_EQ(r.result(13).toString(), QStringLiteral("Liquidação de Títulos do Próprio Banco")) << r.log();
    // A QImage is null when its file is missing or cannot be decoded, so this shows that the grab
    // wrote a real picture.
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("safra.png"))).isNull());
}

TEST(ModalityTabsDrivenTest, AnHsbcLineTakesTheChosenFormAndTheGridShowsIt)
{
    auto &db = TestDatabase::instance();
    QTemporaryDir dir;
    const HostRun r = runHost(testing_support::entryArgs(ZORVA_CATTLEBILLING_PATH, "ex_titulo_pagar",
                                                         {QStringLiteral("--company"), QStringLiteral("1")}),
                              roteiro("20", QStringLiteral(R"(select DBComboBox2 "Crédito em Conta Poupança"
items PageControl3
grab F_Titulo_Pagar_Detalhe_Modalidade %1/hsbc.png
click B_Grava
closed F_Titulo_Pagar_Detalhe_Modalidade
window "Título Pagar Detalhe"
shows DBGrid3 "Crédito em Conta Poupança"
close F_Titulo_Pagar_Detalhe
)")
                                                .arg(dir.path())));
    ASSERT_TRUE(r.ok()) << r.log();
    // The select is step 11 and the items step 12, so this sub-tab is read after the new form is
    // chosen but before B_Grava stores it.
    EXPECT_EQ(r.result(12).toVariant().toStringList(), QStringList{QStringLiteral("Crédito em Conta Poupança")})
        << r.log();
    // Read from the database rather than the window, after the run has ended. In SQL a null in any
    // of the three columns makes the whole joined text null, so one comparison also catches a
    // column left unfilled.
    EXPECT_EQ(db.scalar(QStringLiteral("select modalidade_pagamento || '|' || descricao_modalidade || '|' || "
                                       "tipo_conta from zorva_fin.titulo_pagar_modalidade where "
                                       "id_titulo_pagar_modalidade = 618")),
              QStringLiteral("05|Crédito em Conta Poupança|2"));
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("hsbc.png"))).isNull());
}

} // namespace
