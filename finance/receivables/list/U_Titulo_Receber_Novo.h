#pragma once
// "Títulos a Receber": the receivable titles of the companies the clerk may see, open, overdue or
// settled, by one of 22 fields with an operator; their value in the national currency, what was
// received, the updated value, the slip state and the sales-order references, drawn by due date
// (settled black, overdue red, the others blue). Titles are marked for slips ("Gerar"), listed
// on paper and exported to a comma-separated file; a title opens in the editor ("Detalhes do
// Título a Receber").
//
// Its Q_Titulo_Receber is the one query on which every receivable title is read and written: the
// editor has no dataset of its own and binds its controls to DS_Titulo_Receber. Other windows
// make the list without showing it to reach the editor on one title or on a new one
// (ContasReceber.h). The optional blocks of its statement are switched before every opening,
// from the search controls or from the parameters a caller set.
#include "C_EntryGrid2.h"
#include "Logistica.h"
#include "core/Id.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <functional>
#include <memory>

namespace platform::controls {
struct CellStyle;
struct SortedColumn;
class DBDateEdit;
class DBGrid;
class DBGridColumn;
class DBLookupComboBox;
} // namespace platform::controls
namespace platform::report {
class Image;
class Label;
class Report;
} // namespace platform::report

class TF_Titulo_Receber_Novo_Detalhe;

class TF_Titulo_Receber_Novo : public TF_EntryGrid2 {
    Q_OBJECT
public:
    ~TF_Titulo_Receber_Novo() override;

    // Components.
    platform::db::Query *Q_Titulo_Receber;
    platform::db::UpdateSQL *Upd_Titulo_Receber;
    platform::db::DataSource *DS_Titulo_Receber;
    platform::db::Query *Q_Empresa;
    platform::db::DataSource *DS_Empresa;
    QWidget *Panel_Filtro;
    QLabel *Label_Empresa;
    platform::controls::DBLookupComboBox *DBLookupComboBox1;
    QCheckBox *CheckBox_Abertos, *CheckBox_Liquidados, *CheckBox_Vencidos;
    QCheckBox *ToggleSwitchFiltros;
    QLabel *Label_Campo;
    QComboBox *ComboBox1, *ComboBox2;
    QLineEdit *Word_Search;
    QWidget *Panel_Periodo;
    platform::controls::DBDateEdit *DataInicial, *DataFinal;
    QRadioButton *RadioMaiuscula, *RadioMinuscula, *RadioIdentico;
    platform::controls::SpeedButton *B_Pesquisa;
    platform::controls::SpeedButton *b_exportar, *b_Boleto;
    platform::controls::SpeedButton *b_SelecionarTodos, *b_DesmarcarTodos, *b_InverterSelecao;
    platform::controls::MenuItem *Exportar1;
    platform::controls::DBGrid *grd_TituloReceber;

    // Window fields, by the names other windows and the editor read.
    bool avulsa = false;
    bool cte = false;
    bool consulta = false;
    int plano_contas_unificado = 0;
    qint64 vSeqNotaSaida = 0;
    qint64 vSeqPedido = 0;
    qint64 id_cte = 0;
    qint64 id_adiantamento_fornecedor = 0;
    bool AdiantamentoFornecedorDetalhe = false;
    bool telaAdiantamentoFornecedor = false;
    bool ConsultaParametrosCobranca = false;
    // The choices of a mass slip run: "V" view or "I" print, the marked titles without a slip,
    // and the base date, justification and value option of the slip print dialog.
    QString ImprimeVisualiza;
    int BoletosNovos = 0;
    QDate ImpressaoBoletoDataBase;
    QString ImpressaoBoletoJustificativa;
    int ImpressaoBoletoValorDocumento = 0;
    // The returns wizard that made this list to open a title of a return (none otherwise); the
    // editor works in return mode while that wizard is in its title step.
    logistica::DevolucaoMercadoriaAssistente *AssistenteDevolucao = nullptr;

