// A receivable title saved only after its rules: the defaults of a new title, each refusal of the
// save rules with its text and nothing written, the supplier advance's limit against a second
// clerk, the bank account's check, the links of the saved title to the window that made it, its
// due date moved to the next business day in the same transaction, and the instalments linked to
// their manual invoice.
#include "Builders.h"
#include "ContaTituloReceber.h"
#include "Logistica.h"
#include "NotasManuais.h"
#include "RegrasTituloReceber.h"
#include "TestDatabase.h"
#include "U_Titulo_Receber_Novo.h"
#include "U_Titulo_Receber_Novo_Detalhe.h"
#include "U_ZORVA.h"
#include "controls/DBComboBox.h"
#include "controls/DBEdit.h"
#include "core/Errors.h"
#include "db/Transaction.h"
#include "ui/Guard.h"
#include "ui/ScriptedUi.h"

#include <QScopeGuard>
#include <gtest/gtest.h>
#include <memory>

using namespace testing_support;
namespace ui = platform::ui;
using platform::db::DatasetState;

namespace {

QString sql(const QString &s)
{
    return TestDatabase::instance().scalar(s);
}
// One call may carry several statements separated by semicolons, as the setups and cleanups below
// do. Rows the library must find in its own session go through TestDatabase's exec with a second
// argument of true instead.
void exec(const QString &s)
{
    TestDatabase::instance().exec(s);
}

// googletest runs SetUpTestSuite once before the first test of the suite, not before each one. The
// tests therefore share the attached library and its database, and each has to undo the rows and
// settings it changes.
class ReceivableTitleSaveRules : public testing::Test {
protected:
    static void SetUpTestSuite() { attachLibrary(); }
};

// A revenue account (group 20 of the template is of revenues, 10 of expenses) and a client.
struct Cenario {
    // Members are built in the order written and destroyed in reverse. Nothing here is shared
    // between tests, since each builds its own Cenario and takes the codes from it.
    Empresa empresa;
    ClienteFinanceiro cliente{{QStringLiteral("Cliente Ativo Ltda"), QStringLiteral("ATIVO"),
                               QStringLiteral("12.345.678/0001-95"), QString(), true}};
    Empenho receita{{0, QStringLiteral("RECEITA DE TESTE"), 20}};
    Empenho despesa{{0, QStringLiteral("DESPESA DE TESTE"), 10}};
    // Read once and handed to the rules as Contexto::hoje, so the limits a test expects and the
    // ones the rules compute start from the same day even if the run crosses midnight.
    const QDate hoje = QDate::currentDate();

