// "Detalhe do Acerto": the early-slaughter incentive of the lots, the state-fund fees
// (FUNDEPEC, Fundeinfra, Fundesa), the TFSA discount and the hidden FUNDEPEC button.
#include "U_ItemFaturamentoDetalhe.h"

#include "C_PesquisaGlobal5.h"
#include "U_EdicaoRegistro.h"
#include "U_FaturamentoDetalhe.h"
#include "core/Format.h"

#include "controls/DBGrid.h"
#include "core/Errors.h"
#include "core/TextConstant.h"
#include "db/Database.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"
#include "db/Transaction.h"
#include "ui/UiSeam.h"

namespace {
// The unit's statements.
constexpr platform::TextConstant kBCalcularTFSAClick =
    u"SELECT /*PRG# 3331*/ zorva_pec.pkg_acerto__desfazer_tfsa(:P_SEQUENCIAL_NOTA_ENTRADA, "
    u":P_CODIGO_EMPRESA)";
// Same two binds as the undo statement above, so B_CalcularTFSAClick can choose either one and
// pass a single parameter list.
constexpr platform::TextConstant kBCalcularTFSAClick4 =
    u"SELECT /*PRG# 3331*/ zorva_pec.pkg_acerto__calcular_tfsa(:P_SEQUENCIAL_NOTA_ENTRADA, "
    u":P_CODIGO_EMPRESA)";
// Source of the default for DEVOLUCAO_FINANCEIRA. FinalizaLotes reads it only while the
// settlement's own field is null.
constexpr platform::TextConstant kFinalizaLotes =
    u"SELECT /*PRG# 3331*/ devolucao_financeira_default FROM zorva_mat.parametro_materiais\n"
    u" WHERE codigo_empresa = :CODIGO_EMPRESA";
// Asks the database for the entry invoice when the form's record shows none. The record may be
// older than the stored row, and a non-null answer makes SpeedButton4Click reload it.
constexpr platform::TextConstant kSpeedButton4Click5 =
    u" select sequencial_nota_entrada from zorva_pec.acerto where id_acerto = :ID_ACERTO";
constexpr platform::TextConstant kSpeedButton6Click5 =
    u"SELECT zorva_pec.pkg_acerto__valor_devolucao_acerto(:ID_ACERTO)";
// A function name cannot be a bind parameter, so %1 is replaced in the text: "calcular_fundepec"
// gives zorva_pec.pkg_acerto__calcular_fundepec. The two values stay bound.
constexpr platform::TextConstant kRotinaTaxa =
    u"SELECT /*PRG# 3331*/ zorva_pec.pkg_acerto__%1(:P_ID_ACERTO, :P_CODIGO_EMPRESA)";
} // namespace

using platform::Currency;
using platform::db::DatasetState;
using platform::db::Query;
namespace ui = platform::ui;

namespace {

constexpr platform::TextConstant kAlias = platform::db::kBaseDaBiblioteca;

// The billing session's database (for the transaction of an action).
platform::db::Database &base()
{
    // The query is never opened. It only resolves the alias to its Database, and the reference is
    // used after q is gone, so the Database must not belong to the query.
    const Query q(nullptr, kAlias);
    return q.database();
}

} // namespace

// A plain read through lotes_acerto; unlike GeraItemPrecoce it opens no transaction of its own.
Currency TF_ItemFaturamentoDetalhe::BuscaValorIncentivoPrecoce(platform::Id vcodigo_empresa, platform::Id vId_Acerto,
                                                               platform::Id vId_Lote_Abate)
{
    return lotes_acerto::ValorIncentivoPrecoce(base(), platform::Id(vcodigo_empresa), platform::Id(vId_Acerto),
                                               platform::Id(vId_Lote_Abate));
}

void TF_ItemFaturamentoDetalhe::GeraItemPrecoce(platform::Id vcodigo_empresa, platform::Id vId_Acerto,
                                                platform::Id vId_Lote_Abate, platform::Id vSequencialNota,
                                                int vComplemento)
{
    // The item and the invoice's taxes together, or neither.
    platform::db::Transaction t(base());
    lotes_acerto::GeraItemPrecoce(base(), platform::Id(vcodigo_empresa), platform::Id(vId_Acerto),
                                  platform::Id(vId_Lote_Abate), platform::Id(vSequencialNota), vComplemento);
    // Reached only when the call above returned. An exception skips it, and t is destroyed
    // uncommitted.
    t.commit();
}

// Works in two places: the database releases the lot's incentive and returns its amount, then the
// open record is lowered by that amount. The release comes first and happens even when MainTable
// is closed. The new VALOR_INCENTIVO is only set in the record here; a later post has to store it.
void TF_ItemFaturamentoDetalhe::RetiraIncentivoPrecoce(platform::Id vId_Lote_Abate)
{
    // 1, 2. The lot's incentive, which can be used again.
    const Currency incentivoLote = lotes_acerto::LiberaIncentivoPrecoce(base(), platform::Id(vId_Lote_Abate));
    // 3. Taken off the settlement's incentive, never below 0.
    if (!MainTable || !MainTable->active() || incentivoLote <= Currency())
        return;
    const Currency atual = campo("VALOR_INCENTIVO").asCurrency();
    if (atual <= Currency())
        return;
    // Only a browsing record is switched to edit; an insert or edit already under way goes on as
    // it is.
    if (MainTable->state() == DatasetState::Browse)
        MainTable->edit();
    // With 80.00 on the settlement, a lot of 30.00 leaves 50.00; a lot of 100.00 leaves 0 instead
    // of -20.00.
    campo("VALOR_INCENTIVO").setAsCurrency(incentivoLote > atual ? Currency() : atual - incentivoLote);
}

