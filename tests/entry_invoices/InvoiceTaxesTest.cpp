// The taxes of an entry invoice: the operation nature against the states of the company and the
// supplier, the enabling rule of the ICMS/IPI row, the other taxes' values and the country's entry
// types through their services; the nature box, the ICMS/IPI and other-tax dialogs, the NF-e locks
// and the Uruguayan taxes through the detail window; and the advance titles an invoice takes from
// its supplier's family, linked all at once under their locks.
#include "C_PesquisaGlobal5.h"
#include "ConsultaComValores.h"
#include "EntryInvoiceFixture.h"
#include "NotasEntrada.h"
#include "QStringPrinter.h"
#include "TitulosAdiantamentoNota.h"
#include "TributacaoNotaEntrada.h"
#include "U_NotaEntradaDetalhe.h"
#include "U_NotaEntradaDetalheOutraTributacao.h"
#include "U_NotaEntradaDetalheTituloAdiantamento.h"
#include "U_NotaEntradaDetalheTributacao.h"
#include "U_ZORVA.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBRadioGroup.h"
#include "core/Errors.h"
#include "db/Database.h"
#include "db/Statements.h"
#include "db/Transaction.h"
#include "ui/Guard.h"

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace entry_invoices;
using namespace testing_support;
using platform::Decimal;
namespace ui = platform::ui;
namespace tn = tributacao_nota_entrada;
namespace ta = titulos_adiantamento_nota;

namespace {

// Holds no rows or state of its own. Each test builds its data from local objects, so the order in
// which a test declares them decides the order in which they are destroyed.
class InvoiceTaxes : public testing::Test {
protected:
    // Googletest calls this once before the first test of the suite, not before each test.
    static void SetUpTestSuite() { attachLibrary(); }
};

// Entry natures of the tests' own: 9801 inside the state, 9802 outside it, 9803 import, 9804 an
// exit one inside the state.
struct Naturezas {
    // The four rows go in with one statement, so either all of them exist or none. The codes are
    // fixed numbers, which lets the tests name them directly.
    Naturezas()
    {
        exec(QStringLiteral("insert into zorva_mat.natureza_operacao (codigo_natureza_operacao, nome, operacao, "
                            "  tipo_natureza) values (9801, 'Entrada de teste no estado', 'E', 'DE'),"
                            "  (9802, 'Entrada de teste de fora', 'E', 'FE'), (9803, 'Importação de teste', 'E', 'EI'),"
                            "  (9804, 'Saída de teste', 'S', 'DE')"));
    }
    // Removes the rows by code range, so a nature added to the constructor must stay between 9801
    // and 9804 or the range must grow with it. Locals are destroyed in reverse order: a test that
    // declares Naturezas first keeps these rows until its invoice object, whose tax rows may carry
    // 9801, has been destroyed.
    ~Naturezas()
    {
        exec(QStringLiteral("delete from zorva_mat.natureza_operacao where codigo_natureza_operacao between 9801 and "
                            "9804"));
    }
};

// Runs a step inside the invoice detail opened from the list's current row, so the caller must
// have located its invoice first. The cast is unchecked: the detail has to be the dialog this
// handler receives. Returning mrCancel closes it, so whatever a test reads afterwards was saved by
// the inner dialogs and commands, not by confirming the detail.
void naDetalhe(Lista &l, const std::function<void(TF_NotaEntradaDetalhe &)> &passo)
{
    l.ui.onModal([&](QDialog &dlg) {
        passo(static_cast<TF_NotaEntradaDetalhe &>(dlg));
        return ui::mrCancel;
    });
    // The detail runs modally within this click, so the handler must already be registered. It
    // also means passo, captured by reference, is used before this function returns.
    Lista::clica(l.w.B_Altera);
}

// Tells a refusal from a normal end: only platform::Abort gives true. Another exception passes
// through and fails the test instead of being counted as a refusal.
bool aborta(const std::function<void()> &acao)
{
    try {
        acao();
    } catch (const platform::Abort &) {
        return true;
    }
    return false;
}

// Flattens both outcomes into one text, the nature's name when accepted and the refusal's message
// otherwise, so that a table can hold a single expected string per case. get_if gives null when
// the variant holds the refusal.
QString mensagem(std::variant<tn::Natureza, tn::RecusaNatureza> r)
{
    if (const auto *n = std::get_if<tn::Natureza>(&r))
        return n->nome;
    return tn::Mensagem(std::get<tn::RecusaNatureza>(r));
}

} // namespace

