#pragma once
// The registries of a SOAP client, one of each per library, filled when the library loads and
// read-only afterwards: the invocation registry (interfaces with their namespace, encoding, SOAP
// action pattern, style and operations) and the remotable-type registry (the XML name and
// namespace of every message class, array and enumeration).
#include <QList>
#include <QMap>
#include <QString>

namespace platform::soap {

// Flags of a member or parameter on the wire.
enum MemberFlag { mfNone = 0, mfOptional = 1, mfNillable = 4 };

// How an interface's calls are written: rpc with SOAP-encoded parts (the default), or
// document with literal parts.
enum class Style { Rpc, Document };

struct ParamInfo {
    ParamInfo() = default;
    ParamInfo(QString n, QString t, int f = mfNone) : name(std::move(n)), type(std::move(t)), flags(f) {}
    QString name; // wire name of the part
    QString type; // a registered type name or an XML Schema type ("string", "int", ...)
    int flags = mfNone;
    QString typeNamespace; // namespace of the part's type, when registered for it
    QString arrayItemName; // item element name of an array part
};

struct OperationInfo {
    OperationInfo() = default;
    OperationInfo(QString n, QList<ParamInfo> p, QString result = {})
        : name(std::move(n)), params(std::move(p)), returnType(std::move(result))
    {
    }
    QString name;
    QList<ParamInfo> params;
    QString returnType; // empty: no result
    QString returnName = QStringLiteral("return");
    int returnFlags = mfNone;
};

struct InterfaceInfo {
    QString name;
    QString guid;
    QString targetNamespace;
    QString encoding = QStringLiteral("utf-8");
    QString soapActionPattern; // "%operationName%" is replaced by the operation's name
    Style style = Style::Rpc;
    QList<OperationInfo> operations; // in declared order

    const OperationInfo *operation(const QString &name) const;
    QString soapAction(const QString &operation) const;
};

class InvokableRegistry {
public:
    // The library's registry (built on first use, so it exists whenever a unit registers).
    static InvokableRegistry &instance();

    void RegisterInterface(const QString &name, const QString &guid, const QString &targetNamespace,
                           const QString &encoding, const QList<OperationInfo> &operations);
    void RegisterDefaultSOAPAction(const QString &interfaceName, const QString &pattern);
    void RegisterInvokeOptions(const QString &interfaceName, Style style);

    // Raises when the interface is not registered.
    const InterfaceInfo &interfaceInfo(const QString &name) const;
    bool hasInterface(const QString &name) const { return m_interfaces.contains(name); }

private:
    InterfaceInfo &find(const QString &name);
    QMap<QString, InterfaceInfo> m_interfaces;
};

// A registered type: a class of members, an array of items or an enumeration.
struct TypeInfo {
    enum class Kind { Class, Array, Enumeration };
    Kind kind = Kind::Class;
    QString name;    // the name the program uses
    QString xmlName; // the name on the wire
    QString typeNamespace;
    QString itemType; // arrays: the item's type name
};

class RemotableTypeRegistry {
public:
    static RemotableTypeRegistry &instance();

    // A message class; its XML name is the class name unless given.
    void RegisterXSClass(const QString &className, const QString &typeNamespace, const QString &xmlName = {});
    // An array (with its item type) or an enumeration.
    void RegisterXSInfo(const QString &typeName, const QString &typeNamespace, const QString &xmlName = {},
                        const QString &itemType = {});

    // Null when the name is not registered.
    const TypeInfo *type(const QString &name) const;

private:
    QMap<QString, TypeInfo> m_types;
};

} // namespace platform::soap