// Brings the form up to date after a stored routine has changed the settlement behind it: reads
// the record again, returns to the same settlement, reopens its payment lines and leaves the
// record in edit.
void TF_ItemFaturamentoDetalhe::AtualizaAcerto()
{
    // Taken before the reload, because afterwards the cursor may stand on another settlement. The
    // payment query below uses this key too.
    const platform::Id chave = id_acerto();
    // The owning form's callback is preferred, and the plain close and open serves when there is
    // no form or no callback set.
    if (Acerto && Acerto->AtivaQueryAcerto) {
        Acerto->AtivaQueryAcerto();
    } else {
        MainTable->close();
        MainTable->open();
    }
    if (MainTable->active() && id_acerto() != chave)
        MainTable->locate(QStringLiteral("ID_ACERTO"), chave);
    // 0 stands for no current invoice group, whether the query is closed or empty.
    const platform::Id notaFiscal =
        Q_AcertoNotaFiscal->active() && !Q_AcertoNotaFiscal->isEmpty()
            ? Q_AcertoNotaFiscal->fieldByName(QStringLiteral("ID_ACERTO_NOTA_FISCAL")).asId()
            : 0;
    reabre(*Q_FormaPagamento, [&](Query &q) {
        q.paramByName(QStringLiteral("ID_ACERTO")).setAsInteger(chave);
        q.paramByName(QStringLiteral("ID_ACERTO_NOTA_FISCAL")).setAsInteger(notaFiscal);
    });
    if (MainTable->active() && MainTable->state() == DatasetState::Browse)
        MainTable->edit();
}

// Shared path of the fee methods: one call of the stored function, then a reload of the
// settlement. The name must be the part after pkg_acerto__ of a function taking the settlement and
// the company. A new routine also needs its entry in the statement list at the end.
void TF_ItemFaturamentoDetalhe::RotinaTaxa(const char *rotina)
{
    const platform::Id acerto = id_acerto();
    try {
        // The routine's name is one of this file's fixed names, never outside input.
        platform::db::executeSql(base(), QString(kRotinaTaxa).arg(QLatin1String(rotina)),
                                 {{"P_ID_ACERTO", acerto}, {"P_CODIGO_EMPRESA", Acerto->codigoEmpresa}});
    } catch (...) {
        // The reload happens on failure too, so the form shows what is really stored. The rethrow
        // then lets the caller stop instead of going on to its next fee.
        AtualizaAcerto();
        throw;
    }
    AtualizaAcerto();
}

// No test of the parameters here or in CalculaFundeinfra. FinalizaLotes checks DESCONTAR_FUNDEPEC
// and DESCONTAR_FUNDEINFRA before calling, and a new caller has to decide that for itself.
void TF_ItemFaturamentoDetalhe::CalculaFundepec()
{
    RotinaTaxa("calcular_fundepec");
}
void TF_ItemFaturamentoDetalhe::CalculaFundeinfra()
{
    RotinaTaxa("calcular_fundeinfra");
}
// The undo methods look at neither the company's parameters nor the lots; they always call their
// routine.
void TF_ItemFaturamentoDetalhe::DesfazFundepec()
{
    RotinaTaxa("desfazer_fundepec");
}
void TF_ItemFaturamentoDetalhe::DesfazFundeinfra()
{
    RotinaTaxa("desfazer_fundeinfra");
}
void TF_ItemFaturamentoDetalhe::DesfazFundesa()
{
    RotinaTaxa("desfazer_fundesa");
}

// Unlike the other two fees, this one carries its own conditions: the parameter must be 1, the
// settlement must not use third-party invoices, and the settlement must have slaughtered lots. If
// one fails, it returns without calling the routine or reloading anything.
void TF_ItemFaturamentoDetalhe::CalculaFundesa()
{
    // An empty parameter query counts as "do not calculate", and the field is not read then.
    const bool calcula =
        !Q_Parametros->isEmpty() && Q_Parametros->fieldByName(QStringLiteral("FUNDESA_CALCULAR")).asInteger() == 1;
    if (!calcula || Acerto->nfTerceiros)
        return;
    // The lots are counted by a fresh query, not taken from the list on the screen.
    reabre(*Q_ContaLotesAbatidos,
           [&](Query &q) { q.paramByName(QStringLiteral("ID_ACERTO")).setAsInteger(id_acerto()); });
    if (Q_ContaLotesAbatidos->fieldByName(QStringLiteral("QTDE")).asInteger() <= 0)
        return;
    RotinaTaxa("calcular_fundesa");
}

