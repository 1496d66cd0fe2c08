#pragma once
// TCF_Login: the template of the small login dialogs that prove the person at the keyboard knows
// the password of a database user. Labels, the user box, the password box (shown as "*", sent as
// typed), OK and Cancel on the tool bar and a private connection `Database_Login` that the
// dialog built on it opens with the typed user and password only.
#include "U_FormBase.h"

#include <memory>

class QLabel;
class QLineEdit;

namespace platform::db {
class Database;
}

class TCF_Login : public TF_FormBase {
    Q_OBJECT
public:
    ~TCF_Login() override;

    QLabel *Label1;     // "Usuário"
    QLabel *Label2;     // "Senha"
    QLineEdit *Edit1;   // user name
    QLineEdit *Edit2;   // password
    platform::controls::SpeedButton *B_Ok;
    platform::controls::SpeedButton *B_Cancel;
    platform::controls::PopupMenu *PopupMenu1;
    platform::controls::MenuItem *Ok1;     // Enter
    platform::controls::MenuItem *Cancel1; // Esc
    // The connection that tests the typed user and password: to the main connection's server
    // and database, never anywhere the boxes could name.
    platform::db::Database *Database_Login;

    virtual void B_OkClick(QObject *Sender);
    virtual void B_CancelClick(QObject *Sender);

    // Opens Database_Login as `usuario` with `senha`; false when the server refuses it, lets the
    // login in without checking the password, or the login is no user of the application. The
    // server's reason is not kept, so no password can reach a message or a log.
    bool ConectaLogin(const QString &usuario, const QString &senha);
    // Whether the login of a connection is a user of the application (a member of
    // zorva_usuarios, not a superuser).
    static QString SqlUsuarioDaAplicacao();
    static bool UsuarioDaAplicacao(platform::db::Database &conexao);

    // The number of a database user by its name (0 when it has none).
    static int CodigoUsuario(const QString &usuario);
    static QString SqlCodigoUsuario();

protected:
    explicit TCF_Login(QWidget *AOwner = nullptr, const QString &name = QStringLiteral("CF_Login"));
};
