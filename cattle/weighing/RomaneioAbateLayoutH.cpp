// Layout H of the slaughter slip (RomaneioAbateLayoutH.h), and the weighing facade's entries to it.
#include "RomaneioAbateLayoutH.h"

#include "Pesagem.h"
#include "report/Output.h"

#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "report/BandItems.h"
#include "report/Report.h"

using namespace platform::report;
using namespace platform::report::items;
using platform::db::Query;

namespace {

// The weighings (of one lot, or of an order's lots) that have their species, class, quality and
// typification, of an order with a property and a currency index; the species ordered by their
// Spanish names first.
constexpr platform::TextConstant kPesagens = uR"SQL(pesagens AS (
  SELECT c.id_carcaca_pesagem, c.id_lote_abate, c.carcaca1, c.id_especie_gado, e.descricao AS descricao_especie,
         CASE e.descricao WHEN 'NOVILLOS' THEN 1 WHEN 'TOROS' THEN 2 WHEN 'VAQUILLAS' THEN 3
                          WHEN 'VACAS' THEN 4 ELSE 5 END AS ordem_especie,
         c.peso1, c.peso2, coalesce(c.peso1, 0) + coalesce(c.peso2, 0) AS total,
         c.id_classificacao_pesagem, c.id_tipificacao_gado, c.id_qualidade_carcaca,
         c.id_tipificacao_gado_b, c.id_qualidade_carcaca_b,
         t.descricao AS descricao_tipificacao, k.descricao AS descricao_classificacao,
         k.peso_inicial, k.peso_final, o.codigo_empresa
    FROM zorva_pec.carcaca_pesagem c
    JOIN zorva_pec.lote_abate l ON l.id_lote_abate = c.id_lote_abate
    JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = l.id_ordem_compra_gado
    JOIN zorva_pec.propriedade_rural pr ON pr.id_propriedade_rural = o.id_propriedade_rural
    JOIN zorva_fin.indice ind ON ind.codigo_indice = o.codigo_indice
    JOIN zorva_pec.especie_gado e ON e.id_especie_gado = c.id_especie_gado
    JOIN zorva_pec.classificacao_pesagem k ON k.id_classificacao_pesagem = c.id_classificacao_pesagem
    JOIN zorva_pec.qualidade_carcaca q ON q.id_qualidade_carcaca = c.id_qualidade_carcaca
    JOIN zorva_pec.tipificacao_gado t ON t.id_tipificacao_gado = c.id_tipificacao_gado
   WHERE %1))SQL";
// Condition for the %1 of kPesagens that limits the weighings to one lot.
constexpr platform::TextConstant kDoLote = u"c.id_lote_abate = :ID_LOTE_ABATE";
// Condition for the %1 of kPesagens that takes the lots of one order. With FILTRA_LOTE_ABATE at 1
// a lot must also stand in zorva.clausula_in under chave 1, so those rows have to be there before
// the query opens, and an empty list then gives no carcass. With 0 the first half of the OR is
// true and the list does not matter.
constexpr platform::TextConstant kDosLotesDaOrdem =
    u"l.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO\n"
    u"     AND (CAST(:FILTRA_LOTE_ABATE AS integer) <> 1\n"
    u"          OR l.id_lote_abate IN (SELECT k.numero FROM zorva.clausula_in k WHERE k.chave = 1))";

// One row per carcass. Carcass n gets the bands 2n - 1 and 2n, so the third one reads 0005 and
// 0006; the numbering runs on through all the lots chosen and uses the same keys as the final
// ORDER BY, which keeps the bands ascending on paper. The head count and the weight totals are
// window figures repeated on every row, so header and summary can read them from whichever row is
// current. The left joins keep a lot whose property has no known postal code or city, and
// pecuarista falls back from the lot's name to the order's, then to the joined entidade's.
constexpr platform::TextConstant kRomaneioAbate = uR"SQL(WITH /*PRG# 3362*/ %1,
lote AS (
  SELECT l.id_lote_abate, CASE o.codigo_empresa WHEN 50 THEN 'CENTRAL' WHEN 54 THEN 'PLANTA 4' WHEN 55 THEN 'PLANTA 5'
                               WHEN 56 THEN 'PLANTA 35' END AS estabelecimento,
         coalesce(zorva_pec.pkg_lote_abate__nome_pecuarista_lote(l.id_lote_abate),
                  zorva_pec.pkg_lote_abate__nome_pecuarista(o.id_ordem_compra_gado), ass.nome) AS pecuarista,
         pr.descricao AS propriedade, pr.endereco, cid.descricao AS cidade, l.data AS data_abate,
         o.id_ordem_compra_gado, ind.descricao AS moeda, l.numero_lote,
         zorva_pec.pkg_lote_abate__currais(l.id_lote_abate, 1) AS curral
    FROM zorva_pec.lote_abate l
    JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = l.id_ordem_compra_gado
    JOIN zorva_pec.propriedade_rural pr ON pr.id_propriedade_rural = o.id_propriedade_rural
    JOIN zorva_fin.indice ind ON ind.codigo_indice = o.codigo_indice
    LEFT JOIN zorva_ven.entidade ass ON ass.id_entidade = o.id_entidade_acessor
    LEFT JOIN zorva_fin.cep cep ON cep.cep = pr.cep
    LEFT JOIN zorva_fin.cidade cid ON cid.id_cidade = cep.codigo_cidade
   WHERE l.id_lote_abate IN (SELECT DISTINCT p.id_lote_abate FROM pesagens p)),
