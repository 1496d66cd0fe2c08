-- What the application role may read but never change: the employees' rights (and the other
-- lists of who may do what: approve a company's orders, use a kind of payable title, charge a
-- cost object) and the companies' settings (their mail servers among them) are maintained by the
-- owner. And the mail passwords the users ask the system to remember, each readable only by the
-- user who saved it.

REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON zorva_rh.funcionario FROM zorva_user;
REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON zorva_fis.empresa FROM zorva_user;
REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON zorva_pec.permissao_aprovacao, zorva_fin.especie_titulo_usuario,
  zorva_ger.objeto_custo_funcionario FROM zorva_user;

------------------------------------------------------------------------------
-- Remembered mail passwords: one per user and company, sealed (encrypted and authenticated)
-- with the installation's key, which the database never sees, in the context of this table, the
-- user and the company. A user reaches only the rows of its own login, whatever its rights in
-- the application; the row policy writes that down.
------------------------------------------------------------------------------
CREATE TABLE zorva.senha_email_lembrada (
  usuario        varchar(63) NOT NULL DEFAULT session_user,
  codigo_empresa numeric(4) NOT NULL REFERENCES zorva_fis.empresa ON DELETE CASCADE,
  senha_selada   varchar(1000) NOT NULL,
  PRIMARY KEY (usuario, codigo_empresa)
);
ALTER TABLE zorva.senha_email_lembrada ENABLE ROW LEVEL SECURITY;
CREATE POLICY do_proprio_usuario ON zorva.senha_email_lembrada AS RESTRICTIVE
  USING (usuario = session_user) WITH CHECK (usuario = session_user);

