#pragma once
// "Detalhes Recebimento Título": one settlement item of the work rows of "Liquidação de Títulos"
// (its Q_Recebimento_Titulo, through F_Recebimento_Titulo): gross or net entry, two surcharges
// and two discounts with their accounting accounts (by code; the codes become account keys as
// the row is posted), the date when the opener allows it, and a remark. The dependent amount is
// recomputed exactly (net = gross + surcharges - discounts, or back) and rounded only by the work
// table. "Grava" refuses an amount above 0 without its account, saves the row (in return mode it
// only confirms) and sets Tag to 1; "Sair" leaves with Tag 0. Which accounts and amounts may be
// changed is the company's (the eight PERMITE switches of its financial parameters).
#include "C_DetailGrid2.h"

#include <QLabel>

class QRadioButton;

namespace platform::controls {
class DBDateEdit;
class DBEdit;
class DBMemo;
class DBNumericEdit;
class DBText;
class SpeedButton;
} // namespace platform::controls

class TF_Recebimento_Titulo_Banco_Detalhe : public TF_DetailGrid2 {
    Q_OBJECT
public:
    ~TF_Recebimento_Titulo_Banco_Detalhe() override;

    platform::controls::DBText *DBText1, *DBText2, *DBText3, *DBText4, *DBText5;
    platform::controls::DBDateEdit *RevizuDBDateTimeEdit1;
    QRadioButton *Radio_Bruto, *Radio_Liquido;
    platform::controls::DBNumericEdit *DBEdit1, *DBEdit6;                      // gross, net
    platform::controls::DBNumericEdit *DBEdit7, *DBEdit8, *DBEdit9, *DBEdit10; // surcharges, discounts
    platform::controls::DBEdit *DBEdit11, *DBEdit12, *DBEdit13, *DBEdit14;     // their account codes
    platform::controls::SpeedButton *b_ca1, *b_ca2, *b_cd1, *b_cd2;
    QLabel *Label22, *Label1, *Label2, *Label3; // the accounts' descriptions
    platform::controls::DBMemo *DBMemo1;

    // 1 when saved through "Grava", 0 when left.
    int Tag = 0;
    // Only the four accounts of a recorded row change ("&Modifica" of the settled titles): the
    // amounts are read-only and "Grava" saves in return mode too.
    bool somenteContas = false;

    // The date edit is closed unless the opener opens it.
    void HabilitaData(bool sim);
    // Recomputes the amount that depends on the other ones.
    void Atualiza_Valor();
    // Switches between gross and net entry; recomputes nothing.
    void Verifica_Opcao();

    void FormShow(QObject *Sender) override;
    void B_GravaClick(QObject *Sender) override;
    void B_SairClick(QObject *Sender) override;
    virtual void ContaExit(platform::controls::DBEdit *edit);
    virtual void ContaClick(platform::controls::DBEdit *edit);

protected:
    explicit TF_Recebimento_Titulo_Banco_Detalhe(QWidget *AOwner = nullptr);

private:
    bool devolucao() const;
    int empresa() const;
    QLabel *rotuloDe(platform::controls::DBEdit *edit) const;
    const char *campoDe(platform::controls::DBEdit *edit) const;
};

extern TF_Recebimento_Titulo_Banco_Detalhe *F_Recebimento_Titulo_Banco_Detalhe;
