#pragma once
// The cut of a bank slip's barcode or typed line into the columns of a payment modality line, by
// the layout rows of the bank registry (ZORVA_FIN.V_CONFIG_BOLETO: for a barcode type and a layout,
// 0 barcode or 1 typed line, the position and length of each piece and the column receiving it).
//
// A layout row names its column by a text any user of the registry may write, so only the slip
// pieces are accepted: a row naming any other column (the line's key, its title, its value) stops
// the cut before anything is cleared. Two rows of one column write their pieces one after the
// other; VALOR_DOCUMENTO takes its piece as a number of cents, in exact decimals.
#include "core/Decimal.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <variant>

namespace platform::db {
class Database;
}

namespace corte_codigo_barra {

struct Peca {
    QString nomeCampo; // upper case
    QString descricao;
    int ordem = 0;
    int posicao = 0; // first character, counted from 1
    int tamanho = 0;
};

// The rows of a barcode type and layout in ORDEM order, and the furthest position they reach.
struct Leiaute {
    QList<Peca> pecas;
    int posicaoMaxima = 0;
};
Leiaute LeLeiaute(platform::db::Database &db, const QVariant &idTipoCodbar, int tipo);

// The distinct caption and column pairs of a type (a null type read as 0) and layout, for the
// field grid.
struct CampoGrade {
    QString descricao;
    QString nomeCampo;
};
QList<CampoGrade> CamposDaGrade(platform::db::Database &db, const QVariant &idTipoCodbar, int tipo);

// Whether a layout row may write into that column of the modality line.
bool ColunaDePeca(const QString &nomeCampo);
const QStringList &ColunasDePeca();

// The code is shorter than the layout reaches.
struct CodigoCurto {
    int posicaoMaxima = 0;
    int tamanho = 0;
};
// A layout row names a column that is no slip piece.
struct ColunaRecusada {
    Peca peca;
};
// What the cut writes: the columns it clears, then each value in order. A value piece that is not
// a number stops the writing there (`erro` holds the conversion's message); the columns are cleared
// all the same.
struct Corte {
    QStringList colunas;
    QList<std::pair<QString, QVariant>> valores;
    std::optional<QString> erro;
};
std::variant<Corte, CodigoCurto, ColunaRecusada> Corta(const Leiaute &leiaute, const QString &codigo);

// The messages of the refusals.
QString TextoCurto(const CodigoCurto &c);
QString TextoColunaRecusada(const ColunaRecusada &c);

// A decimal value as the layout's "0.##" writes it (up to two decimals, no trailing zeros).
QString TextoDecimal(const platform::Decimal &d);

// The bank's default barcode type (ZORVA_FIN.TIPO_CODBAR marked CODIGO_BARRA_PADRAO = 1; the row with
// the lowest key when several are marked); 0 when it has none, and for a code that is no whole
// number (the code is bound, never written into the statement).
qint64 TipoCodBarPadrao(platform::db::Database &db, const QVariant &codigoBanco);

// The barcode of a bank slip from its typed line L of 47 digits (positions from 1): bank L[1..3],
// currency L[4], general check digit L[33], due-date factor and value L[34..47], then the free
// field L[5..9] + L[11..20] + L[22..31]; the check digits of the line's fields are dropped. The
// length is not tested: a position beyond a shorter text gives nothing, characters after the 47th
// are ignored.
QString LinhaDigitavelParaCodBarra(const QString &linha);

QString SqlLeiaute();
QString SqlCamposDaGrade();
QString SqlTipoCodBarPadrao();

} // namespace corte_codigo_barra
