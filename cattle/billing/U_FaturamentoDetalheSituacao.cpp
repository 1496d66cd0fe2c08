/*
 * Lists the real settlements (situacao_acerto 'R') of the purchase order that is current in
 * F_FaturamentoEntrada, and lets the clerk add, change, delete, release and print them. The
 * constructor reshapes the inherited form, FormCreate and FormShow open the queries, and
 * AtivaQueryAcerto reads the list again after an action on it. Editing takes place in a window
 * created per action, which works on Q_OutroAcerto itself and comes back through callbacks to
 * PosGravacao and AbreParametros. Order and company are read from the opener's current record at
 * each use, so that record must not move meanwhile.
 */
#include "U_FaturamentoDetalheSituacao.h"

#include "AcertoReal.h"
#include "Compra.h"
#include "U_FaturamentoDetalheDesconto.h"
#include "U_FaturamentoEntrada.h"
#include "U_ItemFaturamentoDetalheSituacao.h"
#include "U_RFaturamentoEntradaSituacao.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "controls/DBComboBox.h"
#include "controls/DBDateEdit.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBNumericEdit.h"
#include "controls/ToolBar.h"
#include "core/DateTime.h"
#include "core/Errors.h"
#include "core/TextConstant.h"
#include "db/Componentes.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"
#include "db/Transaction.h"
#include "ui/UiSeam.h"

#include <QHBoxLayout>
#include <QScopeGuard>

namespace {

// The order's real settlements, grouped by the settlement and the lot: a settlement whose lots
// carry different producer-invoice texts is listed once per such lot.
constexpr platform::TextConstant kOutroAcerto =
    uR"SQL(SELECT DISTINCT /*PRG# 3323*/ a.id_acerto, a.id_ordem_compra_gado,
       e.codigo_entidade, e.nome AS proprietario, a.data, a.usuario, a.id_propriedade_rural, pr.inscricao_produtor,
       pr.descricao, a.sequencial_nota_entrada, n.nota_entrada, a.valor_bruto, a.icms_origem, a.aliquota_funrural,
       a.valor_adiantamento, a.valor_funrural, a.valor_liquido, a.valor_despesas, a.adiantamento_compra, a.encerrado,
       substr(zorva_pec.pkg_lote_abate__notas_fiscais_lote(l.id_lote_abate), 1, 70) AS nfp,
       sum(a.valor_liquido) AS "Valor Total", a.situacao_acerto, a.cancelado, a.data_icms, a.cidade_icms,
       a.especie_icms, substr(a.documento_icms, 1, 400) AS documento_icms, a.serie_icms
  FROM zorva_pec.acerto a
  JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = a.id_ordem_compra_gado
  JOIN zorva_ven.entidade e ON e.id_entidade = o.id_entidade_proprietario
  JOIN zorva_pec.propriedade_rural pr ON pr.id_propriedade_rural = a.id_propriedade_rural
  JOIN zorva_pec.lote_abate l ON l.id_ordem_compra_gado = o.id_ordem_compra_gado
  LEFT JOIN zorva_mat.nota_entrada n ON n.sequencial_nota_entrada = a.sequencial_nota_entrada
 WHERE a.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
   AND a.situacao_acerto = 'R'
 GROUP BY a.id_acerto, e.id_entidade, pr.id_propriedade_rural, n.sequencial_nota_entrada, l.id_lote_abate
 ORDER BY a.id_acerto)SQL";
// Q_OutroAcerto selects from several joined tables, so its records are written back by these
// statements, which touch zorva_pec.acerto alone. The parameters bear the names of the list's
// fields; columns fetched for display, such as the rancher's name, have no place here.
constexpr platform::TextConstant kInsereOutroAcerto = uR"SQL(INSERT INTO /*PRG# 3323*/ zorva_pec.acerto
  (id_acerto, id_ordem_compra_gado, data, usuario, id_propriedade_rural, sequencial_nota_entrada, valor_bruto,
   icms_origem, aliquota_funrural, valor_funrural, valor_adiantamento, valor_liquido, valor_despesas,
   situacao_acerto, encerrado, data_icms, cidade_icms, especie_icms, documento_icms, adiantamento_compra, serie_icms)
VALUES
  (:ID_ACERTO, :ID_ORDEM_COMPRA_GADO, :DATA, :USUARIO, :ID_PROPRIEDADE_RURAL, :SEQUENCIAL_NOTA_ENTRADA, :VALOR_BRUTO,
   :ICMS_ORIGEM, :ALIQUOTA_FUNRURAL, :VALOR_FUNRURAL, :VALOR_ADIANTAMENTO, :VALOR_LIQUIDO, :VALOR_DESPESAS,
   :SITUACAO_ACERTO, :ENCERRADO, :DATA_ICMS, :CIDADE_ICMS, :ESPECIE_ICMS, :DOCUMENTO_ICMS, :ADIANTAMENTO_COMPRA,
   :SERIE_ICMS))SQL";
