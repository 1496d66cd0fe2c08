#include "FakeMonitoramento.h"

#include "TestDatabase.h"

#include <QRegularExpression>

FakeMonitoramento::FakeMonitoramento(const QSslConfiguration *tls) : server(tls)
{
    server.responder = [this](const RecordedRequest &r) -> ScriptedReply {
        QByteArray caminho = r.path;
        if (caminho.startsWith("/api"))
            caminho = caminho.mid(4);
        if (caminho == "/autenticacao") {
            if (!m_login.empty()) {
                ScriptedReply s = m_login.front();
                m_login.pop_front();
                return s;
            }
            ScriptedReply s;
            s.body = "{\"X-Token\":\"" + token + "\",\"message\":\"Autenticado\"}";
            return s;
        }
        auto it = m_respostas.find(caminho);
        if (it == m_respostas.end() || it->empty()) {
            ScriptedReply s;
            s.status = 404;
            s.body = "{\"error\":true,\"message\":\"Recurso sem resposta no teste: " + caminho + "\"}";
            return s;
        }
        ScriptedReply s = it->front();
        it->pop_front();
        return s;
    };
}

QString FakeMonitoramento::url() const
{
    return server.baseUrl() + QStringLiteral("/api");
}

void FakeMonitoramento::responde(const QByteArray &caminho, int status, const QByteArray &corpo, int atrasoMs)
{
    ScriptedReply s;
    s.status = status;
    s.body = corpo;
    s.delayMs = atrasoMs;
    m_respostas[caminho].push_back(s);
}

void FakeMonitoramento::respondeLogin(int status, const QByteArray &corpo)
{
    ScriptedReply s;
    s.status = status;
    s.body = corpo;
    m_login.push_back(s);
}

QList<RecordedRequest> FakeMonitoramento::chamadas(const QByteArray &caminho) const
{
    QList<RecordedRequest> out;
    for (const RecordedRequest &r : server.requests)
        if (r.path == "/api" + caminho)
            out << r;
    return out;
}

QList<FakeMonitoramento::Parte> FakeMonitoramento::partes(const RecordedRequest &r)
{
    QList<Parte> out;
    const QByteArray tipo = r.headers.value("content-type");
    const int b = tipo.indexOf("boundary=");
    if (b < 0)
        return out;
    const QByteArray limite = "--" + tipo.mid(b + 9);
    QByteArray corpo = r.body;
    int pos = 0;
    while (true) {
        const int inicio = corpo.indexOf(limite, pos);
        if (inicio < 0)
            break;
        const int cabeca = inicio + limite.size();
        if (corpo.mid(cabeca, 2) == "--")
            break;
        const int fimCabeca = corpo.indexOf("\r\n\r\n", cabeca);
        const int proximo = corpo.indexOf("\r\n" + limite, fimCabeca);
        if (fimCabeca < 0 || proximo < 0)
            break;
        Parte p;
        const QByteArray cabecalhos = corpo.mid(cabeca, fimCabeca - cabeca);
        const QRegularExpression nome(QStringLiteral("name=\"([^\"]*)\""));
        const QRegularExpression arquivo(QStringLiteral("filename=\"([^\"]*)\""));
        const QRegularExpression ct(QStringLiteral("Content-Type: ([^\\r\\n]*)"));
        const QString h = QString::fromUtf8(cabecalhos);
        QRegularExpressionMatch m = nome.match(h.section(QStringLiteral("filename="), 0, 0));
        p.nome = m.captured(1).toUtf8();
        m = arquivo.match(h);
        p.arquivo = m.captured(1).toUtf8();
        m = ct.match(h);
        p.tipo = m.captured(1).toUtf8();
        p.corpo = corpo.mid(fimCabeca + 4, proximo - fimCabeca - 4);
        out << p;
        pos = proximo + 2;
    }
    return out;
}

void FakeMonitoramento::configura() const
{
    configura(url());
}

void FakeMonitoramento::configura(const QString &url)
{
    testing_support::TestDatabase::instance().exec(
        QStringLiteral(
            "delete from zorva_mat.integracao_log; delete from zorva_mat.integracao_recurso;"
            "delete from zorva_mat.integracao_api;"
            "insert into zorva_mat.integracao_api (id_integracao_api, nome, url, usuario, senha, dominio)"
            "  values (1, 'SMGEO', '%1', '%2', '%3', '%4');"
            "insert into zorva_mat.integracao_recurso (id_integracao_recurso, id_integracao_api, nome_recurso,"
            "  stored_procedure)"
            " select 100 + r.ordem, 1, r.nome, r.caminho from (values"
            "   (1, 'autenticacao', '/autenticacao'), (2, 'pecuarista', '/pecuarista/consulta'),"
            "   (3, 'propriedade', '/propriedade/consulta'), (4, 'vinculos', '/vinculos'),"
            "   (5, 'pecuarista_novo', '/pecuarista/novo'), (6, 'pecuarista_editar', '/pecuarista/editar'),"
            "   (7, 'propriedade_nova', '/propriedade/nova'), (8, 'propriedade_editar', '/propriedade/editar'),"
            "   (9, 'vinculo_novo', '/vinculo/novo'), (10, 'vinculo_editar', '/vinculo/editar'),"
            "   (11, 'pecuarista_files_novo', '/pecuarista/arquivos/novo'),"
            "   (12, 'pecuarista_files_editar', '/pecuarista/arquivos/editar'),"
            "   (13, 'propriedade_files_novo', '/propriedade/arquivos/novo'),"
            "   (14, 'propriedade_files_editar', '/propriedade/arquivos/editar'),"
            "   (15, 'nfe_nova', '/nfe/nova'), (16, 'nfe_editar', '/nfe/editar'), (17, 'gta_nova', '/gta/nova'),"
            "   (18, 'solicitacao', '/solicitacao'), (19, 'solicitacao_consulta', '/solicitacao/consulta'),"
            "   (20, 'monitoramento', '/monitoramento')) as r (ordem, nome, caminho);"
            "update zorva_pec.parametro_ordem_compra_gado set niceplanet_id_api = 1;")
            .arg(url, QString::fromLatin1(kUsuario), QString::fromLatin1(kSenha), QString::fromLatin1(kDominio)));
}
