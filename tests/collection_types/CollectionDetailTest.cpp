// The collection-type record window: how it follows the type, the registration panel, the SEFAZ
// selector, what a saved type keeps locked, the minimum amounts it keeps, and the lookups and exit
// checks of its code fields.
#include "C_PesquisaGlobal.h"
#include "QStringPrinter.h"
#include "TiposCobranca.h"
#include "U_ZORVA.h"
#include "controls/DBCheckBox.h"
#include "controls/DBComboBox.h"
#include "controls/DBEdit.h"
#include "controls/DBRadioGroup.h"
#include "controls/DBSpinEdit.h"
#include "controls/ToolBar.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <gtest/gtest.h>

using namespace especies_test;
using namespace platform::controls;
namespace ui = platform::ui;

namespace {

// Each test starts without user permission rows and with plano_contas_unificado at 0. Tests here
// set that flag to 1 themselves, so resetting it before each one keeps a test that stopped halfway
// from changing the captions and account checks of the next.
class CollectionDetailTest : public testing::Test {
protected:
    static void SetUpTestSuite() { testing_support::attachLibrary(); }
    void SetUp() override
    {
        exec(QStringLiteral("delete from zorva.permissao_usuario"));
        exec(QStringLiteral("update zorva.config_zorva set plano_contas_unificado = 0"));
    }
};

// sendEvent delivers the key within the call, so a lookup opened by the handler has already run
// and closed when this returns. Any modal callback must therefore be registered before the call.
// The event can live on the stack because sendEvent does not take ownership.
void pressionaF3(QWidget *w)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
}

// An edit can be closed in two ways, disabled (by itself or through a disabled parent) or
// read-only, so both are tested.
bool editavel(DBEdit *e)
{
    return e->isEnabled() && !e->isReadOnly();
}

TEST_F(CollectionDetailTest, ANewTypeSwitchedToCardOpensTheCardGroupAndSwitchedBackClearsIt)
{
    Lista l;
    l.novo([&](TF_Especie_Cobranca_Detalhe &d) {
        // On a new row the card controls start closed. Without this check, the open state seen
        // after the click would not prove that choosing the card type opened them.
        EXPECT_FALSE(d.btnExcecao->isEnabled());
        EXPECT_FALSE(editavel(d.edtTipoAPI));
        EXPECT_TRUE(d.edtMaximoParcelas->isReadOnly());
        clica(d.cxDBRadioGroup1, QStringLiteral("Cartão"));
        EXPECT_EQ(l.f("TIPO").asString(), "CT");
        EXPECT_TRUE(d.btnExcecao->isEnabled());
        for (DBEdit *e : {d.edtTipoAPI, d.edtAPI, d.edtAcrescimoPreAutorizacao, d.edtAutoTextoEmailNotificacao,
                          d.edtHistoricoTituloCartao})
            EXPECT_TRUE(editavel(e)) << e->objectName().toStdString();
        EXPECT_TRUE(d.btnHistoricoTituloCartao->isEnabled());
        EXPECT_FALSE(d.edtMaximoParcelas->isReadOnly());
        // The switch to card must leave a pre-authorisation surcharge of 10 and a maximum of 2
        // instalments in the row. The instalments are checked in the column and again in the spin
        // edit, since the two could differ.
        EXPECT_EQ(l.f("PREC_ACRESC_PRE_AUTORIZADO").asString(), "10");
        EXPECT_EQ(l.f("MAXIMO_PARCELAS_CARTAO").asInteger(), 2);
        EXPECT_EQ(d.edtMaximoParcelas->currentValue(), 2);
        // The selector follows the type while the column keeps its own value: it displays 03 for a
        // card and the row still holds 15. Showing a means must not write it.
        EXPECT_EQ(d.DBLCB_MeioPgtoSefaz->shownKey().toString(), "03");
        EXPECT_EQ(l.f("MEIO_PAGAMENTO_SEFAZ").asString(), "15"); // shown, not chosen
        // Every column gets a value first, so a null after the switch back proves clearing and not
        // merely a column that was never filled. The values go straight into the fields and no
        // edit is left, so they need not match stored codes.
        for (const auto &[c, v] : QList<QPair<const char *, QVariant>>{{"TIPO_INTEGRACAO_API", 1},
                                                                       {"RAZAO_SOCIAL_CREDENCIADORA", "Pampa"},
                                                                       {"CNPJ_CREDENCIADORA", "12"},
                                                                       {"ID_INTEGRACAO_API", 60},
                                                                       {"NOME_INTEGRACAO_API", "Checkout"},
                                                                       {"ID_AUTO_TEXTO_INTEGRACAO", 31},
                                                                       {"NOME_AUTO_TEXTO_INTEGRACAO", "Texto"},
                                                                       {"CODIGO_HISTORICO_CARTAO", 201},
                                                                       {"DESCRICAO_HISTORICO_CARTAO", "Hist"},
                                                                       {"HISTORICO_CONTABIL_CARTAO", 4}})
            l.f(c).setValue(v);
        // Leaving the card type empties nine columns: seven of the ten filled above, plus the
        // surcharge and the maximum instalments that the switch to card had set.
        clica(d.cxDBRadioGroup1, QStringLiteral("Cheque-Pré"));
        for (const char *c : {"TIPO_INTEGRACAO_API", "ID_INTEGRACAO_API", "NOME_INTEGRACAO_API",
                              "PREC_ACRESC_PRE_AUTORIZADO", "ID_AUTO_TEXTO_INTEGRACAO", "NOME_AUTO_TEXTO_INTEGRACAO",
                              "CODIGO_HISTORICO_CARTAO", "DESCRICAO_HISTORICO_CARTAO", "MAXIMO_PARCELAS_CARTAO"})
            EXPECT_TRUE(l.f(c).isNull()) << c;
        // Three card columns survive the switch: the accounting history, the company name and the
        // CNPJ. Clearing the whole group in one sweep would break this.
        EXPECT_EQ(l.f("HISTORICO_CONTABIL_CARTAO").asInteger(), 4);
        EXPECT_EQ(l.f("RAZAO_SOCIAL_CREDENCIADORA").asString(), "Pampa");
        EXPECT_EQ(l.f("CNPJ_CREDENCIADORA").asString(), "12");
        EXPECT_FALSE(d.btnExcecao->isEnabled());
        EXPECT_FALSE(editavel(d.edtAPI));
        EXPECT_FALSE(d.btnAPI->isEnabled());
        EXPECT_EQ(d.DBLCB_MeioPgtoSefaz->shownKey().toString(), "02");
    });
}

