-- Demo of the weighing slip. The installation prints the default slip in its plain variant
-- (neither configuration column names a layout). The lot of order 2 (received and released for
-- billing today: 22 "Vaca Gorda" and 8 "Novilha" carcasses) shows what the slip prints besides
-- plain weighings: the heifers are weighed whole, some cows were bruised on side B only,
-- three heads were slaughtered under sanitary rules and the lot carries a long observation.

UPDATE zorva.config_zorva SET layout_romaneio_ordem_compra = NULL, layout_pesagem_carcaca = NULL;

UPDATE zorva_pec.especie_gado SET pesagem = 'U' WHERE id_especie_gado = 3;

UPDATE zorva_pec.lote_abate
   SET observacoes = 'Duas vacas e uma novilha seguiram para o abate sanitário, por suspeitas de '
                     || 'tuberculose; hematomas na banda B de algumas vacas, anotados pela inspeção.'
 WHERE id_ordem_compra_gado = 2;

-- Side B of every fifth cow that was not reclassified: bruised (typification 55) and of scant fat.
UPDATE zorva_pec.carcaca_pesagem c
   SET id_tipificacao_gado_b = 55, id_qualidade_carcaca_b = 22
  FROM zorva_pec.lote_abate l
 WHERE l.id_lote_abate = c.id_lote_abate
   AND l.id_ordem_compra_gado = 2
   AND c.id_especie_gado = 2
   AND c.id_tipificacao_gado = 54
   AND c.carcaca1 % 10 = 1;

INSERT INTO zorva_pec.abate_sanitario (
  id_abate_sanitario, id_lote_abate, id_especie_gado, id_qualidade_carcaca, id_tipificacao_gado, peso_medio)
SELECT nextval('zorva_pec.sq_abate_sanitario'), l.id_lote_abate, s.especie, 24, 54, s.peso
  FROM zorva_pec.lote_abate l
 CROSS JOIN (VALUES (2, 228.5), (2, 241.0), (3, 206.0)) AS s (especie, peso)
 WHERE l.id_ordem_compra_gado = 2;

-- The lot of order 24 (150 "Boi Gordo" carcasses, slaughtered yesterday) shows the slips that
-- sort carcasses by quality and condemnation and those that print the slaughter order and the
-- weights after the discount: the carcasses are of 'NORMAL', 'REGULAR' or 'FRACO' finish, one
-- was condemned 'TF' and one 'CONSERVA', every sixth lost 2.5 % of its weight and three
-- carcasses have no slaughter record.
-- The lot's 28 weighings of the demo's generation, and 122 more weighed after them.
INSERT INTO zorva_pec.carcaca_pesagem (
  id_carcaca_pesagem, id_lote_abate, id_especie_gado, carcaca1, carcaca2, peso1, peso2,
  id_classificacao_pesagem, id_tipificacao_gado, id_qualidade_carcaca, origem, modificado, data_pesagem, usuario)
SELECT u.ultima + g, u.id_lote_abate, 1, u.numero + 2 * g - 1, u.numero + 2 * g,
       140 + (g * 7) % 31, 138 + (g * 11) % 29,
       (SELECT k.id_classificacao_pesagem FROM zorva_pec.classificacao_pesagem k
         WHERE k.codigo_empresa = 2 AND k.id_especie_gado = 1
           AND 278 + (g * 7) % 31 + (g * 11) % 29 BETWEEN k.peso_inicial AND k.peso_final),
       54, 24, NULL, 0, u.data_pesagem + make_interval(secs => g * 50), 'balanca'
  FROM (SELECT c.id_lote_abate, max(c.carcaca2) AS numero, max(c.data_pesagem) AS data_pesagem,
               (SELECT max(id_carcaca_pesagem) FROM zorva_pec.carcaca_pesagem) AS ultima
          FROM zorva_pec.carcaca_pesagem c
          JOIN zorva_pec.lote_abate l ON l.id_lote_abate = c.id_lote_abate
         WHERE l.id_ordem_compra_gado = 24
         GROUP BY c.id_lote_abate) u
 CROSS JOIN generate_series(1, 122) g;
SELECT setval('zorva_pec.sq_carcaca_pesagem', (SELECT max(id_carcaca_pesagem) FROM zorva_pec.carcaca_pesagem)::bigint);

INSERT INTO zorva_pec.qualidade_carcaca (id_qualidade_carcaca, descricao, sigla) VALUES
  (26, 'NORMAL', 'N'), (27, 'REGULAR', 'R'), (28, 'FRACO', 'F');
INSERT INTO zorva_pec.tipificacao_gado (id_tipificacao_gado, descricao, sigla, desconto, graxaria, condenacao) VALUES
  (58, 'TF', 'TF', 10, 0, 1), (59, 'CONSERVA', 'CV', 20, 1, 1);

UPDATE zorva_pec.carcaca_pesagem c
   SET id_qualidade_carcaca = CASE WHEN x.n % 7 = 0 THEN 27 WHEN x.n % 11 = 0 THEN 28 ELSE 26 END,
       id_tipificacao_gado = CASE x.n WHEN 20 THEN 58 WHEN 40 THEN 59 ELSE c.id_tipificacao_gado END,
       percentual_desconto_peso = CASE WHEN x.n % 6 = 0 THEN 2.5 END
  FROM (SELECT c2.id_carcaca_pesagem, row_number() OVER (ORDER BY c2.id_carcaca_pesagem) AS n
          FROM zorva_pec.carcaca_pesagem c2
          JOIN zorva_pec.lote_abate l ON l.id_lote_abate = c2.id_lote_abate
         WHERE l.id_ordem_compra_gado = 24) x
 WHERE x.id_carcaca_pesagem = c.id_carcaca_pesagem;

INSERT INTO zorva_pec.registro_abate (id_registro_abate, id_lote_abate, id_carcaca_pesagem, sequencia_abate, data)
SELECT nextval('zorva_pec.sq_registro_abate'), x.id_lote_abate, x.id_carcaca_pesagem, x.n, x.data_pesagem
  FROM (SELECT c.id_lote_abate, c.id_carcaca_pesagem, c.data_pesagem,
               row_number() OVER (ORDER BY c.id_carcaca_pesagem) AS n
          FROM zorva_pec.carcaca_pesagem c
          JOIN zorva_pec.lote_abate l ON l.id_lote_abate = c.id_lote_abate
         WHERE l.id_ordem_compra_gado = 24) x
 WHERE x.n NOT IN (15, 75, 140);