// A change leaves the order, the entry invoice, the situation and the closed mark as they are,
// since those columns are absent from the SET. The OLD_ parameter carries the key as the record
// was read.
constexpr platform::TextConstant kAlteraOutroAcerto = uR"SQL(UPDATE /*PRG# 3323*/ zorva_pec.acerto
   SET data = :DATA, usuario = :USUARIO, id_propriedade_rural = :ID_PROPRIEDADE_RURAL, valor_bruto = :VALOR_BRUTO,
       icms_origem = :ICMS_ORIGEM, aliquota_funrural = :ALIQUOTA_FUNRURAL, valor_funrural = :VALOR_FUNRURAL,
       valor_adiantamento = :VALOR_ADIANTAMENTO, valor_liquido = :VALOR_LIQUIDO, valor_despesas = :VALOR_DESPESAS,
       data_icms = :DATA_ICMS, cidade_icms = :CIDADE_ICMS, especie_icms = :ESPECIE_ICMS,
       documento_icms = :DOCUMENTO_ICMS, adiantamento_compra = :ADIANTAMENTO_COMPRA, serie_icms = :SERIE_ICMS
 WHERE id_acerto = :OLD_ID_ACERTO)SQL";
constexpr platform::TextConstant kExcluiOutroAcerto =
    u"DELETE /*PRG# 3323*/ FROM zorva_pec.acerto WHERE id_acerto = :OLD_ID_ACERTO";
// The order's payment forms, the due date from the base date and the days (none without days).
constexpr platform::TextConstant kFormaPagamentoOC = uR"SQL(SELECT /*PRG# 3323*/
       fpo.id_forma_pagamento_ordem_compra, fpo.codigo_forma_pagamento, fp.descricao, fp.dias, fpo.porcentagem,
       fpo.valor,
       CASE WHEN fp.dias IS NOT NULL
            THEN to_char(CAST(:DATA_FATURAMENTO AS timestamp) + fp.dias * interval '1 day', 'DD/MM/YYYY')
       END AS data_vencimento
  FROM zorva_pec.forma_pagamento_ordem_compra fpo
  JOIN zorva_mat.forma_pagamento fp ON fp.codigo_forma_pagamento = fpo.codigo_forma_pagamento
 WHERE fpo.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
 ORDER BY fpo.id_forma_pagamento_ordem_compra)SQL";
// The inner join gives no row at all for a company without an index.
constexpr platform::TextConstant kIndice = uR"SQL(SELECT /*PRG# 3323*/ i.codigo_indice, i.descricao, i.mascara
  FROM zorva_fis.empresa e
  JOIN zorva_fin.indice i ON i.codigo_indice = e.codigo_indice
 WHERE e.codigo_empresa = :CODIGO_EMPRESA)SQL";
// IN instead of a join keeps one row per title kind even if several parameter rows of the company
// name the same kind; a null especie_nao_contabilizar matches nothing.
constexpr platform::TextConstant kEspecieTitulo = uR"SQL(SELECT /*PRG# 3323*/ et.*
  FROM zorva_fin.especie_titulo et
 WHERE et.sequencial_especie_titulo IN (SELECT p.especie_nao_contabilizar FROM zorva_pec.parametros p
                                          WHERE p.codigo_empresa = :CODIGO_EMPRESA))SQL";
// The advances chosen for the order in the connection's working set.
constexpr platform::TextConstant kTempAdiantamento = uR"SQL(SELECT /*PRG# 3323*/ t.codigo_empenho, t.valor,
       to_char(t.codigo_empenho, 'FM00000000') || ' ' || e.descricao AS "Empenho", t.tipo,
       t.id_adiantamento_compra_gado, 1 AS titulo_pagar
  FROM zorva_pec.temp_adiantamento_nota_entrada t
  LEFT JOIN zorva_ger.empenho e ON e.codigo_empenho = t.codigo_empenho
 WHERE t.id_ordem_compra_gado = CAST(:ID_ORDEM_COMPRA_GADO AS numeric)
   AND t.tipo = 'FINANCEIRO'
UNION ALL
SELECT t.codigo_empenho, t.valor, to_char(t.codigo_empenho, 'FM00000000') || ' ' || e.descricao, t.tipo,
       t.id_adiantamento_compra_gado, CASE WHEN a.sequencial_titulo_pagar IS NULL THEN 0 ELSE 1 END
  FROM zorva_pec.temp_adiantamento_nota_entrada t
  JOIN zorva_pec.adiantamento_compra_gado a
    ON coalesce(a.sequencial_titulo_pagar, a.id_adiantamento_compra_gado) = t.id_adiantamento_compra_gado
  LEFT JOIN zorva_ger.empenho e ON e.codigo_empenho = t.codigo_empenho
 WHERE t.id_ordem_compra_gado = CAST(:ID_ORDEM_COMPRA_GADO AS numeric)
   AND coalesce(t.tipo, ' ') <> 'FINANCEIRO')SQL";
constexpr platform::TextConstant kSituacaoLote = uR"SQL(SELECT /*PRG# 3321*/ id_lote_abate, integral
  FROM zorva_pec.lote_abate
 WHERE id_lote_abate = :id_lote_abate)SQL";
// There is no WHERE because the working set is the connection's: the rows of whichever order it
// chose advances for go together.
constexpr platform::TextConstant kEsvaziaTemporaria =
    u"DELETE /*PRG# 3323*/ FROM zorva_pec.temp_adiantamento_nota_entrada";
// min() makes this exactly one row: with supplier codes 120 and 345 for the same rancher it gives
// 120, and without a supplier it gives null, which AbreParametros turns into 0.
constexpr platform::TextConstant kFornecedorOrdem =
    u"SELECT /*PRG# 3323*/ min(f.codigo_fornecedor) FROM zorva_mat.fornecedor f\n"
    u"  JOIN zorva_pec.ordem_compra_gado o ON o.id_entidade_proprietario = f.id_entidade\n"
    u" WHERE o.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO";
