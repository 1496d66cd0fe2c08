/*
 * Builds and runs the window that edits one sales-order category, bound to the record held by the
 * category list. The constructor lays out the tabs, registers the check boxes by column name,
 * creates the queries for the child rows (adjustments per UF and permitted companies) and connects
 * the events. At each showing FormShow runs a numbered sequence that reads the company's NF-e
 * switches, locks what a changed category may not alter and reopens the child queries; later steps
 * build on states left by earlier ones, so their order matters. Afterwards the Click rules answer
 * changes by enabling, showing or clearing dependent fields. They share the list's dataset through
 * Categoria() and write to it while a record is being edited or inserted.
 */
#include "U_Categoria_Pedido_Detalhe.h"

#include "U_Categoria_Pedido.h"
#include "U_ConstrucaoDetalhe.h"
#include "U_EdicaoRegistro.h"
#include "U_PesquisaBase.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "controls/DBCheckBox.h"
#include "controls/DBComboBox.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBRadioGroup.h"
#include "controls/DBText.h"
#include "db/SqlRegistry.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <initializer_list>

using namespace platform::controls;
using platform::db::Dataset;
using platform::db::DataSource;
using platform::db::Query;
namespace ui = platform::ui;
using namespace platform::ui::layout;

// Holds the first instance constructed and goes back to null when that instance is destroyed; a
// second window leaves it alone.
TF_Categoria_Pedido_Detalhe *F_Categoria_Pedido_Detalhe = nullptr;

namespace {

// Edits are painted with the shared colours.
void pinta(QWidget *w, QRgb c)
{
    PintaFundo(w, c);
}

// The colour is the one a control gets while it is off. Callers that leave it out get kCorMenu;
// the intermediary fields and the debit and credit species pass kCorBotao, so a new call for one
// of those has to pass it too or the colour will change with the path taken.
void habilita(std::initializer_list<QWidget *> ws, bool on, QRgb corDesligado = kCorMenu)
{
    HabilitaEPinta(ws, on, corDesligado);
}

// The check boxes of the options panel, in order: column and caption.
const char *const kOpcoes[][2] = {
    {"NECESSITA_APROVACAO", "Necessita Aprovação"},
    {"CATEGORIA_DEFAULT", "Default"},
    {"DESTACA_ICMS", "Destaca ICMS"},
    {"GERAR_CONTRATO", "Gerar Contrato"},
    {"LIVRO_FISCAL", "Incluir na escrituração de ICMS e IPI"},
    {"VENDA_DIRETA", "Venda Direta sem Movimentação de Estoque"},
    {"VENDA_CONSUMIDOR_FINAL", "Venda a Consumidor Final"},
    {"VALIDA_SUFRAMA", "Validar Suframa"},
    {"NOTA_COMPLEMENTO", "Nota Complementar"},
    {"DEDUZ_DIFERENCA_BASE_ICMS", "Deduz Diferença da Base de ICMS"},
    {"NOTA_SERVICO", "Nota Serviço"},
    {"CUPOM_FISCAL_REFERENCIADO", "Informar Cupom Fiscal Referenciado"},
    {"INCLUIR_ESC_PIS_COFINS", "Incluir na escrituração PIS/COFINS"},
    {"FATURAMENTO_ANTECIPADO", "Faturamento Antecipado"},
    {"CUPOM_FISCAL", "Cupom Fiscal"},
    {"NFE_TRANSMITIDA_FORA_SISTEMA", "NFe Transmitida Fora do Sistema"},
    {"MANIFESTO_ELETRONICO", "Manifesto Eletrônico"},
    {"DEVOLUCAO_GADO", "Devolução Gado"},
    {"BENEFICIAMENTO_EXTERNO", "Remessa Industrialização(Beneficiamento Externo)"},
    {"RETORNO_BENEF_TERCEIRO", "Retorno Beneficiamento para Terceiros"},
    {"FATURAMENTO_PRODUTO_FALTA", "Faturamento de Produto em Falta (Devolução de Cliente)"},
    {"INFORMAR_QTDE_AUX_MOV_ESTOQUE", "Informar Quantidade Auxiliar para Movimentação do Estoque"},
    {"OBRIGA_CONFERENCIA_PESAGEM", "Obrigatório conferência de Pesagem Caminhão"},
    {"VENDA_ORGAO_PUBLICO", "Venda Órgão Publico"},
    {"VENDA_EXPORTACAO_INDIRETA", "Venda Exportação Indireta"},
    {"REMESSA_ARMAZENAGEM", "Remessa para Armazenagem"},
    {"REMESSA_ARMAZENAGEM_RASTREAB", "Gerar rastreabilidade para as Etiquetas Remetidas"},
    {"CONSULTA_SIT_CLIENTE_SEFAZ", "Consultar situação cliente na SEFAZ"},
    {"INFORMAR_REF_NFE", "Informar Documentos Referenciados"},
    {"CAMPANHA_VENDA", "Campanha Venda"},
    {"UTILIZA_COTA_ESTOQUE", "Validar Cota Estoque Comercial"},
    {"NOTA_TRANSFERENCIA_ICMS", "Nota de Transferência de ICMS"},
    {"VENDA_EXPORTACAO_LOTE", "Venda Formação Lote"},
};

// Registers 54, 75, 76, 77 and 88 are not listed because each has a radio group for its type
// beside it and is laid out separately below this grid. An entry added here gets a bound check
// box, but no type group and no rule in RegistroSintegraClick.
const char *const kSintegra[][2] = {
    {"REGISTRO_50", "Registro 50 - Nota Fiscal Saída"},
    {"REGISTRO_51", "Registro 51 - Contribuinte IPI"},
    {"REGISTRO_53", "Registro 53 - Substituição Tributária"},
    {"REGISTRO_55", "Registro 55 - GNRE"},
    {"REGISTRO_60M", "Registro 60 M - Dados do ECF"},
    {"REGISTRO_60A", "Registro 60 A - Analítico do ECF"},
    {"REGISTRO_60I", "Registro 60 I - Mercadorias do ECF"},
    {"REGISTRO_61", "Registro 61 - Bilhetes e Passagens"},
    {"REGISTRO_70", "Registro 70 - Conhecimento Transporte"},
    {"REGISTRO_71", "Registro 71 - Carga Transportada"},
    {"REGISTRO_74", "Registro 74 - Inventário"},
    {"REGISTRO_85", "Registro 85 - Exportações"},
    {"REGISTRO_86", "Registro 86 - Exportações"},
};

} // namespace

namespace {

// A child table of the category, written through the update statements of its grid.
struct TabelaFilha {
    // The names go into the statement text as they stand, without quoting, so they must be plain
    // identifiers. The two lists do not own their elements: the arrays behind them live as long as
    // the namespace-scope constants that were initialised with them.
    const char *tabela;
    // Update and delete find the row by the OLD_ value of this column. It therefore belongs in the
    // inserted columns and stays out of the changed ones.
    const char *chave;
    std::initializer_list<const char *> colunas;   // inserted
    std::initializer_list<const char *> alteradas; // changed
};

// The category key is inserted but absent from the changed columns, so an update cannot move an
// adjustment to another category. DESCRICAO_ICMS, which the grid displays, is not written at all.
constexpr TabelaFilha kAjustesEfd{
    "zorva_ven.categoria_ajustes_efd",
    "ID_CATEGORIA_AJUSTES_EFD",
    {"ID_CATEGORIA_AJUSTES_EFD", "SEQUENCIAL_CATEGORIA_PEDIDO", "FINALIDADE", "UF", "CODIGO_AJUSTE_DOC_FISCAL",
     "CODIGO_AJUSTE_APURACAO", "ID_HISTORICO_ICMS"},
    {"FINALIDADE", "UF", "CODIGO_AJUSTE_DOC_FISCAL", "CODIGO_AJUSTE_APURACAO", "ID_HISTORICO_ICMS"}};
// Just the company code can change in an existing row. RAZAO_SOCIAL is shown in the grid for
// reading and does not appear in either list.
constexpr TabelaFilha kEmpresas{"zorva_ven.categoria_pedido_empresa",
                                "ID_CATEGORIA_PEDIDO_EMPRESA",
                                {"ID_CATEGORIA_PEDIDO_EMPRESA", "SEQUENCIAL_CATEGORIA_PEDIDO", "CODIGO_EMPRESA"},
                                {"CODIGO_EMPRESA"}};

// The placeholders are the table, the column list and the parameter list, the last two in the same
// order.
constexpr platform::TextConstant kInsereFilha = u"INSERT INTO %1\n  (%2)\nVALUES\n  (%3)";
// The third placeholder occurs twice, as the key column and as the tail of its OLD_ parameter, so
// one argument fills both and they cannot drift apart.
constexpr platform::TextConstant kAlteraFilha = u"UPDATE %1\n   SET %2\n WHERE %3 = :OLD_%3";
constexpr platform::TextConstant kExcluiFilha = u"DELETE FROM %1\n WHERE %2 = :OLD_%2";

// Builds both lists in one pass, so column and parameter always stand at the same position. For
// kEmpresas the result names ID_CATEGORIA_PEDIDO_EMPRESA, SEQUENCIAL_CATEGORIA_PEDIDO,
// CODIGO_EMPRESA and the values :ID_CATEGORIA_PEDIDO_EMPRESA, :SEQUENCIAL_CATEGORIA_PEDIDO,
// :CODIGO_EMPRESA.
QString insereFilha(const TabelaFilha &t)
{
    QStringList colunas, valores;
    for (const char *c : t.colunas) {
        colunas << QString::fromLatin1(c);
        valores << u':' + QString::fromLatin1(c);
    }
    // The three texts are passed in a single arg call, which replaces the placeholders together;
    // with chained calls a percent sign and digit inside one text could be taken for a later
    // placeholder.
    return QString(kInsereFilha)
        .arg(QString::fromLatin1(t.tabela), colunas.join(QStringLiteral(", ")), valores.join(QStringLiteral(", ")));
}

// Turns every changed column into "COLUMN = :COLUMN". For kEmpresas this gives SET CODIGO_EMPRESA
// = :CODIGO_EMPRESA and WHERE ID_CATEGORIA_PEDIDO_EMPRESA = :OLD_ID_CATEGORIA_PEDIDO_EMPRESA. An
// empty list of changed columns would leave SET with nothing after it, so a child table needs at
// least one.
QString alteraFilha(const TabelaFilha &t)
{
    QStringList atribuicoes;
    for (const char *c : t.alteradas)
        atribuicoes << QString::fromLatin1(c) + QStringLiteral(" = :") + QString::fromLatin1(c);
    return QString(kAlteraFilha)
        .arg(QString::fromLatin1(t.tabela), atribuicoes.join(QStringLiteral(",\n       ")),
             QString::fromLatin1(t.chave));
}

// Deletes by the key alone, again through its OLD_ value, so the other columns of the row play no
// part in finding it.
QString excluiFilha(const TabelaFilha &t)
{
    return QString(kExcluiFilha).arg(QString::fromLatin1(t.tabela), QString::fromLatin1(t.chave));
}

} // namespace

