#pragma once
// TCF_NotaEntradaDetalheItem: the template of the two item dialogs of an entry invoice. The head
// (product, unit, quantity, weight, unit value and total) and a "Tributação" box whose pages
// ICMS, IPI and PIS/COFINS each dialog fills with its own fiscal codes. No behaviour: the typed
// and the species dialog bind the controls to the detail window's item lists and wire them.
#include "C_DetailGrid5.h"

#include <QLabel>

class QGroupBox;
class QTabWidget;

namespace platform::controls {
class DBEdit;
class DBText;
} // namespace platform::controls

class TCF_NotaEntradaDetalheItem : public TF_DetailGrid5 {
    Q_OBJECT
public:
    ~TCF_NotaEntradaDetalheItem() override;

    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8;
    // Product, quantity, unit value, the rate edit without a column, unit code and weight.
    platform::controls::DBEdit *DBEdit1, *DBEdit2, *DBEdit3, *DBEdit4, *DBEdit5, *DBEdit6;
    platform::controls::SpeedButton *SpeedButton1;
    // Where each dialog puts what the item is (a description or a species) and its extra fields.
    QWidget *Panel_Produto, *Panel_Extra;
    // The unit's description and the item's total.
    platform::controls::DBText *DBText2, *DBText1;
    QGroupBox *GroupBox_Tributacao;
    QTabWidget *PageControl_Tributacao;
    QWidget *TabSheet_ICMS, *TabSheet_IPI, *TabSheet_PisCofins;

protected:
    explicit TCF_NotaEntradaDetalheItem(QWidget *AOwner, const QString &name);
};
