#include "C_DetailGrid2.h"

namespace {
constexpr GeracaoDetalhe kGeracao2{
    u"Grava e insere um novo registro",
    u"Grava e fecha a tela",
    u"Fechar a tela",
    u"Alt+Enter",
    GeracaoDetalhe::SaidaDoCampo::NoGrava,
    GeracaoDetalhe::AposConsulta::ReabilitaComandos,
    false,
    false,
};
} // namespace

TF_DetailGrid2::TF_DetailGrid2(QWidget *AOwner, const QString &name) : TF_DetalheRegistro(AOwner, name, kGeracao2)
{
    setCaption(QStringLiteral("F_DetailGrid2"));
}

TF_DetailGrid2::~TF_DetailGrid2() = default;

void TF_DetailGrid2::ExcluiRegistro(platform::db::Query &MTable)
{
    TF_DetalheRegistro::ExcluiRegistro(MTable, true, 0);
}