TEST_F(InvoiceTaxes, TheNatureMustBeOfTheKindTheStatesOfCompanyAndSupplierCallFor)
{
    // Must outlive the checks below, because both ValidaNaturezaOperacao and the lookup query read
    // these rows from the database.
    Naturezas naturezas;
    platform::db::Database &db = BaseDados();
    const QString dentro =
                      QStringLiteral("Não pode utilizar esta Natureza de Operação, pois não é de Dentro do Estado!"),
                  fora = QStringLiteral("Não pode utilizar esta Natureza de Operação, pois não é Fora do Estado!"),
                  exterior =
                      QStringLiteral("Não pode utilizar esta Natureza de Operação, pois não é Exportação/Importação !"),
                  inexistente = QStringLiteral("Natureza de Operação inexistente !");
    // The company is in MS throughout, so the supplier's state alone sets the kind wanted: MS asks
    // for DE, SP for FE and EX for EI. 9804 is of kind DE and would fit MS, but it is an exit
    // nature and is reported as nonexistent, just like 9899, which Naturezas does not insert.
    const struct {
        int natureza;
        const char *ufFornecedor;
        QString esperado;
    } casos[] = {
        {9801, "MS", QStringLiteral("Entrada de teste no estado")},
        {9802, "MS", dentro},
        {9802, "SP", QStringLiteral("Entrada de teste de fora")},
        {9801, "SP", fora},
        {9803, "EX", QStringLiteral("Importação de teste")},
        {9802, "EX", exterior},
        {9804, "MS", inexistente},
        {9899, "MS", inexistente},
    };
    // Each case prints its nature and state on failure, since the refusal messages alone would not
    // tell which row broke.
    for (const auto &c : casos)
        EXPECT_EQ(mensagem(tn::ValidaNaturezaOperacao(db, Decimal(c.natureza), QStringLiteral("MS"),
                                                      QString::fromLatin1(c.ufFornecedor))),
                  c.esperado)
            << c.natureza << " " << c.ufFornecedor;

    // the lookup offers the kind the states call for
    EXPECT_EQ(tn::TipoNaturezaEsperado(QStringLiteral("MS"), QStringLiteral("MS")), QStringLiteral("DE"));
    EXPECT_EQ(tn::TipoNaturezaEsperado(QStringLiteral("MS"), QStringLiteral("SP")), QStringLiteral("FE"));
    // EX also differs from MS, so a plain comparison of the two states would give FE. The import
    // case has to win over that comparison.
    EXPECT_EQ(tn::TipoNaturezaEsperado(QStringLiteral("MS"), QStringLiteral("EX")), QStringLiteral("EI"));
    // The order clause is appended to the service's text, so that text must end where an ORDER BY
    // may follow. The parameter carries the kind, as TipoNaturezaEsperado returns it for two equal
    // states.
    auto q = platform::db::selectRows(db, tn::SqlPesquisaNatureza(true) + QStringLiteral(" ORDER BY 2"),
                                      {{"TIPO_NATUREZA", QStringLiteral("DE")}});
    QStringList codigos;
    for (; !q->eof(); q->next())
        codigos << q->fieldByName(QStringLiteral("Código Natureza")).asString();
    // Membership is checked rather than the whole list, because the table may hold other entry
    // natures besides those of the test. 9802 must drop out by its kind, and 9804 by its operation
    // although its kind matches.
    EXPECT_TRUE(codigos.contains(QStringLiteral("9801")));
    EXPECT_FALSE(codigos.contains(QStringLiteral("9802")));
    EXPECT_FALSE(codigos.contains(QStringLiteral("9804"))) << "an exit nature";

    // the supplier's state: the property's postal code, else the entity's
    Pecuarista semCep;
    EXPECT_EQ(tn::RetornaUFFornecedor(db, semCep.idEntidade(), semCep.idPropriedadeRural()), QStringLiteral("MS"));
    // Property id 0 means no property, and the state then comes from the entity. With both ids 0
    // the result is an empty text, not an exception.
    EXPECT_EQ(tn::RetornaUFFornecedor(db, semCep.idEntidade(), 0), QStringLiteral("MS"));
    EXPECT_EQ(tn::RetornaUFFornecedor(db, 0, 0), QString());
}

TEST_F(InvoiceTaxes, TheTaxAndTaxationTypesEnableTheRateTheValueAndTheCorrespondingRate)
{
    using E = tn::Estado;
    // The first two columns are the input, the others the expected result. Substituição is off
    // exactly in the rows of tax 2. The final taxation differs from the one given only in 2/5,
    // which falls back to 1 and so takes the same three states as 2/1. An unset tax, or tax 2
    // without a taxation, leaves the three edits as they are.
    const struct {
        int imposto, tributacao;
        E aliquota, valor, correspondente;
        bool substituicao;
        int tributacaoFinal;
    } casos[] = {
        {1, 1, E::Habilitado, E::Habilitado, E::DesabilitadoLimpo, true, 1},
        {1, 2, E::DesabilitadoZerado, E::DesabilitadoZerado, E::Habilitado, true, 2},
        {1, 3, E::DesabilitadoZerado, E::DesabilitadoZerado, E::Habilitado, true, 3},
        {1, 4, E::DesabilitadoZerado, E::DesabilitadoZerado, E::Habilitado, true, 4},
        {1, 5, E::Desabilitado, E::Habilitado, E::Desabilitado, true, 5},
        {1, 0, E::Desabilitado, E::Habilitado, E::Desabilitado, true, 0},
        {2, 1, E::Habilitado, E::Habilitado, E::DesabilitadoLimpo, false, 1},
        {2, 2, E::DesabilitadoZerado, E::DesabilitadoZerado, E::Habilitado, false, 2},
        {2, 5, E::Habilitado, E::Habilitado, E::DesabilitadoLimpo, false, 1}, // IPI is never "Substituição"
        {2, 0, E::Inalterado, E::Inalterado, E::Inalterado, false, 0},
        {0, 3, E::Inalterado, E::Inalterado, E::Inalterado, true, 3},
    };
    for (const auto &c : casos) {
        // Names the case, for example "2/5", in each failure below, since the five checks share
        // their lines between all the rows.
        SCOPED_TRACE(testing::Message() << c.imposto << "/" << c.tributacao);
        // The rule takes only the two codes, so it is checked here without a dialog. The next test
        // checks that the dialog applies it.
        const tn::Habilitacao h = tn::RegraTributacao(c.imposto, c.tributacao);
        EXPECT_EQ(h.aliquota, c.aliquota);
        EXPECT_EQ(h.valor, c.valor);
        EXPECT_EQ(h.aliquotaCorrespondente, c.correspondente);
        EXPECT_EQ(h.substituicaoHabilitada, c.substituicao);
        EXPECT_EQ(h.tipoTributacao, c.tributacaoFinal);
    }
}

