#pragma once
// The mapping lists of the cattle-traceability service ECOTRACE: the columns of the slaughter
// schedule, producer invoices, carcass weighings and classification datasets and the names the
// service expects for them. Built when the library loads and freed when it unloads; read-only
// in between (nullptr outside that time). A column name of one blank marks a service field that
// no dataset column feeds.
#include "U_DeDadosParaJSON.h"

extern const TListaMapeamento *ListaEscalaAbateECOTRACE;
extern const TListaMapeamento *ListaNotasProdutorECOTRACE;
extern const TListaMapeamento *ListaClassificacaoCarcacaECOTRACE;
extern const TListaMapeamento *ListaPesagemLoteECOTRACE;
extern const TListaMapeamento *ListaPesagemECOTRACE;
extern const TListaMapeamento *ListaCarcacaLoteECOTRACE;
extern const TListaMapeamento *ListaFornecedorLoteECOTRACE;
extern const TListaMapeamento *ListaLadoCarcacaECOTRACE;

// Unit initialization and finalization (U_Globais).
void CriaListasECOTRACE();
void LiberaListasECOTRACE();
