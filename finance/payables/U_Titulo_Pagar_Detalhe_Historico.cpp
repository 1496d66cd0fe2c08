// The read-only history tabs of "Título Pagar Detalhe": the payments and reversals with their
// totals per currency and printout, the entry invoices the title pays or an advance's
// compensation, the cancelled electronic payments, the conversion, the advance titles that paid
// it, the cancelled settlements and the approvals. Every query is opened again at each showing.
#include "U_ConstrucaoDetalhe.h"
#include "U_Preview.h"
#include "U_Titulo_Pagar.h"
#include "U_Titulo_Pagar_Detalhe.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "ValoresTituloPagar.h"
#include "controls/DBGrid.h"
#include "controls/DBText.h"
#include "controls/Menu.h"
#include "controls/ToolBar.h"
#include "core/DateTime.h"
#include "core/Format.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"
#include "report/Report.h"
#include "ui/Guard.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

#include <QGroupBox>
#include <QScopeGuard>
#include <QTabWidget>

using namespace platform::controls;
using platform::Currency;
using platform::db::DataSource;
using platform::db::Field;
using platform::db::Query;
namespace ui = platform::ui;
using namespace platform::ui::layout;

namespace {

// The payment history: payments, invoice payments (approved and awaiting approval), reversed
// movements and the reversals, by date and creation date. The open value and the settled total
// are the same on every row; a reversal (ESTORNO 1) takes back what its reversed movement settled.
constexpr platform::TextConstant kBaixa = uR"SQL(SELECT /*PRG #4044*/ b.*,
       CASE WHEN t.codigo_indice <> (SELECT c.moeda_nacional FROM zorva.config_zorva c)
            THEN (t.valor - round(zorva_fin.pkg_titulo_pagar__valor_liquidado(t.sequencial_titulo_pagar,
                                                                           CAST(:HOJE AS timestamp),
                                                                           t.codigo_indice), 2))
                 * zorva_fin.valor_indice(t.codigo_indice, CAST(:HOJE AS timestamp))
            ELSE zorva_fin.pkg_titulo_pagar__valor_aberto(t.sequencial_titulo_pagar, CAST(:HOJE AS timestamp))
       END AS valor_aberto,
       sum(CASE WHEN b.situacao <> 'Aprovado' THEN 0
                WHEN b.estorno = 0 THEN b.valor_liquido ELSE -b.valor_liquido END) OVER () AS valor_liquidado
  FROM (SELECT 0 AS estorno, 'Aprovado' AS situacao, pagamento_titulo.data_pagamento AS data,
               pagamento_titulo.usuario, pagamento_titulo.data_criacao,
               coalesce(cc.codigo_banco, 0) AS codigo_banco, ag.codigo_agencia, cc.numero_conta,
               '(' || coalesce(mb.tipo_movimento, '') || ') ' || coalesce(mb.documento, '') AS documento,
               pagamento_titulo.codigo_tipo_baixa,
               coalesce(pagamento_titulo.valor_juros, 0) + coalesce(pagamento_titulo.valor_multa, 0) AS acrescimos,
               coalesce(pagamento_titulo.valor_desconto, 0) + coalesce(pagamento_titulo.valor_abatimento, 0) AS descontos,
               coalesce(pagamento_titulo.valor_liquido,
                        pagamento_titulo.valor + coalesce(pagamento_titulo.valor_juros, 0)
                        + coalesce(pagamento_titulo.valor_multa, 0) - coalesce(pagamento_titulo.valor_desconto, 0)
                        - coalesce(pagamento_titulo.valor_abatimento, 0)) AS valor_liquido,
               pagamento_titulo.valor AS valor_bruto, tp.desconto_diario,
               CASE WHEN mb.situacao = 'C' THEN '*' END AS conciliado,
               (SELECT i.cifra FROM zorva_fin.indice i
                 WHERE i.codigo_indice = coalesce(pagamento_titulo.moeda_pagamento, tp.codigo_indice)) AS cifra,
               pagamento_titulo.valor_cotacao, pagamento_titulo.observacao
          FROM zorva_fin.pagamento_titulo pagamento_titulo
          JOIN zorva_fin.titulo_pagar tp ON tp.sequencial_titulo_pagar = pagamento_titulo.sequencial_titulo_pagar
          LEFT JOIN zorva_fin.movimento_bancario mb ON mb.id_movimento_bancario = pagamento_titulo.id_movimento_bancario
          LEFT JOIN zorva_fin.conta_corrente cc ON cc.sequencial_conta_corrente = mb.sequencial_conta_corrente
          LEFT JOIN zorva_fin.agencia ag ON ag.sequencial_agencia = cc.sequencial_agencia
         WHERE pagamento_titulo.sequencial_titulo_pagar = :SEQUENCIAL
           /*FILTRO*/
        UNION ALL
        SELECT 0, f.situacao, f.data_pagamento, f.usuario, f.data_criacao, 0, '', '0',
               CASE WHEN d.nota_saida IS NOT NULL THEN '(DEV-NF: ' || CAST(d.nota_saida AS text) || ')'
                    ELSE '(' || coalesce(e.codigo_especie, '') || ') ' || coalesce(tp.numero_titulo, '') END,
               f.codigo_tipo_baixa, f.acrescimos, f.descontos,
               coalesce(f.valor_liquido, f.valor + f.acrescimos - f.descontos), f.valor, tp.desconto_diario, NULL,
               (SELECT i.cifra FROM zorva_fin.indice i, zorva.config_zorva c
                 WHERE i.codigo_indice = CASE WHEN tp.codigo_indice = c.moeda_estrangeira1 THEN tp.codigo_indice
                                              ELSE c.moeda_nacional END),
               0, f.observacao
          FROM (SELECT 'Aprovado' AS situacao, pf.id_pagamento_fatura, pf.sequencial_titulo_pagar,
                       pf.data_pagamento, pf.usuario, pf.data_criacao, pf.codigo_tipo_baixa,
                       coalesce(pf.valor_juros, 0) + coalesce(pf.valor_multa, 0) AS acrescimos,
                       coalesce(pf.valor_desconto, 0) + coalesce(pf.valor_abatimento, 0) AS descontos,
                       pf.valor_liquido, pf.valor, pf.observacao
                  FROM zorva_fin.pagamento_fatura pf
                 WHERE pf.sequencial_titulo_pagar = :SEQUENCIAL
                UNION ALL
                SELECT 'Aguardando Aprovação', NULL, w.sequencial_titulo_pagar, w.data_pagamento, w.usuario,
                       w.data_criacao, w.codigo_tipo_baixa,
                       coalesce(w.valor_juros, 0) + coalesce(w.valor_multa, 0),
                       coalesce(w.valor_desconto, 0) + coalesce(w.valor_abatimento, 0), w.valor_liquido, w.valor,
                       w.observacao
                  FROM zorva_ger.pagamento_fatura_wf w
                 WHERE w.sequencial_titulo_pagar = :SEQUENCIAL
                   AND w.situacao = 'P') f
          JOIN zorva_fin.titulo_pagar tp ON tp.sequencial_titulo_pagar = f.sequencial_titulo_pagar
          LEFT JOIN zorva_fin.especie_titulo e ON e.sequencial_especie_titulo = tp.sequencial_especie_titulo
          LEFT JOIN LATERAL (SELECT nd.nota_saida
                               FROM zorva_mat.nota_devolucao_abatimento a
                               JOIN zorva_mat.nota_devolucao nd ON nd.id_nota_devolucao = a.id_nota_devolucao
                              WHERE a.id_pagamento_fatura = f.id_pagamento_fatura
                              ORDER BY nd.id_nota_devolucao
                              LIMIT 1) d ON true
        UNION ALL
        SELECT r.estorno, 'Aprovado', r.data, r.usuario, r.data_criacao, coalesce(cc.codigo_banco, 0),
               ag.codigo_agencia, cc.numero_conta,
               '(' || coalesce(mb.tipo_movimento, '') || ') ' || coalesce(mb.documento, ''),
               et.codigo_tipo_baixa, coalesce(et.valor_juros, 0) + coalesce(et.valor_multa, 0),
               coalesce(et.valor_desconto, 0) + coalesce(et.valor_abatimento, 0),
               coalesce(et.valor_liquido, et.valor + coalesce(et.valor_juros, 0) + coalesce(et.valor_multa, 0)
                        - coalesce(et.valor_desconto, 0) - coalesce(et.valor_abatimento, 0)),
               et.valor, tp.desconto_diario, NULL,
               (SELECT i.cifra FROM zorva_fin.indice i
                 WHERE i.codigo_indice = coalesce(et.moeda_pagamento, tp.codigo_indice)),
               et.valor_cotacao, ''
          FROM zorva_fin.estorno_pagamento_titulo et
          JOIN zorva_fin.estorno_pagamento ep ON ep.id_estorno_pagamento = et.id_estorno_pagamento
          JOIN zorva_fin.titulo_pagar tp ON tp.sequencial_titulo_pagar = et.sequencial_titulo_pagar
          CROSS JOIN LATERAL (SELECT 0 AS estorno, ep.id_movimento_estornado AS movimento, m.data_movimento AS data,
                                     m.usuario, m.data_criacao
                                FROM zorva_fin.movimento_bancario m
                               WHERE m.id_movimento_bancario = ep.id_movimento_estornado
                              UNION ALL
                              SELECT 1, ep.id_movimento_gerado, ep.data_estorno, ep.usuario, ep.data_criacao) r
          LEFT JOIN zorva_fin.movimento_bancario mb ON mb.id_movimento_bancario = r.movimento
          LEFT JOIN zorva_fin.conta_corrente cc ON cc.sequencial_conta_corrente = mb.sequencial_conta_corrente
          LEFT JOIN zorva_fin.agencia ag ON ag.sequencial_agencia = cc.sequencial_agencia
         WHERE et.sequencial_titulo_pagar = :SEQUENCIAL) b
  JOIN zorva_fin.titulo_pagar t ON t.sequencial_titulo_pagar = :SEQUENCIAL
 ORDER BY b.data, b.data_criacao)SQL";

// The history's filter of the payments outside any modality line (a condition put at the
// marker of kBaixa, not a statement of its own).
constexpr platform::TextConstant kFiltroSemModalidade = u"AND pagamento_titulo.id_titulo_pagar_modalidade is null";

// The installation's currencies and the title's first and second payment currencies other than
// the national one, numbered in the order of their bank movements.
constexpr platform::TextConstant kConfigZorva = uR"SQL(SELECT /*PRG #4044*/ c.conta_moeda_internacional,
       c.moeda_nacional, c.moeda_estrangeira1, c.moeda_estrangeira2,
       (SELECT i.cifra FROM zorva_fin.indice i WHERE i.codigo_indice = c.moeda_nacional) AS cifra_nacional,
       (SELECT i.cifra FROM zorva_fin.indice i WHERE i.codigo_indice = c.moeda_estrangeira1) AS cifra_estrangeira1,
       (SELECT i.cifra FROM zorva_fin.indice i WHERE i.codigo_indice = m.moeda1) AS cifra_internacional1,
       (SELECT i.cifra FROM zorva_fin.indice i WHERE i.codigo_indice = m.moeda2) AS cifra_internacional2,
       m.moeda1 AS moeda_internacional1, m.moeda2 AS moeda_internacional2
  FROM zorva.config_zorva c
  LEFT JOIN LATERAL (SELECT max(x.moeda_pagamento) FILTER (WHERE x.n = 1) AS moeda1,
                            max(x.moeda_pagamento) FILTER (WHERE x.n = 2) AS moeda2
                       FROM (SELECT p.moeda_pagamento,
                                    row_number() OVER (ORDER BY p.id_movimento_bancario, p.id_pagamento_titulo) AS n
                               FROM zorva_fin.pagamento_titulo p
                              WHERE p.sequencial_titulo_pagar = :SEQUENCIAL
                                AND p.moeda_pagamento <> c.moeda_nacional) x) m ON true)SQL";

