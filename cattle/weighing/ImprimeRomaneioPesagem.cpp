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

namespace {
// The unit's statements.
constexpr platform::TextConstant kRazaoSocialEmpresa =
    u"SELECT /*PRG# 3362*/ substr(razao_social, 1, 30) AS razao_social "
    u"FROM zorva_fis.empresa WHERE codigo_empresa = :CODIGO_EMPRESA";
constexpr platform::TextConstant kEspeciesDaFaixa = uR"SQL(SELECT /*PRG# 3362*/ count(DISTINCT id_especie_gado) AS qtde
  FROM zorva_pec.carcaca_pesagem
 WHERE id_lote_abate = :ID_LOTE_ABATE
   AND id_carcaca_pesagem BETWEEN :PRIMEIRA_CABECA AND :ULTIMA_CABECA)SQL";
} // namespace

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

class Romaneio {
public:
    Romaneio(platform::textprint::TextPrinter &p, TDadosRomaneioPesagem &d, platform::Id lote, platform::Id primeira,
             platform::Id ultima)
        : r(p), dados(d), lote(lote), primeira(primeira), ultima(ultima), arquivo(d.Arquivo)
    {
    }

    TRomaneioPesagem r;
    TDadosRomaneioPesagem &dados;
    platform::Id lote, primeira, ultima;
    bool arquivo; // the text file of the settlement e-mail: whole heads, plain kilograms

    // The masks of head counts and kilograms, which the text file prints plainer.
    const char *qtd(const char *m = "0000.0") const { return arquivo ? (qstrcmp(m, "00000.0") ? "0000" : "00000") : m; }
    const char *kg(const char *m) const { return arquivo ? "########0.00" : m; }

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
    // per row, and one more line before the next.
    void tabela(Query &q, const QString &cabecalho, const QList<Coluna> &colunas, bool soComLinhas, int regua = 74)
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
                    {16, "Quantidade", qtd(), 12},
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

void ImprimeRomaneioPesagem(platform::textprint::TextPrinter &RDprint1, TDadosRomaneioPesagem &dados, int codigoEmpresa,
                            platform::Id &ultimaCabeca, platform::Id &primeiraCabeca)
{
    Query &cab = *dados.Q_PesagemCarcaca;
    Query &lista = *dados.Q_Principal;
    const platform::Id lote = cab.fieldByName(QStringLiteral("Lote")).asId();

    const auto q = AbreComValores(kRazaoSocialEmpresa, {{"CODIGO_EMPRESA", codigoEmpresa}});
    const QString empresa = q->isEmpty() ? QString() : texto(*q, "RAZAO_SOCIAL");
    Romaneio s(RDprint1, dados, lote, 0, 0);
    TRomaneioPesagem &r = s.r;
    r.Reinicia();
    const bool arquivo = dados.Arquivo;

    if (layout() == u"LAYOUT_A") {
        r.Imp(1, Centraliza(empresa, 80));
        r.Avanca();
    }

    // Header.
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
    // The text file: the order beside the property, the state beside the city, date and time
    // beside the head count.
    const decltype(linhas) linhasArquivo = {
        {"PECUARISTA:", "Pecuarista", linhas[0].a, {}},
        {"PROPRIEDADE:", "Propriedade Rural", linhas[2].a, {}},
        {"CIDADE:", "Cidade", linhas[3].a, {}},
        {"QUANTIDADE:", "Cabeças", {35, "DATA:", 41, linhas[4].a.valor}, {65, "HORA:", 70, linhas[5].a.valor}},
        {"ESPECIE:", "Espécie", {}, {}},
        {"DESTINO:", "DESCRICAO_DESTINO", {}, {}},
    };
    for (const auto &c : arquivo ? linhasArquivo : linhas) {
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

    const int regua = layout() == u"LAYOUT_D" ? 80 : 74;
    r.Avanca();
    r.Regua(regua);
    r.Avanca();

    // Carcass list; the text file totals its whole list (none: the range 0 to 0).
    if (!lista.active())
        lista.open();
    if (lista.isEmpty()) {
        ultimaCabeca = primeiraCabeca = 0;
    } else {
        lista.last();
        if (ultimaCabeca == 0 || arquivo)
            ultimaCabeca = lista.fieldByName(QStringLiteral("ID_CARCACA_PESAGEM")).asId();
        lista.first();
        primeiraCabeca = lista.fieldByName(QStringLiteral("ID_CARCACA_PESAGEM")).asId();
    }
    s.primeira = primeiraCabeca;
    s.ultima = ultimaCabeca;
    r.Deslocamento = 0;
    r.Par = false;
    const bool duasPorLinha = layout() == u"LAYOUT_A";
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
            if (arquivo) {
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

    const QString v = layout();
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

    r.Avanca();
    s.PC();
    r.Avanca();
    r.Imp(1, Centraliza(QStringLiteral("TOTAL GERAL"), 80));
    r.Avanca();
    s.PC();

    // Totals by species.
    const QString variante = layout();
    if (variante == u"LAYOUT_D") {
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
        const bool variantB = variante == u"LAYOUT_B";
        s.reabre(dados.Q_TotalEspecie, 0, false);
        QList<std::pair<platform::Id, QString>> especies;
        for (platform::db::RecordWalk w(*dados.Q_TotalEspecie); w.next();)
            especies.append({dados.Q_TotalEspecie->fieldByName(QStringLiteral("ID_ESPECIE_GADO")).asId(),
                             texto(*dados.Q_TotalEspecie, "DESCRICAO")});
        for (const auto &[especie, descricao] : especies) {
            s.blocoEspecie(especie, descricao, variantB ? "########0.00" : "#,##0.00");
            s.tabelasEspecie(especie, variantB);
        }
    }

    // Summary of the whole lot.
    r.Avanca(2);
    s.PC();
    const auto qtde =
        AbreComValores(kEspeciesDaFaixa,
                       {{"ID_LOTE_ABATE", lote}, {"PRIMEIRA_CABECA", primeiraCabeca}, {"ULTIMA_CABECA", ultimaCabeca}});
    if (qtde->fieldByName(QStringLiteral("QTDE")).asId() > 0) {
        s.totalizacao(0);
        r.Imp(1, QStringLiteral("RESUMO"));
        r.Avanca();
        s.PC();
        r.Regua(layout() == u"LAYOUT_D" ? 80 : 74);
        s.PC();
        r.Avanca();
        s.PC();
        s.linhaQuantidade("#,##0.00"); // the text file's mask is plain (Romaneio::kg)
    }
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

// The unit's statements, which the statement check prepares.
ZORVA_SQL_UNIT({"kRazaoSocialEmpresa", kRazaoSocialEmpresa}, {"kEspeciesDaFaixa", kEspeciesDaFaixa});
