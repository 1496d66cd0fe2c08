// The currency of "Detalhes do Título a Receber": the national symbols beside the converted
// amounts, the day's quotation of a foreign title, the conversion of a new title's value and the
// interest and fine a "Diversos" title takes from its collection kind (moeda_titulo_receber), the
// amounts received in each currency (Q_ConfigZorva, Q_Resumo) and the summary beneath the receipts
// of "Histórico Recebimento", and the profit and loss at a chosen index.
#include "MoedaTituloReceber.h"
#include "U_EdicaoRegistro.h"
#include "U_Titulo_Receber_Novo.h"
#include "U_Titulo_Receber_Novo_Detalhe.h"
#include "U_ZORVA.h"
#include "controls/DBComboBox.h"
#include "controls/DBEdit.h"
#include "controls/DBRadioGroup.h"
#include "controls/DBText.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"
#include "ui/LayoutBuilder.h"

#include <QFrame>
#include <QLabel>

using namespace platform::controls;
using namespace platform::ui::layout;
using platform::db::DatasetState;
using platform::db::DataSource;
using platform::db::Query;
namespace moeda = moeda_titulo_receber;

namespace {

// What a new title's conversion reads: the exchange contracts that settled the title's invoice
// receipts, the rate of the emission day (a billing title keeps the billing's rate) and today's
// quotation (yesterday's when today has none).
constexpr platform::TextConstant kCotacao =
    uR"SQL(SELECT /*PRG #4050*/ coalesce(sum(mc.valor), 0) AS valor_liquidado_conversao,
       coalesce(CAST(:VALOR_TOTAL AS numeric) - sum(mc.valor), 0) AS valor_aberto_conversao,
       coalesce(round((CAST(:VALOR_TOTAL AS numeric) - sum(mc.valor)) * CAST(:COTACAO_HOJE AS numeric), 2), 0)
         AS valor_liquidado,
       coalesce(round(coalesce(CAST(:VALOR_LIQUIDO_E1 AS numeric), 0) * CAST(:COTACAO_HOJE AS numeric), 2), 0)
         AS valor_liqe1_conversao,
       coalesce(round(coalesce(CAST(:VALOR_LIQUIDO_E2 AS numeric), 0) * CAST(:COTACAO_HOJE AS numeric), 2), 0)
         AS valor_liqe2_conversao,
       CASE WHEN CAST(:ORIGEM AS varchar) = 'F'
            THEN coalesce(CAST(:VALOR AS numeric),
                          zorva_fin.valor_indice(CAST(:CODIGO_INDICE AS numeric), CAST(:HOJE AS timestamp)))
            ELSE zorva_fin.valor_indice(CAST(:CODIGO_INDICE AS numeric), CAST(:HOJE AS timestamp)) END AS valor_cambio,
       CASE WHEN coalesce(zorva_fin.valor_indice(CAST(:CODIGO_INDICE AS numeric), CAST(:HOJE AS timestamp)), 0) = 0
            THEN zorva_fin.valor_indice(CAST(:CODIGO_INDICE AS numeric),
                                        CAST(current_date - 1 AS timestamp))
            ELSE zorva_fin.valor_indice(CAST(:CODIGO_INDICE AS numeric), CAST(:HOJE AS timestamp)) END AS cotacao_hoje
  FROM zorva_fin.recebimento_fatura rf
  JOIN zorva_fin.movimento_contrato_cambio mc ON mc.id_recebimento_fatura = rf.id_recebimento_fatura
  JOIN zorva_fin.contrato_cambio cc ON cc.id_contrato_cambio = mc.id_contrato_cambio
 WHERE rf.sequencial_titulo_receber = :SEQUENCIAL_TITULO_RECEBER)SQL";

// The installation's currencies with their symbols, and the title's first and second foreign
// receipt currencies (in the order of their bank movements).
constexpr platform::TextConstant kConfigZorva =
    uR"SQL(SELECT /*PRG #4050*/ coalesce(c.conta_moeda_internacional, 0) AS conta_moeda_internacional,
       c.moeda_nacional, c.moeda_estrangeira1, c.moeda_estrangeira2,
       r.moeda_internacional1, r.moeda_internacional2,
       (SELECT i.cifra FROM zorva_fin.indice i WHERE i.codigo_indice = c.moeda_nacional) AS cifra_nacional,
       (SELECT i.cifra FROM zorva_fin.indice i WHERE i.codigo_indice = c.moeda_estrangeira1) AS cifra_estrangeira1,
       (SELECT i.cifra FROM zorva_fin.indice i WHERE i.codigo_indice = c.moeda_estrangeira2) AS cifra_estrangeira2,
       (SELECT i.cifra FROM zorva_fin.indice i WHERE i.codigo_indice = r.moeda_internacional1) AS cifra_internacional1,
       (SELECT i.cifra FROM zorva_fin.indice i WHERE i.codigo_indice = r.moeda_internacional2) AS cifra_internacional2
  FROM zorva.config_zorva c
 CROSS JOIN LATERAL (
       SELECT (array_agg(m.moeda ORDER BY m.primeiro))[1] AS moeda_internacional1,
              (array_agg(m.moeda ORDER BY m.primeiro))[2] AS moeda_internacional2
         FROM (SELECT rt.moeda_recebimento AS moeda, min(coalesce(rt.id_movimento_bancario, 0)) AS primeiro
                 FROM zorva_fin.recebimento_titulo rt
                WHERE rt.sequencial_titulo_receber = :sequencial
                  AND rt.moeda_recebimento IS NOT NULL
                  AND rt.moeda_recebimento IS DISTINCT FROM c.moeda_nacional
                GROUP BY rt.moeda_recebimento) m) r)SQL";

