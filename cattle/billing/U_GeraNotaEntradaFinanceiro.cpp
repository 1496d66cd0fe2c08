/*
 * Posts the payables side of a cattle settlement's entry invoice: advances, payment lines,
 * rounding of the titles and the ICMS collected at origin. FinalizaPostagem takes its input from
 * the billing window and hands it to PostaFinanceiro, which reads one Contexto and passes it to
 * the steps in turn. The payment lines are rebuilt before the titles are rounded, because the
 * rebuild deletes lines and would take a correction with it. No step here commits, so the changes
 * of a posting that fails midway stay until the caller rolls back. After the posting, the window's
 * last-line key, payment grid and posting flag are brought up to date.
 */
#include "U_GeraNotaEntradaFinanceiro.h"

#include "U_FaturamentoDetalhe.h"
#include "U_GeraNotaEntrada.h"
#include "U_ItemFaturamentoDetalhe.h"
#include "U_RegrasAcerto.h"
#include "controls/DBDateEdit.h"
#include "core/Errors.h"
#include "core/TextConstant.h"
#include "db/Query.h"
#include "ui/UiSeam.h"

#include <QStringList>
#include <optional>

using platform::Currency;
using platform::db::Query;
namespace ui = platform::ui;

namespace gera_nota_entrada_financeiro {

namespace {

constexpr platform::TextConstant kAlias = u"Data_Base";

QString texto(const char *s)
{
    return QString::fromUtf8(s);
}

// What the steps read of the settlement, its order, the company's cattle parameters and the
// configuration, in one statement.
struct Contexto {
    // The rural property is the settlement's own, while uf below comes from the address of the
    // order's property. A complement key of 0 means the settlement has no complement invoice.
    double idOrdemCompra = 0, idPropriedadeRural = 0, notaComplemento = 0;
    Currency valorLiquido, valorAdiantamento;
    // The producer invoice numbers as one comma-separated text; NumerosNotaProdutor turns it into
    // an array for the query.
    QString notaFiscalProdutor, uf;
    int compraTransferencia = 0, geraIcmsNfp = 0;
    // Kept as QVariant so that a null survives: it reaches the database as null, and ausenteOuZero
    // can see that a parameter was never filled in.
    QVariant especieTransferencia, empenhoTransferencia, empenhoAVista, empenhoAPrazo, dataFaturamento;

