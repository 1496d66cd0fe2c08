// The message model of the generated units: what a message object writes after each kind of
// assignment, how a reply fills one, and which objects its destruction frees.
#include "Carga.h"
#include "WSCargas.h"
#include "Xml.h"

#include "soap/Envelope.h"
#include "soap/Registry.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace WSCargas;
using platform::soap::RemotableXS;
using platform::soap::XSDateTime;
using platform::soap::XSDecimal;
using platform::soap::XsObject;

using xml::dc;
using xml::kServico;

namespace {

// The message as the writer writes it (the element named by its XML type, in its namespace).
xml::Elemento escrito(const XsObject &o)
{
    // The registry is keyed by the address of the class description, so the lookup needs the
    // object's unit to be registered already. The result is dereferenced at once, and an object of
    // an unregistered class cannot be passed here.
    const auto *t = platform::soap::RemotableTypeRegistry::instance().type(&o.xsClass());
    return xml::raiz(platform::soap::writeLiteralElement(t->typeNamespace, t->xmlName, o.toValue()));
}

// GoogleTest builds a new fixture for each test, so the load call in SetUp runs several times in
// one process and has to be repeatable.
class ModeloMensagens : public ::testing::Test {
protected:
    void SetUp() override { carregaBiblioteca(); }
};

} // namespace

