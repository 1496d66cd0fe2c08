#include "soap/Envelope.h"

#include "net/HttpClient.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <optional>

namespace platform::soap {

namespace {

QString kEnvelopeNs()
{
    return QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
}
QString kEncodingNs()
{
    return QStringLiteral("http://schemas.xmlsoap.org/soap/encoding/");
}
QString kXsdNs()
{
    return QStringLiteral("http://www.w3.org/2001/XMLSchema");
}
QString kXsiNs()
{
    return QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
}

class RequestWriter {
public:
    RequestWriter(QByteArray &out, bool encoded) : m_xml(&out), m_encoded(encoded) {}

    void write(const InterfaceInfo &interface, const OperationInfo &operation, const QList<Value> &args)
    {
        m_xml.writeStartDocument();
        m_xml.writeNamespace(kEnvelopeNs(), QStringLiteral("SOAP-ENV"));
        m_xml.writeNamespace(kXsdNs(), QStringLiteral("xsd"));
        m_xml.writeNamespace(kXsiNs(), QStringLiteral("xsi"));
        if (m_encoded)
            m_xml.writeNamespace(kEncodingNs(), QStringLiteral("SOAP-ENC"));
        m_xml.writeStartElement(kEnvelopeNs(), QStringLiteral("Envelope"));
        m_xml.writeStartElement(kEnvelopeNs(), QStringLiteral("Body"));
        if (m_encoded)
            m_xml.writeAttribute(kEnvelopeNs(), QStringLiteral("encodingStyle"), kEncodingNs());
        m_xml.writeNamespace(interface.targetNamespace, QStringLiteral("NS1"));
        m_xml.writeStartElement(interface.targetNamespace, operation.name);
        if (!m_encoded) {
            writeLiteralParts(operation, args);
            m_xml.writeEndElement();
            m_xml.writeEndElement();
            m_xml.writeEndElement();
            m_xml.writeEndDocument();
            return;
        }
        for (int i = 0; i < operation.params.size(); ++i) {
            const ParamInfo &p = operation.params[i];
            if (p.direction == ParamInfo::Out)
                continue; // returned only
            Value v = args.value(i, Value::nil(p.type));
            if (v.type.isEmpty())
                v.type = p.type;
            writeValue(p.name, v, p.arrayItemName);
        }
        m_xml.writeEndElement();
        m_xml.writeEndElement();
        m_xml.writeEndElement();
        m_xml.writeEndDocument();
    }

private:
    // "xsd:string", or the registered type's XML name with a prefix for its namespace.
    QString qualifiedType(const QString &type)
    {
        const TypeInfo *t = RemotableTypeRegistry::instance().type(type);
        if (!t)
            return QStringLiteral("xsd:") + type;
        return prefixFor(t->typeNamespace) + u':' + t->xmlName;
    }

    QString prefixFor(const QString &ns)
    {
        QString &prefix = m_prefixes[ns];
        if (prefix.isEmpty()) {
            prefix = QStringLiteral("NS%1").arg(m_prefixes.size() + 1);
            m_xml.writeNamespace(ns, prefix);
        }
        return prefix;
    }

    void writeValue(const QString &name, const Value &v, const QString &itemName = {})
    {
        m_xml.writeStartElement(name);
        switch (v.kind) {
        case Value::Kind::Nil: m_xml.writeAttribute(kXsiNs(), QStringLiteral("nil"), QStringLiteral("true")); break;
        case Value::Kind::Simple:
            if (m_encoded)
                m_xml.writeAttribute(kXsiNs(), QStringLiteral("type"), qualifiedType(v.type));
            m_xml.writeCharacters(v.text);
            break;
        case Value::Kind::Struct:
            if (m_encoded)
                m_xml.writeAttribute(kXsiNs(), QStringLiteral("type"), qualifiedType(v.type));
            for (const auto &m : v.members)
                writeValue(m.first, m.second);
            break;
        case Value::Kind::Array: {
            const TypeInfo *t = RemotableTypeRegistry::instance().type(v.type);
            const QString itemType = t ? t->itemType : QString();
            if (m_encoded) {
                m_xml.writeAttribute(kXsiNs(), QStringLiteral("type"), QStringLiteral("SOAP-ENC:Array"));
                m_xml.writeAttribute(kEncodingNs(), QStringLiteral("arrayType"),
                                     qualifiedType(itemType) + QStringLiteral("[%1]").arg(v.items.size()));
            }
            const QString item = itemName.isEmpty() ? QStringLiteral("item") : itemName;
            for (const Value &i : v.items)
                writeValue(item, i);
            break;
        }
        }
        m_xml.writeEndElement();
    }

