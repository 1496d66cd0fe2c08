// The "Instruções" tab of "Detalhes do Título a Receber": the title's collection instructions with
// their remittance, return, sight and approval, added, changed and deleted through "Detalhes
// Instrução" under the clerk's rights. Each change is applied in the dialog's one transaction,
// which also reads the title again into the list's row (an instruction of a kind that updates the
// title changes it in the database as it is recorded), so what the tab and the title show is what
// was stored. Instructions that update the title are deleted from the latest back; the database
// refuses any other order too.
#include "C_EntryGrid2.h"
#include "InstrucaoTitulo.h"
#include "InstrucoesTituloReceber.h"
#include "U_EdicaoRegistro.h"
#include "U_GerarParcelasContasReceber.h"
#include "U_Titulo_Receber_Novo.h"
#include "U_Titulo_Receber_Novo_Detalhe.h"
#include "U_Titulo_Receber_Novo_Detalhe_Instrucao.h"
#include "U_Titulo_Receber_Novo_Observacao_Instrucao.h"
#include "U_ZORVA.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/Menu.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"
#include "db/SqlRegistry.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

#include <QTabWidget>

using namespace platform::controls;
using platform::db::DatasetState;
using platform::db::Query;
namespace ui = platform::ui;
namespace instrucoes = instrucoes_titulo_receber;

namespace {

// The title's instructions in the order they were created, with their kind, remittance and
// return, the latest sight and approval of each, and the first 250 characters of the observation.
constexpr platform::TextConstant kInstrucao =
    uR"SQL(SELECT /*PRG #4050*/ it.data, it.data_criacao, it.codigo_instrucao_cobranca,
       it.usuario, it.complemento, it.sequencial_instrucao_receber, it.sequencial_titulo_receber,
       it.situacao_aprovacao, it.id_boletim_ocorrencia_dev, it.observacao,
       it.usuario_criacao AS username,
       ic.descricao, ic.necessita_aprovacao, ic.campo_modificacao, ic.atualiza_titulo,
       re.numero_remessa, re.data_remessa,
       rt.data_retorno, rt.sequencial_retorno,
       CAST(substr(it.observacao, 1, 250) AS varchar(250)) AS observacao_mostrar,
       vi.usuario AS usuario_visto, to_char(vi.data, 'DD/MM/YYYY HH24:MI:SS') AS data_visto,
       ap.usuario AS usuario_aprovacao, to_char(ap.data, 'DD/MM/YYYY HH24:MI:SS') AS data_aprovacao
  FROM zorva_fin.instrucao_titulo it
  LEFT JOIN zorva_fin.instrucao_cobranca ic ON ic.codigo_instrucao_cobranca = it.codigo_instrucao_cobranca
  LEFT JOIN zorva_fin.remessa re ON re.sequencial_remessa = it.sequencial_remessa
  LEFT JOIN zorva_fin.retorno rt ON rt.sequencial_retorno = it.sequencial_retorno
  LEFT JOIN LATERAL (SELECT a.usuario, a.data
                       FROM zorva_fin.titulo_pagar_aprovacao a
                      WHERE a.sequencial_instrucao_receber = it.sequencial_instrucao_receber
                        AND a.tipo = 'V'
                      ORDER BY a.data DESC
                      LIMIT 1) vi ON true
  LEFT JOIN LATERAL (SELECT a.usuario, a.data
                       FROM zorva_fin.titulo_pagar_aprovacao a
                      WHERE a.sequencial_instrucao_receber = it.sequencial_instrucao_receber
                        AND a.tipo = 'A'
                      ORDER BY a.data DESC
                      LIMIT 1) ap ON true
 WHERE it.sequencial_titulo_receber = :sequencial
 ORDER BY it.data_criacao, it.sequencial_instrucao_receber)SQL";
// Of all the row's fields, a change sends just the observation to the table. A new editable column
// in "Detalhes Instrução" has to be added here too, or its edits stay in the cached row and vanish
// at the next reopen. The OLD_ parameter takes the key as it was read, so the row is found by its
// stored key.
constexpr platform::TextConstant kModificaInstrucao = uR"SQL(UPDATE /*PRG #4050*/ zorva_fin.instrucao_titulo
   SET observacao = :OBSERVACAO
 WHERE sequencial_instrucao_receber = :OLD_SEQUENCIAL_INSTRUCAO_RECEBER)SQL";