    // A title the rules accept as it stands. Each case changes only what it is about, so a refusal
    // has one cause. The key is fixed because recusa only asks the rules about the title and
    // stores no row for it.
    regras_titulo_receber::Titulo titulo() const
    {
        regras_titulo_receber::Titulo t;
        t.chave = 99000001;
        // Marks the title as new. The emission window and the mandatory cost object are checked
        // only for such a title, which is why some cases below turn this off and expect to be
        // accepted.
        t.insercao = true;
        t.origem = QStringLiteral("D");
        t.empresa = empresa.codigo();
        t.codigoEspecie = QStringLiteral("TIT");
        t.cliente = cliente.codigo();
        t.razaoSocialCliente = QStringLiteral("Cliente Ativo Ltda");
        t.empenho = receita.codigo();
        t.valor = platform::Decimal::fromText(u"100.00");
        t.emissao = hoje;
        t.usuarioCriacao = QStringLiteral("FATURISTA");
        return t;
    }
    // A context with only the day filled in. Its other fields keep their defaults, with which
    // billing origin is refused and no supplier advance is named, so a test sets just the one it
    // needs.
    regras_titulo_receber::Contexto contexto() const
    {
        regras_titulo_receber::Contexto c;
        c.hoje = hoje;
        return c;
    }
};

// Both halves of the rules, as the list's before-post runs them: the first refusal, or none.
std::optional<regras_titulo_receber::Recusa> recusa(const regras_titulo_receber::Titulo &t,
                                                    const regras_titulo_receber::Contexto &c)
{
    // Depois waits on a row lock of the supplier advance, and such a lock lasts until its
    // transaction ends, so both halves run inside one. No commit is called here, because the
    // helper only asks for the verdict.
    platform::db::Transaction tr(BaseDados());
    const auto a = regras_titulo_receber::Antes(BaseDados(), t, c);
    // Each half returns a variant holding either its result or a refusal. Returning here keeps the
    // order of a save: a title that Antes refuses never reaches Depois, so when both would refuse,
    // the text of Antes is the one seen.
    if (const auto *r = std::get_if<regras_titulo_receber::Recusa>(&a))
        return *r;
    const auto d = regras_titulo_receber::Depois(BaseDados(), t, c);
    if (const auto *r = std::get_if<regras_titulo_receber::Recusa>(&d))
        return *r;
    return std::nullopt;
}

// A value of zorva_fis.parametro_contabil's emission window for the scope (null: no row).
class JanelaEmissao {
public:
    // The old value is read in the initialiser list, before the body replaces it. Reading it after
    // define would make the destructor restore the test's own window.
    explicit JanelaEmissao(const QString &dias)
        : m_antes(sql(QStringLiteral(
              "select valor_n from zorva_fis.parametro_contabil where nome = 'p$dias_emissao_titulo_avulso'")))
    {
        define(dias);
    }
    ~JanelaEmissao() { define(m_antes == QStringLiteral("<none>") ? QStringLiteral("null") : m_antes); }
    // Deleting first makes this work whether or not a row exists. It is static so that a test can
    // change the window halfway through a scope, while the object already alive still restores the
    // value from before the test.
    static void define(const QString &dias)
    {
        exec(QStringLiteral("delete from zorva_fis.parametro_contabil where nome = 'p$dias_emissao_titulo_avulso'"));
        if (dias != QStringLiteral("null"))
            exec(QStringLiteral("insert into zorva_fis.parametro_contabil (nome, valor_n) "
                                "values ('p$dias_emissao_titulo_avulso', %1)")
                     .arg(dias));
    }

private:
    QString m_antes;
};

// Runs a table of cases, each a small change to an accepted title, and compares the text, the kind
// of notice and whether the notice has a title. The cases that are accepted mark the edges of each
// rule.
TEST_F(ReceivableTitleSaveRules, EachRefusalOfTheRulesCarriesItsTextAndHowItIsShown)
{
    using regras_titulo_receber::Aviso;
    Cenario c;
    ClienteFinanceiro inativo{{QStringLiteral("Cliente Inativo Ltda"), QStringLiteral("INATIVO"),
                               QStringLiteral("98.765.432/0001-98"), QString(), false}};
    // The inactive flag sits on the entity, not on the agent, so the agent needs both rows, joined
    // by id_entidade. The cleanup removes them in the opposite order, the agent before the entity
    // it points to.
    exec(QStringLiteral("insert into zorva_ven.entidade (id_entidade, codigo_entidade, nome, tipo_entidade, ativa) "
                        "values (8590001, 8590001, 'Agente Inativo', 'J', 0);"
                        "insert into zorva_fin.representante (codigo_representante, razao_social, id_entidade) "
                        "values (8590001, 'Agente Inativo', 8590001)"));
    // The guard also runs when a failed ASSERT returns from the test early, so the fixed key
    // 8590001 is free for the next run.
    auto limpa = qScopeGuard([] {
        exec(QStringLiteral("delete from zorva_fin.representante where codigo_representante = 8590001;"
                            "delete from zorva_ven.entidade where id_entidade = 8590001"));
    });
    // Five days back and today are both inside the window. On the 20th, the 15th to the 20th pass,
    // while the 14th and the 21st are refused with the two limits in the text.
    JanelaEmissao janela(QStringLiteral("5"));
    const QString kGrupo = QStringLiteral("O empenho deve pertencer a um grupo de empenho do tipo 'Receitas' ou 'Não "
                                          "Operacionais' !");
    const QString kEntidade = QStringLiteral(" encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ");
    const QString kJanela = QStringLiteral("Data de Emissão não permitida!\r Informe uma data entre %1 e %2")
                                .arg(c.hoje.addDays(-5).toString(QStringLiteral("dd/MM/yyyy")),
                                     c.hoje.toString(QStringLiteral("dd/MM/yyyy")));
    struct Caso {
        const char *nome;
        // Receives the context as well as the title, because whether billing origin is accepted
        // depends on faturamentoNotaSaidaAberto, which belongs to the context.
        std::function<void(regras_titulo_receber::Titulo &, regras_titulo_receber::Contexto &)> muda;
        QString texto; // empty: accepted
        Aviso aviso = Aviso::Erro;
    };
    const Caso casos[] = {
        {"a manual title", [](auto &, auto &) {}, {}},
        {"billing origin without the billing window", [](auto &t, auto &) { t.origem = QStringLiteral("F"); },
         QStringLiteral("Não é possível incluir títulos com a Origem Faturamento!"), Aviso::Informacao},
        {"billing origin while the billing window is open",
         [](auto &t, auto &k) {
             t.origem = QStringLiteral("F");
             k.faturamentoNotaSaidaAberto = true;
         },
         {}},
        {"an expense account", [&](auto &t, auto &) { t.empenho = c.despesa.codigo(); }, kGrupo},
        {"no account", [&](auto &t, auto &) { t.empenho = 0; }, kGrupo},
        {"an inactive client",
         [&](auto &t, auto &) {
             // The name is set together with the code because the check depends on it: the next
             // case uses the same inactive client with the name cleared and is accepted.
             t.cliente = inativo.codigo();
             t.razaoSocialCliente = QStringLiteral("Cliente Inativo Ltda");
         },
         QStringLiteral("Atenção! Esse Cliente") + kEntidade},
        {"an inactive client the row names no one",
         [&](auto &t, auto &) { t.cliente = inativo.codigo(), t.razaoSocialCliente.clear(); },
         {}},
        {"an inactive issuer",
         [&](auto &t, auto &) {
             t.emitente = inativo.codigo();
             t.nomeEmitente = QStringLiteral("Cliente Inativo Ltda");
         },
         QStringLiteral("Atenção! Esse Emitente") + kEntidade},
        {"an inactive agent",
         [](auto &t, auto &) {
             t.agente = 8590001;
             t.razaoSocialAgente = QStringLiteral("Agente Inativo");
         },
         QStringLiteral("Atenção! Esse Agente") + kEntidade},
        {"emitted five days ago", [&](auto &t, auto &) { t.emissao = c.hoje.addDays(-5); }, {}},
        {"emitted six days ago", [&](auto &t, auto &) { t.emissao = c.hoje.addDays(-6); }, kJanela, Aviso::Atencao},
        {"emitted tomorrow", [&](auto &t, auto &) { t.emissao = c.hoje.addDays(1); }, kJanela, Aviso::Atencao},
        {"a stored title emitted long ago",
         [&](auto &t, auto &) {
             // The same 60 days would be refused for a new title under the window of 5. Only
             // insercao differs, so a title already stored can be saved again however old its
             // emission is.
             t.insercao = false;
             t.emissao = c.hoje.addDays(-60);
         },
         {}},
        {"a forecast emitted long ago",
         [&](auto &t, auto &) {
             // This title is still new, since insercao stays true. It is the origin "P" alone that
             // frees it from the window.
             t.origem = QStringLiteral("P");
             t.emissao = c.hoje.addDays(-60);
         },
         {}},
    };
    for (const Caso &k : casos) {
        // Title and context are built afresh for each case, so a change made by one case can't
        // leak into the next.
        auto t = c.titulo();
        auto ctx = c.contexto();
        k.muda(t, ctx);
        const auto r = recusa(t, ctx);
        // An empty text stands for an accepted title. The continue is needed because r holds no
        // refusal then, and the checks below dereference it.
        if (k.texto.isEmpty()) {
            EXPECT_FALSE(r) << k.nome << ": " << (r ? r->texto.toStdString() : std::string());
            continue;
        }
        // ASSERT rather than EXPECT, because the lines below read through r. It ends the whole
        // test, so the cases after a failing one are not run.
        ASSERT_TRUE(r) << k.nome;
        EXPECT_EQ(r->texto, k.texto) << k.nome;
        EXPECT_EQ(r->aviso, k.aviso) << k.nome;
        // Only the window's refusal brings a title of its own. For kJanela with Atencao both
        // halves of the condition are false, so titulo must be filled; for a case such as kGrupo
        // the condition is true and titulo must be empty.
        EXPECT_EQ(r->titulo.isEmpty(), k.aviso != Aviso::Atencao || k.texto != kJanela) << k.nome;
    }
    // Without a window, or with one of 0 days, any emission day passes.
    for (const char *dias : {"0", "null"}) {
        // Changes the window while janela is still alive; its destructor puts back the value from
        // before the test. An emission 400 days ago would be refused with 5 days, so passing shows
        // that there is no limit.
        JanelaEmissao::define(QString::fromLatin1(dias));
        auto t = c.titulo();
        t.emissao = c.hoje.addDays(-400);
        EXPECT_FALSE(recusa(t, c.contexto())) << "window " << dias;
    }
}

// Goes through two regimes. Without the unified chart only the mandatory flag matters. With it,
// the item's group, the ledger account and the cost object are checked too, and the company's head
// office may supply the account.
TEST_F(ReceivableTitleSaveRules, TheLedgerAccountAndItsCostObjectFollowTheChartOfAccounts)
{
    Cenario c;
    // The mandatory flag is stored per company and the new company is given its row here. The
    // obrigatorio helper below only updates, so without this insert it would change nothing and
    // raise no error.
    exec(QStringLiteral("insert into zorva_fin.parametros (id_parametro, codigo_empresa, obrigatorio_objeto_custo) "
                        "values (nextval('zorva_fin.sq_parametros'), %1, 0)")
             .arg(c.empresa.codigo()));
    auto limpa = qScopeGuard([&] {
        exec(QStringLiteral("delete from zorva_fin.parametros where codigo_empresa = %1").arg(c.empresa.codigo()));
    });
    const auto obrigatorio = [&](int v) {
        exec(QStringLiteral("update zorva_fin.parametros set obrigatorio_objeto_custo = %1 where codigo_empresa = %2")
                 .arg(v)
                 .arg(c.empresa.codigo()));
    };
    ContaContabil conta(c.receita, {0, c.empresa.codigo(), QStringLiteral("RECEITA"), true});
    ObjetoCusto objeto;
    // Ties this cost object to the account, which is what makes it the accepted one below. outro
    // is left untied on purpose, for the case of a cost object that belongs to no account.
    objeto.configuraConta(conta);
    ObjetoCusto outro;
    const QString kNaoPermitido =
        QStringLiteral("Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! ");
    const QString kInvalida = QStringLiteral("Conta Contábil inválida, não pertencente á empresa ou não visível no "
                                             "Módulo Financeiro! É necessário configurá-la no cadastro de Plano de "
                                             "Contas! ");
    const QString kGrupoUnificado =
        QStringLiteral("A Conta Contábil deve pertencer a um grupo do tipo 'Receitas' ou 'Não Operacionais' !");
    // An item in revenue group 20, so it passes the group check and is refused one step later for
    // lack of a ledger account. It is used again further down, as the item of the child account.
    Empenho semConta{{0, QStringLiteral("RECEITA SEM CONTA"), 20}};

    {
        // Without the unified chart only a mandatory cost object counts.
        auto t = c.titulo();
        EXPECT_FALSE(recusa(t, c.contexto()));
        obrigatorio(1);
        ASSERT_TRUE(recusa(t, c.contexto()));
        EXPECT_EQ(recusa(t, c.contexto())->texto, QStringLiteral("Objeto de Custo Obrigatório"));
        // The flag is still 1 here, so the same empty cost object that was just refused is
        // accepted only because the title is no longer new.
        t.insercao = false;
        EXPECT_FALSE(recusa(t, c.contexto())) << "a stored title keeps its empty cost object";
        obrigatorio(0);
    }
    // Declared after the block above so that the block runs without the unified chart. From here
    // to the end of the test the setting is in force.
    Configuracao unificado("plano_contas_unificado", QStringLiteral("1"));
    struct Caso {
        const char *nome;
        qint64 empenho;
        qint64 objeto;
        int obrigatorio;
        QString texto;
    };
    // The same empty cost object is refused in two ways. With the flag at 1 the mandatory text
    // wins; with 0 the title is still refused, because the account has a cost object tied to it.
    // The expense item shows that this regime words the group refusal differently.
    const Caso casos[] = {
        {"the account's cost object", c.receita.codigo(), objeto.codigo(), 0, {}},
        {"no cost object, not mandatory", c.receita.codigo(), 0, 0, kNaoPermitido},
        {"no cost object, mandatory", c.receita.codigo(), 0, 1, QStringLiteral("Objeto de Custo Obrigatório")},
        {"a cost object of no account", c.receita.codigo(), outro.codigo(), 0, kNaoPermitido},
        {"a revenue item without an account of the company", semConta.codigo(), 0, 0, kInvalida},
        {"an expense item", c.despesa.codigo(), 0, 0, kGrupoUnificado},
    };
    for (const Caso &k : casos) {
        obrigatorio(k.obrigatorio);
        auto t = c.titulo();
        t.empenho = k.empenho;
        t.objetoCusto = k.objeto;
        const auto r = recusa(t, c.contexto());
        // An accepted title is turned into an empty QString, so one comparison covers both the
        // refused cases and the one whose expected text is empty.
        EXPECT_EQ(r ? r->texto : QString(), k.texto) << k.nome;
    }
    // A leaf of the company's head office is the company's too; a parent account is no leaf.
    obrigatorio(0);
    // A second company that becomes the head office through the filial row below. The account is
    // created for it alone, so the title's own company can reach that account only through that
    // row.
    Empresa matriz;
    Empenho filha{{0, QStringLiteral("RECEITA DA MATRIZ"), 20}};
    ContaContabil daMatriz(filha, {0, matriz.codigo()});
    exec(QStringLiteral("insert into zorva_fis.filial (codigo_empresa, codigo_empresa_filial) values (%1, %2)")
             .arg(matriz.codigo())
             .arg(c.empresa.codigo()));
    auto semFilial = qScopeGuard(
        [&] { exec(QStringLiteral("delete from zorva_fis.filial where codigo_empresa = %1").arg(matriz.codigo())); });
    auto t = c.titulo();
    t.empenho = filha.codigo();
    EXPECT_FALSE(recusa(t, c.contexto())) << "an account of the head office";
    // The last value makes daMatriz the parent of this account, so daMatriz stops being a leaf.
    // The title is the one accepted just above, unchanged, and is now refused. Being declared
    // later, the child is also destroyed before its parent.
    ContaContabil neta(semConta, {0, matriz.codigo(), QStringLiteral("NETA"), false, daMatriz.codigo()});
    const auto r = recusa(t, c.contexto());
    ASSERT_TRUE(r) << "the account has a child now";
    EXPECT_EQ(r->texto, kInvalida);
}

// The supplier advance 8101 of the template pays back 1.000,00; the test takes it for the scope.
struct Adiantamento {
    // The order of these members matters. The titles are built with the scenario's company, so c
    // comes first, and pagamento needs the number of titulo, so titulo comes before it.
    Cenario &c;
    TituloReceber outro;
    TituloPagar titulo; // the advance's payable title, paid 500,00 through an invoice's instalment
    VencimentoNota pagamento;
    Adiantamento(Cenario &cenario, const char *valorOutro)
        : c(cenario), outro(cenario.empresa,
                            [&] {
                                // The other reimbursement has to be complete when the member is
                                // constructed, which happens before the constructor's body runs,
                                // so the lambda fills its data inside the initialiser list.
                                TituloReceberDados d;
                                d.valor = QString::fromLatin1(valorOutro);
                                d.origem = QStringLiteral("A");
                                return d;
                            }()),
          titulo(cenario.empresa, TituloPagarDados{.valor = QString()}),
          pagamento(8590101, VencimentoNotaDados{.valor = QStringLiteral("500"),
                                                 .tituloPagar = titulo.sequencial(),
                                                 .valorPago = QStringLiteral("500")})
    {
        // Runs in the body because it needs the numbers of both titles. Each arg call fills the
        // lowest marker still open, not the next one in the text, so the calls go company,
        // receivable, payable even though %3 appears before %2.
        exec(QStringLiteral("insert into zorva_fin.adiantamento_fornecedor (sequencial_adiantamento_fornecedor, "
                            "  codigo_empresa, sequencial_titulo_pagar, valor_adiantamento, data_criacao) "
                            "values (8590101, %1, %3, 1000, date '2026-11-30');"
                            "insert into zorva_fin.adiantamento_resarcimento (sequencial_adiantamento_fornecedor, "
                            "  sequencial_titulo_receber) values (8590101, %2)")
                 .arg(c.empresa.codigo())
                 .arg(outro.sequencial())
                 .arg(titulo.sequencial()));
    }
    ~Adiantamento()
    {
        // The body of a destructor runs before the members are destroyed, so the links are gone
        // before the titles they point to. The advance goes after the links that refer to it.
        exec(QStringLiteral("delete from zorva_fin.adiantamento_resarcimento "
                            " where sequencial_adiantamento_fornecedor = 8590101;"
                            "delete from zorva_fin.adiantamento_fornecedor "
                            " where sequencial_adiantamento_fornecedor = 8590101"));
    }
};

TEST_F(ReceivableTitleSaveRules, AReimbursementMayNotExceedItsAdvanceNotEvenWithASecondClerk)
{
    Cenario c;
    // Payments 500, another reimbursement 200, an advance of 1000: 300 fits exactly, 300.01 does not.
    Adiantamento a(c, "200.00");
    auto ctx = c.contexto();
    // A new title has no link to the advance yet, so the caller has to name it. Without this the
    // rules would have no advance to measure the value against.
    ctx.adiantamentoFornecedor = 8590101;
    auto t = c.titulo();
    t.valor = platform::Decimal::fromText(u"300.00");
    EXPECT_FALSE(recusa(t, ctx));
    // 500 paid, 200 already reimbursed and 300.01 make 1000.01, one cent over the advance. The
    // text gives the two parts apart: 500,01 is 200 plus 300.01, and 500,00 is the payment.
    t.valor = platform::Decimal::fromText(u"300.01");
    auto r = recusa(t, ctx);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->texto, QStringLiteral("Este título pertence a um Adiantamento de Fornecedores do dia 30/11/2026."
                                       "A somatória dos ressarcimentos: 500,01 com valor compensado :500,00, "
                                       "ultrapassa o valor do adiantamento:1000,00. Por Favor, verifique!"));
    // Saved from the advance's own window, the refusal is the same but its text starts directly
    // with the sum, without naming the advance and its day.
    ctx.telaAdiantamentoFornecedor = true;
    r = recusa(t, ctx);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->texto.startsWith(QStringLiteral("A somatória dos ressarcimentos: 500,01")))
        << r->texto.toStdString();

    // A title the advance already counts is one of its reimbursements without the caller saying so,
    // and is not counted twice.
    ctx = c.contexto();
    // Takes the key of the reimbursement already linked, with a context that names no advance. Its
    // new value must replace the stored one: 500 plus 500 fits 1000 exactly, whereas also counting
    // the stored 200 would give 1200 and a refusal.
    t.chave = a.outro.sequencial();
    t.valor = platform::Decimal::fromText(u"500.00");
    {
        platform::db::Transaction tr(BaseDados());
        // Depois is called directly rather than through recusa, because the test needs the advance
        // number in its result and recusa would drop it.
        const auto d = regras_titulo_receber::Depois(BaseDados(), t, ctx);
        ASSERT_TRUE(std::holds_alternative<regras_titulo_receber::Finais>(d));
        EXPECT_EQ(std::get<regras_titulo_receber::Finais>(d).adiantamentoFornecedor, 8590101);
    }

    // A second clerk stores a reimbursement of 0.01 while this one saves 300.00: the save waits for
    // the advance's lock and then counts it.
    ctx.adiantamentoFornecedor = 8590101;
    t = c.titulo();
    t.valor = platform::Decimal::fromText(u"300.00");
    // This title exists from here on but is not yet linked to the advance, so it counts for
    // nothing until the second transaction links it.
    TituloReceber terceiro(c.empresa, [] {
        TituloReceberDados d;
        d.valor = QStringLiteral("0.01");
        return d;
    }());
    {
        platform::db::Transaction tr(BaseDados());
        // The second transaction locks the advance and adds its link. Counted without waiting, the
        // sum would be 500 + 200 + 300 = 1000 and the save would pass; counted after the wait it
        // is 1000.01 and must be refused.
        TransacaoConcorrente outro(
            QStringLiteral("select 1 from zorva_fin.adiantamento_fornecedor "
                           " where sequencial_adiantamento_fornecedor = 8590101 for update;"
                           "insert into zorva_fin.adiantamento_resarcimento (sequencial_adiantamento_fornecedor, "
                           "  sequencial_titulo_receber) values (8590101, %1)")
                .arg(terceiro.sequencial()));
        const auto d = regras_titulo_receber::Depois(BaseDados(), t, ctx);
        ASSERT_TRUE(std::holds_alternative<regras_titulo_receber::Recusa>(d)) << "stored over the second clerk";
    }
    // terceiro was declared after the advance, so it is destroyed before the advance's destructor
    // clears the links. Its own link therefore has to be removed here, ahead of it.
    exec(QStringLiteral("delete from zorva_fin.adiantamento_resarcimento where sequencial_titulo_receber = %1")
             .arg(terceiro.sequencial()));
}

