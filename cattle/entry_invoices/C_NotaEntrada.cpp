/*
 * Builds the list window of entry invoices: the SQL it works with, the queries that hold it, the
 * filter bar, the grid and the event wiring. Related statements are composed from shared fragments
 * whose %1, %2 and %3 markers take a condition or a column, so a change in a fragment reaches
 * every query made from it. The list is edited through cached updates, and its insert and update
 * statements come from one column list, which must agree with the columns the list selects. The
 * constructor makes the widgets before it configures or connects them, and the destructor detaches
 * handlers that refer to the window. The registration at the end lets the statement check prepare
 * the same texts.
 */
#include "C_NotaEntrada.h"

#include "NumeracaoNotaEntrada.h"
#include "controls/DBComboBox.h"
#include "controls/DBGrid.h"
#include "controls/ToolBar.h"
#include "core/TextConstant.h"
#include "db/Componentes.h"
#include "db/SqlRegistry.h"
#include "textprint/TextPrinter.h"
#include "ui/Guard.h"
#include "ui/LayoutBuilder.h"

namespace {
// The unit's statements.
constexpr platform::TextConstant kEmpresa = uR"SQL(SELECT /*PRG# 3336*/
       e.codigo_empresa,
       '(' || trim(to_char(e.codigo_empresa, '09')) || ') ' || e.razao_social AS razao_social
  FROM zorva_fis.empresa e
 WHERE zorva.permissao_empresa(e.codigo_empresa) = 1
 ORDER BY e.razao_social)SQL";
// The label is always eight characters long, because rpad fills a short text and cuts a long one:
// 'Fun' becomes 'FUN' plus five blanks, and null becomes eight blanks.
constexpr platform::TextConstant kParametros = uR"SQL(SELECT /*PRG# 3336*/ p.*,
       rpad(upper(coalesce(p.descricao_funrural, '')), 8) AS descricao_funrural_formatada
  FROM zorva_pec.parametros p
 WHERE p.codigo_empresa = :codigo_empresa)SQL";
constexpr platform::TextConstant kParametroVendas = uR"SQL(SELECT /*PRG# 3336*/ p.*
  FROM zorva_ven.parametros p
 WHERE p.codigo_empresa = :codigo_empresa)SQL";
constexpr platform::TextConstant kUFEmpresa = uR"SQL(SELECT /*PRG# 3336*/ e.uf
  FROM zorva_fis.empresa e
 WHERE e.codigo_empresa = :codigo_empresa)SQL";
// The property's data win over the person's for the tax number, address, district and postal code.
// The city is found through the property's postal code alone, so without a property it is null
// while the state still falls back to the person. The 'g' flag strips every non-digit from the tax
// number, '12.345' giving '12345'. The settlement's 'C' test stands in the join and not in WHERE;
// moved there, it would drop invoices without such a settlement instead of giving them null
// amounts.
constexpr platform::TextConstant kImpressaoNota = uR"SQL(SELECT /*PRG# 3336*/ n.*,
       to_char(ent.codigo_entidade, 'FM00000000') AS codigo_entidade_formatado,
       ent.nome AS nome_pecuarista,
       coalesce(pc.tipo_pessoa, ent.tipo_entidade) AS tipo_pessoa,
       regexp_replace(CASE WHEN pr.cnpj_propriedade IS NOT NULL THEN pr.cnpj_propriedade
                           ELSE ent.cpf_cnpj END, '[^0-9]', '', 'g') AS cpf_cnpj,
       coalesce(pr.endereco, ent.endereco) AS endereco,
       coalesce(cep.bairro, ent.bairro) AS bairro,
       coalesce(pr.cep, ent.cep) AS cep,
       ci.descricao AS cidade,
       coalesce(ci.uf, ent.uf) AS uf_pecuarista,
       a.valor_bruto, a.valor_funrural, a.valor_adiantamento, a.valor_liquido,
       zorva_mat.f_natureza_operacao(n.sequencial_nota_entrada) AS natureza_operacao,
       zorva_mat.natureza_devolucao(n.sequencial_nota_entrada) AS natureza_devolucao
  FROM zorva_mat.nota_entrada n
  LEFT JOIN zorva_mat.fornecedor f ON f.codigo_fornecedor = n.codigo_fornecedor
  LEFT JOIN zorva_ven.entidade ent ON ent.id_entidade = f.id_entidade
  LEFT JOIN zorva_pec.pecuarista pc ON pc.id_entidade = ent.id_entidade
  LEFT JOIN zorva_pec.propriedade_rural pr ON pr.id_propriedade_rural = n.id_propriedade_rural
  LEFT JOIN zorva_fin.cep cep ON cep.cep = pr.cep
  LEFT JOIN zorva_fin.cidade ci ON ci.id_cidade = cep.codigo_cidade
  LEFT JOIN zorva_pec.acerto a ON a.sequencial_nota_entrada = n.sequencial_nota_entrada AND a.situacao_acerto = 'C'
 WHERE n.sequencial_nota_entrada = :SEQUENCIAL_NOTA_ENTRADA)SQL";
// Unit, ICMS rate and tax situation are constants here, where kItemDescricaoNota reads them from
// the row. The inner join leaves out an item whose species is not found.
constexpr platform::TextConstant kItemNota = uR"SQL(SELECT /*PRG# 3336*/
       e.descricao AS especie, 'CBS' AS unidade, i.quantidade, i.valor_unitario, i.valor_total,
       0 AS aliquota_icms, '090' AS situacao_tributaria
  FROM zorva_pec.item_especie_nota i
  JOIN zorva_pec.especie_gado e ON e.id_especie_gado = i.id_especie_gado
 WHERE i.sequencial_nota_entrada = :SEQUENCIAL_NOTA_ENTRADA
 ORDER BY i.id_item_especie_nota)SQL";
// Unit code '0' is turned into null, so it reads like an item without a unit.
constexpr platform::TextConstant kItemDescricaoNota = uR"SQL(SELECT /*PRG# 3336*/
       i.descricao, i.peso,
       CASE WHEN i.codigo_unidade_medida = '0' THEN NULL ELSE i.codigo_unidade_medida END AS unidade,
       i.quantidade, i.valor_unitario, i.valor_total, i.aliquota_icms, i.situacao_tributaria,
       i.aliquota_ipi, i.valor_ipi
  FROM zorva_pec.item_descricao_nota i
 WHERE i.sequencial_nota_entrada = :SEQUENCIAL_NOTA_ENTRADA
 ORDER BY i.id_item_descricao_nota)SQL";
// The producer invoices are cut to 70 characters, so a long list can end in the middle of a
// number; it is a text to show, not one to parse.
constexpr platform::TextConstant kAcerto = uR"SQL(SELECT /*PRG# 3336*/
       a.id_acerto, a.id_ordem_compra_gado, a.id_propriedade_rural, ent.nome AS pecuarista,
       pr.descricao AS propriedade_rural, a.valor_bruto, a.icms_origem, a.valor_funrural,
       a.valor_adiantamento, a.valor_despesas, a.valor_liquido, a.valor_bonus_fidelidade,
       a.valor_bonus_qualidade,
       substr(zorva_pec.pkg_lote_abate__notas_fiscais(a.id_ordem_compra_gado), 1, 70) AS notas_produtor
  FROM zorva_pec.acerto a
  LEFT JOIN zorva_pec.propriedade_rural pr ON pr.id_propriedade_rural = a.id_propriedade_rural
  LEFT JOIN zorva_ven.entidade ent ON ent.id_entidade = pr.id_entidade
 WHERE a.sequencial_nota_entrada = :SEQUENCIAL_NOTA_ENTRADA
   AND a.situacao_acerto = 'C')SQL";