// These are the eight columns ReleAcerto copies into the open record, by name; a column added to
// one of the two places has to be added to the other.
constexpr platform::TextConstant kValoresAcerto =
    uR"SQL(SELECT /*PRG# 3323*/ valor_bruto, valor_adiantamento, valor_liquido,
       valor_despesas, valor_funrural, adiantamento_compra, icms_origem, aliquota_funrural
  FROM zorva_pec.acerto
 WHERE id_acerto = :ID_ACERTO)SQL";
// A null funrural on the order counts as 0, so the items window receives a number in either case.
constexpr platform::TextConstant kFunruralOrdem = uR"SQL(SELECT /*PRG# 3323*/ coalesce(funrural, 0)
  FROM zorva_pec.ordem_compra_gado
 WHERE id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO)SQL";

} // namespace

// Each statement constant above has its entry here under its own name; a new statement needs one
// too, or it stays out of the registry.
ZORVA_SQL_UNIT({"kOutroAcerto", kOutroAcerto}, {"kInsereOutroAcerto", kInsereOutroAcerto},
               {"kAlteraOutroAcerto", kAlteraOutroAcerto}, {"kExcluiOutroAcerto", kExcluiOutroAcerto},
               {"kFormaPagamentoOC", kFormaPagamentoOC}, {"kIndice", kIndice}, {"kEspecieTitulo", kEspecieTitulo},
               {"kTempAdiantamento", kTempAdiantamento}, {"kSituacaoLote", kSituacaoLote},
               {"kEsvaziaTemporaria", kEsvaziaTemporaria}, {"kFunruralOrdem", kFunruralOrdem},
               {"kFornecedorOrdem", kFornecedorOrdem}, {"kValoresAcerto", kValoresAcerto});

using namespace platform::controls;
using platform::db::Dataset;
namespace ui = platform::ui;

// Set by the first instance built and cleared when that instance is destroyed; a further instance
// alongside it does not take its place.
TF_FaturamentoDetalheSituacao *F_FaturamentoDetalheSituacao = nullptr;

namespace {

// Reads a column of the opener's current record. A missing window, a closed or empty list and an
// unknown column all give an invalid QVariant, which callers see as null, as 0 through toLongLong
// or as an invalid date. The name is decoded as UTF-8 because the list's column titles carry
// accents, as in "Código Pecuarista".
QVariant campoLista(const char *nome)
{
    if (!F_FaturamentoEntrada || !F_FaturamentoEntrada->MainTable->active() ||
        F_FaturamentoEntrada->MainTable->isEmpty())
        return {};
    const platform::db::Field *f = F_FaturamentoEntrada->MainTable->findField(QString::fromUtf8(nome));
    return f ? f->value() : QVariant();
}

// Latin-1 is enough here, unlike in campoLista, because the parameter names passed in are plain
// ASCII.
void parametro(platform::db::Query &q, const char *nome, const QVariant &valor)
{
    q.paramByName(QString::fromLatin1(nome)).setValue(valor);
}

} // namespace

QString TF_FaturamentoDetalheSituacao::SqlOutroAcerto()
{
    return kOutroAcerto;
}

