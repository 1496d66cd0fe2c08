#pragma once
// The layouts of a settlement's financial documents besides the promissory note (NotaPromissoria.h):
// the receipt ("Recibo") and the rural promissory note ("Nota Promissória Rural") in its two models.
// Each is A4 with two copies of the document on a band ("1ª Via", and "2ª Via" / "Cópia"):
//
// - TReciboAcerto and TNotaPromissoriaRural1: one band per instalment of the instalments' dataset
//   (its columns: VALOR, SIFRAO, NOME, CPF_CNPJ, RG_INSCRICAO, UF, CIDADE, ENDERECO, NOTA_ENTRADA,
//   "Vencimento", "Mes Ano Vencimento", "Dia", "Emissão", CABECAS, VALOR_TOTAL_EXTENSO,
//   SEQUENCIAL_TITULO_PAGAR...), the company's header from the company's dataset (RAZAO_SOCIAL,
//   "Filial", "Endereço", INSCRICAO_ESTADUAL, FAX, CGC, CIDADE, CIDADE_UF).
// - TNotaPromissoriaRural2: the payable title of the first instalment (the title's dataset) on page
//   1, and, when asked, the purchase contract on page 2, one text with merge fields.
//
// The texts that change per band are labels named <item><via> ("Via1", "Via2"), filled before the
// band prints; tests read them from the page model by those names.
#include "core/Currency.h"
#include "core/Decimal.h"
#include "report/Report.h"

#include <QDate>
#include <QImage>
#include <functional>
#include <optional>

namespace platform::db {
class Dataset;
}

// The receipt's reference text ("referente ao pagamento de"), worked out when a band prints:
// `parcelas` is the number of all payment lines of the settlement, `acumulado` the running total of
// the receipts printed in this run, this one included. None where the text is not changed.
struct ReferenciaRecibo {
    bool espanhol = false;
    int via = 1; // 1 or 2: the Spanish texts differ in their blanks per copy
    int parcelas = 0;
    platform::Currency liquido, valorNota, acumulado;
    QString tipoNota; // "NFF" or "NFe"
    QString numero;
    QDate emissao;
};
std::optional<QString> TextoReferenciaRecibo(const ReferenciaRecibo &r);

// The "00000000-0" display of a number of country 5860 (the company's and the producer's
// registrations): its digits with a hyphen before the last one.
QString MascaraRegistro5860(const QString &texto);

// What the three layouts share: the two datasets, the language and the company's logo.
class TLayoutDocumentoAcerto : public platform::report::Report {
    Q_OBJECT
public:
    TLayoutDocumentoAcerto(QObject *parent, const QString &nome, platform::db::Dataset *linhas,
                           platform::db::Dataset *empresa);

    bool espanhol = false; // country 5860
    QImage logotipo;       // the company's logo (none: the picture stays empty)
    // The amount in words, in the printout's language (capitals are the layout's).
    std::function<QString(const platform::Decimal &valor)> valorExtenso;
    // The day of the month in words.
    std::function<QString(int dia)> diaExtenso;

protected:
    QString campo(platform::db::Dataset *d, const char *nome) const;
    QString linha(const char *nome) const { return campo(m_linhas, nome); }
    QString empresa(const char *nome) const { return campo(m_empresa, nome); }
    // Sets the text of a label of both copies.
    static void texto(platform::report::Band &b, const char *item, const QString &t);
    // The frame of one copy from `topo` and its marks ("1ª Via", or "2ª Via" and "Cópia"), with
    // the company's header unless told otherwise; returns the height the header takes.
    double moldura(platform::report::Band *b, const QString &via, double topo, bool segunda, bool comCabecalho = true);
    // The company's header of one copy, from `topo`; returns the height it takes.
    double cabecalho(platform::report::Band *b, const QString &via, double topo);
    void preencheCabecalho(platform::report::Band &b);
    platform::db::Dataset *m_linhas;
    platform::db::Dataset *m_empresa;
};

class TReciboAcerto : public TLayoutDocumentoAcerto {
    Q_OBJECT
public:
    TReciboAcerto(QObject *parent, platform::db::Dataset *linhas, platform::db::Dataset *empresa);

    // The reference text's inputs the window holds: its running total (added to as each band
    // prints), the payment lines' count, the invoice kind.
    platform::Currency *acumulado = nullptr;
    int parcelas = 0;
    QString tipoNota;

private:
    void monta(platform::report::Band *b, const QString &via, double topo, bool segunda);
    void preenche(platform::report::Band &b);
};

class TNotaPromissoriaRural1 : public TLayoutDocumentoAcerto {
    Q_OBJECT
public:
    TNotaPromissoriaRural1(QObject *parent, platform::db::Dataset *linhas, platform::db::Dataset *empresa);

    // The species group's caption ("BOVINOS para abate conforme Nota(s) Fiscal(is)").
    QString legendaEspecie;
    // Moves the elements the layout of country 5860 moves (called once the language is known).
    void ajustaPais();

private:
    void monta(platform::report::Band *b, const QString &via, double topo, bool segunda);
    void preenche(platform::report::Band &b);
};

class TNotaPromissoriaRural2 : public TLayoutDocumentoAcerto {
    Q_OBJECT
public:
    // `titulo`: the title's row (Q_Recibo); `linhas`: the instalments, on the title's instalment.
    TNotaPromissoriaRural2(QObject *parent, platform::db::Dataset *titulo, platform::db::Dataset *linhas,
                           platform::db::Dataset *empresa);

    QString legendaEspecie; // "BOVINOS para abate"
    bool contrato = false;  // page 2, the purchase contract

    // The contract's text with its merge fields filled from the title's row and the instalment.
    QString TextoContrato() const;

private:
    void monta(platform::report::Band *b, const QString &via, double topo, bool segunda);
    void preenche(platform::report::Band &b);
    QString titulo(const char *nome) const { return campo(m_titulo, nome); }
    platform::db::Dataset *m_titulo;
};
