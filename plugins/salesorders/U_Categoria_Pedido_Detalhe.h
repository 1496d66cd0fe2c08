#pragma once
// "Detalhes Categoria Pedido": one sales-order category, page by page, on the current row of the
// category list's query. Each showing sets the window up for a new or a changed category: a
// changed one keeps locked every setting that decided how its existing orders were processed.
// Options enable, hide or clear one another by the rules of their handlers.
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
    // "NF-e".
    platform::db::Query *Q_MeioPagamento;
    platform::db::DataSource *DS_MeioPagamento;
    platform::controls::DBLookupComboBox *DBLookupComboBox_MeioPagamento;
    platform::controls::DBEdit *DBEdit_DescMeioPagamento, *DBEdit_CnpjIntermediador, *DBEdit_IdentificacaoPerfil;
    // "Empresas Permitidas".
    platform::controls::DBGrid *cxGridEmpresas;
    platform::controls::SpeedButton *B_IncluiEmpresa, *B_ExcluiEmpresa;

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

    static QString SqlMeioPagamento();

private:
    void TravaEdicaoOuInsercao();
    platform::db::Query *Categoria() const;
    bool Editando() const;
    void Marca(const char *coluna, int valor);

    QHash<QString, platform::controls::DBCheckBox *> m_caixas;
    bool m_mostrando = false;

protected:
    explicit TF_Categoria_Pedido_Detalhe(QWidget *AOwner = nullptr);
};

extern TF_Categoria_Pedido_Detalhe *F_Categoria_Pedido_Detalhe;
