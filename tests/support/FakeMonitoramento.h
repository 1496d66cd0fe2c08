#pragma once
// A scripted farm socio-environmental monitoring service on 127.0.0.1 for the tests of its client:
// a FakeHttpServer that answers by resource path. The login ("/api/autenticacao") answers with a
// token unless a reply of its own is queued; every other path answers with the replies queued
// for it, in order (404 when none is left). It records every request; `partes` reads a multipart
// body back. `configura` points the database's "SMGEO" API row and its resources at it.
#include "FakeHttpServer.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <deque>

class FakeMonitoramento {
public:
    explicit FakeMonitoramento(const QSslConfiguration *tls = nullptr);

    // The API row's address ("http://127.0.0.1:port/api").
    QString url() const;
    QByteArray token = "tok-7Rq2-SEGREDO-9xZ";

    // Queues a reply for a path below "/api" ("/pecuarista/novo", "/monitoramento/77").
    void responde(const QByteArray &caminho, int status, const QByteArray &corpo, int atrasoMs = 0);
    // Forgets the replies not given yet.
    void esquece()
    {
        m_respostas.clear();
        m_login.clear();
    }
    // The login answers with this reply next (a refusal, a reply without "X-Token").
    void respondeLogin(int status, const QByteArray &corpo);

    QList<RecordedRequest> &requests() { return server.requests; }
    // The requests to a path below "/api", in order.
    QList<RecordedRequest> chamadas(const QByteArray &caminho) const;

    struct Parte {
        QByteArray nome, arquivo, tipo, corpo;
    };
    static QList<Parte> partes(const RecordedRequest &r);

    // The "SMGEO" API row (id 1, user, password, domain) with every resource of the client at
    // "/api" + the usual paths, named by the purchase parameters of both companies; the log
    // emptied.
    void configura() const;
    static void configura(const QString &url);

    static constexpr const char *kUsuario = "integracao@frigorifico.test";
    static constexpr const char *kSenha = "Senha-Do-Servico-42";
    static constexpr const char *kDominio = "frigorifico-teste";

    FakeHttpServer server;

private:
    QMap<QByteArray, std::deque<ScriptedReply>> m_respostas;
    std::deque<ScriptedReply> m_login;
};
