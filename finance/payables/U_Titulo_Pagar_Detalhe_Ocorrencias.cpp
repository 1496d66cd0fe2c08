// The "Ocorrências" tab of "Título Pagar Detalhe": the title's occurrence history, its
// "Adiciona" (the occurrence dialog on a new row of a stored title) and "Exclui" (the employee's
// and the type's rights, the logistics occurrences, the fixed-day rule and title-updating
// occurrences newest first), the observation of a row, and the due dates of the invoice tab's
// entry invoice. The title is brought back from the database after each change, since a
// title-updating occurrence changes it there.
#include "OcorrenciaTituloPagar.h"
#include "U_Titulo_Pagar.h"
#include "U_Titulo_Pagar_Detalhe.h"
#include "U_Titulo_Pagar_Detalhe_Ocorrencia.h"
#include "U_Titulo_Pagar_Ocorrencia.h"
#include "U_Titulo_Pagar_Vencimentos_Notas_Entrada.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "controls/DBGrid.h"
#include "controls/Menu.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"
#include "db/SqlRegistry.h"
#include "ui/Guard.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

#include <QScopeGuard>

using namespace platform::controls;
using platform::db::DatasetState;
using platform::db::DataSource;
using platform::db::Query;
namespace ui = platform::ui;
namespace ocorrencia = ocorrencia_titulo_pagar;
using namespace platform::ui::layout;

namespace {

// The left joins keep an occurrence that has no matching type or logistics row. The joined columns
// and observacao_mostrar serve for display and checks; the write statements below do not store
// them. Rows come oldest first by creation time.
constexpr platform::TextConstant kHistoricoOcorrencia = uR"SQL(SELECT /*PRG #4045*/ h.*,
       o.descricao AS descricao_ocorrencia, o.campo_modificacao,
       substr(h.observacao, 1, 250) AS observacao_mostrar, l.id_ocorrencia_logistica
  FROM zorva_fin.historico_ocorrencia h
  LEFT JOIN zorva_fin.ocorrencia_pagar o ON o.id_ocorrencia_pagar = h.id_ocorrencia_pagar
  LEFT JOIN zorva_fin.ocorrencia_logistica l ON l.id_historico_ocorrencia = h.id_historico_ocorrencia
 WHERE h.sequencial_titulo_pagar = :SEQUENCIAL_TITULO_PAGAR
 ORDER BY h.data_criacao, h.sequencial_titulo_pagar, h.id_historico_ocorrencia)SQL";
constexpr platform::TextConstant kInsereOcorrencia = uR"SQL(INSERT INTO /*PRG #4045*/ zorva_fin.historico_ocorrencia
  (id_historico_ocorrencia, id_ocorrencia_pagar, sequencial_titulo_pagar, data, usuario, complemento, observacao,
   data_criacao)
VALUES (:ID_HISTORICO_OCORRENCIA, :ID_OCORRENCIA_PAGAR, :SEQUENCIAL_TITULO_PAGAR, :DATA, :USUARIO, :COMPLEMENTO,
        :OBSERVACAO, :DATA_CRIACAO))SQL";
// data_criacao is left out, so editing an occurrence does not move it in the history, which is
// ordered by that column. The row is found by the OLD_ parameter, the key as it was before the
// edit.
constexpr platform::TextConstant kAlteraOcorrencia = uR"SQL(UPDATE /*PRG #4045*/ zorva_fin.historico_ocorrencia
   SET id_ocorrencia_pagar = :ID_OCORRENCIA_PAGAR,
       sequencial_titulo_pagar = :SEQUENCIAL_TITULO_PAGAR,
       data = :DATA,
       usuario = :USUARIO,
       complemento = :COMPLEMENTO,
       observacao = :OBSERVACAO
 WHERE id_historico_ocorrencia = :OLD_ID_HISTORICO_OCORRENCIA)SQL";
constexpr platform::TextConstant kExcluiOcorrencia = uR"SQL(DELETE /*PRG #4045*/ FROM zorva_fin.historico_ocorrencia
 WHERE id_historico_ocorrencia = :OLD_ID_HISTORICO_OCORRENCIA)SQL";

