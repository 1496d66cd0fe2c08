#include "ImprimeRomaneioPesagem.h"

#include "ConsultaComValores.h"
#include "DadosRomaneioPesagem.h"
#include "RomaneioPesagem.h"
#include "U_FuncoesTexto.h"
#include "U_ZORVA.h"
#include "core/TextConstant.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"

#include <QVariant>

using platform::db::Query;

namespace {

QString texto(const Query &q, const char *campo)
{
    const QVariant v = q.fieldByName(QString::fromUtf8(campo)).value();
    if (v.isNull() || !v.isValid())
        return {};
    // An exact value keeps its digits (a weight is never written through a double).
    if (platform::isDecimal(v))
        return platform::db::variantToDecimal(v).toShortString();
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (ok && v.typeId() != QMetaType::QString)
        return QString::number(d, 'g', 15);
    return v.toString();
}

QVariant valor(const Query &q, const char *campo)
{
    return q.fieldByName(QString::fromUtf8(campo)).value();
}

QString mascara(const char *m, const QVariant &v)
{
    return TRomaneioPesagem::Mascara(QString::fromLatin1(m), v);
}

QString layout()
{
    return LeConfiguracao(QStringLiteral("layout_pesagem_carcaca")).toString();
}

// What sets apart the slips of the default family: the window's slip, its sibling with the
// shorter header (layout K) and the text file of the settlement e-mail.
struct Variante {
    // The header with the order beside the property, the state beside the city and the date and
    // time beside the head count, without the lot's sequence.
    bool cabecalhoCurto;
    bool comDestino; // the destination line of the header
    // One carcass a line: the typification's sigla a column further, no slaughter order.
    bool semSequenciaAbate;
    bool kgSimples;       // every kilogram total without thousands separator
    bool cabecasInteiras; // every count in whole heads
    bool classifBInteira; // the counts of variant B's classification table in whole heads
    bool listaInteira;    // the range is always the whole carcass list
};
constexpr Variante kJanela{false, true, false, false, false, false, false};
constexpr Variante kSemDestino{true, false, true, true, false, true, false};
constexpr Variante kArquivo{true, true, true, true, true, true, true};

class Romaneio {
public:
    Romaneio(platform::textprint::TextPrinter &p, TDadosRomaneioPesagem &d, const Variante &v, platform::Id lote)
        : r(p), dados(d), v(v), lote(lote)
    {
    }

    TRomaneioPesagem r;
    TDadosRomaneioPesagem &dados;
    const Variante &v;
    platform::Id lote, primeira = 0, ultima = 0;

    // The masks of head counts and kilograms, which the text file and layout K print plainer.
    static const char *inteira(const char *m) { return qstrcmp(m, "00000.0") ? "0000" : "00000"; }
    const char *qtd(const char *m = "0000.0") const { return v.cabecasInteiras ? inteira(m) : m; }
    const char *qtdClassifB() const { return v.classifBInteira ? inteira("0000.0") : "0000.0"; }
    const char *kg(const char *m) const { return v.kgSimples ? "########0.00" : m; }

    void PC() { r.VerificaFimPagina(); }

    void reabre(Query *q, platform::Id especie, bool comEspecie = true, const char *parametroLote = "ID_LOTE_ABATE")
    {
        q->close();
        q->paramByName(QString::fromLatin1(parametroLote)).setAsInteger(lote);
        if (comEspecie)
            q->paramByName(QStringLiteral("ID_ESPECIE_GADO")).setAsInteger(especie);
        q->paramByName(QStringLiteral("PRIMEIRA_CABECA")).setAsInteger(primeira);
        q->paramByName(QStringLiteral("ULTIMA_CABECA")).setAsInteger(ultima);
        q->open();
    }

    void totalizacao(platform::Id especie) { reabre(dados.Q_Totalizacao, especie, true, "LOTE_ABATE"); }

    // The quantity line of a species or of the whole lot.
    void linhaQuantidade(const char *mascaraTotal)
    {
        const Query &t = *dados.Q_Totalizacao;
        r.Imp(1, QStringLiteral("QUANT. DE ANIMAIS:"));
        r.Imp(20, AlinhaDireitaFixo(mascara(qtd("00000.0"), valor(t, "Qtde Cabeças")), 7));
        r.Imp(29, QStringLiteral("TOTAL:"));
        r.Imp(35, AlinhaDireitaFixo(mascara(kg(mascaraTotal), valor(t, "Total Final")), 10));
        r.Imp(47, QStringLiteral("Kg"));
        r.Imp(51, QStringLiteral("MEDIA:"));
        r.Imp(57, AlinhaDireitaFixo(mascara("########0.00", valor(t, "Média")), 10));
        r.Imp(69, QStringLiteral("Kg"));
    }

