#pragma once
// "Título a Receber Detalhe - Boleto Complementar" (or "... - Boleto Substituto"): the new title
// that replaces the slip of a receivable title. For a complementary title (process origin "C",
// the source has receipts) it is the amount still due, for a substitute (origin "S", no receipts)
// the whole title. The window proposes the next free instalment number, the source's ledger
// account, collection type, bank and account (its correspondent's when it has one), a due date of
// today or later and the updated amount (or the open one), and "&Gravar" has the database create
// the new title and link it to the source by a conversion (titulo_complementar, db/README.md);
// "&Desfazer" removes it again while its slip was not printed. "&Detalhes" shows the new title,
// "&Imprime" prints its slip: a stored one through the slip engine or the registration service,
// else through the slip print dialog once the title's account is homologated.
//
// Opened by the title editor's "Boleto" tab on the list's current row (AbreBoletoComplementar),
// modal; the editor then reads the source title again.
#include "C_Consult_Form5.h"
#include "core/Id.h"
#include "db/Query.h"

class QLabel;
class QLineEdit;
class TF_Titulo_Receber_Novo_Detalhe;

namespace platform::controls {
class DBDateEdit;
class DBEdit;
class DBRadioGroup;
} // namespace platform::controls

class TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar : public TF_Consult_Form5 {
    Q_OBJECT
public:
    ~TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar() override;

    // "C" complementary, "S" substitute; set before the window is shown.
    QString v_origem_processo = QStringLiteral("C");
    // The source title: the list's current row (the editor's MainTable), and the editor's settings
    // the checks follow.
    platform::db::Dataset *Titulo = nullptr;
    int plano_contas_unificado = 0;
    int nUtilizaEmpresaLocal = 0;

    platform::controls::SpeedButton *B_Gravar;
    QLineEdit *edtCliente;
    platform::controls::DBEdit *edtTitulo, *edtContaContabil, *edtEspecieCobranca, *edtBanco, *edtContaCorrente;
    platform::controls::SpeedButton *b_ContaContabil, *b_EspecieCobranca, *b_Banco, *b_ContaCorrente;
    QLabel *lblContaContabil, *lblEspecieCobranca, *lblBanco, *lblContaCorrente;
    platform::controls::DBDateEdit *edtDataVencimento;
    platform::controls::DBRadioGroup *cxRadioGroupValor;
    QLabel *lblValor;
    // The titles the source's conversions made, and the registration queries of the print step.
    platform::db::Query *Q_TituloReceberGerado, *Q_ParametrosPlugBoleto, *Q_Obs_Banco, *Q_SolicitaPlugBoleto;
    platform::db::DataSource *DS_TituloReceberGerado;

    void FormShow(QObject *Sender) override;
    void FormClose(QObject *Sender, platform::ui::CloseAction &Action) override;
    virtual void B_GravarClick(QObject *Sender);
    virtual void b_detalheClick(QObject *Sender);
    virtual void b_imprimeClick(QObject *Sender);
    virtual void cxRadioGroupValorClick(QObject *Sender);
    virtual void edtContaContabilExit(QObject *Sender);
    virtual void edtEspecieCobrancaExit(QObject *Sender);
    virtual void edtBancoEnter(QObject *Sender);
    virtual void edtBancoExit(QObject *Sender);
    virtual void edtContaCorrenteExit(QObject *Sender);
    virtual void b_ContaContabilClick(QObject *Sender);
    virtual void b_EspecieCobrancaClick(QObject *Sender);
    virtual void b_BancoClick(QObject *Sender);
    virtual void b_ContaCorrenteClick(QObject *Sender);
    virtual void Q_TituloReceberGeradoAfterOpen(platform::db::Dataset &DataSet);

    // The chosen column of the bank's accounts lookup (Null when cancelled).
    QVariant pesquisaContaCorrente(int colunaRetorno);
    // The remittance type of the title's bank account.
    QString TipoParametrizacao(platform::Id ATituloReceber);
    void fechaQueriesPlugBoleto();
    // The next free instalment number of the source title.
    QString ProximoNumeroTitulo();
    // Whether the window is in its generated state ("&Desfazer").
    bool Gerado() const { return m_gerado; }

    static QString SqlTituloReceberGerado();
    static QString SqlDescontoAbatimentoBoleto();

protected:
    explicit TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar(QWidget *AOwner = nullptr);

private:
    platform::db::Field &Origem(const char *campo) const;
    platform::Id ChaveOrigem() const;
    void MostraValor();
    void LimpaContaCorrente();
    void Desfaz();
    void ReabreGerado();
    void DefineGerado(bool gerado);
    void ImprimeComDialogo(platform::Id titulo);
    void ImprimeServico(platform::Id titulo);
    platform::Id v_sequencial_conta_corrente = 0;
    QString v_numero_titulo;
    qint64 NewCodBanco = 0, OldCodBanco = 0;
    bool m_gerado = false;
};

extern TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar *F_Titulo_Receber_Novo_Detalhe_Boleto_Complementar;

// The window on the editor's title ('C' complementary, 'S' substitute: the caption "Título a
// Receber Detalhe - Boleto Substituto"), modal, freed when closed; the editor reads its title
// again afterwards.
void AbreBoletoComplementar(TF_Titulo_Receber_Novo_Detalhe *editor, QChar origemProcesso);
