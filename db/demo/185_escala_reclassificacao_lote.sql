-- Demo of the day's slaughter schedule, the reclassification of a lot's carcasses and the close of
-- its weighing. Today's schedule of "Abate Bovinos" (company 1) holds the ten lots of orders 1 to
-- 8, penned, two of them with the pen keeper's notes; tomorrow's holds the lot of order 14, not
-- penned yet (the one a buyer may still delete). Company 1 asks for the dead animals when a lot's
-- weighing closes and marks them with typifications of their own: the lot of order 7 had one
-- animal dead in transit and one in quarantine, weighed under those typifications and counted so
-- when its weighing closed.

INSERT INTO zorva_pec.tipificacao_gado (id_tipificacao_gado, descricao, sigla, desconto, graxaria, condenacao)
VALUES (60, 'Morto em viagem', 'MV', 100, 1, 1),
       (61, 'Morto no sequestro', 'MS', 100, 1, 1);

UPDATE zorva_pec.parametros
   SET informar_animais_mortos = 1, tipificacao_mortos = 60, tipificacao_sequestro = 61,
       fechamento_escala_abate = 0, utiliza_desclassificacao_banda = 1
 WHERE codigo_empresa = 1;
UPDATE zorva_pec.parametros
   SET tipificacao_mortos = 60, tipificacao_sequestro = 61, utiliza_desclassificacao_banda = 0
 WHERE codigo_empresa = 2;

UPDATE zorva_pec.lote_abate_curral c
   SET observacao = x.observacao
  FROM (VALUES (1, 'dois animais mancando'), (2, 'lote agitado, descanso de 12 h')) AS x (ordem, observacao)
 WHERE c.id_lote_abate_curral = (SELECT min(p.id_lote_abate_curral)
                                   FROM zorva_pec.lote_abate_curral p
                                   JOIN zorva_pec.lote_abate l ON l.id_lote_abate = p.id_lote_abate
                                  WHERE l.id_ordem_compra_gado = x.ordem);

-- Order 7: the heaviest cow but one arrived dead (kept in its pen's dead count), the lightest but
-- one died in quarantine.
UPDATE zorva_pec.lote_abate_curral c
   SET quantidade_morto = 1
  FROM zorva_pec.lote_abate l
 WHERE l.id_lote_abate = c.id_lote_abate
   AND l.id_ordem_compra_gado = 7;

UPDATE zorva_pec.carcaca_pesagem c
   SET id_tipificacao_gado = CASE x.n WHEN 2 THEN 60 ELSE 61 END
  FROM (SELECT p.id_carcaca_pesagem,
               row_number() OVER (ORDER BY p.peso1 + p.peso2 DESC, p.id_carcaca_pesagem) AS n,
               row_number() OVER (ORDER BY p.peso1 + p.peso2, p.id_carcaca_pesagem) AS m
          FROM zorva_pec.carcaca_pesagem p
          JOIN zorva_pec.lote_abate l ON l.id_lote_abate = p.id_lote_abate
         WHERE l.id_ordem_compra_gado = 7) x
 WHERE x.id_carcaca_pesagem = c.id_carcaca_pesagem
   AND (x.n = 2 OR x.m = 2);

UPDATE zorva_pec.lote_abate
   SET qtde_mortos_viagem = 1, qtde_mortos_sequestro = 1
 WHERE id_ordem_compra_gado = 7;
