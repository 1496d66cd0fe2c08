/*
 * Runs the window that edits one settlement: the clerk picks the rancher and the property, then
 * adds lots, payment lines, advances and occurrences. MainTable holds the settlement and stays the
 * centre of the work; its value fields are worked out again when a lot enters or leaves. Writes to
 * the child tables go mostly through GravaComAcao, which posts the settlement, runs the extra
 * write with it and leaves the record in edit again. FormShow must run before the buttons are
 * used, since it loads the lists and the running totals they rely on. After a write the lists are
 * read again from the database rather than patched in memory. The list object in Lista supplies
 * the order, the company and the amounts shared between windows.
 */
#include "U_ItemFaturamentoDetalheSituacao.h"

#include "AcertoReal.h"
#include "C_PesquisaGlobal5.h"
#include "Compra.h"
#include "OcorrenciasAcerto.h"
#include "U_DetalheAcertoFormaPagamentoSituacao.h"
#include "U_EdicaoRegistro.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "controls/DBComboBox.h"
#include "controls/DBDateEdit.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBText.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"
#include "core/TextConstant.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"
#include "db/Transaction.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

#include <QShortcut>

using platform::Currency;
using platform::Id;
using platform::db::Dataset;
using platform::db::DatasetState;
using platform::db::Query;
namespace ui = platform::ui;

// Points at the first window alive. A second window opened meanwhile does not replace it, and the
// destructor clears it only when the window being destroyed is the one it points at.
TF_ItemFaturamentoDetalheSituacao *F_ItemFaturamentoDetalheSituacao = nullptr;

namespace {

// The settlement's lots of real settlements, with the heads of its property that went into them.
constexpr platform::TextConstant kLotesAbatidos = uR"SQL(SELECT x.*
  FROM (SELECT DISTINCT /*PRG# 3332*/ l.id_lote_abate, l.numero_lote, l.integral, l.data AS data_abate,
               substr(zorva_pec.pkg_especie_gado__especie_gado(l.id_ordem_compra_gado, a.id_propriedade_rural,
                                                              l.id_lote_abate), 1, 200) AS especie,
               (SELECT coalesce(sum(lc.quantidade), 0)
                  FROM zorva_pec.lote_abate_curral lc
                  JOIN zorva_pec.item_recebimento_gado ir ON ir.id_item_recebimento_gado = lc.id_item_recebimento_gado
                  JOIN zorva_pec.recebimento_gado r ON r.id_recebimento_gado = ir.id_recebimento_gado
                 WHERE lc.id_lote_abate = l.id_lote_abate
                   AND r.id_ordem_compra_gado = l.id_ordem_compra_gado
                   AND r.id_propriedade_rural = a.id_propriedade_rural) AS quantidade
          FROM zorva_pec.acerto_lote al
          JOIN zorva_pec.acerto a ON a.id_acerto = al.id_acerto
          JOIN zorva_pec.lote_abate l ON l.id_lote_abate = al.id_lote_abate
         WHERE al.id_acerto = :ID_ACERTO
           AND l.situacao_lote = 'R'
           AND EXISTS (SELECT 1 FROM zorva_pec.carcaca_pesagem)) x
 ORDER BY x.numero_lote)SQL";
// DISTINCT keeps a lot linked more than once from counting twice. FormShow reads the number once,
// to know whether the settlement already had lots.
constexpr platform::TextConstant kContaLotesAbatidos =
    uR"SQL(SELECT /*PRG# 3332*/ count(DISTINCT l.id_lote_abate) AS qtde
  FROM zorva_pec.acerto_lote al
  JOIN zorva_pec.lote_abate l ON l.id_lote_abate = al.id_lote_abate
 WHERE al.id_acerto = :ID_ACERTO
   AND l.situacao_lote = 'R')SQL";
// The lots of the order in situation "R" received from the property that a settlement may take:
// whole and in no settlement not cancelled, or partial and already in one.
constexpr const char *kLotesDisponiveis = R"SQL(
          FROM zorva_pec.lote_abate l
          JOIN zorva_pec.lote_abate_curral lc ON lc.id_lote_abate = l.id_lote_abate
          JOIN zorva_pec.item_recebimento_gado ir ON ir.id_item_recebimento_gado = lc.id_item_recebimento_gado
          JOIN zorva_pec.recebimento_gado r ON r.id_recebimento_gado = ir.id_recebimento_gado
         WHERE l.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
           AND r.id_propriedade_rural = :ID_PROPRIEDADE_RURAL
           AND l.situacao_lote = 'R'
           AND EXISTS (SELECT 1 FROM zorva_pec.carcaca_pesagem)
           AND ((l.integral = 1
                 AND NOT EXISTS (SELECT 1 FROM zorva_pec.acerto_lote al
                                   JOIN zorva_pec.acerto a ON a.id_acerto = al.id_acerto
                                  WHERE al.id_lote_abate = l.id_lote_abate AND coalesce(a.cancelado, 0) = 0))
             OR (l.integral = 0
                 AND EXISTS (SELECT 1 FROM zorva_pec.acerto_lote al
                               JOIN zorva_pec.acerto a ON a.id_acerto = al.id_acerto
                              WHERE al.id_lote_abate = l.id_lote_abate AND coalesce(a.cancelado, 0) = 0))))SQL";
// The settlement's payment lines "R".
constexpr platform::TextConstant kFormaPagamento =
    uR"SQL(SELECT /*PRG# 3332*/ afp.id_acerto_forma_pagamento, afp.id_acerto,
       afp.sequencial_nota_entrada, afp.codigo_forma_pagamento, afp.sequencial_especie_titulo, afp.data,
       afp.percentagem, afp.valor, coalesce(afp.valor_adiantamento, 0) AS valor_adiantamento,
       coalesce(afp.valor_ocorrencia, 0) AS valor_ocorrencia, afp.codigo_empenho, afp.situacao_pagamento,
       fp.descricao AS "Forma Pagamento", et.codigo_especie AS "Especie Titulo", e.descricao AS "Empenho", fp.dias,
       coalesce(afp.valor, 0) + coalesce(afp.valor_adiantamento, 0) - coalesce(afp.valor_ocorrencia, 0) AS valor_bruto
  FROM zorva_pec.acerto_forma_pagamento afp
  LEFT JOIN zorva_mat.forma_pagamento fp ON fp.codigo_forma_pagamento = afp.codigo_forma_pagamento
  LEFT JOIN zorva_fin.especie_titulo et ON et.sequencial_especie_titulo = afp.sequencial_especie_titulo
  LEFT JOIN zorva_ger.empenho e ON e.codigo_empenho = afp.codigo_empenho
 WHERE afp.id_acerto = :ID_ACERTO
   AND afp.situacao_pagamento = 'R'
 ORDER BY afp.data, afp.id_acerto_forma_pagamento)SQL";
// The advances of the settlement's entry invoice, and those tied to the settlement itself.
constexpr platform::TextConstant kAdiantamentos = uR"SQL(SELECT /*PRG# 3332*/ ane.id_adiantamento_nota_entrada,
       ane.sequencial_nota_entrada, ane.codigo_empenho, ane.valor, ane.sequencial_titulo_pagar,
       ane.id_adiantamento_compra_gado, ane.id_acerto,
       to_char(ane.codigo_empenho, 'FM00000000') || '-' || e.descricao AS empenho,
       coalesce(ad.tipo, 'FINANCEIRO') AS tipo
  FROM zorva_pec.adiantamento_nota_entrada ane
  LEFT JOIN zorva_ger.empenho e ON e.codigo_empenho = ane.codigo_empenho
  LEFT JOIN zorva_pec.adiantamento_compra_gado ad
    ON ad.id_adiantamento_compra_gado = ane.id_adiantamento_compra_gado
 WHERE ane.sequencial_nota_entrada = :SEQUENCIAL_NOTA_ENTRADA
    OR (ane.id_acerto = :ID_ACERTO
        AND EXISTS (SELECT 1 FROM zorva_pec.acerto a WHERE a.id_acerto = :ID_ACERTO AND a.situacao_acerto = 'R'))
 ORDER BY ane.id_adiantamento_nota_entrada)SQL";
