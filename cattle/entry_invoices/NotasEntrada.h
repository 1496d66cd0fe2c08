#pragma once
// The entry invoices as the other subsystems see them: the numbering of entry invoices (the one
// order of locks of every road that numbers invoices) and the way to one invoice in its window.
// Every other header of this folder is private to it.
#include "NumeracaoNotaEntrada.h"
#include "core/Id.h"

class QWidget;

// The billing's way to one invoice: a hidden list on the invoice's company, filtered on the
// invoice, opens it in the detail window.
void AbreNotaEntrada(QWidget *Owner, platform::Id CodigoEmpresa, platform::Id SequencialNotaEntrada);
