/*
 * Builds the slaughter slip of one lot as a banded report and shows it in the preview window. The
 * constructor creates four queries and lays out the bands over them without opening anything;
 * AbreConsultas later gives the queries the same lot id and opens them. The main query returns one
 * row per carcass and repeats the lot's header and totals on it, so the title, detail and summary
 * bands share a single dataset. The other three queries feed the sub-lists of the summary, which
 * subLista builds from column tables. Texts that depend on the data or the session are filled by
 * beforePrint hooks.
 */
#include "U_OrdemCompraDetalheRomaneioAbate.h"

#include "Pesagem.h"
#include "U_Preview.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "report/BandItems.h"
#include "report/Report.h"
#include "ui/Form.h"

#include <QScopeGuard>

#include <cmath>

using namespace platform::report;
using namespace platform::report::items;
using platform::db::Query;

// Set only while VisualizaRomaneioAbateLayoutN runs, and null otherwise.
TF_OrdemCompraDetalheRomaneioAbate *F_OrdemCompraDetalheRomaneioAbate = nullptr;

namespace {

// A percentage with two decimals and the plant's decimal comma, " %" after it.
#define ZORVA_PERCENTUAL(x) "replace(to_char(round(" x ", 2), 'FM999999990.00'), '.', ',') || ' %'"

// `lote` gives the header values, `registros` one row per carcass, and `somas` adds lot totals
// with window functions, so that no row is collapsed. The inner joins mean that a carcass without
// an age, typing, destination, weighing class or quality does not appear and is not counted;
// chamber and scale data are optional. Peso_carcaca adds both sides and takes a null one as 0.
// Cabecas counts the rows themselves, so it is at least 1 wherever it divides.
constexpr platform::TextConstant kRelatorio = uR"SQL(WITH /*PRG# 3362*/ lote AS (
  SELECT l.id_lote_abate, l.id_ordem_compra_gado, l.data AS data_abate, l.sequencia, l.numero_lote,
         to_char(f.id_entidade, 'FM00000000') AS codigo_fornecedor,
         to_char(f.id_entidade, 'FM00000000') || ' - ' || f.nome AS nome_fornecedor,
         to_char(ass.id_entidade, 'FM00000000') AS codigo_assessor,
         to_char(ass.id_entidade, 'FM00000000') || ' - ' || ass.nome AS nome_assessor,
         substr(zorva_pec.pkg_lote_abate__propriedade_rural_lote(l.id_lote_abate), 1, 200) AS procedencia,
         zorva_pec.pkg_lote_abate__notas_fiscais(l.id_ordem_compra_gado) AS notas_produtor,
         zorva_pec.pkg_registro_abate__gta_lote_abate(l.id_ordem_compra_gado, l.id_lote_abate, 0) AS gtas,
         coalesce(l.peso_fazenda, 0) AS peso_fazenda
    FROM zorva_pec.lote_abate l
    JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = l.id_ordem_compra_gado
    JOIN zorva_ven.entidade f ON f.id_entidade = o.id_entidade_proprietario
    LEFT JOIN zorva_ven.entidade ass ON ass.id_entidade = o.id_entidade_acessor
   WHERE l.id_lote_abate = :ID_LOTE_ABATE),
registros AS (
  SELECT r.sequencia_abate, r.sexo,
         i.id_idade || ' - ' || i.descricao AS idade, tc.descricao AS tipificacao,
         q.id_qualidade_carcaca || ' - ' || q.descricao AS qualidade, k.descricao AS classificacao_pesagem,
         t.descricao AS destino, t.graxaria,
         EXISTS (SELECT FROM zorva_pec.registro_abate_ocorrencia ro
                  WHERE ro.id_registro_abate = r.id_registro_abate) AS tem_ocorrencia,
         cam.codigo_camara || ' - ' || cam.descricao AS camara,
         coalesce(c.peso1, 0) + coalesce(c.peso2, 0) AS peso_carcaca,
         b.balancao_lote_bruto, b.balancao_lote_liquido, coalesce(b.desconto_quilos_lote, 0) AS desconto_quilos_lote
    FROM zorva_pec.registro_abate r
    JOIN zorva_pec.carcaca_pesagem c ON c.id_carcaca_pesagem = r.id_carcaca_pesagem
    JOIN zorva_pec.idade i ON i.id_idade = r.id_idade
    JOIN zorva_pec.tipificacao_carcaca tc ON tc.id_tipificacao_carcaca = r.id_tipificacao_carcaca
    JOIN zorva_pec.tipificacao_gado t ON t.id_tipificacao_gado = r.id_tipificacao
    JOIN zorva_pec.classificacao_pesagem k ON k.id_classificacao_pesagem = c.id_classificacao_pesagem
    JOIN zorva_pec.qualidade_carcaca q ON q.id_qualidade_carcaca = r.id_qualidade
    LEFT JOIN zorva_pec.v_carcaca_pesagem_balancao b ON b.id_carcaca_pesagem = c.id_carcaca_pesagem
    LEFT JOIN zorva_mat.endereco_almoxarifado ea ON ea.id_endereco_almoxarifado = r.id_endereco_almoxarifado
    LEFT JOIN zorva_mat.camara cam ON cam.codigo_camara = ea.codigo_camara
   WHERE r.id_lote_abate = :ID_LOTE_ABATE),
