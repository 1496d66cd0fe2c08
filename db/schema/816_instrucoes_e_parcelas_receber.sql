-- Collection instructions given to many receivable titles at once ("Instruções"), also for the
-- titles of a returned order, and the instalments copied from a receivable title: the company's
-- instruction codes and instalment numbering, the kinds of title sent to the bank, the load
-- lists' closing and orders, the receivable title as the instruction window lists it, the link
-- of an instruction to the return it was given for and the instalment number's formatting.
--
-- Tables other areas started are completed here (CREATE TABLE IF NOT EXISTS, ADD COLUMN IF NOT
-- EXISTS); a landed column is never redefined.

-- CODIGO_INSTRUCAO_COBRANCA: when set, the highest instruction code the instruction lookup
-- offers. The return codes: the instruction a return's titles get by its kind and whether the
-- bank takes instructions electronically (the "_DEPOSITO" and "SEM_ENVIO" codes when it does not).
-- SEPARADOR_SUFIXO_PARCELA and FORMATO_SUFIXO_PARCELA: how an instalment is written after the
-- title's number ("12345-2", "12345-02").
ALTER TABLE zorva_fin.parametros
  ADD COLUMN IF NOT EXISTS codigo_instrucao_cobranca     numeric(10),
  ADD COLUMN IF NOT EXISTS codigo_instrucao_parcial      numeric(10),
  ADD COLUMN IF NOT EXISTS codigo_instrucao_integral     numeric(10),
  ADD COLUMN IF NOT EXISTS instrucao_parcial_deposito    numeric(10),
  ADD COLUMN IF NOT EXISTS instrucao_integral_deposito   numeric(10),
  ADD COLUMN IF NOT EXISTS classificacao_sem_envio       numeric(10),
  ADD COLUMN IF NOT EXISTS classificacao_com_envio       numeric(10),
  ADD COLUMN IF NOT EXISTS devolucao_outra_venda_c_envio numeric(10),
  ADD COLUMN IF NOT EXISTS devolucao_outra_venda_s_envio numeric(10),
  ADD COLUMN IF NOT EXISTS codigo_bonificacao            numeric(10),
  ADD COLUMN IF NOT EXISTS separador_sufixo_parcela      varchar(1),
  ADD COLUMN IF NOT EXISTS formato_sufixo_parcela        varchar(10);

-- REMESSA_BANCARIA 1: titles of this kind go to the bank in a remittance.
ALTER TABLE zorva_fin.especie_titulo
  ADD COLUMN IF NOT EXISTS remessa_bancaria numeric(1) DEFAULT 0;

-- A load list is closed (its folder) once DATA_BAIXA is set; ITEM_ROMANEIO lists its orders.
ALTER TABLE zorva_ven.romaneio
  ADD COLUMN IF NOT EXISTS data_baixa timestamp(0);
CREATE TABLE IF NOT EXISTS zorva_ven.item_romaneio (
  sequencial_item_romaneio numeric(12) PRIMARY KEY,
  sequencial_romaneio      numeric(12) NOT NULL,
  sequencial_pedido        numeric(12) NOT NULL
);
CREATE INDEX IF NOT EXISTS item_romaneio_romaneio ON zorva_ven.item_romaneio (sequencial_romaneio);
CREATE INDEX IF NOT EXISTS item_romaneio_pedido ON zorva_ven.item_romaneio (sequencial_pedido);
CREATE INDEX IF NOT EXISTS relacionamento_titulo_receber_pedido
  ON zorva_fin.relacionamento_titulo_receber (sequencial_pedido);
CREATE INDEX IF NOT EXISTS instrucao_titulo_titulo ON zorva_fin.instrucao_titulo (sequencial_titulo_receber);

-- The description of a receivable title: its client's name.
CREATE OR REPLACE FUNCTION zorva_fin.descricao_titulo_receber(p_sequencial_titulo_receber numeric)
RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE
AS $$
  SELECT c.razao_social
    FROM zorva_fin.titulo_receber t
    JOIN zorva_fin.cliente c ON c.codigo_cliente = t.codigo_cliente
   WHERE t.sequencial_titulo_receber = p_sequencial_titulo_receber
$$;

