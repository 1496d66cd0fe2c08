#pragma once
// The last checks of a settlement before its documents are issued ("e&Doc", "Documentos
// Financeiros") and before the settlement form closes: a slaughtered lot, the order's advances
// deducted when the company demands it, a legal entity's invoices adding up to its gross value,
// the return invoices neither cancelled nor denied, and the database's own validation of the
// order. The settlement form runs them with its messages; the closing of "e&Doc" runs them again
// under the settlement's row lock (`VerificaSobTrava`), so another clerk's change made meanwhile
// is seen before the settlement is closed.
#include "core/Currency.h"
#include "core/Id.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>
#include <variant>

namespace platform::db {
class Database;
}

namespace documentos_acerto {

// The value a complementary invoice of the settlement would have: the linked invoices whose
// NF-e is neither cancelled nor denied, less the gross value, the returned animals and, when the
// company highlights the Funrural apart (DESTACA_FUNRURAL_NOTA 2), the Funrural; never negative,
// 0 without a live linked invoice.
platform::Currency ValorSugeridoComplemento(platform::db::Database &db, platform::Id idAcerto);

// The legal-entity settlements of the order whose suggested complement is not 0, by id.
QList<platform::Id> AcertosPessoaJuridicaDivergentes(platform::db::Database &db, platform::Id idOrdemCompra);

// The order's advance balance: what its advances still hold (less what the clerk reserved for
// the invoice being made and what settled invoices discounted) and what settled invoices used,
// the Funrural commitment aside. No advance and no discount: no balance.
struct SaldoAdiantamentos {
    platform::Currency valor, valorUtilizado;
};
std::optional<SaldoAdiantamentos> LeSaldoAdiantamentos(platform::db::Database &db, platform::Id idOrdemCompra);
// Whether the company demands every advance be deducted before documents are issued.
bool ObrigaDescontoAdiantamentos(platform::db::Database &db, platform::Id codigoEmpresa);
// The rule, at cents: everything deducted (used ≥ balance and balance ≤ 0), or nothing left to pay.
bool AdiantamentosDescontados(const SaldoAdiantamentos &saldo, platform::Currency valorLiquido);

bool TemLoteAbatido(platform::db::Database &db, platform::Id idAcerto);
bool TemDevolucoes(platform::db::Database &db, platform::Id idAcerto);

// The refusal of a listed return document in situation `situacao` ("C" cancelled, "R" denied).
std::optional<QString> RecusaNotaDevolucao(const QString &situacao, const QString &entradaSaida);

// The database's validation of the order (ZORVA_PEC.PKG_ACERTO.VALIDA_ACERTO): raises
// platform::DatabaseError with its message when the order may not proceed.
void ValidaAcerto(platform::db::Database &db, platform::Id idOrdemCompra);

// ID_NOTA_FISCAL of the settlement's entry invoices, for work list key 2.
QList<QVariant> NotasFiscaisAcerto(platform::db::Database &db, platform::Id idAcerto);

// The checks made again under the settlement's row lock before "e&Doc" closes it, in the caller's
// transaction.
struct Fechamento {
    platform::Id idAcerto = 0;
    platform::Id idOrdemCompra = 0;
    platform::Id codigoEmpresa = 0;
};
enum class Recusa { SemLoteAbatido, AdiantamentosNaoDescontados, ValoresPessoaJuridica };
QString Texto(Recusa recusa);
struct Prossegue {};
struct JaEncerrado {}; // another clerk closed it meanwhile: nothing to do
// Raises platform::DatabaseError when the database's validation refuses the order.
std::variant<Prossegue, JaEncerrado, Recusa> VerificaSobTrava(platform::db::Database &db, const Fechamento &f);

// The texts the clerk reads.
inline constexpr const char16_t *kSemLoteAbatido =
    u"Atenção! Não existe Lote Abatido vinculado a este acerto. Por favor verifique!";
inline constexpr const char16_t *kAdiantamentosNaoDescontados =
    u"ATENÇÃO: Não é possível imprimir os documentos porque não foi descontado o valor total dos Adiantamentos "
    u"no(s) acerto(s) desta Ordem de Compra!";
inline constexpr const char16_t *kValoresPessoaJuridica =
    u"Atenção! O Valor Bruto do Acerto está diferente da somatória do Valor das Notas de PJ/NFe lançadas no Acerto!";

} // namespace documentos_acerto
