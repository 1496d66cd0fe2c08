#pragma once
// TF_OrdemCompraDetalheInsereTabelaDesconto ("Ordem Compra Inserir Tabela Desconto"): copies the
// rows of the company's carcass discount table chosen by species, classification, typification
// and quality (0 for any) into the order shown in F_OrdemCompraDetalhe, skipping the rows the
// order already has. Each row is written and committed on its own.
#include "C_Form5.h"

#include <QLabel>

class QProgressBar;

namespace platform::controls {
class DBNumericEdit;
}
namespace platform::db {
class Query;
}

class TF_OrdemCompraDetalheInsereTabelaDesconto : public TF_Single_Form5 {
    Q_OBJECT
public:
    ~TF_OrdemCompraDetalheInsereTabelaDesconto() override;

    QLabel *txtEmpresa;
    platform::controls::DBNumericEdit *nedtEspecie, *nedtClassificacao, *nedtTipificacao, *nedtQualidade;
    platform::controls::SpeedButton *btnEspecie, *btnClassificacao, *btnTipificacao, *btnQualidade;
    QLabel *txtEspecie, *txtClassificacao, *txtTipificacao, *txtQualidade;
    platform::controls::SpeedButton *btnConfirma;
    QProgressBar *barraDeProgresso;
    platform::db::Query *Q_Empresa;
    platform::db::Query *Q_Consulta;

    void FormShow(QObject *Sender) override;
    virtual void btnConfirmaClick(QObject *Sender);
    // The value of a criterion edit (0 when empty).
    static int Valor(platform::controls::DBNumericEdit *edit);

protected:
    explicit TF_OrdemCompraDetalheInsereTabelaDesconto(QWidget *AOwner = nullptr);

private:
    struct Criterio {
        platform::controls::DBNumericEdit *edit;
        platform::controls::SpeedButton *botao;
        QLabel *texto;
        const char *tabela, *chave;
    };
    std::vector<Criterio> m_criterios;
    void SaiCriterio(const Criterio &c);
    void PesquisaCriterio(const Criterio &c);
};

extern TF_OrdemCompraDetalheInsereTabelaDesconto *F_OrdemCompraDetalheInsereTabelaDesconto;
