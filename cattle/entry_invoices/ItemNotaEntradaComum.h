#pragma once
// What the two item dialogs of an entry invoice share: the record's fields, the item total and
// tax values as their columns store them, the look of a locked edit, and the lookups of the
// fiscal codes.
#include "core/Decimal.h"
#include "db/Field.h"
#include "db/Query.h"

#include <QColor>
#include <QPalette>
#include <QString>
#include <QWidget>
#include <array>

namespace item_nota_entrada {

inline bool Editando(const platform::db::Query *q)
{
    return q && (q->state() == platform::db::DatasetState::Edit || q->state() == platform::db::DatasetState::Insert);
}

// An amount of the record (empty as 0).
inline platform::Currency Montante(const QVariant &v)
{
    return v.isNull() ? platform::Currency() : platform::db::variantToCurrency(v);
}

inline platform::Decimal Numero(const platform::db::Field &f)
{
    return f.isNull() ? platform::Decimal() : f.asDecimal();
}

// base × rate / 100, at the scale of the column that stores it.
inline platform::Decimal Percentual(const platform::Decimal &base, const platform::Decimal &aliquota, int escala)
{
    return divide(base * aliquota, platform::Decimal(100), escala, platform::Rounding::HalfAwayFromZero);
}

// Writable (window colour) or locked (the menu's, or the inactive border's, colour).
inline void Libera(QWidget *w, bool livre, bool bordaInativa = false)
{
    w->setEnabled(livre);
    QPalette p = w->palette();
    p.setColor(QPalette::Base,
               livre ? QColor(Qt::white) : (bordaInativa ? QColor(0xD4, 0xD0, 0xC8) : QColor(0xF0, 0xF0, 0xF0)));
    w->setPalette(p);
}

} // namespace item_nota_entrada

namespace platform::controls {
class DBEdit;
class DBText;
class SpeedButton;
} // namespace platform::controls

namespace item_nota_entrada {

// The PIS/COFINS page of both item dialogs, each with its own object names: the credit base, the
// credit kind and the situation with their lookups and names, the base and the presumed credit,
// the two rates and the two values.
struct PaginaPisCofins {
    platform::controls::DBEdit *&baseCredito, *&tipoCredito, *&situacao, *&base, *&creditoPresumido, *&aliquotaPis,
        *&aliquotaCofins, *&valorPis, *&valorCofins;
    platform::controls::SpeedButton *&bBaseCredito, *&bTipoCredito, *&bSituacao;
    platform::controls::DBText *&nomeBaseCredito, *&nomeTipoCredito, *&nomeSituacao;
    // The object names of the nine edits, in the order above.
    std::array<const char *, 9> nomes;
};
void MontaPaginaPisCofins(QWidget *pagina, platform::db::DataSource *ds, const PaginaPisCofins &p);

// The statements of the lookups of the fiscal codes.
QString SqlPesquisaUnidade();
QString SqlPesquisaSituacaoIcms();
QString SqlPesquisaSituacaoIpi();
QString SqlPesquisaClassificacao();
QString SqlPesquisaBaseCredito();
QString SqlPesquisaTipoCredito();
QString SqlPesquisaSituacaoPisCofins();
QString SqlPesquisaEspecie();

} // namespace item_nota_entrada
