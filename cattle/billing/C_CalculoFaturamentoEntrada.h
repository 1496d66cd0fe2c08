#pragma once
// TCF_CalculoFaturamentoEntrada: the template of "Calculo do Faturamento de Entrada": the mode
// (order or lot), the spreading percentage, the price-list values with their totals and write-back
// buttons, the spreading with its totals, and the settlement's "R" payment lines. It builds and
// wires the components; the window built on it fills the handlers.
#include "C_DetailGrid5.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;

namespace platform::db {
class MemoryDataset;
}
namespace platform::controls {
class DBGrid;
class DBNumericEdit;
class MenuItem;
class PopupMenu;
} // namespace platform::controls

class TCF_CalculoFaturamentoEntrada : public TF_DetailGrid5 {
    Q_OBJECT
public:
    ~TCF_CalculoFaturamentoEntrada() override;

    QRadioButton *RadioButton1; // "Cálculo para a Ordem de Compra"
    QRadioButton *RadioButton2; // "Cálculo por Lote"
    QGroupBox *GroupBox1;       // "% Sobre o Valor da Pauta"
    QCheckBox *CheckBox1;       // "&Integral"
    platform::controls::DBNumericEdit *NumEdit1;
    platform::controls::SpeedButton *SpeedButton1; // "&Executa"

    QGroupBox *GroupBox2; // "Valores Pauta"
    platform::db::MemoryDataset *Q_ValoresPauta;
    platform::db::DataSource *DS_ValoresPauta;
    platform::controls::DBGrid *DBGrid1;
    QLabel *L_IcmsPauta, *L_AliquotaIcmsPauta, *L_AliquotaFunruralPauta, *L_AdiantamentoPauta, *L_TotalLiquidoPauta,
        *L_ValorRomaneio;
    QLabel *Label_AliquotaFunruralPauta; // "Alíquota " + the Funrural's name
    platform::controls::SpeedButton *SpeedButton4; // "Atualiza Acerto com Valores da Pauta"
    platform::controls::SpeedButton *SpeedButton6; // "Insere Acréscimo para a Pauta"
    platform::controls::SpeedButton *SpeedButton7; // "Atualiza Valores acrescentando o Valor Acréscimo"
    platform::controls::PopupMenu *PopupMenu3;
    platform::controls::MenuItem *AtualizaAcerto1, *InsereAcrescimo1, *AtualizaAcrescimo1;

    QGroupBox *GroupBox3; // "Cálculo do Faturamento"
    platform::db::MemoryDataset *Q_Calculo;
    platform::db::DataSource *DS_Calculo;
    platform::controls::DBGrid *DBGrid2;
    QLabel *L_ProdutosCalculo, *L_IcmsCalculo, *L_AliquotaIcmsCalculo, *L_SubtotalCalculo, *L_AliquotaFunruralCalculo,
        *L_ValorFunruralCalculo, *L_AdiantamentoCalculo, *L_LiquidoCalculo, *L_NP;
    QLabel *Label_AliquotaFunruralCalculo, *Label_ValorFunruralCalculo;
    platform::controls::SpeedButton *SpeedButton2; // "Atualiza Acerto com Valores Calculados"
    platform::controls::PopupMenu *PopupMenu4;
    platform::controls::MenuItem *AtualizaCalculo1;

    QGroupBox *GroupBox4; // "Pagamento"
    platform::db::Query *Q_AcertoFormaPagamento;
    platform::db::UpdateSQL *Upd_AcertoFormaPagamento;
    platform::db::DataSource *DS_AcertoFormaPagamento;
    platform::controls::DBGrid *DBGrid3;
    platform::controls::SpeedButton *SpeedButton8; // "Imprimir Nota Promissória"
    platform::controls::SpeedButton *SpeedButton5; // "Altera Item da Oferta"
    platform::controls::SpeedButton *SpeedButton3; // "Exclui Item da Oferta"
    platform::controls::PopupMenu *PopupMenu5;
    platform::controls::MenuItem *ImprimeFormaPagamento1;
    platform::controls::MenuItem *Executa1; // F9

    virtual void CheckBox1Click(QObject *Sender);
    virtual void RadioButton1Click(QObject *Sender);
    virtual void RadioButton2Click(QObject *Sender);
    virtual void SpeedButton1Click(QObject *Sender);
    virtual void SpeedButton2Click(QObject *Sender);
    virtual void SpeedButton3Click(QObject *Sender);
    virtual void SpeedButton4Click(QObject *Sender);
    virtual void SpeedButton5Click(QObject *Sender);
    virtual void SpeedButton6Click(QObject *Sender);
    virtual void SpeedButton7Click(QObject *Sender);
    virtual void SpeedButton8Click(QObject *Sender);
    virtual void Q_AcertoFormaPagamentoAfterInsert(platform::db::Dataset &DataSet);
    virtual void Q_AcertoFormaPagamentoBeforePost(platform::db::Dataset &DataSet);

    static QString SqlAcertoFormaPagamento();

protected:
    explicit TCF_CalculoFaturamentoEntrada(QWidget *AOwner = nullptr);
};
