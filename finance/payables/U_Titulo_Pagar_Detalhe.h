#pragma once
// "Título Pagar Detalhe": one payable title entered, changed or only looked at. It owns no copy
// of the title: its controls are bound to the list's DS_TituloPagar and its MainTable is the
// list's Q_TituloPagar, whose current row it edits in place and stores through the list's update
// object (the list's checks run then). Each showing decides anew which fields are open, by the
// row's state, the title's origin and approval, the installation and the company; each close
// opens every field again and cancels an unsaved row.
//
// The header (company, collection place, species, number, supplier, contract, enrolment, origin)
// has its lookups and exit checks here; the "Documento" tab holds the values and dates with the
// rules that keep fine, interests and discounts consistent and the net amount due today, the
// "Distribuição Financeira" tab the cost shares of the title with their totals, the "Favorecido"
// tab the favoured party and its account. "Modalidade Pagamento" holds the payment modality lines
// with the wallet still to spread over them (U_Titulo_Pagar_Detalhe_Modalidades.cpp; the line is
// edited in "Modalidade de Pagamento"); the read-only history tabs (payments and reversals with
// their totals per currency and printout, the invoices or an advance's compensation, cancelled
// electronic payments and settlements, conversion, advance titles, approvals) are opened at each
// showing (U_Titulo_Pagar_Detalhe_Historico.cpp).
#include "C_DetailGrid2.h"
#include "core/Currency.h"

#include <QLabel>
#include <QLineEdit>

class QGroupBox;
class QTabWidget;

namespace platform::controls {
class DBComboBox;
class DBDateEdit;
class DBEdit;
class DBGrid;
class DBMemo;
class DBRadioGroup;
class DBText;
} // namespace platform::controls

class TF_Titulo_Pagar;
class TF_Titulo_Pagar_Detalhe_Modalidade;
namespace platform::report {
class Report;
}

class TF_Titulo_Pagar_Detalhe : public TF_DetailGrid2 {
    Q_OBJECT
public:
    ~TF_Titulo_Pagar_Detalhe() override;

    // The cost shares of the title and their totals.
    platform::db::Query *Q_Custo_Titulo_Pagar;
    platform::db::UpdateSQL *Upd_Custo_Titulo_Pagar;
    platform::db::DataSource *DS_Custo_Titulo_Pagar;
    platform::db::Query *Q_Total_Custo;
    platform::db::DataSource *DS_Total_Custo;

    // Header.
    QWidget *Panel_Cabecalho;
    platform::controls::DBEdit *DBEdit1;  // key
    platform::controls::DBEdit *DBEdit19; // collection place
    platform::controls::DBEdit *DBEdit20; // company
    platform::controls::DBEdit *DBEdit15; // species
    platform::controls::DBEdit *DBEdit3;  // number
    platform::controls::DBEdit *DBEdit2;  // supplier
    platform::controls::DBEdit *DBEdit_Contrato, *DBEdit_Documento;
    QLabel *Label_Contrato, *Label_Documento, *Label_Emissao;
    platform::controls::SpeedButton *b_Local, *b_Empresa, *b_Especie, *b_Fornecedor, *b_Contrato, *b_Documento;
    platform::controls::DBText *DBText_Local, *DBText_Empresa, *DBText_Especie, *DBText_Fornecedor, *DBText_CNPJ,
        *DBText_Emissao;
    platform::controls::DBRadioGroup *RG_Origem;
    platform::controls::SpeedButton *b_parcela;

    QTabWidget *PageControl1;
    QWidget *TabDocumento, *TabDistribuicao, *TabFavorecido, *TabModalidade, *TabHistoricoPagamento, *TabOcorrencias,
        *TabAnexos, *TabNotaEntrada, *TabCancelamentoPagFor, *TabConversao, *TabTitulosAdiantamento,
        *TabCancelamentoBaixa, *TabHistoricoAprovacao;

