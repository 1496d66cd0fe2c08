// The bank slips of one receivable title: the slip print dialog "Impressão Boleto" (base date,
// justification and value option; the slip engine, or the registration service for an account of
// remittance type PM, with the nosso-número drawn first; its e-mail; screen-driven mode recording
// each refusal as the title's inconsistency) and the editor's "Boleto" tab (the stored slips, the
// buttons by the title, the checks of each action, the e-mail through the composer and the batch
// over the list's marked titles).
#include "Builders.h"
#include "CobrancaBoleto.h"
#include "EditorNoTitulo.h"
#include "FakeHttpServer.h"
#include "TestDatabase.h"
#include "U_EdocImpressaoBoleto.h"
#include "U_MapeamentoDadosPlugBoleto.h"
#include "U_Notify.h"
#include "U_PlugBoleto.h"
#include "U_Titulo_Receber_Novo_Detalhe_Boleto.h"
#include "U_Titulo_Receber_Novo_Detalhe_Boleto_Complementar.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "controls/DBDateEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBMemo.h"
#include "controls/DBRadioGroup.h"
#include "controls/ToolBar.h"
#include "db/Query.h"
#include "ui/Form.h"
#include "ui/Guard.h"

#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTabWidget>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace testing_support;
namespace ui = platform::ui;
using Dialogo = TF_Titulo_Receber_Novo_Detalhe_Boleto;
using Editor = TF_Titulo_Receber_Novo_Detalhe;
using platform::controls::SpeedButton;

namespace {

// Gives the first value of a query as text, so the tests compare numbers and dates with string
// literals, such as a count with "1".
QString sql(const QString &s)
{
    return TestDatabase::instance().scalar(s);
}
// The text may hold several statements parted by semicolons; the set-up and clean-up blocks below
// rely on that to run as one script.
void exec(const QString &s)
{
    TestDatabase::instance().exec(s);
}

// Today as the database sees it, fetched as ISO text and parsed back. Due dates and base dates at
// the edge of a day are built from this, so the expected limits don't shift when the client's
// clock and the server's are on different days.
QDate hoje()
{
    return QDate::fromString(sql(QStringLiteral("select to_char(current_date, 'YYYY-MM-DD')")), Qt::ISODate);
}

// A stored slip of the title, `dias` days old.
void guardaBoleto(qint64 titulo, const char *origem, int dias = 0, const QString &nome = QStringLiteral("antigo.pdf"))
{
    // The name is pasted into an SQL literal, hence the doubled quotes, and the PDF bytes travel
    // as base64 that the database decodes. `dias` moves only the creation date: with 3 the slip is
    // three days old and sorts behind one made today.
    exec(QStringLiteral(
             "insert into zorva_fin.titulo_receber_boleto (id_titulo_receber_boleto, sequencial_titulo_receber, "
             "nome_arquivo, boleto_impresso, usuario_criacao, data_criacao, origem, valor_boleto, justificativa) "
             "values (nextval('zorva_fin.sq_titulo_receber_boleto'), %1, '%2', decode('%3', 'base64'), "
             "'FATURISTA', localtimestamp(0) - interval '%4 days', '%5', 1500, 'Segunda via pedida pelo cliente')")
             .arg(titulo)
             .arg(QString(nome).replace(u'\'', QStringLiteral("''")))
             .arg(QString::fromLatin1(kPdf.toBase64()))
             .arg(dias)
             .arg(QLatin1String(origem)));
}

// The collection company of the slip tests with what the tab reads beside it: its slips
// homologated for its account, the withdrawal instruction of its sales parameters, the slip e-mail.
struct Cenario : CobrancaComTitulos {
    // Keys derived from the company's code so that scenarios of different companies seldom meet.
    // Code 2005 gives 2005 % 800 = 405, so `retirada` is 19505 and `valorInstrucao` 20305. The
    // first range ends at 19899 and the second starts at 19900, so the two instructions of one
    // scenario can't collide. `especieOutra` may equal `retirada` because it is the key of another
    // table.
    const qint64 retirada, valorInstrucao, especieOutra;
    // The initialisers read `empresa`, which belongs to the base and is therefore already built.
    Cenario()
        : retirada(19100 + empresa.codigo() % 800), valorInstrucao(19900 + empresa.codigo() % 800),
          especieOutra(19100 + empresa.codigo() % 800)
    {
        // The withdrawal instruction goes in before the sales parameters that name it; both places
        // use %4, filled by a single argument. The second instruction carries the field letter 'V'
        // and updates the title, which makes it a change of value. The last row is a collection
        // kind of type 'CA', used where a title must be refused for its kind.
        exec(
            QStringLiteral(
                "insert into zorva_fin.homologacao_boleto (id_homologacao_boleto, id_especie_cobranca, "
                "  sequencial_conta_corrente, homologado) values (%1, %2, %3, 1);"
                "insert into zorva_fin.instrucao_cobranca (codigo_instrucao_cobranca, descricao) values (%4, 'BAIXAR');"
                "insert into zorva_fin.instrucao_cobranca (codigo_instrucao_cobranca, descricao, campo_modificacao, "
                "  tipo_complemento, atualiza_titulo) values (%5, 'ALTERA VALOR', 'V', 'N', 1);"
                "insert into zorva_ven.parametros (codigo_empresa, codigo_instrucao_cancelamento) values (%6, %4);"
                "insert into zorva_fin.especie_cobranca (id_especie_cobranca, descricao, tipo) "
                "  values (%7, 'CARTEIRA', 'CA');")
                .arg(especie + 50000)
                .arg(especie)
                .arg(conta.sequencial())
                .arg(retirada)
                .arg(valorInstrucao)
                .arg(empresa.codigo())
                .arg(especieOutra));
    }
    // Runs before the base's destructor, so the company, account and kind that these rows name
    // still exist. Rows that point to others go first: the homologation before the kind, the sales
    // parameters before the instructions. The conversion items are removed by company, because a
    // test inserts them itself. Invoices aren't covered here: a test that calls nota() also calls
    // limpaNotas().
    ~Cenario()
    {
        exec(QStringLiteral("delete from zorva_fin.homologacao_boleto where id_especie_cobranca in (%1, %5);"
                            "delete from zorva_fin.item_conversao_receber where codigo_empresa = %2;"
                            "delete from zorva_ven.parametros where codigo_empresa = %2;"
                            "delete from zorva_fin.instrucao_cobranca where codigo_instrucao_cobranca in (%3, %4);"
                            "delete from zorva_fin.especie_cobranca where id_especie_cobranca = %5;")
                 .arg(especie)
                 .arg(empresa.codigo())
                 .arg(retirada)
                 .arg(valorInstrucao)
                 .arg(especieOutra));
    }
    // Hides the base's method to give the due date a default ten days ahead, far enough for tests
    // in which the date plays no part.
    qint64 novo(const QString &numero, const QDate &vencimento = QDate::currentDate().addDays(10))
    {
        return CobrancaComTitulos::novo(numero, vencimento);
    }
    // An empty complement is stored as null through nullif, so an instruction without a value
    // differs from one with a value such as 1800.
    void instrucao(qint64 titulo, qint64 codigo, const QString &complemento = {})
    {
        exec(QStringLiteral("insert into zorva_fin.instrucao_titulo (sequencial_instrucao_receber, "
                            "sequencial_titulo_receber, codigo_instrucao_cobranca, complemento) values "
                            "(nextval('zorva_fin.sq_instrucao_titulo'), %1, %2, nullif('%3', ''))")
                 .arg(titulo)
                 .arg(codigo)
                 .arg(complemento));
    }
    // One receipt, dated yesterday, is enough to give the title a receipt history. That history is
    // what turns the actions from "Substituir" to "Complementar".
    void recebido(qint64 titulo)
    {
        exec(QStringLiteral(
                 "insert into zorva_fin.recebimento_titulo (id_recebimento_titulo, sequencial_titulo_receber, "
                 "data_recebimento, usuario, codigo_tipo_baixa, valor, valor_liquido) values "
                 "(nextval('zorva_fin.sq_recebimento_titulo'), %1, current_date - 1, 'FATURISTA', 1, 500, 500)")
                 .arg(titulo));
    }
    // The title's invoice, electronic invoice `numero` in situation `situacao`.
    void nota(qint64 titulo, const char *situacao, int numero)
    {
        // One number serves as the key of the electronic invoice, of the outgoing invoice and of
        // the link to the title, so the clean-up needs to remember just one. Title 12345 gives
        // 12345 % 9000 = 3345, hence 993345. The same title always yields the same number, so a
        // second invoice for it needs limpaNotas() first.
        const qint64 id = 990000 + titulo % 9000;
        exec(QStringLiteral("insert into zorva_nfe.nota_fiscal (id_nota_fiscal, situacao, numero_documento) "
                            "values (%1, '%2', %3);"
                            "insert into zorva_mat.nota_saida (sequencial_nota_saida, codigo_empresa, nota_saida, "
                            "  id_nota_fiscal, situacao) values (%1, %4, %3, %1, 'I');"
                            "insert into zorva_fin.relacionamento_titulo_receber (id_relacionamento_titulo_receb, "
                            "  sequencial_titulo_receber, sequencial_nota_saida) values (%1, %5, %1)")
                 .arg(id)
                 .arg(QLatin1String(situacao))
                 .arg(numero)
                 .arg(empresa.codigo())
                 .arg(titulo));
        notas << id;
    }
    // The pair of the collection type and account homologated with the key of its present
    // configuration: a slip drawn while it was in homologation stored it.
    void homologa()
    {
        // The order matters: the pair goes back to homologation with no key, a slip is drawn in
        // that state, and only then is the flag raised, leaving the stored key alone. The title
        // "HOMOLOGA" made for this stays in the company, with its slip, and is counted by a list
        // over the whole company.
        exec(QStringLiteral("update zorva_fin.homologacao_boleto set homologado = 0, chave_boleto = null "
                            "where id_especie_cobranca = %1")
                 .arg(especie));
        geraBoletoEmHomologacao(novo(QStringLiteral("HOMOLOGA")));
        exec(QStringLiteral("update zorva_fin.homologacao_boleto set homologado = 1 where id_especie_cobranca = %1")
                 .arg(especie));
    }
    // Keys of the invoices made by nota() and not yet removed.
    QList<qint64> notas;
    void limpaNotas()
    {
        // The link goes first, then the outgoing invoice, then the electronic one it names.
        // Clearing the list afterwards makes a second call harmless and lets nota() use the same
        // key again.
        for (qint64 id : notas)
            exec(QStringLiteral("delete from zorva_fin.relacionamento_titulo_receber where sequencial_nota_saida = %1;"
                                "delete from zorva_mat.nota_saida where sequencial_nota_saida = %1;"
                                "delete from zorva_nfe.nota_fiscal where id_nota_fiscal = %1")
                     .arg(id));
        notas.clear();
    }
};

// The library and the e-mail settings are prepared once for the suite, not for each test; what a
// single test changes is built and removed by its own Cenario.
class SlipTab : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        attachLibrary();
        Cobranca::PreparaEmail();
    }
};

