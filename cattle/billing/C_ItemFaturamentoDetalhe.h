#pragma once
// TCF_ItemFaturamentoDetalhe: the template of the settlement items window ("Detalhe do Acerto").
// It holds the components, the data sets and their SQL; the window built on it adds the code.
// The header, the totals and the ICMS group are bound to the settlement record the settlement
// form hands over (the base's MainTable), through DS_Acerto.
#include "C_DetailGrid5.h"
#include "db/MemoryDataset.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include <functional>

namespace platform::controls {
class DBDateEdit;
class DBEdit;
class DBGrid;
class DBGridColumn;
struct CellStyle;
class DBLookupComboBox;
class DBMemo;
class DBText;
} // namespace platform::controls

class TCF_ItemFaturamentoDetalhe : public TF_DetailGrid5 {
    Q_OBJECT
public:
    ~TCF_ItemFaturamentoDetalhe() override;

    // The settlement record (the settlement form's Q_Acerto), bound at each opening.
    platform::db::DataSource *DS_Acerto;

    // Data sets.
    platform::db::Query *Q_Parametros;
    platform::db::Query *Q_LotesAbatidos;
    platform::db::DataSource *DS_LotesAbatidos;
    platform::db::Query *Q_TipoEntidade;
    platform::db::Query *Q_Entidade;
    platform::db::Query *Q_ContaEntidade;
    platform::db::Query *Q_ContaPropriedade;
    platform::db::Query *Q_ContaLotes;
    platform::db::Query *Q_ContaLotesAbatidos;
    platform::db::Query *Q_Estado;
    platform::db::Query *Q_Adiantamentos;
    platform::db::Query *Q_FormaPagamento;
    platform::db::UpdateSQL *Upd_FormaPagamento;
    platform::db::DataSource *DS_FormaPagamento;
    platform::db::Query *Q_ValorTotal;
    platform::db::Query *Q_TempAdiantamentoNotaEntrada;
    platform::db::Query *Q_AdiantamentosNotaEntrada;
    platform::db::UpdateSQL *UPD_AdiantamentosNotaEntrada;
    platform::db::DataSource *DS_AdiantamentosNotaEntrada;
    platform::db::Query *Q_OcorrenciaAcerto;
    platform::db::UpdateSQL *UPD_OcorrenciaAcerto;
    platform::db::DataSource *DsOcorrenciaAcerto;
    // The returned-animal lines; the line types of the grid's pick list.
    platform::db::Query *Q_Devolucao;
    platform::db::UpdateSQL *UPD_Devolucao;
    platform::db::DataSource *DS_Devolucao;
    platform::db::MemoryDataset *Q_TipoDevolucao;
    platform::db::DataSource *DS_TipoDevolucao;
    platform::db::Query *Q_DevolucaoFinanceiraDefault;
    platform::db::DataSource *DS_DevolucaoFinanceiraDefault;
    platform::db::Query *Q_AcertoNotaFiscal;
    platform::db::UpdateSQL *UPD_AcertoNotaFiscal;
    platform::db::DataSource *DS_AcertoNotaFiscal;
    platform::db::Query *Q_NotaFiscalProdutor;
    platform::db::DataSource *DS_NotaFiscalProdutor;
    platform::db::Query *Q_NotaEntrada;

    // Header.
    QWidget *Panel1;
    platform::controls::DBDateEdit *DBDateEdit1;
    platform::controls::DBEdit *DBEdit1;
    platform::controls::SpeedButton *SpeedButton12;
    platform::controls::DBText *DBText_Proprietario;
    platform::controls::DBEdit *DBEdit2;
    platform::controls::SpeedButton *SpeedButton9;
    platform::controls::DBText *DBText_Descricao;

    // Producer invoices and slaughtered lots.
    QTabWidget *PageControl2;
    QWidget *TS_DocumentosReferenciados;
    QWidget *TS_LotesAbatidos;
    platform::controls::SpeedButton *SpeedButton18;
    platform::controls::SpeedButton *SpeedButton20;
    platform::controls::DBGrid *DBGrid6;
    platform::controls::SpeedButton *SpeedButton4;
    platform::controls::SpeedButton *SpeedButton6;
    platform::controls::DBGrid *DBGrid1;
    platform::controls::PopupMenu *PopupMenu3;
    platform::controls::MenuItem *AdicionaLote1;
    platform::controls::MenuItem *ExcluiLote1;

    // "Faturamento".
    QGroupBox *GroupBox2;
    QWidget *Panel4;
    QWidget *Panel10;
    QList<platform::controls::DBText *> TextosTotais; // the value texts of the totals panel
    QLabel *Label4;
    QLabel *Label6;
    platform::controls::SpeedButton *B_CalcularTFSA;
    platform::controls::SpeedButton *btnFundepec;

    QWidget *Panel5;
    QGroupBox *GroupBox_Notas;
    platform::controls::SpeedButton *SpeedButton17;
    platform::controls::SpeedButton *SpeedButton19;
    platform::controls::DBGrid *cxGrid1;
    QWidget *Panel_NotaAntiga;
    QCheckBox *CheckBox2;
    QLineEdit *Edit1;
    QLineEdit *Edit2;
    QLineEdit *Edit3;
    QLineEdit *Edit4;
    QLineEdit *Edit5;
    QLineEdit *Edit6;
    QLineEdit *NumEdit1;
    QLineEdit *NumEdit2;

