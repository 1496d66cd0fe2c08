#pragma once
// The order's printout e-mailed to the rancher, as a call to an outside service after the commit:
// the message (its fields and the PDF, never the password) is written as a row of
// ZORVA.ENVIO_EXTERNO in its own transaction and sent off the window's thread through the buyer's
// mail server. A message the server accepted is "sent"; one whose whole text reached the server
// without its final answer stays pending (it may have been delivered: it is never reported as
// failed, and sending it again is the clerk's choice, with the same Message-ID); any other failure
// is "refused". The buyer's password, remembered sealed when asked, is stored when the server
// accepts the message.
#include "EnvioExterno.h"
#include "net/SmtpClient.h"

#include <QString>

#include <atomic>
#include <memory>
#include <optional>

namespace platform::db {
class Database;
}

namespace email_ordem_compra {

// What the row's resource is called.
inline constexpr const char *kRecurso = "OrdemCompraEmail";

struct Mensagem {
    qint64 idOrdem = 0;
    qint64 codigoEmpresa = 0;
    platform::net::MailMessage mensagem; // its password is not kept
    // The buyer's password sealed for the company, stored when the server accepts (none: the
    // remembered password is cleared).
    bool lembrar = false;
    QString senhaSelada;
};

// Writes the message to send in the caller's transaction (never commits); its row's id.
qint64 Enfileira(platform::db::Database &db, const Mensagem &m);

// The order's last message, if any.
std::optional<envio_externo::Envio> Ultimo(platform::db::Database &db, qint64 idOrdem);

// The transport of a message row, with the buyer's password (kept in memory only) and the
// clerk's cancel; the server's authorities beside the system's ones from `autoridades`.
envio_externo::Transporte Transporte(const QString &senha, std::shared_ptr<std::atomic<bool>> cancelar,
                                     const QString &autoridades);

// What an accepted message leaves: the remembered password on the order's company.
void Desfecho(platform::db::Database &db, const envio_externo::Envio &envio, bool aceito);

} // namespace email_ordem_compra
