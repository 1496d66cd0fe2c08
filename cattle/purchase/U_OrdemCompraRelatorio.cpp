// The order printout ("Ordem de Compra": header, order block, items, totals, advances, the
// acceptance term) and the approval attachment (the same order with its justification, table
// values, negotiated prices and payment forms), with the queries that feed them, the print
// button and the PDF files written for the approval workflow, the futures negotiation and the
// e-mail.
#include "U_OrdemCompra.h"

#include "U_Preview.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "db/Componentes.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "report/Output.h"
#include "report/Report.h"
#include "ui/UiSeam.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <unistd.h>

using namespace platform::report;
using platform::db::Query;

namespace {

// Besides shaping the number, a non-empty format makes itens and bloco right-align a column.
QString formatoValor()
{
    return QStringLiteral("#,##0.00");
}

// Returns one row per item, with the order, company and rancher columns repeated on each. The left
// join to the items keeps an order without items as a single row with null item columns, so its
// header can still print. The window sums put the order's totals on each row, which lets the
// summary band read them from whichever row is current.
QString sqlRelatorio()
{
    // An item of peso_medio 18, valor_arroba 300 and quantidade 20 gives a ValorItem of 108000.00.
    // For cpf_cnpj the property's own number comes first, then the rancher's cnpj when the entity
    // is of type F and possui_cnpj is 1, then the rancher's cpf_cnpj, and last the entity's.
    // concat_ws skips nulls, so an address without a number ends without a stray comma. The table
    // price needs both the order's price list and the item's species to match; otherwise those
    // columns are null.
    return QStringLiteral(R"SQL(SELECT /*PRG# 3356*/ e.razao_social AS fornecedor, e.razao_social,
       concat_ws(', ', e.endereco, e.numero) AS "EnderecoEmpresa",
       concat_ws(' - ', e.cidade, e.uf) AS "cidadeEmpresa",
       concat_ws(' / ', e.telefone, e.fax) AS "FoneFax",
       concat_ws(' / ', zorva.formata_cnpj(regexp_replace(e.cgc, '[^0-9]', '', 'g')), e.inscricao_estadual)
         AS cnpj_inscricao,
       e.smtp AS host_smtp, e.smtp AS host_pop3, e.porta AS porta_smtp, e.pop3 AS porta_pop3, e.porta_internet,
       coalesce(e.possui_conexao_segura_ssl, 0) AS possui_conexao_segura_ssl,
       coalesce(e.utiliza_autenticacao_servidor, 0) AS utiliza_autenticacao_servidor,
       e.e_mail_comprador,
       CASE WHEN lem.senha_selada IS NULL THEN 0 ELSE 1 END AS gravar_senha_autenticacao,
       lem.senha_selada AS senha_autenticacao,
       upper(session_user::text) AS usuario,
       o.id_ordem_compra_gado, o.codigo_empresa, o.data_emissao, o.data_compra, o.data_embarque, o.data_abate,
       zorva_pec.pkg_propriedade_rural_distanc__distancia_propriedade_rural(o.id_propriedade_rural, o.codigo_empresa, 'T')
       + zorva_pec.pkg_propriedade_rural_distanc__distancia_propriedade_rural(o.id_propriedade_rural, o.codigo_empresa, 'A')
         AS km_frete,
       CASE WHEN o.peso_morto = 1 THEN 'Morto' ELSE 'Vivo' END AS "TipoPeso",
       o.observacao, o.observacao_recebimento, o.quantidade_caminhao, o.justificativa_acima_tabela,
       CASE WHEN o.tipo_frete = 'C' THEN 'A Cargo do Comprador' ELSE 'A Cargo do Produtor' END AS "TipoFrete",
       to_char(o.id_entidade_acessor, 'FM00000000') AS id_entidade_acessor, ass.nome AS "Nome_Assessor",
       to_char(o.id_entidade_proprietario, 'FM00000000') AS id_entidade_proprietario, pec.nome AS "Nome_pecuarista",
       to_char(o.id_propriedade_rural, 'FM00000000') AS "Id_Propriedade_Rural",
       pr.descricao AS descricao_propriedade_rural,
       to_char(o.sequencial_transportadora, 'FM00000000') AS sequencial_transportadora,
       t.razao_social AS razao_transportadora,
       pec.email AS e_mail_pecuarista,
       CASE WHEN pr.cnpj_propriedade IS NOT NULL THEN pr.cnpj_propriedade
            WHEN pec.tipo_entidade = 'F' AND pc.possui_cnpj = 1 THEN pc.cnpj
            ELSE coalesce(pc.cpf_cnpj, pec.cpf_cnpj) END AS cpf_cnpj,
       pr.inscricao_produtor, concat_ws(', ', pr.endereco, pr.numero) AS endereco, pr.cep,
       cid.descricao AS descricao_cidade, cid.uf, pec.telefone AS fone, pec.fax,
       esp.descricao AS descricao_especie, i.quantidade, i.peso_medio, i.valor_pauta, i.valor_arroba,
       round(i.peso_medio * i.valor_arroba * i.quantidade, 2) AS "ValorItem",
       round(sum(i.peso_medio * i.valor_arroba * i.quantidade) OVER (), 2) AS valor_total,
       sum(i.quantidade) OVER () AS "Quantidade_Cabecas",
       pi.valor_base AS valor_tabela_preco, pi.valor_margem_negociacao AS valor_tabela_tolerancia,
       coalesce(par.aprovacao_ordem_compra, 0) AS aprovacao_ordem_compra, poc.termo_de_aceite
  FROM zorva_pec.ordem_compra_gado o
  JOIN zorva_fis.empresa e ON e.codigo_empresa = o.codigo_empresa
  LEFT JOIN zorva.senha_email_lembrada lem ON lem.codigo_empresa = o.codigo_empresa
                                          AND lem.usuario = session_user
  LEFT JOIN zorva_pec.item_ordem_compra_gado i ON i.id_ordem_compra_gado = o.id_ordem_compra_gado
  LEFT JOIN zorva_pec.especie_gado esp ON esp.id_especie_gado = i.id_especie_gado
  LEFT JOIN zorva_ven.entidade ass ON ass.id_entidade = o.id_entidade_acessor
  LEFT JOIN zorva_ven.entidade pec ON pec.id_entidade = o.id_entidade_proprietario
  LEFT JOIN zorva_pec.pecuarista pc ON pc.id_entidade = o.id_entidade_proprietario
  LEFT JOIN zorva_pec.propriedade_rural pr ON pr.id_propriedade_rural = o.id_propriedade_rural
  LEFT JOIN zorva_fin.cep cep ON cep.cep = pr.cep
  LEFT JOIN zorva_fin.cidade cid ON cid.id_cidade = cep.codigo_cidade
  LEFT JOIN zorva_ven.transportadora t ON t.sequencial_transportadora = o.sequencial_transportadora
  LEFT JOIN zorva_pec.preco_originacao_item pi ON pi.id_preco_originacao = o.id_preco_originacao
                                              AND pi.id_especie_gado = i.id_especie_gado
  LEFT JOIN zorva_pec.parametros par ON par.codigo_empresa = o.codigo_empresa
  LEFT JOIN zorva_pec.parametro_ordem_compra_gado poc ON poc.codigo_empresa = o.codigo_empresa
 WHERE o.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
 ORDER BY o.id_ordem_compra_gado, i.id_item_ordem_compra_gado)SQL");
}

// The inner join to banco means an advance is listed, and so added into the block's total, only
// when its bank code is found. Only a deduz_acerto_final of 0 reads "Não"; null falls through to
// "Sim".
QString sqlAdiantamento()
{
    return QStringLiteral(R"SQL(SELECT /*PRG# 3362*/ a.data_pagamento, a.tipo, a.favorecido, a.codigo_banco,
       b.nome AS nome_banco, a.agencia, a.conta_corrente, a.valor,
       CASE WHEN a.deduz_acerto_final = 0 THEN 'Não' ELSE 'Sim' END AS "Deduzir"
  FROM zorva_pec.adiantamento_compra_gado a
  JOIN zorva_fin.banco b ON b.codigo_banco = a.codigo_banco
 WHERE a.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
 ORDER BY a.data_pagamento)SQL");
}

// The block's title comes from the query because it depends on the order. A dias_prazo_negociado
// of 30 gives "Preços Negociados com Prazo Mínimo de 30 dias", while null or 0 gives the short
// title. The label repeats on each row.
QString sqlNegociacao()
{
    return QStringLiteral(R"SQL(SELECT /*PRG# 3362*/ n.valor_tabela, n.valor_negociado, p.unidade_compra,
       p.valor_margem_negociacao, p.id_especie_gado, e.descricao,
       CASE WHEN coalesce(o.dias_prazo_negociado, 0) > 0
            THEN 'Preços Negociados com Prazo Mínimo de ' || o.dias_prazo_negociado || ' dias'
            ELSE 'Preços Negociados' END AS label_precos_negociados
  FROM zorva_pec.preco_originacao_item_oc n
  JOIN zorva_pec.preco_originacao_item p ON p.id_preco_originacao_item = n.id_preco_originacao_item
  JOIN zorva_pec.especie_gado e ON e.id_especie_gado = p.id_especie_gado
  JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = n.id_ordem_compra_gado
 WHERE n.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
 ORDER BY p.id_especie_gado)SQL");
}

// The quoted aliases with accents and mixed case are the names resumo passes to its columns, so
// both places must change together. The subquery on alcada_compra_diaria must find at most one row
// for a company and date, as a scalar subquery fails on more. A forma_pagamento other than VI or
// PR gives a null description.
QString sqlFormaPagamento()
{
    return QStringLiteral(R"SQL(SELECT /*PRG# 3362*/ f.codigo_forma_pagamento AS "Código", fp.descricao AS "Descrição",
       f.data AS "Data", f.porcentagem AS "Percentual", et.codigo_especie AS especie_titulo,
       coalesce(f.valor_parcela, 0) AS valor_parcela,
       CASE f.forma_pagamento WHEN 'VI' THEN 'A Vista' WHEN 'PR' THEN 'A Prazo' END AS descricao_forma_pagamento,
       coalesce((SELECT a.caixa_disponivel
                   FROM zorva_pec.alcada_compra_diaria a
                  WHERE a.codigo_empresa = o.codigo_empresa
                    AND a.data = f.data), 0) AS caixa_disponivel,
       CASE WHEN coalesce(f.valor_parcela, 0) <= coalesce(f.caixa_disponivel, 0) THEN 'OK'
            ELSE 'Excedido' END AS status_cx
  FROM zorva_pec.forma_pagamento_ordem_compra f
  JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = f.id_ordem_compra_gado
  LEFT JOIN zorva_mat.forma_pagamento fp ON fp.codigo_forma_pagamento = f.codigo_forma_pagamento
  LEFT JOIN zorva_fin.especie_titulo et ON et.sequencial_especie_titulo = f.sequencial_especie_titulo
 WHERE f.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
 ORDER BY fp.dias, f.data)SQL");
}

// Loads the company's logo into a report picture once; without one it stays empty.
void carregaLogotipo(Image *logo)
{
    // The tag marks that loading was tried. It is set before the load, so a company without a logo
    // is not asked for again on the next page.
    if (logo->tag != 0)
        return;
    logo->tag = 1;
    logo->picture = LogotipoEmpresa();
}

// Builds one of the two layouts over the list's queries.
class Layout {
public:
    // The printable width is read once here, so the page's paper and margins must be set before a
    // Layout is built. Paper 210 wide with margins of 10 leaves 190, the width the column lists
    // are sized for.
    Layout(Report &r, bool anexo) : m_r(r), m_anexo(anexo), m_w(r.page.printableWidth()) {}