-- The receivable titles with their kind and description (the client's name), as the
-- instruction window and the returns flow list them.
CREATE OR REPLACE VIEW zorva_fin.v_titulo_receber AS
SELECT t.sequencial_titulo_receber, t.codigo_empresa, t.codigo_empresa_local, t.numero_titulo,
       t.numero_titulo_banco, e.codigo_especie, t.sequencial_especie_titulo, c.razao_social AS descricao_titulo,
       t.data_emissao, t.data_vencimento, t.valor, t.valor_recebido, t.valor_cancelado, t.abatimento,
       t.codigo_cliente, t.origem, t.codigo_banco, t.sequencial_bordero, t.id_especie_cobranca, t.data_baixa,
       t.multa, t.mora_diaria
  FROM zorva_fin.titulo_receber t
  LEFT JOIN zorva_fin.especie_titulo e ON e.sequencial_especie_titulo = t.sequencial_especie_titulo
  LEFT JOIN zorva_fin.cliente c ON c.codigo_cliente = t.codigo_cliente;

-- Package PKG_DEVOLUCAO_PEDIDO: the instructions given to the titles of a return, by the return.
CREATE TABLE IF NOT EXISTS zorva_ven.devolucao_pedido_instrucao (
  id_devolucao_pedido          numeric(12) NOT NULL,
  sequencial_instrucao_receber numeric(12) NOT NULL REFERENCES zorva_fin.instrucao_titulo ON DELETE CASCADE,
  PRIMARY KEY (id_devolucao_pedido, sequencial_instrucao_receber)
);
CREATE INDEX IF NOT EXISTS devolucao_pedido_instrucao_instrucao
  ON zorva_ven.devolucao_pedido_instrucao (sequencial_instrucao_receber);

CREATE OR REPLACE PROCEDURE zorva_ven.pkg_devolucao_pedido__relaciona_instrucao(p_id_devolucao_pedido numeric,
                                                                              p_sequencial_instrucao numeric)
LANGUAGE sql
AS $$
  INSERT INTO zorva_ven.devolucao_pedido_instrucao (id_devolucao_pedido, sequencial_instrucao_receber)
  VALUES (p_id_devolucao_pedido, p_sequencial_instrucao)
  ON CONFLICT DO NOTHING
$$;

-- PKG_TITULO_RECEBER.FORMATANUMEROTITULORECEBER: the number of instalment p_parcela of a title
-- numbered p_numero_titulo. With a separator and format given they are used as given ("123", "/",
-- "00", 3: "123/03"); when both are null the company's SEPARADOR_SUFIXO_PARCELA (default "-") and
-- FORMATO_SUFIXO_PARCELA are used ("12345", 2: "12345-2"). The instalment is padded with zeros to
-- the format's length and never cut ("00", 123: "123").
CREATE OR REPLACE FUNCTION zorva_fin.pkg_titulo_receber__formatanumerotituloreceber(
  p_codigo_empresa numeric, p_numero_titulo text, p_parcela numeric, p_separador text, p_formato text)
RETURNS text
LANGUAGE sql STABLE
AS $$
  SELECT coalesce(trim(p_numero_titulo), '') || s.separador
         || lpad(s.parcela, greatest(coalesce(length(s.formato), 0), length(s.parcela)), '0')
    FROM (SELECT CASE WHEN p_separador IS NULL AND p_formato IS NULL
                      THEN coalesce((SELECT p.separador_sufixo_parcela FROM zorva_fin.parametros p
                                      WHERE p.codigo_empresa = p_codigo_empresa LIMIT 1), '-')
                      ELSE coalesce(p_separador, '') END AS separador,
                 CASE WHEN p_separador IS NULL AND p_formato IS NULL
                      THEN (SELECT p.formato_sufixo_parcela FROM zorva_fin.parametros p
                             WHERE p.codigo_empresa = p_codigo_empresa LIMIT 1)
                      ELSE p_formato END AS formato,
                 coalesce(p_parcela, 0)::bigint::text AS parcela) s
$$;

-- PKG_TITULO_RECEBER: 1 when a title belongs to an order of a closed load list (a closed folder);
-- 1 when it has an instruction of a type that goes to the bank. Each reads the title's own links
-- or instructions by its key, under the caller's rights.
CREATE OR REPLACE FUNCTION zorva_fin.pkg_titulo_receber__pasta_fechada(p_sequencial_titulo_receber numeric)
RETURNS numeric
LANGUAGE sql STABLE PARALLEL SAFE
AS $$
  SELECT CASE WHEN count(*) > 0 THEN 1 ELSE 0 END::numeric
    FROM zorva_fin.relacionamento_titulo_receber r
    JOIN zorva_ven.item_romaneio ir ON ir.sequencial_pedido = r.sequencial_pedido
    JOIN zorva_ven.romaneio ro ON ro.sequencial_romaneio = ir.sequencial_romaneio
   WHERE r.sequencial_titulo_receber = p_sequencial_titulo_receber
     AND ro.data_baixa IS NOT NULL
$$;

CREATE OR REPLACE FUNCTION zorva_fin.pkg_titulo_receber__instrucao_remessa(p_sequencial_titulo_receber numeric)
RETURNS numeric
LANGUAGE sql STABLE PARALLEL SAFE
AS $$
  SELECT CASE WHEN count(*) > 0 THEN 1 ELSE 0 END::numeric
    FROM zorva_fin.instrucao_titulo i
    JOIN zorva_fin.instrucao_cobranca c ON c.codigo_instrucao_cobranca = i.codigo_instrucao_cobranca
   WHERE i.sequencial_titulo_receber = p_sequencial_titulo_receber
     AND c.gera_remessa = 1
$$;
