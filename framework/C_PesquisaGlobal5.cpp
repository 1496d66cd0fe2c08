#include "C_PesquisaGlobal5.h"

#include "U_OrdenacaoTitulo.h"
#include "ui/Guard.h"
#include "ui/UiSeam.h"

using namespace platform::controls;
namespace ui = platform::ui;

TF_PesquisaGlobal5 *F_PesquisaGlobal5 = nullptr;

namespace {
const QStringList &kOperadores()
{
    static const QStringList lista{QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
                                   QStringLiteral("="),        QStringLiteral("<"),          QStringLiteral("<="),
                                   QStringLiteral(">"),        QStringLiteral(">="),         QStringLiteral("<>")};
    return lista;
}
} // namespace

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget *AOwner)
    : TPesquisaPalavra(AOwner, QStringLiteral("F_PesquisaGlobal5"), QStringLiteral("&Localizar"), kOperadores())
{
    B_Localiza = ToolBar1->addButton(QStringLiteral("&Localizar"), QStringLiteral("B_Localiza"),
                                     QStringLiteral("Localiza um registro"));
    B_Localiza->setGlyph(QStyle::SP_FileDialogContentsView);
    B_Localiza->setEnabled(false);
    Localizar1 = PopupMenu2->addItem(QStringLiteral("Localizar"), QStringLiteral("Localizar1"),
                                     shortcutKeys(QStringLiteral("Enter")));
    PopupMenu2->attachTo(Word_Search);
    AoPressionarTecla(Word_Search, [this](int &k) { Word_SearchKeyDown(Word_Search, k); });

    BotaoPesquisa = B_Localiza;
    B_Localiza->onClick = [this](QObject *s) { B_LocalizaClick(s); };
    Pesquisar1->onClick = [this](QObject *s) { Pesquisar1Click(s); };
    Localizar1->onClick = [this](QObject *s) { Localizar1Click(s); };
    DBGrid1->onTitleClick = [this](DBGridColumn *c) { DBGrid1TitleClick(c); };
    Query->afterOpen = [this](platform::db::Dataset &ds) { QueryAfterOpen(ds); };
    connect(Word_Search, &QLineEdit::textChanged, this,
            [this] { ui::guarded([this] { Word_SearchChange(Word_Search); }); });
}

TF_PesquisaGlobal5::~TF_PesquisaGlobal5()
{
    Query->afterOpen = nullptr;
    if (F_PesquisaGlobal5 == this)
        F_PesquisaGlobal5 = nullptr;
}

QVariant TF_PesquisaGlobal5::Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyle Style, const QString &OrderField,
                                  const std::function<void(platform::db::Query &)> &Parametros)
{
    const bool palavra = Style == pgWordSearch;
    B_Localiza->setVisible(palavra);
    Tag = palavra ? 1 : 0;
    return AbreEMostra(SQL, ResultField, DefaultField, DefaultOperator, palavra, OrderField, Parametros, true);
}

void TF_PesquisaGlobal5::B_LocalizaClick(QObject *)
{
    CursorSQL cursor;
    SubstituiCondicao();
    Query->open();
    AceitaLinhaUnica();
}

void TF_PesquisaGlobal5::Pesquisar1Click(QObject *)
{
    ClicaPesquisa();
}

void TF_PesquisaGlobal5::Localizar1Click(QObject *)
{
    ClicaPesquisaEFocaLista(DBGrid1);
}

void TF_PesquisaGlobal5::DBGrid1TitleClick(DBGridColumn *Column)
{
    OrdenaPorTitulo(Column);
}

void TF_PesquisaGlobal5::FormShow(QObject *)
{
    if (Tag == 1) {
        Word_Search->setFocus();
        Word_Search->selectAll();
    } else {
        DBGrid1->setFocus();
    }
}

void TF_PesquisaGlobal5::Word_SearchKeyDown(QObject *, int &Key)
{
    EnterClicaPesquisa(Key);
}

void TF_PesquisaGlobal5::Word_SearchChange(QObject *)
{
    B_Localiza->setEnabled(!Word_Search->text().isEmpty());
}

void TF_PesquisaGlobal5::QueryAfterOpen(platform::db::Dataset &DataSet)
{
    for (platform::db::Field *f : DataSet.fields())
        if (f->fieldName().toUpper() == QLatin1String("ROWID"))
            f->setVisible(false);
    DBGrid1->columnsChanged();
}

void TF_PesquisaGlobal5::B_SairClick(QObject *)
{
    closeForm();
}

void TF_PesquisaGlobal5::B_SairClick2(QObject *)
{
    closeForm();
}
