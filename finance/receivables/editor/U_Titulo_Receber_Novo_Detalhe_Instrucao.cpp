/*
 * Lets the clerk add or change one instruction in a dataset lent by the title editor. Liga binds
 * the controls to it, and FormShow then decides from the states of the instruction row and of the
 * title which of them accept input. A code typed by hand and one picked in the lookup pass the
 * same check, DBEdit_InstrucaoExit, which reads the type, stops with Abort when it is refused, and
 * otherwise prepares the complement and fills in the description. The lookup's statement applies
 * the same two conditions, visibility and permission, so a change to one belongs in the other.
 */
#include "U_Titulo_Receber_Novo_Detalhe_Instrucao.h"

#include "C_PesquisaGlobal.h"
#include "InstrucaoTitulo.h"
#include "U_PesquisaBase.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "controls/DBDateEdit.h"
#include "controls/DBEdit.h"
#include "controls/DBMemo.h"
#include "controls/DBText.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"
#include "db/Dataset.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

using namespace platform::controls;
using platform::db::DatasetState;
namespace ui = platform::ui;

TF_Titulo_Receber_Novo_Detalhe_Instrucao *F_Titulo_Receber_Novo_Detalhe_Instrucao = nullptr;

namespace {

// Returns one type with the facts the exit check needs. coalesce makes a null visibility 0, so
// such a type counts as not offered.
constexpr platform::TextConstant kTipo = uR"SQL(SELECT i.descricao, i.tipo_complemento, i.complemento,
       coalesce(i.visivel_titulo_receber, 0) AS visivel_titulo_receber,
       zorva_fin.pkg_instrucao_cobranca__permissao_usuario(i.codigo_instrucao_cobranca) AS permitida
  FROM zorva_fin.instrucao_cobranca i
 WHERE i.codigo_instrucao_cobranca = :CODIGO)SQL";
// The types offered on titles that the clerk may give.
constexpr platform::TextConstant kPesquisaInstrucao = uR"SQL(SELECT i.descricao "Descrição",
       i.codigo_instrucao_cobranca "Código"
  FROM ZORVA_FIN.Instrucao_Cobranca i
 WHERE upper(i.descricao) LIKE :WordSearch
   AND i.visivel_titulo_receber = 1
   AND zorva_fin.pkg_instrucao_cobranca__permissao_usuario(i.codigo_instrucao_cobranca) = 1)SQL";

ZORVA_SQL_UNIT({"kTipo", kTipo}, {"kPesquisaInstrucao", kPesquisaInstrucao});

} // namespace

TF_Titulo_Receber_Novo_Detalhe_Instrucao::TF_Titulo_Receber_Novo_Detalhe_Instrucao(QWidget *AOwner)
    : TF_DetailGrid2(AOwner, QStringLiteral("F_Titulo_Receber_Novo_Detalhe_Instrucao"))
{
    setCaption(QStringLiteral("Detalhes Instrução"));
    using namespace platform::ui::layout;
    auto legenda = [](const QString &t) { return make<QLabel>(QString(), text(t)); };
    // The cells form four columns, the last taking the spare width. The empty cells fill up the
    // date's row, and the complement spans the three columns beside its caption.
    Column{margins(8, 8, 8, 8),
           Cells{columnStretch(3, 1), legenda(QStringLiteral("Data")),
                 make(DBDateEdit1, "DBDateEdit1", fixedWidth(110)), empty(), empty(), br(),
                 legenda(QStringLiteral("Instrução")), make(DBEdit_Instrucao, "DBEdit_Instrucao", fixedWidth(70)),
                 make(b_instrucao, "b_instrucao", glyph(QStyle::SP_FileDialogContentsView), fixedWidth(24),
                      [](SpeedButton *s) { s->setToolButtonStyle(Qt::ToolButtonIconOnly); }),
                 make(DBText_Descricao, "DBText_Descricao", minWidth(280)), br(),
                 legenda(QStringLiteral("Complemento")),
                 span(1, 3, make(DBEdit_Complemento, "DBEdit_Complemento", fixedWidth(220)))},
           legenda(QStringLiteral("Observação")), grow(make(DBMemo1, "DBMemo1"))}
        .attachTo(ClientArea);
    DBEdit_Complemento->setMaxLengthSetting(30);
    DBMemo1->setMaxLength(1024);
    defineTamanhoCliente(520, 260);
    DBEdit_Instrucao->onExit = [this](QObject *s) { DBEdit_InstrucaoExit(s); };
    b_instrucao->onClick = [this](QObject *s) { b_instrucaoClick(s); };
    // Setting key to 0 marks F3 as used up. While the button is disabled, as it is for an existing
    // row, the key is left alone.
    AoPressionarTecla(DBEdit_Instrucao, [this](int &key) {
        if (key == Qt::Key_F3 && b_instrucao->isEnabled()) {
            key = 0;
            b_instrucao->performClick();
        }
    });
}

