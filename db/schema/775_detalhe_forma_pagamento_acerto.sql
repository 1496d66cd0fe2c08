-- What the payment-line dialogs of a settlement read of a title species beside its code and
-- description: the supplier a species is tied to and whether its payable titles must be
-- distributed over cost objects.
ALTER TABLE zorva_fin.especie_titulo
  ADD COLUMN IF NOT EXISTS descricao                      varchar(100),
  ADD COLUMN IF NOT EXISTS contabilizar                   numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS codigo_fornecedor              numeric(10),
  ADD COLUMN IF NOT EXISTS obrigatorio_rateio_custo_pagar numeric(1) DEFAULT 0;
