/*
 * Describes the postal-code service to the SOAP library and wraps a transport in a typed client.
 * GetISDMCep makes sure the interface is registered, works out the address from its argument or
 * the configured host, makes a transport when none is handed in and gives it to ISDMCepClient. A
 * lookup then packs its arguments as SOAP values, invokes the operation by name and turns the
 * items of the reply into CepStruct records.
 */
#include "WS_CEP.h"

#include "U_ZORVA.h"
#include "core/Errors.h"

using platform::soap::OperationInfo;
using platform::soap::ParamInfo;
using platform::soap::Value;

namespace {

// Names of the service.
QString kInterface()
{
    return QStringLiteral("ISDMCep");
}
QString kTypesNamespace()
{
    return QStringLiteral("urn:ActionWebService");
}
// Only a path, joined to the host in GetISDMCep. It differs from the SOAP path in the /wsdl/
// segment alone, which the address rewrite there relies on.
QString kDefaultWSDL()
{
    return QStringLiteral("/WS/ConsultaCepWS.dll/wsdl/ISDMCep");
}
QString kDefaultURL()
{
    return QStringLiteral("/WS/ConsultaCepWS.dll/soap/ISDMCep");
}
// The service and port of the WSDL: its SOAP port sits at the SOAP address beside it.
[[maybe_unused]] constexpr const char *kDefaultSvc = "ISDMCepservice";
[[maybe_unused]] constexpr const char *kDefaultPrt = "ISDMCepPort";

ParamInfo part(const char *name, const char *type)
{
    return {QString::fromLatin1(name), QString::fromLatin1(type)};
}

} // namespace

void RegistraWS_CEP()
{
    // Once per load, however often it is called.
    static int registros = 0;
    // The first call sees 0 and goes on; later ones see 1 or more and return, so the registries do
    // not receive the same entries twice.
    if (registros++ > 0)
        return;
    namespace soap = platform::soap;
    // Each entry holds the operation's name, its parameters in order and its result type, which is
    // empty for AS_Execute. ISDMCepClient passes values without names, so the order of the parts
    // here must match the order of its lists.
    const QList<OperationInfo> operations = {
        // The data-provider operations the service's interface carries; never called.
        {QStringLiteral("AS_ApplyUpdates"),
         {part("ProviderName", "string"), part("Delta", "anyType"), part("MaxErrors", "int"), part("ErrorCount", "int"),
          part("OwnerData", "anyType")},
         QStringLiteral("anyType")},
        {QStringLiteral("AS_GetRecords"),
         {part("ProviderName", "string"), part("Count", "int"), part("RecsOut", "int"), part("Options", "int"),
          part("CommandText", "string"), part("Params", "anyType"), part("OwnerData", "anyType")},
         QStringLiteral("anyType")},
        {QStringLiteral("AS_DataRequest"),
         {part("ProviderName", "string"), part("Data", "anyType")},
         QStringLiteral("anyType")},
        {QStringLiteral("AS_GetProviderNames"), {}, QStringLiteral("anyType")},
        {QStringLiteral("AS_GetParams"),
         {part("ProviderName", "string"), part("OwnerData", "anyType")},
         QStringLiteral("anyType")},
        {QStringLiteral("AS_RowRequest"),
         {part("ProviderName", "string"), part("Row", "anyType"), part("RequestType", "int"),
          part("OwnerData", "anyType")},
         QStringLiteral("anyType")},
        {QStringLiteral("AS_Execute"),
         {part("ProviderName", "string"), part("CommandText", "string"), part("Params", "anyType"),
          part("OwnerData", "anyType")},
         {}},
        // The operations of the postal-code lookup.
        {QStringLiteral("ConsultaCep"),
         {part("pHashAut", "string"), part("cep", "string"), part("pInfo", "string")},
         QStringLiteral("CepStructArray")},
        {QStringLiteral("ConsultaEndereco"),
         {part("pHashAut", "string"), part("endereco", "string"), part("bairro", "string"),
          part("nome_munic", "string"), part("uf", "string"), part("limit", "int"), part("pInfo", "string")},
         QStringLiteral("CepStructArray")},
    };
    auto &invokable = soap::InvokableRegistry::instance();
    // The interface name is the key that ties things together: the SOAP action below and the
    // transport made in GetISDMCep use the same text.
    invokable.RegisterInterface(kInterface(), QString::fromLatin1(ISDMCep::Guid), QStringLiteral("urn:U_SDM-ISDMCep"),
                                QStringLiteral("utf-8"), operations);
    // The placeholder stands for the operation invoked, so ConsultaCep travels with the action
    // "urn:U_SDM-ISDMCep#ConsultaCep".
    invokable.RegisterDefaultSOAPAction(kInterface(), QStringLiteral("urn:U_SDM-ISDMCep#%operationName%"));
    auto &types = soap::RemotableTypeRegistry::instance();
    types.RegisterXSClass(QStringLiteral("CepStruct"), kTypesNamespace(), QStringLiteral("CepStruct"));
    // The array type names CepStruct as its item type; the name must be the one registered just
    // above.
    types.RegisterXSInfo(QStringLiteral("CepStructArray"), kTypesNamespace(), QStringLiteral("CepStructArray"),
                         QStringLiteral("CepStruct"));
}

