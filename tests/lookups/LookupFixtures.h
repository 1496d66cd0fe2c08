#pragma once
// Rows the lookup and filter tests search: six products with a code, a name (one with a quote,
// one with a percent sign), an active flag, a date (one missing) and a value (one missing).
#include "QStringPrinter.h"
#include "TestDatabase.h"
#include "db/Query.h"
#include "ui/ScriptedUi.h"

#include <QDialog>
#include <algorithm>
#include <gtest/gtest.h>

namespace lookups_test {

inline void criaProdutos()
{
    static bool criado = false;
    if (criado)
        return;
    testing_support::TestDatabase::instance().exec(QStringLiteral(
        "create table zorva.produto_teste (codigo integer primary key, nome varchar(40), ativo integer, "
        "  data_cadastro date, valor numeric(12,2));"
        "insert into zorva.produto_teste values "
        "  (1, 'Abacaxi', 1, '2024-01-15', 10.50), (2, 'Banana', 1, '2024-02-01', 3.25),"
        "  (3, 'Bananada', 0, '2024-02-10', 7), (4, 'D''Ávila', 1, '2024-02-11', null),"
        "  (5, '100% Suco', 1, null, 12), (6, 'Caju', 0, '2024-03-01', 1);"
        "grant select on zorva.produto_teste to zorva_user"));
    criado = true;
}

// The values of one column of every row of an open dataset, in dataset order.
inline QStringList coluna(const platform::db::Dataset &ds, const QString &campo)
{
    QStringList out;
    if (!ds.active())
        return out;
    const platform::db::Field &f = ds.fieldByName(campo);
    for (int i = 0; i < ds.recordCount(); ++i)
        out << platform::db::variantToText(ds.valueAt(i, f));
    return out;
}

inline QStringList ordenada(QStringList l)
{
    std::sort(l.begin(), l.end());
    return l;
}

class LookupTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        testing_support::attachLibrary();
        criaProdutos();
    }
    platform::ui::ScriptedUi ui;
};

} // namespace lookups_test