TEST_F(InvoiceTaxes, TheNatureBoxChecksItsNatureAndAnIcmsRowIsSavedWithIt)
{
    // Declared before the invoice so that it is destroyed after it: the IPI row saved below refers
    // to nature 9801.
    Naturezas naturezas;
    Cenario c;
    NotaEntradaAvulsa nota(c.empresa, c.fornecedor, c.nota(700));
    const QString seq = QString::number(nota.sequencial());
    Lista l(c);
    // The detail opens for the list's current row. An ASSERT is used because going on with another
    // row would test the wrong invoice.
    ASSERT_TRUE(l.q.locate(QStringLiteral("NOTA_ENTRADA"), 700));
    naDetalhe(l, [&](TF_NotaEntradaDetalhe &det) {
        // an empty box becomes "0" and is not checked
        det.Edit1->setEditText(QString());
        EXPECT_FALSE(aborta([&] { det.Edit1Exit(det.Edit1); }));
        EXPECT_EQ(det.Edit1->currentText(), QStringLiteral("0"));
        // company and supplier in MS: a nature from outside the state is refused
        det.Edit1->setEditText(QStringLiteral("9802"));
        // Empties the recorded messages, so that lastMessage can only come from the exit that
        // follows.
        l.ui.clear();
        EXPECT_TRUE(aborta([&] { det.Edit1Exit(det.Edit1); }));
        EXPECT_EQ(l.ui.lastMessage(),
                  QStringLiteral("Não pode utilizar esta Natureza de Operação, pois não é de Dentro do Estado!"));
        // A refused nature leaves the box usable: a valid code typed next passes, and its name
        // reaches the label.
        det.Edit1->setEditText(QStringLiteral("9801"));
        EXPECT_FALSE(aborta([&] { det.Edit1Exit(det.Edit1); }));
        EXPECT_EQ(det.Label_NomeNatureza->text(), QStringLiteral("Entrada de teste no estado"));

        // an IPI row added by hand: "Substituição Tributária" is no IPI taxation; saved with the box's nature
        ASSERT_TRUE(det.B_AdicionaTributacao->isEnabled());
        // Registered while the detail's own handler is still running, for the inner dialog that
        // TributacaoClick opens further down.
        l.ui.onModal([&](QDialog &d) {
            auto &dlg = static_cast<TF_NotaEntradaDetalheTributacao &>(d);
            EXPECT_EQ(dlg.caption(), QStringLiteral("Nota  Entrada Detalhe  Tributação"));
            // Returns a reference to the dialog's own field, so setValue changes the row being
            // edited and not a copy.
            auto campo = [&dlg](const char *n) -> platform::db::Field & {
                return dlg.MainTable->fieldByName(QString::fromLatin1(n));
            };
            EXPECT_EQ(campo("TIPO_IMPOSTO").asInteger(), 1) << "a new row starts as taxed ICMS";
            campo("TIPO_IMPOSTO").setValue(2);
            campo("TIPO_TRIBUTACAO").setValue(5);
            // The fields were set directly on the table, not through the radio groups, so the rule
            // is applied by hand. It writes the corrected taxation back to the row: 5 becomes 1
            // for IPI, as in the 2/5 case of the rule's table.
            dlg.AplicaRegra();
            EXPECT_EQ(campo("TIPO_TRIBUTACAO").asInteger(), 1);
            // button(4) is the option for taxation 5, which IPI does not allow.
            EXPECT_FALSE(dlg.cx2->button(4)->isEnabled());
            campo("BASE_CALCULO").setValue(200);
            campo("ALIQUOTA").setValue(QStringLiteral("7.5"));
            // Leaving the edit computes the value from base and rate: 200 × 7.5 / 100 = 15.
            dlg.DBEdit2Exit(dlg.DBEdit2);
            EXPECT_EQ(campo("IMPOSTO_CREDITADO").asDecimal(), Decimal(15));
            dlg.B_Grava->performClick();
            return ui::mrOk;
        });
        // One handler serves adding, changing, deleting and generating, and it tells them apart by
        // the sender. The button passed here therefore chooses the action, and must be the right
        // one even though nothing is clicked.
        det.TributacaoClick(det.B_AdicionaTributacao);
        // Read while the detail is still open, which shows that the row was saved by its own
        // dialog. The nature comes from the box, left at 9801 above, and imposto_calculado is 0
        // for this row typed by hand.
        EXPECT_EQ(
            sql(QStringLiteral("select base_calculo || ' ' || imposto_creditado || ' ' || codigo_natureza_operacao "
                               "|| ' ' || imposto_calculado from zorva_mat.tributacao_entrada where "
                               "sequencial_nota_entrada = %1 and tipo_imposto = 2")
                    .arg(seq)),
            QStringLiteral("200.00 15.00 9801.0 0"));
    });
}

