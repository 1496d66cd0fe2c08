// The order detail's advances ("Adiantamentos"): the advances query with its totals and grid,
// adding, changing and deleting an advance through TF_OrdemCompraAdiantamento, the advance's
// payable title handed over to the payables ("Gera Título" / "Modifica Título"), and its receipt.
#include "Acertos.h"
#include "AdiantamentoOrdemCompra.h"
#include "ContasPagar.h"
#include "U_EdicaoRegistro.h"
#include "U_OrdemCompra.h"
#include "U_OrdemCompraAdiantamento.h"
#include "U_OrdemCompraDetalhe.h"
#include "U_ZORVA.h"
#include "controls/DBGrid.h"
#include "controls/DBText.h"
#include "controls/Menu.h"
#include "core/Errors.h"
#include "core/TextConstant.h"
#include "db/Componentes.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"
#include "db/Transaction.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

namespace {

// Q_Adiantamento: an advance whose bank is not registered is not listed.
constexpr platform::TextConstant kAdiantamento = uR"SQL(SELECT /*PRG# 3362*/ a.data_pagamento AS "Data Pagamento",
       a.valor AS "Valor", a.tipo AS "Tipo", a.favorecido AS "Favorecido", a.cnpj_cpf_favorecido,
       a.codigo_banco AS "Banco", b.nome AS "Nome Banco", a.agencia AS "Agência",
       a.conta_corrente AS "Conta Corrente",
       CASE WHEN a.deduz_acerto_final = 0 THEN 'Não' ELSE 'Sim' END AS "Deduzir", a.deduz_acerto_final,
       a.id_adiantamento_compra_gado, a.id_ordem_compra_gado, a.sequencial_especie_titulo, a.codigo_empenho,
       e.descricao AS descricao_empenho, a.sequencial_titulo_pagar, a.codigo_empresa_local,
       a.digito_conta_corrente, a.digito_agencia, emp.razao_social AS razao_social_empresa, a.tipo_conta,
       a.tipo_pessoa_favorecido
  FROM zorva_pec.adiantamento_compra_gado a
  JOIN zorva_fin.banco b ON b.codigo_banco = a.codigo_banco
  LEFT JOIN zorva_ger.empenho e ON e.codigo_empenho = a.codigo_empenho
  LEFT JOIN zorva_fis.empresa emp ON emp.codigo_empresa = a.codigo_empresa_local
 WHERE a.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
 ORDER BY a.data_pagamento, a.id_adiantamento_compra_gado)SQL";

constexpr platform::TextConstant kTotalAdiantamento = uR"SQL(SELECT /*PRG# 3362*/ sum(a.valor) AS "Valor Total",
       sum(a.valor) FILTER (WHERE a.deduz_acerto_final = 1) AS "TOTAL SIM"
  FROM zorva_pec.adiantamento_compra_gado a
 WHERE a.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO)SQL";

// Gives a new advance its default favoured party's tax number, taken from the order's rancher.
constexpr platform::TextConstant kCpfCnpjPecuarista = uR"SQL(SELECT /*PRG# 3362*/ e.cpf_cnpj
  FROM zorva_ven.entidade e
 WHERE e.codigo_entidade = :CODIGO_ENTIDADE)SQL";

constexpr platform::TextConstant kEspecieTitulo = uR"SQL(SELECT /*PRG# 3362*/ t.descricao, t.codigo_especie
  FROM zorva_fin.especie_titulo t
 WHERE t.sequencial_especie_titulo = :SEQUENCIAL_ESPECIE_TITULO)SQL";

// An entity may have several supplier rows; the lowest supplier code decides which registration is
// printed on the receipt.
constexpr platform::TextConstant kInscricaoPecuarista = uR"SQL(SELECT /*PRG# 3362*/ f.rg_inscricao
  FROM zorva_mat.fornecedor f
 WHERE f.id_entidade = :ID_ENTIDADE
 ORDER BY f.codigo_fornecedor
 LIMIT 1)SQL";

ZORVA_SQL_UNIT({"kAdiantamento", kAdiantamento}, {"kTotalAdiantamento", kTotalAdiantamento},
               {"kCpfCnpjPecuarista", kCpfCnpjPecuarista}, {"kEspecieTituloAdiantamento", kEspecieTitulo},
               {"kInscricaoPecuarista", kInscricaoPecuarista});

} // namespace