// What the title settled per currency: payments in their payment currency, invoice payments in
// the title's currency when it is the first foreign one, else the national one.
constexpr platform::TextConstant kResumo = uR"SQL(WITH c AS (SELECT /*PRG #4044*/ c.conta_moeda_internacional,
       c.moeda_nacional, c.moeda_estrangeira1, c.moeda_estrangeira2
  FROM zorva.config_zorva c),
pagos AS (SELECT coalesce(p.moeda_pagamento, t.codigo_indice) AS moeda,
                 coalesce(p.valor_liquido, p.valor + coalesce(p.valor_juros, 0) + coalesce(p.valor_multa, 0)
                          - coalesce(p.valor_desconto, 0) - coalesce(p.valor_abatimento, 0)) AS valor,
                 p.id_movimento_bancario, p.id_pagamento_titulo
            FROM zorva_fin.pagamento_titulo p
            JOIN zorva_fin.titulo_pagar t ON t.sequencial_titulo_pagar = p.sequencial_titulo_pagar
           WHERE p.sequencial_titulo_pagar = :SEQUENCIAL
          UNION ALL
          SELECT CASE WHEN t.codigo_indice = c.moeda_estrangeira1 THEN t.codigo_indice ELSE c.moeda_nacional END,
                 coalesce(f.valor_liquido, f.valor + coalesce(f.valor_juros, 0) + coalesce(f.valor_multa, 0)
                          - coalesce(f.valor_desconto, 0) - coalesce(f.valor_abatimento, 0)), NULL, NULL
            FROM zorva_fin.pagamento_fatura f
            JOIN zorva_fin.titulo_pagar t ON t.sequencial_titulo_pagar = f.sequencial_titulo_pagar
           CROSS JOIN c
           WHERE f.sequencial_titulo_pagar = :SEQUENCIAL),
moedas AS (SELECT max(x.moeda) FILTER (WHERE x.n = 1) AS moeda1, max(x.moeda) FILTER (WHERE x.n = 2) AS moeda2
             FROM (SELECT p.moeda_pagamento AS moeda,
                          row_number() OVER (ORDER BY p.id_movimento_bancario, p.id_pagamento_titulo) AS n
                     FROM zorva_fin.pagamento_titulo p CROSS JOIN c
                    WHERE p.sequencial_titulo_pagar = :SEQUENCIAL
                      AND p.moeda_pagamento <> c.moeda_nacional) x),
somas AS (SELECT coalesce(sum(p.valor) FILTER (WHERE p.moeda = c.moeda_nacional), 0) AS nacional,
                 coalesce(sum(p.valor) FILTER (WHERE p.moeda = c.moeda_estrangeira1), 0) AS estrangeira1,
                 coalesce(sum(p.valor) FILTER (WHERE p.moeda = c.moeda_estrangeira2), 0) AS estrangeira2,
                 coalesce(sum(p.valor) FILTER (WHERE p.moeda = m.moeda1), 0) AS internacional1,
                 coalesce(sum(p.valor) FILTER (WHERE p.moeda = m.moeda2), 0) AS internacional2
            FROM c CROSS JOIN moedas m LEFT JOIN pagos p ON true)
SELECT s.nacional AS valor_liquidado_n,
       CASE WHEN coalesce(c.conta_moeda_internacional, 0) = 0
            THEN CASE WHEN s.estrangeira1 = 0 THEN s.internacional1 ELSE s.estrangeira1 END
            ELSE s.internacional1 END AS valor_liquidado1_e,
       CASE WHEN coalesce(c.conta_moeda_internacional, 0) = 0
            THEN CASE WHEN s.estrangeira2 = 0 THEN s.internacional2 ELSE s.estrangeira2 END
            ELSE s.internacional2 END AS valor_liquidado2_e
  FROM c CROSS JOIN somas s)SQL";

// The entry invoices the title pays: its own invoice without due dates, the invoices whose due
// dates point to it, and the invoices of a cattle settlement whose payment line it is (the first
// two never count a settlement's payment line).
constexpr platform::TextConstant kNotaEntrada = uR"SQL(SELECT /*PRG #4044*/ x.sequencial_nota_entrada,
       x.nota_entrada, x.especie, x.serie, x.data_entrada, x.data_emissao,
       CAST(x.sequencial_categoria_entrada AS text) || ' - ' || coalesce(k.descricao, '') AS categoria,
       x.valor_total, x.valor_pago, x.valor_adiantamento, x.ordem_compra
  FROM (SELECT n.sequencial_nota_entrada, n.nota_entrada, n.especie, n.serie, n.data_entrada, n.data_emissao,
               n.sequencial_categoria_entrada, n.valor_total, n.valor_total AS valor_pago,
               CASE WHEN t.origem = 'A' THEN t.valor ELSE 0 END AS valor_adiantamento,
               left(zorva_mat.pkg_ordem_compra_entregue__concatena_ordem_compra(n.sequencial_nota_entrada), 250)
                 AS ordem_compra
          FROM zorva_fin.titulo_pagar t
          JOIN zorva_mat.nota_entrada n ON n.sequencial_nota_entrada = t.sequencial_nota_entrada
         WHERE t.sequencial_titulo_pagar = :SEQUENCIAL
           AND NOT EXISTS (SELECT 1 FROM zorva_mat.vencimentos_nota v
                            WHERE v.sequencial_nota_entrada = n.sequencial_nota_entrada)
           AND NOT EXISTS (SELECT 1 FROM zorva_pec.acerto_forma_pagamento a
                            WHERE a.sequencial_titulo_pagar = t.sequencial_titulo_pagar)
        UNION ALL
        SELECT n.sequencial_nota_entrada, n.nota_entrada, n.especie, n.serie, n.data_entrada, n.data_emissao,
               n.sequencial_categoria_entrada, n.valor_total, coalesce(v.valor_pago, 0),
               (SELECT coalesce(sum(w.valor_pago), 0)
                  FROM zorva_mat.vencimentos_nota w
                  JOIN zorva_fin.titulo_pagar ad ON ad.sequencial_titulo_pagar = w.sequencial_titulo_pagar
                 WHERE w.sequencial_nota_entrada = n.sequencial_nota_entrada
                   AND ad.origem = 'A'),
               left(zorva_mat.pkg_ordem_compra_entregue__concatena_ordem_compra(n.sequencial_nota_entrada), 250)
          FROM zorva_mat.vencimentos_nota v
          JOIN zorva_mat.nota_entrada n ON n.sequencial_nota_entrada = v.sequencial_nota_entrada
         WHERE v.sequencial_titulo_pagar = :SEQUENCIAL
           AND NOT EXISTS (SELECT 1 FROM zorva_pec.acerto_forma_pagamento a
                            WHERE a.sequencial_titulo_pagar = v.sequencial_titulo_pagar)
        UNION ALL
        SELECT n.sequencial_nota_entrada, n.nota_entrada, n.especie, n.serie, n.data_entrada, n.data_emissao,
               n.sequencial_categoria_entrada, n.valor_total, n.valor_total, a.valor_adiantamento,
               CAST(a.id_ordem_compra_gado AS text) || ' - ' || to_char(a.data, 'DD/MM/YYYY')
          FROM zorva_pec.acerto_forma_pagamento f
          JOIN zorva_pec.acerto a ON a.id_acerto = f.id_acerto
          JOIN zorva_pec.acerto_nota_fiscal anf ON anf.id_acerto = a.id_acerto
          JOIN zorva_mat.nota_entrada n ON n.sequencial_nota_entrada = anf.sequencial_nota_entrada
         WHERE f.sequencial_titulo_pagar = :SEQUENCIAL) x
  LEFT JOIN zorva_mat.categoria_nota_entrada k ON k.sequencial_categoria_entrada = x.sequencial_categoria_entrada
 ORDER BY x.data_entrada, x.sequencial_nota_entrada)SQL";

// An advance's value, what compensated it, what was reimbursed and the balance. Every source but
// the payments by the advance asks for an approved or pending advance with a cost row on an
// existing expense item (the occurrence's source: any cost row) and no trip advance.
constexpr platform::TextConstant kTotal = uR"SQL(SELECT /*PRG #4044*/ max(t.valor) AS valor_titulo,
       coalesce(sum(m.compensado), 0) AS compensado, coalesce(sum(m.ressarcido), 0) AS ressarcido,
       max(t.valor) - (coalesce(sum(m.compensado), 0) + coalesce(sum(m.ressarcido), 0)) AS saldo
  FROM zorva_fin.titulo_pagar t
  CROSS JOIN LATERAL (
    SELECT t.origem = 'A' AND coalesce(t.situacao_aprovacao, 'N') <> 'R'
           AND NOT EXISTS (SELECT 1 FROM zorva_ven.adiantamento_viagem av
                             JOIN zorva_fin.adiantamento_fornecedor af
                               ON af.sequencial_adiantamento_fornecedor = av.sequencial_adiantamento_fornecedor
                            WHERE af.sequencial_titulo_pagar = t.sequencial_titulo_pagar) AS base,
           EXISTS (SELECT 1 FROM zorva_fin.custo_titulo_pagar c
                     JOIN zorva_ger.empenho e ON e.codigo_empenho = c.codigo_empenho
                    WHERE c.sequencial_titulo_pagar = t.sequencial_titulo_pagar) AS custo_empenho,
           EXISTS (SELECT 1 FROM zorva_fin.custo_titulo_pagar c
                    WHERE c.sequencial_titulo_pagar = t.sequencial_titulo_pagar) AS custo,
           EXISTS (SELECT 1 FROM zorva_mat.vencimentos_nota v
                    WHERE v.sequencial_titulo_pagar = t.sequencial_titulo_pagar) AS vencimentos,
           EXISTS (SELECT 1 FROM zorva_fin.adiantamento_fornecedor af
                     JOIN zorva_fin.adiantamento_resarcimento ar
                       ON ar.sequencial_adiantamento_fornecedor = af.sequencial_adiantamento_fornecedor
                    WHERE af.sequencial_titulo_pagar = t.sequencial_titulo_pagar) AS ressarcimentos) k
  CROSS JOIN LATERAL (
    SELECT 0 AS compensado, r.valor - zorva_fin.pkg_titulo_receber__valor_aberto(r.sequencial_titulo_receber)
             AS ressarcido
      FROM zorva_fin.adiantamento_fornecedor af
      JOIN zorva_fin.adiantamento_resarcimento ar
        ON ar.sequencial_adiantamento_fornecedor = af.sequencial_adiantamento_fornecedor
      JOIN zorva_fin.titulo_receber r ON r.sequencial_titulo_receber = ar.sequencial_titulo_receber
     WHERE af.sequencial_titulo_pagar = t.sequencial_titulo_pagar AND k.base AND k.custo_empenho
    UNION ALL
    SELECT coalesce(v.valor_pago, 0), 0
      FROM zorva_mat.vencimentos_nota v
     WHERE v.sequencial_titulo_pagar = t.sequencial_titulo_pagar AND k.base AND k.custo_empenho
    UNION ALL
    SELECT t.valor - (SELECT coalesce(sum(v.valor_pago), 0) FROM zorva_mat.vencimentos_nota v
                       WHERE v.sequencial_titulo_pagar = t.sequencial_titulo_pagar), 0
     WHERE k.base AND k.custo
       AND EXISTS (SELECT 1 FROM zorva_fin.historico_ocorrencia h
                     JOIN zorva_fin.parametros p ON p.codigo_empresa = t.codigo_empresa
                    WHERE h.sequencial_titulo_pagar = t.sequencial_titulo_pagar
                      AND h.id_ocorrencia_pagar = p.ocorrencia_adiantamento)
    UNION ALL
    SELECT least(n.valor_total, t.valor), 0
      FROM zorva_mat.nota_entrada n
     WHERE n.sequencial_nota_entrada = t.sequencial_nota_entrada AND NOT k.vencimentos AND k.base AND k.custo_empenho
    UNION ALL
    SELECT pa.valor_pago, 0
      FROM zorva_fin.pagamento_tit_com_adiantamento pa
     WHERE pa.sequencial_titulo_adiantamento = t.sequencial_titulo_pagar
    UNION ALL
    SELECT 0, 0
     WHERE t.sequencial_nota_entrada IS NULL AND NOT k.ressarcimentos AND k.base AND k.custo_empenho) m
 WHERE t.sequencial_titulo_pagar = :SEQUENCIAL
