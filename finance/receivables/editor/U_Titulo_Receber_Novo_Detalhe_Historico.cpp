// The read-only tabs of what happened around a receivable title: "Negociação" (the bordereau),
// "Conversão", "Comissão" and "Hist. Cancelamento Baixa".
#include "U_Titulo_Receber_Novo_Detalhe.h"
#include "U_Titulo_Receber_Novo_Detalhe_Abas.h"

#include "U_ConstrucaoDetalhe.h"
#include "U_ZORVA.h"
#include "controls/DBCheckBox.h"
#include "controls/DBGrid.h"
#include "controls/DBText.h"
#include "db/SqlRegistry.h"
#include "ui/LayoutBuilder.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QTabWidget>

using namespace platform::controls;
using namespace platform::ui::layout;
using platform::db::DataSource;
using platform::db::Query;
using namespace abas_titulo;

namespace {

// The conversions the title took part in, as origin or as destination.
constexpr platform::TextConstant kConversao = uR"SQL(SELECT /*PRG #4050*/ i.sequencial_conversao
  FROM zorva_fin.item_conversao_receber i
 WHERE i.sequencial_titulo_origem = :sequencial
UNION
SELECT i.sequencial_conversao
  FROM zorva_fin.item_conversao_receber i
 WHERE i.sequencial_titulo_destino = :sequencial
 ORDER BY 1)SQL";
// The origin items of the conversions listed under key 50 of the connection's key list.
constexpr platform::TextConstant kOrigem =
    uR"SQL(SELECT /*PRG #4050*/ i.sequencial_conversao, i.sequencial_titulo_origem,
       t.data_vencimento, t.valor, e.codigo_especie, t.numero_titulo, t.codigo_empenho, t.codigo_indice,
       t.codigo_empresa, t.codigo_representante, t.id_especie_cobranca, t.codigo_banco, ind.mascara,
       ind.descricao AS descricao_indice
  FROM zorva_fin.item_conversao_receber i
  JOIN zorva_fin.titulo_receber t ON t.sequencial_titulo_receber = i.sequencial_titulo_origem
  LEFT JOIN zorva_fin.especie_titulo e ON e.sequencial_especie_titulo = t.sequencial_especie_titulo
  LEFT JOIN zorva_fin.indice ind ON ind.codigo_indice = t.codigo_indice
 WHERE i.sequencial_conversao IN (SELECT c.numero FROM zorva.clausula_in c WHERE c.chave = 50)
 ORDER BY i.sequencial_conversao, i.sequencial_titulo_origem)SQL";
// The destination titles of one conversion.
constexpr platform::TextConstant kDestino = uR"SQL(SELECT /*PRG #4050*/ i.sequencial_conversao, v.codigo_empresa_local,
       v.codigo_empresa, i.sequencial_titulo_destino, v.codigo_especie, v.numero_titulo, v.data_vencimento, v.valor,
       v.codigo_indice, ind.mascara, ind.descricao AS descricao_indice
  FROM zorva_fin.item_conversao_receber i
  JOIN zorva_fin.v_titulo_receber v ON v.sequencial_titulo_receber = i.sequencial_titulo_destino
  LEFT JOIN zorva_fin.indice ind ON ind.codigo_indice = v.codigo_indice
 WHERE i.sequencial_conversao = :sequencial_conversao
 ORDER BY i.sequencial_titulo_destino)SQL";
// The agents' commissions on the title.
constexpr platform::TextConstant kComissao = uR"SQL(SELECT /*PRG #4050*/ v.id_conta_corrente_agente, v.codigo_empresa,
       v.data_criacao, v.data_liberacao, v.status, v.codigo_representante, r.razao_social,
       v.codigo_especie_comissao, v.descricao_especie_comissao, v.documento, v.valor_base, v.aliquota,
       v.valor_comissao, v.tipo_comissao, v.descricao_tipo_comissao, v.operacao, v.sequencial_pedido,
       v.codigo_instrucao_cobranca, v.descricao_instrucao, v.sequencial_titulo_pagar, v.data_emissao_titulo_pagar,
       v.data_vencimento_titulo_pagar
  FROM zorva_fin.v_titulo_conta_corrente_agente v
  LEFT JOIN zorva_fin.representante r ON r.codigo_representante = v.codigo_representante
 WHERE v.sequencial_titulo_receber = :CHAVE
 ORDER BY v.data_criacao, v.id_conta_corrente_agente)SQL";
