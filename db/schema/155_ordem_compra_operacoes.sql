-- What closing, approving, printing and e-mailing a purchase order read and write: the
-- company's mail settings, transport planning, the approval history, workflow attachments,
-- price tables with the order's negotiated prices, the daily purchase cash, the columns of the
-- order's payment forms and advances that the printout reads, and the acceptance term.

------------------------------------------------------------------------------
-- Mail settings of a company. SMTP is the host, PORTA its port; POP3 and
-- PORTA_INTERNET are kept for other programs. SENHA_AUTENTICACAO is the
-- buyer's remembered password, only ever sealed (encrypted and
-- authenticated) with the installation's key, which the database never sees.
------------------------------------------------------------------------------
ALTER TABLE zorva_fis.empresa
  ADD COLUMN IF NOT EXISTS smtp                          varchar(255),
  ADD COLUMN IF NOT EXISTS porta                         numeric(5),
  ADD COLUMN IF NOT EXISTS pop3                          numeric(5),
  ADD COLUMN IF NOT EXISTS porta_internet                numeric(5),
  ADD COLUMN IF NOT EXISTS possui_conexao_segura_ssl     numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS utiliza_autenticacao_servidor numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS e_mail_comprador              varchar(200),
  ADD COLUMN IF NOT EXISTS gravar_senha_autenticacao     numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS senha_autenticacao            varchar(1000);

ALTER TABLE zorva_ven.entidade
  ADD COLUMN IF NOT EXISTS fax varchar(20);

-- The rancher's own documents: CNPJ (used when POSSUI_CNPJ = 1) and CPF/CNPJ.
ALTER TABLE zorva_pec.pecuarista
  ADD COLUMN IF NOT EXISTS cnpj     varchar(18),
  ADD COLUMN IF NOT EXISTS cpf_cnpj varchar(18);

ALTER TABLE zorva_pec.propriedade_rural
  ADD COLUMN IF NOT EXISTS numero varchar(10);

ALTER TABLE zorva_pec.parametro_ordem_compra_gado
  ADD COLUMN IF NOT EXISTS termo_de_aceite varchar(4000);

------------------------------------------------------------------------------
-- Transport planning of an order: a plan with DATA_ENCERRAMENTO is finished.
------------------------------------------------------------------------------
CREATE TABLE zorva_pec.transporte_animal (
  id_transporte_animal numeric(10) PRIMARY KEY,
  id_ordem_compra_gado numeric(10) NOT NULL REFERENCES zorva_pec.ordem_compra_gado ON DELETE CASCADE,
  data_planejamento    timestamp(0),
  data_encerramento    timestamp(0)
);
CREATE INDEX transporte_animal_ordem ON zorva_pec.transporte_animal (id_ordem_compra_gado);
CREATE SEQUENCE zorva_pec.sq_transporte_animal;

------------------------------------------------------------------------------
-- Approval history of an order: TIPO 'AP' approved, 'CA' approval undone.
------------------------------------------------------------------------------
CREATE TABLE zorva_pec.historico_aprovacao_compra (
  id_historico_aprovacao_compra numeric(10) PRIMARY KEY,
  id_ordem_compra_gado          numeric(10) NOT NULL
                                  REFERENCES zorva_pec.ordem_compra_gado ON DELETE CASCADE,
  tipo                          varchar(2) NOT NULL CHECK (tipo IN ('AP', 'CA')),
  data                          timestamp(0) DEFAULT localtimestamp(0),
  usuario                       varchar(63) DEFAULT session_user
);
CREATE INDEX historico_aprovacao_compra_ordem ON zorva_pec.historico_aprovacao_compra (id_ordem_compra_gado);
CREATE SEQUENCE zorva_pec.sq_historico_aprovacao_compra;

------------------------------------------------------------------------------
-- Attachments of the approval workflow: ID_TABELA_BASE says what CHAVE keys
-- (8: a purchase order, by its number).
------------------------------------------------------------------------------
CREATE TABLE zorva_ger.workflow_anexo (
  id_workflow_anexo numeric(12) PRIMARY KEY,
  id_tabela_base    numeric(5) NOT NULL,
  chave             varchar(60) NOT NULL,
  data_criacao      timestamp(0),
  usuario_criacao   varchar(63),
  nome_anexo        varchar(200),
  anexo             bytea
);
CREATE INDEX workflow_anexo_chave ON zorva_ger.workflow_anexo (id_tabela_base, chave);
CREATE SEQUENCE zorva_ger.sq_workflow_anexo;

