#pragma once
// "Banco": the bank registry (code, name, web page, default current account, the slip print
// routine's name, the cheque print positions), every bank ordered by its code; "Novo", "Altera"
// and "Exclui" through "Banco Detalhe", which also keeps each bank's slip-code layout rows. The
// list lives in F_Banco while it is open: the registry's other windows bind to its DS_MainTable.
// The code may change: the row is found by its old value. A bank that still has layout rows
// cannot be deleted (the database refuses it).
#include "C_EntryGrid5.h"

namespace platform::controls {
class DBGrid;
}

// The layout of the list, with no code of its own.
class TCF_Banco : public TF_EntryGrid5 {
    Q_OBJECT
public:
    platform::controls::DBGrid *DBGrid1;

protected:
    explicit TCF_Banco(QWidget *AOwner, const QString &name);
};

class TF_BancoDetalhe;

class TF_Banco : public TCF_Banco {
    Q_OBJECT
public:
    ~TF_Banco() override;

    TF_BancoDetalhe *Detalhe = nullptr; // made with the list, freed with it

    void FormCreate(QObject *Sender) override;
    void FormDestroy(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void B_LocalizaClick(QObject *Sender) override;
    virtual void B_NovoClick(QObject *Sender);
    void B_AlteraClick(QObject *Sender) override;
    void B_ExcluiClick(QObject *Sender) override;
    virtual void MainTableBeforePost(platform::db::Dataset &DataSet);

    static QString SqlMainTable();

protected:
    explicit TF_Banco(QWidget *AOwner = nullptr);
};

extern TF_Banco *F_Banco;
