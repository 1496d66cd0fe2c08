#pragma once
// The read-only showing of the record-edit windows. Applying it detaches the window's show
// handler and disables, for that showing, the window's speed buttons and menu items (but the
// exit button and exit item given) and makes its record grids read-only; each earlier state is
// kept in a list of saved objects. Restoring gives every kept state back and empties the list.
#include "controls/Menu.h"

#include <QPointer>
#include <QString>
#include <vector>

class TF_FormBase;

// A kept state: entry 0 of a list keeps the detached show handler, the others one control each
// (its class name says which state was kept).
struct TSavedObject {
    QPointer<QObject> SavedObject;
    QString SavedClass;
    bool Enabled = false;
    bool ReadOnly = false;
    platform::controls::NotifyEvent OnShow;
    platform::controls::NotifyEvent OnEnter, OnExit;
    std::function<void(int &, Qt::KeyboardModifiers)> OnKeyDown;
};

// Brings the window to the front, keeps the states in SavedObjects (replacing what it held) and
// applies the read-only mode; returns how many entries the list holds. Only the exact classes
// count, not their descendants; the window's own windows are left out.
int AplicaModoSomenteLeitura(TF_FormBase &janela, std::vector<TSavedObject> &SavedObjects, const QObject *botaoSair,
                             const QObject *itemSair);

// Gives back the first SavedObjectsCount kept states (the show handler too) and empties the list.
void DevolveModoSomenteLeitura(TF_FormBase &janela, std::vector<TSavedObject> &SavedObjects, int &SavedObjectsCount);
