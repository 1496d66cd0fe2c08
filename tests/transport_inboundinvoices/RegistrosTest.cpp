// The transport-management contracts as the inboundinvoices library registers them when it loads.
#include "../transport/Registros.h"

TEST(Registros, CargaDaBibliotecaRegistraCadaUnidadeUmaVez)
{
    RegistraServicosTransporte();
    registros::verificaFiguras(registros::kCargas);
    for (const platform::soap::XsUnit *u : UnidadesTransporte())
        registros::verificaReferencias(*u);
    registros::verificaSegundaCarga();
}

TEST(Registros, BibliotecaGuardaARotinaDeCarga)
{
    registros::verificaBiblioteca(ZORVA_INBOUNDINVOICES_PATH);
}
