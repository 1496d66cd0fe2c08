#pragma once
// TCF_NotaEntradaDetalheOutraTributacao: the template of "Detalhes do Imposto": the tax type with
// its lookup and name, the base, the rate and the value. No behaviour.
#include "C_DetailGrid5.h"

namespace platform::controls {
class DBEdit;
class DBText;
} // namespace platform::controls

class TCF_NotaEntradaDetalheOutraTributacao : public TF_DetailGrid5 {
    Q_OBJECT
public:
    ~TCF_NotaEntradaDetalheOutraTributacao() override;

    platform::controls::DBEdit *DBEdit4, *DBEdit1, *DBEdit2, *DBEdit3;
    platform::controls::SpeedButton *b_imposto;
    platform::controls::DBText *DBText3;

    // Binds the controls to the other-taxes list.
    void LigaDados(platform::db::DataSource *ds);

protected:
    explicit TCF_NotaEntradaDetalheOutraTributacao(QWidget *AOwner, const QString &name);
};
