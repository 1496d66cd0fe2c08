-- Entry categories, payment forms and the invoice number mask of the demo
-- companies, for the settlement form.

INSERT INTO zorva_mat.categoria_nota_entrada (
  sequencial_categoria_entrada, descricao, visibilidade, imprime_nota_devolucao, contabilizar,
  forma_pgto_sefaz, desc_meio_pagamento_sefaz)
VALUES
  (1, 'COMPRA DE GADO PARA ABATE', 'F', 1, 1, '18', NULL),
  (2, 'COMPRA DE GADO - NOTA DO PRODUTOR', 'F', 0, 1, '90', NULL),
  (3, 'COMPRA DE GADO A PRAZO', 'F', 1, 1, '99', 'BOLETO DA COOPERATIVA'),
  (4, 'ENTRADA DE MATERIAL DE CONSUMO', 'M', 1, 1, NULL, NULL);

INSERT INTO zorva_mat.nota_entrada_parametros (codigo_empresa, mascara_numero_documento)
SELECT codigo_empresa, '000000000' FROM zorva_fis.empresa;

INSERT INTO zorva_mat.forma_pagamento (codigo_forma_pagamento, descricao, dias)
VALUES (1, 'À VISTA', 0), (2, '15 DIAS', 15), (3, '30 DIAS', 30);