// The list on the title with its editor, the "Boleto" tab active while `passo` runs.
void naAba(EditorNoTitulo &l, const std::function<void(Editor &)> &passo)
{
    // The step runs inside the callback of mostra(), while the editor is on screen. An ASSERT that
    // fails in there leaves only the lambda, not the test, so what follows naAba() still runs.
    l.mostra(false, [&](Editor &e) {
        e.PageControl1->setCurrentWidget(e.TabBoleto);
        passo(e);
    });
}

QStringList textos(const ui::ScriptedUi &roteiro)
{
    // The texts in the order they were shown. Besides exact comparisons, they are printed when a
    // check fails, since an unexpected refusal usually explains a missing slip.
    QStringList t;
    for (const auto &m : roteiro.messages)
        t << m.text;
    return t;
}

} // namespace

// ---- the dialog ---------------------------------------------------------------------------------

TEST_F(SlipTab, TheDialogChecksItsBaseDateAndJustificationOnlyWhileTheDateIsTyped)
{
    // The four cases share one title and one list, so each pass has to start from a title without
    // slips and an empty script of messages. The dialog is made anew each time, because a printed
    // slip leaves its marks on it.
    Cenario c;
    const qint64 t = c.novo(QStringLiteral("D-1"));
    EditorNoTitulo l(c.empresa.codigo(), t);
    const QString semData = QString::fromUtf8("ATENÇÃO: É necessário informar a Data Base. Por favor verifique.");
    const QString curta =
        QString::fromUtf8("ATENÇÃO: A justificativa deverá conter ao menos dez (10) caracteres. Por favor verifique.");
    // The cases sit on both sides of the limit: nine characters are refused, ten are accepted. The
    // first has a long enough justification, so its refusal can come only from the missing date.
    // The last shows that an empty justification passes when the date isn't typed.
    const struct {
        bool somenteLeitura;
        bool semData;
        const char *justificativa;
        const char *aviso; // none: a slip is made
    } casos[] = {
        {false, true, "justificativa longa", "semData"},
        {false, false, "123456789", "curta"},
        {false, false, "1234567890", nullptr},
        {true, false, "", nullptr},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.justificativa);
        // Without this the counts of 0 and 1 below would include the slip of an earlier pass.
        exec(QStringLiteral("delete from zorva_fin.titulo_receber_boleto where sequencial_titulo_receber = %1").arg(t));
        l.roteiro.clear();
        const auto d = ui::make<Dialogo>(&l.e());
        d->setSequencialTitulo(t);
        // The argument is the case's `somenteLeitura`: true stands for the date that isn't typed,
        // where the dialog drops both checks.
        d->habilitaOpcaoValorDocumento(k.somenteLeitura);
        if (k.semData)
            d->edtDataBase->clearDate();
        d->mmJustificativa->setPlainText(QString::fromLatin1(k.justificativa));
        ui::guarded([&] { d->B_Imprime->performClick(); });
        if (k.aviso) {
            EXPECT_EQ(l.roteiro.lastMessage(), QString::fromLatin1(k.aviso) == "semData" ? semData : curta);
            EXPECT_EQ(boletos(t), 0);
            EXPECT_FALSE(d->getNovoBoletoGerado());
        } else {
            EXPECT_TRUE(d->getNovoBoletoGerado()) << textos(l.roteiro).join('\n').toStdString();
            EXPECT_EQ(boletos(t), 1);
            EXPECT_EQ(l.roteiro.printedFiles.size(), 1);
            // The choices are kept on the list for a mass run.
            EXPECT_EQ(l.w.ImprimeVisualiza, "I");
            EXPECT_EQ(l.w.ImpressaoBoletoJustificativa, QString::fromLatin1(k.justificativa));
            // Holds for both accepted cases, also the one that began with the option open: once
            // the slip is made the value option can no longer be changed.
            EXPECT_FALSE(d->rdgValorDocumento->isEnabled());
            l.roteiro.printedFiles.clear();
        }
    }
    // Each pass deletes the slips before it, so just the last one is left: origin "M" and the
    // empty justification of the read-only case. The coalesce is needed because joining a null
    // would turn the whole text into null.
    EXPECT_EQ(
        sql(QStringLiteral("select origem || '|' || coalesce(justificativa, '') from zorva_fin.titulo_receber_boleto "
                           "where sequencial_titulo_receber = %1")
                .arg(t)),
        "M|");
}

