#include "U_LoginFaturamento.h"

#include "Compra.h"
#include "U_ZORVA.h"
#include "db/Query.h"
#include "ui/Form.h"

#include <QLineEdit>
#include <QRegion>
#include <QScopeGuard>

TF_LoginFaturamento *F_LoginFaturamento = nullptr;

TF_LoginFaturamento::TF_LoginFaturamento(QWidget *AOwner) : TCF_Login(AOwner, QStringLiteral("F_LoginFaturamento"))
{
    setCaption(QStringLiteral("Login"));
    // Nothing of it shows, not even the title bar a window manager would draw around it.
    setWindowFlag(Qt::FramelessWindowHint);
}

void TF_LoginFaturamento::FormShow(QObject *Sender)
{
    TCF_Login::FormShow(Sender);
    // x from 200 to 399 and y from 182 to 200: outside the window, so nothing of it is painted.
    setMask(QRegion(200, 182, 200, 19));
}

void TF_LoginFaturamento::FormActivate(QObject *Sender)
{
    TCF_Login::FormActivate(Sender);
    Edit1->setText(UsuarioBanco());
    Edit2->setFocus();
}

void TF_LoginFaturamento::B_OkClick(QObject *Sender)
{
    TCF_Login::B_OkClick(Sender);
    const QString usuario = Edit1->text();
    const QString senha = Edit2->text();
    Edit2->clear();
    conectou = ConectaLogin(usuario, senha) ? 1 : 0;
    if (conectou == 1) {
        current_user = usuario;
        codigo_user = CodigoUsuario(usuario);
    }
    closeForm();
}

void TF_LoginFaturamento::B_CancelClick(QObject *Sender)
{
    TCF_Login::B_CancelClick(Sender);
    Edit2->clear();
    Database_Login->close();
    closeForm();
}

bool TF_LoginFaturamento::Permite(QWidget *owner)
{
    F_LoginFaturamento = platform::ui::create<TF_LoginFaturamento>(owner);
    auto libera = qScopeGuard([] {
        delete F_LoginFaturamento;
        F_LoginFaturamento = nullptr;
    });
    F_LoginFaturamento->showModal();
    return F_LoginFaturamento->conectou == 1;
}

// The billing's permission, as the purchase order asks it.
bool PermissaoFaturamento(QWidget *dono)
{
    return TF_LoginFaturamento::Permite(dono);
}
