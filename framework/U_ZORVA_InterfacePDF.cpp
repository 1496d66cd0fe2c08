// MesclaPDF of U_ZORVA_Interface, in a file of its own: the PDF library's headers give their
// unit an initialisation at load, so only a library that merges PDF files carries it (a window
// using the other routines of U_ZORVA_Interface does not).
#include "U_ZORVA_Interface.h"
#include "export/PdfMerge.h"

#include "core/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace {
// The user's own folder inside the temporary folder: a real folder (not a link) that belongs to
// the user and that no one else may enter, so no one else can plant a link in it; a fresh one
// when that name is taken by anything else.
QString pastaTemporariaPropria()
{
    const QString pasta = QDir(QDir::tempPath()).filePath(QStringLiteral("zorva-%1").arg(geteuid()));
    const QByteArray caminho = QFile::encodeName(pasta);
    mkdir(caminho.constData(), 0700);
    struct stat st {};
    if (lstat(caminho.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
        (st.st_mode & 077) == 0)
        return pasta;
    QByteArray modelo = QFile::encodeName(QDir(QDir::tempPath()).filePath(QStringLiteral("zorva-XXXXXX")));
    if (!mkdtemp(modelo.data()))
        throw platform::Exception(QStringLiteral("Não foi possível criar uma pasta temporária em %1").arg(QDir::tempPath()));
    return QFile::decodeName(modelo);
}
} // namespace

QString MesclaPDF(const QStringList &arquivos, const QString &nome)
{
    const QString saida = QDir(pastaTemporariaPropria()).filePath(QFileInfo(nome).fileName());
    // whatever stands under that name (a link above all) goes, it is not written through
    unlink(QFile::encodeName(saida).constData());
    platform::exports::mergePdf(arquivos, saida);
    return saida;
}
