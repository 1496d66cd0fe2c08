#pragma once
// TCF_NotaEntrada: the template of the entry-invoice list ("Nota Fiscal de Entrada"). It holds
// the list's components, its queries and their SQL; the window built on it adds the code.
//
// MainTable is the invoice record the detail window edits (cached updates through
// UPD_MainTable). The list runs from the text kept in Q_BacMainTable, whose marker "/*FILTRO*/"
// takes the condition of the chosen mode; MainTable's own design text keeps the emission-date
// bound for the callers that open it as designed. The other queries are the data a print
// routine reads through the window.
#include "C_EntryGrid5.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

namespace platform::controls {
struct CellStyle;
class DBGrid;
class DBGridColumn;
class DBLookupComboBox;
} // namespace platform::controls

namespace platform::textprint {
class TextPrinter;
}

class TCF_NotaEntrada : public TF_EntryGrid5 {
    Q_OBJECT
public:
    ~TCF_NotaEntrada() override;

    // The list's text without the emission-date bound.
    platform::db::Query *Q_BacMainTable;

    // Print context (and what the list itself reads).
    platform::db::Query *Q_Empresa;
    platform::db::DataSource *DS_Empresa;
    platform::db::Query *Q_Parametros;
    platform::db::Query *Q_ParametroVendas;
    platform::db::Query *Q_UFEmpresa;
    platform::db::Query *Q_Impressao_Nota;
    platform::db::Query *Q_ItemNota;
    platform::db::Query *Q_ItemDescricaoNota;
    platform::db::Query *Q_Acerto;
    platform::db::Query *Q_AcertoFormaPagamento;
    platform::db::Query *Q_ImprimeTitulo;
    platform::db::Query *Q_UpdateTitulo;
    platform::db::Query *Q_TranspOC;
    platform::db::Query *Q_NotaFiscalProdutor;
    platform::db::Query *Q_NotaFiscalProdutorEspecie;
    platform::db::Query *Q_NFPAcerto;
    platform::db::Query *Q_NFPEspecieAcerto;
    platform::db::Query *Q_PautaGado;
    platform::db::Query *Q_PautaGadoAcerto;
    platform::db::Query *Q_PautaGadoDevolucao;
    platform::db::Query *Q_LoteAbate;
    platform::db::Query *Q_LoteAbatePreco;
    platform::db::Query *Q_Fatura;
    platform::db::Query *Q_Titulo_Pagar;
    platform::db::Query *Q_TituloPagarGeral;
    platform::db::Query *Q_Icm;
    platform::db::Query *Q_Ipi;
    platform::db::Query *Q_Tributacao;
    platform::db::Query *Q_ImpostoRenda;
    platform::db::Query *Q_Transportadora;
    platform::db::Query *Q_TranspAvulsa;
    platform::db::Query *Q_GrupoICMS;
    platform::db::Query *Q_SomaPesoNotas;
    platform::db::Query *Q_ContaContabil;
    platform::db::Query *Q_NumeroNFe;
    platform::db::Query *Q_Sequencia;
    platform::db::Query *Q_Exportacao_Frete_Korumi;

    // The dot-matrix printer the print routines write on.
    platform::textprint::TextPrinter *RDprint;

    // Filter panel.
    QWidget *Panel_Filtro;
    QLabel *Label_Empresa;
    platform::controls::DBLookupComboBox *DBLookupComboBox1;
    QRadioButton *RadioButton1;
    QRadioButton *RadioButton2;
    QRadioButton *RadioButton3;
    QRadioButton *RbDenegadas;
    QCheckBox *CheckBox1;
    platform::controls::SpeedButton *SpeedButton2;

    platform::controls::DBGrid *DBGrid1;

    // Handlers of the template's components, wired once here; empty, for the window to fill.
    virtual void MainTableAfterScroll(platform::db::Dataset &DataSet);
    virtual void MainTableAfterInsert(platform::db::Dataset &DataSet);
    virtual void MainTableBeforePost(platform::db::Dataset &DataSet);
    virtual void DBGrid1DrawColumnCell(int Row, const platform::controls::DBGridColumn &Column,
                                       platform::controls::CellStyle &Style);
    virtual void DBGrid1TitleClick(platform::controls::DBGridColumn *Column);
    virtual void DBLookupComboBox1CloseUp(QObject *Sender);
    virtual void RadioButtonClick(QObject *Sender);
    virtual void B_NovoClick(QObject *Sender);
    virtual void B_Pesquisa_PrincipalClick(QObject *Sender);
    virtual void SpeedButton2Click(QObject *Sender);

    // Texts of the queries.
    static QString SqlListaNotas(bool ComLimiteEmissao);
    static QString SqlGravaNota(bool Insere);
    static QString SqlExcluiNota();
    static QString SqlExportacaoFrete();
    // The stored columns the detail window edits and the list writes back.
    static QStringList ColunasGravadas();

protected:
    explicit TCF_NotaEntrada(QWidget *AOwner = nullptr, const QString &name = QStringLiteral("CF_NotaEntrada"));
};
