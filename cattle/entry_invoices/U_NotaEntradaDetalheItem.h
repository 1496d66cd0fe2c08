#pragma once
// "Detalhe dos Itens  da Nota de Entrada": one description item of a typed entry invoice, a row of
// the detail window's typed items (Q_ItemNota). The item's total by quantity or, in "KG", by
// weight; IPI and PIS/Cofins values from their rates; the fiscal codes checked against their
// tables as they are left, with their descriptions; the ICMS rate locked for a situation that is
// not taxed, the IPI rate for an IPI situation that is not, the PIS/Cofins rates and values for a
// situation of taxation type 2. The detail creates it for one add, change or delete and releases it.
#include "C_NotaEntradaDetalheItem.h"

class TF_NotaEntradaDetalhe;

namespace platform::controls {
class DBMemo;
}

class TF_NotaEntradaDetalheItem : public TCF_NotaEntradaDetalheItem {
    Q_OBJECT
public:
    ~TF_NotaEntradaDetalheItem() override;

    platform::controls::DBMemo *DBMemo1;
    platform::controls::DBEdit *DBEdit7, *DBEdit8, *DBEdit9, *DBEdit10, *DBEdit11, *DBEdit12, *DBEdit49, *DBEdit50,
        *DBEdit51, *DBEdit52, *DBEdit53, *DBEdit54, *DBEdit55, *DBEdit56, *DBEdit57;
    platform::controls::DBText *DBText3, *DBText4, *DBText13, *DBText14, *DBText15, *DBText16;
    platform::controls::SpeedButton *SpeedButton2, *SpeedButton3, *b_classificacao_fiscal, *b_base_credito,
        *b_tipo_credito, *b_sit_pis_cofins;

    void FormShow(QObject *Sender) override;
    // Item total (unit value, ICMS rate and reduction, the rate edit).
    void DBEdit3Exit(QObject *Sender);
    void DBEdit5Exit(QObject *Sender);
    void DBEdit8Exit(QObject *Sender);
    void DBEdit9Exit(QObject *Sender);
    // The IPI situation: refuses an unknown one ("Situação Tributária do IPI inválida!"); the
    // detail runs it before an item is saved as well.
    void DBEdit10Exit(QObject *Sender);
    void DBEdit11Exit(QObject *Sender);
    void DBEdit49Exit(QObject *Sender);
    void DBEdit50Exit(QObject *Sender);
    void DBEdit51Exit(QObject *Sender);
    void DBEdit53Exit(QObject *Sender);
    void DBEdit54Exit(QObject *Sender);

protected:
    explicit TF_NotaEntradaDetalheItem(QWidget *AOwner = nullptr);

private:
    TF_NotaEntradaDetalhe *Detalhe() const;
    platform::db::Field &Campo(const char *nome) const;
    void CalculaTotal();
    void Pesquisa(platform::controls::SpeedButton *b, platform::controls::DBEdit *e, const QString &sql,
                  const char *campo);
};

extern TF_NotaEntradaDetalheItem *F_NotaEntradaDetalheItem;
