/*
 * Fills and queries two singleton registries, one of interfaces with their operations and one of
 * XML types. An interface has to be registered first, because the calls that add its action
 * pattern, style and method or parameter records look it up by name and throw when it is absent.
 * Types given by name sit in a map; types given by description sit in a list, with indexes by
 * description address and by name. There is no locking, so registration has to be over before
 * threads share the registries.
 */
#include "soap/Registry.h"

#include "core/Errors.h"

namespace platform::soap {

// The match is exact and the first declared operation wins. The pointer refers into the operations
// list, so it must not be kept once that list changes.
const OperationInfo *InterfaceInfo::operation(const QString &opName) const
{
    for (const OperationInfo &op : operations)
        if (op.name == opName)
            return &op;
    return nullptr;
}

QString InterfaceInfo::soapAction(const QString &opName) const
{
    // A copy, since replace edits in place: the pattern "urn:x/%operationName%" with "Fechar"
    // gives "urn:x/Fechar" and stays intact for the next call. A pattern without the placeholder
    // comes back as it is.
    QString action = soapActionPattern;
    return action.replace(QStringLiteral("%operationName%"), opName);
}

// Copies the constant table into records that can still change: the result's wire name and the
// flags keep their defaults here until RegisterMethodInfo and RegisterParamInfo set them.
QList<OperationInfo> operationsOf(const XsOperation *operations, int count)
{
    QList<OperationInfo> out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        const XsOperation &op = operations[i];
        OperationInfo info;
        info.name = QString::fromLatin1(op.name);
        info.returnType = QString::fromLatin1(op.resultType);
        info.resultClass = op.resultClass;
        info.params.reserve(op.paramCount);
        for (int j = 0; j < op.paramCount; ++j) {
            const XsParam &p = op.params[j];
            ParamInfo param(QString::fromLatin1(p.name), QString::fromLatin1(p.type));
            param.kind = p.kind;
            param.enumeration = p.enumeration;
            // The table holds the direction as a plain int, which has to follow the enum's order:
            // 0 In, 1 InOut, 2 Out.
            param.direction = static_cast<ParamInfo::Direction>(p.direction);
            info.params << param;
        }
        out << info;
    }
    return out;
}

InvokableRegistry &InvokableRegistry::instance()
{
    static InvokableRegistry registry;
    return registry;
}

void InvokableRegistry::RegisterInterface(const QString &name, const QString &guid, const QString &targetNamespace,
                                          const QString &encoding, const QList<OperationInfo> &operations)
{
    // Tested before operator[] below creates the entry; a repeated registration keeps its first
    // place in the order.
    if (!m_interfaces.contains(name))
        m_order << name;
    InterfaceInfo &info = m_interfaces[name];
    info.name = name;
    info.guid = guid;
    info.targetNamespace = targetNamespace;
    info.encoding = encoding.isEmpty() ? QStringLiteral("utf-8") : encoding;
    info.operations = operations;
}

// Throws for an unknown name instead of creating an entry, so a record made before
// RegisterInterface fails at once.
InterfaceInfo &InvokableRegistry::find(const QString &name)
{
    auto it = m_interfaces.find(name);
    if (it == m_interfaces.end())
        throw Exception(QStringLiteral("Interface %1 não registrada").arg(name));
    return *it;
}

void InvokableRegistry::RegisterDefaultSOAPAction(const QString &interfaceName, const QString &pattern)
{
    find(interfaceName).soapActionPattern = pattern;
}

void InvokableRegistry::RegisterInvokeOptions(const QString &interfaceName, Style style)
{
    find(interfaceName).style = style;
}

// Scans for key="value" pairs. With [Namespace="urn:x", ArrayItemName="int"] the first key is cut
// as "[Namespace" and the second as ", ArrayItemName", and both lose their leading punctuation
// below. The closing bracket has no '=' after it, which ends the loop. A repeated key keeps its
// last value, and malformed text ends the scan with the pairs read so far.
QMap<QString, QString> parseExtraInfo(const QString &extraInfo)
{
    QMap<QString, QString> out;
    QStringView text(extraInfo);
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype eq = text.indexOf(u'=', i);
        if (eq < 0)
            break;
        const qsizetype open = text.indexOf(u'"', eq);
        const qsizetype close = open < 0 ? -1 : text.indexOf(u'"', open + 1);
        if (close < 0)
            break;
        QStringView key = text.mid(i, eq - i).trimmed();
        while (!key.isEmpty() && (key.front() == u'[' || key.front() == u','))
            key = key.mid(1).trimmed();
        out.insert(key.toString(), text.mid(open + 1, close - open - 1).toString());
        // Resuming after the closing quote lets a value contain '=' or a comma without being taken
        // for another pair.
        i = close + 1;
    }
    return out;
}

// Must run before the RegisterParamInfo call for the result, which recognises the result by the
// returnName set here. Operations sharing the name all receive the record.
void InvokableRegistry::RegisterMethodInfo(const QString &interfaceName, const QString &operation, const QString &,
                                           const QString &extraInfo, int flags)
{
    InterfaceInfo &info = find(interfaceName);
    ++info.methodRecords;
    for (OperationInfo &op : info.operations) {
        if (op.name != operation)
            continue;
        const QString returnName = parseExtraInfo(extraInfo).value(QStringLiteral("ReturnName"));
        if (!returnName.isEmpty())
            op.returnName = returnName;
        op.returnFlags = flags;
    }
}

