// Layout M of the slaughter slip: the lot's carcasses in kilograms and arrobas, its tables per
// species and its value (OrdemCompraRomaneioAbate.h). Arrobas are 15 kg; the server rounds
// (half away from zero) and truncates where the report says, on exact numerics.
#include "OrdemCompraRomaneioAbate.h"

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

constexpr platform::TextConstant kLayoutM = uR"SQL(WITH /*PRG# 3362*/ lote AS (
  SELECT l.id_lote_abate, l.numero_lote, l.observacoes, o.id_ordem_compra_gado,
         d.sigla || ' - ' || d.descricao AS descricao_destino,
         trim(coalesce(zorva_pec.pkg_lote_abate__nome_pecuarista_lote(l.id_lote_abate),
                       zorva_pec.pkg_lote_abate__nome_pecuarista(o.id_ordem_compra_gado), ass.nome)) AS pecuarista,
         pr.descricao AS propriedade, cid.descricao AS cidade, cid.uf,
         to_char(l.data_inicio, 'DD/MM/YYYY') AS data_inicio, to_char(l.data_inicio, 'HH24:MI') AS hora_inicio,
         substr(zorva_pec.pkg_especie_gado__especie_gado(o.id_ordem_compra_gado, pr.id_propriedade_rural,
                                                         l.id_lote_abate), 1, 200) AS especie
    FROM zorva_pec.lote_abate l
    JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = l.id_ordem_compra_gado
    JOIN zorva_pec.propriedade_rural pr ON pr.id_propriedade_rural = o.id_propriedade_rural
    JOIN zorva_fin.indice ind ON ind.codigo_indice = o.codigo_indice
    LEFT JOIN zorva_pec.destino_abate d ON d.id_destino_abate = l.id_destino_abate
    LEFT JOIN zorva_ven.entidade ass ON ass.id_entidade = o.id_entidade_acessor
    LEFT JOIN zorva_fin.cep cep ON cep.cep = pr.cep
    LEFT JOIN zorva_fin.cidade cid ON cid.id_cidade = cep.codigo_cidade
   WHERE l.id_lote_abate = :ID_LOTE_ABATE),
pesagens AS (
  SELECT c.id_carcaca_pesagem, c.id_especie_gado, e.descricao AS descricao_especie, c.peso1, c.peso2,
         coalesce(c.peso1, 0) + coalesce(c.peso2, 0) AS total,
         round((coalesce(c.peso1, 0) + coalesce(c.peso2, 0)) / 15, 3) AS total_arroba
    FROM zorva_pec.carcaca_pesagem c
    JOIN zorva_pec.especie_gado e ON e.id_especie_gado = c.id_especie_gado
    JOIN zorva_pec.classificacao_pesagem k ON k.id_classificacao_pesagem = c.id_classificacao_pesagem
    JOIN zorva_pec.qualidade_carcaca q ON q.id_qualidade_carcaca = c.id_qualidade_carcaca
    JOIN zorva_pec.tipificacao_gado t ON t.id_tipificacao_gado = c.id_tipificacao_gado
   WHERE c.id_lote_abate = :ID_LOTE_ABATE)
SELECT lote.observacoes, lote.descricao_destino, lote.pecuarista, lote.propriedade, lote.cidade, lote.uf,
       lote.data_inicio, lote.hora_inicio, lote.id_ordem_compra_gado, lote.numero_lote, lote.id_lote_abate,
       lote.especie, p.id_especie_gado, p.descricao_especie, p.peso1 AS peso, p.peso2, p.total, p.total_arroba,
       p.id_carcaca_pesagem,
       row_number() OVER (ORDER BY p.id_carcaca_pesagem) AS numero_carcaca,
       min(p.id_carcaca_pesagem) OVER () AS primeira_cabeca, max(p.id_carcaca_pesagem) OVER () AS ultima_cabeca,
       to_char(count(*) OVER (), 'FM0000.0') AS quantidade_cabeca,
       sum(p.total) OVER () AS total_geral,
       round(sum(p.total) OVER () / 15, 3) AS total_geral_arroba,
       round(trunc(sum(p.total) OVER () / 15, 4) / count(*) OVER (), 3) AS total_media_arroba,
       round(sum(p.total) OVER () / count(*) OVER (), 3) AS total_geral_media,
       count(*) OVER (PARTITION BY p.id_especie_gado) AS qtd_animal_esp,
       sum(p.total) OVER (PARTITION BY p.id_especie_gado) AS peso_kg_esp,
       round(sum(p.total) OVER (PARTITION BY p.id_especie_gado) / count(*) OVER (PARTITION BY p.id_especie_gado), 3)
         AS media_kg_esp,
       round(sum(p.total_arroba) OVER (PARTITION BY p.id_especie_gado), 3) AS peso_arroba_esp,
       round(round(sum(p.total_arroba) OVER (PARTITION BY p.id_especie_gado), 3)
             / count(*) OVER (PARTITION BY p.id_especie_gado), 3) AS media_arroba_esp
  FROM pesagens p
 CROSS JOIN lote
 ORDER BY p.id_carcaca_pesagem)SQL";

