// The bands of the settlement report's layouts A and B (C is B with the producer-invoice block),
// and the rules that show, hide and fill them as they print.
#include "U_OrdemCompraDetalheRelAdiantamento.h"

#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "db/Query.h"
#include "report/BandItems.h"
#include "report/Report.h"
#include "report/ValueText.h"

#include <QStringList>

using platform::db::Query;
using namespace platform::report;
using namespace platform::report::items;

// Items of layout A that are filled, hidden or moved after the report is built. MontaRelatorioA
// creates the struct and sets the pointers; CabecalhoA, ContasBancariasA and the print callbacks
// reach them through m_a without a null test, so the report has to be built before any of them
// runs.
struct TF_OrdemCompraDetalheRelAdiantamento::ItensA {
    Image *logo = nullptr;
    Label *ordem = nullptr, *lote = nullptr, *assessor = nullptr, *pecuarista = nullptr, *propriedade = nullptr,
          *cidade = nullptr, *uf = nullptr, *data = nullptr, *hora = nullptr, *moedaRotulo = nullptr, *moeda = nullptr,
          *contasTitulo = nullptr, *usuario = nullptr, *idadeTitulo = nullptr;
    Memo *contas = nullptr;
    DBText *idade = nullptr;
    QList<ReportItem *> cabecalhoColunas;
    // summary
    Label *despesas = nullptr, *funrural = nullptr, *fundepec = nullptr, *totalGeral = nullptr;
    // Lists of items for the summary. In the ones empilha stacks, the first item decides whether
    // the block takes part, so the order of insertion matters. funruralBloco is separate from
    // deducoes because it is shown by a rule of its own.
    QList<ReportItem *> bonus, deducoes, freteBloco, totalBloco, funruralBloco, contasResumo;
    Shape *reguaTotal = nullptr;
    DBText *valorFunrural = nullptr;
    Label *contasResumoTitulo = nullptr;
    SubReport *contasSub = nullptr;
};

// The counterpart for the report that serves layouts B and C. blocoNotas holds the labels that are
// visible in layout C and hidden in B; the callbacks made in MontaRelatorioB fill the rest while
// printing.
struct TF_OrdemCompraDetalheRelAdiantamento::ItensB {
    Image *logo = nullptr;
    Label *fundepec = nullptr, *idadeTitulo = nullptr, *notas = nullptr, *valorNotas = nullptr, *complemento = nullptr;
    DBText *idade = nullptr;
    QList<ReportItem *> blocoNotas;
};

namespace {

constexpr Estilo k8{8};
constexpr Estilo k8Direita{8, false, false, Qt::AlignRight};
constexpr Estilo k8Negrito{8, true};
constexpr Estilo k9{9};
constexpr Estilo k9Negrito{9, true};
constexpr Estilo k9Direita{9, false, false, Qt::AlignRight};
constexpr Estilo k9NegritoDireita{9, true, false, Qt::AlignRight};
constexpr Estilo k10{10};
constexpr Estilo k10Negrito{10, true};
constexpr Estilo k7{7, false, false, Qt::AlignLeft, 3.2};
constexpr Estilo k7Direita{7, false, false, Qt::AlignRight, 3.2};
constexpr Estilo k7Negrito{7, true, false, Qt::AlignLeft, 3.2};
constexpr Estilo k7NegritoDireita{7, true, false, Qt::AlignRight, 3.2};

// The part after the semicolon is the form for negative amounts, which puts them in parentheses
// instead of showing a minus sign: -1234.5 prints as 1234.50 between parentheses, plus the
// thousands separator.
QString formatoValor()
{
    return QStringLiteral("#,0.00;(#,0.00)");
}

// A sub-list over `ds`: headings in its title band, one line per row, optional sums.
struct ColunaSub {
    const char *titulo, *campo;
    double x, w;
    bool direita;
    const char *formato;
    bool soma;
};
// Builds the child report in two passes over colunas: the first makes a heading and a field per
// column and notes whether a sum is wanted, the second adds the sums. The sub-report gets a
// nominal height of 4 mm; its own bands carry the content. The result is returned for callers that
// shift it or change its dataset later.
SubReport *subLista(Band *b, const QString &nome, double x, double y, double w, Query *ds, const QString &titulo,
                    const QList<ColunaSub> &colunas, const Estilo &estiloTitulo, bool imprimeVazio = false)
{
    auto *sub = b->add<SubReport>(QStringLiteral("ppSub") + nome);
    sub->setGeometry(x, y, w, 4);
    Report &r = sub->childReport();
    // The dataset is set on the child report, which walks the rows, and again on its fields and
    // sums, which read the values; the two must name the same query.
    r.dataset = ds;
    r.printIfEmpty = imprimeVazio;
    Band *t = r.addBand(BandType::Title, QStringLiteral("ppTitulo") + nome, 9.5);
    rotulo(t, QStringLiteral("ppLabelTitulo") + nome, titulo, 0, 0.5, w, estiloTitulo);
    Band *d = r.addBand(BandType::Detail, QStringLiteral("ppDetalhe") + nome, 3.6);
    bool somas = false;
    int n = 0;
    for (const ColunaSub &c : colunas) {
        ++n;
        rotulo(t, QStringLiteral("ppLabel%1%2").arg(nome).arg(n), QString::fromUtf8(c.titulo), c.x, 5.3, c.w,
               c.direita ? k7NegritoDireita : k7Negrito);
        campo(d, QStringLiteral("ppDBText%1%2").arg(nome).arg(n), QLatin1String(c.campo), c.x, 0, c.w,
              c.direita ? k7Direita : k7, QLatin1String(c.formato), ds);
        somas = somas || c.soma;
    }
    regua(t, QStringLiteral("ppLine") + nome, 0, 9, w);
    if (somas) {
        Band *s = r.addBand(BandType::Summary, QStringLiteral("ppSoma") + nome, 4.5);
        regua(s, QStringLiteral("ppLineSoma") + nome, 0, 0.3, w);
        // Counting restarts and includes the columns without a sum, so a sum has the number of its
        // column: in PesagemFeto, PESO and PESO_BRUTO give ppDBCalcPesagemFeto2 and
        // ppDBCalcPesagemFeto4.
        n = 0;
        for (const ColunaSub &c : colunas) {
            ++n;
            if (!c.soma)
                continue;
            auto *soma = s->add<DBCalc>(QStringLiteral("ppDBCalc%1%2").arg(nome).arg(n), QLatin1String(c.campo));
            soma->dataset = ds;
            soma->displayFormat = QLatin1String(c.formato);
            soma->setGeometry(c.x, 0.8, c.w, 3.5);
            aplica(soma, k7NegritoDireita);
        }
    }
    return sub;
}

// Places the visible items of `blocos` one under the other from `y`, each block as tall as its
// lowest item; the y after the last.
double empilha(const QList<QList<ReportItem *>> &blocos, double y)
{
    // A block that is empty or whose first item is hidden is skipped and y stays where it is, so
    // the next block moves up into its place. Positions are computed from the tags and not from
    // the current tops, which lets the function run again on each print without adding up earlier
    // moves.
    for (const QList<ReportItem *> &bloco : blocos) {
        if (bloco.isEmpty() || !bloco.first()->visible)
            continue;
        double topo = bloco.first()->tag / 100.0, fundo = 0;
        for (ReportItem *i : bloco)
            topo = qMin(topo, i->tag / 100.0);
        for (ReportItem *i : bloco) {
            // The distance inside the block is kept. With the bonuses hidden, the first deductions
            // have tags 2450, 2900, 3350 and 3800; from y = 11 they land at 11, 15.5, 20 and 24.5
            // mm.
            i->top = y + i->tag / 100.0 - topo;
            fundo = qMax(fundo, i->top + i->height);
        }
        // Half a millimetre between blocks: items 4 mm high on rows 4.5 mm apart then keep the
        // same spacing across a block border.
        y = fundo + 0.5;
    }
    return y;
}

// Marks an item with its top inside its block (tag in hundredths of a millimetre).
template <typename T>
T *noBloco(QList<ReportItem *> &bloco, T *item)
{
    // Reads the item's top, so the geometry must be set before the call; an item placed afterwards
    // needs its tag set again, as the two memos of the summary do. The tag is an integer, so
    // anything finer than 0.01 mm is cut off.
    item->tag = int(item->top * 100);
    bloco << item;
    return item;
}

} // namespace

