#pragma once
// "Detalhes Categoria Nota Entrada": one entry-invoice category on the current row of the
// category list's query.
#include "C_DetailGrid2.h"

class QTabWidget;

namespace platform::controls {
class DBCheckBox;
class DBEdit;
class DBText;
} // namespace platform::controls

class TF_Categoria_Nota_Entrada_Detalhe : public TF_DetailGrid2 {
    Q_OBJECT
public:
    ~TF_Categoria_Nota_Entrada_Detalhe() override;

    // Header.
    QWidget *Panel_Cabecalho;
    platform::controls::DBText *DBText_Codigo;
    platform::controls::DBEdit *DBEdit_Descricao;
    platform::controls::DBCheckBox *CB_ATIVA;
    QTabWidget *PageControl1;

protected:
    explicit TF_Categoria_Nota_Entrada_Detalhe(QWidget *AOwner = nullptr);
};

extern TF_Categoria_Nota_Entrada_Detalhe *F_Categoria_Nota_Entrada_Detalhe;
