#pragma once
// Records of a dataset as JSON objects, the form the webhook documents take: one pair per
// field in field order, keyed by the field name in lower case. Text gives a string (empty for
// null), numbers give a JSON number (0 for null), date-and-time columns the text
// "yyyy-mm-dd hh:nn:ss" (null for null), date columns "yyyy-mm-dd" (null for null), Booleans
// true or false. Exact values (NUMERIC columns) are written with their exact decimals.
//
// A JSON number of the library's documents never passes through double: NumeroJSON keeps the
// decimal's digits in the tree, and TextoJSON writes the document with them. Documents sent or
// stored are written with TextoJSON (nlohmann's own dump would not know those numbers).
#include "core/Decimal.h"

#include <nlohmann/json.hpp>
#include <string>

namespace platform::db {
class Dataset;
}

// The dataset's current record (the walked one inside a RecordWalk).
nlohmann::ordered_json RegistroParaJSON(const platform::db::Dataset &DataSet);
// Every record of the dataset, in order, as an array (empty for an empty dataset); the cursor
// does not move.
nlohmann::ordered_json RegistrosParaJSON(platform::db::Dataset &DataSet);

// An exact number as a JSON value: a whole value as an integer, any other as its exact decimal
// digits without trailing zeros ("372148.15", "0.00005").
nlohmann::ordered_json NumeroJSON(const platform::Decimal &valor);
// A numeric field's value (0 for null) as NumeroJSON gives it; a float column by its shortest text.
nlohmann::ordered_json NumeroJSON(const QVariant &valor);
// The document as compact JSON text in UTF-8, with the exact numbers as their digits.
std::string TextoJSON(const nlohmann::ordered_json &documento);
