/*
 * Drives the detail window of a cattle purchase order: it reads the order's parameters and the
 * user's rights, shows or locks pages and controls by them, and writes what is still pending when
 * the user saves or closes. Its data is the row returned by Ordem(), either the window's own table
 * or that of the order list. FormShow is the centre: its numbered steps depend on their order, as
 * later locks override earlier enabling. LeiturasDaAbertura lists the reads of those steps so they
 * can be sent ahead in one trip, from aboutToShow if possible. The list's mode ("O", "C" or "F")
 * selects full work, consultation or the billing view, and FormClose undoes the session state,
 * writes leftovers and reopens the list.
 */
#include "U_OrdemCompraDetalhe.h"

#include "Integracoes.h"
#include "U_EdicaoRegistro.h"
#include "U_OrdemCompra.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "controls/DBCheckBox.h"
#include "controls/DBDateEdit.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBMemo.h"
#include "controls/DBRadioGroup.h"
#include "controls/DBText.h"
#include "controls/Navigation.h"
#include "core/Errors.h"
#include "core/Format.h"
#include "core/TextConstant.h"
#include "db/Componentes.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/SqlRegistry.h"
#include "db/Transaction.h"
#include "ui/UiSeam.h"

#include <QGroupBox>
#include <QScopeGuard>
#include <QTabWidget>

#include <optional>
#include <utility>

namespace {
// The unit's statements.
constexpr platform::TextConstant kCorrigePesoLote = uR"SQL(UPDATE /*PRG# 3362*/ zorva_pec.lote_abate_preco p
   SET peso_liquido = coalesce(%1, p.peso_liquido),
       quantidade_acerto = p.quantidade
 WHERE p.id_lote_abate = :ID_LOTE_ABATE)SQL";
// Finds one lot of the order with a price row whose stored net weight differs from the expected
// one, which replaces %1. A null on either side makes <> yield null, so such rows do not count as
// divergent. The answer is a single lot, however many diverge.
constexpr platform::TextConstant kLoteComPesoDivergente = uR"SQL(SELECT /*PRG# 3362*/ l.id_lote_abate
  FROM zorva_pec.lote_abate_preco p
  JOIN zorva_pec.lote_abate l ON l.id_lote_abate = p.id_lote_abate
  LEFT JOIN zorva_pec.tipificacao_gado t ON t.id_tipificacao_gado = p.id_tipificacao_gado
  JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = l.id_ordem_compra_gado
 WHERE o.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
   AND p.peso_liquido <> %1
 LIMIT 1)SQL";
// One row for the order's company. ParametroInt looks columns up by name, so a parameter it is
// asked for must be in this list.
constexpr platform::TextConstant kParametros = uR"SQL(SELECT /*PRG# 3362*/
       filtra_ordem_fechada, aprovacao_ordem_compra, utiliza_aliquota_desconto, descricao_funrural,
       empenho_adiantamento_icms, utiliza_motivo_reclassificacao, cota_abate_data_digitacao, imprime_inss, funcao,
       impr_frete_comiss_despesa_gta, pesagem_item_recebimento, utiliza_workflow_preco_acerto,
       forma_controle_workflow_acerto, bloq_negociacao_oc_aprovada, imprime_despesas_acessorias_oc,
       validar_especie_negociada_oc, funrural_pessoa_fisica, funrural_pessoa_juridica, descricao_campo_fundepec,
       descricao_campo_fundeinfra, informar_animais_mortos, coalesce(ativa_alcada_compra, 0) AS ativa_alcada_compra,
       imprimir_etiqueta_couro_p1
  FROM zorva_pec.parametros
 WHERE codigo_empresa = :CODIGO_EMPRESA)SQL";
constexpr platform::TextConstant kFuncionario = uR"SQL(SELECT /*PRG# 3362*/
       permite_alterar_precos_lote, cancelar_ordem_compra_gado, altera_tab_desconto_gado
  FROM zorva_rh.funcionario
 WHERE trim(username) LIKE :USUARIO)SQL";
constexpr platform::TextConstant kRoteiro = uR"SQL(SELECT /*PRG# 3362*/ roteiro
  FROM zorva_pec.propriedade_rural
 WHERE id_propriedade_rural = :ID_PROPRIEDADE_RURAL)SQL";
// The quoted headings are field names too: the afterOpen handler formats the amounts by them, so a
// renamed heading must be changed there as well. The outer joins keep a guide whose supplier or
// entity is missing.
constexpr platform::TextConstant kGuiaRecolhimento = uR"SQL(SELECT /*PRG# 3362*/
       n.nota_entrada AS "Nota Entrada", e.codigo_entidade AS "Código Pecuarista", e.nome AS "Pecuarista",
       n.uf AS "UF", substr(n.natureza_operacao, 1, 5) AS "CFOP", g.valor_icms AS "Valor ICMS",
       g.numero_guia AS "Guia", g.valor_pagamento AS "Valor Pagamento", g.valor_frete AS "Frete",
       g.valor_icms_pauta AS "ICMS Pauta", g.valor_taxa AS "Taxa", g.valor_aproveitamento AS "Aproveitamento"
  FROM zorva_pec.ordem_compra_guia_rec_icms g
  JOIN zorva_mat.nota_entrada n ON n.sequencial_nota_entrada = g.sequencial_nota_entrada
  LEFT JOIN zorva_mat.fornecedor f ON f.codigo_fornecedor = n.codigo_fornecedor
  LEFT JOIN zorva_ven.entidade e ON e.id_entidade = f.id_entidade
 WHERE g.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
 ORDER BY n.nota_entrada)SQL";
constexpr platform::TextConstant kSituacaoOrdemCompra = u"SELECT /*PRG# 3362*/ situacao\n"
                                                        u"  FROM zorva_pec.ordem_compra_gado\n"
                                                        u" WHERE id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO";
constexpr platform::TextConstant kDefineGerarRegistros =
    u"SELECT /*PRG# 3362*/ zorva_pec.pkg_lote_abate_preco__define_gerar_registros(:VALOR)";
constexpr platform::TextConstant kPreencheComprador = u"SELECT /*PRG# 3362*/ codigo_funcionario\n"
                                                      u"  FROM zorva_rh.funcionario\n"
                                                      u" WHERE username = :USUARIO";
constexpr platform::TextConstant kFormShow =
    u"SELECT /*PRG# 3362*/ coalesce(digita_funrural_ordem_compra, 0) AS digita\n"
    u"  FROM zorva_pec.parametros\n"
    u" WHERE codigo_empresa = :CODIGO_EMPRESA";
// Reads the adviser's calculation method by entity id, whereas kComissaoEspecie finds the adviser
// by entity code. Step 21 of FormShow compares it with "F".
constexpr platform::TextConstant kFormShow2 =
    u"SELECT /*PRG# 3362*/ t.metodo_calculo\n"
    u"  FROM zorva_pec.assessor_pecuario a\n"
    u"  JOIN zorva_pec.tipo_comissao t ON t.id_tipo_comissao = a.id_tipo_comissao\n"
    u" WHERE a.id_entidade = :ID_ENTIDADE_ACESSOR";
constexpr platform::TextConstant kAplicaPermissaoLotes = u"SELECT /*PRG# 3362*/ permissao_ordem_compra_gado\n"
                                                         u"  FROM zorva_rh.funcionario\n"
                                                         u" WHERE trim(username) LIKE :USUARIO";
// The subquery counts the entity's relationships of the type that marks a rancher; zero makes
// VerificaPecuarista reject the code. The outer join lets an entity without a rancher record still
// return a row, with destaca_funrural as 0.
constexpr platform::TextConstant kVerificaPecuarista =
    uR"SQL(SELECT /*PRG# 3362*/ e.nome, coalesce(p.destaca_funrural, 0) AS destaca_funrural,
       (SELECT count(*) FROM zorva_ven.relacionamento_entidade r
          JOIN zorva_ven.tipo_entidade t ON t.id_tipo_entidade = r.id_tipo_entidade
         WHERE r.id_entidade = e.id_entidade AND t.codigo_tipo_entidade = 5) AS relacionamentos
  FROM zorva_ven.entidade e
  LEFT JOIN zorva_pec.pecuarista p ON p.id_entidade = e.id_entidade
 WHERE e.codigo_entidade = :CODIGO)SQL";
constexpr platform::TextConstant kTemAcertoAtivo = u"SELECT /*PRG# 3362*/ count(*) AS acertos\n"
                                                   u"  FROM zorva_pec.acerto\n"
                                                   u" WHERE id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO\n"
                                                   u"   AND cancelado = 0";
// Read in a fixed order by item id; AtualizaComissaoItens needs the species of the item to find
// its rate and the id to write it.
constexpr platform::TextConstant kItens = u"SELECT /*PRG# 3362*/ id_item_ordem_compra_gado, id_especie_gado\n"
                                          u"  FROM zorva_pec.item_ordem_compra_gado\n"
                                          u" WHERE id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO\n"
                                          u" ORDER BY id_item_ordem_compra_gado";
