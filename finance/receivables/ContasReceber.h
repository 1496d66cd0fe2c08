#pragma once
// Accounts receivable as the other subsystems reach it. The settlement of titles
// (`liquidacao_titulos`: the settlement types, the work rows of one settlement and their
// recording) is a service others call with plain values. Other windows never write a receivable
// title themselves: they make the title list ("Títulos a Receber") without showing it and reach
// its editor ("Detalhes do Título a Receber") on one title.
#include "LiquidacaoTitulos.h"

#include <QtGlobal>

class QWidget;

namespace contas_receber {

// Shows one title of a company read-only in the editor, every control closed but "Sair" (the
// "Detalhes" of a settlement window). False when the list finds no such title for the user.
bool ConsultaTituloReceber(QWidget *dono, int empresa, qint64 sequencial);

} // namespace contas_receber
