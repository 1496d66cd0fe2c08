// The situations of a purchase order and the moves between them: close, cancel, calculate and
// approve with their undos (each a routine of the order package, chosen by the situation the row
// has), the situation read back into the list's row, the state tool bar of the detail with its
// extra steps, the modification of an approved order, and the buttons and editing controls each
// situation allows.
#include "U_EdicaoRegistro.h"
#include "U_JustificativaOrdemCompraGado.h"
#include "U_LoginOrdemCompra.h"
#include "U_OrdemCompra.h"
#include "U_OrdemCompraDetalhe.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Negocio.h"
#include "Webhooks.API.OrdemCompraAnimais.h"
#include "controls/DBCheckBox.h"
#include "controls/DBDateEdit.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBRadioGroup.h"
#include "controls/DBText.h"
#include "controls/ToolBar.h"
#include "core/DateTime.h"
#include "core/Errors.h"
#include "core/TextConstant.h"
#include "core/TextExcerpt.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "db/Transaction.h"
#include "ui/UiSeam.h"

#include <QBoxLayout>
#include <QScopeGuard>

namespace {
// The unit's statements.
constexpr platform::TextConstant kMovimento =
    u"SELECT /*PRG# 3362*/ zorva_pec.pkg_ordem_compra_gado__%1(:ID_ORDEM_COMPRA_GADO%2)";
constexpr platform::TextConstant kFormas = u"SELECT /*PRG# 3362*/ count(*) AS formas, sum(porcentagem) AS soma\n"
                                           u"  FROM zorva_pec.forma_pagamento_ordem_compra\n"
                                           u" WHERE id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO";
constexpr platform::TextConstant kCancelar = uR"SQL(SELECT /*PRG# 3362*/
       CASE WHEN EXISTS (SELECT FROM zorva_pec.recebimento_gado r WHERE r.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO)
              OR EXISTS (SELECT FROM zorva_pec.nota_fiscal_produtor n WHERE n.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO)
            THEN 1 ELSE 0 END AS existe)SQL";
constexpr platform::TextConstant kLote = u"SELECT /*PRG# 3362*/ l.data_liberacao_fat\n"
                                         u"  FROM zorva_pec.lote_abate l\n"
                                         u" WHERE l.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO\n"
                                         u" ORDER BY l.numero_lote, l.id_lote_abate\n"
                                         u" LIMIT 1";
constexpr platform::TextConstant kPrecos = uR"SQL(SELECT /*PRG# 3362*/ count(*) AS completos
  FROM zorva_pec.lote_abate_preco p
  JOIN zorva_pec.lote_abate l ON l.id_lote_abate = p.id_lote_abate
 WHERE l.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
   AND p.valor_unitario IS NOT NULL
   AND p.id_especie_gado_nota IS NOT NULL
   AND p.especie_pauta IS NOT NULL
   AND p.desconto IS NOT NULL
   AND p.peso_liquido IS NOT NULL)SQL";
constexpr platform::TextConstant kAcertos =
    uR"SQL(SELECT /*PRG# 3362*/ a.encerrado, max(n.sequencial_nota_entrada) AS sequencial
  FROM zorva_pec.acerto a
  JOIN zorva_pec.acerto_nota_fiscal n ON n.id_acerto = a.id_acerto
 WHERE a.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
 GROUP BY a.encerrado
 ORDER BY max(n.sequencial_nota_entrada))SQL";
constexpr platform::TextConstant kRecebimento = u"SELECT /*PRG# 3362*/ count(*) AS recebimentos\n"
                                                u"  FROM zorva_pec.recebimento_gado\n"
                                                u" WHERE id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO";
constexpr platform::TextConstant kHabilitaModificacao =
    u"SELECT /*PRG# 3362*/ zorva_pec.pkg_ordem_compra_gado__gera_log_modificao_oc(\n"
    u"         :ID_ORDEM_COMPRA_GADO)";
} // namespace

using namespace platform::controls;
using platform::db::Query;
namespace ui = platform::ui;