// The lowest base date is the later of the due date and today. A title due in 12 days refuses day
// 11 and takes day 12; one that fell due 8 days ago refuses yesterday and takes today. The refused
// case of each title stands before its accepted one, which is why the count of 0 holds in the
// first and the count of 1 in the second.
TEST_F(SlipTab, AnUpdatedValueNeedsABaseDateFromTheDueDateOrFromToday)
{
    Cenario c;
    const qint64 futuro = c.novo(QStringLiteral("V-1"), hoje().addDays(12));
    const qint64 vencido = c.novo(QStringLiteral("V-2"), hoje().addDays(-8));
    const struct {
        qint64 titulo;
        int base;           // days from today
        const char *recusa; // none: the slip is made
    } casos[] = {
        {futuro, 11, "A Data Base não pode ser menor que a data de vencimento!"},
        {futuro, 12, nullptr},
        {vencido, -1, "A Data Base não pode ser menor que a data corrente!"},
        {vencido, 0, nullptr},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.base);
        EditorNoTitulo l(c.empresa.codigo(), k.titulo);
        const auto d = ui::make<Dialogo>(&l.e());
        d->setSequencialTitulo(k.titulo);
        d->habilitaOpcaoValorDocumento(false);
        d->mmJustificativa->setPlainText(QStringLiteral("Valor atualizado a pedido"));
        d->rdgValorDocumento->setItemIndex(2);
        // The handler is called directly after the index is set, as it is what fills in the date.
        // The date it chose is checked first and then overwritten with the one of the case.
        d->rdgValorDocumentoClick(d->rdgValorDocumento);
        // The option takes the due date or today by itself.
        EXPECT_EQ(d->edtDataBase->date(), k.titulo == futuro ? hoje().addDays(12) : hoje());
        d->edtDataBase->setDate(hoje().addDays(k.base));
        ui::guarded([&] { d->B_Visualiza->performClick(); });
        if (k.recusa) {
            EXPECT_EQ(l.roteiro.lastMessage(), QString::fromUtf8(k.recusa));
            EXPECT_EQ(l.roteiro.messages.last().type, ui::MsgType::Information);
            EXPECT_EQ(boletos(k.titulo), 0);
        } else {
            EXPECT_EQ(boletos(k.titulo), 1) << textos(l.roteiro).join('\n').toStdString();
            // The slip was viewed, not printed: a file was opened and the list remembers "V". The
            // value option is kept on the list too, next to the choice of view or print, for a
            // batch to reuse.
            EXPECT_EQ(l.roteiro.openedFiles.size(), 1);
            EXPECT_EQ(l.w.ImprimeVisualiza, "V");
            EXPECT_EQ(l.w.ImpressaoBoletoValorDocumento, 2);
        }
    }
}

// With no account of its own the title can still be drawn, as long as its bank has a default
// account. The account homologated by the scenario is lent to the bank for this, so the
// homologation check has a pair to find.
TEST_F(SlipTab, ATitleWithoutAnAccountIsDrawnByTheEngineOnItsBanksAccount)
{
    Cenario c;
    const qint64 t = c.novo(QStringLiteral("S-1"));
    // The bank's default account for the test, given back whatever happens.
    const QString antes = sql("select coalesce(sequencial_conta_corrente::text, 'null') from zorva_fin.banco "
                              "where codigo_banco = 237");
    // Declared after the scenario and therefore run before its destructor: the bank stops naming
    // the account before the account itself is removed. It also runs when a failed check leaves
    // the test early.
    const auto devolve = qScopeGuard([&] {
        exec(QStringLiteral("update zorva_fin.banco set sequencial_conta_corrente = %1 where codigo_banco = 237")
                 .arg(antes));
    });
    exec(QStringLiteral("update zorva_fin.titulo_receber set sequencial_conta_corrente = null "
                        "where sequencial_titulo_receber = %1;"
                        "update zorva_fin.banco set sequencial_conta_corrente = %2 where codigo_banco = 237")
             .arg(t)
             .arg(c.conta.sequencial()));
    EditorNoTitulo l(c.empresa.codigo(), t);
    const auto d = ui::make<Dialogo>(&l.e());
    d->setSequencialTitulo(t);
    d->habilitaOpcaoValorDocumento(false);
    d->mmJustificativa->setPlainText(QStringLiteral("Boleto sem conta no título"));
    ui::guarded([&] { d->B_Visualiza->performClick(); });
    EXPECT_EQ(boletos(t), 1) << textos(l.roteiro).join('\n').toStdString();
    EXPECT_EQ(sql(QStringLiteral("select justificativa || '|' || valor_boleto from zorva_fin.titulo_receber_boleto "
                                 "where sequencial_titulo_receber = %1")
                      .arg(t)),
              "Boleto sem conta no título|1500.00");
    // A second view shows the slip made here again.
    ui::guarded([&] { d->B_Visualiza->performClick(); });
    // The second click opens a file again but stores nothing, so the count of slips stays at 1
    // while the opened files go to 2.
    EXPECT_EQ(boletos(t), 1);
    EXPECT_EQ(l.roteiro.openedFiles.size(), 2);
}

// The same title is opened twice, first before the company is set to mail its slips and then
// after, each time with a new list and a new dialog, so the button's state comes from the setting
// in force.
TEST_F(SlipTab, TheEmailButtonShowsOnlyWhenTheCompanyMailsItsSlipsAndQueuesOneNotification)
{
    Cenario c;
    const qint64 t = c.novo(QStringLiteral("E-1"));
    {
        EditorNoTitulo l(c.empresa.codigo(), t);
        const auto d = ui::make<Dialogo>(&l.e());
        d->setSequencialTitulo(t);
        // The visibility has to be read while the dialog is on screen: Qt reports a child of a
        // hidden window as not visible whatever its own setting, so the check would prove nothing
        // outside the modal callback.
        l.roteiro.onModal([&](QDialog &) {
            EXPECT_FALSE(d->B_Envia->isVisible());
            return 2;
        });
        d->showModal();
    }
    c.enviaEmail({QStringLiteral("financeiro@cliente.example")});
    EditorNoTitulo l(c.empresa.codigo(), t);
    const auto d = ui::make<Dialogo>(&l.e());
    d->setSequencialTitulo(t);
    l.roteiro.onModal([&](QDialog &) {
        EXPECT_TRUE(d->B_Envia->isVisible());
        EXPECT_TRUE(d->B_Envia->isEnabled());
        // Seven characters are under the limit of ten and must stop the click before a slip or a
        // notification is made. The second text has twenty and goes through. The counts after the
        // dialog closes cover both clicks, so they would also show something left behind by the
        // refused one.
        d->mmJustificativa->setPlainText(QStringLiteral("1234567"));
        ui::guarded([&] { d->B_Envia->performClick(); });
        EXPECT_EQ(l.roteiro.lastMessage(), QString::fromUtf8("ATENÇÃO: Ajustificativa deverá conter ao menos dez (10) "
                                                             "caracteres. Por favor verifique."));
        d->mmJustificativa->setPlainText(QStringLiteral("Enviar ao financeiro"));
        ui::guarded([&] { d->B_Envia->performClick(); });
        return 2;
    });
    d->showModal();
    EXPECT_EQ(boletos(t), 1);
    EXPECT_EQ(l.roteiro.lastMessage(), QString::fromUtf8("Notificação de Envio de E-mail gerado com sucesso!"));
    // One e-mail for one slip.
    EXPECT_EQ(sql(QStringLiteral("select count(*) from zorva.notificacao where chave = '%1'").arg(t)), "1");
}

