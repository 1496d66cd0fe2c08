// The financial documents of a settlement ("Imprime Documentos Financeiros" of the settlement
// form): the receipt, the rural promissory note in both models and the promissory note, read from
// the report engine's page model in Portuguese and, for the company's country 5860, in Spanish;
// the receipt's reference text over one and three instalments; an instalment without a payable
// title left out; the messages of a company without its ICMS group or transfer nature; the
// published methods and the fixed registry of invoice print routines.
#include "Builders.h"
#include "DocumentosFinanceiros.h"
#include "QStringPrinter.h"
#include "TestDatabase.h"
#include "TextosImpressos.h"
#include "U_RFaturamentoEntrada.h"
#include "U_ZORVA.h"
#include "controls/DBNumericEdit.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"
#include "report/Document.h"
#include "ui/ScriptedUi.h"

#include <QCheckBox>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace testing_support;
using platform::Currency;
using platform::report::Document;
using platform::report::PageItem;
namespace ui = platform::ui;

namespace {

// Takes several statements in one text, separated by semicolons, as SetUp and TearDown pass them.
void exec(const QString &texto)
{
    TestDatabase::instance().exec(texto);
}

using billing_test::textos;

// A settlement of 3,000.00 net posted into its entry invoice 7001 of 06/01/2026 (20 head), with
// instalments each carrying a payable title of the invoice.
class FinancialDocumentsTest : public testing::Test {
protected:
    // The order of these members matters: the order is built from the company and the rancher, the
    // settlement from the order and the invoice from the settlement. C++ destroys them in reverse,
    // so each goes before the one it was built from.
    Empresa empresa;
    Pecuarista pecuarista{
        PecuaristaDados{.nome = QStringLiteral("João da Silva Teste"), .cpfCnpj = QStringLiteral("12345678909")}};
    OrdemCompra ordem{empresa, pecuarista};
    Acerto acerto{ordem};
    NotaEntrada nota{acerto, NotaEntradaDados{.numero = 7001}};
    ParametrosVendas vendas{empresa, ParametrosVendasDados{.utilizaNfe = 1, .ambiente = 1}};
    // Takes the place of the user: it keeps the messages shown and runs the function given to
    // onModal when a modal window opens.
    ui::ScriptedUi ui;
    // Held one by one so a test can drop its last payment line with pop_back.
    std::vector<std::unique_ptr<FormaPagamentoAcerto>> linhas;
    int titulos = 0;

    static void SetUpTestSuite() { attachLibrary(); }
    void SetUp() override
    {
        // %1 is the settlement, %2 the invoice and %3 the company; arg() fills every occurrence of
        // a number at once. The net value, the invoice total and their link all say 3000, so
        // instalments adding up to 3000 reach the balance. ICMS group 1 avoids the warning at
        // show, modelo_npr 0 chooses the first rural note, and a null country gives Portuguese.
        exec(QStringLiteral(
                 "update zorva_pec.acerto set valor_liquido = 3000 where id_acerto = %1;"
                 "update zorva_mat.nota_entrada set data_emissao = date '2026-01-06', total_produtos = 3000 "
                 " where sequencial_nota_entrada = %2;"
                 "insert into zorva_pec.acerto_nota_fiscal (id_acerto_nota_fiscal, id_acerto, tipo_nota, "
                 "  sequencial_nota_entrada, valor) values (nextval('zorva_pec.sq_acerto_nota_fiscal'), %1, 'F', %2, "
                 "  3000);"
                 "insert into zorva_pec.item_especie_nota (id_item_especie_nota, sequencial_nota_entrada, "
                 "  id_especie_gado, quantidade, valor_total) values (nextval('zorva_pec.sq_acerto_nota_fiscal') + "
                 "  900000, %2, 1, 20, 3000);"
                 "update zorva_pec.parametros set sequencial_grupo_icms = 1, modelo_npr = 0, "
                 "  observacao_npr = 'Pagamento conforme contrato' where codigo_empresa = %3;"
                 "update zorva.config_zorva set codigo_pais_empresa = null")
                 .arg(acerto.id())
                 .arg(nota.sequencial())
                 .arg(empresa.codigo()));
    }
    void TearDown() override
    {
        // Runs before the fixture's members are destroyed, so the rows written by hand go while
        // their settlement and invoice still exist. The country is a setting without a company and
        // would otherwise carry Spanish into the next test.
        exec(QStringLiteral("update zorva.config_zorva set codigo_pais_empresa = null;"
                            "delete from zorva_pec.item_especie_nota where sequencial_nota_entrada = %2;"
                            "delete from zorva_pec.acerto_nota_fiscal where id_acerto = %1;"
                            "delete from zorva_fin.titulo_pagar where sequencial_nota_entrada = %2")
                 .arg(acerto.id())
                 .arg(nota.sequencial()));
        linhas.clear();
    }

