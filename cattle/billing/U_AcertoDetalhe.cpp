/*
 * Shows one settlement read only and lets its payment lines be added, changed and deleted. The
 * settlement's fields are bound to the data source of the list that opened it, while the lines
 * come from Q_FormaPagamento, a query with cached updates and its own three statements. The line
 * buttons share SpeedButton1Click, which runs TF_AcertoDetalheItem on that query and then reloads
 * the lines. While the dialog works, the query's hooks give a new line its keys and check a line
 * before it is posted.
 */
#include "U_AcertoDetalhe.h"

#include "Compra.h"
#include "U_Acerto.h"
#include "U_AcertoDetalheItem.h"
#include "U_ZORVA.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBMemo.h"
#include "controls/DBText.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"
#include "core/TextConstant.h"
#include "db/Field.h"
#include "db/SqlRegistry.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

#include <QGroupBox>
#include <QLabel>
#include <QScopeGuard>

namespace {
// The unit's statements.
constexpr platform::TextConstant kAlteraFormaPagamento =
    u"UPDATE zorva_pec.acerto_forma_pagamento\n"
    u"   SET codigo_forma_pagamento = :CODIGO_FORMA_PAGAMENTO, sequencial_especie_titulo = :SEQUENCIAL_ESPECIE_TITULO,\n"
    u"       data = to_date(CAST(:DATA AS varchar), 'DD/MM/YYYY'), percentagem = :PERCENTAGEM, valor = :VALOR,\n"
    u"       codigo_empenho = :CODIGO_EMPENHO\n"
    u" WHERE id_acerto_forma_pagamento = :OLD_ID_ACERTO_FORMA_PAGAMENTO";
// SITUACAO_PAGAMENTO is written only here; the update leaves it alone, along with the settlement's
// id, so a changed line keeps both. The payable title's number is not in the list either, and is
// left to the column's default.
constexpr platform::TextConstant kInsereFormaPagamento =
    u"INSERT INTO zorva_pec.acerto_forma_pagamento\n"
    u"  (id_acerto_forma_pagamento, id_acerto, codigo_forma_pagamento, sequencial_especie_titulo, data, percentagem,\n"
    u"   valor, codigo_empenho, situacao_pagamento)\n"
    u"VALUES (:ID_ACERTO_FORMA_PAGAMENTO, :ID_ACERTO, :CODIGO_FORMA_PAGAMENTO, :SEQUENCIAL_ESPECIE_TITULO,\n"
    u"        to_date(CAST(:DATA AS varchar), 'DD/MM/YYYY'), :PERCENTAGEM, :VALOR, :CODIGO_EMPENHO, :SITUACAO_PAGAMENTO)";
// Uses the key as it was read, marked by the OLD_ prefix, as the update statement does.
constexpr platform::TextConstant kExcluiFormaPagamento =
    u"DELETE FROM zorva_pec.acerto_forma_pagamento WHERE id_acerto_forma_pagamento = :OLD_ID_ACERTO_FORMA_PAGAMENTO";
} // namespace

using namespace platform::controls;
using platform::db::Dataset;
using platform::db::DatasetState;
using platform::db::Query;
namespace ui = platform::ui;

TF_AcertoDetalhe *F_AcertoDetalhe = nullptr;

// The alias data holds the due date as text, but the sort uses afp.data, the real date. With
// 05/02/2024 and 10/01/2024, the date order puts January first, where sorting the text would put
// 05/02 first. Lines in a situation other than 'C' are left out.
QString TF_AcertoDetalhe::SqlFormaPagamento()
{
    // Only lines with a payment form, a title species and an accounting item are listed.
    return QStringLiteral(
        R"SQL(SELECT /*PRG# 7346*/ afp.id_acerto_forma_pagamento, afp.id_acerto, afp.codigo_forma_pagamento,
       afp.sequencial_especie_titulo, to_char(afp.data, 'DD/MM/YYYY') AS data, afp.percentagem, afp.valor,
       afp.sequencial_titulo_pagar, afp.codigo_empenho, afp.situacao_pagamento,
       fp.descricao AS "Forma Pagamento", fp.dias,
       et.codigo_especie AS "Especie Titulo", et.descricao AS "Descrição Espécie Titulo",
       emp.descricao AS "Empenho"
  FROM zorva_pec.acerto_forma_pagamento afp
  JOIN zorva_mat.forma_pagamento fp ON fp.codigo_forma_pagamento = afp.codigo_forma_pagamento
  JOIN zorva_fin.especie_titulo et ON et.sequencial_especie_titulo = afp.sequencial_especie_titulo
  JOIN zorva_ger.empenho emp ON emp.codigo_empenho = afp.codigo_empenho
 WHERE afp.id_acerto = :ID_ACERTO
   AND afp.situacao_pagamento = 'C'
 ORDER BY afp.data, afp.id_acerto_forma_pagamento)SQL");
}