// When the screen drives the dialog nobody is there to answer a box. A refusal is therefore
// written as a row of the title and the script of messages stays empty, both for the dialog's own
// checks and for what the engine refuses.
TEST_F(SlipTab, ScreenDrivenRefusalsBecomeTheTitlesInconsistencies)
{
    Cenario c;
    const qint64 t = c.novo(QStringLiteral("R-1"), hoje().addDays(-5));
    EditorNoTitulo l(c.empresa.codigo(), t);
    // Set to true beforehand so that the later check for false can pass only if the run has
    // written the flag.
    l.e().vErroHomologacao = true;
    const auto d = ui::make<Dialogo>(&l.e());
    d->ImpressaoBoletoPelaTelaTituloReceber = true;
    d->setSequencialTitulo(t);
    d->HabilitaDesabilitaComponentes(true);
    d->mmJustificativa->setPlainText(QStringLiteral("Lote de boletos"));
    d->rdgValorDocumento->setItemIndex(2);
    // The title fell due five days ago, so the limit for an updated value is today; yesterday is
    // one day short.
    d->edtDataBase->setDate(hoje().addDays(-1));
    ui::guarded([&] { d->B_Imprime->performClick(); });
    EXPECT_TRUE(l.roteiro.messages.isEmpty()) << textos(l.roteiro).join('\n').toStdString();
    EXPECT_EQ(inconsistencias(t),
              QStringList{QString::fromUtf8("A Data Base não pode ser menor que a data corrente!")});
    // The engine's flag reaches the editor.
    EXPECT_FALSE(l.e().vErroHomologacao);
    // An engine refusal is recorded in its own words.
    exec(QStringLiteral(
             "update zorva_fin.titulo_receber set data_baixa = current_date where sequencial_titulo_receber = %1")
             .arg(t));
    // The base date is still yesterday, but the limit belongs to the updated value. With option 0
    // the dialog's check no longer applies and the click reaches the engine, which finds nothing
    // to print for a title that now has a settlement date.
    d->rdgValorDocumento->setItemIndex(0);
    ui::guarded([&] { d->B_Imprime->performClick(); });
    // The new refusal is added after the first one instead of replacing it. value(1) gives an
    // empty string when the second row is absent, so the check fails cleanly and doesn't read past
    // the end.
    EXPECT_EQ(inconsistencias(t).value(1), QString::fromUtf8("Não há boletos a serem impressos!"));
    EXPECT_TRUE(l.roteiro.messages.isEmpty());
}

// ---- the registration service ---------------------------------------------------------------

namespace {

// Sets an environment variable for the life of the object. The destructor removes it and doesn't
// bring back an earlier value. Only the pointer to the name is kept, so the name must outlive the
// object, as the constants passed below do.
class Ambiente {
public:
    Ambiente(const char *nome, const QByteArray &valor) : m_nome(nome) { qputenv(nome, valor); }
    ~Ambiente() { qunsetenv(m_nome); }

private:
    const char *m_nome;
};

// Puts two local servers in the place of the registration service and of its download address, and
// points the client to them through environment variables. The whole path of a registration can
// then run: the batch is posted, its state is asked for and the PDF is fetched.
class SlipTabService : public SlipTab {
protected:
    static void SetUpTestSuite()
    {
        // A static set-up in a derived fixture hides the base's, so the base's has to be called by
        // name or the library would not be attached for this suite.
        SlipTab::SetUpTestSuite();
        CriaListasPlugBoleto();
    }
    static void TearDownTestSuite() { LiberaListasPlugBoleto(); }
    void SetUp() override
    {
        // The wait is replaced by one that returns at once, so asking for the state of a slip
        // costs the test no time. TearDown() hands over an empty function again, so the
        // replacement doesn't reach later tests.
        plug_boleto::DefineEspera([](int) {});
        // The reply is chosen by method and path: the posted batch is accepted with the id "pb-1",
        // a GET reports that same id as issued, and other requests get a protocol. The id has to
        // agree in the first two replies; it is also the one the test later expects on the title.
        servico.responder = [](const RecordedRequest &r) {
            ScriptedReply s;
            if (r.method == "POST" && r.path.endsWith("/api/v1/boletos/lote"))
                s.body = R"({"_status":"sucesso","_dados":{"_sucesso":[{"idintegracao":"pb-1"}],"_falha":[]}})";
            else if (r.method == "GET")
                s.body = R"({"_status":"sucesso","_dados":[{"idintegracao":"pb-1","situacao":"EMITIDO"}]})";
            else
                s.body = R"({"_dados":{"protocolo":"P1"}})";
            return s;
        };
        download.responder = [](const RecordedRequest &) { return ScriptedReply{200, kPdf}; };
    }
    void TearDown() override { plug_boleto::DefineEspera({}); }
    // The servers are declared before the variables because the addresses are read from them while
    // the members are built. Members are destroyed in reverse, so the variables are gone before
    // the servers stop.
    FakeHttpServer servico, download;
    Ambiente url{plug_boleto::kUrlServico, servico.baseUrl().toUtf8()};
    Ambiente urlDownload{plug_boleto::kUrlDownload, download.baseUrl().toUtf8()};
    Ambiente sh{plug_boleto::kCnpjSoftwareHouse, "12345678000195"};
    Ambiente token{plug_boleto::kToken, "0123456789abcdef"};
    Ambiente cedente{plug_boleto::kCnpjCedente, "12345678000195"};
};

} // namespace

