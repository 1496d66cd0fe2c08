#include "U_DetalheRegistro.h"

#include "U_EdicaoRegistro.h"
#include "controls/Navigation.h"
#include "core/TextConstant.h"
#include "ui/Translation.h"
#include "ui/UiSeam.h"

#include <QScopeGuard>

using namespace platform::controls;
using platform::db::Query;
namespace ui = platform::ui;

namespace {
constexpr platform::TextConstant kPerguntaExcluir = u"Deseja excluir registro?";
constexpr platform::TextConstant kPerguntaGravar = u"Dados alterados. Deseja gravar o registro?";
} // namespace

TF_DetalheRegistro::TF_DetalheRegistro(QWidget *AOwner, const QString &name, const GeracaoDetalhe &geracao)
    : TF_FormBase(AOwner, name), m_geracao(geracao)
{
    criaBarraFerramentas();
    ToolBar1->setButtonSize(QSize(65, 26));
    B_Novo = ToolBar1->addButton(QStringLiteral("&Novo"), QStringLiteral("B_Novo"), geracao.dicaNovo);
    B_Novo->setGlyph(QStyle::SP_FileIcon);
    B_Grava = ToolBar1->addButton(QStringLiteral("&Grava"), QStringLiteral("B_Grava"), geracao.dicaGrava);
    B_Grava->setGlyph(QStyle::SP_DialogSaveButton);
    B_Sair = ToolBar1->addButton(QStringLiteral("&Sair"), QStringLiteral("B_Sair"), geracao.dicaSair);
    B_Sair->setGlyph(QStyle::SP_DialogCloseButton);

    PopupMenu1 = new PopupMenu(this, QStringLiteral("PopupMenu1"));
    Novo1 = PopupMenu1->addItem(QStringLiteral("&Novo"), QStringLiteral("Novo1"), QKeySequence(Qt::Key_Insert));
    Grava1 =
        PopupMenu1->addItem(QStringLiteral("&Grava"), QStringLiteral("Grava1"), QKeySequence(Qt::CTRL | Qt::Key_S));
    PopupMenu1->addSeparatorItem(QStringLiteral("N1"));
    Sair1 = PopupMenu1->addItem(QStringLiteral("&Sair"), QStringLiteral("Sair1"), shortcutKeys(QStringLiteral("Esc")));
    setPopupMenu(PopupMenu1);

    PopupMenu2 = new PopupMenu(this, QStringLiteral("PopupMenu2"));
    Adiciona1 =
        PopupMenu2->addItem(QStringLiteral("&Adiciona"), QStringLiteral("Adiciona1"), QKeySequence(Qt::Key_Insert));
    Modifica1 = PopupMenu2->addItem(QStringLiteral("&Modifica"), QStringLiteral("Modifica1"),
                                    shortcutKeys(geracao.atalhoModifica));
    Exclui1 = PopupMenu2->addItem(QStringLiteral("&Exclui"), QStringLiteral("Exclui1"),
                                  shortcutKeys(QStringLiteral("Ctrl+Del")));

    keyPreview = true;
    defineBorda(Borda::Fixa, true, false);
    defineTamanhoCliente(525, 347);
    B_Novo->onClick = [this](QObject *s) { B_NovoClick(s); };
    B_Grava->onClick = [this](QObject *s) { B_GravaClick(s); };
    B_Sair->onClick = [this](QObject *s) { B_SairClick(s); };
    Novo1->onClick = [this](QObject *s) { Novo1Click(s); };
    Grava1->onClick = [this](QObject *s) { Grava1Click(s); };
    Sair1->onClick = [this](QObject *s) { Sair1Click(s); };
}

TF_DetalheRegistro::~TF_DetalheRegistro() = default;

QString TF_DetalheRegistro::pergunta(const char *chave) const
{
    if (m_textos)
        return m_textos->text(QLatin1String(chave));
    return qstrcmp(chave, "IDS_0") == 0 ? QString(kPerguntaExcluir) : QString(kPerguntaGravar);
}

void TF_DetalheRegistro::LeDireitos()
{
    const TDireitos d = LeDireitosUsuario(this);
    NO_Insert = d.NO_Insert;
    NO_Update = d.NO_Update;
    NO_Delete = d.NO_Delete;
}

// ---- entry operations -------------------------------------------------------------------------

void TF_DetalheRegistro::DevolveControlesSalvos()
{
    DevolveModoSomenteLeitura(*this, SavedObjects, SavedObjectsCount);
    SaveObjectsNow = false;
}

void TF_DetalheRegistro::NovoRegistro(Query &MTable)
{
    if (m_geracao.tabelaAntesDosDireitos)
        MainTable = &MTable;
    LeDireitos();
    DevolveControlesSalvos();
    MainTable = &MTable;
    Novo();
    MostraModalECancela(*this, MainTable);
}

void TF_DetalheRegistro::AlteraRegistro(Query &MTable)
{
    MainTable = &MTable;
    LeDireitos();
    // A reused window starts from its own states, not from those an earlier read-only showing
    // left disabled (which the next showing would otherwise keep as its "earlier" states).
    DevolveControlesSalvos();
    SaveObjectsNow = NO_Update;
    Altera();
    MostraModalECancela(*this, MainTable);
}

