// "Calculo do Faturamento de Entrada" on a small settlement: the rate drawn at every opening, a
// closed settlement's disabled write-backs, the surcharge button following today's surcharges, the
// percentage refused when empty, and the new "R" line: its value and its accounting item's check.
#include "Builders.h"
#include "ContaContabil.h"
#include "QStringPrinter.h"
#include "TestDatabase.h"
#include "U_AcrescimoPauta.h"
#include "U_AcrescimoPautaDetalhe.h"
#include "U_CalculoDetalheAcertoFormaPagamento.h"
#include "U_CalculoFaturamentoEntrada.h"
#include "controls/DBEdit.h"
#include "controls/DBNumericEdit.h"
#include "controls/DBText.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"
#include "db/Field.h"
#include "db/MemoryDataset.h"
#include "ui/ScriptedUi.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace testing_support;
namespace ui = platform::ui;

namespace {

void exec(const QString &texto)
{
    TestDatabase::instance().exec(texto);
}

// The postal code and state must match the city, postal code and price rows that SetUpTestSuite
// inserts. That step runs before any fixture object is built, so the rows exist when the rancher
// is created.
PecuaristaDados pecuaristaTO()
{
    PecuaristaDados p;
    p.cep = QStringLiteral("99999002");
    p.uf = QStringLiteral("TO");
    return p;
}

// Each case gets its own company, rancher, order, settlement and entry invoice. SetUp adds the
// price and producer's invoice data the window calculates from, and mostra() opens the window on
// them, runs the case's checks while it is shown and closes it.
class PriceListWindowTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // These rows are shared by all cases and are not removed afterwards; "on conflict do
        // nothing" lets a later run find them already there.
        exec(QStringLiteral(
            "insert into zorva_fin.cidade (id_cidade, codigo, descricao, uf) values (99902, 99902, 'Cidade Janela', 'TO') "
            "  on conflict do nothing;"
            "insert into zorva_fin.cep (cep, logradouro, bairro, codigo_cidade) values ('99999002', 'Rua', 'Centro', 99902) "
            "  on conflict do nothing;"
            "insert into zorva_pec.pauta_compra_gado (id_pauta_compra_gado, especie_pauta, uf, valor) values "
            "  (990011, 1, 'TO', 3000.00) on conflict do nothing"));
    }
    // The order of these members matters: each builder takes the ones above it, and they are
    // destroyed in reverse, so the invoice goes before its settlement and the settlement before
    // its order.
    Empresa empresa;
    Pecuarista pecuarista{pecuaristaTO()};
    OrdemCompra ordem{empresa, pecuarista};
    Acerto acerto{ordem};
    NotaEntrada nota{acerto};
    ui::ScriptedUi ui;

    void SetUp() override
    {
        // The lot gets price species 1, the species of the TO price row inserted for the suite.
        // Surcharges of today are deleted here too, so a case starts without one unless it adds
        // its own. The arguments are, in order, lot, company, order, rural property and entity.
        exec(
            QStringLiteral(
                "update zorva_pec.lote_abate_preco set especie_pauta = 1, peso_liquido = 2700, valor_unitario = 300 "
                "where id_lote_abate = %1;"
                "update zorva_pec.parametros set utiliza_aliquota_desconto = 0, especie_nao_contabilizar = 3 "
                "where codigo_empresa = %2;"
                "insert into zorva_pec.nota_fiscal_produtor (id_nota_fiscal_produtor, id_ordem_compra_gado, "
                "id_propriedade_rural, id_entidade, numero_nota_fiscal_produtor) values (990011, %3, %4, %5, 1);"
                "insert into zorva_pec.item_nota_fiscal_produtor (id_item_nota_fiscal_produtor, "
                "id_nota_fiscal_produtor, id_especie_gado, quantidade, aliquota_icms) values (990011, 990011, 1, 20, 12);"
                "delete from zorva_pec.acrescimo_pauta where data = current_date")
                .arg(ordem.lotes().at(0))
                .arg(empresa.codigo())
                .arg(ordem.id())
                .arg(pecuarista.idPropriedadeRural())
                .arg(pecuarista.idEntidade()));
    }
    void TearDown() override
    {
        // Runs before the builder members are destroyed, so the lines the window stored are gone
        // before their settlement. The invoice's item is deleted before the invoice, and both use
        // the fixed id 990011, which the next SetUp inserts again. The chart setting goes back to
        // 0 because one case turns it on.
        exec(QStringLiteral("delete from zorva_pec.item_nota_fiscal_produtor where id_nota_fiscal_produtor = 990011;"
                            "delete from zorva_pec.nota_fiscal_produtor where id_nota_fiscal_produtor = 990011;"
                            "delete from zorva_pec.acerto_forma_pagamento where id_acerto = %1;"
                            "delete from zorva_pec.acrescimo_pauta where data = current_date;"
                            "update zorva.config_zorva set plano_contas_unificado = 0")
                 .arg(acerto.id()));
    }

    // Shows the window and runs `passo` while it is shown.
    void mostra(const std::function<void(TF_CalculoFaturamentoEntrada &)> &passo)
    {
        TContextoCalculoPauta c;
        c.idAcerto = acerto.id();
        c.idOrdemCompra = ordem.id();
        c.codigoEmpresa = empresa.codigo();
        c.notaEntrada = nota.sequencial();
        c.lote = ordem.lotes().at(0);
        // Without this flag a window that never opened would skip all of the checks in `passo` and
        // the case would still pass.
        bool mostrada = false;
        ui.onModal([&](QDialog &d) {
            mostrada = true;
            auto &w = static_cast<TF_CalculoFaturamentoEntrada &>(d);
            w.RadioButton1->click(); // the order mode: the builder's lot is not closed
            passo(w);
            return int(ui::mrCancel);
        });
        // Returns only after the handler above has run and closed the window, so the local context
        // and the captured references stay valid throughout.
        AbreCalculoFaturamentoEntrada(nullptr, c);
        EXPECT_TRUE(mostrada);
    }
};

