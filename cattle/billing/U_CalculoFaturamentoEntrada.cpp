/*
 * Computes a cattle settlement by the state price list, or by spreading a percentage over the
 * heads, and writes the chosen result into the settlement. FormShow loads the settlement into
 * members, Entrada() packs them with the selected mode for the calculo_pauta functions, and the
 * results stay in ValoresPauta and ValoresCalculo, from which the Mostra methods fill grids and
 * labels. AtualizaAcerto stores a result in one transaction. The flag calculo, set by the button
 * handlers beforehand, decides which amount a new payment line proposes. A closed settlement has
 * its writing buttons disabled.
 */
#include "U_CalculoFaturamentoEntrada.h"

#include "Compra.h"
#include "U_AcrescimoPauta.h"
#include "U_CalculoDetalheAcertoFormaPagamento.h"
#include "U_RCalculoFaturamentoEntrada.h"
#include "U_ZORVA.h"
#include "controls/DBComboBox.h"
#include "controls/DBGrid.h"
#include "controls/DBNumericEdit.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"
#include "core/Format.h"
#include "db/Field.h"
#include "db/MemoryDataset.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"
#include "db/Transaction.h"
#include "ui/UiSeam.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QScopeGuard>

using platform::Decimal;
using platform::db::Dataset;
namespace ui = platform::ui;
namespace cp = calculo_pauta;

TF_CalculoFaturamentoEntrada *F_CalculoFaturamentoEntrada = nullptr;

namespace {

// The surcharges dated today.
constexpr platform::TextConstant kAcrescimosHoje =
    u"SELECT /*PRG# 3316*/ count(*) FROM zorva_pec.acrescimo_pauta WHERE data = current_date";

QString valor(const Decimal &v)
{
    return platform::formatDecimal(QStringLiteral("##,###,##0.00"), v);
}

// Rates need four decimals where money has two: 1.5321 would read 1.53 in the money format.
QString aliquota(const Decimal &v)
{
    return platform::formatDecimal(QStringLiteral("##,###,##0.0000"), v);
}

// Turns a refusal of the calculation or of the update into the message shown to the user.
QString TextoRecusa(cp::Recusa r)
{
    switch (r) {
    case cp::Recusa::NadaParaGravar:
        return QStringLiteral("Não há valores para gravar: a pauta não tem valores para este acerto (sem pauta do "
                              "estado, sem alíquota de ICMS das notas do produtor ou sem nota de entrada).");
    case cp::Recusa::AcertoEncerrado: return QStringLiteral("O acerto está encerrado: os valores não foram gravados.");
    case cp::Recusa::AcertoAlterado:
        return QStringLiteral("O acerto foi alterado por outro usuário: feche a janela e abra-a novamente.");
    case cp::Recusa::SemPercentual: return QString(TF_CalculoFaturamentoEntrada::kDigiteOPercentual);
    case cp::Recusa::SemCabecasAcertadas:
        return QStringLiteral("Os lotes não têm cabeças acertadas: não há como distribuir o percentual.");
    }
    // The switch has no default, so a compiler can warn about a new enum value without a text;
    // this line serves a value outside the enum.
    return {};
}

} // namespace

