// The items of an entry invoice: the checks of an item's fiscal codes and PIS/Cofins data and the
// default ICMS situation through their service; the typed and the species item dialogs where the
// clerk meets them, through the detail window (totals, taxes and header in the item's one
// transaction, the category locked while there are items, a second clerk's cancellation seen
// under the invoice's lock, a failing tax routine leaving nothing behind).
#include "C_NotaEntradaDetalheItem.h"
#include "EntryInvoiceFixture.h"
#include "ItensNotaEntrada.h"
#include "QStringPrinter.h"
#include "U_NotaEntradaDetalhe.h"
#include "U_NotaEntradaDetalheItem.h"
#include "U_NotaEntradaDetalheItemGado.h"
#include "U_ZORVA.h"
#include "controls/DBEdit.h"
#include "controls/Menu.h"
#include "core/Errors.h"
#include "db/Database.h"
#include "ui/Guard.h"

#include <QTabWidget>
#include <gtest/gtest.h>

using namespace entry_invoices;
using namespace testing_support;
using platform::Decimal;
namespace ui = platform::ui;
namespace in = itens_nota_entrada;

namespace {

// The tests share no rows through the class. They build what they need as locals, so the order of
// declaration decides the order in which things are removed again.
class InvoiceItems : public testing::Test {
protected:
    // Runs once before the first test of the suite, not before each one, so what it attaches
    // serves all of them.
    static void SetUpTestSuite() { attachLibrary(); }
};

// Fiscal codes of the tests' own: ICMS 'T1' taxed and 'T2' exempt; IPI 'I1' taxed and 'I2' not;
// PIS/Cofins 901 taxed, 902 of taxation type 2, 903 taxed at a zero rate, 904 an exit one; a
// species without a unit (990) and one by the head (991).
struct TabelasFiscais {
    // Declare this before the test's invoices and ranchers: locals are destroyed in reverse order,
    // so the codes then outlive the rows that use them.
    TabelasFiscais()
    {
        // Each of 902, 903 and 904 differs from 901 in a single column besides its code and text
        // (tax type, zero-rate flag, operation), so a different verdict can be traced to that
        // column. Species 990 differs from 991 in the same way, by its null unit.
        exec(QStringLiteral(
            "insert into zorva_fis.situacao_tributaria (codigo_situacao_tributaria, descricao, codigo_tipo_tributacao) "
            "  values ('T1', 'Tributada de teste', 1), ('T2', 'Isenta de teste', 2);"
            "insert into zorva_fis.situacao_tributaria_ipi (codigo_situacao_ipi, descricao, codigo_tipo_tributacao) "
            "  values ('I1', 'IPI tributado de teste', 1), ('I2', 'IPI isento de teste', 2);"
            "insert into zorva_fis.situacao_tributaria_pis_cofins (codigo_situacao_pis_cofins, descricao, "
            "  codigo_tipo_tributacao, operacao, tributado_aliquota_zero) values "
            "  (901, 'PIS tributado', 1, 'E', 0), (902, 'PIS tipo 2', 2, 'E', 0), (903, 'PIS aliquota zero', 1, 'E', 1),"
            "  (904, 'PIS de saída', 1, 'S', 0);"
            "insert into zorva_pec.especie_gado (id_especie_gado, descricao, sexo, sigla, codigo_unidade_medida, ativo) "
            "  values (990, 'Bezerro sem unidade', 'M', 'BZ', null, 1), (991, 'Garrote de teste', 'M', 'GR', 'CB', 1)"));
    }
    ~TabelasFiscais()
    {
        // The items that refer to the two species go before the species themselves, because the
        // species test saves an item of 991 through the dialog and no other statement here removes
        // it.
        exec(QStringLiteral(
            "delete from zorva_pec.item_especie_nota where id_especie_gado in (990, 991);"
            "delete from zorva_pec.especie_gado where id_especie_gado in (990, 991);"
            "delete from zorva_fis.situacao_tributaria where codigo_situacao_tributaria in ('T1', 'T2');"
            "delete from zorva_fis.situacao_tributaria_ipi where codigo_situacao_ipi in ('I1', 'I2');"
            "delete from zorva_fis.situacao_tributaria_pis_cofins where codigo_situacao_pis_cofins between 901 and 904"));
    }
};

// Takes text instead of a double so that values such as 1.65 and 10.005 stay exact decimals in the
// comparisons.
Decimal d(const char *t)
{
    return Decimal::fromText(QString::fromLatin1(t));
}

// Opens the list's current row in the detail window and runs `passo` while it is shown.
void naDetalhe(Lista &l, const std::function<void(TF_NotaEntradaDetalhe &)> &passo)
{
    // The handler has to be in place before the click, because the click opens the window modally
    // and returns only when it is closed. The cast is unchecked: the next modal dialog must be the
    // detail window. `passo` may register further handlers for dialogs opened from it.
    l.ui.onModal([&](QDialog &dlg) {
        passo(static_cast<TF_NotaEntradaDetalhe &>(dlg));
        return ui::mrCancel;
    });
    Lista::clica(l.w.B_Altera);
}

// Clicks the command and hands its dialog to `passo` (which saves or not).
template <class D>
void comDialogo(Lista &l, QObject *comando, const std::function<void(D &)> &passo)
{
    // Registered first for the same reason as in naDetalhe. D is not verified at run time, so the
    // caller must name the class that this command really opens.
    l.ui.onModal([&](QDialog &dlg) {
        passo(static_cast<D &>(dlg));
        return ui::mrCancel;
    });
    // The command arrives as a QObject so that toolbar buttons and menu items can share this
    // helper. What is not a SpeedButton is taken to be a MenuItem without a further check.
    ui::guarded([comando] {
        if (auto *b = qobject_cast<platform::controls::SpeedButton *>(comando))
            b->performClick();
        else
            static_cast<platform::controls::MenuItem *>(comando)->performClick();
    });
}

// A click of the dialog's save: false when a check refused it.
bool grava(TCF_NotaEntradaDetalheItem &dlg)
{
    // Only Abort, the sign of a refused check, becomes false. Another exception passes through to
    // the caller, so a database failure is not mistaken for a refusal.
    try {
        dlg.B_Grava->performClick();
        return true;
    } catch (const platform::Abort &) {
        return false;
    }
}

// Writes to the record, not to the edit control, so no exit handler runs by itself. That is why
// the tests call the DBEdit...Exit methods by hand after it when a total or a lock should follow.
void poe(TCF_NotaEntradaDetalheItem &dlg, const char *campo, const QVariant &v)
{
    dlg.MainTable->fieldByName(QString::fromLatin1(campo)).setValue(v);
}

QString le(TCF_NotaEntradaDetalheItem &dlg, const char *campo)
{
    return dlg.MainTable->fieldByName(QString::fromLatin1(campo)).asString();
}

// A number of the record, to compare by value.
Decimal num(TCF_NotaEntradaDetalheItem &dlg, const char *campo)
{
    return dlg.MainTable->fieldByName(QString::fromLatin1(campo)).asDecimal();
}

} // namespace

