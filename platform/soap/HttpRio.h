#pragma once
// A SOAP client of one registered interface over HTTP(S): writes the operation's envelope, posts
// it as "text/xml; charset=utf-8" with the operation's SOAPAction header through the platform's
// HTTP client, and reads the reply. A SOAP fault raises SoapFault with the fault text; a
// failure of the transport raises Exception with the client's text (no credentials in it).
#include "net/HttpClient.h"
#include "soap/Envelope.h"

namespace platform::soap {

class HttpRio {
public:
    HttpRio(const QString &interfaceName, const QUrl &url);

    const QUrl &url() const { return m_url; }
    const InterfaceInfo &interfaceInfo() const { return m_interface; }
    net::HttpClient &http() { return m_http; }

    // The result; the in-out and out parameters of an rpc call in `outs` by name (when given).
    Value invoke(const QString &operation, const QList<Value> &args, QMap<QString, Value> *outs = nullptr);

private:
    const InterfaceInfo &m_interface;
    QUrl m_url;
    net::HttpClient m_http;
};

} // namespace platform::soap
