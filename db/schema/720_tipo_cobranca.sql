-- Collection types: the ways receivable titles are collected, the accounting account of card
-- titles per head-office company and the card surcharge exceptions per product line.

------------------------------------------------------------------------------
-- What a collection type refers to
------------------------------------------------------------------------------

CREATE TABLE IF NOT EXISTS zorva_fin.banco (
  codigo_banco numeric(5) PRIMARY KEY
);
ALTER TABLE zorva_fin.banco ADD COLUMN IF NOT EXISTS nome varchar(100);

CREATE TABLE IF NOT EXISTS zorva_fin.instrucao_cobranca (
  codigo_instrucao_cobranca numeric(10) PRIMARY KEY
);
ALTER TABLE zorva_fin.instrucao_cobranca ADD COLUMN IF NOT EXISTS descricao varchar(200);

CREATE TABLE IF NOT EXISTS zorva_fin.carteira (
  codigo_carteira numeric(10) PRIMARY KEY
);
ALTER TABLE zorva_fin.carteira ADD COLUMN IF NOT EXISTS descricao varchar(100);

-- Card acquirers; CNPJ as digits.
CREATE TABLE IF NOT EXISTS zorva_fin.credenciadora_cartao (
  id_credenciadora_cartao numeric(10) PRIMARY KEY
);
ALTER TABLE zorva_fin.credenciadora_cartao
  ADD COLUMN IF NOT EXISTS razao_social varchar(100),
  ADD COLUMN IF NOT EXISTS cnpj         varchar(18);

-- A branch company (CODIGO_EMPRESA_FILIAL) of a head office (CODIGO_EMPRESA).
CREATE TABLE IF NOT EXISTS zorva_fis.filial (
  codigo_empresa        numeric(4) NOT NULL,
  codigo_empresa_filial numeric(4) NOT NULL
);
DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_constraint WHERE conname = 'filial_pk') THEN
    ALTER TABLE zorva_fis.filial ADD CONSTRAINT filial_pk PRIMARY KEY (codigo_empresa, codigo_empresa_filial);
  END IF;
END $$;

-- TIPO: the kind of an accounting history.
ALTER TABLE zorva_fis.historico ADD COLUMN IF NOT EXISTS tipo varchar(1);

-- The accounts of a company's chart.
ALTER TABLE zorva_fis.conta_contabil
  ADD COLUMN IF NOT EXISTS codigo_empresa numeric(4),
  ADD COLUMN IF NOT EXISTS ativa          numeric(1) DEFAULT 1,
  ADD COLUMN IF NOT EXISTS classificacao  varchar(30);

-- Product lines.
CREATE TABLE IF NOT EXISTS zorva_ven.linha (
  sequencial_linha numeric(10) PRIMARY KEY
);
ALTER TABLE zorva_ven.linha
  ADD COLUMN IF NOT EXISTS codigo_linha varchar(10),
  ADD COLUMN IF NOT EXISTS descricao    varchar(100);
CREATE UNIQUE INDEX IF NOT EXISTS linha_codigo_linha ON zorva_ven.linha (codigo_linha);

------------------------------------------------------------------------------
-- Collection types
------------------------------------------------------------------------------

