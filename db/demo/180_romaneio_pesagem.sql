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
