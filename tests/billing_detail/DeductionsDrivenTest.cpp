// The deductions of a settlement as a clerk meets them in the library the host loads: Ctrl+P on
// the settlement form of demo order 2 lists the rancher's available advances, and "&Ok" with the
// rancher's settled advance posts it into the settlement's entry invoice.
#include "../billing_list/DemoWeek.h"
#include "HostDriver.h"
#include "LinhasPreservadas.h"
#include "QStringPrinter.h"
#include "TestDatabase.h"

#include <QImage>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>

using testing_support::driveBillingList;
using testing_support::HostRun;
using testing_support::TestDatabase;

namespace {

// From the billing list to "Parâmetros para o Acerto" of demo order 2 (the list's second row),
// through Ctrl+P on the order's settlement form.
QString abreParametros()
{
    return QStringLiteral(R"(
window "Faturamento de Entrada"
focus DBGrid1
key Ctrl+Home Down
click B_Altera
window "Detalhes do Faturamento de Entrada"
focus DBGrid1
key Ctrl+P
window "Parâmetros para o Acerto"
)");
}

TEST(DeductionsDrivenTest, CtrlPListsTheRanchersAvailableAdvances)
{
    demoWeekToToday();
    QTemporaryDir dir;
    const QString script = abreParametros() + QStringLiteral(R"(
cells DBGrid1
grab F_FaturamentoDetalheDesconto %1/desconto.png
close
window "Detalhes do Faturamento de Entrada"
text DBEdit_Numero
close
window "Faturamento de Entrada"
)")
                                                  .arg(dir.path());
    const HostRun r = driveBillingList(script);
    ASSERT_TRUE(r.ok()) << r.log();
    ASSERT_EQ(r.result(13).toString(), QStringLiteral("2")) << r.log();
    // The order's advance, its ICMS advance, order 3's (same head office), the financial title and
    // the order's advance for the next load.
    QStringList chaves;
    for (const QJsonValue &linha : r.result(9)[QStringLiteral("rows")].toArray())
        chaves << linha.toArray().first().toString();
    EXPECT_EQ(chaves, (QStringList{QStringLiteral("8001"), QStringLiteral("8002"), QStringLiteral("8003"),
                                   QStringLiteral("8004"), QStringLiteral("8005")}))
        << r.log();
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("desconto.png"))).isNull());
}

// The demo rows that "&Ok" on order 2's settlement changes, put back as they were when the test
// ends: the other tests of this program read the same demo settlement. Rows with a key are
// written back in place (their dependants stay), the others are replaced by their copies.
class DemoPreservado : public testing_support::LinhasPreservadas {
public:
    DemoPreservado()
    {
        const QString nota =
            QStringLiteral("sequencial_nota_entrada = (select sequencial_nota_entrada from zorva_pec.acerto "
                           "where id_ordem_compra_gado = 2)");
        guarda(QStringLiteral("zorva_pec.acerto"), QStringLiteral("id_ordem_compra_gado = 2"),
               QStringLiteral("id_acerto"));
        guarda(QStringLiteral("zorva_mat.nota_entrada"), nota, QStringLiteral("sequencial_nota_entrada"));
        guarda(QStringLiteral("zorva_fin.titulo_pagar"), QStringLiteral("sequencial_titulo_pagar = 8001"),
               QStringLiteral("sequencial_titulo_pagar"));
        guarda(QStringLiteral("zorva_pec.acerto_forma_pagamento"),
               QStringLiteral("id_acerto in (select id_acerto from zorva_pec.acerto where id_ordem_compra_gado = 2)"),
               QString());
        for (const char *t :
             {"zorva_pec.adiantamento_nota_entrada", "zorva_pec.item_especie_nota", "zorva_mat.tributacao_entrada"})
            guarda(QString::fromLatin1(t), nota, QString());
    }
};

