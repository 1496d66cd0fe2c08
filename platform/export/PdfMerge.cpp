#include "export/PdfMerge.h"

#include "core/Errors.h"
#include "core/SafeFile.h"

#include <QFile>

// this code uses no PointerHolder: the newest API level
#define POINTERHOLDER_TRANSITION 4
// qpdf's headers include <iostream> for the stream types only; its per-unit std::ios_base::Init
// object would be a static initialiser in every library that merges PDFs (the streams of the
// standard library are set up by libstdc++ itself)
#include <istream>
#include <ostream>
#define _GLIBCXX_IOSTREAM 1
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <memory>
#include <vector>

namespace platform::exports {

namespace {

// Whether a PDF can be handed over as it stands: every object reads without a warning, it has
// pages, it is not encrypted, and its catalog runs nothing and carries no form or attachment.
bool simples(QPDF &pdf)
{
    pdf.getAllObjects();
    if (QPDFPageDocumentHelper(pdf).getAllPages().empty() || pdf.anyWarnings() || pdf.isEncrypted())
        return false;
    QPDFObjectHandle catalogo = pdf.getRoot();
    for (const char *chave : {"/OpenAction", "/AA", "/Names", "/AcroForm", "/JavaScript"})
        if (catalogo.hasKey(chave))
            return false;
    return true;
}

} // namespace

void mergePdf(const QStringList &inputs, const QString &output)
{
    try {
        // One file of our own kind is handed over as it is: rewriting it would only cost the time
        // of copying every object (a slip printed on its own goes through here). Anything else
        // (damaged, encrypted, with actions, scripts, forms or attachments at the document's level)
        // is rewritten page by page as a merge of many files is.
        if (inputs.size() == 1) {
            QFile in(inputs.front());
            const QByteArray bytes = in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
            if (!in.isOpen() || in.error() != QFileDevice::NoError)
                throw Exception(QStringLiteral("Não foi possível ler o arquivo PDF %1").arg(inputs.front()));
            QPDF src;
            const QByteArray name = QFile::encodeName(inputs.front());
            src.processMemoryFile(name.constData(), bytes.constData(), size_t(bytes.size()));
            if (simples(src)) {
                writeFileReplacing(output, bytes);
                return;
            }
        }
        QPDF merged;
        merged.emptyPDF();
        QPDFPageDocumentHelper target(merged);
        // the sources must outlive the writing: their objects are copied lazily
        std::vector<std::unique_ptr<QPDF>> sources;
        for (const QString &in : inputs) {
            auto src = std::make_unique<QPDF>();
            const QByteArray name = QFile::encodeName(in);
            src->processFile(name.constData());
            for (QPDFPageObjectHelper &page : QPDFPageDocumentHelper(*src).getAllPages())
                target.addPage(page, false);
            sources.push_back(std::move(src));
        }
        QPDFWriter writer(merged);
        writer.setOutputMemory();
        writer.write();
        std::shared_ptr<Buffer> pdf = writer.getBufferSharedPointer();
        writeFileReplacing(output,
                           QByteArray(reinterpret_cast<const char *>(pdf->getBuffer()), qsizetype(pdf->getSize())));
    } catch (const Exception &) {
        throw;
    } catch (const std::exception &e) {
        throw Exception(QStringLiteral("Não foi possível mesclar os arquivos PDF: %1").arg(QString::fromLocal8Bit(e.what())));
    }
}

} // namespace platform::exports
