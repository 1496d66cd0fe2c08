#pragma once
// "Divergências Homologação Boleto": the configuration values of a bank account's slips that
// changed since the account was homologated, as the workstation's last homologation check left
// them (ZORVA_FIN.DIVERGENCIA_HOMOLOGACAO_BOLETO of this connection), in one list by field label
// on letter paper: each page header names the company, bank, agency, account and collection type
// of its row, each row the field with its homologated and its current value. Never shown itself:
// Pr_ImprimeDivergenciaHomologacao previews the report.
#include "C_Filter.h"
#include "db/Query.h"

#include <memory>

namespace platform::report {
class Image;
class Label;
class Report;
} // namespace platform::report

class TF_Rel_DivergenciaHomologacao : public TFilter {
    Q_OBJECT
public:
    ~TF_Rel_DivergenciaHomologacao() override;

    platform::db::Query *Q_DivergenciaHomologacaoBoleto;
    platform::report::Report *ppR_DivergenciaHomologacao;
    platform::report::Image *ppLogoEmpresa;
    platform::report::Label *ppLabelTitulo;
    platform::report::Label *ppLabelUsuario;

    // Opens the divergences and previews the report; the query is closed and the preview
    // released also when either fails.
    void Pr_ImprimeDivergenciaHomologacao();
    // The report's before-print: the company's logo once (a failure leaves it empty).
    void ppR_DivergenciaHomologacaoBeforePrint();

    static QString SqlDivergenciaHomologacaoBoleto();

protected:
    explicit TF_Rel_DivergenciaHomologacao(QWidget *AOwner = nullptr);

private:
    void MontaRelatorio();
};

extern TF_Rel_DivergenciaHomologacao *F_Rel_DivergenciaHomologacao;