// The third column joins code and description for the drop-down, so code 99 appears as "99-"
// followed by its description. The code alone is what the category stores, and sorting follows the
// code, not the text.
QString TF_Categoria_Pedido_Detalhe::SqlMeioPagamento()
{
    return QStringLiteral("SELECT codigo, descricao, codigo || '-' || descricao AS codigo_descricao\n"
                          "  FROM zorva_fin.v_meio_pagamento_nfe\n ORDER BY codigo");
}

TF_Categoria_Pedido_Detalhe::TF_Categoria_Pedido_Detalhe(QWidget *AOwner)
    : TF_DetailGrid2(AOwner, QStringLiteral("F_Categoria_Pedido_Detalhe"))
{
    setCaption(QStringLiteral("Detalhes Categoria Pedido"));
    // Only the first instance registers itself; this must stay paired with the test in the
    // destructor.
    if (!F_Categoria_Pedido_Detalhe)
        F_Categoria_Pedido_Detalhe = this;
    // The record comes from the list that owns this window; if the owner is of another type, the
    // global list is used instead. With neither, ds stays null and the check boxes are created
    // without a binding.
    auto *lista = qobject_cast<TF_Categoria_Pedido *>(AOwner);
    if (!lista)
        lista = F_Categoria_Pedido;
    DataSource *ds = lista ? lista->DS_Categoria_Pedido : nullptr;

    Q_MeioPagamento = new Query(this);
    Q_MeioPagamento->setObjectName(QStringLiteral("Q_MeioPagamento"));
    // The query gets its text here but stays closed until FormShow opens it, so each showing reads
    // the current rows.
    Q_MeioPagamento->setSql(SqlMeioPagamento());
    DS_MeioPagamento = new DataSource(this);
    DS_MeioPagamento->setDataSet(Q_MeioPagamento);

    auto liga = [ds](const char *campo) { return construcao_detalhe::Liga(ds, campo); };
    // Creates a check box named after its column with a CB_ prefix and files it in m_caixas under
    // the column name, which is how the rules below ask for it through Caixa. The column is
    // captured as a bare pointer and read when the widget is built, so callers must pass text that
    // outlives that moment, such as a literal.
    auto caixa = [this, ds](const char *campo, const char *rotulo) {
        return make<DBCheckBox>(QStringLiteral("CB_") + QString::fromLatin1(campo), text(QString::fromUtf8(rotulo)),
                                [this, ds, campo](DBCheckBox *w) {
                                    m_caixas.insert(QString::fromLatin1(campo), w);
                                    if (ds)
                                        w->bind(ds, QString::fromLatin1(campo));
                                });
    };
    auto codigo = [ds](CampoCodigo &c, const char *nome, const char *rotulo, const char *campo, const char *campoNome) {
        return LinhaCampoCodigo(c, nome, QString::fromUtf8(rotulo), ds, campo, campoNome);
    };
    // Captions and stored values are paired by position, so both lists must keep the same length
    // and order. In RG_Operacao the fourth caption, "Devolução", goes with the fourth value, "D",
    // which RG_OperacaoClick tests. The value is not the position: in RG_TituloReceber the third
    // caption, "Indiferente", stores "0".
    auto radio = [](const QStringList &itens, const QStringList &valores, int colunas) {
        return [itens, valores, colunas](DBRadioGroup *g) {
            g->setItems(itens);
            g->setValues(valores);
            g->setColumns(colunas);
        };
    };
    // Wraps the panel's own factory in one that first builds the panel and then fills it with a
    // grid of check boxes, row by row. The table is captured by reference, so it must still exist
    // when the factory runs; both tables used are namespace constants.
    auto caixasEmGrade = [&caixa](QWidget *&painel, const char *nome, auto &lista, int colunas) {
        Item item = make(painel, QString::fromLatin1(nome));
        item.make = [fazer = item.make, &lista, colunas, caixa](QWidget *parent) {
            QWidget *w = fazer(parent);
            auto *g = new QGridLayout(w);
            int i = 0;
            for (const auto &c : lista) {
                // Division gives the row and remainder the column. With three columns
                // VENDA_DIRETA, at index 5, lands in row 1, column 2, both counted from zero.
                // Inserting an entry in the table therefore shifts all the boxes after it.
                g->addWidget(caixa(c[0], c[1]).make(w), i / colunas, i % colunas);
                ++i;
            }
            return w;
        };
        return item;
    };
    // A local variable is enough because nothing outside this constructor refers to the Sintegra
    // panel. Panel_Opcoes, by contrast, is a member, since TravaEdicaoOuInsercao disables it as a
    // whole.
    QWidget *Panel_Sintegra = nullptr;

    // This expression describes the window as items that carry factories, and a factory needs a
    // parent widget, which attachTo supplies at the end. Code that uses the widget members, the
    // parts of a code field or Caixa must therefore come after the whole expression. Each bound
    // control takes its column name from here, and a check box's column name is also the key by
    // which the rules find it.
    Column{
        margins(6, 6, 6, 6),
        panel(
            make(Panel_Cabecalho, "Panel_Cabecalho"),
            Column{
                noMargins(),
                Row{noMargins(), make<QLabel>("Label_Codigo", text(QStringLiteral("Código")), fixedWidth(120)),
                    make(DBText_Codigo, "DBText_Codigo", liga("SEQUENCIAL_CATEGORIA_PEDIDO"), fixedWidth(90)),
                    stretch(), caixa("ATIVA", "Ativa")},
                Row{noMargins(), make<QLabel>("Label_Descricao", text(QStringLiteral("Descrição")), fixedWidth(120)),
                    grow(make(DBEdit_Descricao, "DBEdit_Descricao", liga("DESCRICAO")))},
                codigo(Empenho, "Empenho", "Empenho", "CODIGO_EMPENHO", "DESCRICAO_EMPENHO"),
                codigo(ObjetoCusto, "ObjetoCusto", "Objeto de Custo", "CODIGO_OBJETO_CUSTO", "DESCRICAO_OBJETO_CUSTO"),
                codigo(Historico, "Historico", "Histórico Contábil", "CODIGO_HISTORICO", "DESCRICAO_HISTORICO"),
                codigo(TipoMovimentacao, "TipoMovimentacao", "Tipo Movimentação", "CODIGO_TIPO_MOVIMENTACAO",
                       "DESCRICAO_MOVIMENTACAO")}),
        grow(tabs(
            make(PageControl1, "PageControl1"),
            {
                {QStringLiteral("Geral"),
                 panel(
                     make<QWidget>("TabSheet_Geral"),
                     Column{
                         Row{panel(make(GroupBox_LimiteCredito, "GroupBox_LimiteCredito",
                                        title(QStringLiteral("Limite Crédito"))),
                                   Column{caixa("BLOQUEIO_POR_LIMITE", "Bloqueio por Limite"),
                                          Row{make<QLabel>("Label_Tolerancia", text(QStringLiteral("Tolerância"))),
                                              make(DBEdit_Tolerancia, "DBEdit_Tolerancia", liga("TOLERANCIA"),
                                                   fixedWidth(70)),
                                              make<QLabel>("Label_Percentual", text(QStringLiteral("%"))), stretch()}}),
                             panel(make(GroupBox_Frete, "GroupBox_Frete", title(QStringLiteral("Frete"))),
                                   Column{caixa("CALCULA_FRETE", "Inclui Frete Item Nota"),
                                          caixa("FRETE_VALOR_FIXO", "Calcula Frete Valor Fixo"),
                                          caixa("CALCULA_ICMS_SOBRE_FRETE", "Calcula ICMS sobre o Frete")})},
                         Row{make(RG_Operacao, "RG_Operacao", title(QStringLiteral("Operação")), liga("OPERACAO"),
                                  radio({QStringLiteral("Venda"), QStringLiteral("Bonificação"),
                                         QStringLiteral("Troca"), QStringLiteral("Devolução"),
                                         QStringLiteral("Transferência "), QStringLiteral("Outras operações")},
                                        {"V", "B", "T", "D", "R", "O"}, 1)),
                             make(RG_SubOperacao, "RG_SubOperacao", title(QStringLiteral("Sub-Operação")),
                                  liga("SUB_OPERACAO"),
                                  radio({QStringLiteral("Receitas de Vendas de Bens e Serviços"),
                                         QStringLiteral("Receitas de Vendas de Bens Ativo Permanente"),
                                         QStringLiteral("Demais Receitas"), QStringLiteral("Receitas de Exportação")},
                                        {"VBS", "VAP", "DR", "EXP"}, 1))},
                         make(RG_PermitePedidoSemLeitor, "RG_PermitePedidoSemLeitor",
                              title(QStringLiteral("Permite Digitação de Pedido Sem Leitor")),
                              liga("PERMITE_PEDIDO_SEM_LEITOR"),
                              radio({QStringLiteral("Permite"), QStringLiteral("Não Permite"),
                                     QStringLiteral("Depende do Produto")},
                                    {"S", "N", "P"}, 3)),
                         stretch()})},
                {QStringLiteral("Faturamento"),
                 panel(
                     make<QWidget>("TabSheet_Faturamento"),
                     Row{Column{
                             caixa("GERA_DOC_SEM_VALIDADE_FISCAL", "Documento Manual"),
                             panel(
                                 make(GroupBox_NotaFiscal, "GroupBox_NotaFiscal", title(QStringLiteral("Nota Fiscal"))),
                                 Column{Row{make<QLabel>("Label_Serie", text(QStringLiteral("Série"))),
                                            make(DBEdit_Serie, "DBEdit_Serie", liga("SERIE"), fixedWidth(50)),
                                            make<QLabel>("Label_Especie", text(QStringLiteral("Espécie"))),
                                            make(DBEdit_Especie, "DBEdit_Especie", liga("ESPECIE"), fixedWidth(60)),
                                            stretch()},
                                        codigo(EspecieTitulo, "EspecieTitulo", "Espécie Título",
                                               "SEQUENCIAL_ESPECIE_TITULO", "DESCRICAO_ESPECIE_TITULO")}),
                             make(RG_VencimentoNota, "RG_VencimentoNota",
                                  title(QStringLiteral("Vencimento Nota Fiscal")), liga("VENCIMENTO_NOTA"),
                                  radio({QStringLiteral("Data Vencimento"), QStringLiteral("\"C/ Apresentação\"")},
                                        {"V", "A"}, 2)),
                             panel(make(GroupBox_SerieEspecifica, "GroupBox_SerieEspecifica"),
                                   Row{caixa("UTILIZA_SERIE_ESPECIFICA", "Documentos com Série Especifica"),
                                       make(Label_SerieEspecifica, "Label_SerieEspecifica",
                                            text(QStringLiteral("Série"))),
                                       make(DBEdit_SerieEspecifica, "DBEdit_SerieEspecifica", liga("SERIE_ESPECIFICA"),
                                            fixedWidth(50), [](DBEdit *e) { e->setCharCase(CharCase::UpperCase); }),
                                       make(Label_EspecieEspecifica, "Label_EspecieEspecifica",
                                            text(QStringLiteral("Espécie"))),
                                       make(DBEdit_EspecieEspecifica, "DBEdit_EspecieEspecifica",
                                            liga("ESPECIE_ESPECIFICA"), fixedWidth(60),
                                            [](DBEdit *e) { e->setCharCase(CharCase::UpperCase); }),
                                       stretch()}),
                             panel(
                                 make(GroupBox_NotaManual, "GroupBox_NotaManual", title(QStringLiteral("Nota Manual"))),
                                 Column{caixa("PERMITE_NOTA_AVULSA", "Permite Impressão de Nota Manual"),
                                        caixa("LANCAR_ITEM_VALOR_TOTAL", "Lançamento de Item pelo Valor Total")}),
                             caixa("CONTROLE_PATRIMONIAL", "Controle Patrimonial"),
                             make(RG_OperacaoControlePatrimonial, "RG_OperacaoControlePatrimonial",
                                  liga("OPERACAO_CONTROLE_PATRIMONIAL"),
                                  radio({QStringLiteral("Baixa"), QStringLiteral("Transferência"),
                                         QStringLiteral("Remessa Conserto")},
                                        {"B", "T", "R"}, 3)),
                             make(RG_TituloReceber, "RG_TituloReceber", title(QStringLiteral("Título Receber")),
                                  liga("OBRIGATORIO_TITULO_RECEBER"),
                                  radio({QStringLiteral("Obrigatório"), QStringLiteral("Não permitido lançamento"),
                                         QStringLiteral("Indiferente")},
                                        {"1", "2", "0"}, 3)),
                             stretch()},
                         Column{
                             caixa("NOTA_SERVICO_ELETRONICA", "Nota Fiscal de Serviço Eletrônica"),
                             caixa("INFORMAR_OS_TERCEIRO", "Informar Ordem de Serviço de Terceiro"),
                             caixa("NFE_PRODUTOR_RURAL", "NF-e de Produtor Rural"),
                             caixa("NFE_ESTORNO",
                                   "NF-e de Estorno (Opção permitida somente para Categorias de Devolução)"),
                             panel(make(GroupBox_Refaturamento, "GroupBox_Refaturamento"),
                                   Column{caixa("REFATURAMENTO", "Refaturamento"),
                                          codigo(AlmoxarifadoRefaturamento, "AlmoxarifadoRefaturamento",
                                                 "Almoxarifado Saída", "ALMOXARIFADO_REFATURAMENTO",
                                                 "NOME_ALMOXARIFADO_SAIDA")}),
                             panel(make(Panel_Remessa, "Panel_Remessa"),
                                   Column{noMargins(),
                                          caixa("GERAR_NOTA_REMESSA",
                                                "Gerar Nota Fiscal de Remessa por conta e ordem de terceiros"),
                                          codigo(CategoriaRemessa, "CategoriaRemessa", "Categoria Remessa",
                                                 "CATEGORIA_NOTA_REMESSA", "DESCRICAO_CATEGORIA_REMESSA")}),
                             caixa("GERA_CONTA_CORRENTE_ENTIDADE", "Gerar Débito Conta Corrente Entidade (Cliente) "),
                             codigo(EspecieDebito, "EspecieDebito", "Espécie Débito", "CODIGO_ESPECIE_DEBITO",
                                    "NOME_ESPECIE_DEBITO"),
                             codigo(EspecieCredito, "EspecieCredito", "Espécie Estorno", "CODIGO_ESPECIE_CREDITO",
                                    "NOME_ESPECIE_CREDITO"),
                             stretch()}})},
                {QStringLiteral("Opções"),
                 panel(make<QWidget>("TabSheet_Opcoes"),
                       Column{caixasEmGrade(Panel_Opcoes, "Panel_Opcoes", kOpcoes, 3),
                              Row{Column{caixa("GERA_CONSISTENCIA_ENTRADA", "Gera Consistência na entrada de Produtos"),
                                         panel(make(GroupBox_ConsistenciaProduto, "GroupBox_ConsistenciaProduto"),
                                               Column{caixa("CONSISTENCIA_ENTRADA_PROD_NF",
                                                            "Gera Consistência com o produto da nota Fiscal para os "
                                                            "casos de Produto com um único item na Composição")})},
                                  panel(make(GroupBox_Layout, "GroupBox_Layout", title(QStringLiteral("Faturamento"))),
                                        Column{codigo(Layout, "Layout", "Layout Impressão", "ID_LAYOUT_NOTA_FISCAL",
                                                      "DESC_LAYOUT_NOTA_FISCAL"),
                                               caixa("UTILIZA_NUMERACAO_NF_RESERVADA",
                                                     "Utilizar Numeração Reservada da Nota Fiscal")})},
                              panel(make(GroupBox_AlmoxarifadoSaida, "GroupBox_AlmoxarifadoSaida",
                                         title(QStringLiteral("Almoxarifado Saída"))),
                                    Column{codigo(Almoxarifado, "Almoxarifado", "Almoxarifado", "CODIGO_ALMOXARIFADO",
                                                  "NOME_ALMOXARIFADO_SL"),
                                           // bound crosswise: the stored data and its readers depend on it
                                           Row{caixa("ALMOXARIFADO_EXP_CARNE_OSSO", "Para Pedidos Sem Leitor"),
                                               caixa("ALMOXARIFADO_SEM_LEITOR",
                                                     "Para Expedição de Carne Com Osso sem Leitura de Etiqueta ")}}),
                              stretch()})},
                {QStringLiteral("Sintegra"),
                 panel(
                     make<QWidget>("TabSheet_Sintegra"),
                     Column{caixasEmGrade(Panel_Sintegra, "Panel_Sintegra", kSintegra, 3),
                            Cells{caixa("REGISTRO_54", "Registro 54 - Produtos"),
                                  make(RG_TipoRegistro54, "RG_TipoRegistro54", liga("TIPO_REGISTRO_54"),
                                       radio({QStringLiteral("Item"), QStringLiteral("Complemento")}, {"I", "C"}, 2)),
                                  br(), caixa("REGISTRO_75", "Registro 75 - Descrição do Produto"),
                                  make(RG_TipoRegistro75, "RG_TipoRegistro75", liga("TIPO_REGISTRO_75"),
                                       radio({QStringLiteral("Item"), QStringLiteral("Complemento")}, {"I", "C"}, 2)),
                                  br(), caixa("REGISTRO_76", "Registro 76 - Comunicação / Telecomunicação"),
                                  make(RG_TipoRegistro76, "RG_TipoRegistro76", liga("TIPO_REGISTRO_76"),
                                       radio({QStringLiteral("Comunicação"), QStringLiteral("Telecomunicação")},
                                             {"0", "1"}, 2)),
                                  br(), caixa("REGISTRO_77", "Registro 77 - Comunicação / Telecomunicação"),
                                  make(RG_TipoRegistro77, "RG_TipoRegistro77", liga("TIPO_REGISTRO_77"),
                                       radio({QStringLiteral("Comunicação"), QStringLiteral("Telecomunicação")},
                                             {"0", "1"}, 2)),
                                  br(), caixa("REGISTRO_88", "Registro 88 - Entrada"),
                                  make(RG_TipoRegistro88, "RG_TipoRegistro88", liga("TIPO_REGISTRO_88"),
                                       radio({QStringLiteral("Item"), QStringLiteral("Complemento")}, {"I", "C"}, 2))},
                            stretch()})},
                {QStringLiteral("Fiscal"),
                 panel(
                     make<QWidget>("TabSheet_Fiscal"),
                     Column{grow(tabs(
                         make(PageControl_Fiscal, "PageControl_Fiscal"),
                         {{QStringLiteral("EFD"),
                           panel(make<QWidget>("TabSheet_EFD"),
                                 Column{codigo(ModeloDocumento, "ModeloDocumento", "Modelo Documento",
                                               "CODIGO_MODELO_DOCUMENTO", "DESCRICAO_MODELO_DOCUMENTO"),
                                        caixa("EFD_REGISTROC114", "Registro C114: Cupom Fiscal Referenciado"),
                                        stretch()})},
                          {QStringLiteral("Apuração ICMS/IPI"),
                           panel(make<QWidget>("TabSheet_Apuracao"),
                                 Column{caixa("GERA_ESTORNO_DEB_IND_DEVOLUCAO",
                                              "Gera Estorno de Débitos Indevidos para Devoluções de Entrada"),
                                        grow(panel(
                                            make(GroupBox_AjustesUF, "GroupBox_AjustesUF",
                                                 title(QStringLiteral("Tabela de Ajustes por UF"))),
                                            Row{grow(make(cxGridAjustes, "cxGridAjustes")),
                                                Column{make(B_IncluiAjuste, "B_IncluiAjuste", text(QStringLiteral("+")),
                                                            tooltip(QStringLiteral("Incluir Tabela de Ajuste por UF"))),
                                                       make(B_ExcluiAjuste, "B_ExcluiAjuste", text(QStringLiteral("-")),
                                                            tooltip(QStringLiteral("Exclui Tabela de Ajuste por UF")),
                                                            disabled()),
                                                       stretch()}}))})}}))})},
                {QStringLiteral("NF-e"),
                 panel(
                     make<QWidget>("TabSheet_NFe"),
                     Column{Row{make<QLabel>("Label_MeioPagamento", text(QStringLiteral("Meio Pagamento Sefaz")),
                                             fixedWidth(185)),
                                grow(make(DBLookupComboBox_MeioPagamento, "DBLookupComboBox_MeioPagamento",
                                          liga("MEIO_PAGAMENTO_SEFAZ")))},
                            Row{make<QLabel>("Label_DescMeioPagamento",
                                             text(QStringLiteral("Descrição Meio Pagamento")), fixedWidth(185)),
                                grow(make(DBEdit_DescMeioPagamento, "DBEdit_DescMeioPagamento",
                                          liga("DESC_MEIO_PAGAMENTO_SEFAZ"),
                                          [](DBEdit *e) { e->setCharCase(CharCase::UpperCase); }))},
                            caixa("UTILIZA_INTERMEDIADOR", "Possui Intermediador da Transação/Marketplace"),
                            Row{make<QLabel>("Label_CnpjIntermediador", text(QStringLiteral("CNPJ")), fixedWidth(185)),
                                make(DBEdit_CnpjIntermediador, "DBEdit_CnpjIntermediador", liga("CNPJ_INTERMEDIADOR"),
                                     fixedWidth(160)),
                                stretch()},
                            Row{make<QLabel>("Label_IdentificacaoPerfil",
                                             text(QStringLiteral("Identificação do Perfil")), fixedWidth(185)),
                                grow(make(DBEdit_IdentificacaoPerfil, "DBEdit_IdentificacaoPerfil",
                                          liga("IDENTIFICACAO_PERFIL")))},
                            stretch()})},
                {QStringLiteral("Empresas Permitidas"),
                 panel(make<QWidget>("TabSheet_Empresas"),
                       Column{caixa("PERMISSAO_EMPRESA", "Controlar Permissão por Empresa"),
                              grow(Row{grow(make(cxGridEmpresas, "cxGridEmpresas")),
                                       Column{make(B_IncluiEmpresa, "B_IncluiEmpresa", text(QStringLiteral("+")),
                                                   tooltip(QStringLiteral("Inclui Empresa"))),
                                              make(B_ExcluiEmpresa, "B_ExcluiEmpresa", text(QStringLiteral("-")),
                                                   tooltip(QStringLiteral("Exclui Empresa"))),
                                              stretch()}})})},
            })),
    }
        .attachTo(ClientArea);

    // These two members point at the parts of the ObjetoCusto code field, so HabilitaObjetoCusto
    // acts on the same controls that TravaEdicaoOuInsercao locks. They can be set only now, when
    // the layout has created the controls.
    DBEdit_ObjetoCusto = ObjetoCusto.Codigo;
    SpeedButton_ObjetoCusto = ObjetoCusto.Busca;
    Caixa(QStringLiteral("NFE_ESTORNO"))
        ->setToolTip(QStringLiteral("Opção Permitida apenas para categoria devolução."));
    Caixa(QStringLiteral("CONSULTA_SIT_CLIENTE_SEFAZ"))
        ->setToolTip(
            QStringLiteral("Este flag marcado indica que para esta categoria será realizado a consulta da Situação do "
                           "cliente na SEFAZ na Digitação do Pedido, caso essa funcionalidade esteja ativada"));
    // This column stores the letters S and N, whereas the flags the rules reset are written as the
    // number 0. Marca, which writes integers, is therefore not the way to change it.
    Caixa(QStringLiteral("NECESSITA_APROVACAO"))->setValueChecked(QStringLiteral("S"));
    Caixa(QStringLiteral("NECESSITA_APROVACAO"))->setValueUnchecked(QStringLiteral("N"));
    // The list shows the joined text while the key, and so the stored value, is the bare code.
    // MeioPagamentoClick depends on this when it compares the key with "99".
    DBLookupComboBox_MeioPagamento->setListSource(DS_MeioPagamento);
    DBLookupComboBox_MeioPagamento->setKeyField(QStringLiteral("CODIGO"));
    DBLookupComboBox_MeioPagamento->setListField(QStringLiteral("CODIGO_DESCRICAO"));
    // Drawn narrow enough that, grown for a screen font with digits 8 pixels wide, it still fits a
    // screen 1280 pixels wide.
    defineTamanhoCliente(950, 600);

    // Child rows: adjustments per UF with their purposes, and the allowed companies.
    Qr_Finalidade = new Query(this);
    Qr_Finalidade->setObjectName(QStringLiteral("Qr_Finalidade"));
    Qr_Finalidade->setSql(SqlFinalidade());
    DS_Finalidade = new DataSource(this);
    DS_Finalidade->setDataSet(Qr_Finalidade);
    // Builds the query, update statements and data source of one child table and hands them back
    // through the reference parameters. Both child tables pass through here, so they get the same
    // set-up and differ in names, select text and TabelaFilha alone. The queries are not opened
    // here, because their key parameter is known only at showing.
    auto filhos = [this](Query *&q, platform::db::UpdateSQL *&upd, DataSource *&ds, const char *nome,
                         const char *nomeUpd, const QString &sql, const TabelaFilha &tabela) {
        q = new Query(this);
        q->setObjectName(QString::fromLatin1(nome));
        q->setSql(sql);
        // Rows posted in the grid are held by the dataset and reach the table through the three
        // statements assigned below, so all three have to match the columns that the select
        // returns.
        q->setCachedUpdates(true);
        upd = new platform::db::UpdateSQL(this);
        upd->setObjectName(QString::fromLatin1(nomeUpd));
        upd->insertSql = QStringList{insereFilha(tabela)};
        upd->modifySql = QStringList{alteraFilha(tabela)};
        upd->deleteSql = QStringList{excluiFilha(tabela)};
        q->setUpdateObject(upd);
        ds = new DataSource(this);
        ds->setDataSet(q);
    };
    filhos(Qr_Categoria_Ajustes_efd, Upd_Categoria_Ajustes_efd, DS_Categoria_Ajustes_efd, "Qr_Categoria_Ajustes_efd",
           "Upd_Categoria_Ajustes_efd", SqlAjustes(), kAjustesEfd);
    filhos(Q_CategoriaPedidoEmpresa, Upd_CategoriaPedidoEmpresa, DS_CategoriaPedidoEmpresa, "Q_CategoriaPedidoEmpresa",
           "Upd_CategoriaPedidoEmpresa", SqlEmpresas(), kEmpresas);

    cxGridAjustes->setDataSource(DS_Categoria_Ajustes_efd);
    cxGridAjustes->cellNavigation = CellNavigation::ToNextRow;
    // The grid itself neither appends nor deletes rows; that goes through the + and - buttons
    // beside it, whose handlers are connected further down.
    cxGridAjustes->allowInsert = false;
    cxGridAjustes->allowDelete = false;
    DBGridColumn *finalidade =
        cxGridAjustes->addColumn(QStringLiteral("FINALIDADE"), QStringLiteral("Finalidade"), 190);
    // The cell stores CODIGO_FINALIDADE and displays the matching description, so it needs
    // DS_Finalidade open. FormShow opens that query before the adjustments for this reason.
    finalidade->editor = ColumnEditor::Lookup;
    finalidade->lookupSource = DS_Finalidade;
    finalidade->lookupKeyField = QStringLiteral("CODIGO_FINALIDADE");
    finalidade->lookupListField = QStringLiteral("DESCRICAO_FINALIDADE");
    DBGridColumn *uf = cxGridAjustes->addColumn(QStringLiteral("UF"), QStringLiteral("UF"), 40);
    // The UF can be neither typed nor reached with the cursor, so moving through the cells goes
    // from the purpose straight to the adjustment codes. It is still among the columns that the
    // statements write.
    uf->readOnly = true;
    uf->focusable = false;
    cxGridAjustes->addColumn(QStringLiteral("CODIGO_AJUSTE_DOC_FISCAL"), QStringLiteral("Código Ajuste Doc. Fiscal"),
                             150);
    cxGridAjustes->addColumn(QStringLiteral("CODIGO_AJUSTE_APURACAO"), QStringLiteral("Código Ajuste Apuração ICMS"),
                             170);
    DBGridColumn *historico =
        cxGridAjustes->addColumn(QStringLiteral("ID_HISTORICO_ICMS"), QStringLiteral("Código"), 70);
    // The code may be chosen through the button or typed, and a typed value passes through
    // onValidate, which receives it by reference and so can alter it. The description in the next
    // column is read-only and is not part of the update statements.
    historico->editor = ColumnEditor::Button;
    historico->onButtonClick = [this](DBGridColumn &) { cxGridAjustesHistoricoButtonClick(); };
    historico->onValidate = [this](DBGridColumn &, QVariant &v) { cxGridAjustesHistoricoValidate(v); };
    cxGridAjustes->addColumn(QStringLiteral("DESCRICAO_ICMS"), QStringLiteral("Histórico ICMS"), 260)->readOnly = true;

    cxGridEmpresas->setDataSource(DS_CategoriaPedidoEmpresa);
    cxGridEmpresas->cellNavigation = CellNavigation::ToNextRow;
    // Adding and removing companies goes through the buttons or the context menu, both of which
    // PermissaoEmpresaClick switches off together. Enabling insertion in the grid would open a way
    // round that rule.
    cxGridEmpresas->allowInsert = false;
    cxGridEmpresas->allowDelete = false;
    DBGridColumn *empresa = cxGridEmpresas->addColumn(QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("Código"), 70);
    // Same arrangement as the history code above: button for the search, onValidate for a typed
    // code, and a read-only name that is not saved.
    empresa->editor = ColumnEditor::Button;
    empresa->onButtonClick = [this](DBGridColumn &) { cxGridEmpresasCodigoButtonClick(); };
    empresa->onValidate = [this](DBGridColumn &, QVariant &v) { cxGridEmpresasCodigoValidate(v); };
    cxGridEmpresas->addColumn(QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("Empresa"), 400)->readOnly = true;
    PopupMenu2->attachTo(cxGridEmpresas);
    // The shared menu's modify entry has no use here, because the only editable value of a row is
    // its code, which is edited in the cell.
    Modifica1->setVisible(false);

    // The handlers are connected before either child query is first opened in FormShow; the key
    // parameter is supplied in beforeOpen, so an earlier opening would run without it.
    Qr_Categoria_Ajustes_efd->beforeOpen = [this](Dataset &d) { Qr_Categoria_Ajustes_efdBeforeOpen(d); };
    Qr_Categoria_Ajustes_efd->afterOpen = [this](Dataset &d) { Qr_Categoria_Ajustes_efdAfterOpen(d); };
    Qr_Categoria_Ajustes_efd->afterInsert = [this](Dataset &d) { Qr_Categoria_Ajustes_efdAfterInsert(d); };
    Qr_Categoria_Ajustes_efd->beforePost = [this](Dataset &d) { Qr_Categoria_Ajustes_efdBeforePost(d); };
    Qr_Categoria_Ajustes_efd->afterPost = [this](Dataset &d) { Qr_Categoria_Ajustes_efdAfterPost(d); };
    Qr_Categoria_Ajustes_efd->afterDelete = [this](Dataset &d) { Qr_Categoria_Ajustes_efdAfterDelete(d); };
    Q_CategoriaPedidoEmpresa->beforeOpen = [this](Dataset &) {
        // The key is read anew at every opening, so closing and reopening the query is enough to
        // move it to the category now being edited.
        Q_CategoriaPedidoEmpresa->paramByName(QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO")).setValue(ChaveCategoria());
    };
    Q_CategoriaPedidoEmpresa->afterInsert = [this](Dataset &d) { Q_CategoriaPedidoEmpresaAfterInsert(d); };
    Q_CategoriaPedidoEmpresa->afterPost = [this](Dataset &d) { Q_CategoriaPedidoEmpresaAfterPost(d); };
    Q_CategoriaPedidoEmpresa->afterDelete = [this](Dataset &d) { Q_CategoriaPedidoEmpresaAfterDelete(d); };
    B_IncluiAjuste->onClick = [this](QObject *s) { B_IncluiAjusteClick(s); };
    B_ExcluiAjuste->onClick = [this](QObject *s) { B_ExcluiAjusteClick(s); };
    B_IncluiEmpresa->onClick = [this](QObject *s) { B_IncluiEmpresaClick(s); };
    B_ExcluiEmpresa->onClick = [this](QObject *s) { B_ExcluiEmpresaClick(s); };
    Adiciona1->onClick = [this](QObject *s) { Adiciona1Click(s); };
    Exclui1->onClick = [this](QObject *s) { Exclui1Click(s); };

    // Code fields: search button, F3 in the edit (on the header only while the button is
    // enabled) and the check when the edit is left.
    using Handler = void (TF_Categoria_Pedido_Detalhe::*)(QObject *);
    // One row per code field, with its search and exit handlers as member pointers so that a
    // single loop can connect them all. The flag cabecalho marks the four fields of the header
    // panel, for which F3 depends on the search button being enabled.
    struct Codigo {
        CampoCodigo *campo;
        Handler busca, saida;
        bool cabecalho;
    };
    using T = TF_Categoria_Pedido_Detalhe;
    for (const Codigo &c :
         {Codigo{&Empenho, &T::SpeedButton_EmpenhoClick, &T::DBEdit_EmpenhoExit, true},
          Codigo{&ObjetoCusto, &T::SpeedButton_ObjetoCustoClick, &T::DBEdit_ObjetoCustoExit, true},
          Codigo{&Historico, &T::SpeedButton_HistoricoClick, &T::DBEdit_HistoricoExit, true},
          Codigo{&TipoMovimentacao, &T::SpeedButton_TipoMovimentacaoClick, &T::DBEdit_TipoMovimentacaoExit, true},
          Codigo{&EspecieTitulo, &T::SpeedButton_EspecieTituloClick, &T::DBEdit_EspecieTituloExit, false},
          Codigo{&AlmoxarifadoRefaturamento, &T::SpeedButton_AlmoxarifadoRefaturamentoClick,
                 &T::DBEdit_AlmoxarifadoRefaturamentoExit, false},
          Codigo{&CategoriaRemessa, &T::SpeedButton_CategoriaRemessaClick, &T::DBEdit_CategoriaRemessaExit, false},
          Codigo{&EspecieDebito, &T::SpeedButton_EspecieDebitoClick, &T::DBEdit_EspecieDebitoExit, false},
          Codigo{&EspecieCredito, &T::SpeedButton_EspecieCreditoClick, &T::DBEdit_EspecieCreditoExit, false},
          Codigo{&Layout, &T::SpeedButton_LayoutClick, &T::DBEdit_LayoutExit, false},
          Codigo{&Almoxarifado, &T::SpeedButton_AlmoxarifadoClick, &T::DBEdit_AlmoxarifadoExit, false},
          Codigo{&ModeloDocumento, &T::SpeedButton_ModeloDocumentoClick, &T::DBEdit_ModeloDocumentoExit, false}}) {
        // The lambdas copy the member pointer out of c rather than keeping a reference, because c
        // is an element of a temporary list that ends with the loop while the handlers go on
        // living with the window. The field itself is a member, so its address stays valid.
        LigaCampoCodigo(
            *c.campo, [this, f = c.busca](QObject *s) { (this->*f)(s); },
            [this, f = c.saida](QObject *s) { (this->*f)(s); }, c.cabecalho);
    }

    // Enabling rules.
    RG_Operacao->onChange = [this](QObject *) { RG_OperacaoClick(); };
    // Leaving the operation takes the user on to the sub-operation, which is visible for "V" and
    // hidden by RG_OperacaoClick for the other values; in those cases the focus follows its normal
    // course.
    RG_Operacao->onExit = [this](QObject *) {
        if (RG_SubOperacao->isVisible())
            FocaControle(RG_SubOperacao);
    };
    // Attaches a rule to the check box of a column. The name must match one used in the layout.
    // FormShow and TravaEdicaoOuInsercao also call several of these rules directly, so a rule has
    // to give a correct result when nothing has just been clicked.
    auto regra = [this](const char *coluna, void (TF_Categoria_Pedido_Detalhe::*f)()) {
        Caixa(QString::fromLatin1(coluna))->onChange = [this, f](QObject *) { (this->*f)(); };
    };
    regra("FRETE_VALOR_FIXO", &TF_Categoria_Pedido_Detalhe::FreteValorFixoClick);
    regra("CONTROLE_PATRIMONIAL", &TF_Categoria_Pedido_Detalhe::ControlePatrimonialClick);
    regra("GERA_DOC_SEM_VALIDADE_FISCAL", &TF_Categoria_Pedido_Detalhe::DocumentoManualClick);
    regra("UTILIZA_SERIE_ESPECIFICA", &TF_Categoria_Pedido_Detalhe::SerieEspecificaClick);
    regra("REFATURAMENTO", &TF_Categoria_Pedido_Detalhe::RefaturamentoClick);
    regra("GERAR_NOTA_REMESSA", &TF_Categoria_Pedido_Detalhe::GerarNotaRemessaClick);
    regra("GERA_CONTA_CORRENTE_ENTIDADE", &TF_Categoria_Pedido_Detalhe::ContaCorrenteEntidadeClick);
    regra("DEVOLUCAO_GADO", &TF_Categoria_Pedido_Detalhe::DevolucaoGadoClick);
    regra("VENDA_EXPORTACAO_LOTE", &TF_Categoria_Pedido_Detalhe::VendaFormacaoLoteClick);
    regra("GERA_CONSISTENCIA_ENTRADA", &TF_Categoria_Pedido_Detalhe::ConsistenciaEntradaClick);
    regra("REMESSA_ARMAZENAGEM", &TF_Categoria_Pedido_Detalhe::RemessaArmazenagemClick);
    regra("BENEFICIAMENTO_EXTERNO", &TF_Categoria_Pedido_Detalhe::BeneficiamentoExternoClick);
    // The five boxes share one rule that works out the state of all five type groups, so it does
    // not matter which of them changed.
    for (const char *r : {"REGISTRO_54", "REGISTRO_75", "REGISTRO_76", "REGISTRO_77", "REGISTRO_88"})
        regra(r, &TF_Categoria_Pedido_Detalhe::RegistroSintegraClick);
    regra("UTILIZA_INTERMEDIADOR", &TF_Categoria_Pedido_Detalhe::IntermediadorClick);
    regra("PERMISSAO_EMPRESA", &TF_Categoria_Pedido_Detalhe::PermissaoEmpresaClick);
    // The same rule runs on entry, change and exit, so the description field follows the combo's
    // key even if the key was set by the record rather than picked by the user.
    DBLookupComboBox_MeioPagamento->onChange = [this](QObject *) { MeioPagamentoClick(); };
    DBLookupComboBox_MeioPagamento->onEnter = [this](QObject *) { MeioPagamentoClick(); };
    DBLookupComboBox_MeioPagamento->onExit = [this](QObject *) { MeioPagamentoClick(); };
}

// Button and edit must change together, otherwise a locked code could still be replaced through
// the search. The edit goes through HabilitaCampoLogico, as the payment description does, instead
// of a plain setEnabled. Both pointers are set in the constructor after the layout is attached.
void TF_Categoria_Pedido_Detalhe::HabilitaObjetoCusto(bool livre)
{
    SpeedButton_ObjetoCusto->setEnabled(livre);
    HabilitaCampoLogico(DBEdit_ObjetoCusto, livre);
}

TF_Categoria_Pedido_Detalhe::~TF_Categoria_Pedido_Detalhe()
{
    // The handlers capture this, while the queries are child objects that Qt deletes in the base
    // destructor, after this class's part is gone. Without the reset, a query that raised an event
    // while being torn down would call into a window already half destroyed. A handler added to
    // these queries for another event needs the same reset.
    for (Query *q : {Qr_Categoria_Ajustes_efd, Q_CategoriaPedidoEmpresa}) {
        q->beforeOpen = nullptr;
        q->afterOpen = nullptr;
        q->afterInsert = nullptr;
        q->beforePost = nullptr;
        q->afterPost = nullptr;
        q->afterDelete = nullptr;
    }
    if (F_Categoria_Pedido_Detalhe == this)
        F_Categoria_Pedido_Detalhe = nullptr;
}

Query *TF_Categoria_Pedido_Detalhe::Categoria() const
{
    // The list's query has priority and MainTable serves when no list exists. The result can be
    // null if neither is there, which is why callers that have not tested Editando() check it
    // before use.
    return F_Categoria_Pedido ? F_Categoria_Pedido->Q_Categoria_Pedido : MainTable;
}

bool TF_Categoria_Pedido_Detalhe::Editando() const
{
    return EmEdicao(Categoria());
}

void TF_Categoria_Pedido_Detalhe::Marca(const char *coluna, int valor)
{
    // Outside an edit the call does nothing, so a rule that runs merely because the window is
    // being shown does not alter the record. The value is an integer, which suits the 0/1 flags.
    if (!Editando())
        return;
    Categoria()->fieldByName(QString::fromLatin1(coluna)).setValue(valor);
}

// ---- set-up at each showing ---------------------------------------------------------------

void TF_Categoria_Pedido_Detalhe::FormShow(QObject *Sender)
{
    // The numbered steps below form one sequence. Step 1 fills the NF-e members that steps 7 and
    // 10 read, step 10 locks the controls, and the steps after it adjust single groups on top of
    // that lock. Moving a rule from one side of step 10 to the other changes which of the two has
    // the last word.
    Query *q = Categoria();
    // True only for an existing category opened for change. A new one is in the Insert state, so
    // it counts as free, as does a record that is merely being shown.
    const bool alterando = q && q->state() == platform::db::DatasetState::Edit;
    // Any value other than 0 changes the caption to "Conta Contábil", but the account check of
    // step 4 runs for the value 1 alone, and then only for a changed category. Without the list
    // the value is 0, and the caption remains "Empenho".
    const int planoUnificado = F_Categoria_Pedido ? F_Categoria_Pedido->plano_contas_unificado : 0;

    // 1, 2: the company's NF-e and the manual document
    const QPair<int, int> nfe = ParametrosNFeEmpresa(this);
    // Both members must be filled before DocumentoManualClick is called, since that rule returns
    // at once unless they are both 1. They are read at each showing because the current company
    // may differ from the one of the last showing.
    utiliza_nfe = nfe.first;
    tipo_ambiente = nfe.second;
    DBCheckBox *manual = Caixa(QStringLiteral("GERA_DOC_SEM_VALIDADE_FISCAL"));
    if (utiliza_nfe == 1 && tipo_ambiente == 1) {
        manual->setVisible(true);
        // Sets series, species and title species by the tick, for now. Step 10 comes later and
        // locks them again if the category is being changed.
        DocumentoManualClick();
    } else {
        manual->setVisible(false);
    }
    // 3
    Empenho.Label->setText(planoUnificado != 0 ? QStringLiteral("Conta Contábil") : QStringLiteral("Empenho"));
    Empenho.Label->setContentsMargins(0, 0, planoUnificado != 0 ? 10 : 0, 0);
    // 4
    if (alterando && planoUnificado == 1 && F_Categoria_Pedido)
        F_Categoria_Pedido->verifica_conta_contabil(q->fieldByName(QStringLiteral("CODIGO_EMPENHO")).asId());
    // 5
    FirstTabField = DBEdit_Descricao;
    // The base class does its own showing here, so the enabled and visible states set by the steps
    // below are applied after it and prevail.
    TF_DetailGrid2::FormShow(Sender);
    // 6
    Caixa(QStringLiteral("VENDA_DIRETA"))
        ->setEnabled(RamoAtividadeEmpresa(EmpresaAtual().toLongLong()) == QLatin1String("AGRI"));
    // 7
    if (utiliza_nfe == 1) {
        // With NF-e in use the print layout and the reserved numbering do not apply, so the group
        // disappears whole and its controls need no further state.
        GroupBox_Layout->setVisible(false);
    } else {
        GroupBox_Layout->setVisible(true);
        // Without NF-e the group is visible, but its layout and numbering can be set only while
        // the category is not an existing one under change.
        habilita({Layout.Codigo, Layout.Busca, Caixa(QStringLiteral("UTILIZA_NUMERACAO_NF_RESERVADA"))}, !alterando);
    }
    // 8
    Caixa(QStringLiteral("INFORMAR_QTDE_AUX_MOV_ESTOQUE"))
        ->setVisible(F_Categoria_Pedido && F_Categoria_Pedido->vCalculoFaturamento == QLatin1String("METODO_M"));
    // 9
    RemessaArmazenagemClick();
    // 10
    TravaEdicaoOuInsercao();
    // 11
    PageControl1->setCurrentIndex(0);
    // 12
    RegistroSintegraClick();
    // 13
    ControlePatrimonialClick();
    // 14
    if (PodeReceberFoco(DBEdit_Descricao))
        DBEdit_Descricao->setFocus(Qt::OtherFocusReason);
    // 15
    PermissaoEmpresaClick();
    // Reopening makes beforeOpen pass the key of the current category; the rows of the category
    // shown previously would otherwise remain in the grid.
    Q_CategoriaPedidoEmpresa->close();
    Q_CategoriaPedidoEmpresa->open();
    // 16: the remittance group as a whole; what the lock disabled inside it stays so
    if (Editando()) {
        // The operation is read from the record, not from the radio group. A remittance invoice is
        // possible for "V" and "R", so with "D", for instance, the whole panel is disabled
        // whatever the state of the controls inside it.
        const QString operacao = q->fieldByName(QStringLiteral("OPERACAO")).asString();
        const bool remessa = operacao == QLatin1String("V") || operacao == QLatin1String("R");
        Panel_Remessa->setEnabled(remessa);
        // The search button stays off even where step 10 had just enabled it for a new category.
        // It comes back when the remittance box changes, because GerarNotaRemessaClick then sets
        // it by the tick.
        if (remessa)
            CategoriaRemessa.Busca->setEnabled(false);
    }
    // 17
    Q_MeioPagamento->close();
    Q_MeioPagamento->open();
    // The combo has to rebuild its entries after the query was reopened, and before the default
    // below is written, so that the code finds its text in the list.
    DBLookupComboBox_MeioPagamento->reloadList();
    // The active test comes first because fields can be read only from an open dataset. A category
    // without payment means receives "99", the code for which MeioPagamentoClick unlocks the free
    // description.
    if (q && q->active() && q->fieldByName(QStringLiteral("MEIO_PAGAMENTO_SEFAZ")).isNull()) {
        // Writing a field needs an edit under way, so a record that is merely being browsed is put
        // into edit here. Showing a category that has no payment means thus leaves it in edit with
        // the value filled in; one that already has a value is not touched.
        if (!Editando())
            q->edit();
        q->fieldByName(QStringLiteral("MEIO_PAGAMENTO_SEFAZ")).setValue(QStringLiteral("99"));
    }
    // 18
    const bool intermediador = Caixa(QStringLiteral("UTILIZA_INTERMEDIADOR"))->isChecked();
    // The state is set directly instead of through IntermediadorClick, because that rule also
    // clears CNPJ and profile when the box is not ticked. Showing the window must not erase stored
    // values.
    habilita({DBEdit_CnpjIntermediador, DBEdit_IdentificacaoPerfil}, intermediador, kCorBotao);
    // 19
    RefaturamentoClick();
    ConsistenciaEntradaClick();
    // 20
    PageControl_Fiscal->setCurrentIndex(0);
    // The purposes are opened before the adjustments because the grid's first column looks its
    // descriptions up in them.
    Qr_Finalidade->close();
    Qr_Finalidade->open();
    Qr_Categoria_Ajustes_efd->close();
    Qr_Categoria_Ajustes_efd->open();
    // Comes last so that it sees the combo after its list was reloaded and after a missing code
    // became "99".
    MeioPagamentoClick();
}

void TF_Categoria_Pedido_Detalhe::FormActivate(QObject *Sender)
{
    TF_DetailGrid2::FormActivate(Sender);
    // Repeated at activation, after the base class has acted, so that the description field again
    // matches the selected code when the user returns from another window.
    MeioPagamentoClick();
}

// Step 10: what a changed category keeps locked.
void TF_Categoria_Pedido_Detalhe::TravaEdicaoOuInsercao()
{
    Query *q = Categoria();
    const bool alterando = q && q->state() == platform::db::DatasetState::Edit;
    // VENDA_DIRETA is left out because step 6 has already decided it by the company's line of
    // business, and enabling it here for a new category would undo that. In a changed category it
    // is out of reach all the same, because a child of a disabled Qt widget cannot be used.
    QList<DBCheckBox *> opcoes;
    for (const auto &c : kOpcoes)
        if (qstrcmp(c[0], "VENDA_DIRETA") != 0)
            opcoes << Caixa(QString::fromLatin1(c[0]));
    const bool livre = !alterando;
    Panel_Opcoes->setEnabled(livre);
    // The boxes are switched one by one as well as through the panel: each keeps its own state, so
    // enabling the panel later would not by itself release them.
    for (DBCheckBox *c : std::as_const(opcoes))
        c->setEnabled(livre);
    // One list serves both cases: everything in it is released for a new category and locked for a
    // changed one. A control that depends on a further condition gets its final state from the
    // calls below or from the later steps of FormShow, so those must keep running after this one.
    habilita({Caixa(QStringLiteral("GERA_CONSISTENCIA_ENTRADA")),
              GroupBox_ConsistenciaProduto,
              Caixa(QStringLiteral("CONSISTENCIA_ENTRADA_PROD_NF")),
              GroupBox_LimiteCredito,
              DBEdit_Tolerancia,
              GroupBox_Frete,
              GroupBox_NotaManual,
              RG_Operacao,
              RG_VencimentoNota,
              RG_PermitePedidoSemLeitor,
              Caixa(QStringLiteral("GERA_DOC_SEM_VALIDADE_FISCAL")),
              Caixa(QStringLiteral("UTILIZA_SERIE_ESPECIFICA")),
              Caixa(QStringLiteral("REFATURAMENTO")),
              AlmoxarifadoRefaturamento.Label,
              AlmoxarifadoRefaturamento.Codigo,
              AlmoxarifadoRefaturamento.Busca,
              AlmoxarifadoRefaturamento.Nome,
              Caixa(QStringLiteral("GERAR_NOTA_REMESSA")),
              CategoriaRemessa.Codigo,
              CategoriaRemessa.Busca,
              GroupBox_AlmoxarifadoSaida,
              Almoxarifado.Label,
              Almoxarifado.Codigo,
              Almoxarifado.Busca,
              Almoxarifado.Nome,
              Caixa(QStringLiteral("ALMOXARIFADO_EXP_CARNE_OSSO")),
              Caixa(QStringLiteral("ALMOXARIFADO_SEM_LEITOR")),
              Caixa(QStringLiteral("GERA_CONTA_CORRENTE_ENTIDADE")),
              Empenho.Codigo,
              Empenho.Busca,
              ObjetoCusto.Codigo,
              ObjetoCusto.Busca,
              Historico.Codigo,
              Historico.Busca,
              TipoMovimentacao.Codigo,
              TipoMovimentacao.Busca},
             livre);
    // A changed category keeps series, species, title species and the debit and credit species
    // locked regardless of the check boxes they depend on. The Click rules for those boxes are
    // therefore not called in this branch, as they would open the fields again whenever the box is
    // ticked.
    if (alterando) {
        habilita({Label_SerieEspecifica, DBEdit_SerieEspecifica, Label_EspecieEspecifica, DBEdit_EspecieEspecifica,
                  DBEdit_Serie, DBEdit_Especie, EspecieTitulo.Codigo, EspecieTitulo.Busca},
                 false);
        // These six take kCorBotao as their disabled colour, the same that
        // ContaCorrenteEntidadeClick uses, so they look alike whichever path switched them off.
        habilita({EspecieDebito.Label, EspecieDebito.Codigo, EspecieDebito.Busca, EspecieCredito.Label,
                  EspecieCredito.Codigo, EspecieCredito.Busca},
                 false, kCorBotao);
        DBCheckBox *icms = Caixa(QStringLiteral("CALCULA_ICMS_SOBRE_FRETE"));
        // The box still follows the fixed-freight tick as to visibility, so the user can read the
        // stored setting, but it cannot be changed.
        icms->setVisible(Caixa(QStringLiteral("FRETE_VALOR_FIXO"))->isChecked());
        icms->setEnabled(false);
        // Run even though the operation itself is locked, because it decides which groups are
        // visible and whether the reversal box is enabled: the latter is released for "D", also in
        // a changed category.
        RG_OperacaoClick();
        // The sub-operation is the exception among the radio groups locked or hidden here: it may
        // still be corrected in an existing category, as long as the operation is "V" and the
        // group is visible.
        RG_SubOperacao->setEnabled(true);
        return;
    }
    // A new category.
    if (utiliza_nfe == 1 && tipo_ambiente == 1) {
        // Only the background is set in this loop. DocumentoManualClick switches the same edits on
        // or off without painting them, so without this they could keep the colour of a locked
        // category shown before.
        for (QWidget *w : {static_cast<QWidget *>(DBEdit_Serie), static_cast<QWidget *>(DBEdit_Especie),
                           static_cast<QWidget *>(EspecieTitulo.Codigo)})
            pinta(w, kCorJanela);
        DocumentoManualClick();
    } else {
        // Where the manual document does not apply there is no tick to wait for, so a new category
        // can fill in these fields at once.
        habilita({DBEdit_Serie, DBEdit_Especie, EspecieTitulo.Codigo, EspecieTitulo.Busca}, true);
    }
    // Debit and credit species start locked and wait until the current-account box changes, when
    // ContaCorrenteEntidadeClick releases them.
    habilita({EspecieDebito.Label, EspecieDebito.Codigo, EspecieDebito.Busca, EspecieCredito.Label,
              EspecieCredito.Codigo, EspecieCredito.Busca},
             false, kCorBotao);
    // These three rules bring the dependent fields into line with the starting values of the new
    // record. SerieEspecificaClick may also write: with its box unticked in a record being
    // inserted, it clears the specific series and species.
    SerieEspecificaClick();
    FreteValorFixoClick();
    RG_OperacaoClick();
}

// ---- enabling rules ----------------------------------------------------------------------------

void TF_Categoria_Pedido_Detalhe::RG_OperacaoClick()
{
    // Values fall into four groups. "V" shows sub-operation and remittance and changes no data.
    // "R" hides and clears the sub-operation but shows the remittance. "D" hides and clears the
    // sub-operation and leaves the remittance panel as it was: visible after "V", hidden after
    // "T". The remaining values hide both and clear both.
    const QString operacao = RG_Operacao->value();
    DBCheckBox *estorno = Caixa(QStringLiteral("NFE_ESTORNO"));
    DBCheckBox *remessa = Caixa(QStringLiteral("GERAR_NOTA_REMESSA"));
    // The reversal option goes with returns alone. The rule sets whether the box can be used; it
    // does not reset a tick already stored.
    estorno->setEnabled(operacao == QLatin1String("D"));
    if (operacao == QLatin1String("V")) {
        RG_SubOperacao->setVisible(true);
        Panel_Remessa->setVisible(true);
        remessa->setVisible(true);
        return;
    }
    RG_SubOperacao->setVisible(false);
    Query *q = Categoria();
    // The sub-operation has meaning only for a sale, so the hidden group must not leave an old
    // value in the row. VendaFormacaoLoteClick relies on this when it tests the sub-operation
    // without looking at the operation.
    if (Editando())
        q->fieldByName(QStringLiteral("SUB_OPERACAO")).clear();
    if (operacao == QLatin1String("R")) {
        Panel_Remessa->setVisible(true);
        remessa->setVisible(true);
    } else if (operacao != QLatin1String("D")) {
        Panel_Remessa->setVisible(false);
        remessa->setVisible(false);
        // Flag and target category are reset together, because the user can no longer see or
        // correct them once the panel is hidden. While the record is merely shown, just the
        // visibility changes.
        if (Editando()) {
            q->fieldByName(QStringLiteral("GERAR_NOTA_REMESSA")).setValue(0);
            q->fieldByName(QStringLiteral("CATEGORIA_NOTA_REMESSA")).clear();
        }
    }
}

void TF_Categoria_Pedido_Detalhe::FreteValorFixoClick()
{
    Caixa(QStringLiteral("CALCULA_ICMS_SOBRE_FRETE"))
        ->setVisible(Caixa(QStringLiteral("FRETE_VALOR_FIXO"))->isChecked());
}

void TF_Categoria_Pedido_Detalhe::ControlePatrimonialClick()
{
    // The group is hidden, not cleared, so unticking and ticking again brings back the operation
    // chosen before.
    RG_OperacaoControlePatrimonial->setVisible(Caixa(QStringLiteral("CONTROLE_PATRIMONIAL"))->isChecked());
}

void TF_Categoria_Pedido_Detalhe::DocumentoManualClick()
{
    // For other companies the manual-document box is hidden, so its tick must not decide anything;
    // there the state set by TravaEdicaoOuInsercao stands.
    if (utiliza_nfe != 1 || tipo_ambiente != 1)
        return;
    // Series, species and title species, with its search button, are open only while the manual
    // document is ticked. The stored values are kept when it is unticked.
    const bool marcado = Caixa(QStringLiteral("GERA_DOC_SEM_VALIDADE_FISCAL"))->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(DBEdit_Especie), static_cast<QWidget *>(DBEdit_Serie),
                       static_cast<QWidget *>(EspecieTitulo.Codigo), static_cast<QWidget *>(EspecieTitulo.Busca)})
        w->setEnabled(marcado);
}

