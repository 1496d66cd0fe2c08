#pragma once
// TF_PesquisaGlobal: the oldest lookup dialog. The caller writes its statement into `Query`
// (with the parameter :wordsearch when `WordSearch` is on), sets `ResultField` and calls Open;
// the search box feeds the parameter with the typed text in upper case and "%" placed by the
// chosen mode. OK returns column `ResultField` of the picked row and keeps every column of it
// for GetResults. One instance per library, created at load and reused by every call.
//
// OrdenaGridColuna re-sorts the query of a grid by a clicked column, toggling between ascending
// and descending order.
#include "U_PesquisaBase.h"

#include <QLabel>

class TF_PesquisaGlobal : public TPesquisaBase {
    Q_OBJECT
public:
    ~TF_PesquisaGlobal() override;

    QLabel *Label1;
    QLineEdit *Word_Search;
    platform::controls::SpeedButton *B_Pesquisa;
    QRadioButton *RadioButton1;
    QRadioButton *RadioButton2;
    QRadioButton *RadioButton3;
    platform::controls::PopupMenu *PopupMenu2;
    platform::controls::MenuItem *Pesquisar2;

    QVariant Open();
    // Column `index` (from 1) of the last picked row.
    QVariant GetResults(int index) const;

    void FormShow(QObject *Sender) override;
    virtual void B_PesquisaClick(QObject *Sender);
    virtual void Pesquisar1Click(QObject *Sender);
    virtual void Pesquisar2Click(QObject *Sender);
    virtual void DBGrid1TitleClick(platform::controls::DBGridColumn *Column);
    virtual void Word_SearchKeyDown(QObject *Sender, int &Key);

private:
    void DefineParametroPesquisa();
    QVariantList Results;

protected:
    explicit TF_PesquisaGlobal(QWidget *AOwner = nullptr);
};

extern TF_PesquisaGlobal *F_PesquisaGlobal;

void OrdenaGridColuna(platform::controls::DBGrid &Grid, platform::controls::DBGridColumn *Column);
