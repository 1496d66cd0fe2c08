-- The return invoices of a settlement's returned animals: an outgoing return invoice
-- (zorva_mat.nota_saida with its items in zorva_mat.item_nota_servico) for every settlement with
-- returns, and an entry return invoice (zorva_mat.nota_entrada with its items in
-- zorva_pec.item_descricao_nota) for a natural person's settlement whose company does not sum the
-- returns into the settlement's own invoice. The routines below never commit: the action that
-- stores a returned-animal line keeps or drops everything together.

-- What the outgoing return invoice writes of its header.
ALTER TABLE zorva_mat.nota_saida
  ADD COLUMN IF NOT EXISTS origem               char(1),
  ADD COLUMN IF NOT EXISTS tipo_frete           varchar(1),
  ADD COLUMN IF NOT EXISTS total_produtos       numeric(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS peso_liquido         numeric(15,3),
  ADD COLUMN IF NOT EXISTS nota_manual          numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS aliquota_frete       numeric(7,4),
  ADD COLUMN IF NOT EXISTS valor_ipi            numeric(15,2),
  ADD COLUMN IF NOT EXISTS codigo_indice        numeric(5),
  ADD COLUMN IF NOT EXISTS id_propriedade_rural numeric(10),
  ADD COLUMN IF NOT EXISTS quantidade_volumes   numeric(10),
  ADD COLUMN IF NOT EXISTS especie_volumes      varchar(60),
  ADD COLUMN IF NOT EXISTS finalidade_emissao   numeric(1),
  ADD COLUMN IF NOT EXISTS observacoes_corpo    varchar(4000);
CREATE SEQUENCE IF NOT EXISTS zorva_mat.sq_nota_saida;

-- Its items. TIPO 'P' a product; TIPO_DEVOLUCAO the returned line's kind ('C' heads, 'V' value).
ALTER TABLE zorva_mat.item_nota_servico
  ADD COLUMN IF NOT EXISTS inss                          numeric(15,2),
  ADD COLUMN IF NOT EXISTS irrf                          numeric(15,2),
  ADD COLUMN IF NOT EXISTS ipi                           numeric(7,4),
  ADD COLUMN IF NOT EXISTS icms                          numeric(7,4),
  ADD COLUMN IF NOT EXISTS peso                          numeric(12,3),
  ADD COLUMN IF NOT EXISTS codigo_unidade_medida         varchar(6),
  ADD COLUMN IF NOT EXISTS codigo_situacao_tributaria    varchar(3),
  ADD COLUMN IF NOT EXISTS situacao_tributaria_icms      varchar(3),
  ADD COLUMN IF NOT EXISTS situacao_tributaria_ipi       varchar(3),
  ADD COLUMN IF NOT EXISTS reducao_base_icms             numeric(7,4),
  ADD COLUMN IF NOT EXISTS desconto_percentual           numeric(7,4),
  ADD COLUMN IF NOT EXISTS desconto_valor                numeric(15,2),
  ADD COLUMN IF NOT EXISTS ipi_valor                     numeric(15,2),
  ADD COLUMN IF NOT EXISTS iss                           numeric(15,2),
  ADD COLUMN IF NOT EXISTS csll                          numeric(15,2),
  ADD COLUMN IF NOT EXISTS tipo                          char(1),
  ADD COLUMN IF NOT EXISTS codigo_natureza_operacao      numeric(10),
  ADD COLUMN IF NOT EXISTS situacao_tributaria_pis       varchar(3),
  ADD COLUMN IF NOT EXISTS situacao_tributaria_cofins    varchar(3),
  ADD COLUMN IF NOT EXISTS aliquota_percentual_pis       numeric(7,4),
  ADD COLUMN IF NOT EXISTS aliquota_percentual_cofins    numeric(7,4),
  ADD COLUMN IF NOT EXISTS codigo_tipo_credito_piscofins numeric(5),
  ADD COLUMN IF NOT EXISTS codigo_base_credito_piscofins numeric(5),
  ADD COLUMN IF NOT EXISTS cred_presumido_piscofins      numeric(7,4),
  ADD COLUMN IF NOT EXISTS id_especie_gado               numeric(10),
  ADD COLUMN IF NOT EXISTS codigo_ncm                    varchar(10),
  ADD COLUMN IF NOT EXISTS tipo_devolucao                char(1),
  ADD COLUMN IF NOT EXISTS icms_diferido                 numeric(7,4);
CREATE SEQUENCE IF NOT EXISTS zorva_mat.sq_item_nota_servico;

-- The entry return invoice's items: their tax data and PIS/COFINS (values kept unrounded).
ALTER TABLE zorva_pec.item_descricao_nota
  ADD COLUMN IF NOT EXISTS valor_total_item              numeric(15,2),
  ADD COLUMN IF NOT EXISTS codigo_situacao_tributaria    varchar(3),
  ADD COLUMN IF NOT EXISTS codigo_natureza_operacao      numeric(10),
  ADD COLUMN IF NOT EXISTS situacao_tributaria_icms      varchar(3),
  ADD COLUMN IF NOT EXISTS situacao_tributaria_ipi       varchar(3),
  ADD COLUMN IF NOT EXISTS id_classificacao_fiscal       numeric(10),
  ADD COLUMN IF NOT EXISTS situacao_tributaria_pis       varchar(3),
  ADD COLUMN IF NOT EXISTS situacao_tributaria_cofins    varchar(3),
  ADD COLUMN IF NOT EXISTS aliquota_percentual_pis       numeric(7,4),
  ADD COLUMN IF NOT EXISTS aliquota_percentual_cofins    numeric(7,4),
  ADD COLUMN IF NOT EXISTS base_calculo_pis              numeric(15,2),
  ADD COLUMN IF NOT EXISTS base_calculo_cofins           numeric(15,2),
  ADD COLUMN IF NOT EXISTS valor_pis_nfe                 numeric(20,8),
  ADD COLUMN IF NOT EXISTS valor_cofins_nfe              numeric(20,8),
  ADD COLUMN IF NOT EXISTS codigo_tipo_credito_piscofins numeric(5),
  ADD COLUMN IF NOT EXISTS codigo_base_credito_piscofins numeric(5),
  ADD COLUMN IF NOT EXISTS cred_presumido_piscofins      numeric(7,4),
  ADD COLUMN IF NOT EXISTS id_especie_gado               numeric(10),
  ADD COLUMN IF NOT EXISTS icms_diferido                 numeric(7,4),
  ADD COLUMN IF NOT EXISTS reducao_icms                  numeric(7,4),
  ADD COLUMN IF NOT EXISTS aliquota_ipi_nfe              numeric(7,4);

-- The tax data of a settlement's own entry items, which its returns repeat.
ALTER TABLE zorva_pec.item_especie_nota
  ADD COLUMN IF NOT EXISTS codigo_situacao_tributaria    varchar(3),
  ADD COLUMN IF NOT EXISTS situacao_tributaria_icms      varchar(3),
  ADD COLUMN IF NOT EXISTS situacao_tributaria_ipi       varchar(3),
  ADD COLUMN IF NOT EXISTS situacao_tributaria_pis       varchar(3),
  ADD COLUMN IF NOT EXISTS situacao_tributaria_cofins    varchar(3),
  ADD COLUMN IF NOT EXISTS codigo_natureza_operacao      numeric(10),
  ADD COLUMN IF NOT EXISTS aliquota_icms                 numeric(7,4),
  ADD COLUMN IF NOT EXISTS reducao_base_icms             numeric(7,4),
  ADD COLUMN IF NOT EXISTS aliquota_percentual_pis       numeric(7,4),
  ADD COLUMN IF NOT EXISTS aliquota_percentual_cofins    numeric(7,4),
  ADD COLUMN IF NOT EXISTS codigo_tipo_credito_piscofins numeric(5),
  ADD COLUMN IF NOT EXISTS codigo_base_credito_piscofins numeric(5),
  ADD COLUMN IF NOT EXISTS cred_presumido_piscofins      numeric(7,4),
  ADD COLUMN IF NOT EXISTS icms_diferido                 numeric(7,4);

-- The IPI situation a return takes in place of the entry's one.
CREATE TABLE IF NOT EXISTS zorva_fis.situacao_tributaria_ipi (
  codigo_situacao_ipi varchar(3) PRIMARY KEY
);
ALTER TABLE zorva_fis.situacao_tributaria_ipi
  ADD COLUMN IF NOT EXISTS descricao                   varchar(200),
  ADD COLUMN IF NOT EXISTS codigo_situacao_ipi_reversa varchar(3);

-- Species groups: the volumes' species of an outgoing return and the items' fiscal class.
CREATE TABLE IF NOT EXISTS zorva_pec.grupo_especie (
  id_grupo_especie        numeric(10) PRIMARY KEY,
  descricao               varchar(60) NOT NULL,
  id_classificacao_fiscal numeric(10)
);

-- The series the outgoing returns of a company without its own numbering count in (lines of
-- business "FRIG" and "SOAP").
ALTER TABLE zorva_ven.parametros
  ADD COLUMN IF NOT EXISTS serie_devolucao_entrada varchar(5);

-- PKG_TRIBUTACAO_ENTRADA.GERA_TRIB_GADO_AVULSA as the returns call it (invoice, company).
CREATE OR REPLACE FUNCTION zorva_mat.pkg_tributacao_entrada__gera_trib_gado_avulsa(p_sequencial_nota_entrada numeric,
                                                                                    p_codigo_empresa numeric)
RETURNS void LANGUAGE sql AS $$
  SELECT zorva_mat.pkg_tributacao_entrada__gera_trib_gado_avulsa(p_sequencial_nota_entrada)
$$;

-- PKG_NOTA_SAIDA.ATUALIZAR_ITEM_NOTA_SERVICO: the header's products total and weight from its
-- items (p_tipo 1: service and product items alike).
CREATE OR REPLACE FUNCTION zorva_mat.pkg_nota_saida__atualizar_item_nota_servico(p_tipo numeric,
                                                                                 p_sequencial_nota_saida numeric)
RETURNS void LANGUAGE sql AS $$
  UPDATE zorva_mat.nota_saida ns
     SET total_produtos = coalesce(i.total, 0),
         peso_liquido = coalesce(i.peso, 0)
    FROM (SELECT sum(coalesce(valor_total, 0)) AS total, sum(coalesce(peso, 0)) AS peso
            FROM zorva_mat.item_nota_servico
           WHERE sequencial_nota_saida = p_sequencial_nota_saida) i
   WHERE ns.sequencial_nota_saida = p_sequencial_nota_saida
$$;

-- PKG_TRIBUTACAO_SAIDA.GERA_TRIBUTACAO_DEVOLUCAO_GADO: the outgoing return's ICMS, one row per
-- rate of its items (base less the reduction), written again each time.
CREATE OR REPLACE FUNCTION zorva_fis.pkg_tributacao_saida__gera_tributacao_devolucao_gado(
  p_sequencial_nota_saida numeric)
RETURNS void LANGUAGE plpgsql AS $$
BEGIN
  DELETE FROM zorva_fis.tributacao_saida WHERE sequencial_nota_saida = p_sequencial_nota_saida;
  INSERT INTO zorva_fis.tributacao_saida (sequencial_nota_saida, tipo_imposto, base_calculo, aliquota, valor_imposto)
  SELECT p_sequencial_nota_saida, 1, x.base, x.aliquota, round(x.base * x.aliquota / 100, 2)
    FROM (SELECT coalesce(i.icms, 0) AS aliquota,
                 sum(round(coalesce(i.valor_total, 0) * (100 - coalesce(i.reducao_base_icms, 0)) / 100, 2)) AS base
            FROM zorva_mat.item_nota_servico i
           WHERE i.sequencial_nota_saida = p_sequencial_nota_saida
           GROUP BY coalesce(i.icms, 0)) x;
END
$$;

-- The keys of outgoing invoices and their items continue after those already stored; the
-- outgoing invoices' from 900000, above the keys the other roads give them (the greatest plus one).
SELECT setval('zorva_mat.sq_nota_saida',
              greatest(coalesce((SELECT max(sequencial_nota_saida) FROM zorva_mat.nota_saida), 0), 900000)::bigint);
SELECT setval('zorva_mat.sq_item_nota_servico',
              greatest(coalesce((SELECT max(sequencial_item_nota_servico) FROM zorva_mat.item_nota_servico), 0), 1)::bigint);
