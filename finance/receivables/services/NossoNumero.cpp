/*
 * Draws a title's slip number through a database function, reads it back from the title, and
 * compares the bank's or account's counter with the end of the granted range to warn the clerk.
 * Outside a transaction the draw carries the later reads with it: gera queues them, then asks for
 * the number, and AcabouFaixaNN asks for the range row. AdiantaNossoNumeroEFaixa can send the same
 * statements earlier, so their texts, values and order have to match in both places. The
 * connection holds the answers between these steps, and whatever is left unread is dropped at the
 * end.
 */
#include "NossoNumero.h"

#include "core/TextConstant.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"
#include "db/Transaction.h"

#include <QScopeGuard>

namespace nosso_numero {

namespace {

// The one row of bank, branch and account; the same statement for each program that runs it.
constexpr platform::TextConstant kFaixaTitulos =
    uR"SQL(SELECT /*PRG# 4405*/ b.tipo_numeracao_boleto, b.numero_boleto AS numero_boleto_banco, b.nome,
       c.numero_conta, c.digito, c.nome AS nome_conta, c.numero_boleto AS numero_boleto_conta,
       c.nosso_numero_ini, c.nosso_numero_fim, c.flag_mensagem, c.quantidade_resta_msg
  FROM zorva_fin.banco b, zorva_fin.agencia a, zorva_fin.conta_corrente c
 WHERE b.codigo_banco = a.codigo_banco
   AND a.sequencial_agencia = c.sequencial_agencia
   AND b.codigo_banco = :CODIGO_BANCO
   AND c.sequencial_conta_corrente = :SEQUENCIAL_CONTA_CORRENTE)SQL";
constexpr platform::TextConstant kFaixaNotaFaturada =
    uR"SQL(SELECT /*PRG# 4493*/ b.tipo_numeracao_boleto, b.numero_boleto AS numero_boleto_banco, b.nome,
       c.numero_conta, c.digito, c.nome AS nome_conta, c.numero_boleto AS numero_boleto_conta,
       c.nosso_numero_ini, c.nosso_numero_fim, c.flag_mensagem, c.quantidade_resta_msg
  FROM zorva_fin.banco b, zorva_fin.agencia a, zorva_fin.conta_corrente c
 WHERE b.codigo_banco = a.codigo_banco
   AND a.sequencial_agencia = c.sequencial_agencia
   AND b.codigo_banco = :CODIGO_BANCO
   AND c.sequencial_conta_corrente = :SEQUENCIAL_CONTA_CORRENTE)SQL";

// Run for its effect: gera discards the value it selects and takes the number from the title's row
// with kNumeroTituloBanco.
constexpr platform::TextConstant kGeraNossoNumero =
    u"SELECT zorva_fin.pkg_titulo_receber__geranossonumero(CAST(:SEQUENCIAL_TITULO_RECEBER AS numeric))";
constexpr platform::TextConstant kNumeroTituloBanco = uR"SQL(SELECT t.numero_titulo_banco
  FROM zorva_fin.titulo_receber t
 WHERE t.sequencial_titulo_receber = :SEQUENCIAL_TITULO_RECEBER)SQL";

// The range row of the program that runs the check.
const QString &faixa(Programa programa)
{
    // The texts are converted once, on the first call, and live until the program ends, so the
    // returned reference stays valid.
    static const QString titulos = kFaixaTitulos, notaFaturada = kFaixaNotaFaturada;
    return programa == Programa::BoletosNotaFaturada ? notaFaturada : titulos;
}

// The head, the account (none for a counter per bank) and the end of the first line, then the
// current number and the limit.
QString mensagem(const QString &cabeca, const QString &fim, const QString &conta, qint64 proximo, qint64 limite,
                 const QString &nomeBanco)
{
    const QChar cr(u'\r');
    // The head ends in a space, so both forms join up: "A faixa de nosso-número acabou!" for a
    // bank counter, or "A faixa de nosso-número da conta corrente 12345-6(COBRANCA) acabou!" for
    // an account.
    const QString m =
        conta.isEmpty() ? cabeca + fim : cabeca + QStringLiteral("da conta corrente ") + conta + u' ' + fim;
    return m + cr + QStringLiteral("Nosso-Número: ") + cr + QStringLiteral(" Atual  -> ") + QString::number(proximo) +
           cr + QStringLiteral(" Limite -> ") + QString::number(limite) + cr + cr +
           QStringLiteral("Entre em contato com o Banco ") + nomeBanco + QStringLiteral(", para obter uma nova faixa.");
}

} // namespace

