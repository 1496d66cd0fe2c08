#pragma once
// TF_OrdemCompra: the purchase orders of one production line as cards on a 29-day slaughter
// calendar around a base date ("Ordens de Compra de Matéria Prima"). Its MainTable holds the
// order record the order detail edits; the billing reaches an order's detail only through a
// hidden instance of this list (see AbreDetalheRecebida).
#include "C_EntryGrid5.h"
#include "EnvioExterno.h"
#include "Integracoes.h"
#include "core/Id.h"

#include <QLabel>
#include <QStyle>
#include <functional>
#include <optional>
#include <utility>

namespace platform::controls {
class DBPlanner;
class DBLookupComboBox;
class DBDateEdit;
struct PlannerItem;
} // namespace platform::controls
namespace platform::report {
class Report;
}
class TF_OrdemCompraDetalhe;
class TF_OrdemCompraPesquisa;

class TF_OrdemCompra : public TF_EntryGrid5 {
    Q_OBJECT
public:
    // "O": shown by itself; "F": opened by the billing; "C": consultation.
    ~TF_OrdemCompra() override;

    QString form;
    bool reposicionar_calendario = false;
    // Set while a state operation changes the situation itself: the concurrency check stands aside.
    bool v_atualizando_situacao = false;

    platform::db::Query *Q_Empresa;
    platform::db::DataSource *DS_Linha;
    platform::db::Query *Q_Parametro_Compra;
    platform::db::Query *Q_Parametros;
    platform::db::Query *Q_Permissao;

    platform::controls::SpeedButton *b_enviar;
    platform::controls::SpeedButton *btnReprogramar;
    platform::controls::SpeedButton *btnFecharPrevisao;
    QWidget *Panel_Linha;
    platform::controls::DBLookupComboBox *DBLookupComboBox1;
    platform::controls::DBDateEdit *cxDatePeriodo;
    platform::controls::DBPlanner *DBPlanner2;
    QWidget *Panel_Estado;
    platform::controls::SpeedButton *SpeedButton1;
    platform::controls::SpeedButton *SpeedButton2;
    platform::controls::SpeedButton *SpeedButton3;
    platform::controls::SpeedButton *SpeedButton4;

    // The glyphs of the state buttons (the list's and the detail's): close, cancel, approve and
    // the undo arrow.
    static constexpr QStyle::StandardPixmap ImageFechar = QStyle::SP_DialogApplyButton;
    static constexpr QStyle::StandardPixmap ImageCancelar = QStyle::SP_DialogCancelButton;
    static constexpr QStyle::StandardPixmap ImageCalcular = QStyle::SP_FileDialogDetailedView;
    static constexpr QStyle::StandardPixmap ImageAprovar = QStyle::SP_DialogYesButton;
    static constexpr QStyle::StandardPixmap ImageRetorna = QStyle::SP_ArrowBack;

    static QString SqlOrdens();
    static QString SqlEmpresa();

    // The user holds the approval right of the list's company.
    bool TemPermissaoAprovacao() const;
    // The registry's answer on the order's rancher and property, asked before a save's
    // transaction (PreparaConsultaContribuinte) for the check inside it.
    struct Contribuinte {
        qint64 propriedade = 0;
        qint64 pecuarista = 0;
        bool operator==(const Contribuinte &) const = default;
    };
    Contribuinte ContribuinteDaOrdem() const;
    void PreparaConsultaContribuinte();
    std::optional<std::pair<Contribuinte, cnpj_pecuarista::Situacao>> m_situacaoContribuinte;
    // The answer of the webhook service to an approval move made from the list's buttons: the
    // row of the order shows what is stored (now, or when the clerk comes back to the list).
    void AoResponderAprovacao(const envio_externo::Envio &envio);
    // The row's situation after an approval move, as stored.
    void EspelhaSituacaoAprovacao(TF_OrdemCompraDetalhe &detalhe);
    void FormActivate(QObject *Sender) override;
    QList<envio_externo::Envio> m_respostasAprovacao;
    // Sends the order's e-mail row off the window's thread, with "Aguarde" and "Cancelar".
    void EnviaEmail(qint64 envio, const QString &senha);
    // State buttons by the situation of the table's current order.
    void AtivaBotoes(platform::db::Query &M_Table);
    // The state buttons "&Fechar", "&Cancelar", "C&alcular" and "A&provar" (U_OrdemCompraEstados.cpp).
    virtual void SpeedButton1Click(QObject *Sender);
    virtual void SpeedButton2Click(QObject *Sender);
    virtual void SpeedButton3Click(QObject *Sender);
    virtual void SpeedButton4Click(QObject *Sender);
    // Month and period of the calendar around the base date; the base day first on screen.
    // Places the calendar on the base date: read from the database (`lerData`), or the one read
    // last.
    void ReposicionarCalendario(bool lerData = true);
    // Sets MainTable's filter to every parameter off but the company and line.
    void ParametrosPadrao(const QVariant &empresa, const QVariant &linha);
    // A lot of the current order has carcass weighings released for entry.
    bool VerificaExisteAbate();
    // A lot of the current order has its slaughter schedule closed.
    bool VerificaExisteEscalaAbate();
    // The reads of the two checks above for the current order, for a window that sends its reads
    // ahead (Database::readAhead).
    QList<platform::db::Database::Statement> LeiturasDasVerificacoes();
    // The billing's road to one received order: a hidden list on that order opens its detail.
    static void AbreDetalheRecebida(QWidget *dono, platform::Id idOrdemCompra);

    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void B_AlteraClick(QObject *Sender) override;
    void B_ExcluiClick(QObject *Sender) override;
    void B_LocalizaClick(QObject *Sender) override;
    void MainTableAfterOpen(platform::db::Dataset &DataSet) override;
    virtual void B_NovoClick(QObject *Sender);
    virtual void MainTableAfterInsert(platform::db::Dataset &DataSet);
    // Runs the checks before an order is saved (none while a state operation rewrites the
    // situation); the first that fails ends the post after its message.
    virtual void MainTableBeforePost(platform::db::Dataset &DataSet);
    // Removes the order's modification records first.
    virtual void MainTableBeforeDelete(platform::db::Dataset &DataSet);

