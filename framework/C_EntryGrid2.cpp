#include "C_EntryGrid2.h"

#include "U_EdicaoRegistro.h"
#include "U_Listagem.h"
#include "U_Listagem5.h"
#include "U_OrdenacaoTitulo.h"
#include "U_PesquisaBase.h"
#include "U_ZORVA.h"
#include "controls/DBGrid.h"
#include "controls/Navigation.h"
#include "ui/Application.h"

#include <QCoreApplication>
#include <QScopeGuard>

using namespace platform::controls;
using platform::db::Query;
namespace ui = platform::ui;

namespace {

// Sorts the column's query by it; `alterna` switches between ascending and descending.
void ordena(DBGridColumn *Column, bool alterna)
{
    if (!Column || !Column->grid())
        return;
    // The column may go with the dataset's fields when the query reopens: keep what is needed.
    DBGrid *grade = Column->grid();
    auto *query = qobject_cast<Query *>(grade->dataset());
    if (!query)
        return;
    CursorSQL cursor;
    const QString campo = CampoEntreAspas(Column->fieldName);
    QString texto = query->sqlText();
    QString direcao;
    if (alterna)
        direcao = texto.contains(QStringLiteral("ORDER BY ") + campo + QStringLiteral(" ASC /* ORDER ASC */"))
                      ? QStringLiteral(" DESC /* ORDER DESC */")
                      : QStringLiteral(" ASC /* ORDER ASC */");
    const int marcador = texto.indexOf(kClausulaOrderBy);
    if (marcador >= 0)
        texto = texto.left(marcador);
    else
        texto = QStringLiteral("SELECT * FROM (") + texto + QStringLiteral(") X");
    query->setSql(QStringList{texto, kClausulaOrderBy, QStringLiteral("ORDER BY ") + campo + direcao});
    query->open();

    // The next filter of the window starts with this sort.
    for (QObject *o = grade; o; o = o->parent())
        if (auto *janela = qobject_cast<TF_EntryGrid2 *>(o)) {
            if (janela->MainTableFiltro == query)
                janela->ULTIMO_ORDER_BY_Filtro = campo;
            break;
        }
}

} // namespace

void OrdenaPorColuna(DBGridColumn *Column)
{
    ordena(Column, false);
}

TF_EntryGrid2::TF_EntryGrid2(QWidget *AOwner, const QString &name) : TF_FormBase(AOwner, name)
{
    setCaption(QStringLiteral("F_EntryGrid2"));
    criaBarraFerramentas();
    B_Novo = ToolBar1->addButton(QStringLiteral("&Novo"), QStringLiteral("B_Novo"), QStringLiteral("Cria um novo registro"));
    B_Novo->setGlyph(QStyle::SP_FileIcon);
    B_Altera = ToolBar1->addButton(QStringLiteral("&Altera"), QStringLiteral("B_Altera"), QStringLiteral("Altera o registro corrente"));
    B_Altera->setGlyph(QStyle::SP_FileDialogDetailedView);
    B_Exclui = ToolBar1->addButton(QStringLiteral("&Exclui"), QStringLiteral("B_Exclui"), QStringLiteral("Exclui o registro corrente"));
    B_Exclui->setGlyph(QStyle::SP_TrashIcon);
    ToolBar1->addSeparator(QStringLiteral("ToolButton1"), true);
    B_Filtro = ToolBar1->addButton(QStringLiteral("&Filtro"), QStringLiteral("B_Filtro"), QStringLiteral("Filtra os dados"));
    B_Filtro->setGlyph(QStyle::SP_FileDialogListView);
    B_Print = ToolBar1->addButton(QStringLiteral("&Imprime"), QStringLiteral("B_Print"), QStringLiteral("Imprime relatório de conferência"));
    B_Print->setGlyph(QStyle::SP_FileIcon);
    B_Print->setEnabled(false);
    ToolBar1->addSeparator(QStringLiteral("ToolButton2"), true);
    B_Sair = ToolBar1->addButton(QStringLiteral("&Sair"), QStringLiteral("B_Sair"), QStringLiteral("Fechar a tela"));
    B_Sair->setGlyph(QStyle::SP_DialogCloseButton);

    PopupMenu1 = new PopupMenu(this, QStringLiteral("PopupMenu1"));
    Novo1 = PopupMenu1->addItem(QStringLiteral("&Novo"), QStringLiteral("Novo1"), QKeySequence(Qt::Key_Insert));
    Altera1 = PopupMenu1->addItem(QStringLiteral("&Altera"), QStringLiteral("Altera1"), shortcutKeys(QStringLiteral("Alt+Enter")));
    Exclui1 = PopupMenu1->addItem(QStringLiteral("&Exclui"), QStringLiteral("Exclui1"), shortcutKeys(QStringLiteral("Ctrl+Del")));
    PopupMenu1->addSeparatorItem(QStringLiteral("N1"));
    Filtro1 = PopupMenu1->addItem(QStringLiteral("&Filtro"), QStringLiteral("Filtro1"), QKeySequence(Qt::CTRL | Qt::Key_F));
    Imprime1 = PopupMenu1->addItem(QStringLiteral("&Imprime"), QStringLiteral("Imprime1"), QKeySequence(Qt::CTRL | Qt::Key_P));
    PopupMenu1->addSeparatorItem(QStringLiteral("N2"));
    Sair1 = PopupMenu1->addItem(QStringLiteral("&Sair"), QStringLiteral("Sair1"), QKeySequence(Qt::ALT | Qt::Key_F4));
    PopupMenu1->addSeparatorItem(QStringLiteral("N3"));
    Permisses1 = PopupMenu1->addItem(QStringLiteral("Permissões"), QStringLiteral("Permisses1"));
    setPopupMenu(PopupMenu1);

    keyPreview = true;
    defineBorda(Borda::Redimensionavel, true, true);
    B_Altera->onClick = [this](QObject *s) { B_AlteraClick(s); };
    B_Exclui->onClick = [this](QObject *s) { B_ExcluiClick(s); };
    B_Filtro->onClick = [this](QObject *s) { B_FiltroClick(s); };
    B_Print->onClick = [this](QObject *s) { B_PrintClick(s); };
    B_Sair->onClick = [this](QObject *s) { B_SairClick(s); };
    Novo1->onClick = [this](QObject *s) { Novo1Click(s); };
    Altera1->onClick = [this](QObject *s) { Altera1Click(s); };
    Exclui1->onClick = [this](QObject *s) { Exclui1Click(s); };
    Filtro1->onClick = [this](QObject *s) { Filtro1Click(s); };
    Imprime1->onClick = [this](QObject *s) { Imprime1Click(s); };
    Sair1->onClick = [this](QObject *s) { Sair1Click(s); };
}

