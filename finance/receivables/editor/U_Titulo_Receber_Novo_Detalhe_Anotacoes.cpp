// What clerks write beside a receivable title: "Observações", a cooperative's rows (day, invoice,
// series, value) edited in the grid and stored with the title's save in its one transaction (a
// deletion at once), and "Comentários", the collection follow-up comments written in
// "Acompanhamento de Cobrança": changed only by their author, deleted as the company's sales
// parameters allow (the database holds both rules too).
#include "U_Acompanhamento_Titulo_Receber.h"
#include "U_Titulo_Receber_Novo_Detalhe.h"
#include "U_Titulo_Receber_Novo_Detalhe_Abas.h"

#include "C_EntryGrid2.h"
#include "U_ConstrucaoDetalhe.h"
#include "U_EdicaoRegistro.h"
#include "U_ZORVA.h"
#include "controls/DBGrid.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"
#include "db/Transaction.h"
#include "ui/Form.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

#include <QTabWidget>

using namespace platform::controls;
using platform::db::DatasetState;
using platform::db::Query;
using namespace abas_titulo;
namespace ui = platform::ui;

namespace {

// The four generic columns under the names the cooperative's rows give them.
constexpr platform::TextConstant kObservacao = uR"SQL(SELECT /*PRG #4050*/ o.id_titulo_receber_observacao,
       o.sequencial_titulo_receber, o.observacao1 AS dia, o.observacao2 AS n_nota, o.observacao3 AS serie,
       o.observacao4 AS valor
  FROM zorva_fin.titulo_receber_observacao o
 WHERE o.sequencial_titulo_receber = :SEQUENCIAL
 ORDER BY o.observacao1, o.id_titulo_receber_observacao)SQL";
// The alias names of the select (DIA, N_NOTA, SERIE, VALOR) come back here as parameters and are
// mapped onto observacao1 to observacao4, so an alias renamed in one statement must be renamed in
// all of them. OLD_ marks the key as it was read, which finds the row. The title's key is not
// among the changed columns, so an observation stays with its title.
constexpr platform::TextConstant kModificaObservacao = uR"SQL(UPDATE /*PRG #4050*/ zorva_fin.titulo_receber_observacao
   SET observacao1 = CAST(:DIA AS timestamp), observacao2 = :N_NOTA, observacao3 = :SERIE,
       observacao4 = CAST(:VALOR AS numeric)
 WHERE id_titulo_receber_observacao = :OLD_ID_TITULO_RECEBER_OBSERVACAO)SQL";
// Both keys must already be in the row when this runs: afterInsert of Q_Observacao fills them as
// soon as the row is created.
constexpr platform::TextConstant kInsereObservacao =
    uR"SQL(INSERT /*PRG #4050*/ INTO zorva_fin.titulo_receber_observacao
       (id_titulo_receber_observacao, sequencial_titulo_receber, observacao1, observacao2, observacao3, observacao4)
VALUES (:ID_TITULO_RECEBER_OBSERVACAO, :SEQUENCIAL_TITULO_RECEBER, CAST(:DIA AS timestamp), :N_NOTA, :SERIE,
        CAST(:VALOR AS numeric)))SQL";
constexpr platform::TextConstant kExcluiObservacao =
    uR"SQL(DELETE /*PRG #4050*/ FROM zorva_fin.titulo_receber_observacao
 WHERE id_titulo_receber_observacao = :OLD_ID_TITULO_RECEBER_OBSERVACAO)SQL";

// The comments, newest first. The grid shows the first 200 characters; the dialog edits the whole
// comment, so a change never cuts what was written.
constexpr platform::TextConstant kComentario = uR"SQL(SELECT /*PRG #4050*/ c.data_ocorrencia, c.data_prox_ocorrencia,
       c.comentario, CAST(substr(c.comentario, 1, 200) AS varchar(200)) AS comentario_resumo, c.usuario,
       c.id_comentario_titulo_receber, c.sequencial_titulo_receber, c.id_ocorrencia_titulo_receber,
       c.sequencial_cheque_pre
  FROM zorva_fin.comentario_titulo_receber c
 WHERE c.sequencial_titulo_receber = :CHAVE
 ORDER BY c.data_ocorrencia DESC, c.id_comentario_titulo_receber DESC)SQL";
