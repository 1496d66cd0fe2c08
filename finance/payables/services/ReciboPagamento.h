#pragma once
// The payment receipts of payable titles: what the receipts of the titles selected in the list
// (key list 0 of ZORVA.CLAUSULA_IN) print, read from the database as plain values: the company
// that paid, one receipt per payee (two when some of its titles are settled and some are not),
// the payments of a payee on a date with the wording they make, the forms of payment, the amount
// paid, and the per-title receipt of the installation's default layout. Amounts are exact; the
// texts the database writes (dates in words, amounts with the Brazilian separators) come as they
// are printed.
#include "core/Currency.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace platform::db {
class Database;
}

namespace recibo_pagamento {

// The layouts of the installation's IMPRIME_RECIBO_PAGAR; any other setting is the per-title one.
enum class Layout { A, B, C, D, E, F };
Layout LayoutDaConfiguracao(const QString &imprimeReciboPagar);
// Layouts C and D print the payments of one date, which the clerk confirms first.
inline bool PedeData(Layout l)
{
    return l == Layout::C || l == Layout::D;
}

// The paying company.
struct Empresa {
    QString razaoSocial, filial, endereco, cidade, cidadeUf, fax, cgc, cgcFormatado, inscricaoEstadual,
        inscricaoEstadualFormatada;
};
Empresa LeEmpresa(platform::db::Database &db, const QVariant &codigoEmpresa);

// One receipt of layouts B to F.
struct Recibo {
    qint64 codigoFornecedor = 0; // the payee: the customer of a customer's title, else the supplier
    QString razaoSocial, endereco, cidade, cgc;
    QString atualEmissao; // "19 de DEZEMBRO de 2026"
    QString numeroTitulo, emissao, vencimento, observacao;
    platform::Currency valorTitulo;
    bool baixaLiquidada = false;
};
// The date a receipt is printed for: from 01/01/1970 up to today plus 3650 days, else none (the
// database's day then).
std::optional<QDate> DataDoRecibo(const QDate &data, const QDate &hoje);
// The receipts of layouts B to F on the date (layouts C and D: only the titles paid on it), by
// payee and settlement; `lista` is the list of settled values ("N": every payment counts).
QList<Recibo> LeRecibos(platform::db::Database &db, const std::optional<QDate> &data, const QString &lista);

// A payment of a payee on a date (layouts C and D).
struct Pagamento {
    QDate dataPagamento, dataBaixa;
    platform::Currency valorLiquido;
    int qtdBaixas = 0; // the title's payments of the settlement types that count, any date
    QString descricao, numeroTitulo, observacao;
    qint64 sequencialTituloPagar = 0;
};
struct Historico {
    QList<Pagamento> pagamentos;
    platform::Currency total; // what the receipt is of
};
Historico LeHistorico(platform::db::Database &db, qint64 codigoFornecedor, const QDate &data);
// "referente ao pagamento parcial / total / final do(s):" from the first payment; empty without one.
QString Redacao(const Historico &h);

// A line of "Através das formas de Pagamento:" (layout F): four padded texts.
struct FormaPagamento {
    QString tipo, documento, data, valor;
};
QList<FormaPagamento> LeFormasPagamento(platform::db::Database &db, qint64 codigoFornecedor, const QString &lista);
// What was paid to the payee (layouts B, E and F).
platform::Currency ValorPago(platform::db::Database &db, qint64 codigoFornecedor, const QString &lista);

// The per-title receipt (layout A).
struct ReciboTitulo {
    platform::Currency valor, acrescimos, descontos, valorLiquido;
    QString numeroTitulo, razaoSocial, endereco, cidade, uf, cgc, fone, banco, agencia, conta;
    QString recebemosDe, dataVencimentoDesc;
};
QList<ReciboTitulo> LeRecibosPorTitulo(platform::db::Database &db);

// The latest payment date of a title among the settlement types that count; none without one.
std::optional<QDate> UltimoPagamento(platform::db::Database &db, qint64 sequencialTituloPagar);

} // namespace recibo_pagamento
