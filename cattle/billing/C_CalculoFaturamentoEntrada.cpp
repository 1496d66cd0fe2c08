/*
 * Builds the window in which an incoming purchase is priced for billing, with two read-only grids
 * over in-memory data, a column of totals beside each, and a third grid with the settlement's
 * payment lines. The constructor creates the data sets first, then the widgets bound to them, then
 * the menus and the click wiring; each stage uses pointers set by the one before, so that order
 * has to stay. Buttons, menu items and data set events end in virtual handlers whose bodies here
 * are empty, and a derived class supplies the behaviour. Payment lines are edited in a cache and
 * written through the three statements defined first. The destructor cuts callbacks that could
 * still fire while child objects are torn down.
 */
#include "C_CalculoFaturamentoEntrada.h"

#include "controls/DBGrid.h"
#include "controls/DBNumericEdit.h"
#include "controls/Menu.h"
#include "controls/ToolBar.h"
#include "db/Componentes.h"
#include "db/MemoryDataset.h"
#include "db/SqlRegistry.h"
#include "ui/Guard.h"
#include "ui/LayoutBuilder.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

using namespace platform::controls;
using platform::db::Dataset;

namespace {
// The date travels as day/month/year text, the same form the list query delivers, so a line due on
// 5 March 2024 goes in as "05/03/2024". SITUACAO_PAGAMENTO has to be 'R' for the new line to
// appear when the list is read again, because that query filters on it.
constexpr platform::TextConstant kInsereFormaPagamento = uR"SQL(INSERT INTO zorva_pec.acerto_forma_pagamento
  (id_acerto_forma_pagamento, id_acerto, codigo_forma_pagamento, sequencial_especie_titulo, data, percentagem, valor,
   codigo_empenho, situacao_pagamento)
VALUES (:ID_ACERTO_FORMA_PAGAMENTO, :ID_ACERTO, :CODIGO_FORMA_PAGAMENTO, :SEQUENCIAL_ESPECIE_TITULO,
        to_timestamp(:DATA, 'DD/MM/YYYY'), :PERCENTAGEM, :VALOR, :CODIGO_EMPENHO, :SITUACAO_PAGAMENTO))SQL";
// The row is found by the OLD_ key, meaning the value the line had before it was edited. The
// settlement id and the payment status are absent from the SET list, so editing a line can neither
// move it to another settlement nor change its status. A new editable column has to be added here
// and in the INSERT.
constexpr platform::TextConstant kAlteraFormaPagamento = uR"SQL(UPDATE zorva_pec.acerto_forma_pagamento
   SET codigo_forma_pagamento = :CODIGO_FORMA_PAGAMENTO, sequencial_especie_titulo = :SEQUENCIAL_ESPECIE_TITULO,
       data = to_timestamp(:DATA, 'DD/MM/YYYY'), percentagem = :PERCENTAGEM, valor = :VALOR,
       codigo_empenho = :CODIGO_EMPENHO
 WHERE id_acerto_forma_pagamento = :OLD_ID_ACERTO_FORMA_PAGAMENTO)SQL";
// The OLD_ key ties the delete to the row that was loaded, as in the UPDATE, whatever the current
// field holds.
constexpr platform::TextConstant kExcluiFormaPagamento =
    u"DELETE FROM zorva_pec.acerto_forma_pagamento WHERE id_acerto_forma_pagamento = :OLD_ID_ACERTO_FORMA_PAGAMENTO";
} // namespace