TEST_F(ModeloMensagens, OQueCadaAtribuicaoEscreve)
{
    // One row of the table: an object to build, the exact elements it must write, and an optional
    // closer look at them.
    struct Caso {
        const char *nome;
        // Hands over a new object. The loop below owns it and deletes it through the base class.
        std::function<XsObject *()> monta;
        QStringList membros; // the member elements written, in order
        // May be left empty when the list of names already says everything.
        std::function<void(const xml::Elemento &)> confere;
    };
    const Caso casos[] = {
        {"objeto novo: nenhum membro, nem os de valor zero", [] { return new Veiculo4; }, {}, {}},
        {"valor zero e texto vazio, atribuídos, são escritos",
         [] {
             // The three values equal what an unassigned member would hold, so only the record of
             // the assignment can bring them into the message. The calls run Placa,
             // KilometragemAtual, PossuiRastreador, while the expected list begins with
             // KilometragemAtual: the output order does not depend on the order of the calls.
             auto *v = new Veiculo4;
             v->SetPlaca(QString());
             v->SetKilometragemAtual(0);
             v->SetPossuiRastreador(false);
             return v;
         },
         {"KilometragemAtual", "Placa", "PossuiRastreador"},
         [](const xml::Elemento &e) {
             EXPECT_EQ(e.filho("KilometragemAtual")->texto, "0");
             EXPECT_TRUE(e.filho("Placa")->texto.isEmpty());
             EXPECT_FALSE(e.filho("Placa")->nil);
             EXPECT_EQ(e.filho("PossuiRastreador")->texto, "false");
         }},
        {"array vazio atribuído é escrito sem itens",
         [] {
             auto *v = new Veiculo4;
             // An assigned empty array still yields its own element, with no children. Leaving the
             // setter out would yield no element, as in the first case.
             v->SetReboques({});
             return v;
         },
         {"Reboques"},
         [](const xml::Elemento &e) { EXPECT_TRUE(e.filho("Reboques")->filhos.isEmpty()); }},
        {"membro de objeto atribuído sem objeto é nil",
         [] {
             auto *c = new CTe3;
             // Null is a value here: assigning it writes the element marked nil, whereas a member
             // that was never assigned is left out.
             c->SetModalAereo(nullptr);
             return c;
         },
         {"ModalAereo"},
         [](const xml::Elemento &e) { EXPECT_TRUE(e.filho("ModalAereo")->nil); }},
        {"decimal anulável atribuído sem objeto é nil",
         [] {
             auto *m = new ModalDutoviario2;
             // The decimal is passed as an object pointer, which is what lets a null be told apart
             // from a zero.
             m->SetValorTarifa(nullptr);
             return m;
         },
         {"ValorTarifa"},
         [](const xml::Elemento &e) { EXPECT_TRUE(e.filho("ValorTarifa")->nil); }},
        {"reserva: membros obrigatórios e simples escritos sem atribuição, na ordem listada",
         [] { return new Booking2; },
         {"ProtocolReferenceIntegration", "ClientReference", "Reference", "ModeOfTransport", "TypeOfTransport",
          "Status", "Portage", "Container"},
         [](const xml::Elemento &e) {
             // No setter ran, yet eight elements appear. They differ in form: the number is
             // written as 0, Status is nil, and Reference is present without being nil.
             EXPECT_EQ(e.filho("ModeOfTransport")->texto, "0");
             EXPECT_TRUE(e.filho("Status")->nil);
             EXPECT_FALSE(e.filho("Reference")->nil);
         }},
        {"itens de array com o nome registrado, no namespace do array",
         [] {
             // The inner vehicle belongs to the outer one once it is in the array, so the loop's
             // single delete frees both.
             auto *v = new Veiculo4;
             auto *reboque = new Veiculo4;
             reboque->SetPlaca(QStringLiteral("ABC1D23"));
             v->SetReboques({reboque});
             return v;
         },
         {"Reboques"},
         [](const xml::Elemento &e) {
             const auto *item = xml::em(e, {"Reboques", "Veiculo"});
             ASSERT_TRUE(item);
             // The loop compares namespaces only for the direct children of the message, so an
             // item one level further down needs its own check.
             EXPECT_EQ(item->ns, dc("Dominio.ObjetosDeValor.Embarcador.Frota"));
             EXPECT_EQ(item->filho("Placa")->texto, "ABC1D23");
         }},
        {"enumeração pelo nome do valor, em UTF-8",
         [] {
             auto *d = new DadosBancarios2;
             // The identifier has no cedilla but the expected text does, so the written name must
             // come from the registered value names and not from the C++ identifier.
             d->SetTipoContaBanco(TipoContaBanco::Poupanca);
             return d;
         },
         {"TipoContaBanco"},
         [](const xml::Elemento &e) { EXPECT_EQ(e.filho("TipoContaBanco")->texto, "Poupança"); }},
        {"arrays de enumeração e de valores sem tipo",
         [] {
             auto *p = new CargaIntegracao2;
             // Two values give two items under the same element name, in the order assigned: index
             // 0 is Terca and index 1 is Sabado. The items take the namespace of the enumeration.
             p->SetDiasRestricaoEntrega({DiaSemana::Terca, DiaSemana::Sabado});
             return p;
         },
         {"DiasRestricaoEntrega"},
         [](const xml::Elemento &e) {
             const auto *dias = e.filho("DiasRestricaoEntrega");
             EXPECT_EQ(dias->nomes(), QStringList({"DiaSemana", "DiaSemana"}));
             EXPECT_EQ(dias->filhos[1].texto, "Sabado");
             EXPECT_EQ(dias->filhos[0].ns, dc("Dominio.ObjetosDeValor.Embarcador.Enumeradores"));
         }},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        std::unique_ptr<XsObject> o(c.monta());
        const xml::Elemento e = escrito(*o);
        // Comparing the whole list catches a missing element, an extra one and a wrong order
        // together.
        EXPECT_EQ(e.nomes(), c.membros);
        for (const auto &m : e.filhos)
            EXPECT_EQ(m.ns, e.ns) << m.nome.toStdString();
        // Calling an empty std::function throws std::bad_function_call, and the first row has no
        // check of its own.
        if (c.confere)
            c.confere(e);
    }
}