HAVING count(*) > 0)SQL";

// The titles an advance paid.
constexpr platform::TextConstant kTipoBaixa = uR"SQL(SELECT /*PRG #4044*/ pa.sequencial_titulo_pagar AS chave,
       t.numero_titulo, coalesce(f.razao_social, c.razao_social) AS fornecedor, pa.data_baixa, pa.valor_pago
  FROM zorva_fin.pagamento_tit_com_adiantamento pa
  JOIN zorva_fin.titulo_pagar t ON t.sequencial_titulo_pagar = pa.sequencial_titulo_pagar
  LEFT JOIN zorva_mat.fornecedor f ON f.codigo_fornecedor = t.codigo_fornecedor
  LEFT JOIN zorva_fin.cliente c ON c.codigo_cliente = t.codigo_cliente
 WHERE pa.sequencial_titulo_adiantamento = :SEQUENCIAL
 ORDER BY pa.data_baixa, pa.sequencial_titulo_pagar)SQL";

// The left joins keep a history row in the list even when its electronic payment or modality row
// no longer exists; the columns taken from it are then null. MODALIDADE turns null as a whole
// without a modality, since concatenation with null gives null. A return letter other than E, O, R
// or F also shows as null. Newest comes first, and the history id settles equal dates.
constexpr platform::TextConstant kCancelamentoPagFor = uR"SQL(SELECT /*PRG #4044*/
       pe.id_pagamento_eletronico AS chave, pe.numero_pagamento, pe.data_pagamento,
       m.modalidade_pagamento || ' - ' || coalesce(m.descricao_modalidade, '') AS modalidade,
       CASE h.retorno WHEN 'E' THEN 'Enviado' WHEN 'O' THEN 'OK' WHEN 'R' THEN 'Rejeitado'
                      WHEN 'F' THEN 'Finalizado' END AS retorno,
       h.data_baixa, h.usuario, h.data
  FROM zorva_fin.historico_cancelamento_pagfor h
  LEFT JOIN zorva_fin.pagamento_eletronico pe ON pe.id_pagamento_eletronico = h.id_pagamento_eletronico
  LEFT JOIN zorva_fin.titulo_pagar_modalidade m ON m.id_titulo_pagar_modalidade = h.id_titulo_pagar_modalidade
 WHERE h.sequencial_titulo_pagar = :SEQUENCIAL
 ORDER BY h.data DESC, h.id_historico_cancelamento_pagfor DESC)SQL";

// The conversion the title took part in (its first), its origin and destination titles.
constexpr platform::TextConstant kConversaoOrigem = uR"SQL(SELECT /*PRG #4044*/ t.codigo_empresa_local AS local,
       t.codigo_empresa AS empresa, t.sequencial_titulo_pagar AS chave, e.codigo_especie AS esp,
       t.numero_titulo, t.data_emissao, t.data_vencimento, i.valor
  FROM zorva_fin.item_conversao_pagar i
  JOIN zorva_fin.titulo_pagar t ON t.sequencial_titulo_pagar = i.sequencial_titulo_pagar
  LEFT JOIN zorva_fin.especie_titulo e ON e.sequencial_especie_titulo = t.sequencial_especie_titulo
 WHERE i.tipo = 'O'
   AND i.sequencial_conversao = (SELECT min(x.sequencial_conversao) FROM zorva_fin.item_conversao_pagar x
                                  WHERE x.sequencial_titulo_pagar = :SEQUENCIAL)
 ORDER BY t.sequencial_titulo_pagar)SQL";
// The same lowest conversion number as in kConversaoOrigem must be used here, or the two grids
// would show different conversions: a title in conversions 12 and 30 shows 12 in both. VALOR is
// the title's own value here, while the origin statement takes the value of the conversion item.
// The conversion's number, date and value repeat on every row, so the header of the tab can read
// them from whichever row is current.
constexpr platform::TextConstant kConversaoDestino = uR"SQL(SELECT /*PRG #4044*/ t.codigo_empresa_local AS local,
       t.codigo_empresa AS empresa, t.sequencial_titulo_pagar AS chave, e.codigo_especie AS esp,
       t.numero_titulo, t.data_emissao, t.data_vencimento, t.valor,
       c.sequencial_conversao AS conversao, c.data AS data_conversao, c.valor AS valor_conversao
  FROM zorva_fin.item_conversao_pagar i
  JOIN zorva_fin.titulo_pagar t ON t.sequencial_titulo_pagar = i.sequencial_titulo_pagar
  LEFT JOIN zorva_fin.conversao_titulo_pagar c ON c.sequencial_conversao = i.sequencial_conversao
  LEFT JOIN zorva_fin.especie_titulo e ON e.sequencial_especie_titulo = t.sequencial_especie_titulo
 WHERE i.tipo = 'D'
   AND i.sequencial_conversao = (SELECT min(x.sequencial_conversao) FROM zorva_fin.item_conversao_pagar x
                                  WHERE x.sequencial_titulo_pagar = :SEQUENCIAL)
 ORDER BY t.sequencial_titulo_pagar)SQL";

// The advance titles that paid this one.
constexpr platform::TextConstant kTitulosAdiantamento = uR"SQL(SELECT /*PRG #4044*/
       pa.sequencial_titulo_adiantamento AS chave, a.numero_titulo, a.valor AS valor_titulo, pa.data_baixa,
       coalesce(f.razao_social, c.razao_social) AS fornecedor, pa.valor_pago
  FROM zorva_fin.pagamento_tit_com_adiantamento pa
  JOIN zorva_fin.titulo_pagar a ON a.sequencial_titulo_pagar = pa.sequencial_titulo_adiantamento
  LEFT JOIN zorva_mat.fornecedor f ON f.codigo_fornecedor = a.codigo_fornecedor
  LEFT JOIN zorva_fin.cliente c ON c.codigo_cliente = a.codigo_cliente
 WHERE pa.sequencial_titulo_pagar = :SEQUENCIAL
 ORDER BY pa.data_baixa, pa.sequencial_titulo_adiantamento)SQL";

// The document id is compared with the payable's key, so the type test on 'P' has to stay beside
// it: it is what limits the rows to one kind of document. Cancellations made at the same moment
// are ordered by their own id, newest first.
constexpr platform::TextConstant kCancelamentoBaixa = uR"SQL(SELECT /*PRG #4044*/ h.data_criacao AS cancelamento,
       h.usuario, h.data_baixa AS baixa, h.valor
  FROM zorva_fin.historico_cancelamento_liquida h
 WHERE h.tipo = 'P'
   AND h.id_documento = :SEQUENCIAL
 ORDER BY h.data_criacao DESC, h.id_historico_cancelamento DESC)SQL";

// The creation of the title is made up as a first row: ORDEM 0 puts it ahead of the approval rows,
// which carry 1. After it the rows follow the key of the approval, and the date matters just
// between equal keys. A type that is null or not in the list falls to ELSE and reads 'Pendente'.
// The zero is cast to numeric to give the key column of the union an explicit type.
constexpr platform::TextConstant kHistoricoAprovacao = uR"SQL(SELECT /*PRG #4044*/ x.tipo, x.usuario, x.data
  FROM (SELECT 'Criação' AS tipo, t.usuario_criacao AS usuario, t.data_criacao AS data, 0 AS ordem,
               CAST(0 AS numeric) AS chave
          FROM zorva_fin.titulo_pagar t
         WHERE t.sequencial_titulo_pagar = :SEQUENCIAL
        UNION ALL
        SELECT CASE a.tipo WHEN 'V' THEN 'Visto' WHEN 'A' THEN 'Aprovação' WHEN 'R' THEN 'Redirecionada'
                           WHEN 'N' THEN 'Não Aprovado' ELSE 'Pendente' END,
               a.usuario, a.data, 1, a.id_titulo_pagar_aprovacao
          FROM zorva_fin.titulo_pagar_aprovacao a
         WHERE a.sequencial_titulo_pagar = :SEQUENCIAL) x
 ORDER BY x.ordem, x.chave, x.data)SQL";

// The approval levels of the title's company (of every company for none); an empty one counts 1.
constexpr platform::TextConstant kNiveisAprovacao = uR"SQL(SELECT /*PRG #4044*/
       max(coalesce(p.qtde_aprovacao_financeira, 1))
  FROM zorva_fin.parametros p
 WHERE coalesce(CAST(:CODIGO_EMPRESA AS numeric), 0) = 0
    OR p.codigo_empresa = CAST(:CODIGO_EMPRESA AS numeric))SQL";

} // namespace

// The list pairs each complete statement above with its constant's name. kFiltroSemModalidade
// stays out because it is a bare condition that can't run alone, and kBaixa is entered with its
// marker still in place, which the database reads as an ordinary comment. The names are plain
// strings, so renaming a constant means changing both halves of its pair.
ZORVA_SQL_UNIT({"kBaixa", kBaixa}, {"kConfigZorva", kConfigZorva}, {"kResumo", kResumo}, {"kNotaEntrada", kNotaEntrada},
               {"kTotal", kTotal}, {"kTipoBaixa", kTipoBaixa}, {"kCancelamentoPagFor", kCancelamentoPagFor},
               {"kConversaoOrigem", kConversaoOrigem}, {"kConversaoDestino", kConversaoDestino},
               {"kTitulosAdiantamento", kTitulosAdiantamento}, {"kCancelamentoBaixa", kCancelamentoBaixa},
               {"kHistoricoAprovacao", kHistoricoAprovacao}, {"kNiveisAprovacao", kNiveisAprovacao});

namespace {

// The format of the payment history, the advance totals and the labels filled through dinheiro.
// The zeros at the end force one whole digit and two decimals, so a value of nothing is written as
// 0.00 instead of a blank.
constexpr platform::TextConstant kFormatoValor = u"##,###,##0.00";
// Used for the currency summary and the entry invoices, including the footer sum of the invoice
// grid, so that a column and its total are written alike.
constexpr platform::TextConstant kFormatoNota = u",0.00";
// Two sections parted by a semicolon: the first writes positive amounts, the second negative ones
// with a minus sign of its own. The conversion and advance title tabs use it.
constexpr platform::TextConstant kFormatoSinal = u",0.00;-,0.00";

// The money columns of a dataset in one format at each opening.
void formatos(Query *q, std::initializer_list<const char *> campos, const QString &formato)
{
    // The handler runs long after this call has returned, so it must own its list. The array
    // behind an initializer_list ends with the call, hence the copy into a QList; the pointers in
    // it stay valid because the callers pass string literals. Don't pass names built at run time
    // here. The assignment also takes the place of an earlier afterOpen handler of the query.
    q->afterOpen = [campos = QList<const char *>(campos), formato](platform::db::Dataset &d) {
        // Names are looked up anew at each opening and one that the result doesn't have is
        // skipped, so a statement that loses a column doesn't stop the tab from opening.
        for (const char *c : campos)
            if (Field *f = d.findField(QString::fromLatin1(c)))
                f->setDisplayFormat(formato);
    };
}

// Moves a history query to another title: close, bind the key, open. It serves the statements
// whose one parameter is SEQUENCIAL, even where the name occurs several times, as in kNotaEntrada
// with its three branches. Q_Baixa also needs HOJE and therefore goes through ReabreBaixa instead.
void reabre(Query *q, qint64 chave)
{
    // The query has to be closed first: it may still hold the rows of the title shown before, and
    // the new key takes effect at the next opening.
    q->close();
    q->paramByName(QStringLiteral("SEQUENCIAL")).setValue(chave);
    q->open();
}

// Text for the plain labels of the national currency panel, which have no field behind them. It
// shares the format of the Q_Baixa columns, so a figure looks the same in the grid and in the
// panel below it.
QString dinheiro(const Currency &v)
{
    return platform::formatCurrency(kFormatoValor, v);
}

} // namespace

