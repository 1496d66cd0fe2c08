#include "report/Document.h"

namespace platform::report {

QStringList Page::texts() const
{
    QStringList out;
    for (const PageItem &it : items)
        if (it.kind == PageItem::Text)
            out << it.text();
    return out;
}

const PageItem *Page::findText(const QString &text, bool contains) const
{
    for (const PageItem &it : items)
        if (it.kind == PageItem::Text && (contains ? it.text().contains(text) : it.text() == text))
            return &it;
    return nullptr;
}

const PageItem *Page::findName(const QString &name) const
{
    for (const PageItem &it : items)
        if (it.name == name)
            return &it;
    return nullptr;
}

QList<const PageItem *> Page::itemsNamed(const QString &name) const
{
    QList<const PageItem *> out;
    for (const PageItem &it : items)
        if (it.name == name)
            out << &it;
    return out;
}

} // namespace platform::report
