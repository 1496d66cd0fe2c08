#pragma once
// TF_PesquisaGlobal5: the lookup dialog of the newer windows. Open wraps the caller's statement
// as a sub-select, optionally ordered by a field, and shows it; in the word-search style the
// user narrows it with one condition (a search that finds exactly one row picks it at once) and
// re-sorts it by a title click. Returns one column of the picked row, or Null on cancel.
// One instance per library, created at load and reused by every call.
#include "U_PesquisaBase.h"

class TF_PesquisaGlobal5 : public TPesquisaPalavra {
    Q_OBJECT
public:
    ~TF_PesquisaGlobal5() override;

    platform::controls::SpeedButton *B_Localiza;
    platform::controls::MenuItem *Localizar1;

    // ResultField, DefaultField and DefaultOperator count from 1; OrderField may be empty.
    // `Parametros` binds the values of the SQL's own parameters; they stay bound while the
    // clerk searches.
    QVariant Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                  const QString &OrderField = {},
                  const std::function<void(platform::db::Query &)> &Parametros = {});

    virtual void B_LocalizaClick(QObject *Sender);
    virtual void Pesquisar1Click(QObject *Sender);
    virtual void Localizar1Click(QObject *Sender);
    virtual void DBGrid1TitleClick(platform::controls::DBGridColumn *Column);
    void FormShow(QObject *Sender) override;
    virtual void Word_SearchKeyDown(QObject *Sender, int &Key);
    virtual void Word_SearchChange(QObject *Sender);
    virtual void QueryAfterOpen(platform::db::Dataset &DataSet);
    virtual void B_SairClick(QObject *Sender);
    virtual void B_SairClick2(QObject *Sender);

protected:
    explicit TF_PesquisaGlobal5(QWidget *AOwner = nullptr);
};

extern TF_PesquisaGlobal5 *F_PesquisaGlobal5;
