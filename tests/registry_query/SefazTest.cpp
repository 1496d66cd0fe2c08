// The taxpayer-registry query against a fake e-document manager on 127.0.0.1, through its client
// object with no window: results, the parsed registration, progress texts, the reply's charset,
// the one-day cache and the request itself; the rancher's active-CNPJ check; then the dialog's
// paths with the fake postal service beside it.
#include "Builders.h"
#include "Fixtures.h"
#include "U_CEP.h"
#include "U_SEFAZ.h"
#include "U_ZORVA.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QUrlQuery>

using namespace registry_test;

namespace {

const QString kSenha = QStringLiteral("Senha#Secreta-77");
const QString kDocumento = QStringLiteral("11222333000181");

class Sefaz : public testing::Test {
protected:
    static void SetUpTestSuite() { testing_support::attachLibrary(); }

    void SetUp() override
    {
        parametros(QStringLiteral("127.0.0.1"), QString::number(manager.port()));
        sql(QStringLiteral("delete from zorva.cache_cadastro;"
                           "delete from zorva_fin.cliente where codigo_cliente >= 9900;"
                           "insert into zorva_fin.cliente (codigo_cliente, razao_social, uf, cgc, inscricao_estadual)"
                           "  values (9901, 'Cliente Teste', 'MS', '11.222.333/0001-81', '28.000.222-2')"));
        form = platform::ui::make<TF_SEFAZ>();
        SetUpProgresso();
    }

    void TearDown() override
    {
        form.reset();
        sql(QStringLiteral(
            "delete from zorva.cache_cadastro; delete from zorva_fin.cliente where codigo_cliente >= 9900"));
    }

    static void parametros(const QString &host, const QString &porta)
    {
        sql(QStringLiteral("delete from zorva_nfe.parametros where codigo_empresa = 1;"
                           "insert into zorva_nfe.parametros (codigo_empresa, edoc_host, edoc_porta, edoc_grupo,"
                           "  edoc_usuario, edoc_senha) values (1, '%1', '%2', 'Grupo & Cia', 'usuario.edoc', '%3')")
                .arg(host, porta, kSenha));
    }

    int consulta(const QString &documento = kDocumento, const QString &uf = QStringLiteral("MS"))
    {
        return cliente.ConsultaCNPJ(documento, uf);
    }
    const TXMLCadastro &cadastro() const { return cliente.Cadastro(); }

    platform::ui::ScriptedUi ui;
    FakeHttpServer manager;
    std::unique_ptr<TF_SEFAZ> form;
    // The registry client as the rules call it; its last progress text.
    ConsultaCadastro cliente{BaseDados()};
    QString progresso;
    void SetUpProgresso()
    {
        cliente.progresso = [this](const QString &texto) { progresso = texto; };
    }
};

} // namespace

TEST_F(Sefaz, ResultsOfEachKindOfReply)
{
    const Registro ativo{QStringLiteral("283330001"), QStringLiteral("1"), QStringLiteral("Primeiro Ativo")};
    const Registro inativo{QStringLiteral("283330002"), QStringLiteral("0"), QStringLiteral("Segundo Inativo")};
    const Registro doCliente{QStringLiteral("280002222"), QStringLiteral("2"), QStringLiteral("IE do Cliente")};
    const Registro ultimo{QStringLiteral("283330003"), QStringLiteral("0"), QStringLiteral("Ultimo Inativo")};
    struct Caso {
        const char *nome;
        int status;
        QByteArray corpo;
        int esperado;
        QString nome_;     // XMLCadastro.Nome afterwards
        QString progresso; // LProgresso afterwards
    };
    const QList<Caso> casos = {
        {"111 active", 200, resposta("111", {ativo}), 0, "Primeiro Ativo",
         "Retorno: 111 - Consulta cadastro com uma ocorrencia"},
        {"111 not active", 200, resposta("111", {inativo}), 1, "Segundo Inativo", {}},
        {"112 first active", 200, resposta("112", {ativo, inativo}, "Varias"), 0, "Primeiro Ativo",
         "Retorno: 112 - Varias"},
        {"112 customer's IE stops", 200, resposta("112", {inativo, doCliente, ativo}), 1, "IE do Cliente", {}},
        {"112 no stop", 200, resposta("112", {inativo, ultimo}), 1, "Ultimo Inativo", {}},
        {"112 without infCad",
         200,
         QByteArray("<retConsCad><infCons><cStat>112</cStat><xMotivo>x</xMotivo>"
                    "<infCad><IE>1</IE></infCons></retConsCad>"),
         -1,
         {},
         {}},
        {"999", 200, resposta("999", {}, "Rejeicao"), -1, {}, "Retorno: 999 - Rejeicao"},
        {"empty", 200, QByteArray(), -1, {}, "Retorno:  - "},
        {"HTTP 500", 500, QByteArray("erro interno"), -1, {}, "Retorno:  - HTTP/1.1 500"},
    };
    for (const Caso &c : casos) {
        sql(QStringLiteral("delete from zorva.cache_cadastro"));
        manager.reply(c.status, c.corpo);
        EXPECT_EQ(consulta(), c.esperado) << c.nome;
        EXPECT_EQ(cadastro().Nome, c.nome_) << c.nome;
        if (!c.progresso.isEmpty()) {
            EXPECT_EQ(progresso, c.progresso) << c.nome;
        }
    }
    EXPECT_EQ(manager.requests.size(), casos.size());
}

