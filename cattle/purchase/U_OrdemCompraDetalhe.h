#pragma once
// TF_OrdemCompraDetalhe ("Detalhe das Ordens de Compra de Matéria Prima"): one cattle purchase
// order on the current row of the order list's MainTable. The list creates it for one action
// (new, change, delete, a state button) into F_OrdemCompraDetalhe and releases it afterwards;
// the list's `form` tells how it was opened: "O" from the list, "C" to consult (read-only),
// "F" by the billing. While it is shown the lot-price package generates its rows
// (g_gerar_registros), and closing it submits a new modification of the order for approval.
#include "AdiantamentoOrdemCompra.h"
#include "C_OrdemCompraDetalhe.h"
#include "EnvioExterno.h"
#include "MovimentoOrdemCompra.h"
#include "core/Decimal.h"
#include "core/Id.h"

#include <array>
#include <optional>

class QLabel;
class QPushButton;

class TF_OrdemCompra;
class TDadosRomaneioPesagem;
class TRelatorioRomaneioAbate;
class TRelatorioLayoutM;
namespace platform::textprint {
class TextPrinter;
}

// An adviser's commission setting: its commission type, whether the type is a percentage per
// species (1) and whether an item's rate may be changed (1).
struct TComissaoEspecie {
    int idEspecieComissao = 0;
    int utiliza = 0;
    int permite_alterar_aliquota = 0;
};

class TF_OrdemCompraDetalhe : public TCF_OrdemCompraDetalhe {
    Q_OBJECT
public:
    ~TF_OrdemCompraDetalhe() override;

    // Window state.
    // True while the window itself rewrites the row's situation: the list's concurrency check
    // stands aside.
    bool v_atualizando_situacao = false;
    platform::Id v_id_modifica_oc = 0;
    int vAssessorAnterior = 0;
    int gera_faturamento_ordem_compra = 0;
    int digita_funrural_ordem_compra = 0;
    bool digita_comissao = false;
    bool forma_pagamento = false;
    platform::Decimal v_aliquota_funrural; // percent
    QString GuardaEntradaUF, GuardaSaidaUF;
    // The slaughter lot being worked on.
    platform::Id id_lote_abate = 0;
    int liberado_faturamento = 0;
    QString tipo_peso_precos = QStringLiteral("M");
    platform::Decimal peso_inicial;
    int quantidade_inicial = 0;
    int quantidade_anterior = 0;
    platform::Currency total_lote_abate_preco;
    int permite_alterar_precos_lote = 0;
    int login_alteracao_LoteAbatePreco = 0;
    bool vLiberandoFaturamento = false;
    // The lot printouts and weighing slips: the order's slaughter date and the first and last
    // carcass weighing (ID_CARCACA_PESAGEM) of the slip being printed.
    QDateTime data_abate;
    platform::Id primeira_cabeca = 0;
    platform::Id ultima_cabeca = 0;
    // The dot-matrix printer of the slips and the datasets they are printed from (its
    // Q_Principal is the focused lot's carcass list).
    platform::textprint::TextPrinter *RDprint1 = nullptr;
    TDadosRomaneioPesagem *DadosRomaneio = nullptr;
    // The slaughter-slip reports of layouts H and M, made when first previewed.
    TRelatorioRomaneioAbate *RelatorioRomaneioAbate = nullptr;
    TRelatorioLayoutM *RelatorioLayoutM = nullptr;

    // Parameter sources and the window's own queries.
    platform::db::Query *Q_Parametros;
    platform::db::Query *Q_Funcionario;
    platform::db::Query *Q_Roteiro;
    platform::db::DataSource *DS_Roteiro;
    platform::db::Query *Q_LoteAbate;
    platform::db::DataSource *DS_LoteAbate;
    platform::db::Query *Q_GuiaRecolhimento;
    platform::db::DataSource *DS_GuiaRecolhimento;

    // The list whose row the window edits (F_OrdemCompra when the window was made).
    TF_OrdemCompra *Lista() const;
    // The mode in which the list opened the window: "O", "C" or "F".
    QString Modo() const;