// The titles a conversion of this title moved its commission to.
constexpr platform::TextConstant kComissaoTransferida = uR"SQL(SELECT /*PRG #4050*/ t.numero_titulo,
       t.sequencial_titulo_receber
  FROM zorva_fin.item_conversao_receber o
  JOIN zorva_fin.item_conversao_receber d ON d.sequencial_conversao = o.sequencial_conversao
  JOIN zorva_fin.tipo_baixa tb ON tb.codigo_tipo_baixa = d.tipo_baixa
  JOIN zorva_fin.titulo_receber t ON t.sequencial_titulo_receber = d.sequencial_titulo_destino
 WHERE o.sequencial_titulo_origem = :p_sequencial_titulo_origem
   AND tb.gerar_estorno_comissao = 2
   AND d.sequencial_titulo_destino IS NOT NULL
   AND d.sequencial_titulo_destino <> :p_sequencial_titulo_origem
 GROUP BY t.numero_titulo, t.sequencial_titulo_receber
 ORDER BY t.sequencial_titulo_receber)SQL";
// The title's cancelled settlements.
constexpr platform::TextConstant kHistCancelamentoBaixa = uR"SQL(SELECT /*PRG #4050*/ v.numero_titulo,
       v.data_cancelamento, v.usuario, v.data_baixa, v.valor
  FROM zorva_fin.v_cancelamento_tit_receber v
 WHERE v.sequencial_titulo_receber = :CHAVE
 ORDER BY v.data_cancelamento)SQL";

ZORVA_SQL_UNIT({"kConversao", kConversao}, {"kOrigem", kOrigem}, {"kDestino", kDestino}, {"kComissao", kComissao},
               {"kComissaoTransferida", kComissaoTransferida}, {"kHistCancelamentoBaixa", kHistCancelamentoBaixa});

} // namespace

// Gives the statement's text to code outside this file, which can't name the constants of the
// unnamed namespace. UNION drops duplicates, so a conversion that has the title both as origin and
// as destination comes back once, and ORDER BY 1 puts the highest number last, which
// AtualizaConversao relies on.
QString TF_Titulo_Receber_Novo_Detalhe::SqlConversao()
{
    return kConversao;
}
// This statement has no parameter. It takes the conversion numbers from zorva.clausula_in, so its
// rows depend on what was written under key 50 before it is opened.
QString TF_Titulo_Receber_Novo_Detalhe::SqlOrigem()
{
    return kOrigem;
}
// Reads one conversion only, the one given in :sequencial_conversao. The inner join to the view
// leaves out items that have no destination title.
QString TF_Titulo_Receber_Novo_Detalhe::SqlDestino()
{
    return kDestino;
}
// :CHAVE is the title's key. The representative is left-joined, so a commission whose agent has no
// row there is still listed, with an empty RAZAO_SOCIAL.
QString TF_Titulo_Receber_Novo_Detalhe::SqlComissao()
{
    return kComissao;
}
// The item table is joined to itself on the conversion: o is this title as origin, d the
// destinations of the same conversion. The title itself is excluded as a destination, and GROUP BY
// leaves one row per title even when several items lead to it.
QString TF_Titulo_Receber_Novo_Detalhe::SqlComissaoTransferida()
{
    return kComissaoTransferida;
}
QString TF_Titulo_Receber_Novo_Detalhe::SqlHistCancelamentoBaixa()
{
    return kHistCancelamentoBaixa;
}