// Keyed by settlement and not by advance, so one run removes every advance tied to that
// settlement, not just the row under the cursor.
constexpr platform::TextConstant kExcluiAdiantamentos =
    u"DELETE /*PRG# 3332*/ FROM zorva_pec.adiantamento_nota_entrada WHERE id_acerto = :OLD_ID_ACERTO";
// The window count repeats the total on each row: with two properties there are two rows, both
// with qtde 2. With no property there is no row at all, not a row with 0, so a reader has to test
// for an empty result first.
constexpr platform::TextConstant kContaPropriedade =
    uR"SQL(SELECT /*PRG# 3332*/ count(*) OVER () AS qtde, x.id_propriedade_rural
  FROM (SELECT DISTINCT r.id_propriedade_rural
          FROM zorva_pec.recebimento_gado r
          JOIN zorva_pec.propriedade_rural pr ON pr.id_propriedade_rural = r.id_propriedade_rural
         WHERE pr.id_entidade = :ID_ENTIDADE
           AND r.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO) x)SQL";
// The state comes from the property's postal code through its city. The joins are inner, so a
// property whose code is not in the postal table gives no row.
constexpr platform::TextConstant kEstado = uR"SQL(SELECT /*PRG# 3332*/ c.uf
  FROM zorva_pec.propriedade_rural pr
  JOIN zorva_fin.cep ce ON ce.cep = pr.cep
  JOIN zorva_fin.cidade c ON c.id_cidade = ce.codigo_cidade
 WHERE pr.id_propriedade_rural = :ID_PROPRIEDADE_RURAL)SQL";
// Used as a yes or no question through rowExists; the value 1 itself means nothing.
constexpr platform::TextConstant kTemNotasProdutor = uR"SQL(SELECT /*PRG# 3332*/ 1 FROM zorva_pec.nota_fiscal_produtor
 WHERE id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO)SQL";
// Without producer invoices in the order: every owner, every property of the rancher.
constexpr platform::TextConstant kPesquisaPecuaristaTodos =
    uR"SQL(SELECT DISTINCT /*PRG# 3332*/ e.codigo_entidade AS "Entidade", e.nome AS "Nome", e.cpf_cnpj AS "CPF_CNPJ"
  FROM zorva_ven.entidade e
  JOIN zorva_ven.relacionamento_entidade r ON r.id_entidade = e.id_entidade
 WHERE r.id_tipo_entidade = :ID_TIPO_ENTIDADE)SQL";
// Has no order parameter, unlike the search used when the order has producer invoices. The caller
// therefore binds ID_ORDEM_COMPRA_GADO only for that other statement.
constexpr platform::TextConstant kPesquisaPropriedadeTodas =
    uR"SQL(SELECT DISTINCT /*PRG# 3332*/ pr.id_propriedade_rural AS "Propriedade Rural", pr.descricao AS "Descrição",
       pr.cep AS "Cep", pr.endereco || ' ' || coalesce(e.numero, '') AS "Endereço", e.telefone AS "Telefone"
  FROM zorva_pec.propriedade_rural pr
  JOIN zorva_ven.entidade e ON e.id_entidade = pr.id_entidade
 WHERE pr.id_entidade = :ID_ENTIDADE)SQL";

// The code has to stay among the first columns selected, because the value picked goes straight
// into CODIGO_OCORRENCIA.
constexpr platform::TextConstant kPesquisaOcorrencia =
    uR"SQL(SELECT /*PRG# 3331*/ codigo_ocorrencia AS "Código", descricao AS "Ocorrência" FROM zorva_pec.ocorrencia)SQL";
// The column names match the settlement's field names, so SpeedButton8Click can copy them with one
// loop. A column renamed here has to be renamed in that loop too.
constexpr platform::TextConstant kValoresAcerto =
    uR"SQL(SELECT /*PRG# 3332*/ valor_bruto, valor_adiantamento, valor_liquido,
       valor_despesas, valor_funrural, adiantamento_compra
  FROM zorva_pec.acerto
 WHERE id_acerto = :ID_ACERTO)SQL";

constexpr platform::TextConstant kAtencao = u"Atenção";

// Counts the lots that can still be taken and brings their ids along. The inner DISTINCT comes
// before the count because the joins give one row per pen entry: a lot filled from three pens
// gives three rows but must count as one. With exactly one lot, the single row already carries the
// id to take, and EscolheLote needs no second query.
QString contaLotes()
{
    return QStringLiteral("SELECT /*PRG# 3332*/ count(*) OVER () AS qtde, x.id_lote_abate\n"
                          "  FROM (SELECT DISTINCT l.id_lote_abate") +
           QLatin1String(kLotesDisponiveis) + QStringLiteral(") x");
}

// Lists the same lots contaLotes counts, since both end in the same fragment; a change of the
// conditions there reaches both and keeps them in step. The quantity adds up the heads of the
// whole order in the lot, without the filter by property that the list of lots already in the
// settlement applies.
QString pesquisaLote()
{
    return QStringLiteral(
               "SELECT DISTINCT /*PRG# 3332*/ l.id_lote_abate AS \"Lote\", l.data AS \"Data Abate\",\n"
               "       substr(zorva_pec.pkg_especie_gado__especie_gado(l.id_ordem_compra_gado, 0, l.id_lote_abate), 1, "
               "200) AS \"Especie\",\n"
               "       (SELECT coalesce(sum(lc2.quantidade), 0) FROM zorva_pec.lote_abate_curral lc2\n"
               "          JOIN zorva_pec.item_recebimento_gado ir2 ON ir2.id_item_recebimento_gado = "
               "lc2.id_item_recebimento_gado\n"
               "          JOIN zorva_pec.recebimento_gado r2 ON r2.id_recebimento_gado = ir2.id_recebimento_gado\n"
               "         WHERE lc2.id_lote_abate = l.id_lote_abate AND r2.id_ordem_compra_gado = "
               "l.id_ordem_compra_gado) AS \"Quantidade\"") +
           QLatin1String(kLotesDisponiveis);
}

void atencao(const QString &texto)
{
    ui::messageBox(texto, kAtencao, ui::MB_OK | ui::MB_ICONWARNING);
}

} // namespace

// Every complete statement above is listed here under its own name. The two texts joined at run
// time are given as functions. kLotesDisponiveis is left out because it is a fragment that starts
// at FROM and is no statement by itself.
ZORVA_SQL_UNIT({"kLotesAbatidos", kLotesAbatidos}, {"kContaLotesAbatidos", kContaLotesAbatidos},
               {"kFormaPagamento", kFormaPagamento}, {"kAdiantamentos", kAdiantamentos},
               {"kExcluiAdiantamentos", kExcluiAdiantamentos}, {"kContaPropriedade", kContaPropriedade},
               {"kEstado", kEstado}, {"kTemNotasProdutor", kTemNotasProdutor},
               {"kPesquisaPecuaristaTodos", kPesquisaPecuaristaTodos},
               {"kPesquisaPropriedadeTodas", kPesquisaPropriedadeTodas}, {"contaLotes", contaLotes},
               {"pesquisaLote", pesquisaLote}, {"kPesquisaOcorrencia", kPesquisaOcorrencia},
               {"kValoresAcerto", kValoresAcerto});

// The texts live in the unnamed namespace, so this and the accessors below are how code outside
// this unit gets them. The window itself mostly uses the constants directly.
QString TF_ItemFaturamentoDetalheSituacao::SqlLotesAbatidos()
{
    return kLotesAbatidos;
}
QString TF_ItemFaturamentoDetalheSituacao::SqlContaLotes()
{
    return contaLotes();
}
QString TF_ItemFaturamentoDetalheSituacao::SqlContaLotesAbatidos()
{
    return kContaLotesAbatidos;
}
QString TF_ItemFaturamentoDetalheSituacao::SqlPesquisaLote()
{
    return pesquisaLote();
}
QString TF_ItemFaturamentoDetalheSituacao::SqlFormaPagamento()
{
    return kFormaPagamento;
}
QString TF_ItemFaturamentoDetalheSituacao::SqlAdiantamentos()
{
    return kAdiantamentos;
}
QString TF_ItemFaturamentoDetalheSituacao::SqlContaPropriedade()
{
    return kContaPropriedade;
}
QString TF_ItemFaturamentoDetalheSituacao::SqlEstado()
{
    return kEstado;
}
QString TF_ItemFaturamentoDetalheSituacao::SqlPesquisaPecuaristaTodos()
{
    return kPesquisaPecuaristaTodos;
}
QString TF_ItemFaturamentoDetalheSituacao::SqlPesquisaPropriedadeTodas()
{
    return kPesquisaPropriedadeTodas;
}