numeradas AS (
  SELECT p.*, row_number() OVER (ORDER BY p.id_carcaca_pesagem, p.carcaca1) AS n FROM pesagens p)
SELECT lote.estabelecimento, lote.pecuarista, lote.propriedade, lote.endereco, lote.cidade, lote.data_abate,
       lote.id_ordem_compra_gado, lote.moeda, lote.numero_lote, lote.curral,
       c.descricao_especie, c.descricao_tipificacao AS "TIPIFICAÇÃO",
       c.peso1 AS peso, c.peso2, c.total,
       c.peso_inicial, CASE WHEN c.peso_final > 999.98 THEN 0 ELSE c.peso_final END AS peso_final,
       to_char(2 * c.n - 1, '0000') AS seqbanda1, to_char(2 * c.n, '0000') AS seqbanda2,
       count(*) OVER () AS quantidade_cabeca,
       sum(c.peso1) OVER () AS peso_total1, sum(c.peso2) OVER () AS peso_total2,
       sum(c.total) OVER () AS total_geral
  FROM numeradas c
  JOIN lote ON lote.id_lote_abate = c.id_lote_abate
 ORDER BY c.id_carcaca_pesagem, c.carcaca1)SQL";

// Per species, typification, class and quality: a carcass is one head with both sides, or with
// the company's side split a half under its own typification and quality with PESO1 and a half
// with PESO2 under side B's (none when side B's typification or quality is empty). The species
// figures count the carcasses and both sides' kilograms.
constexpr platform::TextConstant kResumo = uR"SQL(WITH /*PRG# 3362*/ %1,
modo AS (
  SELECT coalesce(max(par.utiliza_desclassificacao_banda), 0) AS banda
    FROM zorva_pec.lote_abate l
    JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = l.id_ordem_compra_gado
    LEFT JOIN zorva_pec.parametros par ON par.codigo_empresa = o.codigo_empresa
   WHERE l.id_lote_abate IN (SELECT DISTINCT p.id_lote_abate FROM pesagens p)),
partes AS (
  SELECT p.id_especie_gado, p.descricao_especie, p.ordem_especie, p.id_classificacao_pesagem,
         p.id_tipificacao_gado, p.id_qualidade_carcaca, 1.0 AS cabecas, p.total AS peso
    FROM pesagens p, modo WHERE modo.banda <> 1
  UNION ALL
  SELECT p.id_especie_gado, p.descricao_especie, p.ordem_especie, p.id_classificacao_pesagem,
         p.id_tipificacao_gado, p.id_qualidade_carcaca, 0.5, coalesce(p.peso1, 0)
    FROM pesagens p, modo WHERE modo.banda = 1
  UNION ALL
  SELECT p.id_especie_gado, p.descricao_especie, p.ordem_especie, p.id_classificacao_pesagem,
         p.id_tipificacao_gado_b, p.id_qualidade_carcaca_b, 0.5, coalesce(p.peso2, 0)
    FROM pesagens p, modo
   WHERE modo.banda = 1 AND p.id_tipificacao_gado_b IS NOT NULL AND p.id_qualidade_carcaca_b IS NOT NULL),
especies AS (
  SELECT p.id_especie_gado, count(*) AS quantidade_especie, sum(p.total) AS peso_especie,
         round(sum(p.total) / count(*), 2) AS media_especie
    FROM pesagens p GROUP BY p.id_especie_gado)
SELECT x.descricao_especie, t.descricao AS tipificacao, k.descricao AS classificacao,
       sum(x.cabecas) AS quantidade, sum(x.peso) AS peso, round(sum(x.peso) / sum(x.cabecas), 2) AS media,
       e.quantidade_especie, e.peso_especie, e.media_especie
  FROM partes x
  JOIN zorva_pec.tipificacao_gado t ON t.id_tipificacao_gado = x.id_tipificacao_gado
  JOIN zorva_pec.classificacao_pesagem k ON k.id_classificacao_pesagem = x.id_classificacao_pesagem
  JOIN especies e ON e.id_especie_gado = x.id_especie_gado
 GROUP BY x.ordem_especie, x.descricao_especie, x.id_especie_gado, t.id_tipificacao_gado, t.sigla, t.descricao,
          k.id_classificacao_pesagem, k.descricao, k.peso_inicial, x.id_qualidade_carcaca,
          e.quantidade_especie, e.peso_especie, e.media_especie
 ORDER BY x.ordem_especie, x.descricao_especie, t.sigla, k.peso_inicial DESC)SQL";

