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
// right; a caller of another subsystem opens it read-only on one title (ContasReceber.h). Saving
// stores the title in one transaction, after checking under the title's row lock that no other
// clerk changed it since it was read; opened by the returns wizard in its title step (return
// mode) it only applies the title into the wizard's transaction and closes.
//
// Its preparation when shown runs in a fixed order; each step is a routine of its own below. The
// fields a title may change (by mode, origin, the clerk's right, instructions, approval and load)
// are in U_Titulo_Receber_Novo_Detalhe_Acesso.cpp, the currency, the conversion of a new title's
// value and the amounts received by currency beneath the receipts in ..._Moeda.cpp, the coded
// fields' lookups and checks in ..._Campos.cpp, the approval request and its strip in
// ..._Aprovacao.cpp, the "Instruções" tab in ..._Instrucoes.cpp, the instalments ("G&erar
// Parcelas") in ..._Parcelas.cpp and the read-only tabs of what happened around the title
// (negotiation, conversion, commission, cancelled settlements) in ..._Historico.cpp, the
// observations and comments in ..._Anotacoes.cpp, the credit bureau's tab in ..._Serasa.cpp
// and the "Boleto" tab in ..._AbaBoleto.cpp.
#include "C_DetailGrid2.h"
#include "U_Titulo_Receber_Novo_Detalhe_Instrucao.h"
#include "core/Decimal.h"

#include <QLabel>
#include <QPalette>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

class OrigemParcelas;
class TF_Acompanhamento_Titulo_Receber;
class TF_GerarParcelasContasReceber;
class QGroupBox;
class QRadioButton;
class QFrame;
class TF_Titulo_Receber_Novo;
class QTabWidget;

namespace platform::controls {
class DBGrid;
class DBCheckBox;
class DBDateEdit;
class DBLookupComboBox;
class DBEdit;
class DBMemo;
class DBRadioGroup;
class DBText;
class MenuItem;
class PopupMenu;
} // namespace platform::controls

class TF_Titulo_Receber_Novo_Detalhe : public TF_DetailGrid2, public InstrucoesDoTitulo {
    Q_OBJECT
public:
    ~TF_Titulo_Receber_Novo_Detalhe() override;