namespace {

QString campoTexto(Query &q, const char *nome)
{
    return q.fieldByName(QString::fromUtf8(nome)).asString();
}

bool Pergunta(const char *texto)
{
    return ui::messageDlg(QString::fromUtf8(texto), ui::MsgType::Confirmation, ui::mbYesNo) == ui::mrYes;
}

// Shows the refusal and ends the action silently.
[[noreturn]] void Recusa(const QString &texto, ui::MsgType tipo)
{
    ui::messageDlg(texto, tipo, ui::mbOK);
    throw platform::Abort();
}

// Runs a move of the order package on the order (and, for the calculation, its company).
void ExecutaMovimento(const char *rotina, const QVariant &ordem, const QVariant &empresa = {})
{
    Query q(nullptr);
    const bool comEmpresa = empresa.isValid();
    q.setSql(QString(kMovimento)
                 .arg(QString::fromLatin1(rotina), comEmpresa ? QStringLiteral(", :CODIGO_EMPRESA") : QString()));
    q.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setValue(ordem);
    if (comEmpresa)
        q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(empresa);
    q.open();
    q.close();
}

QVariant NumeroOrdem(Query &M_Table)
{
    return M_Table.fieldByName(QStringLiteral("Número Ordem Compra")).value();
}

void Estado(SpeedButton *b, bool on, QStyle::StandardPixmap glyph, const char *hint)
{
    b->setEnabled(on);
    b->setGlyph(glyph);
    b->setToolTip(QString::fromUtf8(hint));
}

} // namespace

// ---- the state tool bar -----------------------------------------------------------------------