// The base form has already created the buttons, the grid, the legend and some of the queries.
// This constructor adds the queries of the real settlements, hides what does not apply to them and
// gives the inherited buttons their new captions. No query is opened yet, since FormCreate and
// FormShow do that.
TF_FaturamentoDetalheSituacao::TF_FaturamentoDetalheSituacao(QWidget *AOwner)
    : TCF_FaturamentoDetalhe(AOwner, QStringLiteral("F_FaturamentoDetalheSituacao"))
{
    if (!F_FaturamentoDetalheSituacao)
        F_FaturamentoDetalheSituacao = this;

    Q_OutroAcerto = platform::db::novaConsulta(this, QStringLiteral("Q_OutroAcerto"), kOutroAcerto);
    // Changes to the list's records are held in memory until they are applied, and then go out
    // through the statements of Upd_OutroAcerto.
    Q_OutroAcerto->setCachedUpdates(true);
    Upd_OutroAcerto = new platform::db::UpdateSQL(this);
    Upd_OutroAcerto->setObjectName(QStringLiteral("Upd_OutroAcerto"));
    Upd_OutroAcerto->insertSql = QStringList{kInsereOutroAcerto};
    Upd_OutroAcerto->modifySql = QStringList{kAlteraOutroAcerto};
    Upd_OutroAcerto->deleteSql = QStringList{kExcluiOutroAcerto};
    Q_OutroAcerto->setUpdateObject(Upd_OutroAcerto);
    DS_OutroAcerto = platform::db::novaFonte(this, QStringLiteral("DS_OutroAcerto"), Q_OutroAcerto);
    // This query belongs to the base form; only its SQL is replaced, so FormCreate has to supply
    // the two parameters of the new text.
    Q_FormaPagamentoOC->setSql(kFormaPagamentoOC);
    Q_Indice = platform::db::novaConsulta(this, QStringLiteral("Q_Indice"), kIndice);
    Q_Especie_Titulo = platform::db::novaConsulta(this, QStringLiteral("Q_Especie_Titulo"), kEspecieTitulo);
    Q_TempAdiantamentoNotaEntrada =
        platform::db::novaConsulta(this, QStringLiteral("Q_TempAdiantamentoNotaEntrada"), kTempAdiantamento);
    Q_SituacaoLote = platform::db::novaConsulta(this, QStringLiteral("Q_SituacaoLote"), kSituacaoLote);

    // Only "&Detalhes" and "&Sair" on the tool bar; no invoice bar, no invoice group.
    for (QWidget *w : std::initializer_list<QWidget *>{B_Encerrar, SpeedButton15, B_Bonus, btnEnviaEmailPecuarista,
                                                       GroupBox_Notas, edtCategoriaEntrada, spbCategoriaEntrada,
                                                       lblDescricaoCategoria, DBLKPgtoSEFAZ, dbeDescricaoMeioPagamento,
                                                       cxDateEdit1, cxDateEdit2, DBEdit_Previdencia, CheckBox1})
        w->setVisible(false);
    // These labels are looked up by object name, and a name that is not found is passed over
    // without an error. Renaming a label in the base form would therefore leave it visible here.
    for (const char *nome : {"Label_CategoriaEntrada", "Label_MeioPagamento", "Label_DescricaoMeioPagamento",
                             "Label_DataEmissao", "Label_DataEntrada", "Label_Previdencia"})
        if (QWidget *w = findChild<QWidget *>(QString::fromLatin1(nome)))
            w->setVisible(false);
    SpeedButton4->setText(QStringLiteral("Inclui Acerto"));
    SpeedButton5->setText(QStringLiteral("Altera Acerto"));
    SpeedButton6->setText(QStringLiteral("Exclui Acerto"));
    SpeedButton8->setText(QStringLiteral("Imprimir Documentos"));
    SpeedButton3->setText(QStringLiteral("Liberar Acerto"));
    SpeedButton3->setGlyph(QStyle::SP_DialogResetButton);
    SpeedButton3->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    SpeedButton3->setVisible(true);
    // From here on the inherited grid shows the real settlements, so its current row and that of
    // Q_OutroAcerto are the same.
    DBGrid1->setDataSource(DS_OutroAcerto);
    GroupBox_Faturamentos->setTitle(QStringLiteral("Acertos Reais"));

    // The legend: not closed black, closed blue, cancelled red, returned green.
    auto cor = [](QLabel *l, const QString &texto, const QColor &c) {
        l->setText(texto);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, c);
        l->setPalette(p);
    };
    cor(Label_NaoEncerrados, QStringLiteral("Não Encerrados"), Qt::black);
    // The colour numbers hold blue in the high byte and red in the low one: 16711680 is 0xFF0000,
    // pure blue; 255 is 0x0000FF, pure red; 32768 is 0x008000, a medium green.
    cor(Label_Encerrados, QStringLiteral("Encerrados"), colorFromRef(16711680));
    cor(Label_Cancelados, QStringLiteral("Cancelados"), colorFromRef(255));
    Label_Devolvidos = new QLabel(Label_Cancelados->parentWidget());
    Label_Devolvidos->setObjectName(QStringLiteral("Label_Devolvidos"));
    Label_Devolvidos->setFont(Label_Cancelados->font());
    cor(Label_Devolvidos, QStringLiteral("Devolvidos"), colorFromRef(32768));
    // The new label goes directly to the right of "Cancelados": if that one is at position 2 of
    // its row, this one is inserted at 3. The insertion changes the inner row only, so the count
    // the loop runs on stays valid.
    if (auto *linha = qobject_cast<QBoxLayout *>(Label_Cancelados->parentWidget()->layout())) {
        // the legend's row is the last item of its group's column
        for (int i = 0; i < linha->count(); ++i)
            if (auto *sub = qobject_cast<QBoxLayout *>(linha->itemAt(i)->layout()))
                if (sub->indexOf(Label_Cancelados) >= 0)
                    sub->insertWidget(sub->indexOf(Label_Cancelados) + 1, Label_Devolvidos);
    }

    // The grid's menu: add, change, delete, print (Ctrl+I) and the deductions (Ctrl+P).
    Adiciona1->setEnabled(true);
    Imprime1->setVisible(true);
    Parametros1->setText(QStringLiteral("Parametros"));
    Parametros1->setVisible(true);

    // A double click changes the settlement.
    DBGrid1->onDblClick = [this](QObject *) { SpeedButton4Click(SpeedButton5); };
    SpeedButton3->onClick = [this](QObject *s) { SpeedButton3Click(s); };
    // The three handlers capture this form, which is why the destructor takes them off again.
    Q_OutroAcerto->afterOpen = [this](Dataset &ds) { Q_OutroAcertoAfterOpen(ds); };
    Q_OutroAcerto->afterInsert = [this](Dataset &ds) { Q_OutroAcertoAfterInsert(ds); };
    Q_OutroAcerto->afterScroll = [this](Dataset &ds) { Q_OutroAcertoAfterScroll(ds); };
}

// The query and the grid are child objects that outlive this part of the form during destruction.
// With the handlers cleared first, a last scroll or a click cannot call into members that are
// already gone.
TF_FaturamentoDetalheSituacao::~TF_FaturamentoDetalheSituacao()
{
    Q_OutroAcerto->afterOpen = nullptr;
    Q_OutroAcerto->afterInsert = nullptr;
    Q_OutroAcerto->afterScroll = nullptr;
    DBGrid1->onDblClick = nullptr;
    if (F_FaturamentoDetalheSituacao == this)
        F_FaturamentoDetalheSituacao = nullptr;
}

