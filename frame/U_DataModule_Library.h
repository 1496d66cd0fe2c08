#pragma once
// The library's data module: the connection every query of the library runs on ("Data_Base"),
// the interface-language dispatcher and the grid localizer.
#include "core/Id.h"
#include "db/Database.h"
#include "ui/Translation.h"

#include <QObject>

class TDataModule_Library : public QObject {
    Q_OBJECT
public:
    explicit TDataModule_Library(QObject *parent = nullptr);
    ~TDataModule_Library() override;

    platform::db::Database *Database1;
    platform::ui::LangDispatcher *siLangDispatcher_Main;
    platform::ui::GridLocalizer *cxLocalizer;

    void SetEmpresa(platform::Id codigo_empresa);

    // The folder whose "traducaodevexpress.ini" is read (the host program's folder).
    static QString programFolder();

    // Runs when Database1 opens a connection of its own (not when attached to a handle).
    void Database1AfterConnect(platform::db::Database &sender);

private:
    void AplicaEmpresa(platform::Id codigo_empresa);
    // The company SetEmpresa gave the session it was given on.
    platform::Id m_empresa = 1;
    bool m_empresaDefinida = false;
    const void *m_sessaoEmpresa = nullptr;
    void DataModuleCreate();
};

extern TDataModule_Library *DataModule_Library;