// Looks the titles up with IN rather than a join, so a title named by two payment lines still
// comes once and the rows hold nothing but the title's own columns.
constexpr platform::TextConstant kUpdateTitulo = uR"SQL(SELECT /*PRG# 3336*/ t.*
  FROM zorva_fin.titulo_pagar t
 WHERE t.sequencial_titulo_pagar IN (SELECT fp.sequencial_titulo_pagar FROM zorva_pec.acerto_forma_pagamento fp
                                      WHERE fp.id_acerto = :ID_ACERTO))SQL";
// Freight type 'C' gives 1 and 'F' gives 2; with another type or null, an own truck gives 1 and a
// carrier gives 2. The linhas column counts the order's receptions without the property condition:
// an order with three receptions, one of them from the invoice's property, gives a single row with
// linhas = 3.
constexpr platform::TextConstant kTranspOC = uR"SQL(SELECT /*PRG# 3336*/
       coalesce(t.razao_social, 'PROPRIO') AS razao_social_transportadora,
       coalesce(t.cnpj, '.') AS cnpj_transportadora,
       CASE n.tipo_frete WHEN 'C' THEN 1 WHEN 'F' THEN 2
            ELSE CASE WHEN t.razao_social IS NULL THEN 1 ELSE 2 END END AS frete_conta,
       r.placa_caminhao AS placa,
       (SELECT sum(ir.quantidade) FROM zorva_pec.item_recebimento_gado ir
         WHERE ir.id_recebimento_gado = r.id_recebimento_gado) AS quantidade,
       (SELECT count(*) FROM zorva_pec.recebimento_gado r2
          JOIN zorva_mat.nota_entrada n2 ON n2.id_ordem_compra_gado = r2.id_ordem_compra_gado
         WHERE n2.sequencial_nota_entrada = :SEQUENCIAL_NOTA_ENTRADA) AS linhas
  FROM zorva_mat.nota_entrada n
  JOIN zorva_pec.recebimento_gado r ON r.id_ordem_compra_gado = n.id_ordem_compra_gado
  LEFT JOIN zorva_ven.transportadora t ON t.sequencial_transportadora = r.sequencial_transportadora
 WHERE n.sequencial_nota_entrada = :SEQUENCIAL_NOTA_ENTRADA
   AND (r.id_propriedade_rural = n.id_propriedade_rural OR n.id_propriedade_rural IS NULL)
 ORDER BY r.id_recebimento_gado)SQL";
// The window count repeats the number of lots on each row. An order without lots in a settlement
// gives no row at all, so the total is not available as 0.
constexpr platform::TextConstant kLoteAbate = uR"SQL(SELECT /*PRG# 3336*/ l.id_lote_abate, l.numero_lote,
       l.integral, count(*) OVER () AS quantidade
  FROM zorva_pec.lote_abate l
 WHERE l.id_ordem_compra_gado = :id_ordem_compra_gado
   AND l.id_acerto IS NOT NULL
 ORDER BY l.numero_lote)SQL";
// DISTINCT gives one row per price species, however many lots and prices of the settlement use it.
constexpr platform::TextConstant kLoteAbatePreco = uR"SQL(SELECT /*PRG# 3336*/ DISTINCT lp.especie_pauta
  FROM zorva_pec.lote_abate_preco lp
  JOIN zorva_pec.acerto_lote al ON al.id_lote_abate = lp.id_lote_abate
 WHERE al.id_acerto = :ID_ACERTO)SQL";
constexpr platform::TextConstant kFatura = uR"SQL(SELECT /*PRG# 3336*/
       t.numero_titulo, t.data_vencimento, t.valor
  FROM zorva_fin.titulo_pagar t
 WHERE t.sequencial_nota_entrada = :sequencial_nota_entrada
   AND t.especie_titulo = 'TIT'
 ORDER BY t.data_vencimento)SQL";
// Ends inside its WHERE clause and has no ORDER BY, because sqlQ_Titulo_Pagar and
// sqlQ_TituloPagarGeral append to it. The currency sign is that of the invoice's index, which is
// why the invoice is joined.
constexpr platform::TextConstant kTitulos = uR"SQL(SELECT /*PRG# 3336*/
       t.sequencial_titulo_pagar, t.numero_titulo, t.descricao, i.sigla AS mascara_indice,
       t.valor AS valor_liquido, t.data_vencimento, f.razao_social AS fornecedor,
       e.razao_social AS empresa, t.especie_titulo, t.codigo_banco
  FROM zorva_fin.titulo_pagar t
  JOIN zorva_mat.nota_entrada n ON n.sequencial_nota_entrada = t.sequencial_nota_entrada
  LEFT JOIN zorva_fin.indice i ON i.codigo_indice = n.codigo_indice
  LEFT JOIN zorva_mat.fornecedor f ON f.codigo_fornecedor = t.codigo_fornecedor
  LEFT JOIN zorva_fis.empresa e ON e.codigo_empresa = t.codigo_empresa
 WHERE t.sequencial_nota_entrada = :SEQUENCIAL_NOTA_ENTRADA)SQL";
// The nature of operation is stored as a number with an optional decimal. A whole 1901 is written
// '1901', and 1949.1 takes the other branch and is written '1949.1'. Further decimals would be
// rounded to one by the mask.
constexpr platform::TextConstant kTributacao = uR"SQL(SELECT /*PRG# 3336*/
       v.*,
       CASE v.tipo_imposto WHEN 1 THEN 'ICMS' ELSE 'IPI' END AS imposto,
       CASE WHEN v.codigo_natureza_operacao = trunc(v.codigo_natureza_operacao)
            THEN trim(to_char(v.codigo_natureza_operacao, '9999'))
            ELSE trim(to_char(v.codigo_natureza_operacao, '9999.9')) END AS natureza
  FROM zorva_mat.v_tributacao_entrada v
 WHERE v.sequencial_nota_entrada = :sequencial_nota_entrada
   AND v.tipo_imposto IN (1, 2)
 ORDER BY v.tipo_imposto, v.tipo_tributacao)SQL";
constexpr platform::TextConstant kImpostoRenda = uR"SQL(SELECT /*PRG# 3336*/
       (SELECT coalesce(sum(t.imposto_creditado), 0) FROM zorva_mat.tributacao_entrada t
         WHERE t.sequencial_nota_entrada = :sequencial_nota_entrada AND t.tipo_imposto = 5) AS valor_irrf,
       (SELECT coalesce(sum(t.imposto_creditado), 0) FROM zorva_mat.tributacao_entrada t
         WHERE t.sequencial_nota_entrada = :sequencial_nota_entrada AND t.tipo_imposto = 11) AS valor_csll,
       (SELECT coalesce(sum(t.imposto_creditado), 0) FROM zorva_mat.tributacao_entrada t
         WHERE t.sequencial_nota_entrada = :sequencial_nota_entrada AND t.tipo_imposto = 7) AS valor_funrural,
       (SELECT max(trim(to_char(t.aliquota, 'FM990D00'))) || '%' FROM zorva_mat.tributacao_entrada t
         WHERE t.sequencial_nota_entrada = :sequencial_nota_entrada AND t.tipo_imposto = 7) AS aliquota_funrural,
       (SELECT coalesce(sum(t.imposto_creditado), 0) FROM zorva_mat.tributacao_entrada t
         WHERE t.sequencial_nota_entrada = :sequencial_nota_entrada AND t.tipo_imposto = 6) AS valor_inss,
       'Retenção de IRRF e CSLL conf. MP Nº232, de 30/12/2004 conforme art. 6º.' AS observacao)SQL";
