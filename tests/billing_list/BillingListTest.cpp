// The billing list "Faturamento de Entrada" on the demo week: the conditions of its search,
// its totals, the colour of each billing state, the search dialog, the rights, the view-all
// switch, the carcass consult, the hidden shortcuts item, and the library opened by the host.
#include "C_FiltroGlobal2.h"
#include "C_PesquisaGlobal5.h"
#include "DemoWeek.h"
#include "TestDatabase.h"
#include "U_ConsultaCarcacas.h"
#include "U_FaturamentoDetalhe.h"
#include "U_FaturamentoEntrada.h"
#include "U_FaturamentoEntradaAtalhos.h"
#include "U_FaturamentoPesquisa.h"
#include "controls/DBComboBox.h"
#include "controls/DBDateEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBNumericEdit.h"
#include "controls/DBRadioGroup.h"
#include "controls/DBText.h"
#include "core/Errors.h"
#include "core/Format.h"
#include "ui/ScriptedUi.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QProcess>
#include <QScopeGuard>
#include <gtest/gtest.h>

using testing_support::TestDatabase;
using namespace platform::controls;
namespace ui = platform::ui;

namespace {

QDate hoje()
{
    return QDate::currentDate();
}

class BillingListTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        testing_support::attachLibrary();
        demoWeekToToday();
    }
    void SetUp() override { TestDatabase::instance().exec(QStringLiteral("delete from zorva.permissao_usuario")); }
};

// The list as the clerk opens it: shown, with its first search run.
struct Lista {
    ui::ScriptedUi ui;
    std::unique_ptr<TF_FaturamentoEntrada> w_ = platform::ui::make<TF_FaturamentoEntrada>();
    TF_FaturamentoEntrada &w = *w_;
    TF_FaturamentoPesquisa &p;
    Lista() : p(*F_FaturamentoPesquisa) { w.show(); }

    QList<int> ordens() const
    {
        QList<int> r;
        for (int i = 0; i < w.MainTable->recordCount(); ++i)
            r << w.MainTable->valueAt(i, w.MainTable->fieldByName(QStringLiteral("Número Ordem Compra"))).toInt();
        return r;
    }
    void pesquisa() { p.SpeedButton1->performClick(); }
    double total(platform::db::Query *q, const char *campo) const
    {
        return q->fieldByName(QString::fromUtf8(campo)).asFloat();
    }
    bool vaiParaOrdem(int oc) { return w.MainTable->locate(QStringLiteral("Número Ordem Compra"), oc); }
};

void periodo(TF_FaturamentoPesquisa &p, int opcao, int deDias, int ateDias)
{
    p.RadioGroup1->setItemIndex(opcao);
    p.DateEdit1->setDate(hoje().addDays(deDias));
    p.DateEdit2->setDate(hoje().addDays(ateDias));
}