somas AS (
  SELECT x.*,
         sum(x.peso_carcaca) OVER () AS peso_carcacas_liquido,
         sum(CASE WHEN x.graxaria IS NOT NULL AND x.graxaria <> 1 THEN x.peso_carcaca ELSE 0 END) OVER ()
           AS peso_carcacas_frigorifico,
         count(*) OVER () AS cabecas,
         lote.peso_fazenda - x.desconto_quilos_lote AS peso_propriedade_liquido
    FROM registros x CROSS JOIN lote)
SELECT lote.id_ordem_compra_gado, lote.data_abate, lote.sequencia, lote.numero_lote, lote.id_lote_abate,
       lote.codigo_fornecedor, lote.nome_fornecedor, lote.codigo_assessor, lote.nome_assessor,
       lote.procedencia, lote.notas_produtor, lote.gtas,
       s.sequencia_abate, CASE WHEN s.sexo = 'F' THEN 'FÊMEA' ELSE 'MACHO' END AS sexo, s.idade, s.tipificacao,
       s.qualidade, s.classificacao_pesagem, s.destino,
       CASE WHEN s.tem_ocorrencia THEN 'Sim' ELSE 'Não' END AS ocorrencia, s.camara, s.peso_carcaca,
       lote.peso_fazenda AS peso_propriedade_bruto, s.peso_propriedade_liquido,
       s.balancao_lote_bruto AS peso_frigorifico_bruto, s.balancao_lote_liquido AS peso_frigorifico_liquido,
       CASE WHEN lote.peso_fazenda > 0 THEN lote.peso_fazenda - coalesce(s.balancao_lote_bruto, 0) ELSE 0 END
         AS quebra,
       s.peso_carcacas_liquido, s.cabecas,
       CASE WHEN coalesce(s.balancao_lote_liquido, 0) > 0
            THEN )SQL" ZORVA_PERCENTUAL("s.peso_carcacas_frigorifico / s.balancao_lote_liquido * 100") uR"SQL(
            ELSE '0 %' END AS rendimento_frigorifico,
       CASE WHEN lote.peso_fazenda > 0 AND s.peso_propriedade_liquido <> 0
            THEN )SQL" ZORVA_PERCENTUAL("s.peso_carcacas_liquido / s.peso_propriedade_liquido * 100") uR"SQL(
            ELSE '0 %' END AS rendimento_propriedade,
       round(s.peso_propriedade_liquido / s.cabecas, 2) AS media_propriedade,
       round(s.balancao_lote_liquido / s.cabecas, 2) AS media_frigorifico,
       round(s.peso_carcacas_liquido / s.cabecas, 2) AS media_abate,
       round(CASE WHEN lote.peso_fazenda > 0 THEN lote.peso_fazenda - coalesce(s.balancao_lote_bruto, 0) ELSE 0 END
             / s.cabecas, 2) AS media_quebra,
       CASE WHEN lote.peso_fazenda > 0
            THEN )SQL" ZORVA_PERCENTUAL(
    "(lote.peso_fazenda - coalesce(s.balancao_lote_bruto, 0)) / lote.peso_fazenda * 100") uR"SQL(
            ELSE '0 %' END AS percentual_quebra
  FROM somas s
 CROSS JOIN lote
 ORDER BY s.sequencia_abate)SQL";

// Lists only occurrences whose type has a weight discount above 0. The column OCORRENCIA of the
// main list has no such condition, so a carcass can show "Sim" there and have no line here.
constexpr platform::TextConstant kOcorrencias = uR"SQL(SELECT /*PRG# 3362*/ r.sequencia_abate,
       e.descricao AS descricao_especie, tp.descricao AS tipo_ocorrencia, oq.codigo, ro.desconto_quilos
  FROM zorva_pec.registro_abate r
  JOIN zorva_pec.registro_abate_ocorrencia ro ON ro.id_registro_abate = r.id_registro_abate
  JOIN zorva_pec.ocorrencia_qualidade oq ON oq.id_ocorrencia_qualidade = ro.id_ocorrencia_qualidade
  JOIN zorva_pec.tipo_ocorrencia_qualidade tp ON tp.id_tipo_ocorrencia_qualidade = oq.id_tipo_ocorrencia_qualidade
  JOIN zorva_pec.carcaca_pesagem c ON c.id_carcaca_pesagem = r.id_carcaca_pesagem
  JOIN zorva_pec.especie_gado e ON e.id_especie_gado = c.id_especie_gado
 WHERE r.id_lote_abate = :ID_LOTE_ABATE
   AND oq.desconto_quilo > 0
 ORDER BY r.sequencia_abate, oq.codigo)SQL";

