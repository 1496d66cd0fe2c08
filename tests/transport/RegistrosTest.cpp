// The transport-management contracts as the cattle billing library registers them when it
// loads: the figures of each unit, the types its members and operations name, the order of the
// catalogue, a second load, and the routine in the built library.
#include "Registros.h"

#include "WSCargas.h"

namespace {

QString catalogo(const char *unidade)
{
    return QStringLiteral(ZORVA_SOURCE_DIR "/services/transport/%1.catalogue").arg(QLatin1String(unidade));
}

} // namespace

TEST(Registros, UnidadeDeCargasTemAsFigurasDoServico)
{
    RegistraServicosTransporte();
    registros::verificaFiguras(registros::kCargas);
    registros::verificaReferencias(WSCargas::kUnit);
}

TEST(Registros, RegistrosSeguemOCatalogo)
{
    RegistraServicosTransporte();
    for (const platform::soap::XsUnit *u : UnidadesTransporte())
        registros::verificaOrdem(*u, catalogo(u->name));
}

TEST(Registros, InterfaceDeCargas)
{
    RegistraServicosTransporte();
    const auto &itf = platform::soap::InvokableRegistry::instance().interfaceInfo(QStringLiteral("ICargas"));
    EXPECT_EQ(itf.guid, QStringLiteral("{84AE44A1-D31A-3469-0250-07F89224BC94}"));
    EXPECT_EQ(itf.targetNamespace, QStringLiteral("http://tempuri.org/"));
    EXPECT_EQ(itf.encoding, QStringLiteral("utf-8"));
    EXPECT_EQ(itf.style, platform::soap::Style::Document);
    EXPECT_EQ(itf.soapAction(QStringLiteral("FecharCarga")), QStringLiteral("http://tempuri.org/ICargas/FecharCarga"));
    EXPECT_EQ(itf.methodRecords, 101);
    // Every operation: its result "<name>Result", optional and nillable, read in VUD.WebService.
    int semParametros = 0;
    for (const auto &op : itf.operations) {
        EXPECT_EQ(op.returnName, op.name + QStringLiteral("Result"));
        EXPECT_EQ(op.returnFlags, 5);
        EXPECT_EQ(op.returnParamFlags, 4);
        EXPECT_EQ(op.returnNamespace, QStringLiteral("http://schemas.datacontract.org/2004/07/VUD.WebService"));
        semParametros += op.params.isEmpty();
    }
    EXPECT_EQ(semParametros, 4);
    // The result record is the last of each operation's records.
    QString anterior;
    for (qsizetype i = 0; i < itf.paramRecords.size(); ++i) {
        const auto &r = itf.paramRecords[i];
        if (i + 1 == itf.paramRecords.size() || itf.paramRecords[i + 1].operation != r.operation)
            EXPECT_EQ(r.name, r.operation + QStringLiteral("Result"));
    }
    // Parameter records by the type rules, with the named exceptions.
    struct Caso {
        const char *operacao, *parametro;
        bool registrado;
        int flags;
        const char *ns, *itens;
    } casos[] = {
        {"FecharCarga", "protocoloIntegracaoCarga", false, 0, "", ""},
        {"InformarSeparacaoMercadoria", "separacaoMercadoriaConfirmada", false, 0, "", ""},
        {"BuscarCargasPorTransportadorV2", "naoRetornarCargasComplementares", true, 4, "", ""},
        {"EncerrarCarga", "ObservacaoEncerramento", true, 4, "", ""},
        {"AgruparCargas", "ProtocoloCargas", true, 4, "http://schemas.microsoft.com/2003/10/Serialization/Arrays",
         "int"},
        {"AverbarCarga", "forma", true, 0, "http://schemas.datacontract.org/2004/07/Dominio.Enumeradores", ""},
        {"AverbarCarga", "novoValorMercadoria", false, 0, "", ""},
        {"CriarFaixaTemperatura", "faixaInicial", false, 0, "", ""},
        {"AtualizarFaixaTemperatura", "faixaInicial", true, 4, "", ""},
        {"BuscarDocumentacao", "protocolo", true, 4,
         "http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.Embarcador.Documentos", ""},
        {"ConfirmarFrete", "protocolo", true, 4,
         "http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.WebService.Carga", ""},
        {"ConfirmarIntegracaoCargaTransportador", "protocolo", false, 0, "", ""},
        {"AtualizarPLPeObejtoPostalCorreios", "postagensCorreios", true, 4,
         "http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.WebService.Carga", "PostagemCorreios"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.operacao) + "." + c.parametro);
        const auto *op = itf.operation(QLatin1String(c.operacao));
        ASSERT_TRUE(op);
        const platform::soap::ParamInfo *p = nullptr;
        for (const auto &candidato : op->params)
            if (candidato.name == QLatin1String(c.parametro))
                p = &candidato;
        ASSERT_TRUE(p);
        EXPECT_EQ(p->registered, c.registrado);
        EXPECT_EQ(p->flags, c.flags);
        EXPECT_EQ(p->typeNamespace, QLatin1String(c.ns));
        EXPECT_EQ(p->arrayItemName, QLatin1String(c.itens));
    }
}

TEST(Registros, SegundaCargaNaoRegistraNada)
{
    RegistraServicosTransporte();
    registros::verificaSegundaCarga();
}

TEST(Registros, BibliotecaGuardaARotinaDeCarga)
{
    registros::verificaBiblioteca(ZORVA_CATTLEBILLING_PATH);
}
