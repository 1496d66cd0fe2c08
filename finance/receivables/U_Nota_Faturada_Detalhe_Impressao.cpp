/*
 * Lists the invoices of a load, or one stand-alone invoice, that have open collection titles, and
 * prints the bank slips of the selected ones. PreparaRomaneio or PreparaNotaAvulsa opens the list,
 * FormShow then sets the defaults, and one of two print buttons does the work. The dot-matrix path
 * hands an open query to the routine registered for the bank. The laser path walks the titles,
 * draws a bank number for each and either batches the slip as pages or sends it to the CobreBemX
 * object. Both paths take the invoice condition from CondicaoNotas and reload the grid after
 * printing.
 */
#include "U_Nota_Faturada_Detalhe_Impressao.h"

#include "BoletoLaser.h"
#include "C_PesquisaGlobal.h"
#include "ContasReceber.h"
#include "NotasManuais.h"
#include "RotinasImpressaoBoleto.h"
#include "U_MensagemNossoNumero.h"
#include "U_PesquisaBase.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "U_ZORVA_Negocio.h"
#include "controls/DBDateEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBNumericEdit.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"
#include "report/DirectPrint.h"
#include "services/NossoNumero.h"
#include "slip/BankRules.h"
#include "slip/ContaCorrente.h"
#include "slip/SlipLayout.h"
#include "slip/Titulo.h"
#include "textprint/TextPrinter.h"
#include "ui/Guard.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

#include <QCheckBox>
#include <QLabel>
#include <QStringList>
#include <algorithm>
#include <optional>

using namespace platform::controls;
namespace ui = platform::ui;

TF_Nota_Faturada_Detalhe_Impressao *F_Nota_Faturada_Detalhe_Impressao = nullptr;

namespace {

// The invoices of a load with open titles of collection types "CO", one row per bank and
// invoice; the titles' client with its collection address when it has one. A relation that
// names no invoice stands for every invoice of its order.
constexpr platform::TextConstant kNota = uR"SQL(SELECT /*PRG# 4493*/ t.codigo_banco, ns.sequencial_nota_saida,
       ns.nota_saida, ns.valor_total, ns.data_emissao, c.cgc, c.inscricao_estadual, c.razao_social,
       coalesce(c.endereco_cobranca, c.endereco) AS endereco, coalesce(c.cep_cobranca, c.cep) AS cep,
       ci.descricao AS cidade, ci.uf,
       CASE WHEN bool_and(nullif(btrim(t.numero_titulo_banco), '') IS NOT NULL) THEN 'Impresso' ELSE 'Gerado' END
         AS situacao_titulo,
       max(CASE WHEN c.utiliza_mora_propria = 1 THEN c.percentual_mora_diaria ELSE e.percentual_mora_diaria END)
         / 100 AS mora_diaria,
       (SELECT count(*)
          FROM zorva_ven.pedido p2
          JOIN zorva_fin.representante rp ON rp.codigo_representante = p2.codigo_representante
          JOIN zorva_fin.cliente c2 ON c2.codigo_cliente = p2.codigo_cliente
         WHERE p2.sequencial_romaneio = ro.sequencial_romaneio
           AND rp.composicao_comissao = 'R'
           AND rp.id_entidade = c2.id_entidade) AS marchant,
       CAST(ro.distribuir AS varchar) AS distribuir
  FROM zorva_fin.titulo_receber t
  JOIN zorva_fin.especie_cobranca e ON e.id_especie_cobranca = t.id_especie_cobranca
  JOIN zorva_fin.relacionamento_titulo_receber rt ON rt.sequencial_titulo_receber = t.sequencial_titulo_receber
  JOIN zorva_ven.pedido p ON p.sequencial_pedido = rt.sequencial_pedido
  JOIN zorva_ven.romaneio ro ON ro.sequencial_romaneio = p.sequencial_romaneio
  JOIN zorva_mat.nota_saida ns
    ON ns.sequencial_nota_saida = rt.sequencial_nota_saida
    OR (rt.sequencial_nota_saida IS NULL AND ns.sequencial_pedido = p.sequencial_pedido)
  JOIN zorva_fin.cliente c ON c.codigo_cliente = t.codigo_cliente
  LEFT JOIN zorva_fin.cep cp ON cp.cep = coalesce(c.cep_cobranca, c.cep)
  LEFT JOIN zorva_fin.cidade ci ON ci.id_cidade = cp.codigo_cidade
 WHERE ro.sequencial_romaneio = :ROMANEIO
   AND t.data_baixa IS NULL
   AND e.tipo = 'CO'
 GROUP BY t.codigo_banco, ns.sequencial_nota_saida, ns.nota_saida, ns.valor_total, ns.data_emissao, c.cgc,
          c.inscricao_estadual, c.razao_social, c.endereco_cobranca, c.endereco, c.cep_cobranca, c.cep, ci.descricao,
          ci.uf, ro.sequencial_romaneio, ro.distribuir
 ORDER BY ns.nota_saida)SQL";

// As kNota, for a distributed load: the invoice's client, and the order category.
constexpr platform::TextConstant kNotaMarchant = uR"SQL(SELECT /*PRG# 4493*/ t.codigo_banco, ns.sequencial_nota_saida,
       ns.nota_saida, ns.valor_total, ns.data_emissao, c.cgc, c.inscricao_estadual, c.razao_social,
       coalesce(c.endereco_cobranca, c.endereco) AS endereco, coalesce(c.cep_cobranca, c.cep) AS cep,
       ci.descricao AS cidade, ci.uf,
       CASE WHEN bool_and(nullif(btrim(t.numero_titulo_banco), '') IS NOT NULL) THEN 'Impresso' ELSE 'Gerado' END
         AS situacao_titulo,
       max(CASE WHEN c.utiliza_mora_propria = 1 THEN c.percentual_mora_diaria ELSE e.percentual_mora_diaria END)
         / 100 AS mora_diaria,
       (SELECT count(*)
          FROM zorva_ven.pedido p2
          JOIN zorva_fin.representante rp ON rp.codigo_representante = p2.codigo_representante
          JOIN zorva_fin.cliente c2 ON c2.codigo_cliente = p2.codigo_cliente
         WHERE p2.sequencial_romaneio = ro.sequencial_romaneio
           AND rp.composicao_comissao = 'R'
           AND rp.id_entidade = c2.id_entidade) AS marchant,
       CAST(ro.distribuir AS varchar) AS distribuir, ns.sequencial_categoria_pedido
  FROM zorva_fin.titulo_receber t
  JOIN zorva_fin.especie_cobranca e ON e.id_especie_cobranca = t.id_especie_cobranca
  JOIN zorva_fin.relacionamento_titulo_receber rt ON rt.sequencial_titulo_receber = t.sequencial_titulo_receber
  JOIN zorva_ven.pedido p ON p.sequencial_pedido = rt.sequencial_pedido
  JOIN zorva_ven.romaneio ro ON ro.sequencial_romaneio = p.sequencial_romaneio
  JOIN zorva_mat.nota_saida ns
    ON ns.sequencial_nota_saida = rt.sequencial_nota_saida
    OR (rt.sequencial_nota_saida IS NULL AND ns.sequencial_pedido = p.sequencial_pedido)
  JOIN zorva_fin.cliente c ON c.codigo_cliente = ns.codigo_cliente
  LEFT JOIN zorva_fin.cep cp ON cp.cep = coalesce(c.cep_cobranca, c.cep)
  LEFT JOIN zorva_fin.cidade ci ON ci.id_cidade = cp.codigo_cidade
 WHERE ro.sequencial_romaneio = :ROMANEIO
   AND t.data_baixa IS NULL
   AND e.tipo = 'CO'
 GROUP BY t.codigo_banco, ns.sequencial_nota_saida, ns.nota_saida, ns.valor_total, ns.data_emissao, c.cgc,
          c.inscricao_estadual, c.razao_social, c.endereco_cobranca, c.endereco, c.cep_cobranca, c.cep, ci.descricao,
          ci.uf, ro.sequencial_romaneio, ro.distribuir, ns.sequencial_categoria_pedido
 ORDER BY ns.nota_saida)SQL";

// One stand-alone invoice, its titles linked through their invoice key.
constexpr platform::TextConstant kNotaAvulsa = uR"SQL(SELECT /*PRG# 4493*/ t.codigo_banco, ns.sequencial_nota_saida,
       ns.nota_saida, ns.valor_total, ns.data_emissao, c.cgc, c.inscricao_estadual, c.razao_social,
       coalesce(c.endereco_cobranca, c.endereco) AS endereco, coalesce(c.cep_cobranca, c.cep) AS cep,
       ci.descricao AS cidade, ci.uf,
       CASE WHEN bool_and(nullif(btrim(t.numero_titulo_banco), '') IS NOT NULL) THEN 'Impresso' ELSE 'Gerado' END
         AS situacao_titulo,
       max(CASE WHEN c.utiliza_mora_propria = 1 THEN c.percentual_mora_diaria ELSE e.percentual_mora_diaria END)
         / 100 AS mora_diaria,
       0 AS marchant, 'N' AS distribuir
  FROM zorva_fin.titulo_receber t
  JOIN zorva_fin.especie_cobranca e ON e.id_especie_cobranca = t.id_especie_cobranca
  JOIN zorva_mat.nota_saida ns ON ns.sequencial_nota_saida = t.sequencial_nota_saida
  JOIN zorva_fin.cliente c ON c.codigo_cliente = t.codigo_cliente
  LEFT JOIN zorva_fin.cep cp ON cp.cep = coalesce(c.cep_cobranca, c.cep)
  LEFT JOIN zorva_fin.cidade ci ON ci.id_cidade = cp.codigo_cidade
 WHERE ns.sequencial_nota_saida = :SEQUENCIAL_NOTA_SAIDA
   AND t.data_baixa IS NULL
   AND e.tipo = 'CO'
 GROUP BY t.codigo_banco, ns.sequencial_nota_saida, ns.nota_saida, ns.valor_total, ns.data_emissao, c.cgc,
          c.inscricao_estadual, c.razao_social, c.endereco_cobranca, c.endereco, c.cep_cobranca, c.cep, ci.descricao,
          ci.uf
 ORDER BY ns.nota_saida)SQL";