namespace {

class ISDMCepClient : public ISDMCep {
public:
    // Takes over the transport, which lives exactly as long as the client.
    explicit ISDMCepClient(std::unique_ptr<platform::soap::HttpRio> rio) : m_rio(std::move(rio)) {}

    CepStructArray ConsultaCep(const QString &pHashAut, const QString &cep, const QString &pInfo) override
    {
        return lista(m_rio->invoke(QStringLiteral("ConsultaCep"),
                                   {Value::string(pHashAut), Value::string(cep), Value::string(pInfo)}));
    }

    CepStructArray ConsultaEndereco(const QString &pHashAut, const QString &endereco, const QString &bairro,
                                    const QString &nome_munic, const QString &uf, int limit,
                                    const QString &pInfo) override
    {
        // The values follow the order of the registered parts, and limit goes as an integer
        // because its part is declared "int".
        return lista(
            m_rio->invoke(QStringLiteral("ConsultaEndereco"),
                          {Value::string(pHashAut), Value::string(endereco), Value::string(bairro),
                           Value::string(nome_munic), Value::string(uf), Value::integer(limit), Value::string(pInfo)}));
    }

private:
    // Makes one record per item, in the order of the reply. A value without items gives an empty
    // list rather than an error, so callers have to test for emptiness.
    static CepStructArray lista(const Value &v)
    {
        CepStructArray out;
        for (const Value &item : v.items) {
            CepStruct c;
            c.fromValue(item);
            out << c;
        }
        return out;
    }

    std::unique_ptr<platform::soap::HttpRio> m_rio;
};

} // namespace

Value CepStruct::toValue() const
{
    // The member names are the service's own and fromValue reads the same six, so a renamed member
    // has to change in both methods.
    Value v = Value::structure(QStringLiteral("CepStruct"));
    v.add(QStringLiteral("cod_munic"), Value::string(cod_munic))
        .add(QStringLiteral("cep"), Value::string(cep))
        .add(QStringLiteral("endereco"), Value::string(endereco))
        .add(QStringLiteral("uf"), Value::string(uf))
        .add(QStringLiteral("nome_munic"), Value::string(nome_munic))
        .add(QStringLiteral("bairro"), Value::string(bairro));
    return v;
}

void CepStruct::fromValue(const Value &v)
{
    // Assigns every field, so nothing of an earlier value survives when a record is reused.
    cod_munic = v.memberText(QStringLiteral("cod_munic"));
    cep = v.memberText(QStringLiteral("cep"));
    endereco = v.memberText(QStringLiteral("endereco"));
    uf = v.memberText(QStringLiteral("uf"));
    nome_munic = v.memberText(QStringLiteral("nome_munic"));
    bairro = v.memberText(QStringLiteral("bairro"));
}

QString ServicoCepHost()
{
    // Trimmed so that a setting made only of blanks counts as not configured in GetISDMCep.
    return qEnvironmentVariable("ZORVA_CEP_HOST").trimmed();
}

QString ServicoCepHashAut()
{
    // Returned exactly as set, unlike the host: blanks may belong to an authentication value.
    return qEnvironmentVariable("ZORVA_CEP_HASH");
}

QString ServicoCepInfo()
{
    return qEnvironmentVariable("ZORVA_CEP_INFO");
}

std::unique_ptr<ISDMCep> GetISDMCep(bool UseWSDL, const QString &Addr, std::unique_ptr<platform::soap::HttpRio> HTTPRIO)
{
    RegistraWS_CEP();
    QString addr = Addr;
    // An address given by the caller wins, and the host setting is then not read at all.
    if (addr.isEmpty()) {
        const QString host = ServicoCepHost();
        if (host.isEmpty())
            throw platform::Exception(QStringLiteral("Endereço do serviço de CEP não configurado"));
        QString base = host;
        // The default paths begin with a slash, so a host ending in "//" loses both of its own
        // before they are joined.
        while (base.endsWith(u'/'))
            base.chop(1);
        addr = base + (UseWSDL ? kDefaultWSDL() : kDefaultURL());
    }
    // With the WSDL address, the SOAP port of its service.
    QUrl url(addr);
    if (UseWSDL) {
        // Calls go to the SOAP port and not to the WSDL document, so /wsdl/ISDMCep becomes
        // /soap/ISDMCep. Only the path is touched, and one without "/wsdl/" stays as it is.
        url.setPath(url.path().replace(QStringLiteral("/wsdl/"), QStringLiteral("/soap/")));
    }
    // A transport made here belongs to the client, and dies with this function when no client
    // is made.
    if (!HTTPRIO) {
        // Only a transport made here receives the address worked out above; one handed in keeps
        // its own settings. The address is worked out in both cases, so a missing host raises even
        // when a transport was given.
        HTTPRIO = std::make_unique<platform::soap::HttpRio>(kInterface(), url);
        // Never inside a transaction of the library's connection.
        HTTPRIO->http().setConnection(&BaseDados());
    }
    // Ownership of the transport passes to the client, and HTTPRIO is empty afterwards.
    return std::make_unique<ISDMCepClient>(std::move(HTTPRIO));
}