// ---- construction -----------------------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe::ConstroiHistorico()
{
    // Creates one query with its data source and stores both in the members passed by reference.
    // The name of the source is derived from the query's: "Q_Baixa" loses its first two characters
    // and becomes "DS_Baixa", so a name given here has to start with a prefix of two characters.
    // Both objects are children of the form, which deletes them.
    auto consulta = [this](Query *&q, DataSource *&d, const char *nome, const QString &sql) {
        q = new Query(this);
        q->setObjectName(QString::fromLatin1(nome));
        q->setSql(sql);
        d = new DataSource(this);
        d->setObjectName(QStringLiteral("DS_") + QString::fromLatin1(nome).mid(2));
        d->setDataSet(q);
    };
    // The text set here is a starting point: ReabreBaixa and TotalBaixadoSemModalidade set the SQL
    // again before they open the query, as the second one alters it.
    consulta(Q_Baixa, DS_Baixa, "Q_Baixa", kBaixa);
    formatos(
        Q_Baixa,
        {"ACRESCIMOS", "DESCONTOS", "VALOR_LIQUIDO", "VALOR_BRUTO", "VALOR_COTACAO", "VALOR_ABERTO", "VALOR_LIQUIDADO"},
        kFormatoValor);
    // No data source is made for this one, since no control is bound to it. AjustaMoedasHistorico
    // opens it and reads its single row directly.
    Q_ConfigZorva = new Query(this);
    Q_ConfigZorva->setObjectName(QStringLiteral("Q_ConfigZorva"));
    Q_ConfigZorva->setSql(kConfigZorva);
    // The summary's amounts are copied into labels by AjustaMoedasHistorico and into the printout
    // by CriaHistoricoPagamento; both turn an empty result into zero.
    consulta(Q_Resumo, DS_Resumo, "Q_Resumo", kResumo);
    formatos(Q_Resumo, {"VALOR_LIQUIDADO_N", "VALOR_LIQUIDADO1_E", "VALOR_LIQUIDADO2_E"}, kFormatoNota);
    consulta(Q_NotaEntrada, DS_NotaEntrada, "Q_NotaEntrada", kNotaEntrada);
    formatos(Q_NotaEntrada, {"VALOR_TOTAL", "VALOR_PAGO", "VALOR_ADIANTAMENTO"}, kFormatoNota);
    consulta(Q_Total, DS_Total, "Q_Total", kTotal);
    formatos(Q_Total, {"VALOR_TITULO", "COMPENSADO", "RESSARCIDO", "SALDO"}, kFormatoValor);
    consulta(Q_TipoBaixa, DS_TipoBaixa, "Q_TipoBaixa", kTipoBaixa);
    formatos(Q_TipoBaixa, {"VALOR_PAGO"}, kFormatoValor);
    // No call to formatos follows, because this statement returns no money column. The same holds
    // for Q_HistoricoAprovacao below.
    consulta(Q_CancelamentoPagFor, DS_CancelamentoPagFor, "Q_CancelamentoPagFor", kCancelamentoPagFor);
    consulta(Q_ConversaoOrigem, DS_ConversaoOrigem, "Q_ConversaoOrigem", kConversaoOrigem);
    formatos(Q_ConversaoOrigem, {"VALOR"}, kFormatoSinal);
    consulta(Q_ConversaoDestino, DS_ConversaoDestino, "Q_ConversaoDestino", kConversaoDestino);
    formatos(Q_ConversaoDestino, {"VALOR", "VALOR_CONVERSAO"}, kFormatoSinal);
    consulta(Q_TitulosAdiantamento, DS_TitulosAdiantamento, "Q_TitulosAdiantamento", kTitulosAdiantamento);
    formatos(Q_TitulosAdiantamento, {"VALOR_TITULO", "VALOR_PAGO"}, kFormatoSinal);
    consulta(Q_CancelamentoBaixa, DS_CancelamentoBaixa, "Q_CancelamentoBaixa", kCancelamentoBaixa);
    formatos(Q_CancelamentoBaixa, {"VALOR"}, kFormatoValor);
    consulta(Q_HistoricoAprovacao, DS_HistoricoAprovacao, "Q_HistoricoAprovacao", kHistoricoAprovacao);

    // The foreign currency and rate fields come from the data source of the list form. The parent
    // is preferred, so that the detail follows the list that opened it; the global form is used
    // when the parent is of another class. With neither of them ds is null.
    auto *dono = qobject_cast<TF_Titulo_Pagar *>(parent());
    DataSource *ds = dono ? dono->DS_TituloPagar : (F_Titulo_Pagar ? F_Titulo_Pagar->DS_TituloPagar : nullptr);
    // All the history grids are built through this helper, which makes them read-only: the tabs
    // show what other operations recorded and offer no editing. The grid member is passed by
    // reference because make fills it.
    auto grade = [this](DBGrid *&g, const char *nome, DataSource *d) {
        return make(g, QString::fromLatin1(nome), dataSource(d), readOnly());
    };
    // One line of the national currency panel: a caption and a right-aligned amount, both 110 wide
    // so that the figures of successive lines stand under each other. Both labels are handed back,
    // as a line is hidden or renamed later through the two together.
    auto linha = [](QLabel *&rotulo, const char *nomeRotulo, const char *texto, QLabel *&valor, const char *nomeValor) {
        return Row{noMargins(),
                   make(rotulo, QString::fromLatin1(nomeRotulo), text(QString::fromUtf8(texto)), fixedWidth(110)),
                   make(valor, QString::fromLatin1(nomeValor), fixedWidth(110),
                        [](QLabel *l) { l->setAlignment(Qt::AlignRight | Qt::AlignVCenter); })};
    };

    // "Histórico Pagamento".
    b_Imprime = new SpeedButton(QStringLiteral("Im&prime"), TabHistoricoPagamento, QStringLiteral("b_Imprime"),
                                QStringLiteral("Imprime o histórico de pagamento"));
    // The legend's labels are kept in local variables because no later step changes them; the
    // other labels of this tab are members, since AjustaMoedasHistorico and the printout use them
    // again.
    QLabel *legendaEstorno = nullptr, *legendaLiquidacao = nullptr;
    // The grid takes the spare height and the panels sit in one row below it. They are fed in two
    // ways: the national amounts are plain labels written by AjustaMoedasHistorico, while the rate
    // and foreign panels are bound to ds and follow the record of the list. A change to a national
    // figure therefore needs that method to run again, and a change to a foreign one doesn't.
    Column{
        margins(4, 4, 4, 4), spacing(4), grow(grade(DBGrid_Baixa, "DBGrid_Baixa", DS_Baixa)),
        Row{noMargins(), spacing(6),
            panel(make(Panel_Legenda, "Panel_Legenda", title(QStringLiteral("Legenda"))),
                  Column{margins(6, 2, 6, 2),
                         make(legendaLiquidacao, "Label_Liquidacao", text(QStringLiteral("Liquidação"))),
                         make(legendaEstorno, "Label_Estorno", text(QStringLiteral("Estorno")), bold(),
                              [](QLabel *l) { l->setStyleSheet(QStringLiteral("color: red")); }),
                         stretch()}),
            panel(
                make(Panel_MoedaNacional, "Panel_MoedaNacional", title(QStringLiteral("Moeda Nacional"))),
                Column{margins(6, 2, 6, 2), spacing(1),
                       linha(Label_Original, "Label_Original", "Original", Valor_Original, "Valor_Original"),
                       linha(Label_Atualizado, "Label_Atualizado", "Atualizado", Valor_Atualizado, "Valor_Atualizado"),
                       linha(Label_LiquidadoN, "Label_LiquidadoN", "Liquidado", Valor_LiquidadoN, "Valor_LiquidadoN"),
                       linha(Label_Liquidado1, "Label_Liquidado1", "Liquidado", Valor_Liquidado1, "Valor_Liquidado1"),
                       linha(Label_Liquidado2, "Label_Liquidado2", "Liquidado", Valor_Liquidado2, "Valor_Liquidado2"),
                       linha(Label_EmAberto, "Label_EmAberto", "Em Aberto", Valor_EmAberto, "Valor_EmAberto"),
                       stretch()}),
            panel(make(Panel_Cotacao, "Panel_Cotacao", title(QStringLiteral("Cotação"))),
                  Column{margins(6, 2, 6, 2), spacing(1),
                         make(DBText_ValorCambio, "DBText_ValorCambio", construcao_detalhe::Liga(ds, "VALOR_CAMBIO"),
                              fixedWidth(100)),
                         make(DBText_CotacaoHoje, "DBText_CotacaoHoje", construcao_detalhe::Liga(ds, "COTACAO_HOJE"),
                              fixedWidth(100)),
                         stretch()}),
            panel(make(Panel_MoedaEstrangeira, "Panel_MoedaEstrangeira", title(QStringLiteral("US$"))),
                  Column{margins(6, 2, 6, 2), spacing(1),
                         make(DBText_ValorTotalME, "DBText_ValorTotalME", construcao_detalhe::Liga(ds, "VALOR_TOTAL"),
                              fixedWidth(100)),
                         make(DBText_ValorAtualizadoME, "DBText_ValorAtualizadoME",
                              construcao_detalhe::Liga(ds, "VALOR_ATUALIZADO_DOLAR"), fixedWidth(100)),
                         make(DBText_ValorLiquidoME, "DBText_ValorLiquidoME",
                              construcao_detalhe::Liga(ds, "VALOR_LIQUIDO_DOLAR"), fixedWidth(100)),
                         stretch()}),
            stretch(), Column{noMargins(), b_Imprime, stretch()}}}
        .attachTo(TabHistoricoPagamento);
    b_Imprime->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Column description shared by the grids built below: field name, caption and width. The field
    // name is plain Latin text and the caption is UTF-16, as the captions carry accents; the two
    // are converted by different functions when a column is added.
    struct Coluna {
        const char *campo;
        const char16_t *titulo;
        int largura;
    };
    // VALOR_ABERTO and VALOR_LIQUIDADO get no column here because they repeat the same figure on
    // every row. The open value is shown once, in the panel below the grid.
    for (const Coluna &c :
         {Coluna{"CONCILIADO", u"Conc.", 36}, Coluna{"DATA", u"Data", 80}, Coluna{"CODIGO_TIPO_BAIXA", u"Tipo", 40},
          Coluna{"CIFRA", u"Moeda", 50}, Coluna{"VALOR_BRUTO", u"Bruto", 90}, Coluna{"ACRESCIMOS", u"Acréscimos", 80},
          Coluna{"DESCONTOS", u"Descontos", 80}, Coluna{"VALOR_LIQUIDO", u"Líquido", 90},
          Coluna{"VALOR_COTACAO", u"Cotação", 70}, Coluna{"CODIGO_BANCO", u"Banco", 50},
          Coluna{"CODIGO_AGENCIA", u"Agência", 60}, Coluna{"NUMERO_CONTA", u"Conta", 80},
          Coluna{"SITUACAO", u"Situação", 140}, Coluna{"DOCUMENTO", u"Documento", 160},
          Coluna{"OBSERVACAO", u"Observações", 200}, Coluna{"USUARIO", u"Usuário", 100},
          Coluna{"DATA_CRIACAO", u"Data Criação", 130}})
        DBGrid_Baixa->addColumn(QString::fromLatin1(c.campo), QString::fromUtf16(c.titulo), c.largura);
    // Painting covers rows other than the current one, so the value is read by row number and the
    // cursor isn't moved. The field is looked up at each paint and may be null while the query has
    // no fields yet. Selection is tested first: a selected reversal is white on the highlight, not
    // red, and regains its red when the selection moves on. The red matches the "Estorno" entry of
    // the legend.
    DBGrid_Baixa->onDrawCell = [this](int r, const DBGridColumn &, CellStyle &s) {
        const Field *f = Q_Baixa->findField(QStringLiteral("ESTORNO"));
        const bool estorno = f && Q_Baixa->valueAt(r, *f).toInt() == 1;
        s.foreground = s.selected ? QColor(Qt::white) : estorno ? QColor(Qt::red) : QColor(Qt::black);
    };
    PopupMenu_Baixa = new PopupMenu(this, QStringLiteral("PopupMenu_Baixa"));
    // The menu item leads to the same printing as the button, and its handler asks the button
    // whether printing is allowed.
    Imprime1 = PopupMenu_Baixa->addItem(QStringLiteral("Imprime"), QStringLiteral("Imprime1"),
                                        QKeySequence(QStringLiteral("Ctrl+P")));
    PopupMenu_Baixa->attachTo(DBGrid_Baixa);

    // "Nota Entrada" / "Compensação".
    b_Vencimentos = new SpeedButton(QStringLiteral("&Vencimentos"), TabNotaEntrada, QStringLiteral("b_Vencimentos"),
                                    QStringLiteral("Vencimentos da nota de entrada"));
    b_Anexos = new SpeedButton(QStringLiteral(" &Anexos"), TabNotaEntrada, QStringLiteral("b_Anexos"),
                               QStringLiteral("Anexos da nota de entrada"));
    for (SpeedButton *b : {b_Vencimentos, b_Anexos})
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // A bound amount of fixed width, for the advance totals here and for the conversion header
    // further down. The value follows the current row of the source it is given, with no code to
    // refresh it.
    auto total = [](DBText *&t, const char *nome, DataSource *d, const char *campo) {
        return make(t, QString::fromLatin1(nome), construcao_detalhe::Liga(d, campo), fixedWidth(110));
    };
    // One tab serves two purposes. The totals panel and the "Tipo Baixa" box belong to advances,
    // and AbreHistorico shows or hides them for each title; for an ordinary title the invoice box
    // has the tab to itself.
    Column{margins(4, 4, 4, 4), spacing(4),
           panel(make(Panel_TotalAdiantamento, "Panel_TotalAdiantamento"),
                 Row{noMargins(), spacing(6), construcao_detalhe::Rotulo("Label_ValorTituloAd", "Valor Título"),
                     total(DBText_ValorTituloAd, "DBText_ValorTituloAd", DS_Total, "VALOR_TITULO"),
                     construcao_detalhe::Rotulo("Label_Compensado", "Compensado"),
                     total(DBText_Compensado, "DBText_Compensado", DS_Total, "COMPENSADO"),
                     construcao_detalhe::Rotulo("Label_Ressarcido", "Ressarcido"),
                     total(DBText_Ressarcido, "DBText_Ressarcido", DS_Total, "RESSARCIDO"),
                     construcao_detalhe::Rotulo("Label_Saldo", "Saldo"),
                     total(DBText_Saldo, "DBText_Saldo", DS_Total, "SALDO"), stretch()}),
           grow(panel(make(GroupBox_NotaEntrada, "GroupBox_NotaEntrada", title(QStringLiteral("Notas de Entrada"))),
                      Column{margins(4, 2, 4, 4), spacing(3),
                             grow(grade(DBGrid_NotaEntrada, "DBGrid_NotaEntrada", DS_NotaEntrada)),
                             Row{noMargins(), stretch(), b_Vencimentos, b_Anexos}})),
           grow(panel(make(GroupBox_TipoBaixa, "GroupBox_TipoBaixa", title(QStringLiteral("Tipo Baixa"))),
                      Column{margins(4, 2, 4, 4), grow(grade(DBGrid_TipoBaixa, "DBGrid_TipoBaixa", DS_TipoBaixa))}))}
        .attachTo(TabNotaEntrada);
    for (const Coluna &c :
         {Coluna{"NOTA_ENTRADA", u"Nota Entrada", 80}, Coluna{"ESPECIE", u"Espécie", 50}, Coluna{"SERIE", u"Série", 40},
          Coluna{"DATA_ENTRADA", u"Data Entrada", 80}, Coluna{"DATA_EMISSAO", u"Data Emissão", 80},
          Coluna{"CATEGORIA", u"Categoria", 200}, Coluna{"VALOR_TOTAL", u"Valor Total", 90},
          Coluna{"VALOR_PAGO", u"Valor Pago", 90}, Coluna{"VALOR_ADIANTAMENTO", u"Valor Adiantamento", 110},
          Coluna{"ORDEM_COMPRA", u"Ordem Compra", 200}})
        DBGrid_NotaEntrada->addColumn(QString::fromLatin1(c.campo), QString::fromUtf16(c.titulo), c.largura);
    // The footer adds the part that this title pays, not the totals of the invoices. With two
    // invoices of 1,000.00 and 500.00, of which the due dates of this title pay 400.00 and 500.00,
    // the grid shows both totals and the footer gives 900.00.
    DBGrid_NotaEntrada->addSummary(QStringLiteral("VALOR_PAGO"), SummaryKind::Sum, kFormatoNota);
    for (const Coluna &c : {Coluna{"CHAVE", u"Chave", 70}, Coluna{"NUMERO_TITULO", u"Número", 110},
                            Coluna{"FORNECEDOR", u"Fornecedor", 260}, Coluna{"DATA_BAIXA", u"Data Baixa", 90},
                            Coluna{"VALOR_PAGO", u"Valor Pago", 100}})
        DBGrid_TipoBaixa->addColumn(QString::fromLatin1(c.campo), QString::fromUtf16(c.titulo), c.largura);
    // Sum of what the advance paid on other titles. These payments are also one of the sources of
    // the compensated amount in kTotal, so the two figures agree when the advance has no other
    // compensation.
    DBGrid_TipoBaixa->addSummary(QStringLiteral("VALOR_PAGO"), SummaryKind::Sum, kFormatoValor);
    PopupMenu_NotaEntrada = new PopupMenu(this, QStringLiteral("PopupMenu_NotaEntrada"));
    // The item and its Alt+V shortcut call the same handler as the "Vencimentos" button.
    Vencimentos1 = PopupMenu_NotaEntrada->addItem(QStringLiteral("&Vencimentos"), QStringLiteral("Vencimentos1"),
                                                  QKeySequence(QStringLiteral("Alt+V")));
    PopupMenu_NotaEntrada->attachTo(DBGrid_NotaEntrada);

    // "Histórico Cancelamento PagFor".
    Column{margins(4, 4, 4, 4),
           grow(grade(DBGrid_CancelamentoPagFor, "DBGrid_CancelamentoPagFor", DS_CancelamentoPagFor))}
        .attachTo(TabCancelamentoPagFor);
    // The field names must match the aliases of kCancelamentoPagFor. DATA_PAGAMENTO belongs to the
    // electronic payment, while DATA_BAIXA and DATA come from the cancellation history itself.
    for (const Coluna &c : {Coluna{"CHAVE", u"Chave", 70}, Coluna{"NUMERO_PAGAMENTO", u"Número Pagamento", 110},
                            Coluna{"DATA_PAGAMENTO", u"Data Pagamento", 100}, Coluna{"MODALIDADE", u"Modalidade", 220},
                            Coluna{"RETORNO", u"Retorno", 80}, Coluna{"DATA_BAIXA", u"Data Baixa", 90},
                            Coluna{"USUARIO", u"Usuário", 100}, Coluna{"DATA", u"Data", 130}})
        DBGrid_CancelamentoPagFor->addColumn(QString::fromLatin1(c.campo), QString::fromUtf16(c.titulo), c.largura);

    // "Conversão".
    Column{margins(4, 4, 4, 4), spacing(4),
           Row{noMargins(), spacing(6), construcao_detalhe::Rotulo("Label_Conversao", "Conversão"),
               total(DBText_Conversao, "DBText_Conversao", DS_ConversaoDestino, "CONVERSAO"),
               construcao_detalhe::Rotulo("Label_DataConversao", "Data"),
               total(DBText_DataConversao, "DBText_DataConversao", DS_ConversaoDestino, "DATA_CONVERSAO"),
               construcao_detalhe::Rotulo("Label_ValorConversao", "Valor"),
               total(DBText_ValorConversao, "DBText_ValorConversao", DS_ConversaoDestino, "VALOR_CONVERSAO"),
               stretch()},
           grow(panel(make(GroupBox_Origem, "GroupBox_Origem", title(QStringLiteral("Origem"))),
                      Column{margins(4, 2, 4, 4), grow(grade(DBGrid_Origem, "DBGrid_Origem", DS_ConversaoOrigem))})),
           grow(panel(make(GroupBox_Destino, "GroupBox_Destino", title(QStringLiteral("Destino"))),
                      Column{margins(4, 2, 4, 4), grow(grade(DBGrid_Destino, "DBGrid_Destino", DS_ConversaoDestino))}))}
        .attachTo(TabConversao);
    // Both grids can share one list of columns because the two conversion statements return the
    // same aliases. An alias changed in one statement has to be changed in the other as well.
    for (DBGrid *g : {DBGrid_Origem, DBGrid_Destino}) {
        for (const Coluna &c : {Coluna{"LOCAL", u"Local", 45}, Coluna{"EMPRESA", u"Empresa", 55},
                                Coluna{"CHAVE", u"Chave", 70}, Coluna{"ESP", u"Esp", 45},
                                Coluna{"NUMERO_TITULO", u"Número Título", 120}, Coluna{"DATA_EMISSAO", u"Emissão", 90},
                                Coluna{"DATA_VENCIMENTO", u"Vencimento", 90}, Coluna{"VALOR", u"Valor", 100}})
            g->addColumn(QString::fromLatin1(c.campo), QString::fromUtf16(c.titulo), c.largura);
        // The query is chosen for each grid inside the loop and captured by value, so each handler
        // keeps reading its own rows after the loop has ended.
        Query *q = g == DBGrid_Origem ? Q_ConversaoOrigem : Q_ConversaoDestino;
        // The title on screen, navy and bold.
        g->onDrawCell = [this, q](int r, const DBGridColumn &, CellStyle &s) {
            // The title on screen is found by its key among the origin or destination rows. The
            // tests run from left to right: the field must exist and the main table must be open
            // before campo is asked for the key, as the grid can be painted while the main table
            // is closed.
            const Field *f = q->findField(QStringLiteral("CHAVE"));
            if (f && MainTable && MainTable->active() &&
                q->valueAt(r, *f).toLongLong() == campo("SEQUENCIAL_TITULO_PAGAR").asId()) {
                // The colour is set whether or not the cell is selected, and the bold face helps
                // to tell the row apart in both cases.
                s.foreground = QColor(0, 0, 128);
                s.bold = true;
            }
        };
    }

    // "Títulos de Adiantamento".
    DBText *totalPago = nullptr;
    Column{margins(4, 4, 4, 4), spacing(4),
           grow(grade(DBGrid_TitulosAdiantamento, "DBGrid_TitulosAdiantamento", DS_TitulosAdiantamento)),
           Row{noMargins(), stretch(), make(Label_TotalPago, "Label_TotalPago", text(QStringLiteral("Total Pago"))),
               make(totalPago, "DBText_TotalPago", fixedWidth(110))}}
        .attachTo(TabTitulosAdiantamento);
    // The total the user reads is the footer sum added to the grid just below. This control has no
    // data source behind it, so it is kept out of sight.
    totalPago->hide();
    for (const Coluna &c : {Coluna{"CHAVE", u"Chave", 70}, Coluna{"NUMERO_TITULO", u"Número Título", 120},
                            Coluna{"VALOR_TITULO", u"Valor Título", 100}, Coluna{"DATA_BAIXA", u"Data Baixa", 90},
                            Coluna{"FORNECEDOR", u"Fornecedor", 260}, Coluna{"VALOR_PAGO", u"Valor Pago", 100}})
        DBGrid_TitulosAdiantamento->addColumn(QString::fromLatin1(c.campo), QString::fromUtf16(c.titulo), c.largura);
    // The amounts added are those each advance paid on this title, not the full values of the
    // advances. An advance of 1,000.00 that paid 250.00 here counts as 250.00.
    DBGrid_TitulosAdiantamento->addSummary(QStringLiteral("VALOR_PAGO"), SummaryKind::Sum, kFormatoSinal);

    // "Hist. Cancelamento Baixa" and "Histórico Aprovação".
    Column{margins(4, 4, 4, 4), grow(grade(DBGrid_CancelamentoBaixa, "DBGrid_CancelamentoBaixa", DS_CancelamentoBaixa))}
        .attachTo(TabCancelamentoBaixa);
    // CANCELAMENTO is the moment the cancellation was recorded and BAIXA the date of the
    // settlement that was undone, so the two dates of a row normally differ.
    for (const Coluna &c : {Coluna{"CANCELAMENTO", u"Cancelamento", 130}, Coluna{"USUARIO", u"Usuário", 110},
                            Coluna{"BAIXA", u"Baixa", 90}, Coluna{"VALOR", u"Valor", 100}})
        DBGrid_CancelamentoBaixa->addColumn(QString::fromLatin1(c.campo), QString::fromUtf16(c.titulo), c.largura);
    Column{margins(4, 4, 4, 4),
           grow(grade(DBGrid_HistoricoAprovacao, "DBGrid_HistoricoAprovacao", DS_HistoricoAprovacao))}
        .attachTo(TabHistoricoAprovacao);
    // The rows come in the order of kHistoricoAprovacao, with the creation of the title on top;
    // TIPO already holds the text for the user, not the stored letter.
    for (const Coluna &c :
         {Coluna{"TIPO", u"Tipo", 120}, Coluna{"USUARIO", u"Usuário", 140}, Coluna{"DATA", u"Data", 140}})
        DBGrid_HistoricoAprovacao->addColumn(QString::fromLatin1(c.campo), QString::fromUtf16(c.titulo), c.largura);

    // Wiring.
    b_Imprime->onClick = [this](QObject *s) { b_ImprimeClick(s); };
    // Disabling the button doesn't disable the menu item or its Ctrl+P, so the item checks the
    // button's state itself. AbreHistorico keeps that state: with no row in the history, the
    // shortcut does nothing.
    Imprime1->onClick = [this](QObject *s) {
        if (b_Imprime->isEnabled())
            b_ImprimeClick(s);
    };
    b_Vencimentos->onClick = [this](QObject *s) { b_VencimentosClick(s); };
    // Unlike the print item, this one is not tied to a button's state, as nothing in these methods
    // disables b_Vencimentos. Empty cases are left to the handler.
    Vencimentos1->onClick = [this](QObject *s) { b_VencimentosClick(s); };
    b_Anexos->onClick = [this](QObject *s) { b_AnexosClick(s); };
    // Attachments belong to the invoice under the cursor, so the button follows the rows of the
    // query and is off when there is none. AbreHistorico sets the same state once more after
    // opening the query.
    Q_NotaEntrada->afterScroll = [this](platform::db::Dataset &d) { b_Anexos->setEnabled(d.active() && !d.isEmpty()); };
}

