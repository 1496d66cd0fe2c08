#pragma once
// "Gerenciador e-Doc": the e-document manager console of one caller context (one note, the notes
// of a cattle purchase order, the notes of the load lists under key 14 of ZORVA.CLAUSULA_IN). A
// caller creates it into F_eDoc, calls one entry (which lists the documents, preselects those in
// typing or processing, applies the company's manager settings and shows the window modally)
// and frees it. The clerk marks documents and presses an action; every step goes into the
// coloured log. The manager is reached through the console's one ClienteManager, after any
// commit and off the window's thread. Actions whose work is not built yet say so.
#include "C_Form5.h"
#include "ClienteManager.h"
#include "EmissaoNFe.h"
#include "ProtocoloManager.h"
#include "db/Query.h"
#include "ui/Log.h"

#include <QColor>

class QLabel;
class QPushButton;
class QTabWidget;
class QTextEdit;
class QTimer;
class QComboBox;
class QGroupBox;
class GradeDocumentos;

namespace platform::controls {
class DBText;
}

class TF_eDoc : public TF_Single_Form5, public platform::ui::Log {
    Q_OBJECT
public:
    // The console's log as the slip registration client writes to it.
    void append(const QString &text, const QColor &color, bool bold) override;
    void takeFocus() override;
    ~TF_eDoc() override;

    // Tabs and their lists.
    QTabWidget *PageControl1;
    QWidget *TabSheetNFe, *TabSheetOrdemCompra, *TabSheetRomaneio, *TabSheetViagem, *TabSheetCTe, *TabSheetNFSe,
        *TabSheetMDFe, *TabSheetDFe;
    platform::db::Query *Q_NFe, *Q_OrdemCompra, *Q_Romaneio, *Q_NotasDestinadas, *Q_NFeSelecionada;
    platform::db::DataSource *DS_NFe, *DS_OrdemCompra, *DS_Romaneio, *DS_NotasDestinadas;
    GradeDocumentos *DBTVOrdemCompra, *DBTVRomaneio, *DBTVNotasDestinadas;
    QGroupBox *GroupCancelamento;

    // Panels, buttons, log, timers.
    QWidget *Panel1;         // the manager's operations
    QWidget *Pnl_Impressao;  // the printed-note operations of a company without NF-e
    QWidget *pnlCertificado; // the certificate's expiry
    QWidget *pnlAlerta;      // the contingency alert
    QWidget *Panel4;         // the selection bar
    QGroupBox *GroupBoxStatus;
    QLabel *lblInfoCertificado, *lblInfoDataCertificado, *lblAmbiente, *LblOperacoes, *LblExtras, *LblDanfeDacte;
    QComboBox *comboModo;
    QPushButton *btnEnvia, *btnResolve, *btnCancela, *btnImprime, *btnPreview, *btnReenvia, *btnExporta, *btnInutiliza,
        *btnEncerra, *btnAtualizaStatus, *btnObservacoesCompraGado, *btnObservacoesRomaneio, *btnDocumentos,
        *btnTermoCompromisso, *btnComprovante, *BtnCertificados, *btnDesfazer, *BtnMonitoramento, *btnImprimeNota,
        *BtnCancelaFormulario, *b_SelecionarTodos, *b_DesmarcarTodos, *b_InverterSelecao, *btnExportaRomaneioExcel;
    QTextEdit *RichProgresso;
    QTimer *TimerAtualizaStatus, *TimerStandBy;

    // What a caller may set before an entry.
    int vCodigoEmpresa = 0;
    QString vDataFaturamento;
    int vParametroDataFaturamento = 0;
    QString vIdentificador;
    QString vTipo;

    // State.
    QString ServerURL;
    QString delimitador;
    bool utilizaSistemaMonitoramento = false;
    bool utilizaIntegracaoSafeTrace = false;
    bool V_ValidaSigSifApuracaoFechamentoAbate = false;
    bool V_ExistGuiaRecolhimento = false;
    bool vPermiteContigenciaFSDA = true;
    int V_QtdeReentradaSelecionado = 0;
    bool FSemControle = false;
    platform::Id primeiroSequencialRomaneio = 0;
    protocolo_edoc::Parametros Q_Parametros;

    // Entries.
    TNFe gerenciarNFe(platform::Id id_nota_fiscal);
    void gerenciarOrdemCompra(platform::Id id_ordem_compra);
    void gerenciarRomaneio();

