/*
 * Drives the detail window of an entry invoice, from opening through typing to saving. FormShow
 * loads the company's parameters and the lists of the invoice, and decides from them, from the
 * list window's mode and from the stored status what is visible and what may be changed. While the
 * header is edited, the exit handlers turn typed codes into descriptions and keys, and the lookups
 * write a choice and run the same handlers. CalculaValores derives the totals from items,
 * settlement and taxes, and B_GravaClick writes the header and generates its taxes in one
 * transaction. The list window supplies modes and number proposals; without it no totals are
 * calculated and no number is proposed.
 */
#include "U_NotaEntradaDetalhe.h"

#include "ItemNotaEntradaComum.h"
#include "NotasEntrada.h"

#include "C_PesquisaGlobal5.h"
#include "ConsultaComValores.h"
#include "TributacaoNotaEntrada.h"
#include "U_EdicaoRegistro.h"
#include "U_NotaEntrada.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "U_ZORVA_Negocio.h"
#include "controls/DBCheckBox.h"
#include "controls/DBDateEdit.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBMemo.h"
#include "controls/DBRadioGroup.h"
#include "controls/DBText.h"
#include "controls/Menu.h"
#include "controls/ToolBar.h"
#include "core/TextConstant.h"
#include "db/SqlRegistry.h"
#include "db/Transaction.h"
#include "ui/UiSeam.h"

#include <QTabWidget>

namespace {
// The unit's statements.
constexpr platform::TextConstant kFormShow = u"SELECT /*PRG# 3337*/ p.codigo_pais\n"
                                             u"  FROM zorva_fis.pais p, zorva_fis.empresa e\n"
                                             u" WHERE p.id_pais = e.id_pais\n"
                                             u"   AND e.codigo_empresa = :codigo_empresa";
constexpr platform::TextConstant kFormShow2 = u"SELECT /*PRG# 3337*/ uso_interno, situacao\n"
                                              u"  FROM zorva_mat.nota_entrada\n"
                                              u" WHERE sequencial_nota_entrada = :sequencial_nota_entrada";
// The SELECT is run for what the function does to the stored invoice, not for a result.
// GerarTributacao picks between this one and the next.
constexpr platform::TextConstant kGerarTributacao =
    u"SELECT /*PRG# 3337*/ "
    u"zorva_mat.pkg_tributacao_entrada__gera_tributacao_faturamento(:seq)";
constexpr platform::TextConstant kGerarTributacao2 = u"SELECT /*PRG# 3337*/ "
                                                     u"zorva_mat.pkg_tributacao_entrada__gera_trib_gado_avulsa(:seq)";
constexpr platform::TextConstant kDBEdit1Exit = u"SELECT /*PRG# 3337*/ razao_social, cgc, id_entidade\n"
                                                u"  FROM zorva_mat.fornecedor\n"
                                                u" WHERE codigo_fornecedor = :codigo_fornecedor";
constexpr platform::TextConstant kDBEdit28Exit = u"SELECT /*PRG# 3337*/ descricao FROM zorva_pec.propriedade_rural\n"
                                                 u" WHERE id_propriedade_rural = :id_propriedade_rural";
// Number and supplier alone make a duplicate here; company, series and species do not take part.
constexpr platform::TextConstant kDBEdit25Exit = u"SELECT /*PRG# 3337*/ count(*) AS quantidade\n"
                                                 u"  FROM zorva_mat.nota_entrada\n"
                                                 u" WHERE nota_entrada = :nota_entrada\n"
                                                 u"   AND codigo_fornecedor = :codigo_fornecedor";
// An inactive category returns no row, so its description is cleared as if the code did not exist.
constexpr platform::TextConstant kDBEdit2Exit =
    u"SELECT /*PRG# 3337*/ descricao FROM zorva_mat.categoria_nota_entrada\n"
    u" WHERE sequencial_categoria_entrada = :sequencial_categoria_entrada\n"
    u"   AND ativa = 1";
constexpr platform::TextConstant kDBEdit11Exit = u"SELECT /*PRG# 3337*/ descricao FROM zorva_ger.empenho\n"
                                                 u" WHERE codigo_empenho = :codigo_empenho";
constexpr platform::TextConstant kDBEdit11Exit2 =
    u"SELECT /*PRG# 3337*/ ativo, tipo_empenho_financeiro FROM zorva_ger.empenho\n"
    u" WHERE codigo_empenho = :codigo_empenho";
constexpr platform::TextConstant kDBEdit12Exit = u"SELECT /*PRG# 3337*/ descricao, ativo FROM zorva_ger.objeto_custo\n"
                                                 u" WHERE codigo_objeto_custo = :codigo_objeto_custo";
constexpr platform::TextConstant kDBEdit27Exit =
    u"SELECT /*PRG# 3337*/ razao_social, id_entidade FROM zorva_ven.transportadora\n"
    u" WHERE sequencial_transportadora = :sequencial_transportadora";
// The owner may be missing, but the currency is an inner join: an order returns a row only when
// its currency exists.
constexpr platform::TextConstant kDBEdit34Exit = uR"SQL(SELECT /*PRG# 3337*/ e.nome, o.codigo_indice, i.descricao
  FROM zorva_pec.ordem_compra_gado o
  LEFT JOIN zorva_ven.entidade e ON e.id_entidade = o.id_entidade_proprietario
  JOIN zorva_fin.indice i ON i.codigo_indice = o.codigo_indice
 WHERE o.id_ordem_compra_gado = :id_ordem_compra_gado)SQL";
constexpr platform::TextConstant kDBEdit35Exit = u"SELECT /*PRG# 3337*/ descricao FROM zorva_fin.indice\n"
                                                 u" WHERE codigo_indice = :codigo_indice";
// The user types codigo_condicao_pagamento; the header also keeps the sequencial found for it.
constexpr platform::TextConstant kDBEdit37Exit = u"SELECT /*PRG# 3337*/ sequencial_condicao_pagamento, descricao\n"
                                                 u"  FROM zorva_ven.condicao_pagamento\n"
                                                 u" WHERE codigo_condicao_pagamento = :codigo_condicao_pagamento";
} // namespace

using namespace platform::controls;
using platform::db::DatasetState;
namespace ui = platform::ui;

TF_NotaEntradaDetalhe *F_NotaEntradaDetalhe = nullptr;

namespace {

// Null, empty and blank count as not filled, but 0 counts as filled. Callers for which 0 means no
// choice test it separately.
bool preenchido(const QVariant &v)
{
    return !v.isNull() && !v.toString().trimmed().isEmpty();
}

// White marks a field open for typing and light grey a closed one. Only the colour changes here;
// enabling is up to the caller.
void colore(QWidget *w, bool janela)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, janela ? QColor(Qt::white) : QColor(0xF0, 0xF0, 0xF0));
    w->setPalette(p);
}

// The commitments that are an account of the company (or of one it is a branch of) without
// child accounts.
const char *const kContaDaEmpresa = R"SQL(
   AND EXISTS (SELECT 1 FROM zorva_fis.conta_contabil c
                WHERE c.conta = e.codigo_empenho
                  AND (c.codigo_empresa = :codigo_empresa
                       OR c.codigo_empresa IN (SELECT fl.codigo_empresa FROM zorva_fis.filial fl
                                                WHERE fl.codigo_empresa_filial = :codigo_empresa))
                  AND zorva_fis.pkg_conta_contabil__possui_filhos(c.codigo_conta_contabil) = 0))SQL";

} // namespace

// The global keeps the first window: one created while another is alive does not replace it.
TF_NotaEntradaDetalhe::TF_NotaEntradaDetalhe(QWidget *AOwner)
    : TCF_NotaEntradaDetalhe(AOwner, QStringLiteral("F_NotaEntradaDetalhe"))
{
    if (!F_NotaEntradaDetalhe)
        F_NotaEntradaDetalhe = this;
    // These four leave through Valor_Total, so the invoice total follows as soon as one of them is
    // typed.
    for (DBEdit *e : {DBEdit5, DBEdit6, DBEdit7, DBEdit8})
        e->onExit = [this](QObject *s) { Valor_Total(s); };
    LigaItens();
    LigaTributacao();
    LigaVencimentos();
    LigaAcerto();
    LigaPromissorias();
}

