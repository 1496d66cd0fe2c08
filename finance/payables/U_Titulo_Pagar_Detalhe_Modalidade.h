#pragma once
// "Modalidade de Pagamento": one payment modality line of a payable title, the current row of the
// title detail's Q_Titulo_Modalidade (through its DS_Titulo_Modalidade), and two columns of the
// title itself (the Santander observation, the Bradesco DOC purpose) through the list's row. One
// instance per title detail, made by its FormCreate and freed by its FormDestroy.
//
// The paying bank (above the tabs) chooses one of thirteen bank tabs; each tab has its
// form-of-posting control and a page control of sub-tabs (credit, slip, taxes, vehicle tax, bills
// with barcode, PIX). The tabs, sub-tabs and panels are built from one table per bank
// (ModalidadeBancos.cpp), and which sub-tab and panels a form of posting shows, the captions,
// the enabled choices and the defaults of a new line are rows of one arrangement table per bank
// read by AjustaPaineisModalidade: a bank's rule reads as one row. Controls are found by their
// object names, so the table names them as the bank's tab does.
#include "C_DetailGrid2.h"
#include "core/Id.h"

#include <QDate>

class QTabWidget;
class QComboBox;

namespace platform::db {
class MemoryDataset;
}
namespace platform::serial {
class ComPort;
class ComDataPacket;
} // namespace platform::serial

namespace platform::controls {
class DBComboBox;
class DBEdit;
class DBMemo;
class DBRadioGroup;
class DBText;
} // namespace platform::controls

class TF_Titulo_Pagar_Detalhe_Modalidade : public TF_DetailGrid2 {
    Q_OBJECT
public:
    ~TF_Titulo_Pagar_Detalhe_Modalidade() override;

    // The paying bank.
    platform::controls::DBEdit *DBEdit2;
    platform::controls::SpeedButton *SpeedButton6, *SpeedButton7;
    platform::controls::DBText *DBText2;
    QTabWidget *PageControl1;
    // Named by other windows' checks: the value edit and the form-of-posting combo of Bradesco.
    platform::controls::DBEdit *DBEdit1;
    platform::controls::DBComboBox *DBComboBox1;
    platform::controls::DBComboBox *dbFormaLancamento; // Banco do Brasil
    platform::controls::SpeedButton *B_AtualizaCadForn, *B_Leitor;

    // Queries of the form.
    // The barcode field grid: one row per piece of the slip code (DESCRICAO_CAMPO, VALOR_CAMPO,
    // NOME_CAMPO), in memory only; its values reach the line through SetaValorCampoBoleto.
    platform::db::MemoryDataset *Q_Grid;
    platform::db::Query *Q_ParametroPerifericos, *Q_EmpresaLocal, *Q_ModalidadePagFor, *Q_FinalidadeDocPagto,
        *Q_CompTipoServicoPagto, *Q_FinalidadeTedPagto;
    platform::db::DataSource *DS_Grid, *DS_ModalidadePagFor, *DS_FinalidadeDocPagto, *DS_CompTipoServicoPagto,
        *DS_FinalidadeTedPagto;
    platform::db::UpdateSQL *Upd_Grid;

    // Fields.
    QString SQL_TipoDocUnb, SQL_FilialCitiBank, SQL_Boleto, V_ModalidadePagamento;
    QString leiaute_pagfor;
    platform::Id NovoCodBanco = 0;
    // The workstation's barcode scanner: the port and its packets (CR LF ends a code).
    platform::serial::ComPort *ComPortLeitor;
    platform::serial::ComDataPacket *ComDataPacketLeitor;

    // The tab of a paying bank (237 by the layout); null for a bank without one.
    QWidget *TabDoBanco(qint64 banco) const;
    // A control of the form by its object name (null when there is none).
    QWidget *Controle(const QString &nome) const;

