// The SOAP contracts as the cattle billing library registers them when it loads: the figures
// of each unit, the types its members and operations name, the order of the catalogues and of
// the units, each interface's registration, a second load, and the routine in the built library.
#include "Registros.h"
#include "Carga.h"

#include "WSCargas.h"

using platform::soap::InvokableRegistry;

TEST(Registros, CadaUnidadeTemAsFigurasDoServico)
{
    carregaBiblioteca();
    // A fatal assertion inside a helper ends only that helper's call, so a unit that cannot be
    // found is reported and the remaining units are still checked. A figure of -1, as WSCTe has
    // for its item names, skips that one comparison.
    for (const registros::Figuras &f : registros::kFiguras)
        registros::verificaFiguras(f);
    // Runs over the units the library lists and not over the table of figures, so a unit added
    // without figures still has its references checked. Member types are looked up in the whole
    // registry, but parameter types must be among the unit's own records.
    for (const platform::soap::XsUnit *u : UnidadesTransporte())
        registros::verificaReferencias(*u);
}

TEST(Registros, RegistrosSeguemOCatalogoEAOrdemDasUnidades)
{
    carregaBiblioteca();
    // Read in registration order, because a catalogue may refer to units read before it; each call
    // gets the list built so far.
    const std::vector<soapunits::Unit> catalogos = registros::catalogos();
    // Fatal, since the loop below uses one index for both lists and pairs them by position.
    ASSERT_EQ(catalogos.size(), size_t(UnidadesTransporte().size()));
    for (qsizetype i = 0; i < UnidadesTransporte().size(); ++i)
        registros::verificaOrdem(*UnidadesTransporte()[i], catalogos[i]);
    // The postal-code client first, as the library's constructor registers it, then the units.
    EXPECT_EQ(InvokableRegistry::instance().interfaceNames(),
              QStringList{QStringLiteral("ISDMCep")} + registros::interfacesEmOrdem());
    // Each unit's types after those of the unit before it.
    qsizetype fim = -1;
    // Taken by reference because positions are worked out below by subtracting addresses. That
    // holds only while the pointers from registrosDa lead into this same storage, so nothing may
    // be registered during the loop.
    const auto &records = platform::soap::RemotableTypeRegistry::instance().records();
    for (const platform::soap::XsUnit *u : UnidadesTransporte()) {
        const auto meus = registros::registrosDa(*u);
        // A unit can have no types at all, as U_RoterizacaoVisilogWS does. It has no first or last
        // record to compare, and the end of the unit before it stays in force for the next one.
        if (meus.isEmpty())
            continue;
        // The unit's records come back in registry order, so the first and last bound all of them.
        // If one unit ends at position 9, the next has to start at 10 or later, which rules out
        // any overlap between units.
        const qsizetype primeiro = meus.first() - records.data();
        EXPECT_GT(primeiro, fim) << u->name;
        fim = meus.last() - records.data();
    }
}