// The dot-matrix slip data per open title of the chosen invoices (the condition on the invoice
// key and the order by title number follow): the due date by the collection type's
// IMPRESSAO_VENCIMENTO_FAT, the value at the base date for a title of another index, the
// discount in cents; the collection types of the bank (0: every bank).
constexpr platform::TextConstant kImpressaoBoleto = uR"SQL(SELECT /*PRG# 4493*/
       CAST(:NUMERO_PRIMEIRO_BOLETO AS numeric) AS numero_primeiro_boleto, t.sequencial_titulo_receber,
       t.data_emissao,
       CASE WHEN e.impressao_vencimento_fat = 'O' THEN t.data_vencimento_original ELSE t.data_vencimento END
         AS data_vencimento,
       t.numero_titulo, t.numero_titulo_banco,
       CASE WHEN coalesce(t.codigo_indice, 1) <> 1
            THEN round(t.valor * zorva_fin.valor_indice(t.codigo_indice, CAST(:DATA_BASE AS timestamp)), 2)
            ELSE t.valor END AS valor,
       round(t.valor * coalesce(t.desconto, 0) / 100, 2) AS valor_desconto,
       em.razao_social AS nome_empresa, em.cgc AS cgc_empresa, em.endereco AS endereco_empresa,
       em.cidade AS cidade_empresa, em.uf AS uf_empresa,
       c.codigo_cliente, c.razao_social AS nome_cliente, c.cgc AS cnpj_cliente, c.inscricao_estadual,
       coalesce(c.endereco_cobranca, c.endereco) AS endereco, coalesce(c.cep_cobranca, c.cep) AS cep,
       ci.descricao AS cidade, ci.uf, t.codigo_representante, e.codigo_banco, e.valor_minimo, e.taxa_adicional,
       t.mora_diaria, ns.sequencial_nota_saida, ns.nota_saida
  FROM zorva_fin.titulo_receber t
  JOIN zorva_fin.especie_cobranca e ON e.id_especie_cobranca = t.id_especie_cobranca
  JOIN zorva_fin.relacionamento_titulo_receber rt ON rt.sequencial_titulo_receber = t.sequencial_titulo_receber
  JOIN zorva_ven.pedido p ON p.sequencial_pedido = rt.sequencial_pedido
  JOIN zorva_mat.nota_saida ns
    ON ns.sequencial_nota_saida = rt.sequencial_nota_saida
    OR (rt.sequencial_nota_saida IS NULL AND ns.sequencial_pedido = p.sequencial_pedido)
  JOIN zorva_fin.cliente c ON c.codigo_cliente = t.codigo_cliente
  LEFT JOIN zorva_fis.empresa em ON em.codigo_empresa = t.codigo_empresa
  LEFT JOIN zorva_fin.cep cp ON cp.cep = coalesce(c.cep_cobranca, c.cep)
  LEFT JOIN zorva_fin.cidade ci ON ci.id_cidade = cp.codigo_cidade
 WHERE t.data_baixa IS NULL
   AND e.tipo = 'CO'
   AND (CAST(:BANCO AS numeric) = 0 OR e.codigo_banco = :BANCO))SQL";

// As kImpressaoBoleto, for stand-alone invoices: the titles linked through their invoice key.
constexpr platform::TextConstant kImpressaoBoletoAvulsa = uR"SQL(SELECT /*PRG# 4493*/
       CAST(:NUMERO_PRIMEIRO_BOLETO AS numeric) AS numero_primeiro_boleto, t.sequencial_titulo_receber,
       t.data_emissao,
       CASE WHEN e.impressao_vencimento_fat = 'O' THEN t.data_vencimento_original ELSE t.data_vencimento END
         AS data_vencimento,
       t.numero_titulo, t.numero_titulo_banco,
       CASE WHEN coalesce(t.codigo_indice, 1) <> 1
            THEN round(t.valor * zorva_fin.valor_indice(t.codigo_indice, CAST(:DATA_BASE AS timestamp)), 2)
            ELSE t.valor END AS valor,
       round(t.valor * coalesce(t.desconto, 0) / 100, 2) AS valor_desconto,
       em.razao_social AS nome_empresa, em.cgc AS cgc_empresa, em.endereco AS endereco_empresa,
       em.cidade AS cidade_empresa, em.uf AS uf_empresa,
       c.codigo_cliente, c.razao_social AS nome_cliente, c.cgc AS cnpj_cliente, c.inscricao_estadual,
       coalesce(c.endereco_cobranca, c.endereco) AS endereco, coalesce(c.cep_cobranca, c.cep) AS cep,
       ci.descricao AS cidade, ci.uf, t.codigo_representante, e.codigo_banco, e.valor_minimo, e.taxa_adicional,
       t.mora_diaria, ns.sequencial_nota_saida, ns.nota_saida
  FROM zorva_fin.titulo_receber t
  JOIN zorva_fin.especie_cobranca e ON e.id_especie_cobranca = t.id_especie_cobranca
  JOIN zorva_mat.nota_saida ns ON ns.sequencial_nota_saida = t.sequencial_nota_saida
  JOIN zorva_fin.cliente c ON c.codigo_cliente = t.codigo_cliente
  LEFT JOIN zorva_fis.empresa em ON em.codigo_empresa = t.codigo_empresa
  LEFT JOIN zorva_fin.cep cp ON cp.cep = coalesce(c.cep_cobranca, c.cep)
  LEFT JOIN zorva_fin.cidade ci ON ci.id_cidade = cp.codigo_cidade
 WHERE t.data_baixa IS NULL
   AND e.tipo = 'CO'
   AND (CAST(:BANCO AS numeric) = 0 OR e.codigo_banco = :BANCO))SQL";

// Whether an open title of the load ('F') or of the invoice ('A') is of an index other than 1.
constexpr platform::TextConstant kIndice = uR"SQL(SELECT /*PRG# 4493*/ 1 AS indice
  FROM zorva_fin.titulo_receber t
  LEFT JOIN zorva_fin.relacionamento_titulo_receber rt ON rt.sequencial_titulo_receber = t.sequencial_titulo_receber
  LEFT JOIN zorva_ven.pedido p ON p.sequencial_pedido = rt.sequencial_pedido
 WHERE t.data_baixa IS NULL
   AND coalesce(t.codigo_indice, 1) <> 1
   AND ((:NOTA = 'F' AND p.sequencial_romaneio = :ROMANEIO)
        OR (:NOTA = 'A' AND t.sequencial_nota_saida = :SEQUENCIAL_NOTA_SAIDA))
 LIMIT 1)SQL";

// The bank number of the title with the highest key whose number has 11 characters.
constexpr platform::TextConstant kSequenciaBoleto = uR"SQL(SELECT /*PRG# 4493*/ t.numero_titulo_banco
  FROM zorva_fin.titulo_receber t
 WHERE t.sequencial_titulo_receber = (SELECT max(x.sequencial_titulo_receber)
                                        FROM zorva_fin.titulo_receber x
                                       WHERE length(x.numero_titulo_banco) = 11))SQL";

// Read once in FormShow: 1 shows the laser button and disables the dot-matrix one. A company
// without a row converts to 0, which is the dot-matrix mode with the first slip number open for
// typing.
constexpr platform::TextConstant kImprimeBoletoLaser = uR"SQL(SELECT /*PRG# 4493*/ p.imprime_boleto_laser
  FROM zorva_fin.parametros p
 WHERE p.codigo_empresa = :CODIGO_EMPRESA)SQL";

