/*
 * Builds the window that shows a cattle purchase order's header, the order's settlements in one
 * grid and a settlement's invoices in another. The SQL texts stand first; two static methods
 * assemble the larger ones, the settlement list and the invoice list, from templates with numbered
 * markers. The constructor then creates the queries and their data sources, lays out the controls,
 * binds them and routes each event to a method of the window. Those event methods have empty
 * bodies here, so the window only displays and forwards. The order's header boxes stay unbound
 * until VinculaCabecalhoOrdem is given a data source, and the destructor detaches the callbacks
 * that could still run during teardown.
 */
#include "C_FaturamentoDetalhe.h"

#include "U_PesquisaBase.h"
#include "controls/DBComboBox.h"
#include "controls/DBDateEdit.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBNumericEdit.h"
#include "controls/ToolBar.h"
#include "core/TextConstant.h"
#include "db/Componentes.h"
#include "db/SqlRegistry.h"
#include "ui/Guard.h"
#include "ui/LayoutBuilder.h"

#include <QShortcut>

namespace {
// The unit's statements.
constexpr platform::TextConstant kInsereAcerto = uR"SQL(INSERT INTO zorva_pec.acerto
  (id_acerto, id_ordem_compra_gado, data, usuario, id_propriedade_rural, sequencial_nota_entrada, valor_bruto,
   icms_origem, icms_origem_frete, aliquota_funrural, valor_funrural, valor_adiantamento, valor_liquido,
   valor_despesas, situacao_acerto, data_icms, cidade_icms, especie_icms, documento_icms, serie_icms,
   adiantamento_compra, acerto_pessoa_juridica, valor_bonus_fidelidade, valor_bonus_qualidade, bonus_fidelidade,
   bonus_qualidade, id_nota_fiscal_produtor, subtotaliza)
VALUES
  (:ID_ACERTO, :ID_ORDEM_COMPRA_GADO, :DATA, :USUARIO, :ID_PROPRIEDADE_RURAL, :SEQUENCIAL_NOTA_ENTRADA, :VALOR_BRUTO,
   :ICMS_ORIGEM, :ICMS_ORIGEM_FRETE, :ALIQUOTA_FUNRURAL, :VALOR_FUNRURAL, :VALOR_ADIANTAMENTO, :VALOR_LIQUIDO,
   :VALOR_DESPESAS, :SITUACAO_ACERTO, :DATA_ICMS, :CIDADE_ICMS, :ESPECIE_ICMS, :DOCUMENTO_ICMS, :SERIE_ICMS,
   :ADIANTAMENTO_COMPRA, :ACERTO_PESSOA_JURIDICA, :VALOR_BONUS_FIDELIDADE, :VALOR_BONUS_QUALIDADE, :BONUS_FIDELIDADE,
   :BONUS_QUALIDADE, :ID_NOTA_FISCAL_PRODUTOR, :SUBTOTALIZA))SQL";
// Upd_Acerto runs this for a changed settlement. The column set differs from kInsereAcerto on
// purpose of use: the order, the entry invoice, the situation, the legal-entity flag and
// subtotaliza are written at insert and left alone here, while the category, the incentive, the
// fundepec pair and devolucao_financeira are written only here. A null incentive is stored as 0.
// The category's parameter is SEQ_CATEGORIA_ENTRADA_ACERTO, the alias SqlAcerto gives the
// settlement's own column, because the plain name there belongs to the invoice.
constexpr platform::TextConstant kAlteraAcerto = uR"SQL(UPDATE zorva_pec.acerto
   SET data = :DATA, usuario = :USUARIO, id_propriedade_rural = :ID_PROPRIEDADE_RURAL, valor_bruto = :VALOR_BRUTO,
       icms_origem = :ICMS_ORIGEM, icms_origem_frete = :ICMS_ORIGEM_FRETE, aliquota_funrural = :ALIQUOTA_FUNRURAL,
       valor_funrural = :VALOR_FUNRURAL, valor_adiantamento = :VALOR_ADIANTAMENTO, valor_liquido = :VALOR_LIQUIDO,
       valor_despesas = :VALOR_DESPESAS, data_icms = :DATA_ICMS, cidade_icms = :CIDADE_ICMS,
       especie_icms = :ESPECIE_ICMS, documento_icms = :DOCUMENTO_ICMS, serie_icms = :SERIE_ICMS,
       adiantamento_compra = :ADIANTAMENTO_COMPRA, valor_bonus_fidelidade = :VALOR_BONUS_FIDELIDADE,
       valor_bonus_qualidade = :VALOR_BONUS_QUALIDADE, bonus_fidelidade = :BONUS_FIDELIDADE,
       bonus_qualidade = :BONUS_QUALIDADE, id_nota_fiscal_produtor = :ID_NOTA_FISCAL_PRODUTOR,
       sequencial_categoria_entrada = :SEQ_CATEGORIA_ENTRADA_ACERTO,
       valor_incentivo = coalesce(:VALOR_INCENTIVO, 0), aliquota_fundepec = :ALIQUOTA_FUNDEPEC,
       valor_fundepec = :VALOR_FUNDEPEC, devolucao_financeira = :DEVOLUCAO_FINANCEIRA
 WHERE id_acerto = :OLD_ID_ACERTO)SQL";
// One switch decides both the rate and its caption. With descontar_fundeinfra = 1 the fundeinfra
// rate and caption are returned under the fundepec names; otherwise the fundepec rate is returned,
// captioned 'Fundesa' when descontar_fundepec is 0 or null. For example, with a fundeinfra rate of
// 1.5, a fundepec rate of 0.8 and the switch at 1, aliquota_fundepec reads 1.5. The column name
// then occurs twice in the row, since p.* brings the stored 0.8 as well, so the order of the
// select list matters.
constexpr platform::TextConstant kTCFFaturamentoDetalhe = uR"SQL(SELECT /*PRG# 3321*/
       zorva_pec.pkg_acerto__imprime_despesas_acessorias(:ID_ORDEM_COMPRA_GADO) AS imprime_despesas_acessorias,
       zorva_pec.pkg_acerto__tfsa_utiliza(:ID_ORDEM_COMPRA_GADO) AS tfsa_utiliza,
       CASE WHEN p.descontar_fundeinfra = 1 THEN p.aliquota_fundeinfra ELSE p.aliquota_fundepec END AS aliquota_fundepec,
       CASE WHEN p.descontar_fundeinfra = 1 THEN p.descricao_campo_fundeinfra
            WHEN coalesce(p.descontar_fundepec, 0) = 0 THEN 'Fundesa'
            ELSE p.descricao_campo_fundepec END AS descricao_campo_fundepec,
       p.*
  FROM zorva_pec.parametros p
 WHERE p.codigo_empresa = :CODIGO_EMPRESA)SQL";
// The due date is the billing date plus the form's days, with null days counted as 0: 10 March and
// 30 days give 09/04 of the same year. It comes back as DD/MM/YYYY text, so it must not be
// compared or sorted as a date. The join is an inner one, so a line whose payment form has no row
// in forma_pagamento does not appear.
constexpr platform::TextConstant kTCFFaturamentoDetalhe2 = uR"SQL(SELECT /*PRG# 3321*/
       fpo.id_forma_pagamento_ordem_compra, fpo.codigo_forma_pagamento, fp.descricao, fp.dias, fpo.percentual, fpo.valor,
       to_char(CAST(:DATA_FATURAMENTO AS timestamp) + coalesce(fp.dias, 0) * interval '1 day', 'DD/MM/YYYY') AS data_vencimento
  FROM zorva_pec.forma_pagamento_ordem_compra fpo
  JOIN zorva_mat.forma_pagamento fp ON fp.codigo_forma_pagamento = fpo.codigo_forma_pagamento
 WHERE fpo.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
 ORDER BY fpo.id_forma_pagamento_ordem_compra)SQL";
// Reads a single entry invoice by its key. The key column is selected next to the two remarks
// because kAlteraNotaEntrada finds its row by the key's old value.
constexpr platform::TextConstant kTCFFaturamentoDetalhe3 = uR"SQL(SELECT /*PRG# 3321*/
       sequencial_nota_entrada, observacoes, observacoes_adicionais
  FROM zorva_mat.nota_entrada
 WHERE sequencial_nota_entrada = :SEQUENCIAL_NOTA_ENTRADA)SQL";
// Only the two remark columns are written back. An edit to another field of Q_NotaEntrada would
// not reach the table through this statement.
constexpr platform::TextConstant kAlteraNotaEntrada =
    u"UPDATE zorva_mat.nota_entrada\n"
    u"   SET observacoes = :OBSERVACOES, observacoes_adicionais = :OBSERVACOES_ADICIONAIS\n"
    u" WHERE sequencial_nota_entrada = :OLD_SEQUENCIAL_NOTA_ENTRADA";
