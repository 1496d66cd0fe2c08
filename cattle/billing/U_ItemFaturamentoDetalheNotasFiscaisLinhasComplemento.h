#pragma once
// "Detalhes do Acerto - Notas Fiscais - Espécie Complementadas": one species line of a complement
// or own invoice, bound to the current line of the invoice dialog's list. The species comes from the
// settlement's price lines or is the company's early-slaughter species; the total is the quantity
// times the unit value (the unit value itself when the quantity is 0). A line of an invoice whose
// category is not a complement category needs a quantity, unless the invoice is a complement.
#include "C_DetailGrid5.h"

#include <QLabel>

namespace platform::controls {
class DBEdit;
class DBText;
} // namespace platform::controls

class TF_ItemFaturamentoDetalheNotasFiscais;

class TF_ItemFaturamentoDetalheNotasFiscaisEspecieComplemento : public TF_DetailGrid5 {
    Q_OBJECT
public:
    ~TF_ItemFaturamentoDetalheNotasFiscaisEspecieComplemento() override;

    TF_ItemFaturamentoDetalheNotasFiscais *Nota = nullptr;

    platform::db::DataSource *DS_Especie;
    platform::controls::DBEdit *DBEditEspecie;
    platform::controls::SpeedButton *b_especie;
    platform::controls::DBText *DBTextEspecie;
    platform::controls::DBEdit *DBEditQuantidade;
    QLabel *lblValorUnitario;
    platform::controls::DBEdit *DBEditValorUnitario;
    platform::controls::DBEdit *DBEditValorTotal;

    // NOTA_COMPLEMENTO of the invoice's entry category.
    bool categoriaComplemento = false;

    void FormShow(QObject *Sender) override;
    void B_GravaClick(QObject *Sender) override;
    // A line being typed that the quantity rule refuses keeps the dialog open.
    void FormCloseQuery(QObject *Sender, bool &CanClose) override;
    virtual void b_especieClick(QObject *Sender);
    virtual void DBEditEspecieExit(QObject *Sender);
    virtual void CalculaValorTotalEspecie(QObject *Sender);
    bool ValidaQuantidadeEspecie();

    static QString qPesquisaEspecie();
    // A species of that list by its code.
    static QString SqlDescricaoEspecie();

protected:
    explicit TF_ItemFaturamentoDetalheNotasFiscaisEspecieComplemento(QWidget *AOwner = nullptr);

private:
    platform::db::Field &campo(const char *nome) const;
};
