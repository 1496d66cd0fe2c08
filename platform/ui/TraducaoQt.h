#pragma once
// Qt's own texts (the print dialog, the standard buttons of the system's dialogs) in the clerks'
// Portuguese while a library is loaded: its load installs the translation, its unload removes it.
namespace platform::ui {

void instalaTraducaoDoQt();
void removeTraducaoDoQt();

} // namespace platform::ui
