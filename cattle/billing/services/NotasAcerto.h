#pragma once
// The invoices behind a settlement (the rancher's own "J", its complement "C", the plant's own
// NF-e "P") and the producer invoices a natural person's settlement references.
//
// Storing an invoice checks it against the settlement read under its row lock (the ceiling of the
// live invoices, the rancher invoice first, the producer invoice, the empty fields, the access
// key against the property's or the rancher's taxpayer number, the complement category), so two
// clerks adding invoices at once never pass the ceiling together. Once the row is written, its
// entry invoice is generated (a kind "P" invoice first takes its number from the one numbering of
// entry invoices) and the settlement's Funrural spread over its invoices. Deleting an invoice reads
// its situation and the settlement's other invoices under the same lock, then removes its payable
// titles, their payment lines, its generated entry invoice and the row together. Everything runs
// in the caller's transaction and never commits.
#include "core/Currency.h"
#include "core/Decimal.h"
#include "core/Id.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <variant>

namespace platform::db {
class Database;
}

namespace notas_acerto {

// How a refusal is shown: the system box titled "Atenção" (warning), or the platform's dialog of
// a type.
enum class Caixa { Atencao, Aviso, Informacao, Erro };

struct Recusa {
    QString texto;
    Caixa caixa = Caixa::Atencao;
    QString campo; // the column whose control takes the focus (empty: none)
};

// A settlement invoice as the dialog holds it when it is stored.
struct Nota {
    platform::Id idAcerto = 0;
    platform::Id idAcertoNotaFiscal = 0;
    QString tipo;                  // "J", "C" or "P"
    platform::Id notaProdutor = 0; // 0: none
    qint64 numero = 0;
    QString especie, serie;
    platform::Currency valor;
    QString chave;                 // the access key's digits
    QVariant categoriaComplemento; // null or 0: none
    QDate emissao;                 // the emission date the dialog shows
};

// The access-key check of the fiscal helpers: the key, the state's SEFAZ code, the expected
// taxpayer number, the number and series, the emission date; the text of what fails (blank: valid).
using ValidaChave = std::function<QString(const QString &chave, int codigoUF, const QString &documento, qint64 numero,
                                          int serie, const QDate &emissao)>;

// The storing rules in their order, on the settlement read under its row lock (taken here, held
// until the caller's transaction ends). None: the invoice may be stored.
std::optional<Recusa> VerificaGravacao(platform::db::Database &db, const Nota &n, const ValidaChave &valida);

// The taxpayer number the access key of an invoice of the settlement must carry: the property's,
// else the rancher's (its SEFAZ CNPJ when it uses one), else the entity's digits, left-padded to 14
// digits; with the SEFAZ code of the property's state.
struct Emitente {
    QString documento;
    int codigoUF = 0;
};
Emitente EmitenteEsperado(platform::db::Database &db, platform::Id idAcerto);

// What a kind "P" invoice takes as its number: the company and its NF-e switch and environment.
struct Numeracao {
    platform::Id codigoEmpresa = 0;
    int utilizaNfe = 0;
    int tipoAmbiente = 0;
};
// The company's NF-e switch and environment, as the posting reads them.
Numeracao LeNumeracao(platform::db::Database &db, platform::Id codigoEmpresa);

// The number a new kind "P" invoice would take now, read without taking it (nothing is locked or
// consumed), with the raw-material species and series.
struct NumeroProposto {
    qint64 numero = 0;
    QString especie, serie;
};
NumeroProposto ProponNumero(platform::db::Database &db, const Numeracao &n);

// After the row is written: a kind "P" row takes its number (the proposal when still free, else
// the next), then its entry invoice is generated and the settlement's Funrural spread. Returns the
// number stored in the row.
qint64 GeraNota(platform::db::Database &db, platform::Id idAcerto, platform::Id idAcertoNotaFiscal,
                const std::optional<Numeracao> &numeracaoPropria);

// Deleting an invoice of the settlement.
struct Excluida {
    platform::Id notaEntrada = 0; // its entry invoice (0: none)
};
std::variant<Excluida, Recusa> Exclui(platform::db::Database &db, platform::Id idAcerto,
                                      platform::Id idAcertoNotaFiscal);

// Whether payable titles point at the entry invoice, and their removal with the payment lines tied
// to them (in the caller's transaction).
bool ExisteTituloNotaEntrada(platform::db::Database &db, platform::Id sequencialNotaEntrada);
void ExcluiTitulosNotaEntrada(platform::db::Database &db, platform::Id sequencialNotaEntrada);

// Producer invoices referenced by a natural person's settlement: the one given (all of the order
// and property when 0) linked, and one unlinked. Linking returns what each linked invoice was
// linked to before (null: none), by producer invoice.
struct Vinculo {
    QVariant notaProdutor, acertoAnterior;
};
QList<Vinculo> VinculaNotaProdutor(platform::db::Database &db, platform::Id idPropriedade, platform::Id notaProdutor,
                                   platform::Id idAcerto, platform::Id idOrdem);
void DesvinculaNotaProdutor(platform::db::Database &db, platform::Id notaProdutor, platform::Id idAcerto);

// Its statements, for the statement check.
QString SqlLeAcerto();

} // namespace notas_acerto