    // The situation stored for the order (the row's situation when no row is stored).
    QString situacao_ordem_compra();
    // Applies ATIVA_ALCADA_COMPRA: outside PE the items and payment forms are locked.
    void AplicaAlcadaCompra();
    void HabilitaBotoesLote();
    void HabilitaDespesaAcessoria();
    void AtualizaComissaoItens();
    // The include button of the items.
    bool habilitaBotaoInclui();
    // The sales-contract value in the contract currency's mask.
    QString ValorContratoGetText(const QVariant &valor, const QString &mascara) const;
    // Switches the lot-price package's row generation for this connection.
    void DefineGerarRegistros(int valor);
    // Every control but the exit button disabled, the grids' pop-up items off and the four
    // controls of a consultation off.
    void SomenteConsulta();
    // The divergent-weights question at close; true when a lot was updated.
    bool AtualizaPesosDivergentes();

    // The state operations on the row of M_Table (the list's query) (U_OrdemCompraMaquinaEstados.cpp):
    // the move, or its undo when the order already is in the target situation, by the order
    // package. True when a move ran, false when the user answered No; a refused precondition
    // shows its message and raises the silent abort.
    bool Fechar(platform::db::Query &M_Table);
    bool Cancelar(platform::db::Query &M_Table);
    bool Calcular(platform::db::Query &M_Table);
    // With the approval document sent to the webhook service after the commit: a refusal of the
    // service undoes the approval, and a withdrawal takes effect when the service accepts it.
    bool Aprovar(platform::db::Query &M_Table);
    // The state buttons, their glyphs and hints and the editing controls by the situation.
    void AtivaBotoes(platform::db::Query &M_Table);
    void AtivaBotoes();
    // The order's first lot (by number) has been released to billing.
    bool LoteDaOrdemLiberado(const QVariant &ordem);
    // The discount table's include and alter buttons for a received order opened by the billing:
    // only with the user's discount-table right and while no lot has been released to billing.
    void HabilitaTabelaDescontoPorDireito();
    // Writes the stored situation into the list's row and saves it (situation flag set).
    void AtualizaSituacao();
    // With order approval on: the header's adviser, rancher, property and responsible codes.
    void HabilitaCabecalho(bool habilita);
    // With the monitoring integration and its number required, a blank TAC number refuses.
    bool ValidaNumeroMonitoramentoTac();
    // What the webhook service answered of the order's last approval move, and the button that
    // sends a document without an answer again.
    QLabel *Label_Integracao = nullptr;
    QPushButton *btnReenviar = nullptr;
    void btnReenviarClick(QObject *Sender);
    void MostraSituacaoServico();
    // Sends an approval document off the window's thread; the answer comes back to this window
    // while it is shown, otherwise to the list.
    void AcompanhaEnvio(qint64 idEnvio);
    // The answer of the service for the order's row: the row shows what is stored, and a
    // refusal or a missing answer is said.
    static void MostraResposta(const envio_externo::Envio &envio);
    void FormActivate(QObject *Sender) override;
    // The registry's answer for the save's checks, asked before its transaction (no call to an
    // outside service is made inside one).
    void AntesDaTransacao() override;
    // An item's save with the order's pending change and the totals and instalments it moves,
    // as one transaction.
    void GravaItemComOrdem(const std::function<void()> &gravaItem);
    // The right to change an item's negotiated value and term: no active settlement, the session
    // user's own login and the employee's right.
    virtual bool ValidaAlteracaoValorNegociado();
    // Opens a modification of an approved order (the protected block of "&Modificar").
    void HabilitaModificacao();
    // The approver's login: true only when the password of the session's own user was typed.
    static bool ConfirmaLoginUsuarioSessao(QWidget *owner);