TEST_F(BillingListTest, SearchKeepsOnlyTheOrdersItsConditionsSelect)
{
    struct Caso {
        const char *nome;
        std::function<void(Lista &)> prepara;
        QList<int> esperado;
    } casos[] = {
        {"defaults: company 1, received, slaughtered today, released, with producer invoices",
         [](Lista &) {},
         {1, 2, 3, 4, 5, 6}},
        {"view-all: also orders without producer invoices",
         [](Lista &l) { l.w.CheckBox1->setChecked(true); },
         {1, 2, 3, 4, 5, 6, 7}},
        {"no date", [](Lista &l) { l.p.CheckBox7->click(); }, {1, 2, 3, 4, 5, 6, 9, 10, 11, 60}},
        {"purchase date", [](Lista &l) { periodo(l.p, 0, -7, -6); }, {9, 10, 60}},
        {"slaughter date", [](Lista &l) { periodo(l.p, 1, -2, -1); }, {9, 10, 11, 60}},
        {"closing date", [](Lista &l) { periodo(l.p, 2, -6, -5); }, {9, 10, 60}},
        {"issue date", [](Lista &l) { periodo(l.p, 3, -8, -7); }, {9, 10, 11, 60}},
        {"adviser",
         [](Lista &l) {
             l.p.NumEdit4->setValue(2001);
             l.p.NumEdit4Exit(l.p.NumEdit4);
         },
         {1, 3, 5}},
        {"owner",
         [](Lista &l) {
             l.p.NumEdit5->setValue(1001);
             l.p.NumEdit5Exit(l.p.NumEdit5);
         },
         {1}},
        {"order number", [](Lista &l) { l.p.NumEdit6->setValue(4); }, {4}},
        {"order not released for billing", [](Lista &l) { l.p.NumEdit6->setValue(8); }, {}},
        {"species: an item of the species", [](Lista &l) { l.p.DBLookupComboBox1->setKeyValue(2); }, {2, 4, 5}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Lista l;
        c.prepara(l);
        l.pesquisa();
        EXPECT_EQ(l.ordens(), c.esperado);
        EXPECT_TRUE(l.ui.messages.isEmpty()) << l.ui.lastMessage().toStdString();
        EXPECT_EQ(l.w.MainTable->recNo(), c.esperado.isEmpty() ? 0 : 1);
    }
}

TEST_F(BillingListTest, TotalsCountEachItemOnceAndConvertArrobas)
{
    auto &db = TestDatabase::instance();
    auto restaura = qScopeGuard([&] {
        db.exec(QStringLiteral(
            "update zorva_pec.parametro_ordem_compra_gado set unidade_compra = 'A' where codigo_empresa = 1"));
    });
    {
        Lista l;
        // Order 1: 18 heads of a male species at 312.00 per arroba, 20.60 arrobas each; its lot
        // has four price rows.
        l.p.NumEdit6->setValue(1);
        l.pesquisa();
        EXPECT_DOUBLE_EQ(l.total(l.w.Q_TotalOrdemCompra, "QUANTIDADE"), 1);
        EXPECT_DOUBLE_EQ(l.total(l.w.Q_TotalOrdemCompra, "TOTAL BOI"), 18);
        EXPECT_DOUBLE_EQ(l.total(l.w.Q_TotalOrdemCompra, "TOTAL VACA"), 0);
        EXPECT_DOUBLE_EQ(l.total(l.w.Q_TotalOrdemCompra, "TOTAL REAIS"), 7712.64); // weight / 15 for '@'
        EXPECT_DOUBLE_EQ(l.total(l.w.Q_TotalGeral, "Valor_Total_Compra"), 115689.60);
        EXPECT_EQ(l.w.DBText_ValorTotalCompra->text(), "115.689,60");
    }
    db.exec(QStringLiteral(
        "update zorva_pec.parametro_ordem_compra_gado set unidade_compra = 'K' where codigo_empresa = 1"));
    {
        Lista l;
        l.p.NumEdit6->setValue(1);
        l.pesquisa();
        EXPECT_DOUBLE_EQ(l.total(l.w.Q_TotalOrdemCompra, "TOTAL REAIS"), 115689.60);
    }
    db.exec(QStringLiteral(
        "update zorva_pec.parametro_ordem_compra_gado set unidade_compra = 'A' where codigo_empresa = 1"));

    // The default search: the totals do not ask for the release, so order 8 counts too.
    Lista l;
    const auto soma = [&](const QString &sql) { return db.scalar(sql).toDouble(); };
    const QString ordens = QStringLiteral("(1, 2, 3, 4, 5, 6, 8)");
    EXPECT_EQ(l.ordens().size(), 6);
    EXPECT_DOUBLE_EQ(l.total(l.w.Q_TotalOrdemCompra, "QUANTIDADE"), 7);
    EXPECT_DOUBLE_EQ(l.total(l.w.Q_TotalOrdemCompra, "TOTAL BOI"),
                     soma(QStringLiteral("select sum(i.quantidade) from zorva_pec.item_ordem_compra_gado i join "
                                         "zorva_pec.especie_gado e using (id_especie_gado) where e.sexo = 'M' and "
                                         "i.id_ordem_compra_gado in %1")
                              .arg(ordens)));
    EXPECT_DOUBLE_EQ(l.total(l.w.Q_TotalOrdemCompra, "TOTAL VACA"),
                     soma(QStringLiteral("select sum(i.quantidade) from zorva_pec.item_ordem_compra_gado i join "
                                         "zorva_pec.especie_gado e using (id_especie_gado) where e.sexo = 'F' and "
                                         "i.id_ordem_compra_gado in %1")
                              .arg(ordens)));
    EXPECT_NEAR(
        l.total(l.w.Q_TotalGeral, "Valor_Total_Acerto"),
        soma(QStringLiteral("select sum(a.valor_bruto + coalesce(a.valor_funrural, 0) + coalesce(a.valor_fundepec, 0) "
                            "+ coalesce(a.valor_fundeinfra, 0)) from zorva_pec.acerto a where a.cancelado = 0 and "
                            "a.situacao_acerto = 'C' and a.id_ordem_compra_gado in %1 and exists (select * from "
                            "zorva_pec.acerto_lote al where al.id_acerto = a.id_acerto)")
                 .arg(ordens)),
        0.001);
}

TEST_F(BillingListTest, EachBillingStateHasItsColour)
{
    Lista l;
    const struct {
        int oc;
        int cor;
        const char *legenda;
    } casos[] = {
        {1, 0, "Pendente"},     {2, 16711680, "Faturada"}, {3, 32768, "Impressa"}, {4, 277905, "Cancelada/Denegada"},
        {5, 32768, "Impressa"}, {6, 0, "Pendente"},
    };
    QAbstractItemModel *m = l.w.DBGrid1->gridModel();
    const int colunaCompra =
        l.w.DBGrid1->visibleColumns().indexOf(l.w.DBGrid1->columnByField(QStringLiteral("Valor Total Compra")));
    for (const auto &c : casos) {
        SCOPED_TRACE(c.oc);
        const int linha = int(l.ordens().indexOf(c.oc));
        ASSERT_GE(linha, 0);
        QString legenda;
        EXPECT_EQ(l.w.CorDaLinha(linha, &legenda), colorFromRef(c.cor));
        EXPECT_EQ(legenda, c.legenda);
        EXPECT_EQ(m->data(m->index(linha, 0), Qt::ForegroundRole).value<QColor>(), colorFromRef(c.cor));
        EXPECT_EQ(m->data(m->index(linha, colunaCompra), Qt::BackgroundRole).value<QColor>(), colorFromRef(14286847));
    }
    // Columns in their order after showing, "Comprador" widened.
    QStringList campos;
    for (const DBGridColumn *c : l.w.DBGrid1->columns())
        campos << c->fieldName;
    EXPECT_EQ(campos.join(u'|'),
              "Número Ordem Compra|Data|Data Abate|Pecuarista|Comprador|Valor Total Compra|Valor Total Acerto");
    EXPECT_EQ(l.w.DBGrid1->columnByField(QStringLiteral("Comprador"))->width, 165);
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), "Nº OC");
}

