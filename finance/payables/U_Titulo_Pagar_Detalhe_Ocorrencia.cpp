/*
 * Edits one occurrence row of the payable-title detail's history dataset, which belongs to the
 * detail form and not to this dialog. The date, type, description and observation controls are
 * bound to that dataset, while the complement edit is unbound and its changes are copied by hand
 * into COMPLEMENTO. A type, whether typed or picked in the global search, ends in DBEdit1Exit,
 * which checks the clerk's permission, sets the mask, fills the complement and writes the
 * description. m_escrevendo marks the moments when the complement edit changes without the row
 * being meant to follow.
 */
#include "U_Titulo_Pagar_Detalhe_Ocorrencia.h"

#include "C_PesquisaGlobal.h"
#include "OcorrenciaTituloPagar.h"
#include "U_Titulo_Pagar.h"
#include "U_Titulo_Pagar_Detalhe.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "controls/DBDateEdit.h"
#include "controls/DBMemo.h"
#include "controls/DBText.h"
#include "controls/ToolBar.h"
#include "core/DateTime.h"
#include "core/Errors.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

#include <QLabel>

using namespace platform::controls;
using platform::db::DatasetState;
using platform::db::Field;
using platform::db::Query;
namespace ui = platform::ui;
namespace ocorrencia = ocorrencia_titulo_pagar;
using namespace platform::ui::layout;

TF_Titulo_Pagar_Detalhe_Ocorrencia *F_Titulo_Pagar_Detalhe_Ocorrencia = nullptr;

namespace {

// Dereferences the detail form's global pointer, so that form must exist before this or editando()
// is called.
Query &historico()
{
    return *F_Titulo_Pagar_Detalhe->Q_HistoricoOcorrencia;
}

bool editando()
{
    const DatasetState s = historico().state();
    return s == DatasetState::Insert || s == DatasetState::Edit;
}

} // namespace

TF_Titulo_Pagar_Detalhe_Ocorrencia::TF_Titulo_Pagar_Detalhe_Ocorrencia(QWidget *AOwner)
    : TF_DetailGrid2(AOwner, QStringLiteral("F_Titulo_Pagar_Detalhe_Ocorrencia"))
{
    setCaption(QStringLiteral("Detalhes Ocorrências"));
    // Without a detail form ds is null and liga leaves the controls unbound.
    platform::db::DataSource *ds = F_Titulo_Pagar_Detalhe ? F_Titulo_Pagar_Detalhe->DS_HistoricoOcorrencia : nullptr;
    auto liga = [ds](const char *campo) {
        return [ds, campo](auto *w) {
            if (ds)
                w->bind(ds, QString::fromLatin1(campo));
        };
    };
    auto rotulo = [](const char *nome, const char *texto) {
        return make<QLabel>(QString::fromLatin1(nome), text(QString::fromUtf8(texto)), fixedWidth(90));
    };
    Column{margins(8, 8, 8, 8),
           spacing(4),
           Row{rotulo("Label1", "Data"),
               make(RevizuDBDateTimeEdit1, "RevizuDBDateTimeEdit1", liga("DATA"), fixedWidth(110)), stretch()},
           Row{rotulo("Label2", "Ocorrência"), make(DBEdit1, "DBEdit1", liga("ID_OCORRENCIA_PAGAR"), fixedWidth(80)),
               make(b_ocorrencia, "b_ocorrencia", glyph(QStyle::SP_FileDialogContentsView), fixedWidth(24)),
               grow(make(DBText3, "DBText3", liga("DESCRICAO_OCORRENCIA"), bold(), textColor(QColor(0, 0, 128))))},
           Row{rotulo("Label3", "Complemento"), make(RevizuMaskEdit1, "RevizuMaskEdit1", fixedWidth(260)), stretch()},
           Row{rotulo("Label4", "Observação"), grow(make(DBMemo1, "DBMemo1", liga("OBSERVACAO")))}}
        .attachTo(ClientArea);
    DBMemo1->setMaxLength(1024);
    DBMemo1->setMinimumHeight(110);
    RevizuMaskEdit1->setMaxLength(100);
    FirstTabField = RevizuDBDateTimeEdit1;
    defineTamanhoCliente(620, 260);

    b_ocorrencia->onClick = [this](QObject *s) { b_ocorrenciaClick(s); };
    DBEdit1->onExit = [this](QObject *s) { DBEdit1Exit(s); };
    // F3 goes through the button's own click, so disabling the button disables the shortcut as
    // well.
    AoPressionarTecla(DBEdit1, [this](int &key) {
        if (key == Qt::Key_F3 && b_ocorrencia->isEnabled()) {
            key = 0;
            b_ocorrencia->performClick();
        }
    });
    // textChanged also fires on setText, which is how a complement suggested by DBEdit1Exit
    // reaches the row.
    connect(RevizuMaskEdit1, &QLineEdit::textChanged, this,
            [this] { ui::guarded([this] { RevizuMaskEdit1Change(RevizuMaskEdit1); }); });
}

TF_Titulo_Pagar_Detalhe_Ocorrencia::~TF_Titulo_Pagar_Detalhe_Ocorrencia()
{
    // The test keeps the destruction of one instance from clearing a pointer that already refers
    // to another.
    if (F_Titulo_Pagar_Detalhe_Ocorrencia == this)
        F_Titulo_Pagar_Detalhe_Ocorrencia = nullptr;
}

void TF_Titulo_Pagar_Detalhe_Ocorrencia::DefineMascara(const QString &mascara)
{
    m_mascara = EditMask::parse(mascara);
    // Changing the input mask can rewrite the edit's text and fire textChanged; the flag keeps
    // that from overwriting COMPLEMENTO. It ends as false, so a call placed inside another flagged
    // stretch would end that stretch early.
    m_escrevendo = true;
    RevizuMaskEdit1->setInputMask(m_mascara.inputMask);
    m_escrevendo = false;
}