    // The occurrence balance of the settlement, read once when a step needs it.
    Currency ocorrencias(double idAcerto) const
    {
        // Payment lines and rounding must work with the same balance, so the first value read
        // serves the whole posting. An occurrence changed between the two steps is not noticed.
        if (!m_ocorrencias)
            m_ocorrencias = ValorOcorrencia(idAcerto);
        return *m_ocorrencias;
    }

private:
    // Mutable because the steps receive the context as const and still fill this on first use.
    mutable std::optional<Currency> m_ocorrencias;
};

// Reads everything with one statement before any step writes, so later steps see the amounts as
// they stood at the start of the posting. An unknown settlement gives a default context, whose
// zero net value keeps GravaFormasPagamento from inserting lines.
Contexto leContexto(const Postagem &p)
{
    Query q(nullptr, kAlias);
    // The parameters are left-joined, so an order whose company has none still returns a row, with
    // null transfer parameters and the shipment date as billing date. The scalar subselects
    // likewise give null instead of dropping the row.
    q.setSql(texto(R"SQL(SELECT /*PRG# 3321*/ a.id_ordem_compra_gado, a.id_propriedade_rural,
       coalesce(a.sequencial_nota_complemento, 0) AS sequencial_nota_complemento,
       coalesce(a.valor_liquido, 0) AS valor_liquido, coalesce(a.valor_adiantamento, 0) AS valor_adiantamento,
       a.nota_fiscal_produtor, coalesce(o.compra_transferencia, 0) AS compra_transferencia,
       coalesce(p.gera_icms_nfp, 0) AS gera_icms_nfp, p.especie_transferencia, p.empenho_transferencia,
       (SELECT c.empenho_a_vista FROM zorva.config_zorva c LIMIT 1) AS empenho_a_vista,
       (SELECT c.empenho_a_prazo FROM zorva.config_zorva c LIMIT 1) AS empenho_a_prazo,
       (SELECT ci.uf FROM zorva_pec.propriedade_rural pr
          JOIN zorva_fin.cep ce ON ce.cep = pr.cep
          JOIN zorva_fin.cidade ci ON ci.id_cidade = ce.codigo_cidade
         WHERE pr.id_propriedade_rural = o.id_propriedade_rural) AS uf,
       -- the billing date: the slaughter date, the emission date of the window or the shipment date
       CASE p.forma_calculo_vencimento WHEN 'A' THEN o.data_abate
                                       WHEN 'F' THEN CAST(:DATA_EMISSAO AS timestamp)
                                       ELSE o.data_embarque END AS data_faturamento
  FROM zorva_pec.acerto a
  JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = a.id_ordem_compra_gado
  LEFT JOIN zorva_pec.parametros p ON p.codigo_empresa = o.codigo_empresa
 WHERE a.id_acerto = CAST(:ID_ACERTO AS numeric))SQL"));
    q.paramByName(QStringLiteral("ID_ACERTO")).setAsFloat(p.idAcerto);
    // Without a valid emission date the parameter goes as null. Under calculation form 'F' the
    // billing date is then null too, and so are the due dates derived from it.
    if (p.dataEmissao.isValid())
        q.paramByName(QStringLiteral("DATA_EMISSAO")).setAsDate(p.dataEmissao);
    else
        q.paramByName(QStringLiteral("DATA_EMISSAO")).clear();
    q.open();
    Contexto c;
    if (q.isEmpty())
        return c;
    auto f = [&q](const char *nome) -> platform::db::Field & { return q.fieldByName(QString::fromLatin1(nome)); };
    c.idOrdemCompra = f("ID_ORDEM_COMPRA_GADO").asFloat();
    c.idPropriedadeRural = f("ID_PROPRIEDADE_RURAL").asFloat();
    c.notaComplemento = f("SEQUENCIAL_NOTA_COMPLEMENTO").asFloat();
    c.valorLiquido = f("VALOR_LIQUIDO").asCurrency();
    c.valorAdiantamento = f("VALOR_ADIANTAMENTO").asCurrency();
    c.notaFiscalProdutor = f("NOTA_FISCAL_PRODUTOR").asString();
    c.uf = f("UF").asString();
    c.compraTransferencia = f("COMPRA_TRANSFERENCIA").asInteger();
    c.geraIcmsNfp = f("GERA_ICMS_NFP").asInteger();
    c.especieTransferencia = f("ESPECIE_TRANSFERENCIA").value();
    c.empenhoTransferencia = f("EMPENHO_TRANSFERENCIA").value();
    c.empenhoAVista = f("EMPENHO_A_VISTA").value();
    c.empenhoAPrazo = f("EMPENHO_A_PRAZO").value();
    c.dataFaturamento = f("DATA_FATURAMENTO").value();
    return c;
}

// Null and 0 both count as not filled in: a species of 0 gives true, 12 gives false. Text that is
// not a number converts to 0 and also gives true.
bool ausenteOuZero(const QVariant &v)
{
    return v.isNull() || v.toLongLong() == 0;
}

// The advances of the working set attached to the invoice (only under G = 1), then the working
// set emptied.
void GravaAdiantamentos(const Postagem &p, const Contexto &c)
{
    if (p.geraFinanceiro == 1) {
        // financial advances, advances by payable title and advances by their own key
        Query t(nullptr, kAlias);
        // The three branches bring different keys to one shape: with titulo_pagar = 1 the key
        // column holds a payable title, with 0 the advance's own key. For example, own key 7 whose
        // advance has title 90 comes out as 90 with 1; without a title it comes out as 7 with 0.
        // The coalesce on tipo keeps rows with a null type, which a bare NOT LIKE would drop.
        // UNION ALL keeps equal rows, so two equal advances are both posted.
        t.setSql(texto(R"SQL(SELECT /*PRG# 3321*/ t.codigo_empenho, t.valor, to_char(t.codigo_empenho, 'FM00000000') || ' ' || e.descricao AS empenho,
       t.tipo, t.id_adiantamento_compra_gado, 1 AS titulo_pagar
  FROM zorva_pec.temp_adiantamento_nota_entrada t
  LEFT JOIN zorva_ger.empenho e ON e.codigo_empenho = t.codigo_empenho
 WHERE t.id_ordem_compra_gado = CAST(:ID_ORDEM_COMPRA_GADO AS numeric)
   AND t.tipo LIKE 'FINANCEIRO'
UNION ALL
SELECT t.codigo_empenho, t.valor, to_char(t.codigo_empenho, 'FM00000000') || ' ' || e.descricao,
       t.tipo, t.id_adiantamento_compra_gado, CASE WHEN a.sequencial_titulo_pagar IS NULL THEN 0 ELSE 1 END
  FROM zorva_pec.temp_adiantamento_nota_entrada t
  JOIN zorva_pec.adiantamento_compra_gado a ON a.sequencial_titulo_pagar = t.id_adiantamento_compra_gado
  LEFT JOIN zorva_ger.empenho e ON e.codigo_empenho = t.codigo_empenho
 WHERE t.id_ordem_compra_gado = CAST(:ID_ORDEM_COMPRA_GADO AS numeric)
   AND t.titulo_pagar = 1
   AND coalesce(t.tipo, ' ') NOT LIKE 'FINANCEIRO'
UNION ALL
-- an advance found by its own key stands for its payable title when it has one
SELECT t.codigo_empenho, t.valor, to_char(t.codigo_empenho, 'FM00000000') || ' ' || e.descricao,
       t.tipo, coalesce(a.sequencial_titulo_pagar, a.id_adiantamento_compra_gado),
       CASE WHEN a.sequencial_titulo_pagar IS NULL THEN 0 ELSE 1 END
  FROM zorva_pec.temp_adiantamento_nota_entrada t
  JOIN zorva_pec.adiantamento_compra_gado a ON a.id_adiantamento_compra_gado = t.id_adiantamento_compra_gado
  LEFT JOIN zorva_ger.empenho e ON e.codigo_empenho = t.codigo_empenho
 WHERE t.id_ordem_compra_gado = CAST(:ID_ORDEM_COMPRA_GADO AS numeric)
   AND coalesce(t.titulo_pagar, 0) = 0
   AND coalesce(t.tipo, ' ') NOT LIKE 'FINANCEIRO')SQL"));
        t.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setAsFloat(c.idOrdemCompra);
        t.open();

        Query insere(nullptr, kAlias);
        insere.setSql(texto(
            "INSERT /*PRG# 3321*/ INTO zorva_pec.adiantamento_nota_entrada (id_adiantamento_nota_entrada, "
            "  sequencial_nota_entrada, codigo_empenho, valor, sequencial_titulo_pagar, id_adiantamento_compra_gado) "
            "VALUES (nextval('zorva_pec.sq_adiantamento_nota_entrada'), CAST(:NOTA AS numeric), "
            "  CAST(:EMPENHO AS numeric), :VALOR, CAST(:TITULO AS numeric), CAST(:ADIANTAMENTO AS numeric))"));
        // Gives the title itself the invoice's key, besides the row in the advances table.
        // ArredondaTitulos finds titles through this same column.
        Query vincula(nullptr, kAlias);
        vincula.setSql(texto("UPDATE /*PRG# 3321*/ zorva_fin.titulo_pagar SET sequencial_nota_entrada = CAST(:NOTA AS numeric) "
                             " WHERE sequencial_titulo_pagar = CAST(:TITULO AS numeric)"));
        const QString erro = QStringLiteral("Erro ao incluir Adiantamento Nota Entrada: \r");
        for (platform::db::RecordWalk w(t); w.next();) {
            // Either a title key or an advance key, depending on the flag read two lines below; it
            // must not be used without that flag.
            const QVariant chave = t.fieldByName(QStringLiteral("ID_ADIANTAMENTO_COMPRA_GADO")).value();
            const QVariant empenho = t.fieldByName(QStringLiteral("CODIGO_EMPENHO")).value();
            const bool titulo = t.fieldByName(QStringLiteral("TITULO_PAGAR")).asInteger() == 1;
            insere.paramByName(QStringLiteral("NOTA")).setAsFloat(p.notaEntrada);
            insere.paramByName(QStringLiteral("VALOR")).setAsCurrency(t.fieldByName(QStringLiteral("VALOR")).asCurrency());
            // Exactly one of TITULO and ADIANTAMENTO is filled and the other cleared. The clearing
            // matters because the same statement serves all rows, and a key set for the previous
            // advance would otherwise go in again.
            if (titulo) {
                // the commitment only when there is one
                insere.paramByName(QStringLiteral("EMPENHO")).setValue(empenho);
                insere.paramByName(QStringLiteral("TITULO")).setValue(chave);
                insere.paramByName(QStringLiteral("ADIANTAMENTO")).clear();
            } else {
                // Unlike the title branch, which passes a null commitment through, an advance
                // without a title is stored with commitment 0.
                insere.paramByName(QStringLiteral("EMPENHO")).setValue(empenho.isNull() ? QVariant(0) : empenho);
                insere.paramByName(QStringLiteral("TITULO")).clear();
                insere.paramByName(QStringLiteral("ADIANTAMENTO")).setValue(chave);
            }
            gera_nota_entrada::ExecutaComMensagem(insere, erro);
            if (titulo) {
                vincula.paramByName(QStringLiteral("NOTA")).setAsFloat(p.notaEntrada);
                vincula.paramByName(QStringLiteral("TITULO")).setValue(chave);
                vincula.execSQL();
            }
        }
    }

    // the working set belongs to this connection: no other clerk's rows go
    Query limpa(nullptr, kAlias);
    // Stands outside the condition on geraFinanceiro: with any value other than 1 the working rows
    // are discarded without being posted.
    limpa.setSql(texto("DELETE /*PRG# 3321*/ FROM zorva_pec.temp_adiantamento_nota_entrada"));
    gera_nota_entrada::ExecutaComMensagem(
        limpa, QStringLiteral("Erro ao excluir ao Excluir o registro temporário Adiantamento Nota Entrada: \r"));
}

// The two parameters of a transfer purchase; a missing one stops the posting after its dialog.
void VerificaParametrosTransferencia(const Contexto &c)
{
    // The species is checked first, and the abort ends the step, so with both parameters missing
    // only the species is reported. GravaFormasPagamento has already deleted the old payment lines
    // by then; only the caller's rollback brings them back.
    if (ausenteOuZero(c.especieTransferencia)) {
        ui::messageDlg(QStringLiteral("ATENÇÃO: Informar a Espécie Transferência no cadastro de Parâmetro Compra de Gado, "
                                      "na aba geral "),
                       ui::MsgType::Error, ui::mbOK);
        platform::abortSilently();
    }
    if (ausenteOuZero(c.empenhoTransferencia)) {
        ui::messageDlg(QStringLiteral("ATENÇÃO: Informar o Empenho Transferência no cadastro de Parâmetro Compra de Gado, "
                                      "na aba geral "),
                       ui::MsgType::Error, ui::mbOK);
        platform::abortSilently();
    }
}

// The settlement's payment lines rebuilt from the order's payment forms (lines of complementary
// occurrences kept). Returns the key of the last line inserted.
double GravaFormasPagamento(const Postagem &p, const Contexto &c)
{
    Query formas(nullptr, kAlias);
    // The due date is the billing date plus the days of the payment form, null days counting as 0:
    // 10 March with 30 days gives 9 April. The ordering fixes the sequence of the inserts and so
    // which key is returned as the last one.
    formas.setSql(texto(R"SQL(SELECT /*PRG# 3321*/ fpo.id_forma_pagamento_ordem_compra, fpo.codigo_forma_pagamento,
       coalesce(fpo.porcentagem, 0) AS porcentagem, fpo.data, fpo.sequencial_especie_titulo, fpo.forma_pagamento,
       fp.dias, CAST(:DATA_FATURAMENTO AS timestamp) + coalesce(fp.dias, 0) * interval '1 day' AS data_vencimento
  FROM zorva_pec.forma_pagamento_ordem_compra fpo
  JOIN zorva_mat.forma_pagamento fp ON fp.codigo_forma_pagamento = fpo.codigo_forma_pagamento
 WHERE fpo.id_ordem_compra_gado = CAST(:ID_ORDEM_COMPRA_GADO AS numeric)
 ORDER BY fpo.id_forma_pagamento_ordem_compra)SQL"));
    formas.paramByName(QStringLiteral("DATA_FATURAMENTO")).setValue(c.dataFaturamento);
    formas.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setAsFloat(c.idOrdemCompra);
    formas.open();

    Query exclui(nullptr, kAlias);
    // Runs before the checks below, so a settlement that no longer qualifies for payment lines
    // loses its old ones as well.
    exclui.setSql(texto("DELETE /*PRG# 3321*/ FROM zorva_pec.acerto_forma_pagamento "
                        " WHERE id_acerto = CAST(:ID_ACERTO AS numeric) AND coalesce(nota_ocorrencia_complemento, 0) = 0"));
    exclui.paramByName(QStringLiteral("ID_ACERTO")).setAsFloat(p.idAcerto);
    exclui.execSQL();

    // A net value of zero or less, an order without payment forms or a posting without financials
    // gives no lines. The 0 returned tells FinalizaPostagem to leave the window's key as it is.
    if (c.valorLiquido.sign() <= 0 || formas.isEmpty() || p.geraFinanceiro != 1)
        return 0;
    const Currency o = c.ocorrencias(p.idAcerto);
    const bool transferencia = c.compraTransferencia == 1;
    // Checked only once lines are certain to be written, so a transfer purchase with nothing to
    // pay is not stopped by missing parameters.
    if (transferencia)
        VerificaParametrosTransferencia(c);

    Query insere(nullptr, kAlias);
    // The insert names no payable title. ArredondaTitulos joins on that column, so it reaches a
    // line only once the line has its title.
    insere.setSql(texto(
        "INSERT /*PRG# 3321*/ INTO zorva_pec.acerto_forma_pagamento (id_acerto_forma_pagamento, id_acerto, "
        "  codigo_forma_pagamento, sequencial_especie_titulo, data, percentagem, valor, codigo_empenho, situacao_pagamento, "
        "  sequencial_nota_entrada, valor_adiantamento, valor_ocorrencia) "
        "VALUES (nextval('zorva_pec.sq_acerto_forma_pagamento'), CAST(:ID_ACERTO AS numeric), CAST(:FORMA AS numeric), "
        "  CAST(:ESPECIE AS numeric), CAST(:DATA AS timestamp), :PERCENTAGEM, :VALOR, CAST(:EMPENHO AS numeric), 'C', "
        "  CAST(:NOTA AS numeric), :VALOR_ADIANTAMENTO, :VALOR_OCORRENCIA) "
        "RETURNING id_acerto_forma_pagamento"));
    const Currency cem(100);
    double ultima = 0;
    for (platform::db::RecordWalk w(formas); w.next();) {
        auto f = [&formas](const char *nome) -> platform::db::Field & {
            return formas.fieldByName(QString::fromLatin1(nome));
        };
        const Currency porcentagem = f("PORCENTAGEM").asCurrency();
        // A transfer purchase uses the parameters' commitment for every line. Otherwise "VI" takes
        // the configuration's empenho_a_vista, and any other form, an empty one included, takes
        // empenho_a_prazo.
        const QVariant empenho = transferencia ? c.empenhoTransferencia
                                 : f("FORMA_PAGAMENTO").asString() == QLatin1String("VI") ? c.empenhoAVista
                                                                                           : c.empenhoAPrazo;
        auto a = [&insere](const char *nome) -> platform::db::Param & {
            return insere.paramByName(QString::fromLatin1(nome));
        };
        a("ID_ACERTO").setAsFloat(p.idAcerto);
        a("FORMA").setValue(f("CODIGO_FORMA_PAGAMENTO").value());
        // A transfer also replaces the species of each payment form, which is why
        // VerificaParametrosTransferencia must have passed before this loop.
        a("ESPECIE").setValue(transferencia ? c.especieTransferencia : f("SEQUENCIAL_ESPECIE_TITULO").value());
        a("DATA").setValue(f("DATA_VENCIMENTO").value());
        a("PERCENTAGEM").setAsCurrency(porcentagem);
        // The percentage is applied to the net value, the advance and the occurrences separately,
        // each stored in its own column: 30 percent of a net 1,000.00 and an advance of 200.00
        // gives 300.00 and 60.00. Nothing here checks that the percentages add up to 100.
        a("VALOR").setAsCurrency(porcentagem * c.valorLiquido / cem);
        a("EMPENHO").setValue(empenho);
        a("NOTA").setAsFloat(p.notaEntrada);
        a("VALOR_ADIANTAMENTO").setAsCurrency(porcentagem * c.valorAdiantamento / cem);
        a("VALOR_OCORRENCIA").setAsCurrency(porcentagem * o / cem);
        try {
            // The statement returns the new key, so it is opened like a query and not just
            // executed. It is closed first because the previous line left it open with its own
            // result.
            insere.close();
            insere.open();
        } catch (const platform::DatabaseError &e) {
            // the invoice goes with the failed line
            gera_nota_entrada::ExcluiNota(p.notaEntrada, c.notaComplemento, c.idOrdemCompra);
            throw platform::DatabaseError(QStringLiteral("Erro ao Incluir A forma de pagamento do acerto: \r") + e.message(),
                                          e.sqlState(), e.detail(), e.hint(), e.constraint());
        }
        // Overwritten on each pass, so the key of the last payment form in the query's order
        // remains.
        ultima = insere.fieldByName(QStringLiteral("ID_ACERTO_FORMA_PAGAMENTO")).asFloat();
    }
    return ultima;
}

// The rounding difference of each invoice's titles into the line of its lowest title.
void ArredondaTitulos(const Postagem &p, const Contexto &c)
{
    Query titulos(nullptr, kAlias);
    // Gives at most one row for the entry invoice ('A') and one for the complement ('C'). The join
    // to this settlement's payment lines leaves out titles that are linked to the invoice without
    // having such a line, as the title of an advance can be.
    titulos.setSql(texto(R"SQL(SELECT /*PRG# 3321*/ n.tipo, min(afp.sequencial_titulo_pagar) AS sequencial_titulo_pagar,
       sum(afp.valor) AS valor_titulos
  FROM (SELECT 'A' AS tipo, a.sequencial_nota_entrada AS nota FROM zorva_pec.acerto a
         WHERE a.id_acerto = CAST(:ID_ACERTO AS numeric)
        UNION ALL
        SELECT 'C', a.sequencial_nota_complemento FROM zorva_pec.acerto a
         WHERE a.id_acerto = CAST(:ID_ACERTO AS numeric)) n
  JOIN zorva_fin.titulo_pagar tp ON tp.sequencial_nota_entrada = n.nota
  JOIN zorva_pec.acerto_forma_pagamento afp ON afp.sequencial_titulo_pagar = tp.sequencial_titulo_pagar
                                          AND afp.id_acerto = CAST(:ID_ACERTO AS numeric)
 GROUP BY n.tipo
 ORDER BY n.tipo)SQL"));
    titulos.paramByName(QStringLiteral("ID_ACERTO")).setAsFloat(p.idAcerto);
    titulos.open();
    if (titulos.isEmpty())
        return;
    const Currency o = c.ocorrencias(p.idAcerto);
    Query corrige(nullptr, kAlias);
    corrige.setSql(texto("UPDATE /*PRG# 3321*/ zorva_pec.acerto_forma_pagamento SET valor = valor + :DIFERENCA "
                         " WHERE id_acerto = CAST(:ID_ACERTO AS numeric) "
                         "   AND sequencial_titulo_pagar = CAST(:TITULO AS numeric)"));
    for (platform::db::RecordWalk w(titulos); w.next();) {
        // the settlement's net value is the base of either invoice's titles
        const Currency diferenca =
            Redonda(c.valorLiquido - titulos.fieldByName(QStringLiteral("VALOR_TITULOS")).asCurrency() + o, 2);
        // Without financials the difference is worked out but not written.
        if (diferenca.isZero() || p.geraFinanceiro != 1)
            continue;
        corrige.paramByName(QStringLiteral("DIFERENCA")).setAsCurrency(diferenca);
        corrige.paramByName(QStringLiteral("ID_ACERTO")).setAsFloat(p.idAcerto);
        corrige.paramByName(QStringLiteral("TITULO")).setValue(titulos.fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).value());
        corrige.execSQL();
    }
}

// Adds two amounts with different filters: the ICMS of the producer invoice items, matched by
// species to the items of the entry invoice, and the ICMS on freight of the producer invoices. The
// invoice items must therefore exist before this is called, or the first amount is 0.
Currency IcmsRecolhidoOrigem(const Postagem &p, const Contexto &c)
{
    Query q(nullptr, kAlias);
    // For a species with 120.00 of ICMS on the producer invoices, two invoice items and one
    // price-list row give 240.00; a second price-list row for the state makes it 480.00. The left
    // join keeps the amount when the state has no price-list row. The freight part is filtered by
    // settlement in every case and ignores the list of numbers.
    q.setSql(texto(R"SQL(SELECT /*PRG# 3321*/
       -- per item of the invoice (two items of one species count twice), the ICMS of the species on
       -- the producer invoices; each price-list row of the species in the state counts again
       coalesce((SELECT sum(x.valor_icms)
                   FROM zorva_pec.item_especie_nota i
                  CROSS JOIN LATERAL (
                        SELECT coalesce(sum(inp.valor_icms), 0) AS valor_icms
                          FROM zorva_pec.nota_fiscal_produtor n
                          JOIN zorva_pec.item_nota_fiscal_produtor inp ON inp.id_nota_fiscal_produtor = n.id_nota_fiscal_produtor
                          LEFT JOIN zorva_pec.pauta_compra_gado pa ON pa.especie_pauta = inp.id_especie_gado AND pa.uf = :UF
                         WHERE n.id_ordem_compra_gado = CAST(:ID_ORDEM_COMPRA_GADO AS numeric)
                           AND n.id_propriedade_rural = CAST(:ID_PROPRIEDADE_RURAL AS numeric)
                           AND inp.id_especie_gado = i.id_especie_gado
                           AND (CAST(:ID_ACERTO_NFP AS numeric) = 0 OR n.id_acerto = CAST(:ID_ACERTO_NFP AS numeric))
                           AND (CAST(:NUMEROS AS text) IS NULL
                                OR n.numero_nota_fiscal_produtor = ANY (CAST(:NUMEROS AS numeric[])))) x
                  WHERE i.sequencial_nota_entrada = CAST(:NOTA AS numeric)), 0)
     + coalesce((SELECT sum(n.valor_icms_frete_rec_origem)
                   FROM zorva_pec.nota_fiscal_produtor n
                  WHERE n.id_ordem_compra_gado = CAST(:ID_ORDEM_COMPRA_GADO AS numeric)
                    AND n.id_propriedade_rural = CAST(:ID_PROPRIEDADE_RURAL AS numeric)
                    AND coalesce(n.id_acerto, 0) = CAST(:ID_ACERTO AS numeric)), 0) AS icms_rec_origem)SQL"));
    q.paramByName(QStringLiteral("UF")).setAsString(c.uf);
    q.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setAsFloat(c.idOrdemCompra);
    q.paramByName(QStringLiteral("ID_PROPRIEDADE_RURAL")).setAsFloat(c.idPropriedadeRural);
    // A 0 switches the settlement filter off, so the item ICMS then comes from all producer
    // invoices of the order and property. Only gera_icms_nfp = 1 limits it to this settlement.
    q.paramByName(QStringLiteral("ID_ACERTO_NFP")).setAsFloat(c.geraIcmsNfp == 1 ? p.idAcerto : 0);
    q.paramByName(QStringLiteral("ID_ACERTO")).setAsFloat(p.idAcerto);
    q.paramByName(QStringLiteral("NOTA")).setAsFloat(p.notaEntrada);
    const QString numeros = NumerosNotaProdutor(c.notaFiscalProdutor);
    // Null means no filter by number. An array without elements is different: it matches no
    // producer invoice, and only the freight part can remain.
    if (numeros.isEmpty())
        q.paramByName(QStringLiteral("NUMEROS")).clear();
    else
        q.paramByName(QStringLiteral("NUMEROS")).setAsString(numeros);
    q.open();
    // The outer select has no FROM and both sums are coalesced, so there is one row with a
    // non-null value even when nothing matches.
    return q.fieldByName(QStringLiteral("ICMS_REC_ORIGEM")).asCurrency();
}

} // namespace

// Builds the text of a PostgreSQL array from a comma-separated list: "12, 0034,abc" gives
// "{12,34}". A blank list gives an empty string, which the caller treats as no filter, while "abc"
// alone gives "{}", which matches nothing.
QString NumerosNotaProdutor(const QString &lista)
{
    if (lista.trimmed().isEmpty())
        return {};
    QStringList numeros;
    for (const QString &parte : lista.split(u',')) {
        bool ok = false;
        const qint64 n = parte.trimmed().toLongLong(&ok);
        // Pieces that are not whole numbers, or do not fit in 64 bits, are dropped without an
        // error. Writing the parsed number back removes leading zeros and spaces, so only digits,
        // signs and commas reach the array text.
        if (ok)
            numeros << QString::number(n);
    }
    return u'{' + numeros.join(u',') + u'}';
}

// Computes the same amount as the posting for a given settlement and invoice, without storing it.
// The emission date is not set, since it only feeds the billing date, which this calculation does
// not read.
Currency IcmsRecolhidoOrigem(double idAcerto, double notaEntrada)
{
    Postagem p;
    p.idAcerto = idAcerto;
    p.notaEntrada = notaEntrada;
    return IcmsRecolhidoOrigem(p, leContexto(p));
}

// Advances and payment lines are written only while the settlement is being generated and an
// invoice exists; rounding runs in any case, and the ICMS is stored whenever there is an invoice.
// Returns the key of the last payment line inserted, or 0 when there was none.
double PostaFinanceiro(const Postagem &p)
{
    const Contexto c = leContexto(p);
    double ultima = 0;
    if (p.gerandoAcerto && p.notaEntrada > 0) {
        GravaAdiantamentos(p, c);
        ultima = GravaFormasPagamento(p, c);
    }
    ArredondaTitulos(p, c);
    if (p.notaEntrada > 0) {
        Query grava(nullptr, kAlias);
        // The database function is called through a select, so it needs open() to run.
        grava.setSql(texto("SELECT zorva_pec.pkg_acerto__grava_icms_rec_origem(CAST(:NOTA AS numeric), :ICMS)"));
        grava.paramByName(QStringLiteral("NOTA")).setAsFloat(p.notaEntrada);
        grava.paramByName(QStringLiteral("ICMS")).setAsCurrency(IcmsRecolhidoOrigem(p, c));
        grava.open();
    }
    return ultima;
}

// Window-side entry to the posting. An exception from PostaFinanceiro skips everything after it,
// so the grid is not reloaded and gerando_acerto stays set.
void FinalizaPostagem(TF_FaturamentoDetalhe &form, double notaEntrada, int geraFinanceiro)
{
    Postagem p;
    // The key held by the window comes first; AcertoAtual is asked only when that key is not
    // positive.
    p.idAcerto = form.id_acerto > 0 ? form.id_acerto : form.AcertoAtual();
    p.notaEntrada = notaEntrada;
    p.gerandoAcerto = form.gerando_acerto != 0;
    p.geraFinanceiro = geraFinanceiro;
    p.dataEmissao = form.cxDateEdit1->date();

    // the items window's payment-line grid stays on its line
    TF_ItemFaturamentoDetalhe *itens = F_ItemFaturamentoDetalhe;
    // Null when the items window does not exist or its payment query is closed; the reload below
    // is then skipped, so a closed grid is not opened here.
    Query *grade = itens && itens->Q_FormaPagamento->active() ? itens->Q_FormaPagamento : nullptr;
    // Read before the posting, because closing the grid's query loses the current line.
    const QVariant linha = grade && !grade->isEmpty()
                               ? grade->fieldByName(QStringLiteral("ID_ACERTO_FORMA_PAGAMENTO")).value()
                               : QVariant();

    const double ultima = PostaFinanceiro(p);
    // With no line inserted the window keeps the key it had.
    if (ultima > 0)
        form.acerto_forma_pagamento = ultima;

    if (grade) {
        // The group currently shown in the items window, or 0 when its query is closed or empty.
        const double grupo = itens->Q_AcertoNotaFiscal->active() && !itens->Q_AcertoNotaFiscal->isEmpty()
                                 ? itens->Q_AcertoNotaFiscal->fieldByName(QStringLiteral("ID_ACERTO_NOTA_FISCAL")).asFloat()
                                 : 0;
        grade->close();
        grade->paramByName(QStringLiteral("ID_ACERTO")).setAsFloat(p.idAcerto);
        grade->paramByName(QStringLiteral("ID_ACERTO_NOTA_FISCAL")).setAsFloat(grupo);
        grade->open();
        // Rebuilt lines get new keys from the sequence, so the remembered key is found only if its
        // line was not deleted, for instance when the lines were not rebuilt or it belongs to a
        // complementary occurrence.
        if (!linha.isNull())
            grade->locate(QStringLiteral("ID_ACERTO_FORMA_PAGAMENTO"), linha);
    }
    // Cleared last, so a later call from the same window does not write advances and payment lines
    // again unless the flag is set anew.
    form.gerando_acerto = 0;
}

} // namespace gera_nota_entrada_financeiro