TF_AcertoDetalhe::TF_AcertoDetalhe(QWidget *AOwner) : TF_DetailGrid5(AOwner, QStringLiteral("F_AcertoDetalhe"))
{
    // Registers the first instance, so that the global is set even before the caller has stored
    // the result of create.
    if (!F_AcertoDetalhe)
        F_AcertoDetalhe = this;
    setCaption(QStringLiteral("Detalhe Acerto"));
    // Settlements are not created from here. New payment lines have their own button,
    // SpeedButton1.
    B_Novo->setVisible(false);
    Novo1->setEnabled(false);

    Q_FormaPagamento = new Query(this);
    Q_FormaPagamento->setObjectName(QStringLiteral("Q_FormaPagamento"));
    Q_FormaPagamento->setSql(SqlFormaPagamento());
    // Edits are kept in the query and written through the statements of Upd_FormaPagamento. The
    // select joins four tables, and those statements limit what is stored to
    // acerto_forma_pagamento.
    Q_FormaPagamento->setCachedUpdates(true);
    Upd_FormaPagamento = new platform::db::UpdateSQL(this);
    Upd_FormaPagamento->setObjectName(QStringLiteral("Upd_FormaPagamento"));
    // The due date travels as the text "DD/MM/YYYY" the line shows.
    Upd_FormaPagamento->modifySql = QStringList{kAlteraFormaPagamento};
    Upd_FormaPagamento->insertSql = QStringList{kInsereFormaPagamento};
    Upd_FormaPagamento->deleteSql = QStringList{kExcluiFormaPagamento};
    // Links the three statements to the query. The parameter names in them must match the query's
    // columns, from which the values are taken.
    Q_FormaPagamento->setUpdateObject(Upd_FormaPagamento);
    DS_FormaPagamento = new platform::db::DataSource(this);
    DS_FormaPagamento->setObjectName(QStringLiteral("DS_FormaPagamento"));
    DS_FormaPagamento->setDataSet(Q_FormaPagamento);

    // The list's row: read only, as nothing of the settlement is stored from here.
    m_lista = qobject_cast<TF_Acerto *>(AOwner);
    // An owner of another type gives null from the cast, and the list currently registered is used
    // instead.
    if (!m_lista)
        m_lista = F_Acerto;
    // Without any list the fields are bound to a null source, and SpeedButton1Click later passes
    // the dialog no parameters. The pointer is not owned: the list has to outlive this form.
    platform::db::DataSource *acerto = m_lista ? m_lista->DS_MainTable : nullptr;
    using namespace platform::ui::layout;
    const QColor marinho(0, 0, 128);
    auto rotulo = [](const char *nome, const char *texto) {
        // Captions pass through fromUtf8 as they may hold accents, such as "Espécie"; control
        // names are plain ASCII, so fromLatin1 is enough.
        return make<QLabel>(QString::fromLatin1(nome), text(QString::fromUtf8(texto)));
    };
    // The member is taken by reference so that make can store the new control in it. A new
    // settlement field therefore needs a member in the class, a control name and a column of the
    // list's query.
    auto campo = [acerto](DBEdit *&membro, const char *nome, const char *coluna, int largura) {
        return make(membro, QString::fromLatin1(nome), bind(acerto, QString::fromUtf8(coluna)), readOnly(),
                    fixedWidth(largura));
    };
    // The same as campo for amounts: a fixed width of 110 and right alignment, so that the figures
    // line up under each other.
    auto valor = [&](DBEdit *&membro, const char *nome, const char *coluna) {
        return make(membro, QString::fromLatin1(nome), bind(acerto, QString::fromLatin1(coluna)), readOnly(),
                    fixedWidth(110), [](DBEdit *e) { e->setAlignment(Qt::AlignRight); });
    };
    auto botao = [](SpeedButton *&membro, const char *nome, const char *dica) {
        return make(membro, QString::fromLatin1(nome), text(QString::fromUtf8(dica)), tooltip(QString::fromUtf8(dica)));
    };
    // Builds the whole page in one statement. The members named in it, such as DBGrid1 and the
    // three buttons, may be used only after it, which is why the columns and the handlers are set
    // further down.
    Column{
        margins(6, 6, 6, 6),
        spacing(4),
        Row{noMargins(), rotulo("Label_Data", "Data"), campo(DBEdit_Data, "DBEdit_Data", "DATA", 150), space(12),
            rotulo("Label_Pecuarista", "Pecuarista"),
            campo(DBEdit_Pecuarista, "DBEdit_Pecuarista", "CODIGO_ENTIDADE", 70),
            make(DBText_Proprietario, "DBText_Proprietario", bind(acerto, QStringLiteral("PROPRIETARIO")), bold(),
                 textColor(marinho), minWidth(200)),
            stretch()},
        Row{noMargins(), rotulo("Label_Propriedade", "Propriedade Rural"),
            campo(DBEdit_Propriedade, "DBEdit_Propriedade", "ID_PROPRIEDADE_RURAL", 70),
            make(DBText_Propriedade, "DBText_Propriedade", bind(acerto, QStringLiteral("DESCRICAO")), bold(),
                 textColor(marinho), minWidth(200)),
            stretch()},
        Row{noMargins(),
            panel(make(GroupBox1, "GroupBox1", title(QStringLiteral("Faturamento"))),
                  Cells{margins(6, 4, 6, 4),
                        rotulo("Label_ValorBruto", "Valor Bruto"),
                        valor(DBEdit_ValorBruto, "DBEdit_ValorBruto", "VALOR_BRUTO"),
                        br(),
                        rotulo("Label_IcmsOrigem", "ICMS Origem"),
                        valor(DBEdit_IcmsOrigem, "DBEdit_IcmsOrigem", "ICMS_ORIGEM"),
                        br(),
                        rotulo("Label_NFP", "NFP"),
                        span(1, 4, campo(DBEdit_NFP, "DBEdit_NFP", "NFP", 260)),
                        br(),
                        rotulo("Label_Desconto", "Desconto"),
                        Row{noMargins(), make(Label_Aliquota, "Label_Aliquota", text(QStringLiteral("2.3"))),
                            make(Label_Porcento, "Label_Porcento", text(QStringLiteral("%"))),
                            valor(DBEdit_Funrural, "DBEdit_Funrural", "VALOR_FUNRURAL"), stretch()},
                        br(),
                        rotulo("Label_Adiantamentos", "Adiantamentos"),
                        valor(DBEdit_Adiantamentos, "DBEdit_Adiantamentos", "VALOR_ADIANTAMENTO"),
                        br(),
                        rotulo("Label_Liquido", "Líquido"),
                        valor(DBEdit_Liquido, "DBEdit_Liquido", "VALOR_LIQUIDO"),
                        br(),
                        rotulo("Label_Irrf", "IRRF"),
                        valor(DBEdit_Irrf, "DBEdit_Irrf", "VALOR_IRRF"),
                        br(),
                        rotulo("Label_Csll", "CSLL"),
                        valor(DBEdit_Csll, "DBEdit_Csll", "VALOR_CSLL")}),
            grow(panel(make(GroupBox2, "GroupBox2", title(QStringLiteral("Demonstrativo de ICMS"))),
                       Cells{margins(6, 4, 6, 4), columnStretch(1, 1), rotulo("Label_DataIcms", "Data"),
                             campo(DBEdit_DataIcms, "DBEdit_DataIcms", "DATA_ICMS", 150), br(),
                             rotulo("Label_CidadeIcms", "Cidade"),
                             campo(DBEdit_CidadeIcms, "DBEdit_CidadeIcms", "CIDADE_ICMS", 220), br(),
                             rotulo("Label_EspecieIcms", "Espécie"),
                             campo(DBEdit_EspecieIcms, "DBEdit_EspecieIcms", "ESPECIE_ICMS", 120), br(),
                             rotulo("Label_SerieIcms", "Série"),
                             campo(DBEdit_SerieIcms, "DBEdit_SerieIcms", "SERIE_ICMS", 80), br(),
                             rotulo("Label_DocumentoIcms", "Documentos"),
                             make(DBMemo_DocumentoIcms, "DBMemo_DocumentoIcms",
                                  bind(acerto, QStringLiteral("DOCUMENTO_ICMS")), readOnly(), fixedHeight(70))}))},
        grow(panel(make(GroupBox3, "GroupBox3", title(QStringLiteral("Pagamento"))),
                   Row{margins(6, 4, 6, 4), grow(make(DBGrid1, "DBGrid1", dataSource(DS_FormaPagamento), readOnly())),
                       Column{noMargins(), botao(SpeedButton1, "SpeedButton1", "Inclui Forma Pagamento"),
                              botao(SpeedButton5, "SpeedButton5", "Altera Forma Pagamento"),
                              botao(SpeedButton2, "SpeedButton2", "Exclui Forma Pagamento"), stretch()}}))}
        .attachTo(ClientArea);
    DBEdit_SerieIcms->setCharCase(CharCase::UpperCase);
    // The payment lines are what can be worked on here.
    FirstTabField = DBGrid1;

    // The field names are the aliases of SqlFormaPagamento, so renaming one there means changing
    // it here too.
    DBGrid1->addColumn(QStringLiteral("Forma Pagamento"), QStringLiteral("Forma"), 160);
    DBGrid1->addColumn(QStringLiteral("Especie Titulo"), QStringLiteral("Espécie"), 70);
    DBGrid1->addColumn(QStringLiteral("PERCENTAGEM"), QStringLiteral("Porcentagem"), 90);
    // DATA already arrives as DD/MM/YYYY text, so the grid shows it as it is and it needs no
    // display format.
    DBGrid1->addColumn(QStringLiteral("DATA"), QStringLiteral("Vencimento"), 90);
    DBGrid1->addColumn(QStringLiteral("VALOR"), QStringLiteral("Valor"), 110);
    defineTamanhoCliente(820, 560);

    // One handler serves the three buttons and tells them apart by the sender, so the captured
    // this and the passed pointer are all it needs.
    for (SpeedButton *b : {SpeedButton1, SpeedButton5, SpeedButton2})
        b->onClick = [this](QObject *s) { SpeedButton1Click(s); };
    DBGrid1->onDblClick = [this](QObject *s) { DBGrid1DblClick(s); };
    // These hooks must be in place before FormShow opens the query for the first time, or that
    // opening would miss its number formats.
    Q_FormaPagamento->afterOpen = [this](Dataset &d) { Q_FormaPagamentoAfterOpen(d); };
    Q_FormaPagamento->afterInsert = [this](Dataset &d) { Q_FormaPagamentoAfterInsert(d); };
    Q_FormaPagamento->beforePost = [this](Dataset &d) { Q_FormaPagamentoBeforePost(d); };
}

