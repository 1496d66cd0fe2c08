-- What clerks write beside a receivable title and what the credit bureau groups with it: the
-- cooperative's observation rows, the collection follow-up comments with who may change or delete
-- them, and the credit-bureau (PEFIN) remittances, whose items of communication type "B" carry a
-- slip of their own for the titles they group.

-- The observation rows of a title (a cooperative's day, invoice, series and value), written with
-- the title's save in its transaction (the title checked at the commit, as a new one is written
-- after them).
CREATE SEQUENCE IF NOT EXISTS zorva_fin.sq_titulo_receber_observacao;
CREATE TABLE IF NOT EXISTS zorva_fin.titulo_receber_observacao (
  id_titulo_receber_observacao numeric(12) PRIMARY KEY,
  sequencial_titulo_receber    numeric(12) NOT NULL
    REFERENCES zorva_fin.titulo_receber (sequencial_titulo_receber) ON DELETE CASCADE
    DEFERRABLE INITIALLY DEFERRED,
  observacao1                  timestamp(0),
  observacao2                  varchar(20),
  observacao3                  varchar(5),
  observacao4                  numeric(15,2)
);
CREATE INDEX IF NOT EXISTS titulo_receber_observacao_titulo
  ON zorva_fin.titulo_receber_observacao (sequencial_titulo_receber);

-- The collection follow-up comments of a title, with the date of the next follow-up.
CREATE SEQUENCE IF NOT EXISTS zorva_fin.sq_comentario_titulo_receber;
CREATE TABLE IF NOT EXISTS zorva_fin.comentario_titulo_receber (
  id_comentario_titulo_receber numeric(12) PRIMARY KEY,
  sequencial_titulo_receber    numeric(12) NOT NULL
    REFERENCES zorva_fin.titulo_receber (sequencial_titulo_receber) ON DELETE CASCADE,
  data_ocorrencia              timestamp(0) NOT NULL,
  data_prox_ocorrencia         timestamp(0),
  comentario                   varchar(4000),
  usuario                      varchar(30) NOT NULL,
  id_ocorrencia_titulo_receber numeric(12),
  sequencial_cheque_pre        numeric(12)
);
CREATE INDEX IF NOT EXISTS comentario_titulo_receber_titulo
  ON zorva_fin.comentario_titulo_receber (sequencial_titulo_receber, data_ocorrencia);

-- Who may delete comments, by company: the author his own (BO_PERMITE_USUARIO_EXCLUIR = 1), and
-- the users listed in PARAMETROS_USUARIO_COBRANCA any comment (BO_PERMITE_OUTROS_EXCLUIR = 1).
ALTER TABLE zorva_ven.parametros
  ADD COLUMN IF NOT EXISTS bo_permite_usuario_excluir numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS bo_permite_outros_excluir  numeric(1) DEFAULT 0;
CREATE TABLE IF NOT EXISTS zorva_ven.parametros_usuario_cobranca (
  codigo_empresa numeric(4)  NOT NULL,
  usuario        varchar(30) NOT NULL,
  PRIMARY KEY (codigo_empresa, usuario)
);

-- The rights over comments are the database's: an application login writes comments in its own
-- name, changes only its own, and deletes only as the company's sales parameters allow. The
-- scripts' owner and the superuser (demo rows, tests' fixtures) are not application logins.
CREATE OR REPLACE FUNCTION zorva_fin.comentario_titulo_receber_direitos()
RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
  v_usuario varchar := upper(session_user::text);
  v_permite boolean;
BEGIN
  IF EXISTS (SELECT FROM pg_roles r WHERE r.rolname = session_user AND (r.rolsuper OR r.rolname = 'zorva')) THEN
    RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
  END IF;
  IF TG_OP = 'INSERT' THEN
    IF NEW.usuario IS DISTINCT FROM v_usuario THEN
      RAISE EXCEPTION 'Um comentário só pode ser criado em nome do próprio usuário.';
    END IF;
    RETURN NEW;
  END IF;
  IF TG_OP = 'UPDATE' THEN
    IF OLD.usuario IS DISTINCT FROM v_usuario OR NEW.usuario IS DISTINCT FROM OLD.usuario THEN
      RAISE EXCEPTION 'Não foi possível alterar o comentário. Apenas o usuário de criação poderá altera-lo!';
    END IF;
    RETURN NEW;
  END IF;
  SELECT (coalesce(p.bo_permite_usuario_excluir, 0) = 1 AND OLD.usuario = v_usuario)
         OR (coalesce(p.bo_permite_outros_excluir, 0) = 1 AND u.usuario IS NOT NULL)
    INTO v_permite
    FROM zorva_fin.titulo_receber t
    JOIN zorva_ven.parametros p ON p.codigo_empresa = t.codigo_empresa
    LEFT JOIN zorva_ven.parametros_usuario_cobranca u
           ON u.codigo_empresa = t.codigo_empresa AND u.usuario = v_usuario
   WHERE t.sequencial_titulo_receber = OLD.sequencial_titulo_receber;
  IF NOT coalesce(v_permite, false) THEN
    RAISE EXCEPTION 'Não foi possível excluir o comentário. Por favor, verifique os parametros de "Crédito e Cobrança" nos Parâmetros de Vendas!';
  END IF;
  RETURN OLD;
END
$$;
DROP TRIGGER IF EXISTS direitos ON zorva_fin.comentario_titulo_receber;
CREATE TRIGGER direitos BEFORE INSERT OR UPDATE OR DELETE ON zorva_fin.comentario_titulo_receber
  FOR EACH ROW EXECUTE FUNCTION zorva_fin.comentario_titulo_receber_direitos();

