#pragma once
// TCF_NotaEntradaDetalhe: the template of "Detalhes da Nota Fiscal de Entrada". It holds the
// window's components, bound to the data source of the entry-invoice list that owns it, the
// invoice's child queries and their SQL, and wires every component to an empty handler the
// window fills.
#include "C_DetailGrid5.h"

#include <QGroupBox>
#include <QLabel>

class QComboBox;
class QTabWidget;
class TCF_NotaEntrada;

namespace platform::controls {
class DBCheckBox;
class DBDateEdit;
class DBEdit;
class DBGrid;
class DBMemo;
class DBRadioGroup;
class DBText;
} // namespace platform::controls

class TCF_NotaEntradaDetalhe : public TF_DetailGrid5 {
    Q_OBJECT
public:
    ~TCF_NotaEntradaDetalhe() override;

    // The list whose record the window edits (null for a window made on its own).
    TCF_NotaEntrada *Lista = nullptr;

    // Children of the invoice.
    platform::db::Query *Q_ItemNota;
    platform::db::Query *Q_ItemEspecieNota;
    platform::db::Query *Q_Tributacao;
    platform::db::Query *Q_Outra_Tributacao;
    // The due dates (their update object only deletes a title, by its old key).
    platform::db::Query *Q_Titulo_Pagar;
    platform::db::UpdateSQL *UpdateSQL1;
    // The settlement posted into a billed invoice, stored through its update object.
    platform::db::Query *Q_Acerto;
    platform::db::UpdateSQL *Upd_Acerto;
    platform::db::Query *Q_Consulta_Acerto;
    platform::db::Query *Q_Parametros;
    platform::db::DataSource *DS_ItemNota, *DS_ItemEspecieNota, *DS_Tributacao, *DS_Outra_Tributacao, *DS_Titulo_Pagar,
        *DS_Acerto;

    QLabel *Label_Empresa;
    QTabWidget *PageControl1;
    QWidget *TabSheet1, *TabSheet2, *TabSheet3, *TabSheet4, *TabSheet5, *TabSheet6;

    // "Corpo da Nota": header fields.
    QLabel *Label_Fornecedor, *Label_Propriedade, *Label_Especie, *Label_Serie, *Label_Nota, *Label_A, *Label_Categoria,
        *Label_Empenho, *Label_ObjetoCusto, *Label_Emissao, *Label_Entrada, *Label_Transportadora, *Label_OrdemCompra,
        *Label_Moeda;
    platform::controls::DBEdit *DBEdit1, *DBEdit28, *DBEdit3, *DBEdit4, *DBEdit25, *DBEdit33, *DBEdit26, *DBEdit2,
        *DBEdit11, *DBEdit12, *DBEdit27, *DBEdit34, *DBEdit35, *DBEdit37, *DBEdit36, *DBEdit5, *DBEdit6, *DBEdit7,
        *DBEdit8, *DBEdit9, *DBEdit10, *DBEdit30, *DBEdit31, *DBEdit32, *DBEdit29, *DBEdit13;
    platform::controls::SpeedButton *SpeedButton8, *SpeedButton5, *SpeedButton1, *SpeedButton3, *SpeedButton2,
        *SpeedButton4, *b_ordem_compra, *b_moeda, *SpeedButton28;
    platform::controls::DBText *DBText_Fornecedor, *DBText_Propriedade, *DBText_Categoria, *DBText_Empenho,
        *DBText_ObjetoCusto, *DBText_Transportadora, *DBText_OrdemCompra, *DBText_Moeda, *DBText_CondicaoPagamento;
    platform::controls::DBDateEdit *DBDateEdit_Emissao, *DBDateEdit_Entrada;
    platform::controls::DBRadioGroup *cxDBRadioGroup1;
    QWidget *Panel_PessoaJuridica;
    platform::controls::DBCheckBox *DBCheckBox1, *DBCheckBox2, *DBCheckBox3, *DBCheckBox4, *DBCheckBox5;
    QGroupBox *GroupBox_INAC, *GroupBox_Observacao, *GroupBox_Adicionais;
    platform::controls::DBMemo *DBMemo1, *DBMemo2;
    // Due dates: their add, change and delete, and the two promissory-note prints.
    platform::controls::DBGrid *DBGrid_Vencimentos;
    platform::controls::SpeedButton *SpeedButton10, *SpeedButton11, *SpeedButton12, *B_PromissoriaRural,
        *B_NotaPromissoria;

    // The other tabs: their grids and buttons.
    platform::controls::DBGrid *DBGrid_Itens, *DBGrid_ItensEspecie, *DBGrid_Tributacao, *DBGrid_OutraTributacao,
        *DBGrid_Acerto;
    platform::controls::SpeedButton *B_AdicionaItem, *B_AlteraItem, *B_ExcluiItem, *B_AdicionaTributacao,
        *B_AlteraTributacao, *B_ExcluiTributacao, *B_GeraTributacao, *B_GeraTributacaoINAC;
    // The settlement's add, change and delete.
    platform::controls::SpeedButton *SpeedButton31, *SpeedButton26, *SpeedButton30;
    // The species items' and the other taxes' add, change and delete.
    platform::controls::SpeedButton *SpeedButton6, *SpeedButton9, *SpeedButton23, *SpeedButton20, *SpeedButton21,
        *SpeedButton22;
    // The operation nature of the ICMS/IPI rows and of new other-tax rows, its lookup and its name.
    QComboBox *Edit1;
    platform::controls::SpeedButton *SpeedButton7;
    QLabel *Label_NomeNatureza;
    // The menus of the tabs' grids (items, ICMS/IPI, other taxes, due dates, species items, settlement).
    QList<platform::controls::PopupMenu *> MenusDasAbas;
    platform::controls::MenuItem *AdicionaTributacao1, *AlteraTributacao1, *ExcluiTributacao1, *GeraTributacao1;

    // Handlers of the template's components; empty, for the window to fill.
    virtual void DBEdit1Exit(QObject *Sender);
    virtual void DBEdit28Exit(QObject *Sender);
    virtual void DBEdit25Exit(QObject *Sender);
    virtual void DBEdit3Exit(QObject *Sender);
    virtual void DBEdit2Exit(QObject *Sender);
    virtual void DBEdit11Exit(QObject *Sender);
    virtual void DBEdit12Exit(QObject *Sender);
    virtual void DBEdit27Exit(QObject *Sender);
    virtual void DBEdit34Exit(QObject *Sender);
    virtual void DBEdit35Exit(QObject *Sender);
    virtual void DBEdit37Exit(QObject *Sender);
    virtual void SpeedButton8Click(QObject *Sender);
    virtual void SpeedButton5Click(QObject *Sender);
    virtual void SpeedButton1Click(QObject *Sender);
    virtual void SpeedButton3Click(QObject *Sender);
    virtual void SpeedButton2Click(QObject *Sender);
    virtual void SpeedButton4Click(QObject *Sender);
    virtual void b_ordem_compraClick(QObject *Sender);
    virtual void b_moedaClick(QObject *Sender);
    virtual void SpeedButton28Click(QObject *Sender);
    virtual void DBCheckBox2Click(QObject *Sender);
    virtual void DBCheckBox5Click(QObject *Sender);
    // Buttons of the parts of the window that open dialogs of their own.
    virtual void BotaoDeDialogoClick(QObject *Sender);

    static QString SqlTributacao();
    static QString SqlOutraTributacao();

protected:
    explicit TCF_NotaEntradaDetalhe(QWidget *AOwner = nullptr,
                                    const QString &name = QStringLiteral("CF_NotaEntradaDetalhe"));
};