// The columns that come from the joins, and the approval state, remittance and return, are not in
// the list: on an insert they are left to the database. The key and both dates are filled by
// Q_InstrucaoAfterInsert; the kind, complement and observation come from the dialog.
constexpr platform::TextConstant kInsereInstrucao = uR"SQL(INSERT /*PRG #4050*/ INTO zorva_fin.instrucao_titulo
       (sequencial_instrucao_receber, codigo_instrucao_cobranca, sequencial_titulo_receber, data, usuario,
        complemento, observacao, data_criacao)
VALUES (:SEQUENCIAL_INSTRUCAO_RECEBER, :CODIGO_INSTRUCAO_COBRANCA, :SEQUENCIAL_TITULO_RECEBER,
        CAST(:DATA AS timestamp), :USUARIO, :COMPLEMENTO, :OBSERVACAO, CAST(:DATA_CRIACAO AS timestamp)))SQL";
constexpr platform::TextConstant kExcluiInstrucao = uR"SQL(DELETE /*PRG #4050*/ FROM zorva_fin.instrucao_titulo
 WHERE sequencial_instrucao_receber = :OLD_SEQUENCIAL_INSTRUCAO_RECEBER)SQL";

ZORVA_SQL_UNIT({"kInstrucao", kInstrucao}, {"kModificaInstrucao", kModificaInstrucao},
               {"kInsereInstrucao", kInsereInstrucao}, {"kExcluiInstrucao", kExcluiInstrucao});

// Shown by both Q_InstrucaoBeforePost and Q_InstrucaoBeforeDelete, so an instruction that carries
// an incident id can be neither changed nor deleted from this tab.
constexpr platform::TextConstant kDevolucaoFinanceira =
    u"Esta instrução foi gerada através da uma devolução financeira, utilize este programa (Devolução Financeira) "
    u"para efetuar a manutenção da instrução.";

// Text of blanks alone counts as empty: null, "" and "   " give false, " 12 " gives true. The
// mandatory complement, the incident id and the observation shown on double click are tested this
// way.
bool Preenchido(const platform::db::Field &f)
{
    return !f.isNull() && !f.asString().trimmed().isEmpty();
}

} // namespace

QString TF_Titulo_Receber_Novo_Detalhe::SqlInstrucao()
{
    return kInstrucao;
}

// The order is change, insertion, deletion. A caller that picks statements by position depends on
// it.
QStringList TF_Titulo_Receber_Novo_Detalhe::SqlAtualizaInstrucao()
{
    return {kModificaInstrucao, kInsereInstrucao, kExcluiInstrucao};
}

// The source is created by MontaAbaInstrucoes, so this is of use only after the tab has been
// built. The object name given there, DSQ_Instrucao_Titulo, matches this method and not the member
// DS_Instrucao.
platform::db::DataSource *TF_Titulo_Receber_Novo_Detalhe::DSQ_Instrucao_Titulo()
{
    return DS_Instrucao;
}

platform::db::Dataset *TF_Titulo_Receber_Novo_Detalhe::Titulo()
{
    return MainTable;
}

