// The bank-slip engine of receivable titles: batches of titles stored with their slip, number,
// typed line and instruction lines, reused or regenerated, merged and opened or printed, mailed
// to the payer's finance addresses; one unit of work per title, clerks at once, the files it
// writes from stored names, and the per-bank rules of the slip's content.
#include "Builders.h"
#include "CobrancaBoleto.h"
#include "GeracaoBoleto.h"
#include "ImpressosDiretos.h"
#include "RegrasBoleto.h"
#include "TestDatabase.h"
#include "U_EdocImpressaoBoleto.h"
#include "U_FuncoesTexto.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "core/Decimal.h"
#include "core/Errors.h"
#include "db/Database.h"
#include "db/Statements.h"
#include "db/Transaction.h"
#include "report/Output.h"
#include "slip/BankRules.h"
#include "slip/CheckDigits.h"
#include "slip/ContaCorrente.h"
#include "slip/Documento.h"
#include "slip/SlipLayout.h"
#include "ui/Form.h"
#include "ui/ScriptedUi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <set>
#include <thread>

using namespace testing_support;
namespace gb = geracao_boleto;

namespace {

// NULL and an empty text compare equal here, since Qt treats a null QString and an empty one as
// the same. A test that has to tell the two apart wraps the column in coalesce with a visible mark
// such as '-' or '<nula>'.
QString sql(const QString &s)
{
    return TestDatabase::instance().scalar(s);
}
// One text may hold several statements separated by semicolons; the fixtures below use this to
// write or clear related rows together, parents and children in the order the text gives.
void exec(const QString &s)
{
    TestDatabase::instance().exec(s);
}

// What the engine showed and handed over, kept for the test.
struct Gravado : gb::Interacao {
    // Entries keep the order of the calls, so a test can check both what arrived and that nothing
    // else did. A test clears them with g = Gravado(), which assigns into the same object, so an
    // engine built earlier on it goes on reporting there.
    QStringList erros, informacoes, avisos, faixas, abertos, impressos;
    // Runs parallel to faixas: the account at an index belongs to the warning text at the same
    // index.
    QVariantList contasFaixa;
    // Runs parallel to abertos. A file that can't be read adds an empty array, so the indexes of
    // the two lists stay aligned.
    QList<QByteArray> bytesAbertos;
    int notificacoes = 0;
    // The answer the engine gets to a notification. It stays true in the tests below, so the mail
    // path is followed as if the queueing had succeeded.
    bool notificarResponde = true;
    QStringList variaveis; // the template variables of the last notification, in their order
    void erro(const QString &t) override { erros << t; }
    void informacao(const QString &t) override { informacoes << t; }
    void aviso(const QString &t) override { avisos << t; }
    QStringList caixas; // the homologation check's boxes, "title: text"
    void avisoHomologacao(const QString &t, const QString &titulo) override
    {
        caixas << titulo + QStringLiteral(": ") + t;
    }
    void avisoFaixa(const QString &m, const QVariant &conta) override
    {
        faixas << m;
        contasFaixa << conta;
    }
    bool abreArquivo(const QString &c) override
    {
        // The content is read during the call, because the engine decides what becomes of its
        // temporary file afterwards. Assertions then rest on the bytes handed over at that moment
        // and not on a file that may have changed.
        abertos << c;
        QFile f(c);
        bytesAbertos << (f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
        return true;
    }
    bool imprimeArquivo(const QString &c) override
    {
        // Only the path is kept for printed files. Tests tell printing from viewing by which of
        // the two lists grew, so one file must not land in both.
        impressos << c;
        return true;
    }
    bool notificar(const TListaNotificacoes &l) override
    {
        // Counts notifications and not recipients: a title mailed to two finance addresses in one
        // recipients text adds 1, and a batch of two such titles adds 2.
        notificacoes += int(l.size());
        // Cleared on each call, so the list describes the last notification call alone, while the
        // counter above goes on adding up across calls.
        variaveis.clear();
        for (const auto &n : l)
            for (const auto &t : n.second->Entidade->ListaTags)
                variaveis << t.second->variavel.toString();
        return notificarResponde;
    }
    // A fixed clock, which makes generated names predictable: 2 March 2026 at 10:20:30 gives
    // "Merge20260302102030-" for a merged batch and the digits "02032026102030" in a title's own
    // file name. Changing it breaks the name checks below.
    QDateTime agora() override { return platform::makeDateTime(QDate(2026, 3, 2), QTime(10, 20, 30)); }
};

// Stands for the e-document console while it is in scope: building it publishes it to the engine
// and destroying it withdraws it. The destructor publishes a null pointer whatever was there
// before, so two of them must not overlap. The two tab flags start false and are switched by the
// test to steer which titles the engine selects.
struct Console : contas_receber::ConsoleEdoc {
    bool nfe = false, nfse = false;
    QStringList log;
    bool exibindo() const override { return true; }
    bool abaNFeVisivel() const override { return nfe; }
    bool abaNFSeVisivel() const override { return nfse; }
    void exibirLog(const QString &t, bool vermelho) override
    {
        // Red lines get the prefix "R:", so a single string comparison checks both the text and
        // its colour.
        log << (vermelho ? QStringLiteral("R:") : QString()) + t;
    }
    Console() { contas_receber::PublicaConsoleEdoc(this); }
    ~Console() override { contas_receber::PublicaConsoleEdoc(nullptr); }
};

// Replaces the numbers kept under one key with the given ones. The rows of the key are deleted
// first, so a test can select again without leftovers, and an empty list leaves an empty
// selection, which the engine refuses. The tests put title numbers under key 10 and outgoing
// invoice numbers under key 9. The database is a parameter because the test with threads has to
// write each selection through the session of its own engine.
void seleciona(platform::db::Database &db, int chave, const QList<qint64> &valores)
{
    platform::db::executeSql(db, QStringLiteral("DELETE FROM ZORVA.CLAUSULA_IN WHERE CHAVE = :Chave"),
                             {{"Chave", chave}});
    for (qint64 v : valores)
        platform::db::executeSql(db,
                                 QStringLiteral("INSERT INTO ZORVA.CLAUSULA_IN ( CHAVE , NUMERO ) VALUES ( :C , :N )"),
                                 {{"C", chave}, {"N", v}});
}

QString numero(qint64 titulo)
{
    // A title without a drawn number gives an empty text, which is how the tests see that a number
    // was never drawn or was rolled back.
    return sql(
        QStringLiteral("select numero_titulo_banco from zorva_fin.titulo_receber where sequencial_titulo_receber = %1")
            .arg(titulo));
}
int boletos(qint64 titulo)
{
    // Counts rows and not titles: a regenerated slip is added beside the stored one, so 2 means
    // one regeneration and 1 after a second run means the stored slip was reused.
    return sql(QStringLiteral(
                   "select count(*) from zorva_fin.titulo_receber_boleto where sequencial_titulo_receber = %1")
                   .arg(titulo))
        .toInt();
}

// Accounts that print through the slip COM component: their print jobs, the page's texts and bars.

QString textoItem(const platform::report::Page &p, const char *nome)
{
    // Several items of a page may share a name, for instance a frame and its text, so items that
    // are not text are passed over and the first text wins. An empty answer also tells that the
    // page has no such text, which the layout test uses to show that no custom receipt was
    // printed.
    for (const platform::report::PageItem *i : p.itemsNamed(QLatin1String(nome)))
        if (i->kind == platform::report::PageItem::Text)
            return i->text();
    return {};
}

// The barcode of a printed page as a scanner reads it (empty without poppler-utils and zbar-tools).
QString barrasLidas(const platform::report::Page &pagina)
{
    // Both programs are needed: one turns the PDF into an image, the other reads the bars. Where
    // one is missing the answer is empty and the caller leaves out the comparison of the bars, so
    // the test still runs on a machine without them.
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty() || QStandardPaths::findExecutable("zbarimg").isEmpty())
        return {};
    QTemporaryDir pasta;
    platform::report::Document d;
    d.pages << pagina;
    const QString pdf = QDir(pasta.path()).filePath("boleto.pdf");
    platform::report::writePdf(d, pdf);
    // At 300 dots per inch the narrow bars keep enough pixels to be told apart. With -singlefile
    // the output is named p.png without a page number, which is the name the reader is given
    // below.
    QProcess::execute("pdftoppm", {"-r", "300", "-png", "-singlefile", pdf, QDir(pasta.path()).filePath("p")});
    QProcess zbar;
    // All symbologies are switched off and only Interleaved 2 of 5, the one of bank slips, is
    // switched on again, so no other pattern on the page can be taken for a code. The raw mode
    // prints the digits without a prefix, ready to be compared.
    zbar.start("zbarimg", {"--raw", "-q", "-Sdisable", "-Si25.enable", QDir(pasta.path()).filePath("p.png")});
    zbar.waitForFinished();
    return QString::fromLatin1(zbar.readAllStandardOutput()).trimmed();
}

// The collection of Cobranca through an account flagged for the slip COM component, the
// company's image folder given (none when empty).
struct CobrancaCom : Cobranca {
    // The base class has already created the company and the account when this body runs, so their
    // numbers can be used. The account's flag sends its titles to the component. The company's
    // parameter row is deleted before the insert, which reuses the company code as its id and
    // would otherwise collide with an existing row. An empty folder is stored as NULL, the case in
    // which the component's account is refused.
    explicit CobrancaCom(const QString &pasta = QStringLiteral("/srv/boletos/imagens"))
    {
        exec(
            QStringLiteral("update zorva_fin.conta_corrente set utiliza_cobrebemx = 1 "
                           "where sequencial_conta_corrente = %1;"
                           "delete from zorva_fin.parametros where codigo_empresa = %2;"
                           "insert into zorva_fin.parametros (id_parametro, codigo_empresa, caminho_imagens_cobrebemx) "
                           "values (%2, %2, nullif('%3', ''))")
                .arg(conta.sequencial())
                .arg(empresa.codigo())
                .arg(pasta));
    }
};

// A bank's receipt template for the length of a test.
struct ModeloBanco {
    int banco;
    // An empty template is stored as NULL, which stands for a bank without a receipt template. The
    // bank's number is filled in before the template text, so a percent mark inside the template
    // can't be taken for a place marker.
    ModeloBanco(int b, const QString &html) : banco(b)
    {
        exec(QStringLiteral("update zorva_fin.banco set html_boleto_cobrebemx = nullif('%2', '') "
                            "where codigo_banco = %1")
                 .arg(banco)
                 .arg(html));
    }
    ~ModeloBanco()
    {
        // Goes back to NULL and not to an earlier value, so the class suits banks that have no
        // template outside the test.
        exec(QStringLiteral("update zorva_fin.banco set html_boleto_cobrebemx = NULL where codigo_banco = %1")
                 .arg(banco));
    }
};

class SlipEngine : public testing::Test {
protected:
    // Runs once before the first test of the suite, since the attached library and the e-mail
    // setup serve all of its tests. What a single test changes it has to undo itself, mostly by
    // destructors and scope guards.
    static void SetUpTestSuite()
    {
        attachLibrary();
        Cobranca::PreparaEmail();
    }
    Gravado g;
    // Hands out a new engine on each call, so flags such as Imprimir or
    // ImpressaoBoletoPelaTelaTituloReceber set on one do not reach the next. All of them report to
    // the same g. A test keeps the pointer when it needs the engine's state after the call.
    std::unique_ptr<gb::Motor> motor() { return std::make_unique<gb::Motor>(BaseDados(), g); }
};

// A manual batch of two titles: each stored once with its PDF (a name without folder), its value,
// its instruction lines and the typed line of the new due-date cycle on the title; distinct numbers;
// the merged batch opened for viewing; nothing mailed without the e-mail allowed.
TEST_F(SlipEngine, ABatchStoresEachSlipWithItsNumberAndTypedLineAndOpensTheMergedFile)
{
    Cobranca c;
    auto a = c.titulo(QStringLiteral("BOL-1")), b = c.titulo(QStringLiteral("BOL-2"), QStringLiteral("250.40"));
    // The order of creation and the order of the selection are the same here; the tests about
    // stopping in the middle of a batch rely on the titles being taken in that order.
    seleciona(BaseDados(), 10, {a->sequencial(), b->sequencial()});
    auto m = motor();
    // With 0 the finished batch is opened for viewing. Tests that leave the field untouched find
    // the merged file among the printed ones instead.
    m->Imprimir = 0;
    // The arguments in order: the origin and, fifth, the justification, both stored with the slip;
    // "I" or "N" for the operation; the value option, 0 for the title's value, 1 for the open
    // value and 2 for the updated one; the base date; then three flags, to regenerate stored
    // slips, to mail them, and to produce just the typed line.
    EXPECT_TRUE(m->GerarBoleto(QStringLiteral("M"), QStringLiteral("I"), 0, QDate(2026, 3, 2), QStringLiteral("teste"),
                               true, false, false));
    EXPECT_EQ(boletos(a->sequencial()), 1);
    EXPECT_EQ(boletos(b->sequencial()), 1);
    EXPECT_NE(numero(a->sequencial()), numero(b->sequencial()));
    // The columns are joined into one text, so one comparison covers them all. The 0 in the middle
    // is the position of a slash in the file name, meaning that no folder was stored, and the
    // bytes are shown with the escape encoding so that the PDF signature can be read as text.
    EXPECT_EQ(
        sql(QStringLiteral("select concat_ws('|', origem, valor_boleto, justificativa, position('/' in nome_arquivo), "
                           "substr(encode(boleto_impresso, 'escape'), 1, 5), usuario_criacao is not null) "
                           "from zorva_fin.titulo_receber_boleto where sequencial_titulo_receber = %1")
                .arg(b->sequencial())),
        QStringLiteral("M|250.40|teste|0|%PDF-|t"));
    // due 10/03/2026: factor 1000 + 381 days after 22/02/2025; the value 250,40 in ten digits
    const QString linha =
        sql(QStringLiteral(
                "select linha_digitavel_boleto from zorva_fin.titulo_receber where sequencial_titulo_receber = %1")
                .arg(b->sequencial()));
    EXPECT_TRUE(linha.endsWith(QStringLiteral(" 13810000025040"))) << linha.toStdString();
    // The typed line opens with the bank's three digits, 237, followed by the currency digit 9.
    EXPECT_TRUE(linha.startsWith(QStringLiteral("2379"))) << linha.toStdString();
    ASSERT_EQ(g.abertos.size(), 1);
    EXPECT_TRUE(g.bytesAbertos[0].startsWith("%PDF"));
    // The digits are the fixed clock written from year to second. What follows the hyphen differs
    // between batches and is therefore not compared.
    EXPECT_TRUE(QFileInfo(g.abertos[0]).fileName().startsWith(QStringLiteral("Merge20260302102030-")));
    EXPECT_TRUE(g.impressos.isEmpty());
    // The flag for mailing was false in the call; a notification here would mean the engine mailed
    // without being asked.
    EXPECT_EQ(g.notificacoes, 0);
}

// The batch's cases: reuse and regeneration, the supplier's authorisation, approval, the empty
// selection, the credit-bureau item and the slip COM component's account in the middle.
TEST_F(SlipEngine, StoredSlipsAreReusedUnlessRegeneratedAndKeepTheirNumber)
{
    Cobranca c;
    auto a = c.titulo(QStringLiteral("R-1")), b = c.titulo(QStringLiteral("R-2"));
    seleciona(BaseDados(), 10, {a->sequencial(), b->sequencial()});
    // The first run stores one slip for each title; the runs after it are measured against these
    // rows and against the number kept below.
    EXPECT_TRUE(
        motor()->GerarBoleto(QStringLiteral("M"), QStringLiteral("I"), 0, QDate(2026, 3, 2), {}, true, false, false));
    const QString na = numero(a->sequencial());
    // not regenerated: the stored slips are merged and printed, nothing new
    g = Gravado();
    // The sixth argument is false, so no new row may appear and the merged file has to be built
    // from the bytes already stored.
    EXPECT_TRUE(
        motor()->GerarBoleto(QStringLiteral("M"), QStringLiteral("I"), 0, QDate(2026, 3, 2), {}, false, false, false));
    EXPECT_EQ(boletos(a->sequencial()), 1);
    ASSERT_EQ(g.impressos.size(), 1);
    // regenerated: a new slip with the same number; a title paid through a supplier keeps its own
    exec(QStringLiteral("update zorva_fin.titulo_receber set supplier_codigo_autorizacao = 'AUT-9' "
                        "where sequencial_titulo_receber = %1")
             .arg(b->sequencial()));
    // Title a is regenerated and gets a second row. Title b now carries a supplier's authorisation
    // code, so its stored slip is kept although the same call asks for regeneration.
    EXPECT_TRUE(
        motor()->GerarBoleto(QStringLiteral("M"), QStringLiteral("I"), 0, QDate(2026, 3, 2), {}, true, false, false));
    EXPECT_EQ(boletos(a->sequencial()), 2);
    // The number identifies the title at the bank, so a regenerated slip must carry the one drawn
    // the first time; a fresh number would leave the paper already handed out pointing to another
    // one.
    EXPECT_EQ(numero(a->sequencial()), na);
    EXPECT_EQ(boletos(b->sequencial()), 1);
    // operation "N" with slips only when missing: mailed again, nothing merged
    c.enviaEmail({QStringLiteral("fin1@cliente.example"), QStringLiteral("fin2@cliente.example")});
    g = Gravado();
    auto m = motor();
    // With this flag and operation "N", titles that already have a slip are just mailed again. The
    // last of them also clears the print, so nothing reaches the desktop even though two
    // notifications go out.
    m->setEnviaBoletoApenasSeNaoExistir(true);
    EXPECT_TRUE(m->GerarBoleto(QStringLiteral("M"), QStringLiteral("N"), 0, QDate(2026, 3, 2), {}, false, true, false));
    EXPECT_EQ(g.notificacoes, 2);
    EXPECT_TRUE(g.impressos.isEmpty());
    EXPECT_TRUE(g.abertos.isEmpty());
}

TEST_F(SlipEngine, RefusalsStopTheBatchAndKeepTheTitlesDoneBefore)
{
    Cobranca c;
    auto a = c.titulo(QStringLiteral("A-1")), b = c.titulo(QStringLiteral("A-2")), d = c.titulo(QStringLiteral("A-3"));
    // an empty selection
    seleciona(BaseDados(), 10, {});
    // Outside the title screens a refusal is shown through the seam first and then ends with
    // Abort, the silent exception. That is why the text is looked for in g.erros and not in the
    // exception.
    EXPECT_THROW(
        motor()->GerarBoleto(QStringLiteral("M"), QStringLiteral("I"), 0, QDate(2026, 3, 2), {}, true, false, false),
        platform::Abort);
    EXPECT_EQ(g.erros, QStringList{QStringLiteral("Não há boletos a serem impressos!")});
    // a title not approved stops the batch where it stands; a null approval counts as approved
    exec(QStringLiteral(
             "update zorva_fin.titulo_receber set situacao_aprovacao = 'P' where sequencial_titulo_receber = %1")
             .arg(b->sequencial()));
    // The refused title stands between two good ones, so the checks below can tell what was
    // finished before it from what was not reached after it.
    seleciona(BaseDados(), 10, {a->sequencial(), b->sequencial(), d->sequencial()});
    auto m = motor();
    // Marks the caller as the title screen: the refusal is then raised as an exception carrying
    // its text, for the screen to show, and is not shown by the engine.
    m->ImpressaoBoletoPelaTelaTituloReceber = true;
    try {
        m->GerarBoleto(QStringLiteral("M"), QStringLiteral("I"), 0, QDate(2026, 3, 2), {}, true, false, false);
        ADD_FAILURE() << "refused";
    } catch (const platform::Abort &) {
        // Abort has its own handler ahead of the general one, so a silent end is reported as a
        // failure and is not mistaken for the refusal with its text.
        ADD_FAILURE() << "the title screen gets the text";
    } catch (const platform::Exception &e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("Atenção! Não é permitido gerar Boleto de Títulos a Receber originados de "
                                 "Notas de Saída não autorizada!"));
    }
    // The first title was committed on its own before the second was refused, so stopping the
    // batch does not take its slip away.
    EXPECT_EQ(boletos(a->sequencial()), 1);
    EXPECT_EQ(boletos(b->sequencial()), 0);
    EXPECT_EQ(boletos(d->sequencial()), 0);
    // only the typed line: allowed
    EXPECT_TRUE(
        motor()->GerarBoleto(QStringLiteral("M"), QStringLiteral("I"), 0, QDate(2026, 3, 2), {}, false, false, true));
    // The second title is still unapproved, yet it receives its slip because the last argument
    // asks for the typed line alone.
    EXPECT_EQ(boletos(b->sequencial()), 1);
    EXPECT_EQ(boletos(d->sequencial()), 1);
    // an account of the slip COM component in the middle: the titles before it stored, it printed
    // by the component (its number drawn), nothing after it and nothing merged
    auto e = c.titulo(QStringLiteral("A-4")), f = c.titulo(QStringLiteral("A-5")), h = c.titulo(QStringLiteral("A-6"));
    // A separate account of the same bank, so that just the middle title of the next batch goes to
    // the component while its neighbours keep the ordinary account.
    ContaCorrente com{ContaCorrenteDados{237, QStringLiteral("55555"), QStringLiteral("5"), QStringLiteral("COM")}};
    // The title f is moved to the new account. The image folder is filled in as well, because the
    // component's account is refused without one and the batch would then stop for another reason
    // than the one tested.
    exec(
        QStringLiteral(
            "update zorva_fin.conta_corrente set utiliza_cobrebemx = 1, codigo_cedente = '55555', digito_cedente = '5' "
            "  where sequencial_conta_corrente = %1;"
            "update zorva_fin.titulo_receber set sequencial_conta_corrente = %1 where sequencial_titulo_receber = %2;"
            "insert into zorva_fin.parametros (id_parametro, codigo_empresa, caminho_imagens_cobrebemx) "
            "  values (%3, %3, 'C:\\CobreBemX')")
            .arg(com.sequencial())
            .arg(f->sequencial())
            .arg(c.empresa.codigo()));
    // The title printed by the component stands in the middle; e has to be finished before it and
    // h must stay untouched.
    seleciona(BaseDados(), 10, {e->sequencial(), f->sequencial(), h->sequencial()});
    g = Gravado();
    // Collects the jobs sent straight to the printer while it is in scope, so it has to exist
    // before the call. These jobs do not pass through imprimeArquivo and leave g.impressos empty.
    ImpressosDiretos impressos;
    EXPECT_THROW(
        motor()->GerarBoleto(QStringLiteral("M"), QStringLiteral("I"), 0, QDate(2026, 3, 2), {}, true, false, false),
        platform::Abort);
    // Abort is the ordinary end of a call that printed through the component, and not a refusal;
    // the empty error list is what tells the two apart.
    EXPECT_TRUE(g.erros.isEmpty()) << qPrintable(g.erros.join('\n'));
    EXPECT_EQ(impressos.nomes, QStringList{QStringLiteral("Boleto A-5")});
    EXPECT_EQ(boletos(e->sequencial()), 1);
    EXPECT_EQ(boletos(f->sequencial()), 0);
    // The number is kept although no slip row exists, since the paper already carries it and a
    // second printing has to show the same one.
    EXPECT_NE(numero(f->sequencial()), QString());
    EXPECT_EQ(boletos(h->sequencial()), 0);
    EXPECT_EQ(numero(h->sequencial()), QString());
    // The slip of e is stored but not merged or shown, because the call ended before the batch's
    // output was put together.
    EXPECT_TRUE(g.abertos.isEmpty() && g.impressos.isEmpty());
}