// The laser slip data per open title of the chosen invoices in collection (the condition on the
// invoice key and the order by invoice number follow): the collection account is the title's
// own, else the bank's default one; the correspondent account the title's; the value at the
// base date for a title of another index (OPCAO_VALOR 0) or the open value; the due date by the
// collection type's IMPRESSAO_VENCIMENTO_FAT, with its Julian form; the abatements of the
// title's numeric instructions that change its abatement ('A').
constexpr platform::TextConstant kImpressaoBoletoLaser = uR"SQL(SELECT /*PRG# 4493*/ t.sequencial_titulo_receber,
       t.codigo_empresa, t.codigo_empresa_local AS empresa_local, t.codigo_banco, t.numero_titulo_banco,
       CASE WHEN t.seq_conta_correspondente IS NOT NULL THEN bx.local_pagamento ELSE b.local_pagamento END
         AS local_pagamento,
       CASE WHEN e.impressao_vencimento_fat = 'O' THEN t.data_vencimento_original ELSE t.data_vencimento END
         AS data_vencimento,
       to_char(CASE WHEN e.impressao_vencimento_fat = 'O' THEN t.data_vencimento_original ELSE t.data_vencimento END,
               'DDD') ||
         right(to_char(CASE WHEN e.impressao_vencimento_fat = 'O' THEN t.data_vencimento_original
                            ELSE t.data_vencimento END, 'YYYY'), 1) AS vencimento_juliano,
       zorva_fin.parcela(t.sequencial_titulo_receber) AS parcela,
       e.tipo_identificador_boleto, e.cobranca_registrada, ca.especie_boleto,
       e.codigo_carteira AS carteira, ca.carteira_impressao, ca.tipo_cobranca_carteira,
       coalesce(nullif(btrim(ct.nome_beneficiario), ''), cb.nome_beneficiario) AS nome_cedente,
       cc.imprime_endereco_cedente, nullif(concat_ws(', ', cc.endereco, cc.numero), '') AS endereco_cedente,
       cc.complemento_cedente,
       CASE WHEN coalesce(nullif(btrim(b.tipo_numeracao_boleto), ''), 'B') = 'B' THEN b.codigo_empresa_banco
            ELSE cc.codigo_cedente END AS codigo_cedente,
       cc.digito_cedente, cc.identificacao_empresa_cobranca, cc.codigo_empresa_banco,
       cc.sequencial_conta_corrente AS seq_conta_corrente_default, cc.numero_conta AS conta_corrente_default,
       cc.digito AS digito_conta_corrente_default, cc.id_tipo_conta AS tipo_conta, cc.uso_banco_cobranca,
       cc.imprime_digito_verificador, cc.cip, cc.aceite_cobranca, cc.utiliza_cobrebemx,
       cc.imprime_sacador_avalista, cc.sacador_avalista,
       zorva_fin.pkg_remessa__formata_codigo_cedente(t.codigo_banco,
         CASE WHEN coalesce(nullif(btrim(b.tipo_numeracao_boleto), ''), 'B') = 'B' THEN b.codigo_empresa_banco
              ELSE cc.codigo_cedente END) AS codigo_cedente_formatado,
       ax.codigo_banco AS banco_correspondente, t.seq_conta_correspondente AS conta_correspondente,
       b.html_boleto_cobrebemx, t.data_emissao,
       CASE b.numero_documento_boleto WHEN 'P' THEN CAST(p.numero_pedido AS varchar)
                                      WHEN 'N' THEN CAST(ns.nota_saida AS varchar)
                                      ELSE t.numero_titulo END AS numero_titulo,
       t.numero_titulo AS numero_documento,
       CASE WHEN :OPCAO_VALOR = 0
            THEN CASE WHEN coalesce(t.codigo_indice, 1) <> 1
                      THEN round(t.valor * zorva_fin.valor_indice(t.codigo_indice, CAST(:DATA_BASE AS timestamp)), 2)
                      ELSE t.valor END
            ELSE zorva_fin.pkg_titulo_receber__valor_aberto(t.sequencial_titulo_receber) END AS valor,
       round(t.valor * coalesce(t.desconto, 0) / 100, 2) AS valor_desconto, t.data_desconto,
       t.mora_diaria, t.multa, round(t.valor * coalesce(t.multa, 0) / 100, 2) AS valor_multa,
       c.codigo_cliente, c.razao_social AS nome_cliente, c.cgc AS cnpj_cliente, c.tipo_pessoa AS tipo_inscricao,
       coalesce(c.endereco_cobranca, c.endereco) AS endereco, coalesce(c.bairro_cobranca, c.bairro) AS bairro,
       coalesce(c.cep_cobranca, c.cep) AS cep, ci.descricao AS cidade, ci.uf,
       t.codigo_representante, c.codigo_cliente || '/' || coalesce(CAST(t.codigo_representante AS varchar), '')
         AS codigo_cliente_representante,
       coalesce((SELECT sum(CAST(replace(btrim(it.complemento), ',', '.') AS numeric))
                   FROM zorva_fin.instrucao_titulo it
                   JOIN zorva_fin.instrucao_cobranca ic ON ic.codigo_instrucao_cobranca = it.codigo_instrucao_cobranca
                  WHERE it.sequencial_titulo_receber = t.sequencial_titulo_receber
                    AND ic.campo_modificacao = 'A'
                    AND ic.tipo_complemento = 'N'
                    AND btrim(it.complemento) ~ '^[0-9]+([.,][0-9]+)?$'), 0) AS desconto_abatimento,
       em.razao_social AS nome_empresa, em.cgc AS cnpj, em.email_financeiro,
       ns.sequencial_nota_saida, ns.nota_saida, p.numero_pedido
  FROM zorva_fin.titulo_receber t
  JOIN zorva_fin.especie_cobranca e ON e.id_especie_cobranca = t.id_especie_cobranca
  JOIN zorva_fin.relacionamento_titulo_receber rt ON rt.sequencial_titulo_receber = t.sequencial_titulo_receber
  JOIN zorva_ven.pedido p ON p.sequencial_pedido = rt.sequencial_pedido
  JOIN zorva_mat.nota_saida ns
    ON ns.sequencial_nota_saida = rt.sequencial_nota_saida
    OR (rt.sequencial_nota_saida IS NULL AND ns.sequencial_pedido = p.sequencial_pedido)
  JOIN zorva_fin.banco b ON b.codigo_banco = t.codigo_banco
  JOIN zorva_fin.cliente c ON c.codigo_cliente = t.codigo_cliente
  LEFT JOIN zorva_fin.carteira ca ON ca.codigo_carteira = e.codigo_carteira
  LEFT JOIN zorva_fin.conta_corrente ct ON ct.sequencial_conta_corrente = t.sequencial_conta_corrente
  LEFT JOIN zorva_fin.conta_corrente cb ON cb.sequencial_conta_corrente = b.sequencial_conta_corrente
  LEFT JOIN zorva_fin.conta_corrente cc
    ON cc.sequencial_conta_corrente = coalesce(t.sequencial_conta_corrente, b.sequencial_conta_corrente)
  LEFT JOIN zorva_fin.conta_corrente cx ON cx.sequencial_conta_corrente = t.seq_conta_correspondente
  LEFT JOIN zorva_fin.agencia ax ON ax.sequencial_agencia = cx.sequencial_agencia
  LEFT JOIN zorva_fin.banco bx ON bx.codigo_banco = ax.codigo_banco
  LEFT JOIN zorva_fis.empresa em ON em.codigo_empresa = t.codigo_empresa
  LEFT JOIN zorva_fin.cep cp ON cp.cep = coalesce(c.cep_cobranca, c.cep)
  LEFT JOIN zorva_fin.cidade ci ON ci.id_cidade = cp.codigo_cidade
 WHERE t.data_baixa IS NULL
   AND e.tipo = 'CO'
   AND (CAST(:BANCO AS numeric) = 0 OR t.codigo_banco = :BANCO))SQL";

// As kImpressaoBoletoLaser, for stand-alone invoices: the relation's invoice, its order optional,
// and the abatements of any numeric instruction. The laser slip data per open title (the condition on the
// invoice key and the order by invoice number follow): the collection account is the title's
// own, else the bank's default one; the correspondent account the title's; the value at the
// base date for a title of another index (OPCAO_VALOR 0) or the open value; the due date by the
// collection type's IMPRESSAO_VENCIMENTO_FAT, with its Julian form; the abatements of the
// title's numeric instructions that change its abatement ('A').
constexpr platform::TextConstant kImpressaoBoletoAvulsaLaser = uR"SQL(SELECT /*PRG# 4493*/ t.sequencial_titulo_receber,
       t.codigo_empresa, t.codigo_empresa_local AS empresa_local, t.codigo_banco, t.numero_titulo_banco,
       CASE WHEN t.seq_conta_correspondente IS NOT NULL THEN bx.local_pagamento ELSE b.local_pagamento END
         AS local_pagamento,
       CASE WHEN e.impressao_vencimento_fat = 'O' THEN t.data_vencimento_original ELSE t.data_vencimento END
         AS data_vencimento,
       to_char(CASE WHEN e.impressao_vencimento_fat = 'O' THEN t.data_vencimento_original ELSE t.data_vencimento END,
               'DDD') ||
         right(to_char(CASE WHEN e.impressao_vencimento_fat = 'O' THEN t.data_vencimento_original
                            ELSE t.data_vencimento END, 'YYYY'), 1) AS vencimento_juliano,
       zorva_fin.parcela(t.sequencial_titulo_receber) AS parcela,
       e.tipo_identificador_boleto, e.cobranca_registrada, ca.especie_boleto,
       e.codigo_carteira AS carteira, ca.carteira_impressao, ca.tipo_cobranca_carteira,
       coalesce(nullif(btrim(ct.nome_beneficiario), ''), cb.nome_beneficiario) AS nome_cedente,
       cc.imprime_endereco_cedente, nullif(concat_ws(', ', cc.endereco, cc.numero), '') AS endereco_cedente,
       cc.complemento_cedente,
       CASE WHEN coalesce(nullif(btrim(b.tipo_numeracao_boleto), ''), 'B') = 'B' THEN b.codigo_empresa_banco
            ELSE cc.codigo_cedente END AS codigo_cedente,
       cc.digito_cedente, cc.identificacao_empresa_cobranca, cc.codigo_empresa_banco,
       cc.sequencial_conta_corrente AS seq_conta_corrente_default, cc.numero_conta AS conta_corrente_default,
       cc.digito AS digito_conta_corrente_default, cc.id_tipo_conta AS tipo_conta, cc.uso_banco_cobranca,
       cc.imprime_digito_verificador, cc.cip, cc.aceite_cobranca, cc.utiliza_cobrebemx,
       cc.imprime_sacador_avalista, cc.sacador_avalista,
       zorva_fin.pkg_remessa__formata_codigo_cedente(t.codigo_banco,
         CASE WHEN coalesce(nullif(btrim(b.tipo_numeracao_boleto), ''), 'B') = 'B' THEN b.codigo_empresa_banco
              ELSE cc.codigo_cedente END) AS codigo_cedente_formatado,
       ax.codigo_banco AS banco_correspondente, t.seq_conta_correspondente AS conta_correspondente,
       b.html_boleto_cobrebemx, t.data_emissao,
       CASE b.numero_documento_boleto WHEN 'P' THEN CAST(p.numero_pedido AS varchar)
                                      WHEN 'N' THEN CAST(ns.nota_saida AS varchar)
                                      ELSE t.numero_titulo END AS numero_titulo,
       t.numero_titulo AS numero_documento,
       CASE WHEN :OPCAO_VALOR = 0
            THEN CASE WHEN coalesce(t.codigo_indice, 1) <> 1
                      THEN round(t.valor * zorva_fin.valor_indice(t.codigo_indice, CAST(:DATA_BASE AS timestamp)), 2)
                      ELSE t.valor END
            ELSE zorva_fin.pkg_titulo_receber__valor_aberto(t.sequencial_titulo_receber) END AS valor,
       round(t.valor * coalesce(t.desconto, 0) / 100, 2) AS valor_desconto, t.data_desconto,
       t.mora_diaria, t.multa, round(t.valor * coalesce(t.multa, 0) / 100, 2) AS valor_multa,
       c.codigo_cliente, c.razao_social AS nome_cliente, c.cgc AS cnpj_cliente, c.tipo_pessoa AS tipo_inscricao,
       coalesce(c.endereco_cobranca, c.endereco) AS endereco, coalesce(c.bairro_cobranca, c.bairro) AS bairro,
       coalesce(c.cep_cobranca, c.cep) AS cep, ci.descricao AS cidade, ci.uf,
       t.codigo_representante, c.codigo_cliente || '/' || coalesce(CAST(t.codigo_representante AS varchar), '')
         AS codigo_cliente_representante,
       coalesce((SELECT sum(CAST(replace(btrim(it.complemento), ',', '.') AS numeric))
                   FROM zorva_fin.instrucao_titulo it
                   JOIN zorva_fin.instrucao_cobranca ic ON ic.codigo_instrucao_cobranca = it.codigo_instrucao_cobranca
                  WHERE it.sequencial_titulo_receber = t.sequencial_titulo_receber
                    AND ic.campo_modificacao = 'A'
                    AND btrim(it.complemento) ~ '^[0-9]+([.,][0-9]+)?$'), 0) AS desconto_abatimento,
       em.razao_social AS nome_empresa, em.cgc AS cnpj, em.email_financeiro,
       ns.sequencial_nota_saida, ns.nota_saida, p.numero_pedido
  FROM zorva_fin.titulo_receber t
  JOIN zorva_fin.especie_cobranca e ON e.id_especie_cobranca = t.id_especie_cobranca
  JOIN zorva_fin.relacionamento_titulo_receber rt ON rt.sequencial_titulo_receber = t.sequencial_titulo_receber
  JOIN zorva_mat.nota_saida ns ON ns.sequencial_nota_saida = rt.sequencial_nota_saida
  LEFT JOIN zorva_ven.pedido p ON p.sequencial_pedido = rt.sequencial_pedido
  JOIN zorva_fin.banco b ON b.codigo_banco = t.codigo_banco
  JOIN zorva_fin.cliente c ON c.codigo_cliente = t.codigo_cliente
  LEFT JOIN zorva_fin.carteira ca ON ca.codigo_carteira = e.codigo_carteira
  LEFT JOIN zorva_fin.conta_corrente ct ON ct.sequencial_conta_corrente = t.sequencial_conta_corrente
  LEFT JOIN zorva_fin.conta_corrente cb ON cb.sequencial_conta_corrente = b.sequencial_conta_corrente
  LEFT JOIN zorva_fin.conta_corrente cc
    ON cc.sequencial_conta_corrente = coalesce(t.sequencial_conta_corrente, b.sequencial_conta_corrente)
  LEFT JOIN zorva_fin.conta_corrente cx ON cx.sequencial_conta_corrente = t.seq_conta_correspondente
  LEFT JOIN zorva_fin.agencia ax ON ax.sequencial_agencia = cx.sequencial_agencia
  LEFT JOIN zorva_fin.banco bx ON bx.codigo_banco = ax.codigo_banco
  LEFT JOIN zorva_fis.empresa em ON em.codigo_empresa = t.codigo_empresa
  LEFT JOIN zorva_fin.cep cp ON cp.cep = coalesce(c.cep_cobranca, c.cep)
  LEFT JOIN zorva_fin.cidade ci ON ci.id_cidade = cp.codigo_cidade
 WHERE t.data_baixa IS NULL
   AND e.tipo = 'CO'
   AND (CAST(:BANCO AS numeric) = 0 OR t.codigo_banco = :BANCO))SQL";

