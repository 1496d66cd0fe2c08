// MesclaPDF of U_ZORVA_Interface, in a file of its own: the PDF library's headers give their
// unit an initialisation at load, so only a library that merges PDF files carries it (a window
// using the other routines of U_ZORVA_Interface does not).
#include "U_ZORVA_Interface.h"
#include "export/PdfMerge.h"

#include <QDir>
#include <QFileInfo>

QString MesclaPDF(const QStringList &arquivos, const QString &nome)
{
    const QString saida = QDir(QDir::tempPath()).filePath(QFileInfo(nome).fileName());
    platform::exports::mergePdf(arquivos, saida);
    return saida;
}
