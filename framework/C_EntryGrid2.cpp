#include "C_EntryGrid2.h"

#include "U_OrdenacaoTitulo.h"
#include "U_PesquisaBase.h"
#include "controls/DBGrid.h"
#include "db/SqlRegistry.h"
#include "ui/Application.h"

#include <QScopeGuard>

using namespace platform::controls;
using platform::db::Query;
namespace ui = platform::ui;

namespace {

// The list as a sub-select, for a sort the list's text has no ORDER BY marker for.
constexpr platform::TextConstant kSubconsultaOrdenada = u"SELECT * FROM (%1) X";
// The current row read again: the list's first statement restricted to the row's key.
constexpr platform::TextConstant kLinhaAtual = u"SELECT * FROM ( %1 ) X\n WHERE %2 = :pChaveUnica";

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
        texto = QString(kSubconsultaOrdenada).arg(texto);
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

ZORVA_SQL_UNIT({"kSubconsultaOrdenada", [] { return QString(kSubconsultaOrdenada).arg(kListaDeExemplo); }},
               {"kLinhaAtual", [] {
                    return QString(kLinhaAtual).arg(kListaDeExemplo, CampoEntreAspas(QStringLiteral("codigo_empresa")));
                }});

void OrdenaPorColuna(DBGridColumn *Column)
{
    ordena(Column, false);
}

namespace {
constexpr GeracaoLista kGeracao2{
    u"Fechar a tela",
    u"ToolButton1",
    u"ToolButton2",
    true,
    GeracaoLista::Comandos::PorDireitosAoMostrar,
    GeracaoLista::Listagem::Listagem,
    EnterKeyRules{false, false, false},
};
} // namespace

TF_EntryGrid2::TF_EntryGrid2(QWidget *AOwner, const QString &name) : TF_ListaRegistros(AOwner, name, kGeracao2)
{
    setCaption(QStringLiteral("F_EntryGrid2"));
    PopupMenu1->addSeparatorItem(QStringLiteral("N3"));
    Permisses1 = PopupMenu1->addItem(QStringLiteral("Permissões"), QStringLiteral("Permisses1"));
    Permisses1->setEnabled(false); // it has no action
}

TF_EntryGrid2::~TF_EntryGrid2() = default;

void TF_EntryGrid2::FormShow(QObject *Sender)
{
    if (!MainTableFiltro)
        MainTableFiltro = MainTable;
    if (MainTableFiltro)
        SQL_INICIAL_Filtro = MainTableFiltro->sqlText();
    TF_ListaRegistros::FormShow(Sender);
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
    Query fresca(nullptr, MainTable->database());
    fresca.setSql(QString(kLinhaAtual).arg(SQL_INICIAL_Filtro, CampoEntreAspas(chave.fieldName())));
    for (int i = 0; i < MainTable->params().count(); ++i) {
        const platform::db::Param *p = MainTable->params().at(i);
        if (platform::db::Param *q = fresca.params().findParam(p->name());
            q && q->name().compare(QLatin1String("pChaveUnica"), Qt::CaseInsensitive) != 0) {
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

void TF_EntryGrid2::OnCliqueTitulo(DBGridColumn *Column)
{
    ordena(Column, true);
}