// Keeps the pointer without owning it, so origem must live as long as the dialog uses it. FormShow
// asks it for the title again at each showing and so sees the current state.
void TF_Titulo_Receber_Novo_Detalhe_Instrucao::Liga(InstrucoesDoTitulo *origem)
{
    m_origem = origem;
    platform::db::DataSource *ds = origem->DSQ_Instrucao_Titulo();
    DBDateEdit1->bind(ds, QStringLiteral("DATA"));
    DBEdit_Instrucao->bind(ds, QStringLiteral("CODIGO_INSTRUCAO_COBRANCA"));
    DBText_Descricao->bind(ds, QStringLiteral("DESCRICAO"));
    DBEdit_Complemento->bind(ds, QStringLiteral("COMPLEMENTO"));
    DBMemo1->bind(ds, QStringLiteral("OBSERVACAO"));
}

void TF_Titulo_Receber_Novo_Detalhe_Instrucao::Novo()
{
    // 19.
    MainTable->append();
}

// For an existing row only the observation stays open among the bound controls; date, type and
// complement can be entered on a new row alone.
void TF_Titulo_Receber_Novo_Detalhe_Instrucao::FormShow(QObject *Sender)
{
    // 20.
    FirstTabField = DBDateEdit1;
    TF_DetailGrid2::FormShow(Sender);
    const bool inserindo = MainTable && MainTable->state() == DatasetState::Insert;
    for (QWidget *w : std::initializer_list<QWidget *>{DBDateEdit1, DBEdit_Instrucao, DBEdit_Complemento,
                                                       DBText_Descricao, b_instrucao})
        w->setEnabled(inserindo);
    platform::db::Dataset *titulo = m_origem ? m_origem->Titulo() : nullptr;
    // A title still being inserted fixes the new instruction's date to the server's day, without a
    // time. A title in Edit only locks the date field, while in Browse the date of a new row stays
    // open.
    if (titulo && titulo->state() == DatasetState::Insert) {
        if (inserindo)
            MainTable->fieldByName(QStringLiteral("DATA"))
                .setAsDateTime(platform::makeDateTime(DataHoraServidor().date()));
        DBDateEdit1->setEnabled(false);
    } else if (titulo && titulo->state() == DatasetState::Edit) {
        DBDateEdit1->setEnabled(false);
    }
    if (DBEdit_Instrucao->isEnabled())
        DBEdit_Instrucao->setFocus(Qt::OtherFocusReason);
}

