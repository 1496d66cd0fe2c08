#pragma once
// The workstation's peripheral row (ZORVA_PCP.PARAMETRO_BALANCA: PORTA_LEITOR,
// BITS_SEGUNDOS_LEITOR, BITS_DADOS_LEITOR, BITS_PARADA_LEITOR, PARIDADE_LEITOR,
// CONTROLE_FLUXO_LEITOR) put on the serial port of a barcode scanner or a cheque reader, as the
// parameter register writes it: the port's name; a rate of 2400, 4800, 9600, 14400, 19200 or
// 38400 (another leaves the port's rate); 5 to 8 data bits (another value leaves them); one, one
// and a half or else two stop bits; parity "Nenhum", "Par", "Ímpar", "Marca" or else space; flow
// control "Nenhum", "Hardware", "Software" (another text leaves it).
#include <functional>

namespace platform::db {
class Field;
}
namespace platform::serial {
class ComPort;
}

void AplicaParametrosLeitor(platform::serial::ComPort &porta,
                            const std::function<const platform::db::Field &(const char *coluna)> &coluna);
