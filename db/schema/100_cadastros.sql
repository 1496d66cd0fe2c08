-- Registers the cattle purchase and billing lean on: the companies a login may
-- see, cities and postal codes, entities with their types and relationships
-- (ranchers, cattle advisers, suppliers), suppliers, ranchers and their rural
-- properties, and the cattle reference tables (species, breeds, weighing
-- classes, carcass qualities, typifications).

------------------------------------------------------------------------------
-- Companies a login may see (ZORVA.PERMISSAO_EMPRESA)
------------------------------------------------------------------------------

-- One row per login and company it may work with. A login without any row
-- sees every company of the installation; a login with rows sees only those.
-- Maintained by the owner; the application role only reads it.
CREATE TABLE zorva.empresa_usuario (
  usuario        varchar(63) NOT NULL,
  codigo_empresa numeric(4) NOT NULL REFERENCES zorva_fis.empresa,
  PRIMARY KEY (usuario, codigo_empresa)
);
REVOKE INSERT, UPDATE, DELETE ON zorva.empresa_usuario FROM zorva_user;

-- 1 when the login of the connection (session_user, not the enabled role) may
-- see the company, else 0.
CREATE FUNCTION zorva.permissao_empresa(p_codigo_empresa numeric) RETURNS numeric
LANGUAGE sql STABLE
AS $$
  SELECT CASE
           WHEN NOT EXISTS (SELECT FROM zorva.empresa_usuario u
                             WHERE lower(u.usuario) = lower(session_user::text)) THEN 1
           WHEN EXISTS (SELECT FROM zorva.empresa_usuario u
                         WHERE lower(u.usuario) = lower(session_user::text)
                           AND u.codigo_empresa = p_codigo_empresa) THEN 1
           ELSE 0
         END::numeric
$$;

------------------------------------------------------------------------------
-- Cities and postal codes (ZORVA_FIN)
------------------------------------------------------------------------------

CREATE TABLE zorva_fin.cidade (
  id_cidade             numeric(10) PRIMARY KEY,
  codigo                numeric(10),
  descricao             varchar(60) NOT NULL,
  uf                    varchar(2) NOT NULL,
  codigo_municipio_ibge numeric(7)
);
CREATE INDEX cidade_uf_descricao ON zorva_fin.cidade (uf, descricao);
CREATE INDEX cidade_ibge ON zorva_fin.cidade (codigo_municipio_ibge);
CREATE SEQUENCE zorva_fin.sq_cidade;

-- CEP is kept as NNNNN-NNN.
CREATE TABLE zorva_fin.cep (
  cep            varchar(9) PRIMARY KEY,
  logradouro     varchar(100),
  bairro         varchar(60),
  codigo_cidade  numeric(10) NOT NULL REFERENCES zorva_fin.cidade (id_cidade)
);
CREATE INDEX cep_cidade ON zorva_fin.cep (codigo_cidade);

------------------------------------------------------------------------------
-- Entities, their types and relationships (ZORVA_VEN)
------------------------------------------------------------------------------

-- Entity types. CODIGO_TIPO_ENTIDADE is the fixed code the programs look for:
-- 3 supplier, 5 rancher, 6 cattle adviser.
CREATE TABLE zorva_ven.tipo_entidade (
  id_tipo_entidade     numeric(10) PRIMARY KEY,
  codigo_tipo_entidade numeric(5) NOT NULL UNIQUE,
  descricao            varchar(60) NOT NULL
);
CREATE SEQUENCE zorva_ven.sq_tipo_entidade START WITH 100;

INSERT INTO zorva_ven.tipo_entidade (id_tipo_entidade, codigo_tipo_entidade, descricao) VALUES
  (1, 1, 'Cliente'),
  (2, 2, 'Representante'),
  (3, 3, 'Fornecedor'),
  (4, 4, 'Funcionário'),
  (5, 5, 'Pecuarista'),
  (6, 6, 'Assessor Pecuário'),
  (7, 7, 'Transportadora');

