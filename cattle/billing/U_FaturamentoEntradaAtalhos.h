#pragma once
// "Atalhos para o Faturamento de Entrada": the billing's hidden functions behind the permission
// dialog. It stays on top without blocking the other windows; closing it only hides it. Each
// caller sets which of its four buttons are usable before showing it.
#include "C_Form5.h"

#include <functional>

class QCheckBox;

namespace platform::db {
class Query;
}

class TF_FaturamentoEntradaAtalhos : public TF_Single_Form5 {
    Q_OBJECT
public:
    platform::db::Query *Q_Parametros;
    platform::controls::SpeedButton *SpeedButton3; // view all
    platform::controls::SpeedButton *SpeedButton5; // real settlement
    platform::controls::SpeedButton *SpeedButton2; // recalculation on the price list
    platform::controls::SpeedButton *SpeedButton4; // the settlement's rate
    QCheckBox *CheckBox1;                          // rate 2.3 for a natural person
    platform::controls::MenuItem *VisualizaTodos1;
    platform::controls::MenuItem *InsereAcertoReal1;
    platform::controls::MenuItem *Recalcular1;
    platform::controls::MenuItem *VisualizaAliquota1;
    platform::controls::MenuItem *Utilizar221; // no action

    // The current settlement's discount rate, given by the window that enables the rate button.
    std::function<QString()> AliquotaFunruralAcerto;

    // Sets the four buttons (and so their menu items) as the caller allows them.
    void Habilita(bool visualizaTodos, bool insereAcertoReal, bool recalcular, bool aliquota);

    void FormShow(QObject *Sender) override;
    virtual void SpeedButton3Click(QObject *Sender);
    virtual void SpeedButton5Click(QObject *Sender);
    virtual void SpeedButton2Click(QObject *Sender);
    virtual void SpeedButton4Click(QObject *Sender);

protected:
    explicit TF_FaturamentoEntradaAtalhos(QWidget *AOwner = nullptr);
};

extern TF_FaturamentoEntradaAtalhos *F_FaturamentoEntradaAtalhos;

// Set once the settlement form of an order has been opened in this session: from then on the
// shortcuts dialog sets its rate check box from the order.
extern bool FaturamentoDetalheAberto;