    // The state tool bar.
    platform::controls::ToolBar *ToolBar2 = nullptr;
    platform::controls::SpeedButton *SpeedButton25 = nullptr;
    platform::controls::SpeedButton *SpeedButton28 = nullptr;
    platform::controls::SpeedButton *SpeedButton38 = nullptr;
    platform::controls::SpeedButton *btnModificar = nullptr;
    platform::controls::SpeedButton *btnCalcularAcerto_OLD = nullptr;
    virtual void SpeedButton25Click(QObject *Sender);
    virtual void SpeedButton28Click(QObject *Sender);
    virtual void SpeedButton38Click(QObject *Sender);
    virtual void btnModificarClick(QObject *Sender);

    // Members of the order's other parts; each runs its part's rule.
    void AtivaEntidade(int codigo);
    void atualizaAliquotaFunrural();
    void RegraTipoFrete();
    void AtualizaResponsavelAbate();
    void VerificaCartaoAssinatura();
    // The monitoring integration (OrdemCompraDetalheMonitoramento.cpp): the TAC panels, the page
    // "Monitoramento" and its requests by the company's parameter, the TAC edits open only in PE.
    void AtivaMonitoramento();
    // The captions of the two request buttons by the current request.
    void AtualizaBotoesMonitoramento();
    void AtivaQuery();
    void DigitaValorComissao();
    // The commission setting of the adviser with this entity code (none for a blank code).
    TComissaoEspecie ComissaoEspecie(const QString &codigoAssessor);
    // The rate of a per-species commission type for a species; raises when it has none.
    platform::Decimal aliquotaComissaoEspecie(int idTipoComissao, int idEspecieGado);
    void AbreFormasPagamento();
    void AbreContratoVenda();
    void AbreTabelaDesconto();
    // The receiving-order link state; true when a released lot froze it (warned with `avisa`).
    bool AtualizaVinculoRecebimento(bool avisa);
    bool AgruparPorIdade();
    void liberaDadosNegociacao(bool libera);
    void HabilitaNegociacaoMercadoFuturo(bool AHabilitar);
    void Ativa_Adiantamento();
    void AbreContasBancarias();
    void AbrePrecoOriginacao();

    // The header's lookups: the statement of each, and a chosen value runs the edit's exit rule.
    static QString SqlPesquisaEntidade(int codigoTipo, bool soPecuaristas);
    static QString SqlPesquisaPropriedade();
    static QString SqlPesquisaResponsavel();
    static QString SqlPesquisaMoeda();
    static QString SqlPesquisaTransportadora();
    static QString SqlPesquisaComprador();
    static QString SqlPesquisaProcedencia();
    static QString SqlCartaoAssinatura();
    // Where the rancher's signature card is written to be opened: a folder of the user's own,
    // under the file-name part of the stored name only.
    static QString PastaCartaoAssinatura();
    static QString CaminhoCartaoAssinatura(const QString &nomeGravado);
    // Writes the rancher's card into that folder and opens it with the desktop's program.
    void AbreCartaoAssinatura();
    // The entity is related to the entity type of that code (6 adviser, 5 owner).
    bool EntidadeDoTipo(const QVariant &idEntidade, int codigoTipo);
    // Every item of the order takes the price-list value of the order's state and its species.
    void AtualizaValorPauta();

    // ---- Socio-environmental monitoring of the order's properties --------------------------------
    // The order's requests (and those made outside an order for its properties), newest first,
    // and the monitoring rows sharing the current request's TAC number (read while the page shows).
    platform::db::Query *Q_OrdemCompraMonitoramento = nullptr;
    platform::db::DataSource *DS_OrdemCompraMonitoramento = nullptr;
    platform::db::Query *Q_Monitoramento = nullptr;
    platform::db::DataSource *DS_Monitoramento = nullptr;
    // The request handler of btnIntegracaoNicePlanet, btnSolicitacaoReceb and bNovaSolicitacao:
    // the newest open request of the button's property is consulted, otherwise a new one is asked
    // with the priority dialog. The service is called after the commit, off the window's thread;
    // its answer is stored when it comes and the page shows it.
    virtual void btnIntegracaoNicePlanetClick(QObject *Sender);
    // Consults the current request, and its TAC number goes into the order.
    virtual void btnAtualizaSolicitacaoClick(QObject *Sender);
    // True while a request of this window waits for the service's answer.
    bool SolicitacaoEmAndamento() const { return m_solicitacaoEmAndamento; }

