#pragma once
// "Detalhe do Acerto": the window in which the billing clerk builds one settlement of the current
// purchase order: its rancher, rural property and date, its slaughtered lots, and then its
// payment lines, advances, occurrences, returned animals and invoices. It edits the settlement
// record of the settlement form (NovoRegistro / AlteraRegistro with that form's Q_Acerto) and is
// created once by that form and reused for every settlement.
//
// The settlement form hands over, in `Acerto`, the values of its own boxes and lists the window
// reads (company, order, rancher of the order, category, "NF de Terceiros", the shortcut text, the
// deductions, what the posting takes of the form) and the form's actions the window calls (its
// refresh after a posting among them). The window keeps the posting state of the settlement it
// works on itself and never writes the form's members.
#include "C_ItemFaturamentoDetalhe.h"
#include "LinhasDevolucao.h"
#include "LotesAcerto.h"
#include "PostagemAcerto.h"
#include "U_RegrasAcerto.h"
#include "core/Id.h"

#include <functional>

// A producer invoice the window linked to a settlement it created, with the settlement it was
// linked to before (null: none): deleting that settlement gives it back.
struct TContextoCalculoPauta;

struct VinculoProdutor {
    QVariant notaProdutor;
    QVariant acertoAnterior;
};

struct TFormularioAcerto {
    TFormularioAcerto() = default;
    TFormularioAcerto(const TFormularioAcerto &) = delete;
    TFormularioAcerto &operator=(const TFormularioAcerto &) = delete;

    // What the billing list and the settlement form give when the window opens.
    platform::Id codigoEmpresa = 0;    // the billing company
    platform::Id idOrdemCompra = 0;    // "Número Ordem Compra" of the billing list
    platform::Id codigoPecuarista = 0; // "Código Pecuarista" of the billing list
    QString funcao;                    // key text of the hidden shortcuts item
    platform::Id categoriaEntrada = 0; // the entry category box
    bool nfTerceiros = false;          // "NF de Terceiros (NFe, NF Modelo 1, NFPe)"
    // The posting mode the form opened the window in ("N" a new settlement, "A" a change) and the
    // invoices of the settlement (0: none).
    QString situacao_acerto;
    platform::Id nota_entrada = 0;
    platform::Id nota_entrada_complemento = 0;
    // The deductions of the form: expenses to spread, ICMS and purchase advances.
    platform::Currency desconto_pf;
    platform::Currency adiantamento;
    platform::Currency adiantamento_compra;
    // What the posting takes of the form: entry category, dates, SEFAZ payment means.
    postagem_acerto::Entrada postagem;
    // The producer invoices taken from other settlements by the settlement this window created.
    QList<VinculoProdutor> vinculosProdutor;
    // Drawn once (0..399) when the settlement form is shown.
    int ValorRandomico = 0;
    // Whether the shortcuts box "&Utilizar 2.3 para a Alíquota Desconto" is ticked, read when a
    // lot is computed (the clerk may tick it while the window is open); not ticked when unset.
    std::function<bool()> utiliza23;

    // Actions of the settlement form: refresh of the settlement record, and its delete button.
    std::function<void()> AtivaQueryAcerto;
    std::function<void()> ExcluiAcerto;
    // Whether a payable title of the settlement is settled (the form shows them and says so).
    std::function<bool(platform::Id idAcerto)> TituloBaixadoAcerto;
    // The form's deductions dialog ("Parâmetros para o Acerto") on the settlement, owned by `dono`.
    std::function<void(QWidget *dono)> Parametros;
    // The form follows a posting of the settlement (its invoice and mode, its list read again).
    std::function<void(const postagem_acerto::Resultado &)> AcertoPostado;
    // The form's invoice grid read again (the return invoices changed).
    std::function<void()> AtualizaNotas;
};

// What the payment-line dialog holds of the line being stored, read by the storing rules while
// it is open.
struct TDialogoPagamento {
    bool aberto = false;                      // false: no dialog is open (nothing below was read)
    platform::Currency porcentagem_anterior;  // PERCENTAGEM when the dialog was shown
    platform::Currency valor_anterior;        // VALOR when the dialog was shown
    QString Old_Porcentagem, New_Porcentagem; // differ when the clerk changed the percentage
    platform::Currency VvalorOcorrencia;      // the settlement's net occurrences
    int plano_contas_unificado = 0;           // 1: accounting items are ledger accounts
    QVariant especieTitulo;                   // the title species chosen in its list (null: none)
};

class TF_ItemFaturamentoDetalhe : public TCF_ItemFaturamentoDetalhe {
    Q_OBJECT
public:
    ~TF_ItemFaturamentoDetalhe() override;

    // Set by the settlement form before each opening.
    TFormularioAcerto *Acerto = nullptr;

