#pragma once
// TF_OrdemCompraDetalheJustificativa ("Justificativa"): the reason chosen when the unit price of
// a lot's price row is changed. OK without a reason refuses and stays; OK with one writes it on
// the order detail's current price row at once and closes with OK.
#include "C_Filter5.h"

class QLabel;

namespace platform::controls {
class DBLookupComboBox;
}
namespace platform::db {
class DataSource;
class Query;
} // namespace platform::db

class TF_OrdemCompraDetalheJustificativa : public TFilter5 {
    Q_OBJECT
public:
    QLabel *Label1;
    platform::controls::DBLookupComboBox *DBLookupComboBox1;
    platform::db::Query *Q_MotivoReclassificacao;
    platform::db::DataSource *DS_MotivoReclassificacao;

    void FormShow(QObject *Sender) override;
    void SpeedButton2Click(QObject *Sender) override;

protected:
    explicit TF_OrdemCompraDetalheJustificativa(QWidget *AOwner = nullptr);
};
