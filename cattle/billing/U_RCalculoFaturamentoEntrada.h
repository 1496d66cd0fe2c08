#pragma once
// "Imprime Documentos Financeiros" of the price-list calculation: one promissory note for each
// payment line of kind "R" of a settlement (the difference the price list leaves, paid apart from
// the invoice), once per invoice link of the settlement that is not a complement, newest line
// first. Only "Nota Promissória" is offered. The preview never asks for a printer; the print
// button prints only after the printer dialog is confirmed. Notes need an issuer: without one the
// print is refused and the issuer box gets the focus.
#include "C_RFaturamentoEntrada.h"
#include "core/Id.h"

class TF_RCalculoFaturamentoEntrada : public TCF_RFaturamentoEntrada {
    Q_OBJECT
public:
    ~TF_RCalculoFaturamentoEntrada() override;

    platform::db::Query *Q_AcertoFormaPagamento; // :ID_ACERTO
    platform::db::Query *Q_Empresa;              // :CODIGO_EMPRESA
    TNotaPromissoria *ppNotaPromissoria;

    // The settlement whose notes are printed, set by the opener.
    platform::Id IdAcerto = 0;

    void B_VisualizaClick(QObject *Sender) override;
    void B_ImprimeClick(QObject *Sender) override;
    virtual void Q_AcertoFormaPagamentoAfterOpen(platform::db::Dataset &DataSet);

    // Opens the two queries for the settlement and the current company.
    void AbreConsultas();

    static QString SqlAcertoFormaPagamento();
    static QString SqlEmpresa();

    static constexpr platform::TextConstant kSemEmitente =
        u"Informe o Emitente: a Nota Promissória precisa do nome, do CPF/CNPJ e do endereço do emitente!";

protected:
    explicit TF_RCalculoFaturamentoEntrada(QWidget *AOwner = nullptr);

private:
    void Imprime(bool impressora);
};

extern TF_RCalculoFaturamentoEntrada *F_RCalculoFaturamentoEntrada;
