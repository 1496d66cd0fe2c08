-- The surcharges of the official price list: an amount per head added, for one day and one
-- cattle species, to the net price-list value when a settlement is recalculated with surcharge.
-- The calculation takes at most one per species and day, so a second one is refused here (two
-- clerks storing one at once get one row).
CREATE SEQUENCE IF NOT EXISTS zorva_pec.sq_acrescimo_pauta;
CREATE TABLE IF NOT EXISTS zorva_pec.acrescimo_pauta (
  id_acrescimo_pauta numeric(10) PRIMARY KEY,
  id_especie_gado    numeric(10) NOT NULL REFERENCES zorva_pec.especie_gado,
  data               timestamp(0) NOT NULL,
  valor_acrescimo    numeric(15,2) NOT NULL DEFAULT 0,
  CONSTRAINT acrescimo_pauta_especie_data UNIQUE (id_especie_gado, data)
);
CREATE INDEX IF NOT EXISTS acrescimo_pauta_data ON zorva_pec.acrescimo_pauta (data);

-- The month of a date in Portuguese capitals, as the ERP's database writes it with its
-- Portuguese month format ("MARÇO").
CREATE OR REPLACE FUNCTION zorva_pec.mes_extenso(p_data timestamp)
RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT (ARRAY['JANEIRO', 'FEVEREIRO', 'MARÇO', 'ABRIL', 'MAIO', 'JUNHO', 'JULHO', 'AGOSTO', 'SETEMBRO',
                'OUTUBRO', 'NOVEMBRO', 'DEZEMBRO'])[extract(month FROM p_data)::int]
$$;

-- The text the error dialog shows for a second surcharge of one species and day.
INSERT INTO zorva.mensagem_erro (tipo, chave, mensagem)
VALUES ('R', 'acrescimo_pauta_especie_data',
        'Já existe um acréscimo desta espécie para este dia! Altere o acréscimo existente.')
ON CONFLICT (tipo, chave) DO NOTHING;