constexpr platform::TextConstant kGrava = u"UPDATE /*PRG# 3362*/ zorva_pec.item_ordem_compra_gado\n"
                                          u"   SET aliquota_comissao = :ALIQUOTA_COMISSAO\n"
                                          u" WHERE id_item_ordem_compra_gado = :ID_ITEM_ORDEM_COMPRA_GADO";
constexpr platform::TextConstant kComissaoEspecie =
    uR"SQL(SELECT /*PRG# 3362*/ t.id_tipo_comissao, t.metodo_calculo, t.tipo_valor_percentual,
       coalesce(t.alterar_aliquota_negociacao, 0) AS alterar_aliquota_negociacao
  FROM zorva_pec.assessor_pecuario a
  JOIN zorva_ven.entidade e ON e.id_entidade = a.id_entidade
  JOIN zorva_pec.tipo_comissao t ON t.id_tipo_comissao = a.id_tipo_comissao
 WHERE e.codigo_entidade = :CODIGO_ENTIDADE)SQL";
constexpr platform::TextConstant kAliquotaComissaoEspecie = u"SELECT /*PRG# 3362*/ aliquota_comissao\n"
                                                            u"  FROM zorva_pec.tipo_comissao_especie\n"
                                                            u" WHERE id_tipo_comissao = :ID_TIPO_COMISSAO\n"
                                                            u"   AND id_especie_gado = :ID_ESPECIE_GADO";
// A database function called through SELECT, so opening the query is what performs the work;
// GeraAprovacaoModificacao opens it inside a transaction for that reason.
constexpr platform::TextConstant kGeraAprovacaoModificacao =
    u"SELECT /*PRG# 3362*/ zorva_pec.pkg_ordem_compra_gado__gera_aprov_modificacao_oc(\n"
    u"         :ID_ORDEM_COMPRA_GADO)";
} // namespace

using namespace platform::controls;
using platform::db::Query;
namespace ui = platform::ui;

TF_OrdemCompraDetalhe *F_OrdemCompraDetalhe = nullptr;

namespace {

// The library's connection.
QString Conexao()
{
    return platform::db::kBaseDaBiblioteca;
}

// True when the query is open and has a row. The pointer must not be null.
bool ativo(const Query *q)
{
    return q->active() && !q->isEmpty();
}

// Shows or hides a page's tab; a tab already so is left alone (each change lays the pages out again).
void mostraPagina(QTabWidget *t, QWidget *pagina, bool visivel)
{
    const int i = t->indexOf(pagina);
    if (t->isTabVisible(i) != visivel)
        t->setTabVisible(i, visivel);
}

// Net weight of a lot-price row as the divergence search expects it (kilograms, 3 decimals).
const char *const kPesoLiquidoEsperado =
    "round((p.peso - p.desconto_peso - p.peso * coalesce(p.desconto, 0) / 100) * p.percentual_aproveitamento / 100, 3)";

} // namespace

TF_OrdemCompraDetalhe::TF_OrdemCompraDetalhe(QWidget *AOwner)
    : TCF_OrdemCompraDetalhe(AOwner, QStringLiteral("F_OrdemCompraDetalhe"))
{
    setCaption(QStringLiteral("Detalhe das Ordens de Compra de Matéria Prima"));
    // The first window takes the global pointer; a second one opened meanwhile leaves it alone,
    // and the destructor clears it only for its holder.
    if (!F_OrdemCompraDetalhe)
        F_OrdemCompraDetalhe = this;

    Q_Parametros = platform::db::novaConsulta(this, "Q_Parametros", kParametros);
    Q_Funcionario = platform::db::novaConsulta(this, "Q_Funcionario", kFuncionario);
    Q_Roteiro = platform::db::novaConsulta(this, "Q_Roteiro", kRoteiro);
    DS_Roteiro = platform::db::novaFonte(this, "DS_Roteiro", Q_Roteiro);
    Q_GuiaRecolhimento = platform::db::novaConsulta(this, "Q_GuiaRecolhimento", kGuiaRecolhimento);
    DS_GuiaRecolhimento = platform::db::novaFonte(this, "DS_GuiaRecolhimento", Q_GuiaRecolhimento);
    // read by their keys (the company, the property, the order): one plan for the connection
    for (Query *q : {Q_Parametros, Q_Roteiro, Q_GuiaRecolhimento})
        q->setPlan(platform::db::Database::Plan::Kept);
    // The formats are applied after each opening, to the fields of the result just read. The
    // handler captures this, which is why the destructor removes it.
    Q_GuiaRecolhimento->afterOpen = [this](platform::db::Dataset &) {
        for (const char *c : {"Valor ICMS", "Valor Pagamento", "Frete", "ICMS Pauta", "Taxa", "Aproveitamento"})
            Q_GuiaRecolhimento->fieldByName(QString::fromUtf8(c)).setDisplayFormat(QStringLiteral("##,###,##0.00"));
    };

    DBMemo_Roteiro->bind(DS_Roteiro, QStringLiteral("ROTEIRO"));
    // The grid of this page is made later than the constructor, so its binding is queued until the
    // page has been built.
    PaginaGuiaIcms.whenBuilt([this] {
        DBGrid_GuiaIcms->setDataSource(DS_GuiaRecolhimento);
        DBGrid_GuiaIcms->setReadOnly(true);
    });
    // The situation shown is the window's own word for it, not a change of the record.
    DBText_Situacao->bind(nullptr, QString());
    btnCancelaLote->setToolTip(QStringLiteral("Cancelar o Lote para o faturamento"));
    btnRetornaLote->setToolTip(QStringLiteral("Retornar o Lote para o faturamento"));

    // FormShow hides and selects tabs itself; while m_mostrando is set those changes do not run
    // the tab rules, which could save the order or read data in the middle of the opening.
    QObject::connect(PageControl1, &QTabWidget::currentChanged, this, [this](int i) {
        if (!m_mostrando)
            PageControl1Change(i);
    });
    QObject::connect(PageControl2, &QTabWidget::currentChanged, this, [this](int i) {
        if (!m_mostrando)
            PageControl2Change(i);
    });
    LigaCabecalho();
    CriaBarraEstados();
    LigaItens();
    LigaFormasPagamento();
    LigaTabelaDesconto();
    LigaMonitoramento();
    MontaLotes();
    MontaPrecos();
    MontaNegociacao();
    LigaBotoesLote();
    LigaAdiantamentos();
    LigaContasBancarias();
}

TF_OrdemCompraDetalhe::~TF_OrdemCompraDetalhe()
{
    // The handler uses this window, so it is removed before the teardown goes on and the query can
    // no longer call into a half-destroyed object.
    Q_GuiaRecolhimento->afterOpen = nullptr;
    DesligaItensPagamentoDescontos();
    if (F_OrdemCompraDetalhe == this)
        F_OrdemCompraDetalhe = nullptr;
}

// ---- what the window reads ------------------------------------------------------------------

TF_OrdemCompra *TF_OrdemCompraDetalhe::Lista() const
{
    return F_OrdemCompra;
}

// The mode the order list was put in. Without a list it is empty, so none of the "O", "C" and "F"
// branches of FormShow applies.
QString TF_OrdemCompraDetalhe::Modo() const
{
    return Lista() ? Lista()->form : QString();
}

// The order row the window works on: its own table when it has one, otherwise the list's. With
// neither it throws, so callers get a reference they need not test.
Query &TF_OrdemCompraDetalhe::Ordem() const
{
    if (MainTable)
        return *MainTable;
    if (!Lista())
        throw platform::Exception(QStringLiteral("A lista de ordens de compra não está aberta."));
    return *Lista()->MainTable;
}

Query *TF_OrdemCompraDetalhe::ParametroCompra() const
{
    return Lista() ? Lista()->Q_Parametro_Compra : nullptr;
}

// Returns 0 when there is no list or its parameter query is closed or empty, so a missing
// parameter behaves like one switched off in the tests for 1.
int TF_OrdemCompraDetalhe::ParametroCompraInt(const char *coluna) const
{
    Query *q = ParametroCompra();
    if (!q || !q->active() || q->isEmpty())
        return 0;
    return q->fieldByName(QString::fromLatin1(coluna)).asInteger();
}

// Same rule as ParametroCompraInt, on the window's own Q_Parametros. Before AbreParametros has run
// each parameter reads as 0.
int TF_OrdemCompraDetalhe::ParametroInt(const char *coluna) const
{
    if (!Q_Parametros->active() || Q_Parametros->isEmpty())
        return 0;
    return Q_Parametros->fieldByName(QString::fromLatin1(coluna)).asInteger();
}

bool TF_OrdemCompraDetalhe::OrdemEmEdicao() const
{
    return EmEdicao(&Ordem());
}

// Reads the situation from the database and not from the loaded row, which may be out of date. An
// order not stored yet has no row there, so the value in the window is used.
QString TF_OrdemCompraDetalhe::situacao_ordem_compra()
{
    Query q(this, Conexao());
    q.setSql(kSituacaoOrdemCompra);
    q.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO"))
        .setValue(Ordem().fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).value());
    q.open();
    if (q.isEmpty())
        return Ordem().fieldByName(QStringLiteral("SITUACAO")).asString();
    return q.fieldByName(QStringLiteral("SITUACAO")).asString();
}

