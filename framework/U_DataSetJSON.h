#pragma once
// Records of a dataset as JSON objects, the form the webhook documents take: one pair per
// field in field order, keyed by the field name in lower case. Text gives a string (empty for
// null), numbers give a JSON number (0 for null), date-and-time columns the text
// "yyyy-mm-dd hh:nn:ss" (null for null), date columns "yyyy-mm-dd" (null for null), Booleans
// true or false. Amounts are written with their exact decimals.
#include <nlohmann/json.hpp>

namespace platform::db {
class Dataset;
}

// The dataset's current record (the walked one inside a RecordWalk).
nlohmann::ordered_json RegistroParaJSON(const platform::db::Dataset &DataSet);
// Every record of the dataset, in order, as an array (empty for an empty dataset); the cursor
// does not move.
nlohmann::ordered_json RegistrosParaJSON(platform::db::Dataset &DataSet);
