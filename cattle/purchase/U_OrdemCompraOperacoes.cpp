// The operations around closing and approving the list's current order: the checks before a
// close or a reopening, the closed or approved situation written after the close, the approval
// attachment, the futures-negotiation document, the approval history and the general test of
// whether an order may still be changed.
#include "U_OrdemCompra.h"
#include "U_OrdemCompraDetalhe.h"
#include "U_OrdemCompraJustificativaPreco.h"

#include "U_EdicaoRegistro.h"
#include "U_ZORVA.h"
#include "core/DateTime.h"
#include "core/Errors.h"
#include "core/Format.h"
#include "core/TextConstant.h"
#include "db/SqlRegistry.h"
#include "db/Transaction.h"
#include "ui/UiSeam.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QScopeGuard>

namespace {
// The unit's statements.
constexpr platform::TextConstant kInsereAnexo = uR"SQL(INSERT INTO /*PRG# 3356*/ zorva_ger.workflow_anexo
       (id_workflow_anexo, id_tabela_base, chave, data_criacao, usuario_criacao, nome_anexo, anexo)
VALUES (nextval('zorva_ger.sq_workflow_anexo'), 8, :CHAVE, localtimestamp(0), upper(session_user::text),
        :NOME_ANEXO, :ANEXO))SQL";
// Only the order and the type are supplied by the caller; the key comes from the sequence, so each
// call adds a new row and repeated approvals of one order pile up as separate history entries.
constexpr platform::TextConstant kInsereLog = uR"SQL(INSERT INTO /*PRG# 3356*/ zorva_pec.historico_aprovacao_compra
       (id_historico_aprovacao_compra, id_ordem_compra_gado, tipo)
VALUES (nextval('zorva_pec.sq_historico_aprovacao_compra'), :ID_ORDEM_COMPRA_GADO, :TIPO))SQL";
// The coalesce turns an order without payment rows into a total of 0 instead of null, so the
// percentage test treats it like any other incomplete order.
constexpr platform::TextConstant kSoma = u"SELECT /*PRG# 7173*/ coalesce(sum(porcentagem), 0) AS total\n"
                                         u"  FROM zorva_pec.forma_pagamento_ordem_compra\n"
                                         u" WHERE id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO";
// Null amounts count as zero, and an instalment equal to the cash is still 'OK'; only a larger one
// becomes 'Excedido'. The subselect must find at most one row per company and date, otherwise the
// whole statement fails. The order by date decides which exceeded instalment the user hears about
// first.
constexpr platform::TextConstant kFormas =
    uR"SQL(SELECT /*PRG# 3362*/ f.data, coalesce(f.valor_parcela, 0) AS valor_parcela,
       coalesce((SELECT a.caixa_disponivel
                   FROM zorva_pec.alcada_compra_diaria a
                  WHERE a.codigo_empresa = :CODIGO_EMPRESA
                    AND a.data = f.data), 0) AS caixa_disponivel,
       CASE WHEN coalesce(f.valor_parcela, 0) <= coalesce(f.caixa_disponivel, 0) THEN 'OK'
            ELSE 'Excedido' END AS status_cx
  FROM zorva_pec.forma_pagamento_ordem_compra f
 WHERE f.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
 ORDER BY f.data)SQL";
// A count without grouping yields exactly one row, so the caller can read QUANTIDADE without first
// testing for an empty result.
constexpr platform::TextConstant kValidaPlanejamentos = u"SELECT /*PRG# 3356*/ count(*) AS quantidade\n"
                                                        u"  FROM zorva_pec.transporte_animal\n"
                                                        u" WHERE id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO\n"
                                                        u"   AND data_encerramento IS NOT NULL";
// The first two conditions are the same pair that makes fecharOrdemCompraGado approve an order
// directly. The query finds a company that has that pair set while the use of order approval
// itself is switched off, so a count above zero means the settings contradict each other.
constexpr platform::TextConstant kValidarParametrizacaoAprovacaoPrecoAcimaTabela =
    uR"SQL(SELECT /*PRG# 3356*/ count(*) AS quantidade
  FROM zorva_pec.parametro_ordem_compra_gado p
  JOIN zorva_pec.parametros pa ON pa.codigo_empresa = p.codigo_empresa
 WHERE p.codigo_empresa = :CODIGO_EMPRESA
   AND p.aprovacao_preco_acima_wf = 1
   AND p.validar_cota_oc = 2
   AND pa.aprovacao_ordem_compra = 0)SQL";
