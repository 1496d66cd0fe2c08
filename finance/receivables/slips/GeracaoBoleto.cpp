/*
 * Draws the slips of a batch of titles, stores them, mails them and sends them to screen or
 * printer as one PDF. GerarBoleto reads the titles whose keys the caller left in
 * zorva.clausula_in; for each it reuses the stored slip or calls GeraTitulo, which numbers, fills,
 * renders and stores a new one in a transaction of its own. Notifications follow per title, and
 * the merged output comes once at the end. Motor's members carry both the caller's settings, set
 * before the run, and the working values of the current title, so a Motor serves one batch at a
 * time.
 */
#include "GeracaoBoleto.h"

#include "HomologacaoBoleto.h"
#include "NossoNumero.h"
#include "RegrasBoleto.h"
#include "U_FuncoesTexto.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "core/Errors.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"
#include "db/Transaction.h"
#include "slip/ContaCorrente.h"
#include "slip/SlipFiles.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

using namespace platform::db;

namespace {

// A borrowed pointer that nothing here deletes. Null means no console is published, and the
// readers below test for that before using it.
contas_receber::ConsoleEdoc *g_console = nullptr;

// The title rows of a batch. %1: the CNPJ as the slip prints it; %2: when the payer's billing
// address is used; %3: the representative; %4: the company of the beneficiary's address;
// %5: the abatement's exclusion of instructions the bank is not sent; %6: the instalment;
// %7: the plugboleto column; %8: the three columns of the operation and beneficiary code;
// %9: the joins of the invoice and its order; %10: the bank's join.
constexpr platform::TextConstant kBoleto = uR"SQL(SELECT /*PRG# 4405*/ t.*,
       round(t.valor * coalesce(t.desconto, 0) / 100, 2) AS valor_desconto,
       CASE WHEN t.dias_protesto > 0 THEN to_char(t.data_vencimento + make_interval(days => CAST(t.dias_protesto AS integer)), 'DD/MM/YYYY') END AS data_protesto,
       to_char(t.data_vencimento, 'DDD') || right(to_char(t.data_vencimento, 'YYYY'), 1) AS vencimento_juliano,
       zorva_fin.pkg_remessa__formata_codigo_cedente(t.codigo_banco, concat(t.codigo_cedente, t.digito_cedente)) AS codigo_cedente_formatado
  FROM (SELECT DISTINCT
               tr.sequencial_titulo_receber, tr.data_emissao, tr.numero_titulo_banco, tr.desconto, tr.data_desconto,
               tr.mora_diaria, tr.seq_conta_correspondente, tr.banco_correspondente, tr.supplier_codigo_autorizacao,
               tr.codigo_empresa_local AS empresa_local, tr.codigo_representante AS codigo_agente,
               CASE b.numero_documento_boleto WHEN 'P' THEN CAST(p.numero_pedido AS varchar)
                                              WHEN 'N' THEN CAST(ns.nota_saida AS varchar)
                                              ELSE tr.numero_titulo END AS numero_titulo,
               CASE b.numero_documento_boleto WHEN 'P' THEN CAST(p.numero_pedido AS varchar)
                                              WHEN 'N' THEN CAST(ns.nota_saida AS varchar)
                                              ELSE tr.numero_titulo END AS numero_documento,
               CASE WHEN CAST(:OPCAO_VALOR AS integer) = 2 THEN CAST(:DATA_BASE AS timestamp)
                    WHEN ec.impressao_vencimento_fat = 'O' THEN tr.data_vencimento_original
                    ELSE tr.data_vencimento END AS data_vencimento,
               to_char(CASE WHEN ec.impressao_vencimento_fat = 'O' THEN tr.data_vencimento_original
                            ELSE tr.data_vencimento END, 'DDMMYY') AS data_vencimento_hsbc,
               coalesce(CASE CAST(:OPCAO_VALOR AS integer)
                          WHEN 0 THEN tr.valor
                          WHEN 1 THEN zorva_fin.pkg_titulo_receber__valor_aberto(tr.sequencial_titulo_receber,
                                        CASE WHEN coalesce(tr.codigo_indice, 1) = 1 THEN localtimestamp(0)
                                             ELSE CAST(:DATA_BASE AS timestamp) END)
                          ELSE zorva_fin.pkg_titulo_receber__valor_atualizado(tr.sequencial_titulo_receber,
                                                                              CAST(:DATA_BASE AS timestamp)) END, 0) AS valor,
               round(tr.valor * coalesce(tr.multa, 0) / 100, 2) AS valor_multa,
               ec.multa, ec.percentual_mora_diaria, ec.taxa_adicional, ec.valor_minimo AS valor_minimo_boleto,
               coalesce(ec.nao_emite_boleto_faturamento, 0) AS nao_emite_boleto_faturamento,
               coalesce(ec.tipo_identificador_boleto, 4) AS tipo_identificador_boleto,
               coalesce(ec.cobranca_registrada, 1) AS cobranca_registrada,
               ec.codigo_carteira AS carteira, ec.id_especie_cobranca, ec.impressao_vencimento_fat,
               CASE WHEN cl.utiliza_mora_diaria = 1 THEN cl.percentual_mora_diaria
                    ELSE ec.percentual_mora_diaria END / 100 AS mora,
               ca.carteira_impressao, ca.especie_boleto, ca.dias_protesto,
               coalesce(ca.tipo_cobranca_carteira, 0) AS tipo_cobranca_carteira,
               b.codigo_banco, b.numero_documento_boleto,
               CASE WHEN tr.seq_conta_correspondente IS NOT NULL THEN bcr.local_pagamento
                    ELSE b.local_pagamento END AS local_pagamento,
               CASE WHEN b.tipo_numeracao_boleto = 'B' THEN b.codigo_empresa_banco ELSE cta.codigo_cedente END AS codigo_cedente,
               CASE WHEN b.tipo_numeracao_boleto = 'B' THEN b.digito_empresa_banco ELSE cta.digito_cedente END AS digito_cedente,
               cta.nome AS nome_cedente, cta.imprime_endereco_cedente, cta.uso_banco_cobranca,
               cta.imprime_digito_verificador, cta.nosso_numero_regra_padrao, cta.aceite_cobranca,
               cta.codigo_empresa_banco, cta.identificacao_empresa_cobranca,
               cta.sequencial_conta_corrente AS seq_conta_corrente_default, cta.numero_conta AS conta_corrente_default,
               cta.digito AS digito_conta_corrente_default, cta.id_tipo_conta AS tipo_conta, cta.utiliza_cobrebemx,
               coalesce(cta.cip, '000') AS cip, cta.linha_digitavel_recib_pagador, cta.nome_beneficiario,
               cta.nosso_numero_ini, cta.nosso_numero_fim, cta.prefixo_boleto, cta.quantidade_resta_msg, cta.flag_mensagem,
               CASE WHEN cta.imprime_endereco_cedente = 1
                    THEN concat(cta.endereco, ',', cta.numero, ' - ', cta.bairro, ' - ', cta.cidade, ' - ', cta.uf, ' - CEP: ', cta.cep)
                    ELSE concat(eca.endereco, ', ', eca.numero, ' ', eca.bairro) END AS endereco_cedente,
               concat(eca.cep, ' ', eca.cidade, ' ', eca.uf) AS complemento_cedente,
               CASE WHEN ctc.sequencial_conta_corrente IS NOT NULL THEN ctc.imprime_sacador_avalista
                    ELSE cta.imprime_sacador_avalista END AS imprime_sacador_avalista,
               CASE WHEN ctc.sequencial_conta_corrente IS NOT NULL THEN ctc.sacador_avalista
                    ELSE cta.sacador_avalista END AS sacador_avalista,
               coalesce(CASE WHEN ctc.sequencial_conta_corrente IS NOT NULL THEN ctc.sacador_avalista_cnpj
                             ELSE cta.sacador_avalista_cnpj END, e.cgc) AS sacador_avalista_cnpj,
               CASE WHEN ctc.sequencial_conta_corrente IS NOT NULL THEN ctc.boleto_responsabilidade
                    ELSE coalesce(cta.boleto_responsabilidade, 'B') END AS boleto_responsabilidade,
               ct.codigo_convenio_pagamento,
               %8
               %7
               cl.razao_social AS nome_cliente, cl.razao_social, cl.tipo_pessoa AS tipo_inscricao,
               %1 AS cnpj_cliente, cl.codigo_cliente, icl.complemento,
               CASE WHEN %2 THEN cic.descricao ELSE cip.descricao END AS cidade,
               CASE WHEN %2 THEN cic.uf ELSE cip.uf END AS uf,
               CASE WHEN %2 THEN concat_ws(', ', cl.endereco_cobranca, cl.numero_cobranca)
                    ELSE concat_ws(', ', cl.endereco, cl.numero) END AS endereco,
               CASE WHEN %2 THEN cl.bairro_cobranca ELSE cl.bairro END AS bairro,
               zorva.so_numero(CASE WHEN %2 THEN cl.cep_cobranca ELSE cl.cep END) AS cep,
               concat(cl.endereco, ' ', cl.numero, ' - ', cl.bairro) AS endereco_bairro_cliente,
               concat('CEP: ', cl.cep_cobranca, ' - ', cic.descricao) AS cep_cidade_cliente,
               e.codigo_empresa, e.cgc AS cnpj, e.razao_social AS nome_empresa, e.email_financeiro,
               ns.nota_saida, ns.sequencial_nota_saida, %3 AS codigo_representante,
               concat(cl.codigo_cliente, '/', %3) AS codigo_cliente_representante,
               coalesce((SELECT sum(CASE WHEN icb.tipo_modificacao = 'S' THEN -1 ELSE 1 END *
                                    CASE WHEN replace(replace(it.complemento, ' ', ''), '.', ',') ~ '^-?[0-9]+(,[0-9]+)?$'
                                         THEN CAST(replace(replace(it.complemento, ' ', ''), ',', '.') AS numeric)
                                         ELSE 0 END)
                           FROM zorva_fin.instrucao_titulo it
                           JOIN zorva_fin.instrucao_cobranca icb ON icb.codigo_instrucao_cobranca = it.codigo_instrucao_cobranca
                          WHERE it.sequencial_titulo_receber = tr.sequencial_titulo_receber
                            AND icb.campo_modificacao = 'A'
                            AND icb.tipo_complemento = 'N'
                            %5), 0) AS desconto_abatimento,
               %6 AS parcela,
               coalesce(tr.situacao_aprovacao, 'A') AS situacao_aprovacao,
               ' ' AS instrucao, ' ' AS observacao_especie
          FROM zorva_fin.titulo_receber tr
          JOIN zorva_fin.cliente cl ON cl.codigo_cliente = tr.codigo_cliente
          LEFT JOIN zorva_fin.cep cpp ON cpp.cep = cl.cep
          LEFT JOIN zorva_fin.cidade cip ON cip.id_cidade = cpp.codigo_cidade
          LEFT JOIN zorva_fin.cep cpc ON cpc.cep = cl.cep_cobranca
          LEFT JOIN zorva_fin.cidade cic ON cic.id_cidade = cpc.codigo_cidade
          JOIN zorva_fin.especie_cobranca ec ON ec.id_especie_cobranca = tr.id_especie_cobranca
          JOIN zorva_fis.empresa e ON e.codigo_empresa = tr.codigo_empresa
          LEFT JOIN zorva_fin.instrucao_cliente icl ON icl.codigo_cliente = cl.codigo_cliente
          %10
          LEFT JOIN zorva_fin.conta_corrente ct ON ct.sequencial_conta_corrente = tr.sequencial_conta_corrente
          LEFT JOIN zorva_fin.conta_corrente cc ON cc.sequencial_conta_corrente = b.sequencial_conta_corrente
          LEFT JOIN zorva_fin.conta_corrente cta
                 ON cta.sequencial_conta_corrente = coalesce(tr.sequencial_conta_corrente, b.sequencial_conta_corrente)
          LEFT JOIN zorva_fin.conta_corrente ctc ON ctc.sequencial_conta_corrente = tr.seq_conta_correspondente
          LEFT JOIN zorva_fin.banco bcr ON bcr.codigo_banco = ctc.codigo_banco
          LEFT JOIN zorva_fis.empresa eca ON eca.codigo_empresa = %4
          LEFT JOIN zorva_fin.carteira ca ON ca.codigo_carteira = ec.codigo_carteira
          %9
          CROSS JOIN (SELECT count(*) AS configuracoes FROM zorva.config_zorva) cfg
         WHERE tr.data_baixa IS NULL
           AND ec.tipo = 'CO'
           /*CRITERIO-00(R) AND tr.sequencial_titulo_receber = ANY (ARRAY(SELECT ci.numero FROM zorva.clausula_in ci WHERE ci.chave = 10)) CRITERIO-00(R)*/
           /*CRITERIO-01(R) AND (tr.sequencial_nota_saida IN (SELECT ci.numero FROM zorva.clausula_in ci WHERE ci.chave = 9)
                             OR EXISTS (SELECT 1 FROM zorva_fin.relacionamento_titulo_receber r9
                                         WHERE r9.sequencial_titulo_receber = tr.sequencial_titulo_receber
                                           AND r9.sequencial_nota_saida IN (SELECT ci.numero FROM zorva.clausula_in ci WHERE ci.chave = 9))) CRITERIO-01(R)*/
       ) t)SQL";

