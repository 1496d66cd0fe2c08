// The slip entry of "Modalidade de Pagamento": on each bank's slip sub-tab the barcode or typed
// line, typed or read by the workstation's serial scanner, checked by its check digits, cut into
// the line's columns by the bank registry's layout rows and shown piece by piece in the field
// grid; the slip's bank with its default barcode type, the barcode type, the layout choice, the
// clear and registry buttons, and the scanner's lamps. Each handler family is one routine bound to
// its members by the table of the slip sub-tabs (kBoletos), a row per paying bank.
#include "U_Titulo_Pagar_Detalhe_Modalidade.h"

#include "C_PesquisaGlobal.h"
#include "CorteCodigoBarra.h"
#include "U_Banco.h"
#include "U_Codificacao.h"
#include "U_ParametrosLeitor.h"
#include "U_PesquisaBase.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBRadioGroup.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"
#include "db/MemoryDataset.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"
#include "serial/ComPort.h"
#include "ui/Guard.h"
#include "ui/UiSeam.h"

#include <QKeyEvent>
#include <QLabel>

using namespace platform::controls;
using platform::db::DatasetState;
namespace ui = platform::ui;
using Form = TF_Titulo_Pagar_Detalhe_Modalidade;

namespace {

// The controls of a paying bank's slip sub-tab (their object names) and what its handlers differ
// in. `gerado` is the suffix the tab's controls were built with: a control that kept the generic
// name (pattern + suffix) takes the name of the table.
struct Boleto {
    // Not unique by itself: 237 stands in two rows, so a row is identified by `banco` together
    // with `leiaute`, the pair BoletoDo compares.
    qint64 banco;
    int leiaute; // 237: 1 "CNAB 240", 0 any other layout; -1 every other bank
    const char *gerado;
    const char *subAba, *edit, *layout, *layoutLabel;
    const char *led, *leitor, *grade, *limpa, *cadastro;
    const char *bancoEdit, *bancoBotao, *bancoLabel;
    const char *tipoEdit, *tipoBotao, *tipoLabel;
    const char *tributo;  // the barcode edit of bills and taxes (form "11"), or null
    const char *codigos;  // the forms of posting whose codes the barcode exit checks
    bool contidos;        // a form counts when the text `codigos` contains it (the newer tabs)
    bool bancoEstrito;    // slip bank exit: the label emptied when not found, errors not caught
    bool tipoIgnoraFalha; // barcode type exit: a failed lookup keeps the label's text
};

// The rows are filled by position, so a member added to the struct or moved in it must be added or
// moved in each row too. Within a column the object names must differ from row to row, because
// BoletoDoControle returns the first row whose name matches; a repeated button name would send its
// clicks to the wrong bank's tab.
constexpr Boleto kBoletos[] = {
    {1,
     -1,
     "BB",
     "TabDupBancariaBB",
     "edtCodBarBB",
     "rgTipoLayoutBB",
     "lblCodBarBB",
     "ComLed3",
     "lblCodBarBrasil",
     "DBCtrlGrid3",
     "btnApagaCodBarBB",
     "cadBanco",
     "dbtCodBancoFornBB",
     "psqBancoBB",
     "lblBancoForn",
     "dbtTipoCodBarBB",
     "psqTipoCodBarBB",
     "lblTipoCodBarBB",
     nullptr,
     "30,31",
     false,
     false,
     true},
    {33,
     -1,
     "Santander",
     "TabDupBancariaSantander",
     "edtCodBarSantander",
     "rgTipoLayoutSantander",
     "lblCodBarSantander",
     "ComLed8",
     "lblCodBarraSantander",
     "DBCtrlGrid6",
     "SpeedButton23",
     "SpeedButton14",
     "dbtCodBancoFornSantander",
     "psqBancoSantander",
     "lblBancoFornSantander",
     "dbtTipoCodBarSantander",
     "psqTipoCodBarSantander",
     "lblTipoCodBarSantander",
     "edtCodBarraSantanderCtaTriComCodigoBarra",
     "11,30,31",
     false,
     false,
     true},
    {41,
     -1,
     "Banrisul",
     "tabBanrisulTT",
     "edtBanrisulCodBarraTT",
     "rgpBanrisulTipoLayout",
     "lblBanrisulCodBarras",
     "ComLed13",
     "lblLeitorBanrisul",
     "DBCtrlGrid10",
     "btnBanrisulCodBarraLimpa",
     "SpeedButton35",
     "edtBanrisulBancoFornecedorTT",
     "btnBanrisulBancoTT",
     "LblBancoFornBanrisul",
     "edtBanrisulTipoCodBarraTT",
     "btnBanrisulTipoCodigoBarra",
     "LblTipoCodigoBarraBanrisul",
     "EdtCodBarraBanrisulCtaTriComCodigoBarra",
     "30, 31",
     true,
     true,
     false},
    {237,
     0,
     "Pagfor",
     "TabSheet_terceiro",
     "ed_Codigo_Barra",
     "rg_Linha_Barra",
     "lb_Linha_Barra",
     "ComLed1",
     "lblCodBarBrd",
     "DBCtrlGrid1",
     "SpeedButton1",
     "SpeedButton5",
     "edBanco",
     "B_Banco_Pagfor",
     "lbbanco",
     "dbtTipoCodBar",
     "psqTipoCodBar",
     "lblTipoCodBar",
     nullptr,
     "31",
     false,
     false,
     true},
    {237,
     1,
     "Bradesco",
     "TabDupBancariaBradesco",
     "edtCodBarBradesco",
     "rgTipoLayoutBradesco",
     "lblCodBarBradesco",
     "ComLed9",
     "lblLeitorBradesco",
     "DBCtrlGrid7",
     "SpeedButton26",
     "SpeedButton25",
     "dbtCodBancoFornBradesco",
     "psqBancoBradescoTT",
     "lblBancoFornBradesco",
     "dbtTipoCodBarBradesco",
     "psqTipoCodBarBradesco",
     "lblTipoCodBarBradesco",
     "edtCodBarraBradescoCtaTriComCodigoBarra",
     "19,30,31",
     false,
     false,
     true},
    {341,
     -1,
     "Itau",
     "TabDupBancariaItau",
     "edtCodBarItau",
     "rgTipoLayoutItau",
     "lblCodBarItau",
     "ComLed7",
     "lblCodBarraItau",
     "DBCtrlGrid5",
     "SpeedButton22",
     "SpeedButton21",
     "dbtCodBancoFornItau",
     "psqBancoItau",
     "lblBancoFornItau",
     "dbtTipoCodBarItau",
     "psqTipoCodBarItau",
     "lblTipoCodBarItau",
     nullptr,
     "13,19,28,30,31",
     false,
     false,
     true},
    {356,
     -1,
     "Real",
     "TabDupBancariaReal",
     "edtCodBarReal",
     "rgTipoLayoutReal",
     "lblCodBarReal",
     "ComLed4",
     "lblCodBarraReal",
     "DBCtrlGrid4",
     "SpeedButton16",
     "SpeedButton15",
     "dbtCodBancoFornReal",
     "psqBancoReal",
     "lblBancoFornReal",
     "dbtTipoCodBarReal",
     "psqTipoCodBarReal",
     "lblTipoCodBarReal",
     nullptr,
     "30,31",
     false,
     false,
     true},
    {399,
     -1,
     "HSBC",
     "TabSheet2",
     "edtCodBarHSBC",
     "rgTipoLayoutHSBC",
     "Label20",
     "ComLed2",
     "lblCodBarHSBC",
     "DBCtrlGrid2",
     "SpeedButton12",
     "SpeedButton11",
     "DBEdit13",
     "SpeedButton10",
     "Label21",
     "dbtTipoCodBarHSBC",
     "psqTipoCodBarHSBC",
     "lblTipoCodBarHSBC",
     nullptr,
     "31",
     false,
     false,
     true},
    {409,
     -1,
     "Unb",
     "TabDupBancariaUnb",
     "edtCodBarUnb",
     "rgTipoLayoutUnb",
     "lblCodBarUnb",
     "ComLed5",
     "lblCodBarraUnb",
     "dbCtrlGrdUnb",
     "SpeedButton18",
     "SpeedButton17",
     "dbtCodBancoFornUnb",
     "psqBancoUnb",
     "lblBancoFornUnb",
     "dbtTipoCodBarUnb",
     "psqTipoCodBarUnb",
     "lblTipoCodBarUnb",
     nullptr,
     "30,31",
     false,
     false,
     true},
    {422,
     -1,
     "Safra",
     "tabSafraTitulo",
     "edtSafraCodBarraTT",
     "rgpSafraTipoLayout",
     "lblSafraCodBarras",
     "ComLed14",
     "lblLeitorSafra",
     "grdSafraCodigoBarras",
     "btnSafraCodBarraLimpa",
     "btnCadastraBancoSafra",
     "edtSafraBancoFornecedorTT",
     "btnSafraBancoTT",
     "LblBancoFornSafra",
     "edtSafraTipoCodBarraTT",
     "btnSafraTipoCodigoBarra",
     "LblTipoCodigoBarraSafra",
     nullptr,
     "CAB, COB",
     true,
     true,
     false},
    {637,
     -1,
     "Sofisa",
     "tabSofisaTT",
     "edtSofisaCodBarraTT",
     "rgpSofisaTipoLayout",
     "lblSofisaCodBarras",
     "ComLed12",
     "lblLeitorSofisa",
     "DBCtrlGrid9",
     "btnSofisaCodBarraLimpa",
     "SpeedButton36",
     "edtSofisaBancoFornecedorTT",
     "btnSofisaBancoTT",
     "LblBancoFornSofisa",
     "edtSofisaTipoCodBarraTT",
     "btnSofisaTipoCodigoBarra",
     "LblTipoCodigoBarraSofisa",
     "EdtCodBarraSofisaCtaTriComCodigoBarra",
     "30, 31",
     true,
     true,
     false},
    {745,
     -1,
     "Ctb",
     "TabDupBancariaCtb",
     "edtCodBarCtb",
     "rgTipoLayoutCtb",
     "lblCodBarCtb",
     "ComLed6",
     "lblCodBarraCtb",
     "dbCtrlGrdCtb",
     "SpeedButton20",
     "SpeedButton19",
     "dbtCodBancoFornCtb",
     "psqBancoCtb",
     "lblBancoFornCtb",
     "dbtTipoCodBarCtb",
     "psqTipoCodBarCtb",
     "lblTipoCodBarCtb",
     nullptr,
     "081",
     false,
     false,
     true},
    {756,
     -1,
     "Sicoob",
     "TbSDupBancariaSicoob",
     "EdtCodBarraSicoob",
     "RdGTipoLayoutSicoob",
     "Label296",
     "ComLedSicoob",
     "LblCodBarSicoob",
     "DBCtrlGrid8",
     "SpBCodigoBarraSicoob",
     "SpeedButton31",
     "DBEdtCodBancoFornSicoob",
     "SpBBancoFornSicoob",
     "LblBancoFornSicoob",
     "DBEdTipoCodBarSicoob",
     "SpBTipoCodigoBarraSicoob",
     "LblTipoCodigoBarraSicoob",
     "EdtCodBarraSicoobCtaTriComCodigoBarra",
     "30, 31",
     true,
     true,
     false},
};

// The lamps and the reader label each one's handler writes.
constexpr std::pair<const char *, const char *> kLampadas[] = {
    {"ComLed1", "lblCodBarBrd"},         {"ComLed12", "lblCodBarBrd"},
    {"ComLed13", "lblCodBarBrd"},        {"ComLed14", "lblCodBarBrd"},
    {"ComLed2", "lblCodBarHSBC"},        {"ComLed3", "lblCodBarBrasil"},
    {"ComLed4", "lblCodBarraReal"},      {"ComLed5", "lblCodBarraUnb"},
    {"ComLed6", "lblCodBarraCtb"},       {"ComLed7", "lblCodBarraItau"},
    {"ComLed9", "lblCodBarraItau"},      {"ComLed10", "lblCodBarraItau"},
    {"ComLed11", "lblCodBarraItau"},     {"ComLed8", "lblCodBarraSantander"},
    {"ComLedSicoob", "LblCodBarSicoob"}, {"ComLedCtoSicoob", "LblCodBarCtoSicoob"}};

// The typed characters an edit takes: a scanner may put a longer code into it.
constexpr int kMaximoDigitado = 47;

// Finds the row from the paying bank, where BoletoDoControle finds it from a control. A bank
// without a row gives null, and the callers must test for it.
const Boleto *BoletoDo(qint64 banco, const QString &leiaute)
{
    // The layout text counts for bank 237 alone. (237, "CNAB 240") gives l = 1 and the
    // TabDupBancariaBradesco row; (237, any other text, empty included) gives 0 and
    // TabSheet_terceiro; (341, "CNAB 240") gives -1 and the Itaú row, the text being ignored.
    const int l = banco == 237 ? (leiaute == QLatin1String("CNAB 240") ? 1 : 0) : -1;
    for (const Boleto &b : kBoletos)
        if (b.banco == banco && b.leiaute == l)
            return &b;
    return nullptr;
}

// `papel` is a pointer to member that picks the column to search, so one lookup serves edits,
// buttons and radio groups alike: a handler receives the name of its control and gets back the
// whole row with the tab's other controls. The comparison is case-sensitive, and a name outside
// the column gives null.
const Boleto *BoletoDoControle(const QString &nome, const char *Boleto::*papel)
{
    for (const Boleto &b : kBoletos)
        if (nome == QLatin1String(b.*papel))
            return &b;
    return nullptr;
}

QString nome(const char *n)
{
    return QString::fromLatin1(n);
}

// Tells whether the barcode exit must verify the check digits for this form of posting.
bool codigoConferido(const Boleto &b, const QString &forma)
{
    // The rows with `contidos` write their lists with a blank after the comma, as in "30, 31".
    // Splitting that would give " 31", which is not equal to "31", so these rows need the
    // substring test. An empty form also passes it, since every text contains the empty one.
    if (b.contidos)
        return QString::fromLatin1(b.codigos).contains(forma);
    // Whole codes are compared here: "11,30,31" splits into "11", "30" and "31", so form "1" is
    // not accepted although the text contains it. The lists of these rows must be written without
    // blanks.
    return QString::fromLatin1(b.codigos).split(QLatin1Char(',')).contains(forma);
}

// The code has to stay the second column, because PesquisaBanco asks the search form for result
// field 2. The name is compared in upper case, so the searched word must arrive in upper case as
// well.
constexpr platform::TextConstant kPesquisaBancoFornecedor =
    uR"SQL(SELECT /*PRG #6018 */ b.nome AS "Nome", b.codigo_banco AS "Código"
  FROM zorva_fin.banco b
 WHERE upper(b.nome) LIKE :wordsearch
 ORDER BY b.nome)SQL";
