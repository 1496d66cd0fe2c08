// The SOAP client runtime on its own: the envelope an rpc call writes, the replies it reads
// (arrays of structures, nil, faults) and the replies it refuses.
#include "soap/Envelope.h"
#include "soap/Registry.h"

#include <QXmlStreamReader>
#include <gtest/gtest.h>

using namespace platform::soap;

namespace {

const InterfaceInfo &interfaceDeTeste()
{
    static const bool registrado = [] {
        auto &r = InvokableRegistry::instance();
        r.RegisterInterface(QStringLiteral("ITeste"), QStringLiteral("{00000000-0000-0000-0000-000000000001}"),
                            QStringLiteral("urn:teste"), QStringLiteral("utf-8"),
                            {{QStringLiteral("Lista"),
                              {{QStringLiteral("nome"), QStringLiteral("string")},
                               {QStringLiteral("limite"), QStringLiteral("int")},
                               {QStringLiteral("filtro"), QStringLiteral("Par")}},
                              QStringLiteral("ParArray")}});
        r.RegisterDefaultSOAPAction(QStringLiteral("ITeste"), QStringLiteral("urn:teste#%operationName%"));
        RemotableTypeRegistry::instance().RegisterXSClass(QStringLiteral("Par"), QStringLiteral("urn:tipos"));
        RemotableTypeRegistry::instance().RegisterXSInfo(QStringLiteral("ParArray"), QStringLiteral("urn:tipos"), {},
                                                         QStringLiteral("Par"));
        return true;
    }();
    (void)registrado;
    return InvokableRegistry::instance().interfaceInfo(QStringLiteral("ITeste"));
}

QByteArray envelope(const QString &body)
{
    return (QStringLiteral("<?xml version=\"1.0\"?><e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><e:Header><x>1</x></e:Header>"
                           "<e:Body>") +
            body + QStringLiteral("</e:Body></e:Envelope>"))
        .toUtf8();
}

} // namespace

