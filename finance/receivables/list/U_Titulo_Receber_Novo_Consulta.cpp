// The statement of the receivable-title list and of its update object.
#include "U_Titulo_Receber_Novo.h"

#include "db/SqlRegistry.h"

namespace {

// The stored columns the update object writes, in the order of its insert (the key apart).
const char *const kColunasGravadas[] = {"SEQUENCIAL_COBRANCA",
                                        "SEQUENCIAL_NOTA_SAIDA",
                                        "SEQUENCIAL_TRANSPORTADORA",
                                        "CODIGO_EMPENHO",
                                        "CODIGO_CLIENTE",
                                        "SEQUENCIAL_ESPECIE_TITULO",
                                        "CODIGO_TIPO_BAIXA",
                                        "CODIGO_REPRESENTANTE",
                                        "CODIGO_EMPRESA",
                                        "SEQUENCIAL_TITULO_ANTERIOR",
                                        "SEQUENCIAL_BORDERO",
                                        "DATA_EMISSAO",
                                        "DATA_VENCIMENTO_ORIGINAL",
                                        "DATA_VENCIMENTO",
                                        "VALOR",
                                        "NUMERO_TITULO",
                                        "MULTA",
                                        "MORA_DIARIA",
                                        "DESCONTO",
                                        "DATA_DESCONTO",
                                        "DATA_BAIXA",
                                        "VALOR_RECEBIDO",
                                        "ORIGEM",
                                        "JUSTIFICATIVA",
                                        "USUARIO_BAIXA",
                                        "COMISSAO",
                                        "TERMO_RESPONSABILIDADE",
                                        "USUARIO_REABERTURA",
                                        "DATA_REABERTURA",
                                        "DATA_COMISSAO",
                                        "ABATIMENTO",
                                        "DESPESAS",
                                        "NUMERO_COBRANCA",
                                        "NUMERO_RECNO_DATAFLEX",
                                        "CODIGO_REPRESENTANTE_BAIXA",
                                        "SEQUENCIAL_AD",
                                        "CODIGO_INDICE",
                                        "CODIGO_BANCO",
                                        "DATA_LUCRO_PERDA",
                                        "CODIGO_INDICE_LUCRO_PERDA",
                                        "VALOR_LUCRO_PERDA",
                                        "ID_CONTRATO",
                                        "ID_ESPECIE_COBRANCA",
                                        "CODIGO_EMPRESA_LOCAL",
                                        "OBSERVACAO",
                                        "CODIGO_CLIENTE_EMITENTE",
                                        "CODIGO_OBJETO_CUSTO",
                                        "SEQUENCIAL_CONTA_CORRENTE",
                                        "SEQ_CONTA_CORRESPONDENTE",
                                        "BANCO_CORRESPONDENTE",
                                        "DATA_FECHAMENTO_CAMBIO",
                                        "VALOR_FECHAMENTO_CAMBIO",
                                        "SEQUENCIAL_ROMANEIO",
                                        "MANUAL",
                                        "CODIGO_CEDENTE"};
// Written by the insert only, after the stored columns: the approval situation a new title
// starts in with what the save rules gave its approver, and who created it and when (the
// database's user and clock when the row has none).
struct ColunaInclusao {
    const char *coluna;
    const char *valor;
};
const ColunaInclusao kColunasInclusao[] = {
    {"SITUACAO_APROVACAO", ":SITUACAO_APROVACAO"},
    {"USUARIO_APROVACAO", ":USUARIO_APROVA"},
    {"DATA_APROVACAO", "CAST(:DATA_APROVA AS timestamp)"},
    {"USUARIO_CRIACAO", "coalesce(nullif(trim(CAST(:USUARIO_CRIACAO AS varchar)), ''), upper(session_user::text))"},
    {"DATA_CRIACAO", "coalesce(CAST(:DATA_CRIACAO AS timestamp), localtimestamp(0))"},
};
// Left alone by the update.
const char *const kSoInclusao[] = {"DATA_BAIXA", "ABATIMENTO", "ID_CONTRATO", "SEQUENCIAL_ROMANEIO", "MANUAL"};
// Stored with the day only.
const char *const kDatas[] = {"DATA_EMISSAO", "DATA_VENCIMENTO_ORIGINAL", "DATA_VENCIMENTO", "DATA_DESCONTO",
                              "DATA_LUCRO_PERDA"};
// Stored as 0 when empty (ABATIMENTO on the insert only, which alone writes it).
const char *const kValoresZero[] = {"VALOR",
                                    "MULTA",
                                    "MORA_DIARIA",
                                    "DESCONTO",
                                    "VALOR_RECEBIDO",
                                    "COMISSAO",
                                    "TERMO_RESPONSABILIDADE",
                                    "DESPESAS",
                                    "NUMERO_COBRANCA",
                                    "VALOR_LUCRO_PERDA",
                                    "VALOR_FECHAMENTO_CAMBIO",
                                    "ABATIMENTO"};

template <std::size_t N>
bool em(const char *const (&lista)[N], const QString &coluna)
{
    for (const char *c : lista)
        if (coluna == QLatin1String(c))
            return true;
    return false;
}

QString valorGravado(const QString &coluna)
{
    if (em(kDatas, coluna))
        return QStringLiteral("date_trunc('day', CAST(:%1 AS timestamp))").arg(coluna);
    if (em(kValoresZero, coluna))
        return QStringLiteral("coalesce(:%1, 0)").arg(coluna);
    if (coluna == QLatin1String("MANUAL"))
        return QStringLiteral("CASE WHEN CAST(:ORIGEM AS char(1)) = 'D' THEN 1 ELSE 0 END");
    return u':' + coluna;
}

// The list. Every condition a search switches is a block on a line of its own between its
// markers, its comparison the placeholder "==" until the search puts the chosen operator there;
// every parameter is echoed as a P_ column, so each one exists whatever blocks are on. The
// derived values (rates, the package's amounts, the slip state) are laterals of the title's row,
// read only for the titles listed; a title with several containers of its invoices' orders is
// listed once per container.
constexpr platform::TextConstant kTituloReceber = uR"SQL(SELECT /*PRG #4049*/
       0 AS "check",
       t.sequencial_titulo_receber AS chave,
       t.sequencial_titulo_receber, t.sequencial_cobranca, t.sequencial_nota_saida, t.sequencial_transportadora,
       t.codigo_empenho, t.codigo_cliente, t.sequencial_especie_titulo, t.codigo_tipo_baixa, t.codigo_representante,
       t.codigo_empresa, t.sequencial_titulo_anterior, t.sequencial_bordero, t.data_emissao,
       t.data_vencimento_original, t.data_vencimento, t.valor, t.numero_titulo, t.multa, t.mora_diaria, t.desconto,
       t.data_desconto, t.data_baixa, t.valor_recebido, t.origem, t.justificativa, t.usuario_baixa, t.comissao,
       t.termo_responsabilidade, t.usuario_reabertura, t.data_reabertura, t.data_comissao, t.abatimento, t.despesas,
       t.numero_cobranca, t.numero_recno_dataflex, t.codigo_representante_baixa, t.sequencial_ad, t.codigo_indice,
       t.codigo_banco, t.data_lucro_perda, t.codigo_indice_lucro_perda, t.valor_lucro_perda, t.id_contrato,
       t.id_especie_cobranca, t.codigo_empresa_local, t.observacao, t.codigo_cliente_emitente, t.codigo_objeto_custo,
       t.sequencial_conta_corrente, t.seq_conta_correspondente, t.banco_correspondente, t.data_fechamento_cambio,
       t.valor_fechamento_cambio, t.valor_cambio_faturamento, t.sequencial_romaneio, t.manual, t.codigo_cedente,
       t.numero_titulo_banco, t.situacao_aprovacao, t.usuario_aprovacao, t.data_aprovacao, t.usuario_criacao,
       t.data_criacao, t.retornado_carteira_cobranca, t.id_integracao_plugboleto, t.codigo_fornecedor,
       em.razao_social AS emitente,
       e.codigo_especie, e.descricao AS descricao_especie_titulo,
       substr(coalesce(c.razao_social, emp.descricao), 1, 40) AS descricao_titulo,
       substr(coalesce(c.razao_social, emp.descricao), 1, 40) AS favorecido,
       c.nome_fantazia AS nome_fantasia_cliente, c.razao_social AS razao_social_cliente, c.id_entidade,
       ced.nome_fantazia AS nome_fantasia_cedente, ced.razao_social AS razao_social_cedente,
       ci.descricao AS cidade_cliente,
       r.razao_social AS razao_social_representante,
       emp.descricao AS descricao_empenho,
       loc.razao_social AS razao_social_empresa_origem, p.razao_social AS razao_social_empresa,
       ec.tipo AS tipo_cobranca, ec.descricao AS descricao_especie_cobranca,
       i.descricao AS descricao_indice, i.mascara, i.cifra,
       oc.descricao AS descricao_objeto_custo,
       cc.numero_conta, cc.nome AS nome_conta_corrente,
       ccr.numero_conta AS numero_conta_corres, ccr.nome AS nome_conta_corres,
       b.nome AS nome_banco, bc.nome AS nome_banco_correspondente,
       ns.nota_saida, ns.especie AS especie_nota, ns.serie AS serie_nota,
       p.cgc AS empresa_cnpj, p.razao_social AS empresa_razao_social, p.endereco AS empresa_endereco,
       p.cep AS empresa_cep, p.uf AS empresa_uf, p.cidade AS empresa_cidade, c.cgc AS cliente_cnpj,
       rt.numero_invoice, rt.numero_ordem_venda, rt.numero_referencia_frigorifico, rt.numero_referencia_cliente,
       CASE t.situacao_aprovacao WHEN 'P' THEN 'Pendente' WHEN 'N' THEN 'Aguardando Aprovação'
                                 WHEN 'R' THEN 'Reprovado' ELSE 'Aprovado' END AS descricao_situacao_aprovacao,
       coalesce(t.situacao_aprovacao, 'A') AS situacao_aprova,
       CASE WHEN t.situacao_aprovacao IS NULL THEN t.data_criacao
            WHEN t.situacao_aprovacao = 'P' THEN NULL ELSE t.data_aprovacao END AS data_aprova,
       CASE WHEN t.situacao_aprovacao IS NULL THEN t.usuario_criacao
            WHEN t.situacao_aprovacao = 'P' THEN NULL ELSE t.usuario_aprovacao END AS usuario_aprova,
       coalesce(t.retornado_carteira_cobranca, 0) AS retornado_carteira_cobranc,
       tr_boleto.gerado, tr_boleto.qtde_inconsistencias, tr_boleto.qtde_boletos,
       x.valor_cambio, x.cotacao_hoje,
       to_char(CAST(:HOJE AS timestamp), 'DD/MM/YYYY') || ' - ' || replace(to_char(x.taxa_hoje, 'FM9990D00000'), '.', ',')
         AS cotacao_dia,
       to_char(t.data_emissao, 'DD/MM/YYYY') || ' - ' || replace(to_char(x.taxa_emissao, 'FM9990D00000'), '.', ',')
         AS cotacao_emissao,
       CASE WHEN x.lucro_perda THEN zorva_fin.valor_titulo_lucro_perda(t.sequencial_titulo_receber,
                                     coalesce(t.data_baixa, CAST(:HOJE AS timestamp)))
            WHEN x.estrangeira THEN t.valor * x.valor_cambio
            ELSE t.valor END AS valor_convertido,
       CASE WHEN x.lucro_perda THEN zorva_fin.valor_titulo_lucro_perda(t.sequencial_titulo_receber,
                                     coalesce(t.data_baixa, CAST(:HOJE AS timestamp)))
            ELSE t.valor END AS valor_total_convertido,
       CASE WHEN x.outra_moeda THEN (t.valor - round(v.liquidado_hoje, 2)) * x.taxa_hoje
            ELSE v.atualizado END AS valor_atualizado,
       CASE WHEN x.outra_moeda THEN (t.valor - round(v.liquidado_hoje, 2)) * x.taxa_hoje
            ELSE v.aberto END AS valor_aberto,
       CASE WHEN x.outra_moeda THEN t.valor - round(v.liquidado_hoje, 2)
            ELSE v.atualizado / nullif(coalesce(x.taxa_emissao_ou_hoje, 0), 0) END AS valor_atualizado_dolar,
       CASE WHEN x.outra_moeda THEN t.valor - round(v.liquidado_hoje, 2)
            ELSE v.aberto / nullif(coalesce(x.taxa_emissao_ou_hoje, 0), 0) END AS valor_aberto_dolar,
       v.recebido_agora AS valor_recebido_grid,
       v.cancelado AS valor_cancelado,
       coalesce(t.valor - t.valor_recebido, 0) AS valor_liquido,
       x.cifra_moeda_nacional,
       CAST(:ABERTO AS varchar) AS p_aberto, CAST(:VENCIDO AS varchar) AS p_vencido,
       CAST(:LIQUIDADO AS varchar) AS p_liquidado, CAST(:CHAVE AS numeric) AS p_chave,
       CAST(:EMPRESA AS numeric) AS p_empresa, CAST(:USUARIO AS varchar) AS p_usuario,
       CAST(:HOJE AS timestamp) AS p_hoje,
       CAST(:NUMERO_TITULO AS varchar) AS p_numero_titulo, CAST(:CODIGO_ESPECIE AS varchar) AS p_codigo_especie,
       CAST(:NUMERO_TITULO_BANCO AS varchar) AS p_numero_titulo_banco, CAST(:FAVORECIDO AS varchar) AS p_favorecido,
       CAST(:NOME_FANTAZIA AS varchar) AS p_nome_fantazia, CAST(:nota_saida AS numeric) AS p_nota_saida,
       CAST(:DATA_EMISSAO AS timestamp) AS p_data_emissao, CAST(:DATA_VENCIMENTO AS timestamp) AS p_data_vencimento,
       CAST(:DATA_VENCIMENTO_ORIGINAL AS timestamp) AS p_data_vencimento_original,
       CAST(:DATA_BAIXA AS timestamp) AS p_data_baixa, CAST(:VALOR AS numeric) AS p_valor,
       CAST(:AGENTE AS varchar) AS p_agente, CAST(:EMPENHO AS varchar) AS p_empenho,
       CAST(:BORDERO AS numeric) AS p_bordero, CAST(:CODIGO_CLIENTE AS varchar) AS p_codigo_cliente,
       CAST(:NUMERO_INVOICE AS varchar) AS p_numero_invoice, CAST(:NUMERO_ORDEM_VENDA AS numeric) AS p_numero_ordem_venda,
       CAST(:NUMERO_REFERENCIA_FRIGORIFICO AS varchar) AS p_numero_referencia_frigorifico,
       CAST(:NUMERO_REFERENCIA_CLIENTE AS varchar) AS p_numero_referencia_cliente,
       CAST(:GERADO AS varchar) AS p_gerado,
       CAST(:DATA_INICIAL AS timestamp) AS p_data_inicial, CAST(:DATA_FINAL AS timestamp) AS p_data_final
  FROM zorva_fin.titulo_receber t
  JOIN zorva_fis.empresa p ON p.codigo_empresa = t.codigo_empresa
  JOIN zorva_fis.empresa loc ON loc.codigo_empresa = t.codigo_empresa_local
  JOIN zorva_ger.empenho emp ON emp.codigo_empenho = t.codigo_empenho
  JOIN zorva_fin.especie_titulo e ON e.sequencial_especie_titulo = t.sequencial_especie_titulo
 CROSS JOIN LATERAL (SELECT CASE WHEN bi.inconsistencias = 0 AND bi.boletos > 0 THEN 'Sim' ELSE 'Não' END AS gerado,
                            bi.inconsistencias AS qtde_inconsistencias, bi.boletos AS qtde_boletos
                       FROM (SELECT (SELECT count(*) FROM zorva_fin.titulo_receb_inconsistencia ti
                                      WHERE ti.sequencial_titulo_receber = t.sequencial_titulo_receber) AS inconsistencias,
                                    (SELECT count(*) FROM zorva_fin.titulo_receber_boleto tb
                                      WHERE tb.sequencial_titulo_receber = t.sequencial_titulo_receber) AS boletos) bi
                    ) tr_boleto
  LEFT JOIN zorva_fin.banco b ON b.codigo_banco = t.codigo_banco
  LEFT JOIN zorva_fin.banco bc ON bc.codigo_banco = t.banco_correspondente
  LEFT JOIN zorva_fin.indice i ON i.codigo_indice = t.codigo_indice
  LEFT JOIN zorva_fin.especie_cobranca ec ON ec.id_especie_cobranca = t.id_especie_cobranca
  LEFT JOIN zorva_ger.objeto_custo oc ON oc.codigo_objeto_custo = t.codigo_objeto_custo
  LEFT JOIN zorva_fin.cliente em ON em.codigo_cliente = t.codigo_cliente_emitente
  LEFT JOIN zorva_fin.cliente ced ON ced.codigo_cliente = t.codigo_cedente
  LEFT JOIN zorva_fin.cliente c ON c.codigo_cliente = t.codigo_cliente
  LEFT JOIN zorva_fin.representante r ON r.codigo_representante = t.codigo_representante
  LEFT JOIN zorva_fin.conta_corrente cc ON cc.sequencial_conta_corrente = t.sequencial_conta_corrente
  LEFT JOIN zorva_fin.conta_corrente ccr ON ccr.sequencial_conta_corrente = t.seq_conta_correspondente
  LEFT JOIN LATERAL (SELECT iv.numero_invoice, iv.id_ordem_venda AS numero_ordem_venda,
                            ov.numero_referencia_frigorifico, ov.numero_referencia_cliente
                       FROM zorva_fin.relacionamento_titulo_receber rl
                       JOIN zorva_ven.container ct ON ct.sequencial_pedido = rl.sequencial_pedido
                       LEFT JOIN zorva_ven.invoice iv ON iv.id_invoice = ct.id_invoice
                       LEFT JOIN zorva_ven.ordem_venda ov ON ov.id_ordem_venda = iv.id_ordem_venda
                      WHERE rl.sequencial_titulo_receber = t.sequencial_titulo_receber
                        AND rl.sequencial_nota_saida IS NOT NULL) rt ON true
  LEFT JOIN zorva_mat.nota_saida ns ON ns.sequencial_nota_saida = t.sequencial_nota_saida
  LEFT JOIN zorva_fin.bordero bo ON bo.sequencial_bordero = t.sequencial_bordero
  LEFT JOIN zorva_fin.cep cep ON cep.cep = c.cep
  LEFT JOIN zorva_fin.cidade ci ON ci.id_cidade = cep.codigo_cidade
 CROSS JOIN LATERAL (SELECT y.*,
                            CASE WHEN t.origem = 'F' THEN coalesce(t.valor_cambio_faturamento, y.taxa_emissao)
                                 ELSE y.taxa_emissao END AS valor_cambio,
                            CASE WHEN coalesce(y.taxa_hoje, 0) = 0
                                 THEN zorva_fin.valor_indice(t.codigo_indice, date_trunc('day', localtimestamp(0)) - interval '1 day')
                                 ELSE y.taxa_hoje END AS cotacao_hoje,
                            CASE WHEN t.data_emissao IS NULL THEN y.taxa_hoje ELSE y.taxa_emissao END
                              AS taxa_emissao_ou_hoje,
                            coalesce(t.valor_lucro_perda, 0) <> 0
                              AND t.codigo_indice_lucro_perda IS DISTINCT FROM t.codigo_indice AS lucro_perda,
                            t.codigo_indice IS DISTINCT FROM y.moeda_nacional AS estrangeira,
                            t.codigo_indice IS DISTINCT FROM y.moeda_nacional
                              AND t.codigo_indice IS DISTINCT FROM y.moeda_estrangeira1
                              AND t.codigo_indice IS DISTINCT FROM y.moeda_estrangeira2 AS outra_moeda
                       FROM (SELECT zorva_fin.valor_indice(t.codigo_indice, CAST(:HOJE AS timestamp)) AS taxa_hoje,
                                    zorva_fin.valor_indice(t.codigo_indice, t.data_emissao) AS taxa_emissao,
                                    cz.moeda_nacional, cz.moeda_estrangeira1, cz.moeda_estrangeira2,
                                    (SELECT im.cifra FROM zorva_fin.indice im
                                      WHERE im.codigo_indice = cz.moeda_nacional) AS cifra_moeda_nacional
                               FROM zorva.config_zorva cz) y) x
 CROSS JOIN LATERAL (SELECT zorva_fin.pkg_titulo_receber__valor_atualizado(t.sequencial_titulo_receber) AS atualizado,
                            zorva_fin.pkg_titulo_receber__valor_aberto(t.sequencial_titulo_receber) AS aberto,
                            zorva_fin.pkg_titulo_receber__valor_liquidado(t.sequencial_titulo_receber,
                              CAST(:HOJE AS timestamp), t.codigo_indice) AS liquidado_hoje,
                            zorva_fin.pkg_titulo_receber__valor_liquidado(t.sequencial_titulo_receber,
                              localtimestamp(0), t.codigo_indice) AS recebido_agora,
                            zorva_fin.pkg_titulo_receber__valor_cancelado(t.sequencial_titulo_receber) AS cancelado
                     OFFSET 0) v
 WHERE t.codigo_empresa IN (SELECT ep.codigo_empresa FROM zorva.empresas_permitidas ep)
/*CRITERIO-00(R) AND t.numero_titulo == ::NUMERO_TITULO CRITERIO-00(R)*/
/*CRITERIO-01(R) AND t.sequencial_titulo_receber == ::CHAVE CRITERIO-01(R)*/
/*CRITERIO-02(R) AND e.codigo_especie == ::CODIGO_ESPECIE CRITERIO-02(R)*/
/*CRITERIO-03(R) AND t.numero_titulo_banco == ::NUMERO_TITULO_BANCO CRITERIO-03(R)*/
/*CRITERIO-04(R) AND c.razao_social == ::FAVORECIDO CRITERIO-04(R)*/
/*CRITERIO-05(R) AND c.nome_fantazia == ::NOME_FANTAZIA CRITERIO-05(R)*/
/*CRITERIO-06(R) AND ns.nota_saida == ::nota_saida CRITERIO-06(R)*/
/*CRITERIO-07(R) AND t.data_emissao == ::DATA_EMISSAO CRITERIO-07(R)*/
/*CRITERIO-08(R) AND t.data_vencimento == ::DATA_VENCIMENTO CRITERIO-08(R)*/
/*CRITERIO-09(R) AND t.data_vencimento_original == ::DATA_VENCIMENTO_ORIGINAL CRITERIO-09(R)*/
/*CRITERIO-10(R) AND t.data_baixa == ::DATA_BAIXA CRITERIO-10(R)*/
/*CRITERIO-11(R) AND t.valor == ::VALOR CRITERIO-11(R)*/
/*CRITERIO-12(R) AND r.razao_social == ::AGENTE CRITERIO-12(R)*/
/*CRITERIO-13(R) AND emp.descricao == ::EMPENHO CRITERIO-13(R)*/
/*CRITERIO-14(R) AND bo.sequencial_bordero == ::BORDERO CRITERIO-14(R)*/
/*CRITERIO-15(R) AND CAST(t.codigo_cliente AS varchar) == ::CODIGO_CLIENTE CRITERIO-15(R)*/
/*CRITERIO-16(R) AND rt.numero_invoice == ::NUMERO_INVOICE CRITERIO-16(R)*/
/*CRITERIO-17(R) AND rt.numero_ordem_venda == ::NUMERO_ORDEM_VENDA CRITERIO-17(R)*/
/*CRITERIO-18(R) AND rt.numero_referencia_frigorifico == ::NUMERO_REFERENCIA_FRIGORIFICO CRITERIO-18(R)*/
/*CRITERIO-19(R) AND rt.numero_referencia_cliente == ::NUMERO_REFERENCIA_CLIENTE CRITERIO-19(R)*/
/*CRITERIO-20(R) AND tr_boleto.gerado == ::GERADO CRITERIO-20(R)*/
/*CRITERIO-21(R) AND t.data_vencimento BETWEEN ::DATA_INICIAL AND ::DATA_FINAL CRITERIO-21(R)*/
/*CRITERIO-A(R) AND t.data_baixa IS NULL CRITERIO-A(R)*/
/*CRITERIO-B(R) AND t.data_vencimento >= ::HOJE CRITERIO-B(R)*/
/*CRITERIO-C(R) AND t.data_vencimento < ::HOJE CRITERIO-C(R)*/
/*CRITERIO-D(R) AND t.data_baixa > to_date('01/01/1500', 'DD/MM/YYYY') CRITERIO-D(R)*/
/*CRITERIO-U(R) AND t.usuario_criacao = ::USUARIO CRITERIO-U(R)*/
/*CRITERIO-E(R) AND t.codigo_empresa = ::EMPRESA CRITERIO-E(R)*/
/*CRITERIO-F(R) AND (t.data_vencimento >= ::HOJE OR t.data_baixa > to_date('01/01/1500', 'DD/MM/YYYY')) CRITERIO-F(R)*/
/* Clausula ORDER BY */
 ORDER BY t.data_vencimento, t.sequencial_titulo_receber
/*ORDENACAO*/)SQL";