// The species of the weighings in the range and of the sanitary heads.
constexpr platform::TextConstant kTotalGeral =
    uR"SQL(SELECT /*PRG# 3362*/ x.id_especie_gado, e.descricao AS descricao_especie,
       sum(x.peso) AS peso, count(*) AS quantidade, round(sum(x.peso) / count(*), 3) AS media,
       round(sum(x.peso) / count(*) / 15, 3) AS media_arroba
  FROM (SELECT c.id_especie_gado, coalesce(c.peso1, 0) + coalesce(c.peso2, 0) AS peso
          FROM zorva_pec.carcaca_pesagem c
         WHERE c.id_lote_abate = :LOTE_ABATE
           AND c.id_carcaca_pesagem BETWEEN :PRIMEIRA_CABECA AND :ULTIMA_CABECA
        UNION ALL
        SELECT s.id_especie_gado, s.peso_medio
          FROM zorva_pec.abate_sanitario s
         WHERE s.id_lote_abate = :LOTE_ABATE) x
  JOIN zorva_pec.especie_gado e ON e.id_especie_gado = x.id_especie_gado
 GROUP BY x.id_especie_gado, e.descricao
 ORDER BY x.id_especie_gado, e.descricao)SQL";

// The lot's price rows of the order's weight type.
constexpr platform::TextConstant kPrecos = uR"SQL(precos AS (
  SELECT p.*, k.descricao AS descricao_classe, k.peso_inicial, k.id_especie_gado AS especie_classe,
         coalesce(t.graxaria, 0) AS graxaria
    FROM zorva_pec.lote_abate_preco p
    JOIN zorva_pec.lote_abate l ON l.id_lote_abate = p.id_lote_abate
    JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = l.id_ordem_compra_gado
    JOIN zorva_pec.classificacao_pesagem k ON k.id_classificacao_pesagem = p.id_classificacao_pesagem
    LEFT JOIN zorva_pec.tipificacao_gado t ON t.id_tipificacao_gado = p.id_tipificacao_gado
   WHERE p.id_lote_abate = :ID_LOTE_ABATE
     AND p.tipo_peso = CASE WHEN o.peso_morto = 1 THEN 'M' ELSE 'V' END))SQL";

constexpr platform::TextConstant kClassificacao = uR"SQL(WITH /*PRG# 3362*/ %1
SELECT p.descricao_classe AS descricao, to_char(sum(p.quantidade), 'FM0000.0') AS quantidade,
       sum(p.peso) AS peso, round(sum(p.peso) / nullif(sum(p.quantidade), 0), 2) AS media,
       round(sum(p.peso) / 15, 3) AS total_arroba,
       round(trunc(sum(p.peso) / 15, 4) / nullif(sum(p.quantidade), 0), 3) AS media_arroba,
       p.valor_unitario AS valor,
       to_char(sum(sum(p.quantidade)) OVER (), 'FM0000.0') AS quantidade_especie
  FROM precos p
 WHERE p.graxaria <> 1
   AND p.especie_classe = :ID_ESPECIE_GADO
 GROUP BY p.descricao_classe, p.valor_unitario, p.peso_inicial
 ORDER BY p.peso_inicial)SQL";

// Halves of the weighings in the range (side B under its own typification or quality, else side
// A's) and the sanitary heads of the species, one head each.
constexpr platform::TextConstant kLados = uR"SQL(lados AS (
  SELECT c.%1 AS chave, 0.5 AS cabecas, coalesce(c.peso1, 0) AS peso
    FROM zorva_pec.carcaca_pesagem c
   WHERE c.id_lote_abate = :ID_LOTE_ABATE AND c.id_especie_gado = :ID_ESPECIE_GADO
     AND c.id_carcaca_pesagem BETWEEN :PRIMEIRA_CABECA AND :ULTIMA_CABECA
  UNION ALL
  SELECT coalesce(c.%1_b, c.%1), 0.5, coalesce(c.peso2, 0)
    FROM zorva_pec.carcaca_pesagem c
   WHERE c.id_lote_abate = :ID_LOTE_ABATE AND c.id_especie_gado = :ID_ESPECIE_GADO
     AND c.id_carcaca_pesagem BETWEEN :PRIMEIRA_CABECA AND :ULTIMA_CABECA
  UNION ALL
  SELECT s.%1, 1, s.peso_medio
    FROM zorva_pec.abate_sanitario s
   WHERE s.id_lote_abate = :ID_LOTE_ABATE AND s.id_especie_gado = :ID_ESPECIE_GADO))SQL";

constexpr platform::TextConstant kTipificacao = uR"SQL(WITH /*PRG# 3362*/ %1
SELECT t.descricao, round(sum(x.peso), 3) AS peso, to_char(sum(x.cabecas), 'FM0000.0') AS quantidade
  FROM lados x
  JOIN zorva_pec.tipificacao_gado t ON t.id_tipificacao_gado = x.chave
 WHERE coalesce(t.graxaria, 0) <> 1
 GROUP BY t.id_tipificacao_gado, t.descricao)SQL";

constexpr platform::TextConstant kQualidade = uR"SQL(WITH /*PRG# 3362*/ %1
SELECT q.descricao, to_char(sum(x.cabecas), 'FM0000.0') AS quantidade, sum(x.peso) AS peso,
       round(trunc(sum(x.peso), 4) / count(*), 3) AS media
  FROM lados x
  JOIN zorva_pec.qualidade_carcaca q ON q.id_qualidade_carcaca = x.chave
 GROUP BY q.descricao)SQL";