    platform::db::Query *Q_Bordero;
    platform::db::Query *Q_ClienteCnpj;
    // What happened around the title (U_Titulo_Receber_Novo_Detalhe_Historico.cpp): "Negociação"
    // (the bordereau, Q_Bordero, and who received it), "Conversão" (the conversions the title took
    // part in, their origins and the last one's destinations), "Comissão" (the agents' commissions
    // and the titles a conversion moved them to) and "Hist. Cancelamento Baixa". Q_Comissao and
    // Q_HistCancelamentoBaixa follow the list's current row; the list opens them.
    platform::db::DataSource *DS_Bordero;
    QRadioButton *RadioButton_Banco, *RadioButton_Factoring;
    platform::controls::DBCheckBox *DBCheckBox_Retornado;
    platform::db::Query *Q_Conversao, *Q_Origem, *Q_Destino, *Q_Comissao, *Q_Comissao_Transferida,
        *Q_HistCancelamentoBaixa;
    platform::db::DataSource *DS_Origem, *DS_Destino, *DS_Comissao, *DS_HistCancelamentoBaixa;
    platform::controls::DBGrid *grd_Origem, *grd_Destino, *grd_Comissao, *grd_HistCancelamentoBaixa;
    QLabel *Label_ComissaoTransferida;
    void Q_BorderoAfterOpen();
    void AbreDetalhesDaLista();
    void AtualizaNegociacao();
    void AtualizaConversao();
    void AtualizaComissaoTransferida();
    static QString SqlConversao();
    static QString SqlOrigem();
    static QString SqlDestino();
    static QString SqlComissao();
    static QString SqlComissaoTransferida();
    static QString SqlHistCancelamentoBaixa();
    // What clerks write beside the title and what the credit bureau groups with it
    // (U_Titulo_Receber_Novo_Detalhe_Anotacoes.cpp and ..._Serasa.cpp): "Observações" (a
    // cooperative's rows, edited in the grid and stored with the title's save), "Comentários"
    // (the collection follow-up comments, written in "Acompanhamento de Cobrança" under the
    // author's and the sales parameters' rights) and "Serasa/PEFIN" (the titles of the
    // credit-bureau item that groups this one, and the item's slip).
    platform::db::Query *Q_Observacao, *Q_Comentario, *QParametroVenda, *Q_OrigemSerasa, *Q_BoletoSerasa;
    platform::db::UpdateSQL *Upd_Observacao, *Upd_Comentario;
    platform::db::DataSource *DS_Observacao, *Ds_Comentario, *DS_OrigemSerasa, *DS_BoletoSerasa;
    platform::controls::DBGrid *grd_Observacao, *grd_Comentario, *grd_OrigemSerasa, *grd_BoletoSerasa;
    platform::controls::SpeedButton *b_add_observacao, *b_mod_observacao, *b_del_observacao, *b_add_comentario,
        *b_mod_comentario, *b_del_comentario, *btnVisualizaBoletoSerasa;
    TF_Acompanhamento_Titulo_Receber *Acompanhamento = nullptr;
    virtual void b_add_observacaoClick(QObject *Sender);
    virtual void b_mod_observacaoClick(QObject *Sender);
    virtual void b_del_observacaoClick(QObject *Sender);
    virtual void b_add_comentarioClick(QObject *Sender);
    virtual void b_mod_comentarioClick(QObject *Sender);
    virtual void b_del_comentarioClick(QObject *Sender);
    virtual void btnVisualizaBoletoSerasaClick(QObject *Sender);
    void ReabreObservacoes();
    void AtualizaComentarios();
    void AtualizaSerasa();
    static QString SqlObservacao();
    static QStringList SqlAtualizaObservacao();
    static QString SqlComentario();
    static QStringList SqlAtualizaComentario();
    static QString SqlParametroVenda();
    static QString SqlOrigemSerasa();
    static QString SqlBoletoSerasa();
    // The document the title belongs to ("Documento Origem"), the company's receivable settings
    // and the title's receipts ("Histórico Recebimento").
    platform::db::Query *Q_Documento;
    platform::db::Query *Q_Parametros;
    platform::db::Query *Q_Baixa;
    platform::db::DataSource *DS_Documento, *DS_Baixa;
    platform::controls::DBGrid *grd_Baixa;
    QLabel *Label_Documento;
    platform::controls::DBText *DBText_Documento;
    QWidget *Panel_FechamentoCambio;
    QWidget *Panel_ComissaoTransferida;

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
    // The national currency's symbol beside the converted amounts (shown for a foreign title).
    platform::controls::DBText *DBText_CifraNacional, *DBText_CifraNacionalCotacao;
    QLabel *Label_CotacaoDia;
    // "Lucros e Perdas": the index chooser lists the indices with their descriptions.
    platform::controls::DBDateEdit *DBDateEdit_LucroPerda;
    platform::controls::DBLookupComboBox *DBLookupComboBox_IndiceLucroPerda;
    platform::controls::DBEdit *DBEdit_ValorLucroPerda;
    platform::db::Query *Q_Indices;
    platform::db::DataSource *DS_Indices;

    // The currency (the new title's conversion, the received amounts by currency and the summary
    // beneath the receipts: quotation, the title's currency, the national currency).
    platform::db::Query *Q_Cotacao, *Q_ConfigZorva, *Q_Resumo;
    platform::db::DataSource *DS_Resumo;
    QFrame *Panel_Resumo, *Panel_Cotacao, *Panel_MoedaEstrangeira, *Panel_MoedaNacional;
    QLabel *Label_Cotacao, *Label_CifraTitulo, *Label_MoedaNacional, *Label_Liquidado, *Label_LiquidadoE1,
        *Label_LiquidadoE2;
    QWidget *Linha_LiquidadoE1, *Linha_LiquidadoE2;
    platform::controls::DBText *DBText_CotacaoHoje, *DBText_ValorCambio, *DBText_TotalConvertido,
        *DBText_AtualizadoDolar, *DBText_LiquidadoDolar, *DBText_AbertoDolar, *DBText_Original, *DBText_LiquidadoN,
        *DBText_EmAberto, *DBText_Atualizado, *DBText_LiquidadoE1, *DBText_LiquidadoE1Dolar, *DBText_LiquidadoE2,
        *DBText_LiquidadoE2Dolar;

