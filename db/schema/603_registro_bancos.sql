-- The bank registry: the banks with their web page, default current account, slip print routine
-- and cheque print positions; each bank's barcode types and the layout rows that say where each
-- piece of a slip's barcode and typed line lies; the workstation's barcode scanner settings.

ALTER TABLE zorva_fin.banco
  ADD COLUMN IF NOT EXISTS home_page                  varchar(100),
  ADD COLUMN IF NOT EXISTS sequencial_conta_corrente  numeric(10),
  ADD COLUMN IF NOT EXISTS procedure_imprime_boleto   varchar(60),
  ADD COLUMN IF NOT EXISTS quantidade_linhas          numeric(3),
  ADD COLUMN IF NOT EXISTS largura                    numeric(3),
  ADD COLUMN IF NOT EXISTS linha_valor                numeric(3),
  ADD COLUMN IF NOT EXISTS coluna_valor               numeric(3),
  ADD COLUMN IF NOT EXISTS linha_extenso1             numeric(3),
  ADD COLUMN IF NOT EXISTS coluna_extenso1            numeric(3),
  ADD COLUMN IF NOT EXISTS linha_extenso2             numeric(3),
  ADD COLUMN IF NOT EXISTS coluna_extenso2            numeric(3),
  ADD COLUMN IF NOT EXISTS linha_nominal              numeric(3),
  ADD COLUMN IF NOT EXISTS coluna_nominal             numeric(3),
  ADD COLUMN IF NOT EXISTS linha_data                 numeric(3),
  ADD COLUMN IF NOT EXISTS coluna_data                numeric(3),
  ADD COLUMN IF NOT EXISTS linha_ano                  numeric(3),
  ADD COLUMN IF NOT EXISTS coluna_ano                 numeric(3),
  ADD COLUMN IF NOT EXISTS quantidade_cheques         numeric(2),
  ADD COLUMN IF NOT EXISTS impressao_oitavos          numeric(1),
  ADD COLUMN IF NOT EXISTS coluna_valor_cheque2       numeric(3),
  ADD COLUMN IF NOT EXISTS coluna_extenso1_cheque2    numeric(3),
  ADD COLUMN IF NOT EXISTS coluna_extenso2_cheque2    numeric(3),
  ADD COLUMN IF NOT EXISTS coluna_nominal_cheque2     numeric(3),
  ADD COLUMN IF NOT EXISTS coluna_data_cheque2        numeric(3),
  ADD COLUMN IF NOT EXISTS coluna_ano_cheque2         numeric(3),
  ADD COLUMN IF NOT EXISTS coluna_valor_cheque3       numeric(3),
  ADD COLUMN IF NOT EXISTS coluna_extenso1_cheque3    numeric(3),
  ADD COLUMN IF NOT EXISTS coluna_extenso2_cheque3    numeric(3),
  ADD COLUMN IF NOT EXISTS coluna_nominal_cheque3     numeric(3),
  ADD COLUMN IF NOT EXISTS coluna_data_cheque3        numeric(3),
  ADD COLUMN IF NOT EXISTS coluna_ano_cheque3         numeric(3),
  -- Read by the registry's list and never written by it.
  ADD COLUMN IF NOT EXISTS taxa                       numeric(9,4),
  ADD COLUMN IF NOT EXISTS endereco                   varchar(100),
  ADD COLUMN IF NOT EXISTS cidade                     varchar(60),
  ADD COLUMN IF NOT EXISTS cep                        varchar(10),
  ADD COLUMN IF NOT EXISTS sequencial_conta_garantida numeric(10),
  ADD COLUMN IF NOT EXISTS incide_fluxo               numeric(1),
  ADD COLUMN IF NOT EXISTS sequencial_conta_cobranca  numeric(10);

-- The name of a current account, shown beside a bank's default account.
ALTER TABLE zorva_fin.conta_corrente ADD COLUMN IF NOT EXISTS nome varchar(60);

