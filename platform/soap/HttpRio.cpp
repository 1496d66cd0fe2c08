#include "soap/HttpRio.h"

namespace platform::soap {

HttpRio::HttpRio(const QString &interfaceName, const QUrl &url)
    : m_interface(InvokableRegistry::instance().interfaceInfo(interfaceName)), m_url(url)
{
}

Value HttpRio::invoke(const QString &operationName, const QList<Value> &args, QMap<QString, Value> *outs)
{
    const OperationInfo *operation = m_interface.operation(operationName);
    if (!operation)
        throw Exception(QStringLiteral("Operação %1 não declarada em %2").arg(operationName, m_interface.name));
    net::HttpRequest request;
    request.method = "POST";
    request.url = m_url;
    request.body = writeRequest(m_interface, *operation, args);
    request.headers = {{"Content-Type", "text/xml; charset=utf-8"},
                       {"SOAPAction", '"' + m_interface.soapAction(operationName).toUtf8() + '"'}};
    const net::HttpReply reply = m_http.send(request);
    if (!reply.replied())
        throw Exception(reply.errorText);
    // A fault comes with status 500; any other failing status without an envelope is an error of
    // the transport.
    if (!reply.success() && !reply.body.contains("Envelope"))
        throw Exception(QStringLiteral("Serviço SOAP respondeu com o status HTTP %1").arg(reply.status));
    return readResponse(reply.body, m_interface, *operation, reply.contentType, outs);
}

} // namespace platform::soap