// One row per species, with the grand totals repeated on each row by windows over the grouped
// rows. The overall mean is total weight over total heads, not a mean of means: 3 heads with 750
// kg and 1 head with 270 kg give 1020 / 4 = 255.00, whereas averaging 250 and 270 would give 260.
// Grouping leaves no species with zero heads, so the divisions have a divisor.
constexpr platform::TextConstant kResumo2 = uR"SQL(WITH /*PRG# 3362*/ %1
SELECT p.descricao_especie, count(*) AS quantidade, sum(p.total) AS peso,
       round(sum(p.total) / count(*), 2) AS media,
       sum(count(*)) OVER () AS quantidade_total, sum(sum(p.total)) OVER () AS peso_total,
       round(sum(sum(p.total)) OVER () / sum(count(*)) OVER (), 2) AS media_total
  FROM pesagens p
 GROUP BY p.ordem_especie, p.descricao_especie, p.id_especie_gado
 ORDER BY p.ordem_especie, p.descricao_especie)SQL";

// The display formats (the library runs no code at load: texts are made where they are used).
QString kPeso()
{
    // Weights of the carcass lines and their totals: two fixed decimals, and a zero before the
    // point for values below 1.
    return QStringLiteral("##,###,##0.00");
}
QString kQuantidade()
{
    // Heads need one decimal because a side of a split carcass counts as 0.5; the part after the
    // semicolon formats negatives.
    return QStringLiteral("#,0.0;-#,0.0");
}
QString kMedia()
{
    // Serves the kilograms of both summaries as well as their means.
    return QStringLiteral("#,0.00;-#,0.00");
}

// The columns of the carcass lines: left edge and width (mm).
struct Coluna {
    // Kept as one value so that a heading and the field below it take their position from the same
    // place.
    double x, w;
};
// The last column ends at 185 + 12.3 = 197.3 mm, which is the A4 width of 210 less two margins of
// 6.35. Headings, carcass fields and totals all use these constants, so a column moves as a whole,
// but a wider margin or column has to be made up elsewhere in the row.
constexpr Coluna kCategoria{0, 40}, kCG{40, 30}, kBanda1{70, 18}, kKilos1{88, 20}, kBanda2{110, 18}, kKilos2{128, 20},
    kTotal{150, 21}, kDesde{172, 12}, kAte{185, 12.3};

// A text over the weighings that `onde` picks.
QString sobre(const QString &texto, const QString &onde)
{
    // The condition goes into kPesagens first and the finished CTE then goes into the text. Each
    // arg call therefore meets a single placeholder, %1, and a new text or condition must bring no
    // other % followed by a digit, or the substitution would touch it.
    return texto.arg(QString(kPesagens).arg(onde));
}

} // namespace

// The six static methods are the three texts crossed with the two lot conditions. The constructor
// uses the three of its Alcance, and being static they can also be registered at the end without a
// report object. A change to kPesagens reaches all six.
QString TRelatorioRomaneioAbate::SqlRomaneioAbate()
{
    return sobre(kRomaneioAbate, kDoLote);
}
QString TRelatorioRomaneioAbate::SqlResumo()
{
    return sobre(kResumo, kDoLote);
}
QString TRelatorioRomaneioAbate::SqlResumo2()
{
    return sobre(kResumo2, kDoLote);
}
QString TRelatorioRomaneioAbate::SqlRomaneioAbateOrdem()
{
    return sobre(kRomaneioAbate, kDosLotesDaOrdem);
}
QString TRelatorioRomaneioAbate::SqlResumoOrdem()
{
    return sobre(kResumo, kDosLotesDaOrdem);
}
QString TRelatorioRomaneioAbate::SqlResumo2Ordem()
{
    return sobre(kResumo2, kDosLotesDaOrdem);
}