    // The checks of the current row, in their order; refusals end in a silent abort.
    void ValidaGravacao();
    // The property belongs to the owner; warns otherwise.
    bool ValidaPropriedade(const QVariant &id_proprietario, const QVariant &id_propriedade);
    // A slaughter for a third party needs a third-party warehouse of the rancher with an address.
    bool validarOCTerceiro();
    // The order has no settlement at all (false on a database error).
    bool ValidaSeExistenciaAcerto();
    // A reception of the order carries the row's old property and owner (false on a database error).
    bool ValidaNecessidadeAtualizaRecebimento();
    // An entry invoice belongs to the order (false on a database error).
    bool ValidaNecessidadeAtualizaNotaFiscal();
    // The reason of the property's newest block when it is blocked and not approved; empty otherwise.
    QString MotivoBloqueio(const QVariant &idPropriedade);
    static QString SqlVerificaSituacao();
    static QString SqlPrecoOriginacao();
    virtual void MainTableAfterScroll(platform::db::Dataset &DataSet);
    virtual void DBLookupComboBox1CloseUp(QObject *Sender);
    virtual void DBPeriodSource1FieldsToItem(platform::controls::PlannerItem &Item, int row);
    virtual void DBPlanner2ItemDblClick(const platform::controls::PlannerItem &Item);
    virtual void DBPlanner2ItemMove(const platform::controls::PlannerItem &Item, const QDate &de, const QDate &para);
    // The search (created and freed with the list), shown without waiting.
    TF_OrdemCompraPesquisa *F_Pesquisa = nullptr;
    virtual void B_Pesquisa_PrincipalClick(QObject *Sender);
    // The reprogramming and forecast dialogs; the calendar is refreshed after either, also after
    // an error.
    virtual void btnReprogramarClick(QObject *Sender);
    virtual void btnFecharPrevisaoClick(QObject *Sender);

    // Closing and approval operations on the current order (U_OrdemCompraOperacoes.cpp).
    // "Stops" show their message and raise the silent abort.
    void validaFormaPagamento(platform::Id id_ordem_compra);
    bool ValidaPlanejamentos();
    bool validarParametrizacaoAprovacaoPrecoAcimaTabela();
    void fecharOrdemCompraGado();
    void gerarAnexoParaAprovacao();
    void gravaPDFOrdemCompra(platform::Id AIdOrdemCompraGado);
    void InsereLog(platform::Id ordem_compra, const QString &tipo);
    bool VerificaSituacao(bool validar_recebimento);
    void AtualizaPrecosNegociacao();
    // Whether the order detail allows adding to an approved or received order; unset, the open
    // detail window's habilitaBotaoInclui (false without one).
    std::function<bool()> habilitaBotaoInclui;

    // The order printout and the approval attachment with their queries, and the print and
    // e-mail buttons (U_OrdemCompraRelatorio.cpp, U_OrdemCompraEmail.cpp).
    platform::db::Query *Q_Relatorio;
    platform::db::Query *Q_RelatorioAdiantamento;
    platform::db::Query *QNegociacaoEspecie;
    platform::db::Query *Q_Forma_Pagamento;
    platform::report::Report *ppReport1;
    platform::report::Report *ppReportAnexo;
    // Opens the printout queries for an order.
    void AbreConsultasRelatorio(const QVariant &idOrdemCompra);
    void FechaConsultasRelatorio();
    // Writes a report as a PDF of that name into the user's own temporary folder (no print
    // dialog) and returns the file's path; empty when nothing was written.
    QString GravaRelatorioPDF(platform::report::Report &relatorio, const QString &nome);
    void B_PrintClick(QObject *Sender) override;
    virtual void b_enviarClick(QObject *Sender);

protected:
    explicit TF_OrdemCompra(QWidget *AOwner = nullptr);
    // The show opens no orders of its own: its refresh reads those of the line chosen.
    void abreLista() override {}

private:
    QDate m_dataBase; // the calendar's base date as the database read it
    void ExecutaAcao(int acao);
    void ConsultaContribuinte();
    // The number of other orders (of every company) slaughtered on that day.
    int OrdensNoDia(const QVariant &dataAbate, const QVariant &exceto);
    void TransportaPecuaristaPropriedade();
    void CriaRelatorios();
    QString SituacaoAtual() const;
    void DefineSituacao(const QString &situacao, const QString &descricao);
    // The end of a state button: the row back to browsing and the buttons set again.
    void Conclui();
    // Edits the row, runs `altera` and saves it with the detail's situation flag set.
    void GravaSituacao(TF_OrdemCompraDetalhe &detalhe, const std::function<void()> &altera);
    // The approver's login before an approval.
    bool ConfirmaLoginAprovacao(QObject *Sender);
};

extern TF_OrdemCompra *F_OrdemCompra;

// The item text of an order on the calendar: monitoring banner, number, rancher, adviser, heads
// and, for a futures negotiation, its banner.
QString TextoItemOrdem(const QString &statusMonitoramento, const QString &numero, const QString &pecuarista,
                       const QString &assessor, const QString &cabecas, bool mercadoFuturo,
                       const QString &situacaoMercadoFuturo);
