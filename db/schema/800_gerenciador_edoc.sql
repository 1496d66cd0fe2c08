-- The e-document manager console: the manager's settings per company (beside the connection
-- columns of 640_consulta_cadastro_cep.sql), the electronic-document columns its lists read, the
-- view of the documents it may show, the load lists and their orders, and the descriptions and
-- checks it calls.

------------------------------------------------------------------------------
-- Settings of the manager (ZORVA_NFE.PARAMETROS) and of the finance (ZORVA_FIN.PARAMETROS)
------------------------------------------------------------------------------

ALTER TABLE zorva_nfe.parametros
  ADD COLUMN IF NOT EXISTS edoc_delimitador           varchar(5),
  ADD COLUMN IF NOT EXISTS edoc_serie_scan            varchar(5),
  ADD COLUMN IF NOT EXISTS edoc_motivos_contingencia  varchar(4000),
  ADD COLUMN IF NOT EXISTS impressoras_edoc           varchar(4000),
  ADD COLUMN IF NOT EXISTS versao_cte_modal           varchar(10),
  ADD COLUMN IF NOT EXISTS qtd_dias_notificacao       numeric(5),
  ADD COLUMN IF NOT EXISTS identificacao_ambiente_nfe numeric(1),
  ADD COLUMN IF NOT EXISTS id_csrt_resp_tecnico       varchar(10),
  ADD COLUMN IF NOT EXISTS envia_hash_resp_tecnico    numeric(1),
  ADD COLUMN IF NOT EXISTS ativa_controle_epec        numeric(1),
  ADD COLUMN IF NOT EXISTS controle_epec_intervalo    numeric(5);

ALTER TABLE zorva_fin.parametros
  ADD COLUMN IF NOT EXISTS enviar_email_boleto numeric(1);
CREATE INDEX IF NOT EXISTS parametros_fin_empresa ON zorva_fin.parametros (codigo_empresa);

-- The sales settings the console reads: NF-e in use, trip monitoring (layout "R"), meat
-- traceability, the cancelled stamp of a printed note, the PDF copy and the FS-DA contingency.
ALTER TABLE zorva_ven.parametros
  ADD COLUMN IF NOT EXISTS utiliza_monitoramento     numeric(1),
  ADD COLUMN IF NOT EXISTS layout_monitoramento      varchar(2),
  ADD COLUMN IF NOT EXISTS integra_safe_trace        numeric(1),
  ADD COLUMN IF NOT EXISTS nfe_tarja_cancelada       numeric(1),
  ADD COLUMN IF NOT EXISTS imprime_documento_pdf     numeric(1),
  ADD COLUMN IF NOT EXISTS permite_contigencia_fsda  numeric(1);

------------------------------------------------------------------------------
-- Electronic documents (ZORVA_NFE.NOTA_FISCAL)
------------------------------------------------------------------------------

-- TIPO_DOCUMENTO 1 outgoing, 0 entry; ORIGEM the program that made the note ("FE" the cattle
-- billing, "A" manual, ...); the addressee as the note names it; protocols and the user who
-- cancelled.
ALTER TABLE zorva_nfe.nota_fiscal
  ADD COLUMN IF NOT EXISTS tipo_documento          numeric(1),
  ADD COLUMN IF NOT EXISTS origem                  varchar(3),
  ADD COLUMN IF NOT EXISTS id_destinatario         numeric(10),
  ADD COLUMN IF NOT EXISTS nome_destinatario       varchar(100),
  ADD COLUMN IF NOT EXISTS chave_acesso            varchar(44),
  ADD COLUMN IF NOT EXISTS protocolo               varchar(20),
  ADD COLUMN IF NOT EXISTS data_protocolo          timestamp(0),
  ADD COLUMN IF NOT EXISTS protocolo_cancelamento  varchar(20),
  ADD COLUMN IF NOT EXISTS data_cancelamento       timestamp(0),
  ADD COLUMN IF NOT EXISTS usuario_cancelamento    varchar(63),
  ADD COLUMN IF NOT EXISTS justificativa_cancelamento varchar(255);
CREATE INDEX IF NOT EXISTS nota_fiscal_chave_acesso ON zorva_nfe.nota_fiscal (chave_acesso);

