-- Comparisons of the keys that the row policies let the planner see through.
--
-- Every table the application role reaches sits behind a row policy
-- (zorva.protege_dados_da_sessao). Under a policy PostgreSQL evaluates a
-- condition of the query before the policy's own, and so uses it as an index
-- condition, only when every function it applies to a column is LEAKPROOF: one
-- that can tell nothing about a row by an error or a side effect. The keys of
-- the ERP are NUMBER(p,0) columns, numeric here, and numeric's comparisons are
-- not declared LEAKPROOF by PostgreSQL although they are: they compare any two
-- values, NaN and the infinities included, without raising and without side
-- effects, exactly as the integer comparisons that are declared so. Without
-- the declaration every key lookup under the policy (a correlated sub-select
-- by order, a join by key into an index) scans its whole table.
--
-- The declaration lives in each database's catalogue and needs a superuser:
-- db/create.sh runs this script as one after the schema scripts. A database
-- restored or upgraded into another cluster needs it again (run this script);
-- the plan test (tests/plans) fails when it is missing. Idempotent.
DO $$
DECLARE
  f regprocedure;
BEGIN
  FOREACH f IN ARRAY ARRAY[
    'pg_catalog.numeric_eq(numeric, numeric)', 'pg_catalog.numeric_ne(numeric, numeric)',
    'pg_catalog.numeric_lt(numeric, numeric)', 'pg_catalog.numeric_le(numeric, numeric)',
    'pg_catalog.numeric_gt(numeric, numeric)', 'pg_catalog.numeric_ge(numeric, numeric)']::regprocedure[]
  LOOP
    IF NOT (SELECT p.proleakproof FROM pg_catalog.pg_proc p WHERE p.oid = f) THEN
      EXECUTE format('ALTER FUNCTION %s LEAKPROOF', f);
    END IF;
  END LOOP;
END
$$;
