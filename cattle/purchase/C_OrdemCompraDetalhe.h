#pragma once
// TCF_OrdemCompraDetalhe ("Detalhe das Ordens de Compra de Gado"): the controls of a purchase
// order's detail window, bound to the order list's record (F_OrdemCompra->DS_MainTable). The
// upper header (adviser, rancher, property, city, distances, CAR, coordinates, route, who
// slaughters), the lower header (number, buyer, opening, closing, situation, approval, validity)
// and the main page control with its tabs. The window's behaviour lives in TF_OrdemCompraDetalhe.
#include "C_DetailGrid5.h"
#include "ui/LayoutBuilder.h"

#include <QLabel>

class QCheckBox;
class QGroupBox;
class QTabWidget;

namespace platform::controls {
class DBCheckBox;
class DBDateEdit;
class DBEdit;
class DBGrid;
class DBMemo;
class DBRadioGroup;
class DBText;
} // namespace platform::controls

class TCF_OrdemCompraDetalhe : public TF_DetailGrid5 {
    Q_OBJECT
public:
    ~TCF_OrdemCompraDetalhe() override;

    // The list's record (null while no list exists).
    platform::db::DataSource *DS_Ordem = nullptr;

    // The pages whose components are made when first shown or used (a `Deferred` member of theirs).
    template <class T>
    using Deferred = platform::ui::layout::Deferred<T>;
    platform::ui::layout::DeferredPage PaginaPrecosNegociados, PaginaPesoVivoLote, PaginaAdiantamentos,
        PaginaRecebimento, PaginaContasBancarias, PaginaObservacao, PaginaMonitoramento, PaginaGuiaIcms,
        PaginaTabelaDescontos, PaginaTransporte, PaginaPesoVivo, PaginaPropriedadeRecebimento, PaginaApiIntegracao,
        PaginaFormaPagamento, PaginaGradeLotes, PaginaGradePrecos;
    // Makes every deferred page (before a rule that walks all of the window's controls).
    void ConstroiPaginas();

    // Upper header.
    QWidget *Panel_Cabecalho;
    platform::controls::DBEdit *DBEdit_CodigoAssessor;
    platform::controls::SpeedButton *btnAssessor;
    platform::controls::DBText *DBText_Assessor;
    platform::controls::DBEdit *DBEdit_CodigoPecuarista;
    platform::controls::SpeedButton *btnPecuarista;
    platform::controls::DBText *DBText_Pecuarista;
    platform::controls::DBEdit *DBEdit_Propriedade;
    platform::controls::SpeedButton *btnPropriedade;
    platform::controls::DBText *DBText_Propriedade;
    platform::controls::DBText *DBText_Cidade;
    platform::controls::DBText *DBText_UF;
    platform::controls::DBText *DBText_DistanciaTerra;
    platform::controls::DBText *DBText_DistanciaAsfalto;
    platform::controls::DBText *DBText_DistanciaTotal;
    QLabel *Label_CAR;
    platform::controls::DBText *DBText_CAR;
    platform::controls::DBText *DBText_Latitude;
    platform::controls::DBText *DBText_Longitude;
    platform::controls::DBEdit *DBEdit_CodigoResponsavel;
    platform::controls::SpeedButton *btnResponsavel;
    platform::controls::DBText *DBText_Responsavel;
    platform::controls::DBMemo *DBMemo_Roteiro;
    // The origin of the cattle and the rancher's signature card.
    platform::controls::DBEdit *DBEdt_Procedencia;
    platform::controls::SpeedButton *b_destino_abate;
    platform::controls::DBText *DBText_Procedencia;
    QWidget *pnlCartaoAssinatura;
    QLabel *lblCartaoAssinatura;
    platform::controls::SpeedButton *bVisualizarCartaoAssinatura = nullptr;
    // The buyer panel.
    QWidget *Panel5;
    platform::controls::DBEdit *DBEdit7;
    platform::controls::SpeedButton *SpeedButton14;
    platform::controls::DBText *DBText26;

    // Lower header.
    QWidget *Panel_Rodape;
    platform::controls::DBText *DBText_Numero;
    platform::controls::DBText *DBText_Comprador;
    platform::controls::DBText *DBText_Abertura;
    platform::controls::DBText *DBText_Fechamento;
    platform::controls::DBText *DBText_Situacao;
    platform::controls::DBText *DBText_Aprovacao;
    QLabel *Label_Validade;
    platform::controls::DBText *DBText_Validade;

    // Main page control.
    QTabWidget *PageControl1;
    QWidget *TabNegociacao, *TabAdiantamentos, *TabRecebimento, *TabLotesAbate, *TabContasBancarias, *TabApiIntegracao,
        *TabObservacao, *TabMonitoramento, *TabGuiaIcms;