// The invoice and order of a title: its first relation (the order's invoice when the relation
// names only the order).
constexpr platform::TextConstant kJuncaoNotaLaser =
    uR"SQL(LEFT JOIN LATERAL (SELECT r.sequencial_nota_saida, r.sequencial_pedido
                               FROM zorva_fin.relacionamento_titulo_receber r
                              WHERE r.sequencial_titulo_receber = tr.sequencial_titulo_receber
                              ORDER BY r.id_relacionamento_titulo_receb NULLS LAST, r.sequencial_nota_saida
                              LIMIT 1) rel ON true
          LEFT JOIN zorva_mat.nota_saida ns
                 ON ns.sequencial_nota_saida = coalesce(rel.sequencial_nota_saida, tr.sequencial_nota_saida)
          LEFT JOIN zorva_ven.pedido p ON p.sequencial_pedido = coalesce(rel.sequencial_pedido, ns.sequencial_pedido))SQL";
// Used while the console shows one of its invoice tabs. Unlike the join above, these are inner
// joins: a title without a relation that names an invoice drops out of the batch. LIMIT 1 keeps a
// title with several relations to one row, so it is not drawn twice.
constexpr platform::TextConstant kJuncaoNotaAvulsa =
    uR"SQL(JOIN LATERAL (SELECT r.sequencial_nota_saida, r.sequencial_pedido
                          FROM zorva_fin.relacionamento_titulo_receber r
                         WHERE r.sequencial_titulo_receber = tr.sequencial_titulo_receber
                           AND r.sequencial_nota_saida IS NOT NULL
                         ORDER BY r.id_relacionamento_titulo_receb NULLS LAST, r.sequencial_nota_saida
                         LIMIT 1) rel ON true
          JOIN zorva_mat.nota_saida ns ON ns.sequencial_nota_saida = rel.sequencial_nota_saida
          LEFT JOIN zorva_ven.pedido p ON p.sequencial_pedido = coalesce(rel.sequencial_pedido, ns.sequencial_pedido))SQL";

// Builds the batch query in one of two variants from the same template. The arguments follow the
// numbering listed above kBoleto, so adding or moving a marker means changing both. A single call
// with all the arguments replaces the markers in one pass, which keeps inserted SQL from being
// searched for markers again, and Qt reads %10 as a marker of its own, not as %1 followed by a
// zero.
QString sqlBoleto(bool avulso)
{
    // The billing address counts as present when street and number together hold something other
    // than blanks. A street of one blank and a null number concatenate to a blank, trim to an
    // empty string and become null, so the main address is printed. A number 12 without a street
    // is enough to choose the billing address.
    const QString cobrancaLaser =
        QStringLiteral("nullif(btrim(concat(cl.endereco_cobranca, cl.numero_cobranca)), '') IS NOT NULL");
    // In the laser variant the CNPJ loses its punctuation, and an abatement instruction the bank
    // is marked not to receive is left out of the sum. The other variant prints the CNPJ as stored
    // and sums them all. They also differ in the bank join: the laser form keeps a title without a
    // bank, so GerarBoleto can refuse it with a message, while the other form leaves it out of the
    // result.
    return QString(kBoleto).arg(
        avulso ? QStringLiteral("cl.cgc") : QStringLiteral("translate(cl.cgc, './-', '')"),
        avulso ? QStringLiteral("cl.endereco_cobranca IS NOT NULL") : cobrancaLaser,
        avulso ? QStringLiteral("tr.codigo_representante") : QStringLiteral("p.codigo_representante"),
        avulso ? QStringLiteral("tr.codigo_empresa") : QStringLiteral("coalesce(ct.codigo_empresa, tr.codigo_empresa)"),
        avulso ? QString()
               : QStringLiteral("AND NOT EXISTS (SELECT 1 FROM zorva_fin.instrucao_banco ib "
                                "WHERE ib.codigo_banco = tr.codigo_banco "
                                "AND ib.codigo_instrucao_cobranca = it.codigo_instrucao_cobranca "
                                "AND ib.nao_enviar = 1)"),
        avulso ? QStringLiteral("zorva_fin.parcela(tr.sequencial_titulo_receber)")
               : QStringLiteral("CASE WHEN b.codigo_banco = 756 THEN '001' "
                                "ELSE zorva_fin.parcela(tr.sequencial_titulo_receber) END"),
        avulso ? QString() : QStringLiteral("coalesce(cc.tipo_impressao_plugboleto, 0) AS tipo_impressao_plugboleto,"),
        avulso
            ? QStringLiteral(
                  "(SELECT pc.codigo_operacao FROM zorva_fin.parametros_cobranca pc "
                  "WHERE pc.sequencial_conta_corrente = cta.sequencial_conta_corrente) AS operacao_daycoval, "
                  "(SELECT pc.codigo_cedente FROM zorva_fin.parametros_cobranca pc "
                  "WHERE pc.sequencial_conta_corrente = cta.sequencial_conta_corrente) AS codigo_cedente_daycoval, "
                  "(SELECT pc.digito_cedente FROM zorva_fin.parametros_cobranca pc "
                  "WHERE pc.sequencial_conta_corrente = cta.sequencial_conta_corrente) AS digito_cedente_daycoval,")
            : QStringLiteral("ct.codigo_operacao AS operacao_daycoval, cta.codigo_cedente AS codigo_cedente_daycoval, "
                             "cta.digito_cedente AS digito_cedente_daycoval,"),
        avulso ? QString(kJuncaoNotaAvulsa) : QString(kJuncaoNotaLaser),
        avulso ? QStringLiteral("JOIN zorva_fin.banco b ON b.codigo_banco = tr.codigo_banco")
               : QStringLiteral("LEFT JOIN zorva_fin.banco b ON b.codigo_banco = tr.codigo_banco"));
}

