// The "ROMANEIO DE ABATE" of a lot in layouts I and J: a header block about the lot and the
// rancher, one line per carcass in slaughter order with its side weights (layout J also with the
// weights after the carcass's weight discount) and a summary by species, class and destination.
// Each call composes its own document on the printer it is given and prints it through the
// printer set-up or writes it as a text file; the document is closed whatever happens.
#include "ConsultaComValores.h"
#include "Pesagem.h"
#include "RomaneioPesagem.h"
#include "U_FuncoesTexto.h"
#include "core/Decimal.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "textprint/TextPrinter.h"

#include <QDateTime>

#include <span>

using platform::Decimal;
using platform::db::Query;
using platform::textprint::TextPrinter;
namespace tp = platform::textprint;

namespace {

// One row: the company, the lot, the dates, the rancher, the clerk, the adviser, the farm and
// its city, and the order.
constexpr platform::TextConstant kCabecalhoAbate = uR"SQL(SELECT /*PRG# 3362*/ emp.razao_social AS razao_empresa,
       l.numero_lote AS lote, current_date AS data_impressa, o.data_abate, pe.nome AS pecuarista,
       trim(current_user) AS usuario, ac.nome AS assessor, p.descricao AS fazenda, ci.descricao AS cidade,
       o.id_ordem_compra_gado AS contrato
  FROM zorva_pec.lote_abate l
  JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = l.id_ordem_compra_gado
  JOIN zorva_fis.empresa emp ON emp.codigo_empresa = o.codigo_empresa
  JOIN zorva_ven.entidade pe ON pe.id_entidade = o.id_entidade_proprietario
  LEFT JOIN zorva_ven.entidade ac ON ac.id_entidade = o.id_entidade_acessor
  JOIN zorva_pec.propriedade_rural p ON p.id_propriedade_rural = o.id_propriedade_rural
  LEFT JOIN zorva_fin.cep ce ON ce.cep = p.cep
  LEFT JOIN zorva_fin.cidade ci ON ci.id_cidade = ce.codigo_cidade
 WHERE l.id_lote_abate = :ID_LOTE_ABATE)SQL";

// The carcasses in slaughter order, those without a slaughter record last. A carcass without a
// weight discount keeps its weights. Only a company with its parameters row lists carcasses.
constexpr platform::TextConstant kCarcacasAbate = uR"SQL(SELECT /*PRG# 3362*/ ra.sequencia_abate,
       e.descricao AS especie, c.peso1, c.peso2, c.peso1 + c.peso2 AS peso_total,
       c.peso1 - round(c.peso1 * coalesce(c.percentual_desconto_peso, 0) / 100, 2) AS peso1_descontado,
       c.peso2 - round(c.peso2 * coalesce(c.percentual_desconto_peso, 0) / 100, 2) AS peso2_descontado,
       (c.peso1 + c.peso2) - round((c.peso1 + c.peso2) * coalesce(c.percentual_desconto_peso, 0) / 100, 2)
         AS peso_total_descontado,
       t.descricao AS classificacao, cl.descricao AS faixa_peso,
       round(((c.peso1 + c.peso2)
              - round((c.peso1 + c.peso2) * coalesce(c.percentual_desconto_peso, 0) / 100, 2)) / 15, 2) AS peso_arroba
  FROM zorva_pec.carcaca_pesagem c
  JOIN zorva_pec.especie_gado e ON e.id_especie_gado = c.id_especie_gado
  JOIN zorva_pec.classificacao_pesagem cl ON cl.id_classificacao_pesagem = c.id_classificacao_pesagem
  JOIN zorva_pec.qualidade_carcaca q ON q.id_qualidade_carcaca = c.id_qualidade_carcaca
  JOIN zorva_pec.tipificacao_gado t ON t.id_tipificacao_gado = c.id_tipificacao_gado
  JOIN zorva_pec.lote_abate l ON l.id_lote_abate = c.id_lote_abate
  JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = l.id_ordem_compra_gado
  JOIN zorva_pec.parametros pa ON pa.codigo_empresa = o.codigo_empresa
  LEFT JOIN zorva_pec.registro_abate ra ON ra.id_carcaca_pesagem = c.id_carcaca_pesagem
 WHERE c.id_lote_abate = :ID_LOTE_ABATE
 ORDER BY ra.sequencia_abate NULLS LAST, c.id_carcaca_pesagem)SQL";