// Builds the queries and the whole band layout once and opens nothing; data arrives later through
// Abre or AbreOrdem. The Alcance is fixed here because it decides which parameters the SQL texts
// contain, so an object made for one lot cannot be switched to an order afterwards. Queries and
// report are created with this object as their owner.
TRelatorioRomaneioAbate::TRelatorioRomaneioAbate(QObject *owner, Alcance alcance) : QObject(owner)
{
    const bool ordem = alcance == Alcance::LotesDaOrdem;
    setObjectName(QStringLiteral("RelatorioRomaneioAbate"));
    // The object name given here matches the member that holds the query.
    const auto consulta = [this](const char *nome, const QString &sql) {
        auto *q = new Query(this);
        q->setObjectName(QString::fromLatin1(nome));
        q->setSql(sql);
        return q;
    };
    // The queries come before the report because the bands, sub-reports and handlers below store
    // these pointers.
    Q_RomaneioAbate = consulta("Q_RomaneioAbate", ordem ? SqlRomaneioAbateOrdem() : SqlRomaneioAbate());
    Q_ResumoRomaneioAbate = consulta("Q_ResumoRomaneioAbate", ordem ? SqlResumoOrdem() : SqlResumo());
    Q_ResumoRomaneioAbate2 = consulta("Q_ResumoRomaneioAbate2", ordem ? SqlResumo2Ordem() : SqlResumo2());
    // The summaries cover the carcasses of the list.
    const QStringList parametros =
        ordem ? QStringList{QStringLiteral("ID_ORDEM_COMPRA_GADO"), QStringLiteral("FILTRA_LOTE_ABATE")}
              : QStringList{QStringLiteral("ID_LOTE_ABATE")};
    // Runs at each opening of the main query and passes its parameters on, so the summaries cannot
    // show another lot than the list. They are closed first so that the new values take effect on
    // reopening. The parameter names are captured by value because the handler outlives the
    // constructor, and they must be those of the chosen lot condition: a name missing from the SQL
    // has no parameter to copy.
    Q_RomaneioAbate->afterOpen = [this, parametros](platform::db::Dataset &) {
        for (Query *q : {Q_ResumoRomaneioAbate, Q_ResumoRomaneioAbate2}) {
            q->close();
            for (const QString &p : parametros)
                q->paramByName(p).setAsInteger(Q_RomaneioAbate->paramByName(p).asInteger());
            q->open();
        }
    };
    const QString tituloRelatorio = ordem ? QStringLiteral("Romaneo de Faena") : QStringLiteral("Romaneio de Abate");

    auto *r = rbRelatorioRomaneioAbate = new Report(this, QStringLiteral("rbRelatorioRomaneioAbate"));
    r->title = tituloRelatorio;
    r->page.setMargins(6.35);
    r->dataset = Q_RomaneioAbate;
    const double largura = r->page.printableWidth();
    // A local pointer that the PESO_FINAL handler further down captures by value, so it stays
    // usable after the constructor returns.
    Query *m = Q_RomaneioAbate;

    // Page header: logo, title, the lot's labels in two columns and the column headings.
    Band *h = r->addBand(BandType::PageHeader, QStringLiteral("ppHeaderBand1"), 55);
    auto *logo = h->add<Image>(QStringLiteral("ppImage1"));
    logo->setGeometry(0, 0, 45, 16);
    logo->stretch = true;
    logo->keepAspect = true;
    // Each page header receives the company logo, read once per layout of the report.
    h->beforePrint = [this, logo](Band &) { logo->picture = m_logotipo; };
    rotulo(h, QStringLiteral("ppLabelTitulo"), tituloRelatorio, 60, 3, largura - 60,
           {16, true, false, Qt::AlignRight, 8});
    regua(h, QStringLiteral("ppLine1"), 0, 17, largura);
    const Estilo rotuloItalico{8, false, true, Qt::AlignRight};
    // Each row makes a label and a field, and the field name also ends both object names
    // (ppLabelCIDADE, ppDBTextCIDADE). Left and right tables share those prefixes, so a field
    // listed twice would give two items the same name. The labels hold accents and are read as
    // UTF-8; the field names are plain ASCII.
    const struct {
        const char *rotulo, *campo, *formato;
    } esquerda[] = {{"Pecuarista:", "PECUARISTA", ""},
                    {"Propriedade:", "PROPRIEDADE", ""},
                    {"Endereço:", "ENDERECO", ""},
                    {"Cidade:", "CIDADE", ""},
                    {"Quantidade:", "QUANTIDADE_CABECA", ""}},
      direita[] = {{"Lote:", "NUMERO_LOTE", ""},
                   {"Curral:", "CURRAL", ""},
                   {"OC:", "ID_ORDEM_COMPRA_GADO", ""},
                   {"Moeda:", "MOEDA", ""},
                   {"Data de Abate:", "DATA_ABATE", "dd/mm/yyyy"},
                   {"Estabelecimento:", "ESTABELECIMENTO", ""}};
    // Rows are 4.5 mm apart. The left column's five rows start at 19 to 37 mm and the right
    // column's six at 19 to 41.5, which leaves room above the rule at 47. A seventh row would
    // start at 46 and run into it.
    double y = 19;
    for (const auto &c : esquerda) {
        rotulo(h, QStringLiteral("ppLabel") + QLatin1String(c.campo), QString::fromUtf8(c.rotulo), 0, y, 24,
               rotuloItalico);
        campo(h, QStringLiteral("ppDBText") + QLatin1String(c.campo), QLatin1String(c.campo), 26, y, 100);
        y += 4.5;
    }
    // Back to the top row for the right-hand column.
    y = 19;
    for (const auto &c : direita) {
        rotulo(h, QStringLiteral("ppLabel") + QLatin1String(c.campo), QString::fromUtf8(c.rotulo), 128, y, 28,
               rotuloItalico);
        // The value takes all the width from 158 mm to the right margin, since names such as the
        // establishment's vary in length.
        campo(h, QStringLiteral("ppDBText") + QLatin1String(c.campo), QLatin1String(c.campo), 158, y, largura - 158, {},
              QLatin1String(c.formato));
        y += 4.5;
    }
    regua(h, QStringLiteral("ppLine2"), 0, 47, largura);
    const Estilo titulo{8, true, false, Qt::AlignHCenter};
    const Estilo tituloDireita{8, true, false, Qt::AlignRight};
    const struct {
        const char *texto;
        Coluna c;
        bool direita;
    } titulos[] = {{"Categoria", kCategoria, false},
                   {"CG", kCG, false},
                   {"Banda Um", kBanda1, false},
                   {"Kilos", kKilos1, true},
                   {"Banda Dois", kBanda2, false},
                   {"Kilos", kKilos2, true},
                   {"Total", kTotal, true},
                   {"Desde", kDesde, true},
                   {"Até", kAte, true}};
    // Headings are named by a running number because the text "Kilos" occurs twice. The counter is
    // set back to 0 for each of the two summary tables below.
    int n = 0;
    for (const auto &t : titulos)
        rotulo(h, QStringLiteral("ppLabelColuna%1").arg(++n), QString::fromUtf8(t.texto), t.c.x, 48.5, t.c.w,
               t.direita ? tituloDireita : titulo);
    regua(h, QStringLiteral("ppLine3"), 0, 53.5, largura);

    // A line per carcass.
    Band *d = r->addBand(BandType::Detail, QStringLiteral("ppDetailBand1"), 4);
    const Estilo centro{8, false, false, Qt::AlignHCenter};
    const Estilo direita8{8, false, false, Qt::AlignRight};
    campo(d, QStringLiteral("ppDBTextEspecie"), QStringLiteral("DESCRICAO_ESPECIE"), kCategoria.x, 0, kCategoria.w,
          centro);
    // The accented name has to match the quoted alias in kRomaneioAbate letter for letter. The
    // class summary's query uses the unaccented TIPIFICACAO instead, so the two are not
    // interchangeable.
    campo(d, QStringLiteral("ppDBTextTipificacao"), QStringLiteral("TIPIFICAÇÃO"), kCG.x, 0, kCG.w, centro);
    campo(d, QStringLiteral("ppDBTextBanda1"), QStringLiteral("SEQBANDA1"), kBanda1.x, 0, kBanda1.w, centro);
    campo(d, QStringLiteral("ppDBTextPeso"), QStringLiteral("PESO"), kKilos1.x, 0, kKilos1.w, direita8, kPeso());
    campo(d, QStringLiteral("ppDBTextBanda2"), QStringLiteral("SEQBANDA2"), kBanda2.x, 0, kBanda2.w, centro);
    campo(d, QStringLiteral("ppDBTextPeso2"), QStringLiteral("PESO2"), kKilos2.x, 0, kKilos2.w, direita8, kPeso());
    campo(d, QStringLiteral("ppDBTextTotal"), QStringLiteral("TOTAL"), kTotal.x, 0, kTotal.w, direita8, kPeso());
    campo(d, QStringLiteral("ppDBTextDesde"), QStringLiteral("PESO_INICIAL"), kDesde.x, 0, kDesde.w, direita8,
          QStringLiteral("#0.00"));
    auto *ate = campo(d, QStringLiteral("ppDBTextAte"), QStringLiteral("PESO_FINAL"), kAte.x, 0, kAte.w, direita8,
                      QStringLiteral("#0.00"));
    // A class without upper bound (above 999.98) reads 0: a dash.
    ate->onGetText = [m](QString &t) {
        // Looks at the field's value and not at the formatted text, so the mask can change without
        // breaking the test. A limit of 999.99 becomes 0 in the query and prints the dash, while
        // 999.98 is still printed as a number; a stored limit of 0 prints the dash too.
        if (m->fieldByName(QStringLiteral("PESO_FINAL")).asDecimal().isZero())
            t = QStringLiteral("  -    ");
    };

    // Summary: the totals, the class summary by species and the species summary.
    Band *s = r->addBand(BandType::Summary, QStringLiteral("ppSummaryBand1"), 34);
    regua(s, QStringLiteral("ppLine4"), 0, 0.5, largura);
    rotulo(s, QStringLiteral("ppLabelTotal"), QStringLiteral("TOTAL"), kCategoria.x, 1.5, kCategoria.w,
           {8, true, false, Qt::AlignHCenter});
    const Estilo totalNegrito{8, true, false, Qt::AlignRight};
    // The totals start 4 mm further left than their column and are 4 mm wider, to fit longer
    // numbers while the right edge stays aligned: 84 + 24 and 88 + 20 both end at 108. The values
    // are the main query's window sums, the same on every row.
    campo(s, QStringLiteral("ppDBTextPesoTotal1"), QStringLiteral("PESO_TOTAL1"), kKilos1.x - 4, 1.5, kKilos1.w + 4,
          totalNegrito, kPeso());
    campo(s, QStringLiteral("ppDBTextPesoTotal2"), QStringLiteral("PESO_TOTAL2"), kKilos2.x - 4, 1.5, kKilos2.w + 4,
          totalNegrito, kPeso());
    campo(s, QStringLiteral("ppDBTextTotalGeral"), QStringLiteral("TOTAL_GERAL"), kTotal.x - 4, 1.5, kTotal.w + 4,
          totalNegrito, kPeso());
    regua(s, QStringLiteral("ppLine5"), 0, 6, largura);

    // The class summary: a group per species, kept on one page, with the species' figures.
    auto *sub1 = s->add<SubReport>(QStringLiteral("ppSubReportClassificacao"));
    sub1->setGeometry(0, 8, largura, 10);
    // The child report walks its own dataset, independent of the carcass lines. That query is
    // opened by the main query's afterOpen, so the main one must have been opened before the
    // report is generated.
    Report &c = sub1->childReport();
    c.dataset = Q_ResumoRomaneioAbate;
    Query *q1 = Q_ResumoRomaneioAbate;
    // Separate columns for this table, ending at 197 mm and so just inside the printable width.
    const Coluna cEspecie{0, 40}, cCG{40, 30}, cClasse{70, 45}, cQtd{115, 25}, cPeso{140, 30}, cMedia{170, 27};
    Band *ct = c.addBand(BandType::Title, QStringLiteral("ppTitleBandClassificacao"), 12);
    rotulo(ct, QStringLiteral("ppLabelTotalGeral"), QStringLiteral("Total Geral"), 0, 0.5, 60, {9, true});
    const struct {
        const char *texto;
        Coluna c;
        Qt::Alignment a;
    } ctitulos[] = {{"Espécie", cEspecie, Qt::AlignLeft},
                    {"CG", cCG, Qt::AlignHCenter},
                    {"Classificação Kg", cClasse, Qt::AlignLeft},
                    {"Quantidade", cQtd, Qt::AlignRight},
                    {"Peso", cPeso, Qt::AlignRight},
                    {"Média", cMedia, Qt::AlignRight}};
    n = 0;
    for (const auto &t : ctitulos)
        rotulo(ct, QStringLiteral("ppLabelClasse%1").arg(++n), QString::fromUtf8(t.texto), t.c.x, 6, t.c.w,
               {8, true, false, t.a});
    regua(ct, QStringLiteral("ppLineClasse"), 0, 11, largura);
    // A group ends when the species name changes, so it relies on the query's order by species:
    // with rows of one species scattered, its footer would print several times.
    Group *g = c.addGroup(QStringLiteral("ppGroupEspecie"), QStringLiteral("DESCRICAO_ESPECIE"));
    g->keepTogether = true;
    Band *cd = c.addBand(BandType::Detail, QStringLiteral("ppDetailClasse"), 4);
    const Estilo normal{};
    // The fields of both sub-reports name their query explicitly, q1 here and q2 below. PESO and
    // DESCRICAO_ESPECIE exist in the main query too, so the right source matters.
    campo(cd, QStringLiteral("ppDBTextClasseEspecie"), QStringLiteral("DESCRICAO_ESPECIE"), cEspecie.x, 0, cEspecie.w,
          normal, {}, q1);
    campo(cd, QStringLiteral("ppDBTextClasseCG"), QStringLiteral("TIPIFICACAO"), cCG.x, 0, cCG.w, centro, {}, q1);
    campo(cd, QStringLiteral("ppDBTextClasse"), QStringLiteral("CLASSIFICACAO"), cClasse.x, 0, cClasse.w, normal, {},
          q1);
    campo(cd, QStringLiteral("ppDBTextClasseQtd"), QStringLiteral("QUANTIDADE"), cQtd.x, 0, cQtd.w, direita8,
          kQuantidade(), q1);
    campo(cd, QStringLiteral("ppDBTextClassePeso"), QStringLiteral("PESO"), cPeso.x, 0, cPeso.w, direita8, kMedia(),
          q1);
    campo(cd, QStringLiteral("ppDBTextClasseMedia"), QStringLiteral("MEDIA"), cMedia.x, 0, cMedia.w, direita8, kMedia(),
          q1);
    // The species figures are read from the current row and not added up from the lines above, and
    // the two can differ when sides are split. A carcass with 130 kg and 128 kg whose side B has
    // no typification appears in the lines as 0.5 head, 130 kg and mean 130 / 0.5 = 260, but in
    // the footer as 1 head and 258 kg.
    Band *cf = g->footer();
    cf->height = 7;
    // The rule covers only the three columns that have a total, from the quantity to the right
    // margin.
    regua(cf, QStringLiteral("ppLineEspecie"), cQtd.x, 0.5, largura - cQtd.x);
    campo(cf, QStringLiteral("ppDBTextQtdEspecie"), QStringLiteral("QUANTIDADE_ESPECIE"), cQtd.x, 1.5, cQtd.w,
          totalNegrito, kQuantidade(), q1);
    campo(cf, QStringLiteral("ppDBTextPesoEspecie"), QStringLiteral("PESO_ESPECIE"), cPeso.x, 1.5, cPeso.w,
          totalNegrito, kMedia(), q1);
    campo(cf, QStringLiteral("ppDBTextMediaEspecie"), QStringLiteral("MEDIA_ESPECIE"), cMedia.x, 1.5, cMedia.w,
          totalNegrito, kMedia(), q1);

    // The species summary with the lot's totals.
    auto *sub2 = s->add<SubReport>(QStringLiteral("ppSubReportEspecie"));
    sub2->setGeometry(0, 20, largura, 10);
    Report &e = sub2->childReport();
    e.dataset = Q_ResumoRomaneioAbate2;
    Query *q2 = Q_ResumoRomaneioAbate2;
    // A narrower table than the class summary: it has no typification or class and ends at 165 mm.
    const Coluna eEspecie{0, 60}, eQtd{60, 30}, ePeso{90, 40}, eMedia{130, 35};
    Band *et = e.addBand(BandType::Title, QStringLiteral("ppTitleBandEspecie"), 7);
    const struct {
        const char *texto;
        Coluna c;
        Qt::Alignment a;
    } etitulos[] = {{"Espécie", eEspecie, Qt::AlignLeft},
                    {"Quantidade", eQtd, Qt::AlignRight},
                    {"Peso", ePeso, Qt::AlignRight},
                    {"Média", eMedia, Qt::AlignRight}};
    n = 0;
    for (const auto &t : etitulos)
        rotulo(et, QStringLiteral("ppLabelEspecie%1").arg(++n), QString::fromUtf8(t.texto), t.c.x, 1, t.c.w,
               {8, true, false, t.a});
    regua(et, QStringLiteral("ppLineEspecieTitulo"), 0, 6, largura);
    Band *ed = e.addBand(BandType::Detail, QStringLiteral("ppDetailEspecie"), 4);
    campo(ed, QStringLiteral("ppDBTextEspecieDescricao"), QStringLiteral("DESCRICAO_ESPECIE"), eEspecie.x, 0,
          eEspecie.w, normal, {}, q2);
    // Needs no mask: this query counts whole carcasses, without the halves of the class summary.
    campo(ed, QStringLiteral("ppDBTextEspecieQtd"), QStringLiteral("QUANTIDADE"), eQtd.x, 0, eQtd.w, direita8, {}, q2);
    campo(ed, QStringLiteral("ppDBTextEspeciePeso"), QStringLiteral("PESO"), ePeso.x, 0, ePeso.w, direita8, kMedia(),
          q2);
    campo(ed, QStringLiteral("ppDBTextEspecieMedia"), QStringLiteral("MEDIA"), eMedia.x, 0, eMedia.w, direita8,
          kMedia(), q2);
    Band *es = e.addBand(BandType::Summary, QStringLiteral("ppSummaryEspecie"), 8);
    regua(es, QStringLiteral("ppLineEspecieTotal"), 0, 0.5, largura);
    rotulo(es, QStringLiteral("ppLabelQuantidadeAnimais"), QStringLiteral("Quantidade de Animais"), 0, 1.5, 40,
           {8, true});
    // This and the two totals after it are window columns of q2, equal on each of its rows, so the
    // band adds up nothing itself.
    campo(es, QStringLiteral("ppDBTextQuantidadeTotal"), QStringLiteral("QUANTIDADE_TOTAL"), 40, 1.5, 18,
          {8, true, false, Qt::AlignRight}, {}, q2);
    rotulo(es, QStringLiteral("ppLabelTotalPeso"), QStringLiteral("Total"), 70, 1.5, 15,
           {8, true, false, Qt::AlignRight});
    campo(es, QStringLiteral("ppDBTextPesoTotal"), QStringLiteral("PESO_TOTAL"), 86, 1.5, 32,
          {8, true, false, Qt::AlignRight}, kMedia(), q2);
    rotulo(es, QStringLiteral("ppLabelKg1"), QStringLiteral("Kg"), 119, 1.5, 8, {8, true});
    campo(es, QStringLiteral("ppDBTextMediaTotal"), QStringLiteral("MEDIA_TOTAL"), 130, 1.5, 28,
          {8, true, false, Qt::AlignRight}, kMedia(), q2);
    rotulo(es, QStringLiteral("ppLabelKg2"), QStringLiteral("Kg"), 159, 1.5, 8, {8, true});
    regua(es, QStringLiteral("ppLineEspecieFim"), 0, 7, largura);

    // Page footer: the system, the user, the printing moment and page n of m.
    Band *f = r->addBand(BandType::PageFooter, QStringLiteral("ppFooterBand1"), 7);
    regua(f, QStringLiteral("ppLineRodape"), 0, 0.5, largura);
    rotulo(f, QStringLiteral("ppLabelSistema"), QStringLiteral("Morlenta - Sistemas Corporativos"), 0, 1.5, 55, {9});
    // Left empty here and filled by the report's beforePrint, which keeps this pointer.
    auto *usuario = rotulo(f, QStringLiteral("ppLabelUsuario"), QString(), 56, 1.5, 50, {9});
    rotulo(f, QStringLiteral("ppLabelEmissao"), QStringLiteral("Emissão:"), 108, 1.5, 15, {10});
    auto *quando = f->add<SystemData>(QStringLiteral("ppSystemVariableEmissao"), SystemData::DateTime);
    // In this mask MM is the month and mm the minutes, whereas the DATA_ABATE mask in the header
    // writes the month as mm; do not copy one to the other.
    quando->displayFormat = QStringLiteral("dd/MM/yyyy HH:mm");
    quando->setGeometry(124, 1.5, 35, 4.5);
    quando->font.setPointSizeF(10);
    auto *pagina = f->add<SystemData>(QStringLiteral("ppSystemVariablePagina"), SystemData::PageNofM);
    // %1 is the page and %2 the page count, which is known only after the whole report has been
    // laid out.
    pagina->displayFormat = QStringLiteral("Página %1 de %2");
    pagina->setGeometry(largura - 36, 1.5, 36, 4.5);
    pagina->font.setPointSizeF(8);
    pagina->alignment = Qt::AlignRight | Qt::AlignTop;
    // User and logo are fetched when the report is generated, not when it is built, so a report
    // object kept for a while shows the current ones. The logo is held in m_logotipo for the page
    // headers to reuse, which spares a read per page.
    r->beforePrint = [this, usuario](Report &) {
        usuario->text = QStringLiteral("Usuário: ") + UsuarioBanco();
        m_logotipo = LogotipoEmpresa();
    };
}