// Takes the price lines of type 'M' only. Age is joined optionally, so a line without one still
// prints, with an empty age. Within a species the lines follow the starting weight of their class,
// not its name.
constexpr platform::TextConstant kResumoAbate = uR"SQL(SELECT /*PRG# 3362*/ e.descricao AS descricao_especie,
       t.descricao AS destino, k.descricao AS classificacao, i.descricao AS idade, q.descricao AS qualidade,
       p.quantidade, p.peso_liquido
  FROM zorva_pec.lote_abate_preco p
  JOIN zorva_pec.classificacao_pesagem k ON k.id_classificacao_pesagem = p.id_classificacao_pesagem
  JOIN zorva_pec.especie_gado e ON e.id_especie_gado = k.id_especie_gado
  JOIN zorva_pec.tipificacao_gado t ON t.id_tipificacao_gado = p.id_tipificacao_gado
  JOIN zorva_pec.qualidade_carcaca q ON q.id_qualidade_carcaca = p.id_qualidade_carcaca
  LEFT JOIN zorva_pec.idade i ON i.id_idade = p.id_idade
 WHERE p.id_lote_abate = :ID_LOTE_ABATE
   AND p.tipo_peso = 'M'
 ORDER BY e.descricao, k.peso_inicial, t.descricao)SQL";

// Grouped by invoice species, unit price and destination, only when the company groups its
// items by unit price; the gross value by the kilogram or by the arroba of the purchase unit.
constexpr platform::TextConstant kNegociacao = uR"SQL(WITH /*PRG# 3362*/ ordem AS (
  SELECT o.id_ordem_compra_gado, o.peso_morto,
         CASE poc.unidade_compra WHEN 'K' THEN 'KG' WHEN 'A' THEN '@' ELSE poc.unidade_compra END AS unidade_compra,
         zorva_pec.pkg_parametros__aliquta_funrural_pecuarista(o.id_ordem_compra_gado) AS aliquota
    FROM zorva_pec.lote_abate l
    JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = l.id_ordem_compra_gado
    JOIN zorva_pec.parametros par ON par.codigo_empresa = o.codigo_empresa
    LEFT JOIN zorva_pec.parametro_ordem_compra_gado poc ON poc.codigo_empresa = o.codigo_empresa
   WHERE l.id_lote_abate = :ID_LOTE_ABATE
     AND par.agrupar_itens_valor_unitario = 1),
linhas AS (
  SELECT p.id_especie_gado_nota, e.descricao AS descricao_especie, t.descricao AS destino, p.valor_unitario,
         sum(p.quantidade) AS quantidade_cabeca, sum(p.peso) AS peso_bruto,
         sum(coalesce(p.desconto_peso, 0)) AS desconto_peso, sum(p.peso_liquido) AS peso_liquido,
         round(sum(p.valor_unitario * CASE WHEN ordem.unidade_compra = 'KG' THEN p.peso_liquido
                                           ELSE p.peso_liquido / 15 END), 2) AS valor_bruto,
         ordem.id_ordem_compra_gado, ordem.peso_morto, ordem.unidade_compra, ordem.aliquota
    FROM zorva_pec.lote_abate_preco p
    JOIN ordem ON true
    JOIN zorva_pec.especie_gado e ON e.id_especie_gado = p.id_especie_gado_nota
    JOIN zorva_pec.tipificacao_gado t ON t.id_tipificacao_gado = p.id_tipificacao_gado
   WHERE p.id_lote_abate = :ID_LOTE_ABATE
     AND p.peso > 0
     AND p.tipo_peso = CASE WHEN ordem.peso_morto = 1 THEN 'M' ELSE 'V' END
   GROUP BY p.id_especie_gado_nota, e.descricao, t.id_tipificacao_gado, t.descricao, p.valor_unitario,
            ordem.id_ordem_compra_gado, ordem.peso_morto, ordem.unidade_compra, ordem.aliquota)
SELECT 'Negociação ' || CASE WHEN x.peso_morto = 1 THEN 'Peso de Carcaça (Morto)' ELSE 'Peso Vivo' END
         AS descricao_negociacao,
       x.unidade_compra, x.descricao_especie, x.destino, x.quantidade_cabeca, x.peso_bruto, x.desconto_peso,
       x.peso_liquido, x.valor_unitario, x.valor_bruto,
       round(x.valor_bruto * x.aliquota / 100, 2) AS valor_funrural,
       x.quantidade_cabeca * f.valor AS valor_fundesa,
       'R$ ' || replace(to_char(f.valor, 'FM999999990.00'), '.', ',') AS fundesa_cabeca,
       replace(to_char(x.aliquota, 'FM999990.00'), '.', ',') || '%' AS aliquota_funrural,
       x.valor_bruto - round(x.valor_bruto * x.aliquota / 100, 2) - x.quantidade_cabeca * f.valor AS valor_liquido
  FROM linhas x
 CROSS JOIN LATERAL (SELECT zorva_pec.pkg_parametros__valor_fundesa_cabeca(x.id_ordem_compra_gado,
                                                                          x.id_especie_gado_nota) AS valor) f
 ORDER BY x.descricao_especie, x.destino, x.valor_unitario)SQL";