TEST_F(PriceListWindowTest, TheRateIsDrawnAtEveryOpeningBetween225And22899)
{
    // The label shows 2.25 plus the draw divided by 10000: a draw of 0 gives 2,2500 and one of 399
    // gives 2,2899. Each pass opens a new window, so the second also shows that the rate is drawn
    // again.
    for (const auto &[sorteio, texto] : {std::pair{0, "2,2500"}, std::pair{399, "2,2899"}}) {
        ui.answerRandom(sorteio);
        mostra([&](TF_CalculoFaturamentoEntrada &w) {
            EXPECT_EQ(w.ValorRandomico, sorteio);
            EXPECT_EQ(w.L_AliquotaFunruralPauta->text(), QString::fromLatin1(texto));
            EXPECT_EQ(w.Q_ValoresPauta->recordCount(), 1);
        });
    }
}

TEST_F(PriceListWindowTest, AClosedSettlementOpensWithEveryWriteBackDisabled)
{
    // The settlement is closed before mostra() opens the window, because the case is about the
    // state the buttons have on opening.
    exec(QStringLiteral("update zorva_pec.acerto set encerrado = 1 where id_acerto = %1").arg(acerto.id()));
    mostra([](TF_CalculoFaturamentoEntrada &w) {
        // The list includes CheckBox1, so the percentage option must be locked along with the
        // buttons.
        for (QWidget *b : std::initializer_list<QWidget *>{w.SpeedButton4, w.SpeedButton2, w.SpeedButton7,
                                                           w.SpeedButton6, w.SpeedButton5, w.SpeedButton3, w.CheckBox1})
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    });
}

