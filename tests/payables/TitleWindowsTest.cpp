// The payable-title list and its detail in the library's own process: the search by state,
// company and criterion (hostile text included), the row colours and the "PagFor" icon, change
// or view by the approval rules, deletion from the shown list, and the hand-over through which
// another window creates a title: stored with its key read back, or cancelled and read as null,
// deletes one through its own query, or stores one for a return in its own transaction; the
// listing of the rows shown; the reload of a title an occurrence changed.
#include "ContasPagar.h"
#include "PayablesFixture.h"
#include "U_Titulo_Pagar.h"
#include "U_Titulo_Pagar_Detalhe.h"
#include "controls/DBComboBox.h"
#include "controls/DBDateEdit.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBRadioGroup.h"
#include "controls/ToolBar.h"
#include "core/DateTime.h"
#include "core/Errors.h"
#include "db/Statements.h"
#include "db/Transaction.h"
#include "report/Document.h"
#include "report/Report.h"
#include "ui/Guard.h"
#include "ui/ScriptedUi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <algorithm>
#include <memory>

using namespace payables_tests;
using namespace testing_support;
namespace ui = platform::ui;
using platform::db::DatasetState;

namespace {

// Drives the title list and its detail window in-process, with a scripted user in place of the
// clerk. Lista shows the list, sets its filters and calls its handlers; the detail opens as a
// modal dialog, and the callback registered with onModal runs while it is up. Callbacks and
// answers must therefore be registered before the call that needs them. List and detail work on
// the same dataset, so a callback can inspect the row through either. Later tests open the detail
// through the contas_pagar functions, as other windows do, and the stored rows are then read back
// with SQL.
class PayableTitleWindows : public PayablesTest {};

// A company, a supplier, a species granted to the clerk, and titles open and not due, open and
// overdue, and settled.
struct Cenario {
    Empresa empresa;
    Pecuarista fornecedor;
    EspecieTitulo especie{{0, QStringLiteral("TTJ")}};
    SemEspecies especies;
    // Declared ahead of the titles because dados() reads it, together with the supplier and the
    // species, while they are being initialised. It is the real day, since the list judges titles
    // as due or overdue against the present.
    const QDate hoje = QDate::currentDate();
    TituloPagar aberto{empresa, dados("A-1", hoje.addDays(10), {})};
    // Past its due date with no settlement date, which is what separates overdue from merely open.
    TituloPagar vencido{empresa, dados("V-1", hoje.addDays(-3), {})};
    // Settled 21 days ago, one day before it fell due. Its due date has passed as well, so the
    // search must look at the settlement before calling a title overdue.
    TituloPagar liquidado{empresa, dados("L-1", hoje.addDays(-20), hoje.addDays(-21))};
    Cenario() { especies.concede(especie); }
    // Issued thirty days back, before the due dates used in these tests. Origin D makes it a
    // manual title, which the shown list may delete.
    TituloPagarDados dados(const char *numero, QDate vencimento, std::optional<QDate> baixa) const
    {
        TituloPagarDados d;
        d.fornecedor = fornecedor.codigoFornecedor();
        d.numero = QString::fromLatin1(numero);
        d.emissao = hoje.addDays(-30);
        d.vencimento = vencimento;
        d.baixa = baixa;
        d.origem = QStringLiteral("D");
        d.especie = especie.sequencial();
        return d;
    }
};

// The list shown, as the clerk sees it.
struct Lista {
    // Declared before the window, so the scripted user is in place when the window is created and
    // is destroyed after it.
    ui::ScriptedUi roteiro;
    std::unique_ptr<TF_Titulo_Pagar> w_ = ui::make<TF_Titulo_Pagar>();
    TF_Titulo_Pagar &w = *w_;
    platform::db::Query &q = *w.Q_TituloPagar;
    Lista() { w.show(); }
    void estados(bool abertos, bool liquidados, bool vencidos)
    {
        w.CheckBox1->setChecked(abertos);
        w.CheckBox2->setChecked(liquidados);
        w.CheckBox3->setChecked(vencidos);
    }
    // Calls the handler of the search button inside guarded, so a failing search ends in the error
    // dialog and not as an exception that breaks off the test.
    void pesquisa()
    {
        ui::guarded([this] { w.B_PesquisaClick(w.B_Pesquisa); });
    }
    // The keys shown among `deles`.
    QList<qint64> chaves(const QList<qint64> &deles) const
    {
        QList<qint64> out;
        // A closed set counts as no rows. An empty result thus does not tell "nothing found" from
        // "search failed"; a test of failure has to look at active().
        if (!q.active())
            return out;
        const platform::db::Field &k = q.fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"));
        for (int i = 0; i < q.recordCount(); ++i)
            if (deles.contains(q.valueAt(i, k).toLongLong()))
                out << q.valueAt(i, k).toLongLong();
        // The database holds other titles too, hence the filter above. Sorting makes the result
        // independent of the list's order, so expectations are written by rising key: open,
        // overdue, settled.
        std::sort(out.begin(), out.end());
        return out;
    }
    // Makes the title the current row, the one the change and delete buttons act on. Returns false
    // when the list does not show it.
    bool posiciona(qint64 chave) { return q.locate(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"), chave); }
};

} // namespace

TEST_F(PayableTitleWindows, TheListFindsTitlesByStateCompanyAndCriterion)
{
    Cenario c;
    Lista l;
    const qint64 a = c.aberto.sequencial(), v = c.vencido.sequencial(), s = c.liquidado.sequencial();
    const QList<qint64> meus{a, v, s};
    struct Caso {
        bool abertos, liquidados, vencidos;
        QList<qint64> esperado;
    };
    // The three states do not overlap: "open" alone leaves the overdue title out. With no box
    // ticked the state does not restrict anything, the same result as with all three.
    const Caso casos[] = {
        {true, false, false, {a}},     {true, true, false, {a, s}},      {true, false, true, {a, v}},
        {false, true, false, {s}},     {false, true, true, {v, s}},      {false, false, true, {v}},
        {true, true, true, {a, v, s}}, {false, false, false, {a, v, s}},
    };
    for (const auto &k : casos) {
        l.estados(k.abertos, k.liquidados, k.vencidos);
        l.pesquisa();
        EXPECT_EQ(l.chaves(meus), k.esperado) << k.abertos << k.liquidados << k.vencidos;
    }

    // One company: the titles of the others are not shown.
    Empresa outra;
    // Shares supplier and species with the other titles, so the company is what sets it apart.
    TituloPagar alheio(outra, c.dados("O-1", c.hoje.addDays(5), {}));
    l.estados(true, true, true);
    l.w.Combo_Empresa->setKeyValue(outra.codigo());
    l.pesquisa();
    EXPECT_EQ(l.chaves({a, v, s, alheio.sequencial()}), QList<qint64>{alheio.sequencial()});
    // 0 stands for all companies; without this the searches below would still be limited to outra.
    l.w.Combo_Empresa->setKeyValue(0);

    // A key search keeps the state boxes: with "Abertos" only the settled title is not found.
    l.estados(true, false, false);
    // From here the search text is taken as a title key.
    l.w.ComboBox1->setCurrentIndex(1);
    l.w.Word_Search->setText(QString::number(s));
    l.pesquisa();
    EXPECT_TRUE(l.chaves(meus).isEmpty());
    l.estados(true, true, true);
    l.pesquisa();
    EXPECT_EQ(l.chaves(meus), QList<qint64>{s});

    // Hostile text reaches the database only as the criterion's value.
    l.w.ComboBox1->setCurrentIndex(0);
    // If spliced into the statement, the first text would widen the condition and the second would
    // end it and delete. As values they are merely numbers that no title has. The percent sign
    // keeps its meaning as a wildcard, so V-1% still finds V-1.
    for (const char *hostil : {"A-1' OR '1'='1", "%'; DELETE FROM zorva_fin.titulo_pagar; --", "V-1%"}) {
        l.w.Word_Search->setText(QString::fromLatin1(hostil));
        l.pesquisa();
        EXPECT_EQ(l.chaves(meus),
                  QString::fromLatin1(hostil) == QLatin1String("V-1%") ? QList<qint64>{v} : QList<qint64>{})
            << hostil;
    }
    // The count shows that the DELETE inside the second text was not carried out.
    EXPECT_EQ(
        sql(QStringLiteral("select count(*) from zorva_fin.titulo_pagar where sequencial_titulo_pagar in (%1, %2, %3)")
                .arg(a)
                .arg(v)
                .arg(s)),
        QStringLiteral("3"));

    // ">=" on the value, then the company combo closed up, then F9 twice: the same rows.
    exec(QStringLiteral("update zorva_fin.titulo_pagar set valor = 5000 where sequencial_titulo_pagar = %1").arg(v));
    l.w.ComboBox1->setCurrentIndex(9);
    // The operator is chosen by its text, which does not depend on its position in the combo.
    l.w.ComboBox2->setCurrentIndex(l.w.ComboBox2->findText(QStringLiteral(">=")));
    l.w.Word_Search->setText(QStringLiteral("4999,99"));
    l.pesquisa();
    const QList<qint64> primeira = l.chaves(meus);
    // 5000 is above 4999,99, while the other titles keep their smaller value of 100.
    EXPECT_EQ(primeira, QList<qint64>{v});
    // Closing the company combo searches again, as F9 does. Criteria left over from the previous
    // search would pile up and change the rows, so the first result has to come back each time.
    ui::guarded([&] { l.w.Combo_EmpresaCloseUp(l.w.Combo_Empresa); });
    EXPECT_EQ(l.chaves(meus), primeira);
    for (int i = 0; i < 2; ++i) {
        // Set anew in each turn, so the second press starts from F9 whatever the handler did with
        // the first.
        int tecla = Qt::Key_F9;
        ui::guarded([&] { l.w.FormKeyDown(tecla, Qt::NoModifier); });
        EXPECT_EQ(l.chaves(meus), primeira) << "F9 " << i;
    }
    // A number that does not convert fails the search through the error dialog; nothing opens.
    l.w.Word_Search->setText(QStringLiteral("dez"));
    l.roteiro.clear();
    l.pesquisa();
    // Asks for the state of the set, because chaves() would be empty either way.
    EXPECT_FALSE(l.q.active());
}

TEST_F(PayableTitleWindows, RowsAreColouredByTheirDueState)
{
    Cenario c;
    TituloPagar hoje(c.empresa, c.dados("H-1", c.hoje, {}));
    // Puts the overdue title on yesterday, right next to the one due today, so the colours are
    // tested at the boundary. The payment item makes the title due today wait for a return. Both
    // are stored before the list is opened and read.
    exec(QStringLiteral(
             "update zorva_fin.titulo_pagar set data_vencimento = current_date - 1 where sequencial_titulo_pagar = %1;"
             "insert into zorva_fin.item_pagamento_eletronico (id_item_pagamento_eletronico, sequencial_titulo_pagar) "
             "values (nextval('zorva_fin.sq_titulo_pagar'), %2)")
             .arg(c.vencido.sequencial())
             .arg(hoje.sequencial()));
    Lista l;
    l.estados(true, true, true);
    l.pesquisa();
    // Finds the row by key and lets the window fill a fresh style. What the window leaves alone
    // keeps its default, so an invalid colour means that the grid's own colour applies.
    const auto estilo = [&](qint64 chave, int coluna) {
        platform::controls::CellStyle st;
        const platform::db::Field &k = l.q.fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"));
        for (int i = 0; i < l.q.recordCount(); ++i)
            if (l.q.valueAt(i, k).toLongLong() == chave)
                l.w.EstiloDaCelula(i, *l.w.DBGrid1->visibleColumns().at(coluna), st);
        return st;
    };
    EXPECT_EQ(estilo(c.vencido.sequencial(), 0).foreground, QColor(Qt::red)) << "due yesterday";
    EXPECT_EQ(estilo(hoje.sequencial(), 0).foreground, QColor(Qt::blue)) << "due today";
    EXPECT_FALSE(estilo(c.liquidado.sequencial(), 0).foreground.isValid()) << "settled: the grid's colours";
    // The images are compared by cache key, which copies of the same image share; no pixels are
    // looked at.
    EXPECT_EQ(estilo(hoje.sequencial(), 10).icon.cacheKey(), l.w.Image2.cacheKey()) << "a return awaited";
    EXPECT_EQ(estilo(c.aberto.sequencial(), 10).icon.cacheKey(), l.w.Image1.cacheKey());
    // Confirms that visible column 10, used as a plain index above, is the icon column.
    EXPECT_EQ(l.w.DBGrid1->visibleColumns().at(10)->title, QStringLiteral("PagFor"));
}

TEST_F(PayableTitleWindows, ApprovedTitlesAreOnlyViewedUnlessTheCompanyAllowsIt)
{
    Cenario c;
    // The company's permission to change approved titles starts at 0; each case then sets the
    // value it needs.
    exec(QStringLiteral("insert into zorva_fin.parametros (id_parametro, codigo_empresa, altera_titulo_pagar) "
                        "values (nextval('zorva_fin.sq_parametros'), %1, 0)")
             .arg(c.empresa.codigo()));
    struct Caso {
        QString eventos;
        int altera;
        bool edita;
    };
    // V and A turn the change into a view, while R or no event leaves the title editable. With the
    // company's flag at 1 the same A no longer prevents editing.
    const Caso casos[] = {{{}, 0, true},
                          {QStringLiteral("V"), 0, false},
                          {QStringLiteral("A"), 0, false},
                          {QStringLiteral("R"), 0, true},
                          {QStringLiteral("A"), 1, true}};
    for (const auto &k : casos) {
        // Removes the events of the previous case before the new ones are stored; otherwise the V
        // of the second case would still hold in the fourth, which expects editing.
        exec(QStringLiteral("delete from zorva_fin.titulo_pagar_aprovacao where sequencial_titulo_pagar = %1;"
                            "update zorva_fin.parametros set altera_titulo_pagar = %2 where codigo_empresa = %3")
                 .arg(c.aberto.sequencial())
                 .arg(k.altera)
                 .arg(c.empresa.codigo()));
        for (const QChar t : k.eventos)
            exec(QStringLiteral(
                     "insert into zorva_fin.titulo_pagar_aprovacao (id_titulo_pagar_aprovacao, "
                     "sequencial_titulo_pagar, tipo) values (nextval('zorva_fin.sq_titulo_pagar_aprovacao'), %1, '%2')")
                     .arg(c.aberto.sequencial())
                     .arg(t));
        // A new list for each case, opened after the events and the flag are stored.
        Lista l;
        l.estados(true, true, true);
        l.pesquisa();
        ASSERT_TRUE(l.posiciona(c.aberto.sequencial()));
        // Filled by the callback alone. If it is still empty after the click, the detail did not
        // open, which the assertion below reports before the value is read.
        std::optional<DatasetState> estado;
        l.roteiro.onModal([&](QDialog &) {
            // The dataset state tells the two ways of opening apart: Edit for a change, another
            // state for a view.
            estado = l.q.state();
            return ui::mrCancel;
        });
        ui::guarded([&] { l.w.B_AlteraClick(l.w.B_Altera); });
        ASSERT_TRUE(estado) << k.eventos.toStdString();
        EXPECT_EQ(*estado == DatasetState::Edit, k.edita) << k.eventos.toStdString() << " " << k.altera;
    }
    exec(QStringLiteral("delete from zorva_fin.parametros where codigo_empresa = %1").arg(c.empresa.codigo()));
}

TEST_F(PayableTitleWindows, TheShownListDeletesOnlyWhatItsRulesAllow)
{
    Cenario c;
    // With approval switched off, the origin alone decides in this test.
    Configuracao aprovacao("aprovacao_pagamento", QStringLiteral("0"));
    // The lambda is called on the spot to take the usual data with origin M, that of an entry
    // invoice.
    TituloPagar nota(c.empresa, [&] {
        auto d = c.dados("M-1", c.hoje.addDays(4), {});
        d.origem = QStringLiteral("M");
        return d;
    }());
    Lista l;
    l.estados(true, true, true);
    l.pesquisa();
    // Returns how many rows the title still has: 1 means it was kept, 0 that it was deleted. The
    // answer is given before the click, since the question comes up while the handler is running.
    const auto exclui = [&](qint64 chave) {
        EXPECT_TRUE(l.posiciona(chave));
        l.roteiro.answer(ui::mrYes); // "Deseja excluir registro?"
        ui::guarded([&] { l.w.B_ExcluiClick(l.w.B_Exclui); });
        return sql(QStringLiteral("select count(*) from zorva_fin.titulo_pagar where sequencial_titulo_pagar = %1")
                       .arg(chave));
    };
    // The title stays in spite of the Yes; the message names the windows from which such titles
    // may be deleted.
    EXPECT_EQ(exclui(nota.sequencial()), QStringLiteral("1"));
    EXPECT_EQ(l.roteiro.lastMessage(), QStringLiteral("Atenção! Só é permitido excluir Títulos de Origem Notas de "
                                                      "Entrada, Contratos, Adiantamentos e Conversão por suas "
                                                      "respectivas Telas!"));
    EXPECT_EQ(exclui(c.aberto.sequencial()), QStringLiteral("0"));
}

TEST_F(PayableTitleWindows, AnotherWindowHandsANewTitleOverAndReadsItsKey)
{
    Cenario c;
    ui::ScriptedUi roteiro;
    // Carries what the calling window knows about the title. What it leaves out, such as the
    // payment mode or the creating user, is for the list's defaults to supply.
    contas_pagar::NovoTitulo novo;
    novo.empresa = c.empresa.codigo();
    novo.empresaLocal = c.empresa.codigo();
    novo.fornecedor = c.fornecedor.codigoFornecedor();
    novo.razaoSocialFornecedor = QStringLiteral("Pecuarista de Teste");
    novo.emissao = QDateTime(c.hoje, QTime(9, 30));
    novo.vencimento = c.hoje.addDays(30);
    novo.origem = QStringLiteral("A");
    novo.valor = dinheiro("1234.56");
    novo.numero = QStringLiteral("OC-77");
    novo.especie = c.especie.sequencial();
    novo.codigoEspecie = QStringLiteral("TTJ");
    // Marks the title as an advance, which is why the supplier field is found disabled below.
    novo.adiantamento = true;

    // Cancelled: null, even with the demo's title 1 in the set the list opened.
    roteiro.onModal([&](QDialog &d) {
        auto &detalhe = static_cast<TF_Titulo_Pagar_Detalhe &>(d);
        EXPECT_EQ(detalhe.MainTable->state(), DatasetState::Insert);
        EXPECT_FALSE(detalhe.DBEdit2->isEnabled()) << "an advance locks its supplier";
        // The row is still being inserted when the dialog is cancelled, so closing asks whether to
        // save. The No is given before the callback returns, as the question follows it.
        roteiro.answer(ui::mrNo); // "Dados alterados. Deseja gravar o registro?"
        return ui::mrCancel;
    });
    EXPECT_TRUE(contas_pagar::NovoTituloPagar(nullptr, novo).isNull());

    // Saved: the key of the stored title, with the caller's fields and the list's defaults.
    roteiro.onModal([&](QDialog &d) {
        auto &detalhe = static_cast<TF_Titulo_Pagar_Detalhe &>(d);
        // Presses the real save button, so the checks before storing run as they do for the clerk.
        // guarded turns a refusal into a message, which the assertion below prints.
        ui::guarded([&] { detalhe.B_Grava->performClick(); });
        return ui::mrOk;
    });
    const QVariant chave = contas_pagar::NovoTituloPagar(nullptr, novo);
    ASSERT_FALSE(chave.isNull()) << roteiro.lastMessage().toStdString();
    // Reads seven columns as one text. Company, origin, value and number are the caller's; mode
    // 00, the user and the bank number "." were not handed over and come from the defaults.
    EXPECT_EQ(
        sql(QStringLiteral("select codigo_empresa || '|' || origem || '|' || valor || '|' || numero_titulo || '|' || "
                           "modalidade_pagamento || '|' || usuario_criacao || '|' || numero_titulo_banco from "
                           "zorva_fin.titulo_pagar where sequencial_titulo_pagar = %1")
                .arg(chave.toLongLong())),
        QStringLiteral("%1|A|1234.56|OC-77|00|FATURISTA|.").arg(c.empresa.codigo()));
    exec(QStringLiteral("delete from zorva_fin.titulo_pagar where sequencial_titulo_pagar = %1")
             .arg(chave.toLongLong()));

    // A title the user may not see is not opened for change.
    EXPECT_FALSE(contas_pagar::AlteraTituloPagar(nullptr, 987654321, false));
}

// Needs neither database nor window, since the function is static and works on text alone; hence
// no fixture.
TEST(PayableTitleNumber, IsCleanedOfWhatTheBankDoesNotTake)
{
    // The replacement is one character for one, so the length stays: the six signs of the third
    // case become six points. Vowels lose their accents and the ordinal signs become points, while
    // Ç, Ñ, the hyphen, the slash and # are kept.
    const struct {
        const char *digitado, *gravado;
    } casos[] = {
        {"NF Nº 12ª", "NF N. 12."},
        {"AÇÃO-ção", "AÇAO-çao"},
        {"$@^`~´", "......"},
        {"ÀÁÂÃÄ ÈÉÊË", "AAAAA EEEE"},
        {"ÌÍÎÏ ÒÓÔÕÖ ÙÚÛÜ", "IIII OOOOO UUUU"},
        {"àáâãä èéêë ìíîï", "aaaaa eeee iiii"},
        {"òóôõö ùúûü", "ooooo uuuu"},
        {"Ñ-12/3 #A", "Ñ-12/3 #A"},
    };
    // The literals are read as UTF-8, where an accented letter takes more than one byte; reading
    // them as Latin-1 would break it into several characters.
    for (const auto &c : casos)
        EXPECT_EQ(TF_Titulo_Pagar_Detalhe::LimpaNumeroTitulo(QString::fromUtf8(c.digitado)),
                  QString::fromUtf8(c.gravado))
            << c.digitado;
}

TEST_F(PayableTitleWindows, TheSupplierIsCheckedAsItsFieldIsLeft)
{
    Cenario c;
    Pecuarista bloqueado, entidadeInativa, inativo;
    // Gives each supplier one defect: a situation of type B, an inactive entity, or an inactive
    // supplier row.
    exec(
        QStringLiteral("insert into zorva_mat.situacao_fornecedor (codigo_situacao_fornecedor, descricao, situacao) "
                       "values (9101, 'Bloqueado de teste', 'B');"
                       "update zorva_mat.fornecedor set codigo_situacao_fornecedor = 9101 where codigo_fornecedor = %1;"
                       "update zorva_ven.entidade set ativa = 0 where id_entidade = %2;"
                       "update zorva_mat.fornecedor set situacao = 'I' where codigo_fornecedor = %3")
            .arg(bloqueado.codigoFornecedor())
            .arg(entidadeInativa.idEntidade())
            .arg(inativo.codigoFornecedor()));
    struct Caso {
        const char *nome;
        qint64 fornecedor;
        bool recusa;
        QString mensagem, titulo, razaoSocial;
    };
    // Blocked and inactive entity are refusals with a message. An inactive supplier is treated
    // like an unknown code: no refusal, but the name is emptied.
    const Caso casos[] = {
        {"active", c.fornecedor.codigoFornecedor(), false, {}, {}, QStringLiteral("Pecuarista de Teste")},
        {"blocked",
         bloqueado.codigoFornecedor(),
         true,
         QStringLiteral("Não é possível realizar esta operação com um fornecedor bloqueado"),
         QStringLiteral("Fornecedor bloqueado"),
         {}},
        {"inactive entity",
         entidadeInativa.codigoFornecedor(),
         true,
         QStringLiteral(
             "Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "),
         {},
         {}},
        {"inactive supplier: not found", inativo.codigoFornecedor(), false, {}, {}, {}},
        {"unknown", 987654321, false, {}, {}, {}},
    };
    Lista l;
    for (const auto &k : casos) {
        // The list serves all the cases, so earlier messages are dropped; otherwise the first
        // message would be that of a previous case.
        l.roteiro.clear();
        bool recusou = false;
        QString razaoSocial;
        l.roteiro.onModal([&](QDialog &d) {
            auto &detalhe = static_cast<TF_Titulo_Pagar_Detalhe &>(d);
            detalhe.MainTable->fieldByName(QStringLiteral("CODIGO_FORNECEDOR")).setValue(k.fornecedor);
            // A name left from before. It shows that leaving the field really emptied or replaced
            // it, since an untouched name would still read "antes".
            detalhe.MainTable->fieldByName(QStringLiteral("RAZAO_SOCIAL_FORNECEDOR")).setValue(QStringLiteral("antes"));
            try {
                // Calls the exit handler as if the focus had left the supplier field. A refusal
                // arrives as an Abort exception, which is caught here and noted so that the dialog
                // can still be closed in order.
                detalhe.DBEdit2Exit(detalhe.DBEdit2);
            } catch (const platform::Abort &) {
                recusou = true;
            }
            // Read while the dialog is up, because the new row is given up when it closes.
            razaoSocial = detalhe.MainTable->fieldByName(QStringLiteral("RAZAO_SOCIAL_FORNECEDOR")).asString();
            l.roteiro.answer(ui::mrNo); // the close question: nothing saved
            return ui::mrCancel;
        });
        ui::guarded([&] { l.w.B_NovoClick(l.w.B_Novo); });
        EXPECT_EQ(recusou, k.recusa) << k.nome;
        if (k.recusa) {
            ASSERT_FALSE(l.roteiro.messages.isEmpty()) << k.nome;
            EXPECT_EQ(l.roteiro.messages.first().text, k.mensagem) << k.nome;
            // The caption is compared only where the case names one.
            EXPECT_EQ(l.roteiro.messages.first().caption == k.titulo || k.titulo.isEmpty(), true) << k.nome;
        } else {
            EXPECT_EQ(razaoSocial, k.razaoSocial) << k.nome;
        }
    }
    // The supplier lets go of the situation before the situation is deleted.
    exec(
        QStringLiteral("update zorva_mat.fornecedor set codigo_situacao_fornecedor = null where codigo_fornecedor = %1;"
                       "delete from zorva_mat.situacao_fornecedor where codigo_situacao_fornecedor = 9101")
            .arg(bloqueado.codigoFornecedor()));
}

TEST_F(PayableTitleWindows, TheListingPrintsTheRowsShownWithTheirTotals)
{
    Cenario c;
    Lista l;
    l.estados(true, true, true);
    // Limits the list to the scenario's company; titles of others would enter the totals.
    l.w.Combo_Empresa->setKeyValue(c.empresa.codigo());
    l.pesquisa();
    ASSERT_EQ(l.chaves({c.aberto.sequencial(), c.vencido.sequencial(), c.liquidado.sequencial()}).size(), 3);
    const auto relatorio = l.w.CriaListagem();
    // A reference to what the report generated, so relatorio is kept for as long as the pages are
    // read.
    const platform::report::Document &doc = relatorio->generate();
    ASSERT_GE(doc.pageCount(), 1);
    const platform::report::Page &p = doc.pages[0];
    EXPECT_TRUE(p.findText(QStringLiteral("Listagem de Títulos a Pagar")));
    EXPECT_EQ(p.findName(QStringLiteral("ppLabelEmpresa"))->text(),
              QStringLiteral("Empresa: ") + l.w.Combo_Empresa->currentText());
    EXPECT_TRUE(p.findText(QStringLiteral("[X] Liquidados")));
    for (const char *n : {"A-1", "V-1", "L-1"})
        EXPECT_TRUE(p.findText(QString::fromLatin1(n))) << n;
    // The totals are looked for on the last page and the headings on the first; with a single page
    // both are the same one.
    const platform::report::Page &ultima = doc.pages.last();
    // Three titles of 100,00: each total is the sum of its column over the rows shown.
    EXPECT_EQ(ultima.findName(QStringLiteral("ppDBCalc_valor"))->text(), QStringLiteral("300,00"));
    // The settled title was given a settlement date but no amount paid, so this total stays at
    // zero.
    EXPECT_EQ(ultima.findName(QStringLiteral("ppDBCalc_valor_pago"))->text(), QStringLiteral("0,00"));
    EXPECT_EQ(p.findName(QStringLiteral("ppLabelUsuario"))->text(), QStringLiteral("Usuário: ") + UsuarioBanco());
    EXPECT_TRUE(p.findText(QStringLiteral("ZORVA - Sistemas Corporativos")));
}

// An occurrence changed the stored title meanwhile: the detail brings it back into the row
// without writing the title, and its modify statement is back afterwards.
TEST_F(PayableTitleWindows, TheDetailReloadsTheStoredTitleWithoutWritingIt)
{
    Cenario c;
    Lista l;
    l.pesquisa();
    ASSERT_TRUE(l.posiciona(c.aberto.sequencial()));
    // Turned true at the end of the callback. If the detail did not open, the expectations inside
    // would be skipped unnoticed; the last line of the test catches that.
    bool conferido = false;
    l.roteiro.onModal([&](QDialog &d) {
        auto &detalhe = static_cast<TF_Titulo_Pagar_Detalhe &>(d);
        EXPECT_EQ(l.q.state(), DatasetState::Edit);
        // xmin is PostgreSQL's mark of the transaction that wrote the row version. An update
        // creates a new version with a new mark, so an equal xmin later means that nothing wrote
        // the row in between.
        const QString antes = sql(QStringLiteral("select xmin from zorva_fin.titulo_pagar where "
                                                 "sequencial_titulo_pagar = %1")
                                      .arg(c.aberto.sequencial()));
        // Does what an occurrence would do: changes the stored title while the detail holds the
        // older values in edit.
        exec(QStringLiteral(
                 "update zorva_fin.titulo_pagar set abatimento = 12.50, valor = 150, observacao = 'OCORRENCIA' "
                 "where sequencial_titulo_pagar = %1")
                 .arg(c.aberto.sequencial()));
        const QString gravado = sql(QStringLiteral("select xmin from zorva_fin.titulo_pagar where "
                                                   "sequencial_titulo_pagar = %1")
                                        .arg(c.aberto.sequencial()));
        // Proves that the measure works: a write does change xmin.
        EXPECT_NE(antes, gravado);
        ui::guarded([&] { detalhe.RecarregaTitulo(); });
        EXPECT_EQ(l.q.fieldByName(QStringLiteral("ABATIMENTO")).asCurrency(), dinheiro("12.50"));
        EXPECT_EQ(l.q.fieldByName(QStringLiteral("VALOR")).asCurrency(), dinheiro("150"));
        EXPECT_EQ(l.q.fieldByName(QStringLiteral("OBSERVACAO")).asString(), QStringLiteral("OCORRENCIA"));
        // The updated value follows the reloaded amounts as well and agrees with the net value.
        EXPECT_EQ(l.q.fieldByName(QStringLiteral("VALOR_ATUALIZADO")).asCurrency(),
                  l.q.fieldByName(QStringLiteral("VALOR_LIQUIDO")).asCurrency());
        // The reloaded values must not count as changes of the clerk, or a later save would write
        // them back.
        EXPECT_FALSE(l.q.updatesPending());
        EXPECT_EQ(sql(QStringLiteral("select xmin from zorva_fin.titulo_pagar where sequencial_titulo_pagar = %1")
                          .arg(c.aberto.sequencial())),
                  gravado)
            << "no statement wrote the title";
        EXPECT_TRUE(l.q.updateObject() && !l.q.updateObject()->modifySql.isEmpty()) << "the modify statement is back";
        EXPECT_TRUE(l.q.beforePost && l.q.afterPost) << "and so are the list's checks";
        // An occurrence fixes these fields, so they are locked after the reload. The casts give
        // the list one common element type, which the loop needs.
        for (QWidget *w : {static_cast<QWidget *>(detalhe.DBEdit7), static_cast<QWidget *>(detalhe.DBEdit2),
                           static_cast<QWidget *>(detalhe.RG_Origem), static_cast<QWidget *>(detalhe.DBDateEdit3)})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        conferido = true;
        return ui::mrCancel;
    });
    ui::guarded([&] { l.w.B_AlteraClick(l.w.B_Altera); });
    EXPECT_TRUE(conferido);
}

// The entry invoice deletes one of its titles through the detail, on its own query.
TEST_F(PayableTitleWindows, AnotherWindowDeletesATitleThroughItsOwnQuery)
{
    Cenario c;
    Configuracao aprovacao("aprovacao_pagamento", QStringLiteral("0"));
    // The query belongs to the calling window. It is opened on the title to be deleted and passed
    // in, so that the deletion goes through the caller's own delete statement.
    platform::db::Query doChamador(nullptr, BaseDados());
    platform::db::UpdateSQL exclusao;
    exclusao.deleteSql = QStringList{QStringLiteral(
        "DELETE FROM zorva_fin.titulo_pagar WHERE sequencial_titulo_pagar = :OLD_SEQUENCIAL_TITULO_PAGAR")};
    doChamador.setSql(QStringLiteral("SELECT t.sequencial_titulo_pagar FROM zorva_fin.titulo_pagar t "
                                     "WHERE t.sequencial_titulo_pagar = :CHAVE"));
    // With cached updates a deletion is held in the set until it is applied, and the update object
    // supplies the statement for it.
    doChamador.setCachedUpdates(true);
    doChamador.setUpdateObject(&exclusao);
    doChamador.paramByName(QStringLiteral("CHAVE")).setValue(c.aberto.sequencial());
    doChamador.open();
    ui::ScriptedUi roteiro;
    roteiro.answer(ui::mrNo); // "Deseja excluir registro?"
    // True means that the title was found, not that it was deleted: the result is the same after
    // No and after Yes, and false comes back only for the key no title has.
    EXPECT_TRUE(contas_pagar::ExcluiTituloPagar(nullptr, c.aberto.sequencial(), doChamador));
    EXPECT_EQ(sql(QStringLiteral("select count(*) from zorva_fin.titulo_pagar where sequencial_titulo_pagar = %1")
                      .arg(c.aberto.sequencial())),
              QStringLiteral("1"))
        << "No keeps it";
    // The same query serves again, so the No must have left its row in place.
    roteiro.answer(ui::mrYes);
    EXPECT_TRUE(contas_pagar::ExcluiTituloPagar(nullptr, c.aberto.sequencial(), doChamador));
    EXPECT_EQ(sql(QStringLiteral("select count(*) from zorva_fin.titulo_pagar where sequencial_titulo_pagar = %1")
                      .arg(c.aberto.sequencial())),
              QStringLiteral("0"));
    EXPECT_FALSE(contas_pagar::ExcluiTituloPagar(nullptr, 987654321, doChamador))
        << "a title the user may not see is the caller's message";
}

// The returns wizard: the list on the first company row without states, the return's company,
// supplier and value applied at showing, the title stored in the wizard's transaction only.
TEST_F(PayableTitleWindows, TheReturnsWizardStoresItsTitleInItsOwnTransaction)
{
    Cenario c;
    ui::ScriptedUi roteiro;
    // Declared outside the block because the key is needed once more after the transaction has
    // ended.
    QVariant chave;
    bool mostrado = false;
    {
        // Open before the call, so the detail has to store the title within it and must neither
        // commit it nor end it.
        platform::db::Transaction doAssistente(BaseDados());
        roteiro.onModal([&](QDialog &d) {
            auto &detalhe = static_cast<TF_Titulo_Pagar_Detalhe &>(d);
            platform::db::Query &q = *detalhe.MainTable;
            // The company, the supplier and the value of the return are already in the row when
            // the dialog shows.
            EXPECT_EQ(q.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asInteger(), c.empresa.codigo());
            EXPECT_EQ(q.fieldByName(QStringLiteral("CODIGO_FORNECEDOR")).asId(), c.fornecedor.codigoFornecedor());
            EXPECT_EQ(q.fieldByName(QStringLiteral("VALOR")).asCurrency(), dinheiro("321.09"));
            EXPECT_FALSE(detalhe.B_Novo->isEnabled());
            // Number and due dates are not part of what the return hands over, so the scripted
            // clerk enters them. Original and current due date are set alike.
            q.fieldByName(QStringLiteral("NUMERO_TITULO")).setValue(QStringLiteral("DEV-9"));
            q.fieldByName(QStringLiteral("DATA_VENCIMENTO_ORIGINAL"))
                .setValue(platform::makeDateTime(c.hoje.addDays(9)));
            q.fieldByName(QStringLiteral("DATA_VENCIMENTO")).setValue(platform::makeDateTime(c.hoje.addDays(9)));
            ui::guarded([&] { detalhe.B_Grava->performClick(); });
            mostrado = true;
            return ui::mrOk;
        });
        chave = contas_pagar::TituloPagarDevolucao(
            nullptr, {c.empresa.codigo(), c.fornecedor.codigoFornecedor(), dinheiro("321.09")});
        ASSERT_TRUE(mostrado);
        ASSERT_FALSE(chave.isNull()) << roteiro.lastMessage().toStdString();
        EXPECT_TRUE(BaseDados().inTransaction()) << "the wizard's transaction stays open";
        // Read over the connection of the open transaction, which sees its own uncommitted row.
        EXPECT_EQ(platform::db::selectValue(BaseDados(),
                                            QStringLiteral("select valor from zorva_fin.titulo_pagar "
                                                           "where sequencial_titulo_pagar = :K"),
                                            {{"K", chave}})
                      .toString(),
                  QStringLiteral("321.09"));
        // Read from outside that transaction, where the same title does not exist yet. The two
        // reads together show that it is stored but not committed.
        EXPECT_EQ(sql(QStringLiteral("select count(*) from zorva_fin.titulo_pagar where sequencial_titulo_pagar = %1")
                          .arg(chave.toLongLong())),
                  QStringLiteral("0"))
            << "nothing committed";
    }
    // The transaction went out of scope without a commit, which rolled it back and took the title
    // with it.
    EXPECT_EQ(sql(QStringLiteral("select count(*) from zorva_fin.titulo_pagar where sequencial_titulo_pagar = %1")
                      .arg(chave.toLongLong())),
              QStringLiteral("0"))
        << "the wizard's rollback leaves nothing";
}

// Whether the title was changed or only viewed, the list's row gets its advance totals afresh
// when the detail closes.
TEST_F(PayableTitleWindows, ChangingOrViewingReopensTheAdvanceTotalsOfTheRow)
{
    Cenario c;
    Lista l;
    l.estados(true, true, true);
    l.pesquisa();
    // The settled title serves here; the expected result is the same whether the button opens it
    // for change or for view.
    ASSERT_TRUE(l.posiciona(c.liquidado.sequencial()));
    l.roteiro.onModal([&](QDialog &) {
        // Closes the totals while the detail is up. If they are open afterwards, they were opened
        // again after the dialog closed and are not left over from before.
        F_Titulo_Pagar_Detalhe->Q_Total->close();
        return ui::mrCancel;
    });
    ui::guarded([&] { l.w.B_AlteraClick(l.w.B_Altera); });
    // The detail window outlives its modal run, so its query can be examined after the click.
    platform::db::Query &total = *F_Titulo_Pagar_Detalhe->Q_Total;
    ASSERT_TRUE(total.active()) << l.roteiro.lastMessage().toStdString();
    // Being open is not enough: the key shows that the totals were read for the current row and
    // not for another title.
    EXPECT_EQ(total.paramByName(QStringLiteral("SEQUENCIAL")).value().toLongLong(), c.liquidado.sequencial());
}
