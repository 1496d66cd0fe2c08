-- Companies of the installation and the list of accounting inconsistencies.

CREATE TABLE zorva_fis.empresa (
  codigo_empresa     numeric(4) PRIMARY KEY,
  razao_social       varchar(100) NOT NULL,
  nome_fantasia      varchar(60),
  ramo_atividade     varchar(60),
  cgc                varchar(18),
  inscricao_estadual varchar(20),
  endereco           varchar(100),
  numero             varchar(10),
  complemento        varchar(60),
  bairro             varchar(60),
  cidade             varchar(60),
  uf                 varchar(2),
  cep                varchar(9),
  telefone           varchar(20),
  fax                varchar(20),
  email              varchar(100),
  id_pais            numeric(5),
  logotipo           bytea
);

-- Inconsistencies found by the online accounting of a failed operation. The
-- rows belong to the connection that wrote them: the error dialog lists them
-- and then deletes the whole table, which must not clear another user's list.
CREATE UNLOGGED TABLE zorva_fis.inconsistencia_contabilizacao_dados (
  codigo_empresa numeric(4),
  data           timestamp,
  chave          varchar(100),
  especie        varchar(30),
  documento      varchar(60),
  descricao_erro varchar(4000),
  id_sessao      text NOT NULL DEFAULT zorva.id_sessao()
);
CALL zorva.cria_visao_da_sessao('zorva_fis.inconsistencia_contabilizacao_dados',
                                'inconsistencia_contabilizacao');

-- Package PKG_INCONSISTENCIA_CONTABIL. This database has no online accounting
-- of its own: the inconsistencies of the connection are the rows already in
-- zorva_fis.inconsistencia_contabilizacao, so recording adds nothing to them
-- and clearing leaves the deletion to the caller, which deletes the table.
CREATE FUNCTION zorva_fis.pkg_inconsistencia_contabil__grava_inconsistencia() RETURNS void
LANGUAGE plpgsql
AS $$
BEGIN
  NULL;
END
$$;

CREATE FUNCTION zorva_fis.pkg_inconsistencia_contabil__zera_inconsistencia() RETURNS void
LANGUAGE plpgsql
AS $$
BEGIN
  NULL;
END
$$;
