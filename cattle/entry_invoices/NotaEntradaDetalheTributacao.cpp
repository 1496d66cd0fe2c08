// The entry-invoice detail's taxes: the ICMS/IPI rows and the other taxes with their update
// statements, defaults and checks before a row is saved; the operation-nature box with its lookup
// and its check against the states of the company and of the supplier; the tab change; the
// generation of the ICMS/IPI rows, the other taxes and the Uruguayan ones. Every action that
// writes is one transaction, made on the invoice read under its row lock.
#include "C_PesquisaGlobal5.h"
#include "ConsultaComValores.h"
#include "ItemNotaEntradaComum.h"
#include "ItensNotaEntrada.h"
#include "TributacaoNotaEntrada.h"
#include "U_EdicaoRegistro.h"
#include "U_NotaEntrada.h"
#include "U_NotaEntradaDetalhe.h"
#include "U_NotaEntradaDetalheOutraTributacao.h"
#include "U_NotaEntradaDetalheTributacao.h"
#include "U_ZORVA.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/Menu.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"
#include "core/TextConstant.h"
#include "db/Database.h"
#include "db/SqlRegistry.h"
#include "db/Transaction.h"
#include "ui/Form.h"
#include "ui/UiSeam.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

using namespace platform::controls;
using platform::db::Dataset;
using platform::db::DatasetState;
using platform::db::Field;
using platform::db::Query;
namespace ui = platform::ui;
namespace in = itens_nota_entrada;
namespace tn = tributacao_nota_entrada;

namespace {

constexpr platform::TextConstant kInsereTributacao = uR"SQL(INSERT INTO zorva_mat.tributacao_entrada
  (sequencial_tributacao_entrada, sequencial_nota_entrada, tipo_imposto, tipo_tributacao, codigo_natureza_operacao,
   base_calculo, aliquota, imposto_creditado, reducao_base_icms, aliquota_icms_corresp, id_tributacao_base,
   observacoes, imposto_calculado)
VALUES
  (:SEQUENCIAL_TRIBUTACAO_ENTRADA, :SEQUENCIAL_NOTA_ENTRADA, :TIPO_IMPOSTO, :TIPO_TRIBUTACAO,
   :CODIGO_NATUREZA_OPERACAO, :BASE_CALCULO, :ALIQUOTA, :IMPOSTO_CREDITADO, :REDUCAO_BASE_ICMS,
   :ALIQUOTA_ICMS_CORRESP, :ID_TRIBUTACAO_BASE, :OBSERVACOES, :IMPOSTO_CALCULADO))SQL";
// The row is found by the key it had before the edit. The invoice number is not in the SET list,
// so a change never moves a row to another invoice.
constexpr platform::TextConstant kAlteraTributacao = uR"SQL(UPDATE zorva_mat.tributacao_entrada
   SET tipo_imposto = :TIPO_IMPOSTO, tipo_tributacao = :TIPO_TRIBUTACAO,
       codigo_natureza_operacao = :CODIGO_NATUREZA_OPERACAO, base_calculo = :BASE_CALCULO, aliquota = :ALIQUOTA,
       imposto_creditado = :IMPOSTO_CREDITADO, reducao_base_icms = :REDUCAO_BASE_ICMS,
       aliquota_icms_corresp = :ALIQUOTA_ICMS_CORRESP, id_tributacao_base = :ID_TRIBUTACAO_BASE,
       observacoes = :OBSERVACOES, imposto_calculado = :IMPOSTO_CALCULADO
 WHERE sequencial_tributacao_entrada = :OLD_SEQUENCIAL_TRIBUTACAO_ENTRADA)SQL";
// Used by both update objects, since the two datasets keep their rows in the same table.
constexpr platform::TextConstant kExcluiTributacao = uR"SQL(DELETE FROM zorva_mat.tributacao_entrada
 WHERE sequencial_tributacao_entrada = :OLD_SEQUENCIAL_TRIBUTACAO_ENTRADA)SQL";
// Empty base, rate and value are written as 0.
constexpr platform::TextConstant kInsereOutraTributacao = uR"SQL(INSERT INTO zorva_mat.tributacao_entrada
  (sequencial_tributacao_entrada, sequencial_nota_entrada, tipo_imposto, tipo_tributacao, codigo_natureza_operacao,
   base_calculo, aliquota, imposto_creditado, imposto_calculado)
