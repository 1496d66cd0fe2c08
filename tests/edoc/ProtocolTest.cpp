// The e-document manager's protocol with no window: reply lines read into TRetornoManager with
// the situation rules, the contingency reading, exception replies, the settings' checks and the
// cookie line, and the requests as a fake manager on 127.0.0.1 receives them.
#include "ClienteManager.h"
#include "FakeHttpServer.h"
#include "ProtocoloManager.h"
#include "TestDatabase.h"
#include "U_ZORVA.h"
#include "core/Errors.h"
#include "db/Database.h"
#include "db/Transaction.h"

#include <QUrl>
#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace protocolo_edoc;

namespace {

// A key of model `modelo` and emission type `tipo` (digit 35), 44 digits.
QString chave(const QString &modelo = QStringLiteral("55"), QChar tipo = u'1')
{
    // The pieces add up to 43 characters: 20 fixed, 2 of model, 12 of series and number, 1 of
    // emission type and 8 more. So `modelo` must stay two characters long, or the emission type
    // moves away from position 35 and the tests that read it by position change meaning.
    QString k = QStringLiteral("50261211222333000181") + modelo + QStringLiteral("001000001234") + tipo +
                QStringLiteral("10000012");
    // The last digit is a constant, not worked out from the others, so keys of another model or
    // emission type also end in 3. The reading test relies on that value for `digitoChaveAcesso`.
    k += u'3';
    return k;
}

QString linha(const QStringList &campos)
{
    // Empty entries keep their place between two separators, so the size of the list is the number
    // of fields. Twelve entries make eleven separators, and an empty twelfth entry leaves the line
    // ending in "|".
    return campos.join(u'|');
}

QString descricao(const QString &s)
{
    // Stands in for the lookup of a situation's text. The prefix lets a test see both that the
    // lookup was used and which value it was given: "desc:A" proves it received the mapped letter
    // and not the word from the reply.
    return QStringLiteral("desc:") + s;
}

TRetornoManager le(const QString &l, const Visao &v = {})
{
    // Reads with the fixed document id 7. From the cases below, the flags of `v` are, in order,
    // the cargo manifest's tab, the tab whose XML is a cteProc, and the service-note tab; with all
    // three off the line is read as an NF-e.
    return lerRetornoManager(l, QStringLiteral("|"), 7, v, descricao);
}

QString mensagem(const std::function<void()> &f)
{
    // Only `platform::Exception` is turned into text. An exception of another type passes through
    // and fails the test, so a wrong exception type cannot be mistaken for a wrong message.
    try {
        f();
    } catch (const platform::Exception &e) {
        return e.message();
    }
    // A marker no expected message equals, so a call that did not throw shows up in a comparison
    // instead of looking like an exception with an empty text.
    return QStringLiteral("<sem exceção>");
}

Parametros parametrosCompletos()
{
    // Every setting `Configura` asks for is filled, so a test can blank or alter one field and
    // know that the outcome comes from that field alone. The password is distinctive enough to be
    // searched for in cookies and error texts.
    Parametros p;
    p.lido = true;
    p.edoc_host = QStringLiteral("127.0.0.1");
    p.edoc_porta = QStringLiteral("8081");
    p.edoc_grupo = QStringLiteral("Grupo1");
    p.edoc_usuario = QStringLiteral("admin");
    p.edoc_senha = QStringLiteral("S3gr3d0!");
    p.edoc_delimitador = QStringLiteral("|");
    p.cnpj = QStringLiteral("11222333000181");
    return p;
}

} // namespace

