// The order detail's items: the items query and its grid with the order's totals, adding,
// changing and deleting an item through TF_OrdemCompraItens, the checks before an item is saved
// (required fields, duplicate species, price list, the price check the company's parameters
// choose, justification, classification, commission rate), the discount-table upkeep, the
// order's totals, the commission value and the sales contracts of the order.
#include "U_EdicaoRegistro.h"
#include "U_LoginOrdemCompra.h"
#include "U_OrdemCompra.h"
#include "U_OrdemCompraDetalhe.h"
#include "U_OrdemCompraItens.h"
#include "U_ZORVA.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBText.h"
#include "controls/FieldColour.h"
#include "controls/Menu.h"
#include "core/Errors.h"
#include "core/Format.h"
#include "core/TextConstant.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "db/Transaction.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

#include <QPalette>
#include <QScopeGuard>

namespace {
// The unit's statements.
constexpr platform::TextConstant kIncluiDescontoEspecie =
    uR"SQL(INSERT INTO /*PRG# 3362*/ zorva_pec.ordem_compra_tabela_desconto
  (id_oc_tabela_desconto, id_tabela_desconto, id_ordem_compra_gado, percentual_desconto, data_criacao,
   usuario_criacao)
SELECT nextval('zorva_pec.sq_ordem_compra_tabela_descont'), td.id_tabela_desconto, :ID_ORDEM_COMPRA_GADO,
       td.percentual_desconto, localtimestamp(0), upper(session_user::text)
  FROM zorva_pec.tabela_desconto td
  JOIN zorva_pec.classificacao_pesagem cp ON cp.id_classificacao_pesagem = td.id_classificacao_pesagem
 WHERE td.codigo_empresa = :CODIGO_EMPRESA
   AND cp.id_especie_gado = :ID_ESPECIE_GADO
   AND NOT EXISTS (SELECT FROM zorva_pec.ordem_compra_tabela_desconto o
                    WHERE o.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
                      AND o.id_tabela_desconto = td.id_tabela_desconto)
 ORDER BY td.id_tabela_desconto)SQL";
// The parameters carry the field names of kSqlItens, so the values come from the item row itself.
// Five of them (species, head count, weight, list price and unit price) read the stored-name
// columns, which CopiaCamposItem fills at the end of the checks before the post.
constexpr platform::TextConstant kInsereUDTItemOrdemCompra = uR"SQL(INSERT INTO zorva_pec.item_ordem_compra_gado
  (id_especie_gado, quantidade, peso_medio, valor_arroba, id_item_ordem_compra_gado, id_ordem_compra_gado,
   observacao, forma_pagamento, valor_pauta, id_raca, situacao, aliquota_comissao, justificativa, usuario_criacao,
   data_criacao)
VALUES
  (:ID_ESPECIE_GADO, :QUANTIDADE_CABECAS, :PESO_MEDIO, :VALOR_ARROBA, :ID_ITEM_ORDEM_COMPRA_GADO,
   :ID_ORDEM_COMPRA_GADO, :OBSERVACAO, :FORMA_PAGAMENTO, :VALOR_PAUTA, :ID_RACA, :SITUACAO, :ALIQUOTA_COMISSAO,
   :JUSTIFICATIVA, :USUARIO_CRIACAO, :DATA_CRIACAO))SQL";
// Creator, creation time and the owning order are not in the SET list, so a change keeps what the
// insert wrote. The row is found by the key as it was read, through the OLD_ parameter.
constexpr platform::TextConstant kAlteraUDTItemOrdemCompra = uR"SQL(UPDATE zorva_pec.item_ordem_compra_gado
   SET id_especie_gado = :ID_ESPECIE_GADO, quantidade = :QUANTIDADE_CABECAS, peso_medio = :PESO_MEDIO,
       valor_arroba = :VALOR_ARROBA, observacao = :OBSERVACAO, forma_pagamento = :FORMA_PAGAMENTO,
       valor_pauta = :VALOR_PAUTA, id_raca = :ID_RACA, situacao = :SITUACAO,
       aliquota_comissao = :ALIQUOTA_COMISSAO, justificativa = :JUSTIFICATIVA
 WHERE id_item_ordem_compra_gado = :OLD_ID_ITEM_ORDEM_COMPRA_GADO)SQL";
constexpr platform::TextConstant kExcluiUDTItemOrdemCompra =
    u"DELETE FROM zorva_pec.item_ordem_compra_gado\n"
    u" WHERE id_item_ordem_compra_gado = :OLD_ID_ITEM_ORDEM_COMPRA_GADO";
constexpr platform::TextConstant kInsereUDTContratoVenda =
    u"INSERT INTO zorva_pec.ordem_compra_gado_contrato (id_ordem_compra_gado_contrato, id_ordem_compra_gado, "
    u"id_contrato)\nVALUES (:ID_ORDEM_COMPRA_GADO_CONTRATO, :ID_ORDEM_COMPRA_GADO, :ID_CONTRATO)";
// The key column is itself among the values written, so the row has to be matched by its OLD_
// value. Matching by the new key would miss the row whenever the key changed.
constexpr platform::TextConstant kAlteraUDTContratoVenda =
    u"UPDATE zorva_pec.ordem_compra_gado_contrato\n"
    u"   SET id_ordem_compra_gado_contrato = :ID_ORDEM_COMPRA_GADO_CONTRATO,\n"
    u"       id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO, id_contrato = :ID_CONTRATO\n"
    u" WHERE id_ordem_compra_gado_contrato = :OLD_ID_ORDEM_COMPRA_GADO_CONTRATO";
constexpr platform::TextConstant kExcluiUDTContratoVenda =
    u"DELETE FROM zorva_pec.ordem_compra_gado_contrato\n"
    u" WHERE id_ordem_compra_gado_contrato = :OLD_ID_ORDEM_COMPRA_GADO_CONTRATO";
// count(*) returns one row even when nobody matches, so the caller can read PERMITIDOS without
// testing for an empty result; 0 means no permission. Both names are upper-cased, so the case of
// the login does not matter.
constexpr platform::TextConstant kValidaAlteracaoValorNegociado = u"SELECT /*PRG# 3362*/ count(*) AS permitidos\n"
                                                                  u"  FROM zorva_rh.funcionario\n"
                                                                  u" WHERE upper(username) = upper(:USUARIO)\n"
                                                                  u"   AND alterar_valor_negociado = 1";
// Shares the parameter name VALOR and the result name QUANTOS with the species check below,
// because one lambda in the before-post runs both statements.
constexpr platform::TextConstant kItemOrdemCompraBeforePost =
    u"SELECT /*PRG# 3362*/ count(*) AS quantos FROM zorva_pec.raca WHERE codigo_raca = :VALOR";
constexpr platform::TextConstant kItemOrdemCompraBeforePost2 =
    u"SELECT /*PRG# 3362*/ count(*) AS quantos FROM zorva_pec.especie_gado "
    u"WHERE id_especie_gado = :VALOR";
// Counts the other items of the order with the same species. The item's own id is excluded, and
// that id must not be null: a comparison with null matches no row and a duplicate would pass. A
// new item has its id already, drawn from the sequence in afterInsert.
constexpr platform::TextConstant kItemOrdemCompraBeforePost3 =
    u"SELECT /*PRG# 3362*/ count(*) AS quantos\n"
    u"  FROM zorva_pec.item_ordem_compra_gado\n"
    u" WHERE id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO\n"
    u"   AND id_especie_gado = :ID_ESPECIE_GADO\n"
    u"   AND id_item_ordem_compra_gado <> :ID_ITEM_ORDEM_COMPRA_GADO";
constexpr platform::TextConstant kItemOrdemCompraBeforePost4 = u"SELECT DISTINCT /*PRG# 3362*/ p.valor\n"
                                                               u"  FROM zorva_pec.pauta_compra_gado p\n"
                                                               u" WHERE p.uf = :UF\n"
                                                               u"   AND p.especie_pauta = :ID_ESPECIE_GADO";
constexpr platform::TextConstant kItemOrdemCompraBeforePost5 = u"SELECT /*PRG# 3362*/ count(*) AS quantos\n"
                                                               u"  FROM zorva_pec.classificacao_pesagem\n"
                                                               u" WHERE id_especie_gado = :ID_ESPECIE_GADO\n"
                                                               u"   AND codigo_empresa = :CODIGO_EMPRESA";
