/*
 * Builds the cattle purchase order list: a company selector on top, the grid in the middle, a
 * footer with colour legend and totals, and a lower tool bar. The SQL functions assemble their
 * statements from shared fragments, so the list and its two totals take the same search
 * parameters. The constructor stores those texts in the "Old" queries, while the grid and footer
 * are bound to separate working queries. Nothing is opened or searched here. User and data events
 * go through lambdas to handler methods whose bodies are empty at this level, and the destructor
 * detaches handlers before the components go.
 */
#include "C_OrdemCompra.h"

#include "controls/DBComboBox.h"
#include "controls/DBGrid.h"
#include "controls/DBText.h"
#include "controls/ToolBar.h"
#include "core/TextConstant.h"
#include "db/Componentes.h"
#include "db/SqlRegistry.h"
#include "ui/LayoutBuilder.h"

namespace {
// The unit's statements.
constexpr platform::TextConstant kMainTable = u"SELECT /*3320*/ c.id_ordem_compra_gado AS \"Número Ordem Compra\"\n"
                                              u"  FROM zorva_pec.ordem_compra_gado c\n"
                                              u" WHERE false";
// Returns no row at all for a company without a parametros record, and funcao may come back null;
// neither case is turned into a default here.
constexpr platform::TextConstant kTCFOrdemCompra = u"SELECT /*3320*/ funcao\n"
                                                   u"  FROM zorva_pec.parametros\n"
                                                   u" WHERE codigo_empresa = :CODIGO_EMPRESA";
// The coalesce calls and the CASE cover null columns in an existing row only: a company without a
// parametro_materiais record gives an empty result, not zeros. The default return type is
// rewritten on the way out: null and 'SD' both come back as 'OC', and another value passes
// unchanged.
constexpr platform::TextConstant kTCFOrdemCompra2 = uR"SQL(SELECT /*3320*/
       coalesce(abatimento_titulo_devolucao, 0) AS abatimento_titulo_devolucao,
       coalesce(gera_adiantamento_devolucao, 0) AS gera_adiantamento_devolucao,
       coalesce(gerar_titulo_receber, 0) AS gerar_titulo_receber,
       CASE WHEN devolucao_mt_prima_default IS NULL OR devolucao_mt_prima_default = 'SD' THEN 'OC'
            ELSE devolucao_mt_prima_default END AS devolucao_financeira_default
  FROM zorva_mat.parametro_materiais
 WHERE codigo_empresa = :CODIGO_EMPRESA)SQL";
} // namespace

using namespace platform::controls;
using platform::db::Query;

namespace {

// The conditions the list and its totals share (company, situations, dates, owner, adviser,
// order); the species and the slaughter-lot conditions differ between them. A parameter of 0
// means "all"; written as "0 or equal", so that the owner, adviser and order indexes serve a
// search for one of them.
const char *const kCondicoesComuns = R"SQL( WHERE c.codigo_empresa = :EMPRESA
   AND c.situacao IN (:SITUACAO1, :SITUACAO2, :SITUACAO3, :SITUACAO4, :SITUACAO5, :SITUACAO6)
   AND (:ORDEM_COMPRA = 0 OR c.data_compra BETWEEN :DATA_INICIO AND :DATA_FIM)
   AND (:ABATE = 0 OR c.data_abate BETWEEN :DATA_INICIO AND :DATA_FIM)
   AND (:FECHAMENTO = 0 OR c.data_fechamento BETWEEN :DATA_INICIO AND :DATA_FIM)
   AND (:EMISSAO = 0 OR c.data_emissao BETWEEN :DATA_INICIO AND :DATA_FIM)
   AND (:PROPRIETARIO = 0 OR c.id_entidade_proprietario = :PROPRIETARIO)
   AND (:ASSESSOR = 0 OR c.id_entidade_acessor = :ASSESSOR)
   AND (:ID_ORDEM_COMPRA_GADO = 0 OR c.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO))SQL";

