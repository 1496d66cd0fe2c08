-- Calls to outside services (webhook documents, e-mails) that a user action makes: the row is
-- written in the action's own transaction, with the change it tells the service about, and
-- sent after the commit; the answer is recorded in a short transaction of its own. A retry
-- sends the same document with the same idempotency key, so the service can tell a repeated
-- delivery from a new one, and a row that is no longer pending is never sent again.

CREATE SEQUENCE zorva.sq_envio_externo;

-- TIPO: 'W' a webhook document, 'E' an e-mail. NOME_API, NOME_RECURSO: the integration API and
-- resource (for an e-mail, what is mailed); OPERACAO: the document's operation letter; CHAVE:
-- the key of the record it is about (a settlement, an order); CODIGO_EMPRESA: the record's
-- company, so that the row is read only by a connection that may use it. DOCUMENTO: the JSON sent (for an
-- e-mail, its fields; never a password); CONTEXTO: what the action's outcome handler needs to
-- finish or undo its change when the answer comes (JSON, never sent); ANEXO: an e-mail's
-- attachment.
-- SITUACAO: 'P' pending (not yet answered: also after a lost connection or a time-out, when
-- the service may or may not have taken it), 'E' sent (the service accepted it), 'R' refused
-- (the service answered and did not accept it). MENSAGEM: the service's answer or the failure,
-- cut to a readable size.
CREATE TABLE zorva.envio_externo (
  id_envio_externo   numeric(12) PRIMARY KEY DEFAULT nextval('zorva.sq_envio_externo'),
  tipo               char(1)      NOT NULL CHECK (tipo IN ('W', 'E')),
  nome_api           varchar(100),
  nome_recurso       varchar(100) NOT NULL,
  operacao           char(1)      NOT NULL,
  chave              varchar(100) NOT NULL,
  codigo_empresa     numeric(4)   NOT NULL REFERENCES zorva_fis.empresa,
  chave_idempotencia uuid         NOT NULL DEFAULT gen_random_uuid() UNIQUE,
  documento          text,
  contexto           text,
  anexo              bytea,
  nome_anexo         varchar(260),
  situacao           char(1)      NOT NULL DEFAULT 'P' CHECK (situacao IN ('P', 'E', 'R')),
  tentativas         numeric(6)   NOT NULL DEFAULT 0,
  status_http        numeric(6),
  mensagem           varchar(4000),
  usuario_criacao    varchar(63)  DEFAULT upper(session_user::text),
  data_criacao       timestamp(0) DEFAULT localtimestamp(0),
  data_tentativa     timestamp(0),
  data_resposta      timestamp(0)
);

-- One pending document per resource and record: a second action on a record whose last one
-- the service has not answered yet is refused, also when two clerks act at once.
CREATE UNIQUE INDEX envio_externo_pendente ON zorva.envio_externo (nome_recurso, chave) WHERE situacao = 'P';
CREATE INDEX envio_externo_registro ON zorva.envio_externo (nome_recurso, chave, id_envio_externo);
