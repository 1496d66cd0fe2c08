#pragma once
// The settlement of receivable titles, without a window: the settlement type the clerk chose, the
// company's financial parameters, the work rows of one settlement (ZORVA_FIN.WORK_RECEBIMENTO,
// rows of this connection only) and the recording of what was prepared: one title on its own
// (in cash, by payroll discount or by cancellation) as a row of ZORVA_FIN.RECEBIMENTO_FATURA, or
// every prepared title through one bank movement (ZORVA_FIN.MOVIMENTO_BANCARIO and one
// ZORVA_FIN.RECEBIMENTO_TITULO per title).
//
// A recording runs in the caller's transaction and never commits. It takes the rows of the titles
// it settles under FOR UPDATE, in key order, and checks on what it reads there that each title is
// still open and still owes at least the gross amount prepared for it, so that two clerks settling
// the same title at once never both settle it: the second waits for the first and is refused. The
// recording brings each title's received amount, settlement date, type and user up to date.
#include "core/Currency.h"
#include "core/Id.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <variant>
#include <vector>

namespace platform::db {
class Database;
}

namespace liquidacao_titulos {

// The kinds of settlement type (ZORVA_FIN.TIPO_BAIXA.TIPO) the settlement knows.
inline constexpr char16_t kChequePre = u'C', kBanco = u'B', kCancelamento = u'N', kDescontoFolha = u'F', kAVista = u'D',
                          kConversao = u'V';

// The name a kind is shown by ("Banco", "A Vista", ...); empty for another kind.
QString NomeTipo(QChar tipo);
// Kinds that settle several titles at once (B, C, V); D, F and N settle one.
bool VariosTitulos(QChar tipo);
// Kinds the settlement window accepts.
bool TipoAceito(QChar tipo);

// A settlement type usable for receivables and permitted to the connection's user; none when the
// code is unknown, not for receivables or not permitted.
struct TipoBaixa {
    int codigo = 0;
    QString descricao;
    QChar tipo;
};
std::optional<TipoBaixa> LeTipoBaixa(platform::db::Database &db, int codigo);

// The financial parameters of a company (ZORVA_FIN.PARAMETROS) that the settlement reads: the
// codes (CONTA) of the default accounts and where fine, interest, discount and rebate go.
struct Parametros {
    qint64 contaAcrescimo1 = 0, contaAcrescimo2 = 0, contaDesconto1 = 0, contaDesconto2 = 0; // codes, 0 none
    bool acrescimo1Multa = false, acrescimo1Mora = false, acrescimo2Multa = false, acrescimo2Mora = false;
    bool desconto1DescontoAte = false, desconto2DescontoAte = false;
    bool desconto1Abatimento = false, desconto2Abatimento = false;
};
std::optional<Parametros> LeParametros(platform::db::Database &db, int empresa);

// What the item detail lets the clerk change (the eight PERMITE switches).
struct Permissoes {
    bool contaAcrescimo1 = false, contaAcrescimo2 = false, contaDesconto1 = false, contaDesconto2 = false;
    bool valorAcrescimo1 = false, valorAcrescimo2 = false, valorDesconto1 = false, valorDesconto2 = false;
};
Permissoes LePermissoes(platform::db::Database &db, int empresa);

// The key of the accounting account of a code valid for a company (its own, or its head
// office's when the company is a branch); none for code 0 or an unknown code.
std::optional<platform::Id> ContaContabil(platform::db::Database &db, int empresa, qint64 conta);
// Its description, empty when there is none.
QString DescricaoConta(platform::db::Database &db, int empresa, qint64 conta);

// Starts a settlement: empties this connection's work rows and writes the marked titles under
// key 1 of ZORVA.CLAUSULA_IN. Returns the numbers of the marked titles whose collection type does
// not allow the type (empty: the settlement may go on).
QStringList IniciaLiquidacao(platform::db::Database &db, int tipoBaixa, const std::vector<platform::Id> &marcados);

// Prepares one work row per title, in the order given, set-based (the default accounts looked up
// once): gross the open value, net the updated value at the base date, surcharges and discounts
// by the parameters' switches. With `zerados` (a direct settlement of a whole return) every
// amount is 0 and no account is set.
struct Preparacao {
    int tipoBaixa = 0;
    QDate dataBase;
    int empresa = 0; // the company whose accounts the codes are looked up in
    Parametros parametros;
    bool zerados = false;
    std::vector<platform::Id> titulos;
};
struct Preparado {
    int linhas = 0;
    platform::Currency totalLiquido; // the net amounts as prepared, summed exactly
};
Preparado PreparaLinhas(platform::db::Database &db, const Preparacao &p);

// Removes the prepared work row of a title (a direct settlement left without saving).
void DescartaLinha(platform::db::Database &db, platform::Id titulo);

// Why a recording is refused; nothing is written.
struct TitulosRecusados {
    QStringList liquidados; // settled meanwhile (by another clerk)
    QStringList semSaldo;   // the gross amount prepared is more than the title still owes
};
enum class RecusaMovimento {
    SemLinhas,         // nothing prepared
    FaltaDados,        // account, species, date or history missing
    ContaInvalida,     // not an active account permitted for the type (and the company)
    DocumentoRepetido, // the document is used on this account and species
    ChequesDiferentes, // the cheques do not add up to the titles' net amounts in cents
    DadosInvalidos,    // a conversion with no origin and no destination title
    TitulosDiferentes, // a conversion's new titles do not add up to the origins' gross amounts in cents
    ClientesDiferentes // a conversion's origin titles are of more than one client
};
using Recusa = std::variant<TitulosRecusados, RecusaMovimento>;
QString TextoRecusa(const Recusa &r);

// Records the prepared work row of one title as a row of ZORVA_FIN.RECEBIMENTO_FATURA.
struct Direta {
    platform::Id recebimento = 0;
};
std::variant<Direta, Recusa> LiquidaDireta(platform::db::Database &db, platform::Id titulo);

// The bank account of a number usable for a settlement type: active, permitted for the type and,
// with `empresa` above 0, of that company or a company of its group.
struct Conta {
    platform::Id sequencial = 0;
    QString numero, nome;
    int banco = 0;
    QString nomeBanco, agencia, nomeAgencia;
};
std::optional<Conta> LeConta(platform::db::Database &db, const QString &numero, int tipoBaixa, int empresa);

// Records every prepared work row through one bank movement.
struct Movimento {
    QString numeroConta; // the account's number
    int tipoBaixa = 0;
    int empresaConta = 0; // > 0: the account must be of this company or its group
    QDate data;
    int historico = 0;
    QString especie;
    QString documento;
    platform::Id chave = 0;      // the key drawn when the window opened; 0: a new one
    bool documentoUnico = false; // a document used on the account and species is refused
};
struct Registrado {
    platform::Id movimento = 0;
    platform::Currency total;
    int titulos = 0;
};
std::variant<Registrado, Recusa> RegistraMovimento(platform::db::Database &db, const Movimento &m);

// Records every prepared work row as paid by the settlement's post-dated cheques (rows of
// ZORVA_FIN.CHEQUE_PRE written in the same transaction): one ZORVA_FIN.RECEBIMENTO_TITULO_CHEQUE
// per title, with the work row's amounts and accounts (an empty account as 0), and one
// ZORVA_FIN.LINK_RECEBIMENTO_CHEQUE per title and cheque. Refused, with nothing written, when the
// titles' net amounts and the cheques' values differ in cents.
struct ChequesRegistrados {
    int recebimentos = 0;
    int links = 0;
    platform::Currency total;
};
std::variant<ChequesRegistrados, Recusa> RegistraCheques(platform::db::Database &db,
                                                         const std::vector<platform::Id> &cheques);

// Records every prepared work row as converted into the destination titles given (receivable
// titles written in the same transaction), in their order: one ZORVA_FIN.CONVERSAO_TITULO_RECEBER
// with the prepared rows' date, client and type, each origin title settled by a row of
// ZORVA_FIN.RECEBIMENTO_FATURA that carries the conversion's number, and one item of
// ZORVA_FIN.ITEM_CONVERSAO_RECEBER per origin ('O', its gross amount) and per destination ('D',
// its value). Refused, with nothing written, when both lists are empty, when the origins are of
// more than one client, or when the destinations' values and the origins' gross amounts differ
// in cents.
struct ConversaoRegistrada {
    platform::Id conversao = 0;
    platform::Currency total;
    int origens = 0;
    int destinos = 0;
};
std::variant<ConversaoRegistrada, Recusa> RegistraConversao(platform::db::Database &db,
                                                            const std::vector<platform::Id> &destinos);

// Whether a movement of the account and species already has the document (trimmed).
bool DocumentoUsado(platform::db::Database &db, platform::Id conta, const QString &especie, const QString &documento);

} // namespace liquidacao_titulos