    // "Negociação": inner pages.
    QTabWidget *PageControl2;
    QWidget *TabGeral, *TabPesoVivo, *TabPropriedadeRecebimento, *TabPesoVivoLote;
    // The rancher and property at which the cattle are received.
    Deferred<platform::controls::DBEdit> edtPecuaristaReceb{PaginaPropriedadeRecebimento};
    Deferred<platform::controls::SpeedButton> btnPecuaristaReceb{PaginaPropriedadeRecebimento};
    Deferred<platform::controls::DBText> DBText_PecuaristaReceb{PaginaPropriedadeRecebimento};
    Deferred<platform::controls::DBEdit> edtPropriedadeReceb{PaginaPropriedadeRecebimento};
    Deferred<platform::controls::SpeedButton> btnPropriedadeReceb{PaginaPropriedadeRecebimento};
    Deferred<platform::controls::DBText> DBText_PropriedadeReceb{PaginaPropriedadeRecebimento};
    // The monitoring (TAC) numbers of the order's property ("Geral") and of the receiving
    // property, each with its request button; shown with the monitoring integration.
    QWidget *pnlMonitoramentoTac;
    platform::controls::DBEdit *edtNumeroMonitoramentoTac;
    platform::controls::SpeedButton *btnIntegracaoNicePlanet;
    Deferred<QWidget> pnlMonitoramentoTacReceb{PaginaPropriedadeRecebimento};
    Deferred<platform::controls::DBEdit> edtNumeroMonitTacReceb{PaginaPropriedadeRecebimento};
    Deferred<platform::controls::SpeedButton> btnSolicitacaoReceb{PaginaPropriedadeRecebimento};
    platform::controls::DBDateEdit *DBDateEdit_Embarque;
    platform::controls::DBDateEdit *DBDateEdit_Abate;
    platform::controls::DBRadioGroup *RG_TipoAbate;
    platform::controls::DBCheckBox *CB_PesarBalanca;
    platform::controls::DBRadioGroup *RG_Negociacao;
    platform::controls::DBCheckBox *CB_Funrural;
    platform::controls::DBCheckBox *CB_Rastreado;
    platform::controls::DBCheckBox *CB_CompraTransferencia;
    platform::controls::DBCheckBox *CB_ProgramaBonus;
    platform::controls::DBCheckBox *CB_DesconsideraDespesa;
    platform::controls::DBCheckBox *CB_EtiquetaCouro;
    platform::controls::DBEdit *DBEdit_Moeda;
    platform::controls::SpeedButton *btnMoeda;
    platform::controls::DBText *DBText_Moeda;
    platform::controls::DBRadioGroup *RG_TipoFrete;
    platform::controls::DBEdit *DBEdit_Transportadora;
    platform::controls::SpeedButton *btnTransportadora;
    platform::controls::DBText *DBText_Transportadora;
    QGroupBox *GB_MercadoFuturo;
    platform::controls::DBCheckBox *CB_MercadoFuturo;
    platform::controls::DBText *DBText_SituacaoMercadoFuturo;
    QWidget *Panel_OrdemRecebimento;
    platform::controls::DBText *DBText_OrdemRecebimento;
    QWidget *Panel_PrazoNegociado;
    platform::controls::DBEdit *DBEdit_PrazoNegociado;

    // "Negociação": item pages.
    QTabWidget *PageControl3;
    QWidget *TabPrecosNegociados, *TabItens, *TabFormaPagamento, *TabTransporte, *TabTabelaDescontos;
    platform::controls::DBGrid *DBGrid_Itens;
    platform::controls::SpeedButton *btnIncluiItem;
    platform::controls::SpeedButton *btnAlteraItem;
    platform::controls::SpeedButton *btnExcluiItem;
    platform::controls::SpeedButton *btnAlteraPrecoNegociado;
    Deferred<platform::controls::DBGrid> DBGrid_FormaPagamento{PaginaFormaPagamento};
    Deferred<platform::controls::SpeedButton> btnIncluiFormaPagamento{PaginaFormaPagamento},
        btnExcluiFormaPagamento{PaginaFormaPagamento};
    Deferred<platform::controls::DBEdit> DBEdit_QuantidadeCaminhao{PaginaTransporte}, DBEdit_KmFrete{PaginaTransporte},
        DBEdit_ValorFrete{PaginaTransporte};

    // Totals below the item pages.
    QWidget *Panel_Totais;
    QLabel *Label_ValorTotal;
    platform::controls::DBText *DBText_ValorTotal;
    QLabel *Label_ValorLiquido;
    QLabel *Label_ValorLiquidoValor;
    QWidget *Panel_Bonus;
    QLabel *Label_TotalBonus;
    QLabel *Label_Funrural;
    QLabel *Label_AliquotaFunrural;
    QLabel *Label_DescricaoFunrural;

