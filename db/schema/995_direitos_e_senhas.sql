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
