/*
 * Asks for a justification text for the settlement in idAcerto and stores it through
 * adiantamentos_acerto::GravaJustificativa. The constructor swaps the inherited exit button for
 * cancel and confirm, and FormShow prepares an empty memo. Confirming ends in one of three ways:
 * stored and closed, refused with a warning, or a database error raised to the caller. The opener
 * sets idAcerto beforehand and reads gravouJustificativa once the window is closed.
 */
#include "U_ItemFaturamentoDetalheJustificativaAdiantamento.h"

#include "AdiantamentosAcerto.h"
#include "U_ZORVA.h"
#include "controls/DBMemo.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"
#include "db/Transaction.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

namespace ui = platform::ui;

TF_ItemFaturamentoDetalheJustificativaAdiantamento *F_ItemFaturamentoDetalheJustificativaAdiantamento = nullptr;

TF_ItemFaturamentoDetalheJustificativaAdiantamento::TF_ItemFaturamentoDetalheJustificativaAdiantamento(QWidget *AOwner)
    : TF_Single_Form5(AOwner, QStringLiteral("F_ItemFaturamentoDetalheJustificativaAdiantamento"))
{
    setCaption(QStringLiteral("Justificativa Adiantamento Acerto"));
    // The dialog's own two buttons stand for the exit button.
    B_Sair->setVisible(false);
    b_Cancelar = ToolBar1->addButton(QStringLiteral("&Cancelar"), QStringLiteral("b_Cancelar"),
                                     QStringLiteral("Fecha sem gravar a justificativa"));
    b_Cancelar->setGlyph(QStyle::SP_DialogCancelButton);
    b_Confirmar = ToolBar1->addButton(QStringLiteral("C&onfirmar"), QStringLiteral("b_Confirmar"),
                                      QStringLiteral("Confirma gravação da justificativa"));
    b_Confirmar->setGlyph(QStyle::SP_DialogApplyButton);
    using namespace platform::ui::layout;
    Column{margins(6, 6, 6, 6), grow(make(edtJustificativa, "edtJustificativa"))}.attachTo(ClientArea);
    edtJustificativa->setMaxLength(400);
    b_Cancelar->onClick = [this](QObject *s) { b_CancelarClick(s); };
    b_Confirmar->onClick = [this](QObject *s) { b_ConfirmarClick(s); };
    defineTamanhoCliente(520, 220);
}

void TF_ItemFaturamentoDetalheJustificativaAdiantamento::FormShow(QObject *Sender)
{
    TF_Single_Form5::FormShow(Sender);
    // Text and flag are reset on showing, so a second use of the same form cannot report the
    // result of the first.
    edtJustificativa->clear();
    gravouJustificativa = false;
    edtJustificativa->setFocus(Qt::OtherFocusReason);
}

void TF_ItemFaturamentoDetalheJustificativaAdiantamento::b_CancelarClick(QObject *)
{
    closeForm();
}

void TF_ItemFaturamentoDetalheJustificativaAdiantamento::b_ConfirmarClick(QObject *)
{
    // Holds either the id of the stored record or the reason for a refusal, so a refusal is an
    // ordinary result and not an exception.
    std::variant<platform::Id, adiantamentos_acerto::Recusa> r;
    try {
        // Committed at once, whatever the settlement does afterwards.
        platform::db::Transaction t(BaseDados());
        r = adiantamentos_acerto::GravaJustificativa(BaseDados(), idAcerto, edtJustificativa->toPlainText());
        t.commit();
    } catch (const platform::DatabaseError &e) {
        // Throwing skips closeForm, and gravouJustificativa stays false.
        throw platform::Exception(QStringLiteral("Erro ao gravar justificativa no banco de dados: \r") + e.message());
    }
    if (const auto *recusa = std::get_if<adiantamentos_acerto::Recusa>(&r)) {
        ui::messageBox(adiantamentos_acerto::Texto(*recusa), QStringLiteral("Atenção!"),
                       ui::MB_OK | ui::MB_ICONWARNING);
        // After a refusal the window stays open with the typed text intact, ready to be corrected.
        edtJustificativa->setFocus(Qt::OtherFocusReason);
        return;
    }
    gravouJustificativa = true;
    closeForm();
}