// ---- opening ----------------------------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe::ReabreBaixa()
{
    // Full reopening of the payment history. The text is put back each time because
    // TotalBaixadoSemModalidade may have left its filter in it; without this the grid would go on
    // showing the filtered rows.
    Q_Baixa->close();
    // sql_baixa lets another statement stand in for kBaixa; when empty, kBaixa is used. A
    // replacement must accept the parameters SEQUENCIAL and HOJE and return the columns that the
    // grid, the labels and the printout read.
    Q_Baixa->setSql(sql_baixa.isEmpty() ? QString(kBaixa) : sql_baixa);
    Q_Baixa->paramByName(QStringLiteral("SEQUENCIAL")).setValue(campo("SEQUENCIAL_TITULO_PAGAR").asId());
    // The open value is worked out for the server's date, not the workstation's, so two machines
    // with different clocks show the same figure. The time part is left out: every opening on one
    // day passes the same HOJE.
    Q_Baixa->paramByName(QStringLiteral("HOJE")).setValue(platform::makeDateTime(DataHoraServidor().date(), {}));
    Q_Baixa->open();
}

// Refreshes just the totals of the advance, for a key given by the caller. Example of the result:
// an advance of 1,000.00 with a cost row on an existing expense item, a due date paying 600.00 and
// a reimbursement title of 150.00 with 50.00 still open gives compensated 600.00, reimbursed
// 100.00 and balance 300.00. When no source yields a row, the HAVING clause returns an empty
// result in place of a row of nulls and zeros.
void TF_Titulo_Pagar_Detalhe::ReabreTotal(qint64 chave)
{
    reabre(Q_Total, chave);
}