// The order, the property and the rancher are inner joins: if one is missing there is no row, and
// FormShow reports the settlement as not found. Postal code, city and company parameters are left
// joins, so without them the state or the Funrural name is null and the numeric parameters become
// 0. A lot without price rows gives 0 for both quantities.
QString TF_CalculoFaturamentoEntrada::SqlAcerto()
{
    // The settlement, its rancher, its state, the company's cattle parameters, the lot chosen and
    // whether there are surcharges today.
    return QStringLiteral(R"SQL(SELECT /*PRG# 3316*/ coalesce(a.encerrado, 0) AS encerrado,
       coalesce(a.valor_adiantamento, 0) AS valor_adiantamento, coalesce(a.adiantamento_compra, 0) AS adiantamento_compra,
       coalesce(a.valor_despesas, 0) AS valor_despesas, ci.uf, e.id_entidade, e.tipo_entidade,
       p.descricao_funrural, coalesce(p.utiliza_aliquota_desconto, 0) AS utiliza_aliquota_desconto,
       coalesce(p.funrural_pessoa_fisica, 0) AS funrural_pessoa_fisica,
       coalesce(p.funrural_pessoa_juridica, 0) AS funrural_pessoa_juridica,
       coalesce(p.destaca_funrural_nota, 0) AS destaca_funrural_nota, coalesce(p.empenho_funrural, 0) AS empenho_funrural,
       (SELECT l.integral FROM zorva_pec.lote_abate l WHERE l.id_lote_abate = :ID_LOTE_ABATE) AS integral_lote,
       (SELECT coalesce(sum(lp.quantidade), 0) FROM zorva_pec.lote_abate_preco lp
         WHERE lp.id_lote_abate = :ID_LOTE_ABATE) AS quantidade_lote,
       (SELECT coalesce(sum(lp.quantidade_acerto), 0) FROM zorva_pec.lote_abate_preco lp
         WHERE lp.id_lote_abate = :ID_LOTE_ABATE) AS quantidade_acerto_lote,
       (SELECT count(*) FROM zorva_pec.acrescimo_pauta ac WHERE ac.data = current_date) AS acrescimos_hoje
  FROM zorva_pec.acerto a
  JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = a.id_ordem_compra_gado
  JOIN zorva_pec.propriedade_rural pr ON pr.id_propriedade_rural = a.id_propriedade_rural
  JOIN zorva_ven.entidade e ON e.id_entidade = pr.id_entidade
  LEFT JOIN zorva_fin.cep cep ON cep.cep = pr.cep
  LEFT JOIN zorva_fin.cidade ci ON ci.id_cidade = cep.codigo_cidade
  LEFT JOIN zorva_pec.parametros p ON p.codigo_empresa = o.codigo_empresa
 WHERE a.id_acerto = :ID_ACERTO)SQL");
}

// Gives no row when the company's parameters name no such kind, or one that does not exist.
QString TF_CalculoFaturamentoEntrada::SqlEspecieTitulo()
{
    // The title kind of the lines that are not booked.
    return QStringLiteral(R"SQL(SELECT /*PRG# 3316*/ et.sequencial_especie_titulo
  FROM zorva_fin.especie_titulo et
  JOIN zorva_pec.parametros p ON p.especie_nao_contabilizar = et.sequencial_especie_titulo
 WHERE p.codigo_empresa = :CODIGO_EMPRESA)SQL");
}

TF_CalculoFaturamentoEntrada::TF_CalculoFaturamentoEntrada(QWidget *AOwner) : TCF_CalculoFaturamentoEntrada(AOwner)
{
    // The first window registers itself here; AbreCalculoFaturamentoEntrada sets the pointer
    // explicitly as well.
    if (!F_CalculoFaturamentoEntrada)
        F_CalculoFaturamentoEntrada = this;
}

TF_CalculoFaturamentoEntrada::~TF_CalculoFaturamentoEntrada()
{
    if (F_CalculoFaturamentoEntrada == this)
        F_CalculoFaturamentoEntrada = nullptr;
}

