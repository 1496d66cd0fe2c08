// The trade bills of outgoing invoices as the loaded library prints them for the e-document
// console's "Documentos" (stand-in ex_duplicatas_notas): the demo's invoice 8601 with three
// instalments previewed in "Visualização", one page per instalment.
#include "HostDriver.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

TEST(TradeBillDrivenTest, TheInvoicesBillsArePreviewedOnePagePerInstalment)
{
    QTemporaryDir dir;
    const HostRun r = runHost(entryArgs(ZORVA_CATTLEBILLING_PATH, "ex_duplicatas_notas",
                                        {QStringLiteral("--company"), QStringLiteral("1"),
                                         QStringLiteral("--outgoing-invoices"), QStringLiteral("8601")}),
                              QStringLiteral(R"(
window "Visualização"
text L_Status
grab F_Preview %1/duplicata.png
close
)")
                                  .arg(dir.path()));
    ASSERT_TRUE(r.ok()) << r.log();
    EXPECT_EQ(r.result(2).toString(), QStringLiteral("Página 1 de 3")) << r.log();
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("duplicata.png"))).isNull());
}

} // namespace
