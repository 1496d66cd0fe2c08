/*
 * Copies the reader settings of a database row onto a serial port object, fetching each column
 * through the caller's function. An unlisted rate, data size or flow control leaves the port's
 * current value in place. Stop bits and parity instead fall through to a last choice, so those two
 * are assigned whatever their columns hold.
 */
#include "U_ParametrosLeitor.h"

#include "core/Decimal.h"
#include "db/Field.h"
#include "serial/ComPort.h"

void AplicaParametrosLeitor(platform::serial::ComPort &porta,
                            const std::function<const platform::db::Field &(const char *coluna)> &coluna)
{
    using namespace platform::serial;
    porta.setPort(coluna("PORTA_LEITOR").asString().trimmed());
    const platform::db::Field &taxa = coluna("BITS_SEGUNDOS_LEITOR");
    // Null becomes 0, which matches no listed rate, so the port keeps the rate it had.
    const qint64 bps = taxa.isNull() ? 0 : taxa.asLargeInt();
    for (const int t : {2400, 4800, 9600, 14400, 19200, 38400})
        if (bps == t)
            porta.setBaudRate(t);
    const platform::db::Field &dados = coluna("BITS_DADOS_LEITOR");
    const qint64 bits = dados.isNull() ? 0 : dados.asLargeInt();
    if (bits >= 5 && bits <= 8)
        porta.setDataBits(int(bits));
    // Compared as numbers: the column keeps one decimal ("1.0", "1.5").
    const platform::db::Field &parada = coluna("BITS_PARADA_LEITOR");
    const platform::Decimal p = parada.isNull() ? platform::Decimal() : parada.asDecimal();
    // Null is tested apart from the number, so a null column ends as two stop bits, as does a
    // value such as 2 or 1.2.
    porta.setStopBits(!parada.isNull() && p == platform::Decimal(1)                  ? StopBits::One
                      : !parada.isNull() && p == platform::Decimal::fromText(u"1.5") ? StopBits::OnePointFive
                                                                                     : StopBits::Two);
    const QString paridade = coluna("PARIDADE_LEITOR").asString();
    porta.setParity(paridade == QLatin1String("Nenhum")   ? Parity::None
                    : paridade == QLatin1String("Par")    ? Parity::Even
                    : paridade == QStringLiteral("Ímpar") ? Parity::Odd
                    : paridade == QLatin1String("Marca")  ? Parity::Mark
                                                          : Parity::Space);
    const QString fluxo = coluna("CONTROLE_FLUXO_LEITOR").asString();
    if (fluxo == QLatin1String("Nenhum"))
        porta.setFlowControl(FlowControl::None);
    else if (fluxo == QLatin1String("Hardware"))
        porta.setFlowControl(FlowControl::Hardware);
    else if (fluxo == QLatin1String("Software"))
        porta.setFlowControl(FlowControl::Software);
}
