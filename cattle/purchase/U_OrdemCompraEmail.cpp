// The list's "&Enviar": the current order's printout e-mailed to the rancher as
// "ORDEM_COMPRA.PDF" through the buyer's mail server, with the buyer's password asked when the
// server needs it and remembered when the buyer asks so: sealed with the installation's key, in a
// row of the user and the order's company that only that user's connections read.
#include "U_AutenticaSenha.h"
#include "U_OrdemCompra.h"

#include "U_ZORVA.h"
#include "core/Errors.h"
#include "core/SealedSecret.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "db/Transaction.h"
#include "net/SmtpClient.h"
#include "ui/UiSeam.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QScopeGuard>

using platform::db::Query;
namespace ui = platform::ui;

namespace {

// The setting naming the file with the installation's key for remembered passwords, and the
// one naming the authorities trusted beside the system's (shared with the integrations).
const char *const kChaveSenhas = "ZORVA_CHAVE_SENHAS_FILE";
const char *const kAutoridades = "ZORVA_INTEGRACAO_CA_FILE";

// Where a sealed password is kept: the table, the database user and the company. A sealed text
// copied into another user's or company's row does not open there.
QByteArray contextoSenha(const QString &usuario, const QVariant &empresa)
{
    return QByteArrayLiteral("zorva.senha_email_lembrada:") + usuario.toUtf8() + ':' +
           QByteArray::number(qint64(empresa.toDouble()));
}

} // namespace

QString TF_OrdemCompra::SqlLembraSenhaEmail()
{
    return QStringLiteral(R"SQL(INSERT /*PRG# 3356*/ INTO zorva.senha_email_lembrada (codigo_empresa, senha_selada)
VALUES (:CODIGO_EMPRESA, :SENHA_SELADA)
ON CONFLICT (usuario, codigo_empresa) DO UPDATE SET senha_selada = excluded.senha_selada)SQL");
}

QString TF_OrdemCompra::SqlEsqueceSenhaEmail()
{
    return QStringLiteral(R"SQL(DELETE /*PRG# 3356*/ FROM zorva.senha_email_lembrada
 WHERE usuario = session_user AND codigo_empresa = :CODIGO_EMPRESA)SQL");
}

ZORVA_SQL_UNIT({"SqlLembraSenhaEmail", &TF_OrdemCompra::SqlLembraSenhaEmail},
               {"SqlEsqueceSenhaEmail", &TF_OrdemCompra::SqlEsqueceSenhaEmail});

