#pragma once
// "Observação Instrução": the observation of a title's instruction, shown in a memo that fills the
// window (read-only as the title editor opens it), with a vertical scroll bar only for a text of
// more than 500 characters; the one button reads "&Sair".
#include "C_Filter.h"

namespace platform::controls {
class DBMemo;
}
namespace platform::db {
class DataSource;
}

class TF_Titulo_Receber_Novo_Observacao_Instrucao : public TFilter {
    Q_OBJECT
public:
    platform::controls::DBMemo *DBMemo1;

    void Liga(platform::db::DataSource *ds);
    void FormShow(QObject *Sender) override;

protected:
    explicit TF_Titulo_Receber_Novo_Observacao_Instrucao(QWidget *AOwner = nullptr);
};

// As the editor's double click on its instruction grid shows it: read-only, modal, released.
void MostraObservacaoInstrucao(QWidget *dono, platform::db::DataSource *instrucao);