// The panel needs both conditions, type CA and bank 341 or 399. The cases break one at a time: 237
// and null fail on the bank, CO with 341 fails on the type.
TEST_F(CollectionDetailTest, TheRegistrationPanelShowsOnlyForAWalletOfTheRegisteringBanks)
{
    struct Caso {
        const char *nome, *tipo, *banco;
        bool painel;
    };
    // Heights with and without the panel, compared after the loop. Each case overwrites the pair
    // it belongs to, so the last values come from bank 399 (with) and from CO with 341 (without).
    int alturaCom = 0, alturaSem = 0, painel = 0, grupoCom = 0, grupoSem = 0;
    for (const Caso &c :
         {Caso{"carteira 341", "'CA'", "341", true}, Caso{"carteira 399", "'CA'", "399", true},
          Caso{"carteira de outro banco", "'CA'", "237", false}, Caso{"carteira sem banco", "'CA'", "null", false},
          Caso{"cobranca com banco 341", "'CO'", "341", false}}) {
        SCOPED_TRACE(c.nome);
        // The values are SQL text, hence the inner quotes around CA and the bare null for a
        // missing bank.
        Especie e({{"tipo", c.tipo}, {"codigo_banco", c.banco}});
        Lista l;
        l.altera(e.id(), [&](TF_Especie_Cobranca_Detalhe &d) {
            EXPECT_EQ(d.PnlCobrancaSemRegistro->isVisible(), c.painel);
            (c.painel ? alturaCom : alturaSem) = d.height();
            (c.painel ? grupoCom : grupoSem) = d.GroupBox2->height();
            // The panel's height is taken only while it is visible; it starts at 0 so that the
            // check after the loop notices if no case ever showed it.
            if (c.painel)
                painel = d.PnlCobrancaSemRegistro->height();
            // nothing moves when the panel already is as it should be
            const int antes = d.height();
            // A second call must change nothing. If the method added or removed the panel's height
            // without looking at the current state, the window would grow or shrink on each call.
            d.semRegistro();
            EXPECT_EQ(d.height(), antes);
        });
        // Only the CO case gets here. The query runs after the window has closed and must still
        // find bank 341 in the stored row.
        if (QString::fromLatin1(c.tipo) != QLatin1String("'CA'")) {
            EXPECT_EQ(
                sql("select codigo_banco from zorva_fin.especie_cobranca where id_especie_cobranca = " + e.texto()),
                QString::fromLatin1(c.banco)); // cleared on screen only
        }
    }
    // Without this, a panel of height 0 would let both comparisons below pass with a window that
    // never grew.
    EXPECT_GT(painel, 0);
    // Window and group box must each grow by the panel's own height, give or take 2 pixels: for a
    // panel 40 high, a difference of 38 to 42 passes.
    EXPECT_NEAR(alturaCom - alturaSem, painel, 2);
    EXPECT_NEAR(grupoCom - grupoSem, painel, 2);
}

