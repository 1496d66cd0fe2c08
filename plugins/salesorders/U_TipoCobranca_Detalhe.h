#pragma once
// "Espécie Cobrança Detalhe": one collection type, on the current row of the list's query. The
// window follows the type: the card group is editable only for card types (and cleared when the
// type leaves "Cartão"), the registration panel shows only for the banks that register slips,
// the SEFAZ description only for means 99. Code fields are looked up and checked on leaving.
// The card titles' account per head-office company and the product-line exceptions are written
// as soon as they are posted or deleted, apart from the collection type's own save.
#include "C_DetailGrid2.h"

class QGroupBox;
class QLabel;

namespace platform::controls {
class DBCheckBox;
class DBComboBox;
class DBEdit;
class DBGrid;
class DBGridColumn;
class DBLookupComboBox;
class DBRadioGroup;
class DBSpinEdit;
class DBText;
} // namespace platform::controls

class TF_Especie_Cobranca_Detalhe : public TF_DetailGrid2 {
    Q_OBJECT
public:
    ~TF_Especie_Cobranca_Detalhe() override;

    // Header and general settings.
    platform::controls::DBText *DBText1;
    platform::controls::DBEdit *DBEdit2;
    platform::controls::DBRadioGroup *cxDBRadioGroup1;
    platform::controls::DBEdit *DBEdit4;
    platform::controls::SpeedButton *B_Especie;
    platform::controls::DBText *DBText3;
    QLabel *lblEmpenho;
    platform::controls::DBEdit *DBEdit5;
    platform::controls::SpeedButton *b_empenho;
    platform::controls::DBText *DBText5;
    platform::controls::DBLookupComboBox *cxDBLookupComboBox1;
    platform::controls::DBLookupComboBox *DBLCB_MeioPgtoSefaz;
    platform::controls::DBEdit *dbeDescricaoMeioPagamento;
    platform::controls::DBCheckBox *DBCheckBox1;
    platform::controls::DBCheckBox *cbValidaValorMinimoParcela;
    platform::controls::DBEdit *edtValorMinimoParcela;
    // "Parâmetros para Venda sobre o Valor Mínimo".
    QGroupBox *GroupBox2;
    platform::controls::DBEdit *DBEdit7;
    platform::controls::DBEdit *DBEdit8;
    QWidget *PnlCobrancaSemRegistro;
    platform::controls::DBRadioGroup *cxDBRadioGroup2;
    platform::controls::DBComboBox *DBComboBox1;
    // "Integração": the card group.
    QGroupBox *GroupBox1;
    platform::controls::DBEdit *edtTipoAPI;
    platform::controls::SpeedButton *btnTipoAPI;
    platform::controls::DBText *txtTipoAPI;
    platform::controls::DBText *txtCNPJCredenciadora;
    platform::controls::DBEdit *edtAPI;
    platform::controls::SpeedButton *btnAPI;
    platform::controls::DBText *txtAPI;
    platform::controls::DBEdit *edtAcrescimoPreAutorizacao;
    platform::controls::SpeedButton *btnExcecao;
    platform::controls::DBEdit *edtAutoTextoEmailNotificacao;
    platform::controls::SpeedButton *btnAutoTextoEmailNotificacao;
    platform::controls::DBText *txtAutoTextoEmailNotificacao;
    platform::controls::DBEdit *edtHistoricoTituloCartao;
    platform::controls::SpeedButton *btnHistoricoTituloCartao;
    platform::controls::DBText *txtHistoricoTituloCartao;
    platform::controls::DBSpinEdit *edtMaximoParcelas;
    // "Conta Contábil Título".
    QGroupBox *grpBoxContaContabilTitulo;
    platform::controls::DBGrid *cxGridCCTitulo;
    platform::controls::SpeedButton *B_Adiciona;
    platform::controls::SpeedButton *B_Exclui;

    platform::db::Query *Q_Floating;
    platform::db::DataSource *DS_Floating;
    platform::db::Query *Q_ListaModPgto;
    platform::db::DataSource *DS_ListaModPgto;
    platform::db::Query *Q_Conta_Contabil_Titulo;
    platform::db::UpdateSQL *Upd_Conta_Contabil_Titulo;
    platform::db::DataSource *DS_Conta_Contabil_Titulo;
    // The product-line exceptions of the collection type, edited by the exception windows.
    platform::db::Query *Q_Especie_Excecao_Linha;
    platform::db::UpdateSQL *Upd_Especie_Excecao_Linha;
    platform::db::DataSource *DS_Especie_Excecao_Linha;

    // The configuration "plano_contas_unificado", read at opening: 1 is a unified chart.
    int plano_contas_unificado = 0;

