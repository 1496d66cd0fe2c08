// The handler families of the credit and tax sub-tabs of "Modalidade de Pagamento", each told once
// and bound to its members by the tables below: the payee's bank of a credit (its name beside it,
// refused where the bank's tab is strict), its lookup and F3, the social security payment code,
// the blocks of a bill's typed line, the PIX keys of Banrisul and Sofisa, the FGTS boxes, the
// favoured party's name, the fixed-list combos that take no keys, the clear buttons of bills, and
// "&Atualizar Fornecedor".
#include "U_Titulo_Pagar_Detalhe_Modalidade.h"

#include "AtualizaFornecedor.h"
#include "C_PesquisaGlobal.h"
#include "ChavePix.h"
#include "CodigoBarraTributo.h"
#include "U_Codificacao.h"
#include "U_PesquisaBase.h"
#include "U_Titulo_Pagar.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "controls/DBCheckBox.h"
#include "controls/DBComboBox.h"
#include "controls/DBEdit.h"
#include "controls/DBMemo.h"
#include "controls/DBRadioGroup.h"
#include "controls/ToolBar.h"
#include "core/DateTime.h"
#include "core/Errors.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"
#include "db/Transaction.h"
#include "ui/Guard.h"
#include "ui/UiSeam.h"

#include <QKeyEvent>
#include <QLineEdit>

using namespace platform::controls;
using platform::db::DatasetState;
namespace ui = platform::ui;
using Form = TF_Titulo_Pagar_Detalhe_Modalidade;