// Two independent signs of a price above the table: an item in situation 'AM', or a negotiated
// value beyond table value plus margin. With a table value of 300 and a margin of 10, 310 is not
// counted and 310.01 is. A null in any of the three values makes the comparison null and leaves
// the row out. An order caught by both branches is counted twice, which does no harm because the
// caller only tests for more than zero.
constexpr platform::TextConstant kAcima = uR"SQL(SELECT /*PRG# 3356*/ count(*) AS quantidade
  FROM (SELECT i.id_ordem_compra_gado
          FROM zorva_pec.item_ordem_compra_gado i
         WHERE i.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
           AND i.situacao = 'AM'
        UNION ALL
        SELECT n.id_ordem_compra_gado
          FROM zorva_pec.preco_originacao_item_oc n
          JOIN zorva_pec.preco_originacao_item p ON p.id_preco_originacao_item = n.id_preco_originacao_item
         WHERE n.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
           AND n.valor_negociado > n.valor_tabela + p.valor_margem_negociacao) x)SQL";
// The company is reached through the order itself, not through the company selected on the screen.
// No row comes back when the order does not exist or its company has no parameters.
constexpr platform::TextConstant kParametro =
    u"SELECT /*PRG# 3356*/ coalesce(p.aprovacao_ordem_compra, 0) AS aprovacao_ordem_compra\n"
    u"  FROM zorva_pec.ordem_compra_gado o\n"
    u"  JOIN zorva_pec.parametros p ON p.codigo_empresa = o.codigo_empresa\n"
    u" WHERE o.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO";
// The pair id_tabela_base 8 and chave must stay the same as in the insert of the attachment, or
// old attachments would no longer be found and replaced.
constexpr platform::TextConstant kExclui = u"DELETE /*PRG# 3356*/ FROM zorva_ger.workflow_anexo\n"
                                           u" WHERE id_tabela_base = 8\n"
                                           u"   AND chave = :CHAVE";
constexpr platform::TextConstant kGravaPDFOrdemCompra = u"UPDATE /*PRG# 3356*/ zorva_pec.ordem_compra_gado\n"
                                                        u"   SET pdf_aceite_negociacao_m_futuro = :DOCUMENT\n"
                                                        u" WHERE id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO";
constexpr platform::TextConstant kVerificaSituacao =
    u"SELECT /*PRG# 3356*/ situacao, coalesce(id_modifica_oc, 0) AS id_modifica_oc\n"
    u"  FROM zorva_pec.ordem_compra_gado\n"
    u" WHERE id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO";
// The database function is run through a SELECT; the work is done by the call and its result is
// not read.
constexpr platform::TextConstant kAtualizaPrecosNegociacao =
    u"SELECT /*PRG# 3362*/ zorva_pec.pkg_preco_originacao__carregar_precos_negociacao("
    u":P_ID_ORDEM_COMPRA_GADO)";
} // namespace

using platform::Currency;
using platform::db::Query;
namespace ui = platform::ui;

namespace {

// The attachment key is text, so the delete and the insert both build it here to get identical
// digits. A null id converts to 0 and gives "0".
QString numeroOrdem(const QVariant &id)
{
    return QString::number(id.toLongLong());
}

// Reads a file written by a report and removes it: the bytes go to the database, the file
// does not stay behind.
QByteArray consomeArquivo(const QString &caminho)
{
    // Declared before the QFile on purpose: locals are destroyed in reverse order, so the file is
    // closed before it is removed, which Windows requires. The guard also runs when the function
    // throws.
    auto remove = qScopeGuard([&] { QFile::remove(caminho); });
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw platform::Exception(QStringLiteral("Não foi possível ler o arquivo %1").arg(caminho));
    return f.readAll();
}

} // namespace