// Fills eleven of the twelve positions with recognisable values, apart from the cancellation date
// in the 8th, so a shift by one position breaks several expectations at once. Protocol, key, code,
// reason and situation come first, then the e-mail fields, dates, number, series and cancellation
// protocol.
TEST(ManagerReply, KeyFieldsAndTheFieldsInOrder)
{
    const QString k = chave();
    const TRetornoManager r =
        le(linha({QStringLiteral("135260000001"), k, QStringLiteral("100"), QStringLiteral("Autorizado o uso da NF-e"),
                  QStringLiteral("Autorizada"), QStringLiteral("S"), QStringLiteral("a@b.example"), QString(),
                  QStringLiteral("05/12/2026 10:11:12"), QStringLiteral("1234"), QStringLiteral("1"), QString()}));
    EXPECT_EQ(r.id_documento, 7);
    // The document's key is a whole number kept exactly, also beyond what a double holds.
    constexpr platform::Id kChaveGrande = 9007199254740993;
    // The id is 2 to the 53rd plus 1. A double would round it to 9007199254740992, so a conversion
    // through floating point anywhere on the way would make this comparison fail.
    EXPECT_EQ(lerRetornoManager(linha({QStringLiteral("1"), k, QStringLiteral("100")}), QStringLiteral("|"),
                                kChaveGrande, {}, descricao)
                  .id_documento,
              kChaveGrande);
    // The contingency reading takes the id as its own argument, so its path is checked separately
    // for the same loss of precision.
    EXPECT_EQ(interpretarRetornoContingencia(kChaveGrande, QStringLiteral("Normal"),
                                             linha({QStringLiteral("1"), k, QStringLiteral("100"),
                                                    QStringLiteral("Autorizado"), QStringLiteral("Autorizada")}),
                                             QStringLiteral("|"), {}, descricao)
                  .id_documento,
              kChaveGrande);
    EXPECT_EQ(r.protocolo, u"135260000001");
    EXPECT_EQ(r.chaveAcesso, k);
    // The check digit, model and emission type are not fields of the reply: they are cut out of
    // the key, from position 44, positions 21 and 22, and position 35.
    EXPECT_EQ(r.digitoChaveAcesso, u"3");
    EXPECT_EQ(r.modeloDocumento, u"55");
    EXPECT_EQ(r.formaEmissao, u"1");
    EXPECT_EQ(r.codigoRetorno, u"100");
    EXPECT_EQ(r.situacao, u"A");
    EXPECT_EQ(r.descricaoSituacao, u"desc:A");
    EXPECT_EQ(r.eMailEnviado, u"S");
    EXPECT_EQ(r.destinatariosEmail, u"a@b.example");
    EXPECT_EQ(r.dataAutorizacao, u"05/12/2026 10:11:12");
    EXPECT_EQ(r.numero_documento, u"1234");
    EXPECT_EQ(r.serie_documento, u"1");
    EXPECT_TRUE(r.xmlDestinatario.isEmpty()); // 12 fields: the XML is fetched apart
    // Neither sign of an EPEC is present: the key's emission type is 1 and the line has no " EPEC
    // " in it.
    EXPECT_FALSE(r.EPEC);
}