// Checks the code and adapts the complement to its type. A row in Browse is left alone, as nothing
// is being entered.
void TF_Titulo_Receber_Novo_Detalhe_Instrucao::DBEdit_InstrucaoExit(QObject *)
{
    // 21.
    if (!MainTable || MainTable->state() == DatasetState::Browse)
        return;
    const QString codigo = DBEdit_Instrucao->value().trimmed();
    if (codigo.isEmpty()) {
        MainTable->fieldByName(QStringLiteral("COMPLEMENTO")).clear();
        return;
    }
    // toLongLong turns text that is no number, such as "12a", into 0, so the search is then made
    // for code 0.
    const platform::db::Row r = platform::db::selectRow(BaseDados(), kTipo, {{"CODIGO", codigo.toLongLong()}});
    if (!r || r["VISIVEL_TITULO_RECEBER"].asInteger() != 1) {
        ui::messageDlg(QStringLiteral("A instrução de cobrança informada não é válida."), ui::MsgType::Error, ui::mbOK);
        DBEdit_Instrucao->setFocus(Qt::OtherFocusReason);
        // Abort also ends the caller's work, b_instrucaoClick included, so nothing below runs for
        // a refused code.
        throw platform::Abort();
    }
    if (r["PERMITIDA"].asInteger() != 1) {
        ui::messageDlg(instrucao_titulo::TextoRecusa(
                           {instrucao_titulo::Recusa::Motivo::SemPermissao, r["DESCRICAO"].asString()}, UsuarioBanco()),
                       ui::MsgType::Information, ui::mbOK);
        throw platform::Abort();
    }
    // The complement as the type takes it (as "Instruções" sets it up).
    DBEdit *c = DBEdit_Complemento;
    // Undoes what the previous type set, before the new type is applied; otherwise a date mask or
    // a read-only state would stick.
    c->setEditMask(QString());
    c->setReadOnly(false);
    c->setEnabled(true);
    platform::db::Field &complemento = MainTable->fieldByName(QStringLiteral("COMPLEMENTO"));
    const QString tipo = r["TIPO_COMPLEMENTO"].asString().trimmed();
    // A type without a complement stores "." and locks the field. Type "D" gets a date mask, and
    // "V" also stores "." but is made read-only instead of disabled.
    if (r["COMPLEMENTO"].asInteger() != 1) {
        complemento.setAsString(QStringLiteral("."));
        c->setEnabled(false);
        PintaFundo(c, kCorMenu);
    } else {
        PintaFundo(c, kCorJanela);
        if (tipo == QLatin1String("D")) {
            c->setEditMask(QStringLiteral("99/99/0000;1;_"));
        } else if (tipo == QLatin1String("V")) {
            complemento.setAsString(QStringLiteral("."));
            c->setReadOnly(true);
        }
    }
    MainTable->fieldByName(QStringLiteral("DESCRICAO")).setAsString(r["DESCRICAO"].asString());
}

void TF_Titulo_Receber_Novo_Detalhe_Instrucao::b_instrucaoClick(QObject *)
{
    // 22.
    FocaControle(DBEdit_Instrucao);
    if (!F_PesquisaGlobal)
        return;
    F_PesquisaGlobal->Query->close();
    F_PesquisaGlobal->Query->setSql(kPesquisaInstrucao);
    // The second column of kPesquisaInstrucao is the code, which is what goes into the row; the
    // first is the description the search matches.
    F_PesquisaGlobal->ResultField = 2;
    F_PesquisaGlobal->WordSearch = true;
    const QVariant v = F_PesquisaGlobal->Open();
    if (v.isNull())
        return;
    // The row must leave Browse before the code is assigned, and the check called below would
    // return at once in that state. A cancelled search has already returned, leaving the row
    // untouched.
    if (MainTable->state() == DatasetState::Browse)
        MainTable->edit();
    MainTable->fieldByName(QStringLiteral("CODIGO_INSTRUCAO_COBRANCA")).setValue(v);
    // Called directly because assigning the field does not make the edit lose focus, so its exit
    // handler would not run by itself.
    DBEdit_InstrucaoExit(DBEdit_Instrucao);
}

void TF_Titulo_Receber_Novo_Detalhe_Instrucao::B_NovoClick(QObject *Sender)
{
    // 23.
    DBEdit_Instrucao->setFocus(Qt::OtherFocusReason);
    // The focus moves first, so the control being left runs its exit handling before the base
    // class goes on.
    TF_DetailGrid2::B_NovoClick(Sender);
}

QString TF_Titulo_Receber_Novo_Detalhe_Instrucao::SqlPesquisaInstrucao()
{
    return kPesquisaInstrucao;
}