// Sales parameters of the company of the title being printed. ContextoDoTitulo takes
// DESCONTO_ABATIMENTO_BOLETO from here into the laser slip's context.
constexpr platform::TextConstant kParametros = uR"SQL(SELECT /*PRG# 4493*/ p.valor_minimo_boleto, p.taxa_adicional,
       p.desconto_abatimento_boleto
  FROM zorva_ven.parametros p
 WHERE p.codigo_empresa = :CODIGO_EMPRESA)SQL";

// Finance parameters of the title's company. The delivery-receipt option goes into every laser
// context, while the image path matters just to slips printed through CobreBemX, which are refused
// when it is blank.
constexpr platform::TextConstant kParametrosFinanceiro = uR"SQL(SELECT /*PRG# 4048*/ p.imprime_comprovante_entrega,
       p.caminho_imagens_cobrebemx
  FROM zorva_fin.parametros p
 WHERE p.codigo_empresa = :CODIGO_EMPRESA)SQL";

// The cedent company (for "METODO_E" the caller passes company 3 for 1 and 4 for 2).
constexpr platform::TextConstant kDadosCedente = uR"SQL(SELECT /*PRG# 4493*/ e.razao_social AS cedente, e.cgc,
       e.endereco, e.cep, e.bairro, e.cidade, e.uf
  FROM zorva_fis.empresa e
 WHERE e.codigo_empresa = :CODIGO_EMPRESA)SQL";

// The branch of the collection account and the correspondent account with its branch.
constexpr platform::TextConstant kAgenciaBoleto =
    uR"SQL(SELECT /*PRG# 4493*/ a.codigo_agencia, a.digito AS digito_agencia,
       c.numero_conta, c.digito, c.prefixo_boleto,
       ax.codigo_agencia AS codigo_agencia_correspondente, ax.digito AS digito_agencia_correspondente,
       cx.numero_conta AS numero_conta_correspondente, cx.digito AS digito_conta_correspondente
  FROM zorva_fin.conta_corrente c
  JOIN zorva_fin.agencia a ON a.sequencial_agencia = c.sequencial_agencia
  LEFT JOIN zorva_fin.conta_corrente cx ON cx.sequencial_conta_corrente = :CONTA_CORRESPONDENTE
  LEFT JOIN zorva_fin.agencia ax ON ax.sequencial_agencia = cx.sequencial_agencia
 WHERE c.sequencial_conta_corrente = :CONTA_DEFAULT)SQL";

// The slip observation: the account's unless it is blank, else the bank's.
constexpr platform::TextConstant kObservacaoBanco = uR"SQL(SELECT /*PRG# 4493*/
       CASE WHEN zorva.retira_espacos_enter(c.observacao_boleto) <> '' THEN c.observacao_boleto
            ELSE b.observacao_boleto END AS observacao_boleto
  FROM zorva_fin.banco b
  LEFT JOIN zorva_fin.conta_corrente c ON c.sequencial_conta_corrente = :SEQUENCIAL_CONTA_CORRENTE
 WHERE b.codigo_banco = :CODIGO_BANCO)SQL";

// The name is compared in upper case, so the pattern put in :WordSearch has to be in upper case
// too. The code comes first in the select list and is the value that b_bancoClick writes to the
// bank field.
constexpr platform::TextConstant kPesquisaBanco = uR"SQL(SELECT Codigo_Banco "Código", Nome "Nome"
  FROM ZORVA_FIN.Banco
 WHERE upper(Nome) LIKE :WordSearch)SQL";

// Pairs every SQL text above with its own name. A new constant needs an entry here as well. The
// four slip queries are registered without their invoice condition and ordering, which are
// appended when a print button is clicked.
ZORVA_SQL_UNIT({"kNota", kNota}, {"kNotaMarchant", kNotaMarchant}, {"kNotaAvulsa", kNotaAvulsa},
               {"kImpressaoBoleto", kImpressaoBoleto}, {"kImpressaoBoletoAvulsa", kImpressaoBoletoAvulsa},
               {"kIndice", kIndice}, {"kSequenciaBoleto", kSequenciaBoleto},
               {"kImprimeBoletoLaser", kImprimeBoletoLaser}, {"kPesquisaBanco", kPesquisaBanco},
               {"kImpressaoBoletoLaser", kImpressaoBoletoLaser},
               {"kImpressaoBoletoAvulsaLaser", kImpressaoBoletoAvulsaLaser}, {"kParametros", kParametros},
               {"kParametrosFinanceiro", kParametrosFinanceiro}, {"kDadosCedente", kDadosCedente},
               {"kAgenciaBoleto", kAgenciaBoleto}, {"kObservacaoBanco", kObservacaoBanco});

// Refuses an action: shows the message, moves the focus to the given field if there is one, and
// throws platform::Abort. It does not return, so the code after a call may rely on the refused
// condition being false. Inside the laser loop the exception also passes through the catch block
// that prints the slips already made.
[[noreturn]] void recusa(QWidget *foco, const QString &texto, ui::MsgType tipo = ui::MsgType::Error)
{
    // The message comes before the focus change, so that the field has the focus once the dialog
    // has been closed.
    ui::messageDlg(texto, tipo, ui::mbOK);
    if (foco)
        foco->setFocus(Qt::OtherFocusReason);
    throw platform::Abort();
}

// Two activity codes, compared exactly and in upper case, take the plant's path: the selected
// invoice keys go through the table zorva.clausula_in instead of the SQL text, and the first slip
// number may not exceed 11 digits. FormShow trims the code before it is stored, which this
// comparison needs.
bool linhaDePlanta(const QString &ramo)
{
    return ramo == QLatin1String("FRIG") || ramo == QLatin1String("SOAP");
}

// Keeps the enabled state and the background colour in step, so a locked number field also looks
// locked.
void primeiroNumeroEditavel(DBNumericEdit *e, bool sim)
{
    e->setEnabled(sim);
    PintaFundo(e, sim ? kCorJanela : kCorBotao);
}

} // namespace