// The order of the rows becomes the order of the slips in the merged PDF; sorting by invoice first
// keeps the slips of one invoice together. The leading blank is needed because the text is
// appended directly after the alias t.
constexpr platform::TextConstant kOrdemFaturamento = u" ORDER BY t.nota_saida, t.sequencial_titulo_receber ";
constexpr platform::TextConstant kOrdemTitulos = u" ORDER BY t.sequencial_titulo_receber ";

constexpr platform::TextConstant kConfiguracao =
    u"SELECT /*PRG# 4405*/ calculo_faturamento, calculo_mora, calculo_multa FROM zorva.config_zorva";
// This query and the next two take the same single parameter, CODIGO_EMPRESA, because
// RegistroDoLote binds just that name for whichever of them it is given.
constexpr platform::TextConstant kParametros =
    u"SELECT /*PRG# 4405*/ valor_minimo_boleto, taxa_adicional, desconto_abatimento_boleto\n"
    u"  FROM zorva_ven.parametros WHERE codigo_empresa = :CODIGO_EMPRESA";
constexpr platform::TextConstant kParametrosFinanceiro =
    u"SELECT /*PRG# 4405*/ imprime_comprovante_entrega, caminho_imagens_cobrebemx\n"
    u"  FROM zorva_fin.parametros WHERE codigo_empresa = :CODIGO_EMPRESA";
constexpr platform::TextConstant kDadosCedente =
    u"SELECT /*PRG# 4405*/ razao_social AS cedente, cgc, endereco, cep, bairro, cidade, uf\n"
    u"  FROM zorva_fis.empresa WHERE codigo_empresa = :CODIGO_EMPRESA";
// Folds two accounts into one record. Each branch fills its own columns and leaves the other's
// null, and max, which skips nulls, joins them: a default row with agency 10 and a correspondent
// row with agency 20 give one row holding both. Without a GROUP BY the aggregate returns a row
// even if neither account is found, with every column null. An account whose agency is missing
// contributes nothing, because of the inner join.
constexpr platform::TextConstant kAgenciaBoleto = uR"SQL(SELECT /*PRG# 4405*/
       max(codigo_agencia_default) AS codigo_agencia_default, max(digito_agencia_default) AS digito_agencia_default,
       max(numero_conta_default) AS numero_conta_default, max(digito_conta_default) AS digito_conta_default,
       max(prefixo_boleto_default) AS prefixo_boleto_default,
       max(codigo_agencia_correspondente) AS codigo_agencia_correspondente,
       max(digito_agencia_correspondente) AS digito_agencia_correspondente,
       max(numero_conta_correspondente) AS numero_conta_correspondente,
       max(digito_conta_correspondente) AS digito_conta_correspondente,
       max(prefixo_boleto_correspondente) AS prefixo_boleto_correspondente, max(posto_agencia) AS posto_agencia
  FROM (SELECT a.codigo_agencia AS codigo_agencia_default, a.digito AS digito_agencia_default,
               c.numero_conta AS numero_conta_default, c.digito AS digito_conta_default,
               c.prefixo_boleto AS prefixo_boleto_default,
               NULL AS codigo_agencia_correspondente, NULL AS digito_agencia_correspondente,
               NULL AS numero_conta_correspondente, NULL AS digito_conta_correspondente,
               NULL AS prefixo_boleto_correspondente, c.posto_agencia
          FROM zorva_fin.conta_corrente c
          JOIN zorva_fin.agencia a ON a.sequencial_agencia = c.sequencial_agencia
         WHERE c.sequencial_conta_corrente = :SEQ_CONTA_CORRENTE_DEFAULT
        UNION ALL
        SELECT NULL, NULL, NULL, NULL, NULL, a.codigo_agencia, a.digito, c.numero_conta, c.digito, c.prefixo_boleto, NULL
          FROM zorva_fin.conta_corrente c
          JOIN zorva_fin.agencia a ON a.sequencial_agencia = c.sequencial_agencia
         WHERE c.sequencial_conta_corrente = :SEQ_CONTA_CORRESPONDENTE) x)SQL";
// The account's own text replaces the bank's only when its flag utiliza_observacao_boleto is 1,
// and then even if that text is null. The LEFT JOIN lets a title without an account still get the
// bank's text.
constexpr platform::TextConstant kObservacaoBanco = uR"SQL(SELECT /*PRG# 4405*/
       CASE WHEN c.utiliza_observacao_boleto = 1 THEN c.observacao_boleto ELSE b.observacao_boleto END AS observacao_boleto,
       coalesce(c.gerar_obs_padrao_variaveis, 0) AS gerar_obs_padrao_variaveis
  FROM zorva_fin.banco b
  LEFT JOIN zorva_fin.conta_corrente c ON c.sequencial_conta_corrente = :SEQUENCIAL_CONTA_CORRENTE
 WHERE b.codigo_banco = :BANCO)SQL";
// The invoice number and order number of the title's first relation, for the observation.
constexpr platform::TextConstant kNotaPedido = uR"SQL(SELECT /*PRG# 4405*/ ns.nota_saida, p.numero_pedido
  FROM zorva_fin.relacionamento_titulo_receber r
  LEFT JOIN zorva_mat.nota_saida ns ON ns.sequencial_nota_saida = r.sequencial_nota_saida
  LEFT JOIN zorva_ven.pedido p ON p.sequencial_pedido = coalesce(r.sequencial_pedido, ns.sequencial_pedido)
 WHERE r.sequencial_titulo_receber = :SEQUENCIAL_TITULO_RECEBER
 ORDER BY r.id_relacionamento_titulo_receb NULLS LAST, r.sequencial_nota_saida
 LIMIT 1)SQL";
constexpr platform::TextConstant kExisteBoleto =
    u"SELECT /*PRG# 4405*/ 1 FROM zorva_fin.titulo_receber_boleto WHERE sequencial_titulo_receber = :SEQUENCIAL_TITULO_RECEBER";
// The newest slip wins. Creation times are stored in whole seconds, so two slips of one title can
// share a time; the id then decides which is the later one.
constexpr platform::TextConstant kBoletoArmazenado = uR"SQL(SELECT /*PRG# 4405*/ boleto_impresso, nome_arquivo
  FROM zorva_fin.titulo_receber_boleto
 WHERE sequencial_titulo_receber = :SEQUENCIAL_TITULO_RECEBER
 ORDER BY data_criacao DESC, id_titulo_receber_boleto DESC
 LIMIT 1)SQL";
// Adds a row on each drawing and leaves the title's earlier slips in place; kBoletoArmazenado
// picks the latest. The user comes from the database session and the time from the database clock,
// not from the application.
constexpr platform::TextConstant kGravaBoleto = uR"SQL(INSERT /*PRG# 4405*/ INTO zorva_fin.titulo_receber_boleto
       (id_titulo_receber_boleto, sequencial_titulo_receber, nome_arquivo, boleto_impresso, usuario_criacao, data_criacao,
        origem, valor_boleto, linha_instrucao_1, linha_instrucao_2, linha_instrucao_3, linha_instrucao_4,
        linha_instrucao_5, linha_instrucao_6, linha_instrucao_7, linha_instrucao_8, mensagem_completa, justificativa)
VALUES (nextval('zorva_fin.sq_titulo_receber_boleto'), :SEQUENCIAL_TITULO_RECEBER, :NOME_ARQUIVO, :BOLETO_IMPRESSO,
        upper(session_user::text), localtimestamp(0), :ORIGEM, :VALOR_BOLETO, :LINHA_INSTRUCAO_1, :LINHA_INSTRUCAO_2,
        :LINHA_INSTRUCAO_3, :LINHA_INSTRUCAO_4, :LINHA_INSTRUCAO_5, :LINHA_INSTRUCAO_6, :LINHA_INSTRUCAO_7,
        :LINHA_INSTRUCAO_8, :MENSAGEM_COMPLETA, :JUSTIFICATIVA))SQL";
constexpr platform::TextConstant kGravaLinhaDigitavel =
    u"UPDATE /*PRG# 4405*/ zorva_fin.titulo_receber SET linha_digitavel_boleto = :LINHA_DIGITAVEL\n"
    u" WHERE sequencial_titulo_receber = :SEQUENCIAL_TITULO_RECEBER";