// The 200-character COMENTARIO_RESUMO is computed by the select and has no place among the written
// columns; only the whole COMENTARIO is stored.
constexpr platform::TextConstant kInsereComentario =
    uR"SQL(INSERT /*PRG #4050*/ INTO zorva_fin.comentario_titulo_receber
       (id_comentario_titulo_receber, sequencial_titulo_receber, data_ocorrencia, data_prox_ocorrencia, comentario,
        usuario, id_ocorrencia_titulo_receber, sequencial_cheque_pre)
VALUES (:ID_COMENTARIO_TITULO_RECEBER, :SEQUENCIAL_TITULO_RECEBER, CAST(:DATA_OCORRENCIA AS timestamp),
        CAST(:DATA_PROX_OCORRENCIA AS timestamp), :COMENTARIO, :USUARIO, :ID_OCORRENCIA_TITULO_RECEBER,
        :SEQUENCIAL_CHEQUE_PRE))SQL";
// Every stored column is written back, the key included, so the row is found by the OLD_ value of
// the key and not by the current one. A column added to the table and editable by the clerk needs
// a place in the select, in the insert and here.
constexpr platform::TextConstant kModificaComentario = uR"SQL(UPDATE /*PRG #4050*/ zorva_fin.comentario_titulo_receber
   SET id_comentario_titulo_receber = :ID_COMENTARIO_TITULO_RECEBER,
       sequencial_titulo_receber = :SEQUENCIAL_TITULO_RECEBER, data_ocorrencia = CAST(:DATA_OCORRENCIA AS timestamp),
       data_prox_ocorrencia = CAST(:DATA_PROX_OCORRENCIA AS timestamp), comentario = :COMENTARIO, usuario = :USUARIO,
       id_ocorrencia_titulo_receber = :ID_OCORRENCIA_TITULO_RECEBER, sequencial_cheque_pre = :SEQUENCIAL_CHEQUE_PRE
 WHERE id_comentario_titulo_receber = :OLD_ID_COMENTARIO_TITULO_RECEBER)SQL";
constexpr platform::TextConstant kExcluiComentario =
    uR"SQL(DELETE /*PRG #4050*/ FROM zorva_fin.comentario_titulo_receber
 WHERE id_comentario_titulo_receber = :OLD_ID_COMENTARIO_TITULO_RECEBER)SQL";
// Who may delete comments in the title's company, and whether the user is listed for it.
constexpr platform::TextConstant kParametroVenda = uR"SQL(SELECT /*PRG #4050*/ p.bo_permite_usuario_excluir,
       p.bo_permite_outros_excluir, u.usuario
  FROM zorva_ven.parametros p
  LEFT JOIN zorva_ven.parametros_usuario_cobranca u ON u.codigo_empresa = p.codigo_empresa AND u.usuario = :USUARIO
 WHERE p.codigo_empresa = :CODIGO_EMPRESA)SQL";

ZORVA_SQL_UNIT({"kObservacao", kObservacao}, {"kModificaObservacao", kModificaObservacao},
               {"kInsereObservacao", kInsereObservacao}, {"kExcluiObservacao", kExcluiObservacao},
               {"kComentario", kComentario}, {"kInsereComentario", kInsereComentario},
               {"kModificaComentario", kModificaComentario}, {"kExcluiComentario", kExcluiComentario},
               {"kParametroVenda", kParametroVenda});