// Builds the controls, the queries and the printer settings, but opens no data: the rows come
// later from PreparaRomaneio or PreparaNotaAvulsa. The queries, data source and text printer are
// created with the window as their parent, while gbBoleto is held by a unique_ptr. Button and
// field events are forwarded to the methods named after them.
TF_Nota_Faturada_Detalhe_Impressao::TF_Nota_Faturada_Detalhe_Impressao(QWidget *AOwner)
    : TFilter(AOwner, QStringLiteral("F_Nota_Faturada_Detalhe_Impressao"))
{
    setCaption(QStringLiteral("Detalhe Nota Faturada"));
    // The filter base brings OK and Cancel buttons; this window replaces them with its own exit
    // and print buttons on the tool bar.
    B_OK->setVisible(false);
    B_Cancela->setVisible(false);
    b_Sair = ToolBar1->addButton(QStringLiteral("&Sair"), QStringLiteral("b_Sair"), QStringLiteral("Sair"));
    b_Sair->setGlyph(QStyle::SP_DialogCloseButton);
    b_imprime =
        ToolBar1->addButton(QStringLiteral("&Imprimir"), QStringLiteral("b_imprime"), QStringLiteral("Imprimir"));
    b_imprime->setGlyph(QStyle::SP_DialogSaveButton);
    B_ImpressaoLaser = ToolBar1->addButton(QStringLiteral("Impressão a &Laser"), QStringLiteral("B_ImpressaoLaser"),
                                           QStringLiteral("Impressão a Laser"));
    B_ImpressaoLaser->setGlyph(QStyle::SP_FileDialogDetailedView);
    // Takes the larger of the present width and the caption's hint plus 8 pixels, so the longer
    // caption is not cut off and the button never shrinks.
    B_ImpressaoLaser->setFixedWidth(std::max(B_ImpressaoLaser->width(), B_ImpressaoLaser->sizeHint().width() + 8));

    Q_Nota = new platform::db::Query(this);
    Q_Nota->setObjectName(QStringLiteral("Q_Nota"));
    // A starting text only: PreparaRomaneio and PreparaNotaAvulsa set the query's text again
    // before opening it.
    Q_Nota->setSql(kNota);
    DS_Nota = new platform::db::DataSource(this);
    DS_Nota->setObjectName(QStringLiteral("DS_Nota"));
    DS_Nota->setDataSet(Q_Nota);
    Q_Indice = new platform::db::Query(this);
    Q_Indice->setObjectName(QStringLiteral("Q_Indice"));
    Q_Indice->setSql(kIndice);
    Q_Impressao_Boleto = new platform::db::Query(this);
    Q_Impressao_Boleto->setObjectName(QStringLiteral("Q_Impressao_Boleto"));
    // Also a starting text, since b_imprimeClick builds the full one. In it DESCONTO is a
    // percentage and VALOR_DESCONTO an amount: a title of 150.00 with a discount of 2.5 gives
    // 3.75.
    Q_Impressao_Boleto->setSql(kImpressaoBoleto);
    auto consulta = [this](const char *nome, const QString &sql) {
        auto *q = new platform::db::Query(this);
        q->setObjectName(QString::fromLatin1(nome));
        q->setSql(sql);
        return q;
    };
    // VENCIMENTO_JULIANO is the day of the year in three digits followed by the last digit of the
    // year: 1 February 2024 gives "032" and "4", so "0324". In DESCONTO_ABATIMENTO an instruction
    // of "10,50" counts as 10.50, while "1.234,56" does not match the numeric pattern and is left
    // out of the sum.
    Q_Impressao_Boleto_Laser = consulta("Q_Impressao_Boleto_Laser", kImpressaoBoletoLaser);
    Q_Parametros = consulta("Q_Parametros", kParametros);
    Q_ParametrosFinanceiro = consulta("Q_ParametrosFinanceiro", kParametrosFinanceiro);
    Q_DadosCedente = consulta("Q_DadosCedente", kDadosCedente);
    Q_AgenciaBoleto = consulta("Q_AgenciaBoleto", kAgenciaBoleto);
    Q_Observacao_Banco = consulta("Q_Observacao_Banco", kObservacaoBanco);
    // The one title object of the window, filled again for every slip: registered collection,
    // payment place, no acceptance, delivery receipt or registration form, a receipt issued by
    // the client, identifier type 4 (its design values).
    gbBoleto = std::make_unique<platform::slip::Titulo>();
    // An Epson custom form of 24 lines of 82 columns, 6 lines and 12 characters per inch, portrait,
    // on the plant's dot-matrix queue (the system's default), reduced to fit, without preview.
    RDprint = new platform::textprint::TextPrinter(this, QStringLiteral("RDprint"));
    RDprint->TamanhoQteLinhas = 24;
    RDprint->TamanhoQteColunas = 82;
    RDprint->TamanhoQteLPP = platform::textprint::TamanhoLPP::Seis;
    RDprint->FonteTamanhoPadrao = platform::textprint::TamanhoFonte::S12cpp;
    RDprint->preview = false;
    RDprint->title = QStringLiteral("Boletos");
    RDprint->window = this;

    using namespace platform::ui::layout;
    auto legenda = [](const QString &t) { return make<QLabel>(QString(), text(t)); };
    // The cells form rows of four: legend, field, search button and bank name. Rows that have just
    // a legend and a field fill the other two places with empty(), so a control added to one row
    // must keep the count of four.
    Column{margins(8, 8, 8, 8), spacing(6), grow(make(DBGrid1, "DBGrid1", readOnly())),
           make(CheckBox1, "CheckBox1", text(QStringLiteral("Selecionar Todos"))),
           Cells{columnStretch(3, 1),
                 legenda(QStringLiteral("Banco")),
                 make(CurrencyEdit1, "CurrencyEdit1", fixedWidth(90)),
                 make(b_banco, "b_banco", tooltip(QStringLiteral("Pesquisa Bancos")),
                      glyph(QStyle::SP_FileDialogContentsView),
                      [](SpeedButton *s) { s->setToolButtonStyle(Qt::ToolButtonIconOnly); }),
                 make(Label_NomeBanco, "Label_NomeBanco", minWidth(300)),
                 br(),
                 legenda(QStringLiteral("Data Base")),
                 make(RevizuDateTimeEdit1, "RevizuDateTimeEdit1", fixedWidth(110)),
                 empty(),
                 empty(),
                 br(),
                 legenda(QStringLiteral("Nro. 1º Boleto")),
                 make(boleto_1, "boleto_1", fixedWidth(130)),
                 empty(),
                 empty(),
                 br(),
                 legenda(QStringLiteral("Confirme Nro. 1º Boleto")),
                 make(boleto_2, "boleto_2", fixedWidth(130)),
                 empty(),
                 empty()}}
        .attachTo(ClientArea);
    DBGrid1->setDataSource(DS_Nota);
    // Several rows can be selected at once. CondicaoNotas and the bank choice of b_imprimeClick
    // work from this selection, not from the current row.
    DBGrid1->setMultiSelect(true);
    DBGrid1->addColumn(QStringLiteral("CODIGO_BANCO"), QStringLiteral("Banco"), 55);
    DBGrid1->addColumn(QStringLiteral("NOTA_SAIDA"), QStringLiteral("Nota Fiscal"), 85);
    DBGrid1->addColumn(QStringLiteral("DATA_EMISSAO"), QStringLiteral("Data Emissão"), 90);
    DBGrid1->addColumn(QStringLiteral("VALOR_TOTAL"), QStringLiteral("Valor Total"), 105)->displayFormat =
        QStringLiteral("###,###,##0.00");
    DBGrid1->addColumn(QStringLiteral("CGC"), QStringLiteral("CNPJ"), 135);
    DBGrid1->addColumn(QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("Razão Social"), 260);
    DBGrid1->addColumn(QStringLiteral("SITUACAO_TITULO"), QStringLiteral("Situação Título"), 95);
    // The bank code and both slip numbers are whole numbers, shown without decimals or thousands
    // separators.
    for (DBNumericEdit *e : {CurrencyEdit1, boleto_1, boleto_2}) {
        e->setDecimals(0);
        e->setDisplayFormat(QStringLiteral("0"));
    }
    // The base date stays locked until AbreIndice finds an open title whose value depends on an
    // index.
    RevizuDateTimeEdit1->setEnabled(false);
    defineTamanhoCliente(900, 560);

    // This sets the tick and selects nothing, because no rows are open yet and QCheckBox emits
    // clicked for the user's action, not for setChecked. The first selection is made by FormShow,
    // which calls CheckBox1Click itself.
    CheckBox1->setChecked(true);
    ui::on(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(CheckBox1); });
    b_banco->onClick = [this](QObject *s) { b_bancoClick(s); };
    CurrencyEdit1->onExit = [this](QObject *s) { CurrencyEdit1Exit(s); };
    AoPressionarTecla(CurrencyEdit1, [this](int &key) {
        // F3 in the bank field presses the search button, so the keyboard and the mouse both go
        // through b_bancoClick.
        if (key == Qt::Key_F3) {
            key = 0;
            b_banco->performClick();
        }
    });
    b_Sair->onClick = [this](QObject *s) { b_SairClick(s); };
    b_imprime->onClick = [this](QObject *s) { b_imprimeClick(s); };
    B_ImpressaoLaser->onClick = [this](QObject *s) { B_ImpressaoLaserClick(s); };
}

// Sets the starting state that the Prepara methods and the print buttons build on. It resets
// Empresa to 0, so it must have run before PreparaRomaneio or PreparaNotaAvulsa; otherwise the
// company they store would be lost and EmpresaDosParametros would fall back to the current one.
void TF_Nota_Faturada_Detalhe_Impressao::FormCreate(QObject *Sender)
{
    TFilter::FormCreate(Sender);
    Empresa = 0;
    // The dot-matrix text is chosen once here from F_Nota_Avulsa. For the laser slips both texts
    // are kept, and B_ImpressaoLaserClick chooses between them on each click.
    sql_impressao_boleto = F_Nota_Avulsa ? QString(kImpressaoBoletoAvulsa) : QString(kImpressaoBoleto);
    sql_boleto_laser = kImpressaoBoletoLaser;
    sql_boleto_avulso = kImpressaoBoletoAvulsaLaser;
}

// Opens the list for a load. It must run before the window is shown, because FormShow selects the
// rows and takes the default bank from them. The marchant count and the distribution code decide
// whose client data the list shows: the client of the title or the client of the invoice.
void TF_Nota_Faturada_Detalhe_Impressao::PreparaRomaneio(int empresa, platform::Id romaneio, int marchant,
                                                         const QString &distribuir)
{
    Empresa = empresa;
    Q_Nota->close();
    // The "or" binds tighter than the conditional, so either reason is enough for kNotaMarchant.
    // With marchant 0 and distribuir "C " the trimmed code matches and the invoice's client is
    // listed; with 0 and "N" it is kNota, with the title's client. With marchant 2 the code no
    // longer matters.
    sql_nota_carga =
        marchant > 0 || distribuir.trimmed() == QLatin1String("C") ? QString(kNotaMarchant) : QString(kNota);
    Q_Nota->setSql(sql_nota_carga);
    // Set after the text, because the parameter belongs to it: the load queries have :ROMANEIO,
    // the stand-alone one has :SEQUENCIAL_NOTA_SAIDA instead.
    Q_Nota->paramByName(QStringLiteral("ROMANEIO")).setValue(romaneio);
    Q_Nota->open();
    AbreIndice(romaneio, "F", 0);
}

// Opens the list for one invoice, whose titles are found through their own invoice key and not
// through an order. The grid may still show more than one row, since the query groups by bank as
// well: titles of two banks give two rows with the same invoice. The index check runs with "A", so
// its load key of 0 plays no part.
void TF_Nota_Faturada_Detalhe_Impressao::PreparaNotaAvulsa(int empresa, platform::Id sequencialNotaSaida)
{
    Empresa = empresa;
    Q_Nota->close();
    Q_Nota->setSql(kNotaAvulsa);
    Q_Nota->paramByName(QStringLiteral("SEQUENCIAL_NOTA_SAIDA")).setValue(sequencialNotaSaida);
    Q_Nota->open();
    AbreIndice(0, "A", sequencialNotaSaida);
}

// Looks for one open title with an index other than 1 and unlocks the base date if there is one.
// The letter in nota selects the branch of the query: "F" compares the load, "A" the invoice. The
// key of the other branch is passed as 0 and is not compared.
void TF_Nota_Faturada_Detalhe_Impressao::AbreIndice(platform::Id romaneio, const char *nota,
                                                    platform::Id sequencialNotaSaida)
{
    Q_Indice->close();
    // The text names all three parameters whichever branch applies, so all three are set on each
    // call and no value from an earlier one remains.
    Q_Indice->paramByName(QStringLiteral("ROMANEIO")).setValue(romaneio);
    Q_Indice->paramByName(QStringLiteral("NOTA")).setValue(QString::fromLatin1(nota));
    Q_Indice->paramByName(QStringLiteral("SEQUENCIAL_NOTA_SAIDA")).setValue(sequencialNotaSaida);
    Q_Indice->open();
    // The query returns at most one row, so being at the end right after opening means that no
    // title is indexed. The date is then locked and left as it is; otherwise it starts at the
    // server's date rather than the workstation's.
    const bool indexado = !Q_Indice->eof();
    RevizuDateTimeEdit1->setEnabled(indexado);
    if (indexado)
        RevizuDateTimeEdit1->setDate(DataHoraServidor().date());
}

