/*
 * Asks for a slaughter day and closes or reopens the forecast of one production line on it. The
 * day and the line come from public fields set from outside; showing the dialog copies the day
 * into the date edit, where it can still be changed. A click checks the date, picks the action
 * from the button's caption, asks for confirmation and runs the action in one transaction. A
 * refusal comes back as a value and is turned into a notice, while a database error arrives as an
 * exception.
 */
#include "U_OrdemCompraFecharPrevisaoEscala.h"

#include "PrevisaoEscala.h"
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

TF_OrdemCompraFecharPrevisaoEscala *F_OrdemCompraFecharPrevisaoEscala = nullptr;

namespace {

// The caption that makes the button close the forecast.
QString TextoFechar()
{
    // The click compares the button's text with this exact string, accelerator included. A caption
    // differing by one character would make the button reopen instead of close.
    return QStringLiteral("&Fechar Previsão Abate");
}

void Aviso(const QString &texto)
{
    ui::messageDlg(texto, ui::MsgType::Warning, ui::mbOK);
}

QString TextoRecusa(previsao_escala::Recusa r)
{
    switch (r) {
    case previsao_escala::Recusa::SemOrdens:
        return QStringLiteral("Não possui ordem de compra para esta data informada!");
    case previsao_escala::Recusa::OrdemEmAberto:
        return QStringLiteral("É Necessário que todas as Ordens de Compra estejam fechadas, aprovadas ou recebidas! ");
    case previsao_escala::Recusa::EscalaFechada:
        return QStringLiteral("Não é permitido reabrir a previsão de abate, pois a escala já está fechada! ");
    }
    return {};
}

} // namespace

TF_OrdemCompraFecharPrevisaoEscala::TF_OrdemCompraFecharPrevisaoEscala(QWidget *AOwner)
    : TF_Single_Form5(AOwner, QStringLiteral("F_OrdemCompraFecharPrevisaoEscala"))
{
    setCaption(QStringLiteral("Fechar Previsão de Abate"));
    btnFechar = ToolBar1->addButton(TextoFechar(), QStringLiteral("btnFechar"),
                                    QStringLiteral("Fechar previsão de Escala de Abate por linha"));
    btnFechar->setGlyph(QStyle::SP_DialogApplyButton);
    // The caption is longer than a tool bar button: the button fits the longer of its two captions.
    btnFechar->setFixedWidth(btnFechar->fontMetrics().horizontalAdvance(QStringLiteral("Reabrir Previsão Abate")) + 40);
    DefineTag(btnFechar, 1);
    DefineTag(B_Sair, 2);

    using namespace platform::ui::layout;
    Column{margins(12, 12, 12, 12), spacing(4), make(lblDataAbate, "lblDataAbate", text("Data Abate")),
           make(edtDataAbate, "edtDataAbate", fixedWidth(120)), stretch()}
        .attachTo(ClientArea);
    defineTamanhoCliente(360, 80);
    btnFechar->onClick = [this](QObject *s) { btnFecharClick(s); };
}

void TF_OrdemCompraFecharPrevisaoEscala::FormShow(QObject *Sender)
{
    TF_Single_Form5::FormShow(Sender);
    // Loaded here rather than in the constructor because vDataAbate is a public field that can
    // only be set once the object exists. Each show overwrites what was typed before.
    edtDataAbate->setDate(vDataAbate);
}

void TF_OrdemCompraFecharPrevisaoEscala::btnFecharClick(QObject *)
{
    // The date in the edit counts from here on, not vDataAbate, which keeps the value it was
    // given.
    const QDate data = edtDataAbate->date();
    if (!data.isValid()) {
        Aviso(QStringLiteral("É Necessário informar a Data do Abate!"));
        return;
    }
    // Decided once, before the question, so the text confirmed and the operation run below cannot
    // differ.
    const bool fecha = btnFechar->text() == TextoFechar();
    if (ui::messageDlg(fecha ? QStringLiteral("Deseja Fechar a Previsão da Escala de Abate?")
                             : QStringLiteral("Deseja Reabrir a Previsão da Escala de Abate?"),
                       ui::MsgType::Confirmation, ui::mbYesNo) != ui::mrYes)
        return;
    const previsao_escala::Dia dia{vIdLinhaProducao, data};
    try {
        platform::db::Transaction t(BaseDados());
        const auto recusa =
            fecha ? previsao_escala::Fecha(BaseDados(), dia) : previsao_escala::Reabre(BaseDados(), dia);
        // A filled result means the action was refused: the return leaves before the commit, and
        // the dialog stays open for another date.
        if (recusa) {
            Aviso(TextoRecusa(*recusa));
            return;
        }
        t.commit();
    } catch (const platform::DatabaseError &e) {
        Aviso(QStringLiteral("Erro ao Fechar Escala: ") + e.message());
        return;
    }
    // Reached only after the commit; every other path returns earlier.
    closeForm();
}
