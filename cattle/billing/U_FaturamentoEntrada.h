#pragma once
// "Faturamento de Entrada": the cattle purchase orders of one company that are released for
// billing, with their purchase and settled values, a colour per billing state and the totals of
// the search. It is the context of the whole billing: the other billing windows read the current
// row of its list (the current purchase order) and of its company query (the billing company).
#include "C_OrdemCompra.h"

#include <QColor>

namespace platform::controls {
class DBGridColumn;
struct CellStyle;
} // namespace platform::controls

class TF_FaturamentoEntrada : public TCF_OrdemCompra {
    Q_OBJECT
public:
    explicit TF_FaturamentoEntrada(QWidget *owner = nullptr);
    ~TF_FaturamentoEntrada() override;

    // Runs the search of the search dialog again (the list lands on its first row).
    void Pesquisa();

    // The billing state of a row of the list: its font colour and its name in the legend.
    QColor CorDaLinha(int linha, QString *legenda = nullptr) const;

    // Handlers.
    void FormCreate(QObject *Sender);
    void FormShow(QObject *Sender);
    void FormDestroy(QObject *Sender);
    void MainTableAfterOpen(platform::db::Dataset &DataSet);
    void MainTableAfterScroll(platform::db::Dataset &DataSet);
    void DBGrid1DrawColumnCell(int Row, const platform::controls::DBGridColumn &Column,
                               platform::controls::CellStyle &Style);
    void DBGrid1TitleClick(platform::controls::DBGridColumn *Column);
    void B_AlteraClick(QObject *Sender);
    void B_PrintClick(QObject *Sender);
    void B_Pesquisa_PrincipalClick(QObject *Sender);
    void DBLookupComboBox1CloseUp(QObject *Sender);
    void Atalhos1Click(QObject *Sender);
    void Q_TotalOrdemCompraAfterOpen(platform::db::Dataset &DataSet);
    void Q_TotalGeralAfterOpen(platform::db::Dataset &DataSet);

private:
    // Reads the company's parameters and gives the hidden shortcuts item its key.
    void AbreParametros();
    void AbreDetalhe();
};

extern TF_FaturamentoEntrada *F_FaturamentoEntrada;

// What a billing command whose window is not part of this version shows.
void FuncaoIndisponivel();