namespace {

// Latin-1 is enough because the control names in the tables below are plain ASCII.
QString nome(const char *n)
{
    return QString::fromLatin1(n);
}

// The payee's bank of a credit sub-tab: what its exit does when the bank is unknown.
enum class Saida {
    Estrita,      // empty: nothing; unknown: refused with its message
    Silenciosa,   // the name, empty when unknown; errors ignored
    HSBC,         // as Silenciosa, only for a bank above 0
    BB,           // a bank typed: its name (empty when unknown); bank 1 clears the clearing chamber
    Real,         // a bank typed: its name; none: the name cleared
    Bradesco,     // unknown: told, the focus back, the exit not refused
    Rastreamento, // as Silenciosa; then the slip's currency and free field only for a bank but 237
};
struct Credito {
    // Object names, not pointers. The edit's name is the key SaiDoBancoFornecedor searches by, and
    // the button's name is the key of PesquisaBancoCredito, so each must be unique in the table;
    // in both searches the last match would win.
    const char *edit, *botao;
    Saida saida;
    bool f3SeHabilitado = false; // F3 only while the button is enabled
};
// One row gives an edit its exit rule, its lookup button and its F3. The rows differ only in names
// and exit rule, since the handlers all write the same CODIGO_BANCO_FORNECEDOR and BANCO_CREDITO
// columns.
constexpr Credito kCreditos[] = {
    {"edtBanrisulBancoFornecedor", "btnBanrisulBancoFornecedor", Saida::Estrita},
    {"edtSafraBancoFornecedor", "btnSafraBancoFornecedor", Saida::Estrita},
    {"edtSofisaBancoFornecedor", "btnSofisaBancoFornecedor", Saida::Estrita},
    {"DBEdit156", "SpeedButton29", Saida::Estrita},
    {"DBEdit19", "SpeedButton2", Saida::Silenciosa},
    {"DBEdit6", "SpeedButton8", Saida::HSBC},
    {"dbeCodBancoForn", "psqBancoBB1", Saida::BB},
    {"dbeCodBancoFornReal", "psqBancoReal1", Saida::Real, true},
    {"dbeCodBancoFornUnb", "psqBancoUnb1", Saida::Real},
    {"dbeCodBancoFornCtb", "psqBancoCtb1", Saida::Real},
    {"dbeCodBancoFornItau", "psqBancoItau1", Saida::Real},
    {"dbeCodBancoFornSantander", "psqBancoSantander1", Saida::Real},
    {"dbeCodBancoFornBradesco", "psqBancoBradesco", Saida::Bradesco},
    {"DBEdit115", "SpeedButton4", Saida::Rastreamento},
};

// The social security payment code of a tax sub-tab. HSBC's keeps the stored row of an unknown code.
struct CodigoInss {
    // When set, ConstroiFamilias finds the controls by a common prefix plus this suffix and
    // renames them to the two names below. With "Sicoob", "edtCodigoPagamentoINSSSicoob" becomes
    // "Edt_CodigoPagamentoSicoob".
    const char *gerado; // the bank's suffix of the built controls (null: named already)
    const char *edit, *botao;
    // Changes two things: an unknown code raises no message and keeps the stored key, and F3 works
    // whatever the enabled or visible state of the button.
    bool hsbc;
};
constexpr CodigoInss kCodigosInss[] = {
    {nullptr, "DBEdit11", "SpeedButton9", true},
    {"Banrisul", "edtBanrisulTributoCodPagamento", "btnBanrisulTributoCodPagamento", false},
    {"Sofisa", "edtSofisaTributoCodPagamento", "btnSofisaTributoCodPagamento", false},
    {"Sicoob", "Edt_CodigoPagamentoSicoob", "SpBCodigoPagamentoSicoob", false},
    {nullptr, "dbtCodigoPagamentoItau", "psqCodigoPagamentoItau", false},
    {nullptr, "dbtCodigoPagamentoBradesco", "psqCodigoPagamentoBradesco", false},
};

// Bills and taxes with barcode: the sub-tab's layout choice, barcode edit, blocks (block 1's name,
// then the others' with "%1" for the number), due-date and value edits and clear buttons.
struct Tributo {
    // Compared with bancoModalidade() when the layout changes. The other handlers find their row
    // by control name instead, so they don't depend on the paying bank.
    qint64 banco;
    const char *gerado;
    // Final object names, given to the built controls by ConstroiFamilias or already carried by
    // them. A null clear-button name is allowed: that button is then hidden and gets no handler.
    const char *layout, *codigo, *bloco1, *blocos, *vencimento, *valor, *limpaCodigo, *limpaLinha;
    // When false, a missing block 1 sends the focus to the barcode edit and a wrong check digit
    // sends it to block 1, whichever block was being left.
    bool focoNoBloco;    // the "Bloco 1" warning and the digit error focus the block left
    bool valorDocumento; // Santander writes the value into VALOR_DOCUMENTO too
};
constexpr Tributo kTributos[] = {
    {41, "Banrisul", "RdGTipoLayoutTributosBanrisul", "EdtCodBarraBanrisulCtaTriComCodigoBarra",
     "EdtLinDig1BanrisulCtaTriComCodigoBarra", "edtLinDig%1BanrisulCtaTriComCodigoBarra",
     "edtDataVencimentoBanrisulCtaTriComCodigoBarra", "edtValorBanrisulCtaTriComCodigoBarra", "SpeedButton39",
     "btnBanrisulCodBrrasLimpaLinhaDigitavel", false, false},
    {637, "Sofisa", "RdGTipoLayoutTributosSofisa", "EdtCodBarraSofisaCtaTriComCodigoBarra",
     "EdtLinDig1SofisaCtaTriComCodigoBarra", "EdtLinDig%1SofisaCtaTriComCodigoBarra",
     "EdtDataVencimentoSofisaCtaTriComCodigoBarra", "edtValorSofisaCtaTriComCodigoBarra",
     "btnCodBarraSofisaCtaTriComCodigoBarra", "btnSofisaCodBrrasLimpaLinhaDigitavel", false, false},
    {756, "Sicoob", "RdGTipoLayoutTributosSicoob", "EdtCodBarraSicoobCtaTriComCodigoBarra",
     "EdtLinDig1SicoobCtaTriComCodigoBarra", "EdtLinDig%1SicoobCtaTriComCodigoBarra",
     "EdtDataVencimentoSicoobCtaTriComCodigoBarra", "edtValorSicoobCtaTriComCodigoBarra", "SpeedButton30",
     "SpeedButton32", true, false},
    {33, "Santander", "rgTipoLayoutSantanderCtaTriComCodigoBarra", "edtCodBarraSantanderCtaTriComCodigoBarra",
     "edtLinDig1SantanderCtaTriComCodigoBarra", "edtLinDig%1SantanderCtaTriComCodigoBarra",
     "edtDataVencimentoSantanderCtaTriComCodigoBarra", "edtValorSantanderCtaTriComCodigoBarra", "SpeedButton24",
     "SpeedButton28", true, true},
    {237, "Bradesco", "rgTipoLayoutBradescoCtaTriComCodigoBarra", "edtCodBarraBradescoCtaTriComCodigoBarra",
     "edtLinDig1BradescoCtaTriComCodigoBarra", "edtLinDig%1BradescoCtaTriComCodigoBarra",
     "edtDataVencimentoCtaTriComCodigoBarra", "edtValorCtaTriComCodigoBarra", "SpeedButton27", "SpeedButton13", true,
     false},
};

// Block 1 has its own name because its spelling can differ from the pattern: Banrisul has
// "EdtLinDig1..." but "edtLinDig2..." to "edtLinDig4...". The comparison in TributoDoBloco is
// case-sensitive, so building block 1 from the pattern would miss it.
QString nomeBloco(const Tributo &t, int i)
{
    return i == 1 ? nome(t.bloco1) : QString::fromLatin1(t.blocos).arg(i);
}

// Null for a bank without a row, which callers take as "nothing to do". The pointer refers to the
// constant table and stays valid for the whole run.
const Tributo *TributoDoBanco(qint64 banco)
{
    for (const Tributo &t : kTributos)
        if (t.banco == banco)
            return &t;
    return nullptr;
}

// Reverse of nomeBloco: tries the four block names of each row until one equals the given name.
// The index, 1 to 4, is written only on a match, so the caller has to give it a starting value.
const Tributo *TributoDoBloco(const QString &bloco, int *indice = nullptr)
{
    for (const Tributo &t : kTributos)
        for (int i = 1; i <= 4; ++i)
            if (bloco == nomeBloco(t, i)) {
                if (indice)
                    *indice = i;
                return &t;
            }
    return nullptr;
}

// The PIX keys: the key memo and its key-type choice.
constexpr std::pair<const char *, const char *> kChavesPix[] = {
    {"edt_Sofisa_chave_pix", "ckb_Sofisa_tipo_chave_pix"},
    {"edt_Banrisul_chave_pix", "ckb_Banrisul_tipo_chave_pix"},
    {"memoChave", "cxTipoChave"},
    {"DBM_chave_pix", "cxDBRG_tipo_chave_pix"}};

// The cast lets the bank code be bound as text or as a number, whatever type the dataset field
// holds. SaiDoBancoFornecedor reads a null result as an unknown bank.
constexpr platform::TextConstant kNomeBancoCredito = uR"SQL(SELECT /*PRG #6018 */ b.nome
  FROM zorva_fin.banco b
 WHERE b.codigo_banco = CAST(:CODIGO_BANCO AS numeric))SQL";
