/*
 * Puts an edit window into a read-only state and back again through a list of saved entries. Entry
 * 0 holds the show handler and the later ones one control each, and the restoring loop relies on
 * that order. The count returned when the mode is applied is what the restoring call needs.
 */
#include "U_ModoSomenteLeitura.h"

#include "U_FormBase.h"
#include "controls/DBGrid.h"
#include "controls/ToolBar.h"

using namespace platform::controls;

namespace {
// The components owned by the window, in creation order; windows it owns are left out.
void componentes(QObject *o, QList<QObject *> &out)
{
    for (QObject *child : o->children()) {
        if (qobject_cast<platform::ui::Form *>(child))
            continue;
        // A parent is listed before its own children, and since a skipped window is not entered,
        // its controls stay as they are.
        out << child;
        componentes(child, out);
    }
}
} // namespace

int AplicaModoSomenteLeitura(TF_FormBase &janela, std::vector<TSavedObject> &SavedObjects, const QObject *botaoSair,
                             const QObject *itemSair)
{
    janela.raise();
    janela.activateWindow();
    // Restore before applying again: a second call would replace the first states with those of
    // controls already locked.
    SavedObjects.clear();
    SavedObjects.push_back(TSavedObject{});
    SavedObjects[0].OnShow = janela.OnShow;
    janela.OnShow = nullptr;
    int quantos = 1;
    QList<QObject *> todos;
    componentes(&janela, todos);
    for (QObject *o : todos) {
        // The exact classes, not their descendants.
        TSavedObject s;
        s.SavedObject = o;
        // Comparing meta-objects for identity shuts out subclasses and is what makes the
        // static_cast below valid.
        if (o->metaObject() == &SpeedButton::staticMetaObject) {
            if (o == botaoSair)
                continue;
            auto *b = static_cast<SpeedButton *>(o);
            s.SavedClass = QStringLiteral("TSpeedButton");
            s.Enabled = b->isEnabled();
            b->setEnabled(false);
        } else if (o->metaObject() == &MenuItem::staticMetaObject) {
            if (o == itemSair)
                continue;
            auto *m = static_cast<MenuItem *>(o);
            s.SavedClass = QStringLiteral("TMenuItem");
            s.Enabled = m->isEnabled();
            m->setEnabled(false);
        } else if (o->metaObject() == &DBGrid::staticMetaObject) {
            auto *g = static_cast<DBGrid *>(o);
            s.SavedClass = QStringLiteral("TDBGrid");
            s.ReadOnly = g->isReadOnly();
            g->setReadOnly(true);
        } else {
            continue;
        }
        SavedObjects.push_back(s);
        ++quantos;
    }
    return quantos;
}

void DevolveModoSomenteLeitura(TF_FormBase &janela, std::vector<TSavedObject> &SavedObjects, int &SavedObjectsCount)
{
    for (int i = 0; i < SavedObjectsCount && i < int(SavedObjects.size()); ++i) {
        TSavedObject &s = SavedObjects[size_t(i)];
        if (i == 0) {
            janela.OnShow = s.OnShow;
            continue;
        }
        // The guarded pointer is null once its control has been destroyed, and such an entry is
        // skipped.
        if (!s.SavedObject)
            continue;
        if (s.SavedClass == QLatin1String("TSpeedButton"))
            static_cast<SpeedButton *>(s.SavedObject.data())->setEnabled(s.Enabled);
        else if (s.SavedClass == QLatin1String("TMenuItem"))
            static_cast<MenuItem *>(s.SavedObject.data())->setEnabled(s.Enabled);
        else if (s.SavedClass == QLatin1String("TDBGrid"))
            static_cast<DBGrid *>(s.SavedObject.data())->setReadOnly(s.ReadOnly);
    }
    SavedObjects.clear();
    // The caller's count is reset together with the list, so a second restore does nothing.
    SavedObjectsCount = 0;
}
