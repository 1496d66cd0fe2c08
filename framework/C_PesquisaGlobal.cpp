#include "C_PesquisaGlobal.h"

#include "U_OrdenacaoTitulo.h"
#include "core/Errors.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

using namespace platform::controls;
using platform::db::Query;
namespace ui = platform::ui;

TF_PesquisaGlobal *F_PesquisaGlobal = nullptr;

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget *AOwner)
    : TPesquisaBase(AOwner, QStringLiteral("F_PesquisaGlobal"), QStringLiteral("&Pesquisar"))
{
    using namespace platform::ui::layout;
    Row{noMargins(),
        make(Label1, "Label1", text("Modo de Pesquisa:")),
        make(RadioButton1, "RadioButton1", text("Conteúdo"),
             tooltip("Considera o conteúdo do campo para executar a pesquisa"), checked()),
        make(RadioButton2, "RadioButton2", text("Iniciado por"),
             tooltip("Considera o início do campo para executar a pesquisa")),
        make(RadioButton3, "RadioButton3", text("Finalizado por"),
             tooltip("Considera o final do campo para executar a pesquisa")),
        grow(make(Word_Search, "Word_Search", text("%"))),
        make(B_Pesquisa, "B_Pesquisa", text("&Pesquisar"), glyph(QStyle::SP_FileDialogContentsView),
             [](SpeedButton *b) { b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon); })}
        .attachTo(Panel1);

    PopupMenu2 = new PopupMenu(this, QStringLiteral("PopupMenu2"));
    Pesquisar2 = PopupMenu2->addItem(QStringLiteral("&Localizar"), QStringLiteral("Pesquisar2"),
                                     shortcutKeys(QStringLiteral("Enter")));
    PopupMenu2->attachTo(Panel1);
    AoPressionarTecla(Word_Search, [this](int &k) { Word_SearchKeyDown(Word_Search, k); });

    BotaoPesquisa = B_Pesquisa;
    B_Pesquisa->onClick = [this](QObject *s) { B_PesquisaClick(s); };
    Pesquisar1->onClick = [this](QObject *s) { Pesquisar1Click(s); };
    Pesquisar2->onClick = [this](QObject *s) { Pesquisar2Click(s); };
    DBGrid1->onTitleClick = [this](DBGridColumn *c) { DBGrid1TitleClick(c); };
}

TF_PesquisaGlobal::~TF_PesquisaGlobal()
{
    if (F_PesquisaGlobal == this)
        F_PesquisaGlobal = nullptr;
}

QVariant TF_PesquisaGlobal::Open()
{
    FechaConsultaAoSair fecha{*Query};
    QVariant resultado;
    if (showModal() == ui::mrOk) {
        resultado = ValorColuna(ResultField);
        QVariantList linha;
        const bool temLinha = Query->active() && !Query->isEmpty();
        for (platform::db::Field *f : Query->fields())
            linha << (temLinha ? f->value() : QVariant());
        Results = linha;
    }
    return resultado;
}

QVariant TF_PesquisaGlobal::GetResults(int index) const
{
    return Results.value(index - 1);
}

void TF_PesquisaGlobal::DefineParametroPesquisa()
{
    platform::db::Param *p = Query->params().findParam(QStringLiteral("WordSearch"));
    if (!p)
        return;
    const QString t = Word_Search->text().trimmed().toUpper();
    if (RadioButton2->isChecked())
        p->setAsString(t + u'%');
    else if (RadioButton3->isChecked())
        p->setAsString(u'%' + t);
    else
        p->setAsString(u'%' + t + u'%');
}

void TF_PesquisaGlobal::FormShow(QObject *)
{
    Pesquisar1->setEnabled(WordSearch);
    Word_Search->clear();
    if (WordSearch) {
        Panel1->show();
        Word_Search->setFocus();
        DefineParametroPesquisa();
    } else {
        Panel1->hide();
    }
    Query->close();
    Query->open();
}

void TF_PesquisaGlobal::B_PesquisaClick(QObject *)
{
    DefineParametroPesquisa();
    Query->close();
    Query->open();
}

void TF_PesquisaGlobal::Pesquisar1Click(QObject *)
{
    ClicaPesquisa();
}

void TF_PesquisaGlobal::Pesquisar2Click(QObject *)
{
    ClicaPesquisaEFocaLista(DBGrid1);
}

void TF_PesquisaGlobal::DBGrid1TitleClick(DBGridColumn *Column)
{
    OrdenaGridColuna(*DBGrid1, Column);
}

void TF_PesquisaGlobal::Word_SearchKeyDown(QObject *, int &Key)
{
    EnterClicaPesquisa(Key);
}