    // Many callers pass an empty name, which suits labels that are not looked up later.
    Label *label(Band *b, const QString &nome, const QString &texto, double x, double y, double w, bool negrito = true)
    {
        auto *l = b->add<Label>(nome, texto);
        l->setGeometry(x, y, w, 4.5);
        l->font.setPointSizeF(8);
        l->font.setBold(negrito);
        return l;
    }
    // The field name is also the item's name. That is how resumo finds the date fields again
    // through item(), so renaming one here breaks that lookup.
    DBText *campo(Band *b, const QString &campo, double x, double y, double w, const QString &formato = {},
                  Qt::Alignment alinhamento = Qt::AlignLeft)
    {
        auto *t = b->add<DBText>(campo, campo);
        t->setGeometry(x, y, w, 4.5);
        t->font.setPointSizeF(8);
        t->displayFormat = formato;
        t->alignment = alinhamento | Qt::AlignTop;
        return t;
    }
    void linha(Band *b, const QString &nome, double y)
    {
        b->add<Shape>(nome, Shape::HorizontalLine)->setGeometry(0, y, m_w, 0.5);
    }

    void cabecalho(const QVariant &)
    {
        // The attachment leaves out the five company lines and needs only 22 of height. In the
        // printout those lines start at 19 and step by 4.4, so the last one starts at 36.6 and
        // ends just about at the rule drawn at 41.
        Band *h = m_r.addBand(BandType::PageHeader, QStringLiteral("ppHeaderBand1"), m_anexo ? 22 : 42);
        auto *logo = h->add<Image>(QStringLiteral("ppImageLogo"));
        logo->setGeometry(0, 0, 45, 18);
        logo->stretch = true;
        logo->keepAspect = true;
        auto *titulo = h->add<Label>(QStringLiteral("ppLabelTitulo"));
        titulo->setGeometry(50, 2, m_w - 50, 8);
        titulo->font.setPointSizeF(14);
        titulo->font.setBold(true);
        titulo->alignment = Qt::AlignRight | Qt::AlignVCenter;
        // The number is read while printing because the query is not open when the layout is
        // built. The lambda captures the report and a copy of the flag, not this Layout, which is
        // a local of CriaRelatorios and is gone by then.
        titulo->onGetText = [r = &m_r, anexo = m_anexo](QString &t) {
            const QString numero =
                r->dataset ? r->dataset->fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).asString() : QString();
            t = (anexo ? QStringLiteral("Ordem de Compra Nº ") : QStringLiteral("Ordem de Compra ")) + numero;
        };
        // Loading the logo waits for the first print, so building the reports does not fetch it.
        h->beforePrint = [logo](Band &) { carregaLogotipo(logo); };
        if (!m_anexo) {
            const struct {
                const char *rotulo, *campo;
            } empresa[] = {{"Empresa:", "FORNECEDOR"},
                           {"Endereço:", "EnderecoEmpresa"},
                           {"Município:", "cidadeEmpresa"},
                           {"Fone/Fax:", "FoneFax"},
                           {"CNPJ / I.E.", "CNPJ_INSCRICAO"}};
            double y = 19;
            for (const auto &e : empresa) {
                label(h, QString(), QString::fromUtf8(e.rotulo), 0, y, 25);
                campo(h, QString::fromUtf8(e.campo), 26, y, m_w - 26);
                y += 4.4;
            }
        }
        linha(h, QStringLiteral("ppLineCabecalho"), m_anexo ? 20.5 : 41);
    }