// Both dates are cut to the day, so a time of day in either one does not matter. When a company
// has several quotas for that day, the one with the highest id decides, and LIMIT 1 keeps the
// result to one row with the cash and the term price.
constexpr platform::TextConstant kCota = uR"SQL(SELECT /*PRG# 3362*/ i.preco_avista, i.preco_aprazo
  FROM zorva_pec.cota_compra_gado c
  JOIN zorva_pec.item_cota_compra_gado i ON i.id_cota_compra_gado = c.id_cota_compra_gado
 WHERE date_trunc('day', c.data) = date_trunc('day', CAST(:DATA AS timestamp))
   AND c.codigo_empresa = :CODIGO_EMPRESA
   AND i.id_especie_gado = :ID_ESPECIE_GADO
   AND i.uf = :UF
 ORDER BY c.id_cota_compra_gado DESC
 LIMIT 1)SQL";
// A release counts only for the same company, order, species and payment form, and only when its
// due date falls on the very day being checked; a release with a later due date does not match.
// The newest release wins.
constexpr platform::TextConstant kLiberacao = uR"SQL(SELECT /*PRG# 3362*/ l.forma_pagamento, l.valor_arroba_liberado
  FROM zorva_pec.liberacao_cota l
 WHERE l.codigo_empresa = :CODIGO_EMPRESA
   AND l.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
   AND l.id_especie_gado = :ID_ESPECIE_GADO
   AND l.forma_pagamento = :FORMA_PAGAMENTO
   AND date_trunc('day', l.data_vencimento) = date_trunc('day', CAST(:DATA AS timestamp))
 ORDER BY l.id_liberacao_cota DESC
 LIMIT 1)SQL";
constexpr platform::TextConstant kValidaPrecoOriginacaoItem =
    u"SELECT /*PRG# 3362*/ valor_base, valor_margem_negociacao\n"
    u"  FROM zorva_pec.preco_originacao_item\n"
    u" WHERE id_preco_originacao = :ID_PRECO_ORIGINACAO\n"
    u"   AND id_especie_gado = :ID_ESPECIE_GADO";
// The table price and the negotiated price come from the order's own row, while the margin comes
// from the price-table item that row points to. Margin changes in the price table therefore reach
// orders that already have a negotiated price.
constexpr platform::TextConstant kPrecoNegociado =
    uR"SQL(SELECT /*PRG# 3362*/ n.valor_tabela, n.valor_negociado, p.valor_margem_negociacao
  FROM zorva_pec.preco_originacao_item_oc n
  JOIN zorva_pec.preco_originacao_item p ON p.id_preco_originacao_item = n.id_preco_originacao_item
 WHERE n.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
   AND p.id_especie_gado = :ID_ESPECIE_GADO)SQL";
// The NOT EXISTS does not depend on the discount row: if another item of the order has the
// species, nothing at all is deleted. The item being changed or deleted is still stored at this
// moment, so it is left out by its id; otherwise it would keep its own discounts alive.
constexpr platform::TextConstant kRemoveDescontoEspecie =
    uR"SQL(DELETE /*PRG# 3362*/ FROM zorva_pec.ordem_compra_tabela_desconto o
 WHERE o.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
   AND NOT EXISTS (SELECT FROM zorva_pec.item_ordem_compra_gado i
                    WHERE i.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
                      AND i.id_especie_gado = :ID_ESPECIE_GADO
                      AND i.id_item_ordem_compra_gado <> :ID_ITEM_ORDEM_COMPRA_GADO)
   AND o.id_tabela_desconto IN (SELECT td.id_tabela_desconto
                                  FROM zorva_pec.tabela_desconto td
                                  JOIN zorva_pec.classificacao_pesagem cp
                                    ON cp.id_classificacao_pesagem = td.id_classificacao_pesagem
                                 WHERE cp.id_especie_gado = :ID_ESPECIE_GADO
                                   AND cp.codigo_empresa = :CODIGO_EMPRESA))SQL";
// Items are grouped by tax rates and reduction, each group's taxes are rounded to 2 places, and
// the groups are then added. For 10 head at 15 x 200 the total is 30000. With a list price of 2500
// the tax base is 25000; at 12% ICMS that gives 3000 when desconto_icms is 0, and 1500 when it is
// 50. The lateral LIMIT 1 takes one list row per item, so several list rows cannot multiply the
// heads. An order without items yields zeros through the outer coalesce.
constexpr platform::TextConstant kCalculaTotais = uR"SQL(SELECT /*PRG# 3362*/ coalesce(sum(g.total), 0) AS total,
       coalesce(sum(g.total_pauta), 0) AS total_pauta, coalesce(sum(g.cabecas), 0) AS cabecas,
       coalesce(sum(g.icms), 0) AS icms, coalesce(sum(g.funrural), 0) AS funrural
  FROM (SELECT sum(i.peso_medio * i.valor_arroba * i.quantidade) AS total,
               sum(i.quantidade * coalesce(pa.valor, coalesce(i.valor_pauta, 0))) AS total_pauta,
               sum(i.quantidade) AS cabecas,
               coalesce(round(sum(i.quantidade * coalesce(pa.valor, coalesce(i.valor_pauta, 0)))
                              * es.aliquota_icms_gado / 100
                              * CASE WHEN pa.desconto_icms = 0 THEN 1 ELSE pa.desconto_icms / 100 END, 2), 0) AS icms,
               round(sum(i.quantidade * coalesce(pa.valor, coalesce(i.valor_pauta, 0))) * pr.aliquota_funrural / 100,
                     2) AS funrural
          FROM zorva_pec.item_ordem_compra_gado i
          JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = i.id_ordem_compra_gado
          JOIN zorva_pec.propriedade_rural pr ON pr.id_propriedade_rural = o.id_propriedade_rural
          JOIN zorva_fin.cep c ON c.cep = pr.cep
          JOIN zorva_fin.cidade ci ON ci.id_cidade = c.codigo_cidade
          JOIN zorva_mat.estado es ON es.uf = ci.uf
          LEFT JOIN LATERAL (SELECT p.valor, p.desconto_icms
                               FROM zorva_pec.pauta_compra_gado p
                              WHERE p.uf = es.uf
                                AND p.especie_pauta = i.id_especie_gado
                              ORDER BY p.id_pauta_compra_gado
                              LIMIT 1) pa ON true
         WHERE i.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
         GROUP BY es.aliquota_icms_gado, pr.aliquota_funrural, pa.desconto_icms) g)SQL";
} // namespace

using namespace platform::controls;
using platform::Currency;
using platform::db::Field;
using platform::db::Query;
namespace ui = platform::ui;

namespace {

// The queries of this unit are created with this one database name, so a change of connection is
// made here.
QString Conexao()
{
    return platform::db::kBaseDaBiblioteca;
}

// A check the buyer can correct: its message, then the action stops.
[[noreturn]] void Recusa(const QString &texto, ui::MsgType tipo = ui::MsgType::Warning)
{
    // The message has to come first, since abortSilently does not return. Callers rely on that:
    // the code after a Recusa may assume the check has passed.
    ui::messageDlg(texto, tipo, ui::mbOK);
    platform::abortSilently();
}

// Five values are selected twice: under the captions the grid and the dialog use, and again at the
// end under the names the update statements take. A column added to only one of the two sets is
// either shown and not saved, or saved without following what the clerk typed. A null situacao
// reads as 'O', and a code missing from the CASE gets a null description.
const char *const kSqlItens =
    R"SQL(SELECT /*PRG# 3362*/ i.id_especie_gado AS "Código", e.descricao AS "Espécie do Gado",
       i.quantidade AS "Quantidade", i.peso_medio AS "Média de Peso", i.valor_pauta AS "Valor Pauta",
       i.valor_arroba AS "Valor Arroba", i.id_item_ordem_compra_gado, i.id_ordem_compra_gado, i.observacao,
       i.forma_pagamento, i.id_raca, i.justificativa, i.usuario_criacao, i.data_criacao, r.codigo_raca,
       r.descricao AS descricao_raca, coalesce(i.situacao, 'O') AS situacao,
       CASE coalesce(i.situacao, 'O')
            WHEN 'O' THEN 'Ok'
            WHEN 'L' THEN 'Liberado'
            WHEN 'A' THEN 'Ag. Liberação'
            WHEN 'PO' THEN 'Preço Ok'
            WHEN 'DM' THEN 'Preço Dentro da Margem'
            WHEN 'AM' THEN 'Preço Acima da Margem'
       END AS descricao_situacao,
       i.aliquota_comissao,
       i.id_especie_gado, i.quantidade AS quantidade_cabecas, i.peso_medio, i.valor_pauta, i.valor_arroba
  FROM zorva_pec.item_ordem_compra_gado i
  JOIN zorva_pec.especie_gado e ON e.id_especie_gado = i.id_especie_gado
  LEFT JOIN zorva_pec.raca r ON r.id_raca = i.id_raca
  LEFT JOIN zorva_pec.classificacao_pesagem de ON de.id_classificacao_pesagem = i.de_classificacao
  LEFT JOIN zorva_pec.classificacao_pesagem para ON para.id_classificacao_pesagem = i.para_classificacao
 WHERE i.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
 ORDER BY i.id_item_ordem_compra_gado)SQL";