// The companies the user may work in, and "<Todas>".
constexpr platform::TextConstant kEmpresas = uR"SQL(SELECT /*PRG #4049*/ x.codigo_empresa, x.razao_social
  FROM (SELECT 0 AS codigo_empresa, '<Todas>' AS razao_social
        UNION ALL
        SELECT e.codigo_empresa, '(' || to_char(e.codigo_empresa, 'FM09') || ') ' || e.razao_social
          FROM zorva_fis.empresa e
         WHERE zorva.permissao_empresa(e.codigo_empresa) = 1) x
 ORDER BY x.razao_social COLLATE "C")SQL";

} // namespace

QString TF_Titulo_Receber_Novo::SqlTituloReceber()
{
    return kTituloReceber;
}

QString TF_Titulo_Receber_Novo::SqlEmpresas()
{
    return kEmpresas;
}

QStringList TF_Titulo_Receber_Novo::Blocos()
{
    QStringList out;
    for (int i = 0; i <= 21; ++i)
        out << QStringLiteral("CRITERIO-%1").arg(i, 2, 10, QLatin1Char('0'));
    for (const char *b : {"A", "B", "C", "D", "E", "F", "U"})
        out << QStringLiteral("CRITERIO-") + QLatin1String(b);
    return out;
}

QString TF_Titulo_Receber_Novo::SqlGravaTitulo(bool Insere)
{
    if (Insere) {
        QStringList colunas{QStringLiteral("SEQUENCIAL_TITULO_RECEBER")}, valores{QStringLiteral(":CHAVE")};
        for (const char *c : kColunasGravadas) {
            colunas << QString::fromLatin1(c);
            valores << valorGravado(QString::fromLatin1(c));
        }
        for (const ColunaInclusao &c : kColunasInclusao) {
            colunas << QString::fromLatin1(c.coluna);
            valores << QString::fromLatin1(c.valor);
        }
        return QStringLiteral("INSERT INTO /*PRG #4049*/ zorva_fin.titulo_receber\n  (") +
               colunas.join(QStringLiteral(",\n   ")) + QStringLiteral(")\nVALUES\n  (") +
               valores.join(QStringLiteral(",\n   ")) + u')';
    }
    QStringList atribuicoes;
    for (const char *c : kColunasGravadas) {
        const QString coluna = QString::fromLatin1(c);
        if (em(kSoInclusao, coluna))
            continue;
        atribuicoes << coluna + QStringLiteral(" = ") + valorGravado(coluna);
    }
    return QStringLiteral("UPDATE /*PRG #4049*/ zorva_fin.titulo_receber\n   SET ") +
           atribuicoes.join(QStringLiteral(",\n       ")) +
           QStringLiteral("\n WHERE sequencial_titulo_receber = :OLD_SEQUENCIAL_TITULO_RECEBER");
}