// The barcode types of one bank (the line's supplier bank, bound).
constexpr platform::TextConstant kPesquisaTipoCodBar =
    uR"SQL(SELECT /*PRG #6018 */ t.descricao AS "Descrição", t.id_tipo_codbar AS "Código"
  FROM zorva_fin.tipo_codbar t
 WHERE t.codigo_banco = CAST(:CODIGO_BANCO AS numeric)
   AND upper(t.descricao) LIKE :wordsearch
 ORDER BY t.descricao)SQL";
// Type and bank must both match. A type registered for bank 341 finds no row when the slip's bank
// is 33, and the label beside the type then goes empty instead of showing another bank's
// description.
constexpr platform::TextConstant kDescricaoTipoCodBar = uR"SQL(SELECT /*PRG #6018 */ t.descricao
  FROM zorva_fin.tipo_codbar t
 WHERE t.id_tipo_codbar = CAST(:ID_TIPO_CODBAR AS numeric)
   AND t.codigo_banco = CAST(:CODIGO_BANCO AS numeric))SQL";
constexpr platform::TextConstant kNomeBancoBoleto = uR"SQL(SELECT /*PRG #6018 */ b.nome
  FROM zorva_fin.banco b
 WHERE b.codigo_banco = CAST(:CODIGO_BANCO AS numeric))SQL";

} // namespace

