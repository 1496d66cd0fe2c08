#pragma once
// The steps the record-edit and browse windows of both generations share: the user's rights,
// the transaction around applying a record's cache, making the focused field's value count,
// the modal showing that cancels an unfinished edit, and the save question on closing.
#include "db/Query.h"
#include "ui/Form.h"

#include <functional>

class QWidget;

// The user's rights: true means denied.
struct TDireitos {
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
};

// The rights statement.
QString SqlDireitos();
// Reads the rights from the library's database (the query lives under `dono` meanwhile).
TDireitos LeDireitosUsuario(QObject *dono);

// True while the query edits or inserts a record.
bool EmEdicao(const platform::db::Query *q);
// True when the control exists and can take the focus.
bool PodeReceberFoco(QWidget *w);

// Runs `passo` (post or delete), applies the query's cache and runs `OnCommit(excluindo)` as one
// action of its connection (platform::db::Transaction): committed on its own, or kept in the
// caller's transaction when one is active. On error the action's writes are undone, `aoFalhar`
// runs and the error goes on; on success the cache is committed.
void AplicaEmTransacao(platform::db::Query &tabela, const std::function<void()> &passo,
                       const std::function<void(bool Excluindo)> &OnCommit, bool excluindo,
                       const std::function<void()> &aoFalhar);

// Makes the focused field's typed value count: the focus leaves it (its detached exit check
// does not run), then the check runs once and the focus comes back.
void ExecutaSaidaDoCampo(QWidget *janela);

// Shows the window modally; an edit the query is still in when it closes is cancelled.
// `tabela` is read when the showing ends.
void MostraModalECancela(platform::ui::Form &janela, platform::db::Query *const &tabela);

// On closing: when the query's cache holds changes, asks `pergunta`; yes saves, no cancels and
// cancel keeps the window open.
void PerguntaGravarAoFechar(platform::db::Query &tabela, const QString &pergunta, const std::function<void()> &grava,
                            const std::function<void()> &cancela, platform::ui::CloseAction &Action);
