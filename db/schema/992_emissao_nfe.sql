-- NF-e emission through the e-document manager: the batch numbers, what a note keeps of its
-- emission (its TX2 text, the authorised XML, the protocol), the note as the published layout
-- needs it (zorva_nfe.vw_nfe2, zorva_nfe.vw_item_nfe2) with its access key, the sources of the
-- document's groups (referenced documents, invoice, export, authorised XML readers, import
-- declarations, payments, e-mails), the technical notes in force and the routines the emission
-- calls.

CREATE SEQUENCE IF NOT EXISTS zorva_nfe.sq_numero_lote;

-- ARQUIVO_TX2: the text last sent; ARQUIVO_NFE: the authorised XML; USUARIO_TRANSMISSAO: the
-- database user of the last send; FINALIDADE: finNFe (1 normal, 2 complementary, 3 adjustment,
-- 4 return); JUSTIFICATIVA_CONTINGENCIA: the motive of an emission in contingency.
ALTER TABLE zorva_nfe.nota_fiscal
  ADD COLUMN IF NOT EXISTS arquivo_tx2                text,
  ADD COLUMN IF NOT EXISTS arquivo_nfe                text,
  ADD COLUMN IF NOT EXISTS usuario_transmissao        varchar(63),
  ADD COLUMN IF NOT EXISTS data_autorizacao           timestamp(0),
  ADD COLUMN IF NOT EXISTS numero_protocolo           varchar(20),
  ADD COLUMN IF NOT EXISTS justificativa_contingencia varchar(256),
  ADD COLUMN IF NOT EXISTS data_contingencia          timestamp(0),
  ADD COLUMN IF NOT EXISTS finalidade                 numeric(1) DEFAULT 1,
  ADD COLUMN IF NOT EXISTS informacao_complementar    varchar(4000),
  ADD COLUMN IF NOT EXISTS cnpj_intermediador         varchar(14),
  ADD COLUMN IF NOT EXISTS id_intermediador           varchar(60);