// Valida answers with a refusal or with a Resultado of three shapes: conta filled with the data to
// write, vazia set to empty the account, or neither, which leaves the title as it is. The test
// goes through each.
TEST_F(ReceivableTitleSaveRules, TheBankAccountBelongsToTheBankAndCompanyAndMovesToTheCorrespondent)
{
    using conta_titulo_receber::Recusa;
    Empresa outra;
    Cenario c;
    // Built before the cooperative account because that one takes this account's number as its
    // correspondent.
    ContaCorrente correspondente(
        {237, QStringLiteral("45120"), QStringLiteral("3"), QStringLiteral("COBRANÇA 237"), c.empresa.codigo()});
    ContaCorrente cooperativa({756, QStringLiteral("88010"), QStringLiteral("6"), QStringLiteral("COOPERATIVA"),
                               c.empresa.codigo(), true, correspondente.sequencial()});
    ContaCorrente daOutra(
        {237, QStringLiteral("45999"), QStringLiteral("1"), QStringLiteral("DA OUTRA"), outra.codigo()});
    ContaCorrente inativa(
        {237, QStringLiteral("45977"), QStringLiteral("0"), QStringLiteral("ENCERRADA"), c.empresa.codigo(), false});
    // The move to the correspondent needs the bank marked as well as the account linked. The
    // template's bank row is changed for this test only, and the guard sets the mark back to 0.
    exec(QStringLiteral("update zorva_fin.banco set banco_correspondente = 1 where codigo_banco = 756"));
    auto volta = qScopeGuard(
        [] { exec(QStringLiteral("update zorva_fin.banco set banco_correspondente = 0 where codigo_banco = 756")); });
    // Stands for what the clerk typed. The previous account and bank are left at their defaults,
    // so the account counts as changed and is looked up; the case of an unchanged account fills
    // them in itself.
    const auto entrada = [&](qint64 conta, int banco, const char *numero) {
        conta_titulo_receber::Entrada e;
        e.conta = conta;
        e.banco = banco;
        e.numeroConta = QString::fromLatin1(numero);
        e.empresaLocal = c.empresa.codigo();
        e.utilizaEmpresaLocal = true;
        return e;
    };
    const auto valida = [](const conta_titulo_receber::Entrada &e) {
        return conta_titulo_receber::Valida(BaseDados(), e);
    };
    // The account of the title's bank and company.
    auto r = valida(entrada(correspondente.sequencial(), 237, "45120"));
    ASSERT_TRUE(std::holds_alternative<conta_titulo_receber::Resultado>(r));
    auto conta = std::get<conta_titulo_receber::Resultado>(r).conta;
    ASSERT_TRUE(conta);
    EXPECT_EQ(conta->conta, correspondente.sequencial());
    EXPECT_EQ(conta->nomeConta, QStringLiteral("COBRANÇA 237"));
    EXPECT_EQ(conta->seqCorrespondente, 0);
    // Refusals.
    struct Caso {
        const char *nome;
        conta_titulo_receber::Entrada e;
        Recusa recusa;
    };
    // Same bank, existing account and right number, so only the company can refuse it. Further
    // down the same entry passes once utilizaEmpresaLocal is off, which shows that this flag is
    // what turns the company check on.
    auto semEmpresaLocal = entrada(daOutra.sequencial(), 237, "45999");
    // The number is empty, yet with a correspondent bank set the account is still checked and
    // refused as inactive. In the last check of this test an empty number without a correspondent
    // empties the account instead.
    auto inativaCorrespondente = entrada(inativa.sequencial(), 237, "");
    inativaCorrespondente.bancoCorrespondente = 756;
    const Caso casos[] = {
        {"another bank's account", entrada(correspondente.sequencial(), 341, "45120"), Recusa::NaoPertenceAoBanco},
        {"another company's account", semEmpresaLocal, Recusa::OutraEmpresa},
        {"an inactive account on a correspondent's title", inativaCorrespondente, Recusa::Inativa},
    };
    for (const Caso &k : casos) {
        r = valida(k.e);
        ASSERT_TRUE(std::holds_alternative<Recusa>(r)) << k.nome;
        EXPECT_EQ(std::get<Recusa>(r), k.recusa) << k.nome;
    }
    EXPECT_EQ(conta_titulo_receber::TextoRecusa(Recusa::NaoPertenceAoBanco),
              QStringLiteral("Conta corrente inválida ou não pertence ao banco informado!"));
    // Without the local companies another company's account passes.
    semEmpresaLocal.utilizaEmpresaLocal = false;
    EXPECT_TRUE(std::holds_alternative<conta_titulo_receber::Resultado>(valida(semEmpresaLocal)));
    // A settled title is left alone, whatever its account.
    auto baixado = entrada(correspondente.sequencial(), 341, "45120");
    // The entry is the one refused above for the wrong bank, 341. Once settled it is neither
    // refused nor changed: conta and vazia are both unset.
    baixado.baixado = true;
    r = valida(baixado);
    ASSERT_TRUE(std::holds_alternative<conta_titulo_receber::Resultado>(r));
    EXPECT_FALSE(std::get<conta_titulo_receber::Resultado>(r).conta);
    EXPECT_FALSE(std::get<conta_titulo_receber::Resultado>(r).vazia);
    // The cooperative bank collects through 237: the title moves there, the typed account stays
    // as its correspondent data.
    r = valida(entrada(cooperativa.sequencial(), 756, "88010"));
    ASSERT_TRUE(std::holds_alternative<conta_titulo_receber::Resultado>(r));
    conta = std::get<conta_titulo_receber::Resultado>(r).conta;
    ASSERT_TRUE(conta);
    // The two accounts trade places: conta, banco and the number now describe the account at 237,
    // while the correspondent fields keep the typed account at 756. Mixing up the two sides would
    // send the title to the wrong bank.
    EXPECT_EQ(conta->conta, correspondente.sequencial());
    EXPECT_EQ(conta->banco, 237);
    EXPECT_EQ(conta->numeroConta, QStringLiteral("45120"));
    EXPECT_EQ(conta->nomeConta, QStringLiteral("COBRANÇA 237"));
    EXPECT_EQ(conta->seqCorrespondente, cooperativa.sequencial());
    EXPECT_EQ(conta->bancoCorrespondente, 756);
    EXPECT_EQ(conta->numeroCorrespondente, QStringLiteral("88010"));
    EXPECT_EQ(conta->nomeContaCorrespondente, QStringLiteral("COOPERATIVA"));
    EXPECT_EQ(conta->nomeBancoCorrespondente,
              sql(QStringLiteral("select nome from zorva_fin.banco where codigo_banco = 756")));
    // An unchanged account is not read again; an empty number empties the account.
    auto igual = entrada(correspondente.sequencial(), 237, "45120");
    // Both the previous account and the previous bank match the typed ones, so conta stays unset.
    // std::get throws if Valida refuses, so a refusal fails the test here too.
    igual.contaAnterior = correspondente.sequencial();
    igual.bancoAnterior = 237;
    r = valida(igual);
    EXPECT_FALSE(std::get<conta_titulo_receber::Resultado>(r).conta);
    r = valida(entrada(correspondente.sequencial(), 237, ""));
    EXPECT_TRUE(std::get<conta_titulo_receber::Resultado>(r).vazia);
}

