// The FROM-TO code lists of an entry-invoice category and the dialog in which one pair is typed:
// its searches and checks by kind of code, what it hands to the post of a pair, and its lifetime.
#include "Builders.h"
#include "C_PesquisaGlobal5.h"
#include "Categorias.h"
#include "QStringPrinter.h"
#include "U_AdicionaDEPARA.h"
#include "U_Erro.h"
#include "U_ZORVA_Interface.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBText.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"

#include <QPlainTextEdit>
#include <functional>
#include <gtest/gtest.h>

using namespace categorias_entrada_test;
using namespace platform::controls;
using testing_support::CategoriaNotaEntrada;
using testing_support::TestDatabase;
namespace ui = platform::ui;

namespace {

class InboundCategoryMappingTest : public testing::Test {
protected:
    static void SetUpTestSuite() { testing_support::attachLibrary(); }
};

const char *const kSufixos[] = {"CFOP", "CSTICMS", "CSTIPI", "CSTPisCofins"};

SpeedButton *botao(TF_Categoria_Nota_Entrada_Detalhe &d, const char *acao, int tipo)
{
    return d.findChild<SpeedButton *>(QString::fromLatin1(acao) + QString::fromLatin1(kSufixos[tipo]));
}

// The pairs a list shows, as "FROM>TO".
QStringList pares(platform::db::Query &q, int tipo)
{
    const char *de[] = {"CODIGO_NATUREZA_OPERACAO_DE", "CODIGO_ST_DE", "CODIGO_SITUACAO_IPI_DE",
                        "CODIGO_ST_PIS_COFINS_DE"};
    const char *para[] = {"CODIGO_NATUREZA_OPERACAO_PARA", "CODIGO_ST_PARA", "CODIGO_SITUACAO_IPI_PARA",
                          "CODIGO_ST_PIS_COFINS_PARA"};
    QStringList out;
    for (platform::db::RecordWalk w(q); w.next();)
        out << q.fieldByName(QString::fromLatin1(de[tipo])).asString() + u'>' +
                   q.fieldByName(QString::fromLatin1(para[tipo])).asString();
    return out;
}

TEST_F(InboundCategoryMappingTest, ADialogWithoutAModeIsRefused)
{
    try {
        auto d = ui::make<TF_AdicionaDEPARA>(nullptr, QString(), nullptr);
        FAIL() << "made without a mode";
    } catch (const platform::Exception &e) {
        EXPECT_EQ(e.message(), "vNomeTela deve ser informado");
    }
    EXPECT_EQ(F_AdicionaDEPARA, nullptr);
    auto d = ui::make<TF_AdicionaDEPARA>(nullptr, QStringLiteral("CST IPI"), nullptr);
    EXPECT_EQ(d->caption(), "Adicionar DE PARA CST IPI");
    EXPECT_EQ(F_AdicionaDEPARA, d.get());
    d.reset();
    EXPECT_EQ(F_AdicionaDEPARA, nullptr);
}

TEST_F(InboundCategoryMappingTest, EachKindStoresTheTrimmedCodesInItsColumnType)
{
    struct Caso {
        int tipo;
        const char *de, *para; // as typed
        const char *descricaoDe;
        const char *gravado; // FROM>TO as stored
    };
    const Caso casos[] = {
        {0, " 5101", "1101 ", "Venda de produção do estabelecimento", "5101>1101"},
        {1, " 020 ", " 090", "Com redução de base de cálculo", "020>090"},
        {2, "03 ", " 49", "Entrada não-tributada", "03>49"},
        {3, " 01", "70 ", "Operação tributável com alíquota básica", "01>70"},
    };
    const char *tabelas[][3] = {
        {"zorva_mat.depara_natureza_operacao", "codigo_natureza_operacao_de", "codigo_natureza_operacao_para"},
        {"zorva_mat.depara_situacao_tributaria", "codigo_st_de", "codigo_st_para"},
        {"zorva_mat.depara_situacao_tributaria_ipi", "codigo_situacao_ipi_de", "codigo_situacao_ipi_para"},
        {"zorva_mat.depara_st_pis_cofins", "codigo_st_pis_cofins_de", "codigo_st_pis_cofins_para"},
    };
    CategoriaNotaEntrada cat;
    Lista l;
    altera(l, cat.sequencial(), [&] {
        for (const Caso &c : casos) {
            SCOPED_TRACE(c.gravado);
            l.ui.onModal([&](QDialog &) {
                TF_AdicionaDEPARA &d = *F_AdicionaDEPARA;
                d.edt_CodigoDE->setText(QString::fromLatin1(c.de));
                d.edt_CodigoDEExit(d.edt_CodigoDE);
                EXPECT_EQ(d.txt_DescricaoDE->text(), QString::fromUtf8(c.descricaoDe));
                d.edt_CodigoPara->setText(QString::fromLatin1(c.para));
                d.edt_CodigoParaExit(d.edt_CodigoPara);
                EXPECT_FALSE(d.txt_DescricaoPARA->text().isEmpty());
                d.B_Grava->performClick();
                return ui::mrOk;
            });
            botao(l.d, "B_Adiciona", c.tipo)->performClick();
            EXPECT_EQ(F_AdicionaDEPARA, nullptr); // freed once its showing ended
            EXPECT_EQ(pares(*l.d.QueryDePara(c.tipo), c.tipo), QStringList{QString::fromLatin1(c.gravado)});
            const QString gravado =
                sql(QStringLiteral("select %2::text || '>' || %3::text from %1 "
                                   "where sequencial_categoria_entrada = %4")
                        .arg(QString::fromLatin1(tabelas[c.tipo][0]), QString::fromLatin1(tabelas[c.tipo][1]),
                             QString::fromLatin1(tabelas[c.tipo][2]))
                        .arg(cat.sequencial()));
            EXPECT_EQ(gravado, QString::fromLatin1(c.gravado));
        }
    });
}

TEST_F(InboundCategoryMappingTest, TheDialogChecksItsCodesAndNewSavesThePairAndStartsAnother)
{
    CategoriaNotaEntrada cat;
    Lista l;
    altera(l, cat.sequencial(), [&] {
        platform::db::Query &q = *l.d.q_CSTICMS;
        l.ui.onModal([&](QDialog &) {
            TF_AdicionaDEPARA &d = *F_AdicionaDEPARA;
            EXPECT_EQ(d.caption(), "Adicionar DE PARA CST ICMS");
            // a cancelled search still checks the text as it stands
            d.edt_CodigoDE->setText(QStringLiteral("999"));
            l.ui.onModal([](QDialog &) { return ui::mrCancel; });
            l.ui.clear();
            EXPECT_THROW(d.b_pesquisaCodigoDE->performClick(), platform::Abort);
            EXPECT_EQ(l.ui.modalWindows.size(), 1);
            EXPECT_EQ(l.ui.messages.size(), 1);
            EXPECT_EQ(l.ui.lastMessage(), QString::fromUtf8("Código da situação tributárica ICMS não cadastrado."));
            EXPECT_EQ(l.ui.messages.value(0).caption, QString::fromUtf8(".:: Informação ::."));
            EXPECT_TRUE(d.txt_DescricaoDE->text().isEmpty());
            // the search offers the mode's codes and the chosen one is checked
            l.ui.onModal([](QDialog &) {
                EXPECT_TRUE(F_PesquisaGlobal5->Query->locate(QString::fromUtf8("Código"), QStringLiteral("040")));
                F_PesquisaGlobal5->B_OK->performClick();
                return ui::mrOk;
            });
            d.b_pesquisaCodigoDE->performClick();
            EXPECT_EQ(d.edt_CodigoDE->text(), "040");
            EXPECT_EQ(d.txt_DescricaoDE->text(), "Isenta");
            // an empty edit is left silently
            l.ui.clear();
            EXPECT_THROW(d.edt_CodigoParaExit(d.edt_CodigoPara), platform::Abort);
            EXPECT_TRUE(l.ui.messages.isEmpty());
            d.edt_CodigoPara->setText(QStringLiteral("000"));
            d.edt_CodigoParaExit(d.edt_CodigoPara);
            // Novo: the pair is saved, both edits and descriptions start again
            d.B_Novo->performClick();
            EXPECT_TRUE(d.edt_CodigoDE->text().isEmpty());
            EXPECT_TRUE(d.edt_CodigoPara->text().isEmpty());
            EXPECT_TRUE(d.txt_DescricaoDE->text().isEmpty());
            EXPECT_TRUE(d.txt_DescricaoPARA->text().isEmpty());
            EXPECT_EQ(q.state(), platform::db::DatasetState::Insert);
            // an empty edit with the focus stops the save silently; with a TO code the post
            // rule asks for the FROM one
            l.ui.clear();
            EXPECT_THROW(d.B_Grava->performClick(), platform::Abort);
            EXPECT_TRUE(l.ui.messages.isEmpty());
            d.edt_CodigoPara->setText(QStringLiteral("000"));
            FocaControle(d.edt_CodigoPara);
            EXPECT_THROW(d.B_Grava->performClick(), platform::Abort);
            EXPECT_EQ(l.ui.lastMessage(), QString::fromUtf8("Código DE deve ser informado."));
            d.B_Sair->performClick();
            return ui::mrCancel;
        });
        botao(l.d, "B_Adiciona", 1)->performClick();
        // the pair saved by Novo is listed, the unsaved one is gone
        EXPECT_EQ(pares(q, 1), QStringList{"040>000"});
        EXPECT_EQ(sql(QStringLiteral("select count(*) from zorva_mat.depara_situacao_tributaria "
                                     "where sequencial_categoria_entrada = %1")
                          .arg(cat.sequencial())),
                  "1");

        // closing without saving leaves the list as it was
        l.ui.onModal([&](QDialog &) {
            TF_AdicionaDEPARA &d = *F_AdicionaDEPARA;
            d.edt_CodigoDE->setText(QStringLiteral("060"));
            d.edt_CodigoPara->setText(QStringLiteral("090"));
            d.B_Sair->performClick();
            return ui::mrCancel;
        });
        botao(l.d, "B_Adiciona", 1)->performClick();
        EXPECT_EQ(pares(q, 1), QStringList{"040>000"});
    });
}

TEST_F(InboundCategoryMappingTest, ACfopThatIsNoNumberFailsItsConversion)
{
    CategoriaNotaEntrada cat;
    Lista l;
    altera(l, cat.sequencial(), [&] {
        l.ui.onModal([&](QDialog &) {
            TF_AdicionaDEPARA &d = *F_AdicionaDEPARA;
            d.edt_CodigoDE->setText(QStringLiteral("51O1"));
            QString erro;
            l.ui.onModal([](QDialog &) { return ui::mrCancel; }); // the search
            l.ui.onModal([&](QDialog &) {                         // the error dialog
                if (F_Erro)
                    erro = F_Erro->Memo1->toPlainText();
                return ui::mrOk;
            });
            l.ui.clear();
            EXPECT_FALSE(ui::guarded([&] { d.b_pesquisaCodigoDE->performClick(); }));
            if (erro.isEmpty())
                erro = l.ui.lastMessage();
            EXPECT_TRUE(erro.contains("'51O1' não é um número válido")) << erro.toStdString();
            return ui::mrCancel;
        });
        botao(l.d, "B_Adiciona", 0)->performClick();
    });
}

TEST_F(InboundCategoryMappingTest, APairWithAMissingCodeIsNotListedAndDoubleClickOpensAPairToChange)
{
    CategoriaNotaEntrada cat;
    TestDatabase::instance().exec(
        QStringLiteral("insert into zorva_fis.situacao_tributaria_ipi values ('98', 'Temp')"));
    const QString k = QString::number(cat.sequencial());
    TestDatabase::instance().exec("insert into zorva_mat.depara_situacao_tributaria_ipi values "
                                  "(nextval('zorva_mat.sq_depara_st_ipi'), " +
                                  k +
                                  ", '50', '98'), "
                                  "(nextval('zorva_mat.sq_depara_st_ipi'), " +
                                  k + ", '03', '49')");
    TestDatabase::instance().exec(QStringLiteral("delete from zorva_fis.situacao_tributaria_ipi where "
                                                 "codigo_situacao_ipi = '98'"));
    Lista l;
    altera(l, cat.sequencial(), [&] {
        platform::db::Query &q = *l.d.q_CSTIPI;
        EXPECT_EQ(pares(q, 2), QStringList{"03>49"});
        EXPECT_EQ(sql("select count(*) from zorva_mat.depara_situacao_tributaria_ipi "
                      "where sequencial_categoria_entrada = " +
                      k),
                  "2");
        // add → close → change → delete → add: one dialog at a time, each freed
        l.ui.onModal([](QDialog &) {
            F_AdicionaDEPARA->B_Sair->performClick();
            return ui::mrCancel;
        });
        botao(l.d, "B_Adiciona", 2)->performClick();
        EXPECT_EQ(l.d.dialogoDePara(), nullptr);

        l.ui.onModal([&](QDialog &) {
            TF_AdicionaDEPARA &d = *F_AdicionaDEPARA;
            EXPECT_EQ(d.edt_CodigoDE->text(), "03");
            EXPECT_EQ(d.edt_CodigoPara->text(), "49");
            EXPECT_EQ(d.txt_DescricaoDE->text(), QString::fromUtf8("Entrada não-tributada"));
            EXPECT_EQ(d.txt_DescricaoPARA->text(), QString::fromUtf8("Outras entradas"));
            d.edt_CodigoPara->setText(QStringLiteral("00"));
            d.edt_CodigoParaExit(d.edt_CodigoPara);
            d.B_Grava->performClick();
            return ui::mrOk;
        });
        l.d.DBGrid_DeParaCSTIPI->onDblClick(l.d.DBGrid_DeParaCSTIPI);
        EXPECT_EQ(pares(q, 2), QStringList{"03>00"});

        l.ui.answer(ui::mrYes);
        botao(l.d, "B_Exclui", 2)->performClick();
        EXPECT_EQ(l.d.dialogoDePara(), nullptr);
        EXPECT_TRUE(pares(q, 2).isEmpty());
        EXPECT_EQ(sql("select string_agg(codigo_situacao_ipi_de || '>' || codigo_situacao_ipi_para, ',') "
                      "from zorva_mat.depara_situacao_tributaria_ipi where sequencial_categoria_entrada = " +
                      k),
                  "50>98");

        l.ui.onModal([](QDialog &) {
            F_AdicionaDEPARA->B_Sair->performClick();
            return ui::mrCancel;
        });
        botao(l.d, "B_Adiciona", 2)->performClick();
        EXPECT_EQ(F_AdicionaDEPARA, nullptr);
    });
}

} // namespace