// Runs a table of situation words and reasons through the reader. The reason can override the
// word: "REJEITADA" gives "D" with an invalid CNPJ, but "P" when the reason speaks of duplicity or
// of an earlier authorisation, since such a document may already be accepted and must not be
// handled as a plain rejection.
TEST(ManagerReply, SituationRules)
{
    struct Caso {
        const char *nome;
        QString chave;
        QString situacao;
        QString motivo;
        bool mdfe;
        const char *esperada;
        bool epec;
    };
    // `motivo` comes after `situacao` in this table, but before it in the reply line. An EPEC key
    // gives "P" even when the word is "REJEITADA" and the reason is a meaningless "x", so that
    // rule outranks the rejection.
    const Caso casos[] = {
        {"autorizada em qualquer caixa", chave(), "aUtOrIzAdA", "ok", false, "A", false},
        {"cancelada", chave(), "CANCELADA", "ok", false, "C", false},
        {"denegada", chave(), "Denegada", "ok", false, "G", false},
        {"encerrada", chave(), "ENCERRADA", "ok", false, "E", false},
        {"rejeitada sem autorizacao", chave(), "REJEITADA", "Rejeicao: CNPJ invalido", false, "D", false},
        {"inutilizada", chave(), "INUTILIZADA", "qualquer", false, "D", false},
        {"rejeitada com duplicidade fica em processamento", chave(), "REJEITADA", "Duplicidade de NF-e", false, "P",
         false},
        {"rejeitada ja autorizado", chave(), "REJEITADA", "NF-e ja AUTORIZADO anteriormente", false, "P", false},
        {"recebida com autorizado", chave(), "RECEBIDA", "Uso AUTORIZADO", false, "P", false},
        {"recebida sem autorizado fica como veio", chave(), "Recebida", "em fila", false, "Recebida", false},
        {"lote em processamento", chave(), "QUALQUER", "Lote em processamento", false, "P", false},
        {"EPEC pelo tipo 4 do modelo 55", chave("55", u'4'), "REJEITADA", "x", false, "P", true},
        {"modelo 65 nunca e EPEC", chave("65", u'4'), "REJEITADA", "x", false, "D", false},
        {"posterior a data/hora fora do MDFe", chave(), "REJEITADA", "Posterior a data/hora", false, "D", false},
        {"posterior a data/hora no MDFe", chave(), "REJEITADA", "Posterior a data/hora", true, "P", false},
    };
    for (const Caso &c : casos) {
        // The return code is 204 in every case, so the differing results can only come from the
        // key, the word, the reason and the tab. In particular, 204 by itself does not put a
        // document in processing.
        const TRetornoManager r = le(linha({QStringLiteral("1"), c.chave, QStringLiteral("204"), c.motivo, c.situacao}),
                                     {c.mdfe, false, false});
        EXPECT_EQ(r.situacao, QString::fromUtf8(c.esperada)) << c.nome;
        EXPECT_EQ(r.EPEC, c.epec) << c.nome;
    }
    // " EPEC " in the line of a model 55 key marks it though the key's type is normal.
    EXPECT_TRUE(le(linha({QStringLiteral("1"), chave(), QStringLiteral("124"), QStringLiteral("Evento EPEC recebido"),
                          QStringLiteral("REJEITADA")}))
                    .EPEC);
}

// The same twelve leading fields are reused while the fields after them and the tab change,
// showing that what the 13th field means depends on the tab.
TEST(ManagerReply, XmlFieldPerTabAndCargoManifestFields)
{
    const QString xml = QStringLiteral("<nfeProc><NFe/></nfeProc>");
    const QString cte = QStringLiteral("<cteProc><CTe/></cteProc>");
    // Five filled fields and seven empty ones, so whatever a test appends lands exactly in the
    // 13th position. Adding or removing an entry here would move the XML out of the place where it
    // is read.
    QStringList doze = {QStringLiteral("1"),
                        chave(),
                        QStringLiteral("100"),
                        QStringLiteral("ok"),
                        QStringLiteral("AUTORIZADA"),
                        QString(),
                        QString(),
                        QString(),
                        QString(),
                        QString(),
                        QString(),
                        QString()};
    // 9 characters before the XML dropped, cut after the end of the document.
    EXPECT_EQ(le(linha(doze + QStringList{QStringLiteral("123456789") + xml + QStringLiteral("lixo")})).xmlDestinatario,
              xml);
    // The end of the document is found by the tag that fits the tab: here the text is cut after
    // `</cteProc>`, dropping "resto", where the NF-e case above is cut after `</nfeProc>`.
    EXPECT_EQ(
        le(linha(doze + QStringList{QStringLiteral("123456789") + cte + QStringLiteral("resto")}), {false, true, false})
            .xmlDestinatario,
        cte);
    // A blank field shorter than the nine characters to be dropped must give an empty XML, not an
    // error or leftover spaces.
    EXPECT_TRUE(le(linha(doze + QStringList{QStringLiteral("   ")})).xmlDestinatario.isEmpty());
    // The cargo manifest's tab reads fields 13 and 14 instead.
    const TRetornoManager m =
        le(linha(doze + QStringList{QStringLiteral("01/12/2026"), QStringLiteral("9876")}), {true, false, false});
    EXPECT_EQ(m.dataEncerramento, u"01/12/2026");
    EXPECT_EQ(m.protocoloEncerramento, u"9876");
    // The manifest's 13th field is a date, so it must not leak into the XML as well.
    EXPECT_TRUE(m.xmlDestinatario.isEmpty());
    // The service-note tab names the situation itself.
    EXPECT_EQ(le(linha(doze), {false, false, true}).descricaoSituacao, u"A");
}