constexpr platform::TextConstant kTotalGeralClassi = uR"SQL(WITH /*PRG# 3362*/ %1
SELECT to_char(coalesce(sum(p.quantidade), 0), 'FM0000.0') AS quantidade_total,
       coalesce(sum(p.peso), 0) AS total_geral_peso, round(coalesce(sum(p.peso), 0) / 15, 3) AS total_geral_arroba
  FROM precos p)SQL";

constexpr platform::TextConstant kAnimaisDetalhe = uR"SQL(WITH /*PRG# 3362*/ %1,
por_preco AS (
  SELECT p.especie_classe, round(sum(p.peso) / 15 * p.valor_unitario, 3) AS valor
    FROM precos p
   GROUP BY p.especie_classe, p.valor_unitario)
SELECT e.descricao, round(sum(x.valor), 3) AS valor_total_arroba,
       round(sum(sum(x.valor)) OVER (), 3) AS total_geral_arroba
  FROM por_preco x
  JOIN zorva_pec.especie_gado e ON e.id_especie_gado = x.especie_classe
 GROUP BY e.id_especie_gado, e.descricao
 ORDER BY e.descricao)SQL";

constexpr platform::TextConstant kCondenados =
    uR"SQL(SELECT /*PRG# 3362*/ k.descricao, k.peso_inicial, c.id_especie_gado,
       e.descricao AS descricao_especie, t.descricao AS tipificacao_descricao,
       to_char(count(*), 'FM0000.0') AS quantidade,
       sum(coalesce(c.peso1, 0) + coalesce(c.peso2, 0)) AS peso,
       round(sum(coalesce(c.peso1, 0) + coalesce(c.peso2, 0)) / 15 / count(*), 3) AS total_media_arroba,
       round(sum(sum(coalesce(c.peso1, 0) + coalesce(c.peso2, 0))) OVER (), 3) AS total_peso,
       to_char(sum(count(*)) OVER (), 'FM0000.0') AS quantidade_especie
  FROM zorva_pec.carcaca_pesagem c
  JOIN zorva_pec.tipificacao_gado t ON t.id_tipificacao_gado = c.id_tipificacao_gado
  JOIN zorva_pec.classificacao_pesagem k ON k.id_classificacao_pesagem = c.id_classificacao_pesagem
  JOIN zorva_pec.especie_gado e ON e.id_especie_gado = c.id_especie_gado
 WHERE c.id_lote_abate = :ID_LOTE_ABATE
   AND t.graxaria = 1
 GROUP BY k.descricao, k.peso_inicial, c.id_especie_gado, e.descricao, t.descricao
 ORDER BY k.peso_inicial, c.id_especie_gado)SQL";

// The display formats (the library runs no code at load: texts are made where they are used).
QString kKg()
{
    return QStringLiteral("##,###,##0.00");
}
QString kArroba()
{
    return QStringLiteral("##,###,##0.000");
}

constexpr Estilo kNegrito{8, true};
constexpr Estilo kNegritoDireita{8, true, false, Qt::AlignRight};
constexpr Estilo kDireita{8, false, false, Qt::AlignRight};

void abreCom(Query *q, std::initializer_list<std::pair<const char *, qint64>> parametros)
{
    q->close();
    for (const auto &[nome, valor] : parametros)
        q->paramByName(QLatin1String(nome)).setAsInteger(valor);
    q->open();
}

} // namespace

QString TRelatorioLayoutM::SqlLayoutM()
{
    return kLayoutM;
}
QString TRelatorioLayoutM::SqlTotalGeral()
{
    return kTotalGeral;
}
QString TRelatorioLayoutM::SqlClassificacao()
{
    return QString(kClassificacao).arg(QString(kPrecos));
}
QString TRelatorioLayoutM::SqlTipificacao()
{
    return QString(kTipificacao).arg(QString(kLados).arg(QStringLiteral("id_tipificacao_gado")));
}
QString TRelatorioLayoutM::SqlQualidade()
{
    return QString(kQualidade).arg(QString(kLados).arg(QStringLiteral("id_qualidade_carcaca")));
}
QString TRelatorioLayoutM::SqlTotalGeralClassi()
{
    return QString(kTotalGeralClassi).arg(QString(kPrecos));
}
QString TRelatorioLayoutM::SqlAnimaisDetalhe()
{
    return QString(kAnimaisDetalhe).arg(QString(kPrecos));
}
QString TRelatorioLayoutM::SqlCondenados()
{
    return kCondenados;
}