constexpr platform::TextConstant kTCFFaturamentoDetalhe4 = u"SELECT /*PRG# 3321*/ mascara_numero_documento\n"
                                                           u"  FROM zorva_mat.nota_entrada_parametros\n"
                                                           u" WHERE codigo_empresa = :CODIGO_EMPRESA";
// Returns the entity's relationship rows of one type, the type being given by its code and not by
// its id. No row means that the entity has no relationship of that type, so a caller has to expect
// an empty result.
constexpr platform::TextConstant kTCFFaturamentoDetalhe5 = uR"SQL(SELECT /*PRG# 3321*/ r.*
  FROM zorva_ven.relacionamento_entidade r
  JOIN zorva_ven.tipo_entidade t ON t.id_tipo_entidade = r.id_tipo_entidade
 WHERE r.id_entidade = :ID_ENTIDADE
   AND t.codigo_tipo_entidade = :CODIGO_TIPO_ENTIDADE)SQL";
// Having no FROM clause, this yields exactly one row made of its two parameters, and null
// parameters still give a row with null fields. That row is the record the payment-means controls
// edit. The casts give the fields a definite type and size even for nulls, and they cut longer
// text silently to 2 and 100 characters.
constexpr platform::TextConstant kTCFFaturamentoDetalhe6 =
    u"SELECT /*PRG# 3321*/ CAST(:COD_SEFAZ AS varchar(2)) AS cod_sefaz,\n"
    u"       CAST(:DESC_MEIO_PAGAMENTO_SEFAZ AS varchar(100)) AS desc_meio_pagamento_sefaz";
// Supplies the drop-down list. Code 01 with the description Dinheiro is shown as "01 - Dinheiro";
// since || with a null operand gives null, a row without a description would have no display text.
constexpr platform::TextConstant kTCFFaturamentoDetalhe7 =
    u"SELECT /*PRG# 3321*/ codigo, descricao, codigo || ' - ' || descricao AS pgto_sefaz\n"
    u"  FROM zorva_fin.v_meio_pagamento_nfe\n"
    u" ORDER BY codigo";
constexpr platform::TextConstant kTCFFaturamentoDetalhe8 = u"SELECT /*PRG# 3321*/ programa_bonus\n"
                                                           u"  FROM zorva_pec.parametro_ordem_compra_gado\n"
                                                           u" WHERE codigo_empresa = :CODIGO_EMPRESA";
constexpr platform::TextConstant kTCFFaturamentoDetalhe9 = uR"SQL(SELECT /*PRG# 3321*/
       utiliza_nfe, identificacao_ambiente_nfe, tipo_emissor, serie_materia_prima, especie_materia_prima
  FROM zorva_ven.parametros
 WHERE codigo_empresa = :CODIGO_EMPRESA)SQL";
// Calls a set-returning function as if it were a table, so the situation's text and its label
// colour are read as ordinary fields. The cast states the parameter's type, which the server could
// not infer from a bare null.
constexpr platform::TextConstant kTCFFaturamentoDetalhe10 =
    u"SELECT situacao, cor_label FROM zorva_nfe.descricao_situacao_telas(CAST(:SITUACAO AS text))";
} // namespace

using namespace platform::controls;
using platform::db::Query;

namespace {

// The columns of a settlement that both selects of the settlement list read alike. Each select
// puts its own invoice columns (%1), situation (%2), producer invoices (%3) and the lots its
// price total runs over (%4) in their places.
const char *const kColunasAcerto = R"SQL(SELECT /*PRG# 3321*/
       a.id_acerto, a.id_ordem_compra_gado, e.codigo_entidade, e.nome AS proprietario, a.data, a.usuario,
       a.id_propriedade_rural, pr.inscricao_produtor, pr.descricao, a.sequencial_nota_entrada,
       substr(zorva_pec.pkg_acerto__concatena_nota_entrada_acerto(a.id_acerto), 1, 100) AS nota_entrada,
       a.valor_bruto, a.icms_origem, a.icms_origem_frete, a.aliquota_funrural, a.valor_funrural,
       a.valor_adiantamento, a.valor_despesas, a.valor_liquido, a.valor_liquido AS "Valor Total",
       a.encerrado, a.cancelado, a.situacao_acerto,
       %3 AS nfp,
       a.nota_fiscal_produtor, a.id_nota_fiscal_produtor, nfp.numero_nota_fiscal_produtor,
       concat('Série: ', nfp.serie, ' Emissão: ', to_char(nfp.data_emissao, 'DD/MM/YYYY'), ' Valor Total: ',
              ' Total: ', nfp.valor_total) AS descricao_nfp,
       CASE WHEN EXISTS (SELECT 1 FROM zorva_pec.acerto_lote al WHERE al.id_acerto = a.id_acerto)
            THEN 0 ELSE 1 END AS devolucao,
       a.data_icms, a.cidade_icms, a.especie_icms, substr(a.documento_icms, 1, 400) AS documento_icms, a.serie_icms,
       CASE WHEN a.encerrado = 1 THEN 'C' ELSE %2 END AS situacao,
       ci.uf,
       coalesce((SELECT sum(t.imposto_creditado)
                   FROM zorva_pec.acerto_nota_fiscal anf
                   JOIN zorva_mat.tributacao_entrada t ON t.sequencial_nota_entrada = anf.sequencial_nota_entrada
                  WHERE anf.id_acerto = a.id_acerto AND t.tipo_imposto = 5 AND t.tipo_tributacao = 1), 0) AS valor_irrf,
       coalesce((SELECT sum(t.imposto_creditado)
                   FROM zorva_pec.acerto_nota_fiscal anf
                   JOIN zorva_mat.tributacao_entrada t ON t.sequencial_nota_entrada = anf.sequencial_nota_entrada
                  WHERE anf.id_acerto = a.id_acerto AND t.tipo_imposto = 11 AND t.tipo_tributacao = 1), 0) AS valor_csll,
       a.adiantamento_compra, a.sequencial_nota_complemento, a.acerto_pessoa_juridica,
       %1,
       a.seq_nota_saida_devolucao, a.seq_nota_entrada_devolucao,
       a.valor_bonus_fidelidade, a.valor_bonus_qualidade, a.bonus_fidelidade, a.bonus_qualidade,
       a.subtotaliza, o.codigo_indice, a.sequencial_categoria_entrada AS seq_categoria_entrada_acerto,
       coalesce(a.valor_incentivo, 0) AS valor_incentivo, a.aliquota_fundepec,
       CASE WHEN a.valor_fundesa > 0 THEN a.valor_fundesa
            WHEN a.valor_fundeinfra > 0 THEN a.valor_fundeinfra
            ELSE a.valor_fundepec END AS valor_fundepec,
       coalesce(a.valor_fundesa, 0) AS valor_fundesa, coalesce(a.valor_fundeinfra, 0) AS valor_fundeinfra,
       coalesce(a.aliquota_fundeinfra, 0) AS aliquota_fundeinfra,
       a.devolucao_financeira, f.codigo_fornecedor,
       tp.total_preco_oc,
       coalesce(tp.total_preco_oc, 0) + coalesce(a.icms_origem, 0) + coalesce(a.valor_bonus_qualidade, 0)
         + coalesce(a.valor_bonus_fidelidade, 0) + coalesce(a.valor_incentivo, 0) AS custo_total,
       coalesce(tp.total_preco_oc, 0) + coalesce(a.icms_origem, 0) + coalesce(a.valor_bonus_qualidade, 0)
         + coalesce(a.valor_bonus_fidelidade, 0) + coalesce(a.valor_incentivo, 0)
         - coalesce(a.valor_fundesa, 0) - coalesce(a.valor_fundeinfra, 0) - coalesce(a.valor_funrural, 0) AS custo_liquido,
       a.valor_liquido AS valor_liquido_tela
  FROM zorva_pec.acerto a
  JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = a.id_ordem_compra_gado
  JOIN zorva_pec.propriedade_rural pr ON pr.id_propriedade_rural = a.id_propriedade_rural
  JOIN zorva_ven.entidade e ON e.id_entidade = pr.id_entidade
  LEFT JOIN zorva_fin.cep cep ON cep.cep = pr.cep
  LEFT JOIN zorva_fin.cidade ci ON ci.id_cidade = cep.codigo_cidade
  LEFT JOIN zorva_pec.nota_fiscal_produtor nfp ON nfp.id_nota_fiscal_produtor = a.id_nota_fiscal_produtor
  LEFT JOIN zorva_mat.fornecedor f ON f.id_entidade = o.id_entidade_proprietario
  -- The price of the lots by the weight kind of the order, per arroba when the company buys by it.
  CROSS JOIN LATERAL (
        SELECT round(sum(lp.peso_liquido * lp.valor_unitario)
                     / CASE WHEN zorva_pec.pkg_param_ordem_compra_gado__unidade_compra(o.codigo_empresa) = '@'
                            THEN 15 ELSE 1 END, 4) AS total_preco_oc
          FROM zorva_pec.lote_abate_preco lp
         WHERE lp.tipo_peso = CASE WHEN o.peso_morto = 1 THEN 'M' ELSE 'V' END
           AND lp.id_lote_abate IN (%4)) tp)SQL";