// Checks two functions of the service without a dialog: ValidaPisCofins, which names the first
// field left empty, and VerificaTributos, which judges codes, rates and values against the tables
// filled by TabelasFiscais.
TEST_F(InvoiceItems, PisCofinsAndFiscalCodesAreCheckedInTheirOrder)
{
    TabelasFiscais fiscais;
    platform::db::Database &db = BaseDados();
    {
        // The inner block ends this setting before METODO_B is set below. Under METODO_A even an
        // item with nothing filled passes.
        Configuracao metodo("metodo_pis_cofins", QStringLiteral("'METODO_A'"));
        EXPECT_EQ(in::ValidaPisCofins(db, {}), std::nullopt);
    }
    // From here to the end of the test the same empty item is no longer accepted, and the fields
    // are asked for one at a time.
    Configuracao metodo("metodo_pis_cofins", QStringLiteral("'METODO_B'"));
    using F = in::FaltaPisCofins;
    // This array and `campos` below are parallel: entry i here is the refusal expected while field
    // i is the first empty one. A field added to one needs its counterpart in the other and a new
    // loop bound.
    const F ordem[] = {F::BaseCredito, F::TipoCredito,    F::Situacao,    F::BaseCalculo,     F::AliquotaPis,
                       F::ValorPis,    F::AliquotaCofins, F::ValorCofins, F::CreditoPresumido};
    in::PisCofins item;
    QVariant *campos[] = {&item.baseCredito,    &item.tipoCredito, &item.situacaoPis,
                          &item.basePis,        &item.aliquotaPis, &item.valorPis,
                          &item.aliquotaCofins, &item.valorCofins, &item.creditoPresumido};
    // With i = 0 nothing is filled and BaseCredito is reported. That field is then filled, so i =
    // 1 reports TipoCredito, and so on to CreditoPresumido. A check made out of order would name
    // another field and fail at its index.
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(in::ValidaPisCofins(db, item), ordem[i]) << i;
        *campos[i] = QStringLiteral("0"); // zero is filled; empty text is not
    }
    EXPECT_EQ(in::ValidaPisCofins(db, item), std::nullopt);
    // Blanks count as empty. With the other eight fields filled, the answer must fall back to the
    // situation alone.
    item.situacaoPis = QStringLiteral("  ");
    EXPECT_EQ(in::ValidaPisCofins(db, item), F::Situacao);
    // The text is compared to the letter, including the space before the exclamation mark and the
    // one after it.
    EXPECT_EQ(in::Mensagem(F::TipoCredito),
              QStringLiteral("É necessário informar o Tipo de Crédito no Detalhes do Item "
                             "da Nota de Entrada na Aba Pis/Cofins ! "));

    using R = in::RecusaItem;
    // The values of a row are the ICMS situation and rate, the PIS/Cofins situation, its two rates
    // and its two values. A refused row has one thing wrong, so the expected reason does not
    // depend on which check runs first. One zero among the two rates, as in 0 and 7.6, or among
    // the two values, as in 1 and 0, is enough for a refusal.
    const struct {
        const char *nome;
        in::Tributos t;
        std::optional<R> esperado;
    } casos[] = {
        {"unknown ICMS situation", {"XX", d("12"), "901", d("1"), d("1"), d("1"), d("1")}, R::IcmsNaoCadastrado},
        {"taxed ICMS at 0", {"T1", d("0"), "901", d("1"), d("1"), d("1"), d("1")}, R::AliquotaIcmsZerada},
        {"exempt ICMS at 0", {"T2", d("0"), "901", d("1.65"), d("7.6"), d("1"), d("2")}, std::nullopt},
        {"unknown PIS situation", {"T1", d("12"), "999", d("1"), d("1"), d("1"), d("1")}, R::PisCofinsNaoCadastrado},
        {"exit PIS situation", {"T1", d("12"), "904", d("1"), d("1"), d("1"), d("1")}, R::PisCofinsNaoEntrada},
        {"taxed PIS without rate",
         {"T1", d("12"), "901", d("0"), d("7.6"), d("1"), d("1")},
         R::AliquotaPisCofinsZerada},
        {"taxed PIS without value",
         {"T1", d("12"), "901", d("1.65"), d("7.6"), d("1"), d("0")},
         R::ValorPisCofinsZerado},
        {"taxed at a zero rate", {"T1", d("12"), "903", d("0"), d("0"), d("0"), d("0")}, std::nullopt},
        {"PIS of type 2", {"T1", d("12"), "902", d("0"), d("0"), d("0"), d("0")}, std::nullopt},
    };
    // The case's name is printed on a failure, since the loop reports the same source line for all
    // rows.
    for (const auto &c : casos)
        EXPECT_EQ(in::VerificaTributos(db, c.t), c.esperado) << c.nome;
}

