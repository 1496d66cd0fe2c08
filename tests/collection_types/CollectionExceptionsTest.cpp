// The card surcharge exceptions per product line: the list, its record window, the line's lookup
// and exit check, and the checks before an exception is written.
#include "TiposCobranca.h"
#include "QStringPrinter.h"
#include "U_TipoCobranca_Excecao.h"
#include "U_TipoCobranca_Excecao_Detalhe.h"
#include "U_PesquisaBase.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/ToolBar.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>

using namespace especies_test;
using namespace platform::controls;
namespace ui = platform::ui;

namespace {

// Stored user permissions are removed before each test, so that leftovers cannot influence which
// buttons the windows offer.
class CollectionExceptionsTest : public testing::Test {
protected:
    static void SetUpTestSuite() { testing_support::attachLibrary(); }
    void SetUp() override { exec(QStringLiteral("delete from zorva.permissao_usuario")); }
};

using Passo = std::function<void(TF_Especie_Cobranca_Excecao &, TF_Especie_Cobranca_Detalhe &)>;

// The exception list of the type `e`, opened from its record window, running `passo`.
void naLista(Lista &l, const Especie &e, const Passo &passo)
{
    // The windows are nested: the record window is open while its button opens the exception list.
    // The type has to be a card (CT), since the button is disabled for others.
    l.altera(e.id(), [&](TF_Especie_Cobranca_Detalhe &d) {
        // Registered before the click, because performClick returns only after the list has
        // closed.
        l.ui.onModal([&](QDialog &janela) {
            passo(static_cast<TF_Especie_Cobranca_Excecao &>(janela), d);
            return int(ui::mrCancel);
        });
        d.btnExcecao->performClick();
        // Once the list has closed, its global pointer must be null again, so that no code can
        // reach a window that is gone.
        EXPECT_EQ(F_Especie_Cobranca_Excecao, nullptr);
    });
}

// The exception record window on a new row (or the current one), running `passo`.
void naExcecao(Lista &l, TF_Especie_Cobranca_Excecao &lista, bool nova,
               const std::function<void(TF_Especie_Cobranca_Excecao_Detalhe &, platform::db::Query &)> &passo)
{
    // Same pattern one level deeper. The window always closes with cancel, because a step that
    // wants to save calls Grava itself; what it saved stays stored.
    l.ui.onModal([&](QDialog &janela) {
        auto &x = static_cast<TF_Especie_Cobranca_Excecao_Detalhe &>(janela);
        passo(x, *x.MainTable);
        return int(ui::mrCancel);
    });
    (nova ? lista.b_IncluiExcecao : lista.b_AlteraExcecao)->performClick();
}

// A refused save is signalled by Abort, which becomes false here. Other exceptions pass through
// and fail the test.
bool grava(TF_Especie_Cobranca_Excecao_Detalhe &x)
{
    try {
        x.Grava();
        return true;
    } catch (const platform::Abort &) {
        return false;
    }
}

// The stored exceptions of one type as line:surcharge, in order of line code, for example
// "10:1.50". With no rows string_agg gives null, which is turned into an empty string so that
// "nothing stored" can be compared directly.
QString excecoes(const Especie &e)
{
    return sql("select coalesce(string_agg(l.codigo_linha || ':' || ecl.perc_acresc_pre_autorizado, ',' "
               "order by l.codigo_linha), '') from zorva_fin.especie_cobranca_linha ecl "
               "join zorva_ven.linha l on l.sequencial_linha = ecl.sequencial_linha where ecl.id_especie_cobranca = " +
               e.texto());
}

// The cases sit on both sides of each limit: 0 is refused and 0.5 accepted, 100 is accepted and
// 100.01 refused.
TEST_F(CollectionExceptionsTest, TheSurchargeMustLieAboveZeroAndAtMostAHundred)
{
    Especie e(Colunas{{"tipo", "'CT'"}});
    Lista l;
    struct Caso {
        const char *percentual;
        QString mensagem;
    };
    const QString maior = QStringLiteral("Percentual de Acréscimo Pré-Autorização maior que 100%! Por favor Verifique, "
                                         "percentual precisa estar entre 1 e 100%.");
    naLista(l, e, [&](TF_Especie_Cobranca_Excecao &lista, TF_Especie_Cobranca_Detalhe &) {
        EXPECT_FALSE(lista.B_Novo->isVisible());
        EXPECT_EQ(lista.b_AlteraExcecao->toolTip(), "Alterar  Exceção");
        EXPECT_EQ(lista.b_ExcluiExcecao->toolTip(), "Excluir  Exceção");
        for (const Caso &c : {Caso{"0", "É obrigatório informar o Acréscimo Pré-Autorização maior que zero!"},
                              Caso{"0.5", {}}, Caso{"100", {}}, Caso{"100.01", maior}}) {
            SCOPED_TRACE(c.percentual);
            // Declared outside the callback because the record window is only available while the
            // callback runs.
            QString foco;
            bool gravou = false;
            naExcecao(l, lista, true, [&](TF_Especie_Cobranca_Excecao_Detalhe &x, platform::db::Query &q) {
                // A new row starts at zero, so saving without entering a surcharge is refused like
                // the first case.
                EXPECT_EQ(q.fieldByName("PERC_ACRESC_PRE_AUTORIZADO").asString(), "0");
                EXPECT_FALSE(x.edtLinhaProduto->isReadOnly());
                q.fieldByName("CODIGO_LINHA").setValue(QStringLiteral("20"));
                q.fieldByName("PERC_ACRESC_PRE_AUTORIZADO").setValue(QString::fromLatin1(c.percentual));
                // Cleared just before saving, so an accepted case must leave no message at all.
                l.ui.clear();
                gravou = grava(x);
                // The name is copied while the window still exists; there may also be no focused
                // widget, which gives an empty name.
                foco = x.focusWidget() ? x.focusWidget()->objectName() : QString();
            });
            EXPECT_EQ(gravou, c.mensagem.isEmpty());
            EXPECT_EQ(l.ui.lastMessage(), c.mensagem);
            if (gravou) {
                // Expected text with two decimals: 0.5 becomes "20:0.50" and 100 becomes
                // "20:100.00".
                EXPECT_EQ(excecoes(e), "20:" + QString::number(QString::fromLatin1(c.percentual).toDouble(), 'f', 2));
                exec("delete from zorva_fin.especie_cobranca_linha where id_especie_cobranca = " + e.texto());
            } else {
                // After a refusal the focus goes to the surcharge, ready for correction, and
                // nothing may have been written.
                EXPECT_EQ(foco, "edtAcrescimoPreAutorizacao");
                EXPECT_EQ(excecoes(e), "");
            }
        }
    });
}

// One type goes through the whole life of an exception: empty list, refused codes, first save,
// duplicate, change and deletion. The steps depend on each other's stored rows, so their order
// matters.
TEST_F(CollectionExceptionsTest, ALineOncePerTypeItsLineFixedOnceSavedAndUnknownLinesRefused)
{
    Especie e(Colunas{{"tipo", "'CT'"}});
    Lista l;
    naLista(l, e, [&](TF_Especie_Cobranca_Excecao &lista, TF_Especie_Cobranca_Detalhe &d) {
        // "Alterar" on an empty list opens nothing
        const int janelas = int(l.ui.modalWindows.size());
        // No modal callback is waiting here, and the count of opened windows must stay the same.
        lista.b_AlteraExcecao->performClick();
        EXPECT_EQ(l.ui.modalWindows.size(), janelas);
        // line 10 also belongs to the demo card type: another type may have it too
        naExcecao(l, lista, true, [&](TF_Especie_Cobranca_Excecao_Detalhe &x, platform::db::Query &q) {
            q.fieldByName("CODIGO_LINHA").setValue(QStringLiteral("10"));
            x.edtLinhaProdutoExit(nullptr);
            EXPECT_EQ(q.fieldByName("DESCRICAO_LINHA").asString(), "Carne bovina resfriada");
            // an unknown code leaves the description shown; "0" clears the line
            q.fieldByName("CODIGO_LINHA").setValue(QStringLiteral("99"));
            x.edtLinhaProdutoExit(nullptr);
            EXPECT_EQ(q.fieldByName("DESCRICAO_LINHA").asString(), "Carne bovina resfriada");
            // With a valid surcharge in place, the refusal that follows can only be about the
            // line. The description still on screen does not make the code valid; saving checks
            // the code itself.
            q.fieldByName("PERC_ACRESC_PRE_AUTORIZADO").setValue(QStringLiteral("1.5"));
            EXPECT_FALSE(grava(x));
            EXPECT_EQ(l.ui.lastMessage(),
                      "Linha de Produto inválida! É necessário configurá-la no cadastro de Linha de Produto!");
            // The spaces around the zero check that the code is trimmed before it is compared.
            // Both the description and the line's key must go, not just the visible text.
            q.fieldByName("CODIGO_LINHA").setValue(QStringLiteral(" 0 "));
            x.edtLinhaProdutoExit(nullptr);
            EXPECT_TRUE(q.fieldByName("DESCRICAO_LINHA").isNull());
            EXPECT_TRUE(q.fieldByName("SEQUENCIAL_LINHA").isNull());
            // An empty code has its own message, different from that of an unknown code, and sends
            // the focus back to the line.
            q.fieldByName("CODIGO_LINHA").clear();
            EXPECT_FALSE(grava(x));
            EXPECT_EQ(l.ui.lastMessage(), "É obrigatório informar a Linha de Produto!");
            EXPECT_EQ(x.focusWidget(), x.edtLinhaProduto);
            q.fieldByName("CODIGO_LINHA").setValue(QStringLiteral("10"));
            EXPECT_TRUE(grava(x));
        });
        EXPECT_EQ(excecoes(e), "10:1.50");
        // the same line again for this type
        naExcecao(l, lista, true, [&](TF_Especie_Cobranca_Excecao_Detalhe &x, platform::db::Query &q) {
            q.fieldByName("CODIGO_LINHA").setValue(QStringLiteral("10"));
            // A surcharge other than the stored 1.50 shows that a duplicate is judged by the line
            // alone.
            q.fieldByName("PERC_ACRESC_PRE_AUTORIZADO").setValue(7);
            EXPECT_FALSE(grava(x));
            EXPECT_EQ(l.ui.lastMessage(), "Já existe essa mesma Linha de Produto Cadastrada para esse Espécie!");
        });
        // a saved exception: double click opens it with its line fixed; the surcharge changes
        ASSERT_EQ(d.Q_Especie_Excecao_Linha->recordCount(), 1);
        // Registered before the double click, whose handler opens the record window and returns
        // only once it has closed.
        l.ui.onModal([&](QDialog &janela) {
            auto &x = static_cast<TF_Especie_Cobranca_Excecao_Detalhe &>(janela);
            EXPECT_TRUE(x.edtLinhaProduto->isReadOnly());
            EXPECT_FALSE(x.B_Linha->isEnabled());
            // Only the line is fixed after saving; the surcharge of the same row can still change,
            // and the result must replace 1.50 instead of adding a second row.
            x.MainTable->fieldByName("PERC_ACRESC_PRE_AUTORIZADO").setValue(QStringLiteral("2.25"));
            EXPECT_TRUE(grava(x));
            return int(ui::mrCancel);
        });
        lista.grdExcecaoLinhaProduto->onDblClick(lista.grdExcecaoLinhaProduto);
        EXPECT_EQ(excecoes(e), "10:2.25");
        // deleting asks and writes at once
        l.ui.answer(ui::mrYes);
        // The confirmation is asked during the click, so the answer has to be queued beforehand.
        // The row is gone as soon as the click returns, with no separate save.
        lista.b_ExcluiExcecao->performClick();
        EXPECT_EQ(excecoes(e), "");
    });
    EXPECT_EQ(sql("select count(*) from zorva_fin.especie_cobranca_linha where id_especie_cobranca = 5"), "2");
}

TEST_F(CollectionExceptionsTest, TheLineLookupOffersEveryLineAndFillsTheLine)
{
    Especie e(Colunas{{"tipo", "'CT'"}});
    Lista l;
    naLista(l, e, [&](TF_Especie_Cobranca_Excecao &lista, TF_Especie_Cobranca_Detalhe &) {
        naExcecao(l, lista, true, [&](TF_Especie_Cobranca_Excecao_Detalhe &x, platform::db::Query &q) {
            int linhas = 0;
            // By now the type's record, the exception list and the exception record are open; the
            // lookup becomes the fourth window on top of them.
            l.ui.onModal([&](QDialog &janela) {
                auto &dlg = static_cast<TPesquisaBase &>(janela);
                // Counted before a row is chosen, so it is the full number of lines offered on a
                // new exception.
                linhas = dlg.Query->recordCount();
                dlg.Query->locate(QStringLiteral("Código"), QStringLiteral("30"));
                return int(ui::mrOk);
            });
            // The key goes straight to the edit, and the call returns once the lookup has closed
            // and its row has been taken over.
            QKeyEvent f3(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier);
            QCoreApplication::sendEvent(x.edtLinhaProduto, &f3);
            EXPECT_EQ(linhas, 4);
            // The chosen code must reach the column and the edit on screen, and the description
            // must follow without the test leaving the edit.
            EXPECT_EQ(q.fieldByName("CODIGO_LINHA").asString(), "30");
            EXPECT_EQ(x.edtLinhaProduto->text(), "30");
            EXPECT_EQ(q.fieldByName("DESCRICAO_LINHA").asString(), "Miúdos bovinos");
        });
    });
    // Counting from 0, the record window, the exception list and the exception record come first,
    // which puts the lookup at index 3.
    EXPECT_EQ(l.ui.modalWindows.value(3), "F_PesquisaGlobal5");
}

} // namespace
