// Which fields of the receivable-title editor may be typed into: by the title's mode and origin,
// the clerk's right to change titles, the replication of data, the billing window, the approval of
// a manual title; the discount and the local company that an instruction changes (open again once
// it is deleted), the discount date by the discount, the currency of a title with receipts, the
// origins that may be chosen and the first field the clerk types into.
#include "Builders.h"
#include "EditorNoTitulo.h"
#include "Logistica.h"
#include "TestDatabase.h"
#include "U_Titulo_Receber_Novo.h"
#include "U_Titulo_Receber_Novo_Detalhe.h"
#include "U_ZORVA.h"
#include "controls/DBComboBox.h"
#include "controls/DBDateEdit.h"
#include "controls/DBEdit.h"
#include "controls/DBRadioGroup.h"
#include "controls/ToolBar.h"
#include "ui/Guard.h"
#include "ui/ScriptedUi.h"

#include <QScopeGuard>
#include <QTabWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace testing_support;
namespace ui = platform::ui;
using platform::db::DatasetState;

namespace {

// Builds a title in the test database, opens it in the receivable-title editor and checks which
// controls accept input. A `Cenario` stores the company, client, species, account and title, and a
// test then adds what its case needs (an approval, a right, instructions, a receipt) with plain
// SQL. `Lista` is made after that, and its `mostra` hands the open editor to a lambda holding the
// checks. Scope guards and `DireitoAlterar` undo shared changes when the scope ends, so the order
// of the locals matters: the last one made is the first undone.
QString sql(const QString &s)
{
    return TestDatabase::instance().scalar(s);
}
void exec(const QString &s)
{
    TestDatabase::instance().exec(s);
}

class ReceivableTitleFieldAccess : public testing::Test {
protected:
    // GoogleTest runs this once, before the first test of the suite, so the library is attached
    // before a test builds its windows.
    static void SetUpTestSuite() { attachLibrary(); }
};

// Members are built in the order written and destroyed in reverse, so the title goes before the
// client, species, account and company whose codes it holds. Keep `titulo` last.
struct Cenario {
    Empresa empresa;
    ClienteFinanceiro cliente{{QStringLiteral("Cliente Do Acesso Ltda"), QStringLiteral("ACESSO"),
                               QStringLiteral("12.345.678/0001-95"), QString(), true}};
    EspecieTitulo especie{{0, QStringLiteral("TAC")}};
    Empenho receita{{0, QStringLiteral("RECEITA DE TESTE"), 20}};
    // Held by pointer because its data is put together in the constructor body, once the other
    // members have their codes.
    std::unique_ptr<TituloReceber> titulo;
    explicit Cenario(const QString &origem = QStringLiteral("D"))
    {
        TituloReceberDados d;
        d.numero = QStringLiteral("A-1");
        d.origem = origem;
        d.cliente = cliente.codigo();
        d.especieTitulo = especie.sequencial();
        d.empenho = receita.codigo();
        d.emissao = QDate::currentDate().addDays(-3);
        d.vencimento = QDate::currentDate().addDays(30);
        // A discount of 5 with a date ten days ahead is the starting state of the discount tests:
        // both values are present, so clearing or locking them shows.
        d.desconto = QStringLiteral("5");
        d.dataDesconto = QDate::currentDate().addDays(10);
        titulo = std::make_unique<TituloReceber>(empresa, d);
    }
    qint64 chave() const { return titulo->sequencial(); }
};

struct Lista : EditorNoTitulo {
    explicit Lista(const Cenario &c) : EditorNoTitulo(c.empresa.codigo(), c.chave()) {}
};

// Whether the clerk can type into the control: enabled and not read-only.
bool livre(QWidget *w)
{
    // The cast yields null for a widget that is not a data control; such a widget counts as open
    // on its enabled state alone. A read-only data control is closed even while enabled. `w`
    // itself must not be null.
    const auto *d = dynamic_cast<platform::controls::DataControl *>(w);
    return w->isEnabled() && !(d && d->isReadOnly());
}

// The right of the test's login to change stored titles, for the scope.
class DireitoAlterar {
public:
    // The old value is read in the initialiser, before `define` overwrites it. A null right is
    // read as '-', which `define` turns back into null through `nullif`, so null, '0' and '1' each
    // come back as they were.
    explicit DireitoAlterar(const QString &valor)
        : m_antes(sql(QStringLiteral("select coalesce(alterar_titulo, '-') from zorva_rh.funcionario "
                                     "where username = '%1'")
                          .arg(UsuarioBanco())))
    {
        define(valor);
    }
    // Puts the old right back, since the employee row belongs to the login and outlives the test's
    // own title.
    ~DireitoAlterar() { define(m_antes); }

private:
    static void define(const QString &v)
    {
        exec(QStringLiteral("update zorva_rh.funcionario set alterar_titulo = nullif('%1', '-') where username = '%2'")
                 .arg(v, UsuarioBanco()));
    }
    QString m_antes;
};

TEST_F(ReceivableTitleFieldAccess, FieldsOpenByModeOriginRightReplicationBillingWindowAndApproval)
{
    struct Caso {
        const char *nome;
        const char *origem;
        bool novo = false;
        const char *direito = "1";
        bool replicacao = false;
        bool janelaFaturamento = false;
        // Left null, the title keeps the values it was built with and the update in the loop is
        // skipped.
        const char *situacaoManual = nullptr; // MANUAL 1 with this approval situation
        // Typed into: the value, the client (and its lookup), the species, the company, the due date.
        QString esperado;
    };
    // Each row differs from a neighbour in as little as one condition. Billing, for instance,
    // opens "especie empresa"; an open billing window adds "valor", while replication takes
    // "empresa" away.
    const Caso casos[] = {
        {"a new title", "D", true, "1", false, false, nullptr, "valor cliente especie empresa vencimento"},
        {"billing", "F", false, "1", false, false, nullptr, "especie empresa"},
        {"billing while its window is open", "F", false, "1", false, true, nullptr, "valor especie empresa"},
        {"billing with replication", "F", false, "1", true, false, nullptr, "especie"},
        {"monthly fees", "M", false, "1", false, false, nullptr, "especie empresa"},
        {"Diversos with the right", "D", false, "1", false, false, nullptr, "valor cliente especie empresa vencimento"},
        {"Diversos without the right", "D", false, "0", false, false, nullptr, "especie empresa"},
        {"a forecast keeps its client", "P", false, "1", false, false, nullptr, "valor especie empresa vencimento"},
        {"a manual title awaiting approval", "D", false, "1", false, false, "N", "especie empresa"},
        {"a manual title approved", "D", false, "1", false, false, "A", "especie empresa"},
        {"a manual title pending approval", "D", false, "1", false, false, "P",
         "valor cliente especie empresa vencimento"},
    };
    for (const Caso &k : casos) {
        // A fresh title for each row, so that an approval or origin set for one case cannot leak
        // into the next.
        Cenario c{QString::fromLatin1(k.origem)};
        if (k.situacaoManual)
            exec(QStringLiteral("update zorva_fin.titulo_receber set manual = 1, situacao_aprovacao = '%1' "
                                "where sequencial_titulo_receber = %2")
                     .arg(QLatin1String(k.situacaoManual))
                     .arg(c.chave()));
        DireitoAlterar direito{QString::fromLatin1(k.direito)};
        Configuracao replicacao("utiliza_replicacao_dados", k.replicacao ? QStringLiteral("1") : QStringLiteral("0"));
        logistica::FaturamentoNotaSaida janela;
        if (k.janelaFaturamento)
            F_Faturamento_Nota_Saida = &janela;
        // Declared after `janela`, so it runs first and the global pointer is null again before
        // the window it points to is destroyed.
        auto fecha = qScopeGuard([] { F_Faturamento_Nota_Saida = nullptr; });
        // Made after the title's update, the right, the setting and the window pointer, so the
        // editor opens with the whole case in place.
        Lista l(c);
        l.mostra(k.novo, [&](TF_Titulo_Receber_Novo_Detalhe &e) {
            // The names are collected in a fixed order (value, client, species, company, due
            // date), and the table must list them in that order because the joined text is
            // compared as a whole.
            QStringList abertos;
            if (livre(e.DBEdit_Valor))
                abertos << QStringLiteral("valor");
            if (livre(e.DBEdit_Cliente)) {
                abertos << QStringLiteral("cliente");
                EXPECT_TRUE(e.b_Cliente->isEnabled()) << k.nome;
            }
            if (livre(e.DBEdit_Especie))
                abertos << QStringLiteral("especie");
            if (livre(e.DBEdit_Empresa))
                abertos << QStringLiteral("empresa");
            if (livre(e.DBDateEdit_Vencimento))
                abertos << QStringLiteral("vencimento");
            EXPECT_EQ(abertos.join(u' '), k.esperado) << k.nome;
            // Only a new title chooses its origin, between "Diversos" and "Previsões".
            QString origens;
            // Gathers the indexes of the enabled choices as text: choices 0 and 1 give "01", and a
            // third enabled one would give "012" and fail. A stored title must give an empty text.
            for (int i = 0; i < e.RevizuDBRadioGroup1->items().size(); ++i)
                if (e.RevizuDBRadioGroup1->isItemEnabled(i))
                    origens += QString::number(i);
            EXPECT_EQ(origens, k.novo ? QStringLiteral("01") : QString()) << k.nome;
        });
    }
}

TEST_F(ReceivableTitleFieldAccess, AnInstructionLocksTheFieldItChangesUntilItIsDeleted)
{
    Cenario c;
    // Two instructions on the same title, one whose field code is T and one whose code is L. The
    // checks below tie T to the discount and L to the local company; separate keys let them be
    // deleted one at a time.
    exec(QStringLiteral("insert into zorva_fin.instrucao_cobranca (codigo_instrucao_cobranca, descricao, "
                        "campo_modificacao) values (8590901, 'DESCONTO DE TESTE', 'T'), "
                        "(8590902, 'UNIDADE DE TESTE', 'L');"
                        "insert into zorva_fin.instrucao_titulo (sequencial_instrucao_receber, "
                        "sequencial_titulo_receber, codigo_instrucao_cobranca) values "
                        "(8590911, %1, 8590901), (8590912, %1, 8590902)")
             .arg(c.chave()));
    // The title's instructions go before the kinds they refer to, and the guard, declared after
    // `c`, runs before the title itself is removed.
    auto limpa = qScopeGuard([] {
        exec(QStringLiteral("delete from zorva_fin.instrucao_titulo where codigo_instrucao_cobranca in "
                            "(8590901, 8590902);"
                            "delete from zorva_fin.instrucao_cobranca where codigo_instrucao_cobranca in "
                            "(8590901, 8590902)"));
    });
    Lista l(c);
    l.mostra(false, [&](TF_Titulo_Receber_Novo_Detalhe &e) {
        EXPECT_TRUE(e.PossuiInstrucaoCampo(QStringLiteral("t"))) << "the code in any case";
        EXPECT_FALSE(e.DBEdit_Desconto->isEnabled());
        EXPECT_FALSE(e.DBDateEdit_Desconto->isEnabled());
        EXPECT_FALSE(e.DBEdit_Local->isEnabled());
        EXPECT_FALSE(e.b_Local->isEnabled());
        // The first field the clerk types into is then the company.
        e.FocaPrimeiroCampo();
        // `focusWidget` of the editor gives the child that last received `setFocus`, so the check
        // does not depend on the window being active on the desktop.
        EXPECT_EQ(e.focusWidget(), e.DBEdit_Empresa);
        // The discount's instruction deleted: its fields open at the next tab change, the local
        // company's stays locked.
        exec(QStringLiteral("delete from zorva_fin.instrucao_titulo where sequencial_instrucao_receber = 8590911"));
        // The locks are worked out again on a change of tab, so the page has to differ from the
        // current one. Setting the same page twice would change nothing, which is why the second
        // deletion is followed by a move back to the first tab.
        e.PageControl1->setCurrentWidget(e.TabSheet2);
        EXPECT_TRUE(e.DBEdit_Desconto->isEnabled());
        EXPECT_FALSE(e.DBEdit_Local->isEnabled());
        exec(QStringLiteral("delete from zorva_fin.instrucao_titulo where sequencial_instrucao_receber = 8590912"));
        e.PageControl1->setCurrentWidget(e.TabSheet1);
        EXPECT_TRUE(e.DBEdit_Local->isEnabled());
        e.FocaPrimeiroCampo();
        // With its instruction gone the local company is open again and takes the first focus,
        // ahead of the company that stood in for it above.
        EXPECT_EQ(e.focusWidget(), e.DBEdit_Local);
    });
}

TEST_F(ReceivableTitleFieldAccess, TheDiscountDateFollowsTheDiscount)
{
    Cenario c;
    Lista l(c);
    l.mostra(false, [&](TF_Titulo_Receber_Novo_Detalhe &e) {
        // Reads the date from the dataset and not from the control, so the checks see what would
        // be stored.
        const auto data = [&] { return l.q.fieldByName(QStringLiteral("DATA_DESCONTO")).asString(); };
        // A discount of 5 keeps its date, open.
        EXPECT_FALSE(data().isEmpty());
        EXPECT_TRUE(livre(e.DBDateEdit_Desconto));
        // Leaving the field with a discount other than zero must change nothing.
        e.DBEdit_DescontoExit();
        EXPECT_FALSE(data().isEmpty());
        EXPECT_TRUE(livre(e.DBDateEdit_Desconto));
        // A discount of 0 (or none) clears and locks it; entering the discount opens it again.
        l.q.fieldByName(QStringLiteral("DESCONTO")).clear();
        e.DBEdit_DescontoExit();
        // The exit turns an empty discount into a stored 0, then treats it as no discount: the
        // date is emptied and its control locked.
        EXPECT_EQ(l.q.fieldByName(QStringLiteral("DESCONTO")).asString(), QStringLiteral("0"));
        EXPECT_TRUE(data().isEmpty());
        EXPECT_FALSE(livre(e.DBDateEdit_Desconto));
        // The date opens on entering the discount, while its value is still 0, so the clerk can go
        // on to the date after typing.
        e.DBEdit_DescontoEnter();
        EXPECT_TRUE(livre(e.DBDateEdit_Desconto));
    });
}

TEST_F(ReceivableTitleFieldAccess, ATitleWithReceiptsKeepsItsCurrency)
{
    // A new title for each pass: the first has no receipt and serves as the control, the second
    // gets one of 10 before the editor opens.
    for (const bool recebido : {false, true}) {
        Cenario c;
        if (recebido)
            exec(QStringLiteral("insert into zorva_fin.recebimento_titulo (id_recebimento_titulo, "
                                "sequencial_titulo_receber, data_recebimento, valor, valor_liquido) "
                                "values (nextval('zorva_fin.sq_recebimento_titulo'), %1, current_date, 10, 10)")
                     .arg(c.chave()));
        Lista l(c);
        l.mostra(false, [&](TF_Titulo_Receber_Novo_Detalhe &e) {
            EXPECT_EQ(e.DBEdit_Moeda->isEnabled(), !recebido);
            // The currency's lookup is switched by a flag of its own, so it is checked beside the
            // field; locking the field alone would still leave the lookup on.
            EXPECT_EQ(e.PesquisaMoedaLigada, !recebido);
        });
    }
}

} // namespace
