#pragma once
// "Acréscimo Pauta Gado": the price-list surcharges of one day (an amount per head and species,
// added to the net price-list value when a settlement is recalculated with surcharge). The date
// box opens on the server's date and every change of it reloads the list; new, change, delete and
// a double click go through "Detalhes Acréscimo Pauta". A new surcharge takes the day the list
// shows, so one entered for another day does not take part in today's calculation.
#include "C_EntryGrid5.h"

#include <QDate>

class QDateEdit;
class QLabel;
class QWidget;

namespace platform::controls {
class DBGrid;
}

class TF_AcrescimoPauta : public TF_EntryGrid5 {
    Q_OBJECT
public:
    ~TF_AcrescimoPauta() override;

    QWidget *Panel1;
    QLabel *Label1; // "Data"
    QDateEdit *RevizuDateTimeEdit1;
    platform::controls::DBGrid *DBGrid1;

    void FormShow(QObject *Sender) override;
    virtual void RevizuDateTimeEdit1Change(QObject *Sender);
    void B_LocalizaClick(QObject *Sender) override;
    // New, change and delete (by the sender) through the detail dialog.
    virtual void B_NovoClick(QObject *Sender);
    void B_AlteraClick(QObject *Sender) override;
    void B_ExcluiClick(QObject *Sender) override;
    void MainTableAfterOpen(platform::db::Dataset &DataSet) override;
    virtual void MainTableAfterInsert(platform::db::Dataset &DataSet);

    static QString SqlMainTable();

protected:
    explicit TF_AcrescimoPauta(QWidget *AOwner = nullptr);

private:
    bool m_mostrando = false;
};

extern TF_AcrescimoPauta *F_AcrescimoPauta;