// Builds the tab without opening the query; ReabreInstrucoes does that once the title is known.
// The order matters: the data source must exist before the grid binds to it, and the buttons and
// menu items before the closing call to HabilitaBotoesInstrucao, which uses them without a null
// check.
void TF_Titulo_Receber_Novo_Detalhe::MontaAbaInstrucoes()
{
    Q_Instrucao = NovaConsulta("Q_Instrucao", kInstrucao);
    // The select joins several tables, so its rows cannot be written back as they stand. Changes
    // are held in the dataset, and the three statements of Upd_Instrucao say what each kind of
    // change writes to instrucao_titulo.
    Q_Instrucao->setCachedUpdates(true);
    Upd_Instrucao = new platform::db::UpdateSQL(this);
    Upd_Instrucao->setObjectName(QStringLiteral("Upd_Instrucao"));
    Upd_Instrucao->modifySql = QStringList{kModificaInstrucao};
    Upd_Instrucao->insertSql = QStringList{kInsereInstrucao};
    Upd_Instrucao->deleteSql = QStringList{kExcluiInstrucao};
    Q_Instrucao->setUpdateObject(Upd_Instrucao);
    DS_Instrucao = new platform::db::DataSource(this);
    DS_Instrucao->setObjectName(QStringLiteral("DSQ_Instrucao_Titulo"));
    DS_Instrucao->setDataSet(Q_Instrucao);
    // The formats are set at each open and looked up with findField, so a column taken out of the
    // select is skipped instead of raising an error.
    Q_Instrucao->afterOpen = [this](platform::db::Dataset &d) {
        if (platform::db::Field *f = d.findField(QStringLiteral("DATA")))
            f->setDisplayFormat(QStringLiteral("dd/mm/yyyy hh:nn"));
        // Seconds are shown here because the creation time decides the order in which
        // title-updating instructions may be deleted; two made within the same minute could not be
        // told apart otherwise.
        for (const char *c : {"DATA_CRIACAO", "DATA_REMESSA", "DATA_RETORNO"})
            if (platform::db::Field *f = d.findField(QString::fromLatin1(c)))
                f->setDisplayFormat(QStringLiteral("dd/mm/yyyy hh:nn:ss"));
        // Also covers a title with no instructions: there is no row then, so deletion and change
        // are switched off.
        HabilitaBotoesInstrucao();
    };
    Q_Instrucao->afterScroll = [this](platform::db::Dataset &) { HabilitaBotoesInstrucao(); };
    Q_Instrucao->afterInsert = [this](platform::db::Dataset &d) { Q_InstrucaoAfterInsert(d); };
    // This handler and the one before deletion refuse by aborting, which leaves the row unposted
    // or undeleted. Anything that changes this dataset, not only the buttons, passes through them.
    Q_Instrucao->beforePost = [this](platform::db::Dataset &d) { Q_InstrucaoBeforePost(d); };
    Q_Instrucao->afterPost = [this](platform::db::Dataset &d) { Q_InstrucaoAfterPost(d); };
    Q_Instrucao->beforeDelete = [this](platform::db::Dataset &d) { Q_InstrucaoBeforeDelete(d); };
    Q_Instrucao->afterDelete = [this](platform::db::Dataset &) { HabilitaBotoesInstrucao(); };

    // The button is taken by reference to its pointer, so the call itself fills the member; the
    // layout below needs those members already set.
    auto botao = [this](SpeedButton *&b, const char *nome, const char *texto, const char *dica,
                        QStyle::StandardPixmap glifo) {
        b = new SpeedButton(QString::fromUtf8(texto), TabSheet5, QString::fromLatin1(nome), QString::fromUtf8(dica));
        b->setGlyph(glifo);
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        return b;
    };
    botao(b_add_instrucao, "b_add_instrucao", "Adiciona", "Adiciona uma instrução ao título",
          QStyle::SP_FileDialogNewFolder);
    botao(b_del_instrucao, "b_del_instrucao", "Exclui", "Exclui a instrução", QStyle::SP_TrashIcon);
    botao(b_mod_instrucao, "b_mod_instrucao", "Modifica", "Modifica a observação da instrução",
          QStyle::SP_FileDialogDetailedView);
    using namespace platform::ui::layout;
    Column{margins(4, 4, 4, 4), spacing(4),
           Row{noMargins(), spacing(4), b_add_instrucao, b_del_instrucao, b_mod_instrucao, stretch()},
           grow(make(grd_Instrucao, "grd_Instrucao", dataSource(DS_Instrucao)))}
        .attachTo(TabSheet5);
    // Rows are changed only through the buttons and the dialog behind them, where the rights and
    // the transaction are handled.
    grd_Instrucao->setReadOnly(true);
    grd_Instrucao->setToolTip(QStringLiteral("Duplo clique para mostrar a observação"));
    grd_Instrucao->onTitleClick = [](DBGridColumn *c) { OrdenaPorColuna(c); };
    grd_Instrucao->onDblClick = [this](QObject *s) { grd_InstrucaoDblClick(s); };
    struct Coluna {
        const char *campo;
        const char16_t *titulo;
        int largura;
    };
    // USERNAME is the select's alias for usuario_criacao, not the USUARIO column, which
    // Q_InstrucaoAfterInsert fills with the user's code. OBSERVACAO_MOSTRAR is the cut text of 250
    // characters; the full one opens on double click.
    constexpr Coluna colunas[] = {
        {"SEQUENCIAL_INSTRUCAO_RECEBER", u"Chave", 60},
        {"DATA", u"Data", 110},
        {"USERNAME", u"Usuário", 90},
        {"CODIGO_INSTRUCAO_COBRANCA", u"Instrução", 60},
        {"DESCRICAO", u"Descrição", 250},
        {"COMPLEMENTO", u"Complemento", 90},
        {"OBSERVACAO_MOSTRAR", u"Observação", 200},
        {"NUMERO_REMESSA", u"Remessa", 60},
        {"SEQUENCIAL_RETORNO", u"Retorno", 60},
        {"DATA_REMESSA", u"Data Remessa", 120},
        {"DATA_RETORNO", u"Data Retorno", 120},
        {"USUARIO_VISTO", u"Usuário Visto", 90},
        {"DATA_VISTO", u"Data Visto", 120},
        {"USUARIO_APROVACAO", u"Usuário Aprovação", 100},
        {"DATA_APROVACAO", u"Data Aprovação", 120},
        {"DATA_CRIACAO", u"Data Criação", 120},
    };
    for (const Coluna &c : colunas)
        grd_Instrucao->addColumn(QString::fromLatin1(c.campo), QString::fromUtf16(c.titulo), c.largura);

    PopupMenu_Instrucao = new PopupMenu(this, QStringLiteral("PopupMenu_Instrucao"));
    Adiciona_Instrucao = PopupMenu_Instrucao->addItem(QStringLiteral("Adiciona"), QStringLiteral("Adiciona_Instrucao"),
                                                      QKeySequence(Qt::Key_Insert));
    Exclui_Instrucao = PopupMenu_Instrucao->addItem(QStringLiteral("Exclui"), QStringLiteral("Exclui_Instrucao"),
                                                    QKeySequence(QStringLiteral("Ctrl+Del")));
    PopupMenu_Instrucao->attachTo(grd_Instrucao);
    // The menu item is not switched on and off by HabilitaBotoesInstrucao, so the button's state
    // is asked here. Without the test the Insert key would get round a disabled button.
    Adiciona_Instrucao->onClick = [this](QObject *) {
        if (b_add_instrucao->isEnabled())
            b_add_instrucao->performClick();
    };
    Exclui_Instrucao->onClick = [this](QObject *) {
        if (b_del_instrucao->isEnabled())
            b_del_instrucao->performClick();
    };
    b_add_instrucao->onClick = [this](QObject *s) { b_add_instrucaoClick(s); };
    b_del_instrucao->onClick = [this](QObject *s) { b_del_instrucaoClick(s); };
    b_mod_instrucao->onClick = [this](QObject *s) { b_mod_instrucaoClick(s); };
    // The query has not been opened by this method, so deletion and change start disabled until
    // ReabreInstrucoes brings rows.
    HabilitaBotoesInstrucao();
}