TEST(ManagerReply, AFailingReadNamesTheDocument)
{
    // Makes the description lookup throw in the middle of reading an otherwise good line. The
    // reader must not let the bare "sem banco" out: it puts the notice to the user first and the
    // cause after a line break.
    const QString m = mensagem([] {
        lerRetornoManager(QStringLiteral("1|") + chave() + QStringLiteral("|100|ok|AUTORIZADA"), QStringLiteral("|"), 1,
                          {},
                          [](const QString &) -> QString { throw platform::Exception(QStringLiteral("sem banco")); });
    });
    EXPECT_EQ(m,
              QStringLiteral("Atenção! O Manager eDoc encontrou problemas com este documento! Verifique! \nsem banco"));
}

TEST(ManagerReply, ExceptionReplies)
{
    // With delimiters present, the second and third fields are joined by a space and the leading
    // "ERRO" is left out.
    EXPECT_EQ(mensagem([] { validaException(QStringLiteral("ERRO|EspdManNFeException|Chave não encontrada"), "|"); }),
              QStringLiteral("EspdManNFeException Chave não encontrada"));
    // With no delimiter the whole reply is kept, after one leading space. That space is part of
    // the expected message, so trimming the text would change what callers receive. Lower-case
    // "exception" counts too.
    EXPECT_EQ(mensagem([] { validaException(QStringLiteral("falha exception geral"), "|"); }),
              QStringLiteral(" falha exception geral"));
    EXPECT_EQ(mensagem([] { validaException(QStringLiteral("tudo certo"), "|"); }), QStringLiteral("<sem exceção>"));
    // The variant that does not throw gives a yes or no instead, for callers that want to test a
    // reply first; it too ignores upper and lower case.
    EXPECT_TRUE(validaExceptionSemRetornarExcecao(QStringLiteral("x|eXcEpTiOn|y")));
    EXPECT_FALSE(validaExceptionSemRetornarExcecao(QStringLiteral("1|2|3")));
}

