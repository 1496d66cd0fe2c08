-- The units of measure of the invoices' items (the company's entry-invoice unit is one of them:
-- zorva_pec.parametros.unidade_medida_nota_entrada). The returned-animal lines of a settlement
-- show its description.
CREATE TABLE IF NOT EXISTS zorva_mat.unidade_medida (
  codigo_unidade_medida varchar(6) PRIMARY KEY,
  descricao             varchar(60) NOT NULL
);
