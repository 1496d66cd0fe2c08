#pragma once
// "Detalhes Instrução": the complement, date and observation of the instruction being added in
// "Instruções", bound to its pending row. OK refuses a date complement that is no date and a
// numeric one below zero, the dialog staying open.
#include "C_Filter.h"

class QLabel;

namespace platform::controls {
class DBDateEdit;
class DBEdit;
class DBMemo;
class PopupMenu;
class MenuItem;
} // namespace platform::controls
namespace platform::db {
class DataSource;
}

class TF_Instrucao_Titulo_Detalhe : public TFilter {
    Q_OBJECT
public:
    platform::controls::DBEdit *DBEdit1;         // "Complemento"
    platform::controls::DBDateEdit *DBDateEdit1; // "Data"
    platform::controls::DBMemo *DBMemo1;         // "Observação"
    platform::controls::PopupMenu *PopupMenu1;
    platform::controls::MenuItem *OK1, *Cancela1;

    // Binds the controls to the pending row of "Instruções".
    void Liga(platform::db::DataSource *ds);

    void FormShow(QObject *Sender) override;
    void B_OKClick(QObject *Sender) override;

protected:
    explicit TF_Instrucao_Titulo_Detalhe(QWidget *AOwner = nullptr);
};
