#pragma once
// TCF_FaturamentoDetalhe: the template of the settlement form of a purchase order ("Detalhes do
// Faturamento de Entrada"). It holds the form's components, its queries with their SQL and its
// layout; the window built on it adds the code. Handlers of the components are wired once here
// to the virtual members below, empty for the window to fill.
#include "C_DetailGrid5.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>

namespace platform::controls {
struct CellStyle;
class DBDateEdit;
class DBEdit;
class DBGrid;
class DBGridColumn;
class DBLookupComboBox;
class DBNumericEdit;
} // namespace platform::controls

class TCF_FaturamentoDetalhe : public TF_DetailGrid5 {
    Q_OBJECT
public:
    ~TCF_FaturamentoDetalhe() override;

    // Settlements of the order (cached updates; Upd_Acerto inserts and updates, never deletes).
    platform::db::Query *Q_Acerto;
    platform::db::UpdateSQL *Upd_Acerto;
    platform::db::DataSource *DS_Acerto;
    platform::db::Query *Q_Parametros;
    platform::db::Query *Q_FormaPagamentoOC;
    platform::db::Query *Q_NotaEntrada;
    platform::db::UpdateSQL *Upd_NotaEntrada;
    platform::db::DataSource *DS_NotaEntrada;
    platform::db::Query *Q_NotaEntradaParametro;
    platform::db::Query *Q_Entidade;
    // One-row buffer of the payment means chosen for the invoices (edits stay in memory).
    platform::db::Query *Q_CodSEFAZ;
    platform::db::UpdateSQL *Upd_CodSEFAZ;
    platform::db::DataSource *DS_CodSEFAZ;
    platform::db::Query *Q_PgtoSEFAZ;
    platform::db::DataSource *DS_PgtoSEFAZ;
    platform::db::Query *Q_Parametro;
    platform::db::Query *Q_VenParametros;
    platform::db::Query *SP_DESCRICAO_SITUACAO_TELAS;
    platform::db::Query *Q_ExibeNF;
    platform::db::DataSource *DsExibeNF;

    // Tool bar of the base form, and the settlement's own buttons.
    platform::controls::SpeedButton *B_Encerrar;
    platform::controls::SpeedButton *SpeedButton15; // e-document manager
    platform::controls::SpeedButton *B_Bonus;

    // Order header (read-only, on the billing list's current row).
    QGroupBox *GroupBox_Ordem;
    platform::controls::DBEdit *DBEdit_Numero;
    platform::controls::DBEdit *DBEdit_CodigoAssessor;
    platform::controls::DBEdit *DBEdit_Assessor;
    platform::controls::DBEdit *DBEdit_CodigoPecuarista;
    platform::controls::DBEdit *DBEdit_Pecuarista;
    platform::controls::DBEdit *DBEdit_CodigoPropriedade;
    platform::controls::DBEdit *DBEdit_Propriedade;
    platform::controls::DBEdit *DBEdit_Cidade;
    platform::controls::DBEdit *DBEdit_UF;
    platform::controls::DBEdit *DBEdit_KmAsfalto;
    platform::controls::DBEdit *DBEdit_KmTerra;
    platform::controls::DBEdit *DBEdit_KmTotal;
    platform::controls::DBEdit *DBEdit_Abertura;
    platform::controls::DBEdit *DBEdit_DataFechamento;
    platform::controls::DBEdit *DBEdit_UsuarioFechamento;
    platform::controls::DBEdit *DBEdit_Situacao;
    platform::controls::DBEdit *DBEdit_DataAprovacao;
    platform::controls::DBEdit *DBEdit_UsuarioAprovacao;
    platform::controls::DBEdit *DBEdit_Comprador;
    // The template's lookup buttons beside the codes (no action in this form).
    platform::controls::SpeedButton *SpeedButton10;
    platform::controls::SpeedButton *SpeedButton11;
    platform::controls::SpeedButton *SpeedButton12;

    // Invoice bar.
    platform::controls::DBNumericEdit *edtCategoriaEntrada;
    platform::controls::SpeedButton *spbCategoriaEntrada;
    QLabel *lblDescricaoCategoria;
    platform::controls::DBLookupComboBox *DBLKPgtoSEFAZ;
    platform::controls::DBEdit *dbeDescricaoMeioPagamento;
    platform::controls::DBDateEdit *cxDateEdit1; // "Data Emissão"
    platform::controls::DBDateEdit *cxDateEdit2; // "Data Entrada"
    platform::controls::DBEdit *DBEdit_Previdencia;
    QCheckBox *CheckBox1; // "NF de Terceiros (NFe, NF Modelo 1, NFPe)"