    void blocoOrdem()
    {
        // The height of 74 is provisional; the last line of this method replaces it with one
        // worked out from y.
        Band *b = m_r.addBand(BandType::Title, QStringLiteral("ppTitleBand1"), 74);
        // y is the running top of the next line, and each block moves it on. It goes from 1 to 6
        // after the issue date, to 26 after the four people, to 31 after the address and to 46
        // after the three pairs. A line added in between pushes down what follows.
        double y = 1;
        label(b, QStringLiteral("ppLabelEmissao"), QStringLiteral("Emissão:"), 0, y, 25);
        campo(b, QStringLiteral("DATA_EMISSAO"), 26, y, 40, QStringLiteral("dd/mm/yyyy"));
        y += 5;
        const struct {
            const char *rotulo, *codigo, *nome;
        } pessoas[] = {{"Pecuarista:", "ID_ENTIDADE_PROPRIETARIO", "Nome_pecuarista"},
                       {"Propriedade:", "Id_Propriedade_Rural", "DESCRICAO_PROPRIEDADE_RURAL"},
                       {"Assessor:", "ID_ENTIDADE_ACESSOR", "Nome_Assessor"},
                       {"Transportadora:", "SEQUENCIAL_TRANSPORTADORA", "RAZAO_TRANSPORTADORA"}};
        for (const auto &p : pessoas) {
            label(b, QString(), QString::fromUtf8(p.rotulo), 0, y, 25);
            campo(b, QString::fromUtf8(p.codigo), 26, y, 18);
            campo(b, QString::fromUtf8(p.nome), 45, y, m_w - 45);
            y += 5;
        }
        label(b, QString(), QStringLiteral("Endereço:"), 0, y, 25);
        campo(b, QStringLiteral("ENDERECO"), 26, y, m_w - 26);
        y += 5;
        // Takes y by reference, so each call writes one line with two fields and moves the cursor
        // down by 5.
        auto par = [&](const char *r1, const char *c1, const char *r2, const char *c2) {
            label(b, QString(), QString::fromUtf8(r1), 0, y, 25);
            campo(b, QString::fromUtf8(c1), 26, y, 70);
            label(b, QString(), QString::fromUtf8(r2), 100, y, 15);
            campo(b, QString::fromUtf8(c2), 116, y, m_w - 116);
            y += 5;
        };
        par("CNPJ:", "CPF_CNPJ", "I.E.:", "INSCRICAO_PRODUTOR");
        par("Cidade:", "DESCRICAO_CIDADE", "Cep:", "CEP");
        par("Fone:", "FONE", "Fax:", "FAX");
        label(b, QString(), QStringLiteral("Qtde. Veículos:"), 0, y, 25);
        campo(b, QStringLiteral("QUANTIDADE_CAMINHAO"), 26, y, 20);
        label(b, QString(), QStringLiteral("Frete:"), 50, y, 12);
        campo(b, QStringLiteral("TipoFrete"), 63, y, 45);
        if (!m_anexo) {
            label(b, QString(), QStringLiteral("KM Total:"), 115, y, 18);
            campo(b, QStringLiteral("KM_FRETE"), 134, y, 25, formatoValor());
        }
        y += 7;
        // Two boxes share the width with a gap of 4. At a width of 190 each is 93 wide, and the
        // second starts at 97 and ends at the right margin.
        const double meia = (m_w - 4) / 2;
        const struct {
            const char *titulo, *campo;
            double x;
        } caixas[] = {{"Observações Gerais", "OBSERVACAO", 0},
                      {"Observações Recebimento", "OBSERVACAO_RECEBIMENTO", meia + 4}};
        for (const auto &c : caixas) {
            auto *caixa = b->add<Shape>(QString(), Shape::Rectangle);
            caixa->setGeometry(c.x, y, meia, 20);
            label(b, QString(), QString::fromUtf8(c.titulo), c.x + 1, y + 0.5, meia - 2);
            auto *m = b->add<DBMemo>(QString::fromLatin1(c.campo), QString::fromLatin1(c.campo));
            m->setGeometry(c.x + 1, y + 5, meia - 2, 14.5);
            m->font.setPointSizeF(8);
            m->wordWrap = true;
        }
        // The boxes start at y and are 20 high, so the band ends 2 below them. With y at 53 the
        // height becomes 75.
        b->height = y + 22;
    }