// Opening a stored collection type and leaving it changes nothing, so nothing is asked: another
// type keeps its bank, a switched-off minimum instalment its empty value.
TEST_F(CollectionDetailTest, LookingAtAStoredTypeChangesNothing)
{
    // Each row holds something that opening could disturb: a bank on a type that is not a wallet,
    // a null minimum instalment, and a wallet whose registration panel is shown.
    for (const Colunas &colunas : {Colunas{{"tipo", "'CO'"}, {"codigo_banco", "237"}},
                                   Colunas{{"tipo", "'AV'"}, {"valor_minimo_parcela", "null"}},
                                   Colunas{{"tipo", "'CA'"}, {"codigo_banco", "341"}}}) {
        // The trace prints the value of the first pair, so the type has to stay first in each
        // list.
        SCOPED_TRACE(colunas.first().second.toStdString());
        Especie e(colunas);
        // In SQL, joining text with a null gives null for the whole, so nulls become '-'. This
        // also keeps a null minimum ('-') apart from a stored zero, which a plain look at the
        // amount could confuse.
        const QString linha = "select coalesce(codigo_banco::text, '-') || '|' || coalesce(valor_minimo_parcela::text, "
                              "'-') from zorva_fin.especie_cobranca where id_especie_cobranca = " +
                              e.texto();
        const QString antes = sql(linha);
        Lista l;
        l.altera(e.id(), [&](TF_Especie_Cobranca_Detalhe &d) {
            // Checked before leaving, so a change made by merely opening the window shows up here
            // and not only as a question on exit.
            EXPECT_FALSE(RegistroAlterado(&l.q));
            d.B_Sair->performClick();
        });
        EXPECT_TRUE(l.ui.messages.isEmpty()) << l.ui.lastMessage().toStdString();
        EXPECT_EQ(sql(linha), antes);
    }
}

TEST_F(CollectionDetailTest, TheSefazSelectorShowsTheTypesMeansWhenTheRowHasNone)
{
    struct Caso {
        const char *tipo, *codigo;
    };
    // One row per type with no means stored, and a row with no type at all, which falls back to
    // 99.
    for (const Caso &c : {Caso{"'CO'", "15"}, Caso{"'CA'", "05"}, Caso{"'CH'", "02"}, Caso{"'AV'", "01"},
                          Caso{"'CT'", "03"}, Caso{"null", "99"}}) {
        SCOPED_TRACE(c.tipo);
        Especie e({{"tipo", c.tipo}, {"meio_pagamento_sefaz", "null"}});
        Lista l;
        l.altera(e.id(), [&](TF_Especie_Cobranca_Detalhe &d) {
            EXPECT_EQ(d.DBLCB_MeioPgtoSefaz->shownKey().toString(), QString::fromLatin1(c.codigo));
            // The default is for display only; the column must stay null until a means is really
            // chosen.
            EXPECT_TRUE(l.f("MEIO_PAGAMENTO_SEFAZ").isNull());
            // The exit handler is called directly and without a sender, so it has to work from the
            // window's own state.
            d.DBLCB_MeioPgtoSefazExit(nullptr);
            // The free description is open only for means 99. For the others it is enough that one
            // barrier holds: disabled, read-only, or reachable by mouse click alone. For 03 the
            // left side must be false, for 99 true.
            EXPECT_EQ(editavel(d.dbeDescricaoMeioPagamento) &&
                          d.dbeDescricaoMeioPagamento->focusPolicy() != Qt::ClickFocus,
                      QString::fromLatin1(c.codigo) == QLatin1String("99"));
        });
    }
    // a means of its own shows as it is
    Especie e({{"tipo", "'CT'"}, {"meio_pagamento_sefaz", "'99'"}, {"desc_meio_pagamento_sefaz", "'VALE'"}});
    Lista l;
    l.altera(e.id(), [&](TF_Especie_Cobranca_Detalhe &d) {
        // The type CT alone would give 03, so seeing 99 shows that a stored means wins over the
        // type's default.
        EXPECT_EQ(d.DBLCB_MeioPgtoSefaz->shownKey().toString(), "99");
        d.DBLCB_MeioPgtoSefazExit(nullptr);
        EXPECT_FALSE(d.dbeDescricaoMeioPagamento->isReadOnly());
    });
}