// Builds the bands of layout A; nothing is read from the database while building. The queries it
// binds must already exist, because their pointers are stored in fields, sub-reports and
// callbacks. Values that depend on the settlement are left to CabecalhoA and to the two
// beforePrint callbacks at the end.
void TF_OrdemCompraDetalheRelAdiantamento::MontaRelatorioA()
{
    m_a = new ItensA;
    ItensA &a = *m_a;
    Query *ds = Q_RelatorioA;
    auto *r = ppRelatorioA = new Report(this, QStringLiteral("ppRelatorioA"));
    r->title = QStringLiteral("Acerto");
    r->page.setMargins(6.35);
    // Set after setMargins, so that the deeper bottom margin stands; the printable width is taken
    // once the margins are final.
    r->page.marginBottom = 10.668;
    r->dataset = ds;
    const double largura = r->page.printableWidth();

    // Page header.
    Band *h = r->addBand(BandType::PageHeader, QStringLiteral("ppHeaderBand1"), 62);
    a.logo = h->add<Image>(QStringLiteral("ppImageLogo"));
    a.logo->setGeometry(0, 0, 45, 16);
    a.logo->stretch = true;
    a.logo->keepAspect = true;
    rotulo(h, QStringLiteral("ppLabelTitulo"), QStringLiteral("Acerto"), 60, 2, largura - 60,
           {16, true, false, Qt::AlignRight, 8});
    rotulo(h, QStringLiteral("ppLabelOrdem"), QStringLiteral("Ordem Compra:"), 0, 19, 28, k10Negrito);
    a.ordem = rotulo(h, QStringLiteral("ppLabelValorOrdem"), {}, 29, 18.6, 30, {11, true, false, Qt::AlignLeft, 5});
    rotulo(h, QStringLiteral("ppLabelLote"), QStringLiteral("Lote:"), 62, 19, 11, k10Negrito);
    a.lote = rotulo(h, QStringLiteral("ppLabelValorLote"), {}, 73, 18.6, 70, {11, true, false, Qt::AlignLeft, 5});
    a.moedaRotulo = rotulo(h, QStringLiteral("ppLabelMoneda"), QStringLiteral("Moneda:"), 148, 19, 18, k10Negrito);
    a.moeda =
        rotulo(h, QStringLiteral("ppLabelMoeda"), {}, 166, 18.6, largura - 166, {11, true, false, Qt::AlignLeft, 5});
    // One row per header line: the caption, the ItensA member that receives the value label, and
    // the positions of caption and value. A pointer to member lets the loop below store labels in
    // differently named fields.
    const struct {
        const char *rotulo;
        Label *ItensA::*valor;
        double x, y, w, xv, wv;
    } linhas[] = {{"Assessor Pecuário:", &ItensA::assessor, 0, 25, 34, 35, 150},
                  {"Pecuarista:", &ItensA::pecuarista, 0, 30, 34, 35, 150},
                  {"Propriedade:", &ItensA::propriedade, 0, 35, 34, 35, 150},
                  {"Cidade:", &ItensA::cidade, 0, 40, 34, 35, 75},
                  {"UF:", &ItensA::uf, 112, 40, 8, 121, 70},
                  {"Data:", &ItensA::data, 0, 45, 34, 35, 30},
                  {"Hora:", &ItensA::hora, 70, 45, 11, 82, 30}};
    int n = 0;
    for (const auto &l : linhas) {
        ++n;
        rotulo(h, QStringLiteral("ppLabelCabecalho%1").arg(n), QString::fromUtf8(l.rotulo), l.x, l.y, l.w, k10Negrito);
        a.*l.valor = rotulo(h, QStringLiteral("ppLabelCabecalhoValor%1").arg(n), {}, l.xv, l.y, l.wv, k10);
    }
    a.contasTitulo =
        rotulo(h, QStringLiteral("ppLabelContasBancarias"), QStringLiteral("CONTAS BANCÁRIAS"), 0, 50.5, 60, k8Negrito);
    a.contas = h->add<Memo>(QStringLiteral("ppMemoContasBancarias"));
    // The memo starts almost without height and grows with its lines. The column headings and
    // their rule are tied to it with shiftRelativeTo, so they move down as accounts are listed.
    a.contas->setGeometry(0, 54, largura, 0.1);
    aplica(a.contas, k8);
    a.contas->stretch = true;
    // Positions are shared by the heading and the field of a column. The last column takes the
    // remaining width: 19.3 mm on a page 210 mm wide, since 210 - 12.7 = 197.3 is printable. Names
    // such as ESPECIE PESAGEM contain a space and have to match the query's column.
    const struct {
        const char *titulo;
        double x, w;
        bool direita;
        const char *campo, *formato;
    } colunas[] = {{"Espécie", 0, 16, false, "ESPECIE PESAGEM", ""},
                   {"Classificação", 17, 27, false, "CLASSIFICACAO", ""},
                   {"Tipificação", 45, 17, false, "TIPIFICACAO_NORMAL", ""},
                   {"Qualidade", 63, 21, false, "DESCRICAO", ""},
                   {"Idade", 85, 13, false, "ID_IDADE", ""},
                   {"Qtde.", 99, 10, true, "QUANTIDADE", "#,0.0;-#,0.0"},
                   {"Desconto(%)", 110, 18, true, "DESCONTO EFETUADO", "##,###,###,##0.00"},
                   {"Bruto", 129, 16, true, "PESO", "##,###,##0.00"},
                   {"Líquido", 146, 17, true, "PESO_LIQUIDO", "##,###,###,##0.00"},
                   {"Unitário", 164, 13, true, "VALOR_UNITARIO", "#,0.00;(#,0.00)"},
                   {"Total", 178, largura - 178, true, "TOTAL", ",#0.00##"}};
    Band *d = r->addBand(BandType::Detail, QStringLiteral("ppDetailBand1"), 4);
    n = 0;
    for (const auto &c : colunas) {
        ++n;
        auto *t = rotulo(h, QStringLiteral("ppLabelColuna%1").arg(n), QString::fromUtf8(c.titulo), c.x, 57, c.w,
                         c.direita ? Estilo{8, true, false, Qt::AlignRight} : k8Negrito);
        t->shiftRelativeTo = a.contas;
        a.cabecalhoColunas << t;
        auto *v = campo(d, QStringLiteral("ppDBText%1").arg(n), QLatin1String(c.campo), c.x, 0, c.w,
                        c.direita ? k8Direita : k8, QLatin1String(c.formato));
        // the long descriptions wrap inside their column
        v->wordWrap = v->stretch = n == 2 || n == 4;
        // The column is found by its position in the table. Adding or moving a column before Idade
        // means changing this 5, and likewise the 2 and 4 that choose the wrapping columns.
        if (n == 5) {
            a.idadeTitulo = t;
            a.idade = v;
        }
    }
    auto *linhaColunas = regua(h, QStringLiteral("ppLineColunas"), 0, 61.3, largura);
    linhaColunas->shiftRelativeTo = a.contas;

    // Page footer.
    Band *f = r->addBand(BandType::PageFooter, QStringLiteral("ppFooterBand1"), 6);
    regua(f, QStringLiteral("ppLineRodape"), 0, 0.5, largura);
    rotulo(f, QStringLiteral("ppLabelSistema"), QStringLiteral("MORLENTA Software"), 0, 1.5, 40, k9);
    a.usuario = rotulo(f, QStringLiteral("ppLabelUsuario"), {}, 45, 1.5, 50, k9);
    rotulo(f, QStringLiteral("ppLabelEmissao"), QStringLiteral("Emissão:"), 100, 1.5, 16, k9);
    auto *quando = f->add<SystemData>(QStringLiteral("ppSystemVariableEmissao"), SystemData::DateTime);
    quando->displayFormat = QStringLiteral("dd/MM/yyyy hh:mm:ss");
    quando->setGeometry(116, 1.5, 40, 4);
    aplica(quando, k9);
    rotulo(f, QStringLiteral("ppLabelPag"), QStringLiteral("Pag.:"), 168, 1.5, 10, k9);
    auto *pagina = f->add<SystemData>(QStringLiteral("ppSystemVariablePagina"), SystemData::PageNumber);
    pagina->setGeometry(179, 1.5, largura - 179, 4);
    aplica(pagina, k9);

    // Summary.
    Band *s = r->addBand(BandType::Summary, QStringLiteral("ppSummaryBand1"), 120);
    regua(s, QStringLiteral("ppLineTotais"), 0, 0.3, largura);
    rotulo(s, QStringLiteral("ppLabelTotais"), QStringLiteral("Totais"), 0, 1, 30, k9Negrito);
    // QUANTIDADE_TOTAL is a column of the query, not a sum made here. The box is wider than the
    // Qtde. column but ends at the same edge, 91 + 18 = 99 + 10 = 109 mm, so the total stands
    // under the figures.
    campo(s, QStringLiteral("ppDBTextQuantidadeTotal"), QStringLiteral("QUANTIDADE_TOTAL"), 91, 1, 18, k9NegritoDireita,
          QStringLiteral("#,0.0;-#,0.0"));
    const struct {
        const char *campo;
        double x, w;
    } somas[] = {{"PESO", 129, 16}, {"PESO_LIQUIDO", 146, 17}};
    for (const auto &c : somas) {
        auto *calc = s->add<DBCalc>(QStringLiteral("ppDBCalc") + QLatin1String(c.campo), QLatin1String(c.campo));
        calc->displayFormat = QStringLiteral(",#0.00##");
        calc->setGeometry(c.x, 1, c.w, 4);
        aplica(calc, k8Direita);
    }
    campo(s, QStringLiteral("ppDBTextUnitarioMedio"), QStringLiteral("VALOR_UNITARIO_MEDIO"), 164, 1, 13, k8Direita,
          QStringLiteral(",#0.00##"));
    auto *totalGeral = campo(s, QStringLiteral("ppDBTextTotalGeralBruto"), QStringLiteral("TOTAL_GERAL"), 150, 5.5,
                             largura - 150, k9NegritoDireita);
    // Replaces the printed text according to the currency's name, compared without outer blanks
    // and in capitals; dollar is recognised with and without the accent. Guarani is written
    // without decimals and with GS in front, dollar with USD; any other currency gets the bare
    // number.
    totalGeral->onGetText = [ds](QString &texto) {
        const QString moeda = ds->fieldByName(QStringLiteral("DESCRICAO_MOEDA")).asString().trimmed().toUpper();
        const QVariant v = ds->fieldByName(QStringLiteral("TOTAL_GERAL")).value();
        if (moeda == QLatin1String("DOLAR") || moeda == QStringLiteral("DÓLAR"))
            texto = QStringLiteral("USD ") + valueText(v, QStringLiteral(",#0.00##"));
        else if (moeda == QLatin1String("GUARANI"))
            texto = QStringLiteral("GS ") + valueText(v, QStringLiteral(",#0"));
        else
            texto = valueText(v, QStringLiteral(",#0.00##"));
    };

    // The right half: bonuses, deductions, freight and the net, stacked as they show.
    const double xr = 110, xv = 160, wv = largura - 160;
    // y is the running design position. Three bonus rows of 4.5 mm bring it from 11 to 24.5, seven
    // deductions to 56 and three freight rows to 69.5; the items placed below use that value. At
    // print time empilha closes the gaps left by hidden blocks.
    double y = 11;
    const struct {
        const char *rotulo, *perc, *valor;
    } bonus[] = {{"Bônus Fidelidade", "PERC_BONUS_FIDELIDADE", "BONUS_FIDELIDADE"},
                 {"Bônus U.E.", "PERC_BONUS_UE", "BONUS_UE"},
                 {"Bônus Qualidade", "PERC_BONUS_QUALIDADE", "BONUS_QUALIDADE"}};
    n = 0;
    // The four items of a row share one y and go into one list, caption first. The caption of the
    // first row is therefore the item that empilha tests for the whole block.
    for (const auto &b : bonus) {
        ++n;
        noBloco(a.bonus,
                rotulo(s, QStringLiteral("ppLabelBonus%1").arg(n), QString::fromUtf8(b.rotulo), xr, y, 35, k9Negrito));
        noBloco(a.bonus, campo(s, QStringLiteral("ppDBTextPercBonus%1").arg(n), QLatin1String(b.perc), 140, y, 14,
                               k9Direita, QStringLiteral("#,0.00")));
        noBloco(a.bonus, rotulo(s, QStringLiteral("ppLabelPercBonus%1").arg(n), QStringLiteral("%"), 155, y, 4, k9));
        noBloco(a.bonus, campo(s, QStringLiteral("ppDBTextValorBonus%1").arg(n), QLatin1String(b.valor), xv, y, wv,
                               k9Direita, formatoValor()));
        y += 4.5;
    }
    const struct {
        const char *rotulo, *campo, *nome;
    } deducoes[] = {{"IRRF", "VALOR_IRRF", "IRRF"},
                    {"CSLL", "VALOR_CSLL", "CSLL"},
                    {"Despesas", "DESPESAS", "Despesas"},
                    {"Adiantamento", "VALOR_ADIANTAMENTO", "Adiantamento"},
                    {"Funrural", "VALOR_FUNRURAL", "Funrural"},
                    {"Fundepec", "VALOR_FUNDEPEC", "Fundepec"},
                    {"Fundeinfra", "VALOR_FUNDEINFRA", "Fundeinfra"}};
    for (const auto &dd : deducoes) {
        // Funrural goes to its own list since it can be hidden alone. The other six rows give
        // deducoes 12 entries, two per row; the first eight are IRRF to Adiantamento, and the call
        // of empilha in the summary callback cuts the list there. A row added or moved here
        // changes that cut.
        QList<ReportItem *> &bloco = QLatin1String(dd.nome) == QLatin1String("Funrural") ? a.funruralBloco : a.deducoes;
        auto *l = noBloco(bloco, rotulo(s, QStringLiteral("ppLabel") + QLatin1String(dd.nome),
                                        QString::fromUtf8(dd.rotulo), xr, y, 45, k9Negrito));
        auto *v = noBloco(bloco, campo(s, QStringLiteral("ppDBText") + QLatin1String(dd.nome), QLatin1String(dd.campo),
                                       xv, y, wv, k9NegritoDireita, formatoValor()));
        if (QLatin1String(dd.nome) == QLatin1String("Despesas"))
            a.despesas = l;
        else if (QLatin1String(dd.nome) == QLatin1String("Funrural")) {
            a.funrural = l;
            a.valorFunrural = v;
        } else if (QLatin1String(dd.nome) == QLatin1String("Fundepec"))
            a.fundepec = l;
        y += 4.5;
    }
    const struct {
        const char *rotulo, *campo, *nome;
    } frete[] = {{"Valor Frete", "VALOR_FRETE", "Frete"},
                 {"Valor GTA", "VALOR_GTA", "GTA"},
                 {"Valor Comissão", "VALOR_COMISSAO", "Comissao"}};
    for (const auto &fr : frete) {
        noBloco(a.freteBloco, rotulo(s, QStringLiteral("ppLabel") + QLatin1String(fr.nome),
                                     QString::fromUtf8(fr.rotulo), xr, y, 45, k9Negrito));
        noBloco(a.freteBloco, campo(s, QStringLiteral("ppDBText") + QLatin1String(fr.nome), QLatin1String(fr.campo), xv,
                                    y, wv, k9NegritoDireita, formatoValor()));
        y += 4.5;
    }
    a.reguaTotal = noBloco(a.totalBloco, regua(s, QStringLiteral("ppLineTotalGeral"), xr, y + 0.5, largura - xr));
    a.totalGeral = noBloco(a.totalBloco, rotulo(s, QStringLiteral("ppLabelTotalGeral"), QStringLiteral("Total Geral"),
                                                xr, y + 1.5, 45, k10Negrito));
    noBloco(a.totalBloco, campo(s, QStringLiteral("ppDBTextTotalGeral"), QStringLiteral("VALOR_TOTAL_GERAL"), xv,
                                y + 1.5, wv, {10, true, false, Qt::AlignRight, 4.5}, formatoValor()));

    // Below both halves: the fetus weighings, the due dates, the remarks and the accounts.
    // (a sub-report prints across the band, after the items above it)
    subLista(s, QStringLiteral("PesagemFeto"), 0, y + 8, 95, Q_PesagemFeto, QStringLiteral("Pesagem Feto"),
             {{"Sequência Carcaça", "SEQUENCIA_ABATE", 0, 26, false, "", false},
              {"Peso Líquido", "PESO", 27, 22, true, "#,0.000;-#,0.000", true},
              {"Tara", "TARA", 50, 20, true, "#,0.000;-#,0.000", false},
              {"Peso Bruto", "PESO_BRUTO", 71, 23, true, "#,0.000;-#,0.000", true}},
             k8Negrito);
    QList<ReportItem *> rodape;
    // yr is 69.5 + 13 = 82.5 mm in the design. The rows from here on take no part in the stacking:
    // the due dates sit at yr, and the items after them are tied to one another by
    // shiftRelativeTo.
    const double yr = y + 13;
    noBloco(rodape,
            rotulo(s, QStringLiteral("ppLabelVencimentos"), QStringLiteral("Vencimento(s):"), 0, yr, 26, k9Negrito));
    auto *venc = noBloco(rodape, s->add<DBMemo>(QStringLiteral("ppDBMemoVencimento"), QStringLiteral("VENCIMENTO")));
    venc->dataset = Q_AcertoFormaPagamento;
    venc->setGeometry(27, yr, largura - 27, 4);
    venc->tag = int(yr * 100);
    aplica(venc, k9);
    noBloco(rodape,
            rotulo(s, QStringLiteral("ppLabelObservacoes"), QStringLiteral("Observações:"), 0, yr + 5, 26, k9Negrito));
    auto *obs =
        noBloco(rodape, s->add<DBMemo>(QStringLiteral("ppDBMemoObservacoes"), QStringLiteral("OBSERVACOES_ACERTO")));
    obs->setGeometry(27, yr + 5, largura - 27, 4);
    obs->tag = int((yr + 5) * 100);
    aplica(obs, k9);
    // The remarks follow the due dates, and the accounts heading and list follow the remarks, so a
    // memo that grows pushes what comes after it instead of printing over it.
    obs->shiftRelativeTo = venc;
    a.contasResumoTitulo = rotulo(s, QStringLiteral("ppLabelContasResumo"), QString(), 0, yr + 11, largura, k10Negrito);
    a.contasResumoTitulo->shiftRelativeTo = obs;
    // Starts on Q_AcertoContasBancarias, but ContasBancariasA may switch it to
    // Q_AllContasBancarias2, so the field names in this table must exist in both queries. The
    // title is empty because contasResumoTitulo stands above the list, and the last argument asks
    // for the list to print without rows too.
    a.contasSub = subLista(s, QStringLiteral("Contas"), 0, yr + 16, largura, Q_AcertoContasBancarias, QString(),
                           {{"Banco", "CODIGO_BANCO", 0, 12, false, "", false},
                            {"", "DESCRICAO", 13, 42, false, "", false},
                            {"Agência", "AGENCIA", 56, 14, false, "", false},
                            {"DV", "DIGITO_AGENCIA", 71, 6, false, "", false},
                            {"Conta", "CONTA", 78, 20, false, "", false},
                            {"DV", "DIGITO_CONTA", 99, 6, false, "", false},
                            {"Tipo", "TIPO_CONTA", 106, 16, false, "", false},
                            {"Favorecido", "FAVORECIDO", 123, 45, false, "", false},
                            {"CNPJ/CPF", "CNPJ_CPF_FAVORECIDO", 169, largura - 169, false, "", false}},
                           k9Negrito, true);
    a.contasSub->shiftRelativeTo = obs;

    // Runs at the start of a print. The logo is read once and kept for later prints, in a cache
    // shared with layout B; m_logotipoLido and not the picture itself records this, so a company
    // without a logo is not looked up again.
    r->beforePrint = [this](Report &) {
        ItensA &a = *m_a;
        const bool idade = AgruparPorIdade();
        a.idadeTitulo->visible = idade;
        a.idade->visible = idade;
        if (!m_logotipoLido) {
            m_logotipo = LogotipoEmpresa();
            m_logotipoLido = true;
        }
        a.logo->picture = m_logotipo;
        a.usuario->text = UsuarioBanco();
        const bool moeda = LeConfiguracao(QStringLiteral("CODIGO_PAIS_EMPRESA")).toInt() != 55;
        a.moedaRotulo->visible = moeda;
        a.moeda->visible = moeda;
        ContasBancariasA();
    };
    // Prepares the summary from the row on which the query stands when the band prints: first the
    // fetus weighings, then the captions, then which blocks are visible, and the stacking last,
    // because it depends on that visibility.
    s->beforePrint = [this, ds](Band &) {
        ItensA &a = *m_a;
        const auto inteiro = [ds](const char *c) { return ds->fieldByName(QLatin1String(c)).asInteger(); };
        const platform::Id lote = ds->fieldByName(QStringLiteral("ID_LOTE_ABATE")).asId();
        Q_PesagemFeto->paramByName(QStringLiteral("LOTES")).setValue(platform::db::arrayValue(QList<qint64>{lote}));
        // The lot may differ from the one of the last print, so the groups kept from before are
        // dropped before this lot's group is asked for.
        Q_PesagemFeto->forgetGroups();
        Q_PesagemFeto->showGroup(QVariant::fromValue<qint64>(lote));
        const auto parametro = [this](const char *c) { return Q_Parametros->fieldByName(QLatin1String(c)); };
        a.despesas->text = parametro("DIGITA_FUNRURAL_ORDEM_COMPRA").asInteger() == 1 ? QStringLiteral("Descontos")
                                                                                      : QStringLiteral("Despesas");
        a.funrural->text = parametro("DESCRICAO_FUNRURAL").asString();
        // A positive VALOR_FUNDESA changes the caption to Fundesa; with zero the caption comes
        // from the parameters.
        a.fundepec->text = ds->fieldByName(QStringLiteral("VALOR_FUNDESA")).asDecimal() > platform::Decimal()
                               ? QStringLiteral("Fundesa")
                               : parametro("DESCRICAO_CAMPO_FUNDEPEC").asString();
        const bool bonus = inteiro("PROGRAMA_BONUS") == 1;
        for (ReportItem *i : a.bonus)
            i->visible = bonus;
        a.reguaTotal->visible = bonus;
        a.totalGeral->visible = bonus;
        const bool inss = inteiro("IMPRIME_INSS") == 1;
        for (ReportItem *i : a.funruralBloco)
            i->visible = inss;
        const bool frete = parametro("IMPR_FRETE_COMISS_DESPESA_GTA").asInteger() == 1;
        for (ReportItem *i : a.freteBloco)
            i->visible = frete;
        // The Funrural's own place follows the bonuses; the total stays in its block.
        QList<ReportItem *> total = a.totalBloco;
        // mid(0, 8) is IRRF, CSLL, Despesas and Adiantamento, two items each; Funrural comes next
        // and mid(8) brings Fundepec and Fundeinfra. With bonuses and Funrural hidden and items 4
        // mm high, the first four stand at 11 to 24.5, y becomes 24.5 + 4 + 0.5 = 29, and Fundepec
        // prints there instead of at 47.
        empilha({a.bonus, a.deducoes.mid(0, 8), a.funruralBloco, a.deducoes.mid(8), a.freteBloco, total}, 11);
    };
}

