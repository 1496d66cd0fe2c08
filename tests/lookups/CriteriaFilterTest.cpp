// The criteria filter: the WHERE clause that typed criteria become, refused criteria that leave
// the list as it was, and the small OK/cancel dialog bases.
#include "LookupFixtures.h"

#include "C_Filter.h"
#include "C_Filter5.h"
#include "C_FiltroGlobal2.h"
#include "U_OrdenacaoTitulo.h"
#include "ui/UiSeam.h"

#include <QLineEdit>
#include <QVBoxLayout>

using namespace lookups_test;
using platform::db::Query;
namespace ui = platform::ui;

namespace {

// These tests run the real filter dialog against a list query on the product rows and then read
// back the SQL it left there. SetUp opens the list, filtra() types criteria into the dialog's own
// dataset, scripts the button click and calls Filtro, and clausula() cuts out the lines written
// between the two markers. The scripted click has to be registered before Filtro runs, because
// Filtro shows the modal dialog. The list and the last trial statement are fixture members, so
// consecutive filtra() calls in one test act on the same list and show whether a new filter
// replaces the old one.
struct Criterio {
    QString campo, operador, valor1 = {}, valor2 = {}, conector = QStringLiteral("E");
};

class CriteriaFilter : public LookupTest {
protected:
    void SetUp() override
    {
        // The parameterised WHERE sits inside a subselect, which leaves the outer level free for
        // the WHERE the filter writes at the marker. Each marker is a line of its own, because
        // clausula() looks for whole lines.
        lista.setSql(QStringList{
            QStringLiteral("select * from (select codigo, nome, data_cadastro, valor from zorva.produto_teste "
                           "where codigo >= :MINIMO) t"),
            kClausulaWhere, kClausulaOrderBy, QStringLiteral("ORDER BY \"codigo\"")});
        // Set before open(), since the statement needs the value; 1 lets through all six products,
        // codes 1 to 6.
        lista.paramByName(QStringLiteral("MINIMO")).setAsInteger(1);
        lista.open();
    }

    // Runs the filter dialog on the list with these criteria; OK or cancel. Returns the dialog's OK.
    bool filtra(const QList<Criterio> &criterios, bool confirma = true)
    {
        // A fresh dialog for each call, so no criteria are left over from the call before; what
        // the tests need later is copied out before it goes.
        auto f_ = platform::ui::make<TF_FiltroGlobal2>(nullptr);
        auto &f = *f_;
        f.Q_Criterio->open();
        for (const Criterio &c : criterios) {
            f.Q_Criterio->append();
            f.Q_Criterio->fieldByName("CONECTOR").setAsString(c.conector);
            f.Q_Criterio->fieldByName("CAMPO").setAsString(c.campo);
            f.Q_Criterio->fieldByName("OPERADOR").setAsString(c.operador);
            f.Q_Criterio->fieldByName("VALOR1").setAsString(c.valor1);
            f.Q_Criterio->fieldByName("VALOR2").setAsString(c.valor2);
            f.Q_Criterio->post();
        }
        // The handler runs while the dialog is up. It returns mrCancel even for OK, so a true f.OK
        // can only come from the button click.
        ui.onModal([&](QDialog &) {
            (confirma ? f.B_OK : f.B_Cancela)->performClick();
            return ui::mrCancel;
        });
        f.Filtro(lista);
        // QryTeste belongs to the dialog, so its text is copied while the dialog still exists.
        testeFinal = f.QryTeste->sql();
        return f.OK;
    }

    // The lines from the WHERE marker to the ORDER BY marker.
    QStringList clausula() const
    {
        // With the select at 0, the WHERE marker at 1, two filter lines and the ORDER BY marker at
        // 4, this gives mid(2, 2), the two filter lines. Without a WHERE marker the result is
        // empty. The ORDER BY marker must be present and come later.
        const QStringList sql = lista.sql();
        const int w = int(sql.indexOf(kClausulaWhere));
        const int o = int(sql.indexOf(kClausulaOrderBy));
        return w < 0 ? QStringList() : sql.mid(w + 1, o - w - 1);
    }