// Reads the instructions of the title now in MainTable. The query is closed first so that the new
// key takes effect at the open, whose afterOpen sets formats and buttons again.
void TF_Titulo_Receber_Novo_Detalhe::ReabreInstrucoes()
{
    Q_Instrucao->close();
    // With no title open the key is null. A comparison with null matches no row in SQL, so the tab
    // comes up empty instead of keeping the previous title's instructions.
    Q_Instrucao->paramByName(QStringLiteral("sequencial"))
        .setValue(MainTable && MainTable->active() ? Campo("CHAVE").value() : QVariant());
    Q_Instrucao->open();
}

void TF_Titulo_Receber_Novo_Detalhe::AbreInstrucoesEObservacoes()
{
    ReabreInstrucoes();
    ReabreObservacoes();
}

// Sets deletion and change for the current row; it must run after everything that can move the row
// or alter its fields. Addition is not decided here.
void TF_Titulo_Receber_Novo_Detalhe::HabilitaBotoesInstrucao()
{
    const bool linha = Q_Instrucao->active() && !Q_Instrucao->isEmpty();
    // A column missing from the result counts as empty, so it does not block deletion.
    const auto vazio = [this](const char *c) {
        const platform::db::Field *f = Q_Instrucao->findField(QString::fromLatin1(c));
        return !f || f->isNull();
    };
    // An instruction already sent in a remittance or tied to a return can no longer be deleted,
    // nor can one be while ConsultaLista holds. For example, NUMERO_REMESSA 120 with no return
    // gives false. The menu item follows the button.
    const bool exclui = linha && vazio("SEQUENCIAL_RETORNO") && vazio("NUMERO_REMESSA") && !ConsultaLista();
    b_del_instrucao->setEnabled(exclui);
    Exclui_Instrucao->setEnabled(exclui);
    bool modifica = linha;
    // With m_aprovacaoPagamento on, an approved instruction is closed to change:
    // NECESSITA_APROVACAO 1 with SITUACAO_APROVACAO "A" switches the button off. Any other state,
    // or a kind that needs no approval, leaves it on. A remittance or return blocks only deletion.
    if (linha && m_aprovacaoPagamento) {
        const platform::db::Field &necessita = Q_Instrucao->fieldByName(QStringLiteral("NECESSITA_APROVACAO"));
        if (!necessita.isNull() && necessita.asInteger() == 1 &&
            Q_Instrucao->fieldByName(QStringLiteral("SITUACAO_APROVACAO")).asString().trimmed() == QLatin1String("A"))
            modifica = false;
    }
    b_mod_instrucao->setEnabled(modifica);
}

