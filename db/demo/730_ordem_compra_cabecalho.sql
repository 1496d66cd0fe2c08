-- The currencies an order may be in: the real and the dollar.
UPDATE zorva.config_zorva SET moeda_nacional = 1, moeda_estrangeira1 = 2, moeda_estrangeira2 = NULL;