constexpr platform::TextConstant kCaptionSistema = u"Mensagem do Sistema";
constexpr platform::TextConstant kSoAutorAltera =
    u"Não foi possível alterar o comentário. Apenas o usuário de criação poderá altera-lo!";
constexpr platform::TextConstant kSemPermissaoExcluir =
    u"Não foi possível excluir o comentário. Por favor, verifique os parametros de \"Crédito e Cobrança\" nos "
    u"Parâmetros de Vendas!";

// The statements are taken in the order modify, insert, delete. All three are plain strings, so a
// swapped pair would compile and run the wrong statement for a change.
platform::db::UpdateSQL *Atualizacao(QObject *dono, const char *nome, const QString &modifica, const QString &insere,
                                     const QString &exclui)
{
    auto *u = new platform::db::UpdateSQL(dono);
    u->setObjectName(QString::fromLatin1(nome));
    u->modifySql = QStringList{modifica};
    u->insertSql = QStringList{insere};
    u->deleteSql = QStringList{exclui};
    return u;
}

} // namespace

QString TF_Titulo_Receber_Novo_Detalhe::SqlObservacao()
{
    return kObservacao;
}
QStringList TF_Titulo_Receber_Novo_Detalhe::SqlAtualizaObservacao()
{
    // Same order as Atualizacao takes them: modify, insert, delete. The list for the comments is
    // ordered differently.
    return {kModificaObservacao, kInsereObservacao, kExcluiObservacao};
}
QString TF_Titulo_Receber_Novo_Detalhe::SqlComentario()
{
    return kComentario;
}
QStringList TF_Titulo_Receber_Novo_Detalhe::SqlAtualizaComentario()
{
    // Insert comes first here, then modify and delete, unlike SqlAtualizaObservacao. A caller that
    // picks by position must not treat the two lists alike.
    return {kInsereComentario, kModificaComentario, kExcluiComentario};
}
QString TF_Titulo_Receber_Novo_Detalhe::SqlParametroVenda()
{
    return kParametroVenda;
}