// A credit-bureau item receives the slip; no title row is touched.
TEST_F(SlipEngine, ACreditBureauItemReceivesTheSlipInsteadOfTheTitle)
{
    Cobranca c;
    auto a = c.titulo(QStringLiteral("S-1"));
    exec(QStringLiteral("insert into zorva_fin.serasa_pefin_item (id_serasa_pefin_item, sequencial_titulo_receber) "
                        "values (%1, %1)")
             .arg(a->sequencial()));
    // Declared after c, so it runs before the destructor of c and the item is gone before its
    // title is removed. It runs on a failed ASSERT too.
    auto limpa = qScopeGuard([&] {
        exec(QStringLiteral("delete from zorva_fin.serasa_pefin_item where id_serasa_pefin_item = %1")
                 .arg(a->sequencial()));
    });
    seleciona(BaseDados(), 10, {a->sequencial()});
    auto m = motor();
    // Once this is set, the PDF, the typed line and the payment place go to the item with this id
    // and no slip row is added to the title. The item was inserted with the title's number as its
    // own id, which is why the same value serves for both.
    m->ID_SERASA_PEFIN_ITEM = a->sequencial();
    m->Imprimir = 0;
    EXPECT_TRUE(m->GerarBoleto(QStringLiteral("M"), QStringLiteral("N"), 0, QDate(2026, 3, 2), {}, true, true, false));
    EXPECT_EQ(boletos(a->sequencial()), 0);
    // With coalesce the untouched NULL shows as '-'; an empty text written by the engine would
    // show as nothing and fail the comparison.
    EXPECT_EQ(sql(QStringLiteral("select coalesce(linha_digitavel_boleto, '-') from zorva_fin.titulo_receber "
                                 "where sequencial_titulo_receber = %1")
                      .arg(a->sequencial())),
              QStringLiteral("-"));
    // The text is longer than the column's 70 characters and holds accented letters, so it shows
    // where the cut falls and what is being counted.
    exec(QStringLiteral(
        "update zorva_fin.banco set local_pagamento = 'PAGÁVEL NA REDE DO BANCO ATÉ O VENCIMENTO, E APÓS "
        "O VENCIMENTO EM QUALQUER AGÊNCIA' where codigo_banco = 237"));
    EXPECT_TRUE(m->GerarBoleto(QStringLiteral("M"), QStringLiteral("N"), 0, QDate(2026, 3, 2), {}, true, true, false));
    // The typed line has 47 digits, and with its three points and four blanks it takes 54 places.
    // The payment place ends after "QUAL", the 70th character. The three accented letters before
    // it count once each; a cut by bytes in UTF-8 would have ended three characters earlier.
    EXPECT_EQ(sql(QStringLiteral("select concat_ws('|', length(linha_digitavel), local_pagamento, "
                                 "substr(encode(boleto_impresso, 'escape'), 1, 4)) from zorva_fin.serasa_pefin_item "
                                 "where id_serasa_pefin_item = %1")
                      .arg(a->sequencial())),
              QStringLiteral("54|PAGÁVEL NA REDE DO BANCO ATÉ O VENCIMENTO, E APÓS O VENCIMENTO EM QUAL|%PDF"))
        << "the payment place cut to 70";
}

// Bank 237 as it was before the case changed it.
struct Banco237 {
    // The members are read when the object is built, so it has to be declared before the statement
    // that changes the bank; declared after it, the destructor would put the changed values back.
    const QString tipo =
        sql(QStringLiteral("select coalesce(tipo_numeracao_boleto, '') from zorva_fin.banco where codigo_banco = 237"));
    const QString documento = sql(
        QStringLiteral("select coalesce(numero_documento_boleto, '') from zorva_fin.banco where codigo_banco = 237"));
    ~Banco237()
    {
        // Empty texts become NULL again, the counterpart of the coalesce used for reading. Both
        // texts are filled in by one call of arg, so a percent mark in the first can't swallow the
        // second. The bank's own company code is set to NULL and is not saved beforehand.
        exec(QStringLiteral(
                 "update zorva_fin.banco set tipo_numeracao_boleto = nullif('%1', ''), "
                 "numero_documento_boleto = nullif('%2', ''), codigo_empresa_banco = null where codigo_banco = 237")
                 .arg(tipo, documento));
    }
};

