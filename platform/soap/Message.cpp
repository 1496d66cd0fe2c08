#include "soap/Message.h"

#include "core/Errors.h"
#include "soap/Registry.h"

namespace platform::soap {

namespace {

std::atomic<long> g_destroyed{0};

QString xsdName(XsKind kind)
{
    switch (kind) {
    case XsKind::String: return QStringLiteral("string");
    case XsKind::Int: return QStringLiteral("int");
    case XsKind::Long: return QStringLiteral("long");
    case XsKind::Double: return QStringLiteral("double");
    case XsKind::Boolean: return QStringLiteral("boolean");
    case XsKind::AnyType: return QStringLiteral("anyType");
    case XsKind::DateTime: return QStringLiteral("dateTime");
    case XsKind::Decimal: return QStringLiteral("decimal");
    case XsKind::Bytes: return QStringLiteral("base64Binary");
    case XsKind::Enumeration:
    case XsKind::Class:
    case XsKind::Array: break;
    }
    return {};
}

// The namespace a registered description carries; its own namespace when not registered.
QString namespaceOf(const void *description, const XsNamespace &own)
{
    const TypeInfo *t = RemotableTypeRegistry::instance().type(description);
    return t ? t->typeNamespace : own.resolve();
}

[[noreturn]] void invalid(const XsMember &m, const Value &v)
{
    throw Exception(
        QStringLiteral("Resposta SOAP inválida: \"%1\" não é um valor de %2").arg(v.text, QString::fromUtf8(m.name)));
}

} // namespace

RemotableXS::~RemotableXS()
{
    g_destroyed.fetch_add(1, std::memory_order_relaxed);
}

long RemotableXS::destroyed()
{
    return g_destroyed.load(std::memory_order_relaxed);
}

XSDateTime::XSDateTime(const QDateTime &when) : m_text(when.toString(Qt::ISODateWithMs)) {}

QDateTime XSDateTime::asDateTime() const
{
    return QDateTime::fromString(m_text, Qt::ISODateWithMs);
}

Value XSDecimal::toValue() const
{
    return Value::simple(QStringLiteral("decimal"), m_value.toString());
}

void XSDecimal::fromValue(const Value &v)
{
    m_value = Decimal::fromText(v.text.trimmed());
}

QString XsNamespace::resolve() const
{
    return QString::fromUtf8(base) + QString::fromUtf8(path);
}

int XsEnum::valueOf(const QString &wireName) const
{
    for (int i = 0; i < count; ++i)
        if (wireName == QString::fromUtf8(values[i]))
            return i;
    return -1;
}

const XsMember *XsClass::member(const QString &memberName) const
{
    for (int i = 0; i < memberCount; ++i)
        if (memberName == QLatin1String(members[i].name))
            return &members[i];
    return nullptr;
}

Value XsObject::toValue() const
{
    const XsClass &cls = xsClass();
    Value out = Value::structure(QString::fromUtf8(cls.name));
    out.ns = namespaceOf(&cls, cls.ns);
    for (int i = 0; i < cls.memberCount; ++i) {
        const XsMember &m = cls.members[i];
        if (m.specified && !m.specified(*this))
            continue;
        Value v = m.get(*this, m);
        if (v.kind == Value::Kind::Array) {
            v.itemName = RemotableTypeRegistry::instance().itemName(cls.dataClass ? *cls.dataClass : cls,
                                                                    QString::fromLatin1(m.name));
            if (v.itemName.isEmpty())
                v.itemName = QString::fromUtf8(m.arr->itemName);
        }
        out.add(QString::fromLatin1(m.name), v);
    }
    return out;
}

void XsObject::fromValue(const Value &v)
{
    const XsClass &cls = xsClass();
    for (const auto &[name, value] : v.members) {
        const XsMember *m = cls.member(name);
        if (m)
            m->set(*this, *m, value);
    }
}

namespace xs {

Value simple(XsKind kind, const QString &text)
{
    return Value::simple(xsdName(kind), text);
}

Value of(const QString &s, const XsMember &)
{
    return Value::string(s);
}

Value of(int n, const XsMember &)
{
    return Value::simple(QStringLiteral("int"), QString::number(n));
}

Value of(qint64 n, const XsMember &)
{
    return Value::simple(QStringLiteral("long"), QString::number(n));
}

Value of(double d, const XsMember &)
{
    return Value::simple(QStringLiteral("double"), QString::number(d, 'g', 17));
}

Value of(bool b, const XsMember &)
{
    return Value::simple(QStringLiteral("boolean"), b ? QStringLiteral("true") : QStringLiteral("false"));
}

Value of(const QVariant &v, const XsMember &)
{
    if (v.isNull())
        return Value::nil(QStringLiteral("anyType"));
    return Value::simple(QStringLiteral("anyType"), v.toString());
}

Value of(const QByteArray &bytes, const XsMember &)
{
    return Value::simple(QStringLiteral("base64Binary"), QString::fromLatin1(bytes.toBase64()));
}

Value of(const XSDateTime *d, const XsMember &)
{
    return d ? d->toValue() : Value::nil(QStringLiteral("dateTime"));
}

Value of(const XSDecimal *d, const XsMember &)
{
    return d ? d->toValue() : Value::nil(QStringLiteral("decimal"));
}

Value of(const XsObject *o, const XsMember &m)
{
    return o ? o->toValue() : Value::nil(QString::fromUtf8(m.cls ? m.cls->name : ""));
}

Value enumeration(int index, const XsEnum &en)
{
    return Value::simple(QString::fromUtf8(en.name),
                         index >= 0 && index < en.count ? QString::fromUtf8(en.values[index]) : QString());
}

namespace {

Value arrayValue(const XsMember &m)
{
    Value out = Value::array(QString::fromUtf8(m.arr->name));
    out.ns = namespaceOf(m.arr, m.arr->ns);
    return out;
}

} // namespace

Value objects(const QList<const XsObject *> &list, const XsMember &m)
{
    Value out = arrayValue(m);
    out.items.reserve(list.size());
    for (const XsObject *o : list)
        out.items << (o ? o->toValue() : Value::nil(QString::fromUtf8(m.arr->itemClass->name)));
    return out;
}

Value simples(const QList<Value> &list, const XsMember &m)
{
    Value out = arrayValue(m);
    out.items = list;
    return out;
}

void read(QString &out, const XsMember &, const Value &v)
{
    out = v.isNil() ? QString() : v.text;
}

void read(int &out, const XsMember &m, const Value &v)
{
    bool ok = v.isNil();
    out = v.isNil() ? 0 : v.text.trimmed().toInt(&ok);
    if (!ok)
        invalid(m, v);
}

void read(qint64 &out, const XsMember &m, const Value &v)
{
    bool ok = v.isNil();
    out = v.isNil() ? 0 : v.text.trimmed().toLongLong(&ok);
    if (!ok)
        invalid(m, v);
}

void read(double &out, const XsMember &m, const Value &v)
{
    bool ok = v.isNil();
    out = v.isNil() ? 0 : v.text.trimmed().toDouble(&ok);
    if (!ok)
        invalid(m, v);
}

void read(bool &out, const XsMember &m, const Value &v)
{
    const QString t = v.text.trimmed();
    if (v.isNil() || t == QLatin1String("false") || t == QLatin1String("0"))
        out = false;
    else if (t == QLatin1String("true") || t == QLatin1String("1"))
        out = true;
    else
        invalid(m, v);
}

void read(QVariant &out, const XsMember &, const Value &v)
{
    out = v.isNil() ? QVariant() : QVariant(v.text);
}

void read(QByteArray &out, const XsMember &, const Value &v)
{
    out = v.isNil() ? QByteArray() : QByteArray::fromBase64(v.text.toLatin1());
}

int readEnumeration(const XsEnum &en, const Value &v)
{
    if (v.isNil())
        return 0;
    const int index = en.valueOf(v.text.trimmed());
    if (index < 0)
        throw Exception(QStringLiteral("Resposta SOAP inválida: \"%1\" não é um valor de %2")
                            .arg(v.text, QString::fromUtf8(en.name)));
    return index;
}

QList<Value> items(const Value &v)
{
    if (v.kind == Value::Kind::Array)
        return v.items;
    QList<Value> out;
    for (const auto &m : v.members)
        out << m.second;
    return out;
}

XsObject *readObject(const XsClass &cls, const Value &v)
{
    if (v.isNil())
        return nullptr;
    XsObject *o = cls.create();
    try {
        o->fromValue(v);
    } catch (...) {
        delete o;
        throw;
    }
    return o;
}

} // namespace xs

} // namespace platform::soap
