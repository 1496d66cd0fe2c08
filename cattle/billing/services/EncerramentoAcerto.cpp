/*
 * Closes and reopens a cattle settlement and keeps both in step with an external integration
 * service that answers later. Encerra and Libera lock the settlement row, refuse while an earlier
 * message is unanswered, run their checks and queue a message through Publicacao; Desfecho then
 * applies the answer. The two directions differ: a closing marks the row at once and is undone if
 * refused, while a reopening changes the row when it is accepted, or at once if no message was
 * queued. What Desfecho needs to know of the first step travels in the message's JSON context. The
 * transaction is the caller's, so the lock, the row change and the queued message belong together.
 */
#include "EncerramentoAcerto.h"

#include "U_DataSetJSON.h"
#include "Webhooks.API.AcertoPecuarista.h"
#include "Webhooks.API.Conn.h"
#include "core/Errors.h"
#include "core/Format.h"
#include "core/TextConstant.h"
#include "core/TextExcerpt.h"
#include "db/Dataset.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"

#include <QJsonDocument>
#include <QJsonObject>

using platform::Currency;
using platform::Id;
using platform::db::Database;

namespace encerramento_acerto {

namespace {

// The settlement under its row lock: its state, its entry invoice and its order's company.
constexpr platform::TextConstant kLeAcerto = uR"SQL(SELECT /*PRG# 3321*/ coalesce(a.encerrado, 0) AS encerrado,
       coalesce(a.sequencial_nota_entrada, 0) AS sequencial_nota_entrada,
       o.codigo_empresa AS empresa_ordem
  FROM zorva_pec.acerto a
  JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = a.id_ordem_compra_gado
 WHERE a.id_acerto = CAST(:ID_ACERTO AS numeric)
   FOR UPDATE OF a)SQL";

// A settlement another clerk closed meanwhile stays as it is.
constexpr platform::TextConstant kEncerra = uR"SQL(UPDATE /*PRG# 3321*/ zorva_pec.acerto SET encerrado = 1
 WHERE id_acerto = CAST(:ID_ACERTO AS numeric)
   AND encerrado = 0)SQL";

// A refused closing opens the settlement again (only the one this closing closed).
constexpr platform::TextConstant kDesfazEncerramento = uR"SQL(UPDATE /*PRG# 3321*/ zorva_pec.acerto SET encerrado = 0
 WHERE id_acerto = CAST(:ID_ACERTO AS numeric)
   AND encerrado = 1)SQL";

// Unlike kDesfazEncerramento, it does not look at the current state: on a settlement already open
// it simply leaves it open.
constexpr platform::TextConstant kLibera =
    uR"SQL(UPDATE /*PRG# 3321*/ zorva_pec.acerto SET encerrado = 0 WHERE id_acerto = CAST(:ID_ACERTO AS numeric))SQL";

// The CAST gives the parameter a type even when reabre binds a null, in which case the equality
// matches no row.
constexpr platform::TextConstant kLimpaUsoInterno =
    uR"SQL(UPDATE /*PRG# 3321*/ zorva_mat.nota_entrada SET uso_interno = NULL
 WHERE sequencial_nota_entrada = CAST(:SEQUENCIAL_NOTA_ENTRADA AS numeric))SQL";

