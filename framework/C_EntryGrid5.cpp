#include "C_EntryGrid5.h"

#include "C_FiltroGlobal2.h"
#include "U_OrdenacaoTitulo.h"
#include "controls/DBGrid.h"
#include "controls/Navigation.h"
#include "core/Errors.h"
#include "db/SqlRegistry.h"

#include <QCoreApplication>
#include <QScopeGuard>

using namespace platform::controls;
using platform::db::Dataset;
using platform::db::Query;
namespace ui = platform::ui;

QString SqlTabelaCriterios()
{
    return QStringLiteral("select cast(null as varchar(2)) as conector, cast(null as varchar(30)) as campo, "
                          "cast(null as varchar(15)) as operador, cast(null as varchar(40)) as valor1, "
                          "cast(null as varchar(40)) as valor2\nwhere 1 = 0");
}

ZORVA_SQL_UNIT({"SqlTabelaCriterios", &SqlTabelaCriterios});

void CopiaCriterios(Query &Destino, Query &Origem)
{
    Destino.close();
    Destino.open();
    if (!Origem.active())
        return;
    const int colunas = std::min(Destino.fieldCount(), Origem.fieldCount());
    for (platform::db::RecordWalk w(Origem); w.next();) {
        Destino.append();
        for (int i = 0; i < colunas; ++i)
            Destino.fields().at(i)->setValue(Origem.fields().at(i)->value());
        Destino.post();
    }
    Destino.first();
}

namespace {
constexpr GeracaoLista kGeracao5{
    u"Fechar a janela",
    u"Template_Separator2",
    u"Template_Separator3",
    false,
    GeracaoLista::Comandos::PorDireitosEConteudo,
    GeracaoLista::Listagem::Listagem5,
    platform::controls::EnterKeyRules{false, true, false},
};
} // namespace

TF_EntryGrid5::TF_EntryGrid5(QWidget *AOwner, const QString &name) : TF_ListaRegistros(AOwner, name, kGeracao5)
{
    setCaption(QStringLiteral("EntryGrid5"));

    MainTable = new Query(this);
    MainTable->setObjectName(QStringLiteral("MainTable"));
    MainTable->setCachedUpdates(true);
    UPD_MainTable = new platform::db::UpdateSQL(this);
    UPD_MainTable->setObjectName(QStringLiteral("UPD_MainTable"));
    MainTable->setUpdateObject(UPD_MainTable);
    DS_MainTable = new platform::db::DataSource(this);
    DS_MainTable->setObjectName(QStringLiteral("DS_MainTable"));
    DS_MainTable->setDataSet(MainTable);

    // The window's filter criteria: an empty, editable table whose changes stay in its cache.
    Q_Criterio_Filtro2 = new Query(this);
    Q_Criterio_Filtro2->setObjectName(QStringLiteral("Q_Criterio_Filtro2"));
    Q_Criterio_Filtro2->setSql(SqlTabelaCriterios());
    Q_Criterio_Filtro2->setCachedUpdates(true);
    Upd_Criterio = new platform::db::UpdateSQL(this);
    Upd_Criterio->setObjectName(QStringLiteral("Upd_Criterio"));
    Upd_Criterio->modifySql = {QStringLiteral("/* inserido para permitir alterar */")};
    Upd_Criterio->insertSql = {QStringLiteral("/* inserido para permitir inserir */")};
    Upd_Criterio->deleteSql = {QStringLiteral("/* inserido para permitir excluir */")};
    Q_Criterio_Filtro2->setUpdateObject(Upd_Criterio);

    // The toolbar of this generation: a leading separator, the search buttons after the first
    // divider, named dividers.
    Template_Separator1 = new ToolSeparator(ToolBar1, QStringLiteral("Template_Separator1"), false);
    ToolBar1->insertItem(0, Template_Separator1);
    Template_Separator2 = ToolBar1->findChild<ToolSeparator *>(QStringLiteral("Template_Separator2"));
    Template_Separator3 = ToolBar1->findChild<ToolSeparator *>(QStringLiteral("Template_Separator3"));
    B_Localiza = ToolBar1->addButton(QStringLiteral("&Localiza"), QStringLiteral("B_Localiza"),
                                     QStringLiteral("Localiza um registro"));
    B_Localiza->setGlyph(QStyle::SP_FileDialogContentsView);
    ToolBar1->insertItemAfter(Template_Separator2, B_Localiza);
    B_Pesquisa_Principal = ToolBar1->addButton(QStringLiteral("&Pesquisa"), QStringLiteral("B_Pesquisa_Principal"),
                                               QStringLiteral("Localiza um registro"));
    B_Pesquisa_Principal->setGlyph(QStyle::SP_FileDialogContentsView);
    ToolBar1->insertItemAfter(B_Localiza, B_Pesquisa_Principal);
    B_Pesquisa_Principal->setVisible(false);

    siLang_F_EntryGrid5 = new ui::LangTexts(this, QStringLiteral("siLang_F_EntryGrid5"));
    siLang_F_EntryGrid5->add(QStringLiteral("IDS_0"),
                             {QStringLiteral("Listagem "), QStringLiteral("Listado"), QStringLiteral("Report")});
    const struct {
        const char *chave;
        QStringList textos;
        QList<QObject *> componentes;
    } legendas[] = {
        {"Novo", {QStringLiteral("&Novo"), QStringLiteral("&Nuevo"), QStringLiteral("&New")}, {B_Novo, Novo1}},
        {"Altera", {QStringLiteral("&Altera"), QStringLiteral("&Edita"), QStringLiteral("&Edit")}, {B_Altera, Altera1}},
        {"Exclui",
         {QStringLiteral("&Exclui"), QStringLiteral("&Borra"), QStringLiteral("&Delete")},
         {B_Exclui, Exclui1}},
        {"Localiza", {QStringLiteral("&Localiza"), QStringLiteral("En&contra"), QStringLiteral("&Find")}, {B_Localiza}},
        {"Filtro",
         {QStringLiteral("&Filtro"), QStringLiteral("&Filtro"), QStringLiteral("&Filter")},
         {B_Filtro, Filtro1}},
        {"Imprime",
         {QStringLiteral("&Imprime"), QStringLiteral("&Imprime"), QStringLiteral("&Print")},
         {B_Print, Imprime1}},
        {"Sair", {QStringLiteral("&Sair"), QStringLiteral("&Salir"), QStringLiteral("E&xit")}, {B_Sair, Sair1}},
        {"Pesquisa", {QStringLiteral("&Pesquisa")}, {B_Pesquisa_Principal}},
    };
    for (const auto &l : legendas) {
        siLang_F_EntryGrid5->add(QLatin1String(l.chave), l.textos);
        for (QObject *c : l.componentes)
            siLang_F_EntryGrid5->bindCaption(QLatin1String(l.chave), c);
    }
    defineTextos(siLang_F_EntryGrid5);

    defineTamanhoCliente(619, 323);
    B_Localiza->onClick = [this](QObject *s) { B_LocalizaClick(s); };
    MainTable->afterOpen = [this](Dataset &ds) { MainTableAfterOpen(ds); };
    MainTable->afterPost = [this](Dataset &ds) { MainTableAfterPost(ds); };
    MainTable->afterDelete = [this](Dataset &ds) { MainTableAfterDelete(ds); };
}