// The shown columns are written under their stored names (the last five columns of the query).
const char *const kCamposGravados[][2] = {{"Código", "ID_ESPECIE_GADO"},
                                          {"Quantidade", "QUANTIDADE_CABECAS"},
                                          {"Média de Peso", "PESO_MEDIO"},
                                          {"Valor Pauta", "VALOR_PAUTA"},
                                          {"Valor Arroba", "VALOR_ARROBA"}};

// Only the first three columns belong to the link table and are written by the contract
// statements; the rest describe the contract for display. The left joins keep a contract that has
// no currency, customer or representative, and the mask then falls back to ',0.00'.
const char *const kSqlContratoVenda =
    R"SQL(SELECT /*PRG# 3362*/ oc.id_ordem_compra_gado_contrato, oc.id_ordem_compra_gado,
       oc.id_contrato, c.descricao AS descricao_contrato, c.data_contrato, c.valor,
       CASE c.situacao WHEN 1 THEN 'Ag. Liberação' WHEN 2 THEN 'Em Produção' WHEN 3 THEN 'Suspenso'
                       WHEN 4 THEN 'Concluído' END AS situacao_contrato,
       CASE c.tipo WHEN 'I' THEN 'Consumo Interno' WHEN 'E' THEN 'Exportação' END AS tipo_contrato,
       coalesce(ind.mascara, ',0.00') AS mascara_moeda,
       cli.razao_social AS razao_social_cliente, rep.razao_social AS razao_social_representante
  FROM zorva_pec.ordem_compra_gado_contrato oc
  JOIN zorva_pcp.contrato c ON c.id_contrato = oc.id_contrato
  LEFT JOIN zorva_fin.indice ind ON ind.codigo_indice = c.codigo_moeda
  LEFT JOIN zorva_fin.cliente cli ON cli.codigo_cliente = c.codigo_cliente
  LEFT JOIN zorva_fin.representante rep ON rep.codigo_representante = c.codigo_representante
 WHERE oc.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
 ORDER BY oc.id_contrato)SQL";

} // namespace

// ---- construction -------------------------------------------------------------------------------

Query *TF_OrdemCompraDetalhe::ConsultaGravavel(const char *nome, const char *sql, platform::db::UpdateSQL *&udt,
                                               platform::db::DataSource **ds)
{
    // Builds a query whose rows can be edited, together with its update object and, on request, a
    // data source. The parts are created with this form as their owner, so they are not deleted by
    // hand.
    auto *q = new Query(this, Conexao());
    q->setObjectName(QString::fromLatin1(nome));
    q->setSql(QString::fromUtf8(sql));
    // With cached updates a post changes only the rows in memory; the database sees them when the
    // updates are applied. That lets several changes be written together in one transaction.
    q->setCachedUpdates(true);
    udt = new platform::db::UpdateSQL(this);
    // The first two characters of the name are dropped, so it must start with a prefix such as Q_:
    // "Q_ItemOrdemCompra" gives "UDT_ItemOrdemCompra" and, below, "DS_ItemOrdemCompra".
    udt->setObjectName(QStringLiteral("UDT_") + QString::fromLatin1(nome).mid(2));
    q->setUpdateObject(udt);
    // A caller that shows the rows in no bound control passes no data source, as the sales
    // contracts do.
    if (ds) {
        *ds = new platform::db::DataSource(this);
        (*ds)->setObjectName(QStringLiteral("DS_") + QString::fromLatin1(nome).mid(2));
        (*ds)->setDataSet(q);
    }
    return q;
}

