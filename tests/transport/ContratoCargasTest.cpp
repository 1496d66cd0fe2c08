// The wire contract of ICargas against a fake SOAP peer on 127.0.0.1: what a client built on the
// registrations sends (SOAP action, parts, namespaces, nil) and how the reply fills the result.
// Also: an rpc call of the postal-code client still writes the same bytes.
#include "Carga.h"
#include "FakeHttpServer.h"
#include "WSCargas.h"
#include "WS_CEP.h"
#include "Xml.h"

#include "db/Database.h"
#include "soap/Envelope.h"
#include "soap/HttpRio.h"

#include <gtest/gtest.h>
#include <memory>

using namespace WSCargas;
using platform::soap::Value;

using xml::dc;
using xml::kServico;

namespace {

const QString kArrays = QStringLiteral("http://schemas.microsoft.com/2003/10/Serialization/Arrays");

QByteArray resposta(const QString &operacao, const QByteArray &conteudo)
{
    const QByteArray op = operacao.toUtf8();
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
           "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
           "<" +
           op + "Response xmlns=\"http://tempuri.org/\"><" + op +
           "Result "
           "xmlns:a=\"http://schemas.datacontract.org/2004/07/VUD.WebService\" "
           "xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\">" +
           conteudo + "</" + op + "Result></" + op + "Response></s:Body></s:Envelope>";
}

const QByteArray kOk = "<a:CodigoMensagem>200</a:CodigoMensagem><a:Objeto>true</a:Objeto><a:Status>true</a:Status>";

class ContratoCargas : public ::testing::Test {
protected:
    void SetUp() override { carregaBiblioteca(); }

    // Calls the operation through the registries and reads the reply into its result class.
    template <class R>
    std::unique_ptr<R> chama(const QString &operacao, const QList<Value> &args, const QByteArray &conteudo = kOk)
    {
        peer.reply(200, resposta(operacao, conteudo));
        platform::soap::HttpRio rio(QStringLiteral("ICargas"), QUrl(peer.baseUrl() + QStringLiteral("/Cargas.svc")));
        rio.http().setConnection(&semTransacao);
        const Value v = rio.invoke(operacao, args);
        const auto *op = rio.interfaceInfo().operation(operacao);
        std::unique_ptr<R> r(static_cast<R *>(op->resultClass->create()));
        r->fromValue(v);
        return r;
    }

    // The operation's element of the last request.
    xml::Elemento pedido() const
    {
        const xml::Elemento envelope = xml::raiz(peer.requests.last().body);
        const xml::Elemento *op = xml::em(envelope, {"Body"});
        return op && !op->filhos.isEmpty() ? op->filhos[0] : xml::Elemento{};
    }

    FakeHttpServer peer;
    // The caller's connection, with no transaction open (an unconnected one never has).
    platform::db::Database semTransacao{QStringLiteral("CargasSemTransacao")};
};

} // namespace

TEST_F(ContratoCargas, FecharCargaLevaAAcaoOIntSemNamespaceELeOResultado)
{
    auto r = chama<RetornoOfboolean2>(QStringLiteral("FecharCarga"), {Value::integer(4711)},
                                      "<a:CodigoMensagem>200</a:CodigoMensagem><a:Mensagem i:nil=\"true\"/>"
                                      "<a:Objeto>true</a:Objeto><a:Status>true</a:Status>");
    ASSERT_EQ(peer.requests.size(), 1);
    EXPECT_EQ(peer.requests[0].headers.value("soapaction"), "\"http://tempuri.org/ICargas/FecharCarga\"");
    const xml::Elemento op = pedido();
    EXPECT_EQ(op.nome, "FecharCarga");
    EXPECT_EQ(op.ns, kServico);
    ASSERT_EQ(op.nomes(), QStringList{"protocoloIntegracaoCarga"});
    EXPECT_TRUE(op.filhos[0].ns.isEmpty());
    EXPECT_EQ(op.filhos[0].texto, "4711");
    EXPECT_TRUE(r->Objeto());
    EXPECT_TRUE(r->Status());
    EXPECT_EQ(r->CodigoMensagem(), 200);
    EXPECT_TRUE(r->Mensagem_Specified());
    EXPECT_TRUE(r->Mensagem().isNull());
    EXPECT_FALSE(r->DataRetorno_Specified());
}

