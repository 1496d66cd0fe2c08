#include "C_EntryGrid5.h"

#include "C_FiltroGlobal2.h"
#include "U_Listagem5.h"
#include "U_EdicaoRegistro.h"
#include "U_OrdenacaoTitulo.h"
#include "U_ZORVA.h"
#include "controls/DBGrid.h"
#include "controls/Navigation.h"
#include "core/Errors.h"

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

TF_EntryGrid5::TF_EntryGrid5(QWidget *AOwner, const QString &name) : TF_FormBase(AOwner, name)
{
    setCaption(QStringLiteral("EntryGrid5"));

    PopupMenu1 = new PopupMenu(this, QStringLiteral("PopupMenu1"));
    Novo1 = PopupMenu1->addItem(QStringLiteral("&Novo"), QStringLiteral("Novo1"), QKeySequence(Qt::Key_Insert));
    Altera1 = PopupMenu1->addItem(QStringLiteral("&Altera"), QStringLiteral("Altera1"), shortcutKeys(QStringLiteral("Alt+Enter")));
    Exclui1 = PopupMenu1->addItem(QStringLiteral("&Exclui"), QStringLiteral("Exclui1"), shortcutKeys(QStringLiteral("Ctrl+Del")));
    PopupMenu1->addSeparatorItem(QStringLiteral("N1"));
    Filtro1 = PopupMenu1->addItem(QStringLiteral("&Filtro"), QStringLiteral("Filtro1"), QKeySequence(Qt::CTRL | Qt::Key_F));
    Imprime1 = PopupMenu1->addItem(QStringLiteral("&Imprime"), QStringLiteral("Imprime1"), QKeySequence(Qt::CTRL | Qt::Key_P));
    PopupMenu1->addSeparatorItem(QStringLiteral("N2"));
    Sair1 = PopupMenu1->addItem(QStringLiteral("&Sair"), QStringLiteral("Sair1"), QKeySequence(Qt::ALT | Qt::Key_F4));
    setPopupMenu(PopupMenu1);

    MainTable = new Query(this, QStringLiteral("Data_Base"));
    MainTable->setObjectName(QStringLiteral("MainTable"));
    MainTable->setCachedUpdates(true);
    UPD_MainTable = new platform::db::UpdateSQL(this);
    UPD_MainTable->setObjectName(QStringLiteral("UPD_MainTable"));
    MainTable->setUpdateObject(UPD_MainTable);
    DS_MainTable = new platform::db::DataSource(this);
    DS_MainTable->setObjectName(QStringLiteral("DS_MainTable"));
    DS_MainTable->setDataSet(MainTable);

    // The window's filter criteria: an empty, editable table whose changes stay in its cache.
    Q_Criterio_Filtro2 = new Query(this, QStringLiteral("Data_Base"));
    Q_Criterio_Filtro2->setObjectName(QStringLiteral("Q_Criterio_Filtro2"));
    Q_Criterio_Filtro2->setSql(SqlTabelaCriterios());
    Q_Criterio_Filtro2->setCachedUpdates(true);
    Upd_Criterio = new platform::db::UpdateSQL(this);
    Upd_Criterio->setObjectName(QStringLiteral("Upd_Criterio"));
    Upd_Criterio->modifySql = {QStringLiteral("/* inserido para permitir alterar */")};
    Upd_Criterio->insertSql = {QStringLiteral("/* inserido para permitir inserir */")};
    Upd_Criterio->deleteSql = {QStringLiteral("/* inserido para permitir excluir */")};
    Q_Criterio_Filtro2->setUpdateObject(Upd_Criterio);

    criaBarraFerramentas();
    Template_Separator1 = ToolBar1->addSeparator(QStringLiteral("Template_Separator1"));
    B_Novo = ToolBar1->addButton(QStringLiteral("&Novo"), QStringLiteral("B_Novo"), QStringLiteral("Cria um novo registro"));
    B_Novo->setGlyph(QStyle::SP_FileIcon);
    B_Altera = ToolBar1->addButton(QStringLiteral("&Altera"), QStringLiteral("B_Altera"), QStringLiteral("Altera o registro corrente"));
    B_Altera->setGlyph(QStyle::SP_FileDialogDetailedView);
    B_Exclui = ToolBar1->addButton(QStringLiteral("&Exclui"), QStringLiteral("B_Exclui"), QStringLiteral("Exclui o registro corrente"));
    B_Exclui->setGlyph(QStyle::SP_TrashIcon);
    Template_Separator2 = ToolBar1->addSeparator(QStringLiteral("Template_Separator2"), true);
    B_Localiza = ToolBar1->addButton(QStringLiteral("&Localiza"), QStringLiteral("B_Localiza"), QStringLiteral("Localiza um registro"));
    B_Localiza->setGlyph(QStyle::SP_FileDialogContentsView);
    B_Pesquisa_Principal = ToolBar1->addButton(QStringLiteral("&Pesquisa"), QStringLiteral("B_Pesquisa_Principal"),
                                               QStringLiteral("Localiza um registro"));
    B_Pesquisa_Principal->setGlyph(QStyle::SP_FileDialogContentsView);
    B_Pesquisa_Principal->setVisible(false);
    B_Filtro = ToolBar1->addButton(QStringLiteral("&Filtro"), QStringLiteral("B_Filtro"), QStringLiteral("Filtra os dados"));
    B_Filtro->setGlyph(QStyle::SP_FileDialogListView);
    B_Print = ToolBar1->addButton(QStringLiteral("&Imprime"), QStringLiteral("B_Print"), QStringLiteral("Imprime relatório de conferência"));
    B_Print->setGlyph(QStyle::SP_FileIcon);
    Template_Separator3 = ToolBar1->addSeparator(QStringLiteral("Template_Separator3"), true);
    B_Sair = ToolBar1->addButton(QStringLiteral("&Sair"), QStringLiteral("B_Sair"), QStringLiteral("Fechar a janela"));
    B_Sair->setGlyph(QStyle::SP_DialogCloseButton);

    siLang_F_EntryGrid5 = new ui::LangTexts(this, QStringLiteral("siLang_F_EntryGrid5"));
    siLang_F_EntryGrid5->add(QStringLiteral("IDS_0"), {QStringLiteral("Listagem "), QStringLiteral("Listado"), QStringLiteral("Report")});
    const struct {
        const char *chave;
        QStringList textos;
        QList<QObject *> componentes;
    } legendas[] = {
        {"Novo", {QStringLiteral("&Novo"), QStringLiteral("&Nuevo"), QStringLiteral("&New")}, {B_Novo, Novo1}},
        {"Altera", {QStringLiteral("&Altera"), QStringLiteral("&Edita"), QStringLiteral("&Edit")}, {B_Altera, Altera1}},
        {"Exclui", {QStringLiteral("&Exclui"), QStringLiteral("&Borra"), QStringLiteral("&Delete")}, {B_Exclui, Exclui1}},
        {"Localiza", {QStringLiteral("&Localiza"), QStringLiteral("En&contra"), QStringLiteral("&Find")}, {B_Localiza}},
        {"Filtro", {QStringLiteral("&Filtro"), QStringLiteral("&Filtro"), QStringLiteral("&Filter")}, {B_Filtro, Filtro1}},
        {"Imprime", {QStringLiteral("&Imprime"), QStringLiteral("&Imprime"), QStringLiteral("&Print")}, {B_Print, Imprime1}},
        {"Sair", {QStringLiteral("&Sair"), QStringLiteral("&Salir"), QStringLiteral("E&xit")}, {B_Sair, Sair1}},
        {"Pesquisa", {QStringLiteral("&Pesquisa")}, {B_Pesquisa_Principal}},
    };
    for (const auto &l : legendas) {
        siLang_F_EntryGrid5->add(QLatin1String(l.chave), l.textos);
        for (QObject *c : l.componentes)
            siLang_F_EntryGrid5->bindCaption(QLatin1String(l.chave), c);
    }

    keyPreview = true;
    defineBorda(Borda::Redimensionavel, true, true);
    defineTamanhoCliente(619, 323);
    B_Altera->onClick = [this](QObject *s) { B_AlteraClick(s); };
    B_Exclui->onClick = [this](QObject *s) { B_ExcluiClick(s); };
    B_Localiza->onClick = [this](QObject *s) { B_LocalizaClick(s); };
    B_Filtro->onClick = [this](QObject *s) { B_FiltroClick(s); };
    B_Print->onClick = [this](QObject *s) { B_PrintClick(s); };
    B_Sair->onClick = [this](QObject *s) { B_SairClick(s); };
    Novo1->onClick = [this](QObject *s) { Novo1Click(s); };
    Altera1->onClick = [this](QObject *s) { Altera1Click(s); };
    Exclui1->onClick = [this](QObject *s) { Exclui1Click(s); };
    Filtro1->onClick = [this](QObject *s) { Filtro1Click(s); };
    Imprime1->onClick = [this](QObject *s) { Imprime1Click(s); };
    Sair1->onClick = [this](QObject *s) { Sair1Click(s); };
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

void TF_EntryGrid5::FormCreate(QObject *)
{
    LogAuditoriaHabilitado = true;
}

void TF_EntryGrid5::FormShow(QObject *)
{
    if (!Q_Criterio_Filtro2->active())
        Q_Criterio_Filtro2->open();
    // The window paints before its queries run.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    {
        const TDireitos d = LeDireitosUsuario(nullptr);
        NO_Insert = d.NO_Insert;
        NO_Update = d.NO_Update;
        NO_Delete = d.NO_Delete;
    }
    MainTable->open();
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::Ativa_Desativa_Botoes()
{
    B_Novo->setEnabled(!NO_Insert);
    const bool temLinhas = MainTable->active() && !MainTable->isEmpty();
    // Hidden buttons keep their state; their menu items follow it all the same.
    if (temLinhas) {
        if (!B_Altera->isHidden())
            B_Altera->setEnabled(true);
        if (!B_Print->isHidden())
            B_Print->setEnabled(true);
        if (!B_Exclui->isHidden() && !NO_Delete)
            B_Exclui->setEnabled(true);
    } else {
        if (!B_Altera->isHidden())
            B_Altera->setEnabled(false);
        if (!B_Exclui->isHidden())
            B_Exclui->setEnabled(false);
        if (!B_Print->isHidden())
            B_Print->setEnabled(false);
    }
    Novo1->setEnabled(B_Novo->isEnabled());
    Altera1->setEnabled(B_Altera->isEnabled());
    Exclui1->setEnabled(B_Exclui->isEnabled());
    Imprime1->setEnabled(B_Print->isEnabled());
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

void TF_EntryGrid5::B_PrintClick(QObject *)
{
    DBGrid *grade = nullptr;
    void (TF_Listagem5::*cria)(DBGrid *) = &TF_Listagem5::CriaRelatorio;
    if (Grid) {
        grade = Grid;
    } else if (cxGridTV) {
        grade = cxGridTV;
        cria = &TF_Listagem5::CriaRelatorioTV;
    } else if (cxGridBandTV) {
        grade = cxGridBandTV;
        cria = &TF_Listagem5::CriaRelatorioBandTV;
    }
    if (!grade)
        return;
    ImprimeListagem5(grade, cria, siLang_F_EntryGrid5->text(QStringLiteral("IDS_0")) + caption());
}

void TF_EntryGrid5::B_LocalizaClick(QObject *)
{
    clearActiveControl(this);
}

void TF_EntryGrid5::B_AlteraClick(QObject *) {}

void TF_EntryGrid5::B_ExcluiClick(QObject *) {}

void TF_EntryGrid5::B_SairClick(QObject *)
{
    closeForm();
}

void TF_EntryGrid5::Novo1Click(QObject *)
{
    B_Novo->performClick();
}

void TF_EntryGrid5::Altera1Click(QObject *)
{
    B_Altera->performClick();
}

void TF_EntryGrid5::Exclui1Click(QObject *)
{
    B_Exclui->performClick();
}

void TF_EntryGrid5::Filtro1Click(QObject *)
{
    B_Filtro->performClick();
}

void TF_EntryGrid5::Imprime1Click(QObject *)
{
    B_Print->performClick();
}

void TF_EntryGrid5::Sair1Click(QObject *)
{
    B_Sair->performClick();
}

void TF_EntryGrid5::FormKeyPress(QObject *, QChar &Key)
{
    enterKeyNavigation(this, Key, EnterKeyRules{false, true, false});
}

void TF_EntryGrid5::FormClose(QObject *, ui::CloseAction &)
{
    // The criteria are forgotten with the showing.
    Q_Criterio_Filtro2->close();
}

void TF_EntryGrid5::FormDestroy(QObject *)
{
    MainTable->close();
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