// The description is upper-cased before the LIKE, so letters match only when the search pattern is
// in upper case too. The parameter name belongs to the word search that
// PesquisaCodigoPagamentoInss switches on.
constexpr platform::TextConstant kPesquisaInss =
    uR"SQL(SELECT /*PRG #6018 */ p.codigo AS "Código", left(p.descricao, 250) AS "Descrição"
  FROM zorva_rh.parametro_pagamento_inss p
 WHERE upper(p.descricao) LIKE :wordsearch
 ORDER BY p.codigo)SQL";
// Exact match on the code, unlike the search above. Callers trim the code first, because
// surrounding blanks would make an existing code look unknown.
constexpr platform::TextConstant kCodigoInss = uR"SQL(SELECT /*PRG #6018 */ p.id_parametro_pagamento_inss,
       p.descricao
  FROM zorva_rh.parametro_pagamento_inss p
 WHERE p.codigo = :CODIGO)SQL";

} // namespace

ZORVA_SQL_UNIT({"kNomeBancoCredito", kNomeBancoCredito}, {"kPesquisaInss", kPesquisaInss},
               {"kCodigoInss", kCodigoInss});

// ---- construction -----------------------------------------------------------------------------

void Form::ConstroiFamilias()
{
    // A name that finds no DBEdit is skipped silently, so a misspelt table entry shows up only as
    // an exit that does nothing. Assigning onExit replaces the handler set before: the last
    // binding counts.
    auto saida = [this](const QString &n, std::function<void()> acao) {
        if (auto *e = qobject_cast<DBEdit *>(Controle(n)))
            e->onExit = [acao](QObject *) { acao(); };
    };
    auto clique = [this](const QString &n, std::function<void()> acao) {
        if (auto *b = qobject_cast<SpeedButton *>(Controle(n)))
            b->onClick = [acao](QObject *) { acao(); };
    };
    // The button is looked up at each key press, not once here, so the test sees its current
    // state. F3 goes through the button's click and so shares its whole path, from the lookup to
    // the exit rule.
    auto f3 = [this](const QString &edit, const QString &botao, bool seHabilitado, bool seVisivel) {
        AoPressionarTecla(Controle(edit), [this, botao, seHabilitado, seVisivel](int &key) {
            auto *b = qobject_cast<SpeedButton *>(Controle(botao));
            // In Qt, isVisible() is also false when a parent is hidden, so with seVisivel set F3
            // does nothing while the button's page is not showing. A key that isn't taken here
            // keeps its value and goes on to normal handling.
            if (key != Qt::Key_F3 || !b || (seHabilitado && !b->isEnabled()) || (seVisivel && !b->isVisible()))
                return;
            // Zeroed before the click, so the key already counts as used while the lookup is open
            // or if the click's handler throws.
            key = 0;
            b->performClick();
        });
    };
    // The payee's bank of the credit sub-tabs (Bradesco PAGFOR's exit is DBEdit19Exit).
    for (const Credito &c : kCreditos) {
        // Local strings are captured by value in the handlers, which outlive this loop.
        const QString edit = nome(c.edit), botao = nome(c.botao);
        if (c.saida != Saida::Silenciosa)
            saida(edit, [this, edit] { SaiDoBancoFornecedor(edit); });
        // The button passes its own name, from which PesquisaBancoCredito finds the edit and the
        // rule to apply after the choice.
        clique(botao, [this, botao] { PesquisaBancoCredito(botao); });
        f3(edit, botao, c.f3SeHabilitado, false);
    }
    // Bradesco PAGFOR's DOC page: the same column, its lookup running DBEdit19's exit.
    clique(QStringLiteral("SpeedButton3"), [this] { PesquisaBancoCredito(QStringLiteral("SpeedButton3")); });
    f3(QStringLiteral("DBEdit26"), QStringLiteral("SpeedButton3"), false, false);
    // The social security payment codes.
    for (const CodigoInss &c : kCodigosInss) {
        // Rows without a suffix already have their final names and go straight to the bindings.
        if (c.gerado) {
            const QString s = nome(c.gerado);
            for (const auto &[padrao, alvo] :
                 {std::pair{"edtCodigoPagamentoINSS", c.edit}, std::pair{"btnCodigoPagamentoINSS", c.botao}})
                if (QWidget *w = Controle(nome(padrao) + s))
                    w->setObjectName(nome(alvo));
        }
        const QString edit = nome(c.edit), botao = nome(c.botao);
        saida(edit, [this, edit] { SaiDoCodigoPagamentoInss(edit); });
        clique(botao, [this, botao] { PesquisaCodigoPagamentoInss(botao); });
        // Both conditions are the opposite of the HSBC flag: the other banks' F3 needs an enabled
        // and visible button, HSBC's needs neither.
        f3(edit, botao, !c.hsbc, !c.hsbc);
    }
    // Bills and taxes with barcode: the blocks by their names, their exits and clear buttons.
    for (const Tributo &t : kTributos) {
        const QString s = nome(t.gerado);
        for (int i = 1; i <= 4; ++i)
            if (QWidget *w = Controle(QStringLiteral("EdtLinDig%1").arg(i) + s)) {
                w->setObjectName(nomeBloco(t, i));
                // Twelve characters is the size SaiDoBlocoLinhaDigitavel demands of a block: 11
                // digits of barcode and one check digit.
                if (auto *e = qobject_cast<DBEdit *>(w))
                    e->setMaxLengthSetting(12);
            }
        // These two are only renamed here. Their read-only state is set later, by the barcode exit
        // and the layout change, which find them by the new names.
        for (const auto &[padrao, alvo] :
             {std::pair{"dbeVencimentoBoleto", t.vencimento}, std::pair{"dbeValorTributo", t.valor}})
            if (QWidget *w = Controle(nome(padrao) + s))
                w->setObjectName(nome(alvo));
        for (const auto &[padrao, alvo] :
             {std::pair{"btnLimpaCodBarraTributo", t.limpaCodigo}, std::pair{"btnLimpaLinhaTributo", t.limpaLinha}})
            if (QWidget *w = Controle(nome(padrao) + s)) {
                if (alvo)
                    w->setObjectName(nome(alvo));
                else
                    w->hide();
            }
        if (t.limpaCodigo) {
            const QString b = nome(t.limpaCodigo);
            clique(b, [this, b] { LimpaCodigoBarraTributo(b); });
        }
        if (t.limpaLinha) {
            const QString b = nome(t.limpaLinha);
            clique(b, [this, b] { LimpaLinhaDigitavelTributo(b); });
        }
    }
    // Each sub-tab's block exits, barcode exit and layout click.
    for (const Tributo &t : kTributos) {
        for (int i = 1; i <= 4; ++i) {
            const QString bloco = nomeBloco(t, i);
            saida(bloco, [this, bloco] { SaiDoBlocoLinhaDigitavel(bloco); });
        }
        const QString codigo = nome(t.codigo);
        saida(codigo, [this, codigo] { SaiDoCodigoBarraTributo(codigo); });
        if (auto *g = qobject_cast<DBRadioGroup *>(Controle(nome(t.layout))))
            g->onChange = [this, g](QObject *) {
                // Item 0 means the barcode is typed; any other index, including -1 for no choice,
                // is taken as the typed line. The mode goes to the row of the paying bank, not to
                // a row chosen by this group.
                AjustaModoCodBarraTributo(g->itemIndex() == 0 ? QStringLiteral("B") : QStringLiteral("L"));
            };
    }
    // The PIX keys.
    for (const auto &[memo, tipo] : kChavesPix) {
        const QString m = nome(memo), t = nome(tipo);
        if (auto *g = qobject_cast<DBRadioGroup *>(Controle(t)))
            g->onChange = [this, t](QObject *) { MudaTipoChavePix(t); };
        if (auto *e = qobject_cast<DBMemo *>(Controle(m))) {
            // The form's event filter sees the memo's events before the memo does, so it can act
            // on typing; the exit handler deals with the finished key.
            e->installEventFilter(this);
            e->onExit = [this, m, t](QObject *) { SaiDaChavePix(m, t); };
        }
    }
    for (const char *q : {"DBM_pix_qrcode", "edt_sofisa_pix_qrcode"})
        if (auto *e = qobject_cast<DBMemo *>(Controle(nome(q))))
            e->onExit = [e](QObject *) {
                // Text already in upper case is left alone, because setPlainText resets the cursor
                // and the undo history and signals a change even when the content is the same.
                if (e->toPlainText() != e->toPlainText().toUpper())
                    e->setPlainText(e->toPlainText().toUpper());
            };
    // The FGTS boxes, the favoured party's name, the combos that take no keys.
    for (const char *c : {"CkBPgtoFGTSSicoob", "cxDBCheckBox1", "cxDBCheckBox2", "ckPagFGTSReal", "ckPagFGTSBB"})
        if (auto *b = qobject_cast<DBCheckBox *>(Controle(nome(c))))
            b->onChange = [this](QObject *s) { MarcaPagamentoFgts(s); };
    for (const auto &[de, para] :
         {std::pair{"dbeFavorecidoPagfor", "DBEdit32"}, std::pair{"dbeFavorecidoHSBC", "DBEdit4"},
          std::pair{"dbeFavorecidoSofisa", "edtSofisaFavorecido"},
          std::pair{"dbeFavorecidoBanrisul", "edtBanrisulFavorecido"},
          std::pair{"dbeFavorecidoSafra", "edtSafraFavorecido"}})
        if (auto *e = qobject_cast<DBEdit *>(Controle(nome(de)))) {
            e->setObjectName(nome(para));
            // Attached straight to the widget already found, so unlike the bindings by name this
            // one doesn't depend on the rename in the line before.
            e->onExit = [this](QObject *s) { SaiDoNomeFavorecido(s); };
        }
    // The same three names are tested in ComboTravadoRecusaTecla. A combo added to one list but
    // not the other would either never be filtered or be filtered without effect.
    for (const char *c : {"DBComboBox1", "DBComboBox2", "dbFormaLancamento"})
        if (QWidget *w = Controle(nome(c)))
            w->installEventFilter(this);
}