void TF_OrdemCompraDetalhe::CriaBarraEstados()
{
    ToolBar2 = new ToolBar(ClientArea, QStringLiteral("ToolBar2"));
    ToolBar2->setButtonSize(QSize(86, 26));
    SpeedButton25 = ToolBar2->addButton(QStringLiteral("&Fechar"), QStringLiteral("SpeedButton25"));
    SpeedButton28 = ToolBar2->addButton(QStringLiteral("&Cancelar"), QStringLiteral("SpeedButton28"));
    SpeedButton38 = ToolBar2->addButton(QStringLiteral("A&provar"), QStringLiteral("SpeedButton38"));
    btnModificar = ToolBar2->addButton(QStringLiteral("&Modificar"), QStringLiteral("btnModificar"),
                                       QStringLiteral("Aprova Ordem de Compra"));
    btnCalcularAcerto_OLD =
        ToolBar2->addButton(QStringLiteral("C&alcular Acerto"), QStringLiteral("btnCalcularAcerto_OLD"));
    for (SpeedButton *b : {SpeedButton25, SpeedButton28, SpeedButton38, btnModificar}) {
        b->setEnabled(false);
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    btnCalcularAcerto_OLD->setEnabled(false);
    btnCalcularAcerto_OLD->setVisible(false);
    // A row of its own below the lower header.
    if (auto *coluna = qobject_cast<QBoxLayout *>(ClientArea->layout()))
        coluna->addWidget(ToolBar2, 0, Qt::AlignLeft);
    SpeedButton25->onClick = [this](QObject *s) { SpeedButton25Click(s); };
    SpeedButton28->onClick = [this](QObject *s) { SpeedButton28Click(s); };
    SpeedButton38->onClick = [this](QObject *s) { SpeedButton38Click(s); };
    btnModificar->onClick = [this](QObject *s) { btnModificarClick(s); };
}

QWidget *TF_OrdemCompraDetalhe::Controle(const char *nome) const
{
    return findChild<QWidget *>(QString::fromLatin1(nome));
}

// ---- the row's situation ----------------------------------------------------------------------

void TF_OrdemCompraDetalhe::GravaNaLinha(const std::function<void()> &altera)
{
    Query &ordem = Ordem();
    if (!EmEdicao(&ordem))
        ordem.edit();
    v_atualizando_situacao = true;
    auto limpa = qScopeGuard([this] { v_atualizando_situacao = false; });
    altera();
    AplicaEmTransacao(
        ordem, [&ordem] { ordem.post(); }, {}, false, [&ordem] { ordem.edit(); });
    ordem.edit();
}

void TF_OrdemCompraDetalhe::AtualizaSituacao()
{
    GravaNaLinha([this] { Ordem().fieldByName(QStringLiteral("Situação")).setValue(situacao_ordem_compra()); });
}

// ---- the moves ---------------------------------------------------------------------------------

bool TF_OrdemCompraDetalhe::ValidaNumeroMonitoramentoTac()
{
    if (ParametroCompraInt("UTILIZA_INTEGRACAO_NICEPLANET") != 1 ||
        ParametroCompraInt("OBRIGAT_NUMERO_MONITORAMENTO") != 1)
        return true;
    DBEdit *edit = nullptr;
    for (DBEdit *e : findChildren<DBEdit *>())
        if (e->dataField().compare(QStringLiteral("NUMERO_MONITORAMENTO_TAC"), Qt::CaseInsensitive) == 0)
            edit = e;
    const QString numero =
        edit ? edit->text() : Ordem().fieldByName(QStringLiteral("NUMERO_MONITORAMENTO_TAC")).asString();
    if (!numero.trimmed().isEmpty())
        return true;
    ui::messageDlg(QStringLiteral("Atenção! É necessário informar o campo \"Nº. Monitoramento TAC\" "),
                   ui::MsgType::Warning, ui::mbOK);
    if (edit && PodeReceberFoco(edit))
        edit->setFocus();
    return false;
}

bool TF_OrdemCompraDetalhe::Fechar(Query &M_Table)
{
    const QVariant ordem = NumeroOrdem(M_Table);
    if (campoTexto(M_Table, "Situação") == QLatin1String("FE")) {
        if (!Pergunta("Deseja desfazer o fechamento?"))
            return false;
        ExecutaMovimento("desfazer_fechar", ordem);
        AtualizaSituacao();
        return true;
    }
    if (!Pergunta("Deseja fechar a ordem selecionada?"))
        return false;
    // The percentages as stored, added and compared exactly.
    Query formas(this);
    formas.setSql(kFormas);
    formas.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setValue(ordem);
    formas.open();
    if (formas.fieldByName(QStringLiteral("FORMAS")).asInteger() == 0)
        Recusa(QStringLiteral("É necessário cadastrar as Formas de Pagamento! "), ui::MsgType::Error);
    const platform::Currency soma = formas.fieldByName(QStringLiteral("SOMA")).asCurrency();
    if (soma < platform::Currency(100))
        Recusa(QStringLiteral("A soma dos Percentuais das Formas de Pagamento não atingiu 100%! "), ui::MsgType::Error);
    if (soma > platform::Currency(100))
        Recusa(QStringLiteral("A soma dos Percentuais das Formas de Pagamento ultrapassou 100%! "), ui::MsgType::Error);
    if (!ValidaNumeroMonitoramentoTac())
        throw platform::Abort();
    ExecutaMovimento("fechar", ordem);
    AtualizaSituacao();
    return true;
}

bool TF_OrdemCompraDetalhe::Cancelar(Query &M_Table)
{
    const QVariant ordem = NumeroOrdem(M_Table);
    if (campoTexto(M_Table, "Situação") == QLatin1String("CA")) {
        if (!Pergunta("Deseja desfazer o cancelamento?"))
            return false;
        ExecutaMovimento("desfazer_cancelar", ordem);
        AtualizaSituacao();
        return true;
    }
    Query q(this);
    q.setSql(kCancelar);
    q.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setValue(ordem);
    q.open();
    if (q.fieldByName(QStringLiteral("EXISTE")).asInteger() == 1)
        Recusa(QStringLiteral("Atenção! Existe Recebimento Gado e/ou Nota Fiscal do Produtor lançados para esta Ordem "
                              "de Compra,antes de Cancelar a Ordem de Compra é necessário que o Recebimento e/ou "
                              "Notas Fiscais sejam excluídos!"),
               ui::MsgType::Information);
    if (!Pergunta("Deseja cancelar a ordem selecionada?"))
        return false;
    {
        // The reason is part of the cancellation: its save does not run the order's checks.
        if (!EmEdicao(&M_Table))
            M_Table.edit();
        v_atualizando_situacao = true;
        auto limpa = qScopeGuard([this] {
            v_atualizando_situacao = false;
            delete F_JustificativaOrdemCompraGado;
            F_JustificativaOrdemCompraGado = nullptr;
        });
        delete F_JustificativaOrdemCompraGado;
        F_JustificativaOrdemCompraGado = ui::create<TF_JustificativaOrdemCompraGado>(this);
        F_JustificativaOrdemCompraGado->showModal();
    }
    ExecutaMovimento("cancelar", ordem);
    AtualizaSituacao();
    return true;
}

bool TF_OrdemCompraDetalhe::Calcular(Query &M_Table)
{
    const QVariant ordem = NumeroOrdem(M_Table);
    if (campoTexto(M_Table, "Situação") == QLatin1String("AC")) {
        if (!Pergunta("Deseja desfazer o calculo de acerto?"))
            return false;
        ExecutaMovimento("desfazer_calcular", ordem);
    } else {
        if (!Pergunta("Deseja calcular a ordem selecionada?"))
            return false;
        ExecutaMovimento("calcular", ordem, M_Table.fieldByName(QStringLiteral("Empresa")).value());
    }
    AtualizaSituacao();
    return true;
}

bool TF_OrdemCompraDetalhe::Aprovar(Query &M_Table)
{
    const QVariant ordem = NumeroOrdem(M_Table);
    const QString numero = QString::number(qint64(ordem.toDouble()));
    const bool desfaz = campoTexto(M_Table, "Situação") == QLatin1String("AP");
    if (!Pergunta(desfaz ? "Deseja desfazer aprovação?" : "Deseja aprovar a ordem selecionada?"))
        return false;
    try {
        platform::db::Transaction t(M_Table.database());
        ExecutaMovimento(desfaz ? "desfazer_aprovar" : "aprovar", ordem);
        AtualizaSituacao();
        EnviaWebhookOrdemCompraAnimais(numero, desfaz ? QStringLiteral("D") : QStringLiteral("I"));
        t.commit();
    } catch (...) {
        // The move was undone: the row shows the situation stored again, not the one undone.
        try {
            AtualizaSituacao();
        } catch (const std::exception &) {
        }
        throw;
    }
    return true;
}

void TF_OrdemCompraDetalhe::EnviaWebhookOrdemCompraAnimais(const QString &AId_OrdemCompraAnimais,
                                                           const QString &AOperacao)
{
    if (!RecursoIntegracaoAtivo(QStringLiteral("MorlentaWebhooks"), QStringLiteral("OrdemCompraAnimais")))
        return;
    try {
        OrdemCompraAnimais = new TOrdemCompraAnimais(this);
        auto libera = qScopeGuard([] {
            delete OrdemCompraAnimais;
            OrdemCompraAnimais = nullptr;
        });
        const QString resultado =
            OrdemCompraAnimais->Post_OrdemCompraAnimais(AId_OrdemCompraAnimais, AOperacao, QStringLiteral("N"));
        if (resultado != QLatin1String("OK"))
            throw platform::Exception(resultado);
    } catch (const std::exception &e) {
        const QString texto = dynamic_cast<const platform::Exception *>(&e)
                                  ? static_cast<const platform::Exception &>(e).message()
                                  : QString::fromUtf8(e.what());
        // the whole reply is in the integration log; the clerk reads its beginning
        throw platform::Exception(QStringLiteral("Erro ao comunicar com o WebHooks \r") +
                                  platform::excerptForMessage(texto));
    }
}

// ---- the header and the buttons ----------------------------------------------------------------

void TF_OrdemCompraDetalhe::HabilitaCabecalho(bool habilita)
{
    if (ParametroInt("APROVACAO_ORDEM_COMPRA") == 1)
        ChavesDeLeitura(habilita);
}

bool TF_OrdemCompraDetalhe::LoteDaOrdemLiberado(const QVariant &ordem)
{
    Query lote(this);
    lote.setSql(kLote);
    lote.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setValue(ordem);
    lote.open();
    return !lote.isEmpty() && !lote.fieldByName(QStringLiteral("DATA_LIBERACAO_FAT")).isNull();
}

void TF_OrdemCompraDetalhe::HabilitaTabelaDescontoPorDireito()
{
    const bool direito = Q_Funcionario->active() && !Q_Funcionario->isEmpty() &&
                         Q_Funcionario->fieldByName(QStringLiteral("ALTERA_TAB_DESCONTO_GADO")).asInteger() == 1;
    const bool habilita =
        direito && !LoteDaOrdemLiberado(Ordem().fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).value());
    for (QWidget *w : {Controle("btnIncluirTabelaDesconto"), Controle("btnAlterarTabelaDesconto")})
        if (w)
            w->setEnabled(habilita);
}

