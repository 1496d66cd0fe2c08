/*
 * Turns an order's e-mail into a queued row of envio_externo and, later, that row back into an
 * SMTP message. Enfileira packs the message fields as JSON into documento and the choice about
 * remembering the password into contexto. The function built by Transporte unpacks documento, adds
 * the password held in memory and maps the mail result to a Situacao; Desfecho reads contexto once
 * the outcome is known. The JSON keys are the contract between writer and readers: a key renamed
 * on one side reads back as a default value, without an error.
 */
#include "EmailOrdemCompra.h"

#include "core/TextConstant.h"
#include "db/Database.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace email_ordem_compra {

namespace {

// The user's remembered mail password of a company: kept, or forgotten (the row of the
// connection's own user, on the sender's connection of that user).
constexpr platform::TextConstant kLembraSenha =
    uR"SQL(INSERT INTO /*PRG# 3356*/ zorva.senha_email_lembrada (codigo_empresa, senha_selada)
VALUES (:CODIGO_EMPRESA, :SENHA_SELADA)
ON CONFLICT (usuario, codigo_empresa) DO UPDATE SET senha_selada = excluded.senha_selada)SQL";
// The user is named in the condition here, while the insert above leaves usuario to the database,
// so both must run on a connection of the same user to reach the same row.
constexpr platform::TextConstant kEsqueceSenha = uR"SQL(DELETE /*PRG# 3356*/ FROM zorva.senha_email_lembrada
 WHERE usuario = session_user AND codigo_empresa = :CODIGO_EMPRESA)SQL";

ZORVA_SQL_UNIT({"kLembraSenha", kLembraSenha}, {"kEsqueceSenha", kEsqueceSenha});

// The bare order id as text: order 1500 gives "1500". Enfileira and Ultimo share it, because a
// message is found again by kRecurso together with this key.
QString chaveDe(qint64 idOrdem)
{
    return QString::number(idOrdem);
}

} // namespace

qint64 Enfileira(platform::db::Database &db, const Mensagem &m)
{
    const platform::net::MailMessage &e = m.mensagem;
    QJsonObject campos;
    campos[QStringLiteral("host")] = e.host;
    campos[QStringLiteral("port")] = e.port;
    campos[QStringLiteral("secure")] = e.secure;
    campos[QStringLiteral("authenticate")] = e.authenticate;
    campos[QStringLiteral("user")] = e.user;
    campos[QStringLiteral("from")] = e.from;
    campos[QStringLiteral("to")] = e.to;
    campos[QStringLiteral("subject")] = e.subject;
    campos[QStringLiteral("body")] = e.body;
    campos[QStringLiteral("attachmentType")] = QString::fromLatin1(e.attachmentType);
    QJsonObject contexto;
    // Written as a string because Desfecho reads it with toString(), which returns an empty string
    // for a JSON number.
    contexto[QStringLiteral("empresa")] = QString::number(m.codigoEmpresa);
    contexto[QStringLiteral("lembrar")] = m.lembrar;
    contexto[QStringLiteral("senha")] = m.senhaSelada;
    envio_externo::Novo novo;
    novo.tipo = QStringLiteral("E");
    novo.recurso = QString::fromLatin1(kRecurso);
    novo.operacao = QStringLiteral("I");
    novo.chave = chaveDe(m.idOrdem);
    novo.empresa = m.codigoEmpresa;
    novo.documento = QString::fromUtf8(QJsonDocument(campos).toJson(QJsonDocument::Compact));
    novo.contexto = QString::fromUtf8(QJsonDocument(contexto).toJson(QJsonDocument::Compact));
    // The attachment's bytes and name travel in fields of their own and not in the JSON, which
    // carries just its type.
    novo.anexo = e.attachment;
    novo.nomeAnexo = e.attachmentName;
    return envio_externo::Enfileira(db, novo);
}

std::optional<envio_externo::Envio> Ultimo(platform::db::Database &db, qint64 idOrdem)
{
    return envio_externo::Ultimo(db, QString::fromLatin1(kRecurso), chaveDe(idOrdem));
}

