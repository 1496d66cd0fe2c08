#pragma once
// "Instruções": one collection instruction (an abatement, a protest, a change of collection type
// with its receiving account, any type the plant registered) given to many open receivable titles
// at once. The clerk finds titles by a column and an operator, by due or issue period or among
// the titles of closed load folders ("Pesquisar e &Incluir" adds searches up in key list 0),
// adds them to the pending list with the complement, date and observation asked once
// ("Detalhes Instrução"), and confirms the list in one transaction (instrucao_titulo::Confirma).
// The pending list lives in the window only (a client dataset): closing discards it.
//
// In return mode (devolucao, opened by the returns wizard through
// contas_receber::AbreInstrucoesDevolucao) the titles are the returned order's, the instruction is
// chosen by the return's kind and the collection type, its complement is the amount the return's
// rules give, the rows join the wizard's transaction linked to the return, and closing checks
// that a whole return's instructions add up to its discount.
#include "C_Form.h"
#include "core/Decimal.h"

#include <QLabel>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QRadioButton;

namespace platform::controls {
class DBDateEdit;
class DBEdit;
class DBGrid;
class DBLookupComboBox;
class DBGridColumn;
class SpeedButton;
class PopupMenu;
class MenuItem;
} // namespace platform::controls
namespace platform::db {
class DataSource;
class MemoryDataset;
class Query;
} // namespace platform::db
namespace contas_receber {
class DevolucaoAberta;
}

class TF_Instrucao_Titulo_Detalhe;

// The receiving account chosen for a change of collection type.
class TContaCorrente {
public:
    qint64 sequencialContaCorrente = 0;
    QString numeroConta;
    qint64 codigoBanco = 0;
    QString descricaoConta, nomeBanco, codigoAgencia, nomeAgencia;

    // Loads the account with its agency and bank; clears everything when the key finds none.
    void carregaDados(qint64 sequencial);
    void limpaDados();
    qint64 getSequencialContaCorrente() const { return sequencialContaCorrente; }
};

class TF_Instrucao_Titulo : public TF_Single_Form {
    Q_OBJECT
public:
    ~TF_Instrucao_Titulo() override;

    platform::controls::SpeedButton *B_Confirmar;
    // Upper panel.
    QLabel *Label_Instrucao, *Label_Especie, *Label_Empresa;
    platform::controls::DBEdit *Edit_Instrucao, *Edit_Especie;
    platform::controls::SpeedButton *b_instrucao, *b_especie;
    QLabel *Lb_Instrucao, *Lb_Especie;
    // The receiving account of a change of collection type.
    QWidget *pnlContaCorrente;
    platform::controls::DBEdit *edtEmpresaLocal, *edtContaCorrente;
    platform::controls::SpeedButton *btnEmpresaLocal, *btnContaCorrente;
    QLabel *lblEmpresaLocal, *lblContaCorrente, *lblBanco, *lblAgencia;
    // " Títulos ".
    QGroupBox *GroupBox1;
    platform::controls::DBLookupComboBox *DBLookupComboBox1; // "E&mpresa"
    QComboBox *ComboBox1, *ComboBox2;
    platform::controls::DBEdit *Edit_Palavra;
    QRadioButton *RadioMaiusculas, *RadioMinusculas, *RadioIdentico;
    platform::controls::SpeedButton *B_Pesquisa, *B_PesquisaInclui, *b_seleciona;
    QCheckBox *CheckBox1; // "Período"
    QRadioButton *RadioVencimento, *RadioEmissao;
    platform::controls::DBDateEdit *DateEdit1, *DateEdit2;
    QCheckBox *CheckBox2; // "Todos os Títulos de Pastas Fechadas"
    QCheckBox *CheckBox3; // "Espécie"
    platform::controls::DBEdit *Edit_EspecieTitulo;
    platform::controls::SpeedButton *b_especie_titulo;
    QLabel *Lb_EspecieTitulo;
    platform::controls::DBGrid *DBGrid1;
    platform::controls::PopupMenu *PopupMenu1;
    platform::controls::MenuItem *Adiciona1;
    // "Instruções".
    QGroupBox *GroupBox2;
    platform::controls::DBGrid *DBGrid2;
    platform::controls::PopupMenu *PopupMenu2;
    platform::controls::MenuItem *Remove1;
    QLabel *Lb_Total;
    platform::controls::SpeedButton *B_Adiciona, *B_Remove;

