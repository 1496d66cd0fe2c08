-- Settlements with the rancher (ZORVA_PEC.ACERTO) and what hangs on them: the
-- slaughter lots they cover, their invoices, payment lines and returned
-- animals; the entry invoices that posting produces (ZORVA_MAT.NOTA_ENTRADA)
-- and their species items; the company's materials parameters.
--
-- Entry invoices are removed and re-created by the posting while settlements
-- and payment lines still point at them, so nothing references NOTA_ENTRADA
-- by a foreign key.

------------------------------------------------------------------------------
-- Materials parameters (ZORVA_MAT.PARAMETRO_MATERIAIS)
------------------------------------------------------------------------------

-- One row per company. DEVOLUCAO_MT_PRIMA_DEFAULT: the default financial
-- treatment of returned cattle ('OC', 'SD', ...; null or 'SD' reads as 'OC').
CREATE TABLE zorva_mat.parametro_materiais (
  codigo_empresa              numeric(4) PRIMARY KEY REFERENCES zorva_fis.empresa,
  abatimento_titulo_devolucao numeric(1) DEFAULT 0,
  gera_adiantamento_devolucao numeric(1) DEFAULT 0,
  gerar_titulo_receber        numeric(1) DEFAULT 0,
  gerar_ocorrencia            numeric(1) DEFAULT 0,
  devolucao_mt_prima_default  varchar(2)
);

------------------------------------------------------------------------------
-- Entry invoices (ZORVA_MAT.NOTA_ENTRADA)
------------------------------------------------------------------------------

-- SITUACAO: 'F' billed, 'C' cancelled, 'R' ...; USO_INTERNO 'I' once the
-- invoice was printed (cleared when its settlement is reopened). ORIGEM 'F'
-- for invoices made by the cattle billing. TIPO 'D' for a return invoice.
CREATE TABLE zorva_mat.nota_entrada (
  sequencial_nota_entrada      numeric(12) PRIMARY KEY,
  codigo_empresa               numeric(4) NOT NULL REFERENCES zorva_fis.empresa,
  codigo_fornecedor            numeric(10),
  nota_entrada                 numeric(10),
  serie                        varchar(5),
  especie                      varchar(5),
  data_emissao                 timestamp(0),
  data_entrada                 timestamp(0),
  data_livro                   timestamp(0),
  sequencial_categoria_entrada numeric(10),
  id_propriedade_rural         numeric(10),
  id_ordem_compra_gado         numeric(10),
  id_nota_fiscal               numeric(12),
  uf                           varchar(2),
  codigo_indice                numeric(5),
  tipo                         char(1),
  origem                       char(1),
  situacao                     char(1),
  uso_interno                  char(1),
  conferida                    char(1) DEFAULT 'N',
  senha                        numeric(12),
  nota_saida                   numeric(12) DEFAULT 0,
  tipo_frete                   char(1),
  forma_pgto_sefaz             varchar(2),
  desc_meio_pagamento_sefaz    varchar(100),
  total_produtos               numeric(15,2) DEFAULT 0,
  valor_total                  numeric(15,2) DEFAULT 0,
  descontos                    numeric(15,2) DEFAULT 0,
  despesas_acessorias          numeric(15,2) DEFAULT 0,
  frete                        numeric(15,2) DEFAULT 0,
  peso_bruto                   numeric(12,3) DEFAULT 0,
  peso_liquido                 numeric(12,3) DEFAULT 0,
  base_icms                    numeric(15,2) DEFAULT 0,
  aliquota_icms                numeric(7,4) DEFAULT 0,
  valor_icms                   numeric(15,2) DEFAULT 0,
  isentos_icms                 numeric(15,2) DEFAULT 0,
  outras_icms                  numeric(15,2) DEFAULT 0,
  icms_rec_origem              numeric(15,2) DEFAULT 0,
  base_ipi                     numeric(15,2) DEFAULT 0,
  aliquota_ipi                 numeric(7,4) DEFAULT 0,
  valor_ipi                    numeric(15,2) DEFAULT 0,
  outras_ipi                   numeric(15,2) DEFAULT 0,
  desconto_tfsa                numeric(15,2) DEFAULT 0,
  observacoes                  varchar(4000),
  observacoes_adicionais       varchar(4000),
  usuario                      varchar(63),
  data_cadastro                timestamp(0) DEFAULT localtimestamp(0)
);
CREATE INDEX nota_entrada_numero ON zorva_mat.nota_entrada (codigo_empresa, especie, serie, nota_entrada);
CREATE INDEX nota_entrada_fornecedor ON zorva_mat.nota_entrada (codigo_fornecedor);
CREATE INDEX nota_entrada_nota_fiscal ON zorva_mat.nota_entrada (id_nota_fiscal);
CREATE SEQUENCE zorva_mat.sq_nota_entrada;
CREATE SEQUENCE zorva_mat.sq_senha_nota;

