/*
 * Cuts a bank slip code into named pieces as the layout rows in the database direct. LeLeiaute
 * loads the rows in order, and Corta checks the code's length and the column names before slicing,
 * then returns the pieces, a short-code result or a refused column, the last two having a text
 * function each. Around this, LinhaDigitavelParaCodBarra rearranges a typed line into barcode
 * order, TipoCodBarPadrao finds a bank's default code type, and CamposDaGrade lists the fields of
 * a type. Column names are trimmed and upper-cased on loading, because Corta compares them
 * exactly.
 */
#include "CorteCodigoBarra.h"

#include "core/TextConstant.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"

#include <QMap>

using platform::Decimal;
using platform::Rounding;

namespace corte_codigo_barra {

namespace {

// The layout rows of a type and layout with the furthest position any of them reaches.
constexpr platform::TextConstant kLeiaute = uR"SQL(SELECT /*PRG #6018 */ v.*,
       max(v.posicao + v.tamanho - 1) OVER () AS posicao_maxima
  FROM zorva_fin.v_config_boleto v
 WHERE v.id_tipo_codbar = CAST(:ID_TIPO_CODBAR AS numeric)
   AND v.tipo = CAST(:TIPO AS numeric)
 ORDER BY v.ordem)SQL";

// Rows with no code type count as type 0, which is also what CamposDaGrade binds when it is given
// a null type.
constexpr platform::TextConstant kCamposDaGrade = uR"SQL(SELECT /*PRG #6018 */ DISTINCT v.descricao, v.nome_campo
  FROM zorva_fin.v_config_boleto v
 WHERE coalesce(v.id_tipo_codbar, 0) = CAST(:ID_TIPO_CODBAR AS numeric)
   AND v.tipo = CAST(:TIPO AS numeric))SQL";

// If several types are marked as default, the lowest id wins, so the choice is stable between
// calls.
constexpr platform::TextConstant kTipoCodBarPadrao = uR"SQL(SELECT /*PRG #6018 */ t.id_tipo_codbar
  FROM zorva_fin.tipo_codbar t
 WHERE t.codigo_banco = CAST(:CODIGO_BANCO AS numeric)
   AND t.codigo_barra_padrao = 1
 ORDER BY t.id_tipo_codbar
 LIMIT 1)SQL";

} // namespace

qint64 TipoCodBarPadrao(platform::db::Database &db, const QVariant &codigoBanco)
{
    bool numero = false;
    const qint64 banco = codigoBanco.toString().trimmed().toLongLong(&numero);
    // An empty or non-numeric bank code returns 0 without a query, the same answer as for a bank
    // with no default type.
    if (!numero)
        return 0;
    const QVariant tipo = platform::db::selectValue(db, kTipoCodBarPadrao, {{"CODIGO_BANCO", banco}});
    return tipo.isNull() ? 0 : tipo.toLongLong();
}

QString LinhaDigitavelParaCodBarra(const QString &linha)
{
    // Positions counted from 1, as the published layout counts them.
    auto trecho = [&linha](int de, int ate) { return linha.mid(de - 1, ate - de + 1); };
    // The pieces add up to 3 + 1 + 1 + 14 + 5 + 10 + 10 = 44 characters. Positions 10, 21 and 32
    // of the 47, the check digits of the first three fields, are left out. The line must come
    // without dots or blanks, which would shift every position.
    return trecho(1, 3) + trecho(4, 4) + trecho(33, 33) + trecho(34, 47) + trecho(5, 9) + trecho(11, 20) +
           trecho(22, 31);
}

QString SqlTipoCodBarPadrao()
{
    return kTipoCodBarPadrao;
}

QString SqlLeiaute()
{
    return kLeiaute;
}

QString SqlCamposDaGrade()
{
    return kCamposDaGrade;
}

const QStringList &ColunasDePeca()
{
    // The closed list of columns a layout row may name; Corta refuses a layout that names another.
    static const QStringList colunas{
        QStringLiteral("CARTEIRA"),     QStringLiteral("VALOR_DOCUMENTO"),     QStringLiteral("FATOR_VENCIMENTO"),
        QStringLiteral("CODIGO_BANCO"), QStringLiteral("DIGITO_CODIGO_BARRA"), QStringLiteral("NOSSO_NUMERO"),
        QStringLiteral("MOEDA"),        QStringLiteral("CAMPO_LIVRE"),         QStringLiteral("CODIGO_EMPRESA_LOCAL")};
    return colunas;
}

bool ColunaDePeca(const QString &nomeCampo)
{
    return ColunasDePeca().contains(nomeCampo.trimmed(), Qt::CaseInsensitive);
}

Leiaute LeLeiaute(platform::db::Database &db, const QVariant &idTipoCodbar, int tipo)
{
    Leiaute l;
    auto q = platform::db::selectRows(db, kLeiaute, {{"ID_TIPO_CODBAR", idTipoCodbar}, {"TIPO", tipo}});
    for (; !q->eof(); q->next()) {
        Peca p;
        p.nomeCampo = q->fieldByName(QStringLiteral("NOME_CAMPO")).asString().trimmed().toUpper();
        p.descricao = q->fieldByName(QStringLiteral("DESCRICAO")).asString();
        p.ordem = q->fieldByName(QStringLiteral("ORDEM")).asInteger();
        p.posicao = q->fieldByName(QStringLiteral("POSICAO")).asInteger();
        p.tamanho = q->fieldByName(QStringLiteral("TAMANHO")).asInteger();
        // The window function repeats the same maximum on every row, so overwriting it on each
        // pass is harmless.
        l.posicaoMaxima = q->fieldByName(QStringLiteral("POSICAO_MAXIMA")).asInteger();
        l.pecas << p;
    }
    return l;
}