TEST_F(PriceListWindowTest, TheSurchargeButtonFollowsTodaysSurchargesAndThePercentageMustBeTyped)
{
    mostra([&](TF_CalculoFaturamentoEntrada &w) {
        EXPECT_FALSE(w.SpeedButton7->isEnabled()) << "no surcharge today";
        // A surcharge of another day first, then one of today, through the list.
        for (int dias : {1, 0}) {
            // Handlers are nested as the windows are: this one serves the surcharge list, and it
            // registers the one for the dialog just before B_Novo opens it.
            ui.onModal([&, dias](QDialog &lista) {
                auto &l = static_cast<TF_AcrescimoPauta &>(lista);
                // The list opens on today, so adding 1 stores a surcharge for tomorrow and adding
                // 0 stores one for today. Tomorrow has to come first: once today has a surcharge,
                // the button is enabled and the other day would prove nothing.
                l.RevizuDateTimeEdit1->setDate(l.RevizuDateTimeEdit1->date().addDays(dias));
                ui.onModal([](QDialog &janela) {
                    auto &d = static_cast<TF_AcrescimoPautaDetalhe &>(janela);
                    d.MainTable->fieldByName(QStringLiteral("ID_ESPECIE_GADO")).setValue(1);
                    d.MainTable->fieldByName(QStringLiteral("VALOR_ACRESCIMO")).setAsString(QStringLiteral("35"));
                    d.Grava();
                    return int(ui::mrCancel);
                });
                l.B_Novo->performClick();
                return int(ui::mrCancel);
            });
            w.SpeedButton6->performClick();
            // Checked after the list has closed: still disabled after tomorrow's surcharge,
            // enabled after today's.
            EXPECT_EQ(w.SpeedButton7->isEnabled(), dias == 0) << dias;
        }
        // Empties the recorded messages, so the texts checked below can only come from the clicks
        // that follow.
        ui.clear();
        w.CheckBox1->click();
        EXPECT_TRUE(w.NumEdit1->isEnabled());
        // The check box has enabled the percentage box but nothing was typed, so the calculation
        // is refused.
        w.SpeedButton1->performClick();
        EXPECT_EQ(ui.lastMessage(), "Digite o Percentual!");
        // The refused calculation left no values, so the write-back stops with a message and opens
        // no dialog.
        w.SpeedButton2->performClick();
        EXPECT_TRUE(ui.lastMessage().startsWith(QStringLiteral("Não há valores calculados"))) << "nothing to write yet";
    });
}

TEST_F(PriceListWindowTest, TheNewRLineTakesTheDifferenceAndItsItemIsChecked)
{
    // Both rows must be in place before the window opens: today's surcharge enables SpeedButton7,
    // and the unified chart of accounts makes the dialog check the item's ledger account. TearDown
    // undoes both.
    exec(QStringLiteral(
        "insert into zorva_pec.acrescimo_pauta (id_acrescimo_pauta, id_especie_gado, data, valor_acrescimo) "
        "values (nextval('zorva_pec.sq_acrescimo_pauta'), 1, current_date, 35.00);"
        "update zorva.config_zorva set plano_contas_unificado = 1"));
    ui.answerRandom(50); // 2.2550 %
    mostra([&](TF_CalculoFaturamentoEntrada &w) {
        ASSERT_TRUE(w.SpeedButton7->isEnabled());
        QString valor, recusa;
        ui.onModal([&](QDialog &janela) {
            auto &d = static_cast<TF_CalculoDetalheAcertoFormaPagamento &>(janela);
            // Read before anything is changed, so this is the value the window proposed for the
            // new line.
            valor = d.MainTable->fieldByName(QStringLiteral("VALOR")).asString();
            d.MainTable->fieldByName(QStringLiteral("CODIGO_EMPENHO")).setValue(987654); // no ledger account
            try {
                d.Grava();
            } catch (const platform::Abort &) {
                // Grava() shows its message and then raises Abort, so the text is taken here,
                // before another message could replace it.
                recusa = ui.lastMessage();
            }
            // Drops the refused line from the dialog's dataset before closing, so that leaving the
            // dialog has nothing pending to save.
            d.MainTable->cancel();
            d.MainTable->cancelUpdates();
            return int(ui::mrCancel);
        });
        w.SpeedButton7->performClick();
        // The price list with today's surcharge, stored: "TOTAL ROMANEIO" - "TOTAL LIQUIDO".
        const platform::Decimal esperado = w.ValoresPauta.totalRomaneio - w.ValoresPauta.totalLiquido;
        // The difference is normalized because the field's text is compared as a string, where
        // 10.50 and 10.5 would not be equal.
        EXPECT_EQ(valor, esperado.normalized().toString());
        EXPECT_EQ(recusa, QString(kContaContabilInvalidaEmpresa));
        EXPECT_EQ(w.Q_AcertoFormaPagamento->recordCount(), 0) << "nothing stored";
    });
}

} // namespace