// Closes before setting the parameter so that a second call with another lot really runs again.
// When open returns, afterOpen has already refreshed the summaries. Needs an object of
// Alcance::Lote, the one whose SQL has ID_LOTE_ABATE.
bool TRelatorioRomaneioAbate::Abre(platform::Id idLoteAbate)
{
    Q_RomaneioAbate->close();
    Q_RomaneioAbate->paramByName(QStringLiteral("ID_LOTE_ABATE")).setAsInteger(idLoteAbate);
    Q_RomaneioAbate->open();
    // Also false for a lot that has weighings but none with species, class, quality and
    // typification, because kPesagens joins all of these strictly.
    return !Q_RomaneioAbate->isEmpty();
}

// Needs an object built with Alcance::LotesDaOrdem. With filtraLotes the caller must have filled
// key list 1 beforehand; an empty list leaves no carcass and the result is false.
bool TRelatorioRomaneioAbate::AbreOrdem(platform::Id idOrdemCompra, bool filtraLotes)
{
    Q_RomaneioAbate->close();
    Q_RomaneioAbate->paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setAsInteger(idOrdemCompra);
    Q_RomaneioAbate->paramByName(QStringLiteral("FILTRA_LOTE_ABATE")).setAsInteger(filtraLotes ? 1 : 0);
    Q_RomaneioAbate->open();
    return !Q_RomaneioAbate->isEmpty();
}

