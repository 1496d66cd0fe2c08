-- The advances of a purchase order as the buyer enters them (payee, bank account, title kind,
-- accounting item, paying company) and the ICMS of an order's
-- purchase that an "ICMS COMPRA" advance proposes.
--
-- Tables other areas started are completed here (ADD COLUMN IF NOT EXISTS); a landed column is
-- never redefined. The supplier's account is the landed CONTA_CORRENTE of ZORVA_MAT.FORNECEDOR
-- (and its account type the landed text TIPO_CONTA), which the payables read too.

-- CNPJ_CPF_FAVORECIDO as edited with the payee type's mask; TIPO_PESSOA_FAVORECIDO 'J' or 'F';
-- TIPO_CONTA 1 checking, 2 savings; SEQUENCIAL_TITULO_PAGAR once a title was generated.
ALTER TABLE zorva_pec.adiantamento_compra_gado
  ADD COLUMN IF NOT EXISTS cnpj_cpf_favorecido       varchar(18),
  ADD COLUMN IF NOT EXISTS tipo_pessoa_favorecido    char(1) DEFAULT 'J',
  ADD COLUMN IF NOT EXISTS digito_agencia            varchar(2),
  ADD COLUMN IF NOT EXISTS digito_conta_corrente     varchar(2),
  ADD COLUMN IF NOT EXISTS tipo_conta                numeric(1) DEFAULT 1,
  ADD COLUMN IF NOT EXISTS sequencial_especie_titulo numeric(10),
  ADD COLUMN IF NOT EXISTS codigo_empresa_local      numeric(4);
CREATE INDEX IF NOT EXISTS adiantamento_compra_gado_titulo
  ON zorva_pec.adiantamento_compra_gado (sequencial_titulo_pagar);

-- An account of an entity is found by its owner, bank, branch and number.
CREATE INDEX IF NOT EXISTS conta_corrente_entidade_conta
  ON zorva_fin.conta_corrente_entidade (id_entidade, codigo_banco, agencia, conta);
CREATE INDEX IF NOT EXISTS acerto_conta_bancaria_conta
  ON zorva_pec.acerto_conta_bancaria (id_conta_corrente_entidade);

-- PKG_ADIANTAMENTO_COMPRA_GADO.VALOR_ADIANTAMENTO_ICMS: the ICMS of the order's purchase, as its
-- items put it on the order (0 for an order without one).
CREATE OR REPLACE FUNCTION zorva_pec.pkg_adiantamento_compra_gado__valor_adiantamento_icms(
  p_id_ordem_compra_gado numeric)
RETURNS numeric
LANGUAGE sql STABLE
AS $$
  SELECT coalesce((SELECT o.valor_icms FROM zorva_pec.ordem_compra_gado o
                    WHERE o.id_ordem_compra_gado = p_id_ordem_compra_gado), 0)
$$;
