-- The "Boleto" tab of a receivable title: the sales parameter naming the instruction that
-- withdraws a title from the bank, and whether a title carries it.

ALTER TABLE zorva_ven.parametros
  ADD COLUMN IF NOT EXISTS codigo_instrucao_cancelamento numeric(10);

-- 1 when the title carries its company's withdrawal instruction (CODIGO_INSTRUCAO_CANCELAMENTO of
-- the sales parameters), else 0.
CREATE OR REPLACE FUNCTION zorva_fin.pkg_titulo_receber__possui_retirada_banco(p_sequencial_titulo_receber numeric)
RETURNS numeric
LANGUAGE sql STABLE PARALLEL SAFE
AS $$
  SELECT CASE WHEN EXISTS (SELECT 1
                             FROM zorva_fin.titulo_receber t
                             JOIN zorva_ven.parametros p ON p.codigo_empresa = t.codigo_empresa
                             JOIN zorva_fin.instrucao_titulo it
                               ON it.sequencial_titulo_receber = t.sequencial_titulo_receber
                              AND it.codigo_instrucao_cobranca = p.codigo_instrucao_cancelamento
                            WHERE t.sequencial_titulo_receber = p_sequencial_titulo_receber)
              THEN 1::numeric ELSE 0::numeric END
$$;

-- The titles of a bordereau counted by a clerk limited to some companies (the editor's
-- "Negociação", shown with the slips at every show) read the index alone, as the owner's count does.
CREATE INDEX IF NOT EXISTS titulo_receber_bordero_empresa
  ON zorva_fin.titulo_receber (sequencial_bordero, codigo_empresa);