envio_externo::Transporte Transporte(const QString &senha, std::shared_ptr<std::atomic<bool>> cancelar,
                                     const QString &autoridades)
{
    // Everything is captured by value, so the function can run after Transporte has returned. The
    // shared pointer keeps the cancel flag alive and lets its other holders still set it during
    // the sending.
    return [senha, cancelar, autoridades](platform::db::Database &db, const envio_externo::Envio &envio) {
        using envio_externo::Situacao;
        // Text that is not a JSON object gives an empty object here, not an error, and the fields
        // below then take their defaults.
        const QJsonObject c = QJsonDocument::fromJson(envio.documento.toUtf8()).object();
        platform::net::MailMessage m;
        m.host = c.value(QStringLiteral("host")).toString();
        // A missing port falls back to 25, the standard SMTP port, where a plain toInt() would
        // give 0.
        m.port = c.value(QStringLiteral("port")).toInt(25);
        m.secure = c.value(QStringLiteral("secure")).toBool();
        m.authenticate = c.value(QStringLiteral("authenticate")).toBool();
        m.user = c.value(QStringLiteral("user")).toString();
        m.password = senha;
        m.from = c.value(QStringLiteral("from")).toString();
        m.to = c.value(QStringLiteral("to")).toString();
        m.subject = c.value(QStringLiteral("subject")).toString();
        m.body = c.value(QStringLiteral("body")).toString();
        m.attachmentName = envio.nomeAnexo;
        m.attachment = envio.anexo;
        m.attachmentType = c.value(QStringLiteral("attachmentType")).toString().toLatin1();
        // One identity for every attempt of the message.
        m.messageId = envio.chaveIdempotencia + QStringLiteral("@ordem-compra.zorva");
        platform::net::SmtpClient cliente;
        cliente.setConnection(&db);
        cliente.setCancelFlag(cancelar);
        if (!autoridades.isEmpty())
            cliente.addCaCertificatesFromFile(autoridades);
        const platform::net::MailResult r = cliente.send(m);
        // The order of the tests matters. handedOver comes before cancelled, so a cancel that
        // arrives once the text has reached the server gives Pendente and not Recusado, which
        // would suggest that the message never left.
        envio_externo::Entrega e;
        if (r.sent)
            e.resposta = {Situacao::Enviado, 0, QStringLiteral("Aceito pelo servidor de e-mail")};
        else if (r.handedOver)
            e.resposta = {Situacao::Pendente, 0,
                          QStringLiteral("O servidor de e-mail recebeu a mensagem e não confirmou a entrega: ") +
                              r.errorText};
        else if (r.cancelled)
            e.resposta = {Situacao::Recusado, 0, QStringLiteral("Envio cancelado antes de a mensagem seguir")};
        else
            e.resposta = {Situacao::Recusado, 0, r.errorText};
        return e;
    };
}

void Desfecho(platform::db::Database &db, const envio_externo::Envio &envio, bool aceito)
{
    // When the message was not accepted, a password remembered earlier stays as it was.
    if (!aceito)
        return;
    // The password as the clerk chose to keep it (none: cleared), as after a sending that worked.
    const QJsonObject c = QJsonDocument::fromJson(envio.contexto.toUtf8()).object();
    const QString selada = c.value(QStringLiteral("senha")).toString();
    const QString empresa = c.value(QStringLiteral("empresa")).toString();
    // Storing needs both the wish and a sealed password. With lembrar true and an empty senha the
    // delete runs instead, so an empty value is not kept as a remembered password.
    if (c.value(QStringLiteral("lembrar")).toBool() && !selada.isEmpty())
        platform::db::executeSql(db, kLembraSenha, {{"CODIGO_EMPRESA", empresa}, {"SENHA_SELADA", selada}});
    else
        platform::db::executeSql(db, kEsqueceSenha, {{"CODIGO_EMPRESA", empresa}});
}

} // namespace email_ordem_compra