// Follows the number of a PM title on both outcomes. Drawn, it is stored on the title and sent in
// the request; not drawn, the title stays without one and the service isn't called.
TEST_F(SlipTabService, APmTitleWithoutItsNumberGetsOneBeforeItIsSentAndAnUndrawnNumberSendsNothing)
{
    Cenario c;
    // The remittance type of the account is what leads the slip to the service; the titles are
    // otherwise made like those of the other tests.
    exec(QStringLiteral("update zorva_fin.conta_corrente set tipo_remessa = 'PM' where sequencial_conta_corrente = %1")
             .arg(c.conta.sequencial()));
    const qint64 t = c.novo(QStringLiteral("P-1"));
    // A lone "." counts as no number. The second title below uses null, so both forms of a missing
    // number are covered.
    exec(QStringLiteral(
             "update zorva_fin.titulo_receber set numero_titulo_banco = '.' where sequencial_titulo_receber = %1")
             .arg(t));
    {
        EditorNoTitulo l(c.empresa.codigo(), t);
        const auto d = ui::make<Dialogo>(&l.e());
        d->setSequencialTitulo(t);
        d->habilitaOpcaoValorDocumento(false);
        d->mmJustificativa->setPlainText(QStringLiteral("Registro do boleto"));
        ui::guarded([&] { d->B_Visualiza->performClick(); });
        EXPECT_EQ(l.roteiro.openedFiles.size(), 1) << textos(l.roteiro).join('\n').toStdString();
    }
    const QString numero = sql(
        QStringLiteral("select numero_titulo_banco from zorva_fin.titulo_receber where sequencial_titulo_receber = %1")
            .arg(t));
    EXPECT_NE(numero, ".");
    EXPECT_FALSE(numero.isEmpty());
    // first() must not be called on an empty list, so the test stops here if nothing was sent.
    ASSERT_FALSE(servico.requests.isEmpty());
    const auto corpo = nlohmann::json::parse(servico.requests.first().body.toStdString());
    // The number in the request is the one found on the title, which shows that it was drawn
    // before the sending and not replaced afterwards.
    EXPECT_EQ(QString::fromStdString(corpo[0]["TituloNossoNumero"].get<std::string>()), numero);
    // The id from the service's reply and the remittance type are both written back to the title.
    EXPECT_EQ(sql(QStringLiteral("select id_integracao_plugboleto || '|' || tipo_remessa from zorva_fin.titulo_receber "
                                 "where sequencial_titulo_receber = %1")
                      .arg(t)),
              "pb-1|PM");
    EXPECT_EQ(sql(QStringLiteral("select origem || '|' || justificativa from zorva_fin.titulo_receber_boleto "
                                 "where sequencial_titulo_receber = %1")
                      .arg(t)),
              "M|Registro do boleto");

    // A number the database cannot draw (the account's range used up) stops before the service.
    const qint64 u = c.novo(QStringLiteral("P-2"));
    // An upper end of 0 leaves the account's range with nothing to draw. The title's number is
    // cleared as well, since a title that already had one would not need the draw.
    exec(QStringLiteral(
             "update zorva_fin.titulo_receber set numero_titulo_banco = null where sequencial_titulo_receber = %1;"
             "update zorva_fin.conta_corrente set nosso_numero_fim = 0 "
             "where sequencial_conta_corrente = %2")
             .arg(u)
             .arg(c.conta.sequencial()));
    // Forgets the requests of the first title, so the check for an empty list speaks of the second
    // one alone.
    servico.requests.clear();
    EditorNoTitulo l(c.empresa.codigo(), u);
    const auto d = ui::make<Dialogo>(&l.e());
    d->setSequencialTitulo(u);
    d->habilitaOpcaoValorDocumento(false);
    d->mmJustificativa->setPlainText(QStringLiteral("Registro do boleto"));
    ui::guarded([&] { d->B_Visualiza->performClick(); });
    EXPECT_TRUE(sql(QStringLiteral("select numero_titulo_banco from zorva_fin.titulo_receber "
                                   "where sequencial_titulo_receber = %1")
                        .arg(u))
                    .isEmpty());
    EXPECT_TRUE(servico.requests.isEmpty());
    ASSERT_FALSE(l.roteiro.messages.isEmpty());
    EXPECT_EQ(l.roteiro.messages.last().type, ui::MsgType::Error);
    EXPECT_TRUE(l.roteiro.lastMessage().contains(QStringLiteral("faixa de nosso-número")))
        << l.roteiro.lastMessage().toStdString();
}

// ---- the editor's "Boleto" tab --------------------------------------------------------------

TEST_F(SlipTab, TheButtonsFollowTheTitleAndASupplierAuthorisationKeepsOnlyViewAndMail)
{
    // Four titles cover the ways to the buttons: a collection kind, neither kind nor origin, no
    // kind but origin "F", and a kind together with a supplier authorisation. The last is the one
    // case in which the two groups of buttons differ.
    Cenario c;
    const qint64 cobranca = c.novo(QStringLiteral("B-1")), carteira = c.novo(QStringLiteral("B-2")),
                 faturado = c.novo(QStringLiteral("B-3")), autorizado = c.novo(QStringLiteral("B-4"));
    // Without a collection kind only the origin "F" opens them.
    exec(QStringLiteral("update zorva_fin.titulo_receber set id_especie_cobranca = null "
                        "where sequencial_titulo_receber in (%1, %2);"
                        "update zorva_fin.titulo_receber set origem = 'F' where sequencial_titulo_receber = %2;"
                        "update zorva_fin.titulo_receber set supplier_codigo_autorizacao = 'AUT-77' "
                        "where sequencial_titulo_receber = %3")
             .arg(carteira)
             .arg(faturado)
             .arg(autorizado));
    const struct {
        qint64 titulo;
        // `visualizaEnvia` is the expected state of the view and e-mail buttons, `demais` that of
        // the new, complementary and substitute ones.
        bool visualizaEnvia, demais;
    } casos[] = {{cobranca, true, true}, {carteira, false, false}, {faturado, true, true}, {autorizado, true, false}};
    for (const auto &k : casos) {
        SCOPED_TRACE(k.titulo);
        EditorNoTitulo l(c.empresa.codigo(), k.titulo);
        naAba(l, [&](Editor &e) {
            // The second round repeats the checks after leaving the tab and coming back, so a
            // state that is right only on the first display is noticed.
            for (int volta = 0; volta < 2; ++volta) {
                EXPECT_EQ(e.btnVisualizaBoleto->isEnabled(), k.visualizaEnvia);
                EXPECT_EQ(e.btnEnvia->isEnabled(), k.visualizaEnvia);
                EXPECT_EQ(e.btnNovoBoleto->isEnabled(), k.demais);
                EXPECT_EQ(e.btnComplementar->isEnabled(), k.demais);
                EXPECT_EQ(e.btnSubstituirBoleto->isEnabled(), k.demais);
                e.PageControl1->setCurrentWidget(e.TabSheet1);
                e.PageControl1->setCurrentWidget(e.TabBoleto);
            }
            // A disabled button does nothing, also when clicked by program.
            if (!k.demais) {
                l.roteiro.clear();
                ui::guarded([&] { e.btnNovoBoleto->performClick(); });
                EXPECT_TRUE(l.roteiro.messages.isEmpty());
                EXPECT_TRUE(l.roteiro.modalWindows.isEmpty());
            }
        });
    }
}

// Covers the refusal by the invoice on the buttons, its shorter wording in batch mode, and the
// same title again once its invoice is authorised.
TEST_F(SlipTab, AnInvoiceNotAuthorisedRefusesEveryActionButTheEmail)
{
    Cenario c;
    const qint64 t = c.novo(QStringLiteral("N-1"));
    // The title has a slip to show, so the view button can't fall back on the question about
    // making one; its refusal comes from the invoice.
    guardaBoleto(t, "A");
    c.nota(t, "D", 4471);
    const QString recusa = QString::fromUtf8(
        "Só é possível visualizar o boleto se a Nota Fiscal 4471 estiver Autorizada! Por favor, verifique!");
    EditorNoTitulo l(c.empresa.codigo(), t);
    naAba(l, [&](Editor &e) {
        EXPECT_EQ(e.grdBoleto->model()->rowCount(), 1);
        // The messages are cleared for each button, so the size of 1 means one refusal per click
        // and not a leftover of the button before.
        for (SpeedButton *b : {e.btnVisualizaBoleto, e.btnNovoBoleto, e.btnComplementar, e.btnSubstituirBoleto}) {
            SCOPED_TRACE(b->objectName().toStdString());
            l.roteiro.clear();
            ui::guarded([&] { b->performClick(); });
            ASSERT_EQ(l.roteiro.messages.size(), 1);
            EXPECT_EQ(l.roteiro.lastMessage(), recusa);
            EXPECT_EQ(l.roteiro.messages.last().type, ui::MsgType::Error);
        }
        l.roteiro.clear();
        // The answer is queued before the click because the question appears during it. Reaching
        // the question shows that the e-mail doesn't pass through the invoice check, and "no" ends
        // it there without a notification.
        l.roteiro.answer(ui::mrNo);
        ui::guarded([&] { e.btnEnvia->performClick(); });
        EXPECT_EQ(l.roteiro.lastMessage(), QString::fromUtf8("Deseja Gerar Notificação para o Título Selecionado?"));
    });
    // In batch mode the same refusal is raised without the request.
    l.e().ImpressaoBoletoPelaTelaTituloReceber = true;
    // Called directly and without the guard, so the exception reaches the test and its text can be
    // compared. ADD_FAILURE() is reached only if nothing was thrown.
    try {
        l.e().VerificaSituacaoNota(t);
        ADD_FAILURE() << "a refusal was expected";
    } catch (const platform::Exception &ex) {
        EXPECT_EQ(ex.message(),
                  QString::fromUtf8("Só é possível visualizar o boleto se a Nota Fiscal 4471 estiver Autorizada!"));
    }
    l.e().ImpressaoBoletoPelaTelaTituloReceber = false;
    c.limpaNotas();
    // An authorised invoice lets the newest slip open.
    c.nota(t, "A", 4472);
    // A new list and editor read the title together with its new invoice. The slip stored at the
    // start is the one opened, byte for byte.
    EditorNoTitulo m(c.empresa.codigo(), t);
    naAba(m, [&](Editor &e) { ui::guarded([&] { e.btnVisualizaBoleto->performClick(); }); });
    ASSERT_EQ(m.roteiro.openedFiles.size(), 1);
    EXPECT_EQ(m.roteiro.openedFiles.first().bytes, kPdf);
    c.limpaNotas();
}

