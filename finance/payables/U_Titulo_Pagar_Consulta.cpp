// The statement of the payable-title list and of its update object.
#include "U_Titulo_Pagar.h"

#include "db/SqlRegistry.h"

namespace {

// The stored columns the update object writes, in insert and update alike (the key apart).
const char *const kColunasGravadas[] = {"CODIGO_EMPRESA",
                                        "CODIGO_EMPRESA_LOCAL",
                                        "SEQUENCIAL_ESPECIE_TITULO",
                                        "NUMERO_TITULO",
                                        "CODIGO_FORNECEDOR",
                                        "CODIGO_CLIENTE",
                                        "CODIGO_FAVORECIDO",
                                        "ID_CONTA_CORRENTE_ENTIDADE",
                                        "ID_CONTRATO",
                                        "ID_CONTRATO_CAMBIO",
                                        "DOCUMENTO",
                                        "ORIGEM",
                                        "DATA_EMISSAO",
                                        "DATA_VENCIMENTO_ORIGINAL",
                                        "DATA_VENCIMENTO",
                                        "DATA_DESCONTO",
                                        "DATA_FECHAMENTO_CAMBIO",
                                        "CODIGO_INDICE",
                                        "VALOR",
                                        "VALOR_DOCUMENTO",
                                        "VALOR_FECHAMENTO_CAMBIO",
                                        "VALOR_CARTEIRA",
                                        "JUROS_MULTA",
                                        "MULTA",
                                        "JUROS_MORA",
                                        "MORA_DIARIA",
                                        "VALOR_JUROS",
                                        "TAXA_BOLETO",
                                        "DESCONTO",
                                        "DESCONTO_DIARIO",
                                        "TIPO_DESCONTO",
                                        "DESPESAS",
                                        "ABATIMENTO",
                                        "CODIGO_BANCO",
                                        "NUMERO_TITULO_BANCO",
                                        "MODALIDADE_PAGAMENTO",
                                        "OBSERVACAO",
                                        "OBSERVACAO_PAGFOR",
                                        "FAVORECIDO",
                                        "USUARIO_CRIACAO",
                                        "CODIGO_EMPENHO",
                                        "COMPRA_GADO_APROVADA"};
// Written by the insert only.
const char *const kColunasDaInclusao[] = {"CODIGO_USUARIO", "SEQUENCIAL_NOTA_ENTRADA", "ID_ADIANTAMENTO_FORNECEDOR",
                                          "SEQUENCIAL_ROMANEIO"};
// Stored with the day only.
const char *const kDatas[] = {"DATA_EMISSAO", "DATA_VENCIMENTO_ORIGINAL", "DATA_VENCIMENTO", "DATA_DESCONTO"};
// Stored as 0 when empty.
const char *const kValoresZero[] = {"MULTA",           "MORA_DIARIA", "ABATIMENTO", "DESPESAS",
                                    "DESCONTO_DIARIO", "JUROS_MULTA", "JUROS_MORA", "VALOR_JUROS"};

// Tells whether a column is in one of the name lists above. N is deduced from the array itself, so
// a list can grow without a count to keep in step, and a plain pointer in place of the array does
// not compile. The match is exact and case-sensitive: names have to come in the upper case that
// the lists use.
template <std::size_t N>
bool em(const char *const (&lista)[N], const QString &coluna)
{
    for (const char *c : lista)
        if (coluna == QLatin1String(c))
            return true;
    // No hit is a normal outcome. VALOR, for instance, is in neither list that valorGravado asks
    // about, so it goes on to the later rules there.
    return false;
}

// Gives the SQL expression that SqlGravaTitulo writes for a column, built around a parameter named
// like the column. The first rule that fits returns, so a column put in both kDatas and
// kValoresZero would be treated as a date. The flag insere changes the result for two columns,
// VALOR_DOCUMENTO and VALOR_FECHAMENTO_CAMBIO; the others get the same text in insert and update.
QString valorGravado(const QString &coluna, bool insere)
{
    // The time of day is cut on the server: 2024-03-05 14:30 is stored as 2024-03-05 00:00, and a
    // null stays null. The list depends on this, because CRITERIO-06 and CRITERIO-07 compare the
    // issue and due dates by equality, and a stored time would make a search by day miss the
    // title. DATA_FECHAMENTO_CAMBIO is not in kDatas and keeps the time it is bound with.
    if (em(kDatas, coluna))
        return QStringLiteral("date_trunc('day', CAST(:%1 AS timestamp))").arg(coluna);
    // A null becomes 0, so after a save an amount left empty and one typed as 0 can no longer be
    // told apart. MULTA gives coalesce(:MULTA, 0). Amounts outside the list, such as VALOR,
    // DESCONTO or TAXA_BOLETO, are not covered and keep their null.
    if (em(kValoresZero, coluna))
        return QStringLiteral("coalesce(:%1, 0)").arg(coluna);
    // A missing bank number is stored as a single dot, so CRITERIO-03, which compares by equality,
    // finds such titles when it is given '.' as the number. The coalesce replaces a null alone; a
    // text that reaches the server empty but not null is stored as it is.
    if (coluna == QLatin1String("NUMERO_TITULO_BANCO"))
        return QStringLiteral("coalesce(:NUMERO_TITULO_BANCO, '.')");
    // The default belongs to the insert. In an update this column falls through to the plain
    // parameter at the end, so a null bound there clears the stored amount to null and does not
    // turn it into 0.
    if (insere && coluna == QLatin1String("VALOR_DOCUMENTO"))
        return QStringLiteral("coalesce(:VALOR_DOCUMENTO, 0)");
    // The reverse of the rule above: here the update has the default and the insert does not. A
    // title inserted with no closing amount holds null, and the first update that still binds null
    // turns it into 0. Code that reads the column has to expect both.
    if (!insere && coluna == QLatin1String("VALOR_FECHAMENTO_CAMBIO"))
        return QStringLiteral("coalesce(:VALOR_FECHAMENTO_CAMBIO, 0)");
    // A column that no rule claims is written as bound, null included: OBSERVACAO gives
    // :OBSERVACAO. A column newly added to kColunasGravadas lands here until it is given a rule.
    return u':' + coluna;
}

// The list. Every condition that a search switches is a block on a line of its own between its
// markers; the parameters of the criteria are echoed as P_ columns, so each one exists whatever
// blocks are on. The derived sets (payments, modality lines, approvals, the sales orders of the
// title's invoices) are laterals of the title's row, read only for the titles listed. The companies
// the clerk may see are read once, as a list each title is compared with: joined, their estimate
// of one company made the planner read the titles, and compute their laterals, once per company.
constexpr platform::TextConstant kTituloPagar = uR"SQL(SELECT /*PRG #4043*/
       t.sequencial_titulo_pagar, t.codigo_empresa, t.codigo_empresa_local, t.sequencial_especie_titulo,
       t.numero_titulo, t.codigo_fornecedor, t.codigo_cliente, t.codigo_favorecido, t.id_conta_corrente_entidade,
       t.id_contrato, t.id_contrato_cambio, t.documento, t.origem, t.data_emissao, t.data_vencimento_original,
       t.data_vencimento, t.data_desconto, t.data_fechamento_cambio, t.codigo_indice, t.valor, t.valor_documento,
       t.valor_fechamento_cambio, t.valor_carteira, t.juros_multa, t.multa, t.juros_mora, t.mora_diaria,
       t.valor_juros, t.taxa_boleto, t.desconto, t.desconto_diario, t.tipo_desconto, t.despesas, t.abatimento,
       t.codigo_banco, t.numero_titulo_banco, t.modalidade_pagamento, t.observacao, t.observacao_pagfor,
       t.usuario_criacao, t.codigo_empenho, t.compra_gado_aprovada,
       t.codigo_usuario, t.sequencial_nota_entrada, t.id_adiantamento_fornecedor, t.sequencial_romaneio,
       t.sequencial_tributacao_entrada, t.codigo_tipo_baixa, t.data_baixa, t.valor_pago, t.justificativa,
       t.usuario_baixa, t.numero_recno_dataflex, t.finalidade_cheque, t.finalidade_titulo, t.codigo_representante,
       t.pedido_cheque, t.status_pagfor, t.data_baixa_pagfor, t.ano_nosso_numero, t.usuario_aprovacao_pagto,
       t.data_aprovacao_pagto, t.situacao_aprovacao, t.usuario_redirecionamento, t.data_redirecionamento,
       t.data_integracao, t.data_envio, t.data_criacao, t.excluir_fluxo_caixa, t.id_integracao_contabil,
       t.titulo_icms_frete, t.pagamento_antecipado_liberado,
       CASE WHEN x.estrangeira THEN t.valor * x.cambio ELSE t.valor END AS valor_titulo,
       e.codigo_especie, e.descricao AS descricao_especie_titulo,
       f.razao_social AS favorecido,
       i.mascara, i.cifra, i.descricao AS descricao_indice,
       to_char(CAST(:HOJE AS timestamp), 'DD/MM/YYYY') || ' - ' || replace(to_char(x.cotacao, 'FM9990.000'), '.', ',') AS cotacao_dia,
       v.atualizado AS valor_liquido,
       CASE WHEN x.estrangeira THEN (t.valor - round(v.liquidado, 2)) * x.cotacao ELSE v.atualizado END
         AS valor_atualizado,
       CASE WHEN x.estrangeira THEN t.valor - round(v.liquidado, 2) ELSE v.atualizado / nullif(x.cotacao, 0) END
         AS valor_atualizado_dolar,
       round(v.liquidado, 2) AS valor_liquido_dolar,
       v.aberto AS valor_aberto,
       CASE WHEN t.codigo_cliente IS NOT NULL THEN l.cgc ELSE f.cgc END AS cgc_fornecedor,
       CASE WHEN t.codigo_cliente IS NOT NULL THEN l.razao_social ELSE f.razao_social END AS razao_social_fornecedor,
       CASE WHEN t.codigo_cliente IS NOT NULL THEN l.tipo_pessoa ELSE f.tipo_pessoa END AS tipo_pessoa_fornecedor,
       CASE WHEN t.codigo_cliente IS NOT NULL THEN t.codigo_cliente ELSE t.codigo_fornecedor END
         AS codigo_cliente_fornecedor,
       vi.usuario AS usuario_visto, to_char(vi.data, 'DD/MM/YYYY HH24:MI:SS') AS data_visto,
       ap.usuario AS usuario_aprovacao, to_char(ap.data, 'DD/MM/YYYY HH24:MI:SS') AS data_aprovacao,
       f.codigo_banco AS codigo_banco_f, f.codigo_agencia AS codigo_agencia_f, f.digito_agencia AS digito_agencia_f,
       f.conta_corrente AS conta_corrente_f, f.digito_conta_corrente AS digito_conta_corrente_f,
       f.nome_fantasia AS nome_fantasia_fornecedor,
       fav.razao_social AS razao_favorecido, p.razao_social AS razao_social_empresa,
       loc.razao_social AS razao_social_local, b.nome AS nome_banco,
       CASE t.situacao_aprovacao WHEN 'N' THEN 'Pendente' WHEN 'V' THEN 'Vistado' WHEN 'A' THEN 'Aprovado'
                                 WHEN 'R' THEN 'Não Aprovado' END AS situacao,
       CASE WHEN t.data_baixa IS NULL
                 AND EXISTS (SELECT 1 FROM zorva_fin.item_pagamento_eletronico ie
                              WHERE ie.sequencial_titulo_pagar = t.sequencial_titulo_pagar AND ie.retorno IS NULL)
            THEN 1 ELSE 0 END AS retorno,
       ev.aprovacoes AS existe_aprovacao, ev.vistos AS existe_visto,
       to_char(t.data_redirecionamento, 'DD/MM/YYYY HH24:MI:SS') AS data_hora_redirecionamento,
       CASE t.tipo_desconto WHEN 'P' THEN '%' WHEN 'V' THEN '$' END AS desc_tipo_desconto,
       md.descricao AS descricao_modalidade_pagamento,
       pg.codigo_banco AS codigo_banco_pagamento, pg.codigo_agencia AS codigo_agencia_pagamento,
       pg.numero_conta AS numero_conta_pagamento, pg.documento AS documento_pagamento,
       cc.contratos AS contrato_cambio,
       x.cambio AS valor_cambio, x.cotacao AS cotacao_hoje, t.valor AS valor_total,
       coalesce(cce.cgc, ffc.cgc) AS cgc_favorecido,
       coalesce(cce.tipo_pessoa, ffc.tipo_pessoa) AS tipo_pessoa_favorecido_cce,
       coalesce(cce.codigo_banco, ffc.codigo_banco) AS codigo_banco_favorecido_cce,
       coalesce(cce.agencia, ffc.codigo_agencia) AS agencia_favorecido_cce,
       coalesce(cce.digito_agencia, ffc.digito_agencia) AS digito_agencia_cce,
       coalesce(cce.conta, ffc.conta_corrente) AS conta_favorecido_cce,
       coalesce(cce.digito_conta, ffc.digito_conta_corrente) AS digito_conta_favorecido_cce,
       CASE WHEN coalesce(cce.codigo_banco, ffc.codigo_banco) IS NOT NULL
            THEN coalesce(cce.codigo_banco, ffc.codigo_banco) || '-' || coalesce(bcc.nome, '') END AS banco_fav,
       CASE WHEN coalesce(cce.agencia, ffc.codigo_agencia) IS NOT NULL
            THEN coalesce(cce.agencia, ffc.codigo_agencia) || '-' || coalesce(cce.digito_agencia, ffc.digito_agencia, '')
       END AS codigo_agencia_fav,
       CASE WHEN coalesce(cce.conta, ffc.conta_corrente) IS NOT NULL
            THEN coalesce(cce.conta, ffc.conta_corrente) || '-' || coalesce(cce.digito_conta, ffc.digito_conta_corrente, '')
       END AS conta_corrente_fav,
       ov.numero_ordem_venda, ov.numero_referencia_frigorifico, ov.numero_referencia_cliente,
       CAST(:ABERTO AS varchar) AS p_aberto, CAST(:LIQUIDADO AS varchar) AS p_liquidado,
       CAST(:VENCIDO AS varchar) AS p_vencido, CAST(:RETORNO_PAGFOR AS numeric) AS p_retorno_pagfor,
       CAST(:EMPRESA AS numeric) AS p_empresa, CAST(:CHAVE AS numeric) AS p_chave,
       CAST(:NUMERO_TITULO AS varchar) AS p_numero_titulo, CAST(:CODIGO_ESPECIE AS varchar) AS p_codigo_especie,
       CAST(:NUMERO_TITULO_BANCO AS varchar) AS p_numero_titulo_banco, CAST(:FAVORECIDO AS varchar) AS p_favorecido,
       CAST(:NOME_FANTASIA AS varchar) AS p_nome_fantasia, CAST(:DATA_EMISSAO AS timestamp) AS p_data_emissao,
       CAST(:DATA_VENCIMENTO AS timestamp) AS p_data_vencimento, CAST(:DATA_BAIXA AS timestamp) AS p_data_baixa,
       CAST(:VALOR AS numeric) AS p_valor, CAST(:CODIGO_FORNECEDOR AS varchar) AS p_codigo_fornecedor,
       CAST(:NUMERO_ORDEM_VENDA AS varchar) AS p_numero_ordem_venda,
       CAST(:NUMERO_REFERENCIA_FRIGORIFICO AS varchar) AS p_numero_referencia_frigorifico,
       CAST(:NUMERO_REFERENCIA_CLIENTE AS varchar) AS p_numero_referencia_cliente,
       CAST(:USUARIO AS varchar) AS usuario
  FROM zorva_fin.titulo_pagar t
  JOIN zorva_fin.indice i ON i.codigo_indice = t.codigo_indice
  JOIN zorva_fin.especie_titulo e ON e.sequencial_especie_titulo = t.sequencial_especie_titulo
  JOIN zorva_fis.empresa p ON p.codigo_empresa = t.codigo_empresa
  JOIN zorva_fis.empresa loc ON loc.codigo_empresa = t.codigo_empresa_local
  LEFT JOIN zorva_fin.banco b ON b.codigo_banco = t.codigo_banco
  LEFT JOIN zorva_mat.fornecedor f ON f.codigo_fornecedor = t.codigo_fornecedor
  LEFT JOIN zorva_mat.fornecedor fav ON fav.codigo_fornecedor = t.codigo_favorecido
  LEFT JOIN zorva_fin.cliente l ON l.codigo_cliente = t.codigo_cliente
  LEFT JOIN zorva_fin.conta_corrente_entidade cce ON cce.id_conta_corrente_entidade = t.id_conta_corrente_entidade
  LEFT JOIN LATERAL (SELECT g.cgc, g.tipo_pessoa, g.codigo_banco, g.codigo_agencia, g.digito_agencia,
                            g.conta_corrente, g.digito_conta_corrente
                       FROM zorva_mat.fornecedor g
                      WHERE g.id_entidade = cce.id_entidade_favorecido
                      ORDER BY g.codigo_fornecedor LIMIT 1) ffc ON true
  LEFT JOIN zorva_fin.banco bcc ON bcc.codigo_banco = coalesce(cce.codigo_banco, ffc.codigo_banco)
  LEFT JOIN LATERAL (SELECT count(*) AS contratos, min(k.valor_cambio) AS valor_cambio
                       FROM zorva_fin.contrato_cambio k
                      WHERE k.sequencial_titulo_pagar = t.sequencial_titulo_pagar) cc ON true
 CROSS JOIN LATERAL (SELECT y.cotacao,
                            CASE WHEN t.origem = 'T' THEN coalesce(cc.valor_cambio, y.cotacao) ELSE y.cotacao END AS cambio,
                            t.codigo_indice IS DISTINCT FROM (SELECT c.moeda_nacional FROM zorva.config_zorva c)
                              AS estrangeira
                       FROM (SELECT zorva_fin.valor_indice(t.codigo_indice, :HOJE) AS cotacao) y) x
 CROSS JOIN LATERAL (SELECT zorva_fin.pkg_titulo_pagar__valor_atualizado(t.sequencial_titulo_pagar, :HOJE) AS atualizado,
                            zorva_fin.pkg_titulo_pagar__valor_liquidado(t.sequencial_titulo_pagar, :HOJE, t.codigo_indice)
                              AS liquidado,
                            zorva_fin.pkg_titulo_pagar__valor_aberto(t.sequencial_titulo_pagar, :HOJE) AS aberto
                     OFFSET 0) v
  LEFT JOIN LATERAL (SELECT a.usuario, a.data FROM zorva_fin.titulo_pagar_aprovacao a
                      WHERE a.sequencial_titulo_pagar = t.sequencial_titulo_pagar AND a.tipo = 'V'
                      ORDER BY a.data DESC, a.usuario LIMIT 1) vi ON true
  LEFT JOIN LATERAL (SELECT a.usuario, a.data FROM zorva_fin.titulo_pagar_aprovacao a
                      WHERE a.sequencial_titulo_pagar = t.sequencial_titulo_pagar AND a.tipo = 'A'
                      ORDER BY a.data DESC, a.usuario LIMIT 1) ap ON true
 CROSS JOIN LATERAL (SELECT count(*) FILTER (WHERE a.tipo = 'A') AS aprovacoes,
                            count(*) FILTER (WHERE a.tipo = 'V') AS vistos
                       FROM zorva_fin.titulo_pagar_aprovacao a
                      WHERE a.sequencial_titulo_pagar = t.sequencial_titulo_pagar) ev
 CROSS JOIN LATERAL (SELECT CASE WHEN count(DISTINCT m.descricao_modalidade) > 1 THEN 'DIVERSAS'
                                 ELSE max(m.descricao_modalidade) END AS descricao
                       FROM zorva_fin.titulo_pagar_modalidade m
                      WHERE m.sequencial_titulo_pagar = t.sequencial_titulo_pagar) md
 CROSS JOIN LATERAL (SELECT CASE WHEN count(DISTINCT coalesce(cp.codigo_banco, 0)) > 1 THEN 'DIVERSOS'
                                 ELSE CAST(max(coalesce(cp.codigo_banco, 0)) AS varchar) END AS codigo_banco,
                            CASE WHEN count(DISTINCT coalesce(ag.codigo_agencia, '0')) > 1 THEN 'DIVERSAS'
                                 ELSE max(coalesce(ag.codigo_agencia, '0')) END AS codigo_agencia,
                            CASE WHEN count(DISTINCT coalesce(cp.numero_conta, '0')) > 1 THEN 'DIVERSAS'
                                 ELSE max(coalesce(cp.numero_conta, '0')) END AS numero_conta,
                            CASE WHEN count(DISTINCT coalesce(mb.id_movimento_bancario, 0)) > 1 THEN 'DIVERSOS'
                                 ELSE max('(' || coalesce(mb.tipo_movimento, '0') || ') ' || coalesce(mb.documento, '0'))
                            END AS documento
                       FROM zorva_fin.pagamento_titulo pt
                       LEFT JOIN zorva_fin.movimento_bancario mb ON mb.id_movimento_bancario = pt.id_movimento_bancario
                       LEFT JOIN zorva_fin.conta_corrente cp ON cp.sequencial_conta_corrente = mb.sequencial_conta_corrente
                       LEFT JOIN zorva_fin.agencia ag ON ag.sequencial_agencia = cp.sequencial_agencia
                      WHERE pt.sequencial_titulo_pagar = t.sequencial_titulo_pagar) pg
  LEFT JOIN LATERAL (SELECT substr(string_agg(DISTINCT CAST(o.id_ordem_venda AS varchar), ','), 1, 100)
                              AS numero_ordem_venda,
                            substr(string_agg(DISTINCT o.numero_referencia_frigorifico, ','), 1, 100)
                              AS numero_referencia_frigorifico,
                            substr(string_agg(DISTINCT o.numero_referencia_cliente, ','), 1, 100)
                              AS numero_referencia_cliente
                       FROM zorva_mat.nota_entrada_invoice ni
                       JOIN zorva_ven.invoice iv ON iv.id_invoice = ni.id_invoice
                       JOIN zorva_ven.ordem_venda o ON o.id_ordem_venda = iv.id_ordem_venda
                      WHERE ni.sequencial_nota_entrada IN (
                              SELECT vn.sequencial_nota_entrada FROM zorva_mat.vencimentos_nota vn
                               WHERE vn.sequencial_titulo_pagar = t.sequencial_titulo_pagar
                              UNION ALL
                              SELECT t.sequencial_nota_entrada
                               WHERE NOT EXISTS (SELECT 1 FROM zorva_mat.vencimentos_nota vn
                                                  WHERE vn.sequencial_titulo_pagar = t.sequencial_titulo_pagar))
                    ) ov ON true
 WHERE t.codigo_empresa = ANY (ARRAY(SELECT ep.codigo_empresa FROM zorva.empresas_permitidas ep))
   AND t.codigo_empresa_local = ANY (ARRAY(SELECT ep.codigo_empresa FROM zorva.empresas_permitidas ep))
/*CRITERIO-A(R) AND t.data_baixa IS NULL CRITERIO-A(R)*/
/*CRITERIO-B(R) AND t.data_vencimento >= ::HOJE CRITERIO-B(R)*/
/*CRITERIO-C(R) AND t.data_vencimento < ::HOJE CRITERIO-C(R)*/
/*CRITERIO-D(R) AND t.data_baixa > to_date('01/01/1500', 'DD/MM/YYYY') CRITERIO-D(R)*/
/*CRITERIO-F(R) AND (t.data_vencimento >= ::HOJE OR t.data_baixa > to_date('01/01/1500', 'DD/MM/YYYY')) CRITERIO-F(R)*/
/*CRITERIO-U(R) AND t.usuario_criacao = ::USUARIO CRITERIO-U(R)*/
/*CRITERIO-U2(R) AND EXISTS (SELECT 1 FROM zorva_fin.especie_titulo_usuario eu WHERE eu.id_especie_titulo = t.sequencial_especie_titulo AND eu.usuario = ::USUARIO) CRITERIO-U2(R)*/
/*CRITERIO-E(R) AND t.codigo_empresa = ::EMPRESA CRITERIO-E(R)*/
/*CRITERIO-R(R) AND t.data_baixa IS NULL AND EXISTS (SELECT 1 FROM zorva_fin.item_pagamento_eletronico ir WHERE ir.sequencial_titulo_pagar = t.sequencial_titulo_pagar AND ir.retorno IS NULL) CRITERIO-R(R)*/
/*CRITERIO-00(R) AND t.numero_titulo = ::NUMERO_TITULO CRITERIO-00(R)*/
/*CRITERIO-01(R) AND t.sequencial_titulo_pagar = ::CHAVE CRITERIO-01(R)*/
/*CRITERIO-02(R) AND e.codigo_especie = ::CODIGO_ESPECIE CRITERIO-02(R)*/
/*CRITERIO-03(R) AND t.numero_titulo_banco = ::NUMERO_TITULO_BANCO CRITERIO-03(R)*/
/*CRITERIO-04(R) AND f.razao_social = ::FAVORECIDO CRITERIO-04(R)*/
/*CRITERIO-05(R) AND f.nome_fantasia = ::NOME_FANTASIA CRITERIO-05(R)*/
/*CRITERIO-06(R) AND t.data_emissao = ::DATA_EMISSAO CRITERIO-06(R)*/
/*CRITERIO-07(R) AND t.data_vencimento = ::DATA_VENCIMENTO CRITERIO-07(R)*/
/*CRITERIO-08(R) AND t.data_baixa = ::DATA_BAIXA CRITERIO-08(R)*/
/*CRITERIO-09(R) AND t.valor = ::VALOR CRITERIO-09(R)*/
/*CRITERIO-10(R) AND CAST(t.codigo_fornecedor AS varchar) = ::CODIGO_FORNECEDOR CRITERIO-10(R)*/
/*CRITERIO-11(R) AND ov.numero_ordem_venda = ::NUMERO_ORDEM_VENDA CRITERIO-11(R)*/
/*CRITERIO-12(R) AND ov.numero_referencia_frigorifico = ::NUMERO_REFERENCIA_FRIGORIFICO CRITERIO-12(R)*/
/*CRITERIO-13(R) AND ov.numero_referencia_cliente = ::NUMERO_REFERENCIA_CLIENTE CRITERIO-13(R)*/
/* Clausula ORDER BY */
 ORDER BY t.data_vencimento, t.sequencial_titulo_pagar)SQL";

} // namespace