// Lets the close go on by simply returning; a refusal shows a message and leaves through
// abortSilently, so callers get no result to test. The percentage is checked first, and the cash
// check runs only for companies that use it.
void TF_OrdemCompra::validaFormaPagamento(platform::Id id_ordem_compra)
{
    Query soma(this);
    soma.setSql(kSoma);
    soma.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setValue(id_ordem_compra);
    soma.open();
    const Currency total = soma.fieldByName(QStringLiteral("TOTAL")).asCurrency();
    // A total of 99.99 is refused and 100 goes on. An order without any payment row arrives here
    // as 0 and is refused too.
    if (total < Currency(100)) {
        ui::messageDlg(QStringLiteral("Somente é permitido fazer o fechamento da ordem de compra caso o percentual de "
                                      "pagamento seja igual a 100%! \rPercentual informado na Ordem de Compra: ") +
                           platform::currencyToText(total) + QStringLiteral("%!"),
                       ui::MsgType::Error, ui::mbOK);
        platform::abortSilently();
    }
    // Without this parameter set to 1 the available cash is not looked at, and the full percentage
    // alone is enough.
    if (Q_Parametros->fieldByName(QStringLiteral("ATIVA_ALCADA_COMPRA")).asInteger() != 1)
        return;
    Query formas(this);
    formas.setSql(kFormas);
    const QVariant empresa = Q_Empresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value();
    formas.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(empresa);
    formas.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setValue(id_ordem_compra);
    formas.open();
    // Stops at the first exceeded instalment in date order, so the user is told about one date at
    // a time and later ones appear only on the next attempt.
    for (platform::db::RecordWalk w(formas); w.next();) {
        if (formas.fieldByName(QStringLiteral("STATUS_CX")).asString() != QLatin1String("Excedido"))
            continue;
        ui::messageDlg(
            QStringLiteral("Não foi possível fechar a Ordem de Compra, porque o \"Valor da Parcela\" com vencimento ") +
                platform::formatDateTime(platform::shortDateFormat(),
                                         formas.fieldByName(QStringLiteral("DATA")).asDateTime()) +
                QStringLiteral(" excedeu o \"Caixa Disponível\" para esta data na empresa ") + empresa.toString() +
                QStringLiteral("!\rValor Parcela: ") +
                platform::formatCurrency(QStringLiteral(",0.00"),
                                         formas.fieldByName(QStringLiteral("VALOR_PARCELA")).asCurrency()) +
                QStringLiteral(", Caixa Disponível: ") +
                platform::formatCurrency(QStringLiteral(",0.00"),
                                         formas.fieldByName(QStringLiteral("CAIXA_DISPONIVEL")).asCurrency()),
            ui::MsgType::Warning, ui::mbOK);
        platform::abortSilently();
    }
}

// Returns false after telling the user why, so the caller only has to stop. One transport record
// of the current order with a closing date is enough to refuse; records still open do not count.
bool TF_OrdemCompra::ValidaPlanejamentos()
{
    Query q(this);
    q.setSql(kValidaPlanejamentos);
    q.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO"))
        .setValue(MainTable->fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).value());
    q.open();
    if (q.fieldByName(QStringLiteral("QUANTIDADE")).asInteger() > 0) {
        ui::messageDlg(
            QStringLiteral("ATENÇÃO: Não será possível reabrir esta ordem de compra, pois há planejamento de "
                           "transporte finalizado para a mesma.\rPara realizar essa operação será necessário "
                           "desfazer a finalização do(s) planejamento(s) de transporte desta ordem de compra!"),
            ui::MsgType::Warning, ui::mbOK);
        return false;
    }
    return true;
}