// What was received, by currency: N national, E1 and E2 the configured foreign currencies, I1 and
// I2 the title's foreign receipt currencies, and the receipts in the title's own currency (the
// dollar column), from the bank receipts, the cheques and the invoice receipts with and without
// an exchange movement.
constexpr platform::TextConstant kResumo = uR"SQL(SELECT /*PRG #4050*/ coalesce(sum(x.n), 0) AS valor_liquido_n,
       CASE WHEN coalesce(c.conta_moeda_internacional, 0) = 0 AND coalesce(sum(x.e1), 0) <> 0
            THEN coalesce(sum(x.e1), 0) ELSE coalesce(sum(x.i1), 0) END AS valor_liquido_e1,
       CASE WHEN coalesce(c.conta_moeda_internacional, 0) = 0 AND coalesce(sum(x.e2), 0) <> 0
            THEN coalesce(sum(x.e2), 0) ELSE coalesce(sum(x.i2), 0) END AS valor_liquido_e2,
       coalesce(sum(x.dolar), 0) AS valor_liquido_dolar
  FROM zorva.config_zorva c
  LEFT JOIN (
       SELECT CASE WHEN r.moeda_recebimento = k.moeda_nacional THEN r.valor_liquido ELSE 0 END AS n,
              CASE WHEN r.moeda_recebimento = k.moeda_estrangeira1 THEN r.valor_liquido ELSE 0 END AS e1,
              CASE WHEN r.moeda_recebimento = k.moeda_estrangeira2 THEN r.valor_liquido ELSE 0 END AS e2,
              CASE WHEN r.moeda_recebimento = CAST(:moeda_internacional1 AS numeric) THEN r.valor_liquido ELSE 0 END AS i1,
              CASE WHEN r.moeda_recebimento = CAST(:moeda_internacional2 AS numeric) THEN r.valor_liquido ELSE 0 END AS i2,
              CASE WHEN r.moeda_recebimento = k.moeda_nacional THEN r.valor_liquido ELSE 0 END AS dolar
         FROM zorva_fin.recebimento_titulo r
        CROSS JOIN zorva.config_zorva k
        WHERE r.sequencial_titulo_receber = :sequencial
       UNION ALL
       SELECT CASE WHEN r.moeda_recebimento IS DISTINCT FROM k.moeda_estrangeira1
                    AND r.moeda_recebimento IS DISTINCT FROM k.moeda_estrangeira2 THEN r.valor_liquido ELSE 0 END,
              CASE WHEN r.moeda_recebimento = k.moeda_estrangeira1 THEN r.valor_liquido ELSE 0 END,
              CASE WHEN r.moeda_recebimento = k.moeda_estrangeira2 THEN r.valor_liquido ELSE 0 END,
              0, 0,
              CASE WHEN r.moeda_recebimento IS DISTINCT FROM k.moeda_estrangeira1
                    AND r.moeda_recebimento IS DISTINCT FROM k.moeda_estrangeira2 THEN r.valor_liquido ELSE 0 END
         FROM zorva_fin.recebimento_titulo_cheque r
        CROSS JOIN zorva.config_zorva k
        WHERE r.sequencial_titulo_receber = :sequencial
       UNION ALL
       SELECT CASE WHEN t.codigo_indice IS DISTINCT FROM k.moeda_nacional THEN round(m.valor * m.taxa_conversao, 2)
                   WHEN t.codigo_indice IS DISTINCT FROM k.moeda_estrangeira1
                    AND t.codigo_indice IS DISTINCT FROM k.moeda_estrangeira2 THEN f.valor_liquido ELSE 0 END,
              CASE WHEN t.codigo_indice = k.moeda_estrangeira1 THEN f.valor_liquido ELSE 0 END,
              CASE WHEN t.codigo_indice = k.moeda_estrangeira2 THEN f.valor_liquido ELSE 0 END,
              0, 0,
              CASE WHEN t.codigo_indice IS DISTINCT FROM k.moeda_estrangeira1
                    AND t.codigo_indice IS DISTINCT FROM k.moeda_estrangeira2
                   THEN CASE WHEN coalesce(t.codigo_indice, 1) = 1 THEN f.valor_liquido ELSE m.valor END
                   ELSE 0 END
         FROM zorva_fin.recebimento_fatura f
         JOIN zorva_fin.titulo_receber t ON t.sequencial_titulo_receber = f.sequencial_titulo_receber
         JOIN zorva_fin.movimento_contrato_cambio m ON m.id_recebimento_fatura = f.id_recebimento_fatura
        CROSS JOIN zorva.config_zorva k
        WHERE f.sequencial_titulo_receber = :sequencial
       UNION ALL
       SELECT CASE WHEN t.codigo_indice IS DISTINCT FROM k.moeda_estrangeira1
                    AND t.codigo_indice IS DISTINCT FROM k.moeda_estrangeira2 THEN f.valor_liquido ELSE 0 END,
              CASE WHEN t.codigo_indice = k.moeda_estrangeira1 THEN f.valor_liquido ELSE 0 END,
              CASE WHEN t.codigo_indice = k.moeda_estrangeira2 THEN f.valor_liquido ELSE 0 END,
              0, 0,
              CASE WHEN coalesce(t.codigo_indice, 1) = 1 THEN f.valor_liquido
                   ELSE round(f.valor_liquido / nullif(f.valor_cotacao, 0), 2) END
         FROM zorva_fin.recebimento_fatura f
         JOIN zorva_fin.titulo_receber t ON t.sequencial_titulo_receber = f.sequencial_titulo_receber
        CROSS JOIN zorva.config_zorva k
        WHERE f.sequencial_titulo_receber = :sequencial
          AND NOT EXISTS (SELECT 1 FROM zorva_fin.movimento_contrato_cambio m
                           WHERE m.id_recebimento_fatura = f.id_recebimento_fatura)) x ON true
 GROUP BY c.conta_moeda_internacional)SQL";