// Returns the list with its criteria off: each block lies inside an SQL comment, so the text as it
// stands lists every title whose company and local company are both among the permitted ones. HOJE
// and USUARIO are needed even then, since the select list uses them. In the lateral v, OFFSET 0
// keeps the planner from flattening the subquery, so its functions are not repeated for each
// column that uses their results. Laterals made of a bare aggregate return one row even when
// nothing matches, so their CROSS JOIN drops no title.
QString TF_Titulo_Pagar::SqlTituloPagar()
{
    // A title is foreign when its index differs from moeda_nacional. Take valor 1000, liquidado
    // 400 and a rate of 5 today: valor_atualizado is (1000 - 400) * 5 = 3000,
    // valor_atualizado_dolar 600 and valor_liquido_dolar 400. With origem 'T' and a contract rate
    // of 4.8, valor_titulo is 4800, while valor_atualizado still uses today's rate. For a national
    // title valor_atualizado is the function's own result, and nullif turns a rate of 0 into a
    // null dollar amount instead of a division error.
    return kTituloPagar;
}

// Hands out the columns that insert and update share, in the order of the array. SqlGravaTitulo
// builds both statements from this list and uses each name twice, as column and as parameter, so a
// name added to the array has to be a real column and needs a value bound in both statements. The
// key is left out because the two statements handle it differently.
QStringList TF_Titulo_Pagar::ColunasGravadas()
{
    QStringList out;
    // The conversion from Latin-1 is exact here, since the names are plain ASCII.
    for (const char *c : kColunasGravadas)
        out << QString::fromLatin1(c);
    return out;
}