ZORVA_SQL_UNIT({"kFaixaTitulos", kFaixaTitulos}, {"kFaixaNotaFaturada", kFaixaNotaFaturada},
               {"kGeraNossoNumero", kGeraNossoNumero}, {"kNumeroTituloBanco", kNumeroTituloBanco});

QString MensagemFaixaAcabou(const QString &conta, qint64 proximo, qint64 fim, const QString &nomeBanco)
{
    return mensagem(QStringLiteral("A faixa de nosso-número "), QStringLiteral("acabou!"), conta, proximo, fim,
                    nomeBanco);
}

QString MensagemFaixaAcabando(const QString &conta, qint64 proximo, qint64 fim, const QString &nomeBanco)
{
    return mensagem(QStringLiteral("A faixa de nosso-número atual "), QStringLiteral("está acabando!!"), conta, proximo,
                    fim, nomeBanco);
}

bool AcabouFaixaNN(platform::db::Database &db, const QVariant &codigoBanco, const QVariant &seqContaCorrente,
                   Aviso &aviso, Programa programa)
{
    // Declared outside the try so that an answer already reached survives a later failure.
    bool acabou = false;
    try {
        // Same text, values and plan as the range read that comando prepares to travel with the
        // draw.
        const platform::db::Row r = platform::db::selectRow(
            db, faixa(programa), {{"CODIGO_BANCO", codigoBanco}, {"SEQUENCIAL_CONTA_CORRENTE", seqContaCorrente}},
            platform::db::Plan::Kept);
        if (!r || r["NOSSO_NUMERO_FIM"].isNull())
            return false;
        const QString tipo = r["TIPO_NUMERACAO_BOLETO"].asString().trimmed();
        const bool porBanco = tipo.isEmpty() || tipo == QLatin1String("B");
        // A counter type other than empty, B or C leaves this at 0, so the next number counts as 1
        // and the message names the account.
        qint64 ultimo = 0;
        if (porBanco)
            ultimo = r["NUMERO_BOLETO_BANCO"].asLargeInt();
        else if (tipo == QLatin1String("C"))
            ultimo = r["NUMERO_BOLETO_CONTA"].asLargeInt();
        const qint64 proximo = ultimo + 1;
        const qint64 fim = r["NOSSO_NUMERO_FIM"].asLargeInt();
        const QString conta = porBanco ? QString()
                                       : r["NUMERO_CONTA"].asString() + u'-' + r["DIGITO"].asString() + u'(' +
                                             r["NOME_CONTA"].asString() + u')';
        const QString nomeBanco = r["NOME"].asString();
        // With an end of 1000, a counter of 999 makes the next number 1000: the message shows but
        // the answer is false. A counter of 1000 makes it 1001, and the answer is true.
        if (proximo >= fim) {
            // Set before the message is shown, so an exception from the window does not lose the
            // answer.
            acabou = proximo > fim;
            aviso.MostraMensagemNossoNumero(MensagemFaixaAcabou(conta, proximo, fim, nomeBanco), seqContaCorrente);
        } else if (ultimo + r["QUANTIDADE_RESTA_MSG"].asLargeInt() >= fim && r["FLAG_MENSAGEM"].asLargeInt() == 1) {
            aviso.MostraMensagemNossoNumero(MensagemFaixaAcabando(conta, proximo, fim, nomeBanco), seqContaCorrente);
        }
    } catch (...) {
        // The check never stops the printing: what was decided so far stands.
    }
    return acabou;
}