// One button for two opposite actions. After the confirmation it runs the chosen function in a
// transaction, then rereads the occurrences and the invoice groups and switches the caption and
// the editing state for the next click.
void TF_ItemFaturamentoDetalhe::B_CalcularTFSAClick(QObject *)
{
    // The caption is the only record of which action comes next. The text compared here, ampersand
    // included, must match the one set at the end of the calculation, or a click would calculate
    // again instead of undoing.
    const bool desfaz = B_CalcularTFSA->text() == QLatin1String("Desfazer &TFSA");
    const QString pergunta =
        desfaz ? QStringLiteral("Deseja desfazer o Cálculo do Desconto TFSA para a Nota de Entrada gerara no Acerto? ")
               : QStringLiteral("Deseja calcular o Desconto TFSA para a Nota de Entrada gerara no Acerto? ");
    if (ui::messageDlg(pergunta, ui::MsgType::Confirmation, ui::mbYes | ui::mbNo) != ui::mrYes)
        return;
    // The function works on the entry invoice of the current group; 0 is passed when there is no
    // group row.
    const platform::Id nota = Q_AcertoNotaFiscal->active() && !Q_AcertoNotaFiscal->isEmpty()
                                  ? Q_AcertoNotaFiscal->fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).asId()
                                  : 0;
    {
        // The inner block ends the transaction before the queries below are reopened, so they read
        // committed data.
        platform::db::Transaction t(base());
        platform::db::executeSql(base(), desfaz ? kBCalcularTFSAClick : kBCalcularTFSAClick4,
                                 {{"P_SEQUENCIAL_NOTA_ENTRADA", nota}, {"P_CODIGO_EMPRESA", Acerto->codigoEmpresa}});
        t.commit();
    }
    Q_OcorrenciaAcerto->close();
    Q_OcorrenciaAcerto->open();
    if (desfaz) {
        B_CalcularTFSA->setText(QStringLiteral("Calcular &TFSA"));
        // With the discount undone, the settlement can be edited again.
        HabilitaEdicao(true);
    } else {
        // The payment lines are read again after the calculation, and the grid is laid out anew
        // for them.
        Q_FormaPagamento->close();
        Q_FormaPagamento->open();
        FormResize(DBGrid2);
        HabilitaEdicao(false);
        // Must follow HabilitaEdicao(false): the button has to stay usable while the form is
        // locked, since it is the way to undo the discount.
        B_CalcularTFSA->setEnabled(true);
        // A field can be assigned only in edit or insert state, hence the switch before ENCERRADO
        // is set.
        if (MainTable->state() == DatasetState::Browse)
            MainTable->edit();
        // In memory only: the settlement's update statement does not write it.
        campo("ENCERRADO").setAsInteger(1);
        B_CalcularTFSA->setText(QStringLiteral("Desfazer &TFSA"));
    }
    const platform::Id acerto = id_acerto();
    reabre(*Q_AcertoNotaFiscal, [&](Query &q) { q.paramByName(QStringLiteral("id_acerto")).setAsInteger(acerto); });
}

// Recalculates the fee from scratch: the old one is undone first, then calculated again. These are
// two separate RotinaTaxa calls, each with its own reload, and a failure in the first prevents the
// second.
void TF_ItemFaturamentoDetalhe::btnFundepecClick(QObject *)
{
    // A local guard object: its destructor runs on every way out, an exception included, so the
    // record is back in edit even when one of the two routines fails.
    struct Edita {
        TF_ItemFaturamentoDetalhe *w;
        ~Edita()
        {
            if (w->MainTable->active() && w->MainTable->state() == DatasetState::Browse)
                w->MainTable->edit();
        }
    } edita{this};
    DesfazFundepec();
    CalculaFundepec();
}

void TF_ItemFaturamentoDetalhe::FormKeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    // The mask keeps only the four modifiers named, so a keypad flag does not matter, but the
    // combination must be exactly Ctrl: Ctrl+Shift+F12 does nothing.
    if (Key == Qt::Key_F12 && (Shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier |
                                        Qt::MetaModifier)) == Qt::ControlModifier) {
        // isHidden() tells the button's own state. isVisible() would also be false whenever a
        // parent, such as a tab page not in front, is not shown, and the toggle would then go
        // wrong.
        const bool mostra = btnFundepec->isHidden();
        btnFundepec->setVisible(mostra);
        btnFundepec->setEnabled(mostra);
    }
}

// Lots ------------------------------------------------------------------------------------

namespace {

void aviso(const QString &texto)
{
    ui::messageBox(texto, QStringLiteral("Atenção"), ui::MB_OK | ui::MB_ICONWARNING);
}

} // namespace

// The lots of the order the clerk may add: in no settlement that is not cancelled, released for
// billing, with carcass weighings.
QString TF_ItemFaturamentoDetalhe::SqlPesquisaLote()
{
    // The lateral part adds up each lot's head count over its corral rows, limited to receipts of
    // the lot's own order; coalesce turns a lot without such rows into 0 and keeps it listed.
    // "Quantidade" is the total of all the rows, repeated on each: lots of 40 and 60 both show
    // 100. "Lote" must stay the value the search returns, because EscolheLote uses it as the lot's
    // id.
    return QStringLiteral(
        "SELECT /*PRG# 3331*/ l.id_lote_abate AS \"Lote\", l.data AS \"Data Abate\",\n"
        "       substr(zorva_pec.pkg_especie_gado__especie_gado(l.id_ordem_compra_gado, :ID_PROPRIEDADE_RURAL,\n"
        "                                                       l.id_lote_abate), 1, 20) AS \"Especie\",\n"
        "       sum(q.quantidade) OVER () AS \"Quantidade\"\n"
        "  FROM zorva_pec.lote_abate l\n"
        "  CROSS JOIN LATERAL (SELECT coalesce(sum(lc.quantidade), 0) AS quantidade\n"
        "                        FROM zorva_pec.lote_abate_curral lc\n"
        "                        JOIN zorva_pec.item_recebimento_gado ir ON ir.id_item_recebimento_gado = lc.id_item_recebimento_gado\n"
        "                        JOIN zorva_pec.recebimento_gado r ON r.id_recebimento_gado = ir.id_recebimento_gado\n"
        "                       WHERE lc.id_lote_abate = l.id_lote_abate\n"
        "                         AND r.id_ordem_compra_gado = l.id_ordem_compra_gado) q\n"
        " WHERE l.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO\n"
        "   AND l.data_liberacao_fat IS NOT NULL\n"
        "   AND EXISTS (SELECT 1 FROM zorva_pec.carcaca_pesagem c WHERE c.id_lote_abate = l.id_lote_abate)\n"
        "   AND NOT EXISTS (SELECT 1 FROM zorva_pec.acerto_lote al\n"
        "                     JOIN zorva_pec.acerto a ON a.id_acerto = al.id_acerto\n"
        "                    WHERE al.id_lote_abate = l.id_lote_abate AND a.cancelado = 0)");
}