TEST_F(InvoiceTaxes, OtherTaxesAreComputedByTypeAndOnlyTheCountrysEntryTypesAreTaken)
{
    platform::db::Database &db = BaseDados();
    // The rate is a percentage: 1000 × 1.5 / 100 = 15. In the next case 333.33 × 1 / 100 = 3.3333,
    // which is kept as 3.33.
    EXPECT_EQ(tn::ValorOutroImposto(7, Decimal(1000), Decimal::fromText(u"1.5")), platform::Currency::fromText(u"15"));
    EXPECT_EQ(tn::ValorOutroImposto(11, Decimal::fromText(u"333.33"), Decimal(1)),
              platform::Currency::fromText(u"3.33"));
    // Types 5 and 6 have no computed value. nullopt is not the same as zero: it means the value
    // has to be typed, as the IRRF case below does.
    EXPECT_EQ(tn::ValorOutroImposto(5, Decimal(1000), Decimal(1)), std::nullopt);
    EXPECT_EQ(tn::ValorOutroImposto(6, Decimal(1000), Decimal(1)), std::nullopt);
    EXPECT_TRUE(tn::TipoImpostoDeEntrada(db, 55, 7));
    // Type 21 is refused for country 55 and taken for 598 below, so the answer depends on the pair
    // and not on the type alone.
    EXPECT_FALSE(tn::TipoImpostoDeEntrada(db, 55, 21)) << "Uruguay's";
    EXPECT_FALSE(tn::TipoImpostoDeEntrada(db, 55, 8)) << "not an entry tax";
    EXPECT_TRUE(tn::TipoImpostoDeEntrada(db, 598, 21));

    Cenario c;
    NotaEntradaAvulsaDados d = c.nota(710);
    // Set explicitly because the Funrural dialog below has to propose this total as its base.
    d.valorTotal = QStringLiteral("1000.00");
    NotaEntradaAvulsa nota(c.empresa, c.fornecedor, d);
    const QString seq = QString::number(nota.sequencial());
    Lista l(c);
    ASSERT_TRUE(l.q.locate(QStringLiteral("NOTA_ENTRADA"), 710));
    naDetalhe(l, [&](TF_NotaEntradaDetalhe &det) {
        // "0" stands for no nature. The rows saved below therefore store null, which the final
        // query shows as "-".
        det.Edit1->setEditText(QStringLiteral("0"));
        // Opens a new other-tax row and runs one step in it. It also checks for every new row that
        // the value edit DBEdit3 starts disabled; only the type chosen may open it. The handler is
        // registered before the click that opens the dialog.
        auto novo = [&](const std::function<void(TF_NotaEntradaDetalheOutraTributacao &)> &passo) {
            l.ui.onModal([&](QDialog &dd) {
                auto &dlg = static_cast<TF_NotaEntradaDetalheOutraTributacao &>(dd);
                EXPECT_FALSE(dlg.DBEdit3->isEnabled());
                passo(dlg);
                return ui::mrOk;
            });
            ui::guarded([&] { det.OutraTributacaoClick(det.SpeedButton20); });
        };
        auto campo = [](TF_NotaEntradaDetalheOutraTributacao &dlg, const char *n) -> platform::db::Field & {
            return dlg.MainTable->fieldByName(QString::fromLatin1(n));
        };
        // Funrural: the invoice's total as its base, rate × base as its value, no nature with the box at "0"
        novo([&](TF_NotaEntradaDetalheOutraTributacao &dlg) {
            campo(dlg, "TIPO_IMPOSTO").setValue(7);
            // Setting the field does not move the focus, so the exit handler is called by hand. It
            // fills in the tax's name and takes the base from the invoice.
            dlg.DBEdit4Exit(dlg.DBEdit4);
            EXPECT_EQ(campo(dlg, "NOME_IMPOSTO").asString(), QStringLiteral("Funrural"));
            EXPECT_EQ(campo(dlg, "BASE_CALCULO").asDecimal(), Decimal(1000));
            campo(dlg, "ALIQUOTA").setValue(QStringLiteral("1.5"));
            // Computes the value as ValorOutroImposto does for type 7: 1000 × 1.5 / 100 = 15.
            dlg.DBEdit1Exit(dlg.DBEdit2);
            EXPECT_EQ(campo(dlg, "IMPOSTO_CREDITADO").asDecimal(), Decimal(15));
            dlg.B_Grava->performClick();
        });
        // IRRF: rate 0 and the value typed
        novo([&](TF_NotaEntradaDetalheOutraTributacao &dlg) {
            campo(dlg, "TIPO_IMPOSTO").setValue(5);
            dlg.DBEdit4Exit(dlg.DBEdit4);
            // Type 5 has no computed value, so leaving the type edit opens the value edit for
            // typing.
            EXPECT_TRUE(dlg.DBEdit3->isEnabled());
            campo(dlg, "BASE_CALCULO").setValue(1000);
            // The 3 typed here does not last: the row ends with rate 0.0000, as the final query
            // shows. The value is set after the rate's exit handler has run, so 12.34 is what gets
            // saved.
            campo(dlg, "ALIQUOTA").setValue(3);
            dlg.DBEdit1Exit(dlg.DBEdit2);
            campo(dlg, "IMPOSTO_CREDITADO").setValue(QStringLiteral("12.34"));
            dlg.B_Grava->performClick();
        });
        // a tax of another country is refused
        novo([&](TF_NotaEntradaDetalheOutraTributacao &dlg) {
            campo(dlg, "TIPO_IMPOSTO").setValue(21);
            l.ui.clear();
            // The type edit's exit is not run here, so the refusal comes from the save itself: a
            // type that slips past the edit is still stopped before it is stored.
            EXPECT_TRUE(aborta([&] { dlg.B_Grava->performClick(); }));
            EXPECT_EQ(l.ui.lastMessage(), QStringLiteral("Tipo imposto inválido !"));
        });
        // under NF-e the taxes the system generates cannot be typed
        det.utiliza_nfe = 1;
        novo([&](TF_NotaEntradaDetalheOutraTributacao &dlg) {
            campo(dlg, "TIPO_IMPOSTO").setValue(11);
            l.ui.clear();
            // This refusal comes on leaving the type edit, before base, rate or value can be
            // typed, unlike the foreign type above, which is refused on saving.
            EXPECT_TRUE(aborta([&] { dlg.DBEdit4Exit(dlg.DBEdit4); }));
            EXPECT_EQ(l.ui.lastMessage(),
                      QStringLiteral("O imposto selecionado não pode ser incluído manualmente, ele "
                                     "deve ser parametrizado no sistema para gerar automaticamente!"));
        });
        // and a row of origin "A" can be neither changed nor deleted
        exec(QStringLiteral(
                 "update zorva_mat.tributacao_entrada set origem = 'A' where sequencial_nota_entrada = %1 and "
                 "tipo_imposto = 7")
                 .arg(seq));
        // The update went straight to the database, so the open query still holds the old origin.
        // It has to be reopened before the buttons can follow the new one.
        ReabreComValores(det.Q_Outra_Tributacao, {{"SEQUENCIAL_NOTA_ENTRADA", nota.sequencial()}, {"CODIGO_PAIS", 55}});
        // The buttons follow the current row: on the row of origin "A" both are off, and moving to
        // type 5 turns the change button on again, with NF-e still in use.
        ASSERT_TRUE(det.Q_Outra_Tributacao->locate(QStringLiteral("TIPO_IMPOSTO"), 7));
        EXPECT_FALSE(det.SpeedButton21->isEnabled());
        EXPECT_FALSE(det.SpeedButton22->isEnabled());
        ASSERT_TRUE(det.Q_Outra_Tributacao->locate(QStringLiteral("TIPO_IMPOSTO"), 5));
        EXPECT_TRUE(det.SpeedButton21->isEnabled());
        det.utiliza_nfe = 0;
        // in another country the other-taxes list shows ICMS and IPI too
        ReabreComValores(det.Q_Outra_Tributacao,
                         {{"SEQUENCIAL_NOTA_ENTRADA", nota.sequencial()}, {"CODIGO_PAIS", 598}});
        // Type 1 is the ICMS row the invoice was created with. It appears here only because the
        // list was reopened with country 598.
        EXPECT_TRUE(det.Q_Outra_Tributacao->locate(QStringLiteral("TIPO_IMPOSTO"), 1));
    });
    // The rows outlive the detail, which was closed with mrCancel. Each group reads type, base,
    // rate, value, nature and calculated flag. The coalesce is needed because a null nature would
    // make the whole concatenation null, and string_agg would then leave the row out.
    EXPECT_EQ(
        sql(QStringLiteral("select string_agg(tipo_imposto || ':' || base_calculo || ':' || aliquota || ':' || "
                           "imposto_creditado || ':' || coalesce(codigo_natureza_operacao::text, '-') || ':' || "
                           "imposto_calculado, ' ' order by tipo_imposto) from zorva_mat.tributacao_entrada where "
                           "sequencial_nota_entrada = %1 and tipo_imposto in (5, 7)")
                .arg(seq)),
        QStringLiteral("5:1000.00:0.0000:12.34:-:0 7:1000.00:1.5000:15.00:-:0"));
}