TEST(Registros, InterfaceDeCargas)
{
    carregaBiblioteca();
    const auto &itf = platform::soap::InvokableRegistry::instance().interfaceInfo(QStringLiteral("ICargas"));
    EXPECT_EQ(itf.guid, QStringLiteral("{84AE44A1-D31A-3469-0250-07F89224BC94}"));
    EXPECT_EQ(itf.targetNamespace, QStringLiteral("http://tempuri.org/"));
    EXPECT_EQ(itf.encoding, QStringLiteral("utf-8"));
    EXPECT_EQ(itf.style, platform::soap::Style::Document);
    // The action is the target namespace, the interface name, a slash and the operation name, put
    // together for the operation asked for.
    EXPECT_EQ(itf.soapAction(QStringLiteral("FecharCarga")), QStringLiteral("http://tempuri.org/ICargas/FecharCarga"));
    // The same number as the operations in the figures of WSCargas: here each operation has a
    // method record.
    EXPECT_EQ(itf.methodRecords, 101);
    // Every operation: its result "<name>Result", optional and nillable, read in VUD.WebService.
    int semParametros = 0;
    for (const auto &op : itf.operations) {
        EXPECT_EQ(op.returnName, op.name + QStringLiteral("Result"));
        EXPECT_EQ(op.returnFlags, 5);
        EXPECT_EQ(op.returnParamFlags, 4);
        EXPECT_EQ(op.returnNamespace, QStringLiteral("http://schemas.datacontract.org/2004/07/VUD.WebService"));
        // The comparison adds 1 for an operation without parameters and 0 for the others, so the
        // total checked after the loop is a count of operations.
        semParametros += op.params.isEmpty();
    }
    EXPECT_EQ(semParametros, 4);
    // The result record is the last of each operation's records.
    QString anterior;
    for (qsizetype i = 0; i < itf.paramRecords.size(); ++i) {
        const auto &r = itf.paramRecords[i];
        // Records of one operation stand together, so a group ends where the next record names
        // another operation or the list ends. The size test has to come first, as it keeps the
        // index i + 1 inside the list. An operation whose records were split into two groups would
        // fail too, because the first group would not end with its result.
        if (i + 1 == itf.paramRecords.size() || itf.paramRecords[i + 1].operation != r.operation) {
            EXPECT_EQ(r.name, r.operation + QStringLiteral("Result"));
        }
    }
    // Parameter records by the type rules, with the named exceptions.
    const registros::Parametro casos[] = {
        {"ICargas", "FecharCarga", "protocoloIntegracaoCarga", false, 0, "", ""},
        {"ICargas", "InformarSeparacaoMercadoria", "separacaoMercadoriaConfirmada", false, 0, "", ""},
        {"ICargas", "BuscarCargasPorTransportadorV2", "naoRetornarCargasComplementares", true, 4, "", ""},
        {"ICargas", "EncerrarCarga", "ObservacaoEncerramento", true, 4, "", ""},
        {"ICargas", "AgruparCargas", "ProtocoloCargas", true, 4,
         "http://schemas.microsoft.com/2003/10/Serialization/Arrays", "int"},
        {"ICargas", "AverbarCarga", "forma", true, 0, "http://schemas.datacontract.org/2004/07/Dominio.Enumeradores",
         ""},
        {"ICargas", "AverbarCarga", "novoValorMercadoria", false, 0, "", ""},
        {"ICargas", "CriarFaixaTemperatura", "faixaInicial", false, 0, "", ""},
        {"ICargas", "AtualizarFaixaTemperatura", "faixaInicial", true, 4, "", ""},
        {"ICargas", "BuscarDocumentacao", "protocolo", true, 4,
         "http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.Embarcador.Documentos", ""},
        {"ICargas", "ConfirmarFrete", "protocolo", true, 4,
         "http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.WebService.Carga", ""},
        {"ICargas", "ConfirmarIntegracaoCargaTransportador", "protocolo", false, 0, "", ""},
        {"ICargas", "AtualizarPLPeObejtoPostalCorreios", "postagensCorreios", true, 4,
         "http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.WebService.Carga", "PostagemCorreios"},
    };
    // A parameter's name alone does not settle its record, so each row names the operation as
    // well. faixaInicial has no record in CriarFaixaTemperatura but has one in
    // AtualizarFaixaTemperatura, and protocolo takes two different namespaces and, in a third
    // operation, no record at all.
    for (const registros::Parametro &c : casos)
        registros::verificaParametro(c);
}