// First half of the opening, for the title that is current in the main table. The order matters in
// the middle: Q_Baixa and Q_Resumo have to be open before AjustaMoedasHistorico, which reads both.
// AbreHistoricoFinal opens the remaining queries. The form can show titles one after another, so
// each visibility and caption is set for both outcomes and not just switched on.
void TF_Titulo_Pagar_Detalhe::AbreHistorico()
{
    // The key is read once and handed to each query. ReabreBaixa and AjustaMoedasHistorico read it
    // from the same field themselves, so the current record must not change while this method
    // runs.
    const qint64 chave = campo("SEQUENCIAL_TITULO_PAGAR").asId();
    // The invoice tab: an advance shows its compensation on top of its invoices.
    const bool adiantamento = campo("ORIGEM").asString().trimmed() == QLatin1String("A");
    Panel_TotalAdiantamento->setVisible(adiantamento);
    GroupBox_TipoBaixa->setVisible(adiantamento);
    // An advance gets a low invoice box, which leaves the rest of the height to "Tipo Baixa".
    // setFixedHeight sets the minimum and the maximum together, so both have to be undone for an
    // ordinary title; resetting one of them would leave the box stuck at 132 or unable to shrink.
    // QWIDGETSIZE_MAX is Qt's value for no upper limit.
    if (adiantamento)
        GroupBox_NotaEntrada->setFixedHeight(132);
    else
        GroupBox_NotaEntrada->setMaximumHeight(QWIDGETSIZE_MAX), GroupBox_NotaEntrada->setMinimumHeight(0);
    // The tab is found through its page and not by a fixed number, so the pages can be reordered
    // without touching this code.
    PageControl1->setTabText(PageControl1->indexOf(TabNotaEntrada),
                             adiantamento ? QStringLiteral("Compensação") : QStringLiteral("Nota Entrada"));
    // Advance totals, payment history, currency summary and captions.
    reabre(Q_Total, chave);
    // Drops whatever statement was left in sql_baixa, so that a newly shown title starts from the
    // standard history.
    sql_baixa = kBaixa;
    ReabreBaixa();
    // This state also decides whether the menu item prints. It has to follow ReabreBaixa, since
    // before that the rows may be those of the previous title.
    b_Imprime->setEnabled(!Q_Baixa->isEmpty());
    // Opened before the captions are adjusted, because the settled amounts per currency are read
    // from it in the next call.
    reabre(Q_Resumo, chave);
    AjustaMoedasHistorico();
    // Cancelled electronic payments, approvals, invoices and the titles an advance paid.
    reabre(Q_CancelamentoPagFor, chave);
    // The tab appears just for titles that had an electronic payment cancelled. Hiding it with
    // setTabVisible keeps the page and its grid in place, so it can come back for the next title.
    PageControl1->setTabVisible(PageControl1->indexOf(TabCancelamentoPagFor), !Q_CancelamentoPagFor->isEmpty());
    // A title without a company passes 0, which kNiveisAprovacao takes as every company. If one
    // company has 1 level and another 3, the result is then 3.
    const QVariant empresa = campo("CODIGO_EMPRESA").isNull() ? QVariant(0) : campo("CODIGO_EMPRESA").value();
    // The statement is an aggregate, so it gives one row even when no parameter row matches; its
    // value is then null, and toInt makes 0 of it.
    const int niveis = platform::db::selectValue(BaseDados(), kNiveisAprovacao, {{"CODIGO_EMPRESA", empresa}}).toInt();
    // One level or none hides the approval tab, two or more show it. The number of approvals the
    // title itself has plays no part in this.
    PageControl1->setTabVisible(PageControl1->indexOf(TabHistoricoAprovacao), niveis > 1);
    // Opened even when the tab has just been hidden, so the query doesn't keep the rows of another
    // title.
    reabre(Q_HistoricoAprovacao, chave);
    reabre(Q_NotaEntrada, chave);
    // Set here for the newly opened rows; after that the afterScroll handler keeps it up to date
    // while the user moves through the invoices.
    b_Anexos->setEnabled(!Q_NotaEntrada->isEmpty());
    // Run for every title, although its box is shown for advances alone: an ordinary title simply
    // finds no payment made by it.
    reabre(Q_TipoBaixa, chave);
}

// Second half of the opening, for tabs that need nothing from the currency captions or the payment
// history. The conversion and advance title tabs are shown or hidden by whether they have rows.
void TF_Titulo_Pagar_Detalhe::AbreHistoricoFinal()
{
    const qint64 chave = campo("SEQUENCIAL_TITULO_PAGAR").asId();
    reabre(Q_ConversaoOrigem, chave);
    reabre(Q_ConversaoDestino, chave);
    // The destination rows decide, because they also carry the conversion's number, date and value
    // for the header of the tab. For a title that was never converted the inner min gives null,
    // the comparison matches no row and the tab is hidden.
    PageControl1->setTabVisible(PageControl1->indexOf(TabConversao), !Q_ConversaoDestino->isEmpty());
    reabre(Q_TitulosAdiantamento, chave);
    PageControl1->setTabVisible(PageControl1->indexOf(TabTitulosAdiantamento), !Q_TitulosAdiantamento->isEmpty());
    // This query is reopened for the new title, but the visibility of its tab isn't changed here.
    reabre(Q_CancelamentoBaixa, chave);
}

