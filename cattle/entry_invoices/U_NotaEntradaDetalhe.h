#pragma once
// "Detalhes da Nota Fiscal de Entrada": one entry invoice, the current row of the list's
// MainTable (the list that owns the window). Its header fields with their lookups and exit
// checks, its tabs laid out by the list's mode and the company's NF-e settings, the read-only
// showing of closed, cancelled, denied and locked invoices, and the save that regenerates the
// invoice's taxes in the same transaction.
#include "C_NotaEntradaDetalhe.h"
#include "NumeracaoNotaEntrada.h"
#include "core/Id.h"

class TF_NotaEntrada;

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
    void Escreve(const char *Campo, const QVariant &Valor);
    QVariant Valor(const char *Campo) const;
    void GuardaInicio();
    // Writes the edited record through the list's update statement as a change.
    void UPD_Grava(platform::db::Database &db);
    numeracao_nota_entrada::Proposta PropostaInicial;

protected:
    explicit TF_NotaEntradaDetalhe(QWidget *AOwner = nullptr);
};

extern TF_NotaEntradaDetalhe *F_NotaEntradaDetalhe;