// ---- the list and its editor ----------------------------------------------------------------------

// The windows that hand a new title over: the manual invoice and the load's invoiced notes.
struct NotaAvulsaAberta : notas_manuais::NotaAvulsa {
    qint64 nota;
    // Being open means being registered in the library's global pointer, which the save reads for
    // the note to link. The pointer refers to this object, so it must outlive the save; the
    // destructor clears it.
    explicit NotaAvulsaAberta(qint64 n) : nota(n) { F_Nota_Avulsa = this; }
    ~NotaAvulsaAberta() override { F_Nota_Avulsa = nullptr; }
    qint64 sequencial_nota_saida() const override { return nota; }
};
struct NotaFaturadaAberta : logistica::NotaFaturada {
    qint64 nota, pedido;
    NotaFaturadaAberta(qint64 n, qint64 p) : nota(n), pedido(p) { F_Nota_Faturada = this; }
    ~NotaFaturadaAberta() override { F_Nota_Faturada = nullptr; }
    qint64 sequencial_pedido() const override { return pedido; }
    qint64 sequencial_nota_saida() const override { return nota; }
};

// The list, hidden, with no title, as a window that makes a new title opens it.
struct Lista {
    // Declared first so that the scripted dialogs and clock are in place while the window is
    // built, and are still there when it is destroyed.
    ui::ScriptedUi roteiro;
    std::unique_ptr<TF_Titulo_Receber_Novo> w_ = ui::make<TF_Titulo_Receber_Novo>();
    TF_Titulo_Receber_Novo &w = *w_;
    platform::db::Query &q = *w.Q_Titulo_Receber;
    QList<qint64> chaves; // the titles the cases stored, removed at the end
    explicit Lista(int empresa)
    {
        F_Titulo_Receber_Novo = &w;
        // The query may already be open with the window's own parameters, so it is closed before
        // they are changed. Key -1 together with "N" for all three states makes the list open
        // empty.
        q.close();
        q.paramByName(QStringLiteral("EMPRESA")).setValue(empresa);
        q.paramByName(QStringLiteral("CHAVE")).setValue(-1);
        for (const char *p : {"ABERTO", "LIQUIDADO", "VENCIDO"})
            q.paramByName(QString::fromLatin1(p)).setValue(QStringLiteral("N"));
        q.open();
        // A clock at 9:30 rather than midnight lets the defaults test see that the emission date
        // drops the time of day.
        roteiro.clock = QDateTime(QDate::currentDate(), QTime(9, 30));
    }
    ~Lista()
    {
        // Removes the links and freight rows before the title they refer to. The body runs before
        // the window is destroyed, so what the window writes on its own destruction comes after
        // this.
        for (qint64 k : chaves)
            exec(QStringLiteral(
                     "delete from zorva_fin.relacionamento_titulo_receber where sequencial_titulo_receber = %1;"
                     "delete from zorva_fis.cte_titulo_receber where sequencial_titulo_receber = %1;"
                     "delete from zorva_fin.titulo_receber where sequencial_titulo_receber = %1")
                     .arg(k));
    }
    TF_Titulo_Receber_Novo_Detalhe &editor() { return *F_Titulo_Receber_Novo_Detalhe; }
    void campo(const char *nome, const QVariant &v) { q.fieldByName(QString::fromLatin1(nome)).setValue(v); }
    QString valor(const char *nome) { return q.fieldByName(QString::fromLatin1(nome)).asString(); }
    // A new title through "&Novo", filled and saved by `passo` while the editor shows.
    void novo(const std::function<void(TF_Titulo_Receber_Novo_Detalhe &)> &passo)
    {
        // The dialog's script has to be registered before the click, because the click returns
        // only once the dialog closes. The key is noted before passo runs, so the title is cleaned
        // up even when passo throws.
        roteiro.onModal([this, passo](QDialog &) {
            chaves << q.fieldByName(QStringLiteral("CHAVE")).asId();
            passo(editor());
            return 2;
        });
        ui::guarded([this] { w.B_NovoClick(w.B_Novo); });
    }
};

