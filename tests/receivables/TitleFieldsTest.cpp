// The coded fields of the receivable-title editor: each lookup puts its choice into its field and
// runs the field's exit (a cancelled one changes nothing), the agents offered by client when the
// installation filters them, the refusals as a field is left with the focus kept, the collection
// kind deciding the bank of a "Diversos" title, an account number two accounts share, and the
// cost object the accounting account allows.
#include "Builders.h"
#include "C_PesquisaGlobal.h"
#include "TestDatabase.h"
#include "U_Titulo_Receber_Novo.h"
#include "U_Titulo_Receber_Novo_Detalhe.h"
#include "controls/DBEdit.h"
#include "controls/ToolBar.h"
#include "ui/Guard.h"
#include "ui/ScriptedUi.h"

#include <QScopeGuard>
#include <gtest/gtest.h>
#include <memory>

using namespace testing_support;
namespace ui = platform::ui;
using platform::db::DatasetState;

namespace {

// Drives the code fields of the receivable-title editor without typing: a test writes a code into
// the dataset, or picks one in a scripted lookup, then runs the field's exit and reads the result
// back from the dataset. `Cenario` stores the title, `Lista` opens the list on it, and `altera`
// runs the test's steps while the editor is modal. Lookups are scripted with `escolhe`, which must
// come before the click or exit that opens them. The steps within a test share one editor session,
// so values left by one step are the starting point of the next.
QString sql(const QString &s)
{
    return TestDatabase::instance().scalar(s);
}

class ReceivableTitleFields : public testing::Test {
protected:
    // Runs once for the suite, ahead of its first test, so the windows made by `Lista` find the
    // library attached.
    static void SetUpTestSuite() { attachLibrary(); }
};

// A title of a new company with a client of the register, opened for a change in the editor.
struct Cenario {
    Empresa empresa;
    ClienteFinanceiro cliente{{QStringLiteral("Cliente Do Campo Ltda"), QStringLiteral("CAMPO"),
                               QStringLiteral("12.345.678/0001-95"), QString(), true}};
    Empenho receita{{0, QStringLiteral("RECEITA DE TESTE"), 20}};
    // The lambda runs while the scenario is being built and reads `receita` through `this`, so the
    // title has to stay declared after the account and the company. The client is not put into the
    // title's data here; tests write its code when they need it.
    TituloReceber titulo{empresa, [this] {
                             TituloReceberDados d;
                             d.numero = QStringLiteral("C-1");
                             // The species is looked up by its code because its key belongs to the
                             // database. Were there no such species, `toLongLong` would give 0 for
                             // the empty text.
                             d.especieTitulo =
                                 sql(QStringLiteral("select sequencial_especie_titulo from "
                                                    "zorva_fin.especie_titulo where codigo_especie = 'TIT'"))
                                     .toLongLong();
                             d.empenho = receita.codigo();
                             d.vencimento = QDate::currentDate().addDays(30);
                             return d;
                         }()};
};

struct Lista {
    // Declared first, so the script exists before the window is made and is still there while the
    // window is destroyed.
    ui::ScriptedUi roteiro;
    std::unique_ptr<TF_Titulo_Receber_Novo> w_ = ui::make<TF_Titulo_Receber_Novo>();
    // `w` and `q` are references into the window owned by `w_`; they are bound in declaration
    // order, so `w_` must stay above them.
    TF_Titulo_Receber_Novo &w = *w_;
    platform::db::Query &q = *w.Q_Titulo_Receber;
    explicit Lista(const Cenario &c)
    {
        // Makes this window the current list through the global pointer. A second `Lista` in the
        // same test takes the pointer over from the first.
        F_Titulo_Receber_Novo = &w;
        // Closed before the parameters change, so that the `open` below runs the query with this
        // scenario's company and title.
        q.close();
        q.paramByName(QStringLiteral("EMPRESA")).setValue(c.empresa.codigo());
        q.paramByName(QStringLiteral("CHAVE")).setValue(c.titulo.sequencial());
        for (const char *p : {"ABERTO", "LIQUIDADO", "VENCIDO"})
            q.paramByName(QString::fromLatin1(p)).setValue(QStringLiteral("S"));
        q.open();
    }
    // Follows the global pointer to the editor without a check. `altera` uses it even before the
    // modal window opens, so the pointer must be set by then.
    TF_Titulo_Receber_Novo_Detalhe &e() { return *F_Titulo_Receber_Novo_Detalhe; }
    // Reads the dataset's field, not the control's text, so a check sees the value the title would
    // be stored with.
    QString valor(const char *campo) { return q.fieldByName(QString::fromLatin1(campo)).asString(); }
    // Writes straight to the dataset and runs no exit of the control. That is why tests call the
    // exit themselves, in some cases after a `refresh` of the control.
    void campo(const char *nome, const QVariant &v) { q.fieldByName(QString::fromLatin1(nome)).setValue(v); }
    // The title in the editor while `passo` runs; closed without saving afterwards.
    void altera(const std::function<void(TF_Titulo_Receber_Novo_Detalhe &)> &passo)
    {
        // Queued before the editor opens, because `AlteraRegistro` only comes back once the modal
        // window has closed. The step is copied into the lambda. The No is scripted after `passo`
        // has run, so a step that clears the script on its way, as the refusals test does, cannot
        // drop it.
        roteiro.onModal([this, passo](QDialog &) {
            passo(e());
            roteiro.answer(ui::mrNo);
            return 2;
        });
        ui::guarded([this] { e().AlteraRegistro(q); });
    }
    // The next lookup: the row whose column holds the value is chosen (none: cancelled).
    void escolhe(const QString &coluna, const QVariant &valor, QStringList *oferecidos = nullptr)
    {
        // Queues the step and returns at once. Column and value are copied, but `oferecidos` is a
        // plain pointer and must stay valid until the lookup has opened. The cast is unchecked, so
        // the next modal window has to be the global lookup.
        roteiro.onModal([coluna, valor, oferecidos](QDialog &janela) {
            auto &dlg = static_cast<TF_PesquisaGlobal &>(janela);
            // Collects the codes before anything is chosen, so a cancelled lookup can still report
            // what it offered. The walk ends past the last row; `locate` then moves to the wanted
            // one.
            if (oferecidos)
                for (dlg.Query->first(); !dlg.Query->eof(); dlg.Query->next())
                    *oferecidos << dlg.Query->fieldByName(QStringLiteral("Código")).asString();
            // A value that is not among the rows cancels just like a null one. A wrong column or
            // code therefore shows up as an unchanged field in the test, not as an error here.
            if (valor.isNull() || !dlg.Query->locate(coluna, valor))
                return int(ui::mrCancel);
            return int(ui::mrOk);
        });
    }
};

TEST_F(ReceivableTitleFields, EachLookupPutsItsChoiceIntoItsFieldAndRunsItsExit)
{
    Cenario c;
    Lista l(c);
    struct Caso {
        const char *botao;
        const char *coluna; // of the lookup
        QVariant valor;
        const char *campo;
        const char *nome; // the field the exit fills
        QString esperado;
    };
    // The first three texts are the button, the lookup's column and, after the value, the field
    // that takes it. The last two are a field the button does not fill itself and the text
    // expected there: 341 in the bank field must also bring "Banco Horizonte S.A.", which proves
    // the exit ran.
    const Caso casos[] = {
        {"b_Cliente", "Código", c.cliente.codigo(), "CODIGO_CLIENTE", "RAZAO_SOCIAL_CLIENTE",
         QStringLiteral("Cliente Do Campo Ltda")},
        {"b_Especie", "Código", QStringLiteral("RC"), "CODIGO_ESPECIE", "DESCRICAO_ESPECIE_TITULO",
         QStringLiteral("Recibo")},
        {"b_Banco", "Código", 341, "CODIGO_BANCO", "NOME_BANCO", QStringLiteral("Banco Horizonte S.A.")},
        {"b_EspecieCobranca", "Código", 2, "ID_ESPECIE_COBRANCA", "DESCRICAO_ESPECIE_COBRANCA",
         QStringLiteral("CARTEIRA")},
        {"b_Local", "Código", 1, "CODIGO_EMPRESA_LOCAL", "RAZAO_SOCIAL_EMPRESA_ORIGEM",
         QStringLiteral("Frigorífico Vale do Capim Ltda")},
    };
    l.altera([&](TF_Titulo_Receber_Novo_Detalhe &e) {
        for (const Caso &k : casos) {
            // Found by object name, so the names in the table must match those of the buttons in
            // the form.
            auto *b = e.findChild<platform::controls::SpeedButton *>(QString::fromLatin1(k.botao));
            // A failed assertion leaves just this lambda; `altera` still closes the editor
            // afterwards.
            ASSERT_TRUE(b) << k.botao;
            // Cancelled: nothing changes.
            const QString antes = l.valor(k.campo);
            // The null value makes the lookup cancel. The field is compared with its content from
            // just before, which may be empty or hold a code from the stored title.
            l.escolhe(QString::fromUtf8(k.coluna), QVariant());
            ui::guarded([&] { b->onClick(b); });
            EXPECT_EQ(l.valor(k.campo), antes) << k.botao;
            l.escolhe(QString::fromUtf8(k.coluna), k.valor);
            ui::guarded([&] { b->onClick(b); });
            EXPECT_EQ(l.valor(k.campo), k.valor.toString()) << k.botao;
            EXPECT_EQ(l.valor(k.nome), k.esperado) << k.botao;
        }
        // The client became the assignor, whose name the assignor's exit filled; its CNPJ shows.
        EXPECT_EQ(l.valor("CODIGO_CEDENTE"), QString::number(c.cliente.codigo()));
        EXPECT_EQ(l.valor("RAZAO_SOCIAL_CEDENTE"), QStringLiteral("Cliente Do Campo Ltda"));
        EXPECT_EQ(e.Label_Cnpj->text(), QStringLiteral("12.345.678/0001-95"));
    });
}

TEST_F(ReceivableTitleFields, TheAgentsOfferedAreTheClientsWhenTheInstallationFiltersThem)
{
    Cenario c;
    // Links the client to agent 81 and to no other, which makes the filtered list predictable.
    TestDatabase::instance().exec(QStringLiteral("insert into zorva_fin.cliente_representante (codigo_cliente, "
                                                 "codigo_representante) values (%1, 81)")
                                      .arg(c.cliente.codigo()));
    // Declared after `c`, so the link is removed before the client it refers to.
    auto limpa = qScopeGuard([&] {
        TestDatabase::instance().exec(
            QStringLiteral("delete from zorva_fin.cliente_representante where codigo_cliente = %1")
                .arg(c.cliente.codigo()));
    });
    Lista l(c);
    QStringList todos, doCliente;
    l.altera([&](TF_Titulo_Receber_Novo_Detalhe &e) {
        // The client's code has to be in the title first, as the filter goes by it.
        l.campo("CODIGO_CLIENTE", c.cliente.codigo());
        // A null choice cancels this lookup; it serves to list what is offered while the filter is
        // not yet switched on.
        l.escolhe(QStringLiteral("Código"), QVariant(), &todos);
        ui::guarded([&] { e.b_Agente->onClick(e.b_Agente); });
        // Set between the two clicks, in the same editor session, so the second lookup differs
        // from the first by this setting.
        Configuracao filtra("filtra_agente_titulo_receber", QStringLiteral("1"));
        l.escolhe(QStringLiteral("Código"), 81, &doCliente);
        ui::guarded([&] { e.b_Agente->onClick(e.b_Agente); });
        EXPECT_EQ(l.valor("RAZAO_SOCIAL_REPRESENTANTE"), QStringLiteral("Representações Campo Grande Ltda"));
    });
    // Checks for two known agents instead of the whole list, because the register may hold more.
    EXPECT_TRUE(todos.contains(QStringLiteral("81")) && todos.contains(QStringLiteral("83")))
        << todos.join(u' ').toStdString();
    // Here the list is compared whole: one agent too many would mean the filter let through
    // someone not linked to the client.
    EXPECT_EQ(doCliente, QStringList{QStringLiteral("81")});
}

TEST_F(ReceivableTitleFields, LeavingACodeRefusesWhatTheRegisterRefusesAndKeepsTheCode)
{
    Cenario c;
    // The last value, false, makes the client inactive where the scenario's own client has true;
    // the cost object and the account below are switched off in the same way.
    ClienteFinanceiro inativo{{QStringLiteral("Cliente Parado Ltda"), QStringLiteral("PARADO"),
                               QStringLiteral("98.765.432/0001-98"), QString(), false}};
    ObjetoCusto desativado{{0, QStringLiteral("OBJETO DESATIVADO"), false}};
    Empenho inativo_{{0, QStringLiteral("RECEITA INATIVA"), 20, false}};
    Lista l(c);
    struct Caso {
        const char *nome;
        std::function<void(TF_Titulo_Receber_Novo_Detalhe &)> faz;
        QString mensagem;
    };
    // The lambdas work on the list and the records above by reference, so those must outlive the
    // table. Each one writes a code past the control and then leaves the field.
    const Caso casos[] = {
        {"an inactive client",
         [&](TF_Titulo_Receber_Novo_Detalhe &e) {
             l.campo("CODIGO_CLIENTE", inativo.codigo());
             e.DBEdit_Cliente->refresh();
             e.DBEdit_ClienteExit();
         },
         QStringLiteral("Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ")},
        {"an inactive agent",
         [&](TF_Titulo_Receber_Novo_Detalhe &e) {
             // Agent 83 is among those the unfiltered lookup offers in the test above, yet leaving
             // the field with that code is refused.
             l.campo("CODIGO_REPRESENTANTE", 83);
             e.DBEdit_AgenteExit();
         },
         QStringLiteral("Atenção! Esse Agente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ")},
        {"an inactive ledger account",
         [&](TF_Titulo_Receber_Novo_Detalhe &e) {
             l.campo("CODIGO_EMPENHO", inativo_.codigo());
             e.DBEdit_Empenho->refresh();
             e.DBEdit_EmpenhoExit();
         },
         QStringLiteral("Empenho Desativado!!")},
        {"an inactive cost object",
         [&](TF_Titulo_Receber_Novo_Detalhe &e) {
             l.campo("CODIGO_OBJETO_CUSTO", desativado.codigo());
             e.DBEdit_ObjetoCusto->refresh();
             e.DBEdit_ObjetoCustoExit();
         },
         QStringLiteral("Objeto de Custo Desativado!!")},
    };
    l.altera([&](TF_Titulo_Receber_Novo_Detalhe &e) {
        for (const Caso &k : casos) {
            // Starts the case with an empty script, so the first message found below belongs to
            // this case and not to the one before.
            l.roteiro.clear();
            bool abortou = false;
            // Called without `ui::guarded`, because the test has to see the `Abort` itself: it is
            // what stops the clerk from going on.
            try {
                k.faz(e);
            } catch (const platform::Abort &) {
                abortou = true;
            }
            EXPECT_TRUE(abortou) << k.nome;
            // The first box is the field's own (the focus kept in it may bring the earlier
            // field's check again as it leaves that one).
            ASSERT_FALSE(l.roteiro.messages.isEmpty()) << k.nome;
            EXPECT_EQ(l.roteiro.messages.first().text, k.mensagem) << k.nome;
        }
        EXPECT_EQ(l.valor("CODIGO_CLIENTE"), QString::number(inativo.codigo())) << "the typed code stays";
        // The description is filled although the object was refused, so the clerk sees which one
        // the code stands for.
        EXPECT_EQ(l.valor("DESCRICAO_OBJETO_CUSTO"), QStringLiteral("OBJETO DESATIVADO"));
    });

    // With the unified chart a parent account is refused naming the typed code.
    Configuracao unificado("plano_contas_unificado", QStringLiteral("1"));
    // Two accounts of the chart, the second placed under the first by the code passed last. That
    // makes `pai` a parent; `contaPai` must be built first so its code is known.
    Empenho pai{{0, QStringLiteral("RECEITAS (SINTÉTICA)"), 20}};
    Empenho filho{{0, QStringLiteral("RECEITA FILHA"), 20}};
    ContaContabil contaPai(pai, {0, c.empresa.codigo()});
    ContaContabil contaFilha(filho, {0, c.empresa.codigo(), QStringLiteral("FILHA"), false, contaPai.codigo()});
    // A second list on the same title, made after the setting and the accounts. It has its own
    // script, so its last message is not mixed with those of the four cases above.
    Lista u(c);
    u.altera([&](TF_Titulo_Receber_Novo_Detalhe &e) {
        u.campo("CODIGO_EMPENHO", pai.codigo());
        e.DBEdit_Empenho->refresh();
        // The refusal must both abort and name the account: the text holds the ledger code of
        // `pai`, not that of its accounting account.
        EXPECT_THROW(e.DBEdit_EmpenhoExit(), platform::Abort);
        EXPECT_EQ(u.roteiro.lastMessage(), QStringLiteral("Não pode haver lançamentos para conta %1 porque ela não "
                                                          "é do Ultimo Nível")
                                               .arg(pai.codigo()));
    });
}

TEST_F(ReceivableTitleFields, TheCollectionKindDecidesTheBankOfADiversosTitle)
{
    Cenario c;
    Lista l(c);
    l.altera([&](TF_Titulo_Receber_Novo_Detalhe &e) {
        // Starts from another bank and an account, so that the change to 237 and the emptied
        // account can be told from values that were blank all along.
        l.campo("CODIGO_BANCO", 341);
        l.campo("SEQUENCIAL_CONTA_CORRENTE", 602);
        l.campo("NUMERO_CONTA", QStringLiteral("55410"));
        // Kind 1 is a bank collection of bank 237 with its rates.
        l.campo("ID_ESPECIE_COBRANCA", 1);
        e.DBEdit_EspecieCobrancaExit();
        EXPECT_EQ(l.valor("CODIGO_BANCO"), QStringLiteral("237"));
        EXPECT_EQ(l.valor("NOME_BANCO"), QStringLiteral("Banco Cerrado S.A."));
        EXPECT_EQ(l.valor("SEQUENCIAL_CONTA_CORRENTE"), QString()) << "the account is cleared";
        EXPECT_EQ(l.valor("DESCRICAO_ESPECIE_COBRANCA"), QStringLiteral("COBRANÇA BANCÁRIA"));
        EXPECT_FALSE(e.DBEdit_Banco->isEnabled());
        EXPECT_FALSE(e.b_Banco->isEnabled());
        // Compared with the rate in the register and not with a fixed number, so the test follows
        // the data; a null rate counts as 0.
        EXPECT_EQ(e.mora, platform::Decimal::fromText(
                              sql(QStringLiteral("select coalesce(percentual_mora_diaria, 0) from "
                                                 "zorva_fin.especie_cobranca where id_especie_cobranca = 1"))));
        // Kind 2, the portfolio: the bank is free again and the rates are none.
        l.campo("ID_ESPECIE_COBRANCA", 2);
        // The same session goes from kind 1 to kind 2, so this shows the lock and the rates of the
        // first kind being taken back, not just absent.
        e.DBEdit_EspecieCobrancaExit();
        EXPECT_TRUE(e.DBEdit_Banco->isEnabled());
        EXPECT_TRUE(e.b_Banco->isEnabled());
        EXPECT_TRUE(e.mora.isZero());
        EXPECT_TRUE(e.multa.isZero());
        // No kind at all is accepted and still gets a description of its own.
        l.campo("ID_ESPECIE_COBRANCA", QVariant());
        e.DBEdit_EspecieCobrancaExit();
        EXPECT_EQ(l.valor("DESCRICAO_ESPECIE_COBRANCA"), QStringLiteral("< Todos >"));
    });
}

TEST_F(ReceivableTitleFields, AnAccountNumberTwoAccountsShareIsChosenInTheLookup)
{
    Cenario c;
    // `a` and `b` agree in bank, number and digit and differ in name and key, so the number alone
    // cannot decide between them; `unica` is the plain case.
    ContaCorrente a({237, QStringLiteral("77001"), QStringLiteral("1"), QStringLiteral("CONTA A"), c.empresa.codigo()});
    ContaCorrente b({237, QStringLiteral("77001"), QStringLiteral("1"), QStringLiteral("CONTA B"), c.empresa.codigo()});
    ContaCorrente unica(
        {237, QStringLiteral("77002"), QStringLiteral("2"), QStringLiteral("CONTA ÚNICA"), c.empresa.codigo()});
    Lista l(c);
    l.altera([&](TF_Titulo_Receber_Novo_Detalhe &e) {
        l.campo("CODIGO_BANCO", 237);
        // Stands in for typing a number and leaving the field. `PesquisarConta` is raised each
        // time, as the number goes to the dataset and not through the control.
        const auto digita = [&](const char *numero) {
            l.campo("NUMERO_CONTA", QString::fromLatin1(numero));
            e.PesquisarConta = true;
            e.DBEdit_ContaExit();
        };
        // No choice is scripted here: a number held by one account is resolved by the exit without
        // a lookup.
        digita("77002");
        EXPECT_EQ(l.valor("SEQUENCIAL_CONTA_CORRENTE"), QString::number(unica.sequencial()));
        EXPECT_EQ(l.valor("NOME_CONTA_CORRENTE"), QStringLiteral("CONTA ÚNICA"));
        // Two accounts: the clerk is told and picks one.
        l.escolhe(QStringLiteral("ID"), b.sequencial());
        digita("77001");
        EXPECT_TRUE(l.roteiro.lastMessage().startsWith(QStringLiteral("Existem várias contas correntes com o número "
                                                                      "informado..\r Informe a conta corrente")));
        EXPECT_EQ(l.valor("SEQUENCIAL_CONTA_CORRENTE"), QString::number(b.sequencial()));
        EXPECT_EQ(l.valor("NOME_CONTA_CORRENTE"), QStringLiteral("CONTA B"));
        // Cancelled: number and name are emptied.
        l.escolhe(QStringLiteral("ID"), QVariant());
        digita("77001");
        EXPECT_EQ(l.valor("NUMERO_CONTA"), QString());
        EXPECT_EQ(l.valor("NOME_CONTA_CORRENTE"), QString());
        EXPECT_EQ(l.valor("SEQUENCIAL_CONTA_CORRENTE"), QString());
    });
}

TEST_F(ReceivableTitleFields, TheAccountingAccountDecidesItsCostObject)
{
    Cenario c;
    Empenho um{{0, QStringLiteral("RECEITA DE UM OBJETO"), 20}}, varios{{0, QStringLiteral("RECEITA DE VÁRIOS"), 20}},
        nenhum{{0, QStringLiteral("RECEITA SEM CENTRO"), 20}};
    // The true or false at the end goes with the names: the first two accounts take a cost object,
    // the last does not.
    ContaContabil contaUm(um, {0, c.empresa.codigo(), QStringLiteral("UM"), true});
    ContaContabil contaVarios(varios, {0, c.empresa.codigo(), QStringLiteral("VÁRIOS"), true});
    ContaContabil contaNenhum(nenhum, {0, c.empresa.codigo(), QStringLiteral("NENHUM"), false});
    ObjetoCusto o1{{0, QStringLiteral("OBJETO UM")}}, o2{{0, QStringLiteral("OBJETO DOIS")}};
    // Object one is set up for two accounts and object two for one, so `um` allows a single
    // object, `varios` allows two and `nenhum` has none.
    o1.configuraConta(contaUm);
    o1.configuraConta(contaVarios);
    o2.configuraConta(contaVarios);
    Lista l(c);
    l.altera([&](TF_Titulo_Receber_Novo_Detalhe &e) {
        // One possible object leaves nothing to choose: it is filled in, the field becomes
        // read-only and the lookup button is disabled.
        e.verifica_conta_contabil(um.codigo());
        EXPECT_EQ(l.valor("CODIGO_OBJETO_CUSTO"), QString::number(o1.codigo()));
        EXPECT_EQ(l.valor("DESCRICAO_OBJETO_CUSTO"), QStringLiteral("OBJETO UM"));
        EXPECT_TRUE(e.DBEdit_ObjetoCusto->isReadOnly());
        EXPECT_FALSE(e.b_ObjetoCusto->isEnabled());
        // The order of the three calls matters. Coming from `um`, the title already holds object
        // one, which is allowed here too and so stays, while field and button open.
        e.verifica_conta_contabil(varios.codigo());
        EXPECT_FALSE(e.DBEdit_ObjetoCusto->isReadOnly());
        EXPECT_TRUE(e.b_ObjetoCusto->isEnabled());
        EXPECT_EQ(l.valor("CODIGO_OBJETO_CUSTO"), QString::number(o1.codigo())) << "kept for the clerk to change";
        // Comes last so that there is an object to remove: the code left by the earlier calls must
        // be emptied and the field locked again.
        e.verifica_conta_contabil(nenhum.codigo());
        EXPECT_EQ(l.valor("CODIGO_OBJETO_CUSTO"), QString());
        EXPECT_TRUE(e.DBEdit_ObjetoCusto->isReadOnly());
    });
}

} // namespace