// The indices the profit and loss may be valued in.
constexpr platform::TextConstant kIndices = uR"SQL(SELECT /*PRG #4050*/ i.codigo_indice,
       i.codigo_indice || ' - ' || i.descricao AS descricao
  FROM zorva_fin.indice i
 ORDER BY i.codigo_indice)SQL";

ZORVA_SQL_UNIT({"kCotacao", kCotacao}, {"kConfigZorva", kConfigZorva}, {"kResumo", kResumo}, {"kIndices", kIndices});

// The literals of this file with accents are UTF-8; read as Latin-1, "Cotação" would come out
// garbled.
QString u(const char *texto)
{
    return QString::fromUtf8(texto);
}

// Numeric columns come as decimals, so a code is rounded to an integer to be compared. Null
// becomes 0, which cannot be told from a stored 0; where a missing currency matters, the callers
// test isNull first.
qint64 codigo(const platform::db::Field &f)
{
    return f.isNull() ? 0 : f.asDecimal().toInteger(platform::Rounding::HalfEven);
}

// Null amounts count as zero in sums and comparisons. Read the field itself where "not filled in"
// has to differ from zero.
platform::Decimal valorDe(const platform::db::Field &f)
{
    return f.isNull() ? platform::Decimal() : f.asDecimal();
}

// The national currency, as the installation's currencies read at show give it.
qint64 moedaNacional(const Query &configuracao)
{
    // The query is preferred when it is open with a row. Before AbreResumoRecebido has run, or
    // with no configuration row, the single setting is read instead, so the callers need no
    // particular order of opening.
    if (configuracao.active() && !configuracao.isEmpty())
        return codigo(configuracao.fieldByName(QStringLiteral("MOEDA_NACIONAL")));
    // A setting that is not a whole number gives 0, and then any title whose currency code is not
    // 0 is treated as foreign.
    return LeConfiguracao(QStringLiteral("MOEDA_NACIONAL")).toLongLong();
}

} // namespace

QString TF_Titulo_Receber_Novo_Detalhe::SqlCotacao()
{
    // The constants are local to this file, so these accessors are how code elsewhere gets at the
    // same text the dialog runs.
    return kCotacao;
}

QString TF_Titulo_Receber_Novo_Detalhe::SqlConfigZorva()
{
    return kConfigZorva;
}

QString TF_Titulo_Receber_Novo_Detalhe::SqlResumo()
{
    return kResumo;
}

