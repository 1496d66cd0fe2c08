-- The payment lines of a settlement in the demo: company 1 lets its billing clerks change the
-- payable titles of a settlement, so the tab "Pagamento" of the settlement items window adds,
-- changes and deletes the lines of its open settlements.
UPDATE zorva_pec.parametros SET permite_alterar_titulos_fat = 1 WHERE codigo_empresa = 1;