// Has to run before AtivaQuery and AbreContratoVenda, which use the two queries created here
// without testing them for null. The callbacks set here capture this form;
// DesligaItensPagamentoDescontos takes them away again.
void TF_OrdemCompraDetalhe::LigaItens()
{
    Q_ItemOrdemCompra = ConsultaGravavel("Q_ItemOrdemCompra", kSqlItens, UDT_ItemOrdemCompra, &DS_ItemOrdemCompra);
    Q_ItemOrdemCompra->setPlan(platform::db::Database::Plan::Kept); // the order's rows, by its key
    UDT_ItemOrdemCompra->insertSql = QStringList{kInsereUDTItemOrdemCompra};
    UDT_ItemOrdemCompra->modifySql = QStringList{kAlteraUDTItemOrdemCompra};
    UDT_ItemOrdemCompra->deleteSql = QStringList{kExcluiUDTItemOrdemCompra};

    // The formats are applied on each open, when the fields are there to be looked up. Weight and
    // unit price show four decimals, list price and commission rate two.
    Q_ItemOrdemCompra->afterOpen = [this](platform::db::Dataset &) {
        for (const char *c : {"Média de Peso", "Valor Arroba"})
            Q_ItemOrdemCompra->fieldByName(QString::fromUtf8(c)).setDisplayFormat(QStringLiteral("##,###,##0.0000"));
        for (const char *c : {"Valor Pauta", "ALIQUOTA_COMISSAO"})
            Q_ItemOrdemCompra->fieldByName(QString::fromUtf8(c)).setDisplayFormat(QStringLiteral("##,###,##0.00"));
    };
    // Gives a new row its defaults before the clerk types anything. The key is drawn now and not
    // at the save, because the duplicate-species check compares against it; an insert that is
    // cancelled leaves a gap in the sequence.
    Q_ItemOrdemCompra->afterInsert = [this](platform::db::Dataset &) {
        auto campo = [this](const char *nome) -> Field & {
            return Q_ItemOrdemCompra->fieldByName(QString::fromLatin1(nome));
        };
        campo("ID_ITEM_ORDEM_COMPRA_GADO")
            .setValue(ProximoSequencial(QStringLiteral("ZORVA_PEC.SQ_ITEM_ORDEM_COMPRA_GADO")));
        campo("ID_ORDEM_COMPRA_GADO").setValue(Ordem().fieldByName(QStringLiteral("Número Ordem Compra")).value());
        // "VI" is the cash form: ValidaCotaItem compares such an item with the cash price of the
        // quota.
        campo("FORMA_PAGAMENTO").setValue(QStringLiteral("VI"));
        campo("USUARIO_CRIACAO").setValue(UsuarioBanco());
        campo("DATA_CRIACAO").setValue(DataHoraServidor());
        campo("SITUACAO").setValue(QStringLiteral("O"));
    };
    Q_ItemOrdemCompra->beforePost = [this](platform::db::Dataset &d) { Q_ItemOrdemCompraBeforePost(d); };
    Q_ItemOrdemCompra->beforeDelete = [this](platform::db::Dataset &d) { Q_ItemOrdemCompraBeforeDelete(d); };
    // CalculaTotais puts the order into edit if it is not there yet, so posting or deleting an
    // item leaves the order with a pending change of its own.
    Q_ItemOrdemCompra->afterPost = [this](platform::db::Dataset &) { CalculaTotais(); };
    Q_ItemOrdemCompra->afterDelete = [this](platform::db::Dataset &) { CalculaTotais(); };

    // The grid: read-only, an item awaiting release in red.
    DBGrid_Itens->clearColumns();
    // The first of each pair is the field of kSqlItens and must match its alias exactly, accents
    // included; the second is only the caption. "Valor Arroba" is shown as "Valor Unitário", so
    // renaming a caption does not touch the query.
    for (auto [campo, titulo] : {std::pair{"Código", "Código"},
                                 {"Espécie do Gado", "Espécie do Gado"},
                                 {"Quantidade", "Quantidade"},
                                 {"Média de Peso", "Média de Peso"},
                                 {"Valor Pauta", "Valor Pauta"},
                                 {"Valor Arroba", "Valor Unitário"},
                                 {"DESCRICAO_SITUACAO", "Situação Preço"},
                                 {"ALIQUOTA_COMISSAO", "Comissão (%)"}})
        DBGrid_Itens->addColumn(QString::fromUtf8(campo), QString::fromUtf8(titulo));
    DBGrid_Itens->setDataSource(DS_ItemOrdemCompra);
    DBGrid_Itens->setReadOnly(true);
    // The order of the tests decides the colour, since a later one overwrites an earlier one. A
    // row awaiting release is red, but turns white while it is selected and the grid has the
    // focus; selected without the focus it stays red.
    DBGrid_Itens->onDrawCell = [this](int row, const DBGridColumn &column, CellStyle &style) {
        if (column.fieldName == QLatin1String("Quantidade"))
            style.background = QColor(0xFF, 0xFF, 0xE1);
        // The status is read for the row being painted. The query's current record would be the
        // selected row, and the whole grid would take that row's colour.
        const QVariant situacao =
            Q_ItemOrdemCompra->valueAt(row, Q_ItemOrdemCompra->fieldByName(QStringLiteral("SITUACAO")));
        if (situacao.toString() == QLatin1String("A"))
            style.foreground = Qt::red;
        if (style.selected && DBGrid_Itens->hasFocus())
            style.foreground = Qt::white;
    };
    btnIncluiItem->setToolTip(QStringLiteral("Inclui Item na Ordem de Compra"));
    btnAlteraItem->setToolTip(QStringLiteral("Altera Item da Ordem de Compra"));
    btnExcluiItem->setToolTip(QStringLiteral("Exclui Item da Ordem de Compra"));
    btnIncluiItem->onClick = [this](QObject *s) { btnIncluiItemClick(s); };
    btnAlteraItem->onClick = [this](QObject *s) { btnAlteraItemClick(s); };
    btnExcluiItem->onClick = [this](QObject *s) { btnExcluiItemClick(s); };
    auto *menu = new PopupMenu(this, QStringLiteral("PopupMenuItens"));
    // The menu entries run the same handlers as the buttons but do not follow the buttons' enabled
    // state. That is why each handler tests isEnabled() itself; without that test the menu would
    // still work while the button is disabled.
    menu->addItem(QStringLiteral("&Adiciona"), QStringLiteral("AdicionaItem1"))->onClick = [this](QObject *s) {
        btnIncluiItemClick(s);
    };
    menu->addItem(QStringLiteral("&Modifica"), QStringLiteral("ModificaItem1"))->onClick = [this](QObject *s) {
        btnAlteraItemClick(s);
    };
    menu->addItem(QStringLiteral("&Exclui"), QStringLiteral("ExcluiItem1"))->onClick = [this](QObject *s) {
        btnExcluiItemClick(s);
    };
    menu->attachTo(DBGrid_Itens);

    // "Total Compra" under the grid, and the order's commission value.
    using namespace platform::ui::layout;
    // The commission label and field start hidden; DigitaValorComissao shows them when the order's
    // commission is typed by hand.
    Column{Row{noMargins(), make(Label_TotalCompra, "Label_TotalCompra", text(QStringLiteral("Total Compra")), bold()),
               make(DBText_Cabeca, "DBText_Cabeca", minWidth(60)),
               make(DBText_TotalCompra, "DBText_TotalCompra", minWidth(110)),
               make(Label_ValorComissao, "Label_ValorComissao", text(QStringLiteral("Valor Comissão")), hidden()),
               make(DBEdit_ValorComissao, "DBEdit_ValorComissao", fixedWidth(100), hidden()), stretch()}}
        .appendTo(TabItens);
    // Without an order data source the fields stay unbound. The head count and the total are bound
    // to the order's fields that CalculaTotais fills, so they follow each recalculation without
    // code of their own.
    if (DS_Ordem) {
        DBText_Cabeca->bind(DS_Ordem, QStringLiteral("CABECA"));
        DBText_TotalCompra->bind(DS_Ordem, QStringLiteral("Valor Total"));
        DBEdit_ValorComissao->bind(DS_Ordem, QStringLiteral("VALOR_COMISSAO"));
    }

    // The sales contracts of the order.
    Q_ContratoVenda = ConsultaGravavel("Q_ContratoVenda", kSqlContratoVenda, UDT_ContratoVenda);
    Q_ContratoVenda->setPlan(platform::db::Database::Plan::Kept); // the order's rows, by its key
    UDT_ContratoVenda->insertSql = QStringList{kInsereUDTContratoVenda};
    UDT_ContratoVenda->modifySql = QStringList{kAlteraUDTContratoVenda};
    UDT_ContratoVenda->deleteSql = QStringList{kExcluiUDTContratoVenda};
}

// Cuts the callbacks that capture this form, so that a query closing or a grid repainting during
// teardown does not call back into it. It also covers the queries of the payment and discount
// pages, so a new event set on any of these queries has to be cleared here too.
void TF_OrdemCompraDetalhe::DesligaItensPagamentoDescontos()
{
    for (Query *q : {Q_ItemOrdemCompra, Q_FormaPagamento, Q_TabelaDesconto, Q_ContratoVenda}) {
        // A query that was not created has nothing to release.
        if (!q)
            continue;
        q->afterOpen = nullptr;
        q->afterInsert = nullptr;
        q->beforeInsert = nullptr;
        q->beforePost = nullptr;
        q->afterPost = nullptr;
        q->beforeDelete = nullptr;
        q->afterDelete = nullptr;
        q->onCalcFields = nullptr;
    }
    // The payment and discount pages are built on demand, so their grids are asked for only when
    // the page was built.
    for (DBGrid *g : {DBGrid_Itens, PaginaFormaPagamento.built() ? DBGrid_FormaPagamento.get() : nullptr,
                      PaginaTabelaDescontos.built() ? tbvTabelaDesconto.get() : nullptr})
        if (g)
            g->onDrawCell = nullptr;
}

// Returns a null string when the parameters are not open or have no row. A comparison with a code
// is then false: without parameters VALIDAR_COTA_METODO is not "G", and the quota check marks the
// item instead of refusing it.
QString TF_OrdemCompraDetalhe::ParametroCompraTexto(const char *coluna) const
{
    Query *q = ParametroCompra();
    if (!q || !q->active() || q->isEmpty())
        return QString();
    return q->fieldByName(QString::fromLatin1(coluna)).asString();
}

// ---- opening --------------------------------------------------------------------------------------

void TF_OrdemCompraDetalhe::AtivaQuery()
{
    // Closing first makes the open run the statement again with the current order's key. This also
    // replaces the rows in memory with the stored ones, which GravaItemComOrdem relies on after a
    // failed save.
    Q_ItemOrdemCompra->close();
    Q_ItemOrdemCompra->paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO"))
        .setValue(Ordem().fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).value());
    Q_ItemOrdemCompra->open();
}

// Reads the contracts for the key the order has now, so it has to be called again when the form
// moves to another order.
void TF_OrdemCompraDetalhe::AbreContratoVenda()
{
    Q_ContratoVenda->close();
    Q_ContratoVenda->paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO"))
        .setValue(Ordem().fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).value());
    Q_ContratoVenda->open();
}

// ---- add, change, delete ----------------------------------------------------------------------------

namespace {

// The items dialog of one action, released when the action ends (also when it fails).
struct DialogoItens {
    // The dialog is kept in the global F_OrdemCompraItens, where the before-post finds it to ask
    // whether a justification is required. There is room for one dialog at a time: creating a
    // second inside the life of the first would overwrite the pointer.
    explicit DialogoItens(TF_OrdemCompraDetalhe *dono) { F_OrdemCompraItens = ui::create<TF_OrdemCompraItens>(dono); }
    ~DialogoItens()
    {
        // The pointer is cleared after the delete because the before-post tests it for null; a
        // stale pointer would be used when an item is saved outside the dialog.
        delete F_OrdemCompraItens;
        F_OrdemCompraItens = nullptr;
    }
    TF_OrdemCompraItens *operator->() const { return F_OrdemCompraItens; }
};

} // namespace