// Overwrites the slip on the item itself, so an item holds one slip, the last one drawn, where a
// title keeps a row for each drawing.
constexpr platform::TextConstant kGravaSerasa = uR"SQL(UPDATE /*PRG# 4405*/ zorva_fin.serasa_pefin_item
   SET boleto_impresso = :BOLETO_IMPRESSO, nome_arquivo = :NOME_ARQUIVO, linha_digitavel = :LINHA_DIGITAVEL,
       linha_instrucao_1 = :LINHA_INSTRUCAO_1, linha_instrucao_2 = :LINHA_INSTRUCAO_2,
       linha_instrucao_3 = :LINHA_INSTRUCAO_3, linha_instrucao_4 = :LINHA_INSTRUCAO_4,
       linha_instrucao_5 = :LINHA_INSTRUCAO_5, linha_instrucao_6 = :LINHA_INSTRUCAO_6,
       linha_instrucao_7 = :LINHA_INSTRUCAO_7, linha_instrucao_8 = :LINHA_INSTRUCAO_8, local_pagamento = :LOCAL_PAGAMENTO
 WHERE id_serasa_pefin_item = :ID_SERASA_PEFIN_ITEM)SQL";
constexpr platform::TextConstant kModoEmissao = uR"SQL(SELECT /*PRG# 4405*/ modo_emissao_documento_edoc
  FROM zorva_rh.funcionario
 WHERE btrim(upper(username)) = btrim(upper(session_user::text)))SQL";

// E-mail of a slip.
constexpr platform::TextConstant kEnviaEmail = uR"SQL(SELECT /*PRG# 4405*/ 1
  FROM zorva_fin.titulo_receber t
  JOIN zorva_fin.parametros p ON p.codigo_empresa = t.codigo_empresa
 WHERE t.sequencial_titulo_receber = :SEQUENCIAL_TITULO_RECEBER
   AND p.enviar_email_boleto = 1)SQL";
// Text template and notification process are joined with LEFT JOIN: a company that has not set
// them still gives a row, with null subject, message and sender. A title with several relations
// gives several rows, and the caller uses the first, which the ordering makes the relation with
// the lowest id.
constexpr platform::TextConstant kDadosEmail =
    uR"SQL(SELECT /*PRG# 4405*/ a.assunto, a.mensagem, pn.id_processo_notificacao,
       pn.remetente_default, cl.id_entidade, cl.razao_social, cl.cgc AS cliente_cnpj, t.codigo_empresa,
       t.sequencial_titulo_receber, t.data_vencimento, e.cgc AS empresa_cnpj, e.razao_social AS empresa_razao_social,
       e.endereco AS empresa_endereco, e.cep AS empresa_cep, e.uf AS empresa_uf, e.cidade AS empresa_cidade, ns.nota_saida
  FROM zorva_fin.parametros p
  JOIN zorva_fin.titulo_receber t ON t.codigo_empresa = p.codigo_empresa
  LEFT JOIN zorva.auto_texto a ON a.id_auto_texto = p.id_auto_texto
  LEFT JOIN zorva.processo_notificacao pn ON pn.id_processo_notificacao = a.id_processo_notificacao
  JOIN zorva_fin.cliente cl ON cl.codigo_cliente = t.codigo_cliente
  JOIN zorva_fis.empresa e ON e.codigo_empresa = t.codigo_empresa
  LEFT JOIN zorva_fin.relacionamento_titulo_receber r ON r.sequencial_titulo_receber = t.sequencial_titulo_receber
  LEFT JOIN zorva_mat.nota_saida ns ON ns.sequencial_nota_saida = r.sequencial_nota_saida
 WHERE t.sequencial_titulo_receber = :SEQUENCIAL_TITULO_RECEBER
   AND p.enviar_email_boleto = 1
 ORDER BY r.id_relacionamento_titulo_receb NULLS LAST)SQL";
constexpr platform::TextConstant kEmailsFinanceiros = uR"SQL(SELECT /*PRG# 4405*/ ee.email, en.codigo_entidade, en.nome
  FROM zorva_ven.entidade_email ee
  JOIN zorva_ven.entidade en ON en.id_entidade = ee.id_entidade
 WHERE ee.id_entidade = :ID_ENTIDADE
   AND ee.tipo_mail = 'FI'
 ORDER BY ee.id_entidade_email)SQL";
constexpr platform::TextConstant kNotaFiscalTitulo = uR"SQL(SELECT /*PRG# 4405*/ nf.numero_documento, nf.serie
  FROM zorva_fin.relacionamento_titulo_receber r
  JOIN zorva_mat.nota_saida ns ON ns.sequencial_nota_saida = r.sequencial_nota_saida
  JOIN zorva_nfe.nota_fiscal nf ON nf.id_nota_fiscal = ns.id_nota_fiscal
 WHERE r.sequencial_titulo_receber = :SEQUENCIAL_TITULO_RECEBER
   AND ns.situacao = 'I'
   AND nf.situacao = 'A')SQL";

// Copies the current row into a map, so the values stay usable after the query moves on. Names are
// turned to upper case, since PostgreSQL returns unquoted aliases in lower case: data_vencimento
// is found as DATA_VENCIMENTO, and a lower-case lookup would find nothing.
regras_boleto::Registro registro(const Dataset &q)
{
    regras_boleto::Registro r;
    for (const Field *f : q.fields())
        r.insert(f->fieldName().toUpper(), f->value());
    return r;
}

// Takes the first row only. No row gives an empty map, so a later value() on it returns a null
// QVariant instead of failing.
regras_boleto::Registro registro(Database &db, const QString &sql, NamedValues valores, Plan plano = Plan::ForValues)
{
    const std::unique_ptr<Query> q = selectRows(db, sql, valores, plano);
    return q->isEmpty() ? regras_boleto::Registro() : registro(*q);
}

QString texto(const Dataset &q, const char *coluna)
{
    return q.fieldByName(QString::fromLatin1(coluna)).asString();
}

// Collects the range warning while the title's counter is locked; it is shown after the commit.
class AvisoAdiado : public nosso_numero::Aviso {
public:
    // Keeps one message; a second call would replace the first. GeraTitulo uses a new object for
    // each title, so a warning cannot carry over to the next.
    void MostraMensagemNossoNumero(const QString &mensagem, const QVariant &conta) override
    {
        this->mensagem = mensagem;
        this->conta = conta;
    }
    QString mensagem;
    QVariant conta;
};

} // namespace

// The two batch queries are listed as functions because sqlBoleto assembles their text; the others
// are plain constants. A new statement of this file belongs in this list too.
ZORVA_SQL_UNIT({"SqlBoletoLaser", &geracao_boleto::Motor::SqlBoletoLaser},
               {"SqlBoletoAvulso", &geracao_boleto::Motor::SqlBoletoAvulso}, {"kConfiguracao", kConfiguracao},
               {"kParametros", kParametros}, {"kParametrosFinanceiro", kParametrosFinanceiro},
               {"kDadosCedente", kDadosCedente}, {"kAgenciaBoleto", kAgenciaBoleto},
               {"kObservacaoBanco", kObservacaoBanco}, {"kNotaPedido", kNotaPedido}, {"kExisteBoleto", kExisteBoleto},
               {"kBoletoArmazenado", kBoletoArmazenado}, {"kGravaBoleto", kGravaBoleto},
               {"kGravaLinhaDigitavel", kGravaLinhaDigitavel}, {"kGravaSerasa", kGravaSerasa},
               {"kModoEmissao", kModoEmissao}, {"kEnviaEmail", kEnviaEmail}, {"kDadosEmail", kDadosEmail},
               {"kEmailsFinanceiros", kEmailsFinanceiros}, {"kNotaFiscalTitulo", kNotaFiscalTitulo});

namespace contas_receber {
// The console stays the caller's property. Passing null withdraws it, which a console must do
// before it is destroyed, because the functions here keep using the published pointer.
void PublicaConsoleEdoc(ConsoleEdoc *console)
{
    g_console = console;
}
ConsoleEdoc *ConsoleEdocAtual()
{
    return g_console;
}
} // namespace contas_receber