-- TIPO: 'CO' Cobrança, 'CA' Carteira, 'CH' Cheque-Pré, 'AV' À Vista, 'CT' Cartão.
-- TIPO_INTEGRACAO_API: the card acquirer (ZORVA_FIN.CREDENCIADORA_CARTAO).
-- HISTORICO_CONTABIL_CARTAO: an ID_HISTORICO of ZORVA_FIS.HISTORICO.
CREATE TABLE IF NOT EXISTS zorva_fin.especie_cobranca (
  id_especie_cobranca numeric(10) PRIMARY KEY
);
ALTER TABLE zorva_fin.especie_cobranca
  ADD COLUMN IF NOT EXISTS descricao                    varchar(100),
  ADD COLUMN IF NOT EXISTS tipo                         varchar(2),
  ADD COLUMN IF NOT EXISTS codigo_banco                 numeric(5),
  ADD COLUMN IF NOT EXISTS cobranca_eletronica          numeric(1),
  ADD COLUMN IF NOT EXISTS codigo_instrucao_cobranca    numeric(10),
  ADD COLUMN IF NOT EXISTS sequencial_especie_titulo    numeric(10),
  ADD COLUMN IF NOT EXISTS codigo_empenho               numeric(20),
  ADD COLUMN IF NOT EXISTS percentual_mora_diaria       numeric(9,4),
  ADD COLUMN IF NOT EXISTS valor_minimo                 numeric(15,2),
  ADD COLUMN IF NOT EXISTS taxa_adicional               numeric(15,2),
  ADD COLUMN IF NOT EXISTS codigo_carteira              numeric(10),
  ADD COLUMN IF NOT EXISTS multa                        numeric(15,2),
  ADD COLUMN IF NOT EXISTS tipo_identificador_boleto    numeric(1),
  ADD COLUMN IF NOT EXISTS cobranca_registrada          numeric(1),
  ADD COLUMN IF NOT EXISTS participa_cota_faturamento   numeric(1),
  ADD COLUMN IF NOT EXISTS impressao_vencimento_fat     varchar(1),
  ADD COLUMN IF NOT EXISTS nao_emite_boleto_faturamento numeric(1),
  ADD COLUMN IF NOT EXISTS floating                     numeric(1),
  ADD COLUMN IF NOT EXISTS tipo_integracao_api          numeric(10),
  ADD COLUMN IF NOT EXISTS id_integracao_api            numeric(10),
  ADD COLUMN IF NOT EXISTS prec_acresc_pre_autorizado   numeric(7,2),
  ADD COLUMN IF NOT EXISTS id_auto_texto_integracao     numeric(10),
  ADD COLUMN IF NOT EXISTS conta_contabil_titulo_cartao numeric(10),
  ADD COLUMN IF NOT EXISTS historico_contabil_cartao    numeric(10),
  ADD COLUMN IF NOT EXISTS maximo_parcelas_cartao       numeric(2),
  ADD COLUMN IF NOT EXISTS desc_meio_pagamento_sefaz    varchar(100),
  ADD COLUMN IF NOT EXISTS meio_pagamento_sefaz         varchar(2),
  ADD COLUMN IF NOT EXISTS permite_padrao               numeric(1),
  ADD COLUMN IF NOT EXISTS valida_minimo_parcelas       numeric(1),
  ADD COLUMN IF NOT EXISTS valor_minimo_parcela         numeric(15,2);
CREATE SEQUENCE IF NOT EXISTS zorva_fin.sq_especie_cobranca;

-- The accounting account of a collection type's card titles in one head-office company.
CREATE TABLE IF NOT EXISTS zorva_fin.especie_cobranca_ct_cartao (
  id_especie_cobranca_ct_cartao numeric(10) PRIMARY KEY,
  id_especie_cobranca           numeric(10) NOT NULL,
  codigo_empresa                numeric(4) NOT NULL,
  codigo_conta_contabil         numeric(10),
  CONSTRAINT especie_cobranca_ct_cartao_empresa UNIQUE (id_especie_cobranca, codigo_empresa)
);
CREATE SEQUENCE IF NOT EXISTS zorva_fin.sq_especie_cobranca_ct_cartao;

-- The card pre-authorisation surcharge of one product line under a collection type.
CREATE TABLE IF NOT EXISTS zorva_fin.especie_cobranca_linha (
  id_especie_cobranca_linha  numeric(10) PRIMARY KEY,
  id_especie_cobranca        numeric(10) NOT NULL,
  sequencial_linha           numeric(10) NOT NULL,
  perc_acresc_pre_autorizado numeric(7,2),
  CONSTRAINT especie_cobranca_linha_unica UNIQUE (id_especie_cobranca, sequencial_linha)
);
CREATE SEQUENCE IF NOT EXISTS zorva_fin.sq_especie_cobranca_linha;