// Creates the currency queries and the panels of the summary beneath the receipts. None of the
// queries is opened here: AbreCotacao and AbreResumoRecebido open theirs when the title's values
// are known. Panel_Resumo, the index combo and DBText_ValorAtualizado must have been built before.
void TF_Titulo_Receber_Novo_Detalhe::MontaResumo()
{
    Q_Cotacao = NovaConsulta("Q_Cotacao", kCotacao);
    Q_ConfigZorva = NovaConsulta("Q_ConfigZorva", kConfigZorva);
    Q_Resumo = NovaConsulta("Q_Resumo", kResumo);
    Q_Indices = NovaConsulta("Q_Indices", kIndices);
    // Sets only how the fields are displayed, with two decimals. It is hooked to afterOpen so that
    // the format is set again at each open.
    const auto formato = [](platform::db::Dataset &d) {
        for (platform::db::Field *f : d.fields())
            if (f->fieldName() != QLatin1String("CONTA_MOEDA_INTERNACIONAL"))
                f->setDisplayFormat(QStringLiteral(",0.00"));
    };
    Q_Cotacao->afterOpen = formato;
    Q_Resumo->afterOpen = formato;
    DS_Resumo = new DataSource(this);
    DS_Resumo->setObjectName(QStringLiteral("DS_Resumo"));
    DS_Resumo->setDataSet(Q_Resumo);
    DS_Indices = new DataSource(this);
    DS_Indices->setObjectName(QStringLiteral("DS_Indices"));
    DS_Indices->setDataSet(Q_Indices);
    // The list shows "code - description" and stores the code, which
    // DBLookupComboBox_IndiceLucroPerdaExit then reads from the title.
    DBLookupComboBox_IndiceLucroPerda->setListSource(DS_Indices);
    DBLookupComboBox_IndiceLucroPerda->setKeyField(QStringLiteral("CODIGO_INDICE"));
    DBLookupComboBox_IndiceLucroPerda->setListField(QStringLiteral("DESCRICAO"));
    DBLookupComboBox_IndiceLucroPerda->onExit = [this](QObject *) { DBLookupComboBox_IndiceLucroPerdaExit(); };

    // The title's data source is taken from a control already bound to it, so this line fails if
    // that control has not been built yet.
    DataSource *titulo = DBText_ValorAtualizado->dataSource();
    // The same fixed width and right alignment for all amounts keep their decimals in one column
    // from row to row.
    auto valor = [](DBText *&t, const char *objeto, DataSource *ds, const char *campo) {
        return make(t, QString::fromLatin1(objeto), bind(ds, QString::fromLatin1(campo)), fixedWidth(110),
                    textAlignment(Qt::AlignRight | Qt::AlignVCenter));
    };
    auto rotulo = [](QLabel *&l, const char *objeto, const char *texto) {
        return make(l, QString::fromLatin1(objeto), text(u(texto)), fixedWidth(130));
    };
    // For captions that never change: no pointer is kept. Use rotulo where the text has to be set
    // later, as with the "Liquidado" labels.
    auto rotuloFixo = [](const char *objeto, const char *texto) {
        return make<QLabel>(QString::fromLatin1(objeto), text(u(texto)), fixedWidth(130));
    };
    // Only there because rotulo needs a pointer to fill; nothing changes these two captions
    // afterwards.
    QLabel *Label_Aberto = nullptr, *Label_Original = nullptr;
    const auto moldura = [](QFrame *f) { f->setFrameShape(QFrame::StyledPanel); };
    // Three panels side by side: the quotation, the amounts in the title's currency and the
    // national ones. Amounts of the title come from its own row, amounts received from DS_Resumo.
    // The two foreign "Liquidado" rows sit in panels of their own so that AbreResumoRecebido can
    // hide each one whole, caption and values together.
    Row{noMargins(),
        spacing(8),
        panel(make(Panel_Cotacao, "Panel_Cotacao", moldura),
              Column{margins(6, 4, 6, 4), spacing(2), make(Label_Cotacao, "Label_Cotacao", text(u("Cotação")), bold()),
                     Row{noMargins(), rotuloFixo("Label_CotacaoHoje", "Hoje"),
                         make(DBText_CifraNacionalCotacao, "DBText_CifraNacionalCotacao",
                              bind(titulo, QStringLiteral("CIFRA_MOEDA_NACIONAL")), fixedWidth(30)),
                         valor(DBText_CotacaoHoje, "DBText_CotacaoHoje", titulo, "COTACAO_HOJE"), stretch()},
                     Row{noMargins(), rotuloFixo("Label_ValorCambio", "Câmbio"), space(30),
                         valor(DBText_ValorCambio, "DBText_ValorCambio", titulo, "VALOR_CAMBIO"), stretch()},
                     stretch()}),
        panel(make(Panel_MoedaEstrangeira, "Panel_MoedaEstrangeira", moldura),
              Column{margins(6, 4, 6, 4), spacing(2), make(Label_CifraTitulo, "Label_CifraTitulo", bold()),
                     Row{noMargins(), rotuloFixo("Label_TotalConvertido", "Original"),
                         valor(DBText_TotalConvertido, "DBText_TotalConvertido", titulo, "VALOR_TOTAL_CONVERTIDO"),
                         stretch()},
                     Row{noMargins(), rotuloFixo("Label_AtualizadoDolar", "Atualizado"),
                         valor(DBText_AtualizadoDolar, "DBText_AtualizadoDolar", titulo, "VALOR_ATUALIZADO_DOLAR"),
                         stretch()},
                     Row{noMargins(), rotuloFixo("Label_LiquidadoDolar", "Liquidado"),
                         valor(DBText_LiquidadoDolar, "DBText_LiquidadoDolar", DS_Resumo, "VALOR_LIQUIDO_DOLAR"),
                         stretch()},
                     Row{noMargins(), rotuloFixo("Label_AbertoDolar", "Em Aberto"),
                         valor(DBText_AbertoDolar, "DBText_AbertoDolar", titulo, "VALOR_ABERTO_DOLAR"), stretch()},
                     stretch()}),
        panel(make(Panel_MoedaNacional, "Panel_MoedaNacional", moldura),
              Column{
                  margins(6, 4, 6, 4), spacing(2),
                  make(Label_MoedaNacional, "Label_MoedaNacional", text(u("Moeda Nacional")), bold()),
                  Row{noMargins(), rotulo(Label_Original, "Label_Original", "Original"),
                      valor(DBText_Original, "DBText_Original", titulo, "VALOR_CONVERTIDO"), stretch()},
                  Row{noMargins(), rotulo(Label_Liquidado, "Label_Liquidado", "Liquidado"),
                      valor(DBText_LiquidadoN, "DBText_LiquidadoN", DS_Resumo, "VALOR_LIQUIDO_N"), stretch()},
                  Row{noMargins(), rotulo(Label_Aberto, "Label_EmAberto", "Em Aberto"),
                      valor(DBText_EmAberto, "DBText_EmAberto", titulo, "VALOR_ABERTO"), stretch()},
                  Row{noMargins(), rotuloFixo("Label_Atualizado", "Atualizado"),
                      valor(DBText_Atualizado, "DBText_Atualizado", titulo, "VALOR_ATUALIZADO"), stretch()},
                  panel(make(Linha_LiquidadoE1, "Linha_LiquidadoE1"),
                        Row{noMargins(), rotulo(Label_LiquidadoE1, "Label_LiquidadoE1", "Liquidado"),
                            valor(DBText_LiquidadoE1, "DBText_LiquidadoE1", DS_Resumo, "VALOR_LIQUIDO_E1"),
                            valor(DBText_LiquidadoE1Dolar, "DBText_LiquidadoE1Dolar", DS_Resumo, "VALOR_LIQUIDO_DOLAR"),
                            stretch()}),
                  panel(make(Linha_LiquidadoE2, "Linha_LiquidadoE2"),
                        Row{noMargins(), rotulo(Label_LiquidadoE2, "Label_LiquidadoE2", "Liquidado"),
                            valor(DBText_LiquidadoE2, "DBText_LiquidadoE2", DS_Resumo, "VALOR_LIQUIDO_E2"),
                            valor(DBText_LiquidadoE2Dolar, "DBText_LiquidadoE2Dolar", DS_Resumo, "VALOR_LIQUIDO_DOLAR"),
                            stretch()}),
                  stretch()}),
        stretch()}
        .attachTo(Panel_Resumo);
    // Until a title is shown, its currency is not known; the summary starts as for a national
    // title.
    MostraPaineisMoeda(false);
}