// The default situation is found in steps: a state, from the property's postal code or else from
// the invoice; the company's nature for inside or outside its own state; then the group row of
// that nature and the state's region.
TEST_F(InvoiceItems, ANewItemTakesTheIcmsSituationOfTheNatureForItsState)
{
    TabelasFiscais fiscais;
    // a postal code of another state, kept until the property that uses it is gone
    struct Cep {
        // The city is stored before the postal code that points to it, and the destructor takes
        // them out the other way round.
        Cep()
        {
            exec(QStringLiteral(
                "insert into zorva_fin.cidade (id_cidade, descricao, uf) values (990001, 'Presidente Prudente', 'SP');"
                "insert into zorva_fin.cep (cep, logradouro, codigo_cidade) values ('19000-990', 'Zona Rural', 990001)"));
        }
        ~Cep()
        {
            exec(QStringLiteral("delete from zorva_fin.cep where cep = '19000-990';"
                                "delete from zorva_fin.cidade where id_cidade = 990001"));
        }
    } cep;
    // The company must exist before the update of its parameters below. The ranchers are declared
    // after `cep`, so they are gone before its postal code is deleted.
    Empresa empresa; // in MS
    Pecuarista semCep;
    PecuaristaDados pd;
    pd.cep = QStringLiteral("19000-990");
    Pecuarista paulista(pd);
    // Nature 9101 serves inside the state and 9201 outside it. Each gets a group row for one
    // region only, 'CO' for the Centre-West and 'SE' for the Southeast, so a wrong nature or
    // region finds no row or the other situation.
    exec(QStringLiteral(
             "update zorva_pec.parametros set natureza_dentro_estado = 9101, natureza_fora_estado = 9201 "
             " where codigo_empresa = %1;"
             "insert into zorva_ven.item_grupo_icms (sequencial_grupo_icms, codigo_natureza_operacao, destino, "
             "  codigo_situacao_tributaria) values (990, 9101, 'CO', 'T2'), (990, 9201, 'SE', 'T1')")
             .arg(empresa.codigo()));
    // Declared last, so it runs first: the group rows leave before `fiscais` deletes the
    // situations T1 and T2 they name.
    auto limpa = qScopeGuard(
        [] { exec(QStringLiteral("delete from zorva_ven.item_grupo_icms where sequencial_grupo_icms = 990")); });
    platform::db::Database &db = BaseDados();
    // The second row gives MS as the invoice's state, yet the property's postal code lies in SP.
    // SP wins, the operation counts as outside the state, and nature 9201 with 'SE' gives T1. In
    // the last row there is no property, PR is in the South, and no group row exists for that
    // region.
    const struct {
        const char *nome;
        qint64 propriedade;
        QString uf;
        QString codigo, descricao;
    } casos[] = {
        {"inside the state by the invoice's state", semCep.idPropriedadeRural(), QStringLiteral("MS"),
         QStringLiteral("T2"), QStringLiteral("Isenta de teste")},
        {"outside the state by the property's postal code", paulista.idPropriedadeRural(), QStringLiteral("MS"),
         QStringLiteral("T1"), QStringLiteral("Tributada de teste")},
        {"no state at all", semCep.idPropriedadeRural(), QString(), QString(), QString()},
        {"a state without a group row", 0, QStringLiteral("PR"), QString(), QString()},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        // The result is optional. The lines below turn an absent one into empty strings, which is
        // how the table writes "no default".
        const auto s = in::SituacaoIcmsPadrao(db, {empresa.codigo(), c.propriedade, c.uf});
        EXPECT_EQ(s ? s->codigo : QString(), c.codigo);
        EXPECT_EQ(s ? s->descricao : QString(), c.descricao);
    }
}