// Receives the dialog's save as a function and runs it between the order's own save and the
// totals. The caller can add work to the same transaction by wrapping that function, as the change
// of an item does with its audit log.
void TF_OrdemCompraDetalhe::GravaItemComOrdem(const std::function<void()> &gravaItem)
{
    // The order's pending change (saved first, so that a new order exists for its item), the
    // item's save with its checks, and the order's totals and instalments the item moves: one
    // transaction, one commit, when the clerk confirms the item. A cancelled item writes nothing.
    Query &ordem = Ordem();
    AntesDaTransacao();
    try {
        AplicaEmTransacao(
            ordem,
            [&] {
                // An order without a pending change is not posted; the item can then be saved
                // against the stored order.
                if (EmEdicao(&ordem))
                    ordem.post();
            },
            [&](bool excluindo) {
                if (OnCommit)
                    OnCommit(excluindo);
                // The item goes first because the totals are summed from the stored item rows. In
                // the other order the totals would lack the item just added, or still hold its old
                // price.
                gravaItem();
                GravaTotais();
            },
            false, [this] { Altera(); });
    } catch (...) {
        // The item's own save may have taken its change as written: it is read again.
        AtivaQuery();
        // Thrown on, so that the caller does not take the save as done.
        throw;
    }
    // The order goes back into edit after a successful save, so the clerk can continue where they
    // were.
    if (!EmEdicao(&ordem))
        Altera();
    // The totals also move the instalment values, so the payment list is read again to show them.
    AbreFormasPagamento();
}

void TF_OrdemCompraDetalhe::btnIncluiItemClick(QObject *)
{
    // Without a list form behind this one the action does nothing, and the list also decides
    // whether the order's status allows it.
    if (!Lista() || !Lista()->VerificaSituacao(true))
        return;
    if (!btnIncluiItem->isEnabled() || !validarLoteEncerradoComNegociacaoOC())
        return;
    {
        // The inner block ends the dialog's life before the advance payment is refreshed, so
        // F_OrdemCompraItens is null again by then.
        DialogoItens dialogo(this);
        dialogo->AcaoDaOrdem = [this](const std::function<void()> &gravaItem) { GravaItemComOrdem(gravaItem); };
        dialogo->NovoRegistro(*Q_ItemOrdemCompra);
    }
    Ativa_Adiantamento();
}

namespace {

// Describes the current row in one line, for example "Espécie: Boi - Quantidade: 10 - Peso: 15 -
// Valor: 200". It reads the row as it is at the call, so it has to be called before the change or
// deletion it documents.
QString TextoAuditoria(Query &itens)
{
    auto texto = [&itens](const char *c) { return itens.fieldByName(QString::fromUtf8(c)).asString(); };
    return QStringLiteral("Espécie: ") + texto("Espécie do Gado") + QStringLiteral(" - Quantidade: ") +
           texto("Quantidade") + QStringLiteral(" - Peso: ") + texto("Média de Peso") + QStringLiteral(" - Valor: ") +
           texto("Valor Arroba");
}

} // namespace

void TF_OrdemCompraDetalhe::btnAlteraItemClick(QObject *)
{
    // An empty list has no item to change.
    if (!Q_ItemOrdemCompra->active() || Q_ItemOrdemCompra->isEmpty())
        return;
    if (!btnAlteraItem->isEnabled() || !validarLoteEncerradoComNegociacaoOC())
        return;
    // The item as it was, in the audit log of the change that saves it.
    const QString antes = TextoAuditoria(*Q_ItemOrdemCompra);
    {
        DialogoItens dialogo(this);
        // The password is asked for only when the add button is disabled or habilitaBotaoInclui()
        // says so; otherwise the item opens directly. Returning here still releases the dialog,
        // through its destructor.
        if ((!btnIncluiItem->isEnabled() || habilitaBotaoInclui()) && !ValidaAlteracaoValorNegociado())
            return;
        // The old text is captured by value, since this function runs later, when the clerk
        // confirms. The inner function may hold references because GravaItemComOrdem runs it
        // before returning.
        dialogo->AcaoDaOrdem = [this, antes](const std::function<void()> &gravaItem) {
            GravaItemComOrdem([&] {
                // Logged inside the transaction of the item, so a save that fails leaves no audit
                // entry for a change that did not happen.
                GravaLogAuditoria(antes, QStringLiteral("update"), QStringLiteral("F_OrdemCompraItens"));
                gravaItem();
            });
        };
        dialogo->AlteraRegistro(*Q_ItemOrdemCompra);
    }
    Ativa_Adiantamento();
}

void TF_OrdemCompraDetalhe::btnExcluiItemClick(QObject *)
{
    if (!Q_ItemOrdemCompra->active() || Q_ItemOrdemCompra->isEmpty())
        return;
    if (!Lista() || !Lista()->VerificaSituacao(true))
        return;
    if (!btnExcluiItem->isEnabled() || !validarLoteEncerradoComNegociacaoOC())
        return;
    // Taken before the deletion: when the dialog's OnCommit writes the log, the row is no longer
    // there to be read.
    const QString antes = TextoAuditoria(*Q_ItemOrdemCompra);
    AntesDaTransacao();
    {
        // The item's deletion, its audit log, the order's pending change and the totals and
        // instalments the deletion moves: one transaction, one commit.
        DialogoItens dialogo(this);
        dialogo->OnCommit = [this, antes](bool) {
            GravaLogAuditoria(antes, QStringLiteral("delete"), QStringLiteral("F_OrdemCompraItens"));
            // In this mode the totals are recalculated in the order's fields only; the order is
            // not posted or applied here.
            if (NO_Update) {
                CalculaTotais();
                return;
            }
            // The order's pending change with the totals the deletion moves.
            const bool pendente = OrdemEmEdicao();
            // The pending state has to be read before this call, because CalculaTotais itself puts
            // the order into edit and the answer would then be true each time. The order's own
            // OnCommit is passed on only when the clerk had changed the order before the deletion.
            CalculaTotais();
            AplicaEmTransacao(
                Ordem(), [this] { Ordem().post(); }, pendente ? OnCommit : nullptr, false, [] {});
        };
        try {
            dialogo->ExcluiRegistro(*Q_ItemOrdemCompra, true, 0);
        } catch (...) {
            // A failed deletion leaves the order in edit as well, so the form behaves the same
            // whether the item went or not.
            if (!OrdemEmEdicao())
                Altera();
            throw;
        }
    }
    if (!OrdemEmEdicao())
        Altera();
    Ativa_Adiantamento();
}

// Allows a change of the negotiated value after three checks: no active settlement on the order, a
// confirmed login and the employee's permission. The settlement comes first so that nobody types a
// password for an order that cannot be changed anyway. Each refusal returns false, which the
// caller takes as leaving the item untouched.
bool TF_OrdemCompraDetalhe::ValidaAlteracaoValorNegociado()
{
    if (TemAcertoAtivo()) {
        ui::messageDlg(QStringLiteral("Operação não permitida! Já existe(m) acerto(s) relacionado(s) a esta Ordem de "
                                      "Compra!"),
                       ui::MsgType::Warning, ui::mbOK);
        return false;
    }
    QString usuario;
    // Cancelling the login ends the action without a further message from here.
    if (!TF_LoginOrdemCompra::Confirma(this, &usuario))
        return false;
    // The person who typed the password must be the user of this workstation's connection.
    if (usuario.compare(UsuarioBanco(), Qt::CaseInsensitive) != 0) {
        ui::messageDlg(QStringLiteral("Usuário e Senha não conferem!"), ui::MsgType::Warning, ui::mbOK);
        return false;
    }
    Query q(this, Conexao());
    q.setSql(kValidaAlteracaoValorNegociado);
    q.paramByName(QStringLiteral("USUARIO")).setValue(UsuarioBanco());
    q.open();
    // Zero covers both an employee without the permission and a user with no employee record.
    if (q.fieldByName(QStringLiteral("PERMITIDOS")).asInteger() == 0) {
        ui::messageDlg(QStringLiteral("Usuário sem permissão para alterar o Valor e Prazo Negociado! Verifique as "
                                      "permissões no cadastro de funcionário."),
                       ui::MsgType::Warning, ui::mbOK);
        return false;
    }
    return true;
}

// ---- saving an item ---------------------------------------------------------------------------------

void TF_OrdemCompraDetalhe::CopiaCamposItem()
{
    // Copies what the clerk sees into what is saved: 10 in "Quantidade" goes to
    // QUANTIDADE_CABECAS, the parameter of the insert and the update. The captions hold accents
    // and are decoded as UTF-8; the stored names are plain ASCII.
    for (const auto &par : kCamposGravados)
        Q_ItemOrdemCompra->fieldByName(QString::fromLatin1(par[1]))
            .setValue(Q_ItemOrdemCompra->fieldByName(QString::fromUtf8(par[0])).value());
}

