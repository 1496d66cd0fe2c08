#pragma once
// The registry of the program's SQL texts. Every unit that runs SQL keeps its texts as named
// constants (or functions that compose a text from its parts) and registers them in one list,
// at namespace scope of its .cpp:
//
//   namespace {
//   constexpr platform::TextConstant kLeAcerto = uR"SQL(SELECT /*PRG# 3321*/ ...)SQL";
//   } // namespace
//
//   ZORVA_SQL_UNIT({"kLeAcerto", kLeAcerto},
//                  {"SqlAcerto", &TCF_FaturamentoDetalhe::SqlAcerto});
//
// The list names its unit by the file it stands in. It is constant-initialised data that the
// linker gathers into one section of the library (or program), so no code of it runs at load.
// The statement check prepares every registered text against the schema (each optional block
// switched as the windows switch it) and names the unit and the constant of a text the server
// refuses; a scan of the sources finds SQL that no unit registers.
#include "core/TextConstant.h"

#include <QList>
#include <QString>
#include <cstddef>

namespace platform::db {

// One entry of a unit's list: the constant's name and its text.
class SqlEntry {
public:
    constexpr SqlEntry(const char *name, TextConstant text) : m_name(name), m_constant(text) {}
    template <qsizetype N>
    constexpr SqlEntry(const char *name, const char16_t (&text)[N]) : m_name(name), m_constant(text)
    {
    }
    // A constant written as UTF-8 text.
    constexpr SqlEntry(const char *name, const char *utf8) : m_name(name), m_constant(u""), m_utf8(utf8) {}
    // A text composed by a function of the unit from its parts.
    constexpr SqlEntry(const char *name, QString (*compose)()) : m_name(name), m_constant(u""), m_compose(compose) {}

    constexpr const char *name() const { return m_name; }
    QString text() const;

private:
    const char *m_name;
    TextConstant m_constant;
    const char *m_utf8 = nullptr;
    QString (*m_compose)() = nullptr;
};

// What the section holds for one unit: its file and its entries. Records are laid end to end, so
// each is as large as its alignment (no gap between the records of two units).
struct alignas(32) SqlUnitRecord {
    const char *file;
    const SqlEntry *entries;
    std::size_t count;
    const void *reserved = nullptr;
};
static_assert(sizeof(SqlUnitRecord) == 32);

// A registered text as the check sees it.
struct RegisteredSql {
    QString unit; // the file's name without its folder and extension ("U_FaturamentoDetalhe")
    QString file; // the file as the compiler named it
    QString name; // the constant or function ("kLeAcerto")
    QString text;
};

// Every text registered in the library or program that calls it, unit by unit.
QList<RegisteredSql> registeredSql();

} // namespace platform::db

// The unit's list (see above), once per .cpp, at namespace scope.
#define ZORVA_SQL_UNIT(...) ZORVA_SQL_UNIT_IN_(__COUNTER__, __VA_ARGS__)
#define ZORVA_SQL_UNIT_IN_(n, ...) ZORVA_SQL_UNIT_AS_(n, __VA_ARGS__)
#define ZORVA_SQL_UNIT_AS_(n, ...)                                                                                     \
    namespace {                                                                                                        \
    constexpr ::platform::db::SqlEntry zorvaSqlEntries##n[] = {__VA_ARGS__};                                           \
    [[gnu::used, gnu::retain,                                                                                          \
      gnu::section("zorva_sql_units")]] constinit const ::platform::db::SqlUnitRecord zorvaSqlUnit##n{                 \
        __FILE__, zorvaSqlEntries##n, sizeof(zorvaSqlEntries##n) / sizeof(zorvaSqlEntries##n[0])};                     \
    }                                                                                                                  \
    static_assert(true, "")