TF_EntryGrid2::~TF_EntryGrid2()
{
}

void TF_EntryGrid2::FormCreate(QObject *)
{
    LogAuditoriaHabilitado = true;
}

void TF_EntryGrid2::FormShow(QObject *)
{
    if (!MainTableFiltro)
        MainTableFiltro = MainTable;
    if (MainTableFiltro)
        SQL_INICIAL_Filtro = MainTableFiltro->sqlText();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    {
        const TDireitos d = LeDireitosUsuario(nullptr);
        NO_Insert = d.NO_Insert;
        NO_Update = d.NO_Update;
        NO_Delete = d.NO_Delete;
    }
    B_Novo->setEnabled(!NO_Insert);
    B_Altera->setText(NO_Update ? QStringLiteral("&Visualiza") : QStringLiteral("&Altera"));
    B_Exclui->setEnabled(!NO_Delete);
    Novo1->setEnabled(B_Novo->isEnabled());
    Altera1->setEnabled(B_Altera->isEnabled());
    Exclui1->setEnabled(B_Exclui->isEnabled());
    if (MainTable)
        MainTable->open();
}

void TF_EntryGrid2::FormDestroy(QObject *)
{
    if (MainTable)
        MainTable->close();
}

void TF_EntryGrid2::FormKeyPress(QObject *, QChar &Key)
{
    enterKeyNavigation(this, Key, EnterKeyRules{false, false, false});
}

void TF_EntryGrid2::SetMaintableFiltro(Query *Query)
{
    MainTableFiltro = Query;
}

void TF_EntryGrid2::Filtra(bool Oculto, const QString &CondicaoExtra)
{
    if (!MainTableFiltro)
        return;
    const QString mantido = MainTableFiltro->sqlText();
    QString comando, criterio, ordem;
    QList<TF_FiltroGlobal::ValorParametro> parametros;
    {
        auto *dialogo = platform::ui::create<TF_FiltroGlobal>(nullptr);
        ui::Application::instance().own(dialogo);
        auto libera = qScopeGuard([dialogo] { delete dialogo; });
        dialogo->SQL_MAINTABLE = SQL_INICIAL_Filtro;
        dialogo->MemoWhere->setPlainText(ULTIMO_CRITERIO_Filtro);
        dialogo->CONDICAO_EXTRA = CondicaoExtra;
        dialogo->DefineOrdenacao(ULTIMO_ORDER_BY_Filtro.split(u',', Qt::SkipEmptyParts));
        comando = dialogo->Filtro(*MainTableFiltro, Oculto);
        parametros = dialogo->ParametersValues;
        criterio = dialogo->MemoWhere->toPlainText();
        ordem = dialogo->ListaOrdenacao().join(u',');
    }
    // The same statement with the same values: nothing to do.
    bool mesmo = comando.toLower() == mantido.toLower();
    for (const auto &p : std::as_const(parametros)) {
        const platform::db::Param *atual = MainTableFiltro->params().findParam(p.nome);
        if (comando.contains(u':' + p.nome, Qt::CaseInsensitive) && (!atual || atual->value() != p.valor))
            mesmo = false;
    }
    if (mesmo)
        return;
    ULTIMO_CRITERIO_Filtro = criterio;
    ULTIMO_ORDER_BY_Filtro = ordem;
    if (Oculto)
        ULTIMA_CONDICAO_EXTRA = CondicaoExtra;
    CursorSQL cursor;
    MainTableFiltro->setSql(comando);
    for (const auto &p : std::as_const(parametros))
        if (platform::db::Param *q = MainTableFiltro->params().findParam(p.nome)) {
            q->setDataType(p.tipo);
            q->setValue(p.valor);
        }
    MainTableFiltro->open();
}

