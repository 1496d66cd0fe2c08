#pragma once
// "Recebimento Título": records the titles prepared by "Liquidação de Títulos" for a bank type
// through one bank movement: the account (the type's, changeable when the type allows), the
// history with its species, the document (the movement's own number when the installation
// draws it), the date the titles are settled on, and the prepared titles, each changed or left
// out through the item detail before "OK". "OK" records the movement and one receipt per title
// in one transaction (liquidacao_titulos::RegistraMovimento) and closes, and the settlement
// window reads its list again; a refusal (a title settled meanwhile by another clerk, a used document)
// keeps the window open with nothing written.
#include "C_Filter.h"
#include "core/Id.h"

#include <QLabel>
#include <functional>

class QGroupBox;
class TF_Recebimento_Titulo_Banco_Detalhe;

namespace platform::db {
class Query;
}

namespace platform::controls {
class DBDateEdit;
class DBEdit;
class DBGrid;
class SpeedButton;
} // namespace platform::controls

class TF_Recebimento_Titulo_Banco : public TFilter {
    Q_OBJECT
public:
    platform::controls::DBEdit *Edit3; // account number
    platform::controls::SpeedButton *b_conta;
    QLabel *Label12;                   // account name
    QLabel *Label6, *Label22;          // bank code and name
    QLabel *Label16, *Label11;         // agency code and name
    platform::controls::DBEdit *Edit5; // history
    platform::controls::SpeedButton *b_historico;
    QLabel *Label13;
    platform::controls::DBEdit *Edit6; // species
    platform::controls::SpeedButton *b_especie;
    platform::controls::DBEdit *Edit7; // document
    platform::controls::DBDateEdit *DateEdit1;
    QLabel *Label9;  // total
    QLabel *Label14; // the index
    QGroupBox *GroupBox1;
    platform::controls::DBGrid *DBGrid1;
    platform::controls::SpeedButton *b_modifica, *b_exclui;

    QString operacao; // "N": a new movement

    void FormShow(QObject *Sender) override;
    void B_OKClick(QObject *Sender) override;
    void B_CancelaClick(QObject *Sender) override;
    // With a null Sender (the opener, the show) an empty history asks nothing.
    virtual void Edit5Exit(QObject *Sender);
    virtual void Edit3Exit(QObject *Sender);
    virtual void Edit7Exit(QObject *Sender);
    virtual void b_historicoClick(QObject *Sender);
    virtual void b_especieClick(QObject *Sender);
    virtual void b_contaClick(QObject *Sender);
    virtual void b_modificaClick(QObject *Sender);
    virtual void b_excluiClick(QObject *Sender);

protected:
    explicit TF_Recebimento_Titulo_Banco(QWidget *AOwner = nullptr);

private:
    void AtualizaTotal();
    // The item detail made for one change or removal of the current work row, then freed.
    void ComDetalhe(const std::function<void(TF_Recebimento_Titulo_Banco_Detalhe &, platform::db::Query &)> &acao);
    int TipoBaixa() const;
    platform::Id seq_conta = 0;
    platform::Id seq_movimento_bancario = 0;
};

extern TF_Recebimento_Titulo_Banco *F_Recebimento_Titulo_Banco;
