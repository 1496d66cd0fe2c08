#pragma once
// The registry of the program's SQL texts. Every unit that runs SQL keeps its texts as named
// constants (or functions that compose a text from its parts) and registers them in one list,
// at namespace scope of its .cpp:
//
//   namespace {
//   constexpr platform::TextConstant kLeAcerto = uR"SQL(SELECT /*PRG# 3321*/ ...)SQL";
//   const platform::db::SqlUnit kSql({
//       {"kLeAcerto", kLeAcerto},
//       {"SqlAcerto", &TCF_FaturamentoDetalhe::SqlAcerto},
//   });
//   } // namespace
//
// The list names its unit by the file it stands in. The statement check prepares every
// registered text against the schema (each optional block switched as the windows switch it)
// and names the unit and the constant of a text the server refuses; a scan of the sources finds
// SQL that no unit registers.
#include "core/TextConstant.h"

#include <QList>
#include <QString>
#include <initializer_list>
#include <source_location>

namespace platform::db {

// One entry of a unit's list: the constant's name and its text.
class SqlEntry {
public:
    SqlEntry(const char *name, TextConstant text) : m_name(name), m_constant(text) {}
    template <qsizetype N>
    SqlEntry(const char *name, const char16_t (&text)[N]) : m_name(name), m_constant(text)
    {
    }
    // A constant written as UTF-8 text.
    SqlEntry(const char *name, const char *utf8) : m_name(name), m_constant(u""), m_utf8(utf8) {}
    // A text composed by a function of the unit from its parts.
    SqlEntry(const char *name, QString (*compose)()) : m_name(name), m_constant(u""), m_compose(compose) {}

    const char *name() const { return m_name; }
    QString text() const;

private:
    const char *m_name;
    TextConstant m_constant;
    const char *m_utf8 = nullptr;
    QString (*m_compose)() = nullptr;
};

// The list of a unit; made once per unit at namespace scope (see above).
class SqlUnit {
public:
    explicit SqlUnit(std::initializer_list<SqlEntry> entries,
                     std::source_location where = std::source_location::current());
    SqlUnit(const SqlUnit &) = delete;
    SqlUnit &operator=(const SqlUnit &) = delete;
};

// A registered text as the check sees it.
struct RegisteredSql {
    QString unit; // the file's name without its folder and extension ("U_FaturamentoDetalhe")
    QString file; // the file as the compiler named it
    QString name; // the constant or function ("kLeAcerto")
    QString text;
};

// Every text registered in the program so far, in the order the units registered them.
QList<RegisteredSql> registeredSql();

} // namespace platform::db