TF_NotaEntradaDetalhe::~TF_NotaEntradaDetalhe()
{
    // Nothing of the window runs while its queries are torn down.
    QObject::disconnect(DS_Titulo_Pagar, nullptr, this, nullptr);
    Q_Acerto->afterInsert = nullptr;
    // A window that never became the global one leaves it as it is.
    if (F_NotaEntradaDetalhe == this)
        F_NotaEntradaDetalhe = nullptr;
}

// The cast gives null when Lista is unset or another kind of window, so callers test the result.
// CalculaValores leaves that test to TotaisLivres.
TF_NotaEntrada *TF_NotaEntradaDetalhe::ListaNotas() const
{
    return qobject_cast<TF_NotaEntrada *>(Lista);
}

// The field turns read-only instead of disabled, so its content can still be focused and copied
// while the lookup button is closed.
void TF_NotaEntradaDetalhe::HabilitaObjetoCusto(bool livre)
{
    SpeedButton2->setEnabled(livre);
    DBEdit12->setReadOnly(!livre);
}

bool TF_NotaEntradaDetalhe::EmEdicaoOuInsercao() const
{
    return MainTable && (MainTable->state() == DatasetState::Edit || MainTable->state() == DatasetState::Insert);
}

QVariant TF_NotaEntradaDetalhe::Valor(const char *Campo) const
{
    return MainTable ? MainTable->fieldByName(QString::fromLatin1(Campo)).value() : QVariant();
}

// Outside Edit and Insert the write is dropped without a message. That lets FormShow run the exit
// handlers on a record that is only being viewed.
void TF_NotaEntradaDetalhe::Escreve(const char *Campo, const QVariant &Valor)
{
    if (EmEdicaoOuInsercao())
        MainTable->fieldByName(QString::fromLatin1(Campo)).setValue(Valor);
}

// Two independent reasons: the company's parameter is 1, or utiliza_nfe and tipo_ambiente are both
// 1. With utiliza_nfe 1 and tipo_ambiente 2 the parameter alone decides. Both members are filled
// in FormShow, so the answer means nothing before it.
bool TF_NotaEntradaDetalhe::NumeroControlado() const
{
    const bool controla = Q_Parametros->active() && !Q_Parametros->isEmpty() &&
                          Q_Parametros->fieldByName(QStringLiteral("CONTROLA_NUMERACAO_NOTA")).asInteger() == 1;
    return controla || (utiliza_nfe == 1 && tipo_ambiente == 1);
}

// Remembers the number, its series and species, and the proposal behind it. SugereNumeroNota goes
// back to these values when the user returns to the first series and species, so this must run
// again whenever the header gets a new starting point.
void TF_NotaEntradaDetalhe::GuardaInicio()
{
    serie_inicial = Valor("SERIE").toString();
    especie_inicial = Valor("ESPECIE").toString();
    nota_inicial = Valor("NOTA_ENTRADA").toLongLong();
    if (TF_NotaEntrada *lista = ListaNotas())
        PropostaInicial = lista->NumeroProposto;
}

// ---- showing ---------------------------------------------------------------------------------

void TF_NotaEntradaDetalhe::FormShow(QObject *Sender)
{
    // 1.
    TCF_NotaEntradaDetalhe::FormShow(Sender);
    // Reset at each showing, because ModoSomenteLeitura sets it and a window shown again may hold
    // an invoice that can be changed.
    m_somenteLeitura = false;
    if (!MainTable)
        return;
    TF_NotaEntrada *lista = ListaNotas();
    const QVariant empresa = Valor("CODIGO_EMPRESA");
    const QVariant seq = Valor("SEQUENCIAL_NOTA_ENTRADA");
    const bool alterando = MainTable->state() == DatasetState::Edit;
    const bool nova = MainTable->state() == DatasetState::Insert;

    // 2. and 6.
    ReabreComValores(Q_Parametros, {{"codigo_empresa", empresa}});
    // A company without a parameter row counts as 0 in both members. They have to be set before
    // NumeroControlado is asked further down.
    utiliza_nfe = Q_Parametros->isEmpty() ? 0 : Q_Parametros->fieldByName(QStringLiteral("UTILIZA_NFE")).asInteger();
    tipo_ambiente = Q_Parametros->isEmpty()
                        ? 0
                        : Q_Parametros->fieldByName(QStringLiteral("IDENTIFICACAO_AMBIENTE_NFE")).asInteger();

    // 3.
    const bool nfe = utiliza_nfe == 1;
    // With utiliza_nfe 1 the taxes are not edited by hand; buttons and menu items are closed
    // together, since either leads to the same actions.
    for (SpeedButton *b : {B_AdicionaTributacao, B_AlteraTributacao, B_ExcluiTributacao, B_GeraTributacao})
        b->setEnabled(!nfe);
    for (MenuItem *i : {AdicionaTributacao1, AlteraTributacao1, ExcluiTributacao1, GeraTributacao1})
        i->setEnabled(!nfe);
    Panel_PessoaJuridica->setVisible(nfe);
    GroupBox_Observacao->setTitle(nfe ? QStringLiteral("Reservado ao Fisco") : QStringLiteral("Observação Corpo"));
    GroupBox_Adicionais->setTitle(nfe ? QStringLiteral("Informações Complementares")
                                      : QStringLiteral("Observação - Dados Adicionais"));

    // 4.
    const int plano = lista ? lista->plano_contas_unificado : 0;
    Label_Empenho->setText(plano != 0 ? QStringLiteral("Conta Contábil") : QStringLiteral("Empenho"));
    // The label changes for any plan other than 0, but the account is verified only for plan 1 and
    // an invoice that already exists.
    if (lista && alterando && plano == 1)
        lista->verifica_conta_contabil(Valor("CODIGO_EMPENHO").toLongLong());

    // 5.
    if (lista && lista->Q_Empresa->active() &&
        lista->Q_Empresa->locate(QStringLiteral("CODIGO_EMPRESA"), lista->EmpresaEscolhida()))
        Label_Empresa->setText(lista->Q_Empresa->fieldByName(QStringLiteral("RAZAO_SOCIAL")).asString());
    // Taken before any step below can write a number to the header.
    GuardaInicio();

    // 6.
    const bool travaNumero = NumeroControlado() && Valor("ACERTO_PESSOA_JURIDICA").toInt() == 0;
    // Number, species and series are locked together. A null ACERTO_PESSOA_JURIDICA reads as 0 and
    // therefore locks too.
    for (DBEdit *e : {DBEdit3, DBEdit4, DBEdit25})
        e->setEnabled(!travaNumero);
    if (travaNumero && PodeReceberFoco(DBEdit1))
        DBEdit1->setFocus();
    DBDateEdit_Emissao->setEnabled(true);

    // 7.
    auto pais = AbreComValores(kFormShow, {{"codigo_empresa", empresa}});
    const QVariant codigoPais = pais->isEmpty() ? QVariant() : pais->fieldByName(QStringLiteral("CODIGO_PAIS")).value();
    // Kept for FormClose, which opens the other taxes again with the same country.
    CodigoPais = codigoPais;
    ReabreComValores(Q_Tributacao, {{"SEQUENCIAL_NOTA_ENTRADA", seq}});
    ReabreComValores(Q_Outra_Tributacao, {{"SEQUENCIAL_NOTA_ENTRADA", seq}, {"CODIGO_PAIS", codigoPais}});
    // Null is tested first, so a company without a country hides the tab just as any code other
    // than 55 does.
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheet3),
                                !codigoPais.isNull() &&
                                    QString::number(codigoPais.toLongLong()) == QLatin1String("55"));

    // 8.
    ReabreVencimentos();
    ReabreComValores(Q_ItemNota, {{"SEQUENCIAL_NOTA_ENTRADA", seq}});
    ReabreComValores(Q_ItemEspecieNota, {{"SEQUENCIAL_NOTA_ENTRADA", seq}});
    ReabreComValores(Q_Acerto, {{"SEQUENCIAL_NOTA_ENTRADA", seq}});

    // 9. (a check of the supplier shows its message; the window still opens)
    try {
        DBEdit1Exit(DBEdit1);
    } catch (const platform::Abort &) {
    }
    PageControl1->setCurrentWidget(TabSheet1);

    // 10.
    const bool documento = LeConfiguracao(QStringLiteral("Documento_Nota_Entrada")).toInt() == 1;
    DBEdit26->setVisible(documento);
    const bool complemento = LeConfiguracao(QStringLiteral("VISUALIZA_NUMERO_COMPLEMENTO")).toInt() == 1;
    Label_A->setVisible(complemento);
    DBEdit33->setVisible(complemento);
    const bool objetoCusto = LeConfiguracao(QStringLiteral("Utiliza_Objeto_Custo_Entrada")).toInt() == 1;
    for (QWidget *w : std::initializer_list<QWidget *>{Label_Empenho, DBEdit11, SpeedButton3, DBText_Empenho,
                                                       Label_ObjetoCusto, DBEdit12, SpeedButton2, DBText_ObjetoCusto})
        w->setVisible(objetoCusto);

    // 11. (category and currency are chosen when the invoice is created)
    try {
        DBEdit2Exit(DBEdit2);
    } catch (const platform::Abort &) {
    }
    for (QWidget *w : std::initializer_list<QWidget *>{DBEdit2, SpeedButton1, DBEdit35, b_moeda})
        w->setEnabled(nova);
    // The colour follows the enabled state set just above, so that a closed category or currency
    // can be told apart.
    colore(DBEdit2, nova);
    colore(DBEdit35, nova);

    // 12.
    const bool servico = lista ? lista->ModoServico() : true;
    // Without a list window service mode is assumed. TabSheet2 and the pair TabSheet5 and
    // TabSheet6 exclude each other. This decides more than the display: B_GravaClick reads the
    // visibility of TabSheet5 to choose the tax routine.
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheet2), servico);
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheet5), !servico);
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheet6), !servico);
    DBCheckBox4->setVisible(servico);
    DBCheckBox4->setEnabled(servico);

    // 13.
    ReabreComValores(Q_Consulta_Acerto, {{"SEQUENCIAL_NOTA_ENTRADA", seq}});
    const bool encerrado =
        !Q_Consulta_Acerto->isEmpty() && Q_Consulta_Acerto->fieldByName(QStringLiteral("ENCERRADO")).asInteger() == 1;
    // In automatic mode an existing invoice whose settlement is closed may only be viewed. A new
    // invoice is not affected.
    bool somenteLeitura = lista && lista->ModoAutomatica() && alterando && encerrado;

    // 14. (read from the stored invoice, not the cached row)
    servico_impressa = false;
    // A new invoice has no stored row to ask.
    if (alterando) {
        auto nota = AbreComValores(kFormShow2, {{"sequencial_nota_entrada", seq}});
        if (!nota->isEmpty()) {
            const QString uso = nota->fieldByName(QStringLiteral("USO_INTERNO")).asString();
            const QString situacao = nota->fieldByName(QStringLiteral("SITUACAO")).asString();
            // Internal use "I", or a status beginning with C or R, closes the invoice in any mode,
            // whatever the settlement says.
            if (uso == QLatin1String("I") || situacao.startsWith(u'C') || situacao.startsWith(u'R')) {
                servico_impressa = true;
                somenteLeitura = true;
            }
        }
    }
    // Comes after the steps that enable single controls; run earlier, it would be partly undone by
    // them.
    if (somenteLeitura)
        ModoSomenteLeitura();

    // 15.
    if (lista && nova && (utiliza_nfe == 0 || (utiliza_nfe == 1 && tipo_ambiente == 2)) &&
        LeConfiguracao(QStringLiteral("CALCULO_FATURAMENTO")).toString() == QLatin1String("METODO_C")) {
        // Reached by a new invoice only, without NF-e or with tipo_ambiente 2, and under METODO_C.
        // The list is told of the number as well, so that its proposal agrees with the header.
        const qint64 numero = qint64(lista->ProximoNumeroNF());
        Escreve("NOTA_ENTRADA", QVariant::fromValue(numero));
        lista->ProposNumero({numero, lista->RegraUltimoNumeroNF});
        // The snapshot is taken again, otherwise a return to the first series would bring back the
        // value from before this proposal.
        GuardaInicio();
    }

    // 16.
    DBEdit29->setEditMask(QStringLiteral("LLL 0A00;1;_"));

    // 17.
    const bool inac = LeConfiguracao(QStringLiteral("integracao_INAC")).toInt() == 1;
    // The button depends on the integration alone, while the group also needs service mode.
    B_GeraTributacaoINAC->setVisible(inac);
    GroupBox_INAC->setVisible(inac && servico);
}

