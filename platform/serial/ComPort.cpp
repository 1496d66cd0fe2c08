#include "serial/ComPort.h"

#include "ui/UiSeam.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPainter>
#include <QRegularExpression>
#include <QSerialPort>
#include <QSerialPortInfo>

#include <termios.h>

namespace platform::serial {

namespace {

int bufferMaximo()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("ZORVA_SERIAL_PACOTE_MAXIMO", &ok);
    return ok && n > 0 ? n : 4096;
}

QSerialPort::DataBits bitsDe(int bits)
{
    switch (bits) {
    case 5: return QSerialPort::Data5;
    case 6: return QSerialPort::Data6;
    case 7: return QSerialPort::Data7;
    default: return QSerialPort::Data8;
    }
}

QSerialPort::Parity paridadeDe(Parity p)
{
    switch (p) {
    case Parity::Even: return QSerialPort::EvenParity;
    case Parity::Odd: return QSerialPort::OddParity;
    case Parity::Mark: return QSerialPort::MarkParity;
    case Parity::Space: return QSerialPort::SpaceParity;
    case Parity::None: break;
    }
    return QSerialPort::NoParity;
}

QSerialPort::FlowControl fluxoDe(FlowControl f)
{
    switch (f) {
    case FlowControl::Hardware: return QSerialPort::HardwareControl;
    case FlowControl::Software: return QSerialPort::SoftwareControl;
    case FlowControl::None: break;
    }
    return QSerialPort::NoFlowControl;
}

} // namespace

