#include "U_Extenso.h"

#include "U_ZORVA.h"

TExtenso TExtenso::Real()
{
    TExtenso e;
    e.DefineMoeda(QStringLiteral("real"), QStringLiteral("reais"), QStringLiteral("centavo"),
                  QStringLiteral("centavos"));
    return e;
}

TExtenso TExtenso::Numero()
{
    return TExtenso();
}

void TExtenso::DefineMoeda(const QString &singular, const QString &plural, const QString &fracaoSingular,
                           const QString &fracaoPlural)
{
    Singular = singular;
    Plural = plural;
    FracaoSingular = fracaoSingular;
    FracaoPlural = fracaoPlural;
}

QString TExtenso::Extenso(const platform::Decimal &valor) const
{
    return Extenso(BaseDados(), valor);
}

QString TExtenso::Extenso(platform::db::Database &db, const platform::Decimal &valor) const
{
    return ValorPorExtensoNasPalavras(db, valor, {Singular, Plural, FracaoSingular, FracaoPlural});
}