    // ---- What is bought, how it is paid and the order's carcass discounts ----------------------
    // The items ("&Itens"): one row per species bought; the dialog TF_OrdemCompraItens edits them.
    platform::db::Query *Q_ItemOrdemCompra = nullptr;
    platform::db::DataSource *DS_ItemOrdemCompra = nullptr;
    platform::db::UpdateSQL *UDT_ItemOrdemCompra = nullptr;
    QLabel *Label_TotalCompra = nullptr;
    platform::controls::DBText *DBText_Cabeca = nullptr;
    platform::controls::DBText *DBText_TotalCompra = nullptr;
    QLabel *Label_ValorComissao = nullptr;
    platform::controls::DBEdit *DBEdit_ValorComissao = nullptr;
    // The sales contracts linked to the order (read, never shown).
    platform::db::Query *Q_ContratoVenda = nullptr;
    platform::db::UpdateSQL *UDT_ContratoVenda = nullptr;
    // The payment forms ("Forma de Pagamento"), edited in their grid and written row by row.
    platform::db::Query *Q_FormaPagamento = nullptr;
    platform::db::DataSource *DS_FormaPagamento = nullptr;
    platform::db::UpdateSQL *UDT_FormaPagamento = nullptr;
    Deferred<platform::controls::SpeedButton> btnDisponibilidadeCaixa{PaginaFormaPagamento};
    // The order's discount table ("&Tabela de Descontos"), its page made when first shown or used.
    platform::db::Query *Q_TabelaDesconto = nullptr;
    platform::db::DataSource *DS_TabelaDesconto = nullptr;
    platform::db::UpdateSQL *UDT_TabelaDesconto = nullptr;
    Deferred<platform::controls::DBGrid> tbvTabelaDesconto{PaginaTabelaDescontos};
    Deferred<platform::controls::SpeedButton> btnIncluirTabelaDesconto{PaginaTabelaDescontos},
        btnAlterarTabelaDesconto{PaginaTabelaDescontos};
    // Enables or disables the table's include and alter buttons; a page not made yet takes the
    // last state asked for when it is made.
    void HabilitaBotoesDesconto(bool habilita);

    // Add, change and delete an item (the item buttons and the tab's pop-up items).
    virtual void btnIncluiItemClick(QObject *Sender);
    virtual void btnAlteraItemClick(QObject *Sender);
    virtual void btnExcluiItemClick(QObject *Sender);
    // Shows or hides the order's commission value; enables it only while it is shown.
    void HabilitaValorComissao(bool habilita);
    // The order's heads, value, price-list total, ICMS and Funrural from its items, into the
    // order row; then every payment form's instalment.
    void CalculaTotais();
    // CalculaTotais, and the order row written with them (in the item's transaction).
    void GravaTotais();
    // Keeps the order's discount table in step with the species bought (inside the caller's
    // transaction when one is active).
    void IncluiDescontoEspecie(const QVariant &id_ordem_compra_gado, const QVariant &id_especie_gado,
                               const QVariant &codigo_empresa);
    void RemoveDescontoEspecie(const QVariant &id_item_ordem_compra_gado, const QVariant &id_ordem_compra_gado,
                               const QVariant &id_especie_gado, const QVariant &codigo_empresa);
    // The slaughter lots' negotiation allows changing the items (every call passes until the
    // lots bring their rule).
    bool validarLoteEncerradoComNegociacaoOC();
    virtual void Q_ItemOrdemCompraBeforePost(platform::db::Dataset &DataSet);
    virtual void Q_ItemOrdemCompraBeforeDelete(platform::db::Dataset &DataSet);
    // The price checks of an item by the company's parameters; each sets the item's situation or
    // refuses the item with its message.
    void ValidaCotaItem();
    void ValidaPrecoOriginacaoItem();
    void ValidaPrecoNegociadoItem();