namespace geracao_boleto {

QString Motor::SqlBoletoLaser()
{
    return sqlBoleto(false);
}

QString Motor::SqlBoletoAvulso()
{
    return sqlBoleto(true);
}

// State of one GerarBoleto run, passed on to GeraTitulo. The paths in boletos are in query order
// and are merged in that order. The three records are read once, for the first title's company,
// and serve the whole batch.
struct Motor::Lote {
    bool imprime = false;
    bool resultado = true;
    QStringList boletos;
    regras_boleto::Registro parametros, financeiro, cedente;
};

// Sets the defaults a caller may change before GerarBoleto. Imprimir 1 sends the merged PDF to the
// printer unless the user's emission mode is V, and 0 opens it. ID_SERASA_PEFIN_ITEM 0 stores
// slips under their title, and any other value stores them on that item. Without a configuration
// row the three calculation methods keep their initial value.
Motor::Motor(Database &db, Interacao &interacao) : m_db(db), m_interacao(interacao)
{
    sql_boleto_laser = SqlBoletoLaser();
    sql_boleto_avulso = SqlBoletoAvulso();
    if (const Row r = selectRow(m_db, kConfiguracao)) {
        Metodo_Faturamento = r["CALCULO_FATURAMENTO"].asString();
        Calculo_Mora = r["CALCULO_MORA"].asString();
        Calculo_Multa = r["CALCULO_MULTA"].asString();
    }
    Imprimir = 1;
    ID_SERASA_PEFIN_ITEM = 0;
    m_faltaEmailRegistrada = false;
}

Motor::~Motor() = default;

// Ends the run with a refusal. In batch mode the text travels in the exception, for the caller to
// report; otherwise it is shown first and the run is aborted without a second message. The callers
// write no return after it and depend on neither branch coming back.
void Motor::Recusa(const QString &texto)
{
    if (ImpressaoBoletoPelaTelaTituloReceber)
        throw platform::Exception(texto);
    m_interacao.erro(texto);
    platform::abortSilently();
}

// Checks the title at the query's current row against the approved configuration. It also reads
// the V_ members, so it has to run after GeraTitulo has filled them from the result of Preenche.
// The warnings are returned, not shown, because the caller is still inside the title's transaction
// at that point.
QList<QPair<QString, QString>> Motor::ValidarHomologacaoBoleto(const Query &q, const Lote &lote)
{
    homologacao_boleto::Entrada e;
    if (!q.isEmpty() && !q.eof())
        e.titulo = registro(q);
    e.financeiro = lote.financeiro;
    e.parametros = lote.parametros;
    e.observacaoBoleto = V_ObservacaoBoleto;
    e.postoAgencia = V_PostoAgencia;
    e.dadosAgenciaBoleto = V_DadosAgenciaBoleto;
    QList<QPair<QString, QString>> avisos;
    for (const homologacao_boleto::Aviso &a : homologacao_boleto::ValidarHomologacaoBoleto(m_db, e))
        avisos.append({a.texto, a.titulo});
    return avisos;
}

void Motor::LogConsole(const QString &texto)
{
    if (contas_receber::ConsoleEdoc *c = contas_receber::ConsoleEdocAtual())
        c->exibirLog(texto, true);
}

// Translates the console's action into GerarBoleto's codes, with the recorded value, today's date
// and reuse of stored slips. Viewing becomes operation I, the other operations N. The origin is A,
// invoice keys under key 9, except when viewing from the visible service-invoice tab: there it is
// M and the keys are title keys under key 10. The caller must have filled the matching key.
bool Motor::GerenciarGeracaoBoleto(TOperacaoBoleto Operacao, bool Enviar, bool SomenteLinhaDigitavel)
{
    QString origem = QStringLiteral("A");
    QString operacao = QStringLiteral("N");
    if (Operacao == opVisualizar) {
        operacao = QStringLiteral("I");
        const contas_receber::ConsoleEdoc *c = contas_receber::ConsoleEdocAtual();
        if (c && c->exibindo() && c->abaNFSeVisivel())
            origem = QStringLiteral("M");
    }
    return GerarBoleto(origem, operacao, 0, m_interacao.agora().date(), QString(), false, Enviar,
                       SomenteLinhaDigitavel);
}

// Expects the batch's keys in zorva.clausula_in: invoices under key 9 for origin A, titles under
// key 10 for any other origin. OpcaoValor 0 prints the recorded amount, 1 the open amount, and 2
// the amount updated to DataBase, which then also becomes the printed due date. regerar asks for a
// new drawing even where a slip is stored. The result is that of the final print or view or, when
// nothing is printed, the one left by the titles.
bool Motor::GerarBoleto(const QString &Origem, const QString &Operacao, int OpcaoValor, const QDate &DataBase,
                        const QString &Justificativa, bool regerar, bool Enviar, bool SomenteLinhaDigitavel)
{
    // 1-4: the batch's titles
    Lote lote;
    VDivergenciaHomologacao = false;
    const contas_receber::ConsoleEdoc *console = contas_receber::ConsoleEdocAtual();
    // The variant with inner joins on the invoice is chosen only while the console is on screen
    // with one of its two invoice tabs visible. A console that is published but hidden leaves the
    // laser query in use.
    const bool avulso = console && console->exibindo() && (console->abaNFeVisivel() || console->abaNFSeVisivel());
    Query q(nullptr, m_db);
    q.setSql(avulso ? sql_boleto_avulso : sql_boleto_laser);
    // Both key filters are switched off and then the one of this origin on, so one of them
    // applies. With neither active, the query would return every unsettled title whose species is
    // of type CO.
    AtivaBlocoSQL(q, {QStringLiteral("CRITERIO-00"), QStringLiteral("CRITERIO-01")}, false);
    const bool faturamento = Origem == QStringLiteral("A");
    AtivaBlocoSQL(q, {faturamento ? QStringLiteral("CRITERIO-01") : QStringLiteral("CRITERIO-00")}, true);
    q.setSql(q.sqlText() + (faturamento ? QString(kOrdemFaturamento) : QString(kOrdemTitulos)));
    // The titles come by their keys (ZORVA.CLAUSULA_IN): one plan serves every batch, so a run of
    // one-title batches (the title screens' slips) does not plan this large text for each title.
    // The keys are read first, as one array, so that plan looks each title up by its key rather
    // than joining every open title of the companies before keeping the batch's.
    q.setPlan(Database::Plan::Kept);
    // With option 1 the open amount is taken as of now for a title whose index is 1 or null, and
    // as of DATA_BASE for any other index. Option 0 uses DATA_BASE neither for the amount nor for
    // the due date.
    q.paramByName(QStringLiteral("DATA_BASE")).setAsDate(DataBase);
    q.paramByName(QStringLiteral("OPCAO_VALOR")).setAsInteger(OpcaoValor);
    q.open();
    if (q.isEmpty())
        Recusa(QStringLiteral("Não há boletos a serem impressos!"));

    // 5: the first title's bank and account
    q.first();
    // A title with a supplier authorisation code skips the bank and account tests. For the others
    // they run before any number is drawn, so a refusal here leaves nothing to undo.
    if (TrimBrancos(texto(q, "SUPPLIER_CODIGO_AUTORIZACAO")).isEmpty()) {
        if (q.fieldByName(QStringLiteral("CODIGO_BANCO")).isNull())
            Recusa(QStringLiteral("O título referente a nota ") + texto(q, "NOTA_SAIDA") +
                   QStringLiteral(" não esta relacionado a nenhum banco!"));
        // This column is the number of the title's own account or, when the title names none, of
        // the bank's default account. It is null when neither leads to an account with a number.
        if (q.fieldByName(QStringLiteral("CONTA_CORRENTE_DEFAULT")).isNull())
            Recusa(
                QStringLiteral("Não existe Conta Corrente cadastrada no título e nenhuma conta default neste banco!"));
    }
    // 6: the PDF merge of this system needs no outside component
    InstalaComponentePDF(false);
    // 7: the batch's parameters
    const QVariant empresa = q.fieldByName(QStringLiteral("CODIGO_EMPRESA")).value();
    // The company is that of the first row. The records are copied into the batch here, so the
    // loop does not read them again for each title.
    lote.financeiro = RegistroDoLote("financeiro", kParametrosFinanceiro, empresa);
    lote.parametros = RegistroDoLote("parametros", kParametros, empresa);
    qint64 local = q.fieldByName(QStringLiteral("EMPRESA_LOCAL")).asLargeInt();
    // Under METODO_E the beneficiary's data come from another company record for the first two
    // locations: 1 becomes 3 and 2 becomes 4, while 5 stays 5.
    if (Metodo_Faturamento == QStringLiteral("METODO_E") && (local == 1 || local == 2))
        local += 2;
    // A title without a location passes a null key instead of the number, so the query matches no
    // company and the beneficiary record stays empty.
    lote.cedente = RegistroDoLote("cedente", kDadosCedente,
                                  q.fieldByName(QStringLiteral("EMPRESA_LOCAL")).isNull() ? QVariant() : local);

    for (q.first(); !q.eof(); q.next()) {
        const qint64 titulo = q.fieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).asLargeInt();
        // 1
        if (texto(q, "SITUACAO_APROVACAO") != QStringLiteral("A") && !SomenteLinhaDigitavel)
            Recusa(QStringLiteral(
                "Atenção! Não é permitido gerar Boleto de Títulos a Receber originados de Notas de Saída "
                "não autorizada!"));
        // 2
        bool adiciona = false;
        bool mailPermitido = false;
        // When invoicing, a species marked as issuing no slip keeps its titles out of the print
        // and the mail. The slip itself is still looked up or made and stored by the steps below,
        // and can be fetched later.
        if (faturamento && Enviar && q.fieldByName(QStringLiteral("NAO_EMITE_BOLETO_FATURAMENTO")).asLargeInt() == 1) {
            adiciona = false;
            mailPermitido = false;
        } else if (FEnviaBoletoApenasSeNaoExistir == 1) {
            // Has to be asked before the steps below: GeraTitulo stores a slip for the title, and
            // after that the answer would be yes for every title. A title that already has a slip
            // is not printed again, though it may still be mailed.
            adiciona = lote.imprime = !ExisteBoletoGerado(titulo);
            mailPermitido = Enviar;
        } else {
            adiciona = lote.imprime = true;
            mailPermitido = Enviar;
        }
        // 3-5
        V_DadosAgenciaBoleto.clear();
        // These members describe a single title. When a stored slip is reused, GeraTitulo does not
        // run and would not refill them, so clearing them keeps the previous title's values from
        // passing for this one's.
        V_PostoAgencia.clear();
        V_ObservacaoBoleto.clear();
        VDivergenciaHomologacao = false;
        // A title with a supplier authorisation code is not redrawn on request: its stored slip is
        // tried first, and a new one is made only if none can be loaded.
        const bool regera = regerar && TrimBrancos(texto(q, "SUPPLIER_CODIGO_AUTORIZACAO")).isEmpty();
        QString caminho;
        bool achou = false;
        if (!regera) {
            // An empty path means no usable stored slip, whether there is none, its content is
            // empty or it could not be written to disk. In each of these cases the title goes on
            // to GeraTitulo below.
            caminho = carregarBoleto(titulo);
            if (Operacao == QStringLiteral("N")) {
                if (!caminho.isEmpty()) {
                    achou = true;
                    // Under operation N a reused slip is mailed again if mailing is allowed, and a
                    // notification that fails withdraws the print. Other operations, such as
                    // viewing, reuse the slip without mailing it.
                    lote.resultado = GerarNotificacaoEnvioBoleto(titulo, mailPermitido);
                    if (!lote.resultado)
                        lote.imprime = false;
                }
            } else {
                achou = !caminho.isEmpty();
                if (achou)
                    lote.resultado = true;
            }
        }
        // 6
        if (regera || !achou)
            caminho = GeraTitulo(lote, q, Origem, OpcaoValor, Justificativa, mailPermitido);
        // 7
        if (adiciona && !caminho.isEmpty())
            lote.boletos << caminho;
    }
    // Output comes after the loop, so the whole batch goes out as one document. Each new slip is
    // already committed by then, and a failed print or view does not undo it.
    if (lote.imprime)
        lote.resultado = ImprimeBoletosGerados(lote.boletos);
    return lote.resultado;
}

