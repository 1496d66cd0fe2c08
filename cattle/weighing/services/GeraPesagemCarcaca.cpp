#include "GeraPesagemCarcaca.h"

#include "core/Errors.h"
#include "core/TextConstant.h"
#include "db/Params.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"

#include <QList>
#include <algorithm>
#include <climits>

using platform::Decimal;
using platform::Id;
using platform::Rounding;
using platform::db::arrayValue;
using platform::db::Database;

namespace gera_pesagem_carcaca {

namespace {

// The lot row, locked until the action ends: generations and undos of one lot wait for each other.
constexpr platform::TextConstant kBloqueiaLote = uR"SQL(SELECT id_lote_abate, data_inicio
  FROM zorva_pec.lote_abate
 WHERE id_lote_abate = :ID_LOTE_ABATE
   FOR UPDATE)SQL";

constexpr platform::TextConstant kGravaInicio = uR"SQL(UPDATE zorva_pec.lote_abate
   SET data_inicio = :DATA_INICIO
 WHERE id_lote_abate = :ID_LOTE_ABATE
   AND data_inicio IS NULL)SQL";

constexpr platform::TextConstant kContaPesagens = uR"SQL(SELECT count(*) AS quantidade,
       min(id_carcaca_pesagem) AS primeira, max(id_carcaca_pesagem) AS ultima,
       max(carcaca1) AS ultima_carcaca1, max(carcaca2) AS ultima_carcaca2
  FROM zorva_pec.carcaca_pesagem
 WHERE id_lote_abate = :ID_LOTE_ABATE)SQL";

constexpr platform::TextConstant kQuantidadePrevista =
    uR"SQL(SELECT coalesce(sum(i.quantidade), 0) AS quantidade_prevista
  FROM zorva_pec.lote_abate l
  JOIN zorva_pec.item_ordem_compra_gado i ON i.id_ordem_compra_gado = l.id_ordem_compra_gado
 WHERE l.id_lote_abate = :ID_LOTE_ABATE)SQL";

// The first of the rows an overwrite selects, whose side numbers it starts from.
constexpr platform::TextConstant kSelecionaPesagens = uR"SQL(SELECT carcaca1, carcaca2
  FROM zorva_pec.carcaca_pesagem
 WHERE id_lote_abate = :ID_LOTE_ABATE
   AND id_carcaca_pesagem BETWEEN :PRIMEIRA AND :ULTIMA
 ORDER BY id_carcaca_pesagem
 LIMIT 1)SQL";

// The weight class of a carcass of the drawn sides p.peso1 and p.peso2.
constexpr platform::TextConstant kClassificacaoPesagem = uR"SQL((SELECT k.id_classificacao_pesagem
          FROM zorva_pec.classificacao_pesagem k
         WHERE p.peso1 + p.peso2 BETWEEN k.peso_inicial AND k.peso_final
           AND k.id_especie_gado = :ID_ESPECIE_GADO
           AND k.ativo = 1
         ORDER BY k.id_classificacao_pesagem
         LIMIT 1))SQL";

// One row per drawn head, in the order of the draws: its key, its side numbers after
// :NUMERO_CARCACA (the last side number used) and its class.
constexpr platform::TextConstant kGeraPesagens = uR"SQL(INSERT INTO zorva_pec.carcaca_pesagem
       (id_carcaca_pesagem, id_lote_abate, id_especie_gado, carcaca1, carcaca2, peso1, peso2,
        id_classificacao_pesagem, id_qualidade_carcaca, id_tipificacao_gado, origem, modificado)
SELECT nextval('zorva_pec.sq_carcaca_pesagem'), :ID_LOTE_ABATE, :ID_ESPECIE_GADO,
       :NUMERO_CARCACA + 2 * p.n - 1, :NUMERO_CARCACA + 2 * p.n, p.peso1, p.peso2,
       %1,
       :QUALIDADE, :TIPIFICACAO, 'M', 0
  FROM unnest(:PESOS1::numeric[], :PESOS2::numeric[]) WITH ORDINALITY AS p (peso1, peso2, n)
 ORDER BY p.n)SQL";

