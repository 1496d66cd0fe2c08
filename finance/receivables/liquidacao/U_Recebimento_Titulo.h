#pragma once
// "Liquidação de Títulos": the open receivable titles of a local and company at a base date, with
// the fine, interest and updated value the database computes for that date, found by key, title
// number, slip number, client, agent or due-date period; a settlement type chosen and the titles
// settled. "A Vista", "Desconto Folha" and "Cancelamento" settle the current title alone after
// the item detail confirms its amounts ("Detalhes Recebimento Título"); "Banco" settles the
// marked titles through one bank movement ("Recebimento Título"). The amounts are prepared in the
// work rows of this connection (liquidacao_titulos), which the bank window and the item detail
// edit through Q_Recebimento_Titulo and record.
//
// In return mode (devolucao, opened by the returns wizard through AbreLiquidacaoDevolucao) the
// client of the returned order is preset and locked, the open titles come from the returns
// window's statement (every local), the company of parameters and accounts is the current
// title's local company and a whole return's direct settlements are recorded with zero amounts.
#include "C_Form.h"

#include <QHash>
#include <QLabel>

class QComboBox;
class QTabWidget;

namespace platform::controls {
class DBDateEdit;
class DBEdit;
class DBGrid;
class DBLookupComboBox;
class SpeedButton;
} // namespace platform::controls
namespace platform::db {
class DataSource;
class Dataset;
class Query;
class UpdateSQL;
} // namespace platform::db

class TF_Recebimento_Titulo : public TF_Single_Form {
    Q_OBJECT
public:
    // The cheque window of a cheque settlement as the cheque rows read it while it is open (it
    // sets janelaCheque to itself and back to null): the receiving account typed in its Edit3.
    class JanelaCheque {
    public:
        virtual ~JanelaCheque() = default;
        virtual QString numeroConta() const = 0;
        virtual void focaConta() = 0;
    };
    JanelaCheque *janelaCheque = nullptr;

    // The criteria of ComboBox1, by index.
    enum Criterio { Chave = 0, NumeroTitulo, Cliente, Periodo, CodigoBarras, Representante };

    platform::db::Query *Q_Local;
    platform::db::DataSource *DS_Local;
    platform::db::Query *Q_Empresa;
    platform::db::DataSource *DS_Empresa;
    platform::db::Query *Q_Titulo_Aberto;
    platform::db::DataSource *DS_Titulo_Aberto;
    platform::db::Query *Q_Recebimento_Titulo;
    platform::db::DataSource *DS_Recebimento_Titulo;
    platform::db::UpdateSQL *Upd_Recebimento_Titulo;
    // The cheques of this settlement (ZORVA_FIN.V_CHEQUE_PRE of the base date after the last
    // key drawn), cached, written through UpdateSQL3.
    platform::db::Query *Q_Cheque_Pre;
    platform::db::DataSource *DS_Cheque_Pre;
    platform::db::UpdateSQL *UpdateSQL3;

    QWidget *Panel1;
    platform::controls::DBLookupComboBox *DBLookupComboBox1; // "&Local"
    platform::controls::DBLookupComboBox *DBLookupComboBox3; // "&Empresa"
    platform::controls::DBDateEdit *DataBase;
    QComboBox *ComboBox1; // "&Critério"
    QLabel *Label_Chave;
    platform::controls::DBEdit *Edit1; // key
    platform::controls::DBEdit *Edit4; // title or slip number
    platform::controls::DBDateEdit *DateEdit1, *DateEdit2;
    QLabel *Label_Periodo;
    platform::controls::DBEdit *Edit2; // client or agent
    platform::controls::SpeedButton *b_cliente;
    QLabel *Label2;
    QLabel *Label_Mes;
    platform::controls::DBEdit *Edit_Mes;
    platform::controls::SpeedButton *b_executa;
    platform::controls::SpeedButton *b_detalhes;
    QTabWidget *PageControl1;
    QWidget *TabSheet1, *TabSheet2;
    platform::controls::DBEdit *Edit3; // settlement type
    platform::controls::SpeedButton *b_tipobaixa;
    QLabel *Label4;
    platform::controls::SpeedButton *b_baixar;
    platform::controls::DBGrid *DBGrid3;