// Each case is a title, a button and the one answer expected from it. The titles are prepared so
// that a single obstacle is left for the button under test; otherwise a check that comes earlier
// would give its own text and hide the one meant.
TEST_F(SlipTab, EachActionPointsToTheOneThatFitsTheTitle)
{
    Cenario c;
    const QString complementar = QString::fromUtf8(
        "Operação não permitida porque o título já possui histórico de recebimento. Por favor utilize a opção "
        "Complementar!");
    const QString substituir = QString::fromUtf8("Operação não permitida porque o título não possui histórico de "
                                                 "recebimento! Por favor utilize a opção Substituir!");
    const QString modificado = QString::fromUtf8("Operação não permitida porque o valor original do título já foi "
                                                 "modificado. Por favor utilize a opção Substituir ou Complementar!");
    const QString semInstrucao =
        QString::fromUtf8("Operação não permitida! O título não possui a instrução (%1) de retirada do banco. Por "
                          "favor verifique!")
            .arg(c.retirada);
    // An empty text: the complementary ("C") or substitute ("S") window opens on the title.
    const QString janelaC = QStringLiteral("C"), janelaS = QStringLiteral("S");
    const qint64 recebido = c.novo(QStringLiteral("A-1")), modificadoT = c.novo(QStringLiteral("A-2")),
                 convertido = c.novo(QStringLiteral("A-3")), baixado = c.novo(QStringLiteral("A-4")),
                 semRetirada = c.novo(QStringLiteral("A-5")), comRetirada = c.novo(QStringLiteral("A-6"));
    for (qint64 t : {recebido, modificadoT, convertido, baixado, semRetirada, comRetirada})
        guardaBoleto(t, "M");
    // The receipt is the point of this title. It also gets the withdrawal instruction, so a
    // missing instruction can't get in the way.
    c.recebido(recebido);
    c.instrucao(recebido, c.retirada);
    // A change of value to 1800, with no receipt. A new slip is refused because the value was
    // modified, and a complementary one because nothing was received.
    c.instrucao(modificadoT, c.valorInstrucao, QStringLiteral("1800"));
    // Marks the title as the outcome of a conversion with origin 'B', that is, as born from a
    // substitute or complementary slip, from which no further one may be derived.
    exec(QStringLiteral("insert into zorva_fin.item_conversao_receber (id_item_conversao_receber, codigo_empresa, "
                        "sequencial_conversao, sequencial_titulo_destino, origem) values (%1, %2, %1, %3, 'B')")
             .arg(990000 + convertido % 9000)
             .arg(c.empresa.codigo())
             .arg(convertido));
    // An abatement equal to the value leaves nothing to pay without recording a receipt. With the
    // withdrawal instruction present as well, the substitute is refused for being settled and not
    // for another reason.
    exec(QStringLiteral("update zorva_fin.titulo_receber set abatimento = valor where sequencial_titulo_receber = %1")
             .arg(baixado));
    c.instrucao(baixado, c.retirada);
    c.instrucao(comRetirada, c.retirada);
    using B = SpeedButton *Editor::*;
    const struct {
        qint64 titulo;
        B botao;
        QString texto;
        ui::MsgType tipo;
    } casos[] = {
        {recebido, &Editor::btnNovoBoleto, complementar, ui::MsgType::Information},
        {recebido, &Editor::btnSubstituirBoleto, complementar, ui::MsgType::Information},
        {recebido, &Editor::btnComplementar, janelaC, ui::MsgType::Information},
        {modificadoT, &Editor::btnNovoBoleto, modificado, ui::MsgType::Information},
        {modificadoT, &Editor::btnComplementar, substituir, ui::MsgType::Information},
        {convertido, &Editor::btnComplementar,
         QString::fromUtf8("Não é permitido gerar um Boleto Complementar de um Título que foi originado de um Boleto "
                           "Substituto ou Complementar! "),
         ui::MsgType::Error},
        {convertido, &Editor::btnSubstituirBoleto,
         QString::fromUtf8("Não é permitido gerar um Boleto Substituto de um Título que foi originado de um Boleto "
                           "Substituto ou Complementar! "),
         ui::MsgType::Error},
        {baixado, &Editor::btnSubstituirBoleto,
         QString::fromUtf8("Operação não permitida porque o título já foi baixado. Por favor verifique!"),
         ui::MsgType::Information},
        {semRetirada, &Editor::btnSubstituirBoleto, semInstrucao, ui::MsgType::Information},
        {comRetirada, &Editor::btnSubstituirBoleto, janelaS, ui::MsgType::Information},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.texto.toStdString());
        EditorNoTitulo l(c.empresa.codigo(), k.titulo);
        naAba(l, [&](Editor &e) {
            l.roteiro.clear();
            const bool janela = k.texto == janelaC || k.texto == janelaS;
            // Filled while the window is open and compared after the click, when the window has
            // already been released.
            QString caption, origem;
            if (janela)
                l.roteiro.onModal([&](QDialog &w) {
                    // The cast to a reference throws if a different window opens, so a wrong
                    // window can't pass for the right one.
                    const auto &j = dynamic_cast<TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar &>(w);
                    caption = j.caption();
                    origem = j.v_origem_processo;
                    return ui::mrCancel;
                });
            ui::guarded([&] { (e.*k.botao)->performClick(); });
            if (janela) {
                EXPECT_TRUE(l.roteiro.messages.isEmpty()) << textos(l.roteiro).join('\n').toStdString();
                EXPECT_EQ(l.roteiro.modalWindows,
                          QStringList{QStringLiteral("F_Titulo_Receber_Novo_Detalhe_Boleto_Complementar")});
                EXPECT_EQ(origem, k.texto);
                EXPECT_EQ(caption, k.texto == janelaC
                                       ? QString::fromUtf8("Título a Receber Detalhe - Boleto Complementar")
                                       : QString::fromUtf8("Título a Receber Detalhe - Boleto Substituto"));
                // The window is released and the editor shows its title again.
                EXPECT_EQ(F_Titulo_Receber_Novo_Detalhe_Boleto_Complementar, nullptr);
                EXPECT_EQ(e.MainTable->fieldByName(QStringLiteral("CHAVE")).asLargeInt(), k.titulo);
                // Leaves only the lambda: the checks below are for the cases that expect a message
                // and no window.
                return;
            }
            ASSERT_EQ(l.roteiro.messages.size(), 1) << textos(l.roteiro).join('\n').toStdString();
            EXPECT_EQ(l.roteiro.lastMessage(), k.texto);
            EXPECT_EQ(l.roteiro.messages.last().type, k.tipo);
            EXPECT_TRUE(l.roteiro.modalWindows.isEmpty());
        });
    }
}