VALUES
  (:SEQUENCIAL_TRIBUTACAO_ENTRADA, :SEQUENCIAL_NOTA_ENTRADA, :TIPO_IMPOSTO, 1, :CODIGO_NATUREZA_OPERACAO,
   coalesce(CAST(:BASE_CALCULO AS numeric), 0), coalesce(CAST(:ALIQUOTA AS numeric), 0),
   coalesce(CAST(:IMPOSTO_CREDITADO AS numeric), 0), 0))SQL";
// The CAST gives a null parameter a type before coalesce turns it into 0. Tributation type, nature
// and calculated tax are left as stored.
constexpr platform::TextConstant kAlteraOutraTributacao = uR"SQL(UPDATE zorva_mat.tributacao_entrada
   SET sequencial_nota_entrada = :SEQUENCIAL_NOTA_ENTRADA, tipo_imposto = :TIPO_IMPOSTO,
       base_calculo = coalesce(CAST(:BASE_CALCULO AS numeric), 0), aliquota = coalesce(CAST(:ALIQUOTA AS numeric), 0),
       imposto_creditado = coalesce(CAST(:IMPOSTO_CREDITADO AS numeric), 0)
 WHERE sequencial_tributacao_entrada = :OLD_SEQUENCIAL_TRIBUTACAO_ENTRADA)SQL";
constexpr platform::TextConstant kNaturezasDaNota = uR"SQL(SELECT /*PRG# 3337*/ DISTINCT t.codigo_natureza_operacao
  FROM zorva_mat.tributacao_entrada t
 WHERE t.sequencial_nota_entrada = :SEQUENCIAL_NOTA_ENTRADA
   AND t.codigo_natureza_operacao IS NOT NULL
 ORDER BY t.codigo_natureza_operacao)SQL";

ZORVA_SQL_UNIT({"kInsereTributacao", kInsereTributacao}, {"kAlteraTributacao", kAlteraTributacao},
               {"kExcluiTributacao", kExcluiTributacao}, {"kInsereOutraTributacao", kInsereOutraTributacao},
               {"kAlteraOutraTributacao", kAlteraOutraTributacao}, {"kNaturezasDaNota", kNaturezasDaNota});

// A nature code as the box holds it ("1101" or "1101.0"), as a number (0 when it is none).
platform::Decimal numeroDaNatureza(const QString &texto)
{
    // Text that does not parse gives zero instead of an error, so the caller cannot tell "abc"
    // from "0".
    platform::Decimal d;
    return platform::Decimal::parse(QStringView(texto).trimmed(), d) ? d : platform::Decimal();
}

// The normalized form makes equal codes read the same in the box, whatever scale the column
// returns. Null becomes empty text, not "0".
QString textoDaNatureza(const QVariant &v)
{
    return v.isNull() ? QString() : platform::db::variantToDecimal(v).normalized().toString();
}

} // namespace