TEST_F(InvoiceTaxes, TheUruguayanTaxesAreGeneratedOnceWhenTheOtherTaxesTabOpensEmpty)
{
    // Declared first, so the setting is in place before the invoice and the list are created and
    // lasts until they are destroyed.
    Configuracao inac("integracao_inac", QStringLiteral("1"));
    Cenario c;
    NotaEntradaAvulsaDados d = c.nota(720);
    // Without this the invoice would start with tax rows of its own, and the tab has to open on an
    // empty list for the generation to run.
    d.comTributacao = false;
    NotaEntradaAvulsa nota(c.empresa, c.fornecedor, d);
    // Gives the items a known total to check against: the values expected at the end, 50.00 and
    // 10.00, are 10% and 2% of 500.
    exec(QStringLiteral("update zorva_pec.item_descricao_nota set valor_total = 500 where sequencial_nota_entrada = %1")
             .arg(nota.sequencial()));
    Lista l(c);
    ASSERT_TRUE(l.q.locate(QStringLiteral("NOTA_ENTRADA"), 720));
    int geracoes = 0;
    platform::db::Database &db = BaseDados();
    // The hook sees the text of each statement before it runs, so the routine's calls are counted
    // without replacing it, and the rows it generates are real.
    db.beforeExecute = [&geracoes](const QString &texto, const auto &) {
        if (texto.contains(QLatin1String("gera_tributacao_uruguai")))
            ++geracoes;
    };
    // The hook refers to the local counter, so it must go before the counter does. Being declared
    // after it, the guard runs first, and it does so even when an ASSERT or an exception ends the
    // test early.
    auto repoe = qScopeGuard([&db] { db.beforeExecute = nullptr; });
    naDetalhe(l, [&](TF_NotaEntradaDetalhe &det) {
        det.PageControl1->setCurrentWidget(det.TabSheet4);
        EXPECT_EQ(geracoes, 1);
        EXPECT_EQ(det.Q_Outra_Tributacao->recordCount(), 2) << "IVA and IMEBA";
        // Leaving the tab and coming back is needed: choosing the tab that is already current
        // would signal no change, and the second count would prove nothing.
        det.PageControl1->setCurrentWidget(det.TabSheet1);
        det.PageControl1->setCurrentWidget(det.TabSheet4);
        EXPECT_EQ(geracoes, 1) << "with rows present nothing is generated";
    });
    EXPECT_EQ(
        sql(QStringLiteral("select string_agg(tipo_imposto || ':' || imposto_creditado, ' ' order by tipo_imposto) "
                           "from zorva_mat.tributacao_entrada where sequencial_nota_entrada = %1 and tipo_imposto "
                           "in (21, 22)")
                .arg(nota.sequencial())),
        QStringLiteral("21:50.00 22:10.00"));
}