ZORVA_SQL_UNIT({"kPesquisaBancoFornecedor", kPesquisaBancoFornecedor}, {"kPesquisaTipoCodBar", kPesquisaTipoCodBar},
               {"kDescricaoTipoCodBar", kDescricaoTipoCodBar}, {"kNomeBancoBoleto", kNomeBancoBoleto});

// ---- construction -----------------------------------------------------------------------------

void Form::ConstroiEntradaBoleto()
{
    // One pass per row wires a whole sub-tab. The renaming comes first because each lookup after
    // it, here and in the handlers, uses the names of the table.
    for (const Boleto &b : kBoletos) {
        // A row whose sub-tab is not found on the form is passed over, and the other banks are
        // still wired.
        QWidget *sub = Controle(nome(b.subAba));
        if (!sub)
            continue;
        const QString s = nome(b.gerado);
        // The controls built with the tab's suffix take the names of the table.
        const std::pair<const char *, const char *> papeis[] = {
            {"edtCodBar", b.edit},          {"rgTipoLayout", b.layout},     {"lblCodBar", b.layoutLabel},
            {"ledLeitor", b.led},           {"lblLeitor", b.leitor},        {"grdCamposBoleto", b.grade},
            {"btnLimpaCodBar", b.limpa},    {"cadBancoBoleto", b.cadastro}, {"dbtCodBancoForn", b.bancoEdit},
            {"psqBanco", b.bancoBotao},     {"lblBancoForn", b.bancoLabel}, {"dbtTipoCodBar", b.tipoEdit},
            {"psqTipoCodBar", b.tipoBotao}, {"lblTipoCodBar", b.tipoLabel}};
        // A control is renamed only when the table's name is still free in the sub-tab. For bank
        // 1, "edtCodBar" + "BB" is already the table's edtCodBarBB and nothing changes, while
        // "ledLeitor" + "BB" is renamed ComLed3. The test also keeps two controls of a tab from
        // ending up with the same name.
        for (const auto &[padrao, alvo] : papeis)
            if (!sub->findChild<QWidget *>(nome(alvo)))
                if (QWidget *w = sub->findChild<QWidget *>(nome(padrao) + s))
                    w->setObjectName(nome(alvo));
        // The edit for bills and taxes is looked up through Controle and not inside `sub`, unlike
        // the controls above.
        if (b.tributo)
            if (QWidget *w = Controle(QStringLiteral("dbeCodigoBarraBoleto") + s))
                w->setObjectName(nome(b.tributo));
        if (b.banco == 237 && b.leiaute == 0)
            if (auto *l = qobject_cast<QLabel *>(sub->findChild<QWidget *>(nome(b.leitor))))
                l->setText(QStringLiteral("Leitor CodBar desativado"));
        // The lamp follows the scanner's port.
        if (auto *led = sub->findChild<platform::serial::ComLed *>(nome(b.led))) {
            led->setComPort(ComPortLeitor);
            // The name is copied into the handler by value, because the handler outlives this pass
            // of the loop. The same is done for the names captured below.
            const QString n = nome(b.led);
            led->onChange = [this, n](bool aceso) { ui::guarded([&] { ComLedChange(n, aceso); }); };
        }
        // The field grid: caption and editable value of each piece.
        if (auto *g = sub->findChild<DBGrid *>(nome(b.grade))) {
            // The grids of all the sub-tabs are bound to the same DS_Grid, so they show the same
            // rows, and MontaGradeCamposBoleto has to rebuild them whenever the bank, type or
            // layout changes.
            g->setDataSource(DS_Grid);
            g->addColumn(QStringLiteral("DESCRICAO_CAMPO"), QStringLiteral("Campo"), 260)->readOnly = true;
            g->addColumn(QStringLiteral("VALOR_CAMPO"), QStringLiteral("Valor"), 320);
            // The rows come from the bank registry's layout, one per piece, so the clerk may
            // change values but neither add nor remove a piece. The beforeInsert handler below
            // refuses an insert that does not come through the grid.
            g->allowInsert = false;
            g->allowDelete = false;
            g->cellNavigation = CellNavigation::WithinRow;
        }
        // The barcode edit: typed up to 47 characters, its exit and Enter.
        if (auto *e = qobject_cast<DBEdit *>(sub->findChild<QWidget *>(nome(b.edit)))) {
            const QString n = nome(b.edit);
            // An event filter sees a key press before the edit does, which is what a length limit
            // on typing needs. Text placed by setText raises no key press and so does not pass
            // through it.
            e->installEventFilter(this);
            e->onExit = [this, n](QObject *) { SaiDoCodigoBarra(n); };
            AoPressionarTecla(e, [this, n](int &key) { TeclaNoCodigoBarra(n, key); });
        }
        if (auto *g = qobject_cast<DBRadioGroup *>(sub->findChild<QWidget *>(nome(b.layout)))) {
            const QString n = nome(b.layout);
            g->onChange = [this, n](QObject *) { CliqueLeiaute(n); };
        }
        if (auto *e = qobject_cast<DBEdit *>(sub->findChild<QWidget *>(nome(b.bancoEdit)))) {
            const QString n = nome(b.bancoEdit);
            e->onExit = [this, n](QObject *) { SaiDoBancoBoleto(n); };
            const QString botao = nome(b.bancoBotao);
            AoPressionarTecla(e, [this, botao, e](int &key) {
                // The search is started with the button's name even when it comes from the
                // keyboard, because PesquisaBancoFornecedor finds its row by the `bancoBotao`
                // column.
                if (key == Qt::Key_F3 && e->isEnabled()) {
                    key = 0;
                    PesquisaBancoFornecedor(botao);
                }
            });
        }
        if (auto *e = qobject_cast<DBEdit *>(sub->findChild<QWidget *>(nome(b.tipoEdit)))) {
            const QString n = nome(b.tipoEdit);
            e->onExit = [this, n](QObject *) { SaiDoTipoCodigoBarra(n); };
            const QString botao = nome(b.tipoBotao);
            // F3 while the button is enabled; on the newer tabs while it is shown.
            const bool seVisivel = b.contidos;
            AoPressionarTecla(e, [this, botao, seVisivel](int &key) {
                // The button is looked up at each key press, so its state at that moment decides
                // and not the one it had while the form was built.
                auto *bt = qobject_cast<SpeedButton *>(Controle(botao));
                if (key == Qt::Key_F3 && bt && (seVisivel ? bt->isVisible() : bt->isEnabled())) {
                    key = 0;
                    PesquisaTipoCodigoBarra(botao);
                }
            });
        }
        // Binds a button by its name in the table and hands that name to the action, from which
        // the shared routine finds its row. A button missing from the sub-tab is left out without
        // a message.
        auto clique = [this, sub](const char *botao, std::function<void(const QString &)> acao) {
            if (auto *bt = qobject_cast<SpeedButton *>(sub->findChild<QWidget *>(nome(botao)))) {
                const QString n = nome(botao);
                bt->onClick = [acao, n](QObject *) { acao(n); };
            }
        };
        clique(b.bancoBotao, [this](const QString &n) { PesquisaBancoFornecedor(n); });
        clique(b.tipoBotao, [this](const QString &n) { PesquisaTipoCodigoBarra(n); });
        clique(b.limpa, [this](const QString &n) { LimpaCodigoBarra(n); });
        clique(b.cadastro, [this](const QString &) { CadastraBancos(); });
    }
    // The grid keeps its rows: no new one, and each value left reaches the line.
    Q_Grid->beforeInsert = [this](platform::db::Dataset &) {
        // m_montandoGrade is up only while this form itself works on the grid.
        // MontaGradeCamposBoleto appends its rows under it; an insert at any other moment is
        // cancelled here by the Abort.
        if (!m_montandoGrade)
            throw platform::Abort();
    };
    Q_Grid->afterPost = [this](platform::db::Dataset &) {
        if (!m_montandoGrade)
            SetaValorCampoBoleto(false);
    };
    // Before the scroll the row being left is still the current one, so its value goes into its
    // own column of the line.
    Q_Grid->beforeScroll = [this](platform::db::Dataset &) {
        if (!m_montandoGrade)
            SetaValorCampoBoleto(false);
    };
    Q_Grid->afterScroll = [this](platform::db::Dataset &) {
        if (!m_montandoGrade)
            SetaValorCampoBoleto(false);
    };
    // Latin-1 turns each byte into exactly one character, so the length of the code read is the
    // number of bytes received.
    ComDataPacketLeitor->onPacket = [this](const QByteArray &pacote) {
        ui::guarded([&] { ComDataPacketLeitorPacket(ComDataPacketLeitor, QString::fromLatin1(pacote)); });
    };
}