// Without producer invoices of its own, a settlement shows those of its order (a settlement is
// listed once whatever invoices its lots came with).
const char *const kNotasDaOrdem = "zorva_pec.pkg_lote_abate__notas_fiscais(a.id_ordem_compra_gado)";

// Shared filter of both halves of SqlAcerto. Its marker becomes EXISTS in one half and NOT EXISTS
// in the other, so no settlement can satisfy both. A settlement with a null
// sequencial_nota_entrada matches no link and falls under NOT EXISTS. Before that split, the
// settlement must have situation 'C', and its order needs at least one producer invoice and at
// least one lot with a billing release date; otherwise the settlement is missing from the list
// altogether.
const char *const kCondicaoAcerto = R"SQL(
 WHERE a.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
   AND a.situacao_acerto = 'C'
   AND EXISTS (SELECT 1 FROM zorva_pec.nota_fiscal_produtor np WHERE np.id_ordem_compra_gado = a.id_ordem_compra_gado)
   AND EXISTS (SELECT 1 FROM zorva_pec.lote_abate l
                WHERE l.id_ordem_compra_gado = a.id_ordem_compra_gado AND l.data_liberacao_fat IS NOT NULL)
   AND %1 (SELECT 1 FROM zorva_pec.acerto_nota_fiscal anf
             WHERE anf.id_acerto = a.id_acerto
               AND anf.sequencial_nota_entrada = a.sequencial_nota_entrada
               AND anf.tipo_nota = 'F'))SQL";

} // namespace

// Fills the common column template twice, once for settlements with a linked entry invoice and
// once for those without, and joins the results. Both halves must give the same number of columns,
// in the same order and with compatible types. A column added to the invoice block of one half
// therefore needs a counterpart at the same place in the other, such as the 0 and '' constants of
// the second half. The only parameter is :ID_ORDEM_COMPRA_GADO, used by both halves.
QString TCF_FaturamentoDetalhe::SqlAcerto()
{
    // The template holds accented literals, hence the UTF-8 conversion. Each half passes its four
    // replacements in one arg() call, which fills all markers in a single pass and does not reread
    // inserted text. The fourth replacement decides the lots being priced: those linked to the
    // settlement in the first half, all lots of the order in the second. For example, 300 kg at
    // 300 per arroba gives 90000 / 15 = 6000.0000 as total_preco_oc, and 90000.0000 when the unit
    // is not '@'.
    const QString colunas = QString::fromUtf8(kColunasAcerto);
    // Settlements whose entry invoice is linked to them by a kind "F" row: with the invoice.
    const QString comNota =
        colunas.arg(
            QStringLiteral(
                "n.id_nota_fiscal, n.serie AS serie_nota_entrada, n.especie AS especie_nota_entrada,\n"
                "       n.valor_total AS valor_total_nota_entrada, n.sequencial_categoria_entrada,\n"
                "       ct.descricao AS descricao_categoria, n.data_entrada, n.forma_pgto_sefaz,\n"
                "       nc.nota_entrada AS nota_entrada_complemento, nc.serie AS serie_nota_complemento,\n"
                "       nc.especie AS especie_nota_complemento, nc.valor_total AS valor_total_nota_complemento"),
            QStringLiteral("n.situacao"),
            QStringLiteral("substr(coalesce(zorva_pec.pkg_lote_abate__notas_fiscais_acerto(a.id_acerto),\n"
                           "                       %1), 1, 70)")
                .arg(QLatin1String(kNotasDaOrdem)),
            QStringLiteral("SELECT al.id_lote_abate FROM zorva_pec.acerto_lote al WHERE al.id_acerto = a.id_acerto")) +
        QStringLiteral(
            "\n  LEFT JOIN zorva_mat.nota_entrada n ON n.sequencial_nota_entrada = a.sequencial_nota_entrada\n"
            "  JOIN zorva_mat.categoria_nota_entrada ct ON ct.sequencial_categoria_entrada = n.sequencial_categoria_entrada\n"
            "  LEFT JOIN zorva_mat.nota_entrada nc ON nc.sequencial_nota_entrada = a.sequencial_nota_complemento") +
        QString::fromUtf8(kCondicaoAcerto).arg(QStringLiteral("EXISTS"));
    // The others: no invoice data.
    const QString semNota =
        colunas.arg(
            QStringLiteral("0 AS id_nota_fiscal, '' AS serie_nota_entrada, '' AS especie_nota_entrada,\n"
                           "       0 AS valor_total_nota_entrada, 0 AS sequencial_categoria_entrada,\n"
                           "       '' AS descricao_categoria, a.data AS data_entrada, '0' AS forma_pgto_sefaz,\n"
                           "       0 AS nota_entrada_complemento, '' AS serie_nota_complemento,\n"
                           "       '' AS especie_nota_complemento, 0 AS valor_total_nota_complemento"),
            QStringLiteral("' '"), QStringLiteral("substr(%1, 1, 70)").arg(QLatin1String(kNotasDaOrdem)),
            QStringLiteral("SELECT lo.id_lote_abate FROM zorva_pec.lote_abate lo\n"
                           "                             WHERE lo.id_ordem_compra_gado = a.id_ordem_compra_gado")) +
        QString::fromUtf8(kCondicaoAcerto).arg(QStringLiteral("NOT EXISTS"));
    // The ORDER BY stands after the last half and so sorts the whole union; it can only name an
    // output column, which id_acerto is. UNION also drops rows that are identical in every column.
    return comNota + QStringLiteral("\nUNION\n") + semNota + QStringLiteral("\nORDER BY id_acerto");
}

namespace {

// One selection of the invoice grid. %1 the issuer flag, %2 'E'/'S', %3 the kind, %4 the
// document's alias, %5 its number column, %6 its movement date column, %7 the situation kind of
// the document without an e-invoice record ('NS'/'NE'), %8 the category, %9 the situation letter,
// %10 the model of the document's category, %11 the FROM clause.
const char *const kSelecaoNota = R"SQL(SELECT /*PRG# 3321*/
       CASE WHEN %1 = 0 THEN 'Próprio' ELSE 'Terceiro' END AS emitente,
       '%2' AS entradasaida, '%3' AS tipo_nota,
       coalesce(md.codigo, (SELECT mc.codigo FROM zorva_fis.modelo_documento_efd mc WHERE mc.id_modelo_documento_efd = %10)) AS modelo_documento,
       %4.especie, %4.serie, %4.%5 AS nota,
       CASE WHEN %1 = 0 THEN
         substr(CASE WHEN nf.id_nota_fiscal IS NOT NULL THEN zorva_nfe.descricao_situacao(nf.situacao, 'NF')
                     ELSE zorva_nfe.descricao_situacao(%4.situacao, '%7') END, 1, 255) END AS desc_situcao,
       CASE WHEN %1 = 0 THEN trim(zorva_nfe.descricao_forma_emissao(nf.forma_emissao)) END AS descricao_forma_emissao,
       %8 AS sequencial_categoria_pedido,
       %4.data_emissao, %4.%6 AS dataentradasaida, %4.valor_total,
       concat(nf.usuario_criacao, ' ', to_char(nf.data_criacao, 'DD/MM/YYYY HH24:MI')) AS criacao,
       %9 AS situacao
  FROM %11
  LEFT JOIN zorva_nfe.nota_fiscal nf ON nf.id_nota_fiscal = %4.id_nota_fiscal
  LEFT JOIN zorva_fis.modelo_documento_efd md ON md.id_modelo_documento_efd = %4.id_modelo_documento_efd)SQL";

// Builds a selection of an outgoing invoice, whose alias is fixed as ns. The caller's FROM text
// must define ns and must not carry a WHERE, because the template appends its own LEFT JOINs
// behind it; conditions are added to the returned text. Both uses get kind 'D' and direction 'S'.
QString saida(const QString &from, const QString &situacao)
{
    // Eleven markers are filled in two calls: the first takes %1 to %9, after which %10 and %11
    // are the lowest ones left and go to the second. The second call scans the text inserted by
    // the first, so no argument may still contain a marker of its own or the numbering would
    // shift. Without an e-invoice record the issuer counts as 0 and is shown as 'Próprio'.
    return QString::fromUtf8(kSelecaoNota)
        .arg(QStringLiteral("coalesce(nf.emitente, 0)"), QStringLiteral("S"), QStringLiteral("D"), QStringLiteral("ns"),
             QStringLiteral("nota_saida"), QStringLiteral("data_saida"), QStringLiteral("NS"),
             QStringLiteral("ns.sequencial_categoria_pedido"), situacao)
        .arg(QStringLiteral("(SELECT cp.id_modelo_documento_efd FROM zorva_ven.categoria_pedido cp "
                            "WHERE cp.sequencial_categoria_pedido = ns.sequencial_categoria_pedido)"),
             from);
}