// The plate depends on the number of weighings of the order: none gives null, one gives its plate
// and two or more give 'DVS', even when the same truck was weighed twice. Weights are summed over
// all weighings, while the quantity comes from the invoice's species items.
constexpr platform::TextConstant kTransportadora = uR"SQL(SELECT /*PRG# 3336*/
       coalesce(t.razao_social, 'PROPRIO') AS razao_social_transportadora,
       coalesce(t.cnpj, '.') AS cnpj_transportadora,
       CASE n.tipo_frete WHEN 'C' THEN 1 WHEN 'F' THEN 2
            ELSE CASE WHEN t.razao_social IS NULL THEN 1 ELSE 2 END END AS frete_conta,
       CASE WHEN (SELECT count(*) FROM zorva_pec.pesagem_gado p
                   WHERE p.id_ordem_compra_gado = n.id_ordem_compra_gado) > 1
            THEN 'DVS'
            ELSE (SELECT max(p.placa) FROM zorva_pec.pesagem_gado p
                   WHERE p.id_ordem_compra_gado = n.id_ordem_compra_gado) END AS placa,
       (SELECT sum(p.peso_entrada) FROM zorva_pec.pesagem_gado p
         WHERE p.id_ordem_compra_gado = n.id_ordem_compra_gado) AS peso_bruto,
       (SELECT sum(p.peso_liquido) FROM zorva_pec.pesagem_gado p
         WHERE p.id_ordem_compra_gado = n.id_ordem_compra_gado) AS peso_liquido,
       (SELECT sum(i.quantidade_cabecas) FROM zorva_pec.item_especie_nota i
         WHERE i.sequencial_nota_entrada = n.sequencial_nota_entrada) AS quantidade
  FROM zorva_mat.nota_entrada n
  LEFT JOIN zorva_ven.transportadora t ON t.sequencial_transportadora = n.sequencial_transportadora
 WHERE n.sequencial_nota_entrada = :SEQUENCIAL_NOTA_ENTRADA)SQL";
// Takes plate, volumes and weights from the invoice itself and not from weighings, so it needs no
// purchase order. Here 'DVS' stands in for a missing plate, and the quantity is summed from the
// described items.
constexpr platform::TextConstant kTranspAvulsa = uR"SQL(SELECT /*PRG# 3336*/
       coalesce(t.razao_social, 'PROPRIO') AS razao_social_transportadora,
       coalesce(t.cnpj, '.') AS cnpj_transportadora,
       CASE n.tipo_frete WHEN 'C' THEN 1 WHEN 'F' THEN 2
            ELSE CASE WHEN t.razao_social IS NULL THEN 1 ELSE 2 END END AS frete_conta,
       coalesce(n.placa_veiculo, 'DVS') AS placa,
       n.uf_placa, n.especie_volumes, n.peso_bruto, n.peso_liquido,
       (SELECT sum(i.quantidade) FROM zorva_pec.item_descricao_nota i
         WHERE i.sequencial_nota_entrada = :SEQUENCIAL_NOTA_ENTRADA) AS quantidade,
       count(*) OVER () AS linhas
  FROM zorva_mat.nota_entrada n
  LEFT JOIN zorva_ven.transportadora t ON t.sequencial_transportadora = n.sequencial_transportadora
 WHERE n.sequencial_nota_entrada = :SEQUENCIAL_NOTA_ENTRADA)SQL";
constexpr platform::TextConstant kGrupoICMS = uR"SQL(SELECT /*PRG# 3416*/ g.observacao
  FROM zorva_ven.item_grupo_icms g
 WHERE g.codigo_natureza_operacao = :codigo_natureza_operacao
   AND g.sequencial_grupo_icms = :sequencial_grupo_icms)SQL";
// WHERE 1 = 1 lets a condition placed at the marker start with AND. Left without one, the
// statement sums the weights of the whole table. The coalesce makes an empty selection give 0 and
// 0 in its single row.
constexpr platform::TextConstant kSomaPesoNotas = uR"SQL(SELECT /*PRG# 3336*/
       coalesce(sum(i.peso_bruto), 0) AS peso_bruto,
       coalesce(sum(i.peso_liquido), 0) AS peso_liquido
  FROM zorva_ven.item_saida_produto i
 WHERE 1 = 1
 /*FILTRO*/)SQL";
// The cost object is filled in only when the account has exactly one, so nothing is chosen on the
// user's behalf: with none or with two, code and description are null and possui_objeto_custo
// tells which case it is. The max calls just lift that single value out of the sub-select. The
// account may belong to the company or to one that has it as a branch, and the lowest account code
// wins when several match.
constexpr platform::TextConstant kContaContabil = uR"SQL(SELECT /*PRG# 3336*/
       c.codigo_conta_contabil,
       coalesce(c.possui_centro_custo, 0) AS possui_centro_custo,
       (SELECT count(*) FROM zorva_fis.conta_contabil_objeto_custo co
         WHERE co.codigo_conta_contabil = c.codigo_conta_contabil) AS possui_objeto_custo,
       CASE WHEN (SELECT count(*) FROM zorva_fis.conta_contabil_objeto_custo co
                   WHERE co.codigo_conta_contabil = c.codigo_conta_contabil) = 1
            THEN (SELECT max(co.codigo_objeto_custo) FROM zorva_fis.conta_contabil_objeto_custo co
                   WHERE co.codigo_conta_contabil = c.codigo_conta_contabil) END AS codigo_objeto_custo,
       CASE WHEN (SELECT count(*) FROM zorva_fis.conta_contabil_objeto_custo co
                   WHERE co.codigo_conta_contabil = c.codigo_conta_contabil) = 1
            THEN (SELECT max(o.descricao) FROM zorva_fis.conta_contabil_objeto_custo co
                    JOIN zorva_ger.objeto_custo o ON o.codigo_objeto_custo = co.codigo_objeto_custo
                   WHERE co.codigo_conta_contabil = c.codigo_conta_contabil) END AS descricao_objeto_custo
  FROM zorva_fis.conta_contabil c
 WHERE c.conta = :codigo_empenho
   AND (c.codigo_empresa = :codigo_empresa
        OR c.codigo_empresa IN (SELECT fl.codigo_empresa FROM zorva_fis.filial fl
                                 WHERE fl.codigo_empresa_filial = :codigo_empresa))
 ORDER BY c.codigo_conta_contabil
 LIMIT 1)SQL";
} // namespace

using namespace platform::controls;
using platform::db::Query;

