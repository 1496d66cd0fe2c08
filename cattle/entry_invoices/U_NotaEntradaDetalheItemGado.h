#pragma once
// "Detalhes dos Itens da Nota de Entrada": one species item of a billed entry invoice, a row of the
// detail window's species items (Q_ItemEspecieNota). The species with its unit (the unit and the
// weight are the species' own, not typed), the total always unit value × quantity, the IPI codes
// read-only, the PIS/Cofins values from their rates; an existing item of a company with NF-e keeps
// its species, quantity and unit value. The detail creates it for one add, change or delete.
#include "C_NotaEntradaDetalheItem.h"

class TF_NotaEntradaDetalhe;

class TF_NotaEntradaDetalheItemEspecie : public TCF_NotaEntradaDetalheItem {
    Q_OBJECT
public:
    ~TF_NotaEntradaDetalheItemEspecie() override;

    platform::controls::DBText *DBText_Especie, *DBText3, *DBText4, *DBText14, *DBText15, *DBText16;
    platform::controls::SpeedButton *SpeedButton2, *SpeedButton3, *b_base_credito, *b_tipo_credito, *b_sit_pis_cofins;
    platform::controls::DBEdit *DBEdit9, *dbeAliquota, *dbeReducao, *dbeSituacaoIPI, *dbeAliquotaIPI, *dbeBaseCredito,
        *dbeTipoCredito, *dbeSituacaoPis, *dbeBasePis, *dbeAliquotaPis, *dbeAliquotaCofins, *dbeCreditoPresumido,
        *dbeValorPis, *dbeValorCofins;

    void FormShow(QObject *Sender) override;
    void DBEdit1Exit(QObject *Sender);
    // Quantity and unit value.
    void DBEdit2Exit(QObject *Sender);
    void DBEdit9Exit(QObject *Sender);
    void dbeSituacaoIPIExit(QObject *Sender);
    void dbeBaseCreditoExit(QObject *Sender);
    void dbeTipoCreditoExit(QObject *Sender);
    void dbeSituacaoPisExit(QObject *Sender);
    void dbeAliquotaPisExit(QObject *Sender);
    void dbeAliquotaCofinsExit(QObject *Sender);

protected:
    explicit TF_NotaEntradaDetalheItemEspecie(QWidget *AOwner = nullptr);

private:
    TF_NotaEntradaDetalhe *Detalhe() const;
    platform::db::Field &Campo(const char *nome) const;
    void Pesquisa(platform::controls::SpeedButton *b, platform::controls::DBEdit *e, const QString &sql,
                  const char *campo, int padrao);
    void RegraIpi();
};

extern TF_NotaEntradaDetalheItemEspecie *F_NotaEntradaDetalheItemEspecie;