// Works on the company of Q_Empresa, not on an order. It returns false, after the message, when
// the settings would approve orders automatically while order approval is turned off.
bool TF_OrdemCompra::validarParametrizacaoAprovacaoPrecoAcimaTabela()
{
    Query q(this);
    q.setSql(kValidarParametrizacaoAprovacaoPrecoAcimaTabela);
    q.paramByName(QStringLiteral("CODIGO_EMPRESA"))
        .setValue(Q_Empresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value());
    q.open();
    if (q.fieldByName(QStringLiteral("QUANTIDADE")).asInteger() > 0) {
        ui::messageDlg(QStringLiteral("Atenção! Está configurada Aprovar Automaticamente O.C. com Preços dentro da "
                                      "Tolerância. É ncessário habilitar \"Utiliza Aprovação de Ordens de Compra\" nos "
                                      "Parâmetros de Compra de Matéria-Prima"),
                       ui::MsgType::Warning, ui::mbOK);
        return false;
    }
    return true;
}

// Ends in one of three ways: closed with a justification when a price lies above the table,
// approved directly when the company's parameters say so, or closed plainly. The price test comes
// first, so an order above the table is never approved automatically here.
void TF_OrdemCompra::fecharOrdemCompraGado()
{
    const QVariant id = MainTable->fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).value();
    Query acima(this);
    acima.setSql(kAcima);
    acima.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setValue(id);
    acima.open();
    const bool precisaJustificativa = acima.fieldByName(QStringLiteral("QUANTIDADE")).asInteger() > 0;

    // Posts the row, applies and commits it (with `junto` in the same transaction) and leaves
    // it in edit for the detail window that goes on editing it.
    auto grava = [this](const std::function<void()> &junto) {
        // The post happens inside the callback, so the row and whatever junto writes are handled
        // in one call. An empty function passed as junto is skipped.
        AplicaEmTransacao(
            *MainTable,
            [this] {
                // The row is posted only if it is really being edited or inserted; in browse state
                // there is nothing to post and the step goes on to the rest.
                if (MainTable->state() == platform::db::DatasetState::Edit ||
                    MainTable->state() == platform::db::DatasetState::Insert)
                    MainTable->post();
            },
            [&](bool) {
                if (junto)
                    junto();
            },
            false, [] {});
        // Because of this, a second grava in the same run finds the row in edit state again and
        // posts the new values.
        MainTable->edit();
    };
    // Field names are converted as UTF-8 because some of them, such as "Situação", carry accents.
    auto campo = [this](const char *nome) -> platform::db::Field & {
        return MainTable->fieldByName(QString::fromUtf8(nome));
    };
    // The code goes into two fields and the text into a third, so all three have to change
    // together; otherwise the row would show a situation different from the one it stores.
    auto situacao = [&](const char *codigo, const char *descricao) {
        campo("SITUACAO").setValue(QString::fromLatin1(codigo));
        campo("Situação").setValue(QString::fromLatin1(codigo));
        campo("Descrição Situação").setValue(QString::fromUtf8(descricao));
    };
    // Used by both closing paths. It may be called with the row in browse or in edit state, and
    // puts it in edit when needed before the fields are set.
    auto fechada = [&](const QString &justificativa) {
        if (MainTable->state() == platform::db::DatasetState::Browse)
            MainTable->edit();
        // The test is isNull and not isEmpty: a default QString means no justification was asked
        // for, and then the field keeps the value it had.
        if (!justificativa.isNull())
            campo("JUSTIFICATIVA_ACIMA_TABELA").setValue(justificativa);
        situacao("FE", "Fechada");
        // The day is taken from DataHoraServidor and the time of day is dropped before it is
        // stored.
        campo("DATA_FECHAMENTO").setValue(platform::makeDateTime(DataHoraServidor().date()));
        campo("USUARIO_FECHAMENTO").setValue(UsuarioBanco());
        grava({});
    };

    // Pending changes are saved before the user is asked anything. If the justification is then
    // left blank, the order stays saved with its former situation and the row remains in edit.
    grava({});
    if (precisaJustificativa) {
        QString texto;
        {
            // The text is copied out while the window still exists; the block's end releases it
            // before the check and the save.
            auto dialogo = ui::make<TF_OrdemCompraJustificativaPreco>(this);
            dialogo->showModal();
            texto = dialogo->MemoJustificativa->toPlainText();
        }
        // Text made only of spaces or line breaks counts as missing. The trimming serves this test
        // only; the justification is stored as typed.
        if (texto.trimmed().isEmpty()) {
            ui::messageDlg(QStringLiteral("Atenção Informe a Justificativa da Negociação Acima da Tabela de Preços"),
                           ui::MsgType::Warning, ui::mbOK);
            platform::abortSilently();
        }
        fechada(texto);
        return;
    }
    // Both parameters must match, VALIDAR_COTA_OC at 2 and APROVACAO_PRECO_ACIMA_WF at 1; any
    // other combination falls through to the plain close. The fields can be set without a state
    // check because the save above left the row in edit.
    if (Q_Parametro_Compra->fieldByName(QStringLiteral("VALIDAR_COTA_OC")).asInteger() == 2 &&
        Q_Parametro_Compra->fieldByName(QStringLiteral("APROVACAO_PRECO_ACIMA_WF")).asInteger() == 1) {
        situacao("AP", "Aprovada");
        // The history entry is passed as junto so that the approval and its log entry are written
        // together. This path fills neither the closing date nor the closing user.
        grava([&] { InsereLog(id.toLongLong(), QStringLiteral("AP")); });
        return;
    }
    // The null string marks a close without justification, so the field for it is left alone.
    fechada(QString());
}

