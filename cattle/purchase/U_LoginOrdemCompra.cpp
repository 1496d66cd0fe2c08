/*
 * Confirms a database user's password in a modal dialog and, separately, decides whether an order
 * row may be posted with the origin it carries. The dialog's handlers leave their outcome in
 * conectou and current_user; Confirma shows the dialog, reads both and destroys it, and
 * PedeLoginOrdemCompra packs them into one value. ValidaProcedenciaAssinatura does not use the
 * dialog: it runs the two statements below in turn and must be called while the row is still in
 * its insert or edit state.
 */
#include "U_LoginOrdemCompra.h"

#include "Compra.h"

#include "U_ZORVA.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "ui/Form.h"
#include "ui/UiSeam.h"

#include <QLineEdit>
#include <QScopeGuard>

using platform::db::DatasetState;
using platform::db::Query;
namespace ui = platform::ui;

TF_LoginOrdemCompra *F_LoginOrdemCompra = nullptr;

TF_LoginOrdemCompra::TF_LoginOrdemCompra(QWidget *AOwner) : TCF_Login(AOwner, QStringLiteral("F_LoginOrdemCompra"))
{
    setCaption(QStringLiteral("Login"));
    B_Ok->setText(QStringLiteral("&OK"));
    Edit1->setToolTip(QStringLiteral("Digite o nome e a Senha do Usuário"));
}

void TF_LoginOrdemCompra::FormActivate(QObject *Sender)
{
    TCF_Login::FormActivate(Sender);
    Edit1->setText(UsuarioBanco());
    Edit2->setFocus();
}

// The password box is emptied before the connection attempt, so neither outcome leaves the
// password in the field. A refusal resets the result and keeps the dialog open for another try;
// only success or cancelling closes it here.
void TF_LoginOrdemCompra::B_OkClick(QObject *Sender)
{
    TCF_Login::B_OkClick(Sender);
    const QString usuario = Edit1->text();
    const QString senha = Edit2->text();
    Edit2->clear();
    if (!ConectaLogin(usuario, senha)) {
        conectou = 0;
        ui::messageDlg(QStringLiteral("Senha e usuário não combinam !"), ui::MsgType::Error, ui::mbOK);
        current_user.clear();
        Edit2->setFocus();
        return;
    }
    conectou = 1;
    current_user = usuario;
    codigo_user = CodigoUsuario(usuario);
    closeForm();
}

void TF_LoginOrdemCompra::B_CancelClick(QObject *Sender)
{
    TCF_Login::B_CancelClick(Sender);
    Edit2->clear();
    Database_Login->close();
    closeForm();
}

bool TF_LoginOrdemCompra::Confirma(QWidget *owner, QString *usuario)
{
    F_LoginOrdemCompra = ui::create<TF_LoginOrdemCompra>(owner);
    // The return value is computed before this guard runs, so conectou is read while the dialog
    // still exists.
    auto libera = qScopeGuard([] {
        delete F_LoginOrdemCompra;
        F_LoginOrdemCompra = nullptr;
    });
    F_LoginOrdemCompra->showModal();
    if (usuario)
        *usuario = F_LoginOrdemCompra->current_user;
    return F_LoginOrdemCompra->conectou == 1;
}

QString SqlExigeConferenciaAssinatura()
{
    return QStringLiteral("SELECT /*PRG# 3356*/ exige_conferencia_assinatura\n"
                          "  FROM zorva_pec.destino_abate\n"
                          " WHERE id_destino_abate = :ID_DESTINO_ABATE");
}

// The maximum makes one accepted reception enough: receptions with 0, no signature row (read as 0)
// and 1 give 1. Because of the GROUP BY, an order without receptions gives no row at all instead
// of a null.
QString SqlConferenciaRecebimentos()
{
    return QStringLiteral(R"SQL(SELECT /*PRG# 3356*/ r.id_ordem_compra_gado,
       max(coalesce(a.documentacao_aceita, 0)) AS documentacao_aceita
  FROM zorva_pec.recebimento_gado r
  LEFT JOIN zorva_pec.recebimento_gado_assinatura a
    ON a.id_recebimento_gado_assinatura = r.id_recebimento_gado_assinatura
 WHERE r.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
 GROUP BY r.id_ordem_compra_gado)SQL");
}

bool ValidaProcedenciaAssinatura(Query &row)
{
    auto campo = [&row](const char *nome) -> platform::db::Field & {
        return row.fieldByName(QString::fromLatin1(nome));
    };
    Query exige(nullptr);
    exige.setSql(SqlExigeConferenciaAssinatura());
    exige.paramByName(QStringLiteral("ID_DESTINO_ABATE")).setValue(campo("ID_DESTINO_ABATE").value());
    exige.open();
    if (exige.isEmpty() || exige.fieldByName(QStringLiteral("EXIGE_CONFERENCIA_ASSINATURA")).asInteger() != 1)
        return true;
    // An edit that leaves the origin as it was is let through even if the receptions would now
    // fail, so old orders stay editable.
    const bool insere = row.state() == DatasetState::Insert;
    const bool mudou =
        row.state() == DatasetState::Edit && campo("ID_DESTINO_ABATE").value() != campo("ID_DESTINO_ABATE").oldValue();
    if (!insere && !mudou)
        return true;
    Query recebimentos(nullptr);
    recebimentos.setSql(SqlConferenciaRecebimentos());
    recebimentos.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setValue(campo("ID_ORDEM_COMPRA_GADO").value());
    recebimentos.open();
    // No row means the order has no reception yet, which passes; only an order whose receptions
    // all lack acceptance is refused.
    if (recebimentos.isEmpty() || recebimentos.fieldByName(QStringLiteral("DOCUMENTACAO_ACEITA")).asInteger() != 0)
        return true;
    ui::messageDlg(QStringLiteral("Atenção! Não é permitido informar a Procedência ") + campo("SIGLA").asString() +
                       QStringLiteral(" pois a Ordem de Compra ") + campo("ID_ORDEM_COMPRA_GADO").asString() +
                       QStringLiteral(" possui Recebimento sem Conferência de Assinatura ou com a Documentação "
                                      "Recusada."),
                   ui::MsgType::Warning, ui::mbOK);
    return false;
}

LoginOrdemCompra PedeLoginOrdemCompra(QWidget *dono)
{
    LoginOrdemCompra login;
    login.conectou = TF_LoginOrdemCompra::Confirma(dono, &login.usuario);
    return login;
}

// The unit's statements, which the statement check prepares.
ZORVA_SQL_UNIT({"SqlExigeConferenciaAssinatura", &SqlExigeConferenciaAssinatura},
               {"SqlConferenciaRecebimentos", &SqlConferenciaRecebimentos});