// The company given by the opener, or the current company when Empresa is still 0. FormShow uses
// it for the print mode and the activity code; the laser slips read their parameters by the
// company of each title instead.
int TF_Nota_Faturada_Detalhe_Impressao::EmpresaDosParametros() const
{
    return Empresa != 0 ? Empresa : EmpresaAtual().toInt();
}

// Prepares the window for use, with Q_Nota already opened by a Prepara method. It reads the
// calculation settings, decides between laser and dot-matrix, stores the activity code that
// CondicaoNotas depends on, selects the rows, proposes the bank and fills in the first slip
// number. The settings are kept in members, so a change made to them while the window is open
// takes effect the next time it is shown.
void TF_Nota_Faturada_Detalhe_Impressao::FormShow(QObject *Sender)
{
    TFilter::FormShow(Sender);
    // 1.
    Metodo_Faturamento = LeConfiguracao(QStringLiteral("calculo_faturamento")).toString().trimmed();
    // The three settings travel to the slip through ContextoDoTitulo, and Metodo_Faturamento also
    // takes part in choosing the cedent company there.
    Calculo_Mora = LeConfiguracao(QStringLiteral("calculo_mora")).toString().trimmed();
    Calculo_Multa = LeConfiguracao(QStringLiteral("calculo_multa")).toString().trimmed();
    // 2.
    const int empresa = EmpresaDosParametros();
    const int laser =
        platform::db::selectValue(BaseDados(), kImprimeBoletoLaser, {{"CODIGO_EMPRESA", empresa}}).toInt();
    // The two buttons follow the same test in opposite ways: with the parameter at 1 the laser
    // button appears and the dot-matrix one is disabled, with 0 it is the reverse.
    B_ImpressaoLaser->setVisible(laser == 1);
    b_imprime->setEnabled(laser != 1);
    // 3.
    RamoAtividade = RamoAtividadeEmpresa(empresa).trimmed();
    // 4.
    CheckBox1Click(nullptr);
    if (Q_Nota->active() && Q_Nota->recordCount() > 0) {
        Q_Nota->first();
        CurrencyEdit1->setValue(Q_Nota->fieldByName(QStringLiteral("CODIGO_BANCO")).asLargeInt());
    } else {
        CurrencyEdit1->setValue(qint64(0));
    }
    // Called directly because setting the value from code does not take the operator out of the
    // field, and the bank name beside it would stay empty.
    CurrencyEdit1Exit(nullptr);
    // 5.
    if (laser != 0) {
        // Outside the dot-matrix mode the operator types no first number; both fields are locked
        // and hold 0.
        for (DBNumericEdit *e : {boleto_1, boleto_2}) {
            primeiroNumeroEditavel(e, false);
            e->setValue(qint64(0));
        }
    } else {
        // The query picks the newest title whose bank number has exactly 11 characters, not the
        // highest number. The text may have leading zeros or may not be a number at all, hence the
        // checked conversion.
        const QString ultimo = platform::db::selectValue(BaseDados(), kSequenciaBoleto).toString().trimmed();
        bool ok = false;
        const qint64 numero = ultimo.toLongLong(&ok);
        for (DBNumericEdit *e : {boleto_1, boleto_2}) {
            primeiroNumeroEditavel(e, true);
            // With a last number of "00000012345" both fields propose 12346; the leading zeros are
            // lost in the conversion. No such title, or a number with other characters in it,
            // gives 0, which b_imprimeClick refuses until a number is typed. Both fields get the
            // proposal, so the operator retypes both to start elsewhere.
            e->setValue(ok ? numero + 1 : qint64(0));
        }
    }
    // 6.
    FocaControle(CurrencyEdit1);
}

// Makes the selection follow the check box: every row when it is ticked, none when it is not.
// Besides the user's click, FormShow and both print methods call it after the rows have been
// opened. A selection made by hand is therefore replaced after printing. Without an open list it
// does nothing.
void TF_Nota_Faturada_Detalhe_Impressao::CheckBox1Click(QObject *)
{
    if (!Q_Nota->active())
        return;
    if (CheckBox1->isChecked()) {
        for (int linha = 0; linha < Q_Nota->recordCount(); ++linha)
            DBGrid1->selectRow(linha);
    } else {
        DBGrid1->clearRowSelection();
    }
}

// Searches for a bank in the shared search window and takes over its code. The window's query is
// closed and given this form's text each time, because other callers may have left theirs in it.
// If the search window does not exist, the click just moves the focus to the bank field.
void TF_Nota_Faturada_Detalhe_Impressao::b_bancoClick(QObject *)
{
    FocaControle(CurrencyEdit1);
    if (!F_PesquisaGlobal)
        return;
    F_PesquisaGlobal->Query->close();
    F_PesquisaGlobal->Query->setSql(kPesquisaBanco);
    F_PesquisaGlobal->ResultField = 1;
    F_PesquisaGlobal->WordSearch = true;
    const QVariant v = F_PesquisaGlobal->Open();
    // A null result means that no bank was chosen, and the field keeps its earlier code.
    if (v.isNull())
        return;
    CurrencyEdit1->setValue(v);
    // The name beside the field is refreshed by the same method that runs when the operator leaves
    // the field.
    CurrencyEdit1Exit(CurrencyEdit1);
}

void TF_Nota_Faturada_Detalhe_Impressao::CurrencyEdit1Exit(QObject *)
{
    const platform::Id codigo = CurrencyEdit1->idValue();
    Label_NomeBanco->setText(codigo == 0 ? QStringLiteral("<Todos>")
                                         : BuscaValor(QStringLiteral("zorva_fin.banco"), QStringLiteral("nome"),
                                                      QStringLiteral("codigo_banco"), codigo)
                                               .toString());
}

void TF_Nota_Faturada_Detalhe_Impressao::b_SairClick(QObject *)
{
    closeForm();
}

// Turns the grid selection into a condition to append to a slip query. The base texts end inside
// their WHERE clause, so the result starts with AND and the caller adds the ORDER BY after it; a
// GROUP BY or ORDER BY put into the base texts would break this. The caller must first empty
// clausula_in and call LimpaClausulaIn(0), since this method adds keys to the table and does not
// remove old ones.
QString TF_Nota_Faturada_Detalhe_Impressao::CondicaoNotas()
{
    QStringList chaves;
    for (const platform::db::Bookmark b : DBGrid1->selectedRows()) {
        // Moves the list's current row to read the key, so Q_Nota stands on another row
        // afterwards. An invoice listed under two banks gives its key twice, which IN tolerates.
        Q_Nota->gotoBookmark(b);
        chaves << QString::number(Q_Nota->fieldByName(QStringLiteral("SEQUENCIAL_NOTA_SAIDA")).asId());
    }
    if (linhaDePlanta(RamoAtividade)) {
        // On the plant's path the keys are stored under key 0 of the table and the condition reads
        // them from there. The SQL text is then the same for one invoice or hundreds. With nothing
        // selected no key is stored.
        for (const QString &c : chaves)
            GravaClausulaIn(0, c.toLongLong());
        return QStringLiteral("\n   AND ns.sequencial_nota_saida IN (SELECT ci0.numero FROM zorva.clausula_in ci0 "
                              "WHERE ci0.chave = 0)");
    }
    // Keys of the rows, written by this code as whole numbers: nothing typed reaches the text.
    clausula_in = chaves.isEmpty() ? QStringLiteral("0") : chaves.join(u',');
    // Selected keys 12 and 15 give "IN (12,15)". With nothing selected the list is "0", because an
    // empty IN () is not valid SQL.
    return QStringLiteral("\n   AND ns.sequencial_nota_saida IN (") + clausula_in + u')';
}

// Prints on the dot-matrix printer. The first slip number is checked before anything is queried,
// then the bank is settled, the slip query is built from the base text and the selection, and the
// routine registered for the bank prints from it. The routine receives the query with its text and
// parameters set but not opened here. At the end the grid is read again.
void TF_Nota_Faturada_Detalhe_Impressao::b_imprimeClick(QObject *)
{
    // 1.
    clausula_in.clear();
    // Removes the keys of an earlier run before CondicaoNotas stores the new ones; otherwise
    // invoices selected last time would be printed again.
    LimpaClausulaIn(0);
    // 2.
    const qint64 primeiro = boleto_1->idValue();
    if (primeiro == 0)
        recusa(nullptr, QStringLiteral("Digite o número do primeiro boleto!"));
    // 3.
    if (primeiro != boleto_2->idValue()) {
        // Both fields are emptied, not just the second, since nothing tells which of the two was
        // mistyped.
        boleto_1->setValue(std::optional<platform::Decimal>());
        boleto_2->setValue(std::optional<platform::Decimal>());
        recusa(boleto_1, QStringLiteral("Número do boleto não confere! Digite novamente!"), ui::MsgType::Warning);
    }
    // 4.
    if (linhaDePlanta(RamoAtividade) && QStringLiteral("%1").arg(primeiro, 11, 10, QLatin1Char('0')).size() != 11)
        recusa(nullptr, QStringLiteral("Número de Boleto inválido!"));
    // 5. The bank whose routine prints: the one chosen, else that of the last selected row.
    banco = int(CurrencyEdit1->idValue());
    // With bank 0 the selection decides. The highest grid row counts, whatever the order of the
    // clicks: with rows 4, 1 and 2 selected it is row 4. With no selection ultimaLinha stays -1
    // and banco stays 0.
    if (banco == 0) {
        const QList<platform::db::Bookmark> selecionadas = DBGrid1->selectedRows();
        int ultimaLinha = -1;
        for (const platform::db::Bookmark b : selecionadas)
            ultimaLinha = std::max(ultimaLinha, Q_Nota->rowOfBookmark(b));
        if (ultimaLinha >= 0) {
            Q_Nota->gotoBookmark(Q_Nota->bookmarkAt(ultimaLinha));
            banco = Q_Nota->fieldByName(QStringLiteral("CODIGO_BANCO")).asInteger();
        }
    }
    const QString condicao = CondicaoNotas();
    // 6.
    Q_Impressao_Boleto->close();
    // The text is put together again on each click, from the unchanged base plus this run's
    // condition. The parameters follow, because they belong to the new text.
    Q_Impressao_Boleto->setSql(sql_impressao_boleto + condicao + QStringLiteral("\n ORDER BY t.numero_titulo"));
    Q_Impressao_Boleto->paramByName(QStringLiteral("NUMERO_PRIMEIRO_BOLETO")).setValue(primeiro);
    // This is the field's value, not banco. With 0 in the field the query covers the titles of
    // every bank, although a single bank's routine prints them.
    Q_Impressao_Boleto->paramByName(QStringLiteral("BANCO")).setValue(qint64(CurrencyEdit1->idValue()));
    // Without a valid date the parameter is null. The date is used just for titles with an index
    // other than 1, and those are what makes AbreIndice unlock the field and fill it in.
    Q_Impressao_Boleto->paramByName(QStringLiteral("DATA_BASE"))
        .setValue(RevizuDateTimeEdit1->date().isValid() ? QVariant(RevizuDateTimeEdit1->date()) : QVariant());
    // 7. and 8.
    try {
        // The bank's row holds the name of its print routine, and Procura looks that name up among
        // the registered ones. A bank without a name or with an unknown one gives a null pointer,
        // which is turned into the same exception that the handler below reports.
        const QString nome = BuscaValor(QStringLiteral("zorva_fin.banco"), QStringLiteral("procedure_imprime_boleto"),
                                        QStringLiteral("codigo_banco"), banco)
                                 .toString();
        const rotinas_impressao_boleto::Rotina *rotina = rotinas_impressao_boleto::Procura(nome);
        if (!rotina)
            throw ErroCarregandoDll();
        (*rotina)(*Q_Impressao_Boleto, *RDprint);
    } catch (const ErroCarregandoDll &) {
        // A missing routine is reported as a warning and the method goes on, so the list is still
        // read again and the selection renewed.
        ui::messageBox(QStringLiteral("Não foi possível executar a impressão de boletos do banco"),
                       QStringLiteral("Erro na impressão"), ui::MB_ICONWARNING);
    }
    // 9.
    Q_Nota->close();
    // SITUACAO_TITULO is worked out by the query from the titles' bank numbers, so the list must
    // be read again to show "Impresso" for invoices whose titles have all been numbered.
    Q_Nota->open();
    CheckBox1Click(nullptr);
}

