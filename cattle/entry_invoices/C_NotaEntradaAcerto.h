#pragma once
// TCF_NotaEntradaAcerto: the template of "Detalhes do Acerto": the page "G&eral" with the
// settlement's order, property, values, producer invoices and ICMS credit statement, and the page
// "&Lotes" with the slaughter lots linked to it. No behaviour.
#include "C_DetailGrid5.h"

#include <QLabel>

class QGroupBox;
class QTabWidget;

namespace platform::controls {
class DBDateEdit;
class DBEdit;
class DBGrid;
class DBText;
class MenuItem;
class PopupMenu;
} // namespace platform::controls

class TCF_NotaEntradaAcerto : public TF_DetailGrid5 {
    Q_OBJECT
public:
    ~TCF_NotaEntradaAcerto() override;

    platform::db::Query *Q_AcertoLote;
    platform::db::DataSource *DS_AcertoLote;

    QTabWidget *PageControl1;
    QWidget *TabGeral, *TabLotes;
    platform::controls::DBText *DBText_Data, *DBText_Usuario, *DBText_Propriedade;
    platform::controls::DBEdit *DBEdit_Ordem, *DBEdit_Propriedade, *DBEdit_IcmsOrigem, *DBEdit_Bruto, *DBEdit_Funrural,
        *DBEdit_Adiantamento, *DBEdit_Liquido, *DBEdit_NotaProdutor, *DBEdit_Aliquota, *DBEdit_Despesa,
        *DBEdit_EspecieIcms, *DBEdit_CidadeIcms;
    platform::controls::DBDateEdit *DBDateEdit_DataIcms;
    QLabel *Label_Funrural, *Label_Aliquota, *Label_Despesa;
    // The order's and the property's lookups, the producer invoice's lookup and its clearing.
    platform::controls::SpeedButton *SpeedButton27, *SpeedButton28, *SpeedButton29, *SpeedButton1;
    QGroupBox *GroupBox_Icms;
    platform::controls::DBGrid *DBGrid_Lotes;
    platform::controls::SpeedButton *SpeedButton31, *SpeedButton30;
    platform::controls::PopupMenu *PopupMenu_Lotes;
    platform::controls::MenuItem *VisualizadadosReais1;

    // Binds the page's controls to the settlement list.
    void LigaDados(platform::db::DataSource *ds);

protected:
    explicit TCF_NotaEntradaAcerto(QWidget *AOwner, const QString &name);
};