// Says whether items can be included in an approved (AP) or RE order. Any other situation gives
// false. With VALIDAR_COTA_OC other than 1 the answer is true; with it at 1 the answer depends on
// VALIDAR_ESPECIE_NEGOCIADA_OC, so 1 and 1 allow the inclusion while 1 and 0 refuse it.
bool TF_OrdemCompraDetalhe::habilitaBotaoInclui()
{
    const QString s = Ordem().fieldByName(QStringLiteral("Situação")).asString();
    if (s != QLatin1String("AP") && s != QLatin1String("RE"))
        return false;
    if (ParametroCompraInt("VALIDAR_COTA_OC") != 1)
        return true;
    return ParametroInt("VALIDAR_ESPECIE_NEGOCIADA_OC") == 1;
}

// A null amount shows as blank and not as zero. An empty mask falls back on thousands grouping
// with two decimals.
QString TF_OrdemCompraDetalhe::ValorContratoGetText(const QVariant &valor, const QString &mascara) const
{
    if (valor.isNull())
        return QString();
    return platform::formatDecimal(mascara.isEmpty() ? QStringLiteral(",0.00") : mascara,
                                   platform::db::variantToDecimal(valor));
}

// Passes a switch to the database package; opening the query executes the function. FormShow sends
// 1 and FormClose sends 0, so a close that is refused leaves it at 1 for the window that stays
// open.
void TF_OrdemCompraDetalhe::DefineGerarRegistros(int valor)
{
    Query q(this, Conexao());
    q.setSql(kDefineGerarRegistros);
    q.paramByName(QStringLiteral("VALOR")).setValue(valor);
    q.open();
}

// ---- creation and showing -------------------------------------------------------------------

void TF_OrdemCompraDetalhe::FormCreate(QObject *Sender)
{
    TCF_OrdemCompraDetalhe::FormCreate(Sender);
    PreencheComprador();
    // The advances dialog and the monitoring priority dialog are made when first asked for (each
    // is a window of its own), kept while this window lives and released with it.
}

// Proposes the logged user as buyer of a new order. It acts only when the buyer panel is in use,
// the list's table is inserting and no buyer is set, so the second call from FormShow does not
// replace a buyer already there. A user without an employee record leaves the field blank.
void TF_OrdemCompraDetalhe::PreencheComprador()
{
    // isVisibleTo(this) answers for the panel relative to the window, so it works in FormCreate,
    // when the window itself is not on screen yet.
    if (!Panel5->isVisibleTo(this) || !Lista() || Lista()->MainTable->state() != platform::db::DatasetState::Insert)
        return;
    if (!Ordem().fieldByName(QStringLiteral("Código Funcionário")).isNull())
        return;
    Query q(this, Conexao());
    q.setSql(kPreencheComprador);
    q.paramByName(QStringLiteral("USUARIO")).setValue(UsuarioBanco());
    q.open();
    if (q.isEmpty())
        return;
    const QVariant codigo = q.fieldByName(QStringLiteral("CODIGO_FUNCIONARIO")).value();
    // Code and name are both set, because the name shown is a field of its own in the order row.
    Ordem().fieldByName(QStringLiteral("Código Funcionário")).setValue(codigo);
    Ordem()
        .fieldByName(QStringLiteral("Comprador Ordem Compra"))
        .setValue(BuscaValor(QStringLiteral("ZORVA_RH.FUNCIONARIO"), QStringLiteral("NOME"),
                             QStringLiteral("CODIGO_FUNCIONARIO"), codigo.toString()));
}

void TF_OrdemCompraDetalhe::FormDestroy(QObject *Sender)
{
    // The priority dialog lives as long as this window, so it is released before the base class
    // destroys the rest.
    LiberaPrioridadeMonitoramento();
    TCF_OrdemCompraDetalhe::FormDestroy(Sender);
}

// Reads the parameters of the order's own company. The steps that call ParametroInt depend on this
// having run for the current order.
void TF_OrdemCompraDetalhe::AbreParametros()
{
    const QVariant empresa = Ordem().fieldByName(QStringLiteral("CODIGO_EMPRESA")).value();
    Q_Parametros->close();
    Q_Parametros->paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(empresa);
    Q_Parametros->open();
}

void TF_OrdemCompraDetalhe::DefineVisibilidadePaginas()
{
    const int pesoVivo = ParametroCompraInt("VISUALIZA_NEGOCIACAO_PESO_VIVO");
    const int pesoVivoLote = ParametroCompraInt("NEGOCIACAO_PESO_VIVO_LOTE");
    const auto mostra = mostraPagina;
    // The two live-weight pages exclude each other: parameters 1 and 0 show the general page, 1
    // and 1 the page per lot, and 0 hides both whatever the second value is.
    mostra(PageControl2, TabPesoVivo, pesoVivo == 1 && pesoVivoLote == 0);
    mostra(PageControl2, TabPesoVivoLote, pesoVivo == 1 && pesoVivoLote == 1);
    mostra(PageControl2, TabPropriedadeRecebimento, ParametroCompraInt("UTILIZA_INTEGRACAO_NICEPLANET") == 1);
    mostra(PageControl3, TabPrecosNegociados, ParametroCompraInt("INFORMAR_PRECO_TABELA_OC") == 1);
    mostra(PageControl1, TabGuiaIcms, ParametroCompraInt("INFORMAR_GUIA_RECOLHIMENTO") == 1);
    mostra(PageControl1, TabMonitoramento, ParametroCompraInt("UTILIZA_INTEGRACAO_NICEPLANET") == 1);
    mostra(PageControl4, TabPrecoPesoVivo, Ordem().fieldByName(QStringLiteral("Peso Morto")).asInteger() == 0);
}

void TF_OrdemCompraDetalhe::AbreLotes()
{
    Q_LoteAbate->close();
    Q_LoteAbate->paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO"))
        .setValue(Ordem().fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).value());
    Q_LoteAbate->open();
}

// Tests the current row of Q_LoteAbate, so the lots must have been opened first; with no lots the
// answer is false.
bool TF_OrdemCompraDetalhe::LoteComAcertoEncerrado()
{
    return Q_LoteAbate->active() && !Q_LoteAbate->isEmpty() &&
           Q_LoteAbate->fieldByName(QStringLiteral("EXISTE_ACERTO")).asInteger() == 1;
}

void TF_OrdemCompraDetalhe::SituacaoDaOrdem(const QString &descricao)
{
    DBText_Situacao->setText(descricao);
}

// Locks the whole window for consultation. The pages are built first so that their controls exist
// when HabilitaControles goes through the window, and "Sair" is enabled again afterwards so the
// user can leave.
void TF_OrdemCompraDetalhe::SomenteConsulta()
{
    ConstroiPaginas();
    HabilitaControles(this, false);
    B_Sair->setEnabled(true);
    for (MenuItem *m : {Adiciona1, Modifica1, Exclui1})
        m->setEnabled(false);
    for (QWidget *w : std::initializer_list<QWidget *>{CB_PesarBalanca, RG_Negociacao, CB_Funrural, btnImprimeRomaneio})
        w->setEnabled(false);
}

// Frees or locks the adviser, rancher, property and responsible person together: the edits and
// their search buttons, so that a locked code cannot be changed through its search.
void TF_OrdemCompraDetalhe::ChavesDeLeitura(bool libera)
{
    for (QWidget *w : std::initializer_list<QWidget *>{btnAssessor, btnPecuarista, btnPropriedade, btnResponsavel})
        w->setEnabled(libera);
    for (DBEdit *e : {DBEdit_CodigoAssessor, DBEdit_CodigoPecuarista, DBEdit_Propriedade, DBEdit_CodigoResponsavel})
        e->setEnabled(libera);
}

