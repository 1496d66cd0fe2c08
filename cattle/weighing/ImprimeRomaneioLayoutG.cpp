// The "RELATORIO DE PESAGENS" of a lot (layout G) on an 80-column page: a title block, the
// carcasses in two condensed columns of 40 characters ordered by finish and condemnation, then by
// product and weight, and two summaries: the normal weighings by species and finish, and the
// animals held back by a condemning typification ("sequestrados"), each with its group totals,
// and the grand total. Every page starts with the title block.
#include "ConsultaComValores.h"
#include "Pesagem.h"
#include "RomaneioPesagem.h"
#include "U_FuncoesTexto.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "textprint/TextPrinter.h"

#include <QDateTime>

using platform::db::Query;
using platform::textprint::TextPrinter;
namespace tp = platform::textprint;

namespace {

constexpr platform::TextConstant kCabecalhoG = uR"SQL(SELECT /*PRG# 3362*/ o.data_abate, ac.nome AS assessor,
       pe.nome AS pecuarista, l.numero_lote AS lote,
       to_char(l.data_inicio, 'HH24:MI') AS hora_inicio, to_char(l.data_fim, 'HH24:MI') AS hora_fim
  FROM zorva_pec.lote_abate l
  JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = l.id_ordem_compra_gado
  LEFT JOIN zorva_ven.entidade ac ON ac.id_entidade = o.id_entidade_acessor
  LEFT JOIN zorva_ven.entidade pe ON pe.id_entidade = o.id_entidade_proprietario
 WHERE l.id_lote_abate = :ID_LOTE_ABATE)SQL";

// The group of a weighing: 0 to 2 the finishes 'NORMAL', 'REGULAR' and 'FRACO' of a carcass
// not condemned, 3 and 4 the condemnations 'TF' and 'CONSERVA', 5 any other. Its product: the
// species and the finish (the weight class for 'NORMAL'), in 18 characters.
#define ZORVA_ORDENACAO_G                                                                                              \
    u"CASE WHEN q.descricao = 'NORMAL' AND (t.condenacao = 0 OR t.desconto = 0) THEN 0\n"                              \
    u"                    WHEN q.descricao = 'REGULAR' AND (t.condenacao = 0 OR t.desconto = 0) THEN 1\n"              \
    u"                    WHEN q.descricao = 'FRACO' AND (t.condenacao = 0 OR t.desconto = 0) THEN 2\n"                \
    u"                    WHEN t.descricao = 'TF' AND t.condenacao = 1 AND t.desconto > 0 THEN 3\n"                    \
    u"                    WHEN t.descricao = 'CONSERVA' AND t.condenacao = 1 AND t.desconto > 0 THEN 4\n"              \
    u"                    ELSE 5 END"
#define ZORVA_PRODUTO_G u"e.descricao || ' ' || CASE WHEN q.descricao = 'NORMAL' THEN cl.descricao ELSE q.descricao END"
#define ZORVA_JUNCOES_G                                                                                                \
    u"  FROM zorva_pec.carcaca_pesagem c\n"                                                                            \
    u"  JOIN zorva_pec.especie_gado e ON e.id_especie_gado = c.id_especie_gado\n"                                      \
    u"  JOIN zorva_pec.classificacao_pesagem cl ON cl.id_classificacao_pesagem = c.id_classificacao_pesagem\n"         \
    u"  JOIN zorva_pec.qualidade_carcaca q ON q.id_qualidade_carcaca = c.id_qualidade_carcaca\n"                       \
    u"  JOIN zorva_pec.tipificacao_gado t ON t.id_tipificacao_gado = c.id_tipificacao_gado\n"

// The carcasses by group, product and weight (heaviest first), numbered in that order; the
// product of a condemned carcass is followed by its typification, in 20 characters.
constexpr platform::TextConstant kCarcacasG =
    u"SELECT /*PRG# 3362*/ row_number() OVER (ORDER BY x.ordenacao, x.\"Espécie\", x.total DESC,\n"
    u"                                        x.id_carcaca_pesagem) AS numero_carcaca,\n"
    u"       count(*) OVER () AS maior_carcaca, x.*\n"
    u"  FROM (SELECT rpad(substr(" ZORVA_PRODUTO_G u", 1, 18)\n"
    u"                    || ' ' || CASE WHEN t.condenacao = 1 AND t.desconto <> 0 THEN t.descricao ELSE '' END,\n"
    u"                    20) AS \"Espécie\",\n"
    u"               c.peso1 AS \"Peso\", c.peso2 AS \"Peso2\", c.peso1 + c.peso2 AS total,\n"
    u"               " ZORVA_ORDENACAO_G u" AS ordenacao,\n"
    u"               c.id_carcaca_pesagem, e.descricao AS especie, cl.descricao AS classificacao,\n"
    u"               q.descricao AS qualidade, t.descricao AS tipificacao\n"
    u"        " ZORVA_JUNCOES_G u"         WHERE c.id_lote_abate = :ID_LOTE_ABATE) x\n"
    u" ORDER BY numero_carcaca";

