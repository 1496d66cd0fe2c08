#include "C_PesquisaGlobal5Report.h"

#include "U_OrdenacaoTitulo.h"
#include "core/Errors.h"
#include "db/SqlRegistry.h"
#include "ui/Guard.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

#include "core/TextConstant.h"
#include <QHeaderView>

using namespace platform::controls;
using platform::db::Field;
namespace ui = platform::ui;

TF_PesquisaGlobal5Report *F_PesquisaGlobal5Report = nullptr;

namespace {
const QStringList &kOperadores()
{
    static const QStringList lista{QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
                                   QStringLiteral("="),        QStringLiteral("<"),          QStringLiteral("<="),
                                   QStringLiteral(">"),        QStringLiteral(">="),         QStringLiteral("<>")};
    return lista;
}
constexpr platform::TextConstant kSel = u"SEL";
constexpr int kColunasGrade = 10; // the selection column and nine data columns

QString texto(const QVariant &v)
{
    return platform::db::variantToText(v);
}
} // namespace

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget *AOwner)
    : TPesquisaPalavra(AOwner, QStringLiteral("F_PesquisaGlobal5Report"), QStringLiteral("&Localizar"), kOperadores())
{
    Query->setCachedUpdates(true); // the selection flags live in the cache only

    B_Localiza = ToolBar1->addButton(QStringLiteral("&Localizar"), QStringLiteral("B_Localiza"),
                                     QStringLiteral("Localiza um registro"));
    B_Localiza->setGlyph(QStyle::SP_FileDialogContentsView);
    B_Localiza->setEnabled(false);
    Localizar1 = PopupMenu2->addItem(QStringLiteral("Localizar"), QStringLiteral("Localizar1"),
                                     shortcutKeys(QStringLiteral("Enter")));
    PopupMenu2->attachTo(Word_Search);

    using namespace platform::ui::layout;
    Row{panel(make(pnlAtivo, "pnlAtivo"), Row{noMargins(), make(chkAtivos, "chkAtivos", text("Ativos"), checked()),
                                              make(chkInativos, "chkInativos", text("Inativos"))})}
        .appendTo(Panel1);

    cxGrid1DBTableView1 = DBGrid1;
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    grdColunSelecionado = cxGrid1DBTableView1->addColumn(QString(), QStringLiteral(" "), 41);
    grdColunSelecionado->alignment = Qt::AlignCenter;
    for (int i = 2; i <= kColunasGrade; ++i) {
        DBGridColumn *c = cxGrid1DBTableView1->addColumn(QString());
        c->readOnly = true;
        c->titleAlignment = Qt::AlignCenter;
        colunasDados << c;
    }
    grdAtivo = cxGrid1DBTableView1->addColumn(QString());
    grdAtivo->visible = false;

    // Below the grid, the buttons of a multiple choice.
    Column{panel(make(pnlMultiplasSelecao, "pnlMultiplasSelecao"),
                 Row{noMargins(),
                     make(b_SelecionarTodos, "b_SelecionarTodos", tooltip("Selecionar Todos"),
                          glyph(QStyle::SP_DialogApplyButton)),
                     make(b_DesmarcarTodos, "b_DesmarcarTodos", tooltip("Desmarcar Todos"),
                          glyph(QStyle::SP_DialogResetButton)),
                     make(b_InverterSelecao, "b_InverterSelecao", tooltip("Inverter Seleção"),
                          glyph(QStyle::SP_BrowserReload)),
                     stretch()})}
        .appendTo(ClientArea);

    AoPressionarTecla(Word_Search, [this](int &k) { Word_SearchKeyDown(Word_Search, k); });
    BotaoPesquisa = B_Localiza;
    B_Localiza->onClick = [this](QObject *s) { B_LocalizaClick(s); };
    Pesquisar1->onClick = [this](QObject *s) { Pesquisar1Click(s); };
    Localizar1->onClick = [this](QObject *s) { Localizar1Click(s); };
    connect(Word_Search, &QLineEdit::textChanged, this,
            [this] { ui::guarded([this] { Word_SearchChange(Word_Search); }); });
    connect(chkAtivos, &QCheckBox::clicked, this, [this] { ui::guarded([this] { chkAtivosClick(chkAtivos); }); });
    connect(chkInativos, &QCheckBox::clicked, this, [this] { ui::guarded([this] { chkInativosClick(chkInativos); }); });
    cxGrid1DBTableView1->onDblClick = [this](QObject *s) { cxGrid1DBTableView1DblClick(s); };
    cxGrid1DBTableView1->onDrawCell = [this](int row, const DBGridColumn &c, CellStyle &st) {
        cxGrid1DBTableView1CustomDrawCell(row, c, st);
    };
    // A click in the selection column ticks or clears the row's flag.
    connect(cxGrid1DBTableView1, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        const auto colunas = cxGrid1DBTableView1->visibleColumns();
        if (!grdColunSelecionado->visible || index.column() >= colunas.size() ||
            colunas[index.column()] != grdColunSelecionado)
            return;
        ui::guarded([&] {
            Field *sel = Query->active() ? Query->findField(grdColunSelecionado->fieldName) : nullptr;
            if (!sel || index.row() >= Query->recordCount())
                return;
            Query->setRecNo(index.row() + 1);
            Query->edit();
            sel->setValue(Selecionado(index.row()) ? 0 : 1);
            Query->post();
        });
    });
    b_SelecionarTodos->onClick = [this](QObject *s) { b_SelecionarTodosClick(s); };
    b_DesmarcarTodos->onClick = [this](QObject *s) { b_DesmarcarTodosClick(s); };
    b_InverterSelecao->onClick = [this](QObject *s) { b_InverterSelecaoClick(s); };
}