// The descriptions come through LEFT joins, so a line without a title species or accounting item
// is still listed, with that description null. The quoted aliases are the field names that the
// columns of DBGrid3 ask for; renaming one means changing both places. :ID_ACERTO must have a
// value before the query is opened.
QString TCF_CalculoFaturamentoEntrada::SqlAcertoFormaPagamento()
{
    // The settlement's "R" lines, the due date as "DD/MM/YYYY".
    return QStringLiteral(
        R"SQL(SELECT /*PRG# 3316*/ afp.id_acerto_forma_pagamento, afp.id_acerto, afp.codigo_forma_pagamento,
       fp.descricao AS "Forma Pagamento", afp.sequencial_especie_titulo, et.codigo_especie AS "Especie Titulo",
       to_char(afp.data, 'DD/MM/YYYY') AS data, afp.percentagem, afp.valor, afp.codigo_empenho,
       em.descricao AS "Empenho", afp.situacao_pagamento
  FROM zorva_pec.acerto_forma_pagamento afp
  LEFT JOIN zorva_mat.forma_pagamento fp ON fp.codigo_forma_pagamento = afp.codigo_forma_pagamento
  LEFT JOIN zorva_fin.especie_titulo et ON et.sequencial_especie_titulo = afp.sequencial_especie_titulo
  LEFT JOIN zorva_ger.empenho em ON em.codigo_empenho = afp.codigo_empenho
 WHERE afp.id_acerto = :ID_ACERTO
   AND afp.situacao_pagamento = 'R'
 ORDER BY afp.id_acerto_forma_pagamento)SQL");
}

