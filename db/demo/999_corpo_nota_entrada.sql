-- The fiscal tables the item and tax dialogs of entry invoices check their codes against: ICMS,
-- IPI and PIS/Cofins situations with a taxed, an exempt and a zero-rate one; more units of measure;
-- PIS/Cofins credit kinds; the entry taxes of Brazil and Uruguay; entry natures inside and
-- outside the state and of import; the companies' natures and the ICMS situation of their group.

UPDATE zorva_fis.situacao_tributaria s
   SET codigo_tipo_tributacao = v.tipo
  FROM (VALUES ('000', 1), ('020', 1), ('040', 2), ('060', 3), ('090', 3)) AS v (codigo, tipo)
 WHERE s.codigo_situacao_tributaria = v.codigo;
INSERT INTO zorva_fis.situacao_tributaria (codigo_situacao_tributaria, descricao, codigo_tipo_tributacao) VALUES
  ('041', 'Não tributada', 2)
ON CONFLICT DO NOTHING;

UPDATE zorva_fis.situacao_tributaria_ipi s
   SET codigo_tipo_tributacao = v.tipo
  FROM (VALUES ('00', 1), ('03', 2), ('49', 3), ('50', 1)) AS v (codigo, tipo)
 WHERE s.codigo_situacao_ipi = v.codigo;

UPDATE zorva_fis.situacao_tributaria_pis_cofins s
   SET codigo_tipo_tributacao = v.tipo, operacao = v.operacao, tributado_aliquota_zero = v.zero
  FROM (VALUES (1, 1, 'S', 0), (50, 1, 'E', 0), (70, 2, 'E', 0), (98, 3, 'E', 0)) AS v (codigo, tipo, operacao, zero)
 WHERE s.codigo_situacao_pis_cofins = v.codigo;
INSERT INTO zorva_fis.situacao_tributaria_pis_cofins (codigo_situacao_pis_cofins, descricao, codigo_tipo_tributacao,
                                                      operacao, tributado_aliquota_zero) VALUES
  (73, 'Operação de aquisição a alíquota zero', 1, 'E', 1)
ON CONFLICT DO NOTHING;

INSERT INTO zorva_fis.tipo_credito_pis_cofins (codigo_credito, descricao) VALUES
  (1, 'Alíquota básica'),
  (2, 'Alíquotas diferenciadas'),
  (3, 'Alíquota por unidade de produto'),
  (4, 'Estoque de abertura'),
  (5, 'Aquisição de embalagens para revenda'),
  (6, 'Presumido da agroindústria')
ON CONFLICT DO NOTHING;

-- The units of the typed invoices' items besides those of 999_unidades_medida.sql.
INSERT INTO zorva_mat.unidade_medida (codigo_unidade_medida, descricao) VALUES
  ('CX', 'Caixa'), ('SC', 'Saco'), ('SV', 'Serviço')
ON CONFLICT DO NOTHING;

INSERT INTO zorva_fis.tipo_imposto (codigo_tipo_imposto, descricao, entrada) VALUES
  (1, 'ICMS', 1), (2, 'IPI', 1), (3, 'PIS', 1), (4, 'COFINS', 1), (5, 'IRRF', 1), (6, 'INSS', 1),
  (7, 'Funrural', 1), (8, 'ISS', 0), (11, 'CSLL', 1), (21, 'IVA', 1), (22, 'IMEBA', 1)
ON CONFLICT DO NOTHING;
INSERT INTO zorva_fis.pais_tipo_imposto (id_pais, codigo_tipo_imposto)
SELECT 1058, t FROM unnest(ARRAY[1, 2, 3, 4, 5, 6, 7, 8, 11]) t
UNION ALL
SELECT 5860, t FROM unnest(ARRAY[21, 22]) t
ON CONFLICT DO NOTHING;

-- Entry natures ('E'): inside the state 'DE', outside 'FE', import 'EI'; the exit ones 'S'.
INSERT INTO zorva_mat.natureza_operacao (codigo_natureza_operacao, nome) VALUES
  (3101, 'Compra para industrialização (importação)'),
  (2556, 'Compra de material para uso ou consumo (interestadual)')
