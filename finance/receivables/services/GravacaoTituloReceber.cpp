#include "GravacaoTituloReceber.h"

#include "core/Decimal.h"
#include "core/TextConstant.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"

#include <QDateTime>

namespace gravacao_titulo_receber {

namespace {

constexpr platform::TextConstant kTituloTravado = uR"SQL(SELECT /*PRG #4050*/ t.*
  FROM zorva_fin.titulo_receber t
 WHERE t.sequencial_titulo_receber = :SEQUENCIAL_TITULO_RECEBER
   FOR UPDATE)SQL";

ZORVA_SQL_UNIT({"kTituloTravado", kTituloTravado});

bool contem(const QStringList &lista, const QString &coluna)
{
    return lista.contains(coluna, Qt::CaseInsensitive);
}

// A value as the update statement stores it, for comparing: numbers by value whatever their scale
// (0 for a column stored as 0 when empty), dates by their day when the statement cuts them.
QString comoGravado(const Lido &lido, const QString &coluna, const platform::db::Field &f, const QVariant &v)
{
    if (v.isNull())
        return contem(lido.zeroQuandoVazias, coluna) ? QStringLiteral("0") : QString();
    if (f.isNumeric())
        return platform::db::variantToDecimal(v).normalized().toString();
    if (v.typeId() == QMetaType::QDateTime) {
        const QDateTime d = v.toDateTime();
        return contem(lido.cortadasAoDia, coluna) ? d.date().toString(Qt::ISODate) : d.toString(Qt::ISODate);
    }
    return platform::db::variantToText(v);
}

} // namespace

Conferencia ConfereTituloGravado(platform::db::Database &db, const Lido &lido)
{
    Conferencia c;
    const platform::db::Row r =
        platform::db::selectRow(db, kTituloTravado, {{"SEQUENCIAL_TITULO_RECEBER", lido.sequencial}});
    if (!r) {
        c.recusa = Recusa::Excluido;
        return c;
    }
    for (const auto &[nome, valor] : lido.valores) {
        const QString coluna = nome.toLower();
        const platform::db::Field &f = r[coluna];
        // A column empty in the clerk's row and 0 in the table is the same stored value; so is a
        // time of day on a date the statement cuts.
        if (comoGravado(lido, coluna, f, f.value()) != comoGravado(lido, coluna, f, valor))
            c.colunasAlteradas << coluna;
    }
    if (!c.colunasAlteradas.isEmpty())
        c.recusa = Recusa::Alterado;
    return c;
}

QString TextoRecusa(const Conferencia &c)
{
    if (!c.recusa)
        return {};
    if (*c.recusa == Recusa::Excluido)
        return QStringLiteral("Este título foi excluído por outro usuário. Nada foi gravado.");
    return QStringLiteral("Este título foi alterado por outro usuário depois de aberto (%1). Nada foi gravado: "
                          "feche a janela e abra o título novamente.")
        .arg(c.colunasAlteradas.join(QStringLiteral(", ")));
}

QString SqlTituloTravado()
{
    return kTituloTravado;
}

} // namespace gravacao_titulo_receber
