/*
 * Builds the detail window of a cattle purchase order and ties its controls to fields of the order
 * window's data source. The constructor picks that source, defines small helpers that each produce
 * one kind of layout element, describes the screen as one nested expression and attaches it to the
 * client area. Some pages are made at once, while the others are deferred and have no usable
 * controls until they are built. ConstroiPaginas builds the deferred ones on demand. Order matters
 * throughout: the source is chosen before the helpers capture it, and code that touches a control
 * directly runs after the layout is attached.
 */
#include "C_OrdemCompraDetalhe.h"

#include "U_ConstrucaoDetalhe.h"
#include "U_OrdemCompra.h"
#include "controls/DBCheckBox.h"
#include "controls/DBDateEdit.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBMemo.h"
#include "controls/DBRadioGroup.h"
#include "controls/DBText.h"
#include "ui/LayoutBuilder.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace platform::controls;
using platform::db::DataSource;

// Works in four steps: choose the data source, describe and attach the layout, fill by hand the
// one group box that the description leaves empty, then add the item grid's columns and set the
// size. ClientArea is used here but not created here, so it has to be ready before this body runs.
// No control member can be dereferenced until attachTo has returned, and those on deferred pages
// have to wait longer still, until their page is built.
TCF_OrdemCompraDetalhe::TCF_OrdemCompraDetalhe(QWidget *AOwner, const QString &name) : TF_DetailGrid5(AOwner, name)
{
    setCaption(QStringLiteral("Detalhe das Ordens de Compra de Gado"));
    // The order window may not exist, so its pointer is tested before DS_MainTable is read from
    // it. The form opens no source of its own: it shares the one used there, and both look at the
    // same data. With F_OrdemCompra null, DS_Ordem and ds are null too; the whole layout is still
    // described and attached, and the three direct bind calls near the end are skipped. The choice
    // is made once, so an order window created later is not picked up by this form.
    DS_Ordem = F_OrdemCompra ? F_OrdemCompra->DS_MainTable : nullptr;
    // A local copy lets the binding helper capture the plain pointer by value, without capturing
    // this. The same copy guards the hand-made controls further down, so both ways of binding use
    // one source. Assigning DS_Ordem again after construction changes neither of them.
    DataSource *ds = DS_Ordem;

    using namespace platform::ui::layout;
    // Turns a field name into the binding element that make accepts among its options. The call
    // runs while the layout expression is evaluated, even for controls on deferred pages, so these
    // are tied to the source known at construction and not to whatever DS_Ordem holds when the
    // page is first shown. Field names are passed on exactly as written, in two styles: with
    // spaces and accents, as in "Código Assessor", or in capitals with underscores, as in
    // "NUMERO_CAR". A null ds is handed on unchecked, so Liga is where that case is decided.
    auto liga = [ds](const char *campo) { return construcao_detalhe::Liga(ds, campo); };
    using construcao_detalhe::Rotulo;
    // Makes the small lookup button that stands next to a code field, such as btnPecuarista after
    // DBEdit_CodigoPecuarista. The button is taken by reference because make has to store the new
    // widget in the form's member; a by-value parameter would leave the member unset. It gives
    // only name and look, with no click handler attached at this point. In a Cells grid the button
    // takes a cell of its own, so adding or dropping one shifts every later cell of that row.
    auto busca = [](auto &b, const char *nome) {
        // The object name is plain ASCII, so fromLatin1 converts it without loss. The last option
        // is a callback that receives the button and sets the icon-only style, which keeps it
        // narrow beside a 70 pixel edit.
        return make(b, QString::fromLatin1(nome), glyph(QStyle::SP_FileDialogContentsView),
                    [](SpeedButton *w) { w->setToolButtonStyle(Qt::ToolButtonIconOnly); });
    };
    // Makes a button with a caption and no icon, the counterpart of the lookup helper. Name and
    // caption are decoded differently on purpose: names are ASCII, while captions carry accents
    // and are UTF-8 bytes. Read as Latin-1, "Preço" would come out as six characters instead of
    // five, because its "ç" takes two bytes. The item grid's columns further down follow the same
    // split between field name and title.
    auto botao = [](auto &b, const char *nome, const char *texto) {
        // In Qt an ampersand in a button caption marks the keyboard shortcut, so "&Vincular
        // Recebimento" shows no ampersand and answers to Alt+V. A caption that needs a literal
        // ampersand has to double it.
        return make(b, QString::fromLatin1(nome), text(QString::fromUtf8(texto)), textOnly());
    };
    // Prepares the choices of a radio group: the captions shown, the values stored in the field
    // and the number of columns. It returns a callback for make to apply to the group, so one
    // option carries all three settings. Both lists need the same length and order, since nothing
    // here compares them.
    auto opcoes = [](QStringList itens, QStringList valores, int colunas = 2) {
        // The closure must copy the lists: they are parameters of the outer lambda and are gone
        // once it returns, so a capture by reference would dangle by the time the callback runs on
        // the group.
        return [=](DBRadioGroup *g) {
            g->setItems(itens);
            // Values match captions by position. For RG_Negociacao, which is bound to "Peso
            // Morto", a stored "1" is entry 0 and selects "Peso de Carcaça (Morto)", while "0" is
            // entry 1 and selects "Peso Vivo". Reordering one list without the other would keep
            // the screen looking right but change the meaning of the stored data.
            g->setValues(valores);
            // Two choices with the default of 2 sit side by side, as "Próprio" and "Terceiros" do.
            // RG_Negociacao passes 1, so its two longer captions are stacked instead.
            g->setColumns(colunas);
        };
    };
    // Makes a page together with the form, so its controls can be used as soon as the layout is
    // attached. TabNegociacao, TabGeral, TabItens and TabLotesAbate are made this way, and the
    // code after the layout depends on it: it selects TabItens, fills GB_MercadoFuturo on TabGeral
    // and adds columns to DBGrid_Itens. Moving one of those pages to the deferred helper would
    // leave these statements with controls that are not there yet.
    auto pagina = [](QWidget *&p, const char *nome, const Layout &dentro) { return panel(make(p, nome), dentro); };
    // A page made when first shown or used.
    auto depois = [](DeferredPage &d, QWidget *&p, const char *nome, const Layout &dentro) {
        // Ties the description of a page to its DeferredPage object, which can build it later.
        // Until then the control members inside it must not be dereferenced; code that needs one,
        // say DBGrid_FormaPagamento, has to have PaginaFormaPagamento built first. The helper is
        // not only for tabs: PainelGradeLotes and PainelGradePrecos use it for the two grids
        // inside the lot page, which is itself made at once. Each page made this way also needs
        // its entry in ConstroiPaginas.
        return deferredPage(d, p, QString::fromLatin1(nome), dentro);
    };

    // Cells fills a row from left to right until br(), and a span uses up several columns, so each
    // row has to add up. The header grid has nine: its first row is label, edit, button, a span of
    // 2, label, edit, button, text, or 1+1+1+2+1+1+1+1. Short rows are padded with empty(). Panels
    // and labels marked hidden() stay out of sight until code shows them, and Label_Validade and
    // DBText_Validade need showing separately. "Peso Vivo" is the caption of two tabs in
    // PageControl2 and one in PageControl4, so identify pages by widget, not by caption.
    Column{
        margins(6, 6, 6, 6), spacing(4),
        Row{noMargins(),
            grow(panel(
                make(Panel_Cabecalho, "Panel_Cabecalho"),
                Cells{
                    noMargins(),
                    columnStretch(3, 1),
                    columnStretch(8, 1),
                    Rotulo("Label_Assessor", "Assessor"),
                    make(DBEdit_CodigoAssessor, "DBEdit_CodigoAssessor", liga("Código Assessor"), fixedWidth(70)),
                    busca(btnAssessor, "btnAssessor"),
                    span(1, 2, make(DBText_Assessor, "DBText_Assessor", liga("Assessor Pecuário"))),
                    Rotulo("Label_Responsavel", "Resp. Abate"),
                    make(DBEdit_CodigoResponsavel, "DBEdit_CodigoResponsavel", liga("CODIGO_RESPONSAVEL_ABATE"),
                         fixedWidth(70)),
                    busca(btnResponsavel, "btnResponsavel"),
                    make(DBText_Responsavel, "DBText_Responsavel", liga("RESPONSAVEL_ABATE")),
                    br(),
                    Rotulo("Label_Pecuarista", "Pecuarista"),
                    make(DBEdit_CodigoPecuarista, "DBEdit_CodigoPecuarista", liga("Código Pecuarista"), fixedWidth(70)),
                    busca(btnPecuarista, "btnPecuarista"),
                    span(1, 2, make(DBText_Pecuarista, "DBText_Pecuarista", liga("Pecuarista"))),
                    Rotulo("Label_Cidade", "Cidade"),
                    span(1, 2, make(DBText_Cidade, "DBText_Cidade", liga("Cidade"))),
                    make(DBText_UF, "DBText_UF", liga("UF")),
                    br(),
                    Rotulo("Label_Propriedade", "Propriedade"),
                    make(DBEdit_Propriedade, "DBEdit_Propriedade", liga("ID_PROPRIEDADE_RURAL"), fixedWidth(70)),
                    busca(btnPropriedade, "btnPropriedade"),
                    span(1, 2, make(DBText_Propriedade, "DBText_Propriedade", liga("Propriedade Rural"))),
                    Rotulo("Label_Distancias", "Dist. Terra / Asfalto / Total"),
                    make(DBText_DistanciaTerra, "DBText_DistanciaTerra", liga("Distância Terra")),
                    make(DBText_DistanciaAsfalto, "DBText_DistanciaAsfalto", liga("Distância Asfalto")),
                    make(DBText_DistanciaTotal, "DBText_DistanciaTotal", liga("Distância Total")),
                    br(),
                    make(Label_CAR, "Label_CAR", text(QStringLiteral("CAR"))),
                    span(1, 4, make(DBText_CAR, "DBText_CAR", liga("NUMERO_CAR"))),
                    Rotulo("Label_Coordenadas", "Latitude / Longitude"),
                    make(DBText_Latitude, "DBText_Latitude", liga("LATITUDE")),
                    make(DBText_Longitude, "DBText_Longitude", liga("LONGITUDE")),
                    empty(),
                    br(),
                    Rotulo("Label_Procedencia", "Procedência"),
                    make(DBEdt_Procedencia, "DBEdt_Procedencia", liga("SIGLA"), fixedWidth(70)),
                    busca(b_destino_abate, "b_destino_abate"),
                    span(1, 2, make(DBText_Procedencia, "DBText_Procedencia", liga("DESCRICAO_DESTINO_ABATE"))),
                    span(1, 4,
                         panel(make(pnlCartaoAssinatura, "pnlCartaoAssinatura"),
                               Column{noMargins(),
                                      make(lblCartaoAssinatura, "lblCartaoAssinatura",
                                           text(QStringLiteral("Cartão de Assinatura não anexado ao Cadastro de "
                                                               "Pecuarista")))})),
                    br(),
                    Rotulo("Label_Roteiro", "Roteiro"),
                    span(1, 8, make(DBMemo_Roteiro, "DBMemo_Roteiro", fixedHeight(44), readOnly()))})),
            panel(make(Panel5, "Panel5"),
                  Column{noMargins(), Rotulo("Label_Comprador", "Comprador"),
                         make(DBEdit7, "DBEdit7", liga("Código Funcionário"), fixedWidth(70)),
                         busca(SpeedButton14, "SpeedButton14"),
                         make(DBText26, "DBText26", liga("Comprador Ordem Compra"), minWidth(160)), stretch()})},
        grow(tabs(
            make(PageControl1, "PageControl1"),
            {{QStringLiteral("Negociação"),
              pagina(
                  TabNegociacao, "TabNegociacao",
                  Column{
                      noMargins(),
                      tabs(
                          make(PageControl2, "PageControl2", fixedHeight(204)),
                          {{QStringLiteral("Geral"),
                            pagina(TabGeral, "TabGeral",
                                   Cells{
                                       margins(4, 4, 4, 4),
                                       columnStretch(7, 1),
                                       Rotulo("Label_Embarque", "Embarque"),
                                       make(DBDateEdit_Embarque, "DBDateEdit_Embarque", liga("Data Embarque"),
                                            fixedWidth(100)),
                                       Rotulo("Label_Abate", "Abate"),
                                       make(DBDateEdit_Abate, "DBDateEdit_Abate", liga("Data Abate"), fixedWidth(100)),
                                       Rotulo("Label_Moeda", "Moeda"),
                                       make(DBEdit_Moeda, "DBEdit_Moeda", liga("Código Moeda"), fixedWidth(50)),
                                       busca(btnMoeda, "btnMoeda"),
                                       make(DBText_Moeda, "DBText_Moeda", liga("Descrição Moeda")),
                                       br(),
                                       span(1, 2,
                                            make(RG_TipoAbate, "RG_TipoAbate", title(QStringLiteral("Tipo Abate")),
                                                 liga("TIPO_ABATE"),
                                                 opcoes({QStringLiteral("Próprio"), QStringLiteral("Terceiros")},
                                                        {QStringLiteral("P"), QStringLiteral("T")}))),
                                       span(1, 2,
                                            make(RG_Negociacao, "RG_Negociacao", title(QStringLiteral("Negociação")),
                                                 liga("Peso Morto"),
                                                 opcoes({QStringLiteral("Peso de Carcaça (Morto)"),
                                                         QStringLiteral("Peso Vivo")},
                                                        {QStringLiteral("1"), QStringLiteral("0")}, 1))),
                                       span(1, 2,
                                            make(RG_TipoFrete, "RG_TipoFrete", title(QStringLiteral("Frete")),
                                                 liga("Tipo Frete"),
                                                 opcoes({QStringLiteral("Comprador"), QStringLiteral("Produtor")},
                                                        {QStringLiteral("C"), QStringLiteral("P")}))),
                                       span(1, 2,
                                            make(GB_MercadoFuturo, "GB_MercadoFuturo",
                                                 title(QStringLiteral("Mercado Futuro")))),
                                       br(),
                                       Rotulo("Label_Transportadora", "Transportadora"),
                                       make(DBEdit_Transportadora, "DBEdit_Transportadora",
                                            liga("Código Transportadora"), fixedWidth(70)),
                                       busca(btnTransportadora, "btnTransportadora"),
                                       span(1, 3,
                                            make(DBText_Transportadora, "DBText_Transportadora",
                                                 liga("Razão Social Transportadora"))),
                                       panel(make(Panel_OrdemRecebimento, "Panel_OrdemRecebimento", hidden()),
                                             Row{noMargins(), Rotulo("Label_OrdemRecebimento", "Ordem Recebimento"),
                                                 make(DBEdit_OrdemRecebimento, "DBEdit_OrdemRecebimento",
                                                      liga("ID_ORDEM_RECEBIMENTO"), fixedWidth(70)),
                                                 busca(btnPesquisaOrdemRecebimento, "btnPesquisaOrdemRecebimento"),
                                                 make(DBText_OrdemRecebimento, "DBText_OrdemRecebimento",
                                                      liga("PROCEDENCIA_ORDEM_RECEBIMENTO"), minWidth(120)),
                                                 botao(btnVincularRecebimento, "btnVincularRecebimento",
                                                       "&Vincular Recebimento")}),
                                       panel(make(Panel_PrazoNegociado, "Panel_PrazoNegociado", hidden()),
                                             Row{noMargins(), Rotulo("Label_PrazoNegociado", "Prazo Negociado (dias)"),
                                                 make(DBEdit_PrazoNegociado, "DBEdit_PrazoNegociado",
                                                      liga("DIAS_PRAZO_NEGOCIADO"), fixedWidth(50))}),
                                       br(),
                                       make(CB_PesarBalanca, "CB_PesarBalanca",
                                            text(QStringLiteral("Pesar no Balanção")), liga("Pesar Balança")),
                                       make(CB_Funrural, "CB_Funrural", text(QStringLiteral("Funrural Livre")),
                                            liga("Funrural")),
                                       make(CB_Rastreado, "CB_Rastreado", text(QStringLiteral("Rastreado")),
                                            liga("RASTREADO")),
                                       make(CB_CompraTransferencia, "CB_CompraTransferencia",
                                            text(QStringLiteral("Compra/Transferência")), liga("COMPRA_TRANSFERENCIA")),
                                       make(CB_ProgramaBonus, "CB_ProgramaBonus",
                                            text(QStringLiteral("Participa Programa Bônus")),
                                            liga("PARTICIPA_PROGRAMA_BONUS")),
                                       span(1, 2,
                                            make(CB_DesconsideraDespesa, "CB_DesconsideraDespesa",
                                                 text(QStringLiteral("Desconsidera Despesas Acessórias")),
                                                 liga("DESCONSIDERA_DESPESA_ACESSORIA"))),
                                       make(CB_EtiquetaCouro, "CB_EtiquetaCouro",
                                            text(QStringLiteral("Imprimir Etiqueta Couro")),
                                            liga("IMPRIMIR_ETIQUETA_COURO")),
                                       br(),
                                       span(1, 8,
                                            panel(make(pnlMonitoramentoTac, "pnlMonitoramentoTac", hidden()),
                                                  Row{noMargins(),
                                                      Rotulo("Label_NumeroMonitoramentoTac", "Nº. Monitoramento TAC"),
                                                      make(edtNumeroMonitoramentoTac, "edtNumeroMonitoramentoTac",
                                                           liga("NUMERO_MONITORAMENTO_TAC"), fixedWidth(110)),
                                                      botao(btnIntegracaoNicePlanet, "btnIntegracaoNicePlanet",
                                                            "Solicitar Monitoramento"),
                                                      stretch()}))})},
                           {QStringLiteral("Peso Vivo"),
                            depois(PaginaPesoVivo, TabPesoVivo, "TabPesoVivo",
                                   Cells{margins(4, 4, 4, 4),
                                         columnStretch(4, 1),
                                         Rotulo("Label_PesoOrigem", "Peso Origem"),
                                         make(DBEdit_PesoOrigem, "DBEdit_PesoOrigem", liga("PESO_ORIGEM"),
                                              fixedWidth(100)),
                                         Rotulo("Label_PesoLiquidoBalancao", "Peso Líquido Balanção"),
                                         make(DBEdit_PesoLiquidoBalancao, "DBEdit_PesoLiquidoBalancao",
                                              liga("PESO_LIQUIDO_BALANCAO"), fixedWidth(100), readOnly()),
                                         empty(),
                                         br(),
                                         Rotulo("Label_RendimentoNegociado", "Rendimento Negociado %"),
                                         make(DBEdit_RendimentoNegociado, "DBEdit_RendimentoNegociado",
                                              liga("RENDIMENTO_NEGOCIADO"), fixedWidth(100)),
                                         Rotulo("Label_RendimentoReal", "Rendimento Real %"),
                                         make(DBEdit_RendimentoReal, "DBEdit_RendimentoReal", liga("RENDIMENTO_REAL"),
                                              fixedWidth(100), readOnly()),
                                         empty(),
                                         br(),
                                         Rotulo("Label_QuebraPesoViagem", "Quebra de Peso em Viagem por Cb"),
                                         make(DBEdit_QuebraPesoViagem, "DBEdit_QuebraPesoViagem",
                                              liga("QUEBRA_PESO_VIAGEM_CB"), fixedWidth(100), readOnly()),
                                         Rotulo("Label_QuebraSobra", "Quebra / Sobra por Cabeça"),
                                         make(DBEdit_QuebraSobra, "DBEdit_QuebraSobra", liga("QUEBRA_SOBRA_CB"),
                                              fixedWidth(100), readOnly()),
                                         empty(),
                                         br(),
                                         Rotulo("Label_PrejuizoLucro", "Prejuízo / Lucro no Lote"),
                                         make(DBEdit_PrejuizoLucro, "DBEdit_PrejuizoLucro", liga("PREJUIZO_LUCRO_LOTE"),
                                              fixedWidth(100)),
                                         Rotulo("Label_AumentoCusto", "Aumento / Redução do Custo"),
                                         make(DBEdit_AumentoCusto, "DBEdit_AumentoCusto",
                                              liga("AUMENTO_DIMINUICAO_CUSTO"), fixedWidth(100)),
                                         empty(),
                                         br(),
                                         rowStretch(4, 1)})},
                           {QStringLiteral("Propriedade Recebimento"),
                            depois(PaginaPropriedadeRecebimento, TabPropriedadeRecebimento, "TabPropriedadeRecebimento",
                                   Cells{margins(4, 4, 4, 4), columnStretch(3, 1), rowStretch(3, 1),
                                         Rotulo("Label_PecuaristaReceb", "Pecuarista"),
                                         make(edtPecuaristaReceb, "edtPecuaristaReceb", liga("CODIGO_ENTIDADE_RECEB"),
                                              fixedWidth(70)),
                                         busca(btnPecuaristaReceb, "btnPecuaristaReceb"),
                                         make(DBText_PecuaristaReceb, "DBText_PecuaristaReceb",
                                              liga("NOME_ENTIDADE_RECEB")),
                                         br(), Rotulo("Label_PropriedadeReceb", "Propriedade"),
                                         make(edtPropriedadeReceb, "edtPropriedadeReceb",
                                              liga("ID_PROPRIEDADE_RURAL_RECEB"), fixedWidth(70)),
                                         busca(btnPropriedadeReceb, "btnPropriedadeReceb"),
                                         make(DBText_PropriedadeReceb, "DBText_PropriedadeReceb",
                                              liga("DESC_PROPRIEDADE_RECEBIMENTO")),
                                         br(),
                                         span(1, 4,
                                              panel(make(pnlMonitoramentoTacReceb, "pnlMonitoramentoTacReceb"),
                                                    Row{noMargins(),
                                                        Rotulo("Label_NumeroMonitTacReceb", "Nº. Monitoramento TAC"),
                                                        make(edtNumeroMonitTacReceb, "edtNumeroMonitTacReceb",
                                                             liga("NUMERO_MONIT_TAC_RECEB"), fixedWidth(110)),
                                                        botao(btnSolicitacaoReceb, "btnSolicitacaoReceb",
                                                              "Solicitar Monitoramento"),
                                                        stretch()})),
                                         br(), empty()})},
                           {QStringLiteral("Peso Vivo"),
                            depois(
                                PaginaPesoVivoLote, TabPesoVivoLote, "TabPesoVivoLote",
                                Column{margins(2, 2, 2, 2),
                                       Row{noMargins(),
                                           botao(btnAlteraNegociacaoPesoVivo, "btnAlteraNegociacaoPesoVivo", "Alterar"),
                                           stretch()},
                                       grow(make(DBGrid_LoteNegociacao, "DBGrid_LoteNegociacao"))})}}),
                      grow(tabs(
                          make(PageControl3, "PageControl3"),
                          {{QStringLiteral("Preços Negociados"),
                            depois(PaginaPrecosNegociados, TabPrecosNegociados, "TabPrecosNegociados",
                                   Column{margins(2, 2, 2, 2),
                                          grow(make(DBGrid_NegociacaoEspecie, "DBGrid_NegociacaoEspecie"))})},
                           {QStringLiteral("Itens"),
                            pagina(TabItens, "TabItens",
                                   Column{margins(2, 2, 2, 2),
                                          Row{noMargins(), botao(btnIncluiItem, "btnIncluiItem", "Incluir"),
                                              botao(btnAlteraItem, "btnAlteraItem", "Alterar"),
                                              botao(btnExcluiItem, "btnExcluiItem", "Excluir"),
                                              botao(btnAlteraPrecoNegociado, "btnAlteraPrecoNegociado",
                                                    "Alterar Preço Negociado"),
                                              stretch()},
                                          grow(make(DBGrid_Itens, "DBGrid_Itens"))})},
                           {QStringLiteral("Forma de Pagamento"),
                            depois(PaginaFormaPagamento, TabFormaPagamento, "TabFormaPagamento",
                                   Column{margins(2, 2, 2, 2),
                                          Row{noMargins(),
                                              botao(btnIncluiFormaPagamento, "btnIncluiFormaPagamento", "Incluir"),
                                              botao(btnExcluiFormaPagamento, "btnExcluiFormaPagamento", "Excluir"),
                                              stretch()},
                                          grow(make(DBGrid_FormaPagamento, "DBGrid_FormaPagamento"))})},
                           {QStringLiteral("Transporte"),
                            depois(PaginaTransporte, TabTransporte, "TabTransporte",
                                   Cells{margins(4, 4, 4, 4), columnStretch(2, 1),
                                         Rotulo("Label_QuantidadeCaminhao", "Quantidade Caminhão"),
                                         make(DBEdit_QuantidadeCaminhao, "DBEdit_QuantidadeCaminhao",
                                              liga("Quantidade Caminhão"), fixedWidth(70)),
                                         empty(), br(), Rotulo("Label_KmFrete", "Km Frete"),
                                         make(DBEdit_KmFrete, "DBEdit_KmFrete", liga("KM_FRETE"), fixedWidth(90)),
                                         empty(), br(), Rotulo("Label_ValorFrete", "Valor Total Frete"),
                                         make(DBEdit_ValorFrete, "DBEdit_ValorFrete", liga("VALOR_TOTAL_FRETE"),
                                              fixedWidth(110)),
                                         empty(), br(), rowStretch(3, 1)})},
                           {QStringLiteral("Tabela de Descontos"), depois(PaginaTabelaDescontos, TabTabelaDescontos,
                                                                          "TabTabelaDescontos", Column{stretch()})}})),
                      panel(make(Panel_Totais, "Panel_Totais"),
                            Row{noMargins(),
                                make(Label_ValorTotal, "Label_ValorTotal", text(QStringLiteral("Valor Total"))),
                                make(DBText_ValorTotal, "DBText_ValorTotal", liga("Valor Total"), minWidth(110)),
                                make(Label_ValorLiquido, "Label_ValorLiquido", text(QStringLiteral("Valor Líquido"))),
                                make(Label_ValorLiquidoValor, "Label_ValorLiquidoValor", minWidth(90)),
                                panel(make(Panel_Bonus, "Panel_Bonus"),
                                      Row{noMargins(), Rotulo("Label_Bonus", "Bônus"),
                                          make(Label_TotalBonus, "Label_TotalBonus", minWidth(80))}),
                                make(Label_Funrural, "Label_Funrural", text(QStringLiteral("Funrural %"))),
                                make(Label_AliquotaFunrural, "Label_AliquotaFunrural", minWidth(50)),
                                make(Label_DescricaoFunrural, "Label_DescricaoFunrural"), stretch()})})},
             {QStringLiteral("Adiantamentos"),
              depois(PaginaAdiantamentos, TabAdiantamentos, "TabAdiantamentos", Column{stretch()})},
             {QStringLiteral("Recebimento"),
              depois(PaginaRecebimento, TabRecebimento, "TabRecebimento",
                     Column{margins(2, 2, 2, 2), grow(make(DBGrid_Recebimento, "DBGrid_Recebimento")),
                            make(DBGrid_GadoRecebido, "DBGrid_GadoRecebido", fixedHeight(130))})},
             {QStringLiteral("Lotes Abate"),
              pagina(
                  TabLotesAbate, "TabLotesAbate",
                  Column{margins(2, 2, 2, 2),
                         Row{noMargins(), botao(btnDetalheLote, "btnDetalheLote", "Escala de Abate"),
                             botao(btnCancelaLote, "btnCancelaLote", "Cancelar Lote"),
                             botao(btnRetornaLote, "btnRetornaLote", "Retornar Lote"),
                             botao(btnAlteraPrecos, "btnAlteraPrecos", "Alterar Preços"),
                             botao(btnLiberaFaturamento, "btnLiberaFaturamento", "Liberar Faturamento"),
                             botao(btnImprimeAcerto, "btnImprimeAcerto", "Acerto"),
                             botao(btnImprimeRomaneio, "btnImprimeRomaneio", "Romaneio"),
                             botao(btnGeraPesagem, "btnGeraPesagem", "Gera Pesagem"),
                             botao(btnReclassificacao, "btnReclassificacao", "Reclassificar"),
                             botao(btnAcerto, "btnAcerto", "Acertos"), stretch()},
                         grow(depois(PaginaGradeLotes, PainelGradeLotes, "PainelGradeLotes",
                                     Column{noMargins(), grow(make(DBGrid_Lotes, "DBGrid_Lotes"))})),
                         Row{noMargins(), Rotulo("Label_ObservacaoAcerto", "Observação para o Acerto"),
                             grow(make(DBMemo_ObservacaoAcerto, "DBMemo_ObservacaoAcerto", fixedHeight(40))),
                             make(CB_ReciboUnico, "CB_ReciboUnico", text(QStringLiteral("Imprimir recibo único")))},
                         tabs(make(PageControl4, "PageControl4", fixedHeight(26)),
                              {{QStringLiteral("Carcaças Abatidas"),
                                pagina(TabCarcacasAbatidas, "TabCarcacasAbatidas", Column{noMargins()})},
                               {QStringLiteral("Peso Vivo"),
                                pagina(TabPrecoPesoVivo, "TabPrecoPesoVivo", Column{noMargins()})}}),
                         grow(depois(PaginaGradePrecos, PainelGradePrecos, "PainelGradePrecos",
                                     Column{noMargins(), grow(make(DBGrid_Precos, "DBGrid_Precos"))})),
                         Row{noMargins(), Rotulo("Label_ValorBrutoLote", "Valor Bruto"),
                             make(lblValorBrutoLote, "lblValorBrutoLote", minWidth(80)),
                             Rotulo("Label_CabecasLote", "Cabeças"),
                             make(lblCabecasLote, "lblCabecasLote", minWidth(40)),
                             Rotulo("Label_DescontoLote", "Desconto"),
                             make(lblDescontoLote, "lblDescontoLote", minWidth(70)),
                             Rotulo("Label_BonusFidelidade", "Bônus Fidelidade"),
                             make(lblBonusFidelidade, "lblBonusFidelidade", minWidth(60)),
                             make(lblPercBonusFidelidade, "lblPercBonusFidelidade"),
                             Rotulo("Label_BonusUE", "Bônus U.E."), make(lblBonusUE, "lblBonusUE", minWidth(60)),
                             make(lblPercBonusUE, "lblPercBonusUE"), Rotulo("Label_BonusQualidade", "Bônus Qualidade"),
                             make(lblBonusQualidade, "lblBonusQualidade", minWidth(60)),
                             make(lblPercBonusQualidade, "lblPercBonusQualidade"),
                             Rotulo("Label_ValorLiquidoLote", "Valor Líquido"),
                             make(lblValorLiquidoLote, "lblValorLiquidoLote", bold(), minWidth(80)), stretch()}})},
             {QStringLiteral("Contas Bancárias"),
              depois(PaginaContasBancarias, TabContasBancarias, "TabContasBancarias", Column{stretch()})},
             {QStringLiteral("API Integração"),
              depois(PaginaApiIntegracao, TabApiIntegracao, "TabApiIntegracao",
                     Column{margins(4, 4, 4, 4),
                            Row{noMargins(), Rotulo("Label_IntegracaoApi", "Id. Ordem Compra Integração"),
                                make(DBEdit_IntegracaoApi, "DBEdit_IntegracaoApi", liga("ID_ORDEM_COMPRA_INTEGRACAO"),
                                     fixedWidth(240)),
                                stretch()},
                            stretch()})},
             {QStringLiteral("Observação"),
              depois(PaginaObservacao, TabObservacao, "TabObservacao",
                     Column{margins(4, 4, 4, 4), Rotulo("Label_Observacao", "Observação"),
                            grow(make(DBMemo_Observacao, "DBMemo_Observacao", liga("Observação"))),
                            Rotulo("Label_ObservacaoRecebimento", "Observação Recebimento"),
                            grow(make(DBMemo_ObservacaoRecebimento, "DBMemo_ObservacaoRecebimento",
                                      liga("Observação Recebimento"))),
                            Rotulo("Label_ObservacaoTransporte", "Observação Transporte"),
                            grow(make(DBMemo_ObservacaoTransporte, "DBMemo_ObservacaoTransporte",
                                      liga("OBSERVACAO_TRANSPORTE")))})},
             {QStringLiteral("Monitoramento"),
              depois(PaginaMonitoramento, TabMonitoramento, "TabMonitoramento",
                     Column{margins(2, 2, 2, 2),
                            Row{noMargins(), Rotulo("Label_Solicitacao", "Solicitação"), stretch(),
                                botao(bNovaSolicitacao, "bNovaSolicitacao", "Nova Solicitação"),
                                botao(btnAtualizaSolicitacao, "btnAtualizaSolicitacao", "Consultar Solicitação")},
                            grow(make(DBGrid_Solicitacao, "DBGrid_Solicitacao")),
                            Rotulo("Label_Monitoramento", "Monitoramento"),
                            grow(make(DBGrid_Monitoramento, "DBGrid_Monitoramento"))})},
             {QStringLiteral("Guia Recolhimento ICMS"),
              depois(PaginaGuiaIcms, TabGuiaIcms, "TabGuiaIcms",
                     Column{noMargins(), grow(make(DBGrid_GuiaIcms, "DBGrid_GuiaIcms"))})}})),
        panel(make(Panel_Rodape, "Panel_Rodape"),
              Row{noMargins(), Rotulo("Label_Numero", "Número"),
                  make(DBText_Numero, "DBText_Numero", liga("Número Ordem Compra"), bold(), minWidth(60)),
                  Rotulo("Label_CompradorUsuario", "Comprador"),
                  make(DBText_Comprador, "DBText_Comprador", liga("Comprador"), minWidth(90)),
                  Rotulo("Label_Abertura", "Abertura"),
                  make(DBText_Abertura, "DBText_Abertura", liga("Data"), minWidth(80)),
                  Rotulo("Label_Fechamento", "Fechamento"),
                  make(DBText_Fechamento, "DBText_Fechamento", liga("DATA_FECHAMENTO"), minWidth(80)),
                  Rotulo("Label_Situacao", "Situação"),
                  make(DBText_Situacao, "DBText_Situacao", liga("Descrição Situação"), bold(), minWidth(80)),
                  Rotulo("Label_Aprovacao", "Aprovação"),
                  make(DBText_Aprovacao, "DBText_Aprovacao", liga("DATA_APROVACAO"), minWidth(80)),
                  make(Label_Validade, "Label_Validade", text(QStringLiteral("Validade")), hidden()),
                  make(DBText_Validade, "DBText_Validade", liga("DATA_VALIDADE"), hidden(), minWidth(80)), stretch()})}
        .attachTo(ClientArea);
    // The item pages open on the items: the negotiated prices, made when first shown, come first
    // only for a company that informs them, and the show then puts them in front.
    PageControl3->setCurrentWidget(TabItens);

    // GB_MercadoFuturo comes out of the layout description with a title and nothing inside, so its
    // content is put together here with plain Qt calls. Passing the box to the constructor
    // installs this as the box's layout, which requires the box to exist already. A widget takes
    // only one layout, so giving the box content in the description as well would clash with this
    // one.
    auto *futuro = new QVBoxLayout(GB_MercadoFuturo);
    // The order is left, top, right, bottom. The small 2 pixel top and bottom margins save height,
    // because PageControl2, which holds this box, is fixed at 204 pixels and cannot grow to fit
    // it.
    futuro->setContentsMargins(4, 2, 4, 2);
    // These three controls bypass make, so parent, object name and binding are each given by hand.
    // The group box as parent means Qt deletes them with it, and no delete is needed here. The
    // argument order differs between the types: the check box takes its caption before the parent,
    // while the text and the memo start with the parent.
    CB_MercadoFuturo = new DBCheckBox(QStringLiteral("Negociação Mercado Futuro"), GB_MercadoFuturo,
                                      QStringLiteral("CB_MercadoFuturo"));
    DBText_SituacaoMercadoFuturo = new DBText(GB_MercadoFuturo, QStringLiteral("DBText_SituacaoMercadoFuturo"));
    DBMemo_JustificaRecusa = new DBMemo(GB_MercadoFuturo, QStringLiteral("DBMemo_JustificaRecusa"));
    // The reason of a refusal is there to be read, so typing is blocked even though the memo is
    // bound to a field. Without this, text entered here could reach the order's record through the
    // binding.
    DBMemo_JustificaRecusa->setReadOnly(true);
    // A memo would otherwise stretch to take the free height of the box. At 32 pixels plus the 2
    // pixel margins above and below, it needs 36 before the check box line and the spacing are
    // counted.
    DBMemo_JustificaRecusa->setFixedHeight(32);
    // The flag and its answer on one line, the reason of a refusal below.
    auto *linha = new QHBoxLayout;
    linha->addWidget(CB_MercadoFuturo);
    // The stretch of 1 gives the text all the width left over by the check box, which has a
    // stretch of 0. The description thus has room to change length without moving the check box.
    linha->addWidget(DBText_SituacaoMercadoFuturo, 1);
    // The horizontal layout was created without a parent; adding it to the box's layout hands over
    // ownership and places its two widgets. It goes in before the memo because a vertical layout
    // stacks its entries in the order they are added.
    futuro->addLayout(linha);
    futuro->addWidget(DBMemo_JustificaRecusa);
    // Without an order window there is no source, and the three controls simply stay unbound. The
    // test is needed here because these bind calls are made directly and do not go through the
    // helper that serves the rest of the form.
    if (ds) {
        // The check box is the only one of the three meant for input; the two fields bound after
        // it are shown for reading. All three come from the same source, so the flag, its
        // situation and the reason of a refusal belong to the same order.
        CB_MercadoFuturo->bind(ds, QStringLiteral("NEGOCIACAO_MERCADO_FUTURO"));
        DBText_SituacaoMercadoFuturo->bind(ds, QStringLiteral("DESCR_SIT_NEGOCIACAO_M_FUTURO"));
        DBMemo_JustificaRecusa->bind(ds, QStringLiteral("JUSTIFICA_RECUSA_NEGOCIACAO"));
    }

    // The grids' columns (their rows come with their queries); the lot page's grids are set up
    // with their queries.
    for (auto [campo, titulo] : {std::pair{"ESPECIE", "Espécie"},
                                 {"QUANTIDADE", "Quantidade"},
                                 {"PESO_MEDIO", "Peso Médio"},
                                 {"VALOR_ARROBA", "Valor"},
                                 {"ALIQUOTA_COMISSAO", "Comissão %"}})
        DBGrid_Itens->addColumn(QString::fromLatin1(campo), QString::fromUtf8(titulo));

    // Sets the size once the controls are in place, 1000 wide by 640 high. On the negotiation page
    // PageControl2 keeps its fixed 204 pixels and PageControl3 is the one marked to grow, so a
    // change of height here goes mainly to the item, price and payment grids, not to the general
    // data above them.
    defineTamanhoCliente(1000, 640);
}