// Builds the four tabs and wires their queries, but opens none of them: AbreDetalhesDaLista and
// the Atualiza methods do that later. Q_Bordero and the tab pages must exist before the call, and
// lista must offer a CHAVE column, since two of the queries take their :CHAVE from it.
void TF_Titulo_Receber_Novo_Detalhe::MontaAbasHistorico(DataSource *lista)
{
    using construcao_detalhe::Liga;
    using construcao_detalhe::Rotulo;
    const QString dinheiro = QStringLiteral("##,###,##0.00");

    // "Negociação": the bordereau's values, labelled, and who received it.
    DS_Bordero = Fonte(this, "DS_Bordero", Q_Bordero);
    // The format is captured by value because the handler runs at later openings, when this
    // method's local variable is gone.
    Q_Bordero->afterOpen = [dinheiro](platform::db::Dataset &d) {
        Formato(d,
                {"TAXA", "CUSTO_REGISTRO", "VALOR_TAXA_BANCO", "VALOR_BRUTO", "VALOR_JUROS", "VALOR_TARIFA", "RECOMPRA",
                 "OUTRAS_TAXAS", "VALOR_LIQUIDO"},
                dinheiro);
    };
    // Makes one line of the tab: a caption, then a bold text bound to a column of Q_Bordero,
    // pushed to the left by the stretch. DS_Bordero is read when the lambda is called, so it has
    // to be assigned first, as it is above. The width is a minimum, not a limit.
    auto valor = [this](const char *rotulo, const char *texto, const char *objeto, const char *campo, int largura) {
        // No member keeps the value: the row is made after this lambda has returned.
        return Row{noMargins(), Rotulo(rotulo, texto, 130),
                   make<DBText>(QString::fromLatin1(objeto), Liga(DS_Bordero, campo), bold(), minWidth(largura)),
                   stretch()};
    };
    // make() needs a pointer to fill for each box, but nothing reads these three afterwards, so
    // they stay local instead of becoming members.
    QGroupBox *cabecalho = nullptr, *rodape = nullptr, *recebedor = nullptr;
    // The bordereau's data and the recipient stand side by side, with the amounts below. The
    // stretches at the end of the rows and of the column take the spare room, so the boxes keep to
    // the top left when the window grows.
    Column{
        margins(8, 8, 8, 8), spacing(6),
        Row{noMargins(),
            panel(
                make(cabecalho, "GroupBox_Bordero", title(QStringLiteral("Borderô"))),
                Column{margins(8, 14, 8, 6), spacing(2),
                       valor("Label_Bordero", "Borderô", "DBText_Bordero", "SEQUENCIAL_BORDERO", 90),
                       valor("Label_DataBordero", "Data ", "DBText_DataBordero", "DATA", 90),
                       valor("Label_Carteira", "Carteira ", "DBText_Carteira", "CARTEIRA", 260),
                       valor("Label_QtdTitulos", "Quantidade Títulos ", "DBText_QtdTitulos", "QTD_TITULOS", 60),
                       valor("Label_Factoring", "Factoring ", "DBText_Factoring", "FACTORING", 260),
                       valor("Label_TaxaBordero", "Taxa ", "DBText_TaxaBordero", "TAXA", 90),
                       valor("Label_CustoRegistro", "Custo Registro ", "DBText_CustoRegistro", "CUSTO_REGISTRO", 90)}),
            space(8),
            Column{noMargins(), spacing(6),
                   panel(make(recebedor, "GroupBox_Recebedor", title(QStringLiteral("Recebido por"))),
                         Row{margins(8, 14, 8, 6),
                             make(RadioButton_Banco, "RadioButton_Banco", text(QStringLiteral("Banco"))),
                             make(RadioButton_Factoring, "RadioButton_Factoring", text(QStringLiteral("Factoring"))),
                             stretch()}),
                   make(DBCheckBox_Retornado, "DBCheckBox_Retornado",
                        text(QString::fromUtf8("Título retornado para a Carteira de Cobrança"))),
                   stretch()},
            stretch()},
        panel(make(rodape, "GroupBox_ValoresBordero", title(QStringLiteral("Valores"))),
              Row{margins(8, 14, 8, 6),
                  Column{noMargins(), spacing(2),
                         valor("Label_BancoBordero", "Banco ", "DBText_BancoBordero", "NOME_BANCO", 260),
                         valor("Label_ContaBordero", "Conta Corrente ", "DBText_ContaBordero", "CONTA_CORRENTE", 260),
                         valor("Label_ProdutoFinanceiro", "Produto Financeiro ", "DBText_ProdutoFinanceiro",
                               "PRODUTO_FINANCEIRO", 260),
                         valor("Label_ValorBruto", "Valor Bruto ", "DBText_ValorBruto", "VALOR_BRUTO", 110),
                         valor("Label_TaxaBanco", "Taxa ", "DBText_TaxaBanco", "VALOR_TAXA_BANCO", 110)},
                  space(16),
                  Column{noMargins(), spacing(2), valor("Label_Juros", "Juros ", "DBText_Juros", "VALOR_JUROS", 110),
                         valor("Label_Tarifa", "Tarifa ", "DBText_Tarifa", "VALOR_TARIFA", 110),
                         valor("Label_Recompra", "Recompra ", "DBText_Recompra", "RECOMPRA", 110),
                         valor("Label_OutrasTaxas", "Outras Taxas ", "DBText_OutrasTaxas", "OUTRAS_TAXAS", 110),
                         valor("Label_ValorLiquido", "Valor Líquido ", "DBText_ValorLiquido", "VALOR_LIQUIDO", 110)},
                  stretch()}),
        stretch()}
        .attachTo(TabSheet4);
    // Who received the bordereau is shown, never chosen here.
    for (QRadioButton *r : {RadioButton_Banco, RadioButton_Factoring}) {
        // Ignoring the mouse and refusing focus keeps the user from changing the choice without
        // greying the buttons out, as disabling them would.
        r->setAttribute(Qt::WA_TransparentForMouseEvents);
        r->setFocusPolicy(Qt::NoFocus);
        // Qt won't uncheck the checked button of an auto-exclusive group through
        // setChecked(false). Without this line Q_BorderoAfterOpen could not clear both buttons,
        // and a bordereau with neither recipient would go on showing the previous one.
        r->setAutoExclusive(false);
    }
    // Disabling stops the user only; AtualizaNegociacao still sets the mark from the title.
    DBCheckBox_Retornado->setEnabled(false);

    // "Conversão": the origins of every conversion the title took part in, the last one's
    // destinations.
    Q_Conversao = NovaConsulta("Q_Conversao", kConversao);
    // Q_Conversao gets no data source, because no control shows it: AtualizaConversao walks
    // through it to fill the key list that Q_Origem reads.
    Q_Origem = NovaConsulta("Q_Origem", kOrigem);
    Q_Destino = NovaConsulta("Q_Destino", kDestino);
    DS_Origem = Fonte(this, "DS_Origem", Q_Origem);
    DS_Destino = Fonte(this, "DS_Destino", Q_Destino);
    for (Query *q : {Q_Origem, Q_Destino})
        q->afterOpen = [](platform::db::Dataset &d) { Formato(d, {"VALOR"}, QStringLiteral(",0.00")); };
    // Both grids are set to grow, so they share the height the two captions leave free.
    Column{margins(4, 4, 4, 4),
           spacing(4),
           Rotulo("Label_Origem", "Origem"),
           grow(make(grd_Origem, "grd_Origem", dataSource(DS_Origem))),
           Rotulo("Label_Destino", "Destino"),
           grow(make(grd_Destino, "grd_Destino", dataSource(DS_Destino)))}
        .attachTo(TabConversao);
    // Each entry gives a result column, its heading and its width, in display order. The names
    // must match those the statement returns. SEQUENCIAL_CONVERSAO is not shown, so the origins of
    // several conversions follow one another with no visible break, though they are sorted by it.
    constexpr Coluna origem[] = {{"CODIGO_EMPRESA", u"Empresa", 60},
                                 {"SEQUENCIAL_TITULO_ORIGEM", u"Chave", 80},
                                 {"DESCRICAO_INDICE", u"Índice", 120},
                                 {"CODIGO_ESPECIE", u"Espécie", 60},
                                 {"NUMERO_TITULO", u"Número Título", 120},
                                 {"DATA_VENCIMENTO", u"Vencimento", 90},
                                 {"VALOR", u"Valor", 110}};
    // The destinations also show the local company, which kDestino takes from the view
    // v_titulo_receber; kOrigem reads the table titulo_receber and selects no such column.
    constexpr Coluna destino[] = {{"CODIGO_EMPRESA_LOCAL", u"Local", 60},      {"CODIGO_EMPRESA", u"Empresa", 60},
                                  {"SEQUENCIAL_TITULO_DESTINO", u"Chave", 80}, {"DESCRICAO_INDICE", u"Índice", 120},
                                  {"CODIGO_ESPECIE", u"Espécie", 60},          {"NUMERO_TITULO", u"Número Título", 120},
                                  {"DATA_VENCIMENTO", u"Vencimento", 90},      {"VALOR", u"Valor", 110}};
    Colunas(grd_Origem, origem);
    Colunas(grd_Destino, destino);
    for (DBGrid *g : {grd_Origem, grd_Destino}) {
        g->setReadOnly(true);
        // The two totals need not agree. For a title in conversions 7 and 9, the upper grid adds
        // up the origins of both, the lower one only the destinations of 9.
        g->addSummary(QStringLiteral("VALOR"), SummaryKind::Sum, QStringLiteral(",0.00"));
    }

    // "Comissão": the commissions, and over them, when a conversion moved them, the titles they
    // went to.
    Q_Comissao = NovaConsulta("Q_Comissao", kComissao);
    // The master source supplies :CHAVE from the current row of the list, which is why no code
    // here sets that parameter by hand.
    Q_Comissao->setMasterSource(lista);
    Q_Comissao->afterOpen = [](platform::db::Dataset &d) {
        Formato(d, {"VALOR_BASE", "VALOR_COMISSAO"}, QStringLiteral(",0.00"));
    };
    // Has no master source, unlike Q_Comissao: AtualizaComissaoTransferida sets its parameter from
    // MainTable each time the tab is refreshed.
    Q_Comissao_Transferida = NovaConsulta("Q_Comissao_Transferida", kComissaoTransferida);
    DS_Comissao = Fonte(this, "DS_Comissao", Q_Comissao);
    // The panel stands above the grid on the same page, and its lower label is created without
    // text; AtualizaComissaoTransferida writes the titles into it.
    Column{margins(4, 4, 4, 4), spacing(4),
           panel(make(Panel_ComissaoTransferida, "Panel_ComissaoTransferida"),
                 Column{margins(8, 8, 8, 8), spacing(4),
                        Rotulo("Label_TituloComissaoTransferida", "Comissão transferida para o(s) Título(s)"),
                        make(Label_ComissaoTransferida, "Label_ComissaoTransferida", bold()), stretch()}),
           grow(make(grd_Comissao, "grd_Comissao", dataSource(DS_Comissao)))}
        .attachTo(TabSheet8);
    // Shows every column of kComissao, in the statement's own order. A column added there appears
    // in the grid only when it is listed here too.
    constexpr Coluna comissao[] = {
        {"ID_CONTA_CORRENTE_AGENTE", u"Conta Corrente Agente", 130},
        {"CODIGO_EMPRESA", u"Empresa", 60},
        {"DATA_CRIACAO", u"Criação", 90},
        {"DATA_LIBERACAO", u"Liberação", 90},
        {"STATUS", u"Status", 80},
        {"CODIGO_REPRESENTANTE", u"Agente", 60},
        {"RAZAO_SOCIAL", u"Razão Social", 200},
        {"CODIGO_ESPECIE_COMISSAO", u"Cód. Especie Comissão", 130},
        {"DESCRICAO_ESPECIE_COMISSAO", u"Descrição Espec. Comissão", 160},
        {"DOCUMENTO", u"Documento", 90},
        {"VALOR_BASE", u"Valor Base", 100},
        {"ALIQUOTA", u"Aliquota", 70},
        {"VALOR_COMISSAO", u"Comissão", 100},
        {"TIPO_COMISSAO", u"Tipo Comissão", 90},
        {"DESCRICAO_TIPO_COMISSAO", u"Descrição Tipo Comissão", 150},
        {"OPERACAO", u"Operação", 70},
        {"SEQUENCIAL_PEDIDO", u"Pedido", 70},
        {"CODIGO_INSTRUCAO_COBRANCA", u"Cód. Instrução", 90},
        {"DESCRICAO_INSTRUCAO", u"Descrição Instrução", 160},
        {"SEQUENCIAL_TITULO_PAGAR", u"Titulo Pagar", 90},
        {"DATA_EMISSAO_TITULO_PAGAR", u"Emissão Titulo Pagar", 130},
        {"DATA_VENCIMENTO_TITULO_PAGAR", u"Vencimento Titulo Pagar", 140},
    };
    Colunas(grd_Comissao, comissao);
    grd_Comissao->setReadOnly(true);

    // "Hist. Cancelamento Baixa".
    Q_HistCancelamentoBaixa = NovaConsulta("Q_HistCancelamentoBaixa", kHistCancelamentoBaixa);
    // Follows the list as Q_Comissao does, so AbreDetalhesDaLista can reload both in the same way.
    Q_HistCancelamentoBaixa->setMasterSource(lista);
    Q_HistCancelamentoBaixa->afterOpen = [](platform::db::Dataset &d) {
        Formato(d, {"VALOR"}, QStringLiteral(",0.00"));
    };
    DS_HistCancelamentoBaixa = Fonte(this, "DS_HistCancelamentoBaixa", Q_HistCancelamentoBaixa);
    Column{margins(4, 4, 4, 4),
           grow(make(grd_HistCancelamentoBaixa, "grd_HistCancelamentoBaixa", dataSource(DS_HistCancelamentoBaixa)))}
        .attachTo(TabSheet9);
    // NUMERO_TITULO is selected but left out, since all rows belong to the one title given in
    // :CHAVE.
    constexpr Coluna cancelamento[] = {{"DATA_CANCELAMENTO", u"Cancelamento", 130},
                                       {"USUARIO", u"Usuário", 120},
                                       {"DATA_BAIXA", u"Baixa", 90},
                                       {"VALOR", u"Valor", 110}};
    Colunas(grd_HistCancelamentoBaixa, cancelamento);
    grd_HistCancelamentoBaixa->setReadOnly(true);
}

