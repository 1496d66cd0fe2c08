-- E-document manager parameters of both demo companies (invented group, user
-- and a demo password) pointing at a loopback port nobody listens on, so a
-- registry query of the demo ends as "could not verify"; customers with CNPJ
-- and state registration; IBGE codes of the demo towns.

INSERT INTO zorva_nfe.parametros (codigo_empresa, edoc_host, edoc_porta, edoc_grupo, edoc_usuario, edoc_senha)
VALUES
  (1, '127.0.0.1', '1', 'GRUPO-DEMO-CAPIM', 'edoc.demo', 'senha-demo'),
  (2, '127.0.0.1', '1', 'GRUPO-DEMO-SERRA', 'edoc.demo', 'senha-demo');

-- Agropecuária Três Veredas has two state registrations at the registry; the
-- customer row holds the second one.
INSERT INTO zorva_fin.cliente (codigo_cliente, razao_social, uf, cgc, inscricao_estadual) VALUES
  (5001, 'Agropecuária Três Veredas Ltda', 'MS', '90.845.205/0001-60', '28.417.552-0'),
  (5002, 'Distribuidora de Carnes Pantanal Ltda', 'MS', '31.472.806/0001-07', '28.330.114-9'),
  (5003, 'Açougue e Mercearia Boa Vista Ltda', 'GO', '62.118.930/0001-44', '10.447.215-6');

UPDATE zorva_fin.cidade c
   SET codigo_municipio_ibge = i.ibge
  FROM (VALUES (1, 5002704), (2, 5007208), (3, 5001102), (4, 5002605), (5, 5001508),
               (6, 5218805), (7, 5211909), (8, 5213103), (9, 5213756), (10, 5003306)) AS i (id, ibge)
 WHERE c.id_cidade = i.id;