    platform::controls::SpeedButton *b_parcela;
    platform::controls::SpeedButton *b_EnviarAprovacao;
    // The approval strip (its colours by the situation) and the approval label of "Usuários".
    QFrame *Panel_SituacaoAprovacao;
    QLabel *Label_Aprovacao;

    // "Instruções": the title's collection instructions (Q_Instrucao, cached, written by
    // Upd_Instrucao through the instruction dialog bound to DS_Instrucao, "DSQ_Instrucao_Titulo").
    platform::db::Query *Q_Instrucao;
    platform::db::UpdateSQL *Upd_Instrucao;
    platform::db::DataSource *DS_Instrucao;
    platform::controls::DBGrid *grd_Instrucao;
    platform::controls::SpeedButton *b_add_instrucao, *b_del_instrucao, *b_mod_instrucao;
    platform::controls::PopupMenu *PopupMenu_Instrucao;
    platform::controls::MenuItem *Adiciona_Instrucao, *Exclui_Instrucao;
    // The instruction dialog and the instalment generator, made hidden with the editor.
    TF_Titulo_Receber_Novo_Detalhe_Instrucao *DetalheInstrucao = nullptr;
    TF_GerarParcelasContasReceber *GerarParcelas = nullptr;

    // "Boleto" (U_Titulo_Receber_Novo_Detalhe_AbaBoleto.cpp): the title's stored slips, newest
    // first, and the actions of pnlBoletoBotao: view or e-mail the newest, make a new one through
    // "Impressão Boleto" (in batch mode the slips of every marked title of the list, each refusal
    // an inconsistency of its title), or a complementary or substitute slip title. Every action
    // but "Envia" is refused while the invoice behind the title is not authorised.
    platform::db::Query *qryTituloReceberBoleto, *Q_InstrucaoValor, *Q_VerficaConversao, *Q_RetiradaBanco,
        *Q_ParametrosVenda;
    platform::db::DataSource *dsTituloReceberBoleto;
    platform::controls::DBGrid *grdBoleto;
    QWidget *pnlBoletoBotao;
    platform::controls::SpeedButton *btnVisualizaBoleto, *btnEnvia, *btnNovoBoleto, *btnComplementar,
        *btnSubstituirBoleto;
    // Returns when the title's invoice is authorised or it has none; otherwise the error "Só é
    // possível visualizar o boleto se a Nota Fiscal ... estiver Autorizada!" is raised in batch mode,
    // and shown (with " Por favor, verifique!") before a silent abort otherwise.
    void VerificaSituacaoNota(qint64 p_sequencial_titulo_receber);
    // The slip list reopened on the title row.
    void ReabreBoletos();
    virtual void btnVisualizaBoletoClick(QObject *Sender);
    virtual void btnEnviaClick(QObject *Sender);
    virtual void btnNovoBoletoClick(QObject *Sender);
    virtual void btnComplementarClick(QObject *Sender);
    virtual void btnSubstituirBoletoClick(QObject *Sender);
    // The full justification of the current slip row, read-only.
    virtual void grdBoletoDblClick(QObject *Sender);
    static QString SqlTituloReceberBoleto();
    static QString SqlInstrucaoValor();
    static QString SqlVerficaConversao();
    static QString SqlRetiradaBanco();
    static QString SqlParametrosVenda();

    // State other windows read and write.
    bool ImpressaoBoletoPelaTelaTituloReceber = false;
    bool vErroHomologacao = false;
    bool vMostrouTelaImpressaoBoleto = false;
    // Told of each marked title without a slip the batch "Atualizar" is about to serve (the
    // list's mass run counts them in its progress); none outside a run.
    std::function<void(qint64 sequencialTitulo)> aoServirTituloEmLote;
    int gerou_parcela = 0;
    int gerou_abatimento_integral = 0;
    // The interest and fine rates of the chosen collection kind, exact.
    platform::Decimal mora, multa;
    // The bank and account the title had when shown, and their changes (codes and keys).
    qint64 old_banco = 0, new_banco = 0, old_conta = 0, new_conta = 0, NewCodBanco = 0, OldCodBanco = 0;
    bool PesquisarConta = false;
    int plano_contas_unificado = 0;
    int nUtilizaEmpresaLocal = 0;
    // Whether F3 in the currency field opens its lookup (the currency has no button).
    bool PesquisaMoedaLigada = true;