------------------------------------------------------------------------------
-- The e-document manager's password of a company (ZORVA_NFE.PARAMETROS.EDOC_SENHA). The client
-- presents it to the manager, so it cannot be a one-way hash; instead no role reads it from a
-- table: a password written into the settings row (by the ERP's settings window, a script) is
-- moved by the row's trigger into zorva_nfe.parametros_senha, which the application role does
-- not reach, and the column stays empty. A connection that passed the role check reads the
-- password of one of its own companies through zorva_nfe.senha_gerenciador_edoc, which the
-- manager's clients call as they apply the settings; it never reaches a list, a log or a row
-- the clerks read. The technical responsible's CSRT (CSRT_RESP_TECNICO), a code the tax authority
-- gives the company, is kept the same way and never leaves the database: the emission asks for
-- the hash of the code and a note's access key (zorva_nfe.hash_csrt), which the published layout
-- sends.
------------------------------------------------------------------------------
ALTER TABLE zorva_nfe.parametros
  ADD COLUMN IF NOT EXISTS csrt_resp_tecnico varchar(36);
CREATE TABLE zorva_nfe.parametros_senha (
  -- checked at the commit: a new settings row's trigger stores the password before the row is in
  codigo_empresa numeric(4) PRIMARY KEY REFERENCES zorva_nfe.parametros ON DELETE CASCADE
                 DEFERRABLE INITIALLY DEFERRED,
  edoc_senha        varchar(60),
  csrt_resp_tecnico varchar(36)
);
REVOKE ALL ON zorva_nfe.parametros_senha FROM PUBLIC, zorva_user;

CREATE FUNCTION zorva_nfe.guarda_senha_gerenciador_edoc() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
  IF NEW.edoc_senha IS NOT NULL OR NEW.csrt_resp_tecnico IS NOT NULL THEN
    INSERT INTO zorva_nfe.parametros_senha AS s (codigo_empresa, edoc_senha, csrt_resp_tecnico)
    VALUES (NEW.codigo_empresa, NEW.edoc_senha, NEW.csrt_resp_tecnico)
    ON CONFLICT (codigo_empresa) DO UPDATE
      SET edoc_senha = coalesce(EXCLUDED.edoc_senha, s.edoc_senha),
          csrt_resp_tecnico = coalesce(EXCLUDED.csrt_resp_tecnico, s.csrt_resp_tecnico);
    NEW.edoc_senha := NULL;
    NEW.csrt_resp_tecnico := NULL;
  END IF;
  RETURN NEW;
END
$$;
REVOKE EXECUTE ON FUNCTION zorva_nfe.guarda_senha_gerenciador_edoc() FROM PUBLIC, zorva_user;
CREATE TRIGGER guarda_senha_gerenciador_edoc
  BEFORE INSERT OR UPDATE OF edoc_senha, csrt_resp_tecnico ON zorva_nfe.parametros
  FOR EACH ROW EXECUTE FUNCTION zorva_nfe.guarda_senha_gerenciador_edoc();
-- Passwords stored before the trigger.
UPDATE zorva_nfe.parametros SET edoc_senha = edoc_senha, csrt_resp_tecnico = csrt_resp_tecnico
 WHERE edoc_senha IS NOT NULL OR csrt_resp_tecnico IS NOT NULL;

-- Whether this connection may use the company: the owner's scripts and the administrators use
-- every one; a clerk's connection must have passed the role check (it raises otherwise).
CREATE FUNCTION zorva_nfe.conexao_usa_empresa(p_codigo_empresa numeric) RETURNS boolean
LANGUAGE plpgsql STABLE
AS $$
DECLARE
  v_empresas numeric[];
BEGIN
  IF EXISTS (SELECT FROM pg_catalog.pg_roles r
              WHERE r.rolname OPERATOR(pg_catalog.=) session_user AND (r.rolsuper OR r.rolname OPERATOR(pg_catalog.=) 'zorva')) THEN
    RETURN true;
  END IF;
  PERFORM zorva.conexao_habilitada();
  v_empresas := zorva.empresas_da_conexao();
  RETURN v_empresas IS NULL OR p_codigo_empresa OPERATOR(pg_catalog.=) ANY (v_empresas);
END
$$;

-- The password of a company for a connection that passed the role check and may use that
-- company (the owner's scripts and the administrators read every one); null otherwise.
CREATE FUNCTION zorva_nfe.senha_gerenciador_edoc(p_codigo_empresa numeric) RETURNS varchar
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
  v_senha varchar;
BEGIN
  IF NOT zorva_nfe.conexao_usa_empresa(p_codigo_empresa) THEN
    RETURN NULL;
  END IF;
  SELECT s.edoc_senha INTO v_senha FROM zorva_nfe.parametros_senha s WHERE s.codigo_empresa = p_codigo_empresa;
  RETURN v_senha;
END
$$;
REVOKE EXECUTE ON FUNCTION zorva_nfe.senha_gerenciador_edoc(numeric) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION zorva_nfe.senha_gerenciador_edoc(numeric) TO zorva_user;

-- The hash of the technical responsible's CSRT of a company and a note's access key, as the
-- published layout sends it (hashCSRT: SHA-1 of the code followed by the key, in Base64); null
-- without a code, or for a company the connection may not use.
CREATE FUNCTION zorva_nfe.hash_csrt(p_codigo_empresa numeric, p_chave_acesso varchar) RETURNS varchar
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
  v_csrt varchar;
BEGIN
  IF NOT zorva_nfe.conexao_usa_empresa(p_codigo_empresa) THEN
    RETURN NULL;
  END IF;
  SELECT s.csrt_resp_tecnico INTO v_csrt FROM zorva_nfe.parametros_senha s WHERE s.codigo_empresa = p_codigo_empresa;
  IF v_csrt IS NULL OR p_chave_acesso IS NULL THEN
    RETURN NULL;
  END IF;
  RETURN encode(public.digest(convert_to(v_csrt || p_chave_acesso, 'UTF8'), 'sha1'), 'base64');
END
$$;
REVOKE EXECUTE ON FUNCTION zorva_nfe.hash_csrt(numeric, varchar) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION zorva_nfe.hash_csrt(numeric, varchar) TO zorva_user;

------------------------------------------------------------------------------
-- The passwords of the outside services' APIs (ZORVA_MAT.INTEGRACAO_API.SENHA) are kept the same
-- way: a password written into the API's row is moved by the row's trigger into
-- zorva_mat.integracao_api_senha, which the application role does not reach, and the column
-- stays empty; the integration clients read it through zorva_mat.senha_integracao_api, only on a
-- connection that passed the role check, as they log in.
------------------------------------------------------------------------------
CREATE TABLE zorva_mat.integracao_api_senha (
  id_integracao_api numeric(10) PRIMARY KEY REFERENCES zorva_mat.integracao_api ON DELETE CASCADE
                    DEFERRABLE INITIALLY DEFERRED,
  senha             varchar(100)
);
REVOKE ALL ON zorva_mat.integracao_api_senha FROM PUBLIC, zorva_user;

CREATE FUNCTION zorva_mat.guarda_senha_integracao_api() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
  IF NEW.senha IS NOT NULL THEN
    INSERT INTO zorva_mat.integracao_api_senha AS s (id_integracao_api, senha)
    VALUES (NEW.id_integracao_api, NEW.senha)
    ON CONFLICT (id_integracao_api) DO UPDATE SET senha = EXCLUDED.senha;
    NEW.senha := NULL;
  END IF;
  RETURN NEW;
END
$$;
REVOKE EXECUTE ON FUNCTION zorva_mat.guarda_senha_integracao_api() FROM PUBLIC, zorva_user;
CREATE TRIGGER guarda_senha_integracao_api
  BEFORE INSERT OR UPDATE OF senha ON zorva_mat.integracao_api
  FOR EACH ROW EXECUTE FUNCTION zorva_mat.guarda_senha_integracao_api();
-- Passwords stored before the trigger.
UPDATE zorva_mat.integracao_api SET senha = senha WHERE senha IS NOT NULL;

-- The password of an API for a connection that passed the role check (the owner's scripts and
-- the administrators read every one).
CREATE FUNCTION zorva_mat.senha_integracao_api(p_id_integracao_api numeric) RETURNS varchar
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
  v_senha varchar;
BEGIN
  PERFORM zorva.sessao_habilitada(); -- raises for a connection without the role check
  SELECT s.senha INTO v_senha FROM zorva_mat.integracao_api_senha s
   WHERE s.id_integracao_api OPERATOR(pg_catalog.=) p_id_integracao_api;
  RETURN v_senha;
END
$$;
REVOKE EXECUTE ON FUNCTION zorva_mat.senha_integracao_api(numeric) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION zorva_mat.senha_integracao_api(numeric) TO zorva_user;