-- VERSAO_XML: the layout the company emits ("3.10" or "4.00"); the technical responsible's
-- identification (its CSRT itself is kept with the manager's password, 995_direitos_e_senhas).
ALTER TABLE zorva_nfe.parametros
  ADD COLUMN IF NOT EXISTS versao_xml           varchar(10),
  ADD COLUMN IF NOT EXISTS cnpj_resp_tecnico    varchar(14),
  ADD COLUMN IF NOT EXISTS contato_resp_tecnico varchar(60),
  ADD COLUMN IF NOT EXISTS email_resp_tecnico   varchar(60),
  ADD COLUMN IF NOT EXISTS fone_resp_tecnico    varchar(14);

-- NAO_ENVIAR_TRANSP_OP_INTERMUN 1: no carrier in a note between two towns of the state;
-- INSTALACAO_UNIDADE_CAIXA: the installation (ZORVA.PARAMETERS.NAME) whose products counted by
-- reader go in boxes ("DRUSELO" when empty).
ALTER TABLE zorva_ven.parametros
  ADD COLUMN IF NOT EXISTS nao_enviar_transp_op_intermun numeric(1),
  ADD COLUMN IF NOT EXISTS instalacao_unidade_caixa      varchar(100),
  ADD COLUMN IF NOT EXISTS envia_valor_container         numeric(1);

-- The technical notes of the layout and the day each is in force, in production and in
-- homologation.
CREATE TABLE IF NOT EXISTS zorva_pdv.nota_tecnica (
  codigo                    varchar(10) PRIMARY KEY,
  data_vigencia_producao    timestamp(0),
  data_vigencia_homologacao timestamp(0)
);
INSERT INTO zorva_pdv.nota_tecnica (codigo, data_vigencia_producao, data_vigencia_homologacao) VALUES
  ('2020.005', TIMESTAMP '2021-06-01 00:00:00', TIMESTAMP '2021-05-03 00:00:00'),
  ('2020.006', TIMESTAMP '2021-04-05 00:00:00', TIMESTAMP '2021-03-01 00:00:00')
ON CONFLICT (codigo) DO NOTHING;
CREATE OR REPLACE FUNCTION zorva_pdv.datavigencianotatecnica(p_nota varchar, p_ambiente varchar)
RETURNS timestamp LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN upper(p_ambiente) = 'H' THEN n.data_vigencia_homologacao ELSE n.data_vigencia_producao END
    FROM zorva_pdv.nota_tecnica n WHERE n.codigo = p_nota;
$$;

-- The IBGE code of a state (cUF of the published layout).
CREATE OR REPLACE FUNCTION zorva_nfe.codigo_uf(p_uf varchar) RETURNS varchar LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE upper(p_uf)
           WHEN 'RO' THEN '11' WHEN 'AC' THEN '12' WHEN 'AM' THEN '13' WHEN 'RR' THEN '14' WHEN 'PA' THEN '15'
           WHEN 'AP' THEN '16' WHEN 'TO' THEN '17' WHEN 'MA' THEN '21' WHEN 'PI' THEN '22' WHEN 'CE' THEN '23'
           WHEN 'RN' THEN '24' WHEN 'PB' THEN '25' WHEN 'PE' THEN '26' WHEN 'AL' THEN '27' WHEN 'SE' THEN '28'
           WHEN 'BA' THEN '29' WHEN 'MG' THEN '31' WHEN 'ES' THEN '32' WHEN 'RJ' THEN '33' WHEN 'SP' THEN '35'
           WHEN 'PR' THEN '41' WHEN 'SC' THEN '42' WHEN 'RS' THEN '43' WHEN 'MS' THEN '50' WHEN 'MT' THEN '51'
           WHEN 'GO' THEN '52' WHEN 'DF' THEN '53' END;
$$;

-- The check digit of an access key (its 43 first digits): modulo 11 with the weights 2 to 9 from
-- the right; a remainder of 0 or 1 gives 0.
CREATE OR REPLACE FUNCTION zorva_nfe.digito_chave_acesso(p_chave varchar) RETURNS varchar
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  v_soma integer := 0;
  v_peso integer := 2;
  v_resto integer;
BEGIN
  IF p_chave IS NULL OR p_chave !~ '^[0-9]{43}$' THEN
    RETURN NULL;
  END IF;
  FOR i IN REVERSE 43..1 LOOP
    v_soma := v_soma + substr(p_chave, i, 1)::integer * v_peso;
    v_peso := CASE WHEN v_peso = 9 THEN 2 ELSE v_peso + 1 END;
  END LOOP;
  v_resto := v_soma % 11;
  RETURN CASE WHEN v_resto < 2 THEN '0' ELSE (11 - v_resto)::text END;
END
$$;

-- The 44 digits of an access key from its parts (null when a part is missing or not of its
-- size): state, year and month, emitter CNPJ, model, series, number, emission type, numeric code,
-- check digit.
CREATE OR REPLACE FUNCTION zorva_nfe.monta_chave_acesso(p_cuf varchar, p_emissao timestamp, p_cnpj varchar,
                                                        p_modelo varchar, p_serie varchar, p_numero numeric,
                                                        p_tipo_emissao numeric, p_codigo numeric)
RETURNS varchar LANGUAGE sql IMMUTABLE AS $$
  WITH c AS (
    SELECT p_cuf || to_char(p_emissao, 'YYMM') || lpad(zorva.so_numero(p_cnpj), 14, '0')
           || lpad(p_modelo, 2, '0') || lpad(zorva.so_numero(p_serie), 3, '0') || lpad(p_numero::text, 9, '0')
           || p_tipo_emissao::text || lpad(p_codigo::text, 8, '0') AS chave)
  SELECT CASE WHEN c.chave ~ '^[0-9]{43}$' THEN c.chave || zorva_nfe.digito_chave_acesso(c.chave) END FROM c;
$$;

------------------------------------------------------------------------------
-- Addressees, carriers, products and their e-mails
------------------------------------------------------------------------------

ALTER TABLE zorva_fin.cliente
  ADD COLUMN IF NOT EXISTS id_entidade      numeric(10),
  ADD COLUMN IF NOT EXISTS consumidor_final numeric(1) DEFAULT 0;
ALTER TABLE zorva_ven.transportadora
  ADD COLUMN IF NOT EXISTS id_entidade numeric(10);

-- An entity's e-mails by kind (ZORVA_VEN.ENTIDADE_EMAIL of 990_apoio_rotinas_framework.sql):
-- TIPO_MAIL "FA" the invoicing addresses.
CREATE INDEX IF NOT EXISTS entidade_email_tipo ON zorva_ven.entidade_email (id_entidade, tipo_mail);

-- Products of the outgoing notes: GTIN of the unit and of the box (standard "14"), how many units
-- a box holds, and APURACAO_QUANTIDADE_EXPEDIDA > 0 for a product whose shipped quantity a reader
-- counts.
CREATE TABLE IF NOT EXISTS zorva_mat.produto (
  codigo_produto varchar(20) PRIMARY KEY
);
ALTER TABLE zorva_mat.produto
  ADD COLUMN IF NOT EXISTS descricao                    varchar(120),
  ADD COLUMN IF NOT EXISTS ncm                          varchar(8),
  ADD COLUMN IF NOT EXISTS unidade                      varchar(6),
  ADD COLUMN IF NOT EXISTS gtin                         varchar(14),
  ADD COLUMN IF NOT EXISTS gtin14                       varchar(14),
  ADD COLUMN IF NOT EXISTS quantidade_embalagem         numeric(10,3) DEFAULT 1,
  ADD COLUMN IF NOT EXISTS apuracao_quantidade_expedida numeric(1) DEFAULT 0;

-- Whether a GTIN is one (8, 12, 13 or 14 digits and its GS1 check digit).
CREATE OR REPLACE FUNCTION zorva_nfe.gtin_valido(p_gtin varchar) RETURNS boolean LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  v_soma integer := 0;
  v_n integer;
BEGIN
  IF p_gtin IS NULL OR p_gtin !~ '^([0-9]{8}|[0-9]{12,14})$' THEN
    RETURN false;
  END IF;
  v_n := length(p_gtin);
  FOR i IN 1..v_n - 1 LOOP
    v_soma := v_soma + substr(p_gtin, v_n - i, 1)::integer * CASE WHEN i % 2 = 1 THEN 3 ELSE 1 END;
  END LOOP;
  RETURN (10 - v_soma % 10) % 10 = substr(p_gtin, v_n, 1)::integer;
END
$$;

------------------------------------------------------------------------------
-- The items of an electronic note (ZORVA_NFE.ITEM_NOTA) and their groups
------------------------------------------------------------------------------

ALTER TABLE zorva_nfe.item_nota
  ADD COLUMN IF NOT EXISTS descricao             varchar(120),
  ADD COLUMN IF NOT EXISTS cfop                  varchar(4),
  ADD COLUMN IF NOT EXISTS unidade               varchar(6),
  ADD COLUMN IF NOT EXISTS origem_mercadoria     numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS cst_icms              varchar(3),
  ADD COLUMN IF NOT EXISTS base_icms             numeric(15,2),
  ADD COLUMN IF NOT EXISTS aliquota_icms         numeric(7,4),
  ADD COLUMN IF NOT EXISTS valor_icms            numeric(15,2),
  ADD COLUMN IF NOT EXISTS cst_pis               varchar(2),
  ADD COLUMN IF NOT EXISTS cst_cofins            varchar(2),
  ADD COLUMN IF NOT EXISTS valor_desconto        numeric(15,2),
  ADD COLUMN IF NOT EXISTS origem_desconto       char(1),
  ADD COLUMN IF NOT EXISTS tipo_devolucao        char(1),
  ADD COLUMN IF NOT EXISTS pedido_cliente        varchar(15),
  ADD COLUMN IF NOT EXISTS item_pedido_cliente   numeric(6),
  ADD COLUMN IF NOT EXISTS informacao_adicional  varchar(500);

-- An item's import declaration and its additions.
CREATE TABLE IF NOT EXISTS zorva_nfe.item_nota_di (
  id_item_nota      numeric(12) PRIMARY KEY,
  numero_di         varchar(12) NOT NULL,
  data_di           timestamp(0),
  local_desembaraco varchar(60),
  uf_desembaraco    varchar(2),
  data_desembaraco  timestamp(0),
  via_transporte    numeric(2),
  forma_importacao  numeric(1),
  codigo_exportador varchar(60)
);
CREATE TABLE IF NOT EXISTS zorva_nfe.item_nota_di_adicao (
  id_item_nota  numeric(12) NOT NULL REFERENCES zorva_nfe.item_nota_di ON DELETE CASCADE,
  numero_adicao numeric(3) NOT NULL,
  sequencia     numeric(3) NOT NULL,
  fabricante    varchar(60),
  PRIMARY KEY (id_item_nota, numero_adicao, sequencia)
);
-- An item's export: INDIRETA 1 an indirect export (its drawback only); the fuel origin of a fuel.
CREATE TABLE IF NOT EXISTS zorva_nfe.item_nota_exportacao (
  id_item_nota       numeric(12) NOT NULL,
  sequencia          numeric(3) NOT NULL,
  indireta           numeric(1) DEFAULT 0,
  numero_drawback    varchar(20),
  numero_registro    varchar(12),
  chave_nfe          varchar(44),
  quantidade         numeric(15,4),
  PRIMARY KEY (id_item_nota, sequencia)
);
CREATE TABLE IF NOT EXISTS zorva_nfe.item_nota_origem_combustivel (
  id_item_nota numeric(12) NOT NULL,
  sequencia    numeric(3) NOT NULL,
  importado    numeric(1),
  uf_origem    varchar(2),
  percentual   numeric(7,4),
  PRIMARY KEY (id_item_nota, sequencia)
);

------------------------------------------------------------------------------
-- The documents a note refers to, its export, its payments and its authorised XML readers
------------------------------------------------------------------------------

-- The notes a return note returns.
CREATE TABLE IF NOT EXISTS zorva_nfe.nota_fiscal_devolucao (
  id_nota_fiscal           numeric(12) NOT NULL,
  id_nota_fiscal_devolvida numeric(12) NOT NULL,
  PRIMARY KEY (id_nota_fiscal, id_nota_fiscal_devolvida)
);
-- Other documents a note refers to: TIPO "ENT" the outgoing NF-e of an entry note, "SAI" a
-- document with a key of an outgoing note, "ECF" a fiscal-printer receipt returned, "CUP" a
-- consumer-receipt NF-e returned, "EXP" an entry note of goods received for indirect export,
-- "DEX" a note of indirect export returned.
CREATE TABLE IF NOT EXISTS zorva_nfe.nota_fiscal_referencia (
  id_nota_fiscal numeric(12) NOT NULL,
  tipo           varchar(3) NOT NULL,
  sequencia      numeric(3) NOT NULL,
  chave_acesso   varchar(44),
  modelo_ecf     varchar(2),
  numero_ecf     numeric(3),
  numero_coo     numeric(6),
  PRIMARY KEY (id_nota_fiscal, tipo, sequencia)
);
CREATE TABLE IF NOT EXISTS zorva_nfe.nota_fiscal_exportacao (
  id_nota_fiscal  numeric(12) PRIMARY KEY,
  uf_embarque     varchar(2),
  local_embarque  varchar(60),
  local_despacho  varchar(60),
  valor_container numeric(15,2)
);
-- The payments of an outgoing note (an entry note pays by its own payment means).
CREATE TABLE IF NOT EXISTS zorva_nfe.nota_fiscal_pagamento (
  id_nota_fiscal numeric(12) NOT NULL,
  sequencia      numeric(3) NOT NULL,
  meio           varchar(2) NOT NULL,
  valor          numeric(15,2) NOT NULL,
  descricao      varchar(60),
  PRIMARY KEY (id_nota_fiscal, sequencia)
);
-- Who else may read the authorised XML of a company's notes.
CREATE TABLE IF NOT EXISTS zorva_nfe.autorizacao_xml (
  codigo_empresa numeric(4) NOT NULL,
  sequencia      numeric(3) NOT NULL,
  cnpj           varchar(14),
  cpf            varchar(11),
  PRIMARY KEY (codigo_empresa, sequencia)
);

-- The order's taxpayer observation of a branch note.
ALTER TABLE zorva_ven.pedido
  ADD COLUMN IF NOT EXISTS obs_cont varchar(60);
-- The map number of the early-slaughter incentive of a settlement.
ALTER TABLE zorva_pec.acerto
  ADD COLUMN IF NOT EXISTS numero_mapa_incentivo_precoce varchar(60);
CREATE OR REPLACE FUNCTION zorva_pec.pkg_acerto__numero_mapa_incentivo_precoce(p_id_acerto numeric)
RETURNS varchar LANGUAGE sql STABLE AS $$
  SELECT a.numero_mapa_incentivo_precoce FROM zorva_pec.acerto a WHERE a.id_acerto = p_id_acerto;
$$;

------------------------------------------------------------------------------
-- The note as the layout needs it
------------------------------------------------------------------------------

-- One row per electronic note, its document (entry or outgoing note) beside it: the emitter
-- (the company), the addressee (the supplier of an entry note, the customer of an outgoing one),
-- the carrier (the one each kind of note names), the values, and the access key (the stored one, else the one the note's fields
-- make: the numeric code is drawn from the note's id, so the key does not change until it is
-- stored). VISUALIZAR 1 for the notes of the plant's own emitter.
CREATE OR REPLACE VIEW zorva_nfe.vw_nfe2 AS
WITH d AS (
  SELECT nf.id_nota_fiscal, nf.codigo_empresa, nf.emitente, nf.situacao, nf.forma_emissao, nf.origem,
         coalesce(nf.tipo_documento, CASE WHEN ns.sequencial_nota_saida IS NOT NULL THEN 1 ELSE 0 END)
           AS tipo_documento,
         coalesce(nf.numero_documento, ne.nota_entrada, ns.nota_saida) AS numero_documento,
         coalesce(nf.serie, ne.serie, ns.serie) AS serie,
         coalesce(nf.data_emissao, ne.data_emissao, ns.data_emissao) AS data_emissao,
         coalesce(ne.data_entrada, ns.data_saida) AS data_saida_entrada,
         coalesce(nf.natureza_operacao, cat.descricao, 'COMPRA PARA INDUSTRIALIZACAO') AS natureza_operacao,
         coalesce(nf.finalidade, 1) AS finalidade,
         coalesce(ne.valor_total, ns.valor_total, nf.valor_total, 0) AS valor_total,
         coalesce(ne.total_produtos, ns.valor_total, nf.valor_total, 0) AS total_produtos,
         coalesce(ne.descontos, 0) AS descontos, coalesce(ne.frete, 0) AS frete,
         coalesce(ne.despesas_acessorias, 0) AS despesas, coalesce(ne.base_icms, 0) AS base_icms,
         coalesce(ne.valor_icms, 0) AS valor_icms, coalesce(ne.valor_ipi, 0) AS valor_ipi,
         coalesce(ne.peso_bruto, ns.peso_bruto) AS peso_bruto, ne.peso_liquido,
         CASE coalesce(ne.tipo_frete, 'F') WHEN 'C' THEN 0 WHEN 'F' THEN 1 WHEN 'T' THEN 2 ELSE 9 END AS modalidade_frete,
         coalesce((SELECT md.codigo FROM zorva_fis.modelo_documento_efd md
                    WHERE md.id_modelo_documento_efd = coalesce(ne.id_modelo_documento_efd, ns.id_modelo_documento_efd)),
                  '55') AS modelo,
         coalesce(f.id_entidade, cl.id_entidade) AS id_entidade_destinatario, cl.consumidor_final,
         coalesce(ne.sequencial_transportadora, ns.codigo_transportadora)::numeric(10) AS codigo_transportadora,
         ns.sequencial_pedido, ns.sequencial_romaneio,
         ne.sequencial_nota_entrada, ns.sequencial_nota_saida, ne.sequencial_categoria_entrada,
         ne.forma_pgto_sefaz, ne.desc_meio_pagamento_sefaz,
         coalesce(nf.informacao_complementar, ne.observacoes_adicionais) AS informacao_complementar,
         nf.chave_acesso, nf.cnpj_intermediador, nf.id_intermediador, nf.data_contingencia,
         nf.justificativa_contingencia
    FROM zorva_nfe.nota_fiscal nf
    LEFT JOIN zorva_mat.nota_entrada ne ON ne.id_nota_fiscal = nf.id_nota_fiscal
    LEFT JOIN zorva_mat.nota_saida ns ON ns.id_nota_fiscal = nf.id_nota_fiscal AND ne.sequencial_nota_entrada IS NULL
    LEFT JOIN zorva_mat.categoria_nota_entrada cat ON cat.sequencial_categoria_entrada = ne.sequencial_categoria_entrada
    LEFT JOIN zorva_mat.fornecedor f ON f.codigo_fornecedor = ne.codigo_fornecedor
    LEFT JOIN zorva_fin.cliente cl ON cl.codigo_cliente = ns.codigo_cliente)
SELECT d.id_nota_fiscal,
       zorva.so_numero(e.cgc)::varchar(14) AS cnpj_emitente,
       CASE WHEN coalesce(d.emitente, 0) = 0 THEN 1 ELSE 0 END::numeric(1) AS visualizar,
       d.codigo_empresa, d.situacao, d.forma_emissao, d.origem, d.tipo_documento, d.numero_documento, d.serie,
       d.data_emissao, d.data_saida_entrada, d.natureza_operacao, d.finalidade, d.valor_total, d.total_produtos,
       d.descontos, d.frete, d.despesas, d.base_icms, d.valor_icms, d.valor_ipi, d.peso_bruto, d.peso_liquido,
       d.modalidade_frete, d.modelo, d.id_entidade_destinatario, d.consumidor_final, d.codigo_transportadora,
       d.sequencial_pedido, d.sequencial_romaneio, d.sequencial_nota_entrada, d.sequencial_nota_saida,
       d.sequencial_categoria_entrada, d.forma_pgto_sefaz, d.desc_meio_pagamento_sefaz, d.informacao_complementar,
       d.cnpj_intermediador, d.id_intermediador, d.data_contingencia, d.justificativa_contingencia,
       coalesce(d.chave_acesso,
                zorva_nfe.monta_chave_acesso(zorva_nfe.codigo_uf(e.uf), d.data_emissao, e.cgc, d.modelo, d.serie,
                                             d.numero_documento, coalesce(d.forma_emissao, 1),
                                             mod(d.id_nota_fiscal * 48271, 99999989) + 1)) AS chave_acesso
  FROM d
  LEFT JOIN zorva_fis.empresa e ON e.codigo_empresa = d.codigo_empresa;

-- The items of a note as the layout needs them: the cattle species of an entry note of the
-- billing (ZORVA_PEC.ITEM_ESPECIE_NOTA) and the products of the other notes (ZORVA_NFE.ITEM_NOTA).
CREATE OR REPLACE VIEW zorva_nfe.vw_item_nfe2 AS
SELECT ne.id_nota_fiscal, i.id_item_especie_nota AS id_item_nota, 'E' || i.id_especie_gado AS codigo_produto,
       eg.descricao, '01022990'::varchar AS ncm, '1101'::varchar AS cfop,
       coalesce(i.codigo_unidade_medida, eg.codigo_unidade_medida, 'CB') AS unidade,
       i.quantidade, i.valor_unitario, i.valor_total, 0::numeric AS origem_mercadoria, '051'::varchar AS cst_icms,
       0::numeric AS base_icms, 0::numeric AS aliquota_icms, 0::numeric AS valor_icms, '73'::varchar AS cst_pis,
       '73'::varchar AS cst_cofins, NULL::numeric AS valor_desconto, NULL::char(1) AS origem_desconto,
       NULL::char(1) AS tipo_devolucao, NULL::varchar AS pedido_cliente, NULL::numeric AS item_pedido_cliente,
       NULL::varchar AS informacao_adicional, NULL::varchar AS gtin, NULL::varchar AS gtin14,
       1::numeric AS quantidade_embalagem, 0::numeric AS apuracao_quantidade_expedida
  FROM zorva_pec.item_especie_nota i
  JOIN zorva_mat.nota_entrada ne ON ne.sequencial_nota_entrada = i.sequencial_nota_entrada
  JOIN zorva_pec.especie_gado eg ON eg.id_especie_gado = i.id_especie_gado
 WHERE ne.id_nota_fiscal IS NOT NULL
UNION ALL
SELECT it.id_nota_fiscal, it.id_item_nota, it.codigo_produto, coalesce(it.descricao, p.descricao), p.ncm, it.cfop,
       coalesce(it.unidade, p.unidade, 'UN'), it.quantidade, it.valor_unitario, it.total_item,
       coalesce(it.origem_mercadoria, 0), it.cst_icms, it.base_icms, it.aliquota_icms, it.valor_icms, it.cst_pis,
       it.cst_cofins, it.valor_desconto, it.origem_desconto, it.tipo_devolucao, it.pedido_cliente,
       it.item_pedido_cliente, it.informacao_adicional, p.gtin, p.gtin14, coalesce(p.quantidade_embalagem, 1),
       coalesce(p.apuracao_quantidade_expedida, 0)
  FROM zorva_nfe.item_nota it
  LEFT JOIN zorva_mat.produto p ON p.codigo_produto = it.codigo_produto;

------------------------------------------------------------------------------
-- Routines the emission calls
------------------------------------------------------------------------------

-- Stores the emission type and, for a contingency, its motive and moment.
CREATE OR REPLACE FUNCTION zorva_nfe.pkg_nota_fiscal__setarformaemissao(p_id_nota_fiscal numeric, p_forma numeric,
                                                                        p_justificativa varchar)
RETURNS void LANGUAGE sql AS $$
  UPDATE zorva_nfe.nota_fiscal
     SET forma_emissao = p_forma,
         justificativa_contingencia = CASE WHEN p_forma = 1 THEN NULL ELSE p_justificativa END,
         data_contingencia = CASE WHEN p_forma = 1 THEN NULL ELSE localtimestamp(0) END
   WHERE id_nota_fiscal = p_id_nota_fiscal;
$$;

-- A denied note: situation "G", its document marked denied.
CREATE OR REPLACE FUNCTION zorva_nfe.pkg_nota_fiscal__denegar_nfe_facade(p_id_nota_fiscal numeric)
RETURNS void LANGUAGE plpgsql AS $$
BEGIN
  UPDATE zorva_nfe.nota_fiscal SET situacao = 'G' WHERE id_nota_fiscal = p_id_nota_fiscal;
  UPDATE zorva_mat.nota_entrada SET situacao = 'R' WHERE id_nota_fiscal = p_id_nota_fiscal;
  UPDATE zorva_mat.nota_saida SET situacao = 'R' WHERE id_nota_fiscal = p_id_nota_fiscal;
END
$$;

-- The carrier rule of an outgoing note: a freight paid by the emitter or the addressee needs its
-- carrier.
CREATE OR REPLACE FUNCTION zorva_nfe.pkg_nota_fiscal__validaregratransportadora(p_id_nota_fiscal numeric)
RETURNS void LANGUAGE plpgsql AS $$
BEGIN
  IF EXISTS (SELECT FROM zorva_nfe.vw_nfe2 v
              WHERE v.id_nota_fiscal = p_id_nota_fiscal AND v.tipo_documento = 1
                AND v.modalidade_frete IN (0, 1) AND v.sequencial_romaneio IS NOT NULL
                AND v.codigo_transportadora IS NULL) THEN
    RAISE EXCEPTION 'A nota fiscal % tem frete por conta do emitente ou do destinatário e não tem transportadora.',
      (SELECT numero_documento FROM zorva_nfe.nota_fiscal WHERE id_nota_fiscal = p_id_nota_fiscal);
  END IF;
END
$$;

-- A consumer receipt's model (the point-of-sale schema).
CREATE TABLE IF NOT EXISTS zorva_pdv.modelo_documento_efd (
  id_modelo_documento_efd numeric(10) PRIMARY KEY,
  codigo                  varchar(5)
);
CREATE TABLE IF NOT EXISTS zorva_pdv.cupom (
  id_cupom                numeric(12) PRIMARY KEY,
  id_modelo_documento_efd numeric(10)
);

-- An emitter that is a natural person ("F") emits in the series 920 to 969.
ALTER TABLE zorva_fis.empresa
  ADD COLUMN IF NOT EXISTS tipo_pessoa char(1) DEFAULT 'J';

-- The batches of NF-e handed to the e-document manager go through the outbox too (TIPO "N").
ALTER TABLE zorva.envio_externo DROP CONSTRAINT IF EXISTS envio_externo_tipo_check;
ALTER TABLE zorva.envio_externo ADD CONSTRAINT envio_externo_tipo_check CHECK (tipo IN ('W', 'E', 'N'));
