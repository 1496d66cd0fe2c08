#pragma once
// The pages of a slip as the tests read them: "line|text" for every line that holds text, a
// "--" between pages.
#include "textprint/TextPrinter.h"

#include <QStringList>

inline QStringList paginas(const QByteArray &arquivo, int linhasPorPagina)
{
    QStringList out;
    const QStringList l = QString::fromLatin1(arquivo).split(QStringLiteral("\r\n"));
    for (int i = 0; i < l.size(); ++i) {
        if (i > 0 && i % linhasPorPagina == 0)
            out << QStringLiteral("--");
        if (!l[i].isEmpty())
            out << QStringLiteral("%1|%2").arg(i % linhasPorPagina + 1).arg(l[i]);
    }
    while (!out.isEmpty() && out.last() == u"--")
        out.removeLast();
    return out;
}

inline QStringList paginas(const platform::textprint::TextPrinter &p)
{
    return paginas(p.textFile(), p.TamanhoQteLinhas);
}