// Counterpart of saida for entry invoices, with the alias as a parameter so that the same template
// serves both the invoice (ne) and its complement (nc). The FROM text has to define that alias and
// also a, the settlement, which the issuer flag reads. As with saida, a WHERE belongs after the
// returned text.
QString entrada(const QString &alias, const QString &tipo, const QString &categoria, const QString &situacao,
                const QString &from)
{
    // The issuer is taken from the e-invoice, then from the settlement's legal-entity flag, then
    // from the invoice's own flag. Only 0 counts as own issue: a null e-invoice value with a flag
    // of 1 on the settlement gives 'Terceiro' and leaves the situation and emission-mode texts
    // null, and so does a null in all three places. The alias is put into each piece before the
    // outer call, which keeps stray markers out of the two-step replacement.
    return QString::fromUtf8(kSelecaoNota)
        .arg(QStringLiteral("coalesce(nf.emitente, a.acerto_pessoa_juridica, %1.acerto_pessoa_juridica)").arg(alias),
             QStringLiteral("E"), tipo, alias, QStringLiteral("nota_entrada"), QStringLiteral("data_entrada"),
             QStringLiteral("NE"), categoria, situacao)
        .arg(QStringLiteral("(SELECT c.id_modelo_documento_efd FROM zorva_mat.categoria_nota_entrada c "
                            "WHERE c.sequencial_categoria_entrada = %1.sequencial_categoria_entrada)")
                 .arg(alias),
             from);
}

// The situation letter of a document without its own e-invoice situation.
QString situacaoEntrada(const QString &alias)
{
    return QStringLiteral("coalesce(nf.situacao, CASE %1.situacao WHEN 'F' THEN 'A' WHEN 'R' THEN 'G' ELSE 'D' END)")
        .arg(alias);
}

// The first own-invoice category of the settlement's links to an invoice.
QString categoriaDoVinculo(const QString &alias)
{
    // The result is used as a scalar subquery, which fails on more than one row, so LIMIT 1 is
    // required; ordering by the link's id makes the choice repeatable. With links 12 (no
    // category), 15 (category 7) and 18 (category 9) the answer is 7. Without a category on any
    // link it is null, and the caller's coalesce moves on. The enclosing query must define the
    // alias a.
    return QStringLiteral(
               "(SELECT v.categoria_nota_propria FROM zorva_pec.acerto_nota_fiscal v\n"
               "          WHERE v.id_acerto = a.id_acerto AND v.sequencial_nota_entrada = %1.sequencial_nota_entrada\n"
               "            AND v.categoria_nota_propria IS NOT NULL\n"
               "          ORDER BY v.id_acerto_nota_fiscal LIMIT 1)")
        .arg(alias);
}

} // namespace

// Collects the documents attached to one settlement by running the same template over the
// different ways an invoice can be tied to it. Every selection ends in the same :ID_ACERTO
// condition, so one parameter value drives the whole statement. All selections share the
// template's columns, which keeps the union valid as long as new columns are added there and not
// in a single selection.
QString TCF_FaturamentoDetalhe::SqlExibeNF()
{
    // Each FROM text starts with this line. The newline at its end separates it from the JOIN that
    // follows, and the alias a is the one that entrada, categoriaDoVinculo and the WHERE below
    // depend on.
    const QString acerto = QStringLiteral("zorva_pec.acerto a\n");
    // Kept apart from the FROM texts because it has to follow the LEFT JOINs of the template.
    // Selections 4 and 7 extend it with a further AND, so it must remain the last clause of a
    // selection.
    const QString doAcerto = QStringLiteral("\n WHERE a.id_acerto = :ID_ACERTO");
    // Selections 4 and 5 exclude each other: a single link row switches the list from the
    // settlement's own invoice to the linked ones. In 2 and 6 the situation letter is the constant
    // 'X' whatever the document says, while the description still comes from the document.
    // Category precedence varies: 3 and 7 prefer the category on the link, 5 prefers that of the
    // invoice. Selection 7 finds complements by company, number and series, not by key.
    const QStringList selecoes = {
        // 1. the outgoing return invoice
        saida(acerto + QStringLiteral(
                           "  JOIN zorva_mat.nota_saida ns ON ns.sequencial_nota_saida = a.seq_nota_saida_devolucao"),
              QStringLiteral(
                  "coalesce(nf.situacao, CASE ns.situacao WHEN 'I' THEN 'A' WHEN 'R' THEN 'G' ELSE 'D' END)")) +
            doAcerto,
        // 2. cancelled outgoing invoices
        saida(acerto +
                  QStringLiteral("  JOIN zorva_pec.acerto_nota_cancelada anc ON anc.id_acerto = a.id_acerto\n"
                                 "  JOIN zorva_mat.nota_saida ns ON ns.sequencial_nota_saida = anc.seq_nota_saida"),
              QStringLiteral("'X'")) +
            doAcerto,
        // 3. the entry return invoice
        entrada(
            QStringLiteral("ne"), QStringLiteral("D"),
            QStringLiteral("coalesce(%1, ne.sequencial_categoria_entrada)")
                .arg(categoriaDoVinculo(QStringLiteral("ne"))),
            situacaoEntrada(QStringLiteral("ne")),
            acerto +
                QStringLiteral(
                    "  JOIN zorva_mat.nota_entrada ne ON ne.sequencial_nota_entrada = a.seq_nota_entrada_devolucao")) +
            doAcerto,
        // 4. the settlement's own entry invoice, when nothing is linked to the settlement
        entrada(QStringLiteral("ne"), QStringLiteral("F"), QStringLiteral("ne.sequencial_categoria_entrada"),
                situacaoEntrada(QStringLiteral("ne")),
                acerto +
                    QStringLiteral(
                        "  JOIN zorva_mat.nota_entrada ne ON ne.sequencial_nota_entrada = a.sequencial_nota_entrada")) +
            doAcerto +
            QStringLiteral(
                "\n   AND NOT EXISTS (SELECT 1 FROM zorva_pec.acerto_nota_fiscal x WHERE x.id_acerto = a.id_acerto)"),
        // 5. the entry invoices linked to the settlement
        entrada(
            QStringLiteral("ne"), QStringLiteral("F"),
            QStringLiteral("coalesce(ne.sequencial_categoria_entrada, anf.categoria_nota_propria)"),
            situacaoEntrada(QStringLiteral("ne")),
            acerto +
                QStringLiteral(
                    "  JOIN zorva_pec.acerto_nota_fiscal anf ON anf.id_acerto = a.id_acerto\n"
                    "  JOIN zorva_mat.nota_entrada ne ON ne.sequencial_nota_entrada = anf.sequencial_nota_entrada")) +
            doAcerto,
        // 6. cancelled entry invoices
        entrada(
            QStringLiteral("ne"), QStringLiteral("F"), QStringLiteral("ne.sequencial_categoria_entrada"),
            QStringLiteral("'X'"),
            acerto +
                QStringLiteral(
                    "  JOIN zorva_pec.acerto_nota_cancelada anc ON anc.id_acerto = a.id_acerto\n"
                    "  JOIN zorva_mat.nota_entrada ne ON ne.sequencial_nota_entrada = anc.sequencial_nota_entrada")) +
            doAcerto,
        // 7. complementary invoices of the linked ones
        entrada(QStringLiteral("nc"), QStringLiteral("C"),
                QStringLiteral("coalesce(anf.categoria_nota_propria, nc.sequencial_categoria_entrada)"),
                situacaoEntrada(QStringLiteral("nc")),
                acerto +
                    QStringLiteral(
                        "  JOIN zorva_pec.acerto_nota_fiscal anf ON anf.id_acerto = a.id_acerto\n"
                        "  JOIN zorva_mat.nota_entrada ne ON ne.sequencial_nota_entrada = anf.sequencial_nota_entrada\n"
                        "  JOIN zorva_mat.nota_entrada nc ON nc.codigo_empresa = ne.codigo_empresa\n"
                        "                                AND nc.nota_complemento = ne.nota_entrada\n"
                        "                                AND nc.serie_complemento = ne.serie")) +
            doAcerto + QStringLiteral("\n   AND nc.nota_complemento IS NOT NULL"),
    };
    // UNION ALL keeps repeated rows, so an invoice reached by two selections, for instance linked
    // and also recorded as cancelled, is listed twice. There is no ORDER BY, so the row order is
    // not guaranteed even though the selections are numbered.
    return selecoes.join(QStringLiteral("\nUNION ALL\n"));
}

