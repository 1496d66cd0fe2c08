#pragma once
// Accounts receivable as the other subsystems reach it. The settlement of titles
// (`liquidacao_titulos`: the settlement types, the work rows of one settlement and their
// recording) is a service others call with plain values. Other windows never write a receivable
// title themselves: they make the title list ("Títulos a Receber") without showing it and reach
// its editor ("Detalhes do Título a Receber") on one title.
#include "LiquidacaoTitulos.h"

#include <QtGlobal>

class QString;
class QWidget;

namespace platform::db {
class Dataset;
}

namespace contas_receber {

// The open returns window ("Devolução de Produtos") as the settlement and instruction windows
// read it while they run in return mode. The returns window implements it and publishes itself
// while it is open (PublicaDevolucaoAberta(this), and nullptr when it closes); the contract is
// in docs/receivables-returns.md.
class DevolucaoAberta {
public:
    virtual ~DevolucaoAberta() = default;
    // The kind of return (0 "Devolução", 1 "Refaturamento", 2 "Instruções", 3 "Bonificação",
    // 4 "Retorno de Bonificação", 5 "Devolução Rejeitada", 6 "Classificação", 7 "Devolução com
    // Título a Pagar", 8 "Devolução com Abatimento Outra Venda") and its extent (0 "Parcial",
    // 1 "Integral").
    virtual int tipo() const = 0;
    virtual int extensao() const = 0;
    virtual bool quebraPeso() const = 0;
    virtual qint64 pedido() const = 0;  // the returned order
    virtual qint64 cliente() const = 0; // the client of the return
    virtual bool pedidoAgrupado() const = 0;
    virtual qint64 idDevolucaoPedido() const = 0;
    // The statement of its open titles (a text its unit registers): the open-titles view with
    // VALOR_MULTA, VALOR_MORA and VALOR_ATUALIZADO for :DATA_BASE, :EMPRESA and :LOCAL each 0 for
    // any, and the company permission.
    virtual QString sqlTituloAberto() const = 0;
    // Its datasets: Q_Representante, Q_WorkItemPedido, Q_Parametros, Q_InstrucaoTitulo.
    virtual platform::db::Dataset *representante() = 0;
    virtual platform::db::Dataset *workItemPedido() = 0;
    virtual platform::db::Dataset *parametros() = 0;
    virtual platform::db::Dataset *instrucaoTitulo() = 0;
};
void PublicaDevolucaoAberta(DevolucaoAberta *devolucao);
DevolucaoAberta *DevolucaoAbertaAtual();

// "Liquidação de Títulos" in return mode, as "&Baixa Título" of the returns wizard opens it for
// the published returns window: the return's client, every company and local, today, the filters
// locked; a whole "Devolução" or "Refaturamento" settles directly with zero amounts. Modal.
void AbreLiquidacaoDevolucao(QWidget *dono);

// "Instruções" in return mode, as the "&Instrução" buttons of the returns wizard open it for the
// published returns window: the open titles of `pedido`, the filters locked (the first button
// locks the period, company and "Selecionar Todos" too), the instruction preset by the return's
// kind and extent. Modal; the confirmed rows join the wizard's transaction.
void AbreInstrucoesDevolucao(QWidget *dono, qint64 pedido, bool primeiraAbertura);

// The e-document manager console as the slip engine (slips/GeracaoBoleto.h) reads it: whether it
// shows, which of its tabs is visible, and its log. The console publishes itself while it is open
// (PublicaConsoleEdoc(this), and nullptr when it closes); without one the engine shows its
// messages itself.
class ConsoleEdoc {
public:
    virtual ~ConsoleEdoc() = default;
    virtual bool exibindo() const = 0;
    virtual bool abaNFeVisivel() const = 0;
    virtual bool abaNFSeVisivel() const = 0;
    virtual void exibirLog(const QString &texto, bool vermelho) = 0;
};
void PublicaConsoleEdoc(ConsoleEdoc *console);
ConsoleEdoc *ConsoleEdocAtual();

// "Detalhe Nota Faturada", the bank slips of invoiced notes, modal: from a load's invoiced notes
// (the company of its current invoice, the load and its row's MARCHANT and DISTRIBUIR), or from a
// manual invoice (the company of its company box and the invoice).
void AbreBoletosRomaneio(QWidget *dono, int empresa, qint64 romaneio, int marchant, const QString &distribuir);
void AbreBoletosNotaAvulsa(QWidget *dono, int empresa, qint64 sequencialNotaSaida);

// Shows one title of a company read-only in the editor, every control closed but "Sair" (the
// "Detalhes" of a settlement window). False when the list finds no such title for the user.
bool ConsultaTituloReceber(QWidget *dono, int empresa, qint64 sequencial);

// The complementary or substitute slip title of one title of a company, as the editor's "Boleto"
// tab opens it: "Complementar" when the title has receipts, "Substituir" when it has none. Modal.
// False when the list finds no such title for the user.
bool AbreBoletoComplementarTitulo(QWidget *dono, int empresa, qint64 sequencial);

} // namespace contas_receber
