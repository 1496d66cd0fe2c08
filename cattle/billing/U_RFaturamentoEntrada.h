#pragma once
// "Imprime Documentos Financeiros" of the settlement form: for each instalment of its current
// settlement (a payment line "C" with a payable title; newest first) a promissory note ("Nota
// Promissória", with its issuer), a rural promissory note ("Nota Promissória Rural": model 1, or,
// when the company's MODELO_NPR is not 0, model 2 for the first instalment's title with the purchase
// contract on a second page when "Gerar N.P.R. com Contrato" is ticked) or a receipt ("Recibo").
// For a company of country 5860 the day words, amounts in words and the receipt's texts are
// Spanish and the company's data are the head company's. Previewed, or printed after the printer
// dialog (cancelled: nothing). The receipt's running total starts again with every preview or print.
//
// The window also carries the settlement's invoice data and the published methods an installation's
// invoice print routine reads (ImprimeNota); the routines are a fixed registry of the library,
// chosen by the configuration's "imprime_nota_entrada_gado" (none is registered by default).
#include "C_RFaturamentoEntrada.h"
#include "core/Currency.h"
#include "core/Errors.h"
#include "core/Id.h"

#include <QImage>
#include <functional>

class QCheckBox;
class TReciboAcerto;
class TNotaPromissoriaRural1;
class TNotaPromissoriaRural2;

class TF_RFaturamentoEntrada : public TCF_RFaturamentoEntrada {
    Q_OBJECT
public:
    ~TF_RFaturamentoEntrada() override;

    // What the opener sets: the settlement form's current settlement, its order and company, the
    // list's transfer flag, and how the settlement form reads its settlements again.
    platform::Id IdAcerto = 0;
    platform::Id IdOrdemCompra = 0;
    platform::Id CodigoEmpresa = 0;
    int CompraTransferencia = 0;
    std::function<void()> ReabreAcertos;

    // The running total of the receipts of the current run.
    platform::Currency valor;
    qint64 numero_nota = 0;
    int utiliza_nfe = 0;
    int tipo_ambiente = 0;
    bool v_utiliza_npr_contrato = false;

    QCheckBox *CheckBoxContrato; // "Gerar N.P.R. com Contrato"
    // The nature of operation of the invoice (hidden).
    platform::controls::DBNumericEdit *NumEdit3;
    platform::controls::SpeedButton *SpeedButton1;
    QLabel *Label_Natureza;

    // The queries the window opens.
    platform::db::Query *Q_AcertoFormaPagamento; // the instalments, :ID_ACERTO
    platform::db::Query *Q_Empresa;              // :CODIGO_EMPRESA, :CODIGO_PAIS_EMPRESA
    platform::db::Query *Q_Parametros;           // :CODIGO_EMPRESA
    platform::db::Query *Q_ParametroVendas;      // :CODIGO_EMPRESA
    platform::db::Query *Q_Acerto;               // :ID_ACERTO
    platform::db::Query *Q_Impressao_Nota;       // :SEQUENCIAL_NOTA_ENTRADA
    platform::db::Query *Q_ContaFormaPagamento;  // :ID_ACERTO
    platform::db::Query *Q_UFEmpresa;            // :CODIGO_EMPRESA
    platform::db::Query *Q_GrupoEspecieOC;       // :ID_ORDEM_COMPRA_GADO
    platform::db::Query *Q_Recibo;               // :SEQUENCIAL_TITULO_PAGAR
    // Kept for an invoice print routine; the window opens none of them.
    platform::db::Query *Q_Fatura, *Q_ItemNota, *Q_Ipi, *Q_Icm, *Q_Total, *Q_PautaGado, *Q_Transportadora, *Q_TranspOC,
        *Q_NotaFiscalProdutor, *Q_NotaFiscalProdutorEspecie, *Q_GrupoICMS, *Q_LoteAbate, *Q_LoteAbatePreco,
        *Q_UpdateTitulo, *Q_UltimaNota, *Q_Sequencia, *Q_Sequencia3, *Q_ImpostoRenda, *Q_Adiantamento;

    TNotaPromissoria *ppNotaPromissoria;
    TReciboAcerto *ppRecibo;
    TNotaPromissoriaRural1 *ppNotaPromissoriaRural;
    TNotaPromissoriaRural2 *ppNotaPromissoriaRural2;

    void FormShow(QObject *Sender) override;
    virtual void RadioButton1Click(QObject *Sender);
    virtual void RadioButton2Click(QObject *Sender);
    virtual void RadioButton3Click(QObject *Sender);
    void HabilitaBotao();
    void NumEdit1Exit(QObject *Sender) override;
    virtual void SpeedButton1Click(QObject *Sender);
    virtual void NumEdit3KeyDown(QObject *Sender, int &Key);
    virtual void NumEdit3Exit(QObject *Sender);
    void B_VisualizaClick(QObject *Sender) override;
    void B_ImprimeClick(QObject *Sender) override;

    // Published for an invoice print routine.
    void ImprimeNota(double nf);
    QString Concatena_NFP(platform::Id OC);
    int VerificaDestacaFunrural();
    static platform::Currency Truncar(platform::Currency Valor);
    static void QRDestroi();
    QString DiaExtenso(int Dia) const;
    // The company's country is 5860.
    bool Espanhol() const;

    // The runs of a list of numbers ascending: "1 a 3 e 7" (equal neighbours in one run).
    static QString ConcatenaNumeros(const QList<qint64> &numeros);
    static QString DiaExtensoEspanhol(int dia);

    // An installation's print routine of a cattle entry invoice: gets the window (through the
    // address of the variable holding it) and the invoice number.
    class ErroCarregandoDll : public platform::Exception {
    public:
        ErroCarregandoDll() : platform::Exception(QStringLiteral("erro tratado")) {}
    };
    using RotinaImpressaoNotaGado = void (*)(TF_RFaturamentoEntrada **Form, double nf);
    static void RegistraRotinaImpressaoNotaGado(const QString &Nome, RotinaImpressaoNotaGado Rotina);
    static void RemoveRotinaImpressaoNotaGado(const QString &Nome);
    static RotinaImpressaoNotaGado RotinaImpressaoNotaGadoRegistrada(const QString &Nome);

    static QString TextoGrupoIcms(platform::Id codigoEmpresa);
    static constexpr platform::TextConstant kNaturezaTransferencia =
        u"Atenção! Parametrizar a natureza operação de transferência!";
    static constexpr platform::TextConstant kErroImpressaoNota =
        u"Não foi possível executar a impressão da(s) nota(s)!";

    static QString SqlAcertoFormaPagamento();
    static QString SqlEmpresa();
    static QString SqlRecibo();

protected:
    explicit TF_RFaturamentoEntrada(QWidget *AOwner = nullptr);

private:
    bool GrupoIcmsConfigurado() const;
    void Imprime(bool impressora);
    void CarregaLogotipo();
    int m_pais = 0;
    bool m_logotipoLido = false;
    QImage m_logotipo;
};

extern TF_RFaturamentoEntrada *F_RFaturamentoEntrada;
