#pragma once
// TCF_OrdemCompra: the template of the cattle purchase-order list ("Ordens de Compra de Gado").
// It holds the list's components, queries and their SQL; the window built on it adds the code.
//
// The list query runs from the text kept in MainTableOld, and the two totals from theirs: the
// search copies each template into its query and switches the markers "/*FILTRO*/" and
// "/*FILTRO2*/" before every run.
#include "C_EntryGrid5.h"

#include <QCheckBox>
#include <QLabel>

namespace platform::controls {
struct CellStyle;
class DBGrid;
class DBGridColumn;
class DBLookupComboBox;
class DBText;
} // namespace platform::controls

class TCF_OrdemCompra : public TF_EntryGrid5 {
    Q_OBJECT
public:
    ~TCF_OrdemCompra() override;

    // Queries.
    platform::db::Query *MainTableOld;
    platform::db::Query *Q_TotalOrdemCompra;
    platform::db::Query *Q_TotalOrdemCompraOld;
    platform::db::DataSource *DS_TotalOrdemCompra;
    platform::db::Query *Q_TotalGeral;
    platform::db::Query *Q_TotalGeralOld;
    platform::db::DataSource *DS_TotalGeral;
    platform::db::Query *Q_Empresa;
    platform::db::DataSource *DS_Empresa;
    platform::db::Query *Q_Parametros;
    platform::db::Query *Q_ParametrosMateriais;

    // Company bar.
    QWidget *Panel_Empresa;
    QLabel *Label_Empresa;
    platform::controls::DBLookupComboBox *DBLookupComboBox1;
    // "Visualizar Todos": the view-all switch (never shown).
    QCheckBox *CheckBox1;

    platform::controls::DBGrid *DBGrid1;

    // Bottom panel: the legend and the totals.
    QWidget *Panel_Rodape;
    QLabel *Label_Legenda;
    QLabel *Label_Pendente;
    QLabel *Label_Faturada;
    QLabel *Label_Impressa;
    QLabel *Label_Cancelada;
    platform::controls::DBText *DBText_Quantidade;
    platform::controls::DBText *DBText_Bois;
    platform::controls::DBText *DBText_Vacas;
    platform::controls::DBText *DBText_ValorTotalCompra;
    platform::controls::DBText *DBText_ValorTotalAcerto;

    // Lower tool bar; no action in the list.
    platform::controls::ToolBar *ToolBar2;
    platform::controls::SpeedButton *B_Fechar;
    platform::controls::SpeedButton *B_Cancelar;
    platform::controls::SpeedButton *B_Calcular;
    platform::controls::SpeedButton *B_Aprovar;

    // The hidden shortcuts item: its key works, it is not listed in the menu.
    platform::controls::MenuItem *Atalhos1;

    // Handlers of the template's components, wired once here; empty, for the window to fill.
    // A double click on the grid runs B_AlteraClick.
    virtual void MainTableAfterScroll(platform::db::Dataset &DataSet);
    virtual void DBGrid1DrawColumnCell(int Row, const platform::controls::DBGridColumn &Column,
                                       platform::controls::CellStyle &Style);
    virtual void DBGrid1TitleClick(platform::controls::DBGridColumn *Column);
    virtual void B_Pesquisa_PrincipalClick(QObject *Sender);
    virtual void DBLookupComboBox1CloseUp(QObject *Sender);
    virtual void Atalhos1Click(QObject *Sender);
    virtual void Q_TotalOrdemCompraAfterOpen(platform::db::Dataset &DataSet);
    virtual void Q_TotalGeralAfterOpen(platform::db::Dataset &DataSet);

    // Texts of the queries (the list's with its markers).
    static QString SqlListaOrdens();
    static QString SqlTotalOrdemCompra();
    static QString SqlTotalGeral();
    static QString SqlEmpresas();

protected:
    explicit TCF_OrdemCompra(QWidget *AOwner = nullptr, const QString &name = QStringLiteral("CF_OrdemCompra"));
};