TEST_F(BillingListTest, SearchDialogOpensWithItsDefaultsAndChecksThePeriod)
{
    Lista l;
    l.p.NumEdit4->setValue(2001);
    l.w.B_Pesquisa_Principal->performClick();
    auto esconde = qScopeGuard([&] { l.p.hide(); });
    EXPECT_TRUE(l.p.isVisible());
    EXPECT_EQ(l.p.PageControl1->currentWidget(), l.p.TabPeriodo);
    EXPECT_EQ(l.p.RadioGroup1->itemIndex(), 1); // "Abate"
    EXPECT_TRUE(l.p.CheckBox7->isChecked());
    EXPECT_EQ(l.p.DateEdit1->date(), hoje());
    EXPECT_EQ(l.p.DateEdit2->date(), hoje());
    const QCheckBox *situacoes[] = {l.p.CheckBox1, l.p.CheckBox2, l.p.CheckBox3,
                                    l.p.CheckBox4, l.p.CheckBox5, l.p.CheckBox6};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(situacoes[i]->isChecked(), i == 2) << i;
        EXPECT_EQ(situacoes[i]->isEnabled(), i == 2) << i;
    }
    EXPECT_EQ(l.p.DBLookupComboBox1->currentText(), "<Todas>");
    EXPECT_EQ(l.p.NumEdit4->value().value_or(-1), 0);
    EXPECT_EQ(l.p.NumEdit5->value().value_or(-1), 0);
    EXPECT_TRUE(l.p.Edit_Assessor->text().isEmpty());
    EXPECT_EQ(l.p.SpeedButton1->toolTip(), "Localizar informações - Use F9");

    // Without a date the period is off and empty; ticked again it is today.
    l.p.CheckBox7->click();
    EXPECT_FALSE(l.p.RadioGroup1->isEnabled());
    EXPECT_FALSE(l.p.DateEdit1->isEnabled());
    EXPECT_FALSE(l.p.DateEdit1->date().isValid());
    l.p.CheckBox7->click();
    EXPECT_TRUE(l.p.DateEdit2->isEnabled());
    EXPECT_EQ(l.p.DateEdit2->date(), hoje());

    // A start after the end stops the search and the list keeps its rows.
    l.p.DateEdit1->setDate(hoje().addDays(1));
    l.pesquisa();
    EXPECT_EQ(l.ui.lastMessage(), "Data Inicial não pode ser maior que a Data Final!");
    EXPECT_EQ(l.ui.messages.last().type, ui::MsgType::Warning);
    EXPECT_EQ(l.ordens().size(), 6);
    EXPECT_TRUE(l.w.MainTable->active());
}