ZORVA_SQL_UNIT({"kHistoricoOcorrencia", kHistoricoOcorrencia}, {"kInsereOcorrencia", kInsereOcorrencia},
               {"kAlteraOcorrencia", kAlteraOcorrencia}, {"kExcluiOcorrencia", kExcluiOcorrencia});

} // namespace

QString TF_Titulo_Pagar_Detalhe::SqlHistoricoOcorrencia()
{
    return kHistoricoOcorrencia;
}

// Acao 0 gives the INSERT and 1 the UPDATE. Any other value gives the DELETE, so callers must keep
// to 0, 1 and 2.
QString TF_Titulo_Pagar_Detalhe::SqlGravaOcorrencia(int Acao)
{
    return Acao == 0 ? QString(kInsereOcorrencia) : Acao == 1 ? QString(kAlteraOcorrencia) : QString(kExcluiOcorrencia);
}

// Builds the history dataset, its write statements, the tab's controls and the menu, then connects
// their handlers. The data source has to exist before the grid that is bound to it, and the grid
// before the popup menu is attached. Nothing is read here; AbreOcorrencias opens the query once a
// title is known.
void TF_Titulo_Pagar_Detalhe::ConstroiOcorrencias()
{
    Q_HistoricoOcorrencia = new Query(this);
    Q_HistoricoOcorrencia->setObjectName(QStringLiteral("Q_HistoricoOcorrencia"));
    Q_HistoricoOcorrencia->setSql(kHistoricoOcorrencia);
    Q_HistoricoOcorrencia->setCachedUpdates(true);
    // The SELECT joins three tables, so the writes are given separately and touch
    // historico_ocorrencia alone.
    Upd_HistoricoOcorrencia = new platform::db::UpdateSQL(this);
    Upd_HistoricoOcorrencia->setObjectName(QStringLiteral("Upd_HistoricoOcorrencia"));
    Upd_HistoricoOcorrencia->insertSql = QStringList{SqlGravaOcorrencia(0)};
    Upd_HistoricoOcorrencia->modifySql = QStringList{SqlGravaOcorrencia(1)};
    Upd_HistoricoOcorrencia->deleteSql = QStringList{SqlGravaOcorrencia(2)};
    Q_HistoricoOcorrencia->setUpdateObject(Upd_HistoricoOcorrencia);
    DS_HistoricoOcorrencia = new DataSource(this);
    DS_HistoricoOcorrencia->setObjectName(QStringLiteral("DS_HistoricoOcorrencia"));
    DS_HistoricoOcorrencia->setDataSet(Q_HistoricoOcorrencia);

    b_add_ocorrencia = new SpeedButton(QStringLiteral("Adiciona"), TabOcorrencias, QStringLiteral("b_add_ocorrencia"),
                                       QStringLiteral("Adiciona Ocorrência"));
    b_del_ocorrencia = new SpeedButton(QStringLiteral("Exclui"), TabOcorrencias, QStringLiteral("b_del_ocorrencia"),
                                       QStringLiteral("Exclui Ocorrência"));
    b_add_ocorrencia->setGlyph(QStyle::SP_FileDialogNewFolder);
    b_del_ocorrencia->setGlyph(QStyle::SP_TrashIcon);
    for (SpeedButton *b : {b_add_ocorrencia, b_del_ocorrencia}) {
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setFixedWidth(96);
    }
    Row{margins(4, 4, 4, 4), spacing(6),
        grow(make(DBGrid_Ocorrencia, "DBGrid_Ocorrencia", dataSource(DS_HistoricoOcorrencia), readOnly())),
        Column{noMargins(), spacing(4), b_add_ocorrencia, b_del_ocorrencia, stretch()}}
        .attachTo(TabOcorrencias);
    struct Coluna {
        const char *campo;
        const char16_t *titulo;
        int largura;
    };
    // The order matters beyond looks: DBGrid_OcorrenciaCellClick tests a column by its number, so
    // inserting or moving a column here changes which click opens the observation.
    for (const Coluna &c :
         {Coluna{"ID_HISTORICO_OCORRENCIA", u"Id", 55}, Coluna{"DATA", u"Data", 70}, Coluna{"USUARIO", u"Usuário", 85},
          Coluna{"ID_OCORRENCIA_PAGAR", u"Ocorrência", 70}, Coluna{"DESCRICAO_OCORRENCIA", u"Descrição", 170},
          Coluna{"COMPLEMENTO", u"Complemento", 100}, Coluna{"OBSERVACAO_MOSTRAR", u"Observação", 290}})
        DBGrid_Ocorrencia->addColumn(QString::fromLatin1(c.campo), QString::fromUtf16(c.titulo), c.largura);
    PopupMenu_Ocorrencia = new PopupMenu(this, QStringLiteral("PopupMenu_Ocorrencia"));
    Adiciona_Ocorrencia = PopupMenu_Ocorrencia->addItem(
        QStringLiteral("Adiciona"), QStringLiteral("Adiciona_Ocorrencia"), QKeySequence(QStringLiteral("Ins")));
    Exclui_Ocorrencia = PopupMenu_Ocorrencia->addItem(QStringLiteral("Exclui"), QStringLiteral("Exclui_Ocorrencia"),
                                                      QKeySequence(QStringLiteral("Ctrl+Del")));
    PopupMenu_Ocorrencia->attachTo(DBGrid_Ocorrencia);

    b_add_ocorrencia->onClick = [this](QObject *s) { b_add_ocorrenciaClick(s); };
    b_del_ocorrencia->onClick = [this](QObject *s) { b_del_ocorrenciaClick(s); };
    // The menu's items click their button only while it is enabled.
    Adiciona_Ocorrencia->onClick = [this](QObject *) {
        if (b_add_ocorrencia->isEnabled())
            b_add_ocorrencia->performClick();
    };
    Exclui_Ocorrencia->onClick = [this](QObject *) {
        if (b_del_ocorrencia->isEnabled())
            b_del_ocorrencia->performClick();
    };
    // The hooks sit on the dataset, not on the buttons, so defaults and checks also apply to rows
    // that the occurrence dialog inserts, posts or deletes.
    Q_HistoricoOcorrencia->afterInsert = [this](platform::db::Dataset &d) { Q_HistoricoOcorrenciaAfterInsert(d); };
    Q_HistoricoOcorrencia->beforePost = [this](platform::db::Dataset &d) { Q_HistoricoOcorrenciaBeforePost(d); };
    Q_HistoricoOcorrencia->beforeDelete = [this](platform::db::Dataset &d) { Q_HistoricoOcorrenciaBeforeDelete(d); };
    connect(DBGrid_Ocorrencia, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &i) { ui::guarded([this, i] { DBGrid_OcorrenciaCellClick(i.column()); }); });
}