    // largura includes a gap of 1 before the next column, as the items are drawn one narrower. An
    // empty formato means plain text aligned left; QUANTIDADE is the one exception, handled in
    // itens.
    struct Coluna {
        const char *titulo, *campo;
        double largura;
        QString formato;
    };

    // The widths add up to 188 for the attachment and 190 for the printout, so both fit the 190
    // available. resumo repeats these widths as numbers to place the totals under their columns,
    // so a change here needs the same change there.
    QList<Coluna> colunasItens() const
    {
        if (m_anexo)
            return {{"Espécie do Gado", "DESCRICAO_ESPECIE", 46, {}},
                    {"Quantidade", "QUANTIDADE", 20, {}},
                    {"Média de Peso", "PESO_MEDIO", 22, formatoValor()},
                    {"Valor Unitário", "VALOR_ARROBA", 24, formatoValor()},
                    {"Valor Item", "ValorItem", 28, formatoValor()},
                    {"Valor Tabela", "VALOR_TABELA_PRECO", 24, formatoValor()},
                    {"Tolerância", "VALOR_TABELA_TOLERANCIA", 24, formatoValor()}};
        return {
            {"Espécie do Gado", "DESCRICAO_ESPECIE", 60, {}},     {"Quantidade", "QUANTIDADE", 22, {}},
            {"Média de Peso", "PESO_MEDIO", 26, formatoValor()},  {"Valor Pauta", "VALOR_PAUTA", 26, formatoValor()},
            {"Valor Arroba", "VALOR_ARROBA", 26, formatoValor()}, {"Valor Item", "ValorItem", 30, formatoValor()}};
    }