// ---- the currency routines ------------------------------------------------------------------------

platform::Decimal TF_Titulo_Receber_Novo_Detalhe::CotacaoIndice(qint64 indice)
{
    return moeda::CotacaoIndice(BaseDados(), indice);
}

QString TF_Titulo_Receber_Novo_Detalhe::CifraMoeda(qint64 indice)
{
    return moeda::CifraMoeda(BaseDados(), indice);
}

// Touches only visibility and width, so it may be called at any time after MontaResumo, as often
// as the currency changes.
void TF_Titulo_Receber_Novo_Detalhe::MostraPaineisMoeda(bool Estrangeira)
{
    // The national panel always; with the foreign panels beside it, it is narrower.
    Panel_MoedaNacional->setVisible(true);
    Panel_Cotacao->setVisible(Estrangeira);
    Panel_MoedaEstrangeira->setVisible(Estrangeira);
    // Alone, the national panel is kept at least 520 wide; with the other two beside it the
    // minimum is dropped so that all three fit.
    Panel_MoedaNacional->setMinimumWidth(Estrangeira ? 0 : 520);
}

// Shows the national symbols only for a title in another currency, where amounts in two currencies
// stand together. It is also called after an instruction is posted, and so must cope with a title
// that is not open.
void TF_Titulo_Receber_Novo_Detalhe::MostraCifrasNacionais()
{
    if (!MainTable || !MainTable->active())
        return;
    const bool estrangeira = codigo(Campo("CODIGO_INDICE")) != moedaNacional(*Q_ConfigZorva);
    DBText_CifraNacional->setVisible(estrangeira);
    DBText_CifraNacionalCotacao->setVisible(estrangeira);
}

// Runs when the clerk leaves the currency field: the symbols first, then the fields that depend on
// the currency, then the display formats. The title's amounts are not converted here; that is done
// by DBEdit_ValorExit.
void TF_Titulo_Receber_Novo_Detalhe::DBEdit_MoedaExit()
{
    if (!MainTable || !MainTable->active())
        return;
    // 1.
    MostraCifrasNacionais();
    // 2.
    if (EmEdicao(MainTable)) {
        // Only while the title is being edited, since fields are written. The description and
        // symbol are copies shown on the title and have to follow the code, or they would still
        // name the former currency.
        const QVariant indice = Campo("CODIGO_INDICE").value();
        Campo("DESCRICAO_INDICE")
            .setValue(BuscaValor(QStringLiteral("ZORVA_FIN.INDICE"), QStringLiteral("DESCRICAO"),
                                 QStringLiteral("CODIGO_INDICE"), indice));
        // An empty currency clears the symbol. The test is on the field's value, because codigo
        // would turn null into 0 and look up an index with that code.
        Campo("CIFRA").setValue(indice.isNull() ? QVariant() : QVariant(CifraMoeda(codigo(Campo("CODIGO_INDICE")))));
        const bool estrangeira = !indice.isNull() && codigo(Campo("CODIGO_INDICE")) != moedaNacional(*Q_ConfigZorva);
        // The quotation is fetched only for a foreign currency. On a national one the field keeps
        // what it had, and the two lines after this hide it.
        if (estrangeira)
            Campo("COTACAO_DIA").setValue(moeda::CotacaoDia(BaseDados(), codigo(Campo("CODIGO_INDICE"))));
        Label_CotacaoDia->setVisible(estrangeira);
        DBText_CotacaoDia->setVisible(estrangeira);
    }
    // 3.
    const QString formato = Campo("VALOR").displayFormat();
    // The other amounts take over the format of VALOR, so they all show the same decimals. Fields
    // that the title's query does not have are skipped.
    for (const char *c : {"MULTA", "VALOR_ATUALIZADO", "VALOR_CONVERTIDO", "VALOR_ABERTO", "DESPESAS", "ABATIMENTO"})
        if (platform::db::Field *f = MainTable->findField(QString::fromLatin1(c)))
            f->setDisplayFormat(formato);
}

