/*
 * Builds the detail window of one settlement: its queries with their SQL, the insert, update and
 * delete statements of the editable lists, the layout, the grid columns, the menus and the event
 * wiring. DS_Acerto feeds the header, the totals and the ICMS fields, while lots, invoices,
 * payments, advances, occurrences and returns have their own query, source and grid. The payment
 * and occurrence lists also take the key of a settlement invoice, so what they show depends on the
 * invoice given to them. The constructor creates datasets first, then controls, then handlers,
 * because each stage uses pointers set by the one before; the destructor detaches the dataset
 * hooks before the components go. A group of helpers prepares, checks and colours the occurrence
 * grid, and relies on the columns added in the constructor.
 */
#include "C_ItemFaturamentoDetalhe.h"

#include "AdiantamentosAcerto.h"
#include "LinhasDevolucao.h"
#include "OcorrenciasAcerto.h"
#include "U_EdicaoRegistro.h"
#include "U_PesquisaBase.h"
#include "U_ZORVA.h"
#include "controls/DBComboBox.h"
#include "controls/DBDateEdit.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBMemo.h"
#include "controls/DBText.h"
#include "core/Errors.h"
#include "core/TextConstant.h"
#include "db/Componentes.h"
#include "db/SqlRegistry.h"
#include "ui/Guard.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

#include <QEvent>

namespace {
// The unit's statements.
constexpr platform::TextConstant kParametros = uR"SQL(SELECT /*PRG# 3331*/ p.*
  FROM zorva_pec.parametros p
 WHERE p.codigo_empresa = :CODIGO_EMPRESA)SQL";
// Lots linked to the settlement and already released for billing. The head count sums the pens of
// each lot, but takes in only receipts of the lot's own order: pens with 12 and 8 head from this
// order and 5 from another give 20. The outer SELECT exists so that the computed quantity can be
// filtered; a lot with no head from its order gives 0 through the coalesce and drops out.
constexpr platform::TextConstant kLotesAbatidos = uR"SQL(SELECT x.*
  FROM (SELECT /*PRG# 3331*/ l.id_lote_abate, l.numero_lote, l.integral, l.data AS data_abate,
               substr(zorva_pec.pkg_especie_gado__especie_gado(l.id_ordem_compra_gado, a.id_propriedade_rural,
                                                              l.id_lote_abate), 1, 200) AS especie,
               (SELECT coalesce(sum(lc.quantidade), 0)
                  FROM zorva_pec.lote_abate_curral lc
                  JOIN zorva_pec.item_recebimento_gado ir ON ir.id_item_recebimento_gado = lc.id_item_recebimento_gado
                  JOIN zorva_pec.recebimento_gado r ON r.id_recebimento_gado = ir.id_recebimento_gado
                 WHERE lc.id_lote_abate = l.id_lote_abate
                   AND r.id_ordem_compra_gado = l.id_ordem_compra_gado) AS quantidade
          FROM zorva_pec.acerto_lote al
          JOIN zorva_pec.acerto a ON a.id_acerto = al.id_acerto
          JOIN zorva_pec.lote_abate l ON l.id_lote_abate = al.id_lote_abate
         WHERE al.id_acerto = :ID_ACERTO
           AND l.data_liberacao_fat IS NOT NULL) x
 WHERE x.quantidade > 0
 ORDER BY x.numero_lote)SQL";
// Turns the code of an entity type into its key, the value that the rancher count and the rancher
// lookup take as ID_TIPO_ENTIDADE. The quoted alias keeps its mixed case in the result set.
constexpr platform::TextConstant kTipoEntidade = uR"SQL(SELECT /*PRG# 3331*/ id_tipo_entidade AS "Proprietario"
  FROM zorva_ven.tipo_entidade
 WHERE codigo_tipo_entidade = :CODIGO_TIPO_POPRIETARIO)SQL";
// Turns the entity code, the value typed in the header's rancher box, into the internal key that
// the property statements filter by.
constexpr platform::TextConstant kEntidade = uR"SQL(SELECT /*PRG# 3331*/ id_entidade, tipo_entidade
  FROM zorva_ven.entidade
 WHERE codigo_entidade = :CODIGO_ENTIDADE)SQL";
// Ranchers who have a producer invoice in the order. The inner DISTINCT removes repeated invoices
// and the window count repeats the total on each row, so the first row alone tells both how many
// there are and one code. Two invoices of code 10 and one of code 20 give two rows, each with qtde
// 2. With no rancher there is no row at all, rather than a row with 0.
constexpr platform::TextConstant kContaEntidade =
    uR"SQL(SELECT /*PRG# 3331*/ count(*) OVER () AS qtde, x.codigo_entidade
  FROM (SELECT DISTINCT e.codigo_entidade
          FROM zorva_ven.entidade e
          JOIN zorva_ven.relacionamento_entidade r ON r.id_entidade = e.id_entidade
          JOIN zorva_pec.nota_fiscal_produtor n ON n.id_entidade = e.id_entidade
         WHERE r.id_tipo_entidade = :ID_TIPO_ENTIDADE
           AND n.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO) x)SQL";
// The same shape as the rancher count, one level down: the properties of one entity that have a
// producer invoice in the order. With qtde 1, the row at hand already holds the only possible
// property; an empty result means none.
constexpr platform::TextConstant kContaPropriedade =
    uR"SQL(SELECT /*PRG# 3331*/ count(*) OVER () AS qtde, x.id_propriedade_rural
  FROM (SELECT DISTINCT pr.id_propriedade_rural
          FROM zorva_pec.propriedade_rural pr
          JOIN zorva_pec.nota_fiscal_produtor n ON n.id_propriedade_rural = pr.id_propriedade_rural
         WHERE pr.id_entidade = :ID_ENTIDADE
           AND n.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO) x)SQL";
// Closed and released lots of the order, with animals received from the given property, that can
// still go into a settlement. A lot with integral 1 counts only while no uncancelled settlement
// holds it; one with integral 0 counts only if an uncancelled settlement already does. A whole lot
// whose single settlement was cancelled is therefore available again. DISTINCT is needed because a
// lot spread over three pens would come out of the joins three times.
constexpr platform::TextConstant kContaLotes = uR"SQL(SELECT /*PRG# 3331*/ count(*) OVER () AS qtde, x.id_lote_abate
  FROM (SELECT DISTINCT l.id_lote_abate
          FROM zorva_pec.lote_abate l
          JOIN zorva_pec.lote_abate_curral lc ON lc.id_lote_abate = l.id_lote_abate
          JOIN zorva_pec.item_recebimento_gado ir ON ir.id_item_recebimento_gado = lc.id_item_recebimento_gado
          JOIN zorva_pec.recebimento_gado r ON r.id_recebimento_gado = ir.id_recebimento_gado
         WHERE l.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
           AND r.id_propriedade_rural = :ID_PROPRIEDADE_RURAL
           AND l.situacao_lote = 'C'
           AND l.data_liberacao_fat IS NOT NULL
           AND ((l.integral = 1
                 AND NOT EXISTS (SELECT 1 FROM zorva_pec.acerto_lote al
                                   JOIN zorva_pec.acerto a ON a.id_acerto = al.id_acerto
                                  WHERE al.id_lote_abate = l.id_lote_abate AND a.cancelado = 0))
             OR (l.integral = 0
                 AND EXISTS (SELECT 1 FROM zorva_pec.acerto_lote al
                               JOIN zorva_pec.acerto a ON a.id_acerto = al.id_acerto
                              WHERE al.id_lote_abate = l.id_lote_abate AND a.cancelado = 0)))) x)SQL";
// How many lots of the settlement are closed and released. As a plain aggregate without grouping
// it returns exactly one row, with 0 when nothing matches, unlike the windowed counts above, which
// return no row.
constexpr platform::TextConstant kContaLotesAbatidos =
    uR"SQL(SELECT /*PRG# 3331*/ count(DISTINCT l.id_lote_abate) AS qtde
  FROM zorva_pec.acerto_lote al
  JOIN zorva_pec.lote_abate l ON l.id_lote_abate = al.id_lote_abate
 WHERE al.id_acerto = :ID_ACERTO
   AND l.situacao_lote = 'C'
   AND l.data_liberacao_fat IS NOT NULL)SQL";
// State of a property, reached through its postal code and the city of that code. The joins are
// inner ones, so a property without a producer invoice, or whose postal code is not in the table,
// yields no row. DISTINCT folds the repeated rows of several invoices into one.
constexpr platform::TextConstant kEstado = uR"SQL(SELECT DISTINCT /*PRG# 3331*/ c.uf
  FROM zorva_pec.nota_fiscal_produtor n
  JOIN zorva_pec.propriedade_rural pr ON pr.id_propriedade_rural = n.id_propriedade_rural
  JOIN zorva_fin.cep ce ON ce.cep = pr.cep
  JOIN zorva_fin.cidade c ON c.id_cidade = ce.codigo_cidade
 WHERE n.id_propriedade_rural = :ID_PROPRIEDADE_RURAL)SQL";
// Advances of the whole purchase order, oldest first. The filter is the order and not the
// settlement, so settlements of the same order read the same rows.
constexpr platform::TextConstant kAdiantamentos = uR"SQL(SELECT /*PRG# 3331*/ a.*
  FROM zorva_pec.adiantamento_compra_gado a
 WHERE a.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
 ORDER BY a.data)SQL";
// Payment lines in situation 'C' for the entry invoice behind the chosen settlement invoice; if
// that invoice has no entry invoice yet, the comparison with null lists nothing. Gross is value
// plus advance minus occurrence: 900, 200 and 50 give 1050. The available cash is the day's limit
// plus the order's own instalments of the same form and day, where a missing or zero instalment is
// worked out as a percentage: 30% of 10000 is 3000. With a limit of 5000 that makes 8000, so 8000
// is 'OK' and 8000.01 is 'Excedido'.
constexpr platform::TextConstant kFormaPagamento = uR"SQL(SELECT x.*,
       coalesce(x.valor, 0) - x.valor_abatimento_dev AS valor_liquido,
       CASE WHEN coalesce(x.valor, 0) <= x.caixa_disponivel THEN 'OK' ELSE 'Excedido' END AS status_cx
  FROM (SELECT /*PRG# 3331*/ afp.id_acerto_forma_pagamento, afp.id_acerto, afp.sequencial_nota_entrada,
               afp.codigo_forma_pagamento, afp.sequencial_especie_titulo, afp.data, afp.percentagem, afp.valor,
               coalesce(afp.valor_adiantamento, 0) AS valor_adiantamento,
               coalesce(afp.valor_ocorrencia, 0) AS valor_ocorrencia,
               CASE WHEN p.soma_devolucao_nota_entrada = 1 THEN coalesce(afp.valor_abatimento_dev, 0) ELSE 0 END
                 AS valor_abatimento_dev,
               afp.codigo_empenho, afp.sequencial_titulo_pagar, afp.situacao_pagamento,
               fp.descricao AS "Forma Pagamento", et.codigo_especie AS "Especie Titulo",
               et.descricao AS "Descrição Espécie Titulo", e.descricao AS "Empenho", fp.dias, fp.tipo,
               coalesce(afp.valor, 0) + coalesce(afp.valor_adiantamento, 0) - coalesce(afp.valor_ocorrencia, 0)
                 AS valor_bruto,
               coalesce((SELECT ac.caixa_disponivel
                           FROM zorva_pec.alcada_compra_diaria ac
                          WHERE ac.codigo_empresa = o.codigo_empresa
                            AND ac.data::date = afp.data::date
                          ORDER BY ac.id_alcada_compra_diaria
                          LIMIT 1), 0)
               + coalesce((SELECT sum(CASE WHEN coalesce(f.valor_parcela, 0) = 0
                                           THEN o.valor_total * f.porcentagem / 100
                                           ELSE f.valor_parcela END)
                             FROM zorva_pec.forma_pagamento_ordem_compra f
                            WHERE f.id_ordem_compra_gado = o.id_ordem_compra_gado
                              AND f.codigo_forma_pagamento = afp.codigo_forma_pagamento
                              AND f.data::date = afp.data::date), 0) AS caixa_disponivel
          FROM zorva_pec.acerto_forma_pagamento afp
          JOIN zorva_fin.especie_titulo et ON et.sequencial_especie_titulo = afp.sequencial_especie_titulo
          JOIN zorva_ger.empenho e ON e.codigo_empenho = afp.codigo_empenho
          JOIN zorva_mat.forma_pagamento fp ON fp.codigo_forma_pagamento = afp.codigo_forma_pagamento
          JOIN zorva_pec.acerto a ON a.id_acerto = afp.id_acerto
          JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = a.id_ordem_compra_gado
          LEFT JOIN zorva_pec.parametros p ON p.codigo_empresa = o.codigo_empresa
         WHERE afp.id_acerto = :ID_ACERTO
           AND afp.situacao_pagamento = 'C'
           AND afp.sequencial_nota_entrada = (SELECT anf.sequencial_nota_entrada
                                                FROM zorva_pec.acerto_nota_fiscal anf
                                               WHERE anf.id_acerto_nota_fiscal = :ID_ACERTO_NOTA_FISCAL)) x
 ORDER BY x.data)SQL";
