#pragma once
// The registries of a SOAP client, one of each per library, filled when the library loads and
// read-only afterwards: the invocation registry (interfaces with their namespace, encoding, SOAP
// action pattern, style and operations) and the remotable-type registry (the XML name and
// namespace of every message class, array and enumeration).
#include "soap/Message.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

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
    QString typeNamespace;   // namespace of the part's type, when registered for it
    QString arrayItemName;   // item element name of an array part
    bool registered = false; // a parameter record was made for it (RegisterParamInfo)
    // Document style: what a part without value is written as when it may not be nil.
    XsKind kind = XsKind::String;
    const XsEnum *enumeration = nullptr;
    // In-out and out parameters of rpc calls (read back from the reply).
    enum Direction { In, InOut, Out };
    Direction direction = In;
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
    // The result element's name: "return" unless a method record names it.
    QString returnName = QStringLiteral("return");
    int returnFlags = mfNone;
    // The result parameter's record (document style).
    QString returnNamespace;
    int returnParamFlags = mfNone;
    const XsClass *resultClass = nullptr; // document style: the class the result is read into
};

// A parameter record as RegisterParamInfo made it.
struct ParamRecord {
    QString operation;
    QString name;
    QString typeNamespace;
    QString arrayItemName;
    int flags = mfNone;
};

struct InterfaceInfo {
    QString name;
    QString guid;
    QString targetNamespace;
    QString encoding = QStringLiteral("utf-8");
    QString soapActionPattern; // "%operationName%" is replaced by the operation's name
    Style style = Style::Rpc;
    QList<OperationInfo> operations; // in declared order
    int methodRecords = 0;           // RegisterMethodInfo calls
    QList<ParamRecord> paramRecords; // in registration order

    const OperationInfo *operation(const QString &name) const;
    QString soapAction(const QString &operation) const;
};

// The operation records of a generated interface's table.
QList<OperationInfo> operationsOf(const XsOperation *operations, int count);

class InvokableRegistry {
public:
    // The library's registry (built on first use, so it exists whenever a unit registers).
    static InvokableRegistry &instance();

    void RegisterInterface(const QString &name, const QString &guid, const QString &targetNamespace,
                           const QString &encoding, const QList<OperationInfo> &operations);
    void RegisterDefaultSOAPAction(const QString &interfaceName, const QString &pattern);
    void RegisterInvokeOptions(const QString &interfaceName, Style style);
    // The wire name of an operation's result and its flags; `extraInfo` as
    // [ReturnName="FecharCargaResult"].
    void RegisterMethodInfo(const QString &interfaceName, const QString &operation, const QString &externalName,
                            const QString &extraInfo, int flags);
    // A parameter's namespace, item element name and flags; `extraInfo` as
    // [Namespace="...", ArrayItemName="int"]. A record named like the operation's return name is
    // the result's.
    void RegisterParamInfo(const QString &interfaceName, const QString &operation, const QString &param,
                           const QString &externalParamName, const QString &extraInfo, int flags);

    // Raises when the interface is not registered.
    const InterfaceInfo &interfaceInfo(const QString &name) const;
    // The interfaces in the order they were first registered.
    const QStringList &interfaceNames() const { return m_order; }
    bool hasInterface(const QString &name) const { return m_interfaces.contains(name); }

private:
    InterfaceInfo &find(const QString &name);
    QMap<QString, InterfaceInfo> m_interfaces;
    QStringList m_order;
};

// A registered type: a class of members, an array of items or an enumeration.
struct TypeInfo {
    enum class Kind { Class, Array, Enumeration, Simple };
    Kind kind = Kind::Class;
    QString name;    // the name the program uses
    QString xmlName; // the name on the wire
    QString typeNamespace;
    QString itemType; // arrays: the item's type name
    // Types of generated units: their description (an XsClass, XsEnum or XsArray).
    const void *description = nullptr;
};

// The item element name of an array member, as RegisterExternalPropName recorded it.
struct PropNameRecord {
    const XsClass *cls;
    QString member;
    QString itemName;
};

class RemotableTypeRegistry {
public:
    static RemotableTypeRegistry &instance();

    // A message class; its XML name is the class name unless given.
    void RegisterXSClass(const QString &className, const QString &typeNamespace, const QString &xmlName = {});
    // An array (with its item type) or an enumeration.
    void RegisterXSInfo(const QString &typeName, const QString &typeNamespace, const QString &xmlName = {},
                        const QString &itemType = {});

    // Null when the name is not registered (a type of a generated unit is found by its class
    // name too: the rpc writer and reader name types so).
    const TypeInfo *type(const QString &name) const;

    // Types of generated units, identified by their description: a class (data or element
    // class) under its class name, XML name and namespace; an enumeration or an array. A class
    // may be registered before the types of its members.
    void RegisterXSClass(const XsClass &cls, const QString &typeNamespace, const QString &className,
                         const QString &xmlName);
    void RegisterXSInfo(const XsEnum &enumeration, const QString &typeNamespace, const QString &name,
                        const QString &xmlName);
    void RegisterXSInfo(const XsArray &array, const QString &typeNamespace, const QString &name,
                        const QString &xmlName);
    void RegisterXSInfo(const XsSimple &simple, const QString &typeNamespace, const QString &name,
                        const QString &xmlName);
    // `extraInfo` as [ArrayItemName="Pedido"].
    void RegisterExternalPropName(const XsClass &cls, const QString &member, const QString &extraInfo);

    // Null when the description is not registered.
    const TypeInfo *type(const void *description) const;
    // The registered item element name of an array member; empty when none was registered.
    QString itemName(const XsClass &cls, const QString &member) const;
    // Every record of generated units, in registration order.
    const QList<TypeInfo> &records() const { return m_records; }
    const QList<PropNameRecord> &propNames() const { return m_propNames; }

private:
    void record(TypeInfo info);
    QMap<QString, TypeInfo> m_types;
    QList<TypeInfo> m_records;
    QHash<const void *, qsizetype> m_byDescription;
    QHash<QString, qsizetype> m_byName; // the last record of each class name
    QList<PropNameRecord> m_propNames;
    QHash<const XsClass *, QList<qsizetype>> m_propNamesOf;
};

// The values of an extra-information text ([Key="value", Other="value"]) by key.
QMap<QString, QString> parseExtraInfo(const QString &extraInfo);

} // namespace platform::soap