// The fields of a title that passes the rules, typed into the new row.
void preenche(Lista &l, const Cenario &c, const QDate &vencimento)
{
    // Writes straight to the dataset's fields, so none of the edits' exit handlers run and the
    // client's name has to be given along with the code. Company, origin and title kind come from
    // the defaults of the insert.
    l.campo("CODIGO_CLIENTE", c.cliente.codigo());
    l.campo("RAZAO_SOCIAL_CLIENTE", QStringLiteral("Cliente Ativo Ltda"));
    l.campo("CODIGO_EMPENHO", c.receita.codigo());
    l.campo("NUMERO_TITULO", QStringLiteral("N-1"));
    l.campo("VALOR", QStringLiteral("250.00"));
    l.campo("DATA_VENCIMENTO", platform::makeDateTime(vencimento));
    l.campo("DATA_VENCIMENTO_ORIGINAL", platform::makeDateTime(vencimento));
}

// The next day of the company that is not a weekend day, from `desde`.
QDate diaUtil(QDate desde)
{
    // Saturday moves two days and Sunday one; a weekday comes back unchanged. To get the next
    // business day a caller must therefore add a day first. Holidays are not considered.
    while (desde.dayOfWeek() > 5)
        desde = desde.addDays(1);
    return desde;
}

TEST_F(ReceivableTitleSaveRules, ANewTitleGetsItsDefaultsAlsoWhenACallerInsertsIt)
{
    Cenario c;
    Lista l(c.empresa.codigo());
    // Gives the company an index of its own, so the check on CODIGO_INDICE proves that the default
    // is read from the company.
    exec(QStringLiteral("update zorva_fis.empresa set codigo_indice = 2 where codigo_empresa = %1")
             .arg(c.empresa.codigo()));
    l.w.DBLookupComboBox1->setKeyValue(c.empresa.codigo());
    // The same checks serve both routes, the list's button and a caller's own insert, and quem
    // tells in a failure which one broke.
    const auto confere = [&](const char *quem) {
        EXPECT_EQ(l.q.state(), DatasetState::Insert) << quem;
        EXPECT_FALSE(l.valor("CHAVE").isEmpty()) << quem;
        EXPECT_EQ(l.valor("SEQUENCIAL_TITULO_RECEBER"), l.valor("CHAVE")) << quem;
        EXPECT_EQ(l.valor("CODIGO_EMPRESA"), QString::number(c.empresa.codigo())) << quem;
        EXPECT_EQ(l.valor("CODIGO_EMPRESA_LOCAL"), QString::number(c.empresa.codigo())) << quem;
        EXPECT_EQ(l.valor("RAZAO_SOCIAL_EMPRESA_ORIGEM"), QStringLiteral("Frigorífico de Teste Ltda")) << quem;
        EXPECT_EQ(l.valor("ORIGEM"), QStringLiteral("D")) << quem;
        EXPECT_EQ(l.valor("MANUAL"), QStringLiteral("1")) << quem;
        EXPECT_EQ(l.valor("SITUACAO_APROVACAO"), QStringLiteral("P")) << quem;
        EXPECT_EQ(l.valor("DESCRICAO_SITUACAO_APROVACAO"), QStringLiteral("Pendente")) << quem;
        EXPECT_EQ(l.valor("CODIGO_INDICE"), QStringLiteral("2")) << quem;
        EXPECT_EQ(l.q.fieldByName(QStringLiteral("DATA_EMISSAO")).asDateTime(),
                  QDateTime(QDate::currentDate(), QTime(0, 0)))
            << quem << ": the workstation's day, without its time";
        EXPECT_EQ(l.valor("CODIGO_ESPECIE"),
                  sql(QStringLiteral("select max(codigo_especie) from zorva_fin.especie_titulo")))
            << quem;
        EXPECT_EQ(l.valor("DESCRICAO_ESPECIE_TITULO"),
                  sql(QStringLiteral("select descricao from zorva_fin.especie_titulo where codigo_especie = "
                                     "(select max(codigo_especie) from zorva_fin.especie_titulo)")))
            << quem;
        EXPECT_EQ(l.valor("VALOR_FECHAMENTO_CAMBIO"), QStringLiteral("0")) << quem;
        EXPECT_EQ(l.valor("CIFRA_MOEDA_NACIONAL"), QStringLiteral("R$")) << quem;
        EXPECT_EQ(l.valor("NUMERO_TITULO_BANCO"), QStringLiteral(".")) << quem;
    };
    // Without this flag the test would pass if the editor never opened, since the checks inside
    // the handler would simply not run.
    bool viu = false;
    l.roteiro.onModal([&](QDialog &) {
        viu = true;
        confere("the list's Novo");
        return 2;
    });
    ui::guarded([&] { l.w.B_NovoClick(l.w.B_Novo); });
    EXPECT_TRUE(viu);
    EXPECT_EQ(l.q.state(), DatasetState::Browse) << "closing cancelled the new title";

    // A caller with an after-insert of its own calls the list's first; the row stays in insert.
    l.q.afterInsert = [&](platform::db::Dataset &d) { l.w.Q_Titulo_ReceberAfterInsert(d); };
    l.q.insert();
    confere("a caller");
    l.q.cancel();
    // The session's company when the combo names none.
    l.w.DBLookupComboBox1->setKeyValue(0);
    l.q.insert();
    EXPECT_EQ(l.valor("CODIGO_EMPRESA"), QStringLiteral("1"));
    l.q.cancel();
}

