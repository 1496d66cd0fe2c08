#pragma once
// "Login": confirms the person at the keyboard with a database user's password before the
// sensitive operations of a purchase order (approval, negotiated values, lot prices) and the
// billing's release and closing of settlements. The caller creates it, shows it modally, reads
// `conectou` (and `current_user`) and releases it.
#include "C_Login.h"

namespace platform::db {
class Query;
}

class TF_LoginOrdemCompra : public TCF_Login {
    Q_OBJECT
public:
    // 1 when the typed user and password opened a connection, 0 otherwise.
    int conectou = 0;
    QString current_user;
    int codigo_user = 0;

    void FormActivate(QObject *Sender) override;
    void B_OkClick(QObject *Sender) override;
    void B_CancelClick(QObject *Sender) override;

    // Asks for the password on behalf of `owner`; true when the credentials were accepted.
    static bool Confirma(QWidget *owner, QString *usuario = nullptr);

protected:
    explicit TF_LoginOrdemCompra(QWidget *AOwner = nullptr);
};

extern TF_LoginOrdemCompra *F_LoginOrdemCompra;

// Before an order row is posted: an origin that demands the signature conference is refused
// for a new order, or for an order whose origin changed, when none of its receptions has its
// documentation accepted. Warns and returns false then.
bool ValidaProcedenciaAssinatura(platform::db::Query &row);
QString SqlExigeConferenciaAssinatura();
QString SqlConferenciaRecebimentos();
