#pragma once
// The cancellation of entry invoices chosen in the list. A billed invoice (one with species items
// of the cattle billing) is cancelled alone, the current one, by the database's cancellation,
// which can put a new invoice for reprinting in its place; typed invoices are cancelled all the
// selected ones at once, their payable titles deleted. Invoices of the outside emitter in NF-e
// production are cancelled there, not here.
#include <QList>
#include <QString>
#include <QVariant>
#include <variant>

namespace platform::db {
class Database;
}

namespace cancelamento_nota_entrada {

struct Entrada {
    // The company's NF-e settings as the list holds them.
    int utilizaNfe = 0, tipoAmbiente = 0, tipoEmissor = 0;
    // SEQUENCIAL_NOTA_ENTRADA of the current row (null when the list is empty) and of the selected
    // rows.
    QVariant atual;
    QList<QVariant> selecionadas;
};

// The questions the cancellation puts to the clerk on its way.
struct Perguntas {
    virtual ~Perguntas() = default;
    // "Gerar uma nova nota para reimpressão?" (a billed invoice)
    virtual bool GeraNotaParaReimpressao() = 0;
    // "Deseja realmente cancelar a(s) nota(s) selecionada(s), ...?" (typed invoices)
    virtual bool ConfirmaCancelamento() = 0;
};

enum class Resultado {
    FaturadaCancelada,   // the current billed invoice, by the database (nothing shown, no search)
    DigitadasCanceladas, // the selected typed invoices (search again, "Nota(s) cancelada(s) com sucesso!")
    Desistiu,            // the clerk said no
};
enum class Recusa {
    EmissorExterno, // information: the outside emitter cancels them
    NenhumaNota,    // warning: the list is empty
    SemSelecao,     // warning, and the action ends
};

// In the caller's transaction (never committing); the questions come before anything is
// cancelled. A typed invoice already cancelled or denied by someone else meanwhile is left as it
// is, and so are its titles.
std::variant<Resultado, Recusa> Cancela(platform::db::Database &db, const Entrada &entrada, Perguntas &perguntas);

// The text of a refusal.
QString Mensagem(Recusa recusa);
// The text after typed invoices were cancelled.
QString MensagemCanceladas();

} // namespace cancelamento_nota_entrada
