-- What the weighing slips read besides the carcass weighings.

-- PESAGEM 'U': the species is weighed as one piece (its slips number the carcasses in turn and
-- print one weight).
ALTER TABLE zorva_pec.especie_gado ADD COLUMN IF NOT EXISTS pesagem char(1);

-- The company variant of the default weighing slip: 'LAYOUT_A' .. 'LAYOUT_D', anything else the
-- plain one (compared as written).
ALTER TABLE zorva.config_zorva ADD COLUMN IF NOT EXISTS layout_pesagem_carcaca varchar(20);

-- Animals of a lot slaughtered under sanitary rules, one row per head, weighed as an average.
CREATE TABLE IF NOT EXISTS zorva_pec.abate_sanitario (
  id_abate_sanitario   numeric(12) PRIMARY KEY,
  id_lote_abate        numeric(10) NOT NULL REFERENCES zorva_pec.lote_abate ON DELETE CASCADE,
  id_especie_gado      numeric(10) NOT NULL REFERENCES zorva_pec.especie_gado,
  id_qualidade_carcaca numeric(10) REFERENCES zorva_pec.qualidade_carcaca,
  id_tipificacao_gado  numeric(10) REFERENCES zorva_pec.tipificacao_gado,
  peso_medio           numeric(12,3) NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS abate_sanitario_lote ON zorva_pec.abate_sanitario (id_lote_abate);
CREATE SEQUENCE IF NOT EXISTS zorva_pec.sq_abate_sanitario;

-- The slaughter record of a carcass weighing: its place in the slaughter order and the species,
-- typifications and qualities of both sides as the slaughter floor recorded them.
ALTER TABLE zorva_pec.registro_abate
  ADD COLUMN IF NOT EXISTS id_carcaca_pesagem numeric(12) REFERENCES zorva_pec.carcaca_pesagem ON DELETE CASCADE,
  ADD COLUMN IF NOT EXISTS sequencia_abate    numeric(6),
  ADD COLUMN IF NOT EXISTS id_especie         numeric(10) REFERENCES zorva_pec.especie_gado,
  ADD COLUMN IF NOT EXISTS id_tipificacao     numeric(10) REFERENCES zorva_pec.tipificacao_gado,
  ADD COLUMN IF NOT EXISTS id_tipificacao_b   numeric(10) REFERENCES zorva_pec.tipificacao_gado,
  ADD COLUMN IF NOT EXISTS id_qualidade       numeric(10) REFERENCES zorva_pec.qualidade_carcaca,
  ADD COLUMN IF NOT EXISTS id_qualidade_b     numeric(10) REFERENCES zorva_pec.qualidade_carcaca;
CREATE INDEX IF NOT EXISTS registro_abate_carcaca ON zorva_pec.registro_abate (id_carcaca_pesagem);
