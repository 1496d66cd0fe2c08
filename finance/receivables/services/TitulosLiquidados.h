#pragma once
// The recorded receivable settlements, without a window: the settled list of a period in its
// four forms (direct settlement rows, bank movements, post-dated cheques and conversions), the
// titles of each, and their cancellation.
//
// A cancellation runs in the caller's transaction and never commits. It locks the settlement's
// row (the direct settlement, the movement, the cheque or the conversion) and then its titles,
// and works on what it reads under those locks, so that two clerks cancelling one settlement at
// once cancel it once: the second finds it gone. Each title it settled is opened again (what the
// settlement received taken back, its other receipts kept) and the cancellation is kept in
// ZORVA_FIN.CANCELAMENTO_BAIXA_RECEBER. The database refuses it to a user without the right to
// cancel settlements.
#include "core/Currency.h"
#include "core/Id.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <variant>

namespace platform::db {
class Database;
}

namespace titulos_liquidados {

// The form of a row of the settled list, recognised by its keys.
enum class Forma { Nenhuma, Direta, Movimento, Cheque, Conversao };
Forma FormaDaLinha(platform::Id titulo, platform::Id movimento, platform::Id cheque, platform::Id recebimentoFatura);

// The settled list (parameters DATA_INICIAL, DATA_FINAL, EMPRESA (0: any), LOCAL, TIPO_BAIXA (0: any))
// with VALOR_TOTAL and QUANTIDADE_TOTAL over the whole result, ordered by date.
QString SqlBaixa();
// The titles of a settlement of each form (parameter CHAVE), ordered by species and number.
QString SqlTitulos(Forma f);
// The recorded row of a title of a settlement as the work query reads it (alias WORK_RECEBIMENTO;
// parameters CHAVE and, for a movement, TITULO), and the statement that writes its four accounts.
QString SqlRecebimentoGravado(Forma f);
QString SqlContasGravadas(Forma f);

// Why a cancellation is refused; nothing is written.
struct Recusa {
    enum Motivo {
        NaoEncontrada,       // cancelled meanwhile (by another clerk), or not of a known form
        DestinosMovimentados // a conversion whose new titles received something or were converted again
    } motivo = NaoEncontrada;
    QStringList titulos; // the new titles that received something
};
QString TextoRecusa(const Recusa &r);

struct Cancelado {
    int titulos = 0; // titles opened again
    bool movimentoExcluido = false;
};
using Resultado = std::variant<Cancelado, Recusa>;

// Cancels a whole settlement: the direct settlement row; the movement with its settlement rows;
// the cheque with the receipts it paid (ZORVA_FIN.PKG_CHEQUE_PRE__EXCLUIR); the conversion with
// its items, the origins' settlement rows and its new titles, refused while a new title has
// received anything or was converted again.
Resultado Cancela(platform::db::Database &db, Forma f, platform::Id chave);

// The new titles of a conversion, by key (its promissory notes).
QList<qint64> DestinosDaConversao(platform::db::Database &db, platform::Id conversao);

// Cancels one title of a bank movement: its settlement row; the movement is removed with its last
// row, otherwise its value becomes the net sum of the rows left.
Resultado CancelaTituloMovimento(platform::db::Database &db, platform::Id movimento, platform::Id titulo);

} // namespace titulos_liquidados
