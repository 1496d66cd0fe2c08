// "Instruções" in-process under the scripted seam: the searches (each operator on a text, a number
// and a date column under the case buttons, the periods, the closed load folders, typed quotes and
// SQL words and a column that is no field of the list as plain data), "Pesquisar e Incluir"
// adding searches up without the pending titles, adding with the complement kinds and several
// selected titles, a change of collection type with its account checks, removing, confirming in
// one transaction, and return mode: the amount of a whole return stored as a plain number, the
// rows linked to the return in the wizard's transaction and the close check taking back only this
// return's instructions.
#include "Builders.h"
#include "ContasReceber.h"
#include "InstrucaoTitulo.h"
#include "TestDatabase.h"
#include "U_Instrucao_Titulo.h"
#include "U_Instrucao_Titulo_Detalhe.h"
#include "U_ZORVA.h"
#include "controls/DBComboBox.h"
#include "controls/DBDateEdit.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBMemo.h"
#include "controls/ToolBar.h"
#include "db/MemoryDataset.h"
#include "db/Query.h"
#include "db/Statements.h"
#include "db/Transaction.h"
#include "ui/Guard.h"
#include "ui/ScriptedUi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// GoogleTest looks PrintTo up in the namespace of the printed type, so this overload has to sit
// where QString lives: a namespace if Qt was configured with one, the global one otherwise. With
// it a failed comparison shows the text in quotes instead of a dump of the object.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

using namespace testing_support;
namespace ui = platform::ui;

namespace {

// Returns the first value of a query as text, so counts are compared as "3" and not as 3. The
// return-mode test reads through BaseDados() instead, because its rows are still uncommitted.
QString sql(const QString &s)
{
    return TestDatabase::instance().scalar(s);
}
void exec(const QString &s)
{
    TestDatabase::instance().exec(s);
}

// Ties test rows to a scope: the insert runs on construction and the removal on destruction, so
// rows go away even when an ASSERT leaves the test early. Two objects in one scope are undone in
// the reverse of their declaration order.
struct Linhas {
    QString remove;
    Linhas(const QString &insere, const QString &remove_) : remove(remove_) { exec(insere); }
    ~Linhas()
    {
        // An empty removal runs no SQL at all, which `pasta` in Cenario uses.
        if (!remove.isEmpty())
            exec(remove);
    }
};

class InstructionWindow : public testing::Test {
protected:
    // Runs once before the first test of the suite, not once per test.
    static void SetUpTestSuite() { attachLibrary(); }
};

// Instruction types 8721 (a date), 8722 (a change of collection type), 8723 (no entry), 8724 (a
// number), 8725 (no complement), 8726 (goes to the bank); the collection type 8721 "CO" of bank 748
// and 8722 "CO" without a bank; an account of bank 748 of the company; two clients, one with a
// quote in its name; three open titles of the company, two of them on a closed load list.
struct Cenario {
    // The members are built in the order they are declared and each later one uses codes from
    // earlier ones: `base` needs the company and both title kinds, the titles need the company,
    // the clients and the kinds, and `pasta` needs the titles. Reordering them would read objects
    // that do not exist yet.
    Empresa empresa;
    ClienteFinanceiro janela{{QStringLiteral("CLIENTE JANELA LTDA"), QStringLiteral("JANELA"),
                              QStringLiteral("45.210.338/0001-91"), QString()}};
    ClienteFinanceiro avila{
        {QStringLiteral("D'AVILA CARNES"), QStringLiteral("AVILA"), QStringLiteral("12.345.678/0001-95"), QString()}};
    EspecieTitulo trb{{0, QStringLiteral("TRB"), QStringLiteral("DUPLICATA TRB")}};
    EspecieTitulo trc{{0, QStringLiteral("TRC"), QStringLiteral("DUPLICATA TRC")}};
    // Read once, so the titles' dates and the periods the tests search by are offsets from the
    // same day. It must stay above w1, w2 and w3, because titulo() reads it while the scenario is
    // still being built.
    const QDate hoje = QDate::currentDate();
    // %1 is the company, %2 and %3 the two title kinds. The inserts go from parent to child
    // (agency, then account; load list, then its item) and the removal goes the other way round.
    // The removal also empties zorva.clausula_in, where searches and confirmations leave title
    // keys, and drops every instruction with a code from 8721 to 8726, including those a test
    // confirmed or inserted itself.
    Linhas base{
        QStringLiteral(
            "insert into zorva_fin.instrucao_cobranca (codigo_instrucao_cobranca, descricao, campo_modificacao, "
            "  complemento, tipo_complemento, gera_remessa, visivel_titulo_receber) values "
            "  (8721, 'PRORROGAR', null, 1, 'D', 1, 1), (8722, 'MUDAR ESPECIE', 'I', 1, 'C', 0, 0), "
            "  (8723, 'SUSTAR PROTESTO', null, 1, 'V', 1, 1), (8724, 'ABATIMENTO', null, 1, 'N', 1, 1), "
            "  (8725, 'BAIXAR', null, 0, null, 0, 1), (8726, 'REMESSA', null, 0, null, 1, 1);"
            "insert into zorva_fin.especie_cobranca (id_especie_cobranca, descricao, tipo, codigo_banco, "
            "  percentual_mora_diaria, multa, cobranca_eletronica) values "
            "  (8721, 'COBRANCA 748', 'CO', 748, 0.5, 2, 1), (8722, 'COBRANCA SEM BANCO', 'CO', null, 0, 0, 0);"
            "insert into zorva_fin.agencia (sequencial_agencia, codigo_banco, codigo_agencia, nome) "
            "  values (8721, 748, '0872', 'Agência Instruções');"
            "insert into zorva_fin.conta_corrente (sequencial_conta_corrente, codigo_banco, numero_conta, "
            "  sequencial_agencia, nome, ativa, codigo_empresa) values (8721, 748, '87210', 8721, "
            "  'Conta Instruções', 'S', %1);"
            "update zorva_fin.especie_titulo set remessa_bancaria = 1 where sequencial_especie_titulo in (%2, %3);"
            "insert into zorva_ven.romaneio (sequencial_romaneio, codigo_empresa, data_baixa) "
            "  values (8721, %1, current_date - 1);"
            "insert into zorva_ven.item_romaneio values (8721, 8721, 8721)")
            .arg(empresa.codigo())
            .arg(trb.sequencial())
            .arg(trc.sequencial()),
        QStringLiteral(
            "delete from zorva_ven.item_romaneio where sequencial_item_romaneio = 8721;"
            "delete from zorva_ven.romaneio where sequencial_romaneio = 8721;"
            "delete from zorva.clausula_in;"
            "delete from zorva_fin.instrucao_titulo where codigo_instrucao_cobranca between 8721 and 8726;"
            "delete from zorva_fin.conta_corrente where sequencial_conta_corrente = 8721;"
            "delete from zorva_fin.agencia where sequencial_agencia = 8721;"
            "delete from zorva_fin.especie_cobranca where id_especie_cobranca in (8721, 8722);"
            "delete from zorva_fin.instrucao_cobranca where codigo_instrucao_cobranca between 8721 and 8726")};
    // The three titles differ in each thing a search can ask for: values 100.00, 250.50 and
    // 999.99, due in 10, 20 and 30 days, issued 10, 5 and 1 days ago, with kinds TRB, TRC and
    // none. The tests' expected lists and totals rest on these numbers; all three values together
    // make 1350.49.
    TituloReceber w1{empresa, titulo("W-1", "100.00", 10, -10, janela.codigo(), trb.sequencial())};
    TituloReceber w2{empresa, titulo("W-2", "250.50", 20, -5, avila.codigo(), trc.sequencial())};
    TituloReceber w3{empresa, titulo("W-3", "999.99", 30, -1, janela.codigo(), 0)};
    // Only W-1 and W-2 are linked to order 8721. That link puts them in the closed-folder search
    // and in the list of return mode; W-3 stays out of both.
    Linhas pasta{QStringLiteral("insert into zorva_fin.relacionamento_titulo_receber (sequencial_titulo_receber, "
                                "sequencial_pedido) values (%1, 8721), (%2, 8721)")
                     .arg(w1.sequencial())
                     .arg(w2.sequencial()),
                 QString()};

