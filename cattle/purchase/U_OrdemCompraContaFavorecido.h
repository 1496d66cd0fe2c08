#pragma once
// TF_OrdemCompraContaFavorecido ("Contas Bancárias do Favorecido"): links the order shown in
// F_OrdemCompraDetalhe to a bank account of its rancher, on the detail's Q_AcertoContasBancarias
// row being inserted. The payee lookup offers the rancher's active accounts and his supplier
// bank data; "&Grava" stores the link through conta_favorecido_ordem (registering an account the
// rancher has not got, refreshing the tax number of one he has, copying the bank data into his
// supplier row), "&Sair" and closing drop it. Enter moves to the next control.
#include "U_FormBase.h"

#include <QGroupBox>
#include <QLabel>

namespace platform::controls {
class DBEdit;
class DBRadioGroup;
class DBText;
} // namespace platform::controls

class TF_OrdemCompraDetalhe;
namespace platform::db {
class Query;
}

class TF_OrdemCompraContaFavorecido : public TF_FormBase {
    Q_OBJECT
public:
    ~TF_OrdemCompraContaFavorecido() override;

    platform::controls::SpeedButton *B_Grava;
    platform::controls::SpeedButton *B_Sair;
    QGroupBox *GroupBox_Favorecido;
    platform::controls::DBEdit *DBEdit2; // "Nome"
    platform::controls::SpeedButton *SpeedButton3;
    platform::controls::DBEdit *DBEdit3;
    platform::controls::SpeedButton *SpeedButton12;
    platform::controls::DBText *DBText_Banco;
    platform::controls::DBEdit *DBEdit4, *DBEdit_DigitoAgencia;
    platform::controls::DBEdit *DBEdit5, *DBEdit_DigitoConta;
    platform::controls::DBRadioGroup *DBRadioGroup1;
    platform::controls::DBRadioGroup *rdgTipoFavorecido;
    QLabel *lblCnpjCpf;
    platform::controls::DBEdit *edtCnpjCpf;

    void FormShow(QObject *Sender) override;
    void FormClose(QObject *Sender, platform::ui::CloseAction &Action) override;
    void FormKeyPress(QObject *Sender, QChar &Key) override;
    virtual void B_GravaClick(QObject *Sender);
    virtual void B_SairClick(QObject *Sender);
    virtual void SpeedButton12Click(QObject *Sender);
    virtual void DBEdit3Exit(QObject *Sender);
    virtual void SpeedButton3Click(QObject *Sender);
    void AplicaMascaraTipoFavorecido();

    // The payee rows of the lookup, and one of them again by its "Seq" (for the statement check).
    static QString SqlPesquisaFavorecido();
    static QString SqlFavorecidoEscolhido();

protected:
    explicit TF_OrdemCompraContaFavorecido(QWidget *AOwner = nullptr);

private:
    TF_OrdemCompraDetalhe *Detalhe() const;
    platform::db::Query &Contas() const;
};

extern TF_OrdemCompraContaFavorecido *F_OrdemCompraContaFavorecido;
