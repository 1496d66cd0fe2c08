/*
 * Asks for one line of text and hands it to the caller through the CompraRef pointer. FormShow
 * proposes a text according to the mode flags, and Edit1Exit copies the box into the target. Both
 * buttons run that copy themselves and then let the base class finish. The flags must be set
 * before the form is shown, since nothing reads them later.
 */
#include "U_NotaEntradaDetalheCompraReferente.h"

#include "controls/Menu.h"
#include "controls/ToolBar.h"
#include "ui/LayoutBuilder.h"

#include <QLabel>
#include <QLineEdit>

TF_NotaEntradaDetalheCompraReferente *F_NotaEntradaDetalheCompraReferente = nullptr;

TF_NotaEntradaDetalheCompraReferente::TF_NotaEntradaDetalheCompraReferente(QWidget *AOwner)
    : TFilter5(AOwner, QStringLiteral("F_NotaEntradaDetalheCompraReferente"))
{
    setCaption(QStringLiteral("Compra Referente"));
    using namespace platform::ui::layout;
    Column{margins(8, 8, 8, 8), spacing(6), make<QLabel>("Label1", text(QStringLiteral("Compra Referente"))),
           make(Edit1, "Edit1", minWidth(240)), stretch()}
        .attachTo(ClientArea);
    Edit1->setMaxLength(22);
    PopupMenu1 = new platform::controls::PopupMenu(this, QStringLiteral("PopupMenu1"));
    PopupMenu1->addItem(QStringLiteral("&Ok"), QStringLiteral("Ok1"), QKeySequence(Qt::Key_Return))->onClick =
        [this](QObject *s) { SpeedButton2Click(s); };
    Edit1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Edit1, &QWidget::customContextMenuRequested, PopupMenu1,
            [this](const QPoint &p) { PopupMenu1->popup(Edit1->mapToGlobal(p)); });
    connect(Edit1, &QLineEdit::editingFinished, this, [this] { Edit1Exit(Edit1); });
    defineTamanhoCliente(280, 70);
}

void TF_NotaEntradaDetalheCompraReferente::FormShow(QObject *Sender)
{
    TFilter5::FormShow(Sender);
    // ModoServico wins when both flags are set; with neither, the box keeps the text it had. The
    // proposal reaches CompraRef only through Edit1Exit.
    if (ModoServico)
        Edit1->setText(QStringLiteral("Lenha"));
    else if (ModoAutomatica)
        Edit1->setText(QStringLiteral("Bovinos para Abate"));
    Edit1->setFocus();
}

void TF_NotaEntradaDetalheCompraReferente::Edit1Exit(QObject *)
{
    // The target belongs to the caller and must outlive the form; with none set, the text stays in
    // the box.
    if (CompraRef)
        *CompraRef = Edit1->text();
}

// OK and cancel take the text before the dialog closes.
void TF_NotaEntradaDetalheCompraReferente::SpeedButton2Click(QObject *Sender)
{
    // A click or the menu's shortcut need not move the focus out of Edit1, so the copy does not
    // rely on editingFinished.
    Edit1Exit(Edit1);
    TFilter5::SpeedButton2Click(Sender);
}

void TF_NotaEntradaDetalheCompraReferente::SpeedButton1Click(QObject *Sender)
{
    Edit1Exit(Edit1);
    TFilter5::SpeedButton1Click(Sender);
}
