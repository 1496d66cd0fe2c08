// The wire contracts of the NF-e, CT-e and MDF-e interfaces and of the three other SOAP clients
// against a fake SOAP peer on 127.0.0.1: the SOAP action of each interface, a streamed upload,
// one company type in two namespaces, the destruction of a result tree read from a reply, the
// rpc calls of the remote data-module server (encoded parts, an array of records, a byte result,
// in-out and out parameters, an untyped value) and a result read under the default result name.
#include "Carga.h"
#include "FakeHttpServer.h"
#include "InvoiceCareServices1.h"
#include "WSMDFe.h"
#include "WS_MDE.h"
#include "Xml.h"

#include "db/Database.h"
#include "soap/Envelope.h"
#include "soap/HttpRio.h"
#include "soap/Registry.h"

#include <gtest/gtest.h>
#include <memory>

using platform::soap::RemotableXS;
using platform::soap::Value;

using xml::dc;
using xml::kServico;

namespace {

// A document-style reply: the result element inside operation + "Response".
QByteArray resposta(const QString &operacao, const QByteArray &resultado, const QByteArray &conteudo)
{
    const QByteArray op = operacao.toUtf8();
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
           "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><" +
           op + "Response xmlns=\"http://tempuri.org/\"><" + resultado +
           " xmlns:a=\"http://schemas.datacontract.org/2004/07/VUD.WebService\" "
           "xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\">" +
           conteudo + "</" + resultado + "></" + op + "Response></s:Body></s:Envelope>";
}

// An rpc reply with SOAP-encoded parts.
QByteArray respostaRpc(const QString &operacao, const QByteArray &partes)
{
    const QByteArray op = operacao.toUtf8();
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope "
           "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
           "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\"><SOAP-ENV:Body "
           "SOAP-ENV:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"><NS1:" +
           op + "Response xmlns:NS1=\"urn:U_SDM-ISDM\" xmlns:NS2=\"urn:U_SDM\">" + partes + "</NS1:" + op +
           "Response></SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

class ContratoDocumentos : public ::testing::Test {
protected:
    void SetUp() override { carregaBiblioteca(); }

    // Calls the operation of the interface through the registries (the test's own client).
    Value chama(const char *interface, const QString &operacao, const QList<Value> &args, const QByteArray &reply,
                QMap<QString, Value> *saidas = nullptr)
    {
        peer.reply(200, reply);
        platform::soap::HttpRio rio(QLatin1String(interface), QUrl(peer.baseUrl() + QStringLiteral("/servico")));
        rio.http().setConnection(&semTransacao);
        return rio.invoke(operacao, args, saidas);
    }

    // The operation's element of the last request.
    xml::Elemento pedido() const
    {
        const xml::Elemento envelope = xml::raiz(peer.requests.last().body);
        const xml::Elemento *body = xml::em(envelope, {"Body"});
        return body && !body->filhos.isEmpty() ? body->filhos[0] : xml::Elemento{};
    }
    QByteArray acao() const { return peer.requests.last().headers.value("soapaction"); }

    FakeHttpServer peer;
    // The caller's connection, with no transaction open (an unconnected one never has).
    platform::db::Database semTransacao{QStringLiteral("DocumentosSemTransacao")};
};

// The xsi:type of an element of the last rpc request, as written (prefix included).
QString tipoXsi(const QByteArray &corpo, const QString &elemento)
{
    QXmlStreamReader r(corpo);
    while (!r.atEnd())
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == elemento)
            return r.attributes()
                .value(QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"), QStringLiteral("type"))
                .toString();
    return {};
}

} // namespace

TEST_F(ContratoDocumentos, AcaoSoapDeCadaInterface)
{
    struct Caso {
        const char *interface, *operacao, *acao;
    } casos[] = {
        {"INFe", "BuscarCanhoto", "http://tempuri.org/INFe/BuscarCanhoto"},
        {"ICTe", "EnviarCTe", "http://tempuri.org/ICTe/EnviarCTe"},
        {"IMDFe", "BuscarMDFes", "http://tempuri.org/IMDFe/BuscarMDFes"},
        {"InvoiceCareServicesSoap", "ObterDadosNFe", "http://tempuri.org/ObterDadosNFe"},
        {"VisiLog_Rotas_PRO_WSSoap", "getRotas", "http://tempuri.org/getRotas"},
        {"ISDM", "XmlArmazenado", "urn:U_SDM-ISDM#XmlArmazenado"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.operacao);
        const auto &itf = platform::soap::InvokableRegistry::instance().interfaceInfo(QLatin1String(c.interface));
        ASSERT_TRUE(itf.operation(QLatin1String(c.operacao)));
        EXPECT_EQ(itf.soapAction(QLatin1String(c.operacao)), QLatin1String(c.acao));
    }
    // As sent: the header of a call without an interface segment.
    chama("VisiLog_Rotas_PRO_WSSoap", QStringLiteral("getRotas"), {},
          resposta(QStringLiteral("getRotas"), "return", "[]"));
    EXPECT_EQ(acao(), "\"http://tempuri.org/getRotas\"");
}

TEST_F(ContratoDocumentos, EnvioDeArquivoVaiComoStreamBodyNuncaNil)
{
    const QByteArray arquivo("<MDFe>\x01\xff</MDFe>", 15);
    chama("IMDFe", QStringLiteral("EnviarArquivoXMLMDFe"),
          {Value::simple(QStringLiteral("base64Binary"), QString::fromLatin1(arquivo.toBase64()))},
          resposta(QStringLiteral("EnviarArquivoXMLMDFe"), "EnviarArquivoXMLMDFeResult",
                   "<a:Objeto>tok-1</a:Objeto><a:Status>true</a:Status>"));
    EXPECT_EQ(acao(), "\"http://tempuri.org/IMDFe/EnviarArquivoXMLMDFe\"");
    xml::Elemento op = pedido();
    ASSERT_EQ(op.nomes(), QStringList{"arquivo"});
    EXPECT_EQ(op.filhos[0].ns, QStringLiteral("http://schemas.microsoft.com/Message"));
    EXPECT_EQ(QByteArray::fromBase64(op.filhos[0].texto.toLatin1()), arquivo);

    // Without content: an empty stream, not nil; the enumeration and the strings beside it.
    chama("IMDFe", QStringLiteral("EnviarArquivoXMLMDFe"), {Value::nil()},
          resposta(QStringLiteral("EnviarArquivoXMLMDFe"), "EnviarArquivoXMLMDFeResult", ""));
    op = pedido();
    EXPECT_FALSE(op.filhos[0].nil);
    EXPECT_TRUE(op.filhos[0].texto.isEmpty());
    chama("IMDFe", QStringLiteral("AtualizarSituacaoMDFeAquaviario"), {},
          resposta(QStringLiteral("AtualizarSituacaoMDFeAquaviario"), "AtualizarSituacaoMDFeAquaviarioResult", ""));
    op = pedido();
    EXPECT_EQ(op.nomes(),
              QStringList({"chaveMDFe", "statusMDFe", "protocolo", "dataEvento", "mensagemRetornoSefaz", "motivo"}));
    EXPECT_TRUE(op.filho("chaveMDFe")->nil);
    EXPECT_FALSE(op.filho("statusMDFe")->nil);
    EXPECT_EQ(op.filho("statusMDFe")->ns, dc("Dominio.Enumeradores"));
    EXPECT_FALSE(op.filho("dataEvento")->nil);
    EXPECT_TRUE(op.filho("dataEvento")->ns.isEmpty());
}

TEST_F(ContratoDocumentos, AsDuasEmpresasDoMdfeSaoTiposDistintos)
{
    using namespace WSMDFe;
    MDFeAquaviario2 aquaviario;
    auto *emitente = new Empresa3;
    emitente->SetANTT(QStringLiteral("ANTT-1"));
    aquaviario.SetTransportadoraEmitente(emitente);
    auto *mdfe = new MDFe2;
    auto *transportadora = new Empresa4;
    transportadora->SetCNPJ(QStringLiteral("12345678000195"));
    mdfe->SetTransportadoraEmitente(transportadora);
    aquaviario.SetMDFe(mdfe);
    chama("IMDFe", QStringLiteral("EnviarMDFeAquaviario"), {aquaviario.toValue()},
          resposta(QStringLiteral("EnviarMDFeAquaviario"), "EnviarMDFeAquaviarioResult", "<a:Objeto>true</a:Objeto>"));
    const xml::Elemento op = pedido();
    const xml::Elemento *aq = op.filho("mdfeAquaviario");
    ASSERT_TRUE(aq);
    EXPECT_EQ(aq->ns, dc("Dominio.ObjetosDeValor.WebService.MDFe"));
    EXPECT_EQ(aq->nomes(), QStringList({"MDFe", "TransportadoraEmitente"}));
    const xml::Elemento *direta = aq->filho("TransportadoraEmitente");
    ASSERT_EQ(direta->nomes(), QStringList{"ANTT"});
    EXPECT_EQ(direta->filhos[0].ns, dc("Dominio.ObjetosDeValor"));
    const xml::Elemento *doMdfe = xml::em(*aq, {"MDFe", "TransportadoraEmitente"});
    ASSERT_TRUE(doMdfe);
    ASSERT_EQ(doMdfe->nomes(), QStringList{"CNPJ"});
    EXPECT_EQ(doMdfe->filhos[0].ns, dc("Dominio.ObjetosDeValor.Embarcador.Pessoas"));
}

TEST_F(ContratoDocumentos, ArvoreDeResultadoLidaELiberadaUmaVezCada)
{
    using namespace WSMDFe;
    const QByteArray pagina =
        "<a:Objeto><a:Itens xmlns:b=\"http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.WebService.MDFe\" "
        "xmlns:c=\"http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.Embarcador.Pessoas\">"
        "<b:MDFe><b:Chave>5026</b:Chave><b:ChavesDeCTe xmlns:d=\"http://schemas.microsoft.com/2003/10/Serialization/"
        "Arrays\"><d:string>k1</d:string><d:string>k2</d:string></b:ChavesDeCTe>"
        "<b:DataAutorizacao>2026-12-01T10:00:00</b:DataAutorizacao><b:StatusMDFe>Encerrado</b:StatusMDFe>"
        "<b:TransportadoraEmitente><c:CNPJ>1</c:CNPJ></b:TransportadoraEmitente></b:MDFe>"
        "<b:MDFe><b:Numero>7</b:Numero></b:MDFe></a:Itens>"
        "<a:NumeroTotalDeRegistro>2</a:NumeroTotalDeRegistro></a:Objeto><a:Status>true</a:Status>";
    const Value v = chama("IMDFe", QStringLiteral("BuscarMDFes"),
                          {Value::integer(9), Value::nil(), Value::integer(0), Value::integer(50)},
                          resposta(QStringLiteral("BuscarMDFes"), "BuscarMDFesResult", pagina));
    // tipoDocumentoRetorno: flags 0, never nil, in its enumeration's namespace.
    const xml::Elemento op = pedido();
    EXPECT_FALSE(op.filho("tipoDocumentoRetorno")->nil);
    EXPECT_EQ(op.filho("tipoDocumentoRetorno")->texto, "Nenhum");
    EXPECT_EQ(op.filho("tipoDocumentoRetorno")->ns, dc("Dominio.ObjetosDeValor.Embarcador.Enumeradores"));

    auto *r = new RetornoOfPaginacaoOfMDFeUBGeyIFJ51p1vPsU2;
    r->fromValue(v);
    ASSERT_TRUE(r->Objeto());
    EXPECT_EQ(r->Objeto()->NumeroTotalDeRegistro(), 2);
    ASSERT_EQ(r->Objeto()->Itens().size(), 2);
    const MDFe2 *primeiro = r->Objeto()->Itens()[0];
    EXPECT_EQ(primeiro->ChavesDeCTe(), QStringList({"k1", "k2"}));
    ASSERT_TRUE(primeiro->DataAutorizacao());
    EXPECT_EQ(primeiro->DataAutorizacao()->text(), "2026-12-01T10:00:00");
    EXPECT_EQ(primeiro->TransportadoraEmitente()->CNPJ(), "1");
    EXPECT_FALSE(primeiro->Numero_Specified());
    EXPECT_FALSE(r->Objeto()->Itens()[1]->Chave_Specified());
    // The envelope, its page, two manifests, one date-time and one company.
    const long antes = RemotableXS::destroyed();
    delete r;
    EXPECT_EQ(RemotableXS::destroyed() - antes, 6);
}

TEST_F(ContratoDocumentos, ConsultaNotasDestinadasEmRpcComPartesCodificadas)
{
    const QByteArray nota = "<chave xsi:type=\"xsd:string\">5026</chave><situacao xsi:type=\"xsd:string\">A"
                            "</situacao><serie xsi:type=\"xsd:string\">1</serie>"
                            "<dtautorizacao xsi:type=\"xsd:string\">2026-12-01</dtautorizacao>"
                            "<dtemissao xsi:type=\"xsd:string\">2026-11-30</dtemissao>"
                            "<dtcancelamento xsi:type=\"xsd:string\"></dtcancelamento>"
                            "<docdestinatario xsi:type=\"xsd:string\">111</docdestinatario>"
                            "<nomedestinatario xsi:type=\"xsd:string\">Frigorífico São João</nomedestinatario>"
                            "<cnpj xsi:type=\"xsd:string\">12345678000195</cnpj><nnf xsi:type=\"xsd:int\">321</nnf>"
                            "<codnf xsi:type=\"xsd:int\">88</codnf>"
                            "<xmldestinatario xsi:type=\"xsd:string\">&lt;nfe/&gt;</xmldestinatario>"
                            "<eventos xsi:type=\"xsd:int\">2</eventos><email xsi:type=\"xsd:string\">a@b.c</email>";
    const Value v =
        chama("ISDM", QStringLiteral("ConsultaNotasDestinadas"),
              {Value::string(QStringLiteral("g")), Value::string(QStringLiteral("12345678000195")),
               Value::string(QStringLiteral("2026-11-01")), Value::string(QStringLiteral("2026-11-30")),
               Value::integer(100), Value::string(QString())},
              respostaRpc(QStringLiteral("ConsultaNotasDestinadas"),
                          "<return xsi:type=\"SOAP-ENC:Array\" SOAP-ENC:arrayType=\"NS2:NFeStruct[2]\">"
                          "<item xsi:type=\"NS2:NFeStruct\">" +
                              nota + "</item><item xsi:type=\"NS2:NFeStruct\">" + nota + "</item></return>"));
    EXPECT_EQ(acao(), "\"urn:U_SDM-ISDM#ConsultaNotasDestinadas\"");
    const QByteArray corpo = peer.requests.last().body;
    EXPECT_TRUE(corpo.contains("encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\""));
    const xml::Elemento op = pedido();
    EXPECT_EQ(op.ns, QStringLiteral("urn:U_SDM-ISDM"));
    EXPECT_EQ(op.nomes(), QStringList({"grupo", "cnpj", "datainicial", "datafinal", "limit", "customwhere"}));
    EXPECT_EQ(tipoXsi(corpo, QStringLiteral("limit")), "xsd:int");
    EXPECT_EQ(tipoXsi(corpo, QStringLiteral("customwhere")), "xsd:string");

    // The test's client releases the records: the array type registers no owner.
    ASSERT_EQ(v.items.size(), 2);
    WS_MDE::NFeStructArray notas;
    for (const Value &item : v.items) {
        auto *n = new WS_MDE::NFeStruct;
        n->fromValue(item);
        notas << n;
    }
    const WS_MDE::NFeStruct &n = *notas[1];
    EXPECT_EQ(n.chave(), "5026");
    EXPECT_EQ(n.situacao(), "A");
    EXPECT_EQ(n.serie(), "1");
    EXPECT_EQ(n.dtautorizacao(), "2026-12-01");
    EXPECT_EQ(n.dtemissao(), "2026-11-30");
    EXPECT_TRUE(n.dtcancelamento().isEmpty());
    EXPECT_EQ(n.docdestinatario(), "111");
    EXPECT_EQ(n.nomedestinatario(), "Frigorífico São João");
    EXPECT_EQ(n.cnpj(), "12345678000195");
    EXPECT_EQ(n.nnf(), 321);
    EXPECT_EQ(n.codnf(), 88);
    EXPECT_EQ(n.xmldestinatario(), "<nfe/>");
    EXPECT_EQ(n.eventos(), 2);
    EXPECT_EQ(n.email(), "a@b.c");
    const long antes = RemotableXS::destroyed();
    WS_MDE::NFeStructArray copia = notas;
    copia.clear();
    EXPECT_EQ(RemotableXS::destroyed(), antes) << "the array frees no element by itself";
    qDeleteAll(notas);
    EXPECT_EQ(RemotableXS::destroyed() - antes, 2);
}

TEST_F(ContratoDocumentos, NFeStructEnviadoComOsQuatorzeMembros)
{
    // A record as an untyped value (AS_DataRequest's Data): every member written, empty and zero
    // included, in declared order, with its encoded type.
    WS_MDE::NFeStruct vazio;
    const Value v =
        chama("ISDM", QStringLiteral("AS_DataRequest"), {Value::string(QStringLiteral("dsp")), vazio.toValue()},
              respostaRpc(QStringLiteral("AS_DataRequest"), "<return xsi:type=\"xsd:string\">ok</return>"));
    EXPECT_EQ(v.text, "ok");
    const QByteArray corpo = peer.requests.last().body;
    const xml::Elemento op = pedido();
    const xml::Elemento *data = op.filho("Data");
    ASSERT_TRUE(data);
    EXPECT_EQ(tipoXsi(corpo, QStringLiteral("Data")).section(u':', 1), "NFeStruct");
    EXPECT_TRUE(corpo.contains("xmlns:NS2=\"urn:U_SDM\"") || corpo.contains("=\"urn:U_SDM\""));
    EXPECT_EQ(data->nomes(), QStringList({"chave", "situacao", "serie", "dtautorizacao", "dtemissao", "dtcancelamento",
                                          "docdestinatario", "nomedestinatario", "cnpj", "nnf", "codnf",
                                          "xmldestinatario", "eventos", "email"}));
    for (const xml::Elemento &m : data->filhos) {
        SCOPED_TRACE(m.nome.toStdString());
        EXPECT_FALSE(m.nil);
        const bool inteiro = m.nome == "nnf" || m.nome == "codnf" || m.nome == "eventos";
        EXPECT_EQ(m.texto, inteiro ? "0" : "");
        EXPECT_EQ(tipoXsi(corpo, m.nome), inteiro ? "xsd:int" : "xsd:string");
    }
}

TEST_F(ContratoDocumentos, XmlArmazenadoLeUmByteSemSinal)
{
    const Value v =
        chama("ISDM", QStringLiteral("XmlArmazenado"),
              {Value::string(QStringLiteral("g")), Value::string(QStringLiteral("5026"))},
              respostaRpc(QStringLiteral("XmlArmazenado"), "<return xsi:type=\"xsd:unsignedByte\">200</return>"));
    EXPECT_EQ(v.type, "unsignedByte");
    bool ok = false;
    const uint byte = v.text.toUInt(&ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(quint8(byte), 200);
    const auto *op = platform::soap::InvokableRegistry::instance()
                         .interfaceInfo(QStringLiteral("ISDM"))
                         .operation(QStringLiteral("XmlArmazenado"));
    EXPECT_EQ(op->returnType, "unsignedByte");
}

TEST_F(ContratoDocumentos, ParametrosDeEntradaESaidaEmRpc)
{
    // AS_GetRecords: Params and OwnerData go and come back, RecsOut only comes back; the result
    // is the part named "return".
    QMap<QString, Value> saidas;
    const Value r =
        chama("ISDM", QStringLiteral("AS_GetRecords"),
              {Value::string(QStringLiteral("dsp")), Value::integer(-1), Value::integer(0), Value::string(QString()),
               Value::string(QStringLiteral("p")), Value::nil()},
              respostaRpc(QStringLiteral("AS_GetRecords"),
                          "<return xsi:type=\"xsd:string\">pacote</return><Params xsi:type=\"xsd:string\">p2</Params>"
                          "<OwnerData xsi:nil=\"true\"/><RecsOut xsi:type=\"xsd:int\">12</RecsOut>"),
              &saidas);
    const xml::Elemento op = pedido();
    EXPECT_EQ(op.nomes(), QStringList({"ProviderName", "Count", "Options", "CommandText", "Params", "OwnerData"}));
    EXPECT_TRUE(op.filho("OwnerData")->nil);
    EXPECT_EQ(r.text, "pacote");
    EXPECT_EQ(saidas.value(QStringLiteral("Params")).text, "p2");
    EXPECT_TRUE(saidas.value(QStringLiteral("OwnerData")).isNil());
    EXPECT_TRUE(saidas.contains(QStringLiteral("OwnerData")));
    EXPECT_EQ(saidas.value(QStringLiteral("RecsOut")).text, "12");

    // AS_Execute is a procedure: no result, its in-out parameters read back.
    saidas.clear();
    const Value nada = chama(
        "ISDM", QStringLiteral("AS_Execute"),
        {Value::string(QStringLiteral("dsp")), Value::string(QStringLiteral("x")), Value::nil(), Value::integer(3)},
        respostaRpc(QStringLiteral("AS_Execute"), "<Params xsi:type=\"xsd:string\">q</Params>"
                                                  "<OwnerData xsi:type=\"xsd:int\">4</OwnerData>"),
        &saidas);
    EXPECT_TRUE(nada.isNil());
    EXPECT_EQ(saidas.value(QStringLiteral("Params")).text, "q");
    EXPECT_EQ(saidas.value(QStringLiteral("OwnerData")).text, "4");
}

TEST_F(ContratoDocumentos, ResultadoSemNomeRegistradoELidoPeloNomePadrao)
{
    const Value v = chama("InvoiceCareServicesSoap", QStringLiteral("ObterDadosNFe"),
                          {Value::string(QStringLiteral("usuario")), Value::string(QStringLiteral("segredo")),
                           Value::string(QStringLiteral("5026"))},
                          resposta(QStringLiteral("ObterDadosNFe"), "return", "&lt;nfeProc/&gt;"));
    EXPECT_EQ(acao(), "\"http://tempuri.org/ObterDadosNFe\"");
    const xml::Elemento op = pedido();
    EXPECT_EQ(op.ns, kServico);
    EXPECT_EQ(op.nomes(), QStringList({"userName", "Password", "chaveNFe"}));
    EXPECT_TRUE(op.filhos[0].ns.isEmpty());
    const InvoiceCareServices1::ObterDadosNFeResult dados(v.text);
    EXPECT_EQ(dados, "<nfeProc/>");
}