// Writes the page-header texts straight into the labels, from the first row of Q_RelatorioA. The
// beforePrint callbacks do not call it, so it has to be called after the query is opened and
// before printing. With no rows the labels become empty, which also removes the texts of an
// earlier order; the order number comes from vORDEM_COMPRA and is shown in any case.
void TF_OrdemCompraDetalheRelAdiantamento::CabecalhoA()
{
    ItensA &a = *m_a;
    Query *q = Q_RelatorioA;
    const bool vazio = q->isEmpty();
    if (!vazio)
        q->first();
    const auto texto = [q, vazio](const char *c) {
        return vazio ? QString() : q->fieldByName(QLatin1String(c)).asString();
    };
    a.ordem->text = QString::number(vORDEM_COMPRA);
    a.assessor->text = texto("ASSESSOR");
    a.pecuarista->text = texto("PECUARISTA");
    a.propriedade->text = texto("PROPRIEDADE_RURAL");
    a.cidade->text = texto("CIDADE");
    a.uf->text = texto("NOMEUF");
    a.lote->text = texto("NUMERO_LOTE");
    // One timestamp fills both labels: 5 March 2024 14:07:09 gives 05/03/2024 and 14:07:09. In
    // Qt's patterns MM is the month and mm the minute. An invalid value leaves both blank.
    const QDateTime inicio = vazio ? QDateTime() : q->fieldByName(QStringLiteral("DATA_INICIO")).asDateTime();
    a.data->text = inicio.isValid() ? inicio.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    a.hora->text = inicio.isValid() ? inicio.toString(QStringLiteral("HH:mm:ss")) : QString();
    a.moeda->text = texto("DESCRICAO_MOEDA");
}