-- TIPO_ENTIDADE: 'F' natural person, 'J' legal entity.
CREATE TABLE zorva_ven.entidade (
  id_entidade        numeric(10) PRIMARY KEY,
  codigo_entidade    numeric(10) NOT NULL,
  nome               varchar(100) NOT NULL,
  fantasia           varchar(100),
  tipo_entidade      char(1) NOT NULL DEFAULT 'F',
  cpf_cnpj           varchar(18),
  identidade         varchar(20),
  inscricao_estadual varchar(20),
  endereco           varchar(100),
  numero             varchar(10),
  complemento        varchar(60),
  bairro             varchar(60),
  cep                varchar(9),
  id_cidade          numeric(10) REFERENCES zorva_fin.cidade,
  uf                 varchar(2),
  telefone           varchar(20),
  celular            varchar(20),
  email              varchar(200),
  ativa              numeric(1) DEFAULT 1,
  data_cadastro      timestamp(0) DEFAULT localtimestamp(0),
  usuario_cadastro   varchar(63)
);
CREATE UNIQUE INDEX entidade_codigo ON zorva_ven.entidade (codigo_entidade);
CREATE INDEX entidade_nome ON zorva_ven.entidade (nome);
CREATE INDEX entidade_cpf_cnpj ON zorva_ven.entidade (cpf_cnpj);
CREATE SEQUENCE zorva_ven.sq_entidade;

CREATE TABLE zorva_ven.relacionamento_entidade (
  id_relacionamento_entidade numeric(10) PRIMARY KEY,
  id_entidade                numeric(10) NOT NULL REFERENCES zorva_ven.entidade,
  id_tipo_entidade           numeric(10) NOT NULL REFERENCES zorva_ven.tipo_entidade,
  data_cadastro              timestamp(0) DEFAULT localtimestamp(0),
  UNIQUE (id_entidade, id_tipo_entidade)
);
CREATE INDEX relacionamento_entidade_tipo ON zorva_ven.relacionamento_entidade (id_tipo_entidade);
CREATE SEQUENCE zorva_ven.sq_relacionamento_entidade;

------------------------------------------------------------------------------
-- Suppliers (ZORVA_MAT): the materials subsystem owns the table; made here
-- only when missing, with the columns the cattle billing reads.
------------------------------------------------------------------------------

CREATE TABLE IF NOT EXISTS zorva_mat.fornecedor (
  codigo_fornecedor numeric(10) PRIMARY KEY
);
ALTER TABLE zorva_mat.fornecedor
  ADD COLUMN IF NOT EXISTS id_entidade  numeric(10),
  ADD COLUMN IF NOT EXISTS razao_social varchar(100),
  ADD COLUMN IF NOT EXISTS cgc          varchar(18),
  ADD COLUMN IF NOT EXISTS rg_inscricao varchar(20),
  ADD COLUMN IF NOT EXISTS uf           varchar(2),
  ADD COLUMN IF NOT EXISTS ativa        numeric(1) DEFAULT 1;
CREATE INDEX IF NOT EXISTS fornecedor_entidade ON zorva_mat.fornecedor (id_entidade);
CREATE SEQUENCE IF NOT EXISTS zorva_mat.sq_fornecedor;

------------------------------------------------------------------------------
-- Ranchers and rural properties (ZORVA_PEC)
------------------------------------------------------------------------------

-- The rancher's cattle data, one row per entity that is a rancher.
--   PREVIDENCIA_CONTRIBUICAO: 'I' contribuinte individual, 'S' segurado especial
--   TIPO_PESSOA: 'F' natural person, 'J' legal entity
--   INCIDENCIA_FUNRURAL: 'R' the company's rate (null reads as 'R'), other
--     values: the rancher's own ALIQUOTA_FUNRURAL
--   DESTACA_FUNRURAL_NOTA: 1 the Funrural is a discount on the entry invoice,
--     2 it is added to the invoice total (when the company leaves it to the rancher)
CREATE TABLE zorva_pec.pecuarista (
  id_entidade              numeric(10) PRIMARY KEY REFERENCES zorva_ven.entidade,
  previdencia_contribuicao char(1),
  tipo_pessoa              char(1) DEFAULT 'F',
  destaca_funrural         numeric(1) DEFAULT 0,
  destaca_funrural_nota    numeric(1) DEFAULT 0,
  incidencia_funrural      char(1) DEFAULT 'R',
  aliquota_funrural        numeric(7,4),
  utiliza_cnpj_sefaz       numeric(1) DEFAULT 0,
  id_integracao            varchar(60),
  id_integracao_vinculo    varchar(60),
  ativo                    numeric(1) DEFAULT 1,
  observacao               varchar(4000)
);