    // The posting state of the settlement being entered: the posting mode ("N" while it has no
    // invoice, "A" once it has one, "NFP" while its producer invoices are linked, "D" while a date
    // is edited), a lot being added (its id, its Funrural rate), a lot being removed, the lots
    // counted; and the deductions of the settlement form it computes with.
    QString situacao_acerto;
    int gerando_acerto = 0;
    platform::Id NumeroLote = 0;
    platform::Currency ValorCalculado;
    int exclusao = 0;
    int conta_lotes = 0;
    platform::Currency desconto_pf, adiantamento_icms, adiantamento_compra;

    // Working values of the settlement (filled by the lot computation).
    QString situacao_pagamento;
    platform::Currency despesas_acessorias, subtotal, subtotal_nota, desconto, adiantamento, total_liquido, valor_bruto,
        aliquota_funrural, bonus_fidelidade, bonus_qualidade, perc_bonus_fidelidade, perc_bonus_qualidade,
        vValorDevolucao;
    int deduz_adiantamento = 0;
    bool gravouJustificativa = false;
    int vPossuiLotes = 0;
    // The settlement this opening of the window stored as new (0: none): left without a lot, it
    // is deleted when the window closes.
    platform::Id acertoCriado = 0;
    int vGeraFinanceiro = 1;

    // Shared routines of the settlement windows.
    static platform::Currency Redonda(double VR, int casas) { return ::Redonda(VR, casas); }
    void AtivaQuery();
    void habilitaTxtTotais();

    // Guards and helpers of the tabs.
    bool VerificaAcertoEncerrado();
    bool ExisteDevolucao(platform::Id id_acerto);
    void HabilitaEdicao(bool Value);
    bool FormaPagamentoDivergente();
    static bool ExisteTituloNotaEntrada(platform::Id sequencial_nota_entrada);
    static void ExcluiTitulosNotaEntrada(platform::Id sequencial_nota_entrada);
    platform::Currency ValorFunruralDestacado(platform::Id id_acerto);
    static void AjustaColunasGrid(platform::controls::DBGrid *grid);
    static void QueryAfterOpenOriginal(platform::db::Dataset &DataSet);
    void VinculaNotaFiscalProdutor(platform::Id propriedade, platform::Id notaProdutor, platform::Id idAcerto,
                                   platform::Id ordem);

    // Opens "Calculo do Faturamento de Entrada" (the shortcuts' recalculation on the price list)
    // on this window's settlement and its current slaughtered lot; closing it brings this
    // window's payment lines and the settlement form's list back (U_ItemFaturamentoPagamento.cpp).
    void RecalculaSobrePauta();

    // Handlers.
    void FormShow(QObject *Sender) override;
    void FormCloseQuery(QObject *Sender, bool &CanClose) override;
    void FormClose(QObject *Sender, platform::ui::CloseAction &Action) override;
    void B_SairClick(QObject *Sender) override;
    void B_GravaClick(QObject *Sender) override;
    void B_NovoClick(QObject *Sender) override;
    void SpeedButton12Click(QObject *Sender) override;
    void SpeedButton9Click(QObject *Sender) override;
    void DBEdit2Exit(QObject *Sender) override;
    void SpeedButton4Click(QObject *Sender) override;
    void SpeedButton6Click(QObject *Sender) override;
    void SpeedButton18Click(QObject *Sender) override;
    void SpeedButton20Click(QObject *Sender) override;
    void SpeedButton17Click(QObject *Sender) override;
    void SpeedButton19Click(QObject *Sender) override;
    void SpeedButton1Click(QObject *Sender) override;
    void SpeedButton3Click(QObject *Sender) override;
    void SpeedButton8Click(QObject *Sender) override;
    void SpeedButton7Click(QObject *Sender) override;
    void SpeedButton10Click(QObject *Sender) override;
    void SpeedButton13Click(QObject *Sender) override;
    void SpeedButton14Click(QObject *Sender) override;
    void B_CalcularTFSAClick(QObject *Sender) override;
    void FormKeyDown(int &Key, Qt::KeyboardModifiers Shift);
    // The lookup of the lots the clerk may add.
    static QString SqlPesquisaLote();
    void btnFundepecClick(QObject *Sender) override;
    void btnDisponibilidadeCaixaClick(QObject *Sender) override;
    void CheckBox2Click(QObject *Sender) override;
    void Atalhos1Click(QObject *Sender) override;
    void DadosIcmsEnter(QObject *Sender) override;
    void DBGrid4Exit(QObject *Sender) override;
    void Q_LotesAbatidosAfterOpen(platform::db::Dataset &DataSet) override;
    void Q_OcorrenciaAcertoBeforeOpen(platform::db::Dataset &DataSet) override;
    void Q_OcorrenciaAcertoBeforeDelete(platform::db::Dataset &DataSet) override;
    void FormResize(QObject *Sender) override;

