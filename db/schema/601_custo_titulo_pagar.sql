-- The cost distribution of payable titles: the expense items a company's cost objects may book
-- and the cost objects of each employee, the account of an expense item, the releases of short
-- due dates, and the distribution an entry invoice gives its titles.
--
-- Numbered before 990_apoio_rotinas_framework.sql, whose fallback of the due-date release then
-- leaves the routine below alone.

ALTER TABLE zorva.config_zorva
  ADD COLUMN IF NOT EXISTS data_sistema_custo_ne timestamp(0);

ALTER TABLE zorva_ger.empenho
  ADD COLUMN IF NOT EXISTS codigo_grupo_empenho    numeric(10),
  ADD COLUMN IF NOT EXISTS ativo                   numeric(1) DEFAULT 1,
  ADD COLUMN IF NOT EXISTS tipo_empenho_financeiro numeric(1) DEFAULT 1;

-- The expense items a company books on a cost object.
CREATE TABLE IF NOT EXISTS zorva_ger.empenho_conta (
  codigo_empenho      numeric(20) NOT NULL,
  codigo_empresa      numeric(4) NOT NULL,
  codigo_objeto_custo numeric(10) NOT NULL
);
CREATE INDEX IF NOT EXISTS empenho_conta_empenho
  ON zorva_ger.empenho_conta (codigo_empenho, codigo_empresa, codigo_objeto_custo);

-- The cost objects an employee may book on.
CREATE TABLE IF NOT EXISTS zorva_ger.objeto_custo_funcionario (
  codigo_objeto_custo numeric(10) NOT NULL,
  codigo_funcionario  numeric(10) NOT NULL
);
CREATE INDEX IF NOT EXISTS objeto_custo_funcionario_funcionario
  ON zorva_ger.objeto_custo_funcionario (codigo_funcionario, codigo_objeto_custo);

-- The chart of accounts and the cost objects (completed by the sales categories' script).
ALTER TABLE zorva_fis.conta_contabil
  ADD COLUMN IF NOT EXISTS conta                     numeric(20),
  ADD COLUMN IF NOT EXISTS descricao                 varchar(100),
  ADD COLUMN IF NOT EXISTS possui_centro_custo       numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS codigo_conta_contabil_pai numeric(10),
  ADD COLUMN IF NOT EXISTS codigo_empresa            numeric(4);
CREATE TABLE IF NOT EXISTS zorva_fis.conta_contabil_objeto_custo (
  codigo_conta_contabil numeric(10),
  codigo_objeto_custo   numeric(10)
);
CREATE TABLE IF NOT EXISTS zorva_ger.objeto_custo (
  codigo_objeto_custo numeric(10) PRIMARY KEY
);
ALTER TABLE zorva_ger.objeto_custo
  ADD COLUMN IF NOT EXISTS descricao varchar(100),
  ADD COLUMN IF NOT EXISTS ativo     numeric(1) DEFAULT 1;
CREATE INDEX IF NOT EXISTS conta_contabil_conta ON zorva_fis.conta_contabil (conta);
CREATE INDEX IF NOT EXISTS conta_contabil_objeto_custo_conta
  ON zorva_fis.conta_contabil_objeto_custo (codigo_conta_contabil, codigo_objeto_custo);

-- PROCURA_CONTA_EMPENHO: the account number an expense item books for a company and a cost
-- object. The stand-in's reading: with the unified chart the item's code is the account itself,
-- when a ledger account of that number belongs to the company or to its head company; otherwise
-- the number of the company's (or head company's) ledger account of the item when the item is
-- linked to the object for the company. Null when none.
CREATE OR REPLACE FUNCTION zorva_fin.procura_conta_empenho(p_codigo_empenho numeric, p_codigo_empresa numeric,
                                                           p_codigo_objeto_custo numeric)