// Connects datasets, buttons, menus and the nature box. It dereferences all of them, so the
// queries, the controls and the tab menus must exist already; it must run once, before the first
// row is edited.
void TF_NotaEntradaDetalhe::LigaTributacao()
{
    auto *u = new platform::db::UpdateSQL(this);
    u->setObjectName(QStringLiteral("UpdateSQL2"));
    u->insertSql = {kInsereTributacao};
    u->modifySql = {kAlteraTributacao};
    u->deleteSql = {kExcluiTributacao};
    // With cached updates a posted row stays in the dataset until the updates are applied, and
    // then the statements of the update object write it.
    Q_Tributacao->setCachedUpdates(true);
    Q_Tributacao->setUpdateObject(u);
    auto *o = new platform::db::UpdateSQL(this);
    o->setObjectName(QStringLiteral("Upd_Outra_Tributacao"));
    o->insertSql = {kInsereOutraTributacao};
    o->modifySql = {kAlteraOutraTributacao};
    o->deleteSql = {kExcluiTributacao};
    Q_Outra_Tributacao->setCachedUpdates(true);
    Q_Outra_Tributacao->setUpdateObject(o);

    // Formats are set at each opening because the query is reopened with new values. findField
    // skips a column that the result lacks; amounts show two decimals and rates four.
    Q_Tributacao->afterOpen = [this](Dataset &) {
        for (const char *c : {"BASE_CALCULO", "IMPOSTO_CREDITADO"})
            if (Field *f = Q_Tributacao->findField(QString::fromLatin1(c)))
                f->setDisplayFormat(QStringLiteral("#,###,###,##0.00"));
        for (const char *c : {"ALIQUOTA", "ALIQUOTA_ICMS_CORRESP"})
            if (Field *f = Q_Tributacao->findField(QString::fromLatin1(c)))
                f->setDisplayFormat(QStringLiteral("#,###,###,##0.0000"));
    };
    Q_Outra_Tributacao->afterOpen = [this](Dataset &) {
        for (const char *c : {"BASE_CALCULO", "IMPOSTO_CREDITADO"})
            if (Field *f = Q_Outra_Tributacao->findField(QString::fromLatin1(c)))
                f->setDisplayFormat(QStringLiteral("##,###,##0.00"));
        if (Field *f = Q_Outra_Tributacao->findField(QStringLiteral("ALIQUOTA")))
            f->setDisplayFormat(QStringLiteral("##,###,##0.0000"));
        // Called here too, so that the buttons also follow a result without rows, where there is
        // no row to scroll to.
        Q_Outra_TributacaoAfterScroll();
    };
    Q_Outra_Tributacao->afterScroll = [this](Dataset &) { Q_Outra_TributacaoAfterScroll(); };
    // The key comes from the sequence as soon as the row is inserted. The amounts start at 0
    // because kInsereTributacao writes its parameters as they come, without turning null into 0.
    Q_Tributacao->afterInsert = [this](Dataset &) {
        auto campo = [this](const char *c) -> Field & { return Q_Tributacao->fieldByName(QString::fromLatin1(c)); };
        campo("SEQUENCIAL_TRIBUTACAO_ENTRADA")
            .setValue(ProximoSequencial(QStringLiteral("ZORVA_MAT.SQ_TRIBUTACAO_ENTRADA")));
        campo("SEQUENCIAL_NOTA_ENTRADA").setValue(Valor("SEQUENCIAL_NOTA_ENTRADA"));
        for (const char *c :
             {"ALIQUOTA", "IMPOSTO_CREDITADO", "BASE_CALCULO", "REDUCAO_BASE_ICMS", "IMPOSTO_CALCULADO"})
            campo(c).setValue(0);
    };
    // The check must come first: it stores the nature's name in Label_NomeNatureza, which is
    // copied into the row below. On a refusal the user has already seen the message, so Abort only
    // stops the post.
    Q_Tributacao->beforePost = [this](Dataset &) {
        if (!ValidaNaturezaOperacao()) {
            if (Edit1->isVisible())
                Edit1->setFocus();
            throw platform::Abort();
        }
        auto campo = [this](const char *c) -> Field & { return Q_Tributacao->fieldByName(QString::fromLatin1(c)); };
        // The nature of a posted row is the one in the box, even when the row being changed held
        // another one before.
        campo("CODIGO_NATUREZA_OPERACAO").setAsDecimal(numeroDaNatureza(Edit1->currentText()));
        // The description, TRIBUTACAO and IMPOSTO are in none of the update statements; they are
        // filled so that the row in memory shows the right texts without reopening the query.
        campo("DESCRICAO_NATUREZA_OPERACAO").setValue(Label_NomeNatureza->text());
        campo("TRIBUTACAO").setValue(tn::TextoTributacao(campo("TIPO_TRIBUTACAO").asInteger()));
        // Type 1 reads ICMS and every other value reads IPI.
        campo("IMPOSTO").setValue(campo("TIPO_IMPOSTO").asInteger() == 1 ? QStringLiteral("ICMS")
                                                                         : QStringLiteral("IPI"));
    };
    // Base, rate and value may stay empty here, as kInsereOutraTributacao writes them as 0.
    Q_Outra_Tributacao->afterInsert = [this](Dataset &) {
        auto campo = [this](const char *c) -> Field & {
            return Q_Outra_Tributacao->fieldByName(QString::fromLatin1(c));
        };
        campo("SEQUENCIAL_TRIBUTACAO_ENTRADA")
            .setValue(ProximoSequencial(QStringLiteral("ZORVA_MAT.SQ_TRIBUTACAO_ENTRADA")));
        campo("SEQUENCIAL_NOTA_ENTRADA").setValue(Valor("SEQUENCIAL_NOTA_ENTRADA"));
        campo("TIPO_TRIBUTACAO").setValue(1);
        // The nature is taken from the box only when one is given; for "0" or a blank box the
        // column keeps its initial value instead of receiving nature 0.
        const QString natureza = Edit1->currentText().trimmed();
        if (natureza != QLatin1String("0") && !natureza.isEmpty())
            campo("CODIGO_NATUREZA_OPERACAO").setAsDecimal(numeroDaNatureza(natureza));
    };
    Q_Outra_Tributacao->beforePost = [this](Dataset &) {
        auto campo = [this](const char *c) -> Field & {
            return Q_Outra_Tributacao->fieldByName(QString::fromLatin1(c));
        };
        const int tipo = campo("TIPO_IMPOSTO").asInteger();
        // The value is worked out from base and rate only for types where ValorOutroImposto gives
        // a result; for the others the typed value stays.
        if (const auto v = tn::ValorOutroImposto(tipo, item_nota_entrada::Numero(campo("BASE_CALCULO")),
                                                 item_nota_entrada::Numero(campo("ALIQUOTA"))))
            campo("IMPOSTO_CREDITADO").setAsCurrency(*v);
        // The country is the one the rows on screen were opened with, so the type is checked
        // against the same country as the list.
        if (!tn::TipoImpostoDeEntrada(MainTable->database(),
                                      Q_Outra_Tributacao->paramByName(QStringLiteral("CODIGO_PAIS")).value(), tipo))
            ui::refuse(QStringLiteral("Tipo imposto inválido !"), ui::MsgType::Error);
    };

    // Each menu item passes itself as the sender; TributacaoClick accepts it as an equal of its
    // button.
    for (MenuItem *i : {AdicionaTributacao1, AlteraTributacao1, ExcluiTributacao1, GeraTributacao1})
        i->onClick = [this](QObject *s) { TributacaoClick(s); };
    // The button is passed as sender, so a double click goes through the same enabled check as the
    // button itself.
    DBGrid_Tributacao->onDblClick = [this](QObject *) { TributacaoClick(B_AlteraTributacao); };
    DBGrid_OutraTributacao->onDblClick = [this](QObject *) {
        // Checked here because OutraTributacaoClick looks only at SpeedButton20; without this test
        // a double click would open a locked row for change.
        if (SpeedButton21->isEnabled())
            OutraTributacaoClick(SpeedButton21);
    };
    // Items and buttons are paired by position: the third tab menu needs at least three items, in
    // the order add, change, delete. Reordering the menu would make an item run another action.
    const QList<MenuItem *> outras = MenusDasAbas[2]->items();
    const std::array<SpeedButton *, 3> botoes{SpeedButton20, SpeedButton21, SpeedButton22};
    // The button is copied into each lambda, so every item keeps its own one after the loop ends.
    for (int i = 0; i < 3; ++i)
        outras[i]->onClick = [this, b = botoes[i]](QObject *) { OutraTributacaoClick(b); };
    SpeedButton7->onClick = [this](QObject *s) { SpeedButton7Click(s); };
    // F3 in the box does the same as the lookup button. The key is set to 0 first, so that it is
    // taken as handled.
    AoPressionarTecla(Edit1, [this](int &key) {
        if (key == Qt::Key_F3) {
            key = 0;
            if (SpeedButton7->isEnabled())
                SpeedButton7->performClick();
        }
    });
    // Qt emits this on Enter and when the focus leaves the field. Edit1Exit may throw Abort, and
    // exceptions must not pass through Qt's signal delivery, so guarded surrounds it.
    connect(Edit1->lineEdit(), &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { Edit1Exit(Edit1); }); });
    // Tab changes made while the window is not yet shown, such as during its setup, must not open
    // queries or generate taxes.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int) {
        if (isVisible())
            ui::guarded([this] { PageControl1Change(PageControl1); });
    });
    // One dialog is created with the window and used again for every ICMS/IPI row, unlike the
    // dialog of the other taxes, which is made for each click.
    F_NotaEntradaDetalheTributacao = ui::create<TF_NotaEntradaDetalheTributacao>(this);
}