TRelatorioLayoutM::TRelatorioLayoutM(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("RelatorioLayoutM"));
    const auto consulta = [this](const char *nome, const QString &sql) {
        auto *q = new Query(this);
        q->setObjectName(QString::fromLatin1(nome));
        q->setSql(sql);
        return q;
    };
    Q_LayoutM = consulta("Q_LayoutM", SqlLayoutM());
    Q_TotalGeral = consulta("Q_TotalGeral", SqlTotalGeral());
    Q_Classificacao = consulta("Q_Classificacao", SqlClassificacao());
    Q_Tipificacao = consulta("Q_Tipificacao", SqlTipificacao());
    Q_Qualidade = consulta("Q_Qualidade", SqlQualidade());
    Q_TotalGeral_Classi = consulta("Q_TotalGeral_Classi", SqlTotalGeralClassi());
    Q_Animais_Detalhe = consulta("Q_Animais_Detalhe", SqlAnimaisDetalhe());
    Q_Condenados = consulta("Q_Condenados", SqlCondenados());
    Q_LayoutM->afterOpen = [this](platform::db::Dataset &) {
        const qint64 lote = Q_LayoutM->paramByName(QStringLiteral("ID_LOTE_ABATE")).asInteger();
        for (Query *q : {Q_TotalGeral_Classi, Q_Animais_Detalhe, Q_Condenados})
            abreCom(q, {{"ID_LOTE_ABATE", lote}});
    };
    auto *r = ppLayout_M = new Report(this, QStringLiteral("ppLayout_M"));
    r->title = QStringLiteral("Romaneio de Abate");
    r->page.paper = QSizeF(215.9, 279.4);
    r->page.setMargins(6.35);
    r->dataset = Q_LayoutM;
    const double largura = r->page.printableWidth();
    const auto seq = [](const char *s) { return QString::fromUtf8(s); };

    // Title, first page only.
    Band *t = r->addBand(BandType::Title, QStringLiteral("ppTitleBand1"), 58);
    ppImageLogo = t->add<Image>(QStringLiteral("ppImageLogo"));
    ppImageLogo->setGeometry(0, 0, 45, 16);
    ppImageLogo->stretch = true;
    ppImageLogo->keepAspect = true;
    rotulo(t, QStringLiteral("ppLabelTitulo"), QStringLiteral("Romaneio de Abate"), 60, 3, largura - 60,
           {16, true, false, Qt::AlignRight, 8});
    regua(t, QStringLiteral("ppLine1"), 0, 17, largura);
    const struct {
        const char *rotulo, *campo;
        double xr, y, xv, wv;
    } cabecalho[] = {{"Pecuarista:", "PECUARISTA", 0, 19, 26, 100},
                     {"Propriedade:", "PROPRIEDADE", 0, 23.5, 26, 100},
                     {"Cidade:", "CIDADE", 0, 28, 26, 100},
                     {"Quantidade:", "QUANTIDADE_CABECA", 0, 32.5, 26, 20},
                     {"Data:", "DATA_INICIO", 48, 32.5, 74, 25},
                     {"Espécie:", "ESPECIE", 0, 37, 26, 120},
                     {"Destino:", "DESCRICAO_DESTINO", 0, 41.5, 26, 120},
                     {"OBS:", "OBSERVACOES", 0, 46, 26, largura - 26},
                     {"Lote:", "NUMERO_LOTE", 140, 19, 166, 35},
                     {"OC:", "ID_ORDEM_COMPRA_GADO", 140, 23.5, 166, 35},
                     {"UF:", "UF", 140, 28, 166, 35},
                     {"Hora:", "HORA_INICIO", 140, 32.5, 166, 35}};
    for (const auto &c : cabecalho) {
        rotulo(t, QStringLiteral("ppLabel") + QLatin1String(c.campo), seq(c.rotulo), c.xr, c.y, 24, kNegritoDireita);
        auto *v =
            campo(t, QStringLiteral("ppDBText") + QLatin1String(c.campo), QLatin1String(c.campo), c.xv, c.y, c.wv);
        if (QLatin1String(c.campo) == QLatin1String("OBSERVACOES")) {
            v->wordWrap = true;
            v->stretch = true;
        }
    }
    auto *linhaTitulo = regua(t, QStringLiteral("ppLine2"), 0, 56, largura);
    linhaTitulo->shiftRelativeTo = t->item(QStringLiteral("ppDBTextOBSERVACOES"));
    t->beforePrint = [this](Band &) {
        // The logo once per window; a failure to read it leaves the picture empty.
        if (ppImageLogo->tag != 0 || !ppImageLogo->visible)
            return;
        ppImageLogo->tag = 1;
        ++leiturasLogotipo;
        ppImageLogo->picture = LogotipoEmpresa();
    };

    // The carcasses by species.
    Group *g = r->addGroup(QStringLiteral("ppGroupEspecie"), QStringLiteral("ID_ESPECIE_GADO"));
    Band *gh = g->header();
    gh->height = 12;
    auto *especie = rotulo(gh, QStringLiteral("ppLabelEspecieGrupo"), QString(), 0, 0.5, 120, kNegrito);
    especie->onGetText = [m = Q_LayoutM](QString &s) {
        s = m->fieldByName(QStringLiteral("ID_ESPECIE_GADO")).asString() + QStringLiteral(" - ") +
            m->fieldByName(QStringLiteral("DESCRICAO_ESPECIE")).asString();
    };
    const struct {
        const char *texto;
        double x, w;
        bool direita;
    } colunas[] = {{"Seq", 0, 12, true},      {"Produto", 16, 60, false},      {"Peso A", 80, 28, true},
                   {"Peso B", 110, 28, true}, {"Peso Liquído", 140, 30, true}, {"Peso @", 172, 30, true}};
    int n = 0;
    for (const auto &c : colunas)
        rotulo(gh, QStringLiteral("ppLabelColuna%1").arg(++n), seq(c.texto), c.x, 6, c.w,
               c.direita ? kNegritoDireita : kNegrito);
    regua(gh, QStringLiteral("ppLineGrupo"), 0, 11, largura);
    Band *d = r->addBand(BandType::Detail, QStringLiteral("ppDetailBand1"), 4);
    campo(d, QStringLiteral("ppDBTextNumero"), QStringLiteral("NUMERO_CARCACA"), 0, 0, 12, kDireita);
    auto *produto = rotulo(d, QStringLiteral("ppLabelProduto"), QString(), 16, 0, 60);
    produto->onGetText = especie->onGetText;
    campo(d, QStringLiteral("ppDBTextPeso"), QStringLiteral("PESO"), 80, 0, 28, kDireita, kKg());
    campo(d, QStringLiteral("ppDBTextPeso2"), QStringLiteral("PESO2"), 110, 0, 28, kDireita, kKg());
    campo(d, QStringLiteral("ppDBTextTotal"), QStringLiteral("TOTAL"), 140, 0, 30, kDireita, kKg());
    campo(d, QStringLiteral("ppDBTextArroba"), QStringLiteral("TOTAL_ARROBA"), 172, 0, 30, kDireita, kArroba());
    Band *gf = g->footer();
    gf->height = 11;
    const auto totais = [&](Band *b, const QString &prefixo, const char *qtd, const char *kg, const char *media,
                            const char *arroba, const char *mediaArroba, double y) {
        rotulo(b, prefixo + QStringLiteral("LabelQtd"), QStringLiteral("Qtd. de Animais:"), 0, y, 28, kNegritoDireita);
        if (qtd)
            campo(b, prefixo + QStringLiteral("Qtd"), QLatin1String(qtd), 29, y, 18, kDireita);
        rotulo(b, prefixo + QStringLiteral("LabelKg"), QStringLiteral("Total Kg:"), 55, y, 20, kNegritoDireita);
        campo(b, prefixo + QStringLiteral("Kg"), QLatin1String(kg), 76, y, 28, kDireita, kKg());
        rotulo(b, prefixo + QStringLiteral("LabelMedia"), QStringLiteral("Média Kg:"), 112, y, 28, kNegritoDireita);
        campo(b, prefixo + QStringLiteral("Media"), QLatin1String(media), 141, y, 28, kDireita, kKg());
        rotulo(b, prefixo + QStringLiteral("LabelArroba"), QStringLiteral("Total @:"), 55, y + 4.5, 20,
               kNegritoDireita);
        campo(b, prefixo + QStringLiteral("Arroba"), QLatin1String(arroba), 76, y + 4.5, 28, kDireita, kArroba());
        rotulo(b, prefixo + QStringLiteral("LabelMediaArroba"), QStringLiteral("Média por cabeça @:"), 106, y + 4.5, 34,
               kNegritoDireita);
        campo(b, prefixo + QStringLiteral("MediaArroba"), QLatin1String(mediaArroba), 141, y + 4.5, 28, kDireita,
              kArroba());
        regua(b, prefixo + QStringLiteral("Linha"), 0, y + 9.5, largura);
    };
    totais(gf, QStringLiteral("ppEsp"), "QTD_ANIMAL_ESP", "PESO_KG_ESP", "MEDIA_KG_ESP", "PESO_ARROBA_ESP",
           "MEDIA_ARROBA_ESP", 0.5);

    // Summary: a. the lot's totals; b. the tables per species; c. the value table; d. the condemned.
    Band *s = r->addBand(BandType::Summary, QStringLiteral("ppSummaryBand1"), 60);
    totais(s, QStringLiteral("ppLote"), nullptr, "TOTAL_GERAL", "TOTAL_GERAL_MEDIA", "TOTAL_GERAL_ARROBA",
           "TOTAL_MEDIA_ARROBA", 1);
    auto *linhas =
        s->add<DBCalc>(QStringLiteral("ppDBCalcQtdAnimais"), QStringLiteral("ID_CARCACA_PESAGEM"), DBCalc::Count);
    linhas->setGeometry(29, 1, 18, 4);
    aplica(linhas, kDireita);

    // b. per species: its name and the class, typification and quality tables.
    auto *subEspecies = s->add<SubReport>(QStringLiteral("ppSubReportEspecies"));
    subEspecies->setGeometry(0, 13, largura, 8);
    Report &re = subEspecies->childReport();
    re.dataset = Q_TotalGeral;
    Band *ed = re.addBand(BandType::Detail, QStringLiteral("ppDetailEspecies"), 28);
    auto *nomeEspecie = rotulo(ed, QStringLiteral("ppLabelEspecieResumo"), QString(), 0, 1, 120, {9, true});
    nomeEspecie->onGetText = [q = Q_TotalGeral](QString &s) {
        s = q->fieldByName(QStringLiteral("ID_ESPECIE_GADO")).asString() + QStringLiteral(" - ") +
            q->fieldByName(QStringLiteral("DESCRICAO_ESPECIE")).asString();
    };
    ed->beforePrint = [this](Band &) { AbreTabelasEspecie(); };
    const auto tabela =
        [&](const char *nome, double y, Query *ds,
            std::initializer_list<std::tuple<const char *, const char *, double, double, QString>> cols) -> Report & {
        auto *sub = ed->add<SubReport>(QStringLiteral("ppSubReport") + QLatin1String(nome));
        sub->setGeometry(0, y, largura, 6);
        Report &c = sub->childReport();
        c.dataset = ds;
        c.printIfEmpty = true; // an empty table prints its headings
        Band *ht = c.addBand(BandType::Title, QStringLiteral("ppTitle") + QLatin1String(nome), 6);
        Band *dt = c.addBand(BandType::Detail, QStringLiteral("ppDetail") + QLatin1String(nome), 4);
        int i = 0;
        for (const auto &[titulo, fld, x, w, fmt] : cols) {
            const bool esquerda = i == 0;
            rotulo(ht, QStringLiteral("ppLabel%1%2").arg(QLatin1String(nome)).arg(++i), seq(titulo), x, 0.5, w,
                   esquerda ? kNegrito : kNegritoDireita);
            campo(dt, QStringLiteral("ppDBText%1%2").arg(QLatin1String(nome)).arg(i), QLatin1String(fld), x, 0, w,
                  esquerda ? Estilo{} : kDireita, fmt, ds);
        }
        regua(ht, QStringLiteral("ppLine") + QLatin1String(nome), 0, 5.3, largura);
        return c;
    };
    Report &classes = tabela("Classificacao", 7, Q_Classificacao,
                             {{"Classificação", "DESCRICAO", 0, 50, QString()},
                              {"Qtd", "QUANTIDADE", 52, 18, QString()},
                              {"Peso", "PESO", 72, 26, kKg()},
                              {"Média", "MEDIA", 100, 22, kKg()},
                              {"Total@", "TOTAL_ARROBA", 124, 24, kArroba()},
                              {"Média@", "MEDIA_ARROBA", 150, 24, kArroba()},
                              {"Valor@", "VALOR", 176, 26, kArroba()}});
    Band *cs = classes.addBand(BandType::Summary, QStringLiteral("ppSummaryClassificacao"), 6);
    regua(cs, QStringLiteral("ppLineTotalProduto"), 0, 0.5, largura);
    rotulo(cs, QStringLiteral("ppLabelTotalProduto"), QStringLiteral("Total Produto:"), 0, 1.5, 50, kNegrito);
    campo(cs, QStringLiteral("ppDBTextQuantidadeEspecie"), QStringLiteral("QUANTIDADE_ESPECIE"), 52, 1.5, 18,
          kNegritoDireita, {}, Q_Classificacao);
    auto *somaPeso = cs->add<DBCalc>(QStringLiteral("ppDBCalcPesoProduto"), QStringLiteral("PESO"));
    somaPeso->dataset = Q_Classificacao;
    somaPeso->displayFormat = kKg();
    somaPeso->setGeometry(72, 1.5, 26, 4);
    aplica(somaPeso, kNegritoDireita);
    auto *somaArroba = cs->add<DBCalc>(QStringLiteral("ppDBCalcArrobaProduto"), QStringLiteral("TOTAL_ARROBA"));
    somaArroba->dataset = Q_Classificacao;
    somaArroba->displayFormat = kArroba();
    somaArroba->setGeometry(124, 1.5, 24, 4);
    aplica(somaArroba, kNegritoDireita);
    tabela("Tipificacao", 14, Q_Tipificacao,
           {{"Tipificação", "DESCRICAO", 0, 50, QString()},
            {"Qtd", "QUANTIDADE", 52, 18, QString()},
            {"Peso", "PESO", 72, 26, kKg()}});
    tabela("Qualidade", 21, Q_Qualidade,
           {{"Qualidade", "DESCRICAO", 0, 50, QString()},
            {"Qtd", "QUANTIDADE", 52, 18, QString()},
            {"Peso", "PESO", 72, 26, kKg()},
            {"Média", "MEDIA", 100, 22, kArroba()}});
    Band *es = re.addBand(BandType::Summary, QStringLiteral("ppSummaryEspecies"), 8);
    regua(es, QStringLiteral("ppLineTotalGeral1"), 0, 0.5, largura);
    rotulo(es, QStringLiteral("ppLabelTotalGeral"), QStringLiteral("Total Geral:"), 0, 1.8, 50, kNegrito);
    campo(es, QStringLiteral("ppDBTextQuantidadeTotal"), QStringLiteral("QUANTIDADE_TOTAL"), 52, 1.8, 18,
          kNegritoDireita, {}, Q_TotalGeral_Classi);
    campo(es, QStringLiteral("ppDBTextTotalGeralPeso"), QStringLiteral("TOTAL_GERAL_PESO"), 72, 1.8, 26,
          kNegritoDireita, kKg(), Q_TotalGeral_Classi);
    campo(es, QStringLiteral("ppDBTextTotalGeralArroba"), QStringLiteral("TOTAL_GERAL_ARROBA"), 124, 1.8, 24,
          kNegritoDireita, kArroba(), Q_TotalGeral_Classi);
    regua(es, QStringLiteral("ppLineTotalGeral2"), 0, 7, largura);

    // c. the lot's value per species, boxed at the right.
    auto *subValor = s->add<SubReport>(QStringLiteral("ppSubReportValor"));
    subValor->setGeometry(122, 23, largura - 122, 8);
    Report &rv = subValor->childReport();
    rv.dataset = Q_Animais_Detalhe;
    rv.printIfEmpty = true;
    const double wv = largura - 122;
    // Each cell a box with its text 1 mm inside.
    const auto celulas = [wv](Band *b, const QString &nome, TextItem *esquerda, TextItem *direita) {
        for (int i = 0; i < 2; ++i) {
            auto *caixa = b->add<Shape>(nome + QStringLiteral("Caixa%1").arg(i + 1), Shape::Rectangle);
            caixa->setGeometry(i * wv / 2, 0, wv / 2, b->height);
        }
        esquerda->setGeometry(1, 0.5, wv / 2 - 2, 4);
        direita->setGeometry(wv / 2 + 1, 0.5, wv / 2 - 2, 4);
    };
    Band *vt = rv.addBand(BandType::Title, QStringLiteral("ppTitleValor"), 5);
    celulas(vt, QStringLiteral("ppTitleValor"),
            rotulo(vt, QStringLiteral("ppLabelAnimal"), QStringLiteral("Animal"), 0, 0, 0, kNegrito),
            rotulo(vt, QStringLiteral("ppLabelValorT"), QStringLiteral("Valor T."), 0, 0, 0, kNegritoDireita));
    Band *vd = rv.addBand(BandType::Detail, QStringLiteral("ppDetailValor"), 5);
    celulas(
        vd, QStringLiteral("ppDetailValor"),
        campo(vd, QStringLiteral("ppDBTextAnimal"), QStringLiteral("DESCRICAO"), 0, 0, 0, {}, {}, Q_Animais_Detalhe),
        campo(vd, QStringLiteral("ppDBTextValorT"), QStringLiteral("VALOR_TOTAL_ARROBA"), 0, 0, 0, kDireita, kArroba(),
              Q_Animais_Detalhe));
    Band *vs = rv.addBand(BandType::Summary, QStringLiteral("ppSummaryValor"), 5);
    celulas(vs, QStringLiteral("ppSummaryValor"),
            rotulo(vs, QStringLiteral("ppLabelTotalRomaneio"), QStringLiteral("Total Romaneio"), 0, 0, 0, kNegrito),
            campo(vs, QStringLiteral("ppDBTextTotalRomaneio"), QStringLiteral("TOTAL_GERAL_ARROBA"), 0, 0, 0,
                  kNegritoDireita, kArroba(), Q_Animais_Detalhe));

    // d. the condemned carcasses, a group per species kept on one page.
    regua(s, QStringLiteral("ppLineCondenados1"), 0, 33, largura);
    rotulo(s, QStringLiteral("ppLabelCondenados"), QStringLiteral("Condenados"), 0, 34, 60, {9, true});
    regua(s, QStringLiteral("ppLineCondenados2"), 0, 39, largura);
    auto *subCond = s->add<SubReport>(QStringLiteral("ppSubReportCondenados"));
    subCond->setGeometry(0, 40, largura, 8);
    Report &rc = subCond->childReport();
    rc.dataset = Q_Condenados;
    rc.printIfEmpty = true; // its closing line with "0" and "0,0"
    Group *gc = rc.addGroup(QStringLiteral("ppGroupCondenados"), QStringLiteral("ID_ESPECIE_GADO"));
    gc->keepTogether = true;
    Band *ch = gc->header();
    ch->height = 11;
    auto *especieCond = rotulo(ch, QStringLiteral("ppLabelEspecieCondenados"), QString(), 0, 0.5, 120, kNegrito);
    especieCond->onGetText = [q = Q_Condenados](QString &s) {
        s = q->fieldByName(QStringLiteral("ID_ESPECIE_GADO")).asString() + QStringLiteral(" - ") +
            q->fieldByName(QStringLiteral("DESCRICAO_ESPECIE")).asString();
    };
    const struct {
        const char *texto, *campo;
        double x, w;
        QString fmt;
    } cond[] = {{"Classificação", "DESCRICAO", 0, 50, {}},
                {"", "TIPIFICACAO_DESCRICAO", 52, 40, {}},
                {"Qtd", "QUANTIDADE", 94, 18, {}},
                {"Peso", "PESO", 114, 26, kKg()},
                {"Media@", "TOTAL_MEDIA_ARROBA", 142, 26, kArroba()}};
    Band *cd = rc.addBand(BandType::Detail, QStringLiteral("ppDetailCondenados"), 4);
    n = 0;
    for (const auto &c : cond) {
        ++n;
        const bool esquerda = n <= 2;
        if (*c.texto)
            rotulo(ch, QStringLiteral("ppLabelCondenados%1").arg(n), seq(c.texto), c.x, 5.5, c.w,
                   esquerda ? kNegrito : kNegritoDireita);
        campo(cd, QStringLiteral("ppDBTextCondenados%1").arg(n), QLatin1String(c.campo), c.x, 0, c.w,
              esquerda ? Estilo{} : kDireita, c.fmt, Q_Condenados);
    }
    regua(ch, QStringLiteral("ppLineCondenadosTitulos"), 0, 10.3, largura);
    Band *cfim = gc->footer();
    cfim->height = 1.5;
    auto *separador = regua(cfim, QStringLiteral("ppLineCondenadosEspecie"), 0, 0.5, largura);
    Band *csum = rc.addBand(BandType::Summary, QStringLiteral("ppSummaryCondenados"), 6);
    rotulo(csum, QStringLiteral("ppLabelTotalCondenados"), QStringLiteral("Total Condenados:"), 0, 1, 50, kNegrito);
    campo(csum, QStringLiteral("ppDBTextCondQtdEspecie"), QStringLiteral("QUANTIDADE_ESPECIE"), 94, 1, 18,
          kNegritoDireita, {}, Q_Condenados);
    campo(csum, QStringLiteral("ppDBTextCondTotalPeso"), QStringLiteral("TOTAL_PESO"), 114, 1, 26, kNegritoDireita,
          kKg(), Q_Condenados);
    m_totalCondenadosQtd =
        rotulo(csum, QStringLiteral("ppLabelCondQtdVazio"), QStringLiteral("0"), 94, 1, 18, kNegritoDireita);
    m_totalCondenadosPeso =
        rotulo(csum, QStringLiteral("ppLabelCondPesoVazio"), QStringLiteral("0,0"), 114, 1, 26, kNegritoDireita);
    Q_Condenados->afterOpen = [this, separador, qtd = csum->item(QStringLiteral("ppDBTextCondQtdEspecie")),
                               peso = csum->item(QStringLiteral("ppDBTextCondTotalPeso"))](platform::db::Dataset &) {
        // An empty table prints "0" and "0,0" in place of its totals and no species separator.
        const bool vazio = Q_Condenados->isEmpty();
        m_totalCondenadosQtd->visible = vazio;
        m_totalCondenadosPeso->visible = vazio;
        qtd->visible = !vazio;
        peso->visible = !vazio;
        separador->visible = !vazio;
    };

    // Page footer.
    Band *f = r->addBand(BandType::PageFooter, QStringLiteral("ppFooterBand1"), 8);
    regua(f, QStringLiteral("ppLineRodape1"), 0, 0.5, largura);
    rotulo(f, QStringLiteral("ppLabelSistema"), QStringLiteral("MORLENTA Software"), 0, 1.5, 40, {9});
    rotulo(f, QStringLiteral("ppLabelNomeUsuario"), QStringLiteral("Nome Usuário:"), 45, 1.5, 24, {9});
    auto *usuario = rotulo(f, QStringLiteral("ppLabelUsuario"), QString(), 70, 1.5, 45, {9});
    rotulo(f, QStringLiteral("ppLabelEmissao"), QStringLiteral("Emissão:"), 118, 1.5, 14);
    auto *quando = f->add<SystemData>(QStringLiteral("ppSystemVariableEmissao"), SystemData::DateTime);
    quando->displayFormat = QStringLiteral("dd/MM/yyyy HH:mm");
    quando->setGeometry(133, 1.5, 30, 4);
    aplica(quando, {});
    rotulo(f, QStringLiteral("ppLabelPag"), QStringLiteral("Pag.:"), 172, 1.5, 10);
    auto *pagina = f->add<SystemData>(QStringLiteral("ppSystemVariablePagina"), SystemData::PageNumber);
    pagina->setGeometry(183, 1.5, largura - 183, 4);
    aplica(pagina, {});
    regua(f, QStringLiteral("ppLineRodape2"), 0, 7, largura);
    r->beforePrint = [usuario](Report &) { usuario->text = UsuarioBanco(); };
}