// Opens kCotacao with the title's current fields and the amounts received. The query is a sum
// without GROUP BY, so it gives exactly one row even for a title with no exchange contract; that
// is why DBEdit_ValorExit reads its fields without testing for an empty result.
void TF_Titulo_Receber_Novo_Detalhe::AbreCotacao()
{
    Query &t = *MainTable;
    Q_Cotacao->close();
    const auto p = [this](const char *nome) -> platform::db::Param & {
        return Q_Cotacao->paramByName(QString::fromLatin1(nome));
    };
    // HOJE is given the title's emission date, so the rates in the query are those of that day.
    // Where that day has none, or a zero one, the query's COTACAO_HOJE falls back to the day
    // before the current date.
    p("HOJE").setValue(Campo("DATA_EMISSAO").value());
    // Decides which rate VALOR_CAMBIO gets: for "F" the VALOR parameter, set below, comes first
    // and the index's rate is used only when it is null; for other origins VALOR is ignored.
    p("ORIGEM").setValue(RevizuDBRadioGroup1->value());
    // The billing's exchange rate of the title (its VALOR_CAMBIO_FATURAMENTO).
    p("VALOR").setValue(Campo("VALOR_CAMBIO_FATURAMENTO").value());
    p("CODIGO_INDICE").setValue(Campo("CODIGO_INDICE").value());
    p("COTACAO_HOJE").setValue(Campo("COTACAO_HOJE").value());
    p("SEQUENCIAL_TITULO_RECEBER").setValue(Campo("CHAVE").value());
    // The receipts may not have been read yet. Null is passed then, and the query counts it as 0,
    // so the quotation can still be opened.
    const bool resumo = Q_Resumo->active() && !Q_Resumo->isEmpty();
    p("VALOR_LIQUIDO_E1")
        .setValue(resumo ? Q_Resumo->fieldByName(QStringLiteral("VALOR_LIQUIDO_E1")).value() : QVariant());
    p("VALOR_LIQUIDO_E2")
        .setValue(resumo ? Q_Resumo->fieldByName(QStringLiteral("VALOR_LIQUIDO_E2")).value() : QVariant());
    // The base for the part not yet settled by contracts. With a total of 1000, contracts of 400
    // and a COTACAO_HOJE of 5, VALOR_ABERTO_CONVERSAO is 600 and its converted amount 3000.00.
    // With no contract the sum is null and both come out as 0.
    p("VALOR_TOTAL").setValue(t.fieldByName(QStringLiteral("VALOR_TOTAL_CONVERTIDO")).value());
    Q_Cotacao->open();
}