void TF_Titulo_Pagar_Detalhe_Ocorrencia::FormShow(QObject *Sender)
{
    TF_DetailGrid2::FormShow(Sender);
    // This applies to Insert and Edit alike: the row takes the server's current day, with the time
    // cut to midnight, and the edit is then locked.
    if (editando())
        historico().fieldByName(QStringLiteral("DATA")).setValue(QDateTime(DataHoraServidor().date(), QTime(0, 0)));
    RevizuDBDateTimeEdit1->setEnabled(false);
    // Emptying the unbound edit must not blank COMPLEMENTO, so its change handler is silenced
    // meanwhile.
    m_escrevendo = true;
    RevizuMaskEdit1->clear();
    m_escrevendo = false;
    DefineMascara({});
    RevizuMaskEdit1->setEnabled(true);
    PintaFundo(RevizuMaskEdit1, kCorJanela);
}

void TF_Titulo_Pagar_Detalhe_Ocorrencia::B_NovoClick(QObject *Sender)
{
    FocaControle(DBEdit1);
    TF_DetailGrid2::B_NovoClick(Sender);
}

void TF_Titulo_Pagar_Detalhe_Ocorrencia::RevizuMaskEdit1Change(QObject *)
{
    if (m_escrevendo || !F_Titulo_Pagar_Detalhe || !editando())
        return;
    // With the date mask the field gets the digits without the slashes: 05/03/2024 is stored as
    // 05032024. Without a mask the text is taken as it stands.
    const QString texto =
        m_mascara.inputMask.isEmpty() ? RevizuMaskEdit1->text() : m_mascara.valueOf(RevizuMaskEdit1->displayText());
    historico().fieldByName(QStringLiteral("COMPLEMENTO")).setValue(texto);
}

void TF_Titulo_Pagar_Detalhe_Ocorrencia::b_ocorrenciaClick(QObject *)
{
    FocaControle(DBEdit1);
    F_PesquisaGlobal->Query->close();
    F_PesquisaGlobal->Query->setSql(ocorrencia::SqlPesquisaTipos());
    F_PesquisaGlobal->ResultField = 2;
    F_PesquisaGlobal->WordSearch = true;
    const QVariant escolhido = F_PesquisaGlobal->Open();
    if (escolhido.isNull())
        return;
    // The row has to be in an editing state before the field is written; DBEdit1Exit would also
    // return at once without it.
    if (!editando())
        historico().edit();
    historico().fieldByName(QStringLiteral("ID_OCORRENCIA_PAGAR")).setValue(escolhido);
    DBEdit1->refresh();
    // Called directly so that a type picked in the search passes the same steps as one typed and
    // left.
    DBEdit1Exit(DBEdit1);
}

void TF_Titulo_Pagar_Detalhe_Ocorrencia::DBEdit1Exit(QObject *)
{
    if (!editando())
        return;
    Query &h = historico();
    // For a code that does not exist both blocks below are skipped, and the description alone
    // changes, to null.
    const ocorrencia::Tipo tipo =
        ocorrencia::LeTipo(BaseDados(), h.fieldByName(QStringLiteral("ID_OCORRENCIA_PAGAR")).value());
    // 1.
    if (tipo.existe) {
        DefineMascara({});
        if (!tipo.permitido) {
            ui::messageDlg(QStringLiteral("Operação não permitida! Usuário: \"") + UsuarioBanco() +
                               QStringLiteral("\", não tem permissão na oocorrencia a pagar: \"") + tipo.descricao +
                               QStringLiteral("\".  Por favor, verifique!"),
                           ui::MsgType::Error, ui::mbOK);
            FocaControle(DBEdit1);
            // Leaving by exception keeps the complement and the description of a refused type out
            // of the row.
            throw platform::Abort();
        }
    }
    // 2.-3. Setting the edit's text writes the field too.
    if (tipo.existe) {
        const Field &numero = F_Titulo_Pagar->Q_TituloPagar->fieldByName(QStringLiteral("NUMERO_TITULO"));
        const Field &banco = F_Titulo_Pagar->Q_TituloPagar->fieldByName(QStringLiteral("NUMERO_TITULO_BANCO"));
        const ocorrencia::Complemento c = ocorrencia::ComplementoDoTipo(tipo, numero.asString(), banco.asString());
        // The mask comes before the text, because setText fits its text to the mask in force and
        // the change handler reads it back through m_mascara.
        if (c.mascara == ocorrencia::Complemento::Mascara::Data)
            DefineMascara(QStringLiteral("!99/99/0000;0;"));
        else if (c.mascara == ocorrencia::Complemento::Mascara::Nenhuma)
            DefineMascara({});
        if (c.texto)
            RevizuMaskEdit1->setText(*c.texto);
        // Written after the text, whose change handler may already have filled COMPLEMENTO, so
        // this value prevails when both are given.
        if (c.campo)
            h.fieldByName(QStringLiteral("COMPLEMENTO")).setValue(*c.campo);
        RevizuMaskEdit1->setEnabled(c.habilitado);
        // Three backgrounds tell the cases apart: open for typing, locked for a type with a
        // complement, and locked for a type without one.
        PintaFundo(RevizuMaskEdit1, c.habilitado ? kCorJanela : tipo.comComplemento ? kCorBotao : kCorMenu);
    }
    // 4.
    h.fieldByName(QStringLiteral("DESCRICAO_OCORRENCIA")).setValue(tipo.existe ? QVariant(tipo.descricao) : QVariant());
}