RETURNS numeric
LANGUAGE sql STABLE PARALLEL SAFE
AS $$
  SELECT min(cc.conta)
    FROM zorva_fis.conta_contabil cc
   WHERE cc.conta = p_codigo_empenho
     AND (cc.codigo_empresa = p_codigo_empresa
          OR cc.codigo_empresa IN (SELECT f.codigo_empresa FROM zorva_fis.filial f
                                    WHERE f.codigo_empresa_filial = p_codigo_empresa))
     AND (coalesce((SELECT c.plano_contas_unificado FROM zorva.config_zorva c), 0) = 1
          OR EXISTS (SELECT 1 FROM zorva_ger.empenho_conta ec
                      WHERE ec.codigo_empenho = p_codigo_empenho
                        AND ec.codigo_empresa = p_codigo_empresa
                        AND ec.codigo_objeto_custo = p_codigo_objeto_custo))
$$;

------------------------------------------------------------------------------
-- Releases of due dates shorter than the minimum term
------------------------------------------------------------------------------

-- A release lets one user store one title (company, supplier, number) with one due date.
CREATE TABLE IF NOT EXISTS zorva_fin.liberacao_vencimento_pagar (
  codigo_empresa    numeric(4) NOT NULL,
  codigo_fornecedor numeric(10) NOT NULL,
  numero_titulo     varchar(30) NOT NULL,
  usuario_liberado  varchar(63) NOT NULL,
  data_vencimento   timestamp(0) NOT NULL,
  PRIMARY KEY (codigo_empresa, codigo_fornecedor, numero_titulo, usuario_liberado, data_vencimento)
);

-- PKG_TITULO_PAGAR.LiberacaoVencimentoPagar: 1 only when a release row exists for the company,
-- supplier, title number, user (upper case, trimmed) and due date (its day), else 0.
CREATE OR REPLACE FUNCTION zorva_fin.pkg_titulo_pagar__liberacaovencimentopagar(
  p_codigo_empresa numeric, p_codigo_fornecedor numeric, p_numero_titulo text,
  p_usuario_liberado text, p_data_vencimento timestamp) RETURNS numeric
LANGUAGE sql STABLE
AS $$
  SELECT CASE WHEN EXISTS (SELECT 1 FROM zorva_fin.liberacao_vencimento_pagar l
                            WHERE l.codigo_empresa = p_codigo_empresa
                              AND l.codigo_fornecedor = p_codigo_fornecedor
                              AND trim(l.numero_titulo) = trim(p_numero_titulo)
                              AND upper(trim(l.usuario_liberado)) = upper(trim(p_usuario_liberado))
                              AND date_trunc('day', l.data_vencimento) = date_trunc('day', p_data_vencimento))
              THEN 1 ELSE 0 END::numeric
$$;

------------------------------------------------------------------------------
-- The distribution of an entry invoice and the shares it gives its titles
------------------------------------------------------------------------------

