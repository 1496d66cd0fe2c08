#pragma once
// The due dates of an entry invoice: payable titles made for the invoice (origin "M") and titles
// of other documents (advances "A", contracts "T") that pay part of it. What a new due date is
// proposed with, read from the stored invoice, and the unlinking of an advance or contract title,
// made on the title read under its row lock. Nothing here commits.
#include "core/Currency.h"
#include "core/Id.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>
#include <variant>

namespace platform::db {
class Database;
}

namespace vencimentos_nota_entrada {

// The due-date list (program tag 3337, parameters EMPRESA, 0 for every company, and
// SEQUENCIAL_NOTA_ENTRADA), with the columns the promissory notes print.
QString SqlVencimentos();
// The delete statement of the list's update object (the title, by its old key).
QString SqlExcluiTitulo();

// The stored invoice as a new due date needs it.
struct Nota {
    platform::Id sequencial = 0;
    int empresa = 0;
    QVariant fornecedor;
    QString razaoSocialFornecedor;
    QString cgcFornecedor;
    QDateTime dataEntrada;
    platform::Currency valorTotal;
    QString situacao;
    // The title number the company's rule gives the next title of the invoice.
    QString numeroTitulo;
};
enum class Recusa { SemValor, SemDataEntrada };
// The invoice, or why no due date may be added to it (its value is 0, it has no entry date).
std::variant<Nota, Recusa> LeNota(platform::db::Database &db, platform::Id sequencialNotaEntrada);
QString Mensagem(Recusa r);

// What the invoice's due dates of other documents paid: every one (`SoSemTributo` false), or
// only those whose title is not a tax title.
platform::Currency Pago(platform::db::Database &db, platform::Id sequencialNotaEntrada, bool SoSemTributo);

// An invoice whose SITUACAO begins with "C", "F" or "R" shows its titles with their fields closed.
bool NotaFechada(const QString &situacao);

// Unlinks an advance or contract title from the invoice: the title no longer points to it and the
// due dates by which it paid the invoice go. The title is read under its lock first: one that
// another clerk meanwhile unlinked, moved to another invoice or changed into another origin is
// left as it is.
struct Desvinculo {
    platform::Id sequencialNotaEntrada = 0;
    QVariant fornecedor;
    platform::Id sequencialTituloPagar = 0;
};
enum class RecusaDesvinculo { TituloAlterado };
std::optional<RecusaDesvinculo> Desvincula(platform::db::Database &db, const Desvinculo &d);
QString Mensagem(RecusaDesvinculo r);

} // namespace vencimentos_nota_entrada