    // "Documento".
    QLabel *Label_DataEmissao, *Label_CotacaoDia;
    platform::controls::DBDateEdit *DBDateEdit1, *DBDateEdit2, *DBDateEdit3, *DBDateEdit4, *DBDateEdit5;
    platform::controls::DBEdit *DBEdit_Moeda, *DBEdit7, *DBEdit_JurosMulta, *DBEdit_Multa, *DBEdit_JurosMora,
        *DBEdit_MoraDiaria, *DBEdit_ValorJuros, *DBEdit_TaxaBoleto, *DBEdit_Desconto, *DBEdit_DescontoDiario,
        *DBEdit_Banco, *DBEdit_NumeroTituloBanco, *DBEdit_Despesas, *DBEdit_ValorFechamento;
    platform::controls::SpeedButton *b_Moeda, *b_Banco;
    platform::controls::DBText *DBText_Moeda, *DBText_Banco, *DBText_Abatimento, *DBText_ValorAtualizado,
        *DBText_ValorLiquido, *DBText_CotacaoDia;
    platform::controls::DBComboBox *DBComboBox_TipoDesconto;
    QGroupBox *Panel_FechamentoCambio;
    QGroupBox *GroupBox_Usuarios;
    platform::controls::DBText *DBText_UsuarioCriacao, *DBText_DataCriacao, *DBText_UsuarioVisto, *DBText_DataVisto,
        *DBText_UsuarioAprovacao, *DBText_DataAprovacao, *DBText_UsuarioRedirecionamento, *DBText_DataRedirecionamento;
    QTabWidget *PageControl2;
    platform::controls::DBMemo *DBMemo1, *DBMemo2;

    // "Distribuição Financeira".
    platform::controls::DBGrid *DBGrid2;
    platform::controls::DBText *DBText_ValorTitulo, *DBText_Distribuido, *DBText12;
    platform::controls::SpeedButton *b_adiciona, *b_modifica, *b_exclui;
    QWidget *Panel_Tabela;
    QLineEdit *Edit_Tabela;
    platform::controls::SpeedButton *b_Tabela, *b_AplicaTabela;
    QLabel *Label_Tabela;

    // "Favorecido".
    platform::controls::DBEdit *DBEdit_Favorecido;
    platform::controls::SpeedButton *b_Favorecido;
    QLabel *Label_CgcFavorecido;
    platform::controls::DBText *DBText_RazaoFavorecido, *DBText_CgcFavorecido, *DBText_BancoFav, *DBText_AgenciaFav,
        *DBText_ContaFav;

    // "Modalidade Pagamento": the lines (cached updates) and their totals.
    platform::db::Query *Q_Titulo_Modalidade;
    platform::db::UpdateSQL *Upd_Titulo_Modalidade;
    platform::db::DataSource *DS_Titulo_Modalidade;
    platform::db::Query *Q_Total_Modalidade;
    platform::controls::DBText *DBText_ValorCarteira;
    platform::controls::DBGrid *DBGrid3;
    platform::controls::PopupMenu *PopupMenu3;
    platform::controls::MenuItem *Adiciona3, *Modifica3, *Exclui3;
    platform::controls::SpeedButton *SpeedButton1, *SpeedButton2, *SpeedButton3; // add, modify, delete

    // History (read only).
    platform::db::Query *Q_Baixa, *Q_ConfigZorva, *Q_Resumo, *Q_NotaEntrada, *Q_Total, *Q_TipoBaixa,
        *Q_CancelamentoPagFor, *Q_ConversaoOrigem, *Q_ConversaoDestino, *Q_TitulosAdiantamento, *Q_CancelamentoBaixa,
        *Q_HistoricoAprovacao;
    platform::db::DataSource *DS_Baixa, *DS_Resumo, *DS_NotaEntrada, *DS_Total, *DS_TipoBaixa, *DS_CancelamentoPagFor,
        *DS_ConversaoOrigem, *DS_ConversaoDestino, *DS_TitulosAdiantamento, *DS_CancelamentoBaixa,
        *DS_HistoricoAprovacao;
    QString sql_baixa;
    platform::controls::DBGrid *DBGrid_Baixa, *DBGrid_NotaEntrada, *DBGrid_TipoBaixa, *DBGrid_CancelamentoPagFor,
        *DBGrid_Origem, *DBGrid_Destino, *DBGrid_TitulosAdiantamento, *DBGrid_CancelamentoBaixa,
        *DBGrid_HistoricoAprovacao;
    platform::controls::PopupMenu *PopupMenu_Baixa, *PopupMenu_NotaEntrada;
    platform::controls::MenuItem *Imprime1, *Vencimentos1;
    platform::controls::SpeedButton *b_Imprime, *b_Vencimentos, *b_Anexos;
    QGroupBox *Panel_Legenda, *Panel_MoedaNacional, *Panel_Cotacao, *Panel_MoedaEstrangeira;
    QLabel *Label_Original, *Label_Atualizado, *Label_LiquidadoN, *Label_Liquidado1, *Label_Liquidado2, *Label_EmAberto;
    QLabel *Valor_Original, *Valor_Atualizado, *Valor_LiquidadoN, *Valor_Liquidado1, *Valor_Liquidado2, *Valor_EmAberto;
    platform::controls::DBText *DBText_ValorCambio, *DBText_CotacaoHoje, *DBText_ValorTotalME,
        *DBText_ValorAtualizadoME, *DBText_ValorLiquidoME;
    QGroupBox *GroupBox_NotaEntrada, *GroupBox_TipoBaixa;
    QWidget *Panel_TotalAdiantamento;
    platform::controls::DBText *DBText_ValorTituloAd, *DBText_Compensado, *DBText_Ressarcido, *DBText_Saldo;
    QGroupBox *GroupBox_Origem, *GroupBox_Destino;
    platform::controls::DBText *DBText_Conversao, *DBText_DataConversao, *DBText_ValorConversao;
    QLabel *Label_TotalPago;