// The row must carry its own situation and entry invoice. The list above reads back only lines
// with situation 'C' and the entry invoice of the chosen settlement invoice, so a line stored with
// other values is not shown on the next open.
constexpr platform::TextConstant kInsereFormaPagamento =
    uR"SQL(INSERT INTO /*PRG# 3331*/ zorva_pec.acerto_forma_pagamento
  (id_acerto_forma_pagamento, id_acerto, codigo_forma_pagamento, sequencial_especie_titulo, data, percentagem,
   valor, codigo_empenho, situacao_pagamento, sequencial_nota_entrada)
VALUES (:ID_ACERTO_FORMA_PAGAMENTO, :ID_ACERTO, :CODIGO_FORMA_PAGAMENTO, :SEQUENCIAL_ESPECIE_TITULO, :DATA,
        :PERCENTAGEM, :VALOR, :CODIGO_EMPENHO, :SITUACAO_PAGAMENTO, :SEQUENCIAL_NOTA_ENTRADA))SQL";
// Finds the line by the key it had when it was loaded, hence the OLD_ parameter. The settlement,
// the situation and the returned value are not in the SET list, so changing those fields in the
// dataset does not reach the table through this statement.
constexpr platform::TextConstant kAlteraFormaPagamento = uR"SQL(UPDATE /*PRG# 3331*/ zorva_pec.acerto_forma_pagamento
   SET codigo_forma_pagamento = :CODIGO_FORMA_PAGAMENTO, sequencial_especie_titulo = :SEQUENCIAL_ESPECIE_TITULO,
       data = :DATA, percentagem = :PERCENTAGEM, valor = :VALOR, codigo_empenho = :CODIGO_EMPENHO,
       sequencial_nota_entrada = :SEQUENCIAL_NOTA_ENTRADA, valor_adiantamento = :VALOR_ADIANTAMENTO,
       valor_ocorrencia = :VALOR_OCORRENCIA
 WHERE id_acerto_forma_pagamento = :OLD_ID_ACERTO_FORMA_PAGAMENTO)SQL";
constexpr platform::TextConstant kExcluiFormaPagamento =
    uR"SQL(DELETE /*PRG# 3331*/ FROM zorva_pec.acerto_forma_pagamento
 WHERE id_acerto_forma_pagamento = :OLD_ID_ACERTO_FORMA_PAGAMENTO)SQL";
// Reads what is stored, so edits still held in the cached payment list are not in the sum. It
// returns one row in every case, but the sum is null when the invoice has no line 'C', and the
// reader has to treat that as zero.
constexpr platform::TextConstant kValorTotal = uR"SQL(SELECT /*PRG# 3331*/ sum(valor) AS valor
  FROM zorva_pec.acerto_forma_pagamento
 WHERE id_acerto = :ID_ACERTO
   AND sequencial_nota_entrada = :SEQUENCIAL_NOTA_ENTRADA
   AND situacao_pagamento = 'C')SQL";
// The order's working set as this window reads it (deduz_adiantamento): the financial rows, and the
// others with the order advance whose title, or key when it has none, is the row's key.
constexpr platform::TextConstant kTempAdiantamentoNotaEntrada = uR"SQL(SELECT /*PRG# 3321*/ t.codigo_empenho, t.valor,
       to_char(t.codigo_empenho, 'FM00000000') || ' ' || e.descricao AS "Empenho", t.tipo,
       t.id_adiantamento_compra_gado, 1 AS titulo_pagar, 1 AS deduz_acerto
  FROM zorva_pec.temp_adiantamento_nota_entrada t
  LEFT JOIN zorva_ger.empenho e ON e.codigo_empenho = t.codigo_empenho
 WHERE t.id_ordem_compra_gado = CAST(:id_ordem_compra_gado AS numeric)
   AND t.tipo LIKE 'FINANCEIRO'
UNION ALL
SELECT t.codigo_empenho, t.valor, to_char(t.codigo_empenho, 'FM00000000') || ' ' || e.descricao, t.tipo,
       t.id_adiantamento_compra_gado, CASE WHEN a.sequencial_titulo_pagar IS NULL THEN 0 ELSE 1 END,
       coalesce(a.deduz_acerto_final, 0)
  FROM zorva_pec.temp_adiantamento_nota_entrada t
  JOIN zorva_pec.adiantamento_compra_gado a
    ON coalesce(a.sequencial_titulo_pagar, a.id_adiantamento_compra_gado) = t.id_adiantamento_compra_gado
  LEFT JOIN zorva_ger.empenho e ON e.codigo_empenho = t.codigo_empenho
 WHERE t.id_ordem_compra_gado = CAST(:id_ordem_compra_gado AS numeric)
   AND coalesce(t.tipo, ' ') NOT LIKE 'FINANCEIRO')SQL";
// The advance rows of an entry invoice are written by the advance actions and the posting only:
// the list deletes a row from itself without a statement (its after-delete handler).
constexpr platform::TextConstant kInsereAdiantamentoNotaEntrada =
    uR"SQL(INSERT INTO /*PRG# 3331*/ zorva_pec.adiantamento_nota_entrada
  (id_adiantamento_nota_entrada, sequencial_nota_entrada, codigo_empenho, valor, sequencial_titulo_pagar,
   id_adiantamento_compra_gado)
VALUES (:ID_ADIANTAMENTO_NOTA_ENTRADA, :SEQUENCIAL_NOTA_ENTRADA, :CODIGO_EMPENHO, :VALOR, :SEQUENCIAL_TITULO_PAGAR,
        :ID_ADIANTAMENTO_COMPRA_GADO))SQL";
// The SET list rewrites the key too, so the row is located by the key it had when loaded. Using
// the new key in the condition would miss a row whose key was changed in memory.
constexpr platform::TextConstant kAlteraAdiantamentoNotaEntrada =
    uR"SQL(UPDATE /*PRG# 3331*/ zorva_pec.adiantamento_nota_entrada
   SET id_adiantamento_nota_entrada = :ID_ADIANTAMENTO_NOTA_ENTRADA, sequencial_nota_entrada = :SEQUENCIAL_NOTA_ENTRADA,
       codigo_empenho = :CODIGO_EMPENHO, valor = :VALOR, sequencial_titulo_pagar = :SEQUENCIAL_TITULO_PAGAR,
       id_adiantamento_compra_gado = :ID_ADIANTAMENTO_COMPRA_GADO
 WHERE id_adiantamento_nota_entrada = :OLD_ID_ADIANTAMENTO_NOTA_ENTRADA)SQL";
constexpr platform::TextConstant kExcluiAdiantamentoNotaEntrada =
    uR"SQL(DELETE /*PRG# 3331*/ FROM zorva_pec.adiantamento_nota_entrada
 WHERE id_adiantamento_nota_entrada = :OLD_ID_ADIANTAMENTO_NOTA_ENTRADA)SQL";
// Occurrences of the settlement, filtered by invoice. With 0 as the invoice parameter all of them
// are listed; with 7, those of invoice 7 and those tied to no invoice, but not those of invoice 8.
// A null parameter makes both comparisons unknown and leaves just the untied rows. The type text
// falls back to 'Demonstrativo' for whatever is neither 'D' nor 'C', a null included.
constexpr platform::TextConstant kOcorrenciaAcerto =
    uR"SQL(SELECT /*PRG# 3331*/ oa.id_ocorrencia_acerto, oa.id_acerto, oa.data,
       oa.codigo_ocorrencia, o.descricao,
       CASE o.tipo WHEN 'D' THEN 'Débito' WHEN 'C' THEN 'Crédito' ELSE 'Demonstrativo' END AS descricao_tipo,
       o.tipo, oa.observacao, oa.valor, oa.id_acerto_nota_fiscal, oa.id_retencao_iva, oa.origem
  FROM zorva_pec.ocorrencia_acerto oa
  JOIN zorva_pec.ocorrencia o ON o.codigo_ocorrencia = oa.codigo_ocorrencia
 WHERE oa.id_acerto = :ID_ACERTO
   AND (:ID_ACERTO_NOTA_FISCAL = 0 OR oa.id_acerto_nota_fiscal = :ID_ACERTO_NOTA_FISCAL
        OR oa.id_acerto_nota_fiscal IS NULL)
 ORDER BY oa.id_ocorrencia_acerto)SQL";
// Stores the occurrence code but not its description or type. Those come from the catalogue join
// when the list is read, so the values that the checks below put in the row serve the screen until
// the next open.
constexpr platform::TextConstant kInsereOcorrenciaAcerto = uR"SQL(INSERT INTO /*PRG# 3331*/ zorva_pec.ocorrencia_acerto
  (id_ocorrencia_acerto, id_acerto, data, codigo_ocorrencia, observacao, valor, id_acerto_nota_fiscal,
   id_retencao_iva, origem)
VALUES (:ID_OCORRENCIA_ACERTO, :ID_ACERTO, :DATA, :CODIGO_OCORRENCIA, :OBSERVACAO, :VALOR, :ID_ACERTO_NOTA_FISCAL,
        :ID_RETENCAO_IVA, :ORIGEM))SQL";
// The invoice link is part of the condition, so a row that was tied to another invoice since it
// was loaded is left alone. IS NOT DISTINCT FROM is needed because the link may be null: with a
// plain equals sign, null compared with null is not true and an untied occurrence would never be
// updated.
constexpr platform::TextConstant kAlteraOcorrenciaAcerto = uR"SQL(UPDATE /*PRG# 3331*/ zorva_pec.ocorrencia_acerto
   SET id_ocorrencia_acerto = :ID_OCORRENCIA_ACERTO, id_acerto = :ID_ACERTO, data = :DATA,
       codigo_ocorrencia = :CODIGO_OCORRENCIA, observacao = :OBSERVACAO, valor = :VALOR,
       id_acerto_nota_fiscal = :ID_ACERTO_NOTA_FISCAL, id_retencao_iva = :ID_RETENCAO_IVA, origem = :ORIGEM
 WHERE id_ocorrencia_acerto = :OLD_ID_OCORRENCIA_ACERTO
   AND id_acerto_nota_fiscal IS NOT DISTINCT FROM :OLD_ID_ACERTO_NOTA_FISCAL)SQL";
