#pragma once
// The receiving account of a settlement by bank movement or by cheques, as "Recebimento Título"
// and the cheque window show it and look it up: the accounts limited to the settlement's company
// and its group when the installation works with the local company, the account's name, bank and
// agency in five labels, and the lookup of the accounts permitted for the settlement type.
#include "LiquidacaoTitulos.h"
#include "core/TextConstant.h"

#include <QVariant>
#include <optional>

class QLabel;

namespace conta_recebimento {

// The company the accounts are limited to (0: any), as the installation says.
int EmpresaDasContas();

struct Rotulos {
    QLabel *nome, *banco, *nomeBanco, *agencia, *nomeAgencia;
};
// The account's name, bank and agency; none clears them.
void MostraConta(const Rotulos &rotulos, const std::optional<liquidacao_titulos::Conta> &conta);

// The lookup over `sql` (its :CODIGO_EMPRESA and :CODIGO_TIPO_BAIXA bound, a word search on the
// account's name), the account number chosen or null.
QVariant PesquisaConta(platform::TextConstant sql, int tipoBaixa);

} // namespace conta_recebimento
