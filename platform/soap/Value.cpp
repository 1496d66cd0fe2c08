/*
 * Finds a value's members by name, the first match winning; memberText gives an empty string for
 * absent or non-simple members.
 */
#include "soap/Value.h"

namespace platform::soap {

const Value *Value::member(const QString &name) const
{
    for (const auto &m : members)
        if (m.first == name)
            return &m.second;
    return nullptr;
}

QString Value::memberText(const QString &name) const
{
    const Value *m = member(name);
    return m && m->kind == Kind::Simple ? m->text : QString();
}

} // namespace platform::soap