// New means still being inserted, or stored with no entry invoice and with an open, empty lot
// list. A closed list does not count as empty, as nothing is known about its lots.
bool TF_ItemFaturamentoDetalhe::acertoNovo() const
{
    return inserindo() ||
           (campo("SEQUENCIAL_NOTA_ENTRADA").isNull() && Q_LotesAbatidos->active() && Q_LotesAbatidos->isEmpty());
}

// Clears the same totals that MostraValores fills. ValorCalculado is not among them and keeps the
// last rate.
void TF_ItemFaturamentoDetalhe::ZeraValores()
{
    for (Currency *v :
         {&valor_bruto, &despesas_acessorias, &subtotal, &subtotal_nota, &desconto, &aliquota_funrural, &adiantamento,
          &total_liquido, &bonus_fidelidade, &bonus_qualidade, &perc_bonus_fidelidade, &perc_bonus_qualidade})
        *v = Currency();
}

// Step 8: the lot to process (0: none); `parar` when a guard stopped the action.
platform::Id TF_ItemFaturamentoDetalhe::EscolheLote(bool &parar)
{
    // Two results matter to the caller: `parar` ends the action at once, while a plain 0 means
    // that nobody chose a lot and still leads to FinalizaLotes. Every guard therefore sets `parar`
    // and returns 0.
    TFormularioAcerto &a = *Acerto;
    parar = false;
    DBGrid1->setFocus(Qt::OtherFocusReason);
    // During a removal nothing is asked: the current row of the lot list is the answer, or 0 for
    // an empty list.
    if (exclusao != 0) {
        ZeraValores();
        return Q_LotesAbatidos->isEmpty() ? 0 : Q_LotesAbatidos->fieldByName(QStringLiteral("ID_LOTE_ABATE")).asId();
    }
    // Only a settlement that is not of a legal entity needs the producer's invoice. The query is
    // reopened first, so an invoice linked a moment ago counts.
    if (campo("ACERTO_PESSOA_JURIDICA").asInteger() != 1) {
        reabre(*Q_NotaFiscalProdutor,
               [&](Query &q) { q.paramByName(QStringLiteral("id_acerto")).setAsInteger(id_acerto()); });
        if (Q_NotaFiscalProdutor->isEmpty()) {
            aviso(QStringLiteral("Operação não permitida! \r Nota Fiscal do produtor não informada!"));
            PageControl2->setCurrentWidget(TS_DocumentosReferenciados);
            parar = true;
            return 0;
        }
    }
    gerando_acerto = 1;
    // A new settlement whose order has exactly one lot to bill takes that lot without opening the
    // search. With none or several, or with third-party invoices, the clerk chooses below.
    if (acertoNovo() && !a.nfTerceiros) {
        reabre(*Q_ContaLotes, [&](Query &q) {
            q.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setAsInteger(a.idOrdemCompra);
            q.paramByName(QStringLiteral("ID_PROPRIEDADE_RURAL")).setAsInteger(campo("ID_PROPRIEDADE_RURAL").asId());
        });
        if (!Q_ContaLotes->isEmpty() && Q_ContaLotes->fieldByName(QStringLiteral("QTDE")).asInteger() == 1)
            return Q_ContaLotes->fieldByName(QStringLiteral("ID_LOTE_ABATE")).asId();
    }
    // The complement invoice's fields are required only while the box is ticked. They are checked
    // in this order and the first blank one stops the action; text of spaces only counts as blank.
    if (CheckBox2->isChecked()) {
        const std::pair<QLineEdit *, const char *> exigidos[] = {
            {Edit4, "O número da nota fiscal de complemento precisa ser informado!"},
            {Edit5, "A espécie da nota fiscal de complemento precisa ser informada!"},
            {Edit6, "A série da nota fiscal de complemento precisa ser informada!"}};
        for (const auto &[edit, texto] : exigidos)
            if (edit->text().trimmed().isEmpty()) {
                ui::messageBox(QString::fromUtf8(texto), QStringLiteral("Informação"),
                               ui::MB_OK | ui::MB_ICONINFORMATION);
                parar = true;
                return 0;
            }
    }
    const platform::Id propriedade = campo("ID_PROPRIEDADE_RURAL").asId();
    const QVariant v = F_PesquisaGlobal5->Open(SqlPesquisaLote(), 1, 1, 4, pgWordSearch, {}, [&](Query &q) {
        q.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setAsInteger(a.idOrdemCompra);
        q.paramByName(QStringLiteral("ID_PROPRIEDADE_RURAL")).setAsInteger(propriedade);
    });
    // A null answer, when no lot was picked in the search, becomes 0.
    return v.isNull() ? 0 : v.toLongLong();
}

// The lot action's inputs: the settlement, the window's posting mode and the form's deductions.
lotes_acerto::Entrada TF_ItemFaturamentoDetalhe::EntradaLote(platform::Id lote) const
{
    const TFormularioAcerto &a = *Acerto;
    lotes_acerto::Entrada e;
    // Fills only the Formulario part of e from the window's settings. The assignments below add
    // what belongs to this settlement and this lot, and must stay after it so that they win.
    static_cast<postagem_acerto::Formulario &>(e) = a.postagem;
    e.categoriaEntrada = platform::Id(a.categoriaEntrada);
    e.idAcerto = platform::Id(id_acerto());
    e.lote = platform::Id(lote);
    e.modo = situacao_acerto;
    e.notaLida = notaLida();
    e.nfTerceiros = a.nfTerceiros;
    e.despesa = desconto_pf;
    e.adiantamento = adiantamento_icms;
    e.adiantamentoCompra = adiantamento_compra;
    e.valorRandomico = a.ValorRandomico;
    // utiliza23 is an optional callback; calling an empty std::function would throw, so an unset
    // one counts as false.
    e.utiliza23 = a.utiliza23 && a.utiliza23();
    e.deduzAdiantamento = deduz_adiantamento;
    return e;
}

