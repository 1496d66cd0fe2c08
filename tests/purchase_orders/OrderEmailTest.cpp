// The list's "&Enviar" against a fake mail server of our own: the whole message, the buyer's
// password asked and remembered sealed, refusals before anything is sent, and a server that
// refuses the message.
#include "Builders.h"
#include "EnvioEmSegundoPlano.h"
#include "FakeHttpServer.h"
#include "FakeSmtpServer.h"
#include "TestDatabase.h"
#include "U_AutenticaSenha.h"
#include "U_OrdemCompra.h"
#include "U_ZORVA.h"
#include "controls/DBComboBox.h"
#include "core/SealedSecret.h"
#include "db/Database.h"
#include "net/SmtpClient.h"
#include "ui/ScriptedUi.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <libpq-fe.h>

using testing_support::TestDatabase;
using namespace testing_support;
namespace ui = platform::ui;

namespace {

// Drives the list's send button from click to delivered message, then the sealing functions and
// the mail client on their own. A form test starts a server, builds an Envio that writes its port
// and addresses into the database and opens the list, scripts the dialogs, and clicks. Sending
// goes on in the background, so the test waits for it before reading the recorded sessions, the
// messages shown and the rows left behind. The fixture supplies the key file that sealed passwords
// depend on.
class OrderEmail : public testing::Test {
protected:
    static void SetUpTestSuite() { attachLibrary(); }
    void SetUp() override
    {
        // the installation's key for remembered passwords, made for the test
        QFile f(chaveDir.filePath(QStringLiteral("chave")));
        // The key text goes to a file and the variable below carries only its path, so closing
        // before the path is published makes sure the buffered bytes are on disk for whoever reads
        // it.
        f.open(QIODevice::WriteOnly);
        f.write("chave de teste das senhas");
        f.close();
        qputenv("ZORVA_CHAVE_SENHAS_FILE", QFile::encodeName(f.fileName()));
    }
    // googletest builds a new fixture for each test, so the key file gets its own directory per
    // test, removed when the fixture goes.
    QTemporaryDir chaveDir;
};

// Takes the statement text as it is; callers join several statements with semicolons in one call
// where their order matters.
void sql(const QString &texto)
{
    TestDatabase::instance().exec(texto);
}
QString valor(const QString &texto)
{
    return TestDatabase::instance().scalar(texto);
}

// One order ready to be mailed, with the company, rancher, production line and open list it needs.
// Members are destroyed in reverse order, so the list goes before the order, and the order before
// the rancher and company it was built from.
struct Envio {
    Empresa empresa;
    Pecuarista pecuarista;
    std::unique_ptr<OrdemCompra> ordem;
    qint64 linha = 0;
    ui::ScriptedUi ui;
    std::unique_ptr<TF_OrdemCompra> lista;