// Sets the two recipient buttons from the current row of Q_Bordero. Both are cleared first, so
// each early exit leaves neither marked and nothing remains from the bordereau shown before.
void TF_Titulo_Receber_Novo_Detalhe::Q_BorderoAfterOpen()
{
    // Neither for a bordereau of an associated company; else the bank, or the factoring company.
    RadioButton_Banco->setChecked(false);
    RadioButton_Factoring->setChecked(false);
    // The test for an empty result comes first, so the company field is looked at only when there
    // is a row.
    if (Q_Bordero->isEmpty() || !Q_Bordero->fieldByName(QStringLiteral("CODIGO_EMPRESA_COLIGADA")).isNull())
        return;
    // The bank has precedence: a row with both CODIGO_BANCO and CODIGO_FACTORING filled marks only
    // the bank, and one with neither leaves both buttons clear.
    if (!Q_Bordero->fieldByName(QStringLiteral("CODIGO_BANCO")).isNull())
        RadioButton_Banco->setChecked(true);
    else if (!Q_Bordero->fieldByName(QStringLiteral("CODIGO_FACTORING")).isNull())
        RadioButton_Factoring->setChecked(true);
}

// Reloads the two queries that hang on the list. They are closed first so that they run again with
// the CHAVE of the row now current. The conversion and transferred-commission queries are not
// touched here; they wait until AtualizaAbaAtiva finds their tab in front.
void TF_Titulo_Receber_Novo_Detalhe::AbreDetalhesDaLista()
{
    for (Query *q : {Q_Comissao, Q_HistCancelamentoBaixa}) {
        q->close();
        q->open();
    }
}