// Reads a company record once for each record name and company and keeps it as long as the Motor
// lives, so a later change in the database is not seen by the same Motor. The name is part of the
// key because the three records share company numbers: financeiro|3 and parametros|3 are separate
// entries, and a null company gives financeiro| with nothing after it. The reference points into
// the hash, where a later insert may move it, so callers should copy it at once as GerarBoleto
// does.
const QHash<QString, QVariant> &Motor::RegistroDoLote(const char *nome, const QString &sql, const QVariant &empresa)
{
    const QString chave = QString::fromLatin1(nome) + u'|' + (empresa.isNull() ? QString() : empresa.toString());
    auto it = m_registrosDoLote.find(chave);
    if (it == m_registrosDoLote.end())
        it = m_registrosDoLote.insert(chave, registro(m_db, sql, {{"CODIGO_EMPRESA", empresa}}));
    return *it;
}

// Generation of one title: steps 6.1 to 6.10; the new slip's path.
QString Motor::GeraTitulo(Lote &lote, Query &q, const QString &Origem, int OpcaoValor, const QString &Justificativa,
                          bool mailPermitido)
{
    // The rules work on e alone, a copy of the row and the batch's records. Everything that can be
    // read in advance is put there first, to keep the time under the number's lock short.
    const qint64 titulo = q.fieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).asLargeInt();
    regras_boleto::Entrada e;
    e.titulo = registro(q);
    e.parametros = lote.parametros;
    e.financeiro = lote.financeiro;
    e.cedente = lote.cedente;
    e.metodoFaturamento = Metodo_Faturamento;
    e.calculoMora = Calculo_Mora;
    e.opcaoValor = OpcaoValor;
    // One clock reading serves the whole slip, so the rules cannot see two different times for one
    // title.
    e.agora = m_interacao.agora();
    // 6.1: what the slip reads, before the number's lock is taken
    const QVariant banco = q.fieldByName(QStringLiteral("CODIGO_BANCO")).value();
    const QVariant bancoCorrespondente = q.fieldByName(QStringLiteral("BANCO_CORRESPONDENTE")).value();
    const QVariant contaCorrespondente = q.fieldByName(QStringLiteral("SEQ_CONTA_CORRESPONDENTE")).value();
    const QVariant contaDefault = q.fieldByName(QStringLiteral("SEQ_CONTA_CORRENTE_DEFAULT")).value();
    // Both account keys may be null; a null key matches no row and leaves its half of the record
    // null.
    e.agencia = registro(
        m_db, kAgenciaBoleto,
        {{"SEQ_CONTA_CORRENTE_DEFAULT", contaDefault}, {"SEQ_CONTA_CORRESPONDENTE", contaCorrespondente}}, Plan::Kept);
    // With a correspondent bank the observation comes from that bank: for a title of bank 1 with
    // correspondent 2, the text of bank 2 is read. The account stays the title's default one, and
    // its own text still takes precedence when its flag is set.
    const QVariant bancoObservacao = bancoCorrespondente.isNull() ? banco : bancoCorrespondente;
    e.observacao = registro(m_db, kObservacaoBanco,
                            {{"BANCO", bancoObservacao}, {"SEQUENCIAL_CONTA_CORRENTE", contaDefault}}, Plan::Kept);
    // Invoice and order numbers are looked up only when the text mentions one of the two
    // placeholders, in any letter case, which saves a query for the other titles. A title without
    // a relation leaves both numbers empty.
    const QString modelo = e.observacao.value(QStringLiteral("OBSERVACAO_BOLETO")).toString();
    if (modelo.contains(QStringLiteral("<numero nota>"), Qt::CaseInsensitive) ||
        modelo.contains(QStringLiteral("<numero pedido>"), Qt::CaseInsensitive)) {
        if (const Row r = selectRow(m_db, kNotaPedido, {{"SEQUENCIAL_TITULO_RECEBER", titulo}})) {
            e.numeroNota = r["NOTA_SAIDA"].asString();
            e.numeroPedido = r["NUMERO_PEDIDO"].asString();
        }
    }

    // These three outlive the transaction block below: the warnings are collected inside it and
    // shown after it ends, when no dialog can keep the title's rows locked.
    AvisoAdiado faixa;
    QList<QPair<QString, QString>> avisosHomologacao;
    QString caminho;
    {
        // One title, one unit of work: its number, its slip and its typed line.
        Transaction t(m_db);
        // 6.2-6.3
        NumeroBoletoTitulo = nosso_numero::GeraNossoNumeroTitulo(m_db, titulo);
        // The range checked is that of the correspondent bank and account when the title has one,
        // otherwise of its own bank and default account. A range running out does not stop the
        // slip; the warning is only collected here.
        if (!bancoCorrespondente.isNull())
            nosso_numero::AcabouFaixaNN(m_db, bancoCorrespondente, contaCorrespondente, faixa);
        else
            nosso_numero::AcabouFaixaNN(m_db, banco, contaDefault, faixa);
        // 6.4
        if (q.fieldByName(QStringLiteral("UTILIZA_COBREBEMX")).asLargeInt() == 1) {
            // For bank 104 the first character is dropped from the copy in memory, so 123 becomes
            // 12 without its 1, that is 23. The number already recorded by GeraNossoNumeroTitulo
            // is not rewritten.
            if (banco.toLongLong() == 104)
                NumeroBoletoTitulo.remove(0, 1);
            // This path hands the slip to a separate printing routine, so the number is committed
            // first and its lock released before any dialog or printing begins. The abort after it
            // ends the whole run at this title: nothing is stored in the slip table here, and
            // later titles of the batch are not reached.
            t.commit();
            if (!faixa.mensagem.isEmpty())
                m_interacao.avisoFaixa(faixa.mensagem, faixa.conta);
            ImprimeBoletoCobreBemX(e);
            platform::abortSilently();
        }
        // 6.5-6.6
        e.nossoNumero = NumeroBoletoTitulo;
        // Needs the number set just above, because the slip's data and typed line are built with
        // it. An exception from the rules leaves the block before the commit, so the number is not
        // kept.
        regras_boleto::Resultado r = regras_boleto::Preenche(e);
        // Copied to members because ValidarHomologacaoBoleto, called a few lines below, reads them
        // from there and not from r.
        V_PostoAgencia = r.postoAgencia;
        V_DadosAgenciaBoleto = r.dadosAgenciaBoleto;
        V_ObservacaoBoleto = r.observacaoBoleto;
        ObservacaoValorAbatimento = r.observacaoValorAbatimento;
        ObservacaoDiasProtesto = r.observacaoDiasProtesto;
        const QString linhaDigitavel = r.boleto.CodigoBarra().LinhaDigitavel();
        // 6.7: a configuration changed since the bank approved it prints no slip; the title's
        // unit of work is undone (its number given back) and its divergences stay for the report
        VDivergenciaHomologacao = false;
        // The comparison with the approved configuration is made only in batch mode. In
        // interactive use the slip is drawn without it, and avisosHomologacao stays empty.
        if (ImpressaoBoletoPelaTelaTituloReceber) {
            avisosHomologacao = ValidarHomologacaoBoleto(q, lote);
            if (homologacao_boleto::ExisteDivergenciaHomologacao(m_db)) {
                // The order matters: the divergences are read into memory while the transaction
                // still holds them, the rollback then discards them along with the number, and
                // RegravaDivergencias writes them back outside it.
                const QList<homologacao_boleto::Divergencia> divergencias =
                    homologacao_boleto::DivergenciasDaConexao(m_db);
                t.rollback();
                homologacao_boleto::RegravaDivergencias(m_db, divergencias);
                VDivergenciaHomologacao = true;
                // Shown after the rollback, so no dialog waits on locked rows. The refusal that
                // follows throws, since this branch is reached only with the batch flag set, and
                // the remaining titles are not processed.
                for (const auto &a : avisosHomologacao)
                    m_interacao.avisoHomologacao(a.first, a.second);
                Recusa(QStringLiteral("Chave inválida! Não é possível gerar o boleto porque a parametrização "
                                      "homologada foi alterada!"));
            }
        }
        // 6.8-6.9
        r.boleto.PastaSaida = PastaTemporariaPropria();
        QStringList mensagem;
        // The list goes in empty and is stored afterwards as the slip's complete message. The PDF
        // is a file on disk from here on, outside the control of the transaction.
        caminho = r.boleto.GerarPDF(QStringLiteral("X"), Origem, mensagem);
        // A rollback takes back the number and the rows but not the file. If storing or committing
        // fails, the PDF is removed here and the exception passed on, so no slip is left on disk
        // for a number that was given back.
        try {
            GravaBoletoGerado(caminho, Origem, mensagem, r.localPagamento70, r.linhas, linhaDigitavel, Justificativa,
                              q.fieldByName(QStringLiteral("VALOR")).value(), titulo);
            t.commit();
        } catch (...) {
            QFile::remove(caminho);
            throw;
        }
    }
    lote.resultado = true;
    // From here on the slip is committed, and the dialogs can stay open as long as the user likes.
    for (const auto &a : avisosHomologacao)
        m_interacao.avisoHomologacao(a.first, a.second);
    if (!faixa.mensagem.isEmpty())
        m_interacao.avisoFaixa(faixa.mensagem, faixa.conta);
    // 6.10
    if (Origem == QStringLiteral("A")) {
        // At invoicing the notification gets no path and loads the attachment from the slip just
        // committed. A failure withdraws the print and makes the title's result false, but the
        // stored slip remains.
        if (!GerarNotificacaoEnvioBoleto(titulo, mailPermitido)) {
            lote.imprime = false;
            lote.resultado = false;
        }
    } else {
        // For the other origins the file just made is attached directly, and the outcome of the
        // notification affects neither the print nor the result.
        GerarNotificacaoEnvioBoleto(titulo, caminho, mailPermitido);
    }
    return caminho;
}