    // The origins of the "Origem" group, in order (with "Mensalidades" when the installation
    // has the academic module).
    static QStringList Origens(bool Academico);

    // Saving. Grava stores the title in one transaction (the instalment generator calls it too);
    // GravaEVoltaAEdicao saves first and puts the row back into edit, for the actions that need
    // the title stored before they run.
    void Grava() override;
    void GravaEVoltaAEdicao();
    // Whether the returns wizard that made the list is in its title step.
    bool ModoDevolucao() const;
    // The title read again from the table into the list's row, as its stored state: no statement
    // runs for the title (RecarregaTitulo is the same, for the instruction editor).
    void AtualizaTituloReceber();
    void RecarregaTitulo() { AtualizaTituloReceber(); }
    // Checks the list's save rules run as well. The local company's and the company's names
    // (the company also reopens its parameters and shows the cost object the company demands);
    // the company's parameters; the title's bank account (conta_titulo_receber: a refusal shows
    // its text, empties the account, focuses its field and aborts silently); the emission date
    // and the company locked once checked.
    void SaidaEmpresaLocal();
    void SaidaEmpresaTitulo();
    void ReabreParametros(const QVariant &empresa);
    void ValidaContaCorrente();
    void TravaDataEmissao();
    void TravaEmpresa();
    // The coded fields (U_Titulo_Receber_Novo_Detalhe_Campos.cpp): each lookup focuses its field,
    // puts the choice into it and runs the field's exit; each exit fills the names beside the
    // codes and refuses (message, focus kept, silent abort) what campos_titulo_receber refuses.
    void DBEdit_ClienteExit();
    void DBEdit_CedenteExit();
    void DBEdit_EmitenteExit();
    void DBEdit_AgenteExit();
    void DBEdit_EspecieExit();
    void DBEdit_MoedaExit();
    void DBEdit_EspecieCobrancaExit();
    void DBEdit_BancoEnter();
    void DBEdit_BancoExit();
    void DBEdit_ContaChange();
    void DBEdit_ContaExit();
    void DBEdit_EmpenhoExit();
    void DBEdit_ObjetoCustoExit();
    void b_ContaClick();
    void PesquisaObjetoCusto();
    // The chosen column of the accounts of the title's bank (Null when cancelled).
    QVariant pesquisaContaCorrente(int colunaRetorno);
    // The cost object the accounting account of the ledger account allows: one filled and locked,
    // several editable, none cleared and locked.
    void verifica_conta_contabil(qint64 codigo_empenho);
    void LimpaContaCorrente();

    // Which fields may be typed into (U_Titulo_Receber_Novo_Detalhe_Acesso.cpp): whether the title
    // has an instruction of a kind that changes the field of the code ("T" the discount, "L" the
    // local company); the open and the restricted field sets; the discount and the discount date
    // by the instructions and the discount, the local company by its instructions, the emission
    // date by the list; the origin the clerk picks; the first field that takes the typing.
    bool PossuiInstrucaoCampo(const QString &codigo);
    void HabilitaEdicaoTitulo(bool Habilita);
    void HabilitaDesconto();
    void AjustaDataDesconto();
    void HabilitaEmpresaLocal();
    void HabilitaDataEmissao();
    void RevizuDBRadioGroup1Change();
    void FocaPrimeiroCampo();
    void DBEdit_DescontoEnter();
    void DBEdit_DescontoExit();
    // The currency (U_Titulo_Receber_Novo_Detalhe_Moeda.cpp): the index's quotation today (1
    // without one) and symbol; the quotation and foreign panels for a foreign title; leaving the
    // value of a new title converts it and, for "Diversos", gives interest and fine by the
    // collection kind; the profit and loss at the chosen index.
    platform::Decimal CotacaoIndice(qint64 indice);
    QString CifraMoeda(qint64 indice);
    void MostraPaineisMoeda(bool Estrangeira);
    void MostraCifrasNacionais();
    void DBEdit_ValorExit();
    void DBLookupComboBox_IndiceLucroPerdaExit();
    void AbreCotacao();
    // False when the account has no account, agency and bank; else its name into the row.
    bool BuscarDadosConta(qint64 SEQUENCIAL_CONTA_CORRENTE);
    // Every data control owned by the component closed, edits and memos greyed.
    static void BloqueiaControles(QObject *Componente);

    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void FormActivate(QObject *Sender) override;
    void FormClose(QObject *Sender, platform::ui::CloseAction &Action) override;
    void B_NovoClick(QObject *Sender) override;
    void B_GravaClick(QObject *Sender) override;
    void B_SairClick(QObject *Sender) override;
    virtual void PageControl1Change(QObject *Sender);
    void FormDestroy(QObject *Sender) override;
    virtual void b_parcelaClick(QObject *Sender);
    virtual void b_EnviarAprovacaoClick(QObject *Sender);
    // Leaving the original due date: while a new title is typed or after instalments, the due
    // date follows it.
    virtual void RevizuDBDateTimeEdit2Exit(QObject *Sender);