// An order qualifies for the list when it has an item of the species asked (0: any).
const char *const kEspecieDaOrdem = R"SQL(
   AND (:ID_ESPECIE_GADO = 0
        OR EXISTS (SELECT * FROM zorva_pec.item_ordem_compra_gado i
                    WHERE i.id_ordem_compra_gado = c.id_ordem_compra_gado
                      AND i.id_especie_gado = :ID_ESPECIE_GADO)))SQL";

// The totals count orders with a slaughter lot that has a fully priced row.
const char *const kLotePrecificado = R"SQL(
   AND EXISTS (SELECT * FROM zorva_pec.lote_abate l
                 JOIN zorva_pec.lote_abate_preco lp ON lp.id_lote_abate = l.id_lote_abate
                WHERE l.id_ordem_compra_gado = c.id_ordem_compra_gado
                  AND lp.valor_unitario IS NOT NULL
                  AND lp.id_especie_gado_nota IS NOT NULL
                  AND lp.desconto IS NOT NULL
                  AND lp.peso_liquido IS NOT NULL)
   AND EXISTS (SELECT * FROM zorva_pec.carcaca_pesagem)
   /*FILTRO*/)SQL";

// The settled value of an order: settlements not cancelled that cover at least one lot.
const char *const kValorAcerto =
    R"SQL((SELECT sum(a.valor_bruto + coalesce(a.valor_funrural, 0) + coalesce(a.valor_fundepec, 0)
                   + coalesce(a.valor_fundeinfra, 0))
          FROM zorva_pec.acerto a
         WHERE a.id_ordem_compra_gado = c.id_ordem_compra_gado
           AND a.cancelado = 0
           /*FILTRO2*/
           AND EXISTS (SELECT * FROM zorva_pec.acerto_lote al WHERE al.id_acerto = a.id_acerto)))SQL";

// Correlated on the alias c, so it fits only in a statement that names ordem_compra_gado that way.
// Rounding is done once, after the sum: 40 head at average weight 18.5 and price 250 give 185000,
// to which the other items are added before rounding. An item with a null factor drops out of the
// sum, and an order without items yields null, not 0.
const char *const kValorCompra = R"SQL((SELECT round(sum(i.peso_medio * i.valor_arroba * i.quantidade), 2)
          FROM zorva_pec.item_ordem_compra_gado i
         WHERE i.id_ordem_compra_gado = c.id_ordem_compra_gado))SQL";

} // namespace