void TF_OrdemCompraDetalhe::AtivaBotoes()
{
    AtivaBotoes(Ordem());
}

void TF_OrdemCompraDetalhe::AtivaBotoes(Query &M_Table)
{
    AtivaMonitoramento();
    const QString s = campoTexto(M_Table, "Situação");
    const QVariant ordem = M_Table.fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).value();
    const platform::db::Field &modifica = M_Table.fieldByName(QStringLiteral("ID_MODIFICA_OC"));
    const bool funcionario = Q_Funcionario->active() && !Q_Funcionario->isEmpty();
    auto direito = [&](const char *coluna) {
        return funcionario && Q_Funcionario->fieldByName(QString::fromLatin1(coluna)).asInteger() == 1;
    };
    const bool cancela = direito("CANCELAR_ORDEM_COMPRA_GADO");
    const bool desconto = direito("ALTERA_TAB_DESCONTO_GADO");
    const bool aprova = ParametroInt("APROVACAO_ORDEM_COMPRA") == 1 && Lista() && Lista()->TemPermissaoAprovacao();
    constexpr auto fechar = TF_OrdemCompra::ImageFechar, cancelar = TF_OrdemCompra::ImageCancelar,
                   aprovar = TF_OrdemCompra::ImageAprovar, retorna = TF_OrdemCompra::ImageRetorna;
    const char *const hFecha = "Fecha Ordem Compra", *const hCancela = "Cancela Aprovação",
                      *const hAprova = "Aprova Ordem Compra";

    auto habilita = [](std::initializer_list<QWidget *> ws, bool on) {
        for (QWidget *w : ws)
            if (w)
                w->setEnabled(on);
    };
    QWidget *incluiDesconto = Controle("btnIncluirTabelaDesconto");
    QWidget *alteraDesconto = Controle("btnAlterarTabelaDesconto");
    auto descontos = [&](bool on) { habilita({incluiDesconto, alteraDesconto}, on); };
    auto itens = [&](bool on) {
        habilita({btnIncluiItem, btnAlteraItem, btnExcluiItem, btnAlteraPrecoNegociado}, on);
        ColunaValorNegociado(on);
    };
    auto formas = [&](bool on) {
        habilita({btnIncluiFormaPagamento, btnExcluiFormaPagamento}, on);
        DBGrid_FormaPagamento->setReadOnly(!on);
    };

    // Block 1: by the situation (an FE order whose modification number is 0 keeps them).
    const bool emModificacao = !modifica.isNull() && modifica.asFloat() > 0;
    if (s == QLatin1String("PE")) {
        Estado(SpeedButton25, true, fechar, hFecha);
        Estado(SpeedButton28, true, cancelar, hCancela);
        Estado(SpeedButton38, false, aprovar, hAprova);
        descontos(true);
        CB_MercadoFuturo->setEnabled(true);
        formas(true);
        itens(true);
    } else if (s == QLatin1String("FE") && modifica.isNull()) {
        Estado(SpeedButton25, true, retorna, "Desfazer fechamento");
        Estado(SpeedButton28, cancela, cancelar, hCancela);
        Estado(SpeedButton38, aprova, aprovar, hAprova);
        btnModificar->setEnabled(false);
        descontos(desconto);
        CB_MercadoFuturo->setEnabled(false);
    } else if (s == QLatin1String("CA")) {
        Estado(SpeedButton25, false, fechar, hFecha);
        Estado(SpeedButton28, true, retorna, "Desfazer cancelamento");
        Estado(SpeedButton38, false, aprovar, hAprova);
        btnModificar->setEnabled(false);
        descontos(true);
        CB_MercadoFuturo->setEnabled(false);
    } else if (s == QLatin1String("AC")) {
        Estado(SpeedButton25, false, fechar, hFecha);
        Estado(SpeedButton28, false, cancelar, hCancela);
        Estado(SpeedButton38, false, aprovar, hAprova);
        btnModificar->setEnabled(false);
        descontos(true);
        CB_MercadoFuturo->setEnabled(false);
    } else if (s == QLatin1String("FE") && emModificacao) {
        Estado(SpeedButton25, false, fechar, "Desfazer fechamento");
        Estado(SpeedButton28, cancela, cancelar, hCancela);
        Estado(SpeedButton38, aprova, aprovar, hAprova);
        btnModificar->setEnabled(false);
        itens(true);
        habilita({btnIncluiFormaPagamento, btnExcluiFormaPagamento}, true);
        descontos(desconto);
        CB_MercadoFuturo->setEnabled(false);
    } else if (s == QLatin1String("AP")) {
        Estado(SpeedButton25, false, fechar, hFecha);
        Estado(SpeedButton28, cancela, cancelar, hCancela);
        Estado(SpeedButton38, aprova, retorna, "Desfazer aprovação");
        btnModificar->setEnabled(true);
        descontos(desconto);
        CB_MercadoFuturo->setEnabled(false);
    } else if (s == QLatin1String("RE")) {
        Estado(SpeedButton25, false, fechar, hFecha);
        Estado(SpeedButton28, false, cancelar, hCancela);
        Estado(SpeedButton38, false, aprovar, hAprova);
        btnModificar->setEnabled(true);
        btnIncluiItem->setEnabled(habilitaBotaoInclui());
        ColunaValorNegociado(false);
        btnAlteraPrecoNegociado->setEnabled(false);
        habilita({btnAlteraItem, btnExcluiItem}, true);
        descontos(desconto);
        CB_MercadoFuturo->setEnabled(false);
    }

    // Block 2: an approved, received or closed order under order approval.
    if (ParametroInt("APROVACAO_ORDEM_COMPRA") == 1 &&
        (s == QLatin1String("AP") || s == QLatin1String("RE") || s == QLatin1String("FE"))) {
        btnIncluiItem->setEnabled(habilitaBotaoInclui());
        ColunaValorNegociado(false);
        habilita({btnAlteraPrecoNegociado, btnAlteraItem, btnExcluiItem}, false);
        ChavesDeLeitura(false);
        if (s == QLatin1String("RE") || s == QLatin1String("AP"))
            formas(false);
        habilita({DBDateEdit_Embarque, DBDateEdit_Abate}, false);
        DBGrid_FormaPagamento->setReadOnly(true);
        const bool bloqueia = ParametroInt("BLOQ_NEGOCIACAO_OC_APROVADA") == 1;
        habilita({RG_TipoAbate, CB_PesarBalanca, RG_Negociacao, DBEdit_Moeda, btnMoeda}, !bloqueia);
        if (bloqueia) {
            habilita({DBDateEdit_Embarque, DBDateEdit_Abate}, true);
            formas(false);
        } else {
            formas(true);
        }
    }

    // Block 3: a lot released to billing closes the discount table.
    AbreLotes();
    if (LoteDaOrdemLiberado(ordem))
        descontos(false);

    // Block 4: the settlement button, when the company bills from its orders.
    QWidget *acerto = Controle("btnAcerto");
    if (gera_faturamento_ordem_compra != 1 || !acerto)
        return;
    Query precos(this);
    precos.setSql(kPrecos);
    precos.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setValue(ordem);
    precos.open();
    if (precos.fieldByName(QStringLiteral("COMPLETOS")).asInteger() == 0) {
        acerto->setEnabled(false);
        return;
    }
    Query acertos(this);
    acertos.setSql(kAcertos);
    acertos.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setValue(ordem);
    acertos.open();
    if (acertos.isEmpty()) {
        acerto->setEnabled(false);
        return;
    }
    if (s != QLatin1String("AC"))
        return;
    const bool semNota = acertos.fieldByName(QStringLiteral("SEQUENCIAL")).isNull();
    if (semNota || acertos.fieldByName(QStringLiteral("ENCERRADO")).asInteger() == 1)
        acerto->setEnabled(true);
}