// The weighings by product, condemnation, group and typification, one head each, with the totals
// of each condemnation group and of the lot on every row.
constexpr platform::TextConstant kResumoG =
    u"SELECT /*PRG# 3362*/ g.*,\n"
    u"       sum(g.peso) OVER () AS peso_total, sum(g.quantidade) OVER () AS quantidade_total,\n"
    u"       round(sum(g.peso) OVER () / sum(g.quantidade) OVER (), 1) AS media_total,\n"
    u"       count(*) OVER (PARTITION BY g.condenado) AS total_linha,\n"
    u"       sum(g.peso) OVER (PARTITION BY g.condenado) AS peso_grupo,\n"
    u"       sum(g.quantidade) OVER (PARTITION BY g.condenado) AS quantidade_grupo,\n"
    u"       round(sum(g.peso) OVER (PARTITION BY g.condenado)\n"
    u"             / sum(g.quantidade) OVER (PARTITION BY g.condenado), 1) AS media_grupo,\n"
    u"       count(*) OVER () AS ultima_linha\n"
    u"  FROM (SELECT x.especie, x.condenado, x.ordenacao, x.tipificacao, round(sum(x.peso), 1) AS peso,\n"
    u"               count(*) AS quantidade, round(round(sum(x.peso), 1) / count(*), 1) AS media,\n"
    u"               sum(x.graxaria) AS graxaria\n"
    u"          FROM (SELECT substr(" ZORVA_PRODUTO_G u", 1, 18) AS especie, ' ' AS tipificacao,\n"
    u"                       0 AS condenado, 0 AS graxaria, " ZORVA_ORDENACAO_G u" AS ordenacao,\n"
    u"                       c.peso1 + c.peso2 AS peso\n"
    u"                " ZORVA_JUNCOES_G u"                 WHERE c.id_lote_abate = :ID_LOTE_ABATE\n"
    u"                   AND (t.condenacao = 0 OR t.desconto = 0)\n"
    u"                UNION ALL\n"
    u"                SELECT substr(" ZORVA_PRODUTO_G u" || '-' || t.descricao, 1, 18), t.descricao, 1, t.graxaria,\n"
    u"                       " ZORVA_ORDENACAO_G u", c.peso1 + c.peso2\n"
    u"                " ZORVA_JUNCOES_G u"                 WHERE c.id_lote_abate = :ID_LOTE_ABATE\n"
    u"                   AND t.condenacao = 1 AND t.desconto > 0) x\n"
    u"         GROUP BY x.especie, x.condenado, x.ordenacao, x.tipificacao) g\n"
    u" ORDER BY g.condenado, g.ordenacao, g.especie";

#undef ZORVA_ORDENACAO_G
#undef ZORVA_PRODUTO_G
#undef ZORVA_JUNCOES_G

} // namespace

ZORVA_SQL_UNIT({"kCabecalhoG", kCabecalhoG}, {"kCarcacasG", kCarcacasG}, {"kResumoG", kResumoG});

namespace {

constexpr int kLinhasPorPagina = 64;
// A carcass row: number, product, the two sides and their sum, in condensed type.
constexpr int kLarguraLinhaCarcaca = 46;
// The right column of the carcasses. On paper it starts 40 columns in, and a condensed row of 46
// characters fills only 27 of its 40 columns. In the text file every character takes a column, so
// there the right column starts after the left row and a blank, and the file's page is as wide as
// its two rows (93 columns): the rows stay whole, side by side.
constexpr int kColunaDireitaImpressa = 40;
constexpr int kColunaDireitaArquivo = kLarguraLinhaCarcaca + 1;
constexpr int kColunasArquivo = kColunaDireitaArquivo + kLarguraLinhaCarcaca;

QString mascara(const char *m, const QVariant &v)
{
    return TRomaneioPesagem::Mascara(QString::fromLatin1(m), v);
}

QString linha80(char c)
{
    return ReplicaCaractere(QLatin1Char(c), 80);
}

// The layout's state for one slip: the line, the row count within the column, the column
// offset (0 or 40) and the right-column flag (`r.Par`).
class RomaneioLayoutG {
public:
    // `arquivo`: the e-mail version, whose summary counts whole heads ("0000"); `direita`: the
    // offset of the right column of the carcasses.
    RomaneioLayoutG(TextPrinter &p, platform::Id lote, bool arquivo, int direita = kColunaDireitaImpressa)
        : r(p), lote(lote), arquivo(arquivo), direita(direita)
    {
    }