// Refreshes only the tab in front, so the work of the other tabs is put off until they are shown.
// When the title changes while a tab stays open, this has to run again for that tab to follow.
void TF_Titulo_Receber_Novo_Detalhe::AtualizaAbaAtiva()
{
    // Pages are compared by pointer, not by index, so moving or inserting a tab does not break the
    // choice. A page without a branch, such as TabSheet9, gets nothing here; its query is loaded
    // by AbreDetalhesDaLista.
    QWidget *aba = PageControl1->currentWidget();
    if (aba == TabSheet4)
        AtualizaNegociacao();
    else if (aba == TabBoleto)
        HabilitaBotoesBoleto();
    else if (aba == TabConversao)
        AtualizaConversao();
    else if (aba == TabSheet8)
        AtualizaComissaoTransferida();
    else if (aba == TabSheet6)
        AtualizaComentarios();
    else if (aba == TabSerasa)
        AtualizaSerasa();
}

// Only the check box is set here. The labelled values reach the screen through DS_Bordero.
void TF_Titulo_Receber_Novo_Detalhe::AtualizaNegociacao()
{
    // The order of the conditions matters: the field is read only once the table exists and is
    // open. Otherwise, or with a value other than 1, the box is unchecked.
    const bool retornado = MainTable && MainTable->active() &&
                           MainTable->fieldByName(QStringLiteral("RETORNADO_CARTEIRA_COBRANCA")).asInteger() == 1;
    DBCheckBox_Retornado->setChecked(retornado);
}