namespace {

// The "R" line's dialog of this window: the due date from the server's date and the form's days,
// no default accounting item, its description kept but not shown; the spreading's write-back adds
// the line of the NP, and a line is deleted after the question.
TEST_F(PriceListWindowTest, TheSpreadingAddsTheLineOfTheNoteWhichIsChangedAndDeletedThroughItsDialog)
{
    mostra([&](TF_CalculoFaturamentoEntrada &w) {
        w.CheckBox1->click();
        w.NumEdit1->setValue(qint64(10));
        // Calculates with the 10 % typed above and fills ValoresCalculo, which the write-back
        // below needs.
        w.SpeedButton1->performClick();
        // A failed ASSERT leaves only this lambda. The handler in mostra() still closes the
        // window, so the case ends instead of hanging in the dialog.
        ASSERT_TRUE(w.ValoresCalculo.has_value()) << ui.lastMessage().toStdString();
        QString valor;
        ui.onModal([&](QDialog &janela) {
            auto &d = static_cast<TF_CalculoDetalheAcertoFormaPagamento &>(janela);
            valor = d.MainTable->fieldByName(QStringLiteral("VALOR")).asString();
            d.Grava();
            return int(ui::mrCancel);
        });
        // With calculated values present, this button opens the "R" line's dialog with the NP
        // amount already filled in, and the handler above saves it unchanged.
        w.SpeedButton2->performClick();
        EXPECT_EQ(valor, w.ValoresCalculo->np.normalized().toString());
        ASSERT_EQ(w.Q_AcertoFormaPagamento->recordCount(), 1);
        EXPECT_TRUE(w.SpeedButton5->isEnabled());

        QString vencimento, empenho;
        // Starts as true, so the later check for false also proves that the dialog's handler ran.
        bool descricaoVisivel = true;
        ui.onModal([&](QDialog &janela) {
            auto &d = static_cast<TF_CalculoDetalheAcertoFormaPagamento &>(janela);
            d.MainTable->fieldByName(QStringLiteral("CODIGO_FORMA_PAGAMENTO")).setValue(3); // 30 days
            // Leaving the payment form's box works out the due date; setting the field alone does
            // not stand for that step.
            d.DBEdit1Exit(d.DBEdit1);
            vencimento = d.MainTable->fieldByName(QStringLiteral("DATA")).asString();
            empenho = d.MainTable->fieldByName(QStringLiteral("CODIGO_EMPENHO")).asString();
            // isVisibleTo() asks whether the label would show if the dialog did, so the answer
            // does not depend on whether the dialog itself is on screen.
            descricaoVisivel = d.DBText2->isVisibleTo(&d);
            d.Grava();
            return int(ui::mrCancel);
        });
        w.SpeedButton5->performClick();
        EXPECT_EQ(vencimento,
                  TestDatabase::instance().scalar(QStringLiteral("select to_char(current_date + 30, 'DD/MM/YYYY')")));
        EXPECT_EQ(empenho, "") << "no default accounting item";
        EXPECT_FALSE(descricaoVisivel);
        // Read from the database and not from the window, so it proves that the changed payment
        // form was stored and that the line is still an "R" line.
        EXPECT_EQ(TestDatabase::instance().scalar(
                      QStringLiteral(
                          "select codigo_forma_pagamento from zorva_pec.acerto_forma_pagamento where id_acerto = %1 "
                          "and situacao_pagamento = 'R'")
                          .arg(acerto.id())),
                  "3");

        // The answer is queued before the click, because the question is asked while
        // performClick() is running.
        ui.answer(ui::mrYes);
        w.SpeedButton3->performClick();
        // With its only line gone the list is empty, and the change button must be disabled again.
        EXPECT_EQ(w.Q_AcertoFormaPagamento->recordCount(), 0);
        EXPECT_FALSE(w.SpeedButton5->isEnabled());
    });
}

} // namespace