// The selected rows, in the order of their keys, each with the draw of its place.
constexpr platform::TextConstant kSobrepoeCarcacas = uR"SQL(UPDATE zorva_pec.carcaca_pesagem c
   SET carcaca1 = :NUMERO_CARCACA + 2 * p.n - 1, carcaca2 = :NUMERO_CARCACA + 2 * p.n,
       peso1 = p.peso1, peso2 = p.peso2,
       id_classificacao_pesagem = %1,
       id_qualidade_carcaca = :QUALIDADE, id_tipificacao_gado = :TIPIFICACAO,
       id_especie_gado = :ID_ESPECIE_GADO, modificado = 0
  FROM (SELECT id_carcaca_pesagem, row_number() OVER (ORDER BY id_carcaca_pesagem) AS n
          FROM zorva_pec.carcaca_pesagem
         WHERE id_lote_abate = :ID_LOTE_ABATE
           AND id_carcaca_pesagem BETWEEN :PRIMEIRA AND :ULTIMA) s
  JOIN unnest(:PESOS1::numeric[], :PESOS2::numeric[]) WITH ORDINALITY AS p (peso1, peso2, n) ON p.n = s.n
 WHERE c.id_carcaca_pesagem = s.id_carcaca_pesagem)SQL";

// The :QUANTIDADE lightest carcasses of the lot by side B take the qualities other than 24 one
// by one, the last one again when they run out.
constexpr platform::TextConstant kUpdateCarcacas = uR"SQL(UPDATE zorva_pec.carcaca_pesagem c
   SET id_qualidade_carcaca = q.id_qualidade_carcaca, id_tipificacao_gado = :TIPIFICACAO
  FROM (SELECT id_carcaca_pesagem, row_number() OVER (ORDER BY peso2, id_carcaca_pesagem) AS n
          FROM zorva_pec.carcaca_pesagem
         WHERE id_lote_abate = :ID_LOTE_ABATE
         ORDER BY peso2, id_carcaca_pesagem
         LIMIT :QUANTIDADE) l
  JOIN (SELECT id_qualidade_carcaca, row_number() OVER () AS n, count(*) OVER () AS total
          FROM zorva_pec.qualidade_carcaca
         WHERE id_qualidade_carcaca <> :QUALIDADE) q ON q.n = least(l.n, q.total)
 WHERE c.id_carcaca_pesagem = l.id_carcaca_pesagem)SQL";

constexpr platform::TextConstant kExcluiPesagem = uR"SQL(DELETE FROM zorva_pec.carcaca_pesagem
 WHERE id_carcaca_pesagem IN (SELECT id_carcaca_pesagem
                                FROM zorva_pec.carcaca_pesagem
                               WHERE id_lote_abate = :ID_LOTE_ABATE
                                 AND id_especie_gado = :ID_ESPECIE_GADO
                               ORDER BY id_carcaca_pesagem DESC
                               LIMIT :QUANTIDADE))SQL";

QString SqlGeraPesagens()
{
    return QString(kGeraPesagens).arg(QString(kClassificacaoPesagem));
}

QString SqlSobrepoeCarcacas()
{
    return QString(kSobrepoeCarcacas).arg(QString(kClassificacaoPesagem));
}

struct Contagem {
    int quantidade = 0;
    QVariant primeira, ultima;
    qint64 maiorCarcaca = 0; // the highest side number stored (0: none)
};

Contagem ContaPesagens(Database &db, Id lote)
{
    const platform::db::Row r = platform::db::selectRow(db, kContaPesagens, {{"ID_LOTE_ABATE", lote}});
    Contagem c;
    c.quantidade = r["QUANTIDADE"].asInteger();
    c.primeira = r["PRIMEIRA"].value();
    c.ultima = r["ULTIMA"].value();
    c.maiorCarcaca = std::max(r["ULTIMA_CARCACA1"].asLargeInt(), r["ULTIMA_CARCACA2"].asLargeInt());
    return c;
}

// The draw of the side weights, with the names of its values as the window's fields had them.
class Sorteio {
public:
    Sorteio(const Decimal &media, int quantidade_cabecas, Perguntas &perguntas)
        : m_media(media), quantidade_cabecas(quantidade_cabecas), m_perguntas(perguntas)
    {
        ValorPercentual =
            divide(media * 20, Decimal(100), std::min(media.scale() + 2, Decimal::kMaxScale), Rounding::HalfEven);
        peso_minimo = media - ValorPercentual;
        peso_maximo = media + ValorPercentual;
    }

