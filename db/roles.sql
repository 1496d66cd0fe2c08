-- Cluster-wide roles of the ERP database. Idempotent: db/create.sh runs it as
-- superuser before (re)creating a database.
--
--   zorva       owner of every schema and object (LOGIN; reads backend start
--               times through pg_read_all_stats)
--   zorva_user  application role: the rights to read and change the data; it
--               holds no login and is enabled with zorva.pkg_zorva__enable_role
--               followed by SET ROLE zorva_user
--   faturista   demo billing clerk (LOGIN, NOINHERIT member of zorva_user): it
--               has no rights on the data until it enables zorva_user; SET ROLE
--               alone reaches no row (the row policies ask whether the connection
--               passed zorva.pkg_zorva__enable_role)
--   auxiliar_faturamento
--               a second demo clerk (LOGIN, NOINHERIT member of zorva_user, the same
--               way as faturista) whose employee row holds none of the rights
--   conferente_fiscal, comprador_insumos
--               demo database users of the application (no login), members of
--               zorva_user: they may be allowed to use an entry-invoice category
--   auditor_externo
--               demo role outside the application (no login, no membership)
DO $$
BEGIN
  IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'zorva') THEN
    CREATE ROLE zorva LOGIN;
  END IF;
  IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'zorva_user') THEN
    CREATE ROLE zorva_user NOLOGIN;
  END IF;
  IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'faturista') THEN
    CREATE ROLE faturista LOGIN NOINHERIT;
  END IF;
  IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'auxiliar_faturamento') THEN
    CREATE ROLE auxiliar_faturamento LOGIN NOINHERIT;
  END IF;
  IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'conferente_fiscal') THEN
    CREATE ROLE conferente_fiscal NOLOGIN NOINHERIT;
  END IF;
  IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'comprador_insumos') THEN
    CREATE ROLE comprador_insumos NOLOGIN NOINHERIT;
  END IF;
  IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'auditor_externo') THEN
    CREATE ROLE auditor_externo NOLOGIN;
  END IF;
END
$$;

ALTER ROLE zorva LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE INHERIT;
ALTER ROLE zorva_user NOLOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE;
ALTER ROLE faturista LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE NOINHERIT;
ALTER ROLE auxiliar_faturamento LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE NOINHERIT;
GRANT zorva_user TO faturista;
GRANT zorva_user TO auxiliar_faturamento;
GRANT zorva_user TO conferente_fiscal, comprador_insumos;
-- zorva.id_sessao() reads the start time of the caller's own backend, which
-- pg_stat_activity hides from a role other than the login.
GRANT pg_read_all_stats TO zorva;