// The cash for a line is the company's allowance for the line's date plus what the purchase order
// itself planned for that date and payment form. A planned installment without a fixed value
// counts by its percentage: with an order total of 10000.00, an installment of 30% adds 3000.00,
// which on top of an allowance of 5000.00 makes 8000.00. Settlements of another company's order
// give no lines.
constexpr platform::TextConstant kCaixaDisponivel =
    uR"SQL(SELECT /*PRG# 3321*/ a.id_acerto_forma_pagamento, a.id_acerto, a.codigo_forma_pagamento,
       a.percentagem, a.valor, a.data, o.codigo_empresa,
       coalesce((SELECT sum(coalesce(acd.caixa_disponivel, 0))
                   FROM zorva_pec.alcada_compra_diaria acd
                  WHERE acd.codigo_empresa = :CODIGO_EMPRESA
                    AND acd.data = a.data), 0)
     + coalesce((SELECT sum(CASE WHEN coalesce(f.valor_parcela, 0) = 0 THEN o.valor_total * f.percentual / 100
                                 ELSE f.valor_parcela END)
                   FROM zorva_pec.forma_pagamento_ordem_compra f
                  WHERE f.id_ordem_compra_gado = o.id_ordem_compra_gado
                    AND f.codigo_forma_pagamento = a.codigo_forma_pagamento
                    AND f.data = a.data), 0) AS caixa_disponivel
  FROM zorva_pec.acerto_forma_pagamento a
  JOIN zorva_pec.acerto ac ON ac.id_acerto = a.id_acerto
  JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = ac.id_ordem_compra_gado
 WHERE a.id_acerto = :ID_ACERTO
   AND o.codigo_empresa = :CODIGO_EMPRESA
   AND a.situacao_pagamento = 'C'
 ORDER BY a.id_acerto_forma_pagamento)SQL";

// The entry invoices of a settlement of a natural person (0) or of a legal person (1), each part in
// the order its invoices were linked.
constexpr platform::TextConstant kNotasEntrada = uR"SQL((SELECT nf.numero_documento, nf.especie, nf.serie, nf.situacao
   FROM zorva_pec.acerto a
   JOIN zorva_pec.acerto_nota_fiscal anf ON anf.id_acerto = a.id_acerto
   JOIN zorva_mat.nota_entrada ne ON ne.sequencial_nota_entrada = anf.sequencial_nota_entrada
   JOIN zorva_nfe.nota_fiscal nf ON nf.id_nota_fiscal = ne.id_nota_fiscal
  WHERE a.id_acerto = :ID_ACERTO
    AND a.acerto_pessoa_juridica = %1
  ORDER BY anf.id_acerto_nota_fiscal))SQL";

// and the outgoing return invoice of a legal person's settlement
constexpr platform::TextConstant kNotaDevolucao = uR"SQL(
UNION ALL
SELECT nf.numero_documento, nf.especie, nf.serie, nf.situacao
  FROM zorva_pec.acerto a
  JOIN zorva_mat.nota_saida ns ON ns.sequencial_nota_saida = a.seq_nota_saida_devolucao
  JOIN zorva_nfe.nota_fiscal nf ON nf.id_nota_fiscal = ns.id_nota_fiscal
 WHERE a.id_acerto = :ID_ACERTO
   AND a.acerto_pessoa_juridica = 1)SQL";

// Counts the settlement's lots that appear in a slaughter record of their own date which has a
// closing date and a situation other than 'A'. A null situation does not count, because the <>
// comparison with null is not true.
constexpr platform::TextConstant kDataAbateFechada = uR"SQL(SELECT /*PRG# 3321*/ count(*) AS quantidade
  FROM zorva_pec.acerto_lote al
  JOIN zorva_pec.lote_abate la ON la.id_lote_abate = al.id_lote_abate
  JOIN zorva_pcp.sigsif_apuracao_abate s ON s.data_abate = la.data
  JOIN zorva_pcp.sigsif_apuracao_abate_lote sl ON sl.id_sigsif_apuracao_abate = s.id_sigsif_apuracao_abate
                                              AND sl.id_lote_abate = la.id_lote_abate
 WHERE al.id_acerto = :ID_ACERTO
   AND s.fechamento_data IS NOT NULL
   AND s.situacao <> 'A')SQL";

// The employee is found by the exact user name: a name with "_" or "%" is no pattern.
constexpr platform::TextConstant kFuncionario =
    uR"SQL(SELECT /*PRG# 3321*/ coalesce(liberar_acerto, 0) AS liberar_acerto,
       coalesce(alterar_programa_bonus, 0) AS alterar_programa_bonus
  FROM zorva_rh.funcionario
 WHERE upper(trim(username)) = upper(trim(:USUARIO)))SQL";