TEST_F(BillingListTest, EntityCodesShowTheNameOrAreRefused)
{
    Lista l;
    l.p.NumEdit4->setValue(2001);
    l.p.NumEdit4Exit(l.p.NumEdit4);
    EXPECT_EQ(l.p.Edit_Assessor->text(), "Otacílio Ramos Figueira");
    EXPECT_DOUBLE_EQ(l.p.IdAssessor, 201);

    l.p.NumEdit4->setValue(0);
    l.p.NumEdit4Exit(l.p.NumEdit4);
    EXPECT_EQ(l.p.Edit_Assessor->text(), "<Todos>");

    // An adviser is no rancher: refused, the box cleared, the filter back to all.
    l.p.NumEdit5->setValue(2001);
    EXPECT_THROW(l.p.NumEdit5Exit(l.p.NumEdit5), platform::Abort);
    EXPECT_EQ(l.ui.lastMessage(), "O Código selecionado não é um pecuarista válido! ");
    EXPECT_EQ(l.ui.messages.last().type, ui::MsgType::Information);
    EXPECT_FALSE(l.p.NumEdit5->value().has_value());
    EXPECT_TRUE(l.p.Edit_Pecuarista->text().isEmpty());
    l.pesquisa();
    EXPECT_EQ(l.ordens().size(), 6);

    // F3 in the adviser box opens the lookup of advisers; the pick fills code and name.
    l.ui.onModal([](QDialog &d) {
        auto &pesquisa = static_cast<TF_PesquisaGlobal5 &>(d);
        EXPECT_EQ(pesquisa.Query->recordCount(), 3);
        EXPECT_TRUE(pesquisa.Query->locate(QStringLiteral("Entidade"), 2002));
        return int(ui::mrOk);
    });
    QKeyEvent f3(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier);
    QCoreApplication::sendEvent(l.p.NumEdit4, &f3);
    EXPECT_EQ(l.p.NumEdit4->value().value_or(0), 2002);
    EXPECT_EQ(l.p.Edit_Assessor->text(), "Valdemar Siqueira Leme");
    l.pesquisa();
    EXPECT_EQ(l.ordens(), (QList<int>{2, 4, 6}));
}