// Closes everything first and then opens the few controls that still make sense, so the order
// matters: leaving the window stays possible, and so does printing promissory notes when there are
// due dates.
void TF_NotaEntradaDetalhe::ModoSomenteLeitura()
{
    m_somenteLeitura = true;
    HabilitaControles(this, false);
    B_AdicionaTributacao->setEnabled(false);
    // The menus offer the same actions as the buttons, so their items are closed as well.
    for (PopupMenu *m : MenusDasAbas)
        for (MenuItem *i : m->items())
            i->setEnabled(false);
    const bool temVencimentos = Q_Titulo_Pagar->active() && !Q_Titulo_Pagar->isEmpty();
    B_NotaPromissoria->setEnabled(temVencimentos);
    B_PromissoriaRural->setEnabled(temVencimentos);
    B_Sair->setEnabled(true);
}

// Works in two independent steps: the taxes of a stored invoice, then the dropping of what is
// still pending. A record in Insert is passed over by the first, because the taxes belong to an
// invoice that exists in the database.
void TF_NotaEntradaDetalhe::FormClose(QObject *, ui::CloseAction &)
{
    // An INAC invoice without other taxes gets its Uruguayan ones. Closing asks nothing: a header
    // left unsaved is dropped, and so is the record of a save that failed after its post
    // (otherwise the list would keep it and write it with its next save).
    if (MainTable && MainTable->state() != DatasetState::Insert &&
        LeConfiguracao(QStringLiteral("integracao_INAC")).toInt() == 1 &&
        (!Q_Outra_Tributacao->active() || Q_Outra_Tributacao->isEmpty())) {
        platform::db::Transaction t(MainTable->database());
        tributacao_nota_entrada::GeraTributacaoUruguai(MainTable->database(),
                                                       Valor("SEQUENCIAL_NOTA_ENTRADA").toLongLong());
        t.commit();
        // The new rows were written in the database, so the list is read again before
        // CalculaValores takes its total from it.
        ReabreComValores(Q_Outra_Tributacao,
                         {{"SEQUENCIAL_NOTA_ENTRADA", Valor("SEQUENCIAL_NOTA_ENTRADA")}, {"CODIGO_PAIS", CodigoPais}});
        CalculaValores();
    }
    if (MainTable && MainTable->updatesPending())
        MainTable->cancelUpdates();
}

// ---- saving ----------------------------------------------------------------------------------

void TF_NotaEntradaDetalhe::GravaEContinua()
{
    // For steps that need the invoice in the database while the user goes on typing. In Browse
    // there is nothing to store.
    if (!EmEdicaoOuInsercao())
        return;
    Grava();
    // A save may end in Browse, where Escreve would drop later changes.
    if (MainTable->state() == DatasetState::Browse)
        MainTable->edit();
    // What was just stored becomes the new starting point for the number suggestion.
    GuardaInicio();
}

// With 1 it runs the billing routine, with any other value the one for loose cattle. The routine
// gets just the key and works on the stored invoice, so the header must have been applied first.
// The list is reopened to show the rows it made.
void TF_NotaEntradaDetalhe::GerarTributacao(int NotaAutomatica)
{
    const QVariant seq = Valor("SEQUENCIAL_NOTA_ENTRADA");
    ExecutaComValores(NotaAutomatica == 1 ? kGerarTributacao : kGerarTributacao2, {{"seq", seq}});
    ReabreComValores(Q_Tributacao, {{"SEQUENCIAL_NOTA_ENTRADA", seq}});
}