void TF_Categoria_Pedido_Detalhe::SerieEspecificaClick()
{
    const bool marcado = Caixa(QStringLiteral("UTILIZA_SERIE_ESPECIFICA"))->isChecked();
    habilita({Label_SerieEspecifica, DBEdit_SerieEspecifica, Label_EspecieEspecifica, DBEdit_EspecieEspecifica},
             marcado);
    Query *q = Categoria();
    // Clearing is limited to a record being inserted. In an existing category the stored series
    // and species survive even if the rule runs with the box unticked.
    if (!marcado && q && q->state() == platform::db::DatasetState::Insert) {
        q->fieldByName(QStringLiteral("SERIE_ESPECIFICA")).clear();
        q->fieldByName(QStringLiteral("ESPECIE_ESPECIFICA")).clear();
    }
}

void TF_Categoria_Pedido_Detalhe::RefaturamentoClick()
{
    DBCheckBox *caixa = Caixa(QStringLiteral("REFATURAMENTO"));
    // A disabled box means that the category is locked. Returning here keeps FormShow, which calls
    // this rule after step 10, from releasing the warehouse field of a changed category whose box
    // is ticked.
    if (!caixa->isEnabled())
        return;
    habilita({AlmoxarifadoRefaturamento.Label, AlmoxarifadoRefaturamento.Codigo, AlmoxarifadoRefaturamento.Busca,
              AlmoxarifadoRefaturamento.Nome},
             caixa->isChecked());
}

