#pragma once
// "Detalhe Acerto": one settlement of the list TF_Acerto, bound to the list's current row, with
// its payment lines. The settlement's own values are shown for reading only (the list has no
// update statements, so a change there could never be stored); the payment lines are added,
// changed and deleted through the dialog TF_AcertoDetalheItem, each action stored in one
// transaction.
#include "C_DetailGrid5.h"

class QGroupBox;
class TF_Acerto;
class QLabel;

namespace platform::controls {
class DBEdit;
class DBGrid;
class DBMemo;
class DBText;
} // namespace platform::controls

class TF_AcertoDetalhe : public TF_DetailGrid5 {
    Q_OBJECT
public:
    ~TF_AcertoDetalhe() override;

    // Header.
    platform::controls::DBEdit *DBEdit_Data;
    platform::controls::DBEdit *DBEdit_Pecuarista;
    platform::controls::DBText *DBText_Proprietario;
    platform::controls::DBEdit *DBEdit_Propriedade;
    platform::controls::DBText *DBText_Propriedade;
    // "Faturamento".
    QGroupBox *GroupBox1;
    platform::controls::DBEdit *DBEdit_ValorBruto;
    platform::controls::DBEdit *DBEdit_IcmsOrigem;
    platform::controls::DBEdit *DBEdit_NFP;
    QLabel *Label_Aliquota; // the fixed "2.3"
    QLabel *Label_Porcento;
    platform::controls::DBEdit *DBEdit_Funrural;
    platform::controls::DBEdit *DBEdit_Adiantamentos;
    platform::controls::DBEdit *DBEdit_Liquido;
    platform::controls::DBEdit *DBEdit_Irrf;
    platform::controls::DBEdit *DBEdit_Csll;
    // "Demonstrativo de ICMS".
    QGroupBox *GroupBox2;
    platform::controls::DBEdit *DBEdit_DataIcms;
    platform::controls::DBEdit *DBEdit_CidadeIcms;
    platform::controls::DBEdit *DBEdit_EspecieIcms;
    platform::controls::DBEdit *DBEdit_SerieIcms;
    platform::controls::DBMemo *DBMemo_DocumentoIcms;
    // "Pagamento".
    QGroupBox *GroupBox3;
    platform::controls::DBGrid *DBGrid1;
    platform::controls::SpeedButton *SpeedButton1; // "Inclui Forma Pagamento"
    platform::controls::SpeedButton *SpeedButton5; // "Altera Forma Pagamento"
    platform::controls::SpeedButton *SpeedButton2; // "Exclui Forma Pagamento"
    platform::db::Query *Q_FormaPagamento;
    platform::db::UpdateSQL *Upd_FormaPagamento;
    platform::db::DataSource *DS_FormaPagamento;

    void FormShow(QObject *Sender) override;
    // One handler for the three buttons and the grid's double click (which acts as "Altera").
    virtual void SpeedButton1Click(QObject *Sender);
    virtual void DBGrid1DblClick(QObject *Sender);
    virtual void Q_FormaPagamentoAfterOpen(platform::db::Dataset &DataSet);
    virtual void Q_FormaPagamentoAfterInsert(platform::db::Dataset &DataSet);
    virtual void Q_FormaPagamentoBeforePost(platform::db::Dataset &DataSet);

    static QString SqlFormaPagamento();

protected:
    explicit TF_AcertoDetalhe(QWidget *AOwner = nullptr);

private:
    void AbreFormaPagamento();
    // The list whose row is shown.
    QPointer<TF_Acerto> m_lista;
};

extern TF_AcertoDetalhe *F_AcertoDetalhe;
