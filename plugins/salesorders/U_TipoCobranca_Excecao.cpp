/*
 * Lists the exceptions of the collection type open in the record window F_Especie_Cobranca_Detalhe
 * and passes each action on to the exception's own window. The list has no query of its own: the
 * grid shows that window's data source, and Excecoes() returns its query or null. FormCreate
 * creates the exception window, the button handlers give it the shared query, and FormDestroy
 * deletes it. Each handler checks its button, the query and the exception window before it acts.
 */
#include "U_TipoCobranca_Excecao.h"

#include "U_TipoCobranca_Detalhe.h"
#include "U_TipoCobranca_Excecao_Detalhe.h"
#include "controls/DBGrid.h"
#include "ui/LayoutBuilder.h"

#include <QHeaderView>

using namespace platform::controls;
using platform::db::Query;
namespace ui = platform::ui;

TF_Especie_Cobranca_Excecao *F_Especie_Cobranca_Excecao = nullptr;

TF_Especie_Cobranca_Excecao::TF_Especie_Cobranca_Excecao(QWidget *AOwner)
    : TCF_DetailGrid7(AOwner, QStringLiteral("F_Especie_Cobranca_Excecao"))
{
    setCaption(QString::fromUtf8("Exceções por Linha de Produto"));
    // Read once, here: the record window must exist before this one is built, or the grid stays
    // without a data source.
    platform::db::DataSource *ds =
        F_Especie_Cobranca_Detalhe ? F_Especie_Cobranca_Detalhe->DS_Especie_Excecao_Linha : nullptr;
    using namespace platform::ui::layout;
    Row{margins(6, 6, 6, 6), grow(make(grdExcecaoLinhaProduto, "grdExcecaoLinhaProduto", dataSource(ds), readOnly())),
        Column{make(b_IncluiExcecao, "b_IncluiExcecao", text(QStringLiteral("+")),
                    tooltip(QString::fromUtf8("Incluir Exceção"))),
               make(b_AlteraExcecao, "b_AlteraExcecao", glyph(QStyle::SP_FileDialogDetailedView),
                    tooltip(QString::fromUtf8("Alterar  Exceção"))),
               make(b_ExcluiExcecao, "b_ExcluiExcecao", text(QStringLiteral("-")),
                    tooltip(QString::fromUtf8("Excluir  Exceção"))),
               stretch()}}
        .attachTo(ClientArea);
    // The grid only shows rows; they are added and removed through the buttons, so the exception
    // window handles each change.
    grdExcecaoLinhaProduto->allowInsert = false;
    grdExcecaoLinhaProduto->allowDelete = false;
    struct Coluna {
        const char *campo, *titulo;
        int largura;
    };
    for (const Coluna &c : {Coluna{"CODIGO_LINHA", "Código", 40}, Coluna{"DESCRICAO_LINHA", "Linha", 90},
                            Coluna{"PERC_ACRESC_PRE_AUTORIZADO", "Acréscimo%", 90}})
        grdExcecaoLinhaProduto->addColumn(QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo), c.largura)
            ->titleAlignment = Qt::AlignCenter;
    // the columns fill the grid's width
    grdExcecaoLinhaProduto->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    B_Novo->setVisible(false);
    B_Novo->setEnabled(false);
    Novo1->setEnabled(false);
    defineTamanhoCliente(420, 300);

    B_Grava->onClick = [this](QObject *s) { B_GravaClick(s); };
    b_IncluiExcecao->onClick = [this](QObject *s) { b_IncluiExcecaoClick(s); };
    b_AlteraExcecao->onClick = [this](QObject *s) { b_AlteraExcecaoClick(s); };
    b_ExcluiExcecao->onClick = [this](QObject *s) { b_ExcluiExcecaoClick(s); };
    grdExcecaoLinhaProduto->onDblClick = [this](QObject *s) { grdExcecaoLinhaProdutoTBCellDblClick(s); };
}

TF_Especie_Cobranca_Excecao::~TF_Especie_Cobranca_Excecao()
{
    // The handler captures this, so it is dropped before the members go.
    grdExcecaoLinhaProduto->onDblClick = nullptr;
    if (F_Especie_Cobranca_Excecao == this)
        F_Especie_Cobranca_Excecao = nullptr;
}

Query *TF_Especie_Cobranca_Excecao::Excecoes() const
{
    // Asked again at each use, not kept, so a record window that has gone gives null instead of a
    // stale pointer.
    return F_Especie_Cobranca_Detalhe ? F_Especie_Cobranca_Detalhe->Q_Especie_Excecao_Linha : nullptr;
}

void TF_Especie_Cobranca_Excecao::FormCreate(QObject *Sender)
{
    TCF_DetailGrid7::FormCreate(Sender);
    F_Especie_Cobranca_Excecao_Detalhe = ui::create<TF_Especie_Cobranca_Excecao_Detalhe>(this);
}

void TF_Especie_Cobranca_Excecao::FormDestroy(QObject *Sender)
{
    // Only a window that is this form's child is deleted; the global may point to one created
    // under another parent.
    if (F_Especie_Cobranca_Excecao_Detalhe && F_Especie_Cobranca_Excecao_Detalhe->parent() == this) {
        delete F_Especie_Cobranca_Excecao_Detalhe;
        F_Especie_Cobranca_Excecao_Detalhe = nullptr;
    }
    TCF_DetailGrid7::FormDestroy(Sender);
}

void TF_Especie_Cobranca_Excecao::b_IncluiExcecaoClick(QObject *)
{
    // An empty list is fine here, unlike in the two handlers below, which need a current row.
    if (!b_IncluiExcecao->isEnabled() || !Excecoes() || !F_Especie_Cobranca_Excecao_Detalhe)
        return;
    F_Especie_Cobranca_Excecao_Detalhe->NovoRegistro(*Excecoes());
}

void TF_Especie_Cobranca_Excecao::b_AlteraExcecaoClick(QObject *)
{
    Query *q = Excecoes();
    if (!b_AlteraExcecao->isEnabled() || !q || !q->active() || q->isEmpty() || !F_Especie_Cobranca_Excecao_Detalhe)
        return;
    F_Especie_Cobranca_Excecao_Detalhe->AlteraRegistro(*q);
}

void TF_Especie_Cobranca_Excecao::b_ExcluiExcecaoClick(QObject *)
{
    Query *q = Excecoes();
    if (!b_ExcluiExcecao->isEnabled() || !q || !q->active() || q->isEmpty() || !F_Especie_Cobranca_Excecao_Detalhe)
        return;
    F_Especie_Cobranca_Excecao_Detalhe->ExcluiRegistro(*q);
}

void TF_Especie_Cobranca_Excecao::grdExcecaoLinhaProdutoTBCellDblClick(QObject *)
{
    // Goes through the button, so a double click meets the same checks as a click: on an empty
    // grid nothing opens.
    b_AlteraExcecao->performClick();
}

void TF_Especie_Cobranca_Excecao::B_GravaClick(QObject *)
{
    closeForm();
}