TEST_F(ReceivableTitleSaveRules, ARefusedSaveShowsItsTextKeepsTheEditorAndWritesNothing)
{
    Cenario c;
    Lista l(c.empresa.codigo());
    l.w.DBLookupComboBox1->setKeyValue(c.empresa.codigo());
    qint64 chave = 0;
    l.novo([&](TF_Titulo_Receber_Novo_Detalhe &e) {
        chave = l.q.fieldByName(QStringLiteral("CHAVE")).asId();
        preenche(l, c, diaUtil(c.hoje.addDays(30)));
        // Overwrites the account that preenche has just set, so the group is the only reason for
        // the refusal.
        l.campo("CODIGO_EMPENHO", c.despesa.codigo());
        // The guard turns the refusal into the message read on the next line and lets the handler
        // go on, so the same row can be corrected and saved again.
        ui::guarded([&] { e.B_GravaClick(e.B_Grava); });
        EXPECT_EQ(l.roteiro.lastMessage(), QStringLiteral("O empenho deve pertencer a um grupo de empenho do tipo "
                                                          "'Receitas' ou 'Não Operacionais' !"));
        EXPECT_EQ(l.q.state(), DatasetState::Insert) << "the row is still being typed";
        // Mended, it is stored.
        l.campo("CODIGO_EMPENHO", c.receita.codigo());
        e.B_GravaClick(e.B_Grava);
    });
    // Reads the table instead of the dataset, to prove that the corrected title was really
    // written. The title kind is stored by its sequence number, which is looked up here from the
    // code the new row got by default.
    EXPECT_EQ(
        sql(QStringLiteral("select numero_titulo || ' ' || valor || ' ' || manual || ' ' || origem || ' ' || "
                           "sequencial_especie_titulo from zorva_fin.titulo_receber "
                           "where sequencial_titulo_receber = %1")
                .arg(chave)),
        QStringLiteral("N-1 250.00 1 D ") +
            sql(QStringLiteral("select sequencial_especie_titulo from zorva_fin.especie_titulo "
                               "where codigo_especie = (select max(codigo_especie) from zorva_fin.especie_titulo)")));
}