// One title, one unit of work: a failing statement of the second title leaves nothing of it (not
// even its number), the first stays whole.
TEST_F(SlipEngine, AFailingTitleLeavesNothingOfItselfAndKeepsTheTitlesBefore)
{
    Cobranca c;
    auto a = c.titulo(QStringLiteral("F-1")), b = c.titulo(QStringLiteral("F-2"));
    // Each text serves twice: whole, as the event clause of the trigger, and from " on " onwards,
    // as the table the trigger is dropped from. The two statements are steps of the same title's
    // work, so the failure is tried at both.
    for (const char *falha : {"insert on zorva_fin.titulo_receber_boleto",
                              "update of linha_digitavel_boleto on zorva_fin.titulo_receber"}) {
        SCOPED_TRACE(falha);
        // Brings both titles back to the state before any slip, so the second pass doesn't reuse
        // what the first one stored. The function raises an error for the second title alone and
        // lets the other rows through.
        exec(QStringLiteral(
                 "delete from zorva_fin.titulo_receber_boleto where sequencial_titulo_receber in (%1, %2);"
                 "update zorva_fin.titulo_receber set numero_titulo_banco = null, linha_digitavel_boleto = null "
                 "where sequencial_titulo_receber in (%1, %2);"
                 "create or replace function pg_temp_falha() returns trigger language plpgsql as $$ begin "
                 "if new.sequencial_titulo_receber = %2 then raise exception 'falha de teste'; end if; "
                 "return new; end $$;")
                 .arg(a->sequencial())
                 .arg(b->sequencial())
                 .replace(QStringLiteral("pg_temp_falha"), QStringLiteral("zorva_fin.teste_falha_boleto")));
        exec(QStringLiteral(
                 "create trigger teste_falha after %1 for each row execute function zorva_fin.teste_falha_boleto()")
                 .arg(QLatin1String(falha)));
        // Takes what follows " on ": "update of linha_digitavel_boleto on
        // zorva_fin.titulo_receber" gives "zorva_fin.titulo_receber".
        const QString tabela = QString::fromLatin1(falha).section(QStringLiteral(" on "), 1);
        // Drops the trigger at the end of each pass. Left in place it would clash with the trigger
        // of the same name, keep the function from being dropped after the loop and make later
        // tests fail.
        auto solta = qScopeGuard([&] { exec(QStringLiteral("drop trigger teste_falha on %1").arg(tabela)); });
        seleciona(BaseDados(), 10, {a->sequencial(), b->sequencial()});
        // A database failure leaves the engine as it is, with its own type; it is not turned into
        // a message and a silent Abort as the refusals are.
        EXPECT_THROW(motor()->GerarBoleto(QStringLiteral("M"), QStringLiteral("I"), 0, QDate(2026, 3, 2), {}, true,
                                          false, false),
                     platform::DatabaseError);
        EXPECT_EQ(boletos(a->sequencial()), 1);
        EXPECT_FALSE(numero(a->sequencial()).isEmpty());
        EXPECT_EQ(boletos(b->sequencial()), 0);
        // The number was drawn before the failing statement, so an empty value shows that the
        // drawing belongs to the title's transaction and was undone with it.
        EXPECT_EQ(numero(b->sequencial()), QString());
        // The rollback has to be finished when the exception arrives, or the next batch on this
        // connection would start inside a broken transaction.
        EXPECT_FALSE(BaseDados().inTransaction());
    }
    exec(QStringLiteral("drop function zorva_fin.teste_falha_boleto()"));
}

// Eight clerks generate the slips of their batches over titles of one account at once: every
// title one number, none shared, no deadlock.
TEST_F(SlipEngine, ClerksGeneratingAtOnceNeverShareANumber)
{
    Cobranca c;
    // Eight clerks with four titles each make 32 titles, all on one account, so that they compete
    // for the same counter.
    constexpr int caixas = 8, porCaixa = 4;
    std::vector<std::unique_ptr<TituloReceber>> titulos;
    for (int i = 0; i < caixas * porCaixa; ++i)
        titulos.push_back(c.titulo(QStringLiteral("C-%1").arg(i)));
    std::vector<PGconn *> conexoes;
    std::vector<std::unique_ptr<platform::db::Database>> bases;
    for (int i = 0; i < caixas; ++i) {
        // Each clerk needs a connection of its own: a libpq connection can't be used by several
        // threads at once, and transactions on a shared one would run into each other.
        conexoes.push_back(TestDatabase::instance().openHostSession());
        bases.push_back(std::make_unique<platform::db::Database>(QStringLiteral("Caixa%1").arg(i)));
        bases.back()->attach(conexoes.back());
    }
    // The Database objects are cleared before the connections they were attached to are finished,
    // so none of them is left holding a closed one.
    auto fecha = qScopeGuard([&] {
        bases.clear();
        for (PGconn *k : conexoes)
            PQfinish(k);
    });
    // One place for each thread, made before the threads start: each writes its own element and
    // the vector does not grow, so no lock is needed.
    std::vector<std::string> erros(caixas);
    std::vector<std::thread> threads;
    for (int i = 0; i < caixas; ++i)
        threads.emplace_back([&, i] {
            // An exception that leaves a thread's function ends the whole program, so it is caught
            // here and its text is compared after the join.
            try {
                // The g of the fixture is shared and its lists are not protected against several
                // writers, so each clerk records into an object of its own.
                Gravado local;
                QList<qint64> lote;
                // Clerk i takes the four titles from i * 4 on: clerk 3 gets those at indexes 12 to
                // 15. No title is in two batches, so the counter is what they contend for.
                for (int k = 0; k < porCaixa; ++k)
                    lote << titulos[i * porCaixa + k]->sequencial();
                seleciona(*bases[i], 10, lote);
                gb::Motor m(*bases[i], local);
                m.GerarBoleto(QStringLiteral("M"), QStringLiteral("I"), 0, QDate(2026, 3, 2), {}, true, false, false);
            } catch (const std::exception &e) {
                erros[i] = e.what();
            }
        });
    // Nothing is asserted before all threads have ended; the vectors and titles they refer to live
    // in this function and have to outlast them.
    for (std::thread &t : threads)
        t.join();
    std::set<QString> todos;
    for (int i = 0; i < caixas; ++i)
        EXPECT_EQ(erros[i], std::string());
    for (const auto &t : titulos) {
        EXPECT_EQ(boletos(t->sequencial()), 1);
        todos.insert(numero(t->sequencial()));
    }
    // The set drops repeated values, so 32 entries for 32 titles prove that no number was given
    // out twice. A title without a number would show here as well, since two empty texts fall into
    // one entry.
    EXPECT_EQ(todos.size(), size_t(caixas * porCaixa));
}

// A stored name never chooses the folder: folder parts dropped, an empty or dotted name replaced,
// a link planted at the name replaced by a file of its own, never written through.
TEST_F(SlipEngine, AStoredSlipIsWrittenOnlyIntoThePrivateFolderUnderItsOwnName)
{
    Cobranca c;
    auto a = c.titulo(QStringLiteral("N-1"));
    const QString pasta = PastaTemporariaPropria();
    // A path outside the engine's folder, on which the planted link points. It is removed first,
    // so that its existence at the end can come from this test alone.
    const QString alvo = QDir(QDir::tempPath()).filePath(QStringLiteral("alvo-boleto-%1.pdf").arg(a->sequencial()));
    QFile::remove(alvo);
    const QString link = QDir(pasta).filePath(QStringLiteral("ligado-%1.pdf").arg(a->sequencial()));
    QFile::remove(link);
    // The link is left dangling on purpose: opening it for writing would create the target, which
    // makes a write through the link visible in the check after the loop.
    ASSERT_TRUE(QFile::link(alvo, link));
    // Each pair is the name kept in the database and the name expected on disk, with the title's
    // number in the place of %1. Slashes and backslashes both count as folder marks, so
    // "C:\boletos\x5.pdf" gives "x5.pdf" on any system.
    const struct {
        QString guardado, nome;
    } casos[] = {
        {QStringLiteral("../../x%1.pdf"), QStringLiteral("x%1.pdf")},
        {QStringLiteral("/etc/x%1.pdf"), QStringLiteral("x%1.pdf")},
        {QStringLiteral("C:\\boletos\\x%1.pdf"), QStringLiteral("x%1.pdf")},
        {QStringLiteral(".."), QStringLiteral("*")}, // the title's own name, with the clock's digits
        {QStringLiteral("ligado-%1.pdf"), QStringLiteral("ligado-%1-1.pdf")},
    };
    int id = 0;
    for (const auto &caso : casos) {
        // The name ".." has no place marker, and arg on such a text would change nothing and print
        // a warning.
        const QString guardado =
            caso.guardado.contains(QStringLiteral("%1")) ? caso.guardado.arg(a->sequencial()) : caso.guardado;
        SCOPED_TRACE(guardado.toStdString());
        ++id;
        // The creation time moves one minute further with each case, so the row just inserted is
        // the newest of the title and the one that carregarBoleto has to bring back.
        exec(QStringLiteral(
                 "insert into zorva_fin.titulo_receber_boleto (id_titulo_receber_boleto, sequencial_titulo_receber, "
                 "nome_arquivo, boleto_impresso, data_criacao) values (%1, %2, '%3', 'PDFX', "
                 "localtimestamp(0) + interval '%4 minutes')")
                 .arg(a->sequencial() * 10 + id)
                 .arg(a->sequencial())
                 .arg(guardado)
                 .arg(id));
        // The star stands for the name the engine makes up itself: "Tit", the title's number and
        // the fixed clock from day to second. The number is not known when the table is written,
        // so the name is put together here.
        const QString esperado =
            caso.nome == QStringLiteral("*")
                ? QStringLiteral("Tit") + QString::number(a->sequencial()) + QStringLiteral("02032026102030.pdf")
                : caso.nome.arg(a->sequencial());
        // Removes a file left by an earlier run, so the content read below was written by this
        // call. In the last case this is the name with "-1", and the planted link stays in place.
        QFile::remove(QDir(pasta).filePath(esperado));
        const QString caminho = motor()->carregarBoleto(a->sequencial());
        // Compares the folder on its own, apart from the name, so a folder part that survived from
        // the stored name fails here.
        EXPECT_EQ(QFileInfo(caminho).absolutePath(), QFileInfo(pasta).absoluteFilePath());
        EXPECT_EQ(QFileInfo(caminho).fileName(), esperado);
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("PDFX"));
        QFile::remove(caminho);
    }
    EXPECT_FALSE(QFileInfo::exists(alvo)) << "nothing written through the link";
    // two batches of one user never share their merged file
    EXPECT_NE(motor()->NomeArquivoMerge(), motor()->NomeArquivoMerge());
    QFile::remove(link);
}

// The slip's e-mail: two finance addresses in one recipients text, the PDF attached, the template
// variables; a payer without finance addresses: false and one red line in the console for the run;
// no notification data in each of its three contexts.
TEST_F(SlipEngine, TheSlipIsQueuedToThePayersFinanceAddresses)
{
    Cobranca c;
    auto a = c.titulo(QStringLiteral("E-1"));
    c.enviaEmail({QStringLiteral("fin1@cliente.example"), QStringLiteral("fin2@cliente.example")});
    platform::ui::ScriptedUi ui;
    seleciona(BaseDados(), 10, {a->sequencial()});
    {
        // These calls go through the form and its real connection to the desktop and the
        // notification tables, and not through Gravado. The block destroys the form before the
        // stored rows are read.
        auto f = platform::ui::make<TF_eDocImpressaoBoleto>();
        f->Boletos().Imprimir = 0;
        EXPECT_TRUE(
            f->GerarBoleto(QStringLiteral("M"), QStringLiteral("I"), 0, QDate(2026, 3, 2), {}, true, true, false));
    }
    // One row with both addresses separated by a semicolon shows that the payer gets a single
    // message and not one for each address. The subject ends in a blank, which belongs to the
    // expected text.
    EXPECT_EQ(sql(QStringLiteral(
                      "select concat_ws('|', n.remetente, n.destinatario, n.assunto, n.tabela, n.chave, "
                      "substr(encode(a.anexo, 'escape'), 1, 4), a.nome_arquivo like 'Tit%%.pdf') "
                      "from zorva.notificacao n join zorva.notificacao_anexo a on a.id_notificacao = n.id_notificacao "
                      "where n.codigo_empresa = %1")
                      .arg(c.empresa.codigo()))
                  .toStdString(),
              QStringLiteral("cobranca@frigorifico.example|fin1@cliente.example;fin2@cliente.example|Boleto |"
                             "ZORVA_FIN.TITULO_RECEBER|%1|%PDF|t")
                  .arg(a->sequencial())
                  .toStdString());
    EXPECT_TRUE(
        sql(QStringLiteral("select mensagem from zorva.notificacao where codigo_empresa = %1").arg(c.empresa.codigo()))
            .startsWith(QStringLiteral("Segue o boleto Tit")));
    ASSERT_EQ(ui.openedFiles.size(), 1);
    EXPECT_TRUE(ui.openedFiles[0].bytes.startsWith("%PDF"));

    // a title whose slip cannot be read back: the e-mail goes without attachment
    auto semBoleto = c.titulo(QStringLiteral("E-2"));
    // First through the recorder, to count the notification without writing it; the same call
    // through the form below writes it, so that the missing attachment can be read from the table.
    EXPECT_TRUE(motor()->GerarNotificacaoEnvioBoleto(semBoleto->sequencial(), true));
    EXPECT_EQ(g.notificacoes, 1);
    EXPECT_TRUE(platform::ui::make<TF_eDocImpressaoBoleto>()->Boletos().GerarNotificacaoEnvioBoleto(
        semBoleto->sequencial(), true));
    EXPECT_EQ(
        sql(QStringLiteral("select count(a.id_notificacao_anexo) from zorva.notificacao n left join "
                           "zorva.notificacao_anexo a on a.id_notificacao = n.id_notificacao where n.chave = '%1'")
                .arg(semBoleto->sequencial())),
        QStringLiteral("0"));

    // no finance address: false, one red line in the console for the whole run
    exec(QStringLiteral(
             "delete from zorva_ven.entidade_email where id_entidade = (select id_entidade from zorva_fin.cliente "
             "where codigo_cliente = %1)")
             .arg(c.cliente.codigo()));
    // With the console published, the missing address goes to its log as a red line; without it
    // the engine would have to tell the clerk in another way.
    Console console;
    // The same engine serves both calls, because the line is told once for each engine and not
    // once for each title. A second engine would write it again.
    auto m = motor();
    EXPECT_FALSE(m->GerarNotificacaoEnvioBoleto(a->sequencial(), true));
    EXPECT_FALSE(m->GerarNotificacaoEnvioBoleto(a->sequencial(), true));
    // The text holds no invoice number and no series, since no invoice is linked to this title,
    // and the blanks around them remain. The list has a single entry although two calls failed.
    EXPECT_EQ(console.log,
              QStringList{QStringLiteral("R:É necessário informar o email do destinatário(Grupo Financeiro dos "
                                         "emails da Entidade) para a NFe  série ")});
    // The second argument false asks for no mail at all, so the missing address does not matter
    // and the answer is true.
    EXPECT_TRUE(m->GerarNotificacaoEnvioBoleto(a->sequencial(), false)) << "nothing to send";

    // no notification data: the console's log, the title screen's exception, else a warning
    exec(QStringLiteral(
             "update zorva_fis.empresa set razao_social = razao_social where codigo_empresa = %1;"
             "delete from zorva_fin.parametros where codigo_empresa = %1;"
             "insert into zorva_fin.parametros (id_parametro, codigo_empresa, enviar_email_boleto) values (%1, %1, 1);"
             "update zorva_fin.titulo_receber set codigo_cliente = null where sequencial_titulo_receber = %2")
             .arg(c.empresa.codigo())
             .arg(a->sequencial()));
    console.log.clear();
    // Missing configuration answers true, unlike a missing address. The three calls that follow
    // differ just in who is there to be told: the console, nobody, and the title screen.
    EXPECT_TRUE(m->GerarNotificacaoEnvioBoleto(a->sequencial(), true));
    EXPECT_EQ(console.log,
              QStringList{QStringLiteral("R:Esta empresa não está com parâmetros de Notificação configurados.")});
    // Withdraws the console while the object lives on, so the same engine has to fall back to the
    // warning box.
    contas_receber::PublicaConsoleEdoc(nullptr);
    EXPECT_TRUE(m->GerarNotificacaoEnvioBoleto(a->sequencial(), true));
    EXPECT_EQ(g.avisos, QStringList{QStringLiteral(
                            "ATENÇÃO! Esta empresa não está com parâmetros de Notificação configurados.")});
    m->ImpressaoBoletoPelaTelaTituloReceber = true;
    EXPECT_THROW(m->GerarNotificacaoEnvioBoleto(a->sequencial(), true), platform::Exception);
    contas_receber::PublicaConsoleEdoc(&console);
}

