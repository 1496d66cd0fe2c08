-- Settling receivable titles by post-dated cheques in the demo plant: the cheque type takes its
-- cheques into the plant's movement account (another may be chosen) and the installation works
-- with a cheque reader. The demo workstation has no row of peripheral parameters (the payable
-- modality's barcode scanner would open a port for one), so no port is opened: the barcode field
-- opens to typing with its button, as for a reader that types the line.
UPDATE zorva_fin.tipo_baixa SET sequencial_conta_corrente = 601, permite_alterar_conta = 1
 WHERE codigo_tipo_baixa = 2;
UPDATE zorva.config_zorva SET utiliza_leitor_cheque = 1;