// A null discount reads as 0, which CalculaTFSA takes as not calculated yet.
constexpr platform::TextConstant kDescontoTfsa = uR"SQL(SELECT /*PRG# 3321*/ coalesce(desconto_tfsa, 0) AS desconto_tfsa
  FROM zorva_mat.nota_entrada
 WHERE sequencial_nota_entrada = :SEQUENCIAL_NOTA_ENTRADA)SQL";

constexpr platform::TextConstant kCalculaTfsa =
    uR"SQL(SELECT /*PRG# 3321*/ zorva_pec.pkg_acerto__calcular_tfsa(:P_SEQUENCIAL_NOTA_ENTRADA, :P_CODIGO_EMPRESA))SQL";

// The double \r at the end of these three texts leaves a blank line before the invoices that
// VerificaNotasAutorizadas may append.
constexpr platform::TextConstant kAutorizadas = u"Atenção! Operação não permitida. Para Liberar o Acerto, cancele as "
                                                u"Notas Fiscais, pois as mesmas estão Autorizadas!\r\r";
constexpr platform::TextConstant kDenegadas = u"Atenção! Operação não permitida. Existem notas denegadas!\r\r";
constexpr platform::TextConstant kCanceladas = u"Atenção! Operação não permitida. Existem notas canceladas!\r\r";

QVariant id(Id v)
{
    return QVariant::fromValue(v);
}

// The locked settlement as LeAcerto returns it. `nota` is 0 when the settlement has no entry
// invoice, and `empresa` is the company of the purchase order, which need not be the one the
// caller passes in Encerramento.
struct Linha {
    bool encerrado = false;
    Id nota = 0;
    Id empresa = 0;
};