// Turns the general settlement window into this variant: puts its own statements into the
// inherited queries, hides what does not apply, rebuilds the grids' columns and attaches the
// handlers. No query is opened here, because the settlement is not known until FormShow binds the
// parameters.
TF_ItemFaturamentoDetalheSituacao::TF_ItemFaturamentoDetalheSituacao(QWidget *AOwner)
    : TCF_ItemFaturamentoDetalhe(AOwner, QStringLiteral("F_ItemFaturamentoDetalheSituacao"))
{
    if (!F_ItemFaturamentoDetalheSituacao)
        F_ItemFaturamentoDetalheSituacao = this;
    setCaption(QStringLiteral("Detalhes do Acerto"));

    Q_LotesAbatidos->setSql(kLotesAbatidos);
    Q_ContaLotes->setSql(contaLotes());
    Q_ContaLotesAbatidos->setSql(kContaLotesAbatidos);
    Q_FormaPagamento->setSql(kFormaPagamento);
    Q_AdiantamentosNotaEntrada->setSql(kAdiantamentos);
    // The update object takes a list of statements; here the deletion needs a single one.
    UPD_AdiantamentosNotaEntrada->deleteSql = QStringList{kExcluiAdiantamentos};
    Q_ContaPropriedade->setSql(kContaPropriedade);
    Q_Estado->setSql(kEstado);

    // No invoices of the rancher, no returned animals, no fees: the invoice tab and group, the
    // totals of the main settlement and their buttons are hidden.
    PageControl2->setTabVisible(PageControl2->indexOf(TS_DocumentosReferenciados), false);
    // Chosen after the invoice tab is hidden, so that the window opens on a page the clerk can
    // see.
    PageControl2->setCurrentWidget(TS_LotesAbatidos);
    PageControl1->setTabVisible(PageControl1->indexOf(TS_Devolucoes), false);
    // Panel4 is hidden but not removed: its place in the layout is used below to position the
    // group of values that stands in for it.
    for (QWidget *w : std::initializer_list<QWidget *>{Panel5, Panel4, btnDisponibilidadeCaixa, B_CalcularTFSA,
                                                       btnFundepec, pnlDesabilitaFinanceiro})
        w->setVisible(false);
    SpeedButton3->setText(QStringLiteral("Parâmetros"));
    SpeedButton3->setToolTip(QStringLiteral("Parâmetros para o Acerto"));
    SpeedButton4->setToolTip(QStringLiteral("Inclui Item na Oferta"));

    // The settlement's values as stored, in place of the hidden totals.
    using namespace platform::ui::layout;
    using platform::controls::DBText;
    // The labels are bound to DS_Acerto, which FormShow points at MainTable. They follow the
    // record's fields, so a recalculation shows up without code to refresh them.
    auto valor = [this](const char *nome, const char *campo) {
        return make<DBText>(QString::fromLatin1(nome), bind(DS_Acerto, QString::fromLatin1(campo)),
                            textAlignment(Qt::AlignRight | Qt::AlignVCenter), minWidth(120));
    };
    // The captions carry accents, hence fromUtf8; the object and field names above are plain ASCII
    // and can use fromLatin1.
    auto rotulo = [](const char *texto) {
        return make<QLabel>(QString(), text(QString::fromUtf8(texto)), bold(), textColor(QColor(0, 0, 128)));
    };
    // Each br() closes a row, giving four rows of caption and value: gross, less advance, less
    // expenses, net.
    Column{margins(6, 4, 6, 4),
           Cells{noMargins(), rotulo("Valor Bruto"), valor("DBText_ValorBruto", "VALOR_BRUTO"), br(),
                 rotulo("Adiantamento (-)"), valor("DBText_ValorAdiantamento", "VALOR_ADIANTAMENTO"), br(),
                 rotulo("Despesas (-)"), valor("DBText_ValorDespesas", "VALOR_DESPESAS"), br(), rotulo("Valor Líquido"),
                 valor("DBText_ValorLiquido", "VALOR_LIQUIDO")},
           stretch()}
        .attachTo(GroupBox_Valores = new QGroupBox(QStringLiteral("Valores do Acerto"), Panel4->parentWidget()));
    GroupBox_Valores->setObjectName(QStringLiteral("GroupBox_Valores"));
    // Inserting at the index of Panel4 puts the group just before it, in the spot the hidden panel
    // held. Should the panel not be found, indexOf gives -1 and Qt adds the group at the end.
    if (auto *linha = qobject_cast<QBoxLayout *>(Panel4->parentWidget()->layout()))
        linha->insertWidget(linha->indexOf(Panel4), GroupBox_Valores);

    // The payment grid of lines "R".
    DBGrid2->clearColumns();
    // Q_FormaPagamentoAfterScroll depends on this table: it expects eight columns, hides those at
    // positions 4, 5 and 6 and repeats these widths. Change both together. "Valor Total" is the
    // net value plus the advance minus the occurrences: a line of 900.00 with 150.00 advanced and
    // 50.00 of occurrences shows 1,000.00.
    const struct {
        const char *campo, *titulo;
        int largura;
    } colunas[] = {{"Forma Pagamento", "Forma", 74},        {"Especie Titulo", "Espécie", 95},
                   {"PERCENTAGEM", "Porcentagem", 80},      {"DATA", "Vencimento", 78},
                   {"VALOR_BRUTO", "Valor Total", 70},      {"VALOR_ADIANTAMENTO", "Adiantamento", 80},
                   {"VALOR_OCORRENCIA", "Ocorrências", 82}, {"VALOR", "Valor Líquido", 90}};
    for (const auto &c : colunas)
        DBGrid2->addColumn(QString::fromUtf8(c.campo), QString::fromUtf8(c.titulo), c.largura);
    // TIPO reads FINANCEIRO when the advance has no purchase advance behind it. EMPENHO is the
    // code padded to eight digits, then the description, so code 1234 starts with 00001234.
    DBGrid3->clearColumns();
    DBGrid3->addColumn(QStringLiteral("TIPO"), QStringLiteral("Tipo"), 160);
    DBGrid3->addColumn(QStringLiteral("EMPENHO"), QStringLiteral("Conta Contábil"), 320);
    DBGrid3->addColumn(QStringLiteral("VALOR"), QStringLiteral("Valor"), 110);

    // The hidden item "Aliquota Funrural" (Ctrl+A).
    AliquotaFunrural1 = new platform::controls::MenuItem(QStringLiteral("Aliquota Funrural"), PopupMenu1,
                                                         QStringLiteral("AliquotaFunrural1"));
    // The action is also added to the window itself, because Qt needs it on a widget of the active
    // window for the shortcut to fire while the popup menu is closed.
    AliquotaFunrural1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    addAction(AliquotaFunrural1);
    AliquotaFunrural1->onClick = [this](QObject *s) { AliquotaFunrural1Click(s); };

    // The occurrence grid: rows typed in it; its handlers.
    PreparaGradeOcorrencias([this] {
        if (!EmEdicao(Q_OcorrenciaAcerto))
            return;
        // A null answer means nothing was picked, and the row then stays as it was.
        const QVariant v = F_PesquisaGlobal5->Open(kPesquisaOcorrencia, 1, 2, 1, pgWordSearch);
        if (v.isNull())
            return;
        // Setting the field from code does not move the focus, so the check that leaving the code
        // column would run is called by hand. The selection then jumps ahead to the column at
        // index 4.
        Q_OcorrenciaAcerto->fieldByName(QStringLiteral("CODIGO_OCORRENCIA")).setValue(v);
        DBGrid4ColExit(DBGrid4->columnByField(QStringLiteral("CODIGO_OCORRENCIA")));
        DBGrid4->setSelectedIndex(4);
    });
    // The handler gets the column being left and the one being entered. On the first entry there
    // is no column left behind, hence the test for null.
    DBGrid4->onFocusedColumnChanged = [this](platform::controls::DBGridColumn *anterior,
                                             platform::controls::DBGridColumn *) {
        if (anterior)
            ui::guarded([&] { DBGrid4ColExit(anterior); });
    };
    DBGrid4->onDrawCell = [this](int row, const platform::controls::DBGridColumn &c,
                                 platform::controls::CellStyle &style) { DBGrid4DrawColumnCell(row, c, style); };
    // Editing needs an open, non-empty list and a settlement that is not closed. Without the test
    // for rows, edit() would have no current occurrence to work on.
    SpeedButton11->onClick = [this](QObject *) {
        if (!Q_OcorrenciaAcerto->active() || Q_OcorrenciaAcerto->isEmpty() || encerrado())
            return;
        Q_OcorrenciaAcerto->edit();
        DBGrid4->setFocus(Qt::OtherFocusReason);
        DBGrid4->setSelectedIndex(5);
    };
    // Formats are set on opening because the fields are reached through the open dataset. Since
    // reabre closes and opens the query, this runs again at each reload.
    Q_OcorrenciaAcerto->afterOpen = [](Dataset &d) {
        d.fieldByName(QStringLiteral("VALOR")).setDisplayFormat(QStringLiteral("##,###,##0.00"));
        d.fieldByName(QStringLiteral("DATA")).setEditMask(QStringLiteral("!99/99/9999;1;_"));
    };
    // These three form the path of a typed occurrence: the insert gives it its keys, the check
    // before the post can refuse it, and the handler after the post writes it to the database.
    Q_OcorrenciaAcerto->afterInsert = [this](Dataset &d) { Q_OcorrenciaAcertoAfterInsert(d); };
    Q_OcorrenciaAcerto->beforePost = [this](Dataset &d) { Q_OcorrenciaAcertoBeforePost(d); };
    Q_OcorrenciaAcerto->afterPost = [this](Dataset &d) { Q_OcorrenciaAcertoAfterPost(d); };
    Q_FormaPagamento->afterOpen = [](Dataset &d) {
        for (const char *f : {"VALOR", "VALOR_BRUTO", "VALOR_ADIANTAMENTO", "VALOR_OCORRENCIA"})
            d.fieldByName(QString::fromLatin1(f)).setDisplayFormat(QStringLiteral("##,###,##0.00"));
    };
    Q_AdiantamentosNotaEntrada->afterOpen = [](Dataset &d) {
        d.fieldByName(QStringLiteral("VALOR")).setDisplayFormat(QStringLiteral("##,###,##0.00"));
    };
}