// Builds both tabs without opening a query; the rows come later through ReabreObservacoes and
// AtualizaComentarios. Within each tab the order matters: the query comes before its data source,
// and the data source and the buttons before the layout that takes them. The grid exists only once
// the layout has made it, so its columns and handlers follow.
void TF_Titulo_Receber_Novo_Detalhe::MontaAbasAnotacoes()
{
    using namespace platform::ui::layout;

    // "Observações": edited in place; a row without its day or value is dropped as it is posted.
    Q_Observacao = NovaConsulta("Q_Observacao", kObservacao);
    // With cached updates a post stays in memory. The database sees the rows only at applyUpdates,
    // which lets them go into the same transaction as the title.
    Q_Observacao->setCachedUpdates(true);
    Upd_Observacao = Atualizacao(this, "Upd_Observacao", kModificaObservacao, kInsereObservacao, kExcluiObservacao);
    Q_Observacao->setUpdateObject(Upd_Observacao);
    DS_Observacao = Fonte(this, "DS_Observacao", Q_Observacao);
    // The formats are set again after each open, when the fields are there to be found; Formato
    // skips a name that the query does not have.
    Q_Observacao->afterOpen = [](platform::db::Dataset &d) {
        Formato(d, {"VALOR"}, QStringLiteral("##,###,##0.00"));
        Formato(d, {"DIA"}, QStringLiteral("dd/mm/yyyy"));
    };
    // Runs for each new row, before the clerk types. The number is drawn from the sequence at
    // once, so a row that is cancelled or dropped leaves a gap. The title's key is copied from the
    // title row, which must therefore have its CHAVE by now.
    Q_Observacao->afterInsert = [this](platform::db::Dataset &d) {
        d.fieldByName(QStringLiteral("ID_TITULO_RECEBER_OBSERVACAO"))
            .setValue(ProximoSequencial(QStringLiteral("zorva_fin.sq_titulo_receber_observacao")));
        d.fieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).setValue(Campo("CHAVE").value());
    };
    // Only a null counts as missing: a value of 0 is kept, while a row with a day and no value is
    // dropped. The same holds for a stored row whose day or value the clerk clears: posting it
    // deletes it, and the deletion waits in the cache with the other changes.
    Q_Observacao->afterPost = [](platform::db::Dataset &d) {
        if (d.fieldByName(QStringLiteral("DIA")).isNull() || d.fieldByName(QStringLiteral("VALOR")).isNull())
            d.deleteRecord();
    };
    Botao(b_add_observacao, TabSheet3, "b_add_observacao", "Adiciona", "Adiciona uma observação ao título",
          QStyle::SP_FileDialogNewFolder);
    Botao(b_mod_observacao, TabSheet3, "b_mod_observacao", "Modifica", "Modifica a observação",
          QStyle::SP_FileDialogDetailedView);
    Botao(b_del_observacao, TabSheet3, "b_del_observacao", "Exclui", "Exclui a observação", QStyle::SP_TrashIcon);
    Column{margins(4, 4, 4, 4), spacing(4),
           Row{noMargins(), spacing(4), b_add_observacao, b_mod_observacao, b_del_observacao, stretch()},
           grow(make(grd_Observacao, "grd_Observacao", dataSource(DS_Observacao)))}
        .attachTo(TabSheet3);
    // By the names the statement gives its columns, which a title click sorts by.
    DBGridColumn *dia = grd_Observacao->addColumn(QStringLiteral("dia"), QStringLiteral("Dia"), 100);
    // The date and numeric editors keep the typed text in a form that the casts of the insert and
    // update statements can take.
    dia->editor = ColumnEditor::Date;
    grd_Observacao->addColumn(QStringLiteral("n_nota"), QString::fromUtf8("Nota Nº"), 100);
    grd_Observacao->addColumn(QStringLiteral("serie"), QString::fromUtf8("Série"), 60);
    DBGridColumn *valor = grd_Observacao->addColumn(QStringLiteral("valor"), QStringLiteral("Valor"), 120);
    valor->editor = ColumnEditor::Numeric;
    valor->decimals = 2;
    // Enter and Tab walk the row's cells; rows come and go through the tab's buttons only.
    grd_Observacao->cellNavigation = CellNavigation::WithinRow;
    // A row created by the grid itself would bypass b_add_observacaoClick, which stores a new
    // title before anything is attached to it.
    grd_Observacao->allowInsert = false;
    grd_Observacao->allowDelete = false;
    // A sort reads the rows again: only with nothing of the clerk's waiting for the save.
    grd_Observacao->onTitleClick = [this](DBGridColumn *c) {
        // Two tests are needed: updatesPending covers rows already posted to the cache, and the
        // Browse state covers a row still being typed.
        if (!Q_Observacao->updatesPending() && Q_Observacao->state() == DatasetState::Browse)
            OrdenaPorColuna(c);
    };
    b_add_observacao->onClick = [this](QObject *s) { b_add_observacaoClick(s); };
    b_mod_observacao->onClick = [this](QObject *s) { b_mod_observacaoClick(s); };
    b_del_observacao->onClick = [this](QObject *s) { b_del_observacaoClick(s); };

    // "Comentários": read in the grid, written in the follow-up dialog.
    Q_Comentario = NovaConsulta("Q_Comentario", kComentario);
    // Cached as well, so that posting a comment does not write it; the rows are sent by the
    // statements of Upd_Comentario when the updates are applied.
    Q_Comentario->setCachedUpdates(true);
    Upd_Comentario = Atualizacao(this, "Upd_Comentario", kModificaComentario, kInsereComentario, kExcluiComentario);
    Q_Comentario->setUpdateObject(Upd_Comentario);
    Ds_Comentario = Fonte(this, "Ds_Comentario", Q_Comentario);
    Q_Comentario->afterOpen = [](platform::db::Dataset &d) {
        Formato(d, {"DATA_OCORRENCIA"}, QStringLiteral("dd/mm/yyyy hh:nn"));
        Formato(d, {"DATA_PROX_OCORRENCIA"}, QStringLiteral("dd/mm/yyyy"));
    };
    // Stamps the new comment with its number, the present moment, the user and the title. The
    // USUARIO written here is what the modify and delete buttons later compare with
    // UsuarioBanco(), so both sides must keep coming from the same function.
    Q_Comentario->afterInsert = [this](platform::db::Dataset &d) {
        d.fieldByName(QStringLiteral("ID_COMENTARIO_TITULO_RECEBER"))
            .setValue(ProximoSequencial(QStringLiteral("ZORVA_FIN.SQ_COMENTARIO_TITULO_RECEBER")));
        d.fieldByName(QStringLiteral("DATA_OCORRENCIA")).setAsDateTime(ui::now());
        d.fieldByName(QStringLiteral("USUARIO")).setValue(UsuarioBanco());
        d.fieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).setValue(Campo("CHAVE").value());
    };
    // Stays closed until a deletion is asked for; b_del_comentarioClick reopens it each time, so a
    // change in the parameters counts at the next click.
    QParametroVenda = NovaConsulta("QParametroVenda", kParametroVenda);
    Botao(b_add_comentario, TabSheet6, "b_add_comentario", "Adiciona", "Adiciona um comentário ao título",
          QStyle::SP_FileDialogNewFolder);
    Botao(b_mod_comentario, TabSheet6, "b_mod_comentario", "Modifica",
          "O comentário só poderá ser alterado pelo mesmo usuário que criou.", QStyle::SP_FileDialogDetailedView);
    Botao(b_del_comentario, TabSheet6, "b_del_comentario", "Exclui",
          "A exclusão só será possível caso os paramêtros de venda estejam configurados.", QStyle::SP_TrashIcon);
    Column{margins(4, 4, 4, 4), spacing(4),
           Row{noMargins(), spacing(4), b_add_comentario, b_mod_comentario, b_del_comentario, stretch()},
           grow(make(grd_Comentario, "grd_Comentario", dataSource(Ds_Comentario)))}
        .attachTo(TabSheet6);
    grd_Comentario->addColumn(QStringLiteral("DATA_OCORRENCIA"), QStringLiteral("Data"), 120);
    grd_Comentario->addColumn(QStringLiteral("COMENTARIO_RESUMO"), QString::fromUtf8("Comentário"), 520);
    grd_Comentario->addColumn(QStringLiteral("DATA_PROX_OCORRENCIA"), QString::fromUtf8("Próx. Acompanhamento"), 140);
    grd_Comentario->addColumn(QStringLiteral("USUARIO"), QString::fromUtf8("Usuário"), 150);
    grd_Comentario->setReadOnly(true);
    grd_Comentario->setToolTip(QStringLiteral("Duplo clique para visualizar o comentário"));
    // Takes the same path as the "Modifica" button, author check included.
    grd_Comentario->onDblClick = [this](QObject *) {
        if (Q_Comentario->active() && !Q_Comentario->isEmpty())
            b_mod_comentarioClick(b_mod_comentario);
    };
    b_add_comentario->onClick = [this](QObject *s) { b_add_comentarioClick(s); };
    b_mod_comentario->onClick = [this](QObject *s) { b_mod_comentarioClick(s); };
    b_del_comentario->onClick = [this](QObject *s) { b_del_comentarioClick(s); };

    MontaAbaSerasa();
}