// ---- states and the nature box -------------------------------------------------------------------

QString TF_NotaEntradaDetalhe::RetornaUFEmpresa(platform::Id codigo_empresa)
{
    return tn::RetornaUFEmpresa(MainTable->database(), codigo_empresa);
}

QString TF_NotaEntradaDetalhe::RetornaUFFornecedor(platform::Id id_entidade, platform::Id id_propriedade_rural)
{
    return tn::RetornaUFFornecedor(MainTable->database(), id_entidade, id_propriedade_rural);
}

bool TF_NotaEntradaDetalhe::ValidaNaturezaOperacao()
{
    // The states of company and supplier are read again at each call, so a change of either on the
    // invoice counts at the next check.
    const auto r = tn::ValidaNaturezaOperacao(
        MainTable->database(), numeroDaNatureza(Edit1->currentText()),
        RetornaUFEmpresa(Valor("CODIGO_EMPRESA").toLongLong()),
        RetornaUFFornecedor(Valor("ID_ENTIDADE").toLongLong(), Valor("ID_PROPRIEDADE_RURAL").toLongLong()));
    // The result is either a refusal or the nature found. A refusal leaves the label as it was;
    // only success replaces the name, which beforePost relies on.
    if (const auto *recusa = std::get_if<tn::RecusaNatureza>(&r)) {
        ui::messageDlg(tn::Mensagem(*recusa), ui::MsgType::Error, ui::mbOK);
        return false;
    }
    Label_NomeNatureza->setText(std::get<tn::Natureza>(r).nome);
    return true;
}

