#include "db/SqlText.h"

#include <gtest/gtest.h>

using platform::db::parseParameters;

struct ParamCase {
    const char *sql;
    const char *expected;
    const char *names;
};

class ParameterParsing : public testing::TestWithParam<ParamCase> {};

TEST_P(ParameterParsing, ReplacesNamedParametersOnly)
{
    const auto &c = GetParam();
    const auto parsed = parseParameters(QString::fromUtf8(c.sql));
    EXPECT_EQ(parsed.sql.toStdString(), c.expected);
    EXPECT_EQ(parsed.names.join(u',').toStdString(), c.names);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParameterParsing,
    testing::Values(
        ParamCase{"select * from t where a = :A and b = :b", "select * from t where a = $1 and b = $2", "A,b"},
        // one name used twice (in any case) binds one value
        ParamCase{"where x = :EMP or y = :emp", "where x = $1 or y = $1", "EMP"},
        // a cast is never a parameter
        ParamCase{"select :v::numeric, x::text", "select $1::numeric, x::text", "v"},
        // quoted text and identifiers are left alone
        ParamCase{"select ':no', \"a:b\", 'it''s :x' from t where k = :1", "select ':no', \"a:b\", 'it''s :x' from t where k = $1", "1"},
        // an inactive block writes its parameters with a doubled colon: they stay text
        ParamCase{"select 1 /*B(R) and a = ::P B(R)*/ where c = :C#1", "select 1 /*B(R) and a = ::P B(R)*/ where c = $1", "C#1"},
        ParamCase{"select ':' || :a", "select ':' || $1", "a"}));