// Takes the default Alcance, one lot, so the result goes with AbreRomaneioAbate and not with an
// order. A caller passing a null dono has to delete it.
TRelatorioRomaneioAbate *CriaRelatorioRomaneioAbate(QObject *dono)
{
    return new TRelatorioRomaneioAbate(dono);
}

bool AbreRomaneioAbate(TRelatorioRomaneioAbate &relatorio, platform::Id idLoteAbate)
{
    return relatorio.Abre(idLoteAbate);
}

// The reference belongs to relatorio and lasts only as long as it does.
platform::report::Report &RelatorioDoRomaneioAbate(TRelatorioRomaneioAbate &relatorio)
{
    return *relatorio.rbRelatorioRomaneioAbate;
}

// Uses a report of its own on the stack, so nothing remains after the call and an open preview is
// not disturbed. Without carcasses it returns false before generating, and arquivo is not touched;
// the caller can then leave out the attachment.
bool GravaRomaneioAbateOrdemPDF(platform::Id idOrdemCompra, bool filtraLotes, const QString &arquivo)
{
    TRelatorioRomaneioAbate relatorio(nullptr, TRelatorioRomaneioAbate::Alcance::LotesDaOrdem);
    if (!relatorio.AbreOrdem(idOrdemCompra, filtraLotes))
        return false;
    platform::report::writePdf(relatorio.rbRelatorioRomaneioAbate->generate(), arquivo);
    return true;
}

// Pairs each text's name with the method that builds it, so the SQL is composed only when asked
// for. A new Sql method needs its own entry here.
ZORVA_SQL_UNIT({"TRelatorioRomaneioAbate::SqlRomaneioAbate", &TRelatorioRomaneioAbate::SqlRomaneioAbate},
               {"TRelatorioRomaneioAbate::SqlResumo", &TRelatorioRomaneioAbate::SqlResumo},
               {"TRelatorioRomaneioAbate::SqlResumo2", &TRelatorioRomaneioAbate::SqlResumo2},
               {"TRelatorioRomaneioAbate::SqlRomaneioAbateOrdem", &TRelatorioRomaneioAbate::SqlRomaneioAbateOrdem},
               {"TRelatorioRomaneioAbate::SqlResumoOrdem", &TRelatorioRomaneioAbate::SqlResumoOrdem},
               {"TRelatorioRomaneioAbate::SqlResumo2Ordem", &TRelatorioRomaneioAbate::SqlResumo2Ordem});
