#include "C_Global_Form7.h"

#include "controls/Navigation.h"

using namespace platform::controls;
using platform::db::Field;

namespace {
bool nomeNaLista(const QString &nome, const QStringList &lista)
{
    for (const QString &n : lista)
        if (n.trimmed().compare(nome, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}
} // namespace

TCF_Global_Form7::TCF_Global_Form7(QWidget *AOwner, const QString &name) : TF_FormBase(AOwner, name)
{
    setCaption(QStringLiteral("<Inserir um Título>"));
    criaBarraFerramentas();
    Template_Separator1 = ToolBar1->addSeparator(QStringLiteral("Template_Separator1"));
    Panel_Separator_1 = new QWidget(ToolBar1);
    Panel_Separator_1->setObjectName(QStringLiteral("Panel_Separator_1"));
    Panel_Separator_1->setFixedWidth(5);
    ToolBar1->addItem(Panel_Separator_1);
    keyPreview = true;
    defineBorda(Borda::Fixa, false, false);
}

void TCF_Global_Form7::FormKeyPress(QObject *, QChar &Key)
{
    enterKeyNavigation(this, Key, EnterKeyRules{false, true, false});
}

void TCF_Global_Form7::SetFlagKey(platform::db::Dataset &DataSet, const QStringList &Keys)
{
    for (Field *f : DataSet.fields()) {
        if (nomeNaLista(f->fieldName(), Keys))
            f->setProviderFlags(platform::db::pfInUpdate | platform::db::pfInWhere | platform::db::pfInKey);
        else
            f->setProviderFlags(f->providerFlags() & ~platform::db::pfInWhere);
    }
}

void TCF_Global_Form7::SetFlagField(platform::db::Dataset &DataSet, const QStringList &Field,
                                    platform::db::ProviderFlags Flags)
{
    for (const QString &nome : Field) {
        platform::db::Field &f = DataSet.fieldByName(nome.trimmed());
        f.setProviderFlags(Flags);
        f.setRequired(false);
    }
}