    // Payment forms.
    virtual void btnIncluiFormaPagamentoClick(QObject *Sender);
    virtual void btnExcluiFormaPagamentoClick(QObject *Sender);
    virtual void btnDisponibilidadeCaixaClick(QObject *Sender);
    // The term chosen with the code column's button, or typed into it.
    void EscolheFormaPagamento(const QVariant &codigo, bool atualizaCaixa);
    void EscolheEspecieTitulo(const QVariant &codigo);
    void AtualizaCaixaParcela();
    void GravaValoresParcelas();
    virtual void pageControlItensChange(int index);
    virtual void Q_FormaPagamentoBeforePost(platform::db::Dataset &DataSet);
    virtual void Q_FormaPagamentoAfterPost(platform::db::Dataset &DataSet);

    // Discount table.
    virtual void btnIncluirTabelaDescontoClick(QObject *Sender);
    virtual void btnAlterarTabelaDescontoClick(QObject *Sender);

    // The order's negotiated price of a species (none when the order does not negotiate it).
    struct PrecoNegociadoEspecie {
        platform::Currency valorTabela, valorNegociado, margem;
    };
    std::optional<PrecoNegociadoEspecie> PrecoNegociado(const QVariant &id_especie_gado);
    // What the item dialog reads of the order and of the company's parameters.
    platform::db::Query &OrdemCompra() const { return Ordem(); }
    int ParametroCompraItem(const char *coluna) const { return ParametroCompraInt(coluna); }
    int ParametroEmpresaItem(const char *coluna) const { return ParametroInt(coluna); }
    QString ParametroCompraTexto(const char *coluna) const;

private:
    void LigaMonitoramento();
    void MontaPaginaMonitoramento();
    void AbreSolicitacoes();
    void AbreMonitoramentoAtual();
    void GravaClausulaPropriedades();
    bool PedeMonitoramento(QObject *Sender);
    void FimSolicitacao(platform::Id manterSolicitacao);
    void NumeroTacNaOrdem(const char *campo, const QString &numero);
    bool m_solicitacaoEmAndamento = false;
    // The priority dialog of the requests has been made for this window.
    bool m_prioridadeCriada = false;
    // The order and properties the requests were last read for (a show reads them once).
    QString m_solicitacoesLidas;
    void LigaItens();
    void LigaFormasPagamento();
    // The payment forms' page, made when first shown or used, with the grid's pop-up menu.
    void MontaPaginaFormaPagamento(platform::controls::PopupMenu *menu);
    // Shows or hides the grid's cash columns, enables the include and delete buttons and locks the
    // grid (an empty state leaves that one as it is); a page not made yet takes them when it is made.
    void ColunasCaixa(bool alcada);
    void TravaFormasPagamento(std::optional<bool> botoes, std::optional<bool> grade);
    void LigaTabelaDesconto();
    void MontaPaginaTabelaDesconto();
    std::optional<bool> m_botoesDescontoHabilitados;
    void DesligaItensPagamentoDescontos();
    // A query of this window whose edits are kept in a cache written by its own update object.
    platform::db::Query *ConsultaGravavel(const char *nome, const char *sql, platform::db::UpdateSQL *&udt,
                                          platform::db::DataSource **ds = nullptr);
    void CopiaCamposItem();
    void DefineSituacaoItem(const QString &situacao, const QString &descricao);
    void TresFaixas(platform::Currency base, platform::Currency margem);

public:
    // Handlers.
    virtual void DBEdit_CodigoAssessorExit(QObject *Sender);
    virtual void DBEdit_CodigoPecuaristaExit(QObject *Sender);
    virtual void DBEdit_PropriedadeExit(QObject *Sender);
    virtual void DBEdit_CodigoResponsavelExit(QObject *Sender);
    virtual void DBEdit7Exit(QObject *Sender);
    virtual void DBEdit_MoedaExit(QObject *Sender);
    virtual void DBEdt_ProcedenciaExit(QObject *Sender);
    virtual void edtPecuaristaRecebExit(QObject *Sender);
    virtual void edtPropriedadeRecebExit(QObject *Sender);
    virtual void DBEdit_TransportadoraExit(QObject *Sender);
    virtual void DBEdit_PrazoNegociadoExit(QObject *Sender);
    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    // The statements the show reads, with the values it reads them with, to send ahead at once;
    // those of the window's other units by their texts.
    QList<platform::db::Database::Statement> LeiturasDaAbertura();
    static QString SqlAtivaEntidade();
    static QString SqlAliquotaFunrural();
    static QString SqlLoteLiberado();
    void FormClose(QObject *Sender, platform::ui::CloseAction &Action) override;
    void FormDestroy(QObject *Sender) override;
    void FormKeyPress(QObject *Sender, QChar &Key) override;
    void B_NovoClick(QObject *Sender) override;
    void B_GravaClick(QObject *Sender) override;
    void B_SairClick(QObject *Sender) override;
    // "Visualizar Tudo": after a confirmed billing login the weighing-generation button shows or hides.
    virtual void VisualizarTudo1Click(QObject *Sender);
    // The lot's buttons (U_OrdemCompraLoteBotoes.cpp). Each first writes a lot row and a price row
    // still being edited; a refused row ends the action.
    // The weighing slip of the layout configured in LAYOUT_ROMANEIO_ORDEM_COMPRA.
    virtual void btnImprimeRomaneioClick(QObject *Sender);
    // "Gera Pesagem das Carcaças" for the focused lot, then its prices and buttons again.
    virtual void btnGeraPesagemClick(QObject *Sender);
    virtual void btnReclassificacaoClick(QObject *Sender);
    // The order's settlements.
    virtual void btnAcertoClick(QObject *Sender);
    void PostaEdicoesLote();
    void btnImprimeAcertoClick(QObject *Sender);
    virtual void PageControl1Change(int index);
    virtual void PageControl2Change(int index);

