// The serial-port component over a pseudo-terminal pair the test makes: the port opens the slave
// side with its settings (read back from the slave's terminal settings), one and a half stop
// bits kept while the line uses two, the packets the test writes on the master side (split over
// writes, two in one write, bytes before the start string, a flood without a stop string), the
// lamp following the port, the "COMn" names and a port that cannot be opened.
#include "PseudoTerminal.h"
#include "serial/ComPort.h"
#include "ui/ScriptedUi.h"

#include <QComboBox>
#include <QDialog>
#include <QTest>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

using namespace platform::serial;

namespace {

using testing_support::Terminal;

// Whether the pseudo-terminal takes these line settings at all (some kernels' pseudo-terminals
// refuse a character size or parity other than their own): the settings put back afterwards.
bool terminalAceita(const Terminal &t, tcflag_t limpa, tcflag_t liga)
{
    termios antes = t.ajustes(), novo = antes;
    novo.c_cflag = (novo.c_cflag & ~limpa) | liga;
    const bool ok = tcsetattr(t.slave, TCSANOW, &novo) == 0 && (t.ajustes().c_cflag & limpa) == liga;
    tcsetattr(t.slave, TCSANOW, &antes);
    return ok;
}

// Rate, data bits, parity, stop bits and flow control read back from the slave's settings; a
// setting the line refuses is the port's error, its opening undone.
TEST(SerialPort, TheSettingsReachTheLine)
{
    Terminal t;
    ASSERT_FALSE(t.nome.isEmpty());
    const struct {
        int baud, bits;
        Parity paridade;
        StopBits parada;
        FlowControl fluxo;
        speed_t velocidade;
        tcflag_t tamanho, paridadeLinha;
        bool duasParadas, rtscts, xon;
    } casos[] = {
        {2400, 8, Parity::None, StopBits::One, FlowControl::None, B2400, CS8, 0, false, false, false},
        {9600, 8, Parity::None, StopBits::Two, FlowControl::Hardware, B9600, CS8, 0, true, true, false},
        {38400, 8, Parity::None, StopBits::OnePointFive, FlowControl::Software, B38400, CS8, 0, true, false, true},
        {19200, 7, Parity::Even, StopBits::One, FlowControl::None, B19200, CS7, PARENB, false, false, false},
        {4800, 5, Parity::Odd, StopBits::One, FlowControl::None, B4800, CS5, PARENB | PARODD, false, false, false},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.baud);
        ComPort p;
        p.setPort(t.nome);
        p.setBaudRate(k.baud);
        p.setDataBits(k.bits);
        p.setParity(k.paridade);
        p.setStopBits(k.parada);
        p.setFlowControl(k.fluxo);
        p.setDtr(true);
        p.setRts(true);
        if (!terminalAceita(t, CSIZE | PARENB | PARODD, k.tamanho | k.paridadeLinha)) {
            EXPECT_THROW(p.open(), SerialError) << "a character size or parity the line refuses";
            EXPECT_FALSE(p.connected());
            continue;
        }
        try {
            p.open();
        } catch (const SerialError &e) {
            FAIL() << "a pseudo-terminal takes no DTR or RTS, and opens: " << e.message().toStdString();
        }
        EXPECT_TRUE(p.connected());
        const termios a = t.ajustes();
        EXPECT_EQ(cfgetospeed(&a), k.velocidade);
        EXPECT_EQ(a.c_cflag & CSIZE, k.tamanho);
        EXPECT_EQ(a.c_cflag & (PARENB | PARODD), k.paridadeLinha);
        EXPECT_EQ(bool(a.c_cflag & CSTOPB), k.duasParadas);
        EXPECT_EQ(bool(a.c_cflag & CRTSCTS), k.rtscts);
        EXPECT_EQ(bool(a.c_iflag & IXON), k.xon);
        EXPECT_EQ(p.stopBits(), k.parada) << "one and a half kept as set";
        p.close();
        EXPECT_FALSE(p.connected());
    }
}

TEST(SerialPort, PacketsComeWholeWithoutTheirDelimiters)
{
    Terminal t;
    ComPort p;
    p.setPort(t.nome);
    ComDataPacket leitor;
    leitor.setComPort(&p);
    leitor.startString = QByteArray("\x02<");
    leitor.stopString = QByteArray(":\x03");
    leitor.maxSize = 64;
    QList<QByteArray> pacotes;
    leitor.onPacket = [&pacotes](const QByteArray &b) { pacotes << b; };
    ComLed lampada;
    QList<bool> mudancas;
    lampada.onChange = [&mudancas](bool on) { mudancas << on; };
    lampada.setComPort(&p);
    EXPECT_FALSE(lampada.isLit());
    p.open();
    EXPECT_TRUE(lampada.isLit());
    {
        termios raw = t.ajustes();
        cfmakeraw(&raw);
        tcsetattr(t.slave, TCSANOW, &raw);
    }

    t.escreve("lixo\x02<237000");
    t.escreve("11<0186:\x03");
    ASSERT_TRUE(QTest::qWaitFor([&] { return pacotes.size() == 1; }, 5000));
    EXPECT_EQ(pacotes[0], QByteArray("23700011<0186")) << "split over writes, bytes before the start dropped";
    t.escreve(QByteArray("\x02<A:\x03\x02<B:\x03"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pacotes.size() == 3; }, 5000));
    EXPECT_EQ(pacotes[1], QByteArray("A"));
    EXPECT_EQ(pacotes[2], QByteArray("B"));
    // A flood without a stop string is dropped; the reader takes the next packet.
    t.escreve(QByteArray("\x02<") + QByteArray(500, '9'));
    t.escreve(QByteArray(300, '9') + ":\x03");
    t.escreve(QByteArray("\x02<C:\x03"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pacotes.size() == 4; }, 5000));
    EXPECT_EQ(pacotes[3], QByteArray("C"));

    p.close();
    EXPECT_FALSE(lampada.isLit());
    EXPECT_EQ(mudancas, (QList<bool>{true, false}));
}

TEST(SerialPort, PortNamesAndFailures)
{
    EXPECT_EQ(deviceOf(QStringLiteral("COM2")), QStringLiteral("/dev/ttyS1"));
    EXPECT_EQ(deviceOf(QStringLiteral("/dev/ttyUSB0")), QStringLiteral("/dev/ttyUSB0"));
    qputenv("ZORVA_PORTA_COM3", "/dev/ttyACM0");
    EXPECT_EQ(deviceOf(QStringLiteral("com3")), QStringLiteral("/dev/ttyACM0"));
    qunsetenv("ZORVA_PORTA_COM3");

    ComPort p;
    p.setPort(QStringLiteral("/dev/porta-que-nao-existe"));
    EXPECT_THROW(p.open(), SerialError);
    EXPECT_FALSE(p.connected());

    // Its own settings dialog, through the UI seam.
    platform::ui::ScriptedUi ui;
    ui.onModal([](QDialog &d) {
        d.findChild<QComboBox *>(QStringLiteral("Velocidade"))->setCurrentText(QStringLiteral("4800"));
        d.findChild<QComboBox *>(QStringLiteral("BitsParada"))->setCurrentIndex(1);
        d.findChild<QComboBox *>(QStringLiteral("Paridade"))->setCurrentIndex(4);
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(p.setupDialog());
    EXPECT_EQ(p.baudRate(), 4800);
    EXPECT_EQ(p.stopBits(), StopBits::OnePointFive);
    EXPECT_EQ(p.parity(), Parity::Space);
    EXPECT_EQ(ui.modalWindows, QStringList{QStringLiteral("ComPortSetup")});
}

} // namespace