    // The port goes straight into the company's row, so the server has to be listening before an
    // Envio is built.
    explicit Envio(quint16 porta)
    {
        linha = 920000 + empresa.codigo();
        // One text with three statements: the line is inserted, the company gets the server and
        // the sender address, and the rancher's entity gets the recipient address. arg() fills
        // every occurrence of a marker, so %2 serves both company conditions.
        sql(QStringLiteral("insert into zorva_pcp.linha_producao (id_linha_producao, codigo_empresa, descricao, ativa, "
                           "tipo_processo) values (%1, %2, 'Linha Mail', 1, 'M');"
                           "update zorva_fis.empresa set smtp = '127.0.0.1', porta = %3, "
                           "e_mail_comprador = 'compras@frigorifico.example' where codigo_empresa = %2;"
                           "update zorva_ven.entidade set email = 'pecuarista@fazenda.example' where id_entidade = %4")
                .arg(linha)
                .arg(empresa.codigo())
                .arg(porta)
                .arg(pecuarista.idEntidade()));
        OrdemCompraDados d;
        d.situacao = QStringLiteral("FE");
        d.lotes = {};
        ordem = std::make_unique<OrdemCompra>(empresa, pecuarista, d);
        // The list is narrowed by production line, so the order must be tied to the new line
        // before the list is opened on it.
        sql(QStringLiteral(
                "update zorva_pec.ordem_compra_gado set id_linha_producao = %1 where id_ordem_compra_gado = %2")
                .arg(linha)
                .arg(ordem->id()));
        lista = ui::make<TF_OrdemCompra>();
        lista->show();
        // The key is set and the close-up handler then called by hand, as if the clerk had picked
        // the line from the drop-down.
        lista->DBLookupComboBox1->setKeyValue(linha);
        lista->DBLookupComboBox1CloseUp(lista->DBLookupComboBox1);
        // The button acts on the current row, so the cursor has to stand on this order. A fatal
        // assertion cannot be used in a constructor, hence EXPECT.
        EXPECT_TRUE(lista->MainTable->locate(QStringLiteral("ID_ORDEM_COMPRA_GADO"), ordem->id()));
    }
    ~Envio()
    {
        // The list is closed before the rows under it change. The order then lets go of the line
        // before the line is deleted; ordem is still alive here because members are destroyed
        // after this body.
        lista.reset();
        sql(QStringLiteral(
                "update zorva_pec.ordem_compra_gado set id_linha_producao = null where id_ordem_compra_gado = %1;"
                "delete from zorva_pcp.linha_producao where id_linha_producao = %2")
                .arg(ordem->id())
                .arg(linha));
    }
    QString id() const { return QString::number(ordem->id()); }
    // Takes a raw list of assignments. It runs when the list is already open, so the tests that
    // use it also need the form to see the company's current values at the click.
    void empresaSet(const QString &sets)
    {
        sql(QStringLiteral("update zorva_fis.empresa set %1 where codigo_empresa = %2")
                .arg(sets)
                .arg(empresa.codigo()));
    }
    // The clerk's remembered password of the company: "1|" and the sealed text, or "0|".
    QString guardada() const
    {
        // The prefix tells a missing row from a row with an empty text: a stored "s1:abc" comes
        // back as "1|s1:abc", no row as "0|".
        return valor(QStringLiteral("select coalesce((select '1|' || senha_selada from zorva.senha_email_lembrada "
                                    "where usuario = 'faturista' and codigo_empresa = %1), '0|')")
                         .arg(empresa.codigo()));
    }
    // Plants the text unsealed, which is enough for tests that only ask whether the row survives
    // or disappears.
    void lembrada(const QString &selada)
    {
        sql(QStringLiteral("insert into zorva.senha_email_lembrada (usuario, codigo_empresa, senha_selada) "
                           "values ('faturista', %1, '%2')")
                .arg(empresa.codigo())
                .arg(selada));
    }
    // A click of "&Enviar", and the server's answer of what it sent.
    void envia()
    {
        // The sending outlives the click, so sessions and rows may be read only after the wait.
        // Refusals come through here too, so the wait must also succeed when nothing was started.
        lista->b_enviar->performClick();
        EXPECT_TRUE(envio_externo::AguardaEnvios(30000)) << "no answer came";
    }
    QString envio(const char *coluna = "situacao") const
    {
        // Takes the newest record of this order, should there be several. The column name is
        // pasted into the statement, so it has to be a literal column of the table.
        return valor(QStringLiteral("select %1 from zorva.envio_externo where nome_recurso = 'OrdemCompraEmail' "
                                    "and chave = '%2' order by id_envio_externo desc limit 1")
                         .arg(QString::fromLatin1(coluna), id()));
    }
    // The password dialog answered: remember flag and password; false cancels.
    void senha(const QString &texto, bool lembrar, bool confirma = true, QString *mostrada = nullptr)
    {
        // The handler runs later, inside the click, when this call has already returned; it
        // therefore copies its arguments. Only the pointer of `mostrada` is copied, so the string
        // it points to must live until the dialog has been shown.
        ui.onModal([=](QDialog &d) {
            auto &a = static_cast<TF_AutenticaSenha &>(d);
            // Read before the text is replaced, as this is what the form itself had filled in.
            if (mostrada)
                *mostrada = a.edtSenha->text();
            a.edtSenha->setText(texto);
            a.cbGravaSenha->setChecked(lembrar);
            (confirma ? a.B_Confirma : a.B_Sair)->performClick();
            return confirma ? ui::mrOk : ui::mrCancel;
        });
    }
};

// The text part, its quoted-printable undone.
QString corpoDe(const QByteArray &mensagem)
{
    // Located by its content type, then cut from the blank line that ends the part's headers to
    // the line break before the next boundary. The 4 skips the CR LF CR LF itself.
    const qsizetype at = mensagem.indexOf("text/plain; charset=UTF-8");
    const qsizetype inicio = mensagem.indexOf("\r\n\r\n", at) + 4;
    const qsizetype fim = mensagem.indexOf("\r\n--", inicio);
    // A "=" at the end of a line only marks a wrapped line, so these go first and the loop below
    // sees just real escapes.
    QByteArray qp = mensagem.mid(inicio, fim - inicio).replace("=\r\n", "");
    QByteArray out;
    // Bytes are collected and decoded as UTF-8 only at the end, because one letter may take two
    // escapes: "=C3=A9" becomes the bytes C3 A9, which together are "é". After an escape the index
    // moves 2 here and 1 more in the loop.
    for (qsizetype i = 0; i < qp.size(); ++i) {
        if (qp[i] == '=' && i + 2 < qp.size()) {
            out += char(qp.mid(i + 1, 2).toInt(nullptr, 16));
            i += 2;
        } else {
            out += qp[i];
        }
    }
    return QString::fromUtf8(out);
}

QByteArray anexoDe(const QByteArray &mensagem)
{
    // the base64 part after the attachment's headers
    const qsizetype at = mensagem.indexOf("filename=\"ORDEM_COMPRA.PDF\"");
    // Without the attachment the result is empty, so the caller's check for "%PDF" fails instead
    // of decoding some other part.
    if (at < 0)
        return {};
    const qsizetype inicio = mensagem.indexOf("\r\n\r\n", at) + 4;
    const qsizetype fim = mensagem.indexOf("\r\n--", inicio);
    // Line breaks inside the base64 text need no removal, since fromBase64 skips characters
    // outside its alphabet by default.
    return QByteArray::fromBase64(mensagem.mid(inicio, fim - inicio));
}

} // namespace

