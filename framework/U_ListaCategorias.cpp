/*
 * Browses a category table through one cached query: the constructor wires the query, its three
 * save statements, a data source and a read-only grid, and FormCreate hands the query on as
 * MainTable. New, edit and delete pass that same query to the window Detalhe() returns, so a row
 * is edited in the list's own cache. Detalhe() is used without a null test, so a descendant must
 * have created its window before one of these commands runs. AplicaValoresIniciais stands apart
 * and works only on the dataset it is given.
 */
#include "U_ListaCategorias.h"

#include "C_DetailGrid2.h"
#include "U_ZORVA.h"
#include "controls/DBGrid.h"
#include "ui/LayoutBuilder.h"

using platform::controls::DBGridColumn;
using platform::db::Dataset;

// Asks ProximoSequencial for a key on each call, so it belongs to one new row at a time. The lists
// in `v` only point at their arrays, which must outlive the call.
void TF_ListaCategorias::AplicaValoresIniciais(Dataset &linha, const QString &chave, const ValoresIniciais &v)
{
    linha.fieldByName(chave).setValue(ProximoSequencial(v.sequencia));
    for (const char *c : v.zero)
        linha.fieldByName(QString::fromLatin1(c)).setValue(0);
    for (const char *c : v.um)
        linha.fieldByName(QString::fromLatin1(c)).setValue(1);
    // Later steps win over earlier ones. Names and texts are read as Latin-1, so an accented
    // letter stored as UTF-8 would arrive as two characters.
    for (const auto &c : v.textos)
        linha.fieldByName(QString::fromLatin1(c[0])).setValue(QString::fromLatin1(c[1]));
}

TF_ListaCategorias::TF_ListaCategorias(QWidget *AOwner, const QString &nome, const QString &titulo,
                                       const Componentes &componentes, const QString &sql, const Gravacao &gravacao,
                                       std::initializer_list<ColunaDaGrade> colunas, QSize tamanhoCliente)
    : TF_EntryGrid2(AOwner, nome)
{
    setCaption(titulo);
    consulta = new platform::db::Query(this);
    consulta->setObjectName(QString::fromLatin1(componentes.consulta));
    consulta->setSql(sql);
    // Posted rows wait in the cache until they are applied through the statements of
    // `atualizacao`.
    consulta->setCachedUpdates(true);
    atualizacao = new platform::db::UpdateSQL(this);
    atualizacao->setObjectName(QString::fromLatin1(componentes.atualizacao));
    atualizacao->insertSql = QStringList{gravacao.insere};
    atualizacao->modifySql = QStringList{gravacao.altera};
    atualizacao->deleteSql = QStringList{gravacao.exclui};
    consulta->setUpdateObject(atualizacao);
    fonte = new platform::db::DataSource(this);
    fonte->setObjectName(QString::fromLatin1(componentes.fonte));
    fonte->setDataSet(consulta);

    using namespace platform::ui::layout;
    Column{noMargins(), grow(make(DBGrid1, "DBGrid1", dataSource(fonte), readOnly()))}.attachTo(ClientArea);
    // Field names are read as Latin-1 but titles as UTF-8, so accents belong in the titles only.
    for (const ColunaDaGrade &c : colunas) {
        // the column's name as the server gives it: the title-click sort orders by it
        DBGridColumn *col =
            DBGrid1->addColumn(QString::fromLatin1(c.campo).toLower(), QString::fromUtf8(c.titulo), c.largura);
        if (c.tituloCentrado)
            col->titleAlignment = Qt::AlignCenter;
    }
    Grid = DBGrid1;
    B_Print->setEnabled(true);
    defineTamanhoCliente(tamanhoCliente.width(), tamanhoCliente.height());

    // The lambdas call virtual methods when clicked, so a descendant's override is the one that
    // runs.
    B_Novo->onClick = [this](QObject *s) { B_NovoClick(s); };
    DBGrid1->onDblClick = [this](QObject *s) { DBGrid1DblClick(s); };
    DBGrid1->onTitleClick = [this](DBGridColumn *c) { OnCliqueTitulo(c); };
}

// The query and the grid are freed after this body, when the descendant's part is already gone;
// clearing the handlers keeps them from calling into it.
TF_ListaCategorias::~TF_ListaCategorias()
{
    consulta->afterInsert = nullptr;
    consulta->beforePost = nullptr;
    DBGrid1->onDblClick = nullptr;
    DBGrid1->onTitleClick = nullptr;
}

void TF_ListaCategorias::FormCreate(QObject *Sender)
{
    TF_EntryGrid2::FormCreate(Sender);
    MainTable = consulta;
}

void TF_ListaCategorias::B_NovoClick(QObject *)
{
    Detalhe()->NovoRegistro(*consulta);
}

void TF_ListaCategorias::B_AlteraClick(QObject *Sender)
{
    TF_EntryGrid2::B_AlteraClick(Sender);
    Detalhe()->AlteraRegistro(*consulta);
}

void TF_ListaCategorias::B_ExcluiClick(QObject *Sender)
{
    TF_EntryGrid2::B_ExcluiClick(Sender);
    Detalhe()->ExcluiRegistro(*consulta);
}

void TF_ListaCategorias::B_PrintClick(QObject *Sender)
{
    // Set again before each print, so the listing is of DBGrid1 even if Grid was pointed
    // elsewhere.
    Grid = DBGrid1;
    TF_EntryGrid2::B_PrintClick(Sender);
}

void TF_ListaCategorias::DBGrid1DblClick(QObject *)
{
    // Goes through the button, so a double click takes the same path as the edit command.
    B_Altera->performClick();
}