// Matches by key alone. Unlike the update, it also removes a row whose invoice link changed after
// it was loaded.
constexpr platform::TextConstant kExcluiOcorrenciaAcerto = uR"SQL(DELETE /*PRG# 3331*/ FROM zorva_pec.ocorrencia_acerto
 WHERE id_ocorrencia_acerto = :OLD_ID_OCORRENCIA_ACERTO)SQL";
// The settlement's returned-animal lines, with the description of the company's entry-invoice unit
// ("Cabeças" without one) and the returned value of all of them.
constexpr platform::TextConstant kDevolucao = uR"SQL(SELECT /*PRG# 3331*/ d.id_acerto_devolucao, d.id_acerto, d.tipo,
       d.id_especie_gado, d.quantidade, d.valor_unitario, d.valor_total, e.descricao AS descricao_especie,
       coalesce(um.descricao, 'Cabeças') AS descricao_unidade_medida,
       CASE d.tipo WHEN 'C' THEN 'Unidade' ELSE 'Valor' END AS descricao_tipo,
       sum(d.valor_total) OVER () AS total_devolucao
  FROM zorva_pec.acerto_devolucao d
  JOIN zorva_pec.acerto a ON a.id_acerto = d.id_acerto
  JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = a.id_ordem_compra_gado
  LEFT JOIN zorva_pec.parametros p ON p.codigo_empresa = o.codigo_empresa
  LEFT JOIN zorva_mat.unidade_medida um ON um.codigo_unidade_medida = p.unidade_medida_nota_entrada
  LEFT JOIN zorva_pec.especie_gado e ON e.id_especie_gado = d.id_especie_gado
 WHERE d.id_acerto = :ID_ACERTO
/* Clausula ORDER BY */
 ORDER BY d.id_acerto_devolucao)SQL";
// Choices for the financial treatment of returns in the company. Besides the enabled ones it
// admits the code given as parameter, so a settlement that stores an option disabled since then
// can still show its description. With a null code just the enabled ones remain.
constexpr platform::TextConstant kDevolucaoFinanceiraDefault = uR"SQL(SELECT /*PRG# 3331*/ v.codigo, v.descricao
  FROM zorva_mat.v_devolucao_financeira_default v
 WHERE v.codigo_empresa = :CODIGO_EMPRESA
   AND (v.habilitado = 1 OR v.codigo = :CODIGO)
 ORDER BY v.codigo)SQL";
// The settlement's invoices; the own entry invoice a natural person's posting links as kind "F" is
// listed with them ("Própria do Acerto") and drives the other tabs as they do.
constexpr platform::TextConstant kAcertoNotaFiscal = uR"SQL(SELECT /*PRG# 3331*/ anf.*,
       CASE WHEN anf.tipo_nota = 'C' THEN 1 ELSE 0 END AS complemento,
       c1.descricao AS descricao_categoria, c2.descricao AS desc_categoria_complemento,
       CASE nf.situacao WHEN 'D' THEN 'Digitação' WHEN 'A' THEN 'Autorizada' WHEN 'C' THEN 'Cancelada'
                        WHEN 'G' THEN 'Denegada' ELSE 'Processamento' END AS situacao,
       CASE anf.tipo_nota WHEN 'J' THEN 'Terceiro' WHEN 'C' THEN 'Terceiro Complemento'
                          WHEN 'P' THEN 'Própria' WHEN 'F' THEN 'Própria do Acerto' END AS tipo_nota_descricao
  FROM zorva_pec.acerto_nota_fiscal anf
  JOIN zorva_mat.nota_entrada ne ON ne.sequencial_nota_entrada = anf.sequencial_nota_entrada
  JOIN zorva_nfe.nota_fiscal nf ON nf.id_nota_fiscal = ne.id_nota_fiscal
  LEFT JOIN zorva_mat.categoria_nota_entrada c1 ON c1.sequencial_categoria_entrada = anf.categoria_nota_propria
  LEFT JOIN zorva_mat.categoria_nota_entrada c2 ON c2.sequencial_categoria_entrada = anf.categoria_complemento
 WHERE anf.id_acerto = :id_acerto
 ORDER BY anf.id_acerto_nota_fiscal)SQL";
// Written by the row's dialog; the entry invoice is the generation's, never the window's. A kind
// "P" row keeps the number it took once its entry invoice exists.
constexpr platform::TextConstant kInsereAcertoNotaFiscal = uR"SQL(INSERT INTO /*PRG# 3331*/ zorva_pec.acerto_nota_fiscal
  (id_acerto_nota_fiscal, id_acerto, especie, id_nota_fiscal_produtor, numero_nota, serie, tipo_nota, valor, base_icms,
   aliquota_icms, data_emissao, data_entrada, chave_acesso, modelo_documento_fiscal, categoria_nota_propria,
   observacao_nfe, categoria_complemento)
VALUES (:ID_ACERTO_NOTA_FISCAL, :ID_ACERTO, :ESPECIE, :ID_NOTA_FISCAL_PRODUTOR, :NUMERO_NOTA, :SERIE, :TIPO_NOTA,
        :VALOR, :BASE_ICMS, :ALIQUOTA_ICMS, :DATA_EMISSAO, :DATA_ENTRADA, :CHAVE_ACESSO, :MODELO_DOCUMENTO_FISCAL,
        :CATEGORIA_NOTA_PROPRIA, :OBSERVACAO_NFE, :CATEGORIA_COMPLEMENTO))SQL";
// In an UPDATE the right-hand sides read the row as stored, so the CASE tests the old kind and not
// :TIPO_NOTA. A stored 'P' row with an entry invoice keeps species, number and series whatever the
// dataset holds: if the table has number 150 and the edited row still has an empty one, 150 stays.
// A 'P' row without an entry invoice, and rows of the other kinds, take the three values from the
// parameters.
constexpr platform::TextConstant kAlteraAcertoNotaFiscal = uR"SQL(UPDATE /*PRG# 3331*/ zorva_pec.acerto_nota_fiscal
   SET especie = CASE WHEN tipo_nota = 'P' AND sequencial_nota_entrada IS NOT NULL THEN especie ELSE :ESPECIE END,
       id_nota_fiscal_produtor = :ID_NOTA_FISCAL_PRODUTOR,
       numero_nota = CASE WHEN tipo_nota = 'P' AND sequencial_nota_entrada IS NOT NULL THEN numero_nota
                          ELSE :NUMERO_NOTA END,
       serie = CASE WHEN tipo_nota = 'P' AND sequencial_nota_entrada IS NOT NULL THEN serie ELSE :SERIE END,
       tipo_nota = :TIPO_NOTA, valor = :VALOR, base_icms = :BASE_ICMS, aliquota_icms = :ALIQUOTA_ICMS,
       data_emissao = :DATA_EMISSAO, data_entrada = :DATA_ENTRADA, chave_acesso = :CHAVE_ACESSO,
       modelo_documento_fiscal = :MODELO_DOCUMENTO_FISCAL, categoria_nota_propria = :CATEGORIA_NOTA_PROPRIA,
       observacao_nfe = :OBSERVACAO_NFE, categoria_complemento = :CATEGORIA_COMPLEMENTO
 WHERE id_acerto_nota_fiscal = :OLD_ID_ACERTO_NOTA_FISCAL)SQL";
constexpr platform::TextConstant kExcluiAcertoNotaFiscal = uR"SQL(DELETE /*PRG# 3331*/ FROM zorva_pec.acerto_nota_fiscal
 WHERE id_acerto_nota_fiscal = :OLD_ID_ACERTO_NOTA_FISCAL)SQL";
// Producer invoices tied to this settlement, not just to its order. The issue date is cut to the
// day, so the list carries no time part.
constexpr platform::TextConstant kNotaFiscalProdutor =
    uR"SQL(SELECT /*PRG# 3331*/ n.numero_nota_fiscal_produtor, n.serie,
       date_trunc('day', n.data_emissao) AS data_emissao, n.valor_total, n.base_calculo_icms, n.aliquota_icms,
       n.valor_icms, n.id_nota_fiscal_produtor
  FROM zorva_pec.nota_fiscal_produtor n
 WHERE n.id_acerto = :id_acerto
 ORDER BY n.numero_nota_fiscal_produtor)SQL";
// The coalesce covers an invoice whose discount is null, which reads as 0. An invoice that does
// not exist still gives no row, so the two cases stay distinct for the reader.
constexpr platform::TextConstant kNotaEntrada = uR"SQL(SELECT /*PRG# 3331*/ coalesce(desconto_tfsa, 0) AS desconto_tfsa
  FROM zorva_mat.nota_entrada
 WHERE sequencial_nota_entrada = :SEQUENCIAL_NOTA_ENTRADA)SQL";
} // namespace

using platform::controls::CellStyle;
using platform::controls::DBGrid;
using platform::controls::DBGridColumn;
using platform::controls::DBText;
using platform::controls::MenuItem;
using platform::controls::SpeedButton;
using platform::db::DataSource;
using platform::db::Query;

namespace {

// Runs a handler (guarded) when a control receives one kind of event.
class AoEvento : public QObject {
public:
    // The owner becomes the QObject parent and so deletes the filter. Creating it is not enough:
    // it acts only on the objects on which installEventFilter is called with it.
    AoEvento(QObject *dono, QEvent::Type tipo, std::function<void()> tratador)
        : QObject(dono), m_tipo(tipo), m_tratador(std::move(tratador))
    {
    }

protected:
    // Qt calls this before the watched control sees the event. The handler thus runs ahead of the
    // control's own treatment, for example before a focus-out is processed by the grid.
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == m_tipo)
            platform::ui::guarded([this] { m_tratador(); });
        // The base implementation returns false, which lets the event go on to the control.
        // Returning true would swallow it, and the grid would miss its own resize or focus change.
        return QObject::eventFilter(o, e);
    }

private:
    // The one event type that triggers the handler; other types pass through untouched. Watching
    // two types takes two filters, as the two grids below show.
    QEvent::Type m_tipo;
    // Called without the event, so the handler has to know its control by itself; the lambdas
    // below pass the grid explicitly.
    std::function<void()> m_tratador;
};

} // namespace

