/*
 * Moves one purchase order to a new slaughter and shipping date chosen in two date fields. The
 * click handler packs the order id, both dates and the server's date into one Entrada, passes it
 * to Verifica before asking for confirmation, and then to Reprograma inside a transaction. Either
 * call can yield a Recusa, which TextoRecusa turns into the message shown. Only the path that
 * reaches the commit sets the modal result.
 */
#include "U_OrdemCompraReprogramar.h"

#include "ReprogramacaoOrdem.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "controls/DBDateEdit.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"
#include "db/Transaction.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

#include <QLabel>

namespace ui = platform::ui;
using reprogramacao_ordem::Recusa;

TF_OrdemCompraReprogramar *F_OrdemCompraReprogramar = nullptr;

namespace {

QString TextoRecusa(Recusa r)
{
    // There is no default label, so a compiler that checks enum switches can point out a new
    // Recusa without a text. Such a value would fall through to the empty string below.
    switch (r) {
    case Recusa::DataAbateVazia: return QStringLiteral("É obrigatório informar a Nova Data de Abate!");
    case Recusa::DataAbateAnterior: return QStringLiteral("A Nova Data de Abate não pode ser menor que HOJE!");
    case Recusa::DataEmbarqueVazia: return QStringLiteral("É obrigatório informar a Data Embarque!");
    case Recusa::DataEmbarqueAnterior: return QStringLiteral("A Data Embarque não pode ser menor que HOJE!");
    case Recusa::AbateIniciado:
        return QStringLiteral("Operação não permitida! O Abate da Ordem de Compra já foi iniciado!");
    case Recusa::NegociacaoFuturaAceita:
        return QStringLiteral("Operação não permitida! A Negociação Mercado Futuro já foi aceita pelo produtor!");
    }
    return {};
}

void Erro(const QString &texto)
{
    ui::messageDlg(texto, ui::MsgType::Error, ui::mbOK);
}

} // namespace

TF_OrdemCompraReprogramar::TF_OrdemCompraReprogramar(QWidget *AOwner, platform::Id AID)
    : TF_Single_Form5(AOwner, QStringLiteral("F_OrdemCompraReprogramar")), FIDOrdemCompraGado(AID)
{
    setCaption(QStringLiteral("Reprogramar para Nova Data de Abate"));
    btnReprogramar = ToolBar1->addButton(QStringLiteral("&Reprogramar"), QStringLiteral("btnReprogramar"),
                                         QStringLiteral("Mover a ordem de compra para a nova data de abate"));
    btnReprogramar->setGlyph(QStyle::SP_DialogApplyButton);
    // Measured on the caption without the ampersand, which only marks the shortcut key and takes
    // no width on screen.
    btnReprogramar->setFixedWidth(btnReprogramar->fontMetrics().horizontalAdvance(QStringLiteral("Reprogramar")) + 40);
    DefineTag(btnReprogramar, 1);
    DefineTag(B_Sair, 2);

    using namespace platform::ui::layout;
    Row{margins(12, 12, 12, 12), spacing(16),
        Column{noMargins(), spacing(4), make(lblDataAbate, "lblDataAbate", text("Nova Data de Abate")),
               make(edtDataAbate, "edtDataAbate", fixedWidth(120))},
        Column{noMargins(), spacing(4), make(lblDataEmbarque, "lblDataEmbarque", text("Data Embarque")),
               make(edtDataEmbarque, "edtDataEmbarque", fixedWidth(120))},
        stretch()}
        .attachTo(ClientArea);
    defineTamanhoCliente(380, 80);
    // The lambda calls the virtual method on this, so a derived form's override runs as well.
    btnReprogramar->onClick = [this](QObject *s) { btnReprogramarClick(s); };
}

void TF_OrdemCompraReprogramar::btnReprogramarClick(QObject *)
{
    // Today comes from the server, not from the workstation clock. Both calls below receive this
    // same value, so they judge the same dates even if the question stays open past midnight.
    const reprogramacao_ordem::Entrada e{FIDOrdemCompraGado, edtDataAbate->date(), edtDataEmbarque->date(),
                                         DataHoraServidor().date()};
    if (const auto recusa = reprogramacao_ordem::Verifica(BaseDados(), e)) {
        Erro(TextoRecusa(*recusa));
        return;
    }
    if (ui::messageDlg(QStringLiteral("Deseja mover a ordem de compra para nova data informada?"),
                       ui::MsgType::Confirmation, ui::mbYesNo) != ui::mrYes)
        return;
    try {
        // Opened only after the user has answered, so no transaction waits on the confirmation.
        platform::db::Transaction t(BaseDados());
        const auto r = reprogramacao_ordem::Reprograma(BaseDados(), e);
        // Verifica already passed, but the order may have changed while the question was on
        // screen, so a refusal is still possible here. This return skips the commit.
        if (const auto *recusa = std::get_if<Recusa>(&r)) {
            Erro(TextoRecusa(*recusa));
            return;
        }
        // Carries the day without available cash, which the message names so that the user can
        // pick other dates.
        if (const auto *semCaixa = std::get_if<reprogramacao_ordem::SemCaixa>(&r)) {
            ui::messageDlg(QStringLiteral("Não foi possível realizar a repromagração porque não há \"Caixa "
                                          "Disponível\" em ") +
                               semCaixa->dia.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("!"),
                           ui::MsgType::Warning, ui::mbOK);
            return;
        }
        t.commit();
    } catch (const platform::DatabaseError &ex) {
        // Only database errors are reported here; an exception of another kind passes through to
        // the caller.
        Erro(QStringLiteral("Falha ao Reprogramar a Ordem de Compra!") + QLatin1Char('\r') + QStringLiteral("Erro: ") +
             ex.message());
        return;
    }
    setModalResult(ui::mrOk);
}
