#pragma once
// "Detalhes do Faturamento de Entrada": the settlements of the billing list's current purchase
// order, one per rancher and rural property, with the fiscal documents of the current one, the
// entry category and SEFAZ payment means of the invoices to come, and the deletion of a
// settlement. The list shows it modally. Every other window of the settlement reads this form
// through F_FaturamentoDetalhe: Q_Acerto's current record is the settlement being worked on.
#include "C_FaturamentoDetalhe.h"
#include "EnvioExterno.h"
#include "PostagemAcerto.h"
#include "core/Currency.h"

class QPushButton;
class TF_FaturamentoDetalheObservacao;
namespace documentos_acerto {
struct Fechamento;
}
struct VinculoProdutor;

// An entry invoice's number, series and species.
struct TNotaEntrada {
    platform::Id numero_nota = 0;
    QString serie;
    QString especie;
};

class TF_FaturamentoDetalhe : public TCF_FaturamentoDetalhe {
    Q_OBJECT
public:
    ~TF_FaturamentoDetalhe() override;

    // 'N' while a new settlement is being entered, 'A' while one is being changed (the posting
    // mode the items window starts in), and "A" once a posting made its invoice.
    QString situacao_acerto;
    // The entry invoice and the complement invoice of the settlement being changed or deleted.
    platform::Id nota_entrada = 0;
    platform::Id nota_entrada_complemento = 0;
    // Advances chosen in the deductions dialog.
    platform::Currency adiantamento;
    platform::Currency adiantamento_compra;
    // Expenses of the settlement being entered (its VALOR_DESPESAS).
    platform::Currency desconto_pf;
    // Drawn from 0 to 399 when the window is shown.
    int ValorRandomico = 0;
    QString vMetodoPisCofins;
    int utiliza_nfe = 0;
    int tipo_ambiente = 0;
    int tipo_emissor = 0;
    platform::Id titulo_pagar = 0;
    // The last payment line a posting inserted.
    platform::Id acerto_forma_pagamento = 0;
    QString situacao_outroacerto;
    // G of the last posting: 1 when the entry category generates advances and payment lines.
    int gera_financeiro = 1;

    // Public routines.
    void AtivaQueryAcerto();
    void HabilitaBotoes();
    void AtualizaBotaoEncerrar();
    // Deletes every settlement of the order with its invoices (the payable titles stay).
    void ExcluiAcerto();
    // Reopens the invoice grid for the current settlement.
    void AbreNotasAcerto();
    // The action of a settlement button or grid item: "Novo Acerto"/"&Adiciona",
    // "Altera Acerto"/"&Modifica", "Exclui Acerto"/"&Exclui".
    void ExecutaAcaoAcerto(QObject *Sender);

    // Category, payment means and lookups of the settlement.
    void FormaPagamentoSefazCategoria(const QVariant &categoria, QString &codigo, QString &descricao);
    void FormaPagamentoSefazNota(const QVariant &notaEntrada, QString &codigo, QString &descricao);
    bool ValidaCategoriaEntrada();
    platform::Id CategoriaContabiliza();
    bool ValidaCodFormaPgtoSefaz(const QString &vCodPgto, const QString &vNomePgto);
    void inserirObservacoesNota(platform::db::Dataset &DataSet);
    bool TituloBaixadoAcerto(platform::Id ID_Acerto, bool Alertar);
    platform::Currency ValorDevolucaoAcerto(platform::Id id_acerto);
    platform::Currency ValorOcorrenciaNFComplementoDebito(platform::Id ID_Acerto);

    // The documents of the order (U_FaturamentoDocumentos.cpp). The checks before the current
    // settlement's documents are issued: each refusal shows its message and ends the action
    // silently (nothing for a closed settlement).
    void validaDocumentos();
    // False when a legal-entity settlement of the order needs correction: each is shown, warned
    // about and opened for change ("Altera Acerto"), and the walk goes on to the last.
    bool VerificarAcertoPessoaJuridica();
    // The value a complementary invoice of the settlement would have (never negative).
    platform::Currency vValorsugeridoNFComplemento(platform::Id id_acerto);

    // Return invoices of the current settlement.
    void ExcluiNotaDevolucao();
    // After the returned animals of the current settlement changed: its return invoices removed
    // when it has no returns of value, generated otherwise.
    void GeraDevolucao();

    // The legend label of a document situation letter.
    QLabel *LegendaSituacao(const QString &situacao) const;

