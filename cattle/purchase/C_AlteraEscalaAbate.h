#pragma once
// TCF_AlteraEscalaAbate: the layout of the day's slaughter schedule of a production line: the
// line and the day above, the day's lots of the line's company in slaughter sequence (its list is
// MainTable), the buttons that move the selected lot later or earlier, and the head totals below
// ("Bois", "Vacas", "Total de Gado", "Total Previsto"). The window that shows it for an order is
// TF_OrdemCompraAlteraEscalaAbate.
#include "C_EntryGrid5.h"

#include <QDate>

class QDateEdit;
class QLabel;

namespace platform::controls {
class DBGrid;
class DBLookupComboBox;
} // namespace platform::controls

class TCF_AlteraEscalaAbate : public TF_EntryGrid5 {
    Q_OBJECT
public:
    ~TCF_AlteraEscalaAbate() override;

    QWidget *Panel_Topo;
    platform::controls::DBLookupComboBox *DBLookupComboBox_Linha; // "Linha Produção"
    QDateEdit *DateEdit_Data;                                     // "Data"
    platform::controls::SpeedButton *btnRetarda;
    platform::controls::SpeedButton *btnAdianta;
    platform::controls::DBGrid *DBGrid1;
    QWidget *Panel_Totais;
    QLabel *Label_TotalBoi;
    QLabel *Label_TotalVaca;
    QLabel *Label_TotalGeral;
    QLabel *Label_TotalPrevisto;
    platform::db::Query *Q_LinhaProducao;
    platform::db::DataSource *DS_LinhaProducao;
    platform::db::Query *Q_Totais;

    // The selected line row's company and line, and the day shown.
    qint64 Empresa() const;
    platform::Id Linha() const;
    QDate Data() const;

    void MainTableAfterOpen(platform::db::Dataset &DataSet) override;
    void CliqueTitulo(platform::controls::DBGridColumn *Column) override;
    virtual void btnRetardaClick(QObject *Sender);
    virtual void btnAdiantaClick(QObject *Sender);

    // Opens the list and the totals of the day, company and line chosen.
    void AbreEscala();

    static QString SqlEscala();
    static QString SqlTotais();
    static QString SqlLinhaProducao();

protected:
    explicit TCF_AlteraEscalaAbate(QWidget *AOwner, const QString &name);
    void abreLista() override {}
};
