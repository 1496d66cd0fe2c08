#pragma once
// "Detalhes Instrução" of a receivable title: one instruction of the title open in "Detalhes do
// Título a Receber" added or changed (date, type with its lookup and description, complement,
// observation). Its controls are bound to the editor's instruction query through
// DSQ_Instrucao_Titulo; only the types offered on titles (VISIVEL_TITULO_RECEBER = 1) that the
// clerk may give are taken. The editor hands both datasets over through
// InstrucoesDoTitulo, as its instruction tab comes with it.
#include "C_DetailGrid2.h"

#include <QLabel>

namespace platform::controls {
class DBDateEdit;
class DBEdit;
class DBMemo;
class DBText;
class SpeedButton;
} // namespace platform::controls
namespace platform::db {
class DataSource;
class Dataset;
} // namespace platform::db

// What the dialog reads of the title editor: its instruction query's data source and the title's
// dataset (MainTable), whose state decides what may be typed.
class InstrucoesDoTitulo {
public:
    virtual ~InstrucoesDoTitulo() = default;
    virtual platform::db::DataSource *DSQ_Instrucao_Titulo() = 0;
    virtual platform::db::Dataset *Titulo() = 0;
};

class TF_Titulo_Receber_Novo_Detalhe_Instrucao : public TF_DetailGrid2 {
    Q_OBJECT
public:
    platform::controls::DBDateEdit *DBDateEdit1;  // "Data"
    platform::controls::DBEdit *DBEdit_Instrucao; // "Instrução"
    platform::controls::SpeedButton *b_instrucao;
    platform::controls::DBText *DBText_Descricao;   // DESCRICAO
    platform::controls::DBEdit *DBEdit_Complemento; // "Complemento"
    platform::controls::DBMemo *DBMemo1;            // "Observação"

    // Binds the controls to the editor's instruction row.
    void Liga(InstrucoesDoTitulo *origem);

    void Novo() override;
    void FormShow(QObject *Sender) override;
    void B_NovoClick(QObject *Sender) override;
    virtual void DBEdit_InstrucaoExit(QObject *Sender);
    virtual void b_instrucaoClick(QObject *Sender);

    static QString SqlPesquisaInstrucao();

protected:
    explicit TF_Titulo_Receber_Novo_Detalhe_Instrucao(QWidget *AOwner = nullptr);

private:
    InstrucoesDoTitulo *m_origem = nullptr;
};

extern TF_Titulo_Receber_Novo_Detalhe_Instrucao *F_Titulo_Receber_Novo_Detalhe_Instrucao;