void InvokableRegistry::RegisterParamInfo(const QString &interfaceName, const QString &operation, const QString &param,
                                          const QString &, const QString &extraInfo, int flags)
{
    InterfaceInfo &info = find(interfaceName);
    const QMap<QString, QString> extra = parseExtraInfo(extraInfo);
    ParamRecord rec{operation, param, extra.value(QStringLiteral("Namespace")),
                    extra.value(QStringLiteral("ArrayItemName")), flags};
    for (OperationInfo &op : info.operations) {
        if (op.name != operation)
            continue;
        bool found = false;
        for (ParamInfo &p : op.params) {
            if (p.name == param) {
                p.typeNamespace = rec.typeNamespace;
                p.arrayItemName = rec.arrayItemName;
                p.flags = flags;
                p.registered = true;
                found = true;
            }
        }
        // A real parameter takes precedence over the result of the same name. With returnName
        // "FecharCargaResult", a record of that name lands here unless a parameter is called so
        // too.
        if (!found && param == op.returnName) {
            op.returnNamespace = rec.typeNamespace;
            op.returnParamFlags = flags;
        }
    }
    // Kept even when no operation or parameter matched.
    info.paramRecords << rec;
}

const InterfaceInfo &InvokableRegistry::interfaceInfo(const QString &name) const
{
    // The cast serves to share the lookup and its exception; find inserts nothing.
    return const_cast<InvokableRegistry *>(this)->find(name);
}

RemotableTypeRegistry &RemotableTypeRegistry::instance()
{
    static RemotableTypeRegistry registry;
    return registry;
}

void RemotableTypeRegistry::RegisterXSClass(const QString &className, const QString &typeNamespace,
                                            const QString &xmlName)
{
    m_types.insert(className,
                   {TypeInfo::Kind::Class, className, xmlName.isEmpty() ? className : xmlName, typeNamespace, {}});
}

void RemotableTypeRegistry::RegisterXSInfo(const QString &typeName, const QString &typeNamespace,
                                           const QString &xmlName, const QString &itemType)
{
    // The item type decides the kind: an empty one makes the entry an enumeration.
    m_types.insert(typeName, {itemType.isEmpty() ? TypeInfo::Kind::Enumeration : TypeInfo::Kind::Array, typeName,
                              xmlName.isEmpty() ? typeName : xmlName, typeNamespace, itemType});
}

// Types registered by name come before those of generated units. A result from m_records must not
// be held across a later registration, which may move the list.
const TypeInfo *RemotableTypeRegistry::type(const QString &name) const
{
    auto it = m_types.constFind(name);
    if (it != m_types.constEnd())
        return &*it;
    auto byName = m_byName.constFind(name);
    return byName == m_byName.constEnd() ? nullptr : &m_records[*byName];
}

// The description's address is the identity: registering it again replaces the record in place, so
// indexes already handed to the maps stay valid. Only the pointer is stored, so the description
// must outlive the registry.
void RemotableTypeRegistry::record(TypeInfo info)
{
    auto it = m_byDescription.constFind(info.description);
    if (it != m_byDescription.constEnd()) {
        m_records[*it] = std::move(info);
        return;
    }
    // The size before the append is the new record's index, so both maps are filled first.
    m_byDescription.insert(info.description, m_records.size());
    m_byName.insert(info.name, m_records.size());
    m_records << std::move(info);
}

void RemotableTypeRegistry::RegisterXSClass(const XsClass &cls, const QString &typeNamespace, const QString &className,
                                            const QString &xmlName)
{
    record({TypeInfo::Kind::Class, className, xmlName.isEmpty() ? className : xmlName, typeNamespace, {}, &cls});
}

void RemotableTypeRegistry::RegisterXSInfo(const XsEnum &enumeration, const QString &typeNamespace, const QString &name,
                                           const QString &xmlName)
{
    record({TypeInfo::Kind::Enumeration, name, xmlName.isEmpty() ? name : xmlName, typeNamespace, {}, &enumeration});
}

void RemotableTypeRegistry::RegisterXSInfo(const XsArray &array, const QString &typeNamespace, const QString &name,
                                           const QString &xmlName)
{
    record({TypeInfo::Kind::Array, name, xmlName.isEmpty() ? name : xmlName, typeNamespace,
            QString::fromUtf8(array.itemName), &array});
}

void RemotableTypeRegistry::RegisterXSInfo(const XsSimple &simple, const QString &typeNamespace,
                                           const QString &name, const QString &xmlName)
{
    record({TypeInfo::Kind::Simple, name, xmlName.isEmpty() ? name : xmlName, typeNamespace, {}, &simple});
}

// One record per class and member: a repeated registration overwrites the item name. m_propNamesOf
// holds positions in m_propNames, which limits the search to the class's own records.
void RemotableTypeRegistry::RegisterExternalPropName(const XsClass &cls, const QString &member,
                                                     const QString &extraInfo)
{
    const QString item = parseExtraInfo(extraInfo).value(QStringLiteral("ArrayItemName"));
    QList<qsizetype> &mine = m_propNamesOf[&cls];
    for (qsizetype i : mine) {
        if (m_propNames[i].member == member) {
            m_propNames[i].itemName = item;
            return;
        }
    }
    // Taken before the append, when the size equals the new record's position.
    mine << m_propNames.size();
    m_propNames << PropNameRecord{&cls, member, item};
}

const TypeInfo *RemotableTypeRegistry::type(const void *description) const
{
    auto it = m_byDescription.constFind(description);
    return it == m_byDescription.constEnd() ? nullptr : &m_records[*it];
}

QString RemotableTypeRegistry::itemName(const XsClass &cls, const QString &member) const
{
    // value() gives an empty list for an unknown class, so the lookup adds no entry and falls
    // through to the empty name.
    for (qsizetype i : m_propNamesOf.value(&cls))
        if (m_propNames[i].member == member)
            return m_propNames[i].itemName;
    return {};
}

} // namespace platform::soap