    void blocoEspecie(platform::Id especie, const QString &descricao, const char *mascaraTotal)
    {
        totalizacao(especie);
        r.Avanca(2);
        PC();
        r.Imp(1, descricao);
        PC();
        r.Avanca();
        r.Regua();
        r.Avanca();
        PC();
        linhaQuantidade(mascaraTotal);
        r.Avanca(2);
        PC();
    }

    struct Coluna {
        int coluna;
        const char *campo;
        const char *mascara; // nullptr: a text left-aligned in the width
        int largura;
    };

    // A table: its heading and rule (only when it has rows, for a classification table), a line
    // per row, and (`linhaDepois`) one more line before the next.
    void tabela(Query &q, const QString &cabecalho, const QList<Coluna> &colunas, bool soComLinhas, int regua = 74,
                bool linhaDepois = true)
    {
        if (!soComLinhas || !q.isEmpty()) {
            r.Imp(1, cabecalho);
            r.Avanca();
            PC();
            r.Regua(regua);
            r.Avanca();
            PC();
        }
        for (platform::db::RecordWalk w(q); w.next();) {
            for (const Coluna &c : colunas)
                r.Imp(c.coluna, c.mascara ? AlinhaDireitaFixo(mascara(c.mascara, valor(q, c.campo)), c.largura)
                                          : AlinhaEsquerdaFixo(texto(q, c.campo), c.largura));
            r.Avanca();
            PC();
        }
        if (!linhaDepois)
            return;
        r.Avanca();
        PC();
    }

    static QString L(const char *t, int n) { return AlinhaEsquerdaFixo(QString::fromLatin1(t), n); }
    static QString R(const char *t, int n) { return AlinhaDireitaFixo(QString::fromLatin1(t), n); }

    void tabelasEspecie(platform::Id especie, bool variantB)
    {
        reabre(dados.Q_CalcTotalClassif, especie);
        reabre(dados.Q_TotalTipificacao, especie);
        if (variantB) {
            tabela(*dados.Q_CalcTotalClassif, L("CLASSIFICACAO", 15) + R("QTD.", 12) + R("PESO", 18) + R("MEDIA", 21),
                   {{1, "DESCRICAO", nullptr, 15},
                    {16, "Quantidade", qtdClassifB(), 12},
                    {28, "Peso", "########0.00", 18},
                    {46, "Média", "########0.00", 21}},
                   true);
            tabela(*dados.Q_TotalTipificacao, L("TIPIFICACAO", 15) + R("QTD.", 12) + R("PESO", 18),
                   {{1, "DESCRICAO", nullptr, 15}, {16, "Quantidade", qtd(), 12}, {28, "Peso", "########0.00", 18}},
                   false);
            return;
        }
        reabre(dados.Q_TotalQualidade, especie);
        tabela(*dados.Q_CalcTotalClassif, L("CLASSIFICACAO", 15) + R("QTD.", 8) + R("PESO", 15) + R("MEDIA", 15),
               {{1, "DESCRICAO", nullptr, 15},
                {16, "Quantidade", qtd(), 8},
                {24, "Peso", kg("#,##0.00"), 15},
                {39, "Média", "########0.00", 15}},
               true);
        tabela(*dados.Q_TotalTipificacao, L("TIPIFICACAO", 15) + R("QTD.", 8) + R("PESO", 15),
               {{1, "DESCRICAO", nullptr, 15}, {16, "Quantidade", qtd(), 8}, {24, "Peso", kg("#,##0.00"), 15}}, false);
        tabela(*dados.Q_TotalQualidade, L("QUALIDADE", 15) + R("QTD.", 8) + R("PESO", 15) + R("MEDIA", 15),
               {{1, "DESCRICAO", nullptr, 15},
                {16, "Quantidade", qtd(), 8},
                {24, "Peso", kg("#,##0.00"), 15},
                {39, "Média", "########0.00", 15}},
               false);
    }
};

// The typification's sigla beside a carcass; none for "N".
QString sigla(const Query &q, int largura)
{
    const QString s = texto(q, "SIGLA");
    if (s == u"N")
        return {};
    return largura > 0 ? s.left(largura) : s;
}

} // namespace