    // Side A from 80 % of the average by tenths of a kilogram; side B up to 1 % above side A's
    // unrounded value by hundredths. A single head takes the typed average on both sides.
    void SorteiaPesos(Decimal &peso1, Decimal &peso2)
    {
        if (quantidade_cabecas == 1) {
            peso1 = peso2 = m_media;
            return;
        }
        ValorRandomico = sorteia((peso_maximo * 3).toInteger(Rounding::TowardZero));
        ValorCalculado = Decimal::fromMantissa(ValorRandomico, 1) + peso_minimo;
        peso1 = ArredondaMeioQuilo(ValorCalculado);
        ValorRandomico = sorteia(ValorCalculado.toInteger(Rounding::TowardZero));
        ValorCalculado = Decimal::fromMantissa(ValorRandomico, 2) + ValorCalculado;
        peso2 = ArredondaMeioQuilo(ValorCalculado);
    }

private:
    qint64 sorteia(qint64 limite)
    {
        return limite > 0 ? m_perguntas.sorteia(int(std::min<qint64>(limite, INT_MAX))) : 0;
    }

    Decimal m_media;
    int quantidade_cabecas;
    Perguntas &m_perguntas;
    Decimal ValorPercentual, peso_minimo, peso_maximo, ValorCalculado;
    qint64 ValorRandomico = 0;
};

// The side weights of `cabecas` heads, in the order they are written.
struct Pesos {
    QList<Decimal> peso1, peso2;
};

Pesos Sorteia(Sorteio &sorteio, int cabecas)
{
    Pesos p;
    p.peso1.reserve(cabecas);
    p.peso2.reserve(cabecas);
    for (int i = 0; i < cabecas; ++i) {
        Decimal a, b;
        sorteio.SorteiaPesos(a, b);
        p.peso1 << a;
        p.peso2 << b;
    }
    return p;
}

int GeraPesagens(Database &db, const Entrada &e, qint64 numero_carcaca, const Pesos &p)
{
    if (p.peso1.isEmpty())
        return 0;
    return platform::db::executeSql(db, SqlGeraPesagens(),
                                    {{"ID_LOTE_ABATE", e.idLoteAbate},
                                     {"ID_ESPECIE_GADO", e.especie},
                                     {"NUMERO_CARCACA", numero_carcaca},
                                     {"PESOS1", arrayValue(p.peso1)},
                                     {"PESOS2", arrayValue(p.peso2)},
                                     {"QUALIDADE", kQualidadePadrao},
                                     {"TIPIFICACAO", kTipificacaoPadrao}});
}

int SobrepoeCarcacas(Database &db, const Entrada &e, const Contagem &c, qint64 numero_carcaca, const Pesos &p)
{
    if (p.peso1.isEmpty())
        return 0;
    return platform::db::executeSql(db, SqlSobrepoeCarcacas(),
                                    {{"ID_LOTE_ABATE", e.idLoteAbate},
                                     {"ID_ESPECIE_GADO", e.especie},
                                     {"PRIMEIRA", c.primeira},
                                     {"ULTIMA", c.ultima},
                                     {"NUMERO_CARCACA", numero_carcaca},
                                     {"PESOS1", arrayValue(p.peso1)},
                                     {"PESOS2", arrayValue(p.peso2)},
                                     {"QUALIDADE", kQualidadePadrao},
                                     {"TIPIFICACAO", kTipificacaoPadrao}});
}

int UpdateCarcacas(Database &db, Id lote, const Decimal &cabecas)
{
    const qint64 quantidade =
        divide(cabecas * 30, Decimal(100), 0, Rounding::TowardZero).toInteger(Rounding::TowardZero);
    if (quantidade <= 0)
        return 0;
    return platform::db::executeSql(db, kUpdateCarcacas,
                                    {{"ID_LOTE_ABATE", lote},
                                     {"QUANTIDADE", quantidade},
                                     {"QUALIDADE", kQualidadePadrao},
                                     {"TIPIFICACAO", kTipificacaoPadrao}});
}

// Locks the lot row; raises when there is no such lot.
platform::db::Row BloqueiaLote(Database &db, Id lote)
{
    platform::db::Row r = platform::db::selectRow(db, kBloqueiaLote, {{"ID_LOTE_ABATE", lote}});
    if (!r)
        throw platform::Exception(QStringLiteral("Lote de abate %1 não encontrado.").arg(lote));
    return r;
}

} // namespace

ZORVA_SQL_UNIT({"kBloqueiaLote", kBloqueiaLote}, {"kGravaInicio", kGravaInicio}, {"kContaPesagens", kContaPesagens},
               {"kQuantidadePrevista", kQuantidadePrevista}, {"kSelecionaPesagens", kSelecionaPesagens},
               {"SqlGeraPesagens", &SqlGeraPesagens}, {"SqlSobrepoeCarcacas", &SqlSobrepoeCarcacas},
               {"kUpdateCarcacas", kUpdateCarcacas}, {"kExcluiPesagem", kExcluiPesagem});