    // Routines other windows call.
    void exibirLog(const QString &texto, const QColor &cor = Qt::black);
    void habilitarBotoes(bool habilitar, bool manterExtras);
    platform::db::Query *queryDocumentoAtual();
    platform::db::Query *selecionarNFe();
    GradeDocumentos *gridAtiva();
    void reselecionarDocumentos(platform::db::Dataset &enviados);
    void dadosCancelamento(const QString &justificativa, const QString &motivo, int reimprime, int id_recepcao_produto,
                           int sequencial_pedido_destino, bool cancelamento_nota);
    void configurarParametrosEDoc(const QString &cnpj = {});
    void VerificaVencimentoCertificado(const QString &tipo);
    bool existeGuiaRecolhimento(platform::Id id_ordem_compra, platform::Id codigo_empresa);
    bool validaSigSifApuracaoFechada(platform::Id id_ordem_compra);
    bool permiteContingenciaFSDA(platform::Id codigo_empresa);
    // The billing-date check before send, resolve and cancel: false after its message.
    bool validarDataFaturamento();
    void habilitaControlesImpressao(bool habilitar, bool habilitarCasoException);

    // The manager's reply readings, over this console's settings and tab.
    TRetornoManager lerRetornoManager(const QString &linha, platform::Id id_documento);
    TRetornoManager consultarNFe(const QString &chave, platform::Id id_documento);
    void descartarNFe(const QString &chave);
    void validaException(const QString &retorno) const;
    ClienteManager &cliente() { return m_cliente; }
    protocolo_edoc::Visao visao() const;

    // NF-e emission and follow-up on the working set (selecionarNFe).
    void enviarNFe(platform::db::Query &notas);
    void resolverNFeFacade(platform::db::Query &notas);
    // The emission mode shown (Normal until the contingency modes are offered) and the environment's
    // first letter.
    emissao_nfe::Modo formaEmissaoAtual() const;
    QString ambienteAtual() const;

    // Selection buttons.
    virtual void b_SelecionarTodosClick(QObject *Sender);
    virtual void b_DesmarcarTodosClick(QObject *Sender);
    virtual void b_InverterSelecaoClick(QObject *Sender);
    virtual void btnEnviaClick(QObject *Sender);
    virtual void btnResolveClick(QObject *Sender);
    virtual void btnCancelaClick(QObject *Sender);
    virtual void btnInutilizaClick(QObject *Sender);

    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;

    // The cancellation dialog's answers, kept for the running cancellation.
    struct DadosCancelamento {
        QString justificativa, motivo;
        int reimprime = 0, id_recepcao_produto = 0, sequencial_pedido_destino = 0;
        bool cancelamento_nota = false;
    } cancelamento;

    static QString SqlNFe();
    static QString SqlOrdemCompra();
    static QString SqlRomaneio();
    static QString SqlNFeSelecionada();

protected:
    explicit TF_eDoc(QWidget *AOwner = nullptr);

private:
    void Q_NFeAfterOpen(platform::db::Dataset &ds);
    void Q_RomaneioAfterOpen(platform::db::Dataset &ds);
    void mostraSomente(QWidget *aba);
    void marcaTodos(int valor);
    bool abaVisivel(QWidget *aba) const;
    void mostraGrupoCancelamento();
    void usaPainelSemNFe(bool semNFe);
    bool utilizaNFe(platform::Id codigoEmpresa);
    void leParametrosVendas(platform::Id codigoEmpresa);
    void mostraModal();
    TNFe resultadoNFe();
    bool mostraNotaImportada();
    bool podeExecutar(const QString &evento);
    // What later work takes over: named steps that do nothing yet. A step of another part inside
    // send and resolve (supplier payment, card capture, bank slips, trip monitoring) is named
    // where it runs.
    virtual void EtapaPendente(const char *) {}
    emissao_nfe::Emissor emissor(emissao_nfe::Registro &registro);
    void CarregaPreferenciasImpressao() {}
    void CarregaMotivosContingencia() {}
    void HabilitarControleContingenciaEPEC(bool) {}
    void ExibeIndicadoresContingencia() {}
    void HabilitaEdocViagem(platform::Id, platform::Id) {}

    ClienteManager m_cliente;
    int m_codigoPais = 0;
    bool m_visualizacaoImportada = false;
};

extern TF_eDoc *F_eDoc;