// Saves the title's pending edits before an instruction is recorded, since recording one leads to
// the title being read again. Nothing is saved when the title is not being edited, when its record
// is unchanged or in ModoDevolucao.
void TF_Titulo_Receber_Novo_Detalhe::GravaSeAlterado()
{
    if (!EmEdicao(MainTable))
        return;
    if (!ModoDevolucao() && RegistroAlterado(MainTable))
        Grava();
    // A save can leave the title in browse state; it is put back into edit so the clerk can go on
    // in the open dialog.
    if (MainTable->state() == DatasetState::Browse)
        MainTable->edit();
}

// The title is saved first, the instruction is recorded in its own dialog, and only then are the
// title's amounts and locks looked at, because the commit callback has reloaded them by that
// point.
void TF_Titulo_Receber_Novo_Detalhe::b_add_instrucaoClick(QObject *)
{
    // 1. and 2.
    GravaSeAlterado();
    // Set before the dialog is called, as the callback runs from within it. Its flag is ignored:
    // the title is reloaded whichever value arrives.
    DetalheInstrucao->OnCommit = [this](bool) { RecarregaTitulo(); };
    DetalheInstrucao->NovoRegistro(*Q_Instrucao);
    // 3. An instruction that took the whole open value: the list is searched again at close.
    const platform::db::Field &atualizado = Campo("VALOR_ATUALIZADO");
    // A null VALOR_ATUALIZADO is not taken for zero. The mark is only ever set here, so a later
    // partial instruction does not take it back.
    if (!atualizado.isNull() && atualizado.asDecimal().isZero())
        gerou_abatimento_integral = 1;
    // 4.
    AplicaTravasPorInstrucoes();
    if (MainTable->state() == DatasetState::Browse)
        MainTable->edit();
}

// Unlike the addition, this calls Grava for any title in edit, without asking whether the record
// changed. The locks are not applied again afterwards, since a change writes nothing but the
// observation.
void TF_Titulo_Receber_Novo_Detalhe::b_mod_instrucaoClick(QObject *)
{
    if (EmEdicao(MainTable)) {
        Grava();
        if (MainTable->state() == DatasetState::Browse)
            MainTable->edit();
    }
    DetalheInstrucao->OnCommit = [this](bool) { RecarregaTitulo(); };
    DetalheInstrucao->AlteraRegistro(*Q_Instrucao);
    if (MainTable->state() == DatasetState::Browse)
        MainTable->edit();
}