// Stores the PDF and its texts in one of two places: on the PEFIN item when the Motor was given
// one, otherwise as a new slip row of the title. It runs inside GeraTitulo's transaction and does
// not commit, so an exception here also undoes the title's number.
void Motor::GravaBoletoGerado(const QString &caminho, const QString &Origem, const QStringList &mensagem,
                              const QString &localPagamento, const QStringList &linhas, const QString &linhaDigitavel,
                              const QString &Justificativa, const QVariant &valor, qint64 titulo)
{
    QFile f(caminho);
    // A file that cannot be opened stops the title. Storing it anyway would record a slip with
    // empty content, which carregarBoleto would later treat as missing.
    if (!f.open(QIODevice::ReadOnly))
        throw platform::Exception(QStringLiteral("Não foi possível ler o boleto gerado %1.").arg(caminho));
    const QByteArray pdf = f.readAll();
    // Only the file name is kept, because the temporary folder means nothing to whoever loads the
    // slip later.
    const QString nome = QFileInfo(caminho).fileName();
    Query g(nullptr, m_db);
    g.setSql(ID_SERASA_PEFIN_ITEM != 0 ? QString(kGravaSerasa) : QString(kGravaBoleto));
    g.setPlan(Plan::Kept);
    g.paramByName(QStringLiteral("BOLETO_IMPRESSO")).setAsBytes(pdf);
    g.paramByName(QStringLiteral("NOME_ARQUIVO")).setAsString(nome);
    // Both statements have eight instruction columns, and all eight are bound. QStringList::value
    // gives an empty string past the end, so with five lines the parameters 6 to 8 are empty and
    // nothing reads out of range.
    for (int i = 0; i < 8; ++i)
        g.paramByName(QStringLiteral("LINHA_INSTRUCAO_%1").arg(i + 1)).setAsString(linhas.value(i));
    // The item's UPDATE carries the typed line and the place of payment itself and returns here.
    // No slip row is added for the title, and the title's own typed line is left as it was.
    if (ID_SERASA_PEFIN_ITEM != 0) {
        g.paramByName(QStringLiteral("LINHA_DIGITAVEL")).setAsString(linhaDigitavel);
        g.paramByName(QStringLiteral("LOCAL_PAGAMENTO")).setAsString(localPagamento.left(70));
        g.paramByName(QStringLiteral("ID_SERASA_PEFIN_ITEM")).setAsInteger(ID_SERASA_PEFIN_ITEM);
        g.execSQL();
        return;
    }
    g.paramByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).setAsInteger(titulo);
    g.paramByName(QStringLiteral("ORIGEM")).setAsString(Origem);
    g.paramByName(QStringLiteral("VALOR_BOLETO")).setValue(valor);
    // The message lines are joined by line breaks and cut to 4000 characters, so a longer text
    // loses its end but does not stop the slip.
    g.paramByName(QStringLiteral("MENSAGEM_COMPLETA")).setAsString(mensagem.join(u'\n').left(4000));
    g.paramByName(QStringLiteral("JUSTIFICATIVA")).setAsString(Justificativa);
    g.execSQL();
    // The typed line also goes on the title, in the same transaction as the slip row, so the two
    // cannot come from different drawings. A later drawing overwrites it, while the older slip
    // rows remain.
    executeSql(m_db, kGravaLinhaDigitavel, {{"LINHA_DIGITAVEL", linhaDigitavel}, {"SEQUENCIAL_TITULO_RECEBER", titulo}},
               Plan::Kept);
}

// Asks only whether a row exists, not whether it has content. A row with an empty PDF counts as
// existing here, while carregarBoleto returns no path for it.
bool Motor::ExisteBoletoGerado(qint64 SequencialTitulo)
{
    return rowExists(m_db, kExisteBoleto, {{"SEQUENCIAL_TITULO_RECEBER", SequencialTitulo}});
}

// Used when the stored name is unusable. Title 123 gives Tit123, then day, month, year and time
// down to the second, then .pdf.
QString Motor::NomeArquivoBoleto(qint64 SequencialTitulo)
{
    return QStringLiteral("Tit") + QString::number(SequencialTitulo) +
           m_interacao.agora().toString(QStringLiteral("ddMMyyyyHHmmss")) + QStringLiteral(".pdf");
}

// Writes the title's latest stored slip to the process's temporary folder and returns the path. An
// error here is turned into an empty path and not reported, so callers cannot tell it from a title
// without a slip; GerarBoleto answers both by drawing a new one.
QString Motor::carregarBoleto(qint64 SequencialTitulo)
{
    try {
        const Row r = selectRow(m_db, kBoletoArmazenado, {{"SEQUENCIAL_TITULO_RECEBER", SequencialTitulo}});
        if (!r || r["BOLETO_IMPRESSO"].asBytes().isEmpty())
            return {};
        return GravaBoletoArmazenado(r["NOME_ARQUIVO"].asString(), r["BOLETO_IMPRESSO"].asBytes(),
                                     NomeArquivoBoleto(SequencialTitulo));
    } catch (const std::exception &) {
        return {};
    }
}

// Turns a stored name into a plain file name before writing. Backslashes become slashes first,
// because QFileInfo does not split on them on Unix: C:\temp\Tit5.pdf would otherwise stay whole,
// and so it ends as Tit5.pdf. The file goes into the process's own temporary folder whatever path
// was stored.
QString GravaBoletoArmazenado(const QString &nomeArquivo, const QByteArray &pdf, const QString &nomeReserva)
{
    // only the name part of what was stored, never a folder of it
    QString nome = QFileInfo(TrimBrancos(nomeArquivo).replace(u'\\', u'/')).fileName();
    nome = platform::slip::nomeArquivoValido(NomeArquivoValido(nome));
    // A blank name, or one ending in a slash, leaves nothing after the folder is cut off, and a
    // single or double dot names a folder, not a file. In these cases the reserve name is used.
    if (nome.isEmpty() || nome == QStringLiteral(".") || nome == QStringLiteral(".."))
        nome = nomeReserva;
    return platform::slip::gravaArquivoExclusivo(PastaTemporariaPropria(), nome, pdf);
}

// Reopens or reprints a slip already stored and never draws one. False covers three cases: no
// usable stored slip, an exception on the way, and a refusal by the desktop.
bool Motor::ImprimeBoletoGerado(qint64 SequencialTitulo, bool Visualizar)
{
    const QString caminho = carregarBoleto(SequencialTitulo);
    if (caminho.isEmpty())
        return false;
    try {
        return Visualizar ? m_interacao.abreArquivo(caminho) : m_interacao.imprimeArquivo(caminho);
    } catch (const std::exception &) {
        return false;
    }
}

// The time alone repeats within a second, so the process id separates programs running side by
// side and an atomic counter separates calls within one. The second merge of process 4321 ends in
// -4321-2.pdf.
QString Motor::NomeArquivoMerge()
{
    static QAtomicInteger<int> contador;
    return QStringLiteral("Merge") + m_interacao.agora().toString(QStringLiteral("yyyyMMddHHmmss")) + u'-' +
           QString::number(qint64(getpid())) + u'-' + QString::number(contador.fetchAndAddOrdered(1) + 1) +
           QStringLiteral(".pdf");
}