// A null description leaves the description field alone. The quota check passes null and lets step
// 8 of the before-post derive the text, while the price bands bring their own. The test is isNull,
// so an empty but non-null string would overwrite the text.
void TF_OrdemCompraDetalhe::DefineSituacaoItem(const QString &situacao, const QString &descricao)
{
    Q_ItemOrdemCompra->fieldByName(QStringLiteral("SITUACAO")).setValue(situacao);
    if (!descricao.isNull())
        Q_ItemOrdemCompra->fieldByName(QStringLiteral("DESCRICAO_SITUACAO")).setValue(descricao);
}

// Runs on each post of an item, whether it comes from the dialog or from other code. A refusal
// leaves by exception, so the post does not happen. The steps build on each other: later ones rely
// on the required fields being filled and on breed and species existing.
void TF_OrdemCompraDetalhe::Q_ItemOrdemCompraBeforePost(platform::db::Dataset &)
{
    Query &itens = *Q_ItemOrdemCompra;
    Query &ordem = Ordem();
    auto campo = [&itens](const char *nome) -> Field & { return itens.fieldByName(QString::fromUtf8(nome)); };
    const bool inserindo = itens.state() == platform::db::DatasetState::Insert;
    const QVariant empresa = ordem.fieldByName(QStringLiteral("Empresa")).value();
    // 1.
    const TComissaoEspecie comissao = ComissaoEspecie(ordem.fieldByName(QStringLiteral("Código Assessor")).asString());
    // 2.
    const std::pair<const char *, const char *> obrigatorios[] = {
        {"CODIGO_RACA", "ATENÇÃO: Raça não informada! "},
        {"Código", "ATENÇÃO: Espécie não informada! "},
        {"Quantidade", "ATENÇÃO: Quantidade não informada! "},
        {"Média de Peso", "ATENÇÃO: Média de peso não informada! "},
        {"Valor Arroba", "ATENÇÃO: Valor unitário não informado! "}};
    // The entries are tested in the order listed and the first one missing stops the save, so the
    // clerk sees one message at a time. Values are trimmed, so blanks count as missing.
    for (const auto &[nome, texto] : obrigatorios)
        if (campo(nome).asString().trimmed().isEmpty())
            Recusa(QString::fromUtf8(texto));
    // 3.
    auto existe = [this](const QString &sql, const QVariant &valor) {
        // Works for any statement that takes VALOR and returns a count as QUANTOS.
        Query q(this, Conexao());
        q.setSql(sql);
        q.paramByName(QStringLiteral("VALOR")).setValue(valor);
        q.open();
        return q.fieldByName(QStringLiteral("QUANTOS")).asInteger() > 0;
    };
    // The breed code must exist before step 5, which turns the code the clerk typed into the id
    // that is stored.
    if (!existe(kItemOrdemCompraBeforePost, campo("CODIGO_RACA").value()))
        Recusa(QStringLiteral("Atenção: Raça não cadastrada!"));
    if (!existe(kItemOrdemCompraBeforePost2, campo("Código").value()))
        Recusa(QStringLiteral("Atenção: Espécie não cadastrada!"));
    // 4.
    const bool trocouEspecie = !inserindo && campo("Código").value() != campo("Código").oldValue();
    // An item that keeps its species is not checked again. Changing only the price of item 7 skips
    // the query; changing its species from 3 to 5 looks for another item with species 5.
    if (inserindo || trocouEspecie) {
        Query q(this, Conexao());
        q.setSql(kItemOrdemCompraBeforePost3);
        q.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setValue(campo("ID_ORDEM_COMPRA_GADO").value());
        q.paramByName(QStringLiteral("ID_ESPECIE_GADO")).setValue(campo("Código").value());
        q.paramByName(QStringLiteral("ID_ITEM_ORDEM_COMPRA_GADO")).setValue(campo("ID_ITEM_ORDEM_COMPRA_GADO").value());
        q.open();
        if (q.fieldByName(QStringLiteral("QUANTOS")).asInteger() > 0)
            Recusa(QStringLiteral("Atenção: A espécie informada já foi cadastrada para esta ordem de compra."),
                   ui::MsgType::Error);
    }
    // 5.
    campo("ID_RACA").setValue(BuscaValor(QStringLiteral("ZORVA_PEC.raca"), QStringLiteral("id_raca"),
                                         QStringLiteral("codigo_raca"), campo("CODIGO_RACA").value()));
    // 6.
    {
        // A list price for the order's state and the species replaces whatever the field held.
        // Without one the typed value stays, and the totals query makes the same choice: the list
        // first, then the item's own value.
        Query q(this, Conexao());
        q.setSql(kItemOrdemCompraBeforePost4);
        q.paramByName(QStringLiteral("UF")).setValue(ordem.fieldByName(QStringLiteral("UF")).value());
        q.paramByName(QStringLiteral("ID_ESPECIE_GADO")).setValue(campo("Código").value());
        q.open();
        if (!q.isEmpty())
            campo("Valor Pauta").setValue(q.fieldByName(QStringLiteral("VALOR")).value());
    }
    // 7.
    const int validarCota = ParametroCompraInt("VALIDAR_COTA_OC");
    // VALIDAR_COTA_OC picks the check: 1 compares with the daily quota, 2 with the price table
    // when INFORMAR_PRECO_TABELA_OC is 0, or with the order's negotiated prices when it is 1. Any
    // other combination checks no price and leaves the status as it is.
    const int precoTabela = ParametroCompraInt("INFORMAR_PRECO_TABELA_OC");
    if (validarCota == 1)
        ValidaCotaItem();
    else if (validarCota == 2 && precoTabela == 0)
        ValidaPrecoOriginacaoItem();
    else if (validarCota == 2 && precoTabela == 1)
        ValidaPrecoNegociadoItem();
    // 8.
    if (validarCota != 2) {
        // The quota check sets only the code, so the text for the grid is derived here. With
        // parameter 2 the step is skipped, because TresFaixas has already set both and its codes
        // would be described wrongly here.
        const QString s = campo("SITUACAO").asString();
        campo("DESCRICAO_SITUACAO")
            .setValue(s == QLatin1String("O")   ? QStringLiteral("Ok")
                      : s == QLatin1String("L") ? QStringLiteral("Liberado")
                                                : QStringLiteral("Ag. Liberação"));
    }
    // 9. Inside the item's own transaction: the discount rows change only with the item.
    if (ParametroCompraInt("CONTROLE_DESCONTO") == 1) {
        // The new species gets its discount rows even though the item is not stored yet; the
        // statement needs only the order, the species and the company.
        if (inserindo) {
            IncluiDescontoEspecie(campo("ID_ORDEM_COMPRA_GADO").value(), campo("Código").value(), empresa);
        } else if (trocouEspecie) {
            // On a change of species from 3 to 5, the discounts of 3 go first, found through the
            // old value, and those of 5 are added next. Using the current value here would remove
            // the rows of the new species and leave the old ones behind.
            RemoveDescontoEspecie(campo("ID_ITEM_ORDEM_COMPRA_GADO").value(), campo("ID_ORDEM_COMPRA_GADO").value(),
                                  campo("Código").oldValue(), empresa);
            IncluiDescontoEspecie(campo("ID_ORDEM_COMPRA_GADO").value(), campo("Código").value(), empresa);
        }
    }
    // 10.
    if (F_OrdemCompraItens && !vLiberandoFaturamento && F_OrdemCompraItens->MostraJustificativa() &&
        campo("JUSTIFICATIVA").asString().trimmed().isEmpty())
        Recusa(QStringLiteral("É necessário informar uma Justificativa para a inclusão do item!"));
    // 11.
    {
        // The species needs at least one weighing classification in the order's company. The
        // discount rows are reached through the same classification table, so a species without
        // one has no discounts to offer either.
        Query q(this, Conexao());
        q.setSql(kItemOrdemCompraBeforePost5);
        q.paramByName(QStringLiteral("ID_ESPECIE_GADO")).setValue(campo("Código").value());
        q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(empresa);
        q.open();
        if (q.fieldByName(QStringLiteral("QUANTOS")).asInteger() == 0)
            Recusa(QStringLiteral("Atenção! Não existe classificação pesagem para a Espécie Informada!"));
    }
    // 12.
    if (comissao.utiliza == 1 && campo("ALIQUOTA_COMISSAO").isNull())
        campo("ALIQUOTA_COMISSAO")
            .setAsDecimal(aliquotaComissaoEspecie(comissao.idEspecieComissao, campo("Código").asInteger()));
    // Copied last, because step 6 may have replaced the list price. An earlier copy would save the
    // value from before the lookup while the grid shows the new one.
    CopiaCamposItem();
}