void TF_Titulo_Pagar_Detalhe::AbreOcorrencias()
{
    // Closed first because a new key takes effect when the query is opened again. The key comes
    // from the title's current row, so the title must be positioned before this call.
    Q_HistoricoOcorrencia->close();
    Q_HistoricoOcorrencia->paramByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"))
        .setValue(campo("SEQUENCIAL_TITULO_PAGAR").asId());
    Q_HistoricoOcorrencia->open();
}

// Stores the title if needed, runs the dialog on a new history row, then reads title and history
// again. The last part runs whether or not the clerk kept the row, as NovoRegistro's outcome is
// not tested.
void TF_Titulo_Pagar_Detalhe::b_add_ocorrenciaClick(QObject *)
{
    Query &t = titulo();
    // 1.-2. The occurrence refers to a stored title.
    if ((campo("DATA_BAIXA").isNull() && t.state() == DatasetState::Edit) || t.state() == DatasetState::Insert) {
        // A title being inserted is stored whatever its DATA_BAIXA; one being edited is stored
        // only while DATA_BAIXA is null. A settled title in Edit state therefore goes straight to
        // the dialog with its changes still pending.
        GravaTitulo();
        if (!editando())
            t.edit();
    }
    // 3.
    F_Titulo_Pagar_Detalhe_Ocorrencia->NovoRegistro(*Q_HistoricoOcorrencia);
    // 4.
    RecarregaTitulo();
    // The detail goes on in an editing state after the reload, as it does after the save above.
    if (!editando())
        t.edit();
    // Comes after the title's reload, since the key is taken from the title. Reading again also
    // brings the joined columns of the new row, such as the logistics id, which the insert does
    // not fill.
    AbreOcorrencias();
}