// Null when the opener's list has no current record. B_GravaClick tests for that, while the
// methods that call toLongLong get 0.
QVariant TF_FaturamentoDetalheSituacao::OrdemCompra() const
{
    return campoLista("Número Ordem Compra");
}

QVariant TF_FaturamentoDetalheSituacao::Empresa() const
{
    return campoLista("Empresa");
}

// 0 stands for "no settlement", and the release, print and deduction actions stop on it.
platform::Id TF_FaturamentoDetalheSituacao::AcertoAtual() const
{
    return Q_OutroAcerto->active() && !Q_OutroAcerto->isEmpty()
               ? Q_OutroAcerto->fieldByName(QStringLiteral("ID_ACERTO")).asId()
               : 0;
}

// The base date from which the due dates of the payment forms are counted: with 10/03 and a form
// of 30 days, kFormaPagamentoOC shows 09/04. It is the slaughter date when
// FORMA_CALCULO_VENCIMENTO is "A" and today otherwise, also while Q_Parametros is closed or empty.
QDate TF_FaturamentoDetalheSituacao::DataFaturamento() const
{
    const bool doAbate =
        Q_Parametros->active() && !Q_Parametros->isEmpty() &&
        Q_Parametros->fieldByName(QStringLiteral("FORMA_CALCULO_VENCIMENTO")).asString() == QLatin1String("A");
    // If the list has no slaughter date the result is an invalid date, not today's.
    if (doAbate)
        return campoLista("Data Abate").toDateTime().date();
    return ui::seam().now().date();
}

void TF_FaturamentoDetalheSituacao::FormCreate(QObject *Sender)
{
    TCF_FaturamentoDetalhe::FormCreate(Sender);
    if (F_FaturamentoEntrada)
        VinculaCabecalhoOrdem(F_FaturamentoEntrada->DS_MainTable);
    // The parameters have to be opened before the payment forms: DataFaturamento looks into
    // Q_Parametros and would fall back to today's date if it were still closed.
    Q_Parametros->close();
    parametro(*Q_Parametros, "CODIGO_EMPRESA", Empresa());
    parametro(*Q_Parametros, "ID_ORDEM_COMPRA_GADO", OrdemCompra());
    Q_Parametros->open();
    Q_FormaPagamentoOC->close();
    parametro(*Q_FormaPagamentoOC, "DATA_FATURAMENTO", QVariant(platform::makeDateTime(DataFaturamento())));
    parametro(*Q_FormaPagamentoOC, "ID_ORDEM_COMPRA_GADO", OrdemCompra());
    Q_FormaPagamentoOC->open();
    Q_Indice->close();
    parametro(*Q_Indice, "CODIGO_EMPRESA", Empresa());
    Q_Indice->open();
}

void TF_FaturamentoDetalheSituacao::FormShow(QObject *Sender)
{
    TCF_FaturamentoDetalhe::FormShow(Sender);
    AtivaQueryAcerto();
    // The expense starts at zero on each showing, so a value from an earlier use of the form is
    // not handed to the items window.
    desconto_pf = platform::Currency();
    // This result decides whether a settlement may be added: SpeedButton4Click refuses a new one
    // while Q_Entidade is empty and asks for the rancher to be registered as a supplier.
    Q_Entidade->close();
    parametro(*Q_Entidade, "ID_ENTIDADE", campoLista("ID_ENTIDADE_PROPRIETARIO"));
    parametro(*Q_Entidade, "CODIGO_TIPO_ENTIDADE", 3);
    Q_Entidade->open();
    HabilitaBotoes();
    Q_Especie_Titulo->close();
    parametro(*Q_Especie_Titulo, "CODIGO_EMPRESA", Empresa());
    Q_Especie_Titulo->open();
}

// The working set hangs on the connection and not on this window, so it is emptied here
// explicitly, before the base form handles the closing and decides on Action.
void TF_FaturamentoDetalheSituacao::FormClose(QObject *Sender, ui::CloseAction &Action)
{
    // The advances this connection chose while the window was open.
    platform::db::executeSql(BaseDados(), kEsvaziaTemporaria, {});
    TCF_FaturamentoDetalhe::FormClose(Sender, Action);
}

void TF_FaturamentoDetalheSituacao::B_SairClick(QObject *Sender)
{
    TCF_FaturamentoDetalhe::B_SairClick(Sender);
}

// Closing and opening again is needed for the new order parameter and for changes made by other
// users to show. The cursor ends on the first record, so a caller that wants to stay on a
// settlement must locate it afterwards. A null order matches nothing and leaves the list empty.
void TF_FaturamentoDetalheSituacao::AtivaQueryAcerto()
{
    Q_OutroAcerto->close();
    parametro(*Q_OutroAcerto, "ID_ORDEM_COMPRA_GADO", OrdemCompra());
    Q_OutroAcerto->open();
    Q_OutroAcerto->first();
    HabilitaBotoes();
}

// Change, delete and print need only a non-empty list, while release depends on the current record
// as well.
void TF_FaturamentoDetalheSituacao::HabilitaBotoes()
{
    const bool comAcertos = Q_OutroAcerto->active() && !Q_OutroAcerto->isEmpty();
    for (SpeedButton *b : {SpeedButton5, SpeedButton6, SpeedButton8})
        b->setEnabled(comAcertos);
    // The order of the test matters: ENCERRADO is read only once a record is known to exist.
    SpeedButton3->setEnabled(comAcertos && Q_OutroAcerto->fieldByName(QStringLiteral("ENCERRADO")).asInteger() == 1);
}

