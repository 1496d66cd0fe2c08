#include "C_DetailGrid5.h"

#include "U_EdicaoRegistro.h"
#include "U_OrdenacaoTitulo.h"
#include "controls/DBGrid.h"
#include "core/Errors.h"

using namespace platform::controls;
using platform::db::Query;
namespace ui = platform::ui;

namespace {
constexpr GeracaoDetalhe kGeracao5{
    u"Gravar e inserir um registro",
    u"Gravar e fechar a tela",
    u"Fechar a janela",
    u"Enter",
    GeracaoDetalhe::SaidaDoCampo::NosBotoes,
    GeracaoDetalhe::AposConsulta::DevolveEstados,
    true,
    true,
};
} // namespace

TF_DetailGrid5::TF_DetailGrid5(QWidget *AOwner, const QString &name) : TF_DetalheRegistro(AOwner, name, kGeracao5)
{
    setCaption(QStringLiteral("F_DetailGrid5"));
    Template_Separator1 = new ToolSeparator(ToolBar1, QStringLiteral("Template_Separator1"), false);
    ToolBar1->insertItem(0, Template_Separator1);
    Template_Separator2 = new ToolSeparator(ToolBar1, QStringLiteral("Template_Separator2"), true);
    ToolBar1->insertItemAfter(B_Grava, Template_Separator2);

    siLang_F_DetailGrid5 = new ui::LangTexts(this, QStringLiteral("siLang_F_DetailGrid5"));
    const struct {
        const char *chave;
        QStringList textos;
        QList<QObject *> componentes;
    } textos[] = {
        {"IDS_0",
         {QStringLiteral("Deseja excluir registro?"), QStringLiteral("Desea borrar el registro?"),
          QStringLiteral("Do you delete record?")},
         {}},
        {"IDS_1",
         {QStringLiteral("Dados alterados. Deseja gravar o registro?"), QStringLiteral("Desea gravar el registro?"),
          QStringLiteral("Do you save record?")},
         {}},
        {"Novo", {QStringLiteral("&Novo"), QStringLiteral("&Nuevo"), QStringLiteral("&New")}, {B_Novo, Novo1}},
        {"Grava", {QStringLiteral("&Grava")}, {B_Grava, Grava1}},
        {"Sair", {QStringLiteral("&Sair"), QStringLiteral("&Salir"), QStringLiteral("E&xit")}, {B_Sair, Sair1}},
        {"Adiciona1", {QStringLiteral("&Adiciona"), QStringLiteral("&Añade"), QStringLiteral("&Adds")}, {Adiciona1}},
        {"Modifica1", {QStringLiteral("&Modifica")}, {Modifica1}},
        {"Exclui1", {QStringLiteral("&Exclui"), QStringLiteral("&Borra"), QStringLiteral("&Delete")}, {Exclui1}},
    };
    for (const auto &t : textos) {
        siLang_F_DetailGrid5->add(QLatin1String(t.chave), t.textos);
        for (QObject *c : t.componentes)
            siLang_F_DetailGrid5->bindCaption(QLatin1String(t.chave), c);
    }
    defineTextos(siLang_F_DetailGrid5);
}

TF_DetailGrid5::~TF_DetailGrid5() = default;

QString TF_DetailGrid5::sqlDireitos()
{
    return SqlDireitos();
}

void TF_DetailGrid5::Novo()
{
    TF_DetalheRegistro::Novo();
}

void TF_DetailGrid5::Grava()
{
    TF_DetalheRegistro::Grava();
}

void TF_DetailGrid5::CliqueTitulo(DBGridColumn *Column)
{
    if (!Column || !Column->grid())
        return;
    auto *query = qobject_cast<Query *>(Column->grid()->dataset());
    if (!query)
        throw platform::Exception(QStringLiteral("A grade não mostra uma consulta"));
    OrdenaPorCampo(*query, Column->fieldName);
}