TEST_F(OrderEmail, SendsTheOrderPrintoutToTheRancherWithoutAuthentication)
{
    FakeSmtpServer servidor;
    Envio e(servidor.port());
    // An old remembered row is planted so that its removal can be seen at the end.
    e.lembrada(QStringLiteral("antiga"));
    e.envia();
    // The question is the only message, so success is silent. No answer was scripted, and the
    // sending still goes ahead. It is fatal because the next lines index the list.
    ASSERT_EQ(e.ui.messages.size(), 1) << e.ui.lastMessage().toStdString();
    EXPECT_EQ(e.ui.messages[0].text,
              QStringLiteral("Deseja enviar a Ordem de Compra %1 por e-mail ao Fornecedor?").arg(e.id()));
    EXPECT_EQ(e.ui.messages[0].caption, QStringLiteral("Atenção"));
    EXPECT_TRUE(e.ui.modalWindows.isEmpty());
    const QList<SmtpSession> s = servidor.sessions();
    ASSERT_EQ(s.size(), 1);
    EXPECT_FALSE(s[0].authenticated);
    EXPECT_EQ(s[0].mailFrom, QByteArray("<compras@frigorifico.example>"));
    EXPECT_EQ(s[0].rcptTo, QList<QByteArray>{"<pecuarista@fazenda.example>"});
    const QByteArray m = s[0].data;
    // The subject has a letter outside ASCII, so it is expected as one base64 encoded word in
    // UTF-8.
    EXPECT_TRUE(m.contains("Subject: =?UTF-8?B?" +
                           QStringLiteral("Referente à Ordem de Compra %1").arg(e.id()).toUtf8().toBase64() + "?="))
        << m.left(600).toStdString();
    EXPECT_TRUE(m.contains("text/plain; charset=UTF-8"));
    // Compared exactly, including the space before the first line break and the CR LF line ends,
    // which must survive the encoding.
    EXPECT_EQ(corpoDe(m), QStringLiteral("Prezado Fornecedor \r\n\r\nSegue e-mail com o arquivo ORDEM_COMPRA.PDF "
                                         "anexado referente a Ordem de Compra %1")
                              .arg(e.id()));
    const QByteArray pdf = anexoDe(m);
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_TRUE(m.contains("application/pdf"));
    // authentication off: the remembered password is cleared
    EXPECT_EQ(e.guardada(), QStringLiteral("0|"));
    EXPECT_EQ(e.envio(), QStringLiteral("E"));
    // The message identity is built from the key kept in the sending's record, which is what lets
    // a repeated sending carry the same one.
    EXPECT_TRUE(m.contains("Message-ID: <" + e.envio("chave_idempotencia").toUtf8() + "@ordem-compra.zorva>"));
}

