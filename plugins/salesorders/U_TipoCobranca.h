#pragma once
// "Espécie Cobrança": the ways receivable titles are collected. The list owns the query that the
// record window edits for each new, change or delete action, the statements that save it, the
// settings a new collection type starts with and the checks that run before any row is posted,
// whichever window posts it.
#include "C_EntryGrid2.h"

namespace platform::controls {
class DBGrid;
}

class TF_Especie_Cobranca : public TF_EntryGrid2 {
    Q_OBJECT
public:
    ~TF_Especie_Cobranca() override;

    platform::db::Query *Q_Especie_Cobranca;
    platform::db::UpdateSQL *Upd_Especie_Cobranca;
    platform::db::DataSource *DS_Especie_Cobranca;
    platform::controls::DBGrid *DBGrid1;

    // Handlers.
    void FormCreate(QObject *Sender) override;
    virtual void B_NovoClick(QObject *Sender);
    void B_AlteraClick(QObject *Sender) override;
    void B_ExcluiClick(QObject *Sender) override;
    void B_PrintClick(QObject *Sender) override;
    virtual void DBGrid1DblClick(QObject *Sender);
    virtual void Q_Especie_CobrancaAfterInsert(platform::db::Dataset &DataSet);
    virtual void Q_Especie_CobrancaBeforePost(platform::db::Dataset &DataSet);
    virtual void Q_Especie_CobrancaAfterOpen(platform::db::Dataset &DataSet);

    // Texts of the statements.
    static QString SqlEspecies();
    static QStringList ColunasGravadas();
    static QString SqlInsere();
    static QString SqlAltera();
    static QString SqlExclui();
    static QString SqlContaContabilUnificada();

private:
    // Runs one action of the record window, made for it and released afterwards.
    template <class Acao>
    void ComDetalhe(Acao acao);

protected:
    explicit TF_Especie_Cobranca(QWidget *AOwner = nullptr);
};

extern TF_Especie_Cobranca *F_Especie_Cobranca;