// Search parameters must be given as 0, not null, when a condition is not wanted: with null both
// sides of the OR are unknown and no order is found. The four date conditions are joined by AND
// and share one range, so switching on two of them asks for both dates inside it. The situations
// have no "all" value; each wanted one must be among the six, and a spare one can repeat another.
QString TCF_OrdemCompra::SqlListaOrdens()
{
    // Three levels are needed because a select list cannot use its own aliases: the innermost
    // computes QUANTIA_NOTAS, x derives SITUACAO_OC from it (3 invoices give 'C', 0 gives 'R'),
    // and y lets later conditions name any finished column. The marker comments are valid SQL, so
    // the text also runs unaltered. Keep the line breaks, since the "--" remark would otherwise
    // swallow the rest of the statement. Inside the subqueries a means acerto and hides the outer
    // a, the adviser. The left joins keep orders that lack an adviser, property or city.
    return QStringLiteral(R"SQL(SELECT y.*
  FROM (
SELECT x.*,
       CASE WHEN x."QUANTIA_NOTAS" > 0 THEN 'C' ELSE 'R' END AS "SITUACAO_OC"
  FROM (
SELECT /*3320*/
       c.id_ordem_compra_gado AS "Número Ordem Compra",
       c.data_compra AS "Data",
       c.data_abate AS "Data Abate",
       a.codigo_entidade AS "Código Assessor",
       a.nome AS "Assessor Pecuário",
       p.codigo_entidade AS "Código Pecuarista",
       p.nome AS "Pecuarista",
       CASE pc.previdencia_contribuicao
         WHEN 'I' THEN 'Contribuinte Individual'
         WHEN 'S' THEN 'Segurado Especial'
         ELSE 'Não Informado' END AS "PREVIDENCIA",
       c.usuario AS "Comprador",
       pr.distancia_terra AS "Distância Terra",
       pr.distancia_asfalto AS "Distância Asfalto",
       pr.distancia_terra + pr.distancia_asfalto AS "Distância Total",
       )SQL") +
           QLatin1String(kValorCompra) + QStringLiteral(R"SQL( AS "Valor Total Compra",
       )SQL") +
           QLatin1String(kValorAcerto) + QStringLiteral(R"SQL( AS "Valor Total Acerto",
       c.situacao AS "Situação",
       substr(zorva_pec.pkg_ordem_compra_gado__descricao_situacao(c.situacao), 1, 10) AS "Descrição Situação",
       c.codigo_empresa AS "Empresa",
       c.id_propriedade_rural AS "ID_PROPRIEDADE_RURAL",
       pr.descricao AS "Propriedade Rural",
       c.id_entidade_acessor AS "ID_ENTIDADE_ACESSOR",
       c.id_entidade_proprietario AS "ID_ENTIDADE_PROPRIETARIO",
       c.quantidade_caminhao AS "Quantidade Caminhão",
       c.data_embarque AS "Data Embarque",
       c.pesar_balanca AS "Pesar Balança",
       c.peso_morto AS "Peso Morto",
       c.observacao AS "Observação",
       c.funrural_livre AS "Funrural",
       ci.descricao AS "Cidade",
       ci.uf AS "UF",
       c.aliquota_icms AS "ALIQUOTA_ICMS", c.usuario_fechamento AS "USUARIO_FECHAMENTO",
       c.data_fechamento AS "DATA_FECHAMENTO", c.reducao_icms AS "REDUCAO_ICMS", c.valor_icms AS "VALOR_ICMS",
       c.valor_funrural AS "VALOR_FUNRURAL", c.aliquota_funrural AS "ALIQUOTA_FUNRURAL",
       c.data_aprovacao AS "DATA_APROVACAO", c.usuario_aprovacao AS "USUARIO_APROVACAO",
       c.data_emissao AS "DATA_EMISSAO", c.porcentagem_comissao AS "PORCENTAGEM_COMISSAO",
       c.valor_comissao AS "VALOR_COMISSAO", c.km_frete AS "KM_FRETE", c.valor_total_frete AS "VALOR_TOTAL_FRETE",
       c.total_pauta AS "TOTAL_PAUTA", c.cabeca AS "CABECA", c.id_linha_producao AS "ID_LINHA_PRODUCAO",
       c.participa_programa_bonus AS "PARTICIPA_PROGRAMA_BONUS", c.codigo_indice,
       c.compra_transferencia,
       CASE c.tipo_frete WHEN 'C' THEN 'F' WHEN 'P' THEN 'C' END AS "TIPO_FRETE",
       nf.quantia_notas AS "QUANTIA_NOTAS",
       (SELECT count(*) FROM zorva_pec.lote_abate l
          JOIN zorva_pec.carcaca_pesagem cp ON cp.id_lote_abate = l.id_lote_abate
         WHERE l.id_ordem_compra_gado = c.id_ordem_compra_gado
           AND cp.modificado = 1) AS "QUANTIDADE_CARCACAS",
       (SELECT count(*) FROM zorva_pec.acerto a
         WHERE a.id_ordem_compra_gado = c.id_ordem_compra_gado) AS "ORDENS_COMPRA",
       (SELECT coalesce(sum(a.valor_liquido), 0)
          FROM zorva_pec.lote_abate l
          JOIN zorva_pec.acerto_lote al ON al.id_lote_abate = l.id_lote_abate
          JOIN zorva_pec.acerto a ON a.id_acerto = al.id_acerto
         WHERE l.id_ordem_compra_gado = c.id_ordem_compra_gado) AS "VL_LIQUIDO",
       (SELECT count(*) FROM zorva_pec.lote_abate l
         WHERE l.id_ordem_compra_gado = c.id_ordem_compra_gado
           AND l.data_liberacao_fat IS NOT NULL
           AND EXISTS (SELECT * FROM zorva_pec.acerto_lote al WHERE al.id_lote_abate = l.id_lote_abate)
           AND EXISTS (SELECT * FROM zorva_pec.lote_abate_curral lc WHERE lc.id_lote_abate = l.id_lote_abate)) AS "QTD_LT_ABATE",
       (SELECT count(*) FROM zorva_pec.acerto a
          JOIN zorva_mat.nota_entrada n ON n.sequencial_nota_entrada = a.sequencial_nota_entrada
         WHERE a.id_ordem_compra_gado = c.id_ordem_compra_gado
           AND n.uso_interno = 'I') AS "IMPRESSA",
       (SELECT count(*) FROM zorva_pec.acerto a
          JOIN zorva_mat.nota_entrada n ON n.sequencial_nota_entrada = a.sequencial_nota_entrada
         WHERE a.id_ordem_compra_gado = c.id_ordem_compra_gado
           AND n.situacao = 'C') AS "CANCELADA",
       p.id_entidade AS "ID_PECUARISTA"
  FROM zorva_pec.ordem_compra_gado c
  LEFT JOIN zorva_ven.entidade a ON a.id_entidade = c.id_entidade_acessor
  LEFT JOIN zorva_ven.entidade p ON p.id_entidade = c.id_entidade_proprietario
  LEFT JOIN zorva_pec.pecuarista pc ON pc.id_entidade = p.id_entidade
  LEFT JOIN zorva_pec.propriedade_rural pr ON pr.id_propriedade_rural = c.id_propriedade_rural
  LEFT JOIN zorva_fin.cep cep ON cep.cep = pr.cep
  LEFT JOIN zorva_fin.cidade ci ON ci.id_cidade = cep.codigo_cidade
  -- counted once per order, for the column and for SITUACAO_OC
  CROSS JOIN LATERAL (SELECT count(*) AS quantia_notas FROM zorva_pec.nota_fiscal_produtor n
                       WHERE n.id_ordem_compra_gado = c.id_ordem_compra_gado) nf
)SQL") + QLatin1String(kCondicoesComuns) +
           QLatin1String(kEspecieDaOrdem) + QStringLiteral(R"SQL(
   AND EXISTS (SELECT * FROM zorva_pec.lote_abate l WHERE l.id_ordem_compra_gado = c.id_ordem_compra_gado)
   AND EXISTS (SELECT * FROM zorva_pec.carcaca_pesagem)
   AND c.data_liberacao_fat IS NOT NULL
   /*FILTRO*/
       ) x
       ) y
/* Clausula WHERE */
/* Clausula ORDER BY */
ORDER BY "Número Ordem Compra")SQL");
}