// A server that takes the message and never answers: the window stays usable meanwhile, and the
// message is not reported as failed (it may have arrived); it stays pending, and the next
// sending of the order goes again, with the same identity, only when the clerk says so.
TEST_F(OrderEmail, AMessageTheServerTookWithoutAnsweringIsNeverReportedAsFailed)
{
    FakeSmtpServer servidor;
    servidor.failOn("DATA", "-");
    Envio e(servidor.port());
    // Clicked directly, since envia() would sit waiting for an answer that does not come.
    e.lista->b_enviar->performClick();
    QElapsedTimer t;
    t.start();
    // The events have to be processed here for the form to stay alive while waiting. The session
    // is recorded although the server stays silent, so its appearance means the message was taken.
    // The loop gives up after 20 seconds.
    while (servidor.sessions().isEmpty() && t.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_EQ(servidor.sessions().size(), 1);
    QWidget *andamento = nullptr;
    for (QWidget *w : e.lista->findChildren<QWidget *>(QStringLiteral("F_Andamento")))
        if (w->isVisible())
            andamento = w;
    ASSERT_NE(andamento, nullptr);
    EXPECT_TRUE(andamento->isVisible());
    // The list answers the clerk while the server is silent.
    e.lista->b_enviar->performClick();
    EXPECT_EQ(e.ui.lastMessage(), QStringLiteral("O e-mail desta Ordem de Compra ainda está sendo enviado."));
    andamento->findChild<QPushButton *>(QStringLiteral("B_Cancelar"))->click();
    ASSERT_TRUE(envio_externo::AguardaEnvios(30000));
    // "P" is the pending state; a confirmed sending ends as "E".
    EXPECT_EQ(e.envio(), QStringLiteral("P"));
    EXPECT_TRUE(e.ui.lastMessage().contains(QStringLiteral("não confirmou a entrega")))
        << qPrintable(e.ui.lastMessage());
    for (const auto &m : e.ui.messages) {
        EXPECT_FALSE(m.text.startsWith(QStringLiteral("Problemas no envio"))) << qPrintable(m.text);
    }

    // Sent again only with the clerk's yes, with the same Message-ID.
    e.ui.answer(ui::mrYes); // "Deseja enviar a Ordem de Compra ...?"
    // Answers are used in the order given: yes to the usual question, no to the repeat. The
    // session count must then stay at 1.
    e.ui.answer(ui::mrNo);  // "... Deseja enviá-lo de novo?"
    e.envia();
    EXPECT_EQ(servidor.sessions().size(), 1);
    // An empty reply puts the server back to answering normally.
    servidor.failOn("DATA", QByteArray());
    e.ui.answer(ui::mrYes);
    e.ui.answer(ui::mrYes);
    e.envia();
    ASSERT_EQ(servidor.sessions().size(), 2);
    EXPECT_EQ(e.envio(), QStringLiteral("E"));
    const QByteArray identidade = "Message-ID: <" + e.envio("chave_idempotencia").toUtf8() + "@ordem-compra.zorva>";
    EXPECT_TRUE(servidor.sessions()[0].data.contains(identidade));
    EXPECT_TRUE(servidor.sessions()[1].data.contains(identidade));
    // Two sendings reached the server. The click answered with no in between does not count as an
    // attempt.
    EXPECT_EQ(e.envio("tentativas"), QStringLiteral("2"));
}

TEST_F(OrderEmail, AsksThePasswordInsideTlsAndRemembersItSealedForTheNextSending)
{
    TestCertificates certificados;
    ASSERT_TRUE(certificados.ok());
    // The client has to accept the test's own certificate authority, so the variable is set before
    // the first sending.
    qputenv("ZORVA_INTEGRACAO_CA_FILE", QFile::encodeName(certificados.caFile()));
    const QSslConfiguration tls = certificados.serverConfiguration(true);
    // The server gets a pointer to the configuration, which is declared first and so outlives it.
    FakeSmtpServer servidor(&tls);
    Envio e(servidor.port());
    e.empresaSet(QStringLiteral("possui_conexao_segura_ssl = 1, utiliza_autenticacao_servidor = 1"));
    // The spaces at both ends are deliberate: the password has to reach the server and come back
    // from storage untrimmed.
    e.senha(QStringLiteral(" segredo 1 "), true);
    e.envia();
    EXPECT_EQ(e.ui.modalWindows, QStringList{QStringLiteral("F_AutenticaSenha")});
    ASSERT_EQ(servidor.sessions().size(), 1) << e.ui.lastMessage().toStdString();
    SmtpSession s = servidor.sessions()[0];
    EXPECT_TRUE(s.tls);
    EXPECT_TRUE(s.authInsideTls);
    EXPECT_EQ(s.authUser, QByteArray("compras@frigorifico.example"));
    EXPECT_EQ(s.authPassword, QByteArray(" segredo 1 "));
    const QString guardada = e.guardada();
    // "1|" comes from guardada(), "s1:" is how a sealed text begins.
    EXPECT_TRUE(guardada.startsWith(QStringLiteral("1|s1:")));
    EXPECT_FALSE(guardada.contains(QStringLiteral("segredo")));

    // the next sending offers the remembered password; unchecked, it is cleared
    QString mostrada;
    e.senha(QStringLiteral(" segredo 1 "), false, true, &mostrada);
    e.envia();
    EXPECT_EQ(mostrada, QStringLiteral(" segredo 1 "));
    EXPECT_EQ(servidor.sessions().size(), 2);
    EXPECT_EQ(e.guardada(), QStringLiteral("0|"));
    // The environment belongs to the whole process, so later tests would otherwise inherit this
    // authority file.
    qunsetenv("ZORVA_INTEGRACAO_CA_FILE");
}

// A remembered password is the user's own: another clerk's connection, through the application
// role, neither reads it nor writes one in the user's name, and a sealed text moved to another
// user's row does not open there.
TEST_F(OrderEmail, ARememberedPasswordIsReadableOnlyByTheUserWhoSavedIt)
{
    FakeSmtpServer servidor;
    Envio e(servidor.port());
    e.empresaSet(QStringLiteral("utiliza_autenticacao_servidor = 1"));
    e.senha(QStringLiteral("segredo do comprador"), true);
    e.envia();
    const QString guardada = e.guardada();
    ASSERT_TRUE(guardada.startsWith(QStringLiteral("1|s1:"))) << guardada.toStdString();

    // A second connection under another user's name, apart from the one the helpers use.
    PGconn *outro = TestDatabase::instance().openHostSession(QStringLiteral("auxiliar_faturamento"));
    auto fecha = qScopeGuard([&] { PQfinish(outro); });
    // Gives the first cell, or the error text when there is none. A refused insert therefore
    // returns its error, while an update that touches no row returns an empty string, because it
    // succeeded without rows.
    auto executa = [&](const QString &texto) {
        PGresult *r = PQexec(outro, texto.toUtf8().constData());
        const QString saida = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0
                                  ? QString::fromUtf8(PQgetvalue(r, 0, 0))
                                  : QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
        PQclear(r);
        return saida;
    };
    // The row exists, as guardada() just showed, yet the other user counts 0: it is hidden, not
    // reported as an error.
    EXPECT_EQ(executa(QStringLiteral("select count(*) from zorva.senha_email_lembrada")), QStringLiteral("0"));
    EXPECT_NE(executa(QStringLiteral("insert into zorva.senha_email_lembrada (usuario, codigo_empresa, senha_selada) "
                                     "values ('faturista', %1, 'forjada') returning 1")
                          .arg(e.empresa.codigo())),
              QStringLiteral("1"));
    // There is no condition, so a visible row would have been changed and returned 1.
    EXPECT_EQ(executa(QStringLiteral("update zorva.senha_email_lembrada set senha_selada = 'forjada' returning 1")),
              QString());
    EXPECT_EQ(e.guardada(), guardada);

    // the sealed text copied by someone who reads the table into another user's row
    const QByteArray chave = platform::secretKeyFromSetting("ZORVA_CHAVE_SENHAS_FILE");
    // Drops the "1|" that guardada() puts in front.
    const QString selada = guardada.mid(2);
    // The sealed text is bound to table, user and company. The user is in capitals here although
    // the row holds it in small letters, so the context must be written exactly this way to open
    // it.
    EXPECT_EQ(platform::openSecret(selada, chave,
                                   "zorva.senha_email_lembrada:FATURISTA:" + QByteArray::number(e.empresa.codigo())),
              QStringLiteral("segredo do comprador"));
    EXPECT_FALSE(platform::openSecret(
        selada, chave, "zorva.senha_email_lembrada:AUXILIAR_FATURAMENTO:" + QByteArray::number(e.empresa.codigo())));
    // The dialog was confirmed with the remember box ticked, so this test leaves a row of its own
    // to remove.
    sql(QStringLiteral("delete from zorva.senha_email_lembrada where codigo_empresa = %1").arg(e.empresa.codigo()));
}

TEST_F(OrderEmail, RefusalsBeforeSendingAndAServerThatRefuses)
{
    // Shared by the blocks below; the first four must leave it without a single session. Each
    // block builds its own Envio so that one block's settings do not reach the next.
    FakeSmtpServer servidor;
    {
        Envio e(servidor.port());
        e.ui.answer(ui::mrNo);
        e.envia();
        EXPECT_EQ(e.ui.messages.size(), 1);
    }
    {
        Envio e(servidor.port());
        e.empresaSet(QStringLiteral("e_mail_comprador = null"));
        e.envia();
        EXPECT_EQ(e.ui.lastMessage(), QStringLiteral("É necessário configurar o mail do comprador."));
    }
    {
        Envio e(servidor.port());
        sql(QStringLiteral("update zorva_ven.entidade set email = null where id_entidade = %1")
                .arg(e.pecuarista.idEntidade()));
        e.envia();
        EXPECT_EQ(e.ui.lastMessage(),
                  QStringLiteral("É necessário configurar o mail do fornecedor Pecuarista de Teste."));
    }
    {
        Envio e(servidor.port());
        e.empresaSet(QStringLiteral("utiliza_autenticacao_servidor = 1"));
        e.lembrada(QStringLiteral("x"));
        // Cancelled with the remember box ticked and another password typed: neither may touch the
        // stored row.
        e.senha(QStringLiteral("digitada"), true, false);
        e.envia();
        EXPECT_EQ(e.ui.modalWindows.size(), 1);
        EXPECT_EQ(e.guardada(), QStringLiteral("1|x")); // nothing changed
    }
    EXPECT_TRUE(servidor.sessions().isEmpty());
    {
        // The message is refused after its text was received. The clerk sees the general notice,
        // without the server's own words.
        servidor.failOn("DATA", "554 5.7.1 rejeitada");
        Envio e(servidor.port());
        e.envia();
        EXPECT_EQ(e.ui.lastMessage(), QStringLiteral("Problemas no envio do e-mail..."));
    }
    {
        // Nothing listens on this port, so a failed connection must end in the same notice as a
        // refused message.
        Envio e(FakeHttpServer::closedPort());
        e.envia();
        EXPECT_EQ(e.ui.lastMessage(), QStringLiteral("Problemas no envio do e-mail..."));
    }
}

TEST(SealedSecret, OpensOnlyWithItsKeyAndContext)
{
    const QByteArray chave(32, 'k'), outra(32, 'o');
    const QString selada = platform::sealSecret(QStringLiteral("sênha"), chave, "empresa:1");
    EXPECT_NE(selada, platform::sealSecret(QStringLiteral("sênha"), chave, "empresa:1")); // fresh nonce
    // value_or turns a failed opening into a plain mismatch instead of reading an empty optional.
    EXPECT_EQ(platform::openSecret(selada, chave, "empresa:1").value_or(QString()), QStringLiteral("sênha"));
    EXPECT_FALSE(platform::openSecret(selada, outra, "empresa:1"));
    EXPECT_FALSE(platform::openSecret(selada, chave, "empresa:2"));
    QString mexida = selada;
    // Position 10 lies beyond the "s1:" prefix, and the swap always changes the character: an "A"
    // becomes "B", anything else becomes "A". One altered character must be enough to stop the
    // text from opening.
    mexida[10] = mexida[10] == u'A' ? u'B' : u'A';
    EXPECT_FALSE(platform::openSecret(mexida, chave, "empresa:1"));
    EXPECT_FALSE(platform::openSecret(QStringLiteral("texto simples"), chave, "empresa:1"));
}

// A client whose connection has no transaction open (an unconnected one never has).
struct Cliente : platform::net::SmtpClient {
    // The body runs after the member below has been constructed, so the address handed over is
    // that of a finished object.
    Cliente() { setConnection(&conexao); }
    platform::db::Database conexao{QStringLiteral("SmtpSemTransacao")};
};

TEST(SmtpClient, RefusesALineBreakInAnAddressOrSubjectAndAPlainServerWhenTlsIsRequired)
{
    FakeSmtpServer servidor; // offers no STARTTLS
    platform::net::MailMessage m;
    m.host = QStringLiteral("127.0.0.1");
    m.port = servidor.port();
    m.from = QStringLiteral("a@b.example");
    // Written out unchecked, this address would put a second RCPT command on the wire; the subject
    // below would likewise add a Bcc header.
    m.to = QStringLiteral("c@d.example\r\nRCPT TO:<e@f.example>");
    EXPECT_FALSE(Cliente().send(m).sent);
    m.to = QStringLiteral("c@d.example");
    m.subject = QStringLiteral("x\r\nBcc: e@f.example");
    EXPECT_FALSE(Cliente().send(m).sent);
    m.subject = QStringLiteral("ok");
    // The server offers no encryption, so the client has to give up before the password or the
    // message leaves it.
    m.secure = true;
    m.authenticate = true;
    m.password = QStringLiteral("segredo");
    const platform::net::MailResult r = Cliente().send(m);
    EXPECT_FALSE(r.sent);
    // Tells this refusal from the one made for an open transaction, which the next test provokes.
    EXPECT_FALSE(r.inTransaction);
    EXPECT_FALSE(r.errorText.contains(QStringLiteral("segredo")));
    EXPECT_TRUE(servidor.sessions().isEmpty());
}

// Mail is never sent inside a database transaction of its caller: the action commits first.
TEST(SmtpClient, RefusesToSendWhileItsConnectionIsInsideATransaction)
{
    // This test has no fixture, so it makes the call that the suites make in their set-up.
    attachLibrary();
    FakeSmtpServer servidor;
    platform::net::MailMessage m;
    m.host = QStringLiteral("127.0.0.1");
    m.port = servidor.port();
    m.from = QStringLiteral("a@b.example");
    m.to = QStringLiteral("c@d.example");
    m.subject = QStringLiteral("Ordem");
    platform::net::SmtpClient cliente;
    cliente.setConnection(&BaseDados());
    BaseDados().startTransaction();
    const platform::net::MailResult dentro = cliente.send(m);
    // Ended before the checks, because the second sending below needs the same connection free of
    // a transaction.
    BaseDados().rollback();
    EXPECT_FALSE(dentro.sent);
    EXPECT_TRUE(dentro.inTransaction);
    EXPECT_TRUE(servidor.sessions().isEmpty());
    // The same client and message go through now, so the refusal depends on the transaction alone
    // and leaves nothing behind.
    EXPECT_TRUE(cliente.send(m).sent);
    EXPECT_EQ(servidor.sessions().size(), 1);
    platform::net::SmtpClient semConexao;
    EXPECT_FALSE(semConexao.send(m).sent) << "a client given no connection sends nothing";
}