// Opens a settings query for the given parameters, unless this run already has it open with the
// same ones. For titles of account 7 in a row, the branch is read for the first and reused for the
// rest; a title of account 8 reads it again. The remembered key holds the values in the order
// given, without their names, so calls for one query must list the parameters in the same order.
void TF_Nota_Faturada_Detalhe_Impressao::AbrePorTitulo(platform::db::Query &q,
                                                       const QList<std::pair<const char *, QVariant>> &valores)
{
    QVariantList chave;
    for (const auto &[nome, valor] : valores)
        chave << valor;
    // Settings of the run: the same values read the same rows again.
    if (q.active() && m_abertasNaExecucao.value(&q) == chave)
        return;
    // Closing first also protects the memory of what was read: if opening fails, the query stays
    // inactive and the next call reads again, even if an older key is still stored for it.
    q.close();
    for (const auto &[nome, valor] : valores)
        q.paramByName(QString::fromLatin1(nome)).setValue(valor);
    q.open();
    // Stored after the query has opened, so a failed read is not taken for a good one.
    m_abertasNaExecucao.insert(&q, chave);
}

// Gathers what a laser slip needs besides its own row: calculation settings, branches, company
// parameters, cedent and observation. It reads the current row of Q_Impressao_Boleto_Laser and the
// members for the bank, the correspondent, the account and the number, so the loop must have set
// those for the same row first. It runs once for each title and again in ImprimeBoletoCobreBemX;
// the second time the queries are normally answered from AbrePorTitulo's memory.
boleto_laser::Contexto TF_Nota_Faturada_Detalhe_Impressao::ContextoDoTitulo()
{
    platform::db::Query &q = *Q_Impressao_Boleto_Laser;
    boleto_laser::Contexto c;
    c.metodoFaturamento = Metodo_Faturamento;
    c.calculoMora = Calculo_Mora;
    c.calculoMulta = Calculo_Multa;
    c.agora = ui::now();
    // Empty on the loop's first call, because no number has been drawn yet. On the call from
    // ImprimeBoletoCobreBemX it is the drawn number.
    c.nossoNumero = NumeroBoletoTitulo;
    // The branches of the collection and correspondent accounts.
    AbrePorTitulo(*Q_AgenciaBoleto,
                  {{"CONTA_DEFAULT", q.fieldByName(QStringLiteral("SEQ_CONTA_CORRENTE_DEFAULT")).value()},
                   {"CONTA_CORRESPONDENTE", conta_correspondente}});
    auto agencia = [this](const char *nome) {
        return Q_AgenciaBoleto->fieldByName(QString::fromLatin1(nome)).asString().trimmed();
    };
    // Filled by position: the collection account's branch first, then the correspondent's branch
    // and account. Without a correspondent account the last four come from the unmatched side of a
    // left join and are empty.
    c.agencia = {agencia("CODIGO_AGENCIA"),
                 agencia("DIGITO_AGENCIA"),
                 agencia("CODIGO_AGENCIA_CORRESPONDENTE"),
                 agencia("DIGITO_AGENCIA_CORRESPONDENTE"),
                 agencia("NUMERO_CONTA_CORRESPONDENTE"),
                 agencia("DIGITO_CONTA_CORRESPONDENTE")};
    // The sales and finance parameters of the row's company.
    const QVariant empresa = q.fieldByName(QStringLiteral("CODIGO_EMPRESA")).value();
    // The company comes from the title's row and not from Empresa, so titles of different
    // companies in one run each get their own parameters.
    AbrePorTitulo(*Q_Parametros, {{"CODIGO_EMPRESA", empresa}});
    c.descontoAbatimentoBoleto = Q_Parametros->fieldByName(QStringLiteral("DESCONTO_ABATIMENTO_BOLETO")).asInteger();
    AbrePorTitulo(*Q_ParametrosFinanceiro, {{"CODIGO_EMPRESA", empresa}});
    c.imprimeComprovanteEntrega =
        Q_ParametrosFinanceiro->fieldByName(QStringLiteral("IMPRIME_COMPROVANTE_ENTREGA")).asInteger();
    // The cedent company.
    AbrePorTitulo(
        *Q_DadosCedente,
        {{"CODIGO_EMPRESA", boleto_laser::EmpresaCedente(Metodo_Faturamento,
                                                         q.fieldByName(QStringLiteral("EMPRESA_LOCAL")).asInteger())}});
    auto cedente = [this](const char *nome) {
        return Q_DadosCedente->fieldByName(QString::fromLatin1(nome)).asString().trimmed();
    };
    // Also by position, so the order here must stay that of the structure's fields: name,
    // registration, address, postal code, district, city and state.
    c.cedente = {cedente("CEDENTE"), cedente("CGC"),    cedente("ENDERECO"), cedente("CEP"),
                 cedente("BAIRRO"),  cedente("CIDADE"), cedente("UF")};
    // The observation of the bank (the correspondent "320"'s) and the checked account.
    const bool correspondente320 = Banco_Correspondente.toString().trimmed() == QLatin1String("320");
    // With correspondent bank 320 the observation falls back to that bank's text. With another
    // correspondent, or none, it falls back to the text of the title's own bank. The account asked
    // first is sequencial_conta in either case, that is, the correspondent account when there is a
    // correspondent bank.
    AbrePorTitulo(*Q_Observacao_Banco,
                  {{"CODIGO_BANCO", correspondente320 ? Banco_Correspondente : QVariant(Codigo_Banco)},
                   {"SEQUENCIAL_CONTA_CORRENTE", sequencial_conta}});
    // No row means that the bank itself was not found. A missing account still gives a row,
    // because the account is left-joined and the bank's text then applies.
    c.observacao = Q_Observacao_Banco->eof()
                       ? QString()
                       : Q_Observacao_Banco->fieldByName(QStringLiteral("OBSERVACAO_BOLETO")).asString();
    return c;
}