    // Document style: each part under its name, in the namespace of its record (none without
    // one); a part without value is nil where it may be, else the value of nothing of its type.
    void writeLiteralParts(const OperationInfo &operation, const QList<Value> &args)
    {
        for (int i = 0; i < operation.params.size(); ++i) {
            const ParamInfo &p = operation.params[i];
            Value v = args.value(i, Value::nil(p.type));
            if (v.isNil() && !(p.flags & mfNillable))
                v = emptyValue(p);
            if (v.kind == Value::Kind::Array && !p.arrayItemName.isEmpty())
                v.itemName = p.arrayItemName;
            if ((v.kind == Value::Kind::Array || v.kind == Value::Kind::Struct) && v.ns.isEmpty())
                v.ns = p.typeNamespace;
            writeLiteral(p.typeNamespace, p.name, v);
        }
    }

    static Value emptyValue(const ParamInfo &p)
    {
        switch (p.kind) {
        case XsKind::Int:
        case XsKind::Long:
        case XsKind::Double:
        case XsKind::Decimal: return Value::simple(p.type, QStringLiteral("0"));
        case XsKind::Boolean: return Value::simple(p.type, QStringLiteral("false"));
        case XsKind::Enumeration:
            return Value::simple(p.type, p.enumeration && p.enumeration->count > 0
                                             ? QString::fromUtf8(p.enumeration->values[0])
                                             : QString());
        case XsKind::Class: {
            Value out = Value::structure(p.type);
            out.ns = p.typeNamespace;
            return out;
        }
        case XsKind::Array: {
            Value out = Value::array(p.type);
            out.ns = p.typeNamespace;
            return out;
        }
        default: return Value::simple(p.type, QString());
        }
    }

public:
    void writeLiteral(const QString &ns, const QString &name, const Value &v)
    {
        if (ns.isEmpty())
            m_xml.writeStartElement(name);
        else
            m_xml.writeStartElement(ns, name);
        switch (v.kind) {
        case Value::Kind::Nil: m_xml.writeAttribute(kXsiNs(), QStringLiteral("nil"), QStringLiteral("true")); break;
        case Value::Kind::Simple: m_xml.writeCharacters(v.text); break;
        case Value::Kind::Struct:
            for (const auto &m : v.members)
                writeLiteral(v.ns, m.first, m.second);
            break;
        case Value::Kind::Array: {
            const QString item = v.itemName.isEmpty() ? QStringLiteral("item") : v.itemName;
            for (const Value &i : v.items)
                writeLiteral(v.ns, item, i);
            break;
        }
        }
        m_xml.writeEndElement();
    }

    QXmlStreamWriter m_xml;
    bool m_encoded;
    QMap<QString, QString> m_prefixes;
};

class ResponseReader {
public:
    // Bytes the reader decodes by their XML declaration, or the text decoded by the caller.
    explicit ResponseReader(const QByteArray &xml) : m_xml(xml) {}
    explicit ResponseReader(const QString &xml) : m_xml(xml) {}

    Value read(const OperationInfo &operation)
    {
        if (!nextElement() || m_xml.name() != QLatin1String("Envelope"))
            fail();
        // The first element of the body: the fault or the operation's response.
        while (nextElement()) {
            if (m_xml.name() == QLatin1String("Body"))
                break;
            m_xml.skipCurrentElement();
        }
        if (m_xml.name() != QLatin1String("Body") || !nextElement())
            fail();
        if (m_xml.name() == QLatin1String("Fault"))
            readFault();
        bool outs = false;
        for (const ParamInfo &p : operation.params)
            outs = outs || p.direction != ParamInfo::In;
        if (outs && !m_literal)
            return readWithOuts(operation);
        if (operation.returnType.isEmpty())
            return Value::nil();
        if (m_literal) {
            // The result is the element of the registered return name inside the response.
            while (nextElement()) {
                if (m_xml.name() == operation.returnName)
                    return readValue(QString(), 1); // the message class interprets the tree
                m_xml.skipCurrentElement();
            }
            return Value::nil(operation.returnType);
        }
        // The result is the first part of the response.
        if (!nextElement())
            fail();
        return readValue(operation.returnType, 1);
    }

    void setLiteral(bool literal) { m_literal = literal; }
    void setOuts(QMap<QString, Value> *outs) { m_outs = outs; }

private:
    // Rpc with in-out or out parameters: each part named like one of them is read into `m_outs`;
    // the result is the part of the return name, or else the first other part.
    Value readWithOuts(const OperationInfo &operation)
    {
        Value result = Value::nil(operation.returnType);
        bool haveResult = operation.returnType.isEmpty();
        while (nextElement()) {
            const QString name = m_xml.name().toString();
            const ParamInfo *out = nullptr;
            for (const ParamInfo &p : operation.params)
                if (p.direction != ParamInfo::In && p.name == name)
                    out = &p;
            if (out && name != operation.returnName) {
                const Value v = readValue(out->type, 1);
                if (m_outs)
                    m_outs->insert(name, v);
            } else if (!haveResult) {
                result = readValue(operation.returnType, 1);
                haveResult = true;
            } else {
                m_xml.skipCurrentElement();
            }
        }
        return result;
    }

