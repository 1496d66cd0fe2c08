#pragma once
// TF_TabelaDescontoDetalhe ("Tabela Desconto Detalhe"): changes the percentage of one discount row
// of an order (the row handed over as MainTable). The order detail opens it for a change only;
// the key fields stay read-only, and saving writes the percentage with the alteration stamp.
#include "C_DetailGrid5.h"

#include <QLabel>

namespace platform::controls {
class DBEdit;
class DBText;
} // namespace platform::controls

class TF_TabelaDescontoDetalhe : public TF_DetailGrid5 {
    Q_OBJECT
public:
    ~TF_TabelaDescontoDetalhe() override;

    platform::db::DataSource *DS_MainTable;
    int vCodigoEmpresa = 0;
    platform::controls::DBText *txtEmpresa;
    platform::controls::DBEdit *edtEspecie, *edtClassificacao, *edtTipificacao, *edtQualidade, *edtDesconto;
    platform::controls::SpeedButton *btnEspecie, *btnClassificacao, *btnTipificacao, *btnQualidade;
    platform::controls::DBText *txtEspecie, *txtClassificacao, *txtPesoInicial, *txtPesoFinal, *txtTipificacao,
        *txtQualidade;

    void FormShow(QObject *Sender) override;
    void B_NovoClick(QObject *Sender) override;

protected:
    explicit TF_TabelaDescontoDetalhe(QWidget *AOwner = nullptr);

private:
    void HabilitaChaves();
};

extern TF_TabelaDescontoDetalhe *F_TabelaDescontoDetalhe;