// The handlers capture this window, so they are dropped first; a dataset or grid that still
// reports an event while the rest is torn down then finds nothing to call.
TF_ItemFaturamentoDetalheSituacao::~TF_ItemFaturamentoDetalheSituacao()
{
    for (Query *q : {Q_OcorrenciaAcerto, Q_FormaPagamento, Q_AdiantamentosNotaEntrada}) {
        q->afterOpen = nullptr;
        q->afterInsert = nullptr;
        q->beforePost = nullptr;
        q->afterPost = nullptr;
    }
    DBGrid4->onFocusedColumnChanged = nullptr;
    DBGrid4->onDrawCell = nullptr;
    if (F_ItemFaturamentoDetalheSituacao == this)
        F_ItemFaturamentoDetalheSituacao = nullptr;
}

// ---- helpers -----------------------------------------------------------------------------------

platform::db::Field &TF_ItemFaturamentoDetalheSituacao::campo(const char *nome) const
{
    return MainTable->fieldByName(QString::fromLatin1(nome));
}

// Gives 0 when there is no open settlement, so queries can be bound without a test at each call.
Id TF_ItemFaturamentoDetalheSituacao::id_acerto() const
{
    return MainTable && MainTable->active() ? campo("ID_ACERTO").asId() : 0;
}

// True only while the insert is pending. GravaComAcao posts the record and puts it back in edit,
// so after the first successful store this turns false and the steps meant for new settlements
// stop running.
bool TF_ItemFaturamentoDetalheSituacao::novo() const
{
    return MainTable && MainTable->state() == DatasetState::Insert;
}

// Tests the pointer but not whether the table is open, so unlike id_acerto it must be called with
// MainTable already open.
bool TF_ItemFaturamentoDetalheSituacao::encerrado() const
{
    return MainTable && campo("ENCERRADO").asInteger() == 1;
}

// The parameters are bound between the close and the open, so the rows shown belong to the values
// just set. Any afterOpen handler of the query runs again with it, which is how the number formats
// survive a reload.
void TF_ItemFaturamentoDetalheSituacao::reabre(Query &q, const std::function<void(Query &)> &bind)
{
    q.close();
    bind(q);
    q.open();
}

// Chooses between the narrow and the broad searches: with producer invoices in the order, the
// rancher and property lists are restricted by the order; without them, the lists ignore it.
bool TF_ItemFaturamentoDetalheSituacao::temNotasProdutor()
{
    return platform::db::rowExists(BaseDados(), kTemNotasProdutor, {{"ID_ORDEM_COMPRA_GADO", Lista->idOrdemCompra}});
}

// Reads the settlement's lots again. The query starts on its first row, the lowest lot number, and
// EscolheLote counts on that current row during a removal.
void TF_ItemFaturamentoDetalheSituacao::AtivaQuery()
{
    reabre(*Q_LotesAbatidos,
           [this](Query &q) { q.paramByName(QStringLiteral("ID_ACERTO")).setAsInteger(id_acerto()); });
}

// The scroll handler is called by hand so that the columns are also arranged after a reload, and
// for an empty list.
void TF_ItemFaturamentoDetalheSituacao::AbreFormaPagamento()
{
    reabre(*Q_FormaPagamento,
           [this](Query &q) { q.paramByName(QStringLiteral("ID_ACERTO")).setAsInteger(id_acerto()); });
    Q_FormaPagamentoAfterScroll(*Q_FormaPagamento);
}

// Binds both keys. When the settlement has no entry invoice the first is null, and a comparison
// with null matches no row in SQL; the list then holds only the advances tied to the settlement
// itself, and only when its situation is "R".
void TF_ItemFaturamentoDetalheSituacao::AbreAdiantamentos()
{
    reabre(*Q_AdiantamentosNotaEntrada, [this](Query &q) {
        q.paramByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).setValue(campo("SEQUENCIAL_NOTA_ENTRADA").value());
        q.paramByName(QStringLiteral("ID_ACERTO")).setAsInteger(id_acerto());
    });
}

// Adding a lot needs an open settlement with a property, because the lots on offer are searched by
// property. Removing one needs, besides that, at least one lot in the list.
void TF_ItemFaturamentoDetalheSituacao::HabilitaLotes()
{
    const bool habilita = !encerrado() && !campo("ID_PROPRIEDADE_RURAL").isNull();
    SpeedButton4->setEnabled(habilita);
    SpeedButton6->setEnabled(habilita && Q_LotesAbatidos->active() && !Q_LotesAbatidos->isEmpty());
}

// The common way to store something together with the settlement. The record is put in edit if it
// was only being browsed, so there is something to post; the post runs first, and the action given
// by the caller follows in the callback after it. An action that throws makes the whole operation
// fail rather than leave the post alone. Callers that need just the settlement stored pass an
// empty action.
void TF_ItemFaturamentoDetalheSituacao::GravaComAcao(const std::function<void()> &acao)
{
    if (MainTable->state() == DatasetState::Browse)
        MainTable->edit();
    // Runs on success and on failure alike: the other handlers set fields right after this call
    // and need the record in edit. It also makes novo() answer false once a new settlement has
    // been posted.
    auto volta = qScopeGuard([this] {
        if (MainTable->state() == DatasetState::Browse)
            MainTable->edit();
    });
    AplicaEmTransacao(
        *MainTable, [this] { MainTable->post(); },
        [&](bool) {
            // The list's hook comes before the action, so it sees the settlement already posted
            // but not yet what the action changes.
            if (Lista && Lista->PosGravacao)
                Lista->PosGravacao();
            acao();
        },
        false, [this] { Altera(); });
}

