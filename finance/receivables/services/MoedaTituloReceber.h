#pragma once
// The currency of a receivable title: the day's quotation of its index, its symbol, the values a
// new title's value converts into, the daily interest and fine a collection kind's rates give a
// "Diversos" title, the profit-and-loss value, and which of the foreign rows the editor's summary
// of received amounts shows. Amounts are exact decimals; a product rounds once, to its column.
#include "core/Decimal.h"

#include <QString>
#include <optional>

namespace platform::db {
class Database;
}

namespace moeda_titulo_receber {

// The index's quotation on the server's day; 1 when it has none.
platform::Decimal CotacaoIndice(platform::db::Database &db, qint64 indice);
// The index's symbol (empty when the index has none).
QString CifraMoeda(platform::db::Database &db, qint64 indice);
// "dd/mm/yyyy - R$ 5.38000": the server's day with the index's quotation of that day.
QString CotacaoDia(platform::db::Database &db, qint64 indice);

// What a new title's value converts into at the quotation: the open value and the total in the
// title's currency only for an index other than 1 (the national currency where a value is typed),
// the converted and the updated value always; amounts in cents, half away from zero.
struct Conversao {
    std::optional<platform::Decimal> valorAberto;
    std::optional<platform::Decimal> valorTotalConvertido;
    platform::Decimal valorConvertido;
    platform::Decimal valorAtualizado;
};
Conversao ConverteValor(const platform::Decimal &valor, qint64 indice, const platform::Decimal &cotacao);

// The daily interest and the fine of a "Diversos" title from its collection kind's rates: under
// "METODO_C" the interest keeps the rate and the fine becomes an amount of the value; under any
// other method the interest becomes an amount and the fine keeps the rate. A rate of 0 gives
// nothing (the field stays open).
struct JurosMulta {
    std::optional<platform::Decimal> moraDiaria; // 4 places, as the column
    std::optional<platform::Decimal> multa;      // 2 places
};
JurosMulta CalculaJurosMulta(const platform::Decimal &valor, const platform::Decimal &mora,
                             const platform::Decimal &multa, const QString &calculoMora, const QString &calculoMulta);
// CALCULO_MORA / CALCULO_MULTA of the installation, in upper case; empty when it cannot be read.
enum class Metodo { Mora, Multa };
QString MetodoCalculo(platform::db::Database &db, Metodo metodo);

// The stored title's open value at the quotation of the chosen index on its due date (none: the
// title is not stored).
std::optional<platform::Decimal> ValorLucroPerda(platform::db::Database &db, qint64 sequencial, qint64 indice);

// Which rows of received foreign amounts the summary shows, and their labels.
struct ConfiguracaoResumo {
    bool existe = false;             // the installation has its configuration row
    bool temEstrangeira1 = false;    // MOEDA_ESTRANGEIRA1 is set
    int contaMoedaInternacional = 0; // CONTA_MOEDA_INTERNACIONAL
    QString cifraEstrangeira1, cifraEstrangeira2;
    // The title's first and second foreign receipt currencies (none: empty symbol and false).
    bool temInternacional1 = false, temInternacional2 = false;
    QString cifraInternacional1, cifraInternacional2;
};
struct LinhasResumo {
    bool linha1 = false, linha2 = false;
    QString rotulo1 = QStringLiteral("Liquidado"), rotulo2 = QStringLiteral("Liquidado");
};
LinhasResumo Linhas(const ConfiguracaoResumo &c);

// The statements, for the statement check.
QString SqlCotacaoIndice();
QString SqlCifraMoeda();
QString SqlCotacaoDia();
QString SqlLucroPerda();

} // namespace moeda_titulo_receber
