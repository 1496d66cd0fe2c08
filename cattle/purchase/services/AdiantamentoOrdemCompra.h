#pragma once
// An advance of a purchase order: money paid on account of the order (the purchase, its ICMS,
// freight, fees, the transit permit...) to a payee's bank account, stored with the rancher's
// account register and supplier bank data kept up to date, and deleted unless its payable title
// was settled.
//
// Saving runs the payee checks (an account the rancher's register marks inactive is refused,
// and with "update the supplier" the payee's name, bank, branch and account are required), then
// the checks of the advance itself, then writes the advance and registers or refreshes the
// rancher's account. Everything runs in the caller's transaction and never commits, so a refusal
// or an error leaves nothing written.
//
// Two clerks at once: the order's active settlements are locked before it is read whether one
// carries advances (a settlement being given advances meanwhile is waited for and read as it
// ended), the rancher is locked before his account register is searched (two saves of one new
// account register it once), and a deletion locks the advance's title before it reads whether
// the title was settled.
#include "core/Currency.h"
#include "core/Id.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <variant>

namespace platform::db {
class Database;
}

namespace adiantamento_ordem_compra {

// The kinds of advance, in the order the dialog lists them.
inline const QStringList &Tipos()
{
    static const QStringList tipos{QStringLiteral("COMPRA"),     QStringLiteral("ICMS COMPRA"), QStringLiteral("FRETE"),
                                   QStringLiteral("ICMS FRETE"), QStringLiteral("TAXA"),        QStringLiteral("GTA"),
                                   QStringLiteral("OUTROS")};
    return tipos;
}

// The stored columns of one advance (ZORVA_PEC.ADIANTAMENTO_COMPRA_GADO).
struct Adiantamento {
    platform::Id id = 0;    // from ZORVA_PEC.SQ_ADIANTAMENTO_COMPRA_GADO, given when it was made
    platform::Id ordem = 0; // the order
    QDate dataPagamento;
    std::optional<platform::Currency> valor;
    QString tipo;
    QString favorecido, cnpjCpf;
    QString tipoPessoa = QStringLiteral("J"); // "J" legal person, "F" natural person
    QVariant banco;                           // CODIGO_BANCO, null when none was typed
    QString agencia, digitoAgencia, conta, digitoConta;
    int tipoConta = 1; // 1 checking, 2 savings
    bool deduz = true; // deducted from the final settlement
    QVariant especieTitulo, empenho, empresaLocal, tituloPagar;
};

struct Entrada {
    Adiantamento adiantamento;
    bool novo = true;            // insert (else update by the key)
    platform::Id pecuarista = 0; // the order's owner, ID_ENTIDADE_PROPRIETARIO
    int empresa = 0;             // the order's company
    // "Atualizar Conta no Cadastro do Fornecedor": the rancher's supplier row takes the payee's
    // bank data and every account of the rancher the payee type `tipoFavorecido`.
    bool atualizaFornecedor = false;
    QString tipoFavorecido;
};

enum class Recusa {
    ContaInativa,                  // the rancher's register has the account, inactive
    NomeFornecedorNaoInformado,    // with the supplier update: no payee name
    BancoFornecedorNaoInformado,   // ... no bank
    AgenciaFornecedorNaoInformada, // ... no branch
    ContaFornecedorNaoInformada,   // ... no account
    AcertoComAdiantamento,         // an active settlement of the order carries advances
    IcmsSemFavorecido,             // "ICMS COMPRA" without the payee's name, bank, branch or account
    ContaContabilInvalida,         // unified chart: not a ledger account of the order's company
    BancoInexistente,              // no such bank (or none)
    FavorecidoNaoInformado,
    AgenciaNaoInformada,
    ContaNaoInformada,
};

// The message box text of a refusal.
QString Texto(Recusa recusa);

// The one question of a save: the payee's account is not in the rancher's register.
struct Perguntas {
    virtual ~Perguntas() = default;
    virtual bool incluiContaCorrente() = 0; // "Deseja incluir no cadastro de contas correntes?"
};

struct Resultado {
    platform::Id id = 0;
    bool contaIncluida = false;        // a new account was registered for the rancher
    bool fornecedorAtualizado = false; // the rancher's supplier row took the bank data
};

std::variant<Resultado, Recusa> Grava(platform::db::Database &db, const Entrada &entrada, Perguntas &perguntas);

// Stores the key of the payable title just saved for the advance, through the same save (its
// checks and the account register); then, when a supplier advance carries that title, links the
// title to it.
std::variant<Resultado, Recusa> VinculaTitulo(platform::db::Database &db, Entrada entrada, qint64 titulo,
                                              Perguntas &perguntas);

// Deletes the advance; refused with the key of its payable title when that title is settled. The
// title itself, settled or not, is left in the payables.
struct TituloBaixado {
    qint64 titulo = 0;
};
std::optional<TituloBaixado> Exclui(platform::db::Database &db, platform::Id adiantamento);
QString Texto(const TituloBaixado &recusa);

// False exactly when the rancher's register has this bank, branch and account marked inactive
// (an empty ATIVA counts as active; the check digits are not compared).
bool ContaFavorecidoAtiva(platform::db::Database &db, platform::Id entidade, const QVariant &banco,
                          const QString &agencia, const QString &conta);

// The rancher's supplier code (0 when he is no supplier) and its name.
struct Fornecedor {
    qint64 codigo = 0;
    QString razaoSocial;
};
Fornecedor FornecedorDaEntidade(platform::db::Database &db, platform::Id entidade);

// Whether the database user may use the title kind.
bool EspeciePermitida(platform::db::Database &db, const QVariant &especie, const QString &usuario);

} // namespace adiantamento_ordem_compra