-- The credit bureau's remittances, closed by a user on a date.
CREATE TABLE IF NOT EXISTS zorva_fin.serasa_pefin (
  id_serasa_pefin    numeric(12) PRIMARY KEY,
  codigo_empresa     numeric(4),
  numero_remessa     numeric(10),
  data_remessa       timestamp(0),
  data_fechamento    timestamp(0),
  usuario_fechamento varchar(30)
);

-- A remittance's item: the debtor, and for communication type "B" the slip that pays the titles
-- it groups (its document number, bank number, dates, amount, collection type and base date).
-- SEQUENCIAL_TITULO_GERADO holds the receivable title made for the item only while its slip is
-- drawn.
ALTER TABLE zorva_fin.serasa_pefin_item
  ADD COLUMN IF NOT EXISTS id_serasa_pefin          numeric(12),
  ADD COLUMN IF NOT EXISTS tipo_comunicacao         char(1),
  ADD COLUMN IF NOT EXISTS codigo_empresa           numeric(4),
  ADD COLUMN IF NOT EXISTS codigo_cliente           numeric(10),
  ADD COLUMN IF NOT EXISTS numero_titulo            varchar(20),
  ADD COLUMN IF NOT EXISTS numero_titulo_banco      varchar(30),
  ADD COLUMN IF NOT EXISTS data_emissao             timestamp(0),
  ADD COLUMN IF NOT EXISTS data_vencimento          timestamp(0),
  ADD COLUMN IF NOT EXISTS valor_boleto             numeric(15,2),
  ADD COLUMN IF NOT EXISTS id_especie_cobranca      numeric(10),
  ADD COLUMN IF NOT EXISTS sequencial_titulo_gerado numeric(12),
  ADD COLUMN IF NOT EXISTS data_base                timestamp(0);
CREATE INDEX IF NOT EXISTS serasa_pefin_item_remessa ON zorva_fin.serasa_pefin_item (id_serasa_pefin);

-- The titles an item groups.
CREATE TABLE IF NOT EXISTS zorva_fin.serasa_pefin_item_documento (
  id_serasa_pefin_item_documento numeric(12) PRIMARY KEY,
  id_serasa_pefin_item           numeric(12) NOT NULL,
  sequencial_titulo_receber      numeric(12) NOT NULL
);
CREATE INDEX IF NOT EXISTS serasa_pefin_item_documento_titulo
  ON zorva_fin.serasa_pefin_item_documento (sequencial_titulo_receber);
CREATE INDEX IF NOT EXISTS serasa_pefin_item_documento_item
  ON zorva_fin.serasa_pefin_item_documento (id_serasa_pefin_item);

-- The receivable title an item's slip is drawn from: the item's company, debtor, document and
-- bank numbers, dates, amount and collection type (with its bank), created under the item's row
-- lock and recorded in the item's SEQUENCIAL_TITULO_GERADO. Its key is returned.
CREATE OR REPLACE FUNCTION zorva_fin.pkg_serasa_pefin_item__gera_boleto_pefin(p_id_serasa_pefin_item numeric)
RETURNS numeric
LANGUAGE plpgsql AS $$
DECLARE
  v_item   record;
  v_titulo numeric;
BEGIN
  SELECT i.*, ec.codigo_banco AS banco_cobranca
    INTO v_item
    FROM zorva_fin.serasa_pefin_item i
    LEFT JOIN zorva_fin.especie_cobranca ec ON ec.id_especie_cobranca = i.id_especie_cobranca
   WHERE i.id_serasa_pefin_item = p_id_serasa_pefin_item
     FOR UPDATE OF i;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Item % da remessa Serasa/PEFIN não encontrado.', p_id_serasa_pefin_item;
  END IF;
  IF v_item.tipo_comunicacao IS DISTINCT FROM 'B' THEN
    RAISE EXCEPTION 'O item % da remessa Serasa/PEFIN não é comunicado por boleto.', p_id_serasa_pefin_item;
  END IF;
  v_titulo := nextval('zorva_fin.sq_titulo_receber');
  INSERT INTO zorva_fin.titulo_receber
    (sequencial_titulo_receber, codigo_empresa, codigo_empresa_local, numero_titulo, numero_titulo_banco,
     codigo_cliente, id_especie_cobranca, codigo_banco, data_emissao, data_vencimento_original, data_vencimento,
     valor, usuario_criacao, data_criacao)
  VALUES (v_titulo, v_item.codigo_empresa, v_item.codigo_empresa, v_item.numero_titulo, v_item.numero_titulo_banco,
          v_item.codigo_cliente, v_item.id_especie_cobranca, v_item.banco_cobranca, v_item.data_emissao,
          v_item.data_vencimento, v_item.data_vencimento, v_item.valor_boleto, upper(session_user::text),
          localtimestamp(0));
  UPDATE zorva_fin.serasa_pefin_item SET sequencial_titulo_gerado = v_titulo
   WHERE id_serasa_pefin_item = p_id_serasa_pefin_item;
  RETURN v_titulo;
END
$$;

-- A comment of a title not yet stored.
INSERT INTO zorva.mensagem_erro (tipo, chave, mensagem)
VALUES ('R', 'comentario_titulo_receber_sequencial_titulo_receber_fkey',
        'Grave o título antes de registrar um comentário de acompanhamento.')
ON CONFLICT (tipo, chave) DO NOTHING;