void TF_Categoria_Pedido_Detalhe::GerarNotaRemessaClick()
{
    // Releases the remittance category along with its flag and clears it when the flag is taken
    // off, so a saved row does not name a category that the flag no longer uses. FormShow does not
    // call this rule; it handles the panel itself in step 16.
    const bool marcado = Caixa(QStringLiteral("GERAR_NOTA_REMESSA"))->isChecked();
    habilita({CategoriaRemessa.Label, CategoriaRemessa.Codigo, CategoriaRemessa.Busca}, marcado);
    if (!marcado && Editando())
        Categoria()->fieldByName(QStringLiteral("CATEGORIA_NOTA_REMESSA")).clear();
}

void TF_Categoria_Pedido_Detalhe::ContaCorrenteEntidadeClick()
{
    habilita({EspecieDebito.Label, EspecieDebito.Codigo, EspecieDebito.Busca, EspecieCredito.Label,
              EspecieCredito.Codigo, EspecieCredito.Busca},
             Caixa(QStringLiteral("GERA_CONTA_CORRENTE_ENTIDADE"))->isChecked(), kCorBotao);
}

void TF_Categoria_Pedido_Detalhe::DevolucaoGadoClick()
{
    // Taking the tick off needs no check, and this test also ends the matter if the reset to 0
    // further down brings the rule round again.
    if (!Caixa(QStringLiteral("DEVOLUCAO_GADO"))->isChecked() || !Editando())
        return;
    // The operation is taken from the record. If it is "D" the tick stays; with "V", for example,
    // the user is told and the flag goes back to 0.
    if (Categoria()->fieldByName(QStringLiteral("OPERACAO")).asString() == QLatin1String("D"))
        return;
    ui::messageBox(QStringLiteral("Operação permitida somente para Categorias de Operação \"Devolução\" !"),
                   QStringLiteral("Categoria Pedido"), ui::MB_ICONERROR);
    Marca("DEVOLUCAO_GADO", 0);
}