// The range warning comes after each drawn number, through the seam, for the title's bank and
// account.
TEST_F(SlipEngine, TheRangeWarningShowsAfterTheNumberIsDrawn)
{
    Cobranca c;
    Banco237 volta;
    auto a = c.titulo(QStringLiteral("W-1"));
    // The counter stands at 90 and the range ends at 100. Drawing gives 91, which leaves 9
    // numbers, fewer than the 20 at which the account wants the warning.
    exec(QStringLiteral("update zorva_fin.banco set tipo_numeracao_boleto = 'C' where codigo_banco = 237;"
                        "update zorva_fin.conta_corrente set numero_boleto = 90, nosso_numero_fim = 100, "
                        "  quantidade_resta_msg = 20, flag_mensagem = 1 where sequencial_conta_corrente = %1")
             .arg(c.conta.sequencial()));
    seleciona(BaseDados(), 10, {a->sequencial()});
    platform::ui::ScriptedUi ui;
    // Answers the warning window at once with 1. Without a script the modal window would have
    // nobody to close it.
    ui.onModal([](QDialog &) { return 1; });
    auto f = platform::ui::make<TF_eDocImpressaoBoleto>();
    EXPECT_TRUE(f->GerarBoleto(QStringLiteral("M"), QStringLiteral("I"), 0, QDate(2026, 3, 2), {}, true, false, false));
    EXPECT_EQ(numero(a->sequencial()), QStringLiteral("91"));
    EXPECT_EQ(ui.modalWindows, QStringList{QStringLiteral("F_MensagemNossoNumero")});
    ASSERT_EQ(ui.printedFiles.size(), 1);
}

// A stored slip opened or printed by itself, the batch's output by the clerk's mode, an empty
// batch told or, for the title screens, answered false; the template variables in their order,
// the attachment's only with an attachment; a company that mails no slips queues nothing.
TEST_F(SlipEngine, StoredSlipsAndBatchesReachTheDesktopByTheClerksMode)
{
    Cobranca c;
    auto a = c.titulo(QStringLiteral("I-1")), semBoleto = c.titulo(QStringLiteral("I-2"));
    seleciona(BaseDados(), 10, {a->sequencial()});
    EXPECT_TRUE(
        motor()->GerarBoleto(QStringLiteral("M"), QStringLiteral("I"), 0, QDate(2026, 3, 2), {}, true, true, false));
    // The call did ask for mailing, so this count shows that the company's own setting decides
    // over the argument.
    EXPECT_EQ(g.notificacoes, 0) << "the company mails no slips";
    g = Gravado();
    auto m = motor();
    // The second argument chooses between opening with true and printing with false; a title
    // without a stored slip answers false and shows nothing.
    EXPECT_TRUE(m->ImprimeBoletoGerado(a->sequencial(), true));
    EXPECT_TRUE(m->ImprimeBoletoGerado(a->sequencial(), false));
    EXPECT_FALSE(m->ImprimeBoletoGerado(semBoleto->sequencial(), true));
    ASSERT_EQ(g.abertos.size(), 1);
    EXPECT_TRUE(g.bytesAbertos[0].startsWith("%PDF"));
    EXPECT_EQ(g.impressos.size(), 1);

    // An empty list is no failure for most callers: they get the message and true. For the title
    // screen, further down, the answer is false and no second message appears, so the screen can
    // tell it in its own way.
    EXPECT_TRUE(m->ImprimeBoletosGerados({}));
    EXPECT_EQ(g.informacoes, QStringList{QStringLiteral("Nenhum Boleto a Ser Impresso!")});
    m->ImpressaoBoletoPelaTelaTituloReceber = true;
    EXPECT_FALSE(m->ImprimeBoletosGerados({}));
    EXPECT_EQ(g.informacoes.size(), 1);
    // a clerk who views the documents: opened although the batch prints
    exec(QStringLiteral(
        "update zorva_rh.funcionario set modo_emissao_documento_edoc = 'V' where username = 'FATURISTA'"));
    // Puts the clerk's mode back even when a check fails, since the row belongs to the user shared
    // by the tests and would turn their printing into viewing.
    auto volta = qScopeGuard([] {
        exec(QStringLiteral(
            "update zorva_rh.funcionario set modo_emissao_documento_edoc = null where username = 'FATURISTA'"));
    });
    g = Gravado();
    // Imprimir is left as it comes, which printed in the earlier tests; here the merged file is
    // opened, so the clerk's mode has the last word.
    EXPECT_TRUE(
        motor()->GerarBoleto(QStringLiteral("M"), QStringLiteral("I"), 0, QDate(2026, 3, 2), {}, false, false, false));
    EXPECT_EQ(g.abertos.size(), 1);
    EXPECT_TRUE(g.impressos.isEmpty());

    c.enviaEmail({QStringLiteral("fin@cliente.example")});
    EXPECT_TRUE(motor()->GerarNotificacaoEnvioBoleto(a->sequencial(), true));
    // The order matters as much as the names, and the recorder keeps the order in which the
    // engine's list runs. The attachment's variable comes after all of these and is left out when
    // no file goes along.
    const QStringList ordem{QStringLiteral("<EMPRESA_CNPJ>"),
                            QStringLiteral("<EMPRESA_RAZAO_SOCIAL>"),
                            QStringLiteral("<EMPRESA_ENDERECO>"),
                            QStringLiteral("<EMPRESA_CEP>"),
                            QStringLiteral("<EMPRESA_UF>"),
                            QStringLiteral("<EMPRESA_CIDADE>"),
                            QStringLiteral("<CLIENTE_CNPJ>"),
                            QStringLiteral("<CLIENTE_RAZAO_SOCIAL>"),
                            QStringLiteral("<CLIENTE_LISTA_ATRASADOS>"),
                            QStringLiteral("<CLIENTE_TOTAL_ATRASADOS>"),
                            QStringLiteral("<CLIENTE_LISTA_VENCER>"),
                            QStringLiteral("<CLIENTE_TOTAL_VENCER>"),
                            QStringLiteral("<CLIENTE_LISTA_ABERTOS>"),
                            QStringLiteral("<CLIENTE_TOTAL_ABERTOS>"),
                            QStringLiteral("<CLIENTE_LIMITE_CREDITO>"),
                            QStringLiteral("<CLIENTE_SALDO_LIMITE_CREDITO>"),
                            QStringLiteral("<TITULO_DATA_VENCIMENTO>"),
                            QStringLiteral("<TITULO_NUMERO_NOTA>")};
    EXPECT_EQ(g.variaveis, ordem + QStringList{QStringLiteral("<LISTA_ANEXO>")});
    EXPECT_TRUE(motor()->GerarNotificacaoEnvioBoleto(semBoleto->sequencial(), true));
    EXPECT_EQ(g.variaveis, ordem) << "no attachment, no attachment variable";
}

// An outgoing invoice of the company with the title linked to it (removed at the end).
struct NotaDoTitulo {
    // The title's number plus 5000000, so that invoices of different titles can't share a number
    // and the link back to the title stays easy to follow.
    const qint64 sequencial;
    NotaDoTitulo(const Cobranca &c, const TituloReceber &t, int numero, qint64 pedido = 0)
        : sequencial(t.sequencial() + 5000000)
    {
        // The invoice is written before the row that links it to the title. An order number of 0
        // means none and goes in as NULL.
        exec(QStringLiteral(
                 "insert into zorva_mat.nota_saida (sequencial_nota_saida, codigo_empresa, nota_saida, serie, "
                 "situacao, codigo_cliente) values (%1, %2, %3, '1', 'I', %4);"
                 "insert into zorva_fin.relacionamento_titulo_receber (sequencial_titulo_receber, "
                 "sequencial_nota_saida, sequencial_pedido) values (%5, %1, %6)")
                 .arg(sequencial)
                 .arg(c.empresa.codigo())
                 .arg(numero)
                 .arg(c.cliente.codigo())
                 .arg(t.sequencial())
                 .arg(pedido ? QString::number(pedido) : QStringLiteral("null")));
    }
    ~NotaDoTitulo()
    {
        // The link goes first and the invoice after it, the reverse of the insertion, so no link
        // is left pointing to a missing invoice.
        exec(QStringLiteral("delete from zorva_fin.relacionamento_titulo_receber where sequencial_nota_saida = %1;"
                            "delete from zorva_mat.nota_saida where sequencial_nota_saida = %1")
                 .arg(sequencial));
    }
};

// The title row of the slip query for one title, by option and base date.
regras_boleto::Registro linhaDoTitulo(qint64 titulo, int opcao = 0, const QDate &base = QDate(2026, 3, 20),
                                      bool avulso = false)
{
    // Runs the engine's own query text for one title and returns its first row as a map, so the
    // tests can check columns without generating a slip. With avulso the second text is taken. No
    // row gives an empty map, which the caller has to test before reading columns.
    seleciona(BaseDados(), 10, {titulo});
    platform::db::Query q(nullptr, BaseDados());
    q.setSql(avulso ? gb::Motor::SqlBoletoAvulso() : gb::Motor::SqlBoletoLaser());
    AtivaBlocoSQL(q, {QStringLiteral("CRITERIO-00")}, true);
    q.paramByName(QStringLiteral("OPCAO_VALOR")).setAsInteger(opcao);
    q.paramByName(QStringLiteral("DATA_BASE")).setAsDate(base);
    q.open();
    regras_boleto::Registro r;
    if (!q.isEmpty())
        for (const platform::db::Field *f : q.fields())
            r.insert(f->fieldName().toUpper(), f->value().typeId() == QMetaType::QDateTime
                                                   ? f->asDateTime().toString(Qt::ISODate)
                                                   : f->asString());
    return r;
}

// The title query's columns by their rules: the document number by the bank's choice, the due date
// by the option and the collection type, the value by the option, discount and fine to cents, the
// payer's own interest, protest date and Julian day, the bank's beneficiary code, the billing
// address, the abatement of the instructions, the instalment, the approval.
TEST_F(SlipEngine, TheTitleQueryReadsEachColumnByItsRule)
{
    Cobranca c;
    auto a = c.titulo(QStringLiteral("Q-1/2"), QStringLiteral("1001.00"));
    NotaDoTitulo nota(c, *a, 4321);
    // Inputs for the figures below: a discount of 1.25 percent on 1001.00 is 12.5125, kept as
    // 12.51, and a fine of 2 percent is 20.02. The payer's own interest of 3.3 replaces the
    // general one and comes out as 0.033.
    exec(QStringLiteral("update zorva_fin.titulo_receber set desconto = 1.25, data_vencimento_original = '2026-03-05', "
                        "valor_recebido = 400 where sequencial_titulo_receber = %1;"
                        "update zorva_fin.cliente set utiliza_mora_diaria = 1, percentual_mora_diaria = 3.3 "
                        "where codigo_cliente = %2")
             .arg(a->sequencial())
             .arg(c.cliente.codigo()));
    auto r = linhaDoTitulo(a->sequencial());
    ASSERT_FALSE(r.isEmpty());
    // Refers to the variable r and not to a copy, so after each new query the same short call
    // reads the new row.
    const auto col = [&r](const char *n) { return r.value(QString::fromLatin1(n)).toString(); };
    EXPECT_EQ(col("NUMERO_TITULO"), QStringLiteral("Q-1/2"));
    EXPECT_EQ(col("DATA_VENCIMENTO").left(10), QStringLiteral("2026-03-10"));
    EXPECT_EQ(col("VALOR"), QStringLiteral("1001"));
    EXPECT_EQ(col("VALOR_DESCONTO"), QStringLiteral("12.51"));
    EXPECT_EQ(col("VALOR_MULTA"), QStringLiteral("20.02"));
    EXPECT_EQ(col("MORA"), QStringLiteral("0.033"));
    EXPECT_EQ(col("DATA_PROTESTO"), QStringLiteral("15/03/2026"));
    // Day 69 of the year (31 + 28 + 10) in three digits, followed by the last digit of 2026: "069"
    // and "6".
    EXPECT_EQ(col("VENCIMENTO_JULIANO"), QStringLiteral("0696"));
    EXPECT_EQ(col("CODIGO_CEDENTE"), QStringLiteral("123456"));
    EXPECT_EQ(col("ENDERECO"), QStringLiteral("Av. Cobrança, 200"));
    EXPECT_EQ(col("BAIRRO"), QStringLiteral("Vila"));
    EXPECT_EQ(col("CEP"), QStringLiteral("79000000"));
    EXPECT_EQ(col("CNPJ_CLIENTE"), QStringLiteral("12ABC34501DE35"));
    EXPECT_EQ(col("NOTA_SAIDA"), QStringLiteral("4321"));
    // The instalment is what follows the slash in "Q-1/2", filled with zeros to three places.
    EXPECT_EQ(col("PARCELA"), QStringLiteral("002"));
    EXPECT_EQ(col("SITUACAO_APROVACAO"), QStringLiteral("A"));
    EXPECT_EQ(col("DESCONTO_ABATIMENTO"), QStringLiteral("0"));
    EXPECT_EQ(col("CIP"), QStringLiteral("000"));
    EXPECT_EQ(col("DATA_VENCIMENTO_HSBC"), QStringLiteral("100326"));

    // the open value, the first due date, the invoice number, the bank's own code
    Banco237 volta;
    exec(QStringLiteral(
             "update zorva_fin.especie_cobranca set impressao_vencimento_fat = 'O' where id_especie_cobranca = %1;"
             "update zorva_fin.banco set numero_documento_boleto = 'N', tipo_numeracao_boleto = 'B', "
             "  codigo_empresa_banco = '998877' where codigo_banco = 237")
             .arg(c.especie));
    r = linhaDoTitulo(a->sequencial(), 1);
    EXPECT_EQ(col("NUMERO_TITULO"), QStringLiteral("4321"));
    EXPECT_EQ(col("DATA_VENCIMENTO").left(10), QStringLiteral("2026-03-05"));
    // Option 1 asks for the open value: 1001 less the 400 already received. The due date above is
    // now the original one, by the setting of the collection type.
    EXPECT_EQ(col("VALOR"), QStringLiteral("601"));
    EXPECT_EQ(col("CODIGO_CEDENTE"), QStringLiteral("998877"));
    // the updated value: the base date is the due date
    r = linhaDoTitulo(a->sequencial(), 2);
    // Under option 2 the base date passed to the query, 20 March, takes the place of the title's
    // due date.
    EXPECT_EQ(col("DATA_VENCIMENTO").left(10), QStringLiteral("2026-03-20"));

    // the abatement: blanks out, "." or "," as the decimal mark, subtracting kinds negative, an
    // instruction the bank is not sent left out
    exec(QStringLiteral(
             "insert into zorva_fin.instrucao_cobranca (codigo_instrucao_cobranca, descricao, campo_modificacao, "
             "  tipo_complemento, tipo_modificacao) values (%1, 'ABATIMENTO', 'A', 'N', 'A'), "
             "  (%1 + 1, 'CANCELA ABATIMENTO', 'A', 'N', 'S'), (%1 + 2, 'ABATIMENTO NAO ENVIADO', 'A', 'N', 'A');"
             "insert into zorva_fin.instrucao_banco (codigo_banco, codigo_instrucao_cobranca, nao_enviar) "
             "  values (237, %1 + 2, 1);"
             "insert into zorva_fin.instrucao_titulo (sequencial_instrucao_receber, sequencial_titulo_receber, "
             "  codigo_instrucao_cobranca, complemento) values (%2 * 10 + 1, %2, %1, ' 10.50'), "
             "  (%2 * 10 + 2, %2, %1 + 1, '2,5'), (%2 * 10 + 3, %2, %1 + 2, '99')")
             .arg(c.especie * 10)
             .arg(a->sequencial()));
    auto limpa = qScopeGuard([&] {
        exec(QStringLiteral(
                 "delete from zorva_fin.instrucao_titulo where sequencial_titulo_receber = %2;"
                 "delete from zorva_fin.instrucao_banco where codigo_instrucao_cobranca between %1 and %1 + 2;"
                 "delete from zorva_fin.instrucao_cobranca where codigo_instrucao_cobranca between %1 and %1 + 2")
                 .arg(c.especie * 10)
                 .arg(a->sequencial()));
    });
    r = linhaDoTitulo(a->sequencial());
    // 10.50 from the first instruction less 2.5 from the cancelling one gives 8. The 99 is left
    // out, because the bank's settings mark that instruction as not sent.
    EXPECT_EQ(col("DESCONTO_ABATIMENTO"), QStringLiteral("8"));
    r = linhaDoTitulo(a->sequencial(), 0, QDate(2026, 3, 20), true);
    // The second text counts the unsent instruction as well: 10.50 - 2.5 + 99 = 107.
    EXPECT_EQ(col("DESCONTO_ABATIMENTO"), QStringLiteral("107")) << "the second text has no exclusion";
    EXPECT_EQ(col("CNPJ_CLIENTE"), QStringLiteral("12.ABC.345/01DE-35"));
}

