#pragma once
// "Detalhes Categoria Pedido": one sales-order category, page by page, on the current row of the
// category list's query. Each showing sets the window up for a new or a changed category: a
// changed one keeps locked every setting that decided how its existing orders were processed.
// Options enable, hide or clear one another by the rules of their handlers. Code fields look
// their names up when left and open their searches by button or F3; the adjustments per UF and
// the allowed companies are child rows written one by one as they are posted or deleted.
#include "C_DetailGrid2.h"
#include "U_ZORVA_Interface.h"
#include "core/Id.h"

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

class TF_Categoria_Pedido_Detalhe : public TF_DetailGrid2 {
    Q_OBJECT
public:
    ~TF_Categoria_Pedido_Detalhe() override;

    // Header.
    QWidget *Panel_Cabecalho;
    platform::controls::DBText *DBText_Codigo;
    platform::controls::DBEdit *DBEdit_Descricao;
    CampoCodigo Empenho, ObjetoCusto, Historico, TipoMovimentacao;
    // The cost object's edit and search button, as the account routine locks them.
    platform::controls::DBEdit *DBEdit_ObjetoCusto = nullptr;
    platform::controls::SpeedButton *SpeedButton_ObjetoCusto = nullptr;
    // Opens or locks the cost object as the accounting item's account says.
    void HabilitaObjetoCusto(bool livre);

    QTabWidget *PageControl1;
    QTabWidget *PageControl_Fiscal;
    // "Geral".
    QGroupBox *GroupBox_LimiteCredito, *GroupBox_Frete;
    platform::controls::DBEdit *DBEdit_Tolerancia;
    platform::controls::DBRadioGroup *RG_Operacao, *RG_SubOperacao, *RG_PermitePedidoSemLeitor;
    // "Faturamento".
    QGroupBox *GroupBox_NotaFiscal, *GroupBox_SerieEspecifica, *GroupBox_NotaManual, *GroupBox_Refaturamento;
    platform::controls::DBEdit *DBEdit_Serie, *DBEdit_Especie;
    CampoCodigo EspecieTitulo, AlmoxarifadoRefaturamento, CategoriaRemessa, EspecieDebito, EspecieCredito;
    platform::controls::DBRadioGroup *RG_VencimentoNota, *RG_OperacaoControlePatrimonial, *RG_TituloReceber;
    QLabel *Label_SerieEspecifica, *Label_EspecieEspecifica;
    platform::controls::DBEdit *DBEdit_SerieEspecifica, *DBEdit_EspecieEspecifica;
    QWidget *Panel_Remessa;
    // "Opções".
    QWidget *Panel_Opcoes;
    QGroupBox *GroupBox_ConsistenciaProduto, *GroupBox_Layout, *GroupBox_AlmoxarifadoSaida;
    CampoCodigo Layout, Almoxarifado;
    // "Sintegra".
    platform::controls::DBRadioGroup *RG_TipoRegistro54, *RG_TipoRegistro75, *RG_TipoRegistro76, *RG_TipoRegistro77,
        *RG_TipoRegistro88;
    // "Fiscal".
    CampoCodigo ModeloDocumento;
    QGroupBox *GroupBox_AjustesUF;
    platform::controls::DBGrid *cxGridAjustes;
    platform::controls::SpeedButton *B_IncluiAjuste, *B_ExcluiAjuste;
    platform::db::Query *Qr_Categoria_Ajustes_efd;
    platform::db::UpdateSQL *Upd_Categoria_Ajustes_efd;
    platform::db::DataSource *DS_Categoria_Ajustes_efd;
    platform::db::Query *Qr_Finalidade;
    platform::db::DataSource *DS_Finalidade;
    // "NF-e".
    platform::db::Query *Q_MeioPagamento;
    platform::db::DataSource *DS_MeioPagamento;
    platform::controls::DBLookupComboBox *DBLookupComboBox_MeioPagamento;
    platform::controls::DBEdit *DBEdit_DescMeioPagamento, *DBEdit_CnpjIntermediador, *DBEdit_IdentificacaoPerfil;
    // "Empresas Permitidas".
    platform::controls::DBGrid *cxGridEmpresas;
    platform::controls::SpeedButton *B_IncluiEmpresa, *B_ExcluiEmpresa;
    platform::db::Query *Q_CategoriaPedidoEmpresa;
    platform::db::UpdateSQL *Upd_CategoriaPedidoEmpresa;
    platform::db::DataSource *DS_CategoriaPedidoEmpresa;