void TF_NotaEntradaDetalhe::SpeedButton7Click(QObject *)
{
    if (!SpeedButton7->isEnabled() || !F_PesquisaGlobal5 || !MainTable)
        return;
    const QString ufFornecedor =
        RetornaUFFornecedor(Valor("ID_ENTIDADE").toLongLong(), Valor("ID_PROPRIEDADE_RURAL").toLongLong());
    const QString ufEmpresa = RetornaUFEmpresa(Valor("CODIGO_EMPRESA").toLongLong());
    // With no known supplier state the expected nature type cannot limit the search, so the
    // statement without the type is used. The same flag decides whether TIPO_NATUREZA is bound,
    // and both uses must agree.
    const bool porTipo = !ufFornecedor.isEmpty();
    const QString tipo = tn::TipoNaturezaEsperado(ufEmpresa, ufFornecedor);
    if (Edit1->isVisible())
        Edit1->setFocus();
    const QVariant escolhido =
        F_PesquisaGlobal5->Open(tn::SqlPesquisaNatureza(porTipo), 2, 1, 1, pgWordSearch, {}, [porTipo, tipo](Query &q) {
            if (porTipo)
                q.paramByName(QStringLiteral("TIPO_NATUREZA")).setValue(tipo);
        });
    if (escolhido.isNull())
        return;
    Edit1->setEditText(textoDaNatureza(escolhido));
    // Setting the text does not make Qt emit editingFinished, so the check and the steps after it
    // are started by hand.
    Edit1Exit(Edit1);
}

// Runs when the box is left, but also after a lookup, on entering the ICMS/IPI tab and after rows
// are generated or deleted. Besides checking the nature it sets the buttons and may save the
// invoice and recalculate the other taxes.
void TF_NotaEntradaDetalhe::Edit1Exit(QObject *)
{
    if (!MainTable)
        return;
    // 1.
    if (Edit1->currentText().trimmed().isEmpty())
        Edit1->setEditText(QStringLiteral("0"));
    // 2.
    if (Edit1->currentText().trimmed() != QLatin1String("0")) {
        // Abort also skips the later steps: with a refused nature neither the buttons nor the
        // other taxes are touched.
        if (!ValidaNaturezaOperacao()) {
            if (Edit1->isVisible())
                Edit1->setFocus();
            throw platform::Abort();
        }
    } else {
        Label_NomeNatureza->clear();
    }
    // 3.
    const bool nfe = utiliza_nfe == 1;
    // A query that is not open counts as one without rows, so the change button is not offered on
    // it.
    const bool vazia = !Q_Tributacao->active() || Q_Tributacao->isEmpty();
    // Three cases. With utiliza_nfe equal to 1, add and change are both off, rows or not. Without
    // it and without rows, add depends on the test below and change is off. Without it and with
    // rows, add keeps its state and change is turned on.
    if (vazia || nfe) {
        bool adiciona = true;
        if (EmEdicaoOuInsercao() || nfe) {
            // The settlement is read again because it may have been closed since the tab was
            // opened; no settlement row counts as not closed.
            ReabreComValores(Q_Consulta_Acerto, {{"SEQUENCIAL_NOTA_ENTRADA", Valor("SEQUENCIAL_NOTA_ENTRADA")}});
            const bool encerrado = !Q_Consulta_Acerto->isEmpty() &&
                                   Q_Consulta_Acerto->fieldByName(QStringLiteral("ENCERRADO")).asInteger() == 1;
            // Adding needs an open settlement, no printed service invoice and no electronic
            // invoice. Outside edit and insert this test is not made and adiciona stays true.
            adiciona = !encerrado && !servico_impressa && !nfe;
        }
        B_AdicionaTributacao->setEnabled(adiciona);
        B_AlteraTributacao->setEnabled(false);
    }
    if (!vazia && !nfe)
        B_AlteraTributacao->setEnabled(true);
    // The menu items copy the final state of the buttons, so this has to stay after both blocks
    // above.
    AdicionaTributacao1->setEnabled(B_AdicionaTributacao->isEnabled());
    AlteraTributacao1->setEnabled(B_AlteraTributacao->isEnabled());
    // 4.
    if (item_nota_entrada::Montante(Valor("TOTAL_PRODUTOS")) > platform::Currency() &&
        item_nota_entrada::Montante(Valor("VALOR_TOTAL")) > platform::Currency())
        calcula_outras_tributacoes(Valor("SEQUENCIAL_NOTA_ENTRADA").toLongLong());
}

