/*
 * Decides whether a payable title may be deleted and supplies the text for a refusal. Verifica
 * settles the origin rule from the caller's data alone, then locks the title's row, counts its
 * approval records and returns the first refusal that applies, or nullopt when the delete may go
 * on. Mensagem turns that refusal into the user's message. The row lock lasts as long as the
 * caller's transaction, so the delete has to run in the same one.
 */
#include "ExclusaoTituloPagar.h"

#include "core/TextConstant.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"

#include <QStringList>

using namespace platform::db;

namespace exclusao_titulo_pagar {

namespace {

constexpr platform::TextConstant kTravaTitulo = uR"SQL(SELECT /*PRG #4043*/ t.sequencial_titulo_pagar
  FROM zorva_fin.titulo_pagar t
 WHERE t.sequencial_titulo_pagar = :SEQUENCIAL_TITULO_PAGAR
   FOR UPDATE)SQL";
// An aggregate without GROUP BY gives one row even for a title with no approval records, so the
// counts come back as 0 and the setting is still read.
constexpr platform::TextConstant kAprovacoes = uR"SQL(SELECT /*PRG #4043*/
       (SELECT coalesce(c.aprovacao_pagamento, 0) FROM zorva.config_zorva c) AS aprovacao_pagamento,
       count(*) FILTER (WHERE a.tipo = 'A') AS aprovacoes,
       count(*) FILTER (WHERE a.tipo = 'V') AS vistos,
       count(*) FILTER (WHERE a.tipo = 'R') AS reprovacoes
  FROM zorva_fin.titulo_pagar_aprovacao a
 WHERE a.sequencial_titulo_pagar = :SEQUENCIAL_TITULO_PAGAR)SQL";

ZORVA_SQL_UNIT({"kTravaTitulo", kTravaTitulo}, {"kAprovacoes", kAprovacoes});

} // namespace

std::optional<Recusa> Verifica(Database &db, const Entrada &e)
{
    static const QStringList kOrigensDeOutrasJanelas{QStringLiteral("M"), QStringLiteral("T"), QStringLiteral("A"),
                                                     QStringLiteral("O")};
    if (e.listaMostrada && kOrigensDeOutrasJanelas.contains(e.origem.trimmed()))
        return Recusa::PelaOrigem;
    selectValue(db, kTravaTitulo, {{"SEQUENCIAL_TITULO_PAGAR", e.sequencial}});
    const Row r = selectRow(db, kAprovacoes, {{"SEQUENCIAL_TITULO_PAGAR", e.sequencial}});
    // The counts matter only while the setting is 1; with another value a title passes whatever
    // its records say.
    if (r["APROVACAO_PAGAMENTO"].asInteger() != 1)
        return std::nullopt;
    // The order sets which message wins: a title with one "A" and one "R" record is reported as
    // Aprovado.
    if (r["APROVACOES"].asInteger() > 0)
        return Recusa::Aprovado;
    if (r["VISTOS"].asInteger() > 0)
        return Recusa::Vistado;
    if (r["REPROVACOES"].asInteger() > 0)
        return Recusa::Reprovado;
    return std::nullopt;
}

QString Mensagem(Recusa recusa)
{
    switch (recusa) {
    case Recusa::PelaOrigem:
        return QStringLiteral("Atenção! Só é permitido excluir Títulos de Origem Notas de Entrada, Contratos, "
                              "Adiantamentos e Conversão por suas respectivas Telas!");
    case Recusa::Aprovado: return QStringLiteral("Atenção! Não é permitido excluir um título já aprovado!");
    case Recusa::Vistado: return QStringLiteral("Atenção! Não é permitido excluir um título já vistado!");
    case Recusa::Reprovado: return QStringLiteral("Atenção! Não é permitido excluir um título reprovado!");
    }
    return {};
}

} // namespace exclusao_titulo_pagar
