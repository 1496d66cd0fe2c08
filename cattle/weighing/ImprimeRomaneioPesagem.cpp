#include "ImprimeRomaneioPesagem.h"

#include "ConsultaComValores.h"
#include "DadosRomaneioPesagem.h"
#include "RomaneioPesagem.h"
#include "U_FuncoesTexto.h"
#include "U_ZORVA.h"
#include "db/Query.h"

#include <QVariant>

using platform::db::Query;

namespace {

QString texto(const Query &q, const char *campo)
{
    const QVariant v = q.fieldByName(QString::fromUtf8(campo)).value();
    if (v.isNull() || !v.isValid())
        return {};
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
    Romaneio(platform::textprint::TextPrinter &p, TDadosRomaneioPesagem &d, double lote, double primeira, double ultima)
        : r(p), dados(d), lote(lote), primeira(primeira), ultima(ultima)
    {
    }

    TRomaneioPesagem r;
    TDadosRomaneioPesagem &dados;
    double lote, primeira, ultima;

    void PC() { r.VerificaFimPagina(); }

    void reabre(Query *q, double especie, bool comEspecie = true, const char *parametroLote = "ID_LOTE_ABATE")
    {
        q->close();
        q->paramByName(QString::fromLatin1(parametroLote)).setAsFloat(lote);
        if (comEspecie)
            q->paramByName(QStringLiteral("ID_ESPECIE_GADO")).setAsFloat(especie);
        q->paramByName(QStringLiteral("PRIMEIRA_CABECA")).setAsFloat(primeira);
        q->paramByName(QStringLiteral("ULTIMA_CABECA")).setAsFloat(ultima);
        q->open();
    }

    void totalizacao(double especie) { reabre(dados.Q_Totalizacao, especie, true, "LOTE_ABATE"); }

    // The quantity line of a species or of the whole lot.
    void linhaQuantidade(const char *mascaraTotal)
    {
        const Query &t = *dados.Q_Totalizacao;
        r.Imp(1, QStringLiteral("QUANT. DE ANIMAIS:"));
        r.Imp(20, AlinhaDireitaFixo(mascara("00000.0", valor(t, "Qtde Cabeças")), 7));
        r.Imp(29, QStringLiteral("TOTAL:"));
        r.Imp(35, AlinhaDireitaFixo(mascara(mascaraTotal, valor(t, "Total Final")), 10));
        r.Imp(47, QStringLiteral("Kg"));
        r.Imp(51, QStringLiteral("MEDIA:"));
        r.Imp(57, AlinhaDireitaFixo(mascara("########0.00", valor(t, "Média")), 10));
        r.Imp(69, QStringLiteral("Kg"));
    }

    void blocoEspecie(double especie, const QString &descricao, const char *mascaraTotal)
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

    void tabelasEspecie(double especie, bool variantB)
    {
        reabre(dados.Q_CalcTotalClassif, especie);
        reabre(dados.Q_TotalTipificacao, especie);
        if (variantB) {
            tabela(*dados.Q_CalcTotalClassif, L("CLASSIFICACAO", 15) + R("QTD.", 12) + R("PESO", 18) + R("MEDIA", 21),
                   {{1, "DESCRICAO", nullptr, 15},
                    {16, "Quantidade", "0000.0", 12},
                    {28, "Peso", "########0.00", 18},
                    {46, "Média", "########0.00", 21}},
                   true);
            tabela(*dados.Q_TotalTipificacao, L("TIPIFICACAO", 15) + R("QTD.", 12) + R("PESO", 18),
                   {{1, "DESCRICAO", nullptr, 15}, {16, "Quantidade", "0000.0", 12}, {28, "Peso", "########0.00", 18}},
                   false);
            return;
        }
        reabre(dados.Q_TotalQualidade, especie);
        tabela(*dados.Q_CalcTotalClassif, L("CLASSIFICACAO", 15) + R("QTD.", 8) + R("PESO", 15) + R("MEDIA", 15),
               {{1, "DESCRICAO", nullptr, 15},
                {16, "Quantidade", "0000.0", 8},
                {24, "Peso", "#,##0.00", 15},
                {39, "Média", "########0.00", 15}},
               true);
        tabela(*dados.Q_TotalTipificacao, L("TIPIFICACAO", 15) + R("QTD.", 8) + R("PESO", 15),
               {{1, "DESCRICAO", nullptr, 15}, {16, "Quantidade", "0000.0", 8}, {24, "Peso", "#,##0.00", 15}}, false);
        tabela(*dados.Q_TotalQualidade, L("QUALIDADE", 15) + R("QTD.", 8) + R("PESO", 15) + R("MEDIA", 15),
               {{1, "DESCRICAO", nullptr, 15},
                {16, "Quantidade", "0000.0", 8},
                {24, "Peso", "#,##0.00", 15},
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
                            double &ultimaCabeca, double &primeiraCabeca)
{
    Query &cab = *dados.Q_PesagemCarcaca;
    Query &lista = *dados.Q_Principal;
    const double lote = cab.fieldByName(QStringLiteral("Lote")).asFloat();

    const auto q = AbreComValores(QStringLiteral("SELECT /*PRG# 3362*/ substr(razao_social, 1, 30) AS razao_social "
                                                 "FROM zorva_fis.empresa WHERE codigo_empresa = :CODIGO_EMPRESA"),
                                  {{"CODIGO_EMPRESA", codigoEmpresa}});
    const QString empresa = q->isEmpty() ? QString() : texto(*q, "RAZAO_SOCIAL");
    Romaneio s(RDprint1, dados, lote, 0, 0);
    TRomaneioPesagem &r = s.r;
    r.Reinicia();

    if (layout() == u"LAYOUT_A") {
        r.Imp(1, Centraliza(empresa, 80));
        r.Avanca();
    }

    // Header.
    r.Avanca();
    const struct {
        const char *rotulo, *campo, *rotuloDireita;
        int colunaDireita;
        QString valorDireita;
    } cabecalho[] = {
        {"PECUARISTA:", "Pecuarista", "LOTE:", 65, texto(cab, "NUMERO_LOTE")},
        {"PROPRIEDADE:", "Propriedade Rural", "SEQUENCIA:", 60, texto(cab, "SEQUENCIA")},
        {"CIDADE:", "Cidade", "OC:", 65, texto(cab, "Ordem Compra")},
        {"QUANTIDADE:", "Cabeças", "UF:", 65, texto(cab, "UF")},
        {"ESPECIE:", "Espécie", "DATA:", 65,
         TRomaneioPesagem::DataCabecalho(texto(cab, "DATA_INICIO"), valor(cab, "DATA_ABATE"))},
        {"DESTINO:", "DESCRICAO_DESTINO", "HORA:", 65, TRomaneioPesagem::HoraCabecalho(texto(cab, "HORA_INICIO"))},
    };
    for (const auto &c : cabecalho) {
        r.Imp(1, QString::fromLatin1(c.rotulo));
        r.Imp(14, texto(cab, c.campo));
        r.Imp(c.colunaDireita, QString::fromLatin1(c.rotuloDireita));
        r.Imp(70, c.valorDireita);
        r.Avanca();
    }
    r.Imp(1, QStringLiteral("OBS:"));
    r.Observacoes(texto(cab, "OBSERVACOES"));

    const int regua = layout() == u"LAYOUT_D" ? 80 : 74;
    r.Avanca();
    r.Regua(regua);
    r.Avanca();

    // Carcass list.
    if (!lista.active())
        lista.open();
    lista.last();
    if (ultimaCabeca == 0)
        ultimaCabeca = lista.fieldByName(QStringLiteral("ID_CARCACA_PESAGEM")).asFloat();
    lista.first();
    primeiraCabeca = lista.fieldByName(QStringLiteral("ID_CARCACA_PESAGEM")).asFloat();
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
            r.Imp(68, sigla(lista, 10));
            r.Imp(71, mascara("0000", valor(lista, "SEQUENCIA_ABATE_REGISTRO")));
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
        r.Imp(1, QStringLiteral("Total Pecas: ") + mascara("00000.0", 2 * valor(t, "QTDE_CABECAS_ITENS").toDouble()));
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
                  {53, "Quantidade", "0000.0", 6},
                  {59, "Peso", "########0.00", 10},
                  {69, "Média", "########0.00", 10}},
                 false, 80);
    } else {
        const bool variantB = variante == u"LAYOUT_B";
        s.reabre(dados.Q_TotalEspecie, 0, false);
        QList<std::pair<double, QString>> especies;
        for (platform::db::RecordWalk w(*dados.Q_TotalEspecie); w.next();)
            especies.append({dados.Q_TotalEspecie->fieldByName(QStringLiteral("ID_ESPECIE_GADO")).asFloat(),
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
        AbreComValores(QStringLiteral(R"SQL(SELECT /*PRG# 3362*/ count(DISTINCT id_especie_gado) AS qtde
  FROM zorva_pec.carcaca_pesagem
 WHERE id_lote_abate = :ID_LOTE_ABATE
   AND id_carcaca_pesagem BETWEEN :PRIMEIRA_CABECA AND :ULTIMA_CABECA)SQL"),
                       {{"ID_LOTE_ABATE", lote}, {"PRIMEIRA_CABECA", primeiraCabeca}, {"ULTIMA_CABECA", ultimaCabeca}});
    if (qtde->fieldByName(QStringLiteral("QTDE")).asFloat() > 0) {
        s.totalizacao(0);
        r.Imp(1, QStringLiteral("RESUMO"));
        r.Avanca();
        s.PC();
        r.Regua(layout() == u"LAYOUT_D" ? 80 : 74);
        s.PC();
        r.Avanca();
        s.PC();
        s.linhaQuantidade("#,##0.00");
    }
}