    void compoe()
    {
        cab = AbreComValores(kCabecalhoG, {{"ID_LOTE_ABATE", lote}});
        r.Reinicia();
        ImprimeCabecalho();
        ImprimeCarcacas();
        ImprimeResumo();
    }

    // The index of the last carcass of the left column on the last page of `n` carcasses.
    static int UltimaDaColunaEsquerda(int n)
    {
        const int c = 2 * (kLinhasPorPagina - 8);
        const int p = n / c + (n % c > 0 ? 1 : 0);
        const int resto = n - (p - 1) * c;
        return n - resto / 2;
    }

private:
    TRomaneioPesagem r;
    platform::Id lote;
    bool arquivo;
    int direita;
    int contador = 1;
    std::unique_ptr<Query> cab; // read once: every page repeats it

    void imp(int coluna, const QString &t, tp::Fontes f = {}) { r.Impressora.ImpF(r.Linha, coluna, t, f); }
    void impLinha(int linha, int coluna, const QString &t, tp::Fontes f = {})
    {
        r.Impressora.ImpF(linha, coluna, t, f);
    }
    QString texto(const char *campo) const
    {
        return cab->isEmpty() ? QString() : cab->fieldByName(QString::fromLatin1(campo)).asString();
    }

    bool PaginaCheia() const { return r.Linha >= kLinhasPorPagina; }

    // Lines 1 to 5; the current line is then 6.
    void ImprimeCabecalho()
    {
        r.Linha = 1;
        impLinha(1, 20, QStringLiteral("RELATORIO DE PESAGENS"), tp::expandido);
        const QDateTime abate =
            cab->isEmpty() ? QDateTime() : cab->fieldByName(QStringLiteral("DATA_ABATE")).asDateTime();
        impLinha(3, 1, QStringLiteral("DATA......:"));
        impLinha(3, 14, abate.isValid() ? abate.date().toString(QStringLiteral("dd/MM/yyyy")) : QString());
        impLinha(3, 60, QStringLiteral("LOTE...:"));
        impLinha(3, 70,
                 mascara("0000", cab->isEmpty() ? QVariant() : cab->fieldByName(QStringLiteral("LOTE")).value()));
        impLinha(4, 1, QStringLiteral("FORNECEDOR:"));
        impLinha(4, 14, texto("ASSESSOR"));
        impLinha(4, 60, QStringLiteral("INICIO.:"));
        impLinha(4, 70, TRomaneioPesagem::HoraCabecalho(texto("HORA_INICIO")));
        impLinha(5, 1, QStringLiteral("PECUARISTA:"));
        impLinha(5, 14, texto("PECUARISTA"));
        if (!texto("HORA_FIM").trimmed().isEmpty()) {
            impLinha(5, 60, QStringLiteral("TERMINO:"));
            impLinha(5, 70, texto("HORA_FIM"));
        }
        r.Linha = 6;
    }

    void QuebraPagina()
    {
        if (!PaginaCheia())
            return;
        r.Impressora.Novapagina();
        r.Linha = 1;
        contador = 1;
        r.Deslocamento = 0;
        r.Par = false;
        r.Impressora.Imp(1, 1, QString());
        r.Linha = 2;
        ImprimeCabecalho();
    }

    void ImprimeCarcacas()
    {
        const auto q = AbreComValores(kCarcacasG, {{"ID_LOTE_ABATE", lote}});
        const int n = q->isEmpty() ? 0 : q->fieldByName(QStringLiteral("MAIOR_CARCACA")).asInteger();
        contador = 1;
        r.Deslocamento = 0;
        r.Par = false;
        int i = 1;
        int b = 0;
        const int ultimaEsquerda = UltimaDaColunaEsquerda(n);
        for (platform::db::RecordWalk w(*q); w.next();) {
            const int o = r.Deslocamento;
            if (contador == 1) {
                r.Linha = 6;
                impLinha(6, o + 1, ReplicaCaractere(QLatin1Char('='), 40));
                impLinha(7, o + 1, QStringLiteral("SEQ  PRODUTO             PESO KGS"), tp::comp17);
                impLinha(8, o + 1, ReplicaCaractere(QLatin1Char('='), 40));
                r.Linha = 9;
            }
            const auto campo = [&q](const char *c) { return q->fieldByName(QString::fromLatin1(c)).value(); };
            imp(o + 1,
                mascara("000", campo("NUMERO_CARCACA")) + QStringLiteral("  ") +
                    q->fieldByName(QStringLiteral("Espécie")).asString() + mascara("000.0", campo("Peso")) +
                    QStringLiteral(" + ") + mascara("000.0", campo("Peso2")) + QStringLiteral(" = ") +
                    mascara("000.0", campo("TOTAL")),
                tp::comp17);
            ++contador;
            if (!r.Par && ((n / 2 + n % 2) < contador || PaginaCheia() || i == ultimaEsquerda)) {
                b = r.Linha + 1;
                r.Linha = 8;
                contador = 1;
                r.Deslocamento = direita;
                r.Par = true;
            }
            QuebraPagina();
            r.Avanca();
            ++i;
        }
        // A lot without weighings closes its empty list on the first line after the header.
        if (b == 0)
            b = 6;
        impLinha(b, 1, linha80('='));
        r.Linha = b;
    }