    // An instalment due on `vencimento` with its payable title (or none), of kind "C".
    void parcela(const char *valor, QDate vencimento, bool comTitulo = true)
    {
        FormaPagamentoAcertoDados d;
        d.data = vencimento;
        d.valor = QString::fromLatin1(valor);
        d.situacao = QStringLiteral("C");
        if (comTitulo) {
            // Gives each title its own key: for settlement 12 the second title is 880000 + 120 + 2
            // = 880122. Settlement 13 starts at 880131, so up to ten titles of one settlement keep
            // clear of the next one's.
            d.tituloPagar = 880000 + acerto.id() * 10 + ++titulos;
            // The supplier is copied from the invoice's row, so title and invoice name the same
            // one. Without that row the select would insert nothing.
            exec(QStringLiteral("insert into zorva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, "
                                "  codigo_fornecedor, sequencial_nota_entrada, data_emissao, data_vencimento, valor) "
                                "select %1, %2, codigo_fornecedor, %3, date '2026-01-07', date '%4', %5 "
                                "  from zorva_mat.nota_entrada where sequencial_nota_entrada = %3")
                     .arg(d.tituloPagar)
                     .arg(empresa.codigo())
                     .arg(nota.sequencial())
                     .arg(vencimento.toString(Qt::ISODate), QString::fromLatin1(valor)));
        }
        linhas.push_back(std::make_unique<FormaPagamentoAcerto>(acerto, d));
    }
    // Call it before janela(), since the tests open a new window for each language.
    static void espanhol() { exec(QStringLiteral("update zorva.config_zorva set codigo_pais_empresa = 5860")); }

