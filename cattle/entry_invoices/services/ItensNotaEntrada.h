#pragma once
// The items of an entry invoice: the checks made when a typed or a species item is saved (the
// invoice still open, read under its row lock; the ICMS and PIS/Cofins codes against the fiscal
// tables; the PIS/Cofins data complete unless the installation's method is "METODO_A"; the
// species' unit), the default ICMS situation of a new item, and the fiscal lookups the item
// dialogs fill their descriptions and locks from. Nothing here commits or shows anything.
#include "core/Decimal.h"
#include "core/Id.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace platform::db {
class Database;
}

namespace itens_nota_entrada {

// ---- the invoice, under its lock ---------------------------------------------------------------

enum class RecusaNota {
    Inexistente,     // the invoice is gone
    Bloqueada,       // cancelled, denied or printed for internal use
    AcertoEncerrado, // its settlement was closed
};
// Locks the invoice's row for the rest of the caller's transaction and says whether its items may
// still change. Another clerk's cancellation or closing committed meanwhile is seen.
std::optional<RecusaNota> TravaNota(platform::db::Database &db, platform::Id sequencialNotaEntrada);
QString Mensagem(RecusaNota r);

// ---- a new item ----------------------------------------------------------------------------

// Where the invoice comes from: its company, its rural property (0 for none) and its own state.
struct Origem {
    platform::Id codigoEmpresa = 0;
    platform::Id idPropriedadeRural = 0;
    QString uf;
};
struct Situacao {
    QString codigo, descricao;
};
// The ICMS situation of a new item: the company's nature for inside or outside the state (the
// state of the property's postal code, else the invoice's) and the ICMS group row of that nature
// for the state's region; empty when any of these is missing.
std::optional<Situacao> SituacaoIcmsPadrao(platform::db::Database &db, const Origem &o);

// ---- PIS/Cofins completeness -----------------------------------------------------------------

// The item's PIS/Cofins columns as the record holds them.
struct PisCofins {
    QVariant baseCredito, tipoCredito, situacaoPis, basePis, aliquotaPis, valorPis, aliquotaCofins, valorCofins,
        creditoPresumido;
};
enum class FaltaPisCofins {
    BaseCredito,
    TipoCredito,
    Situacao,
    BaseCalculo,
    AliquotaPis,
    ValorPis,
    AliquotaCofins,
    ValorCofins,
    CreditoPresumido,
};
// The first empty column, in that order; nothing under "METODO_A" of METODO_PIS_COFINS.
std::optional<FaltaPisCofins> ValidaPisCofins(platform::db::Database &db, const PisCofins &item);
QString Mensagem(FaltaPisCofins f);

// ---- a typed item's taxes ----------------------------------------------------------------------

struct Tributos {
    QString situacaoIcms;
    platform::Decimal aliquotaIcms;
    QString situacaoPis;
    platform::Decimal aliquotaPis, aliquotaCofins, valorPis, valorCofins;
};
enum class RecusaItem {
    IcmsNaoCadastrado,
    AliquotaIcmsZerada,
    PisCofinsNaoCadastrado,
    PisCofinsNaoEntrada,
    AliquotaPisCofinsZerada,
    ValorPisCofinsZerado,
};
// The ICMS situation exists (taxed: a rate above 0); the PIS/Cofins situation exists, is an entry
// one, and when taxed but not at a zero rate has rates and values above 0.
std::optional<RecusaItem> VerificaTributos(platform::db::Database &db, const Tributos &t);
QString Mensagem(RecusaItem r);

// ---- fiscal lookups ----------------------------------------------------------------------------

// A code's description and its taxation type (empty when the code has no row).
struct Codigo {
    QString descricao;
    std::optional<int> tipoTributacao;
};
std::optional<Codigo> SituacaoIcms(platform::db::Database &db, const QString &codigo);
std::optional<Codigo> SituacaoIpi(platform::db::Database &db, const QString &codigo);
// Among the entry situations.
std::optional<Codigo> SituacaoPisCofins(platform::db::Database &db, const QString &codigo);
// The id of the fiscal classification of that code (Null when none).
QVariant IdClassificacaoFiscal(platform::db::Database &db, const QString &codigo);

// A cattle species: its description and its unit of measure (empty when it has none).
struct Especie {
    QString descricao, unidade, descricaoUnidade;
};
std::optional<Especie> LeEspecie(platform::db::Database &db, platform::Id idEspecieGado);
// The message of a species without a unit.
QString MensagemEspecieSemUnidade(const QString &descricaoEspecie);

} // namespace itens_nota_entrada
