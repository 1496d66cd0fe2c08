#pragma once
// An installation setting (an environment variable) for the scope of a test, put back as it was
// afterwards.
#include <QByteArray>
#include <QtGlobal>

namespace testing_support {

class Ambiente {
public:
    Ambiente(const char *nome, const QByteArray &valor)
        : m_nome(nome), m_antes(qgetenv(nome)), m_tinha(qEnvironmentVariableIsSet(nome))
    {
        qputenv(nome, valor);
    }
    ~Ambiente()
    {
        if (m_tinha)
            qputenv(m_nome, m_antes);
        else
            qunsetenv(m_nome);
    }
    Ambiente(const Ambiente &) = delete;
    Ambiente &operator=(const Ambiente &) = delete;

private:
    const char *m_nome;
    QByteArray m_antes;
    bool m_tinha;
};

} // namespace testing_support