// The answer depends on the paying bank and its layout at the moment of the call, so it must not
// be kept across a change of either. It is null when the bank has no row in kBoletos.
QWidget *Form::EditCodigoBarra() const
{
    const Boleto *b = BoletoDo(bancoModalidade(), leiaute_pagfor);
    return b ? Controle(nome(b->edit)) : nullptr;
}

DBRadioGroup *Form::EscolhaLeiaute() const
{
    const Boleto *b = BoletoDo(bancoModalidade(), leiaute_pagfor);
    return b ? qobject_cast<DBRadioGroup *>(Controle(nome(b->layout))) : nullptr;
}

// ---- the cut and the field grid -----------------------------------------------------------------

void Form::SetarCodBarraBoleto()
{
    // 1.-2.
    auto *edit = qobject_cast<QLineEdit *>(EditCodigoBarra());
    // Edit and layout choice both come from the paying bank's row, so the text and the way it is
    // to be cut belong to the same tab. Without one of them, or without a line, nothing is cut.
    DBRadioGroup *escolha = EscolhaLeiaute();
    if (!edit || !escolha || !MainTable)
        return;
    const QString codigo = edit->text();
    // "!" counts as no code, the same test TeclaNoCodigoBarra makes before calling.
    if (codigo.isEmpty() || codigo == QLatin1String("!"))
        return;
    // 3.-4.
    const corte_codigo_barra::Leiaute leiaute =
        corte_codigo_barra::LeLeiaute(BaseDados(), campo("ID_TIPO_CODBAR").value(), escolha->itemIndex());
    // Corta answers with one of three results: a code too short, a refused column, or the cut
    // itself. Only the last one touches the line; after the other two the message is shown and the
    // line's columns keep what they had.
    const auto r = corte_codigo_barra::Corta(leiaute, codigo);
    std::optional<QString> erro;
    if (const auto *curto = std::get_if<corte_codigo_barra::CodigoCurto>(&r)) {
        ui::messageDlg(corte_codigo_barra::TextoCurto(*curto), ui::MsgType::Error, ui::mbOK);
    } else if (const auto *recusa = std::get_if<corte_codigo_barra::ColunaRecusada>(&r)) {
        ui::messageDlg(corte_codigo_barra::TextoColunaRecusada(*recusa), ui::MsgType::Error, ui::mbOK);
    } else {
        const auto &corte = std::get<corte_codigo_barra::Corte>(r);
        // The columns of the layout are emptied before the new pieces are written. Otherwise a
        // column that gets no value from this code would keep the piece of the code cut before it.
        for (const QString &c : corte.colunas)
            linha().fieldByName(c).clear();
        for (const auto &[coluna, valor] : corte.valores)
            linha().fieldByName(coluna).setValue(valor);
        // The error is only kept here and thrown at the end, so that the pieces already written to
        // the line are shown in the grid before the exception leaves the routine.
        erro = corte.erro;
    }
    // 5.
    MontaGradeCamposBoleto();
    if (erro)
        throw platform::Exception(*erro);
}