// Names the blocks of kTituloPagar that a search can switch, 23 in all: fourteen numbered and nine
// lettered. The names have to agree letter for letter with the markers in the statement, without
// their (R) suffix, so a block added, renamed or removed there has to be changed here as well. The
// order of this list differs from that in the text; conditions joined by AND give the same rows in
// any order.
QStringList TF_Titulo_Pagar::Blocos()
{
    QStringList out;
    // The number is padded to two digits with zeros, so 3 gives CRITERIO-03 as the marker has it;
    // without the fill character it would come out with a blank and match nothing. The upper bound
    // is included, because the last numbered block is 13.
    for (int i = 0; i <= 13; ++i)
        out << QStringLiteral("CRITERIO-%1").arg(i, 2, 10, QLatin1Char('0'));
    // The blocks are joined by AND, which is why F exists. B keeps titles due from HOJE on, D
    // keeps settled ones, and both together would ask for titles that are both; F asks for either.
    // B and C exclude each other, as do A and D, so switching on both of such a pair lists
    // nothing. R already contains the condition of A.
    for (const char *b : {"A", "B", "C", "D", "E", "U", "U2", "R", "F"})
        out << QStringLiteral("CRITERIO-") + QLatin1String(b);
    return out;
}

// Builds the insert when Insere is true and the update otherwise. The result is text with named
// parameters; nothing is run or bound here. The insert takes the key as SEQUENCIAL_TITULO_PAGAR,
// while the update finds its row by OLD_SEQUENCIAL_TITULO_PAGAR and leaves the key out of its SET,
// so an update cannot renumber a title.
QString TF_Titulo_Pagar::SqlGravaTitulo(bool Insere)
{
    const QStringList gravadas = ColunasGravadas();
    if (Insere) {
        // The two lists grow in step, one value for each column, because SQL pairs them by
        // position. An append to one without the other shifts the values after it or makes the
        // server refuse the statement. The key opens both.
        QStringList colunas{QStringLiteral("SEQUENCIAL_TITULO_PAGAR")},
            valores{QStringLiteral(":SEQUENCIAL_TITULO_PAGAR")};
        // These four go in as plain parameters, without valorGravado, so an empty one is stored as
        // null. The update does not name them and thus leaves what the insert stored. A name must
        // not stand in this array and in kColunasGravadas at once: the insert would list the
        // column twice, which the server rejects.
        for (const char *c : kColunasDaInclusao) {
            colunas << QString::fromLatin1(c);
            valores << u':' + QString::fromLatin1(c);
        }
        // The value comes from valorGravado with the insert's rules: VALOR_DOCUMENTO is paired
        // with coalesce(:VALOR_DOCUMENTO, 0), and DATA_EMISSAO with its date_trunc expression.
        for (const QString &c : gravadas) {
            colunas << c;
            valores << valorGravado(c, true);
        }
        // By now both lists hold 47 entries: the key, the 4 of the insert and the 42 shared ones.
        // Joining puts the separator between entries, so no comma is left before the closing
        // bracket.
        return QStringLiteral("INSERT INTO /*PRG #4043*/ zorva_fin.titulo_pagar\n  (") +
               colunas.join(QStringLiteral(",\n   ")) + QStringLiteral(")\nVALUES\n  (") +
               valores.join(QStringLiteral(",\n   ")) + u')';
    }
    // The update sets all 42 shared columns, changed or not. Their parameters therefore need the
    // current values of the whole row, since one left null overwrites what is stored with null, or
    // with the default that valorGravado gives. VALOR yields VALOR = :VALOR, and MULTA yields
    // MULTA = coalesce(:MULTA, 0).
    QStringList atribuicoes;
    for (const QString &c : gravadas)
        atribuicoes << c + QStringLiteral(" = ") + valorGravado(c, false);
    // The key is the sole condition. When it is null or matches no row, the server changes nothing
    // and reports no error, so a caller that must know has to look at the number of rows affected.
    return QStringLiteral("UPDATE /*PRG #4043*/ zorva_fin.titulo_pagar\n   SET ") +
           atribuicoes.join(QStringLiteral(",\n       ")) +
           QStringLiteral("\n WHERE sequencial_titulo_pagar = :OLD_SEQUENCIAL_TITULO_PAGAR");
}

// Finds its row by the same OLD_ parameter as the update, so one binding of the old key serves
// both. The text names titulo_pagar alone; approvals, modality lines and payments, which the list
// reads by the same key, are not mentioned in it.
QString TF_Titulo_Pagar::SqlExcluiTitulo()
{
    return QStringLiteral("DELETE /*PRG #4043*/ FROM zorva_fin.titulo_pagar\n"
                          " WHERE sequencial_titulo_pagar = :OLD_SEQUENCIAL_TITULO_PAGAR");
}

// Pairs each statement with a name and a function that takes no argument. SqlGravaTitulo needs its
// flag, so it is entered twice through small lambdas, with the flag in the name to tell insert
// from update; with one entry the other form would not be listed. A new statement of this unit
// needs its own entry.
ZORVA_SQL_UNIT({"SqlTituloPagar", &TF_Titulo_Pagar::SqlTituloPagar},
               {"SqlGravaTitulo(true)", [] { return TF_Titulo_Pagar::SqlGravaTitulo(true); }},
               {"SqlGravaTitulo(false)", [] { return TF_Titulo_Pagar::SqlGravaTitulo(false); }},
               {"SqlExcluiTitulo", &TF_Titulo_Pagar::SqlExcluiTitulo});
