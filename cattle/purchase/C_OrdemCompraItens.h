#pragma once
// TCF_OrdemCompraItens ("Itens da Compra de Gado"): the controls of one item of a purchase
// order (breed, species, heads, average weight, unit price with the purchase unit, payment kind,
// commission rate and the justification), bound to the order detail's items. The behaviour lives
// in TF_OrdemCompraItens.
#include "C_DetailGrid5.h"

#include <QLabel>

namespace platform::controls {
class DBEdit;
class DBMemo;
class DBRadioGroup;
class DBText;
} // namespace platform::controls

class TCF_OrdemCompraItens : public TF_DetailGrid5 {
    Q_OBJECT
public:
    ~TCF_OrdemCompraItens() override;

    platform::controls::DBEdit *DBEdit5;
    platform::controls::SpeedButton *b_raca;
    platform::controls::DBText *DBText_Raca;
    platform::controls::DBEdit *DBEdit1;
    platform::controls::SpeedButton *SpeedButton12;
    platform::controls::DBText *DBText_Especie;
    platform::controls::DBEdit *DBEdit2;
    platform::controls::DBEdit *DBEdit3;
    QLabel *Label_MediaPeso;
    platform::controls::DBEdit *DBEditValorUnitario;
    QLabel *Label7;
    platform::controls::DBRadioGroup *rdgFormaPagamento;
    QLabel *Label_Comissao;
    platform::controls::DBEdit *DBEdit6;
    QLabel *Label_Justificativa;
    platform::controls::DBMemo *mmJustificativa;

    // Binds every data control to the items' data source.
    void LigaDados(platform::db::DataSource *ds);

protected:
    explicit TCF_OrdemCompraItens(QWidget *AOwner = nullptr,
                                  const QString &name = QStringLiteral("F_OrdemCompraItens"));
};
