#pragma once
// The key of a row: the whole numbers that sequences draw and codes hold (ids, codes of
// companies, entities, species). Keys are counted, compared and bound as integers, never as
// floating-point numbers or amounts.
#include <QtGlobal>

namespace platform {

using Id = qint64;

} // namespace platform