// Rights are checked here, and the rules about the instruction itself in Q_InstrucaoBeforeDelete,
// when the dataset deletes. A refusal in either place leaves the row where it was.
void TF_Titulo_Receber_Novo_Detalhe::b_del_instrucaoClick(QObject *)
{
    if (!Q_Instrucao->active() || Q_Instrucao->isEmpty())
        return;
    // 1. The rights of the connection's user.
    const instrucoes::DireitosExclusao d = instrucoes::LeDireitosExclusao(
        BaseDados(), Q_Instrucao->fieldByName(QStringLiteral("CODIGO_INSTRUCAO_COBRANCA")).asId());
    // Both flags are needed, and they are tested before the right on this one kind, so a user
    // without the general right gets the general message.
    if (!d.funcionario || !d.excluiInstrucoes) {
        ui::messageDlg(QStringLiteral("Usuário não possui permissão para excluir a Instrução !"),
                       ui::MsgType::Information, ui::mbOK);
        platform::abortSilently();
    }
    if (!d.permitida) {
        ui::messageDlg(QStringLiteral("Operação não permitida! Usuário: \"") + UsuarioBanco() +
                           QStringLiteral("\", não tem permissão na instrução de cobrança.  Por favor, verifique!"),
                       ui::MsgType::Information, ui::mbOK);
        platform::abortSilently();
    }
    // 2. and 3.
    DetalheInstrucao->OnCommit = [this](bool) { RecarregaTitulo(); };
    DetalheInstrucao->ExcluiRegistro(*Q_Instrucao);
    // With an instruction gone, a lock it caused on the title's fields may no longer apply, so the
    // locks are worked out again from the instructions left.
    AplicaTravasPorInstrucoes();
    if (MainTable->state() == DatasetState::Browse)
        MainTable->edit();
}

// The grid cuts the observation at 250 characters; this opens the whole text through the same data
// source. An observation of blanks alone opens nothing.
void TF_Titulo_Receber_Novo_Detalhe::grd_InstrucaoDblClick(QObject *)
{
    if (!Q_Instrucao->active() || Q_Instrucao->isEmpty() ||
        !Preenchido(Q_Instrucao->fieldByName(QStringLiteral("OBSERVACAO"))))
        return;
    MostraObservacaoInstrucao(this, DS_Instrucao);
}

// Fills what the clerk does not type. MainTable must be on the title, since its CHAVE becomes the
// link to the new instruction.
void TF_Titulo_Receber_Novo_Detalhe::Q_InstrucaoAfterInsert(platform::db::Dataset &d)
{
    // One reading of the server's clock serves both dates, so they are equal on a new row and do
    // not depend on the workstation's clock.
    const QDateTime agora = DataHoraServidor();
    // The key is taken when the row is inserted and not when it is posted, so the row can already
    // be identified while the dialog is open.
    d.fieldByName(QStringLiteral("SEQUENCIAL_INSTRUCAO_RECEBER"))
        .setValue(QVariant::fromValue(qint64(ProximoSequencial(QStringLiteral("zorva_fin.sq_instrucao_titulo")))));
    d.fieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).setValue(Campo("CHAVE").value());
    // USUARIO is the stored code, USERNAME the name the grid shows. The latter is not among the
    // columns of kInsereInstrucao and serves the display only until the query is reopened.
    d.fieldByName(QStringLiteral("USUARIO")).setValue(CodigoUsuarioBanco());
    d.fieldByName(QStringLiteral("USERNAME")).setValue(UsuarioBanco());
    d.fieldByName(QStringLiteral("DATA")).setValue(agora);
    d.fieldByName(QStringLiteral("DATA_CRIACAO")).setValue(agora);
}

