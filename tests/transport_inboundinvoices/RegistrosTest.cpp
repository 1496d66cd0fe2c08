// The SOAP contracts as the inboundinvoices library registers them when it loads: the figures of every
// unit and the order of the units.
#include "../transport/Registros.h"

TEST(Registros, CargaDaBibliotecaRegistraCadaUnidadeUmaVez)
{
    RegistraServicosTransporte();
    for (const registros::Figuras &f : registros::kFiguras)
        registros::verificaFiguras(f);
    EXPECT_EQ(platform::soap::InvokableRegistry::instance().interfaceNames(), registros::interfacesEmOrdem());
    for (const platform::soap::XsUnit *u : UnidadesTransporte())
        registros::verificaReferencias(*u);
    registros::verificaSegundaCarga();
}

TEST(Registros, BibliotecaGuardaARotinaDeCarga)
{
    registros::verificaBiblioteca(ZORVA_INBOUNDINVOICES_PATH);
}
