-- Real settlements (ZORVA_PEC.ACERTO with SITUACAO_ACERTO 'R'): settlements of an order without
-- producer invoices, with no entry invoice; their payment lines have SITUACAO_PAGAMENTO 'R' and
-- their advances are tied to the settlement itself (ADIANTAMENTO_NOTA_ENTRADA.ID_ACERTO).

-- FUNRURAL: 1 when the order's Funrural is switched on (a new lot of a real settlement then takes
-- no discount rate where the company uses its discount rates).
ALTER TABLE zorva_pec.ordem_compra_gado
  ADD COLUMN IF NOT EXISTS funrural numeric(1) DEFAULT 0;

-- The company's price index (its currency), with the index's display mask.
ALTER TABLE zorva_fis.empresa
  ADD COLUMN IF NOT EXISTS codigo_indice numeric(5);

-- An advance of a real settlement has no entry invoice.
ALTER TABLE zorva_pec.adiantamento_nota_entrada
  ALTER COLUMN sequencial_nota_entrada DROP NOT NULL;
CREATE INDEX IF NOT EXISTS adiantamento_nota_entrada_acerto ON zorva_pec.adiantamento_nota_entrada (id_acerto);

-- The company limit of the connection on those rows: beside the limit through their entry
-- invoice (which a row without invoice passes), the limit through their settlement.
ALTER TABLE zorva_pec.adiantamento_nota_entrada ENABLE ROW LEVEL SECURITY;
DROP POLICY IF EXISTS empresa_da_conexao_acerto ON zorva_pec.adiantamento_nota_entrada;
CREATE POLICY empresa_da_conexao_acerto ON zorva_pec.adiantamento_nota_entrada AS RESTRICTIVE
  USING (zorva.empresas_da_conexao() IS NULL OR adiantamento_nota_entrada.id_acerto IS NULL
         OR EXISTS (SELECT FROM zorva_pec.acerto p WHERE p.id_acerto = adiantamento_nota_entrada.id_acerto OFFSET 0))
  WITH CHECK (zorva.empresas_da_conexao() IS NULL OR adiantamento_nota_entrada.id_acerto IS NULL
              OR EXISTS (SELECT FROM zorva_pec.acerto p WHERE p.id_acerto = adiantamento_nota_entrada.id_acerto OFFSET 0));

-- The producer invoices of a slaughter lot: those of the receptions whose animals went into its
-- pens, their numbers in order.
CREATE OR REPLACE FUNCTION zorva_pec.pkg_lote_abate__notas_fiscais_lote(p_id_lote_abate numeric)
RETURNS text LANGUAGE sql STABLE AS $$
  SELECT string_agg(DISTINCT n.numero_nota_fiscal_produtor::text, ', ' ORDER BY n.numero_nota_fiscal_produtor::text)
    FROM zorva_pec.lote_abate_curral lc
    JOIN zorva_pec.item_recebimento_gado ir ON ir.id_item_recebimento_gado = lc.id_item_recebimento_gado
    JOIN zorva_pec.nota_fiscal_produtor n ON n.id_recebimento_gado = ir.id_recebimento_gado
   WHERE lc.id_lote_abate = p_id_lote_abate
$$;
