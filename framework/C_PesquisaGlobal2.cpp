#include "C_PesquisaGlobal2.h"

#include "U_OrdenacaoTitulo.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

using namespace platform::controls;
namespace ui = platform::ui;

TF_PesquisaGlobal2 *F_PesquisaGlobal2 = nullptr;

namespace {
const QStringList &kOperadores()
{
    static const QStringList lista{QStringLiteral("Contendo"), QStringLiteral("Iniciado"), QStringLiteral("Finalizado"),
                                   QStringLiteral("="),        QStringLiteral("<"),        QStringLiteral("<="),
                                   QStringLiteral(">"),        QStringLiteral(">="),       QStringLiteral("<>")};
    return lista;
}
} // namespace

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget *AOwner)
    : TPesquisaPalavra(AOwner, QStringLiteral("F_PesquisaGlobal2"), QStringLiteral("&Pesquisar"), kOperadores())
{
    using namespace platform::ui::layout;
    Row{make(B_Pesquisa, "B_Pesquisa", text("&Pesquisar"), glyph(QStyle::SP_FileDialogContentsView),
             [](SpeedButton *b) { b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon); })}
        .appendTo(Panel1);
    Pesquisar2 = PopupMenu2->addItem(QStringLiteral("&Localizar"), QStringLiteral("Pesquisar2"),
                                     shortcutKeys(QStringLiteral("Enter")));
    PopupMenu2->attachTo(Panel1);
    AoPressionarTecla(Word_Search, [this](int &k) { Word_SearchKeyDown(Word_Search, k); });

    BotaoPesquisa = B_Pesquisa;
    B_Pesquisa->onClick = [this](QObject *s) { B_PesquisaClick(s); };
    Pesquisar1->onClick = [this](QObject *s) { Pesquisar1Click(s); };
    Pesquisar2->onClick = [this](QObject *s) { Pesquisar2Click(s); };
    DBGrid1->onTitleClick = [this](DBGridColumn *c) { DBGrid1TitleClick(c); };
    DBGrid1->onKeyDown = [this](int &k, Qt::KeyboardModifiers) { DBGrid1KeyDown(DBGrid1, k); };
}

TF_PesquisaGlobal2::~TF_PesquisaGlobal2()
{
    if (F_PesquisaGlobal2 == this)
        F_PesquisaGlobal2 = nullptr;
}

QVariant TF_PesquisaGlobal2::Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyle Style)
{
    return AbreEMostra(SQL, ResultField, DefaultField, DefaultOperator, Style == pgWordSearch, QString(), {}, false);
}

QVariant TF_PesquisaGlobal2::Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyle Style, const std::function<void(platform::db::Query &)> &Parametros)
{
    return AbreEMostra(SQL, ResultField, DefaultField, DefaultOperator, Style == pgWordSearch, QString(), Parametros,
                       false);
}

void TF_PesquisaGlobal2::B_PesquisaClick(QObject *)
{
    CursorSQL cursor;
    SubstituiCondicao();
    Query->open();
}

void TF_PesquisaGlobal2::Pesquisar1Click(QObject *)
{
    ClicaPesquisa();
}

void TF_PesquisaGlobal2::Pesquisar2Click(QObject *)
{
    ClicaPesquisaEFocaLista(DBGrid1);
}

void TF_PesquisaGlobal2::DBGrid1TitleClick(DBGridColumn *Column)
{
    OrdenaPorTitulo(Column);
}

void TF_PesquisaGlobal2::DBGrid1KeyDown(QObject *, int &Key)
{
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
        Key = 0;
        B_OK->performClick();
    }
}

void TF_PesquisaGlobal2::FormShow(QObject *)
{
    if (Panel1->isVisibleTo(this) && Word_Search->isEnabled())
        Word_Search->setFocus();
}

void TF_PesquisaGlobal2::Word_SearchKeyDown(QObject *, int &Key)
{
    EnterClicaPesquisa(Key);
}
