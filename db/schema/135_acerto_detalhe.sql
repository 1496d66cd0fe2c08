-- What the settlement form of an order reads and deletes around its settlements: entry
-- categories, the payment means of the e-invoice, payable titles and due dates of an entry
-- invoice, advances, settlement occurrences, cancelled documents, entry taxes, the order's
-- payment forms and the advance choices of the current connection.

-- The entry categories (their full shape is in 710_categoria_nota_entrada.sql); the settlement
-- form offers those of visibility 'F'.
CREATE TABLE IF NOT EXISTS zorva_mat.categoria_nota_entrada (
  sequencial_categoria_entrada numeric(10) PRIMARY KEY
);
ALTER TABLE zorva_mat.categoria_nota_entrada
  ADD COLUMN IF NOT EXISTS descricao                 varchar(100),
  ADD COLUMN IF NOT EXISTS visibilidade              char(1),
  ADD COLUMN IF NOT EXISTS imprime_nota_devolucao    numeric(1),
  ADD COLUMN IF NOT EXISTS contabilizar              numeric(1),
  ADD COLUMN IF NOT EXISTS forma_pgto_sefaz          varchar(2),
  ADD COLUMN IF NOT EXISTS desc_meio_pagamento_sefaz varchar(60);

-- The payment-means codes of the e-invoice (zorva_fin.v_meio_pagamento_nfe) are reference data
-- of 700_categoria_pedido.sql.

CREATE TABLE zorva_mat.nota_entrada_parametros (
  codigo_empresa            numeric(4) PRIMARY KEY REFERENCES zorva_fis.empresa,
  mascara_numero_documento  varchar(30)
);

CREATE TABLE zorva_mat.forma_pagamento (
  codigo_forma_pagamento numeric(10) PRIMARY KEY,
  descricao              varchar(60) NOT NULL,
  dias                   numeric(5)
);

CREATE TABLE zorva_pec.forma_pagamento_ordem_compra (
  id_forma_pagamento_ordem_compra numeric(10) PRIMARY KEY,
  id_ordem_compra_gado            numeric(10) NOT NULL REFERENCES zorva_pec.ordem_compra_gado,
  codigo_forma_pagamento          numeric(10) NOT NULL REFERENCES zorva_mat.forma_pagamento,
  percentual                      numeric(7,4),
  valor                           numeric(15,2)
);
CREATE INDEX forma_pagamento_ordem_compra_ordem ON zorva_pec.forma_pagamento_ordem_compra (id_ordem_compra_gado);

CREATE TABLE zorva_fin.titulo_pagar (
  sequencial_titulo_pagar numeric(12) PRIMARY KEY,
  codigo_empresa          numeric(4) REFERENCES zorva_fis.empresa,
  codigo_fornecedor       numeric(10),
  sequencial_nota_entrada numeric(12),
  data_emissao            timestamp(0),
  data_vencimento         timestamp(0),
  data_baixa              timestamp(0),
  valor                   numeric(15,2) DEFAULT 0
);
CREATE INDEX titulo_pagar_nota_entrada ON zorva_fin.titulo_pagar (sequencial_nota_entrada);

CREATE TABLE zorva_mat.vencimentos_nota (
  sequencial_nota_entrada numeric(12) NOT NULL,
  parcela                 numeric(3) NOT NULL,
  data_vencimento         timestamp(0),
  valor                   numeric(15,2) DEFAULT 0,
  PRIMARY KEY (sequencial_nota_entrada, parcela)
);

CREATE TABLE zorva_pec.adiantamento_compra_gado (
  id_adiantamento_compra_gado numeric(10) PRIMARY KEY,
  id_ordem_compra_gado        numeric(10) NOT NULL REFERENCES zorva_pec.ordem_compra_gado,
  sequencial_titulo_pagar     numeric(12),
  data                        timestamp(0),
  valor                       numeric(15,2) DEFAULT 0
);
CREATE INDEX adiantamento_compra_gado_ordem ON zorva_pec.adiantamento_compra_gado (id_ordem_compra_gado);