------------------------------------------------------------------------------
-- Price tables of cattle origination and the order's negotiated prices.
------------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS zorva_pec.preco_originacao (
  id_preco_originacao      numeric(10) PRIMARY KEY,
  codigo_empresa           numeric(4),
  descricao                varchar(100),
  situacao                 char(1) DEFAULT 'A',
  encerrada                numeric(1) DEFAULT 0,
  utiliza_preco_dias_prazo numeric(1) DEFAULT 0,
  vigencia_inicial         date,
  vigencia_final           date
);
CREATE SEQUENCE IF NOT EXISTS zorva_pec.sq_preco_originacao;

-- UNIDADE_COMPRA: '@' per arroba, 'K' per kilogram.
CREATE TABLE IF NOT EXISTS zorva_pec.preco_originacao_item (
  id_preco_originacao_item numeric(10) PRIMARY KEY,
  id_preco_originacao      numeric(10) NOT NULL REFERENCES zorva_pec.preco_originacao ON DELETE CASCADE,
  id_especie_gado          numeric(10) NOT NULL,
  valor_base               numeric(15,4) NOT NULL DEFAULT 0,
  valor_margem_negociacao  numeric(15,4) NOT NULL DEFAULT 0
);
ALTER TABLE zorva_pec.preco_originacao_item
  ADD COLUMN IF NOT EXISTS unidade_compra varchar(1) DEFAULT '@';
CREATE SEQUENCE IF NOT EXISTS zorva_pec.sq_preco_originacao_item;

CREATE TABLE zorva_pec.preco_originacao_item_oc (
  id_preco_originacao_item_oc numeric(10) PRIMARY KEY,
  id_ordem_compra_gado        numeric(10) NOT NULL
                                REFERENCES zorva_pec.ordem_compra_gado ON DELETE CASCADE,
  id_preco_originacao_item    numeric(10) NOT NULL REFERENCES zorva_pec.preco_originacao_item,
  valor_tabela                numeric(15,2) DEFAULT 0,
  valor_negociado             numeric(15,2) DEFAULT 0,
  UNIQUE (id_ordem_compra_gado, id_preco_originacao_item)
);
CREATE SEQUENCE zorva_pec.sq_preco_originacao_item_oc;

-- PKG_PRECO_ORIGINACAO.CARREGAR_PRECOS_NEGOCIACAO: gives the order one negotiated price per
-- species of its items that its price table holds (the table's value, negotiated at it until
-- changed), refreshes the table value of the rows it has, and drops the rows of species the
-- order no longer buys.
CREATE FUNCTION zorva_pec.pkg_preco_originacao__carregar_precos_negociacao(p_id_ordem_compra_gado numeric)
RETURNS void
LANGUAGE plpgsql
AS $$
BEGIN
  DELETE FROM zorva_pec.preco_originacao_item_oc n
   WHERE n.id_ordem_compra_gado = p_id_ordem_compra_gado
     AND NOT EXISTS (SELECT FROM zorva_pec.preco_originacao_item p
                       JOIN zorva_pec.ordem_compra_gado o ON o.id_preco_originacao = p.id_preco_originacao
                       JOIN zorva_pec.item_ordem_compra_gado i ON i.id_ordem_compra_gado = o.id_ordem_compra_gado
                                                             AND i.id_especie_gado = p.id_especie_gado
                      WHERE p.id_preco_originacao_item = n.id_preco_originacao_item
                        AND o.id_ordem_compra_gado = p_id_ordem_compra_gado);
  UPDATE zorva_pec.preco_originacao_item_oc n
     SET valor_tabela = p.valor_base
    FROM zorva_pec.preco_originacao_item p
   WHERE p.id_preco_originacao_item = n.id_preco_originacao_item
     AND n.id_ordem_compra_gado = p_id_ordem_compra_gado;
  INSERT INTO zorva_pec.preco_originacao_item_oc (id_preco_originacao_item_oc, id_ordem_compra_gado,
                                                  id_preco_originacao_item, valor_tabela, valor_negociado)
  SELECT nextval('zorva_pec.sq_preco_originacao_item_oc'), o.id_ordem_compra_gado, p.id_preco_originacao_item,
         p.valor_base, p.valor_base
    FROM zorva_pec.ordem_compra_gado o
    JOIN zorva_pec.preco_originacao_item p ON p.id_preco_originacao = o.id_preco_originacao
   WHERE o.id_ordem_compra_gado = p_id_ordem_compra_gado
     AND EXISTS (SELECT FROM zorva_pec.item_ordem_compra_gado i
                  WHERE i.id_ordem_compra_gado = o.id_ordem_compra_gado
                    AND i.id_especie_gado = p.id_especie_gado)
     AND NOT EXISTS (SELECT FROM zorva_pec.preco_originacao_item_oc n
                      WHERE n.id_ordem_compra_gado = o.id_ordem_compra_gado
                        AND n.id_preco_originacao_item = p.id_preco_originacao_item)
   ORDER BY p.id_especie_gado;
