#pragma once
// "Adicionar DE PARA": one FROM-TO pair of codes of an entry-invoice category's XML-import lists,
// in one of four modes ("CFOP", "CST ICMS", "CST IPI", "CST PIS/COFINS"). The dialog checks both
// codes against the mode's code table, shows their descriptions and hands the trimmed codes to
// the category detail, whose post rule writes them into the row of the mapping query.
//
// One dialog exists at a time: the category detail owns it and frees it when its showing ends
// (or right after a deletion); `F_AdicionaDEPARA` only points at it meanwhile.
#include "C_DetailGrid5.h"

namespace platform::controls {
class DBEdit;
class DBText;
} // namespace platform::controls

class TF_Categoria_Nota_Entrada_Detalhe;

class TF_AdicionaDEPARA : public TF_DetailGrid5 {
    Q_OBJECT
public:
    ~TF_AdicionaDEPARA() override;

    // The mode.
    QString vNomeTabela;

    platform::controls::DBEdit *edt_CodigoDE, *edt_CodigoPara;
    platform::controls::SpeedButton *b_pesquisaCodigoDE, *b_PesquisaCodigoPARA;
    platform::controls::DBText *txt_DescricaoDE, *txt_DescricaoPARA;
    // The description of one code, per mode and side.
    platform::db::Query *Q_NatOperacao, *Q_NatOperacaoPara, *q_SitTributariaICMS, *Q_SitTributariaICMSPara,
        *Q_SitTributariaIPI, *Q_SitTributariaIPIPara, *Q_SitTributariaPISCofins, *Q_SitTributariaPISCofinsPara;

    virtual void b_pesquisaCodigoDEClick(QObject *Sender);
    virtual void b_PesquisaCodigoPARAClick(QObject *Sender);
    virtual void edt_CodigoDEExit(QObject *Sender);
    virtual void edt_CodigoParaExit(QObject *Sender);
    void B_NovoClick(QObject *Sender) override;
    void B_GravaClick(QObject *Sender) override;
    void FormClose(QObject *Sender, platform::ui::CloseAction &Action) override;

    // The mode's search statement (empty for an unknown mode).
    static QString SqlPesquisa(const QString &modo);

protected:
    // Raises "vNomeTela deve ser informado" for an empty mode.
    TF_AdicionaDEPARA(QWidget *AOwner, const QString &vNomeTela, TF_Categoria_Nota_Entrada_Detalhe *detalhe);

private:
    void Pesquisa(platform::controls::DBEdit *edit);
    void ValidaSaida(platform::controls::DBEdit *edit);
    void EntregaCodigos();
    TF_Categoria_Nota_Entrada_Detalhe *m_detalhe;
};

extern TF_AdicionaDEPARA *F_AdicionaDEPARA;