TEST(DeductionsDrivenTest, OkTakesTheSettledAdvanceIntoThePostedInvoiceAndRebuildsThePaymentLines)
{
    demoWeekToToday();
    auto &db = TestDatabase::instance();
    const DemoPreservado preservado;
    // Order 2's settlement is posted into its entry invoice, with payment lines of its own.
    const QString nota = db.scalar(
        QStringLiteral("select sequencial_nota_entrada from zorva_pec.acerto where id_ordem_compra_gado = 2"));
    ASSERT_FALSE(nota.isEmpty());
    const QString linhasAntes = db.scalar(QStringLiteral(
        "select string_agg(id_acerto_forma_pagamento::text, ',') from zorva_pec.acerto_forma_pagamento f "
        "join zorva_pec.acerto a using (id_acerto) where a.id_ordem_compra_gado = 2"));
    QTemporaryDir dir;
    const QString script = abreParametros() + QStringLiteral(R"(
focus DBGrid1
key Ctrl+Home
click B_Adiciona
cells DBGrid2
text Edit_AdiantamentoCompra
grab F_FaturamentoDetalheDesconto %1/antes.png
click B_Ok
closed F_FaturamentoDetalheDesconto
window "Detalhes do Faturamento de Entrada"
grab F_FaturamentoDetalhe %1/depois.png
focus DBGrid1
key Ctrl+P
window "Parâmetros para o Acerto"
cells DBGrid1
)")
                                                  .arg(dir.path());
    const HostRun r = driveBillingList(script);
    ASSERT_TRUE(r.ok()) << r.log();
    // The order's settled advance (title 8001) went into the working set whole.
    const QList<QStringList> escolhidos = testing_support::rowsOf(r.result(12));
    ASSERT_EQ(escolhidos.size(), 1) << r.log();
    EXPECT_EQ(escolhidos.first().first(), QStringLiteral("8001")) << r.log();
    EXPECT_EQ(r.result(13).toString(), QStringLiteral("5.000,00")) << r.log();
    // Opened again, the dialog no longer offers what the invoice holds.
    QStringList oferecidos;
    for (const QStringList &linha : testing_support::rowsOf(r.result(22)))
        oferecidos << linha.first();
    EXPECT_EQ(oferecidos, (QStringList{QStringLiteral("8002"), QStringLiteral("8003"), QStringLiteral("8004"),
                                       QStringLiteral("8005")}))
        << r.log();
    // The entry invoice carries the advance by its title, which now belongs to it.
    EXPECT_EQ(db.scalar(QStringLiteral("select string_agg(sequencial_titulo_pagar || '=' || valor, ',') "
                                       "from zorva_pec.adiantamento_nota_entrada where sequencial_nota_entrada = %1")
                            .arg(nota)),
              QStringLiteral("8001=5000.00"));
    EXPECT_EQ(db.scalar(QStringLiteral(
                  "select sequencial_nota_entrada from zorva_fin.titulo_pagar where sequencial_titulo_pagar = 8001")),
              nota);
    // The settlement takes the advance off its net value, and its payment lines are made again
    // from the order's payment forms, on that net value and advance.
    EXPECT_EQ(db.scalar(QStringLiteral(
                  "select adiantamento_compra || '/' || valor_adiantamento || '/' || "
                  "(valor_liquido = valor_bruto - 5000)::text from zorva_pec.acerto where id_ordem_compra_gado = 2")),
              QStringLiteral("5000.00/5000.00/true"));
    const QString linhas = db.scalar(
        QStringLiteral(
            "select string_agg(round(f.percentagem, 2) || ':' || (abs(f.valor - f.percentagem * a.valor_liquido / 100) < 0.005)::text || ':' || "
            "       f.valor_adiantamento || ':' || (f.sequencial_nota_entrada = a.sequencial_nota_entrada)::text || ':' || "
            "       (f.id_acerto_forma_pagamento = any (string_to_array('%1', ',')::numeric[]))::text, ',' "
            "       order by f.id_acerto_forma_pagamento) "
            "  from zorva_pec.acerto_forma_pagamento f join zorva_pec.acerto a using (id_acerto) where a.id_ordem_compra_gado = 2")
            .arg(linhasAntes));
    const QString formas = db.scalar(QStringLiteral(
        "select string_agg(round(porcentagem, 2) || ':true:' || round(porcentagem * 5000 / 100, 2) || ':true:false', ',' "
        "       order by id_forma_pagamento_ordem_compra) "
        "  from zorva_pec.forma_pagamento_ordem_compra where id_ordem_compra_gado = 2"));
    EXPECT_FALSE(formas.isEmpty());
    EXPECT_EQ(linhas, formas);
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("depois.png"))).isNull());
}

// After "&Ok" with an expense, every window shows the settlement as the posting stored it: the
// settlement form's list and, reopened, the items window's totals, which add up to "Total Pagar".
TEST(DeductionsDrivenTest, AfterOkTheWindowsShowWhatThePostingStored)
{
    demoWeekToToday();
    auto &db = TestDatabase::instance();
    const DemoPreservado preservado;
    const QString script = abreParametros() + QStringLiteral(R"(
focus Edit_Despesa
key Ctrl+A
type 1000,00
click B_Ok
message
answer Sim
closed F_FaturamentoDetalheDesconto
window "Detalhes do Faturamento de Entrada"
cells DBGrid1
click SpeedButton5
window "Detalhe do Acerto"
text DBText_CustoLiquido
text DBText_Adiantamento
text DBText_Despesas
text DBText_TotalPagar
select PageControl1 Pagamento
cells DBGrid2
close
message
answer Sim
window "Justificativa Adiantamento Acerto"
focus edtJustificativa
type "adiantamentos conferidos"
click b_Confirmar
closed F_ItemFaturamentoDetalhe
window "Detalhes do Faturamento de Entrada"
close
window "Faturamento de Entrada"
)");
    const HostRun r = driveBillingList(script);
    ASSERT_TRUE(r.ok()) << r.log();
    const auto moeda = [](const QString &texto) {
        QString t = texto;
        t.remove(QStringLiteral("R$")).remove(u'.').replace(u',', u'.');
        return qRound64(t.trimmed().toDouble() * 100);
    };
    const QString liquido = db.scalar(QStringLiteral(
        "select valor_despesas || '/' || valor_liquido from zorva_pec.acerto where id_ordem_compra_gado = 2"));
    EXPECT_TRUE(liquido.startsWith(QStringLiteral("1000.00/"))) << liquido.toStdString();
    const qint64 guardado = moeda(liquido.section(u'/', 1).replace(u'.', u','));
    // The settlement form's list shows the stored net value.
    const QList<QStringList> acertos = testing_support::rowsOf(r.result(17));
    ASSERT_EQ(acertos.size(), 1) << r.log();
    EXPECT_EQ(moeda(acertos[0].last()), guardado) << r.log();
    // The items window's panel adds up: net cost less the advance and the expense is what is paid.
    const qint64 custoLiquido = moeda(r.result(20).toString()), adiantamento = moeda(r.result(21).toString()),
                 despesas = moeda(r.result(22).toString()), pagar = moeda(r.result(23).toString());
    EXPECT_EQ(pagar, guardado) << r.log();
    EXPECT_EQ(r.result(22).toString(), QStringLiteral("R$ 1.000,00")) << r.log();
    // The panel's net cost and the posting's net value round the Funrural each on its own base:
    // a cent may stay between them.
    EXPECT_LE(std::abs(custoLiquido - adiantamento - despesas - pagar), 1) << r.log();
}

} // namespace
