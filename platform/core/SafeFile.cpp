#include "core/SafeFile.h"

#include "core/Errors.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

QString motivo(int erro)
{
    return QString::fromLocal8Bit(std::strerror(erro));
}

[[noreturn]] void falha(const QString &path, int erro)
{
    throw Exception(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(path, motivo(erro)));
}

} // namespace

bool pathTaken(const QString &path)
{
    struct stat st {};
    return !path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

void writeFileReplacing(const QString &path, const QByteArray &bytes, unsigned permissions)
{
    const QFileInfo info(path);
    if (path.isEmpty() || info.fileName().isEmpty())
        throw Exception(QStringLiteral("Nome de arquivo inválido: \"%1\"").arg(path));
    const QByteArray destino = QFile::encodeName(path);
    std::random_device aleatorio;
    QByteArray temporario;
    int fd = -1;
    for (int tentativa = 0; fd < 0 && tentativa < 100; ++tentativa) {
        temporario = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                                       QStringLiteral(".%1.tmp").arg(aleatorio(), 8, 16, QLatin1Char('0')));
        fd = ::open(temporario.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode_t(permissions));
        if (fd < 0 && errno != EEXIST)
            falha(path, errno);
    }
    if (fd < 0)
        falha(path, EEXIST);
    auto desfaz = [&](int erro) {
        ::close(fd);
        ::unlink(temporario.constData());
        falha(path, erro);
    };
    for (qsizetype escrito = 0; escrito < bytes.size();) {
        const ssize_t r = ::write(fd, bytes.constData() + escrito, size_t(bytes.size() - escrito));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            desfaz(r < 0 ? errno : EIO);
        escrito += r;
    }
    if (::close(fd) != 0) {
        const int erro = errno;
        ::unlink(temporario.constData());
        falha(path, erro);
    }
    // rename replaces the entry at the name itself: a link there is gone, its target untouched
    if (::rename(temporario.constData(), destino.constData()) != 0) {
        const int erro = errno;
        ::unlink(temporario.constData());
        falha(path, erro);
    }
}

} // namespace platform