// While this runs, the derived part of the object does not exist yet, so a virtual handler called
// from here would reach the empty version in this class. For that reason the handlers are only
// stored in callbacks, which dispatch to the override later, when the user acts.
TCF_CalculoFaturamentoEntrada::TCF_CalculoFaturamentoEntrada(QWidget *AOwner)
    : TF_DetailGrid5(AOwner, QStringLiteral("F_CalculoFaturamentoEntrada"))
{
    setCaption(QStringLiteral("Calculo do Faturamento de Entrada"));
    // The inherited buttons and their menu items are separate controls, so hiding the first pair
    // does not switch off the second; the items are disabled too.
    B_Novo->setVisible(false);
    B_Grava->setVisible(false);
    Novo1->setEnabled(false);
    Grava1->setEnabled(false);

    // Makes an in-memory data set owned by the window. The field list has to be complete before
    // createDataSet builds the structure, and the object name is set from the same text as the
    // member so both can be matched.
    const auto memoria = [this](const char *nome, std::initializer_list<const char *> campos) {
        auto *d = new platform::db::MemoryDataset(this);
        d->setObjectName(QString::fromLatin1(nome));
        for (const char *c : campos)
            d->addFieldDef(QString::fromUtf8(c), 60);
        d->createDataSet();
        return d;
    };
    // The field names contain spaces and are used as they stand by the columns of DBGrid1, so a
    // name changed here has to change there too. ID_ESPECIE_GADO_NOTA is carried in the rows
    // without being shown.
    Q_ValoresPauta = memoria("Q_ValoresPauta", {"ID_ESPECIE_GADO_NOTA", "DESCRICAO", "QUANTIDADE", "VALOR",
                                                "ALIQUOTA_ICMS", "VALOR APURADO", "VALOR TOTAL"});
    DS_ValoresPauta = platform::db::novaFonte(this, QStringLiteral("DS_ValoresPauta"), Q_ValoresPauta);
    // Same layout idea as the first set, but the price and total fields have names of their own:
    // "VALOR UNITARIO EMBUTIDO" and "VALOR TOTAL EMBUTIDO" stand where the other set has "VALOR
    // APURADO" and "VALOR TOTAL". Code that copies between the two must map them.
    Q_Calculo = memoria("Q_Calculo", {"ID_ESPECIE_GADO_NOTA", "DESCRICAO", "QUANTIDADE", "VALOR UNITARIO PAUTA",
                                      "ALIQUOTA_ICMS", "VALOR UNITARIO EMBUTIDO", "VALOR TOTAL EMBUTIDO"});
    DS_Calculo = platform::db::novaFonte(this, QStringLiteral("DS_Calculo"), Q_Calculo);
    // The query is only created here, not opened, since the settlement id is not known at this
    // point.
    Q_AcertoFormaPagamento =
        platform::db::novaConsulta(this, QStringLiteral("Q_AcertoFormaPagamento"), SqlAcertoFormaPagamento());
    // With cached updates a posted line stays in the data set until the updates are applied. Only
    // then do the statements of the update object run, so a user can still back out of several
    // edits at once.
    Q_AcertoFormaPagamento->setCachedUpdates(true);
    Upd_AcertoFormaPagamento = new platform::db::UpdateSQL(this);
    Upd_AcertoFormaPagamento->setObjectName(QStringLiteral("Upd_AcertoFormaPagamento"));
    // The SELECT joins several tables, so the writes are spelled out by hand for the single table
    // that stores the lines.
    Upd_AcertoFormaPagamento->insertSql = QStringList{kInsereFormaPagamento};
    Upd_AcertoFormaPagamento->modifySql = QStringList{kAlteraFormaPagamento};
    Upd_AcertoFormaPagamento->deleteSql = QStringList{kExcluiFormaPagamento};
    Q_AcertoFormaPagamento->setUpdateObject(Upd_AcertoFormaPagamento);
    DS_AcertoFormaPagamento =
        platform::db::novaFonte(this, QStringLiteral("DS_AcertoFormaPagamento"), Q_AcertoFormaPagamento);

    using namespace platform::ui::layout;
    const QColor navy(0, 0, 128);
    // Captions go through this helper without a member pointer because nothing changes them later.
    // Captions whose text is completed at run time, such as Label_AliquotaFunruralPauta, are built
    // with a member instead.
    auto rotulo = [](const QString &nome, const char *texto) {
        return make<QLabel>(nome, text(QString::fromUtf8(texto)));
    };
    // Totals start with no text and are right-aligned, so amounts of different lengths line up.
    // The member is taken by reference because make stores the new label in it.
    auto total = [&](QLabel *&membro, const char *nome) {
        return make(membro, QString::fromLatin1(nome), bold(), textColor(navy), minWidth(90),
                    textAlignment(Qt::AlignRight | Qt::AlignVCenter));
    };
    // Takes the member by reference as well: the wiring further down reads these pointers, so a
    // button has to pass through here before it can be given a click.
    auto botao = [](SpeedButton *&membro, const char *nome, const char *texto, QStyle::StandardPixmap g) {
        return make(membro, QString::fromLatin1(nome), text(QString::fromUtf8(texto)), glyph(g),
                    [](SpeedButton *b) { b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon); });
    };
    // Four blocks from top to bottom: the mode row, the two calculation panels that share the
    // spare height, and the payment panel with its grid fixed at 110. In both Cells blocks the
    // last rowStretch index equals the number of rows above it, counted from zero. The price-list
    // block has six totals and three buttons, rows 0 to 8, so row 9 stretches; the calculation
    // block has nine totals and one button, rows 0 to 9, so row 10 does. Adding a row means
    // raising that index, or the stretch lands on a filled row.
    Column{
        margins(8, 6, 8, 6),
        spacing(6),
        Row{noMargins(), spacing(16),
            make(RadioButton1, "RadioButton1", text(QStringLiteral("Cálculo para a Ordem de Compra"))),
            make(RadioButton2, "RadioButton2", text(QStringLiteral("Cálculo por Lote")), checked()), space(24),
            panel(make(GroupBox1, "GroupBox1", title(QStringLiteral("% Sobre o Valor da Pauta"))),
                  Row{margins(8, 4, 8, 4), spacing(8), make(CheckBox1, "CheckBox1", text(QStringLiteral("&Integral"))),
                      make(NumEdit1, "NumEdit1", fixedWidth(90), [](DBNumericEdit *e) { e->setDecimals(2); }),
                      botao(SpeedButton1, "SpeedButton1", "&Executa", QStyle::SP_MediaPlay)}),
            stretch()},
        grow(
            panel(make(GroupBox2, "GroupBox2", title(QStringLiteral("Valores Pauta"))),
                  Row{margins(6, 4, 6, 4), spacing(8),
                      grow(make(DBGrid1, "DBGrid1", dataSource(DS_ValoresPauta), readOnly())),
                      Cells{noMargins(),
                            spacing(4),
                            rotulo(QStringLiteral("Label1"), "ICMS Origem"),
                            total(L_IcmsPauta, "L_IcmsPauta"),
                            br(),
                            rotulo(QStringLiteral("Label2"), "Alíquota ICMS"),
                            total(L_AliquotaIcmsPauta, "L_AliquotaIcmsPauta"),
                            br(),
                            make(Label_AliquotaFunruralPauta, "Label_AliquotaFunruralPauta",
                                 text(QStringLiteral("Alíquota "))),
                            total(L_AliquotaFunruralPauta, "L_AliquotaFunruralPauta"),
                            br(),
                            rotulo(QStringLiteral("Label3"), "Adiantamento"),
                            total(L_AdiantamentoPauta, "L_AdiantamentoPauta"),
                            br(),
                            rotulo(QStringLiteral("Label4"), "Total Líquido NF"),
                            total(L_TotalLiquidoPauta, "L_TotalLiquidoPauta"),
                            br(),
                            rotulo(QStringLiteral("Label5"), "Valor do Romaneio"),
                            total(L_ValorRomaneio, "L_ValorRomaneio"),
                            br(),
                            span(1, 2,
                                 botao(SpeedButton4, "SpeedButton4", "Atualiza Acerto com Valores da Pauta",
                                       QStyle::SP_DialogApplyButton)),
                            br(),
                            span(1, 2,
                                 botao(SpeedButton6, "SpeedButton6", "Insere Acréscimo para a Pauta",
                                       QStyle::SP_FileDialogNewFolder)),
                            br(),
                            span(1, 2,
                                 botao(SpeedButton7, "SpeedButton7", "Atualiza Valores acrescentando o Valor Acréscimo",
                                       QStyle::SP_DialogApplyButton)),
                            br(),
                            rowStretch(9, 1)}})),
        grow(panel(
            make(GroupBox3, "GroupBox3", title(QStringLiteral("Cálculo do Faturamento"))),
            Row{margins(6, 4, 6, 4), spacing(8), grow(make(DBGrid2, "DBGrid2", dataSource(DS_Calculo), readOnly())),
                Cells{noMargins(),
                      spacing(4),
                      rotulo(QStringLiteral("Label6"), "Valor dos Produtos (NF)"),
                      total(L_ProdutosCalculo, "L_ProdutosCalculo"),
                      br(),
                      rotulo(QStringLiteral("Label7"), "ICMS Origem"),
                      total(L_IcmsCalculo, "L_IcmsCalculo"),
                      br(),
                      rotulo(QStringLiteral("Label8"), "Alíquota ICMS"),
                      total(L_AliquotaIcmsCalculo, "L_AliquotaIcmsCalculo"),
                      br(),
                      rotulo(QStringLiteral("Label9"), "Subtotal"),
                      total(L_SubtotalCalculo, "L_SubtotalCalculo"),
                      br(),
                      make(Label_AliquotaFunruralCalculo, "Label_AliquotaFunruralCalculo",
                           text(QStringLiteral("Alíquota "))),
                      total(L_AliquotaFunruralCalculo, "L_AliquotaFunruralCalculo"),
                      br(),
                      make(Label_ValorFunruralCalculo, "Label_ValorFunruralCalculo", text(QStringLiteral("Valor "))),
                      total(L_ValorFunruralCalculo, "L_ValorFunruralCalculo"),
                      br(),
                      rotulo(QStringLiteral("Label10"), "Adiantamentos"),
                      total(L_AdiantamentoCalculo, "L_AdiantamentoCalculo"),
                      br(),
                      rotulo(QStringLiteral("Label11"), "Valor Líquido"),
                      total(L_LiquidoCalculo, "L_LiquidoCalculo"),
                      br(),
                      rotulo(QStringLiteral("Label12"), "Valor NP"),
                      total(L_NP, "L_NP"),
                      br(),
                      span(1, 2,
                           botao(SpeedButton2, "SpeedButton2", "Atualiza Acerto com Valores Calculados",
                                 QStyle::SP_DialogApplyButton)),
                      br(),
                      rowStretch(10, 1)}})),
        panel(
            make(GroupBox4, "GroupBox4", title(QStringLiteral("Pagamento"))),
            Row{margins(6, 4, 6, 4), spacing(8),
                grow(make(DBGrid3, "DBGrid3", dataSource(DS_AcertoFormaPagamento), readOnly(), fixedHeight(110))),
                Column{noMargins(), spacing(4),
                       botao(SpeedButton8, "SpeedButton8", "Imprimir Nota Promissória", QStyle::SP_FileIcon),
                       botao(SpeedButton5, "SpeedButton5", "Altera Item da Oferta", QStyle::SP_FileDialogDetailedView),
                       botao(SpeedButton3, "SpeedButton3", "Exclui Item da Oferta", QStyle::SP_TrashIcon), stretch()}})}
        .attachTo(ClientArea);

    // Column fields must match the names given to the memory data sets; the second text is only
    // the heading.
    DBGrid1->addColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Espécie"), 120);
    DBGrid1->addColumn(QStringLiteral("QUANTIDADE"), QStringLiteral("Quantidade"), 70);
    DBGrid1->addColumn(QStringLiteral("VALOR"), QStringLiteral("Valor Unit. Pauta"), 95);
    DBGrid1->addColumn(QStringLiteral("ALIQUOTA_ICMS"), QStringLiteral("Aliquota ICMS"), 80);
    DBGrid1->addColumn(QStringLiteral("VALOR APURADO"), QStringLiteral("Valor Apurado"), 95);
    DBGrid1->addColumn(QStringLiteral("VALOR TOTAL"), QStringLiteral("ValorTotal"), 105);
    DBGrid2->addColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Espécie"), 120);
    DBGrid2->addColumn(QStringLiteral("QUANTIDADE"), QStringLiteral("Quantidade"), 70);
    DBGrid2->addColumn(QStringLiteral("VALOR UNITARIO PAUTA"), QStringLiteral("Valor Unit. Pauta"), 95);
    DBGrid2->addColumn(QStringLiteral("ALIQUOTA_ICMS"), QStringLiteral("Aliquota ICMS"), 80);
    // Both grids use the heading "Valor Apurado", but here it stands over a different field than
    // in DBGrid1.
    DBGrid2->addColumn(QStringLiteral("VALOR UNITARIO EMBUTIDO"), QStringLiteral("Valor Apurado"), 95);
    DBGrid2->addColumn(QStringLiteral("VALOR TOTAL EMBUTIDO"), QStringLiteral("Valor Total"), 105);
    // The first two fields are the quoted aliases of the list query, and the due date arrives as
    // text already formatted by it.
    DBGrid3->addColumn(QStringLiteral("Forma Pagamento"), QStringLiteral("Forma"), 200);
    DBGrid3->addColumn(QStringLiteral("Especie Titulo"), QStringLiteral("Espécie"), 80);
    DBGrid3->addColumn(QStringLiteral("PERCENTAGEM"), QStringLiteral("Porcentagem"), 90);
    DBGrid3->addColumn(QStringLiteral("DATA"), QStringLiteral("Vencimento"), 90);
    DBGrid3->addColumn(QStringLiteral("VALOR"), QStringLiteral("Valor"), 110);
    // One list of numeric fields serves both grids, although neither has them all: DBGrid1 has no
    // "VALOR UNITARIO PAUTA" and DBGrid2 has no "VALOR". The null test on the column skips those,
    // so a field can be added for one grid alone.
    for (DBGrid *g : {DBGrid1, DBGrid2})
        for (const char *c : {"QUANTIDADE", "VALOR", "ALIQUOTA_ICMS", "VALOR APURADO", "VALOR TOTAL",
                              "VALOR UNITARIO PAUTA", "VALOR UNITARIO EMBUTIDO", "VALOR TOTAL EMBUTIDO"})
            if (DBGridColumn *col = g->columnByField(QString::fromLatin1(c)))
                col->alignment = Qt::AlignRight | Qt::AlignVCenter;
    // The percentage box and its button start disabled, and it is up to a handler to enable them.
    // Until SpeedButton1 is enabled, F9 does nothing either, because the menu item checks the
    // button first.
    NumEdit1->setEnabled(false);
    SpeedButton1->setEnabled(false);
    defineTamanhoCliente(1120, 700);

    // The grids' menus and the form's "&Executa".
    const auto menu = [this](PopupMenu *&m, const char *nome, DBGrid *g) {
        // Takes the menu member by reference and fills it, so it has to run before items are added
        // to that menu.
        m = new PopupMenu(this, QString::fromLatin1(nome));
        m->attachTo(g); // its keys answer while the grid has the focus
    };
    menu(PopupMenu3, "PopupMenu3", DBGrid1);
    AtualizaAcerto1 = PopupMenu3->addItem(QStringLiteral("Atualiza Acerto"), QStringLiteral("AtualizaAcerto1"),
                                          QKeySequence(Qt::CTRL | Qt::Key_A));
    InsereAcrescimo1 = PopupMenu3->addItem(QStringLiteral("Insere Acréscimo"), QStringLiteral("InsereAcrescimo1"),
                                           QKeySequence(Qt::CTRL | Qt::Key_I));
    AtualizaAcrescimo1 =
        PopupMenu3->addItem(QStringLiteral("Atualiza Acerto com Acréscimo"), QStringLiteral("AtualizaAcrescimo1"),
                            QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_A));
    menu(PopupMenu4, "PopupMenu4", DBGrid2);
    AtualizaCalculo1 = PopupMenu4->addItem(QStringLiteral("Atualiza Acerto"), QStringLiteral("AtualizaCalculo1"),
                                           QKeySequence(Qt::CTRL | Qt::Key_A));
    menu(PopupMenu5, "PopupMenu5", DBGrid3);
    ImprimeFormaPagamento1 =
        PopupMenu5->addItem(QStringLiteral("Imprime Forma Pagamento"), QStringLiteral("ImprimeFormaPagamento1"),
                            QKeySequence(Qt::CTRL | Qt::Key_I));
    // This item goes into the inherited PopupMenu1 rather than a grid's menu, so F9 is not tied to
    // one grid.
    Executa1 = PopupMenu1->addItem(QStringLiteral("&Executa"), QStringLiteral("Executa1"), QKeySequence(Qt::Key_F9));

    // Wiring of the template's components.
    const auto clique = [this](SpeedButton *b, void (TCF_CalculoFaturamentoEntrada::*h)(QObject *)) {
        // The handler is kept as a pointer to a virtual member, and calling through it picks the
        // override of the derived class.
        b->onClick = [this, h](QObject *s) { (this->*h)(s); };
    };
    clique(SpeedButton1, &TCF_CalculoFaturamentoEntrada::SpeedButton1Click);
    clique(SpeedButton2, &TCF_CalculoFaturamentoEntrada::SpeedButton2Click);
    clique(SpeedButton3, &TCF_CalculoFaturamentoEntrada::SpeedButton3Click);
    clique(SpeedButton4, &TCF_CalculoFaturamentoEntrada::SpeedButton4Click);
    clique(SpeedButton5, &TCF_CalculoFaturamentoEntrada::SpeedButton5Click);
    clique(SpeedButton6, &TCF_CalculoFaturamentoEntrada::SpeedButton6Click);
    clique(SpeedButton7, &TCF_CalculoFaturamentoEntrada::SpeedButton7Click);
    clique(SpeedButton8, &TCF_CalculoFaturamentoEntrada::SpeedButton8Click);
    // A menu item does what its button does, and only while the button is usable.
    const std::pair<MenuItem *, SpeedButton *> pares[] = {
        {AtualizaAcerto1, SpeedButton4},  {InsereAcrescimo1, SpeedButton6},       {AtualizaAcrescimo1, SpeedButton7},
        {AtualizaCalculo1, SpeedButton2}, {ImprimeFormaPagamento1, SpeedButton8}, {Executa1, SpeedButton1}};
    // The pointer is copied into the callback by "b = b", since the array and the loop's bindings
    // are gone by the time a menu item is clicked.
    for (const auto &[item, b] : pares)
        item->onClick = [b = b](QObject *) {
            // The test is made at the moment of the click, so enabling or disabling a button is
            // enough to control its menu item as well.
            if (b->isEnabled())
                b->performClick();
        };
    // A double-click on a payment line is a shortcut for SpeedButton5 and respects its enabled
    // state. The handler is called directly, so its Sender is whatever the grid passes and not the
    // button.
    DBGrid3->onDblClick = [this](QObject *s) {
        if (SpeedButton5->isEnabled())
            SpeedButton5Click(s);
    };
    // These three are plain Qt widgets without an onClick callback, and Qt does not support
    // exceptions leaving a slot, so the handlers run inside guarded. The clicked signal comes from
    // user action and not from setChecked, so setting a state in code does not run the handler.
    connect(CheckBox1, &QCheckBox::clicked, this,
            [this] { platform::ui::guarded([&] { CheckBox1Click(CheckBox1); }); });
    connect(RadioButton1, &QRadioButton::clicked, this,
            [this] { platform::ui::guarded([&] { RadioButton1Click(RadioButton1); }); });
    // A click on a radio button that is already checked emits clicked again, so an override must
    // tolerate being run twice for the same mode.
    connect(RadioButton2, &QRadioButton::clicked, this,
            [this] { platform::ui::guarded([&] { RadioButton2Click(RadioButton2); }); });
    // Both events are forwarded to virtual handlers, where a derived class can give a new line its
    // key, settlement and status and check it before it is posted.
    Q_AcertoFormaPagamento->afterInsert = [this](Dataset &d) { Q_AcertoFormaPagamentoAfterInsert(d); };
    Q_AcertoFormaPagamento->beforePost = [this](Dataset &d) { Q_AcertoFormaPagamentoBeforePost(d); };
}