------------------------------------------------------------------------------
-- Settlements (ZORVA_PEC.ACERTO)
------------------------------------------------------------------------------

-- SITUACAO_ACERTO: 'C' entered in the settlement form and posted into an
-- entry invoice, 'R' real settlement without entry invoice. ENCERRADO 1
-- closed; CANCELADO 1 cancelled. ACERTO_PESSOA_JURIDICA 1: a legal entity
-- billed on its own invoices. NOTA_FISCAL_PRODUTOR: the numbers of the
-- producer invoices, separated by ", ". Return invoices hang on
-- SEQ_NOTA_ENTRADA_DEVOLUCAO and SEQ_NOTA_SAIDA_DEVOLUCAO.
CREATE TABLE zorva_pec.acerto (
  id_acerto                    numeric(10) PRIMARY KEY,
  id_ordem_compra_gado         numeric(10) NOT NULL REFERENCES zorva_pec.ordem_compra_gado,
  id_propriedade_rural         numeric(10) REFERENCES zorva_pec.propriedade_rural,
  data                         timestamp(0),
  usuario                      varchar(63),
  situacao_acerto              char(1) NOT NULL DEFAULT 'C' CHECK (situacao_acerto IN ('C', 'R')),
  encerrado                    numeric(1) NOT NULL DEFAULT 0,
  cancelado                    numeric(1) NOT NULL DEFAULT 0,
  acerto_pessoa_juridica       numeric(1) DEFAULT 0,
  subtotaliza                  numeric(1) DEFAULT 0,
  sequencial_nota_entrada      numeric(12),
  sequencial_nota_complemento  numeric(12),
  seq_nota_entrada_devolucao   numeric(12),
  seq_nota_saida_devolucao     numeric(12),
  sequencial_categoria_entrada numeric(10),
  id_nota_fiscal_produtor      numeric(10) REFERENCES zorva_pec.nota_fiscal_produtor,
  nota_fiscal_produtor         varchar(4000),
  devolucao_financeira         varchar(2),
  valor_bruto                  numeric(15,2) DEFAULT 0,
  icms_origem                  numeric(15,2) DEFAULT 0,
  icms_origem_frete            numeric(15,2) DEFAULT 0,
  aliquota_funrural            numeric(7,4) DEFAULT 0,
  valor_funrural               numeric(15,2) DEFAULT 0,
  aliquota_fundepec            numeric(9,4),
  valor_fundepec               numeric(15,2) DEFAULT 0,
  valor_fundesa                numeric(15,2) DEFAULT 0,
  aliquota_fundeinfra          numeric(9,4),
  valor_fundeinfra             numeric(15,2) DEFAULT 0,
  valor_adiantamento           numeric(15,2) DEFAULT 0,
  adiantamento_compra          numeric(15,2) DEFAULT 0,
  valor_despesas               numeric(15,2) DEFAULT 0,
  valor_incentivo              numeric(15,2) DEFAULT 0,
  bonus_fidelidade             numeric(7,4) DEFAULT 0,
  valor_bonus_fidelidade       numeric(15,2) DEFAULT 0,
  bonus_qualidade              numeric(7,4) DEFAULT 0,
  valor_bonus_qualidade        numeric(15,2) DEFAULT 0,
  valor_liquido                numeric(15,2) DEFAULT 0,
  data_icms                    timestamp(0),
  cidade_icms                  varchar(60),
  especie_icms                 varchar(30),
  documento_icms               varchar(4000),
  serie_icms                   varchar(10)
);
CREATE INDEX acerto_ordem ON zorva_pec.acerto (id_ordem_compra_gado);
CREATE INDEX acerto_nota_entrada ON zorva_pec.acerto (sequencial_nota_entrada);
CREATE INDEX acerto_propriedade ON zorva_pec.acerto (id_propriedade_rural);
CREATE SEQUENCE zorva_pec.sq_acerto;

-- The lots a settlement covers. Deleting a settlement takes its links along.
CREATE TABLE zorva_pec.acerto_lote (
  id_acerto_lote numeric(10) PRIMARY KEY,
  id_acerto      numeric(10) NOT NULL REFERENCES zorva_pec.acerto ON DELETE CASCADE,
  id_lote_abate  numeric(10) NOT NULL REFERENCES zorva_pec.lote_abate,
  UNIQUE (id_acerto, id_lote_abate)
);
CREATE INDEX acerto_lote_lote ON zorva_pec.acerto_lote (id_lote_abate);
CREATE SEQUENCE zorva_pec.sq_acerto_lote;