// The steps here depend on their order. Sources need their queries, the layout binds controls to
// the sources, columns and menus need the grids, and the wiring needs the controls. ClientArea,
// PopupMenu1, PopupMenu2 and the payment menu's items are used but not created here, so they must
// already stand when the base constructor returns.
TCF_ItemFaturamentoDetalhe::TCF_ItemFaturamentoDetalhe(QWidget *AOwner, const QString &name)
    : TF_DetailGrid5(AOwner, name)
{
    setCaption(QStringLiteral("Detalhe do Acerto"));
    // Created without a dataset, unlike the sources made by novaFonte, which take their query at
    // once. The header, totals and ICMS controls bind to this source by field name, so they show
    // nothing until it is given the settlement's rows, and those rows must have the fields named
    // in the layout.
    DS_Acerto = new DataSource(this);
    DS_Acerto->setObjectName(QStringLiteral("DS_Acerto"));

    Q_Parametros = platform::db::novaConsulta(this, "Q_Parametros", kParametros);
    Q_LotesAbatidos = platform::db::novaConsulta(this, "Q_LotesAbatidos", kLotesAbatidos);
    DS_LotesAbatidos = platform::db::novaFonte(this, "DS_LotesAbatidos", Q_LotesAbatidos);
    // This query and those down to Q_Adiantamentos get no data source. No control of the layout
    // shows their rows, and they serve code that reads them field by field.
    Q_TipoEntidade = platform::db::novaConsulta(this, "Q_TipoEntidade", kTipoEntidade);
    Q_Entidade = platform::db::novaConsulta(this, "Q_Entidade", kEntidade);
    Q_ContaEntidade = platform::db::novaConsulta(this, "Q_ContaEntidade", kContaEntidade);
    Q_ContaPropriedade = platform::db::novaConsulta(this, "Q_ContaPropriedade", kContaPropriedade);
    Q_ContaLotes = platform::db::novaConsulta(this, "Q_ContaLotes", kContaLotes);
    Q_ContaLotesAbatidos = platform::db::novaConsulta(this, "Q_ContaLotesAbatidos", kContaLotesAbatidos);
    Q_Estado = platform::db::novaConsulta(this, "Q_Estado", kEstado);
    Q_Adiantamentos = platform::db::novaConsulta(this, "Q_Adiantamentos", kAdiantamentos);
    // The payment lines "C" of the settlement's invoice. A line without its title species,
    // accounting item or payment form is not listed.
    Q_FormaPagamento = platform::db::novaConsulta(this, "Q_FormaPagamento", kFormaPagamento);
    // Changes to payment lines stay in memory until the updates are applied, so several lines can
    // be adjusted together. What sums the table meanwhile, such as Q_ValorTotal, still sees the
    // former values.
    Q_FormaPagamento->setCachedUpdates(true);
    // An inserted line stores no advance or occurrence share: a later change or the posting
    // writes them.
    Upd_FormaPagamento = new platform::db::UpdateSQL(this);
    Upd_FormaPagamento->setObjectName(QStringLiteral("Upd_FormaPagamento"));
    Upd_FormaPagamento->insertSql = {kInsereFormaPagamento};
    Upd_FormaPagamento->modifySql = {kAlteraFormaPagamento};
    Upd_FormaPagamento->deleteSql = {kExcluiFormaPagamento};
    // The list joins several tables and computes columns, so it cannot be written back by itself.
    // The update object supplies the three statements that touch acerto_forma_pagamento only.
    Q_FormaPagamento->setUpdateObject(Upd_FormaPagamento);
    // The stored value of the lines of a settlement's entry invoice.
    Q_ValorTotal = platform::db::novaConsulta(this, "Q_ValorTotal", kValorTotal);
    // The business day of the company on or after a date.
    DS_FormaPagamento = platform::db::novaFonte(this, "DS_FormaPagamento", Q_FormaPagamento);
    // Read without a data source or update object: the rows are not shown in this layout and are
    // not changed through this query.
    Q_TempAdiantamentoNotaEntrada =
        platform::db::novaConsulta(this, "Q_TempAdiantamentoNotaEntrada", kTempAdiantamentoNotaEntrada);
    // The advances of the selected invoice's entry invoice: by title, by order advance, financial.
    Q_AdiantamentosNotaEntrada =
        platform::db::novaConsulta(this, "Q_AdiantamentosNotaEntrada", adiantamentos_acerto::SqlAdiantamentosNota());
    // Cached like the payment lines, so taking an advance off the list changes the list in memory
    // before anything reaches the table.
    Q_AdiantamentosNotaEntrada->setCachedUpdates(true);
    UPD_AdiantamentosNotaEntrada = new platform::db::UpdateSQL(this);
    UPD_AdiantamentosNotaEntrada->setObjectName(QStringLiteral("UPD_AdiantamentosNotaEntrada"));
    UPD_AdiantamentosNotaEntrada->insertSql = {kInsereAdiantamentoNotaEntrada};
    UPD_AdiantamentosNotaEntrada->modifySql = {kAlteraAdiantamentoNotaEntrada};
    UPD_AdiantamentosNotaEntrada->deleteSql = {kExcluiAdiantamentoNotaEntrada};
    Q_AdiantamentosNotaEntrada->setUpdateObject(UPD_AdiantamentosNotaEntrada);
    DS_AdiantamentosNotaEntrada =
        platform::db::novaFonte(this, "DS_AdiantamentosNotaEntrada", Q_AdiantamentosNotaEntrada);
    Q_OcorrenciaAcerto = platform::db::novaConsulta(this, "Q_OcorrenciaAcerto", kOcorrenciaAcerto);
    // An edited occurrence is likewise kept in memory after its row is posted, and goes to the
    // table when the cached updates are applied. Posting and storing are therefore two separate
    // steps.
    Q_OcorrenciaAcerto->setCachedUpdates(true);
    UPD_OcorrenciaAcerto = new platform::db::UpdateSQL(this);
    UPD_OcorrenciaAcerto->setObjectName(QStringLiteral("UPD_OcorrenciaAcerto"));
    UPD_OcorrenciaAcerto->insertSql = {kInsereOcorrenciaAcerto};
    UPD_OcorrenciaAcerto->modifySql = {kAlteraOcorrenciaAcerto};
    UPD_OcorrenciaAcerto->deleteSql = {kExcluiOcorrenciaAcerto};
    Q_OcorrenciaAcerto->setUpdateObject(UPD_OcorrenciaAcerto);
    DsOcorrenciaAcerto = platform::db::novaFonte(this, "DsOcorrenciaAcerto", Q_OcorrenciaAcerto);
    // The occurrence grid is laid out without the read-only flag, so with automatic editing a
    // keystroke would open the current row for change. With it off, an edit begins only when code
    // puts the dataset in that state.
    DsOcorrenciaAcerto->setAutoEdit(false);
    // Each line stored is written by the returned-animal service with the update object's
    // statements, in the action that posts the settlement; the grid never edits by itself.
    Q_Devolucao = platform::db::novaConsulta(this, "Q_Devolucao", kDevolucao);
    Q_Devolucao->setCachedUpdates(true);
    UPD_Devolucao = new platform::db::UpdateSQL(this);
    UPD_Devolucao->setObjectName(QStringLiteral("UPD_Devolucao"));
    UPD_Devolucao->insertSql = {linhas_devolucao::SqlInsereLinha()};
    UPD_Devolucao->modifySql = {linhas_devolucao::SqlAlteraLinha()};
    UPD_Devolucao->deleteSql = {linhas_devolucao::SqlExcluiLinha()};
    Q_Devolucao->setUpdateObject(UPD_Devolucao);
    DS_Devolucao = platform::db::novaFonte(this, "DS_Devolucao", Q_Devolucao);
    DS_Devolucao->setAutoEdit(false);
    // A small in-memory list with the two texts of a return's type. They are the same words that
    // kDevolucao derives from the stored letter, 'C' giving "Unidade" and the rest "Valor". The
    // two places must stay equal, or a text picked here would not match the one in the line.
    Q_TipoDevolucao = new platform::db::MemoryDataset(this);
    Q_TipoDevolucao->setObjectName(QStringLiteral("Q_TipoDevolucao"));
    // Ten characters are enough for the longer text, "Unidade", which has seven. The field has to
    // be defined before the dataset is created, and the dataset created before a row is appended.
    Q_TipoDevolucao->addFieldDef(QStringLiteral("DESCRICAO"), 10);
    Q_TipoDevolucao->createDataSet();
    // Each row is posted before the next append. The conversion from Latin-1 suits these texts
    // because they are plain ASCII; a text with an accent would need the UTF-8 conversion used for
    // the column titles.
    for (const char *tipo : {"Unidade", "Valor"}) {
        Q_TipoDevolucao->append();
        Q_TipoDevolucao->fieldByName(QStringLiteral("DESCRICAO")).setValue(QString::fromLatin1(tipo));
        Q_TipoDevolucao->post();
    }
    DS_TipoDevolucao = platform::db::novaFonte(this, "DS_TipoDevolucao", Q_TipoDevolucao);
    // It needs both the company and the settlement's present code as parameters; without the
    // second, a disabled option in use would be absent from the combo box and could not be shown.
    Q_DevolucaoFinanceiraDefault =
        platform::db::novaConsulta(this, "Q_DevolucaoFinanceiraDefault", kDevolucaoFinanceiraDefault);
    DS_DevolucaoFinanceiraDefault =
        platform::db::novaFonte(this, "DS_DevolucaoFinanceiraDefault", Q_DevolucaoFinanceiraDefault);
    Q_AcertoNotaFiscal = platform::db::novaConsulta(this, "Q_AcertoNotaFiscal", kAcertoNotaFiscal);
    // Invoice rows are cached as well. The statements attached below leave out the entry invoice
    // key, so a value put in that field of the dataset is not written.
    Q_AcertoNotaFiscal->setCachedUpdates(true);
    UPD_AcertoNotaFiscal = new platform::db::UpdateSQL(this);
    UPD_AcertoNotaFiscal->setObjectName(QStringLiteral("UPD_AcertoNotaFiscal"));
    UPD_AcertoNotaFiscal->insertSql = {kInsereAcertoNotaFiscal};
    UPD_AcertoNotaFiscal->modifySql = {kAlteraAcertoNotaFiscal};
    UPD_AcertoNotaFiscal->deleteSql = {kExcluiAcertoNotaFiscal};
    Q_AcertoNotaFiscal->setUpdateObject(UPD_AcertoNotaFiscal);
    DS_AcertoNotaFiscal = platform::db::novaFonte(this, "DS_AcertoNotaFiscal", Q_AcertoNotaFiscal);
    Q_NotaFiscalProdutor = platform::db::novaConsulta(this, "Q_NotaFiscalProdutor", kNotaFiscalProdutor);
    DS_NotaFiscalProdutor = platform::db::novaFonte(this, "DS_NotaFiscalProdutor", Q_NotaFiscalProdutor);
    Q_NotaEntrada = platform::db::novaConsulta(this, "Q_NotaEntrada", kNotaEntrada);

    using namespace platform::ui::layout;
    using namespace platform::controls;
    const QColor marinho(0, 0, 128);
    // The button pointer is taken by reference so that make can store the new button in the
    // window's member. One text serves as caption and as hint, so a changed caption changes the
    // hint too.
    auto botao = [](SpeedButton *&membro, const QString &nome, const QString &dica) {
        return make(membro, nome, text(dica), tooltip(dica));
    };
    // Caption of the totals panel, in bold navy. It gets an empty object name and no member, so
    // nothing can address it afterwards by name.
    auto rotulo = [&](const QString &texto) {
        return make<QLabel>(QString(), text(texto), bold(), textColor(marinho));
    };
    // An amount of the totals panel: a right-aligned text bound to a field of the settlement. No
    // member receives it; these texts are reached as a group through TextosTotais, or singly by
    // object name.
    auto valor = [&](const QString &nome, const QString &campo) {
        return make<DBText>(nome, bind(DS_Acerto, campo), textAlignment(Qt::AlignRight | Qt::AlignVCenter),
                            minWidth(110));
    };
    // Makes one tab page, keeps it in the given member and puts the inner layout in it. Having the
    // page as a member lets code show, hide or select that page later.
    auto pagina = [](QWidget *&membro, const QString &nome, const Layout &dentro) {
        return panel(make(membro, nome), dentro);
    };

    // The whole layout is one expression, attached to the client area at its end. The code after
    // it uses the members that make fills, so nothing that touches a control may be moved above
    // it. The labels and amounts of the totals are laid out row by row, with br() closing each
    // row; an amount must follow its label before the br() to stand beside it.
    Column{
        margins(4, 4, 4, 4),
        spacing(4),
        panel(make(Panel1, "Panel1"),
              Row{noMargins(), make<QLabel>("Label_Data", text("Data")),
                  make(DBDateEdit1, "DBDateEdit1", bind(DS_Acerto, "DATA"), fixedWidth(100)), space(12),
                  make<QLabel>("Label_Pecuarista", text("Pecuarista")),
                  make(DBEdit1, "DBEdit1", bind(DS_Acerto, "CODIGO_ENTIDADE"), fixedWidth(80)),
                  make(SpeedButton12, "SpeedButton12", glyph(QStyle::SP_FileDialogContentsView),
                       tooltip("Pesquisa Pecuarista")),
                  make(DBText_Proprietario, "DBText_Proprietario", bind(DS_Acerto, "PROPRIETARIO"), minWidth(220)),
                  make<QLabel>("Label_Propriedade", text("Propriedade Rural")),
                  make(DBEdit2, "DBEdit2", bind(DS_Acerto, "ID_PROPRIEDADE_RURAL"), fixedWidth(80)),
                  make(SpeedButton9, "SpeedButton9", glyph(QStyle::SP_FileDialogContentsView),
                       tooltip("Pesquisa Propriedade Rural")),
                  make(DBText_Descricao, "DBText_Descricao", bind(DS_Acerto, "DESCRICAO"), minWidth(220)), stretch()}),
        tabs(make(PageControl2, "PageControl2", fixedHeight(170)),
             {{QStringLiteral("Documentos Referenciados"),
               pagina(TS_DocumentosReferenciados, "TS_DocumentosReferenciados",
                      Row{margins(2, 2, 2, 2),
                          Column{noMargins(), botao(SpeedButton18, "SpeedButton18", "Vincula Nota do Produtor"),
                                 botao(SpeedButton20, "SpeedButton20", "Desvincula Nota do Produtor"), stretch()},
                          grow(make(DBGrid6, "DBGrid6", dataSource(DS_NotaFiscalProdutor), readOnly()))})},
              {QStringLiteral("Lotes Abatidos"),
               pagina(TS_LotesAbatidos, "TS_LotesAbatidos",
                      Row{margins(2, 2, 2, 2),
                          Column{noMargins(), botao(SpeedButton4, "SpeedButton4", "Adiciona Lote"),
                                 botao(SpeedButton6, "SpeedButton6", "Exclui Lote"), stretch()},
                          grow(make(DBGrid1, "DBGrid1", dataSource(DS_LotesAbatidos), readOnly()))})}}),
        grow(panel(
            make(GroupBox2, "GroupBox2", title("Faturamento")),
            Row{margins(4, 4, 4, 4),
                panel(
                    make(Panel4, "Panel4"),
                    Column{noMargins(),
                           panel(make(Panel10, "Panel10"),
                                 Cells{noMargins(), rotulo("Valor Negociado"), br(), rotulo("Valor Negociado (+)"),
                                       valor("DBText_TotalPrecoOC", "TOTAL_PRECO_OC"), br(), rotulo("ICMS Origem (+)"),
                                       valor("DBText_IcmsOrigem", "ICMS_ORIGEM"), br(), rotulo("Bônus Qualidade (+)"),
                                       valor("DBText_BonusQualidade", "VALOR_BONUS_QUALIDADE"), br(),
                                       rotulo("Bônus Fidelidade (+)"),
                                       valor("DBText_BonusFidelidade", "VALOR_BONUS_FIDELIDADE"), br(),
                                       rotulo("Incentivo Precoce (+)"), valor("DBText_Incentivo", "VALOR_INCENTIVO"),
                                       br(), rotulo("Custo Total"), valor("DBText_CustoTotal", "CUSTO_TOTAL"), br(),
                                       rotulo("Retenções"), br(), rotulo("Funrural (-)"),
                                       valor("DBText_Funrural", "VALOR_FUNRURAL"),
                                       valor("DBText_AliquotaFunrural", "ALIQUOTA_FUNRURAL"), br(),
                                       rotulo("Fundeinfra (-)"), valor("DBText_Fundeinfra", "VALOR_FUNDEINFRA"),
                                       valor("DBText_AliquotaFundeinfra", "ALIQUOTA_FUNDEINFRA"), br(),
                                       rotulo("Fundesa (-)"), valor("DBText_Fundesa", "VALOR_FUNDESA"), br(),
                                       rotulo("Acerto"), br(), rotulo("Total Líquido"),
                                       valor("DBText_CustoLiquido", "CUSTO_LIQUIDO"), br(), rotulo("Adiantamento (-)"),
                                       valor("DBText_Adiantamento", "VALOR_ADIANTAMENTO"), br(),
                                       // the expense of the deductions, which the net value leaves out
                                       rotulo("Despesas (-)"), valor("DBText_Despesas", "VALOR_DESPESAS"), br(),
                                       rotulo("Total Pagar"), valor("DBText_TotalPagar", "VALOR_LIQUIDO_TELA")}),
                           Row{noMargins(), make(Label4, "Label4", hidden()),
                               make(Label6, "Label6", text("%"), hidden()),
                               botao(B_CalcularTFSA, "B_CalcularTFSA", "Calcular &TFSA"),
                               botao(btnFundepec, "btnFundepec", "Calc. FUNDEPEC"), stretch()},
                           stretch()}),
                grow(Column{
                    noMargins(),
                    panel(make(Panel5, "Panel5"),
                          Column{
                              noMargins(),
                              panel(make(GroupBox_Notas, "GroupBox_Notas",
                                         title("NF de Terceiros (NFe, NF Modelo 1, NFPe) / NFe Própria")),
                                    Row{margins(2, 2, 2, 2),
                                        Column{noMargins(), botao(SpeedButton17, "SpeedButton17", "Inclui NF PJ / NFe"),
                                               botao(SpeedButton19, "SpeedButton19", "Exclui NF PJ / NFe"), stretch()},
                                        grow(make(cxGrid1, "cxGrid1", dataSource(DS_AcertoNotaFiscal), readOnly(),
                                                  fixedHeight(120)))}),
                              panel(make(Panel_NotaAntiga, "Panel_NotaAntiga", hidden()),
                                    Row{noMargins(), make(CheckBox2, "CheckBox2", text("Complemento")),
                                        make(Edit1, "Edit1"), make(Edit2, "Edit2"), make(Edit3, "Edit3"),
                                        make(NumEdit1, "NumEdit1"), make(Edit4, "Edit4"), make(Edit5, "Edit5"),
                                        make(Edit6, "Edit6"), make(NumEdit2, "NumEdit2")})}),
                    tabs(make(PageControl1, "PageControl1", fixedHeight(247)),
                         {{QStringLiteral("Pagamento"),
                           pagina(TS_Pagamento, "TS_Pagamento",
                                  Column{margins(2, 2, 2, 2),
                                         Row{noMargins(), botao(SpeedButton1, "SpeedButton1", "Inclui Pagamento"),
                                             botao(SpeedButton5, "SpeedButton5", "Altera Pagamento"),
                                             botao(SpeedButton2, "SpeedButton2", "Exclui Pagamento"),
                                             botao(btnDisponibilidadeCaixa, "btnDisponibilidadeCaixa",
                                                   "Disponibilidade Caixa"),
                                             stretch()},
                                         grow(make(DBGrid2, "DBGrid2", dataSource(DS_FormaPagamento), readOnly()))})},
                          {QStringLiteral("Adiantamentos"),
                           pagina(TS_Adiantamentos, "TS_Adiantamentos",
                                  Column{margins(2, 2, 2, 2),
                                         Row{noMargins(), botao(SpeedButton3, "SpeedButton3", "Inclui Adiantamento"),
                                             botao(SpeedButton8, "SpeedButton8", "Exclui Adiantamentos"), stretch()},
                                         grow(make(DBGrid3, "DBGrid3", dataSource(DS_AdiantamentosNotaEntrada),
                                                   readOnly()))})},
                          {QStringLiteral("Ocorrências"),
                           pagina(TS_Ocorrencias, "TS_Ocorrencias",
                                  Column{margins(2, 2, 2, 2),
                                         Row{noMargins(), botao(SpeedButton7, "SpeedButton7", "Inclui Ocorrência"),
                                             botao(SpeedButton11, "SpeedButton11", "Altera Ocorrência"),
                                             botao(SpeedButton10, "SpeedButton10", "Exclui Ocorrência"), stretch()},
                                         grow(make(DBGrid4, "DBGrid4", dataSource(DsOcorrenciaAcerto)))})},
                          {QStringLiteral("Devoluções"),
                           pagina(
                               TS_Devolucoes, "TS_Devolucoes",
                               Column{margins(2, 2, 2, 2),
                                      Row{noMargins(),
                                          panel(make(pnlDevolucaoFinanceira, "pnlDevolucaoFinanceira"),
                                                Row{noMargins(), make<QLabel>("Label_Financeiro", text("Financeiro")),
                                                    make(cmbDevolucaoFinanceiraDefault, "cmbDevolucaoFinanceiraDefault",
                                                         bind(DS_Acerto, "DEVOLUCAO_FINANCEIRA"), minWidth(220))}),
                                          botao(SpeedButton13, "SpeedButton13", "Inclui Devolução"),
                                          botao(SpeedButton15, "SpeedButton15", "Altera Devolução"),
                                          botao(SpeedButton14, "SpeedButton14", "Exclui Devolução"), stretch()},
                                      grow(make(DBGrid5, "DBGrid5", dataSource(DS_Devolucao)))})}}),
                    make(pnlDesabilitaFinanceiro, "pnlDesabilitaFinanceiro",
                         text("Operação configurada para não gerar Financeiro"), bold(), textColor(Qt::red), hidden()),
                    panel(make(GroupBox5, "GroupBox5", title("Demonstrativo de ICMS")),
                          Cells{margins(4, 2, 4, 2), columnStretch(5, 1), make<QLabel>("Label_DataIcms", text("Data")),
                                make(DBDateEdit_DataIcms, "DBDateEdit_DataIcms", bind(DS_Acerto, "DATA_ICMS"),
                                     fixedWidth(100)),
                                make<QLabel>("Label_CidadeIcms", text("Cidade")),
                                make(DBEdit_CidadeIcms, "DBEdit_CidadeIcms", bind(DS_Acerto, "CIDADE_ICMS")),
                                make<QLabel>("Label_EspecieIcms", text("Espécie")),
                                make(DBEdit_EspecieIcms, "DBEdit_EspecieIcms", bind(DS_Acerto, "ESPECIE_ICMS")), br(),
                                make<QLabel>("Label_SerieIcms", text("Série")),
                                make(DBEdit_SerieIcms, "DBEdit_SerieIcms", bind(DS_Acerto, "SERIE_ICMS"),
                                     fixedWidth(100)),
                                make<QLabel>("Label_DocumentoIcms", text("Documento")),
                                span(1, 3,
                                     make(DBMemo_DocumentoIcms, "DBMemo_DocumentoIcms",
                                          bind(DS_Acerto, "DOCUMENTO_ICMS"), fixedHeight(44)))}),
                    stretch()})})),
    }
        .attachTo(ClientArea);

    // Gathers the amounts of the totals panel by searching its children, which works only once the
    // layout has given them their parent. A text added to the panel joins the list without further
    // code. The list also holds the two rates, of Funrural and Fundeinfra, so treatment applied to
    // the whole list reaches percentages as well as money.
    TextosTotais = Panel10->findChildren<DBText *>();
    // Typed series letters become capitals, so "a1" is entered as "A1".
    DBEdit_SerieIcms->setCharCase(CharCase::UpperCase);
    // The combo box joins two sources: it stores in the settlement's DEVOLUCAO_FINANCEIRA the
    // CODIGO of the row picked in the list and displays its DESCRICAO. The list query must be open
    // for a stored code to find its text.
    cmbDevolucaoFinanceiraDefault->setListSource(DS_DevolucaoFinanceiraDefault);
    cmbDevolucaoFinanceiraDefault->setKeyField(QStringLiteral("CODIGO"));
    cmbDevolucaoFinanceiraDefault->setListField(QStringLiteral("DESCRICAO"));

    // One row for each grid column: grid, field, title and width. Rows of the same grid are added
    // in the order written, and code below depends on it: in the occurrence grid the date is
    // column 0 and the code column 1. The field names must match the queries' columns, the quoted
    // aliases with a space, such as "Forma Pagamento", included.
    const struct {
        DBGrid *grade;
        const char *campo;
        const char *titulo;
        int largura;
    } colunas[] = {
        {DBGrid1, "NUMERO_LOTE", "Lote", 60},
        {DBGrid1, "DATA_ABATE", "Data Abate", 90},
        {DBGrid1, "ESPECIE", "Espécie(s)", 300},
        {DBGrid1, "QUANTIDADE", "Quantidade", 80},
        {DBGrid6, "NUMERO_NOTA_FISCAL_PRODUTOR", "Nota", 80},
        {DBGrid6, "SERIE", "Série", 50},
        {DBGrid6, "DATA_EMISSAO", "Data Emissão", 90},
        {DBGrid6, "BASE_CALCULO_ICMS", "Base ICMS", 100},
        {DBGrid6, "VALOR_ICMS", "ICMS", 90},
        {DBGrid6, "VALOR_TOTAL", "Valor Total", 100},
        {cxGrid1, "TIPO_NOTA_DESCRICAO", "Tipo Nota", 112},
        {cxGrid1, "NUMERO_NOTA", "Nota Fiscal", 74},
        {cxGrid1, "ESPECIE", "Espécie", 46},
        {cxGrid1, "SERIE", "Série", 32},
        {cxGrid1, "SITUACAO", "Situação", 72},
        {cxGrid1, "ALIQUOTA_ICMS", "% ICMS", 44},
        {cxGrid1, "BASE_ICMS", "Base de Cálculo", 82},
        {cxGrid1, "VALOR", "Valor Total", 70},
        {DBGrid2, "Forma Pagamento", "Forma", 120},
        {DBGrid2, "Especie Titulo", "Espécie", 200},
        {DBGrid2, "PERCENTAGEM", "Porcentagem", 100},
        {DBGrid2, "DATA", "Vencimento", 100},
        {DBGrid2, "VALOR_BRUTO", "Valor Bruto", 70},
        {DBGrid2, "VALOR_ADIANTAMENTO", "Adiantamento", 80},
        {DBGrid2, "VALOR_OCORRENCIA", "Ocorrências", 82},
        {DBGrid2, "VALOR_ABATIMENTO_DEV", "Devolução", 130},
        {DBGrid2, "VALOR_LIQUIDO", "Valor Líquido", 90},
        {DBGrid2, "CAIXA_DISPONIVEL", "Caixa Disponível", 110},
        {DBGrid2, "STATUS_CX", "Status Cx", 70},
        {DBGrid3, "TIPO", "Tipo", 160},
        {DBGrid3, "EMPENHO", "Conta Contábil", 320},
        {DBGrid3, "VALOR", "Valor", 110},
        {DBGrid4, "DATA", "Data", 75},
        {DBGrid4, "CODIGO_OCORRENCIA", "Código", 50},
        {DBGrid4, "DESCRICAO", "Descrição", 170},
        {DBGrid4, "DESCRICAO_TIPO", "Tipo", 70},
        {DBGrid4, "OBSERVACAO", "Observação", 185},
        {DBGrid4, "VALOR", "Valor", 75},
        {DBGrid5, "descricao_tipo", "Tipo", 70},
        {DBGrid5, "id_especie_gado", "Espécie", 55},
        {DBGrid5, "descricao_especie", "Descrição", 140},
        {DBGrid5, "descricao_unidade_medida", "Un. Medida", 75},
        {DBGrid5, "quantidade", "Quantidade", 70},
        {DBGrid5, "valor_unitario", "Valor Un.", 85},
        {DBGrid5, "valor_total", "Total", 85},
    };
    // The titles hold accented letters in UTF-8, so they go through the UTF-8 conversion; read as
    // Latin-1, "Série" would show two wrong characters in place of the é.
    for (const auto &c : colunas)
        c.grade->addColumn(QString::fromUtf8(c.campo), QString::fromUtf8(c.titulo), c.largura);
    // The producer invoices' amounts as "#,##0.00", with the sums of base, ICMS and total below.
    Q_NotaFiscalProdutor->afterOpen = [](platform::db::Dataset &d) {
        for (const char *campo : {"BASE_CALCULO_ICMS", "ALIQUOTA_ICMS", "VALOR_TOTAL", "VALOR_ICMS"})
            d.fieldByName(QString::fromLatin1(campo)).setDisplayFormat(QStringLiteral("#,##0.00"));
    };
    // The footer adds base, tax and total but leaves out the rate, since a sum of percentages
    // means nothing: 12% and 7% on two invoices are not 19%.
    for (const char *campo : {"BASE_CALCULO_ICMS", "VALOR_ICMS", "VALOR_TOTAL"})
        DBGrid6->addSummary(QString::fromLatin1(campo), SummaryKind::Sum, QStringLiteral("#,##0.00"));

    // The lots grid's own menu, the hidden shortcuts item.
    PopupMenu3 = new platform::controls::PopupMenu(this, QStringLiteral("PopupMenu3"));
    AdicionaLote1 =
        PopupMenu3->addItem(QStringLiteral("&Adiciona"), QStringLiteral("AdicionaLote1"), QKeySequence(Qt::Key_Insert));
    ExcluiLote1 = PopupMenu3->addItem(QStringLiteral("&Exclui"), QStringLiteral("ExcluiLote1"),
                                      QKeySequence(Qt::CTRL | Qt::Key_Delete));
    // With the custom policy Qt sends the signal connected below in place of showing a menu of its
    // own; without it the signal would not come and the menu would never open.
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The grid is a scroll area, and for these Qt gives the point in the coordinates of the
    // viewport. Mapping it through the grid itself would shift the menu by the size of the
    // headers.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu3->popup(DBGrid1->viewport()->mapToGlobal(p)); });
    // PopupMenu1 is given as the item's parent, which decides who owns it, while its key works
    // through the window's action list.
    Atalhos1 = new MenuItem(QStringLiteral("Atalhos"), PopupMenu1, QStringLiteral("Atalhos1"));
    Atalhos1->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+F12")));
    // In no menu, but visible: the key of a hidden action does nothing.
    addAction(Atalhos1);

    // Wiring of the template's components.
    const auto clique = [this](SpeedButton *b, void (TCF_ItemFaturamentoDetalhe::*h)(QObject *)) {
        // Ties a button to a member function through its pointer and passes the sender on. That
        // lets several buttons share one handler, which can still tell them apart by the sender.
        b->onClick = [this, h](QObject *s) { (this->*h)(s); };
    };
    clique(SpeedButton12, &TCF_ItemFaturamentoDetalhe::SpeedButton12Click);
    clique(SpeedButton9, &TCF_ItemFaturamentoDetalhe::SpeedButton9Click);
    clique(SpeedButton4, &TCF_ItemFaturamentoDetalhe::SpeedButton4Click);
    clique(SpeedButton6, &TCF_ItemFaturamentoDetalhe::SpeedButton6Click);
    clique(SpeedButton18, &TCF_ItemFaturamentoDetalhe::SpeedButton18Click);
    clique(SpeedButton20, &TCF_ItemFaturamentoDetalhe::SpeedButton20Click);
    clique(SpeedButton17, &TCF_ItemFaturamentoDetalhe::SpeedButton17Click);
    clique(SpeedButton19, &TCF_ItemFaturamentoDetalhe::SpeedButton19Click);
    clique(SpeedButton1, &TCF_ItemFaturamentoDetalhe::SpeedButton1Click);
    // The include, change and delete buttons of the payments go to one handler, as do the three
    // items of the grid's menu further down. The handler has to find out from its sender which
    // operation is meant, and must know both the button and the menu item of each.
    clique(SpeedButton5, &TCF_ItemFaturamentoDetalhe::SpeedButton1Click);
    clique(SpeedButton2, &TCF_ItemFaturamentoDetalhe::SpeedButton1Click);
    clique(SpeedButton3, &TCF_ItemFaturamentoDetalhe::SpeedButton3Click);
    clique(SpeedButton8, &TCF_ItemFaturamentoDetalhe::SpeedButton8Click);
    clique(SpeedButton7, &TCF_ItemFaturamentoDetalhe::SpeedButton7Click);
    // Including and changing an occurrence share a handler, told apart by the sender, while
    // deleting has its own.
    clique(SpeedButton11, &TCF_ItemFaturamentoDetalhe::SpeedButton7Click);
    clique(SpeedButton10, &TCF_ItemFaturamentoDetalhe::SpeedButton10Click);
    clique(SpeedButton13, &TCF_ItemFaturamentoDetalhe::SpeedButton13Click);
    // The same arrangement for returns: one handler to include and change, another to delete.
    clique(SpeedButton15, &TCF_ItemFaturamentoDetalhe::SpeedButton13Click);
    clique(SpeedButton14, &TCF_ItemFaturamentoDetalhe::SpeedButton14Click);
    clique(B_CalcularTFSA, &TCF_ItemFaturamentoDetalhe::B_CalcularTFSAClick);
    clique(btnFundepec, &TCF_ItemFaturamentoDetalhe::btnFundepecClick);
    clique(btnDisponibilidadeCaixa, &TCF_ItemFaturamentoDetalhe::btnDisponibilidadeCaixaClick);
    // The change buttons of occurrences and returns begin hidden, though already wired above.
    // Making one visible is enough to put it to use.
    SpeedButton11->setVisible(false);
    SpeedButton15->setVisible(false);
    // The lots menu calls the handlers of the buttons beside the grid, so menu and button stay in
    // step. Those handlers cannot assume that the sender is one of the buttons.
    AdicionaLote1->onClick = [this](QObject *s) { SpeedButton4Click(s); };
    ExcluiLote1->onClick = [this](QObject *s) { SpeedButton6Click(s); };
    Atalhos1->onClick = [this](QObject *s) { Atalhos1Click(s); };
    // The payment grid's menu: the same handler as its buttons.
    PopupMenu2->attachTo(DBGrid2);
    // These three items are looped over because they share one handler; the pointer m itself is
    // not captured, so the handler learns which item was used from the sender alone.
    for (MenuItem *m : {Adiciona1, Modifica1, Exclui1})
        m->onClick = [this](QObject *s) { SpeedButton1Click(s); };
    // The hooks from here on capture the window. A hook added to another dataset that calls into
    // the window has to be cleared in the destructor as well, where the datasets are listed by
    // name.
    Q_FormaPagamento->afterOpen = [this](platform::db::Dataset &ds) { Q_FormaPagamentoAfterOpen(ds); };
    Q_FormaPagamento->afterInsert = [this](platform::db::Dataset &ds) { Q_FormaPagamentoAfterInsert(ds); };
    Q_FormaPagamento->beforePost = [this](platform::db::Dataset &ds) { Q_FormaPagamentoBeforePost(ds); };
    // The payment list has hooks for opening, inserting, posting, scrolling and cancelling. Scroll
    // fires on each change of the current row, so what is attached to it should stay light.
    Q_FormaPagamento->afterScroll = [this](platform::db::Dataset &ds) { Q_FormaPagamentoAfterScroll(ds); };
    Q_FormaPagamento->afterCancel = [this](platform::db::Dataset &ds) { Q_FormaPagamentoAfterCancel(ds); };
    // Runs for each cell painted. The row number is passed because the row being drawn is often
    // not the dataset's current one.
    DBGrid2->onDrawCell = [this](int row, const DBGridColumn &c, CellStyle &style) {
        DBGrid2DrawColumnCell(row, c, style);
    };
    // The clicked signal comes from the user's action and not from setChecked, so code may set the
    // box without starting the handler. The handler is wrapped because Qt calls it directly,
    // outside the toolkit's own onClick path.
    connect(CheckBox2, &QCheckBox::clicked, this,
            [this] { platform::ui::guarded([this] { CheckBox2Click(CheckBox2); }); });
    // Leaving the rancher code fetches the name shown beside it. It happens on exit and not on
    // each keystroke, so a half-typed code is not looked up.
    DBEdit1->onExit = [this](QObject *s) { DBEdit1Exit(s); };
    DBEdit2->onExit = [this](QObject *s) { DBEdit2Exit(s); };
    // F3 in a code box opens its lookup.
    AoPressionarTecla(DBEdit1, [this](int &key) {
        // The key arrives by reference and is zeroed before the lookup opens, so whoever reads it
        // after this handler no longer finds F3. The lookup is started through the button, which
        // keeps keyboard and mouse on the same path.
        if (key == Qt::Key_F3) {
            key = 0;
            SpeedButton12->performClick();
        }
    });
    // The property box answers to the same key with its own lookup button; the two boxes need
    // separate handlers because each one opens a different search.
    AoPressionarTecla(DBEdit2, [this](int &key) {
        if (key == Qt::Key_F3) {
            key = 0;
            SpeedButton9->performClick();
        }
    });
    // The five controls are of different classes, so the list names their common base; without it
    // the loop could not deduce one type from the braces. One handler serves them all, and
    // entering whichever of them first has the same effect.
    for (platform::controls::DataControl *c : std::initializer_list<platform::controls::DataControl *>{
             DBDateEdit_DataIcms, DBEdit_CidadeIcms, DBEdit_EspecieIcms, DBEdit_SerieIcms, DBMemo_DocumentoIcms})
        c->onEnter = [this](QObject *s) { DadosIcmsEnter(s); };
    // Leaving the occurrence grid posts its pending row.
    DBGrid4->installEventFilter(new AoEvento(this, QEvent::FocusOut, [this] { DBGrid4Exit(DBGrid4); }));
    // The payment grid's columns follow its width.
    DBGrid2->installEventFilter(new AoEvento(this, QEvent::Resize, [this] { FormResize(DBGrid2); }));
    Q_LotesAbatidos->afterOpen = [this](platform::db::Dataset &ds) { Q_LotesAbatidosAfterOpen(ds); };
    // Called before the statement is sent, while the query's parameters can still be set. The
    // occurrence statement needs both the settlement and the invoice, with 0 to mean all invoices.
    Q_OcorrenciaAcerto->beforeOpen = [this](platform::db::Dataset &ds) { Q_OcorrenciaAcertoBeforeOpen(ds); };
    // Called while the row still exists, so its fields can still be read and the deletion can be
    // stopped by throwing.
    Q_OcorrenciaAcerto->beforeDelete = [this](platform::db::Dataset &ds) { Q_OcorrenciaAcertoBeforeDelete(ds); };

    defineBorda(Borda::Redimensionavel, false, true);
    defineTamanhoCliente(1100, 700);
}