using namespace platform::controls;
using platform::db::Field;
using platform::db::Query;
namespace ui = platform::ui;
namespace adiantamento = adiantamento_ordem_compra;

namespace {

// Lets the advance's rules put a question to the user without knowing about windows.
// SpeedButton7Click passes one to VinculaTitulo.
struct PerguntasJanela : adiantamento::Perguntas {
    // Only an explicit Yes counts as consent; any other answer from the dialog means no.
    bool incluiContaCorrente() override
    {
        return ui::messageDlg(QStringLiteral("Deseja incluir no cadastro de contas correntes?"),
                              ui::MsgType::Confirmation, ui::mbYesNo) == ui::mrYes;
    }
};

QString texto(const Field &f)
{
    return f.isNull() ? QString() : f.asString();
}

} // namespace

// Creates the queries and sources at once but leaves the page's controls for later. Data can
// therefore be opened before the page exists, and code run by the query's events must cope with
// that, as AtualizaDicaTitulo does.
void TF_OrdemCompraDetalhe::LigaAdiantamentos()
{
    Q_Adiantamento = platform::db::novaConsulta(this, "Q_Adiantamento", kAdiantamento);
    // With cached updates, a posted row stays in the dataset and is not written straight to the
    // table.
    Q_Adiantamento->setCachedUpdates(true);
    DS_Adiantamento = platform::db::novaFonte(this, "DS_Adiantamento", Q_Adiantamento);
    Q_Total_Adiantamento = platform::db::novaConsulta(this, "Q_Total_Adiantamento", kTotalAdiantamento);
    DS_Total_Adiantamento = platform::db::novaFonte(this, "DS_Total_Adiantamento", Q_Total_Adiantamento);
    // The display format is applied after each open, when the query's fields are available.
    Q_Adiantamento->afterOpen = [this](platform::db::Dataset &) {
        Q_Adiantamento->fieldByName(QStringLiteral("Valor")).setDisplayFormat(QStringLiteral("##,###,##0.00"));
        AtualizaDicaTitulo();
    };
    // The title button's hint depends on the current advance, so it follows every move in the
    // grid.
    Q_Adiantamento->afterScroll = [this](platform::db::Dataset &) { AtualizaDicaTitulo(); };
    // Hooked to the dataset and not to a button, so an inserted row gets its defaults whichever
    // path started the insert.
    Q_Adiantamento->afterInsert = [this](platform::db::Dataset &) { NovoAdiantamento(); };
    Q_Total_Adiantamento->afterOpen = [this](platform::db::Dataset &) {
        for (const char *c : {"Valor Total", "TOTAL SIM"})
            Q_Total_Adiantamento->fieldByName(QString::fromLatin1(c)).setDisplayFormat(QStringLiteral("##,###,##0.00"));
    };
    // The page's components, made when it is first shown or used.
    PaginaAdiantamentos.whenBuilt([this] { MontaPaginaAdiantamentos(); });
}

