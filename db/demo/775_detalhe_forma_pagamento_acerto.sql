-- What the payment lines of a settlement meet in the demo (invented names and numbers):
--   payment forms of 0 (code 1), 10, 11 and 30 (code 3) days, and code 99 whose due date the
--   clerk types;
--   title species beside the existing ones: one accounted (4) and one not (5);
--   accounting items of the cattle group (10, offered by the item lookup): active and financial
--   ones, one inactive (1004), one not enabled for the financial module (1005), one whose ledger
--   account has child accounts (1000);
--   ledger accounts of company 1 (head office) and of its branch, company 4: with the unified
--   chart of accounts (configuration plano_contas_unificado = 1) the branch books on its own
--   accounts and on its head office's, company 1 only on its own (company 2 has no chart);
--   two holidays of companies 1 and 2 in the coming weeks (beyond the week of daily cash).

INSERT INTO zorva_mat.forma_pagamento (codigo_forma_pagamento, descricao, dias, tipo) VALUES
  (10, '10 DIAS', 10, 'PR'),
  (11, '11 DIAS', 11, 'PR'),
  (99, 'VENCIMENTO INFORMADO', 0, 'PR')
ON CONFLICT (codigo_forma_pagamento) DO NOTHING;

INSERT INTO zorva_fin.especie_titulo (sequencial_especie_titulo, codigo_especie, descricao, contabilizar) VALUES
  (4, 'BOL', 'Boleto bancário', 1),
  (5, 'DEP', 'Depósito sem contabilização', 0)
ON CONFLICT (sequencial_especie_titulo) DO NOTHING;

INSERT INTO zorva_ger.empenho (codigo_empenho, descricao, codigo_grupo_empenho, ativo, tipo_empenho_financeiro) VALUES
  (1000, 'COMPRAS DE GADO (SINTÉTICA)', 10, 1, 1),
  (1004, 'COMPRA DE GADO DE TERCEIROS (DESATIVADO)', 10, 0, 1),
  (1005, 'ADIANTAMENTO DE GADO (NÃO FINANCEIRO)', 10, 1, 0),
  (1006, 'FRETE DE GADO DA MATRIZ', 10, 1, 1),
  (1007, 'FRETE DE GADO DA FILIAL', 10, 1, 1)
ON CONFLICT (codigo_empenho) DO NOTHING;
UPDATE zorva.config_zorva SET grupo_empenho = 10;

INSERT INTO zorva_fis.conta_contabil (codigo_conta_contabil, conta, descricao, possui_centro_custo,
                                      codigo_conta_contabil_pai, codigo_empresa, ativa, classificacao) VALUES
  (1100, 1000, 'Compras de gado', 0, NULL, 1, 1, '4.1.1'),
  (1101, 1001, 'Compra de gado à vista', 0, 1100, 1, 1, '4.1.1.01'),
  (1102, 1002, 'Compra de gado a prazo', 0, 1100, 1, 1, '4.1.1.02'),
  (1104, 1004, 'Compra de gado de terceiros', 0, NULL, 1, 1, '4.1.1.04'),
  (1105, 1005, 'Adiantamento de gado', 0, NULL, 1, 1, '4.1.1.05'),
  (1106, 1006, 'Frete de gado', 0, NULL, 1, 1, '4.1.1.06'),
  (1103, 1003, 'Transferência de gado entre unidades', 0, NULL, 1, 1, '4.1.1.03'),
  (1407, 1007, 'Frete de gado', 0, NULL, 4, 1, '4.1.1.07')
ON CONFLICT (codigo_conta_contabil) DO NOTHING;

-- Two holidays on weekdays 16 and 24 days ahead.
INSERT INTO zorva.feriado (id_feriado, codigo_empresa, data, descricao)
SELECT nextval('zorva.sq_feriado'), e.codigo,
       d.dia + CASE extract(isodow FROM d.dia) WHEN 6 THEN 2 WHEN 7 THEN 1 ELSE 0 END, d.descricao
  FROM (VALUES (1), (2)) AS e(codigo)
  CROSS JOIN (VALUES (current_date + 16, 'Feriado municipal'), (current_date + 24, 'Aniversário da cidade')) AS d(dia, descricao);