// Which text and selection the engine takes for the e-document console: without it the invoices'
// titles (key 9), with its NFS-e tab the titles of key 10, with its NF-e tab the second text,
// which needs the title's invoice.
TEST_F(SlipEngine, TheConsolesTabsChooseTheSelectionAndTheText)
{
    Cobranca c;
    auto a = c.titulo(QStringLiteral("G-1")), b = c.titulo(QStringLiteral("G-2"));
    NotaDoTitulo nota(c, *a, 777);
    // Both keys are filled with different titles, so the title that receives a slip shows which
    // selection the engine read.
    seleciona(BaseDados(), 9, {nota.sequencial});
    seleciona(BaseDados(), 10, {b->sequencial()});
    EXPECT_TRUE(motor()->GerenciarGeracaoBoleto(gb::opVisualizar, false, false));
    EXPECT_EQ(boletos(a->sequencial()), 1);
    EXPECT_EQ(boletos(b->sequencial()), 0);
    EXPECT_EQ(
        sql(QStringLiteral("select origem from zorva_fin.titulo_receber_boleto where sequencial_titulo_receber = %1")
                .arg(a->sequencial())),
        QStringLiteral("A"));
    {
        // The inner block limits the console's life; after it the engine again finds no console,
        // as the calls at the end need.
        Console console;
        console.nfse = true;
        EXPECT_THROW(motor()->GerenciarGeracaoBoleto(gb::opVisualizar, false, false), platform::Abort);
        EXPECT_EQ(g.erros, QStringList{QStringLiteral("Não há boletos a serem impressos!")})
            << "the second text wants the title's invoice";
        EXPECT_EQ(boletos(b->sequencial()), 0);
        console.nfse = false;
        // The tab is changed on the published object and the next engine sees it, without
        // publishing the console again.
        console.nfe = true;
        // sending: the invoices' titles, the stored slip mailed again, not regenerated
        EXPECT_TRUE(motor()->GerenciarGeracaoBoleto(gb::opEnviar, false, false));
        EXPECT_EQ(boletos(a->sequencial()), 1);
    }
    // invoicing of a collection type that mails no slips on invoicing: stored, neither mailed nor printed
    exec(QStringLiteral(
             "update zorva_fin.especie_cobranca set nao_emite_boleto_faturamento = 1 where id_especie_cobranca = %1")
             .arg(c.especie));
    c.enviaEmail({QStringLiteral("fin@cliente.example")});
    g = Gravado();
    auto m = motor();
    // Origin "A" reads the invoices' selection under key 9, so title a gets the second slip.
    // Mailing was asked for and the company allows it; the collection type's setting alone holds
    // back both the mail and the print.
    EXPECT_TRUE(m->GerarBoleto(QStringLiteral("A"), QStringLiteral("I"), 0, QDate(2026, 3, 2), {}, true, true, false));
    EXPECT_EQ(boletos(a->sequencial()), 2);
    EXPECT_EQ(g.notificacoes, 0);
    EXPECT_TRUE(g.abertos.isEmpty() && g.impressos.isEmpty());
}

// Slips only when missing, operation "N": the last title decides whether the batch prints.
TEST_F(SlipEngine, TheLastTitleDecidesWhetherTheBatchPrints)
{
    Cobranca c;
    auto novo = c.titulo(QStringLiteral("L-1")), guardado = c.titulo(QStringLiteral("L-2"));
    seleciona(BaseDados(), 10, {guardado->sequencial()});
    // Stores the slip of the second title beforehand, so the next batch meets one title without a
    // slip followed by one that has it.
    EXPECT_TRUE(
        motor()->GerarBoleto(QStringLiteral("M"), QStringLiteral("I"), 0, QDate(2026, 3, 2), {}, true, false, false));
    seleciona(BaseDados(), 10, {novo->sequencial(), guardado->sequencial()});
    g = Gravado();
    auto m = motor();
    m->setEnviaBoletoApenasSeNaoExistir(true);
    EXPECT_TRUE(
        m->GerarBoleto(QStringLiteral("M"), QStringLiteral("N"), 0, QDate(2026, 3, 2), {}, false, false, false));
    EXPECT_EQ(boletos(novo->sequencial()), 1);
    // The first title did produce a new slip that could have been printed. The decision is not
    // kept for each title; the last one overwrites it.
    EXPECT_TRUE(g.impressos.isEmpty()) << "the stored last title cleared the print";
}

// The range check after each drawn number: the correspondent bank and account when the title has
// one, else its bank and the default account.
TEST_F(SlipEngine, TheRangeCheckNamesTheAccountTheNumberCameFrom)
{
    Cobranca c;
    ContaCorrente correspondente{
        ContaCorrenteDados{237, QStringLiteral("77777"), QStringLiteral("7"), QStringLiteral("CORRESP")}};
    Banco237 volta;
    // Both accounts get the same counter and limits, so a draw from either gives 96 and leaves 4
    // numbers, within the 10 that call for the warning.
    exec(QStringLiteral("update zorva_fin.banco set tipo_numeracao_boleto = 'C' where codigo_banco = 237;"
                        "update zorva_fin.conta_corrente set numero_boleto = 95, nosso_numero_fim = 100, "
                        "  quantidade_resta_msg = 10, flag_mensagem = 1 where sequencial_conta_corrente in (%1, %2)")
             .arg(c.conta.sequencial())
             .arg(correspondente.sequencial()));
    auto a = c.titulo(QStringLiteral("K-1")), b = c.titulo(QStringLiteral("K-2"));
    exec(QStringLiteral("update zorva_fin.titulo_receber set seq_conta_correspondente = %1, banco_correspondente = 237 "
                        "where sequencial_titulo_receber = %2")
             .arg(correspondente.sequencial())
             .arg(b->sequencial()));
    seleciona(BaseDados(), 10, {a->sequencial(), b->sequencial()});
    EXPECT_TRUE(
        motor()->GerarBoleto(QStringLiteral("M"), QStringLiteral("I"), 0, QDate(2026, 3, 2), {}, true, false, false));
    ASSERT_EQ(g.contasFaixa.size(), 2);
    EXPECT_EQ(g.contasFaixa[0].toLongLong(), c.conta.sequencial());
    EXPECT_EQ(g.contasFaixa[1].toLongLong(), correspondente.sequencial());
    // 96 comes from the correspondent account's own counter. Had both titles drawn from the
    // default account, the second would have been given 97.
    EXPECT_EQ(numero(b->sequencial()), QStringLiteral("96"));
}

// The slip as laid out shows an alphanumeric payer and a numeric guarantor as they are.
TEST(SlipRules, ThePageShowsThePayersAndGuarantorsDocumentsAsTheyAre)
{
    // Built from rows in memory, so no database is needed: the rules fill the slip, compoeBoleto
    // works out its numbers and layoutBoleto places them on the page, and the texts are then read
    // from the page items.
    regras_boleto::Entrada e;
    e.titulo = {{QStringLiteral("CODIGO_BANCO"), 237},
                {QStringLiteral("VALOR"), platform::toVariant(platform::Decimal::fromText(u"150.00"))},
                {QStringLiteral("DATA_VENCIMENTO"), QDateTime(QDate(2026, 3, 10), QTime())},
                {QStringLiteral("CARTEIRA_IMPRESSAO"), QStringLiteral("09")},
                {QStringLiteral("CONTA_CORRENTE_DEFAULT"), QStringLiteral("1234567")},
                {QStringLiteral("NOME_CLIENTE"), QStringLiteral("Frigorífico Cliente Ltda")},
                {QStringLiteral("TIPO_INSCRICAO"), QStringLiteral("J")},
                {QStringLiteral("CNPJ_CLIENTE"), QStringLiteral("12ABC34501DE35")},
                {QStringLiteral("IMPRIME_SACADOR_AVALISTA"), 1},
                {QStringLiteral("SACADOR_AVALISTA"), QStringLiteral("Avalista S.A.")},
                {QStringLiteral("SACADOR_AVALISTA_CNPJ"), QStringLiteral("11222333000181")}};
    e.agencia = {{QStringLiteral("CODIGO_AGENCIA_DEFAULT"), QStringLiteral("1507")}};
    e.nossoNumero = QStringLiteral("3301");
    const auto r = regras_boleto::Preenche(e);
    const platform::slip::SlipPage pagina =
        platform::slip::layoutBoleto(r.boleto, platform::slip::compoeBoleto(r.boleto));
    QStringList textos;
    for (const auto &item : pagina.documento.pages.first().items)
        textos << item.text();
    const QString tudo = textos.join(u'\n');
    EXPECT_TRUE(tudo.contains(QStringLiteral("12.ABC.345/01DE-35"))) << tudo.toStdString();
    EXPECT_TRUE(tudo.contains(QStringLiteral("11.222.333/0001-81"))) << tudo.toStdString();
    // Documents made of digits have to come out exactly as from the older routine; letters are the
    // one case in which the two differ.
    EXPECT_EQ(platform::slip::DocumentoBoleto(QStringLiteral("11.222.333/0001-81")),
              NumeroZeros15(QStringLiteral("11.222.333/0001-81")))
        << "a numeric document as the digits-only routine gave";
}

