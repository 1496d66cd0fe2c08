#pragma once
// "Distribuição Financeira": one cost share of a payable title entered or changed, bound to the
// title detail's Q_Custo_Titulo_Pagar (whose checks run when the share is stored): its value,
// its expense item (an account under the unified chart) and cost object, an observation and the
// accounting narrative, with what is distributed and what is left.
#include "C_DetailGrid2.h"

#include <QLabel>

class QGroupBox;

namespace platform::controls {
class DBEdit;
class DBMemo;
class DBText;
} // namespace platform::controls

class TF_Titulo_Pagar_Detalhe_Custo : public TF_DetailGrid2 {
    Q_OBJECT
public:
    ~TF_Titulo_Pagar_Detalhe_Custo() override;

    platform::controls::DBEdit *DBEdit1; // value
    QGroupBox *GroupBox_Destino;
    QLabel *Label_Empenho;
    platform::controls::DBEdit *DBEdit3; // expense item
    platform::controls::SpeedButton *b_empenho;
    platform::controls::DBText *DBText_Empenho;
    platform::controls::DBEdit *DBEdit2; // cost object
    platform::controls::SpeedButton *b_objeto;
    platform::controls::DBText *DBText_Objeto;
    QLabel *L_Conta_Contabil;
    platform::controls::DBMemo *DBMemo1;
    QWidget *Panelhistorico;
    platform::controls::DBEdit *DBEdit4; // narrative
    platform::controls::SpeedButton *btn_historico;
    platform::controls::DBText *DBText_Historico;
    platform::controls::DBText *DBText_Distribuido, *DBText_ADistribuir;

    int plano_contas_unificado = 0;

    // The account rule of the expense code: the object filled and locked, opened or cleared.
    void verifica_conta_contabil(const QVariant &codigo_empenho);

    void FormShow(QObject *Sender) override;
    void B_GravaClick(QObject *Sender) override;
    virtual void DBEdit3Exit(QObject *Sender);
    virtual void DBEdit2Exit(QObject *Sender);
    virtual void DBEdit4Exit(QObject *Sender);
    virtual void b_empenhoClick(QObject *Sender);
    virtual void b_objetoClick(QObject *Sender);
    virtual void btn_historicoClick(QObject *Sender);

    static QString SqlPesquisaEmpenho(bool unificado);
    static QString SqlPesquisaObjeto(bool unificado);

protected:
    explicit TF_Titulo_Pagar_Detalhe_Custo(QWidget *AOwner = nullptr);

private:
    platform::db::Field &campo(const char *nome) const;
    bool editando() const;
    void MostraConta();
};

extern TF_Titulo_Pagar_Detalhe_Custo *F_Titulo_Pagar_Detalhe_Custo;
