#pragma once
// "Detalhes Acréscimo Pauta": one surcharge of the list "Acréscimo Pauta Gado" (species with its
// lookup and F3, the description shown beside it, the amount per head), bound to the list's row.
// One surcharge per species and day: a second one is refused as it is saved (the database's
// unique rule, so two clerks storing one at once get one; the error dialog shows its text from
// zorva.mensagem_erro).
#include "C_DetailGrid5.h"
#include "core/TextConstant.h"

class QLabel;

namespace platform::controls {
class DBEdit;
class DBText;
} // namespace platform::controls

class TF_AcrescimoPautaDetalhe : public TF_DetailGrid5 {
    Q_OBJECT
public:
    ~TF_AcrescimoPautaDetalhe() override;

    QLabel *Label1; // "Espécie"
    platform::controls::DBEdit *DBEdit1;
    platform::controls::SpeedButton *SpeedButton1;
    platform::controls::DBText *DBText1; // the species' description
    QLabel *Label2;                      // "Valor Acréscimo"
    platform::controls::DBEdit *DBEdit2;

    void FormShow(QObject *Sender) override;
    virtual void SpeedButton1Click(QObject *Sender);
    virtual void DBEdit1Exit(QObject *Sender);
    virtual void DBEdit1KeyDown(QObject *Sender, int &Key);

    static QString SqlPesquisaEspecie();

protected:
    explicit TF_AcrescimoPautaDetalhe(QWidget *AOwner = nullptr);
};

extern TF_AcrescimoPautaDetalhe *F_AcrescimoPautaDetalhe;