// Gathers the input of a calculation from the window's present state, so each call reflects the
// radio buttons and the situacao of that moment. FormShow must have loaded the members first.
// Without a date in acrescimo no surcharge is asked for.
cp::Entrada TF_CalculoFaturamentoEntrada::Entrada(std::optional<QDate> acrescimo) const
{
    cp::Entrada e;
    e.modo = RadioButton1->isChecked() ? cp::Modo::Ordem : cp::Modo::Lote;
    e.idOrdemCompra = Contexto.idOrdemCompra;
    e.idEntidade = id_entidade;
    e.uf = uf;
    e.situacao = situacao;
    e.adiantamento = adiantamento;
    // Only an entity of type "F" carries the Funrural rate; for others a default Decimal is
    // passed.
    e.aliquota = tipoEntidade == QLatin1String("F") ? ValorCalc : Decimal();
    // The purchase advance and the expenses come off the value here, while adiantamento travels in
    // its own field. A value of 100000 with a purchase advance of 20000 and expenses of 1500 goes
    // in as 78500.
    e.valorRomaneio = cp::ValorRomaneio(BaseDados(), e.modo, Contexto.idOrdemCompra) - adiantamentoCompra - despesas;
    e.destacaFunrural = destacaFunrural;
    e.acrescimo = acrescimo;
    return e;
}

void TF_CalculoFaturamentoEntrada::FormShow(QObject *Sender)
{
    TCF_CalculoFaturamentoEntrada::FormShow(Sender);
    lote = Contexto.lote;
    const platform::db::Row r = platform::db::selectRow(
        BaseDados(), SqlAcerto(), {{"ID_ACERTO", qlonglong(Contexto.idAcerto)}, {"ID_LOTE_ABATE", qlonglong(lote)}});
    // Leaves before the settlement's values are taken over, so nothing is computed from an empty
    // row.
    if (!r)
        throw platform::Exception(QStringLiteral("Acerto não encontrado."));
    const auto dec = [&](const char *c) { return r[QString::fromLatin1(c)].asDecimal(); };
    adiantamento = dec("VALOR_ADIANTAMENTO");
    adiantamentoCompra = dec("ADIANTAMENTO_COMPRA");
    despesas = dec("VALOR_DESPESAS");
    uf = r[QStringLiteral("UF")].asString();
    destacaFunrural = r[QStringLiteral("DESTACA_FUNRURAL_NOTA")].asInteger();
    empenhoFunrural = r[QStringLiteral("EMPENHO_FUNRURAL")].asId();
    // The Funrural's name in the captions.
    const QString funrural = r[QStringLiteral("DESCRICAO_FUNRURAL")].asString();
    Label_AliquotaFunruralPauta->setText(QStringLiteral("Alíquota ") + funrural);
    Label_AliquotaFunruralCalculo->setText(QStringLiteral("Alíquota ") + funrural);
    Label_ValorFunruralCalculo->setText(QStringLiteral("Valor ") + funrural);
    id_entidade = r[QStringLiteral("ID_ENTIDADE")].asId();
    tipoEntidade = r[QStringLiteral("TIPO_ENTIDADE")].asString();
    // Nothing is written into a closed settlement.
    encerrado = r[QStringLiteral("ENCERRADO")].asInteger() == 1;
    // A coarse switch by the closed flag alone. It has to run before AtivaQueryPagamento and the
    // surcharge test below, which narrow some of these buttons further.
    for (QWidget *w : std::initializer_list<QWidget *>{SpeedButton4, SpeedButton2, SpeedButton5, SpeedButton3,
                                                       SpeedButton6, SpeedButton7, SpeedButton8, CheckBox1})
        w->setEnabled(!encerrado);
    // The rate: the company's, or drawn at every opening.
    const int utiliza = r[QStringLiteral("UTILIZA_ALIQUOTA_DESCONTO")].asInteger();
    // Drawn only when the company does not use its own discount rate. The result is kept in
    // ValorCalc, so every calculation of this opening works with the same rate; drawing it per
    // calculation would make the shown and the stored values differ.
    ValorRandomico = utiliza != 0 ? 0 : ui::random(400);
    ValorCalc = cp::Aliquota(utiliza, dec("FUNRURAL_PESSOA_FISICA"), dec("FUNRURAL_PESSOA_JURIDICA"), tipoEntidade,
                             ValorRandomico);
    // The head-count mode.
    situacao_atual = r[QStringLiteral("INTEGRAL_LOTE")].asInteger() == 1 ? 1 : 0;
    // A mode given by the caller wins, then the lot's own integral flag. Otherwise the quantities
    // decide: 50 heads in the lot and 48 settled differ, giving 1; 50 and 50 give 0.
    if (Contexto.integralSituacaoLote)
        situacao = *Contexto.integralSituacaoLote == 1 ? 1 : 0;
    else if (situacao_atual == 1)
        situacao = 1;
    else
        situacao = dec("QUANTIDADE_LOTE") != dec("QUANTIDADE_ACERTO_LOTE") ? 1 : 0;
    AtivaQueryPagamento();
    // Writing with surcharge makes sense only if one is dated today; SpeedButton6Click repeats
    // this test after the list has been edited.
    SpeedButton7->setEnabled(!encerrado && r[QStringLiteral("ACRESCIMOS_HOJE")].asInteger() > 0);
    // Last, the lot list whatever mode is selected (it computes the price list again).
    RadioButton2Click(RadioButton2);
}