// ---- the tool bar's buttons --------------------------------------------------------------------

void TF_OrdemCompraDetalhe::SpeedButton25Click(QObject *)
{
    Query &ordem = Ordem();
    // 1. What is being typed is saved first (a payment row writes itself when posted).
    if (Q_FormaPagamento && Q_FormaPagamento->active() && EmEdicao(Q_FormaPagamento))
        Q_FormaPagamento->post();
    if (OrdemEmEdicao() && !NO_Update) {
        Grava();
        Altera();
    }
    TF_OrdemCompra *lista = Lista();
    // 2.-4.
    if (campoTexto(ordem, "Situação") == QLatin1String("FE") && lista && !lista->ValidaPlanejamentos())
        return;
    if (lista)
        lista->validaFormaPagamento(NumeroOrdem(ordem).toDouble());
    PostaPendentes();
    // 5.
    if (!Fechar(ordem)) {
        AplicaAlcadaCompra();
        return;
    }
    const bool mercadoFuturo = ParametroCompraInt("ACEITE_NEGOCIACAO_FUTURA") == 1 &&
                               ordem.fieldByName(QStringLiteral("NEGOCIACAO_MERCADO_FUTURO")).asInteger() == 1;
    if (campoTexto(ordem, "Situação") == QLatin1String("PE")) {
        // 6. The close was undone.
        GravaNaLinha([&] {
            ordem.fieldByName(QStringLiteral("Situação")).setValue(QStringLiteral("PE"));
            ordem.fieldByName(QStringLiteral("Descrição Situação")).setValue(QStringLiteral("Pendente"));
            ordem.fieldByName(QStringLiteral("DATA_FECHAMENTO")).clear();
            ordem.fieldByName(QStringLiteral("USUARIO_FECHAMENTO")).clear();
            if (mercadoFuturo) {
                ordem.fieldByName(QStringLiteral("SITUACAO_NEGOCIACAO_M_FUTURO")).setValue(QStringLiteral("P"));
                ordem.fieldByName(QStringLiteral("DESCR_SIT_NEGOCIACAO_M_FUTURO")).setValue(QStringLiteral("Pendente"));
                ordem.fieldByName(QStringLiteral("RESPOSTA_NEGOCIACAO_M_FUTURO")).clear();
                ordem.fieldByName(QStringLiteral("JUSTIFICA_RECUSA_NEGOCIACAO")).clear();
            }
        });
        SituacaoDaOrdem(QStringLiteral("Pendente"));
        AtivaBotoes();
        HabilitaCabecalho(true);
        AplicaAlcadaCompra();
        return;
    }
    // 7. Closed: the list's closing operations (the order stays closed when they refuse).
    if (lista && lista->validarParametrizacaoAprovacaoPrecoAcimaTabela()) {
        v_atualizando_situacao = true;
        auto limpa = qScopeGuard([this] { v_atualizando_situacao = false; });
        lista->fecharOrdemCompraGado();
        lista->gerarAnexoParaAprovacao();
        if (mercadoFuturo)
            lista->gravaPDFOrdemCompra(NumeroOrdem(ordem).toDouble());
        SituacaoDaOrdem(campoTexto(ordem, "Descrição Situação"));
        AtivaBotoes();
        HabilitaCabecalho(false);
        AplicaAlcadaCompra();
    }
}