// Fills the national currency panel and chooses its captions and lines. Q_Baixa and Q_Resumo must
// already be open for the current title. It works in three stages: write the amounts, put captions
// and visibility back to their starting state, then hide or rename lines by the currencies found.
// The amounts are written even for lines that end up hidden.
void TF_Titulo_Pagar_Detalhe::AjustaMoedasHistorico()
{
    // This query depends on the title as well as on the installation, since it looks up the
    // foreign currencies of the title's payments. It therefore has to be opened again for each
    // title.
    Q_ConfigZorva->close();
    Q_ConfigZorva->paramByName(QStringLiteral("SEQUENCIAL")).setValue(campo("SEQUENCIAL_TITULO_PAGAR").asId());
    Q_ConfigZorva->open();
    // The values.
    Valor_Original->setText(
        dinheiro(campo("VALOR_TITULO").isNull() ? campo("VALOR").asCurrency() : campo("VALOR_TITULO").asCurrency()));
    // This is the updated value kept with the title. It serves a second time below, as the open
    // value of a title with no settlement.
    Valor_Atualizado->setText(dinheiro(campo("VALOR_ATUALIZADO").asCurrency()));
    // With no summary row the amount is a zero, so fieldByName is not asked for a value that has
    // no record behind it.
    auto resumo = [this](const char *c) {
        return Q_Resumo->isEmpty() ? Currency() : Q_Resumo->fieldByName(QString::fromLatin1(c)).asCurrency();
    };
    Valor_LiquidadoN->setText(dinheiro(resumo("VALOR_LIQUIDADO_N")));
    // The first foreign amount follows the rule in kResumo. With CONTA_MOEDA_INTERNACIONAL at 0 it
    // is the sum in the first foreign currency of the installation, or, when that is zero, the sum
    // in the currency of the title's first foreign payment. With another value it is directly the
    // latter.
    Valor_Liquidado1->setText(dinheiro(resumo("VALOR_LIQUIDADO1_E")));
    Valor_Liquidado2->setText(dinheiro(resumo("VALOR_LIQUIDADO2_E")));
    // kBaixa repeats the open value on its rows, so it can be read from whichever one is current,
    // but a title with no movement has no row to read. Nothing has been settled then, and the
    // updated value is what remains open.
    Valor_EmAberto->setText(dinheiro(Q_Baixa->isEmpty()
                                         ? campo("VALOR_ATUALIZADO").asCurrency()
                                         : Q_Baixa->fieldByName(QStringLiteral("VALOR_ABERTO")).asCurrency()));
    // Must come before the cases below. They hide lines or write a currency into captions, and
    // some leave a caption alone; without the reset, a line hidden or renamed for the previous
    // title would stay that way.
    RestauraMoedasHistorico();
    // Foreign means a currency other than the national one of the configuration. A title without a
    // currency counts as national, and the test for an empty result comes before the
    // configuration's field is read.
    const bool estrangeira =
        !campo("CODIGO_INDICE").isNull() && !Q_ConfigZorva->isEmpty() &&
        campo("CODIGO_INDICE").asId() != Q_ConfigZorva->fieldByName(QStringLiteral("MOEDA_NACIONAL")).asId();
    // 1.
    if (Q_ConfigZorva->isEmpty()) {
        for (QWidget *w : {static_cast<QWidget *>(Label_Liquidado1), static_cast<QWidget *>(Valor_Liquidado1)})
            w->setVisible(false);
        Panel_Cotacao->setVisible(false);
        Panel_MoedaEstrangeira->setVisible(false);
        // The rest of the method reads the configuration row through f, so it can't go on without
        // one.
        return;
    }
    // Reads a text of the configuration row with its padding removed. The cases below take an
    // empty symbol to mean that there is no such currency, so a symbol of blanks must count as
    // empty too.
    auto f = [this](const char *c) { return Q_ConfigZorva->fieldByName(QString::fromLatin1(c)).asString().trimmed(); };
    // 2.
    Panel_MoedaNacional->setTitle(QStringLiteral("Moeda Nacional (") + f("CIFRA_NACIONAL") + QStringLiteral(") "));
    // A first caption taken from the title's record; for a foreign title it is replaced a few
    // lines down by the symbol looked up from the currency code.
    Panel_MoedaEstrangeira->setTitle(campo("CIFRA").asString());
    Panel_Cotacao->setVisible(estrangeira);
    Panel_MoedaEstrangeira->setVisible(estrangeira);
    if (estrangeira)
        Panel_MoedaEstrangeira->setTitle(valores_titulo_pagar::CifraMoeda(BaseDados(), campo("CODIGO_INDICE").value()));
    const QString estrangeira1 = f("CIFRA_ESTRANGEIRA1"), internacional1 = f("CIFRA_INTERNACIONAL1"),
                  internacional2 = f("CIFRA_INTERNACIONAL2");
    // This setting takes part in choosing the case here and in choosing the amounts in kResumo.
    // Caption and amount of a line come from separate places, so a change to one rule needs a look
    // at the other.
    const int conta = Q_ConfigZorva->fieldByName(QStringLiteral("CONTA_MOEDA_INTERNACIONAL")).asInteger();
    // Caption and amount are switched together, so that a figure is never left standing without
    // its caption.
    auto mostra = [](QLabel *r, QLabel *v, bool sim) {
        r->setVisible(sim);
        v->setVisible(sim);
    };
    // First case: the installation has no symbol for a first foreign currency, the setting is 0
    // and the title has no payment in a foreign currency. The national line is then the one
    // settled amount shown.
    if (estrangeira1.isEmpty() && conta == 0 && internacional1.isEmpty() && internacional2.isEmpty()) {
        // 3.
        mostra(Label_Liquidado1, Valor_Liquidado1, false);
        mostra(Label_Liquidado2, Valor_Liquidado2, false);
    } else if (conta != 1 && internacional1.isEmpty() && internacional2.isEmpty()) {
        // 4.
        Label_Liquidado1->setText(QStringLiteral("Liquidado (") + estrangeira1 + QStringLiteral(") "));
        // No payment was made in a foreign currency, yet the first foreign line is shown, named
        // after the installation's currency: with the symbol US$ it reads "Liquidado (US$) ". Its
        // amount need not be zero, because kResumo also counts invoice payments of a title in that
        // currency, and payments without a currency of their own take the title's.
        mostra(Label_Liquidado1, Valor_Liquidado1, true);
        mostra(Label_Liquidado2, Valor_Liquidado2, false);
    } else {
        // 5.
        Panel_MoedaEstrangeira->setTitle(Panel_MoedaEstrangeira->title() + QStringLiteral(" (") + internacional1 +
                                         QStringLiteral(") "));
        // Here the lines are named after the currencies the title was actually paid in, and each
        // is shown if it has a symbol. For a single payment in US$ the first line reads "Liquidado
        // (US$) " and the second is hidden.
        mostra(Label_Liquidado1, Valor_Liquidado1, !internacional1.isEmpty());
        if (!internacional1.isEmpty())
            Label_Liquidado1->setText(QStringLiteral("Liquidado (") + internacional1 + QStringLiteral(") "));
        // The second line is decided on its own symbol, independently of the first.
        mostra(Label_Liquidado2, Valor_Liquidado2, !internacional2.isEmpty());
        if (!internacional2.isEmpty())
            Label_Liquidado2->setText(QStringLiteral("Liquidado (") + internacional2 + QStringLiteral(") "));
    }
    // 6. "Em Aberto" follows the last line shown: the panel's column layout closes the gap.
}

// Puts the national panel back as ConstroiHistorico built it: captions without a currency and both
// foreign lines visible. AjustaMoedasHistorico calls it before choosing its case, so nothing
// carries over from one title to the next. The title of the foreign panel isn't restored here, as
// that method writes it whenever a configuration row exists.
void TF_Titulo_Pagar_Detalhe::RestauraMoedasHistorico()
{
    Panel_MoedaNacional->setTitle(QStringLiteral("Moeda Nacional"));
    Label_Liquidado1->setText(QStringLiteral("Liquidado"));
    Label_Liquidado2->setText(QStringLiteral("Liquidado"));
    for (QWidget *w : {static_cast<QWidget *>(Label_Liquidado1), static_cast<QWidget *>(Valor_Liquidado1),
                       static_cast<QWidget *>(Label_Liquidado2), static_cast<QWidget *>(Valor_Liquidado2)})
        w->setVisible(true);
}

// Runs when the payment tab is shown and decides again whether the rate and foreign panels belong
// to the current title. It takes the national currency from LeConfiguracao, so it doesn't depend
// on Q_ConfigZorva being open.
void TF_Titulo_Pagar_Detalhe::TabHistoricoPagamentoShow(QObject *)
{
    // The tab can be shown before a title is loaded; the fields below can't be read until the main
    // table is open.
    if (!MainTable || !MainTable->active())
        return;
    const QVariant nacional = LeConfiguracao(QStringLiteral("MOEDA_NACIONAL"));
    // The same test as in AjustaMoedasHistorico: a title without a currency, or an installation
    // without a national one, is treated as not foreign.
    const bool estrangeira = !campo("CODIGO_INDICE").isNull() && !nacional.isNull() &&
                             campo("CODIGO_INDICE").asId() != nacional.toLongLong();
    Panel_Cotacao->setVisible(estrangeira);
    Panel_MoedaEstrangeira->setVisible(estrangeira);
    if (estrangeira)
        Panel_MoedaEstrangeira->setTitle(valores_titulo_pagar::CifraMoeda(BaseDados(), campo("CODIGO_INDICE").value()));
    // A title with nothing left open has no use for today's rate, so the rate is cleared. The
    // record is written just while it is being edited, since a field can't be assigned in a
    // dataset that is merely browsing. An empty history is tested first: it has no open value to
    // read, and it doesn't mean that the title is settled.
    if (!Q_Baixa->isEmpty() && Q_Baixa->fieldByName(QStringLiteral("VALOR_ABERTO")).asCurrency().isZero() && editando())
        campo("COTACAO_HOJE").setAsCurrency(Currency());
}

// Net gross value of the title's settlements, leaving out direct payments tied to a modality line.
// It works on Q_Baixa itself and leaves that query open with the filtered rows, so a caller that
// then needs the whole history on screen has to run ReabreBaixa.
platform::Currency TF_Titulo_Pagar_Detalhe::TotalBaixadoSemModalidade()
{
    Q_Baixa->close();
    // The text is set afresh before the filter goes in. After a first call the marker has been
    // replaced, so a second call needs the original text to find it again.
    Q_Baixa->setSql(sql_baixa.isEmpty() ? QString(kBaixa) : sql_baixa);
    // The marker stands in the first branch of kBaixa, so the condition touches direct payments
    // alone; invoice payments, reversed movements and reversals come through unfiltered. The
    // replacement has to be made before the parameters are set and the query is opened.
    SubstituiNoSQL(*Q_Baixa, QStringLiteral("/*FILTRO*/"), kFiltroSemModalidade);
    Q_Baixa->paramByName(QStringLiteral("SEQUENCIAL")).setValue(campo("SEQUENCIAL_TITULO_PAGAR").asId());
    Q_Baixa->paramByName(QStringLiteral("HOJE")).setValue(platform::makeDateTime(DataHoraServidor().date(), {}));
    Q_Baixa->open();
    // The sum reads the rows in place: the cursor stays, nothing repaints.
    Currency total;
    // The two fields are looked up once before the loop, and the references then give the values
    // of each row the walk reaches.
    const Field &bruto = Q_Baixa->fieldByName(QStringLiteral("VALOR_BRUTO"));
    const Field &estorno = Q_Baixa->fieldByName(QStringLiteral("ESTORNO"));
    for (platform::db::RecordWalk w(*Q_Baixa); w.next();) {
        // A reversed payment comes back as two rows, the movement with ESTORNO 0 and its reversal
        // with ESTORNO 1, and the two cancel out. With a payment of 500.00 and another of 300.00
        // that was reversed, the sum runs 500.00 + 300.00 - 300.00 = 500.00. VALOR_BRUTO is used,
        // so interest, fines and discounts don't enter.
        if (estorno.asInteger() != 0)
            total -= bruto.asCurrency();
        else
            total += bruto.asCurrency();
    }
    // Zero when the query returned no row.
    return total;
}

// ---- buttons ----------------------------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe::b_ImprimeClick(QObject *)
{
    // The handler checks the rows itself and doesn't rely on the button being disabled.
    // CriaHistoricoPagamento reads the open value from a row of Q_Baixa, so it must not be reached
    // with an empty query.
    if (!Q_Baixa->active() || Q_Baixa->isEmpty()) {
        ui::messageDlg(QStringLiteral("Não há Dados para Imprimir! "), ui::MsgType::Information, ui::mbOK);
        return;
    }
    // The report takes its detail rows straight from Q_Baixa, not from a copy, so that query has
    // to stay open and unchanged until the preview is done.
    std::unique_ptr<platform::report::Report> relatorio = CriaHistoricoPagamento();
    auto *visualizacao = ui::create<TF_Preview>(this);
    // The preview is deleted on leaving, even when Execute throws. The guard is declared after the
    // report and so runs before the report is destroyed: the preview goes first and doesn't
    // outlive what it displays.
    auto libera = qScopeGuard([visualizacao] { delete visualizacao; });
    visualizacao->Execute(*relatorio);
}

