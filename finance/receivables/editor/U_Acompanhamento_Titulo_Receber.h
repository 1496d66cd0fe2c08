#pragma once
// "Acompanhamento de Cobrança": one collection follow-up comment of the title open in "Detalhes do
// Título a Receber", written or changed: the comment and, when "Próximo Acompanhamento em" is
// checked, the date of the next follow-up. Its controls are bound to the editor's comment row
// (Ds_Comentario over Q_Comentario); the editor hands the query over with NovoRegistro,
// AlteraRegistro or ExcluiRegistro, and the base form saves it in one transaction. The comment is
// kept as the plain text typed, so the tab's grid and every other reader see words, not markup.
// The check box only enables the date: unchecking it keeps the date stored in the comment.
#include "C_DetailGrid5.h"

class QCheckBox;
class QLabel;

namespace platform::controls {
class DBDateEdit;
class DBMemo;
} // namespace platform::controls
namespace platform::db {
class DataSource;
}

class TF_Acompanhamento_Titulo_Receber : public TF_DetailGrid5 {
    Q_OBJECT
public:
    ~TF_Acompanhamento_Titulo_Receber() override;

    QLabel *Label1;                                          // "Comentários"
    platform::controls::DBMemo *DBRichEdit1;                 // COMENTARIO
    QCheckBox *cbProxAcompanhamento;                         // "Próximo Acompanhamento em"
    platform::controls::DBDateEdit *DBEDATA_PROX_OCORRENCIA; // DATA_PROX_OCORRENCIA

    // Binds the controls to the editor's comment row.
    void Liga(platform::db::DataSource *Ds_Comentario);

    void FormShow(QObject *Sender) override;
    virtual void cbProxAcompanhamentoClick(QObject *Sender);

protected:
    explicit TF_Acompanhamento_Titulo_Receber(QWidget *AOwner = nullptr);

private:
    // The date enabled on the window's colour, or disabled on the button face's.
    void HabilitaData(bool habilita);
};