void Form::MontaGradeCamposBoleto()
{
    // 1.-2.
    DBRadioGroup *escolha = EscolhaLeiaute();
    // Without a barcode type there is no layout to show. The routine then returns before closing
    // Q_Grid, so the rows of the last build stay.
    if (!escolha || !MainTable || !MainTable->active() || campo("ID_TIPO_CODBAR").isBlank())
        return;
    // 3.-5. The rows in memory: the texts go into the grid as they are, never into a statement.
    const QList<corte_codigo_barra::CampoGrade> campos =
        corte_codigo_barra::CamposDaGrade(BaseDados(), campo("ID_TIPO_CODBAR").value(), escolha->itemIndex());
    // The flag must be up before the first append, or beforeInsert would abort it and afterPost
    // would write each half-built row back to the line. The scope guard lowers it on the early
    // return and on an exception too; left up, it would stop the clerk's later changes from
    // reaching the line.
    m_montandoGrade = true;
    auto fim = qScopeGuard([this] { m_montandoGrade = false; });
    Q_Grid->close();
    // A type without layout rows leaves Q_Grid closed. SetaValorCampoBoleto tests active() for
    // this case.
    if (campos.isEmpty())
        return;
    Q_Grid->createDataSet();
    for (const corte_codigo_barra::CampoGrade &c : campos) {
        QString valor;
        // Only a name that ColunaDePeca accepts is read from the line, and findField allows for a
        // column the line lacks. In both other cases the row still appears, with a blank value.
        if (corte_codigo_barra::ColunaDePeca(c.nomeCampo)) {
            if (platform::db::Field *f = linha().findField(c.nomeCampo)) {
                const QVariant v = f->value();
                valor = platform::isDecimal(v) ? corte_codigo_barra::TextoDecimal(v.value<platform::Decimal>())
                                               : f->asString();
            }
        }
        Q_Grid->append();
        Q_Grid->fieldByName(QStringLiteral("DESCRICAO_CAMPO")).setValue(c.descricao);
        // An empty piece is stored as one blank. SetaValorCampoBoleto trims it on the way back, so
        // " " becomes empty and clears the column: a piece the clerk leaves alone does not put a
        // blank into the line.
        Q_Grid->fieldByName(QStringLiteral("VALOR_CAMPO")).setValue(valor.isEmpty() ? QStringLiteral(" ") : valor);
        Q_Grid->fieldByName(QStringLiteral("NOME_CAMPO")).setValue(c.nomeCampo);
        Q_Grid->post();
    }
    // The move to the first row happens while the flag is still up, so the scroll handlers write
    // nothing.
    Q_Grid->first();
}

// The way back from grid to line: with false only the current row is written, as the grid's events
// need, with true every row. It acts only while the line is being inserted or edited, so moving
// through the grid of a line merely being viewed changes nothing.
void Form::SetaValorCampoBoleto(bool todosCampos)
{
    // 1.
    if (!MainTable || (MainTable->state() != DatasetState::Insert && MainTable->state() != DatasetState::Edit) ||
        !Q_Grid->active() || Q_Grid->isEmpty())
        return;
    // 2. Only slip pieces are written; a value left blank clears its column.
    auto escreve = [this] {
        // The column's name comes from the layout rows, that is, from data. The ColunaDePeca test
        // keeps such a row from writing to a column of the line that is not a slip piece.
        const QString coluna = Q_Grid->fieldByName(QStringLiteral("NOME_CAMPO")).asString().trimmed();
        if (coluna.isEmpty() || !corte_codigo_barra::ColunaDePeca(coluna))
            return;
        const QString valor = Q_Grid->fieldByName(QStringLiteral("VALOR_CAMPO")).asString().trimmed();
        platform::db::Field &f = linha().fieldByName(coluna);
        if (valor.isEmpty())
            f.clear();
        else
            f.setValue(valor);
    };
    if (!todosCampos) {
        escreve();
        return;
    }
    // The walk scrolls the grid, and each scroll would call this routine again through
    // beforeScroll and afterScroll. The flag silences them until the clerk's row has been restored
    // below.
    m_montandoGrade = true;
    auto fim = qScopeGuard([this] { m_montandoGrade = false; });
    const int atual = Q_Grid->recNo();
    for (Q_Grid->first(); !Q_Grid->eof(); Q_Grid->next())
        escreve();
    Q_Grid->setRecNo(atual);
}

// ---- the handler families of the slip sub-tabs --------------------------------------------------

