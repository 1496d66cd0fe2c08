#pragma once
// "Detalhes da Nota Fiscal de Entrada": one entry invoice, the current row of the list's
// MainTable (the list that owns the window). Its header fields with their lookups and exit
// checks, its tabs laid out by the list's mode and the company's NF-e settings, the read-only
// showing of closed, cancelled, denied and locked invoices, and the save that regenerates the
// invoice's taxes in the same transaction.
#include "C_NotaEntradaDetalhe.h"
#include "NumeracaoNotaEntrada.h"
#include "TotaisNotaEntrada.h"
#include "core/Id.h"

#include <QImage>

class TF_NotaEntrada;
class TNotaPromissoriaEntrada;

class TF_NotaEntradaDetalhe : public TCF_NotaEntradaDetalhe {
    Q_OBJECT
public:
    ~TF_NotaEntradaDetalhe() override;

    int utiliza_nfe = 0;
    int tipo_ambiente = 0;
    // Species, series and number when editing began or was last resumed.
    QString serie_inicial, especie_inicial;
    platform::Id nota_inicial = 0;
    // The invoice is locked: printed for internal use, cancelled or denied.
    bool servico_impressa = false;
    bool novo_acerto = false;
    QString compra_ref;

    // The list that owns the window (null for a window made on its own).
    TF_NotaEntrada *ListaNotas() const;
    // Opens or locks the cost object (its edit and lookup) as the accounting item's account says.
    void HabilitaObjetoCusto(bool livre);
    // True when the company's invoice numbers are controlled (by its parameters or NF-e in
    // production).
    bool NumeroControlado() const;
    // Saves the header and keeps editing (before the sub-dialogs and the database routines).
    void GravaEContinua();
    // Writes the invoice's ICMS and IPI rows again: 1 for a billed invoice, 0 for a typed one.
    void GerarTributacao(int NotaAutomatica);
    // Rebuilds the products value, the invoice value, the expenses and the weights of the record
    // from the items, the settlement and the taxes (nothing in a mode whose totals are fixed).
    void CalculaValores();
    // The invoice value again after an amount of the header changed (their exits).
    void Valor_Total(QObject *Sender);
    // Items: the category is locked while the invoice has any.
    void HabilitarCategoria();
    // Refuses (with its message) an item whose PIS/Cofins data is incomplete.
    void ValidaPisCofinsItem(platform::db::Dataset &Itens);
    // The typed items' and the species items' add, change and delete (buttons, menus, double click).
    void ItemDigitadoClick(QObject *Sender);
    void ItemEspecieClick(QObject *Sender);
    // Taxes: the states of the company and of the supplier, the nature box and its check, the tab
    // change, the ICMS/IPI and other-tax commands, the other and the Uruguayan taxes.
    QString RetornaUFEmpresa(platform::Id codigo_empresa);
    QString RetornaUFFornecedor(platform::Id id_entidade, platform::Id id_propriedade_rural);
    // Shows the nature's message and gives false when the box's nature cannot be used.
    bool ValidaNaturezaOperacao();
    void SpeedButton7Click(QObject *Sender);
    void Edit1Exit(QObject *Sender);
    void Lista_Natureza(QObject *Sender);
    void PageControl1Change(QObject *Sender);
    void TributacaoClick(QObject *Sender);
    void OutraTributacaoClick(QObject *Sender);
    void calcula_outras_tributacoes(platform::Id sequencial_nota_entrada);
    // The Uruguayan taxes of the INAC integration (only onto an empty other-taxes list when asked).
    void GeraTributacaoUruguai(bool SomenteSemLinhas);
    // The due dates' "Título Adiantamento": the supplier's open advance titles the invoice may take;
    // the payable titles are read again after a link.
    void TituloAdiantamento();
    // The due dates' add, change and delete (buttons and the grid's double click).
    void VencimentoClick(QObject *Sender);
    // The due dates read again for the invoice, the entry-date lock and the promissory prints.
    void ReabreVencimentos();
    // The entry date is locked while the invoice has a due date (on every state change of the
    // due-date list, with the tab "Corpo da Nota" shown).
    void verifica_qryTituloPagar();
    // The settlement's add, change and delete through "Detalhes do Acerto" (buttons and the grid's
    // double click); the list read again afterwards.
    void AcertoClick(QObject *Sender);
    // The promissory notes of the current due date (the rural one after "Compra Referente"; the
    // other after its issuer's lookup), previewed.
    void PromissoriaRuralClick(QObject *Sender);
    void NotaPromissoriaClick(QObject *Sender);
    // The invoice's company and the chosen issuer, as the notes print them.
    platform::db::Query *Q_Empresa = nullptr, *Q_Entidade = nullptr;
    // Proposes the number when species or series changed.
    void SugereNumeroNota();
    // Every control read-only but exit and the promissory prints.
    void ModoSomenteLeitura();