    void MostraTabBanco();
    void AbreConsultasBanco();
    void AplicaFormaLancamentoBB();
    void AjustaPaineisModalidade();
    // The barcode field grid and the scanner (their bodies come with the barcode entry).
    void SetaValorCampoBoleto(bool todosCampos);
    void SetarCodBarraBoleto();
    void MontaGradeCamposBoleto();
    void ConfiguraLeitorCodBar();
    void AjustaModoCodBarraTributo(const QString &modo);
    // One code read by the scanner: into the barcode edit of the paying bank.
    virtual void ComDataPacketLeitorPacket(QObject *Sender, const QString &Str);
    // A lamp lit or put out: the reader label its handler names follows it.
    void ComLedChange(const QString &led, bool aceso);
    // The slip entry of the paying bank: barcode edit, layout choice and field grid (null when the
    // bank has none; 237 by its layout).
    QWidget *EditCodigoBarra() const;
    platform::controls::DBRadioGroup *EscolhaLeiaute() const;
    // The handler families of the slip sub-tabs, told once and bound to their members by name.
    void SaiDoCodigoBarra(const QString &edit);             // barcode or typed line left
    void TeclaNoCodigoBarra(const QString &edit, int &key); // Enter cuts the code
    void SaiDoBancoBoleto(const QString &edit);             // the slip's bank left: its default type
    void SaiDoTipoCodigoBarra(const QString &edit);         // the barcode type left
    void PesquisaTipoCodigoBarra(const QString &botao);
    void PesquisaBancoFornecedor(const QString &botao);
    void CliqueLeiaute(const QString &escolha); // layout type chosen
    void LimpaCodigoBarra(const QString &botao);
    void CadastraBancos();
    // The lookup of every bank by its name, after the focus goes to `foco`: the code chosen.
    QVariant PesquisaBanco(const QString &foco);
    // The families of the credit and tax sub-tabs, bound to their members by name.
    void SaiDoBancoFornecedor(const QString &edit);  // the payee's bank of a credit left
    void PesquisaBancoCredito(const QString &botao); // its lookup button
    void PesquisaCodigoPagamentoInss(const QString &botao);
    void SaiDoCodigoPagamentoInss(const QString &edit);
    void SaiDoBlocoLinhaDigitavel(const QString &bloco); // a block of a bill's typed line left
    // The sub-tab's barcode exit of bills and taxes (it decodes the collection barcode).
    virtual void SaiDoCodigoBarraTributo(const QString &edit);
    void MudaTipoChavePix(const QString &tipo); // the key's maximum length by its type
    void MarcaPagamentoFgts(QObject *Sender);
    void SaiDoNomeFavorecido(QObject *Sender);
    void LimpaCodigoBarraTributo(const QString &botao);
    void LimpaLinhaDigitavelTributo(const QString &botao);
    // The title's issue date (null when there is none).
    QDate EmissaoTitulo() const;
    // The Bradesco (PAGFOR) and HSBC arrangement the showing makes.
    void ArranjaBradescoNaAbertura();
    void ArranjaHSBCNaAbertura();
    // The arrangement and the defaults of a new line of the banks whose forms of posting come from
    // the database views (their bodies come with those tabs' handlers).
    void AjustaAbaBanrisul();
    void PadraoInclusaoBanrisul();
    void AjustaAbaSafra();
    void PadraoInclusaoSafra();
    void AjustaAbaSofisa();
    void PadraoInclusaoSofisa();
    void AjustaAbaSicoob();
    void PadraoInclusaoSicoob();

    // The second group of bank tabs (Citibank, Itaú, Santander, Bradesco CNAB 240): the fixed
    // forms of posting with their codes, defaults and rules (PIX, Santander's payee bank and
    // observation), and the handlers of no family (U_Titulo_Pagar_Detalhe_Modalidade_SegundoGrupo.cpp).
    virtual void dbFormaLancamentoCtbChange(QObject *Sender);
    virtual void dbFormaLancamentoItauChange(QObject *Sender);
    virtual void dbFormaLancamentoSantanderChange(QObject *Sender);
    virtual void DBCBFormaLancamentoBradescoChange(QObject *Sender);
    // The code of item `item` of a fixed form-of-posting list, by its combo (empty when none).
    QString CodigoDaForma(const QString &combo, int item) const;
    // The bank's default barcode type (0 when none), remembered by the slip bank exits.
    qint64 BuscaTipoCodBarPadrao(const QVariant &codigoBanco);
    virtual void cxDBRadioGroup10Exit(QObject *Sender);
    virtual void rgpBanrisulCamaraCompensacaoClick(QObject *Sender);
    virtual void cxTipoChavePropertiesChange(QObject *Sender);

    // Fixed-list forms of posting (Bradesco PAGFOR, HSBC, Real, Unibanco): the chosen item's code,
    // its defaults and its sub-tab (U_Titulo_Pagar_Detalhe_Modalidade_Listas.cpp).
    // The code of the item chosen in a fixed-list combo, by its position (empty when none).
    QString CodigoDaFormaEscolhida(const QString &combo) const;
    virtual void DBComboBox1Change(QObject *Sender);
    virtual void DBComboBox2Change(QObject *Sender);
    virtual void dbFormaLancamentoRealChange(QObject *Sender);
    virtual void dbFormaLancamentoUnbChange(QObject *Sender);
    virtual void RevizuRadioGroup2Exit(QObject *Sender);
    virtual void RevizuRadioGroup3Exit(QObject *Sender);
    virtual void RevizuDBDateTimeEdit4Exit(QObject *Sender);
    virtual void RevizuDBRadioGroup6Exit(QObject *Sender);
    virtual void DBEdit5Exit(QObject *Sender);
    virtual void TabBrasilShow(QObject *Sender);
    virtual void TabRealShow(QObject *Sender);
    virtual void TabCreditoCCBBShow(QObject *Sender);