void TF_Categoria_Pedido_Detalhe::VendaFormacaoLoteClick()
{
    // While the window is not yet visible, values arriving from the record must not raise a
    // message, so the check waits for a tick made in front of the user.
    if (!isVisible() || !Caixa(QStringLiteral("VENDA_EXPORTACAO_LOTE"))->isChecked())
        return;
    // Testing the sub-operation covers the operation as well: "EXP" can be picked only while "V"
    // keeps the group visible, and RG_OperacaoClick clears the column for other operations during
    // an edit.
    if (RG_SubOperacao->value() == QLatin1String("EXP"))
        return;
    ui::messageBox(
        QStringLiteral("Operação permitida somente para Categorias de Operação \"Venda\" e Sub-Operação \"Receitas de "
                       "Exportação\" !"),
        QStringLiteral("Categoria Pedido"), ui::MB_ICONERROR);
    Marca("VENDA_EXPORTACAO_LOTE", 0);
}

void TF_Categoria_Pedido_Detalhe::ConsistenciaEntradaClick()
{
    const bool marcado = Caixa(QStringLiteral("GERA_CONSISTENCIA_ENTRADA"))->isChecked();
    // Group and box are switched together because TravaEdicaoOuInsercao disables both
    // individually; releasing the group alone would leave the box inside it disabled.
    GroupBox_ConsistenciaProduto->setEnabled(marcado);
    Caixa(QStringLiteral("CONSISTENCIA_ENTRADA_PROD_NF"))->setEnabled(marcado);
}

