/*
 * Builds the search window for purchase orders in one pass: the helper queries, then the tab
 * pages, then the search button and a hidden shortcut. The queries get their text here but are not
 * opened, so their rows and parameters are left to the code that uses the window. Order matters
 * inside the constructor, because the species combo needs its data source and the small builder
 * lambdas need the page they put controls on. The start state is set here too: the period page in
 * front, and one situation that can be ticked.
 */
#include "C_OrdemCompraPesquisa.h"

#include "controls/DBComboBox.h"
#include "controls/DBDateEdit.h"
#include "controls/DBNumericEdit.h"
#include "controls/DBRadioGroup.h"
#include "controls/ToolBar.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace platform::controls;
using platform::db::Query;

TCF_OrdemCompraPesquisa::TCF_OrdemCompraPesquisa(QWidget *AOwner, const QString &name) : TF_Pesquisa5(AOwner, name)
{
    setCaption(QStringLiteral("Pesquisa Ordens de Compra"));

    Q_Tipo_Entidade = new Query(this, QStringLiteral("Data_Base"));
    Q_Tipo_Entidade->setObjectName(QStringLiteral("Q_Tipo_Entidade"));
    // Two scalar subqueries with no outer table, so one row comes back even when a code has no
    // match; the column of that code is then null. Each code must belong to at most one type, or
    // the statement fails.
    Q_Tipo_Entidade->setSql(QStringLiteral(R"SQL(SELECT /*3320*/
       (SELECT t.id_tipo_entidade FROM zorva_ven.tipo_entidade t
         WHERE t.codigo_tipo_entidade = :CODIGO_TIPO_ASSESSOR) AS "Assessor",
       (SELECT t.id_tipo_entidade FROM zorva_ven.tipo_entidade t
         WHERE t.codigo_tipo_entidade = :CODIGO_TIPO_PECUARISTA) AS "Pecuarista")SQL"));
    Q_Entidade = new Query(this, QStringLiteral("Data_Base"));
    Q_Entidade->setObjectName(QStringLiteral("Q_Entidade"));
    // Finds the entity by code alone. It does not look at the entity type, so a row here does not
    // prove that the entity is an adviser or an owner.
    Q_Entidade->setSql(QStringLiteral("SELECT /*3320*/ id_entidade, codigo_entidade, nome\n"
                                      "  FROM zorva_ven.entidade\n"
                                      " WHERE codigo_entidade = :CODIGO_ENTIDADE"));
    Q_EspecieGado = new Query(this, QStringLiteral("Data_Base"));
    Q_EspecieGado->setObjectName(QStringLiteral("Q_EspecieGado"));
    // The fixed row with id 0 adds a choice for all species. ORDER BY 1 sorts the whole union by
    // id, which puts 0 ahead of the positive ids.
    Q_EspecieGado->setSql(QStringLiteral(R"SQL(SELECT /*3320*/ 0 AS id_especie_gado, '<Todas>' AS descricao
UNION ALL
SELECT id_especie_gado, descricao FROM zorva_pec.especie_gado
 ORDER BY 1)SQL"));
    DS_EspecieGado = new platform::db::DataSource(this);
    DS_EspecieGado->setObjectName(QStringLiteral("DS_EspecieGado"));
    DS_EspecieGado->setDataSet(Q_EspecieGado);

    auto *coluna = new QVBoxLayout(ClientArea);
    coluna->setContentsMargins(6, 6, 6, 6);
    PageControl1 = new QTabWidget(ClientArea);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The stretch of 1 gives the tabs the spare height, so the button row added at the end keeps
    // its own height below them.
    coluna->addWidget(PageControl1, 1);

    // "Detalhes"
    TabDetalhes = new QWidget(PageControl1);
    TabDetalhes->setObjectName(QStringLiteral("TabDetalhes"));
    auto *det = new QGridLayout(TabDetalhes);
    // Makes a whole-number box for a code. TabDetalhes is read when the lambda is called, so the
    // page must exist by then; the same goes for the two lambdas below.
    auto codigo = [this](const QString &nome) {
        auto *e = new DBNumericEdit(TabDetalhes, nome);
        e->setDecimals(0);
        e->setDisplayFormat(QStringLiteral("0"));
        e->setMaximumWidth(90);
        return e;
    };
    // The button shows just its icon, so the hint is what tells one lookup from the other.
    auto lupa = [this](const QString &nome, const QString &dica) {
        auto *b = new SpeedButton(QString(), TabDetalhes, nome, dica);
        b->setGlyph(QStyle::SP_FileDialogContentsView);
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        return b;
    };
    // Shows a name that code fills in: the user can't type in it, and the Tab key passes over it.
    auto nome = [this](const QString &n) {
        auto *e = new QLineEdit(TabDetalhes);
        e->setObjectName(n);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        return e;
    };
    NumEdit4 = codigo(QStringLiteral("NumEdit4"));
    SpeedButton2 = lupa(QStringLiteral("SpeedButton2"), QStringLiteral("Pesquisa assessores"));
    Edit_Assessor = nome(QStringLiteral("Edit_Assessor"));
    NumEdit5 = codigo(QStringLiteral("NumEdit5"));
    SpeedButton3 = lupa(QStringLiteral("SpeedButton3"), QStringLiteral("Pesquisa proprietários"));
    Edit_Pecuarista = nome(QStringLiteral("Edit_Pecuarista"));
    DBLookupComboBox1 = new DBLookupComboBox(TabDetalhes, QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setListSource(DS_EspecieGado);
    // The combo's value is the species id, so choosing "<Todas>" yields 0 and not null.
    DBLookupComboBox1->setKeyField(QStringLiteral("ID_ESPECIE_GADO"));
    DBLookupComboBox1->setListField(QStringLiteral("DESCRICAO"));
    NumEdit6 = codigo(QStringLiteral("NumEdit6"));
    det->addWidget(new QLabel(QStringLiteral("Assessor"), TabDetalhes), 0, 0);
    det->addWidget(NumEdit4, 0, 1);
    det->addWidget(SpeedButton2, 0, 2);
    det->addWidget(Edit_Assessor, 0, 3);
    det->addWidget(new QLabel(QStringLiteral("Pecuarista"), TabDetalhes), 1, 0);
    det->addWidget(NumEdit5, 1, 1);
    det->addWidget(SpeedButton3, 1, 2);
    det->addWidget(Edit_Pecuarista, 1, 3);
    det->addWidget(new QLabel(QStringLiteral("Espécie"), TabDetalhes), 2, 0);
    det->addWidget(DBLookupComboBox1, 2, 1, 1, 3);
    det->addWidget(new QLabel(QStringLiteral("Número OC"), TabDetalhes), 3, 0);
    det->addWidget(NumEdit6, 3, 1);
    det->setColumnStretch(3, 1);
    // Row 4 holds nothing and takes the spare height, which keeps rows 0 to 3 together at the top.
    det->setRowStretch(4, 1);
    PageControl1->addTab(TabDetalhes, QStringLiteral("Detalhes"));

    // "Período"
    TabPeriodo = new QWidget(PageControl1);
    TabPeriodo->setObjectName(QStringLiteral("TabPeriodo"));
    auto *per = new QGridLayout(TabPeriodo);
    RadioGroup1 = new DBRadioGroup(QString(), TabPeriodo, QStringLiteral("RadioGroup1"));
    // The position in this list is the value the group reports: 0 "Ordem de Compra", 1 "Abate", 2
    // "Fechamento", 3 "Emissão". Reordering the texts changes what a stored or tested index means.
    RadioGroup1->setItems({QStringLiteral("Ordem de Compra"), QStringLiteral("Abate"), QStringLiteral("Fechamento"),
                           QStringLiteral("Emissão")});
    RadioGroup1->setColumns(2);
    // Comes after setItems, as the index refers to those items; 1 preselects "Abate".
    RadioGroup1->setItemIndex(1);
    CheckBox7 = new QCheckBox(QStringLiteral("Selecionar Data"), TabPeriodo);
    CheckBox7->setObjectName(QStringLiteral("CheckBox7"));
    CheckBox7->setChecked(true);
    DateEdit1 = new DBDateEdit(TabPeriodo, QStringLiteral("DateEdit1"));
    DateEdit2 = new DBDateEdit(TabPeriodo, QStringLiteral("DateEdit2"));
    per->addWidget(RadioGroup1, 0, 0, 1, 4);
    per->addWidget(CheckBox7, 1, 0, 1, 4);
    per->addWidget(new QLabel(QStringLiteral("Data Inicial"), TabPeriodo), 2, 0);
    per->addWidget(DateEdit1, 2, 1);
    per->addWidget(new QLabel(QStringLiteral("Data Final"), TabPeriodo), 2, 2);
    per->addWidget(DateEdit2, 2, 3);
    per->setRowStretch(3, 1);
    PageControl1->addTab(TabPeriodo, QStringLiteral("Período"));

    // "Situação": only the received orders are billed.
    TabSituacao = new QWidget(PageControl1);
    TabSituacao->setObjectName(QStringLiteral("TabSituacao"));
    auto *sit = new QGridLayout(TabSituacao);
    const QStringList situacoes{QStringLiteral("Pendentes"),  QStringLiteral("Fechadas"),  QStringLiteral("Recebidas"),
                                QStringLiteral("Calculadas"), QStringLiteral("Aprovadas"), QStringLiteral("Canceladas")};
    // Addresses of the member pointers, so that the loop can fill the members themselves. Entry i
    // goes with situacoes[i], and both lists must keep the same order: i = 2 gives CheckBox3,
    // "Recebidas".
    QCheckBox **caixas[] = {&CheckBox1, &CheckBox2, &CheckBox3, &CheckBox4, &CheckBox5, &CheckBox6};
    for (int i = 0; i < 6; ++i) {
        auto *c = new QCheckBox(situacoes[i], TabSituacao);
        c->setObjectName(QStringLiteral("CheckBox%1").arg(i + 1));
        const bool recebidas = i == 2;
        c->setChecked(recebidas);
        // The other five boxes stay unticked and disabled, so the user cannot change them.
        c->setEnabled(recebidas);
        // Fills the grid down the columns, three to each: i = 4 ("Aprovadas") lands in row 1,
        // column 1.
        sit->addWidget(c, i % 3, i / 3);
        *caixas[i] = c;
    }
    sit->setRowStretch(3, 1);
    PageControl1->addTab(TabSituacao, QStringLiteral("Situação"));
    // QTabWidget keeps the first page added in front, so the period page has to be chosen
    // explicitly.
    PageControl1->setCurrentWidget(TabPeriodo);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    SpeedButton1 = new SpeedButton(QStringLiteral("&Localizar"), ClientArea, QStringLiteral("SpeedButton1"),
                                   QStringLiteral("Localizar informações - Use F9"));
    SpeedButton1->setGlyph(QStyle::SP_FileDialogContentsView);
    SpeedButton1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    botoes->addWidget(SpeedButton1);
    coluna->addLayout(botoes);

    // Listed nowhere; its key reaches it.
    TrazerTudo1 = new MenuItem(QStringLiteral("Atalhos"), PopupMenu1, QStringLiteral("TrazerTudo1"));
    TrazerTudo1->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F1));
    // An action's shortcut works once the action belongs to a widget, so the window takes it;
    // without this line Ctrl+Shift+F1 would depend on the popup menu alone.
    addAction(TrazerTudo1);

    defineTamanhoCliente(484, 260);
}
