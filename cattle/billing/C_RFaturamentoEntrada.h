#pragma once
// TCF_RFaturamentoEntrada: the template of the settlement's financial printouts ("Imprime
// Documentos Financeiros"): the issuer ("Emitente") of the promissory notes with its code box,
// lookup ("Pesquisa Emitente", F3) and name, and the three documents "Nota Promissória", "Nota
// Promissória Rural" and "Recibo". An issuer is an entity related to the issuer type (code 7);
// leaving the code box checks it and shows its name. The window built on it says which documents
// it prints and prints them.
#include "C_Print_Form5.h"
#include "NotaPromissoria.h"
#include "core/TextConstant.h"

class QGroupBox;
class QLabel;
class QRadioButton;

namespace platform::controls {
class DBNumericEdit;
}

class TCF_RFaturamentoEntrada : public TF_Print_Form5 {
    Q_OBJECT
public:
    ~TCF_RFaturamentoEntrada() override;

    QGroupBox *GroupBox1; // "Emitente"
    platform::controls::DBNumericEdit *NumEdit1;
    platform::controls::SpeedButton *SpeedButton2; // "Pesquisa Emitente"
    QLabel *Label_Emitente;                        // the issuer's name
    QGroupBox *GroupBox2;                          // "Documento"
    QRadioButton *RadioButton1;                    // "Nota Promissória"
    QRadioButton *RadioButton2;                    // "Nota Promissória Rural"
    QRadioButton *RadioButton3;                    // "Recibo"

    platform::db::Query *Q_Tipo_Entidade; // the issuer type, code 7
    platform::db::Query *Q_Entidade;      // the issuer, by :CODIGO_ENTIDADE

    // Opens the issuer type and takes the configured default issuer ("emitente_default").
    void FormShow(QObject *Sender) override;
    virtual void SpeedButton2Click(QObject *Sender);
    virtual void NumEdit1Exit(QObject *Sender);
    virtual void NumEdit1KeyDown(QObject *Sender, int &Key);

    // The issuer whose code is in the box, checked (none: empty name).
    TNotaPromissoria::Emitente Emitente() const;
    // Whether the box holds a valid issuer.
    bool TemEmitente() const;
    // The promissory notes `nota` printed (after the printer dialog) or previewed, with the issuer of
    // the box; `abre` opens their datasets first.
    void ImprimeNotas(TNotaPromissoria &nota, bool impressora, const std::function<void()> &abre);

    static QString SqlTipoEntidade();
    static QString SqlEntidade();
    static QString SqlPesquisaEmitente();

    static constexpr platform::TextConstant kEmitenteInvalido = u"O Código selecionado não é um funcionário válido! ";

protected:
    // Shows the report in a preview form made for it, or (`impressora`) sends it to the printer the
    // print dialog chose; either may print to a file.
    void Executa(platform::report::Report &relatorio, bool impressora);

    explicit TCF_RFaturamentoEntrada(QWidget *AOwner = nullptr,
                                     const QString &name = QStringLiteral("CF_RFaturamentoEntrada"));

private:
    bool m_emitenteValido = false;
};