void TF_CalculoFaturamentoEntrada::FormClose(QObject *Sender, platform::ui::CloseAction &Action)
{
    TCF_CalculoFaturamentoEntrada::FormClose(Sender, Action);
    // The callback is optional and runs after the base class has dealt with the closing.
    if (Contexto.aoFechar)
        Contexto.aoFechar();
}

void TF_CalculoFaturamentoEntrada::CheckBox1Click(QObject *)
{
    // The edit is enabled before it gets the focus, because Qt gives no focus to a disabled
    // widget.
    NumEdit1->setEnabled(CheckBox1->isChecked());
    SpeedButton1->setEnabled(CheckBox1->isChecked());
    if (CheckBox1->isChecked())
        NumEdit1->setFocus(Qt::OtherFocusReason);
}

void TF_CalculoFaturamentoEntrada::RadioButton1Click(QObject *)
{
    AtivaQueryValoresPauta();
}

void TF_CalculoFaturamentoEntrada::RadioButton2Click(QObject *)
{
    // The settlement's lots are written before the price list is computed, so the calculation
    // finds them in the database. The order mode goes straight to the calculation.
    cp::GravaLotes(BaseDados(), Contexto.idAcerto);
    AtivaQueryValoresPauta();
}

// Computes the price list without surcharge for the selected mode. The result is not only shown:
// Q_AcertoFormaPagamentoAfterInsert takes a payment amount from it.
void TF_CalculoFaturamentoEntrada::AtivaQueryValoresPauta()
{
    ValoresPauta = cp::Pauta(BaseDados(), Entrada());
    MostraPauta();
}

// Copies ValoresPauta into the grid's memory dataset and the labels. The dataset receives
// formatted text and serves the display; later calculations read the Decimal values in
// ValoresPauta.
void TF_CalculoFaturamentoEntrada::MostraPauta()
{
    const cp::ValoresPauta &v = ValoresPauta;
    Q_ValoresPauta->createDataSet();
    for (const cp::LinhaPauta &l : v.linhas) {
        Q_ValoresPauta->append();
        const auto f = [&](const char *c) -> platform::db::Field & {
            return Q_ValoresPauta->fieldByName(QString::fromLatin1(c));
        };
        f("ID_ESPECIE_GADO_NOTA").setAsString(QString::number(l.especie));
        f("DESCRICAO").setAsString(l.descricao);
        f("QUANTIDADE").setAsString(l.quantidade.toShortString());
        f("VALOR").setAsString(valor(l.valor));
        f("ALIQUOTA_ICMS").setAsString(valor(l.aliquotaIcms));
        f("VALOR APURADO").setAsString(valor(l.valorApurado));
        f("VALOR TOTAL").setAsString(valor(l.valorTotal));
        Q_ValoresPauta->post();
    }
    Q_ValoresPauta->first();
    L_IcmsPauta->setText(valor(v.valorIcms));
    // One label stands for the whole list and takes the rate of the first line; without lines it
    // is blank, not 0.
    L_AliquotaIcmsPauta->setText(v.linhas.isEmpty() ? QString() : valor(v.linhas.first().aliquotaIcms));
    L_AliquotaFunruralPauta->setText(aliquota(v.aliquota));
    L_AdiantamentoPauta->setText(valor(v.adiantamento));
    L_TotalLiquidoPauta->setText(valor(v.totalLiquido));
    L_ValorRomaneio->setText(valor(v.totalRomaneio));
}

