#pragma once
// What the registry-query and postal-code tests share: the fake e-document manager and the fake
// postal service on 127.0.0.1, their scripted replies, and SQL on the test database.
#include "FakeHttpServer.h"
#include "TestDatabase.h"
#include "ui/ScriptedUi.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace registry_test {

inline void sql(const QString &text)
{
    testing_support::TestDatabase::instance().exec(text);
}

inline QString scalar(const QString &text)
{
    return testing_support::TestDatabase::instance().scalar(text);
}

// One registration of a registry reply.
struct Registro {
    explicit Registro(QString ie_ = {}, QString cSit_ = QStringLiteral("1"),
                      QString xNome_ = QStringLiteral("Frigorifico Teste Ltda"))
        : ie(std::move(ie_)), cSit(std::move(cSit_)), xNome(std::move(xNome_))
    {
    }
    QString ie;
    QString cSit;
    QString xNome;
    QString cep = QStringLiteral("79108600");
    QString extraEnder; // more elements inside <ender>
    bool comEnder = true;
};

inline QString infCad(const Registro &r)
{
    QString ender;
    if (r.comEnder)
        ender = QStringLiteral("<ender><xLgr>Rua das Flores</xLgr><nro>100</nro><xBairro>Centro</xBairro>"
                               "<cMun>5002704</cMun><xMun>Campo Grande</xMun><CEP>%1</CEP>%2</ender>")
                    .arg(r.cep, r.extraEnder);
    return QStringLiteral("<infCad><IE>%1</IE><CNPJ>11222333000181</CNPJ><UF>MS</UF><cSit>%2</cSit>"
                          "<xNome>%3</xNome><xFant>Fantasia</xFant><xRegApur>NORMAL</xRegApur><CNAE>1011201</CNAE>"
                          "%4</infCad>")
        .arg(r.ie, r.cSit, r.xNome, ender);
}

// A registry reply (the NF-e registry query's document) with its registrations.
inline QByteArray resposta(const QString &cStat, const QList<Registro> &registros = {},
                           const QString &xMotivo = QStringLiteral("Consulta cadastro com uma ocorrencia"))
{
    QString blocos;
    for (const Registro &r : registros)
        blocos += infCad(r);
    return QStringLiteral("<retConsCad versao=\"2.00\"><infCons><verAplic>SVRS</verAplic><cStat>%1</cStat>"
                          "<xMotivo>%2</xMotivo><UF>MS</UF><CNPJ>11222333000181</CNPJ><cUF>50</cUF>%3</infCons>"
                          "</retConsCad>")
        .arg(cStat, xMotivo, blocos)
        .toUtf8();
}

// A postal-service reply of ConsultaCep / ConsultaEndereco with the given rows
// (cod_munic, cep, endereco, uf, nome_munic, bairro).
inline QByteArray respostaCep(const QString &operacao, const QList<QStringList> &linhas)
{
    QString itens;
    for (const QStringList &l : linhas)
        itens += QStringLiteral("<item xsi:type=\"NS2:CepStruct\"><cod_munic xsi:type=\"xsd:string\">%1</cod_munic>"
                                "<cep xsi:type=\"xsd:string\">%2</cep><endereco xsi:type=\"xsd:string\">%3</endereco>"
                                "<uf xsi:type=\"xsd:string\">%4</uf><nome_munic xsi:type=\"xsd:string\">%5</nome_munic>"
                                "<bairro xsi:type=\"xsd:string\">%6</bairro></item>")
                     .arg(l.value(0), l.value(1), l.value(2), l.value(3), l.value(4), l.value(5));
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
               "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
               "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
               "xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\"><SOAP-ENV:Body>"
               "<NS1:%1Response xmlns:NS1=\"urn:U_SDM-ISDMCep\" xmlns:NS2=\"urn:ActionWebService\">"
               "<return xsi:type=\"SOAP-ENC:Array\" SOAP-ENC:arrayType=\"NS2:CepStruct[%2]\">%3</return>"
               "</NS1:%1Response></SOAP-ENV:Body></SOAP-ENV:Envelope>")
        .arg(operacao)
        .arg(linhas.size())
        .arg(itens)
        .toUtf8();
}

inline QByteArray falhaSoap(const QString &texto)
{
    return QStringLiteral("<?xml version=\"1.0\"?><SOAP-ENV:Envelope "
                          "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>"
                          "<SOAP-ENV:Fault><faultcode>SOAP-ENV:Server</faultcode><faultstring>%1</faultstring>"
                          "</SOAP-ENV:Fault></SOAP-ENV:Body></SOAP-ENV:Envelope>")
        .arg(texto)
        .toUtf8();
}

// The postal service's settings pointing at a host, restored at the end of the scope.
class ServicoCep {
public:
    explicit ServicoCep(const QString &host, const QString &hash = QStringLiteral("hash-teste"),
                        const QString &info = QStringLiteral("info-teste"))
        : m_host(qgetenv("ZORVA_CEP_HOST")), m_hash(qgetenv("ZORVA_CEP_HASH")), m_info(qgetenv("ZORVA_CEP_INFO"))
    {
        set("ZORVA_CEP_HOST", host);
        set("ZORVA_CEP_HASH", hash);
        set("ZORVA_CEP_INFO", info);
    }
    ~ServicoCep()
    {
        set("ZORVA_CEP_HOST", QString::fromUtf8(m_host));
        set("ZORVA_CEP_HASH", QString::fromUtf8(m_hash));
        set("ZORVA_CEP_INFO", QString::fromUtf8(m_info));
    }

private:
    static void set(const char *name, const QString &v)
    {
        if (v.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, v.toUtf8());
    }
    QByteArray m_host, m_hash, m_info;
};

} // namespace registry_test