    // The check box of a stored column (null for a column without one).
    platform::controls::DBCheckBox *Caixa(const QString &coluna) const { return m_caixas.value(coluna.toUpper()); }

    // Own state, read at each showing.
    int utiliza_nfe = 0;
    int tipo_ambiente = 0;

    void FormShow(QObject *Sender) override;
    void FormActivate(QObject *Sender) override;

    // Enabling rules, each bound to its control.
    void RG_OperacaoClick();
    void FreteValorFixoClick();
    void ControlePatrimonialClick();
    void DocumentoManualClick();
    void SerieEspecificaClick();
    void RefaturamentoClick();
    void GerarNotaRemessaClick();
    void ContaCorrenteEntidadeClick();
    void DevolucaoGadoClick();
    void VendaFormacaoLoteClick();
    void ConsistenciaEntradaClick();
    void RemessaArmazenagemClick();
    void BeneficiamentoExternoClick();
    void RegistroSintegraClick();
    void IntermediadorClick();
    void MeioPagamentoClick();
    void PermissaoEmpresaClick();

    // Code fields: the search (button, and F3 in the edit) and the check when the edit is left.
    virtual void SpeedButton_EmpenhoClick(QObject *Sender);
    virtual void DBEdit_EmpenhoExit(QObject *Sender);
    virtual void SpeedButton_ObjetoCustoClick(QObject *Sender);
    virtual void DBEdit_ObjetoCustoExit(QObject *Sender);
    virtual void SpeedButton_HistoricoClick(QObject *Sender);
    virtual void DBEdit_HistoricoExit(QObject *Sender);
    virtual void SpeedButton_TipoMovimentacaoClick(QObject *Sender);
    virtual void DBEdit_TipoMovimentacaoExit(QObject *Sender);
    virtual void SpeedButton_EspecieTituloClick(QObject *Sender);
    virtual void DBEdit_EspecieTituloExit(QObject *Sender);
    virtual void SpeedButton_LayoutClick(QObject *Sender);
    virtual void DBEdit_LayoutExit(QObject *Sender);
    virtual void SpeedButton_CategoriaRemessaClick(QObject *Sender);
    virtual void DBEdit_CategoriaRemessaExit(QObject *Sender);
    virtual void SpeedButton_AlmoxarifadoRefaturamentoClick(QObject *Sender);
    virtual void DBEdit_AlmoxarifadoRefaturamentoExit(QObject *Sender);
    virtual void SpeedButton_AlmoxarifadoClick(QObject *Sender);
    virtual void DBEdit_AlmoxarifadoExit(QObject *Sender);
    virtual void SpeedButton_EspecieDebitoClick(QObject *Sender);
    virtual void DBEdit_EspecieDebitoExit(QObject *Sender);
    virtual void SpeedButton_EspecieCreditoClick(QObject *Sender);
    virtual void DBEdit_EspecieCreditoExit(QObject *Sender);
    virtual void SpeedButton_ModeloDocumentoClick(QObject *Sender);
    virtual void DBEdit_ModeloDocumentoExit(QObject *Sender);

    // Adjustments per UF.
    virtual void B_IncluiAjusteClick(QObject *Sender);
    virtual void B_ExcluiAjusteClick(QObject *Sender);
    virtual void cxGridAjustesHistoricoButtonClick();
    virtual void cxGridAjustesHistoricoValidate(QVariant &Value);
    virtual void Qr_Categoria_Ajustes_efdBeforeOpen(platform::db::Dataset &DataSet);
    virtual void Qr_Categoria_Ajustes_efdAfterOpen(platform::db::Dataset &DataSet);
    virtual void Qr_Categoria_Ajustes_efdAfterInsert(platform::db::Dataset &DataSet);
    virtual void Qr_Categoria_Ajustes_efdBeforePost(platform::db::Dataset &DataSet);
    virtual void Qr_Categoria_Ajustes_efdAfterPost(platform::db::Dataset &DataSet);
    virtual void Qr_Categoria_Ajustes_efdAfterDelete(platform::db::Dataset &DataSet);
    // Another stored adjustment of the category with the row's purpose and UF.
    bool ExisteAjusteEfdDuplicado();