    // "Ocorrências": the title's occurrence history (cached updates), which the occurrence
    // dialog edits (U_Titulo_Pagar_Detalhe_Ocorrencias.cpp).
    platform::db::Query *Q_HistoricoOcorrencia;
    platform::db::UpdateSQL *Upd_HistoricoOcorrencia;
    platform::db::DataSource *DS_HistoricoOcorrencia;
    platform::controls::DBGrid *DBGrid_Ocorrencia;
    platform::controls::SpeedButton *b_add_ocorrencia, *b_del_ocorrencia;
    platform::controls::PopupMenu *PopupMenu_Ocorrencia;
    platform::controls::MenuItem *Adiciona_Ocorrencia, *Exclui_Ocorrencia;

    // "Anexos": the title's attachments without their bytes (cached updates), which the
    // attachment dialog edits (U_Titulo_Pagar_Detalhe_Anexos_Aba.cpp).
    platform::db::Query *Q_TituloPagarAnexos;
    platform::db::UpdateSQL *UPD_TituloPagarAnexos;
    platform::db::DataSource *DS_TituloPagarAnexos;
    platform::controls::DBGrid *cxGridAnexos;
    platform::controls::SpeedButton *B_AdicionaAnexos, *B_ModificaAnexos, *B_ExcluiAnexos;
    platform::controls::PopupMenu *PopupMenu7;
    platform::controls::MenuItem *Adiciona7, *Modifica7, *Exclui7;

    // State.
    bool AtivaOuDesativa = false;
    bool v_nota_entrada_fechado = false;
    bool altera_distribuicao = false;
    int plano_contas_unificado = 0;
    bool gerou_parcela = false;
    int oldOrigem = -1;

    // Posts the row, applies it, commits the cache and puts the row back into edit state, as one
    // action of the connection (inside the caller's transaction when there is one: the returns
    // wizard's). On failure the row is back in edit state and the error goes on.
    void Gravar(platform::db::Query &Tabela);
    void Grava() override;
    // Stores the title being entered or changed before its instalments are made from it: with
    // `Gravar` in returns mode, else the base save.
    void GravaTitulo();
    // Whether the user may change the cost shares (0 "adicionar", 1 "alterar", 2 "excluir");
    // aborts after the message when not.
    bool PermiteAlterarDistribuicao(int Tipo);
    // Regenerates the cost shares of an entry-invoice title; checks the distribution.
    void GeraCustoTituloPagar();
    void Verifica_Rateio();
    // Brings the stored title (changed in the database by an occurrence) back into the row
    // without writing it, and locks the header's key fields.
    void RecarregaTitulo();
    // Refreshes the updated value and the net amount of the row being edited.
    void Calcula_Valor_Liquido();
    platform::Currency ValorLiquidoHoje();
    void AjustaFechamentoCambio();
    // The origin options after an edit or a post.
    void OpcoesOrigem();
    void desabilita_origem_avulso();
    void habilita_origem_previsao();
    void AtivaDesativaControle();
    void AplicaLocalCobranca();
    // The option index of an origin code, and the code of an index.
    int IndiceOrigem(const QString &Origem) const;
    QString OrigemDoIndice(int Indice) const;
    // The list is on screen.
    bool ListaVisivel() const;

