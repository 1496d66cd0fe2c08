#include "U_FuncoesTexto.h"

#include "core/Errors.h"

#include <QHash>
#include <QLocale>
#include <cmath>

namespace {

QString brancos(qsizetype n)
{
    return n > 0 ? QString(n, u' ') : QString();
}

// Replacement of each accented or special character (absent: kept).
const QHash<char16_t, QChar> &tabelaAcentos()
{
    static const QHash<char16_t, QChar> tabela = [] {
        QHash<char16_t, QChar> t;
        auto add = [&t](const char16_t *chars, QChar subst) {
            for (const char16_t *c = chars; *c; ++c)
                t.insert(*c, subst);
        };
        add(u"ÀÁÂÃÄÅÆ", u'A');
        add(u"àáâãäåæª¦", u'a');
        add(u"ÈÉÊË", u'E');
        add(u"èéêë", u'e');
        add(u"ÌÍÎÏ¡", u'I');
        add(u"ìíîï", u'i');
        add(u"ÒÓÔÕÖØ", u'O');
        add(u"òóôõöøº°§", u'o');
        add(u"ÙÚÛ", u'U');
        add(u"ùúûµ", u'u');
        add(u"Ç", u'C');
        add(u"ç¢", u'c');
        add(u"Ñ", u'N');
        add(u"ñ", u'n');
        add(u"ÝŸ", u'Y');
        add(u"ýÿ¥", u'y');
        add(u"Ð", u'D');
        add(u"ß", u'b');
        add(u"Œ", u'R');
        add(u"œŠ", u'S');
        add(u"Ž", u'Z');
        add(u"ž", u'z');
        add(u"ƒ", u'f');
        add(u"²", u'2');
        add(u"³", u'3');
        // the typographic closing double quote, the dagger and the double dagger
        add(u"\"'£¤©¬±¶¼½¾¿Þ÷þ\u201D\u2020\u2021", u' ');
        return t;
    }();
    return tabela;
}

const char *const kMeses[12] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                                "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};

const char *const kDias[31] = {"Um",           "Dois",         "Três",         "Quatro",         "Cinco",
                               "Seis",         "Sete",         "Oito",         "Nove",           "Dez",
                               "Onze",         "Doze",         "Treze",        "Quatorze",       "Quinze",
                               "Dezesseis",    "Dezessete",    "Dezoito",      "Dezenove",       "Vinte",
                               "Vinte e Um",   "Vinte e Dois", "Vinte e Três", "Vinte e Quatro", "Vinte e Cinco",
                               "Vinte e Seis", "Vinte e Sete", "Vinte e Oito", "Vinte e Nove",   "Trinta",
                               "Trinta e Um"};

} // namespace

QString TrimEsquerdaBrancos(const QString &texto)
{
    qsizetype i = 0;
    while (i < texto.size() && texto[i] == u' ')
        ++i;
    return texto.mid(i);
}

QString TrimDireitaBrancos(const QString &texto)
{
    qsizetype n = texto.size();
    while (n > 0 && texto[n - 1] == u' ')
        --n;
    return texto.left(n);
}

QString TrimBrancos(const QString &texto)
{
    return TrimEsquerdaBrancos(TrimDireitaBrancos(texto));
}

QString AlinhaDireita(const QString &texto, int n)
{
    return brancos(n - texto.size()) + TrimBrancos(texto);
}

QString AlinhaDireitaFixo(const QString &texto, int n)
{
    const QString t = TrimBrancos(texto);
    if (t.size() > n)
        return t.left(qMax(n, 0));
    return AlinhaDireita(texto, n);
}

QString AlinhaEsquerda(const QString &texto, int n)
{
    return TrimBrancos(texto) + brancos(n - texto.size());
}

QString AlinhaEsquerdaFixo(const QString &texto, int n)
{
    const QString t = TrimBrancos(texto);
    if (t.size() > n)
        return t.left(qMax(n, 0));
    return AlinhaEsquerda(texto, n);
}

QString Centraliza(const QString &texto, int n)
{
    return brancos((n - texto.size()) / 2) + TrimBrancos(texto);
}

QString ZerosEsquerda(const QString &texto, int n)
{
    const qsizetype zeros = n - texto.size();
    return (zeros > 0 ? QString(zeros, u'0') : QString()) + TrimBrancos(texto);
}

QString ReplicaCaractere(QChar c, int n)
{
    return n > 0 ? QString(n, c) : QString();
}

QString ReplicaTexto(const QString &texto, int n)
{
    return n > 0 ? texto.repeated(n) : QString();
}

QString LiteralLike(const QString &texto)
{
    QString r;
    r.reserve(texto.size());
    for (const QChar c : texto) {
        if (c == u'\\' || c == u'%' || c == u'_')
            r += u'\\';
        r += c;
    }
    return r;
}

QString SomenteNumeros(const QString &texto)
{
    QString out;
    for (QChar c : texto)
        if (c >= u'0' && c <= u'9')
            out += c;
    return out;
}

QString RemoveCaracteres(const QString &texto)
{
    static const QString removidos = QStringLiteral("!:<>?Çç");
    QString out;
    for (QChar c : texto)
        if (!removidos.contains(c))
            out += c;
    return out;
}

QString NomeArquivoValido(const QString &texto)
{
    static const QString proibidos = QStringLiteral("\"*/:<>?\\|");
    QString out = texto;
    for (QChar &c : out)
        if (proibidos.contains(c))
            c = u'-';
    return out;
}

QString RemoveTrecho(const QString &texto, int posicao, int quantidade)
{
    if (posicao < 1 || posicao > texto.size() || quantidade <= 0)
        return texto;
    QString out = texto;
    out.remove(posicao - 1, quantidade);
    return out;
}

