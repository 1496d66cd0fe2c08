#pragma once
// The console's one client of the e-document manager: the settings' base address and cookie
// line, cookies kept, "Accept: */*" and "Content-Language: pt-br", form posts, no time-out (a
// call waits for the manager), one call at a time. A call runs on a thread of its own while the
// caller's thread waits with its window painted and its input held, and never inside a
// database transaction. Failures raise with the client's message, never the password.
#include "ProtocoloManager.h"
#include "net/HttpClient.h"

class ClienteManager {
public:
    // `db`: the connection of the caller, whose transaction must not be open during a call (none:
    // every call is refused, as the HTTP client refuses it).
    explicit ClienteManager(platform::db::Database *db = nullptr);

    void configura(const protocolo_edoc::Conexao &conexao) { m_conexao = conexao; }
    const protocolo_edoc::Conexao &conexao() const { return m_conexao; }
    const QString &ServerURL() const { return m_conexao.ServerURL; }
    const QString &delimitador() const { return m_conexao.delimitador; }

    // The reply's text. A connection failure, or an HTTP failure status whose body is no
    // exception reply, raises.
    QString envia(const protocolo_edoc::Pedido &pedido);

    // The request as sent (for a failure's text and the tests).
    platform::net::HttpRequest requisicao(const protocolo_edoc::Pedido &pedido) const;

    platform::net::HttpClient &http() { return m_http; }

private:
    platform::db::Database *m_db;
    platform::net::HttpClient m_http;
    protocolo_edoc::Conexao m_conexao;
};
