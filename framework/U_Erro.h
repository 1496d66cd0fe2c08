#pragma once
// TF_Erro: the library's message dialog for every failure that escapes a window's handlers.
// Translate shows the text that the database's error package gives for the raw message and
// keeps the raw message for the "Copiar informações técnicas" command. A failure about the
// online accounting ("CTB_ONLINE") takes another road: the database records the accounting
// inconsistencies, the list window shows them (when there are any) and they are cleared.
#include "controls/Menu.h"
#include "controls/ToolBar.h"
#include "ui/Form.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <exception>

class TF_Erro : public platform::ui::Form {
    Q_OBJECT
public:
    ~TF_Erro() override;

    QLabel *Image1;
    QLabel *Image2;
    QPlainTextEdit *Memo1;
    platform::controls::SpeedButton *SpeedButton1;
    platform::controls::PopupMenu *PopupMenu1;
    platform::controls::MenuItem *Copiarinformaestcnicas1;
    platform::controls::MenuItem *Fechar1;

    // The exception handler of the library (never called for the silent abort).
    void Translate(QObject *Sender, const std::exception &E);
    void SpeedButton1Click(QObject *Sender);
    void Copiarinformaestcnicas1Click(QObject *Sender);

    // The raw text of a failure: the message, and for a database failure its detail and hint
    // lines as the server writes them.
    static QString MensagemDe(const std::exception &E);

private:
    void ContabilizacaoOnline();
    QString sMensagemTecnica;

protected:
    explicit TF_Erro(QWidget *AOwner = nullptr);
};

extern TF_Erro *F_Erro;