// The keys a locked combo takes: none (the item is chosen with the mouse); Tab still moves on.
bool ComboTravadoRecusaTecla(QObject *watched, QEvent *event)
{
    // Also guards the cast further down: both event types let through here are QKeyEvent objects,
    // other types may not be.
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    const QString n = watched->objectName();
    if (n != QLatin1String("DBComboBox1") && n != QLatin1String("DBComboBox2") &&
        n != QLatin1String("dbFormaLancamento"))
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    // True means the key is refused. A ShortcutOverride always gives false, so it is never
    // swallowed here, and Tab and Shift+Tab (Backtab) still move the focus.
    return event->type() == QEvent::KeyPress && key != Qt::Key_Tab && key != Qt::Key_Backtab;
}

// ---- the payee's bank of a credit ---------------------------------------------------------------

void Form::SaiDoBancoFornecedor(const QString &edit)
{
    const Credito *c = nullptr;
    for (const Credito &k : kCreditos)
        if (edit == QLatin1String(k.edit))
            c = &k;
    auto *e = qobject_cast<QLineEdit *>(Controle(edit));
    // An unknown name, a missing edit or a closed dataset ends the exit quietly, so leaving the
    // control is never blocked while there is no record to fill.
    if (!c || !e || !MainTable || !MainTable->active())
        return;
    platform::db::Field &banco = campo("CODIGO_BANCO_FORNECEDOR");
    // Null covers both a blank field and a bank that isn't found; cases that must tell them apart
    // test the field or the text themselves. The field is read when the lambda is called, and a
    // blank one costs no query.
    auto nomeDoBanco = [&]() -> QVariant {
        return banco.isBlank()
                   ? QVariant()
                   : platform::db::selectValue(BaseDados(), kNomeBancoCredito, {{"CODIGO_BANCO", banco.value()}});
    };
    switch (c->saida) {
    case Saida::Estrita: {
        // An edit with only blanks counts as empty and can be left; BANCO_CREDITO then keeps what
        // it had.
        if (e->text().trimmed().isEmpty())
            return;
        const QVariant n = nomeDoBanco();
        if (n.isNull()) {
            ui::messageDlg(QStringLiteral("Banco do Fornecedor não Localizado! Por favor, verifique!"),
                           ui::MsgType::Error, ui::mbOK);
            // The name is cleared before the exit is refused, so the name of an earlier bank can't
            // stay beside an unknown code. The exception comes last, because nothing after it
            // would run.
            campo("BANCO_CREDITO").clear();
            FocaControle(e);
            throw platform::Abort();
        }
        campo("BANCO_CREDITO").setValue(n);
        return;
    }
    case Saida::Silenciosa: DBEdit19Exit(e); return;
    case Saida::Rastreamento:
        DBEdit19Exit(e);
        // Runs after the name lookup and depends only on the code: blank hides the panel, "237"
        // hides it, and another code such as "341" shows it.
        if (QWidget *p = Controle(QStringLiteral("Panel14")))
            p->setVisible(!banco.isBlank() && banco.asString().trimmed() != QLatin1String("237"));
        return;
    case Saida::HSBC:
        // With a blank or zero bank nothing is looked up and the stored name stays as it is.
        if (!banco.isBlank() && banco.asLargeInt() != 0)
            DBEdit19Exit(e);
        return;
    case Saida::BB:
        if (banco.isBlank())
            return;
        campo("BANCO_CREDITO").setValue(nomeDoBanco());
        // Done only when the exit finds bank 1. Changing to another bank later doesn't bring the
        // cleared CODIGO_COMPENSACAO back.
        if (banco.asLargeInt() == 1)
            campo("CODIGO_COMPENSACAO").clear();
        return;
    case Saida::Real:
        if (banco.isBlank())
            campo("BANCO_CREDITO").clear();
        else
            campo("BANCO_CREDITO").setValue(nomeDoBanco());
        return;
    case Saida::Bradesco: {
        const QVariant n = nomeDoBanco();
        // Written even when null, so a blank or unknown bank empties the name. The message is only
        // for the unknown one, and without an Abort the code after the exit carries on.
        campo("BANCO_CREDITO").setValue(n);
        if (n.isNull() && !banco.isBlank()) {
            ui::messageDlg(QStringLiteral("Banco não encontrado. Verifique!"), ui::MsgType::Error, ui::mbOK);
            FocaControle(e);
        }
        return;
    }
    }
}