// Builds the page into its tab, then wires the grid, buttons and popup menu. The grid's
// double-click, three buttons and the three menu entries all go through AdiantamentoClick, which
// tells them apart by sender.
void TF_OrdemCompraDetalhe::MontaPaginaAdiantamentos()
{
    // Empties the tab's existing layout before the page is added. takeAt(0) shifts the remaining
    // items down, so index 0 is taken until it returns null. Deleting a widget's layout item does
    // not delete the widget itself.
    if (QLayout *l = TabAdiantamentos->layout())
        while (QLayoutItem *i = l->takeAt(0))
            delete i;
    using namespace platform::ui::layout;
    // The member is taken as auto & so that the helper does not depend on how each button is
    // declared. The texts go through fromUtf8 because they contain accents.
    auto botao = [](auto &b, const char *nome, const char *texto, const char *dica) {
        return make(b, QString::fromLatin1(nome), text(QString::fromUtf8(texto)), textOnly(),
                    [dica](SpeedButton *w) { w->setToolTip(QString::fromUtf8(dica)); });
    };
    Column{Row{noMargins(), grow(make(DBGrid15, "DBGrid15")),
               Column{noMargins(),
                      botao(SpeedButton18, "SpeedButton18", "Incluir", "Inclui Adiantamento na Ordem de Compra"),
                      botao(SpeedButton19, "SpeedButton19", "Alterar", "Altera Adiantamento da Ordem de Compra"),
                      botao(SpeedButton20, "SpeedButton20", "Excluir", "Exclui Adiantamento da Ordem de Compra"),
                      space(12), botao(SpeedButton7, "SpeedButton7", "Título", "Gera Título"),
                      botao(SpeedButton8, "SpeedButton8", "Recibo", "Imprimir Recibo"), stretch()}},
           Row{noMargins(),
               make<QLabel>(QStringLiteral("Label_TotalAdiantado"), text(QStringLiteral("Total do Valor Adiantado:")),
                            bold()),
               make(DBText_TotalAdiantado, "DBText_TotalAdiantado", minWidth(110),
                    [this](DBText *t) { t->bind(DS_Total_Adiantamento, QStringLiteral("Valor Total")); }),
               space(24),
               make<QLabel>(QStringLiteral("Label_TotalDeduzir"),
                            text(QStringLiteral("Total a Deduzir do Acerto Final:")), bold()),
               make(DBText_TotalDeduzir, "DBText_TotalDeduzir", minWidth(110),
                    [this](DBText *t) { t->bind(DS_Total_Adiantamento, QStringLiteral("TOTAL SIM")); }),
               stretch()}}
        .appendTo(TabAdiantamentos);
    // Each entry is field, caption and width in pixels. The fields must match the aliases or
    // columns of kAdiantamento. Only the first entry spells out std::tuple; the list's element
    // type is deduced from it and the others convert to it.
    for (auto [campo, titulo, largura] : {std::tuple{"Data Pagamento", "Data", 80},
                                          {"Tipo", "Tipo", 95},
                                          {"Favorecido", "Favorecido", 220},
                                          {"Banco", "Banco", 50},
                                          {"Agência", "Agência", 60},
                                          {"Conta Corrente", "Conta Corrente", 100},
                                          {"Valor", "Valor", 95},
                                          {"Deduzir", "Deduzir", 55},
                                          {"SEQUENCIAL_TITULO_PAGAR", "Chave", 70}})
        DBGrid15->addColumn(QString::fromUtf8(campo), QString::fromUtf8(titulo), largura);
    DBGrid15->setDataSource(DS_Adiantamento);
    DBGrid15->setReadOnly(true);
    DBGrid15->onTitleClick = [this](DBGridColumn *c) { CliqueTitulo(c); };
    // A double-click passes the change button as sender and so behaves exactly like pressing
    // "Alterar".
    DBGrid15->onDblClick = [this](QObject *) { AdiantamentoClick(SpeedButton19); };
    for (SpeedButton *b : {SpeedButton18.get(), SpeedButton19.get(), SpeedButton20.get()})
        b->onClick = [this](QObject *s) { AdiantamentoClick(s); };
    SpeedButton7->onClick = [this](QObject *s) { SpeedButton7Click(s); };
    SpeedButton8->onClick = [this](QObject *s) { SpeedButton8Click(s); };
    auto *menu = new PopupMenu(this, QStringLiteral("PopupMenuAdiantamento"));
    // ExecutaAdiantamento compares the sender with these members, so each entry has to be stored
    // in its own one before it can be clicked.
    Adiciona2.slot() = menu->addItem(QStringLiteral("&Adiciona"), QStringLiteral("Adiciona2"));
    Modifica2.slot() = menu->addItem(QStringLiteral("&Modifica"), QStringLiteral("Modifica2"));
    Exclui2.slot() = menu->addItem(QStringLiteral("&Exclui"), QStringLiteral("Exclui2"));
    for (MenuItem *i : {Adiciona2.get(), Modifica2.get(), Exclui2.get()})
        i->onClick = [this](QObject *s) { AdiantamentoClick(s); };
    menu->attachTo(DBGrid15);
    // When the query was opened before the page was built, AtualizaDicaTitulo returned without
    // doing anything; this call makes up for it.
    if (Q_Adiantamento->active())
        AtualizaDicaTitulo();
}