// The weights' display format (the library runs no code at load: texts are made where they are used).
QString kPeso()
{
    return QStringLiteral("#,##0.00");
}
// The 7 pt styles serve labels, headings and totals; the 6 pt ones serve the rows of the
// sub-lists, right-aligned for numbers.
constexpr Estilo k7{7};
constexpr Estilo k7Negrito{7, true};
constexpr Estilo k7NegritoDireita{7, true, false, Qt::AlignRight};
constexpr Estilo k6{6, false, false, Qt::AlignLeft, 3};
constexpr Estilo k6Direita{6, false, false, Qt::AlignRight, 3};

// One column of a sub-list. The same `x` and `w` place the heading, the row value and the total,
// so the three line up. `soma` adds a total in the footer, and `formato` applies to both value and
// total. The texts are held as bare pointers, which suits the literals passed here.
struct Coluna {
    const char *titulo, *campo;
    double x, w;
    bool direita;
    QString formato;
    bool soma;
};

// A sub-list of the summary, kept on one page: its title, headings, 6 pt rows and a bold line of
// totals; nothing prints for an empty list.
Report &subLista(Band *b, const QString &nome, double y, double largura, Query *ds, const QString &titulo,
                 const QList<Coluna> &colunas, Label **tituloLabel = nullptr)
{
    // Item names are built from `nome`, which therefore has to differ between the sub-lists; the
    // constructor also finds items of the negotiation list again by these names.
    auto *sub = b->add<SubReport>(QStringLiteral("ppSubReport") + nome);
    sub->setGeometry(0, y, largura, 4);
    Report &r = sub->childReport();
    r.dataset = ds;
    r.printIfEmpty = false;
    // GRUPO is the constant 1 that the Sql functions add to each row, so the whole list forms one
    // group. Its header thereby serves as the list's title and its footer as the line of totals,
    // and keepTogether holds the complete list on a page.
    Group *g = r.addGroup(QStringLiteral("ppGroup") + nome, QStringLiteral("GRUPO"));
    g->keepTogether = true;
    Band *h = g->header();
    h->height = 13;
    auto *t = rotulo(h, QStringLiteral("ppLabelTitulo") + nome, titulo, 0, 2, largura, {8, true});
    // Handed out for a title that is known only when the data is read, as in the negotiation list.
    if (tituloLabel)
        *tituloLabel = t;
    Band *d = r.addBand(BandType::Detail, QStringLiteral("ppDetail") + nome, 3);
    Band *f = g->footer();
    f->height = 5;
    regua(f, QStringLiteral("ppLineTotal") + nome, 0, 0.5, largura);
    int n = 0;
    for (const Coluna &c : colunas) {
        // Counts from 1 and moves with each column, summed or not, so the number in an item name
        // is the column's position in the table.
        ++n;
        rotulo(h, QStringLiteral("ppLabel%1%2").arg(nome).arg(n), QString::fromUtf8(c.titulo), c.x, 7, c.w,
               c.direita ? k7NegritoDireita : k7Negrito);
        campo(d, QStringLiteral("ppDBText%1%2").arg(nome).arg(n), QLatin1String(c.campo), c.x, 0, c.w,
              c.direita ? k6Direita : k6, c.formato, ds);
        if (c.soma) {
            auto *s = f->add<DBCalc>(QStringLiteral("ppDBCalc%1%2").arg(nome).arg(n), QLatin1String(c.campo));
            s->dataset = ds;
            s->displayFormat = c.formato;
            // Ties the total to the list's own group, the one whose footer it prints in.
            s->resetGroup = g;
            s->setGeometry(c.x, 1.2, c.w, 3.5);
            aplica(s, k7NegritoDireita);
        }
    }
    // At 12 of a header 13 high, just below the headings that start at 7. A caller that makes the
    // header taller has to move this rule as well.
    regua(h, QStringLiteral("ppLineTitulos") + nome, 0, 12, largura);
    return r;
}

} // namespace