QStringList TF_Titulo_Receber_Novo::ColunasDaAlteracao()
{
    QStringList out;
    for (const char *c : kColunasGravadas)
        if (!em(kSoInclusao, QString::fromLatin1(c)))
            out << QString::fromLatin1(c);
    return out;
}

QStringList TF_Titulo_Receber_Novo::ColunasZeroQuandoVazias()
{
    QStringList out;
    for (const char *c : kValoresZero)
        out << QString::fromLatin1(c);
    return out;
}

QStringList TF_Titulo_Receber_Novo::ColunasCortadasAoDia()
{
    QStringList out;
    for (const char *c : kDatas)
        out << QString::fromLatin1(c);
    return out;
}

QString TF_Titulo_Receber_Novo::SqlExcluiTitulo()
{
    return QStringLiteral("DELETE /*PRG #4049*/ FROM zorva_fin.titulo_receber\n"
                          " WHERE sequencial_titulo_receber = :OLD_SEQUENCIAL_TITULO_RECEBER");
}

ZORVA_SQL_UNIT({"SqlTituloReceber", &TF_Titulo_Receber_Novo::SqlTituloReceber},
               {"SqlEmpresas", &TF_Titulo_Receber_Novo::SqlEmpresas},
               {"SqlGravaTitulo(true)", [] { return TF_Titulo_Receber_Novo::SqlGravaTitulo(true); }},
               {"SqlGravaTitulo(false)", [] { return TF_Titulo_Receber_Novo::SqlGravaTitulo(false); }},
               {"SqlExcluiTitulo", &TF_Titulo_Receber_Novo::SqlExcluiTitulo});
