-- A payable title's history (its payments and reversals, invoice payments, cancelled electronic
-- payments and settlements, conversions, advance compensations) and its payment modality lines
-- with the paying banks, their forms of posting and the suppliers' PIX keys.
--
-- Tables other areas started are completed here (CREATE TABLE IF NOT EXISTS, ADD COLUMN IF NOT
-- EXISTS). Codes are texts, amounts numeric at their scale, flags numeric.

------------------------------------------------------------------------------
-- Installation, companies, currencies, banks and suppliers
------------------------------------------------------------------------------

-- CONTA_MOEDA_INTERNACIONAL 1: the history's foreign totals follow the title's payment currencies
-- instead of the installation's two foreign ones. VALIDAR_CNPJ_CPF 1: a modality line's favoured
-- party must carry a valid CNPJ or CPF.
ALTER TABLE zorva.config_zorva
  ADD COLUMN IF NOT EXISTS conta_moeda_internacional numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS validar_cnpj_cpf          numeric(1) DEFAULT 0;

-- QTDE_APROVACAO_FINANCEIRA: the approval levels of a company's titles (empty counts 1);
-- OCORRENCIA_ADIANTAMENTO: the occurrence that compensates an advance.
ALTER TABLE zorva_fin.parametros
  ADD COLUMN IF NOT EXISTS qtde_aprovacao_financeira numeric(2),
  ADD COLUMN IF NOT EXISTS ocorrencia_adiantamento   numeric(10);

-- A bank is a paying bank of the modality lines only when REMESSA_PAGAMENTO_ELETRONICO is not
-- null; LEIAUTE_PAGFOR names its remittance layout ("CNAB 240" moves Bradesco to its CNAB tab).
ALTER TABLE zorva_fin.banco
  ADD COLUMN IF NOT EXISTS leiaute_pagfor               varchar(20),
  ADD COLUMN IF NOT EXISTS remessa_pagamento_eletronico varchar(60);

-- The supplier's account type ("1" current, "2" savings) and PIX key.
ALTER TABLE zorva_mat.fornecedor
  ADD COLUMN IF NOT EXISTS tipo_conta varchar(2),
  ADD COLUMN IF NOT EXISTS tipo_chave varchar(2),
  ADD COLUMN IF NOT EXISTS chave_pix  varchar(100);

-- The social security (GPS) payment codes a tax line may take.
CREATE TABLE IF NOT EXISTS zorva_rh.parametro_pagamento_inss (
  id_parametro_pagamento_inss numeric(10) PRIMARY KEY,
  codigo                      varchar(10) NOT NULL,
  descricao                   varchar(400)
);

-- The peripheral settings of a workstation (barcode scanner, cheque reader).
CREATE TABLE IF NOT EXISTS zorva_pcp.parametro_balanca (
  codigo_empresa numeric(4) NOT NULL,
  estacao        varchar(60) NOT NULL,
  PRIMARY KEY (codigo_empresa, estacao)
);
ALTER TABLE zorva_pcp.parametro_balanca
  ADD COLUMN IF NOT EXISTS porta_leitor_codbar       varchar(10),
  ADD COLUMN IF NOT EXISTS velocidade_leitor_codbar  numeric(6),
  ADD COLUMN IF NOT EXISTS bits_dados_leitor_codbar  numeric(1),
  ADD COLUMN IF NOT EXISTS bits_parada_leitor_codbar numeric(1),
  ADD COLUMN IF NOT EXISTS paridade_leitor_codbar    varchar(10),
  ADD COLUMN IF NOT EXISTS controle_fluxo_codbar     varchar(10),
  ADD COLUMN IF NOT EXISTS utiliza_leitor_codbar     numeric(1) DEFAULT 0;

------------------------------------------------------------------------------
-- Payment modality lines
------------------------------------------------------------------------------

