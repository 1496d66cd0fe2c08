#pragma once
// "Detalhes Categoria Nota Entrada": one entry-invoice category, page by page, on the current row
// of the category list's query. Each showing sets the window up for a new or a changed category:
// a changed one keeps locked every switch that decided how its existing invoices were processed.
// Options enable, hide or set one another by the rules of their handlers; the code fields look
// their codes up and check them when they are left.
#include "C_DetailGrid2.h"
#include "U_ZORVA_Interface.h"

#include <QHash>

class QGroupBox;
class QLabel;
class QTabWidget;

namespace platform::controls {
class DBCheckBox;
class DBEdit;
class DBGrid;
class DBLookupComboBox;
class DBRadioGroup;
class DBText;
} // namespace platform::controls

class TF_Categoria_Nota_Entrada_Detalhe : public TF_DetailGrid2 {
    Q_OBJECT
public:
    ~TF_Categoria_Nota_Entrada_Detalhe() override;

    // Header.
    QWidget *Panel_Cabecalho;
    platform::controls::DBText *DBText_Codigo;
    platform::controls::DBEdit *DBEdit_Descricao;
    CampoCodigo TipoMovimentacao, ContaContabil, ObjetoCusto, EspecieTitulo;

    QTabWidget *PageControl1;
    // "Geral".
    QGroupBox *GroupBox_Comportamento, *GroupBox_Faturamento, *GroupBox_TipoMovEstorno, *GroupBox_Recuperacao;
    QLabel *Label_TipoDevolucao, *Label_FinalidadeEmissao;
    platform::controls::DBRadioGroup *RG_TipoDevolucao, *RG_OperacaoControlePatrimonial, *RG_FinalidadeEmissao,
        *RG_TituloPagar;
    CampoCodigo EmpenhoFrete, ObjCustoFrete, Layout, TipoMovEstorno;
    // "Opções".
    QWidget *TabSheet2;
    QTabWidget *PageControl_Opcoes;
    platform::controls::DBLookupComboBox *DBLookupComboBox_MeioPagamento, *DBLookupComboBox_Previdencia,
        *DBLookupComboBox_TipoFrete, *DBLookupComboBox_Motivo;
    platform::controls::DBEdit *DBEdit_DescMeioPagamento, *DBEdit_RegimeEspecial;
    QLabel *Label_RegimeEspecial, *Label_Motivo;
    CampoCodigo ModalidadeTransporte;
    platform::controls::DBRadioGroup *RG_TipoOS;
    platform::controls::DBGrid *DBGrid_Estados;
    platform::controls::SpeedButton *B_IncluiEstado, *B_ExcluiEstado;
    // "Sintegra".
    platform::controls::DBRadioGroup *RG_TipoRegistro54, *RG_TipoRegistro75, *RG_TipoRegistro76, *RG_TipoRegistro77,
        *RG_TipoRegistro88;
    // "Fiscal".
    QTabWidget *PageControl_Fiscal;
    QWidget *TabSheet_Complemento;
    CampoCodigo ModeloDocumento;
    platform::controls::DBEdit *DBEdit_AjusteDifal;
    platform::controls::DBGrid *DBGrid_Ajustes, *DBGrid_NatFrete;
    platform::controls::SpeedButton *B_IncluiAjuste, *B_ExcluiAjuste, *btn_AddComplemento, *btn_ExcluirComplemento;
    // "Importação XML".
    QTabWidget *PageControl_Importacao;
    // "Usuários".
    platform::controls::DBGrid *DBGrid_Usuarios;
    platform::controls::SpeedButton *btnAdiciona, *btnExclui;

    // The window's own queries.
    platform::db::Query *Q_Parametros, *Q_ContaContabil, *Q_MeioPagamento, *Q_Previdencia, *Q_ModalidadeFrete,
        *Q_Motivo;

    // The check box of a stored column (null for a column without one).
    platform::controls::DBCheckBox *Caixa(const QString &coluna) const { return m_caixas.value(coluna.toUpper()); }

    // Read at each showing: 1 when the chart of accounts is unified (a commitment code is then an
    // account number).
    int plano_contas_unificado = 0;
    QString vCodigo_De, vCodigo_Para;

    void FormShow(QObject *Sender) override;
    void FormActivate(QObject *Sender) override;
    void B_NovoClick(QObject *Sender) override;
    void Grava() override;
    virtual void TabSheet2Show();

