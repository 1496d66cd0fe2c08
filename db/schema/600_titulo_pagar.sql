-- Accounts payable: the payable titles with what their list and detail read (species granted
-- per user, approval events, payments, payment modality lines, electronic-payment items, exchange
-- contracts, payee accounts, rebate occurrences, cost shares), the settings of the payables per
-- company and per installation, the currency quotations, and the title package's values.
--
-- Tables other areas started are completed here (CREATE TABLE IF NOT EXISTS, ADD COLUMN IF NOT
-- EXISTS); a landed column is never redefined. Where the title holds a value in two forms (the
-- species as SEQUENCIAL_ESPECIE_TITULO and as the landed text ESPECIE_TITULO) a trigger keeps
-- them agreeing, whoever writes.

------------------------------------------------------------------------------
-- Installation, companies and their payables settings
------------------------------------------------------------------------------

ALTER TABLE zorva.config_zorva
  ADD COLUMN IF NOT EXISTS moeda_nacional           numeric(5),
  ADD COLUMN IF NOT EXISTS moeda_estrangeira1       numeric(5),
  ADD COLUMN IF NOT EXISTS utiliza_academico        numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS aprovacao_pagamento      numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS utiliza_replicacao_dados numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS recibo_titulo_pagar      numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS imprime_recibo_pagar     varchar(20),
  ADD COLUMN IF NOT EXISTS mascara_cnpj             varchar(30),
  ADD COLUMN IF NOT EXISTS mascara_cpf              varchar(30);

-- The companies the connection's login may see (ZORVA.PERMISSAO_EMPRESA of each company).
CREATE OR REPLACE VIEW zorva.empresas_permitidas AS
  SELECT e.codigo_empresa
    FROM zorva_fis.empresa e
   WHERE zorva.permissao_empresa(e.codigo_empresa) = 1;

-- The company's currency index; how many approval levels its payables have.
ALTER TABLE zorva_fis.empresa
  ADD COLUMN IF NOT EXISTS codigo_indice             numeric(5) DEFAULT 1,
  ADD COLUMN IF NOT EXISTS qtde_aprovacao_financeira numeric(2) DEFAULT 1;

-- Accounting parameters by name ("p$dias_emissao_titulo_avulso": days back a manual title may
-- be dated).
CREATE TABLE IF NOT EXISTS zorva_fis.parametro_contabil (
  nome varchar(100) PRIMARY KEY
);
ALTER TABLE zorva_fis.parametro_contabil
  ADD COLUMN IF NOT EXISTS valor_n numeric,
  ADD COLUMN IF NOT EXISTS valor_c varchar(4000);

-- Payables settings of a company: ALTERA_TITULO_PAGAR (approved or vistado titles may still be
-- changed), the company where its titles are paid, how far ahead a title with cost shares may
-- fall due, and the minimum term from emission to due date.
ALTER TABLE zorva_fin.parametros
  ADD COLUMN IF NOT EXISTS altera_titulo_pagar            numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS codigo_empresa_local_tit_pagar numeric(4),
  ADD COLUMN IF NOT EXISTS dias_vencimento_futuro_pagar   numeric(5);
CREATE UNIQUE INDEX IF NOT EXISTS parametros_empresa ON zorva_fin.parametros (codigo_empresa);
CREATE SEQUENCE IF NOT EXISTS zorva_fin.sq_parametros START 900000;

-- The collection place of a company's entry-invoice titles for a user.
CREATE TABLE IF NOT EXISTS zorva_fin.parametro_local_cobranca (
  codigo_empresa       numeric(4) NOT NULL,
  usuario              varchar(63) NOT NULL,
  codigo_empresa_local numeric(4) NOT NULL,
  PRIMARY KEY (codigo_empresa, usuario)
);

-- The employee's payables rights: sees every title (else only those the user created), may
-- change the distribution of approved titles, may change the distribution at all.
ALTER TABLE zorva_rh.funcionario
  ADD COLUMN IF NOT EXISTS visualizar_titulo_pagar     numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS alterar_distribuicao        numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS permite_excluir_distrib_fin numeric(1) DEFAULT 0;

------------------------------------------------------------------------------
-- Currencies and their quotations
------------------------------------------------------------------------------

ALTER TABLE zorva_fin.indice
  ADD COLUMN IF NOT EXISTS cifra varchar(10);

