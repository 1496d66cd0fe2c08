#include "U_Globais.h"

#include "ui/Guard.h"

void InicializaUnidades()
{
}

void FinalizaUnidades()
{
}

void CriaDialogosGlobais()
{
}

void LiberaDialogosGlobais()
{
}

void InstalaTratadorExcecoes()
{
    platform::ui::setExceptionHandler({});
}