namespace {

// The stored columns of the invoice record the detail window edits, the key apart.
const char *const kColunasGravadas[] = {"CODIGO_EMPRESA",
                                        "CODIGO_FORNECEDOR",
                                        "ID_PROPRIEDADE_RURAL",
                                        "ESPECIE",
                                        "SERIE",
                                        "NOTA_ENTRADA",
                                        "NUMERO_COMPLEMENTO",
                                        "DOCUMENTO",
                                        "ACERTO_PESSOA_JURIDICA",
                                        "SEQUENCIAL_CATEGORIA_ENTRADA",
                                        "CODIGO_EMPENHO",
                                        "CODIGO_OBJETO_CUSTO",
                                        "DATA_EMISSAO",
                                        "DATA_ENTRADA",
                                        "TOTAL_PRODUTOS",
                                        "DESCONTOS",
                                        "FRETE",
                                        "DESPESAS_ACESSORIAS",
                                        "VALOR_IPI",
                                        "VALOR_TOTAL",
                                        "PESO_BRUTO",
                                        "PESO_LIQUIDO",
                                        "ESPECIE_VOLUMES",
                                        "SEQUENCIAL_TRANSPORTADORA",
                                        "PLACA_VEICULO",
                                        "UF_PLACA",
                                        "TIPO_FRETE",
                                        "ID_ORDEM_COMPRA_GADO",
                                        "CODIGO_INDICE",
                                        "COMPLEMENTO",
                                        "TIPO",
                                        "IMPRESSAO_BASE_ICMS",
                                        "OBSERVACOES",
                                        "OBSERVACOES_ADICIONAIS",
                                        "NUMERO_LOTE",
                                        "SEQUENCIAL_CONDICAO_PAGAMENTO",
                                        "SITUACAO",
                                        "USO_INTERNO",
                                        "ORIGEM",
                                        "UF",
                                        "CONFERIDA",
                                        "SENHA",
                                        "NOTA_SAIDA",
                                        "DATA_LIVRO"};

// Amounts and weights: never stored null.
const char *const kValores[] = {"TOTAL_PRODUTOS", "DESCONTOS",   "FRETE",      "DESPESAS_ACESSORIAS",
                                "VALOR_IPI",      "VALOR_TOTAL", "PESO_BRUTO", "PESO_LIQUIDO"};

// Gives the SQL expression that stores one column. The parameter carries the column's own name, so
// the names in kColunasGravadas serve both as columns and as parameters.
QString valorGravado(const QString &coluna, bool insere)
{
    // For FRETE this gives COALESCE(:FRETE, 0), so totals computed from these columns later need
    // not deal with null.
    for (const char *v : kValores)
        if (coluna == QLatin1String(v))
            return QStringLiteral("COALESCE(:%1, 0)").arg(coluna);
    // An invoice saved without this flag is stored as 'N'; the next test does the same for
    // SITUACAO with 'F'.
    if (coluna == QLatin1String("CONFERIDA"))
        return QStringLiteral("COALESCE(:CONFERIDA, 'N')");
    if (coluna == QLatin1String("SITUACAO"))
        return QStringLiteral("COALESCE(:SITUACAO, 'F')");
    // Blanks around the state are removed, ' SP ' becoming 'SP', so comparisons with the code
    // match. A null stays null.
    if (coluna == QLatin1String("UF"))
        return QStringLiteral("TRIM(:UF)");
    // On insert the two dates lose their time of day: 14:30 on the 10th is stored as midnight of
    // the 10th. An update stores them as they come. The CAST tells the server the parameter's
    // type, which date_trunc needs to choose its form.
    if (insere && (coluna == QLatin1String("DATA_EMISSAO") || coluna == QLatin1String("DATA_ENTRADA")))
        return QStringLiteral("date_trunc('day', CAST(:%1 AS timestamp))").arg(coluna);
    return u':' + coluna;
}

} // namespace

// The key is left out on purpose; SqlGravaNota adds it on insert and uses it as the condition on
// update.
QStringList TCF_NotaEntrada::ColunasGravadas()
{
    QStringList out;
    for (const char *c : kColunasGravadas)
        out << QString::fromLatin1(c);
    return out;
}

// The list of the company's invoices with the names that go with their codes. It has to select all
// the columns of kColunasGravadas, because the insert and update statements take their parameters
// by those names. A column added there must be added here as well.
QString TCF_NotaEntrada::SqlListaNotas(bool ComLimiteEmissao)
{
    // The inner select is wrapped so that a filter at the marker can use aliases such as emissao
    // or automatica, which a WHERE of the same level could not; text put there has to bring its
    // own WHERE. Supplier, company, category and index are inner joins, so an invoice missing one
    // of them is not listed. The column automatica is 1 when the invoice has species items. With
    // the limit, invoices issued before 1 January 2005 are left out: the two-digit year 05 is read
    // as 2005.
    return QStringLiteral(R"SQL(SELECT *
  FROM (
SELECT *
  FROM (
SELECT /*PRG# 3336*/
       n.sequencial_nota_entrada, n.codigo_empresa, n.codigo_fornecedor, n.id_propriedade_rural,
       n.especie, n.serie, n.nota_entrada, n.numero_complemento, n.documento, n.acerto_pessoa_juridica,
       n.sequencial_categoria_entrada, n.codigo_empenho, n.codigo_objeto_custo, n.data_emissao, n.data_entrada,
       n.total_produtos, n.descontos, n.frete, n.despesas_acessorias, n.valor_ipi, n.valor_total,
       n.peso_bruto, n.peso_liquido, n.especie_volumes, n.sequencial_transportadora, n.placa_veiculo,
       n.uf_placa, n.tipo_frete, n.id_ordem_compra_gado, n.codigo_indice, n.complemento, n.tipo,
       n.impressao_base_icms, n.observacoes, n.observacoes_adicionais, n.numero_lote,
       n.sequencial_condicao_pagamento, n.situacao, n.uso_interno, n.origem, n.uf, n.conferida, n.senha,
       n.nota_saida, n.data_livro,
       date_trunc('day', n.data_emissao) AS emissao,
       date_trunc('day', n.data_entrada) AS entrada,
       t.razao_social AS razao_social_transportadora,
       pr.descricao AS "Propriedade Rural",
       e.descricao AS descricao_empenho,
       oc.descricao AS descricao_objeto_custo,
       f.razao_social AS razao_social_fornecedor,
       f.cgc AS cgc_fornecedor,
       substr(f.cgc, 1, 10) AS cgc_matriz,
       f.id_entidade,
       emp.razao_social AS razao_social_empresa,
       substr(c.descricao, 1, 40) AS nome_categoria,
       c.frete AS eh_frete,
       ent.nome AS nome_pecuarista_ordem_compra,
       i.descricao AS descricao_indice,
       cp.codigo_condicao_pagamento,
       cp.descricao AS desc_condicao_pagamento,
       CASE WHEN EXISTS (SELECT 1 FROM zorva_pec.item_especie_nota ie
                          WHERE ie.sequencial_nota_entrada = n.sequencial_nota_entrada)
            THEN 1 ELSE 0 END AS automatica
  FROM zorva_mat.nota_entrada n
  JOIN zorva_mat.fornecedor f ON f.codigo_fornecedor = n.codigo_fornecedor
  JOIN zorva_fis.empresa emp ON emp.codigo_empresa = n.codigo_empresa
  JOIN zorva_mat.categoria_nota_entrada c ON c.sequencial_categoria_entrada = n.sequencial_categoria_entrada
  JOIN zorva_fin.indice i ON i.codigo_indice = n.codigo_indice
  LEFT JOIN zorva_ven.transportadora t ON t.sequencial_transportadora = n.sequencial_transportadora
  LEFT JOIN zorva_pec.propriedade_rural pr ON pr.id_propriedade_rural = n.id_propriedade_rural
  LEFT JOIN zorva_ger.objeto_custo oc ON oc.codigo_objeto_custo = n.codigo_objeto_custo
  LEFT JOIN zorva_ger.empenho e ON e.codigo_empenho = n.codigo_empenho
  LEFT JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = n.id_ordem_compra_gado
  LEFT JOIN zorva_ven.entidade ent ON ent.id_entidade = o.id_entidade_proprietario
  LEFT JOIN zorva_ven.condicao_pagamento cp ON cp.sequencial_condicao_pagamento = n.sequencial_condicao_pagamento
 WHERE n.sequencial_nota_entrada > 0
   AND n.codigo_fornecedor > 0
   AND n.codigo_empresa = :CODIGO_EMPRESA
   AND n.origem IN ('F', 'E'))SQL") +
           (ComLimiteEmissao ? QStringLiteral("\n   AND n.data_emissao >= to_date('01/01/05', 'DD/MM/YY')")
                             : QString()) +
           QStringLiteral(R"SQL(
       ) x
/*FILTRO*/
       ) y)SQL");
}

