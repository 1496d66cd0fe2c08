#pragma once
// The printout of the accounting-inconsistency list, "Relação Inconsistências Contabilização":
// the company and the period in the header over the column headings, one line per
// inconsistency with its whole description, and the page footer with the printing date and
// the page number.
#include "report/Report.h"

// A report on A4 portrait over `dados` (the list's query). The header labels "L_Empresa" and
// "L_Periodo" receive the company and the period before it prints.
platform::report::Report *CriaRelatorioInconsistencias(QObject *owner, platform::db::Dataset *dados);