void TF_OrdemCompraDetalhe::SpeedButton28Click(QObject *)
{
    auto alcada = qScopeGuard([this] { AplicaAlcadaCompra(); });
    if (OrdemEmEdicao() && !NO_Update) {
        Grava();
        Altera();
    }
    if (Cancelar(Ordem())) {
        SituacaoDaOrdem(campoTexto(Ordem(), "Situação") == QLatin1String("CA") ? QStringLiteral("Cancelado")
                                                                               : QStringLiteral("Pendente"));
        AtivaBotoes();
    }
}

bool TF_OrdemCompraDetalhe::ConfirmaLoginUsuarioSessao(QWidget *owner)
{
    QString usuario;
    const bool conectou = TF_LoginOrdemCompra::Confirma(owner, &usuario);
    // Another user's password proves nothing about the right of the user at this workstation.
    if (!conectou || usuario.trimmed().compare(UsuarioBanco().trimmed(), Qt::CaseInsensitive) != 0) {
        ui::messageDlg(QStringLiteral("Usuário e Senha não conferem!"), ui::MsgType::Warning, ui::mbOK);
        return false;
    }
    return true;
}

void TF_OrdemCompraDetalhe::SpeedButton38Click(QObject *)
{
    TF_OrdemCompra *lista = Lista();
    // 1.-2.
    if (!ConfirmaLoginUsuarioSessao(this))
        return;
    if (!lista || !lista->TemPermissaoAprovacao()) {
        ui::messageDlg(QStringLiteral("Usuário sem permissão para esta operação!"), ui::MsgType::Warning, ui::mbOK);
        return;
    }
    // 3.
    Query &ordem = Ordem();
    if (Aprovar(ordem)) {
        const double numero = NumeroOrdem(ordem).toDouble();
        if (situacao_ordem_compra() != QLatin1String("FE")) {
            GravaNaLinha([&] {
                ordem.fieldByName(QStringLiteral("Situação")).setValue(QStringLiteral("AP"));
                ordem.fieldByName(QStringLiteral("Descrição Situação")).setValue(QStringLiteral("Aprovada"));
            });
            lista->InsereLog(numero, QStringLiteral("AP"));
            SituacaoDaOrdem(QStringLiteral("Aprovada"));
        } else {
            GravaNaLinha([&] {
                ordem.fieldByName(QStringLiteral("Situação")).setValue(QStringLiteral("FE"));
                ordem.fieldByName(QStringLiteral("Descrição Situação")).setValue(QStringLiteral("Fechada"));
                ordem.fieldByName(QStringLiteral("DATA_FECHAMENTO"))
                    .setValue(platform::makeDateTime(DataHoraServidor().date()));
                ordem.fieldByName(QStringLiteral("USUARIO_FECHAMENTO")).setValue(UsuarioBanco());
            });
            lista->InsereLog(numero, QStringLiteral("CA"));
            SituacaoDaOrdem(QStringLiteral("Fechada"));
        }
        AtivaBotoes();
    }
    // 4.
    TravasAprovacao();
}