// The dialog is made on first use and then kept, so later calls reuse the same one.
void TF_OrdemCompraDetalhe::CriaDialogoAdiantamento()
{
    if (!F_OrdemCompraAdiantamento)
        F_OrdemCompraAdiantamento = ui::create<TF_OrdemCompraAdiantamento>(this);
}

// Reloads the advances and their totals for the current order, then sets which buttons can be
// used. It does nothing until LigaAdiantamentos has created the queries.
void TF_OrdemCompraDetalhe::Ativa_Adiantamento()
{
    if (!Q_Adiantamento)
        return;
    // Without a list the order number is null. An SQL comparison with null matches no row, so the
    // grid comes up empty instead of keeping another order's advances.
    const QVariant ordem = Lista() ? Ordem().fieldByName(QStringLiteral("Número Ordem Compra")).value() : QVariant();
    // Both queries use the same parameter name. They are closed first so that reopening runs them
    // again with the new order.
    for (Query *q : {Q_Adiantamento, Q_Total_Adiantamento}) {
        q->close();
        q->paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setValue(ordem);
        q->open();
    }
    const QString situacao = Lista() ? Ordem().fieldByName(QStringLiteral("Situação")).asString() : QString();
    // RE and CA lock the advances in every case, AP only when the approval parameter is 1. For
    // example, an order in AP with the parameter at 0 can still be changed, while one in RE
    // cannot.
    const bool trava = (ParametroInt("APROVACAO_ORDEM_COMPRA") == 1 && situacao == QLatin1String("AP")) ||
                       situacao == QLatin1String("RE") || situacao == QLatin1String("CA");
    for (SpeedButton *b : {SpeedButton18.get(), SpeedButton19.get(), SpeedButton20.get()})
        b->setEnabled(!trava);
    // The title and the receipt act on an existing advance, so they depend on there being one and
    // not on the lock above.
    const bool temAdiantamentos = !Q_Adiantamento->isEmpty();
    SpeedButton7->setEnabled(temAdiantamentos);
    SpeedButton8->setEnabled(temAdiantamentos);
}

// The hint tells which of the two paths SpeedButton7Click will take, using the same null test on
// the title key.
void TF_OrdemCompraDetalhe::AtualizaDicaTitulo()
{
    // The query's events can fire before the page exists; there is no hint to set then, and
    // MontaPaginaAdiantamentos sets it later.
    if (!PaginaAdiantamentos.built())
        return;
    const bool semTitulo =
        Q_Adiantamento->isEmpty() || Q_Adiantamento->fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).isNull();
    SpeedButton7->setToolTip(semTitulo ? QStringLiteral("Gera Título") : QStringLiteral("Modifica Título"));
}

// Fills a freshly inserted advance: own key, order number, today's date, deduction on, the order's
// company and the rancher as the favoured party. These are starting values the dialog can change
// before the save.
void TF_OrdemCompraDetalhe::NovoAdiantamento()
{
    auto campo = [this](const char *nome) -> Field & { return Q_Adiantamento->fieldByName(QString::fromUtf8(nome)); };
    // The key is drawn when the row is inserted, not when it is saved, so an abandoned advance
    // still uses up a number.
    campo("ID_ADIANTAMENTO_COMPRA_GADO")
        .setValue(ProximoSequencial(QStringLiteral("ZORVA_PEC.SQ_ADIANTAMENTO_COMPRA_GADO")));
    campo("ID_ORDEM_COMPRA_GADO").setValue(Ordem().fieldByName(QStringLiteral("Número Ordem Compra")).value());
    // An invalid QTime next to a valid date gives midnight. The date comes from the workstation's
    // clock, not the server's.
    campo("Data Pagamento").setValue(QDateTime(QDate::currentDate(), QTime()));
    campo("DEDUZ_ACERTO_FINAL").setValue(1);
    const QVariant empresa = Ordem().fieldByName(QStringLiteral("Empresa")).value();
    campo("CODIGO_EMPRESA_LOCAL").setValue(empresa);
    campo("RAZAO_SOCIAL_EMPRESA")
        .setValue(BuscaValor(QStringLiteral("ZORVA_FIS.EMPRESA"), QStringLiteral("RAZAO_SOCIAL"),
                             QStringLiteral("CODIGO_EMPRESA"), empresa));
    campo("Favorecido").setValue(Ordem().fieldByName(QStringLiteral("Pecuarista")).value());
    campo("CNPJ_CPF_FAVORECIDO")
        .setValue(platform::db::selectValue(
            BaseDados(), kCpfCnpjPecuarista,
            {{"CODIGO_ENTIDADE", Ordem().fieldByName(QStringLiteral("Código Pecuarista")).value()}}));
    campo("TIPO_CONTA").setValue(1);
    campo("TIPO_PESSOA_FAVORECIDO").setValue(QStringLiteral("J"));
}

