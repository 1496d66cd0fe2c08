#include "U_EdicaoRegistro.h"

#include "U_ZORVA.h"
#include "controls/DBEdit.h"
#include "controls/Navigation.h"
#include "core/TextConstant.h"
#include "db/SqlRegistry.h"
#include "db/Transaction.h"
#include "ui/UiSeam.h"

#include <QPointer>
#include <QScopeGuard>

using namespace platform::controls;
using platform::db::DatasetState;
using platform::db::Query;
namespace ui = platform::ui;

namespace {
constexpr platform::TextConstant kDireitos = u"SELECT COALESCE(zorva.pkg_zorva__get_NO_INSERT(),0) NO_INSERT, "
                                             u"COALESCE(zorva.pkg_zorva__get_NO_UPDATE(),0) NO_UPDATE, "
                                             u"COALESCE(zorva.pkg_zorva__get_NO_DELETE(),0) NO_DELETE";
} // namespace

ZORVA_SQL_UNIT({"kDireitos", kDireitos});

QString SqlDireitos()
{
    return kDireitos;
}

TDireitos LeDireitosUsuario(QObject *dono)
{
    Query q(dono);
    q.setSql(kDireitos);
    q.open();
    TDireitos d;
    d.NO_Insert = q.fieldByName(QStringLiteral("NO_INSERT")).asInteger() == 1;
    d.NO_Update = q.fieldByName(QStringLiteral("NO_UPDATE")).asInteger() == 1;
    d.NO_Delete = q.fieldByName(QStringLiteral("NO_DELETE")).asInteger() == 1;
    return d;
}

bool EmEdicao(const Query *q)
{
    return q && (q->state() == DatasetState::Edit || q->state() == DatasetState::Insert);
}

bool PodeReceberFoco(QWidget *w)
{
    return w && w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus;
}

void AplicaEmTransacao(Query &tabela, const std::function<void()> &passo, const std::function<void(bool)> &OnCommit,
                       bool excluindo, const std::function<void()> &aoFalhar)
{
    platform::db::Transaction transacao(tabela.database());
    try {
        passo();
        tabela.applyUpdates();
        if (OnCommit)
            OnCommit(excluindo);
        transacao.commit();
    } catch (...) {
        transacao.rollback();
        aoFalhar();
        throw;
    }
    tabela.commitUpdates();
}

void ExecutaSaidaDoCampo(QWidget *janela)
{
    QPointer<QWidget> c = activeControl(janela);
    QPointer<DBEdit> edit = qobject_cast<DBEdit *>(c.data());
    NotifyEvent saved;
    if (edit) {
        saved = edit->onExit;
        edit->onExit = nullptr;
    }
    auto devolve = qScopeGuard([&] {
        if (edit)
            edit->onExit = saved;
        if (PodeReceberFoco(c))
            c->setFocus(Qt::OtherFocusReason);
    });
    // The focus leaves c: the typed text goes into its field (the detached check does not run).
    clearActiveControl(janela);
    if (saved && c)
        saved(c);
}

void MostraModalECancela(ui::Form &janela, Query *const &tabela)
{
    auto cancela = qScopeGuard([&tabela] {
        if (EmEdicao(tabela))
            tabela->cancel();
    });
    janela.showModal();
}

void PerguntaGravarAoFechar(Query &tabela, const QString &pergunta, const std::function<void()> &grava,
                            const std::function<void()> &cancela, ui::CloseAction &Action)
{
    if (!tabela.cachedUpdates() || !(tabela.updatesPending() || RegistroAlterado(&tabela)))
        return;
    const int r = ui::messageDlg(pergunta, ui::MsgType::Confirmation, ui::mbYesNoCancel);
    if (r == ui::mrYes)
        grava();
    else if (r == ui::mrNo)
        cancela();
    else
        Action = ui::CloseAction::None;
}
