#include "U_Frame.h"

#include "U_DataModule_Library.h"
#include "U_Globais.h"
#include "U_ZORVA.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"
#include "ui/Application.h"
#include "ui/TraducaoQt.h"
#include "ui/Guard.h"
#include "ui/UiSeam.h"

#include <QPointer>

using platform::db::Query;

namespace {
// Built on first use, so that the load block finds it whatever the order of initialisation.
QString &formatoDataCurta()
{
    static QString formato = QStringLiteral("dd/mm/yyyy");
    return formato;
}
constexpr qint64 kMaxDiferencaMs = 3LL * 60 * 60 * 1000; // 0.125 day
} // namespace

QString FormatoDataCurta()
{
    return formatoDataCurta();
}

void CarregaBiblioteca()
{
    InicializaUnidades();
    CriaDialogosGlobais();
    if (!DataModule_Library) {
        DataModule_Library = new TDataModule_Library();
        platform::ui::Application::instance().own(DataModule_Library);
    }
    formatoDataCurta() = QStringLiteral("dd/mm/yyyy");
    platform::ui::instalaTraducaoDoQt();
}

void DescarregaBiblioteca()
{
    platform::ui::Application::instance().destroyAll();
    DataModule_Library = nullptr;
    FinalizaUnidades();
    platform::ui::removeTraducaoDoQt();
}

namespace {
// The session parameters the host wrote for the library, read once and removed.
constexpr platform::TextConstant kParametrosSessao =
    u"select * from zorva.zorva_session where name like '*BDE*%' order by n_value";
constexpr platform::TextConstant kApagaParametrosSessao = u"delete from zorva.zorva_session where name like '*BDE*%'";
} // namespace

ZORVA_SQL_UNIT({"kParametrosSessao", kParametrosSessao}, {"kApagaParametrosSessao", kApagaParametrosSessao});

QString ParametrosSessaoBDE()
{
    platform::db::Database &db = BaseDados();
    const std::unique_ptr<Query> q = platform::db::selectRows(db, kParametrosSessao);
    QStringList linhas;
    for (platform::db::RecordWalk w(*q); w.next();) {
        QString nome = q->fieldByName(QStringLiteral("NAME")).asString();
        nome.replace(QStringLiteral("*BDE*"), QString(), Qt::CaseSensitive);
        linhas << nome + u'=' + q->fieldByName(QStringLiteral("C_VALUE")).asString();
    }
    platform::db::executeSql(db, kApagaParametrosSessao);
    return linhas.join(u'\n');
}

void DBSyncImpl(PGconn *handle)
{
    InstalaTratadorExcecoes();
    platform::db::Database &db = *DataModule_Library->Database1;
    db.closeDatasets();
    db.close();
    db.attach(handle);
    const QString texto = ParametrosSessaoBDE();
    db.detach();
    db.setParams(texto.isEmpty() ? QStringList() : texto.split(u'\n'));
    db.attach(handle);
    bool ok = false;
    int idioma = db.paramValue(QStringLiteral("LANGUAGE")).trimmed().toInt(&ok);
    if (!ok)
        idioma = 1;
    DataModule_Library->siLangDispatcher_Main->setActiveLanguage(idioma);
}

void LibExitImpl()
{
    LiberaDialogosGlobais();
    if (TDataModule_Library *dm = DataModule_Library) {
        DataModule_Library = nullptr;
        delete dm;
    }
    platform::ui::setExceptionHandler({});
}

void ExibeFormulario(platform::ui::Form *form, bool modal, const std::function<void()> &exibeModal)
{
    if (!modal) {
        platform::ui::Application::instance().own(form);
        form->show();
        return;
    }
    QPointer<platform::ui::Form> guard(form);
    try {
        const QDateTime servidor = DataHoraServidor();
        const QDateTime local = platform::ui::now();
        const qint64 diferenca = local.msecsTo(servidor);
        if (diferenca > kMaxDiferencaMs || diferenca < -kMaxDiferencaMs)
            platform::ui::messageBox(QStringLiteral("Data/hora do servidor é muito diferente do computador local."),
                                     QStringLiteral("Atenção"), platform::ui::MB_ICONWARNING | platform::ui::MB_OK);
        else if (exibeModal)
            exibeModal();
        else
            form->showModal();
    } catch (...) {
        delete guard.data();
        throw;
    }
    delete guard.data();
}