// Fills both conversion grids for the title in MainTable. The order is fixed: the conversions are
// read, their numbers go into the key list, and only then can the origins be queried.
void TF_Titulo_Receber_Novo_Detalhe::AtualizaConversao()
{
    const QVariant chave = MainTable->fieldByName(QStringLiteral("CHAVE")).value();
    // 1. and 2. The conversions of the title, under key 50 of the connection's key list.
    Q_Conversao->close();
    Q_Conversao->paramByName(QStringLiteral("sequencial")).setValue(chave);
    Q_Conversao->open();
    // Removes the numbers the previous title left under key 50; with them still there, Q_Origem
    // would also list that title's origins.
    LimpaClausulaIn(50);
    QVariant ultima = 0;
    // Writes each number to the key list and remembers it. As the numbers come in ascending order,
    // ultima ends as the highest: with 7 and 9, both are written and ultima is 9.
    for (Q_Conversao->first(); !Q_Conversao->eof(); Q_Conversao->next()) {
        ultima = Q_Conversao->fieldByName(QStringLiteral("SEQUENCIAL_CONVERSAO")).value();
        GravaClausulaIn(50, ultima);
    }
    // 3. and 4. Their origins; the destinations of the last one (0 when none).
    Q_Origem->close();
    // Opened only after the loop, because its subquery reads key 50 when it runs. A title without
    // conversions has left the key empty, so no origins come back.
    Q_Origem->open();
    Q_Destino->close();
    // Here ultima is 9 in the example above, so the lower grid shows that conversion's
    // destinations alone.
    Q_Destino->paramByName(QStringLiteral("sequencial_conversao")).setValue(ultima);
    Q_Destino->open();
}

