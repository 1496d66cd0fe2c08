// The purchase-order list's search ("Pesquisa Ordem de Compra"), opened from the list's
// "&Pesquisa": the parameters it writes into the list's MainTable (situations, period, the four
// dates, the two rancher fields) and the orders the list shows afterwards.
#include "Ordens.h"
#include "U_DataModule_Library.h"
#include "U_OrdemCompraPesquisa.h"
#include "WindowFit.h"
#include "controls/DBDateEdit.h"
#include "controls/DBNumericEdit.h"
#include "controls/DBRadioGroup.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"

using namespace purchase_test;

namespace {

// attachLibrary runs once, before the first test of the suite. The fixture holds no data: each
// test builds its own Calendario and list, so a search result can be traced to the orders made in
// that test.
class OrderSearch : public testing::Test {
protected:
    static void SetUpTestSuite() { attachLibrary(); }
};

// The list on the calendar's line with its search shown.
struct ListaComPesquisa : Lista {
    // Bound to the list's own search window while the object is built, after the base class has
    // made `w`. F_Pesquisa must therefore exist before the button is clicked, and the reference
    // must not outlive the list.
    TF_OrdemCompraPesquisa &p;
    explicit ListaComPesquisa(qint64 linha) : Lista(linha), p(*w.F_Pesquisa)
    {
        // isVisibleTo tells whether the button would show along with its window, so the check
        // doesn't depend on the list being on screen.
        EXPECT_TRUE(w.B_Pesquisa_Principal->isVisibleTo(&w));
        w.B_Pesquisa_Principal->performClick();
    }
    QList<qint64> ordens() const
    {
        QList<qint64> r;
        for (platform::db::RecordWalk c(*w.MainTable); c.next();)
            r << w.MainTable->fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).asLargeInt();
        // Sorted so that the comparisons don't depend on the order of the list's rows. Expected
        // lists must be written in ascending number, which the tests do by naming the orders as
        // they were created.
        std::sort(r.begin(), r.end());
        return r;
    }
    qint64 param(const char *nome) const
    {
        // toLongLong turns a null or non-numeric value into 0, so an expected 0 here also covers a
        // parameter that holds nothing.
        return w.MainTable->paramByName(QString::fromLatin1(nome)).value().toLongLong();
    }
};

TEST_F(OrderSearch, SearchShowsWithoutWaitingAndFiltersBySituationAndPeriod)
{
    Calendario c;
    // Three orders are slaughtered today and the fourth in 40 days, so `ap` can only drop out by
    // its situation and `longe` only by its date.
    const qint64 pe = c.ordem(QStringLiteral("PE"), 0), fe = c.ordem(QStringLiteral("FE"), 0),
                 ap = c.ordem(QStringLiteral("AP"), 0), longe = c.ordem(QStringLiteral("PE"), 40);
    ListaComPesquisa l(c.linha);
    EXPECT_TRUE(l.p.isVisible());
    // The click in ListaComPesquisa has already returned with the window still open, which is what
    // lets the test work on list and search together.
    EXPECT_FALSE(l.p.isModal());
    EXPECT_EQ(l.p.caption(), QStringLiteral("Pesquisa Ordem de Compra"));
    EXPECT_EQ(fitProblems(l.p).join(u'\n').toStdString(), "");
    EXPECT_EQ(l.p.Edit_Assessor->text(), QString());
    EXPECT_TRUE(l.p.CheckBox1->isChecked() && l.p.CheckBox2->isChecked() && l.p.CheckBox3->isChecked());
    EXPECT_FALSE(l.p.CheckBox4->isChecked() || l.p.CheckBox5->isChecked() || l.p.CheckBox6->isChecked());
    EXPECT_EQ(l.p.RadioGroup1->itemIndex(), 1);

    // the shown defaults: pending, closed and received slaughtered today
    l.p.SpeedButton1->performClick();
    EXPECT_TRUE(l.p.isVisible());
    // Of the four orders, `ap` fails the ticked situations and `longe`, 40 days ahead, fails the
    // period; the other two remain.
    EXPECT_EQ(l.ordens(), (QList<qint64>{pe, fe}));
    EXPECT_EQ(l.param("ABATE"), 1);

    // no situation ticked: nothing
    for (QCheckBox *b : {l.p.CheckBox1, l.p.CheckBox2, l.p.CheckBox3})
        b->setChecked(false);
    l.p.SpeedButton1->performClick();
    // An empty choice of situations means no orders at all, not a search without that filter.
    EXPECT_EQ(l.ordens(), QList<qint64>{});

    // both dates filled without "Selecionar Data": no date limit
    l.p.CheckBox1->setChecked(true);
    l.p.CheckBox5->setChecked(true);
    // click() goes through the clicked signal as a user would; setChecked would change the box
    // without emitting it.
    l.p.CheckBox7->click();
    EXPECT_FALSE(l.p.DateEdit1->isEnabled());
    EXPECT_FALSE(l.p.DateEdit1->date().isValid());
    // Today in both edits would shut out `longe` if the dates were still used. Its presence in the
    // result shows that they are ignored.
    l.p.DateEdit1->setDate(QDate::currentDate());
    l.p.DateEdit2->setDate(QDate::currentDate());
    l.p.Localizar1->onClick(l.p.Localizar1); // F9
    EXPECT_EQ(l.ordens(), (QList<qint64>{pe, ap, longe}));
    // Without a date limit no date column is chosen either, so the four flags go back to 0,
    // including ABATE, which the first search had set to 1.
    for (const char *p : {"ORDEM_COMPRA", "ABATE", "FECHAMENTO", "EMISSAO"})
        EXPECT_EQ(l.param(p), 0) << p;
}

