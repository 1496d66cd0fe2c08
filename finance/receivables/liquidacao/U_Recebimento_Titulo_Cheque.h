#pragma once
// "Detalhes Recebimento" of a cheque settlement: the titles prepared by "Liquidação de Títulos"
// (its Q_Recebimento_Titulo) and the post-dated cheques received for them (its Q_Cheque_Pre),
// each typed or read from the cheque reader in "Detalhe Recebimento Cheque"; the receiving
// account of the settlement type, changeable when the type allows it. One title may be paid by
// several cheques, several titles by one cheque only.
//
// The settlement is one user action: the window opens its transaction as it is shown (unless a
// caller's transaction is open, as in return mode), the cheques saved in the dialog are written
// inside it, "OK" records one cheque receipt per title and one link per title and cheque
// (liquidacao_titulos::RegistraCheques) and commits; "Cancela" rolls it back, then deletes the
// settlement's cheques, which in return mode (the caller's transaction) takes them out again.
#include "C_Filter.h"
#include "U_Recebimento_Titulo.h"
#include "core/Id.h"

#include <QLabel>
#include <memory>

class QGroupBox;
class TF_Recebimento_Titulo_Banco_Detalhe;
class TF_Recebimento_Titulo_Cheque_Detalhe;

namespace platform::db {
class Query;
class Transaction;
} // namespace platform::db

namespace platform::controls {
class DBEdit;
class DBGrid;
class MenuItem;
class PopupMenu;
class SpeedButton;
} // namespace platform::controls

class TF_Recebimento_Titulo_Cheque : public TFilter, public TF_Recebimento_Titulo::JanelaCheque {
    Q_OBJECT
public:
    ~TF_Recebimento_Titulo_Cheque() override;

    platform::controls::DBGrid *DBGrid1; // the titles
    platform::controls::SpeedButton *b_modifica_titulo, *b_exclui_titulo;
    QLabel *Label_Total;
    platform::controls::DBEdit *Edit3; // receiving account number
    platform::controls::SpeedButton *b_conta;
    QLabel *Label12;           // account name
    QLabel *Label6, *Label22;  // bank code and name
    QLabel *Label16, *Label11; // agency code and name
    QGroupBox *GroupBox_Cheques;
    platform::controls::DBGrid *DBGrid2; // the cheques
    platform::controls::SpeedButton *b_adiciona, *b_modifica, *b_exclui;
    QLabel *lbTotalCheque;
    platform::controls::PopupMenu *PopupMenu_Titulo, *PopupMenu_Cheque;
    platform::controls::MenuItem *Modifica_Titulo1, *Exclui_Titulo1, *Adiciona1, *Modifica1, *Exclui1;
    platform::db::Query *Q_Total;

    QString operacao_cheque; // "N": a new settlement
    QString operacao;        // what the cheque dialog does: "N" new, "A" change

    // TF_Recebimento_Titulo::JanelaCheque: the account typed in Edit3.
    QString numeroConta() const override;
    void focaConta() override;

    void FormCreate(QObject *Sender) override;
    void FormDestroy(QObject *Sender) override;
    void FormShow(QObject *Sender) override;

    void B_OKClick(QObject *Sender) override;
    void B_CancelaClick(QObject *Sender) override;
    // With a null Sender (the show) an invalid account is left without a message.
    virtual void Edit3Exit(QObject *Sender);
    virtual void b_contaClick(QObject *Sender);
    virtual void b_adicionaClick(QObject *Sender);
    virtual void b_modificaClick(QObject *Sender);
    virtual void b_excluiClick(QObject *Sender);
    virtual void b_modifica_tituloClick(QObject *Sender);
    virtual void b_exclui_tituloClick(QObject *Sender);

    // "Adiciona" is closed once one cheque pays several titles.
    void RegraAdiciona();
    void AtualizaTotalCheque();

protected:
    explicit TF_Recebimento_Titulo_Cheque(QWidget *AOwner = nullptr);
    // F4 is swallowed.
    void keyPressEvent(QKeyEvent *e) override;

private:
    void AbreTotal();
    int TipoBaixa() const;
    std::unique_ptr<platform::db::Transaction> m_transacao;
};

extern TF_Recebimento_Titulo_Cheque *F_Recebimento_Titulo_Cheque;