    // The approval (U_Titulo_Receber_Novo_Detalhe_Aprovacao.cpp): the strip's caption and colours
    // by the situation, and whether the button and the strip show (a manual "Diversos" title of a
    // company that demands approval, while the editor is on screen).
    void MostraSituacaoAprovacao();
    bool AprovacaoVisivel() const;

    // The instructions (U_Titulo_Receber_Novo_Detalhe_Instrucoes.cpp).
    virtual void b_add_instrucaoClick(QObject *Sender);
    virtual void b_del_instrucaoClick(QObject *Sender);
    virtual void b_mod_instrucaoClick(QObject *Sender);
    virtual void grd_InstrucaoDblClick(QObject *Sender);
    virtual void Q_InstrucaoAfterInsert(platform::db::Dataset &DataSet);
    virtual void Q_InstrucaoBeforePost(platform::db::Dataset &DataSet);
    virtual void Q_InstrucaoAfterPost(platform::db::Dataset &DataSet);
    virtual void Q_InstrucaoBeforeDelete(platform::db::Dataset &DataSet);
    // The buttons' states by the current instruction row.
    void HabilitaBotoesInstrucao();
    void ReabreInstrucoes();
    // What the instruction dialog reads of the editor.
    platform::db::DataSource *DSQ_Instrucao_Titulo() override;
    platform::db::Dataset *Titulo() override;
    static QString SqlInstrucao();
    static QStringList SqlAtualizaInstrucao();