// Amounts get two decimals and the FUNRURAL rate four, so a rate of 1.5 shows its last places as
// zeros instead of being cut to cents.
void TF_FaturamentoDetalheSituacao::Q_OutroAcertoAfterOpen(Dataset &DataSet)
{
    for (const char *nome :
         {"VALOR_BRUTO", "ICMS_ORIGEM", "VALOR_ADIANTAMENTO", "VALOR_LIQUIDO", "VALOR_DESPESAS", "Valor Total"})
        DataSet.fieldByName(QString::fromUtf8(nome)).setDisplayFormat(QStringLiteral("##,###,##0.00"));
    DataSet.fieldByName(QStringLiteral("ALIQUOTA_FUNRURAL")).setDisplayFormat(QStringLiteral("##,###,##0.0000"));
}

// Moving through the list can change only the release button, because the others depend on whether
// there are records at all; HabilitaBotoes applies the same rule after a reading.
void TF_FaturamentoDetalheSituacao::Q_OutroAcertoAfterScroll(Dataset &DataSet)
{
    SpeedButton3->setEnabled(!DataSet.isEmpty() && DataSet.fieldByName(QStringLiteral("ENCERRADO")).asInteger() == 1);
}

// Fills a new record from the opener's current one, so that the items window starts with the
// order, rancher and rural property in place.
void TF_FaturamentoDetalheSituacao::Q_OutroAcertoAfterInsert(Dataset &DataSet)
{
    auto campo = [&](const char *nome) -> platform::db::Field & {
        return DataSet.fieldByName(QString::fromLatin1(nome));
    };
    // The key comes from the sequence at once, before anything is stored, so the rest of the
    // action can refer to it. An insertion that is abandoned leaves a gap in the numbers.
    campo("ID_ACERTO").setValue(ProximoSequencial(QStringLiteral("ZORVA_PEC.SQ_ACERTO")));
    campo("ID_ORDEM_COMPRA_GADO").setValue(OrdemCompra());
    campo("DATA").setValue(QVariant(platform::makeDateTime(ui::seam().now().date())));
    campo("USUARIO").setValue(UsuarioBanco());
    // kOutroAcerto selects only situation 'R'; without this value the stored record would be
    // missing from the list at the next reading.
    campo("SITUACAO_ACERTO").setValue(QStringLiteral("R"));
    // The rancher's code and name, like the property's description below, are for display:
    // kInsereOutroAcerto does not store them, and the next reading fetches them through the joins.
    campo("CODIGO_ENTIDADE").setValue(campoLista("Código Pecuarista"));
    campo("PROPRIETARIO").setValue(campoLista("Pecuarista"));
    campo("ID_PROPRIEDADE_RURAL").setValue(campoLista("ID_PROPRIEDADE_RURAL"));
    campo("DESCRICAO").setValue(campoLista("Propriedade Rural"));
    // A new settlement starts open, which also keeps the release button disabled for it.
    campo("ENCERRADO").setValue(0);
    campo("ADIANTAMENTO_COMPRA").setValue(0);
}

void TF_FaturamentoDetalheSituacao::Q_OutroAcertoUpdateError()
{
    Q_OutroAcerto->cancel();
    Q_OutroAcerto->edit();
}

// Copies the stored amounts into the record being edited, so that it does not go on showing, or
// later write back, the values from before the deductions were posted.
void TF_FaturamentoDetalheSituacao::ReleAcerto()
{
    const platform::db::Row r = platform::db::selectRow(BaseDados(), kValoresAcerto, {{"ID_ACERTO", AcertoAtual()}});
    // Values can be set only while the record is being edited or inserted, so in Browse state
    // nothing is copied; the same goes for a settlement that no longer exists in the database.
    if (!r || Q_OutroAcerto->state() == platform::db::DatasetState::Browse)
        return;
    for (const char *nome : {"VALOR_BRUTO", "VALOR_ADIANTAMENTO", "VALOR_LIQUIDO", "VALOR_DESPESAS", "VALOR_FUNRURAL",
                             "ADIANTAMENTO_COMPRA", "ICMS_ORIGEM", "ALIQUOTA_FUNRURAL"})
        Q_OutroAcerto->fieldByName(QString::fromLatin1(nome)).setValue(r[QString::fromLatin1(nome)].value());
}

// Runs the service's follow-up work for a settlement just written, and can be called more than
// once during one action. Only the first call after an addition reports the settlement as new.
void TF_FaturamentoDetalheSituacao::PosGravacao()
{
    const platform::Id acerto = Q_OutroAcerto->fieldByName(QStringLiteral("ID_ACERTO")).asId();
    const auto r =
        acerto_real::AposGravacao(BaseDados(), {acerto, situacao_outroacerto == QLatin1String("N"), DataFaturamento()});
    // The refusal becomes an exception, so the save in progress does not carry on with a
    // settlement that another user has deleted. situacao_outroacerto keeps its value in that case.
    if (std::holds_alternative<acerto_real::Recusa>(r))
        throw platform::Exception(QStringLiteral("O Acerto foi excluído por outro usuário."));
    const auto &g = std::get<acerto_real::ResultadoGravacao>(r);
    // 0 means that no payment line came back, and the line remembered from before is then kept.
    if (g.ultimaLinha != 0)
        acerto_forma_pagamento = g.ultimaLinha;
    // This has to come after the service call, which reads "N" from the same field. From now on
    // the settlement exists, and a further save in the same window is a change.
    situacao_outroacerto = QStringLiteral("A");
}

