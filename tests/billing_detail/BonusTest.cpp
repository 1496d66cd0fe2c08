// The rancher bonuses of an order from the settlement form: the employee's right, the list by
// company and order, the justifications, and the lot rows written one by one.
#include "C_PesquisaGlobal5.h"
#include "QStringPrinter.h"
#include "SettlementFixture.h"
#include "U_Bonus.h"
#include "U_BonusDetalhe.h"
#include "U_DataModule_Library.h"
#include "controls/DBComboBox.h"
#include "controls/DBGrid.h"
#include "controls/DBMemo.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"

#include <QScopeGuard>
#include <gtest/gtest.h>

using namespace settlement_test;
using namespace testing_support;
namespace ui = platform::ui;
using platform::db::DatasetState;

namespace {

// Hands the text to TestDatabase as it stands. One call may carry several statements divided by
// semicolons, as the destructor of Programa does, and they run in the order written.
void exec(const QString &texto)
{
    TestDatabase::instance().exec(texto);
}

// The clerk's right to the bonus programme is granted once for the suite and not before each test,
// so a test that takes it away has to give it back before it ends.
class BonusTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        preparaSuite();
        // The name is compared trimmed and in upper case, so an employee row stored with blanks or
        // in another case receives the right too.
        exec(QStringLiteral("update zorva_rh.funcionario set alterar_programa_bonus = 1 "
                            " where upper(trim(username)) = 'FATURISTA'"));
    }
};

// An order of a company of its own with two lots and a bonus row.
struct Programa {
    Empresa empresa;
    Pecuarista pecuarista;
    // Built from the two members above it, so it must stay declared after them; members are
    // destroyed in reverse order, which removes the order before its company and rancher. The two
    // empty LoteDados give the lots that lote(0) and lote(1) return.
    OrdemCompra ordem{empresa, pecuarista, OrdemCompraDados{.lotes = {LoteDados{}, LoteDados{}}}};
    // Key of the bonus row, 0 until the constructor has inserted it.
    qint64 bonus = 0;

    Programa()
    {
        // Written straight into the table, so no rule of the windows applies to it. The tests
        // recognise this row by its rate of 1.5, shown as 1,50, and by its text.
        bonus = sql(QStringLiteral("insert into zorva_pec.bonus_pecuarista (id_bonus_pecuarista, id_ordem_compra_gado, "
                                   "  bonus_fidelidade, justificativa) values (nextval('zorva_pec.sq_bonus_pecuarista'), %1, "
                                   "  1.5, 'Fidelidade de dez anos') returning id_bonus_pecuarista")
                        .arg(ordem.id()))
                    .toLongLong();
        // Makes the new company the current one, which is what the list goes by when it is opened
        // without an order.
        DataModule_Library->SetEmpresa(empresa.codigo());
    }
    ~Programa()
    {
        // Runs before the members are destroyed, so the rows hung on the order are gone when the
        // order itself is removed. Lot rows go first, found by bonus or by lot, then the bonuses.
        // They are searched by order and not by the key in `bonus`, because a test may have
        // entered another bonus through the window.
        exec(QStringLiteral("delete from zorva_pec.bonus_pecuarista_lote where id_bonus_pecuarista in "
                            "  (select id_bonus_pecuarista from zorva_pec.bonus_pecuarista where id_ordem_compra_gado = %1) "
                            "  or id_lote_abate in (select id_lote_abate from zorva_pec.lote_abate where id_ordem_compra_gado = %1);"
                            "delete from zorva_pec.bonus_pecuarista where id_ordem_compra_gado = %1;"
                            "delete from zorva.empresa_usuario where lower(usuario) = 'faturista'")
                 .arg(ordem.id()));
        // Leaves company 1 as the current one, since the company of this object is about to be
        // removed.
        DataModule_Library->SetEmpresa(1);
    }
    qint64 lote(int i) const { return ordem.lotes().at(i); }
    qint64 loteBonus(qint64 loteAbate, const QString &justificativa, const QString &peso = QStringLiteral("1")) const
    {
        // Inserts a lot row behind the window's back, which is how a test gets a row without
        // justification: nullif stores an empty text as null. The last arg call fills the weight
        // and the text in one pass, so a percent sign in one of them is not taken for a place
        // marker.
        return sql(QStringLiteral("insert into zorva_pec.bonus_pecuarista_lote (id_bonus_pecuarista_lote, id_bonus_pecuarista, "
                                  "  id_lote_abate, bonus_peso, bonus_acabamento, bonus_idade, bonus_ue, justificativa) values "
                                  "  (nextval('zorva_pec.sq_bonus_pecuarista_lote'), %1, %2, %3, 0.5, 0, 0, nullif('%4', '')) "
                                  "returning id_bonus_pecuarista_lote")
                       .arg(bonus)
                       .arg(loteAbate)
                       .arg(peso, justificativa))
            .toLongLong();
    }
};

