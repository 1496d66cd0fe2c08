// The unit generator's checks of a copy: a type that a unit declares as identical to one of an
// earlier unit takes that definition, and a copy whose own text differs from it (members, their
// order, types, marks or item names; an enumeration's values; an array's item) stops the build
// with the file and line of the claim.
#include "Catalogue.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The earlier unit: a class with a string, an enumeration, an array and an object member.
const char *const kOriginal = R"(unit Origem
interface IOrigem
  guid {00000000-0000-0000-0000-000000000001}
  namespace service
  action service "IOrigem/%operationName%"
  style document
step
enum Situacao xml "Situacao" ns "Dominio.Enumeradores" values Aberta Fechada
array ArrayOfstring xml "ArrayOfstring" ns arrays of string items "string"
class Pais2 element Pais xml "Pais" ns "Dominio.Localidade"
  Sigla string
class Porto3 element Porto xml "Porto" ns "Dominio.Carga"
  Nome string
  Situacao Situacao
  Codigos ArrayOfstring items "string"
  Pais Pais2
)";

// The later unit's head and the types every copy of Porto needs.
QString copia(const QString &tipos)
{
    return QStringLiteral(R"(unit Copia
interface ICopia
  guid {00000000-0000-0000-0000-000000000002}
  namespace service
  action service "ICopia/%operationName%"
  style document
step
enum Situacao same Origem.Situacao
array ArrayOfstring same Origem.ArrayOfstring
class Pais4 element Pais same Origem.Pais2
)") + tipos;
}

class Catalogo : public ::testing::Test {
protected:
    std::string escreve(const QString &nome, const QString &texto)
    {
        const QString caminho = dir.filePath(nome);
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto.toUtf8());
        return caminho.toStdString();
    }
    // The later unit read after the earlier one; the generator's refusal, empty when accepted.
    std::string le(const QString &tipos, soapunits::Unit *lida = nullptr)
    {
        const soapunits::Unit origem = soapunits::readCatalogue(escreve("Origem.catalogue", kOriginal), {});
        try {
            soapunits::Unit u = soapunits::readCatalogue(escreve("Copia.catalogue", copia(tipos)), {origem});
            if (lida)
                *lida = u;
            return {};
        } catch (const soapunits::CatalogueError &e) {
            return e.what();
        }
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(Catalogo, CopiaPorReferenciaTomaADefinicaoComOsTiposDaUnidade)
{
    soapunits::Unit u;
    ASSERT_EQ(le(QStringLiteral("class Porto2 element Porto same Origem.Porto3\n"), &u), "");
    const soapunits::Type *porto = u.find("Porto2");
    ASSERT_TRUE(porto);
    EXPECT_EQ(porto->xml, "Porto");
    EXPECT_EQ(porto->ns.path, "Dominio.Carga");
    ASSERT_EQ(porto->members.size(), 4u);
    EXPECT_EQ(porto->members[3].type, "Pais4") << "the member names this unit's class of XML type Pais";
    EXPECT_EQ(u.find("Situacao")->values, (std::vector<std::string>{"Aberta", "Fechada"}));
}

TEST_F(Catalogo, CopiaAlteradaParaOBuild)
{
    struct Caso {
        const char *alteracao;
        const char *tipos;
        const char *recusa; // part of the generator's message
    };
    const Caso casos[] = {
        {"texto igual ao original",
         "class Porto2 element Porto same Origem.Porto3\n  Nome string\n  Situacao Situacao\n"
         "  Codigos ArrayOfstring items \"string\"\n  Pais Pais4\n",
         ""},
        {"membro a menos",
         "class Porto2 element Porto same Origem.Porto3\n  Nome string\n  Situacao Situacao\n"
         "  Codigos ArrayOfstring items \"string\"\n",
         "Copia.catalogue:11: Porto2 is not identical to Origem.Porto3: the number of members differs"},
        {"ordem trocada",
         "class Porto2 element Porto same Origem.Porto3\n  Situacao Situacao\n  Nome string\n"
         "  Codigos ArrayOfstring items \"string\"\n  Pais Pais4\n",
         "member Situacao differs from Nome"},
        {"marca diferente",
         "class Porto2 element Porto same Origem.Porto3\n  Nome string\n  Situacao Situacao nillable\n"
         "  Codigos ArrayOfstring items \"string\"\n  Pais Pais4\n",
         "member Situacao differs"},
        {"tipo diferente",
         "class Porto2 element Porto same Origem.Porto3\n  Nome string\n  Situacao int\n"
         "  Codigos ArrayOfstring items \"string\"\n  Pais Pais4\n",
         "member Situacao differs"},
        {"nome de item diferente",
         "class Porto2 element Porto same Origem.Porto3\n  Nome string\n  Situacao Situacao\n"
         "  Codigos ArrayOfstring items \"str\"\n  Pais Pais4\n",
         "member Codigos differs"},
        {"outro nome XML", "class Porto2 element Porto xml \"Porta\" ns \"Dominio.Carga\" same Origem.Porto3\n",
         "XML name or namespace differs"},
        {"outro namespace", "class Porto2 element Porto xml \"Porto\" ns \"Dominio.Outro\" same Origem.Porto3\n",
         "XML name or namespace differs"},
        {"valores da enumeração", "enum Situacao3 same Origem.Situacao values Aberta Cancelada\n",
         "Situacao3 is not identical to Origem.Situacao: the values differ"},
        {"outra espécie de tipo", "enum Porto2 same Origem.Porto3\n", "not the same kind of type"},
        {"tipo que não existe no original", "class Porto2 element Porto same Origem.Navio2\n",
         "unit Origem has no type Navio2"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.alteracao);
        const std::string recusa = le(QString::fromUtf8(c.tipos));
        if (*c.recusa == 0)
            EXPECT_EQ(recusa, "");
        else
            EXPECT_NE(recusa.find(c.recusa), std::string::npos) << recusa;
    }
}

TEST_F(Catalogo, CopiaQueNomeiaUmTipoAusenteNaUnidade)
{
    // Porto's member Pais needs a type "Pais" of Dominio.Localidade in this unit too.
    const std::string texto = copia(QStringLiteral("class Porto2 element Porto same Origem.Porto3\n"))
                                  .replace(QStringLiteral("class Pais4 element Pais same Origem.Pais2\n"), QString())
                                  .toStdString();
    const soapunits::Unit origem = soapunits::readCatalogue(escreve("Origem.catalogue", kOriginal), {});
    try {
        soapunits::readCatalogue(escreve("Copia.catalogue", QString::fromStdString(texto)), {origem});
        FAIL() << "accepted";
    } catch (const soapunits::CatalogueError &e) {
        EXPECT_NE(std::string(e.what()).find("needs a type \"Pais\""), std::string::npos) << e.what();
    }
}
