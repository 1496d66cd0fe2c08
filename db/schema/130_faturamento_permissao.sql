-- The database users as the billing permission dialog and the order login read them: the
-- user name in upper case and the role's number.
CREATE VIEW zorva.all_users AS
SELECT upper(r.rolname::text)::varchar(128) AS username,
       r.oid::integer AS user_id,
       NULL::timestamp AS created
  FROM pg_catalog.pg_roles r
 WHERE r.rolcanlogin;