// Looks for titles that took over this title's commission through a conversion and, when there are
// some, names them in place of the commission grid.
void TF_Titulo_Receber_Novo_Detalhe::AtualizaComissaoTransferida()
{
    Q_Comissao_Transferida->close();
    Q_Comissao_Transferida->paramByName(QStringLiteral("p_sequencial_titulo_origem"))
        .setValue(MainTable->fieldByName(QStringLiteral("CHAVE")).value());
    Q_Comissao_Transferida->open();
    // An earlier title may have left the grid hidden, so it is shown again before the result is
    // examined.
    grd_Comissao->setVisible(true);
    if (Q_Comissao_Transferida->isEmpty())
        return;
    // One line per title.
    QString texto;
    // Title number 1234 with key 987 gives the line "1234, chave 987". The text starts empty on
    // each call, so lines of an earlier title are not carried over.
    for (Q_Comissao_Transferida->first(); !Q_Comissao_Transferida->eof(); Q_Comissao_Transferida->next())
        texto += Q_Comissao_Transferida->fieldByName(QStringLiteral("NUMERO_TITULO")).asString() +
                 QStringLiteral(", chave ") +
                 Q_Comissao_Transferida->fieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).asString() +
                 QLatin1Char('\n');
    Label_ComissaoTransferida->setText(texto);
    // The panel takes the whole tab.
    Panel_ComissaoTransferida->setVisible(true);
    // Hiding the grid frees its room for the panel. Q_Comissao stays as it is, so its rows are
    // there when the grid is shown again.
    grd_Comissao->setVisible(false);
}