CREATE TABLE zorva_pec.adiantamento_nota_entrada (
  id_adiantamento_nota_entrada numeric(10) PRIMARY KEY,
  sequencial_nota_entrada      numeric(12) NOT NULL,
  id_adiantamento_compra_gado  numeric(10),
  sequencial_titulo_pagar      numeric(12),
  valor                        numeric(15,2) DEFAULT 0
);
CREATE INDEX adiantamento_nota_entrada_nota ON zorva_pec.adiantamento_nota_entrada (sequencial_nota_entrada);

-- The advances a clerk chose for the invoice being made: rows of this connection only.
-- ID_ADIANTAMENTO_COMPRA_GADO is the advance's payable title when TITULO_PAGAR is 1, else the
-- order advance's own key; TIPO 'COMPRA', 'FINANCEIRO' or an order-advance type.
CREATE TABLE zorva_pec.temp_adiantamento_nota_entrada_dados (
  id_adiantamento_compra_gado numeric(10),
  sequencial_titulo_pagar     numeric(12),
  valor                       numeric(15,2) DEFAULT 0,
  codigo_empenho              numeric(10),
  valor_maximo                numeric(15,2),
  tipo                        varchar(30),
  id_ordem_compra_gado        numeric(10),
  titulo_pagar                numeric(1) DEFAULT 0,
  id_sessao                   text NOT NULL DEFAULT zorva.id_sessao()
);
CALL zorva.cria_visao_da_sessao('zorva_pec.temp_adiantamento_nota_entrada_dados', 'temp_adiantamento_nota_entrada');

CREATE TABLE zorva_pec.ocorrencia (
  codigo_ocorrencia     numeric(5) PRIMARY KEY,
  descricao             varchar(60) NOT NULL,
  tipo                  char(1),
  gera_nota_complemento numeric(1) DEFAULT 0
);

CREATE TABLE zorva_pec.ocorrencia_acerto (
  id_ocorrencia_acerto numeric(10) PRIMARY KEY,
  id_acerto            numeric(10) NOT NULL REFERENCES zorva_pec.acerto,
  codigo_ocorrencia    numeric(5) REFERENCES zorva_pec.ocorrencia,
  valor                numeric(15,2) DEFAULT 0
);
CREATE INDEX ocorrencia_acerto_acerto ON zorva_pec.ocorrencia_acerto (id_acerto);

CREATE TABLE zorva_pec.acerto_nota_cancelada (
  id_acerto_nota_cancelada numeric(10) PRIMARY KEY,
  id_acerto                numeric(10) NOT NULL REFERENCES zorva_pec.acerto,
  sequencial_nota_entrada  numeric(12),
  seq_nota_saida           numeric(12),
  data_cancelamento        timestamp(0)
);
CREATE INDEX acerto_nota_cancelada_acerto ON zorva_pec.acerto_nota_cancelada (id_acerto);

CREATE TABLE zorva_mat.tributacao_entrada (
  sequencial_nota_entrada numeric(12) NOT NULL,
  tipo_imposto            numeric(3) NOT NULL,
  tipo_tributacao         numeric(3) NOT NULL,
  base_calculo            numeric(15,2) DEFAULT 0,
  aliquota                numeric(7,4) DEFAULT 0,
  imposto_creditado       numeric(15,2) DEFAULT 0,
  PRIMARY KEY (sequencial_nota_entrada, tipo_imposto, tipo_tributacao)
);

-- Undoes the withheld income tax and social contribution of an entry invoice.
CREATE FUNCTION zorva_mat.pkg_tributacao_entrada__desfaz_calculo_irrf_csll(p_sequencial_nota_entrada numeric)
RETURNS void LANGUAGE sql AS $$
  DELETE FROM zorva_mat.tributacao_entrada
   WHERE sequencial_nota_entrada = p_sequencial_nota_entrada
     AND tipo_imposto IN (5, 11);
$$;

-- The text and the colour name the screens show for an e-invoice situation.
CREATE FUNCTION zorva_nfe.descricao_situacao_telas(INOUT situacao text, OUT cor_label text)
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE situacao WHEN 'D' THEN '* Não Emitidas' WHEN 'A' THEN '* Emitidas'
                       WHEN 'C' THEN '* Canceladas' WHEN 'R' THEN '* Denegadas' ELSE situacao END,
         CASE situacao WHEN 'D' THEN 'clBlack' WHEN 'A' THEN 'clGreen'
                       WHEN 'C' THEN 'clRed' WHEN 'R' THEN 'clPurple' ELSE 'clBlack' END;
$$;
