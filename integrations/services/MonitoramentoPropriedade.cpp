#include "MonitoramentoPropriedade.h"

#include "core/DateTime.h"
#include "db/Database.h"

#include <nlohmann/json.hpp>

using json = nlohmann::ordered_json;

namespace monitoramento_propriedade {

namespace {

QString deUtf8(const std::string &s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

QString textoDe(const json &j, const char *nome)
{
    const auto it = j.find(nome);
    return it != j.end() && it->is_string() ? deUtf8(it->get<std::string>()) : QString();
}

constexpr const char *kFormatoData = "yyyy-MM-dd HH:mm:ss";

std::string data(const QDateTime &d)
{
    return d.isValid() ? d.toString(QString::fromLatin1(kFormatoData)).toStdString() : std::string();
}

QDateTime dataDe(const json &j, const char *nome)
{
    const QString t = textoDe(j, nome);
    if (t.isEmpty())
        return QDateTime();
    const QDateTime d = QDateTime::fromString(t, QString::fromLatin1(kFormatoData));
    return d.isValid() ? platform::makeDateTime(d.date(), d.time()) : QDateTime();
}

// The members of TMonitoramento in their order, as texts or dates.
#define ZORVA_MONITORAMENTO_TEXTOS(X)                                                                                  \
    X(idSolicitacao)                                                                                                   \
    X(observacoes) X(parecer) X(status_solicitacao) X(status_solicitacao_descricao) X(status_compra) X(status_servico) \
        X(status_monitoramento) X(status_monitoramento_descricao) X(smessage) X(monitoramento) X(bioma) X(latitude)    \
            X(longitude) X(coordenadas_alteradas) X(tipo_monitoramento) X(analista) X(anotacoes) X(status)             \
                X(latitudeDecimal) X(longitudeDecimal) X(id_smba) X(nao_teve_comercializacao)                          \
                    X(user_alteracao_partida) X(blockChainHash) X(analise_cartografica_complemento)                    \
                        X(analise_cartografica_parecer) X(pdf)
#define ZORVA_MONITORAMENTO_DATAS(X)                                                                                   \
    X(data_solicitacao) X(data_conclusao) X(data_monitoramento) X(data_cadastro_partida)

} // namespace

QString ChaveDe(const Pedido &p)
{
    if (!p.idSolicitacao.isEmpty())
        return p.idSolicitacao;
    return QStringLiteral("OC %1 PR %2").arg(p.idOrdemCompraGado, p.idPropriedadeRural);
}

namespace {

QString recursoDe(const Pedido &p)
{
    return QString::fromLatin1(p.idSolicitacao.isEmpty() ? kRecursoSolicitacao : kRecursoConsulta);
}

QString documentoDe(const Pedido &p)
{
    json j;
    j["car"] = p.car.toStdString();
    j["unidade_origem"] = p.unidadeOrigem.toStdString();
    j["id_ordem_compra_gado"] = p.idOrdemCompraGado.toStdString();
    j["idSolicitacao"] = p.idSolicitacao.toStdString();
    j["prioridade"] = p.prioridade.toStdString();
    j["observacao"] = p.observacao.toStdString();
    j["id_propriedade_rural"] = p.idPropriedadeRural.toStdString();
    return deUtf8(j.dump());
}

} // namespace

qint64 Enfileira(platform::db::Database &db, const Pedido &p, platform::Id empresa)
{
    envio_externo::Novo novo;
    novo.api = QString::fromLatin1(kApi);
    novo.recurso = recursoDe(p);
    novo.operacao = p.idSolicitacao.isEmpty() ? QStringLiteral("I") : QStringLiteral("C");
    novo.chave = ChaveDe(p);
    novo.empresa = empresa;
    novo.documento = documentoDe(p);
    return envio_externo::Enfileira(db, novo);
}

std::optional<envio_externo::Envio> Pendente(platform::db::Database &db, const Pedido &p)
{
    std::optional<envio_externo::Envio> e = envio_externo::Ultimo(db, recursoDe(p), ChaveDe(p));
    if (e && e->situacao == envio_externo::Situacao::Pendente)
        return e;
    return std::nullopt;
}

Pedido PedidoDe(const envio_externo::Envio &envio)
{
    Pedido p;
    const json j = json::parse(envio.documento.toStdString(), nullptr, false);
    if (!j.is_object())
        return p;
    p.car = textoDe(j, "car");
    p.unidadeOrigem = textoDe(j, "unidade_origem");
    p.idOrdemCompraGado = textoDe(j, "id_ordem_compra_gado");
    p.idSolicitacao = textoDe(j, "idSolicitacao");
    p.prioridade = textoDe(j, "prioridade");
    p.observacao = textoDe(j, "observacao");
    p.idPropriedadeRural = textoDe(j, "id_propriedade_rural");
    return p;
}

QString ParaJson(const TMonitoramento &m)
{
    json j;
#define ZORVA_TEXTO(nome) j[#nome] = m.nome.toStdString();
#define ZORVA_DATA(nome) j[#nome] = data(m.nome);
    ZORVA_MONITORAMENTO_TEXTOS(ZORVA_TEXTO)
    ZORVA_MONITORAMENTO_DATAS(ZORVA_DATA)
#undef ZORVA_TEXTO
#undef ZORVA_DATA
    return deUtf8(j.dump());
}

TMonitoramento DeJson(const QString &texto)
{
    TMonitoramento m;
    const json j = json::parse(texto.toStdString(), nullptr, false);
    if (!j.is_object())
        return m;
#define ZORVA_TEXTO(nome) m.nome = textoDe(j, #nome);
#define ZORVA_DATA(nome) m.nome = dataDe(j, #nome);
    ZORVA_MONITORAMENTO_TEXTOS(ZORVA_TEXTO)
    ZORVA_MONITORAMENTO_DATAS(ZORVA_DATA)
#undef ZORVA_TEXTO
#undef ZORVA_DATA
    return m;
}

std::optional<TMonitoramento> ResultadoDe(const envio_externo::Envio &envio)
{
    if (envio.resposta.isEmpty())
        return std::nullopt;
    return DeJson(envio.resposta);
}

envio_externo::Entrega Transporte(platform::db::Database &db, const envio_externo::Envio &envio)
{
    const Pedido p = PedidoDe(envio);
    tNicePlanetAPI api(db);
    const TMonitoramento m = api.obterMonitoramento(p.car, p.unidadeOrigem, p.idOrdemCompraGado, p.idSolicitacao, false,
                                                    p.prioridade, p.observacao, p.idPropriedadeRural);
    envio_externo::Entrega e;
    e.documento = ParaJson(m);
    if (api.sucesso()) {
        e.resposta = {envio_externo::Situacao::Enviado, 0,
                      m.smessage.isEmpty() ? QStringLiteral("Operação realizada com sucesso!") : m.smessage};
        return e;
    }
    if (api.solicitacaoSemResposta()) {
        // The request went out and no reply came: the service may have filed it.
        e.documento.clear();
        e.resposta = {envio_externo::Situacao::Pendente, 0, m.smessage};
        return e;
    }
    e.resposta = {envio_externo::Situacao::Recusado, 0, m.smessage};
    return e;
}

envio_externo::Desfecho Desfecho(AoResponder aoResponder)
{
    return [aoResponder](platform::db::Database &db, const envio_externo::Envio &envio, bool aceito) {
        if (!aoResponder)
            return;
        if (const std::optional<TMonitoramento> m = ResultadoDe(envio))
            aoResponder(db, PedidoDe(envio), *m, aceito);
    };
}

} // namespace monitoramento_propriedade
