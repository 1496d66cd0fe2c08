/*
 * Reads one purchase order with three queries and turns it into a nested JSON document, which is
 * handed to the webhook client for posting. Post_OrdemCompraAnimais asks the client whether the
 * resource is switched on, has Documento build the JSON, and returns the client's answer or an
 * error text. Documento binds the same order id to the three queries made in the constructor, so
 * header, payment forms and items belong to one order. The SQL texts are static functions, which
 * lets the registry at the end list them without an object.
 */
#include "Webhooks.API.OrdemCompraAnimais.h"

#include "U_DataSetJSON.h"
#include "U_ZORVA.h"
#include "Webhooks.API.Conn.h"
#include "core/Errors.h"
#include "db/Componentes.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"

using platform::db::Query;

TOrdemCompraAnimais *OrdemCompraAnimais = nullptr;

namespace {

const char *const kApi = "MorlentaWebhooks";
const char *const kRecurso = "OrdemCompraAnimais";

} // namespace

TOrdemCompraAnimais::TOrdemCompraAnimais(QObject *AOwner) : TOrdemCompraAnimais(BaseDados(), AOwner) {}

// Both constructors end here, and this body gives the three query pointers their value; they have
// no initialiser in the class. The queries are created with this object as owner.
TOrdemCompraAnimais::TOrdemCompraAnimais(platform::db::Database &db, QObject *AOwner) : QObject(AOwner)
{
    setObjectName(QStringLiteral("OrdemCompraAnimais"));
    TDadosOrdemCompraAnimais = platform::db::novaConsulta(this, db, "TDadosOrdemCompraAnimais", SqlDados());
    TFormaPagamentoOrdemCompraAnimais =
        platform::db::novaConsulta(this, db, "TFormaPagamentoOrdemCompraAnimais", SqlFormaPagamento());
    TItemOrdemCompraAnimal = platform::db::novaConsulta(this, db, "TItemOrdemCompraAnimal", SqlItens());
}

TOrdemCompraAnimais::~TOrdemCompraAnimais()
{
    // The global pointer is cleared only when it points at this object, so destroying a second
    // instance leaves it intact.
    if (OrdemCompraAnimais == this)
        OrdemCompraAnimais = nullptr;
}

// The joins are LEFT joins, so an order without a slaughter destination or an owner entity still
// gives its row, with id_procedencia or cnpj null. A missing rastreado becomes 0.
QString TOrdemCompraAnimais::SqlDados()
{
    // id_monitoramento is a single-row subquery: two monitoring rows of one order are an error.
    return QStringLiteral(R"SQL(SELECT /*PRG# 3362*/ c.codigo_empresa,
       CAST(c.id_ordem_compra_gado AS varchar) AS documento,
       ep.cpf_cnpj AS cnpj,
       c.id_propriedade_rural,
       c.data_emissao,
       c.data_embarque,
       c.data_abate,
       c.tipo_abate,
       coalesce(c.rastreado, 0) AS rastreado,
       d.id_destino_abate AS id_procedencia,
       c.peso_morto,
       c.pesar_balanca AS pesar_balancao,
       c.funrural_livre,
       (SELECT m.id_monitoramento
          FROM zorva_pec.ordem_compra_monitoramento m
         WHERE m.id_ordem_compra_gado = c.id_ordem_compra_gado) AS id_monitoramento
  FROM zorva_pec.ordem_compra_gado c
  LEFT JOIN zorva_pec.destino_abate d ON d.id_destino_abate = c.id_destino_abate
  LEFT JOIN zorva_ven.entidade ea ON ea.id_entidade = c.id_entidade_acessor
  LEFT JOIN zorva_ven.entidade ep ON ep.id_entidade = c.id_entidade_proprietario
  LEFT JOIN zorva_pec.propriedade_rural pr ON pr.id_propriedade_rural = c.id_propriedade_rural
  LEFT JOIN zorva_pec.pecuarista p ON p.id_entidade = c.id_entidade_proprietario
  LEFT JOIN zorva_pec.ordem_compra_gado r ON r.id_ordem_compra_gado = c.id_ordem_recebimento
  LEFT JOIN zorva_pec.parametros pa ON pa.codigo_empresa = c.codigo_empresa
 WHERE c.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO)SQL");
}