namespace {

constexpr platform::TextConstant kRazaoEmpresa = u"SELECT /*PRG# 3362*/ substr(razao_social, 1, 30) AS razao_social "
                                                 u"FROM zorva_fis.empresa WHERE codigo_empresa = :CODIGO_EMPRESA";
constexpr platform::TextConstant kEspeciesNaFaixa = uR"SQL(SELECT /*PRG# 3362*/ count(DISTINCT id_especie_gado) AS qtde
  FROM zorva_pec.carcaca_pesagem
 WHERE id_lote_abate = :ID_LOTE_ABATE
   AND id_carcaca_pesagem BETWEEN :PRIMEIRA_CABECA AND :ULTIMA_CABECA)SQL";
// The classifications of a species in the range at the lot's prices: a classification without a
// price row of the lot is left out, one with two prices is a line for each, each counting its
// carcasses once (two price rows of one price, as for the two kinds of weight, are one price).
constexpr platform::TextConstant kClassificacaoPrecos = uR"SQL(SELECT /*PRG# 3362*/ cl.descricao,
       count(*) AS "Quantidade", sum(c.peso1 + c.peso2) AS "Peso", trunc(sum(c.peso1 + c.peso2) / 15, 3) AS "Total@",
       round(sum(c.peso1 + c.peso2) / count(*), 2) AS "Média",
       trunc((sum(c.peso1 + c.peso2) / 15) / count(*), 3) AS "Média@", p.valor_unitario AS "Valor@"
  FROM zorva_pec.carcaca_pesagem c
  JOIN zorva_pec.classificacao_pesagem cl ON cl.id_classificacao_pesagem = c.id_classificacao_pesagem
  JOIN (SELECT DISTINCT id_classificacao_pesagem, valor_unitario
          FROM zorva_pec.lote_abate_preco
         WHERE id_lote_abate = :ID_LOTE_ABATE) p ON p.id_classificacao_pesagem = c.id_classificacao_pesagem
 WHERE c.id_lote_abate = :ID_LOTE_ABATE
   AND c.id_especie_gado = :ID_ESPECIE_GADO
   AND c.id_carcaca_pesagem BETWEEN :PRIMEIRA_CABECA AND :ULTIMA_CABECA
 GROUP BY cl.descricao, p.valor_unitario
 ORDER BY cl.descricao)SQL";

} // namespace

ZORVA_SQL_UNIT({"kRazaoEmpresa", kRazaoEmpresa}, {"kEspeciesNaFaixa", kEspeciesNaFaixa},
               {"kClassificacaoPrecos", kClassificacaoPrecos});