// The invoice as the form's record has it, 0 for none. It can lag behind the database, which is
// why SpeedButton4Click also asks the table.
platform::Id TF_ItemFaturamentoDetalhe::notaLida() const
{
    return campo("SEQUENCIAL_NOTA_ENTRADA").isNull() ? 0 : campo("SEQUENCIAL_NOTA_ENTRADA").asId();
}

// The key of the payment line the clerk is on, null when there is none. It has to be read before a
// posting, as AposPostagem reopens the query and needs the key to find the line again.
QVariant TF_ItemFaturamentoDetalhe::linhaPagamento() const
{
    return Q_FormaPagamento->active() && !Q_FormaPagamento->isEmpty()
               ? Q_FormaPagamento->fieldByName(QStringLiteral("ID_ACERTO_FORMA_PAGAMENTO")).value()
               : QVariant();
}

// Input of a posting without a lot action. The lot and the Funrural rate come from what earlier
// lot actions left in NumeroLote and ValorCalculado.
postagem_acerto::Entrada TF_ItemFaturamentoDetalhe::EntradaPostagem() const
{
    postagem_acerto::Entrada e = Acerto->postagem;
    e.idAcerto = platform::Id(id_acerto());
    e.categoriaEntrada = platform::Id(Acerto->categoriaEntrada);
    e.modo = situacao_acerto;
    e.gerandoAcerto = gerando_acerto != 0;
    e.numeroLote = platform::Id(NumeroLote);
    e.aliquotaFunrural = ValorCalculado;
    e.notaLida = notaLida();
    return e;
}

// Posts the record and runs the action as one transaction. Refusals by the posting rules are shown
// here and go no further, so the caller continues after them with whatever its result variable
// held; other exceptions pass through to the caller.
void TF_ItemFaturamentoDetalhe::GravaComAcao(const std::function<void()> &acao)
{
    // An occurrence being typed is posted with the settlement.
    if (EmEdicao(Q_OcorrenciaAcerto))
        Q_OcorrenciaAcerto->post();
    try {
        // The post comes before the action, so the action already finds the clerk's changes in the
        // database, within the same transaction.
        AplicaEmTransacao(
            *MainTable, [this] { MainTable->post(); }, [&](bool) { acao(); }, false, [this] { Altera(); });
    } catch (const erros_postagem::AcertoAlterado &recusa) {
        // another clerk posted the settlement meanwhile: the form shows it as it is now
        if (MainTable->state() != DatasetState::Browse)
            MainTable->cancel();
        // The clerk's pending changes were made on an outdated record. They are dropped before the
        // reload so that they cannot overwrite the other clerk's posting.
        MainTable->cancelUpdates();
        if (Acerto->AtivaQueryAcerto)
            Acerto->AtivaQueryAcerto();
        AtivaQuery();
        MostraRecusaPostagem(recusa);
    } catch (const erros_postagem::RecusaPostagem &recusa) {
        // Here the record is still current, so unlike above nothing is cancelled or reloaded and
        // the clerk can correct the entry and try again.
        MostraRecusaPostagem(recusa);
    }
}

void TF_ItemFaturamentoDetalhe::GravaAcerto()
{
    // Read before the posting, since the payment query is reopened afterwards.
    const QVariant linha = linhaPagamento();
    postagem_acerto::Resultado r;
    GravaComAcao([&] {
        // Built inside the action, that is after MainTable->post(), so it takes the key and the
        // invoice from the record as posted.
        postagem_acerto::Entrada e = EntradaPostagem();
        e.alteracaoGravada = MainTable->updatesPending(); // the post left a change, which the action stored
        r = postagem_acerto::Posta(base(), e);
    });
    AposPostagem(r, linha);
}

void TF_ItemFaturamentoDetalhe::AposPostagem(const postagem_acerto::Resultado &r, const QVariant &linha)
{
    // Once the items are written the pending lot is done with; left set, the next posting would
    // pass it again through EntradaPostagem.
    if (r.itensGravados)
        NumeroLote = 0;
    if (r.concluida) {
        gerando_acerto = 0;
        situacao_acerto = r.modo;
    }
    // The invoice groups as posted (a first posting makes the first), then the payment lines of
    // the current group, on the line the clerk was on.
    if (r.concluida && MainTable && MainTable->active() && !Q_AcertoNotaFiscal->updatesPending()) {
        // Reopening loses the position, so the group is remembered and located again; 0 means
        // there was none. The block is skipped while the groups have unsaved changes, which a
        // reopening would discard.
        const platform::Id grupo = notaFiscalAtual();
        reabre(*Q_AcertoNotaFiscal,
               [&](Query &q) { q.paramByName(QStringLiteral("id_acerto")).setAsInteger(id_acerto()); });
        if (grupo != 0)
            Q_AcertoNotaFiscal->locate(QStringLiteral("ID_ACERTO_NOTA_FISCAL"), grupo);
    }
    if (Q_FormaPagamento->active() && r.concluida) {
        Q_FormaPagamento->close();
        // notaFiscalAtual() must be asked here, after the groups were reread: a first posting has
        // only now created the group whose lines are wanted.
        Q_FormaPagamento->paramByName(QStringLiteral("ID_ACERTO_NOTA_FISCAL")).setAsInteger(notaFiscalAtual());
        Q_FormaPagamento->open();
        if (!linha.isNull())
            Q_FormaPagamento->locate(QStringLiteral("ID_ACERTO_FORMA_PAGAMENTO"), linha);
    }
    if (r.concluida && Acerto && Acerto->AcertoPostado)
        Acerto->AcertoPostado(r);
    // Warnings come last, over a window already up to date, and also appear when the posting was
    // not concluded.
    MostraAvisosPostagem(r.avisos);
}