TEST_F(CollectionDetailTest, ASavedTypeKeepsItsTypeSpeciesAndCommitment)
{
    Especie e;
    Lista l;
    // One list of the controls that a saved type locks, used for both halves of the test, so that
    // locked and unlocked are checked on the same five widgets.
    auto travas = [](TF_Especie_Cobranca_Detalhe &d) {
        return QList<QWidget *>{d.cxDBRadioGroup1, d.DBEdit4, d.DBEdit5, d.B_Especie, d.b_empenho};
    };
    l.altera(e.id(), [&](TF_Especie_Cobranca_Detalhe &d) {
        for (QWidget *w : travas(d))
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_EQ(d.lblEmpenho->text(), "Empenho");
        // The focus must land on DBEdit2, which is not among the locked controls.
        EXPECT_EQ(d.focusWidget(), d.DBEdit2);
    });
    // The list object already exists when the flag changes, yet the new caption is expected in the
    // next window. The flag therefore has to be read no earlier than when that window opens.
    exec(QStringLiteral("update zorva.config_zorva set plano_contas_unificado = 1"));
    l.novo([&](TF_Especie_Cobranca_Detalhe &d) {
        for (QWidget *w : travas(d))
            EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_EQ(d.lblEmpenho->text(), "Conta Contábil");
    });
}

TEST_F(CollectionDetailTest, OpeningASavedWalletAndSavingItUnchangedKeepsItsMinimumAmounts)
{
    // Amounts other than zero, so that a reset triggered by opening the window would be visible in
    // the saved row.
    Especie e({{"tipo", "'CA'"}, {"codigo_banco", "341"}, {"valor_minimo", "50"}, {"taxa_adicional", "2.5"}});
    Lista l;
    l.altera(e.id(), [&](TF_Especie_Cobranca_Detalhe &d) {
        EXPECT_EQ(d.DBEdit7->text(), "50,00");
        // Changing only the description gives the save something to write, while the amounts must
        // pass through untouched.
        l.f("DESCRICAO").setValue(QStringLiteral("CARTEIRA RENOMEADA"));
        EXPECT_TRUE(Lista::salva(d));
    });
    const QString onde = " from zorva_fin.especie_cobranca where id_especie_cobranca = " + e.texto();
    // The columns return two decimals, so 50 and 2.5 read back as 50.00 and 2.50.
    EXPECT_EQ(sql("select valor_minimo || '|' || taxa_adicional || '|' || descricao" + onde),
              "50.00|2.50|CARTEIRA RENOMEADA");
    // a type the clerk clicks (on a new row) starts the amounts again at 0
    l.novo([&](TF_Especie_Cobranca_Detalhe &d) {
        // Set to 50 and 3 first, because a new row that already held zero would prove nothing
        // about the reset.
        l.f("VALOR_MINIMO").setValue(50);
        l.f("TAXA_ADICIONAL").setValue(3);
        // A click on the type resets the amounts, whereas showing a stored type, as above, must
        // not. Code that reacts to both in the same way would wipe saved minimums.
        clica(d.cxDBRadioGroup1, QStringLiteral("Carteira"));
        EXPECT_TRUE(l.f("VALOR_MINIMO").asCurrency().isZero());
        EXPECT_TRUE(l.f("TAXA_ADICIONAL").asCurrency().isZero());
    });
}