// The header is written twice within one transaction, with the tax generation in between, so
// either all of it is stored or none. The window closes only after the commit.
void TF_NotaEntradaDetalhe::B_GravaClick(QObject *)
{
    // Runs before the transaction starts, so anything raised by a field's check stops the save
    // with nothing written.
    ExecutaOnExit();
    if (PodeReceberFoco(DBEdit1))
        DBEdit1->setFocus();
    platform::db::Database &db = MainTable->database();
    try {
        platform::db::Transaction t(db);
        MainTable->post();
        // The invoice must be in the database before GerarTributacao, which hands over its key
        // only.
        MainTable->applyUpdates();
        GerarTributacao(PageControl1->isTabVisible(PageControl1->indexOf(TabSheet5)) ? 1 : 0);
        // The checks run again on the record, which is written a second time as a change.
        MainTable->edit();
        MainTable->post();
        // Sends the second write as a change explicitly: the row is already stored at this point,
        // also when the invoice is new, and must not be inserted again.
        UPD_Grava(db);
        // Called before the commit, so an exception raised by the callback makes the save fail as
        // a whole.
        if (OnCommit)
            OnCommit(false);
        t.commit();
    } catch (const std::exception &e) {
        // Back to Edit, so that the user can correct the header and save again. The pending record
        // stays cached, and FormClose cancels it if the window is closed instead.
        if (MainTable->state() == DatasetState::Browse)
            MainTable->edit();
        throw platform::Exception(QString::fromUtf8(e.what()));
    }
    // The cache is settled only once the database has committed; doing it earlier would lose the
    // pending changes of a save that fails.
    MainTable->commitUpdates();
    closeForm();
}

// Applies the dataset's update statement directly, bypassing the pending state of the row. The
// second argument of the value callback is ignored, so each name gets the current value of its
// field. Without an update object nothing is written.
void TF_NotaEntradaDetalhe::UPD_Grava(platform::db::Database &db)
{
    platform::db::UpdateSQL *upd = MainTable->updateObject();
    if (!upd)
        return;
    upd->apply(*MainTable, platform::db::UpdateStatus::Modified, db,
               [this](const QString &nome, bool) { return MainTable->fieldByName(nome).value(); });
}

void TF_NotaEntradaDetalhe::B_NovoClick(QObject *Sender)
{
    if (PodeReceberFoco(DBEdit1))
        DBEdit1->setFocus();
    // The dates are enabled after the inherited step, so its handling of the controls does not
    // have the last word on them.
    TCF_NotaEntradaDetalhe::B_NovoClick(Sender);
    DBDateEdit_Emissao->setEnabled(true);
    DBDateEdit_Entrada->setEnabled(true);
}

// Shared click handler of the buttons that open dialogs. The sender chooses the group, and the
// group's handler gets the sender again to tell its buttons apart. A button missing from these
// tests does nothing, so a new one has to be added to its group here.
void TF_NotaEntradaDetalhe::BotaoDeDialogoClick(QObject *Sender)
{
    if (Sender == B_AdicionaItem || Sender == B_AlteraItem || Sender == B_ExcluiItem) {
        ItemDigitadoClick(Sender);
        return;
    }
    if (Sender == SpeedButton6 || Sender == SpeedButton9 || Sender == SpeedButton23) {
        ItemEspecieClick(Sender);
        return;
    }
    if (Sender == B_AdicionaTributacao || Sender == B_AlteraTributacao || Sender == B_ExcluiTributacao ||
        Sender == B_GeraTributacao) {
        TributacaoClick(Sender);
        return;
    }
    if (Sender == SpeedButton20 || Sender == SpeedButton21 || Sender == SpeedButton22) {
        OutraTributacaoClick(Sender);
        return;
    }
    if (Sender == B_GeraTributacaoINAC) {
        GeraTributacaoUruguai(false);
        return;
    }
    if (Sender == SpeedButton10 || Sender == SpeedButton11 || Sender == SpeedButton12) {
        VencimentoClick(Sender);
        return;
    }
    if (Sender == SpeedButton31 || Sender == SpeedButton26 || Sender == SpeedButton30) {
        AcertoClick(Sender);
        return;
    }
    if (Sender == B_PromissoriaRural) {
        PromissoriaRuralClick(Sender);
        return;
    }
    if (Sender == B_NotaPromissoria) {
        NotaPromissoriaClick(Sender);
        return;
    }
}

void TF_NotaEntradaDetalhe::TituloAdiantamento()
{
    if (!MainTable)
        return;
    const QVariant seq = Valor("SEQUENCIAL_NOTA_ENTRADA");
    // The callback reads the due dates again, so that changes made among the advance titles show
    // in this window.
    AbreTitulosAdiantamentoNota(this, seq.toLongLong(), [this, seq] { ReabreVencimentos(); });
}

// ---- totals ------------------------------------------------------------------------------------

bool TF_NotaEntradaDetalhe::TotaisLivres()
{
    // Answers whether the totals may be recalculated. The rule itself lies in PodeRecalcular; this
    // method gathers the modes and the state of the settlement for it.
    TF_NotaEntrada *lista = ListaNotas();
    if (!MainTable || !lista)
        return false;
    // Stays empty outside automatic mode and when there is no settlement, which PodeRecalcular can
    // tell apart from a settlement that is open (0).
    std::optional<int> encerrado;
    if (lista->ModoAutomatica()) {
        // Asked again each time, since the settlement may have been closed after the window
        // opened.
        ReabreComValores(Q_Consulta_Acerto, {{"SEQUENCIAL_NOTA_ENTRADA", Valor("SEQUENCIAL_NOTA_ENTRADA")}});
        if (!Q_Consulta_Acerto->isEmpty())
            encerrado = Q_Consulta_Acerto->fieldByName(QStringLiteral("ENCERRADO")).asInteger();
    }
    return totais_nota_entrada::PodeRecalcular(lista->ModoServico(), lista->ModoAutomatica(), encerrado);
}

// The two options are read differently: the net value needs exactly 1, while any number other than
// 0 turns inac on.
totais_nota_entrada::Modo TF_NotaEntradaDetalhe::ModoTotais()
{
    totais_nota_entrada::Modo m;
    m.valorLiquido = LeConfiguracao(QStringLiteral("VALOR_LIQUIDO_TOTAL_NOTA")).toInt() == 1;
    m.inac = LeConfiguracao(QStringLiteral("integracao_INAC")).toInt() != 0;
    return m;
}

namespace {

// The sum of a column over every row of an open list (0 for a closed or empty one).
platform::Currency Soma(platform::db::Query *q, const char *campo)
{
    platform::Currency total;
    if (!q->active())
        return total;
    const platform::db::Field &f = q->fieldByName(QString::fromUtf8(campo));
    // Rows are read by index, so the sum does not move the current row of the list on screen.
    for (int i = 0; i < q->recordCount(); ++i)
        total += platform::db::variantToCurrency(q->valueAt(i, f));
    return total;
}

} // namespace

