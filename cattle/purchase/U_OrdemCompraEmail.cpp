// The list's "&Enviar": the current order's printout e-mailed to the rancher as
// "ORDEM_COMPRA.PDF" through the buyer's mail server, with the buyer's password asked when the
// server needs it and remembered when the buyer asks so: sealed with the installation's key, in a
// row of the user and the order's company that only that user's connections read. The
// message is written with the order's other sendings (services/EmailOrdemCompra) and sent off
// the window's thread, with "Aguarde" and its "Cancelar" meanwhile; a message whose delivery the
// server did not confirm stays pending, and the next "&Enviar" of the order offers to send it
// again.
#include "U_AutenticaSenha.h"
#include "U_OrdemCompra.h"

#include "EmailOrdemCompra.h"
#include "EnvioEmSegundoPlano.h"
#include "U_ZORVA.h"
#include "core/Errors.h"
#include "core/SealedSecret.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "net/SmtpClient.h"
#include "ui/Andamento.h"
#include "ui/Guard.h"
#include "ui/UiSeam.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>

#include <atomic>
#include <memory>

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
           QByteArray::number(empresa.toLongLong());
}

} // namespace

void TF_OrdemCompra::b_enviarClick(QObject *)
{
    if (!MainTable->active() || MainTable->isEmpty())
        return;
    const QVariant id = MainTable->fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).value();
    const QString numero = QString::number(id.toLongLong());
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

    // The remembered password, sealed, on the order's company, stored when the server takes the
    // message. Without the installation's key nothing is remembered.
    email_ordem_compra::Mensagem mensagem;
    mensagem.idOrdem = id.toLongLong();
    mensagem.codigoEmpresa = empresa.toLongLong();
    mensagem.mensagem = m;
    mensagem.mensagem.password.clear();
    mensagem.lembrar = lembrar && !chave.isEmpty();
    mensagem.senhaSelada =
        mensagem.lembrar ? platform::sealSecret(senha, chave, contextoSenha(usuario, empresa)) : QString();
    platform::db::Database &db = MainTable->database();
    // A message of the order whose delivery the server did not confirm goes again only when the
    // clerk says so (it may have arrived); one being sent is left to end.
    qint64 envio = 0;
    if (const auto anterior = email_ordem_compra::Ultimo(db, mensagem.idOrdem);
        anterior && anterior->situacao == envio_externo::Situacao::Pendente) {
        if (anterior->emAndamento || envio_externo::EmAndamento(anterior->id)) {
            ui::messageDlg(QStringLiteral("O e-mail desta Ordem de Compra ainda está sendo enviado."),
                           ui::MsgType::Information, ui::mbOK);
            return;
        }
        if (ui::messageDlg(QStringLiteral("O servidor de e-mail não confirmou a entrega do e-mail anterior desta Ordem "
                                          "de Compra: ") +
                               anterior->mensagem +
                               QStringLiteral("\rDeseja enviá-lo de novo? O fornecedor pode recebê-lo duas vezes."),
                           ui::MsgType::Confirmation, ui::mbYesNo) != ui::mrYes)
            return;
        envio = anterior->id;
    } else {
        platform::db::Transaction t(db);
        envio = email_ordem_compra::Enfileira(db, mensagem);
        t.commit();
    }
    EnviaEmail(envio, senha);
}

void TF_OrdemCompra::EnviaEmail(qint64 envio, const QString &senha)
{
    std::shared_ptr<std::atomic<bool>> cancelar(new std::atomic<bool>(false));
    auto *andamento = new ui::Andamento(this, QStringLiteral("Enviando o e-mail da Ordem de Compra..."));
    andamento->aoCancelar = [cancelar] { *cancelar = true; };
    andamento->show();
    QPointer<ui::Andamento> janela = andamento;
    envio_externo::EnviaEmSegundoPlano(
        this, envio, email_ordem_compra::Transporte(senha, cancelar, qEnvironmentVariable(kAutoridades).trimmed()),
        &email_ordem_compra::Desfecho, [this, janela](const envio_externo::Envio &e) {
            if (janela)
                janela->termina();
            ui::guarded([&] {
                if (e.situacao == envio_externo::Situacao::Recusado &&
                    !e.mensagem.startsWith(QStringLiteral("Envio cancelado")))
                    ui::messageDlg(QStringLiteral("Problemas no envio do e-mail..."), ui::MsgType::Error, ui::mbOK);
                else if (e.situacao == envio_externo::Situacao::Pendente)
                    ui::messageDlg(e.mensagem.isEmpty()
                                       ? QStringLiteral("O envio do e-mail não terminou; ele fica pendente.")
                                       : e.mensagem +
                                             QStringLiteral("\rO e-mail fica pendente: ele pode ter chegado ao "
                                                            "fornecedor."),
                                   ui::MsgType::Warning, ui::mbOK);
            });
        });
}