// The order of the checks decides what a refusal leaves behind. Rights are tested before the title
// is stored, so a refusal there saves nothing, while the logistics test comes after and may refuse
// with the title already stored. The deletion goes directly through the dataset when
// utiliza_devolucao is 1, and through the dialog's ExcluiRegistro otherwise.
void TF_Titulo_Pagar_Detalhe::b_del_ocorrenciaClick(QObject *)
{
    if (!Q_HistoricoOcorrencia->active() || Q_HistoricoOcorrencia->isEmpty())
        return;
    Query &t = titulo();
    // Read once, so both checks below speak of the row that was current at the click.
    const qint64 id = Q_HistoricoOcorrencia->fieldByName(QStringLiteral("ID_HISTORICO_OCORRENCIA")).asId();
    // 1.
    if (const auto r = ocorrencia::VerificaDireitos(BaseDados(), id)) {
        // A missing employee right is shown as information; the other reasons are shown as errors.
        ui::messageDlg(ocorrencia::Mensagem(*r, UsuarioBanco()),
                       r->motivo == ocorrencia::RecusaExclusao::Motivo::SemDireitoFuncionario ? ui::MsgType::Information
                                                                                              : ui::MsgType::Error,
                       ui::mbOK);
        return;
    }
    // 2.
    if (campo("DATA_BAIXA").isNull() && t.state() == DatasetState::Edit) {
        GravaTitulo();
        if (!editando())
            t.edit();
    }
    // 3.
    if (const auto r = ocorrencia::VerificaLogistica(BaseDados(), id)) {
        ui::messageDlg(ocorrencia::Mensagem(*r, UsuarioBanco()), ui::MsgType::Information, ui::mbOK);
        return;
    }
    // 4. The row's own checks run as it is deleted (Q_HistoricoOcorrenciaBeforeDelete).
    if (lista()->utiliza_devolucao == 1)
        Q_HistoricoOcorrencia->deleteRecord();
    else
        F_Titulo_Pagar_Detalhe_Ocorrencia->ExcluiRegistro(*Q_HistoricoOcorrencia);
    // 5.
    RecarregaTitulo();
    if (!editando())
        t.edit();
}

void TF_Titulo_Pagar_Detalhe::Q_HistoricoOcorrenciaAfterInsert(platform::db::Dataset &d)
{
    // One reading of the server's clock serves both dates, so they agree on the day even around
    // midnight. At 14:30 on 5 March, DATA gets 5 March 00:00 and DATA_CRIACAO gets 5 March 14:30.
    const QDateTime agora = DataHoraServidor();
    // The number is drawn when the row is started, not when it is stored, so a row given up before
    // posting has already used its number.
    d.fieldByName(QStringLiteral("ID_HISTORICO_OCORRENCIA"))
        .setValue(qint64(ProximoSequencial(QStringLiteral("zorva_fin.sq_historico_ocorrencia"))));
    // b_add_ocorrenciaClick stores a title in Insert state before the dialog opens, so this key
    // refers to a title the database already has.
    d.fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).setValue(campo("SEQUENCIAL_TITULO_PAGAR").asId());
    d.fieldByName(QStringLiteral("USUARIO")).setValue(UsuarioBanco());
    d.fieldByName(QStringLiteral("DATA")).setValue(QDateTime(agora.date(), QTime(0, 0)));
    d.fieldByName(QStringLiteral("DATA_CRIACAO")).setValue(agora);
}

