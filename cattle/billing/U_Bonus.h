#pragma once
// "Bônus": the bonuses of the purchase order the settlement form is open for (the billing list's
// current order; every order of the company when that order is 0), in the company chosen when
// the list opens. New, change and delete go through the record window TF_BonusDetalhe, which
// lives as long as this list.
#include "C_EntryGrid5.h"

#include <QVariant>

class QLabel;
class QWidget;

namespace platform::controls {
class DBGrid;
class DBLookupComboBox;
} // namespace platform::controls

class TF_Bonus : public TF_EntryGrid5 {
    Q_OBJECT
public:
    ~TF_Bonus() override;

    QWidget *Panel1;
    QLabel *Label1; // "Empresa"
    platform::controls::DBLookupComboBox *DBLookupComboBox1;
    platform::db::Query *Q_Empresa;
    platform::db::DataSource *DS_Empresa;
    platform::controls::DBGrid *cxGrid1DBTableView1;

    // The order the list is for: the billing list's current order.
    static QVariant OrdemReferencia();

    void FormCreate(QObject *Sender) override;
    void FormDestroy(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    virtual void B_NovoClick(QObject *Sender);
    void B_AlteraClick(QObject *Sender) override;
    void B_ExcluiClick(QObject *Sender) override;
    void MainTableAfterOpen(platform::db::Dataset &DataSet) override;
    virtual void MainTableAfterInsert(platform::db::Dataset &DataSet);
    virtual void MainTableBeforePost(platform::db::Dataset &DataSet);

    static QString SqlMainTable();
    static QString SqlEmpresa();

protected:
    explicit TF_Bonus(QWidget *AOwner = nullptr);
};

extern TF_Bonus *F_Bonus;

// The text of a bonus without its justification, shown and refused alike by both windows.
inline constexpr const char *kJustificativaObrigatoria = "É necessário informar a justificativa! ";