    // View-driven tabs (Banrisul, Safra, Sofisa, Sicoob): the form of posting from the bank's list
    // (U_Titulo_Pagar_Detalhe_Modalidade_Visao.cpp).
    virtual void cmbBanrisulModalidadeChange(QObject *Sender);
    virtual void cmbSafraModalidadeChange(QObject *Sender);
    virtual void cmbSofisaModalidadeChange(QObject *Sender);
    virtual void DBLkC_ModalidadeSicoobChange(QObject *Sender);
    // Banrisul's PIX key type: the payee's bank data editable only for "Dados Bancários".
    virtual void ckb_Banrisul_tipo_chave_pixClick(QObject *Sender);

    void Grava() override;
    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void B_GravaClick(QObject *Sender) override;
    virtual void DBEdit2Exit(QObject *Sender);
    virtual void SpeedButton6Click(QObject *Sender);
    virtual void SpeedButton7Click(QObject *Sender);
    virtual void PageControl1Change(QObject *Sender);
    virtual void dbFormaLancamentoChange(QObject *Sender);
    virtual void B_AtualizaCadFornClick(QObject *Sender);
    virtual void B_LeitorClick(QObject *Sender);
    // The payee bank of Bradesco PAGFOR's credit page: its name beside it.
    virtual void DBEdit19Exit(QObject *Sender);
    // The slip banks of HSBC (DBEdit13) and Bradesco PAGFOR's third-party slip (edBanco); their
    // bodies come with the slip handlers.
    virtual void DBEdit13Exit(QObject *Sender);
    virtual void edBancoExit(QObject *Sender);
    // Bradesco's DOC/TED holder: the line's purpose for another holder, the title's for the same.
    virtual void RevizuRadioGroup2Click(QObject *Sender);
    // The Citibank branch: its lookup and its name beside the code.
    virtual void psqFilialCitiBankClick(QObject *Sender);
    virtual void dbeFilialCitiBankExit(QObject *Sender);
    // The GPS code lists of Unibanco's tax page: the revenue code and the document type.
    virtual void psqCodPagGPSUnbClick(QObject *Sender);
    virtual void psqTipoDocUnbClick(QObject *Sender);
    // The PIX key of Itaú (memoChave beside cxTipoChave) and of Bradesco CNAB 240 (DBM_chave_pix):
    // the key typed and the key left.
    bool ChavePixTecla(const QString &memo, QChar &Key);
    virtual void memoChaveExit(QObject *Sender);
    virtual void DBM_chave_pixExit(QObject *Sender);

    bool eventFilter(QObject *watched, QEvent *event) override;

    // The statements of the form, for the statement check.
    static QString SqlTipoDocUnb();
    static QString SqlFilialCitiBank();
    static QString SqlBoleto();
    static QString SqlFilialCitiBankPorCodigo();

private:
    platform::db::Query &linha() const;
    bool inserindo() const;
    platform::db::Field &campo(const char *nome) const;
    platform::db::Field &tituloCampo(const char *nome) const;
    bool utilizaDevolucao() const;
    void ConstroiBancos();
    void PadroesFavorecido();
    // The PIX key of a memo left beside its key type: refused with its message, or upper-cased.
    void SaiDaChavePix(const QString &memo, const QString &tipoChave);
    // A lookup over a fixed list of the form (`sql`): column `resultado` of the chosen row into
    // `coluna`, after the focus goes to `foco`.
    void PesquisaLista(const QString &foco, const QString &sql, int resultado, const char *coluna);
    QString modalidade() const;
    qint64 bancoModalidade() const;
    platform::db::DataSource *m_linha = nullptr;  // the detail's DS_Titulo_Modalidade
    platform::db::DataSource *m_titulo = nullptr; // the list's DS_TituloPagar
    bool m_ajustando = false;
    bool m_montandoGrade = false;
    void ConstroiEntradaBoleto();
    void ConstroiFamilias();
    void ConstroiSegundoGrupo();
    // The form of posting chosen on a second-group tab: its defaults, code, effects and rules.
    void AplicaFormaLancamento(const QString &combo);
    void RestauraBancoFavorecidoSantander();
    void AplicaPix(qint64 banco, const QString &codigo);

    void ConstroiListas();
    void ConstroiVisao();
    void AjustaAbaVisao(qint64 banco);
    void PadraoInclusaoVisao(qint64 banco);

protected:
    explicit TF_Titulo_Pagar_Detalhe_Modalidade(QWidget *AOwner = nullptr);
};

extern TF_Titulo_Pagar_Detalhe_Modalidade *F_Titulo_Pagar_Detalhe_Modalidade;