void TF_NotaEntradaDetalhe::Lista_Natureza(QObject *)
{
    // clear() on an editable box also empties its text, so what the user typed is kept aside and
    // put back once the list is filled.
    const QString texto = Edit1->currentText();
    Edit1->clear();
    auto q = AbreComValores(kNaturezasDaNota, {{"SEQUENCIAL_NOTA_ENTRADA", Valor("SEQUENCIAL_NOTA_ENTRADA")}});
    for (; !q->eof(); q->next())
        Edit1->addItem(textoDaNatureza(q->fieldByName(QStringLiteral("CODIGO_NATUREZA_OPERACAO")).value()));
    Edit1->setEditText(texto);
}

void TF_NotaEntradaDetalhe::PageControl1Change(QObject *)
{
    if (!MainTable)
        return;
    const QVariant seq = Valor("SEQUENCIAL_NOTA_ENTRADA");
    // Only the query of the tab being shown is reopened, so each tab shows current rows without
    // loading the others.
    QWidget *aba = PageControl1->currentWidget();
    // 1.
    if (aba == TabSheet2)
        ReabreComValores(Q_ItemNota, {{"SEQUENCIAL_NOTA_ENTRADA", seq}});
    else if (aba == TabSheet5)
        ReabreComValores(Q_ItemEspecieNota, {{"SEQUENCIAL_NOTA_ENTRADA", seq}});
    else if (aba == TabSheet6)
        ReabreComValores(Q_Acerto, {{"SEQUENCIAL_NOTA_ENTRADA", seq}});
    // 2.
    Lista_Natureza(nullptr);
    // 3.
    if (aba == TabSheet3) {
        // Done after Lista_Natureza, which puts the old text back; the nature of the current row
        // then replaces it. Without rows the typed nature remains.
        if (Q_Tributacao->active() && !Q_Tributacao->isEmpty())
            Edit1->setEditText(
                textoDaNatureza(Q_Tributacao->fieldByName(QStringLiteral("CODIGO_NATUREZA_OPERACAO")).value()));
        // Entering this tab can therefore write: with positive totals Edit1Exit goes on to
        // calcula_outras_tributacoes, which saves the invoice.
        Edit1Exit(Edit1);
    }
    // 4.
    if (aba == TabSheet4 && LeConfiguracao(QStringLiteral("integracao_INAC")).toInt() == 1 &&
        (!Q_Outra_Tributacao->active() || Q_Outra_Tributacao->isEmpty()))
        GeraTributacaoUruguai(true);
}

// ---- actions -------------------------------------------------------------------------------------

void TF_NotaEntradaDetalhe::EmTransacaoDaNota(const std::function<void()> &passo)
{
    // One action, one commit, on the invoice read under its lock.
    platform::db::Database &db = MainTable->database();
    // An exception in the lock or in the step leaves before commit, so no part of the step is
    // committed.
    platform::db::Transaction t(db);
    // The lock comes before the step, so that what the step reads of the invoice cannot be changed
    // by another session before the commit.
    if (const auto recusa = in::TravaNota(db, Valor("SEQUENCIAL_NOTA_ENTRADA").toLongLong()))
        ui::refuse(in::Mensagem(*recusa), ui::MsgType::Error);
    // The step must do its writing on MainTable's database, the one this transaction was opened
    // on.
    passo();
    t.commit();
}

