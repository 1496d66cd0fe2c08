-- Cluster-wide roles of the ERP database. Idempotent: db/create.sh runs it as
-- superuser before (re)creating a database.
--
--   zorva       owner of every schema and object (LOGIN; reads backend start
--               times through pg_read_all_stats)
--   zorva_user  application role: the rights to read and change the data; it
--               holds no login and no login is its member: a connection gets it
--               only from zorva.pkg_zorva__enable_role, which checks the role's
--               password and sets the role for that connection alone
--   zorva_usuarios
--               the logins of the application's users (no login itself, no right):
--               the logins zorva.pkg_zorva__enable_role may give zorva_user to
--   faturista   demo billing clerk (LOGIN, member of zorva_usuarios): it has no
--               right on the data, no sequence and no lock until a connection of
--               it passes the role's password
--   auxiliar_faturamento
--               a second demo clerk (LOGIN, member of zorva_usuarios, the same way
--               as faturista) whose employee row holds none of the rights
--   conferente_fiscal, comprador_insumos
--               demo database users of the application (no login), members of
--               zorva_usuarios: they may be allowed to use an entry-invoice category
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
  IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'zorva_usuarios') THEN
    CREATE ROLE zorva_usuarios NOLOGIN;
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
ALTER ROLE zorva_usuarios NOLOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE;
-- No login is a member of the application role: a connection gets it from the owner's
-- zorva.pkg_zorva__enable_role, for itself only (a cluster made by older scripts had the logins
-- as members).
REVOKE zorva_user FROM faturista, auxiliar_faturamento, conferente_fiscal, comprador_insumos;
GRANT zorva_user TO zorva WITH ADMIN OPTION;
GRANT zorva_usuarios TO faturista, auxiliar_faturamento, conferente_fiscal, comprador_insumos;
-- zorva.id_sessao() reads the start time of the caller's own backend, which
-- pg_stat_activity hides from a role other than the login.
GRANT pg_read_all_stats TO zorva;