    // Opens the window as its caller would: the three keys are set first, because FormShow already
    // uses them, for example to warn about a company without an ICMS group.
    std::unique_ptr<TF_RFaturamentoEntrada> janela()
    {
        auto j = ui::make<TF_RFaturamentoEntrada>();
        j->IdAcerto = acerto.id();
        j->IdOrdemCompra = ordem.id();
        j->CodigoEmpresa = empresa.codigo();
        j->FormShow(j.get());
        return j;
    }
    // The document a preview of the chosen radio button shows.
    Document previa(TF_RFaturamentoEntrada &j, QRadioButton *documento, platform::report::Report *relatorio)
    {
        documento->click();
        Document impresso;
        // Tells a preview that never opened from one with an empty document; if none opened, the
        // failure shows the last message, which usually holds the reason.
        bool mostrado = false;
        // Copies the pages while the preview is open, then closes it with a cancel so the test
        // doesn't wait for a user.
        ui.onModal([&](QDialog &) {
            impresso = relatorio->document();
            mostrado = true;
            return int(ui::mrCancel);
        });
        // The preview is modal, so the function above has already run when this call returns.
        j.B_Visualiza->performClick();
        EXPECT_TRUE(mostrado) << ui.lastMessage().toStdString();
        return impresso;
    }
};

// Checks the receipt's wording without a window or database. With one instalment the text is
// "total"; with more it is "parcial" until the accumulated value reaches the reference value, then
// "saldo". The first copy is measured against the net value and the second against the invoice's
// value.
TEST(FinancialDocumentsRules, ReceiptReferenceTextByInstalmentsAndLanguage)
{
    const QDate emissao(2026, 1, 6);
    // The first two rows tell the copies apart: 3000 equals the net value but not the invoice's
    // 3100 in copy 1, and the invoice's value but not the net 2900 in copy 2. In the third, a
    // single instalment one cent short gets no text at all. The Spanish rows keep the exact blanks
    // and accents, which differ between the copies, so they must not be tidied.
    const struct {
        bool espanhol;
        int via, parcelas;
        const char *liquido, *nota, *acumulado;
        std::optional<QString> esperado;
    } casos[] = {
        {false, 1, 1, "3000", "3100", "3000", QStringLiteral("total líquido da NFe 7001 de 06/01/2026")},
        {false, 2, 1, "2900", "3000", "3000", QStringLiteral("total líquido da NFe 7001 de 06/01/2026")},
        {false, 1, 1, "3000", "3000", "2999.99", std::nullopt},
        {false, 1, 3, "3000", "3000", "1000", QStringLiteral("parcial do total líquido da NFe 7001 de 06/01/2026")},
        {false, 1, 3, "3000", "3000", "3000", QStringLiteral("saldo do total líquido da NFe 7001 de 06/01/2026")},
        {true, 1, 1, "3000", "3000", "3000", QStringLiteral("total liquido de la factura  7001 de 06/01/2026")},
        {true, 2, 1, "3000", "3000", "3000", QStringLiteral("total líquido de la factura  7001 de 06/01/2026")},
        {true, 1, 3, "3000", "3000", "2000",
         QStringLiteral("parcial do total líquido de la factura   7001 de 06/01/2026")},
        {true, 2, 3, "3000", "3000", "2000",
         QStringLiteral("parcial do total líquido de la factura  7001 de 06/01/2026")},
        {true, 2, 3, "3000", "3000", "3000",
         QStringLiteral("saldo do total líquido de la factura  7001 de 06/01/2026")},
    };
    for (const auto &c : casos) {
        ReferenciaRecibo r;
        r.espanhol = c.espanhol;
        r.via = c.via;
        r.parcelas = c.parcelas;
        r.liquido = Currency::fromText(QString::fromLatin1(c.liquido));
        r.valorNota = Currency::fromText(QString::fromLatin1(c.nota));
        r.acumulado = Currency::fromText(QString::fromLatin1(c.acumulado));
        r.tipoNota = QStringLiteral("NFe");
        r.numero = QStringLiteral("7001");
        r.emissao = emissao;
        // The values after the comparison name the failing row, run together: the first one would
        // show "false113000".
        EXPECT_EQ(TextoReferenciaRecibo(r), c.esperado) << c.espanhol << c.via << c.parcelas << c.acumulado;
    }
}

TEST(FinancialDocumentsRules, PublishedHelpers)
{
    using J = TF_RFaturamentoEntrada;
    // Consecutive numbers shrink to "first a last" and the groups are joined with " e "; 507 has
    // no neighbour and stands alone.
    EXPECT_EQ(J::ConcatenaNumeros({501, 502, 503, 507, 509, 510}), QStringLiteral("501 a 503 e 507 e 509 a 510"));
    // A repeated number neither breaks a run nor makes one: 7, 7, 8 is still "7 a 8", and 7, 7 is
    // just "7", not "7 a 7".
    EXPECT_EQ(J::ConcatenaNumeros({7, 7, 8}), QStringLiteral("7 a 8"));
    EXPECT_EQ(J::ConcatenaNumeros({7, 7}), QStringLiteral("7"));
    EXPECT_EQ(J::ConcatenaNumeros({}), QString());
    const struct {
        const char *valor, *truncado;
    } truncados[] = {{"10.999", "10.99"}, {"10.9999", "10.99"}, {"0.0199", "0.01"}, {"5", "5"}, {"-1.239", "-1.23"}};
    // Digits after the second decimal are dropped, not rounded, and towards zero: 10.999 gives
    // 10.99 rather than 11.00, and -1.239 gives -1.23 rather than -1.24.
    for (const auto &t : truncados)
        EXPECT_EQ(J::Truncar(Currency::fromText(QString::fromLatin1(t.valor))),
                  Currency::fromText(QString::fromLatin1(t.truncado)))
            << t.valor;
    EXPECT_EQ(J::DiaExtensoEspanhol(1), QStringLiteral("Uno"));
    EXPECT_EQ(J::DiaExtensoEspanhol(16), QStringLiteral("Dieciséis"));
    EXPECT_EQ(J::DiaExtensoEspanhol(31), QStringLiteral("Treinta y uno"));
    // Zero is no day of a month and gives an empty text.
    EXPECT_EQ(J::DiaExtensoEspanhol(0), QString());
    // The hyphen goes before the last digit; a number that already has it comes back unchanged.
    EXPECT_EQ(MascaraRegistro5860(QStringLiteral("80012345-6")), QStringLiteral("80012345-6"));
    EXPECT_EQ(MascaraRegistro5860(QStringLiteral("800123456")), QStringLiteral("80012345-6"));
}

TEST_F(FinancialDocumentsTest, CpfAndCnpjAreWrittenWithTheirSeparators)
{
    // The database function, not C++ code, does the formatting. Eleven digits are written as a CPF
    // and fourteen as a CNPJ, and a number already separated stays the same. The third row has ten
    // digits, having lost its leading zero, and gets it back: 2345678909 becomes 023.456.789-09.
    const struct {
        const char *documento, *escrito;
    } casos[] = {{"12345678909", "123.456.789-09"},
                 {"123.456.789-09", "123.456.789-09"},
                 {"2345678909", "023.456.789-09"},
                 {"90845205000160", "90.845.205/0001-60"},
                 {"90.845.205/0001-60", "90.845.205/0001-60"}};
    for (const auto &c : casos)
        EXPECT_EQ(TestDatabase::instance().scalar(
                      QStringLiteral("select zorva_pec.formata_cpf_cnpj('%1')").arg(QLatin1String(c.documento))),
                  QLatin1String(c.escrito))
            << c.documento;
}

// The instalment of 3000.00 alone reaches the net value, so it can't be "parcial"; the second
// payment line only decides between "saldo" and "total". Removing that line and opening a new
// window then gives "total".
TEST_F(FinancialDocumentsTest, ReceiptOfOneInstalmentNamesTheInvoiceAndTheKindOfNote)
{
    parcela("3000.00", QDate(2026, 2, 10));
    parcela("50.00", QDate(2026, 2, 11), false); // no payable title: not printed
    auto j = janela();
    const Document d = previa(*j, j->RadioButton3, j->ppRecibo);
    ASSERT_EQ(d.pageCount(), 1);
    // n counts every payment line, so the one printed is the "saldo" of two.
    EXPECT_EQ(textos(d, QStringLiteral("ppTextReferenciaVia1")),
              QStringList{QStringLiteral("saldo do total líquido da NFe 7001 de 06/01/2026")});
    EXPECT_EQ(textos(d, QStringLiteral("ppTextValorVia1")), QStringList{QStringLiteral("3.000,00")});
    EXPECT_EQ(textos(d, QStringLiteral("ppTextSifraoVia2")), QStringList{QStringLiteral("R$")});
    EXPECT_EQ(textos(d, QStringLiteral("ppTextExtensoVia1")), QStringList{QStringLiteral("(TRÊS MIL REAIS)")});
    EXPECT_EQ(textos(d, QStringLiteral("ppTextNomeVia2")), QStringList{QStringLiteral("João da Silva Teste")});
    EXPECT_EQ(textos(d, QStringLiteral("ppTextCpfCnpjVia1")), QStringList{QStringLiteral("123.456.789-09")});
    // Both copies are printed on the same page, so the first page must hold the titles of each.
    for (const char *fixo : {"  Recibo", "Valor Recebido", "1ª Via", "2ª Via", "Cópia",
                             "DECLARO, para os devidos fins de direito, ter recebido da firma"})
        EXPECT_NE(d.pages.first().findText(QString::fromUtf8(fixo)), nullptr) << fixo;

    // Only the instalment: the net value, "total"; with the invoices off, "NFF".
    linhas.pop_back();
    // Switches electronic invoices off for this company only; the window opened next must name the
    // note differently for the same invoice.
    exec(QStringLiteral("update zorva_ven.parametros set utiliza_nfe = 0 where codigo_empresa = %1")
             .arg(empresa.codigo()));
    auto k = janela();
    const Document d2 = previa(*k, k->RadioButton3, k->ppRecibo);
    EXPECT_EQ(textos(d2, QStringLiteral("ppTextReferenciaVia2")),
              QStringList{QStringLiteral("total líquido da NFF 7001 de 06/01/2026")});
}

// The accumulated value runs 1000, 2000, 3000 against a net value of 3000, so two receipts are
// "parcial" and the last is "saldo".
TEST_F(FinancialDocumentsTest, ReceiptsOfThreeInstalmentsRunToTheBalanceAgainInEveryPreview)
{
    parcela("1000.00", QDate(2026, 2, 10));
    parcela("1000.00", QDate(2026, 3, 10));
    parcela("1000.00", QDate(2026, 4, 10));
    auto j = janela();
    const QStringList esperado = {QStringLiteral("parcial do total líquido da NFe 7001 de 06/01/2026"),
                                  QStringLiteral("parcial do total líquido da NFe 7001 de 06/01/2026"),
                                  QStringLiteral("saldo do total líquido da NFe 7001 de 06/01/2026")};
    EXPECT_EQ(textos(previa(*j, j->RadioButton3, j->ppRecibo), QStringLiteral("ppTextReferenciaVia1")), esperado);
    // Uses the same window on purpose: if the sum of the first preview were kept, the first
    // receipt here would start at 4000 instead of 1000.
    EXPECT_EQ(textos(previa(*j, j->RadioButton3, j->ppRecibo), QStringLiteral("ppTextReferenciaVia1")), esperado)
        << "a second preview counts from nothing again";

    espanhol();
    auto k = janela();
    const Document d = previa(*k, k->RadioButton3, k->ppRecibo);
    // The first copy has three blanks before the number and the second copy two, as in the table
    // of the text rules.
    EXPECT_EQ(textos(d, QStringLiteral("ppTextReferenciaVia1")).first(),
              QStringLiteral("parcial do total líquido de la factura   7001 de 06/01/2026"));
    EXPECT_EQ(textos(d, QStringLiteral("ppTextReferenciaVia2")).last(),
              QStringLiteral("saldo do total líquido de la factura  7001 de 06/01/2026"));
    EXPECT_EQ(textos(d, QStringLiteral("ppTextExtensoVia1")).first(), QStringLiteral("(MIL REALES)"));
}

TEST_F(FinancialDocumentsTest, RuralNoteModelOneInBothLanguages)
{
    // Half the net value plus some cents, due on the first: the amount in words must come from the
    // instalment and not from the settlement, and the day must be written "Um".
    parcela("1500.50", QDate(2026, 2, 1));
    auto j = janela();
    const Document d = previa(*j, j->RadioButton2, j->ppNotaPromissoriaRural);
    ASSERT_EQ(d.pageCount(), 1);
    EXPECT_EQ(textos(d, QStringLiteral("ppTextDiaExtensoVia1")), QStringList{QStringLiteral("Um")});
    EXPECT_EQ(textos(d, QStringLiteral("ppLabelDiasMesVia1")), QStringList{QStringLiteral(" dia(s) do mes de ")});
    EXPECT_EQ(textos(d, QStringLiteral("ppTextMesAnoVia2")), QStringList{QStringLiteral("FEVEREIRO de 2026")});
    EXPECT_EQ(textos(d, QStringLiteral("ppTextExtensoVia1")),
              QStringList{QStringLiteral("(MIL E QUINHENTOS REAIS E CINQUENTA CENTAVOS)")});
    // The head count comes from the invoice's item row written in SetUp, and the number from the
    // invoice itself.
    EXPECT_EQ(textos(d, QStringLiteral("ppTextCabecasVia1")), QStringList{QStringLiteral("20")});
    EXPECT_EQ(textos(d, QStringLiteral("ppTextFaturaVia1")), QStringList{QStringLiteral("7001")});
    // Only the presence of one key is checked; its value is left open.
    EXPECT_EQ(textos(d, QStringLiteral("ppTextChaveVia2")).size(), 1);
    EXPECT_NE(d.pages.first().findText(QStringLiteral("em escritório na praça de sua emissão.")), nullptr);
    EXPECT_NE(d.pages.first().findText(QStringLiteral("   Nota Promissória Rural ")), nullptr);

    espanhol();
    auto k = janela();
    const Document e = previa(*k, k->RadioButton2, k->ppNotaPromissoriaRural);
    EXPECT_EQ(textos(e, QStringLiteral("ppTextDiaExtensoVia1")), QStringList{QStringLiteral("Uno")});
    EXPECT_EQ(textos(e, QStringLiteral("ppLabelDiasMesVia1")), QStringList{QStringLiteral(" dia(s) del mes de ")});
    EXPECT_EQ(textos(e, QStringLiteral("ppTextMesAnoVia1")), QStringList{QStringLiteral("FEBRERO de 2026")});
    // For country 5860 the rancher's 12345678909 gets a single hyphen before its last digit, not
    // the separators of a CPF.
    EXPECT_EQ(textos(e, QStringLiteral("ppTextCpfCnpjVia1")), QStringList{QStringLiteral("1234567890-9")});
    // Only the beginning is compared, so the wording of the cents is not fixed here; a failure
    // prints the whole text.
    EXPECT_TRUE(textos(e, QStringLiteral("ppTextExtensoVia1")).first().startsWith(QStringLiteral("(MIL QUINIENTOS")))
        << textos(e, QStringLiteral("ppTextExtensoVia1")).join(u'|').toStdString();
    EXPECT_EQ(e.pages.first().findName(QStringLiteral("ppShapeLogoVia1")), nullptr) << "the logo frame is hidden";
}

// The second model prints one note however many instalments there are, and adds the contract as a
// second page when the box is ticked. The note shows only the newest instalment, while the
// contract lists them all.
TEST_F(FinancialDocumentsTest, RuralNoteModelTwoPrintsTheFirstTitleAndTheContractOnlyWhenAsked)
{
    // modelo_npr 1 selects the second model. The branch and account are filled in because the
    // contract's payment clause quotes them.
    exec(
        QStringLiteral("update zorva_pec.parametros set modelo_npr = 1 where codigo_empresa = %1;"
                       "update zorva_mat.fornecedor set codigo_agencia = '1234', conta_corrente_fornecedor = '56789-0' "
                       " where id_entidade = %2")
            .arg(empresa.codigo())
            .arg(pecuarista.idEntidade()));
    // Together the two make the net value of 3000, which the contract states; they differ in
    // amount and month so that the test can tell which one the note took.
    parcela("1000.00", QDate(2026, 2, 10));
    parcela("2000.00", QDate(2026, 3, 12));
    auto j = janela();
    EXPECT_TRUE(j->v_utiliza_npr_contrato);
    j->RadioButton2->click();
    // Choosing the rural note must show the box but leave it unticked, so the contract is printed
    // only on request.
    EXPECT_FALSE(j->CheckBoxContrato->isHidden());
    EXPECT_FALSE(j->CheckBoxContrato->isChecked());
    const Document semContrato = previa(*j, j->RadioButton2, j->ppNotaPromissoriaRural2);
    EXPECT_EQ(semContrato.pageCount(), 1);
    // The newest instalment's title.
    EXPECT_EQ(textos(semContrato, QStringLiteral("ppTextValorVia1")), QStringList{QStringLiteral("2.000,00")});
    EXPECT_EQ(textos(semContrato, QStringLiteral("ppTextVencimentoExtensoVia2")),
              QStringList{QStringLiteral("Doze dia(s) do mês de MARÇO de 2026")});
    EXPECT_EQ(textos(semContrato, QStringLiteral("ppTextCabecasVia1")),
              QStringList{QStringLiteral("20 (vinte) BOVINOS para abate")});
    EXPECT_EQ(textos(semContrato, QStringLiteral("ppTextObservacaoVia1")),
              QStringList{QStringLiteral("Pagamento conforme contrato")});

    // From here the preview button is pressed directly, without previa(), which would first click
    // the radio button again.
    j->CheckBoxContrato->setChecked(true);
    Document comContrato;
    ui.onModal([&](QDialog &) {
        comContrato = j->ppNotaPromissoriaRural2->document();
        return int(ui::mrCancel);
    });
    j->B_Visualiza->performClick();
    // Stops the test here if the contract page is absent, since the checks below read it.
    ASSERT_EQ(comContrato.pageCount(), 2);
    // The pieces of the contract are joined with blanks, so the phrases below are searched in one
    // text whichever piece holds them.
    const QString contrato = textos(comContrato, QStringLiteral("ppMemoContrato")).join(u' ');
    // The amounts and dates come from the fixture: the net value in figures and words, both
    // instalments from the earlier to the later, and the 20 head. The test gives a branch and an
    // account but no bank, hence "NÃO INFORMADO".
    for (const char *trecho :
         {"CAPÍTULO I - DO OBJETO", "CAPÍTULO IV - DAS DISPOSIÇÕES FINAIS", "R$ 3.000,00", "(três mil reais)",
          "7001 emitida em: 06/01/2026", "10/FEV/2026 - 1.000,00 / 12/MAR/2026 - 2.000,00",
          "conta corrente nº 56789-0, agência 1234, do banco NÃO INFORMADO", "20 (vinte)",
          "Testemunhas:", "doravante denominado VENDEDOR."})
        EXPECT_TRUE(contrato.contains(QString::fromUtf8(trecho))) << trecho << "\n" << contrato.toStdString();
    EXPECT_TRUE(textos(comContrato, QStringLiteral("ppTextTituloContrato"))
                    .join(u' ')
                    .startsWith(QStringLiteral("INSTRUMENTO PARTICULAR DE COMPRA E VENDA DE BOVINOS PARA ABATE")));
}

TEST_F(FinancialDocumentsTest, PromissoryNoteTakesTheInvoicesCurrencySymbolAndTheSpanishDays)
{
    // Index 3 on the invoice must turn the printed symbol into "G$", where the receipt test above,
    // which sets no index, gets "R$".
    exec(QStringLiteral("update zorva_mat.nota_entrada set codigo_indice = 3 where sequencial_nota_entrada = %1")
             .arg(nota.sequencial()));
    parcela("100.00", QDate(2026, 2, 21));
    // Relates the rancher's entity to the type with code 7; the type's id is looked up by that
    // code, so the test doesn't depend on how the ids were given out.
    exec(QStringLiteral("insert into zorva_ven.relacionamento_entidade (id_relacionamento_entidade, id_entidade, "
                        "id_tipo_entidade) select nextval('zorva_ven.sq_relacionamento_entidade'), %1, "
                        "id_tipo_entidade from zorva_ven.tipo_entidade where codigo_tipo_entidade = 7")
             .arg(pecuarista.idEntidade()));
    espanhol();
    auto j = janela();
    j->RadioButton1->click();
    j->NumEdit1->setValue(pecuarista.idEntidade());
    // Setting the value from code moves no focus, so the exit handler is called by hand, as if the
    // user had left the field.
    j->NumEdit1Exit(j->NumEdit1);
    const Document d = previa(*j, j->RadioButton1, j->ppNotaPromissoria);
    EXPECT_EQ(textos(d, QStringLiteral("ppLabelRSVia1")), QStringList{QStringLiteral("G$")});
    EXPECT_EQ(textos(d, QStringLiteral("ppTextDiaExtensoVia2")), QStringList{QStringLiteral("Veintiuno")});
    // This note prints the number as stored even in Spanish, unlike the rural note, which writes
    // 1234567890-9.
    EXPECT_EQ(textos(d, QStringLiteral("ppTextCpfCnpjVia1")), QStringList{QStringLiteral("12345678909")});
    // TearDown doesn't touch this table, so the test removes its own row.
    exec(QStringLiteral("delete from zorva_ven.relacionamento_entidade where id_entidade = %1")
             .arg(pecuarista.idEntidade()));
}

// Covers both configuration checks: a missing ICMS group gives a message at show and another at
// each print attempt, which it also stops; a transfer purchase without its nature gives its own
// message at show.
TEST_F(FinancialDocumentsTest, MissingIcmsGroupWarnsAtShowAndStopsThePrintAndATransferNeedsItsNature)
{
    parcela("3000.00", QDate(2026, 2, 10));
    exec(QStringLiteral("update zorva_pec.parametros set sequencial_grupo_icms = null where codigo_empresa = %1")
             .arg(empresa.codigo()));
    auto j = janela();
    // No button has been pressed yet, so the warning can only come from FormShow.
    ASSERT_FALSE(ui.messages.isEmpty());
    EXPECT_EQ(ui.messages.first().caption, QStringLiteral("Atenção"));
    EXPECT_EQ(ui.messages.first().text,
              QStringLiteral("Grupo de Icms não configurado nos parâmetros de Compra de Gado (Aba Faturamento) para a "
                             "Empresa%1.\nPara continuar faça a parametrização necessária.")
                  .arg(empresa.codigo()));
    // Forgets the warning at show, so that the count below covers the print attempt alone.
    ui.clear();
    j->RadioButton3->click();
    // Calls the handler directly so that Abort reaches the check. One message and no modal window
    // show that the print stopped before the preview.
    EXPECT_THROW(j->B_VisualizaClick(j->B_Visualiza), platform::Abort);
    EXPECT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.modalWindows.isEmpty());

