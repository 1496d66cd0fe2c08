#pragma once
// TF_DetailGrid2: the older record-edit base. It edits one record of a caller's query as
// TF_DetailGrid5 does (the same entry operations, rights, read-only showing and transaction),
// with these differences: deleting always asks, saving makes the focused field count by itself,
// Novo and Grava are virtual (the base's buttons call a descendant's overrides), the close
// question is asked without running the focused field's exit check, a consult enables the save
// and new commands again afterwards, and its messages are fixed Portuguese texts.
#include "U_FormBase.h"
#include "U_ModoSomenteLeitura.h"
#include "db/Query.h"

#include <QPointer>
#include <vector>

class TF_DetailGrid2 : public TF_FormBase {
    Q_OBJECT
public:
    ~TF_DetailGrid2() override;

    // Components.
    using TF_FormBase::Bevel_Panel;
    using TF_FormBase::Panel_ToolBar;
    using TF_FormBase::Panel_TopToolBar;
    using TF_FormBase::ToolBar1;
    platform::controls::SpeedButton *B_Novo;
    platform::controls::SpeedButton *B_Grava;
    platform::controls::SpeedButton *B_Sair;
    platform::controls::PopupMenu *PopupMenu1;
    platform::controls::MenuItem *Novo1;
    platform::controls::MenuItem *Grava1;
    platform::controls::MenuItem *Sair1;
    platform::controls::PopupMenu *PopupMenu2;
    platform::controls::MenuItem *Adiciona1;
    platform::controls::MenuItem *Modifica1;
    platform::controls::MenuItem *Exclui1;

    platform::db::Query *MainTable = nullptr;
    // The control FormShow focuses; descendants set it (usually in their FormShow).
    QPointer<QWidget> FirstTabField;
    std::function<void(bool Excluindo)> OnCommit;
    std::function<void()> OnCancel;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;

    // Entry operations.
    void NovoRegistro(platform::db::Query &MTable);
    void AlteraRegistro(platform::db::Query &MTable);
    void ExcluiRegistro(platform::db::Query &MTable);
    void ConsultaRegistro(platform::db::Query &MTable);

    // Record operations; Novo and Grava may be overridden.
    virtual void Novo();
    void Altera();
    virtual void Grava();
    void Cancela();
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

    int savedObjectsCount() const { return SavedObjectsCount; }

private:
    void LeDireitos();
    void MostraECancela();
    void AplicaSomenteLeitura();
    void DevolveControlesSalvos();

    std::vector<TSavedObject> SavedObjects;
    int SavedObjectsCount = 0;
    bool SaveObjectsNow = false;

protected:
    explicit TF_DetailGrid2(QWidget *AOwner = nullptr, const QString &name = QStringLiteral("F_DetailGrid2"));
};