    void itens()
    {
        if (m_anexo) {
            // The justification, once, only when the order has one.
            Group *g = m_r.addGroup(QStringLiteral("ppGroupJustificativa"), QStringLiteral("ID_ORDEM_COMPRA_GADO"));
            // The group breaks on the order id, so its header prints for the order rather than for
            // each item. It is added before the items group, which puts the justification above
            // the column titles.
            Band *j = g->header();
            j->height = 14;
            label(j, QStringLiteral("ppLabelJustificativa"),
                  QStringLiteral("Justificativa Negociação Acima da Tolerância da Tabela de Preços"), 0, 1, m_w);
            auto *m = j->add<DBMemo>(QStringLiteral("JUSTIFICATIVA_ACIMA_TABELA"),
                                     QStringLiteral("JUSTIFICATIVA_ACIMA_TABELA"));
            m->setGeometry(0, 6, m_w, 5);
            m->font.setPointSizeF(8);
            m->wordWrap = true;
            // The memo starts 5 high and grows with the text, so a long justification is not cut
            // to one line.
            m->stretch = true;
            m_r.beforePrint = [j](Report &r) {
                // Decided anew at each print because the same report object serves one order after
                // another. A text of blanks alone counts as empty, and a missing or closed dataset
                // hides the band instead of reading a field from it.
                j->visible = r.dataset && r.dataset->active() &&
                             !r.dataset->fieldByName(QStringLiteral("JUSTIFICATIVA_ACIMA_TABELA"))
                                  .asString()
                                  .trimmed()
                                  .isEmpty();
            };
        }
        // Grouping by the order id gives the column titles a header of their own above the item
        // lines.
        Group *g = m_r.addGroup(QStringLiteral("ppGroupItens"), QStringLiteral("ID_ORDEM_COMPRA_GADO"));
        Band *h = g->header();
        h->height = 7;
        Band *d = m_r.addBand(BandType::Detail, QStringLiteral("ppDetailBand1"), 5);
        double x = 0;
        for (const Coluna &c : colunasItens()) {
            // QUANTIDADE has no format but is still a number, so it is named here to get the right
            // alignment of the formatted columns.
            const bool numero = !c.formato.isEmpty() || QLatin1String(c.campo) == QLatin1String("QUANTIDADE");
            const Qt::Alignment a = numero ? Qt::AlignRight : Qt::AlignLeft;
            // The title and its field share x, width and alignment, so a column's heading stays
            // lined up with its values.
            label(h, QString(), QString::fromUtf8(c.titulo), x, 1, c.largura - 1)->alignment = a | Qt::AlignTop;
            campo(d, QString::fromLatin1(c.campo), x, 0.3, c.largura - 1, c.formato, a);
            x += c.largura;
        }
        linha(h, QStringLiteral("ppLineItens"), 6);
        // an order without items prints no empty line
        for (DBText *t : d->findChildren<DBText *>())
            t->onGetText = [r = &m_r](QString &texto) {
                // An order without items still comes back as one row with a null species, because
                // the items are left-joined. Clearing each text of the band leaves that row blank.
                // The loop covers the fields already in the band, so it has to come after the
                // columns are added.
                if (r->dataset && r->dataset->fieldByName(QStringLiteral("DESCRICAO_ESPECIE")).isNull())
                    texto.clear();
            };
    }