-- The notes the console may show, with their emitter's digits: VISUALIZAR 1 for the notes of
-- the plant's own emitter (the view of installations outside country 5860).
CREATE OR REPLACE VIEW zorva_nfe.vw_nfe2 AS
SELECT nf.id_nota_fiscal,
       zorva.so_numero(e.cgc)::varchar(14) AS cnpj_emitente,
       CASE WHEN coalesce(nf.emitente, 0) = 0 THEN 1 ELSE 0 END::numeric(1) AS visualizar
  FROM zorva_nfe.nota_fiscal nf
  LEFT JOIN zorva_fis.empresa e ON e.codigo_empresa = nf.codigo_empresa;

-- One-letter situations of the console's kinds ("MDF" a cargo manifest, whose "E" is closed);
-- the kinds of the settlement form keep their texts.
CREATE OR REPLACE FUNCTION zorva_nfe.descricao_situacao(p_situacao text, p_tipo text)
RETURNS varchar LANGUAGE sql IMMUTABLE AS $$
  SELECT (CASE
            WHEN p_tipo = 'NF' THEN
              CASE p_situacao WHEN 'A' THEN 'Autorizada' WHEN 'C' THEN 'Cancelada' WHEN 'R' THEN 'Denegada'
                              WHEN 'G' THEN 'Denegada' WHEN 'D' THEN 'Em Digitação' WHEN 'P' THEN 'Em Processamento'
                              WHEN 'E' THEN 'Rejeitada' WHEN 'I' THEN 'Inutilizada' END
            WHEN p_tipo = 'MDF' THEN
              CASE p_situacao WHEN 'A' THEN 'Autorizado' WHEN 'C' THEN 'Cancelado' WHEN 'D' THEN 'Em Digitação'
                              WHEN 'P' THEN 'Em Processamento' WHEN 'E' THEN 'Encerrado' END
            WHEN p_tipo = 'NS' THEN
              CASE p_situacao WHEN 'I' THEN 'Impressa' WHEN 'C' THEN 'Cancelada' WHEN 'R' THEN 'Denegada'
                              ELSE 'Não Impressa' END
            WHEN p_tipo = 'NE' THEN
              CASE p_situacao WHEN 'F' THEN 'Faturada' WHEN 'I' THEN 'Impressa' WHEN 'C' THEN 'Cancelada'
                              WHEN 'R' THEN 'Denegada' ELSE 'Não Faturada' END
          END)::varchar;
$$;

ALTER TABLE zorva_mat.nota_saida
  ADD COLUMN IF NOT EXISTS id_nota_fiscal        numeric(12),
  ADD COLUMN IF NOT EXISTS codigo_cliente        numeric(10),
  ADD COLUMN IF NOT EXISTS sequencial_pedido     numeric(12),
  ADD COLUMN IF NOT EXISTS sequencial_romaneio   numeric(12),
  ADD COLUMN IF NOT EXISTS codigo_transportadora numeric(10),
  ADD COLUMN IF NOT EXISTS peso_bruto            numeric(15,3),
  ADD COLUMN IF NOT EXISTS data_criacao          timestamp(0);
CREATE INDEX IF NOT EXISTS nota_saida_romaneio ON zorva_mat.nota_saida (sequencial_romaneio);
CREATE INDEX IF NOT EXISTS nota_saida_id_nota_fiscal ON zorva_mat.nota_saida (id_nota_fiscal);
ALTER TABLE zorva_mat.nota_entrada
  ADD COLUMN IF NOT EXISTS id_nota_fiscal numeric(12);
CREATE INDEX IF NOT EXISTS nota_entrada_id_nota_fiscal ON zorva_mat.nota_entrada (id_nota_fiscal);

-- The typed line of the bank slip of a note's first receivable title with a slip; none while the
-- note's titles have no slip.
ALTER TABLE zorva_fin.titulo_receber
  ADD COLUMN IF NOT EXISTS linha_digitavel varchar(60);
CREATE OR REPLACE FUNCTION zorva_nfe.pkg_nota_fiscal__linha_digitavel_nota(p_id_nota_fiscal numeric)
RETURNS varchar LANGUAGE sql STABLE AS $$
  SELECT t.linha_digitavel
    FROM zorva_mat.nota_saida ns
    JOIN zorva_fin.relacionamento_titulo_receber r ON r.sequencial_nota_saida = ns.sequencial_nota_saida
    JOIN zorva_fin.titulo_receber t ON t.sequencial_titulo_receber = r.sequencial_titulo_receber
   WHERE ns.id_nota_fiscal = p_id_nota_fiscal
     AND t.linha_digitavel IS NOT NULL
   ORDER BY t.sequencial_titulo_receber
   LIMIT 1;
$$;