    QTabWidget *PageControl1;
    QWidget *TS_Pagamento;
    QWidget *TS_Adiantamentos;
    QWidget *TS_Ocorrencias;
    QWidget *TS_Devolucoes;
    platform::controls::SpeedButton *SpeedButton1; // "Inclui Pagamento"
    platform::controls::SpeedButton *SpeedButton5; // "Altera Pagamento"
    platform::controls::SpeedButton *SpeedButton2; // "Exclui Pagamento"
    platform::controls::SpeedButton *btnDisponibilidadeCaixa;
    platform::controls::DBGrid *DBGrid2;
    platform::controls::SpeedButton *SpeedButton3; // "Inclui Adiantamento"
    platform::controls::SpeedButton *SpeedButton8; // "Exclui Adiantamentos"
    platform::controls::DBGrid *DBGrid3;
    platform::controls::SpeedButton *SpeedButton7;  // "Inclui Ocorrência"
    platform::controls::SpeedButton *SpeedButton11; // "Altera Ocorrência" (hidden)
    platform::controls::SpeedButton *SpeedButton10; // "Exclui Ocorrência"
    platform::controls::DBGrid *DBGrid4;
    QWidget *pnlDevolucaoFinanceira;
    platform::controls::DBLookupComboBox *cmbDevolucaoFinanceiraDefault;
    platform::controls::SpeedButton *SpeedButton13; // "Inclui Devolução"
    platform::controls::SpeedButton *SpeedButton15; // "Altera Devolução"
    platform::controls::SpeedButton *SpeedButton14; // "Exclui Devolução"
    platform::controls::DBGrid *DBGrid5;

    QLabel *pnlDesabilitaFinanceiro;

    QGroupBox *GroupBox5;
    platform::controls::DBDateEdit *DBDateEdit_DataIcms;
    platform::controls::DBEdit *DBEdit_CidadeIcms;
    platform::controls::DBEdit *DBEdit_EspecieIcms;
    platform::controls::DBEdit *DBEdit_SerieIcms;
    platform::controls::DBMemo *DBMemo_DocumentoIcms;

    // Hidden pop-up item; its key is set at show.
    platform::controls::MenuItem *Atalhos1;

    // Handlers of the template's components, wired once here; empty, for the window to fill.
    virtual void SpeedButton12Click(QObject *Sender);
    virtual void SpeedButton9Click(QObject *Sender);
    // Leaving the rancher's code: its name (shared by both items windows).
    virtual void DBEdit1Exit(QObject *Sender);
    virtual void DBEdit2Exit(QObject *Sender);
    virtual void SpeedButton4Click(QObject *Sender);
    virtual void SpeedButton6Click(QObject *Sender);
    virtual void SpeedButton18Click(QObject *Sender);
    virtual void SpeedButton20Click(QObject *Sender);
    virtual void SpeedButton17Click(QObject *Sender);
    virtual void SpeedButton19Click(QObject *Sender);
    virtual void SpeedButton1Click(QObject *Sender);
    virtual void SpeedButton3Click(QObject *Sender);
    virtual void SpeedButton8Click(QObject *Sender);
    virtual void SpeedButton7Click(QObject *Sender);
    virtual void SpeedButton10Click(QObject *Sender);
    virtual void SpeedButton13Click(QObject *Sender);
    virtual void SpeedButton14Click(QObject *Sender);
    virtual void B_CalcularTFSAClick(QObject *Sender);
    virtual void btnFundepecClick(QObject *Sender);
    virtual void btnDisponibilidadeCaixaClick(QObject *Sender);
    virtual void CheckBox2Click(QObject *Sender);
    virtual void Atalhos1Click(QObject *Sender);
    virtual void DadosIcmsEnter(QObject *Sender);
    virtual void DBGrid4Exit(QObject *Sender);
    virtual void Q_LotesAbatidosAfterOpen(platform::db::Dataset &DataSet);
    virtual void Q_OcorrenciaAcertoBeforeOpen(platform::db::Dataset &DataSet);
    virtual void Q_OcorrenciaAcertoBeforeDelete(platform::db::Dataset &DataSet);
    virtual void Q_FormaPagamentoAfterOpen(platform::db::Dataset &DataSet);
    virtual void Q_FormaPagamentoAfterInsert(platform::db::Dataset &DataSet);
    virtual void Q_FormaPagamentoBeforePost(platform::db::Dataset &DataSet);
    virtual void Q_FormaPagamentoAfterScroll(platform::db::Dataset &DataSet);
    virtual void Q_FormaPagamentoAfterCancel(platform::db::Dataset &DataSet);
    virtual void DBGrid2DrawColumnCell(int row, const platform::controls::DBGridColumn &Column,
                                       platform::controls::CellStyle &style);

    // The occurrence grid as both items windows type in it (date through its mask, the code with its
    // lookup `pesquisa`, observation, value; description and kind read-only), the code typed looked up
    // in the catalogue (description and kind copied, an unknown code refused), the checks of a row
    // before it is stored (a row left blank dropped without a word, date, code and observation
    // needed, a known code) and its colours (debits red, credits blue).
    void PreparaGradeOcorrencias(const std::function<void()> &pesquisa);
    void ConfereCodigoOcorrencia(platform::controls::DBGridColumn *Column);
    static void VerificaOcorrencia(platform::db::Dataset &DataSet);
    void CorOcorrencia(int row, platform::controls::CellStyle &style);

    // SQL of the lookups (static, so the statement check reaches them).
    static QString SqlPesquisaPecuarista();
    static QString SqlPesquisaPropriedade();

protected:
    explicit TCF_ItemFaturamentoDetalhe(QWidget *AOwner = nullptr,
                                        const QString &name = QStringLiteral("F_ItemFaturamentoDetalhe"));
    // Runs when the payment grid is resized.
    virtual void FormResize(QObject *Sender);
};