void TF_OrdemCompra::b_enviarClick(QObject *)
{
    if (!MainTable->active() || MainTable->isEmpty())
        return;
    const QVariant id = MainTable->fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).value();
    const QString numero = QString::number(qint64(id.toDouble()));
    if (ui::messageBox(QStringLiteral("Deseja enviar a Ordem de Compra ") + numero +
                           QStringLiteral(" por e-mail ao Fornecedor?"),
                       QStringLiteral("Atenção"), ui::MB_YESNO | ui::MB_ICONWARNING) != ui::mrYes)
        return;
    auto fecha = qScopeGuard([this] { FechaConsultasRelatorio(); });
    AbreConsultasRelatorio(id);
    auto campo = [this](const char *nome) -> platform::db::Field & {
        return Q_Relatorio->fieldByName(QString::fromUtf8(nome));
    };
    const QString assunto = QStringLiteral("Referente à Ordem de Compra ") + numero;
    const QString corpo =
        QStringLiteral("Prezado Fornecedor \r\n\r\nSegue e-mail com o arquivo ORDEM_COMPRA.PDF anexado "
                       "referente a Ordem de Compra ") +
        numero;
    const QString comprador = campo("E_MAIL_COMPRADOR").asString().trimmed();
    if (comprador.isEmpty()) {
        ui::messageDlg(QStringLiteral("É necessário configurar o mail do comprador."), ui::MsgType::Error, ui::mbOK);
        return;
    }
    const QVariant empresa = campo("CODIGO_EMPRESA").value();
    const QByteArray chave = platform::secretKeyFromSetting(kChaveSenhas);
    bool lembrar = campo("GRAVAR_SENHA_AUTENTICACAO").asInteger() == 1;
    const QString usuario = UsuarioBanco();
    QString senha = platform::openSecret(campo("SENHA_AUTENTICACAO").asString(), chave, contextoSenha(usuario, empresa))
                        .value_or(QString());
    const bool autentica = campo("UTILIZA_AUTENTICACAO_SERVIDOR").asInteger() == 1;
    if (autentica) {
        auto dialogo = ui::make<TF_AutenticaSenha>();
        dialogo->edtEmail->setText(comprador);
        dialogo->cbGravaSenha->setChecked(lembrar);
        if (lembrar)
            dialogo->edtSenha->setText(senha);
        dialogo->Autenticou = false;
        dialogo->showModal();
        if (!dialogo->Autenticou)
            return;
        lembrar = dialogo->cbGravaSenha->isChecked();
        senha = dialogo->edtSenha->text();
    } else {
        lembrar = false;
    }
    const QString pecuarista = campo("E_MAIL_PECUARISTA").asString().trimmed();
    if (pecuarista.isEmpty()) {
        ui::messageDlg(QStringLiteral("É necessário configurar o mail do fornecedor ") +
                           campo("Nome_pecuarista").asString() + QLatin1Char('.'),
                       ui::MsgType::Error, ui::mbOK);
        return;
    }

    platform::net::MailMessage m;
    try {
        m.host = campo("HOST_SMTP").asString().trimmed();
        m.port = campo("PORTA_SMTP").isNull() ? 25 : campo("PORTA_SMTP").asInteger();
        m.secure = campo("POSSUI_CONEXAO_SEGURA_SSL").asInteger() == 1;
        m.authenticate = autentica;
        m.user = comprador;
        m.password = senha;
        m.from = comprador;
        m.to = pecuarista;
        m.subject = assunto;
        m.body = corpo;
        m.attachmentName = QStringLiteral("ORDEM_COMPRA.PDF");
        const QString arquivo = GravaRelatorioPDF(*ppReport1, m.attachmentName);
        if (arquivo.isEmpty())
            throw platform::Exception(QStringLiteral("O relatório não gerou o arquivo"));
        auto remove = qScopeGuard([&] { QFile::remove(arquivo); });
        QFile f(arquivo);
        if (!f.open(QIODevice::ReadOnly))
            throw platform::Exception(QStringLiteral("Não foi possível ler o arquivo"));
        m.attachment = f.readAll();
    } catch (const platform::Abort &) {
        throw;
    } catch (...) {
        ui::messageDlg(QStringLiteral("Problemas no envio do e-mail do fornecedor ..."), ui::MsgType::Error, ui::mbOK);
        return;
    }

    platform::net::SmtpClient cliente;
    const QString autoridades = qEnvironmentVariable(kAutoridades).trimmed();
    if (!autoridades.isEmpty())
        cliente.addCaCertificatesFromFile(autoridades);
    if (!cliente.send(m).sent) {
        ui::messageDlg(QStringLiteral("Problemas no envio do e-mail..."), ui::MsgType::Error, ui::mbOK);
        return;
    }

    // The remembered password, sealed, in the user's row of the order's company, where the next
    // sending reads it; not remembered, the row goes. Without the installation's key nothing is
    // remembered.
    const QString guardada =
        lembrar && !chave.isEmpty() ? platform::sealSecret(senha, chave, contextoSenha(usuario, empresa)) : QString();
    platform::db::Transaction t(MainTable->database());
    Query grava(this);
    grava.setSql(guardada.isEmpty() ? TF_OrdemCompra::SqlEsqueceSenhaEmail() : TF_OrdemCompra::SqlLembraSenhaEmail());
    if (!guardada.isEmpty())
        grava.paramByName(QStringLiteral("SENHA_SELADA")).setValue(guardada);
    grava.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(empresa);
    grava.execSQL();
    t.commit();
}