void TF_EntryGrid2::B_FiltroClick(QObject *)
{
    Filtra(false, ULTIMA_CONDICAO_EXTRA);
}

void TF_EntryGrid2::AplicaFiltro(const QString &Condicao)
{
    Filtra(true, Condicao);
}

void TF_EntryGrid2::AtualizaValueFields(const QString &pChaveUnica)
{
    if (!MainTable || !MainTable->active() || MainTable->isEmpty())
        return;
    // The key is a column of the list; it goes into the statement as its quoted name.
    const platform::db::Field &chave = MainTable->fieldByName(pChaveUnica);
    Query fresca(nullptr, MainTable->databaseName());
    fresca.setSql(QStringList{QStringLiteral("SELECT * FROM ( ") + SQL_INICIAL_Filtro + QStringLiteral(" ) X"),
                              QStringLiteral(" WHERE ") + CampoEntreAspas(chave.fieldName()) + QStringLiteral(" = :pChaveUnica")});
    for (int i = 0; i < MainTable->params().count(); ++i) {
        const platform::db::Param *p = MainTable->params().at(i);
        if (platform::db::Param *q = fresca.params().findParam(p->name()); q && q->name().compare(QLatin1String("pChaveUnica"), Qt::CaseInsensitive) != 0) {
            q->setDataType(p->dataType());
            q->setValue(p->value());
        }
    }
    platform::db::Param &k = fresca.paramByName(QStringLiteral("pChaveUnica"));
    k.setDataType(chave.dataType());
    k.setValue(chave.value());
    fresca.open();
    if (fresca.isEmpty())
        return;

    // The fresh values go into the cache only: the modify statement is set aside meanwhile.
    platform::db::UpdateSQL *atualizacao = MainTable->updateObject();
    QStringList modifica;
    if (atualizacao)
        modifica = std::exchange(atualizacao->modifySql, QStringList());
    auto devolve = qScopeGuard([&] {
        if (atualizacao)
            atualizacao->modifySql = modifica;
    });
    MainTable->edit();
    const int n = std::min(MainTable->fieldCount(), fresca.fieldCount());
    for (int i = 0; i < n; ++i) {
        platform::db::Field *f = MainTable->fields().at(i);
        if (!f->isCalculated())
            f->setValue(fresca.fields().at(i)->value());
    }
    MainTable->post();
    if (MainTable->cachedUpdates()) {
        MainTable->applyUpdates();
        MainTable->commitUpdates();
    }
}

void TF_EntryGrid2::B_PrintClick(QObject *)
{
    if (Grid) {
        auto *listagem = new TF_Listagem(nullptr, QStringLiteral("F_Listagem"));
        ui::Application::instance().own(listagem);
        F_Listagem = listagem;
        auto libera = qScopeGuard([listagem] {
            if (F_Listagem == listagem)
                F_Listagem = nullptr;
            delete listagem;
        });
        listagem->CriaRelatorio(Grid);
        listagem->QRLabel1->text = QStringLiteral("Listagem ") + caption();
        listagem->Preview();
        return;
    }
    DBGrid *visao = cxGridTV ? cxGridTV.data() : cxGridBandTV.data();
    if (!visao)
        return;
    ImprimeListagem5(visao, cxGridTV ? &TF_Listagem5::CriaRelatorioTV : &TF_Listagem5::CriaRelatorioBandTV,
                     QStringLiteral("Listagem ") + caption());
}

void TF_EntryGrid2::B_AlteraClick(QObject *) {}

void TF_EntryGrid2::B_ExcluiClick(QObject *) {}

void TF_EntryGrid2::B_SairClick(QObject *)
{
    closeForm();
}

void TF_EntryGrid2::Novo1Click(QObject *)
{
    B_Novo->performClick();
}

void TF_EntryGrid2::Altera1Click(QObject *)
{
    B_Altera->performClick();
}

void TF_EntryGrid2::Exclui1Click(QObject *)
{
    B_Exclui->performClick();
}

void TF_EntryGrid2::Filtro1Click(QObject *)
{
    B_Filtro->performClick();
}

void TF_EntryGrid2::Imprime1Click(QObject *)
{
    B_Print->performClick();
}

void TF_EntryGrid2::Sair1Click(QObject *)
{
    B_Sair->performClick();
}

void TF_EntryGrid2::OnCliqueTitulo(DBGridColumn *Column)
{
    ordena(Column, true);
}
