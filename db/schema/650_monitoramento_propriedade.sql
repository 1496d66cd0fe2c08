-- The farm socio-environmental monitoring service (the integration API named "SMGEO"): its
-- domain and the API a configuration row belongs to, the API the purchase parameters name, the
-- property's address number and telephone, the CPF format, and the integration log package that
-- the service's client writes every call through.

-- DOMINIO: the installation's domain at the service (sent with the login). An API row may
-- belong to a main row (ID_INTEGRACAO_API_PRINCIPAL): its resources are the main row's.
ALTER TABLE zorva_mat.integracao_api
  ADD COLUMN IF NOT EXISTS dominio varchar(100),
  ADD COLUMN IF NOT EXISTS id_integracao_api_principal numeric(10) REFERENCES zorva_mat.integracao_api;

-- NICEPLANET_ID_API: the monitoring service's API row (the lowest of all companies is taken).
ALTER TABLE zorva_pec.parametro_ordem_compra_gado
  ADD COLUMN IF NOT EXISTS niceplanet_id_api numeric(10);

ALTER TABLE zorva_pec.propriedade_rural
  ADD COLUMN IF NOT EXISTS numero varchar(10),
  ADD COLUMN IF NOT EXISTS telefone varchar(20);

-- Identifiers such as "Arquivo Proprietario - " followed by an id of eight digits.
ALTER TABLE zorva_mat.integracao_log ALTER COLUMN identificador TYPE varchar(100);

-- What a service answered beside its verdict, when the action that asked reads it back (the
-- monitoring of a property: the request and its result, as JSON). Never a password or token.
ALTER TABLE zorva.envio_externo ADD COLUMN IF NOT EXISTS resposta text;

-- CPF digits written with their separators ("123.456.789-09"). Anything but digits is left out
-- first; fewer than 11 digits get leading zeros; more than 11 digits are returned as they are; no
-- digit at all gives null.
CREATE FUNCTION zorva.formata_cpf(p_cpf text)
RETURNS text
LANGUAGE sql IMMUTABLE
AS $$
  SELECT CASE
           WHEN d = '' THEN NULL
           WHEN length(d) > 11 THEN d
           ELSE substr(p, 1, 3) || '.' || substr(p, 4, 3) || '.' || substr(p, 7, 3) || '-' || substr(p, 10, 2)
         END
    FROM (SELECT regexp_replace(coalesce(p_cpf, ''), '[^0-9]', '', 'g') AS d) s,
         LATERAL (SELECT lpad(s.d, 11, '0') AS p) l;
$$;

-- ZORVA_MAT.PKG_INTEGRACAO_LOG.INSERIR_LOG: one row of the integration log per call, stamped with
-- the server's clock. A resource id 0 (no resource was looked up) is stored as null. The pending
-- flag is P_RESOLVE_PENDENCIA; the contingency id is accepted and not stored.
CREATE FUNCTION zorva_mat.pkg_integracao_log__inserir_log(
  p_id_integracao_recurso         numeric,
  p_identificador                 text,
  p_chave                         text,
  p_situacao                      text,
  p_jsonenvio                     text,
  p_jsonretorno                   text,
  p_mensagemretorno               text,
  p_resolve_pendencia             numeric,
  p_id_morlentaapi_contingencia   numeric)
RETURNS void
LANGUAGE sql
AS $$
  INSERT INTO zorva_mat.integracao_log
         (id_integracao_log, id_integracao_recurso, timestamp_log, identificador, chave, situacao,
          json_envio, json_retorno, mensagem_retorno, resolve_integracao)
  VALUES (nextval('zorva_mat.sq_integracao_log'), nullif(p_id_integracao_recurso, 0), localtimestamp(0),
          p_identificador, p_chave, p_situacao, p_jsonenvio, p_jsonretorno, p_mensagemretorno,
          coalesce(p_resolve_pendencia, 0));
$$;