// Copies the current advance and what is needed from the order into a plain structure, so the save
// rules work without the dataset. It reads whichever row is current, so the dataset must stand on
// the right advance when it is called.
adiantamento_ordem_compra::Entrada TF_OrdemCompraDetalhe::EntradaAdiantamento(bool atualizaFornecedor,
                                                                              const QString &tipoFavorecido)
{
    auto campo = [this](const char *nome) -> Field & { return Q_Adiantamento->fieldByName(QString::fromUtf8(nome)); };
    adiantamento::Entrada e;
    adiantamento::Adiantamento &a = e.adiantamento;
    a.id = campo("ID_ADIANTAMENTO_COMPRA_GADO").asId();
    a.ordem = campo("ID_ORDEM_COMPRA_GADO").asId();
    a.dataPagamento = campo("Data Pagamento").asDateTime().date();
    // A null amount is not copied, so the structure keeps its own initial value and a missing
    // amount is not turned into a typed one.
    if (!campo("Valor").isNull())
        a.valor = campo("Valor").asCurrency();
    a.tipo = texto(campo("Tipo"));
    a.favorecido = texto(campo("Favorecido"));
    a.cnpjCpf = texto(campo("CNPJ_CPF_FAVORECIDO"));
    a.tipoPessoa = texto(campo("TIPO_PESSOA_FAVORECIDO"));
    // Bank, title kind, commitment, local company and title key are passed as variants so that a
    // null stays null and is not turned into 0.
    a.banco = campo("Banco").value();
    a.agencia = texto(campo("Agência"));
    a.digitoAgencia = texto(campo("DIGITO_AGENCIA"));
    a.conta = texto(campo("Conta Corrente"));
    a.digitoConta = texto(campo("DIGITO_CONTA_CORRENTE"));
    // A null account type counts as 1, the same default that NovoAdiantamento gives.
    a.tipoConta = campo("TIPO_CONTA").isNull() ? 1 : campo("TIPO_CONTA").asInteger();
    a.deduz = campo("DEDUZ_ACERTO_FINAL").asInteger() != 0;
    a.especieTitulo = campo("SEQUENCIAL_ESPECIE_TITULO").value();
    a.empenho = campo("CODIGO_EMPENHO").value();
    a.empresaLocal = campo("CODIGO_EMPRESA_LOCAL").value();
    a.tituloPagar = campo("SEQUENCIAL_TITULO_PAGAR").value();
    // The flag is set by ExecutaAdiantamento, according to whether the sender was one of the two
    // "add" controls.
    e.novo = m_adiantamentoNovo;
    e.pecuarista = Ordem().fieldByName(QStringLiteral("ID_ENTIDADE_PROPRIETARIO")).asId();
    e.empresa = Ordem().fieldByName(QStringLiteral("Empresa")).asInteger();
    e.atualizaFornecedor = atualizaFornecedor;
    e.tipoFavorecido = tipoFavorecido;
    return e;
}

// Forwards to the shared rule on this window's connection. A null entity is passed on as 0.
bool TF_OrdemCompraDetalhe::ValidaContaFavorecido(const QVariant &CodEntidade, const QVariant &Banco,
                                                  const QString &Agencia, const QString &Conta)
{
    return adiantamento::ContaFavorecidoAtiva(BaseDados(), CodEntidade.toLongLong(), Banco, Agencia, Conta);
}

// Runs the action and then reloads the advances and buttons, on success and on failure alike, so
// the grid shows what the database holds. The bare throw passes the original exception on
// unchanged.
void TF_OrdemCompraDetalhe::AdiantamentoClick(QObject *Sender)
{
    try {
        ExecutaAdiantamento(Sender);
    } catch (...) {
        Ativa_Adiantamento();
        throw;
    }
    Ativa_Adiantamento();
}