void TF_FaturamentoDetalheSituacao::DBGrid1DrawColumnCell(int Row, const DBGridColumn &, CellStyle &Style)
{
    // The grid may ask for a row that the list no longer has, for instance around a new reading,
    // so the index is checked before valueAt uses it.
    if (!Q_OutroAcerto->active() || Row < 0 || Row >= Q_OutroAcerto->recordCount())
        return;
    // The selection comes first and returns, so a closed settlement that is selected in the
    // focused grid keeps the white text that stands out on the highlight.
    if (Style.selected && DBGrid1->hasFocus()) {
        Style.foreground = Qt::white;
        return;
    }
    if (Q_OutroAcerto->valueAt(Row, Q_OutroAcerto->fieldByName(QStringLiteral("ENCERRADO"))).toInt() == 1)
        Style.foreground = colorFromRef(255);
}

// ---- the actions -------------------------------------------------------------------------------

void TF_FaturamentoDetalheSituacao::SpeedButton4Click(QObject *Sender)
{
    // One handler serves the three buttons and the matching menu items, and Sender tells the
    // actions apart. The double click on the grid passes SpeedButton5 and so counts as a change.
    const bool novo = Sender == SpeedButton4 || Sender == Adiciona1;
    const bool altera = Sender == SpeedButton5 || Sender == Modifica1;
    const bool exclui = Sender == SpeedButton6 || Sender == Exclui1;
    const bool comAcerto = Q_OutroAcerto->active() && !Q_OutroAcerto->isEmpty();
    // Only an addition needs the supplier record; existing settlements can be changed or deleted
    // without it.
    if (novo && Q_Entidade->isEmpty()) {
        ui::messageDlg(QStringLiteral("É necessário cadastrar o Pecuarista como Fornecedor! "),
                       ui::MsgType::Information, ui::mbOK);
        return;
    }
    // The items window for this action, released afterwards (also after an error) and the list read
    // again.
    F_ItemFaturamentoDetalheSituacao = ui::create<TF_ItemFaturamentoDetalheSituacao>(this);
    // Holds what the window and this form exchange, and the window keeps only a pointer to it. It
    // is declared before the guard, so it is destroyed after the guard has deleted the window and
    // read the results.
    TListaAcertoReal lista;
    auto libera = qScopeGuard([this, &lista] {
        delete F_ItemFaturamentoDetalheSituacao;
        F_ItemFaturamentoDetalheSituacao = nullptr;
        desconto_pf = lista.desconto_pf;
        adiantamento = lista.adiantamento;
        AtivaQueryAcerto();
    });
    lista.codigoEmpresa = Empresa().toLongLong();
    lista.idOrdemCompra = OrdemCompra().toLongLong();
    lista.funruralOrdem =
        platform::db::selectValue(BaseDados(), kFunruralOrdem, {{"ID_ORDEM_COMPRA_GADO", OrdemCompra()}}).toInt();
    // A company without parameters counts as not using the discount rate.
    lista.utilizaAliquotaDesconto =
        Q_Parametros->isEmpty() ? 0
                                : Q_Parametros->fieldByName(QStringLiteral("UTILIZA_ALIQUOTA_DESCONTO")).asInteger();
    // The expense and the advance go in here and come back in the guard above, so they carry over
    // from one action to the next, whatever way the method is left.
    lista.desconto_pf = desconto_pf;
    lista.adiantamento = adiantamento;
    // The window reaches this form only through callbacks. AbreParametros receives the window as
    // owner, so the deductions dialog belongs to it and not to the list behind it.
    lista.PosGravacao = [this] { PosGravacao(); };
    lista.Parametros = [this](QWidget *dono) { AbreParametros(dono); };
    TF_ItemFaturamentoDetalheSituacao *itens = F_ItemFaturamentoDetalheSituacao;
    itens->Lista = &lista;
    // Remembered before the window acts: once the record is deleted, AcertoAtual would name its
    // neighbour or give 0, and AposExclusao would work on the wrong settlement.
    const platform::Id atual = AcertoAtual();
    itens->OnCommit = [this, atual](bool excluindo) {
        if (excluindo)
            acerto_real::AposExclusao(BaseDados(), atual);
        else
            PosGravacao();
    };
    // Change and delete do nothing without a current settlement, as after a double click on an
    // empty grid; the guard still releases the window and reads the list again.
    if (novo) {
        situacao_outroacerto = QStringLiteral("N");
        itens->NovoRegistro(*Q_OutroAcerto);
    } else if (altera && comAcerto) {
        situacao_outroacerto = QStringLiteral("A");
        itens->AlteraRegistro(*Q_OutroAcerto);
    } else if (exclui && comAcerto) {
        itens->ExcluiRegistro(*Q_OutroAcerto, true, 0);
    }
}