    // ---- The slaughter lots page (U_OrdemCompraLotes.cpp, U_OrdemCompraLotePrecos.cpp,
    // U_OrdemCompraNegociacao.cpp, U_OrdemCompraLiberaFaturamento.cpp) ----
    platform::db::UpdateSQL *Upd_LoteAbate;
    platform::db::Query *Q_LoteAbatePreco;
    platform::db::DataSource *DS_LoteAbatePreco;
    platform::db::UpdateSQL *Upd_LoteAbatePreco;
    platform::db::Query *Q_TotalLoteAbatePreco, *Q_TotalLAPreco, *Q_AdiantamentoAcerto, *Q_PesagemCarcaca,
        *Q_RetornaPesagens, *Q_EspecieGado, *Q_EspeciePauta, *Q_Recebimento, *Q_GadoRecebido, *QNegociacaoEspecie,
        *Q_LoteAbateNegociacao, *Q_TotaisNegociacaoPesoVivo;
    platform::db::DataSource *DS_EspecieGado, *DS_EspeciePauta, *DS_Recebimento, *DS_GadoRecebido,
        *DS_NegociacaoEspecie, *DS_LoteAbateNegociacao;
    platform::db::UpdateSQL *Upd_NegociacaoEspecie, *Upd_LoteAbateNegociacao;
    // The lot whose prices are open, the weight type they show ("M" or "V").
    QString TipoPesoPrecos() const;
    bool PesoMorto() const;
    bool PorArroba() const;
    bool LoteLiberado();
    void MontaLotes();
    void MontaGradeLotes(platform::controls::PopupMenu *menu);
    void MontaPrecos();
    void MontaGradePrecos();
    void MontaNegociacao();
    void AbrePrecos();
    void AbreTotaisLote();
    void DBGrid_LotesChange();
    // The lot button state; `liberaNegociacao` false leaves the order's negotiation data as they
    // are where a closable lot not released would unlock them.
    void EstadoBotoesLote(bool liberaNegociacao = true);
    void Q_LoteAbateAfterPost();
    void ReprocessaSaldo();
    void btnCancelaLoteClick(QObject *Sender);
    void btnRetornaLoteClick(QObject *Sender);
    void btnDetalheLoteClick(QObject *Sender);
    // Whether a first lot may be made for the order here (neither received cattle nor a lot);
    // otherwise its box, titled "Atenção", says why.
    bool LancarLoteAbatePreco(platform::Id v_idOrdemCompraGado);
    // The production line of an order, which its slaughter schedule shows.
    platform::Id LinhaProducaoOrdem(platform::Id idOrdemCompra);
    // The order's lots read again (the schedule deleted one).
    void ReabreLotes() { AbreLotes(); }
    void AbreRecebimentos();
    void DBEdit_OrdemRecebimentoExit(QObject *Sender);
    void btnPesquisaOrdemRecebimentoClick(QObject *Sender);
    void btnVincularRecebimentoClick(QObject *Sender);
    void RG_TipoAbateClick();
    void PageControl4Change(int index);
    void btnAlteraPrecosClick(QObject *Sender);
    void RegrasColunasPreco(bool inicio);
    void AtualizaPesoLiquido();
    platform::Decimal CalculaFunruralPreco();
    void Q_LoteAbatePrecoBeforePost();
    void Q_LoteAbatePrecoAfterPost();
    void PostaPrecoPendente();
    void RG_NegociacaoClick();
    void QNegociacaoEspecieBeforePost();
    void btnAlteraPrecoNegociadoClick(QObject *Sender);
    void Q_LoteAbateNegociacaoBeforePost();
    void Q_LoteAbateNegociacaoAfterPost();
    void AtualizaTotaisPesoVivo();
    // The edits of the live-weight page the clerk types in (the page made when first shown or used).
    std::array<platform::controls::DBEdit *, 4> PesoVivoEditaveis() const;
    void RG_TipoFreteClick();
    void btnLiberaFaturamentoClick(QObject *Sender);
    void LiberaFaturamento();
    bool ValidaCotaPrecosLote();

