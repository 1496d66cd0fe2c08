/*
 * Storage for the two open-window pointers, both null at start.
 */
#include "Logistica.h"

logistica::NotaFaturada *F_Nota_Faturada = nullptr;
logistica::FaturamentoNotaSaida *F_Faturamento_Nota_Saida = nullptr;