// Answers true when the operation has to stop. A closed or empty list of advances lets it go on;
// otherwise the clerk is warned and taken to the tab where the advances can be deleted.
bool TF_ItemFaturamentoDetalheSituacao::RecusaComAdiantamentos()
{
    if (!Q_AdiantamentosNotaEntrada->active() || Q_AdiantamentosNotaEntrada->isEmpty())
        return false;
    atencao(QStringLiteral("Operação não Permitida!\rPara Prosseguir Exclua os Adiantamentos Lançados neste Acerto."));
    PageControl1->setCurrentWidget(TS_Adiantamentos);
    return true;
}

// ---- creation, showing, closing ----------------------------------------------------------------

void TF_ItemFaturamentoDetalheSituacao::FormCreate(QObject *Sender)
{
    TCF_ItemFaturamentoDetalhe::FormCreate(Sender);
}

void TF_ItemFaturamentoDetalheSituacao::FormShow(QObject *Sender)
{
    // The data source is set before the inherited FormShow, so that whatever it does finds the
    // controls already bound to the settlement.
    DS_Acerto->setDataSet(MainTable);
    TCF_ItemFaturamentoDetalhe::FormShow(Sender);
    // The lots the settlement had when the window opened.
    conta_lotes = platform::db::selectValue(BaseDados(), kContaLotesAbatidos, {{"ID_ACERTO", id_acerto()}}).toInt();
    // Set once on opening and not touched when lots are added later. CalculaLote gets it with each
    // lot, so it must keep telling how the settlement was when the window opened.
    semLotesNaAbertura = conta_lotes == 0;
    AbreAdiantamentos();
    reabre(*Q_OcorrenciaAcerto, [this](Query &q) {
        q.paramByName(QStringLiteral("ID_ACERTO")).setAsInteger(id_acerto());
        q.paramByName(QStringLiteral("ID_ACERTO_NOTA_FISCAL")).setAsInteger(0);
    });
    // The running totals are what the next lot is added to. A new settlement starts them from
    // zero; a stored one starts from its gross and net values.
    if (novo()) {
        subtotal = adiantamento = total_liquido = Currency();
        exclusao = 0;
    } else {
        subtotal = campo("VALOR_BRUTO").asCurrency();
        total_liquido = campo("VALOR_LIQUIDO").asCurrency();
    }
    // Opened here because the rancher search takes the entity type from its Proprietario column.
    reabre(*Q_TipoEntidade, [](Query &q) { q.paramByName(QStringLiteral("CODIGO_TIPO_POPRIETARIO")).setAsInteger(5); });
    AtivaQuery();
    const bool comLotes = !Q_LotesAbatidos->isEmpty();
    // A first setting, from the lots alone. When the settlement has a property, DBEdit2Exit below
    // runs HabilitaLotes, which sets both buttons again and enables adding even with no lot yet.
    SpeedButton4->setEnabled(comLotes && !encerrado());
    SpeedButton6->setEnabled(comLotes && !encerrado());
    AbreFormaPagamento();
    reabre(*Q_Adiantamentos, [this](Query &q) {
        q.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setAsInteger(Lista->idOrdemCompra);
    });
    // Turns off the changing buttons and their menu items. HabilitaLotes makes the same test, so
    // the exit handlers called below do not bring the lot buttons back.
    if (encerrado()) {
        for (QWidget *w : std::initializer_list<QWidget *>{SpeedButton12, SpeedButton9, SpeedButton4, SpeedButton6,
                                                           SpeedButton1, SpeedButton5, SpeedButton2})
            w->setEnabled(false);
        for (auto *m : {Novo1, Grava1, Adiciona1, Modifica1, Exclui1})
            m->setEnabled(false);
        B_Grava->setEnabled(false);
    }
    // The stored expenses go back to the list object because SpeedButton4Click hands them to the
    // calculation as descontoPf. Without this, the next lot added to a stored settlement would be
    // worked out with whatever amount was left there.
    if (MainTable->state() == DatasetState::Edit && Lista)
        Lista->desconto_pf = campo("VALOR_DESPESAS").asCurrency();
    // The exit handlers run as if the clerk had typed the codes, which fills what depends on them.
    // For a new settlement that already has a property, this can take its only available lot at
    // once.
    if (!campo("ID_PROPRIEDADE_RURAL").isNull()) {
        DBEdit1Exit(DBEdit1);
        DBEdit2Exit(DBEdit2);
    }
}

void TF_ItemFaturamentoDetalheSituacao::FormClose(QObject *Sender, ui::CloseAction &Action)
{
    // Posting the row being typed starts its check and its write with the settlement. If the post
    // throws, the inherited FormClose below is not reached.
    if (EmEdicao(Q_OcorrenciaAcerto))
        Q_OcorrenciaAcerto->post();
    TCF_ItemFaturamentoDetalhe::FormClose(Sender, Action);
}

void TF_ItemFaturamentoDetalheSituacao::B_SairClick(QObject *Sender)
{
    TCF_ItemFaturamentoDetalhe::B_SairClick(Sender);
}

// ---- header ------------------------------------------------------------------------------------

void TF_ItemFaturamentoDetalheSituacao::SpeedButton12Click(QObject *)
{
    DBEdit1->setFocus(Qt::OtherFocusReason);
    // With no entity type found, 0 is bound instead of failing.
    const Id tipo = Q_TipoEntidade->isEmpty() ? 0 : Q_TipoEntidade->fieldByName(QStringLiteral("Proprietario")).asId();
    // Asked once and kept, because the statement and its parameters must agree:
    // ID_ORDEM_COMPRA_GADO exists only in the narrow search, so it may be bound only when that one
    // was chosen.
    const bool comNotas = temNotasProdutor();
    const QVariant v = F_PesquisaGlobal5->Open(
        comNotas ? SqlPesquisaPecuarista() : QString(kPesquisaPecuaristaTodos), 1, 2, 3, pgWordSearch, {},
        [&](Query &q) {
            q.paramByName(QStringLiteral("ID_TIPO_ENTIDADE")).setAsInteger(tipo);
            if (comNotas)
                q.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setAsInteger(Lista->idOrdemCompra);
        });
    if (v.isNull())
        return;
    if (MainTable->state() == DatasetState::Browse)
        MainTable->edit();
    // Setting the field from code does not fire the edit's exit event, so it is called by hand to
    // bring in what follows from the rancher's code.
    campo("CODIGO_ENTIDADE").setValue(v);
    DBEdit1Exit(DBEdit1);
}

void TF_ItemFaturamentoDetalheSituacao::SpeedButton9Click(QObject *)
{
    // The settlement keeps the rancher's code, while the property search needs the internal id.
    // The query is opened again each time because the rancher may have changed since the last
    // search; an unknown code leads to id 0.
    reabre(*Q_Entidade, [this](Query &q) {
        q.paramByName(QStringLiteral("CODIGO_ENTIDADE")).setValue(campo("CODIGO_ENTIDADE").value());
    });
    DBEdit2->setFocus(Qt::OtherFocusReason);
    const Id entidade = Q_Entidade->isEmpty() ? 0 : Q_Entidade->fieldByName(QStringLiteral("ID_ENTIDADE")).asId();
    const bool comNotas = temNotasProdutor();
    const QVariant v = F_PesquisaGlobal5->Open(
        comNotas ? SqlPesquisaPropriedade() : QString(kPesquisaPropriedadeTodas), 1, 2, 1, pgWordSearch, {},
        [&](Query &q) {
            q.paramByName(QStringLiteral("ID_ENTIDADE")).setAsInteger(entidade);
            if (comNotas)
                q.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setAsInteger(Lista->idOrdemCompra);
        });
    if (v.isNull())
        return;
    if (MainTable->state() == DatasetState::Browse)
        MainTable->edit();
    // As with the rancher, the exit handler is called by hand. Here it does more than fill the
    // name: it enables the lot buttons and may take a lot.
    campo("ID_PROPRIEDADE_RURAL").setValue(v);
    DBEdit2Exit(DBEdit2);
}