// The species is tested on the item here, but on the order in the list. For an order with 10 head
// of species 1 and 5 of species 2, a search for species 1 lists the whole order, while these
// totals count only the 10. The price and lot tests are EXISTS conditions, not joins, which keeps
// the rows from multiplying. With species 0 an order without items still counts in QUANTIDADE
// through the left join and adds 0 head. For the amount, under unit '@' 10 head of weight 450 at
// price 200 give 450 / 15 * 200 * 10 = 60000.
QString TCF_OrdemCompra::SqlTotalOrdemCompra()
{
    // One row per item of the orders found (items of the species asked, when one is): each
    // item counts once, however many lots and price rows its order has.
    return QStringLiteral(R"SQL(SELECT /*3320*/
       count(DISTINCT c.id_ordem_compra_gado) AS "QUANTIDADE",
       sum(CASE WHEN e.sexo = 'M' THEN i.quantidade ELSE 0 END) AS "TOTAL BOI",
       sum(CASE WHEN e.sexo = 'F' THEN i.quantidade ELSE 0 END) AS "TOTAL VACA",
       round(sum(i.quantidade * i.valor_arroba
                 * CASE WHEN zorva_pec.pkg_param_ordem_compra_gado__unidade_compra(c.codigo_empresa) = '@'
                        THEN i.peso_medio / 15 ELSE i.peso_medio END), 2) AS "TOTAL REAIS"
  FROM zorva_pec.ordem_compra_gado c
  LEFT JOIN zorva_pec.item_ordem_compra_gado i ON i.id_ordem_compra_gado = c.id_ordem_compra_gado
  LEFT JOIN zorva_pec.especie_gado e ON e.id_especie_gado = i.id_especie_gado
)SQL") + QLatin1String(kCondicoesComuns) +
           QStringLiteral(R"SQL(
   AND (:ID_ESPECIE_GADO = 0 OR i.id_especie_gado = :ID_ESPECIE_GADO))SQL") +
           QLatin1String(kLotePrecificado);
}

