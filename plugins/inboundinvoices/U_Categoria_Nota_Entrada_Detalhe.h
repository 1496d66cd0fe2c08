#pragma once
// "Detalhes Categoria Nota Entrada": one entry-invoice category, page by page, on the current row
// of the category list's query. Each showing sets the window up for a new or a changed category:
// a changed one keeps locked every switch that decided how its existing invoices were processed.
// Options enable, hide or set one another by the rules of their handlers; the code fields look
// their codes up and check them when they are left.
#include "C_DetailGrid2.h"
#include "U_ZORVA_Interface.h"
#include "core/Id.h"

#include <QHash>
#include <memory>

class QGroupBox;
class QLabel;
class QTabWidget;

class TF_AdicionaDEPARA;

namespace platform::db {
class UpdateSQL;
}

namespace platform::controls {
class DBCheckBox;
class DBGridColumn;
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
    // "Importação XML": one FROM-TO list per kind of code.
    QTabWidget *PageControl_Importacao;
    platform::controls::DBGrid *DBGrid_DeParaCFOP, *DBGrid_DeParaCSTICMS, *DBGrid_DeParaCSTIPI,
        *DBGrid_DeParaCSTPisCofins;
    // "Usuários".
    platform::controls::DBGrid *DBGrid_Usuarios;
    platform::controls::SpeedButton *btnAdiciona, *btnExclui;

    // The window's own queries.
    platform::db::Query *Q_Parametros, *Q_ContaContabil, *Q_MeioPagamento, *Q_Previdencia, *Q_ModalidadeFrete,
        *Q_Motivo;
    // The lists a category keeps beside itself, each row written at once.
    platform::db::Query *Q_CAT_ENTRADA_NAT_FRETE, *Q_NaturezaFrete, *Qr_Categoria_Ajustes_efd, *Qr_Finalidade,
        *Q_CategoriaExcecaoUfCfop, *qryCategoriaEntradaUsuario;
    platform::db::Query *q_NatOperacao, *q_CSTICMS, *q_CSTIPI, *q_CstPisCofins;

    // The check box of a stored column (null for a column without one).
    platform::controls::DBCheckBox *Caixa(const QString &coluna) const { return m_caixas.value(coluna.toUpper()); }

    // Read at each showing: 1 when the chart of accounts is unified (a commitment code is then an
    // account number).
    int plano_contas_unificado = 0;
    // The codes typed in the FROM-TO dialog, for the post of a mapping row.
    QString vCodigo_De, vCodigo_Para;

    void FormShow(QObject *Sender) override;
    void FormActivate(QObject *Sender) override;
    void B_NovoClick(QObject *Sender) override;
    void Grava() override;
    virtual void TabSheet2Show();
    void B_GravaClick(QObject *Sender) override;
    virtual void PageControl1Change();

    // Freight natures of the transport complement.
    virtual void btn_AddComplementoClick(QObject *Sender);
    virtual void btn_ExcluirComplementoClick(QObject *Sender);
    virtual void DBGrid1EditButtonClick(platform::controls::DBGridColumn &Column);
    // EFD adjustments per state.
    virtual void B_IncluiAjusteClick(QObject *Sender);
    virtual void B_ExcluiAjusteClick(QObject *Sender);
    virtual void HistoricoIcmsButtonClick();
    virtual void HistoricoIcmsValidate(QVariant &Value);
    virtual void Qr_Categoria_Ajustes_efdBeforePost(platform::db::Dataset &DataSet);
    bool ExisteAjusteEfdDuplicado(const QVariant &finalidade, const QVariant &uf, const QVariant &historico,
                                  const QVariant &id, const QVariant &categoria);
    // States of interstate transport.
    virtual void B_IncluiEstadoClick(QObject *Sender);
    virtual void B_ExcluiEstadoClick(QObject *Sender);
    // Allowed users.
    virtual void btnAdicionaClick(QObject *Sender);
    virtual void btnExcluiClick(QObject *Sender);
    // FROM-TO lists: `tipo` is 0 CFOP, 1 CST ICMS, 2 CST IPI, 3 CST PIS/COFINS.
    virtual void AdicionaDePara(int tipo);
    virtual void ModificaDePara(int tipo);
    virtual void ExcluiDePara(int tipo);
    platform::db::Query *QueryDePara(int tipo) const;
    // The FROM-TO dialog while it exists (owned by this window).
    TF_AdicionaDEPARA *dialogoDePara() const { return m_dePara.get(); }

    void habilitaTipoOrdemServico();
    void habilitaApontamentoRetornoRemessa();
    // Reads the accounts whose number is the commitment code, leaves their codes under key 0 of
    // the IN-clause list and locks the freight cost object when they have no cost centre.
    void verifica_conta_contabil(platform::Id codigo_empenho);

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
    static QString SqlNaturezaFrete();
    static QString SqlNaturezasFrete();
    static QString SqlAjustes();
    static QString SqlFinalidade();
    static QString SqlAjusteDuplicado();
    static QString SqlBuscaEstado();
    static QString SqlBuscaHistoricoIcms();
    static QString SqlEstados();
    static QString SqlBuscaEstadoLivre();
    static QString SqlUsuarios();
    static QString SqlBuscaUsuario();
    static QString SqlDePara(int tipo);
    static QString SqlBaseCredito();
    static QString SqlSituacaoPisCofins();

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

    // The lists kept beside the category.
    void CriaListas();
    void AbreListas();
    QVariant ChaveCategoria() const;
    // A category being changed or inserted is saved first and put back into edit.
    void GravaCategoriaAntes();
    [[noreturn]] void RecusaAjuste(const QString &texto, int tipo, const char *coluna);
    // The refusal of an adjustment that repeats another of the category (its text by the purpose).
    [[noreturn]] void RecusaAjusteDuplicado(const QString &finalidade);
    // Brings the adjustments forward with the cursor in the column.
    void FocaAjuste(const char *coluna);
    bool m_focandoAjuste = false;
    void AtualizaExcluiAjuste();
    TF_AdicionaDEPARA &DialogoDePara(int tipo);
    std::unique_ptr<TF_AdicionaDEPARA> m_dePara;

protected:
    explicit TF_Categoria_Nota_Entrada_Detalhe(QWidget *AOwner = nullptr);
};

extern TF_Categoria_Nota_Entrada_Detalhe *F_Categoria_Nota_Entrada_Detalhe;