// Merges the batch into one file and opens or prints it. Any exception, also from reading the
// user's mode or from the merge, becomes false, which GerarBoleto passes on as its result; the
// slips themselves are already stored.
bool Motor::ImprimeBoletosGerados(const QStringList &Boletos)
{
    try {
        // The mode is that of the employee whose user name matches the database session, ignoring
        // case and outer blanks. Anything other than V leaves the choice to Imprimir.
        const bool visualiza = selectValue(m_db, kModoEmissao).toString() == QStringLiteral("V");
        // An empty list is an ordinary case, for example when the slips already existed and were
        // not to be repeated. In batch mode it gives false without a message; interactively the
        // user is told, and the result counts as true.
        if (Boletos.isEmpty()) {
            if (ImpressaoBoletoPelaTelaTituloReceber)
                return false;
            m_interacao.informacao(QStringLiteral("Nenhum Boleto a Ser Impresso!"));
            return true;
        }
        const QString merge = MesclaPDF(Boletos, NomeArquivoMerge());
        if (visualiza || Imprimir == 0)
            return m_interacao.abreArquivo(merge);
        return m_interacao.imprimeArquivo(merge);
    } catch (const std::exception &) {
        return false;
    }
}

// Joins the addresses into one recipient field, as in a;b, ordered by their id. An entity without
// financial addresses gives an empty string, which the notification takes as a missing recipient.
QString Motor::EmailsFinanceirosEntidade(const QVariant &idEntidade)
{
    QStringList enderecos;
    const std::unique_ptr<Query> en = selectRows(m_db, kEmailsFinanceiros, {{"ID_ENTIDADE", idEntidade}}, Plan::Kept);
    for (en->first(); !en->eof(); en->next())
        enderecos << texto(*en, "EMAIL");
    return enderecos.join(u';');
}

// Passes an empty path, which makes the notification load the attachment from the title's stored
// slip. The slip therefore has to be stored before this form is called.
bool Motor::GerarNotificacaoEnvioBoleto(qint64 SequencialTitulo, bool Enviar)
{
    return GerarNotificacaoEnvioBoleto(SequencialTitulo, QString(), Enviar);
}

// Queues the e-mail of a title's slip. True also covers having nothing to do, when mailing is not
// allowed for the title or its company does not send slips by mail. False means that the sender or
// recipient is missing, or that notificar refused the list.
bool Motor::GerarNotificacaoEnvioBoleto(qint64 SequencialTitulo, const QString &Caminho, bool Enviar)
{
    // 1-2
    if (!Enviar)
        return true;
    if (!rowExists(m_db, kEnviaEmail, {{"SEQUENCIAL_TITULO_RECEBER", SequencialTitulo}}, Plan::Kept))
        return true;
    // 3-4
    const std::unique_ptr<Query> d =
        selectRows(m_db, kDadosEmail, {{"SEQUENCIAL_TITULO_RECEBER", SequencialTitulo}}, Plan::Kept);
    // The notice goes to one place only: the console if one is published, otherwise an exception
    // in batch mode, otherwise a dialog. Apart from the exception the result is true, so the
    // missing setup does not withdraw the print.
    if (d->isEmpty()) {
        const QString falta = QStringLiteral("Esta empresa não está com parâmetros de Notificação configurados.");
        if (contas_receber::ConsoleEdocAtual())
            LogConsole(falta);
        else if (ImpressaoBoletoPelaTelaTituloReceber)
            throw platform::Exception(QStringLiteral("ATENÇÃO! ") + falta);
        else
            m_interacao.aviso(QStringLiteral("ATENÇÃO! ") + falta);
        return true;
    }
    const QString destinatarios = EmailsFinanceirosEntidade(d->fieldByName(QStringLiteral("ID_ENTIDADE")).value());
    // 5: the notification and its variables
    auto n = std::make_unique<TNotificacoes>();
    // Key and table name tie the notification to the title it is about; GerenciarGeracaoBoleto and
    // the title screens thus get the same reference for the same title.
    n->chave = QString::number(SequencialTitulo);
    n->tabela = QStringLiteral("ZORVA_FIN.TITULO_RECEBER");
    n->remetente = texto(*d, "REMETENTE_DEFAULT");
    n->destinatario = destinatarios;
    n->assunto = texto(*d, "ASSUNTO");
    n->mensagem = texto(*d, "MENSAGEM");
    n->nome = texto(*d, "RAZAO_SOCIAL");
    n->codigoEmpresa = d->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value();
    n->idProcesso = d->fieldByName(QStringLiteral("ID_PROCESSO_NOTIFICACAO")).value();
    n->Entidade->idEntidade = d->fieldByName(QStringLiteral("ID_ENTIDADE")).value();
    TEntidade &ent = *n->Entidade;
    // In this group the tag is the column name in angle brackets, so EMPRESA_UF fills
    // <EMPRESA_UF>. A new tag of this kind needs a column of that name in kDadosEmail. The
    // client's name is added separately below, because its column is called RAZAO_SOCIAL.
    for (const char *c : {"EMPRESA_CNPJ", "EMPRESA_RAZAO_SOCIAL", "EMPRESA_ENDERECO", "EMPRESA_CEP", "EMPRESA_UF",
                          "EMPRESA_CIDADE", "CLIENTE_CNPJ"})
        ent.adicionarTag(QStringLiteral("<%1>").arg(QLatin1String(c)), texto(*d, c));
    ent.adicionarTag(QStringLiteral("<CLIENTE_RAZAO_SOCIAL>"), texto(*d, "RAZAO_SOCIAL"));
    // These tags are defined with an empty value, since kDadosEmail reads no overdue, open or
    // credit figures for them.
    for (const char *c :
         {"CLIENTE_LISTA_ATRASADOS", "CLIENTE_TOTAL_ATRASADOS", "CLIENTE_LISTA_VENCER", "CLIENTE_TOTAL_VENCER",
          "CLIENTE_LISTA_ABERTOS", "CLIENTE_TOTAL_ABERTOS", "CLIENTE_LIMITE_CREDITO", "CLIENTE_SALDO_LIMITE_CREDITO"})
        ent.adicionarTag(QStringLiteral("<%1>").arg(QLatin1String(c)), QString());
    ent.adicionarTag(
        QStringLiteral("<TITULO_DATA_VENCIMENTO>"),
        d->fieldByName(QStringLiteral("DATA_VENCIMENTO")).asDateTime().date().toString(QStringLiteral("dd/MM/yyyy")));
    ent.adicionarTag(QStringLiteral("<TITULO_NUMERO_NOTA>"), texto(*d, "NOTA_SAIDA"));
    // 6: the attachment
    const QString arquivo = !Caminho.isEmpty() ? Caminho : carregarBoleto(SequencialTitulo);
    // Without a file on disk the notification still goes out, only with no attachment and no
    // <LISTA_ANEXO> tag. A slip that fails to load therefore does not hold back the message.
    if (!arquivo.isEmpty() && QFileInfo::exists(arquivo)) {
        std::shared_ptr<TAnexo> anexo(new TAnexo);
        anexo->nomeArquivo = QFileInfo(arquivo).fileName();
        anexo->caminhoArquivo = QFileInfo(arquivo).absoluteFilePath();
        anexo->tamanhoArquivo = TF_Notify::getTamanhoArquivoFormatado(arquivo);
        n->ListaAnexos.emplace_back(anexo->nomeArquivo.toString(), anexo);
        ent.adicionarTag(QStringLiteral("<LISTA_ANEXO>"), anexo->nomeArquivo);
    }
    // 7-8
    const QString remetente = n->remetente.toString().trimmed();
    // Both addresses must hold more than blanks. The notification is moved into the list, so n is
    // null from there on; that is why the sender was copied to a local beforehand.
    if (!destinatarios.trimmed().isEmpty() && !remetente.isEmpty()) {
        TListaNotificacoes lista;
        lista.emplace_back(QString::number(SequencialTitulo), std::move(n));
        return m_interacao.notificar(lista);
    }
    // Logged once for each Motor, since the flag is cleared only in the constructor. If fifty
    // titles of a batch lack an address, the console shows the lines for the first of them, not
    // fifty pairs. Without a console nothing is logged, and the false below is the only sign.
    if (contas_receber::ConsoleEdocAtual() && !m_faltaEmailRegistrada) {
        QString numero, serie;
        if (const Row r = selectRow(m_db, kNotaFiscalTitulo, {{"SEQUENCIAL_TITULO_RECEBER", SequencialTitulo}})) {
            numero = r["NUMERO_DOCUMENTO"].asString();
            serie = r["SERIE"].asString();
        }
        // The two tests are independent, so a title lacking both addresses gives two lines. Number
        // and series stay blank in them when no invoice meets the query's conditions.
        if (remetente.isEmpty())
            LogConsole(
                QStringLiteral("É necessário informar o email do remetente(Processo Notificação 1) para a NFe ") +
                numero + QStringLiteral(" série ") + serie);
        if (destinatarios.trimmed().isEmpty())
            LogConsole(
                QStringLiteral("É necessário informar o email do destinatário(Grupo Financeiro dos emails da Entidade) "
                               "para a NFe ") +
                numero + QStringLiteral(" série ") + serie);
        m_faltaEmailRegistrada = true;
    }
    return false;
}

} // namespace geracao_boleto
