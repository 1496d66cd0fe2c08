// The approval document of an order sent to the webhook service of our own fake peer: what it
// holds and in which order, when nothing is sent, and how a refusal of the service undoes the
// approval while its call log stays.
#include "FakeHttpServer.h"
#include "Ordens.h"
#include "U_DataModule_Library.h"
#include "U_OrdemCompraDetalhe.h"
#include "core/Errors.h"
#include "db/Database.h"

#include <nlohmann/json.hpp>

using namespace purchase_test;
using json = nlohmann::ordered_json;

namespace {

class OrderWebhook : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        attachLibrary();
        // The client opens a connection of its own with the library's server and user.
        platform::db::Database &db = *DataModule_Library->Database1;
        db.detach();
        db.setParams({QStringLiteral("SERVER NAME=") + TestDatabase::instance().conninfo(),
                      QStringLiteral("USER NAME=faturista")});
        db.attach(TestDatabase::instance().hostSession());
    }
    static void TearDownTestSuite() { configura(QStringLiteral("MorlentaWebhooks"), QString()); }

    void SetUp() override
    {
        configura(QStringLiteral("MorlentaWebhooks"), servidor.baseUrl());
    }

    static void configura(const QString &nomeApi, const QString &url)
    {
        sql(QStringLiteral("delete from zorva_mat.integracao_log; delete from zorva_mat.integracao_recurso;"
                           "delete from zorva_mat.integracao_api;"
                           "insert into zorva_mat.integracao_api (id_integracao_api, nome, url, usuario, senha)"
                           "  values (1, '%1', nullif('%2', ''), 'hook', 'segredo');"
                           "insert into zorva_mat.integracao_recurso (id_integracao_recurso, id_integracao_api,"
                           "  nome_recurso, stored_procedure) values (1, 1, 'OrdemCompraAnimais', 'webhooks/ordem-compra')")
                .arg(nomeApi, url));
    }

    FakeHttpServer servidor;
};

QString situacao(qint64 id)
{
    return scalar(QStringLiteral("select situacao from zorva_pec.ordem_compra_gado where id_ordem_compra_gado = %1")
                      .arg(id));
}

QString registrosDoLog()
{
    return scalar(QStringLiteral("select count(*) from zorva_mat.integracao_log"));
}

void formaPagamento(qint64 id, const char *porcentagem)
{
    sql(QStringLiteral("insert into zorva_pec.forma_pagamento_ordem_compra (id_forma_pagamento_ordem_compra, "
                       "id_ordem_compra_gado, codigo_forma_pagamento, porcentagem, data, forma_pagamento, "
                       "sequencial_especie_titulo) values (nextval('zorva_pec.sq_forma_pagamento_compra'), %1, 1, %2, "
                       "date '2026-12-20', 'VI', 3)")
            .arg(id)
            .arg(QString::fromLatin1(porcentagem)));
}

void monitoramento(qint64 id, const char *numero)
{
    sql(QStringLiteral("insert into zorva_pec.ordem_compra_monitoramento (id_ordem_compra_monitoramento, "
                       "id_ordem_compra_gado, status, id_monitoramento) "
                       "values (nextval('zorva_pec.sq_ordem_compra_monitoramento'), %1, 'L', '%2')")
            .arg(id)
            .arg(QString::fromLatin1(numero)));
}

// Approves (or withdraws) the list's current order through a detail made for it; the error
// text when it failed.
QString aprova(Lista &l, qint64 id)
{
    EXPECT_TRUE(l.w.MainTable->locate(QStringLiteral("Número Ordem Compra"), id));
    auto w = ui::make<TF_OrdemCompraDetalhe>(&l.w);
    try {
        EXPECT_TRUE(w->Aprovar(*l.w.MainTable));
    } catch (const platform::Exception &e) {
        return e.message();
    }
    return QString();
}

const QByteArray kOk = R"({"status":"OK","message":"recebido"})";