TEST_F(Sefaz, ParsesTheRegistration)
{
    Registro r{QStringLiteral("283330001"), QStringLiteral("1"),
               QStringLiteral("Carnes &amp; Couros S&#227;o Jos&eacute;")};
    r.extraEnder = QStringLiteral("<xCpl>Sala 2 &quot;B&quot;</xCpl>");
    manager.reply(200, resposta("111", {r}));
    ASSERT_EQ(consulta(), 0);
    const TXMLCadastro &x = cadastro();
    EXPECT_EQ(x.SituacaoRetorno, QStringLiteral("111"));
    EXPECT_EQ(x.SituacaoCadastro, QStringLiteral("1"));
    EXPECT_EQ(x.Nome, QStringLiteral("Carnes & Couros São José"));
    EXPECT_EQ(x.Fantasia, QStringLiteral("Fantasia"));
    EXPECT_EQ(x.IE, QStringLiteral("283330001"));
    EXPECT_EQ(x.CNPJ, QStringLiteral("11222333000181"));
    EXPECT_EQ(x.Endereco, QStringLiteral("Rua das Flores, Sala 2 \"B\""));
    EXPECT_EQ(x.Numero, QStringLiteral("100"));
    EXPECT_EQ(x.Bairro, QStringLiteral("Centro"));
    EXPECT_EQ(x.Cidade, QStringLiteral("Campo Grande"));
    EXPECT_EQ(x.CEP, QStringLiteral("79108-600"));
    EXPECT_EQ(x.UF, QStringLiteral("MS"));
    EXPECT_EQ(x.RegimeApuracao, QStringLiteral("NORMAL"));
    EXPECT_EQ(x.CNAE, QStringLiteral("1011201"));
    EXPECT_TRUE(x.XML.startsWith(QStringLiteral("<retConsCad")));
    EXPECT_EQ(cliente.EnderecoLido().nome, x.Nome);
    EXPECT_EQ(cliente.EnderecoLido().linha, QStringLiteral("Rua das Flores, Sala 2 \"B\" 100 Centro Campo Grande-MS"));
    EXPECT_EQ(cliente.EnderecoLido().cep, QStringLiteral("79108-600"));

    // A city of "-" is found by its IBGE code and state; a CEP with a dash keeps its digits.
    sql(QStringLiteral("delete from zorva.cache_cadastro;"
                       "insert into zorva_fin.cidade (id_cidade, codigo, descricao, uf, codigo_municipio_ibge)"
                       "  values (9101, 9101, 'Cidade do Codigo', 'MS', 5099101)"));
    r.extraEnder.clear();
    r.cep = QStringLiteral("79.108-600");
    QByteArray xml = resposta("111", {r});
    xml.replace("<cMun>5002704</cMun><xMun>Campo Grande</xMun>", "<cMun>5099101</cMun><xMun>-</xMun>");
    manager.reply(200, xml);
    ASSERT_EQ(consulta(), 0);
    EXPECT_EQ(cadastro().Cidade, QStringLiteral("Cidade do Codigo"));
    EXPECT_EQ(cadastro().CEP, QStringLiteral("79108-600"));
    sql(QStringLiteral("delete from zorva_fin.cidade where id_cidade = 9101"));
}