namespace {

bool letraDeNome(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// Whether `palavra` stands at `i` as a whole word (no name character on either side).
bool palavraEm(const QString &s, qsizetype i, QLatin1String palavra)
{
    if (s.mid(i, palavra.size()).compare(palavra, Qt::CaseInsensitive) != 0)
        return false;
    const qsizetype fim = i + palavra.size();
    return (i == 0 || !letraDeNome(s[i - 1])) && (fim >= s.size() || !letraDeNome(s[fim]));
}

// The statement's own WHERE and ORDER BY: the first ones outside literals, quoted names,
// comments and parentheses (a sub-select or "over (order by ...)" has its own). Start and end
// of each keyword, -1 when absent.
struct Clausulas {
    qsizetype where = -1, fimWhere = -1, orderBy = -1, fimOrderBy = -1;
};

Clausulas localizaClausulas(const QString &s)
{
    Clausulas c;
    int nivel = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar ch = s[i];
        if (ch == u'\'' || ch == u'"') {
            // a literal or a quoted name; a doubled quote stays inside it
            for (++i; i < s.size(); ++i)
                if (s[i] == ch) {
                    if (i + 1 < s.size() && s[i + 1] == ch)
                        ++i;
                    else
                        break;
                }
        } else if (ch == u'-' && i + 1 < s.size() && s[i + 1] == u'-') {
            i = s.indexOf(u'\n', i);
            if (i < 0)
                break;
        } else if (ch == u'/' && i + 1 < s.size() && s[i + 1] == u'*') {
            const qsizetype fim = s.indexOf(QLatin1String("*/"), i + 2);
            if (fim < 0)
                break;
            i = fim + 1;
        } else if (ch == u'(') {
            ++nivel;
        } else if (ch == u')') {
            nivel = qMax(0, nivel - 1);
        } else if (nivel == 0 && c.where < 0 && c.orderBy < 0 && palavraEm(s, i, QLatin1String("where"))) {
            c.where = i;
            c.fimWhere = i + 5;
            i = c.fimWhere - 1;
        } else if (nivel == 0 && c.orderBy < 0 && palavraEm(s, i, QLatin1String("order"))) {
            qsizetype j = i + 5;
            while (j < s.size() && s[j].isSpace())
                ++j;
            if (j > i + 5 && palavraEm(s, j, QLatin1String("by"))) {
                c.orderBy = i;
                c.fimOrderBy = j + 2;
                break;
            }
        }
    }
    return c;
}

} // namespace

void OrdenaGridColuna(DBGrid &Grid, DBGridColumn *Column)
{
    CursorSQL cursor;
    auto *query = qobject_cast<Query *>(Grid.dataset());
    if (!query || !Column)
        return;
    QString s;
    for (const QString &linha : query->sql())
        s += linha + u'\n';
    const qsizetype fim = s.size() - 1; // without the final line break
    const Clausulas c = localizaClausulas(s);

    QString texto = s.left(c.where >= 0 ? c.where : c.orderBy >= 0 ? c.orderBy : fim);
    if (c.where >= 0) {
        const qsizetype ate = c.orderBy >= 0 ? c.orderBy : fim;
        const QString condicao = s.mid(c.fimWhere, qMax<qsizetype>(0, ate - c.fimWhere)).trimmed();
        if (!condicao.isEmpty())
            texto += QStringLiteral(" where ") + condicao;
    }
    QString ordem;
    if (c.orderBy >= 0)
        ordem = s.mid(c.fimOrderBy, qMax<qsizetype>(0, fim - c.fimOrderBy)).trimmed();
    platform::db::Field *f = Column->field();
    const QString campo = CampoEntreAspas(f ? f->fieldName() : Column->fieldName);
    const QString direcao = s.contains(QStringLiteral(" order by ") + campo + QStringLiteral(" ASC /* ORDER ASC */"))
                                ? QStringLiteral(" DESC /* ORDER DESC */")
                                : QStringLiteral(" ASC /* ORDER ASC */");
    if (ordem != campo)
        texto += QStringLiteral(" order by ") + campo + direcao;

    const QStringList anterior = query->sql();
    // The values of the parameters, given back whichever text ends up open.
    QList<platform::db::Param> valores;
    for (int i = 0; i < query->params().count(); ++i)
        valores.append(*query->params().at(i));
    auto devolveParametros = [&] {
        for (const platform::db::Param &v : valores)
            if (platform::db::Param *p = query->params().findParam(v.name())) {
                p->setDataType(v.dataType());
                p->setValue(v.value());
            }
    };
    query->setSql(QStringList{texto});
    devolveParametros();
    try {
        query->close();
        query->open();
    } catch (const platform::Abort &) {
        throw;
    } catch (const std::exception &) {
        ui::messageDlg(QStringLiteral("Erro no filtro!"), ui::MsgType::Error, ui::mbOK);
        query->setSql(anterior);
        devolveParametros();
        query->close();
        query->open();
    }
}