namespace {

// A supplier family: the head office, its branch (head-office CNPJ the first's), and an
// unrelated supplier; advance and contract titles of theirs.
struct Familia {
    // The second company exists only to own a title of the same supplier, which shows that the
    // list is limited by company as well as by family.
    Empresa empresa, outra;
    // The lambda is called on the spot, because a member initializer takes one expression and the
    // data needs several assignments.
    Pecuarista matriz{[] {
        PecuaristaDados d;
        d.cpfCnpj = QStringLiteral("44.555.666/0001-70");
        d.tipoEntidade = QStringLiteral("J");
        return d;
    }()};
    Pecuarista filial{[] {
        PecuaristaDados d;
        d.cpfCnpj = QStringLiteral("44.555.666/0002-51");
        d.tipoEntidade = QStringLiteral("J");
        return d;
    }()};
    Pecuarista estranho{[] {
        PecuaristaDados d;
        d.cpfCnpj = QStringLiteral("77.888.999/0001-10");
        return d;
    }()};
    // The members are built before this body runs, so the branch already has its supplier code
    // when its head office is written.
    Familia()
    {
        exec(QStringLiteral("update zorva_mat.fornecedor set cgc_matriz = '44.555.666/0001-70' where codigo_fornecedor "
                            "= %1")
                 .arg(filial.codigoFornecedor()));
    }
    // Only fills the data; the row is created by the TituloPagar that receives it. The origin
    // letter decides eligibility: A is an advance, T a contract title, and D is neither.
    TituloPagarDados titulo(const Pecuarista &p, const char *origem, const char *numero, const char *valor) const
    {
        TituloPagarDados d;
        d.fornecedor = p.codigoFornecedor();
        d.origem = QString::fromLatin1(origem);
        d.numero = QString::fromLatin1(numero);
        d.valor = QString::fromLatin1(valor);
        return d;
    }
};

// Reads the list by row index and sorts the numbers, so the comparisons do not depend on the order
// the query returns.
QStringList numerosListados(TF_NotaEntradaDetalheTituloAdiantamento &dlg)
{
    QStringList out;
    platform::db::Query &q = *dlg.Q_Titulo_Adiantamento;
    const platform::db::Field &n = q.fieldByName(QStringLiteral("Número Título"));
    for (int i = 0; i < q.recordCount(); ++i)
        out << q.valueAt(i, n).toString();
    out.sort();
    return out;
}

// Replaces the grid's selection with the rows of the given numbers. It relies on grid rows and
// query rows sharing their index. A number missing from the list is skipped silently, so a mistake
// in it shows only in later checks.
void seleciona(TF_NotaEntradaDetalheTituloAdiantamento &dlg, const QStringList &numeros)
{
    platform::db::Query &q = *dlg.Q_Titulo_Adiantamento;
    const platform::db::Field &n = q.fieldByName(QStringLiteral("Número Título"));
    // Drops the choice of the previous step, which would otherwise be linked together with the new
    // one.
    dlg.DBGrid1->clearRowSelection();
    for (int i = 0; i < q.recordCount(); ++i)
        if (numeros.contains(q.valueAt(i, n).toString()))
            dlg.DBGrid1->selectRow(i, true);
}

} // namespace