TEST_F(ModeloMensagens, MesmoNomeXmlEmDoisNamespacesSaoTiposDistintos)
{
    Protocolos3 documentos;
    // The value is above 4294967296, the range of 32 bits. Cut to 32 bits it would come out as
    // 705032704, so the texts and the read-back below prove the full width.
    documentos.SetProtocolo(5000000000LL);
    Protocolos4 carga;
    carga.SetprotocoloIntegracaoCarga(7);
    const xml::Elemento a = escrito(documentos), b = escrito(carga);
    EXPECT_EQ(a.nome, "Protocolos");
    EXPECT_EQ(b.nome, "Protocolos");
    EXPECT_EQ(a.ns, dc("Dominio.ObjetosDeValor.Embarcador.Documentos"));
    EXPECT_EQ(b.ns, dc("Dominio.ObjetosDeValor.WebService.Carga"));
    EXPECT_EQ(a.filho("Protocolo")->texto, "5000000000");
    EXPECT_EQ(b.nomes(), QStringList({"protocoloIntegracaoCarga"}));
    // Read back, a 64-bit protocol stays as it was.
    Protocolos3 lido;
    lido.fromValue(documentos.toValue());
    EXPECT_EQ(lido.Protocolo(), 5000000000LL);
}

TEST_F(ModeloMensagens, LeituraAtribuiPelosSettersEMarcaSoOsPresentes)
{
    auto *fonte = new Veiculo4;
    fonte->SetPlaca(QStringLiteral("XYZ9A87"));
    // Zero again, so that the reading side has to record presence apart from the value.
    fonte->SetTara(0);
    fonte->SetTipoRodado(TipoRodado::CavaloMecanico);
    fonte->SetModelo(nullptr);
    auto *motorista = new Motorista6;
    fonte->SetMotoristas({motorista});
    // Takes over the source with everything attached to it, the driver included. The object read
    // below is destroyed separately and frees its own members.
    std::unique_ptr<XsObject> dono(fonte);
    Veiculo4 lido;
    lido.fromValue(fonte->toValue());
    EXPECT_TRUE(lido.Placa_Specified());
    EXPECT_EQ(lido.Placa(), "XYZ9A87");
    EXPECT_TRUE(lido.Tara_Specified());
    EXPECT_EQ(lido.TipoRodado(), TipoRodado::CavaloMecanico);
    EXPECT_TRUE(lido.Modelo_Specified());
    EXPECT_EQ(lido.Modelo(), nullptr);
    ASSERT_EQ(lido.Motoristas().size(), 1);
    // Both vehicles free their drivers, so reading has to create a new one. A shared pointer would
    // be deleted twice.
    EXPECT_NE(lido.Motoristas()[0], motorista);
    EXPECT_FALSE(lido.Renavam_Specified());
    EXPECT_FALSE(lido.Ativo_Specified());
}