TEST_F(CollectionDetailTest, UncheckingTheMinimumInstalmentShowsZeroDisabledAndStoresIt)
{
    Especie e({{"valida_minimo_parcelas", "1"}, {"valor_minimo_parcela", "25"}});
    Lista l;
    l.altera(e.id(), [&](TF_Especie_Cobranca_Detalhe &d) {
        EXPECT_TRUE(d.edtValorMinimoParcela->isEnabled());
        // The row starts with the check on (1), so a single click turns it off.
        d.cbValidaValorMinimoParcela->click();
        EXPECT_FALSE(d.edtValorMinimoParcela->isEnabled());
        EXPECT_EQ(d.edtValorMinimoParcela->text().toDouble(), 0.0);
        EXPECT_TRUE(Lista::salva(d));
    });
    // The stored 25 must be replaced by 0.00 even though the edit is disabled by the time the row
    // is saved.
    EXPECT_EQ(sql("select valida_minimo_parcelas || '|' || valor_minimo_parcela from zorva_fin.especie_cobranca "
                  "where id_especie_cobranca = " +
                  e.texto()),
              "0|0.00");
}

// One lookup: the edit pressed with F3, the first column caption it offers, the row chosen by its
// first column, and what the edit's exit check then shows.
struct Pesquisa {
    // Object name of the edit, used to find it in the window; it must match exactly.
    const char *edit;
    QString coluna;
    QVariant escolha;
    // Column of the collection type that the exit check fills from the chosen row.
    const char *campo;
    QString esperado;
};

// The path runs from the key press to the lookup, through the chosen row and back into the type's
// columns. Checking a description column rather than the code shows that the code was also looked
// up after being chosen.
TEST_F(CollectionDetailTest, F3InEachCodeEditOpensItsLookupAndAChosenRowIsChecked)
{
    const QList<Pesquisa> pesquisas = {
        {"DBEdit4", "Descrição", "Recibo", "DESCRICAO_ESPECIE_TITULO", "Recibo"},
        {"DBEdit5", "Descrição", "Receita de exportação", "DESCRICAO_EMPENHO", "Receita de exportação"},
        {"edtTipoAPI", "Código", 2, "CNPJ_CREDENCIADORA", "98.765.432/0001-55"},
        {"edtAPI", "Código", 60, "NOME_INTEGRACAO_API", "Checkout de Cartões"},
        {"edtAutoTextoEmailNotificacao", "Código", 31, "NOME_AUTO_TEXTO_INTEGRACAO", "Pré-autorização de cartão"},
        {"edtHistoricoTituloCartao", "Código", 201, "DESCRICAO_HISTORICO_CARTAO", "Recebimento de vendas com cartão"},
    };
    // A new list for each lookup gives a fresh row and an empty record of opened windows, which
    // the index checked at the end relies on.
    for (const Pesquisa &p : pesquisas) {
        SCOPED_TRACE(p.edit);
        Lista l;
        QString oferecida;
        l.novo([&](TF_Especie_Cobranca_Detalhe &d) {
            // The four card edits are closed for other types, so the card type must be chosen
            // before F3 is pressed.
            clica(d.cxDBRadioGroup1, QStringLiteral("Cartão"));
            // Registered before the key press, because the lookup opens and closes inside that
            // call.
            l.ui.onModal([&](QDialog &janela) {
                auto &dlg = static_cast<TF_PesquisaGlobal &>(janela);
                // The first field's name doubles as the caption to check and as the column to
                // search, for example "Código" with 60.
                oferecida = dlg.Query->fields().first()->fieldName();
                // Cancelling when the row is missing makes the check below fail, instead of
                // accepting whichever row the lookup happens to stand on.
                if (!dlg.Query->locate(oferecida, p.escolha))
                    return int(ui::mrCancel);
                return int(ui::mrOk);
            });
            pressionaF3(d.findChild<QWidget *>(QString::fromLatin1(p.edit)));
            EXPECT_EQ(l.f(p.campo).asString(), p.esperado);
        });
        EXPECT_EQ(oferecida, p.coluna);
        // Entry 0 is the record window itself, so the lookup is entry 1.
        EXPECT_EQ(l.ui.modalWindows.value(1), "F_PesquisaGlobal");
    }
}

// One exit check: the column set, the edit left, the message (none: silent), the column then.
struct Saida {
    const char *nome;
    const char *coluna;
    QVariant valor;
    const char *edit;
    // Empty means that the exit must be silent and must not abort.
    QString mensagem;
    // A refused code must leave this column null; nullptr means that the case has no column to
    // check.
    const char *mostrado;
    int planoUnificado = 0;
};