// Reading is also locking: the row stays held until the caller's transaction ends, so it must come
// before anything that relies on the settlement not changing. FOR UPDATE OF a leaves the order's
// row unlocked.
Linha LeAcerto(Database &db, Id idAcerto)
{
    const platform::db::Row r = platform::db::selectRow(db, kLeAcerto, {{"ID_ACERTO", id(idAcerto)}});
    if (!r)
        throw platform::Exception(QStringLiteral("Acerto não localizado, verifique!"));
    return {r[QStringLiteral("ENCERRADO")].asInteger() == 1, r[QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")].asId(),
            r[QStringLiteral("EMPRESA_ORDEM")].asId()};
}

// The key that ties a settlement to its messages: publica stores it, SituacaoNoServico searches by
// it and Desfecho turns it back into a number, so it must stay a plain decimal.
QString chaveDe(Id idAcerto)
{
    return QString::number(idAcerto);
}

// Serializes the context that Desfecho parses back from UTF-8.
QString textoJson(const QJsonObject &o)
{
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// Ids are stored in the context as strings, which keeps large ones exact where a reader would hold
// JSON numbers as doubles. A missing name, or an id written as a JSON number, reads as 0, so
// whoever writes the context must use QString::number.
Id idJson(const QJsonObject &o, const char *nome)
{
    return o.value(QLatin1String(nome)).toString().toLongLong();
}

// What a reopening does: ENCERRADO 0 and the entry invoice's internal-use mark cleared.
void reabre(Database &db, Id idAcerto, Id nota)
{
    platform::db::executeSql(db, kLibera, {{"ID_ACERTO", id(idAcerto)}});
    // Without an entry invoice a null is bound and the update touches nothing.
    platform::db::executeSql(db, kLimpaUsoInterno, {{"SEQUENCIAL_NOTA_ENTRADA", nota ? id(nota) : QVariant()}});
}

} // namespace

// The same text that VerificaCaixaDisponivel runs; whoever executes it has to bind ID_ACERTO and
// CODIGO_EMPRESA.
QString SqlCaixaDisponivel()
{
    return kCaixaDisponivel;
}

// Joins three parts: the entry invoices for flag 0, the same select for flag 1, and the return
// invoice. A settlement carries one flag value, so at most one of the first two brings rows. The
// parentheses inside kNotasEntrada keep each ORDER BY within its own part of the UNION ALL.
QString SqlNotasAutorizadas()
{
    return QStringLiteral("/*PRG# 3321*/ ") + QString(kNotasEntrada).arg(0) + QStringLiteral("\nUNION ALL\n") +
           QString(kNotasEntrada).arg(1) + QString(kNotaDevolucao);
}

QString SqlDataAbateFechada()
{
    return kDataAbateFechada;
}

// SqlNotasAutorizadas is registered as a function because its text is assembled when called. Its
// pieces are not listed, since alone they are no complete statements: one still holds %1 and the
// other begins with UNION ALL.
ZORVA_SQL_UNIT({"kLeAcerto", kLeAcerto}, {"kEncerra", kEncerra}, {"kDesfazEncerramento", kDesfazEncerramento},
               {"kLibera", kLibera}, {"kLimpaUsoInterno", kLimpaUsoInterno}, {"kCaixaDisponivel", kCaixaDisponivel},
               {"SqlNotasAutorizadas", &SqlNotasAutorizadas}, {"kDataAbateFechada", kDataAbateFechada},
               {"kFuncionario", kFuncionario}, {"kDescontoTfsa", kDescontoTfsa}, {"kCalculaTfsa", kCalculaTfsa});

// States the due date and company first and, after the \r, the two amounts whose comparison caused
// the refusal.
QString Texto(const CaixaExcedido &r)
{
    return QStringLiteral("Não foi possível encerrar o Acerto porque o Valor da Parcela com vencimento para ") +
           r.data.toString(QStringLiteral("dd/MM/yyyy")) +
           QStringLiteral(" excedeu o Caixa Disponível para esta data na empresa ") + QString::number(r.codigoEmpresa) +
           QStringLiteral("!\rValor Parcela: ") + platform::formatCurrency(QStringLiteral(",0.00"), r.valor) +
           QStringLiteral(", Caixa Disponível: ") + platform::formatCurrency(QStringLiteral(",0.00"), r.caixa);
}

std::optional<CaixaExcedido> VerificaCaixaDisponivel(Database &db, Id idAcerto, Id codigoEmpresa,
                                                     bool ativaAlcadaCompra)
{
    if (!ativaAlcadaCompra)
        return std::nullopt;
    auto linhas = platform::db::selectRows(db, kCaixaDisponivel,
                                           {{"ID_ACERTO", id(idAcerto)}, {"CODIGO_EMPRESA", id(codigoEmpresa)}});
    for (platform::db::RecordWalk w(*linhas); w.next();) {
        const Currency valor = linhas->fieldByName(QStringLiteral("VALOR")).asCurrency();
        const Currency caixa = linhas->fieldByName(QStringLiteral("CAIXA_DISPONIVEL")).asCurrency();
        // A line equal to the cash passes.
        if (valor <= caixa)
            continue;
        return CaixaExcedido{linhas->fieldByName(QStringLiteral("DATA")).asDateTime().date(),
                             linhas->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asId(), valor, caixa};
    }
    return std::nullopt;
}

// "D" is the operation Libera publishes; any other is worded as a closing, for which Encerra
// publishes "I".
QString Texto(const PendenteNoServico &p)
{
    return (p.operacao == QLatin1String("D")
                ? QStringLiteral("Atenção! A liberação deste Acerto aguarda a resposta do serviço de integração.")
                : QStringLiteral("Atenção! O encerramento deste Acerto aguarda a resposta do serviço de integração.")) +
           QStringLiteral(" Aguarde a resposta ou use \"Reenviar\".");
}

// Queues the settlement's document and returns the id of the message, or 0 when the integration is
// not enabled for this resource. Callers read 0 as no answer to wait for. The document is built
// and queued on the same connection as the caller's changes, so the order matters: Encerra updates
// the row first so that the document shows it.
qint64 PublicacaoWebhook::publica(const Documento &d)
{
    if (!RecursoIntegracaoHabilitado(m_db, QString::fromLatin1(kApiWebhooks), QString::fromLatin1(kRecurso)))
        return 0;
    envio_externo::Novo novo;
    try {
        // The document as it stands in the caller's transaction.
        TAcertoPecuarista modulo(m_db);
        novo.documento = QString::fromStdString(TextoJSON(modulo.Documento(chaveDe(d.idAcerto), d.operacao)));
    } catch (const platform::DatabaseError &) {
        // Passed on unchanged, ahead of the handler below, so that callers can still tell a
        // database failure by its type instead of getting the webhook message.
        throw;
    } catch (const platform::Exception &e) {
        throw platform::Exception(TextoErroWebhook(e.message()));
    }
    // The message goes out under the order's company, while the company used for the cash check
    // and the fee travels inside the context.
    novo.empresa = d.empresa;
    novo.api = QString::fromLatin1(kApiWebhooks);
    novo.recurso = QString::fromLatin1(kRecurso);
    novo.operacao = d.operacao;
    novo.chave = chaveDe(d.idAcerto);
    // Kept as opaque text here; Desfecho is where it is read.
    novo.contexto = d.contexto;
    return envio_externo::Enfileira(m_db, novo);
}

// Looks at the latest message alone, whichever operation it was. Call it with the settlement
// locked, otherwise another clerk could queue a message between this answer and the caller's next
// step.
std::optional<PendenteNoServico> Pendente(Database &db, Id idAcerto)
{
    const std::optional<envio_externo::Envio> ultimo = SituacaoNoServico(db, idAcerto);
    if (ultimo && ultimo->situacao == envio_externo::Situacao::Pendente)
        return PendenteNoServico{ultimo->operacao};
    return std::nullopt;
}

// The refusals come before the UPDATE, so a PendenteNoServico or CaixaExcedido leaves the
// settlement as it was. An exception from publica comes after it, so the caller must roll back for
// the closing not to stay without its message.
std::variant<Encerrado, CaixaExcedido, PendenteNoServico> Encerra(Database &db, const Encerramento &e,
                                                                  Publicacao &publicacao)
{
    // First of all, because the pending check and the cash check hold only while nobody else can
    // close or reopen the settlement.
    const Linha a = LeAcerto(db, e.idAcerto);
    // Read under the lock: another clerk's closing or reopening still waiting for its answer.
    if (auto pendente = Pendente(db, e.idAcerto))
        return *pendente;
    if (auto recusa = VerificaCaixaDisponivel(db, e.idAcerto, e.codigoEmpresa, e.ativaAlcadaCompra))
        return *recusa;
    // False when the settlement was already closed and the UPDATE matched no row. The message is
    // still published, but Desfecho will then not reopen on refusal something this call did not
    // close.
    const bool fechou = platform::db::executeSql(db, kEncerra, {{"ID_ACERTO", id(e.idAcerto)}}) > 0;
    // What the answer undoes or completes.
    QJsonObject contexto;
    contexto[QStringLiteral("fechou")] = fechou;
    contexto[QStringLiteral("nota")] = QString::number(a.nota);
    // The caller's company, not the order's: Desfecho passes it to the fee calculation.
    contexto[QStringLiteral("empresa")] = QString::number(e.codigoEmpresa);
    contexto[QStringLiteral("tfsa")] = e.tfsaUtiliza;
    const qint64 envio = publicacao.publica({e.idAcerto, a.empresa, QStringLiteral("I"), textoJson(contexto)});
    // The second value tells the caller that the settlement was already closed, and a non-zero
    // `envio` that an answer is still to come.
    return Encerrado{a.nota, !fechou, envio};
}

// Calculates the fee unless the company does not use it or the invoice already has one: a
// DESCONTO_TFSA of 12.50 ends here, while 0 or null goes on to the database function. Its result
// is not used.
void CalculaTFSA(Database &db, Id notaEntrada, Id codigoEmpresa, bool tfsaUtiliza)
{
    if (!tfsaUtiliza)
        return;
    const QVariant desconto =
        platform::db::selectValue(db, kDescontoTfsa, {{"SEQUENCIAL_NOTA_ENTRADA", id(notaEntrada)}});
    if (!platform::db::variantToCurrency(desconto).isZero())
        return;
    platform::db::selectValue(
        db, kCalculaTfsa, {{"P_SEQUENCIAL_NOTA_ENTRADA", id(notaEntrada)}, {"P_CODIGO_EMPRESA", id(codigoEmpresa)}});
}

bool DataAbateFechada(Database &db, Id idAcerto)
{
    return platform::db::selectValue(db, kDataAbateFechada, {{"ID_ACERTO", id(idAcerto)}}).toInt() > 0;
}

// A single "D" among the invoices lifts the refusal, whatever the others are: "A" followed by "D"
// gives no refusal. Without a "D", any invoice refuses, and the heading comes from the last
// recognised situation: "A" followed by "C" gives the text for cancelled ones.
std::optional<NotasTransmitidas> VerificaNotasAutorizadas(Database &db, Id idAcerto, bool lista)
{
    auto notas = platform::db::selectRows(db, SqlNotasAutorizadas(), {{"ID_ACERTO", id(idAcerto)}});
    bool recusa = false;
    // One unrecognised situation is enough to leave out the list of invoices for the whole
    // settlement.
    bool listaNotas = true;
    QString texto;
    for (platform::db::RecordWalk w(*notas); w.next();) {
        const QString situacao = notas->fieldByName(QStringLiteral("SITUACAO")).asString();
        if (situacao == QLatin1String("D"))
            return std::nullopt; // typed, not transmitted: whatever came before
        recusa = true;
        if (situacao == QLatin1String("A"))
            texto = kAutorizadas;
        else if (situacao == QLatin1String("G"))
            texto = kDenegadas;
        else if (situacao == QLatin1String("C"))
            texto = kCanceladas;
        else
            listaNotas = false;
    }
    if (!recusa)
        return std::nullopt;
    // A second pass over the same rows, possible only now that no "D" was found and the heading is
    // settled.
    if (lista && listaNotas)
        for (platform::db::RecordWalk w(*notas); w.next();)
            texto += QStringLiteral("Numero Documento: ") +
                     notas->fieldByName(QStringLiteral("NUMERO_DOCUMENTO")).asString() + QStringLiteral(" Espécie: ") +
                     notas->fieldByName(QStringLiteral("ESPECIE")).asString() + QStringLiteral(" Série: ") +
                     notas->fieldByName(QStringLiteral("SERIE")).asString() + QStringLiteral("\r");
    // The refusal is the presence of the value, not its text: with nothing but unrecognised
    // situations the text is empty and the settlement is still refused.
    return NotasTransmitidas{texto};
}

// Both sides are trimmed and upper-cased in the SQL, so " maria" finds "MARIA". A right is granted
// by the value 1 alone; a user without an employee row gets a default Direitos.
Direitos DireitosFuncionario(Database &db, const QString &usuario)
{
    const platform::db::Row r = platform::db::selectRow(db, kFuncionario, {{"USUARIO", usuario}});
    if (!r)
        return {};
    return {r[QStringLiteral("LIBERAR_ACERTO")].asInteger() == 1,
            r[QStringLiteral("ALTERAR_PROGRAMA_BONUS")].asInteger() == 1};
}

// Asks for the reopening and carries it out at once only when no message was queued. Otherwise the
// settlement stays closed, and Desfecho reopens it when the acceptance arrives.
std::variant<Liberado, NotasTransmitidas, PendenteNoServico> Libera(Database &db, Id idAcerto, Publicacao &publicacao)
{
    const Linha a = LeAcerto(db, idAcerto);
    if (auto pendente = Pendente(db, idAcerto))
        return *pendente;
    // An invoice transmitted since the window's check: read again while the settlement is locked.
    if (auto recusa = VerificaNotasAutorizadas(db, idAcerto))
        return *recusa;
    QJsonObject contexto;
    // Desfecho clears the internal-use mark of this invoice, the one linked when the reopening was
    // requested.
    contexto[QStringLiteral("nota")] = QString::number(a.nota);
    const qint64 envio = publicacao.publica({idAcerto, a.empresa, QStringLiteral("D"), textoJson(contexto)});
    // The withdrawal takes effect when the service accepts it; with no service, now.
    if (envio == 0)
        reabre(db, idAcerto, a.nota);
    return Liberado{a.nota, envio};
}

// Applies the service's answer. An accepted reopening opens the settlement and a refused one
// leaves it closed; an accepted closing calculates the fee and a refused one is undone. A context
// that does not parse gives an empty object, whose ids read as 0 and whose flags read as false.
void Desfecho(Database &db, const envio_externo::Envio &envio, bool aceito)
{
    const Id idAcerto = envio.chave.toLongLong();
    const QJsonObject contexto = QJsonDocument::fromJson(envio.contexto.toUtf8()).object();
    const Id nota = idJson(contexto, "nota");
    if (envio.operacao == QLatin1String("D")) {
        if (aceito) {
            // Called for the lock and for the error when the settlement no longer exists; the row
            // it returns is not needed, as the invoice comes from the context.
            LeAcerto(db, idAcerto);
            reabre(db, idAcerto, nota);
        }
        return;
    }
    // The company and the fee flag are those recorded when Encerra ran, so a parameter changed
    // while waiting for the answer does not alter the fee.
    if (aceito) {
        // The closing is final: its state-fund fee, once.
        CalculaTFSA(db, nota, idJson(contexto, "empresa"), contexto.value(QStringLiteral("tfsa")).toBool());
        return;
    }
    // A refused closing: what this closing did is undone.
    if (contexto.value(QStringLiteral("fechou")).toBool())
        platform::db::executeSql(db, kDesfazEncerramento, {{"ID_ACERTO", id(idAcerto)}});
}

// The latest message of this settlement, of either operation, or none if nothing was ever queued
// under its key.
std::optional<envio_externo::Envio> SituacaoNoServico(Database &db, Id idAcerto)
{
    return envio_externo::Ultimo(db, QString::fromLatin1(kRecurso), chaveDe(idAcerto));
}

// Picks the wording by operation; envio_externo::TextoSituacao receives the texts for pending,
// sent and refused, in that order.
QString TextoSituacao(const envio_externo::Envio &e)
{
    if (e.operacao == QLatin1String("D"))
        return envio_externo::TextoSituacao(e, QStringLiteral("Liberação pendente no serviço de integração"),
                                            QStringLiteral("Liberação enviada ao serviço de integração em "),
                                            QStringLiteral("Liberação recusada pelo serviço de integração: "));
    return envio_externo::TextoSituacao(e, QStringLiteral("Encerramento pendente no serviço de integração"),
                                        QStringLiteral("Encerramento enviado ao serviço de integração em "),
                                        QStringLiteral("Encerramento recusado pelo serviço de integração: "));
}

// Also the text publica throws when building the document fails for a reason other than the
// database.
QString TextoErroWebhook(const QString &motivo)
{
    // The clerk reads its beginning; the integration log keeps the answer.
    return QStringLiteral("Erro ao comunicar com o WebHooks \r") + platform::excerptForMessage(motivo);
}

} // namespace encerramento_acerto