void TF_CalculoFaturamentoEntrada::MostraCalculo()
{
    Q_Calculo->createDataSet();
    // The dataset has been set up by now, so the grid has its columns even without a result; the
    // labels are left as they are.
    if (!ValoresCalculo)
        return;
    const cp::ValoresCalculo &c = *ValoresCalculo;
    for (const cp::LinhaCalculo &l : c.linhas) {
        Q_Calculo->append();
        const auto f = [&](const char *n) -> platform::db::Field & { return Q_Calculo->fieldByName(QString::fromLatin1(n)); };
        f("ID_ESPECIE_GADO_NOTA").setAsString(QString::number(l.especie));
        f("DESCRICAO").setAsString(l.descricao);
        f("QUANTIDADE").setAsString(l.quantidade.toShortString());
        f("VALOR UNITARIO PAUTA").setAsString(valor(l.valorPauta));
        f("ALIQUOTA_ICMS").setAsString(valor(l.aliquotaIcms));
        f("VALOR UNITARIO EMBUTIDO").setAsString(valor(l.valorUnitarioEmbutido));
        f("VALOR TOTAL EMBUTIDO").setAsString(valor(l.valorTotalEmbutido));
        Q_Calculo->post();
    }
    Q_Calculo->first();
    L_ProdutosCalculo->setText(valor(c.valorProdutos));
    L_IcmsCalculo->setText(valor(c.valorIcms));
    L_AliquotaIcmsCalculo->setText(c.linhas.isEmpty() ? QString() : valor(c.linhas.first().aliquotaIcms));
    L_SubtotalCalculo->setText(valor(c.subtotal));
    L_AliquotaFunruralCalculo->setText(aliquota(c.aliquota));
    L_ValorFunruralCalculo->setText(valor(c.valorFunrural));
    L_AdiantamentoCalculo->setText(valor(c.adiantamento));
    L_LiquidoCalculo->setText(valor(c.totalLiquido));
    L_NP->setText(valor(c.np));
}

// "&Executa": the spreading of the percentage over the heads.
void TF_CalculoFaturamentoEntrada::SpeedButton1Click(QObject *)
{
    // An empty edit and a zero are refused alike, since neither gives anything to spread.
    const std::optional<Decimal> percentual = NumEdit1->value();
    if (!percentual || percentual->isZero()) {
        ui::messageDlg(QString(kDigiteOPercentual), ui::MsgType::Error, ui::mbOK);
        return;
    }
    const auto r = cp::Calculo(BaseDados(), Entrada(), *percentual);
    // The result is either values or a refusal, and a refusal here has one meaning: no settled
    // heads to divide by. ValoresCalculo and its display then stay as they were.
    if (std::holds_alternative<cp::RecusaCalculo>(r)) {
        ui::messageDlg(TextoRecusa(cp::Recusa::SemCabecasAcertadas), ui::MsgType::Warning, ui::mbOK);
        return;
    }
    ValoresCalculo = std::get<cp::ValoresCalculo>(r);
    MostraCalculo();
}