    // The invoices and the occurrences (U_ItemFaturamentoNotas.cpp).
    void Q_AcertoNotaFiscalAfterOpen(platform::db::Dataset &DataSet);
    void Q_AcertoNotaFiscalAfterInsert(platform::db::Dataset &DataSet);
    void Q_AcertoNotaFiscalBeforePost(platform::db::Dataset &DataSet);
    // Run by the invoice dialog's save once the row is written, before the commit.
    void Q_AcertoNotaFiscalAfterPost(platform::db::Dataset &DataSet);
    void Q_OcorrenciaAcertoAfterOpen(platform::db::Dataset &DataSet);
    void Q_OcorrenciaAcertoAfterInsert(platform::db::Dataset &DataSet);
    void Q_OcorrenciaAcertoBeforePost(platform::db::Dataset &DataSet);
    void Q_OcorrenciaAcertoAfterPost(platform::db::Dataset &DataSet);
    void DBGrid4ColExit(platform::controls::DBGridColumn *Column);
    void PesquisaOcorrencia();
    void DBGrid4DrawColumnCell(int row, const platform::controls::DBGridColumn &Column,
                               platform::controls::CellStyle &style);
    // The lookups of the invoices' producer invoices and of the occurrence codes.
    static QString SqlPesquisaNotaProdutorAcerto();
    static QString SqlPesquisaOcorrencia();
    // The lookup (F3, word search) of producer invoices, its number column `colunaNumero` under the
    // company's document-number mask while it is open (country 5860); the lookup's own after-open
    // hook (hiding ROWID columns) is put back when it closes.
    static QVariant PesquisaNotasProdutor(platform::Id codigoEmpresa, const QString &colunaNumero, const QString &sql,
                                          int resultado, int padrao, const QString &ordem,
                                          const std::function<void(platform::db::Query &)> &parametros);
    // The number a kind "P" invoice took when it was last stored (-1: none).
    qint64 numeroNotaPropria = -1;

    // The tab "Pagamento" (U_ItemFaturamentoPagamento.cpp).
    void Q_FormaPagamentoAfterOpen(platform::db::Dataset &DataSet) override;
    void Q_FormaPagamentoAfterInsert(platform::db::Dataset &DataSet) override;
    void Q_FormaPagamentoBeforePost(platform::db::Dataset &DataSet) override;
    void Q_FormaPagamentoAfterScroll(platform::db::Dataset &DataSet) override;
    void Q_FormaPagamentoAfterCancel(platform::db::Dataset &DataSet) override;
    void DBGrid2DrawColumnCell(int row, const platform::controls::DBGridColumn &Column,
                               platform::controls::CellStyle &style) override;
    void AjustaColunasPagamento();

    // Early-slaughter incentive and state-fund fees (U_ItemFaturamentoLotes.cpp).
    platform::Currency BuscaValorIncentivoPrecoce(platform::Id vcodigo_empresa, platform::Id vId_Acerto,
                                                  platform::Id vId_Lote_Abate);
    void GeraItemPrecoce(platform::Id vcodigo_empresa, platform::Id vId_Acerto, platform::Id vId_Lote_Abate,
                         platform::Id vSequencialNota, int vComplemento);
    void RetiraIncentivoPrecoce(platform::Id vId_Lote_Abate);
    void CalculaFundepec();
    void CalculaFundeinfra();
    void CalculaFundesa();
    void DesfazFundepec();
    void DesfazFundeinfra();
    void DesfazFundesa();

    // The window and the settlement form brought up to a posting of the settlement: the posting
    // state (the lot no longer pending once the items were written, no lot being added once it
    // completed), the payment lines of the current invoice group (kept on `linha`), the form, and
    // the warnings of mode "N".
    void AposPostagem(const postagem_acerto::Resultado &r, const QVariant &linha);

    // The advances of the invoice `notaEntrada` read again, when the window shows them.
    void AbreAdiantamentosNota(platform::Id notaEntrada);
    // The tab "Adiantamentos" (U_ItemFaturamentoAdiantamentos.cpp): its list's display and
    // after-delete handlers, and close step c, the pending advances (true: the window may close).
    void Q_AdiantamentosNotaEntradaAfterOpen(platform::db::Dataset &DataSet);
    void Q_AdiantamentosNotaEntradaAfterDelete(platform::db::Dataset &DataSet);
    bool VerificaAdiantamentosPendentes();

