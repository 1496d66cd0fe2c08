/*
 * Cuts a cleaned cheque line by fixed positions: a start of "001" gives bank 1, while "+12" or
 * fewer than three characters gives no result.
 */
#include "LinhaCheque.h"

#include "U_FuncoesTexto.h"

namespace liquidacao_titulos {

std::optional<LinhaCheque> CortaLinhaCheque(const QString &texto)
{
    const QString limpa = RemoveCaracteres(texto);
    const QString banco = limpa.mid(0, 3);
    bool ok = false;
    const int numero = banco.toInt(&ok);
    if (!ok || banco.size() != 3 || !banco.front().isDigit())
        return std::nullopt;
    LinhaCheque l;
    l.banco = numero;
    l.agencia = limpa.mid(3, 4);
    l.cheque = limpa.mid(11, 6);
    l.conta = limpa.mid(23, 6);
    l.codigoBarra = limpa;
    return l;
}

} // namespace liquidacao_titulos