// Chooses one of three results for the bank accounts: with the check box set, the rancher's
// accounts as text in the page header; otherwise, if the parameter is 1, a list in the summary;
// otherwise nothing. It is called from the report's beforePrint and needs Q_RelatorioA open,
// because the rancher's id is read from its current row.
void TF_OrdemCompraDetalheRelAdiantamento::ContasBancariasA()
{
    ItensA &a = *m_a;
    // Closed first so that the parameters are bound afresh and no accounts of an earlier order
    // remain.
    for (Query *q : {Q_ContasBancariasEntidade, Q_AllContasBancarias2, Q_AcertoContasBancarias})
        q->close();
    // The parts are hidden before any choice is made, so an early return leaves nothing of another
    // choice visible.
    a.contasTitulo->visible = false;
    a.contas->visible = false;
    a.contas->text.clear();
    a.contasResumoTitulo->visible = false;
    a.contasSub->visible = false;
    const platform::Id pecuarista = Q_RelatorioA->fieldByName(QStringLiteral("ID_PECUARISTA")).asId();
    if (ckbImprimirContasBancarias->isChecked()) {
        Q_ContasBancariasEntidade->paramByName(QStringLiteral("ID_ENTIDADE")).setAsInteger(pecuarista);
        Q_ContasBancariasEntidade->open();
        QStringList linhas;
        for (Q_ContasBancariasEntidade->first(); !Q_ContasBancariasEntidade->eof(); Q_ContasBancariasEntidade->next()) {
            const auto f = [this](const char *c) {
                return Q_ContasBancariasEntidade->fieldByName(QLatin1String(c)).asString();
            };
            linhas << QStringLiteral("Banco: %1     Agência: %2     Conta Corrente: %3")
                          .arg(f("BANCO_DESCRICAO"), f("CODIGO_DIGITO_AGENCIA"), f("CODIGO_DIGITO_CONTA"));
        }
        a.contasTitulo->visible = true;
        a.contas->visible = true;
        a.contas->text = linhas.join(u'\n');
        return;
    }
    if (Q_Parametro_Compra->fieldByName(QStringLiteral("CONTA_BANCARIA_FAVORECIDO")).asInteger() != 1)
        return;
    Q_AcertoContasBancarias->paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setAsInteger(vORDEM_COMPRA);
    Q_AcertoContasBancarias->open();
    Query *contas = Q_AcertoContasBancarias;
    QString titulo = QStringLiteral("Contas Bancárias:  SR5");
    // The accounts found by the order's id come first; the rancher's accounts are read when there
    // are none. The title differs by source.
    if (Q_AcertoContasBancarias->isEmpty()) {
        Q_AllContasBancarias2->paramByName(QStringLiteral("ID_ENTIDADE")).setAsInteger(pecuarista);
        Q_AllContasBancarias2->open();
        contas = Q_AllContasBancarias2;
        titulo = QStringLiteral("Contas Bancárias:  SR2");
    }
    // Rows are walked by the child report and values read by its fields, so both must be switched.
    // This is done for the first source too, because an earlier print may have left the other
    // query in place.
    a.contasSub->childReport().dataset = contas;
    for (Band *b : a.contasSub->childReport().bands())
        for (ReportItem *i : b->items())
            if (auto *t = qobject_cast<DBText *>(i))
                t->dataset = contas;
    a.contasResumoTitulo->text = titulo;
    a.contasResumoTitulo->visible = true;
    a.contasSub->visible = true;
}