TEST_F(OrderWebhook, ApprovalSendsTheOrderWithItsPaymentFormsAndItemsAndItsUndoTheDelete)
{
    Calendario c;
    OrdemCompraDados d;
    d.situacao = QStringLiteral("FE");
    d.lotes = {};
    d.itens = {ItemOrdemDados{}, ItemOrdemDados{1, 3, QStringLiteral("17.3333"), QStringLiteral("301.123456")}};
    OrdemCompra ordem(c.empresa, c.pecuarista, d);
    const qint64 id = ordem.id();
    sql(QStringLiteral("update zorva_pec.ordem_compra_gado set id_linha_producao = %1 where id_ordem_compra_gado = %2")
            .arg(c.linha)
            .arg(id));
    formaPagamento(id, "60");
    formaPagamento(id, "40");
    monitoramento(id, "TAC-9");
    auto texto = [id](const char *expressao) {
        return scalar(QStringLiteral("select %1 from zorva_pec.ordem_compra_gado c left join zorva_ven.entidade e "
                                     "on e.id_entidade = c.id_entidade_proprietario where c.id_ordem_compra_gado = %2")
                          .arg(QString::fromLatin1(expressao))
                          .arg(id))
            .toStdString();
    };
    json dados;
    dados["codigo_empresa"] = c.empresa.codigo();
    dados["documento"] = std::to_string(id);
    dados["cnpj"] = texto("coalesce(e.cpf_cnpj, '')");
    dados["id_propriedade_rural"] = ordem.idPropriedadeRural();
    dados["data_emissao"] = texto("to_char(c.data_emissao, 'YYYY-MM-DD HH24:MI:SS')");
    dados["data_embarque"] = texto("to_char(c.data_embarque, 'YYYY-MM-DD HH24:MI:SS')");
    dados["data_abate"] = texto("to_char(c.data_abate, 'YYYY-MM-DD HH24:MI:SS')");
    dados["tipo_abate"] = "P";
    dados["rastreado"] = 0;
    dados["id_procedencia"] = 0;
    dados["peso_morto"] = 1;
    dados["pesar_balancao"] = 1;
    dados["funrural_livre"] = 0;
    dados["id_monitoramento"] = "TAC-9";
    dados["forma_pagamento"] = json::parse(
        R"([{"codigo_forma_pagamento":1,"codigo_especie_titulo":3,"data_pagamento":"2026-12-20 00:00:00","porcentagem":60},
            {"codigo_forma_pagamento":1,"codigo_especie_titulo":3,"data_pagamento":"2026-12-20 00:00:00","porcentagem":40}])");
    const std::string produto =
        scalar(QStringLiteral("select coalesce(codigo_material_recebimento, 0) from zorva_pec.especie_gado "
                              "where id_especie_gado = 1"))
            .toStdString();
    dados["itens"] = json::parse(
        R"([{"id_raca":0,"codigo_produto":)" + produto +
        R"(,"quantidade":20,"media_peso":18.5,"valor_unitario":300,"valor_total":111000},
            {"id_raca":0,"codigo_produto":)" + produto +
        R"(,"quantidade":3,"media_peso":17.3333,"valor_unitario":301.123456,"valor_total":15658.39}])");
    json esperado;
    esperado["documento"] = "OrdemCompraAnimais";
    esperado["operacao"] = "insert";
    esperado["id_integracao"] = id;
    esperado["dados"] = dados;

    Lista l(c.linha);
    servidor.reply(200, kOk);
    EXPECT_EQ(aprova(l, id), QString());
    ASSERT_EQ(servidor.requests.size(), 1);
    const RecordedRequest &r = servidor.requests.first();
    EXPECT_EQ(r.method, QByteArray("POST"));
    EXPECT_EQ(r.path, QByteArray("/webhooks/ordem-compra"));
    EXPECT_EQ(json::parse(r.body.toStdString()).dump(), esperado.dump()); // keys in this order
    EXPECT_EQ(situacao(id), QStringLiteral("AP"));

    // withdrawn: the same document as "delete", still posted
    servidor.reply(200, kOk);
    EXPECT_EQ(aprova(l, id), QString());
    ASSERT_EQ(servidor.requests.size(), 2);
    const json desfeito = json::parse(servidor.requests.last().body.toStdString());
    EXPECT_EQ(servidor.requests.last().method, QByteArray("POST"));
    EXPECT_EQ(desfeito["operacao"], "delete");
    EXPECT_EQ(desfeito["dados"], esperado["dados"]);
    EXPECT_EQ(situacao(id), QStringLiteral("FE"));
    EXPECT_EQ(scalar(QStringLiteral("select string_agg(identificador, ',' order by id_integracao_log) "
                                    "from zorva_mat.integracao_log")),
              QStringLiteral("INCLUSÃO,EXCLUSÃO"));
}