// Covers the three ways into the contingency reading: a line matching the contingency mode, a line
// read as an ordinary reply, and no line at all, where a callback fetches the record by key.
TEST(ManagerReply, ContingencyReadingPerMode)
{
    // A template with the code and the reason left open. Its situation is "RECEBIDA", which the
    // ordinary rules leave as it came, so a "P" in the results below can only come from the
    // contingency rules.
    const QString base =
        linha({QStringLiteral("1"), chave(), QStringLiteral("%1"), QStringLiteral("%2"), QStringLiteral("RECEBIDA")});
    struct Caso {
        const char *modo;
        QString linha;
        const char *codigo;
        const char *descricao;
        const char *situacao;
    };
    // The mode and the reply must agree before a contingency is recognised. FS-DA with 999 gets
    // the contingency text and "P", while FS-DA with 100 is read like any other line. In
    // CONTINGENCIA mode the code is replaced as well: 1 comes in and 999 comes out.
    const Caso casos[] = {
        {"FS-DA", base.arg(QStringLiteral("999"), QStringLiteral("Registrada")), "999",
         "NFe emitida em Contingência FS-DA", "P"},
        {"CONTINGENCIA", base.arg(QStringLiteral("1"), QStringLiteral("Registrada")), "999",
         "MDFe emitido em Contingência", "P"},
        {"DPEC", base.arg(QStringLiteral("124"), QStringLiteral("DPEC recebido")), "124",
         "NFe emitida em Contingência DPEC", "P"},
        {"EPEC", base.arg(QStringLiteral("124"), QStringLiteral("EPEC enviado")), "124",
         "NFe emitida em Contingência EPEC", "P"},
        // Not registered: the document's own reading.
        {"Normal", base.arg(QStringLiteral("100"), QStringLiteral("Registrada")), "100", "Registrada", "RECEBIDA"},
        {"FS-DA", base.arg(QStringLiteral("100"), QStringLiteral("Registrada")), "100", "Registrada", "RECEBIDA"},
    };
    for (const Caso &c : casos) {
        const TRetornoManager r =
            interpretarRetornoContingencia(5, QString::fromUtf8(c.modo), c.linha, QStringLiteral("|"), {}, descricao);
        EXPECT_EQ(r.codigoRetorno, QString::fromUtf8(c.codigo)) << c.modo << " " << c.linha.toStdString();
        EXPECT_EQ(r.descricaoRetorno, QString::fromUtf8(c.descricao)) << c.modo;
        EXPECT_EQ(r.situacao, QString::fromUtf8(c.situacao)) << c.modo;
        EXPECT_EQ(r.id_documento, 5);
    }
    // An EPEC document not yet shared (468) gets the advice; the flag is carried over.
    const TRetornoManager epec =
        interpretarRetornoContingencia(5, QStringLiteral("Normal"),
                                       linha({QStringLiteral("1"), chave("55", u'4'), QStringLiteral("468"),
                                              QStringLiteral("Rejeicao"), QStringLiteral("REJEITADA")}),
                                       QStringLiteral("|"), {}, descricao);
    // The mode is "Normal" here, so the flag comes from the key, model 55 with emission type 4,
    // and not from the mode passed in.
    EXPECT_TRUE(epec.EPEC);
    // The advice is added after the reason the manager gave, on a new line, so the original
    // "Rejeicao" stays visible to the user.
    EXPECT_EQ(epec.descricaoRetorno,
              QStringLiteral("Rejeicao\nPor Favor Aguarde o Compartilhamento do Evento EPEC pela Sefaz Nacional e "
                             "Realize a Trasmissão da NFe Novamente."));
    // By key: the consult's record, and its failure named as the NF-e's.
    const TRetornoManager porChave =
        interpretarRetornoContingencia(5, QStringLiteral("Normal"), QString(), QStringLiteral("|"), {}, descricao, [] {
            TRetornoManager r;
            r.protocolo = QStringLiteral("777");
            r.situacao = QStringLiteral("A");
            return r;
        });
    EXPECT_EQ(porChave.protocolo, u"777");
    // The wording differs from the one for a failed line: this path says "esta NFe" where
    // `lerRetornoManager` says "este documento", so the two messages cannot be merged without
    // changing what the user reads.
    EXPECT_EQ(mensagem([] {
                  interpretarRetornoContingencia(
                      1, QStringLiteral("Normal"), QString(), "|", {}, descricao,
                      []() -> TRetornoManager { throw platform::Exception(QStringLiteral("fora do ar")); });
              }),
              QStringLiteral("Atenção! O Manager eDoc encontrou problemas com esta NFe! Verifique! \nfora do ar"));
}

