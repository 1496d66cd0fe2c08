#pragma once
// "Gera Pesagem das Carcaças": fills a slaughter lot with generated carcass weighings. From a
// head count, a species and an average side weight it writes one weighing per head (two drawn
// side weights around the average, rounded to the half kilogram, consecutive side numbers, the
// weight class of the carcass, quality 24 and typification 54), then gives the other qualities
// to the lightest 30 % of the lot's carcasses. A lot with weighings is appended to or overwritten
// in place; "&Desfazer" deletes the newest rows of the species again.
//
// One execution writes in one transaction holding the lot row locked; the side numbers of new
// rows come from the lot's carcass series (ProximoNumero), so two clerks generating for one lot
// never share numbers and a failure leaves nothing half generated.
//
// The caller sets IdLoteAbate (the lot selected on the order detail) before showing it modally.
#include "C_Form5.h"

#include <QDateTime>
#include <QList>
#include <QVariant>

class QDateTimeEdit;
class QLabel;
class QLineEdit;

namespace platform::controls {
class DBNumericEdit;
}
namespace platform::db {
class Query;
}

// Half-kilogram rounding of a drawn side weight: a whole value stays, a fraction above 0.5 (taken
// at four decimals) goes to the next whole kilogram, any other fraction to the half kilogram.
double ArredondaMeioQuilo(double valor);

class TF_GeraPesagemCarcaca : public TF_Single_Form5 {
    Q_OBJECT
public:
    ~TF_GeraPesagemCarcaca() override;

    platform::controls::DBNumericEdit *NumEdit1; // "Quantidade Cabeças"
    platform::controls::DBNumericEdit *NumEdit3; // "Espécie"
    QLineEdit *Edit_Especie;                     // the species description
    platform::controls::SpeedButton *SpeedButton12;
    platform::controls::DBNumericEdit *NumEdit2;   // "Média" (kg of one side)
    QDateTimeEdit *RevizuDateTimeEdit1;            // "Data Abate"
    platform::controls::SpeedButton *B_Executa;    // "&Executa"
    platform::controls::SpeedButton *SpeedButton2; // "&Desfazer"
    QLabel *Label_OrdemCompra;
    QLabel *Label_DataAbate;
    QLabel *Label_Lote;

    platform::db::Query *Q_ClassificacaoPesagem;
    platform::db::Query *Q_QualidadeCarcaca;
    platform::db::Query *Q_CarcacaPesagem;
    platform::db::Query *Q_SelecionaPesagens;
    platform::db::Query *Q_ExcluiPesagem;

    // The slaughter lot the weighings are generated for (set by the caller).
    double IdLoteAbate = 0;

    int quantidade_cabecas = 0;
    qint64 numero_carcaca = 0;
    double ValorPercentual = 0;
    double peso_minimo = 0;
    double peso_maximo = 0;
    double ValorRandomico = 0;
    double ValorCalculado = 0;

    void FormShow(QObject *Sender) override;
    virtual void B_ExecutaClick(QObject *Sender);
    virtual void SpeedButton2Click(QObject *Sender);
    virtual void SpeedButton12Click(QObject *Sender);
    virtual void NumEdit1Exit(QObject *Sender);
    virtual void NumEdit3Exit(QObject *Sender);

    // The two side weights of one carcass (both the average for a single head).
    void SorteiaPesos(double &peso1, double &peso2);
    void GeraPesagens();
    void SobrepoeCarcacas();
    void UpdateCarcacas();

protected:
    explicit TF_GeraPesagemCarcaca(QWidget *AOwner = nullptr);

private:
    struct Contagem {
        int quantidade = 0;
        QVariant primeira, ultima, maiorCarcaca;
    };
    Contagem ContaPesagens();
    double QuantidadePrevista();
    QVariant Classificacao(double pesoCarcaca);
    void MostraLimiteExcedido();
    // Side numbers for `cabecas` new carcasses: numero_carcaca is set just before the first.
    void ReservaNumeros(int cabecas);
    double especie() const;
    double media() const;
    double cabecas() const;
    int m_cabecasSobra = 0; // heads of an overwrite beyond the selected rows
};

extern TF_GeraPesagemCarcaca *F_GeraPesagemCarcaca;