QList<CampoGrade> CamposDaGrade(platform::db::Database &db, const QVariant &idTipoCodbar, int tipo)
{
    QList<CampoGrade> campos;
    auto q = platform::db::selectRows(
        db, kCamposDaGrade, {{"ID_TIPO_CODBAR", idTipoCodbar.isNull() ? QVariant(0) : idTipoCodbar}, {"TIPO", tipo}});
    for (; !q->eof(); q->next())
        campos << CampoGrade{q->fieldByName(QStringLiteral("DESCRICAO")).asString(),
                             q->fieldByName(QStringLiteral("NOME_CAMPO")).asString().trimmed().toUpper()};
    return campos;
}

QString TextoDecimal(const Decimal &d)
{
    QString t = d.rounded(2, Rounding::HalfAwayFromZero).toString();
    // Zeros are removed only after a decimal point, as otherwise 100 would shrink to 1. So 123.50
    // gives "123.5" and 100.00 gives "100".
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
    }
    return t;
}

std::variant<Corte, CodigoCurto, ColunaRecusada> Corta(const Leiaute &leiaute, const QString &codigo)
{
    // A type without layout rows is not an error: the result is an empty cut, whatever the code's
    // length.
    if (leiaute.pecas.isEmpty())
        return Corte{};
    // A piece at position 35 with size 10 reaches 35 + 10 - 1 = 44, so a code of 43 characters is
    // refused. Without this check, mid would quietly return shortened pieces.
    if (codigo.size() < leiaute.posicaoMaxima)
        return CodigoCurto{leiaute.posicaoMaxima, int(codigo.size())};
    // All names are checked before the first cut, so a refused layout yields no partial values;
    // the first offending row is the one reported.
    for (const Peca &p : leiaute.pecas)
        if (!ColunaDePeca(p.nomeCampo))
            return ColunaRecusada{p};
    Corte c;
    // Lists each column once, in order of first appearance, even when several pieces feed it.
    for (const Peca &p : leiaute.pecas)
        if (!c.colunas.contains(p.nomeCampo))
            c.colunas << p.nomeCampo;
    // What each column holds as the pieces come, as its field would give it back as text.
    QMap<QString, QVariant> atual;
    const QString valorDocumento = QStringLiteral("VALOR_DOCUMENTO");
    for (const Peca &p : leiaute.pecas) {
        const QString peca = codigo.mid(p.posicao - 1, p.tamanho);
        QVariant valor;
        // Only the first piece of a column is stored directly; later ones are joined to what the
        // column already holds.
        if (!atual.contains(p.nomeCampo)) {
            if (p.nomeCampo == valorDocumento) {
                Decimal centavos;
                if (!Decimal::parse(QStringView(peca), centavos)) {
                    // The error travels inside the Corte, together with the full column list and
                    // the values cut before the bad piece.
                    c.erro = QStringLiteral("'%1' não é um valor numérico válido").arg(peca);
                    return c;
                }
                // The piece holds cents, so "0000012345" becomes 123.45.
                valor = platform::toVariant(divide(centavos, Decimal(100), 2, Rounding::HalfAwayFromZero));
            } else {
                valor = peca;
            }
        } else {
            const QVariant &antes = atual[p.nomeCampo];
            const QString texto =
                platform::isDecimal(antes) ? TextoDecimal(qvariant_cast<Decimal>(antes)) : antes.toString();
            // Joining is done on text, even for the document value: 123.45 followed by a piece
            // "67" gives "123.4567". The column holds text from then on, so a third piece is
            // simply appended.
            valor = texto + peca;
        }
        atual[p.nomeCampo] = valor;
        // One entry is added per piece, so a column fed by two pieces appears twice and its last
        // entry holds the joined value. Entries must therefore be applied in order.
        c.valores.append({p.nomeCampo, valor});
    }
    return c;
}

QString TextoCurto(const CodigoCurto &c)
{
    return QStringLiteral("Atenção! Quantidade de dígitos do Código de Barra é insuficiente para a parametrização "
                          "desse banco!\rExistem campos parametrizados que vão até a posição %1 e o código de barras "
                          "informado possui apenas %2 posições.")
        .arg(c.posicaoMaxima)
        .arg(c.tamanho);
}

QString TextoColunaRecusada(const ColunaRecusada &c)
{
    // Quotes the row's description and order along with the field name, so that the row can be
    // found in the bank's registration.
    return QStringLiteral("A linha de configuração do boleto \"%1\" (ordem %2) indica o campo \"%3\", que não é uma "
                          "parte do código de barras. Corrija o cadastro do banco.")
        .arg(c.peca.descricao)
        .arg(c.peca.ordem)
        .arg(c.peca.nomeCampo);
}

} // namespace corte_codigo_barra

ZORVA_SQL_UNIT({"kLeiaute", corte_codigo_barra::SqlLeiaute}, {"kCamposDaGrade", corte_codigo_barra::SqlCamposDaGrade},
               {"kTipoCodBarPadrao", corte_codigo_barra::SqlTipoCodBarPadrao});