void TF_OrdemCompraDetalhe::TravasAprovacao()
{
    if (ParametroInt("APROVACAO_ORDEM_COMPRA") != 1)
        return;
    const QString s = campoTexto(Ordem(), "Situação");
    const bool travada = s == QLatin1String("AP") || s == QLatin1String("RE") || s == QLatin1String("FE");
    btnIncluiItem->setEnabled(travada ? habilitaBotaoInclui() : true);
    ColunaValorNegociado(!travada);
    for (QWidget *w : std::initializer_list<QWidget *>{btnAlteraPrecoNegociado, btnAlteraItem, btnExcluiItem})
        w->setEnabled(!travada);
    ChavesDeLeitura(!travada);
    if (travada && ((LoteComAcertoEncerrado() && s == QLatin1String("RE")) || s == QLatin1String("AP"))) {
        btnIncluiFormaPagamento->setEnabled(false);
        btnExcluiFormaPagamento->setEnabled(false);
    }
    DBDateEdit_Embarque->setEnabled(!travada);
    DBDateEdit_Abate->setEnabled(!travada);
    DBGrid_FormaPagamento->setReadOnly(true);
}

void TF_OrdemCompraDetalhe::btnModificarClick(QObject *)
{
    Query &ordem = Ordem();
    if (OrdemEmEdicao() && !NO_Update) {
        Grava();
        Altera();
    }
    Query recebimento(this);
    recebimento.setSql(kRecebimento);
    recebimento.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setValue(NumeroOrdem(ordem));
    recebimento.open();
    if (recebimento.fieldByName(QStringLiteral("RECEBIMENTOS")).asInteger() > 0) {
        ui::messageBox(QStringLiteral("Operação não permitida. A ordem de compra já possui recebimento, exclua o "
                                      "recebimento para modificar!"),
                       windowTitle(), ui::MB_OK | ui::MB_ICONERROR);
        return;
    }
    if (!ValidaAlteracaoValorNegociado())
        return;
    HabilitaModificacao();
}