void Form::PesquisaBancoCredito(const QString &botao)
{
    // SpeedButton3 serves Bradesco's DOC page: DBEdit26 edits DBEdit19's column.
    const bool doc = botao == QLatin1String("SpeedButton3");
    // SpeedButton3 has no row in kCreditos, so its edit is set here and the loop leaves it alone.
    // For a button found in neither place the name stays empty and the click ends below.
    QString edit = doc ? QStringLiteral("DBEdit26") : QString();
    for (const Credito &k : kCreditos)
        if (botao == QLatin1String(k.botao))
            edit = nome(k.edit);
    if (edit.isEmpty() || !MainTable || !F_PesquisaGlobal)
        return;
    const QVariant escolhido = PesquisaBanco(edit);
    // Null means nothing was chosen; the record keeps its bank and no exit rule runs.
    if (escolhido.isNull())
        return;
    // Stored before the exit rule is run, because the rule takes the bank code from this field.
    // Choosing from the lookup thus ends the same way as typing the code, strict refusals
    // included.
    campo("CODIGO_BANCO_FORNECEDOR").setValue(escolhido);
    if (doc) {
        // The rule runs on DBEdit19, not on the edit that was searched from, and is skipped when
        // DBEdit19 is missing or shows nothing.
        auto *e19 = qobject_cast<QLineEdit *>(Controle(QStringLiteral("DBEdit19")));
        if (e19 && !e19->text().trimmed().isEmpty())
            DBEdit19Exit(e19);
        return;
    }
    // This edit's exit isn't bound through SaiDoBancoFornecedor, so its own handler is called
    // directly.
    if (edit == QLatin1String("DBEdit19"))
        DBEdit19Exit(Controle(edit));
    else
        SaiDoBancoFornecedor(edit);
}

// ---- the social security payment code -----------------------------------------------------------