// Builds the report of the current order and stores it as its only attachment, replacing an
// earlier one. It ends quietly, with earlier attachments untouched, when the company does not use
// order approval or the report yields no file.
void TF_OrdemCompra::gerarAnexoParaAprovacao()
{
    const QVariant id = MainTable->fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).value();
    AbreConsultasRelatorio(id);
    // Set right after the report queries are opened, so they are closed on each way out, including
    // the early returns and exceptions.
    auto fecha = qScopeGuard([this] { FechaConsultasRelatorio(); });
    Query parametro(this);
    parametro.setSql(kParametro);
    parametro.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setValue(id);
    parametro.open();
    if (parametro.isEmpty() || parametro.fieldByName(QStringLiteral("APROVACAO_ORDEM_COMPRA")).asInteger() != 1)
        return;
    const QString nome = QStringLiteral("OC_MATERIA_PRIMA") + numeroOrdem(id);
    const QString arquivo = GravaRelatorioPDF(*ppReportAnexo, nome);
    if (arquivo.isEmpty())
        return;
    // The file is read before the transaction starts: an unreadable report raises its error while
    // the old attachment is still in place, and the transaction covers only the two statements.
    const QByteArray anexo = consomeArquivo(arquivo);
    // Delete and insert share one transaction and one commit, so the order is not left without an
    // attachment between the two.
    platform::db::Transaction t(MainTable->database());
    Query exclui(this);
    exclui.setSql(kExclui);
    exclui.paramByName(QStringLiteral("CHAVE")).setValue(numeroOrdem(id));
    exclui.execSQL();
    Query insere(this);
    insere.setSql(kInsereAnexo);
    insere.paramByName(QStringLiteral("CHAVE")).setValue(numeroOrdem(id));
    insere.paramByName(QStringLiteral("NOME_ANEXO")).setValue(nome);
    insere.paramByName(QStringLiteral("ANEXO")).setAsBytes(anexo);
    insere.execSQL();
    t.commit();
}

// Works on the order passed in, which need not be the current row. The document overwrites the one
// stored before, and it goes directly to the table, so a row already loaded in MainTable is not
// changed here. Without a report file nothing is written.
void TF_OrdemCompra::gravaPDFOrdemCompra(platform::Id AIdOrdemCompraGado)
{
    AbreConsultasRelatorio(AIdOrdemCompraGado);
    auto fecha = qScopeGuard([this] { FechaConsultasRelatorio(); });
    const QString arquivo = GravaRelatorioPDF(*ppReport1, QStringLiteral("OrdemCompraGado_") +
                                                              numeroOrdem(AIdOrdemCompraGado) + QStringLiteral(".pdf"));
    if (arquivo.isEmpty())
        return;
    const QByteArray documento = consomeArquivo(arquivo);
    platform::db::Transaction t(MainTable->database());
    Query q(this);
    q.setSql(kGravaPDFOrdemCompra);
    q.paramByName(QStringLiteral("DOCUMENT")).setAsBytes(documento);
    q.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setValue(AIdOrdemCompraGado);
    q.execSQL();
    t.commit();
}

