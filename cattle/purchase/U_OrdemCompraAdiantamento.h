#pragma once
// TF_OrdemCompraAdiantamento ("Adiantamentos"): adds or changes one advance of the purchase order
// shown in F_OrdemCompraDetalhe, bound to the detail's Q_Adiantamento. The detail creates it once
// with itself (kept in F_OrdemCompraAdiantamento) and opens it for each add, change or delete.
//
// Leaving "Tipo" proposes the rancher's account registered for that kind (and, for "ICMS
// COMPRA" without a value, the order's ICMS with the company's accounting item); the payee
// lookup offers the rancher's active accounts and his supplier bank data. Saving stores the
// advance through adiantamento_ordem_compra in the save's transaction (the payee checks, the
// supplier update when asked for, the advance's checks, the account register); a refusal shows
// its message and keeps the dialog on the advance. "&Imprimir" previews the stored advance.
#include "AdiantamentoOrdemCompra.h"
#include "C_OrdemCompraAdiantamento.h"
#include "db/Statements.h"

#include <QImage>
#include <memory>

class TF_OrdemCompraDetalhe;
namespace platform::report {
class Report;
}

class TF_OrdemCompraAdiantamento : public TCF_OrdemCompraAdiantamento {
    Q_OBJECT
public:
    ~TF_OrdemCompraAdiantamento() override;

    // The configuration "plano_contas_unificado", read at every show (1: the unified chart).
    int plano_contas_unificado = 0;
    // The advance a deletion removes (its row leaves the cursor before the deletion is written).
    platform::Id IdExclusao = 0;
    platform::db::Query *Q_Especie_Titulo;
    platform::db::DataSource *DS_Especie_Titulo;

    // The save's (and the deletion's) writes: the advance's service inside their transaction.
    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    virtual void DBComboBox1Exit(QObject *Sender);
    virtual void SpeedButton12Click(QObject *Sender);
    virtual void DBEdit3Exit(QObject *Sender);
    virtual void SpeedButton1Click(QObject *Sender);
    virtual void DBEdit6Exit(QObject *Sender);
    virtual void SpeedButton2Click(QObject *Sender);
    virtual void DBEdit7Exit(QObject *Sender);
    virtual void SpeedButton3Click(QObject *Sender);
    virtual void B_ImprimirClick(QObject *Sender);
    void AplicaMascaraTipoFavorecido();
    // The tax-number mask of an entity: by ID_ENTIDADE when `porId`, else by CODIGO_ENTIDADE.
    static QString MascaraCnpjCpf(bool porId, const QVariant &entidade);
    // The mask of a payee type ("J": MASCARA_CNPJ, "F": MASCARA_CPF of the configuration).
    static QString MascaraTipoFavorecido(const QString &tipo);

    // The advance printout as "&Imprimir" previews it (for tests).
    std::unique_ptr<platform::report::Report> CriaImpressao();

    // The lookups' statements, for the statement check: the banks, the accounting items (of the
    // unified chart or of the user's cost objects), the companies, the payee rows and one of
    // them again by its "Seq".
    static QString SqlPesquisaBanco();
    static QString SqlPesquisaEmpenho(bool planoUnificado);
    static QString SqlPesquisaEmpresa();
    static QString SqlPesquisaFavorecido();
    static QString SqlFavorecidoEscolhido();

    // The payee row the clerk picks in the global lookup of `pesquisa` for the rancher
    // `entidade`, read again by its "Seq" through `escolhido`; an empty row when the lookup is
    // left without a choice. Shared by this dialog and the payee bank-account dialog.
    static platform::db::Row EscolheFavorecido(const QString &pesquisa, const QString &escolhido,
                                               const QVariant &entidade);

protected:
    explicit TF_OrdemCompraAdiantamento(QWidget *AOwner = nullptr);

private:
    TF_OrdemCompraDetalhe *Detalhe() const;
    platform::db::Query &Adiantamentos() const;
    // The save inside the framework's transaction: a refusal is shown and ends the save.
    void GravaNoServico();
    void MostraRecusa(adiantamento_ordem_compra::Recusa recusa);
    QImage m_logotipo;
    bool m_logotipoLido = false;
};

extern TF_OrdemCompraAdiantamento *F_OrdemCompraAdiantamento;
