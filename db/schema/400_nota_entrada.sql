-- Entry invoices of a company as the entry-invoice list and its detail window keep them: the
-- header columns the clerk edits, the description items of typed invoices, the references the
-- header looks up (countries, branches, payment conditions, the supplier's address), the
-- numbering, cancellation and tax routines, and what the printed invoice reads.

------------------------------------------------------------------------------
-- The header of an entry invoice
------------------------------------------------------------------------------

-- ACERTO_PESSOA_JURIDICA 1: the rancher is a legal person who issues the invoice himself
-- (number, species and series typed). NUMERO_COMPLEMENTO: last number of a range.
-- COMPLEMENTO 1: complementary invoice. TIPO 'D' return, 'C' condemnation.
ALTER TABLE zorva_mat.nota_entrada
  ADD COLUMN IF NOT EXISTS numero_complemento            numeric(10),
  ADD COLUMN IF NOT EXISTS documento                     varchar(30),
  ADD COLUMN IF NOT EXISTS acerto_pessoa_juridica        numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS codigo_empenho                numeric(20),
  ADD COLUMN IF NOT EXISTS codigo_objeto_custo           numeric(10),
  ADD COLUMN IF NOT EXISTS especie_volumes               varchar(30),
  ADD COLUMN IF NOT EXISTS sequencial_transportadora     numeric(10),
  ADD COLUMN IF NOT EXISTS placa_veiculo                 varchar(8),
  ADD COLUMN IF NOT EXISTS uf_placa                      varchar(2),
  ADD COLUMN IF NOT EXISTS complemento                   numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS impressao_base_icms           numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS numero_lote                   numeric(10),
  ADD COLUMN IF NOT EXISTS sequencial_condicao_pagamento numeric(10);
CREATE INDEX IF NOT EXISTS nota_entrada_empresa_emissao ON zorva_mat.nota_entrada (codigo_empresa, data_emissao);

-- Free item descriptions of a typed invoice. CODIGO_UNIDADE_MEDIDA '0' means none.
CREATE TABLE IF NOT EXISTS zorva_pec.item_descricao_nota (
  id_item_descricao_nota numeric(12) PRIMARY KEY
);
ALTER TABLE zorva_pec.item_descricao_nota
  ADD COLUMN IF NOT EXISTS sequencial_nota_entrada  numeric(12),
  ADD COLUMN IF NOT EXISTS descricao                varchar(200),
  ADD COLUMN IF NOT EXISTS peso                     numeric(12,3),
  ADD COLUMN IF NOT EXISTS codigo_unidade_medida    varchar(6),
  ADD COLUMN IF NOT EXISTS quantidade               numeric(12,3),
  ADD COLUMN IF NOT EXISTS valor_unitario           numeric(15,6),
  ADD COLUMN IF NOT EXISTS valor_total              numeric(15,2),
  ADD COLUMN IF NOT EXISTS aliquota_icms            numeric(7,4),
  ADD COLUMN IF NOT EXISTS situacao_tributaria      varchar(3),
  ADD COLUMN IF NOT EXISTS aliquota_ipi             numeric(7,4),
  ADD COLUMN IF NOT EXISTS valor_ipi                numeric(15,2);
CREATE INDEX IF NOT EXISTS item_descricao_nota_nota ON zorva_pec.item_descricao_nota (sequencial_nota_entrada);
CREATE SEQUENCE IF NOT EXISTS zorva_pec.sq_item_descricao_nota;

-- The nature of operation of a tax row.
ALTER TABLE zorva_mat.tributacao_entrada
  ADD COLUMN IF NOT EXISTS codigo_natureza_operacao numeric(10, 1);

-- ICMS (tax type 1) and IPI (tax type 2) rows of an entry invoice.
CREATE OR REPLACE VIEW zorva_mat.v_tributacao_entrada AS
  SELECT t.sequencial_nota_entrada, t.tipo_imposto, t.tipo_tributacao, t.base_calculo, t.aliquota,
         t.imposto_creditado, t.codigo_natureza_operacao
    FROM zorva_mat.tributacao_entrada t
   WHERE t.tipo_imposto IN (1, 2);

------------------------------------------------------------------------------
-- References of the header
------------------------------------------------------------------------------

ALTER TABLE zorva_mat.fornecedor
  ADD COLUMN IF NOT EXISTS fantasia varchar(100),
  ADD COLUMN IF NOT EXISTS endereco varchar(100),
  ADD COLUMN IF NOT EXISTS numero   varchar(10),
  ADD COLUMN IF NOT EXISTS bairro   varchar(60),
  ADD COLUMN IF NOT EXISTS cidade   varchar(60),
  ADD COLUMN IF NOT EXISTS telefone varchar(20);

ALTER TABLE zorva_ven.transportadora
  ADD COLUMN IF NOT EXISTS id_entidade   numeric(10),
  ADD COLUMN IF NOT EXISTS cidade        varchar(60),
  ADD COLUMN IF NOT EXISTS uf            varchar(2),
  ADD COLUMN IF NOT EXISTS placa_veiculo varchar(8);

-- Entities as the lookups list them.
DO $$
BEGIN
  IF to_regclass('zorva_ven.v_entidade') IS NULL THEN
    CREATE VIEW zorva_ven.v_entidade AS
      SELECT e.id_entidade, e.codigo_entidade, e.nome, e.fantasia, e.tipo_entidade, e.cpf_cnpj,
             e.inscricao_estadual, e.uf, e.ativa
        FROM zorva_ven.entidade e;
  END IF;
END $$;

-- Countries; CODIGO_PAIS 55 is Brazil.
CREATE TABLE IF NOT EXISTS zorva_fis.pais (
  id_pais numeric(5) PRIMARY KEY
);
ALTER TABLE zorva_fis.pais
  ADD COLUMN IF NOT EXISTS codigo_pais numeric(5),
  ADD COLUMN IF NOT EXISTS nome        varchar(60);
INSERT INTO zorva_fis.pais (id_pais, codigo_pais, nome) VALUES
  (1058, 55, 'Brasil'), (5860, 598, 'Uruguai')
ON CONFLICT (id_pais) DO NOTHING;

-- The branches of a company: CODIGO_EMPRESA_FILIAL is a branch of CODIGO_EMPRESA.
CREATE TABLE IF NOT EXISTS zorva_fis.filial (
  codigo_empresa        numeric(4) NOT NULL,
  codigo_empresa_filial numeric(4) NOT NULL
);
CREATE TABLE IF NOT EXISTS zorva_fis.conta_contabil (
  codigo_conta_contabil numeric(10) PRIMARY KEY
);
ALTER TABLE zorva_fis.conta_contabil
  ADD COLUMN IF NOT EXISTS codigo_empresa numeric(4);

CREATE TABLE IF NOT EXISTS zorva_ven.condicao_pagamento (
  sequencial_condicao_pagamento numeric(10) PRIMARY KEY
);
ALTER TABLE zorva_ven.condicao_pagamento
  ADD COLUMN IF NOT EXISTS codigo_condicao_pagamento varchar(10),
  ADD COLUMN IF NOT EXISTS descricao                 varchar(100);

------------------------------------------------------------------------------
-- Parameters and switches
------------------------------------------------------------------------------

-- TIPO_EMISSOR 1: the company's invoices are cancelled in the plant's own emitter.
-- CONTROLA_NUMERACAO_NOTA 1: the system proposes the numbers of the entry invoices.
-- The raw-material species and series number the entry invoices; the return ones ('DEV')
-- number the return invoices.
CREATE TABLE IF NOT EXISTS zorva_ven.parametros (
  codigo_empresa numeric(4) PRIMARY KEY
);
ALTER TABLE zorva_ven.parametros
  ADD COLUMN IF NOT EXISTS utiliza_nfe                numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS identificacao_ambiente_nfe numeric(1) DEFAULT 2,
  ADD COLUMN IF NOT EXISTS tipo_emissor              numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS controla_numeracao_nota   numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS especie_materia_prima     varchar(5),
  ADD COLUMN IF NOT EXISTS serie_materia_prima       varchar(5),
  ADD COLUMN IF NOT EXISTS especie_dev_materia_prima varchar(5),
  ADD COLUMN IF NOT EXISTS serie_dev_materia_prima   varchar(5);

ALTER TABLE zorva_pec.parametros
  ADD COLUMN IF NOT EXISTS categoria_a_vista     numeric(10),
  ADD COLUMN IF NOT EXISTS observacao_corpo_nota varchar(4000);

-- IMPRIME_NOTA_SERVICO_GADO: the name of the plant's own print routine of entry invoices.
ALTER TABLE zorva.config_zorva
  ADD COLUMN IF NOT EXISTS imprime_nota_servico_gado     varchar(100),
  ADD COLUMN IF NOT EXISTS documento_nota_entrada        numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS visualiza_numero_complemento  numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS utiliza_objeto_custo_entrada  numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS integracao_inac               numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS gera_faturamento_ordem_compra numeric(1) DEFAULT 0;

-- Outgoing invoices share the numbering of entry invoices of the same species and series.
CREATE TABLE IF NOT EXISTS zorva_mat.nota_saida (
  sequencial_nota_saida numeric(12) PRIMARY KEY
);
ALTER TABLE zorva_mat.nota_saida
  ADD COLUMN IF NOT EXISTS codigo_empresa numeric(4),
  ADD COLUMN IF NOT EXISTS nota_saida     numeric(10),
  ADD COLUMN IF NOT EXISTS especie        varchar(5),
  ADD COLUMN IF NOT EXISTS serie          varchar(5);
CREATE INDEX IF NOT EXISTS nota_saida_numero ON zorva_mat.nota_saida (codigo_empresa, especie, serie, nota_saida);
-- The greatest number of a company, species in any case and series (zorva_mat.maior_numero_nota),
-- read from the end of these indexes instead of every invoice of the series.
CREATE INDEX IF NOT EXISTS nota_saida_numero_especie
  ON zorva_mat.nota_saida (codigo_empresa, upper(especie), serie, nota_saida);
CREATE INDEX IF NOT EXISTS nota_entrada_numero_especie
  ON zorva_mat.nota_entrada (codigo_empresa, upper(especie), serie, nota_entrada);

-- The electronic invoice of an entry invoice: SEQUENCIAL_NOTA is the entry invoice;
-- EMITENTE 0 when it was emitted outside the plant's own emitter.
CREATE TABLE IF NOT EXISTS zorva_nfe.nota_fiscal (
  id_nota_fiscal numeric(12) PRIMARY KEY
);
ALTER TABLE zorva_nfe.nota_fiscal
  ADD COLUMN IF NOT EXISTS sequencial_nota numeric(12),
  ADD COLUMN IF NOT EXISTS emitente        numeric(1);
CREATE INDEX IF NOT EXISTS nota_fiscal_sequencial_nota ON zorva_nfe.nota_fiscal (sequencial_nota);

ALTER TABLE zorva_fin.titulo_pagar
  ADD COLUMN IF NOT EXISTS numero_titulo  varchar(20),
  ADD COLUMN IF NOT EXISTS especie_titulo varchar(5) DEFAULT 'TIT',
  ADD COLUMN IF NOT EXISTS descricao      varchar(200),
  ADD COLUMN IF NOT EXISTS codigo_banco   numeric(5);

-- What printed invoices read: weights of outgoing items and the observations of an ICMS group
-- per nature of operation.
CREATE TABLE IF NOT EXISTS zorva_ven.item_saida_produto (
  id_item_saida_produto numeric(12) PRIMARY KEY
);
ALTER TABLE zorva_ven.item_saida_produto
  ADD COLUMN IF NOT EXISTS sequencial_nota_saida numeric(12),
  ADD COLUMN IF NOT EXISTS peso_bruto            numeric(12,3),
  ADD COLUMN IF NOT EXISTS peso_liquido          numeric(12,3);

CREATE TABLE IF NOT EXISTS zorva_ven.item_grupo_icms (
  sequencial_grupo_icms    numeric(10) NOT NULL
);
ALTER TABLE zorva_ven.item_grupo_icms
  ADD COLUMN IF NOT EXISTS codigo_natureza_operacao numeric(10, 1),
  ADD COLUMN IF NOT EXISTS observacao               varchar(4000);

------------------------------------------------------------------------------
-- Routines
------------------------------------------------------------------------------

-- The nature of operation of an entry invoice: that of its first ICMS row, else 1.101.
CREATE OR REPLACE FUNCTION zorva_mat.f_natureza_operacao(p_sequencial_nota_entrada numeric)
RETURNS numeric LANGUAGE sql STABLE AS $$
  SELECT coalesce((SELECT t.codigo_natureza_operacao FROM zorva_mat.tributacao_entrada t
                    WHERE t.sequencial_nota_entrada = p_sequencial_nota_entrada AND t.tipo_imposto = 1
                    ORDER BY t.tipo_tributacao LIMIT 1), 1101)
$$;

-- The nature of operation of the return of an entry invoice: its own, on the return side.
CREATE OR REPLACE FUNCTION zorva_mat.natureza_devolucao(p_sequencial_nota_entrada numeric)
RETURNS numeric LANGUAGE sql STABLE AS $$
  SELECT zorva_mat.f_natureza_operacao(p_sequencial_nota_entrada) + 4000
$$;

-- The greatest number stored for the numbering of entry invoices of a company, species and
-- series: outgoing invoices and entry invoices of origin 'F' or 'D' (every origin in series
-- '6') share it. In PL/pgSQL so that its statement is planned for the caller's values: planned
-- once for any company and series, it summed every invoice of the series instead of reading the
-- last one of the number indexes.
CREATE OR REPLACE FUNCTION zorva_mat.maior_numero_nota(p_codigo_empresa numeric, p_especie text, p_serie text)
RETURNS bigint LANGUAGE plpgsql STABLE AS $$
BEGIN
  RETURN greatest((SELECT max(s.nota_saida) FROM zorva_mat.nota_saida s
                    WHERE s.codigo_empresa = p_codigo_empresa AND upper(s.especie) = upper(p_especie)
                      AND s.serie = p_serie),
                  (SELECT max(n.nota_entrada) FROM zorva_mat.nota_entrada n
                    WHERE n.codigo_empresa = p_codigo_empresa AND upper(n.especie) = upper(p_especie)
                      AND n.serie = p_serie AND (n.origem IN ('F', 'D') OR p_serie = '6')))::bigint;
END
$$;

-- The key of the one numbering of entry invoices (series 'NOTA_ENTRADA'): the company as its
-- digits (1 and 1.0 are one company), the species in upper case and the series, both without
-- surrounding blanks. Every caller that numbers entry invoices builds its key here, so one
-- company, species and series never keep two counters.
CREATE OR REPLACE FUNCTION zorva_mat.chave_numeracao_nota(p_codigo_empresa numeric, p_especie text, p_serie text)
RETURNS text[] LANGUAGE sql IMMUTABLE AS $$
  SELECT ARRAY[coalesce(trim_scale(p_codigo_empresa)::text, ''), upper(btrim(coalesce(p_especie, ''))),
               btrim(coalesce(p_serie, ''))]
$$;

-- The next number of the entry invoices of a company, species and series after the greatest
-- number the caller's rule finds stored (null: none), through the one numbering of entry
-- invoices; a number whose last six digits are zero is skipped.
CREATE OR REPLACE FUNCTION zorva_mat.proximo_numero_nota_apos(p_codigo_empresa numeric, p_especie text,
                                                              p_serie text, p_maior_gravado bigint)
RETURNS bigint LANGUAGE plpgsql AS $$
DECLARE
  v_numero bigint;
BEGIN
  LOOP
    v_numero := zorva.proximo_numero('NOTA_ENTRADA', p_maior_gravado, 1,
                                     VARIADIC zorva_mat.chave_numeracao_nota(p_codigo_empresa, p_especie, p_serie));
    EXIT WHEN length(v_numero::text) <= 6 OR v_numero % 1000000 <> 0;
  END LOOP;
  RETURN v_numero;
END
$$;

-- The next number of the entry invoices of a company, species and series, after the greatest
-- stored (outgoing invoices and entry invoices of origin 'F' or 'D'). The posting of settlements
-- numbers its invoices here too.
CREATE OR REPLACE FUNCTION zorva_mat.proximo_numero_nota(p_codigo_empresa numeric, p_especie text, p_serie text)
RETURNS bigint LANGUAGE sql AS $$
  SELECT zorva_mat.proximo_numero_nota_apos(p_codigo_empresa, p_especie, p_serie,
                                            zorva_mat.maior_numero_nota(p_codigo_empresa, btrim(p_especie),
                                                                        btrim(p_serie)))
$$;

-- The next NF-e number of a company for entry invoices ('NE') or return invoices ('DEM').
CREATE OR REPLACE FUNCTION zorva_mat.gerar_numero_nfe(p_codigo_empresa numeric, p_tipo text)
RETURNS numeric LANGUAGE sql AS $$
  SELECT zorva_mat.proximo_numero_nota(
           p_codigo_empresa,
           CASE WHEN p_tipo = 'DEM' THEN p.especie_dev_materia_prima ELSE p.especie_materia_prima END,
           CASE WHEN p_tipo = 'DEM' THEN p.serie_dev_materia_prima ELSE p.serie_materia_prima END)
    FROM zorva_ven.parametros p
   WHERE p.codigo_empresa = p_codigo_empresa
$$;

-- Cancels a billed entry invoice: situation 'C', its payable titles deleted. With
-- p_resposta = 1 a new invoice for reprinting takes its place: a copy under the next number of
-- its series, which the settlement and the species items then point at.
CREATE OR REPLACE FUNCTION zorva_pec.pkg_acerto__cancelar_nota(p_sequencial_nota_entrada numeric,
                                                              p_resposta numeric)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  v_nota   zorva_mat.nota_entrada%ROWTYPE;
  v_nova   numeric;
  v_numero bigint;
BEGIN
  -- The order of every road that numbers invoices: the outgoing invoices' table first.
  LOCK TABLE zorva_mat.nota_saida IN ROW SHARE MODE;
  SELECT * INTO v_nota FROM zorva_mat.nota_entrada WHERE sequencial_nota_entrada = p_sequencial_nota_entrada
     FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Nota de entrada % não encontrada', p_sequencial_nota_entrada;
  END IF;
  IF v_nota.situacao IN ('C', 'R') THEN
    RAISE EXCEPTION 'A nota % já está cancelada ou denegada', v_nota.nota_entrada;
  END IF;
  UPDATE zorva_mat.nota_entrada SET situacao = 'C' WHERE sequencial_nota_entrada = p_sequencial_nota_entrada;
  DELETE FROM zorva_fin.titulo_pagar WHERE sequencial_nota_entrada = p_sequencial_nota_entrada;
  IF p_resposta = 1 THEN
    v_nova := nextval('zorva_mat.sq_nota_entrada');
    v_numero := zorva_mat.proximo_numero_nota(v_nota.codigo_empresa, v_nota.especie, v_nota.serie);
    v_nota.sequencial_nota_entrada := v_nova;
    v_nota.nota_entrada := v_numero;
    v_nota.situacao := 'F';
    v_nota.uso_interno := NULL;
    v_nota.id_nota_fiscal := NULL;
    v_nota.senha := nextval('zorva_mat.sq_senha_nota');
    v_nota.data_cadastro := localtimestamp(0);
    INSERT INTO zorva_mat.nota_entrada SELECT (v_nota).*;
    UPDATE zorva_pec.item_especie_nota SET sequencial_nota_entrada = v_nova
     WHERE sequencial_nota_entrada = p_sequencial_nota_entrada;
    UPDATE zorva_mat.tributacao_entrada SET sequencial_nota_entrada = v_nova
     WHERE sequencial_nota_entrada = p_sequencial_nota_entrada;
    UPDATE zorva_pec.acerto SET sequencial_nota_entrada = v_nova
     WHERE sequencial_nota_entrada = p_sequencial_nota_entrada;
  END IF;
END
$$;

-- ICMS of an entry invoice, written again from its items: billed invoices from their species
-- items (deferred ICMS, rate 0), typed invoices from their description items, one row per
-- rate. Nothing is committed here: the caller's transaction keeps or drops the rows.
CREATE OR REPLACE FUNCTION zorva_mat.pkg_tributacao_entrada__gera_tributacao_faturamento(
  p_sequencial_nota_entrada numeric)
RETURNS void LANGUAGE plpgsql AS $$
BEGIN
  DELETE FROM zorva_mat.tributacao_entrada
   WHERE sequencial_nota_entrada = p_sequencial_nota_entrada AND tipo_imposto IN (1, 2);
  INSERT INTO zorva_mat.tributacao_entrada (sequencial_nota_entrada, tipo_imposto, tipo_tributacao, base_calculo,
                                            aliquota, imposto_creditado, codigo_natureza_operacao)
  SELECT p_sequencial_nota_entrada, 1, 1, coalesce(sum(i.valor_total), 0), 0, 0, 1101
    FROM zorva_pec.item_especie_nota i
   WHERE i.sequencial_nota_entrada = p_sequencial_nota_entrada;
END
$$;

CREATE OR REPLACE FUNCTION zorva_mat.pkg_tributacao_entrada__gera_trib_gado_avulsa(p_sequencial_nota_entrada numeric)
RETURNS void LANGUAGE plpgsql AS $$
BEGIN
  DELETE FROM zorva_mat.tributacao_entrada
   WHERE sequencial_nota_entrada = p_sequencial_nota_entrada AND tipo_imposto IN (1, 2);
  INSERT INTO zorva_mat.tributacao_entrada (sequencial_nota_entrada, tipo_imposto, tipo_tributacao, base_calculo,
                                            aliquota, imposto_creditado, codigo_natureza_operacao)
  SELECT p_sequencial_nota_entrada, 1, row_number() OVER (ORDER BY x.aliquota), x.base, x.aliquota,
         round(x.base * x.aliquota / 100, 2), 1101
    FROM (SELECT coalesce(i.aliquota_icms, 0) AS aliquota, sum(coalesce(i.valor_total, 0)) AS base
            FROM zorva_pec.item_descricao_nota i
           WHERE i.sequencial_nota_entrada = p_sequencial_nota_entrada
           GROUP BY coalesce(i.aliquota_icms, 0)) x;
  -- an invoice without items still gets its ICMS row (no base), so it can be printed
  IF NOT FOUND THEN
    INSERT INTO zorva_mat.tributacao_entrada (sequencial_nota_entrada, tipo_imposto, tipo_tributacao,
                                              base_calculo, aliquota, imposto_creditado, codigo_natureza_operacao)
    VALUES (p_sequencial_nota_entrada, 1, 1, 0, 0, 0, 1101);
  END IF;
END
$$;

------------------------------------------------------------------------------
-- What the print routines of entry invoices read besides the invoice
------------------------------------------------------------------------------

-- Title kinds: CONTABILIZAR 1 for the kinds whose payable titles print as promissory notes.
CREATE TABLE IF NOT EXISTS zorva_fin.especie_titulo (
  sequencial_especie_titulo numeric(10) PRIMARY KEY
);
ALTER TABLE zorva_fin.especie_titulo
  ADD COLUMN IF NOT EXISTS codigo_especie varchar(5),
  ADD COLUMN IF NOT EXISTS contabilizar   numeric(1) DEFAULT 0;

-- The species group of a cattle species (the producer invoices are summed by group).
ALTER TABLE zorva_pec.especie_gado
  ADD COLUMN IF NOT EXISTS id_grupo_especie numeric(10);

-- The purchase price list of cattle per price species and state: the value by sex and the
-- ICMS discount of the list.
CREATE TABLE IF NOT EXISTS zorva_pec.pauta_compra_gado (
  id_pauta_compra_gado numeric(10) PRIMARY KEY
);
ALTER TABLE zorva_pec.pauta_compra_gado
  ADD COLUMN IF NOT EXISTS especie_pauta numeric(10),
  ADD COLUMN IF NOT EXISTS uf            varchar(2),
  ADD COLUMN IF NOT EXISTS sexo          char(1),
  ADD COLUMN IF NOT EXISTS descricao     varchar(60),
  ADD COLUMN IF NOT EXISTS valor         numeric(15,2),
  ADD COLUMN IF NOT EXISTS desconto_icms numeric(15,2) DEFAULT 0;

-- PKG_LOTE_ABATE.NOTAS_FISCAIS: the numbers of an order's producer invoices, joined by ", ".
CREATE OR REPLACE FUNCTION zorva_pec.pkg_lote_abate__notas_fiscais(p_id_ordem_compra_gado numeric)
RETURNS text LANGUAGE sql STABLE AS $$
  SELECT string_agg(n.numero_nota_fiscal_produtor::text, ', ' ORDER BY n.numero_nota_fiscal_produtor)
    FROM zorva_pec.nota_fiscal_produtor n
   WHERE n.id_ordem_compra_gado = p_id_ordem_compra_gado
$$;

-- A date in words: "5 de Março de 2026".
CREATE OR REPLACE FUNCTION zorva_pec.data_extenso(p_data timestamp)
RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT extract(day FROM p_data)::int || ' de '
         || (ARRAY['Janeiro', 'Fevereiro', 'Março', 'Abril', 'Maio', 'Junho', 'Julho', 'Agosto', 'Setembro',
                   'Outubro', 'Novembro', 'Dezembro'])[extract(month FROM p_data)::int]
         || ' de ' || extract(year FROM p_data)::int
$$;