    void tituloSecao(int coluna, const QString &titulo)
    {
        imp(coluna, titulo, tp::expandido);
        r.Avanca();
        imp(1, linha80('='));
        r.Avanca();
        imp(1, QStringLiteral("TIPO"), tp::comp17);
        imp(21, QStringLiteral("QTD.ANIMAIS"), tp::comp17);
        imp(41, QStringLiteral("PESO KGS"), tp::comp17);
        imp(60, QStringLiteral(" MEDIA"), tp::comp17);
        r.Avanca();
        imp(1, linha80('='));
        r.Avanca();
    }

    // A line of figures: heads, kilograms and average.
    void figuras(const QString &rotulo, const QVariant &quantidade, const QVariant &peso, const QVariant &media)
    {
        imp(1, rotulo, tp::comp17);
        imp(25, mascara(arquivo ? "0000" : "0000.0", quantidade), tp::comp17);
        imp(41, mascara("00000.0", peso), tp::comp17);
        imp(60, mascara("0000.0", media), tp::comp17);
    }

    void ImprimeResumo()
    {
        const auto q = AbreComValores(kResumoG, {{"ID_LOTE_ABATE", lote}});
        const auto campo = [&q](const char *c) { return q->fieldByName(QString::fromLatin1(c)).value(); };
        QuebraPagina();
        r.Avanca();
        r.Deslocamento = 0;
        contador = 1;
        int k = 1;
        bool normais = false, sequestrados = false;
        for (platform::db::RecordWalk w(*q); w.next();) {
            QuebraPagina();
            const bool condenado = q->fieldByName(QStringLiteral("CONDENADO")).asInteger() == 1;
            if (!condenado && !normais) {
                normais = true;
                tituloSecao(20, QStringLiteral("RESUMO DE PESAGENS"));
            } else if (condenado && !sequestrados) {
                sequestrados = true;
                tituloSecao(10, QStringLiteral("RESUMO DE ANIMAIS SEQUESTRADOS"));
            }
            figuras(q->fieldByName(QStringLiteral("ESPECIE")).asString(), campo("QUANTIDADE"), campo("PESO"),
                    campo("MEDIA"));
            if (q->fieldByName(QStringLiteral("TOTAL_LINHA")).asInteger() == contador) {
                r.Avanca();
                imp(1, linha80('-'));
                r.Avanca();
                figuras(QStringLiteral("TOTAIS:"), campo("QUANTIDADE_GRUPO"), campo("PESO_GRUPO"),
                        campo("MEDIA_GRUPO"));
                r.Avanca();
                imp(1, linha80('='));
                contador = 0;
            }
            r.Avanca();
            if (PaginaCheia())
                QuebraPagina();
            else
                r.Avanca(-1);
            if (q->fieldByName(QStringLiteral("ULTIMA_LINHA")).asInteger() == k) {
                r.Avanca();
                figuras(QStringLiteral("TOTAL GERAL:"), campo("QUANTIDADE_TOTAL"), campo("PESO_TOTAL"),
                        campo("MEDIA_TOTAL"));
                r.Avanca();
                imp(1, linha80('*'));
                k = 1;
            }
            ++contador;
            r.Avanca();
            ++k;
        }
    }
};

} // namespace

void ImprimeRomaneioLayoutG(TextPrinter &RDprint1, platform::Id idLoteAbate)
{
    RomaneioLayoutG(RDprint1, idLoteAbate, false).compoe();
}

void GeraRomaneioEmailLayoutG(TextPrinter &impressora, bool imprime, const QString &nomeArquivo,
                              platform::Id idLoteAbate)
{
    // Printed, the page of the window's slip; written, the text file's wider page.
    TRomaneioPesagem::DefinePagina(impressora, imprime ? 80 : kColunasArquivo);
    EntregaRomaneio(impressora, imprime, nomeArquivo, [&] {
        RomaneioLayoutG(impressora, idLoteAbate, true, imprime ? kColunaDireitaImpressa : kColunaDireitaArquivo)
            .compoe();
    });
}
