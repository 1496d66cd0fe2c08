#pragma once
// "Banco Detalhe": one bank of "Banco" (its row in F_Banco->MainTable): code, name, web page and
// the default current account by its number (lookup and F3, the account's name beside it); the
// tab "Pagamento Eletrônico" with the bank's slip-code layout rows (add, change and delete through
// "Detalhes Pagamento Eletrônico", each saved by itself, and "Cópia" to another bank) and the tab
// "Modelos" with the cheque positions ("Cheque") and the slip print routine's name ("Boleto").
// Each of those first stores the bank, so a layout row never refers to a bank not yet stored.
#include "C_DetailGrid5.h"

class QLabel;
class QTabWidget;
class QPushButton;

namespace platform::controls {
class DBEdit;
class DBGrid;
class DBText;
} // namespace platform::controls

class TF_BancoConfigBoleto;

class TCF_BancoDetalhe : public TF_DetailGrid5 {
    Q_OBJECT
public:
    platform::controls::DBEdit *DBEdit1, *DBEdit2, *DBEdit3, *DBEdit4; // banco, nome, página, conta
    platform::controls::SpeedButton *SpeedButton1;                     // the account lookup
    platform::controls::DBText *DBText1;                               // the account's name
    QTabWidget *PageControl1;
    QWidget *TabPagamento, *TabModelos;
    platform::controls::DBGrid *DBGrid1;
    QPushButton *B_Adiciona, *B_Modifica, *B_ExcluiConfig, *B_Copia, *B_Cheque, *B_Boleto;
    platform::db::Query *Q_Config_Boleto;
    platform::db::DataSource *DS_Config_Boleto;
    platform::db::UpdateSQL *Upd_Config_Boleto;

protected:
    explicit TCF_BancoDetalhe(QWidget *AOwner, const QString &name);
};

class TF_BancoDetalhe : public TCF_BancoDetalhe {
    Q_OBJECT
public:
    ~TF_BancoDetalhe() override;

    TF_BancoConfigBoleto *Editor = nullptr;

    void FormCreate(QObject *Sender) override;
    void FormDestroy(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    virtual void SpeedButton1Click(QObject *Sender);
    virtual void DBEdit4Exit(QObject *Sender);
    virtual void B_AdicionaClick(QObject *Sender);
    virtual void B_ModificaClick(QObject *Sender);
    virtual void B_ExcluiConfigClick(QObject *Sender);
    virtual void B_CopiaClick(QObject *Sender);
    virtual void B_ChequeClick(QObject *Sender);
    virtual void B_BoletoClick(QObject *Sender);
    virtual void Q_Config_BoletoAfterInsert(platform::db::Dataset &DataSet);
    virtual void Q_Config_BoletoBeforePost(platform::db::Dataset &DataSet);

    // The layout rows of the bank being edited, again.
    void AbreConfiguracoes();

    static QString SqlConfigBoleto();
    static QString SqlPesquisaConta();

protected:
    explicit TF_BancoDetalhe(QWidget *AOwner = nullptr);

private:
    // The bank row stored (when being inserted or edited) and back into edit.
    void GravaBanco();
    platform::db::Query &banco() const;
};

extern TF_BancoDetalhe *F_BancoDetalhe;
