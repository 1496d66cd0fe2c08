-- The financial documents of the demo's settlement 1 (order 2 of company 1, posted and still open):
-- its two instalments get the payable titles of its entry invoice 1001, so that "Documentos
-- Financeiros" prints a receipt, a promissory note or a rural promissory note for each. Company 1
-- prints its rural notes in the second model, which may carry the purchase contract, and the
-- rancher's supplier row holds the bank account the contract names.
INSERT INTO zorva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_fornecedor, sequencial_nota_entrada,
                                    data_emissao, data_vencimento, valor)
SELECT 8200 + row_number() OVER (ORDER BY f.id_acerto_forma_pagamento), ne.codigo_empresa, ne.codigo_fornecedor,
       ne.sequencial_nota_entrada, ne.data_emissao, f.data, f.valor
  FROM zorva_pec.acerto_forma_pagamento f
  JOIN zorva_pec.acerto a ON a.id_acerto = f.id_acerto
  JOIN zorva_mat.nota_entrada ne ON ne.sequencial_nota_entrada = a.sequencial_nota_entrada
 WHERE f.id_acerto = 1 AND f.situacao_pagamento = 'C' AND f.sequencial_titulo_pagar IS NULL;

UPDATE zorva_pec.acerto_forma_pagamento f
   SET sequencial_titulo_pagar = t.sequencial_titulo_pagar
  FROM (SELECT id_acerto_forma_pagamento, 8200 + row_number() OVER (ORDER BY id_acerto_forma_pagamento) AS sequencial_titulo_pagar
          FROM zorva_pec.acerto_forma_pagamento
         WHERE id_acerto = 1 AND situacao_pagamento = 'C' AND sequencial_titulo_pagar IS NULL) t
 WHERE f.id_acerto_forma_pagamento = t.id_acerto_forma_pagamento;

UPDATE zorva_pec.parametros
   SET modelo_npr = 1,
       observacao_npr = 'Pagamento por transferência bancária na conta do vendedor, conforme contrato de compra e venda.'
 WHERE codigo_empresa = 1;

UPDATE zorva_mat.fornecedor f
   SET codigo_banco = (SELECT min(codigo_banco) FROM zorva_fin.banco), codigo_agencia = '3301',
       conta_corrente_fornecedor = '45120-7'
  FROM zorva_mat.nota_entrada ne
 WHERE ne.sequencial_nota_entrada = 1001 AND f.codigo_fornecedor = ne.codigo_fornecedor;
