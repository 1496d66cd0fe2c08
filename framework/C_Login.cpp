#include "C_Login.h"

#include "U_ZORVA.h"

#include "controls/Navigation.h"
#include "core/Errors.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"
#include "ui/LayoutBuilder.h"

#include <QLabel>
#include <QLineEdit>
#include <libpq-fe.h>

using namespace platform::controls;

namespace {

// One value of a connection string, quoted so that nothing in it is read as another key.
QString valorConexao(const char *valor)
{
    QString v = QString::fromUtf8(valor ? valor : "");
    v.replace(u'\\', QStringLiteral("\\\\"));
    v.replace(u'\'', QStringLiteral("\\'"));
    return u'\'' + v + u'\'';
}

// The server and database of the library's main connection.
QString servidorPrincipal()
{
    platform::db::Database *principal = platform::db::findDatabase(platform::db::kBaseDaBiblioteca);
    if (!principal || !principal->connected())
        return {};
    PGconn *c = principal->handle();
    QString s = QStringLiteral("dbname=") + valorConexao(PQdb(c)) + QStringLiteral(" port=") + valorConexao(PQport(c));
    if (const char *h = PQhost(c))
        s += QStringLiteral(" host=") + valorConexao(h);
    return s;
}

} // namespace

TCF_Login::TCF_Login(QWidget *AOwner, const QString &name) : TF_FormBase(AOwner, name)
{
    setCaption(QStringLiteral("Login"));
    criaBarraFerramentas();
    B_Ok = ToolBar1->addButton(QStringLiteral("&Ok"), QStringLiteral("B_Ok"));
    B_Ok->setGlyph(QStyle::SP_DialogOkButton);
    B_Cancel = ToolBar1->addButton(QStringLiteral("&Cancel"), QStringLiteral("B_Cancel"));
    B_Cancel->setGlyph(QStyle::SP_DialogCancelButton);
    PopupMenu1 = new PopupMenu(this, QStringLiteral("PopupMenu1"));
    Ok1 = PopupMenu1->addItem(QStringLiteral("&Ok"), QStringLiteral("Ok1"),
                              QList<QKeySequence>{QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    Cancel1 =
        PopupMenu1->addItem(QStringLiteral("&Cancel"), QStringLiteral("Cancel1"), shortcutKeys(QStringLiteral("Esc")));
    setPopupMenu(PopupMenu1);

    using namespace platform::ui::layout;
    Cells{margins(16, 12, 16, 12),
          spacing(8),
          make(Label1, "Label1", text(QStringLiteral("Usuário"))),
          make(Edit1, "Edit1", minWidth(220)),
          br(),
          make(Label2, "Label2", text(QStringLiteral("Senha"))),
          make(Edit2, "Edit2", [](QLineEdit *e) { e->setEchoMode(QLineEdit::Password); })}
        .attachTo(ClientArea);
    defineTamanhoCliente(383, 143);

    Database_Login = new platform::db::Database(QStringLiteral("Database_Login"), this);
    Database_Login->setObjectName(QStringLiteral("Database_Login"));

    B_Ok->onClick = [this](QObject *s) { B_OkClick(s); };
    B_Cancel->onClick = [this](QObject *s) { B_CancelClick(s); };
    Ok1->onClick = [this](QObject *) { B_Ok->performClick(); };
    Cancel1->onClick = [this](QObject *) { B_Cancel->performClick(); };
}

TCF_Login::~TCF_Login() = default;

void TCF_Login::B_OkClick(QObject *) {}

void TCF_Login::B_CancelClick(QObject *) {}

bool TCF_Login::ConectaLogin(const QString &usuario, const QString &senha)
{
    Database_Login->close();
    const QString servidor = servidorPrincipal();
    // No empty box reaches the client library: it would fill it from the environment.
    if (servidor.isEmpty() || usuario.trimmed().isEmpty() || senha.isEmpty())
        return false;
    // Database user names are folded to lower case as unquoted identifiers are; the password
    // goes exactly as typed.
    Database_Login->setParams({QStringLiteral("SERVER NAME=") + servidor,
                               QStringLiteral("USER NAME=") + usuario.trimmed().toLower(),
                               QStringLiteral("PASSWORD=") + senha});
    bool conectou = false;
    try {
        Database_Login->open();
        // Only a password the server checked proves anything: a login the server lets in
        // without one (the operating-system user mapped to it) is refused as a wrong password,
        // and so is a login that is no user of the application (the superuser among them).
        conectou = Database_Login->connected() && PQconnectionUsedPassword(Database_Login->handle()) == 1 &&
                   UsuarioDaAplicacao(*Database_Login);
    } catch (const platform::DatabaseError &) {
        conectou = false;
    }
    Database_Login->close();
    Database_Login->setParams({});
    return conectou;
}

QString TCF_Login::SqlUsuarioDaAplicacao()
{
    return QStringLiteral("SELECT count(*) AS usuario_aplicacao FROM pg_catalog.pg_roles r\n"
                          " WHERE r.rolname = current_user AND NOT r.rolsuper\n"
                          "   AND pg_catalog.pg_has_role(r.oid, 'zorva_usuarios', 'MEMBER')");
}

ZORVA_SQL_UNIT({"SqlUsuarioDaAplicacao", &TCF_Login::SqlUsuarioDaAplicacao},
               {"SqlCodigoUsuario", &TCF_Login::SqlCodigoUsuario});

bool TCF_Login::UsuarioDaAplicacao(platform::db::Database &conexao)
{
    return platform::db::selectValue(conexao, SqlUsuarioDaAplicacao()).toInt() == 1;
}

QString TCF_Login::SqlCodigoUsuario()
{
    return QStringLiteral("SELECT user_id FROM zorva.all_users WHERE username = upper(:USERNAME)");
}

int TCF_Login::CodigoUsuario(const QString &usuario)
{
    return platform::db::selectValue(BaseDados(), SqlCodigoUsuario(), {{"USERNAME", usuario.trimmed()}}).toInt();
}