    // Handlers.
    void FormShow(QObject *Sender) override;
    void FormActivate(QObject *Sender) override;
    virtual void cxDBRadioGroup1Click(QObject *Sender);
    virtual void cxDBRadioGroup1PropertiesChange(QObject *Sender);
    virtual void semRegistro();
    virtual void cxDBRadioGroup2Click(QObject *Sender);
    virtual void DBLCB_MeioPgtoSefazExit(QObject *Sender);
    virtual void cbValidaValorMinimoParcelaClick(QObject *Sender);
    virtual void B_EspecieClick(QObject *Sender);
    virtual void DBEdit4Exit(QObject *Sender);
    virtual void b_empenhoClick(QObject *Sender);
    virtual void DBEdit5Exit(QObject *Sender);
    virtual void btnTipoAPIClick(QObject *Sender);
    virtual void edtTipoAPIExit(QObject *Sender);
    virtual void btnAPIClick(QObject *Sender);
    virtual void edtAPIExit(QObject *Sender);
    virtual void btnAutoTextoEmailNotificacaoClick(QObject *Sender);
    virtual void edtAutoTextoEmailNotificacaoExit(QObject *Sender);
    virtual void btnHistoricoTituloCartaoClick(QObject *Sender);
    virtual void edtHistoricoTituloCartaoExit(QObject *Sender);
    virtual void B_AdicionaClick(QObject *Sender);
    virtual void B_ExcluiClick(QObject *Sender);
    virtual void btnExcecaoClick(QObject *Sender);
    virtual void cxGridCCTituloLevel1ContaContTituloEmpresaPropertiesButtonClick(platform::controls::DBGridColumn &);
    virtual void cxGridCCTituloLevel1ContaContTituloEmpresaPropertiesValidate(platform::controls::DBGridColumn &,
                                                                              QVariant &Value);
    virtual void
    cxGridCCTituloLevel1ContaContTituloContaContabilPropertiesButtonClick(platform::controls::DBGridColumn &);
    virtual void cxGridCCTituloLevel1ContaContTituloContaContabilPropertiesValidate(platform::controls::DBGridColumn &,
                                                                                    QVariant &Value);
    virtual void Q_Conta_Contabil_TituloBeforeOpen(platform::db::Dataset &DataSet);
    virtual void Q_Conta_Contabil_TituloAfterInsert(platform::db::Dataset &DataSet);
    virtual void Q_Conta_Contabil_TituloAfterPost(platform::db::Dataset &DataSet);
    virtual void Q_Conta_Contabil_TituloAfterDelete(platform::db::Dataset &DataSet);
    virtual void Q_Especie_Excecao_LinhaBeforeOpen(platform::db::Dataset &DataSet);
    virtual void Q_Especie_Excecao_LinhaAfterOpen(platform::db::Dataset &DataSet);
    virtual void Q_Especie_Excecao_LinhaAfterInsert(platform::db::Dataset &DataSet);
    virtual void Q_Especie_Excecao_LinhaBeforePost(platform::db::Dataset &DataSet);

    // Texts of the statements.
    static QString SqlFloating();
    static QString SqlListaModPgto();
    static QString SqlContaContabilTitulo();
    static QString SqlEspecieExcecaoLinha();
    static QString SqlPesquisaEspecie();
    static QString SqlPesquisaEmpenho(bool planoUnificado);
    static QString SqlPesquisaTipoAPI();
    static QString SqlPesquisaAPI();
    static QString SqlPesquisaAutoTexto();
    static QString SqlPesquisaHistorico();
    static QString SqlCredenciadora();
    static QString SqlEmpenhoUnificado();
    static QString SqlLinhaProduto();
    static QString SqlLinhaRepetida();
    static QString SqlEmpresaFilialContas();
    static QString SqlEmpresaJaInformada();
    static QString SqlContaDaEmpresa();
    static QString SqlContaJaInformada();
    static QString SqlContaLivre();
    QString SQLPesquisaEmpresa() const;
    QString SQLPesquisaContaContabil() const;

private:
    platform::db::Query *Especie() const;
    bool Editando() const;
    void HabilitaCartao(bool flag);
    // The minimum instalment box; switched off it reads 0, except at opening (looking changes
    // nothing).
    void HabilitaValorMinimoParcela(bool flag, bool abrindo = false);
    void AplicaTipo(bool abrindo);
    void ValidaEmpresaContaContabil(const QVariant &codigo);
    // Checks the typed or chosen account number; posts the row when `posta` and it is found.
    bool ValidaContaContabil(bool posta);
    QVariant EscolheNaCelula(const QString &sql, const QList<QPair<QString, QVariant>> &parametros, const char *campo);
    bool DigitadoNaCelula(QVariant &Value, const char *campo);
    void GravaContasContabeis();
    void GravaEspecieAntesDaConta();
    // Opens the lookup dialog on `sql` and returns column `coluna` of the chosen row (Null when
    // cancelled); `parametros` are bound to the statement.
    // A search button: the lookup, the chosen code into `campo`, then the edit's exit check.
    void BuscaCodigo(platform::controls::DBEdit *edit, const QString &sql, int coluna, const char *campo,
                     void (TF_Especie_Cobranca_Detalhe::*saida)(QObject *));
    // An exit check that shows the NOME of the code's row, refusing a code without one.
    void NomeDoCodigo(platform::controls::DBEdit *edit, const char *campoCodigo, const char *campoNome,
                      const QString &tabela, const QString &colunaChave, const QString &condicao,
                      const char *recusaTexto);
    QVariant Pesquisa(const QString &sql, int coluna, const QList<QPair<QString, QVariant>> &parametros = {});

    QString m_tipoAnterior;

protected:
    explicit TF_Especie_Cobranca_Detalhe(QWidget *AOwner = nullptr);
};

extern TF_Especie_Cobranca_Detalhe *F_Especie_Cobranca_Detalhe;