TEST_F(ModeloMensagens, DestruicaoLiberaCadaObjetoPossuidoUmaVez)
{
    // The counter runs for the whole process and earlier tests have already raised it, so only
    // differences are compared.
    const long antes = RemotableXS::destroyed();
    auto *cte = new CTe3;
    auto *container = new ModalAquaviarioContainer2;
    container->SetDocumentos({new ModalAquaviarioContainerDocumento2, new ModalAquaviarioContainerDocumento2});
    // Attached to a document inside the container, so it is freed only if destruction goes down
    // through both arrays.
    container->Documentos()[1]->SetUnidadeMedidaRateada(new XSDecimal(platform::Decimal::fromText(u"1.5")));
    cte->SetContainers({container});
    cte->SetObservacoesContribuinte({new Observacao3, new Observacao3});
    cte->SetObservacoesFisco({new Observacao3});
    cte->SetObservacoesGeral(new Observacao3);
    auto *frete = new FreteValor2;
    frete->SetFreteProprio(new XSDecimal(platform::Decimal::fromText(u"10.25")));
    frete->SetComponentesAdicionais({new ComponenteAdicional2});
    cte->SetValorFrete(frete);
    cte->SetDataCancelamento(new XSDateTime(QStringLiteral("2026-03-01T10:00:00")));
    cte->SetDataEmissao(new XSDateTime(QStringLiteral("2026-02-28T09:30:00-03:00")));
    cte->SetNFEs({nullptr}); // an empty slot frees nothing
    // In order: the CTe, the container, its 2 documents, the decimal 1.5, 2 notes for the
    // contributor, 1 for the tax office, 1 general, the freight, the decimal 10.25, the component
    // and 2 dates, 14 in all. A lower difference means a leak, a higher one a double delete.
    const long criados = 1 + 1 + 2 + 1 + 2 + 1 + 1 + 1 + 1 + 1 + 2;
    delete cte;
    EXPECT_EQ(RemotableXS::destroyed() - antes, criados);

    // A replaced member stays alive: whoever replaced it frees it.
    auto *velho = new Pessoa2;
    auto *novo = new Pessoa2;
    auto *protocolo = new Protocolos4;
    protocolo->SetDestinatario(velho);
    // The setter only swaps the pointer. Deleting the message must therefore count 2, itself and
    // the new person; a count of 3 would mean the old one went with it.
    protocolo->SetDestinatario(novo);
    const long meio = RemotableXS::destroyed();
    delete protocolo;
    EXPECT_EQ(RemotableXS::destroyed() - meio, 2);
    velho->SetNomeFantasia(QStringLiteral("ainda vivo"));
    EXPECT_EQ(velho->NomeFantasia(), "ainda vivo");
    delete velho;

    // Arrays of strings, ints, enumeration values and untyped values hold no objects.
    const long simples = RemotableXS::destroyed();
    auto *tipo = new TipoCargaEmbarcador2;
    tipo->SetCNPJsDoTipoCargaNoEmbarcador({QStringLiteral("1"), QStringLiteral("2")});
    auto *pedido = new CargaIntegracao2;
    pedido->SetDiasRestricaoEntrega({DiaSemana::Domingo});
    auto *cliente = new Cliente2;
    cliente->SetCidades({QVariant(1), QVariant(QStringLiteral("x"))});
    auto *pagina = new PaginacaoOfint2;
    pagina->SetItens({1, 2, 3});
    delete tipo;
    delete pedido;
    delete cliente;
    delete pagina;
    // Only the four messages count, although their arrays hold seven items between them.
    EXPECT_EQ(RemotableXS::destroyed() - simples, 4);
}

TEST_F(ModeloMensagens, ClassesDeElementoSaoRegistradasComOMesmoTipoXml)
{
    auto &types = platform::soap::RemotableTypeRegistry::instance();
    int pares = 0;
    for (const auto &t : types.records()) {
        // The description is an untyped pointer whose real type depends on the kind, so the cast
        // below is valid only for class records.
        if (t.kind != platform::soap::TypeInfo::Kind::Class)
            continue;
        const auto *cls = static_cast<const platform::soap::XsClass *>(t.description);
        // Only an element class points to a data class; a data class has null here and is skipped.
        if (!cls->dataClass)
            continue;
        const auto *dados = types.type(cls->dataClass);
        ASSERT_TRUE(dados);
        EXPECT_EQ(t.xmlName, dados->xmlName);
        EXPECT_EQ(t.typeNamespace, dados->typeNamespace);
        ++pares;
    }
    // WSCargas alone has 234 data classes, each with its element class. The registry also holds
    // the other units, hence a lower bound.
    EXPECT_GE(pares, 234);
    // A few element classes whose names do not follow their data class.
    EXPECT_EQ(QLatin1String(Veiculo4::kXsClass.xmlName), QLatin1String("Veiculo"));
    // An element object reports the description of its data class, so code that looks a type up
    // through xsClass() reaches the data class record.
    std::unique_ptr<XsObject> elemento(new Veiculo2);
    EXPECT_EQ(&elemento->xsClass(), &Veiculo4::kXsClass);
}
