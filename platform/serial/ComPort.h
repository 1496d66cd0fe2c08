#pragma once
// The serial-port component of the desktop platform: a port (ComPort: name, rate, data bits, stop
// bits, parity, flow control, the DTR and RTS lines, open and close, its own settings dialog), a
// packet reader on it (ComDataPacket: the bytes between a start and a stop string, each complete
// packet handed to a handler on the user-interface thread) and a lamp lit while the port is open
// (ComLed). Built on Qt SerialPort.
//
// Port names: a device path ("/dev/ttyUSB0") is opened as it stands; a Windows-style "COMn" is the
// device the installation setting ZORVA_PORTA_COMn names, by default /dev/ttyS<n-1>. Linux lines
// have no one and a half stop bits: the port keeps that setting (and reports it) while the line
// uses two. A line signal the device does not take (a pseudo-terminal's DTR and RTS) does not
// fail the opening; a port that cannot be opened or take its rate, bits, parity or stop bits
// raises SerialError, which the callers report with their own messages.
#include "core/Errors.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QWidget>
#include <functional>

class QSerialPort;

namespace platform::serial {

class SerialError : public platform::Exception {
public:
    using platform::Exception::Exception;
};

enum class StopBits { One, OnePointFive, Two };
enum class Parity { None, Even, Odd, Mark, Space };
enum class FlowControl { None, Hardware, Software };

// The device a port name opens ("COM2" by the installation's setting or /dev/ttyS1).
QString deviceOf(const QString &portName);

class ComPort : public QObject {
    Q_OBJECT
public:
    explicit ComPort(QObject *parent = nullptr);
    ~ComPort() override;

    QString port() const { return m_port; }
    void setPort(const QString &name) { m_port = name; }
    int baudRate() const { return m_baud; }
    void setBaudRate(int baud) { m_baud = baud; }
    int dataBits() const { return m_dataBits; } // 5 to 8
    void setDataBits(int bits) { m_dataBits = bits; }
    StopBits stopBits() const { return m_stopBits; }
    void setStopBits(StopBits s) { m_stopBits = s; }
    Parity parity() const { return m_parity; }
    void setParity(Parity p) { m_parity = p; }
    FlowControl flowControl() const { return m_flow; }
    void setFlowControl(FlowControl f) { m_flow = f; }
    bool dtr() const { return m_dtr; }
    void setDtr(bool on) { m_dtr = on; }
    bool rts() const { return m_rts; }
    void setRts(bool on) { m_rts = on; }

    // Opens the port with its settings (raises SerialError); closing a closed port does nothing.
    void open();
    void close();
    bool connected() const;

    // The port's own settings dialog (port, rate, data bits, stop bits, parity, flow control),
    // shown through the UI seam; true when the clerk confirmed it and the settings changed.
    bool setupDialog(QWidget *owner = nullptr);

signals:
    // Bytes that came in (the packet reader takes them).
    void dataReceived(const QByteArray &bytes);
    // The port opened or closed (the lamp follows it).
    void connectedChanged(bool connected);

private:
    void aplica();
    QSerialPort *m_serial;
    QString m_port = QStringLiteral("COM1");
    int m_baud = 9600;
    int m_dataBits = 8;
    StopBits m_stopBits = StopBits::One;
    Parity m_parity = Parity::None;
    FlowControl m_flow = FlowControl::None;
    bool m_dtr = false, m_rts = false;
};

// Complete packets of a port: the bytes after the start string up to the stop string, without
// them. Bytes before a start string are dropped; a packet that grows past maxSize (the
// installation's ZORVA_SERIAL_PACOTE_MAXIMO, 4,096 bytes by default) is dropped and the reader
// waits for the next start or stop string. Packets come on the thread the port lives on.
class ComDataPacket : public QObject {
    Q_OBJECT
public:
    explicit ComDataPacket(QObject *parent = nullptr);

    // Takes over the port's incoming bytes (a port has one reader).
    void setComPort(ComPort *port);
    QByteArray startString;
    QByteArray stopString;
    int maxSize;
    std::function<void(const QByteArray &packet)> onPacket;

    // What the port delivered (the reader's own input; tests may feed it directly).
    void feed(const QByteArray &bytes);
    void reset();

private:
    QByteArray m_buffer;
    bool m_inPacket = false;
    bool m_discarding = false;
};

// A lamp: lit (green) while its port is open.
class ComLed : public QWidget {
    Q_OBJECT
public:
    explicit ComLed(QWidget *parent = nullptr, const QString &name = {});
    void setComPort(ComPort *port);
    bool isLit() const { return m_lit; }
    void setLit(bool on);
    std::function<void(bool lit)> onChange;
    QSize sizeHint() const override { return {16, 16}; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    bool m_lit = false;
};

} // namespace platform::serial