QString TF_OrdemCompraDetalheRomaneioAbate::SqlRelatorio()
{
    return kRelatorio;
}
QString TF_OrdemCompraDetalheRomaneioAbate::SqlOcorrencias()
{
    // Wraps the statement to add the constant column GRUPO that subLista groups by. The main
    // report has no such group and uses its text unwrapped.
    return QStringLiteral("SELECT 1 AS grupo, x.* FROM (%1) x").arg(QString(kOcorrencias));
}
QString TF_OrdemCompraDetalheRomaneioAbate::SqlResumoAbate()
{
    return QStringLiteral("SELECT 1 AS grupo, x.* FROM (%1) x").arg(QString(kResumoAbate));
}
// The price applies to kilograms when the unit is 'KG' and otherwise to the net weight divided by
// 15. With 300 kg at 20,00 per arroba: 300 / 15 * 20 = 400,00 gross. A rate of 1,5 gives 6,00 of
// Funrural, and one head at 2,00 of Fundesa leaves 392,00 net. Weight lines of type 'M' or 'V' are
// taken according to the order's peso_morto. If the company does not group by unit price, `ordem`
// is empty, no row results and the sub-list does not print.
QString TF_OrdemCompraDetalheRomaneioAbate::SqlNegociacao()
{
    return QStringLiteral("SELECT 1 AS grupo, x.* FROM (%1) x").arg(QString(kNegociacao));
}

