#pragma once
// The money of a payable title's document: the net amount due today that the detail computes
// from the fields as typed (the stored updated value comes from the database package), the rules
// that keep the fine, the interests and the discounts consistent as the clerk leaves each field,
// the values of a new title in its currency, and the quotation of that currency.
//
// Amounts are exact; an amount the title stores is rounded to cents (half away from zero, as the
// server rounds a numeric) when a rule computes it from a rate.
#include "core/Currency.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

namespace platform::db {
class Database;
}

namespace valores_titulo_pagar {

// The fields of the title the net amount reads.
struct Titulo {
    std::optional<QDate> baixa; // settled when filled
    platform::Currency valor, abatimento, multa, moraDiaria, valorJuros, desconto, descontoDiario, taxaBoleto;
    bool descontoPercentual = true; // the discount type shows "%" (else "$", an amount)
    std::optional<QDate> vencimentoOriginal, dataDesconto;
};

// The net amount due on `hoje` (the workstation's date). A settled title owes 0. Fine and daily
// interest count after the original due date, which a Monday moves from the Saturday or Sunday
// before; an empty original due date counts as the zero date (30/12/1899), so the title is
// overdue. The fixed interest always counts; the discount (a percentage of the value or an
// amount) up to and including its date; the daily discount for each day before the stored
// original due date; with an abatement only one of the two discounts, the discount first. The
// slip fee is added.
platform::Currency ValorLiquidoHoje(const Titulo &titulo, const QDate &hoje);

// The fields the exit rules of the document read and set.
struct Documento {
    platform::Currency valor;
    platform::Currency jurosMulta, multa;     // fine rate (percent) and amount
    platform::Currency jurosMora, moraDiaria; // daily-interest rate (percent) and amount
    platform::Currency valorJuros;            // fixed interest
    platform::Currency desconto, descontoDiario;
    std::optional<QDate> dataDesconto, vencimento;
};

// The fine rate left: with a rate above 0 the fine becomes that percentage of the value.
void SaiTaxaMulta(Documento &d);
// The daily-interest rate left: with a rate above 0 the daily interest becomes that percentage
// of the value; daily and fixed interest exclude each other, so a fixed interest is cleared.
void SaiTaxaMora(Documento &d);
// The fixed interest left: a daily interest (amount and rate) is cleared.
void SaiValorJuros(Documento &d);
// The discount left: a discount clears the daily discount; no discount clears its date.
void SaiDesconto(Documento &d);
// The daily discount left: a daily discount clears the discount and its date.
void SaiDescontoDiario(Documento &d);
// The discount date lies after the due date ("ATENÇÃO: A Data Limite para o Desconto não pode
// ser maior que a Data de Vencimento do Título!"; the date is then cleared).
bool DescontoAposVencimento(const Documento &d);
QString MensagemDescontoAposVencimento();

// The value columns of a new title once its value is typed, from the quotation of its currency
// today: with index 1 the total is the value times the quotation and the value in the national
// currency the value itself; with any other index the other way round.
struct ValoresNovoTitulo {
    platform::Currency valorTotal, valorTitulo, valorAtualizado, valorAberto;
};
ValoresNovoTitulo ValoresDoNovoTitulo(const platform::Currency &valor, const QVariant &indice,
                                      const platform::Currency &cotacaoHoje);

// The quotation of an index on the server's date today; 1 when it has none.
platform::Currency CotacaoIndiceHoje(platform::db::Database &db, const QVariant &indice);
// The currency sign of an index (empty when unknown).
QString CifraMoeda(platform::db::Database &db, const QVariant &indice);
// The description of an index; null when it does not exist ("Moeda Inválida").
QVariant DescricaoIndice(platform::db::Database &db, const QVariant &indice);
// "Cotação Dia" of a third currency (neither the national nor the first foreign one): the
// server's date, " - " and today's quotation with a decimal comma ("19/12/2026 - 6,123"); none
// for the others and for an empty index.
std::optional<QString> CotacaoDia(platform::db::Database &db, const QVariant &indice);
// The exchange-closing panel is shown exactly for an index other than the national currency.
bool MostraFechamentoCambio(platform::db::Database &db, const QVariant &indice);
// The updated value of the stored title on the server's date (0 for a title not stored).
platform::Currency ValorAtualizado(platform::db::Database &db, qint64 sequencial);

} // namespace valores_titulo_pagar