// The slip's content by the bank's rules, from rows in memory.
TEST(SlipRules, TheSlipIsFilledByTheBanksRules)
{
    using regras_boleto::Entrada;
    // A function and not a shared object, so each case changes a fresh copy and no setting leaks
    // into the next.
    auto base = [] {
        Entrada e;
        e.titulo = {{QStringLiteral("CODIGO_BANCO"), 237},
                    {QStringLiteral("VALOR"), platform::toVariant(platform::Decimal::fromText(u"300.00"))},
                    {QStringLiteral("CIDADE"), QStringLiteral("CAMPO GRANDE")},
                    {QStringLiteral("CODIGO_CEDENTE"), QStringLiteral("123")},
                    {QStringLiteral("NUMERO_TITULO"), QStringLiteral("NF/10:1")},
                    {QStringLiteral("CARTEIRA"), 9},
                    {QStringLiteral("MULTA"), platform::toVariant(platform::Decimal::fromText(u"2.00"))},
                    {QStringLiteral("TIPO_INSCRICAO"), QStringLiteral("J")},
                    {QStringLiteral("CNPJ_CLIENTE"), QStringLiteral("12ABC34501DE35")},
                    {QStringLiteral("EMPRESA_LOCAL"), 1}};
        e.cedente = {{QStringLiteral("CEDENTE"), QStringLiteral("FRIGORÍFICO")},
                     {QStringLiteral("CGC"), QStringLiteral("11222333000181")}};
        return e;
    };
    {
        Entrada e = base();
        const auto r = regras_boleto::Preenche(e);
        // The title has no payment place of its own and EMPRESA_LOCAL is set, so the city is used.
        EXPECT_EQ(r.boleto.LocalPagamento, QStringLiteral("CAMPO GRANDE"));
        // Beneficiary codes are filled with zeros to nine places, 123 becoming 000000123; bank 33
        // with a code of seven places is the exception shown further down.
        EXPECT_EQ(r.boleto.Cedente.CodigoCedente, QStringLiteral("000000123"));
        // Slash and colon both become hyphens, as neither suits a document number that also ends
        // up in names.
        EXPECT_EQ(r.boleto.NumeroDocumento, QStringLiteral("NF-10-1"));
        EXPECT_EQ(r.boleto.Carteira, QStringLiteral("9"));
        // The 14 characters get one zero in front to reach 15 places. A routine that kept digits
        // alone would lose the letters.
        EXPECT_EQ(r.boleto.Sacado.NumeroCPFCGC, QStringLiteral("012ABC34501DE35"))
            << "the alphanumeric CNPJ keeps its letters";
        // The eight lines exist even without an observation, so code that reads them by position
        // finds empty texts.
        EXPECT_EQ(r.linhas, QStringList(8, QString()));
    }
    // A case changes the base input in prepara and checks the result in confere. A new rule is
    // added as one more entry, stating just what differs from the base.
    struct Caso {
        const char *nome;
        std::function<void(Entrada &)> prepara;
        std::function<void(const regras_boleto::Resultado &)> confere;
    };
    const Caso casos[] = {
        {"banks 107 and 741 are laid out as 237, 741 always wallet 19",
         [](Entrada &e) {
             e.titulo[QStringLiteral("CODIGO_BANCO")] = 741;
             e.titulo[QStringLiteral("CARTEIRA_IMPRESSAO")] = QStringLiteral("09");
         },
         [](const auto &r) {
             EXPECT_EQ(r.boleto.Cedente.ContaBancaria.Banco.Codigo, QStringLiteral("237"));
             // The wallet is 19 although the title asks for 09 in print, while the bank shown
             // becomes 237.
             EXPECT_EQ(r.boleto.Carteira, QStringLiteral("19"));
         }},
        {"bank 33 with 7 places",
         [](Entrada &e) {
             e.titulo[QStringLiteral("CODIGO_BANCO")] = 33;
             // Seven places stay as they are for this bank. With eight, in the next case, the code
             // falls back to the general rule and is filled to nine.
             e.titulo[QStringLiteral("CODIGO_CEDENTE")] = QStringLiteral("1234567");
         },
         [](const auto &r) { EXPECT_EQ(r.boleto.Cedente.CodigoCedente, QStringLiteral("1234567")); }},
        {"bank 33 with 8 places",
         [](Entrada &e) {
             e.titulo[QStringLiteral("CODIGO_BANCO")] = 33;
             e.titulo[QStringLiteral("CODIGO_CEDENTE")] = QStringLiteral("12345678");
         },
         [](const auto &r) { EXPECT_EQ(r.boleto.Cedente.CodigoCedente, QStringLiteral("012345678")); }},
        {"bank 341 without a payment place", [](Entrada &e) { e.titulo[QStringLiteral("CODIGO_BANCO")] = 341; },
         [](const auto &r) {
             EXPECT_EQ(r.boleto.LocalPagamento, QStringLiteral("APÓS O VENCIMENTO PAGUE SOMENTE NO ITAÚ"));
         }},
        {"three sentences, the last without a point",
         [](Entrada &e) {
             e.observacao = {
                 {QStringLiteral("OBSERVACAO_BOLETO"),
                  QStringLiteral("Não receber após 30 dias. Multa de <multa>%.\r\nProtestar em <dias protesto> dias")},
                 {QStringLiteral("GERAR_OBS_PADRAO_VARIAVEIS"), 0}};
             // Fills the variable of the last sentence. That sentence has no closing point, so it
             // is missing from the separate lines but stays in the full text of the instructions,
             // which is why both are checked.
             e.titulo[QStringLiteral("DIAS_PROTESTO")] = 5;
         },
         [](const auto &r) {
             EXPECT_EQ(r.linhas.mid(0, 3), (QStringList{QStringLiteral("Não receber após 30 dias."),
                                                        QStringLiteral("Multa de 2,00%."), QString()}));
             EXPECT_EQ(r.boleto.Instrucoes.value(1),
                       QStringLiteral("Não receber após 30 dias. Multa de 2,00%.\r\nProtestar em 5 dias"));
             // Tells that the observation itself mentions the protest days, so the information
             // need not be given a second time.
             EXPECT_TRUE(r.observacaoDiasProtesto);
         }},
        {"abatement by the standard text with the open value: empty",
         [](Entrada &e) {
             // With the open value and the standard texts the variable expands to nothing, leaving
             // "Obs.", and the 10.00 is not given as a discount either, although the company's
             // parameter asks for it.
             e.opcaoValor = 1;
             e.observacao = {{QStringLiteral("OBSERVACAO_BOLETO"), QStringLiteral("Obs<valor abatimento>.")},
                             {QStringLiteral("GERAR_OBS_PADRAO_VARIAVEIS"), 1}};
             e.titulo[QStringLiteral("DESCONTO_ABATIMENTO")] =
                 platform::toVariant(platform::Decimal::fromText(u"10.00"));
             e.parametros = {{QStringLiteral("DESCONTO_ABATIMENTO_BOLETO"), 1}};
         },
         [](const auto &r) {
             EXPECT_EQ(r.linhas.value(0), QStringLiteral("Obs."));
             EXPECT_TRUE(r.boleto.ValorDescontoAbatimento == platform::Currency());
         }},
        {"updated value: no discount nor interest, the two closing lines",
         [](Entrada &e) {
             // The updated value already includes interest, fine and deductions, so the discount
             // of 5.00 and the interest of 1.00 are dropped; printing them too would count them
             // twice.
             e.opcaoValor = 2;
             e.titulo[QStringLiteral("VALOR_DESCONTO")] = platform::toVariant(platform::Decimal::fromText(u"5.00"));
             e.titulo[QStringLiteral("MORA_DIARIA")] = platform::toVariant(platform::Decimal::fromText(u"1.00"));
         },
         [](const auto &r) {
             EXPECT_TRUE(r.boleto.ValorDesconto == platform::Currency());
             EXPECT_TRUE(r.boleto.ValorMoraJuros == platform::Currency());
             EXPECT_EQ(r.boleto.Instrucoes.value(1),
                       QStringLiteral("VALOR COBRADO ATUALIZADO COM JUROS, MULTA E DEDUÇÕES DEVIDOS."));
         }},
        {"METODO_B at 300,00 protests after 20 days",
         [](Entrada &e) { e.metodoFaturamento = QStringLiteral("METODO_B"); },
         [](const auto &r) {
             // The limit itself belongs to the longer term: 300.00 gives 20 days, and one cent
             // more, in the next case, gives 5.
             EXPECT_EQ(r.boleto.Instrucoes.value(1), QStringLiteral("PROTESTAR APOS 20 DIAS CORRIDOS DO VENCIMENTO"));
             EXPECT_EQ(r.boleto.Instrucoes.value(3), QStringLiteral("C.N.P.J./CEDENTE - 11222333000181"));
         }},
        {"METODO_B at 300,01 protests after 5 days",
         [](Entrada &e) {
             e.metodoFaturamento = QStringLiteral("METODO_B");
             e.titulo[QStringLiteral("VALOR")] = platform::toVariant(platform::Decimal::fromText(u"300.01"));
         },
         [](const auto &r) {
             EXPECT_EQ(r.boleto.Instrucoes.value(1), QStringLiteral("PROTESTAR APOS 05 DIAS CORRIDOS DO VENCIMENTO"));
         }},
        {"METODO_E, bank 453",
         [](Entrada &e) {
             e.metodoFaturamento = QStringLiteral("METODO_E");
             e.titulo[QStringLiteral("CODIGO_BANCO")] = 453;
             e.titulo[QStringLiteral("IDENTIFICACAO_EMPRESA_COBRANCA")] = QStringLiteral("0000121234567X");
         },
         [](const auto &r) {
             EXPECT_EQ(r.boleto.Instrucoes,
                       (QStringList{QStringLiteral("Apos o vencimento cobrar 2%"),
                                    QStringLiteral("Sujeito a protesto apos 05 dias do vencimento")}));
             EXPECT_EQ(r.boleto.Carteira, QStringLiteral("CS-46"));
             // The contract number is taken from inside the company's identification: the seven
             // characters before the last in "0000121234567X".
             EXPECT_EQ(r.boleto.Cedente.ContaBancaria.NumeroContrato, QStringLiteral("1234567"));
             EXPECT_EQ(r.boleto.EspecieDocumento, platform::slip::edFatura);
         }},
        {"METODO_E, bank 1: no lines",
         [](Entrada &e) {
             e.metodoFaturamento = QStringLiteral("METODO_E");
             e.titulo[QStringLiteral("CODIGO_BANCO")] = 1;
         },
         [](const auto &r) { EXPECT_TRUE(r.boleto.Instrucoes.isEmpty()); }},
        {"METODO_E, another bank", [](Entrada &e) { e.metodoFaturamento = QStringLiteral("METODO_E"); },
         [](const auto &r) {
             EXPECT_EQ(r.boleto.Instrucoes.value(1), QStringLiteral("***Ordem de pagamento nao quita o boleto***"));
         }},
        {"METODO_H, bank 107",
         [](Entrada &e) {
             e.metodoFaturamento = QStringLiteral("METODO_H");
             e.titulo[QStringLiteral("CODIGO_BANCO")] = 107;
         },
         [](const auto &r) {
             EXPECT_EQ(r.boleto.Instrucoes.value(0),
                       QStringLiteral("Após o vencimento cobrar R$600,00 diários, referentes a mora."));
         }},
        {"wallet 399 registered, simple",
         [](Entrada &e) {
             e.titulo[QStringLiteral("CODIGO_BANCO")] = 399;
             // Neither the registration nor the kind of collection is given, and the result shows
             // that the missing values count as registered and simple. The two cases after this
             // one change them one at a time.
             e.titulo[QStringLiteral("CARTEIRA_IMPRESSAO")] = QStringLiteral("09");
         },
         [](const auto &r) { EXPECT_EQ(r.boleto.Carteira, QStringLiteral("CSB")); }},
        {"wallet 399 unregistered, simple",
         [](Entrada &e) {
             e.titulo[QStringLiteral("CODIGO_BANCO")] = 399;
             e.titulo[QStringLiteral("CARTEIRA_IMPRESSAO")] = QStringLiteral("09");
             e.titulo[QStringLiteral("COBRANCA_REGISTRADA")] = 0;
         },
         [](const auto &r) { EXPECT_EQ(r.boleto.Carteira, QStringLiteral("CNR")); }},
        {"wallet 399 of another kind prints its own",
         [](Entrada &e) {
             e.titulo[QStringLiteral("CODIGO_BANCO")] = 399;
             e.titulo[QStringLiteral("CARTEIRA_IMPRESSAO")] = QStringLiteral("09");
             e.titulo[QStringLiteral("TIPO_COBRANCA_CARTEIRA")] = 1;
         },
         [](const auto &r) { EXPECT_EQ(r.boleto.Carteira, QStringLiteral("09")); }},
        {"no printed wallet: 399 unregistered",
         [](Entrada &e) {
             e.titulo[QStringLiteral("CODIGO_BANCO")] = 399;
             e.titulo[QStringLiteral("COBRANCA_REGISTRADA")] = 0;
         },
         [](const auto &r) { EXPECT_EQ(r.boleto.Carteira, QStringLiteral("CNR")); }},
        {"no printed wallet: 399 registered", [](Entrada &e) { e.titulo[QStringLiteral("CODIGO_BANCO")] = 399; },
         [](const auto &r) { EXPECT_EQ(r.boleto.Carteira, QStringLiteral("CSB")); }},
        {"no printed wallet: 741", [](Entrada &e) { e.titulo[QStringLiteral("CODIGO_BANCO")] = 741; },
         [](const auto &r) { EXPECT_EQ(r.boleto.Carteira, QStringLiteral("19")); }},
        {"no printed wallet: 422 by METODO_H",
         [](Entrada &e) {
             // For bank 422 the wallet depends on the invoicing method; with another method the
             // title's own wallet number is printed.
             e.titulo[QStringLiteral("CODIGO_BANCO")] = 422;
             e.metodoFaturamento = QStringLiteral("METODO_H");
         },
         [](const auto &r) { EXPECT_EQ(r.boleto.Carteira, QStringLiteral("02")); }},
        {"no printed wallet: 422 of another method", [](Entrada &e) { e.titulo[QStringLiteral("CODIGO_BANCO")] = 422; },
         [](const auto &r) { EXPECT_EQ(r.boleto.Carteira, QStringLiteral("9")); }},
        {"every variable of the observation, in its order",
         [](Entrada &e) {
             e.numeroNota = QStringLiteral("4321");
             e.numeroPedido = QStringLiteral("88");
             e.titulo[QStringLiteral("CODIGO_CLIENTE")] = 5001;
             e.titulo[QStringLiteral("CODIGO_AGENTE")] = 81;
             // Amounts come out with a point for thousands and two places after the comma, 1234.5
             // as "1.234,50", and percentages are rounded to two places as well, 0.033 as "0,03".
             e.titulo[QStringLiteral("DESCONTO_ABATIMENTO")] =
                 platform::toVariant(platform::Decimal::fromText(u"1234.5"));
             e.titulo[QStringLiteral("VALOR_MULTA")] = platform::toVariant(platform::Decimal::fromText(u"6"));
             e.titulo[QStringLiteral("DIAS_PROTESTO")] = 5;
             e.titulo[QStringLiteral("MORA_DIARIA")] = platform::toVariant(platform::Decimal::fromText(u"0.1"));
             e.titulo[QStringLiteral("PERCENTUAL_MORA_DIARIA")] =
                 platform::toVariant(platform::Decimal::fromText(u"0.033"));
             e.titulo[QStringLiteral("VALOR_DESCONTO")] = platform::toVariant(platform::Decimal::fromText(u"3"));
             e.titulo[QStringLiteral("DESCONTO")] = platform::toVariant(platform::Decimal::fromText(u"1"));
             e.titulo[QStringLiteral("DATA_DESCONTO")] = QDateTime(QDate(2026, 3, 5), QTime());
             e.titulo[QStringLiteral("DATA_PROTESTO")] = QStringLiteral("15/03/2026");
             e.observacao = {
                 {QStringLiteral("OBSERVACAO_BOLETO"),
                  QStringLiteral("<numero nota>|<numero pedido>|<codigo cliente>|<codigo agente>|<valor abatimento>|"
                                 "<valor_multa>|<dias protesto>|<valor multa>|<multa>|<percentual multa>|"
                                 "<valor mora diaria>|<percentual mora diaria>|<valor desconto>|"
                                 "<percentual desconto>|<data desconto>|<data protesto>")},
                 {QStringLiteral("GERAR_OBS_PADRAO_VARIAVEIS"), 0}};
         },
         [](const auto &r) {
             EXPECT_EQ(r.observacaoExpandida,
                       QStringLiteral("4321|88|5001|81|1.234,50|6,00|5|6,00|2,00|2,00|0,10|0,03|3,00|"
                                      "1,00|05/03/2026|15/03/2026"));
             EXPECT_TRUE(r.observacaoValorAbatimento && r.observacaoDiasProtesto);
             EXPECT_EQ(r.boleto.Instrucoes.value(0), QStringLiteral("  ")) << "a line of two blanks before it";
         }},
        {"the standard texts of abatement and protest",
         [](Entrada &e) {
             // With the standard texts the variables turn into whole phrases instead of bare
             // values, so "A<valor abatimento>." reads as a sentence once the phrase with its
             // leading blank is put in.
             e.titulo[QStringLiteral("DESCONTO_ABATIMENTO")] = platform::toVariant(platform::Decimal::fromText(u"10"));
             e.titulo[QStringLiteral("DIAS_PROTESTO")] = 3;
             e.observacao = {
                 {QStringLiteral("OBSERVACAO_BOLETO"), QStringLiteral("A<valor abatimento>. <dias protesto>.")},
                 {QStringLiteral("GERAR_OBS_PADRAO_VARIAVEIS"), 1}};
         },
         [](const auto &r) {
             EXPECT_EQ(r.linhas.mid(0, 2),
                       (QStringList{QStringLiteral("A Conceder Abatimento de R$10,00 sobre o Valor do Título."),
                                    QStringLiteral("Sujeito a Protesto após 3 dias do Vencimento.")}));
         }},
        {"the correspondent 320 names the beneficiary company by its document and address, no blank line",
         [](Entrada &e) {
             e.titulo[QStringLiteral("BANCO_CORRESPONDENTE")] = 320;
             e.cedente[QStringLiteral("CGC")] = QStringLiteral("11.222.333/0001-81");
             e.cedente[QStringLiteral("ENDERECO")] = QStringLiteral("Rodovia BR-163");
             e.cedente[QStringLiteral("UF")] = QStringLiteral("MS");
             e.observacao = {{QStringLiteral("OBSERVACAO_BOLETO"), QStringLiteral("Obs.")}};
         },
         [](const auto &r) {
             EXPECT_EQ(r.boleto.Cedente.RazaoSocial, QStringLiteral("FRIGORÍFICO"));
             // Points, slash and hyphen are removed and the 14 digits are filled to 15 places.
             EXPECT_EQ(r.boleto.Cedente.NumeroCPFCGC, QStringLiteral("011222333000181"));
             EXPECT_EQ(r.boleto.Cedente.Endereco.Rua, QStringLiteral("Rodovia BR-163"));
             // Compare the case of all variables, where a line of two blanks stands first; for
             // this correspondent the observation is the whole list.
             EXPECT_EQ(r.boleto.Instrucoes, QStringList{QStringLiteral("Obs.")});
         }},
        {"an unregistered 399 slip carries the beneficiary's address and complement",
         [](Entrada &e) {
             e.titulo[QStringLiteral("CODIGO_BANCO")] = 399;
             e.titulo[QStringLiteral("COBRANCA_REGISTRADA")] = 0;
             e.titulo[QStringLiteral("ENDERECO_CEDENTE")] = QStringLiteral("Rod. BR-163, Km 412 Distrito");
             e.titulo[QStringLiteral("COMPLEMENTO_CEDENTE")] = QStringLiteral("79108600 Campo Grande MS");
         },
         [](const auto &r) {
             EXPECT_EQ(r.boleto.Cedente.Endereco.Rua, QStringLiteral("Rod. BR-163, Km 412 Distrito"));
             EXPECT_EQ(r.boleto.Cedente.Endereco.Complemento, QStringLiteral("79108600 Campo Grande MS"));
         }},
        {"bank 604 always names the beneficiary of the account",
         [](Entrada &e) {
             e.titulo[QStringLiteral("CODIGO_BANCO")] = 604;
             e.titulo[QStringLiteral("NOME_CEDENTE")] = QStringLiteral("CONTA");
             e.titulo[QStringLiteral("NOME_BENEFICIARIO")] = QStringLiteral("BENEFICIÁRIO FINAL");
         },
         [](const auto &r) { EXPECT_EQ(r.boleto.Cedente.Nome, QStringLiteral("BENEFICIÁRIO FINAL")); }},
        {"a numeric guarantor keeps its digits",
         [](Entrada &e) {
             e.titulo[QStringLiteral("IMPRIME_SACADOR_AVALISTA")] = 1;
             e.titulo[QStringLiteral("SACADOR_AVALISTA")] = QStringLiteral("AVALISTA");
             e.titulo[QStringLiteral("SACADOR_AVALISTA_CNPJ")] = QStringLiteral("11.222.333/0001-81");
             e.titulo[QStringLiteral("CNPJ_CLIENTE")] = QStringLiteral("11222333000181");
         },
         [](const auto &r) {
             // The guarantor's document keeps its 14 digits, while the payer's, built from the
             // same digits, gets the leading zero. The two fields must not be handled by the same
             // filling step.
             EXPECT_EQ(r.boleto.SacadoAvalista.NumeroCPFCGC, QStringLiteral("11222333000181"));
             EXPECT_EQ(r.boleto.Sacado.NumeroCPFCGC, QStringLiteral("011222333000181"))
                 << "as the digits-only routine gave";
         }},
    };
    for (const Caso &c : casos) {
        // Puts the case's name into the failure message, since the checks themselves are shared
        // lines.
        SCOPED_TRACE(c.nome);
        Entrada e = base();
        c.prepara(e);
        c.confere(regras_boleto::Preenche(e));
    }
}

} // namespace