    // The payments of the title made outside any modality line: the gross values of the payment
    // history with the line filter, reversals subtracted (0 without rows). The history keeps its
    // current row and is given back its own text before the next opening.
    platform::Currency TotalBaixadoSemModalidade();
    // Opens the history tabs in their order (the showing's first part) and the conversion,
    // advance-title and cancelled-settlement tabs (its second part).
    void AbreHistorico();
    // The advance's totals (Q_Total) reopened for a title.
    void ReabreTotal(qint64 chave);
    void AbreHistoricoFinal();
    // The payment history with its own text, for the title's key and the server's date.
    void ReabreBaixa();
    // The currency captions and panels of the history's totals.
    void AjustaMoedasHistorico();
    void RestauraMoedasHistorico();
    // The payment-history printout (built, not shown), and its printing through the preview.
    std::unique_ptr<platform::report::Report> CriaHistoricoPagamento();
    virtual void b_ImprimeClick(QObject *Sender);
    virtual void b_VencimentosClick(QObject *Sender);
    virtual void b_AnexosClick(QObject *Sender);
    virtual void TabHistoricoPagamentoShow(QObject *Sender);

    // The occurrences.
    void AbreOcorrencias();
    virtual void b_add_ocorrenciaClick(QObject *Sender);
    virtual void b_del_ocorrenciaClick(QObject *Sender);
    virtual void Q_HistoricoOcorrenciaAfterInsert(platform::db::Dataset &DataSet);
    virtual void Q_HistoricoOcorrenciaBeforePost(platform::db::Dataset &DataSet);
    virtual void Q_HistoricoOcorrenciaBeforeDelete(platform::db::Dataset &DataSet);
    // A click on the description column shows the row's observation.
    virtual void DBGrid_OcorrenciaCellClick(int Coluna);
    static QString SqlHistoricoOcorrencia();
    static QString SqlGravaOcorrencia(int Acao); // 0 insert, 1 update, 2 delete

    // The attachments.
    void AbreAnexos();
    virtual void tabAnexosShow(QObject *Sender);
    virtual void Q_TituloPagarAnexosAfterInsert(platform::db::Dataset &DataSet);
    virtual void Q_TituloPagarAnexosBeforePost(platform::db::Dataset &DataSet);
    virtual void B_AdicionaAnexosClick(QObject *Sender);
    virtual void B_ModificaAnexosClick(QObject *Sender);
    virtual void B_ExcluiAnexosClick(QObject *Sender);
    // The "Arquivo" link: the attachment's file written and opened.
    virtual void cxGridAnexosDBTVNOME_ARQUIVOPropertiesStartClick(QObject *Sender);
    static QString SqlTituloPagarAnexos();
    static QString SqlGravaAnexo(int Acao); // 0 insert, 1 update, 2 delete

    // The modality lines and their totals, opened for the title (runs the after-open handler).
    void AbreModalidades();
    virtual void Q_Titulo_ModalidadeAfterOpen(platform::db::Dataset &DataSet);
    virtual void Q_Titulo_ModalidadeAfterInsert(platform::db::Dataset &DataSet);
    virtual void Q_Titulo_ModalidadeBeforePost(platform::db::Dataset &DataSet);
    virtual void SpeedButton1Click(QObject *Sender);
    virtual void SpeedButton2Click(QObject *Sender);
    virtual void SpeedButton3Click(QObject *Sender);
    // The modality lines' statements.
    static QString SqlTituloModalidade();
    static QString SqlGravaModalidade(int Acao); // 0 insert, 1 update, 2 delete

