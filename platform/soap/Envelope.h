#pragma once
// SOAP 1.1 envelopes of a call: the request written for an operation of a registered interface
// (rpc style: the operation's element holds its parts, each with its type, SOAP-encoded; document
// style: literal parts without type attributes, each in the namespace of its parameter record),
// and the reply read back into a value (rpc: the first part of the response; document: the
// element of the operation's return name, read as a tree for its message class to interpret). Replies
// are read without any DTD: a document that declares one is refused, so no entity of it is
// ever expanded or fetched.
#include "core/Errors.h"
#include "soap/Registry.h"
#include "soap/Value.h"

#include <QByteArray>
#include <QMap>

namespace platform::soap {

// A fault answered by the service; the message is its fault text.
class SoapFault : public Exception {
public:
    SoapFault(QString faultString, QString faultCode = {})
        : Exception(std::move(faultString)), m_code(std::move(faultCode))
    {
    }
    const QString &faultCode() const { return m_code; }

private:
    QString m_code;
};

QByteArray writeRequest(const InterfaceInfo &interface, const OperationInfo &operation, const QList<Value> &args);

// Document style: one element `name` in namespace `ns` (unqualified when empty) holding `v` as a
// request writes a part: structure members in its namespace, arrays' items under its item name,
// nil values marked with the XML Schema instance attribute.
QByteArray writeLiteralElement(const QString &ns, const QString &name, const Value &v);

// Values nested deeper than this in a reply are refused.
inline constexpr int kMaxDepth = 64;

// The operation's result (a nil value for an operation without one). Raises SoapFault for a
// fault and Exception for anything that is not a SOAP reply or nests values deeper than
// kMaxDepth. The reply is read in the charset its content type names, else in the one its XML
// declaration names, else as UTF-8.
// An rpc operation with in-out or out parameters: their parts are read into `outs` by name
// (when given), the result being the part of the return name or the first other part.
Value readResponse(const QByteArray &xml, const InterfaceInfo &interface, const OperationInfo &operation,
                   const QByteArray &contentType = {}, QMap<QString, Value> *outs = nullptr);

} // namespace platform::soap