namespace {

// For the title screens each title is checked against the homologated configuration of its
// collection type and account: a pair in homologation gets its slip with a snapshot of the
// configuration (and its box after the slip is stored); once homologated, a changed configuration
// refuses the title: nothing of it is drawn, stored or mailed, its number goes back to the
// counter, the divergences stay for the report and the screen gets the flag and the text.
TEST_F(SlipEngine, AChangedHomologatedConfigurationRefusesTheTitleAndKeepsItsDivergences)
{
    Cobranca c;
    c.enviaEmail({QStringLiteral("fin@cliente.example")});
    auto a = c.titulo(QStringLiteral("H-1")), b = c.titulo(QStringLiteral("H-2"));
    // Keeps the ids between 9800 and 9899, by the last two digits of the company's code: company
    // 1234 gives 9834.
    const qint64 par = 9800 + c.empresa.codigo() % 100;
    exec(QStringLiteral("insert into zorva_fin.homologacao_boleto (id_homologacao_boleto, id_especie_cobranca, "
                        "sequencial_conta_corrente) values (%1, %2, %3)")
             .arg(par)
             .arg(c.especie)
             .arg(c.conta.sequencial()));
    auto limpa = qScopeGuard([&] {
        exec(QStringLiteral("delete from zorva_fin.homologacao_boleto where id_homologacao_boleto = %1;"
                            "delete from zorva_fin.historico_homologacao where id_especie_cobranca = %2;")
                 .arg(par)
                 .arg(c.especie));
        TestDatabase::instance().exec(QStringLiteral("delete from zorva_fin.divergencia_homologacao_boleto"), true);
    });
    // Builds an engine as the title screens use it. The check against the homologated
    // configuration is made just for them, so an engine taken from motor() directly would pass
    // without it.
    const auto tela = [&] {
        auto m = motor();
        m->ImpressaoBoletoPelaTelaTituloReceber = true;
        return m;
    };
    seleciona(BaseDados(), 10, {a->sequencial()});
    auto m = tela();
    // The first slip of a pair still in homologation is allowed. It leaves the snapshot in
    // chave_boleto and does not mark the pair as homologated, which is why the query below shows
    // "0|t".
    EXPECT_TRUE(m->GerarBoleto(QStringLiteral("M"), QStringLiteral("I"), 0, QDate(2026, 3, 2), {}, true, true, false));
    EXPECT_FALSE(m->VDivergenciaHomologacao);
    EXPECT_EQ(boletos(a->sequencial()), 1);
    EXPECT_EQ(g.caixas, QStringList{QStringLiteral(".:: Advertência ::.: ATENÇÃO! Conta Corrente em Homologação!")});
    EXPECT_EQ(sql(QStringLiteral("select concat_ws('|', homologado, chave_boleto is not null) from "
                                 "zorva_fin.homologacao_boleto where id_homologacao_boleto = %1")
                      .arg(par)),
              QStringLiteral("0|t"));

    // homologated, then the account's name changes
    exec(QStringLiteral(
             "update zorva_fin.homologacao_boleto set homologado = 1 where id_homologacao_boleto = %1;"
             "update zorva_fin.conta_corrente set nome = 'COBRANCA NOVA' where sequencial_conta_corrente = %2")
             .arg(par)
             .arg(c.conta.sequencial()));
    // The counter and the title's number are read just before the refused call; both being
    // unchanged afterwards shows that the drawn number was given back and not skipped.
    const QString contador =
        sql(QStringLiteral("select numero_boleto from zorva_fin.conta_corrente where sequencial_conta_corrente = %1")
                .arg(c.conta.sequencial()));
    const QString antes = numero(b->sequencial());
    seleciona(BaseDados(), 10, {b->sequencial()});
    g = Gravado();
    auto r = tela();
    try {
        r->GerarBoleto(QStringLiteral("M"), QStringLiteral("I"), 0, QDate(2026, 3, 2), {}, true, true, false);
        ADD_FAILURE() << "refused";
    } catch (const platform::Abort &) {
        ADD_FAILURE() << "the title screen gets the text";
    } catch (const platform::Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Chave inválida! Não é possível gerar o boleto porque a parametrização "
                                              "homologada foi alterada!"));
    }
    // The engine is declared outside the try block so that this flag can still be read after the
    // exception, as the screen does to offer the report of the differences.
    EXPECT_TRUE(r->VDivergenciaHomologacao);
    EXPECT_EQ(boletos(b->sequencial()), 0);
    EXPECT_EQ(numero(b->sequencial()), antes);
    EXPECT_EQ(sql(QStringLiteral("select coalesce(linha_digitavel_boleto, '<nula>') from zorva_fin.titulo_receber "
                                 "where sequencial_titulo_receber = %1")
                      .arg(b->sequencial())),
              QStringLiteral("<nula>"));
    EXPECT_EQ(
        sql(QStringLiteral("select numero_boleto from zorva_fin.conta_corrente where sequencial_conta_corrente = %1")
                .arg(c.conta.sequencial())),
        contador);
    EXPECT_EQ(g.notificacoes, 0);
    EXPECT_TRUE(g.abertos.isEmpty() && g.impressos.isEmpty());
    EXPECT_TRUE(g.caixas.isEmpty());
    // The differences outlive the rollback that removed the rest of the title's work. The closing
    // "t" tells that the row names the refused title.
    EXPECT_EQ(TestDatabase::instance().scalar(
                  QStringLiteral("select string_agg(concat_ws('|', campo_alterado, valor_antigo, valor_novo, "
                                 "sequencial_titulo_receber = %1), ';') from zorva_fin.divergencia_homologacao_boleto")
                      .arg(b->sequencial()),
                  true),
              QStringLiteral("Nome Cedente|COBRANCA|COBRANCA NOVA|t"));
    // a caller that is no title screen is not checked
    g = Gravado();
    // The configuration still differs from the homologated one, yet the slip is made: the check
    // hangs on the title screen's flag and not on the data.
    EXPECT_TRUE(
        motor()->GerarBoleto(QStringLiteral("M"), QStringLiteral("I"), 0, QDate(2026, 3, 2), {}, true, false, false));
    EXPECT_EQ(boletos(b->sequencial()), 1);
}

// ---------------------------------------------------------------------------------------------
// Accounts that print through the slip COM component.

// The title's number is drawn and committed, the component gets the account and the document
// and prints it without preview in the bank's own receipt layout, or the carnet layout when the
// bank has no template; the call then ends silently: no slip stored, nothing mailed or merged.
// The bars of the printed page are the typed line printed under them.
TEST_F(SlipEngine, TheComAccountPrintsItsTitleInTheBanksLayoutAndEndsTheCall)
{
    struct Caso {
        const char *modelo, *layout;
    } casos[] = {
        {"<p>Recibo de {{NomeSacado}}</p><p>{{NumeroDocumento}} vence em {{DataVencimento}}</p>",
         "PadraoReciboPersonalizado"},
        {"", "CarnetReciboTopo"},
    };
    for (const Caso &caso : casos) {
        CobrancaCom c;
        // Set before the call, because the template decides the layout: with a text the custom
        // receipt, with none the carnet.
        ModeloBanco modelo(237, QLatin1String(caso.modelo));
        c.enviaEmail({QStringLiteral("fin@cliente.example")});
        auto t = c.titulo(QStringLiteral("NF-61/2"), QStringLiteral("842.17"));
        seleciona(BaseDados(), 10, {t->sequencial()});
        g = Gravado();
        ImpressosDiretos impressos;
        auto m = motor();
        // Mailing is asked for and the company allows it, so the missing notification below comes
        // from the component's path and not from the settings.
        EXPECT_THROW(
            m->GerarBoleto(QStringLiteral("M"), QStringLiteral("I"), 0, QDate(2026, 3, 2), {}, true, true, false),
            platform::Abort)
            << caso.layout;
        EXPECT_TRUE(g.erros.isEmpty()) << qPrintable(g.erros.join('\n'));
        const QString nosso = numero(t->sequencial());
        EXPECT_FALSE(nosso.isEmpty() || nosso == QLatin1String("."));
        EXPECT_EQ(boletos(t->sequencial()), 0);
        EXPECT_EQ(g.notificacoes, 0);
        EXPECT_TRUE(g.abertos.isEmpty() && g.impressos.isEmpty());

        // The component's account stays with the engine after the silent end, so the test can read
        // what was handed over. Without it the lines below would read through a null pointer.
        ASSERT_TRUE(m->CobreBemX);
        const platform::slip::ContaCorrente &com = *m->CobreBemX;
        EXPECT_EQ(com.CodigoAgencia, "9001-0");
        EXPECT_EQ(com.NumeroContaCorrente, "1234567-8");
        EXPECT_EQ(com.CodigoCedente, "1234567");
        EXPECT_EQ(QStringList({com.InicioNossoNumero, com.FimNossoNumero, com.ProximoNossoNumero}),
                  QStringList({"1", "4", "2"}));
        const auto &impresso = com.PadroesBoleto.PadroesBoletoImpresso;
        // The folder gets a closing separator when it has none, and the banner's name is joined to
        // it. The refusal test shows the same with a backslash for a Windows folder.
        EXPECT_EQ(impresso.CaminhoImagensCodigoBarras, "/srv/boletos/imagens/");
        EXPECT_EQ(impresso.ArquivoLogotipo, "/srv/boletos/imagens/BannerCBX.gif");
        EXPECT_EQ(impresso.MargemSuperior, 3);
        EXPECT_EQ(impresso.LayoutBoleto, QLatin1String(caso.layout));
        EXPECT_EQ(impresso.HTMLReciboPersonalizado, QLatin1String(caso.modelo));
        const auto &email = com.PadroesBoleto.PadroesBoletoEmail;
        // No mail login is handed to the component, as the slips' mail does not go out through it.
        EXPECT_TRUE(email.SMTP.Usuario.isEmpty() && email.SMTP.Senha.isEmpty());
        EXPECT_EQ(email.PadroesEmail.Assunto, QStringLiteral("Boleto de Cobrança"));
        ASSERT_EQ(com.DocumentosCobranca.size(), 1);
        const platform::slip::DocumentoCobranca &d = com.DocumentosCobranca.first();
        // The document carries the number drawn for the title, and the component is left to work
        // out the check digit.
        EXPECT_EQ(d.NossoNumero, nosso);
        EXPECT_TRUE(d.CalculaDacNossoNumero);
        EXPECT_EQ(d.NumeroDocumento, "NF-61-2");
        EXPECT_EQ(d.CNPJSacado, "12ABC34501DE35");
        EXPECT_TRUE(d.CPFSacado.isEmpty());
        EXPECT_EQ(d.DataDocumento, "02/03/2026");
        EXPECT_EQ(d.DataVencimento, "10/03/2026");
        EXPECT_EQ(d.ValorDocumento.toString(), "842.17");
        EXPECT_EQ(d.EnderecosEmailSacado.size(), 1);
        EXPECT_TRUE(d.EnderecosEmailSacado.value(0).Endereco.isEmpty());
        // The three switches of the component stay off: the engine prints the page itself, and the
        // component must not print, mail or write a bank file on its own.
        EXPECT_FALSE(d.ControleProcessamentoDocumento.Imprime || d.ControleProcessamentoDocumento.EnviaEmail ||
                     d.ControleProcessamentoDocumento.GravaRemessa);

        ASSERT_EQ(impressos.jobs.size(), 1);
        EXPECT_EQ(impressos.nomes.first(), "Boleto NF-61-2");
        ASSERT_EQ(impressos.jobs.first().pages.size(), 1);
        const platform::report::Page &pagina = impressos.jobs.first().pages.first();
        const QString recibo = textoItem(pagina, "Recibo.Personalizado");
        if (*caso.modelo) {
            EXPECT_TRUE(recibo.contains("NF-61-2 vence em 10/03/2026")) << qPrintable(recibo);
        } else {
            EXPECT_TRUE(recibo.isEmpty()) << qPrintable(recibo);
            const QString linha = platform::slip::onlyDigits(textoItem(pagina, "Ficha.LinhaDigitavel"));
            const QString barras = barrasLidas(pagina);
            // Without the two programs there is nothing to compare; the rest of the layout's
            // checks has already run.
            if (!barras.isEmpty()) {
                EXPECT_EQ(barras, platform::slip::barcodeFromTypedLine(linha));
                // bank 237, due 10/03/2026 (factor 1381), R$ 842,17, wallet 09 and the number drawn
                EXPECT_EQ(barras.left(4), "2379");
                // Position 4, between the two pieces checked, is the check digit of the whole
                // code. From position 5 come the factor 1381 and the value in ten digits of cents,
                // 0000084217.
                EXPECT_EQ(barras.mid(5, 14), "13810000084217");
                // The wallet takes two places and the number eleven: a drawn number 5211 would
                // stand as 0900000005211.
                EXPECT_EQ(barras.mid(23, 13), QStringLiteral("09") + nosso.rightJustified(11, u'0'));
            }
        }
    }
}