// Sums the same two value expressions that the list shows per order, so a change to either
// fragment reaches both. The lot condition is stricter than the list's, so an order can be listed
// without entering these sums.
QString TCF_OrdemCompra::SqlTotalGeral()
{
    // The inner query reads ordem_compra_gado without joins, giving one row per order, and the
    // outer one adds them up. An order whose value is null is skipped by sum; when no order is
    // found both totals are null, not 0.
    return QStringLiteral(R"SQL(SELECT /*3320*/
       sum(x.valor_total_compra) AS "Valor_Total_Compra",
       sum(x.valor_total_acerto) AS "Valor_Total_Acerto"
  FROM (
SELECT )SQL") +
           QLatin1String(kValorCompra) + QStringLiteral(R"SQL( AS valor_total_compra,
       )SQL") +
           QLatin1String(kValorAcerto) + QStringLiteral(R"SQL( AS valor_total_acerto
  FROM zorva_pec.ordem_compra_gado c
)SQL") + QLatin1String(kCondicoesComuns) +
           QLatin1String(kEspecieDaOrdem) + QLatin1String(kLotePrecificado) + QStringLiteral("\n       ) x");
}

// Fills the company selector with the companies for which permissao_empresa answers 1, so the
// choice is limited by that function and not by this window.
QString TCF_OrdemCompra::SqlEmpresas()
{
    // to_char with '09' pads to two digits and keeps a leading blank for the sign, so code 7 shows
    // as "( 07) " followed by the name. The ORDER BY takes the output alias, which begins with the
    // code, so two-digit codes sort by number and not by company name.
    return QStringLiteral(R"SQL(SELECT /*3320*/
       e.codigo_empresa,
       '(' || to_char(e.codigo_empresa, '09') || ') ' || e.razao_social AS razao_social,
       e.uf
  FROM zorva_fis.empresa e
 WHERE zorva.permissao_empresa(e.codigo_empresa) = 1
 ORDER BY razao_social)SQL");
}

// The order of the steps matters: data sets and sources come first because the layout binds to
// them, the layout then creates the grid and the tool bar, and only after that can columns,
// buttons and handlers be attached. MainTable, DS_MainTable and the B_ buttons used at the start
// already exist from the base form.
TCF_OrdemCompra::TCF_OrdemCompra(QWidget *AOwner, const QString &name) : TF_EntryGrid5(AOwner, name)
{
    setCaption(QStringLiteral("Ordens de Compra de Gado"));

    // The list's design text runs once when the window is shown, with no values: no rows.
    // The design text, which the base form's show step opens: no rows and next to nothing to
    // plan. The list itself always runs from the template kept in MainTableOld.
    MainTable->setSql(kMainTable);
    // Holds the full list text apart from MainTable, so the template survives whatever text
    // MainTable is given for a search.
    MainTableOld = platform::db::novaConsulta(this, QStringLiteral("MainTableOld"), SqlListaOrdens());
    // Created without a statement, so it cannot be opened until it is given one; the text waits in
    // its "Old" companion, which is never opened here.
    Q_TotalOrdemCompra = platform::db::novaConsulta(this, QStringLiteral("Q_TotalOrdemCompra"));
    Q_TotalOrdemCompraOld =
        platform::db::novaConsulta(this, QStringLiteral("Q_TotalOrdemCompraOld"), SqlTotalOrdemCompra());
    // The source follows the working query, not the template, because the footer must show the
    // result of the search that was run. The general totals below are arranged in the same way.
    DS_TotalOrdemCompra = platform::db::novaFonte(this, QStringLiteral("DS_TotalOrdemCompra"), Q_TotalOrdemCompra);
    Q_TotalGeral = platform::db::novaConsulta(this, QStringLiteral("Q_TotalGeral"));
    Q_TotalGeralOld = platform::db::novaConsulta(this, QStringLiteral("Q_TotalGeralOld"), SqlTotalGeral());
    DS_TotalGeral = platform::db::novaFonte(this, QStringLiteral("DS_TotalGeral"), Q_TotalGeral);
    // Needs no parameters, unlike the two parameter queries below, which must have CODIGO_EMPRESA
    // set before they are opened.
    Q_Empresa = platform::db::novaConsulta(this, QStringLiteral("Q_Empresa"), SqlEmpresas());
    DS_Empresa = platform::db::novaFonte(this, QStringLiteral("DS_Empresa"), Q_Empresa);
    Q_Parametros = platform::db::novaConsulta(this, QStringLiteral("Q_Parametros"), kTCFOrdemCompra);
    Q_ParametrosMateriais = platform::db::novaConsulta(this, QStringLiteral("Q_ParametrosMateriais"), kTCFOrdemCompra2);

    // The list is read-only: its update object has no statements.
    B_Altera->setText(QStringLiteral("&Detalhe"));
    B_Pesquisa_Principal->setVisible(true);
    B_Localiza->setVisible(false); // the list is searched through its search dialog
    // This button takes the caption for carcasses and starts disabled; nothing in this unit
    // enables it again.
    B_Print->setText(QStringLiteral("&Carcaças"));
    B_Print->setEnabled(false);
    // These repeat the captions set on the two buttons above, so change both places together.
    siLang_F_EntryGrid5->add(QStringLiteral("Altera"), {QStringLiteral("&Detalhe")});
    siLang_F_EntryGrid5->add(QStringLiteral("Imprime"), {QStringLiteral("&Carcaças")});

    using namespace platform::ui::layout;
    const QColor marinho(0, 0, 128);
    // The legend's texts in the colours of the rows; a total's caption on the right of its cell,
    // then the value.
    auto legenda = [&](QLabel *&membro, const QString &nome, const QString &texto, const QColor &cor,
                       bool sublinhado = false) {
        // The member is passed as a reference to the pointer, so make stores the new label in the
        // class field while the layout is being built.
        return make(membro, nome, text(texto), bold(sublinhado), textColor(cor));
    };
    // The caption has no class field. Its object name is the value's name plus "_Rotulo", as in
    // "DBText_Bois_Rotulo", which keeps it distinct from the value beside it.
    auto rotulo = [&](const QString &nome, const QString &texto) {
        return align(Qt::AlignRight,
                     make<QLabel>(nome + QStringLiteral("_Rotulo"), text(texto), bold(), textColor(marinho)));
    };
    // The campo must match an output alias of the statement behind fonte, for example "TOTAL BOI"
    // in SqlTotalOrdemCompra. Renaming an alias there means renaming it here too.
    auto total = [&](DBText *&membro, const QString &nome, platform::db::DataSource *fonte, const QString &campo) {
        return make(membro, nome, bind(fonte, campo), bold(), textColor(marinho),
                    textAlignment(Qt::AlignRight | Qt::AlignVCenter), minWidth(90));
    };
    // The footer is a grid of seven columns: two for the legend, an empty one, then two pairs of
    // caption and value. Column 2, counted from 0, takes the spare width, so the legend stays left
    // and the totals move right. The empty() cells hold places open; removing one would shift the
    // rest of its row. The order grid alone grows in height.
    Column{
        noMargins(),
        spacing(0),
        panel(make(Panel_Empresa, "Panel_Empresa"),
              Row{margins(8, 4, 8, 4), make(Label_Empresa, "Label_Empresa", text("Empresa")),
                  make(DBLookupComboBox1, "DBLookupComboBox1", minWidth(360)),
                  make(CheckBox1, "CheckBox1", text("Visualizar Todos"), hidden()), stretch()}),
        grow(make(DBGrid1, "DBGrid1", dataSource(DS_MainTable), readOnly())),
        panel(make(Panel_Rodape, "Panel_Rodape"),
              Cells{margins(8, 4, 8, 4),
                    columnStretch(2, 1),
                    legenda(Label_Legenda, "Label_Legenda", "Legenda", marinho, true),
                    empty(),
                    empty(),
                    rotulo("DBText_Quantidade", "Total Ordem de Compra"),
                    total(DBText_Quantidade, "DBText_Quantidade", DS_TotalOrdemCompra, "QUANTIDADE"),
                    rotulo("DBText_ValorTotalCompra", "Valor Total Compra"),
                    total(DBText_ValorTotalCompra, "DBText_ValorTotalCompra", DS_TotalGeral, "Valor_Total_Compra"),
                    br(),
                    legenda(Label_Pendente, "Label_Pendente", "Pendente", Qt::black),
                    legenda(Label_Impressa, "Label_Impressa", "Impressa", colorFromRef(32768)),
                    empty(),
                    rotulo("DBText_Bois", "Bois"),
                    total(DBText_Bois, "DBText_Bois", DS_TotalOrdemCompra, "TOTAL BOI"),
                    rotulo("DBText_ValorTotalAcerto", "Valor Total Acerto"),
                    total(DBText_ValorTotalAcerto, "DBText_ValorTotalAcerto", DS_TotalGeral, "Valor_Total_Acerto"),
                    br(),
                    legenda(Label_Faturada, "Label_Faturada", "Faturada", colorFromRef(16711680)),
                    legenda(Label_Cancelada, "Label_Cancelada", "Cancelada/Denegada", colorFromRef(277905)),
                    empty(),
                    rotulo("DBText_Vacas", "Vacas"),
                    total(DBText_Vacas, "DBText_Vacas", DS_TotalOrdemCompra, "TOTAL VACA")}),
        make(ToolBar2, "ToolBar2"),
    }
        .attachTo(ClientArea);

    // The three settings belong together: rows come from Q_Empresa through its source, the code is
    // the value chosen, and the text built in SqlEmpresas is what the user reads.
    DBLookupComboBox1->setListSource(DS_Empresa);
    DBLookupComboBox1->setKeyField(QStringLiteral("CODIGO_EMPRESA"));
    DBLookupComboBox1->setListField(QStringLiteral("RAZAO_SOCIAL"));
    // Each campo must equal a quoted alias of SqlListaOrdens, accents and spaces included. The
    // other columns of that statement get no column here but remain readable from the data set.
    const struct {
        const char *campo;
        const char *titulo;
        int largura;
    } colunas[] = {
        {"Número Ordem Compra", "Nº OC", 71},
        {"Data", "", 76},
        {"Pecuarista", "", 250},
        {"Comprador", "", 145},
        {"Valor Total Compra", "", 133},
        {"Valor Total Acerto", "", 138},
        {"Data Abate", "", 76},
    };
    // The names are stored as UTF-8 bytes, so they are converted with fromUtf8; a Latin-1
    // conversion would garble "Número" and the field would no longer match. The loop must run
    // before the "Data" column is looked up below.
    for (const auto &c : colunas)
        DBGrid1->addColumn(QString::fromUtf8(c.campo), QString::fromUtf8(c.titulo), c.largura)->titleAlignment =
            Qt::AlignCenter;
    // The purchase date carries its time: the column grows to show it whole.
    DBGrid1->columnByField(QStringLiteral("Data"))->fitContents = true;

    // Lower tool bar; no action in the list.
    B_Fechar = ToolBar2->addButton(QStringLiteral("&Fechar"), QStringLiteral("B_Fechar"));
    B_Cancelar = ToolBar2->addButton(QStringLiteral("&Cancelar"), QStringLiteral("B_Cancelar"));
    B_Calcular = ToolBar2->addButton(QStringLiteral("C&alcular"), QStringLiteral("B_Calcular"));
    B_Aprovar = ToolBar2->addButton(QStringLiteral("A&provar"), QStringLiteral("B_Aprovar"));
    // All four start disabled and receive no click handler in this constructor.
    for (SpeedButton *b : {B_Fechar, B_Cancelar, B_Calcular, B_Aprovar})
        b->setEnabled(false);

    // Listed nowhere; only its key, when it has one, reaches it.
    Atalhos1 = new MenuItem(QStringLiteral("Atalhos"), PopupMenu1, QStringLiteral("Atalhos1"));
    // Adding the action to the window itself lets Qt honour its shortcut while the pop-up menu is
    // closed.
    addAction(Atalhos1);

    defineTamanhoCliente(1000, 600);

    // The lambdas capture this and call the handler when the event happens, so they are valid only
    // while this object lives; the destructor relies on that when it clears them.
    MainTable->afterScroll = [this](platform::db::Dataset &ds) { MainTableAfterScroll(ds); };
    Q_TotalOrdemCompra->afterOpen = [this](platform::db::Dataset &ds) { Q_TotalOrdemCompraAfterOpen(ds); };
    Q_TotalGeral->afterOpen = [this](platform::db::Dataset &ds) { Q_TotalGeralAfterOpen(ds); };
    DBGrid1->onDrawCell = [this](int r, const DBGridColumn &c, CellStyle &s) { DBGrid1DrawColumnCell(r, c, s); };
    DBGrid1->onTitleClick = [this](DBGridColumn *c) { DBGrid1TitleClick(c); };
    // A double click on a row takes the same path as the "Detalhe" button, so both open an order
    // under the same rules.
    DBGrid1->onDblClick = [this](QObject *s) { B_AlteraClick(s); };
    B_Pesquisa_Principal->onClick = [this](QObject *s) { B_Pesquisa_PrincipalClick(s); };
    // Wired after the list source and fields are set, so preparing the selector cannot trigger the
    // handler.
    DBLookupComboBox1->onChange = [this](QObject *s) { DBLookupComboBox1CloseUp(s); };
    Atalhos1->onClick = [this](QObject *s) { Atalhos1Click(s); };
}

// Qt deletes child components in the base destructors, after this body has run. A data set or grid
// that raised an event at that stage would call into a part of the object already destroyed. When
// adding a handler to one of these components, clear it here as well.
TCF_OrdemCompra::~TCF_OrdemCompra()
{
    // The components outlive this part of the window: their handlers go with it.
    MainTable->afterScroll = nullptr;
    Q_TotalOrdemCompra->afterOpen = nullptr;
    Q_TotalGeral->afterOpen = nullptr;
    DBGrid1->onDrawCell = nullptr;
    DBGrid1->onTitleClick = nullptr;
    DBGrid1->onDblClick = nullptr;
    DBLookupComboBox1->onChange = nullptr;
}

// With this empty body, moving between orders changes no button; B_Print stays as the constructor
// left it.
void TCF_OrdemCompra::MainTableAfterScroll(platform::db::Dataset &) {}

// Leaves the style as received, so the legend's colours are not applied to the rows by this body.
void TCF_OrdemCompra::DBGrid1DrawColumnCell(int, const DBGridColumn &, CellStyle &) {}

void TCF_OrdemCompra::DBGrid1TitleClick(DBGridColumn *) {}

void TCF_OrdemCompra::B_Pesquisa_PrincipalClick(QObject *) {}

// Choosing another company starts no search here; the list and totals keep their contents.
void TCF_OrdemCompra::DBLookupComboBox1CloseUp(QObject *) {}

void TCF_OrdemCompra::Atalhos1Click(QObject *) {}

// The footer does not depend on this: its texts are bound to the data source and show the new
// values once the query is open.
void TCF_OrdemCompra::Q_TotalOrdemCompraAfterOpen(platform::db::Dataset &) {}

void TCF_OrdemCompra::Q_TotalGeralAfterOpen(platform::db::Dataset &) {}

// The unit's statements, which the statement check prepares.
ZORVA_SQL_UNIT({"SqlListaOrdens", &TCF_OrdemCompra::SqlListaOrdens},
               {"SqlTotalOrdemCompra", &TCF_OrdemCompra::SqlTotalOrdemCompra},
               {"SqlTotalGeral", &TCF_OrdemCompra::SqlTotalGeral}, {"SqlEmpresas", &TCF_OrdemCompra::SqlEmpresas},
               {"kMainTable", kMainTable}, {"kTCFOrdemCompra", kTCFOrdemCompra},
               {"kTCFOrdemCompra2", kTCFOrdemCompra2});