void TF_NotaEntradaDetalhe::GravaTotaisNaTransacao()
{
    // Must be called within the transaction of the action, after its datasets were reopened, so
    // that the totals and the tax rows are committed together. The header is written only while
    // the invoice is being edited or inserted.
    CalculaValores();
    if (EmEdicaoOuInsercao())
        UPD_Grava(MainTable->database());
}

void TF_NotaEntradaDetalhe::calcula_outras_tributacoes(platform::Id sequencial_nota_entrada)
{
    // Edit1Exit tests the total as well, but this keeps the rule for any other caller: an invoice
    // without a positive total is neither saved nor calculated.
    if (!(item_nota_entrada::Montante(Valor("VALOR_TOTAL")) > platform::Currency()))
        return;
    // Saved before the transaction starts, because the lock needs the invoice's row in the table,
    // and a new invoice has none yet.
    GravaEContinua();
    EmTransacaoDaNota([&] {
        tn::CalculaOutrosImpostos(MainTable->database(), sequencial_nota_entrada);
        // Reopened inside the transaction, where the rows just calculated are already visible, and
        // before the totals are worked out.
        ReabreComValores(Q_Outra_Tributacao,
                         {{"SEQUENCIAL_NOTA_ENTRADA", Valor("SEQUENCIAL_NOTA_ENTRADA")}, {"CODIGO_PAIS", CodigoPais}});
        // The settlement is refreshed only if its tab was opened before; otherwise
        // PageControl1Change loads it when needed.
        if (Q_Acerto->active())
            ReabreComValores(Q_Acerto, {{"SEQUENCIAL_NOTA_ENTRADA", Valor("SEQUENCIAL_NOTA_ENTRADA")}});
        GravaTotaisNaTransacao();
    });
}

// With SomenteSemLinhas rows already loaded are left alone, as on entering the tab; with false
// they do not stop the generation. Nothing happens unless integracao_INAC is 1.
void TF_NotaEntradaDetalhe::GeraTributacaoUruguai(bool SomenteSemLinhas)
{
    if (LeConfiguracao(QStringLiteral("integracao_INAC")).toInt() != 1)
        return;
    if (SomenteSemLinhas && Q_Outra_Tributacao->active() && !Q_Outra_Tributacao->isEmpty())
        return;
    EmTransacaoDaNota([&] {
        tn::GeraTributacaoUruguai(MainTable->database(), Valor("SEQUENCIAL_NOTA_ENTRADA").toLongLong());
        ReabreComValores(Q_Outra_Tributacao,
                         {{"SEQUENCIAL_NOTA_ENTRADA", Valor("SEQUENCIAL_NOTA_ENTRADA")}, {"CODIGO_PAIS", CodigoPais}});
        GravaTotaisNaTransacao();
    });
}

void TF_NotaEntradaDetalhe::GeraTributacaoClick()
{
    GravaEContinua();
    // The argument is 1 when the species items tab is visible on this invoice, even if another tab
    // is in front, and 0 when it is hidden.
    EmTransacaoDaNota(
        [this] { GerarTributacao(PageControl1->isTabVisible(PageControl1->indexOf(TabSheet5)) ? 1 : 0); });
    // Called after the commit, since Edit1Exit may save the invoice and open a transaction of its
    // own through calcula_outras_tributacoes.
    Edit1Exit(Edit1);
}

