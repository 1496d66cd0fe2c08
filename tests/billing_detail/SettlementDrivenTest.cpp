// The settlement form as a clerk meets it in the library the host loads: from the billing list's
// "Detalhe" on a demo order, its settlements and invoices, the order's detail and the shortcuts.
#include "../billing_list/DemoWeek.h"
#include "HostDriver.h"
#include "PapelLogin.h"
#include "QStringPrinter.h"

#include <QImage>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testing_support::driveBillingList;
using testing_support::HostRun;

namespace {

QStringList linhas(const QJsonValue &celulas)
{
    QStringList out;
    for (const QJsonValue &linha : celulas[QStringLiteral("rows")].toArray()) {
        QStringList textos;
        for (const QJsonValue &t : linha.toArray())
            textos << t.toString();
        out << textos.join(u'|');
    }
    return out;
}

TEST(SettlementDrivenTest, DetailShowsTheSettlementsTheOrdersDetailAndTheShortcuts)
{
    demoWeekToToday();
    testing_support::criaPapelLogin(QStringLiteral("acerto_conduzido"), QStringLiteral("Porteira.Azul8"));
    QTemporaryDir dir;
    // Order 5 (fifth row) has a closed settlement with return invoices and a cancelled one
    // whose two lots came with different producer invoices.
    const QString script = QStringLiteral(R"(
window "Faturamento de Entrada"
focus DBGrid1
key Ctrl+Home Down Down Down Down
focused
click B_Altera
window "Detalhes do Faturamento de Entrada"
text DBEdit_Numero
cells DBGrid1
cells DBGridDevolucoes
text B_Encerrar
enabled SpeedButton6
grab F_FaturamentoDetalhe %1/detalhe.png
click B_Grava
window "Detalhe das Ordens de Compra de Matéria Prima"
close
window "Detalhes do Faturamento de Entrada"
focus DBGrid1
key Ctrl+Shift+F1
window F_LoginFaturamento
focus Edit1
key Ctrl+A
type acerto_conduzido
focus Edit2
type Porteira.Azul8
key Return
window "Atalhos para o Faturamento de Entrada"
enabled SpeedButton3
enabled SpeedButton5
close
window "Detalhes do Faturamento de Entrada"
close
window "Faturamento de Entrada"
)")
                               .arg(dir.path());
    const HostRun r = driveBillingList(script);
    ASSERT_TRUE(r.ok()) << r.log();
    EXPECT_EQ(r.result(7).toString(), QStringLiteral("5")) << r.log();
    const QStringList acertos = linhas(r.result(8));
    ASSERT_EQ(acertos.size(), 2) << r.log();
    const QJsonValue cores = r.result(8)[QStringLiteral("foreground")];
    // The closed settlement is green; the cancelled one, still open, keeps the grid's colour.
    EXPECT_TRUE(cores.toArray().first().toArray().first().toString().contains(QStringLiteral("#008000")) ||
                cores.toArray().first().toArray().first().toString().contains(QStringLiteral("green")))
        << r.log();
    const QStringList notas = linhas(r.result(9));
    EXPECT_GE(notas.size(), 3) << r.log(); // its entry invoice and the two return invoices
    EXPECT_EQ(r.result(10).toString(), QStringLiteral("Liberar"));
    EXPECT_TRUE(r.result(11).toBool());
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("detalhe.png"))).isNull());
    EXPECT_FALSE(r.result(27).toBool());
    EXPECT_FALSE(r.result(28).toBool());
}

} // namespace
