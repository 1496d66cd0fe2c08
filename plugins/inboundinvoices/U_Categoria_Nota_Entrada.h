#pragma once
// "Categoria Nota Entrada": the entry-invoice categories of the ERP. The list owns the query that
// its detail window edits, the statements that save it, the settings a new category starts with
// and the checks that run before any category row is posted, whichever window posts it.
#include "U_ListaCategorias.h"

class TF_Categoria_Nota_Entrada : public TF_ListaCategorias {
    Q_OBJECT
public:
    ~TF_Categoria_Nota_Entrada() override;

    platform::db::Query *Q_Categoria;
    platform::db::UpdateSQL *Upd_Categoria;
    platform::db::DataSource *DS_Categoria;

    // Handlers.
    void FormCreate(QObject *Sender) override;
    void FormDestroy(QObject *Sender) override;
    virtual void Q_CategoriaAfterInsert(platform::db::Dataset &DataSet);
    virtual void Q_CategoriaBeforePost(platform::db::Dataset &DataSet);

    // Texts of the statements.
    static QString SqlCategorias();
    static QStringList ColunasGravadas();
    static QString SqlInsere();
    static QString SqlAltera();
    static QString SqlExclui();
    // Counts for the checks of a unified chart of accounts: the freight cost object among those
    // of the freight account's codes, and the freight account as a financial leaf account.
    static QString SqlObjetoCustoFreteDaConta();
    static QString SqlContaFinanceira();

protected:
    explicit TF_Categoria_Nota_Entrada(QWidget *AOwner = nullptr);
    TF_DetailGrid2 *Detalhe() const override;
};

extern TF_Categoria_Nota_Entrada *F_Categoria_Nota_Entrada;
