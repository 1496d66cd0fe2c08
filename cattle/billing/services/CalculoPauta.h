#pragma once
// The recalculation of a settlement on the official price list ("pauta"): the entry invoice is
// issued at the price-list value per head of the settlement's state, with ICMS on the price list
// and the Funrural on the invoice; what the plant really pays (the weighing-slip value) beyond the
// invoice is carried by a payment line of kind "R", printed as a promissory note.
//
// Three computations, all in exact decimals with the cuts (TRUNC to cents) and roundings of the
// rule: the price-list values (with or without the day's surcharges), the spreading of a
// percentage of the difference over the heads, and the write-back of either into the settlement,
// its invoice, items, Funrural advance line and "C" payment lines, its lot's whole-lot flag and
// the invoice's taxes, in the caller's one transaction on the settlement read under its row lock.
//
// The lot mode reads the lots listed under key 0 of the connection's ZORVA.CLAUSULA_IN
// (GravaLotes); the order mode every lot of the order.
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

namespace calculo_pauta {

using platform::Decimal;
using platform::Id;

enum class Modo { Ordem, Lote };

struct Entrada {
    Modo modo = Modo::Lote;
    Id idOrdemCompra = 0;   // order mode
    Id idEntidade = 0;      // lot mode: the rancher whose producer invoices give the ICMS rates
    QString uf;             // the settlement's state (price list and ICMS rates)
    int situacao = 0;       // 1: the heads already given to settlements, 0: those still to give
    Decimal adiantamento;   // a: the settlement's advance
    Decimal aliquota;       // f: the Funrural rate (0 for a rancher who is not a natural person)
    Decimal valorRomaneio;  // r: the weighing-slip value less the purchase advance and expenses
    int destacaFunrural = 0; // d: 1 when the Funrural is deducted on the invoice
    // With surcharge: the day whose surcharges are added to the net price-list values.
    std::optional<QDate> acrescimo;
};

// A species row of the price-list values.
struct LinhaPauta {
    Id especie = 0; // ID_ESPECIE_GADO_NOTA
    QString descricao;
    Decimal quantidade;  // Q
    Decimal valor;       // V, the price-list value per head
    Decimal aliquotaIcms; // t
    Decimal acrescimo;   // A
    Decimal base;        // T: the row's value before the Funrural on the invoice
    Decimal valorApurado; // U'
    Decimal valorTotal;  // T'
};

struct ValoresPauta {
    QList<LinhaPauta> linhas;
    Decimal valorIcms;     // I
    Decimal subtotal;      // S
    Decimal valorFunrural; // F
    Decimal totalLiquido;
    Decimal totalRomaneio;
    Decimal diferenca;
    Decimal aliquota, adiantamento;
    int funruralLivre = 0;
    Decimal totalCabecas; // H: the heads given to settlements over every group
};

// A species row of the spreading.
struct LinhaCalculo {
    Id especie = 0;
    QString descricao;
    Decimal quantidade, valorPauta, aliquotaIcms;
    Decimal valorTotal;             // W'
    Decimal valorUnitarioEmbutido;  // u
    Decimal valorTotalEmbutido;     // u x Q
};

struct ValoresCalculo {
    QList<LinhaCalculo> linhas;
    Decimal aEmbutir, embutirPorCabeca, valorProdutos, valorIcms, subtotal, valorFunrural, totalLiquido, np;
    Decimal aliquota, adiantamento;
};

// The Funrural rate of the window: the company's rate of the rancher's kind when it uses them
// (UTILIZA_ALIQUOTA_DESCONTO not 0), else 2.25 + draw / 10000 (draw 0..399). The computations take
// it only for a rancher who is a natural person ("F"), 0 otherwise (Entrada::aliquota).
Decimal Aliquota(int utilizaAliquotaDesconto, const Decimal &pessoaFisica, const Decimal &pessoaJuridica,
                 const QString &tipoEntidade, int sorteio);

// The settlement's slaughtered lots (closed, with a carcass weighing) under key 0 of ZORVA.CLAUSULA_IN.
void GravaLotes(platform::db::Database &db, Id idAcerto);
// Sum of the rounded weighing-slip values of the lots (the order's, or those under key 0).
Decimal ValorRomaneio(platform::db::Database &db, Modo modo, Id idOrdemCompra);

ValoresPauta Pauta(platform::db::Database &db, const Entrada &e);

// The spreading of `percentual` % of the price list's difference over the settled heads.
enum class RecusaCalculo { SemPercentual, SemCabecasAcertadas };
std::variant<ValoresCalculo, RecusaCalculo> Calculo(platform::db::Database &db, const Entrada &e,
                                                    const Decimal &percentual);

// The write-back ("Atualiza Acerto ...").
enum class Origem { Pauta, PautaComAcrescimo, Calculo };
struct Atualizacao {
    Origem origem = Origem::Pauta;
    Entrada calculo;           // the computation's inputs (its values are worked out again here)
    Decimal percentual;        // Calculo: the spreading percentage
    Id idAcerto = 0;
    Id notaEntrada = 0;        // the invoice the window read for the settlement
    Id codigoEmpresa = 0;
    Id empenhoFunrural = 0;    // EMPENHO_FUNRURAL (0: none)
    Id notaLinhas = 0;         // the invoice of the "C" lines the items window shows (0: none)
    Id lote = 0;               // the lot chosen in the items window
    int situacaoAtual = 0;     // the lot's INTEGRAL as read when the window opened
};
enum class Recusa { NadaParaGravar, AcertoEncerrado, AcertoAlterado, SemPercentual, SemCabecasAcertadas };
struct ResultadoAtualizacao {
    Decimal subtotal, valorIcms, valorFunrural, totalLiquido, np; // what was written (np: the "R" line's value)
    int situacao = 0;                                              // the head-count mode after the write
};
std::variant<ResultadoAtualizacao, Recusa> Atualiza(platform::db::Database &db, const Atualizacao &a);

} // namespace calculo_pauta
