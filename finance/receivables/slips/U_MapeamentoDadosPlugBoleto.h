#pragma once
// The request bodies of the outside slip registration service built from query rows through
// mapping lists: each item names a column, the JSON key it feeds and the JSON type of its value.
// The two lists of the service (the registration request's 58 items and the print request's one)
// are built when the library loads and freed when it unloads; read-only in between (nullptr
// outside that time).
#include "U_DeDadosParaJSON.h"

#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>

namespace platform::db {
class Dataset;
class Field;
class Query;
} // namespace platform::db

extern const TListaMapeamento *ListaMapeamentoBoleto;
extern const TListaMapeamento *ListaMapeamentoImpressao;

// Unit start-up and shutdown (the library's load and unload).
void CriaListasPlugBoleto();
void LiberaListasPlugBoleto();

// The JSON array of one object per row of `ATitulos` (walked from its first row), each with the
// keys of `AMapeamento` and the title's message keys from `AObservacao` (when given). Empty when
// there is no `ATitulos`. Non-ASCII characters stay as themselves (UTF-8 text).
QString MontarJSONBoletos(platform::db::Dataset *ATitulos, const TListaMapeamento &AMapeamento,
                          platform::db::Query *AObservacao);
// The JSON object of the current row of `ATitulos` with the keys of `AMapeamento`, and "Boletos"
// holding the texts of `AIds`. Empty when there is no `ATitulos`.
QString MontarJSONImpressao(platform::db::Dataset *ATitulos, const TListaMapeamento &AMapeamento,
                            const QStringList &AIds);

namespace mapeamento_plug_boleto {
// The object of the current row with the list's keys, in list order.
nlohmann::ordered_json ObjetoDaLinha(const platform::db::Dataset &linha, const TListaMapeamento &mapeamento);
// The ordinary text form of a column: numbers with the decimal comma and no grouping, dates as
// "dd/mm/yyyy" followed by the time when it is not midnight.
QString TextoDaColuna(const platform::db::Field &campo);
// A numeric column with decimals (exact or floating) counts as floating-point; one without
// decimals and the integer types as integer.
bool ColunaFracionaria(const platform::db::Field &campo);
bool ColunaInteira(const platform::db::Field &campo);
} // namespace mapeamento_plug_boleto