// Follows one item through its life: defaults, totals and locks while it is typed, a refused save,
// an accepted one, what that stored in item, taxes and header, and the deletion that brings the
// totals back to zero.
TEST_F(InvoiceItems, ATypedItemIsEnteredInItsDialogWithItsTotalsAndTaxesAndDeletedAgain)
{
    TabelasFiscais fiscais;
    Configuracao metodo("metodo_pis_cofins", QStringLiteral("'METODO_A'"));
    Cenario c;
    NotaEntradaAvulsaDados dados = c.nota(600);
    dados.comTributacao = false;
    NotaEntradaAvulsa nota(c.empresa, c.fornecedor, dados);
    // Items already stored with the invoice are removed, so that the counts and the 30.00 totals
    // below come from the dialog's item alone.
    exec(QStringLiteral("delete from zorva_pec.item_descricao_nota where sequencial_nota_entrada = %1")
             .arg(nota.sequencial()));
    const QString seq = QString::number(nota.sequencial());
    // Opened only now, when the invoice is in its final state. The row located next is the one
    // naDetalhe opens.
    Lista l(c);
    ASSERT_TRUE(l.q.locate(QStringLiteral("NOTA_ENTRADA"), 600));
    naDetalhe(l, [&](TF_NotaEntradaDetalhe &det) {
        det.PageControl1->setCurrentWidget(det.TabSheet2);
        comDialogo<TF_NotaEntradaDetalheItem>(l, det.B_AdicionaItem, [&](TF_NotaEntradaDetalheItem &dlg) {
            EXPECT_EQ(dlg.caption(), QStringLiteral("Detalhe dos Itens  da Nota de Entrada"));
            // These are the defaults of a new item and have to be read before anything is typed.
            EXPECT_EQ(le(dlg, "CODIGO_BASE_CREDITO_PISCOFINS"), QStringLiteral("2"));
            EXPECT_EQ(le(dlg, "CODIGO_TIPO_CREDITO_PISCOFINS"), QStringLiteral("6"));
            EXPECT_EQ(le(dlg, "CODIGO_UNIDADE_MEDIDA"), QStringLiteral("0"));
            EXPECT_EQ(dlg.PageControl_Tributacao->currentWidget(), dlg.TabSheet_ICMS);
            poe(dlg, "DESCRICAO", QStringLiteral("Sal mineral a granel"));
            poe(dlg, "CODIGO_UNIDADE_MEDIDA", QStringLiteral("KG"));
            // Quantity and weight differ on purpose: 10 × 3 = 30 by weight, while 99 × 3 would
            // give 297 if the quantity were used.
            poe(dlg, "PESO", 10);
            poe(dlg, "QUANTIDADE", 99);
            poe(dlg, "VALOR_UNITARIO", 3);
            // Leaving the field is what computes the total, and the PIS base follows it.
            dlg.DBEdit3Exit(dlg.DBEdit3);
            EXPECT_EQ(num(dlg, "Valor Total"), Decimal(30)) << "by weight in KG, whatever the quantity";
            EXPECT_EQ(num(dlg, "BASE_CALCULO_PIS"), Decimal(30));
            // an exempt ICMS situation zeroes and locks the rate
            poe(dlg, "ALIQUOTA_ICMS", 12);
            // The rate was set to 12 just before, so the zero found after the exit is the
            // handler's work and not an untouched field.
            poe(dlg, "CODIGO_SITUACAO_TRIBUTARIA", QStringLiteral("T2"));
            dlg.DBEdit9Exit(dlg.DBEdit9);
            EXPECT_EQ(num(dlg, "ALIQUOTA_ICMS"), Decimal());
            EXPECT_FALSE(dlg.DBEdit12->isEnabled());
            EXPECT_EQ(le(dlg, "DESCRICAO_SITUACAO_TRIBUTARIA"), QStringLiteral("Isenta de teste"));
            // PIS/Cofins of type 2: rates and values zeroed and locked
            poe(dlg, "ALIQUOTA_PERCENTUAL_PIS", QStringLiteral("1.65"));
            poe(dlg, "SITUACAO_TRIBUTARIA_PIS", 902);
            // The record was changed behind the control, so the edit is brought up to date before
            // its exit handler runs for 902.
            dlg.DBEdit51->refresh();
            dlg.DBEdit51Exit(dlg.DBEdit51);
            EXPECT_EQ(num(dlg, "ALIQUOTA_PERCENTUAL_PIS"), Decimal());
            EXPECT_FALSE(dlg.DBEdit53->isEnabled());
            EXPECT_FALSE(dlg.DBEdit57->isEnabled());
            // an unknown IPI situation is refused on leaving it and on saving
            poe(dlg, "SITUACAO_TRIBUTARIA_IPI", QStringLiteral("ZZ"));
            // Older messages are dropped, so the one read after the save belongs to that save.
            l.ui.clear();
            // The refusal comes before anything is stored, as the count of 0 shows, and the dialog
            // stays usable: the same record is saved below once the IPI code is corrected.
            EXPECT_FALSE(grava(dlg));
            EXPECT_EQ(l.ui.lastMessage(), QStringLiteral("Situação Tributária do IPI inválida!"));
            EXPECT_EQ(sql(QStringLiteral("select count(*) from zorva_pec.item_descricao_nota where "
                                         "sequencial_nota_entrada = %1")
                              .arg(seq)),
                      QStringLiteral("0"));
            poe(dlg, "SITUACAO_TRIBUTARIA_IPI", QStringLiteral("I2"));
            // Only the PIS situation was entered, but the stored row is expected to carry 902 in
            // its Cofins column as well.
            EXPECT_TRUE(grava(dlg)) << l.ui.lastMessage().toStdString();
        });
        // stored with its total, the taxes generated from it and the header's totals
        EXPECT_EQ(sql(QStringLiteral("select valor_total_item || ' ' || descricao || ' ' || situacao_tributaria_cofins "
                                     "from zorva_pec.item_descricao_nota where sequencial_nota_entrada = %1")
                          .arg(seq)),
                  QStringLiteral("30.00 Sal mineral a granel 902"));
        // The item's total of 30.00 has become the base of this tax row, although the item's own
        // ICMS situation is exempt.
        EXPECT_EQ(sql(QStringLiteral("select base_calculo from zorva_mat.tributacao_entrada where "
                                     "sequencial_nota_entrada = %1 and tipo_imposto = 1")
                          .arg(seq)),
                  QStringLiteral("30.00"));
        // The header was updated by the same save. Its gross weight is the 10 entered as weight,
        // not the quantity of 99.
        EXPECT_EQ(sql(QStringLiteral("select total_produtos || ' ' || valor_total || ' ' || peso_bruto from "
                                     "zorva_mat.nota_entrada where sequencial_nota_entrada = %1")
                          .arg(seq)),
                  QStringLiteral("30.00 30.00 10.000"));
        // The window's own list already shows the new item without being reopened, with the unit's
        // description beside the code KG.
        EXPECT_EQ(det.Q_ItemNota->recordCount(), 1);
        EXPECT_EQ(det.Q_ItemNota->fieldByName(QStringLiteral("DESCRICAO_UNIDADE_MEDIDA")).asString(),
                  QStringLiteral("Quilograma"));
        EXPECT_FALSE(det.DBEdit2->isEnabled()) << "the category is locked while the invoice has items";

        // deleted through the list's menu, asked first
        l.ui.answer(ui::mrYes);
        // The third entry of the first tab's menu deletes. It goes through the same dialog class,
        // so the step is empty; the answer to its question has to be queued before the click.
        comDialogo<TF_NotaEntradaDetalheItem>(l, det.MenusDasAbas[0]->items()[2], [](TF_NotaEntradaDetalheItem &) {});
        EXPECT_EQ(det.Q_ItemNota->recordCount(), 0);
        EXPECT_TRUE(det.DBEdit2->isEnabled()) << "and free again without them";
        // The tax row itself remains after the deletion, with its base back at 0.00, and the
        // header's product total returns to 0.00 with it.
        EXPECT_EQ(sql(QStringLiteral("select base_calculo || ' ' || (select total_produtos from zorva_mat.nota_entrada "
                                     "n where n.sequencial_nota_entrada = t.sequencial_nota_entrada) from "
                                     "zorva_mat.tributacao_entrada t where sequencial_nota_entrada = %1 and "
                                     "tipo_imposto = 1")
                          .arg(seq)),
                  QStringLiteral("0.00 0.00"));
    });
}