void Form::PesquisaCodigoPagamentoInss(const QString &botao)
{
    const CodigoInss *c = nullptr;
    for (const CodigoInss &k : kCodigosInss)
        if (botao == QLatin1String(k.botao))
            c = &k;
    if (!c || !MainTable || !F_PesquisaGlobal)
        return;
    // The focus goes to the code's edit before the search opens, so that the user is on that field
    // whether or not a code is chosen.
    FocaControle(Controle(nome(c->edit)));
    // F_PesquisaGlobal is shared with other searches, so the query is closed before its text is
    // replaced and the two options are set anew before each Open.
    F_PesquisaGlobal->Query->close();
    F_PesquisaGlobal->Query->setSql(kPesquisaInss);
    F_PesquisaGlobal->ResultField = 1;
    F_PesquisaGlobal->WordSearch = true;
    const QVariant escolhido = F_PesquisaGlobal->Open();
    if (escolhido.isNull())
        return;
    // The result is stored as a code, so ResultField and the column order of kPesquisaInss have to
    // agree: reordering the SELECT without changing the other would store the description.
    campo("CODIGO_PARAMETRO_PAG_INSS").setValue(escolhido);
    SaiDoCodigoPagamentoInss(nome(c->edit));
}

// Turns the typed code into the key and description kept in the record. It reads the dataset
// field, not the edit's text, which is why the lookup can call it right after setting the field.
void Form::SaiDoCodigoPagamentoInss(const QString &edit)
{
    const CodigoInss *c = nullptr;
    for (const CodigoInss &k : kCodigosInss)
        if (edit == QLatin1String(k.edit))
            c = &k;
    if (!c || !MainTable || !MainTable->active())
        return;
    const platform::db::Field &codigo = campo("CODIGO_PARAMETRO_PAG_INSS");
    // Blank and "0" both count as no code: there is no query or message, and the key and
    // description already stored are kept.
    if (codigo.isBlank() || codigo.asString().trimmed() == QLatin1String("0"))
        return;
    try {
        const platform::db::Row r =
            platform::db::selectRow(BaseDados(), kCodigoInss, {{"CODIGO", codigo.asString().trimmed()}});
        if (c->hsbc) {
            // The description from the code's row (empty when unknown), its key only when it exists.
            campo("DESCRICAO_PARAMETRO_PAG_INSS").setValue(r ? r["DESCRICAO"].value() : QVariant());
            if (r)
                campo("ID_PARAMETRO_PAGAMENTO_INSS").setValue(r["ID_PARAMETRO_PAGAMENTO_INSS"].value());
            return;
        }
        if (r) {
            campo("ID_PARAMETRO_PAGAMENTO_INSS").setValue(r["ID_PARAMETRO_PAGAMENTO_INSS"].value());
            campo("DESCRICAO_PARAMETRO_PAG_INSS").setValue(r["DESCRICAO"].value());
            return;
        }
        // Told but not refused: the focus may move on, and clearing both fields keeps the record
        // from pairing an unknown code with the key of an earlier one.
        ui::messageDlg(QStringLiteral("Atenção! \rCódigo de Pagamento não localizado!"), ui::MsgType::Error, ui::mbOK);
        campo("ID_PARAMETRO_PAGAMENTO_INSS").clear();
        campo("DESCRICAO_PARAMETRO_PAG_INSS").clear();
    } catch (const platform::DatabaseError &) {
    }
}

// ---- bills and taxes with barcode ---------------------------------------------------------------

void Form::SaiDoBlocoLinhaDigitavel(const QString &bloco)
{
    int indice = 0;
    const Tributo *t = TributoDoBloco(bloco, &indice);
    auto *escolha = t ? qobject_cast<DBRadioGroup *>(Controle(nome(t->layout))) : nullptr;
    auto *e = qobject_cast<QLineEdit *>(Controle(bloco));
    if (!t || !escolha || !e || !MainTable)
        return;
    // 1.
    if (escolha->itemIndex() != 1 || e->text().isEmpty())
        return;
    // 2.
    if (e->text().size() != 12) {
        ui::messageDlg(QStringLiteral("Atenção! O Bloco da Linha digitável deverá conter 12 dígitos. Por favor "
                                      "verifique."),
                       ui::MsgType::Warning, ui::mbOK);
        FocaControle(e);
        throw platform::Abort();
    }
    // 3.
    auto *primeiro = qobject_cast<QLineEdit *>(Controle(nomeBloco(*t, 1)));
    const QString bloco1 = primeiro ? primeiro->text() : QString();
    if (bloco1.size() < 12) {
        ui::messageDlg(QStringLiteral("Atenção! O Bloco 1 deve ser preenchido antes de preencher os demais blocos. "
                                      "Por favor verifique."),
                       ui::MsgType::Warning, ui::mbOK);
        FocaControle(t->focoNoBloco ? static_cast<QWidget *>(e) : Controle(nome(t->codigo)));
        throw platform::Abort();
    }
    // 4. The value identifier (block 1's third digit) chooses the modulus.
    const QChar identificador = bloco1.at(2);
    const int modulo = identificador == QLatin1Char('6') || identificador == QLatin1Char('7') ? 10 : 11;
    const QString texto = e->text();
    // With 846700000017 in block 1, the digit computed by modulus 10 over 84670000001 is compared
    // with the final 7. The isDigit test comes first, so a letter in the last position is refused
    // without computing anything.
    if (!texto.at(11).isDigit() || DigitoModulo(texto.left(11), modulo) != texto.at(11).digitValue()) {
        ui::messageDlg(QStringLiteral("Atenção! Dígito Verificardo não confere!"), ui::MsgType::Error, ui::mbOK);
        FocaControle(t->focoNoBloco ? static_cast<QWidget *>(e) : static_cast<QWidget *>(primeiro));
        throw platform::Abort();
    }
    // 5. Four whole blocks: the barcode from the first 11 digits of each.
    QString linha, codigo;
    for (int i = 1; i <= 4; ++i) {
        auto *b = qobject_cast<QLineEdit *>(Controle(nomeBloco(*t, i)));
        const QString texto_ = b ? b->text() : QString();
        linha += texto_;
        codigo += texto_.left(11);
    }
    // Four blocks of 12 make 48 characters, and 4 x 11 make the 44 of the barcode. With three
    // blocks filled the total is 36 and the exit ends quietly, waiting for the last one.
    if (linha.size() != 48)
        return;
    campo("CODIGO_BARRA_BOLETO").setValue(codigo);
    // The exit called next reads the edit's text, not the field, so the edit has to show the new
    // barcode first; otherwise the old text would be decoded.
    if (auto *c = qobject_cast<DBEdit *>(Controle(nome(t->codigo))))
        c->refresh();
    SaiDoCodigoBarraTributo(nome(t->codigo));
}