TF_OrdemCompraDetalheRomaneioAbate::TF_OrdemCompraDetalheRomaneioAbate(QWidget *AOwner)
    : TF_Print_Form5(AOwner, QStringLiteral("F_OrdemCompraDetalheRomaneioAbate"))
{
    setCaption(QStringLiteral("Romaneio Abate"));
    // The queries are children of the form and are released with it. They stay closed here,
    // because the lot is not known yet.
    const auto consulta = [this](const char *nome, const QString &sql) {
        auto *q = new Query(this);
        q->setObjectName(QString::fromLatin1(nome));
        q->setSql(sql);
        return q;
    };
    QRelatorio = consulta("QRelatorio", SqlRelatorio());
    Q_Ocorrencias = consulta("Q_Ocorrencias", SqlOcorrencias());
    Q_ResumoAbate = consulta("Q_ResumoAbate", SqlResumoAbate());
    Q_Negociacao = consulta("Q_Negociacao", SqlNegociacao());

    auto *r = ppReport = new Report(this, QStringLiteral("ppReport"));
    r->title = QStringLiteral("Romaneio Abate");
    r->page.setMargins(6.35);
    r->dataset = QRelatorio;
    // The rightmost columns take their width from this value, so they end at the right margin
    // whatever the page's printable width is.
    const double largura = r->page.printableWidth();

    // Title band, on the first page only, with the column headings.
    Band *t = r->addBand(BandType::Title, QStringLiteral("ppTitleBand1"), 54);
    // Only the frame is placed here; the picture is set in the report's beforePrint. The logo is
    // scaled to fit the frame without distortion.
    auto *logo = t->add<Image>(QStringLiteral("ppImage1"));
    logo->setGeometry(0, 0, 45, 16);
    logo->stretch = true;
    logo->keepAspect = true;
    rotulo(t, QStringLiteral("ppLabelTitulo"), QStringLiteral("Romaneio Abate"), 60, 3, largura - 60,
           {16, true, false, Qt::AlignRight, 8});
    // A label is 25 wide and its value starts 26 after the label's left edge. For the right-hand
    // block that is 75 + 26 = 101, hence the width of largura - 101, which ends the value at the
    // margin.
    const struct {
        const char *rotulo, *campo, *formato;
        double x, y, w;
    } cabecalho[] = {{"Data Abate", "DATA_ABATE", "dd/mm/yyyy", 0, 19, 50},
                     {"Ordem de Compra", "ID_ORDEM_COMPRA_GADO", "", 0, 23, 50},
                     {"Lote", "NUMERO_LOTE", "", 0, 27, 50},
                     {"Sequência", "SEQUENCIA", "", 0, 31, 50},
                     {"Fornecedor", "NOME_FORNECEDOR", "", 75, 19, largura - 101},
                     {"Município", "PROCEDENCIA", "", 75, 23, largura - 101},
                     {"Assessor Pecuário", "NOME_ASSESSOR", "", 75, 27, largura - 101},
                     {"NF Produtor", "NOTAS_PRODUTOR", "", 75, 31, largura - 101},
                     {"GTA", "GTAS", "", 75, 35, largura - 101}};
    for (const auto &c : cabecalho) {
        rotulo(t, QStringLiteral("ppLabel") + QLatin1String(c.campo), QString::fromUtf8(c.rotulo), c.x, c.y, 25,
               k7Negrito);
        campo(t, QStringLiteral("ppDBText") + QLatin1String(c.campo), QLatin1String(c.campo), c.x + 26, c.y, c.w, k7,
              QLatin1String(c.formato));
    }
    // One table for headings and values: each entry gives a label in the title band and a field in
    // the detail band at the same position and alignment. The field name is also part of the item
    // name, so a field can be listed only once.
    const struct {
        const char *titulo, *campo;
        double x, w;
        Qt::Alignment a;
    } colunas[] = {{"Seq.", "SEQUENCIA_ABATE", 0, 8, Qt::AlignHCenter},
                   {"Peso", "PESO_CARCACA", 9, 14, Qt::AlignRight},
                   {"Sexo", "SEXO", 25, 10, Qt::AlignLeft},
                   {"Idade", "IDADE", 36, 24, Qt::AlignLeft},
                   {"Tipificação", "TIPIFICACAO", 61, 18, Qt::AlignLeft},
                   {"Qualidade", "QUALIDADE", 80, 21, Qt::AlignLeft},
                   {"Classificação", "CLASSIFICACAO_PESAGEM", 102, 26, Qt::AlignLeft},
                   {"Ocorrência", "OCORRENCIA", 129, 13, Qt::AlignHCenter},
                   {"Destino", "DESTINO", 143, 18, Qt::AlignLeft},
                   {"Câmara", "CAMARA", 162, largura - 162, Qt::AlignLeft}};
    Band *d = r->addBand(BandType::Detail, QStringLiteral("ppDetailBand1"), 3);
    int n = 0;
    for (const auto &c : colunas) {
        ++n;
        rotulo(t, QStringLiteral("ppLabelColuna%1").arg(n), QString::fromUtf8(c.titulo), c.x, 47, c.w,
               {7, true, false, c.a});
        // The test on 2 picks the weight, second in the table, as the only column with a number
        // format. Moving that column means changing this number too.
        campo(d, QStringLiteral("ppDBText") + QLatin1String(c.campo), QLatin1String(c.campo), c.x, 0, c.w,
              {6, false, false, c.a, 3}, QLatin1String(n == 2 ? "#,##0.00" : ""));
    }
    regua(t, QStringLiteral("ppLineColunas"), 0, 52, largura);

    // Page footer.
    Band *f = r->addBand(BandType::PageFooter, QStringLiteral("ppFooterBand1"), 6);
    regua(f, QStringLiteral("ppLineRodape"), 0, 0.5, largura);
    rotulo(f, QStringLiteral("ppLabelSistema"), QStringLiteral("MORLENTA Software"), 0, 1.5, 40);
    // Empty until beforePrint writes the database user into it.
    auto *usuario = rotulo(f, QStringLiteral("ppLabelUsuario"), QString(), 42, 1.5, 50);
    rotulo(f, QStringLiteral("ppLabelEmissao"), QStringLiteral("Emissão:"), 100, 1.5, 14);
    auto *quando = f->add<SystemData>(QStringLiteral("ppSystemVariableEmissao"), SystemData::DateTime);
    quando->displayFormat = QStringLiteral("dd/MM/yyyy H:mm");
    quando->setGeometry(115, 1.5, 30, 4);
    aplica(quando, {});
    rotulo(f, QStringLiteral("ppLabelPag"), QStringLiteral("Pag.:"), 168, 1.5, 10);
    auto *pagina = f->add<SystemData>(QStringLiteral("ppSystemVariablePagina"), SystemData::PageNumber);
    pagina->setGeometry(179, 1.5, largura - 179, 4);
    aplica(pagina, {});

    // Summary: the carcass total, the weight table and the three sub-lists.
    Band *s = r->addBand(BandType::Summary, QStringLiteral("ppSummaryBand1"), 44);
    // Has no reset group, so it runs over the carcasses of the whole report. Its right edge, 1 +
    // 22 = 23, matches that of the weight column, 9 + 14, so the total stands under the weights.
    auto *soma = s->add<DBCalc>(QStringLiteral("ppDBCalcPesoCarcaca"), QStringLiteral("PESO_CARCACA"));
    soma->displayFormat = kPeso();
    soma->setGeometry(1, 0.5, 22, 3.5);
    aplica(soma, {7, true, false, Qt::AlignRight});
    rotulo(s, QStringLiteral("ppLabelResumo"), QStringLiteral("Resumo"), 0, 5, 40, {8, true});
    // Left edges of the five value columns, each 28 wide; the last one ends at 165 + 28 = 193,
    // within the rule of 195.
    const double xs[] = {35, 70, 105, 135, 165};
    const char *titulos[] = {"Propriedade", "Frigorífico", "Quebra", "Peso Carcaça", "Cabeças"};
    for (int i = 0; i < 5; ++i)
        rotulo(s, QStringLiteral("ppLabelResumo%1").arg(i + 1), QString::fromUtf8(titulos[i]), xs[i], 10, 28,
               k7NegritoDireita);
    regua(s, QStringLiteral("ppLineResumo"), 0, 14.3, 195);
    // Rows of the weight table, with one field per column of `titulos` and nullptr where a cell
    // stays empty. The values come ready from the main query. With 10000 kg at the farm and 9700
    // kg gross at the plant, QUEBRA is 300 and PERCENTUAL_QUEBRA "3,00 %"; without a farm weight
    // they are 0 and "0 %". The plant yield counts only carcasses whose destination has graxaria
    // filled and different from 1, while the farm yield counts the weight of them all.
    const struct {
        const char *rotulo;
        const char *campos[5];
    } linhas[] = {
        {"Peso Balança", {"PESO_PROPRIEDADE_BRUTO", "PESO_FRIGORIFICO_BRUTO", "QUEBRA", nullptr, nullptr}},
        {"Peso Liquido",
         {"PESO_PROPRIEDADE_LIQUIDO", "PESO_FRIGORIFICO_LIQUIDO", nullptr, "PESO_CARCACAS_LIQUIDO", "CABECAS"}},
        {"Média Peso Liquido", {"MEDIA_PROPRIEDADE", "MEDIA_FRIGORIFICO", "MEDIA_QUEBRA", "MEDIA_ABATE", nullptr}},
        {"Rendimento/Quebra",
         {"RENDIMENTO_PROPRIEDADE", "RENDIMENTO_FRIGORIFICO", "PERCENTUAL_QUEBRA", nullptr, nullptr}}};
    // Four rows, 4 apart, start at 15, 19, 23 and 27, so the table ends before the first sub-list
    // at 33. A fifth row would need the sub-lists moved down.
    double y = 15;
    for (const auto &l : linhas) {
        // Blanks and the slash are taken out to form the item name: "Rendimento/Quebra" becomes
        // ppLabelRendimentoQuebra.
        rotulo(s, QStringLiteral("ppLabel") + QString::fromUtf8(l.rotulo).remove(u' ').remove(u'/'),
               QString::fromUtf8(l.rotulo), 0, y, 34, k7Negrito);
        for (int i = 0; i < 5; ++i) {
            if (!l.campos[i])
                continue;
            // The head count is the one whole number in the table, so it is centred and gets no
            // weight format.
            const bool cabecas = i == 4;
            auto *c = campo(
                s, QStringLiteral("ppDBTextResumo") + QLatin1String(l.campos[i]), QLatin1String(l.campos[i]), xs[i], y,
                28, cabecas ? Estilo{7, true, false, Qt::AlignHCenter} : Estilo{7, false, false, Qt::AlignRight},
                cabecas ? QString() : kPeso());
            Q_UNUSED(c);
        }
        y += 4;
    }

    // The three sub-lists are placed at 33, 37 and 41, each 4 high, and fill the summary band to
    // its height of 44 and slightly beyond in the nominal layout. In this one only the discount is
    // summed.
    subLista(s, QStringLiteral("Ocorrencias"), 33, largura, Q_Ocorrencias, QStringLiteral("Ocorrências Abate"),
             {{"Seq.", "SEQUENCIA_ABATE", 0, 12, false, {}, false},
              {"Espécie", "DESCRICAO_ESPECIE", 14, 40, false, {}, false},
              {"Ocorrência", "CODIGO", 56, 20, false, {}, false},
              {"Descrição", "TIPO_OCORRENCIA", 78, 60, false, {}, false},
              {"Desconto (Kg)", "DESCONTO_QUILOS", 140, 25, true, kPeso(), true}});
    // Heads and net weight are totalled; the other columns describe the line.
    subLista(s, QStringLiteral("ResumoAbate"), 37, largura, Q_ResumoAbate, QStringLiteral("Resumo do Abate"),
             {{"Espécie", "DESCRICAO_ESPECIE", 0, 30, false, {}, false},
              {"Destino", "DESTINO", 32, 28, false, {}, false},
              {"Classificação", "CLASSIFICACAO", 62, 32, false, {}, false},
              {"Idade", "IDADE", 96, 28, false, {}, false},
              {"Qualidade", "QUALIDADE", 126, 24, false, {}, false},
              {"Cabeças", "QUANTIDADE", 152, 18, true, {}, true},
              {"Peso", "PESO_LIQUIDO", 172, largura - 172, true, kPeso(), true}});
    Label *tituloNegociacao = nullptr;
    // The title is passed empty and its label kept, because the text depends on the kind of
    // negotiation. The seventh heading is empty for the same reason: it names the purchase unit.
    // Unit prices have no total, since adding them would mean nothing.
    Report &neg = subLista(s, QStringLiteral("Negociacao"), 41, largura, Q_Negociacao, QString(),
                           {{"Espécie", "DESCRICAO_ESPECIE", 0, 22, false, {}, false},
                            {"Destino", "DESTINO", 23, 20, false, {}, false},
                            {"Cabeças", "QUANTIDADE_CABECA", 44, 12, true, {}, true},
                            {"Peso Bruto", "PESO_BRUTO", 57, 18, true, kPeso(), true},
                            {"Ocorrências (Kg)", "DESCONTO_PESO", 76, 20, true, kPeso(), true},
                            {"Peso Líquido", "PESO_LIQUIDO", 97, 18, true, kPeso(), true},
                            {"", "VALOR_UNITARIO", 116, 16, true, kPeso(), false},
                            {"Total Bruto", "VALOR_BRUTO", 133, 18, true, kPeso(), true},
                            {"Funrural", "VALOR_FUNRURAL", 152, 14, true, kPeso(), true},
                            {"Fundesa", "VALOR_FUNDESA", 167, 13, true, kPeso(), true},
                            {"Valor Líquido", "VALOR_LIQUIDO", 181, largura - 181, true, kPeso(), true}},
                           &tituloNegociacao);
    // This header needs a further line for the rates at 11, under the headings. It therefore grows
    // from 13 to 16, and its rule moves from 12 to 15.
    Band *nh = neg.groups().first()->header();
    nh->height = 16;
    nh->item(QStringLiteral("ppLineTitulosNegociacao"))->top = 15;
    // Depends on VALOR_UNITARIO being the seventh column of the table above. A column inserted
    // before it would make this label, and so the unit text, belong to another heading.
    auto *unidade = static_cast<Label *>(nh->item(QStringLiteral("ppLabelNegociacao7")));
    Query *qn = Q_Negociacao;
    // Runs when the header is about to print, with the query open and on a row; at construction
    // there is no data to read. A unit of 'KG' gives the heading "Valor (KG)". The pointers are
    // copied into the lambda, and the items they refer to belong to the report.
    nh->beforePrint = [tituloNegociacao, unidade, qn](Band &) {
        tituloNegociacao->text = qn->fieldByName(QStringLiteral("DESCRICAO_NEGOCIACAO")).asString();
        unidade->text = QStringLiteral("Valor (") + qn->fieldByName(QStringLiteral("UNIDADE_COMPRA")).asString() +
                        QStringLiteral(")");
    };
    // Both rates use the left edge and width of the column they explain: 152 and 14 for Funrural,
    // 167 and 13 for Fundesa.
    campo(nh, QStringLiteral("ppDBTextAliquotaFunrural"), QStringLiteral("ALIQUOTA_FUNRURAL"), 152, 11, 14,
          {5, false, false, Qt::AlignRight, 3}, {}, qn);
    campo(nh, QStringLiteral("ppDBTextFundesaCabeca"), QStringLiteral("FUNDESA_CABECA"), 167, 11, 13,
          {5, false, false, Qt::AlignRight, 3}, {}, qn);

    // The user and the logo are fetched at each printing, so they follow the session and not the
    // moment when the form was built.
    r->beforePrint = [usuario, logo](Report &) {
        usuario->text = UsuarioBanco();
        logo->picture = LogotipoEmpresa();
    };
}