// Builds the statements that FormShow will run, with the same SQL and parameter values, so they
// can be fetched ahead. It must be kept in step with FormShow: a read missing here costs its own
// round trip, and one with other values is of no use to the step. Nothing is opened here.
QList<platform::db::Database::Statement> TF_OrdemCompraDetalhe::LeiturasDaAbertura()
{
    Query &ordem = Ordem();
    const auto valor = [&ordem](const char *nome) { return ordem.fieldByName(QString::fromUtf8(nome)).value(); };
    const QVariant id = valor("ID_ORDEM_COMPRA_GADO");
    QList<platform::db::Database::Statement> leituras;
    // a query of the window, with its parameters set as the step that opens it sets them
    const auto componente = [&leituras](Query *q, std::initializer_list<std::pair<const char *, QVariant>> valores) {
        // ParametroCompra() is null when there is no order list; its read is then left out.
        if (!q)
            return;
        for (const auto &[nome, v] : valores)
            q->paramByName(QString::fromLatin1(nome)).setValue(v);
        leituras << q->statement();
    };
    // a statement a step runs once; one that picks its rows by keys keeps one plan for the
    // connection (a pattern's plan depends on the pattern)
    const auto uma = [this, &leituras](const QString &sql,
                                       std::initializer_list<std::pair<const char *, QVariant>> valores,
                                       platform::db::Database::Plan plano = platform::db::Database::Plan::Kept) {
        // A throwaway query that is not opened; it merely turns SQL, plan and parameters into a
        // statement.
        Query q(this, Conexao());
        q.setSql(sql);
        q.setPlan(plano);
        for (const auto &[nome, v] : valores)
            q.paramByName(QString::fromLatin1(nome)).setValue(v);
        leituras << q.statement();
    };
    uma(kSituacaoOrdemCompra, {{"ID_ORDEM_COMPRA_GADO", id}});
    componente(Q_Parametros, {{"CODIGO_EMPRESA", valor("CODIGO_EMPRESA")}});
    // Trimmed and tested for blank exactly as ComissaoEspecie does, so the read is listed just
    // when that method will run it and with the same value.
    const QString assessor = ordem.fieldByName(QStringLiteral("Código Assessor")).asString().trimmed();
    if (!assessor.isEmpty())
        uma(kComissaoEspecie, {{"CODIGO_ENTIDADE", assessor}});
    componente(ParametroCompra(), {{"CODIGO_EMPRESA", valor("CODIGO_EMPRESA")}});
    componente(Q_Funcionario, {{"USUARIO", UsuarioBanco()}});
    for (const char *coluna : {"UTILIZA_ORDEM_RECEBIMENTO", "GERA_FATURAMENTO_ORDEM_COMPRA"})
        leituras << LeituraConfiguracao(QString::fromLatin1(coluna));
    // AplicaPermissaoLotes runs at the opening in mode "O" alone. Its LIKE takes the user name as
    // a pattern, so it is planned for the value given.
    if (Modo() == QLatin1String("O"))
        uma(kAplicaPermissaoLotes, {{"USUARIO", UsuarioBanco()}}, platform::db::Database::Plan::ForValues);
    componente(Q_ItemOrdemCompra, {{"ID_ORDEM_COMPRA_GADO", id}});
    componente(Q_FormaPagamento, {{"CODIGO_EMPRESA", valor("Empresa")}, {"ID_ORDEM_COMPRA_GADO", id}});
    componente(Q_ContratoVenda, {{"ID_ORDEM_COMPRA_GADO", id}});
    componente(Q_LoteAbate, {{"ID_ORDEM_COMPRA_GADO", id}});
    uma(SqlLoteLiberado(), {{"ID_ORDEM_COMPRA_GADO", id}});
    uma(kFormShow, {{"CODIGO_EMPRESA", valor("CODIGO_EMPRESA")}});
    uma(SqlAliquotaFunrural(), {{"ID_ENTIDADE", valor("ID_ENTIDADE_PROPRIETARIO")}});
    // VerificaPecuarista returns at once for code 0, so its reads are listed only for another
    // code.
    if (const int pecuarista = ordem.fieldByName(QStringLiteral("Código Pecuarista")).asInteger()) {
        uma(SqlAtivaEntidade(), {{"CODIGO_ENTIDADE", pecuarista}});
        uma(kVerificaPecuarista, {{"CODIGO", pecuarista}});
    }
    uma(kTemAcertoAtivo, {{"ID_ORDEM_COMPRA_GADO", id}});
    uma(kFormShow2, {{"ID_ENTIDADE_ACESSOR", valor("ID_ENTIDADE_ACESSOR")}});
    componente(Q_Roteiro, {{"ID_PROPRIEDADE_RURAL", valor("ID_PROPRIEDADE_RURAL")}});
    componente(Q_GuiaRecolhimento, {{"ID_ORDEM_COMPRA_GADO", id}});
    if (Lista())
        leituras << Lista()->LeiturasDasVerificacoes();
    return leituras;
}

// Sends the opening's reads while the window is still getting ready, so the server can work on
// them before FormShow asks.
void TF_OrdemCompraDetalhe::aboutToShow()
{
    TCF_OrdemCompraDetalhe::aboutToShow();
    m_leiturasEnviadas = nullptr;
    if (!OnShow || (!MainTable && !Lista()))
        return; // no FormShow to take them, or one that says why it cannot open
    try {
        platform::db::Database &db = Ordem().database();
        db.readAheadWithoutWaiting(LeiturasDaAbertura());
        // Recorded after the sending succeeded: an exception above leaves the pointer null, and
        // FormShow then sends the list itself.
        m_leiturasEnviadas = &db;
    } catch (const std::exception &) {
        // FormShow makes the same list and reports what stops it
    }
}

void TF_OrdemCompraDetalhe::showEvent(QShowEvent *e)
{
    TCF_OrdemCompraDetalhe::showEvent(e);
    // reads sent for a show whose FormShow did not run are not left for later steps to take
    if (platform::db::Database *db = std::exchange(m_leiturasEnviadas, nullptr))
        db->dropReadAhead();
}