void TF_ItemFaturamentoDetalhe::AbreAdiantamentosNota(platform::Id notaEntrada)
{
    // Only refreshes a list that is already open; a closed one stays closed.
    if (!Q_AdiantamentosNotaEntrada->active())
        return;
    reabre(*Q_AdiantamentosNotaEntrada,
           [&](Query &q) { q.paramByName(QStringLiteral("sequencial_nota_entrada")).setAsInteger(notaEntrada); });
}

void TF_ItemFaturamentoDetalhe::MostraValores(const lotes_acerto::Valores &v)
{
    valor_bruto = v.valorBruto;
    subtotal_nota = v.subtotalNota;
    subtotal = v.subtotal;
    desconto = v.desconto;
    adiantamento = v.adiantamento;
    bonus_fidelidade = v.bonusFidelidade;
    bonus_qualidade = v.bonusQualidade;
    aliquota_funrural = v.aliquotaFunrural;
    total_liquido = v.totalLiquido;
    despesas_acessorias = v.despesasAcessorias;
    perc_bonus_fidelidade = v.percBonusFidelidade;
    perc_bonus_qualidade = v.percBonusQualidade;
    // The rate is kept a second time because EntradaPostagem takes it from ValorCalculado for
    // later postings.
    ValorCalculado = v.aliquotaFunrural;
}

// Step 14: always at the end of the add action.
void TF_ItemFaturamentoDetalhe::FinalizaLotes()
{
    // Closing step of both lot actions: ends the removal mode, rereads the invoice groups, applies
    // the fees set for the company and fills in the default refund setting.
    TFormularioAcerto &a = *Acerto;
    // Back to adding: while exclusao is not 0, EscolheLote would return the list's current lot
    // instead of asking.
    exclusao = 0;
    reabre(*Q_AcertoNotaFiscal,
           [&](Query &q) { q.paramByName(QStringLiteral("id_acerto")).setAsInteger(id_acerto()); });
    Q_AcertoNotaFiscal->first();
    const bool comLotes = Q_LotesAbatidos->active() && !Q_LotesAbatidos->isEmpty();
    B_CalcularTFSA->setEnabled(comLotes);
    // Without a parameter row every setting reads as 0, so no fee is calculated.
    const auto parametro = [this](const char *nome) {
        return Q_Parametros->isEmpty() ? 0 : Q_Parametros->fieldByName(QString::fromLatin1(nome)).asInteger();
    };
    // Fees need at least one lot and do not apply with third-party invoices. Each calculation
    // reloads the settlement, so the next one starts from the stored result of the one before.
    if (comLotes && !a.nfTerceiros) {
        if (parametro("DESCONTAR_FUNDEPEC") == 1)
            CalculaFundepec();
        if (parametro("DESCONTAR_FUNDEINFRA") == 1)
            CalculaFundeinfra();
        if (parametro("FUNDESA_CALCULAR") == 1)
            CalculaFundesa();
    }
    // Only a null is replaced; a value already chosen, 0 included, stays. If the company has no
    // default either, the record is not touched.
    if (MainTable->active() && campo("DEVOLUCAO_FINANCEIRA").isNull()) {
        const QVariant padrao =
            platform::db::selectValue(base(), kFinalizaLotes, {{"CODIGO_EMPRESA", a.codigoEmpresa}});
        if (!padrao.isNull()) {
            if (MainTable->state() == DatasetState::Browse)
                MainTable->edit();
            campo("DEVOLUCAO_FINANCEIRA").setValue(padrao);
        }
    }
    habilitaTxtTotais();
}