// Reached by leaving the barcode edit and also from the last completed block. It rewrites the
// blocks, the whole line and the value from the barcode, so both ways of typing end with the same
// stored fields.
void Form::SaiDoCodigoBarraTributo(const QString &edit)
{
    const Tributo *t = nullptr;
    for (const Tributo &k : kTributos)
        if (edit == QLatin1String(k.codigo))
            t = &k;
    auto *e = qobject_cast<DBEdit *>(Controle(edit));
    if (!t || !e || !MainTable || !MainTable->active())
        return;
    // 1.-2.
    const QString codigo = e->text();
    if (codigo.isEmpty())
        return;
    // Gives either a refusal or the decoded parts. The issue date goes along because the decoding
    // takes it into account; it is an invalid date when the title has none.
    const auto r = codigo_barra_tributo::Decodifica(codigo, EmissaoTitulo(), DigitoModulo);
    if (const auto *recusa = std::get_if<codigo_barra_tributo::Recusa>(&r)) {
        ui::messageDlg(codigo_barra_tributo::TextoRecusa(*recusa), ui::MsgType::Error, ui::mbOK);
        FocaControle(e);
        // Refused before the first field is written, so a bad barcode leaves the due date, blocks
        // and value as they were.
        throw platform::Abort();
    }
    const auto &d = std::get<codigo_barra_tributo::CodBarFEBRABAN>(r);
    // 3.-5.
    if (d.dataVencimento.isValid())
        campo("DATA_VENCIMENTO_BOLETO").setValue(platform::makeDateTime(d.dataVencimento, {}));
    campo("LINHA_DIGITAVEL_BLOCO1").setValue(d.linhaDigitavelBloco1);
    campo("LINHA_DIGITAVEL_BLOCO2").setValue(d.linhaDigitavelBloco2);
    campo("LINHA_DIGITAVEL_BLOCO3").setValue(d.linhaDigitavelBloco3);
    campo("LINHA_DIGITAVEL_BLOCO4").setValue(d.linhaDigitavelBloco4);
    campo("LINHA_DIGITAVEL_BOLETO").setValue(d.linhaDigitavel());
    campo("VALOR").setValue(platform::toVariant(d.valor));
    if (t->valorDocumento)
        campo("VALOR_DOCUMENTO").setValue(platform::toVariant(d.valor));
    // 6.
    if (auto *v = qobject_cast<DBEdit *>(Controle(nome(t->vencimento))))
        v->setReadOnly(d.dataVencimento.isValid());
}

// An invalid date stands for no title form, a closed title query or a null issue date alike.
// Callers pass it on without testing it.
QDate Form::EmissaoTitulo() const
{
    if (!F_Titulo_Pagar || !F_Titulo_Pagar->Q_TituloPagar->active())
        return {};
    const platform::db::Field &f = tituloCampo("DATA_EMISSAO");
    return f.isNull() ? QDate() : f.asDateTime().date();
}

// Makes one way of entry writable and the other read-only: "B" frees the barcode and locks the
// four blocks, and other text does the reverse. It changes no data.
void Form::AjustaModoCodBarraTributo(const QString &modo)
{
    // 1. The paying bank's own sub-tab.
    const Tributo *t = TributoDoBanco(bancoModalidade());
    if (!t || !MainTable || !MainTable->active())
        return;
    // 2.
    const bool codigo = modo == QLatin1String("B");
    if (auto *e = qobject_cast<DBEdit *>(Controle(nome(t->codigo))))
        e->setReadOnly(!codigo);
    for (int i = 1; i <= 4; ++i)
        if (auto *e = qobject_cast<DBEdit *>(Controle(nomeBloco(*t, i))))
            e->setReadOnly(codigo);
    // 3.-4.
    if (auto *v = qobject_cast<DBEdit *>(Controle(nome(t->vencimento))))
        v->setReadOnly(
            codigo_barra_tributo::VencimentoNoCodBarra(campo("CODIGO_BARRA_BOLETO").asString(), EmissaoTitulo()));
    if (auto *v = qobject_cast<DBEdit *>(Controle(nome(t->valor))))
        v->setReadOnly(true);
}