// Leaving the value does three things: on a title being inserted it fills the converted amounts
// and the rates, for any title it sets the currency panels, and for a "Diversos" title it works
// out interest and fine. A stored title's converted amounts are not touched, even in edit.
void TF_Titulo_Receber_Novo_Detalhe::DBEdit_ValorExit()
{
    if (!MainTable || !MainTable->active())
        return;
    Query &t = *MainTable;
    const qint64 indice = codigo(Campo("CODIGO_INDICE"));
    const platform::Decimal valor = valorDe(Campo("VALOR"));
    // 1. A new title's value in the national currency, and its quotation.
    if (t.state() == DatasetState::Insert) {
        // Must come before VALOR_CAMBIO and COTACAO_HOJE are copied from the query below;
        // otherwise they would be those of an earlier currency or date, or the query would not be
        // open at all.
        AbreCotacao();
        // The open value and the converted total are optional results. When one is absent its
        // field keeps the present content; the converted and updated values are written each time.
        const moeda::Conversao c = moeda::ConverteValor(valor, indice, CotacaoIndice(indice));
        if (c.valorAberto)
            Campo("VALOR_ABERTO").setValue(platform::toVariant(*c.valorAberto));
        if (c.valorTotalConvertido)
            Campo("VALOR_TOTAL_CONVERTIDO").setValue(platform::toVariant(*c.valorTotalConvertido));
        Campo("VALOR_CONVERTIDO").setValue(platform::toVariant(c.valorConvertido));
        Campo("VALOR_ATUALIZADO").setValue(platform::toVariant(c.valorAtualizado));
        Campo("VALOR_CAMBIO").setValue(Q_Cotacao->fieldByName(QStringLiteral("VALOR_CAMBIO")).value());
        Campo("COTACAO_HOJE").setValue(Q_Cotacao->fieldByName(QStringLiteral("COTACAO_HOJE")).value());
    }
    // 2.
    const bool estrangeira = !Campo("CODIGO_INDICE").isNull() && indice != moedaNacional(*Q_ConfigZorva);
    // Outside the insert branch on purpose: the panels must match the currency of an existing
    // title too.
    MostraPaineisMoeda(estrangeira);
    if (estrangeira)
        Label_CifraTitulo->setText(CifraMoeda(indice));
    // 3. "Diversos": interest and fine from the collection kind's rates.
    if (RevizuDBRadioGroup1->itemIndex() != 0)
        return;
    // A zero rate needs no calculation method, so the database is asked only for the rate that is
    // set. mora and multa belong to the dialog and must hold the collection kind's rates by now.
    const QString metodoMora = mora.isZero() ? QString() : moeda::MetodoCalculo(BaseDados(), moeda::Metodo::Mora);
    const QString metodoMulta = multa.isZero() ? QString() : moeda::MetodoCalculo(BaseDados(), moeda::Metodo::Multa);
    // Each of the two results is optional. A value means that the collection kind dictates the
    // amount; none means that the clerk may type it.
    const moeda::JurosMulta j = moeda::CalculaJurosMulta(valor, mora, multa, metodoMora, metodoMulta);
    const bool edita = EmEdicao(MainTable);
    // The amount is written only in edit or insert, since a field cannot be set in browse state;
    // the enabling that follows is done in either case.
    if (j.moraDiaria && edita)
        Campo("MORA_DIARIA").setValue(platform::toVariant(*j.moraDiaria));
    // Enabled exactly when no amount was calculated, so that a typed value cannot replace one that
    // follows from the rate. Changing to a kind without a rate opens the field again.
    DBEdit_Mora->setEnabled(!j.moraDiaria);
    if (j.multa && edita)
        Campo("MULTA").setValue(platform::toVariant(*j.multa));
    // Decided apart from the interest: a kind with only a fine rate can close this field and leave
    // the daily interest open.
    DBEdit_Multa->setEnabled(!j.multa);
}

// Values the title's profit or loss at the index just chosen. It needs the title in edit, because
// the result goes into its VALOR_LUCRO_PERDA.
void TF_Titulo_Receber_Novo_Detalhe::DBLookupComboBox_IndiceLucroPerdaExit()
{
    // With no index chosen the method stops, and the amount worked out for an earlier index stays
    // as it is.
    if (!EmEdicao(MainTable) || Campo("CODIGO_INDICE_LUCRO_PERDA").isNull())
        return;
    // The calculation is done from the stored title, by its key. When it gives no result the field
    // keeps its value instead of being zeroed.
    const std::optional<platform::Decimal> v =
        moeda::ValorLucroPerda(BaseDados(), codigo(Campo("CHAVE")), codigo(Campo("CODIGO_INDICE_LUCRO_PERDA")));
    if (v)
        Campo("VALOR_LUCRO_PERDA").setValue(platform::toVariant(*v));
}

// ---- at show and at a tab change ------------------------------------------------------------------------

void TF_Titulo_Receber_Novo_Detalhe::AbreResumoRecebido()
{
    // Reads the amounts received for the title and sets up the foreign rows. The two queries
    // depend on each other: Q_ConfigZorva finds which foreign currencies the title was received
    // in, and Q_Resumo needs them as parameters. Swapping the opens would total by the previous
    // title's currencies.
    if (!MainTable || !MainTable->active())
        return;
    const QVariant chave = Campo("CHAVE").value();
    Q_ConfigZorva->close();
    Q_ConfigZorva->paramByName(QStringLiteral("sequencial")).setValue(chave);
    Q_ConfigZorva->open();
    // Without a configuration row there is nothing to read, and Q_Resumo, which starts from the
    // same table, is empty too. The code below must not touch the configuration's fields in that
    // case.
    const bool existe = !Q_ConfigZorva->isEmpty();
    const auto config = [this](const char *nome) -> platform::db::Field & {
        return Q_ConfigZorva->fieldByName(QString::fromLatin1(nome));
    };
    Q_Resumo->close();
    Q_Resumo->paramByName(QStringLiteral("sequencial")).setValue(chave);
    // Null when the title has no foreign receipts. No receipt's currency equals null, so the
    // matching sum is simply 0.
    Q_Resumo->paramByName(QStringLiteral("moeda_internacional1"))
        .setValue(existe ? config("MOEDA_INTERNACIONAL1").value() : QVariant());
    Q_Resumo->paramByName(QStringLiteral("moeda_internacional2"))
        .setValue(existe ? config("MOEDA_INTERNACIONAL2").value() : QVariant());
    // The foreign totals have two sources. With CONTA_MOEDA_INTERNACIONAL 0 and 300 received in
    // the first configured currency, VALOR_LIQUIDO_E1 is 300; if that sum is 0, or the setting is
    // not 0, it is the total in the title's own first foreign receipt currency.
    Q_Resumo->open();

    // Which foreign rows the summary shows, and their labels.
    moeda::ConfiguracaoResumo r;
    // Passed on even when false: the rest of the structure then keeps its initial values and
    // Linhas still decides what to show.
    r.existe = existe;
    if (existe) {
        // Whether a currency exists is told by its code and not by its symbol, since an index may
        // have no symbol filled in.
        r.temEstrangeira1 = !config("MOEDA_ESTRANGEIRA1").isNull();
        r.contaMoedaInternacional = config("CONTA_MOEDA_INTERNACIONAL").asInteger();
        r.cifraEstrangeira1 = config("CIFRA_ESTRANGEIRA1").asString();
        r.cifraEstrangeira2 = config("CIFRA_ESTRANGEIRA2").asString();
        r.temInternacional1 = !config("MOEDA_INTERNACIONAL1").isNull();
        r.temInternacional2 = !config("MOEDA_INTERNACIONAL2").isNull();
        r.cifraInternacional1 = config("CIFRA_INTERNACIONAL1").asString();
        r.cifraInternacional2 = config("CIFRA_INTERNACIONAL2").asString();
        // With the symbol R$ the caption reads "Moeda Nacional (R$) ". It is set only when there
        // is a configuration row; RestauraRotulosResumo takes the symbol off again.
        Label_MoedaNacional->setText(u("Moeda Nacional") + QStringLiteral(" (") + config("CIFRA_NACIONAL").asString() +
                                     QStringLiteral(") "));
    }
    // The choice of rows and captions is made outside the dialog from plain values, and only
    // applied here. A change to which rows appear belongs in Linhas, not in these four lines.
    const moeda::LinhasResumo l = moeda::Linhas(r);
    Linha_LiquidadoE1->setVisible(l.linha1);
    Linha_LiquidadoE2->setVisible(l.linha2);
    Label_LiquidadoE1->setText(l.rotulo1);
    Label_LiquidadoE2->setText(l.rotulo2);
}