// The list shown by itself (no billing list: order 0) or over the settlement form's order.
struct ListaBonus {
    std::unique_ptr<Detalhe> detalhe;
    // Filled only when there is no settlement form; otherwise the form brings its own seam and
    // this stays null.
    std::unique_ptr<ui::ScriptedUi> proprio;
    ui::ScriptedUi *ui = nullptr; // the seam in force: the settlement form's when it is open
    // Owns the window; `w` is the plain pointer to it that the tests use.
    std::unique_ptr<TF_Bonus> w_;
    TF_Bonus *w = nullptr;

    // A null pointer opens the list by itself, a Programa opens the settlement form on its order
    // first. In both cases the seam exists before the window is made and shown.
    explicit ListaBonus(const Programa *p)
    {
        if (p) {
            detalhe = std::make_unique<Detalhe>(p->empresa.codigo(), p->ordem.id());
            ui = &detalhe->ui;
        } else {
            proprio = std::make_unique<ui::ScriptedUi>();
            ui = proprio.get();
        }
        w_ = ui::make<TF_Bonus>();
        w = w_.get();
        w->show();
    }
    ~ListaBonus()
    {
        // The list is released before the settlement form it was opened over, so it does not
        // outlive the form's data.
        w_.reset();
        detalhe.reset();
    }
    QStringList ordens() const
    {
        // Collects the order keys in the sequence of the list, so comparing the result checks the
        // sorting and the number of rows as well as the orders.
        QStringList out;
        for (int i = 0; i < w->MainTable->recordCount(); ++i)
            out << w->MainTable->valueAt(i, w->MainTable->fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO"))).toString();
        return out;
    }
    // The record window on the list's row (or a new one), running `passo` while it is shown.
    void registro(bool novo, const std::function<void(TF_BonusDetalhe &)> &passo)
    {
        // The expectations of a test sit inside `passo`. If the click opened no window they would
        // not run and the test would pass without checking them, so the flag is verified after the
        // click.
        bool mostrado = false;
        ui->onModal([&mostrado, passo](QDialog &d) {
            mostrado = true;
            passo(static_cast<TF_BonusDetalhe &>(d));
            // Ends the window as cancelled once the step is done; what a test wants kept must
            // therefore be saved inside the step, for instance through grava.
            return int(ui::mrCancel);
        });
        (novo ? w->B_Novo : w->B_Altera)->performClick();
        EXPECT_TRUE(mostrado) << "the record window was shown";
    }
};

// Turns the refusal of Grava, an Abort, into false so that a test can go on and look at the state
// left behind. Other exceptions pass through and fail the test.
bool grava(TF_BonusDetalhe &d)
{
    try {
        d.Grava();
        return true;
    } catch (const platform::Abort &) {
        return false;
    }
}

// Opens the settlement form anew for each case, because the employee rows differ, and presses the
// bonus button: four cases must end in the refusal message and the last in the bonus list.
TEST_F(BonusTest, BonusButtonNeedsTheEmployeesRightOfTheConnectedUser)
{
    Programa p;
    const QString recusa = QStringLiteral("Funcionário sem permissão para esta Operação!");
    struct Caso {
        const char *nome;
        const char *ajuste; // on the clerk's employee rows
        bool abre;
    };
    // In SQL patterns an underscore stands for one character, so FATURIST_ used as a pattern would
    // match FATURISTA; the fourth case expects the names to be compared for equality. The last
    // case changes nothing and relies on the right granted by the suite.
    const Caso casos[] = {
        {"no employee row", "update zorva_rh.funcionario set username = 'FATURISTA_FORA' where upper(trim(username)) = 'FATURISTA'",
         false},
        {"right null", "update zorva_rh.funcionario set alterar_programa_bonus = null where upper(trim(username)) = 'FATURISTA'",
         false},
        {"right 0", "update zorva_rh.funcionario set alterar_programa_bonus = 0 where upper(trim(username)) = 'FATURISTA'", false},
        {"a name that only matches as a pattern",
         "update zorva_rh.funcionario set username = 'FATURIST_' where upper(trim(username)) = 'FATURISTA'", false},
        {"right 1", "select 1", true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        exec(QString::fromUtf8(c.ajuste));
        // Restores name and right at the end of each pass, also when an ASSERT leaves the test
        // early. It looks for the three names the cases can leave behind.
        auto volta = qScopeGuard([] {
            exec(QStringLiteral("update zorva_rh.funcionario set username = 'FATURISTA', alterar_programa_bonus = 1 "
                                " where username in ('FATURISTA_FORA', 'FATURIST_', 'FATURISTA')"));
        });
        Detalhe d(p.empresa.codigo(), p.ordem.id());
        QStringList listadas;
        d.ui.onModal([&](QDialog &janela) {
            listadas << static_cast<TF_Bonus &>(janela).MainTable->fieldByName(QStringLiteral("JUSTIFICATIVA")).asString();
            return int(ui::mrCancel);
        });
        // Drops what opening the form recorded, so the counts below belong to the click alone. The
        // handler set above still answers afterwards.
        d.ui.clear();
        d.w->B_BonusClick(d.w->B_Bonus);
        if (c.abre) {
            EXPECT_EQ(d.ui.modalWindows, QStringList{QStringLiteral("F_Bonus")});
            EXPECT_EQ(listadas, QStringList{QStringLiteral("Fidelidade de dez anos")});
            EXPECT_EQ(F_Bonus, nullptr) << "released after the showing";
        } else {
            EXPECT_TRUE(d.ui.modalWindows.isEmpty());
            // Stops here if the number differs, because the next lines read element 0.
            ASSERT_EQ(d.ui.messages.size(), 1);
            EXPECT_EQ(d.ui.messages[0].text, recusa);
            EXPECT_EQ(d.ui.messages[0].type, ui::MsgType::Error);
        }
    }
}

// Three openings of the list over the same data: by order, by current company, and with
// permissions that leave the current company out. Each block has its own ListaBonus, so the
// windows do not overlap.
TEST_F(BonusTest, ListShowsTheOrdersBonusesOrEveryOrderOfTheFirstPermittedCompany)
{
    Programa p;
    OrdemCompra outra(p.empresa, p.pecuarista);
    // The destructor of Programa cleans its own order only, so the second order's bonus is removed
    // here. Declared after `outra`, the guard runs before that order is destroyed.
    auto limpa = qScopeGuard([&] {
        exec(QStringLiteral("delete from zorva_pec.bonus_pecuarista where id_ordem_compra_gado = %1").arg(outra.id()));
    });
    exec(QStringLiteral("insert into zorva_pec.bonus_pecuarista (id_bonus_pecuarista, id_ordem_compra_gado, bonus_fidelidade, "
                        "  justificativa) values (nextval('zorva_pec.sq_bonus_pecuarista'), %1, 2, 'Outra ordem')")
             .arg(outra.id()));
    {
        SCOPED_TRACE("over the settlement form: its order");
        ListaBonus l(&p);
        // The second order belongs to the same company and has a bonus too; its absence shows that
        // the order of the form limits the list.
        EXPECT_EQ(l.ordens(), QStringList{QString::number(p.ordem.id())});
        EXPECT_EQ(l.w->MainTable->fieldByName(QStringLiteral("BONUS_FIDELIDADE")).displayText(), QStringLiteral("1,50"));
        EXPECT_FALSE(l.w->B_Localiza->isVisible());
        EXPECT_FALSE(l.w->B_Print->isVisible());
        EXPECT_EQ(l.w->DBLookupComboBox1->keyValue().toInt(), p.empresa.codigo());
    }
    {
        SCOPED_TRACE("order 0: every order of the company");
        ListaBonus l(nullptr);
        EXPECT_EQ(l.ordens(), (QStringList{QString::number(p.ordem.id()), QString::number(outra.id())}));
    }
    {
        SCOPED_TRACE("the current company is not permitted: the first permitted one in name order");
        // The names are chosen to sort first and last, so the expected company follows from the
        // name order. The company of `p` gets no permission row although it is the current one.
        Empresa segunda(EmpresaDados{.razaoSocial = QStringLiteral("AAA Primeira Permitida Ltda")});
        Empresa terceira(EmpresaDados{.razaoSocial = QStringLiteral("ZZZ Segunda Permitida Ltda")});
        exec(QStringLiteral("insert into zorva.empresa_usuario (usuario, codigo_empresa) values ('faturista', %1), "
                            "('faturista', %2)")
                 .arg(segunda.codigo())
                 .arg(terceira.codigo()));
        ListaBonus l(nullptr);
        EXPECT_EQ(l.w->Q_Empresa->recordCount(), 2);
        EXPECT_EQ(l.w->DBLookupComboBox1->keyValue().toInt(), segunda.codigo());
        // The code is padded with zeros to at least two digits: 7 becomes (07), while 123 stays
        // (123).
        EXPECT_EQ(l.w->Q_Empresa->fieldByName(QStringLiteral("RAZAO_SOCIAL")).asString(),
                  QStringLiteral("(%1) AAA Primeira Permitida Ltda").arg(segunda.codigo(), 2, 10, QLatin1Char('0')));
        EXPECT_EQ(l.w->Q_Empresa->fieldByName(QStringLiteral("UF")).asString(), QStringLiteral("MS"));
        // The chosen company has no bonuses, so an empty list shows that the rows follow the
        // company selected in the box and not the one set by Programa.
        EXPECT_TRUE(l.ordens().isEmpty());
        // The permissions have to go inside this block, before the two companies they name are
        // destroyed at its end; the destructor of Programa would come too late.
        exec(QStringLiteral("delete from zorva.empresa_usuario where lower(usuario) = 'faturista'"));
    }
}

// The bonus already has its key while it is still being entered, which lets a lot row refer to it
// and reach the table before the bonus does.
TEST_F(BonusTest, NewBonusNeedsItsJustificationAndItsLotRowsAreWrittenFirst)
{
    Programa p;
    ListaBonus l(&p);
    // Taken inside the window and used again after it has closed, to read the saved row.
    qint64 chave = 0;
    l.registro(true, [&](TF_BonusDetalhe &d) {
        chave = l.w->MainTable->fieldByName(QStringLiteral("ID_BONUS_PECUARISTA")).value().toLongLong();
        EXPECT_GT(chave, 0);
        EXPECT_EQ(l.w->MainTable->fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).value().toLongLong(), p.ordem.id());
        EXPECT_EQ(d.Q_BonusLote->recordCount(), 0);
        // A lot row of the new bonus, without a justification, is written at once.
        d.SpeedButton1->performClick();
        d.Q_BonusLote->fieldByName(QStringLiteral("ID_LOTE_ABATE")).setValue(p.lote(0));
        d.Q_BonusLote->fieldByName(QStringLiteral("BONUS_PESO")).setValue(2);
        d.Q_BonusLote->post();
        EXPECT_EQ(sql(QStringLiteral("select count(*) from zorva_pec.bonus_pecuarista_lote where id_bonus_pecuarista = %1")
                          .arg(chave)),
                  QStringLiteral("1"));
        // The bonus itself is refused without a justification and stays being entered.
        l.w->MainTable->fieldByName(QStringLiteral("BONUS_FIDELIDADE")).setValue(3);
        l.ui->clear();
        EXPECT_FALSE(grava(d));
        EXPECT_EQ(l.ui->lastMessage(), QStringLiteral("É necessário informar a justificativa! "));
        // The refusal must not lose the entry: the rate of 3 set above is still there when the
        // second attempt saves it as 3.0000.
        EXPECT_EQ(l.w->MainTable->state(), DatasetState::Insert);
        // The memo and the field both receive the text, so the result does not depend on which of
        // them is read when saving.
        d.DBMemo_Justificativa->setPlainText(QStringLiteral("Novo programa"));
        l.w->MainTable->fieldByName(QStringLiteral("JUSTIFICATIVA")).setValue(QStringLiteral("Novo programa"));
        EXPECT_TRUE(grava(d));
    });
    EXPECT_EQ(sql(QStringLiteral("select bonus_fidelidade || '|' || justificativa from zorva_pec.bonus_pecuarista "
                                 "where id_bonus_pecuarista = %1")
                      .arg(chave)),
              QStringLiteral("3.0000|Novo programa"));
}

TEST_F(BonusTest, ChangedLotRowsNeedAJustificationAndKeepALongOneWhole)
{
    Programa p;
    // Longer than the 100 characters the lot list reads, so writing the displayed text back would
    // shorten the stored one.
    const QString longa = QString(150, u'j');
    const qint64 semJustificativa = p.loteBonus(p.lote(0), QString());
    const qint64 comLonga = p.loteBonus(p.lote(1), longa);
    ListaBonus l(&p);
    l.registro(false, [&](TF_BonusDetalhe &d) {
        ASSERT_EQ(d.Q_BonusLote->recordCount(), 2);
        EXPECT_EQ(d.Q_BonusLote->fieldByName(QStringLiteral("BONUS_PESO")).displayText(), QStringLiteral("1,00"));
        // Changing a row without a justification is refused and the row stays in edit.
        ASSERT_TRUE(d.Q_BonusLote->locate(QStringLiteral("ID_BONUS_PECUARISTA_LOTE"), semJustificativa));
        d.Q_BonusLote->edit();
        d.Q_BonusLote->fieldByName(QStringLiteral("BONUS_PESO")).setValue(4);
        l.ui->clear();
        // The refusal comes from the dataset's own post, so it holds however the row is posted,
        // not just through a button.
        EXPECT_THROW(d.Q_BonusLote->post(), platform::Abort);
        EXPECT_EQ(l.ui->lastMessage(), QStringLiteral("É necessário informar a justificativa! "));
        EXPECT_EQ(d.Q_BonusLote->state(), DatasetState::Edit);
        // Gives up the refused weight; without a justification the row could not be posted, and
        // the test moves on to another one.
        d.Q_BonusLote->cancel();
        // Only a rate of the row with a long justification changes: the stored text stays whole.
        ASSERT_TRUE(d.Q_BonusLote->locate(QStringLiteral("ID_BONUS_PECUARISTA_LOTE"), comLonga));
        EXPECT_EQ(d.Q_BonusLote->fieldByName(QStringLiteral("JUSTIFICATIVA")).asString(), longa.left(100));
        d.Q_BonusLote->edit();
        d.Q_BonusLote->fieldByName(QStringLiteral("BONUS_PESO")).setValue(5);
        d.Q_BonusLote->post();
        // One string checks three things: the new weight 5, the full length of 150 where a text
        // cut on reading would give 100, and the earlier weight 1 kept in bonus_peso_old.
        EXPECT_EQ(sql(QStringLiteral("select bonus_peso || '|' || length(justificativa) || '|' || bonus_peso_old "
                                     "from zorva_pec.bonus_pecuarista_lote where id_bonus_pecuarista_lote = %1")
                          .arg(comLonga)),
                  QStringLiteral("5.0000|150|1.0000"));
        // A justification the clerk edits is written as it stands.
        d.Q_BonusLote->edit();
        d.Q_BonusLote->fieldByName(QStringLiteral("JUSTIFICATIVA")).setValue(QStringLiteral("Peso acima da meta"));
        d.Q_BonusLote->post();
        EXPECT_EQ(sql(QStringLiteral("select justificativa from zorva_pec.bonus_pecuarista_lote "
                                     "where id_bonus_pecuarista_lote = %1")
                          .arg(comLonga)),
                  QStringLiteral("Peso acima da meta"));
        // Deleting after the question.
        l.ui->answer(ui::mrYes);
        d.SpeedButton2->performClick();
        EXPECT_EQ(sql(QStringLiteral("select count(*) from zorva_pec.bonus_pecuarista_lote where id_bonus_pecuarista_lote = %1")
                          .arg(comLonga)),
                  QStringLiteral("0"));
    });
}

TEST_F(BonusTest, LotLookupOffersTheOrdersLotsAndClosingKeepsOnlyAChangedRow)
{
    Programa p;
    const qint64 existente = p.loteBonus(p.lote(0), QStringLiteral("Acabamento"));
    ListaBonus l(&p);
    l.registro(false, [&](TF_BonusDetalhe &d) {
        ASSERT_EQ(d.Q_BonusLote->recordCount(), 1);
        // A cancelled lookup leaves the cell as it was; a chosen lot is written into it.
        d.Q_BonusLote->edit();
        // The handler replaces the answer for the next lookup. Cancelling must leave the first lot
        // in the cell although the row is in edit.
        l.ui->onModal([](QDialog &) { return int(ui::mrCancel); });
        d.cxGrid1DBTableView1NUMERO_LOTEPropertiesButtonClick(d.cxGrid1);
        EXPECT_EQ(d.Q_BonusLote->fieldByName(QStringLiteral("ID_LOTE_ABATE")).value().toLongLong(), p.lote(0));
        // Starts at -1 so that a lookup that was not shown differs from one that was shown without
        // rows.
        int oferecidos = -1;
        l.ui->onModal([&](QDialog &janela) {
            auto &pesquisa = static_cast<TF_PesquisaGlobal5 &>(janela);
            oferecidos = pesquisa.Query->recordCount();
            // Positions the lookup on the second lot; closing with mrOk then takes the current row
            // as the choice.
            EXPECT_TRUE(pesquisa.Query->locate(QStringLiteral("Número"), p.lote(1)));
            return int(ui::mrOk);
        });
        d.cxGrid1DBTableView1NUMERO_LOTEPropertiesButtonClick(d.cxGrid1);
        // Both lots are offered, including the one the edited row already uses.
        EXPECT_EQ(oferecidos, 2) << "the lots of the order only";
        EXPECT_EQ(d.Q_BonusLote->fieldByName(QStringLiteral("ID_LOTE_ABATE")).value().toLongLong(), p.lote(1));
        // Closing: the changed row is posted, a row still being entered is dropped.
        d.Q_BonusLote->fieldByName(QStringLiteral("BONUS_UE")).setValue(1.25);
        platform::ui::CloseAction acao = platform::ui::CloseAction::Hide;
        l.ui->answer(ui::mrNo); // the bonus record itself: nothing to save
        // Called directly, so the closing rules run while the window stays usable for the second
        // half. The first call must post the pending row, the second must drop the row just
        // started.
        d.FormClose(&d, acao);
        d.SpeedButton1->performClick();
        d.Q_BonusLote->fieldByName(QStringLiteral("ID_LOTE_ABATE")).setValue(p.lote(0));
        l.ui->answer(ui::mrNo);
        d.FormClose(&d, acao);
    });
    // The existing row now carries the second lot and 1.25 from the first closing.
    EXPECT_EQ(sql(QStringLiteral("select id_lote_abate || '|' || bonus_ue from zorva_pec.bonus_pecuarista_lote "
                                 "where id_bonus_pecuarista = %1 order by 1")
                      .arg(p.bonus)),
              QStringLiteral("%1|1.2500").arg(p.lote(1)));
    Q_UNUSED(existente);
}

// Starts from a bonus without lot rows. Moving into the grid has to store the pending rate, put
// the bonus back in edit and open a new lot row already carrying the key of the bonus.
TEST_F(BonusTest, EnteringTheLotGridSavesAChangedBonusAndStartsARowOnAnEmptyList)
{
    Programa p;
    ListaBonus l(&p);
    l.registro(false, [&](TF_BonusDetalhe &d) {
        EXPECT_EQ(d.Q_BonusLote->recordCount(), 0);
        l.w->MainTable->fieldByName(QStringLiteral("BONUS_FIDELIDADE")).setValue(2.5);
        d.cxGrid1Enter(d.cxGrid1);
        EXPECT_EQ(sql(QStringLiteral("select bonus_fidelidade from zorva_pec.bonus_pecuarista where id_bonus_pecuarista = %1")
                          .arg(p.bonus)),
                  QStringLiteral("2.5000"));
        // Saving ends the edit, so finding the bonus in edit again means it was reopened and the
        // clerk can go on changing it.
        EXPECT_EQ(l.w->MainTable->state(), DatasetState::Edit);
        EXPECT_EQ(d.Q_BonusLote->state(), DatasetState::Insert);
        EXPECT_EQ(d.Q_BonusLote->fieldByName(QStringLiteral("ID_BONUS_PECUARISTA")).value().toLongLong(), p.bonus);
    });
}

TEST_F(BonusTest, DeletingABonusAfterTheQuestionTakesItsLotRowsAlong)
{
    Programa p;
    p.loteBonus(p.lote(0), QStringLiteral("Peso"));
    ListaBonus l(&p);
    ASSERT_EQ(l.w->MainTable->recordCount(), 1);
    // No comes first because Yes removes the row and leaves nothing to ask about.
    for (int resposta : {int(ui::mrNo), int(ui::mrYes)}) {
        l.ui->answer(resposta);
        l.w->B_Exclui->performClick();
    }
    EXPECT_EQ(l.w->MainTable->recordCount(), 0);
    // The two counts are joined as texts, not added, so 00 means that neither the bonus nor its
    // lot row is left.
    EXPECT_EQ(sql(QStringLiteral("select count(*) from zorva_pec.bonus_pecuarista b where b.id_bonus_pecuarista = %1")
                      .arg(p.bonus)) +
                  sql(QStringLiteral("select count(*) from zorva_pec.bonus_pecuarista_lote where id_bonus_pecuarista = %1")
                          .arg(p.bonus)),
              QStringLiteral("00"));
}

} // namespace
