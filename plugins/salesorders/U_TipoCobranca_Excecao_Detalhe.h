#pragma once
// "Detalhes das Exceções por Linha": one product-line exception. The line of a saved exception
// stays as it is; only its surcharge changes.
#include "C_DetailGrid2.h"

namespace platform::controls {
class DBEdit;
class DBText;
} // namespace platform::controls

class TF_Especie_Cobranca_Excecao_Detalhe : public TF_DetailGrid2 {
    Q_OBJECT
public:
    ~TF_Especie_Cobranca_Excecao_Detalhe() override;

    platform::controls::DBEdit *edtLinhaProduto;
    platform::controls::SpeedButton *B_Linha;
    platform::controls::DBText *txtDescricaoLinhaProduto;
    platform::controls::DBEdit *edtAcrescimoPreAutorizacao;

    void FormShow(QObject *Sender) override;
    void B_NovoClick(QObject *Sender) override;
    virtual void B_LinhaClick(QObject *Sender);
    virtual void edtLinhaProdutoExit(QObject *Sender);
    void HabilitaLinha(bool flag);

    static QString SqlPesquisaLinha();

protected:
    explicit TF_Especie_Cobranca_Excecao_Detalhe(QWidget *AOwner = nullptr);
};

extern TF_Especie_Cobranca_Excecao_Detalhe *F_Especie_Cobranca_Excecao_Detalhe;