// The dialog is opened while the invoice is still valid and saved after it has been cancelled
// elsewhere, so the state read at opening is not enough to decide.
TEST_F(InvoiceItems, AnItemIsRefusedWhenAnotherClerkCancelledTheInvoiceMeanwhile)
{
    TabelasFiscais fiscais;
    Configuracao metodo("metodo_pis_cofins", QStringLiteral("'METODO_A'"));
    Cenario c;
    NotaEntradaAvulsa nota(c.empresa, c.fornecedor, c.nota(610));
    const QString seq = QString::number(nota.sequencial());
    Lista l(c);
    ASSERT_TRUE(l.q.locate(QStringLiteral("NOTA_ENTRADA"), 610));
    naDetalhe(l, [&](TF_NotaEntradaDetalhe &det) {
        comDialogo<TF_NotaEntradaDetalheItem>(l, det.B_AdicionaItem, [&](TF_NotaEntradaDetalheItem &dlg) {
            // The text marks this test's item for the count at the end, and the codes below are
            // valid ones, so that the fiscal checks pass and only the invoice's state can refuse
            // the save.
            poe(dlg, "DESCRICAO", QStringLiteral("Item do segundo balconista"));
            poe(dlg, "CODIGO_SITUACAO_TRIBUTARIA", QStringLiteral("T2"));
            poe(dlg, "SITUACAO_TRIBUTARIA_IPI", QStringLiteral("I2"));
            poe(dlg, "SITUACAO_TRIBUTARIA_PIS", 902);
            // A transaction beside the dialog's own takes the row lock and sets the situation to
            // 'C'. The save can notice this only by reading the invoice again once it holds the
            // lock itself.
            TransacaoConcorrente cancela(
                QStringLiteral("select 1 from zorva_mat.nota_entrada where sequencial_nota_entrada = %1 for update;"
                               "update zorva_mat.nota_entrada set situacao = 'C' where sequencial_nota_entrada = %1")
                    .arg(seq));
            l.ui.clear();
            EXPECT_FALSE(grava(dlg));
            EXPECT_EQ(l.ui.lastMessage(), in::Mensagem(in::RecusaNota::Bloqueada));
        });
    });
    // Counted by description and not by invoice alone, because the invoice may have items of its
    // own.
    EXPECT_EQ(
        sql(QStringLiteral("select count(*) from zorva_pec.item_descricao_nota where sequencial_nota_entrada = %1 "
                           "and descricao like 'Item do segundo%'")
                .arg(seq)),
        QStringLiteral("0"));
}

