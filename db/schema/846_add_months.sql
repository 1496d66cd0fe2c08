-- ADD_MONTHS as the ERP's database computes it: the date plus whole months, where the last day of
-- a month gives the last day of the target month and a day the target month lacks becomes its
-- last day (31/01 plus one month is 28/02 or 29/02, 30/04 plus one month is 31/05). PostgreSQL's
-- own month arithmetic keeps the day (30/04 plus one month is 30/05). The time of day is kept.
CREATE OR REPLACE FUNCTION zorva.add_months(p_data timestamp, p_meses integer)
RETURNS timestamp
LANGUAGE sql IMMUTABLE
AS $$
  SELECT CASE
           WHEN p_data IS NULL OR p_meses IS NULL THEN NULL
           WHEN p_data::date = (date_trunc('month', p_data) + interval '1 month - 1 day')::date
             THEN (date_trunc('month', p_data) + make_interval(months => p_meses + 1) - interval '1 day')
                  + (p_data - date_trunc('day', p_data))
           ELSE p_data + make_interval(months => p_meses)
         END;
$$;