// The datasets and grids are children of the window and are deleted by the base destructors, after
// this class's own part is gone. Hooks still attached then could call into a half-destroyed
// window, for instance when a dataset closes or a grid repaints.
TCF_ItemFaturamentoDetalhe::~TCF_ItemFaturamentoDetalhe()
{
    // The three datasets whose hooks capture the window. All seven hooks are cleared on each,
    // though none of them uses all seven, so a hook later added to one of these is covered if it
    // is among the seven. Q_NotaFiscalProdutor is not listed because its hook captures nothing.
    for (Query *q : {Q_LotesAbatidos, Q_OcorrenciaAcerto, Q_FormaPagamento}) {
        q->afterOpen = nullptr;
        q->beforeOpen = nullptr;
        q->beforeDelete = nullptr;
        q->afterInsert = nullptr;
        q->beforePost = nullptr;
        q->afterScroll = nullptr;
        q->afterCancel = nullptr;
    }
    // The payment grid's draw hook captures the window too, and a repaint while the children are
    // being torn down would still call it.
    DBGrid2->onDrawCell = nullptr;
}

// Rancher lookup, limited to those with a producer invoice in the order. The joins and filters are
// the same as in kContaEntidade, so the count and the list agree; a condition changed in one has
// to change in the other. DISTINCT keeps a rancher with several invoices to one row.
QString TCF_ItemFaturamentoDetalhe::SqlPesquisaPecuarista()
{
    return QStringLiteral(
        "SELECT DISTINCT /*PRG# 3331*/ e.codigo_entidade AS \"Entidade\", e.nome AS \"Nome\", e.cpf_cnpj AS \"CPF_CNPJ\"\n"
        "  FROM zorva_ven.entidade e\n"
        "  JOIN zorva_ven.relacionamento_entidade r ON r.id_entidade = e.id_entidade\n"
        "  JOIN zorva_pec.nota_fiscal_produtor n ON n.id_entidade = e.id_entidade\n"
        " WHERE r.id_tipo_entidade = :ID_TIPO_ENTIDADE\n"
        "   AND n.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO");
}

