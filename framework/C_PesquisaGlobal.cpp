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
    Row{noMargins(), make(Label1, "Label1", text("Modo de Pesquisa:")),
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
    B_Pesquisa->performClick();
}

void TF_PesquisaGlobal::Pesquisar2Click(QObject *)
{
    B_Pesquisa->performClick();
    DBGrid1->setFocus();
}

void TF_PesquisaGlobal::DBGrid1TitleClick(DBGridColumn *Column)
{
    OrdenaGridColuna(*DBGrid1, Column);
}

void TF_PesquisaGlobal::Word_SearchKeyDown(QObject *, int &Key)
{
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
        Key = 0;
        B_Pesquisa->performClick();
    }
}

void OrdenaGridColuna(DBGrid &Grid, DBGridColumn *Column)
{
    CursorSQL cursor;
    auto *query = qobject_cast<Query *>(Grid.dataset());
    if (!query || !Column)
        return;
    QString s;
    for (const QString &linha : query->sql())
        s += linha + u'\n';
    const int fim = int(s.size()) - 1; // without the final line break
    const int a = int(s.indexOf(QLatin1String("where"), 0, Qt::CaseInsensitive));
    const int b = int(s.indexOf(QLatin1String("order by"), 0, Qt::CaseInsensitive));

    QString texto = s.left(a >= 0 ? a : b >= 0 ? b : fim);
    if (a >= 0) {
        const int inicio = a + 6;
        const int ate = b >= 0 ? b : fim;
        const QString condicao = s.mid(inicio, qMax(0, ate - inicio)).trimmed();
        if (!condicao.isEmpty())
            texto += QStringLiteral(" where ") + condicao;
    }
    QString ordem;
    if (b >= 0) {
        const int inicio = b + 9;
        ordem = s.mid(inicio, qMax(0, fim - inicio));
    }
    platform::db::Field *f = Column->field();
    const QString campo = CampoEntreAspas(f ? f->fieldName() : Column->fieldName);
    const QString direcao = s.contains(QStringLiteral(" order by ") + campo + QStringLiteral(" ASC /* ORDER ASC */"))
                                ? QStringLiteral(" DESC /* ORDER DESC */")
                                : QStringLiteral(" ASC /* ORDER ASC */");
    if (ordem != campo)
        texto += QStringLiteral(" order by ") + campo + direcao;

    const QStringList anterior = query->sql();
    query->setSql(QStringList{texto});
    try {
        query->close();
        query->open();
    } catch (const platform::Abort &) {
        throw;
    } catch (const std::exception &) {
        ui::messageDlg(QStringLiteral("Erro no filtro!"), ui::MsgType::Error, ui::mbOK);
        query->setSql(anterior);
        query->close();
        query->open();
    }
}