ALTER TABLE zorva_fin.titulo_pagar_modalidade
  ALTER COLUMN modalidade_pagamento TYPE varchar(3),
  ADD COLUMN IF NOT EXISTS razao_social_favorecido       varchar(100),
  ADD COLUMN IF NOT EXISTS tipo_pessoa_favorecido        varchar(1),
  ADD COLUMN IF NOT EXISTS cnpj_cpf_favorecido           varchar(20),
  ADD COLUMN IF NOT EXISTS codigo_banco_fornecedor       numeric(5),
  ADD COLUMN IF NOT EXISTS codigo_agencia_fornecedor     varchar(10),
  ADD COLUMN IF NOT EXISTS digito_agencia_fornecedor     varchar(2),
  ADD COLUMN IF NOT EXISTS conta_corrente_fornecedor     varchar(20),
  ADD COLUMN IF NOT EXISTS digito_conta_fornecedor       varchar(2),
  ADD COLUMN IF NOT EXISTS tipo_documento                varchar(2),
  ADD COLUMN IF NOT EXISTS campo_livre                   varchar(25),
  ADD COLUMN IF NOT EXISTS finalidade_doc                varchar(5),
  ADD COLUMN IF NOT EXISTS tipo_conta                    varchar(2),
  ADD COLUMN IF NOT EXISTS instrucao                     varchar(60),
  ADD COLUMN IF NOT EXISTS carteira                      varchar(3),
  ADD COLUMN IF NOT EXISTS valor_documento               numeric(15,2),
  ADD COLUMN IF NOT EXISTS fator_vencimento              varchar(4),
  ADD COLUMN IF NOT EXISTS codigo_banco                  numeric(5),
  ADD COLUMN IF NOT EXISTS digito_codigo_barra           varchar(1),
  ADD COLUMN IF NOT EXISTS nosso_numero                  varchar(20),
  ADD COLUMN IF NOT EXISTS moeda                         varchar(1),
  ADD COLUMN IF NOT EXISTS codigo_empresa_local          numeric(4),
  ADD COLUMN IF NOT EXISTS hora_consulta_saldo           timestamp(0),
  ADD COLUMN IF NOT EXISTS codigo_compensacao            varchar(3),
  ADD COLUMN IF NOT EXISTS id_parametro_pagamento_inss   numeric(10),
  ADD COLUMN IF NOT EXISTS tipo_contribuinte             numeric(2),
  ADD COLUMN IF NOT EXISTS id_contribuinte               varchar(20),
  ADD COLUMN IF NOT EXISTS nome_contribuinte             varchar(100),
  ADD COLUMN IF NOT EXISTS codigo_receita_tributo        varchar(10),
  ADD COLUMN IF NOT EXISTS numero_referencia_tributo     varchar(20),
  ADD COLUMN IF NOT EXISTS codigo_divida_ativa           varchar(20),
  ADD COLUMN IF NOT EXISTS inscricao_estadual            varchar(20),
  ADD COLUMN IF NOT EXISTS numero_parcela_notificacao    varchar(20),
  ADD COLUMN IF NOT EXISTS exercicio                     varchar(8),
  ADD COLUMN IF NOT EXISTS renavam                       varchar(11),
  ADD COLUMN IF NOT EXISTS novo_renavam                  varchar(11),
  ADD COLUMN IF NOT EXISTS unidade_federativa            varchar(2),
  ADD COLUMN IF NOT EXISTS codigo_municipio              varchar(10),
  ADD COLUMN IF NOT EXISTS placa                         varchar(10),
  ADD COLUMN IF NOT EXISTS valor_receita_bruta_acumulada numeric(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS pagamento_fgts                numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS id_fgts                       varchar(20),
  ADD COLUMN IF NOT EXISTS numero_lacre_conect_social    varchar(20),
  ADD COLUMN IF NOT EXISTS digito_lacre_conect_social    varchar(2),
  ADD COLUMN IF NOT EXISTS codigo_filial                 varchar(3),
  ADD COLUMN IF NOT EXISTS linha_digitavel_boleto        varchar(60),
  ADD COLUMN IF NOT EXISTS valor_honorario               numeric(15,2),
  ADD COLUMN IF NOT EXISTS codigo_indice                 numeric(5),
  ADD COLUMN IF NOT EXISTS codigo_barra_boleto           varchar(60),
  ADD COLUMN IF NOT EXISTS valor_outras_entidades        numeric(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS id_tipo_codbar                numeric(10),
  ADD COLUMN IF NOT EXISTS codigo_rastreamento           varchar(30),
  ADD COLUMN IF NOT EXISTS reconhecimento_divida         varchar(2),
  ADD COLUMN IF NOT EXISTS codigo_motivo_alegacao        varchar(2),
  ADD COLUMN IF NOT EXISTS data_vencimento_boleto        timestamp(0),
  ADD COLUMN IF NOT EXISTS data_pagamento_boleto         timestamp(0),
  ADD COLUMN IF NOT EXISTS razao_social_pagador          varchar(100),
  ADD COLUMN IF NOT EXISTS tipo_pessoa_pagador           varchar(1),
  ADD COLUMN IF NOT EXISTS cnpj_cpf_pagador              varchar(20),
  ADD COLUMN IF NOT EXISTS razao_social_sacador          varchar(100),
  ADD COLUMN IF NOT EXISTS tipo_pessoa_sacador           varchar(1),
  ADD COLUMN IF NOT EXISTS cnpj_cpf_sacador              varchar(20),
  ADD COLUMN IF NOT EXISTS tipo_chave                    varchar(2),
  ADD COLUMN IF NOT EXISTS chave_pix                     varchar(100),
  ADD COLUMN IF NOT EXISTS pix_qrcode                    varchar(1000),
  ADD COLUMN IF NOT EXISTS indicativo_forma_pagamento    varchar(2),
  ADD COLUMN IF NOT EXISTS comp_tipo_servico             varchar(5),
  ADD COLUMN IF NOT EXISTS finalidade_ted                varchar(5);
CREATE INDEX IF NOT EXISTS item_pagamento_eletronico_modalidade
  ON zorva_fin.item_pagamento_eletronico (id_titulo_pagar_modalidade);
CREATE INDEX IF NOT EXISTS pagamento_titulo_modalidade ON zorva_fin.pagamento_titulo (id_titulo_pagar_modalidade);

-- The forms of posting, DOC purposes, service-type complements and TED purposes of the banks
-- whose modality tabs take them from the database (Banrisul 41, Safra 422, Sofisa 637, Sicoob 756).
CREATE TABLE IF NOT EXISTS zorva_fin.modalidade_pagamento_banco (
  codigo_banco         numeric(5) NOT NULL,
  modalidade_pagamento varchar(3) NOT NULL,
  descricao_modalidade varchar(100) NOT NULL,
  tipo                 varchar(2),
  eviar_observacao     numeric(1) DEFAULT 0,
  PRIMARY KEY (codigo_banco, modalidade_pagamento)
);
CREATE TABLE IF NOT EXISTS zorva_fin.finalidade_doc_banco (
  codigo_banco             numeric(5) NOT NULL,
  finalidade_doc           varchar(5) NOT NULL,
  descricao_finalidade_doc varchar(100) NOT NULL,
  PRIMARY KEY (codigo_banco, finalidade_doc)
);
CREATE TABLE IF NOT EXISTS zorva_fin.comp_tipo_servico_banco (
  codigo_banco                numeric(5) NOT NULL,
  comp_tipo_servico           varchar(5) NOT NULL,
  descricao_comp_tipo_servico varchar(100) NOT NULL,
  PRIMARY KEY (codigo_banco, comp_tipo_servico)
);
CREATE TABLE IF NOT EXISTS zorva_fin.finalidade_ted_banco (
  codigo_banco             numeric(5) NOT NULL,
  finalidade_ted           varchar(5) NOT NULL,
  descricao_finalidade_ted varchar(100) NOT NULL,
  PRIMARY KEY (codigo_banco, finalidade_ted)
);
CREATE OR REPLACE VIEW zorva_fin.v_descricao_modalidade_pagto AS
  SELECT m.modalidade_pagamento, m.descricao_modalidade, m.codigo_banco, m.tipo, m.eviar_observacao
    FROM zorva_fin.modalidade_pagamento_banco m;
CREATE OR REPLACE VIEW zorva_fin.v_finalidade_doc_pagto AS
  SELECT f.finalidade_doc, f.descricao_finalidade_doc, f.codigo_banco FROM zorva_fin.finalidade_doc_banco f;
CREATE OR REPLACE VIEW zorva_fin.v_comp_tipo_servico_pagto AS
  SELECT c.comp_tipo_servico, c.descricao_comp_tipo_servico, c.codigo_banco FROM zorva_fin.comp_tipo_servico_banco c;
CREATE OR REPLACE VIEW zorva_fin.v_finalidade_ted_pagto AS
  SELECT f.finalidade_ted, f.descricao_finalidade_ted, f.codigo_banco FROM zorva_fin.finalidade_ted_banco f;

-- The FEBRABAN CNAB 240 forms of posting (two digits) of Banrisul, Sofisa and Sicoob, and Safra's
-- own text codes.
INSERT INTO zorva_fin.modalidade_pagamento_banco (codigo_banco, modalidade_pagamento, descricao_modalidade, tipo)
SELECT b.codigo_banco, f.codigo, f.descricao, f.tipo
  FROM (VALUES (41), (637), (756)) AS b(codigo_banco)
 CROSS JOIN (VALUES ('01', 'Crédito em Conta Corrente/Salário', 'CC'),
                    ('03', 'DOC/TED', 'CC'),
                    ('05', 'Crédito em Conta Poupança', 'CC'),
                    ('11', 'Pagamento de Contas e Tributos com Código de Barras', 'CT'),
                    ('16', 'Tributo - DARF Normal', 'TR'),
                    ('17', 'Tributo - GPS (Guia da Previdência Social)', 'TR'),
                    ('30', 'Liquidação de Títulos do Próprio Banco', 'TT'),
                    ('31', 'Pagamento de Títulos de Outros Bancos', 'TT'),
                    ('41', 'TED - Outra Titularidade', 'CC'),
                    ('43', 'TED - Mesma Titularidade', 'CC'),
                    ('45', 'Transferências via PIX', 'PX')) AS f(codigo, descricao, tipo)
ON CONFLICT DO NOTHING;
INSERT INTO zorva_fin.modalidade_pagamento_banco (codigo_banco, modalidade_pagamento, descricao_modalidade, tipo)
VALUES (422, 'CC', 'Crédito em Conta Corrente', 'CC'),
       (422, 'DOC', 'DOC', 'CC'),
       (422, 'TED', 'TED', 'CC'),
       (422, 'BLQ', 'Pagamento de Bloquetos', 'TT')
ON CONFLICT DO NOTHING;
INSERT INTO zorva_fin.finalidade_doc_banco (codigo_banco, finalidade_doc, descricao_finalidade_doc)
SELECT b.codigo_banco, f.codigo, f.descricao
  FROM (VALUES (41), (637), (756)) AS b(codigo_banco)
 CROSS JOIN (VALUES ('01', 'Crédito em Conta'), ('05', 'Pagamento de Tributos'), ('07', 'Pagamento de Fornecedores'))
       AS f(codigo, descricao)
ON CONFLICT DO NOTHING;
INSERT INTO zorva_fin.comp_tipo_servico_banco (codigo_banco, comp_tipo_servico, descricao_comp_tipo_servico)
SELECT b.codigo_banco, f.codigo, f.descricao
  FROM (VALUES (41), (637), (756)) AS b(codigo_banco)
 CROSS JOIN (VALUES ('01', 'Crédito em Conta'), ('05', 'Pagamento de Impostos'), ('10', 'Pagamento de Fornecedores'))
       AS f(codigo, descricao)
ON CONFLICT DO NOTHING;
INSERT INTO zorva_fin.finalidade_ted_banco (codigo_banco, finalidade_ted, descricao_finalidade_ted)
SELECT b.codigo_banco, f.codigo, f.descricao
  FROM (VALUES (41), (637), (756)) AS b(codigo_banco)
 CROSS JOIN (VALUES ('00001', 'Pagamento de Impostos'), ('00005', 'Pagamento a Fornecedores'),
                    ('00010', 'Crédito em Conta'))
       AS f(codigo, descricao)
ON CONFLICT DO NOTHING;

------------------------------------------------------------------------------
-- Payments, invoice payments and reversals of a title
------------------------------------------------------------------------------

-- A bank movement is reconciled when SITUACAO is 'C'.
ALTER TABLE zorva_fin.movimento_bancario
  ADD COLUMN IF NOT EXISTS situacao     char(1),
  ADD COLUMN IF NOT EXISTS usuario      varchar(63),
  ADD COLUMN IF NOT EXISTS data_criacao timestamp(0);

-- VALOR is the gross value settled in the title's currency (the title package sums it); the
-- additions and discounts come beside it, the net value is what left the bank in MOEDA_PAGAMENTO.
ALTER TABLE zorva_fin.pagamento_titulo
  ADD COLUMN IF NOT EXISTS valor_multa      numeric(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS valor_abatimento numeric(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS valor_liquido    numeric(15,2),
  ADD COLUMN IF NOT EXISTS moeda_pagamento  numeric(5),
  ADD COLUMN IF NOT EXISTS valor_cotacao    numeric(15,6),
  ADD COLUMN IF NOT EXISTS observacao       varchar(400),
  ADD COLUMN IF NOT EXISTS usuario          varchar(63),
  ADD COLUMN IF NOT EXISTS data_criacao     timestamp(0);
ALTER TABLE zorva_fin.pagamento_fatura
  ADD COLUMN IF NOT EXISTS valor_juros      numeric(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS valor_multa      numeric(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS valor_desconto   numeric(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS valor_abatimento numeric(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS valor_liquido    numeric(15,2),
  ADD COLUMN IF NOT EXISTS observacao       varchar(400),
  ADD COLUMN IF NOT EXISTS usuario          varchar(63),
  ADD COLUMN IF NOT EXISTS data_criacao     timestamp(0);
-- Invoice payments awaiting approval: SITUACAO 'P' pending.
CREATE TABLE IF NOT EXISTS zorva_ger.pagamento_fatura_wf (
  id_pagamento_fatura_wf numeric(12) PRIMARY KEY,
  sequencial_titulo_pagar numeric(12) NOT NULL,
  situacao                char(1) DEFAULT 'P',
  codigo_tipo_baixa       numeric(5),
  data_pagamento          timestamp(0),
  valor                   numeric(15,2) DEFAULT 0,
  valor_juros             numeric(15,2) DEFAULT 0,
  valor_multa             numeric(15,2) DEFAULT 0,
  valor_desconto          numeric(15,2) DEFAULT 0,
  valor_abatimento        numeric(15,2) DEFAULT 0,
  valor_liquido           numeric(15,2),
  observacao              varchar(400),
  usuario                 varchar(63),
  data_criacao            timestamp(0)
);
CREATE INDEX IF NOT EXISTS pagamento_fatura_wf_titulo ON zorva_ger.pagamento_fatura_wf (sequencial_titulo_pagar);

-- A goods return (its outgoing invoice NOTA_SAIDA) and the invoice payments it abated.
CREATE TABLE IF NOT EXISTS zorva_mat.nota_devolucao (
  id_nota_devolucao numeric(12) PRIMARY KEY,
  codigo_empresa    numeric(4),
  nota_saida        numeric(10)
);
CREATE TABLE IF NOT EXISTS zorva_mat.nota_devolucao_abatimento (
  id_nota_devolucao   numeric(12) NOT NULL REFERENCES zorva_mat.nota_devolucao ON DELETE CASCADE,
  id_pagamento_fatura numeric(12) NOT NULL,
  PRIMARY KEY (id_nota_devolucao, id_pagamento_fatura)
);
CREATE INDEX IF NOT EXISTS nota_devolucao_abatimento_pagamento
  ON zorva_mat.nota_devolucao_abatimento (id_pagamento_fatura);

-- A reversal: the movement reversed and the movement that reversed it, with the title values
-- it gave back.
CREATE TABLE IF NOT EXISTS zorva_fin.estorno_pagamento (
  id_estorno_pagamento   numeric(12) PRIMARY KEY,
  id_movimento_estornado numeric(12) NOT NULL,
  id_movimento_gerado    numeric(12) NOT NULL,
  data_estorno           timestamp(0),
  usuario                varchar(63),
  data_criacao           timestamp(0)
);
CREATE TABLE IF NOT EXISTS zorva_fin.estorno_pagamento_titulo (
  id_estorno_pagamento    numeric(12) NOT NULL REFERENCES zorva_fin.estorno_pagamento ON DELETE CASCADE,
  sequencial_titulo_pagar numeric(12) NOT NULL,
  codigo_tipo_baixa       numeric(5),
  valor                   numeric(15,2) DEFAULT 0,
  valor_juros             numeric(15,2) DEFAULT 0,
  valor_multa             numeric(15,2) DEFAULT 0,
  valor_desconto          numeric(15,2) DEFAULT 0,
  valor_abatimento        numeric(15,2) DEFAULT 0,
  valor_liquido           numeric(15,2),
  moeda_pagamento         numeric(5),
  valor_cotacao           numeric(15,6),
  PRIMARY KEY (id_estorno_pagamento, sequencial_titulo_pagar)
);
CREATE INDEX IF NOT EXISTS estorno_pagamento_titulo_titulo
  ON zorva_fin.estorno_pagamento_titulo (sequencial_titulo_pagar);

------------------------------------------------------------------------------
-- Cancellations, conversions and advances
------------------------------------------------------------------------------

CREATE TABLE IF NOT EXISTS zorva_fin.pagamento_eletronico (
  id_pagamento_eletronico numeric(12) PRIMARY KEY,
  codigo_empresa          numeric(4),
  numero_pagamento        numeric(10),
  data_pagamento          timestamp(0)
);
-- RETORNO: 'E' sent, 'O' accepted, 'R' rejected, 'F' finished.
CREATE TABLE IF NOT EXISTS zorva_fin.historico_cancelamento_pagfor (
  id_historico_cancelamento_pagfor numeric(12) PRIMARY KEY,
  sequencial_titulo_pagar          numeric(12) NOT NULL,
  id_pagamento_eletronico          numeric(12),
  id_titulo_pagar_modalidade       numeric(12),
  retorno                          char(1),
  data_baixa                       timestamp(0),
  usuario                          varchar(63),
  data                             timestamp(0)
);
CREATE INDEX IF NOT EXISTS historico_cancelamento_pagfor_titulo
  ON zorva_fin.historico_cancelamento_pagfor (sequencial_titulo_pagar);
-- Cancelled settlements: TIPO 'P' of a payable title (ID_DOCUMENTO its key), 'R' receivable.
CREATE TABLE IF NOT EXISTS zorva_fin.historico_cancelamento_liquida (
  id_historico_cancelamento numeric(12) PRIMARY KEY,
  tipo                      char(1) NOT NULL,
  id_documento              numeric(12) NOT NULL,
  codigo_empresa            numeric(4),
  data_criacao              timestamp(0),
  usuario                   varchar(63),
  data_baixa                timestamp(0),
  valor                     numeric(15,2)
);
CREATE INDEX IF NOT EXISTS historico_cancelamento_liquida_documento
  ON zorva_fin.historico_cancelamento_liquida (tipo, id_documento);
-- A conversion of payable titles (its origin and destination titles in ITEM_CONVERSAO_PAGAR).
CREATE TABLE IF NOT EXISTS zorva_fin.conversao_titulo_pagar (
  sequencial_conversao numeric(12) PRIMARY KEY,
  codigo_empresa       numeric(4),
  data                 timestamp(0),
  valor                numeric(15,2)
);
ALTER TABLE zorva_fin.item_conversao_pagar
  ADD COLUMN IF NOT EXISTS valor numeric(15,2);
CREATE INDEX IF NOT EXISTS item_conversao_pagar_conversao ON zorva_fin.item_conversao_pagar (sequencial_conversao);
-- Titles paid with an advance: SEQUENCIAL_TITULO_PAGAR the paid title, SEQUENCIAL_TITULO_ADIANTAMENTO the advance.
CREATE TABLE IF NOT EXISTS zorva_fin.pagamento_tit_com_adiantamento (
  id_pagamento_tit_com_adiantamento numeric(12) PRIMARY KEY,
  sequencial_titulo_pagar           numeric(12) NOT NULL,
  sequencial_titulo_adiantamento    numeric(12) NOT NULL,
  valor_pago                        numeric(15,2) DEFAULT 0,
  data_baixa                        timestamp(0)
);
CREATE INDEX IF NOT EXISTS pagamento_tit_com_adiantamento_titulo
  ON zorva_fin.pagamento_tit_com_adiantamento (sequencial_titulo_pagar);
CREATE INDEX IF NOT EXISTS pagamento_tit_com_adiantamento_adiantamento
  ON zorva_fin.pagamento_tit_com_adiantamento (sequencial_titulo_adiantamento);

-- The purchase orders an entry invoice received, as one text.
CREATE OR REPLACE FUNCTION zorva_mat.pkg_ordem_compra_entregue__concatena_ordem_compra(p_sequencial_nota_entrada numeric)
RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE
AS $$
  SELECT string_agg(DISTINCT CAST(n.id_ordem_compra_gado AS text), ', ')
    FROM zorva_mat.nota_entrada n
   WHERE n.sequencial_nota_entrada = p_sequencial_nota_entrada
     AND n.id_ordem_compra_gado IS NOT NULL
$$;

-- What a title paid to date: the settled value.
CREATE OR REPLACE FUNCTION zorva_fin.pkg_titulo_pagar__valor_pago(p_sequencial_titulo_pagar numeric)
RETURNS numeric
LANGUAGE sql STABLE PARALLEL SAFE
AS $$
  SELECT coalesce(sum(p.valor), 0)
    FROM zorva_fin.pagamento_titulo p
   WHERE p.sequencial_titulo_pagar = p_sequencial_titulo_pagar
$$;

-- What each due date of an entry invoice paid (an advance's due dates compensate it).
ALTER TABLE zorva_mat.vencimentos_nota
  ADD COLUMN IF NOT EXISTS valor_pago numeric(15,2);

-- The person type of a company ("J"), for the payer of a slip.
ALTER TABLE zorva_fis.empresa
  ADD COLUMN IF NOT EXISTS tipo_pessoa char(1) DEFAULT 'J';

-- The cattle-settlement payment lines a payable title is, read by the title's history.
CREATE INDEX IF NOT EXISTS acerto_forma_pagamento_titulo ON zorva_pec.acerto_forma_pagamento (sequencial_titulo_pagar);