// Goes through the settings by pointer to member, so one loop can blank or spoil each field in
// turn and compare the answer with that field's own message.
TEST(ManagerSettings, EachMissingSettingInOrderAndLineBreaksRefused)
{
    struct Caso {
        QString Parametros::*campo;
        const char *mensagem;
        const char *nome;
    };
    // The order of the rows matters: it must be the order in which `Configura` checks the
    // settings, because the loop below treats later rows as later checks.
    const Caso casos[] = {
        {&Parametros::edoc_host, "Atenção! Host não configurado!", "Host"},
        {&Parametros::edoc_porta, "Atenção! Porta não configurada!", "Porta"},
        {&Parametros::edoc_grupo, "Atenção! Grupo não configurado!", "Grupo"},
        {&Parametros::edoc_usuario, "Atenção! Usuario não configurado!", "Usuario"},
        {&Parametros::edoc_senha, "Atenção! Senha não configurada!", "Senha"},
        {&Parametros::edoc_delimitador, "Atenção! Delimitador não configurado!", "Delimitador"},
    };
    for (const Caso &c : casos) {
        Parametros p = parametrosCompletos();
        p.*(c.campo) = QString();
        // Only the first missing one is named: every later one is missing too.
        Parametros todos = p;
        bool depois = false;
        // Blanks every setting that comes after the current one. For Grupo that leaves Grupo,
        // Usuario, Senha and Delimitador empty, and the message must still be the one about Grupo;
        // a check made out of order would name another.
        for (const Caso &d : casos) {
            if (d.campo == c.campo)
                depois = true;
            else if (depois)
                todos.*(d.campo) = QString();
        }
        const auto r = Configura(todos);
        // The result holds either an error text or a connection. This must stop the test on
        // failure, since `std::get` on the wrong alternative throws.
        ASSERT_TRUE(std::holds_alternative<QString>(r)) << c.nome;
        EXPECT_EQ(std::get<QString>(r), QString::fromUtf8(c.mensagem));
        // A line break would add header lines: refused like a missing setting.
        Parametros quebra = parametrosCompletos();
        // The settings end up in the address and the cookie header, where a CR LF would end the
        // line and begin a header of its own. All six are tried, including the delimiter.
        quebra.*(c.campo) = QStringLiteral("valor\r\nX-Injetado: 1");
        const auto q = Configura(quebra);
        ASSERT_TRUE(std::holds_alternative<QString>(q)) << c.nome;
        EXPECT_TRUE(std::get<QString>(q).contains(QString::fromUtf8(c.nome))) << std::get<QString>(q).toStdString();
    }
}

TEST(ManagerSettings, CookieLineAndBaseAddress)
{
    Parametros p = parametrosCompletos();
    auto c = std::get<Conexao>(Configura(p));
    // The manager gets its credentials in this one cookie, so the order of the pairs, the "&"
    // between them and the closing ";" are all compared exactly.
    EXPECT_EQ(c.cookie, QByteArray("ManagerAPIWeb=cnpj=11222333000181&grupo=Grupo1&usuario=admin&senha=S3gr3d0!;"));
    EXPECT_EQ(c.ServerURL, u"http://127.0.0.1:8081");
    EXPECT_EQ(c.delimitador, u"|");
    // The CNPJ passed wins over the settings'.
    EXPECT_TRUE(std::get<Conexao>(Configura(p, QStringLiteral("99888777000166")))
                    .cookie.startsWith("ManagerAPIWeb=cnpj=99888777000166&grupo="));
    // A host stored with its scheme is used as stored.
    p.edoc_host = QStringLiteral("https://manager.exemplo");
    EXPECT_EQ(std::get<Conexao>(Configura(p)).ServerURL, u"https://manager.exemplo:8081");
    // The text shown never holds the password.
    EXPECT_EQ(SemSegredo(QStringLiteral("falhou com S3gr3d0! no meio"), c), QStringLiteral("falhou com **** no meio"));
}