// Viewing without a stored slip asks whether to make one. "No" ends with that question alone.
// "Yes" goes on into the checks of a new slip, so the receipt brings a second message pointing to
// the complementary one, and the dialog doesn't open.
TEST_F(SlipTab, ViewingATitleWithoutSlipsOffersTheUpdateWithAllItsChecks)
{
    Cenario c;
    const qint64 t = c.novo(QStringLiteral("W-1"));
    c.recebido(t);
    EditorNoTitulo l(c.empresa.codigo(), t);
    naAba(l, [&](Editor &e) {
        l.roteiro.clear();
        l.roteiro.answer(ui::mrNo);
        ui::guarded([&] { e.btnVisualizaBoleto->performClick(); });
        EXPECT_EQ(textos(l.roteiro),
                  QStringList{QString::fromUtf8("ATENÇÃO: Não existe Boleto Gerado. Deseja gerar?")});
        l.roteiro.clear();
        l.roteiro.answer(ui::mrYes);
        ui::guarded([&] { e.btnVisualizaBoleto->performClick(); });
        ASSERT_EQ(l.roteiro.messages.size(), 2);
        EXPECT_TRUE(l.roteiro.lastMessage().contains(QStringLiteral("Complementar!")));
        EXPECT_TRUE(l.roteiro.modalWindows.isEmpty());
    });
}

// The whole way through the tab: the button opens the dialog, the dialog stores the slip, and the
// grid's query shows it without the title being opened again.
TEST_F(SlipTab, TheSlipIsMadeThroughTheDialogAndTheListShowsIt)
{
    Cenario c;
    const qint64 t = c.novo(QStringLiteral("U-1"));
    guardaBoleto(t, "A", 3);
    EditorNoTitulo l(c.empresa.codigo(), t);
    naAba(l, [&](Editor &e) {
        l.roteiro.onModal([&](QDialog &) {
            // The open dialog is reached through its global pointer, which gives the concrete type
            // that the callback's parameter lacks.
            Dialogo *d = F_Titulo_Receber_Novo_Detalhe_Boleto;
            EXPECT_EQ(d->windowTitle(), QString::fromUtf8("Impressão Boleto"));
            // Company 's sales parameters ask for no abatement: the date and the option are free.
            EXPECT_FALSE(d->edtDataBase->isReadOnly());
            EXPECT_EQ(d->edtDataBase->date(), hoje());
            d->mmJustificativa->setPlainText(QStringLiteral("Novo vencimento combinado"));
            d->B_Visualiza->performClick();
            return 2;
        });
        ui::guarded([&] { e.btnNovoBoleto->performClick(); });
        EXPECT_EQ(l.roteiro.modalWindows.count(QStringLiteral("F_Titulo_Receber_Novo_Detalhe_Boleto")), 1);
        // Newest first.
        platform::db::Query &b = *e.qryTituloReceberBoleto;
        // The stored slip is three days old with origin "A", the new one is of today with origin
        // "M". The list must show them as "Manual" and then "Faturamento"; the dates, not the
        // order of insertion alone, keep them apart.
        ASSERT_EQ(b.recordCount(), 2);
        b.first();
        EXPECT_EQ(b.fieldByName(QStringLiteral("DESCRICAO_ORIGEM")).asString(), "Manual");
        EXPECT_EQ(b.fieldByName(QStringLiteral("JUSTIFICATIVA")).asString(), "Novo vencimento combinado");
        b.next();
        EXPECT_EQ(b.fieldByName(QStringLiteral("DESCRICAO_ORIGEM")).asString(), "Faturamento");
    });
    EXPECT_EQ(boletos(t), 2);
}

// A correspondent account takes the place of the title's own in the homologation check. The
// scenario has homologated only the own account, so the slip is refused although that one is in
// order.
TEST_F(SlipTab, TheCorrespondentAccountIsCheckedWhileTheBatchTextNamesTheTitlesOwnAccount)
{
    Cenario c;
    // An account at another bank, 104, for which no homologation row exists.
    ContaCorrente correspondente{
        ContaCorrenteDados{104, QStringLiteral("88420"), QStringLiteral("3"), QStringLiteral("CORRESPONDENTE")}};
    const qint64 t = c.novo(QStringLiteral("H-1"));
    exec(QStringLiteral("update zorva_fin.titulo_receber set seq_conta_correspondente = %1, banco_correspondente = 104 "
                        "where sequencial_titulo_receber = %2")
             .arg(correspondente.sequencial())
             .arg(t));
    // Homologated for the title's own account only.
    {
        EditorNoTitulo l(c.empresa.codigo(), t);
        naAba(l, [&](Editor &e) {
            l.roteiro.clear();
            ui::guarded([&] { e.btnNovoBoleto->performClick(); });
            ASSERT_EQ(l.roteiro.messages.size(), 1);
            // On screen the refusal is a message box; in the batch further down the same refusal
            // becomes an inconsistency of the title.
            EXPECT_EQ(l.roteiro.messages.last().kind, ui::ShownMessage::Box);
            EXPECT_TRUE(l.roteiro.modalWindows.isEmpty());
        });
    }
    // Title 0 opens the list without settling on a single title, which the batch needs in order to
    // walk over the marked ones.
    EditorNoTitulo l(c.empresa.codigo(), 0);
    l.w.MarcaTodos(true);
    l.w.BoletosNovos = 1;
    Editor &e = l.e();
    // The mode is set before the form is shown and taken back after the click, so it covers the
    // batch and nothing after it. `vMostrouTelaImpressaoBoleto` set to false tells the editor that
    // the dialog hasn't been shown in this run.
    e.ImpressaoBoletoPelaTelaTituloReceber = true;
    ui::guarded([&] { e.FormShow(&l.w); });
    e.vMostrouTelaImpressaoBoleto = false;
    ui::guarded([&] { e.btnNovoBoleto->performClick(); });
    e.ImpressaoBoletoPelaTelaTituloReceber = false;
    EXPECT_TRUE(e.vErroHomologacao);
    // The text carries the number of the title's own account, not the 88420 of the correspondent
    // that failed the check. The collection kind is padded with zeros to five digits: 42 would
    // appear as 00042.
    EXPECT_EQ(inconsistencias(t),
              QStringList{QString::fromUtf8("ATENÇÃO: Não está homologada a impressão de boleto para a conta \" "
                                            "1234567 \", espécie de cobrança %1 e não será possível a emissão do "
                                            "boleto, por favor, contacte o administrador do sistema!")
                              .arg(c.especie, 5, 10, QLatin1Char('0'))});
    EXPECT_TRUE(l.roteiro.modalWindows.isEmpty());
}