// Writes the settlement from the chosen origin and returns whether it was stored. Callers add a
// payment line only on true, so a refused update brings no line with it.
bool TF_CalculoFaturamentoEntrada::AtualizaAcerto(cp::Origem origem)
{
    cp::Atualizacao a;
    a.origem = origem;
    // The surcharge day is taken from DataHoraServidor and not from the workstation's clock, in
    // line with the current_date by which today's surcharges are counted.
    a.calculo = Entrada(origem == cp::Origem::PautaComAcrescimo ? std::optional(DataHoraServidor().date())
                                                                : std::nullopt);
    // An empty percentage goes in as a default Decimal, which suits the origins that do not use
    // it.
    a.percentual = NumEdit1->value().value_or(Decimal());
    a.idAcerto = Contexto.idAcerto;
    a.notaEntrada = Contexto.notaEntrada;
    a.codigoEmpresa = Contexto.codigoEmpresa;
    a.empenhoFunrural = empenhoFunrural;
    a.notaLinhas = Contexto.notaLinhas;
    a.lote = lote;
    a.situacaoAtual = situacao_atual;
    // Covers everything Atualiza writes. The refusal path returns without commit, so the
    // transaction ends with nothing kept.
    platform::db::Transaction t(BaseDados());
    const auto r = cp::Atualiza(BaseDados(), a);
    if (const auto *recusa = std::get_if<cp::Recusa>(&r)) {
        ui::messageDlg(TextoRecusa(*recusa), ui::MsgType::Warning, ui::mbOK);
        return false;
    }
    t.commit();
    // Taken over before the list is computed again, because Entrada() reads situacao.
    situacao = std::get<cp::ResultadoAtualizacao>(r).situacao;
    // What was stored, as the price list computes it now.
    if (origem == cp::Origem::PautaComAcrescimo) {
        // Uses the same input as the update, surcharge date included. AtivaQueryValoresPauta
        // passes no date and would show the values without surcharge, and the payment line that
        // follows would take its amount from them.
        ValoresPauta = cp::Pauta(BaseDados(), a.calculo);
        MostraPauta();
    } else {
        AtivaQueryValoresPauta();
    }
    return true;
}

// "Atualiza Acerto com Valores da Pauta": order-wide, whatever the mode; no payment line.
void TF_CalculoFaturamentoEntrada::SpeedButton4Click(QObject *)
{
    pauta = 1;
    AtualizaAcerto(cp::Origem::Pauta);
}

// "Atualiza Acerto com Valores Calculados": the spreading's values, then the "R" line of the NP.
void TF_CalculoFaturamentoEntrada::SpeedButton2Click(QObject *)
{
    // Refused before the flags change, so an earlier choice of amount stays in force.
    if (!ValoresCalculo) {
        ui::messageDlg(QStringLiteral("Não há valores calculados para gravar: informe o percentual e clique em "
                                      "\"Executa\" antes."),
                       ui::MsgType::Warning, ui::mbOK);
        return;
    }
    pauta = 0;
    // Makes the payment line take the np of the spreading. It has to be set before NovaLinhaR,
    // whose insert reads it.
    calculo = 1;
    if (!AtualizaAcerto(cp::Origem::Calculo))
        return;
    NovaLinhaR();
}

// "Atualiza Valores acrescentando o Valor Acréscimo": today's surcharges, then the "R" line.
void TF_CalculoFaturamentoEntrada::SpeedButton7Click(QObject *)
{
    // With 0 the payment line takes the difference found in ValoresPauta, which the update below
    // has just filled with the surcharged values.
    calculo = 0;
    pauta = 1;
    if (!AtualizaAcerto(cp::Origem::PautaComAcrescimo))
        return;
    NovaLinhaR();
}

// Lets the user complete a new line in the dialog. The insert inside NovoRegistro triggers
// Q_AcertoFormaPagamentoAfterInsert, and the save triggers the check in
// Q_AcertoFormaPagamentoBeforePost.
void TF_CalculoFaturamentoEntrada::NovaLinhaR()
{
    auto d = ui::make<TF_CalculoDetalheAcertoFormaPagamento>(this);
    // The before-post hook reaches the dialog's chosen species through this pointer; without it
    // the hook would return at once.
    F_CalculoDetalheAcertoFormaPagamento = d.get();
    d->Contexto.codigoEmpresa = Contexto.codigoEmpresa;
    d->NovoRegistro(*Q_AcertoFormaPagamento);
    // The dialog works on the same dataset, so it is released before that dataset is closed and
    // opened again.
    d.reset();
    AtivaQueryPagamento();
}