QString deviceOf(const QString &portName)
{
    static const QRegularExpression com(QStringLiteral("^COM([0-9]+)$"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = com.match(portName.trimmed());
    if (!m.hasMatch())
        return portName.trimmed();
    const int n = m.captured(1).toInt();
    const QString configurado = qEnvironmentVariable(qPrintable(QStringLiteral("ZORVA_PORTA_COM%1").arg(n)));
    if (!configurado.trimmed().isEmpty())
        return configurado.trimmed();
    return QStringLiteral("/dev/ttyS%1").arg(qMax(n - 1, 0));
}

ComPort::ComPort(QObject *parent) : QObject(parent), m_serial(new QSerialPort(this))
{
    QObject::connect(m_serial, &QSerialPort::readyRead, this, [this] { emit dataReceived(m_serial->readAll()); });
    QObject::connect(m_serial, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) {
        // A device that went away closes the port (and puts the lamp out).
        if (e == QSerialPort::ResourceError && m_serial->isOpen())
            close();
    });
}

ComPort::~ComPort()
{
    if (m_serial->isOpen())
        m_serial->close();
}

bool ComPort::connected() const
{
    return m_serial->isOpen();
}

void ComPort::aplica()
{
    const auto falha = [this](const QString &oque) {
        const QString erro = m_serial->errorString();
        m_serial->close();
        throw SerialError(QStringLiteral("Não foi possível configurar %1 da porta %2: %3").arg(oque, m_port, erro));
    };
    if (!m_serial->setBaudRate(m_baud))
        falha(QStringLiteral("a velocidade"));
    if (!m_serial->setDataBits(bitsDe(m_dataBits)))
        falha(QStringLiteral("os bits de dados"));
    if (!m_serial->setParity(paridadeDe(m_parity)))
        falha(QStringLiteral("a paridade"));
    // One and a half stop bits do not exist on these lines: two are used.
    if (!m_serial->setStopBits(m_stopBits == StopBits::One ? QSerialPort::OneStop : QSerialPort::TwoStop))
        falha(QStringLiteral("os bits de parada"));
    if (!m_serial->setFlowControl(fluxoDe(m_flow)))
        falha(QStringLiteral("o controle de fluxo"));
    // A line that ignores a character size, parity or stop bits it does not take (some
    // pseudo-terminals) is a refusal too: what the line holds is read back.
    termios linha{};
    if (tcgetattr(int(m_serial->handle()), &linha) == 0) {
        const tcflag_t tamanhos[] = {CS5, CS6, CS7, CS8};
        if ((linha.c_cflag & CSIZE) != tamanhos[qBound(5, m_dataBits, 8) - 5])
            falha(QStringLiteral("os bits de dados"));
        if (bool(linha.c_cflag & PARENB) != (m_parity != Parity::None))
            falha(QStringLiteral("a paridade"));
        if (bool(linha.c_cflag & CSTOPB) != (m_stopBits != StopBits::One))
            falha(QStringLiteral("os bits de parada"));
    }
    // Line signals the device does not take are left as they are.
    if (m_flow != FlowControl::Hardware)
        m_serial->setRequestToSend(m_rts);
    m_serial->setDataTerminalReady(m_dtr);
    m_serial->clearError();
}

void ComPort::open()
{
    if (m_serial->isOpen())
        return;
    m_serial->setPortName(deviceOf(m_port));
    if (!m_serial->open(QIODevice::ReadWrite))
        throw SerialError(QStringLiteral("Não foi possível abrir a porta %1: %2").arg(m_port, m_serial->errorString()));
    aplica();
    emit connectedChanged(true);
}

void ComPort::close()
{
    if (!m_serial->isOpen())
        return;
    m_serial->close();
    emit connectedChanged(false);
}

bool ComPort::setupDialog(QWidget *owner)
{
    QDialog d(owner);
    d.setObjectName(QStringLiteral("ComPortSetup"));
    d.setWindowTitle(QStringLiteral("Configuração da Porta Serial"));
    auto *form = new QFormLayout(&d);
    auto combo = [&d](const char *nome, const QStringList &itens, const QString &atual) {
        auto *c = new QComboBox(&d);
        c->setObjectName(QString::fromLatin1(nome));
        c->addItems(itens);
        c->setEditable(QLatin1String(nome) == QLatin1String("Porta"));
        c->setCurrentText(atual);
        return c;
    };
    QStringList portas;
    for (int i = 1; i <= 8; ++i)
        portas << QStringLiteral("COM%1").arg(i);
    for (const QSerialPortInfo &p : QSerialPortInfo::availablePorts())
        portas << p.systemLocation();
    const QStringList velocidades{QStringLiteral("1200"),  QStringLiteral("2400"),  QStringLiteral("4800"),
                                  QStringLiteral("9600"),  QStringLiteral("19200"), QStringLiteral("38400"),
                                  QStringLiteral("57600"), QStringLiteral("115200")};
    const QStringList paradas{QStringLiteral("1"), QStringLiteral("1,5"), QStringLiteral("2")};
    const QStringList paridades{QStringLiteral("Nenhuma"), QStringLiteral("Par"), QStringLiteral("Ímpar"),
                                QStringLiteral("Marca"), QStringLiteral("Espaço")};
    const QStringList fluxos{QStringLiteral("Nenhum"), QStringLiteral("Hardware"), QStringLiteral("Software")};
    QComboBox *porta = combo("Porta", portas, m_port);
    QComboBox *velocidade = combo("Velocidade", velocidades, QString::number(m_baud));
    QComboBox *bits =
        combo("BitsDados", {QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8")},
              QString::number(m_dataBits));
    QComboBox *parada = combo("BitsParada", paradas, paradas.value(int(m_stopBits)));
    QComboBox *paridade = combo("Paridade", paridades, paridades.value(int(m_parity)));
    QComboBox *fluxo = combo("ControleFluxo", fluxos, fluxos.value(int(m_flow)));
    form->addRow(QStringLiteral("Porta"), porta);
    form->addRow(QStringLiteral("Velocidade"), velocidade);
    form->addRow(QStringLiteral("Bits de dados"), bits);
    form->addRow(QStringLiteral("Bits de parada"), parada);
    form->addRow(QStringLiteral("Paridade"), paridade);
    form->addRow(QStringLiteral("Controle de fluxo"), fluxo);
    auto *botoes = new QDialogButtonBox(&d);
    botoes->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    QObject::connect(botoes, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(botoes, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    form->addRow(botoes);
    if (platform::ui::seam().execModal(d) != QDialog::Accepted)
        return false;
    m_port = porta->currentText().trimmed();
    m_baud = velocidade->currentText().toInt();
    m_dataBits = bits->currentText().toInt();
    m_stopBits = StopBits(qMax(0, parada->currentIndex()));
    m_parity = Parity(qMax(0, paridade->currentIndex()));
    m_flow = FlowControl(qMax(0, fluxo->currentIndex()));
    return true;
}

// ---- ComDataPacket ------------------------------------------------------------------------------

ComDataPacket::ComDataPacket(QObject *parent) : QObject(parent), maxSize(bufferMaximo()) {}

void ComDataPacket::setComPort(ComPort *port)
{
    QObject::connect(port, &ComPort::dataReceived, this, [this](const QByteArray &b) { feed(b); });
}

void ComDataPacket::reset()
{
    m_buffer.clear();
    m_inPacket = false;
    m_discarding = false;
}

void ComDataPacket::feed(const QByteArray &bytes)
{
    m_buffer += bytes;
    for (;;) {
        if (m_discarding) {
            // After an overflow: the next start string begins a packet, a stop string ends the
            // dropped one.
            const qsizetype inicio = startString.isEmpty() ? -1 : m_buffer.indexOf(startString);
            const qsizetype fim = stopString.isEmpty() ? -1 : m_buffer.indexOf(stopString);
            if (inicio < 0 && fim < 0) {
                const qsizetype guarda = qMax(startString.size(), stopString.size()) - 1;
                m_buffer = guarda > 0 ? m_buffer.right(qMin<qsizetype>(guarda, m_buffer.size())) : QByteArray();
                return;
            }
            m_discarding = false;
            if (inicio >= 0 && (fim < 0 || inicio < fim)) {
                m_buffer.remove(0, inicio + startString.size());
                m_inPacket = true;
            } else {
                m_buffer.remove(0, fim + stopString.size());
                m_inPacket = startString.isEmpty();
            }
            continue;
        }
        if (!m_inPacket) {
            if (startString.isEmpty()) {
                m_inPacket = true;
            } else {
                const qsizetype inicio = m_buffer.indexOf(startString);
                if (inicio < 0) {
                    // Bytes before a start string are dropped (a start string's beginning kept).
                    const qsizetype guarda = startString.size() - 1;
                    m_buffer = m_buffer.right(qMin<qsizetype>(guarda, m_buffer.size()));
                    return;
                }
                m_buffer.remove(0, inicio + startString.size());
                m_inPacket = true;
            }
        }
        const qsizetype fim = stopString.isEmpty() ? -1 : m_buffer.indexOf(stopString);
        if (fim < 0) {
            if (m_buffer.size() > maxSize) {
                m_buffer.clear();
                m_inPacket = false;
                m_discarding = true;
            }
            return;
        }
        const QByteArray pacote = m_buffer.left(fim);
        m_buffer.remove(0, fim + stopString.size());
        m_inPacket = false;
        if (pacote.size() <= maxSize && onPacket)
            onPacket(pacote);
    }
}

// ---- ComLed -------------------------------------------------------------------------------------

ComLed::ComLed(QWidget *parent, const QString &name) : QWidget(parent)
{
    setObjectName(name);
    setFixedSize(16, 16);
}

void ComLed::setComPort(ComPort *port)
{
    setLit(port->connected());
    QObject::connect(port, &ComPort::connectedChanged, this, [this](bool on) { setLit(on); });
}

void ComLed::setLit(bool on)
{
    if (on == m_lit)
        return;
    m_lit = on;
    update();
    if (onChange)
        onChange(on);
}

void ComLed::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(60, 60, 60));
    p.setBrush(m_lit ? QColor(0, 190, 0) : QColor(0, 70, 0));
    p.drawEllipse(rect().adjusted(2, 2, -2, -2));
}

} // namespace platform::serial
