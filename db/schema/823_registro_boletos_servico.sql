-- Slips registered through the outside slip registration service: the remittance type of a bank
-- account ('PM', 'PA': its slips are registered there), and on the title the remittance type
-- copied from its account when its slip was registered (the service's id of the slip is
-- ID_INTEGRACAO_PLUGBOLETO, 800_titulo_receber.sql).
ALTER TABLE zorva_fin.conta_corrente
  ADD COLUMN IF NOT EXISTS tipo_remessa varchar(2);
ALTER TABLE zorva_fin.titulo_receber
  ADD COLUMN IF NOT EXISTS tipo_remessa varchar(2);