    ui.clear();
    // Puts the group back first, or the ICMS warning would appear in this window too.
    exec(QStringLiteral("update zorva_pec.parametros set sequencial_grupo_icms = 1 where codigo_empresa = %1")
             .arg(empresa.codigo()));
    // Built without janela() because CompraTransferencia must be set before FormShow, where the
    // check is made.
    auto k = ui::make<TF_RFaturamentoEntrada>();
    k->IdAcerto = acerto.id();
    k->CodigoEmpresa = empresa.codigo();
    k->CompraTransferencia = 1;
    k->FormShow(k.get());
    EXPECT_EQ(ui.lastMessage(), QString(TF_RFaturamentoEntrada::kNaturezaTransferencia));
}

// Stands for a customer's print routine: it leaves the invoice number as a property on the form,
// which proves that it was called and on which window.
void rotinaDeTeste(TF_RFaturamentoEntrada **form, double nf)
{
    (*form)->setProperty("notaImpressa", nf);
}

// The configured name is compared without its outer blanks and without regard to case: "
// imprime_nota_teste " finds the routine registered as IMPRIME_NOTA_TESTE. An empty or unknown
// name calls nothing and shows the error message.
TEST_F(FinancialDocumentsTest, ImprimeNotaCallsOnlyARoutineTheLibraryCarries)
{
    auto j = janela();
    ASSERT_EQ(F_RFaturamentoEntrada, j.get());
    const struct {
        const char *nome;
        bool chamada;
    } casos[] = {{"", false}, {"rotina_que_nao_existe", false}, {"  imprime_nota_teste ", true}};
    // Registered before the first case, so the two failing names fail although a routine is
    // available.
    TF_RFaturamentoEntrada::RegistraRotinaImpressaoNotaGado(QStringLiteral("IMPRIME_NOTA_TESTE"), &rotinaDeTeste);
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        // nullif stores the empty name as null, so the first case is a configuration without any
        // routine.
        exec(QStringLiteral("update zorva.config_zorva set imprime_nota_entrada_gado = nullif('%1', '')")
                 .arg(QLatin1String(c.nome)));
        // An invalid QVariant removes the dynamic property, so a call made in an earlier case
        // can't count for this one.
        j->setProperty("notaImpressa", QVariant());
        ui.clear();
        j->ImprimeNota(7001);
        EXPECT_EQ(j->property("notaImpressa").isValid(), c.chamada);
        EXPECT_EQ(ui.lastMessage(), c.chamada ? QString() : QString(TF_RFaturamentoEntrada::kErroImpressaoNota));
    }
    // The routine was registered through the class, not the window, so it is taken out by hand.
    // The setting is cleared here too, as TearDown resets only the country.
    TF_RFaturamentoEntrada::RemoveRotinaImpressaoNotaGado(QStringLiteral("IMPRIME_NOTA_TESTE"));
    exec(QStringLiteral("update zorva.config_zorva set imprime_nota_entrada_gado = null"));
}

} // namespace
