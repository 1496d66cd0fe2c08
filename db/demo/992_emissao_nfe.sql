-- NF-e emission: company 1 emits on the layout 4.00 with its technical responsible (and the hash
-- of its code), company 2 still on 3.10; the invoicing e-mails of two ranchers; the instalments
-- of the note of order 13 (the settlement form's "e&Doc" sends it, demo README); a return note
-- of company 1 that returns an authorised note, and the customers' entities of the load lists.

UPDATE zorva_nfe.parametros
   SET versao_xml = '4.00', cnpj_resp_tecnico = '07364617000135', contato_resp_tecnico = 'Suporte Zorva Sistemas',
       email_resp_tecnico = 'suporte@zorvasistemas.com.br', fone_resp_tecnico = '6733214455',
       id_csrt_resp_tecnico = '01', csrt_resp_tecnico = 'K7PQ2MZR8WXN4TBV6YJC3HDF9LGS5EAU1RQO',
       envia_hash_resp_tecnico = 1
 WHERE codigo_empresa = 1;
UPDATE zorva_nfe.parametros SET versao_xml = '3.10' WHERE codigo_empresa = 2;

INSERT INTO zorva_ven.entidade_email (id_entidade_email, id_entidade, email, tipo_mail) VALUES
  (nextval('zorva_ven.sq_entidade_email'), 101, 'fazenda.saojoao@exemplo.com.br', 'FA'),
  (nextval('zorva_ven.sq_entidade_email'), 101, 'escritorio.prado@exemplo.com.br', 'FA'),
  (nextval('zorva_ven.sq_entidade_email'), 102, 'benedita.fonseca@exemplo.com.br', 'FA');

-- The note of order 13 is paid in two instalments.
INSERT INTO zorva_mat.vencimentos_nota (sequencial_nota_entrada, parcela, data_vencimento, valor)
SELECT ne.sequencial_nota_entrada, p.parcela, date_trunc('day', localtimestamp(0)) + p.dias * interval '1 day',
       round(ne.valor_total * p.fator, 2)
  FROM zorva_mat.nota_entrada ne
 CROSS JOIN (VALUES (1, 30, 0.5), (2, 60, 0.5)) p(parcela, dias, fator)
 WHERE ne.id_nota_fiscal = 1010
ON CONFLICT DO NOTHING;

-- The return note 95004 of the load list 502 returns the authorised note 95003.
INSERT INTO zorva_nfe.nota_fiscal_devolucao (id_nota_fiscal, id_nota_fiscal_devolvida) VALUES (95004, 95003);
UPDATE zorva_nfe.nota_fiscal SET finalidade = 4, natureza_operacao = 'DEVOLUCAO DE VENDA' WHERE id_nota_fiscal = 95004;