void TRelatorioLayoutM::AbreTabelasEspecie()
{
    const qint64 lote = Q_LayoutM->fieldByName(QStringLiteral("ID_LOTE_ABATE")).asId();
    const qint64 especie = Q_TotalGeral->fieldByName(QStringLiteral("ID_ESPECIE_GADO")).asId();
    const qint64 primeira = Q_LayoutM->fieldByName(QStringLiteral("PRIMEIRA_CABECA")).asId();
    const qint64 ultima = Q_LayoutM->fieldByName(QStringLiteral("ULTIMA_CABECA")).asId();
    abreCom(Q_Classificacao, {{"ID_LOTE_ABATE", lote}, {"ID_ESPECIE_GADO", especie}});
    for (Query *q : {Q_Tipificacao, Q_Qualidade})
        abreCom(q, {{"ID_LOTE_ABATE", lote},
                    {"ID_ESPECIE_GADO", especie},
                    {"PRIMEIRA_CABECA", primeira},
                    {"ULTIMA_CABECA", ultima}});
}

bool TRelatorioLayoutM::Abre(platform::Id idLoteAbate)
{
    abreCom(Q_LayoutM, {{"ID_LOTE_ABATE", idLoteAbate}});
    if (Q_LayoutM->isEmpty())
        return false;
    abreCom(Q_TotalGeral, {{"LOTE_ABATE", Q_LayoutM->fieldByName(QStringLiteral("ID_LOTE_ABATE")).asId()},
                           {"PRIMEIRA_CABECA", Q_LayoutM->fieldByName(QStringLiteral("PRIMEIRA_CABECA")).asId()},
                           {"ULTIMA_CABECA", Q_LayoutM->fieldByName(QStringLiteral("ULTIMA_CABECA")).asId()}});
    return true;
}

ZORVA_SQL_UNIT({"TRelatorioLayoutM::SqlLayoutM", &TRelatorioLayoutM::SqlLayoutM},
               {"TRelatorioLayoutM::SqlTotalGeral", &TRelatorioLayoutM::SqlTotalGeral},
               {"TRelatorioLayoutM::SqlClassificacao", &TRelatorioLayoutM::SqlClassificacao},
               {"TRelatorioLayoutM::SqlTipificacao", &TRelatorioLayoutM::SqlTipificacao},
               {"TRelatorioLayoutM::SqlQualidade", &TRelatorioLayoutM::SqlQualidade},
               {"TRelatorioLayoutM::SqlTotalGeralClassi", &TRelatorioLayoutM::SqlTotalGeralClassi},
               {"TRelatorioLayoutM::SqlAnimaisDetalhe", &TRelatorioLayoutM::SqlAnimaisDetalhe},
               {"TRelatorioLayoutM::SqlCondenados", &TRelatorioLayoutM::SqlCondenados});