// Runs for new and changed instructions alike, so a change is also checked against the user's
// right on the kind. The checks go from the missing code to the complement and stop at the first
// that fails.
void TF_Titulo_Receber_Novo_Detalhe::Q_InstrucaoBeforePost(platform::db::Dataset &d)
{
    // 1.
    const platform::db::Field &codigo = d.fieldByName(QStringLiteral("CODIGO_INSTRUCAO_COBRANCA"));
    // Has to come first: the kind is looked up by this code in the next step.
    if (codigo.isNull()) {
        ui::messageDlg(QStringLiteral("É necessário informar uma instrução de cobrança! Por Favor verifique! ."),
                       ui::MsgType::Error, ui::mbOK);
        if (PodeReceberFoco(DetalheInstrucao->DBEdit_Instrucao))
            DetalheInstrucao->DBEdit_Instrucao->setFocus(Qt::OtherFocusReason);
        platform::abortSilently();
    }
    // 2. The kind, by its code as a bound value.
    const instrucoes::Tipo tipo = instrucoes::LeTipo(BaseDados(), codigo.asId());
    // A code that does not exist is refused with the same message as a kind the user may not use.
    if (!tipo.existe || !tipo.permitida) {
        ui::messageDlg(instrucao_titulo::TextoRecusa({instrucao_titulo::Recusa::Motivo::SemPermissao, tipo.descricao},
                                                     UsuarioBanco()),
                       ui::MsgType::Information, ui::mbOK);
        platform::abortSilently();
    }
    // Kinds with CAMPO_MODIFICACAO "I" are refused even to users who have the right, and are sent
    // to the program made for them.
    if (tipo.campoModificacao == QLatin1String("I")) {
        ui::messageBox(QStringLiteral("ATENÇÃO: Instrução que altera a espécie de cobrança do titulo deverá ser "
                                      "cadastrada a partir do programa específico para inclusão de instruções -> "
                                      "\"Cadastro de Instruções\""),
                       QStringLiteral(".:: Atenção ::."), ui::MB_OK | ui::MB_ICONWARNING);
        platform::abortSilently();
    }
    // 3.
    d.fieldByName(QStringLiteral("OBSERVACAO_MOSTRAR")).setValue(d.fieldByName(QStringLiteral("OBSERVACAO")).value());
    // 4.
    if (Preenchido(d.fieldByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV")))) {
        ui::messageDlg(QString(kDevolucaoFinanceira), ui::MsgType::Error, ui::mbOK);
        platform::abortSilently();
    }
    // 5.
    if (PodeReceberFoco(DetalheInstrucao->DBEdit_Complemento) &&
        !Preenchido(d.fieldByName(QStringLiteral("COMPLEMENTO")))) {
        // The complement is demanded only while PodeReceberFoco accepts its edit. The state of
        // that control therefore decides the rule: disable it for a kind and an empty complement
        // passes.
        ui::messageDlg(
            QStringLiteral("É necessário preencher o complemento para esta instrução! Por Favor verifique! ."),
            ui::MsgType::Error, ui::mbOK);
        platform::abortSilently();
    }
}

void TF_Titulo_Receber_Novo_Detalhe::Q_InstrucaoAfterPost(platform::db::Dataset &)
{
    MostraCifrasNacionais();
    HabilitaBotoesInstrucao();
}

// Repeats on the client what the database enforces, so that the clerk gets a clear message before
// any statement is sent.
void TF_Titulo_Receber_Novo_Detalhe::Q_InstrucaoBeforeDelete(platform::db::Dataset &d)
{
    // 1. Instructions that update the title go from the latest back.
    const platform::db::Field &atualiza = d.fieldByName(QStringLiteral("ATUALIZA_TITULO"));
    // Kinds that do not update the title may go in any order. For those that do, with one created
    // at 10:00 and another at 11:00, deleting the first is refused until the second is gone.
    if (!atualiza.isNull() && atualiza.asInteger() == 1 &&
        !instrucoes::UltimaQueAtualiza(BaseDados(), d.fieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).asId(),
                                       d.fieldByName(QStringLiteral("DATA_CRIACAO")).asDateTime(),
                                       d.fieldByName(QStringLiteral("SEQUENCIAL_INSTRUCAO_RECEBER")).asId())) {
        ui::messageDlg(QStringLiteral("Exclusão Não Permitida! As instruções que estão configuradas para atualizar "
                                      "dados do titulo devem ser excluídas de acordo com a ordem de criação das "
                                      "mesmas, a última criada deverá ser a primeira a ser excluída."),
                       ui::MsgType::Error, ui::mbOK);
        platform::abortSilently();
    }
    // 2.
    if (Preenchido(d.fieldByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV")))) {
        ui::messageDlg(QString(kDevolucaoFinanceira), ui::MsgType::Error, ui::mbOK);
        platform::abortSilently();
    }
}