// Does what follows from choosing a property: its description, the lot buttons, its state and, for
// a new settlement, the automatic lot. An empty property leaves everything as it is.
void TF_ItemFaturamentoDetalheSituacao::DBEdit2Exit(QObject *)
{
    if (campo("ID_PROPRIEDADE_RURAL").isNull())
        return;
    campo("DESCRICAO")
        .setValue(BuscaValor(QStringLiteral("zorva_pec.propriedade_rural"), QStringLiteral("descricao"),
                             QStringLiteral("id_propriedade_rural"), campo("ID_PROPRIEDADE_RURAL").value()));
    HabilitaLotes();
    reabre(*Q_Estado, [this](Query &q) {
        q.paramByName(QStringLiteral("ID_PROPRIEDADE_RURAL")).setValue(campo("ID_PROPRIEDADE_RURAL").value());
    });
    // A new settlement with one lot to take takes it by itself.
    if (novo()) {
        // The number depends on the order and the property, so it is counted again here. With QTDE
        // 1 the lot is taken without asking; with 2 or more the clerk uses the button. Taking it
        // stores the settlement, so leaving the field again no longer comes through here.
        reabre(*Q_ContaLotes, [this](Query &q) {
            q.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setAsInteger(Lista->idOrdemCompra);
            q.paramByName(QStringLiteral("ID_PROPRIEDADE_RURAL")).setValue(campo("ID_PROPRIEDADE_RURAL").value());
        });
        if (!Q_ContaLotes->isEmpty() && Q_ContaLotes->fieldByName(QStringLiteral("QTDE")).asInteger() == 1)
            SpeedButton4Click(SpeedButton4);
    }
}

// ---- lots --------------------------------------------------------------------------------------

Id TF_ItemFaturamentoDetalheSituacao::EscolheLote()
{
    // During a removal nothing is asked: the totals go back to zero and the current row of the
    // remaining lots is the one to calculate from. With no lot left the answer is 0, which
    // SpeedButton4Click accepts in this mode only.
    if (exclusao != 0) {
        subtotal = adiantamento = total_liquido = Currency();
        return Q_LotesAbatidos->isEmpty() ? 0 : Q_LotesAbatidos->fieldByName(QStringLiteral("ID_LOTE_ABATE")).asId();
    }
    // Repeats the count made by DBEdit2Exit, because the button can also be clicked directly. A
    // single available lot is returned without opening the search.
    if (novo()) {
        reabre(*Q_ContaLotes, [this](Query &q) {
            q.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setAsInteger(Lista->idOrdemCompra);
            q.paramByName(QStringLiteral("ID_PROPRIEDADE_RURAL")).setValue(campo("ID_PROPRIEDADE_RURAL").value());
        });
        if (!Q_ContaLotes->isEmpty() && Q_ContaLotes->fieldByName(QStringLiteral("QTDE")).asInteger() == 1)
            return Q_ContaLotes->fieldByName(QStringLiteral("ID_LOTE_ABATE")).asId();
    }
    const QVariant v = F_PesquisaGlobal5->Open(pesquisaLote(), 1, 1, 1, pgWordSearch, {}, [this](Query &q) {
        q.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setAsInteger(Lista->idOrdemCompra);
        q.paramByName(QStringLiteral("ID_PROPRIEDADE_RURAL")).setValue(campo("ID_PROPRIEDADE_RURAL").value());
    });
    // A search left without a choice becomes 0, the same answer as having no lot.
    return v.isNull() ? 0 : v.toLongLong();
}

// Adds a lot and works out the settlement's values; it serves the button, the automatic lot of a
// new settlement and, with exclusao set, the recalculation after a removal. The order matters:
// choose the lot, calculate, fill the record, store it with the link, and then take over the new
// totals. Outside a removal, lot 0 ends it before anything is calculated or stored.
void TF_ItemFaturamentoDetalheSituacao::SpeedButton4Click(QObject *)
{
    // 1.
    if (RecusaComAdiantamentos())
        return;
    // 2.
    const Id lote = EscolheLote();
    // When the current lot of the list is a partial one, the sums start again from zero instead of
    // growing from what was accumulated.
    if (Q_LotesAbatidos->active() && !Q_LotesAbatidos->isEmpty() &&
        Q_LotesAbatidos->fieldByName(QStringLiteral("INTEGRAL")).asInteger() != 1)
        subtotal = adiantamento = total_liquido = Currency();
    // 3.
    if (lote == 0 && exclusao == 0)
        return;
    NumeroLote = lote;
    ValorCalculado = acerto_real::AliquotaLote(Lista->utilizaAliquotaDesconto, Lista->funruralOrdem,
                                               Lista->utilizaAliquotaDesconto == 0 ? ui::random(400) : 0);
    // 4, 5.
    reabre(*Q_Entidade, [this](Query &q) {
        q.paramByName(QStringLiteral("CODIGO_ENTIDADE")).setValue(campo("CODIGO_ENTIDADE").value());
    });
    // Gathers what the calculation needs: the sums so far, the advance and expenses kept in the
    // list object, and the state of the settlement on opening. When the sums were zeroed above,
    // the calculation starts over with this lot.
    acerto_real::EntradaLote e;
    e.idAcerto = id_acerto();
    e.lote = lote;
    e.totais = {subtotal, adiantamento, total_liquido};
    e.adiantamento = Lista->adiantamento;
    e.descontoPf = Lista->desconto_pf;
    e.semLotesNaAbertura = semLotesNaAbertura;
    e.tipoEntidade =
        Q_Entidade->isEmpty() ? QString() : Q_Entidade->fieldByName(QStringLiteral("TIPO_ENTIDADE")).asString();
    const acerto_real::ValoresLote v = acerto_real::CalculaLote(BaseDados(), e);
    if (MainTable->state() == DatasetState::Browse)
        MainTable->edit();
    campo("VALOR_BRUTO").setAsCurrency(v.valorBruto);
    // Written as zero rather than left alone, so that no earlier origin tax or Funrural value
    // stays in a recalculated settlement.
    for (const char *nome : {"ICMS_ORIGEM", "ALIQUOTA_FUNRURAL", "VALOR_FUNRURAL"})
        campo(nome).setAsCurrency(Currency());
    campo("VALOR_ADIANTAMENTO").setAsCurrency(v.valorAdiantamento);
    campo("VALOR_LIQUIDO").setAsCurrency(v.valorLiquido);
    campo("VALOR_DESPESAS").setAsCurrency(v.valorDespesas);
    // 6, 7: the post, the lot's whole flag and its link in one transaction.
    std::optional<acerto_real::RecusaLote> recusa;
    // Tells VinculaLote that the lot is one that stays in the settlement after another was taken
    // out, not one being added.
    const bool removendo = exclusao != 0;
    GravaComAcao([&] {
        // After the last lot is removed there is nothing to link, but the post has still stored
        // the recalculated values.
        if (lote == 0)
            return;
        // A refusal becomes an exception inside the action, so that the post made just before does
        // not stand without its lot.
        recusa = acerto_real::VinculaLote(BaseDados(), id_acerto(), lote, removendo);
        if (recusa)
            throw platform::Abort();
    });
    if (recusa) {
        atencao(QStringLiteral("Operação não Permitida!\rO Lote já está em outro Acerto."));
        AtivaQuery();
        return;
    }
    // The new sums replace the window's own only at this point, after the store. Taken over
    // earlier, a failed store would leave the next lot adding to values that were never written.
    subtotal = v.totais.subtotal;
    adiantamento = v.totais.adiantamento;
    total_liquido = v.totais.totalLiquido;
    ++conta_lotes;
    // 8.
    AtivaQuery();
    AbreFormaPagamento();
    HabilitaLotes();
    // Ends the removal mode, so that the next click on the button asks for a lot again.
    exclusao = 0;
}