    // One reason why the title got no slip, written on the library's connection in the caller's
    // transaction (inconsistencia_titulo::Insere); a failure reaches the caller.
    void InsereInconsistencia(qint64 sequencial_titulo_receber, const QString &msg);
    // The divergences of this workstation's last homologation check previewed as "Divergências
    // Homologação Boleto" (after a slip run met a changed configuration).
    void ExibeDivergenciasHomologacao();

    // The marks of the rows the grid shows.
    void MarcaTodos(bool Marca);
    void InverteSelecao();
    int ContaSelecionados();
    // The listing of the rows shown, as B_PrintClick previews it (for tests).
    std::unique_ptr<platform::report::Report> CriaListagem();
    // The colours of a cell, as the grid draws it.
    void EstiloDaCelula(int Row, const platform::controls::DBGridColumn &Column, platform::controls::CellStyle &Style);
    // Orders the list by a column's header click (the column's object name without "view_TituloReceber").
    void OrdenaPeloCabecalho(const QString &Coluna);
    // The comma-separated export of the rows into `Arquivo` + ".csv".
    void Exporta(const QString &Arquivo);

    // The title sheet "Título a Receber Manual" (U_Titulo_Receber_Novo_Relatorio.cpp): one title
    // read by Q_RelatorioTituloReceber (CHAVE, HOJE) for the companies the clerk may see. With
    // GeraArquivo = 1 the sheet is written to a PDF in the user's own folder and stored as the
    // title's approval document, in the caller's transaction, the file removed in every case;
    // otherwise it is previewed ("Não Existe dados para ser impresso." without a row).
    platform::db::Query *Q_RelatorioTituloReceber;
    platform::report::Report *ppReport_Ocorrencia;
    void GeraRelatorio(platform::Id Chave, const QDate &Data, int GeraArquivo);
    // The sheet laid out on the query's current row (for tests).
    void ppReport_OcorrenciaBeforePrint();
    static QString SqlRelatorioTituloReceber();

    // Handlers.
    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void FormDestroy(QObject *Sender) override;
    virtual void FormKeyDown(int &Key, Qt::KeyboardModifiers Shift);
    virtual void DBLookupComboBox1CloseUp(QObject *Sender);
    virtual void B_PesquisaClick(QObject *Sender);
    virtual void ComboBox1Change(QObject *Sender);
    virtual void Word_SearchExit(QObject *Sender);
    virtual void CliqueCheck(QCheckBox *Sender);
    virtual void B_NovoClick(QObject *Sender);
    void B_AlteraClick(QObject *Sender) override;
    void B_ExcluiClick(QObject *Sender) override;
    void B_PrintClick(QObject *Sender) override;
    void OnCliqueTitulo(platform::controls::DBGridColumn *Column) override;
    // The grid's sorting (Ctrl and a click on titles) becomes the ordering of the next openings.
    virtual void view_TituloReceberDataControllerSortingChanged(const QList<platform::controls::SortedColumn> &Colunas);
    virtual void b_exportarClick(QObject *Sender);
    // The slips of the marked titles in one run (U_Titulo_Receber_Novo_Boletos.cpp).
    virtual void b_BoletoClick(QObject *Sender);
    // The button of a "Gerado" cell reading "Não" with reasons: "Detalhes Inconsistência" of the
    // row's title, a new dialog each time.
    virtual void GeradoButtonClick(QObject *Sender);
    virtual void Q_Titulo_ReceberBeforeOpen(platform::db::Dataset &DataSet);
    virtual void Q_Titulo_ReceberAfterOpen(platform::db::Dataset &DataSet);
    // The published after-insert: the defaults of a new title (its key, company, origin "D",
    // currency, emission today, the greatest species). A caller that replaced the query's
    // after-insert calls it with the list's query first; the row stays in insert state.
    virtual void Q_Titulo_ReceberAfterInsert(platform::db::Dataset &DataSet);
    // The save rules of a title (regras_titulo_receber), run while the row is posted in the
    // save's transaction: only for a new row or one whose mark changed, never while marks are
    // posted. A refusal shows its text and aborts the post silently.
    virtual void Q_Titulo_ReceberBeforePost(platform::db::Dataset &DataSet);
    // The links of a posted title to the invoiced note, the manual invoice or the freight bill,
    // and its due date moved to the local company's next business day; written in the caller's
    // transaction (the editor's save), so that a failure leaves neither title nor links.
    virtual void Q_Titulo_ReceberAfterPost(platform::db::Dataset &DataSet);
    // A title entering edit keeps its origin among the choices it may have.
    virtual void Q_Titulo_ReceberAfterEdit(platform::db::Dataset &DataSet);
    // Whether the editor's emission date is typed: a new title of origin "D" with an emission
    // window.
    bool habilitarDataEmissao(platform::db::Dataset &dataSet);