TEST(SoapRuntime, RpcRequestWritesPartsInOrderWithTheirTypes)
{
    const InterfaceInfo &i = interfaceDeTeste();
    EXPECT_EQ(i.soapAction(QStringLiteral("Lista")), QStringLiteral("urn:teste#Lista"));
    Value par = Value::structure(QStringLiteral("Par"));
    par.add(QStringLiteral("chave"), Value::string(QStringLiteral("a<b&c")));
    const QByteArray xml = writeRequest(i, *i.operation(QStringLiteral("Lista")),
                                        {Value::string(QStringLiteral("Zé")), Value::integer(30), par});

    QXmlStreamReader r(xml);
    QStringList elementos, tipos;
    QString textoChave;
    while (!r.atEnd()) {
        if (r.readNext() != QXmlStreamReader::StartElement)
            continue;
        elementos << r.name().toString();
        tipos << r.attributes()
                     .value(QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"), QStringLiteral("type"))
                     .toString();
        if (r.name() == QLatin1String("Lista")) {
            EXPECT_EQ(r.namespaceUri(), QStringLiteral("urn:teste"));
        }
        if (r.name() == QLatin1String("chave"))
            textoChave = r.readElementText();
    }
    ASSERT_FALSE(r.hasError()) << r.errorString().toStdString();
    EXPECT_EQ(elementos, (QStringList{"Envelope", "Body", "Lista", "nome", "limite", "filtro", "chave"}));
    EXPECT_EQ(tipos.mid(3), (QStringList{"xsd:string", "xsd:int", "NS2:Par", "xsd:string"}));
    EXPECT_EQ(textoChave, QStringLiteral("a<b&c"));
    EXPECT_TRUE(xml.contains("encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\""));
    EXPECT_TRUE(xml.contains("Zé") || xml.contains("Z&#233;"));
}

TEST(SoapRuntime, ReadsArraysOfStructuresNilAndEmptyArrays)
{
    const InterfaceInfo &i = interfaceDeTeste();
    const OperationInfo &op = *i.operation(QStringLiteral("Lista"));
    const Value v = readResponse(
        envelope(QStringLiteral("<n:ListaResponse xmlns:n=\"urn:teste\"><return>"
                                "<item><chave>um</chave><valor xsi:nil=\"true\"/></item>"
                                "<item><chave>dois</chave><valor>2</valor></item></return></n:ListaResponse>")),
        i, op);
    ASSERT_EQ(v.kind, Value::Kind::Array);
    ASSERT_EQ(v.items.size(), 2);
    EXPECT_EQ(v.items[0].memberText(QStringLiteral("chave")), QStringLiteral("um"));
    EXPECT_TRUE(v.items[0].member(QStringLiteral("valor"))->isNil());
    EXPECT_EQ(v.items[1].memberText(QStringLiteral("valor")), QStringLiteral("2"));

    const Value vazio = readResponse(
        envelope(QStringLiteral("<n:ListaResponse xmlns:n=\"urn:teste\"><return/></n:ListaResponse>")), i, op);
    EXPECT_EQ(vazio.kind, Value::Kind::Array);
    EXPECT_TRUE(vazio.items.isEmpty());
}

TEST(SoapRuntime, FaultRaisesItsTextAndBadRepliesAreRefused)
{
    const InterfaceInfo &i = interfaceDeTeste();
    const OperationInfo &op = *i.operation(QStringLiteral("Lista"));
    try {
        readResponse(envelope(QStringLiteral("<e:Fault><faultcode>e:Server</faultcode>"
                                             "<faultstring>Hash inválido</faultstring></e:Fault>")),
                     i, op);
        FAIL() << "no fault raised";
    } catch (const SoapFault &f) {
        EXPECT_EQ(f.message(), QStringLiteral("Hash inválido"));
        EXPECT_EQ(f.faultCode(), QStringLiteral("e:Server"));
    }
    // A document type declaration (and so any entity of it) is refused, as is what is not SOAP.
    const QByteArray comDtd = "<?xml version=\"1.0\"?><!DOCTYPE e [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                              "<e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\"><e:Body>"
                              "<n:ListaResponse xmlns:n=\"urn:teste\"><return>&x;</return></n:ListaResponse>"
                              "</e:Body></e:Envelope>";
    for (const QByteArray &ruim : {comDtd, QByteArray("{\"json\":1}"), QByteArray("<html><body>erro</body></html>"),
                                   envelope(QStringLiteral("<n:ListaResponse xmlns:n=\"urn:teste\">"))}) {
        try {
            readResponse(ruim, i, op);
            ADD_FAILURE() << "accepted: " << ruim.constData();
        } catch (const SoapFault &) {
            ADD_FAILURE() << "taken as a fault: " << ruim.constData();
        } catch (const platform::Exception &e) {
            EXPECT_FALSE(e.message().contains(QStringLiteral("root:")));
        }
    }
}

// Values nested past the limit are refused, not read down to the bottom of the stack; a reply is
// read in the charset its content type or its XML declaration names.
TEST(SoapRuntime, DeepNestingIsRefusedAndARepliesCharsetIsHonoured)
{
    const InterfaceInfo &i = interfaceDeTeste();
    const OperationInfo &op = *i.operation(QStringLiteral("Lista"));
    auto aninhado = [](int niveis) {
        QString abre, fecha;
        for (int n = 0; n < niveis; ++n) {
            abre += QStringLiteral("<a>");
            fecha.prepend(QStringLiteral("</a>"));
        }
        return QStringLiteral("<n:ListaResponse xmlns:n=\"urn:teste\"><return><item><chave>%1x%2</chave></item>"
                              "</return></n:ListaResponse>")
            .arg(abre, fecha);
    };
    // return, item and chave are three levels: 61 more stand at the limit
    EXPECT_EQ(readResponse(envelope(aninhado(kMaxDepth - 3)), i, op).items.size(), 1);
    for (const int niveis : {kMaxDepth - 2, 20000}) {
        try {
            readResponse(envelope(aninhado(niveis)), i, op);
            ADD_FAILURE() << niveis << " levels accepted";
        } catch (const platform::Exception &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("aninhados"))) << e.message().toStdString();
        }
    }

    const QString corpo = QStringLiteral(
        "<e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\"><e:Body><n:ListaResponse "
        "xmlns:n=\"urn:teste\"><return><item><chave>Frigorífico São José</chave></item></return></n:ListaResponse>"
        "</e:Body></e:Envelope>");
    const struct {
        const char *caso;
        QByteArray bytes, tipo;
    } casos[] = {
        {"by the XML declaration", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + corpo.toLatin1(), "text/xml"},
        {"by the content type", corpo.toLatin1(), "text/xml; charset=iso-8859-1"},
        {"the content type over the declaration", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + corpo.toLatin1(),
         "text/xml; charset=ISO-8859-1"},
        {"UTF-8", corpo.toUtf8(), {}},
    };
    for (const auto &c : casos) {
        const Value v = readResponse(c.bytes, i, op, c.tipo);
        ASSERT_EQ(v.items.size(), 1) << c.caso;
        EXPECT_EQ(v.items[0].memberText(QStringLiteral("chave")), QStringLiteral("Frigorífico São José")) << c.caso;
    }
}