// Takes out the current lot and recalculates through SpeedButton4Click. With lots 10 and 11 and
// the cursor on 10, the link of 10 goes, the reloaded list holds 11, and the values are worked out
// from zero with 11. Removing the last lot goes the same way with lot 0.
void TF_ItemFaturamentoDetalheSituacao::SpeedButton6Click(QObject *)
{
    if (RecusaComAdiantamentos() || !Q_LotesAbatidos->active() || Q_LotesAbatidos->isEmpty())
        return;
    const Id lote = Q_LotesAbatidos->fieldByName(QStringLiteral("ID_LOTE_ABATE")).asId();
    // The lot taken out and the settlement worked out again over what is left, in one transaction.
    platform::db::Transaction t(BaseDados());
    // The flag has to be set before SpeedButton4Click, which otherwise would open the search for a
    // new lot. The guard resets it even when something throws; left at 1, the next addition would
    // be handled as a removal.
    exclusao = 1;
    auto limpa = qScopeGuard([this] { exclusao = 0; });
    acerto_real::DesvinculaLote(BaseDados(), id_acerto(), lote);
    reabre(*Q_OcorrenciaAcerto, [this](Query &q) {
        q.paramByName(QStringLiteral("ID_ACERTO")).setAsInteger(id_acerto());
        q.paramByName(QStringLiteral("ID_ACERTO_NOTA_FISCAL")).setAsInteger(0);
    });
    // The list must be read again before the recalculation, because EscolheLote takes its current
    // row; without this it could still be the lot just removed.
    AtivaQuery();
    SpeedButton4Click(SpeedButton4);
    // Committed only after the recalculation has returned, so a lot does not leave the settlement
    // while the old values stay stored.
    t.commit();
    AtivaQuery();
    HabilitaLotes();
}

// ---- payment lines -----------------------------------------------------------------------------

void TF_ItemFaturamentoDetalheSituacao::SpeedButton1Click(QObject *Sender)
{
    // A new settlement is stored first.
    if (novo())
        GravaComAcao([] {});
    // One handler serves adding, changing and deleting, for the buttons and for the menu items;
    // Sender tells them apart. Changing or deleting with an empty list opens nothing and just
    // reloads.
    const std::unique_ptr<TF_DetalheAcertoFormaPagamentoSituacao> dialogo =
        ui::make<TF_DetalheAcertoFormaPagamentoSituacao>(this);
    dialogo->idAcerto = id_acerto();
    dialogo->Contexto.codigoEmpresa = Lista->codigoEmpresa;
    // Read after the store above, so the dialog works with the settlement's current net value.
    dialogo->Contexto.valorLiquido = campo("VALOR_LIQUIDO").asCurrency();
    if (Sender == SpeedButton1 || Sender == Adiciona1) {
        situacao_pagamento = dialogo->situacao_pagamento = QStringLiteral("N");
        dialogo->NovoRegistro(*Q_FormaPagamento);
    } else if ((Sender == SpeedButton5 || Sender == Modifica1) && !Q_FormaPagamento->isEmpty()) {
        situacao_pagamento = dialogo->situacao_pagamento = QStringLiteral("A");
        dialogo->AlteraRegistro(*Q_FormaPagamento);
    } else if ((Sender == SpeedButton2 || Sender == Exclui1) && !Q_FormaPagamento->isEmpty()) {
        dialogo->ExcluiRegistro(*Q_FormaPagamento, true, 0);
    }
    // Reloaded whatever the clerk did in the dialog, so the grid shows what is stored and the
    // columns are arranged again.
    AbreFormaPagamento();
    if (MainTable->state() == DatasetState::Browse)
        MainTable->edit();
}

// Prepares a new payment line: key from the sequence, owner and situation. The "R" is required,
// because the list reads only lines in that situation and the new one would otherwise vanish on
// the next reload.
void TF_ItemFaturamentoDetalheSituacao::Q_FormaPagamentoAfterInsert(Dataset &DataSet)
{
    DataSet.fieldByName(QStringLiteral("ID_ACERTO_FORMA_PAGAMENTO"))
        .setValue(ProximoSequencial(QStringLiteral("ZORVA_PEC.SQ_ACERTO_FORMA_PAGAMENTO")));
    DataSet.fieldByName(QStringLiteral("ID_ACERTO")).setAsInteger(id_acerto());
    DataSet.fieldByName(QStringLiteral("SITUACAO_PAGAMENTO")).setValue(QStringLiteral("R"));
}

void TF_ItemFaturamentoDetalheSituacao::Q_FormaPagamentoBeforePost(Dataset &DataSet)
{
    // The checks need the payment dialog's state. A post made with no dialog open passes without
    // them.
    TF_DetalheAcertoFormaPagamentoSituacao *d = F_DetalheAcertoFormaPagamentoSituacao;
    if (!d)
        return;
    RecusaLinhaIncompleta(DataSet, d->plano_contas_unificado == 1);
    // The species chosen in the dialog's list, and the item as a ledger account of the company.
    if (d->Q_EspecieTitulo->active() && !d->Q_EspecieTitulo->isEmpty() && !d->DBLookupComboBox1->keyValue().isNull())
        DataSet.fieldByName(QStringLiteral("SEQUENCIAL_ESPECIE_TITULO")).setValue(d->DBLookupComboBox1->keyValue());
    // The ledger account is checked only under the unified chart of accounts and only when an item
    // was given. If the company does not accept it, the message is shown first and the Abort then
    // stops the post without a second error.
    const platform::db::Field &empenho = DataSet.fieldByName(QStringLiteral("CODIGO_EMPENHO"));
    if (d->plano_contas_unificado == 1 && !empenho.isBlank() &&
        !conta_contabil::Aceita(BaseDados(), {Lista->codigoEmpresa, empenho.value()})) {
        ui::messageDlg(QString(kContaContabilInvalidaEmpresa), ui::MsgType::Error, ui::mbOK);
        throw platform::Abort();
    }
}

// Arranges the grid by the current line, so its layout may change as the clerk moves between
// lines. With no advance and no occurrence, gross and net are the same and the three columns in
// between say nothing new; an empty list is treated likewise.
void TF_ItemFaturamentoDetalheSituacao::Q_FormaPagamentoAfterScroll(Dataset &DataSet)
{
    const bool semExtras =
        DataSet.isEmpty() || (DataSet.fieldByName(QStringLiteral("VALOR_ADIANTAMENTO")).asCurrency().isZero() &&
                              DataSet.fieldByName(QStringLiteral("VALOR_OCORRENCIA")).asCurrency().isZero());
    const QList<platform::controls::DBGridColumn *> c = DBGrid2->columns();
    // The positions below hold only for the eight columns set in the constructor; with any other
    // number the grid is left alone.
    if (c.size() != 8)
        return;
    for (int i : {4, 5, 6})
        c[i]->visible = !semExtras;
    // The second row shares out the room of the hidden columns: 649 in total with everything
    // visible, 650 with five columns. A 0 marks a hidden column, whose width is left unchanged.
    const int larguras[] = {74, 95, 80, 78, 70, 80, 82, 90};
    const int estreitas[] = {120, 200, 100, 100, 0, 0, 0, 130};
    for (int i = 0; i < 8; ++i)
        if (!semExtras || estreitas[i] != 0)
            c[i]->width = semExtras ? estreitas[i] : larguras[i];
    // Visibility and widths were written straight into the columns, so the grid is told once at
    // the end.
    DBGrid2->columnsChanged();
}

// ---- deductions and advances ---------------------------------------------------------------------

void TF_ItemFaturamentoDetalheSituacao::SpeedButton3Click(QObject *)
{
    // The lots are read again first, so that the test below looks at what is stored and not at an
    // old list.
    AtivaQuery();
    if (Q_LotesAbatidos->isEmpty()) {
        atencao(QStringLiteral("Operação não Permitida!\rPara Prosseguir Inclua os Lotes neste Acerto."));
        return;
    }
    // The list object may come without this callback, and then just the reload below happens.
    if (Lista && Lista->Parametros)
        Lista->Parametros(this);
    // The parameters window may have changed the advances and the payment lines, so both are read
    // again.
    AbreAdiantamentos();
    AbreFormaPagamento();
}