// Compares the unit price with the day's quota, raised or lowered by a release for this order. The
// method parameter decides what an excess means: "G" refuses the item, any other value saves it
// with status "A", awaiting release.
void TF_OrdemCompraDetalhe::ValidaCotaItem()
{
    Query &itens = *Q_ItemOrdemCompra;
    Query &ordem = Ordem();
    // The parameter chooses the day: the order's date when it is not zero, the slaughter date when
    // it is. Quota and release are looked up with the same day, so they always belong together.
    const QVariant data = ParametroCompraInt("COTA_ABATE_DATA_DIGITACAO") != 0
                              ? ordem.fieldByName(QStringLiteral("Data")).value()
                              : ordem.fieldByName(QStringLiteral("Data Abate")).value();
    const QVariant empresa = ordem.fieldByName(QStringLiteral("Empresa")).value();
    const QVariant especie = itens.fieldByName(QStringLiteral("Código")).value();
    const QString forma = itens.fieldByName(QStringLiteral("FORMA_PAGAMENTO")).asString();
    // 1.
    Query cota(this, Conexao());
    cota.setSql(kCota);
    cota.paramByName(QStringLiteral("DATA")).setValue(data);
    cota.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(empresa);
    cota.paramByName(QStringLiteral("ID_ESPECIE_GADO")).setValue(especie);
    cota.paramByName(QStringLiteral("UF")).setValue(ordem.fieldByName(QStringLiteral("UF")).value());
    cota.open();
    const bool temCota = !cota.isEmpty();
    // A missing quota leaves both prices at zero. Zero is not enough to recognise it, so temCota
    // is kept and tested separately below.
    const Currency precoVista = temCota ? cota.fieldByName(QStringLiteral("PRECO_AVISTA")).asCurrency() : Currency();
    const Currency precoPrazo = temCota ? cota.fieldByName(QStringLiteral("PRECO_APRAZO")).asCurrency() : Currency();
    Currency limiteVista = precoVista, limitePrazo = precoPrazo;
    // 2.
    Query liberacao(this, Conexao());
    liberacao.setSql(kLiberacao);
    liberacao.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(empresa);
    liberacao.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO"))
        .setValue(ordem.fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).value());
    liberacao.paramByName(QStringLiteral("ID_ESPECIE_GADO")).setValue(especie);
    liberacao.paramByName(QStringLiteral("FORMA_PAGAMENTO")).setValue(forma);
    liberacao.paramByName(QStringLiteral("DATA")).setValue(data);
    liberacao.open();
    if (!liberacao.isEmpty()) {
        // A release replaces the limit of its own payment form only. The quota price is kept
        // beside it, because the status depends on whether the price needed the release.
        const Currency liberado = liberacao.fieldByName(QStringLiteral("VALOR_ARROBA_LIBERADO")).asCurrency();
        if (liberacao.fieldByName(QStringLiteral("FORMA_PAGAMENTO")).asString() == QLatin1String("VI"))
            limiteVista = liberado;
        else
            limitePrazo = liberado;
    }
    const Currency valor = itens.fieldByName(QStringLiteral("Valor Arroba")).asCurrency();
    const bool vista = forma == QLatin1String("VI"), prazo = forma == QLatin1String("PR");
    // With a cash quota of 200 and a release of 210, a price of 198 gives "O" and 205 gives "L",
    // as it passes only through the release; 215 exceeds the limit and is refused or marked "A"
    // below. A form other than "VI" is compared with the term price.
    const QString propria = valor > (vista ? precoVista : precoPrazo) ? QStringLiteral("L") : QStringLiteral("O");
    // 3.
    if (ParametroCompraTexto("VALIDAR_COTA_METODO") == QLatin1String("G")) {
        // Under this method a day without a quota stops the save, whatever the price is and even
        // if a release exists.
        if (!temCota)
            Recusa(QStringLiteral("Não existe Cota para esta data! "));
        if (vista && valor > limiteVista)
            Recusa(QStringLiteral("Valor ultrapassa a Cota! O Valor à Vista permitido é ") +
                   platform::formatCurrency(QStringLiteral("###,###0.00"), limiteVista));
        if (prazo && valor > limitePrazo)
            Recusa(QStringLiteral("Valor ultrapassa a Cota! O Valor à Prazo permitido é ") +
                   platform::formatCurrency(QStringLiteral("###,###0.00"), limitePrazo));
        DefineSituacaoItem(propria, QString());
        return;
    }
    // 4.
    if (!temCota || (vista && valor > limiteVista) || (prazo && valor > limitePrazo))
        DefineSituacaoItem(QStringLiteral("A"), QString());
    else
        DefineSituacaoItem(propria, QString());
}

// Sorts the unit price into one of three bands and refuses nothing. With a base of 200 and a
// margin of 10, a price up to 200 is "PO", above that up to 210 is "DM", and 210.01 is "AM". Both
// limits belong to the lower band.
void TF_OrdemCompraDetalhe::TresFaixas(Currency base, Currency margem)
{
    const Currency valor = Q_ItemOrdemCompra->fieldByName(QStringLiteral("Valor Arroba")).asCurrency();
    if (valor <= base)
        DefineSituacaoItem(QStringLiteral("PO"), QStringLiteral("Preço Ok"));
    else if (valor <= base + margem)
        DefineSituacaoItem(QStringLiteral("DM"), QStringLiteral("Preço Dentro da Margem"));
    else
        DefineSituacaoItem(QStringLiteral("AM"), QStringLiteral("Preço Acima da Margem"));
}

// Uses the price table chosen in the order. A species missing from that table is refused, and so
// is every species when the order has no table, since a null id matches no row.
void TF_OrdemCompraDetalhe::ValidaPrecoOriginacaoItem()
{
    Query &itens = *Q_ItemOrdemCompra;
    const QVariant tabela = Ordem().fieldByName(QStringLiteral("ID_PRECO_ORIGINACAO")).value();
    Query q(this, Conexao());
    q.setSql(kValidaPrecoOriginacaoItem);
    q.paramByName(QStringLiteral("ID_PRECO_ORIGINACAO")).setValue(tabela);
    q.paramByName(QStringLiteral("ID_ESPECIE_GADO")).setValue(itens.fieldByName(QStringLiteral("Código")).value());
    q.open();
    if (q.isEmpty())
        Recusa(QStringLiteral("Atenção! Espécie ") + itens.fieldByName(QStringLiteral("Código")).asString() +
               QLatin1Char('-') + itens.fieldByName(QStringLiteral("Espécie do Gado")).asString() +
               QStringLiteral(" não localizada na Tabela de Preço Originação ") + tabela.toString() +
               QStringLiteral(" - ") +
               BuscaValor(QStringLiteral("ZORVA_PEC.preco_originacao"), QStringLiteral("descricao"),
                          QStringLiteral("id_preco_originacao"), tabela)
                   .toString());
    // Recusa does not return, so a row is certain to be there when the two prices are read.
    TresFaixas(q.fieldByName(QStringLiteral("VALOR_BASE")).asCurrency(),
               q.fieldByName(QStringLiteral("VALOR_MARGEM_NEGOCIACAO")).asCurrency());
}

// Returns nothing when the order has no negotiated price for the species, and leaves the reaction
// to the caller: the item check refuses the save.
std::optional<TF_OrdemCompraDetalhe::PrecoNegociadoEspecie>
TF_OrdemCompraDetalhe::PrecoNegociado(const QVariant &id_especie_gado)
{
    Query q(this, Conexao());
    q.setSql(kPrecoNegociado);
    q.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO"))
        .setValue(Ordem().fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).value());
    q.paramByName(QStringLiteral("ID_ESPECIE_GADO")).setValue(id_especie_gado);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    return PrecoNegociadoEspecie{q.fieldByName(QStringLiteral("VALOR_TABELA")).asCurrency(),
                                 q.fieldByName(QStringLiteral("VALOR_NEGOCIADO")).asCurrency(),
                                 q.fieldByName(QStringLiteral("VALOR_MARGEM_NEGOCIACAO")).asCurrency()};
}

