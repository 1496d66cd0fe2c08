#pragma once
// The electronic fiscal documents as other subsystems reach them: the e-document manager
// console on one note, on the notes of a cattle purchase order, or on the notes of the load
// lists under key 14 of ZORVA.CLAUSULA_IN (the key is emptied when the console closes). Each
// shows the console modally over `dono` and frees it.
#include "core/Id.h"

class QWidget;

void GerenciaNFe(QWidget *dono, platform::Id idNotaFiscal);
void GerenciaOrdemCompra(QWidget *dono, platform::Id idOrdemCompra);
void GerenciaRomaneios(QWidget *dono);
