#include "slip/SlipFiles.h"

#include "core/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::slip {

namespace {

// The folder opened without following a link, and checked on what was opened: a folder of this
// user that no one else may enter. Files are then created relative to this handle, so that the
// folder cannot be swapped for another between the check and the write.
class PastaAberta {
public:
    explicit PastaAberta(const QString &pasta)
    {
        if (!pasta.isEmpty())
            m_fd = ::open(QFile::encodeName(pasta).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        struct stat st {};
        if (m_fd < 0 || fstat(m_fd, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid() ||
            (st.st_mode & 077) != 0)
            throw Exception(
                QStringLiteral("A pasta \"%1\" não é uma pasta só do usuário: o boleto não foi gravado").arg(pasta));
    }
    ~PastaAberta()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    PastaAberta(const PastaAberta &) = delete;
    PastaAberta &operator=(const PastaAberta &) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd = -1;
};

} // namespace

void verificaPastaPropria(const QString &pasta)
{
    const PastaAberta aberta(pasta);
}

QString nomeArquivoValido(const QString &nome)
{
    QString out = nome;
    for (QChar &c : out)
        if (c.unicode() < 32 || c == u'/' || c == u'\\' || c == u'"' || c == u'*' || c == u':' || c == u'<' ||
            c == u'>' || c == u'?' || c == u'|' || c.unicode() == 127)
            c = u'-';
    return out;
}

QString gravaArquivoExclusivo(const QString &pasta, const QString &nome, const QByteArray &conteudo)
{
    const PastaAberta aberta(pasta);
    const QFileInfo info(nomeArquivoValido(nome));
    const QString base = info.completeBaseName();
    const QString ext = info.suffix().isEmpty() ? QString() : QStringLiteral(".") + info.suffix();
    for (int n = 0; n < 1000; ++n) {
        const QString arquivo = n == 0 ? base + ext : QStringLiteral("%1-%2%3").arg(base).arg(n).arg(ext);
        const QByteArray nomeLocal = QFile::encodeName(arquivo);
        const QString caminho = QDir(pasta).filePath(arquivo);
        const int fd =
            ::openat(aberta.fd(), nomeLocal.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST || errno == ELOOP)
                continue; // taken (a link above all): another name
            throw Exception(QStringLiteral("Não foi possível gravar o arquivo %1").arg(caminho));
        }
        qsizetype escrito = 0;
        while (escrito < conteudo.size()) {
            const ssize_t r = ::write(fd, conteudo.constData() + escrito, size_t(conteudo.size() - escrito));
            if (r < 0 && errno == EINTR)
                continue;
            if (r <= 0) {
                ::close(fd);
                ::unlinkat(aberta.fd(), nomeLocal.constData(), 0);
                throw Exception(QStringLiteral("Não foi possível gravar o arquivo %1").arg(caminho));
            }
            escrito += r;
        }
        if (::close(fd) != 0) {
            ::unlinkat(aberta.fd(), nomeLocal.constData(), 0);
            throw Exception(QStringLiteral("Não foi possível gravar o arquivo %1").arg(caminho));
        }
        return caminho;
    }
    throw Exception(QStringLiteral("Não foi possível gravar o arquivo %1 em %2").arg(nome, pasta));
}

} // namespace platform::slip