void TF_Categoria_Pedido_Detalhe::RemessaArmazenagemClick()
{
    DBCheckBox *rastreio = Caixa(QStringLiteral("REMESSA_ARMAZENAGEM_RASTREAB"));
    DBCheckBox *beneficiamento = Caixa(QStringLiteral("BENEFICIAMENTO_EXTERNO"));
    // Remittance for storage and external processing exclude each other. Ticking storage releases
    // the traceability option, then disables processing and sets it to 0; to tick processing the
    // user must first untick storage. BeneficiamentoExternoClick keeps the same rule from the
    // other side.
    if (Caixa(QStringLiteral("REMESSA_ARMAZENAGEM"))->isChecked()) {
        rastreio->setEnabled(true);
        beneficiamento->setEnabled(false);
        Marca("BENEFICIAMENTO_EXTERNO", 0);
    } else {
        rastreio->setEnabled(false);
        beneficiamento->setEnabled(true);
    }
}

void TF_Categoria_Pedido_Detalhe::BeneficiamentoExternoClick()
{
    DBCheckBox *rastreio = Caixa(QStringLiteral("REMESSA_ARMAZENAGEM_RASTREAB"));
    DBCheckBox *armazenagem = Caixa(QStringLiteral("REMESSA_ARMAZENAGEM"));
    rastreio->setEnabled(false);
    // Ticking processing resets storage and, with it, the traceability option that makes sense
    // only for storage, then disables the storage box. Unticking releases the storage box without
    // restoring its earlier tick.
    if (Caixa(QStringLiteral("BENEFICIAMENTO_EXTERNO"))->isChecked()) {
        Marca("REMESSA_ARMAZENAGEM_RASTREAB", 0);
        armazenagem->setEnabled(false);
        Marca("REMESSA_ARMAZENAGEM", 0);
    } else {
        armazenagem->setEnabled(true);
    }
}