// Proposes the values of a new line before the user sees it: its key, the settlement, the title
// kind that is not booked, the amount and the kind "R".
void TF_CalculoFaturamentoEntrada::Q_AcertoFormaPagamentoAfterInsert(Dataset &DataSet)
{
    const QVariant especie = platform::db::selectValue(BaseDados(), SqlEspecieTitulo(),
                                                       {{"CODIGO_EMPRESA", qlonglong(Contexto.codigoEmpresa)}});
    const auto f = [&](const char *c) -> platform::db::Field & { return DataSet.fieldByName(QString::fromLatin1(c)); };
    f("ID_ACERTO_FORMA_PAGAMENTO").setValue(ProximoSequencial(QStringLiteral("ZORVA_PEC.SQ_ACERTO_FORMA_PAGAMENTO")));
    f("ID_ACERTO").setAsInteger(Contexto.idAcerto);
    f("SEQUENCIAL_ESPECIE_TITULO").setValue(especie);
    // After a spreading the amount is its np. Otherwise it is what the price list leaves
    // uncovered: a total of 78500 against a net of 70000 gives 8500.
    f("VALOR").setAsDecimal(calculo == 1 && ValoresCalculo ? ValoresCalculo->np
                                                           : ValoresPauta.totalRomaneio - ValoresPauta.totalLiquido);
    f("SITUACAO_PAGAMENTO").setAsString(QStringLiteral("R"));
}

void TF_CalculoFaturamentoEntrada::Q_AcertoFormaPagamentoBeforePost(Dataset &DataSet)
{
    TF_CalculoDetalheAcertoFormaPagamento *d = F_CalculoDetalheAcertoFormaPagamento;
    // Without an open dialog there is no choice to copy and no account to check, so the post goes
    // through.
    if (!d)
        return;
    // The species chosen in the dialog's list.
    if (d->Q_EspecieTitulo->active() && !d->Q_EspecieTitulo->isEmpty() && !d->DBLookupComboBox1->keyValue().isNull())
        DataSet.fieldByName(QStringLiteral("SEQUENCIAL_ESPECIE_TITULO")).setValue(d->DBLookupComboBox1->keyValue());
    const platform::db::Field &empenho = DataSet.fieldByName(QStringLiteral("CODIGO_EMPENHO"));
    // The account is checked only under a unified chart of accounts and when an accounting item
    // has been entered; a blank item passes.
    if (d->plano_contas_unificado == 1 && !empenho.isBlank() &&
        !conta_contabil::Aceita(BaseDados(), {Contexto.codigoEmpresa, empenho.value()})) {
        ui::messageDlg(QString(kContaContabilInvalidaEmpresa), ui::MsgType::Error, ui::mbOK);
        // Keeps the line from being posted; the message has already given the reason.
        throw platform::Abort();
    }
}

// Reads the settlement's payment lines afresh. The parameter is changed while the query is closed,
// and the display format is set after open(), when the fields are there.
void TF_CalculoFaturamentoEntrada::AtivaQueryPagamento()
{
    Q_AcertoFormaPagamento->close();
    Q_AcertoFormaPagamento->paramByName(QStringLiteral("ID_ACERTO")).setAsInteger(Contexto.idAcerto);
    Q_AcertoFormaPagamento->open();
    Q_AcertoFormaPagamento->fieldByName(QStringLiteral("VALOR")).setDisplayFormat(QStringLiteral("##,###,##0.00"));
    // Has to follow the opening, since it looks at whether the list has lines.
    HabilitaPagamento();
}