    // `vence` and `emitido` are day offsets from `hoje`, so a negative `emitido` lies in the past.
    // It is called from member initialisers, so it may use only members declared above the titles.
    TituloReceberDados titulo(const char *numero, const char *valor, int vence, int emitido, qint64 cliente,
                              qint64 especie) const
    {
        TituloReceberDados d;
        d.numero = QLatin1String(numero);
        d.valor = QLatin1String(valor);
        d.cliente = cliente;
        d.especieTitulo = especie;
        d.especieCobranca = 8721;
        d.banco = 1;
        d.emissao = hoje.addDays(emitido);
        d.vencimento = hoje.addDays(vence);
        d.numeroBanco = QStringLiteral("NB-") + QLatin1String(numero);
        return d;
    }
};

// The window shown standalone on the scenario's company.
struct Janela {
    // Declared before the window, so the script is in place when the window is made and is still
    // there while the window is destroyed.
    ui::ScriptedUi roteiro;
    std::unique_ptr<TF_Instrucao_Titulo> w_;
    TF_Instrucao_Titulo &w;
    // Normal mode chooses the scenario's company and runs one search, so a test starts with all
    // three titles listed. Return mode runs no search: its list comes from the titles of `pedido`.
    explicit Janela(const Cenario &c, bool devolucao = false, qint64 pedido = 0)
        : w_(ui::make<TF_Instrucao_Titulo>()), w(*w_)
    {
        F_Instrucao_Titulo = &w;
        w.devolucao = devolucao;
        if (devolucao) {
            // The query is closed before its SQL is replaced, and the order is bound before it is
            // opened again. All of this happens before show(), so the window appears with the
            // return's titles already in its list.
            w.Q_Titulo->close();
            w.Q_Titulo->setSql(TF_Instrucao_Titulo::SqlTitulosDoPedido());
            w.Q_Titulo->paramByName(QStringLiteral("SEQUENCIAL_PEDIDO")).setValue(pedido);
            w.Q_Titulo->open();
        }
        w.show();
        if (!devolucao) {
            w.DBLookupComboBox1->setKeyValue(c.empresa.codigo());
            ui::guarded([this] { w.B_PesquisaClick(w.B_Pesquisa); });
        }
    }
    // The body runs before the members are destroyed, so the global pointer is already null when
    // the window goes away.
    ~Janela() { F_Instrucao_Titulo = nullptr; }
    QStringList numeros()
    {
        QStringList l;
        for (platform::db::RecordWalk r(*w.Q_Titulo); r.next();)
            l << w.Q_Titulo->fieldByName(QStringLiteral("Numero")).asString();
        // Sorted, so the expectations do not depend on the order of the grid. An empty list joins
        // to an empty string, which compares equal to the QString() used for "nothing found".
        l.sort();
        return l;
    }
    // Sets every search control, because one window serves many searches and a value left from the
    // previous one would change the result. A null `caixa` leaves all three case buttons
    // unchecked.
    void filtro(const QString &coluna, const QString &operador, const QString &palavra, QRadioButton *caixa)
    {
        w.ComboBox1->setCurrentText(coluna);
        w.ComboBox2->setCurrentText(operador);
        w.Edit_Palavra->setText(palavra);
        for (QRadioButton *r : {w.RadioMaiusculas, w.RadioMinusculas, w.RadioIdentico}) {
            // Qt does not let the checked button of an exclusive group be unchecked directly, so
            // exclusivity is lifted for the change and restored afterwards.
            r->setAutoExclusive(false);
            r->setChecked(r == caixa);
            r->setAutoExclusive(true);
        }
    }
    void instrucao(int codigo)
    {
        // Setting the text from code does not move the focus, so the exit handler that looks the
        // instruction up is called by hand.
        w.Edit_Instrucao->setText(QString::number(codigo));
        ui::guarded([this] { w.Edit_InstrucaoExit(w.Edit_Instrucao); });
    }
    // Selects the grid rows of the given titles and leaves the dataset on the first of them.
    // `alvo` must not be empty, since its first entry is read.
    void seleciona(const QStringList &alvo)
    {
        QList<int> linhas;
        for (platform::db::RecordWalk r(*w.Q_Titulo); r.next();)
            if (alvo.contains(w.Q_Titulo->fieldByName(QStringLiteral("Numero")).asString()))
                linhas << w.Q_Titulo->recNo() - 1;
        // The rows are collected during the walk and selected only after it has ended. Record
        // numbers count from 1 and grid rows from 0, hence the minus one above.
        for (int i : linhas)
            w.DBGrid1->selectRow(i);
        w.Q_Titulo->first();
        // The eof test ends the search when the title is not listed; the cursor then stands at the
        // end and not on a title.
        while (!w.Q_Titulo->eof() && w.Q_Titulo->fieldByName(QStringLiteral("Numero")).asString() != alvo.first())
            w.Q_Titulo->next();
    }
    // Gives "number/complement" for each pending row, unsorted on purpose: the tests also check
    // the order in which rows were added. A date brings its own slashes, as in "W-1/15/03/2027".
    QStringList pendentes()
    {
        QStringList l;
        for (platform::db::RecordWalk r(*w.Q_Instrucao); r.next();)
            l << w.Q_Instrucao->fieldByName(QStringLiteral("NUMERO_TITULO")).asString() + u'/' +
                     w.Q_Instrucao->fieldByName(QStringLiteral("COMPLEMENTO")).asString();
        return l;
    }
    // Adds with the dialog answered by `passo` (its modal result).
    void adiciona(std::function<int(TF_Instrucao_Titulo_Detalhe &)> passo = {})
    {
        // Without a step no answer is scripted here: either the caller has already scripted one or
        // the test expects no dialog. The cast holds only while the modal window that opens is the
        // instruction detail dialog.
        if (passo)
            roteiro.onModal([passo](QDialog &d) { return passo(static_cast<TF_Instrucao_Titulo_Detalhe &>(d)); });
        ui::guarded([this] { w.B_AdicionaClick(w.B_Adiciona); });
    }
};

// Types the complement (digits only into a date's mask) and the observation, then "OK".
int complementa(TF_Instrucao_Titulo_Detalhe &d, const QString &texto)
{
    // Selecting everything first makes the typed text replace what is there, so the function can
    // be called twice on the same dialog.
    d.DBMemo1->setFocus();
    d.DBMemo1->selectAll();
    QTest::keyClicks(d.DBMemo1, QStringLiteral("Pedido do cliente"));
    d.DBEdit1->setFocus();
    d.DBEdit1->selectAll();
    QTest::keyClick(d.DBEdit1, Qt::Key_Delete);
    // In a masked edit the typed digits fill the places from the cursor on, so it has to start at
    // the left.
    d.DBEdit1->home(false);
    // The mask supplies the slashes itself: "15/03/2027" is typed as "15032027". Without a mask
    // the text goes in as it is, for example "-5".
    QTest::keyClicks(d.DBEdit1, d.DBEdit1->inputMask().isEmpty() ? texto : QString(texto).remove(u'/'));
    // Calling B_OKClick directly does not move the focus as a real click can, so the edit is left
    // first and gets its focus-out event before OK reads the complement.
    d.DBMemo1->setFocus();
    ui::guarded([&d] { d.B_OKClick(d.B_OK); });
    // Everything but mrOk is reported as mrCancel, so a test can assert that OK was refused and
    // then try again while the dialog is still open.
    return d.modalResult() == ui::mrOk ? ui::mrOk : ui::mrCancel;
}

// Lists a title's stored instructions by key as code/complement/observation/account. concat_ws
// skips nulls, so a missing observation leaves no empty place, while a missing account shows as
// "-": instruction 8723 without an observation reads "8723/./-".
QString instrucoes(qint64 titulo)
{
    return sql(QStringLiteral("select string_agg(concat_ws('/', codigo_instrucao_cobranca, complemento, observacao, "
                              "coalesce(seq_conta_corrente::text, '-')), ',' order by sequencial_instrucao_receber) "
                              "from zorva_fin.instrucao_titulo where sequencial_titulo_receber = %1")
                   .arg(titulo));
}

// Each operator on a text, a number and a date column, under the three case buttons, finds its
// titles; a quote, ";" and SQL words are plain text and a column that is no field of the list
// filters nothing.
TEST_F(InstructionWindow, SearchesFindTheirTitlesByColumnOperatorAndCase)
{
    Cenario c;
    Janela j(c);
    EXPECT_EQ(j.w.ComboBox1->currentText(), QStringLiteral("Favorecido"));
    EXPECT_EQ(j.w.ComboBox2->currentText(), QStringLiteral("Contendo"));
    // The first search has no word typed, and an empty word filters nothing.
    EXPECT_EQ(j.numeros(), QString("W-1,W-2,W-3").split(u','));
    // The date searches take their word in ISO form. Day 20 is exactly W-2's due date, so it tests
    // the border: ">=" has to include W-2 and "<" has to leave it out.
    const QString daqui20 = c.hoje.addDays(20).toString(Qt::ISODate);
    struct Caso {
        const char *coluna, *operador;
        QString palavra;
        QRadioButton *caixa;
        QString esperado;
    };
    // Lower-case "janela" finds the upper-case names under RadioMaiusculas, while under
    // RadioIdentico "janela ltda" finds nothing. "<=" with 250.50 includes W-2 itself. "Iniciado"
    // on a number compares its text, so "99" finds 999.99.
    const Caso casos[] = {
        {"Favorecido", "Contendo", QStringLiteral("janela"), j.w.RadioMaiusculas, QStringLiteral("W-1,W-3")},
        {"Favorecido", "Iniciado", QStringLiteral("D'A"), j.w.RadioMinusculas, QStringLiteral("W-2")},
        {"Favorecido", "Finalizado", QStringLiteral("JANELA LTDA"), j.w.RadioIdentico, QStringLiteral("W-1,W-3")},
        {"Favorecido", "Finalizado", QStringLiteral("janela ltda"), j.w.RadioIdentico, QString()},
        {"Numero", "=", QStringLiteral("W-2"), nullptr, QStringLiteral("W-2")},
        {"Numero", "<>", QStringLiteral("W-2"), nullptr, QStringLiteral("W-1,W-3")},
        {"Valor", ">", QStringLiteral("200"), nullptr, QStringLiteral("W-2,W-3")},
        {"Valor", "<=", QStringLiteral("250.50"), nullptr, QStringLiteral("W-1,W-2")},
        {"Valor", "Iniciado", QStringLiteral("99"), nullptr, QStringLiteral("W-3")},
        {"Vencimento", ">=", daqui20, nullptr, QStringLiteral("W-2,W-3")},
        {"Vencimento", "<", daqui20, nullptr, QStringLiteral("W-1")},
        {"Numero", "Contendo", QStringLiteral("W'; DELETE FROM zorva_fin.titulo_receber; --"), j.w.RadioMaiusculas,
         QString()},
    };
    for (const Caso &k : casos) {
        j.filtro(QLatin1String(k.coluna), QLatin1String(k.operador), k.palavra, k.caixa);
        ui::guarded([&j] { j.w.B_PesquisaClick(j.w.B_Pesquisa); });
        // The message names the case, since all of them fail on this same line.
        EXPECT_EQ(j.numeros().join(u','), k.esperado)
            << k.coluna << ' ' << k.operador << ' ' << k.palavra.toStdString();
    }
    // The last search word held a DELETE on this table; the three titles are still there.
    EXPECT_EQ(sql(QStringLiteral("select count(*) from zorva_fin.titulo_receber where numero_titulo like 'W-%'")),
              QStringLiteral("3"));
    // a column that is not one of the list's fields is no filter
    j.w.ComboBox1->addItem(QStringLiteral("\"Chave\" = 0 OR 1"));
    j.filtro(QStringLiteral("\"Chave\" = 0 OR 1"), QStringLiteral("="), QStringLiteral("1"), nullptr);
    ui::guarded([&j] { j.w.B_PesquisaClick(j.w.B_Pesquisa); });
    EXPECT_EQ(j.numeros().join(u','), QStringLiteral("W-1,W-2,W-3"));
}

// The period on due and issue dates, and the closed folders with and without the title kind and
// without the titles that have an instruction going to the bank.
TEST_F(InstructionWindow, PeriodsAndClosedFoldersChooseTheBase)
{
    Cenario c;
    Janela j(c);
    const auto pesquisa = [&j] { ui::guarded([&j] { j.w.B_PesquisaClick(j.w.B_Pesquisa); }); };
    // setChecked does not emit clicked, so the click handler is called by hand here and for the
    // other check boxes.
    j.w.CheckBox1->setChecked(true);
    j.w.CheckBox1Click(j.w.CheckBox1);
    // The titles fall due on days 10, 20 and 30, so days 15 to 25 hold only W-2.
    j.w.DateEdit1->setDate(c.hoje.addDays(15));
    j.w.DateEdit2->setDate(c.hoje.addDays(25));
    pesquisa();
    EXPECT_EQ(j.numeros().join(u','), QStringLiteral("W-2")) << "due dates";
    j.w.RadioEmissao->setChecked(true);
    // Issued 10, 5 and 1 days ago, so the period from 6 days ago to yesterday leaves out W-1 and
    // includes W-3 on its last day.
    j.w.DateEdit1->setDate(c.hoje.addDays(-6));
    j.w.DateEdit2->setDate(c.hoje.addDays(-1));
    pesquisa();
    EXPECT_EQ(j.numeros().join(u','), QStringLiteral("W-2,W-3")) << "issue dates";

    j.w.CheckBox2->setChecked(true);
    j.w.CheckBox2Click(j.w.CheckBox2);
    // The folder search switches the period off. W-1, which the issue period had left out, is
    // therefore back in the next result.
    EXPECT_FALSE(j.w.CheckBox1->isChecked());
    pesquisa();
    EXPECT_EQ(j.numeros().join(u','), QStringLiteral("W-1,W-2")) << "closed folders";
    j.w.CheckBox3->setChecked(true);
    j.w.CheckBox3Click(j.w.CheckBox3);
    j.w.Edit_EspecieTitulo->setText(QStringLiteral("TRC"));
    pesquisa();
    EXPECT_EQ(j.numeros().join(u','), QStringLiteral("W-2")) << "of the kind";
    // Type 8726 is marked gera_remessa, so this row makes W-2 a title with an instruction for the
    // bank. W-2 was the only one left by the kind TRC, so the list becomes empty. The row is
    // written directly to the table and goes away with the scenario's removal.
    exec(
        QStringLiteral(
            "insert into zorva_fin.instrucao_titulo (sequencial_instrucao_receber, "
            "sequencial_titulo_receber, codigo_instrucao_cobranca) values (nextval('zorva_fin.sq_instrucao_titulo'), %1, 8726)")
            .arg(c.w2.sequencial()));
    pesquisa();
    EXPECT_EQ(j.numeros().join(u','), QString()) << "a title sent to the bank";
}

// Two "Pesquisar e Incluir" list the union of their titles without the pending ones; each runs
// "Adiciona" at once; a title leaves the list while its instruction is pending and comes back
// when it is removed; removing takes only that row's value off the total.
TEST_F(InstructionWindow, SearchAndIncludeAddsSearchesUpWithoutThePendingTitles)
{
    Cenario c;
    Janela j(c);
    j.instrucao(8725);
    j.filtro(QStringLiteral("Numero"), QStringLiteral("="), QStringLiteral("W-1"), nullptr);
    // The answer has to be scripted before the click, because "Pesquisar e Incluir" opens the
    // dialog within the same call.
    j.roteiro.onModal([](QDialog &) { return ui::mrOk; });
    ui::guarded([&j] { j.w.B_PesquisaIncluiClick(j.w.B_PesquisaInclui); });
    // An instruction type without a complement gets "." in its place.
    EXPECT_EQ(j.pendentes().join(u','), QStringLiteral("W-1/.")) << "added at once, no complement";
    EXPECT_EQ(j.numeros().join(u','), QString());
    j.filtro(QStringLiteral("Numero"), QStringLiteral("="), QStringLiteral("W-3"), nullptr);
    // Cancelling adds no pending row, so W-3 stays in the list. The searches so far found W-1 and
    // W-3, and W-1 is pending, which leaves W-3.
    j.roteiro.onModal([](QDialog &) { return ui::mrCancel; });
    ui::guarded([&j] { j.w.B_PesquisaIncluiClick(j.w.B_PesquisaInclui); });
    EXPECT_EQ(j.numeros().join(u','), QStringLiteral("W-3")) << "the union without the pending title";
    // Both searches have left their title under key 0, the pending W-1 as well: two rows, although
    // the list shows one title.
    EXPECT_EQ(
        platform::db::selectValue(BaseDados(), QStringLiteral("select count(*) from zorva.clausula_in where chave = 0"))
            .toInt(),
        2);

    j.w.Q_Titulo->first();
    j.roteiro.onModal([](QDialog &) { return ui::mrOk; });
    j.adiciona();
    // 100.00 of W-1 plus 999.99 of W-3, shown with a decimal comma.
    EXPECT_EQ(j.w.Lb_Total->text(), QStringLiteral("1099,99"));
    // W-1 was added first, so it is the row removed here and its 100.00 leaves the total.
    j.w.Q_Instrucao->first();
    ui::guarded([&j] { j.w.B_RemoveClick(j.w.B_Remove); });
    EXPECT_EQ(j.w.Lb_Total->text(), QStringLiteral("999,99"));
    EXPECT_EQ(j.numeros().join(u','), QStringLiteral("W-1")) << "back in the list";
}

// Three selected titles with a date instruction: the dialog once, refusing a date that is none;
// three rows with the same complement, confirmed with consecutive keys; a number refused below
// zero; the no-entry kind gets "." read-only; then the list and the total are empty again.
TEST_F(InstructionWindow, AddingAskesOnceForSeveralTitlesAndConfirmingWritesEveryRow)
{
    Cenario c;
    Janela j(c);
    j.instrucao(8721);
    j.seleciona({QStringLiteral("W-1"), QStringLiteral("W-2"), QStringLiteral("W-3")});
    // Counts how often the dialog opens: three titles are selected, but the question is asked once
    // and its answer goes into all three rows.
    int vezes = 0;
    j.adiciona([&](TF_Instrucao_Titulo_Detalhe &d) {
        ++vezes;
        // The mask accepts the digits of 31/02/2027, so it is the OK handler that has to refuse
        // the date. The dialog stays open and takes the second date in the same run.
        EXPECT_EQ(complementa(d, QStringLiteral("31/02/2027")), ui::mrCancel);
        EXPECT_EQ(j.roteiro.lastMessage(), QStringLiteral("Data inválida. Por favor, verifique!"));
        return complementa(d, QStringLiteral("15/03/2027"));
    });
    EXPECT_EQ(vezes, 1);
    EXPECT_EQ(j.pendentes().join(u','), QStringLiteral("W-1/15/03/2027,W-2/15/03/2027,W-3/15/03/2027"));
    EXPECT_EQ(j.w.Lb_Total->text(), QStringLiteral("1350,49"));

    j.instrucao(8724);
    ui::guarded([&j] { j.w.B_PesquisaClick(j.w.B_Pesquisa); });
    EXPECT_TRUE(j.w.Q_Titulo->isEmpty()) << "every title pending";
    // Removing the last pending row puts W-3 back in the list. Without that there would be no
    // title left to add the next instructions to.
    j.w.Q_Instrucao->last();
    ui::guarded([&j] { j.w.B_RemoveClick(j.w.B_Remove); });
    j.w.Q_Titulo->first();
    j.adiciona([&](TF_Instrucao_Titulo_Detalhe &d) {
        EXPECT_EQ(complementa(d, QStringLiteral("-5")), ui::mrCancel);
        EXPECT_EQ(j.roteiro.lastMessage(), QStringLiteral("Não são permitidos valores negativos!"));
        // Leaves the dialog without adding, so the refused -5 creates no row and W-3 is free for
        // the next instruction.
        return ui::mrCancel;
    });
    j.instrucao(8723);
    j.w.Q_Titulo->first();
    j.adiciona([&](TF_Instrucao_Titulo_Detalhe &d) {
        EXPECT_TRUE(d.DBEdit1->isReadOnly());
        EXPECT_EQ(d.DBEdit1->text(), QStringLiteral("."));
        return ui::mrOk;
    });
    // One confirmation may mix instruction types: two rows of 8721 and one of 8723 are pending.
    EXPECT_EQ(j.pendentes().join(u','), QStringLiteral("W-1/15/03/2027,W-2/15/03/2027,W-3/."));

    ui::guarded([&j] { j.w.B_ConfirmarClick(j.w.B_Confirmar); });
    EXPECT_EQ(j.roteiro.lastMessage(), QStringLiteral("Operação confirmada !"));
    EXPECT_FALSE(BaseDados().inTransaction());
    EXPECT_EQ(instrucoes(c.w1.sequencial()), QStringLiteral("8721/15/03/2027/Pedido do cliente/-"));
    EXPECT_EQ(instrucoes(c.w3.sequencial()), QStringLiteral("8723/./-"));
    // Three rows with consecutive keys give a difference of 2; a gap would make it larger.
    EXPECT_EQ(
        sql(QStringLiteral("select max(sequencial_instrucao_receber) - min(sequencial_instrucao_receber) "
                           "from zorva_fin.instrucao_titulo where codigo_instrucao_cobranca between 8721 and 8723")),
        QStringLiteral("2"));
    // Confirming resets the window: no pending rows, total at zero, "Confirmar" disabled and the
    // instruction code cleared, so the same rows cannot be confirmed twice.
    EXPECT_TRUE(j.w.Q_Instrucao->isEmpty());
    EXPECT_EQ(j.w.Lb_Total->text(), QStringLiteral("0,00"));
    EXPECT_FALSE(j.w.B_Confirmar->isEnabled());
    EXPECT_TRUE(j.w.Edit_Instrucao->text().isEmpty());
}

// A change of collection type: the type enabled, its "CO" kind showing the account panel, the
// account checks in order, no dialog, the type's code as complement and the account stored.
TEST_F(InstructionWindow, AChangeOfCollectionTypeChecksItsAccountAndSkipsTheDialog)
{
    Cenario c;
    Janela j(c);
    j.instrucao(8722);
    // An ASSERT, because the steps below mean nothing if the instruction did not enable the
    // collection type.
    ASSERT_TRUE(j.w.Edit_Especie->isEnabled());
    struct Caso {
        QString especie, local, conta, mensagem;
        bool aceita;
    };
    const QString empresa = QString::number(c.empresa.codigo());
    // Each refused case differs from the accepted last one in a single value, so its message
    // belongs to that value. 8722 exists but has no bank, and 11111 is an account number the
    // scenario does not create.
    const Caso casos[] = {
        {QString(), empresa, QStringLiteral("87210"), QStringLiteral("Informe a Epécie de Cobrança!"), false},
        {QStringLiteral("99999"), empresa, QStringLiteral("87210"),
         QStringLiteral("Espécie de Cobrança não cadastrada!"), false},
        {QStringLiteral("8722"), empresa, QStringLiteral("87210"),
         QStringLiteral("Banco não informado na Epécie de Cobrança!"), false},
        {QStringLiteral("8721"), QString(), QStringLiteral("87210"), QStringLiteral("Informe a Empresa Local!"), false},
        {QStringLiteral("8721"), empresa, QStringLiteral("11111"),
         QStringLiteral("Conta Corrente não cadastrada ou não pertence ao banco da Espécie de Cobrança!"), false},
        {QStringLiteral("8721"), empresa, QString(),
         QStringLiteral("Conta Corrente não Informada!\nPreenchimento obrigatório para Instruções de alteração de "
                        "Espécie de Cobrança."),
         false},
        {QStringLiteral("8721"), empresa, QStringLiteral("87210"), QString(), true},
    };
    for (const Caso &k : casos) {
        // Without clearing, the accepted case would still see the message of the refusal before it
        // instead of none.
        j.roteiro.clear();
        j.w.Edit_Especie->setText(k.especie);
        j.w.edtEmpresaLocal->setText(k.local);
        j.w.edtContaCorrente->setText(k.conta);
        EXPECT_EQ(j.w.ValidaContaCorrente(false), k.aceita) << k.mensagem.toStdString();
        EXPECT_EQ(j.roteiro.lastMessage(), k.mensagem);
    }
    // Both labels come from the last case, the accepted one, whose values stay in the edits for
    // the steps below.
    EXPECT_EQ(j.w.lblContaCorrente->text(), QStringLiteral("Conta Instruções"));
    EXPECT_TRUE(j.w.lblAgencia->text().startsWith(QStringLiteral("0872 - ")));
    ui::guarded([&j] { j.w.Edit_EspecieExit(j.w.Edit_Especie); });
    // isVisible is true only when the parent window is shown too, which Janela has seen to.
    EXPECT_TRUE(j.w.pnlContaCorrente->isVisible());
    ui::guarded([&j] { j.w.B_PesquisaClick(j.w.B_Pesquisa); });
    j.seleciona({QStringLiteral("W-2")});
    j.adiciona();
    EXPECT_TRUE(j.roteiro.modalWindows.isEmpty());
    ui::guarded([&j] { j.w.B_ConfirmarClick(j.w.B_Confirmar); });
    // Read as instruction 8722, complement 8721 (the new collection type), observation "." and
    // account 8721. The account is stored by its key, not by the number 87210 that was typed.
    EXPECT_EQ(instrucoes(c.w2.sequencial()), QStringLiteral("8722/8721/./8721"));
}

// The returns window as return mode reads it: a whole "Devolução" of an order not grouped, its
// agent's composition and totals.
class DevolucaoDeTeste : public contas_receber::DevolucaoAberta {
public:
    // Fills both one-row datasets and the order first and publishes the object last, so the window
    // cannot find a half-filled return.
    DevolucaoDeTeste(qint64 pedido, const char *totalDesconto)
    {
        m_representante.addFieldDef(QStringLiteral("COMPOSICAO"), 1);
        m_representante.createDataSet();
        m_representante.append();
        m_representante.fieldByName(QStringLiteral("COMPOSICAO")).setAsString(QStringLiteral("N"));
        m_representante.post();
        for (const char *c :
             {"TOTAL_GERAL", "TOTAL_DESCONTO", "TOTAL_DESCONTO_2", "TOTAL_VALOR_ICMS_ST", "DESCONTO_SOBREPRECO"})
            m_itens.addNumericFieldDef(QString::fromLatin1(c), 15, 2);
        m_itens.createDataSet();
        m_itens.append();
        const auto poe = [this](const char *c, const char *v) {
            // The amounts are parsed from text to decimals, so no binary rounding enters the
            // totals compared later.
            m_itens.fieldByName(QString::fromLatin1(c))
                .setAsDecimal(platform::Decimal::fromText(QString::fromLatin1(v)));
        };
        poe("TOTAL_GERAL", "5000.00");
        poe("TOTAL_DESCONTO", totalDesconto);
        // This second discount and the ICMS-ST make up the instruction's amount: 1200.00 + 34.56 =
        // 1234.56. TOTAL_DESCONTO is the figure the close compares with.
        poe("TOTAL_DESCONTO_2", "1200.00");
        poe("TOTAL_VALOR_ICMS_ST", "34.56");
        poe("DESCONTO_SOBREPRECO", "0");
        m_itens.post();
        m_pedido = pedido;
        contas_receber::PublicaDevolucaoAberta(this);
    }
    // Withdraws whatever is published, not just this object. With two alive, destroying either one
    // leaves no open return.
    ~DevolucaoDeTeste() override { contas_receber::PublicaDevolucaoAberta(nullptr); }
    int tipo() const override { return 0; }
    int extensao() const override { return 1; }
    bool quebraPeso() const override { return false; }
    qint64 pedido() const override { return m_pedido; }
    qint64 cliente() const override { return 0; }
    bool pedidoAgrupado() const override { return false; }
    // The return's key, under which the test looks for the link rows after confirming.
    qint64 idDevolucaoPedido() const override { return 87210; }
    QString sqlTituloAberto() const override { return {}; }
    // The datasets belong to this object, so callers must not free them or keep them beyond its
    // life.
    platform::db::Dataset *representante() override { return &m_representante; }
    platform::db::Dataset *workItemPedido() override { return &m_itens; }
    platform::db::Dataset *parametros() override { return nullptr; }
    platform::db::Dataset *instrucaoTitulo() override { return nullptr; }

private:
    platform::db::MemoryDataset m_representante, m_itens;
    qint64 m_pedido = 0;
};

// A whole return's instruction: the discount and ICMS-ST written "1234.56", linked to the return
// in the wizard's transaction (left open), the title under key 5 and out of the list; the close
// compares the instructions with the return's discount, and "No" takes back only this return's
// rows (an older instruction of the same title stays) and keeps the window open.
TEST_F(InstructionWindow, ReturnModeStoresThePlainAmountAndTheCloseTakesBackOnlyThisReturn)
{
    Cenario c;
    // Makes 8724 the company's instruction for a whole return and 8721 the one for a partial
    // return. It also gives W-1 an older instruction of 10.00, which the close has to count but
    // must not take back.
    Linhas parametros{
        QStringLiteral("insert into zorva_fin.parametros (id_parametro, codigo_empresa, codigo_instrucao_integral, "
                       "codigo_instrucao_parcial) values (nextval('zorva_fin.sq_parametros'), %1, 8724, 8721);"
                       "insert into zorva_fin.instrucao_titulo (sequencial_instrucao_receber, "
                       "sequencial_titulo_receber, codigo_instrucao_cobranca, complemento) "
                       "values (nextval('zorva_fin.sq_instrucao_titulo'), %2, 8724, '10.00')")
            .arg(c.empresa.codigo())
            .arg(c.w1.sequencial()),
        QStringLiteral("delete from zorva_fin.parametros where codigo_empresa = %1").arg(c.empresa.codigo())};
    // Kept so that the session's company can be restored at the end; a later test would otherwise
    // run under this one.
    const QVariant empresaAntes = EmpresaAtual();
    platform::db::executeSql(BaseDados(), QStringLiteral("select zorva.pkg_zorva__set_empresa(:E)"),
                             {{"E", c.empresa.codigo()}});
    // W-1 is worth only 100.00 in the scenario. At 5000 it has room for the whole 1234.56, while
    // W-2 keeps 250.50 to show the limit.
    exec(QStringLiteral("update zorva_fin.titulo_receber set valor = 5000 where sequencial_titulo_receber = %1")
             .arg(c.w1.sequencial()));
    DevolucaoDeTeste devolucao(8721, "1244.56");
    // Plays the part of the wizard: opened before the window, so confirming finds a transaction
    // already running and must not end it.
    platform::db::Transaction assistente(BaseDados());
    Janela j(c, true, 8721);
    EXPECT_EQ(j.numeros().join(u','), QStringLiteral("W-1,W-2"));
    j.instrucao(8724);
    j.seleciona({QStringLiteral("W-2")});
    j.adiciona([](TF_Instrucao_Titulo_Detalhe &) { return ui::mrOk; });
    // The return asks for 1234.56, but W-2 has only 250.50 open, so the smaller value is taken.
    EXPECT_EQ(j.pendentes().join(u','), QStringLiteral("W-2/250.50")) << "at most what the title has open";
    j.w.Q_Instrucao->first();
    ui::guarded([&j] { j.w.B_RemoveClick(j.w.B_Remove); });
    j.seleciona({QStringLiteral("W-1")});
    j.adiciona([](TF_Instrucao_Titulo_Detalhe &) { return ui::mrOk; });
    EXPECT_EQ(j.pendentes().join(u','), QStringLiteral("W-1/1234.56"));
    ui::guarded([&j] { j.w.B_ConfirmarClick(j.w.B_Confirmar); });
    EXPECT_TRUE(BaseDados().inTransaction()) << "the wizard's transaction stays open";
    // Reads over the application's own connection, which sees the rows before they are committed.
    const auto naSessao = [](const QString &s) { return platform::db::selectValue(BaseDados(), s).toString(); };
    EXPECT_EQ(naSessao(QStringLiteral("select string_agg(complemento, ',' order by sequencial_instrucao_receber) "
                                      "from zorva_fin.instrucao_titulo where sequencial_titulo_receber = %1")
                           .arg(c.w1.sequencial())),
              QStringLiteral("10.00,1234.56"));
    EXPECT_EQ(naSessao(QStringLiteral("select count(*) from zorva_ven.devolucao_pedido_instrucao "
                                      "where id_devolucao_pedido = 87210")),
              QStringLiteral("1"));
    EXPECT_EQ(naSessao(QStringLiteral("select string_agg(numero::text, ',') from zorva.clausula_in where chave = 5")),
              QString::number(c.w1.sequencial()));
    // W-1 has its instruction and leaves the list; W-2, whose pending row was removed, is in it
    // again.
    EXPECT_EQ(j.numeros().join(u','), QStringLiteral("W-2"));

    // 10.00 + 1234.56 against a discount of 1244.56: closes without asking
    platform::ui::CloseAction fecha = platform::ui::CloseAction::Free;
    j.w.FormClose(&j.w, fecha);
    EXPECT_EQ(fecha, platform::ui::CloseAction::Free);
    // The last message is still the confirmation's, so the close asked nothing.
    EXPECT_EQ(j.roteiro.lastMessage(), QStringLiteral("Operação confirmada !"));

    // Publishes itself over the first return while that one is still alive, so the close now
    // compares 10.00 + 1234.56 = 1244.56 with 2000.00.
    DevolucaoDeTeste outra(8721, "2000.00");
    j.roteiro.answer(ui::mrNo);
    j.w.FormClose(&j.w, fecha);
    EXPECT_EQ(j.roteiro.lastMessage(),
              QStringLiteral("Valor da Instrução (R$ 1.244,56) não confere com o Valor Total da Devolução (R$ "
                             "2.000,00). Deseja Continuar!"));
    EXPECT_EQ(fecha, platform::ui::CloseAction::None);
    // The 1234.56 linked to this return is gone and the older 10.00 is still there.
    EXPECT_EQ(naSessao(QStringLiteral("select string_agg(complemento, ',') from zorva_fin.instrucao_titulo "
                                      "where sequencial_titulo_receber = %1")
                           .arg(c.w1.sequencial())),
              QStringLiteral("10.00"));
    // Taking the rows back does not end the wizard's transaction either; it is up to the wizard,
    // here the test, to commit.
    EXPECT_TRUE(BaseDados().inTransaction());
    assistente.commit();
    platform::db::executeSql(BaseDados(), QStringLiteral("select zorva.pkg_zorva__set_empresa(:E)"),
                             {{"E", empresaAntes}});
}

} // namespace