    // "Lotes Abate".
    // (the lot grid and the price grid each on a panel of the page, made when first shown or used)
    QWidget *PainelGradeLotes, *PainelGradePrecos;
    Deferred<platform::controls::DBGrid> DBGrid_Lotes{PaginaGradeLotes};
    platform::controls::SpeedButton *btnCancelaLote;
    platform::controls::SpeedButton *btnRetornaLote;
    platform::controls::SpeedButton *btnImprimeRomaneio;
    // Generation of the lot's carcass weighings: hidden until "Visualizar Tudo" shows it.
    platform::controls::SpeedButton *btnGeraPesagem;
    // Reclassification of the lot's weighings, and the order's settlements (off until the
    // order's state allows them).
    platform::controls::SpeedButton *btnReclassificacao;
    platform::controls::SpeedButton *btnAcerto;
    // "Visualizar Tudo": in no menu, reached by the company's key (parameter FUNCAO).
    platform::controls::MenuItem *VisualizarTudo1 = nullptr;
    QTabWidget *PageControl4;
    QWidget *TabCarcacasAbatidas, *TabPrecoPesoVivo;
    Deferred<platform::controls::DBGrid> DBGrid_Precos{PaginaGradePrecos};
    // The lot buttons, the settlement remark and the lot's totals under the price grid.
    platform::controls::SpeedButton *btnDetalheLote;
    platform::controls::SpeedButton *btnAlteraPrecos;
    platform::controls::SpeedButton *btnLiberaFaturamento;
    platform::controls::SpeedButton *btnImprimeAcerto;
    platform::controls::DBMemo *DBMemo_ObservacaoAcerto;
    QCheckBox *CB_ReciboUnico;
    QLabel *lblValorBrutoLote, *lblCabecasLote, *lblDescontoLote, *lblBonusFidelidade, *lblPercBonusFidelidade,
        *lblBonusUE, *lblPercBonusUE, *lblBonusQualidade, *lblPercBonusQualidade, *lblValorLiquidoLote;
    // "Recebimento" and the receiving order.
    Deferred<platform::controls::DBGrid> DBGrid_Recebimento{PaginaRecebimento};
    Deferred<platform::controls::DBGrid> DBGrid_GadoRecebido{PaginaRecebimento};
    platform::controls::DBEdit *DBEdit_OrdemRecebimento;
    platform::controls::SpeedButton *btnPesquisaOrdemRecebimento;
    platform::controls::SpeedButton *btnVincularRecebimento;
    // The negotiated prices per species, the live weight of the order and of its lots.
    Deferred<platform::controls::DBGrid> DBGrid_NegociacaoEspecie{PaginaPrecosNegociados};
    Deferred<platform::controls::DBGrid> DBGrid_LoteNegociacao{PaginaPesoVivoLote};
    Deferred<platform::controls::SpeedButton> btnAlteraNegociacaoPesoVivo{PaginaPesoVivoLote};
    Deferred<platform::controls::DBEdit> DBEdit_PesoOrigem{PaginaPesoVivo}, DBEdit_PesoLiquidoBalancao{PaginaPesoVivo},
        DBEdit_RendimentoNegociado{PaginaPesoVivo}, DBEdit_RendimentoReal{PaginaPesoVivo},
        DBEdit_QuebraPesoViagem{PaginaPesoVivo}, DBEdit_QuebraSobra{PaginaPesoVivo},
        DBEdit_PrejuizoLucro{PaginaPesoVivo}, DBEdit_AumentoCusto{PaginaPesoVivo};
    platform::controls::DBMemo *DBMemo_JustificaRecusa;

    // "API Integração", "Observação", "Guia Recolhimento ICMS".
    Deferred<platform::controls::DBEdit> DBEdit_IntegracaoApi{PaginaApiIntegracao};
    Deferred<platform::controls::DBMemo> DBMemo_Observacao{PaginaObservacao};
    Deferred<platform::controls::DBMemo> DBMemo_ObservacaoRecebimento{PaginaObservacao};
    Deferred<platform::controls::DBMemo> DBMemo_ObservacaoTransporte{PaginaObservacao};
    Deferred<platform::controls::DBGrid> DBGrid_GuiaIcms{PaginaGuiaIcms};
    // "Monitoramento": the requests of the order's properties and the monitoring of the current one.
    Deferred<platform::controls::SpeedButton> bNovaSolicitacao{PaginaMonitoramento};
    Deferred<platform::controls::SpeedButton> btnAtualizaSolicitacao{PaginaMonitoramento};
    Deferred<platform::controls::DBGrid> DBGrid_Solicitacao{PaginaMonitoramento};
    Deferred<platform::controls::DBGrid> DBGrid_Monitoramento{PaginaMonitoramento};

protected:
    explicit TCF_OrdemCompraDetalhe(QWidget *AOwner = nullptr,
                                    const QString &name = QStringLiteral("F_OrdemCompraDetalhe"));
};
