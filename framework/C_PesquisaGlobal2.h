#pragma once
// TF_PesquisaGlobal2: the older lookup dialog: the caller's statement as a sub-select, the word
// search with its own order of operators (a search never picks a row by itself), the title-click
// sort, Enter in the grid picks the row. Returns one column of the picked row, or Null.
// One instance per library, created at load and reused by every call.
#include "U_PesquisaBase.h"

class TF_PesquisaGlobal2 : public TPesquisaPalavra {
    Q_OBJECT
public:
    ~TF_PesquisaGlobal2() override;

    platform::controls::SpeedButton *B_Pesquisa;
    platform::controls::MenuItem *Pesquisar2;

    // ResultField, DefaultField and DefaultOperator count from 1.
    QVariant Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style);
    // The same for a statement with values of its own, which `Parametros` binds.
    QVariant Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                  const std::function<void(platform::db::Query &)> &Parametros);

    virtual void B_PesquisaClick(QObject *Sender);
    virtual void Pesquisar1Click(QObject *Sender);
    virtual void Pesquisar2Click(QObject *Sender);
    virtual void DBGrid1TitleClick(platform::controls::DBGridColumn *Column);
    virtual void DBGrid1KeyDown(QObject *Sender, int &Key);
    void FormShow(QObject *Sender) override;
    virtual void Word_SearchKeyDown(QObject *Sender, int &Key);

protected:
    explicit TF_PesquisaGlobal2(QWidget *AOwner = nullptr);
};

extern TF_PesquisaGlobal2 *F_PesquisaGlobal2;