// Reads the settings through the database, with just the six connection columns filled, to show
// what the remaining ones become.
TEST(ManagerSettings, ReadFromTheCompanyWithDefaults)
{
    auto &db = testing_support::TestDatabase::instance();
    // Deleting first makes the test repeatable, since a row left by an earlier run would otherwise
    // remain. The state is set here too because the contingency service depends on it.
    db.exec(QStringLiteral("delete from zorva_nfe.parametros where codigo_empresa = 2;"
                           "insert into zorva_nfe.parametros (codigo_empresa, edoc_host, edoc_porta, edoc_grupo,"
                           "  edoc_usuario, edoc_senha, edoc_delimitador) values (2, 'h', '1', 'g', 'u', 's', '|');"
                           "update zorva_fis.empresa set uf = 'SP' where codigo_empresa = 2"));
    testing_support::attachLibrary();
    const Parametros p = LeParametros(BaseDados(), 2);
    EXPECT_TRUE(p.lido);
    // This and the next two values were not given in the insert, so they are the defaults a
    // company gets before anyone sets them.
    EXPECT_EQ(p.qtd_dias_notificacao, 50);
    EXPECT_EQ(p.identificacao_ambiente_nfe, 2);
    EXPECT_EQ(p.enviar_email_boleto, 0);
    EXPECT_EQ(p.svc, u"SVC-AN");
    EXPECT_EQ(p.codigo_empresa, 2);
    // Changing the state between two reads shows that `svc` follows the company's current state:
    // SP gives SVC-AN and MS gives SVC-RS. A value remembered from the first read would fail.
    db.exec(QStringLiteral("update zorva_fis.empresa set uf = 'MS' where codigo_empresa = 2"));
    EXPECT_EQ(LeParametros(BaseDados(), 2).svc, u"SVC-RS");
    // A company without settings is reported through `lido`, not by an exception, so callers have
    // to look at the flag before using the other fields.
    EXPECT_FALSE(LeParametros(BaseDados(), 9876).lido);
}

TEST(ManagerRequests, AsTheManagerReceivesThem)
{
    testing_support::attachLibrary();
    FakeHttpServer manager;
    Parametros p = parametrosCompletos();
    // The fake server picks its port at run time, so the connection must be built after the server
    // exists.
    p.edoc_porta = QString::number(manager.port());
    ClienteManager cliente(&BaseDados());
    cliente.configura(std::get<Conexao>(Configura(p)));

    // The send: the whole text encoded as one piece arrives intact after decoding.
    const QString tx2 = QStringLiteral("NumLote=12\r\nINCLUIR\r\nxNome_C03=Açougue & Filhos = \"|\" 100%\r\nSALVAR");
    manager.reply(200, "OK");
    EXPECT_EQ(cliente.envia(Envia(tx2)), u"OK");
    // Stops the test if nothing arrived, because the next line takes a reference to the first
    // request.
    ASSERT_EQ(manager.requests.size(), 1);
    const RecordedRequest &envio = manager.requests[0];
    EXPECT_EQ(envio.method, "POST");
    EXPECT_EQ(envio.path, "/ManagerAPIWeb/nfe/envia");
    EXPECT_EQ(envio.headers.value("cookie"),
              "ManagerAPIWeb=cnpj=11222333000181&grupo=Grupo1&usuario=admin&senha=S3gr3d0!;");
    EXPECT_EQ(envio.headers.value("accept"), "*/*");
    EXPECT_EQ(envio.headers.value("content-language"), "pt-br");
    EXPECT_EQ(envio.headers.value("content-type"), "application/x-www-form-urlencoded");
    ASSERT_TRUE(envio.body.startsWith("arquivo="));
    EXPECT_FALSE(envio.body.mid(8).contains('&'));
    // The "+" signs are turned into spaces before the percent sequences are decoded. The other way
    // round, a real plus sent as %2B would become a space too.
    EXPECT_EQ(QUrl::fromPercentEncoding(envio.body.mid(8).replace('+', ' ')), tx2);

    // Queries and forms of the follow-up operations.
    const QString k = chave();
    manager.reply(200, "linha");
    manager.reply(200, "ok");
    manager.reply(200, "ok");
    cliente.envia(ResultadoLote(QStringLiteral("12")));
    cliente.envia(Resolve(k));
    cliente.envia(ConsultaChave(k));
    // The order of the names in Campos is the order in which the reader takes the fields by
    // position, with the XML as the 13th. Changing one without the other would put values in the
    // wrong members of the record.
    EXPECT_EQ(manager.requests[1].path,
              "/ManagerAPIWeb/nfe/consulta?Campos=nprotenvio,chave,cstat,xmotivo,situacao,envemail,email,"
              "dtCancelamento,dtAutorizacao,nnf,serie,nprotcanc,xmldestinatario&Visao=TspdNFe&Filtro=lote=12");
    EXPECT_EQ(manager.requests[2].body, "chaveNota=" + k.toUtf8());
    // The key consult asks for twelve fields and no XML, and names two of them differently: motivo
    // and numero, where the batch result uses xmotivo and nnf.
    EXPECT_EQ(manager.requests[3].path, "/ManagerAPIWeb/nfe/consulta?limite=1&Campos=nprotenvio,chave,cstat,motivo,"
                                        "situacao,envemail,email,dtCancelamento,dtAutorizacao,numero,serie,nprotcanc&"
                                        "Filtro=chave=" +
                                            k.toUtf8());
    // This looks at the request object without sending it. Its body is still plain UTF-8, with the
    // spaces and accents of the justification unescaped.
    EXPECT_EQ(Cancela(k, QStringLiteral("Erro de digitação"), QStringLiteral("1"), QStringLiteral("G")).corpo,
              ("ChaveNota=" + k + "&Justificativa=Erro de digitação&CNPJ=1&Grupo=G").toUtf8());
    EXPECT_EQ(Caminho(QStringLiteral("cte"), QStringLiteral("resolve")), u"/ManagerAPIWeb/cte/resolve");

    // A failure of the connection carries the client's message and never the password.
    Parametros fechado = p;
    // Nothing listens on this port, so the connection is refused at once and the error path runs
    // without waiting for a timeout.
    fechado.edoc_porta = QString::number(FakeHttpServer::closedPort());
    cliente.configura(std::get<Conexao>(Configura(fechado)));
    const QString falha = mensagem([&] { cliente.envia(Status()); });
    EXPECT_TRUE(falha.contains(u"recusada")) << falha.toStdString();
    EXPECT_FALSE(falha.contains(u"S3gr3d0!"));

    // Never inside a transaction.
    {
        platform::db::Transaction t(BaseDados());
        EXPECT_NE(mensagem([&] { cliente.envia(Status()); }), QStringLiteral("<sem exceção>"));
    }
}