void Form::SaiDoCodigoBarra(const QString &edit)
{
    // The exit works in a fixed order: the slip's bank, then length and check digits, then the
    // cut. Each refusal ends in Abort, so a refused code is not cut by this exit.
    const Boleto *b = BoletoDoControle(edit, &Boleto::edit);
    auto *e = qobject_cast<QLineEdit *>(Controle(edit));
    auto *escolha = b ? qobject_cast<DBRadioGroup *>(Controle(nome(b->layout))) : nullptr;
    if (!b || !e || !escolha || !MainTable)
        return;
    // The newer tabs: a code needs the slip's bank.
    if (b->bancoEstrito) {
        auto *banco = qobject_cast<QLineEdit *>(Controle(nome(b->bancoEdit)));
        // An empty edit may be left without a bank, so the clerk can go past the barcode to fill
        // in the bank first.
        if (banco && banco->text().trimmed().isEmpty() && !e->text().isEmpty()) {
            ui::messageBox(QStringLiteral("Informe o banco do fornecedor/pagamento para continuar!"),
                           QStringLiteral(".:: Advertência ::."), ui::MB_OK | ui::MB_ICONWARNING);
            FocaControle(banco);
            throw platform::Abort();
        }
    }
    // 1.
    const QString texto = e->text();
    // Item 1 of the choice is the typed line; any other index, no choice included, is treated as a
    // barcode. CliqueLeiaute words the label by the same rule.
    const bool linhaDigitavel = escolha->itemIndex() == 1;
    // The check depends on the form of posting: for bank 237 with the PAGFOR layout only "31" is
    // checked, and with form "30" the text goes on unverified. An empty text is not checked at
    // all.
    if (codigoConferido(*b, modalidade()) && !texto.isEmpty()) {
        std::optional<QString> recusa;
        if (linhaDigitavel) {
            // A line of 47 characters passes this test and one of 48 is refused. Shorter ones are
            // left to ValidaLinhaDigitavel, and the message tells a wrong length from wrong check
            // digits.
            if (texto.size() >= 48)
                recusa = QStringLiteral("Atenção! Quantidade de dígitos da Linha Digitável Incorreta!");
            else if (!ValidaLinhaDigitavel(texto))
                recusa = QStringLiteral("Atenção! Linha Digitável Incorreta!\rDac´s da Linha Digitável não conferem!");
        } else {
            // A barcode of 44 characters goes on to the check digit and one of 45 is refused. A
            // 47-digit line entered with the barcode option chosen is therefore stopped by its
            // length.
            if (texto.size() > 44)
                recusa = QStringLiteral("Atenção! Quantidade de dígitos do Código de Barra Incorreta!");
            else if (!ValidaCodigoBarras(texto))
                recusa = QStringLiteral(
                    "Atenção! Código de Barra Incorreto!\rDígito verificador do Código de Barras não confere!");
        }
        if (recusa) {
            ui::messageDlg(*recusa, ui::MsgType::Error, ui::mbOK);
            FocaControle(e);
            throw platform::Abort();
        }
        // Santander keeps the slip's barcode with the line: a typed line is turned into it.
        if (b->banco == 33)
            campo("CODIGO_BARRA_BOLETO")
                .setValue(linhaDigitavel ? corte_codigo_barra::LinhaDigitavelParaCodBarra(texto) : texto);
    }
    // 2. A typed line is cut as it is left.
    if (linhaDigitavel) {
        // The cut takes the same route as the Enter key, with its tests for an empty text and "!".
        // The key is a variable because the handler takes it by reference. A barcode is not cut
        // here: it waits for Enter.
        int enter = Qt::Key_Return;
        TeclaNoCodigoBarra(edit, enter);
    }
}

void Form::TeclaNoCodigoBarra(const QString &edit, int &key)
{
    // Qt reports the main Enter key as Key_Return and the one of the numeric keypad as Key_Enter,
    // so both are accepted.
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    auto *e = qobject_cast<QLineEdit *>(Controle(edit));
    if (!e)
        return;
    // Citibank tests the text without its blanks.
    const QString texto = edit == QLatin1String("edtCodBarCtb") ? e->text().trimmed() : e->text();
    // SetarCodBarraBoleto takes no argument: it finds the edit again from the paying bank and
    // reads its text there. The `edit` given here only decides whether there is something to cut.
    if (!texto.isEmpty() && texto != QLatin1String("!"))
        SetarCodBarraBoleto();
}

void Form::SaiDoBancoBoleto(const QString &edit)
{
    // Leaving the slip's bank shows its name, then settles the barcode type, and through
    // SaiDoTipoCodigoBarra rebuilds the field grid. The searches and the layout choice call it
    // directly, so it must work without the focus having been in the edit.
    const Boleto *b = BoletoDoControle(edit, &Boleto::bancoEdit);
    auto *e = qobject_cast<QLineEdit *>(Controle(edit));
    if (!b || !e || !MainTable || !MainTable->active())
        return;
    platform::db::Field &banco = campo("CODIGO_BANCO_FORNECEDOR");
    // 1. The bank's name beside it.
    auto *rotulo = qobject_cast<QLabel *>(Controle(nome(b->bancoLabel)));
    auto mostraNome = [&] {
        const QVariant n = banco.isBlank() ? QVariant()
                                           : platform::db::selectValue(BaseDados(), kNomeBancoBoleto,
                                                                       {{"CODIGO_BANCO", banco.value()}});
        // When the bank is not found, the older tabs keep the text the label had, while those with
        // `bancoEstrito` show it empty.
        if (rotulo && (!n.isNull() || b->bancoEstrito))
            rotulo->setText(n.toString());
    };
    if (b->bancoEstrito) {
        mostraNome();
    } else {
        try {
            mostraNome();
        } catch (const platform::DatabaseError &) {
        }
    }
    if (b->banco == 237 && b->leiaute == 1 && rotulo && rotulo->text().isEmpty() && !banco.isBlank()) {
        ui::messageDlg(QStringLiteral("Banco não encontrado. Verifique!"), ui::MsgType::Error, ui::mbOK);
        FocaControle(e);
    }
    // A blank bank is handled as code 0, also in NovoCodBanco, so going from a bank to blank
    // counts as a change.
    const platform::Id codigo = banco.isBlank() ? 0 : banco.asId();
    // 2.-3. The same bank keeps the type the clerk chose.
    if (e->text().trimmed().isEmpty() || codigo == NovoCodBanco) {
        // With the bank unchanged, only the description and the grid are refreshed. If bank 341 is
        // left twice, the second exit finds 341 in NovoCodBanco and keeps the type on the line; a
        // change to 33 goes on to look for the default type of 33. A line without a type goes on
        // in either case.
        if (!campo("ID_TIPO_CODBAR").isBlank()) {
            SaiDoTipoCodigoBarra(nome(b->tipoEdit));
            return;
        }
    }
    // 4.-6.
    const qint64 padrao = BuscaTipoCodBarPadrao(codigo);
    // The bank is remembered before the type's exit runs, because that routine can end in Abort
    // and the assignment would then be skipped.
    NovoCodBanco = codigo;
    // Zero or less means the bank has no default type. The type on the line then stays, and its
    // description is looked up among the new bank's types.
    if (padrao > 0) {
        campo("ID_TIPO_CODBAR").setValue(padrao);
        SaiDoTipoCodigoBarra(nome(b->tipoEdit));
    }
    SaiDoTipoCodigoBarra(nome(b->tipoEdit));
}

