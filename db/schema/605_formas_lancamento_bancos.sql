-- The forms of posting of the paying banks whose modality tabs read them from the database
-- (Banrisul 41, Sofisa 637 and Sicoob 756 with the two-digit codes of the FEBRABAN CNAB 240
-- payment layout, Safra 422 with its own text codes), whether each may carry the title's
-- observation for the electronic payment, and the banks' purposes, service complements and TED
-- purposes. Safra's document type "OUT" takes three characters.

ALTER TABLE zorva_fin.titulo_pagar_modalidade ALTER COLUMN tipo_documento TYPE varchar(3);

DELETE FROM zorva_fin.modalidade_pagamento_banco WHERE codigo_banco = 422 AND modalidade_pagamento = 'BLQ';

INSERT INTO zorva_fin.modalidade_pagamento_banco (codigo_banco, modalidade_pagamento, descricao_modalidade, tipo,
                                                  eviar_observacao)
SELECT b.codigo_banco, f.codigo, f.descricao, f.tipo, f.observacao
  FROM (VALUES (41), (637), (756)) AS b(codigo_banco)
 CROSS JOIN (VALUES ('01', 'Crédito em Conta Corrente/Salário', 'CC', 1),
                    ('03', 'DOC/TED', 'CC', 1),
                    ('05', 'Crédito em Conta Poupança', 'CC', 1),
                    ('11', 'Pagamento de Contas e Tributos com Código de Barras', 'CT', 0),
                    ('16', 'Tributo - DARF Normal', 'TR', 0),
                    ('17', 'Tributo - GPS (Guia da Previdência Social)', 'TR', 0),
                    ('18', 'Tributo - DARF Simples', 'TR', 0),
                    ('30', 'Liquidação de Títulos do Próprio Banco', 'TT', 0),
                    ('31', 'Pagamento de Títulos de Outros Bancos', 'TT', 0),
                    ('41', 'TED - Outra Titularidade', 'CC', 1),
                    ('43', 'TED - Mesma Titularidade', 'CC', 1)) AS f(codigo, descricao, tipo, observacao)
ON CONFLICT (codigo_banco, modalidade_pagamento) DO UPDATE
   SET descricao_modalidade = excluded.descricao_modalidade, tipo = excluded.tipo,
       eviar_observacao = excluded.eviar_observacao;

INSERT INTO zorva_fin.modalidade_pagamento_banco (codigo_banco, modalidade_pagamento, descricao_modalidade, tipo,
                                                  eviar_observacao)
VALUES (41, '10', 'Ordem de Pagamento/Recibo', 'CC', 1),
       (41, '20', 'Pagamento com Autenticação', 'TT', 0),
       (41, '45', 'Transferências via PIX', 'PX', 1),
       (637, '04', 'Cartão Salário', 'CC', 0),
       (637, '19', 'Tributo - IPTU/ISS/Outros Tributos Municipais', 'TR', 0),
       (637, '22', 'Tributo - GARE-SP ICMS', 'TR', 0),
       (637, '25', 'Tributo - IPVA', 'TR', 0),
       (637, '27', 'Tributo - DPVAT', 'TR', 0),
       (637, '44', 'TED para Transferência de Conta Investimento', 'CC', 1),
       (637, '45', 'PIX Transferência', 'PX', 1),
       (637, '47', 'PIX QR-CODE', 'PX', 1),
       (637, '50', 'Débito em Conta Corrente', 'CC', 0),
       (637, '70', 'Extrato para Gestão de Caixa', 'CC', 0),
       (422, 'CC', 'Crédito em Conta Corrente Safra', 'CC', 1),
       (422, 'DOC', 'DOC', 'CC', 1),
       (422, 'TED', 'TED', 'CC', 1),
       (422, 'CHQ', 'Cheque Administrativo', 'CC', 0),
       (422, 'CAB', 'Liquidação de Títulos do Próprio Banco', 'TT', 0),
       (422, 'COB', 'Liquidação de Títulos de Outros Bancos', 'TT', 0)
ON CONFLICT (codigo_banco, modalidade_pagamento) DO UPDATE
   SET descricao_modalidade = excluded.descricao_modalidade, tipo = excluded.tipo,
       eviar_observacao = excluded.eviar_observacao;
-- Sicoob pays no PIX through its remittance.
DELETE FROM zorva_fin.modalidade_pagamento_banco WHERE codigo_banco = 756 AND modalidade_pagamento = '45';

INSERT INTO zorva_fin.finalidade_doc_banco (codigo_banco, finalidade_doc, descricao_finalidade_doc)
SELECT b.codigo_banco, f.codigo, f.descricao
  FROM (VALUES (41), (637), (756)) AS b(codigo_banco)
 CROSS JOIN (VALUES ('3', 'Pagamento de Títulos'), ('20', 'Pagamento de Fornecedores'), ('30', 'Pagamento de Salários'),
                    ('98', 'Diversos')) AS f(codigo, descricao)
ON CONFLICT DO NOTHING;
INSERT INTO zorva_fin.finalidade_ted_banco (codigo_banco, finalidade_ted, descricao_finalidade_ted)
SELECT b.codigo_banco, f.codigo, f.descricao
  FROM (VALUES (41), (637), (756)) AS b(codigo_banco)
 CROSS JOIN (VALUES ('5', 'Pagamento a Fornecedores (TED)')) AS f(codigo, descricao)
ON CONFLICT DO NOTHING;