// Makes the tax routine fail in the middle of a save and checks that item and taxes are as they
// were before it.
TEST_F(InvoiceItems, AFailingTaxRoutineLeavesNeitherTheItemNorItsTaxes)
{
    TabelasFiscais fiscais;
    Configuracao metodo("metodo_pis_cofins", QStringLiteral("'METODO_A'"));
    Cenario c;
    NotaEntradaAvulsa nota(c.empresa, c.fornecedor, c.nota(620));
    const QString seq = QString::number(nota.sequencial());
    // The taxes as type:base pairs before the dialog opens, compared with the same query at the
    // end.
    const QString antes = sql(QStringLiteral("select string_agg(tipo_imposto || ':' || base_calculo, ',') from "
                                             "zorva_mat.tributacao_entrada where sequencial_nota_entrada = %1")
                                  .arg(seq));
    Lista l(c);
    ASSERT_TRUE(l.q.locate(QStringLiteral("NOTA_ENTRADA"), 620));
    platform::db::Database &db = BaseDados();
    naDetalhe(l, [&](TF_NotaEntradaDetalhe &det) {
        comDialogo<TF_NotaEntradaDetalheItem>(l, det.B_AdicionaItem, [&](TF_NotaEntradaDetalheItem &dlg) {
            poe(dlg, "DESCRICAO", QStringLiteral("Item que não fica"));
            poe(dlg, "CODIGO_UNIDADE_MEDIDA", QStringLiteral("UN"));
            // The item has a real value, 2 at 50, so taxes generated from it and left behind would
            // change the bases.
            poe(dlg, "QUANTIDADE", 2);
            poe(dlg, "VALOR_UNITARIO", 50);
            dlg.DBEdit3Exit(dlg.DBEdit3);
            poe(dlg, "CODIGO_SITUACAO_TRIBUTARIA", QStringLiteral("T2"));
            poe(dlg, "SITUACAO_TRIBUTARIA_IPI", QStringLiteral("I2"));
            poe(dlg, "SITUACAO_TRIBUTARIA_PIS", 902);
            // The hook sees each statement before it is executed and throws only for the tax
            // routine. What the save executed before that point ran for real and has to be rolled
            // back.
            db.beforeExecute = [](const QString &texto, const auto &) {
                if (texto.contains(QLatin1String("gera_trib_gado_avulsa")))
                    throw platform::Exception(QStringLiteral("rotina de tributação recusada"));
            };
            // The connection outlives this step, so the hook is taken off on leaving it. Left in
            // place, it would make later saves fail too.
            auto repoe = qScopeGuard([&db] { db.beforeExecute = nullptr; });
            // Clicked directly instead of through grava, since the exception itself is what is
            // expected here.
            EXPECT_THROW(dlg.B_Grava->performClick(), platform::Exception);
        });
    });
    EXPECT_EQ(
        sql(QStringLiteral("select count(*) from zorva_pec.item_descricao_nota where sequencial_nota_entrada = %1 "
                           "and descricao = 'Item que não fica'")
                .arg(seq)),
        QStringLiteral("0"));
    EXPECT_EQ(sql(QStringLiteral("select string_agg(tipo_imposto || ':' || base_calculo, ',') from "
                                 "zorva_mat.tributacao_entrada where sequencial_nota_entrada = %1")
                      .arg(seq)),
              antes);
}