void TF_DetalheRegistro::ExcluiRegistro(Query &MTable, bool Pergunta, qint32 Retorno)
{
    if (Pergunta)
        Retorno = ui::messageDlg(pergunta("IDS_0"), ui::MsgType::Confirmation, ui::mbYesNo);
    if (Retorno != ui::mrYes)
        return;
    MainTable = &MTable;
    AplicaEmTransacao(
        *MainTable, [this] { MainTable->deleteRecord(); }, OnCommit, true, [this] { Cancela(); });
}

void TF_DetalheRegistro::ConsultaRegistro(Query &MTable)
{
    MainTable = &MTable;
    // As AlteraRegistro: the commands start from their own states.
    DevolveControlesSalvos();
    const bool devolve = m_geracao.aposConsulta == GeracaoDetalhe::AposConsulta::DevolveEstados;
    const bool grava = devolve ? B_Grava->isEnabled() : true, novo = devolve ? B_Novo->isEnabled() : true;
    const bool grava1 = devolve ? Grava1->isEnabled() : true, novo1 = devolve ? Novo1->isEnabled() : true;
    B_Grava->setEnabled(false);
    B_Novo->setEnabled(false);
    Grava1->setEnabled(false);
    Novo1->setEnabled(false);
    auto depois = qScopeGuard([&] {
        B_Grava->setEnabled(grava);
        B_Novo->setEnabled(novo);
        Grava1->setEnabled(grava1);
        Novo1->setEnabled(novo1);
    });
    showModal();
}

// ---- record operations ------------------------------------------------------------------------

void TF_DetalheRegistro::Novo()
{
    MainTable->insert();
}

void TF_DetalheRegistro::Altera()
{
    MainTable->edit();
}

void TF_DetalheRegistro::Grava()
{
    if (m_geracao.saidaDoCampo == GeracaoDetalhe::SaidaDoCampo::NoGrava)
        ExecutaOnExit();
    AntesDaTransacao();
    AplicaEmTransacao(
        *MainTable, [this] { MainTable->post(); }, OnCommit, false, [this] { Altera(); });
}

void TF_DetalheRegistro::Cancela()
{
    MainTable->cancelUpdates();
}

void TF_DetalheRegistro::ExecutaOnExit()
{
    ExecutaSaidaDoCampo(this);
}

// ---- read-only mode ------------------------------------------------------------------------------

void TF_DetalheRegistro::AplicaSomenteLeitura()
{
    SavedObjectsCount = AplicaModoSomenteLeitura(*this, SavedObjects, B_Sair, Sair1);
    SaveObjectsNow = false;
}

// ---- handlers ------------------------------------------------------------------------------------

void TF_DetalheRegistro::FormCreate(QObject *)
{
    OnCommit = [](bool) {};
    OnCancel = [] {};
    if (m_geracao.primeiroCampoDaCriacao && !FirstTabField)
        FirstTabField = focusWidget();
}

void TF_DetalheRegistro::FormShow(QObject *)
{
    // A control that is gone or cannot take the focus is passed over.
    if (PodeReceberFoco(FirstTabField))
        FirstTabField->setFocus(Qt::OtherFocusReason);
}

void TF_DetalheRegistro::FormActivate(QObject *)
{
    if (SaveObjectsNow)
        AplicaSomenteLeitura();
}

void TF_DetalheRegistro::FormClose(QObject *, ui::CloseAction &Action)
{
    if (!MainTable || NO_Update)
        return;
    if (m_geracao.saidaDoCampo == GeracaoDetalhe::SaidaDoCampo::NosBotoes && EmEdicao(MainTable))
        ExecutaOnExit();
    // What was typed in the focused box and is not in its field yet is a change too.
    if (EmEdicao(MainTable))
        if (DataControl *c = dataControlOf(activeControl(this)); c && c->hasPendingChange())
            c->updateRecord();
    PerguntaGravarAoFechar(
        *MainTable, pergunta("IDS_1"), [this] { Grava(); }, [this] { Cancela(); }, Action);
}

void TF_DetalheRegistro::FormKeyPress(QObject *, QChar &Key)
{
    enterKeyNavigation(this, Key, EnterKeyRules{true, true, false});
}

void TF_DetalheRegistro::B_NovoClick(QObject *)
{
    if (m_geracao.saidaDoCampo == GeracaoDetalhe::SaidaDoCampo::NosBotoes)
        ExecutaOnExit();
    Grava();
    Novo();
    if (OnShow)
        OnShow(B_Novo);
}

void TF_DetalheRegistro::B_GravaClick(QObject *)
{
    if (m_geracao.saidaDoCampo == GeracaoDetalhe::SaidaDoCampo::NosBotoes)
        ExecutaOnExit();
    Grava();
    closeForm();
}

void TF_DetalheRegistro::B_SairClick(QObject *)
{
    closeForm();
}

void TF_DetalheRegistro::Novo1Click(QObject *)
{
    B_Novo->performClick();
}

void TF_DetalheRegistro::Grava1Click(QObject *)
{
    B_Grava->performClick();
}

void TF_DetalheRegistro::Sair1Click(QObject *)
{
    B_Sair->performClick();
}
