------------------------------------------------------------------------------
-- Road freight bills (CTRC) of the plants' own trucks (ZORVA_PEC), with the
-- cargo natures, the carrier's address and the driver's documents they print.
------------------------------------------------------------------------------

CREATE TABLE IF NOT EXISTS zorva_pec.natureza_carga (
  id_natureza_carga numeric(10) PRIMARY KEY
);
ALTER TABLE zorva_pec.natureza_carga
  ADD COLUMN IF NOT EXISTS descricao varchar(60);

ALTER TABLE zorva_ven.transportadora
  ADD COLUMN IF NOT EXISTS endereco varchar(100),
  ADD COLUMN IF NOT EXISTS telefone varchar(20);

-- The driver's documents: CPF, RG and phone are the employee's entity's.
ALTER TABLE zorva_rh.funcionario
  ADD COLUMN IF NOT EXISTS numero_cnh varchar(20);

-- QUEMPAGA: 0 "Pago", 1 "A Pagar", 3 "Outros" ("Pago por").
-- SITUACAO: 'P' pending, 'I' printed, 'C' cancelled.
-- UNIDADE_MEDIDA: 0 M3, 1 KG, 2 TON, 3 UNIDADE, 4 LITROS.
-- SEQUENCIAL_NOTA_SAIDA_FRETE: the outgoing freight note whose receivable titles pay the bill.
CREATE TABLE IF NOT EXISTS zorva_pec.frete_ctrc (
  id_frete_ctrc numeric(12) PRIMARY KEY
);
ALTER TABLE zorva_pec.frete_ctrc
  ADD COLUMN IF NOT EXISTS id_cidade_coleta               numeric(10),
  ADD COLUMN IF NOT EXISTS id_cidade_entrega              numeric(10),
  ADD COLUMN IF NOT EXISTS id_entidade_remetente          numeric(10),
  ADD COLUMN IF NOT EXISTS id_entidade_destinatario       numeric(10),
  ADD COLUMN IF NOT EXISTS id_cidade_placa                numeric(10),
  ADD COLUMN IF NOT EXISTS sequencial_nota_saida          numeric(12),
  ADD COLUMN IF NOT EXISTS codigo_empresa                 numeric(4),
  ADD COLUMN IF NOT EXISTS codigo_natureza_operacao       numeric(10,1),
  ADD COLUMN IF NOT EXISTS numero_ctrc                    numeric(10),
  ADD COLUMN IF NOT EXISTS quempaga                       numeric(1),
  ADD COLUMN IF NOT EXISTS id_natureza_carga              numeric(10),
  ADD COLUMN IF NOT EXISTS qtde_volumes                   numeric(10),
  ADD COLUMN IF NOT EXISTS especie                        varchar(30),
  ADD COLUMN IF NOT EXISTS peso_fatura                    numeric(15,3),
  ADD COLUMN IF NOT EXISTS m3_litros                      numeric(15,3),
  ADD COLUMN IF NOT EXISTS total_fatura                   numeric(15,2),
  ADD COLUMN IF NOT EXISTS marca_veiculo                  varchar(30),
  ADD COLUMN IF NOT EXISTS placa                          varchar(8),
  ADD COLUMN IF NOT EXISTS data_emissao                   timestamp(0),
  ADD COLUMN IF NOT EXISTS peso_frete                     numeric(15,3),
  ADD COLUMN IF NOT EXISTS empresa_origem_frete           numeric(4),
  ADD COLUMN IF NOT EXISTS tipo_preco                     numeric(1),
  ADD COLUMN IF NOT EXISTS valor_subtotal                 numeric(15,4),
  ADD COLUMN IF NOT EXISTS valor_sec_cat                  numeric(15,2),
  ADD COLUMN IF NOT EXISTS valor_despesas                 numeric(15,2),
  ADD COLUMN IF NOT EXISTS valor_pedagio                  numeric(15,2),
  ADD COLUMN IF NOT EXISTS valor_outros                   numeric(15,2),
  ADD COLUMN IF NOT EXISTS valor_total                    numeric(15,4),
  ADD COLUMN IF NOT EXISTS base_calculo                   numeric(15,4),
  ADD COLUMN IF NOT EXISTS aliquota                       numeric(7,2),
  ADD COLUMN IF NOT EXISTS valor_icms                     numeric(15,2),
  ADD COLUMN IF NOT EXISTS observacao                     varchar(2000),
  ADD COLUMN IF NOT EXISTS usuario_cancelamento           varchar(63),
  ADD COLUMN IF NOT EXISTS nota_saida_transportada        numeric(10),
  ADD COLUMN IF NOT EXISTS propriedade_rural_remetente    numeric(1),
  ADD COLUMN IF NOT EXISTS propriedade_rural_destinatario numeric(1),
  ADD COLUMN IF NOT EXISTS id_propriedade_remetente       numeric(10),
  ADD COLUMN IF NOT EXISTS id_propriedade_destinatario    numeric(10),
  ADD COLUMN IF NOT EXISTS id_preco_frete                 numeric(10),
  ADD COLUMN IF NOT EXISTS nota_propria                   numeric(1),
  ADD COLUMN IF NOT EXISTS transportadora                 numeric(10),
  ADD COLUMN IF NOT EXISTS uf_placa                       varchar(2),
  ADD COLUMN IF NOT EXISTS placa_carreta                  varchar(8),
  ADD COLUMN IF NOT EXISTS codigo_motorista               numeric(10),
  ADD COLUMN IF NOT EXISTS tipo_viagem                    char(1),
  ADD COLUMN IF NOT EXISTS id_viagem_transportadora       numeric(10),
  ADD COLUMN IF NOT EXISTS data_retorno                   timestamp(0),
  ADD COLUMN IF NOT EXISTS endereco_destinatario          varchar(100),
  ADD COLUMN IF NOT EXISTS cidade_destinatario            varchar(60),
  ADD COLUMN IF NOT EXISTS uf_destinatario                varchar(2),
  ADD COLUMN IF NOT EXISTS codigo_veiculo                 numeric(10),
  ADD COLUMN IF NOT EXISTS serie_nf_transportada          varchar(5),
  ADD COLUMN IF NOT EXISTS emissao_nf_transportada        timestamp(0),
  ADD COLUMN IF NOT EXISTS total_nf_transportada          numeric(15,2),
  ADD COLUMN IF NOT EXISTS modelo_nf_transportada         varchar(2),
  ADD COLUMN IF NOT EXISTS situacao_tributacao_icms       varchar(3),
  ADD COLUMN IF NOT EXISTS data_previsao_entrega          timestamp(0),
  ADD COLUMN IF NOT EXISTS id_entidade_consignatario      numeric(10),
  ADD COLUMN IF NOT EXISTS endereco_consignatario         varchar(100),
  ADD COLUMN IF NOT EXISTS cidade_consignatario           varchar(60),
  ADD COLUMN IF NOT EXISTS uf_consignatario               varchar(2),
  ADD COLUMN IF NOT EXISTS unidade_medida                 numeric(1),
  ADD COLUMN IF NOT EXISTS numero_rntrc                   varchar(20),
  ADD COLUMN IF NOT EXISTS seguradora                     varchar(60),
  ADD COLUMN IF NOT EXISTS numero_apolice                 varchar(30),
  ADD COLUMN IF NOT EXISTS averbacao                      varchar(40),
  ADD COLUMN IF NOT EXISTS responsavel_seguro             numeric(1),
  ADD COLUMN IF NOT EXISTS situacao_cte                   char(1),
  ADD COLUMN IF NOT EXISTS tipo_conhecimento              char(1),
  ADD COLUMN IF NOT EXISTS aliquota_reducao               numeric(7,2),
  ADD COLUMN IF NOT EXISTS tipo_frete                     char(1),
  ADD COLUMN IF NOT EXISTS tipo_servico                   numeric(1),
  ADD COLUMN IF NOT EXISTS codigo_frete                   numeric(10),
  ADD COLUMN IF NOT EXISTS liberado                       numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS serie                          varchar(5),
  ADD COLUMN IF NOT EXISTS situacao                       char(1) DEFAULT 'P',
  ADD COLUMN IF NOT EXISTS data_inclusao                  timestamp(0) DEFAULT localtimestamp(0),
  ADD COLUMN IF NOT EXISTS usuario_inclusao               varchar(63) DEFAULT session_user,
  ADD COLUMN IF NOT EXISTS alterado                       numeric(1),
  ADD COLUMN IF NOT EXISTS usuario_alteracao              varchar(63),
  ADD COLUMN IF NOT EXISTS data_cancelamento              timestamp(0),
  ADD COLUMN IF NOT EXISTS sequencial_nota_entrada        numeric(12),
  ADD COLUMN IF NOT EXISTS sequencial_nota_saida_frete    numeric(12);
CREATE INDEX IF NOT EXISTS frete_ctrc_empresa_emissao ON zorva_pec.frete_ctrc (codigo_empresa, data_emissao);
CREATE SEQUENCE IF NOT EXISTS zorva_pec.sq_frete_ctrc;

-- The receivable titles of an outgoing note, read for a freight bill's collection type.
CREATE TABLE IF NOT EXISTS zorva_fin.titulo_receber (
  sequencial_titulo_receber numeric(12) PRIMARY KEY
);
ALTER TABLE zorva_fin.titulo_receber
  ADD COLUMN IF NOT EXISTS id_especie_cobranca numeric(10);
CREATE TABLE IF NOT EXISTS zorva_fin.relacionamento_titulo_receber (
  sequencial_titulo_receber numeric(12) NOT NULL
);
ALTER TABLE zorva_fin.relacionamento_titulo_receber
  ADD COLUMN IF NOT EXISTS sequencial_nota_saida numeric(12);
CREATE INDEX IF NOT EXISTS relacionamento_titulo_receber_nota
  ON zorva_fin.relacionamento_titulo_receber (sequencial_nota_saida);