// The order of the blocks matters. Data sources come first because the grids take DS_Acerto and
// DsExibeNF while the layout is built; the layout then sets the control members that the bindings,
// the columns and the handlers use. No query is opened here, so parameters have to be set and the
// queries opened by whoever uses the window.
TCF_FaturamentoDetalhe::TCF_FaturamentoDetalhe(QWidget *AOwner, const QString &name) : TF_DetailGrid5(AOwner, name)
{
    setCaption(QStringLiteral("Detalhes do Faturamento de Entrada"));

    // The order's settlements and a settlement's invoices are read by their keys only, again after
    // every posting: planned once.
    Q_Acerto = platform::db::novaConsulta(this, QStringLiteral("Q_Acerto"), SqlAcerto());
    Q_Acerto->setPlan(platform::db::Database::Plan::Kept);
    // Edits are held in the dataset until they are applied, and are then written with the texts of
    // Upd_Acerto. A post alone therefore does not yet change the table. An update object is needed
    // because the select is a union of joins, from which no single target table can be derived.
    Q_Acerto->setCachedUpdates(true);
    Upd_Acerto = new platform::db::UpdateSQL(this);
    Upd_Acerto->setObjectName(QStringLiteral("Upd_Acerto"));
    Upd_Acerto->insertSql = QStringList{kInsereAcerto};
    Upd_Acerto->modifySql = QStringList{kAlteraAcerto};
    Q_Acerto->setUpdateObject(Upd_Acerto);
    DS_Acerto = platform::db::novaFonte(this, QStringLiteral("DS_Acerto"), Q_Acerto);

    // The company's cattle parameters; the computed columns come first, so they answer by name.
    Q_Parametros = platform::db::novaConsulta(this, QStringLiteral("Q_Parametros"), kTCFFaturamentoDetalhe);
    Q_FormaPagamentoOC =
        platform::db::novaConsulta(this, QStringLiteral("Q_FormaPagamentoOC"), kTCFFaturamentoDetalhe2);
    Q_NotaEntrada = platform::db::novaConsulta(this, QStringLiteral("Q_NotaEntrada"), kTCFFaturamentoDetalhe3);
    // Same scheme as for the settlements, but Upd_NotaEntrada gets only a modify text: this query
    // exists to change the remarks of an invoice that is already stored.
    Q_NotaEntrada->setCachedUpdates(true);
    Upd_NotaEntrada = new platform::db::UpdateSQL(this);
    Upd_NotaEntrada->setObjectName(QStringLiteral("Upd_NotaEntrada"));
    Upd_NotaEntrada->modifySql = QStringList{kAlteraNotaEntrada};
    Q_NotaEntrada->setUpdateObject(Upd_NotaEntrada);
    DS_NotaEntrada = platform::db::novaFonte(this, QStringLiteral("DS_NotaEntrada"), Q_NotaEntrada);
    Q_NotaEntradaParametro =
        platform::db::novaConsulta(this, QStringLiteral("Q_NotaEntradaParametro"), kTCFFaturamentoDetalhe4);
    Q_Entidade = platform::db::novaConsulta(this, QStringLiteral("Q_Entidade"), kTCFFaturamentoDetalhe5);
    Q_CodSEFAZ = platform::db::novaConsulta(this, QStringLiteral("Q_CodSEFAZ"), kTCFFaturamentoDetalhe6);
    // The select behind this query has no table, so cached updates are what allow its single row
    // to be edited. The payment-means controls use it as a scratch record, and its values must be
    // read from the dataset by whoever wants to store them.
    Q_CodSEFAZ->setCachedUpdates(true);
    Upd_CodSEFAZ = new platform::db::UpdateSQL(this); // no statements: the edits stay in memory
    Upd_CodSEFAZ->setObjectName(QStringLiteral("Upd_CodSEFAZ"));
    Q_CodSEFAZ->setUpdateObject(Upd_CodSEFAZ);
    DS_CodSEFAZ = platform::db::novaFonte(this, QStringLiteral("DS_CodSEFAZ"), Q_CodSEFAZ);
    Q_PgtoSEFAZ = platform::db::novaConsulta(this, QStringLiteral("Q_PgtoSEFAZ"), kTCFFaturamentoDetalhe7);
    DS_PgtoSEFAZ = platform::db::novaFonte(this, QStringLiteral("DS_PgtoSEFAZ"), Q_PgtoSEFAZ);
    Q_Parametro = platform::db::novaConsulta(this, QStringLiteral("Q_Parametro"), kTCFFaturamentoDetalhe8);
    Q_VenParametros = platform::db::novaConsulta(this, QStringLiteral("Q_VenParametros"), kTCFFaturamentoDetalhe9);
    // Despite its name this is an ordinary query, opened with :SITUACAO set and read through its
    // SITUACAO and COR_LABEL fields.
    SP_DESCRICAO_SITUACAO_TELAS =
        platform::db::novaConsulta(this, QStringLiteral("SP_DESCRICAO_SITUACAO_TELAS"), kTCFFaturamentoDetalhe10);
    Q_ExibeNF = platform::db::novaConsulta(this, QStringLiteral("Q_ExibeNF"), SqlExibeNF());
    Q_ExibeNF->setPlan(platform::db::Database::Plan::Kept);
    DsExibeNF = platform::db::novaFonte(this, QStringLiteral("DsExibeNF"), Q_ExibeNF);

    // Tool bar: "&Novo" hidden, the save button opens the order's detail.
    B_Novo->setVisible(false);
    B_Grava->setText(QStringLiteral("&Detalhes"));
    B_Grava->setToolTip(QStringLiteral("Detalhes da Ordem de Compra"));
    B_Grava->setGlyph(QStyle::SP_FileDialogInfoView);
    // The new caption is entered in the template's text table too, under the key Grava, so that
    // the table and the text set on the button above agree. Change both together.
    siLang_F_DetailGrid5->add(QStringLiteral("Grava"), {QStringLiteral("&Detalhes")});
    B_Encerrar = ToolBar1->addButton(QStringLiteral("&Encerrar"), QStringLiteral("B_Encerrar"),
                                     QStringLiteral("Encerra Acerto"));
    B_Encerrar->setGlyph(QStyle::SP_DialogApplyButton);
    SpeedButton15 = ToolBar1->addButton(QStringLiteral("e&Doc"), QStringLiteral("SpeedButton15"),
                                        QStringLiteral("Abrir gerenciador eDoc"));
    SpeedButton15->setGlyph(QStyle::SP_DriveNetIcon);
    B_Bonus = ToolBar1->addButton(QStringLiteral("&Bônus"), QStringLiteral("B_Bonus"));
    B_Bonus->setGlyph(QStyle::SP_DialogYesButton);
    Novo1->setEnabled(false);
    // With the save button turned into a details button, the menu entry for saving is disabled as
    // well, and so is the one for a new record, whose button is hidden.
    Grava1->setEnabled(false);
    Atalhos1 = new MenuItem(QStringLiteral("Atalhos"), PopupMenu1, QStringLiteral("Atalhos1"));
    addAction(Atalhos1);
    // Disabled at the start although it receives a click handler further down. Once it is enabled,
    // it acts through the same method as the settlement buttons.
    Adiciona1->setEnabled(false);
    Imprime1 =
        PopupMenu2->addItem(QStringLiteral("&Imprime"), QStringLiteral("Imprime1"), QKeySequence(Qt::CTRL | Qt::Key_I));
    // Hidden, but still wired below to the same method as the financial documents button, so
    // showing it is enough to make it usable.
    Imprime1->setVisible(false);
    Parametros1 = PopupMenu2->addItem(QStringLiteral("&Parâmetros"), QStringLiteral("Parametros1"),
                                      QKeySequence(Qt::CTRL | Qt::Key_P));
    Parametros1->setVisible(false);

    using namespace platform::ui::layout;
    const QColor marinho(0, 0, 128);
    // Read-only alone would still let the box take the focus. Without a focus policy the Tab key
    // and mouse clicks pass over the header boxes too, so the keyboard goes straight to the fields
    // that can be edited.
    auto somenteLeitura = [](DBEdit *e) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    };
    // The member is taken by reference to the pointer, so the builder can store the new box in it.
    // The lambda itself captures the constructor's locals by reference and must not be kept beyond
    // this constructor.
    auto campo = [&](DBEdit *&membro, const char *nome, int largura) {
        return make(membro, QString::fromLatin1(nome), somenteLeitura, fixedWidth(largura));
    };
    // The object name is derived from the caption by removing blanks, so "KM Asfalto" gives
    // Label_KMAsfalto. Two labels with the same caption would get the same object name; the
    // captions used below are all different.
    auto rotulo = [](const char *texto) {
        return make<QLabel>(QStringLiteral("Label_") + QString::fromUtf8(texto).remove(u' '),
                            text(QString::fromUtf8(texto)));
    };
    // The template's lookup buttons beside the order's codes have no action in this window.
    auto pesquisa = [](SpeedButton *&membro, const char *nome) {
        return make(membro, QString::fromLatin1(nome), glyph(QStyle::SP_FileDialogContentsView), fixedWidth(24),
                    [](SpeedButton *b) { b->setEnabled(false); });
    };
    // The button style is set explicitly because a Qt tool button shows only its icon by default,
    // and the captions of these buttons would not be visible.
    auto botao = [](SpeedButton *&membro, const char *nome, const char *texto, QStyle::StandardPixmap g) {
        return make(membro, QString::fromLatin1(nome), text(QString::fromUtf8(texto)), glyph(g),
                    [](SpeedButton *b) { b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon); });
    };
    // Makes the bold captions under both grids. The colour is only that of the caption: the
    // colouring of grid rows goes through the draw handlers, so the two have to be kept in step by
    // hand.
    auto legenda = [](QLabel *&membro, const char *nome, const QString &texto, const QColor &cor) {
        return make(membro, QString::fromLatin1(nome), text(texto), bold(), textColor(cor));
    };
    // The window is a single column of rows. In the order's panel each line has seven cells, the
    // last being empty and the only one that stretches, so that the boxes keep their widths when
    // the window grows; a line that changes must still add up to seven before br(). The two grid
    // panels share the spare height 3 to 2: of 500 extra pixels, 300 go to the settlements and 200
    // to the invoices.
    Column{
        margins(6, 4, 6, 4),
        spacing(4),
        panel(make(GroupBox_Ordem, "GroupBox_Ordem", title(QStringLiteral("Ordem de Compra"))),
              Cells{margins(6, 4, 6, 4),
                    columnStretch(6, 1),
                    rotulo("Número"),
                    campo(DBEdit_Numero, "DBEdit_Numero", 80),
                    rotulo("Abertura"),
                    campo(DBEdit_Abertura, "DBEdit_Abertura", 130),
                    rotulo("Situação"),
                    campo(DBEdit_Situacao, "DBEdit_Situacao", 100),
                    empty(),
                    br(),
                    rotulo("Assessor Pecuário"),
                    Row{noMargins(), campo(DBEdit_CodigoAssessor, "DBEdit_CodigoAssessor", 70),
                        pesquisa(SpeedButton10, "SpeedButton10"), campo(DBEdit_Assessor, "DBEdit_Assessor", 230)},
                    rotulo("Fechamento"),
                    Row{noMargins(), campo(DBEdit_DataFechamento, "DBEdit_DataFechamento", 130),
                        campo(DBEdit_UsuarioFechamento, "DBEdit_UsuarioFechamento", 90)},
                    rotulo("Aprovação"),
                    Row{noMargins(), campo(DBEdit_DataAprovacao, "DBEdit_DataAprovacao", 130),
                        campo(DBEdit_UsuarioAprovacao, "DBEdit_UsuarioAprovacao", 90)},
                    empty(),
                    br(),
                    rotulo("Pecuarista"),
                    Row{noMargins(), campo(DBEdit_CodigoPecuarista, "DBEdit_CodigoPecuarista", 70),
                        pesquisa(SpeedButton11, "SpeedButton11"), campo(DBEdit_Pecuarista, "DBEdit_Pecuarista", 230)},
                    rotulo("Cidade"),
                    campo(DBEdit_Cidade, "DBEdit_Cidade", 180),
                    rotulo("UF"),
                    campo(DBEdit_UF, "DBEdit_UF", 40),
                    empty(),
                    br(),
                    rotulo("Propriedade Rural"),
                    Row{noMargins(), campo(DBEdit_CodigoPropriedade, "DBEdit_CodigoPropriedade", 70),
                        pesquisa(SpeedButton12, "SpeedButton12"), campo(DBEdit_Propriedade, "DBEdit_Propriedade", 230)},
                    rotulo("KM Asfalto"),
                    campo(DBEdit_KmAsfalto, "DBEdit_KmAsfalto", 80),
                    rotulo("KM Terra"),
                    campo(DBEdit_KmTerra, "DBEdit_KmTerra", 80),
                    empty(),
                    br(),
                    rotulo("Comprador"),
                    campo(DBEdit_Comprador, "DBEdit_Comprador", 140),
                    rotulo("KM Total"),
                    campo(DBEdit_KmTotal, "DBEdit_KmTotal", 80),
                    empty(),
                    empty(),
                    empty()}),
        Row{noMargins(), spacing(6),
            make<QLabel>(QStringLiteral("Label_CategoriaEntrada"), text(QStringLiteral("Categoria Entrada"))),
            make(edtCategoriaEntrada, "edtCategoriaEntrada", fixedWidth(70),
                 [](DBNumericEdit *e) {
                     // The category is a whole-number key, so no decimals are accepted. The format
                     // adds a thousands separator for display and shows zero as 0 rather than as
                     // an empty box.
                     e->setDecimals(0);
                     e->setDisplayFormat(QStringLiteral("#,##0"));
                 }),
            make(spbCategoriaEntrada, "spbCategoriaEntrada", glyph(QStyle::SP_FileDialogContentsView), fixedWidth(24),
                 tooltip(QStringLiteral("Consulta Categoria Entrada"))),
            make(lblDescricaoCategoria, "lblDescricaoCategoria", minWidth(200)), stretch()},
        // The payment means as wide as its longest item, on a row of its own.
        Row{noMargins(), spacing(6),
            make<QLabel>(QStringLiteral("Label_MeioPagamento"), text(QStringLiteral("Meio Pagamento SEFAZ"))),
            make(DBLKPgtoSEFAZ, "DBLKPgtoSEFAZ", minWidth(200),
                 [](DBLookupComboBox *c) { c->setSizeAdjustPolicy(QComboBox::AdjustToContents); }),
            make<QLabel>(QStringLiteral("Label_DescricaoMeioPagamento"),
                         text(QStringLiteral("Descrição Meio Pagamento"))),
            make(dbeDescricaoMeioPagamento, "dbeDescricaoMeioPagamento", minWidth(240),
                 [](DBEdit *e) { e->setCharCase(CharCase::UpperCase); }),
            stretch()},
        Row{noMargins(), spacing(6),
            make<QLabel>(QStringLiteral("Label_DataEmissao"), text(QStringLiteral("Data Emissão"))),
            make(cxDateEdit1, "cxDateEdit1", fixedWidth(110)),
            make<QLabel>(QStringLiteral("Label_DataEntrada"), text(QStringLiteral("Data Entrada"))),
            make(cxDateEdit2, "cxDateEdit2", fixedWidth(110)),
            make<QLabel>(QStringLiteral("Label_Previdencia"), text(QStringLiteral("Previdência"))),
            make(DBEdit_Previdencia, "DBEdit_Previdencia", somenteLeitura, fixedWidth(170)),
            make(CheckBox1, "CheckBox1", text(QStringLiteral("NF de Terceiros (NFe, NF Modelo 1, NFPe)"))), stretch()},
        grow(
            panel(
                make(GroupBox_Faturamentos, "GroupBox_Faturamentos", title(QStringLiteral("Faturamentos"))),
                Column{
                    margins(6, 4, 6, 4), spacing(4),
                    Row{noMargins(), botao(SpeedButton4, "SpeedButton4", "Novo Acerto", QStyle::SP_FileIcon),
                        botao(SpeedButton5, "SpeedButton5", "Altera Acerto", QStyle::SP_FileDialogDetailedView),
                        botao(SpeedButton6, "SpeedButton6", "Exclui Acerto", QStyle::SP_TrashIcon),
                        botao(SpeedButton8, "SpeedButton8", "Documentos Financeiros", QStyle::SP_FileDialogListView),
                        botao(btnEnviaEmailPecuarista, "btnEnviaEmailPecuarista", "Enviar Acerto Pecuarista por e-mail",
                              QStyle::SP_ArrowForward),
                        make(SpeedButton3, "SpeedButton3", text(QStringLiteral("Libera Acerto")), hidden()), stretch()},
                    grow(make(DBGrid1, "DBGrid1", dataSource(DS_Acerto), readOnly())),
                    Row{noMargins(), spacing(12),
                        legenda(Label_Legenda, "Label_Legenda", QStringLiteral("Legenda"), marinho),
                        legenda(Label_Encerrados, "Label_Encerrados", QStringLiteral("Encerrados"),
                                colorFromRef(32768)),
                        legenda(Label_NaoEncerrados, "Label_NaoEncerrados", QStringLiteral("Não Encerados"), Qt::black),
                        legenda(Label_Cancelados, "Label_Cancelados", QStringLiteral("Cancelados"),
                                colorFromRef(277905)),
                        stretch()}}),
            3),
        grow(panel(make(GroupBox_Notas, "GroupBox_Notas", title(QStringLiteral("Notas Fiscais"))),
                   Column{margins(6, 4, 6, 4), spacing(4),
                          grow(make(DBGridDevolucoes, "DBGridDevolucoes", dataSource(DsExibeNF), readOnly())),
                          Row{noMargins(), spacing(12),
                              legenda(lblNaoEmitidas, "lblNaoEmitidas", QStringLiteral("* Não Emitidas"), Qt::black),
                              legenda(lblEmitidas, "lblEmitidas", QStringLiteral("* Emitidas"), Qt::black),
                              legenda(lblCanceladas, "lblCanceladas", QStringLiteral("* Canceladas"), Qt::black),
                              legenda(lblDenegadas, "lblDenegadas", QStringLiteral("* Denegadas"), Qt::black),
                              stretch()}}),
             2),
    }
        .attachTo(ClientArea);
    { // The legend's caption underlined.
        QFont f = Label_Legenda->font();
        f.setUnderline(true);
        Label_Legenda->setFont(f);
    }

    // Two datasets meet in this combo box. The chosen code is written to COD_SEFAZ of the
    // in-memory record, while the items come from Q_PgtoSEFAZ, matched by CODIGO and shown as
    // PGTO_SEFAZ. Both queries must be open for a stored code to appear with its text.
    DBLKPgtoSEFAZ->bind(DS_CodSEFAZ, QStringLiteral("COD_SEFAZ"));
    DBLKPgtoSEFAZ->setListSource(DS_PgtoSEFAZ);
    DBLKPgtoSEFAZ->setKeyField(QStringLiteral("CODIGO"));
    DBLKPgtoSEFAZ->setListField(QStringLiteral("PGTO_SEFAZ"));
    // Bound to the second field of the same record, so the code and its description are edited and
    // read together.
    dbeDescricaoMeioPagamento->bind(DS_CodSEFAZ, QStringLiteral("DESC_MEIO_PAGAMENTO_SEFAZ"));

    // The field names must match the aliases of SqlAcerto. "Valor Total" is one of them, a quoted
    // alias with a blank in it that repeats valor_liquido; renaming it in the select would leave
    // the column without a field.
    DBGrid1->addColumn(QStringLiteral("DATA"), QStringLiteral("Data"), 120);
    DBGrid1->addColumn(QStringLiteral("PROPRIETARIO"), QStringLiteral("Pecuarista"), 300);
    DBGrid1->addColumn(QStringLiteral("INSCRICAO_PRODUTOR"), QStringLiteral("Inscrição Produtor"), 140);
    DBGrid1->addColumn(QStringLiteral("Valor Total"), QStringLiteral("Valor Total"), 130);
    // The settlement grid uses PopupMenu2 as its menu, the same one that received the Imprime1 and
    // Parametros1 items above.
    PopupMenu2->attachTo(DBGrid1);

    // Each entry pairs an alias of kSelecaoNota with a title and a width in the grid. The field
    // names are matched by text, so the spelling DESC_SITUCAO has to stay the same here and in the
    // template. The array's order is the order of the columns.
    const struct {
        const char *campo;
        const char *titulo;
        int largura;
    } colunasNotas[] = {
        {"EMITENTE", "Emitente", 70},
        {"ENTRADASAIDA", "Tipo", 36},
        {"MODELO_DOCUMENTO", "Mod.", 40},
        {"ESPECIE", "Esp.", 44},
        {"SERIE", "Série", 44},
        {"NOTA", "Documento", 80},
        {"DESC_SITUCAO", "Situação", 130},
        {"DESCRICAO_FORMA_EMISSAO", "Modo", 90},
        {"SEQUENCIAL_CATEGORIA_PEDIDO", "Categoria", 70},
        {"DATA_EMISSAO", "Emissão", 80},
        {"DATAENTRADASAIDA", "Movimento", 80},
        {"VALOR_TOTAL", "Valor Total", 100},
        {"CRIACAO", "Criação", 150},
    };
    // The field names are plain ASCII, while the titles contain accents and need the UTF-8
    // conversion.
    for (const auto &c : colunasNotas)
        DBGridDevolucoes->addColumn(QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo), c.largura);

    defineTamanhoCliente(980, 640);

    // The handlers are attached only now, when all controls exist, so nothing done while the
    // window is being built can reach them. Each lambda captures this, which is why the destructor
    // has to take the dataset and drawing callbacks off again.
    Q_Acerto->afterOpen = [this](platform::db::Dataset &ds) { Q_AcertoAfterOpen(ds); };
    Q_Acerto->onNewRecord = [this](platform::db::Dataset &ds) { Q_AcertoNewRecord(ds); };
    Q_Acerto->afterInsert = [this](platform::db::Dataset &ds) { Q_AcertoAfterInsert(ds); };
    Q_Acerto->afterScroll = [this](platform::db::Dataset &ds) { Q_AcertoAfterScroll(ds); };
    Q_Acerto->beforePost = [this](platform::db::Dataset &ds) { Q_AcertoBeforePost(ds); };
    Q_Acerto->afterPost = [this](platform::db::Dataset &ds) { Q_AcertoAfterPost(ds); };
    Q_Acerto->beforeDelete = [this](platform::db::Dataset &ds) { Q_AcertoBeforeDelete(ds); };
    Q_Acerto->afterDelete = [this](platform::db::Dataset &ds) { Q_AcertoAfterDelete(ds); };
    Q_ExibeNF->afterOpen = [this](platform::db::Dataset &ds) { Q_ExibeNFAfterOpen(ds); };
    // The cell style is passed by reference, so a handler changes the look of a cell by writing to
    // it rather than by painting.
    DBGrid1->onDrawCell = [this](int r, const DBGridColumn &c, CellStyle &s) { DBGrid1DrawColumnCell(r, c, s); };
    DBGridDevolucoes->onDrawCell = [this](int r, const DBGridColumn &c, CellStyle &s) {
        DBGridDevolucoesDrawColumnCell(r, c, s);
    };
    DBGrid1->onTitleClick = [this](DBGridColumn *c) { DBGrid1TitleClick(c); };
    // Three buttons share one method, and the menu loop that follows sends three items to it as
    // well. The method can tell adding, changing and deleting apart only by the sender it is
    // given, so the sender must be passed on unchanged.
    for (SpeedButton *b : {SpeedButton4, SpeedButton5, SpeedButton6})
        b->onClick = [this](QObject *s) { SpeedButton4Click(s); };
    for (MenuItem *m : {Adiciona1, Modifica1, Exclui1})
        m->onClick = [this](QObject *s) { SpeedButton4Click(s); };
    SpeedButton8->onClick = [this](QObject *s) { SpeedButton8Click(s); };
    Imprime1->onClick = [this](QObject *s) { SpeedButton8Click(s); };
    Parametros1->onClick = [this](QObject *s) { SpeedButton1Click(s); };
    // The item stays out of the menu; its key works on the whole window.
    auto *parametros = new QShortcut(Parametros1->shortcut(), this);
    // The method receives Parametros1 as its sender and not the shortcut object, so it can treat
    // the key like a click on the item. The call goes through guarded because the signal invokes
    // this lambda directly, and an exception must not escape from a slot into Qt's event loop.
    connect(parametros, &QShortcut::activated, this,
            [this] { platform::ui::guarded([this] { SpeedButton1Click(Parametros1); }); });
    SpeedButton15->onClick = [this](QObject *s) { SpeedButton15Click(s); };
    btnEnviaEmailPecuarista->onClick = [this](QObject *s) { btnEnviaEmailPecuaristaClick(s); };
    B_Encerrar->onClick = [this](QObject *s) { B_EncerrarClick(s); };
    B_Bonus->onClick = [this](QObject *s) { B_BonusClick(s); };
    Atalhos1->onClick = [this](QObject *s) { Atalhos1Click(s); };
    cxDateEdit1->onExit = [this](QObject *s) { cxDateEdit1Exit(s); };
    edtCategoriaEntrada->onExit = [this](QObject *s) { edtCategoriaEntradaExit(s); };
    // The key is handed over by reference, so the handler can change it before processing
    // continues.
    AoPressionarTecla(edtCategoriaEntrada, [this](int &key) { edtCategoriaEntradaKeyDown(edtCategoriaEntrada, key); });
    spbCategoriaEntrada->onClick = [this](QObject *s) { spbCategoriaEntradaClick(s); };
    // Entering, leaving and changing the combo box all run the same method. Picking one item can
    // thus call it three times, so the method must give the same result when repeated and must not
    // assume that the value has changed.
    DBLKPgtoSEFAZ->onEnter = [this](QObject *s) { DBLKPgtoSEFAZExit(s); };
    DBLKPgtoSEFAZ->onExit = [this](QObject *s) { DBLKPgtoSEFAZExit(s); };
    DBLKPgtoSEFAZ->onChange = [this](QObject *s) { DBLKPgtoSEFAZExit(s); };
}