ON CONFLICT DO NOTHING;
UPDATE zorva_mat.natureza_operacao n
   SET operacao = v.operacao, tipo_natureza = v.tipo
  FROM (VALUES (1101, 'E', 'DE'), (1401, 'E', 'DE'), (1556, 'E', 'DE'), (2101, 'E', 'FE'), (2556, 'E', 'FE'),
               (3101, 'E', 'EI'), (5101, 'S', 'DS'), (5910, 'S', 'DS'), (6101, 'S', 'FS')) AS v (codigo, operacao, tipo)
 WHERE n.codigo_natureza_operacao = v.codigo;

-- The regions of the states an item's ICMS situation is chosen by.
UPDATE zorva_mat.estado SET codigo_regiao_uf = 'CO' WHERE uf IN ('MS', 'MT') AND codigo_regiao_uf IS NULL;
UPDATE zorva_mat.estado SET codigo_regiao_uf = 'SE' WHERE uf IN ('SP', 'MG', 'RJ', 'ES') AND codigo_regiao_uf IS NULL;
UPDATE zorva_mat.estado SET codigo_regiao_uf = 'SU' WHERE uf IN ('PR', 'SC', 'RS') AND codigo_regiao_uf IS NULL;

UPDATE zorva_pec.parametros SET natureza_dentro_estado = 1101, natureza_fora_estado = 2101
 WHERE codigo_empresa IN (1, 2);
UPDATE zorva_ven.item_grupo_icms SET destino = 'CO', codigo_situacao_tributaria = '090'
 WHERE sequencial_grupo_icms = 1 AND codigo_natureza_operacao = 1101;
INSERT INTO zorva_ven.item_grupo_icms (sequencial_grupo_icms, codigo_natureza_operacao, destino,
                                       codigo_situacao_tributaria, observacao) VALUES
  (1, 2101, 'SE', '000', 'ICMS destacado na entrada interestadual.'),
  (1, 2101, 'CO', '000', 'ICMS destacado na entrada interestadual.');

-- The typed invoices' items: the freight is a service by the trip, not by the kilogram; their
-- PIS/Cofins and fiscal codes.
UPDATE zorva_pec.item_descricao_nota SET codigo_unidade_medida = 'SV' WHERE id_item_descricao_nota = 3;
UPDATE zorva_pec.item_descricao_nota
   SET valor_total_item = valor_total, codigo_situacao_tributaria = coalesce(codigo_situacao_tributaria, situacao_tributaria),
       situacao_tributaria_ipi = '03', codigo_base_credito_piscofins = 2, codigo_tipo_credito_piscofins = 1,
       situacao_tributaria_pis = '70', situacao_tributaria_cofins = '70', base_calculo_pis = valor_total,
       base_calculo_cofins = valor_total, aliquota_percentual_pis = 0, aliquota_percentual_cofins = 0,
       valor_pis_nfe = 0, valor_cofins_nfe = 0, cred_presumido_piscofins = 0, reducao_icms = 0
 WHERE sequencial_nota_entrada IN (2001, 2002, 2003, 2004);

-- Open advance and contract titles of a supplier family (5102 and its branch 5103, whose head
-- office is 5102's CNPJ), which the typed invoice 2002 of 5102 may take into its due dates.
INSERT INTO zorva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_fornecedor, origem, numero_titulo,
                                    data_emissao, data_vencimento, valor)
VALUES
  (8101, 1, 5102, 'A', 'AD-8101', date_trunc('day', localtimestamp) - interval '20 days',
   date_trunc('day', localtimestamp) + interval '10 days', 5000.00),
  (8102, 1, 5103, 'T', 'CT-8102', date_trunc('day', localtimestamp) - interval '15 days',
   date_trunc('day', localtimestamp) + interval '25 days', 3200.00),
  (8103, 1, 5102, 'A', 'AD-8103', date_trunc('day', localtimestamp) - interval '5 days',
   date_trunc('day', localtimestamp) + interval '40 days', 1250.50)
ON CONFLICT DO NOTHING;
