#include "VarreduraSql.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>

namespace statements_test {

namespace {

// The one place the alias of the library's connection is spelt (platform::db::kBaseDaBiblioteca).
constexpr QLatin1StringView kDefinicaoDoApelido("platform/db/Database.h");

bool ehIdentificador(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// The text of an ordinary literal's body, its escapes read.
QString leEscapes(QStringView corpo)
{
    QString out;
    out.reserve(corpo.size());
    for (qsizetype i = 0; i < corpo.size(); ++i) {
        const QChar c = corpo[i];
        if (c != u'\\' || i + 1 >= corpo.size()) {
            out += c;
            continue;
        }
        const QChar e = corpo[++i];
        switch (e.unicode()) {
        case 'n': out += u'\n'; break;
        case 't': out += u'\t'; break;
        case 'r': out += u'\r'; break;
        case 'x': {
            qsizetype j = i + 1;
            while (j < corpo.size() && j < i + 3 && QStringLiteral("0123456789abcdefABCDEF").contains(corpo[j]))
                ++j;
            out += QChar(corpo.mid(i + 1, j - i - 1).toString().toUInt(nullptr, 16));
            i = j - 1;
            break;
        }
        case 'u': {
            out += QChar(corpo.mid(i + 1, 4).toString().toUInt(nullptr, 16));
            i += 4;
            break;
        }
        default: out += e; // \" \\ \' and the like
        }
    }
    return out;
}

// The folder and the name without extension, the key that ties a header to its unit's .cpp.
QString chaveDaUnidade(const QString &arquivo)
{
    const QString limpo = QDir::cleanPath(QString(arquivo).replace(u'\\', u'/'));
    const qsizetype ponto = limpo.lastIndexOf(u'.');
    return ponto > limpo.lastIndexOf(u'/') ? limpo.left(ponto) : limpo;
}

} // namespace

QList<Literal> literaisDe(const QString &fonte)
{
    QList<Literal> out;
    const qsizetype n = fonte.size();
    int linha = 1;
    bool aberto = false; // a literal is being joined with the ones right after it
    Literal atual;
    auto fecha = [&] {
        if (aberto)
            out << atual;
        aberto = false;
    };
    auto junta = [&](const QString &texto, int inicio) {
        if (!aberto) {
            atual = Literal{inicio, QString()};
            aberto = true;
        }
        atual.texto += texto;
    };
    static const QRegularExpression prefixoBruto(QStringLiteral("\\G(?:u8|u|U|L)?R\"([^(\\s\\\\]{0,16})\\("));
    static const QRegularExpression prefixo(QStringLiteral("\\G(?:u8|u|U|L)?\""));
    qsizetype i = 0;
    while (i < n) {
        const QChar c = fonte[i];
        if (c == u'/' && i + 1 < n && fonte[i + 1] == u'/') {
            const qsizetype fim = fonte.indexOf(u'\n', i);
            i = fim < 0 ? n : fim;
            continue;
        }
        if (c == u'/' && i + 1 < n && fonte[i + 1] == u'*') {
            qsizetype fim = fonte.indexOf(QStringLiteral("*/"), i + 2);
            fim = fim < 0 ? n : fim + 2;
            linha += int(QStringView(fonte).mid(i, fim - i).count(u'\n'));
            i = fim;
            continue;
        }
        const bool inicioDePalavra = i == 0 || !ehIdentificador(fonte[i - 1]);
        if (inicioDePalavra && (c == u'R' || c == u'u' || c == u'U' || c == u'L')) {
            const auto m = prefixoBruto.match(fonte, i);
            if (m.hasMatch()) {
                const QString fimBruto = u')' + m.captured(1) + u'"';
                const qsizetype corpo = m.capturedEnd();
                qsizetype fim = fonte.indexOf(fimBruto, corpo);
                if (fim < 0)
                    fim = n;
                junta(fonte.mid(corpo, fim - corpo), linha);
                linha += int(QStringView(fonte).mid(i, fim - i).count(u'\n'));
                i = std::min(n, fim + fimBruto.size());
                continue;
            }
        }
        if (inicioDePalavra && (c == u'"' || c == u'u' || c == u'U' || c == u'L')) {
            const auto m = prefixo.match(fonte, i);
            if (m.hasMatch()) {
                qsizetype j = m.capturedEnd();
                const qsizetype corpo = j;
                while (j < n && fonte[j] != u'"' && fonte[j] != u'\n')
                    j += fonte[j] == u'\\' ? 2 : 1;
                junta(leEscapes(QStringView(fonte).mid(corpo, std::min(j, n) - corpo)), linha);
                i = j + 1;
                continue;
            }
        }
        if (c == u'\'' && inicioDePalavra) {
            qsizetype j = i + 1;
            while (j < n && fonte[j] != u'\'' && fonte[j] != u'\n')
                j += fonte[j] == u'\\' ? 2 : 1;
            i = j + 1;
            fecha();
            continue;
        }
        if (c.isSpace()) {
            if (c == u'\n')
                ++linha;
            ++i;
            continue;
        }
        fecha();
        ++i;
    }
    fecha();
    return out;
}

bool pareceSql(const QString &texto)
{
    static const QRegularExpression inicio(
        QStringLiteral(
            "\\A(?:\\s|/\\*.*?\\*/|--[^\\n]*\\n)*"
            // a comment may stand between the words ("INSERT /*PRG# 1*/ INTO")
            "(?:select|insert(?:\\s|/\\*.*?\\*/)+into|update|delete|with|begin|lock\\s+table|merge|declare)\\b"
            // a procedure is called with its argument list
            "|\\A(?:\\s|/\\*.*?\\*/|--[^\\n]*\\n)*call\\s+[\\w.$\"]+\\s*\\("),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // One word alone is no statement (an operation's or a command's name: "delete", "select").
    static const QRegularExpression umaPalavra(QStringLiteral("\\A\\s*\\w+\\s*\\z"));
    return inicio.match(texto).hasMatch() && !umaPalavra.match(texto).hasMatch();
}

bool estaEm(const QString &texto, const QString &registrado)
{
    // "%N" of a template, or a marker comment ("/*PESAGENS*/") that the unit replaces
    static const QRegularExpression marcador(QStringLiteral("%\\d+|/\\*[A-Z][A-Z0-9_]*\\*/"));
    if (!texto.contains(marcador))
        return registrado.contains(texto);
    QString padrao;
    qsizetype de = 0;
    for (auto it = marcador.globalMatch(texto); it.hasNext();) {
        const auto m = it.next();
        padrao += QRegularExpression::escape(texto.mid(de, m.capturedStart() - de)) + QStringLiteral("[\\s\\S]*?");
        de = m.capturedEnd();
    }
    padrao += QRegularExpression::escape(texto.mid(de));
    return QRegularExpression(padrao).match(registrado).hasMatch();
}

QStringList varreFontes(const QString &raiz, const QStringList &pastas,
                        const QList<platform::db::RegisteredSql> &registro)
{
    QHash<QString, QStringList> textosPorUnidade; // by folder/name, the tail of the compiler's path
    for (const auto &r : registro)
        textosPorUnidade[chaveDaUnidade(r.file)] << r.text;
    auto registrados = [&](const QString &relativo) {
        const QString chave = chaveDaUnidade(relativo);
        QStringList textos;
        for (auto it = textosPorUnidade.cbegin(); it != textosPorUnidade.cend(); ++it)
            if (it.key() == chave || it.key().endsWith(u'/' + chave))
                textos << it.value();
        return textos;
    };

    QStringList falhas;
    const QDir base(raiz);
    for (const QString &pasta : pastas) {
        if (!QFileInfo(base.filePath(pasta)).exists())
            continue;
        QStringList arquivos;
        if (QFileInfo(base.filePath(pasta)).isFile())
            arquivos << base.filePath(pasta);
        else
            for (QDirIterator it(base.filePath(pasta), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                                 QDirIterator::Subdirectories);
                 it.hasNext();)
                arquivos << it.next();
        arquivos.sort();
        for (const QString &arquivo : std::as_const(arquivos)) {
            QFile f(arquivo);
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QString relativo = base.relativeFilePath(arquivo);
            const QString fonte = QString::fromUtf8(f.readAll());
            QStringList textos;
            bool lidos = false;
            for (const Literal &l : literaisDe(fonte)) {
                if (l.texto == QLatin1String("Data_Base") && relativo != kDefinicaoDoApelido) {
                    falhas << QStringLiteral("%1:%2: the connection by its alias").arg(relativo).arg(l.linha);
                    continue;
                }
                if (!pareceSql(l.texto))
                    continue;
                if (!lidos) {
                    textos = registrados(relativo);
                    lidos = true;
                }
                if (std::none_of(textos.cbegin(), textos.cend(), [&](const QString &t) { return estaEm(l.texto, t); }))
                    falhas << QStringLiteral("%1:%2: %3").arg(relativo).arg(l.linha).arg(l.texto.simplified().left(70));
            }
        }
    }
    return falhas;
}

} // namespace statements_test