// The lambdas hold a pointer to this window, whereas child objects are destroyed only later, in
// the base class destructors. A dataset or control that raised an event at that point would call
// into a part of the object that no longer exists. A new callback that can fire without user
// action has to be cleared here as well.
TCF_FaturamentoDetalhe::~TCF_FaturamentoDetalhe()
{
    // The queries outlive this part of the window: their handlers go with it.
    for (Query *q : {Q_Acerto, Q_ExibeNF}) {
        // The loop clears two events on both queries. Q_ExibeNF was given only afterOpen by the
        // constructor, and setting its empty afterScroll to null changes nothing.
        q->afterOpen = nullptr;
        q->afterScroll = nullptr;
    }
    Q_Acerto->onNewRecord = nullptr;
    Q_Acerto->afterInsert = nullptr;
    Q_Acerto->beforePost = nullptr;
    Q_Acerto->afterPost = nullptr;
    Q_Acerto->beforeDelete = nullptr;
    Q_Acerto->afterDelete = nullptr;
    // A grid can be repainted while the window is being taken down, so the drawing callbacks are
    // removed along with those of the datasets.
    DBGrid1->onDrawCell = nullptr;
    DBGridDevolucoes->onDrawCell = nullptr;
    DBGrid1->onTitleClick = nullptr;
    // Controls can lose the focus while they are hidden or destroyed, which would raise their exit
    // events. The combo box loses all three of its callbacks, since each of them leads to the same
    // method.
    cxDateEdit1->onExit = nullptr;
    edtCategoriaEntrada->onExit = nullptr;
    DBLKPgtoSEFAZ->onEnter = nullptr;
    DBLKPgtoSEFAZ->onExit = nullptr;
    DBLKPgtoSEFAZ->onChange = nullptr;
}