TEST_F(OrderWebhook, AnOrderWithoutItemsPaymentFormsOrMonitoringSendsEmptyOnes)
{
    Calendario c;
    const qint64 id = c.ordem(QStringLiteral("FE"), 0);
    sql(QStringLiteral("delete from zorva_pec.item_ordem_compra_gado where id_ordem_compra_gado = %1").arg(id));
    Lista l(c.linha);
    servidor.reply(200, R"({"status":"OK","mensagem":"recebido"})");
    EXPECT_EQ(aprova(l, id), QString());
    ASSERT_EQ(servidor.requests.size(), 1);
    const json dados = json::parse(servidor.requests.first().body.toStdString())["dados"];
    EXPECT_EQ(dados["forma_pagamento"], json::array());
    EXPECT_EQ(dados["itens"], json::array());
    EXPECT_EQ(dados["id_monitoramento"], "");
    EXPECT_EQ(situacao(id), QStringLiteral("AP"));
}

TEST_F(OrderWebhook, ARefusalOfTheServiceUndoesTheApprovalAndKeepsTheCallLog)
{
    Calendario c;
    const qint64 id = c.ordem(QStringLiteral("FE"), 0), duplo = c.ordem(QStringLiteral("FE"), 1);
    monitoramento(duplo, "TAC-1");
    monitoramento(duplo, "TAC-2");
    const QString prefixo = QStringLiteral("Erro ao comunicar com o WebHooks \r");
    Lista l(c.linha);

    servidor.reply(200, R"({"status":"ERRO","message":"Pecuarista sem cadastro"})");
    EXPECT_EQ(aprova(l, id), prefixo + QStringLiteral("Pecuarista sem cadastro"));
    EXPECT_EQ(situacao(id), QStringLiteral("FE"));
    EXPECT_NE(registrosDoLog(), QStringLiteral("0")); // written on the client's own connection
    // the row shows the situation stored again
    EXPECT_EQ(l.w.MainTable->fieldByName(QStringLiteral("Situação")).asString(), QStringLiteral("FE"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from zorva_pec.historico_aprovacao_compra "
                                    "where id_ordem_compra_gado = %1")
                         .arg(id)),
              QStringLiteral("0"));

    // two monitoring rows: the document cannot be read, nothing is sent
    const QString erro = aprova(l, duplo);
    EXPECT_TRUE(erro.startsWith(prefixo)) << erro.toStdString();
    EXPECT_EQ(servidor.requests.size(), 1);
    EXPECT_EQ(situacao(duplo), QStringLiteral("FE"));

    // nobody listening
    configura(QStringLiteral("MorlentaWebhooks"),
              QStringLiteral("http://127.0.0.1:%1").arg(FakeHttpServer::closedPort()));
    EXPECT_TRUE(aprova(l, id).startsWith(prefixo));
    EXPECT_EQ(situacao(id), QStringLiteral("FE"));
    EXPECT_NE(registrosDoLog(), QStringLiteral("0"));
}

TEST_F(OrderWebhook, WhatSwitchesSendingOnAndOff)
{
    Calendario c;
    const qint64 semUrl = c.ordem(QStringLiteral("FE"), 0), nomeParecido = c.ordem(QStringLiteral("FE"), 1);
    Lista l(c.linha);
    // the resource is there, the address is not: approved without sending
    configura(QStringLiteral("MorlentaWebhooks"), QString());
    EXPECT_EQ(aprova(l, semUrl), QString());
    EXPECT_EQ(situacao(semUrl), QStringLiteral("AP"));
    // an API whose name only contains the name switches sending on, but has no address of that name
    configura(QStringLiteral("Antigo MorlentaWebhooks 2"), servidor.baseUrl());
    const QString erro = aprova(l, nomeParecido);
    EXPECT_TRUE(erro.startsWith(QStringLiteral("Erro ao comunicar com o WebHooks \r"))) << erro.toStdString();
    EXPECT_TRUE(erro.contains(QStringLiteral("URL API não informado."))) << erro.toStdString();
    EXPECT_TRUE(servidor.requests.isEmpty());
    EXPECT_EQ(situacao(nomeParecido), QStringLiteral("FE"));
}

} // namespace
