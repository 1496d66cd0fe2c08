#pragma once
// Reading back what the document writer wrote, for the checks of the transport tests.
#include <QList>
#include <QString>
#include <QXmlStreamReader>

namespace xml {

inline QString xsi()
{
    return QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
}

// A data-contract namespace of the transport-management service: the base and the path.
inline QString dc(const char *path)
{
    return QStringLiteral("http://schemas.datacontract.org/2004/07/") + QLatin1String(path);
}
inline const QString kServico = QStringLiteral("http://tempuri.org/");

// One child element of the element read: its name, namespace, nil mark, text and own children.
struct Elemento {
    QString nome;
    QString ns;
    bool nil = false;
    QString texto;
    QList<Elemento> filhos;
    const Elemento *filho(const QString &n) const
    {
        for (const Elemento &e : filhos)
            if (e.nome == n)
                return &e;
        return nullptr;
    }
    QStringList nomes() const
    {
        QStringList out;
        for (const Elemento &e : filhos)
            out << e.nome;
        return out;
    }
};

inline Elemento ler(QXmlStreamReader &r)
{
    Elemento e;
    e.nome = r.name().toString();
    e.ns = r.namespaceUri().toString();
    e.nil = r.attributes().value(xsi(), QLatin1String("nil")) == QLatin1String("true");
    while (!r.atEnd()) {
        const auto t = r.readNext();
        if (t == QXmlStreamReader::StartElement)
            e.filhos << ler(r);
        else if (t == QXmlStreamReader::Characters)
            e.texto += r.text();
        else if (t == QXmlStreamReader::EndElement)
            break;
    }
    return e;
}

// The document's first element (the whole tree below it).
inline Elemento raiz(const QByteArray &bytes)
{
    QXmlStreamReader r(bytes);
    while (!r.atEnd())
        if (r.readNext() == QXmlStreamReader::StartElement)
            return ler(r);
    return {};
}

// The element at a path of names below `e` (null when absent).
inline const Elemento *em(const Elemento &e, const QStringList &caminho)
{
    const Elemento *atual = &e;
    for (const QString &n : caminho) {
        atual = atual->filho(n);
        if (!atual)
            return nullptr;
    }
    return atual;
}

} // namespace xml
