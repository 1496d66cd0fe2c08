-- What the settlement form of an order reads besides the settlement tables: the invoice columns
-- of its invoice grid, the outgoing return invoices' taxes and items, the e-invoice texts, and
-- the settlement package's functions (invoice numbers, producer invoices of a settlement,
-- expenses and TFSA switches). The returned value of a settlement, the producer invoices of an
-- order and the items of an entry invoice are in 137_acerto_itens.sql and 400_nota_entrada.sql.

------------------------------------------------------------------------------
-- Columns read by the settlement list and its invoice grid
------------------------------------------------------------------------------

-- A complementary entry invoice names the number and series of the invoice it complements.
-- ID_MODELO_DOCUMENTO_EFD: the fiscal model of the document (else the category's).
ALTER TABLE zorva_mat.nota_entrada
  ADD COLUMN IF NOT EXISTS nota_complemento        numeric(10),
  ADD COLUMN IF NOT EXISTS serie_complemento       varchar(5),
  ADD COLUMN IF NOT EXISTS acerto_pessoa_juridica  numeric(1),
  ADD COLUMN IF NOT EXISTS id_modelo_documento_efd numeric(10);
CREATE INDEX IF NOT EXISTS nota_entrada_complemento
  ON zorva_mat.nota_entrada (codigo_empresa, nota_complemento, serie_complemento);

-- Outgoing invoices: SITUACAO 'I' printed, 'C' cancelled, 'R' denied, else being typed.
CREATE TABLE IF NOT EXISTS zorva_mat.nota_saida (
  sequencial_nota_saida numeric(12) PRIMARY KEY
);
ALTER TABLE zorva_mat.nota_saida
  ADD COLUMN IF NOT EXISTS codigo_empresa              numeric(4),
  ADD COLUMN IF NOT EXISTS nota_saida                  numeric(10),
  ADD COLUMN IF NOT EXISTS serie                       varchar(5),
  ADD COLUMN IF NOT EXISTS especie                     varchar(5),
  ADD COLUMN IF NOT EXISTS data_emissao                timestamp(0),
  ADD COLUMN IF NOT EXISTS data_saida                  timestamp(0),
  ADD COLUMN IF NOT EXISTS valor_total                 numeric(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS situacao                    char(1),
  ADD COLUMN IF NOT EXISTS sequencial_categoria_pedido numeric(10),
  ADD COLUMN IF NOT EXISTS id_modelo_documento_efd     numeric(10);

-- EMITENTE 0: issued by the plant; 1: by the other party.
CREATE TABLE IF NOT EXISTS zorva_nfe.nota_fiscal (
  id_nota_fiscal numeric(12) PRIMARY KEY
);
ALTER TABLE zorva_nfe.nota_fiscal
  ADD COLUMN IF NOT EXISTS emitente         numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS usuario_criacao  varchar(63),
  ADD COLUMN IF NOT EXISTS data_criacao     timestamp(0);

-- The e-invoice emitter kind and the raw-material series and species of a company.
CREATE TABLE IF NOT EXISTS zorva_ven.parametros (
  codigo_empresa numeric(4) PRIMARY KEY
);
ALTER TABLE zorva_ven.parametros
  ADD COLUMN IF NOT EXISTS tipo_emissor          numeric(1),
  ADD COLUMN IF NOT EXISTS serie_materia_prima   varchar(5),
  ADD COLUMN IF NOT EXISTS especie_materia_prima varchar(5);

CREATE TABLE IF NOT EXISTS zorva_ven.categoria_pedido (
  sequencial_categoria_pedido numeric(10) PRIMARY KEY
);
ALTER TABLE zorva_ven.categoria_pedido
  ADD COLUMN IF NOT EXISTS id_modelo_documento_efd numeric(10);
ALTER TABLE zorva_mat.categoria_nota_entrada
  ADD COLUMN IF NOT EXISTS id_modelo_documento_efd numeric(10);

-- Payment lines made by a return occurrence are not the invoice's instalments.
ALTER TABLE zorva_pec.acerto_forma_pagamento
  ADD COLUMN IF NOT EXISTS id_historico_ocorrencia_dev numeric(10);

-- A settlement is deleted before its occurrences, in one transaction: the link is checked at
-- the commit.
ALTER TABLE zorva_pec.ocorrencia_acerto
  ALTER CONSTRAINT ocorrencia_acerto_id_acerto_fkey DEFERRABLE INITIALLY DEFERRED;

------------------------------------------------------------------------------
-- Taxes and items of the return invoices
------------------------------------------------------------------------------

CREATE TABLE zorva_fis.tributacao_saida (
  sequencial_nota_saida numeric(12) NOT NULL,
  tipo_imposto          numeric(3) NOT NULL,
  base_calculo          numeric(15,2) DEFAULT 0,
  aliquota              numeric(7,4) DEFAULT 0,
  valor_imposto         numeric(15,2) DEFAULT 0
);
CREATE INDEX tributacao_saida_nota ON zorva_fis.tributacao_saida (sequencial_nota_saida);

CREATE TABLE zorva_mat.item_nota_servico (
  sequencial_item_nota_servico numeric(12) PRIMARY KEY,
  sequencial_nota_saida        numeric(12) NOT NULL,
  descricao                    varchar(4000),
  quantidade                   numeric(12,3),
  valor_unitario               numeric(15,6),
  valor_total                  numeric(15,2)
);
CREATE INDEX item_nota_servico_nota ON zorva_mat.item_nota_servico (sequencial_nota_saida);

------------------------------------------------------------------------------
-- Package functions of the settlement
------------------------------------------------------------------------------

-- The numbers of a settlement's entry invoices (its own and those linked to it), in order.
CREATE FUNCTION zorva_pec.pkg_acerto__concatena_nota_entrada_acerto(p_id_acerto numeric)
RETURNS varchar LANGUAGE sql STABLE AS $$
  SELECT string_agg(n.nota_entrada::text, ', ' ORDER BY n.nota_entrada)::varchar
    FROM zorva_mat.nota_entrada n
   WHERE n.sequencial_nota_entrada IN (
           SELECT a.sequencial_nota_entrada FROM zorva_pec.acerto a WHERE a.id_acerto = p_id_acerto
           UNION
           SELECT anf.sequencial_nota_entrada FROM zorva_pec.acerto_nota_fiscal anf
            WHERE anf.id_acerto = p_id_acerto);
$$;

-- 1 when the order's accessory expenses are printed on its invoice.
CREATE FUNCTION zorva_pec.pkg_acerto__imprime_despesas_acessorias(p_id_ordem_compra_gado numeric)
RETURNS numeric LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN coalesce(o.desconsidera_despesa_acessoria, 0) = 1 THEN 0
              ELSE coalesce(p.imprime_despesas_acessorias_oc, 0) END
    FROM zorva_pec.ordem_compra_gado o
    LEFT JOIN zorva_pec.parametros p ON p.codigo_empresa = o.codigo_empresa
   WHERE o.id_ordem_compra_gado = p_id_ordem_compra_gado;
$$;

-- 1 when the order's cattle pay the TFSA fee (properties of Mato Grosso).
CREATE FUNCTION zorva_pec.pkg_acerto__tfsa_utiliza(p_id_ordem_compra_gado numeric)
RETURNS numeric LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN ci.uf = 'MT' THEN 1 ELSE 0 END
    FROM zorva_pec.ordem_compra_gado o
    LEFT JOIN zorva_pec.propriedade_rural pr ON pr.id_propriedade_rural = o.id_propriedade_rural
    LEFT JOIN zorva_fin.cep c ON c.cep = pr.cep
    LEFT JOIN zorva_fin.cidade ci ON ci.id_cidade = c.codigo_cidade
   WHERE o.id_ordem_compra_gado = p_id_ordem_compra_gado;
$$;

-- The producer invoices a settlement took.
CREATE FUNCTION zorva_pec.pkg_lote_abate__notas_fiscais_acerto(p_id_acerto numeric)
RETURNS varchar LANGUAGE sql STABLE AS $$
  SELECT string_agg(n.numero_nota_fiscal_produtor::text, ', ' ORDER BY n.numero_nota_fiscal_produtor)::varchar
    FROM zorva_pec.nota_fiscal_produtor n
   WHERE n.id_acerto = p_id_acerto;
$$;

------------------------------------------------------------------------------
-- E-invoice texts
------------------------------------------------------------------------------

-- The description of a document situation: p_tipo 'NF' an e-invoice record, 'NS' an outgoing
-- invoice, 'NE' an entry invoice.
CREATE FUNCTION zorva_nfe.descricao_situacao(p_situacao text, p_tipo text)
RETURNS varchar LANGUAGE sql IMMUTABLE AS $$
  SELECT (CASE
            WHEN p_tipo = 'NF' THEN
              CASE p_situacao WHEN 'A' THEN 'Autorizada' WHEN 'C' THEN 'Cancelada' WHEN 'R' THEN 'Denegada'
                              WHEN 'G' THEN 'Denegada' WHEN 'D' THEN 'Em Digitação' WHEN 'P' THEN 'Em Processamento'
                              WHEN 'E' THEN 'Rejeitada' WHEN 'I' THEN 'Inutilizada' END
            WHEN p_tipo = 'NS' THEN
              CASE p_situacao WHEN 'I' THEN 'Impressa' WHEN 'C' THEN 'Cancelada' WHEN 'R' THEN 'Denegada'
                              ELSE 'Não Impressa' END
            WHEN p_tipo = 'NE' THEN
              CASE p_situacao WHEN 'F' THEN 'Faturada' WHEN 'I' THEN 'Impressa' WHEN 'C' THEN 'Cancelada'
                              WHEN 'R' THEN 'Denegada' ELSE 'Não Faturada' END
          END)::varchar;
$$;

-- The name of an e-invoice emission form.
CREATE FUNCTION zorva_nfe.descricao_forma_emissao(p_forma_emissao numeric)
RETURNS varchar LANGUAGE sql IMMUTABLE AS $$
  SELECT (CASE p_forma_emissao
            WHEN 1 THEN 'Normal' WHEN 2 THEN 'Contingência FS' WHEN 3 THEN 'Contingência SCAN'
            WHEN 4 THEN 'Contingência EPEC' WHEN 5 THEN 'Contingência FS-DA' WHEN 6 THEN 'Contingência SVC-AN'
            WHEN 7 THEN 'Contingência SVC-RS' WHEN 9 THEN 'Contingência Off-line' END)::varchar;
$$;
