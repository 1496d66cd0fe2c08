-- Demo of the order detail's lot page: the reasons of a changed unit price, the age groups of the
-- price rows, and a receiving order of company 1 that no purchase order has linked yet (pending and
-- two months old, so the billing list's usual searches leave it out).
INSERT INTO zorva_pec.motivo_reclassificacao (id_motivo_reclassificacao, descricao)
VALUES (1, 'Reclassificação da carcaça'), (2, 'Acordo com o pecuarista'), (3, 'Erro de digitação')
ON CONFLICT DO NOTHING;

INSERT INTO zorva_pec.idade (id_idade, descricao)
VALUES (1, 'Até 24 meses'), (2, '25 a 36 meses'), (3, 'Acima de 36 meses')
ON CONFLICT DO NOTHING;

INSERT INTO zorva_pec.ordem_compra_gado (id_ordem_compra_gado, codigo_empresa, tipo_registro, situacao, data_compra,
                                         usuario, procedencia)
SELECT nextval('zorva_pec.sq_ordem_compra_gado'), 1, 'R', 'PE', current_date - 60, 'comprador', 'Leilão de Coxim';