// Changing, deleting and printing need at least one line and an open settlement. Calling this
// after each reload switches them off once the last line is gone.
void TF_CalculoFaturamentoEntrada::HabilitaPagamento()
{
    const bool linhas = !Q_AcertoFormaPagamento->isEmpty();
    SpeedButton5->setEnabled(!encerrado && linhas);
    SpeedButton3->setEnabled(!encerrado && linhas);
    SpeedButton8->setEnabled(!encerrado && linhas);
}

// "Altera Item da Oferta".
void TF_CalculoFaturamentoEntrada::SpeedButton5Click(QObject *)
{
    // Guards the handler itself, so that it does not depend on the button having been disabled.
    if (Q_AcertoFormaPagamento->isEmpty())
        return;
    auto d = ui::make<TF_CalculoDetalheAcertoFormaPagamento>(this);
    F_CalculoDetalheAcertoFormaPagamento = d.get();
    // The dialog needs the company before AlteraRegistro shows the line.
    d->Contexto.codigoEmpresa = Contexto.codigoEmpresa;
    d->AlteraRegistro(*Q_AcertoFormaPagamento);
    d.reset();
    AtivaQueryPagamento();
}

// "Exclui Item da Oferta".
void TF_CalculoFaturamentoEntrada::SpeedButton3Click(QObject *)
{
    if (Q_AcertoFormaPagamento->isEmpty())
        return;
    auto d = ui::make<TF_CalculoDetalheAcertoFormaPagamento>(this);
    F_CalculoDetalheAcertoFormaPagamento = d.get();
    // The deletion goes through the same dialog class; the reload afterwards also brings the
    // buttons up to date.
    d->ExcluiRegistro(*Q_AcertoFormaPagamento, true, 0);
    d.reset();
    AtivaQueryPagamento();
}

// "Insere Acréscimo para a Pauta": the surcharges, then today's again.
void TF_CalculoFaturamentoEntrada::SpeedButton6Click(QObject *)
{
    {
        // The inner block ends the list window's life before the surcharges are counted again.
        auto lista = ui::make<TF_AcrescimoPauta>(this);
        F_AcrescimoPauta = lista.get();
        lista->showModal();
    }
    // The user may have added or removed today's surcharges, so the count from FormShow no longer
    // holds. A null result converts to 0 and leaves the button off.
    const QVariant hoje = platform::db::selectValue(BaseDados(), kAcrescimosHoje);
    SpeedButton7->setEnabled(!encerrado && hoje.toLongLong() > 0);
}

// "Imprimir Nota Promissória".
void TF_CalculoFaturamentoEntrada::SpeedButton8Click(QObject *)
{
    auto r = ui::make<TF_RCalculoFaturamentoEntrada>(this);
    F_RCalculoFaturamentoEntrada = r.get();
    // The report gets the settlement's id and none of the figures on screen, so values computed
    // but not yet stored are not handed to it.
    r->IdAcerto = Contexto.idAcerto;
    r->showModal();
}

// Opens the calculation as a modal window over dono and returns when it is closed.
void AbreCalculoFaturamentoEntrada(QWidget *dono, const TContextoCalculoPauta &contexto)
{
    auto janela = ui::make<TF_CalculoFaturamentoEntrada>(dono);
    F_CalculoFaturamentoEntrada = janela.get();
    // Clears the pointer also when showModal throws, for instance because the settlement was not
    // found. Being declared after janela, it runs before the window is destroyed, so the pointer
    // does not outlive the window.
    auto solta = qScopeGuard([] { F_CalculoFaturamentoEntrada = nullptr; });
    // Has to be set before showModal, because FormShow reads the settlement and lot ids from it.
    janela->Contexto = contexto;
    janela->showModal();
}

// The unit's statements, which the statement check prepares.
ZORVA_SQL_UNIT({"SqlAcerto", &TF_CalculoFaturamentoEntrada::SqlAcerto}, {"kAcrescimosHoje", kAcrescimosHoje},
               {"SqlEspecieTitulo", &TF_CalculoFaturamentoEntrada::SqlEspecieTitulo});
