#pragma once
// "Calculo do Faturamento de Entrada": a settlement worked out on the official per-head price list
// of the rancher's state, per order or per lot (the lot mode is checked at start), with ICMS on
// the price list and the Funrural on the invoice, the weighing-slip value the plant really pays,
// the day's surcharges per species and a spreading percentage of the difference. Its write-backs
// (calculo_pauta::Atualiza, one transaction each) bring the settlement, its entry invoice, items,
// Funrural advance line and "C" payment lines up to date; the two that leave a difference add a
// payment line of kind "R" through "Detalhes da Forma de Pagamento", printed as a promissory note
// ("Imprime Documentos Financeiros"). A closed settlement opens with every write-back disabled.
//
// The shortcuts dialog opens it on the items window's settlement and lot (`Contexto`); closing it
// runs `Contexto.aoFechar`, which brings the items window's payment lines and the settlement
// form's list back on the same settlement.
#include "C_CalculoFaturamentoEntrada.h"
#include "CalculoPauta.h"
#include "core/Id.h"

#include <functional>
#include <optional>

struct TContextoCalculoPauta {
    platform::Id idAcerto = 0;
    platform::Id idOrdemCompra = 0;
    platform::Id codigoEmpresa = 0;
    platform::Id notaEntrada = 0; // the settlement's entry invoice
    platform::Id notaLinhas = 0;  // the invoice of the "C" lines the items window shows (0: none)
    platform::Id lote = 0;        // the slaughter lot chosen in the items window
    // INTEGRAL of the settlement form's lot-situation row, when it has one.
    std::optional<int> integralSituacaoLote;
    std::function<void()> aoFechar;
};

class TF_CalculoFaturamentoEntrada : public TCF_CalculoFaturamentoEntrada {
    Q_OBJECT
public:
    ~TF_CalculoFaturamentoEntrada() override;

    TContextoCalculoPauta Contexto;

    // The form's fields.
    platform::Id lote = 0;
    platform::Id id_entidade = 0;
    int ValorRandomico = 0;
    platform::Decimal ValorCalc; // the Funrural rate (percent)
    int pauta = 0, calculo = 0;
    int situacao = 0, situacao_atual = 0;
    platform::Decimal adiantamento;

    // What the grids show.
    calculo_pauta::ValoresPauta ValoresPauta;
    std::optional<calculo_pauta::ValoresCalculo> ValoresCalculo;

    void FormShow(QObject *Sender) override;
    void FormClose(QObject *Sender, platform::ui::CloseAction &Action) override;
    void CheckBox1Click(QObject *Sender) override;
    void RadioButton1Click(QObject *Sender) override;
    void RadioButton2Click(QObject *Sender) override;
    void SpeedButton1Click(QObject *Sender) override;
    void SpeedButton2Click(QObject *Sender) override;
    void SpeedButton3Click(QObject *Sender) override;
    void SpeedButton4Click(QObject *Sender) override;
    void SpeedButton5Click(QObject *Sender) override;
    void SpeedButton6Click(QObject *Sender) override;
    void SpeedButton7Click(QObject *Sender) override;
    void SpeedButton8Click(QObject *Sender) override;
    void Q_AcertoFormaPagamentoAfterInsert(platform::db::Dataset &DataSet) override;
    void Q_AcertoFormaPagamentoBeforePost(platform::db::Dataset &DataSet) override;

    void AtivaQueryValoresPauta();
    void AtivaQueryPagamento();

    static QString SqlAcerto();
    static QString SqlEspecieTitulo();

    static constexpr platform::TextConstant kDigiteOPercentual = u"Digite o Percentual!";

protected:
    explicit TF_CalculoFaturamentoEntrada(QWidget *AOwner = nullptr);

private:
    calculo_pauta::Entrada Entrada(std::optional<QDate> acrescimo = std::nullopt) const;
    // One write-back in its transaction; false when it was refused (its message shown).
    bool AtualizaAcerto(calculo_pauta::Origem origem);
    void NovaLinhaR();
    void MostraPauta();
    void MostraCalculo();
    void HabilitaPagamento();
    bool encerrado = false;
    QString uf;
    QString tipoEntidade;
    platform::Decimal adiantamentoCompra, despesas;
    platform::Id empenhoFunrural = 0;
    int destacaFunrural = 0;
};

extern TF_CalculoFaturamentoEntrada *F_CalculoFaturamentoEntrada;

// Opens the window modally on a settlement and frees it.
void AbreCalculoFaturamentoEntrada(QWidget *dono, const TContextoCalculoPauta &contexto);