// Adds a lot in three stages: guards that return early, the choice through EscolheLote, then
// AdicionaLote inside GravaComAcao. What follows only shows the stored result in the window. The
// order matters, as the guards reopen the queries that the later steps read.
void TF_ItemFaturamentoDetalhe::SpeedButton4Click(QObject *)
{
    TFormularioAcerto &a = *Acerto;
    // 1, 2. A closed settlement; the producer invoices first.
    if (VerificaAcertoEncerrado())
        return;
    const bool pj = campo("ACERTO_PESSOA_JURIDICA").asInteger() == 1;
    // VinculaNotaFiscalProdutor gives a chance to link the invoices on the spot. The list is
    // tested again afterwards, and if it is still empty the clerk is taken to the page where they
    // are entered.
    if (!pj && (!Q_NotaFiscalProdutor->active() || Q_NotaFiscalProdutor->isEmpty())) {
        VinculaNotaFiscalProdutor(campo("ID_PROPRIEDADE_RURAL").asId(), 0, id_acerto(), a.idOrdemCompra);
        if (Q_NotaFiscalProdutor->isEmpty()) {
            aviso(QStringLiteral("Operação não permitida! \rInforme as notas ficais do produtor"));
            PageControl2->setCurrentWidget(TS_DocumentosReferenciados);
            return;
        }
    }
    // 3, 4. The stored entry invoice.
    if (campo("SEQUENCIAL_NOTA_ENTRADA").isNull()) {
        const QVariant gravada = platform::db::selectValue(base(), kSpeedButton4Click5, {{"ID_ACERTO", id_acerto()}});
        if (!gravada.isNull()) {
            // The open edit rests on a record without the invoice. It is cancelled, the settlement
            // is read again and editing resumes on the current row.
            MainTable->cancel();
            if (a.AtivaQueryAcerto)
                a.AtivaQueryAcerto();
            MainTable->edit();
        }
        // posted meanwhile (by this window or another clerk): the lot goes into its invoice
        situacao_acerto = campo("SEQUENCIAL_NOTA_ENTRADA").isNull() ? QStringLiteral("N") : QStringLiteral("A");
    }
    if (MainTable->state() == DatasetState::Browse)
        MainTable->edit();
    // 6. A legal entity's invoices first.
    if (pj) {
        // An empty list is read again as well as a closed one, since groups may have been added
        // after it was opened.
        if (!Q_AcertoNotaFiscal->active() || Q_AcertoNotaFiscal->isEmpty())
            reabre(*Q_AcertoNotaFiscal,
                   [&](Query &q) { q.paramByName(QStringLiteral("id_acerto")).setAsInteger(id_acerto()); });
        if (!Q_AcertoNotaFiscal->isEmpty()) {
            aviso(QStringLiteral(
                "Atenção! Antes de remover/adicionar Lotes no Acerto é preciso excluir as Notas relacionadas no grupo NF PJ / NFe."));
            return;
        }
    }
    // 7. Advances on the invoice.
    const platform::Id notaAtual =
        Q_AcertoNotaFiscal->active() && !Q_AcertoNotaFiscal->isEmpty()
            ? Q_AcertoNotaFiscal->fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).asId()
            : 0;
    // With no current group the list is opened for invoice 0.
    reabre(*Q_AdiantamentosNotaEntrada,
           [&](Query &q) { q.paramByName(QStringLiteral("sequencial_nota_entrada")).setAsInteger(notaAtual); });
    if (!Q_AdiantamentosNotaEntrada->isEmpty()) {
        aviso(
            QStringLiteral("Operação não Permitida!\rPara Prosseguir Exclua os Adiantamentos Lançados neste Acerto."));
        PageControl1->setCurrentWidget(TS_Adiantamentos);
        return;
    }
    // 8. The lot.
    bool parar = false;
    const platform::Id lote = EscolheLote(parar);
    if (parar)
        return;
    // 9. A partial lot starts from nothing.
    if (Q_LotesAbatidos->isEmpty() || Q_LotesAbatidos->fieldByName(QStringLiteral("INTEGRAL")).asInteger() == 0)
        ZeraValores();
    // 10.
    if (lote == 0) {
        // Without a chosen lot nothing is posted, but the closing step still runs.
        FinalizaLotes();
        return;
    }
    // 11 to 13: the record stored, the computation, the posting, the lot's flag, link and item, in
    // one transaction; nothing of it stays when any step fails, and the form reads the settlement
    // again.
    const QVariant linha = linhaPagamento();
    // Remembered for later postings through EntradaPostagem; AposPostagem clears it once the items
    // are written.
    NumeroLote = lote;
    lotes_acerto::Resultado r;
    try {
        // EntradaLote is called inside the action, after the record was posted, so it reads the
        // stored settlement.
        GravaComAcao([&] { r = lotes_acerto::AdicionaLote(base(), EntradaLote(lote)); });
    } catch (const platform::Abort &) {
        // An Abort is passed on as it is, without the reload that other failures get. This handler
        // has to precede the general one to have that effect.
        throw;
    } catch (const std::exception &) {
        // The order counts: first the open edit is cancelled, then the cached changes are dropped,
        // and only then are the settlement and its lists read again as stored.
        if (MainTable->state() != DatasetState::Browse)
            MainTable->cancel();
        MainTable->cancelUpdates();
        if (a.AtivaQueryAcerto)
            a.AtivaQueryAcerto();
        AtivaQuery();
        throw;
    }
    ++conta_lotes;
    MostraValores(r.valores);
    // The window deletes the settlement on closing when its lots are all removed again.
    vPossuiLotes = 1;
    AposPostagem(r.postagem, linha);
    // "A" is the mode for a settlement that already has its entry invoice, "N" for one without;
    // the next lot therefore goes into the same invoice.
    situacao_acerto = QStringLiteral("A");
    AtivaQuery();
    if (MainTable->state() == DatasetState::Browse)
        MainTable->edit();
    // 14.
    FinalizaLotes();
}

