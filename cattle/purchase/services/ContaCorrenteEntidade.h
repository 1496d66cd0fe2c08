#pragma once
// The rancher's account register (ZORVA_FIN.CONTA_CORRENTE_ENTIDADE) and his supplier bank data
// as an order's advances and payee accounts keep them up to date. Every statement runs in the
// caller's transaction; the caller locks the rancher (Bloqueia) before it searches the register,
// so that two clerks registering one new account register it once.
#include "core/Id.h"

#include <QString>
#include <QVariant>

namespace platform::db {
class Database;
}

namespace conta_corrente_entidade {

// A bank account as the clerk typed it.
struct Conta {
    QVariant banco;
    QString agencia, digitoAgencia, conta, digitoConta;
    QVariant tipoConta;
};

// False exactly when the rancher's register has this bank, branch and account marked inactive
// (an empty ATIVA counts as active; the check digits are not compared).
bool Ativa(platform::db::Database &db, platform::Id entidade, const QVariant &banco, const QString &agencia,
           const QString &conta);

bool BancoExiste(platform::db::Database &db, const QVariant &banco);

// Locks the rancher until the caller's transaction ends.
void Bloqueia(platform::db::Database &db, platform::Id entidade);

// The rancher's account with that bank, branch and number (null when he has none).
QVariant Registrada(platform::db::Database &db, platform::Id entidade, const Conta &conta);

// The account takes the tax number, unless it is empty.
void AtualizaCnpjCpf(platform::db::Database &db, const QVariant &idConta, const QString &cnpjCpf);

// The rancher's supplier row takes the bank data; false when he is no supplier.
bool AtualizaFornecedor(platform::db::Database &db, platform::Id entidade, const Conta &conta);

// Every account of the rancher takes the payee type.
void DefineTipoPessoa(platform::db::Database &db, platform::Id entidade, const QString &tipoPessoa);

} // namespace conta_corrente_entidade
