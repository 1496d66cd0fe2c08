#pragma once
// "Título a Pagar": the plant's payable titles of the companies the user may see, by state
// ("Abertos", "Liquidados", "Vencidos", "PagFor"), company and one free criterion; overdue titles
// in red, open ones in blue, an icon on those whose electronic payment awaits the bank's return.
// It prints its listing and opens the detail ("Título Pagar Detalhe") to enter, change, only view
// or delete a title under the origin and approval rules.
//
// Its Q_TituloPagar is the title record the detail and every tab of the detail edit, so the
// defaults of a new title (after insert) and the checks before a title is stored live here, for
// a row inserted with the list shown or by another window that made the list without showing it
// (ContasPagar.h). The optional blocks of its statement are switched before every opening.
#include "C_EntryGrid2.h"
#include "core/Currency.h"

#include <QCheckBox>
#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace platform::controls {
struct CellStyle;
class DBGrid;
class DBGridColumn;
class DBLookupComboBox;
} // namespace platform::controls
namespace platform::report {
class Report;
}

class TF_Titulo_Pagar_Detalhe;

class TF_Titulo_Pagar : public TF_EntryGrid2 {
    Q_OBJECT
public:
    ~TF_Titulo_Pagar() override;

    // Components.
    platform::db::Query *Q_TituloPagar;
    platform::db::UpdateSQL *UpdateSQL1;
    platform::db::DataSource *DS_TituloPagar;
    platform::db::Query *Q_Empresa;
    platform::db::DataSource *DS_Empresa;
    platform::db::Query *Q_BloqueiaAlteracaoTitulo;
    platform::db::Query *Q_Ocorrencias;
    platform::db::Query *Q_ValidaEmpresa;
    QWidget *Panel_Filtro;
    QLabel *Label_Empresa;
    platform::controls::DBLookupComboBox *Combo_Empresa;
    QCheckBox *CheckBox1, *CheckBox2, *CheckBox3, *CheckBox4;
    QLabel *Label_Campo;
    QComboBox *ComboBox1, *ComboBox2;
    QLineEdit *Word_Search;
    QRadioButton *RadioMaiuscula, *RadioMinuscula, *RadioIdentico;
    platform::controls::SpeedButton *B_Pesquisa;
    platform::controls::SpeedButton *B_Recibo;
    platform::controls::DBGrid *DBGrid1;
    // The "PagFor" column's icons: no return pending, a return pending.
    QIcon Image1, Image2;

    // Window fields.
    QString sql_titulo_pagar;
    bool titulo = false;
    QString v_origem;
    int utiliza_devolucao = 0;
    QVariant v_EmpresaDevolucao;
    QVariant v_ClienteDevolucao;
    platform::Currency v_ValorDevolucao;

    // True when the row is a new title of origin "D" and manual titles may be dated some days back
    // (the detail then lets the emission date be typed).
    bool habilitarDataEmissao(platform::db::Dataset &dataSet);

    // The listing of the rows shown, as B_PrintClick previews it (for tests).
    std::unique_ptr<platform::report::Report> CriaListagem();
    // The colours and icon of a cell, as the grid draws it.
    void EstiloDaCelula(int Row, const platform::controls::DBGridColumn &Column, platform::controls::CellStyle &Style);

    // Handlers.
    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void FormDestroy(QObject *Sender) override;
    virtual void FormKeyDown(int &Key, Qt::KeyboardModifiers Shift);
    virtual void Combo_EmpresaCloseUp(QObject *Sender);
    // The search as the list opens (every company, open titles, the first field and operator, no
    // text), run again: after instalments were made, so that they appear.
    void ReiniciaPesquisa();
    virtual void B_PesquisaClick(QObject *Sender);
    virtual void ComboBox1Change(QObject *Sender);
    virtual void CheckBox2Click(QObject *Sender);
    virtual void CheckBox4Click(QObject *Sender);
    virtual void B_NovoClick(QObject *Sender);
    void B_AlteraClick(QObject *Sender) override;
    void B_ExcluiClick(QObject *Sender) override;
    void B_PrintClick(QObject *Sender) override;
    virtual void B_ReciboClick(QObject *Sender);
    virtual void DBGrid1DrawColumnCell(int Row, const platform::controls::DBGridColumn &Column,
                                       platform::controls::CellStyle &Style);
    virtual void DBGrid1MouseUp(QObject *Sender);
    virtual void Q_TituloPagarBeforeOpen(platform::db::Dataset &DataSet);
    virtual void Q_TituloPagarAfterOpen(platform::db::Dataset &DataSet);
    virtual void Q_TituloPagarAfterInsert(platform::db::Dataset &DataSet);
    virtual void Q_TituloPagarAfterEdit(platform::db::Dataset &DataSet);
    virtual void Q_TituloPagarBeforePost(platform::db::Dataset &DataSet);
    virtual void Q_TituloPagarAfterPost(platform::db::Dataset &DataSet);
    virtual void Q_TituloPagarBeforeDelete(platform::db::Dataset &DataSet);

    // The statement of the list and of its update object, for the statement check.
    static QString SqlTituloPagar();
    static QString SqlGravaTitulo(bool Insere);
    static QString SqlExcluiTitulo();
    // The stored columns the update object writes, in insert and update alike.
    static QStringList ColunasGravadas();
    // The 23 optional blocks of the list's statement.
    static QStringList Blocos();

private:
    // The operator chosen in ComboBox2 into the criterion block's condition (whatever operator
    // it holds now).
    void AplicaOperadorCriterio(const QString &Bloco);
    bool VisualizaSomenteProprios();
    int DiasEmissaoTituloAvulso();
    // The company chosen in Combo_Empresa (0 for "<Todas>"), made the current row of Q_Empresa.
    int EmpresaEscolhida();
    void AbreBusca(bool PoeTextoDeVolta);
    bool m_imprimindo = false;
    QImage m_logotipo;
    bool m_logotipoLido = false;

protected:
    explicit TF_Titulo_Pagar(QWidget *AOwner = nullptr);
};

extern TF_Titulo_Pagar *F_Titulo_Pagar;