// Property lookup for one rancher within the order, matching kContaPropriedade in its conditions.
// The house number comes from the entity and is wrapped in coalesce because joining text with null
// gives null: without it, a rancher with no number would show no address at all.
QString TCF_ItemFaturamentoDetalhe::SqlPesquisaPropriedade()
{
    return QStringLiteral(
        "SELECT DISTINCT /*PRG# 3331*/ pr.id_propriedade_rural AS \"Propriedade Rural\",\n"
        "       pr.descricao AS \"Descrição\", pr.cep AS \"Cep\", pr.cnpj_propriedade AS \"CNPJ\",\n"
        "       pr.endereco || ' ' || coalesce(e.numero, '') AS \"Endereço\", e.telefone AS \"Telefone\"\n"
        "  FROM zorva_pec.propriedade_rural pr\n"
        "  JOIN zorva_ven.entidade e ON e.id_entidade = pr.id_entidade\n"
        "  JOIN zorva_pec.nota_fiscal_produtor n ON n.id_propriedade_rural = pr.id_propriedade_rural\n"
        " WHERE pr.id_entidade = :ID_ENTIDADE\n"
        "   AND n.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO");
}

namespace {
// Warning box shared by the occurrence checks. It offers only OK and returns nothing; stopping the
// operation is left to the caller, which throws after it.
void atencaoOcorrencia(const QString &texto)
{
    platform::ui::messageBox(texto, QStringLiteral("Atenção"), platform::ui::MB_OK | platform::ui::MB_ICONWARNING);
}
} // namespace