// Prints laser slips for one bank. After the checks it walks the titles: it loads the row into the
// members, tests the slip, draws its number and then either prints it through CobreBemX or keeps
// it for the batch. Titles may differ in account, company and correspondent, so the context is
// built anew for each. Whether the loop ends normally or by an exception, the slips completed so
// far are printed and the grid is read again.
void TF_Nota_Faturada_Detalhe_Impressao::B_ImpressaoLaserClick(QObject *)
{
    // 1.
    if (CurrencyEdit1->idValue() == 0)
        recusa(nullptr, QStringLiteral("Não é possível imprimir os boletos para o banco 000!!!"));
    // 2.
    if (DBGrid1->selectedRows().isEmpty()) {
        // Here the method simply returns: nothing has been opened or changed yet, so there is
        // nothing to undo or reload.
        ui::messageBox(QStringLiteral("Selecione alguma Nota para poder imprimir o boleto!!!"),
                       QStringLiteral(".:: Advertência ::."), ui::MB_ICONWARNING);
        return;
    }
    // 3.
    clausula_in.clear();
    LimpaClausulaIn(0);
    // Forgets what earlier runs read. Without it, an account or parameter corrected between two
    // clicks would still print with the old values while the window stays open.
    m_abertasNaExecucao.clear();
    const QString condicao = CondicaoNotas();
    platform::db::Query &q = *Q_Impressao_Boleto_Laser;
    q.close();
    // The parentheses keep the choice between the two base texts apart from the additions; the
    // condition and the ordering apply to either one.
    q.setSql((F_Nota_Avulsa ? sql_boleto_avulso : sql_boleto_laser) + condicao +
             QStringLiteral("\n ORDER BY ns.nota_saida"));
    q.paramByName(QStringLiteral("BANCO")).setValue(qint64(CurrencyEdit1->idValue()));
    q.paramByName(QStringLiteral("DATA_BASE"))
        .setValue(RevizuDateTimeEdit1->date().isValid() ? QVariant(RevizuDateTimeEdit1->date()) : QVariant());
    // 0 selects the title's full value, converted at the base date when it has another index. Any
    // other number would select the open value.
    q.paramByName(QStringLiteral("OPCAO_VALOR")).setValue(0);
    q.open();
    // 4.
    if (q.eof())
        recusa(nullptr, QStringLiteral("Não há boletos a serem impressos para este banco!"));
    q.first();
    // The query takes the title's own account and, if it has none, the bank's default one. The
    // column is therefore blank when neither leads to an account with a number, and the slip would
    // have no collection account to show.
    if (q.fieldByName(QStringLiteral("CONTA_CORRENTE_DEFAULT")).isBlank())
        recusa(nullptr,
               QStringLiteral("Não existe Conta Corrente cadastrada no título e nenhuma conta default neste banco!"));
    // 5.
    AbrePorTitulo(*Q_ParametrosFinanceiro,
                  {{"CODIGO_EMPRESA", q.fieldByName(QStringLiteral("CODIGO_EMPRESA")).value()}});
    // Reads the invoices again so that their slip status is current, then selects by the check
    // box. It is shared by the refused, the failed and the normal ending.
    auto atualizaGrade = [this] {
        Q_Nota->close();
        Q_Nota->open();
        CheckBox1Click(nullptr);
    };
    // Asked before the loop starts, so a refusal ends the run without drawing a number or printing
    // a page.
    if (!BoletosNotaLiberados(q.fieldByName(QStringLiteral("SEQUENCIAL_NOTA_SAIDA")).asId())) {
        atualizaGrade();
        return;
    }
    // 6. The slips of the component are printed together, in the titles' order: those made so far
    // go to the printer before a slip of the COM component and when the run stops.
    platform::report::Document lote;
    lote.title = QStringLiteral("Boletos");
    // Sends the collected pages as one print job and empties the batch, so a later call prints
    // just what was added since. With no pages it does nothing, which lets the callers below use
    // it without checking and avoids an empty job.
    auto imprimeLote = [&lote] {
        if (lote.isEmpty())
            return;
        platform::report::printWithoutDialog(lote, lote.title);
        lote.pages.clear();
    };
    // A slip is laid out while the server draws the next title's number: the draw is sent once
    // the next slip is known to print, and the slip before it (numbered, composed once already)
    // goes to the batch during the trip.
    std::optional<platform::slip::Titulo> anterior;
    // Lays out the slip that is waiting, if there is one, and adds its pages to the batch. The
    // waiting slip is taken out before the layout starts: if the layout throws, the catch block
    // below calls this again and finds nothing, instead of failing on the same slip a second time.
    auto fechaAnterior = [&] {
        if (!anterior)
            return;
        const platform::slip::Titulo t = std::move(*anterior);
        anterior.reset();
        lote.pages += platform::slip::layoutBoleto(t, platform::slip::compoeBoleto(t)).documento.pages;
    };
    // Receives the range warnings during the draw and shows them in the modal window. The loop
    // waits until the operator closes it and then continues with the number.
    AvisoMensagemNossoNumero aviso;
    try {
        for (platform::db::RecordWalk w(q); w.next();) {
            // 6.1
            Seq_Titulo = q.fieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).asId();
            Codigo_Banco = q.fieldByName(QStringLiteral("CODIGO_BANCO")).asInteger();
            const platform::db::Field &correspondente = q.fieldByName(QStringLiteral("BANCO_CORRESPONDENTE"));
            // A null field is turned into an invalid QVariant on purpose. The tests below use
            // isValid(), and a QVariant that is null but has a type counts as valid in Qt, so a
            // title without a correspondent would be taken for one that has it.
            Banco_Correspondente = correspondente.isNull() ? QVariant() : correspondente.value();
            const platform::db::Field &contaCorrespondente = q.fieldByName(QStringLiteral("CONTA_CORRESPONDENTE"));
            conta_correspondente = contaCorrespondente.isNull() ? QVariant() : contaCorrespondente.value();
            // The bank and account whose number range is used. With correspondent bank 320 and
            // correspondent account 9 the number is drawn for 320 and 9; without a correspondent
            // bank it is drawn for the title's bank and its collection account. Both values must
            // change together, or the range would be looked up for an account of another bank.
            banco_NN = Banco_Correspondente.isValid() ? Banco_Correspondente : QVariant(Codigo_Banco);
            sequencial_conta = Banco_Correspondente.isValid()
                                   ? conta_correspondente
                                   : q.fieldByName(QStringLiteral("SEQ_CONTA_CORRENTE_DEFAULT")).value();
            const bool com = q.fieldByName(QStringLiteral("UTILIZA_COBREBEMX")).asInteger() == 1;
            // Removes the previous title's number, so that the context built next cannot carry it
            // over to this slip.
            NumeroBoletoTitulo.clear();
            boleto_laser::Contexto contexto = ContextoDoTitulo();
            // Before a number is drawn, the slip must be one the component can print: its bank and
            // wallet defined in the component's bank table.
            if (com) {
                // For the COM path just the bank is checked here: a negative length means that the
                // bank has no slip definition. The exception leaves the loop before a number is
                // drawn for this title.
                if (platform::slip::tamanhoNossoNumero(QString::number(Codigo_Banco)) < 0)
                    throw platform::Exception(
                        QStringLiteral("Boleto não gerado: o banco \"%1\" não tem definição de boleto")
                            .arg(platform::slip::codigoBanco(QString::number(Codigo_Banco))));
            } else {
                // A trial run with the number 1. The composed slip is thrown away; what matters is
                // whether composing it raises an exception, so that no bank number is used up by a
                // slip that cannot be printed. gbBoleto keeps the filled-in data for the real
                // number.
                contexto.nossoNumero = QStringLiteral("1");
                boleto_laser::PreencheTitulo(*gbBoleto, q, contexto);
                platform::slip::compoeBoleto(*gbBoleto);
            }
            // 6.2 and 6.3 (the range's answer does not stop the printing)
            nosso_numero::AdiantaNossoNumeroEFaixa(BaseDados(), Seq_Titulo, banco_NN, sequencial_conta,
                                                   nosso_numero::Programa::BoletosNotaFaturada);
            // Its place between the two calls matters: the request for this title's number is on
            // its way, and the previous slip is laid out in the meantime. On the first title
            // nothing is waiting. It also runs for a COM title, so the batch is complete before it
            // is printed below.
            fechaAnterior();
            // The arguments must be the same as in the call that sent the request ahead, as this
            // is where its answer is collected. The title key, bank and account were all set from
            // the current row.
            NumeroBoletoTitulo =
                nosso_numero::GeraNossoNumeroEVerificaFaixa(BaseDados(), Seq_Titulo, banco_NN, sequencial_conta, aviso,
                                                            nosso_numero::Programa::BoletosNotaFaturada);
            contexto.nossoNumero = NumeroBoletoTitulo;
            // 6.4
            if (com) {
                // Keeps the paper in the titles' order. With titles A and B for the batch, C for
                // COM and D for the batch, A and B are printed as one job, then C, and D after the
                // loop.
                imprimeLote();
                // For bank 104 the COM object gets the number without its first character: "12345"
                // becomes "2345". The member itself is changed because ImprimeBoletoCobreBemX
                // builds its own context from it.
                if (Codigo_Banco == 104)
                    NumeroBoletoTitulo = NumeroBoletoTitulo.mid(1);
                ImprimeBoletoCobreBemX();
                // The COM slip is already printed, so it must not reach the lines below, which
                // would put it in the batch as well.
                continue;
            }
            // 6.5 (the object was filled above; it takes the number drawn, and is laid out during
            // the next title's draw)
            gbBoleto->NossoNumero = NumeroBoletoTitulo;
            // A copy, because gbBoleto is filled again for the next title before this slip is laid
            // out. Its pages are made on the next pass, or after the loop for the last title.
            anterior = *gbBoleto;
        }
        // The last title has no following draw during which it could be laid out, so it is added
        // to the batch here.
        fechaAnterior();
    } catch (...) {
        // The waiting slip and the batch already have numbers drawn for them, so they are printed
        // even though the run stops. The grid is then read again, and the exception goes on to the
        // caller unchanged, including the Abort raised by recusa.
        fechaAnterior();
        imprimeLote();
        atualizaGrade();
        throw;
    }
    // Prints what has gathered since the last COM slip, or the whole run when there was none.
    imprimeLote();
    // 7.
    atualizaGrade();
}

// Prints the current title through the CobreBemX object, without a preview. It relies on the loop:
// the query stands on the title's row, the members hold its bank, account and drawn number, and
// Q_ParametrosFinanceiro is already open for its company. A new object is created for each slip,
// so no setting of the previous one remains. A failure leaves by an exception, which ends the
// whole run.
void TF_Nota_Faturada_Detalhe_Impressao::ImprimeBoletoCobreBemX()
{
    platform::db::Query &q = *Q_Impressao_Boleto_Laser;
    // 1.
    std::unique_ptr<platform::slip::ObjetoCom> objeto =
        platform::slip::CreateOleObject(QString::fromLatin1(platform::slip::ContaCorrente::kProgId));
    // Ownership passes from the general pointer to the member, and the object of the previous slip
    // is destroyed. The cast is not checked at run time, so it depends on kProgId naming a
    // ContaCorrente object; the two must be changed together.
    CobreBemX.reset(static_cast<platform::slip::ContaCorrente *>(objeto.release()));
    // 2.1
    CaminhoExe = Q_ParametrosFinanceiro->fieldByName(QStringLiteral("CAMINHO_IMAGENS_COBREBEMX")).asString().trimmed();
    // Checked after trimming, so a path of blanks counts as missing. The number has already been
    // drawn at this point, and the refusal stops the titles that follow too.
    if (CaminhoExe.toString().isEmpty())
        recusa(nullptr, QStringLiteral("É necessário informar o caminho das imagens nos Parâmetros Financeiro! "));
    // 2.2 to 3.6 (the branches read again for the row's accounts)
    boleto_laser::Contexto contexto = ContextoDoTitulo();
    // Only the filling is guarded. A platform::Exception from it is shown as a message and becomes
    // an Abort, whereas an exception from the printing call below goes up as it is.
    try {
        boleto_laser::PreencheCobreBemX(*CobreBemX, q, contexto, CaminhoExe.toString(),
                                        q.fieldByName(QStringLiteral("NOME_EMPRESA")).asString().trimmed(),
                                        q.fieldByName(QStringLiteral("EMAIL_FINANCEIRO")).asString().trimmed());
    } catch (const platform::Exception &e) {
        recusa(nullptr, e.message());
    }
    // 4.
    CobreBemX->ImprimeBoletosSemPreview();
}

namespace contas_receber {

// Opens the window for a load. The order is fixed: create the window, open its rows, then show it,
// because FormShow chooses the bank and the selected rows from an open list. Since the window is
// modal, the call returns after the operator has closed it.
void AbreBoletosRomaneio(QWidget *dono, int empresa, qint64 romaneio, int marchant, const QString &distribuir)
{
    auto janela = ui::make<TF_Nota_Faturada_Detalhe_Impressao>(dono);
    janela->PreparaRomaneio(empresa, romaneio, marchant, distribuir);
    janela->showModal();
}

// The same sequence for one stand-alone invoice. The slip texts are chosen by F_Nota_Avulsa and
// not by this call, so that flag has to agree with the opener used, and it must do so before
// FormCreate runs.
void AbreBoletosNotaAvulsa(QWidget *dono, int empresa, qint64 sequencialNotaSaida)
{
    auto janela = ui::make<TF_Nota_Faturada_Detalhe_Impressao>(dono);
    janela->PreparaNotaAvulsa(empresa, sequencialNotaSaida);
    janela->showModal();
}

} // namespace contas_receber
