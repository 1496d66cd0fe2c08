#pragma once
// The stand-in of the desktop's bank-slip COM component: objects made by their ProgID from a
// registry compiled into the library (no name from configuration ever becomes code; an unknown
// ProgID is refused), with the account, print and e-mail settings and the documents of
// collection the callers fill, printing each document without preview through the platform's
// printing. The slips are drawn by the slip component of this folder (same bank rules, barcode
// and typed line). It never sends e-mail, fetches no address of its settings and carries no
// built-in mail user or password.
#include "core/Currency.h"
#include "report/Document.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace platform::slip {

class ObjetoCom {
public:
    virtual ~ObjetoCom() = default;
    virtual QString progId() const = 0;
};

// Creates the object registered under `progId` (case does not matter); raises for an unknown one.
std::unique_ptr<ObjetoCom> CreateOleObject(const QString &progId);

struct EmailSacado {
    QString Nome, Endereco;
};

struct DocumentoCobranca {
    QString NumeroDocumento, NomeSacado, CNPJSacado, CPFSacado;
    QString EnderecoSacado, BairroSacado, CidadeSacado, EstadoSacado, CepSacado;
    QString DataDocumento, DataProcessamento, DataVencimento; // "dd/mm/yyyy"
    Currency ValorDocumento, ValorJurosDiaAtraso, PercentualJurosDiaAtraso, valorMultaAtraso, PercentualMultaAtraso;
    Currency ValorDesconto, ValorOutrosAcrescimos;
    struct {
        QString Demonstrativo, InstrucoesCaixa;
    } PadroesBoleto;
    QList<EmailSacado> EnderecosEmailSacado;
    struct {
        bool Imprime = false, EnviaEmail = false, GravaRemessa = false;
    } ControleProcessamentoDocumento;
    QString NossoNumero;
    bool CalculaDacNossoNumero = false;
};

struct TPadroesBoletoEmail {
    struct {
        QString Servidor, Usuario, Senha;
        int Porta = 25;
    } SMTP;
    QString URLImagensCodigoBarras, URLLogotipo; // kept, never fetched
    struct {
        QString Assunto;
        struct {
            QString Endereco, Nome;
        } EmailFrom;
        int FormaEnvio = 0;
    } PadroesEmail;
};

struct TPadroesBoletoImpresso {
    QString CaminhoImagensCodigoBarras, ArquivoLogotipo;
    int MargemSuperior = 0; // mm
    QString LayoutBoleto = QStringLiteral("CarnetReciboTopo");
    QString HTMLReciboPersonalizado;
};

// "CobreBemX.ContaCorrente".
class ContaCorrente : public ObjetoCom {
public:
    static constexpr const char *kProgId = "CobreBemX.ContaCorrente";
    QString progId() const override { return QString::fromLatin1(kProgId); }

    // The bank of the account (three digits) and its wallet: the component's own set-up of an
    // account, given here by the caller.
    QString CodigoBanco, Carteira;
    QString CodigoAgencia;       // "agency" or "agency-digit"
    QString NumeroContaCorrente; // "account-digit"
    QString CodigoCedente;
    QString InicioNossoNumero, FimNossoNumero, ProximoNossoNumero;
    struct {
        TPadroesBoletoEmail PadroesBoletoEmail;
        TPadroesBoletoImpresso PadroesBoletoImpresso;
    } PadroesBoleto;
    QList<DocumentoCobranca> DocumentosCobranca;

    // The length of the bank's nosso-número in the slip component's bank table; raises for a
    // bank without a definition.
    int MascaraNossoNumero() const;

    // Draws every document in the chosen layout and prints each one without preview (one job
    // per document, on the library's printer through report/DirectPrint.h). "PadraoReciboPersonalizado" with a template puts the
    // template, its "{{Name}}" placeholders filled from the document, in place of the payer's
    // receipt; "CarnetReciboTopo" (and any other) is the standard slip. The banner is drawn
    // when ArquivoLogotipo is an image file. Raises for a bank or wallet without a definition,
    // and for a document whose nosso-número is empty or zero.
    void ImprimeBoletosSemPreview();

    // The page one document is drawn on (what ImprimeBoletosSemPreview prints).
    report::Document paginaDocumento(const DocumentoCobranca &documento) const;
};

} // namespace platform::slip