// "Novo" and "Exclui" are shown and have no action in the billing list: whatever the user's
// rights, they are not usable.
TEST_F(BillingListTest, NewAndDeleteHaveNoActionWhateverTheRights)
{
    TestDatabase::instance().exec(QStringLiteral(
        "insert into zorva.permissao_usuario (usuario, no_insert, no_update, no_delete) values ('faturista', 1, 0, 0)"));
    Lista l;
    EXPECT_FALSE(l.w.B_Novo->isEnabled());
    EXPECT_FALSE(l.w.Novo1->isEnabled());
    EXPECT_FALSE(l.w.B_Exclui->isEnabled());
    EXPECT_FALSE(l.w.B_Novo->isHidden());
    TestDatabase::instance().exec(QStringLiteral("delete from zorva.permissao_usuario"));
    Lista livre;
    EXPECT_FALSE(livre.w.B_Novo->isEnabled());
    EXPECT_FALSE(livre.w.Exclui1->isEnabled());
}

TEST_F(BillingListTest, ViewAllListsOrdersWithoutProducerInvoicesWithoutDetail)
{
    Lista l;
    l.w.CheckBox1->setChecked(true);
    l.w.Pesquisa();
    ASSERT_TRUE(l.vaiParaOrdem(7));
    EXPECT_EQ(l.w.MainTable->fieldByName(QStringLiteral("SITUACAO_OC")).asString(), "R");
    EXPECT_FALSE(l.w.B_Altera->isEnabled());
    EXPECT_FALSE(l.w.Altera1->isEnabled());
    l.w.DBGrid1->onDblClick(l.w.DBGrid1); // nothing for an order without producer invoices
    EXPECT_TRUE(l.ui.messages.isEmpty());

    // The settled value counts a real settlement ('R') only while viewing all.
    auto &db = TestDatabase::instance();
    db.exec(QStringLiteral("update zorva_pec.acerto set situacao_acerto = 'R' where id_ordem_compra_gado = 2"));
    auto restaura = qScopeGuard([&] {
        db.exec(QStringLiteral("update zorva_pec.acerto set situacao_acerto = 'C' where id_ordem_compra_gado = 2"));
    });
    auto acertado = [&] {
        EXPECT_TRUE(l.vaiParaOrdem(2));
        return l.w.MainTable->fieldByName(QStringLiteral("Valor Total Acerto")).asFloat();
    };
    l.w.Pesquisa();
    EXPECT_DOUBLE_EQ(acertado(), 137455.81);
    l.w.CheckBox1->setChecked(false);
    l.w.Pesquisa();
    EXPECT_DOUBLE_EQ(acertado(), 0);
    l.w.CheckBox1->setChecked(true);
    l.w.Pesquisa();

    // An order with producer invoices opens its settlements; afterwards the list is read again.
    ASSERT_TRUE(l.vaiParaOrdem(2));
    EXPECT_TRUE(l.w.B_Altera->isEnabled());
    l.w.B_Altera->performClick();
    EXPECT_EQ(l.ui.modalWindows.value(l.ui.modalWindows.size() - 1), "F_FaturamentoDetalhe");
    EXPECT_EQ(F_FaturamentoDetalhe, nullptr);
    EXPECT_EQ(l.w.MainTable->recNo(), 1);
    EXPECT_EQ(l.ordens().size(), 7);
}

