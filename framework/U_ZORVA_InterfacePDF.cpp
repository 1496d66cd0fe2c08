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


QString MesclaPDF(const QStringList &arquivos, const QString &nome)
{
    const QString saida = QDir(PastaTemporariaPropria()).filePath(QFileInfo(nome).fileName());
    // whatever stands under that name (a link above all) goes, it is not written through
    unlink(QFile::encodeName(saida).constData());
    platform::exports::mergePdf(arquivos, saida);
    return saida;
}