// Brings the whole currency display in line with the title at show: quotation, panels, symbols and
// whether the currency may be changed. It writes no field of the title, so it also works on one
// that is only being viewed.
void TF_Titulo_Receber_Novo_Detalhe::ApresentaMoeda()
{
    if (!MainTable || !MainTable->active())
        return;
    const bool estrangeira =
        !Campo("CODIGO_INDICE").isNull() && codigo(Campo("CODIGO_INDICE")) != moedaNacional(*Q_ConfigZorva);
    // The day's quotation of a foreign title.
    Label_CotacaoDia->setVisible(estrangeira);
    // The same pair as in DBEdit_MoedaExit, which sets it only while editing; this covers the
    // title as it is first shown.
    DBText_CotacaoDia->setVisible(estrangeira);
    // A title with receipts keeps its currency.
    if (PesquisaMoedaLigada) {
        // Three outcomes. With receipts, the edit and its search are switched off, even when
        // viewing from the list. Without receipts and not viewing from the list, the edit is
        // enabled. Without receipts but viewing from the list, nothing is touched, so the edit
        // stays as the viewing mode left it.
        const bool livre = !PossuiRecebimentos();
        if (!livre || !ConsultaLista()) {
            DBEdit_Moeda->setEnabled(livre);
            // Once this is false the block is not entered again, so a later call here does not
            // unlock the currency; whoever wants it free must set the flag first.
            PesquisaMoedaLigada = livre;
        }
    }
    MostraCifrasNacionais();
    MostraPaineisMoeda(estrangeira);
    // Taken from the title's own row, without a query. DBEdit_ValorExit asks the database instead,
    // as the currency may just have been changed there.
    Label_CifraTitulo->setText(Campo("CIFRA").asString());
}

// Zeroes the day's quotation of a title that is fully received. It needs Q_Resumo, so
// AbreResumoRecebido has to run first; with the summary closed or empty nothing is changed.
void TF_Titulo_Receber_Novo_Detalhe::LimpaCotacaoLiquidado()
{
    if (!EmEdicao(MainTable) || !Q_Resumo->active() || Q_Resumo->isEmpty())
        return;
    // Strictly more than zero: a null, zero or negative total does not count as received.
    const auto recebido = [this](const char *nome) {
        return valorDe(Q_Resumo->fieldByName(QString::fromLatin1(nome))) > platform::Decimal();
    };
    // Both conditions are needed. An open value of 0 with 500 received in national currency sets
    // the quotation to 0; an open value of 0 with nothing received keeps it, as on a new title
    // whose value has not been typed. A null open value counts as 0.
    if (valorDe(Campo("VALOR_ABERTO")).isZero() &&
        (recebido("VALOR_LIQUIDO_N") || recebido("VALOR_LIQUIDO_E2") || recebido("VALOR_LIQUIDO_E1")))
        Campo("COTACAO_HOJE").setValue(0);
}

// Puts back the captions that AbreResumoRecebido changed for a title. This matters most for the
// national caption, which is not rewritten when there is no configuration row and would go on
// showing the earlier symbol.
void TF_Titulo_Receber_Novo_Detalhe::RestauraRotulosResumo()
{
    // Only the captions are reset. Which of the foreign rows are visible stays as it was until
    // AbreResumoRecebido decides again.
    for (QLabel *l : {Label_Liquidado, Label_LiquidadoE1, Label_LiquidadoE2})
        l->setText(QStringLiteral("Liquidado"));
    Label_MoedaNacional->setText(u("Moeda Nacional"));
}
