#pragma once
// The rows a record keeps beside itself in a grid of its detail window, each written at once:
// the write of one posted or deleted row in a transaction of its own, the cursor put on a column,
// and the ICMS history cell that the category details' adjustment grids share.
#include "db/Query.h"

#include <QString>
#include <QVariant>
#include <functional>

namespace platform::controls {
class DBGrid;
}

// Writes the row just posted or deleted, in a transaction of its own. When the database refuses
// it the cached change is dropped, so the grid never shows a row the database does not hold.
void GravaLinhaAgora(platform::db::Dataset &ds);

// GravaLinhaAgora for rows the database keeps unique by the rule (index or constraint) `regra`:
// when another row took the same place first, `recusa` shows the window's own refusal (and
// aborts) instead of the database's message.
void GravaLinhaUnica(platform::db::Dataset &ds, const char *regra, const std::function<void()> &recusa);

// Focuses the grid (through the pages that hold it) with the cursor in the column of the field.
void FocaColunaGrade(platform::controls::DBGrid *grade, const char *coluna);

// The ICMS histories' search: code, description, sub-item and legal grounds, by description.
QString SqlPesquisaHistoricoIcms();

// Writes a chosen history and its description into the row (put into edit when needed).
void EscolheHistoricoIcms(platform::db::Query &q, const QVariant &id);

// A history typed into the cell: empty clears history and description; the row's own history
// retyped leaves the row as it is; another is looked up and its description written, or refused
// with its warning (the description cleared, `focaCelula` run, the typed value not taken).
void ValidaHistoricoIcms(platform::db::Query &q, QVariant &Value, const std::function<void()> &focaCelula);
