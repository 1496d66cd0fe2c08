#pragma once
// The bank accounts into which the rancher is paid for an order (ZORVA_PEC.ACERTO_CONTA_BANCARIA
// over his account register ZORVA_FIN.CONTA_CORRENTE_ENTIDADE), for a company that works with
// payee accounts. A link is saved with what it keeps up to date: the account found in the
// register takes the typed tax number (a new one is registered, active, without asking), the
// rancher's supplier row takes the bank data, and every account of the rancher the payee type.
// An account the register marks inactive is refused.
//
// Everything runs in the caller's transaction and never commits. Two clerks at once: the rancher
// is locked before his register is searched, so two links of one new account register it once.
#include "core/Id.h"

#include <QString>
#include <QVariant>
#include <variant>

namespace platform::db {
class Database;
}

namespace conta_favorecido_ordem {

struct Vinculo {
    platform::Id id = 0; // from ZORVA_PEC.SQ_ACERTO_CONTA_BANCARIA, given when it was made
    platform::Id ordem = 0;
    platform::Id pecuarista = 0; // the order's owner, ID_ENTIDADE_PROPRIETARIO
    QString favorecido, cnpjCpf;
    QString tipoPessoa = QStringLiteral("J"); // the payee type chosen, which every account takes
    QVariant banco;
    QString agencia, digitoAgencia, conta, digitoConta;
    QVariant tipoConta; // 1 checking, 2 savings
};

enum class Recusa {
    ContaInativa,
    BancoInexistente,
    FavorecidoNaoInformado,
    AgenciaNaoInformada,
    ContaNaoInformada,
};
QString Texto(Recusa recusa);

struct Resultado {
    platform::Id conta = 0;     // the account linked
    bool contaIncluida = false; // registered by this save
};

std::variant<Resultado, Recusa> Grava(platform::db::Database &db, const Vinculo &vinculo);

// Removes the link; the account stays registered.
void Exclui(platform::db::Database &db, platform::Id idVinculo);

} // namespace conta_favorecido_ordem
