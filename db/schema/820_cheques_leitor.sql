-- The post-dated cheques as the cheque window types or reads them from the workstation's CMC-7
-- reader, and the reader's settings of the workstation.

-- The cheque's CMC-7 line (its 30 digits; wide enough for the line as a reader types it, with its
-- delimiters, until leaving the field cuts it), due dates, bearer, client and commitment.
ALTER TABLE zorva_fin.cheque_pre
  ADD COLUMN IF NOT EXISTS codigo_barra        varchar(40),
  ADD COLUMN IF NOT EXISTS vencimento_original timestamp(0),
  ADD COLUMN IF NOT EXISTS portador            varchar(60),
  ADD COLUMN IF NOT EXISTS codigo_cliente      numeric(10),
  ADD COLUMN IF NOT EXISTS codigo_empenho      numeric(20);

-- The view keeps its earlier columns first; the due date is also VENCIMENTO, with the names of the
-- bank, the client and the commitment.
CREATE OR REPLACE VIEW zorva_fin.v_cheque_pre AS
SELECT c.sequencial_cheque_pre, c.codigo_empresa, c.codigo_empresa_local, c.tipo_pessoa, c.numero_cobranca,
       c.data, c.data_vencimento, c.numero_cheque, c.codigo_banco, c.codigo_agencia, c.sequencial_agencia,
       c.numero_conta, c.sequencial_conta_corrente, c.codigo_representante, c.codigo_especie,
       e.descricao AS descricao_especie, c.sequencial_especie_titulo, c.valor, c.valor_baixado, c.acrescimo,
       c.desconto, c.codigo_barra, c.vencimento_original, c.data_vencimento AS vencimento, c.portador,
       c.codigo_cliente, c.codigo_empenho, b.nome AS banco, cl.razao_social AS cliente, em.descricao AS empenho
  FROM zorva_fin.cheque_pre c
  LEFT JOIN zorva_fin.especie_titulo e ON e.sequencial_especie_titulo = c.sequencial_especie_titulo
  LEFT JOIN zorva_fin.banco b ON b.codigo_banco = c.codigo_banco
  LEFT JOIN zorva_fin.cliente cl ON cl.codigo_cliente = c.codigo_cliente
  LEFT JOIN zorva_ger.empenho em ON em.codigo_empenho = c.codigo_empenho;

-- The kind of a workstation's cheque reader: 'S' on a serial port (its settings are the barcode
-- scanner's columns), 'L' typing into the barcode field.
ALTER TABLE zorva_pcp.parametro_balanca
  ADD COLUMN IF NOT EXISTS tipo_leitor varchar(1);

ALTER TABLE zorva.config_zorva
  ADD COLUMN IF NOT EXISTS utiliza_leitor_cheque numeric(1) DEFAULT 0;
