// The rows an entry-invoice category keeps beside itself: the save of a category being edited
// before any row is added to it, the EFD adjustments per state with their checks, the states of
// interstate transport and the allowed users.
#include "Builders.h"
#include "C_PesquisaGlobal.h"
#include "C_PesquisaGlobal2.h"
#include "Categorias.h"
#include "QStringPrinter.h"
#include "controls/DBCheckBox.h"
#include "controls/DBGrid.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"

#include <QTabWidget>
#include <functional>
#include <gtest/gtest.h>

using namespace categorias_entrada_test;
using namespace platform::controls;
using testing_support::CategoriaNotaEntrada;
using testing_support::TestDatabase;
namespace ui = platform::ui;

namespace {

class InboundCategoryListsTest : public testing::Test {
protected:
    static void SetUpTestSuite() { testing_support::attachLibrary(); }
    void SetUp() override
    {
        TestDatabase::instance().exec(QStringLiteral("update zorva.config_zorva set plano_contas_unificado = 0, "
                                                     "codigo_pais_empresa = 55, calculo_faturamento = 'METODO_A'"));
    }
};

QString conta(const QString &sqlDeContagem)
{
    return sql(sqlDeContagem);
}

// The values of a column of a lookup dialog's rows.
QStringList coluna(platform::db::Query &q, const char *nome)
{
    QStringList out;
    for (platform::db::RecordWalk w(q); w.next();)
        out << q.fieldByName(QString::fromUtf8(nome)).asString();
    return out;
}

// Chooses the row of a lookup dialog's query whose column has the value.
std::function<int(QDialog &)> escolhe(platform::db::Query *&consulta, SpeedButton *&ok, const char *nome,
                                      const QString &valor)
{
    return [&consulta, &ok, nome, valor](QDialog &) {
        EXPECT_TRUE(consulta->locate(QString::fromUtf8(nome), valor)) << valor.toStdString();
        ok->performClick();
        return ui::mrOk;
    };
}

TEST_F(InboundCategoryListsTest, EveryAddSavesACategoryBeingEditedFirstAndAddsNothingWhenItsChecksRefuse)
{
    struct Caso {
        const char *lista;
        std::function<SpeedButton *(TF_Categoria_Nota_Entrada_Detalhe &)> botao;
        bool abreDialogo; // the add opens a dialog once the category is saved
    };
    const Caso casos[] = {
        {"adjustment", [](TF_Categoria_Nota_Entrada_Detalhe &d) { return d.B_IncluiAjuste; }, true},
        {"state",
         [](TF_Categoria_Nota_Entrada_Detalhe &d) {
             d.Caixa(QStringLiteral("PERMITIR_TRANSP_INTERESTADUAL"))->click();
             return d.B_IncluiEstado;
         },
         true},
        {"freight nature", [](TF_Categoria_Nota_Entrada_Detalhe &d) { return d.btn_AddComplemento; }, false},
        {"user",
         [](TF_Categoria_Nota_Entrada_Detalhe &d) {
             d.Caixa(QStringLiteral("UTILIZA_PERMISSAO_USUARIO"))->click();
             return d.btnAdiciona;
         },
         true},
        {"mapping", [](TF_Categoria_Nota_Entrada_Detalhe &d) { return d.findChild<SpeedButton *>("B_AdicionaCFOP"); },
         true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.lista);
        for (const bool valida : {true, false}) {
            SCOPED_TRACE(valida ? "valid category" : "refused category");
            Lista l;
            QString chave;
            int dialogos = -1;
            l.ui.onModal([&](QDialog &) {
                // the new category; without a description it is refused by the save checks
                chave = l.f("SEQUENCIAL_CATEGORIA_ENTRADA").asString();
                if (valida) {
                    l.f("DESCRICAO").setValue(QStringLiteral("TESTE"));
                    l.f("DESC_MEIO_PAGAMENTO_SEFAZ").setValue(QStringLiteral("CARTEIRA"));
                    l.f("CODIGO_MODELO_DOCUMENTO").setValue(QStringLiteral("55"));
                }
                const int antes = int(l.ui.modalWindows.size());
                SpeedButton *b = c.botao(l.d);
                ui::guarded([b] { b->performClick(); });
                dialogos = int(l.ui.modalWindows.size()) - antes;
                // the category is back in edit
                EXPECT_TRUE(l.q.state() == platform::db::DatasetState::Edit ||
                            l.q.state() == platform::db::DatasetState::Insert);
                return ui::mrCancel;
            });
            l.d.NovoRegistro(l.q);
            const QString salvas = conta(
                "select count(*) from zorva_mat.categoria_nota_entrada where sequencial_categoria_entrada = " + chave);
            EXPECT_EQ(salvas, valida ? "1" : "0");
            EXPECT_EQ(dialogos, valida && c.abreDialogo ? 1 : 0);
            if (valida) {
                // a freight nature is a new row of the list, ready to be typed
                if (!c.abreDialogo) {
                    EXPECT_FALSE(l.d.DBGrid_NatFrete->isReadOnly());
                }
            } else {
                EXPECT_FALSE(l.ui.messages.isEmpty());
            }
            TestDatabase::instance().exec(
                "delete from zorva_mat.categoria_nota_entrada where sequencial_categoria_entrada = " + chave);
        }
    }
}

TEST_F(InboundCategoryListsTest, AdjustmentsArePostedAtOnceAndRefuseAMissingFieldOrARepeatedPurposeAndState)
{
    CategoriaNotaEntrada cat;
    const QString k = QString::number(cat.sequencial());
    Lista l;
    altera(l, cat.sequencial(), [&] {
        platform::db::Query &a = *l.d.Qr_Categoria_Ajustes_efd;
        EXPECT_FALSE(l.d.B_ExcluiAjuste->isEnabled());
        auto novo = [&](const char *finalidade, const QVariant &historico) {
            l.ui.onModal(escolhe(F_PesquisaGlobal2->Query, F_PesquisaGlobal2->B_OK, "UF", "SP"));
            l.d.B_IncluiAjuste->performClick();
            EXPECT_EQ(a.state(), platform::db::DatasetState::Insert);
            EXPECT_EQ(a.fieldByName("UF").asString(), "SP");
            EXPECT_EQ(a.fieldByName("FINALIDADE").asString(), "CP");
            EXPECT_EQ(l.d.DBGrid_Ajustes->selectedColumn()->fieldName, "CODIGO_AJUSTE");
            a.fieldByName("FINALIDADE").setValue(QString::fromLatin1(finalidade));
            a.fieldByName("CODIGO_AJUSTE").setValue("SP10090721");
            a.fieldByName("CODIGO_AJUSTE_APURACAO").setValue("SP020721");
            a.fieldByName("ID_HISTORICO_ICMS").setValue(historico);
        };
        auto recusa = [&](const QString &texto, const char *coluna) {
            l.ui.clear();
            EXPECT_THROW(a.post(), platform::Abort);
            EXPECT_EQ(l.ui.lastMessage(), texto);
            EXPECT_EQ(l.d.DBGrid_Ajustes->selectedColumn()->fieldName, coluna);
            EXPECT_TRUE(l.d.PageControl1->currentWidget()->isAncestorOf(l.d.DBGrid_Ajustes));
            EXPECT_TRUE(l.d.PageControl_Fiscal->currentWidget()->isAncestorOf(l.d.DBGrid_Ajustes));
            a.cancel();
        };

        novo("CP", 21);
        a.post();
        EXPECT_EQ(conta("select count(*) from zorva_mat.categoria_ajustes_efd where sequencial_categoria_entrada = " +
                        k + " and finalidade = 'CP' and uf = 'SP' and id_historico_icms = 21"),
                  "1");
        EXPECT_TRUE(l.d.B_ExcluiAjuste->isEnabled());

        // every required field, and the purpose list
        const struct {
            const char *coluna;
            QVariant valor;
            const char *texto;
            const char *foco;
        } faltas[] = {
            {"FINALIDADE", QString(" "), "O campo Finalidade deve ser informado!", "FINALIDADE"},
            {"FINALIDADE", QString("ZZ"), "Finalidade não cadastrada.", "FINALIDADE"},
            {"CODIGO_AJUSTE", QString(), "O campo Código Ajuste Doc. Fiscal deve ser informado!", "CODIGO_AJUSTE"},
            {"CODIGO_AJUSTE_APURACAO", QString("  "), "O campo Código Ajuste Apuração ICMS deve ser informado!",
             "CODIGO_AJUSTE_APURACAO"},
            {"ID_HISTORICO_ICMS", QVariant(), "O campo Histórico ICMS deve ser informado!", "ID_HISTORICO_ICMS"},
        };
        for (const auto &f : faltas) {
            SCOPED_TRACE(f.texto);
            novo("ED", 21);
            a.fieldByName(QString::fromLatin1(f.coluna)).setValue(f.valor);
            recusa(QString::fromUtf8(f.texto), f.foco);
        }

        // "CP" twice for one state
        novo("CP", 23);
        recusa(QString::fromUtf8("Atenção! já existe Ajustes cadastrado para a Finalidade e UF informada."),
               "FINALIDADE");
        // "D": histories 22 (D, reversal), 23 (D), 24 (D, extra assessment) differ; 22 again does not
        for (int h : {22, 23, 24}) {
            novo("D", h);
            a.post();
        }
        novo("D", 22);
        recusa(
            QString::fromUtf8("Atenção! já existe Ajustes cadastrado para a Finalidade, UF com Histórico ICMS para o "
                              "mesmo \"Tipo\", \"Extorno\" e \"Extra-Apuração\" informada."),
            "FINALIDADE");
        EXPECT_EQ(
            conta("select count(*) from zorva_mat.categoria_ajustes_efd where sequencial_categoria_entrada = " + k),
            "4");

        // delete after the question, the list read again
        ASSERT_TRUE(a.locate("ID_HISTORICO_ICMS", 23));
        l.ui.answer(ui::mrYes);
        l.d.B_ExcluiAjuste->performClick();
        EXPECT_EQ(a.recordCount(), 3);
        EXPECT_EQ(conta("select count(*) from zorva_mat.categoria_ajustes_efd where sequencial_categoria_entrada = " +
                        k + " and id_historico_icms = 23"),
                  "0");
    });
}

TEST_F(InboundCategoryListsTest, AnAdjustmentAnotherClerkStoresWhileThisOneSavesIsRefusedWithTheSameMessage)
{
    CategoriaNotaEntrada cat;
    const QString k = QString::number(cat.sequencial());
    const struct {
        const char *finalidade;
        int historico;
        const char *texto;
    } casos[] = {
        {"CP", 21, "Atenção! já existe Ajustes cadastrado para a Finalidade e UF informada."},
        {"D", 22,
         "Atenção! já existe Ajustes cadastrado para a Finalidade, UF com Histórico ICMS para o mesmo \"Tipo\", "
         "\"Extorno\" e \"Extra-Apuração\" informada."},
    };
    Lista l;
    altera(l, cat.sequencial(), [&] {
        platform::db::Query &a = *l.d.Qr_Categoria_Ajustes_efd;
        for (const auto &c : casos) {
            SCOPED_TRACE(c.finalidade);
            l.ui.onModal(escolhe(F_PesquisaGlobal2->Query, F_PesquisaGlobal2->B_OK, "UF", "SP"));
            l.d.B_IncluiAjuste->performClick();
            a.fieldByName("FINALIDADE").setValue(QString::fromLatin1(c.finalidade));
            a.fieldByName("CODIGO_AJUSTE").setValue("SP10090721");
            a.fieldByName("CODIGO_AJUSTE_APURACAO").setValue("SP020721");
            a.fieldByName("ID_HISTORICO_ICMS").setValue(c.historico);
            {
                // the other clerk's row is not committed yet when this one's is checked
                testing_support::TransacaoConcorrente outro(
                    QStringLiteral("insert into zorva_mat.categoria_ajustes_efd values "
                                   "(nextval('zorva_mat.sq_categoria_ajustes_efd'), %1, '%2', 'SP', 'A', 'B', %3)")
                        .arg(k, QString::fromLatin1(c.finalidade))
                        .arg(c.historico));
                l.ui.clear();
                EXPECT_THROW(a.post(), platform::Abort);
            }
            EXPECT_EQ(l.ui.lastMessage(), QString::fromUtf8(c.texto));
            EXPECT_EQ(l.d.DBGrid_Ajustes->selectedColumn()->fieldName, "FINALIDADE");
            EXPECT_FALSE(a.updatesPending());
        }
        EXPECT_EQ(conta("select string_agg(finalidade || '/' || id_historico_icms || '/' || codigo_ajuste, ' ' "
                        "order by finalidade) from zorva_mat.categoria_ajustes_efd where "
                        "sequencial_categoria_entrada = " + k),
                  "CP/21/A D/22/A");
    });
}

TEST_F(InboundCategoryListsTest, TheTypedHistoryIsLookedUpAndRetypingTheCurrentOneChangesNothing)
{
    CategoriaNotaEntrada cat;
    TestDatabase::instance().exec(
        QStringLiteral("insert into zorva_mat.categoria_ajustes_efd values "
                       "(nextval('zorva_mat.sq_categoria_ajustes_efd'), %1, 'CP', 'SP', 'A', 'B', 21)")
            .arg(cat.sequencial()));
    Lista l;
    altera(l, cat.sequencial(), [&] {
        platform::db::Query &a = *l.d.Qr_Categoria_Ajustes_efd;
        ASSERT_EQ(a.recordCount(), 1);
        EXPECT_EQ(a.fieldByName("DESCRICAO_ICMS").asString(),
                  QString::fromUtf8("Crédito presumido na entrada de gado"));
        DBGridColumn &h = *l.d.DBGrid_Ajustes->columnByField("ID_HISTORICO_ICMS");
        QVariant v = QStringLiteral("21");
        h.onValidate(h, v);
        EXPECT_EQ(a.state(), platform::db::DatasetState::Browse);
        EXPECT_EQ(a.fieldByName("DESCRICAO_ICMS").asString(),
                  QString::fromUtf8("Crédito presumido na entrada de gado"));
        v = QStringLiteral("999");
        EXPECT_THROW(h.onValidate(h, v), platform::Abort);
        EXPECT_EQ(l.ui.lastMessage(), QString::fromUtf8("Código Histórico ICMS 999 inválido ou não cadastrado."));
        EXPECT_TRUE(a.fieldByName("DESCRICAO_ICMS").asString().isEmpty());
        v = QStringLiteral("22");
        h.onValidate(h, v);
        EXPECT_EQ(a.fieldByName("DESCRICAO_ICMS").asString(),
                  QString::fromUtf8("Estorno de crédito de entradas isentas"));
        v = QString();
        h.onValidate(h, v);
        EXPECT_TRUE(v.isNull());
        EXPECT_TRUE(a.fieldByName("DESCRICAO_ICMS").asString().isEmpty());
        a.cancel();
    });
}

TEST_F(InboundCategoryListsTest, AStateListedByAnyCategoryIsNotOfferedAndDeleteFollowsTheSwitch)
{
    CategoriaNotaEntrada outra;
    CategoriaNotaEntrada cat({QStringLiteral("COM ESTADOS"), {{"PERMITIR_TRANSP_INTERESTADUAL", "0"}}});
    TestDatabase::instance().exec(QStringLiteral("insert into zorva_mat.categoria_excecao_uf_cfop values "
                                                 "(nextval('zorva_mat.sq_categoria_excecao_uf_cfop'), %1, 'RR'), "
                                                 "(nextval('zorva_mat.sq_categoria_excecao_uf_cfop'), %2, 'AC')")
                                      .arg(outra.sequencial())
                                      .arg(cat.sequencial()));
    Lista l;
    altera(l, cat.sequencial(), [&] {
        platform::db::Query &e = *l.d.Q_CategoriaExcecaoUfCfop;
        EXPECT_EQ(e.recordCount(), 1);
        // switch off, a state listed: neither add nor delete
        EXPECT_FALSE(l.d.B_IncluiEstado->isEnabled());
        EXPECT_FALSE(l.d.B_ExcluiEstado->isEnabled());
        l.d.Caixa(QStringLiteral("PERMITIR_TRANSP_INTERESTADUAL"))->click();
        EXPECT_TRUE(l.d.B_IncluiEstado->isEnabled());
        EXPECT_TRUE(l.d.B_ExcluiEstado->isEnabled());

        QStringList oferecidos;
        l.ui.onModal([&](QDialog &) {
            oferecidos = coluna(*F_PesquisaGlobal2->Query, "UF");
            EXPECT_TRUE(F_PesquisaGlobal2->Query->locate(QStringLiteral("UF"), QStringLiteral("TO")));
            F_PesquisaGlobal2->B_OK->performClick();
            return ui::mrOk;
        });
        l.d.B_IncluiEstado->performClick();
        EXPECT_FALSE(oferecidos.contains("RR"));
        EXPECT_FALSE(oferecidos.contains("AC"));
        EXPECT_TRUE(oferecidos.contains("SP"));
        EXPECT_EQ(e.recordCount(), 2);
        EXPECT_EQ(e.fieldByName("NOME_UF").asString(), "Tocantins");
        EXPECT_EQ(conta(QStringLiteral("select string_agg(uf, ',' order by uf) from "
                                       "zorva_mat.categoria_excecao_uf_cfop where sequencial_categoria_entrada = %1")
                            .arg(cat.sequencial())),
                  "AC,TO");

        l.ui.answer(ui::mrYes);
        l.d.B_ExcluiEstado->performClick();
        EXPECT_EQ(e.recordCount(), 1);
        EXPECT_EQ(conta(QStringLiteral("select count(*) from zorva_mat.categoria_excecao_uf_cfop where "
                                       "sequencial_categoria_entrada = %1")
                            .arg(cat.sequencial())),
                  "1");
        l.d.Caixa(QStringLiteral("PERMITIR_TRANSP_INTERESTADUAL"))->click();
        EXPECT_FALSE(l.d.B_ExcluiEstado->isEnabled());
    });
}

TEST_F(InboundCategoryListsTest, OnlyMembersOfTheApplicationRoleNotYetListedAreOfferedAsUsers)
{
    CategoriaNotaEntrada cat({QStringLiteral("COM USUARIOS"), {{"UTILIZA_PERMISSAO_USUARIO", "1"}}});
    TestDatabase::instance().exec(
        QStringLiteral("insert into zorva_mat.categoria_entrada_usuario values "
                       "(nextval('zorva_mat.sq_categoria_entrada_usuario'), 'conferente_fiscal', %1)")
            .arg(cat.sequencial()));
    Lista l;
    altera(l, cat.sequencial(), [&] {
        platform::db::Query &u = *l.d.qryCategoriaEntradaUsuario;
        EXPECT_TRUE(l.d.btnAdiciona->isEnabled());
        EXPECT_EQ(coluna(u, "USUARIO"), QStringList{"conferente_fiscal"});
        QStringList oferecidos;
        l.ui.onModal([&](QDialog &) {
            oferecidos = coluna(*F_PesquisaGlobal->Query, "Usuário");
            EXPECT_TRUE(
                F_PesquisaGlobal->Query->locate(QString::fromUtf8("Usuário"), QStringLiteral("comprador_insumos")));
            F_PesquisaGlobal->B_OK->performClick();
            return ui::mrOk;
        });
        l.d.btnAdiciona->performClick();
        EXPECT_TRUE(oferecidos.contains("comprador_insumos"));
        EXPECT_TRUE(oferecidos.contains("faturista"));
        EXPECT_FALSE(oferecidos.contains("conferente_fiscal"));
        EXPECT_FALSE(oferecidos.contains("auditor_externo"));
        EXPECT_FALSE(oferecidos.contains("zorva"));
        EXPECT_EQ(coluna(u, "USUARIO"), (QStringList{"comprador_insumos", "conferente_fiscal"}));

        ASSERT_TRUE(u.locate(QStringLiteral("USUARIO"), QStringLiteral("conferente_fiscal")));
        l.ui.answer(ui::mrYes);
        l.d.btnExclui->performClick();
        EXPECT_EQ(conta(QStringLiteral("select string_agg(usuario, ',') from zorva_mat.categoria_entrada_usuario "
                                       "where sequencial_categoria_entrada = %1")
                            .arg(cat.sequencial())),
                  "comprador_insumos");
        // the list follows the switch
        l.d.Caixa(QStringLiteral("UTILIZA_PERMISSAO_USUARIO"))->click();
        EXPECT_FALSE(l.d.DBGrid_Usuarios->isEnabled());
        EXPECT_FALSE(l.d.btnAdiciona->isEnabled());
    });
}

TEST_F(InboundCategoryListsTest, FreightNaturesTakeTheirCodesFromTheSearchesOnlyWhileARowIsEdited)
{
    CategoriaNotaEntrada cat({QStringLiteral("FRETE"), {{"FRETE", "1"}}});
    Lista l;
    altera(l, cat.sequencial(), [&] {
        platform::db::Query &n = *l.d.Q_CAT_ENTRADA_NAT_FRETE;
        EXPECT_TRUE(l.d.DBGrid_NatFrete->isReadOnly());
        DBGridColumn &credito = *l.d.DBGrid_NatFrete->columnByField("CODIGO_CREDITO");
        DBGridColumn &situacao = *l.d.DBGrid_NatFrete->columnByField("CODIGO_SITUACAO_PIS_COFINS");
        // no row in edit: the button opens nothing
        const int antes = int(l.ui.modalWindows.size());
        credito.onButtonClick(credito);
        EXPECT_EQ(int(l.ui.modalWindows.size()), antes);

        l.d.btn_AddComplemento->performClick();
        EXPECT_FALSE(l.d.DBGrid_NatFrete->isReadOnly());
        l.ui.onModal(escolhe(F_PesquisaGlobal->Query, F_PesquisaGlobal->B_OK, "Código", "14"));
        credito.onButtonClick(credito);
        l.ui.onModal(escolhe(F_PesquisaGlobal->Query, F_PesquisaGlobal->B_OK, "Código", "50"));
        situacao.onButtonClick(situacao);
        l.ui.onModal([](QDialog &) { return ui::mrCancel; });
        credito.onButtonClick(credito); // a cancelled search leaves the code
        n.fieldByName("NATUREZA_FRETE").setValue(2);
        n.post();
        EXPECT_EQ(conta(QStringLiteral("select codigo_credito || '/' || codigo_situacao_pis_cofins || '/' || "
                                       "natureza_frete from zorva_mat.categoria_entrada_nat_frete "
                                       "where sequencial_categoria_entrada = %1")
                            .arg(cat.sequencial())),
                  "14/50/2");
        // the nature shows its text (up to 50 characters)
        EXPECT_EQ(l.d.DBGrid_NatFrete->gridModel()->index(0, 2).data().toString(),
                  QString::fromUtf8("2 - Operações de Compras, (bens para revenda, matérias-prima").left(50));
        l.d.btn_ExcluirComplemento->performClick();
        EXPECT_EQ(conta(QStringLiteral("select count(*) from zorva_mat.categoria_entrada_nat_frete "
                                       "where sequencial_categoria_entrada = %1")
                            .arg(cat.sequencial())),
                  "0");
    });
}

} // namespace
