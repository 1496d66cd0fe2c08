#pragma once
// What every library registers of the transport-management contracts, read back from its
// registries after the load routine ran, against the catalogues and the service's own figures.
// Shared by the test programs of the three libraries.
#include "Catalogue.h"
#include "Transporte.h"
#include "soap/Registry.h"

#include <QProcess>
#include <QSet>
#include <gtest/gtest.h>

namespace registros {

using platform::soap::InvokableRegistry;
using platform::soap::RemotableTypeRegistry;
using platform::soap::TypeInfo;
using platform::soap::XsClass;
using platform::soap::XsKind;
using platform::soap::XsUnit;

// A unit's figures as the services' documents give them.
struct Figuras {
    const char *unidade;
    int operacoes;
    int classes; // data classes
    int enumeracoes;
    int arrays;
    int itens;            // item-name records of array members (-1: not given)
    int simples = 0;      // distinct types of a built-in one
    bool elemento = true; // every data class has its element class
};

inline const XsUnit *unidade(const char *nome)
{
    for (const XsUnit *u : UnidadesTransporte())
        if (QLatin1String(u->name) == QLatin1String(nome))
            return u;
    return nullptr;
}

// The unit's records in the registry, in registration order.
inline QList<const TypeInfo *> registrosDa(const XsUnit &u)
{
    QSet<const void *> meus;
    for (int i = 0; i < u.typeCount; ++i)
        meus.insert(u.types[i].description);
    QList<const TypeInfo *> out;
    for (const TypeInfo &t : RemotableTypeRegistry::instance().records())
        if (meus.contains(t.description))
            out << &t;
    return out;
}

inline int itensDa(const XsUnit &u)
{
    QSet<const void *> meus;
    for (int i = 0; i < u.typeCount; ++i)
        meus.insert(u.types[i].description);
    int n = 0;
    for (const auto &p : RemotableTypeRegistry::instance().propNames())
        n += meus.contains(p.cls);
    return n;
}

inline void verificaFiguras(const Figuras &f)
{
    SCOPED_TRACE(f.unidade);
    const XsUnit *u = unidade(f.unidade);
    ASSERT_TRUE(u);
    const auto &itf = InvokableRegistry::instance().interfaceInfo(QLatin1String(u->interfaceName));
    EXPECT_EQ(itf.operations.size(), f.operacoes);
    int dados = 0, elementos = 0, enumeracoes = 0, arrays = 0, simples = 0;
    for (const TypeInfo *t : registrosDa(*u)) {
        if (t->kind == TypeInfo::Kind::Class)
            ++(static_cast<const XsClass *>(t->description)->dataClass ? elementos : dados);
        else if (t->kind == TypeInfo::Kind::Enumeration)
            ++enumeracoes;
        else if (t->kind == TypeInfo::Kind::Simple)
            ++simples;
        else
            ++arrays;
    }
    EXPECT_EQ(dados, f.classes);
    EXPECT_EQ(elementos, f.elemento ? dados : 0);
    EXPECT_EQ(enumeracoes, f.enumeracoes);
    EXPECT_EQ(arrays, f.arrays);
    EXPECT_EQ(simples, f.simples);
    if (f.itens >= 0) {
        EXPECT_EQ(itensDa(*u), f.itens);
    }
    EXPECT_EQ(registrosDa(*u).size(), u->typeCount) << "every type of the unit is registered";
}

// Every type that a member, a parameter or a result names is registered; no two records of the
// unit share an XML name and namespace but a class and its element class.
inline void verificaReferencias(const XsUnit &u)
{
    SCOPED_TRACE(u.name);
    auto &types = RemotableTypeRegistry::instance();
    for (int i = 0; i < u.typeCount; ++i) {
        if (u.types[i].kind != XsKind::Class)
            continue;
        const auto *cls = static_cast<const XsClass *>(u.types[i].description);
        for (int m = 0; m < cls->memberCount; ++m) {
            const auto &member = cls->members[m];
            const void *named = member.cls  ? static_cast<const void *>(member.cls)
                                : member.en ? static_cast<const void *>(member.en)
                                            : static_cast<const void *>(member.arr);
            if (named) {
                EXPECT_TRUE(types.type(named)) << cls->name << "." << member.name;
            }
            if (member.arr && member.arr->itemClass) {
                EXPECT_TRUE(types.type(member.arr->itemClass)) << cls->name << "." << member.name;
            }
        }
    }
    QMap<QString, QList<const TypeInfo *>> porNome;
    for (const TypeInfo *t : registrosDa(u))
        porNome[t->xmlName + u'@' + t->typeNamespace + u'#' + QString::number(int(t->kind))] << t;
    for (auto it = porNome.cbegin(); it != porNome.cend(); ++it) {
        const auto &lista = it.value();
        if (lista.size() == 1)
            continue;
        ASSERT_EQ(lista.size(), 2) << it.key().toStdString();
        const auto *a = static_cast<const XsClass *>(lista[0]->description);
        const auto *b = static_cast<const XsClass *>(lista[1]->description);
        EXPECT_TRUE(b->dataClass == a || a->dataClass == b) << it.key().toStdString();
    }
    const auto &itf = InvokableRegistry::instance().interfaceInfo(QLatin1String(u.interfaceName));
    QSet<QString> nomes;
    for (const TypeInfo *t : registrosDa(u))
        nomes << t->name;
    for (const auto &op : itf.operations) {
        if (op.resultClass) {
            EXPECT_TRUE(types.type(op.resultClass)) << op.name.toStdString();
        }
        for (const auto &p : op.params) {
            if (p.kind == XsKind::Class || p.kind == XsKind::Array || p.kind == XsKind::Enumeration) {
                EXPECT_TRUE(nomes.contains(p.type)) << op.name.toStdString() << "." << p.name.toStdString();
            }
        }
    }
}

// The catalogues of the units, in registration order (a copy names a unit read before it).
inline std::vector<soapunits::Unit> catalogos()
{
    std::vector<soapunits::Unit> out;
    for (const XsUnit *u : UnidadesTransporte())
        out.push_back(soapunits::readCatalogue(
            std::string(ZORVA_SOURCE_DIR "/services/transport/") + u->name + ".catalogue", out));
    return out;
}

// The records follow the catalogue: each data class, then its element class, the enumerations
// and arrays where they stand; the operations in declared order.
inline void verificaOrdem(const XsUnit &u, const soapunits::Unit &cat)
{
    SCOPED_TRACE(u.name);
    QStringList esperado, registrado;
    for (const auto &t : cat.types) {
        esperado << QString::fromStdString(t.name);
        if (!t.element.empty())
            esperado << QString::fromStdString(t.element);
    }
    for (const TypeInfo *t : registrosDa(u))
        registrado << t->name;
    EXPECT_EQ(registrado, esperado);
    const auto &itf = InvokableRegistry::instance().interfaceInfo(QLatin1String(u.interfaceName));
    QStringList ops, opsCatalogo;
    for (const auto &op : itf.operations)
        ops << op.name;
    for (const auto &op : cat.operations)
        opsCatalogo << QString::fromStdString(op.name);
    EXPECT_EQ(ops, opsCatalogo);
}

// A second run of the load routine, and of a unit's initialization, registers nothing more.
inline void verificaSegundaCarga()
{
    auto &types = RemotableTypeRegistry::instance();
    const auto registros = types.records().size();
    const auto itens = types.propNames().size();
    QMap<QString, qsizetype> parametros;
    for (const XsUnit *u : UnidadesTransporte())
        parametros[QLatin1String(u->interfaceName)] =
            InvokableRegistry::instance().interfaceInfo(QLatin1String(u->interfaceName)).paramRecords.size();
    RegistraServicosTransporte();
    for (const XsUnit *u : UnidadesTransporte()) {
        u->initialization();
        u->finalization();
    }
    EXPECT_EQ(types.records().size(), registros);
    EXPECT_EQ(types.propNames().size(), itens);
    for (const XsUnit *u : UnidadesTransporte())
        EXPECT_EQ(InvokableRegistry::instance().interfaceInfo(QLatin1String(u->interfaceName)).paramRecords.size(),
                  parametros[QLatin1String(u->interfaceName)]);
}

// The built library holds the load routine its constructor calls (the full symbol table), and
// still exports only its entry points.
inline void verificaBiblioteca(const char *biblioteca)
{
    QProcess nm;
    nm.start(QStringLiteral("nm"), {QStringLiteral("-C"), QString::fromUtf8(biblioteca)});
    ASSERT_TRUE(nm.waitForFinished(120000));
    ASSERT_EQ(nm.exitCode(), 0);
    const QString simbolos = QString::fromUtf8(nm.readAllStandardOutput());
    EXPECT_TRUE(simbolos.contains(QStringLiteral(" RegistraServicosTransporte()")));
    for (const XsUnit *u : UnidadesTransporte())
        EXPECT_TRUE(simbolos.contains(QStringLiteral(" %1::Initialization()").arg(QLatin1String(u->name)))) << u->name;
    QProcess dinamicos;
    dinamicos.start(QStringLiteral("nm"),
                    {QStringLiteral("-D"), QStringLiteral("--defined-only"), QString::fromUtf8(biblioteca)});
    ASSERT_TRUE(dinamicos.waitForFinished(120000));
    EXPECT_FALSE(QString::fromUtf8(dinamicos.readAllStandardOutput()).contains(QStringLiteral("Registra")));
}

// One parameter's record as a test's table gives it.
struct Parametro {
    const char *interface, *operacao, *parametro;
    bool registrado;
    int flags;
    QString ns;
    const char *itens;
};

inline void verificaParametro(const Parametro &c)
{
    SCOPED_TRACE(std::string(c.operacao) + "." + c.parametro);
    const auto *op =
        InvokableRegistry::instance().interfaceInfo(QLatin1String(c.interface)).operation(QLatin1String(c.operacao));
    ASSERT_TRUE(op);
    const platform::soap::ParamInfo *p = nullptr;
    for (const auto &candidato : op->params)
        if (candidato.name == QLatin1String(c.parametro))
            p = &candidato;
    ASSERT_TRUE(p);
    EXPECT_EQ(p->registered, c.registrado);
    EXPECT_EQ(p->flags, c.flags);
    EXPECT_EQ(p->typeNamespace, c.ns);
    EXPECT_EQ(p->arrayItemName, QLatin1String(c.itens));
}

inline const Figuras kCargas{"WSCargas", 101, 234, 91, 89, 117};
inline const Figuras kFiguras[] = {
    kCargas,
    {"WSNFe", 34, 87, 50, 30, 32},
    {"WSCTe", 42, 119, 62, 49, -1},
    {"WSMDFe", 11, 47, 32, 17, 21},
    {"InvoiceCareServices1", 2, 0, 0, 0, 0, 2},
    {"WS_MDE", 9, 1, 0, 1, 0, 0, false},
    {"U_RoterizacaoVisilogWS", 3, 0, 0, 0, 0},
};

// The interfaces in the order the load routine registers them.
inline QStringList interfacesEmOrdem()
{
    return {QStringLiteral("ICargas"),
            QStringLiteral("INFe"),
            QStringLiteral("ICTe"),
            QStringLiteral("IMDFe"),
            QStringLiteral("InvoiceCareServicesSoap"),
            QStringLiteral("ISDM"),
            QStringLiteral("VisiLog_Rotas_PRO_WSSoap")};
}

} // namespace registros