// ---- observations --------------------------------------------------------------------------------

void TF_Titulo_Receber_Novo_Detalhe::ReabreObservacoes()
{
    Q_Observacao->close();
    // Without an open title the parameter is null. Comparing a column with null matches no row, so
    // the query ends up open and empty, and the buttons can still ask isEmpty.
    Q_Observacao->paramByName(QStringLiteral("SEQUENCIAL"))
        .setValue(MainTable && MainTable->active() ? Campo("CHAVE").value() : QVariant());
    Q_Observacao->open();
}

// Sends the observations without starting or committing a transaction: that belongs to the caller.
// The row still being typed is posted first, or it would be left out; that post also fires the
// afterPost check, so an incomplete row is gone before the updates are applied.
void TF_Titulo_Receber_Novo_Detalhe::GravaObservacoes()
{
    if (EmEdicao(Q_Observacao))
        Q_Observacao->post();
    Q_Observacao->applyUpdates();
}

// To be called only after the database commit. It marks the cached changes as stored; done
// earlier, a rollback would leave rows that look saved and are no longer waiting to be sent.
void TF_Titulo_Receber_Novo_Detalhe::ObservacoesGravadas()
{
    Q_Observacao->commitUpdates();
}

// The order matters: the open row is posted, a new title is stored, the title is put in edit, and
// only then is the row appended, because afterInsert copies the title's key at that moment. In
// return mode a title in insert is not stored here and remains in insert.
void TF_Titulo_Receber_Novo_Detalhe::b_add_observacaoClick(QObject *)
{
    if (EmEdicao(Q_Observacao))
        Q_Observacao->post();
    // A new title is stored first, so its observations have a title to belong to.
    if (MainTable->state() == DatasetState::Insert && !ModoDevolucao())
        Grava();
    // Grava may leave the title in browse. Putting it in edit gives the clerk a title to save, and
    // the observation goes with that save.
    if (MainTable->state() == DatasetState::Browse)
        MainTable->edit();
    Q_Observacao->append();
    grd_Observacao->setFocus(Qt::OtherFocusReason);
}