TF_AcertoDetalhe::~TF_AcertoDetalhe()
{
    // The hooks call into this object, but the query is a child that is deleted only after this
    // body has run. Clearing them keeps an event raised in between from using a form that is no
    // longer whole.
    DBGrid1->onDblClick = nullptr;
    Q_FormaPagamento->afterOpen = nullptr;
    Q_FormaPagamento->afterInsert = nullptr;
    Q_FormaPagamento->beforePost = nullptr;
    if (F_AcertoDetalhe == this)
        F_AcertoDetalhe = nullptr;
}

void TF_AcertoDetalhe::AbreFormaPagamento()
{
    // Closing first makes the reopening read the table again with the current settlement's id.
    // Without a MainTable the id is null, which matches no line, and the grid stays empty.
    Q_FormaPagamento->close();
    Q_FormaPagamento->paramByName(QStringLiteral("ID_ACERTO"))
        .setValue(MainTable ? MainTable->fieldByName(QStringLiteral("ID_ACERTO")).value() : QVariant());
    Q_FormaPagamento->open();
}

void TF_AcertoDetalhe::FormShow(QObject *Sender)
{
    TF_DetailGrid5::FormShow(Sender);
    // Loaded at every showing, because the same form serves one settlement after another and would
    // otherwise keep the lines of the last one.
    AbreFormaPagamento();
}