QString TOrdemCompraAnimais::SqlFormaPagamento()
{
    return QStringLiteral(R"SQL(SELECT /*PRG# 3362*/ f.codigo_forma_pagamento,
       f.sequencial_especie_titulo AS codigo_especie_titulo,
       f.data AS data_pagamento,
       f.porcentagem
  FROM zorva_pec.forma_pagamento_ordem_compra f
 WHERE f.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO)SQL");
}

// The total is rounded once, after multiplying: 17.333 x 310.55 x 3 = 16148.28945 gives 16148.29.
// The species is an inner join, so an item needs a species row to appear; the breed may be
// missing.
QString TOrdemCompraAnimais::SqlItens()
{
    return QStringLiteral(R"SQL(SELECT /*PRG# 3362*/ i.id_raca,
       e.codigo_material_recebimento AS codigo_produto,
       i.quantidade,
       i.peso_medio AS media_peso,
       i.valor_arroba AS valor_unitario,
       round(i.peso_medio * i.valor_arroba * i.quantidade, 2) AS valor_total
  FROM zorva_pec.item_ordem_compra_gado i
  JOIN zorva_pec.especie_gado e ON e.id_especie_gado = i.id_especie_gado
  LEFT JOIN zorva_pec.raca r ON r.id_raca = i.id_raca
 WHERE i.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
 ORDER BY i.id_item_ordem_compra_gado)SQL");
}

nlohmann::ordered_json TOrdemCompraAnimais::Documento(const QString &AId_OrdemCompraAnimais, const QString &AOperacao)
{
    bool numero = false;
    // Blanks around the number are accepted; text such as 12a leaves numero false, and id 0 is
    // then bound instead.
    const qint64 id = AId_OrdemCompraAnimais.trimmed().toLongLong(&numero);
    for (Query *q : {TDadosOrdemCompraAnimais, TFormaPagamentoOrdemCompraAnimais, TItemOrdemCompraAnimal}) {
        q->close();
        q->paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setValue(numero ? id : 0);
        q->open();
    }
    // Checked on the header alone: an order without payment forms or items does not raise here.
    if (TDadosOrdemCompraAnimais->isEmpty())
        throw platform::Exception(QStringLiteral("Ordem de Compra Animais não foi encontrada, Verifique."));
    nlohmann::ordered_json documento;
    documento["documento"] = kRecurso;
    documento["operacao"] = TConexao::RetornaOperacao(AOperacao).toStdString();
    documento["id_integracao"] = numero ? id : 0;
    nlohmann::ordered_json dados = RegistroParaJSON(*TDadosOrdemCompraAnimais);
    dados["forma_pagamento"] = RegistrosParaJSON(*TFormaPagamentoOrdemCompraAnimais);
    dados["itens"] = RegistrosParaJSON(*TItemOrdemCompraAnimal);
    documento["dados"] = std::move(dados);
    return documento;
}

QString TOrdemCompraAnimais::Post_OrdemCompraAnimais(const QString &AId_OrdemCompraAnimais, const QString &AOperacao,
                                                     const QString &AJsonRetorno)
{
    TConexao conexao;
    const QString api = QString::fromLatin1(kApi), recurso = QString::fromLatin1(kRecurso);
    // Asked before the document is built, so a switched-off resource runs none of the three
    // queries, and the caller sees the same OK as after an accepted send.
    if (!conexao.RecursoHabilitado(api, recurso))
        return QStringLiteral("OK");
    try {
        // Documento runs as an argument inside the try, so an order that is not found comes back
        // as text too.
        return conexao.PostaDocumento(api, recurso, AId_OrdemCompraAnimais,
                                      Documento(AId_OrdemCompraAnimais, AOperacao), AOperacao, AJsonRetorno);
    } catch (const platform::Exception &e) {
        return e.message();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
}

namespace {
ZORVA_SQL_UNIT({"SqlDados", &TOrdemCompraAnimais::SqlDados},
               {"SqlFormaPagamento", &TOrdemCompraAnimais::SqlFormaPagamento},
               {"SqlItens", &TOrdemCompraAnimais::SqlItens});
} // namespace