    // Moves to the next start element inside the current one; false at its end.
    bool nextElement()
    {
        while (!m_xml.atEnd()) {
            switch (m_xml.readNext()) {
            case QXmlStreamReader::StartElement: return true;
            case QXmlStreamReader::EndElement: return false;
            case QXmlStreamReader::DTD:
            case QXmlStreamReader::EntityReference:
                throw Exception(QStringLiteral("Resposta SOAP recusada: declarações de documento não são aceitas"));
            default: break;
            }
        }
        fail();
    }

    [[noreturn]] void fail()
    {
        if (m_xml.hasError())
            throw Exception(QStringLiteral("Resposta SOAP inválida: %1").arg(m_xml.errorString()));
        throw Exception(QStringLiteral("Resposta SOAP inválida"));
    }

    [[noreturn]] void readFault()
    {
        QString code, text;
        while (nextElement()) {
            if (m_xml.name() == QLatin1String("faultcode"))
                code = readText();
            else if (m_xml.name() == QLatin1String("faultstring"))
                text = readText();
            else
                m_xml.skipCurrentElement();
        }
        throw SoapFault(text.isEmpty() ? code : text, code);
    }

    QString readText()
    {
        QString text;
        while (!m_xml.atEnd()) {
            const auto token = m_xml.readNext();
            if (token == QXmlStreamReader::Characters)
                text += m_xml.text();
            else if (token == QXmlStreamReader::EndElement)
                return text;
            else if (token == QXmlStreamReader::StartElement)
                m_xml.skipCurrentElement();
            else if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference)
                fail();
        }
        fail();
    }

    // The element the reader stands on, `depth` levels down from the result, read as a value of
    // the expected type.
    Value readValue(const QString &expectedType, int depth)
    {
        if (depth > kMaxDepth)
            throw Exception(
                QStringLiteral("Resposta SOAP recusada: valores aninhados em mais de %1 níveis").arg(kMaxDepth));
        const QXmlStreamAttributes attrs = m_xml.attributes();
        const QString nil = attrs.value(kXsiNs(), QLatin1String("nil")).toString();
        const QString xsiType = attrs.value(kXsiNs(), QLatin1String("type")).toString();
        const TypeInfo *expected = RemotableTypeRegistry::instance().type(expectedType);
        if (nil == QLatin1String("true") || nil == QLatin1String("1")) {
            m_xml.skipCurrentElement();
            return Value::nil(expectedType);
        }
        const bool isArray = (expected && expected->kind == TypeInfo::Kind::Array) ||
                             xsiType.endsWith(QLatin1String(":Array")) ||
                             attrs.hasAttribute(kEncodingNs(), QLatin1String("arrayType"));
        QString text;
        Value out = isArray ? Value::array(expectedType) : Value::structure(expectedType);
        out.ns = m_xml.namespaceUri().toString();
        bool children = false;
        while (!m_xml.atEnd()) {
            const auto token = m_xml.readNext();
            if (token == QXmlStreamReader::StartElement) {
                children = true;
                const QString name = m_xml.name().toString();
                if (isArray)
                    out.items << readValue(expected ? expected->itemType : QString(), depth + 1);
                else
                    out.add(name, readValue(QStringLiteral("string"), depth + 1));
            } else if (token == QXmlStreamReader::Characters) {
                text += m_xml.text();
            } else if (token == QXmlStreamReader::EndElement) {
                break;
            } else if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference) {
                fail();
            }
        }
        if (m_xml.hasError())
            fail();
        if (isArray || children)
            return out;
        QString type = expectedType;
        if (!xsiType.isEmpty())
            type = xsiType.mid(xsiType.indexOf(u':') + 1);
        return Value::simple(type, text);
    }

    QXmlStreamReader m_xml;
    bool m_literal = false;
    QMap<QString, Value> *m_outs = nullptr;
};

} // namespace

QByteArray writeLiteralElement(const QString &ns, const QString &name, const Value &v)
{
    QByteArray out;
    RequestWriter(out, false).writeLiteral(ns, name, v);
    return out;
}

QByteArray writeRequest(const InterfaceInfo &interface, const OperationInfo &operation, const QList<Value> &args)
{
    QByteArray out;
    RequestWriter(out, interface.style == Style::Rpc).write(interface, operation, args);
    return out;
}

Value readResponse(const QByteArray &xml, const InterfaceInfo &interface, const OperationInfo &operation,
                   const QByteArray &contentType, QMap<QString, Value> *outs)
{
    // The charset of the content type is the document's encoding; without one the reader follows
    // the XML declaration (UTF-8 without either).
    std::optional<ResponseReader> reader;
    if (!net::charsetOf(contentType).isEmpty())
        reader.emplace(net::decodeText(xml, contentType));
    else
        reader.emplace(xml);
    reader->setLiteral(interface.style == Style::Document);
    reader->setOuts(outs);
    return reader->read(operation);
}

} // namespace platform::soap