    // ---- The order's advances (OrdemCompraDetalheAdiantamentos.cpp) and the payee bank accounts
    // (OrdemCompraDetalheContasBancarias.cpp) ----
    platform::db::Query *Q_Adiantamento = nullptr;
    platform::db::DataSource *DS_Adiantamento = nullptr;
    platform::db::Query *Q_Total_Adiantamento = nullptr;
    platform::db::DataSource *DS_Total_Adiantamento = nullptr;
    Deferred<platform::controls::DBGrid> DBGrid15{PaginaAdiantamentos};
    Deferred<platform::controls::DBText> DBText_TotalAdiantado{PaginaAdiantamentos},
        DBText_TotalDeduzir{PaginaAdiantamentos};
    Deferred<platform::controls::SpeedButton> SpeedButton18{PaginaAdiantamentos}, SpeedButton19{PaginaAdiantamentos},
        SpeedButton20{PaginaAdiantamentos};
    Deferred<platform::controls::SpeedButton> SpeedButton7{PaginaAdiantamentos}, SpeedButton8{PaginaAdiantamentos};
    Deferred<platform::controls::MenuItem> Adiciona2{PaginaAdiantamentos}, Modifica2{PaginaAdiantamentos},
        Exclui2{PaginaAdiantamentos};
    // Add, change and delete (the three buttons, their pop-up items and the grid's double click);
    // the advances are read again afterwards, also after an error.
    void AdiantamentoClick(QObject *Sender);
    // The advance's payable title: a new one handed over to the payables, or the one it has.
    void SpeedButton7Click(QObject *Sender);
    // The receipt of the focused advance.
    void SpeedButton8Click(QObject *Sender);
    // The focused advance as its service takes it.
    adiantamento_ordem_compra::Entrada EntradaAdiantamento(bool atualizaFornecedor, const QString &tipoFavorecido);
    // False when the rancher's register has this account marked inactive.
    bool ValidaContaFavorecido(const QVariant &CodEntidade, const QVariant &Banco, const QString &Agencia,
                               const QString &Conta);