// Prepares the window for the order in numbered steps. The order matters: parameters are read
// before the rules that use them, general enabling comes before the locks, and the approval and
// purchase-limit rules come late so that they have the last word on the controls they touch.
void TF_OrdemCompraDetalhe::FormShow(QObject *)
{
    m_mostrando = true;
    m_solicitacoesLidas.clear();
    // Lowers the flag even if a step throws; otherwise the tab rules would stay switched off for
    // the rest of the window's life.
    auto fim = qScopeGuard([this] { m_mostrando = false; });
    Query &ordem = Ordem();
    auto campo = [&ordem](const char *nome) -> platform::db::Field & {
        return ordem.fieldByName(QString::fromUtf8(nome));
    };
    // The reads of the steps below go to the server together, in one round trip (sent as the
    // window began to show, or now); a step that writes drops what is left of them, and the steps
    // after it read again.
    std::optional<platform::db::ReadAheadScope> adiante;
    // Reads sent earlier count only if they went to the database of this order; in any other case
    // the scope sends a fresh list.
    if (std::exchange(m_leiturasEnviadas, nullptr) == &ordem.database())
        adiante.emplace(ordem.database());
    else
        adiante.emplace(ordem.database(), LeiturasDaAbertura());

    // 1. A situation changed meanwhile by another process is taken as stored.
    if (ordem.state() == platform::db::DatasetState::Edit) {
        // Marks the assignments below as coming from the refresh and not from the user; the guard
        // clears the mark on the way out of the block.
        v_atualizando_situacao = true;
        auto limpa = qScopeGuard([this] { v_atualizando_situacao = false; });
        const QString armazenada = situacao_ordem_compra();
        // If the row was loaded as AP and the database now says CA, both SITUACAO and the
        // "Situação" shown become CA, so the rules below judge the stored value.
        if (armazenada != campo("SITUACAO").asString()) {
            campo("SITUACAO").setValue(armazenada);
            campo("Situação").setValue(armazenada);
        }
        // A row that changed nothing is not saved: its save would write nothing.
        if (!NO_Update && (RegistroAlterado(&ordem) || ordem.updatesPending())) {
            Grava();
            // The save ends the edit, so the order is put back into edit for the rest of the
            // opening.
            Altera();
        }
    }
    // 2.
    PreencheComprador();
    quantidade_inicial = 0;
    vLiberandoFaturamento = false;
    if (RG_TipoFrete->isEnabled())
        RegraTipoFrete();
    v_aliquota_funrural = platform::Decimal();
    // Remembers the modification id at the opening; GeraAprovacaoModificacao compares with it at
    // the close to tell whether a new modification was made.
    v_id_modifica_oc = campo("ID_MODIFICA_OC").asId();
    // 3.
    AbreParametros();
    // Set before AtualizaComissaoItens, which compares it with the same adviser: at the opening
    // the call therefore adjusts the commission column but rewrites no item rates.
    vAssessorAnterior = campo("Código Assessor").asInteger();
    AtualizaComissaoItens();
    // 4.
    const bool validade = campo("UTILIZA_VALIDADE_OC").asInteger() == 1;
    Label_Validade->setVisible(validade);
    DBText_Validade->setVisible(validade);
    Panel_OrdemRecebimento->setVisible(LeConfiguracao(QStringLiteral("UTILIZA_ORDEM_RECEBIMENTO")).toInt() == 1);
    AtualizaVinculoRecebimento(false);
    // 5.
    gera_faturamento_ordem_compra = LeConfiguracao(QStringLiteral("GERA_FATURAMENTO_ORDEM_COMPRA")).toInt();
    // Hidden until VerificaPecuarista, in step 19, shows it for a rancher whose record asks for
    // it.
    CB_Funrural->setVisible(false);
    if (Query *pc = ParametroCompra()) {
        pc->close();
        pc->paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(campo("CODIGO_EMPRESA").value());
        pc->open();
    }
    // Follows the reopening of the purchase parameters above, from which most of these pages take
    // their visibility.
    DefineVisibilidadePaginas();
    // 6.
    Q_Funcionario->close();
    Q_Funcionario->paramByName(QStringLiteral("USUARIO")).setValue(UsuarioBanco());
    Q_Funcionario->open();
    CB_CompraTransferencia->setVisible(ParametroCompraInt("VISUALIZA_COMPRA_TRANSFERENCIA") == 1);
    // 7.
    const QString modo = Modo();
    // The user's right to the lots tab is applied in this mode only; mode "F" shows that tab
    // regardless, since the billing works on it.
    if (modo == QLatin1String("O"))
        AplicaPermissaoLotes();
    // 8.
    AtivaQuery();
    AbreFormasPagamento();
    AbreContratoVenda();
    VisualizarTudo1->setShortcut(platform::controls::settingShortcut(
        Q_Parametros->isEmpty() ? QString() : Q_Parametros->fieldByName(QStringLiteral("FUNCAO")).asString()));
    // 9.
    CB_Funrural->setText(ParametroInt("UTILIZA_ALIQUOTA_DESCONTO") == 1 ? QStringLiteral("Funrural Livre")
                                                                        : QStringLiteral("Desconto Livre"));
    CB_DesconsideraDespesa->setVisible(ParametroInt("IMPRIME_DESPESAS_ACESSORIAS_OC") != 0);
    // 10.
    if (modo == QLatin1String("O")) {
        AtivaBotoes();
    } else if (modo == QLatin1String("C")) {
        SomenteConsulta();
    } else if (modo == QLatin1String("F")) {
        PageControl1->setTabVisible(PageControl1->indexOf(TabAdiantamentos), false);
        PageControl1->setTabVisible(PageControl1->indexOf(TabRecebimento), false);
        PageControl1->setTabVisible(PageControl1->indexOf(TabLotesAbate), true);
        PageControl1->setCurrentWidget(TabLotesAbate);
        for (QWidget *w : std::initializer_list<QWidget *>{btnIncluiItem, btnExcluiItem, CB_ProgramaBonus,
                                                           DBDateEdit_Embarque, DBDateEdit_Abate, CB_PesarBalanca,
                                                           RG_Negociacao, btnAlteraPrecoNegociado})
            w->setEnabled(false);
        // The first argument governs the payment buttons and the second locks the grid; an empty
        // first argument, used further down, leaves the buttons as they are.
        TravaFormasPagamento(false, true);
        ColunaValorNegociado(false);
        HabilitaTabelaDescontoPorDireito();
    }
    // 11. (an order opened for changes has just had its lots read by the buttons' rule)
    if (modo != QLatin1String("O"))
        AbreLotes();
    const QString situacao = campo("Situação").asString();
    const struct {
        const char *codigo, *descricao;
    } descricoes[] = {
        {"PE", "Pendente"}, {"FE", "Fechado"}, {"CA", "Cancelado"}, {"AC", "Calculado"}, {"AP", "Aprovado"}};
    // The row's own description is the default; the loop replaces it for the five codes in the
    // table. RE is not among them and keeps the text of the row.
    SituacaoDaOrdem(campo("Descrição Situação").asString());
    for (const auto &d : descricoes)
        if (situacao == QLatin1String(d.codigo))
            SituacaoDaOrdem(QString::fromLatin1(d.descricao));
    // 12.
    DefineGerarRegistros(1);
    // 13.
    if (gera_faturamento_ordem_compra != 0) {
        AtivaBotoes();
    } else if (ordem.state() == platform::db::DatasetState::Edit) {
        // A lot already on a slaughter schedule fixes who the cattle come from, so rancher,
        // property and responsible person can no longer be changed.
        if (Lista() && Lista()->VerificaExisteEscalaAbate())
            for (QWidget *w :
                 std::initializer_list<QWidget *>{DBEdit_CodigoPecuarista, btnPecuarista, DBEdit_Propriedade,
                                                  btnPropriedade, DBEdit_CodigoResponsavel, btnResponsavel})
                w->setEnabled(false);
        // Relies on the lots having been opened in an earlier step. A lot with a settlement turns
        // the window into a consultation, and the payment grid is locked as well.
        if (LoteComAcertoEncerrado()) {
            SomenteConsulta();
            TravaFormasPagamento(std::nullopt, true);
        }
    }
    // 14.
    {
        Query q(this, Conexao());
        q.setSql(kFormShow);
        q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(campo("CODIGO_EMPRESA").value());
        q.open();
        digita_funrural_ordem_compra = q.isEmpty() ? 0 : q.fieldByName(QStringLiteral("DIGITA")).asInteger();
    }
    ColunaLote("VALOR_DESCONTO_FUNRURAL", digita_funrural_ordem_compra != 0);
    forma_pagamento = true;
    // Comes before the approval locks, which switch the freight type off again where they apply;
    // the other way round would undo them.
    RG_TipoFrete->setEnabled(true);
    // 15.
    AplicaTravasAprovacao(situacao);
    // 16.
    const bool bonus = ParametroCompraInt("PROGRAMA_BONUS") == 1;
    CB_ProgramaBonus->setVisible(bonus);
    ColunaLote("HABILITADO_UE", bonus);
    Panel_Bonus->setVisible(bonus);
    const bool inss = ParametroInt("IMPRIME_INSS") == 1;
    Label_ValorLiquido->setVisible(bonus || inss);
    Label_ValorLiquidoValor->setVisible(bonus || inss);
    // The total is called gross when the bonus programme is on, because the net value is then
    // shown beside it.
    Label_ValorTotal->setText(bonus ? QStringLiteral("Valor Bruto") : QStringLiteral("Valor Total"));
    // 17.
    for (QLabel *l : {Label_Funrural, Label_AliquotaFunrural, Label_DescricaoFunrural})
        l->setVisible(inss);
    // A non-zero Funrural in the order hides the three labels, even though the INSS parameter
    // showed them just above, and sets the rate to 0.
    if (campo("Funrural").asInteger() != 0) {
        Label_AliquotaFunrural->setText(QStringLiteral("0"));
        Label_DescricaoFunrural->clear();
        for (QLabel *l : {Label_Funrural, Label_AliquotaFunrural, Label_DescricaoFunrural})
            l->setVisible(false);
    } else {
        Label_AliquotaFunrural->setText(
            Q_Parametros->active() && !Q_Parametros->isEmpty()
                ? Q_Parametros->fieldByName(QStringLiteral("FUNRURAL_PESSOA_FISICA")).displayText()
                : QString());
        Label_DescricaoFunrural->setText(
            Q_Parametros->active() && !Q_Parametros->isEmpty()
                ? Q_Parametros->fieldByName(QStringLiteral("DESCRICAO_FUNRURAL")).asString()
                : QString());
        atualizaAliquotaFunrural();
    }
    // 18.
    Label_CAR->setVisible(true);
    DBText_CAR->setVisible(true);
    Panel5->setVisible(ParametroCompraInt("INFORMAR_COMPRADOR_OC") == 1);
    // The panel's visibility has just been set, so the focus goes to the buyer when he is to be
    // informed and to the adviser otherwise.
    if (PodeReceberFoco(DBEdit7) && Panel5->isVisibleTo(this))
        DBEdit7->setFocus();
    else if (PodeReceberFoco(DBEdit_CodigoAssessor))
        DBEdit_CodigoAssessor->setFocus();
    // 19.
    VerificaPecuarista();
    // 20.
    mostraPagina(PageControl3, TabTabelaDescontos, ParametroCompraInt("CONTROLE_DESCONTO") == 1);
    AbreTabelaDesconto();
    // The first page shown ("Preços Negociados" may have no tab).
    for (int i = 0; i < PageControl3->count(); ++i)
        if (PageControl3->isTabVisible(i)) {
            // The loop stops at the first visible tab, since a fixed index could point to a hidden
            // page. With "Preços Negociados" hidden, index 0 is skipped and the next visible page
            // is chosen.
            PageControl3->setCurrentIndex(i);
            break;
        }
    HabilitaDespesaAcessoria();
    // 21.
    {
        Query q(this, Conexao());
        q.setSql(kFormShow2);
        q.paramByName(QStringLiteral("ID_ENTIDADE_ACESSOR")).setValue(campo("ID_ENTIDADE_ACESSOR").value());
        q.open();
        // True only for an adviser whose commission type has method "F"; an order without an
        // adviser finds no row and gives false.
        digita_comissao =
            !q.isEmpty() && q.fieldByName(QStringLiteral("METODO_CALCULO")).asString() == QLatin1String("F");
    }
    // 22.
    PageControl1->setTabVisible(PageControl1->indexOf(TabContasBancarias),
                                ParametroCompraInt("CONTA_BANCARIA_FAVORECIDO") == 1);
    AbreContasBancarias();
    // 23.
    Q_Roteiro->close();
    Q_Roteiro->paramByName(QStringLiteral("ID_PROPRIEDADE_RURAL")).setValue(campo("ID_PROPRIEDADE_RURAL").value());
    Q_Roteiro->open();
    VerificaCartaoAssinatura();
    AtualizaResponsavelAbate();
    AtivaMonitoramento();
    mostraPagina(PageControl1, TabApiIntegracao,
                 Lista() && Lista()->Q_Empresa->active() && !Lista()->Q_Empresa->isEmpty() &&
                     Lista()->Q_Empresa->fieldByName(QStringLiteral("UTILIZA_INTEG_API_MORLENTA")).asInteger() == 1);
    // A window opened by the billing stays on its lots.
    if (modo != QLatin1String("F"))
        PageControl1->setCurrentWidget(TabNegociacao);
    GB_MercadoFuturo->setVisible(ParametroCompraInt("ACEITE_NEGOCIACAO_FUTURA") == 1);
    HabilitaNegociacaoMercadoFuturo(campo("NEGOCIACAO_MERCADO_FUTURO").asInteger() == 1);
    AtivaMonitoramento();
    AtualizaBotoesMonitoramento();
    // 24.
    PaginaGradeLotes.whenBuilt([this] { DBGrid_Lotes->setEnabled(true); });
    PaginaGradePrecos.whenBuilt([this] { DBGrid_Precos->setEnabled(true); });
    CB_Rastreado->setReadOnly(true);
    // The slaughter type can no longer be changed once the order has cattle slaughtered.
    // PageControl1Change applies the same rule after each tab change.
    RG_TipoAbate->setEnabled(!(Lista() && Lista()->VerificaExisteAbate()));
    // 25.
    PageControl2->setCurrentWidget(TabGeral);
    PageControl4->setCurrentWidget(TabCarcacasAbatidas);
    // The guides are read only when their tab is shown, since nothing else in the opening displays
    // them.
    if (PageControl1->isTabVisible(PageControl1->indexOf(TabGuiaIcms))) {
        Q_GuiaRecolhimento->close();
        Q_GuiaRecolhimento->paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO"))
            .setValue(campo("ID_ORDEM_COMPRA_GADO").value());
        Q_GuiaRecolhimento->open();
    }
    CB_EtiquetaCouro->setVisible(ParametroInt("IMPRIMIR_ETIQUETA_COURO_P1") == 1);
    // 26.
    AplicaAlcadaCompra();
    HabilitaBotoesLote();
    // 27.
    if (ParametroCompraInt("INFORMAR_PRECO_TABELA_OC") == 1 && campo("ID_PRECO_ORIGINACAO").asId() > 0)
        AbrePrecoOriginacao();
    // The guard is dismissed and the flag lowered by hand, so the tab rule called below for mode
    // "F" runs with the window no longer marked as opening.
    fim.dismiss();
    m_mostrando = false;
    // 22 (mode "F"): the tab-change rule of the page it opens on.
    if (modo == QLatin1String("F"))
        PageControl1Change(PageControl1->currentIndex());
}

