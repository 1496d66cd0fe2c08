/*
 * Supplies the receiving-account part of the settlement windows: which company limits the
 * accounts, how an account is shown and how one is looked up. PesquisaConta takes its company from
 * EmpresaDasContas, so its result depends on the settlement window being open.
 */
#include "ContaRecebimento.h"

#include "C_PesquisaGlobal.h"
#include "U_PesquisaBase.h"
#include "U_Recebimento_Titulo.h"
#include "U_ZORVA.h"
#include "db/Query.h"

#include <QLabel>

namespace conta_recebimento {

int EmpresaDasContas()
{
    // The limit needs both the setting at 1 and the settlement window; in other cases 0 goes to
    // the query.
    return LeConfiguracao(QStringLiteral("utiliza_empresa_local")).toInt() == 1 && F_Recebimento_Titulo
               ? F_Recebimento_Titulo->EmpresaDaLiquidacao()
               : 0;
}

void MostraConta(const Rotulos &r, const std::optional<liquidacao_titulos::Conta> &conta)
{
    r.nome->setText(conta ? conta->nome : QString());
    r.banco->setText(conta ? QString::number(conta->banco) : QString());
    r.nomeBanco->setText(conta ? conta->nomeBanco : QString());
    r.agencia->setText(conta ? conta->agencia : QString());
    r.nomeAgencia->setText(conta ? conta->nomeAgencia : QString());
}

QVariant PesquisaConta(platform::TextConstant sql, int tipoBaixa)
{
    if (!F_PesquisaGlobal)
        return {};
    // The lookup window is shared, so its statement, parameters and result column are set anew for
    // each search.
    F_PesquisaGlobal->Query->close();
    F_PesquisaGlobal->Query->setSql(sql);
    F_PesquisaGlobal->Query->paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(EmpresaDasContas());
    F_PesquisaGlobal->Query->paramByName(QStringLiteral("CODIGO_TIPO_BAIXA")).setValue(tipoBaixa);
    F_PesquisaGlobal->ResultField = 1;
    F_PesquisaGlobal->WordSearch = true;
    return F_PesquisaGlobal->Open();
}

} // namespace conta_recebimento