-- The quotation of an index on a day (the stand-in's own table).
CREATE TABLE IF NOT EXISTS zorva_fin.cotacao_indice (
  codigo_indice numeric(5) NOT NULL REFERENCES zorva_fin.indice,
  data          timestamp(0) NOT NULL,
  valor         numeric(15,6) NOT NULL,
  PRIMARY KEY (codigo_indice, data)
);

-- The value of an index on a date: 1 for the national currency, otherwise its last quotation on
-- or before the date (null when it has none).
CREATE OR REPLACE FUNCTION zorva_fin.valor_indice(p_codigo_indice numeric, p_data timestamp)
RETURNS numeric
LANGUAGE sql STABLE PARALLEL SAFE
AS $$
  SELECT CASE
           WHEN p_codigo_indice = (SELECT c.moeda_nacional FROM zorva.config_zorva c) THEN 1::numeric
           ELSE (SELECT q.valor FROM zorva_fin.cotacao_indice q
                  WHERE q.codigo_indice = p_codigo_indice AND q.data <= p_data
                  ORDER BY q.data DESC LIMIT 1)
         END
$$;

------------------------------------------------------------------------------
-- Registers the titles point to
------------------------------------------------------------------------------

-- Suppliers: situation 'A' active or 'I' inactive, person type, trade name, bank account, and
-- a blocking situation of the registry.
CREATE TABLE IF NOT EXISTS zorva_mat.situacao_fornecedor (
  codigo_situacao_fornecedor numeric(5) PRIMARY KEY,
  descricao                  varchar(60) NOT NULL,
  situacao                   char(1) NOT NULL DEFAULT 'L' -- 'L' released, 'B' blocked
);
ALTER TABLE zorva_mat.fornecedor
  ADD COLUMN IF NOT EXISTS situacao                   char(1) DEFAULT 'A',
  ADD COLUMN IF NOT EXISTS codigo_situacao_fornecedor numeric(5),
  ADD COLUMN IF NOT EXISTS tipo_pessoa                char(1),
  ADD COLUMN IF NOT EXISTS nome_fantasia              varchar(100),
  ADD COLUMN IF NOT EXISTS codigo_banco               numeric(5),
  ADD COLUMN IF NOT EXISTS codigo_agencia             varchar(10),
  ADD COLUMN IF NOT EXISTS digito_agencia             varchar(2),
  ADD COLUMN IF NOT EXISTS conta_corrente             varchar(20),
  ADD COLUMN IF NOT EXISTS digito_conta_corrente      varchar(2);
CREATE INDEX IF NOT EXISTS fornecedor_entidade ON zorva_mat.fornecedor (id_entidade);

ALTER TABLE zorva_fin.cliente
  ADD COLUMN IF NOT EXISTS cgc         varchar(18),
  ADD COLUMN IF NOT EXISTS tipo_pessoa char(1);

-- Bank accounts of an entity and the supplier (by entity) they pay.
CREATE TABLE IF NOT EXISTS zorva_fin.conta_corrente_entidade (
  id_conta_corrente_entidade numeric(10) PRIMARY KEY
);
ALTER TABLE zorva_fin.conta_corrente_entidade
  ADD COLUMN IF NOT EXISTS id_entidade            numeric(10),
  ADD COLUMN IF NOT EXISTS id_entidade_favorecido numeric(10),
  ADD COLUMN IF NOT EXISTS codigo_banco           numeric(5),
  ADD COLUMN IF NOT EXISTS agencia                varchar(10),
  ADD COLUMN IF NOT EXISTS digito_agencia         varchar(2),
  ADD COLUMN IF NOT EXISTS conta                  varchar(20),
  ADD COLUMN IF NOT EXISTS digito_conta           varchar(2),
  ADD COLUMN IF NOT EXISTS cgc                    varchar(18),
  ADD COLUMN IF NOT EXISTS tipo_pessoa            char(1),
  ADD COLUMN IF NOT EXISTS ativa                  numeric(1) DEFAULT 1;
CREATE INDEX IF NOT EXISTS conta_corrente_entidade_entidade
  ON zorva_fin.conta_corrente_entidade (id_entidade, id_entidade_favorecido);
CREATE SEQUENCE IF NOT EXISTS zorva_fin.sq_conta_corrente_entidade START 900000;

-- Bank branches, current accounts, bank movements and the kinds of settlement.
CREATE TABLE IF NOT EXISTS zorva_fin.agencia (
  sequencial_agencia numeric(10) PRIMARY KEY
);
ALTER TABLE zorva_fin.agencia
  ADD COLUMN IF NOT EXISTS codigo_banco   numeric(5),
  ADD COLUMN IF NOT EXISTS codigo_agencia varchar(10),
  ADD COLUMN IF NOT EXISTS digito         varchar(2),
  ADD COLUMN IF NOT EXISTS nome           varchar(60);
CREATE TABLE IF NOT EXISTS zorva_fin.conta_corrente (
  sequencial_conta_corrente numeric(10) PRIMARY KEY
);
ALTER TABLE zorva_fin.conta_corrente
  ADD COLUMN IF NOT EXISTS codigo_banco       numeric(5),
  ADD COLUMN IF NOT EXISTS numero_conta       varchar(20),
  ADD COLUMN IF NOT EXISTS digito             varchar(2),
  ADD COLUMN IF NOT EXISTS sequencial_agencia numeric(10);
CREATE TABLE IF NOT EXISTS zorva_fin.movimento_bancario (
  id_movimento_bancario numeric(12) PRIMARY KEY
);
ALTER TABLE zorva_fin.movimento_bancario
  ADD COLUMN IF NOT EXISTS sequencial_conta_corrente numeric(10),
  ADD COLUMN IF NOT EXISTS tipo_movimento            varchar(5),
  ADD COLUMN IF NOT EXISTS documento                 varchar(30),
  ADD COLUMN IF NOT EXISTS data_movimento            timestamp(0),
  ADD COLUMN IF NOT EXISTS valor                     numeric(15,2);
-- TIPO: 'B' bank, 'C' cheque, 'D' cash, ...; PAGAR 1 for the kinds that pay payables.
CREATE TABLE IF NOT EXISTS zorva_fin.tipo_baixa (
  codigo_tipo_baixa numeric(5) PRIMARY KEY
);
ALTER TABLE zorva_fin.tipo_baixa
  ADD COLUMN IF NOT EXISTS descricao varchar(60),
  ADD COLUMN IF NOT EXISTS tipo      char(1),
  ADD COLUMN IF NOT EXISTS pagar     numeric(1) DEFAULT 0;

-- Supplier contracts and their types ('FO', 'DP', 'CG' are the ones titles use).
CREATE TABLE IF NOT EXISTS zorva_fin.tipo_contrato (
  codigo_tipo_contrato numeric(5) PRIMARY KEY
);
ALTER TABLE zorva_fin.tipo_contrato
  ADD COLUMN IF NOT EXISTS descricao              varchar(60),
  ADD COLUMN IF NOT EXISTS tipo                   varchar(2),
  ADD COLUMN IF NOT EXISTS codigo_fornecedor_tit  numeric(10);
CREATE TABLE IF NOT EXISTS zorva_fin.contrato (
  id_contrato numeric(10) PRIMARY KEY
);
ALTER TABLE zorva_fin.contrato
  ADD COLUMN IF NOT EXISTS codigo_empresa       numeric(4),
  ADD COLUMN IF NOT EXISTS codigo_tipo_contrato numeric(5),
  ADD COLUMN IF NOT EXISTS codigo_fornecedor    numeric(10),
  ADD COLUMN IF NOT EXISTS numero_contrato      varchar(30),
  ADD COLUMN IF NOT EXISTS data_emissao         timestamp(0),
  ADD COLUMN IF NOT EXISTS data_vencimento      timestamp(0),
  ADD COLUMN IF NOT EXISTS valor                numeric(15,2);

-- The academic enrolments a title of origin 'C' pays.
CREATE TABLE IF NOT EXISTS zorva_acad.pessoa (
  id_pessoa numeric(10) PRIMARY KEY,
  nome      varchar(100) NOT NULL
);
CREATE TABLE IF NOT EXISTS zorva_acad.curso (
  id_curso       numeric(10) PRIMARY KEY,
  codigo_empresa numeric(4) NOT NULL,
  descricao      varchar(100)
);
CREATE TABLE IF NOT EXISTS zorva_acad.serie (
  id_serie  numeric(10) PRIMARY KEY,
  id_curso  numeric(10) NOT NULL REFERENCES zorva_acad.curso,
  descricao varchar(60)
);
CREATE TABLE IF NOT EXISTS zorva_acad.matricula (
  id_matricula          numeric(10) PRIMARY KEY,
  id_serie              numeric(10) REFERENCES zorva_acad.serie,
  id_pessoa_aluno       numeric(10) REFERENCES zorva_acad.pessoa,
  id_pessoa_contratante numeric(10) REFERENCES zorva_acad.pessoa,
  ano                   numeric(4),
  codigo                varchar(20),
  situacao              varchar(20)
);

-- Sales orders reached from an entry invoice through its exports.
CREATE TABLE IF NOT EXISTS zorva_ven.ordem_venda (
  id_ordem_venda numeric(12) PRIMARY KEY
);
ALTER TABLE zorva_ven.ordem_venda
  ADD COLUMN IF NOT EXISTS numero_referencia_frigorifico varchar(30),
  ADD COLUMN IF NOT EXISTS numero_referencia_cliente     varchar(30);
CREATE TABLE IF NOT EXISTS zorva_ven.invoice (
  id_invoice numeric(12) PRIMARY KEY
);
ALTER TABLE zorva_ven.invoice
  ADD COLUMN IF NOT EXISTS id_ordem_venda numeric(12);
CREATE INDEX IF NOT EXISTS invoice_ordem_venda ON zorva_ven.invoice (id_ordem_venda);
CREATE TABLE IF NOT EXISTS zorva_mat.nota_entrada_invoice (
  sequencial_nota_entrada numeric(12) NOT NULL,
  id_invoice              numeric(12) NOT NULL,
  PRIMARY KEY (sequencial_nota_entrada, id_invoice)
);
ALTER TABLE zorva_mat.vencimentos_nota ADD COLUMN IF NOT EXISTS sequencial_titulo_pagar numeric(12);
CREATE INDEX IF NOT EXISTS vencimentos_nota_titulo ON zorva_mat.vencimentos_nota (sequencial_titulo_pagar);

------------------------------------------------------------------------------
-- Species of titles and the users they are granted to
------------------------------------------------------------------------------

ALTER TABLE zorva_fin.especie_titulo
  ADD COLUMN IF NOT EXISTS obrigatorio_rateio_custo_pagar numeric(1) DEFAULT 0;
CREATE INDEX IF NOT EXISTS especie_titulo_codigo ON zorva_fin.especie_titulo (codigo_especie);

-- USUARIO: the database user in upper case.
CREATE TABLE IF NOT EXISTS zorva_fin.especie_titulo_usuario (
  id_especie_titulo numeric(10) NOT NULL REFERENCES zorva_fin.especie_titulo,
  usuario           varchar(63) NOT NULL,
  PRIMARY KEY (id_especie_titulo, usuario)
);
CREATE INDEX IF NOT EXISTS especie_titulo_usuario_usuario ON zorva_fin.especie_titulo_usuario (usuario);

------------------------------------------------------------------------------
-- The payable title
------------------------------------------------------------------------------

ALTER TABLE zorva_fin.titulo_pagar
  ADD COLUMN IF NOT EXISTS codigo_empresa_local          numeric(4),
  ADD COLUMN IF NOT EXISTS sequencial_especie_titulo     numeric(10),
  ADD COLUMN IF NOT EXISTS codigo_cliente                numeric(10),
  ADD COLUMN IF NOT EXISTS codigo_favorecido             numeric(10),
  ADD COLUMN IF NOT EXISTS id_conta_corrente_entidade    numeric(10),
  ADD COLUMN IF NOT EXISTS id_contrato                   numeric(10),
  ADD COLUMN IF NOT EXISTS id_contrato_cambio            numeric(10),
  ADD COLUMN IF NOT EXISTS documento                     varchar(30),
  ADD COLUMN IF NOT EXISTS data_vencimento_original      timestamp(0),
  ADD COLUMN IF NOT EXISTS data_desconto                 timestamp(0),
  ADD COLUMN IF NOT EXISTS data_fechamento_cambio        timestamp(0),
  ADD COLUMN IF NOT EXISTS codigo_indice                 numeric(5) DEFAULT 1,
  ADD COLUMN IF NOT EXISTS valor_documento               numeric(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS valor_fechamento_cambio       numeric(15,4) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS valor_carteira                numeric(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS juros_multa                   numeric(9,4) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS multa                         numeric(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS juros_mora                    numeric(9,4) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS mora_diaria                   numeric(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS valor_juros                   numeric(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS taxa_boleto                   numeric(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS desconto                      numeric(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS desconto_diario               numeric(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS tipo_desconto                 char(1) DEFAULT 'P',
  ADD COLUMN IF NOT EXISTS despesas                      numeric(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS abatimento                    numeric(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS numero_titulo_banco           varchar(30),
  ADD COLUMN IF NOT EXISTS modalidade_pagamento          varchar(2) DEFAULT '00',
  ADD COLUMN IF NOT EXISTS observacao                    varchar(1024),
  ADD COLUMN IF NOT EXISTS observacao_pagfor             varchar(40),
  ADD COLUMN IF NOT EXISTS favorecido                    varchar(40),
  ADD COLUMN IF NOT EXISTS usuario_criacao               varchar(63),
  ADD COLUMN IF NOT EXISTS codigo_usuario                numeric(10),
  ADD COLUMN IF NOT EXISTS codigo_empenho                numeric(20),
  ADD COLUMN IF NOT EXISTS compra_gado_aprovada          numeric(1),
  ADD COLUMN IF NOT EXISTS id_adiantamento_fornecedor    numeric(12),
  ADD COLUMN IF NOT EXISTS sequencial_romaneio           numeric(12),
  ADD COLUMN IF NOT EXISTS sequencial_tributacao_entrada numeric(12),
  ADD COLUMN IF NOT EXISTS valor_pago                    numeric(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS codigo_tipo_baixa             numeric(5),
  ADD COLUMN IF NOT EXISTS justificativa                 varchar(500),
  ADD COLUMN IF NOT EXISTS usuario_baixa                 varchar(63),
  ADD COLUMN IF NOT EXISTS numero_recno_dataflex         numeric(12),
  ADD COLUMN IF NOT EXISTS finalidade_cheque             varchar(100),
  ADD COLUMN IF NOT EXISTS finalidade_titulo             varchar(100),
  ADD COLUMN IF NOT EXISTS codigo_representante          numeric(10),
  ADD COLUMN IF NOT EXISTS pedido_cheque                 numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS status_pagfor                 varchar(2),
  ADD COLUMN IF NOT EXISTS data_baixa_pagfor             timestamp(0),
  ADD COLUMN IF NOT EXISTS ano_nosso_numero              numeric(4),
  ADD COLUMN IF NOT EXISTS usuario_aprovacao_pagto       varchar(63),
  ADD COLUMN IF NOT EXISTS data_aprovacao_pagto          timestamp(0),
  ADD COLUMN IF NOT EXISTS situacao_aprovacao            char(1) DEFAULT 'N',
  ADD COLUMN IF NOT EXISTS usuario_redirecionamento      varchar(63),
  ADD COLUMN IF NOT EXISTS data_redirecionamento         timestamp(0),
  ADD COLUMN IF NOT EXISTS data_integracao               timestamp(0),
  ADD COLUMN IF NOT EXISTS data_envio                    timestamp(0),
  ADD COLUMN IF NOT EXISTS data_criacao                  timestamp(0) DEFAULT localtimestamp(0),
  ADD COLUMN IF NOT EXISTS excluir_fluxo_caixa           numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS id_integracao_contabil        numeric(12),
  ADD COLUMN IF NOT EXISTS titulo_icms_frete             numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS pagamento_antecipado_liberado numeric(1) DEFAULT 0,
  -- the cost object of the title, and the payee's account and the pieces of a slip's barcode
  -- that instalments copy from the title
  ADD COLUMN IF NOT EXISTS codigo_objeto_custo           numeric(10),
  ADD COLUMN IF NOT EXISTS campo_livre                   varchar(25),
  ADD COLUMN IF NOT EXISTS codigo_agencia_fornecedor     varchar(5),
  ADD COLUMN IF NOT EXISTS digito_agencia_fornecedor     varchar(2),
  ADD COLUMN IF NOT EXISTS codigo_banco_fornecedor       numeric(5),
  ADD COLUMN IF NOT EXISTS conta_corrente_fornecedor     varchar(15),
  ADD COLUMN IF NOT EXISTS digito_conta_fornecedor       varchar(2),
  ADD COLUMN IF NOT EXISTS tipo_documento                varchar(2),
  ADD COLUMN IF NOT EXISTS finalidade_doc                varchar(5),
  ADD COLUMN IF NOT EXISTS tipo_conta                    varchar(2),
  ADD COLUMN IF NOT EXISTS instrucao                     varchar(2),
  ADD COLUMN IF NOT EXISTS carteira                      varchar(3),
  ADD COLUMN IF NOT EXISTS fator_vencimento              varchar(4),
  ADD COLUMN IF NOT EXISTS digito_codigo_barra           varchar(1),
  ADD COLUMN IF NOT EXISTS nosso_numero                  varchar(20);
CREATE INDEX IF NOT EXISTS titulo_pagar_empresa_vencimento ON zorva_fin.titulo_pagar (codigo_empresa, data_vencimento);
CREATE INDEX IF NOT EXISTS titulo_pagar_aberto_vencimento ON zorva_fin.titulo_pagar (data_vencimento)
  WHERE data_baixa IS NULL;
CREATE INDEX IF NOT EXISTS titulo_pagar_fornecedor ON zorva_fin.titulo_pagar (codigo_fornecedor);
CREATE INDEX IF NOT EXISTS titulo_pagar_numero ON zorva_fin.titulo_pagar (numero_titulo, codigo_fornecedor);
CREATE INDEX IF NOT EXISTS titulo_pagar_usuario_criacao ON zorva_fin.titulo_pagar (usuario_criacao);

-- What every writer of a title gets: both forms of the species agree (a writer that gives the
-- species' key gets its code in the landed text column, and one that gives only the text, as the
-- billing's postings do, gets the key of that code), and a title without a collection place is
-- paid by its own company.
CREATE OR REPLACE FUNCTION zorva_fin.titulo_pagar_padroes() RETURNS trigger
LANGUAGE plpgsql
AS $$
BEGIN
  IF NEW.sequencial_especie_titulo IS NOT NULL
     AND (TG_OP = 'INSERT' OR NEW.sequencial_especie_titulo IS DISTINCT FROM OLD.sequencial_especie_titulo
          OR NEW.especie_titulo IS NOT DISTINCT FROM OLD.especie_titulo) THEN
    NEW.especie_titulo := coalesce((SELECT e.codigo_especie FROM zorva_fin.especie_titulo e
                                     WHERE e.sequencial_especie_titulo = NEW.sequencial_especie_titulo),
                                   NEW.especie_titulo);
  ELSIF NEW.especie_titulo IS NOT NULL THEN
    NEW.sequencial_especie_titulo := (SELECT min(e.sequencial_especie_titulo) FROM zorva_fin.especie_titulo e
                                       WHERE e.codigo_especie = NEW.especie_titulo);
  END IF;
  IF TG_OP = 'INSERT' THEN
    NEW.codigo_empresa_local := coalesce(NEW.codigo_empresa_local, NEW.codigo_empresa);
  END IF;
  RETURN NEW;
END
$$;
DROP TRIGGER IF EXISTS titulo_pagar_padroes ON zorva_fin.titulo_pagar;
CREATE TRIGGER titulo_pagar_padroes BEFORE INSERT OR UPDATE OF sequencial_especie_titulo, especie_titulo
  ON zorva_fin.titulo_pagar FOR EACH ROW EXECUTE FUNCTION zorva_fin.titulo_pagar_padroes();

-- Keys of new titles; past every demo and generated key.
CREATE SEQUENCE IF NOT EXISTS zorva_fin.sq_titulo_pagar START 900000;

-- Approval events of a title: TIPO 'A' approval, 'V' visto, 'R' rejection.
CREATE TABLE IF NOT EXISTS zorva_fin.titulo_pagar_aprovacao (
  id_titulo_pagar_aprovacao numeric(12) PRIMARY KEY,
  sequencial_titulo_pagar   numeric(12) NOT NULL,
  tipo                      char(1) NOT NULL CHECK (tipo IN ('A', 'V', 'R')),
  usuario                   varchar(63),
  data                      timestamp(0)
);
CREATE INDEX IF NOT EXISTS titulo_pagar_aprovacao_titulo
  ON zorva_fin.titulo_pagar_aprovacao (sequencial_titulo_pagar, tipo, data);
CREATE SEQUENCE IF NOT EXISTS zorva_fin.sq_titulo_pagar_aprovacao START 900000;

-- Payment modality lines (the columns the list reads; the modality window completes them).
CREATE TABLE IF NOT EXISTS zorva_fin.titulo_pagar_modalidade (
  id_titulo_pagar_modalidade numeric(12) PRIMARY KEY
);
ALTER TABLE zorva_fin.titulo_pagar_modalidade
  ADD COLUMN IF NOT EXISTS sequencial_titulo_pagar numeric(12),
  ADD COLUMN IF NOT EXISTS codigo_banco_modalidade numeric(5),
  ADD COLUMN IF NOT EXISTS modalidade_pagamento    varchar(2),
  ADD COLUMN IF NOT EXISTS descricao_modalidade    varchar(100),
  ADD COLUMN IF NOT EXISTS valor                   numeric(15,2) DEFAULT 0;
CREATE INDEX IF NOT EXISTS titulo_pagar_modalidade_titulo ON zorva_fin.titulo_pagar_modalidade (sequencial_titulo_pagar);
CREATE SEQUENCE IF NOT EXISTS zorva_fin.sq_titulo_pagar_modalidade START 900000;

-- What the bank remittance reports of a modality line: RETORNO empty while sent and not
-- answered, 'O' accepted, 'R' rejected.
CREATE TABLE IF NOT EXISTS zorva_fin.item_pagamento_eletronico (
  id_item_pagamento_eletronico numeric(12) PRIMARY KEY
);
ALTER TABLE zorva_fin.item_pagamento_eletronico
  ADD COLUMN IF NOT EXISTS sequencial_titulo_pagar    numeric(12),
  ADD COLUMN IF NOT EXISTS id_titulo_pagar_modalidade numeric(12),
  ADD COLUMN IF NOT EXISTS retorno                    char(1),
  ADD COLUMN IF NOT EXISTS data_envio                 timestamp(0);
CREATE INDEX IF NOT EXISTS item_pagamento_eletronico_titulo ON zorva_fin.item_pagamento_eletronico (sequencial_titulo_pagar);

-- Payments of a title (VALOR in the title's currency) and of invoices grouping titles.
CREATE TABLE IF NOT EXISTS zorva_fin.pagamento_titulo (
  id_pagamento_titulo numeric(12) PRIMARY KEY
);
ALTER TABLE zorva_fin.pagamento_titulo
  ADD COLUMN IF NOT EXISTS sequencial_titulo_pagar    numeric(12),
  ADD COLUMN IF NOT EXISTS id_movimento_bancario      numeric(12),
  ADD COLUMN IF NOT EXISTS id_titulo_pagar_modalidade numeric(12),
  ADD COLUMN IF NOT EXISTS codigo_tipo_baixa          numeric(5),
  ADD COLUMN IF NOT EXISTS data_pagamento             timestamp(0),
  ADD COLUMN IF NOT EXISTS valor                      numeric(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS valor_juros                numeric(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS valor_desconto             numeric(15,2) DEFAULT 0;
CREATE INDEX IF NOT EXISTS pagamento_titulo_titulo ON zorva_fin.pagamento_titulo (sequencial_titulo_pagar);
CREATE TABLE IF NOT EXISTS zorva_fin.pagamento_fatura (
  id_pagamento_fatura numeric(12) PRIMARY KEY
);
ALTER TABLE zorva_fin.pagamento_fatura
  ADD COLUMN IF NOT EXISTS sequencial_titulo_pagar numeric(12),
  ADD COLUMN IF NOT EXISTS codigo_tipo_baixa       numeric(5),
  ADD COLUMN IF NOT EXISTS data_pagamento          timestamp(0),
  ADD COLUMN IF NOT EXISTS valor                   numeric(15,2) DEFAULT 0;
CREATE INDEX IF NOT EXISTS pagamento_fatura_titulo ON zorva_fin.pagamento_fatura (sequencial_titulo_pagar);

-- Exchange contracts of a foreign-currency title.
CREATE TABLE IF NOT EXISTS zorva_fin.contrato_cambio (
  id_contrato_cambio numeric(10) PRIMARY KEY
);
ALTER TABLE zorva_fin.contrato_cambio
  ADD COLUMN IF NOT EXISTS sequencial_titulo_pagar numeric(12),
  ADD COLUMN IF NOT EXISTS numero_contrato         varchar(30),
  ADD COLUMN IF NOT EXISTS data_contrato           timestamp(0),
  ADD COLUMN IF NOT EXISTS valor_cambio            numeric(15,6);
CREATE INDEX IF NOT EXISTS contrato_cambio_titulo ON zorva_fin.contrato_cambio (sequencial_titulo_pagar);

-- Occurrences of titles: an occurrence of TIPO_COMPLEMENTO 'N', CAMPO_MODIFICACAO 'A',
-- TIPO_MODIFICACAO 'A' and ATUALIZA_TITULO 1 grants a rebate of its complement, the amount as
-- the clerk typed it ("12,50").
CREATE TABLE IF NOT EXISTS zorva_fin.ocorrencia_pagar (
  id_ocorrencia_pagar numeric(10) PRIMARY KEY
);
ALTER TABLE zorva_fin.ocorrencia_pagar
  ADD COLUMN IF NOT EXISTS descricao         varchar(100),
  ADD COLUMN IF NOT EXISTS tipo_complemento  char(1),
  ADD COLUMN IF NOT EXISTS campo_modificacao char(1),
  ADD COLUMN IF NOT EXISTS tipo_modificacao  char(1),
  ADD COLUMN IF NOT EXISTS atualiza_titulo   numeric(1) DEFAULT 0;
CREATE TABLE IF NOT EXISTS zorva_fin.historico_ocorrencia (
  id_historico_ocorrencia numeric(12) PRIMARY KEY
);
ALTER TABLE zorva_fin.historico_ocorrencia
  ADD COLUMN IF NOT EXISTS sequencial_titulo_pagar numeric(12),
  ADD COLUMN IF NOT EXISTS id_ocorrencia_pagar     numeric(10),
  ADD COLUMN IF NOT EXISTS complemento             varchar(100),
  ADD COLUMN IF NOT EXISTS data                    timestamp(0),
  ADD COLUMN IF NOT EXISTS usuario                 varchar(63);
CREATE INDEX IF NOT EXISTS historico_ocorrencia_titulo ON zorva_fin.historico_ocorrencia (sequencial_titulo_pagar);
CREATE SEQUENCE IF NOT EXISTS zorva_fin.sq_historico_ocorrencia START 900000;

-- The titles of a conversion: TIPO 'O' an origin title, 'D' a destination title.
CREATE TABLE IF NOT EXISTS zorva_fin.item_conversao_pagar (
  id_item_conversao_pagar numeric(12) PRIMARY KEY
);
ALTER TABLE zorva_fin.item_conversao_pagar
  ADD COLUMN IF NOT EXISTS sequencial_conversao    numeric(12),
  ADD COLUMN IF NOT EXISTS sequencial_titulo_pagar numeric(12),
  ADD COLUMN IF NOT EXISTS tipo                    char(1);
CREATE INDEX IF NOT EXISTS item_conversao_pagar_titulo ON zorva_fin.item_conversao_pagar (sequencial_titulo_pagar);

-- Cost shares of a title: keyed by ID_CUSTO_TITULO_PAGAR (from SQ_CUSTO_TITULO_PAGAR, also for
-- the rows of writers that give none), the expense item CODIGO_EMPENHO (under the unified chart
-- the number of an account) and the cost object. The landed CODIGO_CONTA_CONTABIL stays for its
-- writers.
CREATE SEQUENCE IF NOT EXISTS zorva_fin.sq_custo_titulo_pagar START 900000;
CREATE TABLE IF NOT EXISTS zorva_fin.custo_titulo_pagar (
  sequencial_titulo_pagar numeric(12) NOT NULL,
  codigo_conta_contabil   numeric(10),
  valor                   numeric(15,2) DEFAULT 0
);
CREATE INDEX IF NOT EXISTS custo_titulo_pagar_titulo ON zorva_fin.custo_titulo_pagar (sequencial_titulo_pagar);
ALTER TABLE zorva_fin.custo_titulo_pagar
  ADD COLUMN IF NOT EXISTS id_custo_titulo_pagar numeric(12) NOT NULL DEFAULT nextval('zorva_fin.sq_custo_titulo_pagar'),
  ADD COLUMN IF NOT EXISTS codigo_empenho        numeric(20),
  ADD COLUMN IF NOT EXISTS codigo_objeto_custo   numeric(10),
  ADD COLUMN IF NOT EXISTS origem                char(1),
  ADD COLUMN IF NOT EXISTS observacao            varchar(500),
  ADD COLUMN IF NOT EXISTS id_historico          numeric(10);
DO $$
BEGIN
  IF NOT EXISTS (SELECT FROM pg_constraint WHERE conname = 'custo_titulo_pagar_pkey') THEN
    ALTER TABLE zorva_fin.custo_titulo_pagar ADD CONSTRAINT custo_titulo_pagar_pkey PRIMARY KEY (id_custo_titulo_pagar);
  END IF;
END
$$;

------------------------------------------------------------------------------
-- Apportionment tables: shares of a title's value by expense item and cost object
------------------------------------------------------------------------------

CREATE TABLE IF NOT EXISTS zorva_ger.tabela_rateio (
  id_tabela_rateio numeric(10) PRIMARY KEY,
  descricao        varchar(100) NOT NULL,
  ativo            numeric(1) DEFAULT 1
);
-- The stand-in's own item table: PERCENTUAL of the value per expense item and object.
CREATE TABLE IF NOT EXISTS zorva_ger.tabela_rateio_item (
  id_tabela_rateio    numeric(10) NOT NULL REFERENCES zorva_ger.tabela_rateio ON DELETE CASCADE,
  sequencia           numeric(5) NOT NULL,
  codigo_empenho      numeric(20) NOT NULL,
  codigo_objeto_custo numeric(10),
  percentual          numeric(7,4) NOT NULL,
  PRIMARY KEY (id_tabela_rateio, sequencia)
);

-- PKG_TABELA_RATEIO_ITEM.INCLUIR_CUSTO_TITULO_PAGAR: adds to the title one share per item of the
-- table, its percentage of the stored title's value rounded to cents, the rounding difference in
-- the last share, keys from SQ_CUSTO_TITULO_PAGAR. A title or table that does not exist adds
-- nothing.
CREATE OR REPLACE FUNCTION zorva_ger.pkg_tabela_rateio_item__incluir_custo_titulo_pagar(
  p_id_tabela_rateio numeric, p_sequencial_titulo_pagar numeric) RETURNS void
LANGUAGE sql
AS $$
  INSERT INTO zorva_fin.custo_titulo_pagar (id_custo_titulo_pagar, sequencial_titulo_pagar, codigo_empenho,
                                            codigo_objeto_custo, valor)
  SELECT nextval('zorva_fin.sq_custo_titulo_pagar'), t.sequencial_titulo_pagar, x.codigo_empenho,
         x.codigo_objeto_custo,
         CASE WHEN x.ultimo THEN t.valor - (x.acumulado - x.parte) ELSE x.parte END
    FROM zorva_fin.titulo_pagar t
    CROSS JOIN LATERAL (
      SELECT i.sequencia, i.codigo_empenho, i.codigo_objeto_custo,
             round(t.valor * i.percentual / 100, 2) AS parte,
             sum(round(t.valor * i.percentual / 100, 2)) OVER (ORDER BY i.sequencia) AS acumulado,
             i.sequencia = max(i.sequencia) OVER () AS ultimo
        FROM zorva_ger.tabela_rateio_item i
       WHERE i.id_tabela_rateio = p_id_tabela_rateio) x
   WHERE t.sequencial_titulo_pagar = p_sequencial_titulo_pagar
   ORDER BY x.sequencia
$$;

------------------------------------------------------------------------------
-- Package PKG_TITULO_PAGAR: the values of a title on a day
------------------------------------------------------------------------------
-- The ERP's own rules are outside the system; the stand-in's reading, each a set-friendly STABLE
-- SQL function of the title's key:
--   settled   = the sum of the title's payments (VALOR, in the title's currency) up to the day;
--   open      = value less rebate less settled, never below 0, and 0 for a settled title;
--   updated   = open, plus the fine and the daily interest for each day past the original due
--               date (the due date when it has none) when overdue, plus the fixed interest, less
--               the discount (a percentage of the value with TIPO_DESCONTO 'P') while the day is
--               on or before the discount date; never below 0.

-- No body calls another of these functions: a SQL function called from inside another one is
-- planned anew on every call of the outer one, and the list calls them once per title. Each reads
-- the payments itself, by the title's key.
CREATE OR REPLACE FUNCTION zorva_fin.pkg_titulo_pagar__valor_liquidado(p_sequencial_titulo_pagar numeric,
                                                                       p_data timestamp,
                                                                       p_codigo_indice numeric DEFAULT NULL)
RETURNS numeric
LANGUAGE sql STABLE PARALLEL SAFE
AS $$
  SELECT coalesce(sum(p.valor), 0)
    FROM zorva_fin.pagamento_titulo p
   WHERE p.sequencial_titulo_pagar = p_sequencial_titulo_pagar
     AND (p.data_pagamento IS NULL OR p.data_pagamento < date_trunc('day', p_data) + interval '1 day')
$$;

CREATE OR REPLACE FUNCTION zorva_fin.pkg_titulo_pagar__valor_aberto(p_sequencial_titulo_pagar numeric,
                                                                    p_data timestamp)
RETURNS numeric
LANGUAGE sql STABLE PARALLEL SAFE
AS $$
  SELECT CASE WHEN t.data_baixa IS NOT NULL THEN 0::numeric
              ELSE greatest(coalesce(t.valor, 0) - greatest(coalesce(t.abatimento, 0), 0)
                            - (SELECT coalesce(sum(p.valor), 0)
                                 FROM zorva_fin.pagamento_titulo p
                                WHERE p.sequencial_titulo_pagar = t.sequencial_titulo_pagar
                                  AND (p.data_pagamento IS NULL
                                       OR p.data_pagamento < date_trunc('day', p_data) + interval '1 day')), 0)
         END
    FROM zorva_fin.titulo_pagar t
   WHERE t.sequencial_titulo_pagar = p_sequencial_titulo_pagar
$$;

CREATE OR REPLACE FUNCTION zorva_fin.pkg_titulo_pagar__valor_atualizado(p_sequencial_titulo_pagar numeric,
                                                                        p_data timestamp)
RETURNS numeric
LANGUAGE sql STABLE PARALLEL SAFE
AS $$
  SELECT CASE WHEN a.aberto <= 0 THEN 0::numeric
              ELSE greatest(a.aberto
                            + CASE WHEN a.dias > 0 THEN coalesce(t.multa, 0) + a.dias * coalesce(t.mora_diaria, 0)
                                   ELSE 0 END
                            + greatest(coalesce(t.valor_juros, 0), 0)
                            - CASE WHEN t.data_desconto IS NOT NULL AND date_trunc('day', p_data) <= t.data_desconto
                                        AND coalesce(t.desconto, 0) > 0
                                   THEN CASE WHEN t.tipo_desconto = 'P' THEN round(t.desconto * t.valor / 100, 2)
                                             ELSE t.desconto END
                                   ELSE 0 END, 0)
         END
    FROM zorva_fin.titulo_pagar t
    CROSS JOIN LATERAL (
      SELECT CASE WHEN t.data_baixa IS NOT NULL THEN 0::numeric
                  ELSE greatest(coalesce(t.valor, 0) - greatest(coalesce(t.abatimento, 0), 0)
                                - (SELECT coalesce(sum(p.valor), 0)
                                     FROM zorva_fin.pagamento_titulo p
                                    WHERE p.sequencial_titulo_pagar = t.sequencial_titulo_pagar
                                      AND (p.data_pagamento IS NULL
                                           OR p.data_pagamento < date_trunc('day', p_data) + interval '1 day')), 0)
             END AS aberto,
             date_trunc('day', p_data)::date
               - coalesce(t.data_vencimento_original, t.data_vencimento, p_data)::date AS dias) a
   WHERE t.sequencial_titulo_pagar = p_sequencial_titulo_pagar
$$;

-- A short description of a stored title: its supplier's (or customer's) name, null for a title
-- not stored.
CREATE OR REPLACE FUNCTION zorva_fin.descricao_titulo(p_sequencial_titulo_pagar numeric)
RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE
AS $$
  SELECT coalesce(f.razao_social, c.razao_social)
    FROM zorva_fin.titulo_pagar t
    LEFT JOIN zorva_mat.fornecedor f ON f.codigo_fornecedor = t.codigo_fornecedor
    LEFT JOIN zorva_fin.cliente c ON c.codigo_cliente = t.codigo_cliente
   WHERE t.sequencial_titulo_pagar = p_sequencial_titulo_pagar
$$;