TEST_F(OrderSearch, EachDateChoiceSetsItsOwnParameterAndThePeriod)
{
    Calendario c;
    // Slaughtered in 3 days and so bought 3 days ago: both dates fall within the period of -10 to
    // +5 days used below.
    const qint64 id = c.ordem(QStringLiteral("PE"), 3);
    ListaComPesquisa l(c.linha);
    const char *datas[] = {"ORDEM_COMPRA", "ABATE", "FECHAMENTO", "EMISSAO"};
    const QDate inicio = QDate::currentDate().addDays(-10), fim = QDate::currentDate().addDays(5);
    // The position in `datas` is also the radio group's index, so the two orders must agree. Each
    // pass expects one flag at 1 and the other three at 0, which also shows that the previous
    // choice was reset.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(datas[i]);
        l.p.RadioGroup1->setItemIndex(i);
        l.p.DateEdit1->setDate(inicio);
        l.p.DateEdit2->setDate(fim);
        l.p.SpeedButton1->performClick();
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(l.param(datas[k]), k == i ? 1 : 0) << datas[k];
        EXPECT_EQ(l.w.MainTable->paramByName(QStringLiteral("DATA_INICIO")).value().toDateTime().date(), inicio);
        EXPECT_EQ(l.w.MainTable->paramByName(QStringLiteral("DATA_FIM")).value().toDateTime().date(), fim);
    }
    // the order was bought six days before its slaughter (builder): found by purchase and slaughter dates
    l.p.RadioGroup1->setItemIndex(1);
    // The period from the loop still stands. The slaughter at +3 days lies within -10 to +5, so
    // the order is found.
    l.p.SpeedButton1->performClick();
    EXPECT_EQ(l.ordens(), QList<qint64>{id});
    l.p.RadioGroup1->setItemIndex(2); // never closed
    l.p.SpeedButton1->performClick();
    EXPECT_EQ(l.ordens(), QList<qint64>{});
    // one order by its number, any date
    const qint64 outra = c.ordem(QStringLiteral("FE"), 30);
    l.p.CheckBox7->click();
    l.p.NumEdit6->setValue(outra);
    l.p.SpeedButton1->performClick();
    EXPECT_EQ(l.ordens(), QList<qint64>{outra});
    EXPECT_EQ(l.param("ID_ORDEM_COMPRA_GADO"), outra);
}