    platform::db::Query *Q_Empresa, *Q_Titulo, *Q_Auxiliar;
    platform::db::DataSource *DS_Empresa, *DS_Titulo, *DS_Instrucao;
    platform::db::MemoryDataset *Q_Instrucao;

    bool devolucao = false;
    platform::Decimal valor_total;
    TContaCorrente contaCorrenteSelecionada;
    QString sql_anterior_titulo, sql_apos_pesquisa, sql_apos_pesquisa2, filtro_pesquisar_incluir;

    TF_Instrucao_Titulo_Detalhe *Detalhe = nullptr;

    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void FormDestroy(QObject *Sender) override;
    void FormClose(QObject *Sender, platform::ui::CloseAction &Action) override;
    virtual void B_PesquisaClick(QObject *Sender);
    virtual void B_PesquisaIncluiClick(QObject *Sender);
    virtual void Edit_InstrucaoExit(QObject *Sender);
    virtual void b_instrucaoClick(QObject *Sender);
    virtual void Edit_EspecieExit(QObject *Sender);
    virtual void b_especieClick(QObject *Sender);
    virtual void edtEmpresaLocalExit(QObject *Sender);
    virtual void btnEmpresaLocalClick(QObject *Sender);
    virtual void edtContaCorrenteExit(QObject *Sender);
    virtual void btnContaCorrenteClick(QObject *Sender);
    virtual void B_AdicionaClick(QObject *Sender);
    virtual void B_RemoveClick(QObject *Sender);
    virtual void B_ConfirmarClick(QObject *Sender);
    virtual void CheckBox1Click(QObject *Sender);
    virtual void CheckBox2Click(QObject *Sender);
    virtual void CheckBox3Click(QObject *Sender);
    virtual void Edit_EspecieTituloExit(QObject *Sender);
    virtual void b_especie_tituloClick(QObject *Sender);
    virtual void b_selecionaClick(QObject *Sender);
    virtual void OrdenaTitulos(platform::controls::DBGridColumn *Column);

    // The steps the text names.
    void Montar_SQL_Titulo();
    void Atualiza_Dados();
    bool ValidaEmpresaLocal();
    bool ValidaContaCorrente(bool comPesquisa);
    // The title query's text for the search controls (the period, closed folders or the designed
    // query, wrapped with the chosen filter) and its filter word as it is bound.
    QString SqlDaPesquisa() const;
    // The selected type's complement kind ("D", "C", "N", "V"; empty without complement).
    QString TipoComplemento() const;
    // The number of titles selected in the grid.
    int TitulosSelecionados() const;

    // The statements the window composes, for the statement check.
    static QString SqlTitulo();
    static QString SqlPeriodo(bool vencimento);
    static QString SqlPastasFechadas(bool especie);
    // How the filter compares: the column as it is, or its text in upper or lower case.
    enum class Caixa { Identico, Maiusculas, Minusculas };
    static QString SqlFiltrado(const QString &base, const QString &coluna, const QString &operador, Caixa caixa);
    static QString SqlMontado(const QString &pesquisa);
    static QString SqlInclui(const QString &pesquisa);
    static QString SqlIncluidos(const QString &base);
    static QString SqlContas(bool filtrada);
    static QString SqlSemInstruidos(const QString &titulos);
    // The returns wizard's title query: the open titles of the order :SEQUENCIAL_PEDIDO.
    static QString SqlTitulosDoPedido();

protected:
    explicit TF_Instrucao_Titulo(QWidget *AOwner = nullptr);

private:
    void AbreTitulos(platform::db::Query &q, const QString &sql);
    void LigaParametros(platform::db::Query &q);
    int CodigoInstrucao() const;
    qint64 EspecieCobranca() const;
    void LimpaConta();
    void MostraTotalEBotoes();
    void PreparaComplemento();
    void PreencheLinha(platform::db::Query &titulo);
    QString Complemento(const platform::Decimal &valorAberto, const platform::Decimal &valor,
                        const platform::Decimal &abatimento) const;
    contas_receber::DevolucaoAberta *Devolucao() const;
    QList<qint64> Pendentes() const;
    QStringList m_campos;
    QString m_sqlDevolucao; // the returns wizard's title query
};

extern TF_Instrucao_Titulo *F_Instrucao_Titulo;