void TF_FaturamentoDetalheSituacao::SpeedButton3Click(QObject *)
{
    // Taken before the question and kept, because reading the list again moves the cursor to the
    // first record.
    const platform::Id acerto = AcertoAtual();
    if (acerto == 0 || ui::messageDlg(QStringLiteral("Deseja liberar o Acerto selecionado? "),
                                      ui::MsgType::Confirmation, ui::mbYesNo) != ui::mrYes)
        return;
    acerto_real::Liberacao r;
    {
        // The block ends the transaction before the list is read and a message waits for the
        // clerk. If Libera throws, the commit is skipped.
        platform::db::Transaction t(BaseDados());
        r = acerto_real::Libera(BaseDados(), acerto);
        t.commit();
    }
    AtivaQueryAcerto();
    // Goes back to the settlement just released; if it has been deleted meanwhile, the cursor does
    // not find it and the list stays usable.
    Q_OutroAcerto->locate(QStringLiteral("ID_ACERTO"), acerto);
    // AtivaQueryAcerto set the buttons for the first record, so they are set again for the record
    // found.
    HabilitaBotoes();
    // Two users can act on the same settlement, so the service reports what it found at the time
    // of the release, and each outcome has its own message.
    switch (r) {
    case acerto_real::Liberacao::Liberado:
        ui::messageDlg(QStringLiteral("Acerto Liberado! "), ui::MsgType::Information, ui::mbOK);
        break;
    case acerto_real::Liberacao::NaoEncerrado:
        ui::messageDlg(QStringLiteral("O Acerto já estava liberado (outro usuário o liberou)."),
                       ui::MsgType::Information, ui::mbOK);
        break;
    case acerto_real::Liberacao::Inexistente:
        ui::messageDlg(QStringLiteral("O Acerto foi excluído por outro usuário."), ui::MsgType::Information, ui::mbOK);
        break;
    }
}

void TF_FaturamentoDetalheSituacao::SpeedButton8Click(QObject *)
{
    // The promissory notes of the current settlement; the list read again afterwards.
    if (AcertoAtual() == 0)
        return;
    F_RFaturamentoEntradaSituacao = ui::create<TF_RFaturamentoEntradaSituacao>(this);
    // The window is deleted and the global pointer cleared on every way out, including an
    // exception from showModal.
    auto libera = qScopeGuard([this] {
        delete F_RFaturamentoEntradaSituacao;
        F_RFaturamentoEntradaSituacao = nullptr;
        AtivaQueryAcerto();
    });
    // The settlement must be set before the window is shown, since showModal returns only after it
    // is closed.
    F_RFaturamentoEntradaSituacao->IdAcerto = AcertoAtual();
    F_RFaturamentoEntradaSituacao->showModal();
}

void TF_FaturamentoDetalheSituacao::SpeedButton1Click(QObject *)
{
    // The deductions of the list's current settlement, in mode "R": its record is the list's.
    if (AcertoAtual() == 0)
        return;
    // The dialog and ReleAcerto work on the list's own record, and ReleAcerto does nothing in
    // Browse state, so the record is put into editing first.
    if (Q_OutroAcerto->state() == platform::db::DatasetState::Browse)
        Q_OutroAcerto->edit();
    AbreParametros(this);
    // "&Ok" has already stored its values, so the edited copy is dropped rather than applied, and
    // the new reading below brings the stored figures.
    if (Q_OutroAcerto->state() != platform::db::DatasetState::Browse)
        Q_OutroAcerto->cancel();
    AtivaQueryAcerto();
}

// Shared by the list's own action and the items window. The caller must have the record of
// Q_OutroAcerto in editing or inserting state if it is to show the new amounts afterwards.
void TF_FaturamentoDetalheSituacao::AbreParametros(QWidget *dono)
{
    F_FaturamentoDetalheDesconto = ui::create<TF_FaturamentoDetalheDesconto>(dono);
    auto libera = qScopeGuard([] {
        delete F_FaturamentoDetalheDesconto;
        F_FaturamentoDetalheDesconto = nullptr;
    });
    // The mode and all the data the dialog depends on are set before showModal, because its
    // FormShow runs inside that call.
    F_FaturamentoDetalheDesconto->situacao_lote = QStringLiteral("R");
    F_FaturamentoDetalheDesconto->acertoReal = Q_OutroAcerto;
    F_FaturamentoDetalheDesconto->numeroLoteReal = NumeroLote;
    F_FaturamentoDetalheDesconto->codigoEmpresa = Empresa().toLongLong();
    F_FaturamentoDetalheDesconto->idOrdemCompra = OrdemCompra().toLongLong();
    F_FaturamentoDetalheDesconto->codigoPecuarista =
        platform::db::selectValue(BaseDados(), kFornecedorOrdem, {{"ID_ORDEM_COMPRA_GADO", OrdemCompra()}})
            .toLongLong();
    F_FaturamentoDetalheDesconto->showModal();
    // Closing without a completed "&Ok" leaves the amounts of this form and the record untouched.
    if (!F_FaturamentoDetalheDesconto->okConcluido)
        return;
    desconto_pf = F_FaturamentoDetalheDesconto->desconto_pf;
    adiantamento = F_FaturamentoDetalheDesconto->adiantamento;
    adiantamento_compra = F_FaturamentoDetalheDesconto->adiantamento_compra;
    // A completed "&Ok" has stored the settlement, so even one begun as new is treated as a change
    // by the next PosGravacao.
    situacao_outroacerto = QStringLiteral("A");
    // The record shows what "&Ok" stored.
    ReleAcerto();
}

// Opens the received purchase order for the order of the list. The null test matters, because
// toLongLong would otherwise ask for order 0.
void TF_FaturamentoDetalheSituacao::B_GravaClick(QObject *)
{
    const QVariant ordem = OrdemCompra();
    if (!ordem.isNull())
        AbreOrdemCompraRecebida(this, ordem.toLongLong());
}
