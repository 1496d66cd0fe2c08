-- Converting receivable titles into promissory notes in the demo plant: the promissory-note
-- species "NPR", the customers' addresses and state registrations the notes print, and two open
-- titles of the butcher's shop Boa Vista (61212/1 of 1.640,25 and D-0421 of 1.315,50, keys 7720
-- and 7730, booked on "Receita de venda de miúdos") ready to be converted with the type 6.

INSERT INTO zorva_fin.especie_titulo (sequencial_especie_titulo, codigo_especie, descricao)
VALUES (22, 'NPR', 'Nota promissória de conversão');

UPDATE zorva_fin.cliente
   SET endereco = v.endereco, numero = v.numero, bairro = v.bairro, cidade = v.cidade, uf = v.uf,
       inscricao_estadual = v.ie
  FROM (VALUES (5002, 'Avenida Afonso Pena', '4180', 'Centro', 'Campo Grande', 'MS', '28.341.906-2'),
               (5003, 'Rua Treze de Maio', '915', 'Vila Boa Vista', 'Campo Grande', 'MS', '28.517.330-4'),
               (5011, 'Avenida Presidente Vargas', '2200', 'Setor Central', 'Rio Verde', 'GO', '10.442.718-9'),
               (5012, 'Rua Marechal Rondon', '77', 'Jardim dos Estados', 'Campo Grande', 'MS', '28.660.451-7'))
       AS v(codigo, endereco, numero, bairro, cidade, uf, ie)
 WHERE cliente.codigo_cliente = v.codigo;

-- The butcher's shop's 61212/1 and D-0421 are booked on the sale of offal, a revenue.
UPDATE zorva_fin.titulo_receber SET codigo_empenho = 3110301, codigo_representante = 82
 WHERE sequencial_titulo_receber IN (7720, 7730);
