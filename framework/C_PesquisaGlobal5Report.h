#pragma once
// TF_PesquisaGlobal5Report: the lookup dialog for report parameters. It always offers the word
// search, filters on an active/inactive flag column when the statement has one, and in
// multi-selection mode returns every row ticked in its selection column (the statement's first
// column, "SEL"). The caller fills `parametrosPesquisa` and calls Open; the parameters are reset
// after an accepted selection, a cancel or a failure. One instance per library, created at load
// and destroyed with the application object.
#include "U_PesquisaBase.h"

#include <QCheckBox>
#include <optional>

struct TParametrosPesquisa {
    QString Sql;
    QVariant ResultField = 1;     // from 1; in multi-selection mode, columns after the selection flag
    QVariant DefaultField = 2;    // from 1
    QVariant DefaultOperator = 3; // from 1
    QString nomeCampoAtivo;       // active-flag column (1 and 0); empty: none
    pgStyle Style = pgWordSearch; // not consulted: the search panel is always shown
    bool utilizaMultiplasSelecao = false;
};

class TF_PesquisaGlobal5Report : public TPesquisaPalavra {
    Q_OBJECT
public:
    ~TF_PesquisaGlobal5Report() override;

    TParametrosPesquisa parametrosPesquisa;

    platform::controls::DBGrid *cxGrid1DBTableView1; // the grid of the dialog
    platform::controls::DBGridColumn *grdColunSelecionado;
    QList<platform::controls::DBGridColumn *> colunasDados; // Column2 to Column10
    platform::controls::DBGridColumn *grdAtivo;
    platform::controls::SpeedButton *B_Localiza;
    platform::controls::MenuItem *Localizar1;
    QWidget *pnlAtivo;
    QCheckBox *chkAtivos;
    QCheckBox *chkInativos;
    QWidget *pnlMultiplasSelecao;
    platform::controls::SpeedButton *b_SelecionarTodos;
    platform::controls::SpeedButton *b_DesmarcarTodos;
    platform::controls::SpeedButton *b_InverterSelecao;

    // The picked values as text; no list when the user cancels or anything fails.
    std::optional<QStringList> Open();

    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void FormCloseQuery(QObject *Sender, bool &CanClose) override;
    virtual void B_LocalizaClick(QObject *Sender);
    virtual void Pesquisar1Click(QObject *Sender);
    virtual void Localizar1Click(QObject *Sender);
    virtual void Word_SearchChange(QObject *Sender);
    virtual void Word_SearchKeyDown(QObject *Sender, int &Key);
    virtual void chkAtivosClick(QObject *Sender);
    virtual void chkInativosClick(QObject *Sender);
    virtual void cxGrid1DBTableView1DblClick(QObject *Sender);
    virtual void cxGrid1DBTableView1CustomDrawCell(int row, const platform::controls::DBGridColumn &column,
                                           platform::controls::CellStyle &style);
    virtual void b_SelecionarTodosClick(QObject *Sender);
    virtual void b_DesmarcarTodosClick(QObject *Sender);
    virtual void b_InverterSelecaoClick(QObject *Sender);
    virtual void B_SairClick(QObject *Sender);
    virtual void B_SairClick2(QObject *Sender);

private:
    void LimpaParametros();
    void AbreConsultaBase(bool abre = true);
    // Sets the selection flag of every row: 1, 0, or the opposite (-1).
    void MarcaTodos(int marca);
    bool Selecionado(int row) const;

protected:
    explicit TF_PesquisaGlobal5Report(QWidget *AOwner = nullptr);
};

extern TF_PesquisaGlobal5Report *F_PesquisaGlobal5Report;
