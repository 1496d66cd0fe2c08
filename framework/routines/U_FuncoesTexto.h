#pragma once
// Text, number and date routines of the printouts, text files and fiscal documents: fixed-width
// alignment for dot-matrix layouts, blank trimming, character filtering, accent removal, month
// names, number parsing and rounding. None keeps state.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

// Alignment and padding. `n` is the field width. The count of blanks or zeros is taken from the
// length of the text as it comes in, while the text appended is trimmed of blanks, so a text with
// surrounding blanks gives a result shorter than `n`. A negative count gives none.
QString AlinhaDireita(const QString &texto, int n);
QString AlinhaDireitaFixo(const QString &texto, int n); // cuts a trimmed text longer than n
QString AlinhaEsquerda(const QString &texto, int n);
QString AlinhaEsquerdaFixo(const QString &texto, int n);
QString Centraliza(const QString &texto, int n);
QString ZerosEsquerda(const QString &texto, int n);
QString ReplicaCaractere(QChar c, int n);
QString ReplicaTexto(const QString &texto, int n);

// Trimming and filtering. Only the blank (code 32) is trimmed, not tabs or line breaks.
QString TrimBrancos(const QString &texto);
QString TrimEsquerdaBrancos(const QString &texto);
QString TrimDireitaBrancos(const QString &texto);
QString SomenteNumeros(const QString &texto);
// The text as a LIKE pattern that matches only itself: the backslash, "%" and "_" each escaped
// with a backslash (the statement compares with ESCAPE and a backslash).
QString LiteralLike(const QString &texto);
QString RemoveCaracteres(const QString &texto);
QString NomeArquivoValido(const QString &texto);
// A copy without `quantidade` characters from `posicao` (1-based).
QString RemoveTrecho(const QString &texto, int posicao, int quantidade);
QString SubstituiTexto(const QString &texto, const QString &antigo, const QString &novo);
QString JuntaLinhas(const QString &texto);
QStringList SeparaTexto(const QString &texto, const QString &separador);
QString RemoveAcentos(const QString &texto);

// Numbers, dates and values.
QString NumeroZeros15(const QString &texto);
// The library's number format: "," separates decimals and "." groups thousands.
QChar SeparadorDecimal();
double TextoParaValor(const QString &texto, double padrao);
// A whole number typed as text (blanks around it allowed); anything else raises the conversion
// error the clerk sees ("'x' não é um valor inteiro válido").
int TextoParaInteiro(const QString &texto);
// Rounds to `decimais` places, halves to the even neighbour, as the workstation's processor
// does: the product is formed in extended precision, so 2.345 (held in binary slightly below)
// rounds to 2.34.
double Arredonda(int decimais, double valor);
QString MesExtenso(int mes); // empty outside 1 to 12
QString NomeMes(int mes);
// The day of the month in words, as the promissory notes write it ("Um" ... "Trinta e Um"); empty
// outside 1 to 31.
QString DiaExtenso(int dia);

struct TDataHoraDecodificada {
    quint16 ano = 0, mes = 0, dia = 0, hora = 0, minuto = 0, segundo = 0, milissegundo = 0;
};
TDataHoraDecodificada DecodificaDataHora(const QDateTime &valor);

QVariant NVL(const QVariant &valor, const QVariant &padrao);
QVariant IIF(const QVariant &condicao, const QVariant &seVerdadeiro, const QVariant &seFalso);

// The text's UTF-8 bytes percent-encoded for a form or a query: letters, digits and
// ! $ ' ( ) * - . @ _ stay, a blank becomes "+", every other byte "%" and two upper-case
// hexadecimal digits.
QString CodificaURL(const QString &texto);
// The e-document manager's base address: "http://" + host + ":" + port, or the host as stored
// (with its own scheme, "https://..." checked as such) + ":" + port when it begins with "http".
QString EnderecoManagerEDoc(const QString &host, const QString &porta);