// Two identical requests are sent, so the one difference between their cookie headers is what the
// first reply set.
TEST(ManagerRequests, CookiesTheManagerSetsAreSentBack)
{
    FakeHttpServer manager;
    Parametros p = parametrosCompletos();
    p.edoc_porta = QString::number(manager.port());
    testing_support::attachLibrary();
    ClienteManager cliente(&BaseDados());
    cliente.configura(std::get<Conexao>(Configura(p)));
    // The first reply sets a cookie, the next request carries it back after the console's own line.
    manager.responder = [n = 0](const RecordedRequest &) mutable {
        ScriptedReply r{200, "ok"};
        // The counter lives inside the lambda and lasts between calls, which is why the lambda is
        // mutable. Only the first reply sets the cookie, so the second request must take it from
        // the client's memory.
        if (n++ == 0)
            r.extraHeaders = "Set-Cookie: SESSAO=abc123; Path=/\r\n";
        return r;
    };
    cliente.envia(Status());
    cliente.envia(Status());
    ASSERT_EQ(manager.requests.size(), 2);
    // Just the name and value are kept; the Path attribute is not part of what is sent back.
    EXPECT_EQ(cliente.http().cookies(), QList<QByteArray>{"SESSAO=abc123"});
    EXPECT_EQ(manager.requests[1].headers.value("cookie"),
              "ManagerAPIWeb=cnpj=11222333000181&grupo=Grupo1&usuario=admin&senha=S3gr3d0!; SESSAO=abc123");
    EXPECT_FALSE(manager.requests[0].headers.value("cookie").contains("SESSAO"));
}