    // A block of its own dataset under the totals, with a title, column titles and lines.
    Report &bloco(Band *s, const QString &nome, double topo, platform::db::Dataset *dados, const QString &titulo,
                  const QString &campoTitulo, const QList<Coluna> &colunas)
    {
        auto *sub = s->add<SubReport>(nome);
        sub->setGeometry(0, topo, m_w, 1);
        Report &r = sub->childReport();
        // The child report walks its own dataset, independently of the item rows of the main one.
        r.dataset = dados;
        Band *t = r.addBand(BandType::Title, nome + QStringLiteral("Titulo"), 13);
        // The title is either fixed text or a field of the block's query. resumo passes an empty
        // titulo when it names a field, as the negotiated prices do.
        if (campoTitulo.isEmpty())
            label(t, nome + QStringLiteral("Rotulo"), titulo, 0, 2, m_w);
        else
            campo(t, campoTitulo, 0, 2, m_w)->font.setBold(true);
        Band *d = r.addBand(BandType::Detail, nome + QStringLiteral("Detalhe"), 5);
        double x = 0;
        for (const Coluna &c : colunas) {
            // Here the format alone decides the alignment, so a column given a date format would
            // move to the right. That is why resumo sets its date formats after the block is
            // built.
            const Qt::Alignment a = c.formato.isEmpty() ? Qt::AlignLeft : Qt::AlignRight;
            label(t, QString(), QString::fromUtf8(c.titulo), x, 7.5, c.largura - 1)->alignment = a | Qt::AlignTop;
            // The dataset is set on the field itself, so it reads the block's query and not that
            // of the main report.
            campo(d, QString::fromLatin1(c.campo), x, 0.3, c.largura - 1, c.formato, a)->dataset = dados;
            x += c.largura;
        }
        linha(t, QString(), 12.5);
        // Returned so that the caller can add bands or a print hook to the child report, as the
        // advances do.
        return r;
    }

    void resumo(Query *adiantamento, Query *negociacao, Query *formas)
    {
        Band *s = m_r.addBand(BandType::Summary, QStringLiteral("ppSummaryBand1"), 24);
        linha(s, QStringLiteral("ppLineTotais"), 0.5);
        label(s, QStringLiteral("ppLabelTotais"), QStringLiteral("Totais"), 0, 1.5, 40);
        // These are the left edges of the quantity and value columns in colunasItens: the quantity
        // follows the species column, 46 or 60 wide.
        const double xQtde = m_anexo ? 46 : 60;
        campo(s, QStringLiteral("Quantidade_Cabecas"), xQtde, 1.5, 19, {}, Qt::AlignRight)->font.setBold(true);
        // The value column starts at 46 + 20 + 22 + 24 = 112 in the attachment and at 60 + 22 + 26
        // + 26 + 26 = 160 in the printout. Its width of 28 or 30, less the gap of 1, matches the
        // item column above.
        const double xValor = m_anexo ? 46 + 20 + 22 + 24 : 60 + 22 + 26 + 26 + 26;
        campo(s, QStringLiteral("VALOR_TOTAL"), xValor, 1.5, (m_anexo ? 28 : 30) - 1, formatoValor(), Qt::AlignRight)
            ->font.setBold(true);

        // Both layouts print the advances. The columns add up to 190, with the value starting at
        // 164.
        Report &a =
            bloco(s, QStringLiteral("ppSubReportAdiantamento"), 8, adiantamento, QStringLiteral("Adiantamentos"), {},
                  {{"Data", "DATA_PAGAMENTO", 20, {}},
                   {"Tipo", "TIPO", 22, {}},
                   {"Favorecido", "FAVORECIDO", 48, {}},
                   {"Banco", "NOME_BANCO", 34, {}},
                   {"Agência", "AGENCIA", 16, {}},
                   {"Conta Corrente", "CONTA_CORRENTE", 24, {}},
                   {"Valor", "VALOR", 26, formatoValor()}});
        // Set afterwards, since a format in the column list would have right-aligned the date. The
        // item is found by its field name.
        if (auto *data = qobject_cast<DBText *>(a.item(QStringLiteral("DATA_PAGAMENTO"))))
            data->displayFormat = QStringLiteral("dd/mm/yyyy");
        // This summary belongs to the advances block, so the total prints after its lines and not
        // at the end of the whole order.
        Band *total = a.addBand(BandType::Summary, QStringLiteral("ppSubReportAdiantamentoTotal"), 6);
        label(total, QStringLiteral("ppLabelTotalAdiantamento"), QStringLiteral("Total Adiantamento"), 0, 1, 60);
        auto *soma = total->add<DBCalc>(QStringLiteral("ppDBCalcAdiantamento"), QStringLiteral("VALOR"), DBCalc::Sum);
        soma->dataset = adiantamento;
        soma->displayFormat = formatoValor();
        // Starts at 190 - 26 = 164 with a width of 25, exactly under the value column of the
        // block.
        soma->setGeometry(m_w - 26, 1, 25, 4.5);
        soma->font.setPointSizeF(8);
        soma->font.setBold(true);
        soma->alignment = Qt::AlignRight | Qt::AlignTop;
        // the block asks for the order's advances as it prints
        a.beforePrint = [r = &m_r, adiantamento](Report &) {
            // The query is bound again to the order on the main report's current row, which
            // replaces whatever AbreConsultasRelatorio opened. The main dataset must therefore be
            // open with a current row when the block prints. Closing first is what makes the new
            // parameter value take effect on the next open.
            adiantamento->close();
            adiantamento->paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO"))
                .setValue(r->dataset->fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).value());
            adiantamento->open();
        };

