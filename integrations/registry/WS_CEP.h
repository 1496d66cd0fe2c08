#pragma once
// WS_CEP: the client of the postal-code service. `ISDMCep` is registered when the library loads
// (namespace "urn:U_SDM-ISDMCep", rpc style); `GetISDMCep` returns a ready client.
//
// The service's host and the installation's authentication values travel as settings of the
// installation, read from the environment and never shown or logged:
//   ZORVA_CEP_HOST   the service's base address ("http://host:port" or "https://host")
//   ZORVA_CEP_HASH   the value of pHashAut
//   ZORVA_CEP_INFO   the value of pInfo
#include "soap/HttpRio.h"

#include <QList>
#include <QString>
#include <memory>

// A postal code as the service returns it (XML type "CepStruct" of "urn:ActionWebService").
class CepStruct : public platform::soap::Remotable {
public:
    QString cod_munic;
    QString cep;
    QString endereco;
    QString uf;
    QString nome_munic;
    QString bairro;

    platform::soap::Value toValue() const override;
    void fromValue(const platform::soap::Value &v) override;
};
using CepStructArray = QList<CepStruct>;

class ISDMCep {
public:
    static constexpr const char *Guid = "{FBC15975-7967-BAC4-3087-4AD43087F34B}";
    virtual ~ISDMCep() = default;
    virtual CepStructArray ConsultaCep(const QString &pHashAut, const QString &cep, const QString &pInfo) = 0;
    virtual CepStructArray ConsultaEndereco(const QString &pHashAut, const QString &endereco, const QString &bairro,
                                            const QString &nome_munic, const QString &uf, int limit,
                                            const QString &pInfo) = 0;
};

// Registers ISDMCep and its types with the library's SOAP registries: at load (the library's
// entry unit) and again, to no effect, whenever a client is made.
void RegistraWS_CEP();

// The installation's settings of the service (empty when not set).
QString ServicoCepHost();
QString ServicoCepHashAut();
QString ServicoCepInfo();

// A client of the service at `Addr` (by default the service's SOAP address on the configured
// host) over `HTTPRIO` (one of its own when none is given, freed with the client or when no
// client can be made). Raises when the host is not configured.
std::unique_ptr<ISDMCep> GetISDMCep(bool UseWSDL = false, const QString &Addr = {},
                                    std::unique_ptr<platform::soap::HttpRio> HTTPRIO = {});
