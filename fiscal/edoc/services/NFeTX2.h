#pragma once
// The TX2 text of one NF-e (model 55) from its tag queries: the header (two branches by the
// company's layout version, "3.x" or "4.00"), the referenced documents, the invoice and its
// instalments, the export place, the taxpayer observation, the authorised XML readers, the items
// with their import declarations, export and fuel groups, the payments and the e-mail lines. The
// text is stored on the note (ARQUIVO_TX2) with its access key. Every query of a note runs once
// whatever its items: the item groups are read for the whole note and handed to their item.
//
// Runs in the caller's transaction and never commits; a check that stops the note raises with
// the text the clerk reads (platform::Exception).
#include "ProtocoloManager.h"
#include "core/Id.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace platform::db {
class Database;
}

namespace tx2_nfe {

struct Parametros {
    // The service's printer the clerk chose for the DANFE: empty, no "impressora" line.
    QString impressora;
    // The first letter of the environment the console shows ("P" production, "H" homologation):
    // it picks the day each technical note is in force.
    QString ambiente = QStringLiteral("P");
};

// The lines the entry-note category check writes into the console's log.
using Registro = std::function<void(const QString &linha)>;

// The note's text as TNFe::NFe, its key as chave_acesso; stored on the note.
TNFe GeraTX2NFe(platform::db::Database &db, platform::Id idNota, const Parametros &p, const Registro &registro = {});

// validarCategoriaNotaEntrada: an entry note whose category neither updates stock nor names
// its reversal movement cannot be emitted.
void ValidaCategoriaNotaEntrada(platform::db::Database &db, platform::Id idNota, const Registro &registro);
// validarSeriePessoaFisica: an individual emitter emits in the series 920 to 969 only.
void ValidaSeriePessoaFisica(const QString &serie, bool pessoaFisica);

// The header query's text of each layout (true: "3.x"), for the statement check.
QString SqlTagsNFe(bool layout3);
QString SqlTagsNFeItem(bool layout3);

} // namespace tx2_nfe