    platform::db::Query *Q_AcertoContasBancarias = nullptr;
    platform::db::DataSource *DS_AcertoContasBancarias = nullptr;
    Deferred<platform::controls::DBGrid> DBGrid_ContasBancarias{PaginaContasBancarias};
    Deferred<platform::controls::SpeedButton> btn_NovoContaBancaria{PaginaContasBancarias},
        btn_ExcluiContaBancaria{PaginaContasBancarias};
    void btn_NovoContaBancariaClick(QObject *Sender);
    void btn_ExcluiContaBancariaClick(QObject *Sender);
    // The new link's defaults (after insert).
    void NovoVinculoConta();

protected:
    explicit TF_OrdemCompraDetalhe(QWidget *AOwner = nullptr);
    // The show's reads go to the server before the window is laid out; FormShow takes them.
    void aboutToShow() override;
    void showEvent(QShowEvent *e) override;

private:
    void LigaAdiantamentos();
    void MontaPaginaAdiantamentos();
    void CriaDialogoAdiantamento();
    void ExecutaAdiantamento(QObject *Sender);
    void AtualizaDicaTitulo();
    void NovoAdiantamento();
    bool m_adiantamentoNovo = false;
    void LigaContasBancarias();
    void MontaPaginaContasBancarias();
    platform::db::Query &Ordem() const;
    platform::db::Query *ParametroCompra() const;
    int ParametroCompraInt(const char *coluna) const;
    int ParametroInt(const char *coluna) const;
    bool OrdemEmEdicao() const;
    void AbreParametros();
    void DefineVisibilidadePaginas();
    void AbreLotes();
    bool LoteComAcertoEncerrado();
    void PostaPendentes();
    void GeraAprovacaoModificacao();
    void ReabreLista();
    void SituacaoDaOrdem(const QString &descricao);
    void ChavesDeLeitura(bool libera);
    void PreencheComprador();
    void AplicaPermissaoLotes();
    void ColunaLote(const char *campo, bool visivel);
    void ColunaValorNegociado(bool editavel);
    void AplicaTravasAprovacao(const QString &situacao);
    void VerificaPecuarista();
    bool TemAcertoAtivo();
    bool m_mostrando = false;
    // the connection aboutToShow sent the show's reads on, for the FormShow that follows
    platform::db::Database *m_leiturasEnviadas = nullptr;
    // The entity AtivaEntidade found (id Null when none).
    struct {
        QVariant id;
        QString nome;
    } m_entidade;
    void LigaCabecalho();
    void CriaBarraEstados();
    // Writes `altera` into the row and saves it with the situation flag set.
    void GravaNaLinha(const std::function<void()> &altera);
    // The state moves through their service: the question, then the move and the row's situation
    // in one transaction, then the approval document sent.
    bool Movimenta(movimento_ordem_compra::Movimento movimento, platform::db::Query &M_Table);
    void MostraRecusa(const movimento_ordem_compra::Recusa &recusa);
    bool ExigeNumeroTac() const;
    platform::controls::DBEdit *EditNumeroTac() const;
    QString NumeroTacDigitado() const;
    void FocaNumeroTac();
    static void RespostaDaAprovacao(QObject *dono, const envio_externo::Envio &envio);
    void AoResponderServico(const envio_externo::Envio &envio);
    void MostraSituacaoArmazenada();
    QList<envio_externo::Envio> m_respostasServico;
    qint64 m_envioAtual = 0;
    void TravasAprovacao();
    void LigaProcedencia();
    void LigaRecebimento();
    void MontaPaginaRecebimento();
    void LigaBotoesLote();
    // The owner's property, not blocked: otherwise its message and the edit takes the focus.
    bool AceitaPropriedade(const QVariant &idProprietario, const QVariant &idPropriedade, QWidget *edit);
    void PesquisaCabecalho(platform::controls::DBEdit *Edit, const QString &Sql, const char *Campo,
                           const std::function<void(platform::db::Query &)> &Parametros = {});
    void PesquisaComprador();
};

extern TF_OrdemCompraDetalhe *F_OrdemCompraDetalhe;
