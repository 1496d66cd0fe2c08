-- Modality lines on the tabs whose forms of posting come from the bank's list: a DARF of title 13
-- through Sicoob, a PIX transfer of title 14 through Sofisa with the supplier's e-mail key, a slip
-- of the bank itself for title 15 through Safra and a TED to another holder of title 16 through
-- Banrisul; each tab shows a stored line. Supplier 6101 keeps its PIX key in its register.
UPDATE zorva_mat.fornecedor SET tipo_chave = '02', chave_pix = 'financeiro@fornecedor6101.com.br'
 WHERE codigo_fornecedor = 6101 AND chave_pix IS NULL;
INSERT INTO zorva_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar, valor,
                                               modalidade_pagamento, descricao_modalidade, codigo_banco_modalidade,
                                               razao_social_favorecido, tipo_pessoa_favorecido, cnpj_cpf_favorecido,
                                               codigo_banco_fornecedor, codigo_agencia_fornecedor,
                                               conta_corrente_fornecedor, digito_conta_fornecedor, finalidade_doc,
                                               finalidade_ted, comp_tipo_servico, indicativo_forma_pagamento,
                                               codigo_compensacao, tipo_documento, tipo_chave, chave_pix,
                                               codigo_barra_boleto, codigo_receita_tributo, tipo_contribuinte,
                                               id_contribuinte, nome_contribuinte, exercicio,
                                               numero_referencia_tributo, codigo_indice,
                                               valor_receita_bruta_acumulada, pagamento_fgts, valor_outras_entidades)
VALUES (631, 13, 1480.00, '16', 'Tributo - DARF Normal', 756, NULL, 'F', NULL, NULL, NULL, NULL, NULL, '3', NULL,
        NULL, NULL, NULL, NULL, NULL, NULL, NULL, '0561', 2, '23456789000195', 'Posto Cerrado Combustíveis Ltda',
        '30112026', '0000123456789', 1, 0, 0, 0),
       (632, 14, 2100.00, '45', 'PIX Transferência', 637, NULL, 'F', NULL, NULL, NULL, NULL, NULL, '01', NULL, NULL,
        NULL, NULL, NULL, '02', 'financeiro@fornecedor6101.com.br', NULL, NULL, NULL, NULL, NULL, NULL, NULL, 1, 0, 0,
        0),
       (633, 15, 5000.00, 'CAB', 'Liquidação de Títulos do Próprio Banco', 422, 'Laboratório Veterinário Vida Animal Ltda',
        'J', '67890123000116', 422, NULL, NULL, NULL, NULL, NULL, NULL, '01', NULL, 'OUT', NULL, NULL,
        '42295150000005000007001234567890123456789012', NULL, 2, NULL, NULL, NULL, NULL, 1, 0, 0, 0),
       (634, 16, 3000.00, '41', 'TED - Outra Titularidade', 41, 'Posto Cerrado Combustíveis Ltda', 'J',
        '23456789000195', 748, '0101', '100200', '5', '20', '5', '01', '01', '018', NULL, NULL, NULL, NULL, NULL, NULL,
        NULL, NULL, NULL, NULL, 1, 0, 0, 0)
ON CONFLICT DO NOTHING;
-- The Safra slip carries the bank's default barcode type, as the slip bank proposes it.
UPDATE zorva_fin.titulo_pagar_modalidade m
   SET id_tipo_codbar = (SELECT min(t.id_tipo_codbar) FROM zorva_fin.tipo_codbar t
                          WHERE t.codigo_banco = 422 AND t.codigo_barra_padrao = 1)
 WHERE m.id_titulo_pagar_modalidade = 633;
UPDATE zorva_fin.titulo_pagar t
   SET valor_carteira = greatest(t.valor - coalesce((SELECT sum(m.valor) FROM zorva_fin.titulo_pagar_modalidade m
                                                     WHERE m.sequencial_titulo_pagar = t.sequencial_titulo_pagar), 0), 0)
 WHERE t.sequencial_titulo_pagar IN (13, 14, 15, 16);
-- The slip sub-tabs of Safra, Sofisa and Sicoob cut a slip by the common FEBRABAN layout, as the
-- other banks' rows do.
INSERT INTO zorva_fin.config_boleto (ordem, codigo_banco, nome_campo, posicao, tamanho, descricao, tipo)
SELECT c.ordem, b.banco, c.nome_campo, c.posicao, c.tamanho, c.descricao, c.tipo
  FROM zorva_fin.config_boleto c
 CROSS JOIN (VALUES (422), (637), (756)) AS b (banco)
 WHERE c.codigo_banco = 1
   AND NOT EXISTS (SELECT 1 FROM zorva_fin.config_boleto x WHERE x.codigo_banco = b.banco);