TEST(Registros, InterfacesDosOutrosServicos)
{
    carregaBiblioteca();
    using platform::soap::Style;
    // What each remaining interface must have been registered with. Zero method records does not
    // mean zero operations: ISDM has none, yet its operations are looked up further down.
    struct Interface {
        const char *nome, *guid, *ns;
        Style estilo;
        int metodos, parametros; // method and parameter records (-1: not counted here)
    } interfaces[] = {
        {"INFe", "{962A44B6-80C1-3A54-84D7-09A893F36BCC}", "http://tempuri.org/", Style::Document, 34, 82},
        {"ICTe", "{34419398-8DEB-8BCA-3692-08ABF2F5E622}", "http://tempuri.org/", Style::Document, 42, -1},
        {"IMDFe", "{5C66A51F-2581-396D-29FE-2EF0CA825275}", "http://tempuri.org/", Style::Document, 11, -1},
        {"InvoiceCareServicesSoap", "{FD8528D2-28B5-6B58-DB7B-2B480F856475}", "http://tempuri.org/", Style::Document, 0,
         0},
        {"ISDM", "{6607CE3B-B9F4-6F4A-23F9-A2B5F01AC181}", "urn:U_SDM-ISDM", Style::Rpc, 0, 0},
        {"VisiLog_Rotas_PRO_WSSoap", "{9077118E-58D1-808B-0617-66BCB229FBDB}", "http://tempuri.org/", Style::Document,
         0, 0},
    };
    for (const Interface &i : interfaces) {
        SCOPED_TRACE(i.nome);
        const auto &itf = InvokableRegistry::instance().interfaceInfo(QLatin1String(i.nome));
        EXPECT_EQ(itf.guid, QLatin1String(i.guid));
        EXPECT_EQ(itf.targetNamespace, QLatin1String(i.ns));
        EXPECT_EQ(itf.encoding, QStringLiteral("utf-8"));
        // ISDM is the only row with the rpc style, and the only one whose namespace is not the
        // common default.
        EXPECT_EQ(itf.style, i.estilo);
        EXPECT_EQ(itf.methodRecords, i.metodos);
        // A negative figure would never match a size, so those rows leave the comparison out.
        if (i.parametros >= 0) {
            EXPECT_EQ(itf.paramRecords.size(), i.parametros);
        }
        for (const auto &op : itf.operations) {
            // Without a method record the result is read under the default name.
            EXPECT_EQ(op.returnName, i.metodos ? op.name + QStringLiteral("Result") : QStringLiteral("return"));
        }
    }
    // Parameter records by the rules of each interface.
    const QString dc = QStringLiteral("http://schemas.datacontract.org/2004/07/");
    // Rows without a record also expect zero flags, no namespace and no item name. The reverse
    // does not hold: observacao and dataEntregaNotaCliente are registered with flags and still
    // have no namespace, so each field is compared separately.
    const registros::Parametro casos[] = {
        {"INFe", "EnvioNFeColeta", "taraContainer", false, 0, {}, ""},
        {"INFe", "EnvioNFeColeta", "listaLacres", true, 4,
         QStringLiteral("http://schemas.microsoft.com/2003/10/Serialization/Arrays"), "string"},
        {"INFe", "EnviarStreamImagemCanhoto", "imagem", true, 0, QStringLiteral("http://schemas.microsoft.com/Message"),
         ""},
        {"INFe", "EnviarImagemCanhoto", "dataEntregaNotaCliente", true, 4, {}, ""},
        {"INFe", "VincularNotaFiscal", "listaNotasFiscaisChaves", true, 4,
         dc + QStringLiteral("Dominio.ObjetosDeValor.Embarcador.NFe"), "NotaFiscalChave"},
        {"INFe", "RemoverNotaFiscal", "notaFiscal", true, 4,
         dc + QStringLiteral("Dominio.ObjetosDeValor.WebService.Carga"), ""},
        {"ICTe", "QuitarTituloCTe", "valorAcrescimo", false, 0, {}, ""},
        {"ICTe", "QuitarTituloCTe", "observacao", true, 4, {}, ""},
        {"ICTe", "IntegrarDadosCTesAnteriores", "Ctes", true, 4,
         dc + QStringLiteral("Dominio.ObjetosDeValor.Embarcador.CTe"), "CTe"},
        {"ICTe", "BuscarCTes", "tipoDocumentoRetorno", true, 0,
         dc + QStringLiteral("Dominio.ObjetosDeValor.Embarcador.Enumeradores"), ""},
        {"ICTe", "EnviarArquivoXMLCTe", "arquivo", true, 0, QStringLiteral("http://schemas.microsoft.com/Message"), ""},
        {"IMDFe", "AtualizarSituacaoMDFeAquaviario", "statusMDFe", true, 0, dc + QStringLiteral("Dominio.Enumeradores"),
         ""},
        {"IMDFe", "AtualizarSituacaoMDFeAquaviario", "dataEvento", false, 0, {}, ""},
        {"IMDFe", "SolicitarEmissaoMDFe", "mdfeManual", true, 4,
         dc + QStringLiteral("Dominio.ObjetosDeValor.WebService.MDFe"), ""},
        {"InvoiceCareServicesSoap", "ObterDadosNFe", "Password", false, 0, {}, ""},
        {"ISDM", "ConsultaNotasDestinadas", "customwhere", false, 0, {}, ""},
    };
    // Each call traces its operation and parameter, so a failure names the row it came from.
    for (const registros::Parametro &c : casos)
        registros::verificaParametro(c);
    // The rpc interface: in-out and out parameters, a byte result and a procedure.
    const auto &isdm = InvokableRegistry::instance().interfaceInfo(QStringLiteral("ISDM"));
    QStringList direcoes;
    // The operation comes back as a pointer into the registry, so its parameters outlive the
    // temporary name used to find it. The directions are collected as numbers in declared order,
    // which lets one comparison cover both their count and their sequence.
    for (const auto &p : isdm.operation(QStringLiteral("AS_GetRecords"))->params)
        direcoes << QString::number(int(p.direction));
    // Four plain inputs, then two in-out parameters, then one out parameter.
    EXPECT_EQ(direcoes, QStringList({"0", "0", "0", "0", "1", "1", "2"}));
    EXPECT_EQ(isdm.operation(QStringLiteral("XmlArmazenado"))->returnType, QStringLiteral("unsignedByte"));
    // A procedure is told from a function by its empty return type.
    EXPECT_TRUE(isdm.operation(QStringLiteral("AS_Execute"))->returnType.isEmpty());
    // The result types of the NF-e data service: two distinct texts in the service namespace.
    const auto &types = platform::soap::RemotableTypeRegistry::instance();
    // Looked up by name here, while the other checks look types up by the address of their
    // description. Both records must exist separately, each under its own XML name.
    for (const char *nome : {"ObterDadosNFeResult", "ObterListagemNFeResult"}) {
        const auto *t = types.type(QLatin1String(nome));
        ASSERT_TRUE(t) << nome;
        EXPECT_EQ(t->kind, platform::soap::TypeInfo::Kind::Simple);
        EXPECT_EQ(t->xmlName, QLatin1String(nome));
        EXPECT_EQ(t->typeNamespace, QStringLiteral("http://tempuri.org/"));
    }
    // The structure's namespace is not that of the interface using the same prefix, which ends in
    // -ISDM, so a type's namespace cannot be taken from its interface.
    const auto *nfe = types.type(QStringLiteral("NFeStruct"));
    ASSERT_TRUE(nfe);
    EXPECT_EQ(nfe->typeNamespace, QStringLiteral("urn:U_SDM"));
}

TEST(Registros, SegundaCargaNaoRegistraNada)
{
    // The first load has to be complete before the helper takes its counts. It then runs the load
    // routine again, and the initialization and finalization of each unit, and expects the same
    // number of types, item names and parameter records per interface. The registries are shared
    // by the whole program, so any growth would also upset the exact figures checked by the other
    // tests.
    carregaBiblioteca();
    registros::verificaSegundaCarga();
}

TEST(Registros, BibliotecaGuardaARotinaDeCarga)
{
    // Works on the library file and not on the loaded registries, so no load call comes first. It
    // runs the nm tool, which must be on the path, and waits up to two minutes for each run. The
    // load routine has to show in the full symbol table, so a stripped library fails, while no
    // dynamic symbol may contain its prefix.
    registros::verificaBiblioteca(ZORVA_CATTLEBILLING_PATH);
}