TEST_F(Sefaz, FailuresNeverShowThePassword)
{
    // The service's exception, its markers and separators removed.
    manager.reply(
        200, QStringLiteral("EspdManNFeException|Falha na SEFAZ; tente depois (%1)|exception").arg(kSenha).toUtf8());
    EXPECT_EQ(consulta(), -1);
    EXPECT_EQ(cadastro().SituacaoRetorno, QString());
    EXPECT_FALSE(cadastro().MotivoRetorno.contains(kSenha));
    EXPECT_TRUE(cadastro().MotivoRetorno.startsWith(QStringLiteral("Falha na SEFAZ tente depois")));
    EXPECT_FALSE(cadastro().MotivoRetorno.contains(u'|'));

    // An exception of several megabytes: the reason shows its beginning, the reply is kept whole.
    const QByteArray enxurrada = "EspdManNFeException|Falha na SEFAZ " + QByteArray(3'000'000, 'x');
    manager.reply(200, enxurrada);
    EXPECT_EQ(consulta(), -1);
    EXPECT_TRUE(cadastro().MotivoRetorno.startsWith(QStringLiteral("Falha na SEFAZ xxx")));
    EXPECT_LT(cadastro().MotivoRetorno.size(), 1000);
    EXPECT_EQ(cadastro().XML.size(), enxurrada.size());

    // Nobody listens.
    parametros(QStringLiteral("127.0.0.1"), QString::number(FakeHttpServer::closedPort()));
    EXPECT_EQ(consulta(), -1);
    EXPECT_FALSE(cadastro().MotivoRetorno.isEmpty());
    for (const QString &texto : {cadastro().MotivoRetorno, progresso})
        EXPECT_FALSE(texto.contains(kSenha)) << texto.toStdString();

    // No parameters for the company: nothing is asked.
    sql(QStringLiteral("delete from zorva_nfe.parametros where codigo_empresa = 1"));
    const qsizetype antes = manager.requests.size();
    EXPECT_EQ(consulta(), -1);
    EXPECT_EQ(cadastro().MotivoRetorno, QStringLiteral("Parametros NFE não configurado para a empresa"));
    EXPECT_EQ(manager.requests.size(), antes);
}

TEST_F(Sefaz, AFailingCacheQueryEndsAsAFailedConnection)
{
    sql(QStringLiteral("alter table zorva.cache_cadastro rename to cache_cadastro_fora"));
    const int resultado = consulta();
    sql(QStringLiteral("alter table zorva.cache_cadastro_fora rename to cache_cadastro"));
    EXPECT_EQ(resultado, -1);
    EXPECT_EQ(progresso, QStringLiteral("Conexão com eDoc falhou"));
    EXPECT_TRUE(cadastro().SituacaoRetorno.isEmpty());
    EXPECT_TRUE(manager.requests.isEmpty());
}