// The same carcasses by species, class, destination and discount, with the lot's totals on
// every row.
constexpr platform::TextConstant kResumoAbate = uR"SQL(SELECT /*PRG# 3362*/ g.especie, g.destino, g.classificacao,
       g.qtde_cabecas, g.peso_bruto, g.quebra_peso, g.peso_liquido, g.media_kg,
       round(g.media_kg / 15, 2) AS media_kg_arroba,
       sum(g.qtde_cabecas) OVER () AS qtde_cabecas_total, sum(g.peso_bruto) OVER () AS peso_bruto_total,
       sum(g.peso_liquido) OVER () AS peso_liquido_total,
       sum(g.peso_bruto) OVER () - sum(g.peso_liquido) OVER () AS quebra_peso_total,
       round(sum(g.peso_liquido) OVER () / sum(g.qtde_cabecas) OVER (), 2) AS media_kg_total
  FROM (SELECT x.*, x.peso_bruto - x.quebra_peso AS peso_liquido,
               round((x.peso_bruto - x.quebra_peso) / x.qtde_cabecas, 2) AS media_kg
          FROM (SELECT e.descricao AS especie, t.descricao AS destino, cl.descricao AS classificacao,
                       count(*) AS qtde_cabecas, sum(c.peso1 + c.peso2) AS peso_bruto,
                       round(sum(c.peso1 + c.peso2) * coalesce(c.percentual_desconto_peso, 0) / 100, 2)
                         AS quebra_peso
                  FROM zorva_pec.carcaca_pesagem c
                  JOIN zorva_pec.especie_gado e ON e.id_especie_gado = c.id_especie_gado
                  JOIN zorva_pec.classificacao_pesagem cl
                    ON cl.id_classificacao_pesagem = c.id_classificacao_pesagem
                  JOIN zorva_pec.qualidade_carcaca q ON q.id_qualidade_carcaca = c.id_qualidade_carcaca
                  JOIN zorva_pec.tipificacao_gado t ON t.id_tipificacao_gado = c.id_tipificacao_gado
                  JOIN zorva_pec.lote_abate l ON l.id_lote_abate = c.id_lote_abate
                  JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = l.id_ordem_compra_gado
                  JOIN zorva_pec.parametros pa ON pa.codigo_empresa = o.codigo_empresa
                 WHERE c.id_lote_abate = :ID_LOTE_ABATE
                 GROUP BY e.descricao, cl.descricao, t.descricao, c.percentual_desconto_peso) x) g
 ORDER BY g.especie, g.classificacao, g.destino, g.quebra_peso)SQL";

} // namespace

ZORVA_SQL_UNIT({"kCabecalhoAbate", kCabecalhoAbate}, {"kCarcacasAbate", kCarcacasAbate},
               {"kResumoAbate", kResumoAbate});

