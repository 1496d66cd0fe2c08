// The daily purchase cash of a company for the seven working days from a base date: which days
// are listed (weekends and the company's holidays left out, zero where the company has no row),
// the footer sums, and a past base date typed in.
#include "Ordens.h"
#include "U_DisponibilidadeCaixaDetalhe.h"
#include "U_OrdemCompraDetalhe.h"
#include "U_ZORVA.h"
#include "controls/DBDateEdit.h"
#include "controls/DBGrid.h"
#include "controls/ToolBar.h"
#include "db/Query.h"

using namespace purchase_test;

namespace {

// The tests of this suite count their days from the server's date, so they hold on whatever day
// they run.
class PurchaseCash : public testing::Test {
protected:
    static void SetUpTestSuite() { attachLibrary(); }
};

// The next Saturday after today.
QDate proximoSabado()
{
    // Starting at tomorrow keeps the result strictly in the future: run on a Saturday, it gives
    // the one a week later. With a Saturday as base the offsets are fixed: +1 is Sunday, +2
    // Monday, +4 Wednesday, +7 the next Saturday.
    QDate d = DataHoraServidor().date().addDays(1);
    while (d.dayOfWeek() != Qt::Saturday)
        d = d.addDays(1);
    return d;
}

// One stored day of the company's cash. The amounts are SQL text placed unquoted, so a caller can
// pass "null" as well as a number with a decimal point.
void alcada(const Empresa &e, const QDate &dia, const char *previsto, const char *comprado, const char *faturado,
            const char *disponivel)
{
    sql(QStringLiteral("insert into zorva_pec.alcada_compra_diaria (id_alcada_compra_diaria, codigo_empresa, data, "
                       "caixa_previsto, valor_comprado, valor_faturado, caixa_disponivel) values "
                       "(nextval('zorva_pec.sq_alcada_compra_diaria'), %1, '%2', %3, %4, %5, %6)")
            .arg(e.codigo())
            .arg(dia.toString(Qt::ISODate))
            .arg(QString::fromLatin1(previsto), QString::fromLatin1(comprado), QString::fromLatin1(faturado),
                 QString::fromLatin1(disponivel)));
}

// The window as a caller opens it: company and base date set, then searched.
std::unique_ptr<TF_DisponibilidadeCaixaDetalhe> abre(const Empresa &e, const QDate &base)
{
    // A new window starts on the session's company and on today, so both values are replaced
    // before the search. The click handler is called directly and the window is never shown.
    auto w = ui::make<TF_DisponibilidadeCaixaDetalhe>();
    w->vCodigoEmpresa = e.codigo();
    w->cxDatalInicioVigencia->setDate(base);
    w->B_LocalizaClick(w->B_Localiza);
    return w;
}

// Each row as "yyyy-mm-dd total", with the total as the grid displays it, for example "300,25".
QStringList linhas(TF_DisponibilidadeCaixaDetalhe &w)
{
    QStringList r;
    platform::db::Query &q = *w.Q_AlcadaCompraDiaria;
    for (platform::db::RecordWalk p(q); p.next();)
        r << q.fieldByName(QStringLiteral("DATA")).asDateTime().date().toString(Qt::ISODate) + QLatin1Char(' ') +
                 q.fieldByName(QStringLiteral("VALOR_TOTAL")).displayText();
    return r;
}

TEST_F(PurchaseCash, ASaturdayListsTheNextSevenWorkingDaysOnceWithZerosWhereTheCompanyHasNoRow)
{
    ui::ScriptedUi u;
    Empresa e;
    const QDate s = proximoSabado();
    sql(QStringLiteral("insert into zorva.feriado (id_feriado, codigo_empresa, data, descricao) values "
                       "(nextval('zorva.sq_feriado'), %1, '%2', 'Feriado municipal')")
            .arg(e.codigo())
            .arg(s.addDays(4).toString(Qt::ISODate)));
    // The holiday is removed even when an assertion ends the test early. The guard is declared
    // after the company and so runs while `e` still exists.
    auto tira = qScopeGuard(
        [&] { sql(QStringLiteral("delete from zorva.feriado where codigo_empresa = %1").arg(e.codigo())); });
    alcada(e, s.addDays(1), "9", "9", "9", "9"); // Sunday: no working day
    alcada(e, s.addDays(2), "1000.50", "200", "100.25", "700.25");
    alcada(e, s.addDays(4), "9", "9", "9", "9"); // the company's holiday
    // A null amount counts as zero: 0 bought plus null billed is listed as "0,00".
    alcada(e, s.addDays(5), "2000", "0", "null", "2000");
    alcada(e, s.addDays(16), "500", "50", "50", "400"); // beyond the seven days, among the first rows
    auto w = abre(e, s);
    auto dia = [&](int n, const char *total) {
        return s.addDays(n).toString(Qt::ISODate) + QLatin1Char(' ') + QString::fromLatin1(total);
    };
    // The total is bought plus billed: 200 + 100.25 = 300.25 and 50 + 50 = 100. The seven working
    // days are 2, 3, 5, 6, 9, 10 and 11, passing over Sunday, the holiday on 4 and the weekend on
    // 7 and 8. The stored row of day 16 follows as an eighth line.
    EXPECT_EQ(linhas(*w), (QStringList{dia(2, "300,25"), dia(3, "0,00"), dia(5, "0,00"), dia(6, "0,00"), dia(9, "0,00"),
                                       dia(10, "0,00"), dia(11, "0,00"), dia(16, "100,00")}));
    // The footers add up the listed rows only: 1000.50 + 2000 + 500 = 3500.50. The nines stored on
    // the Sunday and on the holiday would show at once in the sums.
    EXPECT_EQ(w->cxGrid1->footerText(QStringLiteral("CAIXA_PREVISTO")), QStringLiteral("3.500,50"));
    EXPECT_EQ(w->cxGrid1->footerText(QStringLiteral("VALOR_FATURADO")), QStringLiteral("150,25"));
    EXPECT_EQ(w->cxGrid1->footerText(QStringLiteral("VALOR_TOTAL")), QStringLiteral("400,25"));
    // 700.25 + 2000 + 400 = 3100.25; days without a stored row add zero.
    EXPECT_EQ(w->cxGrid1->footerText(QStringLiteral("CAIXA_DISPONIVEL")), QStringLiteral("3.100,25"));
    EXPECT_EQ(w->cxGrid1->bandTitle(1), QStringLiteral("Valor a Pagar"));
    EXPECT_TRUE(u.messages.isEmpty());
}

TEST_F(PurchaseCash, ACompanyWithoutRowsGetsSevenZeroDays)
{
    ui::ScriptedUi u;
    Empresa e;
    const QDate s = proximoSabado();
    // The base date itself counts when it is a working day: Monday to Friday are 2 to 6, then
    // Monday and Tuesday are 9 and 10.
    auto w = abre(e, s.addDays(2)); // a Monday
    QStringList esperadas;
    for (int n : {2, 3, 4, 5, 6, 9, 10})
        esperadas << s.addDays(n).toString(Qt::ISODate) + QStringLiteral(" 0,00");
    EXPECT_EQ(linhas(*w), esperadas);
    EXPECT_EQ(w->cxGrid1->footerText(QStringLiteral("CAIXA_DISPONIVEL")), QStringLiteral("0,00"));
    // only the search and the close button show
    QStringList visiveis;
    // isVisibleTo() tells whether a button would show if its window did. isVisible() would be
    // false for each one here, as the window is not shown.
    for (QWidget *b : w->ToolBar1->items())
        if (b->isVisibleTo(w.get()) && qobject_cast<SpeedButton *>(b))
            visiveis << b->objectName();
    EXPECT_EQ(visiveis.size(), 2);
    EXPECT_TRUE(visiveis.contains(QStringLiteral("B_Localiza")));
    EXPECT_TRUE(visiveis.contains(QStringLiteral("B_Sair")));
}

TEST_F(PurchaseCash, APastBaseDateTypedIsRefusedAndTodayPutBackWithoutANewSearch)
{
    ui::ScriptedUi u;
    Empresa e;
    const QDate hoje = DataHoraServidor().date();
    auto w = abre(e, proximoSabado());
    const QStringList antes = linhas(*w);
    EXPECT_EQ(w->vCodigoEmpresa, double(e.codigo()));
    // The date is set from code and the change handler then called by hand, as if yesterday had
    // been typed.
    w->cxDatalInicioVigencia->setDate(hoje.addDays(-1));
    w->cxDatalInicioVigenciaPropertiesEditValueChanged(w->cxDatalInicioVigencia);
    EXPECT_EQ(u.lastMessage(), QStringLiteral("A Data Base não pode ser menor que a data de hoje!"));
    EXPECT_EQ(w->cxDatalInicioVigencia->date(), hoje);
    // The rows still belong to the Saturday searched before: putting today back does not search
    // again.
    EXPECT_EQ(linhas(*w), antes);
    // today itself is no past date
    u.clear();
    // The field holds today since the refusal, so this second call tests the boundary itself.
    w->cxDatalInicioVigenciaPropertiesEditValueChanged(w->cxDatalInicioVigencia);
    EXPECT_TRUE(u.messages.isEmpty());
    // a new window starts on the session's company and today
    auto nova = ui::make<TF_DisponibilidadeCaixaDetalhe>();
    EXPECT_EQ(nova->cxDatalInicioVigencia->date(), hoje);
    // The window keeps the company's code as a double, hence the conversion of the session's
    // value.
    EXPECT_EQ(nova->vCodigoEmpresa, EmpresaAtual().toDouble());
}

TEST_F(PurchaseCash, ThePaymentFormOpensItOnItsDueDateAndTheOrdersCompany)
{
    Calendario c;
    const qint64 id = c.ordem(QStringLiteral("PE"), 0);
    // Saturday plus three is a Tuesday. The due date has to be a working day, or it would not be
    // the first row of the list.
    const QDate vencimento = proximoSabado().addDays(3);
    sql(QStringLiteral("update zorva_pec.parametros set ativa_alcada_compra = 1 where codigo_empresa = %1")
            .arg(c.empresa.codigo()));
    const FormaPagamentoOrdem aVista(id, 1, {.data = vencimento});
    alcada(c.empresa, vencimento, "800", "100", "0", "700");
    Lista l(c.linha);
    ASSERT_TRUE(l.w.MainTable->locate(QStringLiteral("Número Ordem Compra"), id));
    bool visto = false;
    // The outer handler serves the detail; the inner one, registered just before its button is
    // clicked, serves the cash window opened on top of it.
    l.ui.onModal([&](QDialog &d) {
        auto &w = static_cast<TF_OrdemCompraDetalhe &>(d);
        l.ui.onModal([&](QDialog &caixa) {
            auto &cx = static_cast<TF_DisponibilidadeCaixaDetalhe &>(caixa);
            visto = true;
            EXPECT_EQ(cx.vCodigoEmpresa, double(c.empresa.codigo()));
            EXPECT_EQ(cx.cxDatalInicioVigencia->date(), vencimento);
            // 100 bought plus 0 billed. The other six days have no stored row and are listed with
            // zeros, which makes seven.
            EXPECT_EQ(linhas(cx).value(0), vencimento.toString(Qt::ISODate) + QStringLiteral(" 100,00"));
            EXPECT_EQ(linhas(cx).size(), 7);
            return ui::mrCancel;
        });
        w.btnDisponibilidadeCaixa->performClick();
        EXPECT_EQ(F_DisponibilidadeCaixaDetalhe, nullptr);
        return ui::mrCancel;
    });
    l.w.B_Altera->performClick();
    // Were the cash window never opened, the expectations in its handler would simply not run;
    // this flag turns that into a failure and prints the windows and the message seen instead.
    EXPECT_TRUE(visto) << l.ui.modalWindows.join(u',').toStdString() << " / " << l.ui.lastMessage().toStdString();
}

} // namespace
