#pragma once
// "Título Pagar Detalhe Anexos": one attachment of the payable title of the detail, bound to the
// detail's DS_TituloPagarAnexos: the file chosen ("Arquivo", the button or F3; its name without
// the folder, never typed) and its description. Saving stores the row and, when a file was
// chosen since the dialog was shown, its bytes, in one transaction (the returns wizard's when it
// holds one); a file over the installation's limit is refused before anything is stored. Created
// with the detail, released with it.
//
// AbreArquivoAnexo writes an attachment's bytes into the user's own folder, under its stored name
// made safe, and hands it to the desktop's "open", unless it is a program, a script or a launcher.
#include "C_DetailGrid5.h"

#include <QByteArray>

namespace platform::controls {
class DBEdit;
class DBMemo;
} // namespace platform::controls

class TF_Titulo_Pagar_Detalhe_Anexos : public TF_DetailGrid5 {
    Q_OBJECT
public:
    ~TF_Titulo_Pagar_Detalhe_Anexos() override;

    platform::controls::DBEdit *edtArquivo;
    platform::controls::SpeedButton *B_Anexo;
    platform::controls::DBMemo *edtDescricao;
    // The full path of the file chosen since the dialog was last shown ("" when none).
    QString arquivoAnexado;

    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void B_NovoClick(QObject *Sender) override;
    virtual void B_AnexoClick(QObject *Sender);
    // Inside the save's transaction, after the row is applied: the chosen file's bytes.
    void GravaArquivoEscolhido();

protected:
    explicit TF_Titulo_Pagar_Detalhe_Anexos(QWidget *AOwner = nullptr);
};

extern TF_Titulo_Pagar_Detalhe_Anexos *F_Titulo_Pagar_Detalhe_Anexos;

// Opens an attachment read from the database (its stored name and bytes).
void AbreArquivoAnexo(const QString &nomeGravado, const QByteArray &bytes);