TF_EntryGrid5::~TF_EntryGrid5()
{
    MainTable->afterOpen = nullptr;
    MainTable->afterPost = nullptr;
    MainTable->afterDelete = nullptr;
    MainTable->afterScroll = nullptr;
    MainTable->setUpdateObject(nullptr);
    Q_Criterio_Filtro2->setUpdateObject(nullptr);
}

void TF_EntryGrid5::FormShow(QObject *Sender)
{
    if (!Q_Criterio_Filtro2->active())
        Q_Criterio_Filtro2->open();
    TF_ListaRegistros::FormShow(Sender);
}

void TF_EntryGrid5::MainTableAfterOpen(Dataset &)
{
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::MainTableAfterPost(Dataset &)
{
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::MainTableAfterDelete(Dataset &)
{
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::B_FiltroClick(QObject *)
{
    std::unique_ptr<TF_FiltroGlobal2> dialogo = ui::make<TF_FiltroGlobal2>(this);
    F_FiltroGlobal2 = dialogo.get();
    auto esquece = qScopeGuard([this] { F_FiltroGlobal2 = nullptr; });
    if (!Q_Criterio_Filtro2->active())
        Q_Criterio_Filtro2->open();
    // The dialog starts with the criteria of the last accepted filter.
    CopiaCriterios(*dialogo->Q_Criterio, *Q_Criterio_Filtro2);
    dialogo->Filtro(*MainTable);
    if (dialogo->OK)
        CopiaCriterios(*Q_Criterio_Filtro2, *dialogo->Q_Criterio);
}

void TF_EntryGrid5::B_LocalizaClick(QObject *)
{
    clearActiveControl(this);
}

void TF_EntryGrid5::FormClose(QObject *, ui::CloseAction &)
{
    // The criteria are forgotten with the showing.
    Q_Criterio_Filtro2->close();
}

void TF_EntryGrid5::CliqueTitulo(DBGridColumn *Column)
{
    if (!Column || !Column->grid())
        return;
    auto *query = qobject_cast<Query *>(Column->grid()->dataset());
    if (!query)
        throw platform::Exception(QStringLiteral("A grade não mostra uma consulta"));
    const QString campo = Column->fieldName; // the column may go when the query reopens
    OrdenaPorCampo(*query, campo, true);
}
