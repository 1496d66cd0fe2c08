#pragma once
// The due date of a settlement's payment line. With the company's purchase-cash control on
// (ATIVA_ALCADA_COMPRA = 1) a due date falls on the company's business day on or after it (the
// financial package's DIA_UTIL: weekends and the company's holidays), otherwise it stays as it is.
// The posting stores its lines' due dates by this rule and the payment-line dialog applies it when
// a line is stored, so a date the posting stored is one the dialog keeps.
#include "core/Id.h"

#include <QDateTime>
#include <QString>

namespace platform::db {
class Database;
}

namespace vencimento_acerto {

// The rule as an SQL expression over the date expression `data`, with the parameters
// :CODIGO_EMPRESA and :ATIVA_ALCADA_COMPRA (for statements that store many lines at once).
QString Expressao(const QString &data);

// The due date of `data` for the company by the rule.
QDateTime Vencimento(platform::db::Database &db, platform::Id codigoEmpresa, const QDateTime &data,
                     bool ativaAlcadaCompra);

QString SqlVencimento(); // its statement, for the statement check

} // namespace vencimento_acerto