// Only opens the current row for typing; the change reaches the database with GravaObservacoes.
void TF_Titulo_Receber_Novo_Detalhe::b_mod_observacaoClick(QObject *)
{
    if (Q_Observacao->isEmpty())
        return;
    Q_Observacao->edit();
    grd_Observacao->setFocus(Qt::OtherFocusReason);
}

void TF_Titulo_Receber_Novo_Detalhe::b_del_observacaoClick(QObject *)
{
    if (EmEdicao(Q_Observacao))
        Q_Observacao->cancel();
    if (Q_Observacao->isEmpty())
        return;
    Q_Observacao->deleteRecord();
    // In return mode everything goes into the wizard's transaction with the title's save.
    if (ModoDevolucao())
        return;
    // The deletion is stored at once in a transaction of its own. The cache is cleared last: if
    // applyUpdates or the commit throws, commitUpdates is not reached and the changes are still
    // pending.
    platform::db::Transaction t(BaseDados());
    Q_Observacao->applyUpdates();
    t.commit();
    Q_Observacao->commitUpdates();
}

// ---- comments ------------------------------------------------------------------------------------

void TF_Titulo_Receber_Novo_Detalhe::CriaAcompanhamento()
{
    // One dialog serves adding, changing and deleting, made at first use and bound once to
    // Ds_Comentario. Q_Comentario may be closed and reopened freely, since the binding is to the
    // data source.
    if (Acompanhamento)
        return;
    Acompanhamento = ui::create<TF_Acompanhamento_Titulo_Receber>(this);
    Acompanhamento->Liga(Ds_Comentario);
}

