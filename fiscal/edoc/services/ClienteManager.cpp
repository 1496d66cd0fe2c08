/*
 * Carries one request to the manager without freezing the window and turns the outcome into reply
 * text or an exception. envia checks its preconditions, lets requisicao build the request, runs it
 * on a Chamada thread while a local event loop spins, then judges the reply. configura must come
 * first, since address and cookie are taken from the stored connection.
 */
#include "ClienteManager.h"

#include "core/Errors.h"
#include "core/TextExcerpt.h"
#include "db/Database.h"

#include <QEventLoop>
#include <QThread>

using namespace protocolo_edoc;

namespace {

// One call on a thread of its own (QThread::create would bring std::async's shared state, whose
// type tag is a symbol that keeps a library loaded).
class Chamada : public QThread {
public:
    Chamada(const platform::net::HttpClient &http, const platform::net::HttpRequest &r) : m_http(http), m_r(r) {}
    platform::net::HttpReply resposta;

protected:
    void run() override { resposta = m_http.send(m_r); }

private:
    // Client and request are held by reference, so both must outlive the thread; envia ensures
    // this by waiting for it before returning.
    const platform::net::HttpClient &m_http;
    const platform::net::HttpRequest &m_r;
};

} // namespace

ClienteManager::ClienteManager(platform::db::Database *db) : m_db(db)
{
    m_http.setTimeoutMs(0);
    m_http.setCookiesEnabled(true);
    m_http.setConnection(db);
}

platform::net::HttpRequest ClienteManager::requisicao(const Pedido &pedido) const
{
    platform::net::HttpRequest r;
    r.method = pedido.metodo;
    r.url = QUrl::fromEncoded((m_conexao.ServerURL + pedido.caminho).toUtf8(), QUrl::TolerantMode);
    r.body = pedido.corpo;
    r.headers = {{"Accept", "*/*"}, {"Content-Language", "pt-br"}};
    if (pedido.metodo == "POST")
        r.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/x-www-form-urlencoded")));
    if (!m_conexao.cookie.isEmpty())
        r.headers.append(qMakePair(QByteArray("Cookie"), m_conexao.cookie));
    return r;
}

QString ClienteManager::envia(const Pedido &pedido)
{
    if (m_db && m_db->inTransaction())
        throw platform::Exception(QStringLiteral("O Manager eDoc não é chamado com uma transação aberta."));
    if (!m_conexao.configurada())
        throw platform::Exception(QStringLiteral("Parâmetros do eDoc não configurados."));
    const platform::net::HttpRequest r = requisicao(pedido);
    if (!r.url.isValid() || r.url.host().isEmpty())
        throw platform::Exception(QStringLiteral("Endereço do Manager eDoc inválido"));

    // The call on a thread of its own; this thread keeps painting meanwhile.
    Chamada trabalho(m_http, r);
    QEventLoop espera;
    // finished is emitted on the worker thread and the loop belongs to this one, so quit arrives
    // as a queued event and still ends the loop if the call is over before exec starts.
    QObject::connect(&trabalho, &QThread::finished, &espera, &QEventLoop::quit);
    trabalho.start();
    espera.exec(QEventLoop::ExcludeUserInputEvents);
    // finished precedes the thread's real end, and a QThread must not be destroyed while running;
    // resposta is read only after this wait.
    trabalho.wait();
    const platform::net::HttpReply &resposta = trabalho.resposta;

    if (!resposta.replied())
        throw platform::Exception(SemSegredo(resposta.errorText, m_conexao));
    const QString texto = platform::net::decodeText(resposta.body, resposta.contentType);
    // A failure status with an exception reply, say HTTP 500, is returned as text so that callers
    // can read the reason from it.
    if (!resposta.success() && !validaExceptionSemRetornarExcecao(texto))
        throw platform::Exception(SemSegredo(QStringLiteral("O Manager eDoc respondeu HTTP %1: %2")
                                                 .arg(resposta.status)
                                                 .arg(platform::excerptForMessage(texto)),
                                             m_conexao));
    return texto;
}
