#pragma once
// The taxpayer-registry query as a client object: asks the plant's e-document manager (its HTTP
// query "conscad", with the session company's manager parameters) for the registration of a
// document in a state, reads the NF-e registry-query reply it relays, and keeps replies for a day
// in zorva.cache_cadastro. Windows (the "Consulta Cadastro" dialog) and rules (the rancher's
// active-CNPJ check before a purchase order or a settlement is saved) call it alike; it shows
// nothing and reports its progress through a callback.
#include "core/Id.h"

#include <QString>
#include <functional>

namespace platform::db {
class Database;
}

// The parsed reply, in the order of the registry's record.
struct TXMLCadastro {
    QString XML;
    QString SituacaoRetorno;
    QString MotivoRetorno;
    QString SituacaoCadastro;
    QString Nome;
    QString Fantasia;
    QString CNPJ;
    QString IE;
    QString Endereco;
    QString Numero;
    QString Bairro;
    QString Cidade;
    QString CEP;
    QString UF;
    QString RegimeApuracao;
    QString CNAE;
};

// A CEP of eight digits as NNNNN-NNN (a shorter text as it stands).
QString CepComTraco(const QString &cep);

class ConsultaCadastro {
public:
    explicit ConsultaCadastro(platform::db::Database &db);

    // Called with each progress text of a query ("Manager eDoc Consultando Sefaz", ...).
    std::function<void(const QString &)> progresso;

    // The registration of `CNPJ` (passed on as given) in state `UF`: 0 found and active (cSit
    // "1"), 1 found and not active, -1 not verified (no manager parameters, a connection or HTTP
    // failure, an exception reported by the service, any other reply). Never raises.
    int ConsultaCNPJ(const QString &CNPJ, const QString &UF);

    // The reply of the last query as parsed.
    const TXMLCadastro &Cadastro() const { return m_cadastro; }
    // The name, address line and CEP of the last registration that had an address, as a dialog
    // shows them (empty when none had one).
    struct Endereco {
        bool lido = false;
        QString nome, linha, cep;
    };
    const Endereco &EnderecoLido() const { return m_endereco; }

    static bool FindString(const QString &sSubString, const QString &sString);
    // The text between the first "<tag>" and the first "</tag>" (empty when either is missing).
    static QString GetValueTag(const QString &sTag, const QString &sXML);
    // Named and numeric character references of HTML replaced by their characters.
    static QString DecodificaEntidades(const QString &texto);

private:
    void ConsultaCadastroManager(const QString &CNPJ, const QString &UF, TXMLCadastro &Cadastro);
    QString CidadeDoMunicipio(const QString &cMun, const QString &uf);
    void MostraEndereco();
    void Progresso(const QString &texto);

    platform::db::Database &m_db;
    TXMLCadastro m_cadastro;
    Endereco m_endereco;
};

// The rancher's active-CNPJ check of a purchase order's and a settlement's save: the rancher's
// document (the property's CNPJ, else the entity's) and state (the property city's, else the
// entity's) for the property and the rancher; a legal entity is asked in the taxpayer registry.
namespace cnpj_pecuarista {

enum class Situacao {
    Aceito,       // active, or not a legal entity
    Inativo,      // registered and not active
    NaoVerificado // the registry could not be asked
};

Situacao Verifica(platform::db::Database &db, platform::Id idPropriedadeRural, platform::Id idPecuarista);

// The warning of a refusal (empty for Aceito).
QString Mensagem(Situacao situacao);

} // namespace cnpj_pecuarista