TEST_F(ContratoCargas, OperacaoSemParametrosEnviaOElementoVazio)
{
    chama<RetornoOfArrayOfCargaVQbIXuKl2>(QStringLiteral("BuscarCargasPorTransportador"), {},
                                          "<a:Objeto xmlns:b=\"x\"/><a:Status>false</a:Status>");
    EXPECT_EQ(pedido().nome, "BuscarCargasPorTransportador");
    EXPECT_TRUE(pedido().filhos.isEmpty());
}

TEST_F(ContratoCargas, ArrayDeIntNoNamespaceDosArrays)
{
    Value protocolos = Value::array(QStringLiteral("ArrayOfint"));
    protocolos.items = {Value::integer(10), Value::integer(20)};
    chama<RetornoOfint2>(QStringLiteral("AgruparCargas"), {protocolos}, "<a:Objeto>33</a:Objeto>");
    const xml::Elemento op = pedido();
    const xml::Elemento *lista = op.filho("ProtocoloCargas");
    ASSERT_TRUE(lista);
    EXPECT_EQ(lista->ns, kArrays);
    EXPECT_EQ(lista->nomes(), QStringList({"int", "int"}));
    EXPECT_EQ(lista->filhos[1].ns, kArrays);
    EXPECT_EQ(lista->filhos[1].texto, "20");
}

TEST_F(ContratoCargas, ParametrosNaoAnulaveisVaoSempreComValor)
{
    // AverbarCarga: the enumeration is never nil, the unregistered decimal always goes; the
    // nillable string may be nil.
    chama<RetornoOfboolean2>(QStringLiteral("AverbarCarga"),
                             {Value::integer(1), Value::integer(2), Value::nil(), Value::integer(3),
                              Value::string(QStringLiteral("OS-9")), Value::nil(), Value::nil()});
    xml::Elemento op = pedido();
    EXPECT_EQ(op.nomes(), QStringList({"protocoloIntegracaoCarga", "codigoBooking", "numeroBooking",
                                       "codigoOrdemServico", "numeroOrgemServico", "forma", "novoValorMercadoria"}));
    EXPECT_TRUE(op.filho("numeroBooking")->nil);
    EXPECT_FALSE(op.filho("forma")->nil);
    EXPECT_EQ(op.filho("forma")->texto, "Definitiva");
    EXPECT_EQ(op.filho("forma")->ns, dc("Dominio.Enumeradores"));
    EXPECT_FALSE(op.filho("novoValorMercadoria")->nil);
    EXPECT_EQ(op.filho("novoValorMercadoria")->texto, "0");
    EXPECT_TRUE(op.filho("novoValorMercadoria")->ns.isEmpty());

    // The same parameters: only AtualizarFaixaTemperatura may send its range as nil.
    const QList<Value> faixa = {Value::string(QStringLiteral("F1")), Value::string(QStringLiteral("Resfriado")),
                                Value::nil(), Value::simple(QStringLiteral("decimal"), QStringLiteral("7.5"))};
    chama<RetornoOfboolean2>(QStringLiteral("CriarFaixaTemperatura"), faixa);
    op = pedido();
    EXPECT_FALSE(op.filho("faixaInicial")->nil);
    EXPECT_EQ(op.filho("faixaInicial")->texto, "0");
    EXPECT_EQ(op.filho("faixaFinal")->texto, "7.5");
    chama<RetornoOfboolean2>(QStringLiteral("AtualizarFaixaTemperatura"), faixa);
    op = pedido();
    EXPECT_TRUE(op.filho("faixaInicial")->nil);
    EXPECT_EQ(op.filho("faixaFinal")->texto, "7.5");
}