// Shows the lots tab for a user whose employee record has the permission at 1 and hides it for
// another value. A user with no employee record leaves the tab as it is.
void TF_OrdemCompraDetalhe::AplicaPermissaoLotes()
{
    Query q(this, Conexao());
    q.setSql(kAplicaPermissaoLotes);
    q.paramByName(QStringLiteral("USUARIO")).setValue(UsuarioBanco());
    q.open();
    if (q.isEmpty())
        return;
    mostraPagina(PageControl1, TabLotesAbate,
                 q.fieldByName(QStringLiteral("PERMISSAO_ORDEM_COMPRA_GADO")).asInteger() == 1);
}

// A grid's columns are laid out again only when one of them changed.
void TF_OrdemCompraDetalhe::ColunaLote(const char *campo, bool visivel)
{
    // Name and state are captured by value because the function may run long after this call, when
    // the page is finally built.
    auto coluna = [nome = QString::fromLatin1(campo), visivel](DBGrid *g) {
        bool mudou = false;
        for (DBGridColumn *c : g->columns())
            if (c->fieldName.compare(nome, Qt::CaseInsensitive) == 0 && c->visible != visivel) {
                c->visible = visivel;
                mudou = true;
            }
        if (mudou)
            g->columnsChanged();
    };
    // (a grid not made yet takes the column's state when it is made)
    PaginaGradeLotes.whenBuilt([this, coluna] { coluna(DBGrid_Lotes); });
    PaginaGradePrecos.whenBuilt([this, coluna] { coluna(DBGrid_Precos); });
}

// Makes the negotiated price editable or not, now or when the price grid is built.
void TF_OrdemCompraDetalhe::ColunaValorNegociado(bool editavel)
{
    PaginaGradePrecos.whenBuilt([this, editavel] {
        bool mudou = false;
        for (DBGridColumn *c : DBGrid_Precos->columns())
            if (c->fieldName == QLatin1String("VALOR_NEGOCIADO") && c->readOnly == editavel) {
                c->readOnly = !editavel;
                mudou = true;
            }
        if (mudou)
            DBGrid_Precos->columnsChanged();
    });
}

// Locks an order that has passed approval. It acts only where approval is in use and the situation
// is AP, RE, FE or CA; a pending order passes untouched.
void TF_OrdemCompraDetalhe::AplicaTravasAprovacao(const QString &situacao)
{
    if (ParametroInt("APROVACAO_ORDEM_COMPRA") != 1)
        return;
    if (situacao != QLatin1String("AP") && situacao != QLatin1String("RE") && situacao != QLatin1String("FE") &&
        situacao != QLatin1String("CA"))
        return;
    // The include button is not simply switched off like the others: habilitaBotaoInclui may still
    // allow it for AP and RE, and gives false for FE and CA.
    btnIncluiItem->setEnabled(habilitaBotaoInclui());
    ColunaValorNegociado(false);
    for (QWidget *w : std::initializer_list<QWidget *>{btnAlteraPrecoNegociado, btnAlteraItem, btnExcluiItem})
        w->setEnabled(false);
    ChavesDeLeitura(false);
    RG_TipoFrete->setEnabled(false);
    DBEdit_Transportadora->setReadOnly(true);
    btnTransportadora->setEnabled(false);
    // (the payment grid is locked in any case)
    const bool travaBotoes =
        (LoteComAcertoEncerrado() && situacao == QLatin1String("RE")) || situacao == QLatin1String("AP");
    TravaFormasPagamento(travaBotoes ? std::optional<bool>(false) : std::nullopt, true);
    DBDateEdit_Embarque->setEnabled(false);
    DBDateEdit_Abate->setEnabled(false);
    // At 1 the negotiation controls are locked but the shipping and slaughter dates are opened
    // again; at another value it is the reverse. So the dates must be disabled first, above, and
    // enabled after.
    const bool bloqueia = ParametroInt("BLOQ_NEGOCIACAO_OC_APROVADA") == 1;
    for (QWidget *w :
         std::initializer_list<QWidget *>{RG_TipoAbate, CB_PesarBalanca, RG_Negociacao, DBEdit_Moeda, btnMoeda})
        w->setEnabled(!bloqueia);
    if (bloqueia) {
        DBDateEdit_Embarque->setEnabled(true);
        DBDateEdit_Abate->setEnabled(true);
        TravaFormasPagamento(false, true);
    }
}

// Checks that the order's entity is a rancher and refreshes his name. Code 0 means none was
// informed yet and raises no message.
void TF_OrdemCompraDetalhe::VerificaPecuarista()
{
    Query &ordem = Ordem();
    const int codigo = ordem.fieldByName(QStringLiteral("Código Pecuarista")).asInteger();
    if (codigo == 0)
        return;
    AtivaEntidade(codigo);
    Query q(this, Conexao());
    q.setSql(kVerificaPecuarista);
    q.paramByName(QStringLiteral("CODIGO")).setValue(codigo);
    q.open();
    if (q.isEmpty() || q.fieldByName(QStringLiteral("RELACIONAMENTOS")).asInteger() == 0) {
        ui::messageDlg(QStringLiteral("O Código selecionado não é um pecuarista válido! "), ui::MsgType::Information,
                       ui::mbOK);
        if (PodeReceberFoco(DBEdit_CodigoPecuarista))
            DBEdit_CodigoPecuarista->setFocus();
        // In an edit the name is cleared in the row; outside one the row cannot be written, so
        // only the text on the window is emptied.
        if (EmEdicao(&ordem))
            ordem.fieldByName(QStringLiteral("Pecuarista")).clear();
        else
            DBText_Pecuarista->clear();
        return;
    }
    if (EmEdicao(&ordem))
        ordem.fieldByName(QStringLiteral("Pecuarista")).setValue(q.fieldByName(QStringLiteral("NOME")).value());
    CB_Funrural->setVisible(q.fieldByName(QStringLiteral("DESTACA_FUNRURAL")).asInteger() == 1);
}

// ---- rules of the window ----------------------------------------------------------------------

void TF_OrdemCompraDetalhe::AplicaAlcadaCompra()
{
    if (ParametroInt("ATIVA_ALCADA_COMPRA") != 1)
        return;
    const bool pendente = Ordem().fieldByName(QStringLiteral("Situação")).asString() == QLatin1String("PE");
    DBGrid_Itens->setReadOnly(!pendente);
    // The arguments have opposite senses: pending enables the buttons and must not lock the grid.
    TravaFormasPagamento(pendente, !pendente);
    for (QWidget *w :
         std::initializer_list<QWidget *>{btnIncluiItem, btnAlteraItem, btnExcluiItem, btnAlteraPrecoNegociado})
        w->setEnabled(pendente);
    ColunaValorNegociado(pendente);
}

