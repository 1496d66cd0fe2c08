#pragma once
// Message classes of document-style interfaces, described by constant tables: a class names its
// XML type, namespace and members (name, kind, flags, type, accessors) in declared order, and
// the runtime turns an object into a value (members whose stored test is false left out, nil for
// a written nillable member without object, enumerations as their names, arrays with their
// registered item names) and fills one from a value through the members' setters, creating the
// objects it then owns. The tables are written by the unit generator (services/transport); they
// hold only literals and function addresses, so a library builds them without running any code.
#include "core/Decimal.h"
#include "soap/Value.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QVariant>
#include <atomic>
#include <type_traits>

namespace platform::soap {

// The base of XML value classes (objects, date-times, decimals): counts how many were destroyed,
// so that the ownership of a message tree can be checked.
class RemotableXS : public Remotable {
public:
    ~RemotableXS() override;
    // Destructions of value objects since the library loaded.
    static long destroyed();
};

// An xs:dateTime value; `text` keeps its lexical form exactly as written or read.
class XSDateTime : public RemotableXS {
public:
    XSDateTime() = default;
    explicit XSDateTime(QString text) : m_text(std::move(text)) {}
    explicit XSDateTime(const QDateTime &when);
    const QString &text() const { return m_text; }
    QDateTime asDateTime() const;
    Value toValue() const override { return Value::simple(QStringLiteral("dateTime"), m_text); }
    void fromValue(const Value &v) override { m_text = v.text; }

private:
    QString m_text;
};

// An xs:decimal value, exact.
class XSDecimal : public RemotableXS {
public:
    XSDecimal() = default;
    explicit XSDecimal(const Decimal &value) : m_value(value) {}
    const Decimal &value() const { return m_value; }
    Value toValue() const override;
    void fromValue(const Value &v) override;

private:
    Decimal m_value;
};

enum class XsKind : unsigned char {
    String,
    Int,
    Long,
    Double,
    Boolean,
    AnyType,
    DateTime,
    Decimal,
    Bytes,
    Enumeration,
    Class,
    Array
};

// A type's namespace: a base (one of the unit's namespace settings, or a namespace as it
// stands) followed by a path, which may be empty.
struct XsNamespace {
    const char *base;
    const char *path;
    QString resolve() const;
};

struct XsClass;
struct XsEnum {
    const char *name;
    const char *xmlName;
    XsNamespace ns;
    const char *const *values; // wire names, in declared order (UTF-8)
    int count;
    int valueOf(const QString &wireName) const; // -1 when not a value of the enumeration
};
struct XsArray {
    const char *name;
    const char *xmlName;
    XsNamespace ns;
    XsKind itemKind;
    const XsClass *itemClass;
    const XsEnum *itemEnum;
    const char *itemName; // the item's XML type name
};

// A distinct type of a built-in one (a text under a type name of its own).
struct XsSimple {
    const char *name;
    const char *xmlName;
    XsNamespace ns;
    XsKind kind;
};

class XsObject;
struct XsMember {
    const char *name;
    XsKind kind;
    int flags; // MemberFlag
    const XsClass *cls;
    const XsEnum *en;
    const XsArray *arr;
    // The member's value as a value, and its assignment from one (through the setter, for an
    // optional member); null `specified` for a member without set flag.
    Value (*get)(const XsObject &, const XsMember &);
    void (*set)(XsObject &, const XsMember &, const Value &);
    bool (*specified)(const XsObject &);
};
struct XsClass {
    const char *name;
    const char *xmlName;
    XsNamespace ns;
    const XsMember *members;
    int memberCount;
    XsObject *(*create)();
    const XsClass *dataClass; // an element class: the data class it derives from
    const XsMember *member(const QString &name) const;
};

// An operation of a generated interface: its parameters in declared order and the class of its
// result (null for a simple result or none).
struct XsParam {
    const char *name;
    const char *type; // the type's name in the unit, or the XML Schema type
    XsKind kind;
    const XsEnum *enumeration;
    int direction; // ParamInfo::Direction
};
struct XsOperation {
    const char *name;
    const XsParam *params;
    int paramCount;
    const char *resultType; // empty: a procedure
    XsKind resultKind;
    const XsClass *resultClass;
};

// A message object: a data class or an element class of a unit.
class XsObject : public RemotableXS {
public:
    XsObject() = default;
    // A message object owns what its members hold: it is never copied.
    XsObject(const XsObject &) = delete;
    XsObject &operator=(const XsObject &) = delete;
    virtual const XsClass &xsClass() const = 0;
    // The members that are written, in declared order, in the namespace of the class's
    // registered type.
    Value toValue() const override;
    // Assigns each member found in `v` through its setter; members absent stay unset.
    void fromValue(const Value &v) override;
};

// One registered type of a unit: a class (data or element class), an enumeration or an array.
struct XsUnitType {
    XsKind kind; // Class, Enumeration, Array, or String for a simple type
    const void *description;
};

// What a generated unit holds, for its registration and for checks of it.
struct XsUnit {
    const char *name;
    const char *interfaceName;
    const XsOperation *operations;
    int operationCount;
    const XsUnitType *types; // in registration order
    int typeCount;
    int propNameCount; // item-name records of array members
    void (*initialization)();
    void (*finalization)();
};

// What the accessors of the generated tables do with each kind of field.
namespace xs {

Value simple(XsKind kind, const QString &text);
Value of(const QString &s, const XsMember &);
Value of(int n, const XsMember &);
Value of(qint64 n, const XsMember &);
Value of(double d, const XsMember &);
Value of(bool b, const XsMember &);
Value of(const QVariant &v, const XsMember &);
Value of(const QByteArray &bytes, const XsMember &);
Value of(const XSDateTime *d, const XsMember &);
Value of(const XSDecimal *d, const XsMember &);
Value of(const XsObject *o, const XsMember &);
Value enumeration(int index, const XsEnum &en);
Value objects(const QList<const XsObject *> &items, const XsMember &m);
Value simples(const QList<Value> &items, const XsMember &m);

void read(QString &out, const XsMember &, const Value &v);
void read(int &out, const XsMember &, const Value &v);
void read(qint64 &out, const XsMember &, const Value &v);
void read(double &out, const XsMember &, const Value &v);
void read(bool &out, const XsMember &, const Value &v);
void read(QVariant &out, const XsMember &, const Value &v);
void read(QByteArray &out, const XsMember &, const Value &v);
int readEnumeration(const XsEnum &en, const Value &v);
// The items of an array value (its members, or none for a nil or empty element).
QList<Value> items(const Value &v);
// A new object of the member's class read from `v`, or null for a nil value.
XsObject *readObject(const XsClass &cls, const Value &v);

template <class T>
struct IsList : std::false_type {
};
template <class T>
struct IsList<QList<T>> : std::true_type {
    using Item = T;
};

template <class T>
Value toValue(const T &field, const XsMember &m)
{
    if constexpr (std::is_enum_v<T>) {
        return enumeration(static_cast<int>(field), *m.en);
    } else if constexpr (std::is_pointer_v<T>) {
        return of(static_cast<const std::remove_pointer_t<T> *>(field), m);
    } else if constexpr (IsList<T>::value) {
        using Item = typename IsList<T>::Item;
        if constexpr (std::is_pointer_v<Item>) {
            QList<const XsObject *> list;
            for (const Item item : field)
                list << item;
            return objects(list, m);
        } else {
            QList<Value> list;
            for (const Item &item : field) {
                if constexpr (std::is_enum_v<Item>)
                    list << enumeration(static_cast<int>(item), *m.arr->itemEnum);
                else
                    list << of(item, m);
            }
            return simples(list, m);
        }
    } else {
        return of(field, m);
    }
}

template <class T>
T fromValue(const XsMember &m, const Value &v)
{
    if constexpr (std::is_enum_v<T>) {
        return static_cast<T>(readEnumeration(*m.en, v));
    } else if constexpr (std::is_same_v<T, XSDateTime *> || std::is_same_v<T, XSDecimal *>) {
        if (v.isNil())
            return nullptr;
        auto *out = new std::remove_pointer_t<T>;
        out->fromValue(v);
        return out;
    } else if constexpr (std::is_pointer_v<T>) {
        return static_cast<T>(readObject(*m.cls, v));
    } else if constexpr (IsList<T>::value) {
        using Item = typename IsList<T>::Item;
        T out;
        for (const Value &item : items(v)) {
            if constexpr (std::is_enum_v<Item>) {
                out << static_cast<Item>(readEnumeration(*m.arr->itemEnum, item));
            } else if constexpr (std::is_pointer_v<Item>) {
                out << static_cast<Item>(readObject(*m.arr->itemClass, item));
            } else {
                Item one{};
                read(one, m, item);
                out << one;
            }
        }
        return out;
    } else {
        T out{};
        read(out, m, v);
        return out;
    }
}

// Accessors of a member held in field F of class C, assigned through the setter S (or directly
// when S is null), with its set flag in P (or none).
template <class C, auto F, auto S, auto P>
struct Field {
    static Value get(const XsObject &o, const XsMember &m) { return toValue(static_cast<const C &>(o).*F, m); }
    static void set(XsObject &o, const XsMember &m, const Value &v)
    {
        using T = std::remove_cvref_t<decltype(static_cast<C &>(o).*F)>;
        if constexpr (std::is_same_v<decltype(S), std::nullptr_t>)
            static_cast<C &>(o).*F = fromValue<T>(m, v);
        else
            (static_cast<C &>(o).*S)(fromValue<T>(m, v));
    }
    static bool specified(const XsObject &o)
    {
        if constexpr (std::is_same_v<decltype(P), std::nullptr_t>)
            return true;
        else
            return static_cast<const C &>(o).*P;
    }
};

template <class C>
XsObject *create()
{
    return new C;
}

} // namespace xs

} // namespace platform::soap