// Checks the order's situation and the lock, saves an order that is still new, and then hands the
// advances query to the dialog for adding, changing or deleting.
void TF_OrdemCompraDetalhe::ExecutaAdiantamento(QObject *Sender)
{
    if (!Lista() || !Lista()->VerificaSituacao(false))
        return;
    // Disabling the buttons does not stop the menu entries or the double-click, which also arrive
    // here. Ativa_Adiantamento sets the three buttons together, so testing one covers them all.
    if (!SpeedButton18->isEnabled())
        return;
    CriaDialogoAdiantamento();
    // An advance refers to its order by number, so an order still being inserted is saved first
    // and then put back into editing so that the user can go on.
    if (Ordem().state() == platform::db::DatasetState::Insert) {
        Grava();
        Altera();
    }
    m_adiantamentoNovo = Sender == SpeedButton18 || Sender == Adiciona2;
    if (m_adiantamentoNovo) {
        F_OrdemCompraAdiantamento->NovoRegistro(*Q_Adiantamento);
        return;
    }
    // Only adding works without an existing row; changing and deleting need a current advance.
    if (Q_Adiantamento->isEmpty())
        return;
    if (Sender == SpeedButton19 || Sender == Modifica2)
        F_OrdemCompraAdiantamento->AlteraRegistro(*Q_Adiantamento);
    else if (Sender == SpeedButton20 || Sender == Exclui2) {
        // The key is handed over before the deletion starts, while the row is still current and
        // can be read.
        F_OrdemCompraAdiantamento->IdExclusao =
            Q_Adiantamento->fieldByName(QStringLiteral("ID_ADIANTAMENTO_COMPRA_GADO")).asId();
        F_OrdemCompraAdiantamento->ExcluiRegistro(*Q_Adiantamento, true, 0);
    }
}