-- The cost distribution of an entry invoice (the stand-in's own table): its value per expense
-- item and cost object.
CREATE TABLE IF NOT EXISTS zorva_mat.nota_entrada_custo (
  id_nota_entrada_custo   numeric(12) PRIMARY KEY,
  sequencial_nota_entrada numeric(12) NOT NULL,
  codigo_empenho          numeric(20) NOT NULL,
  codigo_objeto_custo     numeric(10),
  valor                   numeric(15,2) NOT NULL
);
CREATE INDEX IF NOT EXISTS nota_entrada_custo_nota ON zorva_mat.nota_entrada_custo (sequencial_nota_entrada);
CREATE SEQUENCE IF NOT EXISTS zorva_mat.sq_nota_entrada_custo START 900000;

-- PKG_NOTA_ENTRADA_CUSTO.GERA_CUSTO_TITULO_PAGAR: replaces the title's shares by the invoice's
-- distribution prorated to the title's stored value, each share rounded to cents and the
-- rounding difference in the last one, keys from SQ_CUSTO_TITULO_PAGAR. A title not stored yet,
-- or an invoice without distribution, leaves the shares as they are (the next call generates).
-- The due date is the one the caller shows; the stand-in's distribution does not depend on it.
CREATE OR REPLACE FUNCTION zorva_mat.pkg_nota_entrada_custo__gera_custo_titulo_pagar(
  p_sequencial_nota_entrada numeric, p_sequencial_titulo_pagar numeric, p_data_vencimento timestamp)
RETURNS void
LANGUAGE plpgsql
AS $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM zorva_fin.titulo_pagar t WHERE t.sequencial_titulo_pagar = p_sequencial_titulo_pagar)
     OR NOT EXISTS (SELECT 1 FROM zorva_mat.nota_entrada_custo c
                     WHERE c.sequencial_nota_entrada = p_sequencial_nota_entrada AND c.valor <> 0) THEN
    RETURN;
  END IF;
  DELETE FROM zorva_fin.custo_titulo_pagar WHERE sequencial_titulo_pagar = p_sequencial_titulo_pagar;
  INSERT INTO zorva_fin.custo_titulo_pagar (id_custo_titulo_pagar, sequencial_titulo_pagar, codigo_empenho,
                                            codigo_objeto_custo, valor)
  SELECT nextval('zorva_fin.sq_custo_titulo_pagar'), t.sequencial_titulo_pagar, x.codigo_empenho,
         x.codigo_objeto_custo,
         CASE WHEN x.ultimo THEN coalesce(t.valor, 0) - (x.acumulado - x.parte) ELSE x.parte END
    FROM zorva_fin.titulo_pagar t
   CROSS JOIN LATERAL (
     SELECT p.id_nota_entrada_custo, p.codigo_empenho, p.codigo_objeto_custo, p.parte,
            sum(p.parte) OVER (ORDER BY p.id_nota_entrada_custo) AS acumulado,
            p.id_nota_entrada_custo = max(p.id_nota_entrada_custo) OVER () AS ultimo
       FROM (SELECT c.id_nota_entrada_custo, c.codigo_empenho, c.codigo_objeto_custo,
                    round(coalesce(t.valor, 0) * c.valor / sum(c.valor) OVER (), 2) AS parte
               FROM zorva_mat.nota_entrada_custo c
              WHERE c.sequencial_nota_entrada = p_sequencial_nota_entrada) p) x
   WHERE t.sequencial_titulo_pagar = p_sequencial_titulo_pagar
   ORDER BY x.id_nota_entrada_custo;
END
$$;

------------------------------------------------------------------------------
-- What the checks of a share read
------------------------------------------------------------------------------

-- The active cost objects of the connection's login (its employee row by USERNAME).
CREATE OR REPLACE FUNCTION zorva_ger.objetos_custo_usuario()
RETURNS SETOF numeric
LANGUAGE sql STABLE PARALLEL SAFE
AS $$
  SELECT ocf.codigo_objeto_custo
    FROM zorva_rh.funcionario f
    JOIN zorva_ger.objeto_custo_funcionario ocf ON ocf.codigo_funcionario = f.codigo_funcionario
    JOIN zorva_ger.objeto_custo o ON o.codigo_objeto_custo = ocf.codigo_objeto_custo AND o.ativo = 1
   WHERE upper(trim(f.username)) = upper(trim(CAST(session_user AS text)))
$$;

-- The ledger accounts numbered p_conta of a company or of a company it is a branch of.
CREATE OR REPLACE FUNCTION zorva_fis.contas_contabeis_empresa(p_conta numeric, p_codigo_empresa numeric)
RETURNS SETOF numeric
LANGUAGE sql STABLE PARALLEL SAFE
AS $$
  SELECT cc.codigo_conta_contabil
    FROM zorva_fis.conta_contabil cc
   WHERE cc.conta = p_conta
     AND (cc.codigo_empresa = p_codigo_empresa
          OR cc.codigo_empresa IN (SELECT f.codigo_empresa FROM zorva_fis.filial f
                                    WHERE f.codigo_empresa_filial = p_codigo_empresa))
$$;
