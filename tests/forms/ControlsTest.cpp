// The data-aware controls: binding, stored values, the dataset's state, the exit check, and the
// grid's formats, colours, selection and footer.
#include "C_Form5.h"
#include "FormFixtures.h"
#include "controls/DBCheckBox.h"
#include "controls/DBComboBox.h"
#include "controls/DBDateEdit.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBNumericEdit.h"
#include "controls/DBRadioGroup.h"
#include "controls/DBText.h"
#include "core/Errors.h"

#include <QApplication>
#include <QHeaderView>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace forms_test;
using namespace platform::controls;
using platform::db::DatasetState;
namespace ui = platform::ui;

namespace {

// One record kept in memory (no update statements): edits stay in the dataset.
struct Memoria {
    platform::db::Query q;
    platform::db::DataSource ds;
    explicit Memoria(const QString &select)
    {
        q.setSql(select);
        q.setCachedUpdates(true);
        ds.setDataSet(&q);
        q.open();
    }
    platform::db::Field &f(const char *name) { return q.fieldByName(QString::fromLatin1(name)); }
};

class ControlsTest : public testing::Test {
protected:
    static void SetUpTestSuite() { preparaBanco(); }
};

// A window with a code box whose exit check refuses some values, and a box after it.
struct JanelaCodigo {
    std::unique_ptr<TF_Single_Form5> w_ = platform::ui::make<TF_Single_Form5>();
    TF_Single_Form5 &w = *w_;
    DBEdit *codigo, *nome;
    explicit JanelaCodigo(platform::db::DataSource &ds)
    {
        auto *v = new QVBoxLayout(w.ClientArea);
        codigo = new DBEdit(w.ClientArea, QStringLiteral("E_Codigo"));
        nome = new DBEdit(w.ClientArea, QStringLiteral("E_Nome"));
        codigo->bind(&ds, QStringLiteral("codigo"));
        nome->bind(&ds, QStringLiteral("nome"));
        v->addWidget(codigo);
        v->addWidget(nome);
        codigo->onExit = [](QObject *s) {
            const QString t = static_cast<DBEdit *>(s)->field()->asString();
            if (t == QLatin1String("0"))
                platform::abortSilently();
            if (t == QLatin1String("9"))
                throw platform::Exception(QStringLiteral("Código não cadastrado!"));
        };
    }
};

TEST_F(ControlsTest, ExitCheckThatRefusesKeepsTheFocus)
{
    const struct {
        const char *digitado;
        bool sai;
        int mensagens;
    } casos[] = {{"0", false, 0}, {"9", false, 1}, {"5", true, 0}};
    for (const auto &c : casos) {
        Memoria m(QStringLiteral("select null::varchar(10) codigo, null::varchar(30) nome"));
        ui::ScriptedUi scripted;
        JanelaCodigo j(m.ds);
        ativa(j.w);
        j.codigo->setFocus();
        QTest::keyClicks(j.codigo, QString::fromLatin1(c.digitado));
        QTest::keyClick(j.codigo, Qt::Key_Tab);
        EXPECT_EQ(j.w.focusWidget(), c.sai ? static_cast<QWidget *>(j.nome) : j.codigo) << c.digitado;
        EXPECT_EQ(m.f("codigo").asString(), c.digitado); // written before the check ran
        EXPECT_EQ(scripted.modalWindows.size() + scripted.messages.size(), c.mensagens) << c.digitado;
        // Enter moves on the same way
        if (!c.sai) {
            ativa(j.w); // back from the error dialog
            QTest::keyClick(j.codigo, Qt::Key_Return);
            EXPECT_EQ(j.w.focusWidget(), j.codigo);
        }
    }
}

TEST_F(ControlsTest, ValueControlsWriteTheirStoredValues)
{
    Memoria m(QStringLiteral("select 'S'::varchar(1) ativo, 'PR'::varchar(2) forma, 'B'::varchar(1) tipo, 2 id_lista"));
    platform::db::Query lista;
    lista.setSql(QStringLiteral("select * from (values (1, 'Um'), (2, 'Dois'), (3, 'Três')) t(id, descricao)"));
    lista.open();
    platform::db::DataSource dsLista;
    dsLista.setDataSet(&lista);

    DBCheckBox check(QStringLiteral("Ativo"));
    check.setValueChecked(QStringLiteral("S"));
    check.setValueUnchecked(QStringLiteral("N"));
    check.bind(&m.ds, QStringLiteral("ativo"));
    DBRadioGroup radio;
    radio.setItems({QStringLiteral("A Vista"), QStringLiteral("A Prazo")});
    radio.setValues({QStringLiteral("VI"), QStringLiteral("PR")});
    radio.bind(&m.ds, QStringLiteral("forma"));
    DBComboBox combo;
    combo.setItems({QStringLiteral("Alfa"), QStringLiteral("Beta")});
    combo.setValues({QStringLiteral("A"), QStringLiteral("B")});
    combo.bind(&m.ds, QStringLiteral("tipo"));
    DBLookupComboBox lookup;
    lookup.setListSource(&dsLista);
    lookup.setKeyField(QStringLiteral("id"));
    lookup.setListField(QStringLiteral("descricao"));
    lookup.bind(&m.ds, QStringLiteral("id_lista"));

    EXPECT_TRUE(check.isChecked());
    EXPECT_EQ(radio.itemIndex(), 1);
    EXPECT_EQ(combo.currentText(), "Beta");
    EXPECT_EQ(lookup.currentText(), "Dois");

    check.click(); // the user's clicks put the record into edit state and write at once
    EXPECT_EQ(m.q.state(), DatasetState::Edit);
    EXPECT_EQ(m.f("ativo").asString(), "N");
    radio.button(0)->click();
    EXPECT_EQ(m.f("forma").asString(), "VI");
    combo.setCurrentIndex(0);
    emit combo.activated(0);
    EXPECT_EQ(m.f("tipo").asString(), "A");
    lookup.setCurrentIndex(2);
    emit lookup.activated(2);
    EXPECT_EQ(m.f("id_lista").asInteger(), 3);
    EXPECT_EQ(lista.fieldByName(QStringLiteral("descricao")).asString(), "Três"); // the list follows

    // A value none of them knows shows nothing chosen.
    m.f("forma").setValue(QStringLiteral("XX"));
    m.f("ativo").clear();
    EXPECT_EQ(radio.itemIndex(), -1);
    EXPECT_FALSE(check.isChecked());
}

TEST_F(ControlsTest, EditBoxesApplyCaseLengthMasksAndDecimals)
{
    Memoria m(QStringLiteral("select null::varchar(5) sigla, null::varchar(14) cnpj, null::numeric(12,2) valor, "
                             "null::timestamp data"));
    auto w_ = platform::ui::make<TF_Single_Form5>();
    auto &w = *w_;
    auto *v = new QVBoxLayout(w.ClientArea);
    auto *sigla = new DBEdit(w.ClientArea);
    sigla->setCharCase(CharCase::UpperCase);
    sigla->bind(&m.ds, QStringLiteral("sigla"));
    auto *cnpj = new DBEdit(w.ClientArea);
    cnpj->setEditMask(QStringLiteral("99.999.999/9999-99;0;_"));
    cnpj->bind(&m.ds, QStringLiteral("cnpj"));
    auto *valor = new DBNumericEdit(w.ClientArea);
    valor->setDecimals(2);
    valor->setDisplayFormat(QStringLiteral("##,###,##0.00"));
    valor->bind(&m.ds, QStringLiteral("valor"));
    auto *data = new DBDateEdit(w.ClientArea);
    data->bind(&m.ds, QStringLiteral("data"));
    auto *fim = new DBText(w.ClientArea);
    fim->bind(&m.ds, QStringLiteral("valor"));
    for (QWidget *c : {static_cast<QWidget *>(sigla), static_cast<QWidget *>(cnpj), static_cast<QWidget *>(valor),
                       static_cast<QWidget *>(data), static_cast<QWidget *>(fim)})
        v->addWidget(c);
    ui::ScriptedUi scripted;
    ativa(w);

    sigla->setFocus();
    QTest::keyClicks(sigla, QStringLiteral("abcdefg"));
    QTest::keyClick(sigla, Qt::Key_Tab);
    EXPECT_EQ(m.f("sigla").asString(), "ABCDE"); // upper case, cut at the field's size

    QTest::keyClicks(cnpj, QStringLiteral("12345678000199"));
    QTest::keyClick(cnpj, Qt::Key_Tab);
    EXPECT_EQ(cnpj->displayText(), "12.345.678/0001-99");
    EXPECT_EQ(m.f("cnpj").asString(), "12345678000199"); // the mask's characters are not stored

    QTest::keyClicks(valor, QStringLiteral("1234.567")); // the point types the decimal comma
    QTest::keyClick(valor, Qt::Key_Tab);
    EXPECT_DOUBLE_EQ(m.f("valor").asFloat(), 1234.57);
    EXPECT_EQ(valor->text(), "1.234,57");
    EXPECT_EQ(fim->text(), "1234,57");

    QTest::keyClicks(data, QStringLiteral("31022024")); // no such day: the box keeps the focus
    QTest::keyClick(data, Qt::Key_Tab);
    EXPECT_EQ(w.focusWidget(), data);
    EXPECT_EQ(scripted.modalWindows.size() + scripted.messages.size(), 1);
    ativa(w);
    data->selectAll();
    QTest::keyClicks(data, QStringLiteral("29022024"));
    QTest::keyClick(data, Qt::Key_Tab);
    EXPECT_EQ(m.f("data").asDateTime(), QDateTime(QDate(2024, 2, 29), QTime(0, 0)));
}

TEST_F(ControlsTest, ControlsFollowTheDatasetState)
{
    Memoria m(QStringLiteral("select 'x'::varchar(10) nome"));
    auto w_ = platform::ui::make<TF_Single_Form5>();
    auto &w = *w_;
    auto *nome = new DBEdit(w.ClientArea);
    (new QVBoxLayout(w.ClientArea))->addWidget(nome);
    nome->bind(&m.ds, QStringLiteral("nome"));
    ativa(w);
    nome->setFocus();

    // A browsed record goes into edit state at the first key.
    QTest::keyClicks(nome, QStringLiteral("y"));
    EXPECT_EQ(m.q.state(), DatasetState::Edit);
    m.q.post();
    EXPECT_EQ(m.f("nome").asString(), "xy"); // posting wrote what was typed

    m.ds.setAutoEdit(false);
    EXPECT_TRUE(nome->QLineEdit::isReadOnly());
    m.q.edit();
    EXPECT_FALSE(nome->QLineEdit::isReadOnly());
    m.q.cancel();
    m.ds.setAutoEdit(true);
    m.f("nome").setReadOnly(true);
    nome->refresh();
    EXPECT_FALSE(nome->canModify());
    m.f("nome").setReadOnly(false);

    m.q.close();
    EXPECT_TRUE(nome->QLineEdit::isReadOnly());
    EXPECT_EQ(nome->text(), "");
}

TEST_F(ControlsTest, GridShowsFormatsColoursFooterAndKeepsTheSelection)
{
    Memoria m(QStringLiteral("select * from (values (1, 'D', 10.5::numeric), (2, 'C', 20.25), (3, 'D', 0.0)) "
                             "t(id, tipo, valor)"));
    DBGrid grid;
    grid.addColumn(QStringLiteral("id"), QStringLiteral("Código"));
    grid.addColumn(QStringLiteral("tipo"));
    DBGridColumn *valor = grid.addColumn(QStringLiteral("valor"), QStringLiteral("Valor"));
    valor->displayFormat = QStringLiteral("##,###,##0.00");
    grid.addSummary(QStringLiteral("id"), SummaryKind::Count, QStringLiteral("Total:,0"));
    grid.addSummary(QStringLiteral("valor"), SummaryKind::Sum, QStringLiteral("##,###,##0.00"));
    grid.onDrawCell = [&](int row, const DBGridColumn &, CellStyle &st) {
        if (m.q.valueAt(row, m.f("tipo")).toString() == QLatin1String("D"))
            st.foreground = colorFromRef(255); // red, the ERP's colour integer
    };
    grid.setMultiSelect(true);
    grid.setDataSource(&m.ds);
    QAbstractItemModel *model = grid.gridModel();

    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "Código");
    EXPECT_EQ(model->index(1, 2).data().toString(), "20,25");
    EXPECT_EQ(model->index(0, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
    EXPECT_FALSE(model->index(1, 1).data(Qt::ForegroundRole).isValid());
    EXPECT_EQ(grid.footerText(QStringLiteral("id")), "Total:3");
    EXPECT_EQ(grid.footerText(QStringLiteral("valor")), "30,75");

    grid.selectRow(0);
    grid.selectRow(2);
    const QList<platform::db::Bookmark> marcados = grid.selectedRows();
    ASSERT_EQ(marcados.size(), 2);
    // Editing a record redraws the grid; the selection stays with the same records, and the
    // model keeps its rows (nothing is reset while the records stay the same).
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    m.q.setRecNo(2);
    m.q.edit();
    m.f("valor").setValue(1.0);
    m.q.post();
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(model->index(1, 2).data().toString(), "1,00");
    EXPECT_EQ(grid.selectedRows(), marcados);
    EXPECT_TRUE(grid.isRowSelected(2));
    EXPECT_EQ(grid.footerText(QStringLiteral("valor")), "11,50");
    m.q.gotoBookmark(marcados[1]);
    EXPECT_EQ(m.f("id").asInteger(), 3);

    // A selected record that goes leaves the selection; the others stay selected.
    m.q.gotoBookmark(marcados[0]);
    m.q.deleteRecord();
    EXPECT_EQ(grid.selectedRows(), QList<platform::db::Bookmark>{marcados[1]});
    EXPECT_FALSE(grid.isRowSelected(0));
    EXPECT_TRUE(grid.isRowSelected(1));
    EXPECT_TRUE(grid.selectionModel()->isRowSelected(1, {}));
    EXPECT_FALSE(grid.selectionModel()->isRowSelected(0, {}));

    // Clicking a row moves the dataset's cursor.
    grid.setCurrentIndex(model->index(0, 0));
    EXPECT_EQ(m.f("id").asInteger(), 2);
}

TEST_F(ControlsTest, GridKeepsItsTitlesVisibleWithAFooter)
{
    Memoria m(QStringLiteral("select * from (values (1, 10.5::numeric), (2, 20.25)) t(id, valor)"));
    for (const bool rodape : {false, true}) {
        DBGrid grid;
        grid.addColumn(QStringLiteral("id"), QStringLiteral("Código"));
        grid.addColumn(QStringLiteral("valor"), QStringLiteral("Valor"));
        if (rodape)
            grid.addSummary(QStringLiteral("valor"), SummaryKind::Sum, QStringLiteral("##,###,##0.00"));
        grid.setDataSource(&m.ds);
        grid.resize(400, 200);
        grid.show();
        QApplication::processEvents();
        // the rows start below the titles, not under them
        EXPECT_TRUE(grid.horizontalHeader()->isVisible()) << rodape;
        EXPECT_GE(grid.viewport()->geometry().top(), grid.horizontalHeader()->geometry().bottom()) << rodape;
        EXPECT_GT(grid.horizontalHeader()->height(), 0) << rodape;
    }
}

// A grid on a page not shown yet (the view takes its model when first shown) shows, once its page
// is, what a grid shown from the start shows: the record's row current, the designed widths, the
// columns that changed meanwhile; and its widths and selection answer before it is ever shown.
TEST_F(ControlsTest, GridOnAPageNotShownYetShowsWhatAShownGridShows)
{
    Memoria m(QStringLiteral("select * from (values (1, 'um'), (2, 'dois'), (3, 'três')) t(id, nome)"));
    QTabWidget abas;
    DBGrid *grades[2];
    for (DBGrid *&g : grades) {
        g = new DBGrid;
        abas.addTab(g, QStringLiteral("Página"));
        g->addColumn(QStringLiteral("id"), QStringLiteral("Código"), 50);
        g->addColumn(QStringLiteral("nome"), QStringLiteral("Nome"), 120);
        g->setDataSource(&m.ds);
    }
    DBGrid &mostrada = *grades[0], &depois = *grades[1];
    QString tituloClicado;
    depois.onTitleClick = [&](DBGridColumn *c) { tituloClicado = c->fieldName; };
    abas.resize(500, 300);
    abas.show();
    QApplication::processEvents();
    m.q.setRecNo(3);
    for (DBGrid *g : grades) {
        g->columnByField(QStringLiteral("nome"))->width = 140;
        g->columnsChanged();
    }
    EXPECT_EQ(depois.columnWidth(1), mostrada.columnWidth(1)); // an export reads the widths of any grid
    abas.setCurrentWidget(&depois);
    QApplication::processEvents();
    ASSERT_TRUE(depois.isVisible());
    EXPECT_EQ(depois.currentIndex().row(), 2);
    EXPECT_EQ(depois.currentIndex(), depois.gridModel()->index(2, 0));
    for (int c : {0, 1})
        EXPECT_EQ(depois.columnWidth(c), mostrada.columnWidth(c)) << c;
    // the current cell clicked moves the dataset's cursor, as in a grid shown from the start
    depois.setCurrentIndex(depois.gridModel()->index(0, 1));
    EXPECT_EQ(m.f("id").asInteger(), 1);
    // its titles are on screen and a click on one reaches the window
    QHeaderView *titulos = depois.horizontalHeader();
    ASSERT_TRUE(titulos->isVisible());
    EXPECT_EQ(titulos->height(), mostrada.horizontalHeader()->height());
    QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {}, QPoint(titulos->sectionViewportPosition(1) + 5, 5));
    EXPECT_EQ(tituloClicado, QStringLiteral("nome"));

    // a multi-selection grid never shown keeps the rows it was given in its view's selection
    DBGrid oculta;
    oculta.setMultiSelect(true);
    oculta.setDataSource(&m.ds);
    oculta.selectRow(1);
    EXPECT_TRUE(oculta.isRowSelected(1));
    EXPECT_TRUE(oculta.selectionModel()->isRowSelected(1, {}));
}

TEST_F(ControlsTest, FormatSetAfterOpenReachesTheLabelsShowingTheField)
{
    platform::db::Query q;
    platform::db::DataSource ds;
    ds.setDataSet(&q);
    q.setSql(QStringLiteral("select 994026.8::numeric as total"));
    DBText total(nullptr, QStringLiteral("L_Total"));
    total.bind(&ds, QStringLiteral("total"));
    // as the windows do: the format is given in the query's after-open handler
    q.afterOpen = [](platform::db::Dataset &d) {
        d.fieldByName(QStringLiteral("total")).setDisplayFormat(QStringLiteral("##,###,##0.00"));
    };
    q.open();
    EXPECT_EQ(total.text(), "994.026,80");
}

} // namespace
