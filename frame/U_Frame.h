#pragma once
// The frame every library carries: the load block, the hand-over of the host's session
// (DBSync), the showing of a form entry's window and the release before unload (LibExit).
#include "ui/Form.h"

#include <QString>
#include <functional>

typedef struct pg_conn PGconn;

// Load of the library: unit initializations, then the load block.
void CarregaBiblioteca();
// Unload: what the application object still owns, then the unit finalizations.
void DescarregaBiblioteca();

void DBSyncImpl(PGconn *handle);
void LibExitImpl();

// Shows a just-created window: modal after the clock check (freed afterwards either way), or
// modeless with no check (the window stays). `exibeModal` shows it modally in its own way (a
// dialog's call that shows it and takes its result); by default its showModal.
void ExibeFormulario(platform::ui::Form *form, bool modal, const std::function<void()> &exibeModal = {});

// The host's session parameters as "name=value" lines, consumed from ZORVA.ZORVA_SESSION.
QString ParametrosSessaoBDE();

// Short date format of the library.
QString FormatoDataCurta();