// Collects the amounts into one Entrada, lets Calcula work on it and writes back what it returns.
// Service mode takes values and weights from Q_ItemNota; the other modes take values from
// Q_ItemEspecieNota and add the settlement's sums. Unlike Valor_Total it starts an edit by itself
// when the record is in Browse.
void TF_NotaEntradaDetalhe::CalculaValores()
{
    // This also guarantees that MainTable and the list window exist, which the lines below use
    // without a test.
    if (!TotaisLivres())
        return;
    totais_nota_entrada::Entrada e;
    e.digitada = ListaNotas()->ModoServico();
    platform::db::Query *itens = e.digitada ? Q_ItemNota : Q_ItemEspecieNota;
    // A closed list adds no values, so the calculation runs with an empty set of items.
    if (itens->active()) {
        const platform::db::Field &valor =
            itens->fieldByName(e.digitada ? QStringLiteral("Valor Total") : QStringLiteral("VALOR_TOTAL"));
        for (int i = 0; i < itens->recordCount(); ++i)
            e.valoresItens << item_nota_entrada::Montante(itens->valueAt(i, valor));
        if (e.digitada) {
            const platform::db::Field &peso = itens->fieldByName(QStringLiteral("PESO"));
            for (int i = 0; i < itens->recordCount(); ++i) {
                // A missing weight enters as zero, so that the weights keep one entry per item, in
                // step with the values.
                const QVariant p = itens->valueAt(i, peso);
                e.pesosItens << (p.isNull() ? platform::Decimal() : platform::db::variantToDecimal(p));
            }
        }
    }
    // Gross value and ICMS of origin are summed over all rows of the settlement, and only outside
    // service mode.
    if (!e.digitada && Q_Acerto->active() && !Q_Acerto->isEmpty()) {
        e.acertoBruto = Soma(Q_Acerto, "VALOR_BRUTO");
        e.acertoIcmsOrigem = Soma(Q_Acerto, "ICMS_ORIGEM");
    }
    // Withheld taxes come from the database by the invoice's key, not from the rows on screen.
    e.impostosRetidos =
        totais_nota_entrada::ImpostosRetidos(MainTable->database(), Valor("SEQUENCIAL_NOTA_ENTRADA").toLongLong());
    e.outrasTributacoes = TotalOutrasTributacoes();
    // The values are matched by position: products, discounts, freight, accessory expenses, IPI.
    // They share one type, so a swap would compile and give wrong totals. Valor_Total uses the
    // same order.
    e.cabecalho = {item_nota_entrada::Montante(Valor("TOTAL_PRODUTOS")),
                   item_nota_entrada::Montante(Valor("DESCONTOS")), item_nota_entrada::Montante(Valor("FRETE")),
                   item_nota_entrada::Montante(Valor("DESPESAS_ACESSORIAS")),
                   item_nota_entrada::Montante(Valor("VALOR_IPI"))};
    e.modo = ModoTotais();
    const totais_nota_entrada::Totais t = totais_nota_entrada::Calcula(e);
    if (MainTable->state() == DatasetState::Browse)
        MainTable->edit();
    // An amount Calcula leaves empty does not touch its field, so a typed value survives. The
    // weights are written in any case.
    if (t.despesasAcessorias)
        MainTable->fieldByName(QStringLiteral("DESPESAS_ACESSORIAS")).setAsCurrency(*t.despesasAcessorias);
    if (t.totalProdutos)
        MainTable->fieldByName(QStringLiteral("TOTAL_PRODUTOS")).setAsCurrency(*t.totalProdutos);
    if (t.valorTotal)
        MainTable->fieldByName(QStringLiteral("VALOR_TOTAL")).setAsCurrency(*t.valorTotal);
    // Gross and net weight get the same figure.
    MainTable->fieldByName(QStringLiteral("PESO_BRUTO")).setAsDecimal(t.peso);
    MainTable->fieldByName(QStringLiteral("PESO_LIQUIDO")).setAsDecimal(t.peso);
}

// The light version for a change in the header: it takes TOTAL_PRODUTOS as it stands and does not
// read the items. It writes the invoice total only, only while editing, and only when the net
// value option is on; otherwise the total stays as it was.
void TF_NotaEntradaDetalhe::Valor_Total(QObject *)
{
    if (!EmEdicaoOuInsercao() || !TotaisLivres())
        return;
    const totais_nota_entrada::Modo modo = ModoTotais();
    if (!modo.valorLiquido)
        return;
    const totais_nota_entrada::Cabecalho c{
        item_nota_entrada::Montante(Valor("TOTAL_PRODUTOS")), item_nota_entrada::Montante(Valor("DESCONTOS")),
        item_nota_entrada::Montante(Valor("FRETE")), item_nota_entrada::Montante(Valor("DESPESAS_ACESSORIAS")),
        item_nota_entrada::Montante(Valor("VALOR_IPI"))};
    // An empty result means there is no total to write, and the field keeps its value.
    const auto v = totais_nota_entrada::ValorTotal(
        c, totais_nota_entrada::ImpostosRetidos(MainTable->database(), Valor("SEQUENCIAL_NOTA_ENTRADA").toLongLong()),
        TotalOutrasTributacoes(), modo);
    if (v)
        MainTable->fieldByName(QStringLiteral("VALOR_TOTAL")).setAsCurrency(*v);
}

// TOTAL_IMPOSTOS is read from the current row, without summing over the rows. A closed or empty
// list counts as zero.
platform::Currency TF_NotaEntradaDetalhe::TotalOutrasTributacoes()
{
    if (!Q_Outra_Tributacao->active() || Q_Outra_Tributacao->isEmpty())
        return {};
    return item_nota_entrada::Montante(Q_Outra_Tributacao->fieldByName(QStringLiteral("TOTAL_IMPOSTOS")).value());
}

// ---- exits of the header ---------------------------------------------------------------------

void TF_NotaEntradaDetalhe::DBEdit1Exit(QObject *)
{
    // Fills name, CGC and entity from the supplier's code. An unknown code clears all three. An
    // empty code clears CGC and entity but leaves the name, so a name typed without a code is
    // kept.
    const QVariant codigo = Valor("CODIGO_FORNECEDOR");
    std::unique_ptr<platform::db::Query> f;
    if (preenchido(codigo))
        f = AbreComValores(kDBEdit1Exit, {{"codigo_fornecedor", codigo}});
    const bool achou = f && !f->isEmpty();
    if (preenchido(codigo))
        Escreve("RAZAO_SOCIAL_FORNECEDOR", achou ? f->fieldByName(QStringLiteral("RAZAO_SOCIAL")).value() : QVariant());
    Escreve("CGC_FORNECEDOR", achou ? f->fieldByName(QStringLiteral("CGC")).value() : QVariant());
    Escreve("ID_ENTIDADE", achou ? f->fieldByName(QStringLiteral("ID_ENTIDADE")).value() : QVariant());
    // Read back from the record instead of from the query: when the invoice is only viewed, the
    // writes above were dropped and the stored entity is the one to check.
    const QVariant entidade = Valor("ID_ENTIDADE");
    // The refusal comes after the fields are written, so they keep the data of the inactive
    // supplier. It leaves by an exception, which FormShow catches to let the window open.
    if (preenchido(entidade) && EntidadeAtiva(entidade.toLongLong()) == 0)
        ui::refuse(QStringLiteral("Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de "
                                  "Entidades! "),
                   ui::MsgType::Error);
}

// An empty code or 0 leaves the description as it is; an unknown code clears it. The target field
// really has a space in its name.
void TF_NotaEntradaDetalhe::DBEdit28Exit(QObject *)
{
    const QVariant id = Valor("ID_PROPRIEDADE_RURAL");
    if (!preenchido(id) || id.toLongLong() == 0)
        return;
    auto q = AbreComValores(kDBEdit28Exit, {{"id_propriedade_rural", id}});
    Escreve("Propriedade Rural", q->isEmpty() ? QVariant() : q->fieldByName(QStringLiteral("DESCRICAO")).value());
}

void TF_NotaEntradaDetalhe::DBEdit25Exit(QObject *)
{
    // Only a new invoice is checked, since a stored one would find itself and be refused.
    if (!MainTable || MainTable->state() != DatasetState::Insert)
        return;
    auto q = AbreComValores(
        kDBEdit25Exit, {{"nota_entrada", Valor("NOTA_ENTRADA")}, {"codigo_fornecedor", Valor("CODIGO_FORNECEDOR")}});
    // A count returns one row even when nothing matches, so the field can be read without testing
    // for an empty result.
    if (q->fieldByName(QStringLiteral("QUANTIDADE")).asInteger() > 0)
        ui::refuse(QStringLiteral("ATENÇÃO: Esta nota já esta cadastrada no sistema, verifique !!"),
                   ui::MsgType::Error);
}

// Suggests a number without NF-e or with tipo_ambiente 2. With utiliza_nfe and tipo_ambiente both
// 1 the number is under control and is not suggested here.
void TF_NotaEntradaDetalhe::DBEdit3Exit(QObject *)
{
    if (utiliza_nfe == 0 || (utiliza_nfe == 1 && tipo_ambiente == 2))
        SugereNumeroNota();
}

void TF_NotaEntradaDetalhe::SugereNumeroNota()
{
    TF_NotaEntrada *lista = ListaNotas();
    // Numbers are suggested only where the company controls them, and only for a header that can
    // be written.
    if (!lista || !EmEdicaoOuInsercao() || !Q_Parametros->active() || Q_Parametros->isEmpty() ||
        Q_Parametros->fieldByName(QStringLiteral("CONTROLA_NUMERACAO_NOTA")).asInteger() != 1)
        return;
    const QString serie = Valor("SERIE").toString();
    const QString especie = Valor("ESPECIE").toString();
    // Going back to the first series and species restores the first number instead of asking for
    // another. Starting with series 1 and number 500, a change to series 2 brings a new
    // suggestion, and a return to series 1 brings 500 back together with its proposal.
    if (serie == serie_inicial && especie == especie_inicial) {
        Escreve("NOTA_ENTRADA", QVariant::fromValue(qint64(nota_inicial)));
        lista->ProposNumero(PropostaInicial);
        return;
    }
    const numeracao_nota_entrada::Proposta proposta = numeracao_nota_entrada::SugereNumero(
        MainTable->database(), Valor("CODIGO_EMPRESA").toLongLong(), especie, serie);
    Escreve("NOTA_ENTRADA", QVariant::fromValue(proposta.numero));
    // The list holds the proposal that belongs to the number in the header, so the two are changed
    // together.
    lista->ProposNumero(proposta);
}

