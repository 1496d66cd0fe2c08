/*
 * Moves attachment contents between workstation files and two database tables, one for payable
 * titles and one for entry invoices. On the way in, LimiteBytes gives the byte cap that LeArquivo
 * takes as its limit, and the bytes LeArquivo returns are in the form GravaArquivo binds into a
 * title's row. On the way out, LeAnexoTitulo and LeAnexoNotaEntrada share one row reader and
 * differ only in their statement. NomeSeguro turns a stored name into one fit for a local file. No
 * state is kept between calls.
 */
#include "AnexoTituloPagar.h"

#include "core/TextConstant.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"

#include <QFile>
#include <QFileInfo>

using namespace platform::db;

namespace anexo_titulo_pagar {

namespace {

constexpr qint64 kMegabyte = 1024 * 1024;
constexpr qint64 kLimitePadraoMb = 50;

constexpr platform::TextConstant kLimite = uR"SQL(SELECT /*PRG #4046*/ c.tamanho_maximo_anexo
  FROM zorva.config_zorva c)SQL";
// An UPDATE, so the attachment's row must already exist when the bytes are written.
constexpr platform::TextConstant kGravaArquivo = uR"SQL(UPDATE /*PRG #4046*/ zorva_fin.titulo_pagar_anexos
   SET arquivo = :ARQUIVO
 WHERE id_titulo_pagar_anexos = :ID_TITULO_PAGAR_ANEXOS)SQL";
constexpr platform::TextConstant kAnexoTitulo = uR"SQL(SELECT /*PRG #4046*/ a.nome_arquivo, a.arquivo
  FROM zorva_fin.titulo_pagar_anexos a
 WHERE a.id_titulo_pagar_anexos = :ID_ANEXO)SQL";
constexpr platform::TextConstant kAnexoNota = uR"SQL(SELECT /*PRG #4046*/ a.nome_arquivo, a.arquivo
  FROM zorva_mat.nota_entrada_anexos a
 WHERE a.id_nota_entrada_anexos = :ID_ANEXO)SQL";

ZORVA_SQL_UNIT({"kLimite", kLimite}, {"kGravaArquivo", kGravaArquivo}, {"kAnexoTitulo", kAnexoTitulo},
               {"kAnexoNota", kAnexoNota});

// Serves both tables because their statements bind the same :ID_ANEXO and return the same two
// columns; a new statement passed here must keep both.
std::optional<Arquivo> le(Database &db, const QString &sql, qint64 id)
{
    const Row r = selectRow(db, sql, {{"ID_ANEXO", id}});
    if (!r)
        return std::nullopt;
    return Arquivo{r["NOME_ARQUIVO"].asString(), r["ARQUIVO"].value().toByteArray()};
}

} // namespace

qint64 LimiteBytes(Database &db)
{
    const QVariant mb = selectValue(db, kLimite);
    const qint64 n = mb.isNull() ? 0 : mb.toLongLong();
    // A null, zero or negative setting falls back to 50 MB, which is 52428800 bytes.
    return (n > 0 ? n : kLimitePadraoMb) * kMegabyte;
}

std::variant<QByteArray, Recusa> LeArquivo(const QString &caminho, qint64 limite)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return Recusa{QStringLiteral("Não foi possível ler o arquivo \"%1\": %2").arg(caminho, f.errorString())};
    // Checking the size before reading keeps an oversized file out of memory. The message shows
    // one decimal with a comma: 55050240 bytes read as "52,5".
    if (f.size() > limite)
        return Recusa{QStringLiteral("OPERAÇÃO NÃO PERMITIDA! O arquivo \"%1\" tem %2 MB; o limite para anexos é de "
                                     "%3 MB. Por favor verifique.")
                          .arg(QFileInfo(caminho).fileName())
                          .arg(QString::number(double(f.size()) / kMegabyte, 'f', 1).replace(u'.', u','))
                          .arg(limite / kMegabyte)};
    // Read within the limit even if the file grows meanwhile.
    QByteArray bytes = f.read(limite + 1);
    // The one byte asked for beyond the limit is what reveals the excess; a file of exactly the
    // limit passes.
    if (bytes.size() > limite)
        return Recusa{QStringLiteral("OPERAÇÃO NÃO PERMITIDA! O arquivo \"%1\" passa do limite de %2 MB para anexos. "
                                     "Por favor verifique.")
                          .arg(QFileInfo(caminho).fileName())
                          .arg(limite / kMegabyte)};
    // A read that fails midway still returns the bytes it got, so the error state is checked
    // before they count as the whole file.
    if (f.error() != QFileDevice::NoError)
        return Recusa{QStringLiteral("Não foi possível ler o arquivo \"%1\": %2").arg(caminho, f.errorString())};
    return bytes;
}

QString NomeSemPasta(const QString &caminho)
{
    return QFileInfo(caminho).fileName();
}

void GravaArquivo(Database &db, qint64 idTituloPagarAnexos, const QByteArray &bytes)
{
    executeSql(db, kGravaArquivo, {{"ARQUIVO", bytes}, {"ID_TITULO_PAGAR_ANEXOS", idTituloPagarAnexos}});
}

std::optional<Arquivo> LeAnexoTitulo(Database &db, qint64 idTituloPagarAnexos)
{
    return le(db, kAnexoTitulo, idTituloPagarAnexos);
}

std::optional<Arquivo> LeAnexoNotaEntrada(Database &db, qint64 idNotaEntradaAnexos)
{
    return le(db, kAnexoNota, idNotaEntradaAnexos);
}

QString NomeSeguro(const QString &nomeGravado)
{
    // For example, "..\docs\.nota.pdf" becomes "../docs/.nota.pdf", then ".nota.pdf", then
    // "nota.pdf".
    QString nome = nomeGravado;
    nome.replace(u'\\', u'/');
    nome = nome.section(u'/', -1);
    QString limpo;
    for (const QChar c : nome)
        if (c.category() != QChar::Other_Control && c != u'\0')
            limpo += c;
    // Dots and blanks are stripped in one loop because they can alternate, as in ". .x".
    while (!limpo.isEmpty() && (limpo.front() == u'.' || limpo.front().isSpace()))
        limpo.remove(0, 1);
    limpo = limpo.trimmed();
    if (limpo.isEmpty())
        limpo = QStringLiteral("anexo");
    return limpo;
}

} // namespace anexo_titulo_pagar