// Builds the report used for layouts B and C. Its pages are cut by the group SEQUENCIA: order data
// and column headings in the group header, rows in the detail band, sums, values and sub-lists in
// the group footer. The difference between B and C is decided while printing, in the footer's
// callback, so nothing built here depends on the layout chosen.
void TF_OrdemCompraDetalheRelAdiantamento::MontaRelatorioB()
{
    m_b = new ItensB;
    ItensB &b = *m_b;
    Query *ds = Q_RelatorioB;
    auto *r = ppRelatorioB = new Report(this, QStringLiteral("ppRelatorioB"));
    r->title = QStringLiteral("Acerto");
    r->page.setMargins(6.35);
    r->dataset = ds;
    const double largura = r->page.printableWidth();

    Band *t = r->addBand(BandType::Title, QStringLiteral("ppTitleBand1"), 18);
    b.logo = t->add<Image>(QStringLiteral("ppImageLogo"));
    b.logo->setGeometry(0, 0, 45, 16);
    b.logo->stretch = true;
    b.logo->keepAspect = true;
    rotulo(t, QStringLiteral("ppLabelTitulo"), QStringLiteral("Acerto"), 60, 2, largura - 60,
           {16, true, false, Qt::AlignRight, 8});

    // A new group starts when SEQUENCIA changes, so the query has to deliver the rows of one
    // sequence together; otherwise one sequence would be split over several pages with partial
    // sums.
    Group *g = r->addGroup(QStringLiteral("ppGroupSequencia"), QStringLiteral("SEQUENCIA"));
    g->newPage = true;
    Band *h = g->header();
    h->height = 38;
    // These values are fields and not labels as in layout A, so they follow the row of the group
    // being printed and need no filling step. The 38 mm header holds them from 1 to 26 mm and the
    // column headings at 33.
    const struct {
        const char *rotulo, *campo, *formato;
        double x, y, w, xv, wv;
    } cab[] = {{"Ordem Compra:", "ID_ORDEM_COMPRA_GADO", "", 0, 1, 30, 31, 30},
               {"Lote / Sequencia:", "LOTE", "", 70, 1, 32, 103, 60},
               {"Assessor Pecuário:", "ASSESSOR", "", 0, 6, 34, 35, 150},
               {"Pecuarista:", "PECUARISTA", "", 0, 11, 34, 35, 150},
               {"Propriedade:", "PROPRIEDADE", "", 0, 16, 34, 35, 150},
               {"Cidade:", "CIDADE", "", 0, 21, 34, 35, 75},
               {"UF:", "UF", "", 112, 21, 8, 121, 20},
               {"Data:", "DATA_ABATE", "dd/mm/yyyy", 0, 26, 34, 35, 30},
               {"Hora:", "HORA", "", 70, 26, 11, 82, 30}};
    int n = 0;
    for (const auto &c : cab) {
        ++n;
        rotulo(h, QStringLiteral("ppLabelGrupo%1").arg(n), QString::fromUtf8(c.rotulo), c.x, c.y, c.w, k10Negrito);
        campo(h, QStringLiteral("ppDBTextGrupo%1").arg(n), QLatin1String(c.campo), c.xv, c.y, c.wv, k10,
              QLatin1String(c.formato));
    }
    const struct {
        const char *titulo, *campo, *formato;
        double x, w;
        bool direita;
    } col[] = {{"Espécie", "ESPECIE", "", 0, 19, false},
               {"Classificação", "CLASSIFICACAO", "", 20, 30, false},
               {"Desc.", "PERCENTUAL_DESCONTO", "0 %", 51, 9, true},
               {"Tipificação", "TIPIFICACAO", "", 61, 17, false},
               {"Qualidade", "QUALIDADE", "", 79, 22, false},
               {"Idade", "ID_IDADE", "", 102, 15, false},
               {"Qtde.", "QUANTIDADE", "#,0.0;-#,0.0", 117, 9, true},
               {"Líquido", "PESO_LIQUIDO", "#,0.00;-#,0.00", 127, 15, true},
               {"@ Total", "ARROBA", "#,0.00;-#,0.00", 143, 12, true},
               {"@ Média", "ARROBA_MEDIA", "#,0.00;-#,0.00", 156, 10, true},
               {"Unitário", "VALOR_UNITARIO", "#,0.0000;-#,0.0000", 167, 12, true},
               {"Total", "VALOR_TOTAL", "#,0.00;-#,0.00", 180, largura - 180, true}};
    Band *d = r->addBand(BandType::Detail, QStringLiteral("ppDetailBand1"), 3.4);
    n = 0;
    for (const auto &c : col) {
        ++n;
        auto *tl = rotulo(h, QStringLiteral("ppLabelColuna%1").arg(n), QString::fromUtf8(c.titulo), c.x, 33, c.w,
                          c.direita ? k7NegritoDireita : k7Negrito);
        auto *v = campo(d, QStringLiteral("ppDBText%1").arg(n), QLatin1String(c.campo), c.x, 0, c.w,
                        c.direita ? k7Direita : k7, QLatin1String(c.formato));
        // Idade is the sixth column here and the fifth in layout A; the number has to follow any
        // change in the table.
        if (n == 6) {
            b.idadeTitulo = tl;
            b.idade = v;
        }
    }
    regua(h, QStringLiteral("ppLineColunas"), 0, 37, largura);

    Band *f = g->footer();
    // Room for the parts placed below: the sums at 1 mm, the invoice lines of layout C from 6, the
    // values from 17 to 37, and the three sub-lists starting at 43, 48 and 53.
    f->height = 58;
    regua(f, QStringLiteral("ppLineSomas"), 0, 0.3, largura);
    const struct {
        const char *campo, *formato;
        double x, w;
        DBCalc::Function fn;
    } somas[] = {{"QUANTIDADE", "#,0.0;-#,0.0", 117, 9, DBCalc::Sum},
                 {"PESO_LIQUIDO", "#,0.00;-#,0.00", 127, 15, DBCalc::Sum},
                 {"ARROBA", "#,0.00;-#,0.00", 143, 12, DBCalc::Sum},
                 {"MEDIA_VALOR_UNITARIO", "#,0.0000;-#,0.0000", 167, 12, DBCalc::Average},
                 {"VALOR_TOTAL", "#,0.00;-#,0.00", 180, largura - 180, DBCalc::Sum}};
    // resetGroup starts the sums again with each sequence; without it the second sequence would
    // include the first. MEDIA_VALOR_UNITARIO is averaged over the rows and not weighted: rows of
    // 10 and 20 give 15 whatever their quantities.
    for (const auto &c : somas) {
        auto *calc = f->add<DBCalc>(QStringLiteral("ppDBCalc") + QLatin1String(c.campo), QLatin1String(c.campo), c.fn);
        calc->displayFormat = QLatin1String(c.formato);
        calc->resetGroup = g;
        calc->setGeometry(c.x, 1, c.w, 3.5);
        aplica(calc, k7NegritoDireita);
    }
    campo(f, QStringLiteral("ppDBTextTotalArroba"), QStringLiteral("TOTAL_ARROBA"), 156, 1, 10, k7NegritoDireita,
          QStringLiteral("#,0.00;-#,0.00"));

    // The producer invoices of layout C.
    const char *fixos[] = {"Notas Recebidas: ", "Valor Notas Recebidas: ", "Complemento / Devolução: "};
    // Addresses of the three pointers in ItensB, so that the loop can store the labels it makes.
    // The rows stand at 6, 9.6 and 13.2 mm. The value labels start with the caption text, which
    // the footer's callback overwrites before layout C shows them.
    Label **valores[] = {&b.notas, &b.valorNotas, &b.complemento};
    for (int i = 0; i < 3; ++i) {
        b.blocoNotas << rotulo(f, QStringLiteral("ppLabelNotasFixo%1").arg(i + 1), QString::fromUtf8(fixos[i]), 0,
                               6 + i * 3.6, 36, k7Negrito);
        *valores[i] = rotulo(f, QStringLiteral("ppLabelNotas%1").arg(i + 1), QString::fromUtf8(fixos[i]), 37,
                             6 + i * 3.6, largura - 37, k7);
        b.blocoNotas << *valores[i];
    }
    // The values of the group's last row, then the sub-lists, each after the one above it.
    const struct {
        const char *rotulo, *campo;
    } direita[] = {{"Adiantamento", "ADIANTAMENTO"},
                   {"Funrural:", "FUNRURAL"},
                   {"FundePec:", "VALOR_FUNDEPEC"},
                   {"FundeInfra", "VALOR_FUNDEINFRA"},
                   {"Valor Líquido:", "VALOR_LIQUIDO"}};
    n = 0;
    for (const auto &c : direita) {
        auto *l = rotulo(f, QStringLiteral("ppLabelValores%1").arg(n + 1), QString::fromUtf8(c.rotulo), 120, 17 + n * 5,
                         35, k10Negrito);
        // The caption of the third row is kept because it becomes Fundesa when that amount is
        // positive.
        if (n == 2)
            b.fundepec = l;
        campo(f, QStringLiteral("ppDBTextValores%1").arg(n + 1), QLatin1String(c.campo), 156, 17 + n * 5, largura - 156,
              {10, true, false, Qt::AlignRight, 4.5}, QStringLiteral("#,0.00;-#,0.00"));
        ++n;
    }
    // The fetus list is grouped by lot, while the two summaries after it are grouped by sequence;
    // the footer's callback picks the group of all three before they print.
    subLista(f, QStringLiteral("PesagemFeto"), 0, 43, 95, Q_PesagemFeto, QStringLiteral("Pesagem Feto"),
             {{"Sequência Carcaça", "SEQUENCIA_ABATE", 0, 26, false, "", false},
              {"Peso Líquido", "PESO", 27, 22, true, "#,0.000;-#,0.000", true},
              {"Tara", "TARA", 50, 20, true, "#,0.000;-#,0.000", false},
              {"Peso Bruto", "PESO_BRUTO", 71, 23, true, "#,0.000;-#,0.000", true}},
             k10Negrito);
    // quality, then age
    subLista(f, QStringLiteral("ResumoQualidade"), 0, 48, 110, Q_ResumoQualidadeB,
             QStringLiteral("Resumo por Acabamento de Carcaça"),
             {{"Qualidade", "QUALIDADE", 0, 34, false, "", false},
              {"Qtde.", "QUANTIDADE", 35, 12, true, "#,0", false},
              {"%", "PERCENTUAL", 48, 10, true, "0", false},
              {"Líquido", "PESO_LIQUIDO", 59, 18, true, "#,0.00;-#,0.00", false},
              {"Média kg", "MEDIA_PESO", 78, 15, true, "#,0.00;-#,0.00", false},
              {"Média @", "MEDIA_ARROBA", 94, 15, true, "#,0.00;-#,0.00", false}},
             k10Negrito);
    // There is no percentage here; its space from 48 to 58 mm stays free, so that the other
    // columns stand under those of the quality list.
    subLista(f, QStringLiteral("ResumoIdade"), 0, 53, 110, Q_ResumoIdadeB, QStringLiteral("Resumo por Idade do Animal"),
             {{"Idade", "IDADE", 0, 34, false, "", false},
              {"Qtde.", "QUANTIDADE", 35, 12, true, "#,0", false},
              {"Líquido", "PESO_LIQUIDO", 59, 18, true, "#,0.00;-#,0.00", false},
              {"Média kg", "MEDIA_PESO", 78, 15, true, "#,0.00;-#,0.00", false},
              {"Média @", "MEDIA_ARROBA", 94, 15, true, "#,0.00;-#,0.00", false}},
             k10Negrito);
    Band *pf = r->addBand(BandType::PageFooter, QStringLiteral("ppFooterBand1"), 6);
    regua(pf, QStringLiteral("ppLineRodape"), 0, 0.5, largura);
    rotulo(pf, QStringLiteral("ppLabelSistema"), QStringLiteral("MORLENTA Software"), 0, 1.5, 40, {8});
    campo(pf, QStringLiteral("ppDBTextUsuario"), QStringLiteral("USER"), 70, 1.5, 60,
          {8, false, false, Qt::AlignHCenter});
    auto *quando = pf->add<SystemData>(QStringLiteral("ppSystemVariableEmissao"), SystemData::DateTime);
    quando->displayFormat = QStringLiteral("dd/MM/yyyy hh:mm");
    quando->setGeometry(140, 1.5, 30, 4);
    aplica(quando, {8});
    auto *pagina = pf->add<SystemData>(QStringLiteral("ppSystemVariablePagina"), SystemData::PageNofM);
    pagina->displayFormat = QStringLiteral("Página %1 de %2");
    pagina->setGeometry(171, 1.5, largura - 171, 4);
    aplica(pagina, {8, false, false, Qt::AlignRight});

    // Printed once, after the last group, so a report with several sequences shows the due date
    // and the remarks a single time.
    Band *s = r->addBand(BandType::Summary, QStringLiteral("ppSummaryBand1"), 12);
    rotulo(s, QStringLiteral("ppLabelVencimento"), QStringLiteral("Vencimento:"), 0, 1, 24, k9Negrito);
    campo(s, QStringLiteral("ppDBTextVencimento"), QStringLiteral("VENCIMENTO"), 25, 1, 40, k9,
          QStringLiteral("dd/mm/yyyy"));
    rotulo(s, QStringLiteral("ppLabelObservacao"), QStringLiteral("Observações:"), 0, 6, 24, k9Negrito);
    auto *obs = s->add<DBMemo>(QStringLiteral("ppDBMemoObservacao"), QStringLiteral("OBSERVACAO"));
    obs->setGeometry(25, 6, largura - 25, 4);
    aplica(obs, k9);

    // Runs before the first page and loads the summaries and weighings the group footers will
    // need, for all sequences and lots together, so that a footer selects a group of them instead
    // of running those queries. It also resets what an earlier print left behind.
    r->beforePrint = [this, ds](Report &) {
        ItensB &b = *m_b;
        // The band lists of every group, read once: the sequences and lots the report prints.
        QList<qint64> sequencias, lotes;
        for (platform::db::RecordWalk w(*ds); w.next();) {
            const qint64 sequencia = ds->fieldByName(QStringLiteral("SEQUENCIA")).asId();
            const qint64 lote = ds->fieldByName(QStringLiteral("ID_LOTE_ABATE")).asId();
            // Rows can repeat the sequence and the lot, so duplicates are left out: sequences 1,
            // 1, 2 give the list 1, 2.
            if (!sequencias.contains(sequencia))
                sequencias << sequencia;
            if (!lotes.contains(lote))
                lotes << lote;
        }
        // An empty report has no row to read the order from, so 0 is bound.
        const platform::Id ordem = ds->isEmpty() ? 0 : ds->fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).asId();
        for (platform::db::GroupedQuery *q : {Q_ResumoQualidadeB, Q_ResumoIdadeB}) {
            q->paramByName(QStringLiteral("ORDEM_COMPRA")).setAsInteger(ordem);
            q->paramByName(QStringLiteral("SEQUENCIAS")).setValue(platform::db::arrayValue(sequencias));
            q->readGroups();
        }
        Q_PesagemFeto->paramByName(QStringLiteral("LOTES")).setValue(platform::db::arrayValue(lotes));
        Q_PesagemFeto->readGroups();
        // Closing forces the first footer of layout C to read the invoices again, even for the
        // same order and total, since they may have changed since the last print.
        Q_NotasProdutor->close();
        const bool idade = AgruparPorIdade();
        b.idadeTitulo->visible = idade;
        b.idade->visible = idade;
        if (!m_logotipoLido) {
            m_logotipo = LogotipoEmpresa();
            m_logotipoLido = true;
        }
        b.logo->picture = m_logotipo;
    };
    // Selects the groups and texts of the sequence that is ending, taken from the current row of
    // the query. The keys are wrapped as qint64, the type of the lists the groups were read with.
    f->beforePrint = [this, ds](Band &) {
        ItensB &b = *m_b;
        const platform::Id ordem = ds->fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).asId();
        const QVariant sequencia = QVariant::fromValue<qint64>(ds->fieldByName(QStringLiteral("SEQUENCIA")).asId());
        Q_ResumoQualidadeB->showGroup(sequencia);
        Q_ResumoIdadeB->showGroup(sequencia);
        Q_PesagemFeto->showGroup(QVariant::fromValue<qint64>(ds->fieldByName(QStringLiteral("ID_LOTE_ABATE")).asId()));
        b.fundepec->text = ds->fieldByName(QStringLiteral("VALOR_FUNDESA")).asDecimal() > platform::Decimal()
                               ? QStringLiteral("Fundesa")
                               : QStringLiteral("FundePec:");
        // Asked at print time, so one built report serves both layouts. In layout B the function
        // ends after hiding the labels, and the invoice query stays closed.
        const bool notas = Layout() == QLatin1String("C");
        for (ReportItem *i : b.blocoNotas)
            i->visible = notas;
        if (!notas)
            return;
        // The same for every group (the order's invoices against the report's gross total): read
        // again only when the order or the total differ.
        const platform::Decimal bruto = ds->fieldByName(QStringLiteral("VALOR_TOTAL_BRUTO")).asDecimal();
        if (!Q_NotasProdutor->active() ||
            Q_NotasProdutor->paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).asInteger() != ordem ||
            Q_NotasProdutor->paramByName(QStringLiteral("VALOR_ACERTO")).asDecimal() != bruto) {
            // Closed before the parameters change, and both are set together: the test above
            // compares them with the current row to decide whether the open result still fits.
            Q_NotasProdutor->close();
            Q_NotasProdutor->paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setAsInteger(ordem);
            Q_NotasProdutor->paramByName(QStringLiteral("VALOR_ACERTO")).setAsDecimal(bruto);
            Q_NotasProdutor->open();
        }
        b.notas->text = Q_NotasProdutor->fieldByName(QStringLiteral("NOTAS_RECEBIDAS")).asString();
        b.valorNotas->text = Q_NotasProdutor->fieldByName(QStringLiteral("VALOR_NOTAS_RECEBIDAS")).asString();
        b.complemento->text = Q_NotasProdutor->fieldByName(QStringLiteral("COMPLEMENTO_DEVOLUCAO")).asString();
    };
}
