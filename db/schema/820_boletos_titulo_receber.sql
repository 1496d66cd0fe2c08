-- Bank slips of receivable titles (finance/receivables/slips): the stored PDF of each generated
-- slip with its instruction lines, the title's typed line, the credit-bureau item that receives a
-- slip, and what the slip is drawn from: the collection type's wallet, the bank and its account
-- (beneficiary codes, address, guarantor, observation template), the agency post, the payer's
-- billing address, interest and instruction, the bank's instructions not sent, and the company's
-- slip and e-mail parameters.

-- One row per generated PDF, newest by DATA_CRIACAO (and then by its key) first. NOME_ARQUIVO is
-- a file name without folder; BOLETO_IMPRESSO the PDF's bytes.
ALTER TABLE zorva_fin.titulo_receber_boleto
  ADD COLUMN IF NOT EXISTS nome_arquivo       varchar(255),
  ADD COLUMN IF NOT EXISTS boleto_impresso    bytea,
  ADD COLUMN IF NOT EXISTS usuario_criacao    varchar(63),
  ADD COLUMN IF NOT EXISTS valor_boleto       numeric(15,2),
  ADD COLUMN IF NOT EXISTS linha_instrucao_1  varchar(70),
  ADD COLUMN IF NOT EXISTS linha_instrucao_2  varchar(70),
  ADD COLUMN IF NOT EXISTS linha_instrucao_3  varchar(70),
  ADD COLUMN IF NOT EXISTS linha_instrucao_4  varchar(70),
  ADD COLUMN IF NOT EXISTS linha_instrucao_5  varchar(70),
  ADD COLUMN IF NOT EXISTS linha_instrucao_6  varchar(70),
  ADD COLUMN IF NOT EXISTS linha_instrucao_7  varchar(70),
  ADD COLUMN IF NOT EXISTS linha_instrucao_8  varchar(70),
  ADD COLUMN IF NOT EXISTS mensagem_completa  varchar(4000),
  ADD COLUMN IF NOT EXISTS justificativa      varchar(4000);
CREATE INDEX IF NOT EXISTS titulo_receber_boleto_recente
  ON zorva_fin.titulo_receber_boleto (sequencial_titulo_receber, data_criacao DESC, id_titulo_receber_boleto DESC);

-- The typed line of the title's newest slip; a title paid through a supplier's authorisation
-- keeps its stored slip (never generated again).
ALTER TABLE zorva_fin.titulo_receber
  ADD COLUMN IF NOT EXISTS linha_digitavel_boleto      varchar(60),
  ADD COLUMN IF NOT EXISTS supplier_codigo_autorizacao varchar(60);

-- A credit-bureau item whose slip is generated from its title (the credit-bureau window adds the
-- rest of its columns).
CREATE TABLE IF NOT EXISTS zorva_fin.serasa_pefin_item (
  id_serasa_pefin_item      numeric(12) PRIMARY KEY,
  sequencial_titulo_receber numeric(12)
);
ALTER TABLE zorva_fin.serasa_pefin_item
  ADD COLUMN IF NOT EXISTS boleto_impresso   bytea,
  ADD COLUMN IF NOT EXISTS nome_arquivo      varchar(255),
  ADD COLUMN IF NOT EXISTS linha_digitavel   varchar(60),
  ADD COLUMN IF NOT EXISTS linha_instrucao_1 varchar(70),
  ADD COLUMN IF NOT EXISTS linha_instrucao_2 varchar(70),
  ADD COLUMN IF NOT EXISTS linha_instrucao_3 varchar(70),
  ADD COLUMN IF NOT EXISTS linha_instrucao_4 varchar(70),
  ADD COLUMN IF NOT EXISTS linha_instrucao_5 varchar(70),
  ADD COLUMN IF NOT EXISTS linha_instrucao_6 varchar(70),
  ADD COLUMN IF NOT EXISTS linha_instrucao_7 varchar(70),
  ADD COLUMN IF NOT EXISTS linha_instrucao_8 varchar(70),
  ADD COLUMN IF NOT EXISTS local_pagamento   varchar(70);