-- Barcode types of a bank's slips; CODIGO_BARRA_PADRAO 1 marks the bank's default.
CREATE TABLE IF NOT EXISTS zorva_fin.tipo_codbar (
  id_tipo_codbar      numeric(10) PRIMARY KEY,
  codigo_banco        numeric(5) NOT NULL REFERENCES zorva_fin.banco (codigo_banco),
  descricao           varchar(100),
  codigo_barra_padrao numeric(1) DEFAULT 0
);
CREATE INDEX IF NOT EXISTS tipo_codbar_banco ON zorva_fin.tipo_codbar (codigo_banco);
CREATE SEQUENCE IF NOT EXISTS zorva_fin.sq_tipo_codbar START 1000;

-- The layout rows of a bank's slip codes: TIPO 0 barcode, 1 typed line; the piece from POSICAO
-- (counted from 1) of TAMANHO characters goes into the modality column NOME_CAMPO. A bank
-- that still has rows cannot be deleted (the foreign key).
CREATE SEQUENCE IF NOT EXISTS zorva_fin.sq_config_boleto START 1;
CREATE TABLE IF NOT EXISTS zorva_fin.config_boleto (
  sequencial_config_boleto numeric(10) PRIMARY KEY DEFAULT nextval('zorva_fin.sq_config_boleto'),
  ordem                    numeric(6),
  codigo_banco             numeric(5) NOT NULL REFERENCES zorva_fin.banco (codigo_banco) ON UPDATE CASCADE,
  nome_campo               varchar(30),
  posicao                  numeric(3),
  tamanho                  numeric(3),
  descricao                varchar(60),
  tipo                     numeric(1) DEFAULT 0
);
CREATE INDEX IF NOT EXISTS config_boleto_banco ON zorva_fin.config_boleto (codigo_banco, tipo, ordem);

-- The layout rows as the barcode entry reads them: the stand-in's layout rows belong to a bank,
-- so each row serves every barcode type of its bank (one row per row and type).
CREATE OR REPLACE VIEW zorva_fin.v_config_boleto AS
SELECT c.sequencial_config_boleto, c.ordem, c.codigo_banco, c.nome_campo, c.posicao, c.tamanho, c.descricao,
       c.tipo, t.id_tipo_codbar
  FROM zorva_fin.config_boleto c
  LEFT JOIN zorva_fin.tipo_codbar t ON t.codigo_banco = c.codigo_banco;

-- The database dictionary's columns of tables, in the names and case the ERP's dictionary gives.
CREATE OR REPLACE VIEW zorva.all_tab_columns AS
SELECT upper(c.table_schema)::varchar(128) AS owner, upper(c.table_name)::varchar(128) AS table_name,
       upper(c.column_name)::varchar(128) AS column_name, c.ordinal_position::numeric AS column_id
  FROM information_schema.columns c
 WHERE c.table_schema LIKE 'zorva%';

-- The barcode scanner of a workstation: port, rate, data bits, stop bits (1, 1.5 or 2), parity
-- and flow control as the peripheral registry writes them.
ALTER TABLE zorva_pcp.parametro_balanca
  ADD COLUMN IF NOT EXISTS porta_leitor          varchar(60),
  ADD COLUMN IF NOT EXISTS bits_segundos_leitor  numeric(6),
  ADD COLUMN IF NOT EXISTS bits_dados_leitor     numeric(1),
  ADD COLUMN IF NOT EXISTS bits_parada_leitor    numeric(2,1),
  ADD COLUMN IF NOT EXISTS paridade_leitor       varchar(10),
  ADD COLUMN IF NOT EXISTS controle_fluxo_leitor varchar(10);

-- The slip pieces a payable title carries beside its barcode's other pieces: the bank that issued
-- the slip and the slip's currency code.
ALTER TABLE zorva_fin.titulo_pagar
  ADD COLUMN IF NOT EXISTS codigo_banco numeric(5),
  ADD COLUMN IF NOT EXISTS moeda        varchar(1);
