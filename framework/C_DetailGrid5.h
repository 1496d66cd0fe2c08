#pragma once
// TF_DetailGrid5: the base of every window that edits one record of a query owned by another
// window. The caller creates the window once and, for each action, calls NovoRegistro,
// AlteraRegistro, ExcluiRegistro or ConsultaRegistro with its own query; the window's data
// controls are bound to the caller's data source. Saving posts the record into the query's
// cache and applies it inside a transaction of the query's connection: one is started when
// none is active, and whichever transaction is active is committed (or rolled back) at the end.
//
// The user's rights are read from the database; without the update right the record is shown
// read-only: speed buttons (but B_Sair), menu items (but Sair1) and record grids are disabled
// for that showing, and closing asks nothing.
#include "U_FormBase.h"
#include "U_ModoSomenteLeitura.h"
#include "db/Query.h"
#include "ui/Translation.h"

#include <QPointer>
#include <vector>

namespace platform::controls {
class DBGridColumn;
}

class TF_DetailGrid5 : public TF_FormBase {
    Q_OBJECT
public:
    ~TF_DetailGrid5() override;

    // Components.
    using TF_FormBase::Bevel_Panel;
    using TF_FormBase::Panel_ToolBar;
    using TF_FormBase::Panel_TopToolBar;
    using TF_FormBase::ToolBar1;
    platform::controls::ToolSeparator *Template_Separator1;
    platform::controls::SpeedButton *B_Novo;
    platform::controls::SpeedButton *B_Grava;
    platform::controls::ToolSeparator *Template_Separator2;
    platform::controls::SpeedButton *B_Sair;
    platform::controls::PopupMenu *PopupMenu1;
    platform::controls::MenuItem *Novo1;
    platform::controls::MenuItem *Grava1;
    platform::controls::MenuItem *Sair1;
    platform::controls::PopupMenu *PopupMenu2;
    platform::controls::MenuItem *Adiciona1;
    platform::controls::MenuItem *Modifica1;
    platform::controls::MenuItem *Exclui1;
    platform::ui::LangTexts *siLang_F_DetailGrid5;

    // The query being edited (the caller's; not owned).
    platform::db::Query *MainTable = nullptr;
    // The control FormShow focuses (a window sets it to its first field).
    QPointer<QWidget> FirstTabField;
    // Runs inside the transaction after the cache is applied and before the commit; true after
    // a deletion, false after a save.
    std::function<void(bool Excluindo)> OnCommit;
    std::function<void()> OnCancel;
    // Rights read by the last NovoRegistro or AlteraRegistro: true means denied.
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;

    // Entry operations.
    void NovoRegistro(platform::db::Query &MTable);
    void AlteraRegistro(platform::db::Query &MTable);
    void ExcluiRegistro(platform::db::Query &MTable, bool Pergunta, qint32 Retorno);
    void ConsultaRegistro(platform::db::Query &MTable);

    // Record operations.
    void Novo();
    void Altera();
    void Grava();
    void Cancela();
    // Makes the focused field's value and its exit check count before a save.
    void ExecutaOnExit();

    // Handlers.
    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void FormActivate(QObject *Sender) override;
    void FormClose(QObject *Sender, platform::ui::CloseAction &Action) override;
    void FormKeyPress(QObject *Sender, QChar &Key) override;
    virtual void B_NovoClick(QObject *Sender);
    virtual void B_GravaClick(QObject *Sender);
    virtual void B_SairClick(QObject *Sender);
    virtual void Novo1Click(QObject *Sender);
    virtual void Grava1Click(QObject *Sender);
    virtual void Sair1Click(QObject *Sender);
    virtual void CliqueTitulo(platform::controls::DBGridColumn *Column);

    // The rights statement (also read by the browse windows).
    static QString sqlDireitos();

    // For tests and diagnostics: the controls the read-only mode is keeping.
    int savedObjectsCount() const { return SavedObjectsCount; }

private:
    void LeDireitos();
    void MostraECancela();
    void AplicaSomenteLeitura();
    void DevolveControlesSalvos();

    // Entry 0 keeps the detached show handler; the controls follow (no fixed limit).
    std::vector<TSavedObject> SavedObjects;
    int SavedObjectsCount = 0;
    bool SaveObjectsNow = false;

protected:
    explicit TF_DetailGrid5(QWidget *AOwner = nullptr, const QString &name = QStringLiteral("F_DetailGrid5"));
};