void TF_Categoria_Pedido_Detalhe::RegistroSintegraClick()
{
    // Each type group can be used only while its register is ticked. Disabling does not clear the
    // type, so the stored choice stays in the record and returns when the register is ticked
    // again.
    RG_TipoRegistro54->setEnabled(Caixa(QStringLiteral("REGISTRO_54"))->isChecked());
    RG_TipoRegistro75->setEnabled(Caixa(QStringLiteral("REGISTRO_75"))->isChecked());
    RG_TipoRegistro76->setEnabled(Caixa(QStringLiteral("REGISTRO_76"))->isChecked());
    RG_TipoRegistro77->setEnabled(Caixa(QStringLiteral("REGISTRO_77"))->isChecked());
    RG_TipoRegistro88->setEnabled(Caixa(QStringLiteral("REGISTRO_88"))->isChecked());
}

void TF_Categoria_Pedido_Detalhe::IntermediadorClick()
{
    const bool marcado = Caixa(QStringLiteral("UTILIZA_INTERMEDIADOR"))->isChecked();
    habilita({DBEdit_CnpjIntermediador, DBEdit_IdentificacaoPerfil}, marcado, kCorBotao);
    // Without an intermediary, CNPJ and profile are emptied, but only during an edit. Because of
    // this side effect FormShow sets the two fields by itself and does not call this rule.
    if (!marcado && Editando()) {
        Categoria()->fieldByName(QStringLiteral("CNPJ_INTERMEDIADOR")).clear();
        Categoria()->fieldByName(QStringLiteral("IDENTIFICACAO_PERFIL")).clear();
    }
}

