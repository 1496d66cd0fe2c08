-- Integration APIs with their resources and call log (the REST/JSON client and
-- the outside-ERP resource calls), and the e-mail notification queue with its
-- processes and text templates.

------------------------------------------------------------------------------
-- Integration APIs (ZORVA_MAT)
------------------------------------------------------------------------------

-- One row per outside API: its name, base address and the credentials of its
-- Basic authentication.
CREATE TABLE zorva_mat.integracao_api (
  id_integracao_api numeric(10) PRIMARY KEY,
  nome              varchar(100) NOT NULL,
  url               varchar(500),
  usuario           varchar(100),
  senha             varchar(100)
);
CREATE SEQUENCE zorva_mat.sq_integracao_api;

-- The resources (documents) of an API that are enabled; a resource exists only
-- while its row exists. STORED_PROCEDURE holds the service path appended to
-- the API's address, or, for the outside ERP, the database routine that hands
-- the record over.
CREATE TABLE zorva_mat.integracao_recurso (
  id_integracao_recurso numeric(10) PRIMARY KEY,
  id_integracao_api     numeric(10) NOT NULL REFERENCES zorva_mat.integracao_api,
  nome_recurso          varchar(100) NOT NULL,
  stored_procedure      varchar(200),
  frequencia            numeric(10),
  id_job                numeric(10),
  ponteiro_integracao   timestamp,
  ultima_mensagem       varchar(4000),
  resolve_automatico    numeric(1) DEFAULT 0
);
CREATE INDEX integracao_recurso_api ON zorva_mat.integracao_recurso (id_integracao_api);
CREATE SEQUENCE zorva_mat.sq_integracao_recurso;

-- One row per call. RESOLVE_INTEGRACAO: 1 pending, 0 settled; a later attempt
-- of the same resource, operation and key settles the earlier pending rows and
-- is named in their ID_RESOLVE_INTEGRACAO.
CREATE TABLE zorva_mat.integracao_log (
  id_integracao_log     numeric(12) PRIMARY KEY,
  id_integracao_recurso numeric(10) REFERENCES zorva_mat.integracao_recurso ON DELETE CASCADE,
  timestamp_log         timestamp,
  identificador         varchar(30),
  chave                 varchar(100),
  situacao              varchar(100),
  json_envio            text,
  json_retorno          text,
  mensagem_retorno      text,
  resolve_integracao    numeric(1),
  id_resolve_integracao numeric(12)
);
CREATE INDEX integracao_log_pendente
  ON zorva_mat.integracao_log (id_integracao_recurso, identificador, chave, resolve_integracao);
CREATE SEQUENCE zorva_mat.sq_integracao_log;

------------------------------------------------------------------------------
-- E-mail notification queue (ZORVA)
------------------------------------------------------------------------------

-- Notification processes (1 receivable slips, 2 purchasing, 7 invoices,
-- 8 rancher settlement, ...) and their default sender.
CREATE TABLE zorva.processo_notificacao (
  id_processo_notificacao numeric(10) PRIMARY KEY,
  descricao               varchar(100),
  remetente_default       varchar(200)
);

-- Text templates of a process: subject and message with template variables
-- such as <LISTA_ANEXO>.
CREATE TABLE zorva.auto_texto (
  id_auto_texto           numeric(10) PRIMARY KEY,
  nome                    varchar(100),
  assunto                 varchar(500),
  mensagem                text,
  id_processo_notificacao numeric(10) REFERENCES zorva.processo_notificacao
);
CREATE SEQUENCE zorva.sq_auto_texto;

-- One queued e-mail per recipient entity; a sender outside the system delivers
-- it and sets ENVIADO.
CREATE TABLE zorva.notificacao (
  id_notificacao          numeric(12) PRIMARY KEY,
  id_processo_notificacao numeric(10),
  data_criacao            timestamp,
  usuario_criacao         varchar(63),
  tipo                    char(1),
  remetente               varchar(200),
  destinatario            varchar(2000),
  assunto                 varchar(500),
  mensagem                text,
  enviado                 numeric(1) DEFAULT 0,
  tabela                  varchar(100),
  chave                   varchar(100),
  codigo_empresa          numeric(4)
);
CREATE INDEX notificacao_enviado ON zorva.notificacao (enviado);
CREATE SEQUENCE zorva.sq_notificacao;

CREATE TABLE zorva.notificacao_anexo (
  id_notificacao_anexo numeric(12) PRIMARY KEY,
  id_notificacao       numeric(12) NOT NULL REFERENCES zorva.notificacao ON DELETE CASCADE,
  anexo                bytea,
  nome_arquivo         varchar(260)
);
CREATE INDEX notificacao_anexo_notificacao ON zorva.notificacao_anexo (id_notificacao);
CREATE SEQUENCE zorva.sq_notificacao_anexo;