        // The two layouts differ here: the attachment gets the negotiated prices and payment
        // forms, the printout the acceptance term. For the printout, negociacao and formas are
        // passed in but not used.
        if (m_anexo) {
            // No fixed title is given because it comes from LABEL_PRECOS_NEGOCIADOS, which carries
            // the order's minimum term when it has one.
            bloco(s, QStringLiteral("ppSubReportNegociacao"), 10, negociacao, {},
                  QStringLiteral("LABEL_PRECOS_NEGOCIADOS"),
                  {{"Espécie", "ID_ESPECIE_GADO", 20, {}},
                   {"Descrição", "DESCRICAO", 80, {}},
                   {"Valor Tabela", "VALOR_TABELA", 30, formatoValor()},
                   {"Valor Negociado", "VALOR_NEGOCIADO", 30, formatoValor()},
                   {"Tolerância", "VALOR_MARGEM_NEGOCIACAO", 30, formatoValor()}});
            Report &f = bloco(s, QStringLiteral("ppSubReportFormaPagamento"), 12, formas,
                              QStringLiteral("Formas de Pagamento"), {},
                              {{"Código", "Código", 16, {}},
                               {"Descrição", "Descrição", 60, {}},
                               {"Espécie", "ESPECIE_TITULO", 20, {}},
                               {"Vencimento Prev.", "Data", 30, {}},
                               {"Valor Parcela", "VALOR_PARCELA", 34, formatoValor()},
                               {"Percentual", "Percentual", 30, QStringLiteral("0.00 %")}});
            // The due date gets its format here for the same reason as the advance's payment date:
            // it should stay aligned left.
            if (auto *data = qobject_cast<DBText *>(f.item(QStringLiteral("Data"))))
                data->displayFormat = QStringLiteral("dd/mm/yyyy");
        } else {
            auto *termo = s->add<DBMemo>(QStringLiteral("TERMO_DE_ACEITE"), QStringLiteral("TERMO_DE_ACEITE"));
            // Indented by 10 on both sides, which leaves 170 of the 190. The height of 5 is only a
            // start, as the memo grows with the company's text.
            termo->setGeometry(10, 12, m_w - 20, 5);
            termo->font.setPointSizeF(9);
            termo->wordWrap = true;
            termo->stretch = true;
            termo->alignment = Qt::AlignHCenter | Qt::AlignTop;
        }
    }

    void rodape()
    {
        Band *f = m_r.addBand(BandType::PageFooter, QStringLiteral("ppFooterBand1"), 7);
        linha(f, QStringLiteral("ppLineRodape"), 0);
        label(f, QStringLiteral("ppLabelSistema"),
              m_anexo ? QStringLiteral("Morlenta SOFTWARE") : QStringLiteral("MORLENTA Software"), 0, 1.5, 40, false);
        // This is the database session's user in capitals, taken from the order query, so it needs
        // that query to have a row.
        campo(f, QStringLiteral("USUARIO"), 42, 1.5, 35);
        label(f, QStringLiteral("ppLabelEmissaoRodape"), QStringLiteral("Emissão"), 80, 1.5, 14, false);
        auto *quando = f->add<SystemData>(QStringLiteral("ppSystemVariableData"), SystemData::DateTime);
        quando->displayFormat = QStringLiteral("MM/dd/yyyy H:mm");
        quando->setGeometry(95, 1.5, 35, 4.5);
        quando->font.setPointSizeF(8);
        auto *pagina = f->add<SystemData>(QStringLiteral("ppSystemVariablePagina"), SystemData::PageNofM);
        // The page number takes the place of %1 and the page count that of %2, so both marks must
        // stay in the text.
        pagina->displayFormat = QStringLiteral("Página %1 de %2");
        pagina->setGeometry(m_w - 40, 1.5, 40, 4.5);
        pagina->font.setPointSizeF(8);
        pagina->alignment = Qt::AlignRight | Qt::AlignTop;
    }

private:
    Report &m_r;
    bool m_anexo;
    double m_w;
};

} // namespace