TEST_F(Sefaz, TheRequestCarriesTheManagersHeadersAndEncodedQuery)
{
    const QString documento = QStringLiteral("12345678000199&UF=XX");
    manager.reply(200, resposta("999"));
    consulta(documento, QStringLiteral("MS"));
    ASSERT_EQ(manager.requests.size(), 1);
    const RecordedRequest &r = manager.requests.first();
    EXPECT_EQ(r.method, "GET");
    const QUrl url(QString::fromLatin1(r.path));
    EXPECT_EQ(url.path(), QStringLiteral("/ManagerAPIWeb/nfe/conscad"));
    const QUrlQuery q(url);
    EXPECT_EQ(q.queryItems(QUrl::FullyDecoded),
              (QList<QPair<QString, QString>>{
                  {"grupo", "Grupo & Cia"}, {"cnpj", "47.381.592/0001-00"}, {"CNPJConsCad", documento}, {"UF", "MS"}}));
    EXPECT_EQ(r.headers.value("encode"), "true");
    EXPECT_EQ(r.headers.value("cnpj"), scalar("select cgc from zorva_fis.empresa where codigo_empresa = 1").toUtf8());
    EXPECT_EQ(r.headers.value("grupo"), "Grupo & Cia");
    EXPECT_EQ(r.headers.value("accept"), "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
    EXPECT_EQ(r.headers.value("authorization"),
              "Basic " + QStringLiteral("usuario.edoc:%1").arg(kSenha).toUtf8().toBase64());

    // A host stored with its scheme is used as stored.
    parametros(QStringLiteral(" http://127.0.0.1 "), QString::number(manager.port()));
    manager.reply(200, resposta("111", {Registro{QStringLiteral("1")}}));
    EXPECT_EQ(consulta(), 0);
    EXPECT_EQ(manager.requests.size(), 2);
}

TEST_F(Sefaz, RepliesAreKeptForADay)
{
    const QString linhas = QStringLiteral("select count(*) from zorva.cache_cadastro");
    manager.reply(200, resposta("111", {Registro{QStringLiteral("1")}}));
    EXPECT_EQ(consulta(), 0);
    EXPECT_EQ(consulta(), 0);
    EXPECT_EQ(manager.requests.size(), 1);
    EXPECT_EQ(scalar(linhas), QStringLiteral("1"));
    EXPECT_EQ(scalar("select abs(extract(epoch from localtimestamp - data)) < 60 from zorva.cache_cadastro"),
              QStringLiteral("t"));

    // Older than a day: asked again, and the store replaces the document's row and removes the
    // rows of the day before yesterday and earlier, keeping yesterday's.
    sql(QStringLiteral(
        "update zorva.cache_cadastro set data = localtimestamp - interval '25 hours';"
        "insert into zorva.cache_cadastro (cnpj, uf, xml, data) values"
        "  ('ONTEM', 'MS', '<cStat>111</cStat>', localtimestamp - interval '1 day'),"
        "  ('ANTIGO', 'MS', '<cStat>111</cStat>', date_trunc('day', localtimestamp) - interval '2 days'),"
        "  ('SEM', 'MS', '<cStat></cStat>', localtimestamp)"));
    manager.reply(200, resposta("111", {Registro{QStringLiteral("2"), QStringLiteral("0")}}));
    EXPECT_EQ(consulta(), 1);
    EXPECT_EQ(manager.requests.size(), 2);
    EXPECT_EQ(
        scalar("select string_agg(cnpj || ':' || (data > localtimestamp - interval '1 minute'), ',' order by cnpj) "
               "from zorva.cache_cadastro"),
        QStringLiteral("%1:true,ONTEM:false,SEM:true").arg(kDocumento));

    // A cached row without a cStat is ignored.
    manager.reply(200, resposta("999"));
    cliente.ConsultaCNPJ(QStringLiteral("SEM"), QStringLiteral("MS"));
    EXPECT_EQ(manager.requests.size(), 3);

    // A reply longer than 4000 characters is read but not kept.
    sql(QStringLiteral("delete from zorva.cache_cadastro"));
    Registro longo{QStringLiteral("3")};
    QByteArray xml = resposta("111", {longo});
    xml.replace("<xFant>Fantasia</xFant>", "<xFant>Fantasia</xFant><obs>" + QByteArray(4001, 'x') + "</obs>");
    manager.reply(200, xml);
    EXPECT_EQ(consulta(), 0);
    EXPECT_EQ(scalar(linhas), QStringLiteral("0"));
}

// A reply in another charset than UTF-8 is read in the one its content type, or else its XML
// declaration, names.
TEST_F(Sefaz, TheReplyIsReadInTheCharsetItNames)
{
    const QString nome = QStringLiteral("Frigorífico São José");
    auto http = [](const QByteArray &tipo, const QByteArray &corpo) {
        return "HTTP/1.1 200 OK\r\nContent-Type: " + tipo + "\r\nContent-Length: " + QByteArray::number(corpo.size()) +
               "\r\nConnection: close\r\n\r\n" + corpo;
    };
    const QString texto =
        QString::fromUtf8(resposta("111", {Registro{QStringLiteral("1"), QStringLiteral("1"), nome}}));
    const QByteArray latin1 = texto.toLatin1();
    const struct {
        const char *caso;
        QByteArray bytes;
    } casos[] = {
        {"ISO-8859-1 by the content type", http("text/xml; charset=ISO-8859-1", latin1)},
        {"ISO-8859-1 by the XML declaration",
         http("text/html", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + latin1)},
        {"windows-1252 quoted in the content type", http("application/xml;charset=\"windows-1252\"", latin1)},
        {"UTF-8 without either", http("text/plain", texto.toUtf8())},
    };
    for (const auto &c : casos) {
        sql(QStringLiteral("delete from zorva.cache_cadastro"));
        manager.replyRaw(c.bytes);
        EXPECT_EQ(consulta(), 0) << c.caso;
        EXPECT_EQ(cadastro().Nome, nome) << c.caso;
    }
    // and the day's cache keeps the text as read
    EXPECT_EQ(consulta(), 0);
    EXPECT_EQ(cadastro().Nome, nome);
    EXPECT_EQ(manager.requests.size(), std::size(casos));
}

// The rancher's active-CNPJ check that the saves of orders and settlements make: a legal entity is
// asked about its document, a natural person is not.
TEST_F(Sefaz, TheRanchersActiveCnpjCheckAsksOnlyForALegalEntity)
{
    testing_support::PecuaristaDados dados;
    dados.tipoEntidade = QStringLiteral("J");
    dados.cpfCnpj = QStringLiteral("11.222.333/0001-81");
    testing_support::Pecuarista juridica(dados), pessoa;
    using cnpj_pecuarista::Situacao;
    const struct {
        const char *caso;
        int status;
        QByteArray corpo;
        Situacao esperada;
        QString mensagem;
    } casos[] = {
        {"active", 200, resposta("111", {Registro{QStringLiteral("1")}}), Situacao::Aceito, {}},
        {"not active", 200, resposta("111", {Registro{QStringLiteral("1"), QStringLiteral("0")}}), Situacao::Inativo,
         QStringLiteral("ATENÇÃO! O CNPJ do Pecuarista não está ativo. Por favor, verifique e tente novamente.")},
        {"not verified", 500, QByteArray("erro"), Situacao::NaoVerificado,
         QStringLiteral("ATENÇÃO! Não foi possível verificar o status do CNPJ. Algum problema de conexão ocorreu. "
                        "Por favor, tente novamente mais tarde.")},
    };
    for (const auto &c : casos) {
        sql(QStringLiteral("delete from zorva.cache_cadastro"));
        manager.reply(c.status, c.corpo);
        const Situacao s = cnpj_pecuarista::Verifica(BaseDados(), juridica.idPropriedadeRural(), juridica.idEntidade());
        EXPECT_EQ(s, c.esperada) << c.caso;
        EXPECT_EQ(cnpj_pecuarista::Mensagem(s), c.mensagem) << c.caso;
    }
    ASSERT_EQ(manager.requests.size(), 3);
    EXPECT_EQ(QUrlQuery(QUrl(QString::fromLatin1(manager.requests.first().path)))
                  .queryItemValue(QStringLiteral("CNPJConsCad"), QUrl::FullyDecoded),
              dados.cpfCnpj);
    EXPECT_EQ(cnpj_pecuarista::Verifica(BaseDados(), pessoa.idPropriedadeRural(), pessoa.idEntidade()),
              Situacao::Aceito);
    EXPECT_EQ(manager.requests.size(), 3);
}

// The dialog: Prosseguir by the result of the registry and of the postal service.
namespace {

class SefazDialogo : public Sefaz {
protected:
    void prosseguir()
    {
        form->cmbUF->setCurrentText(QStringLiteral("MS"));
        platform::ui::guarded([this] { form->cxButton1Click(form->cxButton1); });
    }

    FakeHttpServer postal;
    ServicoCep config{postal.baseUrl()};
};

} // namespace

TEST_F(SefazDialogo, ResultOfEachPath)
{
    struct Caso {
        const char *nome;
        QByteArray registro;
        QByteArray cep; // empty: the postal service is not reached
        int resultado;
        bool painel;
        QString progresso;
    };
    const QByteArray cepAchado = respostaCep(
        QStringLiteral("ConsultaCep"), {{"5002704", "79108600", "Rodovia BR-163", "MS", "Campo Grande", "Distrito"}});
    const QByteArray cepVazio = respostaCep(QStringLiteral("ConsultaCep"), {});
    Registro semCep{QStringLiteral("1")};
    semCep.cep.clear();
    const QList<Caso> casos = {
        {"CEP found", resposta("111", {Registro{QStringLiteral("1")}}), cepAchado, 0, true,
         QStringLiteral("Escolha o endereço e clique em \"Confirmar\".")},
        {"CEP found, registration not active",
         resposta("111", {Registro{QStringLiteral("1"), QStringLiteral("0")}}),
         cepAchado,
         0,
         true,
         {}},
        {"CEP not found", resposta("111", {Registro{QStringLiteral("1")}}), cepVazio, 3, true,
         QStringLiteral("CEP não encontrado!")},
        {"no CEP in the registry", resposta("111", {semCep}), {}, 0, true, QStringLiteral("Validando CEP...")},
    };
    for (const Caso &c : casos) {
        form = platform::ui::make<TF_SEFAZ>();
        form->_Documento = kDocumento;
        sql(QStringLiteral("delete from zorva.cache_cadastro"));
        manager.reply(200, c.registro);
        if (!c.cep.isEmpty())
            postal.reply(200, c.cep);
        const qsizetype pedidos = postal.requests.size();
        ui.onModal([&](QDialog &) {
            EXPECT_FALSE(form->Panel1->isVisible());
            EXPECT_EQ(form->edDocumento->text(), kDocumento);
            EXPECT_EQ(form->LTipoDocumento->text(), QStringLiteral("CNPJ"));
            prosseguir();
            EXPECT_EQ(form->Panel1->isVisible(), c.painel) << c.nome;
            EXPECT_TRUE(form->b_confirmar->isEnabled());
            EXPECT_EQ(form->height(), form->v_Height);
            return platform::ui::mrCancel;
        });
        form->showModal();
        EXPECT_EQ(form->_Resultado, c.resultado) << c.nome;
        EXPECT_EQ(postal.requests.size(), pedidos + (c.cep.isEmpty() ? 0 : 1)) << c.nome;
        if (!c.progresso.isEmpty()) {
            EXPECT_EQ(form->LProgresso->text(), c.progresso) << c.nome;
        }
        if (c.resultado == 3) {
            EXPECT_FALSE(form->R_endereco2->isEnabled());
            EXPECT_EQ(form->R_endereco2->text(), QStringLiteral("CEP não encontrado!"));
        }
        if (c.resultado == 0 && !c.cep.isEmpty()) {
            EXPECT_EQ(form->R_endereco2->text(), QStringLiteral("Rodovia BR-163 Distrito Campo Grande-MS"));
        }
    }
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(SefazDialogo, FailuresAskForANewQuery)
{
    struct Caso {
        const char *nome;
        QByteArray registro;
        bool cepFora;
        int resultado;
    };
    const QList<Caso> casos = {
        {"postal service down", resposta("111", {Registro{QStringLiteral("1")}}), true, 9},
        {"not verified", resposta("999"), false, -1},
    };
    for (const Caso &c : casos) {
        for (const int resposta_ : {int(platform::ui::mrYes), int(platform::ui::mrNo)}) {
            form = platform::ui::make<TF_SEFAZ>();
            form->_Documento = kDocumento;
            sql(QStringLiteral("delete from zorva.cache_cadastro"));
            manager.reply(200, c.registro);
            std::unique_ptr<ServicoCep> fora;
            if (c.cepFora)
                fora = std::make_unique<ServicoCep>(
                    QStringLiteral("http://127.0.0.1:%1").arg(FakeHttpServer::closedPort()));
            ui.clear();
            ui.answer(resposta_);
            int depois = -1;
            ui.onModal([&](QDialog &) {
                prosseguir();
                depois = form->modalResult();
                return platform::ui::mrNone;
            });
            form->showModal();
            EXPECT_EQ(form->_Resultado, c.resultado) << c.nome;
            ASSERT_EQ(ui.messages.size(), 1) << c.nome;
            EXPECT_EQ(ui.messages.first().text, QStringLiteral("Deseja efetuar nova consulta?"));
            EXPECT_EQ(ui.messages.first().type, platform::ui::MsgType::Confirmation);
            // Yes stays in the dialog; No closes it with Cancel.
            EXPECT_EQ(depois,
                      resposta_ == platform::ui::mrYes ? int(platform::ui::mrNone) : int(platform::ui::mrCancel))
                << c.nome;
            if (c.resultado == 9) {
                EXPECT_EQ(form->LProgresso->text(),
                          QStringLiteral("Problema de comunicação com WebService CEP. Verifique sua conexão com a "
                                         "Internet e tente consultar novamente."));
            }
        }
    }
}

TEST_F(SefazDialogo, ConfirmTakesThePostalAddressWhenChosen)
{
    for (const bool postalEscolhido : {false, true}) {
        form = platform::ui::make<TF_SEFAZ>();
        form->_Documento = kDocumento;
        sql(QStringLiteral("delete from zorva.cache_cadastro"));
        manager.reply(200, resposta("111", {Registro{QStringLiteral("1")}}));
        postal.reply(200, respostaCep(QStringLiteral("ConsultaCep"),
                                      {{"5002704", "79108600", "Rodovia BR-163", "MS", "Campo Grande", "Distrito"}}));
        ui.onModal([&](QDialog &) {
            prosseguir();
            (postalEscolhido ? form->R_endereco2 : form->R_endereco1)->setChecked(true);
            form->b_confirmar->click();
            return platform::ui::mrNone;
        });
        EXPECT_EQ(form->showModal(), platform::ui::mrOk);
        const TXMLCadastro &x = form->XMLCadastro;
        if (postalEscolhido) {
            EXPECT_EQ(QStringList({x.Endereco, x.Numero, x.Bairro, x.Cidade, x.UF}),
                      QStringList({"Rodovia BR-163", "", "Distrito", "Campo Grande", "MS"}));
        } else {
            EXPECT_EQ(QStringList({x.Endereco, x.Numero, x.Bairro, x.Cidade, x.UF}),
                      QStringList({"Rua das Flores", "100", "Centro", "Campo Grande", "MS"}));
        }
    }
}

TEST_F(SefazDialogo, ConsultaNovoCNPJShowsTheDocumentAndReturnsTheResult)
{
    manager.reply(200, resposta("111", {Registro{QStringLiteral("1")}}));
    postal.reply(200, respostaCep(QStringLiteral("ConsultaCep"), {}));
    ui.onModal([&](QDialog &) {
        EXPECT_EQ(form->edDocumento->text(), QStringLiteral("99888777000166"));
        // Typing into the state list changes nothing.
        form->cmbUF->setCurrentText(QStringLiteral("MS"));
        QKeyEvent tecla(QEvent::KeyPress, Qt::Key_S, Qt::NoModifier, QStringLiteral("S"));
        QCoreApplication::sendEvent(form->cmbUF, &tecla);
        EXPECT_EQ(form->cmbUF->currentText(), QStringLiteral("MS"));
        form->cxButton1->click();
        return platform::ui::mrCancel;
    });
    EXPECT_EQ(form->ConsultaNovoCNPJ(1, QStringLiteral("99888777000166")), 3);
    EXPECT_EQ(form->cmbUF->count(), 27);
}

// The dialog's own query shows its progress and the registered address and keeps the document.
TEST_F(SefazDialogo, ItsQueryShowsTheProgressAndTheRegisteredAddress)
{
    manager.reply(200, resposta("111", {Registro{QStringLiteral("1")}}));
    EXPECT_EQ(form->ConsultaCNPJ(99, kDocumento, QStringLiteral("MS")), 0);
    EXPECT_EQ(form->_Documento, kDocumento);
    EXPECT_EQ(form->_TipoDocumento, tdCNPJ);
    EXPECT_EQ(form->XMLCadastro.Nome, QStringLiteral("Frigorifico Teste Ltda"));
    EXPECT_EQ(form->LProgresso->text(), QStringLiteral("Retorno: 111 - Consulta cadastro com uma ocorrencia"));
    EXPECT_EQ(form->L_nome->text(), QStringLiteral("Frigorifico Teste Ltda"));
    EXPECT_EQ(form->R_endereco1->text(), QStringLiteral("Rua das Flores 100 Centro Campo Grande-MS"));
    EXPECT_EQ(form->L_cep->text(), QStringLiteral("79108-600"));
}
