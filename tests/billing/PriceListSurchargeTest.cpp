// The price-list surcharges ("Acréscimo Pauta Gado" and "Detalhes Acréscimo Pauta"): the list of
// the day of its box, a new surcharge dated by that box, the species' description, and one
// surcharge per species and day, also with two clerks storing one at once.
#include "OutraSessao.h"
#include "QStringPrinter.h"
#include "TestDatabase.h"
#include "U_AcrescimoPauta.h"
#include "U_AcrescimoPautaDetalhe.h"
#include "U_Erro.h"
#include "controls/DBEdit.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"
#include "db/Field.h"
#include "db/Statements.h"
#include "db/Transaction.h"
#include "ui/ScriptedUi.h"

#include <QDateEdit>
#include <gtest/gtest.h>

using namespace testing_support;
namespace ui = platform::ui;

namespace {

QString sql(const QString &texto)
{
    return TestDatabase::instance().scalar(texto);
}

// The cases share one database, so each stores its surcharges in 2027 and relies on TearDown to
// remove them. A row left behind would make the next save for the same species and day fail as a
// duplicate.
class PriceListSurchargeTest : public testing::Test {
protected:
    // Declared before the list window, so the scripted UI exists before that window is built and
    // outlives it.
    ui::ScriptedUi ui;
    std::unique_ptr<TF_AcrescimoPauta> lista = ui::make<TF_AcrescimoPauta>();
    // Day and month differ, so a swapped order would show: the list's parameter must read
    // 10/02/2027, not 02/10/2027.
    const QDate dia{2027, 2, 10};