namespace {

// Masks are written as plain literals in the tables below, and this turns them into the string
// that TRomaneioPesagem::Mascara takes, so that every masked value of the slip goes through the
// same formatter.
QString mascara(const char *m, const QVariant &v)
{
    return TRomaneioPesagem::Mascara(QString::fromLatin1(m), v);
}

// Kilograms as arrobas, to two decimals (null: 0).
QString arrobas(const QVariant &kg)
{
    // A null or invalid value passes both tests below and leaves the initial zero.
    Decimal d;
    // A value that is already a decimal is taken as it is. Other types go through their text, so
    // the division below is done in decimal arithmetic.
    if (platform::isDecimal(kg))
        d = kg.value<Decimal>();
    else if (!kg.isNull() && kg.isValid())
        d = Decimal::fromText(kg.toString());
    // One arroba is 15 kg, and the quotient is rounded half away from zero: 247.60 kg / 15 =
    // 16.5066..., printed as 16.51.
    return mascara("00.00", platform::toVariant(divide(d, Decimal(15), 2, platform::Rounding::HalfAwayFromZero)));
}

QString data(const Query &q, const char *campo)
{
    // A null date comes out as an empty text, which leaves its place on the slip blank.
    const QDateTime d = q.fieldByName(QString::fromLatin1(campo)).asDateTime();
    return d.isValid() ? d.date().toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// A column of a table: its heading and the field under it, printed in a mask, as kilograms
// turned into arrobas ("@"), or as a text cut to a width.
struct Coluna {
    // Page column where both the heading and the cells start. Nothing aligns them at run time, so
    // a wider mask or cut needs the columns to its right moved by hand.
    int coluna;
    const char *titulo; // nullptr: none (a totals line)
    const char *campo;  // nullptr: the heading only
    // Chooses how the cell is printed: kArroba converts kilograms, any other mask formats a
    // number, and nullptr prints text cut to `corte`.
    const char *mascara = nullptr;
    // Read only when there is no mask. A text column must set it, because a cut of 0 characters
    // prints nothing.
    int corte = 0;
    // Applies to the heading and to the cells alike.
    bool negrito = false;
};

// Compared by address, not by content. A table must name this constant, since another "@" literal
// may have a different address and would then be handled as an ordinary mask.
constexpr const char *kArroba = "@";

// The weights shown are those before the discount, but PESO_ARROBA is computed after it. With a 2
// percent discount a carcass of 250.00 kg shows 250.00 and (250.00 - 5.00) / 15 = 16.33, not
// 16.67.
const Coluna kListaI[] = {
    {1, "SEQ", "SEQUENCIA_ABATE", "000"},
    {5, "DESCRICAO", "ESPECIE", nullptr, 10},
    {15, "BANDA1", "PESO1", "000.00"},
    {22, "BANDA2", "PESO2", "000.00"},
    {29, "PESO", "PESO_TOTAL", "000.00"},
    {36, "@/CAB", "PESO_ARROBA", "00.00"},
    {44, "CLASSIFICACAO", "FAIXA_PESO", nullptr, 17},
};
// The bold columns repeat the three weights after the discount. Each is rounded on its own, so the
// sides may miss the total by a cent: two sides of 100.40 at 1 percent give 99.40 each, while
// 200.80 gives 198.79. In this query CLASSIFICACAO holds the typification, hence its DESTINO
// heading, and FAIXA_PESO the weight class; in the summary query CLASSIFICACAO is the weight
// class. The last column ends at 73 + 17 - 1 = 89, inside the 90 of the page.
const Coluna kListaJ[] = {
    {1, "SEQ", "SEQUENCIA_ABATE", "000"},
    {5, "DESCRICAO", "ESPECIE", nullptr, 10},
    {15, "BANDA1", "PESO1", "000.00"},
    {22, "BANDA2", "PESO2", "000.00"},
    {29, "PESO", "PESO_TOTAL", "000.00"},
    {36, "BANDA1", "PESO1_DESCONTADO", "000.00", 0, true},
    {43, "BANDA2", "PESO2_DESCONTADO", "000.00", 0, true},
    {50, "PESO", "PESO_TOTAL_DESCONTADO", "000.00", 0, true},
    {57, "@/CAB", "PESO_ARROBA", "00.00"},
    {63, "DESTINO", "CLASSIFICACAO", nullptr, 9},
    {73, "CLASSIFICACAO", "FAIXA_PESO", nullptr, 17},
};
// The gross weight is printed twice, in kilograms and in arrobas, while both averages come from
// the net weight. The query also groups by destination and discount, which this layout does not
// print, so several rows may show the same species and class.
const Coluna kResumoI[] = {
    {1, "ESPECIE", "ESPECIE", nullptr, 8},      {9, "CLASSIFICACAO", "CLASSIFICACAO", nullptr, 17},
    {27, "CBCS", "QTDE_CABECAS", "0000"},       {32, "PESO BRUTO", "PESO_BRUTO", "0000.00"},
    {46, "@", "PESO_BRUTO", kArroba},           {54, "MED. KG", "MEDIA_KG", "000.00"},
    {62, "MED. @", "MEDIA_KG_ARROBA", "00.00"},
};
// Each row follows gross - loss = net, and net / heads = average: 10 heads with 2500.00 kg at 2
// percent give 50.00, 2450.00, 245.00 and 16.33 arrobas. The loss is rounded once per group, so it
// can differ by some cents from the sum of the discounts in the carcass list.
const Coluna kResumoJ[] = {
    {1, "ESPECIE", "ESPECIE", nullptr, 8},
    {9, "DESTINO", "DESTINO", nullptr, 9},
    {19, "CLASSIFICACAO", "CLASSIFICACAO", nullptr, 17},
    {37, "CBCS", "QTDE_CABECAS", "0000"},
    {42, "PESO BRUTO", "PESO_BRUTO", "0000.00"},
    {54, "QUEBRA", "QUEBRA_PESO", "000.00"},
    {62, "PESO LIQUIDO", "PESO_LIQUIDO", "0000.00"},
    {76, "MED. KG", "MEDIA_KG", "000.00"},
    {84, "MED. @", "MEDIA_KG_ARROBA", "00.00"},
};
// The label has no field and the figures have no heading, so titulos() prints only the label and
// celulas() only the figures, both on the same line. The columns repeat those of kResumoI and must
// move with them.
const Coluna kTotalI[] = {
    {9, "TOTAL:", nullptr, nullptr, 0, true},     {27, nullptr, "QTDE_CABECAS_TOTAL", "0000"},
    {32, nullptr, "PESO_BRUTO_TOTAL", "0000.00"}, {46, nullptr, "PESO_BRUTO_TOTAL", kArroba},
    {54, nullptr, "MEDIA_KG_TOTAL", "000.00"},    {62, nullptr, "MEDIA_KG_TOTAL", kArroba},
};
// Columns follow kResumoJ. The average is the lot's net weight over its heads, not the mean of the
// row averages: 2450.00 kg of 10 heads and 7200.00 kg of 30 give 9650.00 / 40 = 241.25, where the
// mean of 245.00 and 240.00 would be 242.50.
const Coluna kTotalJ[] = {
    {19, "TOTAL:", nullptr, nullptr, 0, true},      {37, nullptr, "QTDE_CABECAS_TOTAL", "0000"},
    {42, nullptr, "PESO_BRUTO_TOTAL", "0000.00"},   {54, nullptr, "QUEBRA_PESO_TOTAL", "000.00"},
    {62, nullptr, "PESO_LIQUIDO_TOTAL", "0000.00"}, {76, nullptr, "MEDIA_KG_TOTAL", "000.00"},
};

// Views over the constant tables above, which live as long as the program. The initializers below
// depend on the order list, summary, totals.
struct Layout {
    std::span<const Coluna> lista, resumo, total;
};
const Layout kLayoutI{kListaI, kResumoI, kTotalI};
const Layout kLayoutJ{kListaJ, kResumoJ, kTotalJ};

// Composes one slip. The parts share the current line `r.Linha`: each starts where the one before
// stopped, and a page break moves it back below the repeated header.
class RomaneioAbate {
public:
    RomaneioAbate(TextPrinter &p, const Layout &layout, platform::Id lote, const CabecalhoLayoutI *janela)
        : r(p), layout(layout), lote(lote), janela(janela)
    {
    }

    // The three datasets are opened before the first line is composed. The header must come first,
    // as it sets the line from which the list starts, and the summary goes on from the line the
    // list leaves.
    void compoe()
    {
        cab = AbreComValores(kCabecalhoAbate, {{"ID_LOTE_ABATE", lote}});
        const auto carcacas = AbreComValores(kCarcacasAbate, {{"ID_LOTE_ABATE", lote}});
        const auto resumo = AbreComValores(kResumoAbate, {{"ID_LOTE_ABATE", lote}});
        r.Reinicia();
        cabecalho();
        lista(*carcacas);
        sumario(*resumo);
    }

private:
    TRomaneioPesagem r;
    // Held by reference, so the layout must outlive this object; kLayoutI and kLayoutJ do.
    const Layout &layout;
    platform::Id lote;
    // Not owned, and null when the header takes its texts from the database. It is read again at
    // each page break, so it must stay valid until compoe() returns.
    const CabecalhoLayoutI *janela;
    // Kept open for the whole slip, because verifica() prints the header again on each new page.
    std::unique_ptr<Query> cab;

    // Prints without moving the current line, which lets several cells share it; the caller
    // advances when the line is complete.
    void imp(int coluna, const QString &t, tp::Fontes f = {}) { r.Impressora.ImpF(r.Linha, coluna, t, f); }
    // As wide as the page set in RomaneioDeAbate.
    void regua() { imp(1, ReplicaCaractere(QLatin1Char('-'), 90)); }
    QString texto(const char *campo) const { return cab->fieldByName(QString::fromLatin1(campo)).asString(); }

    // Lines 1 to 7; the next line is 8.
    void cabecalho()
    {
        const Query &c = *cab;
        // When the window's texts are given they replace all three values, even if one of them is
        // empty; there is no fall back to the query for a single text.
        const QString pecuarista = janela ? janela->pecuarista : texto("PECUARISTA");
        const QString fazenda = janela ? janela->fazenda : texto("FAZENDA");
        const QString cidade = janela ? janela->cidade : texto("CIDADE");
        // The cuts keep the two halves apart: a left value starts at column 13 and ends at 48 at
        // most, before the right label at 50, and a city from 63 ends at 86.
        const struct {
            const char *rotulo;
            QString valor;
            const char *rotuloDireita;
            QString valorDireita;
        } linhas[] = {
            {"LOTE......:", mascara("00000", c.fieldByName(QStringLiteral("LOTE")).value()),
             "IMPRESSO EM:", data(c, "DATA_IMPRESSA")},
            {"PECUARISTA:", pecuarista.left(36), "USUARIO....:", texto("USUARIO")},
            {"FAZENDA...:", fazenda.left(36), "CIDADE.....:", cidade.left(24)},
            {"COMPRADOR.:", texto("ASSESSOR").left(36), "CONTRATO...:", texto("CONTRATO")},
        };
        r.Linha = 1;
        imp(2, texto("RAZAO_EMPRESA"), tp::expandido);
        r.Linha = 2;
        imp(25, QStringLiteral("ROMANEIO DE ABATE"), tp::expandido);
        r.Linha = 3;
        for (const auto &l : linhas) {
            imp(1, QString::fromLatin1(l.rotulo));
            imp(13, l.valor);
            imp(50, QString::fromLatin1(l.rotuloDireita));
            imp(63, l.valorDireita);
            r.Avanca();
        }
        // Goes back to the lot's line to put the slaughter date in the gap between the lot number
        // and the print date, then sets the line explicitly for the rule.
        r.Linha = 3;
        imp(20, QStringLiteral("DATA:"));
        imp(27, data(c, "DATA_ABATE"));
        r.Linha = 7;
        regua();
        r.Linha = 8;
    }

    // From line 64 on: a new page that starts with the header block.
    void verifica()
    {
        if (r.Linha < 64)
            return;
        r.Impressora.Novapagina();
        r.Impressora.Imp(1, 1, QString());
        cabecalho();
    }

    void titulos(std::span<const Coluna> colunas)
    {
        for (const Coluna &c : colunas)
            if (c.titulo)
                imp(c.coluna, QString::fromLatin1(c.titulo), c.negrito ? tp::Fontes(tp::negrito) : tp::Fontes());
    }

    // The cells of a table over a query: each column's field and mask found once, not per row.
    struct Celula {
        const Coluna *coluna;
        // Belongs to the query and is read again for each row, so the cells must not be used after
        // their query is gone.
        const platform::db::Field *campo; // none: the query has no rows
        // Empty for arroba and text columns. celulas() therefore decides by the column's own mask
        // and not by this one.
        QString mascara;
        tp::Fontes fonte;
    };
    // The query must already be open, since its fields are looked up here. Columns without a
    // field, such as the "TOTAL:" label, get no cell.
    static std::vector<Celula> prepara(const Query &q, std::span<const Coluna> colunas)
    {
        std::vector<Celula> out;
        for (const Coluna &c : colunas)
            if (c.campo)
                out.push_back({&c, q.isEmpty() ? nullptr : &q.fieldByName(QString::fromLatin1(c.campo)),
                               c.mascara && c.mascara != kArroba ? QString::fromLatin1(c.mascara) : QString(),
                               c.negrito ? tp::Fontes(tp::negrito) : tp::Fontes()});
        return out;
    }

    // The cells of the current row (none: zeros).
    void celulas(const std::vector<Celula> &celulas)
    {
        for (const Celula &c : celulas) {
            const QVariant v = c.campo ? c.campo->value() : QVariant();
            // The arroba test comes first because kArroba is also a non-null mask and would
            // otherwise be used as a number format.
            const QString t = c.coluna->mascara == kArroba ? arrobas(v)
                              : c.coluna->mascara          ? TRomaneioPesagem::Mascara(c.mascara, v)
                                                           : v.toString().left(c.coluna->corte);
            imp(c.coluna->coluna, t, c.fonte);
        }
    }

    void lista(Query &q)
    {
        titulos(layout.lista);
        r.Avanca();
        regua();
        r.Avanca();
        const auto linha = prepara(q, layout.lista);
        for (platform::db::RecordWalk w(q); w.next();) {
            celulas(linha);
            r.Avanca();
            verifica();
        }
        regua();
        r.Avanca();
    }

    void sumario(Query &q)
    {
        verifica();
        r.Avanca();
        imp(36, QStringLiteral("RESUMO DO ROMANEIO"), tp::negrito);
        r.Avanca();
        titulos(layout.resumo);
        r.Avanca();
        const auto linha = prepara(q, layout.resumo);
        for (platform::db::RecordWalk w(q); w.next();) {
            // Checked before the row here, so a page is broken only when there is another row to
            // print; the totals have their own check after the closing rule.
            verifica();
            celulas(linha);
            r.Avanca();
        }
        regua();
        r.Avanca();
        verifica();
        // The lot's totals stand on every row of the summary.
        q.first();
        titulos(layout.total);
        // The cells are prepared anew because the totals are other fields of the same query. For a
        // lot without weighings they have no field, and the line shows zeros.
        celulas(prepara(q, layout.total));
    }
};

void RomaneioDeAbate(TextPrinter &impressora, bool comSetup, const QString &nomeArquivo, platform::Id idLoteAbate,
                     bool layoutJ, const CabecalhoLayoutI *janela)
{
    // The rules and the column tables are laid out for these 90 columns.
    TRomaneioPesagem::DefinePagina(impressora, 90);
    impressora.FonteTamanhoPadrao = tp::TamanhoFonte::S12cpp;
    // The composition is handed over as a function that captures this call's arguments by
    // reference, so it may run only while this call lasts.
    EntregaRomaneio(impressora, comSetup, nomeArquivo,
                    [&] { RomaneioAbate(impressora, layoutJ ? kLayoutJ : kLayoutI, idLoteAbate, janela).compoe(); });
}

} // namespace

// With `daJanela` the rancher, farm and city are printed as passed in, and everything else still
// comes from the database; with null all of it does.
void ImprimeRomaneioLayoutI(TextPrinter &impressora, bool comSetup, const QString &nomeArquivo,
                            platform::Id idLoteAbate, const CabecalhoLayoutI *daJanela)
{
    RomaneioDeAbate(impressora, comSetup, nomeArquivo, idLoteAbate, false, daJanela);
}

// Has no window texts to pass, so the header is always the one stored for the lot.
void ImprimeRomaneioLayoutJ(TextPrinter &impressora, bool comSetup, const QString &nomeArquivo,
                            platform::Id idLoteAbate)
{
    RomaneioDeAbate(impressora, comSetup, nomeArquivo, idLoteAbate, true, nullptr);
}