    // The statements, for the statement check.
    static QString SqlTituloReceber();
    static QString SqlGravaTitulo(bool Insere);
    static QString SqlExcluiTitulo();
    // How the modify statement writes a title: the columns it writes, those it stores as 0 when
    // empty and the dates it cuts to the day.
    static QStringList ColunasDaAlteracao();
    static QStringList ColunasZeroQuandoVazias();
    static QStringList ColunasCortadasAoDia();
    static QString SqlEmpresas();
    // The 29 optional blocks of the list's statement.
    static QStringList Blocos();
    // The criterion fields of ComboBox1, in order.
    static QStringList CamposPesquisa();

private:
    bool RestringeTitulosUsuario();
    // The mass slip run: its question, the marked titles without a slip, and steps 3 to 6 (each
    // title served told first, a new one by its key, a stored one by its number).
    static QString PerguntaGeracaoBoletos(int quantidade);
    int ContaBoletosNovos();
    void GeraBoletosSelecionados(TF_Titulo_Receber_Novo_Detalhe &editor,
                                 const std::function<void(qint64)> &aoServirNovo,
                                 const std::function<void(const QString &)> &aoServir);
    // The instalments the generator recorded under key 33 linked to the invoice and order.
    void VinculaTitulosNota(qint64 SeqNotaSaida, qint64 SeqPedido, int Chave);
    int EmpresaEscolhida();
    void AbreConsulta();
    // A title opened in the editor for a change or a view.
    void AbreEditor(bool Altera);
    // The title sheet's report and its logo, made by the constructor.
    void MontaRelatorioTitulo();
    platform::report::Image *ppImageLogo = nullptr;
    platform::report::Label *ppLabelUsuario = nullptr;
    bool m_logoCarregado = false;

    QString sql_anterior;
    bool vSelecao = false;
    QString OrdenacaoCxGrid;
    bool fg_OrdenacaoGrid = false;
    QString cxcampoGrid;
    QString CALCULO_FATURAMENTO;
    bool m_imprimindo = false;

protected:
    explicit TF_Titulo_Receber_Novo(QWidget *AOwner = nullptr);
};

extern TF_Titulo_Receber_Novo *F_Titulo_Receber_Novo;

// The list, made without being shown, on one title of a company (its key, every state), as the
// windows of other subsystems reach the title and its editor: the list and editor globals are
// this list's while it lives and are put back afterwards.
class ListaNoTitulo {
public:
    ListaNoTitulo(QWidget *dono, int empresa, qint64 sequencial);
    ~ListaNoTitulo();
    ListaNoTitulo(const ListaNoTitulo &) = delete;
    ListaNoTitulo &operator=(const ListaNoTitulo &) = delete;
    TF_Titulo_Receber_Novo &lista() const { return *m_lista; }
    platform::db::Query &titulo() const { return *m_lista->Q_Titulo_Receber; }
    // Whether the clerk's list found the title.
    bool encontrado() const;

private:
    TF_Titulo_Receber_Novo *m_lista;
    TF_Titulo_Receber_Novo *m_anterior;
    TF_Titulo_Receber_Novo_Detalhe *m_editorAnterior;
};