TEST_F(ContratoCargas, ProtocoloComTresTipos)
{
    Protocolos4 carga;
    carga.SetprotocoloIntegracaoCarga(15);
    chama<RetornoOfboolean2>(QStringLiteral("ConfirmarFrete"), {carga.toValue()});
    xml::Elemento op = pedido();
    const xml::Elemento *p = op.filho("protocolo");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->ns, dc("Dominio.ObjetosDeValor.WebService.Carga"));
    ASSERT_EQ(p->nomes(), QStringList{"protocoloIntegracaoCarga"});
    EXPECT_EQ(p->filhos[0].ns, dc("Dominio.ObjetosDeValor.WebService.Carga"));

    Protocolos3 documentos;
    documentos.SetProtocolo(3000000000LL);
    chama<RetornoOfArrayOfDocumentacaooGuvdyq52>(QStringLiteral("BuscarDocumentacao"), {documentos.toValue()},
                                                 "<a:Objeto/>");
    op = pedido();
    p = op.filho("protocolo");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->ns, dc("Dominio.ObjetosDeValor.Embarcador.Documentos"));
    EXPECT_EQ(p->filho("Protocolo")->texto, "3000000000");

    chama<RetornoOfstring2>(QStringLiteral("ConfirmarIntegracaoCargaTransportador"), {Value::integer(8)},
                            "<a:Objeto>ok</a:Objeto>");
    op = pedido();
    p = op.filho("protocolo");
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->ns.isEmpty());
    EXPECT_EQ(p->texto, "8");
}

TEST_F(ContratoCargas, RespostaComEnumeracoesAcentuadasEArraysAninhados)
{
    const QByteArray carga =
        "<a:CodigoMensagem>200</a:CodigoMensagem><a:Objeto xmlns:b=\"http://schemas.datacontract.org/2004/07/"
        "Dominio.ObjetosDeValor.WebService.Carga\" xmlns:c=\"http://schemas.datacontract.org/2004/07/"
        "Dominio.ObjetosDeValor.Embarcador.Pessoas\" xmlns:d=\"http://schemas.datacontract.org/2004/07/"
        "Dominio.ObjetosDeValor.Embarcador.Carga\">"
        "<b:NumeroCarga>CG-1</b:NumeroCarga>"
        "<b:Pedidos><b:Pedido><b:Destinatario><c:DadosBancarios><c:TipoContaBanco>Poupança</c:TipoContaBanco>"
        "</c:DadosBancarios><c:NomeFantasia>Açougue Bom</c:NomeFantasia></b:Destinatario>"
        "<b:Transbordo><d:Transbordo><d:Navio><d:TipoEmbarcacao>LançamentoDeLinhas</d:TipoEmbarcacao></d:Navio>"
        "<d:Sequencia>1</d:Sequencia></d:Transbordo><d:Transbordo><d:Sequencia>2</d:Sequencia></d:Transbordo>"
        "</b:Transbordo></b:Pedido><b:Pedido><b:NumeroPedido>P2</b:NumeroPedido></b:Pedido></b:Pedidos>"
        "<b:Transportador i:nil=\"true\"/></a:Objeto><a:Status>true</a:Status>";
    auto r = chama<RetornoOfCargaVQbIXuKl2>(QStringLiteral("BuscarCargaPorTransportador"), {Value::integer(5)}, carga);
    ASSERT_TRUE(r->Objeto_Specified());
    const Carga4 *c = r->Objeto();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->NumeroCarga(), "CG-1");
    EXPECT_TRUE(c->Transportador_Specified());
    EXPECT_EQ(c->Transportador(), nullptr);
    EXPECT_FALSE(c->Veiculo_Specified());
    EXPECT_FALSE(c->Protocolo_Specified());
    ASSERT_EQ(c->Pedidos().size(), 2);
    const Pedido7 *primeiro = c->Pedidos()[0];
    ASSERT_TRUE(primeiro->Destinatario());
    EXPECT_EQ(primeiro->Destinatario()->NomeFantasia(), "Açougue Bom");
    ASSERT_TRUE(primeiro->Destinatario()->DadosBancarios());
    EXPECT_TRUE(primeiro->Destinatario()->DadosBancarios()->TipoContaBanco_Specified());
    EXPECT_EQ(primeiro->Destinatario()->DadosBancarios()->TipoContaBanco(), TipoContaBanco::Poupanca);
    EXPECT_FALSE(primeiro->Destinatario()->DadosBancarios()->Agencia_Specified());
    ASSERT_EQ(primeiro->Transbordo().size(), 2);
    EXPECT_EQ(primeiro->Transbordo()[0]->Navio()->TipoEmbarcacao(), TipoEmbarcacao::LancamentoDeLinhas);
    EXPECT_EQ(primeiro->Transbordo()[1]->Sequencia(), 2);
    EXPECT_FALSE(primeiro->Transbordo()[1]->Navio_Specified());
    EXPECT_FALSE(primeiro->NumeroPedido_Specified());
    EXPECT_EQ(c->Pedidos()[1]->NumeroPedido(), "P2");
    // Written again, the enumeration values travel in UTF-8 as they stand.
    const QByteArray escrito =
        platform::soap::writeLiteralElement(dc("Dominio.ObjetosDeValor.WebService.Carga"), "Carga", c->toValue());
    EXPECT_TRUE(escrito.contains("LançamentoDeLinhas"));
    EXPECT_TRUE(escrito.contains("Poupança"));
}

