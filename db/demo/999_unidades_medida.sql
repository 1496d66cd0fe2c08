-- The units of the demo's invoices.
INSERT INTO zorva_mat.unidade_medida (codigo_unidade_medida, descricao)
VALUES ('CB', 'Cabeças'), ('KG', 'Quilograma'), ('UN', 'Unidade')
ON CONFLICT DO NOTHING;