namespace {

QString RazaoEmpresa(int codigoEmpresa)
{
    const auto q = AbreComValores(kRazaoEmpresa, {{"CODIGO_EMPRESA", codigoEmpresa}});
    return q->isEmpty() ? QString() : texto(*q, "RAZAO_SOCIAL");
}

// The header from the line after the current one, the observations, and the rule under them.
void Cabecalho(Romaneio &s, bool curto, bool comDestino, int regua)
{
    TRomaneioPesagem &r = s.r;
    const Query &cab = *s.dados.Q_PesagemCarcaca;
    r.Avanca();
    struct Direita {
        int coluna; // 0: none
        const char *rotulo = nullptr;
        int colunaValor = 0;
        QString valor;
    };
    const struct {
        const char *rotulo, *campo;
        Direita a, b;
    } linhas[] = {
        {"PECUARISTA:", "Pecuarista", {65, "LOTE:", 70, texto(cab, "NUMERO_LOTE")}, {}},
        {"PROPRIEDADE:", "Propriedade Rural", {60, "SEQUENCIA:", 70, texto(cab, "SEQUENCIA")}, {}},
        {"CIDADE:", "Cidade", {65, "OC:", 70, texto(cab, "Ordem Compra")}, {}},
        {"QUANTIDADE:", "Cabeças", {65, "UF:", 70, texto(cab, "UF")}, {}},
        {"ESPECIE:",
         "Espécie",
         {65, "DATA:", 70, TRomaneioPesagem::DataCabecalho(texto(cab, "DATA_INICIO"), valor(cab, "DATA_ABATE"))},
         {}},
        {"DESTINO:",
         "DESCRICAO_DESTINO",
         {65, "HORA:", 70, TRomaneioPesagem::HoraCabecalho(texto(cab, "HORA_INICIO"))},
         {}},
    };
    // The shorter header: the order beside the property, the state beside the city, date and
    // time beside the head count.
    const decltype(linhas) linhasCurtas = {
        {"PECUARISTA:", "Pecuarista", linhas[0].a, {}},
        {"PROPRIEDADE:", "Propriedade Rural", linhas[2].a, {}},
        {"CIDADE:", "Cidade", linhas[3].a, {}},
        {"QUANTIDADE:", "Cabeças", {35, "DATA:", 41, linhas[4].a.valor}, {65, "HORA:", 70, linhas[5].a.valor}},
        {"ESPECIE:", "Espécie", {}, {}},
        {"DESTINO:", "DESCRICAO_DESTINO", {}, {}},
    };
    for (const auto &c : curto ? linhasCurtas : linhas) {
        if (!comDestino && qstrcmp(c.campo, "DESCRICAO_DESTINO") == 0)
            continue;
        r.Imp(1, QString::fromLatin1(c.rotulo));
        r.Imp(14, texto(cab, c.campo));
        for (const Direita &d : {c.a, c.b})
            if (d.coluna) {
                r.Imp(d.coluna, QString::fromLatin1(d.rotulo));
                r.Imp(d.colunaValor, d.valor);
            }
        r.Avanca();
    }
    r.Imp(1, QStringLiteral("OBS:"));
    r.Observacoes(texto(cab, "OBSERVACOES"));
    r.Avanca();
    r.Regua(regua);
    r.Avanca();
}

// The range of the carcasses totalled: from the first of the list to `ultimaCabeca` (0, or
// `listaInteira`: the last of the list; none: 0 to 0).
void Faixa(Romaneio &s, platform::Id &ultimaCabeca, platform::Id &primeiraCabeca, bool listaInteira)
{
    Query &lista = *s.dados.Q_Principal;
    if (!lista.active())
        lista.open();
    if (lista.isEmpty()) {
        ultimaCabeca = primeiraCabeca = 0;
    } else {
        lista.last();
        if (ultimaCabeca == 0 || listaInteira)
            ultimaCabeca = lista.fieldByName(QStringLiteral("ID_CARCACA_PESAGEM")).asId();
        lista.first();
        primeiraCabeca = lista.fieldByName(QStringLiteral("ID_CARCACA_PESAGEM")).asId();
    }
    s.primeira = primeiraCabeca;
    s.ultima = ultimaCabeca;
}

void TotalGeral(Romaneio &s)
{
    TRomaneioPesagem &r = s.r;
    r.Avanca();
    s.PC();
    r.Avanca();
    r.Imp(1, Centraliza(QStringLiteral("TOTAL GERAL"), 80));
    r.Avanca();
    s.PC();
}

// The summary of the whole lot, when the range holds carcass weighings.
void Resumo(Romaneio &s, int regua)
{
    TRomaneioPesagem &r = s.r;
    r.Avanca(2);
    s.PC();
    const auto qtde = AbreComValores(
        kEspeciesNaFaixa, {{"ID_LOTE_ABATE", s.lote}, {"PRIMEIRA_CABECA", s.primeira}, {"ULTIMA_CABECA", s.ultima}});
    if (qtde->fieldByName(QStringLiteral("QTDE")).asId() > 0) {
        s.totalizacao(0);
        r.Imp(1, QStringLiteral("RESUMO"));
        r.Avanca();
        s.PC();
        r.Regua(regua);
        s.PC();
        r.Avanca();
        s.PC();
        s.linhaQuantidade("#,##0.00"); // plain in the text file and in layouts K and L (Romaneio::kg)
    }
}

// The species of the range, in their order.
QList<std::pair<platform::Id, QString>> Especies(Romaneio &s)
{
    s.reabre(s.dados.Q_TotalEspecie, 0, false);
    QList<std::pair<platform::Id, QString>> especies;
    for (platform::db::RecordWalk w(*s.dados.Q_TotalEspecie); w.next();)
        especies.append({s.dados.Q_TotalEspecie->fieldByName(QStringLiteral("ID_ESPECIE_GADO")).asId(),
                         texto(*s.dados.Q_TotalEspecie, "DESCRICAO")});
    return especies;
}

void ImprimeFamiliaPadrao(platform::textprint::TextPrinter &RDprint1, TDadosRomaneioPesagem &dados, int codigoEmpresa,
                          platform::Id &ultimaCabeca, platform::Id &primeiraCabeca, const Variante &variante)
{
    Query &lista = *dados.Q_Principal;
    const platform::Id lote = dados.Q_PesagemCarcaca->fieldByName(QStringLiteral("Lote")).asId();
    const QString empresa = RazaoEmpresa(codigoEmpresa);
    Romaneio s(RDprint1, dados, variante, lote);
    TRomaneioPesagem &r = s.r;
    r.Reinicia();
    const QString v = layout();

    if (v == u"LAYOUT_A") {
        r.Imp(1, Centraliza(empresa, 80));
        r.Avanca();
    }
    const int regua = v == u"LAYOUT_D" ? 80 : 74;
    Cabecalho(s, variante.cabecalhoCurto, variante.comDestino, regua);

    // Carcass list; the text file totals its whole list (none: the range 0 to 0).
    Faixa(s, ultimaCabeca, primeiraCabeca, variante.listaInteira);
    r.Deslocamento = 0;
    r.Par = false;
    const bool duasPorLinha = v == u"LAYOUT_A";
    for (platform::db::RecordWalk w(lista); w.next();) {
        s.PC();
        const bool unica = texto(lista, "PESAGEM_UNICA") == u"U";
        const QString numero1 = unica ? r.ProximoNumeroUnico() : mascara("0000", valor(lista, "Número Carcaça1"));
        if (!duasPorLinha) {
            r.Imp(1, numero1);
            r.Imp(9, mascara("000.00", valor(lista, "Peso")));
            if (!unica) {
                r.Imp(32, mascara("0000", valor(lista, "Número Carcaça2")));
                r.Imp(40, mascara("000.00", valor(lista, "Peso2")));
            }
            r.Imp(47, QStringLiteral("="));
            r.Imp(49, mascara("000.00", valor(lista, "Total")));
            r.Imp(58, texto(lista, "Espécie").left(10));
            if (variante.semSequenciaAbate) {
                r.Imp(69, sigla(lista, 10));
            } else {
                r.Imp(68, sigla(lista, 10));
                r.Imp(71, mascara("0000", valor(lista, "SEQUENCIA_ABATE_REGISTRO")));
            }
            r.Avanca();
            continue;
        }
        r.Imp(1, numero1);
        r.Imp(6, mascara("000.00", valor(lista, "Peso")));
        if (!unica) {
            r.Imp(13, mascara("0000", valor(lista, "Número Carcaça2")));
            r.Imp(18, mascara("000.00", valor(lista, "Peso2")));
        }
        r.Imp(25, QStringLiteral("="));
        r.Imp(27, mascara("000.00", valor(lista, "Total")));
        r.Imp(34, texto(lista, "Espécie").left(2));
        r.Imp(37, sigla(lista, 0));
        if (!r.Par) {
            r.Par = true;
            r.Deslocamento = 39;
        } else {
            r.Par = false;
            r.Deslocamento = 0;
            r.Avanca();
        }
    }
    if (duasPorLinha && r.Par) {
        r.Avanca();
        r.Par = false;
    }
    r.Deslocamento = 0;
    s.PC();
    r.Regua(regua);
    s.PC();

    if (v == u"LAYOUT_B" || v == u"LAYOUT_C" || v == u"LAYOUT_D") {
        s.totalizacao(0);
        const Query &t = *dados.Q_Totalizacao;
        r.Avanca();
        r.Imp(1, QStringLiteral("Total Pecas: ") +
                     mascara(s.qtd("00000.0"), 2 * valor(t, "QTDE_CABECAS_ITENS").toLongLong()));
        r.Imp(20,
              AlinhaDireitaFixo(mascara("########0.00", valor(t, "TOTAL_FINAL_ITENS")), 15) + QStringLiteral("  Kg"));
        r.Imp(42, QStringLiteral("Media Arroba: ") +
                      AlinhaDireitaFixo(mascara("########0.00", valor(t, "MEDIA_ARROBA_ITEM")), 8));
    }
    TotalGeral(s);

    // Totals by species.
    if (v == u"LAYOUT_D") {
        r.Avanca();
        s.reabre(dados.Q_TotalLayout_D, 0, false);
        s.tabela(*dados.Q_TotalLayout_D,
                 Romaneio::L("ESPECIE", 15) + Romaneio::L("CLASSIFICACAO", 15) + Romaneio::L("TIPIFICACAO", 12) +
                     Romaneio::L("QUALIDADE", 10) + Romaneio::R("QTD.", 6) + Romaneio::R("PESO", 10) +
                     Romaneio::R("MEDIA", 10),
                 {{1, "Espécie", nullptr, 15},
                  {16, "Classificação", nullptr, 15},
                  {31, "Tipificação", nullptr, 12},
                  {43, "Qualidade", nullptr, 10},
                  {53, "Quantidade", s.qtd(), 6},
                  {59, "Peso", "########0.00", 10},
                  {69, "Média", "########0.00", 10}},
                 false, 80);
    } else {
        const bool variantB = v == u"LAYOUT_B";
        for (const auto &[especie, descricao] : Especies(s)) {
            s.blocoEspecie(especie, descricao, variantB ? "########0.00" : "#,##0.00");
            s.tabelasEspecie(especie, variantB);
        }
    }
    Resumo(s, regua);
}

// Layout L: the default slip's plain datasets, kilograms without thousands separator.
constexpr Variante kLayoutL{true, true, false, true, false, false, false};

} // namespace