void Form::SaiDoTipoCodigoBarra(const QString &edit)
{
    const Boleto *b = BoletoDoControle(edit, &Boleto::tipoEdit);
    if (!b || !MainTable || !MainTable->active())
        return;
    // 1.
    if (campo("CODIGO_BANCO_FORNECEDOR").isBlank()) {
        // A type has meaning only within a bank, so the exit stops here and sends the clerk to the
        // bank's edit. The Abort also ends the routine that called, such as SaiDoBancoBoleto for a
        // bank left blank.
        ui::messageBox(QStringLiteral("Informe o banco do fornecedor/pagamento para continuar!"),
                       QStringLiteral(".:: Advertência ::."), ui::MB_OK | ui::MB_ICONWARNING);
        FocaControle(Controle(nome(b->bancoEdit)));
        throw platform::Abort();
    }
    // 2. The type's description, only among the supplier bank's types.
    auto descricao = [&] {
        // A blank type is bound as null. In SQL nothing equals null, so no row is found and the
        // label is emptied.
        const QVariant d = platform::db::selectValue(
            BaseDados(), kDescricaoTipoCodBar,
            {{"ID_TIPO_CODBAR", campo("ID_TIPO_CODBAR").isBlank() ? QVariant() : campo("ID_TIPO_CODBAR").value()},
             {"CODIGO_BANCO", campo("CODIGO_BANCO_FORNECEDOR").value()}});
        if (auto *l = qobject_cast<QLabel *>(Controle(nome(b->tipoLabel))))
            l->setText(d.toString());
    };
    if (b->tipoIgnoraFalha) {
        try {
            // Only database errors are swallowed here; the label keeps its text and the grid is
            // still rebuilt below.
            descricao();
        } catch (const platform::DatabaseError &) {
        }
    } else {
        descricao();
    }
    // 3.
    MontaGradeCamposBoleto();
}

void Form::PesquisaTipoCodigoBarra(const QString &botao)
{
    // The chosen type is written to the line and the exit routine is then called directly, since
    // assigning the field does not make the edit lose the focus. That call fetches the description
    // and rebuilds the grid.
    const Boleto *b = BoletoDoControle(botao, &Boleto::tipoBotao);
    if (!b || !MainTable || !F_PesquisaGlobal)
        return;
    // Without the supplier bank there is nothing to restrict the types to.
    if (campo("CODIGO_BANCO_FORNECEDOR").isBlank()) {
        FocaControle(Controle(nome(b->bancoEdit)));
        return;
    }
    FocaControle(Controle(nome(b->tipoEdit)));
    // The global search form is shared between searches, so statement, result field and word
    // search are set anew before each Open. Anything left out would keep the setting of the search
    // before.
    F_PesquisaGlobal->Query->close();
    F_PesquisaGlobal->Query->setSql(kPesquisaTipoCodBar);
    F_PesquisaGlobal->Query->paramByName(QStringLiteral("CODIGO_BANCO"))
        .setValue(campo("CODIGO_BANCO_FORNECEDOR").value());
    F_PesquisaGlobal->ResultField = 2;
    F_PesquisaGlobal->WordSearch = true;
    const QVariant escolhido = F_PesquisaGlobal->Open();
    // Null means that nothing was chosen: the line keeps its type and the grid its rows.
    if (escolhido.isNull())
        return;
    campo("ID_TIPO_CODBAR").setValue(escolhido);
    SaiDoTipoCodigoBarra(nome(b->tipoEdit));
}

void Form::PesquisaBancoFornecedor(const QString &botao)
{
    const Boleto *b = BoletoDoControle(botao, &Boleto::bancoBotao);
    if (!b || !MainTable || !F_PesquisaGlobal)
        return;
    // A chosen bank takes the path of a typed one: the field is set, then SaiDoBancoBoleto shows
    // the name, looks for the default type and rebuilds the grid. A cancelled search changes
    // nothing.
    const QVariant escolhido = PesquisaBanco(nome(b->bancoEdit));
    if (escolhido.isNull())
        return;
    campo("CODIGO_BANCO_FORNECEDOR").setValue(escolhido);
    SaiDoBancoBoleto(nome(b->bancoEdit));
}

// The caller must have made sure that F_PesquisaGlobal exists, as PesquisaBancoFornecedor does; it
// is used here without a test.
QVariant Form::PesquisaBanco(const QString &foco)
{
    // Every bank by its name; the code of the one chosen (null when cancelled).
    FocaControle(Controle(foco));
    F_PesquisaGlobal->Query->close();
    F_PesquisaGlobal->Query->setSql(kPesquisaBancoFornecedor);
    F_PesquisaGlobal->ResultField = 2;
    F_PesquisaGlobal->WordSearch = true;
    return F_PesquisaGlobal->Open();
}

void Form::CliqueLeiaute(const QString &escolha)
{
    const Boleto *b = BoletoDoControle(escolha, &Boleto::layout);
    auto *g = qobject_cast<DBRadioGroup *>(Controle(escolha));
    // While m_ajustando is up, a change of the choice is ignored: neither label nor grid follows
    // it.
    if (!b || !g || m_ajustando)
        return;
    if (auto *l = qobject_cast<QLabel *>(Controle(nome(b->layoutLabel))))
        l->setText(g->itemIndex() == 1 ? QStringLiteral("Linha Digitável") : QStringLiteral("Código de Barra"));
    // Bradesco PAGFOR with a slip bank runs its bank's exit instead.
    if (b->banco == 237 && b->leiaute == 0 && MainTable && !campo("CODIGO_BANCO_FORNECEDOR").isNull()) {
        // The bank's exit passes through SaiDoTipoCodigoBarra, which rebuilds the grid itself, so
        // the routine returns without doing it a second time.
        SaiDoBancoBoleto(nome(b->bancoEdit));
        return;
    }
    MontaGradeCamposBoleto();
}

