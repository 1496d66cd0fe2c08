#pragma once
// A pseudo-terminal pair, the fake serial peer of the tests: the component under test opens the
// `slave` device by its name, the test writes what a device would send on `master` and reads
// the line settings the component gave the slave side.
#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>

#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace testing_support {

struct Terminal {
    int master = -1, slave = -1;
    QString nome;
    Terminal()
    {
        char buffer[128] = {};
        if (openpty(&master, &slave, buffer, nullptr, nullptr) == 0)
            nome = QString::fromLatin1(buffer);
    }
    ~Terminal()
    {
        if (master >= 0)
            ::close(master);
        if (slave >= 0)
            ::close(slave);
    }
    Terminal(const Terminal &) = delete;
    Terminal &operator=(const Terminal &) = delete;
    void escreve(const QByteArray &b) const { ASSERT_EQ(::write(master, b.constData(), size_t(b.size())), b.size()); }
    termios ajustes() const
    {
        termios t{};
        tcgetattr(slave, &t);
        return t;
    }
};

} // namespace testing_support