TEST_F(ReceivableTitleSaveRules, TheSavedTitleIsLinkedToTheWindowThatMadeItWithItsDueDateMoved)
{
    Cenario c;
    // A holiday of the company on a business day: the title due then is stored due on the next.
    const QDate feriado = diaUtil(c.hoje.addDays(40));
    exec(QStringLiteral("insert into zorva.feriado (id_feriado, codigo_empresa, data, descricao) "
                        "values (8590001, %1, '%2', 'FERIADO DE TESTE')")
             .arg(c.empresa.codigo())
             .arg(feriado.toString(Qt::ISODate)));
    auto semFeriado = qScopeGuard([] { exec(QStringLiteral("delete from zorva.feriado where id_feriado = 8590001")); });
    // The holiday's next day is taken first and then pushed past a weekend: a holiday on a Friday
    // gives Saturday and then Monday. The time is added because the column is compared as text.
    const QString prorrogado = diaUtil(feriado.addDays(1)).toString(Qt::ISODate) + QStringLiteral(" 00:00:00");
    // Shows each link as note/order with "-" for a null, so a link without its order is told apart
    // from a missing link, which gives an empty text.
    const auto vinculos = [](qint64 t) {
        return sql(QStringLiteral("select string_agg(coalesce(sequencial_nota_saida::text, '-') || '/' || "
                                  "coalesce(sequencial_pedido::text, '-'), ' ' order by sequencial_nota_saida) "
                                  "from zorva_fin.relacionamento_titulo_receber where sequencial_titulo_receber = %1")
                       .arg(t));
    };
    const auto vencimento = [](qint64 t) {
        return sql(QStringLiteral("select data_vencimento from zorva_fin.titulo_receber "
                                  "where sequencial_titulo_receber = %1")
                       .arg(t));
    };
    struct Caso {
        const char *nome;
        // Runs once the list exists and before the new title is made, because some cases set
        // fields of the list and others open a window.
        std::function<void(Lista &)> prepara;
        QString vinculos;
        QString cte;
    };
    // Held outside the cases because the window opened by prepara must still be registered when
    // the save looks for it. Both are reset at the end of each round, so the next case doesn't
    // find the previous window.
    std::unique_ptr<NotaAvulsaAberta> avulsa;
    std::unique_ptr<NotaFaturadaAberta> faturada;
    const Caso casos[] = {
        {"the manual invoice",
         [&](Lista &l) {
             l.w.avulsa = true;
             avulsa = std::make_unique<NotaAvulsaAberta>(8590501);
         },
         QStringLiteral("8590501/-"), QStringLiteral("0")},
        {"the invoiced note and its order",
         [&](Lista &) { faturada = std::make_unique<NotaFaturadaAberta>(8590502, 8590602); },
         QStringLiteral("8590502/8590602"), QStringLiteral("0")},
        {"the freight bill",
         [&](Lista &l) {
             // The freight bill is told to the list by a flag and an id instead of an open window.
             // Its title gets a row in cte_titulo_receber and no link to a note.
             l.w.cte = true;
             l.w.id_cte = 8590701;
         },
         {},
         QStringLiteral("1")},
    };
    for (const Caso &k : casos) {
        Lista l(c.empresa.codigo());
        l.w.DBLookupComboBox1->setKeyValue(c.empresa.codigo());
        k.prepara(l);
        qint64 chave = 0;
        l.novo([&](TF_Titulo_Receber_Novo_Detalhe &e) {
            chave = l.q.fieldByName(QStringLiteral("CHAVE")).asId();
            preenche(l, c, feriado);
            e.B_GravaClick(e.B_Grava);
        });
        EXPECT_EQ(vencimento(chave), prorrogado) << k.nome;
        // The due date moves in the database, so the row on screen has to take the new date as
        // well; otherwise the list would go on showing the holiday.
        EXPECT_EQ(l.q.fieldByName(QStringLiteral("DATA_VENCIMENTO")).asDateTime().date(), diaUtil(feriado.addDays(1)))
            << k.nome << ": the row shows it";
        EXPECT_EQ(vinculos(chave), k.vinculos) << k.nome;
        EXPECT_EQ(sql(QStringLiteral("select count(*) from zorva_fis.cte_titulo_receber "
                                     "where sequencial_titulo_receber = %1 and id_cte = 8590701")
                          .arg(chave)),
                  k.cte)
            << k.nome;
        avulsa.reset();
        faturada.reset();
    }

    // A stored title edited without touching its mark: no rules (its expense account stays), but
    // its link's order is updated and its due date moved.
    TituloReceberDados d;
    d.especieTitulo =
        sql(QStringLiteral(
                "select sequencial_especie_titulo from zorva_fin.especie_titulo where codigo_especie = 'TIT'"))
            .toLongLong();
    // An expense item is what the rules refuse for a new title, so this save succeeding shows that
    // they were not run on the stored one.
    d.empenho = c.despesa.codigo();
    d.cliente = c.cliente.codigo();
    d.vencimento = feriado;
    TituloReceber guardado(c.empresa, d);
    // The link starts without an order. The save must add order 8590603 to this row instead of
    // making a second one, so the expected text is a single "8590503/8590603".
    exec(QStringLiteral("insert into zorva_fin.relacionamento_titulo_receber (sequencial_titulo_receber, "
                        "sequencial_nota_saida) values (%1, 8590503)")
             .arg(guardado.sequencial()));
    NotaFaturadaAberta nota(8590503, 8590603);
    Lista l(c.empresa.codigo());
    // Parameters are changed with the query closed, and all three states are switched on so that
    // the title is found whatever its state. The check on one record then makes sure the editor
    // gets the right row.
    l.q.close();
    l.q.paramByName(QStringLiteral("CHAVE")).setValue(guardado.sequencial());
    for (const char *p : {"ABERTO", "LIQUIDADO", "VENCIDO"})
        l.q.paramByName(QString::fromLatin1(p)).setValue(QStringLiteral("S"));
    l.q.open();
    ASSERT_EQ(l.q.recordCount(), 1);
    l.roteiro.onModal([&](QDialog &) {
        l.campo("NUMERO_TITULO", QStringLiteral("G-1"));
        l.editor().B_GravaClick(l.editor().B_Grava);
        return 2;
    });
    ui::guarded([&] { l.editor().AlteraRegistro(l.q); });
    // A refusal inside the guard would only show up as a message, so an empty list of messages is
    // what proves that the edit went through.
    EXPECT_EQ(l.roteiro.messages.size(), 0) << l.roteiro.lastMessage().toStdString();
    EXPECT_EQ(vencimento(guardado.sequencial()), prorrogado);
    EXPECT_EQ(vinculos(guardado.sequencial()), QStringLiteral("8590503/8590603"));
    EXPECT_EQ(
        sql(QStringLiteral("select numero_titulo from zorva_fin.titulo_receber where sequencial_titulo_receber = %1")
                .arg(guardado.sequencial())),
        QStringLiteral("G-1"));
}

TEST_F(ReceivableTitleSaveRules, AFailingLinkOrDueDateLeavesNeitherTitleNorLinks)
{
    Cenario c;
    struct Caso {
        const char *nome;
        const char *quebra; // makes the step fail
        const char *conserta;
    };
    // One case makes the link's insert raise through a trigger, the other swaps the due date
    // function for one that raises. Its repair drops the substitute before renaming the real one
    // back, because two functions cannot share a name and argument types.
    const Caso casos[] = {
        {"the link",
         "create function zorva_fin.teste_falha() returns trigger language plpgsql as "
         "$$ begin raise exception 'vínculo recusado'; end $$;"
         "create trigger teste_falha before insert on zorva_fin.relacionamento_titulo_receber "
         "for each row execute function zorva_fin.teste_falha()",
         "drop trigger teste_falha on zorva_fin.relacionamento_titulo_receber;"
         "drop function zorva_fin.teste_falha()"},
        {"the due date",
         "alter function zorva_fin.pkg_financeiro__vencimento_prorrogado(numeric, timestamp) "
         "rename to teste_prorrogado;"
         "create function zorva_fin.pkg_financeiro__vencimento_prorrogado(numeric, timestamp) returns timestamp "
         "language plpgsql as $$ begin raise exception 'calendário indisponível'; end $$",
         "drop function zorva_fin.pkg_financeiro__vencimento_prorrogado(numeric, timestamp);"
         "alter function zorva_fin.teste_prorrogado(numeric, timestamp) "
         "rename to pkg_financeiro__vencimento_prorrogado"},
    };
    for (const Caso &k : casos) {
        exec(QString::fromLatin1(k.quebra));
        // Made inside the loop, so each break is undone before the next case starts, also when a
        // check fails. Left in place, it would make later saves fail too.
        auto conserta = qScopeGuard([&] { exec(QString::fromLatin1(k.conserta)); });
        NotaAvulsaAberta avulsa(8590511);
        Lista l(c.empresa.codigo());
        l.w.avulsa = true;
        qint64 chave = 0;
        l.novo([&](TF_Titulo_Receber_Novo_Detalhe &e) {
            chave = l.q.fieldByName(QStringLiteral("CHAVE")).asId();
            preenche(l, c, diaUtil(c.hoje.addDays(20)));
            // Caught here, inside the dialog, because the guard around the button in novo would
            // otherwise take the error. ADD_FAILURE is reached only if the save went through
            // despite the broken step.
            try {
                e.B_GravaClick(e.B_Grava);
                ADD_FAILURE() << k.nome << ": saved";
            } catch (const platform::DatabaseError &) {
            }
        });
        // Counting both tables under the same key shows that the title and its link share one
        // transaction: whichever step fails, neither may remain.
        EXPECT_EQ(
            sql(QStringLiteral("select count(*) from zorva_fin.titulo_receber where sequencial_titulo_receber = %1")
                    .arg(chave)),
            QStringLiteral("0"))
            << k.nome;
        EXPECT_EQ(sql(QStringLiteral("select count(*) from zorva_fin.relacionamento_titulo_receber "
                                     "where sequencial_titulo_receber = %1")
                          .arg(chave)),
                  QStringLiteral("0"))
            << k.nome;
    }
}