// The sender decides the action, and each action tests its button even when a menu item or a
// double click started it, so the buttons hold the one enabled state that counts.
void TF_NotaEntradaDetalhe::TributacaoClick(QObject *Sender)
{
    TF_NotaEntradaDetalheTributacao *dialogo = F_NotaEntradaDetalheTributacao;
    if (Sender == B_GeraTributacao || Sender == GeraTributacao1) {
        if (B_GeraTributacao->isEnabled())
            GeraTributacaoClick();
        return;
    }
    if (!dialogo || !MainTable)
        return;
    // Gives the dialog the lock and check of the invoice through OnCommit. Each branch calls it
    // before opening the dialog; a branch without it would write with no lock.
    auto trava = [this, dialogo] {
        dialogo->OnCommit = [this](bool) {
            if (const auto recusa = in::TravaNota(MainTable->database(), Valor("SEQUENCIAL_NOTA_ENTRADA").toLongLong()))
                ui::refuse(in::Mensagem(*recusa), ui::MsgType::Error);
        };
    };
    if (Sender == B_AdicionaTributacao || Sender == AdicionaTributacao1) {
        if (!B_AdicionaTributacao->isEnabled())
            return;
        // An invoice being edited is saved before a row is added to it. If saving left it in
        // browse, it goes back to edit so that the user can continue.
        if (EmEdicaoOuInsercao()) {
            Grava();
            if (MainTable->state() == DatasetState::Browse)
                MainTable->edit();
        }
        trava();
        dialogo->setEnabled(true);
        dialogo->NovoRegistro(*Q_Tributacao);
    } else if (Sender == B_AlteraTributacao || Sender == AlteraTributacao1) {
        if (!B_AlteraTributacao->isEnabled() || Q_Tributacao->isEmpty())
            return;
        // Only a new invoice has to be saved first, as its row must exist for the lock; one
        // already stored is changed without saving the header.
        if (MainTable->state() == DatasetState::Insert)
            GravaEContinua();
        trava();
        dialogo->AlteraRegistro(*Q_Tributacao);
        // Goes through the tab change again, so the box takes the nature of the changed row and
        // the buttons are set anew.
        PageControl1Change(PageControl1);
    } else if (Sender == B_ExcluiTributacao || Sender == ExcluiTributacao1) {
        if (!B_ExcluiTributacao->isEnabled() || Q_Tributacao->isEmpty())
            return;
        GravaEContinua();
        trava();
        dialogo->ExcluiRegistro(*Q_Tributacao);
        // Deleting the last row changes which buttons apply, and the other taxes may need a new
        // calculation.
        Edit1Exit(Edit1);
    }
}

void TF_NotaEntradaDetalhe::OutraTributacaoClick(QObject *Sender)
{
    if (!MainTable)
        return;
    // The invoice is saved on every call, even when the tests below open no dialog.
    GravaEContinua();
    // The add button stands for all three actions: while it is disabled, change and delete do
    // nothing either.
    if (SpeedButton20->isEnabled()) {
        const bool novo = Sender == SpeedButton20;
        const bool altera = Sender == SpeedButton21;
        // Adding works on an empty list; change and delete need a current row.
        if (novo || !Q_Outra_Tributacao->isEmpty()) {
            auto dialogo = ui::make<TF_NotaEntradaDetalheOutraTributacao>(this);
            dialogo->OnCommit = [this](bool) {
                if (const auto recusa =
                        in::TravaNota(MainTable->database(), Valor("SEQUENCIAL_NOTA_ENTRADA").toLongLong()))
                    ui::refuse(in::Mensagem(*recusa), ui::MsgType::Error);
            };
            if (novo)
                dialogo->NovoRegistro(*Q_Outra_Tributacao);
            else if (altera)
                dialogo->AlteraRegistro(*Q_Outra_Tributacao);
            else
                dialogo->ExcluiRegistro(*Q_Outra_Tributacao, true, 0);
        }
    }
    // Runs after a cancelled dialog as well. Reopening also fires afterOpen, which sets the lock
    // of the buttons for the new current row.
    ReabreComValores(Q_Outra_Tributacao,
                     {{"SEQUENCIAL_NOTA_ENTRADA", Valor("SEQUENCIAL_NOTA_ENTRADA")}, {"CODIGO_PAIS", CodigoPais}});
}

void TF_NotaEntradaDetalhe::Q_Outra_TributacaoAfterScroll()
{
    // A row is locked only when utiliza_nfe is 1 and its ORIGEM is "A". In the same invoice,
    // moving to a row with another origin unlocks the buttons again, and an empty list leaves them
    // enabled.
    const bool travada = utiliza_nfe == 1 && Q_Outra_Tributacao->active() && !Q_Outra_Tributacao->isEmpty() &&
                         Q_Outra_Tributacao->fieldByName(QStringLiteral("ORIGEM")).asString() == QLatin1String("A");
    const QList<MenuItem *> outras = MenusDasAbas[2]->items();
    // Positions 1 and 2 of the menu are the change and delete items wired in LigaTributacao. The
    // add button and its item are left out, so a locked row does not stop a new one.
    for (QObject *o : std::initializer_list<QObject *>{SpeedButton21, SpeedButton22, outras[1], outras[2]}) {
        // Whatever is not a SpeedButton is cast to MenuItem without a check, so the list may hold
        // only these two types.
        if (auto *b = qobject_cast<SpeedButton *>(o))
            b->setEnabled(!travada);
        else
            static_cast<MenuItem *>(o)->setEnabled(!travada);
    }
}