// Opens and commits a transaction of its own, so it can be called by itself; fecharOrdemCompraGado
// calls it from inside its save with the type 'AP'.
void TF_OrdemCompra::InsereLog(platform::Id ordem_compra, const QString &tipo)
{
    platform::db::Transaction t(MainTable->database());
    Query q(this);
    q.setSql(kInsereLog);
    q.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setValue(ordem_compra);
    q.paramByName(QStringLiteral("TIPO")).setValue(tipo);
    q.execSQL();
    t.commit();
}

// True means the order may be changed; false comes only after the user has seen the reason. The
// situation is read from the database rather than from MainTable, so a change saved by another
// session is noticed.
bool TF_OrdemCompra::VerificaSituacao(bool validar_recebimento)
{
    Query q(this);
    q.setSql(kVerificaSituacao);
    q.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO"))
        .setValue(MainTable->fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).value());
    q.open();
    // An order with a value above zero in id_modifica_oc skips the situation tests altogether,
    // even when cancelled or calculated.
    if (q.fieldByName(QStringLiteral("ID_MODIFICA_OC")).asId() > 0)
        return true;
    const QString s = q.fieldByName(QStringLiteral("SITUACAO")).asString();
    // The function set on this form has priority. Without it the detail window is asked, and when
    // that window does not exist the answer is false, which is the stricter case.
    const bool inclui = habilitaBotaoInclui ? habilitaBotaoInclui()
                                            : F_OrdemCompraDetalhe && F_OrdemCompraDetalhe->habilitaBotaoInclui();
    // A text being set is what marks the refusal. 'CA' and 'AC' refuse regardless of the flags.
    // 'AP' passes when inclui is true, and 'RE' passes when inclui is true or the caller did not
    // ask for the receipt check. Situations not listed, such as 'FE', are allowed.
    const char *texto = nullptr;
    if (s == QLatin1String("AP") && !inclui)
        texto = "Esta Ordem de Compra está Aprovada!";
    else if (s == QLatin1String("CA"))
        texto = "Esta Ordem de Compra está Cancelada!";
    else if (s == QLatin1String("AC"))
        texto = "Esta Ordem de Compra está Calculada!";
    else if (s == QLatin1String("RE") && validar_recebimento && !inclui)
        texto = "Esta Ordem de Compra não pode ser alterada pois já foi recebida!";
    if (!texto)
        return true;
    ui::messageBox(QStringLiteral("ATENÇÃO! Operação não permitida! ") + QString::fromUtf8(texto),
                   QStringLiteral("Atenção"), ui::MB_OK | ui::MB_ICONWARNING);
    return false;
}

// The function works on what is stored, so edits not yet posted and applied are not seen by it.
// The loaded rows are not refreshed here; a caller that shows the prices has to reload them.
void TF_OrdemCompra::AtualizaPrecosNegociacao()
{
    platform::db::Transaction t(MainTable->database());
    Query q(this);
    q.setSql(kAtualizaPrecosNegociacao);
    q.paramByName(QStringLiteral("P_ID_ORDEM_COMPRA_GADO"))
        .setValue(MainTable->fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).value());
    q.execSQL();
    t.commit();
}

// The unit's statements, which the statement check prepares.
ZORVA_SQL_UNIT({"kSoma", kSoma}, {"kFormas", kFormas}, {"kValidaPlanejamentos", kValidaPlanejamentos},
               {"kValidarParametrizacaoAprovacaoPrecoAcimaTabela", kValidarParametrizacaoAprovacaoPrecoAcimaTabela},
               {"kAcima", kAcima}, {"kParametro", kParametro}, {"kExclui", kExclui},
               {"kGravaPDFOrdemCompra", kGravaPDFOrdemCompra}, {"kVerificaSituacao", kVerificaSituacao},
               {"kAtualizaPrecosNegociacao", kAtualizaPrecosNegociacao}, {"kInsereAnexo", kInsereAnexo},
               {"kInsereLog", kInsereLog});