void TF_AcertoDetalhe::SpeedButton1Click(QObject *Sender)
{
    // A disabled button does not send clicks itself, but DBGrid1DblClick calls this method
    // directly with SpeedButton5. The check makes the double click obey that button's state as
    // well.
    if (auto *botao = qobject_cast<SpeedButton *>(Sender); botao && !botao->isEnabled())
        return;
    // SpeedButton1 inserts and SpeedButton2 deletes; any other sender, SpeedButton5 included,
    // means a change to the current line.
    const bool inclui = Sender == SpeedButton1;
    const bool exclui = Sender == SpeedButton2;
    // Changing or deleting needs a line.
    if (!inclui && (!Q_FormaPagamento->active() || Q_FormaPagamento->isEmpty()))
        return;
    // The dialog has to be in the global, not just in a local variable, because
    // Q_FormaPagamentoBeforePost reads plano_contas_unificado from it while a line is being
    // posted.
    F_AcertoDetalheItem = ui::create<TF_AcertoDetalheItem>(this);
    {
        // The inner block ends the dialog's life before the lines are reloaded. The guard also
        // frees it when an exception leaves the block, so the global never keeps a dead dialog for
        // the next post.
        const auto libera = qScopeGuard([] {
            delete F_AcertoDetalheItem;
            F_AcertoDetalheItem = nullptr;
        });
        // The context is filled before the dialog gets its record, so it is ready once work on the
        // line begins. It joins the settlement's row with the company's parameters, the latter
        // null when there is no list.
        if (MainTable)
            F_AcertoDetalheItem->Contexto =
                TF_AcertoDetalheItem::ContextoDaLista(*MainTable, m_lista ? m_lista->Q_Parametros : nullptr);
        // The dialog works on this form's own query, so its insert and post raise the hooks set in
        // the constructor.
        if (inclui)
            F_AcertoDetalheItem->NovoRegistro(*Q_FormaPagamento);
        else if (exclui)
            F_AcertoDetalheItem->ExcluiRegistro(*Q_FormaPagamento, true, 0);
        else
            F_AcertoDetalheItem->AlteraRegistro(*Q_FormaPagamento);
    }
    // Reloads after a cancelled dialog too. The descriptions of form, species and accounting item
    // come from joins, so a line whose codes were changed shows the right names only after a new
    // read.
    AbreFormaPagamento();
    // If the settlement's row is in Browse after the dialog, it is put back into edit. A row
    // already being edited or inserted is left as it is.
    if (MainTable && MainTable->state() == DatasetState::Browse)
        MainTable->edit();
}

