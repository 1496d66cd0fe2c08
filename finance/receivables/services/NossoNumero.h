#pragma once
// Slip numbers ("nosso-número") of receivable titles: the number of a title drawn by the database
// (GeraNossoNumeroTitulo) and the check, right after a number was drawn, whether the range the
// bank granted the account is used up or nearly so (AcabouFaixaNN), which warns the clerk through
// a small interface the window implements. No window.
#include <QString>
#include <QVariant>
#include <QtGlobal>

namespace platform::db {
class Database;
}

namespace nosso_numero {

// How the range check tells the clerk: the window shows the message modally ("Limite da Faixa de
// Nosso Número atingido ..."); seqConta is the account of the running check.
class Aviso {
public:
    virtual ~Aviso() = default;
    virtual void MostraMensagemNossoNumero(const QString &mensagem, const QVariant &seqConta) = 0;
};

// Which program runs the check: the title's bank-slip generator ("/*PRG# 4405*/") or the slip
// printing of an invoiced note ("/*PRG# 4493*/"). The same statement, tagged for each.
enum class Programa { BoletosTitulos, BoletosNotaFaturada };

// Whether the next number of the bank and account (codigoBanco, the account's
// SEQUENCIAL_CONTA_CORRENTE) lies beyond the account's range. The counter is the bank's
// NUMERO_BOLETO for counter type 'B' or empty, the account's for 'C' (0 for any other), and the
// range ends at the account's NOSSO_NUMERO_FIM:
// - no row for the bank and account, or no end: false, nothing shown;
// - next >= end: the range-ended message, and the answer next > end (the last number of the
//   range still prints);
// - last + QUANTIDADE_RESTA_MSG >= end with FLAG_MENSAGEM 1: the range-ending message, false;
// - otherwise nothing, false.
// It only reads, and never raises: a failure ends it with what it had decided so far.
bool AcabouFaixaNN(platform::db::Database &db, const QVariant &codigoBanco, const QVariant &seqContaCorrente,
                   Aviso &aviso, Programa programa = Programa::BoletosTitulos);

// The two messages of the check, lines separated by carriage returns. conta is empty for a
// counter per bank; otherwise the account as "12345-6(COBRANCA)".
QString MensagemFaixaAcabou(const QString &conta, qint64 proximo, qint64 fim, const QString &nomeBanco);
QString MensagemFaixaAcabando(const QString &conta, qint64 proximo, qint64 fim, const QString &nomeBanco);

// Draws the title's slip number with ZORVA_FIN.PKG_TITULO_RECEBER.GERANOSSONUMERO (rule:
// db/README.md, "Slip numbers") and returns NUMERO_TITULO_BANCO read back. Without a caller's
// transaction it runs in one of its own, committed at once (a failure rolls it back and raises);
// inside a caller's transaction it joins it and commits nothing of the caller's.
QString GeraNossoNumeroTitulo(platform::db::Database &db, qint64 sequencialTitulo);

// GeraNossoNumeroTitulo, then AcabouFaixaNN for the bank and account (its answer does not stop
// the printing). Without a caller's transaction the number's read-back and the range's row
// travel with the draw: one round trip a title.
QString GeraNossoNumeroEVerificaFaixa(platform::db::Database &db, qint64 sequencialTitulo, const QVariant &codigoBanco,
                                      const QVariant &seqContaCorrente, Aviso &aviso, Programa programa);

// Sends the draw of GeraNossoNumeroEVerificaFaixa for these values, with its reads, without
// waiting for the answer (outside a caller's transaction; inside one it does nothing): the caller
// does other work meanwhile (lays out the slip before) and GeraNossoNumeroEVerificaFaixa with the
// same values then takes the answer. The number is drawn and committed on the server all the
// same: send it only for a title whose slip is sure to print, and take it.
void AdiantaNossoNumeroEFaixa(platform::db::Database &db, qint64 sequencialTitulo, const QVariant &codigoBanco,
                              const QVariant &seqContaCorrente, Programa programa);

} // namespace nosso_numero
