#pragma once
// The statements of the settlement report of an order: the company's parameters, the advances,
// the main query of layout A (one line per priced group, with the order's deductions, bonuses,
// freight, transit guides and commission on every line) and of layouts B and C (one row per
// priced carcass row with its lot's Funrural and Fundesa and the order's net), and the helper
// queries of their bands. Every amount is computed on the server in exact decimals.
#include <QString>

namespace consultas_relatorio_acerto {

QString SqlParametros();      // ID_ORDEM_COMPRA_GADO: the company's ZORVA_PEC.PARAMETROS
QString SqlParametroCompra(); // CODIGO_EMPRESA: its purchase parameters
QString SqlAdiantamento();    // ID_ORDEM_COMPRA_GADO: the live settlements' advances
QString SqlLotes();           // the lots of key list 1, ascending
QString SqlLotesOrdem();      // ID_ORDEM_COMPRA_GADO: every lot of the order, by id
QString SqlPrimeiroLote();    // ID_ORDEM_COMPRA_GADO: a lot of the order
// ID_ORDEM_COMPRA_GADO, FILTRA_LOTE_ABATE, INFORMA_ADTO, ADIANTAMENTO, ALIQUOTA_FUNRURAL, GRAXARIA
QString SqlRelatorioA();
// the same and IMPRIME_RECIBO_UNICO
QString SqlRelatorioB();
QString SqlAcertoFormaPagamento();    // ID_ORDEM_COMPRA_GADO, FILTRA_LOTE_ABATE
QString SqlContasBancariasEntidade(); // ID_ENTIDADE
QString SqlAcertoContasBancarias();   // ID_ORDEM_COMPRA_GADO
QString SqlPesagemFeto();             // LOTES (array): rows by ID_LOTE_ABATE
QString SqlResumoQualidadeB();        // ORDEM_COMPRA, SEQUENCIAS (array): rows by SEQUENCIA_GRUPO
QString SqlResumoIdadeB();            // the same
QString SqlNotasProdutor();           // ID_ORDEM_COMPRA_GADO, VALOR_ACERTO

} // namespace consultas_relatorio_acerto
