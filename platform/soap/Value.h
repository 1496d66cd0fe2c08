#pragma once
// What travels in a SOAP message: a nil, a simple value as its text, a structure of named members
// in order, or an array of items, each carrying the name of its type. Message classes
// (`Remotable`) turn themselves into values and back.
#include <QList>
#include <QPair>
#include <QString>

namespace platform::soap {

struct Value {
    enum class Kind { Nil, Simple, Struct, Array };
    Kind kind = Kind::Nil;
    QString type;                         // registered type name, or an XML Schema type ("string", "int", ...)
    QString text;                         // Simple
    QList<QPair<QString, Value>> members; // Struct, in order
    QList<Value> items;                   // Array
    // Document style: the namespace of the member elements of a structure and of the item
    // elements of an array, and the item elements' name.
    QString ns;
    QString itemName;

    static Value nil(const QString &type = {}) { return {Kind::Nil, type, {}, {}, {}, {}, {}}; }
    static Value simple(const QString &type, const QString &text) { return {Kind::Simple, type, text, {}, {}, {}, {}}; }
    static Value string(const QString &text) { return simple(QStringLiteral("string"), text); }
    static Value integer(qint64 n) { return simple(QStringLiteral("int"), QString::number(n)); }
    static Value structure(const QString &type) { return {Kind::Struct, type, {}, {}, {}, {}, {}}; }
    static Value array(const QString &type) { return {Kind::Array, type, {}, {}, {}, {}, {}}; }

    bool isNil() const { return kind == Kind::Nil; }
    Value &add(const QString &name, const Value &v)
    {
        members.append({name, v});
        return *this;
    }
    // A member by name (null when absent), and its text (empty when absent or nil).
    const Value *member(const QString &name) const;
    QString memberText(const QString &name) const;
};

// The base of message classes: each writes its members into a structure value in declared
// order and reads them back.
class Remotable {
public:
    virtual ~Remotable() = default;
    virtual Value toValue() const = 0;
    virtual void fromValue(const Value &v) = 0;
};

} // namespace platform::soap