void Form::LimpaCodigoBarraTributo(const QString &botao)
{
    for (const Tributo &t : kTributos)
        if (t.limpaCodigo && botao == QLatin1String(t.limpaCodigo)) {
            if (auto *e = qobject_cast<QLineEdit *>(Controle(nome(t.codigo)))) {
                // The edit is emptied first and in any state; the field follows only while the
                // record is being inserted or edited, since a dataset that is merely browsing
                // doesn't accept changes.
                e->clear();
                FocaControle(e);
            }
            if (MainTable && (MainTable->state() == DatasetState::Insert || MainTable->state() == DatasetState::Edit))
                campo("CODIGO_BARRA_BOLETO").clear();
        }
}

void Form::LimpaLinhaDigitavelTributo(const QString &botao)
{
    for (const Tributo &t : kTributos)
        if (t.limpaLinha && botao == QLatin1String(t.limpaLinha)) {
            for (int i = 1; i <= 4; ++i)
                if (auto *e = qobject_cast<QLineEdit *>(Controle(nomeBloco(t, i))))
                    e->clear();
            // The same state test as for the barcode, here for the column that holds the whole
            // line. The barcode column isn't touched by this button.
            if (MainTable && (MainTable->state() == DatasetState::Insert || MainTable->state() == DatasetState::Edit))
                campo("LINHA_DIGITAVEL_BOLETO").clear();
        }
}

// ---- PIX keys, FGTS, the favoured party -------------------------------------------------------

void Form::MudaTipoChavePix(const QString &tipo)
{
    for (const auto &[memo, escolha] : kChavesPix)
        if (tipo == QLatin1String(escolha)) {
            auto *g = qobject_cast<DBRadioGroup *>(Controle(tipo));
            auto *m = qobject_cast<DBMemo *>(Controle(nome(memo)));
            if (!g || !m)
                return;
            // The stored type is derived from the item's position, so the order of the items in
            // the group matters. Type "02" allows 77 characters, "01" and "03" allow 14, and
            // anything else, including no choice, falls to 40.
            const QString t = chave_pix::TipoDoIndice(g->itemIndex());
            m->setMaxLength(t == QLatin1String("01")   ? 14
                            : t == QLatin1String("02") ? 77
                            : t == QLatin1String("03") ? 14
                                                       : 40);
        }
}

void Form::MarcaPagamentoFgts(QObject *)
{
    // Outside insert and edit the box changes because another record is shown, not because the
    // user ticked it, so nothing is written then.
    if (!MainTable || (MainTable->state() != DatasetState::Insert && MainTable->state() != DatasetState::Edit))
        return;
    // Set only on a new record, so editing an existing one keeps the TIPO_CONTRIBUINTE already
    // chosen. The column is read instead of the sender because the five boxes share this handler.
    // Unticking doesn't undo the value.
    if (MainTable->state() == DatasetState::Insert && campo("PAGAMENTO_FGTS").asString() == QLatin1String("1"))
        campo("TIPO_CONTRIBUINTE").setValue(2);
    // Runs for ticking and unticking, in both states, after the field above is set so that the
    // panels are adjusted to the new value.
    AjustaPaineisModalidade();
}

void Form::SaiDoNomeFavorecido(QObject *)
{
    // A name of only blanks counts as none, and the person type then stays as it was.
    if (MainTable && !campo("RAZAO_SOCIAL_FAVORECIDO").asString().trimmed().isEmpty())
        campo("TIPO_PESSOA_FAVORECIDO").setValue(QStringLiteral("F"));
}

// ---- "&Atualizar Fornecedor" --------------------------------------------------------------------

void Form::B_AtualizaCadFornClick(QObject *)
{
    // 1.
    if (ui::messageDlg(QStringLiteral("Confirma a atualização dos dados referente \r a banco, agência e conta-corrente "
                                      "no cadastro do fornecedor?"),
                       ui::MsgType::Information, ui::mbYes | ui::mbNo) != ui::mrYes)
        return;
    if (!MainTable || !F_Titulo_Pagar)
        return;
    const QString falha = QStringLiteral("Não foi possível atualizar os dados no cad. do forncedor!");
    try {
        // Read inside the try, so a failure here also ends in the common message instead of
        // leaving the handler.
        const QVariant fornecedor = tituloCampo("CODIGO_FORNECEDOR").value();
        platform::db::Transaction t(BaseDados());
        // Bank and payment method together decide which data goes to the supplier: account data or
        // PIX key, never both in one click.
        if (!atualiza_fornecedor::LinhaPix(bancoModalidade(), modalidade())) {
            // 2.
            atualiza_fornecedor::AtualizaConta(BaseDados(), {fornecedor, campo("CODIGO_BANCO_FORNECEDOR").value(),
                                                             campo("CODIGO_AGENCIA_FORNECEDOR").asString(),
                                                             campo("DIGITO_AGENCIA_FORNECEDOR").asString(),
                                                             campo("CONTA_CORRENTE_FORNECEDOR").asString(),
                                                             campo("DIGITO_CONTA_FORNECEDOR").asString()});
            // Committed before the message, so the transaction isn't held open while the dialog
            // waits for the user.
            t.commit();
            ui::messageDlg(QStringLiteral("Dados atualizados!"), ui::MsgType::Warning, ui::mbOK);
            return;
        }
        // 3. The key checked as its memo is left, then only the key type and key.
        DBM_chave_pixExit(Controle(QStringLiteral("DBM_chave_pix")));
        atualiza_fornecedor::AtualizaChavePix(BaseDados(), fornecedor, campo("TIPO_CHAVE").asString(),
                                              campo("CHAVE_PIX").asString());
        t.commit();
    } catch (...) {
        // 4. A refused key has told its own message first.
        ui::messageDlg(falha, ui::MsgType::Warning, ui::mbOK);
    }
}