    static QString SqlBordero();
    static QString SqlClienteCnpj();
    static QString SqlDocumento();
    static QString SqlParametros();
    static QString SqlBaixa();
    static QString SqlReleTitulo();
    static QString SqlPossuiInstrucaoCampo();
    static QString SqlCotacao();
    static QString SqlConfigZorva();
    static QString SqlResumo();

protected:
    // The steps of the preparation and of saving that other work fills, at their place in
    // FormShow (by its step), B_GravaClick, FormClose and PageControl1Change; each does nothing
    // until then.
    virtual void VerificaContaContabil();       // 7: the cost object of the ledger account
    virtual void AbreInstrucoesEObservacoes();  // 10: Q_Instrucao and Q_Observacao
    virtual void AbreResumoRecebido();          // 11: Q_ConfigZorva and Q_Resumo
    virtual void SaidasDosCamposDoCabecalho();  // 13: ledger account, bank and company checks
    virtual void AplicaAcessoDosCampos();       // 16: discount locks, field access by mode
    virtual void BancoPelaEspecieCobranca();    // 17: the bank of the collection kind
    virtual void NumeroEditavelIntegrado();     // 19: billing method C
    virtual void EmitentePelaConfiguracao();    // 20: the issuer of a "Diversos" title
    virtual void ApresentaMoeda();              // 22: quotation label, currency locks and panels
    virtual void SaidaDaEmpresa();              // 23: company name, cost-object need
    virtual void OrigensPermitidas();           // 26: origins, local company by instructions
    virtual void FocaPrimeiroCampoLivre();      // 27: the first writable field
    virtual void AbreBoletosEParametrosVenda(); // 28: slips, national symbols, sales settings
    virtual void CriaAcompanhamento();          // 29: the follow-up dialog
    virtual void AcessoEmissaoEAprovacao();     // 31: emission date, approval presentation
    virtual bool RestringeTituloManual();       // 32: true skips step 33
    virtual void RestricaoBoletoAutorizacao();  // 33: a supplier authorisation's slip lock
    virtual void ConfiguraAprovacao();          // 31 and the origin change: the approval strip
    virtual void GravaObservacoes();            // save 2: the observations into the save
    virtual void AplicaTravasPorInstrucoes();   // save 5, tab change: discount, local company
    virtual void AtualizaAbaAtiva();            // tab change: the tab's own refresh
    virtual void LimpaCotacaoLiquidado();       // tab change: a settled foreign title
    virtual void RestauraRotulosResumo();       // close 4: "Liquidado", "Moeda Nacional"

private:
    platform::db::Field &Campo(const char *nome) const;
    void PoeValor(platform::controls::DBEdit *e, const char *campo, const QVariant &v);
    QVariant Pesquisa(const QString &sql, int coluna, bool palavra,
                      const std::function<void(platform::db::Query &)> &parametros = {});
    void PesquisaCodigo(platform::controls::DBEdit *e, const char *campo, const QString &sql, int coluna, bool palavra,
                        const std::function<void(platform::db::Query &)> &parametros = {});
    void LigaPesquisas();
    void SaidaDaParte(platform::controls::DBEdit *e, const char *campoCodigo, const char *campoNome, int parte);
    // The controls a show closed for the title it showed (a load's, an advance reimbursement's
    // client): opened again before the next title is shown.
    std::vector<QPointer<QWidget>> m_fechadosPeloTitulo;
    void FechaPeloTitulo(std::initializer_list<QWidget *> controles);
    void TravaConsultaCobranca();
    void ConfereTituloGravado();
    bool ConsultaCobranca() const;
    // The list's consultation (its public `consulta`): the rules open no field again.
    bool ConsultaLista() const;
    // Whether the title has receipts (the receipts history has a row).
    bool PossuiRecebimentos() const;
    // An edit typed into (window colour) or shown only (grey); a lookup button on or off.
    static void Editavel(QWidget *campo, bool editavel);
    static void SoLeitura(QWidget *campo, QPalette::ColorRole cor);
    void MontaResumo();
    // A query of the window, named, with its statement.
    platform::db::Query *NovaConsulta(const char *nome, const QString &texto);
    // The tab "Instruções", built by the constructor.
    void MontaAbaInstrucoes();
    // The tab "Boleto", built by the constructor; its buttons by the title when it becomes active;
    // the two ways of "Atualizar"; the complementary or substitute window ("C" or "S") with the
    // title shown again after it.
    void MontaAbaBoleto();
    void HabilitaBotoesBoleto();
    void AtualizarTela();
    void AtualizarLote();
    void AbreBoletoComplementar(QChar origem, QObject *Sender);
    void AtualizaAposComplementar(QObject *Sender);
    bool PossuiBoletos() const;
    // Steps 1 to 4 shared by "Complementar" and "Substituir" (false: stopped with its message).
    bool VerificaComplemento(const QString &textoConversao);
    platform::Decimal ValorAtualizado() const;
    // The tabs of what happened around the title, built by the constructor.
    void MontaAbasHistorico(platform::db::DataSource *lista);
    void MontaAbasAnotacoes();
    void MontaAbaSerasa();
    // The observations' cache once the save that wrote it committed.
    void ObservacoesGravadas();
    // The title saved first when its row holds changes (not in return mode), back into edit.
    void GravaSeAlterado();
    // Between the show and the close: the approval's button and strip are set up only then.
    bool m_naTela = false;
    // ZORVA.CONFIG_ZORVA.APROVACAO_PAGAMENTO, read with the installation's settings at show.
    bool m_aprovacaoPagamento = false;
    // The generator's view of the list and this editor.
    std::unique_ptr<OrigemParcelas> m_origemParcelas;

protected:
    explicit TF_Titulo_Receber_Novo_Detalhe(QWidget *AOwner = nullptr);
    // The list that made the editor (else the list of the global).
    TF_Titulo_Receber_Novo *Lista() const;
};

extern TF_Titulo_Receber_Novo_Detalhe *F_Titulo_Receber_Novo_Detalhe;