    // "Títulos Liquidados" (U_Recebimento_Titulo_Liquidados.cpp): the settled list of a period,
    // the titles of its current settlement (one of the four lists by the settlement's form) and
    // the update objects that write only the four accounts of a recorded row.
    platform::db::Query *Q_Baixa, *Q_Tipo_Baixa;
    platform::db::Query *Q_Recebimento_Fatura, *Q_Recebimento, *Q_Recebimento_Titulo_Cheque, *Q_Recebimento_Conversao;
    platform::db::DataSource *DS_Baixa, *DS_Tipo_Baixa, *DS_Titulos_Baixa;
    platform::db::UpdateSQL *Upd_Recebimento_Titulo2, *Upd_Recebimento_Titulo3, *Upd_Recebimento_Titulo4;
    platform::controls::DBDateEdit *RevizuDateTimeEdit1, *RevizuDateTimeEdit2;
    platform::controls::DBLookupComboBox *DBLookupComboBox2; // "Tipo Baixa"
    platform::controls::SpeedButton *SpeedButton1;           // runs the list (F9)
    platform::controls::DBGrid *DBGrid1;                     // the settlements
    platform::controls::SpeedButton *b_cancelar, *B_Imprime;
    QLabel *Label_Quantidade, *Label_ValorTotal;
    platform::controls::DBGrid *DBGrid2; // the titles of the current settlement
    platform::controls::SpeedButton *SpeedButton2, *b_modifica;

    // State.
    QString v_tipo_baixa;
    double v_total_cheques_inserido = 0;
    int permite_cancelar = 0;
    bool devolucao = false;
    bool devolucao_integral = false;

    // What other windows call.
    virtual void Reativa_Sql(QObject *Sender);
    virtual void b_executaClick(QObject *Sender);
    // The company whose parameters, accounts and history a settlement takes: the local's, in
    // return mode the current open title's local company.
    int EmpresaDaLiquidacao() const;

    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    virtual void ComboBox1Change(QObject *Sender);
    virtual void DBLookupComboBox1Exit(QObject *Sender);
    virtual void Edit1Exit(QObject *Sender);
    virtual void Edit4Exit(QObject *Sender);
    virtual void Edit2Exit(QObject *Sender);
    virtual void b_clienteClick(QObject *Sender);
    virtual void Edit_MesExit(QObject *Sender);
    virtual void DataBaseEnter(QObject *Sender);
    virtual void DataBaseExit(QObject *Sender);
    virtual void Edit3Exit(QObject *Sender);
    virtual void b_tipobaixaClick(QObject *Sender);
    virtual void b_baixarClick(QObject *Sender);
    virtual void b_detalhesClick(QObject *Sender);
    virtual void PageControl1Change(QObject *Sender);
    virtual void Q_Recebimento_TituloBeforePost(platform::db::Dataset &DataSet);
    virtual void Q_Cheque_PreAfterOpen(platform::db::Dataset &DataSet);
    virtual void Q_Cheque_PreBeforeInsert(platform::db::Dataset &DataSet);
    virtual void Q_Cheque_PreAfterInsert(platform::db::Dataset &DataSet);
    virtual void Q_Cheque_PreBeforePost(platform::db::Dataset &DataSet);
    virtual void SpeedButton1Click(QObject *Sender);
    virtual void b_cancelarClick(QObject *Sender);
    virtual void SpeedButton2Click(QObject *Sender);
    virtual void b_modificaClick(QObject *Sender);
    virtual void B_ImprimeClick(QObject *Sender);
    // The settled list's current row changed: its titles and the buttons of its form.
    void Q_BaixaAfterScroll();
    // A cheque settlement's list: the next key of the cheques' sequence drawn, the list opened on
    // the cheques made from now on at the base date.
    void AbreChequesNovos();

    // The statements the window composes, for the statement check.
    static QString SqlTituloAberto(int criterio, bool devolucao);
    static QString SqlTituloAbertoDevolucao();

protected:
    explicit TF_Recebimento_Titulo(QWidget *AOwner = nullptr);

private:
    void MontaLiquidados();
    void LigaLiquidados();
    void AtivaLiquidados();
    void AbreTitulosBaixa();
    platform::db::Query *TitulosDaForma(int forma) const;
    int FormaAtual() const;
    bool m_baixaAberta = false;
    void AbreTitulos(const QString &sql, int criterio);
    void AtualizaDetalhes();
    void LiquidacaoDireta(int tipoBaixa);
    void LiquidacaoVariosTitulos(int tipoBaixa);
    void AbreTrabalho(const QList<qint64> &titulos, bool soPreparados);
    int codigo(const platform::controls::DBEdit *e) const;

    QString sql_anterior_titulo;
    QList<qint64> clausula_in_titulo;
    QDate v_data_base;
    QString m_sqlAtual;
    int m_criterioAtual = Chave;
    QHash<QString, QVariant> m_contas; // account codes already looked up in this settlement
};

extern TF_Recebimento_Titulo *F_Recebimento_Titulo;