// Bank 104 prints the number without its first character (the account's prefix): a number of
// eight digits arrives as its last seven, and the title keeps the eight.
TEST_F(SlipEngine, Bank104ReceivesTheNumberWithoutItsFirstCharacter)
{
    CobrancaCom c;
    ContaCorrente caixa{ContaCorrenteDados{104, QStringLiteral("8843"), QStringLiteral("2"), QStringLiteral("CAIXA")}};
    // The counter at 4000120 makes the next number 4000121, and the prefix '1' in front gives the
    // eight digits 14000121. The collection type is moved to bank 104 as well, so that type and
    // account agree.
    exec(QStringLiteral("update zorva_fin.conta_corrente set codigo_empresa = %2, codigo_cedente = '12345', "
                        "  digito_cedente = '6', utiliza_cobrebemx = 1, prefixo_boleto = '1', numero_boleto = 4000120, "
                        "  nosso_numero_ini = 1, nosso_numero_fim = 9999999 where sequencial_conta_corrente = %1;"
                        "update zorva_fin.especie_cobranca set codigo_banco = 104 where id_especie_cobranca = %3")
             .arg(caixa.sequencial())
             .arg(c.empresa.codigo())
             .arg(c.especie));
    TituloReceberDados dados;
    dados.numero = QStringLiteral("CX-1");
    dados.especieCobranca = c.especie;
    dados.banco = 104;
    dados.contaCorrente = caixa.sequencial();
    dados.cliente = c.cliente.codigo();
    dados.emissao = QDate(2026, 3, 1);
    dados.vencimento = QDate(2026, 3, 10);
    TituloReceber t(c.empresa, dados);
    seleciona(BaseDados(), 10, {t.sequencial()});
    ImpressosDiretos impressos;
    auto m = motor();
    EXPECT_THROW(m->GerarBoleto(QStringLiteral("M"), QStringLiteral("I"), 0, QDate(2026, 3, 2), {}, true, false, false),
                 platform::Abort);
    EXPECT_TRUE(g.erros.isEmpty()) << qPrintable(g.erros.join('\n'));
    EXPECT_EQ(numero(t.sequencial()), "14000121");
    ASSERT_TRUE(m->CobreBemX);
    ASSERT_EQ(m->CobreBemX->DocumentosCobranca.size(), 1);
    // Just the copy for the component loses the first character. Had the title lost it too, the
    // next run would cut a digit of the number itself.
    EXPECT_EQ(m->CobreBemX->DocumentosCobranca.first().NossoNumero, "4000121");
    EXPECT_EQ(m->CobreBemX->CodigoAgencia, "9001-0");
    ASSERT_EQ(impressos.jobs.size(), 1);
    const QString nossoImpresso = textoItem(impressos.jobs.first().pages.first(), "Ficha.NossoNumero");
    // The printed number is filled with zeros to 15 places, here eight zeros before the seven
    // digits.
    EXPECT_TRUE(nossoImpresso.contains("000000004000121")) << qPrintable(nossoImpresso);
}

// The refusals of the component's account and document: raised with their text for the title
// screens, otherwise shown as an error (the folder's with its trailing blank) and ended
// silently; nothing printed either way.
TEST_F(SlipEngine, TheComRefusalsRaiseForTheTitleScreensOrAreShownAndEndTheCall)
{
    const QString semPasta = QStringLiteral("É necessário informar o caminho das imagens nos Parâmetros Financeiro!");
    // An empty pasta stands for the missing folder and an empty numero for a title without a
    // preset number. Each refusal appears twice, once for the title screen and once for another
    // caller.
    struct Caso {
        QString pasta, numero;
        bool tela;
        QString esperado;
    } casos[] = {
        {{}, {}, true, semPasta},
        {{}, {}, false, semPasta + u' '},
        {QStringLiteral("C:\\CobreBemX"), QStringLiteral("0000"), true,
         QStringLiteral("Nosso Número em branco ou Inválido (0000)")},
        {QStringLiteral("C:\\CobreBemX"), QStringLiteral("0000"), false,
         QStringLiteral("Nosso Número em branco ou Inválido (0000)")},
    };
    for (const Caso &caso : casos) {
        CobrancaCom c(caso.pasta);
        auto t = c.titulo(QStringLiteral("RC-1"));
        // A number already stored is taken as it is and no new one is drawn, so "0000" reaches the
        // check of the document.
        if (!caso.numero.isEmpty())
            exec(QStringLiteral("update zorva_fin.titulo_receber set numero_titulo_banco = '%2' "
                                "where sequencial_titulo_receber = %1")
                     .arg(t->sequencial())
                     .arg(caso.numero));
        seleciona(BaseDados(), 10, {t->sequencial()});
        g = Gravado();
        ImpressosDiretos impressos;
        auto m = motor();
        m->ImpressaoBoletoPelaTelaTituloReceber = caso.tela;
        QString levantado;
        try {
            m->GerarBoleto(QStringLiteral("M"), QStringLiteral("I"), 0, QDate(2026, 3, 2), {}, true, false, false);
            ADD_FAILURE() << "refused";
        } catch (const platform::Abort &) {
        } catch (const platform::Exception &e) {
            levantado = e.message();
        }
        // The empty handler for Abort leaves levantado empty, so this one comparison covers both
        // ways: the text when raised, nothing when the call ended silently.
        EXPECT_EQ(levantado, caso.tela ? caso.esperado : QString()) << qPrintable(caso.esperado);
        EXPECT_EQ(g.erros, caso.tela ? QStringList() : QStringList{caso.esperado});
        EXPECT_TRUE(impressos.jobs.isEmpty());
        EXPECT_EQ(boletos(t->sequencial()), 0);
        // The folder is checked while the account is being filled and the number later, with the
        // document. That is why the account can be inspected in the cases that had a folder.
        if (!caso.pasta.isEmpty()) {
            ASSERT_TRUE(m->CobreBemX);
            EXPECT_EQ(m->CobreBemX->PadroesBoleto.PadroesBoletoImpresso.CaminhoImagensCodigoBarras, "C:\\CobreBemX\\");
        }
    }
}

// The document by the installation's methods: the daily interest as a percentage under
// "METODO_C", the fine under "METODO_A", values otherwise; the abatement of the instructions as
// the discount when the company sends it and the observation does not tell it already; the
// observation expanded as the cashier's instructions; a person's document as CPF.
TEST_F(SlipEngine, TheComDocumentCarriesTheTitleByTheInstallationsMethods)
{
    // Makes the protected step public for this test, so the document can be checked on its own
    // from rows in memory, without a title, a selection or a printer.
    struct MotorCom : gb::Motor {
        using gb::Motor::Motor;
        using gb::Motor::PreencheDocumentoCobreBemX;
    };
    struct Caso {
        const char *mora, *multa, *observacao;
        int descontoAbatimento;
        // The expected values come in pairs, amount and percentage: the chosen method fills one
        // and leaves the other at 0.
        const char *juros, *percentualJuros, *valorMulta, *percentualMulta, *desconto, *caixa;
    } casos[] = {
        {"METODO_C", "METODO_A", "", 1, "0", "0.033", "0", "2", "15.5", ""},
        {"METODO_A", "METODO_B", "", 1, "0.033", "0", "2", "0", "15.5", ""},
        {"METODO_A", "METODO_B", "", 0, "0.033", "0", "2", "0", "0", ""},
        {"METODO_A", "METODO_B", "Abatimento: <valor abatimento>. Cliente <codigo cliente>.", 1, "0.033", "0", "2", "0",
         "0", "Abatimento: 15,50. Cliente 5001."},
    };
    for (const Caso &caso : casos) {
        regras_boleto::Entrada e;
        e.titulo = {{"CODIGO_BANCO", 237},
                    {"NUMERO_DOCUMENTO", QStringLiteral("61801/1")},
                    {"NOME_CLIENTE", QStringLiteral("Pecuarista da Silva")},
                    {"TIPO_INSCRICAO", QStringLiteral("F")},
                    {"CNPJ_CLIENTE", QStringLiteral("12345678909")},
                    {"CODIGO_CLIENTE", 5001},
                    {"VALOR", QVariant::fromValue(platform::Decimal::fromText(u"1000.00"))},
                    {"MORA_DIARIA", QVariant::fromValue(platform::Decimal::fromText(u"0.033"))},
                    {"MULTA", QVariant::fromValue(platform::Decimal::fromText(u"2"))},
                    {"DESCONTO_ABATIMENTO", QVariant::fromValue(platform::Decimal::fromText(u"15.50"))}};
        // The abatement of 15.50 becomes the discount when this is 1 and the observation does not
        // mention it. In the last case it does, so the discount stays 0 and the payer does not see
        // the amount twice.
        e.parametros = {{"DESCONTO_ABATIMENTO_BOLETO", caso.descontoAbatimento}};
        if (*caso.observacao)
            e.observacao = {{"OBSERVACAO_BOLETO", QString::fromUtf8(caso.observacao)},
                            {"GERAR_OBS_PADRAO_VARIAVEIS", 0}};
        e.agora = platform::makeDateTime(QDate(2026, 3, 2), QTime(8, 0));
        MotorCom m(BaseDados(), g);
        // The two methods are set apart from each other, as interest and fine follow their own:
        // "METODO_C" turns the interest into a percentage and "METODO_A" does so for the fine,
        // while "METODO_A" leaves the interest an amount.
        m.Calculo_Mora = QLatin1String(caso.mora);
        m.Calculo_Multa = QLatin1String(caso.multa);
        m.NumeroBoletoTitulo = QStringLiteral("3301");
        // In a full run an earlier step creates the account; here it has to exist before the call,
        // because the document is added to its list.
        m.CobreBemX = std::make_unique<platform::slip::ContaCorrente>();
        m.CobreBemX->CodigoBanco = QStringLiteral("237");
        m.PreencheDocumentoCobreBemX(e);
        ASSERT_EQ(m.CobreBemX->DocumentosCobranca.size(), 1);
        const platform::slip::DocumentoCobranca &d = m.CobreBemX->DocumentosCobranca.first();
        const QString nome = QStringLiteral("%1/%2/%3").arg(caso.mora, caso.multa, caso.observacao);
        EXPECT_EQ(d.ValorJurosDiaAtraso.toString(), caso.juros) << qPrintable(nome);
        EXPECT_EQ(d.PercentualJurosDiaAtraso.toString(), caso.percentualJuros) << qPrintable(nome);
        EXPECT_EQ(d.valorMultaAtraso.toString(), caso.valorMulta) << qPrintable(nome);
        EXPECT_EQ(d.PercentualMultaAtraso.toString(), caso.percentualMulta) << qPrintable(nome);
        EXPECT_EQ(d.ValorDesconto.toString(), caso.desconto) << qPrintable(nome);
        EXPECT_EQ(d.PadroesBoleto.InstrucoesCaixa, QString::fromUtf8(caso.caixa)) << qPrintable(nome);
        // The inscription type "F" sends the document to the CPF field and leaves the CNPJ field
        // empty; the two must not be filled together.
        EXPECT_EQ(d.CPFSacado, "12345678909");
        EXPECT_TRUE(d.CNPJSacado.isEmpty());
        EXPECT_EQ(d.NumeroDocumento, "61801-1");
        // The input has no due date, and the field stays empty instead of showing an invented day.
        EXPECT_TRUE(d.DataVencimento.isEmpty());
        EXPECT_EQ(d.ValorOutrosAcrescimos.toString(), "0");
        EXPECT_EQ(d.NossoNumero, "3301");
    }
}

} // namespace