TF_PesquisaGlobal5Report::~TF_PesquisaGlobal5Report()
{
    onCloseQuery = nullptr;
    if (F_PesquisaGlobal5Report == this)
        F_PesquisaGlobal5Report = nullptr;
}

void TF_PesquisaGlobal5Report::LimpaParametros()
{
    parametrosPesquisa = TParametrosPesquisa{};
}

void TF_PesquisaGlobal5Report::FormCreate(QObject *)
{
    LimpaParametros();
}

namespace {
// The caller's statement as a sub-select with the markers of the search.
QStringList LinhasDaConsultaBase(const QString &sql)
{
    return {QStringLiteral("SELECT T.*  FROM ("), sql, QStringLiteral(") T "), kClausulaWhere, kClausulaOrderBy};
}
} // namespace

ZORVA_SQL_UNIT({"LinhasDaConsultaBase", [] { return LinhasDaConsultaBase(kListaDeExemplo).join(u'\n'); }});

void TF_PesquisaGlobal5Report::AbreConsultaBase(bool abre)
{
    Query->close();
    Query->setSql(LinhasDaConsultaBase(parametrosPesquisa.Sql));
    if (abre)
        Query->open();
}

std::optional<QStringList> TF_PesquisaGlobal5Report::Open()
{
    std::optional<QStringList> lista;
    try {
        FechaConsultaAoSair fecha{*Query};
        TParametrosPesquisa &p = parametrosPesquisa;
        const bool multipla = p.utilizaMultiplasSelecao;
        pnlMultiplasSelecao->setVisible(multipla);
        grdColunSelecionado->visible = multipla;

        if (p.nomeCampoAtivo.isEmpty() && p.Sql.toUpper().contains(QLatin1String("ATIVO")))
            p.nomeCampoAtivo = QStringLiteral("ATIVO");
        pnlAtivo->setVisible(!p.nomeCampoAtivo.isEmpty());
        grdAtivo->fieldName = p.nomeCampoAtivo;

        AbreConsultaBase();
        B_Localiza->setVisible(true);
        Panel1->setVisible(true);
        Pesquisar1->setEnabled(true);

        PreencheCampos();
        QList<DBGridColumn *> colunas{grdColunSelecionado};
        colunas << colunasDados;
        for (DBGridColumn *c : std::as_const(colunas))
            c->fieldName.clear();
        int iAtivo = -1;
        bool temSel = false;
        for (int i = 0; i < m_campos.size(); ++i) {
            const QString nome = m_campos[i];
            if (!p.nomeCampoAtivo.isEmpty() && nome.toUpper() == p.nomeCampoAtivo.toUpper())
                iAtivo = i;
            if (multipla && nome.toUpper() == kSel)
                temSel = true;
            const int c = multipla ? i : i + 1;
            if (c >= kColunasGrade)
                throw platform::Exception(QStringLiteral("A pesquisa tem mais colunas do que a grade mostra."));
            colunas[c]->fieldName = nome;
        }
        if (!p.nomeCampoAtivo.isEmpty()) {
            if (iAtivo < 0)
                throw platform::Exception(QStringLiteral("A pesquisa não tem a coluna %1.").arg(p.nomeCampoAtivo));
            grdAtivo->fieldName = m_campos[iAtivo];
            ComboBox1->removeItem(iAtivo);
            m_campos.removeAt(iAtivo);
        }
        if (multipla && !temSel)
            throw platform::Exception(QStringLiteral("A pesquisa não tem a coluna de seleção SEL."));
        const int itens = ComboBox1->count();
        for (int c = 1; c < kColunasGrade; ++c)
            colunas[c]->visible = c < (multipla ? itens : itens + 1);

        QHeaderView *cabecalho = cxGrid1DBTableView1->horizontalHeader();
        if (itens > 3) {
            cabecalho->setSectionResizeMode(QHeaderView::Interactive);
            cxGrid1DBTableView1->columnsChanged();
            cxGrid1DBTableView1->resizeColumnsToContents();
        } else {
            cabecalho->setSectionResizeMode(QHeaderView::Stretch);
            cxGrid1DBTableView1->columnsChanged();
        }

        for (int i = int(m_campos.size()) - 1; i >= 0; --i)
            if (m_campos[i].toUpper() == kSel) {
                ComboBox1->removeItem(i);
                m_campos.removeAt(i);
            }
        ComboBox1->setCurrentIndex(p.DefaultField.toInt() - 1);
        ComboBox2->setCurrentIndex(p.DefaultOperator.toInt() - 1);
        Tag = 1;

        if (showModal() == ui::mrOk) {
            QStringList valores;
            const int coluna = p.ResultField.toInt();
            if (multipla) {
                Query->first();
                if (coluna < 0 || coluna >= Query->fieldCount())
                    throw platform::Exception(QStringLiteral("A pesquisa não tem a coluna %1").arg(coluna));
                const Field &f = *Query->fields().at(coluna);
                if (Query->recordCount() == 1) {
                    valores << f.asString();
                } else {
                    for (int row = 0; row < Query->recordCount(); ++row)
                        if (Selecionado(row))
                            valores << texto(Query->valueAt(row, f));
                }
            } else {
                valores << texto(ValorColuna(coluna));
            }
            LimpaParametros();
            lista = valores;
        }
    } catch (const std::exception &) {
        LimpaParametros();
        lista.reset();
    }
    return lista;
}

