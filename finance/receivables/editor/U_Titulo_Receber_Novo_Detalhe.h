#pragma once
// "Detalhes do Título a Receber": one receivable title changed or only looked at. It owns no copy
// of the title: its controls are bound to the list's DS_Titulo_Receber and its MainTable is the
// list's Q_Titulo_Receber, whose current row it edits in place and stores through the list's
// update object, in the save's one transaction. The header holds the title's parties and
// classification and its origin; the "Documento" tab its dates, values, currency and outgoing
// invoice; the other tabs are in place for the work that fills them (instructions, slips,
// negotiation, receipts, conversion, credit bureau, profit and loss, observations, comments,
// commission, cancelled settlements).
//
// Opened from the list ("Altera", a double click) in edit state, or read-only without the change
// right; a caller of another subsystem opens it read-only on one title (ContasReceber.h).
#include "C_DetailGrid2.h"

#include <QLabel>

class QGroupBox;
class QTabWidget;

namespace platform::controls {
class DBDateEdit;
class DBEdit;
class DBMemo;
class DBRadioGroup;
class DBText;
} // namespace platform::controls

class TF_Titulo_Receber_Novo_Detalhe : public TF_DetailGrid2 {
    Q_OBJECT
public:
    ~TF_Titulo_Receber_Novo_Detalhe() override;

    platform::db::Query *Q_Bordero;
    platform::db::Query *Q_ClienteCnpj;

    // Header.
    QWidget *Panel_Cabecalho;
    platform::controls::DBEdit *DBEdit_Numero, *DBEdit_Cliente, *DBEdit_Empenho, *DBEdit_ObjetoCusto, *DBEdit_Banco,
        *DBEdit_Conta, *DBEdit_Empresa, *DBEdit_Local, *DBEdit_Especie, *DBEdit_Agente, *DBEdit_EspecieCobranca,
        *DBEdit_Emitente, *DBEdit_Cedente;
    platform::controls::SpeedButton *b_Cliente, *b_Empenho, *b_ObjetoCusto, *b_Banco, *b_Conta, *b_Empresa, *b_Local,
        *b_Especie, *b_Agente, *b_EspecieCobranca, *b_Emitente, *b_Cedente;
    platform::controls::DBText *DBText_Chave, *DBText_Cliente, *DBText_Empenho, *DBText_ObjetoCusto, *DBText_Banco,
        *DBText_Conta, *DBText_Empresa, *DBText_Local, *DBText_Especie, *DBText_Agente, *DBText_EspecieCobranca,
        *DBText_Emitente, *DBText_Cedente, *DBText_Situacao;
    QLabel *Label_Empenho, *Label_ObjetoCusto, *Label_Conta, *Label_Cnpj, *Label_Emissao;
    platform::controls::DBRadioGroup *RevizuDBRadioGroup1;
    QGroupBox *GroupBox_Usuarios;
    platform::controls::DBText *DBText_UsuarioCriacao, *DBText_DataCriacao, *DBText_UsuarioAprova, *DBText_DataAprova;
    QWidget *Panel_Correspondente;
    platform::controls::DBText *DBText_BancoCorresp, *DBText_NomeBancoCorresp, *DBText_ContaCorresp,
        *DBText_NomeContaCorresp;

    // The tabs, in order.
    QTabWidget *PageControl1;
    QWidget *TabSheet1, *TabSheet5, *TabBoleto, *TabSheet4, *TabSheet2, *TabConversao, *TabSerasa, *TabSheet7,
        *TabSheet3, *TabSheet6, *TabSheet8, *TabSheet9;
    // "Documento".
    platform::controls::DBDateEdit *DBDateEdit_Emissao, *DBDateEdit_VencimentoOriginal, *DBDateEdit_Vencimento,
        *DBDateEdit_Desconto, *DBDateEdit_FechamentoCambio;
    platform::controls::DBEdit *DBEdit_Valor, *DBEdit_Multa, *DBEdit_Mora, *DBEdit_Desconto, *DBEdit_Despesas,
        *DBEdit_Moeda, *DBEdit_ValorFechamentoCambio, *DBEdit_NumeroTituloBanco;
    platform::controls::DBText *DBText_Abatimento, *DBText_ValorAtualizado, *DBText_Moeda, *DBText_CotacaoDia,
        *DBText_CotacaoEmissao, *DBText_NotaSaida, *DBText_EspecieNota, *DBText_SerieNota;
    platform::controls::DBMemo *DBMemo_Observacao;
    // "Lucros e Perdas".
    platform::controls::DBDateEdit *DBDateEdit_LucroPerda;
    platform::controls::DBEdit *DBEdit_IndiceLucroPerda, *DBEdit_ValorLucroPerda;

    platform::controls::SpeedButton *b_parcela;
    platform::controls::SpeedButton *b_EnviarAprovacao;

    // State other windows read and write.
    bool ImpressaoBoletoPelaTelaTituloReceber = false;
    bool vErroHomologacao = false;
    bool vMostrouTelaImpressaoBoleto = false;
    int gerou_parcela = 0;
    int gerou_abatimento_integral = 0;
    double mora = 0, multa = 0;
    double old_banco = 0, new_banco = 0, old_conta = 0, new_conta = 0, NewCodBanco = 0, OldCodBanco = 0;
    bool PesquisarConta = false;
    int plano_contas_unificado = 0;
    int nUtilizaEmpresaLocal = 0;

    // The origins of the "Origem" group, in order (with "Mensalidades" when the installation
    // has the academic module).
    static QStringList Origens(bool Academico);

    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void FormClose(QObject *Sender, platform::ui::CloseAction &Action) override;
    virtual void PageControl1Change(QObject *Sender);
    virtual void b_parcelaClick(QObject *Sender);
    virtual void b_EnviarAprovacaoClick(QObject *Sender);

    static QString SqlBordero();
    static QString SqlClienteCnpj();

protected:
    explicit TF_Titulo_Receber_Novo_Detalhe(QWidget *AOwner = nullptr);
};

extern TF_Titulo_Receber_Novo_Detalhe *F_Titulo_Receber_Novo_Detalhe;
