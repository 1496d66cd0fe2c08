#pragma once
// "Detalhes Bônus": one bonus of the list TF_Bonus (its loyalty rate and justification, bound
// to the list's row) and the rates per slaughter lot of the order. Each lot row is written to the
// database as soon as it is posted or deleted, independently of the bonus record: the lot rows
// of a new bonus are written under its new key before the bonus itself is saved.
#include "C_DetailGrid5.h"

class QGroupBox;
class QLabel;

namespace platform::controls {
class DBEdit;
class DBGrid;
class DBMemo;
class DBText;
} // namespace platform::controls

class TF_BonusDetalhe : public TF_DetailGrid5 {
    Q_OBJECT
public:
    ~TF_BonusDetalhe() override;

    platform::controls::DBText *DBText_Ordem;     // "Ordem de Compra"
    platform::controls::DBEdit *DBEdit_Fidelidade; // "Bônus Fidelidade"
    platform::controls::DBMemo *DBMemo_Justificativa;
    QGroupBox *GroupBox1; // "Bônus Lote"
    platform::controls::DBGrid *cxGrid1;
    platform::controls::SpeedButton *SpeedButton1; // adds a lot row
    platform::controls::SpeedButton *SpeedButton2; // deletes the focused lot row
    platform::db::Query *Q_BonusLote;
    platform::db::UpdateSQL *Upd_BonusLote;
    platform::db::DataSource *DS_BonusLote;

    void FormShow(QObject *Sender) override;
    void FormClose(QObject *Sender, platform::ui::CloseAction &Action) override;
    virtual void cxGrid1Enter(QObject *Sender);
    virtual void SpeedButton1Click(QObject *Sender);
    virtual void SpeedButton2Click(QObject *Sender);
    virtual void cxGrid1DBTableView1NUMERO_LOTEPropertiesButtonClick(QObject *Sender);
    virtual void Q_BonusLoteAfterOpen(platform::db::Dataset &DataSet);
    virtual void Q_BonusLoteAfterInsert(platform::db::Dataset &DataSet);
    virtual void Q_BonusLoteBeforePost(platform::db::Dataset &DataSet);
    virtual void Q_BonusLoteAfterPost(platform::db::Dataset &DataSet);
    virtual void Q_BonusLoteAfterDelete(platform::db::Dataset &DataSet);

    static QString SqlBonusLote();
    static QString SqlPesquisaLote();

protected:
    explicit TF_BonusDetalhe(QWidget *AOwner = nullptr);

private:
    QMetaObject::Connection m_entradaGrade;
    // Saves a bonus being changed and puts it back into edit (a new one is left as it is).
    void GravaBonusEmEdicao();
};

extern TF_BonusDetalhe *F_BonusDetalhe;