void TF_Titulo_Pagar_Detalhe::Q_HistoricoOcorrenciaBeforePost(platform::db::Dataset &d)
{
    // Focus moves only when the dialog is on screen; a row posted without it gets the message
    // alone.
    auto focaOcorrencia = [] {
        if (F_Titulo_Pagar_Detalhe_Ocorrencia && F_Titulo_Pagar_Detalhe_Ocorrencia->isVisible())
            FocaControle(F_Titulo_Pagar_Detalhe_Ocorrencia->DBEdit1);
    };
    // 1.
    const ocorrencia::Tipo tipo =
        ocorrencia::LeTipo(BaseDados(), d.fieldByName(QStringLiteral("ID_OCORRENCIA_PAGAR")).value());
    // Repeats the permission test of DBEdit1Exit, which runs on leaving the code or picking a
    // type, so that the post itself depends on it too.
    if (tipo.existe && !tipo.permitido) {
        ui::messageDlg(QStringLiteral("Operação não permitida! Usuário: \"") + UsuarioBanco() +
                           QStringLiteral("\", não tem permissão na oocorrencia a pagar: \"") + tipo.descricao +
                           QStringLiteral("\".  Por favor, verifique!"),
                       ui::MsgType::Error, ui::mbOK);
        focaOcorrencia();
        // An exception raised before the post keeps the row from being posted, with the message
        // already shown.
        throw platform::Abort();
    }
    // 2.
    if (d.fieldByName(QStringLiteral("COMPLEMENTO")).asString().isEmpty()) {
        // The complement is required whatever the type, which is why a type without one carries
        // "." and not an empty text.
        ui::messageDlg(QStringLiteral("Por Favor informe o Complemento!"), ui::MsgType::Warning, ui::mbOK);
        focaOcorrencia();
        throw platform::Abort();
    }
}

void TF_Titulo_Pagar_Detalhe::Q_HistoricoOcorrenciaBeforeDelete(platform::db::Dataset &d)
{
    // When b_del_ocorrenciaClick starts the deletion, this is the third check, after the rights
    // and the logistics ones. It reads the key from the dataset it is handed, that is, from the
    // row about to go.
    const qint64 id = d.fieldByName(QStringLiteral("ID_HISTORICO_OCORRENCIA")).asId();
    if (const auto r = ocorrencia::VerificaAntesDeExcluir(BaseDados(), id))
        ui::refuse(ocorrencia::Mensagem(*r, UsuarioBanco()), ui::MsgType::Error);
}

void TF_Titulo_Pagar_Detalhe::DBGrid_OcorrenciaCellClick(int Coluna)
{
    // Coluna is the zero-based index in the order of the addColumn calls. An inactive or empty
    // history has no row to read, so it is ruled out before the field is touched.
    if (Coluna != 4 || !Q_HistoricoOcorrencia->active() || Q_HistoricoOcorrencia->isEmpty())
        return;
    const QString observacao = Q_HistoricoOcorrencia->fieldByName(QStringLiteral("OBSERVACAO_MOSTRAR")).asString();
    if (observacao.isEmpty())
        return;
    auto *visor = ui::create<TF_Titulo_Pagar_Ocorrencia>(nullptr);
    // The window has no parent to release it, so the guard deletes it, also when showModal leaves
    // by exception.
    auto libera = qScopeGuard([visor] { delete visor; });
    visor->mObservacao->setPlainText(observacao);
    visor->showModal();
}

void TF_Titulo_Pagar_Detalhe::b_VencimentosClick(QObject *)
{
    if (!Q_NotaEntrada->active() || Q_NotaEntrada->isEmpty())
        return;
    const qint64 nota = Q_NotaEntrada->fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).asId();
    // Keys start at 1 here; a lower value is taken as no invoice and the window is not created.
    if (nota < 1)
        return;
    F_Titulo_Pagar_Vencimentos_Notas_Entrada = ui::create<TF_Titulo_Pagar_Vencimentos_Notas_Entrada>(nullptr);
    // Deletes the window on any way out and clears the global pointer, so nothing is left pointing
    // at a closed window.
    auto libera = qScopeGuard([] {
        delete F_Titulo_Pagar_Vencimentos_Notas_Entrada;
        F_Titulo_Pagar_Vencimentos_Notas_Entrada = nullptr;
    });
    // Must be set before showModal, because the window's FormShow uses it as the query's
    // parameter.
    F_Titulo_Pagar_Vencimentos_Notas_Entrada->pb_Sequencial_Nota_Entrada = nota;
    F_Titulo_Pagar_Vencimentos_Notas_Entrada->showModal();
}
