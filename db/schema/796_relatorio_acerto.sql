-- What the settlement report of an order reads besides its lots and prices: the payee bank
-- accounts of the rancher and of the order, the entity current account (commission and freight),
-- the transit guides of a receipt, the fetus weighings of the slaughter floor, the Fundesa per
-- head of a settlement, the reference prices of an invoice's species items, the age groups'
-- months, and the routines that join a lot's due dates and an order's producer invoices.

-- Bank accounts of an entity (the rancher's register): the kind of advance an account serves,
-- its type (1 checking, any other savings), the payee's name, tax number and person type.
ALTER TABLE zorva_fin.conta_corrente_entidade
  ADD COLUMN IF NOT EXISTS tipo_conta             numeric(1) DEFAULT 1,
  ADD COLUMN IF NOT EXISTS tipo                   varchar(20),
  ADD COLUMN IF NOT EXISTS nome                   varchar(100),
  ADD COLUMN IF NOT EXISTS cnpj_cpf_favorecido    varchar(18),
  ADD COLUMN IF NOT EXISTS tipo_pessoa_favorecido char(1);

-- The accounts into which the rancher is paid for an order.
CREATE TABLE IF NOT EXISTS zorva_pec.acerto_conta_bancaria (
  id_acerto_conta_bancaria   numeric(10) PRIMARY KEY,
  id_ordem_compra_gado       numeric(10) NOT NULL REFERENCES zorva_pec.ordem_compra_gado ON DELETE CASCADE,
  id_conta_corrente_entidade numeric(10) NOT NULL REFERENCES zorva_fin.conta_corrente_entidade
);
CREATE INDEX IF NOT EXISTS acerto_conta_bancaria_ordem ON zorva_pec.acerto_conta_bancaria (id_ordem_compra_gado);
CREATE SEQUENCE IF NOT EXISTS zorva_pec.sq_acerto_conta_bancaria;

-- The entity current account: credits and debits of a commission agent (TIPO_ENTIDADE 10,
-- TIPO "CG") or a carrier (7, "FG") under a settlement or a document (a receipt's id or an entry
-- invoice's number), by commission kind; SEQUENCIAL_NOTA_SAIDA once an outgoing invoice took it.
CREATE TABLE IF NOT EXISTS zorva_ven.conta_corrente_entidade (
  sequencial_conta_corrente_entidade numeric(12) PRIMARY KEY,
  codigo_empresa              numeric(4) NOT NULL,
  id_entidade                 numeric(10) NOT NULL,
  tipo_entidade               numeric(3) NOT NULL,
  tipo                        varchar(2) NOT NULL,
  sequencial_especie_comissao numeric(10) NOT NULL REFERENCES zorva_fin.especie_comissao,
  id_acerto                   numeric(10),
  id_recebimento_gado         numeric(10),
  documento                   varchar(20),
  data                        timestamp(0),
  valor                       numeric(15,2) NOT NULL,
  sequencial_nota_saida       numeric(12)
);
CREATE INDEX IF NOT EXISTS conta_corrente_entidade_acerto ON zorva_ven.conta_corrente_entidade (id_acerto);
CREATE INDEX IF NOT EXISTS conta_corrente_entidade_documento
  ON zorva_ven.conta_corrente_entidade (documento, tipo_entidade, tipo);
CREATE SEQUENCE IF NOT EXISTS zorva_ven.sq_conta_corrente_entidade;

-- The transit guides (GTA) of a cattle receipt and their fee.
CREATE TABLE IF NOT EXISTS zorva_pec.gta (
  id_gta              numeric(10) PRIMARY KEY,
  id_recebimento_gado numeric(10) NOT NULL REFERENCES zorva_pec.recebimento_gado ON DELETE CASCADE,
  numero_gta          varchar(20),
  serie_gta           varchar(5),
  quantidade          numeric(10),
  valor_gta           numeric(15,2) DEFAULT 0
);
CREATE INDEX IF NOT EXISTS gta_recebimento ON zorva_pec.gta (id_recebimento_gado);
CREATE SEQUENCE IF NOT EXISTS zorva_pec.sq_gta;

-- A fetus found at the slaughter of a cow: its net weight and tare; a reversed weighing keeps
-- its row with the date of the reversal.
CREATE TABLE IF NOT EXISTS zorva_pec.pesagem_feto (
  id_pesagem_feto   numeric(12) PRIMARY KEY,
  id_registro_abate numeric(10) NOT NULL REFERENCES zorva_pec.registro_abate ON DELETE CASCADE,
  peso              numeric(12,3) NOT NULL,
  tara              numeric(12,3),
  data_pesagem      timestamp(0),
  data_estorno      timestamp(0)
);
CREATE INDEX IF NOT EXISTS pesagem_feto_registro ON zorva_pec.pesagem_feto (id_registro_abate);
CREATE SEQUENCE IF NOT EXISTS zorva_pec.sq_pesagem_feto;

-- The Fundesa per head a settlement was made with, and the reference prices of the Fundepec
-- and Fundeinfra an invoice's species item was valued at.
ALTER TABLE zorva_pec.acerto
  ADD COLUMN IF NOT EXISTS valor_fundesa_cabeca numeric(15,2);
ALTER TABLE zorva_pec.item_especie_nota
  ADD COLUMN IF NOT EXISTS valor_unit_pauta_fundepec   numeric(15,6),
  ADD COLUMN IF NOT EXISTS valor_unit_pauta_fundeinfra numeric(15,6);

-- The age groups from their first month, the order of the age summaries.
ALTER TABLE zorva_pec.idade
  ADD COLUMN IF NOT EXISTS meses_inicio numeric(5);

-- VENCIMENTO_ACERTO: the due dates of the payment lines of a lot's live settlements, joined.
CREATE OR REPLACE FUNCTION zorva_pec.pkg_lote_abate__vencimento_acerto(p_id_lote_abate numeric)
RETURNS varchar
LANGUAGE sql STABLE AS $$
  SELECT string_agg(DISTINCT to_char(f.data, 'DD/MM/YYYY'), ', ')::varchar
    FROM zorva_pec.acerto_lote al
    JOIN zorva_pec.acerto a ON a.id_acerto = al.id_acerto AND a.cancelado = 0
    JOIN zorva_pec.acerto_forma_pagamento f ON f.id_acerto = a.id_acerto
   WHERE al.id_lote_abate = p_id_lote_abate
     AND f.data IS NOT NULL
$$;

-- CONCATENA_NOTA_PRODUTOR: an order's producer invoices as "number/series", by number.
CREATE OR REPLACE FUNCTION zorva_pec.pkg_nota_fiscal_produtor__concatena_nota_produtor(p_id_ordem_compra_gado numeric)
RETURNS varchar
LANGUAGE sql STABLE AS $$
  SELECT string_agg(n.numero_nota_fiscal_produtor::text || coalesce('/' || nullif(n.serie, ''), ''), ', '
                    ORDER BY n.numero_nota_fiscal_produtor, n.id_nota_fiscal_produtor)::varchar
    FROM zorva_pec.nota_fiscal_produtor n
   WHERE n.id_ordem_compra_gado = p_id_ordem_compra_gado
$$;
