-- Payment forms and the invoice number mask of the demo
-- companies, for the settlement form.

INSERT INTO zorva_mat.nota_entrada_parametros (codigo_empresa, mascara_numero_documento)
SELECT codigo_empresa, '000000000' FROM zorva_fis.empresa;

INSERT INTO zorva_mat.forma_pagamento (codigo_forma_pagamento, descricao, dias)
VALUES (1, 'À VISTA', 0), (2, '15 DIAS', 15), (3, '30 DIAS', 30);
