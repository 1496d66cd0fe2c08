#include "U_DataModule_Library.h"

#include "U_ZORVA.h"

#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"

#include <QCoreApplication>
#include <QFileInfo>

using platform::db::Query;

TDataModule_Library *DataModule_Library = nullptr;

namespace {
// The company of the session, as the ERP's package state holds it.
constexpr platform::TextConstant kDefineEmpresa = u"select ZORVA.PKG_ZORVA__SET_EMPRESA(:empresa)";
} // namespace

ZORVA_SQL_UNIT({"kDefineEmpresa", kDefineEmpresa});

TDataModule_Library::TDataModule_Library(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DataModule_Library"));
    Database1 = new platform::db::Database(platform::db::kBaseDaBiblioteca, this);
    Database1->setObjectName(QStringLiteral("Database1"));
    // Design-time parameters: the local development database of the installation.
    Database1->setParams(
        {QStringLiteral("SERVER NAME=") + qEnvironmentVariable("ZORVA_DEV_DATABASE", QStringLiteral("zorva")),
         QStringLiteral("USER NAME=") + qEnvironmentVariable("ZORVA_DEV_USER", QStringLiteral("faturista")),
         QStringLiteral("DEFAULT COMPANY=1")});
    Database1->afterConnect = [this](platform::db::Database &db) { Database1AfterConnect(db); };
    // The company of the session outlives a rollback, as the ERP's package state does; the
    // stand-in keeps it in a setting that a rollback undoes, so it is set again.
    Database1->afterRollback = [this](platform::db::Database &db) {
        if (m_empresaDefinida && db.handle() == m_sessaoEmpresa)
            AplicaEmpresa(m_empresa);
    };
    siLangDispatcher_Main = new platform::ui::LangDispatcher(
        {QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English")}, this);
    siLangDispatcher_Main->setObjectName(QStringLiteral("siLangDispatcher_Main"));
    platform::ui::setLangDispatcher(siLangDispatcher_Main);
    cxLocalizer = new platform::ui::GridLocalizer(this);
    cxLocalizer->setObjectName(QStringLiteral("cxLocalizer"));
    platform::ui::setGridLocalizer(cxLocalizer);
    DataModuleCreate();
}

TDataModule_Library::~TDataModule_Library()
{
    if (platform::ui::gridLocalizer() == cxLocalizer)
        platform::ui::setGridLocalizer(nullptr);
    if (platform::ui::langDispatcher() == siLangDispatcher_Main)
        platform::ui::setLangDispatcher(nullptr);
    // Closing forgets an attached handle without closing the host's session.
    Database1->close();
}

QString TDataModule_Library::programFolder()
{
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
}

void TDataModule_Library::DataModuleCreate()
{
    const QString path = programFolder() + QStringLiteral("/traducaodevexpress.ini");
    if (!QFileInfo::exists(path))
        return;
    if (!cxLocalizer->loadFromFile(path))
        return;
    cxLocalizer->setLanguageIndex(1);
    cxLocalizer->setActive(true);
}

void TDataModule_Library::Database1AfterConnect(platform::db::Database &sender)
{
    bool ok = false;
    platform::Id empresa = sender.paramValue(QStringLiteral("DEFAULT COMPANY")).trimmed().toLongLong(&ok);
    if (!ok)
        empresa = 1;
    preparaSessao(sender, empresa);
}

void TDataModule_Library::SetEmpresa(platform::Id codigo_empresa)
{
    AplicaEmpresa(codigo_empresa);
    m_empresa = codigo_empresa;
    m_empresaDefinida = true;
    m_sessaoEmpresa = Database1->handle();
}

void TDataModule_Library::AplicaEmpresa(platform::Id codigo_empresa)
{
    platform::db::selectValue(*Database1, kDefineEmpresa, {{"empresa", codigo_empresa}});
}