// Writes the insert or the update from the same column list, so the two cannot drift apart when a
// column is added.
QString TCF_NotaEntrada::SqlGravaNota(bool Insere)
{
    const QStringList gravadas = ColunasGravadas();
    if (Insere) {
        QStringList colunas{QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")},
            valores{QStringLiteral(":SEQUENCIAL_NOTA_ENTRADA")};
        // One loop fills both lists, which keeps each column at the position of its value: FRETE
        // stands where COALESCE(:FRETE, 0) stands. An INSERT matches them by position alone.
        for (const QString &c : gravadas) {
            colunas << c;
            valores << valorGravado(c, true);
        }
        return QStringLiteral("INSERT INTO /*PRG# 3336*/ zorva_mat.nota_entrada\n  (") +
               colunas.join(QStringLiteral(",\n   ")) + QStringLiteral(")\nVALUES\n  (") +
               valores.join(QStringLiteral(",\n   ")) + u')';
    }
    // The key is not among the assignments, so an update does not change it, and the row is found
    // by the OLD_ parameter.
    QStringList atribuicoes;
    for (const QString &c : gravadas)
        atribuicoes << c + QStringLiteral(" = ") + valorGravado(c, false);
    return QStringLiteral("UPDATE /*PRG# 3336*/ zorva_mat.nota_entrada\n   SET ") +
           atribuicoes.join(QStringLiteral(",\n       ")) +
           QStringLiteral("\n WHERE sequencial_nota_entrada = :OLD_SEQUENCIAL_NOTA_ENTRADA");
}

// Removes the invoice row alone; the statement itself does not touch items, taxes or titles that
// refer to it.
QString TCF_NotaEntrada::SqlExcluiNota()
{
    return QStringLiteral("DELETE /*PRG# 3336*/ FROM zorva_mat.nota_entrada\n"
                          " WHERE sequencial_nota_entrada = :OLD_SEQUENCIAL_NOTA_ENTRADA");
}

// One row per invoice for the freight export, ending in a WHERE clause that further conditions can
// extend; without them it covers every invoice with a positive key. The table has no alias, so
// such conditions must name it nota_entrada.
QString TCF_NotaEntrada::SqlExportacaoFrete()
{
    // The two window sums run over the whole result and repeat on each row: invoices of 100 and
    // 250 both carry 350. The volume quantity is different, as it belongs to the row's own
    // invoice. Any freight type but 'C', null included, gives '2'. For suppliers of state 'EX' tax
    // number, registration and state are null. A supplier without a street number gets a null
    // address, because || with a null gives null.
    return QStringLiteral(R"SQL(SELECT /*PRG# 3336*/
       nota_entrada.codigo_empresa,
       nota_entrada.nota_entrada,
       date_trunc('day', nota_entrada.data_emissao) AS data_emissao,
       sum(nota_entrada.valor_total) OVER () AS soma_valor_total,
       (SELECT sum(i.quantidade) FROM zorva_pec.item_descricao_nota i
         WHERE i.sequencial_nota_entrada = nota_entrada.sequencial_nota_entrada) AS soma_quantidade_volumes,
       nota_entrada.especie_volumes,
       CASE WHEN nota_entrada.tipo_frete = 'C' THEN '1' ELSE '2' END AS tipo_frete,
       coalesce(sum(nota_entrada.peso_liquido) OVER (), 0) AS soma_peso_liquido,
       nota_entrada.total_produtos,
       f.codigo_fornecedor,
       f.razao_social AS razao_social_fornecedor,
       f.endereco || ' ' || f.numero AS endereco_fornecedor,
       f.bairro AS bairro_fornecedor,
       f.cidade AS cidade_fornecedor,
       f.telefone AS telefone_fornecedor,
       CASE WHEN f.uf = 'EX' THEN NULL ELSE f.cgc END AS cgc_cliente,
       CASE WHEN f.uf = 'EX' THEN NULL ELSE f.rg_inscricao END AS inscricao_estadual_fornecedor,
       CASE WHEN f.uf = 'EX' THEN NULL ELSE f.uf END AS uf_fornecedor,
       t.uf AS uf_transportadora,
       t.cidade AS cidade_transportadora,
       t.placa_veiculo
  FROM zorva_mat.nota_entrada
  JOIN zorva_mat.fornecedor f ON f.codigo_fornecedor = nota_entrada.codigo_fornecedor
  LEFT JOIN zorva_ven.transportadora t ON t.sequencial_transportadora = nota_entrada.sequencial_transportadora
 WHERE nota_entrada.sequencial_nota_entrada > 0)SQL");
}

namespace {

// The pieces the list's component statements are composed of, and those statements.
// The settlement's payment lines (and the invoice's titles) as promissory notes print them.
QString promissorias()
{
    // Starts after the word SELECT and ends with the joins, so the caller puts the SELECT in front
    // and adds its own join and condition. The markers are the due date, the amount and the title
    // key; they name an alias, fp or t, that exists only through the join the caller adds. A due
    // date of 5 March 2024 gives mes_ano '03/2024' and dia '05'.
    return QStringLiteral(R"SQL(
       zorva_pec.data_extenso(%1) AS vencimento_extenso,
       to_char(%1, 'MM/YYYY') AS mes_ano,
       to_char(%1, 'DD') AS dia,
       %2 AS valor,
       %3 AS sequencial_titulo_pagar,
       ent.nome AS pecuarista,
       pr.inscricao_produtor,
       ci.uf,
       ci.descricao AS cidade,
       coalesce(pr.endereco, ent.endereco) AS endereco,
       coalesce(pr.cnpj_propriedade, ent.cpf_cnpj) AS cpf_cnpj,
       n.nota_entrada,
       n.valor_total AS valor_nota,
       n.data_emissao AS data_nota,
       zorva_pec.data_extenso(localtimestamp) AS hoje_extenso,
       (SELECT sum(i.quantidade_cabecas) FROM zorva_pec.item_especie_nota i
         WHERE i.sequencial_nota_entrada = n.sequencial_nota_entrada) AS cabecas
  FROM zorva_pec.acerto a
  JOIN zorva_mat.nota_entrada n ON n.sequencial_nota_entrada = a.sequencial_nota_entrada
  LEFT JOIN zorva_pec.propriedade_rural pr ON pr.id_propriedade_rural = a.id_propriedade_rural
  LEFT JOIN zorva_ven.entidade ent ON ent.id_entidade = pr.id_entidade
  LEFT JOIN zorva_fin.cep cep ON cep.cep = pr.cep
  LEFT JOIN zorva_fin.cidade ci ON ci.id_cidade = cep.codigo_cidade)SQL");
}

// Producer invoices of an order and property, by species group and by species.
QString produtor()
{
    // Adds up the items, giving one row per invoice number, series and issue date. The species
    // table is joined because a caller's condition may test its group. The marker stands before
    // GROUP BY, so text placed there continues the WHERE clause and filters items before they are
    // summed.
    return QStringLiteral(R"SQL(SELECT /*PRG# 3336*/
       nf.numero_nota_fiscal_produtor, nf.serie, nf.data_emissao,
       sum(i.valor_icms) AS valor_icms,
       sum(i.valor) AS valor_total
  FROM zorva_pec.nota_fiscal_produtor nf
  JOIN zorva_pec.item_nota_fiscal_produtor i ON i.id_nota_fiscal_produtor = nf.id_nota_fiscal_produtor
  JOIN zorva_pec.especie_gado e ON e.id_especie_gado = i.id_especie_gado
 WHERE %1
 /*FILTRO*/
 GROUP BY nf.numero_nota_fiscal_produtor, nf.serie, nf.data_emissao
 ORDER BY nf.numero_nota_fiscal_produtor)SQL");
}

QString produtorEspecie()
{
    // One row per item and no sums. The ICMS is cut to cents, not rounded: 12.349 becomes 12.34,
    // and with a price-list discount of 2.00 icms_menos_pauta is 10.34. Without a price-list row
    // the discount counts as 0, and a discount above the ICMS makes the result negative. Whatever
    // %1 holds, :UF must be set too.
    return QStringLiteral(R"SQL(SELECT /*PRG# 3336*/
       nf.numero_nota_fiscal_produtor, nf.serie, nf.data_emissao, i.quantidade,
       trunc(i.valor_icms, 2) AS valor_icms,
       trunc(i.valor_icms, 2) - coalesce((SELECT max(p.desconto_icms) FROM zorva_pec.pauta_compra_gado p
                                           WHERE p.especie_pauta = i.id_especie_gado
                                             AND p.uf = :UF), 0) AS icms_menos_pauta,
       i.valor AS valor_total
  FROM zorva_pec.nota_fiscal_produtor nf
  JOIN zorva_pec.item_nota_fiscal_produtor i ON i.id_nota_fiscal_produtor = nf.id_nota_fiscal_produtor
 WHERE %1
 /*FILTRO*/
 ORDER BY nf.numero_nota_fiscal_produtor)SQL");
}

// The price list of the price species of an order's lots.
QString pauta()
{
    return QStringLiteral(R"SQL(SELECT /*PRG# 3336*/ p.sexo, p.valor, p.especie_pauta, p.descricao,
       p.desconto_icms
  FROM zorva_pec.pauta_compra_gado p
 WHERE p.uf = :UF
   AND p.especie_pauta IN (SELECT lp.especie_pauta FROM zorva_pec.lote_abate_preco lp
                             JOIN zorva_pec.lote_abate l ON l.id_lote_abate = lp.id_lote_abate
                            WHERE %1
                            /*FILTROA*/)
   %2
 /*FILTRO*/
 ORDER BY p.sexo, p.valor, p.especie_pauta)SQL");
}

QString chave1()
{
    // The allowed species are rows of a table and not a list in the text, so the statement stays
    // the same for any number of them. They must be there before the query is opened; with none
    // under key 1 the result is empty.
    return QStringLiteral("AND p.especie_pauta IN (SELECT numero FROM zorva.clausula_in WHERE chave = 1)");
}

QString titulos()
{
    // Converts the constant to a QString that the two callers can extend with +.
    return kTitulos;
}

QString somaImposto()
{
    // Sums one kind of tax, given by the marker: 1 for ICMS and 2 for IPI, as kTributacao names
    // them. Only rows of tipo_tributacao 1 count. Without GROUP BY there is one row even when
    // nothing matches, and the coalesce makes it 0 and 0.
    return QStringLiteral(R"SQL(SELECT /*PRG# 3336*/
       coalesce(sum(v.base_calculo), 0) AS base_calculo,
       coalesce(sum(v.imposto_creditado), 0) AS imposto_creditado
  FROM zorva_mat.v_tributacao_entrada v
 WHERE v.sequencial_nota_entrada = :sequencial_nota_entrada
   AND v.tipo_tributacao = 1
   AND v.tipo_imposto = %1)SQL");
}

QString sqlQ_AcertoFormaPagamento()
{
    // Notes from the settlement's payment lines: the date, amount and title key come from fp,
    // joined right after the fragment. Only lines in situation 'C' are taken, in order of due
    // date.
    return QStringLiteral("SELECT /*PRG# 3336*/") +
           promissorias().arg(QStringLiteral("fp.data"), QStringLiteral("fp.valor"),
                              QStringLiteral("fp.sequencial_titulo_pagar")) +
           QStringLiteral(R"SQL(
  JOIN zorva_pec.acerto_forma_pagamento fp ON fp.id_acerto = a.id_acerto
 WHERE a.id_acerto = :ID_ACERTO
   AND fp.situacao_pagamento = 'C'
 /*FILTRO*/
 ORDER BY fp.data)SQL");
}

QString sqlQ_ImprimeTitulo()
{
    // The same columns taken from the invoice's titles instead of the payment lines, so a title
    // without a line is printed as well. Title kinds not marked contabilizar = 1 are left out.
    return QStringLiteral("SELECT /*PRG# 3336*/") +
           promissorias().arg(QStringLiteral("t.data_vencimento"), QStringLiteral("t.valor"),
                              QStringLiteral("t.sequencial_titulo_pagar")) +
           QStringLiteral(R"SQL(
  JOIN zorva_fin.titulo_pagar t ON t.sequencial_nota_entrada = n.sequencial_nota_entrada
  JOIN zorva_fin.especie_titulo et ON et.codigo_especie = t.especie_titulo
 WHERE a.id_acerto = :ID_ACERTO
   AND et.contabilizar = 1
 ORDER BY t.data_vencimento)SQL");
}

QString sqlQ_NotaFiscalProdutor()
{
    // Finds the producer invoices through order and property, and sums only the items of one
    // species group: an invoice with two groups shows the part of the group asked for, not its
    // full value.
    return produtor().arg(QStringLiteral("nf.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO\n"
                                         "   AND nf.id_propriedade_rural = :ID_PROPRIEDADE_RURAL\n"
                                         "   AND e.id_grupo_especie = :ID_GRUPO_ESPECIE"));
}

QString sqlQ_NFPAcerto()
{
    // Goes by the settlement's key alone, so the sums take in the items of all species groups.
    return produtor().arg(QStringLiteral("nf.id_acerto = :ID_ACERTO"));
}

QString sqlQ_NotaFiscalProdutorEspecie()
{
    // Narrows the item rows to one species of an order and property. Four parameters are needed,
    // as the shared text also uses :UF.
    return produtorEspecie().arg(QStringLiteral("nf.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO\n"
                                                "   AND nf.id_propriedade_rural = :ID_PROPRIEDADE_RURAL\n"
                                                "   AND i.id_especie_gado = :ID_ESPECIE_GADO"));
}

QString sqlQ_NFPEspecieAcerto()
{
    // Every item of the settlement's producer invoices, one row each; :UF is still required for
    // the price-list discount.
    return produtorEspecie().arg(QStringLiteral("nf.id_acerto = :ID_ACERTO"));
}

QString sqlQ_PautaGado()
{
    // The order's price species, kept only when they are also listed under key 1. The rows of that
    // key have to be written first.
    return pauta().arg(QStringLiteral("l.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO"), chave1());
}

QString sqlQ_PautaGadoAcerto()
{
    // Selects lots through acerto_lote, so it covers the lots of one settlement even when the
    // order has others. The empty second text removes the marker; left in place, %2 would be a
    // syntax error for the server.
    return pauta().arg(QStringLiteral("l.id_lote_abate IN (SELECT al.id_lote_abate FROM zorva_pec.acerto_lote al "
                                      "WHERE al.id_acerto = :ID_ACERTO)"),
                       QString());
}

QString sqlQ_PautaGadoDevolucao()
{
    // Same lots as sqlQ_PautaGado but without the list under key 1, so it does not depend on rows
    // written beforehand.
    return pauta().arg(QStringLiteral("l.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO"), QString());
}

QString sqlQ_Titulo_Pagar()
{
    // The appended AND works because the base text ends in its WHERE clause. This one keeps the
    // 'TIT' titles, while the next function keeps every kind.
    return titulos() + QStringLiteral("\n   AND t.especie_titulo = 'TIT'\n ORDER BY t.data_vencimento");
}

QString sqlQ_TituloPagarGeral()
{
    return titulos() + QStringLiteral("\n ORDER BY t.data_vencimento");
}

QString sqlQ_Icm()
{
    return somaImposto().arg(1);
}

QString sqlQ_Ipi()
{
    return somaImposto().arg(2);
}

} // namespace

// Sets the window up in a fixed order: data first, then printer and buttons, layout, grid columns
// and finally the handlers. No query is opened here; those with parameters need them set first.
TCF_NotaEntrada::TCF_NotaEntrada(QWidget *AOwner, const QString &name) : TF_EntryGrid5(AOwner, name)
{
    setCaption(QStringLiteral("Nota Fiscal de Entrada"));

    // The list shown carries the issue limit; Q_BacMainTable below holds the same columns without
    // it and so also reaches older invoices.
    MainTable->setSql(SqlListaNotas(true));
    // Edits stay in the dataset until they are applied, and are then written by the three
    // statements set on the update object. They are needed because the list is a join the server
    // could not update by itself.
    MainTable->setCachedUpdates(true);
    UPD_MainTable->insertSql = QStringList{SqlGravaNota(true)};
    UPD_MainTable->modifySql = QStringList{SqlGravaNota(false)};
    UPD_MainTable->deleteSql = QStringList{SqlExcluiNota()};
    MainTable->setUpdateObject(UPD_MainTable);
    Q_BacMainTable = platform::db::novaConsulta(this, "Q_BacMainTable", SqlListaNotas(false));

    // The company list feeds the combo box through this data source; it shows only companies the
    // user has permission for.
    Q_Empresa = platform::db::novaConsulta(this, "Q_Empresa", kEmpresa);
    DS_Empresa = new platform::db::DataSource(this);
    DS_Empresa->setObjectName(QStringLiteral("DS_Empresa"));
    DS_Empresa->setDataSet(Q_Empresa);
    Q_Parametros = platform::db::novaConsulta(this, "Q_Parametros", kParametros);
    Q_ParametroVendas = platform::db::novaConsulta(this, "Q_ParametroVendas", kParametroVendas);
    Q_UFEmpresa = platform::db::novaConsulta(this, "Q_UFEmpresa", kUFEmpresa);
    Q_Impressao_Nota = platform::db::novaConsulta(this, "Q_Impressao_Nota", kImpressaoNota);
    Q_ItemNota = platform::db::novaConsulta(this, "Q_ItemNota", kItemNota);
    Q_ItemDescricaoNota = platform::db::novaConsulta(this, "Q_ItemDescricaoNota", kItemDescricaoNota);
    Q_Acerto = platform::db::novaConsulta(this, "Q_Acerto", kAcerto);

    // From here on several texts are composed by the sqlQ_ functions, whose names follow those of
    // the queries. The registration at the end uses the same functions, so what is checked is what
    // is run.
    Q_AcertoFormaPagamento = platform::db::novaConsulta(this, "Q_AcertoFormaPagamento", sqlQ_AcertoFormaPagamento());
    Q_ImprimeTitulo = platform::db::novaConsulta(this, "Q_ImprimeTitulo", sqlQ_ImprimeTitulo());
    Q_UpdateTitulo = platform::db::novaConsulta(this, "Q_UpdateTitulo", kUpdateTitulo);
    Q_TranspOC = platform::db::novaConsulta(this, "Q_TranspOC", kTranspOC);
    Q_NotaFiscalProdutor = platform::db::novaConsulta(this, "Q_NotaFiscalProdutor", sqlQ_NotaFiscalProdutor());
    Q_NFPAcerto = platform::db::novaConsulta(this, "Q_NFPAcerto", sqlQ_NFPAcerto());
    Q_NotaFiscalProdutorEspecie =
        platform::db::novaConsulta(this, "Q_NotaFiscalProdutorEspecie", sqlQ_NotaFiscalProdutorEspecie());
    Q_NFPEspecieAcerto = platform::db::novaConsulta(this, "Q_NFPEspecieAcerto", sqlQ_NFPEspecieAcerto());
    Q_PautaGado = platform::db::novaConsulta(this, "Q_PautaGado", sqlQ_PautaGado());
    Q_PautaGadoAcerto = platform::db::novaConsulta(this, "Q_PautaGadoAcerto", sqlQ_PautaGadoAcerto());
    Q_PautaGadoDevolucao = platform::db::novaConsulta(this, "Q_PautaGadoDevolucao", sqlQ_PautaGadoDevolucao());
    Q_LoteAbate = platform::db::novaConsulta(this, "Q_LoteAbate", kLoteAbate);
    Q_LoteAbatePreco = platform::db::novaConsulta(this, "Q_LoteAbatePreco", kLoteAbatePreco);
    Q_Fatura = platform::db::novaConsulta(this, "Q_Fatura", kFatura);
    Q_Titulo_Pagar = platform::db::novaConsulta(this, "Q_Titulo_Pagar", sqlQ_Titulo_Pagar());
    Q_TituloPagarGeral = platform::db::novaConsulta(this, "Q_TituloPagarGeral", sqlQ_TituloPagarGeral());
    Q_Icm = platform::db::novaConsulta(this, "Q_Icm", sqlQ_Icm());
    Q_Ipi = platform::db::novaConsulta(this, "Q_Ipi", sqlQ_Ipi());
    Q_Tributacao = platform::db::novaConsulta(this, "Q_Tributacao", kTributacao);
    Q_ImpostoRenda = platform::db::novaConsulta(this, "Q_ImpostoRenda", kImpostoRenda);
    Q_Transportadora = platform::db::novaConsulta(this, "Q_Transportadora", kTransportadora);
    Q_TranspAvulsa = platform::db::novaConsulta(this, "Q_TranspAvulsa", kTranspAvulsa);
    Q_GrupoICMS = platform::db::novaConsulta(this, "Q_GrupoICMS", kGrupoICMS);
    Q_SomaPesoNotas = platform::db::novaConsulta(this, "Q_SomaPesoNotas", kSomaPesoNotas);
    Q_ContaContabil = platform::db::novaConsulta(this, "Q_ContaContabil", kContaContabil);
    // The two numbering statements come from NumeracaoNotaEntrada and are not written here, so a
    // change in numbering belongs in that unit.
    Q_NumeroNFe = platform::db::novaConsulta(this, "Q_NumeroNFe", numeracao_nota_entrada::SqlNumeroNFe());
    Q_Sequencia = platform::db::novaConsulta(this, "Q_Sequencia", numeracao_nota_entrada::SqlSequencia());
    Q_Exportacao_Frete_Korumi = platform::db::novaConsulta(this, "Q_Exportacao_Frete_Korumi", SqlExportacaoFrete());

    RDprint = new platform::textprint::TextPrinter(this, QStringLiteral("RDprint"));
    // Spooled off the window's thread.
    RDprint->window = this;
    // The page is measured in characters: 66 lines at six lines per inch make 11 inches, and 80
    // columns at 10 characters per inch make 8. Changing the pitch without the counts would shift
    // the printed text against the paper.
    RDprint->TamanhoQteLinhas = 66;
    RDprint->TamanhoQteColunas = 80;
    RDprint->TamanhoQteLPP = platform::textprint::TamanhoLPP::Seis;
    RDprint->FonteTamanhoPadrao = platform::textprint::TamanhoFonte::S10cpp;
    RDprint->setProperty("Tag", 0);

    // "F&rete" writes the freight file; the cancellation is an extra tool button.
    B_Pesquisa_Principal->setText(QStringLiteral("F&rete"));
    B_Pesquisa_Principal->setVisible(true);
    SpeedButton2 = new SpeedButton(QStringLiteral("&Cancela Nota"), ToolBar1, QStringLiteral("SpeedButton2"),
                                   QStringLiteral("Cancela o registro corrente"));
    SpeedButton2->setGlyph(QStyle::SP_DialogCancelButton);
    ToolBar1->insertItemAfter(B_Print, SpeedButton2);
    // Measured after the caption and the icon are set, since both count in the size hint; the 8
    // pixels are extra room.
    SpeedButton2->setFixedWidth(SpeedButton2->sizeHint().width() + 8);

    using namespace platform::ui::layout;
    // Creates the filter widgets and the grid and stores them in the members, so everything that
    // configures or connects them has to come after this statement. The grid takes the space the
    // filter row leaves.
    Column{noMargins(), spacing(0),
           panel(make(Panel_Filtro, "Panel_Filtro"),
                 Row{margins(8, 4, 8, 4), make(Label_Empresa, "Label_Empresa", text("Empresa")),
                     make(DBLookupComboBox1, "DBLookupComboBox1", minWidth(320)), space(12),
                     make(RadioButton1, "RadioButton1", text("Serviço"), checked()),
                     make(RadioButton2, "RadioButton2", text("Automática")),
                     make(RadioButton3, "RadioButton3", text("Canceladas")),
                     make(RbDenegadas, "RbDenegadas", text("Denegadas")), space(12),
                     make(CheckBox1, "CheckBox1", text("Imprimir Somente Espelho")), stretch()}),
           grow(make(DBGrid1, "DBGrid1", dataSource(DS_MainTable), readOnly()))}
        .attachTo(ClientArea);

    // The box shows the company's name but its value is the company code, which is what the list's
    // :CODIGO_EMPRESA expects.
    DBLookupComboBox1->setListSource(DS_Empresa);
    DBLookupComboBox1->setKeyField(QStringLiteral("CODIGO_EMPRESA"));
    DBLookupComboBox1->setListField(QStringLiteral("RAZAO_SOCIAL"));
    DBGrid1->setMultiSelect(true);
    const struct {
        const char *campo, *titulo;
        int largura;
    } colunas[] = {{"ESPECIE", "Espécie", 50},
                   {"SERIE", "Série", 40},
                   {"NOTA_ENTRADA", "Nota Entrada", 80},
                   {"RAZAO_SOCIAL_FORNECEDOR", "Fornecedor", 260},
                   {"EMISSAO", "Emissão", 80},
                   {"ENTRADA", "Entrada", 80},
                   {"TOTAL_PRODUTOS", "Total Produto", 100},
                   {"VALOR_TOTAL", "Valor Total", 100}};
    // Titles are read as UTF-8 because they contain accented letters; the field names are plain
    // ASCII and are lower-cased for the grid.
    for (const auto &c : colunas)
        DBGrid1->addColumn(QString::fromLatin1(c.campo).toLower(), QString::fromUtf8(c.titulo), c.largura);
    defineTamanhoCliente(900, 520);

    // The lambdas keep a plain pointer to this window, so they must not be called after it is
    // gone; the destructor clears them for that reason.
    MainTable->afterScroll = [this](platform::db::Dataset &ds) { MainTableAfterScroll(ds); };
    MainTable->afterInsert = [this](platform::db::Dataset &ds) { MainTableAfterInsert(ds); };
    MainTable->beforePost = [this](platform::db::Dataset &ds) { MainTableBeforePost(ds); };
    DBGrid1->onDrawCell = [this](int r, const DBGridColumn &c, CellStyle &s) { DBGrid1DrawColumnCell(r, c, s); };
    DBGrid1->onTitleClick = [this](DBGridColumn *c) { DBGrid1TitleClick(c); };
    // A double click on a row does the same as the edit button.
    DBGrid1->onDblClick = [this](QObject *s) { B_AlteraClick(s); };
    DBLookupComboBox1->onChange = [this](QObject *s) { DBLookupComboBox1CloseUp(s); };
    // The button is captured by value, because the loop variable is gone by the time of a click.
    // Qt emits clicked for the user's action and not for setChecked, so the initial choice of a
    // button does not run the handler.
    for (QRadioButton *r : {RadioButton1, RadioButton2, RadioButton3, RbDenegadas})
        connect(r, &QRadioButton::clicked, this, [this, r] { platform::ui::guarded([&] { RadioButtonClick(r); }); });
    B_Novo->onClick = [this](QObject *s) { B_NovoClick(s); };
    B_Pesquisa_Principal->onClick = [this](QObject *s) { B_Pesquisa_PrincipalClick(s); };
    SpeedButton2->onClick = [this](QObject *s) { SpeedButton2Click(s); };
}

// The radio buttons are not among the handlers cleared: their connections have this window as
// context object, and Qt removes those when it is destroyed.
TCF_NotaEntrada::~TCF_NotaEntrada()
{
    // The components outlive this part of the window: their handlers go with it.
    MainTable->afterScroll = nullptr;
    MainTable->afterInsert = nullptr;
    MainTable->beforePost = nullptr;
    DBGrid1->onDrawCell = nullptr;
    DBGrid1->onTitleClick = nullptr;
    DBGrid1->onDblClick = nullptr;
    DBLookupComboBox1->onChange = nullptr;
    B_Novo->onClick = nullptr;
    B_Pesquisa_Principal->onClick = nullptr;
}

void TCF_NotaEntrada::MainTableAfterScroll(platform::db::Dataset &) {}
void TCF_NotaEntrada::MainTableAfterInsert(platform::db::Dataset &) {}
void TCF_NotaEntrada::MainTableBeforePost(platform::db::Dataset &) {}
void TCF_NotaEntrada::DBGrid1DrawColumnCell(int, const DBGridColumn &, CellStyle &) {}
void TCF_NotaEntrada::DBGrid1TitleClick(DBGridColumn *) {}
void TCF_NotaEntrada::DBLookupComboBox1CloseUp(QObject *) {}
void TCF_NotaEntrada::RadioButtonClick(QObject *) {}
void TCF_NotaEntrada::B_NovoClick(QObject *) {}
void TCF_NotaEntrada::B_Pesquisa_PrincipalClick(QObject *) {}
void TCF_NotaEntrada::SpeedButton2Click(QObject *) {}

// The unit's statements, which the statement check prepares.
ZORVA_SQL_UNIT({"sqlQ_AcertoFormaPagamento", &sqlQ_AcertoFormaPagamento}, {"sqlQ_ImprimeTitulo", &sqlQ_ImprimeTitulo},
               {"sqlQ_NotaFiscalProdutor", &sqlQ_NotaFiscalProdutor}, {"sqlQ_NFPAcerto", &sqlQ_NFPAcerto},
               {"sqlQ_NotaFiscalProdutorEspecie", &sqlQ_NotaFiscalProdutorEspecie},
               {"sqlQ_NFPEspecieAcerto", &sqlQ_NFPEspecieAcerto}, {"sqlQ_PautaGado", &sqlQ_PautaGado},
               {"sqlQ_PautaGadoAcerto", &sqlQ_PautaGadoAcerto}, {"sqlQ_PautaGadoDevolucao", &sqlQ_PautaGadoDevolucao},
               {"sqlQ_Titulo_Pagar", &sqlQ_Titulo_Pagar}, {"sqlQ_TituloPagarGeral", &sqlQ_TituloPagarGeral},
               {"sqlQ_Icm", &sqlQ_Icm}, {"sqlQ_Ipi", &sqlQ_Ipi},
               {"SqlListaNotas", [] { return TCF_NotaEntrada::SqlListaNotas(false); }},
               {"SqlListaNotas with the issue limit", [] { return TCF_NotaEntrada::SqlListaNotas(true); }},
               {"SqlGravaNota update", [] { return TCF_NotaEntrada::SqlGravaNota(false); }},
               {"SqlGravaNota insert", [] { return TCF_NotaEntrada::SqlGravaNota(true); }},
               {"SqlExcluiNota", &TCF_NotaEntrada::SqlExcluiNota},
               {"SqlExportacaoFrete", &TCF_NotaEntrada::SqlExportacaoFrete}, {"kEmpresa", kEmpresa},
               {"kParametros", kParametros}, {"kParametroVendas", kParametroVendas}, {"kUFEmpresa", kUFEmpresa},
               {"kImpressaoNota", kImpressaoNota}, {"kItemNota", kItemNota}, {"kItemDescricaoNota", kItemDescricaoNota},
               {"kAcerto", kAcerto}, {"kUpdateTitulo", kUpdateTitulo}, {"kTranspOC", kTranspOC},
               {"kLoteAbate", kLoteAbate}, {"kLoteAbatePreco", kLoteAbatePreco}, {"kFatura", kFatura},
               {"kTitulos", kTitulos}, {"kTributacao", kTributacao}, {"kImpostoRenda", kImpostoRenda},
               {"kTransportadora", kTransportadora}, {"kTranspAvulsa", kTranspAvulsa}, {"kGrupoICMS", kGrupoICMS},
               {"kSomaPesoNotas", kSomaPesoNotas}, {"kContaContabil", kContaContabil});