// Turns the occurrence grid into one edited in place. It must be called after the constructor has
// added the columns, since each is looked up by field name and one not found is simply skipped.
// The search to run from the code column is supplied by the caller.
void TCF_ItemFaturamentoDetalhe::PreparaGradeOcorrencias(const std::function<void()> &pesquisa)
{
    DBGrid4->setReadOnly(false);
    // Rows are neither added nor removed from inside the grid, which leaves the including and
    // deleting to the buttons above it, where their rules can be applied.
    DBGrid4->allowInsert = false;
    DBGrid4->allowDelete = false;
    // Moving between cells stays in the current row, so stepping past the last cell does not go on
    // to another row and post an occurrence still being filled in.
    DBGrid4->cellNavigation = platform::controls::CellNavigation::WithinRow;
    if (auto *c = DBGrid4->columnByField(QStringLiteral("DATA"))) {
        c->editor = platform::controls::ColumnEditor::Date;
        c->editMask = QStringLiteral("!99/99/9999;1;_");
    }
    if (auto *c = DBGrid4->columnByField(QStringLiteral("CODIGO_OCORRENCIA"))) {
        c->editor = platform::controls::ColumnEditor::Button;
        // The search is captured by value. The parameter is a reference that may end with this
        // call, while the button uses the function for as long as the column lives.
        c->onButtonClick = [pesquisa](platform::controls::DBGridColumn &) { pesquisa(); };
    }
    // Description and type follow from the code and are filled in by the checks below. They accept
    // neither typing nor focus, so moving through the row goes from the code straight to the
    // observation.
    for (const char *f : {"DESCRICAO", "DESCRICAO_TIPO"})
        if (auto *c = DBGrid4->columnByField(QString::fromLatin1(f))) {
            c->readOnly = true;
            c->focusable = false;
        }
    if (auto *c = DBGrid4->columnByField(QStringLiteral("VALOR"))) {
        c->editor = platform::controls::ColumnEditor::Numeric;
        c->decimals = 2;
    }
    // The columns were changed through their members, which the grid does not notice by itself.
    // One notice at the end makes it take in all the changes together.
    DBGrid4->columnsChanged();
}

// Checks the code when the given column is left, and fills in what the catalogue says about it. It
// is the early check, for the user's comfort; VerificaOcorrencia repeats it when the row is
// posted.
void TCF_ItemFaturamentoDetalhe::ConfereCodigoOcorrencia(platform::controls::DBGridColumn *Column)
{
    // Nothing is checked unless the row is being edited and the column is the code. The null test
    // comes before the field name is read, so the function may be called with no column.
    if (!EmEdicao(Q_OcorrenciaAcerto) || !Column ||
        Column->fieldName.compare(QLatin1String("CODIGO_OCORRENCIA"), Qt::CaseInsensitive) != 0)
        return;
    const QString codigo = Q_OcorrenciaAcerto->fieldByName(QStringLiteral("CODIGO_OCORRENCIA")).asString().trimmed();
    // An empty code passes here, so the user can leave the column and come back to it. It is
    // refused when the row is posted, unless the whole row is blank.
    if (codigo.isEmpty())
        return;
    const auto c = ocorrencias_acerto::LeCatalogo(BaseDados(), codigo);
    if (!c) {
        atencaoOcorrencia(QStringLiteral("Código da Ocorrência não cadastrado!"));
        // Index 1 is the code column, second in the order the constructor gives the grid, after
        // the date. Selection and focus are put back before the throw, because nothing after it
        // runs.
        DBGrid4->setSelectedIndex(1);
        DBGrid4->setFocus(Qt::OtherFocusReason);
        // Ends the action under way after the message was already shown. Returning normally would
        // let the caller carry on as if the code were good.
        throw platform::Abort();
    }
    // The query fills these columns only when it opens, so a code typed now would leave the old
    // description on screen. The type also decides the row's colour in CorOcorrencia, which
    // therefore changes at once.
    Q_OcorrenciaAcerto->fieldByName(QStringLiteral("DESCRICAO")).setValue(c->descricao);
    Q_OcorrenciaAcerto->fieldByName(QStringLiteral("TIPO")).setValue(c->tipo);
    Q_OcorrenciaAcerto->fieldByName(QStringLiteral("DESCRICAO_TIPO")).setValue(c->descricaoTipo);
}