QString SubstituiTexto(const QString &texto, const QString &antigo, const QString &novo)
{
    if (antigo.isEmpty())
        return texto;
    QString out = texto;
    // QString::replace scans left to right and does not search the inserted text again.
    out.replace(antigo, novo, Qt::CaseSensitive);
    return out;
}

namespace {
// Lines of a text broken at CR LF, CR or LF.
QStringList linhas(const QString &texto)
{
    QString t = texto;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    return t.split(u'\n');
}

// Trims every character up to the blank (control characters included), as the platform's Trim.
QString trimBranco(const QString &s)
{
    qsizetype a = 0, b = s.size();
    while (a < b && s[a].unicode() <= 32)
        ++a;
    while (b > a && s[b - 1].unicode() <= 32)
        --b;
    return s.mid(a, b - a);
}
} // namespace

QString JuntaLinhas(const QString &texto)
{
    if (texto.isEmpty())
        return {};
    QStringList partes;
    for (const QString &l : linhas(texto))
        partes << trimBranco(l);
    return trimBranco(partes.join(u' '));
}

QStringList SeparaTexto(const QString &texto, const QString &separador)
{
    QString t = texto;
    t.remove(u'\r');
    t.remove(u'\n');
    QStringList out;
    QString atual;
    for (QChar c : t) {
        if (separador.contains(c)) {
            out << atual;
            atual.clear();
        } else {
            atual += c;
        }
    }
    out << atual;
    return out;
}

QString RemoveAcentos(const QString &texto)
{
    const auto &tabela = tabelaAcentos();
    QString out = texto;
    for (QChar &c : out) {
        const auto it = tabela.constFind(c.unicode());
        if (it != tabela.constEnd())
            c = *it;
    }
    return out;
}

QString NumeroZeros15(const QString &texto)
{
    const QString digitos = SomenteNumeros(texto);
    const double valor = digitos.isEmpty() ? 0.0 : QLocale::c().toDouble(digitos);
    const QString inteiro = QString::number(valor, 'f', 0);
    return inteiro.size() >= 15 ? inteiro : QString(15 - inteiro.size(), u'0') + inteiro;
}

QChar SeparadorDecimal()
{
    return u',';
}

int TextoParaInteiro(const QString &texto)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    if (!ok)
        throw platform::Exception(QStringLiteral("'%1' não é um valor inteiro válido").arg(texto.trimmed()));
    return n;
}

double TextoParaValor(const QString &texto, double padrao)
{
    if (SeparadorDecimal() != u',')
        return padrao;
    QString t = texto;
    t.remove(u'.');
    t = trimBranco(t);
    if (t.isEmpty() || t.contains(u' '))
        return padrao;
    // The library's number format: "," is the decimal separator. The C locale reads the rest
    // (sign, digits, exponent) once the separator is the point.
    if (t.count(u',') > 1)
        return padrao;
    t.replace(u',', u'.');
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return padrao;
    return v;
}

double Arredonda(int decimais, double valor)
{
    const long double escala = std::pow(10.0L, static_cast<long double>(decimais));
    const long double produto = static_cast<long double>(valor) * escala;
    // nearbyintl rounds in the current mode: to nearest, halves to the even neighbour.
    const long double inteiro = std::nearbyint(produto);
    return static_cast<double>(inteiro / escala);
}

QString MesExtenso(int mes)
{
    if (mes < 1 || mes > 12)
        return {};
    return QString::fromUtf8(kMeses[mes - 1]);
}

QString NomeMes(int mes)
{
    return MesExtenso(mes);
}

QString DiaExtenso(int dia)
{
    if (dia < 1 || dia > 31)
        return {};
    return QString::fromUtf8(kDias[dia - 1]);
}

TDataHoraDecodificada DecodificaDataHora(const QDateTime &valor)
{
    TDataHoraDecodificada d;
    const QDate data = valor.date();
    const QTime hora = valor.time();
    d.ano = quint16(data.year());
    d.mes = quint16(data.month());
    d.dia = quint16(data.day());
    d.hora = quint16(hora.hour());
    d.minuto = quint16(hora.minute());
    d.segundo = quint16(hora.second());
    d.milissegundo = quint16(hora.msec());
    return d;
}

QVariant NVL(const QVariant &valor, const QVariant &padrao)
{
    return valor.isNull() ? padrao : valor;
}

QVariant IIF(const QVariant &condicao, const QVariant &seVerdadeiro, const QVariant &seFalso)
{
    return condicao.toBool() ? seVerdadeiro : seFalso;
}

QString CodificaURL(const QString &texto)
{
    static const QByteArray mantidos = "!$'()*-.@_";
    static const char hexa[] = "0123456789ABCDEF";
    QString out;
    // Byte by byte of the UTF-8 form, so a character outside the basic plane (two UTF-16 units)
    // is written as its four bytes.
    for (const unsigned char b : texto.toUtf8()) {
        if ((b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') ||
            (b < 128 && mantidos.contains(char(b)))) {
            out += QLatin1Char(char(b));
        } else if (b == ' ') {
            out += u'+';
        } else {
            out += u'%';
            out += QLatin1Char(hexa[b >> 4]);
            out += QLatin1Char(hexa[b & 0x0F]);
        }
    }
    return out;
}

QString EnderecoManagerEDoc(const QString &host, const QString &porta)
{
    const QString h = host.trimmed();
    return (h.startsWith(QLatin1String("http")) ? h : QStringLiteral("http://") + h) + u':' + porta.trimmed();
}