// Offers one of two buttons for the current lot: cancel while its situation is A, return while it
// is C. Any other situation, or no lot, hides both, and without purchase limits neither is used.
void TF_OrdemCompraDetalhe::HabilitaBotoesLote()
{
    if (ParametroInt("ATIVA_ALCADA_COMPRA") != 1) {
        btnCancelaLote->setVisible(false);
        btnRetornaLote->setVisible(false);
        return;
    }
    const bool temLote = Q_LoteAbate->active() && !Q_LoteAbate->isEmpty();
    // The lot must have no quantity and no prices; a lot with QUANTIDADE 0 but PRECOS 2 shows its
    // button disabled.
    const bool livre = temLote && Q_LoteAbate->fieldByName(QStringLiteral("QUANTIDADE")).asInteger() == 0 &&
                       Q_LoteAbate->fieldByName(QStringLiteral("PRECOS")).asInteger() == 0;
    btnCancelaLote->setEnabled(livre);
    btnRetornaLote->setEnabled(livre);
    const QString s = temLote ? Q_LoteAbate->fieldByName(QStringLiteral("SITUACAO_LOTE_ABATE")).asString() : QString();
    btnCancelaLote->setVisible(s == QLatin1String("A"));
    btnRetornaLote->setVisible(s == QLatin1String("C"));
}

// Disregarding the expenses can be changed only until a settlement that is not cancelled exists.
void TF_OrdemCompraDetalhe::HabilitaDespesaAcessoria()
{
    CB_DesconsideraDespesa->setEnabled(!TemAcertoAtivo());
}

bool TF_OrdemCompraDetalhe::TemAcertoAtivo()
{
    Query q(this, Conexao());
    q.setSql(kTemAcertoAtivo);
    q.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO"))
        .setValue(Ordem().fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).value());
    q.open();
    // count(*) returns a row even when nothing matches, so the field can be read without testing
    // for an empty result.
    return q.fieldByName(QStringLiteral("ACERTOS")).asInteger() > 0;
}

// Shows the commission column for an adviser paid by species and, when the adviser has changed,
// rewrites the rates of the stored items. The column is updated on each call; the rewriting has
// the conditions below.
void TF_OrdemCompraDetalhe::AtualizaComissaoItens()
{
    Query &ordem = Ordem();
    const QString codigo = ordem.fieldByName(QStringLiteral("Código Assessor")).asString().trimmed();
    const TComissaoEspecie comissao = ComissaoEspecie(codigo);
    if (DBGridColumn *c = DBGrid_Itens->columnByField(QStringLiteral("ALIQUOTA_COMISSAO"))) {
        c->visible = comissao.utiliza == 1;
        DBGrid_Itens->columnsChanged();
    }
    const bool modificacao = ordem.fieldByName(QStringLiteral("Situação")).asString() == QLatin1String("FE") &&
                             ordem.fieldByName(QStringLiteral("ID_MODIFICA_OC")).asId() > 0;
    // Rates are rewritten for a closed order under modification, or for one that accepts new items
    // where the negotiated species is not validated. Elsewhere the items keep their rates.
    if (!modificacao && !(habilitaBotaoInclui() && ParametroInt("VALIDAR_ESPECIE_NEGOCIADA_OC") == 0))
        return;
    const int assessor = codigo.toInt();
    // The same adviser as last time needs no work. Going from adviser 12 to 30 rewrites the rates
    // once, and a further call with 30 stops here.
    if (assessor == vAssessorAnterior)
        return;
    Query itens(this, Conexao());
    itens.setSql(kItens);
    itens.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO"))
        .setValue(ordem.fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).value());
    itens.open();
    if (itens.isEmpty())
        return;
    vAssessorAnterior = assessor;
    // Every rate is found before any item is written: a species without a rate changes none.
    QList<std::pair<QVariant, platform::Decimal>> aliquotas;
    // aliquotaComissaoEspecie throws for a species without a rate, and the list is complete before
    // the transaction starts. An adviser not paid by species gives each item a default Decimal.
    for (platform::db::RecordWalk w(itens); w.next();)
        aliquotas.append({itens.fieldByName(QStringLiteral("ID_ITEM_ORDEM_COMPRA_GADO")).value(),
                          comissao.utiliza == 1 ? aliquotaComissaoEspecie(
                                                      comissao.idEspecieComissao,
                                                      itens.fieldByName(QStringLiteral("ID_ESPECIE_GADO")).asInteger())
                                                : platform::Decimal()});
    Query grava(this, Conexao());
    grava.setSql(kGrava);
    // One transaction for the whole list, so the items do not end up partly with the rates of the
    // former adviser.
    platform::db::Transaction t(grava.database());
    for (const auto &[item, aliquota] : aliquotas) {
        grava.paramByName(QStringLiteral("ALIQUOTA_COMISSAO")).setAsDecimal(aliquota);
        grava.paramByName(QStringLiteral("ID_ITEM_ORDEM_COMPRA_GADO")).setValue(item);
        grava.execSQL();
    }
    t.commit();
}

// Describes how the adviser's commission works. A blank or unknown code returns the structure as
// constructed. It counts as commission by species only with method "P" and value type "E"
// together; either one alone gives 0.
TComissaoEspecie TF_OrdemCompraDetalhe::ComissaoEspecie(const QString &codigoAssessor)
{
    TComissaoEspecie r;
    if (codigoAssessor.trimmed().isEmpty())
        return r;
    Query q(this, Conexao());
    q.setSql(kComissaoEspecie);
    q.paramByName(QStringLiteral("CODIGO_ENTIDADE")).setValue(codigoAssessor.trimmed());
    q.open();
    if (q.isEmpty())
        return r;
    r.idEspecieComissao = q.fieldByName(QStringLiteral("ID_TIPO_COMISSAO")).asInteger();
    r.utiliza = q.fieldByName(QStringLiteral("METODO_CALCULO")).asString() == QLatin1String("P") &&
                        q.fieldByName(QStringLiteral("TIPO_VALOR_PERCENTUAL")).asString() == QLatin1String("E")
                    ? 1
                    : 0;
    r.permite_alterar_aliquota = q.fieldByName(QStringLiteral("ALTERAR_ALIQUOTA_NEGOCIACAO")).asInteger();
    return r;
}

// The rate of one species in a commission type. A missing rate is an error and not zero, because
// the caller would otherwise store an unpaid commission without notice.
platform::Decimal TF_OrdemCompraDetalhe::aliquotaComissaoEspecie(int idTipoComissao, int idEspecieGado)
{
    Query q(this, Conexao());
    q.setSql(kAliquotaComissaoEspecie);
    q.paramByName(QStringLiteral("ID_TIPO_COMISSAO")).setValue(idTipoComissao);
    q.paramByName(QStringLiteral("ID_ESPECIE_GADO")).setValue(idEspecieGado);
    q.open();
    if (q.isEmpty())
        throw platform::Exception(
            QStringLiteral("Atenção Alíquota de Comissão não cadastrada para a Espécie! Verifique "
                           "as Espécies informadas nos itens no Tipo de Comissão [%1]")
                .arg(idTipoComissao));
    return q.fieldByName(QStringLiteral("ALIQUOTA_COMISSAO")).asDecimal();
}

// ---- saving, new, exit, close ---------------------------------------------------------------------

void TF_OrdemCompraDetalhe::B_GravaClick(QObject *Sender)
{
    // The order is saved by the base class before its pending payment, price and lot rows are
    // written.
    TCF_OrdemCompraDetalhe::B_GravaClick(Sender);
    PostaPendentes();
}

// Starts a new order in a window that may have been locked by the previous one: rights, pages and
// keys are opened again before the dependent queries are read for the new row.
void TF_OrdemCompraDetalhe::B_NovoClick(QObject *Sender)
{
    TCF_OrdemCompraDetalhe::B_NovoClick(Sender);
    AplicaPermissaoLotes();
    liberaDadosNegociacao(true);
    PageControl1->setCurrentWidget(TabNegociacao);
    // The pages are built before the blanket enabling so that it reaches their controls, and
    // AtivaBotoes comes after it so that its rules for the buttons prevail.
    ConstroiPaginas();
    HabilitaControles(this, true);
    AtivaBotoes();
    ChavesDeLeitura(true);
    DBEdit7->setEnabled(true);
    if (PodeReceberFoco(DBEdit_CodigoAssessor))
        DBEdit_CodigoAssessor->setFocus();
    if (RG_TipoFrete->isEnabled())
        RegraTipoFrete();
    AtivaQuery();
    AbreFormasPagamento();
    AbreContratoVenda();
    DBGrid_FormaPagamento->setReadOnly(false);
}

void TF_OrdemCompraDetalhe::B_SairClick(QObject *Sender)
{
    // On the lots page the focus is moved to the lots grid before the base class handles the exit,
    // so another control being edited there is left first.
    if (PageControl1->currentWidget() == TabLotesAbate && PodeReceberFoco(DBGrid_Lotes))
        DBGrid_Lotes->setFocus();
    TCF_OrdemCompraDetalhe::B_SairClick(Sender);
}