// The first title that passes its checks opens the dialog; what is chosen there is then applied to
// the others without asking again. A title that can't have a slip is noted and skipped, and the
// run goes on.
TEST_F(SlipTab, ABatchShowsTheDialogOnceAndAppliesItsChoicesToTheOtherMarkedTitles)
{
    Cenario c;
    const qint64 primeiro = c.novo(QStringLiteral("L-1"), hoje().addDays(5)),
                 outro = c.novo(QStringLiteral("L-2"), hoje().addDays(6)),
                 terceiro = c.novo(QStringLiteral("L-3"), hoje().addDays(7));
    // Must come before the list is opened: it adds the title "HOMOLOGA", which the list then has
    // to include, and gives the pair the key that the batch is checked against.
    c.homologa();
    // `outro` moves to the kind of type 'CA' and has to be refused. `terceiro` starts with an
    // inconsistency of an earlier run, which has to be gone once its slip is made.
    exec(QStringLiteral(
             "update zorva_fin.titulo_receber set id_especie_cobranca = %1 where sequencial_titulo_receber = %2;"
             "insert into zorva_fin.titulo_receb_inconsistencia (id_titulo_receb_inconsistencia, "
             "  sequencial_titulo_receber, mensagem) values (nextval('zorva_fin.sq_titulo_receb_inconsistencia'), "
             "  %3, 'de uma execução anterior')")
             .arg(c.especieOutra)
             .arg(outro)
             .arg(terceiro));
    EditorNoTitulo l(c.empresa.codigo(), 0);
    ASSERT_EQ(l.q.recordCount(), 4); // with the title whose slip homologated the account
    l.w.MarcaTodos(true);
    // Three of the four marked titles have no slip yet; the fourth got its slip in homologa().
    l.w.BoletosNovos = 3;
    Editor &e = l.e();
    e.ImpressaoBoletoPelaTelaTituloReceber = true;
    ui::guarded([&] { e.FormShow(&l.w); });
    e.vErroHomologacao = false;
    e.vMostrouTelaImpressaoBoleto = false;
    int dialogos = 0;
    // The counter shows how often the dialog opens. The justification is typed just this once, so
    // finding it on the slip of another title proves that the choices were carried over.
    l.roteiro.onModal([&](QDialog &) {
        ++dialogos;
        Dialogo *d = F_Titulo_Receber_Novo_Detalhe_Boleto;
        EXPECT_TRUE(d->ImpressaoBoletoPelaTelaTituloReceber);
        d->mmJustificativa->setPlainText(QStringLiteral("Boletos do lote"));
        d->B_Imprime->performClick();
        return 1;
    });
    ui::guarded([&] { e.btnNovoBoleto->performClick(); });
    e.ImpressaoBoletoPelaTelaTituloReceber = false;
    EXPECT_EQ(dialogos, 1);
    EXPECT_TRUE(l.roteiro.messages.isEmpty()) << textos(l.roteiro).join('\n').toStdString();
    for (qint64 t : {primeiro, terceiro}) {
        // The texts of all slips of the title are joined with commas, so a title printed twice
        // would read "Boletos do lote,Boletos do lote" and fail.
        EXPECT_EQ(sql(QStringLiteral("select string_agg(justificativa, ',') from zorva_fin.titulo_receber_boleto "
                                     "where sequencial_titulo_receber = %1")
                          .arg(t)),
                  "Boletos do lote");
        EXPECT_TRUE(inconsistencias(t).isEmpty());
    }
    EXPECT_EQ(boletos(outro), 0);
    EXPECT_EQ(inconsistencias(outro), QStringList{QString::fromUtf8("Somente é permitido gerar boletos para títulos de "
                                                                    "Espécie Cobrança do Tipo Cobrança!")});
    // One file for `primeiro` and one for `terceiro`. The refused title prints nothing, nor does
    // the one that came with a slip.
    EXPECT_EQ(l.roteiro.printedFiles.size(), 2);
    EXPECT_EQ(l.w.ImprimeVisualiza, "I");
}

// Follows one attachment from the stored slip to the queued notification: the newest slip is
// chosen, its name is reduced to a plain file name, and the composer opens with the company's
// template.
TEST_F(SlipTab, TheEmailAttachesTheNewestSlipUnderItsOwnNameAndFillsTheTemplate)
{
    Cenario c;
    c.enviaEmail({QStringLiteral("financeiro@cliente.example")});
    // The template is tied to the company through its financial parameters. Its tags stay as they
    // are in the composer, which is why the checks in the window look for the raw
    // <TITULO_NUMERO_NOTA> and <LISTA_ANEXO>.
    exec(
        QStringLiteral("insert into zorva.auto_texto (id_auto_texto, nome, assunto, mensagem, id_processo_notificacao) "
                       "values (9911, 'Boleto da aba', 'Seu boleto <TITULO_NUMERO_NOTA>', 'Segue <LISTA_ANEXO>.', 1) "
                       "on conflict do nothing;"
                       "update zorva_fin.parametros set id_auto_texto = 9911 where codigo_empresa = %1")
            .arg(c.empresa.codigo()));
    const qint64 t = c.novo(QStringLiteral("M-1"));
    guardaBoleto(t, "M", 2, QStringLiteral("antigo.pdf"));
    // The newest slip has a name with blanks around it and folders in front. From "
    // ../../../tmp/boleto_da_aba.pdf " only "boleto_da_aba.pdf" may remain, written to the
    // program's own temporary folder and not where the name points.
    guardaBoleto(t, "M", 0, QStringLiteral(" ../../../tmp/boleto_da_aba.pdf "));
    // Removes a file left by an earlier run; otherwise the later check that nothing was written
    // there could fail for no reason of this test.
    QFile::remove(QStringLiteral("/tmp/boleto_da_aba.pdf"));
    EditorNoTitulo l(c.empresa.codigo(), t);
    // Kept outside the callback because the path is examined after the composer has closed.
    QString caminho;
    QStringList variaveis;
    naAba(l, [&](Editor &e) {
        l.roteiro.onModal([&](QDialog &janela) {
            auto *n = qobject_cast<TF_Notify *>(&janela);
            EXPECT_NE(n, nullptr);
            // EXPECT_NE doesn't stop the callback, so a window of another type has to be left here
            // before the pointer is used.
            if (!n)
                return 2;
            EXPECT_EQ(n->anexos().size(), 1u);
            if (!n->anexos().empty())
                caminho = n->anexos().front().second->caminhoArquivo.toString();
            EXPECT_EQ(n->edtAssunto->text(), "Seu boleto <TITULO_NUMERO_NOTA>");
            EXPECT_TRUE(n->meMensagens->toPlainText().contains("Segue <LISTA_ANEXO>."));
            // Sending asks for a confirmation, so the answer has to be queued before the handler
            // is called.
            l.roteiro.answer(ui::mrYes);
            n->btnEnviarClick(n->btnEnviar);
            return 1;
        });
        ui::guarded([&] { e.btnEnvia->performClick(); });
    });
    EXPECT_EQ(QFileInfo(caminho).fileName(), "boleto_da_aba.pdf");
    EXPECT_TRUE(caminho.startsWith(PastaTemporariaPropria())) << caminho.toStdString();
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/boleto_da_aba.pdf")));
    // The join counts attachments, not just notifications: the result is 1 only when one
    // notification carries one file under the shortened name.
    EXPECT_EQ(sql(QStringLiteral("select count(*) from zorva.notificacao n join zorva.notificacao_anexo a on "
                                 "a.id_notificacao = n.id_notificacao where n.codigo_empresa = %1 and "
                                 "a.nome_arquivo = 'boleto_da_aba.pdf'")
                      .arg(c.empresa.codigo())),
              "1")
        << textos(l.roteiro).join('\n').toStdString();
    // The template has a fixed key and belongs to no company, so the scenario's destructor doesn't
    // remove it.
    exec(QStringLiteral("delete from zorva.auto_texto where id_auto_texto = 9911"));
}