    // Handlers.
    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void FormClose(QObject *Sender, platform::ui::CloseAction &Action) override;
    void FormDestroy(QObject *Sender) override;
    // The events of the cost shares.
    virtual void Q_Custo_Titulo_PagarAfterInsert(platform::db::Dataset &DataSet);
    virtual void Q_Custo_Titulo_PagarBeforePost(platform::db::Dataset &DataSet);
    virtual void Q_Custo_Titulo_PagarAfterPost(platform::db::Dataset &DataSet);
    virtual void Q_Custo_Titulo_PagarBeforeDelete(platform::db::Dataset &DataSet);
    virtual void Q_Custo_Titulo_PagarAfterScroll(platform::db::Dataset &DataSet);
    void B_NovoClick(QObject *Sender) override;
    virtual void b_parcelaClick(QObject *Sender);
    virtual void RG_OrigemEnter(QObject *Sender);
    virtual void RG_OrigemClick(QObject *Sender);
    virtual void RG_OrigemChange(QObject *Sender);
    virtual void RG_OrigemExit(QObject *Sender);
    virtual void DBEdit20Exit(QObject *Sender);
    virtual void DBEdit19Exit(QObject *Sender);
    virtual void DBEdit15Exit(QObject *Sender);
    virtual void DBEdit3Exit(QObject *Sender);
    virtual void DBEdit2Exit(QObject *Sender);
    virtual void DBEdit_ContratoExit(QObject *Sender);
    virtual void DBEdit_BancoExit(QObject *Sender);
    virtual void DBEdit_MoedaExit(QObject *Sender);
    virtual void DBEdit_FavorecidoExit(QObject *Sender);
    virtual void b_EmpresaClick(QObject *Sender);
    virtual void b_LocalClick(QObject *Sender);
    virtual void b_EspecieClick(QObject *Sender);
    virtual void b_FornecedorClick(QObject *Sender);
    virtual void b_ContratoClick(QObject *Sender);
    virtual void b_DocumentoClick(QObject *Sender);
    virtual void b_BancoClick(QObject *Sender);
    virtual void b_MoedaClick(QObject *Sender);
    virtual void b_FavorecidoClick(QObject *Sender);
    virtual void b_TabelaClick(QObject *Sender);
    virtual void Edit_TabelaExit(QObject *Sender);
    virtual void b_AplicaTabelaClick(QObject *Sender);
    virtual void b_adicionaClick(QObject *Sender);
    virtual void b_modificaClick(QObject *Sender);
    virtual void b_excluiClick(QObject *Sender);
    virtual void TabFavorecidoShow(QObject *Sender);
    // The exit rules of the document's fields.
    virtual void DBEdit_JurosMultaExit(QObject *Sender);
    virtual void DBEdit_JurosMoraExit(QObject *Sender);
    virtual void DBEdit_ValorJurosExit(QObject *Sender);
    virtual void DBEdit_MultaExit(QObject *Sender);
    virtual void DBEdit_DescontoExit(QObject *Sender);
    virtual void DBComboBox_TipoDescontoExit(QObject *Sender);
    virtual void DBEdit_DescontoDiarioExit(QObject *Sender);
    virtual void DBEdit_TaxaBoletoExit(QObject *Sender);
    virtual void DBEdit7Exit(QObject *Sender);
    virtual void DBDateEdit2Exit(QObject *Sender);
    virtual void DBDateEdit3Exit(QObject *Sender);
    virtual void DBDateEdit4Exit(QObject *Sender);

    // The title number without the characters the bank does not take.
    static QString LimpaNumeroTitulo(const QString &Numero);
    // The statements of the window's own components.
    static QString SqlCustoTituloPagar();
    static QString SqlTotalCusto();
    static QString SqlGravaCusto(int Acao); // 0 insert, 1 update, 2 delete

private:
    TF_Titulo_Pagar *lista() const;
    platform::db::Query &titulo() const;
    platform::db::Field &campo(const char *nome) const;
    bool editando() const;
    bool inserindo() const;
    void ValidaEmpresaPermitida(QWidget *Controle, const QVariant &Empresa);
    void AplicaRegrasDeEdicao();
    void AtualizaPorOrigem();
    void MascaraFavorecido();
    void ReabreCustos();
    void HabilitaTudo();
    bool TemHistoricoPagamento();
    void MostraCotacaoDia();
    void FormatosDosValores();
    QList<QWidget *> CamposDoCabecalho() const;
    QList<QWidget *> CamposDoDocumento() const;
    void ConstroiHistorico();
    void ConstroiModalidades();
    void ConstroiOcorrencias();
    void ConstroiAnexos();
    void BotoesAnexos();
    void DepoisDaModalidade();
    void GravaTituloParaModalidade(bool SoInserindo);
    platform::Currency m_valorAoEditar;
    bool m_lendoModalidades = false;

protected:
    explicit TF_Titulo_Pagar_Detalhe(QWidget *AOwner = nullptr);
};

extern TF_Titulo_Pagar_Detalhe *F_Titulo_Pagar_Detalhe;