// While the payment grid has the focus its keys are kept from the form's own key handling. built()
// is asked first because the grid may not exist yet.
void TF_OrdemCompraDetalhe::FormKeyPress(QObject *Sender, QChar &Key)
{
    if (PaginaFormaPagamento.built() && DBGrid_FormaPagamento->hasFocus())
        return;
    TCF_OrdemCompraDetalhe::FormKeyPress(Sender, Key);
}

// Writes the rows still being edited in the payment, price and lot queries. It does nothing for
// those not in edit, so it can be called from both the save and the close.
void TF_OrdemCompraDetalhe::PostaPendentes()
{
    // A payment form still being typed is written with the order (its after-post writes it).
    if (Q_FormaPagamento->active() && EmEdicao(Q_FormaPagamento))
        Q_FormaPagamento->post();
    PostaPrecoPendente();
    if (Q_LoteAbate->active() && EmEdicao(Q_LoteAbate)) {
        Q_LoteAbate->post();
        // With cached updates a post stays in memory, so it must be applied to reach the database.
        if (Q_LoteAbate->cachedUpdates())
            Q_LoteAbate->applyUpdates();
    }
}

// Offers to correct a net weight that no longer matches its components. It returns false when none
// diverges or the user declines, and true after the correction is committed.
bool TF_OrdemCompraDetalhe::AtualizaPesosDivergentes()
{
    const QVariant ordem = Ordem().fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).value();
    Query busca(this, Conexao());
    // The same expression goes into the search and the correction. A weight of 1000 with 20 taken
    // off, a discount of 2 per cent and a yield of 50 per cent gives (1000 - 20 - 20) * 50 / 100 =
    // 480.000; a stored 485 is divergent.
    busca.setSql(QString(kLoteComPesoDivergente).arg(QString::fromLatin1(kPesoLiquidoEsperado)));
    busca.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setValue(ordem);
    busca.open();
    if (busca.isEmpty())
        return false;
    if (ui::messageDlg(QStringLiteral("Existe(m) peso(s) divergente(s) na Pesagem e Nota Fiscal de Entrada. "
                                      "Deseja Atualizar?"),
                       ui::MsgType::Confirmation, ui::mbYesNo) != ui::mrYes)
        return false;
    Query atualiza(this, Conexao());
    atualiza.setSql(QString(kCorrigePesoLote).arg(QString::fromLatin1(kPesoLiquidoEsperado)));
    // Corrects the price rows of the lot found, including quantidade_acerto, which is set to the
    // quantity. Where the expression is null the stored weight is kept.
    atualiza.paramByName(QStringLiteral("ID_LOTE_ABATE"))
        .setValue(busca.fieldByName(QStringLiteral("ID_LOTE_ABATE")).value());
    platform::db::Transaction t(atualiza.database());
    atualiza.execSQL();
    t.commit();
    return true;
}

// Asks for the approval of a modification made in this window. Opened with id 0 and closing with
// 15, it runs; with the id unchanged or not above 0 it does nothing.
void TF_OrdemCompraDetalhe::GeraAprovacaoModificacao()
{
    const platform::Id modifica = Ordem().fieldByName(QStringLiteral("ID_MODIFICA_OC")).asId();
    if (modifica <= 0 || modifica == v_id_modifica_oc)
        return;
    Query q(this, Conexao());
    q.setSql(kGeraAprovacaoModificacao);
    q.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO"))
        .setValue(Ordem().fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).value());
    platform::db::Transaction t(q.database());
    q.open();
    // The result is not used; the query is closed before the commit, as opening it has already
    // done the work.
    q.close();
    t.commit();
    // Remembered after the commit, so the same modification is not sent twice, while a failure
    // leaves it to be tried again.
    v_id_modifica_oc = modifica;
}

// Reads the orders again and returns to the same one by its number. The number is taken first,
// because the cancel and the close lose the row; an order without a number is not looked for.
void TF_OrdemCompraDetalhe::ReabreLista()
{
    Query &ordem = Ordem();
    const QVariant numero = ordem.fieldByName(QStringLiteral("Número Ordem Compra")).value();
    if (EmEdicao(&ordem))
        ordem.cancel();
    ordem.close();
    ordem.open();
    if (!numero.isNull())
        ordem.locate(QStringLiteral("Número Ordem Compra"), numero);
}

void TF_OrdemCompraDetalhe::FormClose(QObject *Sender, ui::CloseAction &Action)
{
    // 1.
    if (DBEdit_CodigoAssessor->isEnabled() && OrdemEmEdicao() && PodeReceberFoco(DBEdit_CodigoAssessor))
        DBEdit_CodigoAssessor->setFocus();
    // 2.
    TCF_OrdemCompraDetalhe::FormClose(Sender, Action);
    // A close refused by the base class leaves the window working, so nothing below may run.
    if (Action == ui::CloseAction::None)
        return;
    // 3.
    DefineGerarRegistros(0);
    // 4.
    AtualizaPesosDivergentes();
    // 5.
    PostaPendentes();
    // 6.
    GeraAprovacaoModificacao();
    // 7.
    ReabreLista();
}

// ---- tab changes --------------------------------------------------------------------------------

void TF_OrdemCompraDetalhe::PageControl1Change(int index)
{
    QWidget *pagina = PageControl1->widget(index);
    // A price being typed on the page just left is written before any page's data is read again.
    PostaPrecoPendente();
    if (pagina == TabNegociacao) {
        AtivaQuery();
    } else if (pagina == TabRecebimento) {
        AbreRecebimentos();
        AtualizaVinculoRecebimento(false);
    } else if (pagina == TabAdiantamentos) {
        Ativa_Adiantamento();
    } else if (pagina == TabLotesAbate) {
        // Entering the lots saves the order and goes back into edit, so the lots are read against
        // stored data. It is skipped when a settlement is active, the order is not in edit or
        // NO_Update forbids writing.
        if (!TemAcertoAtivo() && Ordem().state() == platform::db::DatasetState::Edit && !NO_Update) {
            Grava();
            Altera();
        }
        AbreLotes();
        ColunaLote("DESC_IDADE", AgruparPorIdade());
        // Keeps the settled quantity of the current price row as the value to compare later
        // changes with.
        if (ativo(Q_LoteAbatePreco))
            quantidade_anterior = Q_LoteAbatePreco->fieldByName(QStringLiteral("QUANTIDADE_ACERTO")).asInteger();
        DigitaValorComissao();
        // The price grid starts locked at each entry: its columns can be neither edited nor
        // focused, and the two flags below are reset with it, so a permission from an earlier
        // visit does not carry over.
        for (DBGridColumn *c : DBGrid_Precos->columns()) {
            c->readOnly = true;
            c->focusable = false;
        }
        DBGrid_Precos->columnsChanged();
        login_alteracao_LoteAbatePreco = 0;
        permite_alterar_precos_lote = 0;
        HabilitaBotoesLote();
    }
    // Enabled first and then disabled if cattle have been slaughtered, so the rule is decided anew
    // on each tab change and does not depend on the state left before.
    RG_TipoAbate->setEnabled(true);
    if (Lista() && Lista()->VerificaExisteAbate())
        RG_TipoAbate->setEnabled(false);
}

void TF_OrdemCompraDetalhe::PageControl2Change(int)
{
    // Entering the per-lot live-weight page reopens the lot negotiation of the order.
}

// ---- the order's other parts -----------------------------------------------------------------------

void TF_OrdemCompraDetalhe::AbrePrecoOriginacao() {}

// The unit's statements, which the statement check prepares.
ZORVA_SQL_UNIT({"kCorrigePesoLote",
                [] { return QString(kCorrigePesoLote).arg(QString::fromLatin1(kPesoLiquidoEsperado)); }},
               {"kLoteComPesoDivergente",
                [] { return QString(kLoteComPesoDivergente).arg(QString::fromLatin1(kPesoLiquidoEsperado)); }},
               {"kParametros", kParametros}, {"kFuncionario", kFuncionario}, {"kRoteiro", kRoteiro},
               {"kGuiaRecolhimento", kGuiaRecolhimento}, {"kSituacaoOrdemCompra", kSituacaoOrdemCompra},
               {"kDefineGerarRegistros", kDefineGerarRegistros}, {"kPreencheComprador", kPreencheComprador},
               {"kFormShow", kFormShow}, {"kFormShow2", kFormShow2}, {"kAplicaPermissaoLotes", kAplicaPermissaoLotes},
               {"kVerificaPecuarista", kVerificaPecuarista}, {"kTemAcertoAtivo", kTemAcertoAtivo}, {"kItens", kItens},
               {"kGrava", kGrava}, {"kComissaoEspecie", kComissaoEspecie},
               {"kAliquotaComissaoEspecie", kAliquotaComissaoEspecie},
               {"kGeraAprovacaoModificacao", kGeraAprovacaoModificacao});
