#pragma once
// How a window shows the last document of its record for an outside service
// (framework/routines/EnvioExterno): the label with its text in the colour of its state (hidden
// without a document) and "Reenviar", shown while the document is pending and usable while no
// attempt of it is running.
#include "EnvioExterno.h"

#include <optional>

class QLabel;
class QWidget;

// Shows `envio` (its text from `texto`); the id of the document shown, 0 without one.
qint64 MostraSituacaoServico(QLabel *rotulo, QWidget *reenviar, std::optional<envio_externo::Envio> envio,
                             QString (*texto)(const envio_externo::Envio &));
