#include "ConsultaComValores.h"

namespace {

void liga(platform::db::Query &q, ValoresSql valores)
{
    for (const auto &[nome, valor] : valores)
        q.paramByName(QString::fromLatin1(nome)).setValue(valor);
}

} // namespace

std::unique_ptr<platform::db::Query> AbreComValores(const QString &Sql, ValoresSql Valores)
{
    auto q = std::make_unique<platform::db::Query>(nullptr, QStringLiteral("Data_Base"));
    q->setSql(Sql);
    liga(*q, Valores);
    q->open();
    return q;
}

void ExecutaComValores(const QString &Sql, ValoresSql Valores)
{
    platform::db::Query q(nullptr, QStringLiteral("Data_Base"));
    q.setSql(Sql);
    liga(q, Valores);
    q.execSQL();
}

void ReabreComValores(platform::db::Query *Consulta, ValoresSql Valores)
{
    Consulta->close();
    liga(*Consulta, Valores);
    Consulta->open();
}