------------------------------------------------------------------------------
-- Load lists (ZORVA_VEN.ROMANEIO), their orders and re-deliveries
------------------------------------------------------------------------------

-- DISTRIBUIR 1: a distribution load list.
CREATE TABLE IF NOT EXISTS zorva_ven.romaneio (
  sequencial_romaneio numeric(12) PRIMARY KEY
);
ALTER TABLE zorva_ven.romaneio
  ADD COLUMN IF NOT EXISTS codigo_empresa numeric(4),
  ADD COLUMN IF NOT EXISTS data_romaneio  timestamp(0),
  ADD COLUMN IF NOT EXISTS distribuir     numeric(1) DEFAULT 0;

-- An order: its collection kind, its representative; REENTREGA 1 an order delivered again.
CREATE TABLE IF NOT EXISTS zorva_ven.pedido (
  sequencial_pedido numeric(12) PRIMARY KEY
);
ALTER TABLE zorva_ven.pedido
  ADD COLUMN IF NOT EXISTS codigo_empresa       numeric(4),
  ADD COLUMN IF NOT EXISTS numero_pedido        numeric(10),
  ADD COLUMN IF NOT EXISTS sequencial_romaneio  numeric(12),
  ADD COLUMN IF NOT EXISTS codigo_cliente       numeric(10),
  ADD COLUMN IF NOT EXISTS codigo_representante numeric(10),
  ADD COLUMN IF NOT EXISTS id_especie_cobranca  numeric(10),
  ADD COLUMN IF NOT EXISTS reentrega            numeric(1) DEFAULT 0;
CREATE INDEX IF NOT EXISTS pedido_romaneio ON zorva_ven.pedido (sequencial_romaneio);

-- The re-delivery control of an order on a load list: CONTROLE "F" once it is finished there.
CREATE TABLE IF NOT EXISTS zorva_ven.pedido_reentrega (
  sequencial_pedido   numeric(12) NOT NULL,
  sequencial_romaneio numeric(12) NOT NULL,
  controle            char(1),
  PRIMARY KEY (sequencial_pedido, sequencial_romaneio)
);

-- Representatives that are customers too: COMPOSICAO_COMISSAO "R" composes its commission on the
-- customer's own orders.
ALTER TABLE zorva_fin.representante
  ADD COLUMN IF NOT EXISTS composicao_comissao char(1);

-- The company of a note.
CREATE OR REPLACE FUNCTION zorva_nfe.empresa_nota_fiscal(p_id_nota_fiscal numeric)
RETURNS numeric LANGUAGE sql STABLE AS $$
  SELECT codigo_empresa FROM zorva_nfe.nota_fiscal WHERE id_nota_fiscal = p_id_nota_fiscal;
$$;

-- The billing days of a company: SITUACAO "A" open, "F" closed, "P" (or none) not opened yet.
CREATE TABLE IF NOT EXISTS zorva_fis.controle_data_faturamento (
  codigo_empresa   numeric(4) NOT NULL,
  data_faturamento timestamp(0) NOT NULL,
  situacao         char(1),
  PRIMARY KEY (codigo_empresa, data_faturamento)
);

-- Notes addressed to a company that the manager received (destined notes): TIPO "NFE" or "CTE";
-- IMPORTADA 1 once the note was imported as the company's own entry note (ID_NOTA_FISCAL).
CREATE TABLE IF NOT EXISTS zorva_nfe.nota_destinada (
  id_nota_destinada numeric(12) PRIMARY KEY
);
ALTER TABLE zorva_nfe.nota_destinada
  ADD COLUMN IF NOT EXISTS id_nota_fiscal  numeric(12),
  ADD COLUMN IF NOT EXISTS codigo_empresa  numeric(4),
  ADD COLUMN IF NOT EXISTS tipo            varchar(5),
  ADD COLUMN IF NOT EXISTS importada       numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS chave_acesso    varchar(44),
  ADD COLUMN IF NOT EXISTS cnpj_emitente   varchar(14),
  ADD COLUMN IF NOT EXISTS nome_emitente   varchar(100),
  ADD COLUMN IF NOT EXISTS numero          numeric(10),
  ADD COLUMN IF NOT EXISTS serie           varchar(3),
  ADD COLUMN IF NOT EXISTS data_emissao    timestamp(0),
  ADD COLUMN IF NOT EXISTS valor_total     numeric(15,2);
CREATE INDEX IF NOT EXISTS nota_destinada_nota_fiscal ON zorva_nfe.nota_destinada (id_nota_fiscal);