bool TF_PesquisaGlobal5Report::Selecionado(int row) const
{
    const Field *sel = Query->active() ? Query->findField(kSel) : nullptr;
    return sel && texto(Query->valueAt(row, *sel)).trimmed() == QLatin1String("1");
}

void TF_PesquisaGlobal5Report::FormShow(QObject *)
{
    Word_Search->setFocus();
    Word_Search->selectAll();
    chkInativos->setChecked(false);
    chkAtivos->setChecked(true);
    B_LocalizaClick(this);
}

void TF_PesquisaGlobal5Report::FormCloseQuery(QObject *, bool &)
{
    if (modalResult() != ui::mrOk)
        LimpaParametros();
}

void TF_PesquisaGlobal5Report::B_LocalizaClick(QObject *)
{
    const bool comAtivo = !pnlAtivo->isHidden();
    if (comAtivo && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        ui::messageDlg(QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"),
                       ui::MsgType::Information, ui::mbOK);
        return;
    }
    AbreConsultaBase();
    {
        CursorSQL cursor;
        SubstituiCondicao();
        if (comAtivo) {
            const QString campo = CampoEntreAspas(grdAtivo->fieldName);
            if (chkAtivos->isChecked() && !chkInativos->isChecked())
                Query->addSql(QStringLiteral(" AND ") + campo + QStringLiteral(" = 1 "));
            else if (chkInativos->isChecked() && !chkAtivos->isChecked())
                Query->addSql(QStringLiteral(" AND ") + campo + QStringLiteral(" = 0 "));
            else
                Query->addSql(QString());
        }
        Query->close();
        Query->open();
    }
    AceitaLinhaUnica();
}