void TF_Categoria_Pedido_Detalhe::MeioPagamentoClick()
{
    // The free description is open for code "99" alone. The key is compared as text, so a missing
    // key gives an empty string and closes the field. A description already typed is not cleared
    // when another code is picked.
    HabilitaCampoLogico(DBEdit_DescMeioPagamento,
                        DBLookupComboBox_MeioPagamento->keyValue().toString() == QLatin1String("99"));
}

void TF_Categoria_Pedido_Detalhe::PermissaoEmpresaClick()
{
    const bool marcado = Caixa(QStringLiteral("PERMISSAO_EMPRESA"))->isChecked();
    // Grid, buttons and the two menu entries change together, since each of them is a way to alter
    // the company rows. Unticking the control leaves the rows already listed in place, and they
    // are editable again after the next tick.
    for (QWidget *w : {static_cast<QWidget *>(cxGridEmpresas), static_cast<QWidget *>(B_IncluiEmpresa),
                       static_cast<QWidget *>(B_ExcluiEmpresa)})
        w->setEnabled(marcado);
    Adiciona1->setEnabled(marcado);
    Exclui1->setEnabled(marcado);
}

// The unit's statements, which the statement check prepares.
ZORVA_SQL_UNIT({"SqlMeioPagamento", &TF_Categoria_Pedido_Detalhe::SqlMeioPagamento},
               {"insereFilha ajustes", [] { return insereFilha(kAjustesEfd); }},
               {"alteraFilha ajustes", [] { return alteraFilha(kAjustesEfd); }},
               {"excluiFilha ajustes", [] { return excluiFilha(kAjustesEfd); }},
               {"insereFilha empresas", [] { return insereFilha(kEmpresas); }},
               {"alteraFilha empresas", [] { return alteraFilha(kEmpresas); }},
               {"excluiFilha empresas", [] { return excluiFilha(kEmpresas); }});