    void SetUp() override { lista->FormShow(lista.get()); }
    void TearDown() override
    {
        // Deleting by date also catches the row committed by the second session, which no window
        // here knows about. Rows of new cases must be dated 2027-01-01 or later to be covered.
        TestDatabase::instance().exec(
            QStringLiteral("delete from zorva_pec.acrescimo_pauta where data >= date '2027-01-01'"));
    }
    // A new surcharge through the dialog, saved; false when the save was refused.
    QString erro;
    // The handler is registered before the click because B_Novo runs the dialog inside
    // performClick(); when that returns, `gravou` and `erro` are already set. Setting a field does
    // not leave its edit box, so DBEdit1Exit is called by hand.
    bool novo(int especie, const char *valor)
    {
        erro.clear();
        bool gravou = false;
        ui.onModal([&](QDialog &janela) {
            auto &d = static_cast<TF_AcrescimoPautaDetalhe &>(janela);
            d.MainTable->fieldByName(QStringLiteral("ID_ESPECIE_GADO")).setValue(especie);
            d.DBEdit1Exit(d.DBEdit1);
            d.MainTable->fieldByName(QStringLiteral("VALOR_ACRESCIMO")).setAsString(QString::fromLatin1(valor));
            try {
                d.Grava();
                gravou = true;
            } catch (const std::exception &e) {
                erro = QString::fromUtf8(e.what());
                // The clerk leaves the dialog without saving ("Não" to the question on closing).
                d.MainTable->cancel();
                d.MainTable->cancelUpdates();
            }
            // The dialog closes with mrCancel whether or not the row was stored, so the outcome
            // travels in `gravou` and not in the modal result.
            return int(ui::mrCancel);
        });
        lista->B_Novo->performClick();
        return gravou;
    }
};

TEST_F(PriceListSurchargeTest, TheListShowsTheDayOfItsBoxAndANewSurchargeTakesThatDay)
{
    EXPECT_EQ(lista->RevizuDateTimeEdit1->date(), QDate::fromString(sql("select current_date"), Qt::ISODate))
        << "opens on the server's date";
    lista->RevizuDateTimeEdit1->setDate(dia); // reloads at once
    EXPECT_EQ(lista->MainTable->paramByName(QStringLiteral("DATA")).value().toString(), "10/02/2027");
    ASSERT_TRUE(novo(1, "12.50"));
    // novo() never sets a date, so the stored 2027-02-10 can only have come from the list's date
    // box.
    EXPECT_EQ(sql("select to_char(data, 'YYYY-MM-DD') || ' ' || valor_acrescimo from zorva_pec.acrescimo_pauta "
                  "where id_especie_gado = 1 and data >= date '2027-01-01'"),
              "2027-02-10 12.50");
    EXPECT_EQ(lista->MainTable->recordCount(), 1);
    EXPECT_EQ(lista->MainTable->fieldByName(QStringLiteral("DESCRICAO")).asString(),
              sql("select descricao from zorva_pec.especie_gado where id_especie_gado = 1"));

    lista->RevizuDateTimeEdit1->setDate(dia.addDays(1));
    EXPECT_EQ(lista->MainTable->recordCount(), 0) << "another day lists its own surcharges";
}

TEST_F(PriceListSurchargeTest, AnUnknownSpeciesLeavesTheDescriptionEmpty)
{
    lista->RevizuDateTimeEdit1->setDate(dia);
    // Starts as "?" so that an empty result proves both that the dialog ran and that the
    // description was cleared.
    QString descricao = QStringLiteral("?");
    ui.onModal([&](QDialog &janela) {
        auto &d = static_cast<TF_AcrescimoPautaDetalhe &>(janela);
        // Species 1 is looked up first to fill the description; the unknown 987654 then has to
        // clear it, not merely leave an empty field empty.
        d.MainTable->fieldByName(QStringLiteral("ID_ESPECIE_GADO")).setValue(1);
        d.DBEdit1Exit(d.DBEdit1);
        d.MainTable->fieldByName(QStringLiteral("ID_ESPECIE_GADO")).setValue(987654);
        d.DBEdit1Exit(d.DBEdit1);
        descricao = d.MainTable->fieldByName(QStringLiteral("DESCRICAO")).asString();
        return int(ui::mrCancel);
    });
    lista->B_Novo->performClick();
    EXPECT_EQ(descricao, "");
}

TEST_F(PriceListSurchargeTest, ASecondSurchargeOfOneSpeciesAndDayIsRefusedAlsoFromAnotherClerk)
{
    lista->RevizuDateTimeEdit1->setDate(dia);
    ASSERT_TRUE(novo(1, "12.50"));
    // The value differs from the stored 12.50, so the refusal depends on species and day alone.
    EXPECT_FALSE(novo(1, "3.00"));
    EXPECT_TRUE(novo(2, "3.00")) << "another species of the day: " << erro.toStdString();

    // Two clerks: the one whose insert waited for the other's commit is refused by the database.
    OutraSessao outro;
    platform::db::Transaction t(outro.db());
    platform::db::executeSql(
        outro.db(), QStringLiteral("INSERT INTO zorva_pec.acrescimo_pauta (id_acrescimo_pauta, id_especie_gado, "
                                   "data, valor_acrescimo) VALUES (nextval('zorva_pec.sq_acrescimo_pauta'), 3, "
                                   "date '2027-02-10', 1)"));
    // The other session commits before novo() opens the dialog, and the list is not reloaded in
    // between, so the save meets a row this window has not read.
    t.commit();
    EXPECT_FALSE(novo(3, "4.00"));
    // A count of 1 means that the other clerk's row stayed and the refused one left nothing
    // behind.
    EXPECT_EQ(
        sql("select count(*) from zorva_pec.acrescimo_pauta where id_especie_gado = 3 and data = date '2027-02-10'"),
        "1");
    // The translation is called directly with the database's raw error text, since novo() only
    // tells whether the save failed.
    EXPECT_EQ(sql("select zorva.pkg_erro__mensagem_erro('duplicate key value violates unique constraint "
                  "\"acrescimo_pauta_especie_data\"')"),
              "Já existe um acréscimo desta espécie para este dia! Altere o acréscimo existente.");
}

} // namespace