// Reads the comments again for the current title and returns to the same comment by its key, since
// its position may have changed. If the query was closed on entry there is no key to remember, and
// the cursor stays where open leaves it.
void TF_Titulo_Receber_Novo_Detalhe::AtualizaComentarios()
{
    // The row the clerk stood on, found again.
    const QVariant atual = Q_Comentario->active() && !Q_Comentario->isEmpty()
                               ? Q_Comentario->fieldByName(QStringLiteral("ID_COMENTARIO_TITULO_RECEBER")).value()
                               : QVariant();
    Q_Comentario->close();
    Q_Comentario->paramByName(QStringLiteral("CHAVE"))
        .setValue(MainTable && MainTable->active() ? Campo("CHAVE").value() : QVariant());
    Q_Comentario->open();
    // A comment deleted meanwhile is simply not found by its key.
    if (atual.isValid())
        Q_Comentario->locate(QStringLiteral("ID_COMENTARIO_TITULO_RECEBER"), atual);
}

void TF_Titulo_Receber_Novo_Detalhe::b_add_comentarioClick(QObject *)
{
    CriaAcompanhamento();
    // The follow-up dialog is handed the query itself, so it must be open before a record can be
    // added to it.
    if (!Q_Comentario->active())
        AtualizaComentarios();
    Acompanhamento->NovoRegistro(*Q_Comentario);
    // What was stored, the new comment first.
    Q_Comentario->close();
    // The query was closed just before so that AtualizaComentarios remembers no row. With the
    // cursor on an older comment it would otherwise return there; now it stays on the first row,
    // the newest by DATA_OCORRENCIA.
    AtualizaComentarios();
}

void TF_Titulo_Receber_Novo_Detalhe::b_mod_comentarioClick(QObject *)
{
    if (!Q_Comentario->active() || Q_Comentario->isEmpty())
        return;
    // The comparison is exact, capitals included. Another user's comment stops here, before the
    // dialog is created.
    if (Q_Comentario->fieldByName(QStringLiteral("USUARIO")).asString() != UsuarioBanco()) {
        ui::messageBox(kSoAutorAltera, kCaptionSistema, ui::MB_ICONINFORMATION);
        return;
    }
    CriaAcompanhamento();
    Acompanhamento->AlteraRegistro(*Q_Comentario);
    AtualizaComentarios();
}

void TF_Titulo_Receber_Novo_Detalhe::b_del_comentarioClick(QObject *)
{
    if (!Q_Comentario->active() || Q_Comentario->isEmpty())
        return;
    const QString usuario = UsuarioBanco();
    QParametroVenda->close();
    // The company is that of the title being edited, so the permission may differ from one title
    // to the next for the same user.
    QParametroVenda->paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(Campo("CODIGO_EMPRESA").value());
    QParametroVenda->paramByName(QStringLiteral("USUARIO")).setValue(usuario);
    QParametroVenda->open();
    // Refusal is the default: a company with no row in the sales parameters lets nobody delete.
    bool permite = false;
    if (!QParametroVenda->isEmpty()) {
        const bool autor = Q_Comentario->fieldByName(QStringLiteral("USUARIO")).asString() == usuario;
        // The left join always returns the company's parameters, and u.usuario is null when the
        // user is not on its list; a non-null value therefore means listed.
        const bool listado = !QParametroVenda->fieldByName(QStringLiteral("USUARIO")).isNull();
        // Two separate ways to be allowed. With the first flag 1 and the second 0, only the author
        // may delete, listed or not. With 0 and 1, a listed user may delete any comment, their own
        // included, but an unlisted author is refused. With both 0 nobody may.
        permite =
            (QParametroVenda->fieldByName(QStringLiteral("BO_PERMITE_USUARIO_EXCLUIR")).asInteger() == 1 && autor) ||
            (QParametroVenda->fieldByName(QStringLiteral("BO_PERMITE_OUTROS_EXCLUIR")).asInteger() == 1 && listado);
    }
    if (!permite) {
        ui::messageBox(kSemPermissaoExcluir, kCaptionSistema, ui::MB_ICONINFORMATION);
        return;
    }
    CriaAcompanhamento();
    Acompanhamento->ExcluiRegistro(*Q_Comentario, true, 0);
    // The refresh shows what the database now holds, whether or not the record was really deleted
    // in the dialog.
    AtualizaComentarios();
}
