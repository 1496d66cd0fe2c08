#pragma once
// "Categorias Pedido": the sales-order categories of the ERP. The list owns the query that its
// detail window edits, the statements that save it, the settings a new category starts with and
// the checks that run before any category row is posted, whichever window posts it.
#include "U_ListaCategorias.h"
#include "core/Id.h"

class TF_Categoria_Pedido : public TF_ListaCategorias {
    Q_OBJECT
public:
    ~TF_Categoria_Pedido() override;

    platform::db::Query *Q_Categoria_Pedido;
    platform::db::UpdateSQL *Upd_Categoria_Pedido;
    platform::db::DataSource *DS_Categoria_Pedido;
    platform::db::Query *Q_ContaContabil;

    // Read when the list is shown: the current company's NF-e switches and two settings.
    int utiliza_nfe = 0;
    int tipo_ambiente = 0;
    int plano_contas_unificado = 0;
    QString vCalculoFaturamento;

    // Reads the account of a commitment code (under the unified chart, an account number) into
    // Q_ContaContabil and locks or unlocks the detail window's cost object by it.
    void verifica_conta_contabil(platform::Id codigo_empenho);

    // Handlers.
    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void FormDestroy(QObject *Sender) override;
    virtual void Q_Categoria_PedidoAfterInsert(platform::db::Dataset &DataSet);
    virtual void Q_Categoria_PedidoBeforePost(platform::db::Dataset &DataSet);

    // Texts of the statements.
    static QString SqlCategorias();
    static QStringList ColunasGravadas();
    static QString SqlInsere();
    static QString SqlAltera();
    static QString SqlExclui();
    static QString SqlContaContabil();
    static QString SqlParametrosEmpresa();
    static QString SqlObjetoCustoDaConta();
    static QString SqlEmpenhoFinanceiro();

private:
    bool ValidaAlmoxarifadoRefaturamento(platform::db::Dataset &DataSet);
    void LeEstadoDoFormulario();

protected:
    explicit TF_Categoria_Pedido(QWidget *AOwner = nullptr);
    TF_DetailGrid2 *Detalhe() const override;
};

extern TF_Categoria_Pedido *F_Categoria_Pedido;

// The company parameters of NF-e: (UTILIZA_NFE, IDENTIFICACAO_AMBIENTE_NFE), 0 without a row.
QPair<int, int> ParametrosNFeEmpresa(QObject *dono);