    // Allowed companies.
    virtual void B_IncluiEmpresaClick(QObject *Sender);
    virtual void B_ExcluiEmpresaClick(QObject *Sender);
    virtual void Adiciona1Click(QObject *Sender);
    virtual void Exclui1Click(QObject *Sender);
    virtual void cxGridEmpresasCodigoButtonClick();
    virtual void cxGridEmpresasCodigoValidate(QVariant &Value);
    virtual void Q_CategoriaPedidoEmpresaAfterInsert(platform::db::Dataset &DataSet);
    virtual void Q_CategoriaPedidoEmpresaAfterPost(platform::db::Dataset &DataSet);
    virtual void Q_CategoriaPedidoEmpresaAfterDelete(platform::db::Dataset &DataSet);

    static QString SqlMeioPagamento();
    // Statements of the child grids and of the searches.
    static QString SqlAjustes();
    static QString SqlFinalidade();
    static QString SqlEmpresas();
    static QString SqlAjusteDuplicado();
    static QString SqlBuscaEmpenho(bool planoUnificado);
    static QString SqlBuscaObjetoCusto(bool daConta);
    static QString SqlBuscaHistorico();
    static QString SqlBuscaTipoMovimentacao();
    static QString SqlBuscaEspecieTitulo();
    static QString SqlBuscaLayout();
    static QString SqlBuscaCategoria();
    static QString SqlBuscaAlmoxarifado();
    static QString SqlBuscaEspecieComissao(const QString &operacao);
    static QString SqlBuscaModeloDocumento();
    static QString SqlBuscaEstado();
    static QString SqlBuscaHistoricoIcms();
    static QString SqlBuscaEmpresa();
    static QString SqlEmpenhoDaConta(bool planoUnificado);

private:
    void TravaEdicaoOuInsercao();
    void LimpaEspecieDebito();
    void LimpaEspecieEstorno();
    // True (after its message, the species cleared) when the code is no visible species of the
    // operation.
    bool EspecieComissaoInvalida(const QString &operacao, const QString &legenda, const QVariant &codigo);
    platform::Id BuscaSequencialEspecieComissao(const QVariant &codigo);
    // The exit of a commission-species edit, for the debit ("D") or the reversal ("C").
    void SaiEspecieComissao(bool debito);
    // The exit of a code edit whose name is looked up in a table: the name into its column, or
    // the "Atenção" box with the focus back in the edit (and its text selected).
    void SaiCodigoNomeado(CampoCodigo &campo, const QString &tabela, const QString &colunaNome,
                          const char *colunaDestino, const QString &mensagem, bool selecionaTexto);
    void SaiAlmoxarifado(CampoCodigo &campo, const char *colunaNome);
    // Opens the oldest search over a statement with :WordSearch; Null when cancelled.
    QVariant PesquisaPalavra(const QString &sql, const std::function<void(platform::db::Query &)> &parametros = {});
    // Writes a chosen value into a code field and runs its exit check.
    void EscolhidoNoCampo(CampoCodigo &campo, const QVariant &valor,
                          void (TF_Categoria_Pedido_Detalhe::*saida)(QObject *));
    // Saves a category that exists only in the window (or, for `tambemAlterada`, a changed one
    // too) and puts it back into edit.
    void GravaCategoriaAntes(bool tambemAlterada);
    // Refuses an adjustment: the message, then the fiscal pages and the column, silently aborted.
    [[noreturn]] void RecusaAjuste(const QString &texto, int tipo, const char *coluna);
    // The refusal of a second adjustment for the same purpose and UF.
    [[noreturn]] void RecusaAjusteDuplicado();
    void AtualizaExcluiAjuste();
    QVariant ChaveCategoria() const;
    platform::db::Query *Categoria() const;
    bool Editando() const;
    void Marca(const char *coluna, int valor);

    QHash<QString, platform::controls::DBCheckBox *> m_caixas;
    bool m_mostrando = false;

protected:
    explicit TF_Categoria_Pedido_Detalhe(QWidget *AOwner = nullptr);
};

extern TF_Categoria_Pedido_Detalhe *F_Categoria_Pedido_Detalhe;