// Covers the species dialog from both sides: a new item, with its unit taken from the species, and
// an existing one, whose fields an NF-e company may no longer change.
TEST_F(InvoiceItems, SpeciesItemsTakeTheirSpeciesUnitAndLockWhatAnNfeCompanyKeeps)
{
    TabelasFiscais fiscais;
    Configuracao metodo("metodo_pis_cofins", QStringLiteral("'METODO_A'"));
    Cenario c;
    // The billed invoice is built from a settlement and the settlement from an order, so these
    // three must stay in this sequence.
    OrdemCompra ordem(c.empresa, c.fornecedor);
    Acerto acerto(ordem);
    NotaEntradaDados nd;
    nd.numero = 630;
    NotaEntrada faturada(acerto, nd);
    const QString seq = QString::number(faturada.sequencial());
    // Category and first species item are stored before the list opens, because the species tab
    // has to be visible when the window is shown. The item is 10 × 250 = 2500.
    exec(QStringLiteral("update zorva_mat.nota_entrada set sequencial_categoria_entrada = 1 where "
                        "sequencial_nota_entrada = %1;"
                        "insert into zorva_pec.item_especie_nota (id_item_especie_nota, sequencial_nota_entrada, "
                        "  id_especie_gado, quantidade, valor_unitario, valor_total, codigo_unidade_medida) values "
                        "  (nextval('zorva_pec.sq_item_especie_nota'), %1, 1, 10, 250, 2500, 'CB')")
             .arg(seq));
    Lista l(c);
    l.modo(l.w.RadioButton2);
    ASSERT_TRUE(l.q.locate(QStringLiteral("NOTA_ENTRADA"), 630));
    naDetalhe(l, [&](TF_NotaEntradaDetalhe &det) {
        // An ASSERT in this lambda ends only the step. The window is still closed by naDetalhe's
        // handler, and the test goes on after it.
        ASSERT_TRUE(det.PageControl1->isTabVisible(det.PageControl1->indexOf(det.TabSheet5)));
        const int antes = det.Q_ItemEspecieNota->recordCount();
        // the list's menu adds as the button does; a species without a unit is refused by name
        comDialogo<TF_NotaEntradaDetalheItemEspecie>(
            l, det.MenusDasAbas[4]->items()[0], [&](TF_NotaEntradaDetalheItemEspecie &dlg) {
                EXPECT_EQ(dlg.caption(), QStringLiteral("Detalhes dos Itens da Nota de Entrada"));
                EXPECT_FALSE(dlg.DBEdit5->isEnabled());
                EXPECT_FALSE(dlg.SpeedButton1->isEnabled());
                EXPECT_TRUE(dlg.dbeSituacaoIPI->isReadOnly());
                // Species 990 has a null unit. Leaving the field does not refuse it; the save
                // does, naming the species.
                poe(dlg, "ID_ESPECIE_GADO", 990);
                dlg.DBEdit1Exit(dlg.DBEdit1);
                l.ui.clear();
                EXPECT_FALSE(grava(dlg));
                EXPECT_EQ(l.ui.lastMessage(),
                          QStringLiteral("É necessário cadastrar a unidade de Medida para a espécie Bezerro sem "
                                         "unidade no Cadastro de Espécie de Gado! "));
                // a species by the head: 3 × 10.005 = 30.02, and PIS/Cofins of type 2 zero the presumed
                // credit too
                poe(dlg, "ID_ESPECIE_GADO", 991);
                dlg.DBEdit1Exit(dlg.DBEdit1);
                EXPECT_EQ(le(dlg, "CODIGO_UNIDADE_MEDIDA"), QStringLiteral("CB"));
                poe(dlg, "QUANTIDADE", 3);
                // The exact product is 30.015, a tie that becomes 30.02; cutting it off would give
                // 30.01. The price is passed as text so that it is not already inexact.
                poe(dlg, "VALOR_UNITARIO", QStringLiteral("10.005"));
                dlg.DBEdit2Exit(dlg.DBEdit2);
                EXPECT_EQ(num(dlg, "VALOR_TOTAL"), d("30.02"));
                // Set to 2 beforehand, so that the zero after the exit shows the presumed credit
                // was really cleared.
                poe(dlg, "CRED_PRESUMIDO_PISCOFINS", 2);
                poe(dlg, "SITUACAO_TRIBUTARIA_PIS", 902);
                dlg.dbeSituacaoPis->refresh();
                dlg.dbeSituacaoPisExit(dlg.dbeSituacaoPis);
                EXPECT_EQ(num(dlg, "CRED_PRESUMIDO_PISCOFINS"), Decimal());
                EXPECT_FALSE(dlg.dbeValorCofins->isEnabled());
                EXPECT_TRUE(grava(dlg)) << l.ui.lastMessage().toStdString();
            });
        // One more than before although the dialog was saved twice: the refused save left no row.
        EXPECT_EQ(det.Q_ItemEspecieNota->recordCount(), antes + 1);
        EXPECT_EQ(sql(QStringLiteral("select valor_total || ' ' || codigo_unidade_medida || ' ' || "
                                     "situacao_tributaria_cofins from zorva_pec.item_especie_nota where "
                                     "sequencial_nota_entrada = %1 and id_especie_gado = 991")
                          .arg(seq)),
                  QStringLiteral("30.02 CB 902"));
        // an existing item of an NF-e company keeps its species, quantity and unit value
        det.utiliza_nfe = 1;
        // The button below opens the list's current row, so the item just saved has to be made
        // current first.
        ASSERT_TRUE(det.Q_ItemEspecieNota->locate(QStringLiteral("ID_ESPECIE_GADO"), 991));
        comDialogo<TF_NotaEntradaDetalheItemEspecie>(l, det.SpeedButton9, [&](TF_NotaEntradaDetalheItemEspecie &dlg) {
            // The flag was set on the window before this dialog opened, and the fields come up
            // locked from the start.
            for (auto *e : {dlg.DBEdit1, dlg.DBEdit2, dlg.DBEdit3})
                EXPECT_TRUE(e->isReadOnly()) << e->objectName().toStdString();
            EXPECT_FALSE(dlg.SpeedButton2->isEnabled());
        });
        det.utiliza_nfe = 0;
    });
}