// Has to run before anything opens the report queries or prints, as it creates the four queries
// and both reports. The window is passed as the owner of them all. Both reports share one set of
// queries, so at a given moment they can print only the order those queries were opened for.
void TF_OrdemCompra::CriaRelatorios()
{
    Q_Relatorio = platform::db::novaConsulta(this, QStringLiteral("Q_Relatorio"), sqlRelatorio());
    Q_RelatorioAdiantamento =
        platform::db::novaConsulta(this, QStringLiteral("Q_RelatorioAdiantamento"), sqlAdiantamento());
    QNegociacaoEspecie = platform::db::novaConsulta(this, QStringLiteral("QNegociacaoEspecie"), sqlNegociacao());
    Q_Forma_Pagamento = platform::db::novaConsulta(this, QStringLiteral("Q_Forma_Pagamento"), sqlFormaPagamento());

    // One pass builds the printout and the next the attachment, with the same calls in the same
    // order. The flag passed to Layout makes the differences in content.
    for (bool anexo : {false, true}) {
        auto *r =
            new platform::report::Report(this, anexo ? QStringLiteral("ppReportAnexo") : QStringLiteral("ppReport1"));
        // Paper and margins come before the Layout, whose constructor takes the printable width
        // from them.
        r->page.paper = QSizeF(210, 297);
        r->page.setMargins(10);
        r->title = QStringLiteral("Ordem de Compra");
        r->dataset = Q_Relatorio;
        // The Layout lives only for this pass. What must work at print time is held by the
        // report's items and their lambdas, not by this object.
        Layout l(*r, anexo);
        l.cabecalho({});
        l.blocoOrdem();
        l.itens();
        l.resumo(Q_RelatorioAdiantamento, QNegociacaoEspecie, Q_Forma_Pagamento);
        l.rodape();
        (anexo ? ppReportAnexo : ppReport1) = r;
    }
}

// Opens all four queries for one order, whichever report is wanted. Each is closed before its
// parameter changes, so a call for another order does not keep the previous rows. The caller ends
// with FechaConsultasRelatorio.
void TF_OrdemCompra::AbreConsultasRelatorio(const QVariant &idOrdemCompra)
{
    for (Query *q : {Q_Relatorio, Q_RelatorioAdiantamento, QNegociacaoEspecie, Q_Forma_Pagamento}) {
        q->close();
        q->paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setValue(idOrdemCompra);
        q->open();
    }
}

// Counterpart of AbreConsultasRelatorio, to be called once the document has been produced, since
// printing reads these queries.
void TF_OrdemCompra::FechaConsultasRelatorio()
{
    for (Query *q : {Q_Relatorio, Q_RelatorioAdiantamento, QNegociacaoEspecie, Q_Forma_Pagamento})
        q->close();
}

// Writes the given report to a PDF and returns its path, or an empty string when there is nothing
// to return. The report's queries must already be open for the wanted order, as this method does
// not open them.
QString TF_OrdemCompra::GravaRelatorioPDF(platform::report::Report &relatorio, const QString &nome)
{
    // Only the last part of the name is kept, so the file lands directly in the temporary folder:
    // "pasta/ordem.pdf" becomes "ordem.pdf" there.
    const QString arquivo = QDir(PastaTemporariaPropria()).filePath(QFileInfo(nome).fileName());
    // whatever stands under that name (a link above all) goes, it is not written through
    unlink(QFile::encodeName(arquivo).constData());
    const Document &documento = relatorio.generate();
    // The old file is already gone by now, so an empty document leaves no PDF of an earlier run
    // under this name.
    if (documento.isEmpty())
        return {};
    writePdf(documento, arquivo);
    // The file is looked for after writing, so a write that produced none comes back as an empty
    // string and callers test the path alone.
    return QFileInfo::exists(arquivo) ? arquivo : QString();
}

void TF_OrdemCompra::B_PrintClick(QObject *)
{
    // Without a current row there is no order id to bind, so the click does nothing.
    if (!MainTable->active() || MainTable->isEmpty())
        return;
    // Set before the queries open, so they are closed again even if one of them fails to open.
    auto fecha = qScopeGuard([this] { FechaConsultasRelatorio(); });
    AbreConsultasRelatorio(MainTable->fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).value());
    // Declared after the guard that closes the queries and therefore destroyed before it runs. The
    // preview is gone by the time the data behind its report is closed.
    auto viewer = platform::ui::make<TF_Preview>();
    F_Preview = viewer.get();
    // Clears the global before the viewer is destroyed, as locals go in reverse order. F_Preview
    // never points to a deleted window, even when Execute throws.
    auto solta = qScopeGuard([] { F_Preview = nullptr; });
    // The queries stay open for as long as this call runs, and the closing guard acts only after
    // it returns.
    viewer->Execute(*ppReport1);
}

// The unit's statements, which the statement check prepares.
ZORVA_SQL_UNIT({"sqlRelatorio", &sqlRelatorio}, {"sqlAdiantamento", &sqlAdiantamento},
               {"sqlNegociacao", &sqlNegociacao}, {"sqlFormaPagamento", &sqlFormaPagamento});
