#pragma once
// Accounts payable as the other subsystems reach it. Other windows never write a payable title
// themselves: they hand it over to the payable-title list ("Título a Pagar"), made without being
// shown, and its detail ("Título Pagar Detalhe"), shown modally, in one of four ways. The title
// a caller prepares gets the list's own defaults first, and what the clerk saves in the detail
// passes every check of the list. The cost shares of an entry-invoice title are generated from
// the invoice's distribution (CustoTituloPagar.h); the net amount due today and the document's
// rules are in ValoresTituloPagar.h; whether a title may be deleted, read under its lock, in
// ExclusaoTituloPagar.h.
#include "CustoTituloPagar.h"
#include "ExclusaoTituloPagar.h"
#include "ValoresTituloPagar.h"
#include "core/Currency.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

class QWidget;

namespace platform::db {
class Query;
}

namespace contas_pagar {

// A new title of the caller's (a purchase order's advance, an entry invoice's due date). Null
// values and empty texts leave the list's default of that field.
struct NovoTitulo {
    int empresa = 0;
    int empresaLocal = 0;
    QVariant fornecedor;
    QString razaoSocialFornecedor;
    QDateTime emissao;
    std::optional<QDate> vencimento; // the original and the current due date
    QString origem;                  // "A" an advance, "M" an entry invoice
    platform::Currency valor;
    QString numero;
    QVariant empenho;
    QVariant especie; // SEQUENCIAL_ESPECIE_TITULO, with its code and description
    QString codigoEspecie, descricaoEspecie;
    QVariant compraGadoAprovada;
    QVariant notaEntrada;
    // An advance: the origin, the supplier and its lookup and "Novo" locked, the value read-only.
    bool adiantamento = false;
};

// Shows the detail on the new title; the key of the title the clerk stored, or null when the
// detail closed without storing one.
QVariant NovoTituloPagar(QWidget *dono, const NovoTitulo &titulo);

// Opens a title for change as the list's "Altera" does (an approved or vistado title may only be
// viewed); `notaFechada`: its entry invoice is closed. False when the user may not see the title
// (the caller says "Usuário não possui direitos para alterar este vencimento !").
bool AlteraTituloPagar(QWidget *dono, qint64 sequencial, bool notaFechada);

// Deletes the current row of the caller's own title query through the detail (the confirmation,
// then the delete applied in one transaction). False when the user may not see the title (the
// caller says "Usuário não possui direitos para excluir este vencimento !").
bool ExcluiTituloPagar(QWidget *dono, qint64 sequencial, platform::db::Query &titulosDoChamador);

// The title that pays a return back to its customer: company, the customer's supplier code and
// the return's value. Stored in the caller's transaction, which this never ends; the key of the
// title stored, or null.
struct TituloDevolucao {
    QVariant empresa;
    QVariant cliente;
    platform::Currency valor;
};
QVariant TituloPagarDevolucao(QWidget *dono, const TituloDevolucao &devolucao);

} // namespace contas_pagar
