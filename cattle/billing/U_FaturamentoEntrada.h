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
    ~TF_FaturamentoEntrada() override;

    // Runs the search of the search dialog again (the list lands on its first row).
    void Pesquisa();

    // The billing state of a row of the list: its font colour and its name in the legend.
    QColor CorDaLinha(int linha, QString *legenda = nullptr) const;

    // Handlers.
    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void FormDestroy(QObject *Sender) override;
    void MainTableAfterOpen(platform::db::Dataset &DataSet) override;
    void MainTableAfterScroll(platform::db::Dataset &DataSet) override;
    void DBGrid1DrawColumnCell(int Row, const platform::controls::DBGridColumn &Column,
                               platform::controls::CellStyle &Style) override;
    void DBGrid1TitleClick(platform::controls::DBGridColumn *Column) override;
    void B_AlteraClick(QObject *Sender) override;
    void B_PrintClick(QObject *Sender) override;
    void B_Pesquisa_PrincipalClick(QObject *Sender) override;
    void DBLookupComboBox1CloseUp(QObject *Sender) override;
    void Atalhos1Click(QObject *Sender) override;
    void Q_TotalOrdemCompraAfterOpen(platform::db::Dataset &DataSet) override;
    void Q_TotalGeralAfterOpen(platform::db::Dataset &DataSet) override;

private:
    // Reads the company's parameters and gives the hidden shortcuts item its key.
    void AbreParametros();
    void AbreDetalhe();
    void SemAcaoNestaLista();

protected:
    explicit TF_FaturamentoEntrada(QWidget *owner = nullptr);
};

extern TF_FaturamentoEntrada *F_FaturamentoEntrada;

// The list's hidden shortcuts, behind the permission dialog: the shortcuts dialog with the
// list's functions usable.
void MostraAtalhosFaturamento(QWidget *owner);
