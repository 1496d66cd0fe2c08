// The order detail's discount table.
#include "U_OrdemCompraDetalhe.h"

void TF_OrdemCompraDetalhe::LigaTabelaDesconto() {}
void TF_OrdemCompraDetalhe::AbreTabelaDesconto() {}
void TF_OrdemCompraDetalhe::btnIncluirTabelaDescontoClick(QObject *) {}
void TF_OrdemCompraDetalhe::btnAlterarTabelaDescontoClick(QObject *) {}