TEST_F(OrderSearch, OnlyOneRancherFieldAtATimeAndInvalidCodesAreEmptied)
{
    Calendario c;
    Pecuarista outro;
    const qint64 meu = c.ordem(QStringLiteral("PE"), 0);
    {
        OrdemCompraDados d;
        d.situacao = QStringLiteral("PE");
        d.lotes = {};
        c.ordens.push_back(std::make_unique<OrdemCompra>(c.empresa, outro, d));
        // The builder was given no line, and the list shows the calendar's line only, so the other
        // rancher's order is moved there. Otherwise its absence from the results would prove
        // nothing.
        sql(QStringLiteral("update zorva_pec.ordem_compra_gado set id_linha_producao = %1 "
                           "where id_ordem_compra_gado = %2")
                .arg(c.linha)
                .arg(c.ordens.back()->id()));
    }
    ListaComPesquisa l(c.linha);
    EXPECT_EQ(l.p.Label_Pecuarista->text(), QStringLiteral("Pecuarista OC"));

    l.p.NumEdit5->setValue(c.pecuarista.idEntidade());
    // The exit handler is called by hand because setting a value moves no focus. It looks up the
    // name and closes the other rancher field.
    l.p.NumEdit5Exit(l.p.NumEdit5);
    EXPECT_EQ(l.p.Edit_Pecuarista->text(), QStringLiteral("Pecuarista de Teste"));
    EXPECT_FALSE(l.p.NumEdit7->isEnabled());
    EXPECT_FALSE(l.p.SpeedButton4->isEnabled());
    l.p.SpeedButton1->performClick();
    EXPECT_EQ(l.ordens(), QList<qint64>{meu});
    EXPECT_EQ(l.param("PROPRIETARIO"), c.pecuarista.idEntidade());
    EXPECT_EQ(l.param("PROPRIETARIO_NOTA"), 0);

    l.p.NumEdit5->setValue(0);
    l.p.NumEdit5Exit(l.p.NumEdit5);
    EXPECT_EQ(l.p.Edit_Pecuarista->text(), QStringLiteral("<Todos>"));
    EXPECT_TRUE(l.p.NumEdit7->isEnabled());
    EXPECT_TRUE(l.p.SpeedButton4->isEnabled());

    // the invoice rancher now, the order rancher closed
    l.p.NumEdit7->setValue(outro.idEntidade());
    l.p.NumEdit7Exit(l.p.NumEdit7);
    EXPECT_FALSE(l.p.NumEdit5->isEnabled());
    l.p.SpeedButton1->performClick();
    // Both rancher fields write their code into PROPRIETARIO; PROPRIETARIO_NOTA tells which one it
    // came from, 0 for the order's and 1 for the invoice's.
    EXPECT_EQ(l.param("PROPRIETARIO"), outro.idEntidade());
    EXPECT_EQ(l.param("PROPRIETARIO_NOTA"), 1);

    // a code without the rancher relationship: emptied with its message, the other field open again
    sql(QStringLiteral("delete from zorva_ven.relacionamento_entidade where id_entidade = %1").arg(outro.idEntidade()));
    l.p.NumEdit7->setValue(outro.idEntidade());
    EXPECT_THROW(l.p.NumEdit7Exit(l.p.NumEdit7), platform::Abort);
    EXPECT_EQ(l.ui.lastMessage(), QStringLiteral("O Código selecionado não é um pecuarista válido! "));
    // The refused field is left without a value, which is not the same as holding 0.
    EXPECT_FALSE(l.p.NumEdit7->value().has_value());
    EXPECT_TRUE(l.p.NumEdit5->isEnabled());

    // an adviser code that is no adviser
    l.p.NumEdit4->setValue(c.pecuarista.idEntidade());
    EXPECT_THROW(l.p.NumEdit4Exit(l.p.NumEdit4), platform::Abort);
    EXPECT_EQ(l.ui.lastMessage(), QStringLiteral("O Código selecionado não é um assessor válido! "));
    l.p.SpeedButton1->performClick();
    EXPECT_EQ(l.param("ASSESSOR"), 0);
    // The rancher parameter was last written as `outro`; the emptied field must overwrite it with
    // 0 instead of leaving the old filter in place.
    EXPECT_EQ(l.param("PROPRIETARIO"), 0);
}

} // namespace