    void habilitaTipoOrdemServico();
    void habilitaApontamentoRetornoRemessa();
    // Reads the accounts whose number is the commitment code, leaves their codes under key 0 of
    // the IN-clause list and locks the freight cost object when they have no cost centre.
    void verifica_conta_contabil(double codigo_empenho);

    // Rules between options, each bound to its control.
    void FreteClick();
    void ObterContaDocReferenciadoClick();
    void LivroFiscalClick();
    void ControlePatrimonialClick();
    void DevolucaoClick();
    void ObjetoCustoItemClick();
    void AtualizaEstoqueClick();
    void ServicosClick();
    void ValidaFechamentoClick(const char *coluna);
    void ImprimeNotaClick();
    void RelacionarDocumentosClick();
    void PermiteRelacionarRomaneioClick();
    void RecepcaoFisicaClick(const char *coluna);
    void OrdemCompraClick();
    void ContratoDespesaClick();
    void BoletimOcorrenciaClick();
    void NotaComplementoClick();
    void NfeEstornoClick();
    void ImportacaoClick();
    void RegimeEspecialClick();
    void TranspInterestadualClick();
    void MeioPagamentoClick();
    void RegistroSintegraClick();
    void PermissaoUsuarioClick();

    // Searches and exit checks of the code fields.
    virtual void b_movimentacaoClick(QObject *Sender);
    virtual void b_pesquisa_contaClick(QObject *Sender);
    virtual void b_pesquisa_objeto_custoClick(QObject *Sender);
    virtual void b_especie_tituloClick(QObject *Sender);
    virtual void pesqEmpenhoFreteClick(QObject *Sender);
    virtual void pesqObjCustoFreteClick(QObject *Sender);
    virtual void b_pesquisaTipoMovimentacaoEstornoClick(QObject *Sender);
    virtual void B_LayoutClick(QObject *Sender);
    virtual void SpeedButton2Click(QObject *Sender);
    virtual void b_modalidadeClick(QObject *Sender);
    virtual void DBEdit3Exit(QObject *Sender);
    virtual void DBEdit4Exit(QObject *Sender);
    virtual void DBEdit5Exit(QObject *Sender);
    virtual void edtEspecieTituloExit(QObject *Sender);
    virtual void dbEmpenhoFreteExit(QObject *Sender);
    virtual void dbObjCustoFreteExit(QObject *Sender);
    virtual void DBEditTipoMovimentacaoEstornoExit(QObject *Sender);
    virtual void DBEditLayoutExit(QObject *Sender);
    virtual void DBEdit9Exit(QObject *Sender);
    virtual void DBEdtModalidadeTranspPadraoExit(QObject *Sender);

    // Texts of the statements.
    static QString SqlParametros();
    static QString SqlContaContabil();
    static QString SqlMeioPagamento();
    static QString SqlPrevidencia();
    static QString SqlModalidadeFrete();
    static QString SqlMotivo();
    static QString SqlPesquisaMovimentacao();
    static QString SqlPesquisaConta();
    static QString SqlPesquisaObjetoCusto();
    static QString SqlPesquisaEspecie();
    static QString SqlPesquisaEmpenho(bool planoUnificado);
    static QString SqlPesquisaObjetoCustoDaConta();
    static QString SqlPesquisaMovimentacaoSaida();
    static QString SqlPesquisaLayout();
    static QString SqlPesquisaModelo();
    static QString SqlPesquisaModalidade();
    static QString SqlEmpenhoComGrupo();

private:
    platform::db::Query *Categoria() const;
    bool Editando() const;
    bool Inserindo() const;
    platform::db::Field &Campo(const char *coluna) const;
    void Marca(const char *coluna, const QVariant &valor);
    // A warning of an exit check: the focus goes back to the field, but a save goes on.
    void AvisaNaSaida();
    // The oldest lookup dialog over `sql` filtered by the typed word; Null when nothing was chosen.
    QVariant PesquisaPalavra(const QString &sql, int resultado);
    void TravaEdicaoOuInsercao(bool alterando);
    void FreteHabilita(bool on);

    QHash<QString, platform::controls::DBCheckBox *> m_caixas;
    bool m_gravando = false;

protected:
    explicit TF_Categoria_Nota_Entrada_Detalhe(QWidget *AOwner = nullptr);
};

extern TF_Categoria_Nota_Entrada_Detalhe *F_Categoria_Nota_Entrada_Detalhe;