    Query lista{nullptr};
    QStringList testeFinal;
};

// One criterion with the exact condition line it must produce, two leading spaces included, and
// the codes left in the list, in code order.
struct CasoFiltro {
    Criterio criterio;
    QString condicao;
    QStringList codigos;
};

TEST_F(CriteriaFilter, TypedCriteriaBecomeBoundConditions)
{
    // Values are read in Brazilian form: "7,5" is seven and a half, so 10.50 and 12 pass, while
    // "1.000" is a thousand and lets through each value except the missing one of product 4. ENTRE
    // includes both ends, so 01/02 to 10/02 gives products 2 and 3. DENTRO makes one parameter per
    // item, and a doubled quote inside a quoted item stands for one quote.
    const QList<CasoFiltro> casos{
        {{"nome", "IGUAL", "Banana"}, "  \"nome\" = :FILTRO_1", {"2"}},
        {{"nome", "CONTENDO", "ana"}, "  \"nome\" LIKE :FILTRO_1", {"2", "3"}},
        {{"nome", "INICIADO", "ban"}, "  \"nome\" LIKE :FILTRO_1", {}}, // the filter is case-sensitive
        {{"nome", "FINALIZADO", "ju"}, "  \"nome\" LIKE :FILTRO_1", {"6"}},
        {{" nome ", "IGUAL", " D'Ávila "}, "  \"nome\" = :FILTRO_1", {"4"}},
        {{"nome", "INICIADO", "100%"}, "  \"nome\" LIKE :FILTRO_1", {"5"}},
        {{"nome", "IGUAL", "x' or 'a'='a"}, "  \"nome\" = :FILTRO_1", {}},
        {{"nome", "DIFERENTE", "Caju"}, "  \"nome\" <> :FILTRO_1", {"1", "2", "3", "4", "5"}},
        {{"codigo", "MAIOR", "4"}, "  \"codigo\" > :FILTRO_1", {"5", "6"}},
        {{"codigo", "MENOR IGUAL", "2"}, "  \"codigo\" <= :FILTRO_1", {"1", "2"}},
        {{"valor", "MAIOR IGUAL", "7,5"}, "  \"valor\" >= :FILTRO_1", {"1", "5"}},
        {{"valor", "MENOR", "1.000"}, "  \"valor\" < :FILTRO_1", {"1", "2", "3", "5", "6"}},
        {{"data_cadastro", "ENTRE", "01/02/2024", "10/02/2024"},
         "  \"data_cadastro\" BETWEEN TO_DATE(:FILTRO_1, 'DD-MM-YYYY') AND TO_DATE(:FILTRO_2, 'DD-MM-YYYY')",
         {"2", "3"}},
        {{"data_cadastro", "IGUAL", "11/02/2024"}, "  \"data_cadastro\" = TO_DATE(:FILTRO_1, 'DD-MM-YYYY')", {"4"}},
        {{"data_cadastro", "NULO", "ignorado"}, "  \"data_cadastro\" IS NULL ", {"5"}},
        {{"codigo", "DENTRO", " 2, 4,6 "}, "  \"codigo\" IN (:FILTRO_1, :FILTRO_2, :FILTRO_3)", {"2", "4", "6"}},
        {{"nome", "DENTRO", "'Banana', 'D''Ávila'"}, "  \"nome\" IN (:FILTRO_1, :FILTRO_2)", {"2", "4"}},
    };
    for (const CasoFiltro &c : casos) {
        SCOPED_TRACE(qPrintable(c.criterio.campo + u' ' + c.criterio.operador + u' ' + c.criterio.valor1));
        EXPECT_TRUE(filtra({c.criterio}));
        // The list still carries the filter of the previous case here, so an exact match also
        // shows that the old condition was replaced and that parameter numbers start again at 1.
        EXPECT_EQ(clausula(), (QStringList{"WHERE ", c.condicao}));
        EXPECT_EQ(coluna(lista, "codigo"), c.codigos);
        // The trial statement ends in a condition that is never true, so with a single criterion
        // it checks the SQL without fetching rows.
        EXPECT_EQ(testeFinal.last(), "AND 1 = 0");
    }
    // Nothing clears the messages inside the loop, so one check at the end covers the whole run of
    // cases.
    EXPECT_TRUE(ui.messages.isEmpty()) << qPrintable(ui.lastMessage());
    EXPECT_EQ(lista.sql().last(), "ORDER BY \"codigo\"");
}

TEST_F(CriteriaFilter, RowsJoinWithTheirConnectorsAndTheListKeepsItsParameters)
{
    // Changed after the list was opened with 1, so a filter that rebuilt the parameters from
    // scratch would lose the 2.
    lista.paramByName(QStringLiteral("MINIMO")).setAsInteger(2);
    EXPECT_TRUE(filtra({{"nome", "IGUAL", "Abacaxi", {}, "OU"}, // the first row's connector is ignored
                        {"nome", "IGUAL", "Caju", {}, "OU"},
                        {"codigo", "MENOR", "7", {}, "E"},
                        {"nome", "IGUAL", "Banana", {}, "OU"}}));
    EXPECT_EQ(clausula(), (QStringList{"WHERE ", "  \"nome\" = :FILTRO_1", "OR  \"nome\" = :FILTRO_2",
                                       "AND  \"codigo\" < :FILTRO_3", "OR  \"nome\" = :FILTRO_4"}));
    EXPECT_EQ(lista.paramByName(QStringLiteral("MINIMO")).asInteger(), 2);
    // AND binds tighter than OR, so the clause reads Abacaxi, or Caju with a code below 7, or
    // Banana: codes 1, 6 and 2. MINIMO = 2 then removes code 1, which would show up here if the
    // parameter were lost.
    EXPECT_EQ(coluna(lista, "codigo"), (QStringList{"2", "6"}));

    // OK without rows drops the filter and keeps the order
    EXPECT_TRUE(filtra({}));
    EXPECT_FALSE(lista.sqlText().contains(kClausulaWhere));
    EXPECT_EQ(lista.sql().mid(1), (QStringList{kClausulaOrderBy, "ORDER BY \"codigo\""}));
    // With no condition to attach to, the trial statement's false condition needs WHERE instead of
    // AND.
    EXPECT_EQ(testeFinal.last(), "WHERE 1 = 0");
    EXPECT_EQ(coluna(lista, "codigo"), (QStringList{"2", "3", "4", "5", "6"}));

    // and the next filter puts it back
    EXPECT_TRUE(filtra({{"codigo", "IGUAL", "3"}}));
    // The marker was removed with the empty filter, so the dialog has to insert it again ahead of
    // the ORDER BY marker for clausula() to find anything.
    EXPECT_EQ(clausula(), (QStringList{"WHERE ", "  \"codigo\" = :FILTRO_1"}));
    EXPECT_EQ(coluna(lista, "codigo"), QStringList{"3"});
}

TEST_F(CriteriaFilter, RefusedCriteriaLeaveTheListAsItWas)
{
    // Starting from a filtered list makes the later checks stricter: a refusal must keep the old
    // filter, not fall back to the unfiltered rows.
    EXPECT_TRUE(filtra({{"nome", "CONTENDO", "ana"}}));
    const QStringList antes = lista.sql();
    const QString erro = QStringLiteral("Erro no Critério de Seleção!");
    const QString dataInvalida = QStringLiteral("Data Inválida!\n\rFormato válido : DD/MM/AAAA");
    // Two kinds of refusal with different messages. 31/02/2024 has the right format but is no real
    // day, and ENTRE without its second date counts as an invalid date too. The rest get the
    // general message: a text operator on a number, a value that is no number, an open quote, an
    // empty item list, an unknown field or operator.
    const QList<std::pair<Criterio, QString>> casos{
        {{"codigo", "IGUAL", "abc"}, erro},
        {{"codigo", "IGUAL", ""}, erro},
        {{"codigo", "CONTENDO", "1"}, erro},
        {{"codigo", "DENTRO", "1) or (1=1"}, erro},
        {{"nome", "DENTRO", "'abc"}, erro},
        {{"nome", "DENTRO", ""}, erro},
        {{"nao_existe", "IGUAL", "1"}, erro},
        {{"\"nome\" = 'x' or 1=1 --", "IGUAL", "1"}, erro},
        {{"nome", "PARECIDO", "1"}, erro},
        {{"data_cadastro", "IGUAL", "31/02/2024"}, dataInvalida},
        {{"data_cadastro", "ENTRE", "01/02/2024", ""}, dataInvalida},
    };
    for (const auto &[criterio, mensagem] : casos) {
        SCOPED_TRACE(qPrintable(criterio.campo + u' ' + criterio.operador + u' ' + criterio.valor1));
        ui.clear();
        EXPECT_FALSE(filtra({criterio}));
        // An assertion that stops the test, because last() below must not be called on an empty
        // message list.
        ASSERT_EQ(ui.messages.size(), 1);
        EXPECT_EQ(ui.lastMessage(), mensagem);
        EXPECT_EQ(ui.messages.last().type, ui::MsgType::Error);
        EXPECT_EQ(lista.sql(), antes);
        // coluna() gives an empty list for a closed dataset, so this also shows that the list is
        // still open.
        EXPECT_EQ(coluna(lista, "codigo"), (QStringList{"2", "3"}));
    }
    // cancel changes nothing and says nothing
    ui.clear();
    // The criterion itself is valid, so only the cancel button can be what keeps the list
    // unchanged.
    EXPECT_FALSE(filtra({{"codigo", "IGUAL", "1"}}, false));
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_EQ(lista.sql(), antes);

    // a list whose outer level has its own WHERE cannot take a filter
    Query propria(nullptr);
    // The statement's own WHERE is on the outer level, so one more at the marker would be a second
    // WHERE in the same select. No criteria are typed here: even an OK without rows is refused, as
    // its trial statement would end in WHERE 1 = 0.
    propria.setSql(QStringList{QStringLiteral("select codigo, nome from zorva.produto_teste where ativo = 1"),
                               kClausulaWhere, kClausulaOrderBy});
    propria.open();
    auto f_ = platform::ui::make<TF_FiltroGlobal2>(nullptr);
    auto &f = *f_;
    ui.clear();
    ui.onModal([&](QDialog &) {
        f.B_OK->performClick();
        return ui::mrCancel;
    });
    f.Filtro(propria);
    EXPECT_FALSE(f.OK);
    EXPECT_EQ(ui.lastMessage(), erro);
    // Products 1, 2, 4 and 5 are active, so four rows mean the list kept its statement and stayed
    // open.
    EXPECT_EQ(propria.recordCount(), 4);
}

TEST_F(CriteriaFilter, NewRowDefaultsAndOperatorChangesClearTheValues)
{
    auto f_ = platform::ui::make<TF_FiltroGlobal2>(nullptr);
    auto &f = *f_;
    // The checks run inside the handler because the field names are taken from the list that
    // Filtro receives.
    ui.onModal([&](QDialog &) {
        EXPECT_EQ(f.DBComboBox1->items(), (QStringList{"codigo", "nome", "data_cadastro", "valor"}));
        f.nbInsert->performClick();
        auto &q = *f.Q_Criterio;
        EXPECT_EQ(q.fieldByName("CONECTOR").asString(), "E");
        EXPECT_EQ(q.fieldByName("OPERADOR").asString(), "IGUAL");
        EXPECT_EQ(q.fieldByName("CAMPO").asString(), "codigo");
        // Both values are filled although IGUAL uses one, so that a later operator change has
        // something to clear.
        q.fieldByName("VALOR1").setAsString("1");
        q.fieldByName("VALOR2").setAsString("2");

        // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so the
        // signal is emitted by hand to reach the dialog's reaction.
        const auto escolhe = [&](const QString &operador) {
            const int i = f.DBComboBox2->findText(operador);
            f.DBComboBox2->setCurrentIndex(i);
            emit f.DBComboBox2->activated(i);
        };
        escolhe("ENTRE");
        EXPECT_EQ(q.fieldByName("VALOR2").asString(), "2");
        // The click handler sets read-only from the operator in force: ENTRE opens the second box,
        // MAIOR locks it again, and NULO locks the first one too.
        f.DBEdit2Click(f.DBEdit2);
        EXPECT_FALSE(f.DBEdit2->isReadOnly());
        escolhe("MAIOR");
        EXPECT_EQ(q.fieldByName("VALOR1").asString(), "1");
        EXPECT_TRUE(q.fieldByName("VALOR2").isNull());
        f.DBEdit2Click(f.DBEdit2);
        EXPECT_TRUE(f.DBEdit2->isReadOnly());
        escolhe("NULO");
        EXPECT_TRUE(q.fieldByName("VALOR1").isNull());
        f.DBEdit1Click(f.DBEdit1);
        EXPECT_TRUE(f.DBEdit1->isReadOnly());
        f.B_OK->performClick(); // the row still being edited counts
        return ui::mrCancel;
    });
    f.Filtro(lista);
    EXPECT_TRUE(f.OK);
    EXPECT_EQ(clausula(), (QStringList{"WHERE ", "  \"codigo\" IS NULL "}));
    // codigo is the primary key and cannot be null, so the filter is accepted and simply finds
    // nothing.
    EXPECT_EQ(lista.recordCount(), 0);
    EXPECT_EQ(f.Q_Criterio->recordCount(), 1);
}

TEST_F(CriteriaFilter, SmallDialogsCloseWithTheirResultAndEnterMovesOn)
{
    auto f5_ = platform::ui::make<TFilter5>(nullptr);
    auto &f5 = *f5_;
    // Qt's default tab order follows creation order, so Enter in a must lead to b.
    auto *a = new QLineEdit(f5.ClientArea);
    auto *b = new QLineEdit(f5.ClientArea);
    auto *v = new QVBoxLayout(f5.ClientArea);
    v->addWidget(a);
    v->addWidget(b);
    ui.onModal([&](QDialog &) {
        a->setFocus();
        // The key is passed by reference; the handler sets it to null to mark it as used.
        QChar enter(u'\r');
        f5.FormKeyPress(&f5, enter);
        EXPECT_TRUE(enter.isNull());
        // focusWidget() tells which child holds the focus within this window, even if the window
        // itself is not the active one.
        EXPECT_EQ(f5.focusWidget(), b);
        f5.SpeedButton2->performClick();
        return ui::mrCancel;
    });
    // The handler returned mrCancel, so mrOk proves that the button's own result wins. The second
    // run swaps the two values.
    EXPECT_EQ(f5.showModal(), ui::mrOk);
    ui.onModal([&](QDialog &) {
        f5.SpeedButton1->performClick();
        return ui::mrOk;
    });
    EXPECT_EQ(f5.showModal(), ui::mrCancel);

    auto f_ = platform::ui::make<TFilter>(nullptr);
    auto &f = *f_;
    EXPECT_EQ(f.caption(), "Filter");
    ui.onModal([&](QDialog &) {
        f.setModalResult(ui::mrNone);
        f.B_OKClick(f.B_OK); // closes; the descendant sets the result
        return ui::mrOk;
    });
    // A dialog closed with no result set counts as cancelled, whatever the handler returns.
    EXPECT_EQ(f.showModal(), ui::mrCancel);
}

} // namespace