void TF_AcertoDetalhe::DBGrid1DblClick(QObject *)
{
    // As "Altera", and only when that button is enabled.
    SpeedButton1Click(SpeedButton5);
}

void TF_AcertoDetalhe::Q_FormaPagamentoAfterOpen(Dataset &DataSet)
{
    // Gives both numbers two decimals on screen, without altering the values that are posted.
    for (const char *c : {"PERCENTAGEM", "VALOR"})
        DataSet.fieldByName(QString::fromLatin1(c)).setDisplayFormat(QStringLiteral("##,###,##0.00"));
}

// The key is drawn as soon as the line is started, not when it is saved. A line that is then
// cancelled leaves a gap in the numbering, as a database sequence does not take a value back.
void TF_AcertoDetalhe::Q_FormaPagamentoAfterInsert(Dataset &DataSet)
{
    // A new line of this settlement, one of its entry invoice's instalments.
    DataSet.fieldByName(QStringLiteral("ID_ACERTO_FORMA_PAGAMENTO"))
        .setValue(ProximoSequencial(QStringLiteral("ZORVA_PEC.SQ_ACERTO_FORMA_PAGAMENTO")));
    // Ties the line to the settlement being shown; AbreFormaPagamento filters by this same id.
    DataSet.fieldByName(QStringLiteral("ID_ACERTO"))
        .setValue(MainTable ? MainTable->fieldByName(QStringLiteral("ID_ACERTO")).value() : QVariant());
    // SqlFormaPagamento lists only lines in situation 'C', so with another value the new line
    // would vanish from the grid at the next reload.
    DataSet.fieldByName(QStringLiteral("SITUACAO_PAGAMENTO")).setValue(QStringLiteral("C"));
}

// Runs for new and changed lines alike, before the post goes through. The completeness check comes
// first, so the account check deals with a line that has passed it. With no dialog open, the
// unified chart counts as off and the account check is skipped.
void TF_AcertoDetalhe::Q_FormaPagamentoBeforePost(Dataset &DataSet)
{
    // What every line holds.
    RecusaLinhaIncompleta(DataSet, F_AcertoDetalheItem && F_AcertoDetalheItem->plano_contas_unificado == 1);
    // The accounting item must be a ledger account of the settlement's company when the dialog
    // works with the unified chart of accounts.
    if (!F_AcertoDetalheItem || F_AcertoDetalheItem->plano_contas_unificado != 1)
        return;
    // Taken from the settlement's row, not from the line, which has no company column of its own.
    // Without a MainTable it is 0.
    const platform::Id empresa = MainTable ? MainTable->fieldByName(QStringLiteral("Empresa")).asId() : 0;
    if (!conta_contabil::Aceita(BaseDados(),
                                {empresa, DataSet.fieldByName(QStringLiteral("CODIGO_EMPENHO")).value()})) {
        ui::messageDlg(kContaContabilInvalidaEmpresa, ui::MsgType::Error, ui::mbOK);
        // The user has already seen the message, and the exception is what stops the post. Without
        // it the line would be posted with the refused account as soon as the message was closed.
        throw platform::Abort();
    }
}

// The unit's statements, which the statement check prepares.
ZORVA_SQL_UNIT({"SqlFormaPagamento", &TF_AcertoDetalhe::SqlFormaPagamento},
               {"kAlteraFormaPagamento", kAlteraFormaPagamento}, {"kInsereFormaPagamento", kInsereFormaPagamento},
               {"kExcluiFormaPagamento", kExcluiFormaPagamento});
