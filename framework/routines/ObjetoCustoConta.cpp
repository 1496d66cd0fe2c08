#include "ObjetoCustoConta.h"

#include "db/Dataset.h"
#include "db/Field.h"

namespace objeto_custo_conta {

Resultado Aplica(const Conta &conta, const Politica &politica)
{
    if (!conta.encontrada && politica.livreSemConta)
        return {true, ObjetoDaLinha::Mantem, {}, {}};
    if (politica.atribuiObjetoUnico && conta.possuiCentroCusto == 1 && conta.possuiObjetoCusto == 1)
        return {false, ObjetoDaLinha::Atribui, conta.codigoObjetoCusto, conta.descricaoObjetoCusto};
    if (conta.possuiCentroCusto != 0)
        return {true, ObjetoDaLinha::Mantem, {}, {}};
    return {false, ObjetoDaLinha::Limpa, {}, {}};
}

void AplicaNaLinha(platform::db::Dataset &linha, const Resultado &resultado, const QString &campoCodigo,
                   const QString &campoDescricao)
{
    switch (resultado.objeto) {
    case ObjetoDaLinha::Mantem: return;
    case ObjetoDaLinha::Atribui:
        linha.fieldByName(campoCodigo).setValue(resultado.codigo);
        linha.fieldByName(campoDescricao).setValue(resultado.descricao);
        return;
    case ObjetoDaLinha::Limpa:
        linha.fieldByName(campoCodigo).setValue(QVariant());
        linha.fieldByName(campoDescricao).setValue(QVariant());
        return;
    }
}

} // namespace objeto_custo_conta