void TF_PesquisaGlobal5Report::Pesquisar1Click(QObject *)
{
    ClicaPesquisa();
}

void TF_PesquisaGlobal5Report::Localizar1Click(QObject *)
{
    ClicaPesquisaEFocaLista(cxGrid1DBTableView1);
}

void TF_PesquisaGlobal5Report::Word_SearchChange(QObject *)
{
    B_Localiza->setEnabled(!Word_Search->text().isEmpty());
}

void TF_PesquisaGlobal5Report::Word_SearchKeyDown(QObject *, int &Key)
{
    EnterClicaPesquisa(Key);
}

void TF_PesquisaGlobal5Report::chkAtivosClick(QObject *)
{
    B_LocalizaClick(chkAtivos);
}

void TF_PesquisaGlobal5Report::chkInativosClick(QObject *)
{
    B_LocalizaClick(chkInativos);
}

void TF_PesquisaGlobal5Report::cxGrid1DBTableView1DblClick(QObject *)
{
    if (!Query->active() || Query->isEmpty())
        return;
    if (parametrosPesquisa.utilizaMultiplasSelecao) {
        Query->edit();
        Query->fieldByName(kSel).setValue(1);
        Query->post();
    }
    B_OK->performClick();
}

void TF_PesquisaGlobal5Report::cxGrid1DBTableView1CustomDrawCell(int row, const DBGridColumn &, CellStyle &style)
{
    if (row == Query->currentIndex()) {
        style.background = colorFromRef(6956042);
        style.foreground = Qt::white;
        return;
    }
    style.foreground = Qt::black;
    if (pnlAtivo->isHidden() || grdAtivo->fieldName.isEmpty())
        return;
    const Field *ativo = Query->active() ? Query->findField(grdAtivo->fieldName) : nullptr;
    if (ativo && texto(Query->valueAt(row, *ativo)).trimmed() != QLatin1String("1"))
        style.foreground = Qt::red;
}

void TF_PesquisaGlobal5Report::MarcaTodos(int marca)
{
    if (!Query->active() || Query->isEmpty())
        return;
    Field &sel = Query->fieldByName(kSel);
    const platform::db::Bookmark atual = Query->bookmark();
    Query->disableControls();
    try {
        for (Query->first(); !Query->eof(); Query->next()) {
            const int valor = marca >= 0 ? marca : (Selecionado(Query->currentIndex()) ? 0 : 1);
            Query->edit();
            sel.setValue(valor);
            Query->post();
        }
        Query->gotoBookmark(atual);
    } catch (...) {
        Query->enableControls();
        throw;
    }
    Query->enableControls();
}

void TF_PesquisaGlobal5Report::b_SelecionarTodosClick(QObject *)
{
    MarcaTodos(1);
}

void TF_PesquisaGlobal5Report::b_DesmarcarTodosClick(QObject *)
{
    MarcaTodos(0);
}

void TF_PesquisaGlobal5Report::b_InverterSelecaoClick(QObject *)
{
    MarcaTodos(-1);
}

void TF_PesquisaGlobal5Report::B_SairClick(QObject *)
{
    closeForm();
}

void TF_PesquisaGlobal5Report::B_SairClick2(QObject *)
{
    closeForm();
}