void TF_OrdemCompraDetalhe::HabilitaModificacao()
{
    Query &ordem = Ordem();
    try {
        platform::db::Transaction t(ordem.database());
        const QVariant numero = NumeroOrdem(ordem);
        Query q(this);
        q.setSql(kHabilitaModificacao);
        q.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setValue(numero);
        q.open();
        q.close();
        const QVariant modifica =
            BuscaValor(QStringLiteral("ZORVA_PEC.ORDEM_COMPRA_GADO"), QStringLiteral("ID_MODIFICA_OC"),
                       QStringLiteral("ID_ORDEM_COMPRA_GADO"), QString::number(qint64(numero.toDouble())));
        const bool aprovada = campoTexto(ordem, "Situação") == QLatin1String("AP");
        GravaNaLinha([&] {
            ordem.fieldByName(QStringLiteral("ID_MODIFICA_OC")).setValue(modifica);
            if (!aprovada)
                return;
            ordem.fieldByName(QStringLiteral("Situação")).setValue(QStringLiteral("FE"));
            ordem.fieldByName(QStringLiteral("Descrição Situação")).setValue(QStringLiteral("Fechada"));
            ordem.fieldByName(QStringLiteral("DATA_FECHAMENTO"))
                .setValue(platform::makeDateTime(DataHoraServidor().date()));
            ordem.fieldByName(QStringLiteral("USUARIO_FECHAMENTO")).setValue(UsuarioBanco());
        });
        if (aprovada && Lista())
            Lista()->InsereLog(numero.toDouble(), QStringLiteral("CA"));
        t.commit();
        if (aprovada) {
            SituacaoDaOrdem(QStringLiteral("Fechada"));
            AtivaBotoes();
        }
    } catch (const std::exception &) {
        if (!EmEdicao(&ordem))
            ordem.edit();
        ui::messageDlg(QStringLiteral("Operação Cancelada! Falha ao habilitar Ordem de Compra para modificação."),
                       ui::MsgType::Error, ui::mbOK);
    }
}

// The unit's statements, which the statement check prepares.
ZORVA_SQL_UNIT({"kMovimento fechar", [] { return QString(kMovimento).arg(QStringLiteral("fechar"), QString()); }},
               {"kMovimento desfazer_fechar",
                [] { return QString(kMovimento).arg(QStringLiteral("desfazer_fechar"), QString()); }},
               {"kMovimento cancelar", [] { return QString(kMovimento).arg(QStringLiteral("cancelar"), QString()); }},
               {"kMovimento desfazer_cancelar",
                [] { return QString(kMovimento).arg(QStringLiteral("desfazer_cancelar"), QString()); }},
               {"kMovimento desfazer_calcular",
                [] { return QString(kMovimento).arg(QStringLiteral("desfazer_calcular"), QString()); }},
               {"kMovimento calcular",
                [] {
                    return QString(kMovimento).arg(QStringLiteral("calcular"), QStringLiteral(", :CODIGO_EMPRESA"));
                }},
               {"kFormas", kFormas}, {"kCancelar", kCancelar}, {"kLote", kLote}, {"kPrecos", kPrecos},
               {"kAcertos", kAcertos}, {"kRecebimento", kRecebimento}, {"kHabilitaModificacao", kHabilitaModificacao});
