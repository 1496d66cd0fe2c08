#pragma once
// TF_DetalheRegistro: the record-edit window, one implementation for every generation. A window
// edits one record of a query owned by another window: the caller creates it once and, for each
// action, calls NovoRegistro, AlteraRegistro, ExcluiRegistro or ConsultaRegistro with its own
// query; the window's data controls are bound to the caller's data source. Saving posts the
// record into the query's cache and applies it inside a transaction of the query's connection
// (the caller's when one is active, platform::db::Transaction).
//
// The user's rights are read from the database; without the update right the record is shown
// read-only: speed buttons (but B_Sair), menu items (but Sair1) and record grids are disabled
// for that showing, and closing asks nothing.
//
// TF_DetailGrid5 and TF_DetailGrid2 are this window with the policies of their generation
// (GeracaoDetalhe below); a window derives from one of them.
#include "U_FormBase.h"
#include "U_ModoSomenteLeitura.h"
#include "core/TextConstant.h"
#include "db/Query.h"

#include <QPointer>
#include <vector>

namespace platform::ui {
class LangTexts;
}

// How a generation of the record-edit window differs from the others.
struct GeracaoDetalhe {
    // Where the focused field's typed value and its exit check are made to count before a save.
    enum class SaidaDoCampo {
        // B_NovoClick and B_GravaClick run ExecutaOnExit before Grava, and closing runs it before
        // its question; Grava itself does not (a window's own call of Grava saves what the
        // fields hold).
        NosBotoes,
        // Grava runs ExecutaOnExit itself, whoever calls it; closing asks first.
        NoGrava,
    };
    // What a consult does with the save and new commands once the window closes.
    enum class AposConsulta {
        DevolveEstados,    // each gets back the state it had before
        ReabilitaComandos, // all four are enabled again
    };

    // The design: the buttons' hints and the shortcut of Modifica1 (a generation adds the rest
    // of its design, its separators or its translation component, itself).
    platform::TextConstant dicaNovo;
    platform::TextConstant dicaGrava;
    platform::TextConstant dicaSair;
    platform::TextConstant atalhoModifica;

    // The behaviour.
    SaidaDoCampo saidaDoCampo;
    AposConsulta aposConsulta;
    // FormCreate takes the control focused at creation into FirstTabField when the window set
    // none (otherwise the window sets it, usually in its FormShow).
    bool primeiroCampoDaCriacao;
    // NovoRegistro sets MainTable before reading the rights (otherwise after giving back what a
    // read-only showing kept).
    bool tabelaAntesDosDireitos;
};

class TF_DetalheRegistro : public TF_FormBase {
    Q_OBJECT
public:
    ~TF_DetalheRegistro() override;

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
    // For the window's sub-grids; the window attaches it and binds the items.
    platform::controls::PopupMenu *PopupMenu2;
    platform::controls::MenuItem *Adiciona1;
    platform::controls::MenuItem *Modifica1;
    platform::controls::MenuItem *Exclui1;

    // The query being edited (the caller's; not owned).
    platform::db::Query *MainTable = nullptr;
    // The control FormShow focuses.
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
    // Asks (when Pergunta) or takes Retorno as the answer; deletes on Yes.
    void ExcluiRegistro(platform::db::Query &MTable, bool Pergunta, qint32 Retorno);
    void ConsultaRegistro(platform::db::Query &MTable);

    // Record operations. The base's buttons and close question run Novo and Grava through the
    // window's overrides, where a generation allows them.
    virtual void Novo();
    void Altera();
    virtual void Grava();
    void Cancela();
    // Runs in Grava after the focused field's exit check and before the save's transaction opens:
    // where a window asks an outside service what the save's checks need, since no outside call
    // runs inside a transaction.
    virtual void AntesDaTransacao() {}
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

    // For tests and diagnostics: the controls the read-only mode is keeping.
    int savedObjectsCount() const { return SavedObjectsCount; }
    // The read-only mode is applied when the window is next activated.
    bool somenteLeituraPendente() const { return SaveObjectsNow; }

protected:
    TF_DetalheRegistro(QWidget *AOwner, const QString &name, const GeracaoDetalhe &geracao);

    // The translation component that gives the questions ("IDS_0" delete, "IDS_1" save) in the
    // window's language; without one they are the fixed Portuguese texts.
    void defineTextos(platform::ui::LangTexts *textos) { m_textos = textos; }

private:
    void LeDireitos();
    void AplicaSomenteLeitura();
    void DevolveControlesSalvos();
    QString pergunta(const char *chave) const;

    const GeracaoDetalhe m_geracao;
    platform::ui::LangTexts *m_textos = nullptr;
    // Entry 0 keeps the detached show handler; the controls follow (no fixed limit).
    std::vector<TSavedObject> SavedObjects;
    int SavedObjectsCount = 0;
    bool SaveObjectsNow = false;
};