void TF_OrdemCompraDetalhe::ValidaPrecoNegociadoItem()
{
    const auto preco = PrecoNegociado(Q_ItemOrdemCompra->fieldByName(QStringLiteral("Código")).value());
    if (!preco)
        Recusa(QStringLiteral("Atenção! Espécie não informada em \"Preços Negociados\""));
    // The bands are drawn around the table price with the margin of the price table. The
    // negotiated price in the same structure plays no part in this status.
    TresFaixas(preco->valorTabela, preco->margem);
}

// Runs while the item is still stored, which is why RemoveDescontoEspecie has to be told its id.
// The old values are passed so that an unsaved edit of the species cannot direct the removal to
// the wrong discounts.
void TF_OrdemCompraDetalhe::Q_ItemOrdemCompraBeforeDelete(platform::db::Dataset &)
{
    // Without discount control the order has no discount rows to maintain here, matching step 9 of
    // the before-post.
    if (ParametroCompraInt("CONTROLE_DESCONTO") != 1)
        return;
    Query &itens = *Q_ItemOrdemCompra;
    RemoveDescontoEspecie(itens.fieldByName(QStringLiteral("ID_ITEM_ORDEM_COMPRA_GADO")).oldValue(),
                          itens.fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).oldValue(),
                          itens.fieldByName(QStringLiteral("Código")).oldValue(),
                          Ordem().fieldByName(QStringLiteral("Empresa")).value());
}

// ---- discount-table upkeep ---------------------------------------------------------------------------

void TF_OrdemCompraDetalhe::IncluiDescontoEspecie(const QVariant &id_ordem_compra_gado, const QVariant &id_especie_gado,
                                                  const QVariant &codigo_empresa)
{
    Query q(this, Conexao());
    // The statement skips discounts the order already has, so calling it twice for the same
    // species adds nothing and keeps percentages already stored for the order.
    q.setSql(kIncluiDescontoEspecie);
    q.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setValue(id_ordem_compra_gado);
    q.paramByName(QStringLiteral("ID_ESPECIE_GADO")).setValue(id_especie_gado);
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(codigo_empresa);
    platform::db::Transaction t(q.database());
    // If the insert fails, the commit is not reached and the exception goes up through the
    // before-post, so the item is not posted either.
    q.execSQL();
    t.commit();
    // The discount list is read again, because the rows were written past its query.
    AbreTabelaDesconto();
}

void TF_OrdemCompraDetalhe::RemoveDescontoEspecie(const QVariant &id_item_ordem_compra_gado,
                                                  const QVariant &id_ordem_compra_gado, const QVariant &id_especie_gado,
                                                  const QVariant &codigo_empresa)
{
    Query q(this, Conexao());
    // Nothing is deleted while another item of the order has the species, so the callers need not
    // test that themselves.
    q.setSql(kRemoveDescontoEspecie);
    q.paramByName(QStringLiteral("ID_ITEM_ORDEM_COMPRA_GADO")).setValue(id_item_ordem_compra_gado);
    q.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setValue(id_ordem_compra_gado);
    q.paramByName(QStringLiteral("ID_ESPECIE_GADO")).setValue(id_especie_gado);
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(codigo_empresa);
    platform::db::Transaction t(q.database());
    q.execSQL();
    t.commit();
    AbreTabelaDesconto();
}

// ---- totals and commission ------------------------------------------------------------------------------

void TF_OrdemCompraDetalhe::GravaTotais()
{
    // In the transaction of the item's change, whose end commits the order's cache: the order's
    // stored totals are those of its stored items and instalments, also when the clerk then
    // leaves the order without saving it.
    Query &ordem = Ordem();
    // The sum is taken from the database, so the item must have been written before this call;
    // GravaItemComOrdem keeps that order.
    CalculaTotais();
    if (EmEdicao(&ordem)) {
        // The post moves the totals into the order's cache and applyUpdates writes them. With only
        // the post, the stored order would keep its old totals until it is next saved.
        ordem.post();
        ordem.applyUpdates();
    }
}

// Fills the order's totals from its stored items, not from the rows on the screen. An order
// without items gets zeros, so deleting the last item clears the totals.
void TF_OrdemCompraDetalhe::CalculaTotais()
{
    Query &ordem = Ordem();
    Query q(this, Conexao());
    q.setSql(kCalculaTotais);
    q.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO"))
        .setValue(ordem.fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).value());
    q.open();
    // The fields can be set only in edit. The method does not post, so the caller has to save the
    // order or expect it to be left with a pending change.
    if (!EmEdicao(&ordem))
        ordem.edit();
    auto valor = [&q](const char *c) { return q.fieldByName(QString::fromLatin1(c)).asCurrency(); };
    // Only the amounts are filled and the rates are set to zero: the sums can join items with
    // different ICMS reductions, so one rate would not explain them.
    ordem.fieldByName(QStringLiteral("ALIQUOTA_FUNRURAL")).setAsCurrency(Currency());
    ordem.fieldByName(QStringLiteral("VALOR_FUNRURAL")).setAsCurrency(valor("FUNRURAL"));
    ordem.fieldByName(QStringLiteral("ALIQUOTA_ICMS")).setAsCurrency(Currency());
    ordem.fieldByName(QStringLiteral("REDUCAO_ICMS")).setAsCurrency(Currency());
    ordem.fieldByName(QStringLiteral("VALOR_ICMS")).setAsCurrency(valor("ICMS"));
    ordem.fieldByName(QStringLiteral("Valor Total")).setAsCurrency(valor("TOTAL"));
    ordem.fieldByName(QStringLiteral("CABECA")).setValue(q.fieldByName(QStringLiteral("CABECAS")).asInteger());
    ordem.fieldByName(QStringLiteral("TOTAL_PAUTA")).setAsCurrency(valor("TOTAL_PAUTA"));
    // Comes last because the instalments are worked out from the order's values set above.
    GravaValoresParcelas();
}

void TF_OrdemCompraDetalhe::DigitaValorComissao()
{
    // Label and field switch together on digita_comissao, so this has to be called again when that
    // flag changes.
    Label_ValorComissao->setVisible(digita_comissao);
    DBEdit_ValorComissao->setVisible(digita_comissao);
}

void TF_OrdemCompraDetalhe::HabilitaValorComissao(bool habilita)
{
    // Asks whether the field would show once the form does, which also works before the form is on
    // the screen. Orders that do not use the field leave it as it is.
    if (!DBEdit_ValorComissao->isVisibleTo(this))
        return;
    DBEdit_ValorComissao->setEnabled(habilita);
    // The background follows the state, with the window colour marking a field that cannot be
    // typed in.
    platform::controls::paintField(DBEdit_ValorComissao, habilita ? QPalette::Base : QPalette::Window);
}

// The unit's statements, which the statement check prepares.
ZORVA_SQL_UNIT({"kSqlItens", kSqlItens}, {"kSqlContratoVenda", kSqlContratoVenda},
               {"kInsereUDTItemOrdemCompra", kInsereUDTItemOrdemCompra},
               {"kAlteraUDTItemOrdemCompra", kAlteraUDTItemOrdemCompra},
               {"kExcluiUDTItemOrdemCompra", kExcluiUDTItemOrdemCompra},
               {"kInsereUDTContratoVenda", kInsereUDTContratoVenda},
               {"kAlteraUDTContratoVenda", kAlteraUDTContratoVenda},
               {"kExcluiUDTContratoVenda", kExcluiUDTContratoVenda},
               {"kValidaAlteracaoValorNegociado", kValidaAlteracaoValorNegociado},
               {"kItemOrdemCompraBeforePost", kItemOrdemCompraBeforePost},
               {"kItemOrdemCompraBeforePost2", kItemOrdemCompraBeforePost2},
               {"kItemOrdemCompraBeforePost3", kItemOrdemCompraBeforePost3},
               {"kItemOrdemCompraBeforePost4", kItemOrdemCompraBeforePost4},
               {"kItemOrdemCompraBeforePost5", kItemOrdemCompraBeforePost5}, {"kCota", kCota},
               {"kLiberacao", kLiberacao}, {"kValidaPrecoOriginacaoItem", kValidaPrecoOriginacaoItem},
               {"kPrecoNegociado", kPrecoNegociado}, {"kRemoveDescontoEspecie", kRemoveDescontoEspecie},
               {"kCalculaTotais", kCalculaTotais}, {"kIncluiDescontoEspecie", kIncluiDescontoEspecie});