// A category that is unknown or inactive clears the name but is not refused here.
void TF_NotaEntradaDetalhe::DBEdit2Exit(QObject *)
{
    auto q = AbreComValores(kDBEdit2Exit, {{"sequencial_categoria_entrada", Valor("SEQUENCIAL_CATEGORIA_ENTRADA")}});
    Escreve("NOME_CATEGORIA", q->isEmpty() ? QVariant() : q->fieldByName(QStringLiteral("DESCRICAO")).value());
}

// The plan decides which check applies. With plan 0 the commitment must be active and enabled for
// finance. With any other plan it must be an active account of the invoice's company. The
// description is written before the checks, so it also shows for a refused code.
void TF_NotaEntradaDetalhe::DBEdit11Exit(QObject *)
{
    if (!EmEdicaoOuInsercao() || DBEdit11->text().trimmed().isEmpty())
        return;
    TF_NotaEntrada *lista = ListaNotas();
    const int plano = lista ? lista->plano_contas_unificado : 0;
    const QVariant empenho = Valor("CODIGO_EMPENHO");
    auto descricao = AbreComValores(kDBEdit11Exit, {{"codigo_empenho", empenho}});
    Escreve("DESCRICAO_EMPENHO",
            descricao->isEmpty() ? QVariant() : descricao->fieldByName(QStringLiteral("DESCRICAO")).value());
    if (lista && plano == 1)
        lista->verifica_conta_contabil(empenho.toLongLong());
    if (plano != 0) {
        auto q = AbreComValores(TF_NotaEntrada::SqlEmpenhoDaEmpresa(),
                                {{"codigo_empenho", empenho}, {"codigo_empresa", Valor("CODIGO_EMPRESA")}});
        // No row means that the account does not belong to the company, and it gets the same
        // message as an inactive one.
        if (q->isEmpty() || q->fieldByName(QStringLiteral("ATIVO")).asInteger() == 0)
            ui::refuse(QStringLiteral("Conta Contábil Desativada!!"), ui::MsgType::Warning);
        return;
    }
    auto q = AbreComValores(kDBEdit11Exit2, {{"codigo_empenho", empenho}});
    // refuse does not return, so the next test never reads a field of an empty result.
    if (q->isEmpty() || q->fieldByName(QStringLiteral("ATIVO")).asInteger() == 0)
        ui::refuse(QStringLiteral("Empenho Desativado!!"), ui::MsgType::Warning);
    if (q->fieldByName(QStringLiteral("TIPO_EMPENHO_FINANCEIRO")).asInteger() == 0)
        ui::refuse(QStringLiteral("Empenho não ativado para Financeiro!!"), ui::MsgType::Warning);
}

void TF_NotaEntradaDetalhe::DBEdit12Exit(QObject *)
{
    const QVariant codigo = Valor("CODIGO_OBJETO_CUSTO");
    std::unique_ptr<platform::db::Query> q;
    if (preenchido(codigo))
        q = AbreComValores(kDBEdit12Exit, {{"codigo_objeto_custo", codigo}});
    const bool achou = q && !q->isEmpty();
    // Code 0 leaves the description alone, while an empty or unknown code clears it.
    if (!preenchido(codigo) || codigo.toLongLong() != 0)
        Escreve("DESCRICAO_OBJETO_CUSTO", achou ? q->fieldByName(QStringLiteral("DESCRICAO")).value() : QVariant());
    // Looks at the typed text, so an empty field is accepted. The test of achou comes first
    // because q is null when no code was searched.
    if (!DBEdit12->text().trimmed().isEmpty() && (!achou || q->fieldByName(QStringLiteral("ATIVO")).asInteger() == 0))
        ui::refuse(QStringLiteral("Objeto de Custo não esta Ativo!!"), ui::MsgType::Warning);
}

// An empty code or 0 ends here and leaves the carrier's name as it was. An unknown code clears the
// name and passes the entity check, since there is no entity to ask about.
void TF_NotaEntradaDetalhe::DBEdit27Exit(QObject *)
{
    const QVariant codigo = Valor("SEQUENCIAL_TRANSPORTADORA");
    if (!preenchido(codigo) || codigo.toLongLong() == 0)
        return;
    auto q = AbreComValores(kDBEdit27Exit, {{"sequencial_transportadora", codigo}});
    Escreve("RAZAO_SOCIAL_TRANSPORTADORA",
            q->isEmpty() ? QVariant() : q->fieldByName(QStringLiteral("RAZAO_SOCIAL")).value());
    const QVariant entidade = q->isEmpty() ? QVariant() : q->fieldByName(QStringLiteral("ID_ENTIDADE")).value();
    if (preenchido(entidade) && EntidadeAtiva(entidade.toLongLong()) == 0)
        ui::refuse(
            QStringLiteral("Atenção! Essa Transportadora encontra-se inativada no Sistema. Verificar o Cadastro de "
                           "Entidades! "),
            ui::MsgType::Error);
}

void TF_NotaEntradaDetalhe::DBEdit34Exit(QObject *)
{
    const QVariant ordem = Valor("ID_ORDEM_COMPRA_GADO");
    if (!preenchido(ordem))
        return;
    auto q = AbreComValores(kDBEdit34Exit, {{"id_ordem_compra_gado", ordem}});
    Escreve("NOME_PECUARISTA_ORDEM_COMPRA", q->isEmpty() ? QVariant() : q->fieldByName(QStringLiteral("NOME")).value());
    // The order's currency is taken over only by a new invoice; later the currency is fixed and
    // just the rancher's name follows the order. MainTable cannot be null here, because without it
    // the order would have been empty above.
    if (!q->isEmpty() && MainTable->state() == DatasetState::Insert &&
        !q->fieldByName(QStringLiteral("CODIGO_INDICE")).isNull()) {
        Escreve("CODIGO_INDICE", q->fieldByName(QStringLiteral("CODIGO_INDICE")).value());
        Escreve("DESCRICAO_INDICE", q->fieldByName(QStringLiteral("DESCRICAO")).value());
    }
}

// An unknown currency clears the description and is not refused.
void TF_NotaEntradaDetalhe::DBEdit35Exit(QObject *)
{
    auto q = AbreComValores(kDBEdit35Exit, {{"codigo_indice", Valor("CODIGO_INDICE")}});
    Escreve("DESCRICAO_INDICE", q->isEmpty() ? QVariant() : q->fieldByName(QStringLiteral("DESCRICAO")).value());
}

// Keeps the key and the description in step with the typed code. An empty or unknown code clears
// both, so no key of an earlier condition stays behind.
void TF_NotaEntradaDetalhe::DBEdit37Exit(QObject *)
{
    const QVariant codigo = Valor("CODIGO_CONDICAO_PAGAMENTO");
    if (!preenchido(codigo)) {
        Escreve("SEQUENCIAL_CONDICAO_PAGAMENTO", QVariant());
        Escreve("DESC_CONDICAO_PAGAMENTO", QVariant());
        return;
    }
    auto q = AbreComValores(kDBEdit37Exit, {{"codigo_condicao_pagamento", codigo.toString()}});
    Escreve("SEQUENCIAL_CONDICAO_PAGAMENTO",
            q->isEmpty() ? QVariant() : q->fieldByName(QStringLiteral("SEQUENCIAL_CONDICAO_PAGAMENTO")).value());
    Escreve("DESC_CONDICAO_PAGAMENTO", q->isEmpty() ? QVariant() : q->fieldByName(QStringLiteral("DESCRICAO")).value());
}

// The box just clicked wins. With the second box checked, a click on the third clears the second;
// with the third checked, a click on the second clears the third. Clearing a box may bring the
// handler here again, but then one box at most is checked and nothing more changes.
void TF_NotaEntradaDetalhe::DBCheckBox2Click(QObject *Sender)
{
    // "Devolução" and "Condenação" exclude each other.
    if (Sender == DBCheckBox3 && DBCheckBox3->isChecked())
        DBCheckBox2->setChecked(false);
    else if (DBCheckBox2->isChecked())
        DBCheckBox3->setChecked(false);
    else if (DBCheckBox3->isChecked())
        DBCheckBox2->setChecked(false);
}

