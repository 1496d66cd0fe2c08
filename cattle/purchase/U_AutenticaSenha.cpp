/*
 * Collects the password for a mail address shown in a disabled field and leaves the outcome in
 * public members, to be read after the form closes. The constructor builds fields and buttons,
 * FormShow arranges the bar and the focus, and the two click handlers settle Autenticou before
 * they close the form. Nothing here checks the password against a mail server.
 */
#include "U_AutenticaSenha.h"

#include "controls/ToolBar.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace ui = platform::ui;

TF_AutenticaSenha::TF_AutenticaSenha(QWidget *AOwner) : TF_Single_Form5(AOwner, QStringLiteral("F_AutenticaSenha"))
{
    setCaption(QStringLiteral("Autenticação da Senha de Email"));
    B_Sair->setText(QStringLiteral("C&ancelar"));
    B_Sair->setToolTip(QStringLiteral("Fechar a tela cancelando o processo"));
    B_Confirma = ToolBar1->addButton(QStringLiteral("&Confirmar"), QStringLiteral("B_Confirma"),
                                     QStringLiteral("Confirmar a Senha"));
    B_Confirma->setGlyph(QStyle::SP_DialogApplyButton);

    using namespace platform::ui::layout;
    Column{margins(12, 10, 12, 10), spacing(6),
           Row{make<QLabel>("Label_Email", text("Email"), fixedWidth(50)),
               make(edtEmail, "edtEmail", disabled(), minWidth(260))},
           Row{make<QLabel>("Label_Senha", text("Senha"), fixedWidth(50)), make(edtSenha, "edtSenha", minWidth(260))},
           Row{space(50), make(cbGravaSenha, "cbGravaSenha", text("Lembrar Senha")), stretch()}, stretch()}
        .attachTo(ClientArea);
    edtEmail->setFocusPolicy(Qt::NoFocus);
    edtSenha->setEchoMode(QLineEdit::Password);
    setTabOrder(edtSenha, cbGravaSenha);

    B_Confirma->onClick = [this](QObject *s) { B_ConfirmaClick(s); };
}

void TF_AutenticaSenha::FormShow(QObject *Sender)
{
    TF_Single_Form5::FormShow(Sender);
    // cancel comes after confirm on the bar
    ToolBar1->insertItemAfter(B_Confirma, B_Sair);
    edtSenha->setFocus();
}

void TF_AutenticaSenha::B_ConfirmaClick(QObject *)
{
    // Trimming serves this test only: three blanks are refused, while " abc " passes and stays in
    // the field with its blanks.
    if (edtSenha->text().trimmed().isEmpty()) {
        ui::messageDlg(QStringLiteral("Informe a senha e confirme!"), ui::MsgType::Information, ui::mbOK);
        edtSenha->setFocus();
        return;
    }
    Autenticou = true;
    closeForm();
}

void TF_AutenticaSenha::B_SairClick(QObject *Sender)
{
    // Cleared before the base handler runs, so cancelling cannot leave a true from an earlier
    // confirmation.
    Autenticou = false;
    TF_Single_Form5::B_SairClick(Sender);
}