TEST_F(ContratoCargas, ValorQueNaoEDaEnumeracaoERecusado)
{
    const QByteArray carga = "<a:Objeto xmlns:b=\"http://schemas.datacontract.org/2004/07/"
                             "Dominio.ObjetosDeValor.WebService.Carga\"><b:Pedidos><b:Pedido>"
                             "<b:TipoTomador>Qualquer</b:TipoTomador></b:Pedido></b:Pedidos></a:Objeto>";
    EXPECT_THROW(
        chama<RetornoOfCargaVQbIXuKl2>(QStringLiteral("BuscarCargaPorTransportador"), {Value::integer(5)}, carga),
        platform::Exception);
}

// The rpc call of the postal-code client, written after the document side joined the runtime:
// the same bytes as before.
TEST(ChamadaRpc, ConsultaCepEscreveOsMesmosBytes)
{
    carregaBiblioteca();
    const auto &itf = platform::soap::InvokableRegistry::instance().interfaceInfo(QStringLiteral("ISDMCep"));
    const QByteArray cep = platform::soap::writeRequest(itf, *itf.operation(QStringLiteral("ConsultaCep")),
                                                        {Value::string(QStringLiteral("hash&<1>")),
                                                         Value::string(QStringLiteral("01310-100")),
                                                         Value::string(QStringLiteral("info çã"))});
    EXPECT_EQ(
        cep,
        QByteArray(
            R"(<?xml version="1.0" encoding="UTF-8"?><SOAP-ENV:Envelope xmlns:SOAP-ENV="http://schemas.xmlsoap.org/soap/envelope/" xmlns:xsd="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:SOAP-ENC="http://schemas.xmlsoap.org/soap/encoding/"><SOAP-ENV:Body SOAP-ENV:encodingStyle="http://schemas.xmlsoap.org/soap/encoding/" xmlns:NS1="urn:U_SDM-ISDMCep"><NS1:ConsultaCep><pHashAut xsi:type="xsd:string">hash&amp;&lt;1&gt;</pHashAut><cep xsi:type="xsd:string">01310-100</cep><pInfo xsi:type="xsd:string">info çã</pInfo></NS1:ConsultaCep></SOAP-ENV:Body></SOAP-ENV:Envelope>
)"));
    const QByteArray endereco = platform::soap::writeRequest(
        itf, *itf.operation(QStringLiteral("ConsultaEndereco")),
        {Value::string(QStringLiteral("h")), Value::string(QStringLiteral("Rua A")), Value::string(QString()),
         Value::string(QStringLiteral("São Paulo")), Value::string(QStringLiteral("SP")), Value::integer(5),
         Value::string(QStringLiteral("i"))});
    EXPECT_EQ(
        endereco,
        QByteArray(
            R"(<?xml version="1.0" encoding="UTF-8"?><SOAP-ENV:Envelope xmlns:SOAP-ENV="http://schemas.xmlsoap.org/soap/envelope/" xmlns:xsd="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:SOAP-ENC="http://schemas.xmlsoap.org/soap/encoding/"><SOAP-ENV:Body SOAP-ENV:encodingStyle="http://schemas.xmlsoap.org/soap/encoding/" xmlns:NS1="urn:U_SDM-ISDMCep"><NS1:ConsultaEndereco><pHashAut xsi:type="xsd:string">h</pHashAut><endereco xsi:type="xsd:string">Rua A</endereco><bairro xsi:type="xsd:string"></bairro><nome_munic xsi:type="xsd:string">São Paulo</nome_munic><uf xsi:type="xsd:string">SP</uf><limit xsi:type="xsd:int">5</limit><pInfo xsi:type="xsd:string">i</pInfo></NS1:ConsultaEndereco></SOAP-ENV:Body></SOAP-ENV:Envelope>
)"));
}