void TF_NotaEntradaDetalhe::DBCheckBox5Click(QObject *)
{
    TF_NotaEntrada *lista = ListaNotas();
    if (!lista || !Q_Parametros->active() || !EmEdicaoOuInsercao())
        return;
    // Under controlled numbering a box that is not set locks the three fields and fills them from
    // the next number and the company's parameters. In any other case, so also without controlled
    // numbering, the fields below are emptied and opened.
    if (NumeroControlado() && Valor("ACERTO_PESSOA_JURIDICA").toInt() != 1) {
        for (DBEdit *e : {DBEdit3, DBEdit4, DBEdit25})
            e->setEnabled(false);
        if (PodeReceberFoco(DBEdit1))
            DBEdit1->setFocus();
        const qint64 numero = qint64(lista->ProximoNumeroNF());
        Escreve("NOTA_ENTRADA", QVariant::fromValue(numero));
        // The rule is passed along with the number, so the list knows how the proposal came about.
        lista->ProposNumero({numero, lista->RegraUltimoNumeroNF});
        if (!Q_Parametros->isEmpty()) {
            Escreve("ESPECIE", Q_Parametros->fieldByName(QStringLiteral("ESPECIE_MATERIA_PRIMA")).value());
            Escreve("SERIE", Q_Parametros->fieldByName(QStringLiteral("SERIE_MATERIA_PRIMA")).value());
        }
        return;
    }
    // The legal person's own invoice: number, species and series are typed.
    Escreve("NOTA_ENTRADA", QVariant());
    Escreve("ESPECIE", QVariant());
    Escreve("SERIE", QVariant());
    // An empty proposal withdraws the earlier one, since the number is now the user's own.
    lista->ProposNumero({});
    for (DBEdit *e : {DBEdit3, DBEdit4, DBEdit25})
        e->setEnabled(true);
    if (PodeReceberFoco(DBEdit3))
        DBEdit3->setFocus();
}

// ---- lookups ---------------------------------------------------------------------------------

void TF_NotaEntradaDetalhe::Pesquisa(SpeedButton *Botao, DBEdit *Edit, const QString &Sql, int Resultado, int Coluna,
                                     int Operador, bool PorPalavra, const QString &Campo, ValoresSql Valores)
{
    // Common path of the header lookups. Resultado is the position of the statement's column whose
    // value is written to Campo. A disabled button stops it, so calling a lookup by other means
    // does not get round a closed field.
    if (!Botao->isEnabled() || !F_PesquisaGlobal5)
        return;
    if (PodeReceberFoco(Edit))
        Edit->setFocus();
    // The lookup's own values are bound: the dialog keeps the values of the names its
    // statement still has.
    F_PesquisaGlobal5->Query->close();
    // The statement is set before the values, since a parameter can be found by name only once the
    // text that contains it is there.
    F_PesquisaGlobal5->Query->setSql(Sql);
    for (const auto &[nome, valor] : Valores)
        F_PesquisaGlobal5->Query->paramByName(QString::fromLatin1(nome)).setValue(valor);
    const QVariant escolhido =
        F_PesquisaGlobal5->Open(Sql, Resultado, Coluna, Operador, PorPalavra ? pgWordSearch : pgSingle);
    // The lookup may be used for reading on a record that is not being edited; the choice is then
    // ignored.
    if (escolhido.isNull() || !EmEdicaoOuInsercao())
        return;
    MainTable->fieldByName(Campo).setValue(escolhido);
    Edit->refresh();
    // Setting the field does not leave the edit, so its exit handler is called here. The choice
    // thereby gets the same descriptions and checks as a typed code, and may be refused like one.
    if (Edit->onExit)
        Edit->onExit(Edit);
}

// The caller names the result column by position: 2 is the code here. Moving the columns of a
// lookup statement changes what Pesquisa writes to the header. Suppliers whose entity is not in
// v_entidade are not offered.
QString TF_NotaEntradaDetalhe::SqlPesquisaFornecedor()
{
    return QStringLiteral(R"SQL(SELECT /*PRG# 3337*/ f.razao_social AS "Razão Social", f.codigo_fornecedor AS "Código",
       f.cgc AS "CGC", f.fantasia AS "Fantasia"
  FROM zorva_mat.fornecedor f
 WHERE EXISTS (SELECT 1 FROM zorva_ven.v_entidade e WHERE e.id_entidade = f.id_entidade))SQL");
}

// The property's own address goes before that of its entity, but the house number comes from the
// entity. A property without an address whose entity has "Rua B" and 12 shows "Rua B 12".
QString TF_NotaEntradaDetalhe::SqlPesquisaPropriedade()
{
    return QStringLiteral(R"SQL(SELECT /*PRG# 3337*/ pr.id_propriedade_rural AS "Propriedade Rural",
       pr.descricao AS "Descrição", pr.inscricao_produtor AS "Inscrição", pr.cep AS "Cep",
       pr.cnpj_propriedade AS "CNPJ Propriedade",
       trim(coalesce(pr.endereco, e.endereco, '') || ' ' || coalesce(e.numero, '')) AS "Endereço",
       e.telefone AS "Telefone"
  FROM zorva_pec.propriedade_rural pr
  JOIN zorva_ven.entidade e ON e.id_entidade = pr.id_entidade
 WHERE pr.id_entidade = :ID_ENTIDADE)SQL");
}

QString TF_NotaEntradaDetalhe::SqlPesquisaCategoria()
{
    return QStringLiteral(
        R"SQL(SELECT /*PRG# 3337*/ c.descricao AS "Descrição", c.sequencial_categoria_entrada AS "Código"
  FROM zorva_mat.categoria_nota_entrada c
 WHERE c.ativa = 1)SQL");
}

// The condition 1 = 1 gives the unified variant a WHERE to attach its AND to. That variant adds
// :codigo_empresa, which the caller then has to bind.
QString TF_NotaEntradaDetalhe::SqlPesquisaEmpenho(bool PlanoUnificado)
{
    return QStringLiteral(R"SQL(SELECT /*PRG# 3337*/ e.codigo_empenho AS "Código", e.descricao AS "Descrição"
  FROM zorva_ger.empenho e
 WHERE 1 = 1)SQL") +
           (PlanoUnificado ? QString::fromUtf8(kContaDaEmpresa) : QString());
}

// With DaConta only the cost objects tied to one account remain, and :codigo_conta_contabil must
// be bound.
QString TF_NotaEntradaDetalhe::SqlPesquisaObjetoCusto(bool DaConta)
{
    return QStringLiteral(R"SQL(SELECT /*PRG# 3337*/ o.descricao AS "Descrição", o.codigo_objeto_custo AS "Código"
  FROM zorva_ger.objeto_custo o
 WHERE o.ativo = 1)SQL") +
           (DaConta ? QStringLiteral(
                          "\n   AND o.codigo_objeto_custo IN (SELECT co.codigo_objeto_custo\n"
                          "                                  FROM zorva_fis.conta_contabil_objeto_custo co\n"
                          "                                 WHERE co.codigo_conta_contabil = :codigo_conta_contabil)")
                    : QString());
}

// Unlike in the supplier lookup, the code is the first column, so SpeedButton4Click asks for
// result 1.
QString TF_NotaEntradaDetalhe::SqlPesquisaTransportadora()
{
    return QStringLiteral(
        R"SQL(SELECT /*PRG# 3337*/ t.sequencial_transportadora AS "Código", t.razao_social AS "Razão Social"
  FROM zorva_ven.transportadora t
 WHERE EXISTS (SELECT 1 FROM zorva_ven.v_entidade e WHERE e.id_entidade = t.id_entidade))SQL");
}

// Orders with a null situacao are left out as well, since a comparison with null is not true.
// Filtering by supplier compares the owner's codigo_entidade and so also drops orders without an
// owner, which the LEFT JOIN alone would keep.
QString TF_NotaEntradaDetalhe::SqlPesquisaOrdemCompra(bool DoFornecedor)
{
    return QStringLiteral(R"SQL(SELECT /*PRG# 3337*/ o.id_ordem_compra_gado AS "Ordem Compra", e.nome AS "Pecuarista"
  FROM zorva_pec.ordem_compra_gado o
  LEFT JOIN zorva_ven.entidade e ON e.id_entidade = o.id_entidade_proprietario
 WHERE o.situacao <> 'CA')SQL") +
           (DoFornecedor ? QStringLiteral("\n   AND e.codigo_entidade = :codigo_fornecedor") : QString());
}