-- Distances in km from the property to the plant, on dirt road and on asphalt.
CREATE TABLE zorva_pec.propriedade_rural (
  id_propriedade_rural      numeric(10) PRIMARY KEY,
  id_entidade               numeric(10) NOT NULL REFERENCES zorva_ven.entidade,
  descricao                 varchar(100) NOT NULL,
  inscricao_produtor        varchar(20),
  cep                       varchar(9) REFERENCES zorva_fin.cep,
  endereco                  varchar(100),
  distancia_terra           numeric(10,2) DEFAULT 0,
  distancia_asfalto         numeric(10,2) DEFAULT 0,
  numero_car                varchar(60),
  latitude                  numeric(11,7),
  longitude                 numeric(11,7),
  area_hectares             numeric(12,2),
  cnpj_propriedade          varchar(18),
  habilitado_ue             numeric(1) DEFAULT 0,
  roteiro                   varchar(4000),
  codigo_fazenda_integracao varchar(30),
  id_integracao_vinculo     varchar(60),
  ativa                     numeric(1) DEFAULT 1
);
CREATE INDEX propriedade_rural_entidade ON zorva_pec.propriedade_rural (id_entidade);
CREATE INDEX propriedade_rural_cep ON zorva_pec.propriedade_rural (cep);
CREATE SEQUENCE zorva_pec.sq_propriedade_rural;

------------------------------------------------------------------------------
-- Cattle reference tables (ZORVA_PEC)
------------------------------------------------------------------------------

-- SEXO: 'M' male (counted as "Bois"), 'F' female (counted as "Vacas").
CREATE TABLE zorva_pec.especie_gado (
  id_especie_gado       numeric(10) PRIMARY KEY,
  descricao             varchar(60) NOT NULL,
  sexo                  char(1) NOT NULL CHECK (sexo IN ('M', 'F')),
  sigla                 varchar(5),
  codigo_unidade_medida varchar(6) DEFAULT 'CB',
  ativo                 numeric(1) DEFAULT 1
);
CREATE SEQUENCE zorva_pec.sq_especie_gado START WITH 100;

CREATE TABLE zorva_pec.raca (
  id_raca     numeric(10) PRIMARY KEY,
  codigo_raca numeric(10) NOT NULL UNIQUE,
  descricao   varchar(60) NOT NULL,
  ativo       numeric(1) DEFAULT 1
);
CREATE SEQUENCE zorva_pec.sq_raca START WITH 100;

-- Carcass weight classes of a species per company; PESO_INICIAL and
-- PESO_FINAL (kg, both inclusive) bound the weight of both sides together.
-- TIPO_DESCONTO 'P': PERCENTUAL_DESCONTO is a percentage, else a value.
CREATE TABLE zorva_pec.classificacao_pesagem (
  id_classificacao_pesagem numeric(10) PRIMARY KEY,
  codigo_empresa           numeric(4) NOT NULL REFERENCES zorva_fis.empresa,
  id_especie_gado          numeric(10) NOT NULL REFERENCES zorva_pec.especie_gado,
  descricao                varchar(60) NOT NULL,
  peso_inicial             numeric(12,3) NOT NULL,
  peso_final               numeric(12,3) NOT NULL,
  tipo_desconto            char(1) DEFAULT 'P',
  percentual_desconto      numeric(9,4) DEFAULT 0,
  renegociar               numeric(1) DEFAULT 0,
  ativo                    numeric(1) DEFAULT 1
);
CREATE INDEX classificacao_pesagem_especie
  ON zorva_pec.classificacao_pesagem (codigo_empresa, id_especie_gado, peso_inicial);
CREATE SEQUENCE zorva_pec.sq_classificacao_pesagem START WITH 100;

-- Carcass qualities. Quality 24 is the one carcass weighing generation gives
-- every row it writes.
CREATE TABLE zorva_pec.qualidade_carcaca (
  id_qualidade_carcaca numeric(10) PRIMARY KEY,
  descricao            varchar(60) NOT NULL,
  sigla                varchar(5),
  ativo                numeric(1) DEFAULT 1
);
CREATE SEQUENCE zorva_pec.sq_qualidade_carcaca START WITH 100;

-- Typifications of a carcass side; DESCONTO is a percentage, GRAXARIA 1 sends
-- the carcass to the rendering plant, CONDENACAO 1 marks a condemned carcass.
-- Typification 54 is the one carcass weighing generation gives every row.
CREATE TABLE zorva_pec.tipificacao_gado (
  id_tipificacao_gado numeric(10) PRIMARY KEY,
  descricao           varchar(60) NOT NULL,
  sigla               varchar(5),
  desconto            numeric(9,4) DEFAULT 0,
  graxaria            numeric(1) DEFAULT 0,
  condenacao          numeric(1) DEFAULT 0,
  ativo               numeric(1) DEFAULT 1
);
CREATE SEQUENCE zorva_pec.sq_tipificacao_gado START WITH 100;
