#include "soap/Registry.h"

#include "core/Errors.h"

namespace platform::soap {

const OperationInfo *InterfaceInfo::operation(const QString &opName) const
{
    for (const OperationInfo &op : operations)
        if (op.name == opName)
            return &op;
    return nullptr;
}

QString InterfaceInfo::soapAction(const QString &opName) const
{
    QString action = soapActionPattern;
    return action.replace(QStringLiteral("%operationName%"), opName);
}

InvokableRegistry &InvokableRegistry::instance()
{
    static InvokableRegistry registry;
    return registry;
}

void InvokableRegistry::RegisterInterface(const QString &name, const QString &guid, const QString &targetNamespace,
                                          const QString &encoding, const QList<OperationInfo> &operations)
{
    InterfaceInfo &info = m_interfaces[name];
    info.name = name;
    info.guid = guid;
    info.targetNamespace = targetNamespace;
    info.encoding = encoding.isEmpty() ? QStringLiteral("utf-8") : encoding;
    info.operations = operations;
}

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

const InterfaceInfo &InvokableRegistry::interfaceInfo(const QString &name) const
{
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
    m_types.insert(typeName, {itemType.isEmpty() ? TypeInfo::Kind::Enumeration : TypeInfo::Kind::Array, typeName,
                              xmlName.isEmpty() ? typeName : xmlName, typeNamespace, itemType});
}

const TypeInfo *RemotableTypeRegistry::type(const QString &name) const
{
    auto it = m_types.constFind(name);
    return it == m_types.constEnd() ? nullptr : &*it;
}

} // namespace platform::soap
