// The accounting account of card titles per head-office company: the companies and accounts
// offered, the refusals, and rows written as they are posted or deleted, apart from the
// collection type's own save.
#include "C_PesquisaGlobal.h"
#include "TiposCobranca.h"
#include "QStringPrinter.h"
#include "controls/DBGrid.h"
#include "controls/ToolBar.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace especies_test;
using namespace platform::controls;
using platform::db::DatasetState;
namespace ui = platform::ui;

namespace {

class CollectionAccountsTest : public testing::Test {
protected:
    static void SetUpTestSuite() { testing_support::attachLibrary(); }
    void SetUp() override
    {
        exec(QStringLiteral("delete from zorva.permissao_usuario"));
        exec(QStringLiteral("update zorva.config_zorva set plano_contas_unificado = 0"));
    }
};

// A card type that passes the checks before posting.
QList<QPair<QString, QString>> cartao()
{
    return {{"tipo", "'CT'"},
            {"tipo_integracao_api", "1"},
            {"id_integracao_api", "60"},
            {"prec_acresc_pre_autorizado", "1"},
            {"id_auto_texto_integracao", "31"},
            {"historico_contabil_cartao", "4"},
            {"maximo_parcelas_cartao", "3"}};
}

DBGridColumn &coluna(TF_Especie_Cobranca_Detalhe &d, const char *campo)
{
    return *d.cxGridCCTitulo->columnByField(QString::fromLatin1(campo));
}

// Types a value into a cell of the current account row, as the grid hands it over; false when
// refused.
bool digita(TF_Especie_Cobranca_Detalhe &d, const char *campo, const QVariant &valor)
{
    QVariant v = valor;
    try {
        coluna(d, campo).onValidate(coluna(d, campo), v);
        return true;
    } catch (const platform::Abort &) {
        return false;
    }
}

QString contas(const Especie &e)
{
    return sql("select coalesce(string_agg(ct.codigo_empresa || ':' || cc.conta, ',' order by ct.codigo_empresa), '') "
               "from zorva_fin.especie_cobranca_ct_cartao ct "
               "join zorva_fis.conta_contabil cc on cc.codigo_conta_contabil = ct.codigo_conta_contabil "
               "where ct.id_especie_cobranca = " +
               e.texto());
}

TEST_F(CollectionAccountsTest, TheLookupsOfferHeadOfficesWithAccountsAndTheirFreeActiveLeafAccounts)
{
    Especie e(cartao());
    Lista l;
    QStringList empresas, oferecidas;
    l.altera(e.id(), [&](TF_Especie_Cobranca_Detalhe &d) {
        d.B_Adiciona->performClick();
        EXPECT_EQ(d.Q_Conta_Contabil_Titulo->state(), DatasetState::Insert);
        l.ui.onModal([&](QDialog &janela) {
            auto &dlg = static_cast<TF_PesquisaGlobal &>(janela);
            for (dlg.Query->first(); !dlg.Query->eof(); dlg.Query->next())
                empresas << dlg.Query->fields().first()->asString();
            dlg.Query->locate(QStringLiteral("Codigo Empresa"), 1);
            return int(ui::mrOk);
        });
        coluna(d, "CODIGO_EMPRESA").onButtonClick(coluna(d, "CODIGO_EMPRESA"));
        EXPECT_EQ(d.Q_Conta_Contabil_Titulo->fieldByName("RAZAO_SOCIAL").asString(), "Frigorífico Vale do Capim Ltda");
        l.ui.onModal([&](QDialog &janela) {
            auto &dlg = static_cast<TF_PesquisaGlobal &>(janela);
            for (dlg.Query->first(); !dlg.Query->eof(); dlg.Query->next())
                oferecidas << dlg.Query->fields().first()->asString();
            dlg.Query->locate(QStringLiteral("Conta"), 1120102);
            return int(ui::mrOk);
        });
        coluna(d, "CONTA").onButtonClick(coluna(d, "CONTA"));
        EXPECT_EQ(d.Q_Conta_Contabil_Titulo->state(), DatasetState::Browse);
        EXPECT_EQ(contas(e), "1:1120102");
        // the account taken is offered no more
        d.B_Adiciona->performClick();
        ASSERT_TRUE(digita(d, "CODIGO_EMPRESA", 3));
        oferecidas.clear();
        l.ui.onModal([&](QDialog &janela) {
            auto &dlg = static_cast<TF_PesquisaGlobal &>(janela);
            oferecidas << QString::number(dlg.Query->recordCount());
            return int(ui::mrCancel);
        });
        coluna(d, "CONTA").onButtonClick(coluna(d, "CONTA"));
        // a cancelled lookup drops the row being added
        EXPECT_EQ(d.Q_Conta_Contabil_Titulo->state(), DatasetState::Browse);
        EXPECT_EQ(d.Q_Conta_Contabil_Titulo->recordCount(), 1);
    });
    EXPECT_EQ(empresas, (QStringList{"1", "3"}));
    EXPECT_EQ(oferecidas, (QStringList{"1"}));
}

TEST_F(CollectionAccountsTest, CompaniesAndAccountsAreRefusedWithTheirMessages)
{
    Especie e(cartao());
    Lista l;
    l.altera(e.id(), [&](TF_Especie_Cobranca_Detalhe &d) {
        platform::db::Query &c = *d.Q_Conta_Contabil_Titulo;
        d.B_Adiciona->performClick();
        // an account needs its company first
        EXPECT_ANY_THROW(coluna(d, "CONTA").onButtonClick(coluna(d, "CONTA")));
        EXPECT_EQ(l.ui.lastMessage(), "Obrigatório informar Empresa, antes de informar Conta Contábil!");
        struct Recusa {
            const char *campo;
            QVariant valor;
            QString mensagem;
        };
        for (const Recusa &r :
             {Recusa{"CODIGO_EMPRESA", "1x", "'1x' não é um valor numérico válido"},
              Recusa{"CODIGO_EMPRESA", 4,
                     "Empresa 4 - Frigorífico Vale do Capim Ltda - Filial Dourados informada é Filial, somente pode "
                     "ser informada empresas Matriz!"},
              Recusa{"CODIGO_EMPRESA", 2,
                     "Empresa 2 - Carnes Serra Azul S.A. informada é Matriz, e não existe nenhuma Conta Contábil "
                     "associado a empresa!"}}) {
            SCOPED_TRACE(r.mensagem.toStdString());
            EXPECT_FALSE(digita(d, r.campo, r.valor));
            EXPECT_EQ(l.ui.lastMessage(), r.mensagem);
        }
        // the first account of company 1, typed
        ASSERT_TRUE(digita(d, "CODIGO_EMPRESA", 1));
        EXPECT_FALSE(digita(d, "CONTA", 9999999));
        EXPECT_EQ(l.ui.lastMessage(), "Conta Contábil informada não localizada para empresa 1 - Frigorífico Vale do "
                                      "Capim Ltda!");
        ASSERT_TRUE(digita(d, "CONTA", 1120101));
        QCoreApplication::processEvents();
        EXPECT_EQ(contas(e), "1:1120101");
        // a second row for the same company names the account it has
        d.B_Adiciona->performClick();
        EXPECT_FALSE(digita(d, "CODIGO_EMPRESA", 1));
        EXPECT_EQ(l.ui.lastMessage(), "Empresa 1 - Frigorífico Vale do Capim Ltda já foi informada, e foi associada "
                                      "a Conta Contábil 1120101 - Cartões de crédito a receber!");
        c.cancel();
        // the account of a saved row does not change: it is deleted and added again
        ASSERT_TRUE(c.locate(QStringLiteral("CODIGO_EMPRESA"), 1));
        EXPECT_FALSE(digita(d, "CONTA", 1120102));
        EXPECT_EQ(l.ui.lastMessage(), "Conta Contábil 1120101 - Cartões de crédito a receber já informada na Espécie "
                                      "Cobrança, para empresa 1 - Frigorífico Vale do Capim Ltda!");
        c.cancel();
    });
    EXPECT_EQ(contas(e), "1:1120101");
}

TEST_F(CollectionAccountsTest, RowsAreWrittenAsTheyArePostedOrDeletedApartFromTheTypesSave)
{
    Especie e(cartao());
    Lista l;
    l.altera(e.id(), [&](TF_Especie_Cobranca_Detalhe &d) {
        // adding saves the type's pending change first and keeps it in edit
        l.f("DESCRICAO").setValue(QStringLiteral("GRAVADA ANTES DA CONTA"));
        d.B_Adiciona->performClick();
        EXPECT_EQ(l.q.state(), DatasetState::Edit);
        ASSERT_TRUE(digita(d, "CODIGO_EMPRESA", 3));
        ASSERT_TRUE(digita(d, "CONTA", 1120101));
        QCoreApplication::processEvents();
        d.B_Adiciona->performClick();
        ASSERT_TRUE(digita(d, "CODIGO_EMPRESA", 1));
        ASSERT_TRUE(digita(d, "CONTA", 1120102));
        QCoreApplication::processEvents();
        EXPECT_EQ(contas(e), "1:1120102,3:1120101");
        // a change of the type left unsaved
        l.f("DESCRICAO").setValue(QStringLiteral("NAO GRAVADA"));
    });
    EXPECT_EQ(sql("select descricao from zorva_fin.especie_cobranca where id_especie_cobranca = " + e.texto()),
              "GRAVADA ANTES DA CONTA");
    EXPECT_EQ(contas(e), "1:1120102,3:1120101");
    // both rows selected and deleted, then the last one alone: every deletion is written
    l.altera(e.id(), [&](TF_Especie_Cobranca_Detalhe &d) {
        EXPECT_EQ(d.Q_Conta_Contabil_Titulo->recordCount(), 2);
        d.cxGridCCTitulo->selectRow(0);
        l.ui.answer(ui::mrYes);
        d.B_Exclui->performClick();
        EXPECT_EQ(contas(e), "3:1120101");
        l.ui.answer(ui::mrYes);
        d.B_Exclui->performClick();
        EXPECT_EQ(contas(e), "");
        EXPECT_TRUE(d.Q_Conta_Contabil_Titulo->isEmpty());
    });
    EXPECT_EQ(contas(e), "");
}

TEST_F(CollectionAccountsTest, AddingToATypeThatFailsItsChecksAddsNothing)
{
    Especie e(Colunas{{"tipo", "'CT'"}});
    Lista l;
    l.altera(e.id(), [&](TF_Especie_Cobranca_Detalhe &d) {
        EXPECT_ANY_THROW(d.B_Adiciona->performClick());
        EXPECT_EQ(d.Q_Conta_Contabil_Titulo->state(), DatasetState::Browse);
        EXPECT_EQ(l.q.state(), DatasetState::Edit);
    });
}

} // namespace