TEST_F(InvoiceTaxes, TheChosenAdvanceTitlesOfTheSuppliersFamilyAreLinkedAllAtOnce)
{
    Familia f;
    // Three titles qualify: AD-1, CT-2 through the branch, and AD-3. The other three each miss a
    // single condition: DV-4 the origin, AD-5 the supplier and AD-6 the company. A filter that
    // stops working thus shows up as one extra number.
    TituloPagar a1(f.empresa, f.titulo(f.matriz, "A", "AD-1", "500.00")),
        a2(f.empresa, f.titulo(f.filial, "T", "CT-2", "300.00")),
        a3(f.empresa, f.titulo(f.matriz, "A", "AD-3", "80.00")),
        diverso(f.empresa, f.titulo(f.matriz, "D", "DV-4", "90.00")),
        estranho(f.empresa, f.titulo(f.estranho, "A", "AD-5", "70.00")),
        outraEmpresa(f.outra, f.titulo(f.matriz, "A", "AD-6", "60.00"));
    NotaEntradaAvulsa nota(f.empresa, f.matriz, [] {
        NotaEntradaAvulsaDados d;
        d.numero = 730;
        return d;
    }());
    const QString seq = QString::number(nota.sequencial());
    // Lists the titles the database holds as linked to this invoice, in a fixed order. With none
    // linked string_agg gives null, which the checks compare as an empty text.
    auto vinculados = [&] {
        return sql(QStringLiteral("select string_agg(numero_titulo, ',' order by numero_titulo) from "
                                  "zorva_fin.titulo_pagar where sequencial_nota_entrada = %1")
                       .arg(seq));
    };
    ui::ScriptedUi u;
    int aoVincular = 0;
    u.onModal([&](QDialog &d) {
        auto &dlg = static_cast<TF_NotaEntradaDetalheTituloAdiantamento &>(d);
        EXPECT_EQ(dlg.caption(), QStringLiteral("Título Adiantamento"));
        // the family's advance and contract titles of the company, not the others
        EXPECT_EQ(numerosListados(dlg),
                  (QStringList{QStringLiteral("AD-1"), QStringLiteral("AD-3"), QStringLiteral("CT-2")}));
        EXPECT_EQ(dlg.Q_Titulo_Adiantamento->fieldByName(QStringLiteral("Valor Aberto")).displayText().isEmpty(),
                  false);
        // nothing chosen: refused
        u.clear();
        // Abort has to leave performClick for this check to see it; the dialog stays open and the
        // later steps go on in it.
        EXPECT_THROW(dlg.SpeedButton1->performClick(), platform::Abort);
        EXPECT_EQ(u.lastMessage(), QStringLiteral("ATENÇÃO: É necessário selecionar o(s) Titulo(s) !"));
        // another clerk links one of the chosen meanwhile: none is linked, the list shows it gone
        seleciona(dlg, {QStringLiteral("AD-1"), QStringLiteral("AD-3")});
        {
            // Locks AD-3 and then gives it to invoice 1, after the dialog has already listed it as
            // free. The braces keep this other transaction alive only around the click that
            // competes with it.
            TransacaoConcorrente outro(QStringLiteral("select 1 from zorva_fin.titulo_pagar where "
                                                      "sequencial_titulo_pagar = %1 for update;"
                                                      "update zorva_fin.titulo_pagar set sequencial_nota_entrada = 1 "
                                                      "where sequencial_titulo_pagar = %1")
                                           .arg(a3.sequencial()));
            u.clear();
            EXPECT_THROW(dlg.SpeedButton1->performClick(), platform::Abort);
        }
        EXPECT_TRUE(u.lastMessage().startsWith(QStringLiteral("O título AD-3 foi alterado por outro usuário")))
            << u.lastMessage().toStdString();
        // AD-1 was chosen too and nobody else touched it, yet it must not be linked: one changed
        // title refuses the whole choice.
        EXPECT_EQ(vinculados(), QString());
        // Takes back the other clerk's link, so that AD-3 is free again and can be the title left
        // over at the end.
        exec(QStringLiteral("update zorva_fin.titulo_pagar set sequencial_nota_entrada = null where "
                            "sequencial_titulo_pagar = %1")
                 .arg(a3.sequencial()));
        // The titles were changed outside the dialog, so the list must be opened again before rows
        // can be chosen by their index.
        dlg.AbreTitulos(QStringLiteral("44.555.666/0001-70"), f.empresa.codigo());
        // two chosen: both linked; nothing paid of them, so they leave the list
        seleciona(dlg, {QStringLiteral("AD-1"), QStringLiteral("CT-2")});
        dlg.SpeedButton1->performClick();
        EXPECT_EQ(numerosListados(dlg), QStringList{QStringLiteral("AD-3")});
        return ui::mrCancel;
    });
    // Returns only after the scripted dialog above has finished. The callback must have run once,
    // for the one successful link, and not for the two refused attempts.
    AbreTitulosAdiantamentoNota(nullptr, nota.sequencial(), [&aoVincular] { ++aoVincular; });
    EXPECT_EQ(vinculados(), QStringLiteral("AD-1,CT-2"));
    EXPECT_EQ(aoVincular, 1);

    // a link made to fail links none
    platform::db::Database &db = BaseDados();
    // Takes the hook off at the end of the test, before the invoice and the titles declared above
    // are destroyed.
    auto repoe = qScopeGuard([&db] { db.beforeExecute = nullptr; });
    // Frees the titles linked through the dialog, so that both can be offered to Vincula and a
    // leftover link cannot be mistaken for a new one.
    exec(
        QStringLiteral("update zorva_fin.titulo_pagar set sequencial_nota_entrada = null where sequencial_nota_entrada "
                       "= %1")
            .arg(seq));
    {
        // Nothing commits this transaction, so leaving the block has to undo the first link, which
        // was let through before the failure.
        platform::db::Transaction t(db);
        int chamadas = 0;
        // Throws just before the second linking statement runs. The counter rises only for
        // statements containing that text, so the other statements of Vincula do not shift the
        // moment of failure.
        db.beforeExecute = [&](const QString &texto, const auto &) {
            if (texto.contains(QLatin1String("SET sequencial_nota_entrada")) && ++chamadas == 2)
                throw platform::Exception(QStringLiteral("vínculo recusado"));
        };
        EXPECT_THROW(ta::Vincula(db, {nota.sequencial(), {{a1.sequencial(), {}}, {a2.sequencial(), {}}}}),
                     platform::Exception);
    }
    EXPECT_EQ(vinculados(), QString());
}