void ImprimeRomaneioPesagem(platform::textprint::TextPrinter &RDprint1, TDadosRomaneioPesagem &dados, int codigoEmpresa,
                            platform::Id &ultimaCabeca, platform::Id &primeiraCabeca)
{
    ImprimeFamiliaPadrao(RDprint1, dados, codigoEmpresa, ultimaCabeca, primeiraCabeca,
                         dados.Arquivo ? kArquivo : kJanela);
}

void ImprimeRomaneioPesagemSemDestino(platform::textprint::TextPrinter &RDprint1, TDadosRomaneioPesagem &dados,
                                      int codigoEmpresa, platform::Id &ultimaCabeca, platform::Id &primeiraCabeca)
{
    ImprimeFamiliaPadrao(RDprint1, dados, codigoEmpresa, ultimaCabeca, primeiraCabeca, kSemDestino);
}

void ImprimeRomaneioLayoutL(platform::textprint::TextPrinter &RDprint1, TDadosRomaneioPesagem &dados, int codigoEmpresa,
                            platform::Id &ultimaCabeca, platform::Id &primeiraCabeca)
{
    Query &lista = *dados.Q_Principal;
    const platform::Id lote = dados.Q_PesagemCarcaca->fieldByName(QStringLiteral("Lote")).asId();
    Romaneio s(RDprint1, dados, kLayoutL, lote);
    TRomaneioPesagem &r = s.r;
    r.Reinicia();
    // The company's name, whatever the company variant; the header from line 3.
    r.Imp(1, Centraliza(RazaoEmpresa(codigoEmpresa), 80));
    r.Avanca();
    Cabecalho(s, true, true, 74);

    Faixa(s, ultimaCabeca, primeiraCabeca, false);
    const struct {
        int coluna;
        const char *titulo;
    } titulos[] = {{1, "Seq."},    {7, "Especie"}, {20, "Banda A"},   {29, "Peso A"}, {38, "Banda B"},
                   {46, "Peso B"}, {53, "="},      {56, "Total(KG)"}, {68, "Peso @"}};
    for (const auto &t : titulos)
        r.Imp(t.coluna, QString::fromLatin1(t.titulo));
    r.Avanca();
    r.Regua();
    r.Avanca();
    for (platform::db::RecordWalk w(lista); w.next();) {
        s.PC();
        if (texto(lista, "PESAGEM_UNICA") == u"U") {
            r.Imp(1, r.ProximoNumeroUnico());
            r.Imp(6, mascara("000.00", valor(lista, "Peso")));
        } else {
            // The carcass's place in the whole list, padded to 5 and never cut.
            r.Imp(1, mascara("0", valor(lista, "Item")).leftJustified(5));
            r.Imp(7, texto(lista, "Espécie").left(10));
            r.Imp(20, mascara("0000", valor(lista, "Número Carcaça1")));
            r.Imp(29, mascara("000.00", valor(lista, "Peso")));
            r.Imp(38, mascara("0000", valor(lista, "Número Carcaça2")));
            r.Imp(46, mascara("000.00", valor(lista, "Peso2")));
        }
        r.Imp(53, QStringLiteral("="));
        r.Imp(56, mascara("000.00", valor(lista, "Total")));
        r.Imp(68, mascara("00.00", valor(lista, "Peso@")) + QStringLiteral(" @"));
        r.Avanca();
    }
    s.PC();
    r.Regua();
    s.PC();
    TotalGeral(s);

    for (const auto &[especie, descricao] : Especies(s)) {
        s.totalizacao(especie);
        r.Avanca(2);
        s.PC();
        r.Imp(1, descricao);
        s.PC();
        r.Avanca();
        r.Regua();
        r.Avanca();
        s.PC();
        s.linhaQuantidade("########0.00");
        r.Avanca();
        const Query &t = *dados.Q_Totalizacao;
        r.Imp(29, QStringLiteral("TOTAL@:"));
        r.Imp(35, AlinhaDireitaFixo(mascara("########0.00", valor(t, "TOTAL@")), 10));
        r.Imp(47, QStringLiteral("@"));
        r.Imp(51, QStringLiteral("MÉDIA POR CAB.:"));
        r.Imp(63, AlinhaDireitaFixo(mascara("########0.00", valor(t, "Média Arroba")) + u'@', 10));
        r.Avanca(2);
        s.PC();

        const auto precos = AbreComValores(kClassificacaoPrecos, {{"ID_LOTE_ABATE", lote},
                                                                  {"ID_ESPECIE_GADO", especie},
                                                                  {"PRIMEIRA_CABECA", s.primeira},
                                                                  {"ULTIMA_CABECA", s.ultima}});
        s.tabela(*precos,
                 Romaneio::L("CLASSIFICACAO", 15) + Romaneio::R("QTD.", 8) + Romaneio::R("PESO", 12) +
                     Romaneio::R("MEDIA", 12) + Romaneio::R("MEDIA@", 12) + Romaneio::R("VALOR@", 12),
                 {{1, "DESCRICAO", nullptr, 15},
                  {16, "Quantidade", "0000", 8},
                  {24, "Peso", "########0.00", 12},
                  {36, "Média", "########0.00", 12},
                  {48, "Média@", "########0.00", 12},
                  {60, "Valor@", "########0.00", 12}},
                 true);
        s.reabre(dados.Q_TotalTipificacao, especie);
        s.reabre(dados.Q_TotalQualidade, especie);
        s.tabela(*dados.Q_TotalTipificacao,
                 Romaneio::L("TIPIFICACAO", 15) + Romaneio::R("QTD.", 8) + Romaneio::R("PESO", 15),
                 {{1, "DESCRICAO", nullptr, 15}, {16, "Quantidade", "0000.0", 8}, {24, "Peso", "########0.00", 15}},
                 false);
        s.tabela(*dados.Q_TotalQualidade,
                 Romaneio::L("QUALIDADE", 15) + Romaneio::R("QTD.", 8) + Romaneio::R("PESO", 15) +
                     Romaneio::R("MEDIA", 15),
                 {{1, "DESCRICAO", nullptr, 15},
                  {16, "Quantidade", "0000.0", 8},
                  {24, "Peso", "########0.00", 15},
                  {39, "Média", "########0.00", 15}},
                 false, 74, false);
    }
    Resumo(s, 74);
}

void GeraRomaneioPesagemEmail(platform::textprint::TextPrinter &impressora, bool imprime, const QString &nomeArquivo,
                              platform::Id idLoteAbate, int codigoEmpresa)
{
    TRomaneioPesagem::DefinePagina(impressora, 90);
    EntregaRomaneio(impressora, imprime, nomeArquivo, [&] {
        const std::unique_ptr<TDadosRomaneioPesagem> dados(TDadosRomaneioPesagem::ParaArquivo());
        dados->AbreLote(idLoteAbate);
        platform::Id ultima = 0, primeira = 0;
        ImprimeRomaneioPesagem(impressora, *dados, codigoEmpresa, ultima, primeira);
    });
}
