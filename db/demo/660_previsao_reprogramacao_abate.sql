-- Company 1 closes the slaughter forecast of its lines day by day: on line 1 ("Abate Bovinos") the
-- day after tomorrow has only a closed order (31) and may be closed, tomorrow has a pending order
-- (30) and may not, and the day after those is closed already (order 32). Its daily purchase cash
-- of the coming week (137_acerto_itens.sql) covers an order moved to another day.
UPDATE zorva_pec.parametro_ordem_compra_gado SET utiliza_fechamento_previsao = 1 WHERE codigo_empresa = 1;

-- The daily purchase cash of company 1 for the following weeks, so that an order of the coming
-- days can move with its instalments at term.
INSERT INTO zorva_pec.alcada_compra_diaria (id_alcada_compra_diaria, codigo_empresa, data, caixa_previsto,
  valor_comprado, valor_faturado, caixa_disponivel)
SELECT 1000 + d, 1, current_date + d, 350000.00, 0, 0, 350000.00
  FROM generate_series(7, 60) AS d
ON CONFLICT (id_alcada_compra_diaria) DO NOTHING;
SELECT setval('zorva_pec.sq_alcada_compra_diaria',
              greatest((SELECT max(id_alcada_compra_diaria) FROM zorva_pec.alcada_compra_diaria)::bigint, 1));