    // Lookup statements.
    static QString SqlPesquisaFornecedor();
    static QString SqlPesquisaPropriedade();
    static QString SqlPesquisaCategoria();
    static QString SqlPesquisaEmpenho(bool PlanoUnificado);
    static QString SqlPesquisaObjetoCusto(bool DaConta);
    static QString SqlPesquisaTransportadora();
    static QString SqlPesquisaOrdemCompra(bool DoFornecedor);
    static QString SqlPesquisaMoeda();
    static QString SqlPesquisaCondicaoPagamento();

    // Handlers.
    void FormShow(QObject *Sender) override;
    void FormClose(QObject *Sender, platform::ui::CloseAction &Action) override;
    void B_GravaClick(QObject *Sender) override;
    void B_NovoClick(QObject *Sender) override;
    void DBEdit1Exit(QObject *Sender) override;
    void DBEdit28Exit(QObject *Sender) override;
    void DBEdit25Exit(QObject *Sender) override;
    void DBEdit3Exit(QObject *Sender) override;
    void DBEdit2Exit(QObject *Sender) override;
    void DBEdit11Exit(QObject *Sender) override;
    void DBEdit12Exit(QObject *Sender) override;
    void DBEdit27Exit(QObject *Sender) override;
    void DBEdit34Exit(QObject *Sender) override;
    void DBEdit35Exit(QObject *Sender) override;
    void DBEdit37Exit(QObject *Sender) override;
    void SpeedButton8Click(QObject *Sender) override;
    void SpeedButton5Click(QObject *Sender) override;
    void SpeedButton1Click(QObject *Sender) override;
    void SpeedButton3Click(QObject *Sender) override;
    void SpeedButton2Click(QObject *Sender) override;
    void SpeedButton4Click(QObject *Sender) override;
    void b_ordem_compraClick(QObject *Sender) override;
    void b_moedaClick(QObject *Sender) override;
    void SpeedButton28Click(QObject *Sender) override;
    void DBCheckBox2Click(QObject *Sender) override;
    void DBCheckBox5Click(QObject *Sender) override;
    void BotaoDeDialogoClick(QObject *Sender) override;

private:
    void Pesquisa(platform::controls::SpeedButton *Botao, platform::controls::DBEdit *Edit, const QString &Sql,
                  int Resultado, int Coluna, int Operador, bool PorPalavra, const QString &Campo,
                  std::initializer_list<std::pair<const char *, QVariant>> Valores = {});
    bool EmEdicaoOuInsercao() const;
    // Whether the totals may change now (the list's mode and the settlement's state).
    bool TotaisLivres();
    totais_nota_entrada::Modo ModoTotais();
    // The sum of the other-taxes list (total_impostos), 0 when it has no rows.
    platform::Currency TotalOutrasTributacoes();
    void Escreve(const char *Campo, const QVariant &Valor);
    QVariant Valor(const char *Campo) const;
    void GuardaInicio();
    // Writes the edited record through the list's update statement as a change.
    void UPD_Grava(platform::db::Database &db);
    numeracao_nota_entrada::Proposta PropostaInicial;
    // The company's country code, as the other-taxes list is opened with it.
    QVariant CodigoPais;

    // Items (NotaEntradaDetalheItens.cpp).
    platform::db::UpdateSQL *Upd_ItemNota = nullptr, *Upd_ItemEspecieNota = nullptr;
    void LigaItens();
    void NovoItem(platform::db::Query &Itens, bool Especie);
    void Q_ItemNotaBeforePost();
    void Q_ItemEspecieNotaBeforePost();
    // Inside an item's save: the invoice under its lock, its taxes and totals.
    void AposGravarItem(bool Especie);
    template <class D>
    bool ComandoItem(platform::db::Query &Itens, int Acao, bool Especie);
    void ReabreItens();

    // Due dates (NotaEntradaDetalheVencimentos.cpp).
    void LigaVencimentos();
    // The settlement (NotaEntradaDetalheAcerto.cpp).
    void LigaAcerto();
    // The promissory notes (NotaEntradaDetalhePromissorias.cpp).
    void LigaPromissorias();
    // The typed items' total and first unit, else the heads and " Cabeça(s)".
    QString QuantidadeComprada();
    void VisualizaPromissoria(TNotaPromissoriaEntrada &Relatorio);
    QImage m_logotipo;
    bool m_logotipoLido = false;
    bool m_somenteLeitura = false;

    // Taxes (NotaEntradaDetalheTributacao.cpp).
    void LigaTributacao();
    void GeraTributacaoClick();
    void Q_Outra_TributacaoAfterScroll();
    // Runs the action in one transaction on the invoice read under its lock.
    void EmTransacaoDaNota(const std::function<void()> &passo);
    // The totals recomputed and the header that holds them written in the action's transaction.
    void GravaTotaisNaTransacao();

protected:
    explicit TF_NotaEntradaDetalhe(QWidget *AOwner = nullptr);
};

extern TF_NotaEntradaDetalhe *F_NotaEntradaDetalhe;