// Connects the order's header boxes to the data source of whoever opens the window. A later call
// with another source rebinds the same boxes. The dataset behind ds must offer every field name
// listed here.
void TCF_FaturamentoDetalhe::VinculaCabecalhoOrdem(platform::db::DataSource *ds)
{
    // The names are those of the order's dataset and mix display captions, with blanks and
    // accents, with plain column names; they are looked up as written, so a changed alias in that
    // select must be changed here too. DBEdit_Previdencia is included although it sits in the date
    // row and not in the order's panel.
    const std::pair<DBEdit *, const char *> campos[] = {{DBEdit_Numero, "Número Ordem Compra"},
                                                        {DBEdit_CodigoAssessor, "Código Assessor"},
                                                        {DBEdit_Assessor, "Assessor Pecuário"},
                                                        {DBEdit_CodigoPecuarista, "Código Pecuarista"},
                                                        {DBEdit_Pecuarista, "Pecuarista"},
                                                        {DBEdit_CodigoPropriedade, "ID_PROPRIEDADE_RURAL"},
                                                        {DBEdit_Propriedade, "Propriedade Rural"},
                                                        {DBEdit_Cidade, "Cidade"},
                                                        {DBEdit_UF, "UF"},
                                                        {DBEdit_KmAsfalto, "Distância Asfalto"},
                                                        {DBEdit_KmTerra, "Distância Terra"},
                                                        {DBEdit_KmTotal, "Distância Total"},
                                                        {DBEdit_Abertura, "Data"},
                                                        {DBEdit_DataFechamento, "DATA_FECHAMENTO"},
                                                        {DBEdit_UsuarioFechamento, "USUARIO_FECHAMENTO"},
                                                        {DBEdit_Situacao, "Descrição Situação"},
                                                        {DBEdit_DataAprovacao, "DATA_APROVACAO"},
                                                        {DBEdit_UsuarioAprovacao, "USUARIO_APROVACAO"},
                                                        {DBEdit_Comprador, "Comprador"},
                                                        {DBEdit_Previdencia, "PREVIDENCIA"}};
    for (const auto &[edit, campo] : campos)
        edit->bind(ds, QString::fromUtf8(campo));
}

