#pragma once
// Sending a row of ZORVA.ENVIO_EXTERNO (EnvioExterno.h) off the window's thread: one attempt on a
// thread of its own, with a connection of its own opened as the library opens its own (the
// host's server, user and password, the application role, the session's company), and the row
// as it stands afterwards handed to `concluido` on the thread that started it. The window stays
// usable meanwhile; the transport and the outcome handler run on the sending thread and touch
// nothing but the connection they are given.
#include "EnvioExterno.h"

#include <QObject>

#include <functional>

namespace envio_externo {

// Starts one attempt and returns at once. `concluido` runs on the caller's thread while `dono`
// lives: a window closed meanwhile is told nothing, and the attempt goes on and records its
// answer all the same.
void EnviaEmSegundoPlano(QObject *dono, qint64 id, Transporte transporte, Desfecho desfecho,
                         std::function<void(const Envio &)> concluido);

// Whether an attempt of this library holds the row right now.
bool EmAndamento(qint64 id);
// Attempts of this library under way.
int EnviosEmAndamento();
// Runs the caller's event loop until every attempt under way ended and its row was handed over,
// or `ms` passed (false then).
bool AguardaEnvios(int ms);
// Before the library is unloaded: waits for the attempts under way (their code is the library's)
// and lets go of what handed their rows over.
void EncerraEnvios();

} // namespace envio_externo
