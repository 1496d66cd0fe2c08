#pragma once
// The moves of a purchase order between its situations: close, cancel, calculate and approve,
// each or its undo (chosen by the situation the window shows: equal to the target, the undo),
// run by the routines of the order package. The service asks the clerk's question first, with
// nothing written; the move then runs in the caller's transaction with its checks made on the
// order's row under its lock, and reads back the situation stored.
//
// Approving and withdrawing an approval also tell the webhook service ("OrdemCompraAnimais",
// when configured) after the commit, and its answer decides as when the call was made inside the
// move: an approval the service refuses is undone (the order is closed again and its history row
// removed), and a withdrawal takes effect only when the service accepts it. Until then the order
// stays approved, shown as pending at the service, and no other approval move of it is taken.
// The history of approvals (AP, CA) is written with the move.
#include "EnvioExterno.h"

#include <QString>

#include <optional>
#include <variant>

namespace platform::db {
class Database;
}

namespace movimento_ordem_compra {

// The webhook resource of the approval document.
inline constexpr const char *kRecurso = "OrdemCompraAnimais";

enum class Movimento { Fechar, Cancelar, Calcular, Aprovar };

struct Ordem {
    qint64 idOrdem = 0;
    qint64 codigoEmpresa = 0;
    // The situation the window's row shows: the move, or its undo when it is the move's target.
    QString situacao;
    // The close's monitoring check: required by the parameters, and the number typed.
    bool exigeNumeroTac = false;
    QString numeroMonitoramentoTac;
    // The database user, who closes an order again when its approval is withdrawn.
    QString usuario;
};

// The clerk's part, in the order it comes.
struct Perguntas {
    virtual ~Perguntas() = default;
    // The move's question ("Deseja fechar a ordem selecionada?", ...): Yes goes on.
    virtual bool confirma(const QString &pergunta) = 0;
    // The cancellation reason, typed into the window's row (it cannot refuse).
    virtual void justificaCancelamento() = 0;
};

// Why a move is refused; each with its message (TextoRecusa) and box.
struct SemFormasPagamento {};
struct PercentualIncompleto {};
struct PercentualExcedido {};
struct NumeroTacObrigatorio {};
struct RecebimentoOuNotaProdutor {};
// The order's stored situation is no longer the one the window showed.
struct AlteradaPorOutro {
    QString situacao;
};
// The order's last approval move still waits for the webhook service's answer.
struct PendenteNoServico {
    QString operacao; // "I" approval, "D" withdrawal
};
// The approval document could not be made.
struct DocumentoInvalido {
    QString motivo;
};
// The session's database user has no approval right on the order's company.
struct SemPermissaoAprovacao {};
// The order has a cattle reception: it may not be modified.
struct ComRecebimento {};
using Recusa = std::variant<SemFormasPagamento, PercentualIncompleto, PercentualExcedido, NumeroTacObrigatorio,
                            RecebimentoOuNotaProdutor, AlteradaPorOutro, PendenteNoServico, DocumentoInvalido,
                            SemPermissaoAprovacao, ComRecebimento>;

// The questions of the move, with nothing written: true to go on, false when the clerk said
// No. A cancellation refuses an order with a reception or a producer invoice before its
// question, and asks for the reason after it.
std::variant<bool, Recusa> Pergunta(platform::db::Database &db, Movimento movimento, const Ordem &ordem,
                                    Perguntas &perguntas);

struct Resultado {
    QString situacao;    // stored after the move
    bool desfez = false; // the undo ran (or, for a withdrawal sent to the service, was asked)
    qint64 idEnvio = 0;  // the approval document to send after the commit (0: none)
};

// The move in the caller's transaction (never commits). An approval and its withdrawal need the
// approval right of the session's database user on the order's company.
std::variant<Resultado, Recusa> Executa(platform::db::Database &db, Movimento movimento, const Ordem &ordem);

// The modification of an approved order: whether the order may be modified as it stands (the
// check a window makes before the login the modification asks), and the modification itself in
// the caller's transaction, made again on the order read under its lock: the package's log of it
// opens a modification number, and an approved order is closed again by the session's user with
// its approval withdrawn in the history.
std::variant<std::monostate, Recusa> PodeModificar(platform::db::Database &db, qint64 idOrdem);

struct Modificacao {
    QString situacao;        // stored after the modification
    qint64 idModificaOc = 0; // the open modification
    bool reabriu = false;    // an approved order closed again
};
std::variant<Modificacao, Recusa> Modifica(platform::db::Database &db, const Ordem &ordem);

// What the order does when the service answers its approval document (run by the sender in the
// answer's transaction).
void Desfecho(platform::db::Database &db, const envio_externo::Envio &envio, bool aceito);

// The order's last approval document and its situation at the service.
std::optional<envio_externo::Envio> SituacaoNoServico(platform::db::Database &db, qint64 idOrdem);
bool PendenteNoServicoAgora(platform::db::Database &db, qint64 idOrdem);
QString TextoSituacao(const envio_externo::Envio &envio);
QString TextoRecusa(const Recusa &recusa);
QString TextoErroWebhook(const QString &motivo);

} // namespace movimento_ordem_compra
