#include "db/SqlText.h"

#include <QHash>
#include <QMutex>

namespace platform::db {

namespace {
bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#';
}
}

namespace {

ParsedSql parse(const QString &sql)
{
    ParsedSql out;
    out.sql.reserve(sql.size());
    const int n = int(sql.size());
    int i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') {
            // Quoted text or identifier: copied as is, doubled quotes included.
            const QChar q = c;
            int j = i + 1;
            while (j < n) {
                if (sql[j] == q) {
                    if (j + 1 < n && sql[j + 1] == q) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            out.sql += QStringView(sql).mid(i, qMin(j + 1, n) - i);
            i = j + 1;
            continue;
        }
        if (c == u':') {
            if (i + 1 < n && sql[i + 1] == u':') {
                out.sql += QStringLiteral("::");
                i += 2;
                continue;
            }
            int j = i + 1;
            while (j < n && isNameChar(sql[j]))
                ++j;
            if (j > i + 1) {
                const QString name = sql.mid(i + 1, j - i - 1);
                int index = -1;
                for (int k = 0; k < out.names.size(); ++k)
                    if (out.names[k].compare(name, Qt::CaseInsensitive) == 0) {
                        index = k;
                        break;
                    }
                if (index < 0) {
                    out.names << name;
                    index = int(out.names.size()) - 1;
                }
                out.sql += u'$' + QString::number(index + 1);
                i = j;
                continue;
            }
        }
        out.sql += c;
        ++i;
    }
    return out;
}

} // namespace

ParsedSql parseParameters(const QString &sql)
{
    // A window sets and runs the same registered texts again and again: each is parsed once (the
    // texts are few, a few thousand at most; a program that makes texts without end only fills
    // the memo up to its bound, then it starts again).
    static QMutex guarda;
    static QHash<QString, ParsedSql> lidos;
    constexpr qsizetype kMais = 8192;
    {
        const QMutexLocker l(&guarda);
        const auto i = lidos.constFind(sql);
        if (i != lidos.cend())
            return *i;
    }
    ParsedSql out = parse(sql);
    const QMutexLocker l(&guarda);
    if (lidos.size() >= kMais)
        lidos.clear();
    lidos.insert(sql, out);
    return out;
}

QStringList parameterNames(const QString &sql)
{
    return parseParameters(sql).names;
}

} // namespace platform::db
