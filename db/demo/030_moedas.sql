-- The other currencies the demo plant pays in, with the index codes of its index table.
INSERT INTO zorva.moeda_extenso VALUES
  (2, 'dólar', 'dólares', 'centavo', 'centavos', 'dólar', 'dólares', 'centavo', 'centavos', 2),
  (3, 'guarani', 'guaranis', NULL, NULL, 'guaraní', 'guaraníes', NULL, NULL, 0);