    // Group "Faturamentos".
    QGroupBox *GroupBox_Faturamentos;
    platform::controls::SpeedButton *SpeedButton4; // "Novo Acerto"
    platform::controls::SpeedButton *SpeedButton5; // "Altera Acerto"
    platform::controls::SpeedButton *SpeedButton6; // "Exclui Acerto"
    platform::controls::SpeedButton *SpeedButton8; // "Documentos Financeiros"
    platform::controls::SpeedButton *btnEnviaEmailPecuarista;
    platform::controls::SpeedButton *SpeedButton3; // "Libera Acerto" (hidden)
    platform::controls::DBGrid *DBGrid1;
    QLabel *Label_Legenda;
    QLabel *Label_Encerrados;
    QLabel *Label_NaoEncerrados;
    QLabel *Label_Cancelados;

    // Group "Notas Fiscais".
    QGroupBox *GroupBox_Notas;
    platform::controls::DBGrid *DBGridDevolucoes;
    QLabel *lblNaoEmitidas;
    QLabel *lblEmitidas;
    QLabel *lblCanceladas;
    QLabel *lblDenegadas;

    // Menus: "Atalhos" on the form's menu (its key comes from the company's parameters); the
    // grid's menu with two hidden items.
    platform::controls::MenuItem *Atalhos1;
    platform::controls::MenuItem *Imprime1;
    platform::controls::MenuItem *Parametros1;

    // Handlers.
    virtual void Q_AcertoAfterOpen(platform::db::Dataset &DataSet);
    virtual void Q_AcertoNewRecord(platform::db::Dataset &DataSet);
    virtual void Q_AcertoAfterInsert(platform::db::Dataset &DataSet);
    virtual void Q_AcertoAfterScroll(platform::db::Dataset &DataSet);
    virtual void Q_AcertoBeforePost(platform::db::Dataset &DataSet);
    virtual void Q_AcertoAfterPost(platform::db::Dataset &DataSet);
    virtual void Q_AcertoBeforeDelete(platform::db::Dataset &DataSet);
    virtual void Q_AcertoAfterDelete(platform::db::Dataset &DataSet);
    virtual void Q_ExibeNFAfterOpen(platform::db::Dataset &DataSet);
    virtual void DBGrid1DrawColumnCell(int Row, const platform::controls::DBGridColumn &Column,
                                       platform::controls::CellStyle &Style);
    virtual void DBGridDevolucoesDrawColumnCell(int Row, const platform::controls::DBGridColumn &Column,
                                                platform::controls::CellStyle &Style);
    virtual void DBGrid1TitleClick(platform::controls::DBGridColumn *Column);
    virtual void SpeedButton4Click(QObject *Sender);
    virtual void SpeedButton1Click(QObject *Sender);
    virtual void SpeedButton8Click(QObject *Sender);
    virtual void SpeedButton15Click(QObject *Sender);
    virtual void btnEnviaEmailPecuaristaClick(QObject *Sender);
    virtual void B_EncerrarClick(QObject *Sender);
    virtual void B_BonusClick(QObject *Sender);
    virtual void Atalhos1Click(QObject *Sender);
    virtual void cxDateEdit1Exit(QObject *Sender);
    virtual void edtCategoriaEntradaExit(QObject *Sender);
    virtual void edtCategoriaEntradaKeyDown(QObject *Sender, int &Key);
    virtual void spbCategoriaEntradaClick(QObject *Sender);
    virtual void DBLKPgtoSEFAZExit(QObject *Sender);

    // The order header bound to the billing list's rows (`ds`, its main data source).
    void VinculaCabecalhoOrdem(platform::db::DataSource *ds);

    // Texts of the queries.
    static QString SqlAcerto();
    static QString SqlExibeNF();

protected:
    explicit TCF_FaturamentoDetalhe(QWidget *AOwner = nullptr,
                                    const QString &name = QStringLiteral("CF_FaturamentoDetalhe"));
};