    // The tab "Devoluções" (U_ItemFaturamentoDevolucoes.cpp): the list's handlers, the grid's
    // column exits and its species lookup.
    void Q_DevolucaoAfterOpen(platform::db::Dataset &DataSet);
    void Q_DevolucaoAfterInsert(platform::db::Dataset &DataSet);
    void Q_DevolucaoBeforePost(platform::db::Dataset &DataSet);
    void Q_DevolucaoAfterPost(platform::db::Dataset &DataSet);
    void DBGrid5ColExit(platform::controls::DBGridColumn *Column);
    void DBGrid5Exit();
    void PesquisaEspecieDevolucao();
    static QString SqlPesquisaEspecieDevolucao();

    // The invoice boxes of a legal entity's settlement, as typed (read by the save checks).
    TNotaPessoaJuridica NotaPessoaJuridica() const;
    // The advance the settlement's entry invoices already hold (only the invoice
    // `vSequencialNotaEntrada` unless it is 0); 0 when there is none.
    static platform::Currency valorAdiantamentoNotaFiscalPessoaJuridica(platform::Id vSequencialNotaEntrada,
                                                                        platform::Id vIdAcerto);

protected:
    explicit TF_ItemFaturamentoDetalhe(QWidget *AOwner = nullptr);

private:
    // The returned-animal tab wired and cleared, its list read again, the inputs of its service,
    // the columns a line's type opens, and the "Financeiro" box locked while lines exist.
    void LigaDevolucoes();
    void DesligaDevolucoes();
    void AbreDevolucoes();
    linhas_devolucao::Contexto ContextoDevolucao() const;
    linhas_devolucao::Linha LinhaDevolucao() const;
    void ColunasDevolucao(bool valor);
    void HabilitaDevolucaoFinanceira();
    // The state-fund fees computed again, a failure of theirs shown without hiding the action's.
    void RecalculaTaxas();
    // The invoices' and occurrences' handlers wired and cleared (U_ItemFaturamentoNotas.cpp).
    void LigaNotasEOcorrencias();
    void DesligaNotasEOcorrencias();
    platform::db::Field &campo(const char *nome) const;
    platform::Id id_acerto() const;
    bool inserindo() const;
    // Being inserted, or saved so far only to link its producer invoices (no lot, no invoice).
    bool acertoNovo() const;
    void HabilitaNotaPessoaJuridica(bool Value);
    void HabilitaNotaComplemento(bool Value);
    void reabre(platform::db::Query &q, const std::function<void(platform::db::Query &)> &bind);
    void habilitaCabecalho(bool Value);
    // The divergence error of the payment forms, shown when the payment tab has lines that
    // diverge: true refuses the command.
    bool RecusaFormaPagamentoDivergente();
    // Runs a fee routine of the settlement, then refreshes the settlement and its payment lines
    // also when the routine fails.
    void RotinaTaxa(const char *rotina);
    void AtualizaAcerto();
    // A parameter of the company's cattle parameters (0 without a row).
    int parametro(const char *nome) const;
    // The invoice selected in the invoice list (0: none), its entry invoice (0: none), and its
    // payment lines opened.
    platform::Id notaFiscalAtual() const;
    platform::Id notaEntradaAtual() const;
    // The state-fund fees computed again: FUNDEPEC, Fundeinfra, Fundesa.
    void CalculaTaxas();
    // The guards of the advance actions (a closed settlement, a settled title, returned animals),
    // which warn themselves: true stops the action.
    bool RecusaAcaoAdiantamento();
    void AbreFormaPagamento();
    // The invoice list's after-scroll: the selected invoice's occurrences, payment lines and advances.
    void Q_AcertoNotaFiscalAfterScroll();
    // Opens the payment-line dialog on a new, the current or the deleted line, as the sender says.
    void EditaLinhaPagamento(QObject *Sender);
    TDialogoPagamento DialogoPagamento() const;
    // The line's accounting item as a ledger account of the billing company (storing rule 7).
    void VerificaContaPagamento(platform::db::Dataset &DataSet, const TDialogoPagamento &d);
    // The lot actions (U_ItemFaturamentoLotes.cpp).
    platform::Id EscolheLote(bool &parar);
    void FinalizaLotes();
    void ZeraValores();
    // The settlement record stored and `acao` (the posting of the record, or a lot action, which
    // posts it) run in one transaction; a failure rolls both back and leaves the record in edit.
    void GravaComAcao(const std::function<void()> &acao);
    // The record stored and posted in the window's posting mode (`pendente` after the post: the
    // record had a change).
    void GravaAcerto();
    // What a posting of the window takes: its state and the form's boxes.
    postagem_acerto::Entrada EntradaPostagem() const;
    // The lot action's inputs.
    lotes_acerto::Entrada EntradaLote(platform::Id lote) const;
    // The settlement's invoice as the window read it (0: none), and the payment line in focus.
    platform::Id notaLida() const;
    QVariant linhaPagamento() const;
    void MostraValores(const lotes_acerto::Valores &v);
};

extern TF_ItemFaturamentoDetalhe *F_ItemFaturamentoDetalhe;
