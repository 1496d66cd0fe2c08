#pragma once
// "Impressão Boleto": the bank slip of one receivable title viewed, printed or e-mailed, with a
// base date, a justification (at least ten characters) and the value it carries ("Valor
// Original", "Valor Em Aberto", "Valor Atualizado"). A title whose account registers its slips
// with the outside registration service (remittance type "PM" or "PA") goes through its client
// (U_PlugBoleto.h), with a nosso-número drawn first when it has none; every other title through
// the slip engine (TF_eDocImpressaoBoleto), which it owns.
//
// Opened by the title editor's "Boleto" tab and by the list's mass run: created, optionally put
// into screen-driven mode (ImpressaoBoletoPelaTelaTituloReceber: the opening screen clicks its
// buttons, each refusal becomes an inconsistency of the title on the list instead of a message,
// and the dialog closes after one click), given the title, shown or clicked, then asked whether it
// made a slip. It writes the clerk's choices into the list's fields, so that a mass run applies
// them to the titles after the first, and reopens the editor's slip list after a service slip.
// The original due date comes from the list's current row when it is on the title, else from the
// title itself.
#include "C_Print_Form5.h"

#include <QDate>

class QLabel;
class TF_eDocImpressaoBoleto;
class TF_Titulo_Receber_Novo;
class TF_Titulo_Receber_Novo_Detalhe;

namespace platform::controls {
class DBDateEdit;
class DBMemo;
class DBRadioGroup;
} // namespace platform::controls

class TF_Titulo_Receber_Novo_Detalhe_Boleto : public TF_Print_Form5 {
    Q_OBJECT
public:
    ~TF_Titulo_Receber_Novo_Detalhe_Boleto() override;

    QLabel *Label_DataBase, *Label_Justificativa;
    platform::controls::DBDateEdit *edtDataBase;
    platform::controls::DBMemo *mmJustificativa;
    platform::controls::DBRadioGroup *rdgValorDocumento;
    platform::db::Query *qryParametrosFinanceiro, *Q_Obs_Banco, *Q_SolicitaPlugBoleto, *Q_ParametrosPlugBoleto;

    // Set by the callers, not read here.
    int Imprimir = 0;
    // Screen-driven mode.
    bool ImpressaoBoletoPelaTelaTituloReceber = false;

    // The title, also as the only number under key 10 of ZORVA.CLAUSULA_IN (where the engine's
    // queries find it).
    void setSequencialTitulo(qint64 vSequencialTitulo);
    qint64 sequencialTitulo() const { return SequencialTitulo; }
    // True: no base date (read-only, grey, no tab stop) and the value option fixed at "Valor
    // Original"; false: the server's date, editable, and the option free.
    void habilitaOpcaoValorDocumento(bool habilitar);
    // The same for the dialog in F_Titulo_Receber_Novo_Detalhe_Boleto, with the justification
    // enabled or disabled too.
    void HabilitaDesabilitaComponentes(bool habilitar);
    bool getNovoBoletoGerado() const { return NovoBoletoGerado; }
    // The engine this dialog made (for the callers that read its flags).
    TF_eDocImpressaoBoleto *Motor() const { return m_motor; }

    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void B_VisualizaClick(QObject *Sender) override;
    void B_ImprimeClick(QObject *Sender) override;
    virtual void B_EnviaClick(QObject *Sender);
    virtual void rdgValorDocumentoClick(QObject *Sender);

    static QString SqlParametrosFinanceiro();
    static QString SqlObsBanco();
    static QString SqlSolicitaPlugBoleto();
    static QString SqlParametrosPlugBoleto();
    // The slip observation (SqlObsBanco) for the bank and default account of a registration row.
    static void ReabreObsBanco(platform::db::Query &obsBanco, const platform::db::Dataset &registro);

protected:
    explicit TF_Titulo_Receber_Novo_Detalhe_Boleto(QWidget *AOwner = nullptr);

private:
    // Steps 1 to 8 of a view (`visualiza`) or a print.
    void Executa(QObject *Sender, bool visualiza);
    void ExecutaServico(bool visualiza);
    void ReabreParametrosPlugBoleto();
    // The error of steps 4 to 8: a box for the clerk, or in screen-driven mode the title's
    // inconsistency and the dialog closed.
    void TrataErro(const QString &mensagem, bool informacao, bool visualiza);
    void FechaPelaTela(bool visualiza);
    QDate VencimentoOriginal() const;
    QDate Hoje() const;
    TF_Titulo_Receber_Novo *Lista() const;
    TF_Titulo_Receber_Novo_Detalhe *Editor() const;
    static void DataEditavel(platform::controls::DBDateEdit *e, bool editavel);
    // While the base date may be typed: a date and a justification of ten characters or more, else
    // the warning (`curta` for a short justification) and false.
    bool ConfereDataEJustificativa(const QString &curta);
    int OpcaoValor() const;

    bool NovoBoletoGerado = false;
    qint64 SequencialTitulo = 0;
    QString FSQLPlugBoleto;
    TF_eDocImpressaoBoleto *m_motor = nullptr;
    bool m_enviando = false;
};

extern TF_Titulo_Receber_Novo_Detalhe_Boleto *F_Titulo_Receber_Novo_Detalhe_Boleto;
