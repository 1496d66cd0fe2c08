#pragma once
// The items of a settlement's entry invoice: one per cattle species (and invoice unit) worked
// out on the server in exact decimals from the price rows of the settlement's slaughter lots,
// with the expenses, the ICMS at origin, the Funrural and the complement debit spread over them;
// and the writing of those items into a new or an existing invoice, each as one statement that
// takes the calculation straight into the invoice, followed by the invoice's taxes.
#include "core/Currency.h"
#include "core/Id.h"

#include <QList>
#include <QString>

namespace platform::db {
class Database;
}

namespace calculo_itens_nota {

// What the calculation starts from.
struct Entrada {
    platform::Id idAcerto = 0;
    platform::Id idLoteAbate = 0; // the lot being added (taken when not linked yet)
    platform::Id codigoEmpresa = 0;
    platform::Currency aliquotaFunrural; // percent
    int situacao = 1;                    // 1: the lot is settled whole
    int destacaFunrural = 0;             // the Funrural display mode
    platform::Currency despesa;          // the settlement's expenses
    QString uf;                          // the state of the settlement's property
    platform::Currency adiantamentoIcms; // ICMS at origin and of the freight
    platform::Currency valorOcorrencia;  // the complement debit
};

// One row of the calculation. Quantities and unit values are exact decimals as text.
struct Item {
    platform::Id especie = 0;
    QString especieGado; // its description
    QString unidade;     // the invoice unit of the row ("KG", "CB")
    QString quantidade;
    platform::Currency subtotal;
    QString valorUnitario;
    // grouped calculation only
    QString quantidadeCabecas;
};

// Q_CalculaItensNota. The rows come ordered by species and unit; the first takes what is left
// of the complement debit after the shares of the others.
QList<Item> CalculaItensNota(platform::db::Database &db, const Entrada &e);
// Q_CalculaItensNotaValorUnitario: the price rows grouped by species and unit price, when the
// company groups its items by unit price (`agrupar_itens_valor_unitario` 1, unit "KG").
QList<Item> CalculaItensNotaValorUnitario(platform::db::Database &db, platform::Id idAcerto, platform::Id idLoteAbate,
                                          platform::Id codigoEmpresa);

// InsereItensNota: inserts one item into the invoice and generates the invoice's taxes again.
// A failing insert raises "Erro ao gerar o Item da Nota de Entrada: \r" and the database's message.
void InsereItensNota(platform::db::Database &db, platform::Id notaEntrada, const Item &item);

// The items of a new invoice (`existeLote`: the lot being added exists) and of an existing one,
// then the invoice's taxes generated again; `agrupar` is the company's
// `agrupar_itens_valor_unitario`. A failing item raises "Erro ao gerar o Item da Nota de
// Entrada: \r", failing taxes `mensagemTributacao` (unchanged when empty), each followed by the
// database's message. An invoice 0 (none) gets neither.
void GravaItensNotaNova(platform::db::Database &db, platform::Id notaEntrada, int agrupar, bool existeLote,
                        const Entrada &e, const QString &mensagemTributacao = {});
void GravaItensNotaExistente(platform::db::Database &db, platform::Id notaEntrada, int agrupar, const Entrada &e,
                             const QString &mensagemTributacao = {});

// gera_tributacao_faturamento: the invoice's tax rows from its header and items.
void GeraTributacao(platform::db::Database &db, platform::Id notaEntrada, const QString &mensagem = {});

} // namespace calculo_itens_nota