-- The wallet as printed, the document kind ('DM', 'DMI'), the days to protest and the wallet's
-- collection kind (0 simple).
ALTER TABLE zorva_fin.carteira
  ADD COLUMN IF NOT EXISTS carteira_impressao     varchar(10),
  ADD COLUMN IF NOT EXISTS especie_boleto         varchar(5),
  ADD COLUMN IF NOT EXISTS dias_protesto          numeric(3),
  ADD COLUMN IF NOT EXISTS tipo_cobranca_carteira numeric(1);

-- NUMERO_DOCUMENTO_BOLETO: 'P' the order number on the slip, 'N' the invoice number, else the
-- title number. The bank's beneficiary code for a counter per bank, and its observation template.
ALTER TABLE zorva_fin.banco
  ADD COLUMN IF NOT EXISTS numero_documento_boleto char(1),
  ADD COLUMN IF NOT EXISTS local_pagamento         varchar(200),
  ADD COLUMN IF NOT EXISTS codigo_empresa_banco    varchar(20),
  ADD COLUMN IF NOT EXISTS digito_empresa_banco    varchar(2),
  ADD COLUMN IF NOT EXISTS observacao_boleto       varchar(2000);

-- The collection account's slip settings.
ALTER TABLE zorva_fin.conta_corrente
  ADD COLUMN IF NOT EXISTS codigo_cedente                 varchar(20),
  ADD COLUMN IF NOT EXISTS digito_cedente                 varchar(2),
  ADD COLUMN IF NOT EXISTS imprime_endereco_cedente       numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS endereco                       varchar(100),
  ADD COLUMN IF NOT EXISTS numero                         varchar(10),
  ADD COLUMN IF NOT EXISTS bairro                         varchar(60),
  ADD COLUMN IF NOT EXISTS cidade                         varchar(60),
  ADD COLUMN IF NOT EXISTS uf                             char(2),
  ADD COLUMN IF NOT EXISTS cep                            varchar(10),
  ADD COLUMN IF NOT EXISTS uso_banco_cobranca             varchar(10),
  ADD COLUMN IF NOT EXISTS imprime_digito_verificador     numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS nosso_numero_regra_padrao      numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS aceite_cobranca                char(1),
  ADD COLUMN IF NOT EXISTS codigo_empresa_banco           varchar(20),
  ADD COLUMN IF NOT EXISTS identificacao_empresa_cobranca varchar(30),
  ADD COLUMN IF NOT EXISTS id_tipo_conta                  varchar(5),
  ADD COLUMN IF NOT EXISTS utiliza_cobrebemx              numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS cip                            varchar(3),
  ADD COLUMN IF NOT EXISTS linha_digitavel_recib_pagador  numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS nome_beneficiario              varchar(100),
  ADD COLUMN IF NOT EXISTS imprime_sacador_avalista       numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS sacador_avalista               varchar(100),
  ADD COLUMN IF NOT EXISTS sacador_avalista_cnpj          varchar(20),
  ADD COLUMN IF NOT EXISTS boleto_responsabilidade        char(1),
  ADD COLUMN IF NOT EXISTS codigo_convenio_pagamento      varchar(20),
  ADD COLUMN IF NOT EXISTS codigo_operacao                varchar(10),
  ADD COLUMN IF NOT EXISTS tipo_impressao_plugboleto      numeric(1),
  ADD COLUMN IF NOT EXISTS observacao_boleto              varchar(2000),
  ADD COLUMN IF NOT EXISTS utiliza_observacao_boleto      numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS gerar_obs_padrao_variaveis     numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS posto_agencia                  varchar(5);

-- The payer's address, billing address and own daily interest (a percentage).
ALTER TABLE zorva_fin.cliente
  ADD COLUMN IF NOT EXISTS endereco               varchar(100),
  ADD COLUMN IF NOT EXISTS numero                 varchar(10),
  ADD COLUMN IF NOT EXISTS bairro                 varchar(60),
  ADD COLUMN IF NOT EXISTS endereco_cobranca      varchar(100),
  ADD COLUMN IF NOT EXISTS numero_cobranca        varchar(10),
  ADD COLUMN IF NOT EXISTS bairro_cobranca        varchar(60),
  ADD COLUMN IF NOT EXISTS cep_cobranca           varchar(10),
  ADD COLUMN IF NOT EXISTS utiliza_mora_diaria    numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS percentual_mora_diaria numeric(9,4);