// Checks an occurrence before it is stored and throws to stop the post. The tests run in a fixed
// order, blank row, date, code, observation, catalogue, and the first failure ends them, so the
// user sees one message at a time. A row that passes leaves with description and type taken from
// the catalogue.
void TCF_ItemFaturamentoDetalhe::VerificaOcorrencia(platform::db::Dataset &DataSet)
{
    auto f = [&DataSet](const char *nome) -> platform::db::Field & {
        return DataSet.fieldByName(QString::fromLatin1(nome));
    };
    // A date counts as missing both when the field is null and when its text is only spaces. Code
    // and observation are trimmed for the same reason: spaces alone do not fill them.
    const bool semData = f("DATA").isNull() || f("DATA").asString().trimmed().isEmpty();
    const QString codigo = f("CODIGO_OCORRENCIA").asString().trimmed();
    const QString observacao = f("OBSERVACAO").asString().trimmed();
    // A blank row is dropped without a word.
    if (semData && codigo.isEmpty() && observacao.isEmpty()) {
        // The row is cancelled first, which takes the dataset out of its edit, and then the throw
        // stops the post that called this check. With the cancel alone, the post would go on with
        // a row no longer being edited.
        DataSet.cancel();
        throw platform::Abort();
    }
    if (semData) {
        atencaoOcorrencia(QStringLiteral("Data da Ocorrência não informada!"));
        throw platform::Abort();
    }
    if (codigo.isEmpty()) {
        atencaoOcorrencia(QStringLiteral("Código da Ocorrência não informado!"));
        throw platform::Abort();
    }
    if (observacao.isEmpty()) {
        atencaoOcorrencia(QStringLiteral("Observação da Ocorrência não informada!"));
        throw platform::Abort();
    }
    // The catalogue is read again although the column check did so, because a row can be posted
    // without leaving the code column first. This is the check that decides what is stored.
    const auto c = ocorrencias_acerto::LeCatalogo(BaseDados(), codigo);
    if (!c) {
        atencaoOcorrencia(QStringLiteral("Código da Ocorrência não cadastrado!"));
        throw platform::Abort();
    }
    // Written even when the column check has already set them, so the three texts fit the code
    // being posted and not one typed earlier.
    f("DESCRICAO").setValue(c->descricao);
    f("TIPO").setValue(c->tipo);
    f("DESCRICAO_TIPO").setValue(c->descricaoTipo);
}

// Picks the text colour of an occurrence row: red for a debit, blue for a credit, the grid's own
// colour for the rest. A closed or empty list has no value to read and is left as it is.
void TCF_ItemFaturamentoDetalhe::CorOcorrencia(int row, platform::controls::CellStyle &style)
{
    if (!Q_OcorrenciaAcerto->active() || Q_OcorrenciaAcerto->isEmpty())
        return;
    // The selected row turns white to stay readable on the highlight, and returns before the type
    // is looked at. This holds only while the grid has the focus; without it, the selected row is
    // coloured by type like the others.
    if (style.selected && DBGrid4->hasFocus()) {
        style.foreground = Qt::white;
        return;
    }
    const platform::db::Field *campoTipo = Q_OcorrenciaAcerto->findField(QStringLiteral("TIPO"));
    // findField gives null for a field that is not there, and the row then keeps its colour.
    // Painting is a poor place to fail, as it is repeated for each row.
    if (!campoTipo)
        return;
    // The value is read for the row being painted. The field's own value would be that of the
    // current record, and all rows would take its colour.
    const QVariant tipo = Q_OcorrenciaAcerto->valueAt(row, *campoTipo);
    if (tipo.toString() == QLatin1String("D"))
        style.foreground = Qt::red;
    else if (tipo.toString() == QLatin1String("C"))
        style.foreground = Qt::blue;
}

void TCF_ItemFaturamentoDetalhe::SpeedButton12Click(QObject *) {}
void TCF_ItemFaturamentoDetalhe::SpeedButton9Click(QObject *) {}
// Fills the name beside the rancher code when the box is left. It reads and writes the
// settlement's fields and not the control, so the bound text follows by itself.
void TCF_ItemFaturamentoDetalhe::DBEdit1Exit(QObject *)
{
    // The rancher's name for a code other than 0.
    const platform::db::Field &codigo = MainTable->fieldByName(QStringLiteral("CODIGO_ENTIDADE"));
    // A null code or 0 leaves the name already in the row untouched. Null is tested first so that
    // the conversion to a number is made only on a real value.
    if (codigo.isNull() || codigo.asId() == 0)
        return;
    // Looks up the column nome of the entity whose codigo_entidade equals the code. The result
    // goes in without a further test, so what the lookup returns for an unknown code is what
    // PROPRIETARIO receives.
    MainTable->fieldByName(QStringLiteral("PROPRIETARIO"))
        .setValue(BuscaValor(QStringLiteral("zorva_ven.entidade"), QStringLiteral("nome"),
                             QStringLiteral("codigo_entidade"), codigo.value()));
}
void TCF_ItemFaturamentoDetalhe::DBEdit2Exit(QObject *) {}
void TCF_ItemFaturamentoDetalhe::SpeedButton4Click(QObject *) {}
void TCF_ItemFaturamentoDetalhe::SpeedButton6Click(QObject *) {}
void TCF_ItemFaturamentoDetalhe::SpeedButton18Click(QObject *) {}
void TCF_ItemFaturamentoDetalhe::SpeedButton20Click(QObject *) {}
void TCF_ItemFaturamentoDetalhe::SpeedButton17Click(QObject *) {}
void TCF_ItemFaturamentoDetalhe::SpeedButton19Click(QObject *) {}
void TCF_ItemFaturamentoDetalhe::SpeedButton1Click(QObject *) {}
void TCF_ItemFaturamentoDetalhe::SpeedButton3Click(QObject *) {}
void TCF_ItemFaturamentoDetalhe::SpeedButton8Click(QObject *) {}
void TCF_ItemFaturamentoDetalhe::SpeedButton7Click(QObject *) {}
void TCF_ItemFaturamentoDetalhe::SpeedButton10Click(QObject *) {}
void TCF_ItemFaturamentoDetalhe::SpeedButton13Click(QObject *) {}
void TCF_ItemFaturamentoDetalhe::SpeedButton14Click(QObject *) {}
void TCF_ItemFaturamentoDetalhe::B_CalcularTFSAClick(QObject *) {}
void TCF_ItemFaturamentoDetalhe::btnFundepecClick(QObject *) {}
void TCF_ItemFaturamentoDetalhe::btnDisponibilidadeCaixaClick(QObject *) {}
void TCF_ItemFaturamentoDetalhe::CheckBox2Click(QObject *) {}
void TCF_ItemFaturamentoDetalhe::Atalhos1Click(QObject *) {}
void TCF_ItemFaturamentoDetalhe::DadosIcmsEnter(QObject *) {}
void TCF_ItemFaturamentoDetalhe::DBGrid4Exit(QObject *) {}
void TCF_ItemFaturamentoDetalhe::Q_LotesAbatidosAfterOpen(platform::db::Dataset &) {}
void TCF_ItemFaturamentoDetalhe::Q_OcorrenciaAcertoBeforeOpen(platform::db::Dataset &) {}
void TCF_ItemFaturamentoDetalhe::Q_OcorrenciaAcertoBeforeDelete(platform::db::Dataset &) {}
void TCF_ItemFaturamentoDetalhe::FormResize(QObject *) {}
void TCF_ItemFaturamentoDetalhe::Q_FormaPagamentoAfterOpen(platform::db::Dataset &) {}
void TCF_ItemFaturamentoDetalhe::Q_FormaPagamentoAfterInsert(platform::db::Dataset &) {}
void TCF_ItemFaturamentoDetalhe::Q_FormaPagamentoBeforePost(platform::db::Dataset &) {}
void TCF_ItemFaturamentoDetalhe::Q_FormaPagamentoAfterScroll(platform::db::Dataset &) {}
void TCF_ItemFaturamentoDetalhe::Q_FormaPagamentoAfterCancel(platform::db::Dataset &) {}
void TCF_ItemFaturamentoDetalhe::DBGrid2DrawColumnCell(int, const DBGridColumn &, CellStyle &) {}

// The unit's statements, which the statement check prepares.
ZORVA_SQL_UNIT({"kParametros", kParametros}, {"kLotesAbatidos", kLotesAbatidos}, {"kTipoEntidade", kTipoEntidade},
               {"kEntidade", kEntidade}, {"kContaEntidade", kContaEntidade}, {"kContaPropriedade", kContaPropriedade},
               {"kContaLotes", kContaLotes}, {"kContaLotesAbatidos", kContaLotesAbatidos}, {"kEstado", kEstado},
               {"kAdiantamentos", kAdiantamentos}, {"kFormaPagamento", kFormaPagamento},
               {"kInsereFormaPagamento", kInsereFormaPagamento}, {"kAlteraFormaPagamento", kAlteraFormaPagamento},
               {"kExcluiFormaPagamento", kExcluiFormaPagamento}, {"kValorTotal", kValorTotal},
               {"kTempAdiantamentoNotaEntrada", kTempAdiantamentoNotaEntrada},
               {"kInsereAdiantamentoNotaEntrada", kInsereAdiantamentoNotaEntrada},
               {"kAlteraAdiantamentoNotaEntrada", kAlteraAdiantamentoNotaEntrada},
               {"kExcluiAdiantamentoNotaEntrada", kExcluiAdiantamentoNotaEntrada},
               {"kOcorrenciaAcerto", kOcorrenciaAcerto}, {"kInsereOcorrenciaAcerto", kInsereOcorrenciaAcerto},
               {"kAlteraOcorrenciaAcerto", kAlteraOcorrenciaAcerto},
               {"kExcluiOcorrenciaAcerto", kExcluiOcorrenciaAcerto}, {"kDevolucao", kDevolucao},
               {"kDevolucaoFinanceiraDefault", kDevolucaoFinanceiraDefault}, {"kAcertoNotaFiscal", kAcertoNotaFiscal},
               {"kInsereAcertoNotaFiscal", kInsereAcertoNotaFiscal},
               {"kAlteraAcertoNotaFiscal", kAlteraAcertoNotaFiscal},
               {"kExcluiAcertoNotaFiscal", kExcluiAcertoNotaFiscal}, {"kNotaFiscalProdutor", kNotaFiscalProdutor},
               {"kNotaEntrada", kNotaEntrada},
               {"SqlPesquisaPecuarista", &TCF_ItemFaturamentoDetalhe::SqlPesquisaPecuarista},
               {"SqlPesquisaPropriedade", &TCF_ItemFaturamentoDetalhe::SqlPesquisaPropriedade});