// The query and the grid are children of this window and are destroyed by the base class, after
// this class's part is gone. A callback fired then would call a handler on an object that no
// longer exists as this type, so the ones tied to data and double-clicks are removed first.
TCF_CalculoFaturamentoEntrada::~TCF_CalculoFaturamentoEntrada()
{
    Q_AcertoFormaPagamento->afterInsert = nullptr;
    Q_AcertoFormaPagamento->beforePost = nullptr;
    DBGrid3->onDblClick = nullptr;
}

// The empty bodies let a derived window override only the actions it supports; an action left
// alone does nothing when clicked.
void TCF_CalculoFaturamentoEntrada::CheckBox1Click(QObject *) {}
void TCF_CalculoFaturamentoEntrada::RadioButton1Click(QObject *) {}
void TCF_CalculoFaturamentoEntrada::RadioButton2Click(QObject *) {}
void TCF_CalculoFaturamentoEntrada::SpeedButton1Click(QObject *) {}
void TCF_CalculoFaturamentoEntrada::SpeedButton2Click(QObject *) {}
void TCF_CalculoFaturamentoEntrada::SpeedButton3Click(QObject *) {}
void TCF_CalculoFaturamentoEntrada::SpeedButton4Click(QObject *) {}
void TCF_CalculoFaturamentoEntrada::SpeedButton5Click(QObject *) {}
void TCF_CalculoFaturamentoEntrada::SpeedButton6Click(QObject *) {}
void TCF_CalculoFaturamentoEntrada::SpeedButton7Click(QObject *) {}
void TCF_CalculoFaturamentoEntrada::SpeedButton8Click(QObject *) {}
// No default values are set and no line is refused at this level.
void TCF_CalculoFaturamentoEntrada::Q_AcertoFormaPagamentoAfterInsert(Dataset &) {}
void TCF_CalculoFaturamentoEntrada::Q_AcertoFormaPagamentoBeforePost(Dataset &) {}

// The unit's statements, which the statement check prepares.
ZORVA_SQL_UNIT({"SqlAcertoFormaPagamento", &TCF_CalculoFaturamentoEntrada::SqlAcertoFormaPagamento},
               {"kInsereFormaPagamento", kInsereFormaPagamento}, {"kAlteraFormaPagamento", kAlteraFormaPagamento},
               {"kExcluiFormaPagamento", kExcluiFormaPagamento});