// Closing first lets the same form be used again for another lot, as the new parameter takes
// effect only on opening. The main query names the parameter twice, but being set by name, one
// assignment serves both places.
void TF_OrdemCompraDetalheRomaneioAbate::AbreConsultas(platform::Id id_lote_abate)
{
    const qint64 lote = id_lote_abate;
    for (Query *q : {QRelatorio, Q_Ocorrencias, Q_ResumoAbate, Q_Negociacao}) {
        q->close();
        q->paramByName(QStringLiteral("ID_LOTE_ABATE")).setAsInteger(lote);
        q->open();
    }
}

void TF_OrdemCompraDetalheRomaneioAbate::visualizarRomaneio(platform::Id id_lote_abate)
{
    // The queries must be open before the preview runs, since the report's bands and hooks read
    // from them.
    AbreConsultas(id_lote_abate);
    ppReport->device = DeviceType::Screen;
    auto viewer = platform::ui::make<TF_Preview>(this);
    F_Preview = viewer.get();
    // Declared after `viewer`, so it runs first on leaving: the global pointer is already null
    // when the window is destroyed, also after an exception.
    auto solta = qScopeGuard([] { F_Preview = nullptr; });
    viewer->Execute(*ppReport);
}

// Creates the form only as the owner of queries and report; the window shown is the preview. The
// form has to live until visualizarRomaneio returns, and the guard clears the global pointer
// before `janela` releases it.
void VisualizaRomaneioAbateLayoutN(QWidget *dono, platform::Id idLoteAbate)
{
    auto janela = platform::ui::make<TF_OrdemCompraDetalheRomaneioAbate>(dono);
    F_OrdemCompraDetalheRomaneioAbate = janela.get();
    auto solta = qScopeGuard([] { F_OrdemCompraDetalheRomaneioAbate = nullptr; });
    janela->visualizarRomaneio(idLoteAbate);
}

// Registers the functions and not the constants, so the sub-list statements are listed with their
// GRUPO wrapper, just as they are run.
ZORVA_SQL_UNIT(
    {"TF_OrdemCompraDetalheRomaneioAbate::SqlRelatorio", &TF_OrdemCompraDetalheRomaneioAbate::SqlRelatorio},
    {"TF_OrdemCompraDetalheRomaneioAbate::SqlOcorrencias", &TF_OrdemCompraDetalheRomaneioAbate::SqlOcorrencias},
    {"TF_OrdemCompraDetalheRomaneioAbate::SqlResumoAbate", &TF_OrdemCompraDetalheRomaneioAbate::SqlResumoAbate},
    {"TF_OrdemCompraDetalheRomaneioAbate::SqlNegociacao", &TF_OrdemCompraDetalheRomaneioAbate::SqlNegociacao});
