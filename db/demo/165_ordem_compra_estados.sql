-- Moving the demo orders and the purchase cash: a few holidays of the two companies, the
-- webhook service of the approval document configured but switched off (no address), and the
-- daily purchase cash of both companies with the third working day from today missing.
-- The demo orders cover the situations: 40 is pending with its payment forms at 100 % (ready
-- to close), 31 closed, 32 approved without receptions (it may be modified), 36 cancelled.

INSERT INTO zorva.feriado (id_feriado, codigo_empresa, data, descricao)
SELECT nextval('zorva.sq_feriado'), e.codigo, make_date(extract(year FROM current_date)::int + a.ano, f.mes, f.dia),
       f.descricao
  FROM (VALUES (1), (2)) AS e(codigo)
  CROSS JOIN (VALUES (0), (1)) AS a(ano)
  CROSS JOIN (VALUES (1, 1, 'Confraternização Universal'), (4, 21, 'Tiradentes'), (5, 1, 'Dia do Trabalho'),
                     (9, 7, 'Independência'), (10, 12, 'Nossa Senhora Aparecida'), (11, 2, 'Finados'),
                     (11, 15, 'Proclamação da República'), (12, 25, 'Natal')) AS f(mes, dia, descricao);

INSERT INTO zorva_mat.integracao_api (id_integracao_api, nome, url, usuario, senha)
VALUES (61, 'MorlentaWebhooks', NULL, NULL, NULL);
INSERT INTO zorva_mat.integracao_recurso (id_integracao_recurso, id_integracao_api, nome_recurso, stored_procedure)
VALUES (61, 61, 'OrdemCompraAnimais', 'OrdemCompraAnimais');

UPDATE zorva_pec.especie_gado SET codigo_material_recebimento = 5000 + id_especie_gado
 WHERE codigo_material_recebimento IS NULL;

-- One day without purchase cash: the third working day from today.
DELETE FROM zorva_pec.alcada_compra_diaria a
 WHERE a.codigo_empresa IN (1, 2)
   AND a.data = (SELECT d.dia
                   FROM generate_series(current_date + 1, current_date + 20, interval '1 day') AS d(dia)
                  WHERE zorva.dia_util_empresa(1, d.dia::date)
                  ORDER BY d.dia
                 OFFSET 2 LIMIT 1);