QString TF_NotaEntradaDetalhe::SqlPesquisaMoeda()
{
    return QStringLiteral(R"SQL(SELECT /*PRG# 3337*/ i.descricao AS "Descrição", i.codigo_indice AS "Código"
  FROM zorva_fin.indice i)SQL");
}

QString TF_NotaEntradaDetalhe::SqlPesquisaCondicaoPagamento()
{
    return QStringLiteral(R"SQL(SELECT /*PRG# 3337*/ c.descricao AS "Descrição", c.codigo_condicao_pagamento AS "Código"
  FROM zorva_ven.condicao_pagamento c)SQL");
}

void TF_NotaEntradaDetalhe::SpeedButton8Click(QObject *)
{
    Pesquisa(SpeedButton8, DBEdit1, SqlPesquisaFornecedor(), 2, 1, 1, true, QStringLiteral("CODIGO_FORNECEDOR"));
}

// Limited to the entity that DBEdit1Exit stored for the supplier. Without a supplier the bound
// entity is null and no property is offered.
void TF_NotaEntradaDetalhe::SpeedButton5Click(QObject *)
{
    Pesquisa(SpeedButton5, DBEdit28, SqlPesquisaPropriedade(), 1, 2, 3, true, QStringLiteral("ID_PROPRIEDADE_RURAL"),
             {{"ID_ENTIDADE", Valor("ID_ENTIDADE")}});
}

void TF_NotaEntradaDetalhe::SpeedButton1Click(QObject *)
{
    Pesquisa(SpeedButton1, DBEdit2, SqlPesquisaCategoria(), 2, 1, 1, false,
             QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA"));
}

// Only plan 1 restricts the choice to accounts of the company. The value is bound in that branch
// alone, since the plain statement has no such parameter.
void TF_NotaEntradaDetalhe::SpeedButton3Click(QObject *)
{
    TF_NotaEntrada *lista = ListaNotas();
    const bool unificado = lista && lista->plano_contas_unificado == 1;
    if (unificado)
        Pesquisa(SpeedButton3, DBEdit11, SqlPesquisaEmpenho(true), 1, 1, 1, true, QStringLiteral("CODIGO_EMPENHO"),
                 {{"codigo_empresa", Valor("CODIGO_EMPRESA")}});
    else
        Pesquisa(SpeedButton3, DBEdit11, SqlPesquisaEmpenho(false), 1, 1, 1, true, QStringLiteral("CODIGO_EMPENHO"));
}

void TF_NotaEntradaDetalhe::SpeedButton2Click(QObject *)
{
    TF_NotaEntrada *lista = ListaNotas();
    // The choice is narrowed only when the list has an account loaded that has more than one cost
    // object. With a count of 1, or with no account loaded, all active cost objects are offered.
    const bool daConta = lista && lista->plano_contas_unificado == 1 && lista->Q_ContaContabil->active() &&
                         !lista->Q_ContaContabil->isEmpty() &&
                         lista->Q_ContaContabil->fieldByName(QStringLiteral("POSSUI_OBJETO_CUSTO")).asInteger() > 1;
    if (daConta)
        Pesquisa(SpeedButton2, DBEdit12, SqlPesquisaObjetoCusto(true), 2, 1, 1, true,
                 QStringLiteral("CODIGO_OBJETO_CUSTO"),
                 {{"codigo_conta_contabil",
                   lista->Q_ContaContabil->fieldByName(QStringLiteral("CODIGO_CONTA_CONTABIL")).value()}});
    else
        Pesquisa(SpeedButton2, DBEdit12, SqlPesquisaObjetoCusto(false), 2, 1, 1, true,
                 QStringLiteral("CODIGO_OBJETO_CUSTO"));
}

void TF_NotaEntradaDetalhe::SpeedButton4Click(QObject *)
{
    Pesquisa(SpeedButton4, DBEdit27, SqlPesquisaTransportadora(), 1, 2, 1, true,
             QStringLiteral("SEQUENCIAL_TRANSPORTADORA"));
}

void TF_NotaEntradaDetalhe::b_ordem_compraClick(QObject *)
{
    const QVariant fornecedor = Valor("CODIGO_FORNECEDOR");
    // An empty supplier or 0 offers the orders of all ranchers.
    if (preenchido(fornecedor) && fornecedor.toLongLong() != 0)
        Pesquisa(b_ordem_compra, DBEdit34, SqlPesquisaOrdemCompra(true), 1, 1, 1, false,
                 QStringLiteral("ID_ORDEM_COMPRA_GADO"), {{"codigo_fornecedor", fornecedor}});
    else
        Pesquisa(b_ordem_compra, DBEdit34, SqlPesquisaOrdemCompra(false), 1, 1, 1, false,
                 QStringLiteral("ID_ORDEM_COMPRA_GADO"));
}

// FormShow enables this button for new invoices only, and Pesquisa returns at once while it is
// disabled.
void TF_NotaEntradaDetalhe::b_moedaClick(QObject *)
{
    Pesquisa(b_moeda, DBEdit35, SqlPesquisaMoeda(), 2, 1, 1, false, QStringLiteral("CODIGO_INDICE"));
}

void TF_NotaEntradaDetalhe::SpeedButton28Click(QObject *)
{
    Pesquisa(SpeedButton28, DBEdit37, SqlPesquisaCondicaoPagamento(), 2, 1, 1, false,
             QStringLiteral("CODIGO_CONDICAO_PAGAMENTO"));
}

// The unit's statements, which the statement check prepares.
ZORVA_SQL_UNIT(
    {"SqlPesquisaEmpenho", [] { return TF_NotaEntradaDetalhe::SqlPesquisaEmpenho(false); }},
    {"SqlPesquisaEmpenho unified", [] { return TF_NotaEntradaDetalhe::SqlPesquisaEmpenho(true); }},
    {"SqlPesquisaObjetoCusto", [] { return TF_NotaEntradaDetalhe::SqlPesquisaObjetoCusto(false); }},
    {"SqlPesquisaObjetoCusto of the account", [] { return TF_NotaEntradaDetalhe::SqlPesquisaObjetoCusto(true); }},
    {"SqlPesquisaOrdemCompra", [] { return TF_NotaEntradaDetalhe::SqlPesquisaOrdemCompra(false); }},
    {"SqlPesquisaOrdemCompra of the supplier", [] { return TF_NotaEntradaDetalhe::SqlPesquisaOrdemCompra(true); }},
    {"kFormShow", kFormShow}, {"kFormShow2", kFormShow2}, {"kGerarTributacao", kGerarTributacao},
    {"kGerarTributacao2", kGerarTributacao2}, {"kDBEdit1Exit", kDBEdit1Exit}, {"kDBEdit28Exit", kDBEdit28Exit},
    {"kDBEdit25Exit", kDBEdit25Exit}, {"kDBEdit2Exit", kDBEdit2Exit}, {"kDBEdit11Exit", kDBEdit11Exit},
    {"kDBEdit11Exit2", kDBEdit11Exit2}, {"kDBEdit12Exit", kDBEdit12Exit}, {"kDBEdit27Exit", kDBEdit27Exit},
    {"kDBEdit34Exit", kDBEdit34Exit}, {"kDBEdit35Exit", kDBEdit35Exit}, {"kDBEdit37Exit", kDBEdit37Exit},
    {"SqlPesquisaFornecedor", &TF_NotaEntradaDetalhe::SqlPesquisaFornecedor},
    {"SqlPesquisaPropriedade", &TF_NotaEntradaDetalhe::SqlPesquisaPropriedade},
    {"SqlPesquisaCategoria", &TF_NotaEntradaDetalhe::SqlPesquisaCategoria},
    {"SqlPesquisaTransportadora", &TF_NotaEntradaDetalhe::SqlPesquisaTransportadora},
    {"SqlPesquisaMoeda", &TF_NotaEntradaDetalhe::SqlPesquisaMoeda},
    {"SqlPesquisaCondicaoPagamento", &TF_NotaEntradaDetalhe::SqlPesquisaCondicaoPagamento});
