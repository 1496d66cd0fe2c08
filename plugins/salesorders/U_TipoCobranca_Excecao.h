#pragma once
// "Exceções por Linha de Produto": the card surcharge of single product lines under the
// collection type open in the record window, whose query this list and its record window share.
// Each exception is written when it is saved or deleted; "Grava" only closes the list.
#include "C_DetailGrid7.h"
#include "db/Query.h"

namespace platform::controls {
class DBGrid;
}

class TF_Especie_Cobranca_Excecao : public TCF_DetailGrid7 {
    Q_OBJECT
public:
    ~TF_Especie_Cobranca_Excecao() override;

    platform::controls::DBGrid *grdExcecaoLinhaProduto;
    platform::controls::SpeedButton *b_IncluiExcecao;
    platform::controls::SpeedButton *b_AlteraExcecao;
    platform::controls::SpeedButton *b_ExcluiExcecao;

    void FormCreate(QObject *Sender) override;
    void FormDestroy(QObject *Sender) override;
    virtual void b_IncluiExcecaoClick(QObject *Sender);
    virtual void b_AlteraExcecaoClick(QObject *Sender);
    virtual void b_ExcluiExcecaoClick(QObject *Sender);
    virtual void grdExcecaoLinhaProdutoTBCellDblClick(QObject *Sender);
    virtual void B_GravaClick(QObject *Sender);

private:
    platform::db::Query *Excecoes() const;

protected:
    explicit TF_Especie_Cobranca_Excecao(QWidget *AOwner = nullptr);
};

extern TF_Especie_Cobranca_Excecao *F_Especie_Cobranca_Excecao;