TEST_F(ReceivableTitleSaveRules, ANewTitleIsStoredPendingApprovalByItsCreatorAndListedWithItsCurrencyAndCity)
{
    Cenario c;
    const QString cep = sql(QStringLiteral("select min(cep) from zorva_fin.cep"));
    // The expected city is read from the same postal code tables, so the test doesn't depend on
    // which codes the template holds.
    const QString cidade = sql(QStringLiteral("select ci.descricao from zorva_fin.cep c "
                                              "join zorva_fin.cidade ci on ci.id_cidade = c.codigo_cidade "
                                              "where c.cep = '%1'")
                                   .arg(cep));
    ClienteFinanceiro cliente{{QStringLiteral("Cliente Da Cidade Ltda"), QStringLiteral("CIDADE"),
                               QStringLiteral("11.222.333/0001-81"), cep, true}};
    Lista l(c.empresa.codigo());
    l.w.DBLookupComboBox1->setKeyValue(c.empresa.codigo());
    qint64 chave = 0;
    l.novo([&](TF_Titulo_Receber_Novo_Detalhe &e) {
        chave = l.q.fieldByName(QStringLiteral("CHAVE")).asId();
        preenche(l, c, diaUtil(c.hoje.addDays(30)));
        // The client typed and left, as the clerk does.
        l.campo("CODIGO_CLIENTE", cliente.codigo());
        // Setting the field runs no exit handler, so the edit is refreshed to show the new client
        // before its handler is called. preenche had left another client there.
        e.DBEdit_Cliente->refresh();
        e.DBEdit_ClienteExit();
        e.B_GravaClick(e.B_Grava);
    });
    EXPECT_EQ(sql(QStringLiteral("select situacao_aprovacao || ' ' || usuario_criacao "
                                 "|| ' ' || (data_criacao is not null) from zorva_fin.titulo_receber "
                                 "where sequencial_titulo_receber = %1")
                      .arg(chave)),
              QStringLiteral("P FATURISTA true"))
        << "pending approval, as the new row was, by the clerk who typed it";
    // The list shows what was stored, without reading it again.
    ASSERT_TRUE(l.q.locate(QStringLiteral("CHAVE"), chave));
    EXPECT_EQ(l.valor("CIFRA"), QStringLiteral("R$"));
    EXPECT_EQ(l.valor("CIDADE_CLIENTE"), cidade);
}

TEST_F(ReceivableTitleSaveRules, ANewTitleWhoseSaveFailsAfterThePostStaysNewAndPassesTheNewTitlesRulesAgain)
{
    Cenario c;
    JanelaEmissao janela(QStringLiteral("5"));
    // The trigger lets the title itself be written and fails on the link that follows, so the
    // error comes at a point where the row is already posted.
    exec(QStringLiteral("create function zorva_fin.teste_falha() returns trigger language plpgsql as "
                        "$$ begin raise exception 'vínculo recusado'; end $$;"
                        "create trigger teste_falha before insert on zorva_fin.relacionamento_titulo_receber "
                        "for each row execute function zorva_fin.teste_falha()"));
    bool quebrado = true;
    const auto conserta = [&quebrado] {
        // Called once inside the dialog, to let the second save pass, and again by the guard. The
        // exchange makes the second call do nothing; dropping the trigger twice would raise an
        // error.
        if (std::exchange(quebrado, false))
            exec(QStringLiteral("drop trigger teste_falha on zorva_fin.relacionamento_titulo_receber;"
                                "drop function zorva_fin.teste_falha()"));
    };
    auto limpa = qScopeGuard(conserta);
    NotaAvulsaAberta avulsa(8590512);
    Lista l(c.empresa.codigo());
    l.w.avulsa = true;
    l.w.DBLookupComboBox1->setKeyValue(c.empresa.codigo());
    qint64 chave = 0;
    l.novo([&](TF_Titulo_Receber_Novo_Detalhe &e) {
        chave = l.q.fieldByName(QStringLiteral("CHAVE")).asId();
        preenche(l, c, diaUtil(c.hoje.addDays(20)));
        EXPECT_THROW(e.B_GravaClick(e.B_Grava), platform::DatabaseError);
        // Going back to insert matters for the next attempt: a row left as merely edited would be
        // treated as a stored title and skip the checks meant for new ones. With no cached insert
        // left over, the title can't be written twice.
        EXPECT_EQ(l.q.state(), DatasetState::Insert) << "still the new title it was";
        EXPECT_FALSE(l.q.updatesPending()) << "its cached insert taken back";
        EXPECT_TRUE(l.w.habilitarDataEmissao(l.q));
        conserta();
        // The emission window of a new title is checked again.
        l.campo("DATA_EMISSAO", platform::makeDateTime(c.hoje.addDays(-6)));
        ui::guarded([&] { e.B_GravaClick(e.B_Grava); });
        EXPECT_TRUE(l.roteiro.lastMessage().startsWith(QStringLiteral("Data de Emissão não permitida!")))
            << l.roteiro.lastMessage().toStdString();
        l.campo("DATA_EMISSAO", platform::makeDateTime(c.hoje));
        e.B_GravaClick(e.B_Grava);
    });
    // The first "1" counts a single row after three attempts to save, and the second is its manual
    // mark.
    EXPECT_EQ(sql(QStringLiteral("select count(*) || ' ' || min(manual) from zorva_fin.titulo_receber "
                                 "where sequencial_titulo_receber = %1")
                      .arg(chave)),
              QStringLiteral("1 1"));
    EXPECT_EQ(sql(QStringLiteral("select count(*) from zorva_fin.relacionamento_titulo_receber "
                                 "where sequencial_titulo_receber = %1 and sequencial_nota_saida = 8590512")
                      .arg(chave)),
              QStringLiteral("1"));
}

TEST_F(ReceivableTitleSaveRules, TheInstalmentsOfAManualInvoiceAreLinkedToItAsTheListGoes)
{
    Cenario c;
    // Three titles for three outcomes: the first already has a link to the note, the second has
    // none, and the third is never recorded under key 33 and must stay without one.
    TituloReceber primeira(c.empresa), segunda(c.empresa), outra(c.empresa);
    exec(QStringLiteral("insert into zorva_fin.relacionamento_titulo_receber (sequencial_titulo_receber, "
                        "sequencial_nota_saida) values (%1, 8590521)")
             .arg(primeira.sequencial()));
    // The work table keeps each session's rows: the generator writes them on the library's.
    const auto registra = [](const QString &valores) {
        // The last argument sends the insert through the library's own session. Written on the
        // test's connection, these rows would not be seen by the list.
        TestDatabase::instance().exec(QStringLiteral("insert into zorva.clausula_in (chave, numero) values ") + valores,
                                      true);
    };
    const auto vinculo = [](const TituloReceber &t) {
        return sql(QStringLiteral("select string_agg(sequencial_nota_saida || '/' || coalesce(sequencial_pedido::text, "
                                  "'-'), ' ') from zorva_fin.relacionamento_titulo_receber "
                                  "where sequencial_titulo_receber = %1")
                       .arg(t.sequencial()));
    };
    {
        Lista l(c.empresa.codigo());
        // The list's creation cleared key 33; the instalment generator records its titles again.
        registra(QStringLiteral("(33, %1), (33, %2)").arg(primeira.sequencial()).arg(segunda.sequencial()));
        // The list reads the note and the order when it is destroyed at the closing brace, so they
        // only have to be set before that, and the links can be checked only after the block.
        l.w.vSeqNotaSaida = 8590521;
        l.w.vSeqPedido = 8590621;
    }
    EXPECT_EQ(vinculo(primeira), QStringLiteral("8590521/8590621")) << "the existing link takes the order";
    EXPECT_EQ(vinculo(segunda), QStringLiteral("8590521/8590621")) << "a link is made";
    EXPECT_EQ(vinculo(outra), QString()) << "not recorded under key 33";
    // Removed through the library's session as well, since that is the one that holds these rows.
    TestDatabase::instance().exec(QStringLiteral("delete from zorva.clausula_in where chave = 33"), true);
    // Order 0 is no order.
    {
        Lista l(c.empresa.codigo());
        registra(QStringLiteral("(33, %1)").arg(segunda.sequencial()));
        l.w.vSeqNotaSaida = 8590521;
        // The second title's link has order 8590621 from the round before. With 0 that order is
        // replaced by null, which the query shows as "-", rather than kept or stored as 0.
        l.w.vSeqPedido = 0;
    }
    EXPECT_EQ(vinculo(segunda), QStringLiteral("8590521/-"));
    TestDatabase::instance().exec(QStringLiteral("delete from zorva.clausula_in where chave = 33"), true);
}

} // namespace