void Form::LimpaCodigoBarra(const QString &botao)
{
    const Boleto *b = BoletoDoControle(botao, &Boleto::limpa);
    if (!b)
        return;
    // Only the edit's text is cleared. No cut runs for an empty code, so the pieces already in the
    // line's columns and in the grid stay.
    if (auto *e = qobject_cast<QLineEdit *>(Controle(nome(b->edit)))) {
        e->clear();
        FocaControle(e);
    }
}

void Form::CadastraBancos()
{
    // The bank registry, shown and released; nothing of the line is read again.
    auto f = ui::make<TF_Banco>(this);
    // The global pointer is valid only while the dialog is open. It is set back to null before `f`
    // goes out of scope and destroys the form.
    F_Banco = f.get();
    f->showModal();
    F_Banco = nullptr;
}

qint64 Form::BuscaTipoCodBarPadrao(const QVariant &codigoBanco)
{
    return corte_codigo_barra::TipoCodBarPadrao(BaseDados(), codigoBanco);
}

// ---- the scanner --------------------------------------------------------------------------------

void Form::ConfiguraLeitorCodBar()
{
    using namespace platform::serial;
    try {
        // 1.-2.
        if (ComPortLeitor->connected())
            ComPortLeitor->close();
        // The reader's settings belong to a company and a workstation. The query is closed before
        // its parameters change, so the row read is the one for the company current now.
        Q_ParametroPerifericos->close();
        Q_ParametroPerifericos->paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(EmpresaAtual());
        // The station's name is sent in upper case, so it has to be registered that way to be
        // found by an exact comparison.
        Q_ParametroPerifericos->paramByName(QStringLiteral("ESTACAO")).setAsString(NomeEstacao().toUpper());
        Q_ParametroPerifericos->open();
        // A workstation without a row has no reader configured: the port stays closed and no
        // message appears.
        if (Q_ParametroPerifericos->isEmpty())
            return;
        auto coluna = [this](const char *c) -> const platform::db::Field & {
            return Q_ParametroPerifericos->fieldByName(QString::fromLatin1(c));
        };
        // 3.-8.
        AplicaParametrosLeitor(*ComPortLeitor, coluna);
        // 9.
        ComDataPacketLeitor->startString.clear();
        // With no start string, a packet is whatever arrives up to CR LF, so the reader must send
        // both characters after each code. The framing is set and reset before the port opens, so
        // the first bytes received already follow it.
        ComDataPacketLeitor->stopString = QByteArrayLiteral("\r\n");
        ComDataPacketLeitor->reset();
        ComPortLeitor->open();
    } catch (const platform::Abort &) {
        // An Abort is passed on to the caller as it is; the message about the reader's connection
        // is for the other exceptions.
        throw;
    } catch (const std::exception &) {
        // 10.
        ui::messageDlg(QStringLiteral("Problemas ao abrir conexão com o leitor de CodBar!\rVerifique as suas "
                                      "configurações no cadastro de parâmetros ou no botão \"Leitor\" desta Tela!"),
                       ui::MsgType::Error, ui::mbOK);
    }
}

void Form::B_LeitorClick(QObject *)
{
    try {
        // The port is closed before the dialog so that the settings chosen there are used when it
        // opens again. The second test avoids opening a port that is already connected after the
        // dialog.
        if (ComPortLeitor->connected())
            ComPortLeitor->close();
        ComPortLeitor->setupDialog(this);
        if (!ComPortLeitor->connected())
            ComPortLeitor->open();
    } catch (const std::exception &) {
    }
}

void Form::ComDataPacketLeitorPacket(QObject *, const QString &Str)
{
    // 1.
    const QString codigo = Str.trimmed();
    if (!MainTable || !MainTable->active())
        return;
    // 2. The edit of the paying bank, the bills' one for form "11" where the bank has it.
    const Boleto *b = BoletoDo(bancoModalidade(), leiaute_pagfor);
    // This is the case when no paying bank is chosen yet, and also when the chosen one has no slip
    // sub-tab. The code read is dropped and must be scanned again.
    if (!b) {
        ui::messageDlg(QStringLiteral("Atenção!\rInforme o Banco da Modalidade para Ler o Codbar!"), ui::MsgType::Error,
                       ui::mbOK);
        return;
    }
    // For bank 33, form "11" gives edtCodBarraSantanderCtaTriComCodigoBarra and form "30" gives
    // edtCodBarSantander. Bank 1 has a null `tributo`, so it gets edtCodBarBB even with form "11".
    const char *edit = b->tributo && modalidade() == QLatin1String("11") ? b->tributo : b->edit;
    // 3. Only the text changes; the check and the cut come as the clerk leaves the edit or presses Enter.
    if (auto *e = qobject_cast<QLineEdit *>(Controle(nome(edit))))
        e->setText(codigo);
}

void Form::ComLedChange(const QString &led, bool aceso)
{
    // A lamp takes its label from kLampadas and not from the `leitor` column of kBoletos, so a new
    // lamp needs a row there too; without one its change shows no text.
    for (const auto &[l, rotulo] : kLampadas)
        if (led == QLatin1String(l))
            if (auto *r = qobject_cast<QLabel *>(Controle(nome(rotulo))))
                r->setText(aceso ? QStringLiteral("Leitor CodBar ativado")
                                 : QStringLiteral("Leitor CodBar desativado"));
}

// The characters typed into a slip's barcode edit: at most 47 (a scanner's code may be longer).
bool LimiteDigitadoCodigoBarra(QObject *watched, QEvent *event)
{
    // True means the key is to be swallowed, the convention of a Qt event filter. Any other event,
    // and any control outside the table's `edit` column, is let through.
    if (event->type() != QEvent::KeyPress || !BoletoDoControle(watched->objectName(), &Boleto::edit))
        return false;
    auto *e = qobject_cast<QLineEdit *>(watched);
    auto *k = static_cast<QKeyEvent *>(event);
    // With 46 characters one more is accepted, giving 47; the next is refused. Backspace, Enter
    // and the arrows carry no printable text and still work on a full edit, and with text selected
    // the key is accepted because it replaces the selection.
    return e && !k->text().isEmpty() && k->text()[0].isPrint() && !e->hasSelectedText() &&
           e->text().size() >= kMaximoDigitado;
}