namespace {

// A statement of the draw's trip. The reads that follow the draw pick their row by its keys and
// keep one plan for the connection.
platform::db::Database::Statement comando(platform::db::Database &db, const QString &sql,
                                          platform::db::NamedValues valores,
                                          platform::db::Database::Plan plano = platform::db::Database::Plan::Kept)
{
    // The query object only gathers the text, plan and bound values into a statement; nothing is
    // executed here.
    platform::db::Query q(nullptr, db);
    q.setSql(sql);
    q.setPlan(plano);
    platform::db::bindValues(q, valores);
    return q.statement();
}

// The draw, then the number read back. On its own the draw is one statement and so a unit of
// work of its own; the reads that follow it (the number's, and `depois`) travel in its round
// trip. Inside the caller's transaction it joins it.
QString gera(platform::db::Database &db, qint64 sequencialTitulo, QList<platform::db::Database::Statement> depois)
{
    // Here `depois` is not used: the number is read below and the range row by AcabouFaixaNN, each
    // with a statement of its own.
    if (db.inTransaction()) {
        platform::db::Transaction t(db);
        platform::db::selectValue(db, kGeraNossoNumero, {{"SEQUENCIAL_TITULO_RECEBER", sequencialTitulo}});
        t.commit();
    } else {
        // The number's read goes first because it is the first one asked for, at the end of this
        // method; the range row follows in AcabouFaixaNN. The list has to be handed over before
        // the draw runs, since it attaches to the next statement.
        depois.prepend(comando(db, kNumeroTituloBanco, {{"SEQUENCIAL_TITULO_RECEBER", sequencialTitulo}}));
        db.readBehindNext(depois);
        platform::db::selectValue(db, kGeraNossoNumero, {{"SEQUENCIAL_TITULO_RECEBER", sequencialTitulo}});
    }
    return platform::db::selectValue(db, kNumeroTituloBanco, {{"SEQUENCIAL_TITULO_RECEBER", sequencialTitulo}},
                                     platform::db::Plan::Kept)
        .toString();
}

} // namespace

void AdiantaNossoNumeroEFaixa(platform::db::Database &db, qint64 sequencialTitulo, const QVariant &codigoBanco,
                              const QVariant &seqContaCorrente, Programa programa)
{
    // Inside a transaction gera draws the number in place without any read-ahead, so nothing is
    // sent in advance.
    if (db.inTransaction())
        return;
    // The order is the one gera uses: draw, number, range row. A change to the statements there
    // has to be repeated here, or the answers sent ahead no longer fit what is asked for.
    db.sendWithoutWaiting(comando(db, kGeraNossoNumero, {{"SEQUENCIAL_TITULO_RECEBER", sequencialTitulo}},
                                  platform::db::Database::Plan::ForValues),
                          {comando(db, kNumeroTituloBanco, {{"SEQUENCIAL_TITULO_RECEBER", sequencialTitulo}}),
                           comando(db, faixa(programa),
                                   {{"CODIGO_BANCO", codigoBanco}, {"SEQUENCIAL_CONTA_CORRENTE", seqContaCorrente}})});
}

QString GeraNossoNumeroTitulo(platform::db::Database &db, qint64 sequencialTitulo)
{
    // No further reads are passed, so outside a transaction only the number's read-back travels
    // with the draw.
    return gera(db, sequencialTitulo, {});
}

QString GeraNossoNumeroEVerificaFaixa(platform::db::Database &db, qint64 sequencialTitulo, const QVariant &codigoBanco,
                                      const QVariant &seqContaCorrente, Aviso &aviso, Programa programa)
{
    // Set up before the draw so that it also runs when gera raises. It discards answers nobody
    // took, which would otherwise stay on the connection after this title.
    const auto sobras = qScopeGuard([&db] { db.dropReadAhead(); });
    const QString numero =
        gera(db, sequencialTitulo,
             {comando(db, faixa(programa),
                      {{"CODIGO_BANCO", codigoBanco}, {"SEQUENCIAL_CONTA_CORRENTE", seqContaCorrente}})});
    // Runs after the draw, so the counter is read as the draw left it. A failed draw raises before
    // this point and no check is made, while a failure inside the check cannot lose the number
    // already drawn.
    AcabouFaixaNN(db, codigoBanco, seqContaCorrente, aviso, programa);
    return numero;
}

} // namespace nosso_numero