// Nothing is released by hand. The widgets go with their Qt parents, and the data source was only
// borrowed from the order window, so it must not be deleted here.
TCF_OrdemCompraDetalhe::~TCF_OrdemCompraDetalhe() = default;

// Builds every deferred page at once, for callers that must reach controls on pages the user has
// not opened. It works on the DeferredPage objects that the constructor filled in, so it makes
// sense only after construction. The cost is that the delayed creation is given up for the whole
// form; code that needs a single page can call build() on that one alone.
void TCF_OrdemCompraDetalhe::ConstroiPaginas()
{
    // The list names the same sixteen pages that the constructor passes to its deferred helper,
    // and nothing keeps the two in step: a page added there but not here would still have no
    // controls after this call. No deferred page lies inside another, since the ones that are
    // nested sit in pages made at once, so none has to wait for an outer one. The loop does not
    // check whether a page has been shown before, and relies on build() to cope with one that is
    // already made.
    for (platform::ui::layout::DeferredPage *p :
         {&PaginaPrecosNegociados, &PaginaPesoVivoLote, &PaginaAdiantamentos, &PaginaRecebimento,
          &PaginaContasBancarias, &PaginaObservacao, &PaginaMonitoramento, &PaginaGuiaIcms, &PaginaTabelaDescontos,
          &PaginaTransporte, &PaginaPesoVivo, &PaginaPropriedadeRecebimento, &PaginaApiIntegracao,
          &PaginaFormaPagamento, &PaginaGradeLotes, &PaginaGradePrecos})
        p->build();
}