-- Invoices of a settlement. TIPO_NOTA: 'J' the rancher's own invoice (taken
-- from ID_NOTA_FISCAL_PRODUTOR), 'C' its complement, 'P' an NF-e issued by
-- the plant, 'F' the link to the entry invoice of the posting.
CREATE TABLE zorva_pec.acerto_nota_fiscal (
  id_acerto_nota_fiscal   numeric(10) PRIMARY KEY,
  id_acerto               numeric(10) NOT NULL REFERENCES zorva_pec.acerto ON DELETE CASCADE,
  tipo_nota               char(1) NOT NULL,
  id_nota_fiscal_produtor numeric(10) REFERENCES zorva_pec.nota_fiscal_produtor,
  numero_nota             numeric(10),
  serie                   varchar(5),
  especie                 varchar(5),
  modelo_documento_fiscal numeric(2),
  valor                   numeric(15,2) DEFAULT 0,
  base_icms               numeric(15,2) DEFAULT 0,
  aliquota_icms           numeric(7,4) DEFAULT 0,
  data_emissao            timestamp(0),
  data_entrada            timestamp(0),
  chave_acesso            varchar(44),
  observacao_nfe          varchar(4000),
  categoria_nota_propria  numeric(10),
  categoria_complemento   numeric(10),
  sequencial_nota_entrada numeric(12)
);
CREATE INDEX acerto_nota_fiscal_acerto ON zorva_pec.acerto_nota_fiscal (id_acerto, tipo_nota);
CREATE INDEX acerto_nota_fiscal_nota_entrada ON zorva_pec.acerto_nota_fiscal (sequencial_nota_entrada);
CREATE SEQUENCE zorva_pec.sq_acerto_nota_fiscal;

-- Payment lines of a settlement. SITUACAO_PAGAMENTO 'C': instalments of the
-- entry invoice (with payable titles); 'R': amounts paid apart from the
-- invoice (promissory notes). Payment form 99: a due date typed by the clerk.
CREATE TABLE zorva_pec.acerto_forma_pagamento (
  id_acerto_forma_pagamento numeric(10) PRIMARY KEY,
  id_acerto                 numeric(10) NOT NULL REFERENCES zorva_pec.acerto ON DELETE CASCADE,
  sequencial_nota_entrada   numeric(12),
  codigo_forma_pagamento    numeric(10),
  sequencial_especie_titulo numeric(10),
  data                      timestamp(0),
  percentagem               numeric(7,2),
  valor                     numeric(15,2) DEFAULT 0,
  valor_adiantamento        numeric(15,2),
  valor_ocorrencia          numeric(15,2),
  valor_abatimento_dev      numeric(15,2),
  codigo_empenho            numeric(10),
  sequencial_titulo_pagar   numeric(12),
  situacao_pagamento        char(1) NOT NULL DEFAULT 'C'
);
CREATE INDEX acerto_forma_pagamento_acerto
  ON zorva_pec.acerto_forma_pagamento (id_acerto, sequencial_nota_entrada);
CREATE SEQUENCE zorva_pec.sq_acerto_forma_pagamento;

-- Returned animals of a settlement. TIPO 'C': per head (QUANTIDADE x
-- VALOR_UNITARIO); 'V': a value only (VALOR_TOTAL).
CREATE TABLE zorva_pec.acerto_devolucao (
  id_acerto_devolucao numeric(10) PRIMARY KEY,
  id_acerto           numeric(10) NOT NULL REFERENCES zorva_pec.acerto ON DELETE CASCADE,
  id_especie_gado     numeric(10) REFERENCES zorva_pec.especie_gado,
  tipo                char(1) NOT NULL DEFAULT 'C',
  quantidade          numeric(10),
  valor_unitario      numeric(15,6),
  valor_total         numeric(15,2),
  observacao          varchar(4000)
);
CREATE INDEX acerto_devolucao_acerto ON zorva_pec.acerto_devolucao (id_acerto);
CREATE SEQUENCE zorva_pec.sq_acerto_devolucao;

-- Species items of an entry invoice of cattle. QUANTIDADE in heads, or in
-- kilograms when the invoice unit is 'KG'. INCENTIVO_PRECOCE marks the
-- early-slaughter incentive items.
CREATE TABLE zorva_pec.item_especie_nota (
  id_item_especie_nota    numeric(12) PRIMARY KEY,
  sequencial_nota_entrada numeric(12) NOT NULL,
  id_especie_gado         numeric(10) REFERENCES zorva_pec.especie_gado,
  quantidade              numeric(12,3),
  quantidade_cabecas      numeric(10),
  valor_unitario          numeric(15,6),
  valor_total             numeric(15,2),
  codigo_unidade_medida   varchar(6),
  incentivo_precoce       numeric(1) DEFAULT 0
);
CREATE INDEX item_especie_nota_nota ON zorva_pec.item_especie_nota (sequencial_nota_entrada);
CREATE SEQUENCE zorva_pec.sq_item_especie_nota;