    // Handlers.
    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void FormCloseQuery(QObject *Sender, bool &CanClose) override;
    void FormClose(QObject *Sender, platform::ui::CloseAction &Action) override;
    void FormDestroy(QObject *Sender) override;
    void B_GravaClick(QObject *Sender) override;
    void B_SairClick(QObject *Sender) override;
    void Q_AcertoAfterOpen(platform::db::Dataset &DataSet) override;
    void Q_AcertoNewRecord(platform::db::Dataset &DataSet) override;
    void Q_AcertoAfterInsert(platform::db::Dataset &DataSet) override;
    void Q_AcertoAfterScroll(platform::db::Dataset &DataSet) override;
    // The checks before a settlement record is saved (a refusal leaves it in edit).
    void Q_AcertoBeforePost(platform::db::Dataset &DataSet) override;
    // After a settlement record was posted: the bonus button follows the list. The posting into the
    // entry invoice is the service the saving action calls in its transaction
    // (U_FaturamentoDetalhePostagem.cpp, postagem_acerto).
    void Q_AcertoAfterPost(platform::db::Dataset &DataSet) override;
    // What the posting takes of this form: its entry category, dates and SEFAZ payment means.
    postagem_acerto::Entrada EntradaPostagem() const;
    // The form brought up to a posting of its settlement: its invoice, mode, G and last payment
    // line, and the settlement list read again.
    void AcertoPostado(const postagem_acerto::Resultado &r);
    void Q_AcertoBeforeDelete(platform::db::Dataset &DataSet) override;
    void Q_AcertoAfterDelete(platform::db::Dataset &DataSet) override;
    // Cancels the failed change of the current record and puts it back in edit state.
    void Q_AcertoUpdateError();
    void Q_ExibeNFAfterOpen(platform::db::Dataset &DataSet) override;
    void DBGrid1DrawColumnCell(int Row, const platform::controls::DBGridColumn &Column,
                               platform::controls::CellStyle &Style) override;
    void DBGridDevolucoesDrawColumnCell(int Row, const platform::controls::DBGridColumn &Column,
                                        platform::controls::CellStyle &Style) override;
    void DBGrid1TitleClick(platform::controls::DBGridColumn *Column) override;
    void SpeedButton4Click(QObject *Sender) override;
    void SpeedButton1Click(QObject *Sender) override;
    // "Parâmetros para o Acerto" on the current settlement, owned by `dono` (this form, or the items
    // window's tab "Adiantamentos").
    void AbreParametros(QWidget *dono);
    void SpeedButton8Click(QObject *Sender) override;
    void SpeedButton15Click(QObject *Sender) override;
    void btnEnviaEmailPecuaristaClick(QObject *Sender) override;
    void B_EncerrarClick(QObject *Sender) override;
    void B_BonusClick(QObject *Sender) override;
    void Atalhos1Click(QObject *Sender) override;
    void cxDateEdit1Exit(QObject *Sender) override;
    void edtCategoriaEntradaExit(QObject *Sender) override;
    void edtCategoriaEntradaKeyDown(QObject *Sender, int &Key) override;
    void spbCategoriaEntradaClick(QObject *Sender) override;
    void DBLKPgtoSEFAZExit(QObject *Sender) override;

    // The order, company and current settlement as the form reads them.
    QVariant OrdemCompra() const;
    QVariant Empresa() const;
    platform::Id AcertoAtual() const;
    // The list's order is a transfer (compra_transferencia 1).
    int CompraTransferencia() const;
    // Whether the order has no settlement: "&Bônus" can be used only then.
    void HabilitaBonus();

    // Closing and reopening (U_FaturamentoEncerramento.cpp): the form's side of the service
    // encerramento_acerto.
    // One row from the server: the connection is alive before a transaction starts.
    platform::db::Query *Q_Transacao = nullptr;
    // What the webhook service answered of the current settlement's last closing or reopening,
    // and the button that sends a document without an answer again.
    QLabel *Label_Integracao = nullptr;
    QPushButton *B_Reenviar = nullptr;
    // Stops the closing (message, silent abort) when a payment line exceeds the purchase cash
    // of its due date; returns 0 otherwise.
    int VerificaCaixaDisponivel();
    // True when the settlement may not be reopened (its invoices are transmitted); warns then.
    bool VerificarNotasAutorizadas(platform::Id id_acerto, bool mensagem);
    // Reopens the current settlement; `verificaAbate` runs the slaughter-day check first.
    void LiberaAcerto(bool verificaAbate);
    // The state-fund fee of an entry invoice, once, committed on its own.
    void CalculaTFSA(platform::Id p_sequencial_nota_entrada, platform::Id p_codigo_empresa);
    void SpeedButton3Click(QObject *Sender);
    void B_ReenviarClick(QObject *Sender);
    void FormActivate(QObject *Sender) override;
    // Shows the current settlement's situation at the webhook service.
    void MostraSituacaoServico();

protected:
    explicit TF_FaturamentoDetalhe(QWidget *AOwner = nullptr);

private:
    // "Data Entrada" from "Data Emissão" by the company's rule.
    void AjustaDataEntrada();
    void AbreAcerto();
    void AbreNotaEntrada();
    void AbreEntidade();
    // The checks that run before an action on a settlement: false stops the action.
    bool VerificaAcaoAcerto(QObject *Sender);
    // Opens the settlement items window on Q_Acerto for a new settlement or for a change.
    void AbreItensAcerto(bool novo);
    // Deletes the current settlement; the producer invoices that point at it are unlinked, those
    // of `devolveVinculos` given back to the settlement they had.
    void ExcluiAcertoAtual();
    const QList<VinculoProdutor> *devolveVinculos = nullptr;
    // Closing and reopening (U_FaturamentoEncerramento.cpp).
    void CriaComponentesEncerramento();
    // Closes the current settlement; with `final` ("e&Doc") its last checks are made again under
    // its lock first, and one another clerk closed meanwhile is left as it is.
    void EncerraAcerto(const documentos_acerto::Fechamento *final = nullptr);
    // "e&Doc" on the current settlement: its checks, work list, outside ERP and closing.
    void EncerraAcertoEDoc();
    // Whether a switch of the company's parameters (Q_Parametros) is on.
    bool ParametroAtivo(const char *nome) const;
    // Sends a document to the webhook service off the window's thread; the answer refreshes the
    // form (at once, or when the clerk comes back from another action of it).
    void EnviaAoServico(qint64 idEnvio);
    void AoResponderServico(const envio_externo::Envio &envio);
    bool OcupadaComOutraAcao() const;
    QList<envio_externo::Envio> m_respostasServico;
    qint64 m_envioAtual = 0;
};

extern TF_FaturamentoDetalhe *F_FaturamentoDetalhe;

// The warnings of a posting's mode "N" checks, as the settlement form shows them.
void MostraAvisosPostagem(const QList<postagem_acerto::Aviso> &avisos);
// A posting's refusal shown as its error dialog (after the action rolled back), then the action
// ended silently.
[[noreturn]] void MostraRecusaPostagem(const erros_postagem::RecusaPostagem &recusa);
