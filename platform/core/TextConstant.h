#pragma once
// A text constant for namespace scope. It is constant-initialised, so no code of it runs when
// the library loads and it holds its text whatever the order in which the units of a library
// are initialised (a QString or QStringList at namespace scope is built by code that may run
// after the load block has already used it). It is a QString wherever one is used.
#include <QString>

namespace platform {

class TextConstant {
public:
    template <qsizetype N>
    constexpr TextConstant(const char16_t (&text)[N]) : m_text(text), m_size(N - 1)
    {
    }
    operator QString() const { return QString::fromRawData(reinterpret_cast<const QChar *>(m_text), m_size); }
    QString toString() const { return *this; }
    constexpr QStringView view() const { return QStringView(m_text, m_size); }

private:
    const char16_t *m_text;
    qsizetype m_size;
};

} // namespace platform