// The dataset events wired in the constructor end in this group of empty bodies, so opening,
// scrolling, posting and deleting have no side effects of their own at this level.
void TCF_FaturamentoDetalhe::Q_AcertoAfterOpen(platform::db::Dataset &) {}
void TCF_FaturamentoDetalhe::Q_AcertoNewRecord(platform::db::Dataset &) {}
void TCF_FaturamentoDetalhe::Q_AcertoAfterInsert(platform::db::Dataset &) {}
void TCF_FaturamentoDetalhe::Q_AcertoAfterScroll(platform::db::Dataset &) {}
// This runs before a record is posted, which makes it the place where a post can still be stopped
// or its fields completed; with an empty body each record goes on as it was entered.
void TCF_FaturamentoDetalhe::Q_AcertoBeforePost(platform::db::Dataset &) {}
void TCF_FaturamentoDetalhe::Q_AcertoAfterPost(platform::db::Dataset &) {}
void TCF_FaturamentoDetalhe::Q_AcertoBeforeDelete(platform::db::Dataset &) {}
void TCF_FaturamentoDetalhe::Q_AcertoAfterDelete(platform::db::Dataset &) {}
void TCF_FaturamentoDetalhe::Q_ExibeNFAfterOpen(platform::db::Dataset &) {}
// Both drawing handlers run for each cell that is painted, again on every repaint, so code put
// into them has to be quick and must not move the dataset's current record. Empty, they leave the
// style the grid passes in.
void TCF_FaturamentoDetalhe::DBGrid1DrawColumnCell(int, const DBGridColumn &, CellStyle &) {}
void TCF_FaturamentoDetalhe::DBGridDevolucoesDrawColumnCell(int, const DBGridColumn &, CellStyle &) {}
void TCF_FaturamentoDetalhe::DBGrid1TitleClick(DBGridColumn *) {}
// Reached from SpeedButton4, SpeedButton5 and SpeedButton6 and from Adiciona1, Modifica1 and
// Exclui1. Code here has to decide by the sender and must recognise both the button and the menu
// item of each action.
void TCF_FaturamentoDetalhe::SpeedButton4Click(QObject *) {}
// Reached by a click on Parametros1 and by its window-wide shortcut, with the item as the sender
// in the shortcut's case. No control named SpeedButton1 is wired to it in the constructor.
void TCF_FaturamentoDetalhe::SpeedButton1Click(QObject *) {}
// Shared by SpeedButton8 and the hidden Imprime1 item.
void TCF_FaturamentoDetalhe::SpeedButton8Click(QObject *) {}
void TCF_FaturamentoDetalhe::SpeedButton15Click(QObject *) {}
void TCF_FaturamentoDetalhe::btnEnviaEmailPecuaristaClick(QObject *) {}
void TCF_FaturamentoDetalhe::B_EncerrarClick(QObject *) {}
void TCF_FaturamentoDetalhe::B_BonusClick(QObject *) {}
void TCF_FaturamentoDetalhe::Atalhos1Click(QObject *) {}
void TCF_FaturamentoDetalhe::cxDateEdit1Exit(QObject *) {}
void TCF_FaturamentoDetalhe::edtCategoriaEntradaExit(QObject *) {}
// The int is the pressed key by reference; an empty body leaves it as it is, so the box handles
// the key in its usual way.
void TCF_FaturamentoDetalhe::edtCategoriaEntradaKeyDown(QObject *, int &) {}
void TCF_FaturamentoDetalhe::spbCategoriaEntradaClick(QObject *) {}
// Called on entering, on leaving and on each change of the payment-means combo box, so it may run
// before a code has been chosen and has to cope with an empty COD_SEFAZ.
void TCF_FaturamentoDetalhe::DBLKPgtoSEFAZExit(QObject *) {}

// The unit's statements, which the statement check prepares.
ZORVA_SQL_UNIT({"SqlExibeNF", &TCF_FaturamentoDetalhe::SqlExibeNF}, {"SqlAcerto", &TCF_FaturamentoDetalhe::SqlAcerto},
               {"kInsereAcerto", kInsereAcerto}, {"kAlteraAcerto", kAlteraAcerto},
               {"kTCFFaturamentoDetalhe", kTCFFaturamentoDetalhe}, {"kTCFFaturamentoDetalhe2", kTCFFaturamentoDetalhe2},
               {"kTCFFaturamentoDetalhe3", kTCFFaturamentoDetalhe3}, {"kAlteraNotaEntrada", kAlteraNotaEntrada},
               {"kTCFFaturamentoDetalhe4", kTCFFaturamentoDetalhe4},
               {"kTCFFaturamentoDetalhe5", kTCFFaturamentoDetalhe5},
               {"kTCFFaturamentoDetalhe6", kTCFFaturamentoDetalhe6},
               {"kTCFFaturamentoDetalhe7", kTCFFaturamentoDetalhe7},
               {"kTCFFaturamentoDetalhe8", kTCFFaturamentoDetalhe8},
               {"kTCFFaturamentoDetalhe9", kTCFFaturamentoDetalhe9},
               {"kTCFFaturamentoDetalhe10", kTCFFaturamentoDetalhe10});