-- The payer's own instruction printed on its slips.
CREATE TABLE IF NOT EXISTS zorva_fin.instrucao_cliente (
  codigo_cliente numeric(10) PRIMARY KEY,
  complemento    varchar(200)
);

-- Collection instructions a bank is not sent (NAO_ENVIAR 1), left out of the slip's abatement.
CREATE TABLE IF NOT EXISTS zorva_fin.instrucao_banco (
  codigo_banco              numeric(5)  NOT NULL,
  codigo_instrucao_cobranca numeric(10) NOT NULL,
  nao_enviar                numeric(1) DEFAULT 0,
  PRIMARY KEY (codigo_banco, codigo_instrucao_cobranca)
);

-- 'S' an instruction that subtracts its complement from the abatement.
ALTER TABLE zorva_fin.instrucao_cobranca
  ADD COLUMN IF NOT EXISTS tipo_modificacao char(1);

-- The operation and beneficiary code an account is registered with for collection.
CREATE TABLE IF NOT EXISTS zorva_fin.parametros_cobranca (
  sequencial_conta_corrente numeric(10) PRIMARY KEY,
  codigo_operacao           varchar(10),
  codigo_cedente            varchar(20),
  digito_cedente            varchar(2)
);

-- The company's slip parameters: the delivery receipt on the slip and the e-mail template.
ALTER TABLE zorva_fin.parametros
  ADD COLUMN IF NOT EXISTS imprime_comprovante_entrega numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS caminho_imagens_cobrebemx   varchar(255),
  ADD COLUMN IF NOT EXISTS id_auto_texto               numeric(10);
ALTER TABLE zorva_ven.parametros
  ADD COLUMN IF NOT EXISTS valor_minimo_boleto        numeric(15,2),
  ADD COLUMN IF NOT EXISTS taxa_adicional             numeric(15,2),
  ADD COLUMN IF NOT EXISTS desconto_abatimento_boleto numeric(1) DEFAULT 0;
ALTER TABLE zorva_fis.empresa
  ADD COLUMN IF NOT EXISTS email_financeiro varchar(200);

-- 'V': the clerk views the batch of slips instead of printing it.
ALTER TABLE zorva_rh.funcionario
  ADD COLUMN IF NOT EXISTS modo_emissao_documento_edoc char(1);

-- The instalment of a title as its slip prints it: the digits after the company's instalment
-- separator (else after the last "/" or "-") of its number, in three places; "001" without one.
-- Made here only where no other file made it.
DO $$
BEGIN
  IF to_regprocedure('zorva_fin.parcela(numeric)') IS NULL THEN
    CREATE FUNCTION zorva_fin.parcela(p_sequencial_titulo_receber numeric)
    RETURNS varchar LANGUAGE sql STABLE AS $f$
      SELECT lpad(coalesce(nullif(zorva.so_numero(substring(t.numero_titulo FROM '[/-]([^/-]*)$')), ''), '1'), 3, '0')
        FROM zorva_fin.titulo_receber t
       WHERE t.sequencial_titulo_receber = p_sequencial_titulo_receber
    $f$;
  END IF;
  -- The beneficiary code as the bank's remittance files carry it: its digits only.
  IF to_regprocedure('zorva_fin.pkg_remessa__formata_codigo_cedente(numeric,character varying)') IS NULL THEN
    CREATE FUNCTION zorva_fin.pkg_remessa__formata_codigo_cedente(p_codigo_banco numeric, p_codigo_cedente varchar)
    RETURNS varchar LANGUAGE sql IMMUTABLE AS $f$
      SELECT nullif(zorva.so_numero(p_codigo_cedente), '')
    $f$;
  END IF;
END;
$$;