// Counterpart of SpeedButton4Click: takes the selected lot out and has the settlement computed
// again for a lot that stays. Invoices of a legal entity, advances and refunds must be gone first,
// each with its own message and page.
void TF_ItemFaturamentoDetalhe::SpeedButton6Click(QObject *)
{
    // 1 to 4. The guards.
    if (VerificaAcertoEncerrado())
        return;
    if (campo("ACERTO_PESSOA_JURIDICA").asInteger() == 1) {
        if (!Q_AcertoNotaFiscal->active() || Q_AcertoNotaFiscal->isEmpty())
            reabre(*Q_AcertoNotaFiscal,
                   [&](Query &q) { q.paramByName(QStringLiteral("id_acerto")).setAsInteger(id_acerto()); });
        if (!Q_AcertoNotaFiscal->isEmpty()) {
            aviso(QStringLiteral(
                "Atenção! Antes de remover/adicionar Lotes no Acerto é preciso excluir as Notas relacionadas no grupo NF PJ / NFe."));
            return;
        }
    }
    // The advances are looked up by the invoice in the settlement's record, whereas the add action
    // uses the one of the current group.
    reabre(*Q_AdiantamentosNotaEntrada, [&](Query &q) {
        q.paramByName(QStringLiteral("sequencial_nota_entrada")).setAsInteger(campo("SEQUENCIAL_NOTA_ENTRADA").asId());
    });
    if (!Q_AdiantamentosNotaEntrada->isEmpty()) {
        aviso(
            QStringLiteral("Operação não Permitida!\rPara Prosseguir Exclua os Adiantamentos Lançados neste Acerto."));
        PageControl1->setCurrentWidget(TS_Adiantamentos);
        return;
    }
    reabre(*Q_Devolucao, [&](Query &q) { q.paramByName(QStringLiteral("ID_ACERTO")).setAsInteger(id_acerto()); });
    if (!Q_Devolucao->isEmpty()) {
        aviso(QStringLiteral("Operação não Permitida!\rPara Prosseguir Exclua as Devoluções Lançadas neste Acerto."));
        PageControl1->setCurrentWidget(TS_Devolucoes);
        return;
    }
    // With no lots in the list there is nothing to remove.
    if (Q_LotesAbatidos->isEmpty())
        return;
    // 5.
    HabilitaNotaPessoaJuridica(Acerto->nfTerceiros);
    gerando_acerto = 1;
    // Marks the removal for EscolheLote. FinalizaLotes sets it back on success, and the catch
    // block below does so on failure.
    exclusao = 1;
    // Lot and flag are taken from the selected row before the walk below visits the other rows.
    const platform::Id removido = Q_LotesAbatidos->fieldByName(QStringLiteral("ID_LOTE_ABATE")).asId();
    const bool parcial = Q_LotesAbatidos->fieldByName(QStringLiteral("INTEGRAL")).asInteger() == 0;
    // 8. The lot the list stands on once the removed one is gone (its first other row).
    platform::Id restante = 0;
    // With lots 7, 9 and 12 and 7 selected, this gives 9; with 9 selected it gives 7. If the
    // removed lot is the only one, restante stays 0.
    for (platform::db::RecordWalk w(*Q_LotesAbatidos); w.next();)
        if (Q_LotesAbatidos->fieldByName(QStringLiteral("ID_LOTE_ABATE")).asId() != removido) {
            restante = Q_LotesAbatidos->fieldByName(QStringLiteral("ID_LOTE_ABATE")).asId();
            break;
        }
    ZeraValores();
    // 6 to 9 as one unit of work; after a failure the lists show the settlement as before.
    const QVariant linha = linhaPagamento();
    NumeroLote = restante;
    lotes_acerto::Resultado r;
    try {
        // Two lots go in: restante within the input, as the one the settlement stands on
        // afterwards, and removido as the one to take out.
        GravaComAcao(
            [&] { r = lotes_acerto::RemoveLote(base(), EntradaLote(restante), platform::Id(removido), parcial); });
    } catch (...) {
        // Nothing of the removal stays: the record (its incentive) and the lots as stored.
        exclusao = 0;
        // Same order of undoing as in the add action: open edit, cached changes, then the reload.
        // Here it covers every kind of exception.
        if (MainTable->state() != DatasetState::Browse)
            MainTable->cancel();
        MainTable->cancelUpdates();
        if (Acerto->AtivaQueryAcerto)
            Acerto->AtivaQueryAcerto();
        AtivaQuery();
        throw;
    }
    // Only a computed result has values and a posting to show; otherwise reading the settlement
    // again is enough.
    if (r.calculado) {
        MostraValores(r.valores);
        AposPostagem(r.postagem, linha);
    } else if (Acerto->AtivaQueryAcerto) {
        Acerto->AtivaQueryAcerto();
    }
    AtivaQuery();
    if (MainTable->state() == DatasetState::Browse)
        MainTable->edit();
    FinalizaLotes();
    Q_OcorrenciaAcerto->close();
    Q_OcorrenciaAcerto->open();
    // 10, 11.
    const Currency resto = campo("VALOR_BRUTO").asCurrency() - TotalNotasPessoaJuridica(id_acerto()) +
                           platform::db::variantToCurrency(
                               platform::db::selectValue(base(), kSpeedButton6Click5, {{"ID_ACERTO", id_acerto()}}));
    // What is left to invoice: gross value less the legal entity's invoices plus the refunds.
    // 1000.00 - 700.00 + 50.00 shows 350.00; 800.00 - 900.00 + 0 would be negative and shows 0.
    NumEdit2->setText(platform::formatCurrency(QStringLiteral("#,###,##0.00"), std::max(resto, Currency())));
    DesfazFundepec();
    DesfazFundeinfra();
    DesfazFundesa();
    habilitaTxtTotais();
}

// The unit's statements, which the statement check prepares.
ZORVA_SQL_UNIT(
    {"kRotinaTaxa calcular_fundepec", [] { return QString(kRotinaTaxa).arg(QStringLiteral("calcular_fundepec")); }},
    {"kRotinaTaxa calcular_fundeinfra", [] { return QString(kRotinaTaxa).arg(QStringLiteral("calcular_fundeinfra")); }},
    {"kRotinaTaxa calcular_fundesa", [] { return QString(kRotinaTaxa).arg(QStringLiteral("calcular_fundesa")); }},
    {"kRotinaTaxa desfazer_fundepec", [] { return QString(kRotinaTaxa).arg(QStringLiteral("desfazer_fundepec")); }},
    {"kRotinaTaxa desfazer_fundeinfra", [] { return QString(kRotinaTaxa).arg(QStringLiteral("desfazer_fundeinfra")); }},
    {"kRotinaTaxa desfazer_fundesa", [] { return QString(kRotinaTaxa).arg(QStringLiteral("desfazer_fundesa")); }},
    {"SqlPesquisaLote", &TF_ItemFaturamentoDetalhe::SqlPesquisaLote}, {"kBCalcularTFSAClick", kBCalcularTFSAClick},
    {"kBCalcularTFSAClick4", kBCalcularTFSAClick4}, {"kFinalizaLotes", kFinalizaLotes},
    {"kSpeedButton4Click5", kSpeedButton4Click5}, {"kSpeedButton6Click5", kSpeedButton6Click5});