TEST_F(BillingListTest, CarcassConsultShowsTheReclassifiedCarcassesOfTheOrder)
{
    auto &db = TestDatabase::instance();
    const int comCarcacas =
        db
            .scalar(QStringLiteral(
                "select min(l.id_ordem_compra_gado) from zorva_pec.lote_abate l join zorva_pec.carcaca_pesagem c using (id_lote_abate) "
                "where c.modificado = 1 and l.id_ordem_compra_gado between 1 and 6"))
            .toInt();
    const int semCarcacas =
        db
            .scalar(QStringLiteral(
                "select min(o.id_ordem_compra_gado) from zorva_pec.ordem_compra_gado o where o.id_ordem_compra_gado between 1 and 6 "
                "and not exists (select * from zorva_pec.lote_abate l join zorva_pec.carcaca_pesagem c using (id_lote_abate) "
                "where c.modificado = 1 and l.id_ordem_compra_gado = o.id_ordem_compra_gado)"))
            .toInt();
    ASSERT_GT(comCarcacas, 0);
    ASSERT_GT(semCarcacas, 0);
    const int quantas =
        db.scalar(QStringLiteral("select count(*) from zorva_pec.lote_abate l join zorva_pec.carcaca_pesagem c "
                                 "using (id_lote_abate) where c.modificado = 1 and l.id_ordem_compra_gado = %1")
                      .arg(comCarcacas))
            .toInt();
    Lista l;
    ASSERT_TRUE(l.vaiParaOrdem(semCarcacas));
    EXPECT_FALSE(l.w.B_Print->isEnabled());
    ASSERT_TRUE(l.vaiParaOrdem(comCarcacas));
    EXPECT_TRUE(l.w.B_Print->isEnabled());
    EXPECT_EQ(l.w.B_Print->text(), "&Carcaças");
    l.ui.onModal([&](QDialog &d) {
        auto &consulta = static_cast<TF_ConsultaCarcacas &>(d);
        EXPECT_EQ(consulta.caption(), "Consulta Classificação das Carcaças");
        EXPECT_EQ(consulta.Q_Carcacas->recordCount(), quantas);
        QAbstractItemModel *m = consulta.DBGrid1->gridModel();
        EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), "Número");
        EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString(), "Peso 1");
        EXPECT_EQ(m->data(m->index(0, 1)).toString().size(), 4); // "0000"
        EXPECT_TRUE(m->data(m->index(0, 2)).toString().contains(u','));
        return int(ui::mrCancel);
    });
    l.w.B_Print->performClick();
    EXPECT_EQ(l.ui.modalWindows, QStringList{QStringLiteral("F_ConsultaCarcacas")});
    EXPECT_EQ(F_ConsultaCarcacas, nullptr);
}