END
$$;

------------------------------------------------------------------------------
-- Daily purchase cash of a company.
------------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS zorva_pec.alcada_compra_diaria (
  id_alcada_compra_diaria numeric(10) PRIMARY KEY
);
ALTER TABLE zorva_pec.alcada_compra_diaria
  ADD COLUMN IF NOT EXISTS codigo_empresa   numeric(4),
  ADD COLUMN IF NOT EXISTS data             timestamp(0),
  ADD COLUMN IF NOT EXISTS caixa_previsto   numeric(15,2),
  ADD COLUMN IF NOT EXISTS valor_comprado   numeric(15,2),
  ADD COLUMN IF NOT EXISTS valor_faturado   numeric(15,2),
  ADD COLUMN IF NOT EXISTS caixa_disponivel numeric(15,2);
CREATE SEQUENCE IF NOT EXISTS zorva_pec.sq_alcada_compra_diaria;

------------------------------------------------------------------------------
-- Payment terms, kinds of title, banks, and the columns of the order's payment
-- forms and advances that the order printout and the closing checks read.
------------------------------------------------------------------------------
ALTER TABLE zorva_mat.forma_pagamento
  ADD COLUMN IF NOT EXISTS data timestamp(0),
  ADD COLUMN IF NOT EXISTS tipo varchar(2);

CREATE TABLE IF NOT EXISTS zorva_fin.especie_titulo (
  sequencial_especie_titulo numeric(10) PRIMARY KEY
);
ALTER TABLE zorva_fin.especie_titulo
  ADD COLUMN IF NOT EXISTS codigo_especie varchar(5),
  ADD COLUMN IF NOT EXISTS descricao      varchar(100);

CREATE TABLE IF NOT EXISTS zorva_fin.banco (
  codigo_banco numeric(5) PRIMARY KEY
);
ALTER TABLE zorva_fin.banco
  ADD COLUMN IF NOT EXISTS nome varchar(100);

-- FORMA_PAGAMENTO: 'VI' at sight, 'PR' on term. VALOR_PARCELA is the instalment and
-- CAIXA_DISPONIVEL the day's purchase cash when the row was last written.
ALTER TABLE zorva_pec.forma_pagamento_ordem_compra
  ADD COLUMN IF NOT EXISTS porcentagem               numeric(9,4),
  ADD COLUMN IF NOT EXISTS data                      timestamp(0),
  ADD COLUMN IF NOT EXISTS sequencial_especie_titulo numeric(10),
  ADD COLUMN IF NOT EXISTS forma_pagamento           varchar(2),
  ADD COLUMN IF NOT EXISTS valor_parcela             numeric(15,2),
  ADD COLUMN IF NOT EXISTS caixa_disponivel          numeric(15,2);
CREATE SEQUENCE IF NOT EXISTS zorva_pec.sq_forma_pagamento_compra;

-- DEDUZ_ACERTO_FINAL: 1 deducted from the final settlement, 0 not.
ALTER TABLE zorva_pec.adiantamento_compra_gado
  ADD COLUMN IF NOT EXISTS data_pagamento     timestamp(0),
  ADD COLUMN IF NOT EXISTS tipo               varchar(20),
  ADD COLUMN IF NOT EXISTS favorecido         varchar(100),
  ADD COLUMN IF NOT EXISTS codigo_banco       numeric(5),
  ADD COLUMN IF NOT EXISTS agencia            varchar(10),
  ADD COLUMN IF NOT EXISTS conta_corrente     varchar(20),
  ADD COLUMN IF NOT EXISTS deduz_acerto_final numeric(1) DEFAULT 1;
CREATE SEQUENCE IF NOT EXISTS zorva_pec.sq_adiantamento_compra_gado;