Decimal ArredondaMeioQuilo(const Decimal &valor)
{
    const Decimal inteiro = valor.rounded(0, Rounding::TowardZero);
    const Decimal fracao = valor - inteiro;
    if (fracao.isZero())
        return valor;
    if (fracao.rounded(4, Rounding::HalfAwayFromZero) > Decimal::fromMantissa(5, 1))
        return valor.rounded(0, Rounding::HalfAwayFromZero);
    return inteiro + Decimal::fromMantissa(5, 1);
}

Decimal QuantidadePrevista(Database &db, Id idLoteAbate)
{
    const platform::db::Row r = platform::db::selectRow(db, kQuantidadePrevista, {{"ID_LOTE_ABATE", idLoteAbate}});
    return r["QUANTIDADE_PREVISTA"].asDecimal();
}

std::variant<Resultado, Recusa> Executa(Database &db, const Entrada &e, Perguntas &perguntas)
{
    // Negative values are refused like missing ones: they would write negative weights.
    if (e.cabecas.sign() <= 0 || e.media.sign() <= 0 || e.especie == 0)
        return Recusa::Parametros;

    // Which questions the clerk gets depends on the rows the lot has now; what is written
    // depends on what it has once it is locked.
    const bool haviaPesagens = ContaPesagens(db, e.idLoteAbate).quantidade > 0;
    const bool gera = perguntas.geraPesagens();
    const bool substitui = gera && haviaPesagens && perguntas.substituiPesagens();

    const platform::db::Row lote = BloqueiaLote(db, e.idLoteAbate);
    if (lote["DATA_INICIO"].isNull() && e.dataAbate.isValid())
        platform::db::executeSql(db, kGravaInicio, {{"DATA_INICIO", e.dataAbate}, {"ID_LOTE_ABATE", e.idLoteAbate}});
    if (!gera)
        return Resultado{};

    const Contagem c = ContaPesagens(db, e.idLoteAbate);
    const Decimal prevista = QuantidadePrevista(db, e.idLoteAbate);
    // An overwrite of a lot that has lost its rows meanwhile generates them afresh.
    const bool sobrepoe = substitui && c.quantidade > 0;
    const Decimal total = sobrepoe ? e.cabecas + (e.cabecas - c.quantidade) : e.cabecas + c.quantidade;
    if (total > prevista)
        return Recusa::Limite;

    const int quantidade_cabecas = int(e.cabecas.toInteger(Rounding::TowardZero));
    Sorteio sorteio(e.media, quantidade_cabecas, perguntas);
    Resultado r;
    r.gerou = true;
    if (!sobrepoe) {
        r.inseridas = GeraPesagens(db, e, c.maiorCarcaca, Sorteia(sorteio, quantidade_cabecas));
    } else {
        const platform::db::Row primeira = platform::db::selectRow(
            db, kSelecionaPesagens, {{"ID_LOTE_ABATE", e.idLoteAbate}, {"PRIMEIRA", c.primeira}, {"ULTIMA", c.ultima}});
        const qint64 numero_carcaca =
            std::max(primeira["CARCACA1"].asLargeInt(), primeira["CARCACA2"].asLargeInt()) - 2;
        // Every row of the lot is selected; heads beyond them become new rows after the last.
        const int sobrepostas = std::min(quantidade_cabecas, c.quantidade);
        r.sobrepostas = SobrepoeCarcacas(db, e, c, numero_carcaca, Sorteia(sorteio, sobrepostas));
        r.inseridas = GeraPesagens(db, e, numero_carcaca + 2 * qint64(sobrepostas),
                                   Sorteia(sorteio, quantidade_cabecas - sobrepostas));
    }
    r.qualidades = UpdateCarcacas(db, e.idLoteAbate, e.cabecas);
    return r;
}

int Desfaz(Database &db, Id idLoteAbate, Id especie, const Decimal &cabecas)
{
    const qint64 quantidade = cabecas.toInteger(Rounding::HalfEven);
    BloqueiaLote(db, idLoteAbate);
    if (quantidade <= 0)
        return 0;
    return platform::db::executeSql(
        db, kExcluiPesagem, {{"ID_LOTE_ABATE", idLoteAbate}, {"ID_ESPECIE_GADO", especie}, {"QUANTIDADE", quantidade}});
}

} // namespace gera_pesagem_carcaca