// Opens the advance's payable title when it has one. Otherwise it prepares a new title from the
// order and the advance, lets the payables create it, and writes the returned key back into the
// advance.
void TF_OrdemCompraDetalhe::SpeedButton7Click(QObject *)
{
    if (!Lista() || !Lista()->VerificaSituacao(false) || Q_Adiantamento->isEmpty())
        return;
    auto campo = [this](const char *nome) -> Field & { return Q_Adiantamento->fieldByName(QString::fromUtf8(nome)); };
    // An advance that already has a title goes to the payables for changing and stops there, so no
    // second title is created for it.
    if (!campo("SEQUENCIAL_TITULO_PAGAR").isNull()) {
        if (!contas_pagar::AlteraTituloPagar(this, campo("SEQUENCIAL_TITULO_PAGAR").asLargeInt(), false))
            ui::messageDlg(QStringLiteral("Usuário não possui direitos para alterar este vencimento !"),
                           ui::MsgType::Information, ui::mbOK);
        return;
    }
    const adiantamento::Fornecedor fornecedor = adiantamento::FornecedorDaEntidade(
        BaseDados(), Ordem().fieldByName(QStringLiteral("ID_ENTIDADE_PROPRIETARIO")).asId());
    const QVariant especie = campo("SEQUENCIAL_ESPECIE_TITULO").value();
    // Checked before the payables open, so a user without the right to this kind of title is
    // stopped before filling anything in.
    if (!adiantamento::EspeciePermitida(BaseDados(), especie, UsuarioBanco())) {
        ui::messageDlg(QStringLiteral("Espécie de Título não permitida para o usuário! Por favor, verifique!"),
                       ui::MsgType::Warning, ui::mbOK);
        return;
    }
    contas_pagar::NovoTitulo t;
    t.empresa = Ordem().fieldByName(QStringLiteral("Empresa")).asInteger();
    t.empresaLocal = campo("CODIGO_EMPRESA_LOCAL").asInteger();
    // A code of 0 means no supplier was found for the owner; the title then starts without one.
    if (fornecedor.codigo > 0) {
        t.fornecedor = fornecedor.codigo;
        t.razaoSocialFornecedor = fornecedor.razaoSocial;
    }
    t.emissao = DataHoraServidor();
    t.vencimento = campo("Data Pagamento").asDateTime().date();
    t.origem = QStringLiteral("A");
    t.valor = campo("Valor").asCurrency();
    // The title is numbered by the order, not by the advance, so several advances of one order
    // give titles with the same number.
    t.numero = Ordem().fieldByName(QStringLiteral("Número Ordem Compra")).asString();
    t.empenho = campo("CODIGO_EMPENHO").value();
    t.especie = especie;
    // When the kind is not found, the row tests false and the description and code keep their
    // initial values.
    if (const platform::db::Row k =
            platform::db::selectRow(BaseDados(), kEspecieTitulo, {{"SEQUENCIAL_ESPECIE_TITULO", especie}})) {
        t.descricaoEspecie = k[QStringLiteral("DESCRICAO")].asString();
        t.codigoEspecie = k[QStringLiteral("CODIGO_ESPECIE")].asString();
    }
    // The parameter comes from the list's own query when that is open and has a row; otherwise it
    // is read through ParametroInt.
    const int aprovacao = Lista()->Q_Parametros->active() && !Lista()->Q_Parametros->isEmpty()
                              ? Lista()->Q_Parametros->fieldByName(QStringLiteral("APROVACAO_ORDEM_COMPRA")).asInteger()
                              : ParametroInt("APROVACAO_ORDEM_COMPRA");
    // With approval in use (parameter 1) the title is passed as 0, not yet approved; with any
    // other value it is passed as 1.
    t.compraGadoAprovada = aprovacao == 1 ? 0 : 1;
    t.adiantamento = true;
    const QVariant chave = contas_pagar::NovoTituloPagar(this, t);
    // A null key means no title came back, so the advance is left untouched.
    if (chave.isNull())
        return;
    // The key into the advance, through the advance's save, in a transaction of its own.
    {
        // The entry is taken from the row that is still current, before anything reloads the
        // query. The supplier is not to be updated here, hence false and an empty kind of favoured
        // party.
        const adiantamento::Entrada e = EntradaAdiantamento(false, QString());
        PerguntasJanela perguntas;
        platform::db::Transaction transacao(BaseDados());
        const auto r = adiantamento::VinculaTitulo(BaseDados(), e, chave.toLongLong(), perguntas);
        // A refusal is shown to the user and leaves the block without reaching the commit, so the
        // key is not stored in the advance.
        if (const auto *recusa = std::get_if<adiantamento::Recusa>(&r)) {
            ui::messageDlg(adiantamento::Texto(*recusa), ui::MsgType::Warning, ui::mbOK);
            return;
        }
        transacao.commit();
    }
    // Reloading after the commit brings the new key into the grid's "Chave" column and changes the
    // button's hint to "Modifica Título".
    Ativa_Adiantamento();
}

// Gathers the receipt's data and opens it; nothing is saved. Only the amount comes from the
// current advance. The name, property, city and tax number are those of the order's rancher, not
// of the favoured party.
void TF_OrdemCompraDetalhe::SpeedButton8Click(QObject *)
{
    if (Q_Adiantamento->isEmpty())
        return;
    acertos::ReciboAdiantamento r;
    r.empresa = Ordem().fieldByName(QStringLiteral("Empresa")).asInteger();
    r.valor = Q_Adiantamento->fieldByName(QStringLiteral("Valor")).asCurrency();
    r.pecuarista = Ordem().fieldByName(QStringLiteral("Pecuarista")).asString();
    // A rancher without a supplier row gives a null value, which becomes an empty text on the
    // receipt.
    r.inscricao = platform::db::selectValue(
                      BaseDados(), kInscricaoPecuarista,
                      {{"ID_ENTIDADE", Ordem().fieldByName(QStringLiteral("ID_ENTIDADE_PROPRIETARIO")).value()}})
                      .toString();
    r.uf = Ordem().fieldByName(QStringLiteral("UF")).asString();
    r.propriedade = Ordem().fieldByName(QStringLiteral("Propriedade Rural")).asString();
    r.cidade = Ordem().fieldByName(QStringLiteral("Cidade")).asString();
    r.cpfCnpj = Ordem().fieldByName(QStringLiteral("CPF_CNPJ")).asString();
    // The receipt carries the day it is issued, which may differ from the advance's payment date.
    r.emissao = QDate::currentDate();
    AbreReciboAdiantamento(this, r);
}
