#pragma once
// The library-wide objects of the framework that the load block creates and LibExit frees, and
// the initialization and finalization of the units that need them (mapping lists and the like).

// Unit initializations, in link order (at load, before the load block's own steps).
void InicializaUnidades();
// Unit finalizations, in reverse order (at unload).
void FinalizaUnidades();

// Creates the global lookup dialogs and the error dialog, owned by the application object.
void CriaDialogosGlobais();
// Frees the global dialogs that LibExit frees (the multi-select lookup stays with the
// application object), clearing each global reference first.
void LiberaDialogosGlobais();

// Makes the error dialog the handler of every failure that reaches the library's handlers.
void InstalaTratadorExcecoes();