TEST_F(InvoiceTaxes, TheIcmsRowsAreLookedUpChangedDeletedAndGeneratedAgainThroughTheirCommands)
{
    Naturezas naturezas;
    Cenario c;
    NotaEntradaAvulsa nota(c.empresa, c.fornecedor, c.nota(740));
    const QString seq = QString::number(nota.sequencial());
    // Shows base, nature and notes of the invoice's ICMS row, with "-" for null so that a missing
    // nature or note does not blank the whole text. It sets no order, which is enough while there
    // is a single such row.
    auto icms = [&seq] {
        return sql(
            QStringLiteral("select string_agg(base_calculo || ':' || coalesce(codigo_natureza_operacao::text, '-') "
                           "|| ':' || coalesce(observacoes, '-'), ' ') from zorva_mat.tributacao_entrada where "
                           "sequencial_nota_entrada = %1 and tipo_imposto = 1")
                .arg(seq));
    };
    Lista l(c);
    ASSERT_TRUE(l.q.locate(QStringLiteral("NOTA_ENTRADA"), 740));
    naDetalhe(l, [&](TF_NotaEntradaDetalhe &det) {
        // the lookup offers the entry natures of the states' kind, and the one chosen fills the box
        l.ui.onModal([&](QDialog &) {
            // The lookup is reached through its global form, so the dialog passed in is not
            // needed. The row left current when mrOk is returned is the one chosen.
            platform::db::Query &q = *F_PesquisaGlobal5->Query;
            EXPECT_TRUE(q.locate(QStringLiteral("Código Natureza"), 9801));
            return ui::mrOk;
        });
        // Choosing in the lookup fills the name label as well, as typing the code and leaving the
        // box does.
        det.SpeedButton7Click(det.SpeedButton7);
        EXPECT_EQ(det.Edit1->currentText(), QStringLiteral("9801"));
        EXPECT_EQ(det.Label_NomeNatureza->text(), QStringLiteral("Entrada de teste no estado"));

        // changed: saved with the box's nature
        ASSERT_TRUE(det.B_AlteraTributacao->isEnabled());
        l.ui.onModal([&](QDialog &d) {
            auto &dlg = static_cast<TF_NotaEntradaDetalheTributacao &>(d);
            dlg.MainTable->fieldByName(QStringLiteral("OBSERVACOES")).setValue(QStringLiteral("Conferido"));
            dlg.B_Grava->performClick();
            return ui::mrOk;
        });
        // The same handler as for adding, now with the change button as sender. The nature saved
        // is the 9801 the lookup put in the box, although the dialog step touched only the notes.
        det.TributacaoClick(det.B_AlteraTributacao);
        EXPECT_EQ(icms(), QStringLiteral("100.00:9801.0:Conferido"));

        // deleted, asked first
        l.ui.clear();
        // The question appears during the click, so the answer has to be waiting beforehand.
        l.ui.answer(ui::mrYes);
        det.TributacaoClick(det.ExcluiTributacao1);
        // value(0) gives a default entry when no message was recorded, so a missing question fails
        // the comparison instead of reading past the list.
        EXPECT_EQ(l.ui.messages.value(0).text, QStringLiteral("Deseja excluir registro?"));
        EXPECT_EQ(icms(), QString());
        EXPECT_TRUE(det.Q_Tributacao->isEmpty());

        // generated again by the routine
        det.TributacaoClick(det.B_GeraTributacao);
        // The box still holds 9801, but the generated row has nature 1101: the routine sets its
        // own and does not take the box's. The note typed earlier is gone too, as this is a new
        // row and not the deleted one restored.
        EXPECT_EQ(icms(), QStringLiteral("100.00:1101.0:-"));
        EXPECT_EQ(det.Q_Tributacao->recordCount(), 1);
    });
}
