#include "PrintQueue.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QThread>

namespace testing_support {

void PrintQueue::write(const QString &name, const QByteArray &text)
{
    QFile f(m_root + u'/' + name);
    if (f.open(QIODevice::WriteOnly))
        f.write(text);
}

QString PrintQueue::output() const
{
    return m_root + QStringLiteral("/out/job.prn");
}

PrintQueue::PrintQueue()
{
    const QString cupsd = QStringLiteral("/usr/sbin/cupsd");
    if (!QFile::exists(cupsd)) {
        skipReason = QStringLiteral("no print scheduler (cupsd) on this machine");
        return;
    }
    m_root = m_dir.path();
    for (const char *sub : {"spool", "tmp", "cache", "state", "out", "bin/backend"})
        QDir(m_root).mkpath(QString::fromLatin1(sub));
    const auto open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                      QFile::ReadOther | QFile::ExeOther;
    QFile::setPermissions(m_root, open);
    QFile::setPermissions(m_root + QStringLiteral("/out"), QFile::Permissions(0x7777));
    for (const char *sub : {"filter", "daemon", "notifier"})
        QFile::link(QStringLiteral("/usr/lib/cups/") + sub, m_root + QStringLiteral("/bin/") + sub);
    write(QStringLiteral("bin/backend/capture"),
          "#!/bin/sh\n"
          "[ $# -eq 0 ] && { echo 'direct capture \"Unknown\" \"File\"'; exit 0; }\n"
          "out=\"${DEVICE_URI#capture:}\"\n"
          "if [ -n \"$6\" ]; then cat \"$6\" > \"$out\"; else cat > \"$out\"; fi\n");
    QFile::setPermissions(m_root + QStringLiteral("/bin/backend/capture"), open);
    m_socket = m_root + QStringLiteral("/cups.sock");
    write(QStringLiteral("cupsd.conf"),
          ("Listen " + m_socket +
           "\nWebInterface No\nBrowsing No\nDefaultAuthType None\n"
           "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
           "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
              .toUtf8());
    write(QStringLiteral("cups-files.conf"),
          QStringLiteral("ServerRoot %1\nServerBin %1/bin\nRequestRoot %1/spool\nTempDir %1/tmp\n"
                         "CacheDir %1/cache\nStateDir %1/state\nErrorLog %1/error_log\n"
                         "AccessLog %1/access_log\nPageLog %1/page_log\n")
              .arg(m_root)
              .toUtf8());
    m_process.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), m_root + QStringLiteral("/cupsd.conf"),
                            QStringLiteral("-s"), m_root + QStringLiteral("/cups-files.conf")});
    bool listening = false;
    for (int i = 0; i < 100 && !listening && m_process.waitForStarted(5000) && m_process.state() == QProcess::Running;
         ++i) {
        QLocalSocket probe;
        probe.connectToServer(m_socket);
        listening = probe.waitForConnected(100);
        if (!listening)
            QThread::msleep(50);
    }
    if (!listening) {
        skipReason = QStringLiteral("the print scheduler does not run here: ") +
                     QString::fromLocal8Bit(m_process.readAllStandardError());
        m_socket.clear();
        return;
    }
    m_previousServer = qgetenv("CUPS_SERVER");
    qputenv("CUPS_SERVER", m_socket.toUtf8());
    // The driver of the pages queue: a description that takes PDF as it stands.
    write(QStringLiteral("paginas.ppd"),
          "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n*LanguageVersion: English\n"
          "*LanguageEncoding: ISOLatin1\n*PCFileName: \"PAGINAS.PPD\"\n*Manufacturer: \"Teste\"\n"
          "*Product: \"(Paginas)\"\n*ModelName: \"Teste Paginas\"\n*ShortNickName: \"Teste Paginas\"\n"
          "*NickName: \"Teste Paginas\"\n*PSVersion: \"(3010.000) 0\"\n*LanguageLevel: \"3\"\n"
          "*ColorDevice: False\n*DefaultColorSpace: Gray\n*FileSystem: False\n*Throughput: \"1\"\n"
          "*LandscapeOrientation: Plus90\n*TTRasterizer: Type42\n"
          "*cupsFilter2: \"application/pdf application/pdf 0 -\"\n"
          "*OpenUI *PageSize: PickOne\n*DefaultPageSize: A4\n*PageSize A4: \"\"\n*CloseUI: *PageSize\n"
          "*DefaultImageableArea: A4\n*ImageableArea A4: \"0 0 595 842\"\n*DefaultPaperDimension: A4\n"
          "*PaperDimension A4: \"595 842\"\n");
    const QStringList filas[] = {
        {QStringLiteral("-p"), name(), QStringLiteral("-v"), QStringLiteral("capture:") + output(),
         QStringLiteral("-E")},
        {QStringLiteral("-p"), pagesName(), QStringLiteral("-v"), QStringLiteral("capture:") + output(),
         QStringLiteral("-P"), m_root + QStringLiteral("/paginas.ppd"), QStringLiteral("-E")},
    };
    for (const QStringList &fila : filas) {
        QProcess admin;
        admin.start(QStringLiteral("lpadmin"), fila);
        if (!admin.waitForFinished(10000) || admin.exitCode() != 0) {
            skipReason =
                QStringLiteral("no queue could be set up: ") + QString::fromLocal8Bit(admin.readAllStandardError());
            return;
        }
    }
}

PrintQueue::~PrintQueue()
{
    if (m_process.state() == QProcess::Running) {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(2000);
    }
    if (!m_socket.isEmpty()) {
        if (m_previousServer.isEmpty())
            qunsetenv("CUPS_SERVER");
        else
            qputenv("CUPS_SERVER", m_previousServer);
    }
}

void PrintQueue::clear()
{
    QFile::remove(output());
}

QByteArray PrintQueue::printed()
{
    for (int i = 0; i < 200; ++i) {
        QFile f(output());
        if (f.exists() && f.size() > 0) {
            QThread::msleep(100); // let the device finish writing
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }
        QThread::msleep(50);
    }
    return {};
}

int PrintQueue::jobsTaken()
{
    QProcess lpstat;
    lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-o")});
    if (!lpstat.waitForFinished(10000))
        return -1;
    return int(QString::fromLocal8Bit(lpstat.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts).size());
}

QStringList PrintQueue::readable(const QByteArray &job)
{
    QStringList linhas{QString()};
    for (qsizetype i = 0; i < job.size(); ++i) {
        const unsigned char b = job[i];
        QString &l = linhas.last();
        if (b == '\r' && i + 1 < job.size() && job[i + 1] == '\n') {
            linhas << QString();
            ++i;
        } else if (b == 0x1b && i + 1 < job.size()) {
            const char c = job[++i];
            if (c == '$' && i + 2 < job.size()) {
                l += QStringLiteral("[%1]").arg((unsigned char)job[i + 1] + 256 * (unsigned char)job[i + 2]);
                i += 2;
            } else if ((c == 'C' || c == 'W') && i + 1 < job.size()) {
                l += QStringLiteral("<ESC %1 %2>").arg(QLatin1Char(c)).arg(int((unsigned char)job[++i]));
            } else {
                l += QStringLiteral("<ESC %1>").arg(QLatin1Char(c));
            }
        } else if (b < 0x20 || b >= 0x7f) {
            l += QStringLiteral("<%1>").arg(int(b), 2, 16, QLatin1Char('0'));
        } else {
            l += QLatin1Char(char(b));
        }
    }
    return linhas;
}

} // namespace testing_support
