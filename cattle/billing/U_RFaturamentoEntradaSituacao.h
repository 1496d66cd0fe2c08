#pragma once
// "Imprime Documentos Financeiros" of a real settlement: one promissory note for each of its
// payment lines "R", the payee the order's owner, "CABECAS" the carcass weighings of the order's
// lots, issued today at the place the installation names (`ZORVA_CIDADE_EMISSAO_PROMISSORIA`, a
// town of its own, not the company's). Only "Nota Promissória": the three documents cannot be
// switched. The issuer box is hidden; the notes take the configured default issuer
// ("emitente_default"), and without one the print is refused naming what is missing.
#include "C_RFaturamentoEntrada.h"
#include "core/Id.h"

namespace platform::db {
class MemoryDataset;
}

class TF_RFaturamentoEntradaSituacao : public TCF_RFaturamentoEntrada {
    Q_OBJECT
public:
    ~TF_RFaturamentoEntradaSituacao() override;

    platform::db::Query *Q_AcertoFormaPagamento; // :ID_ACERTO
    platform::db::Query *Q_Parcelas;             // the count of the settlement's lines "R"
    platform::db::MemoryDataset *Q_Praca;        // CIDADE: the place of issue
    TNotaPromissoria *ppNotaPromissoria;
    // The real settlement whose notes are printed, set by the opener.
    platform::Id IdAcerto = 0;

    void FormShow(QObject *Sender) override;
    void B_VisualizaClick(QObject *Sender) override;
    void B_ImprimeClick(QObject *Sender) override;
    void AbreConsultas();

    static QString SqlAcertoFormaPagamento();
    static QString SqlParcelas();
    // The place of issue of the installation (empty: none set).
    static QString Praca();
    static constexpr platform::TextConstant kSemEmitente =
        u"Informe o emitente padrão das Notas Promissórias (configuração \"emitente_default\"): a Nota Promissória "
        u"precisa do nome, do CPF/CNPJ e do endereço do emitente!";
    static constexpr platform::TextConstant kSemPraca =
        u"Informe a cidade de emissão das Notas Promissórias da instalação (ZORVA_CIDADE_EMISSAO_PROMISSORIA)!";

protected:
    explicit TF_RFaturamentoEntradaSituacao(QWidget *AOwner = nullptr);

private:
    void Imprime(bool impressora);
};

extern TF_RFaturamentoEntradaSituacao *F_RFaturamentoEntradaSituacao;