void TF_ItemFaturamentoDetalheSituacao::SpeedButton8Click(QObject *)
{
    if (!Q_AdiantamentosNotaEntrada->active() || Q_AdiantamentosNotaEntrada->isEmpty())
        return;
    if (ui::messageBox(QStringLiteral("Confirma a Exclusão dos Adiantamentos deste Acerto?"), kAtencao,
                       ui::MB_YESNO | ui::MB_ICONWARNING) != ui::mrYes)
        return;
    try {
        // The record stored first (a pending change of the clerk's), then the advances deleted and the
        // settlement worked out without them, in one transaction.
        GravaComAcao([this] { acerto_real::ExcluiAdiantamentos(BaseDados(), id_acerto()); });
    } catch (...) {
        // On failure the list goes back to what is stored, and the error goes on to the caller to
        // be shown.
        AbreAdiantamentos();
        throw;
    }
    // SpeedButton4Click passes these two amounts to the calculation. Left as they were, the next
    // lot would again deduct advances that no longer exist.
    if (Lista) {
        Lista->desconto_pf = Currency();
        Lista->adiantamento = Currency();
    }
    // The record shows what the deletion stored.
    const Id acerto = id_acerto();
    // The deletion changed the settlement directly in the database, while the record in memory
    // still has the old values. They are copied over because the record stays in edit and its next
    // post would otherwise write the old ones back.
    const auto r = platform::db::selectRow(BaseDados(), kValoresAcerto, {{"ID_ACERTO", acerto}});
    if (r) {
        if (MainTable->state() == DatasetState::Browse)
            MainTable->edit();
        for (const char *nome : {"VALOR_BRUTO", "VALOR_ADIANTAMENTO", "VALOR_LIQUIDO", "VALOR_DESPESAS",
                                 "VALOR_FUNRURAL", "ADIANTAMENTO_COMPRA"})
            campo(nome).setValue(r[QString::fromLatin1(nome)].value());
    }
    AbreAdiantamentos();
    AbreFormaPagamento();
}

// ---- occurrences -------------------------------------------------------------------------------

void TF_ItemFaturamentoDetalheSituacao::SpeedButton7Click(QObject *)
{
    if (encerrado())
        return;
    // The occurrence carries the settlement's id, so a new settlement is stored before a row can
    // belong to it.
    if (novo())
        GravaComAcao([] {});
    PageControl1->setCurrentWidget(TS_Ocorrencias);
    // The append fires the insert handler, which fills the keys; the clerk then starts typing in
    // the first column.
    Q_OcorrenciaAcerto->append();
    DBGrid4->setFocus(Qt::OtherFocusReason);
    DBGrid4->setSelectedIndex(0);
}

// Gives the row its key, its settlement and its origin before the clerk types anything. The origin
// "M" marks the rows that come from this grid.
void TF_ItemFaturamentoDetalheSituacao::Q_OcorrenciaAcertoAfterInsert(Dataset &DataSet)
{
    DataSet.fieldByName(QStringLiteral("ID_OCORRENCIA_ACERTO"))
        .setValue(ProximoSequencial(QStringLiteral("ZORVA_PEC.SQ_OCORRENCIA_ACERTO")));
    DataSet.fieldByName(QStringLiteral("ID_ACERTO")).setAsInteger(id_acerto());
    DataSet.fieldByName(QStringLiteral("ORIGEM")).setValue(QStringLiteral("M"));
}

void TF_ItemFaturamentoDetalheSituacao::DBGrid4ColExit(platform::controls::DBGridColumn *Column)
{
    ConfereCodigoOcorrencia(Column);
}

void TF_ItemFaturamentoDetalheSituacao::Q_OcorrenciaAcertoBeforePost(Dataset &DataSet)
{
    VerificaOcorrencia(DataSet);
}

// At this point the row is posted only in the query's cache; the database gets it through
// applyUpdates, after the settlement's post. The balance is tested inside that same operation, so
// that it cannot change between the test and the write.
void TF_ItemFaturamentoDetalheSituacao::Q_OcorrenciaAcertoAfterPost(Dataset &DataSet)
{
    // The balance read again under the settlement's lock, the row and the settlement written, in one
    // transaction.
    const acerto_real::Ocorrencia o{id_acerto(), DataSet.fieldByName(QStringLiteral("ID_OCORRENCIA_ACERTO")).asId(),
                                    DataSet.fieldByName(QStringLiteral("TIPO")).asString(),
                                    DataSet.fieldByName(QStringLiteral("VALOR")).asCurrency()};
    // Starts as true so the catch below can tell the two kinds of Abort apart: false means the
    // occurrence did not fit the balance, true means the Abort came from elsewhere and must go on.
    bool cabe = true;
    try {
        GravaComAcao([&] {
            cabe = acerto_real::OcorrenciaCabe(BaseDados(), o);
            if (!cabe)
                throw platform::Abort();
            Q_OcorrenciaAcerto->applyUpdates();
        });
    } catch (const platform::Abort &) {
        // The refused row is dropped from the cache; if it stayed, the next applyUpdates would try
        // to write it again.
        Q_OcorrenciaAcerto->cancelUpdates();
        if (cabe)
            throw;
        atencao(acerto_real::TextoSaldo());
        return;
    } catch (...) {
        Q_OcorrenciaAcerto->cancelUpdates();
        throw;
    }
    // The cache is cleared of its pending changes only after the database accepted them; until
    // then cancelUpdates can still undo them.
    Q_OcorrenciaAcerto->commitUpdates();
    AbreFormaPagamento();
}

void TF_ItemFaturamentoDetalheSituacao::SpeedButton10Click(QObject *)
{
    if (encerrado() || !Q_OcorrenciaAcerto->active() || Q_OcorrenciaAcerto->isEmpty())
        return;
    if (ui::messageBox(QStringLiteral("Confirma a exclusão desta Ocorrência?"), kAtencao,
                       ui::MB_YESNO | ui::MB_ICONWARNING) != ui::mrYes)
        return;
    // The deletion with the settlement's post; a failure is shown and the list shows what is stored.
    auto reabreOcorrencias = qScopeGuard([this] {
        // Runs when the method ends, with or without an error, and so after the cache was
        // confirmed or cancelled. The list then shows the stored rows in both cases.
        reabre(*Q_OcorrenciaAcerto, [this](Query &q) {
            q.paramByName(QStringLiteral("ID_ACERTO")).setAsInteger(id_acerto());
            q.paramByName(QStringLiteral("ID_ACERTO_NOTA_FISCAL")).setAsInteger(0);
        });
    });
    try {
        // The row is deleted in the cache and applied in the same step, after the settlement's
        // post, so the two are stored or refused together.
        GravaComAcao([this] {
            Q_OcorrenciaAcerto->deleteRecord();
            Q_OcorrenciaAcerto->applyUpdates();
        });
    } catch (...) {
        // Brings the deleted row back in the cache when the deletion could not be stored, and lets
        // the error through.
        Q_OcorrenciaAcerto->cancelUpdates();
        throw;
    }
    Q_OcorrenciaAcerto->commitUpdates();
}

void TF_ItemFaturamentoDetalheSituacao::DBGrid4DrawColumnCell(int row, const platform::controls::DBGridColumn &,
                                                              platform::controls::CellStyle &style)
{
    CorOcorrencia(row, style);
}

void TF_ItemFaturamentoDetalheSituacao::AliquotaFunrural1Click(QObject *)
{
    // Shows the rate held in the record, not a calculated one. After a lot has been added or
    // removed here it is zero, because SpeedButton4Click clears the field.
    ui::messageDlg(QStringLiteral("Alíquota Funrural: ") + campo("ALIQUOTA_FUNRURAL").displayText(),
                   ui::MsgType::Information, ui::mbOK);
}