// Builds the printout in code and hands its ownership to the caller. The detail band reads Q_Baixa
// while printing, but the header and summary are fixed as text here, from the current title and
// the labels on screen. AbreHistorico must therefore have run for this title, and a report kept
// for later would show old header values beside new rows.
std::unique_ptr<platform::report::Report> TF_Titulo_Pagar_Detalhe::CriaHistoricoPagamento()
{
    using namespace platform::report;
    constexpr platform::TextConstant kFormato = u"#,0.00;-#,0.00";
    // Gives the single typeface of the report in the size asked for, so that a change of font is
    // made in one place.
    auto fonte = [](int pontos, bool negrito = false) {
        QFont f(QStringLiteral("Arial"));
        f.setPointSize(pontos);
        f.setBold(negrito);
        return f;
    };
    auto r = std::make_unique<Report>(nullptr, QStringLiteral("ppHistoricoPagamento"));
    r->title = QStringLiteral("Histórico Pagamento");
    // Sizes are in millimetres: A4 upright, 210 by 297. With 6.35 on the left and on the right,
    // the width left for printing is 210 - 12.7 = 197.3, and the column widths below are chosen to
    // fit it.
    r->page.paper = QSizeF(210, 297);
    r->page.orientation = Orientation::Portrait;
    r->page.setMargins(6.35);
    r->dataset = Q_Baixa;
    const double largura = r->page.printableWidth();

    Band *cabecalho = r->addBand(BandType::PageHeader, QStringLiteral("ppHeaderBand1"), 40);
    auto *logo = cabecalho->add<Image>(QStringLiteral("ppImage1"));
    // The picture has no content yet; the beforePrint handler at the end fills it. Stretching
    // while keeping the aspect fits a logo of other proportions into the 30 by 14 box without
    // distorting it.
    logo->setGeometry(0, 0, 30, 14);
    logo->stretch = true;
    logo->keepAspect = true;
    auto *titulo = cabecalho->add<Label>(QStringLiteral("ppLabelTitulo"), QStringLiteral("Histórico Pagamento"));
    // Starts to the right of the logo, which ends at 30, and runs to the margin. The title is thus
    // centred in the remaining width, not on the page.
    titulo->setGeometry(32, 1, largura - 32, 7);
    titulo->font = fonte(12, true);
    titulo->alignment = Qt::AlignHCenter | Qt::AlignTop;
    // One caption with its value and the position of the pair. The value is already formatted
    // text, since these labels aren't bound to a field.
    struct Cabecalho {
        const char *nome;
        const char16_t *rotulo;
        QString valor;
        double x, y;
    };
    const Cabecalho dados[] = {
        {"Empresa", u"Empresa:", campo("RAZAO_SOCIAL_EMPRESA").asString(), 32, 10},
        {"Titulo", u"N° Título:", campo("NUMERO_TITULO").asString(), 32, 15},
        {"Fornecedor", u"Fornecedor:", campo("RAZAO_SOCIAL_FORNECEDOR").asString(), 32, 20},
        {"Vencimento", u"Vencimento:",
         platform::formatDateTime(QStringLiteral("dd/mm/yyyy"), campo("DATA_VENCIMENTO").asDateTime()), 122, 15},
        {"Valor", u"Valor:", platform::formatCurrency(kFormato, campo("VALOR").asCurrency()), 122, 20},
    };
    for (const Cabecalho &c : dados) {
        auto *l =
            cabecalho->add<Label>(QStringLiteral("ppLabel") + QLatin1String(c.nome), QString::fromUtf16(c.rotulo));
        l->setGeometry(c.x, c.y, 22, 5);
        l->font = fonte(8, true);
        auto *v = cabecalho->add<Label>(QStringLiteral("ppValor") + QLatin1String(c.nome), c.valor);
        // A value begins 22 after its caption. On the left it is 66 wide and ends at 32 + 22 + 66
        // = 120, just short of the right group at 122. On the right it takes what is left up to
        // the margin, 197.3 - 122 - 22 = 53.3. Moving the left group means changing the 32 in this
        // test too.
        v->setGeometry(c.x + 22, c.y, c.x == 32 ? 66 : largura - c.x - 22, 5);
        v->font = fonte(8);
    }
    auto *linha = cabecalho->add<Shape>(QStringLiteral("ppLine1"), Shape::HorizontalLine);
    linha->setGeometry(0, 31, largura, 0.3);
    // A type of its own for the printout, separate from the one used for the grids: the flag marks
    // money columns, which are right-aligned and get the number format.
    struct Coluna {
        const char16_t *titulo;
        const char *campo;
        double largura;
        bool valor;
    };
    // A narrower choice than on screen: the rate, status, observations and creation date are left
    // out to fit the page. The widths add up to 197 of the 197.3 available, so a new or wider
    // column has to take its room from another.
    const Coluna colunas[] = {{u"Conc.", "CONCILIADO", 8, false},       {u"Data", "DATA", 16, false},
                              {u"Tipo", "CODIGO_TIPO_BAIXA", 8, false}, {u"Moeda", "CIFRA", 10, false},
                              {u"Bruto", "VALOR_BRUTO", 17, true},      {u"Acréscimos", "ACRESCIMOS", 16, true},
                              {u"Descontos", "DESCONTOS", 16, true},    {u"Líquido", "VALOR_LIQUIDO", 17, true},
                              {u"Banco", "CODIGO_BANCO", 10, false},    {u"Agência", "CODIGO_AGENCIA", 12, false},
                              {u"Conta", "NUMERO_CONTA", 16, false},    {u"Documento", "DOCUMENTO", 31, false},
                              {u"Usuário", "USUARIO", 20, false}};
    // Left edge of the next column, carried along by adding each width: the first columns start at
    // 0, 8, 24 and 32.
    double x = 0;
    for (const Coluna &c : colunas) {
        auto *t =
            cabecalho->add<Label>(QStringLiteral("ppTitulo_") + QLatin1String(c.campo), QString::fromUtf16(c.titulo));
        // Half a millimetre is taken off each width as a gap, so that a right-aligned amount
        // doesn't touch the text of the next column.
        t->setGeometry(x, 33, c.largura - 0.5, 5);
        t->font = fonte(7, true);
        if (c.valor)
            t->alignment = Qt::AlignRight | Qt::AlignTop;
        x += c.largura;
    }
    Band *detalhe = r->addBand(BandType::Detail, QStringLiteral("ppDetailBand1"), 4.5);
    // The start goes back to zero, and the second loop repeats the same steps over the same list;
    // that is what keeps each value under its heading.
    x = 0;
    for (const Coluna &c : colunas) {
        // The class is written with its full namespace because platform::controls, opened for the
        // whole file, has a DBText as well, and the short name would be ambiguous here.
        auto *d = detalhe->add<platform::report::DBText>(QStringLiteral("ppDBText_") + QLatin1String(c.campo),
                                                         QString::fromLatin1(c.campo));
        d->setGeometry(x, 0.5, c.largura - 0.5, 4);
        d->font = fonte(7);
        if (c.valor) {
            // Negative amounts get their minus sign from the second section of this format.
            d->displayFormat = kFormato;
            d->alignment = Qt::AlignRight | Qt::AlignTop;
        } else if (QLatin1String(c.campo) == QLatin1String("DATA")) {
            // The date is printed without its time. The other text columns keep their field's own
            // rendering.
            d->displayFormat = QStringLiteral("dd/mm/yyyy");
        }
        x += c.largura;
    }
    // The summary: what was settled and what is still open.
    Band *resumo = r->addBand(BandType::Summary, QStringLiteral("ppSummaryBand1"), 34);
    auto *linhaResumo = resumo->add<Shape>(QStringLiteral("ppLine2"), Shape::HorizontalLine);
    linhaResumo->setGeometry(0, 0.5, largura, 0.3);
    // As on screen, a title without a summary row prints zeros.
    auto valorResumo = [this](const char *c) {
        return Q_Resumo->isEmpty() ? Currency() : Q_Resumo->fieldByName(QString::fromLatin1(c)).asCurrency();
    };
    struct Linha {
        const char *nome;
        QString rotulo;
        Currency valor;
    };
    // The settled captions are taken from the labels, so the printout names the currencies as
    // AjustaMoedasHistorico chose them. Below, isHidden is asked and not isVisible: isVisible is
    // also false when the tab itself isn't showing, and the foreign line would then be dropped
    // from the print although it belongs to the title.
    QList<Linha> linhas{{"Original", QStringLiteral("Original"), campo("VALOR").asCurrency()},
                        {"Atualizado", QStringLiteral("Atualizado"), campo("VALOR_LIQUIDO").asCurrency()},
                        {"LiquidadoN", Label_LiquidadoN->text(), valorResumo("VALOR_LIQUIDADO_N")}};
    // The foreign settled line only as the screen shows it; "Em Aberto" takes its place otherwise.
    if (!Label_Liquidado1->isHidden())
        linhas.append({"Liquidado1", Label_Liquidado1->text(), valorResumo("VALOR_LIQUIDADO1_E")});
    // The open value is the same on every row of Q_Baixa, so the cursor's position doesn't matter,
    // but there has to be a row. b_ImprimeClick makes sure of that before it calls.
    linhas.append(
        {"EmAberto", QStringLiteral("Em Aberto"), Q_Baixa->fieldByName(QStringLiteral("VALOR_ABERTO")).asCurrency()});
    // The lines are stacked 5 apart from the height 2. With the foreign line there are five,
    // starting at 2, 7, 12, 17 and 22; the last ends at 26.5, within the band's 34. Without it the
    // open value moves up to 17.
    double y = 2;
    for (const Linha &l : linhas) {
        auto *rotulo = resumo->add<Label>(QStringLiteral("ppResumo") + QLatin1String(l.nome), l.rotulo);
        // Captions fill the 40 before the amounts, and the amounts the last 40 before the margin,
        // which places the block at the right edge of the page whatever its width.
        rotulo->setGeometry(largura - 80, y, 40, 4.5);
        rotulo->font = fonte(8, true);
        auto *valor = resumo->add<Label>(QStringLiteral("ppResumoValor") + QLatin1String(l.nome),
                                         platform::formatCurrency(kFormato, l.valor));
        valor->setGeometry(largura - 40, y, 40, 4.5);
        valor->alignment = Qt::AlignRight | Qt::AlignTop;
        valor->font = fonte(8);
        y += 5;
    }
    Band *rodape = r->addBand(BandType::PageFooter, QStringLiteral("ppFooterBand1"), 8);
    auto *linhaRodape = rodape->add<Shape>(QStringLiteral("ppLine3"), Shape::HorizontalLine);
    linhaRodape->setGeometry(0, 0.5, largura, 0.3);
    auto *sistema =
        rodape->add<Label>(QStringLiteral("ppLabelSistema"), QStringLiteral("ZORVA - Sistemas Corporativos (RB)"));
    sistema->setGeometry(0, 2, 70, 4);
    sistema->font = fonte(7);
    auto *emissao = rodape->add<SystemData>(QStringLiteral("ppSystemVariableEmissao"), SystemData::DateTime);
    // The text stands before the date and time of printing, which the report supplies itself.
    emissao->text = QStringLiteral("Emissão : ");
    // In this pattern the capital MM is the month and the small mm the minutes. The date column
    // above is formatted with small letters throughout, so the two patterns can't be exchanged.
    emissao->displayFormat = QStringLiteral("dd/MM/yyyy hh:mm:ss");
    emissao->setGeometry(72, 2, 60, 4);
    emissao->font = fonte(7);
    auto *pagina = rodape->add<SystemData>(QStringLiteral("ppSystemVariablePagina"), SystemData::PageNofM);
    // The first place takes the page number and the second the number of pages, as in "2 de 3".
    pagina->displayFormat = QStringLiteral("%1 de %2");
    pagina->setGeometry(largura - 30, 2, 30, 4);
    pagina->alignment = Qt::AlignRight | Qt::AlignTop;
    pagina->font = fonte(7);
    // The company's logo before printing, once; nothing on any error.
    Image *imagem = logo;
    // The handler is called after this method has returned, so it holds a copy of the pointer to
    // the image and no reference to a local variable. The image belongs to the header band, and so
    // it exists as long as the report that calls the handler.
    r->beforePrint = [imagem](Report &) {
        try {
            imagem->picture = LogotipoEmpresa();
        } catch (...) {
            // A logo that can't be loaded must not stop the print. The picture is set to an empty
            // image, which leaves its place blank and the rest of the page as it is.
            imagem->picture = QImage();
        }
    };
    return r;
}
