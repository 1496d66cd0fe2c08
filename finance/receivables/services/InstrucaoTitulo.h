#pragma once
// Collection instructions given to receivable titles ("Instruções"): the instruction rows the
// clerk gathered for many titles confirmed at once, with the fine and daily interest of a change
// of collection type recomputed, and the rules the window's amounts follow. No window.
#include "core/Decimal.h"
#include "core/Id.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>
#include <variant>

namespace platform::db {
class Database;
}

namespace instrucao_titulo {

// One pending instruction of the window's list.
struct Pendente {
    platform::Id titulo = 0;          // ZORVA_FIN.TITULO_RECEBER
    int instrucao = 0;                // ZORVA_FIN.INSTRUCAO_COBRANCA
    QDate data;                       // stored as the date only
    QString complemento, observacao;  // at most 30 and 1024 characters
    platform::Id especieCobranca = 0; // a change of collection type: the new type (0: none)
    platform::Id contaCorrente = 0;   // its receiving account (0: none, stored empty)
};

struct Confirmacao {
    QList<platform::Id> instrucoes; // the keys written, in the order of the list
    int titulosRecalculados = 0;    // titles whose fine and daily interest were recomputed
};

// What was read under the titles' locks and refuses the whole confirmation (nothing is written).
struct Recusa {
    enum class Motivo {
        SemPendentes,       // an empty list
        TitulosFechados,    // settled, deleted or out of the clerk's companies since they were listed
        InstrucaoInvalida,  // an instruction type that does not exist
        SemPermissao,       // the clerk may not give that type
        SemEspecieCobranca, // a change of collection type without the type
    } motivo;
    QString detalhe; // the titles' numbers, or the type's description
};
QString TextoRecusa(const Recusa &r, const QString &usuario);

// The return the instructions are given for, in return mode (the returns wizard's).
struct Devolucao {
    platform::Id idDevolucaoPedido = 0;
};

// Confirms the pending instructions in the caller's transaction (it never commits): locks the
// titles in key order, checks on what it read under the locks that each is still open and that
// each type exists and is permitted to the clerk, writes the rows in the list's order with keys
// of ZORVA_FIN.SQ_INSTRUCAO_TITULO and, for a change of collection type on a title of origin "D"
// whose bank differs from the new type's bank (type "CO"), recomputes the title's fine and daily
// interest by the configuration's "CALCULO_MULTA" and "CALCULO_MORA". In return mode each row is
// linked to the return (ZORVA_VEN.PKG_DEVOLUCAO_PEDIDO.RELACIONA_INSTRUCAO) and its title written
// under key 5 of ZORVA.CLAUSULA_IN; nothing of the title is recomputed.
std::variant<Confirmacao, Recusa> Confirma(platform::db::Database &db, const QList<Pendente> &pendentes,
                                           const std::optional<Devolucao> &devolucao = std::nullopt);

// ---- return mode ---------------------------------------------------------------------------------

// The kinds of return, by the returns window's index, and its extent.
enum TipoDevolucao {
    DevolucaoProdutos = 0,
    Refaturamento = 1,
    Instrucoes = 2,
    Bonificacao = 3,
    RetornoBonificacao = 4,
    DevolucaoRejeitada = 5,
    Classificacao = 6,
    DevolucaoTituloPagar = 7,
    AbatimentoOutraVenda = 8,
};
enum Extensao { Parcial = 0, Integral = 1 };

// The company's instruction codes for returns (ZORVA_FIN.PARAMETROS; 0: not set).
struct CodigosDevolucao {
    int parcial = 0, integral = 0, parcialDeposito = 0, integralDeposito = 0;
    int classificacaoSemEnvio = 0, classificacaoComEnvio = 0;
    int outraVendaComEnvio = 0, outraVendaSemEnvio = 0, bonificacao = 0;
};
CodigosDevolucao LeCodigosDevolucao(platform::db::Database &db, int empresa);

// The instruction the returns wizard presets for a return (0: none). The first of its two
// openings follows every kind; the second only the partial and integral rows.
int InstrucaoDaDevolucao(int tipo, int extensao, bool quebraPeso, const CodigosDevolucao &c, bool primeiraAbertura);
// The instruction chosen again once the collection type is known, by whether its bank takes
// instructions electronically; nullopt keeps the one chosen.
std::optional<int> InstrucaoPelaCobranca(int tipo, int extensao, bool quebraPeso, bool eletronica,
                                         const CodigosDevolucao &c);

// The return's totals and the title an instruction amount is computed for.
struct TotaisDevolucao {
    platform::Decimal totalGeral, totalDesconto, totalDesconto2, totalValorIcmsSt, descontoSobrepreco;
};
struct TituloDevolucao {
    platform::Decimal valor, abatimento, valorAberto;
};
// The instruction amount of a title in a return: an agent's premium over price ("O") cut by
// Truncar; an order not grouped: for a whole return, a bonus or a classification the discount
// and ICMS-ST, at most what the title has open, otherwise the total; a grouped order: the
// discount total, at most the title's value less its rebate.
platform::Decimal ValorInstrucaoDevolucao(const QString &composicao, bool agrupado, int tipo, int extensao,
                                          const TotaisDevolucao &totais, const TituloDevolucao &titulo);
// The amount as the complement keeps it: a plain number with a decimal point and no thousands
// separator ("1234.56"), which the database reads back as a number.
QString TextoComplemento(const platform::Decimal &valor);

// The close check of a whole return: the sum of the complements of the instructions of code
// `codigoIntegral` on the titles related to the returned order.
platform::Decimal SomaInstrucoesIntegrais(platform::db::Database &db, qint64 pedido, int codigoIntegral);
// What "No" of that check takes back: the instructions confirmed for this return (linked to its
// id) on the titles of key list 5; older instructions of the same titles stay. The rows deleted.
int ExcluiInstrucoesDaDevolucao(platform::db::Database &db, platform::Id idDevolucaoPedido);

// The instruction amount of an agent's discount in a return: the value cut to cents, plus one cent
// when the third decimal (after a nudge of 0.0001, as the amounts were always cut) is 5 or more.
// 12.345 gives 12.35, 12.344 gives 12.34, 7.9999 gives 8.00. Exact decimals throughout.
platform::Decimal Truncar(const platform::Decimal &v);

} // namespace instrucao_titulo
