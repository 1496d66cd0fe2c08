-- Schemas of the ERP database and the rights of its roles.
--
-- Every script of db/schema and db/demo runs as role zorva (db/create.sh), so
-- zorva owns each object and the default privileges below give the application
-- role zorva_user its rights on the objects of the later scripts:
--   tables and views: SELECT, INSERT, UPDATE, DELETE
--   sequences:        USAGE, SELECT
--   functions and procedures: EXECUTE (taken away from PUBLIC)
-- A table that must not be reachable by zorva_user revokes these itself
-- (see zorva.role_password and zorva.cria_visao_da_sessao in 010_zorva_core.sql).

CREATE EXTENSION IF NOT EXISTS pgcrypto WITH SCHEMA public;

-- Functions are not executable by PUBLIC: only the roles granted below.
ALTER DEFAULT PRIVILEGES REVOKE EXECUTE ON FUNCTIONS FROM PUBLIC;

DO $$
DECLARE
  s text;
BEGIN
  FOREACH s IN ARRAY ARRAY[
    'zorva', 'zorva_pec', 'zorva_fin', 'zorva_ven', 'zorva_mat', 'zorva_fis',
    'zorva_nfe', 'zorva_pdv', 'zorva_ger', 'zorva_rh', 'zorva_fro', 'zorva_pcp',
    'zorva_agr', 'zorva_acad', 'zorva_coop']
  LOOP
    EXECUTE format('CREATE SCHEMA %I AUTHORIZATION zorva', s);
    EXECUTE format('GRANT USAGE ON SCHEMA %I TO zorva_user', s);
    EXECUTE format('ALTER DEFAULT PRIVILEGES IN SCHEMA %I '
                   'GRANT SELECT, INSERT, UPDATE, DELETE ON TABLES TO zorva_user', s);
    EXECUTE format('ALTER DEFAULT PRIVILEGES IN SCHEMA %I '
                   'GRANT USAGE, SELECT ON SEQUENCES TO zorva_user', s);
    EXECUTE format('ALTER DEFAULT PRIVILEGES IN SCHEMA %I '
                   'GRANT EXECUTE ON FUNCTIONS TO zorva_user', s);
    EXECUTE format('ALTER DEFAULT PRIVILEGES IN SCHEMA %I '
                   'GRANT USAGE ON TYPES TO zorva_user', s);
  END LOOP;
END
$$;

-- Any login may reach the schema zorva, but only to enable the application
-- role (zorva.pkg_zorva__enable_role is granted to PUBLIC in 010_zorva_core.sql);
-- every other object needs zorva_user.
GRANT USAGE ON SCHEMA zorva TO PUBLIC;