TEST_F(BillingListTest, CompanyChoiceSearchesAgainAndSetsTheShortcutKey)
{
    auto &db = TestDatabase::instance();
    db.exec(QStringLiteral("update zorva_pec.parametros set funcao = null where codigo_empresa = 2"));
    auto restaura = qScopeGuard([&] {
        db.exec(QStringLiteral("update zorva_pec.parametros set funcao = 'Ctrl+Shift+F1' where codigo_empresa = 2"));
    });
    Lista l;
    EXPECT_EQ(l.w.DBLookupComboBox1->currentText(), "( 01) Frigorífico Vale do Capim Ltda");
    EXPECT_EQ(l.w.Atalhos1->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+F1")));
    EXPECT_FALSE(l.w.PopupMenu1->actions().contains(l.w.Atalhos1)); // hidden, reached by its key
    l.w.Atalhos1->trigger();                                        // asks the permission, which nobody gives here
    EXPECT_EQ(l.ui.modalWindows, QStringList{QStringLiteral("F_LoginFaturamento")});
    EXPECT_FALSE(F_FaturamentoEntradaAtalhos->isVisible());

    const int segunda = l.w.DBLookupComboBox1->findText(QStringLiteral("( 02) Carnes Serra Azul S.A."));
    ASSERT_GE(segunda, 0);
    l.w.DBLookupComboBox1->setCurrentIndex(segunda);
    emit l.w.DBLookupComboBox1->activated(segunda);
    EXPECT_EQ(l.ordens(), (QList<int>{20, 21, 22, 23}));
    EXPECT_EQ(l.w.Q_Empresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asInteger(), 2);
    EXPECT_EQ(l.w.Q_ParametrosMateriais->fieldByName(QStringLiteral("DEVOLUCAO_FINANCEIRA_DEFAULT")).asString(), "OC");
    EXPECT_TRUE(l.w.Atalhos1->shortcut().isEmpty());
}

TEST_F(BillingListTest, CriteriaFilterNarrowsTheListOnItsOwnColumns)
{
    Lista l;
    auto filtra = [&](const QString &campo, const QString &operador, const QString &valor) {
        l.ui.onModal([=](QDialog &d) {
            auto &f = static_cast<TF_FiltroGlobal2 &>(d);
            f.Q_Criterio->close();
            f.Q_Criterio->open();
            f.Q_Criterio->append();
            f.Q_Criterio->fieldByName(QStringLiteral("CAMPO")).setAsString(campo);
            f.Q_Criterio->fieldByName(QStringLiteral("OPERADOR")).setAsString(operador);
            f.Q_Criterio->fieldByName(QStringLiteral("VALOR1")).setAsString(valor);
            f.Q_Criterio->post();
            return int(ui::mrOk);
        });
        l.w.B_Filtro->performClick();
    };
    filtra(QStringLiteral("Pecuarista"), QStringLiteral("CONTENDO"), QStringLiteral("Rocha"));
    EXPECT_EQ(l.ordens(), QList<int>{5});
    filtra(QStringLiteral("IMPRESSA"), QStringLiteral("MAIOR"), QStringLiteral("0"));
    EXPECT_EQ(l.ordens(), (QList<int>{3, 5}));
    EXPECT_TRUE(l.ui.messages.isEmpty()) << l.ui.lastMessage().toStdString();
    // A new search starts from the template again.
    l.pesquisa();
    EXPECT_EQ(l.ordens().size(), 6);
}

TEST_F(BillingListTest, HostOpensTheListWithTheDemoOrders)
{
    QProcess host;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGDATABASE"), TestDatabase::instance().name());
    env.insert(QStringLiteral("PGUSER"), QStringLiteral("faturista"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    host.setProcessEnvironment(env);
    host.start(QStringLiteral(ZORVA_HOST_PATH),
               {QStringLiteral("--library"), QStringLiteral(ZORVA_CATTLEBILLING_PATH), QStringLiteral("--entry"),
                QStringLiteral("Ex_F_Faturamento"), QStringLiteral("--close-after"), QStringLiteral("2000"),
                QStringLiteral("--report")});
    ASSERT_TRUE(host.waitForFinished(60000));
    const QString out = QString::fromUtf8(host.readAllStandardOutput());
    EXPECT_EQ(host.exitCode(), 0) << host.readAllStandardError().toStdString();
    ASSERT_TRUE(out.contains(QStringLiteral("window F_FaturamentoEntrada \"Faturamento de Entrada\"")))
        << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("list DBGrid1 rows=6"))) << out.toStdString();
    for (const char *linha : {"1 | ", "2 | ", "3 | ", "4 | ", "5 | ", "6 | "})
        EXPECT_TRUE(out.contains(QStringLiteral("\n    ") + QLatin1String(linha))) << linha;
    EXPECT_TRUE(out.contains(QStringLiteral("Esmeralda Rocha Valadares | mbeltrao | 184.336,80 | 128.738,86")))
        << out.toStdString();
}

} // namespace
// A consult freed while it is on screen: its grid reports columns moving as it is taken down,
// after the window's own part is gone (the sanitizers catch a handler run on it).
TEST_F(BillingListTest, CarcassConsultFreedWhileShownRunsNoHandlerOfItsGonePart)
{
    Lista l;
    auto consulta = platform::ui::make<TF_ConsultaCarcacas>(&l.w);
    consulta->show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(consulta->Q_Carcacas->active());
    consulta.reset();
}