TEST_F(CollectionDetailTest, LeavingACodeEditChecksItsCode)
{
    // Account 1120102 is inactive, and 1120101 is active but not marked as financial; the last
    // group of cases needs one of each. Rows that already exist are left as they are, so the
    // insert can be repeated.
    exec(QStringLiteral("insert into zorva_ger.empenho (codigo_empenho, descricao, ativo, tipo_empenho_financeiro) "
                        "values (1120102, 'Cartões de débito', 0, 1), (1120101, 'Cartões de crédito', 1, 0) "
                        "on conflict do nothing"));
    // The same code can be refused for different reasons depending on the flag: 777 gives "Empenho
    // Desativado!!" at 0 and "Conta Contábil não permitida!!" at 1.
    const QList<Saida> saidas = {
        {"credenciadora desconhecida", "TIPO_INTEGRACAO_API", 99, "edtTipoAPI",
         "Tipo API não localizada. Por favor verifique.", "CNPJ_CREDENCIADORA"},
        {"api desconhecida", "ID_INTEGRACAO_API", 999, "edtAPI", "API não localizada. Por favor verifique.",
         "NOME_INTEGRACAO_API"},
        {"auto texto desconhecido", "ID_AUTO_TEXTO_INTEGRACAO", 999, "edtAutoTextoEmailNotificacao",
         "Auto Texto não localizado. Por favor verifique.", "NOME_AUTO_TEXTO_INTEGRACAO"},
        {"historico desconhecido",
         "CODIGO_HISTORICO_CARTAO",
         999,
         "edtHistoricoTituloCartao",
         {},
         "DESCRICAO_HISTORICO_CARTAO"},
        {"empenho inexistente", "CODIGO_EMPENHO", 777, "DBEdit5", "Empenho Desativado!!", "DESCRICAO_EMPENHO"},
        {"empenho inativo", "CODIGO_EMPENHO", 3110900, "DBEdit5", "Empenho Desativado!!", nullptr},
        {"empenho nao financeiro", "CODIGO_EMPENHO", 3110800, "DBEdit5", "Empenho não ativado para Financeiro!!",
         nullptr},
        {"conta inexistente", "CODIGO_EMPENHO", 777, "DBEdit5", "Conta Contábil não permitida!!", nullptr, 1},
        {"conta sintetica", "CODIGO_EMPENHO", 31101, "DBEdit5", "Conta Contábil não permitida!!", nullptr, 1},
        {"conta desativada", "CODIGO_EMPENHO", 1120102, "DBEdit5", "Conta Contábil Desativada!!", nullptr, 1},
        {"conta nao financeira", "CODIGO_EMPENHO", 1120101, "DBEdit5", "Conta Contábil não ativada para Financeiro!!",
         nullptr, 1},
        {"conta valida", "CODIGO_EMPENHO", 3110101, "DBEdit5", {}, "DESCRICAO_EMPENHO", 1},
    };
    for (const Saida &s : saidas) {
        SCOPED_TRACE(s.nome);
        // Set before the window opens, so that the window and its exit checks work under the
        // case's own setting.
        exec(QStringLiteral("update zorva.config_zorva set plano_contas_unificado = %1").arg(s.planoUnificado));
        Lista l;
        l.novo([&](TF_Especie_Cobranca_Detalhe &d) {
            clica(d.cxDBRadioGroup1, QStringLiteral("Cartão"));
            l.f(s.coluna).setValue(s.valor);
            // An old value for the unknown accrediting company case: finding null afterwards
            // proves that the exit check removed it.
            l.f("CNPJ_CREDENCIADORA").setValue(QStringLiteral("antigo"));
            // Drops whatever the opening and the type click reported, so the last message can come
            // only from the exit check.
            l.ui.clear();
            auto *edit = d.findChild<DBEdit *>(QString::fromLatin1(s.edit));
            bool recusou = false;
            try {
                // The handler is called directly, with the edit as its sender, so the result does
                // not depend on real focus moving between windows.
                edit->onExit(edit);
            } catch (const platform::Abort &) {
                recusou = true;
            }
            // Message and abort go together: a refused code gives both, a silent case neither. The
            // unknown card history code 999 is one of the silent ones.
            EXPECT_EQ(recusou, !s.mensagem.isEmpty());
            EXPECT_EQ(l.ui.lastMessage(), s.mensagem);
            if (s.mostrado && !s.mensagem.isEmpty()) {
                EXPECT_TRUE(l.f(s.mostrado).isNull()) << s.mostrado;
            }
        });
    }
    // The fixture resets the flag only for its own tests; this puts it back for whatever uses the
    // database next.
    exec(QStringLiteral("update zorva.config_zorva set plano_contas_unificado = 0"));
}

} // namespace
