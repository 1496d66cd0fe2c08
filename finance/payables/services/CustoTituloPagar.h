#pragma once
// The cost shares of a payable title (ZORVA_FIN.CUSTO_TITULO_PAGAR): the account an expense item
// is under the unified chart and what it allows of the share's cost object, the checks a share
// passes before it is stored or deleted, the value a new share proposes, whether the shares add
// up to the title's value for a species that requires it, and the regeneration of the shares of
// a title that comes from an entry invoice.
//
// The checks run in the caller's transaction (the share's save or delete) and read the stored
// title under its row lock, so a title another clerk settles or links meanwhile is the one they
// judge. The regeneration writes in the caller's transaction; it never commits.
#include "core/Currency.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

namespace platform::db {
class Database;
}

namespace custo_titulo_pagar {

enum class Caixa { Erro, Aviso, Informacao };

struct Recusa {
    QString mensagem;
    Caixa caixa = Caixa::Aviso;
};

// The accounting account of an expense code for the title's company (its own or its head
// company's chart): whether it takes cost objects, how many objects are configured for it, and
// the object when exactly one is.
struct Conta {
    bool existe = false;
    QVariant codigoContaContabil, conta;
    QString descricao;
    bool possuiCentroCusto = false;
    int objetos = 0;
    QVariant objetoUnico;
    QString descricaoObjetoUnico;
};
Conta ContaDoEmpenho(platform::db::Database &db, const QVariant &codigoEmpenho, const QVariant &empresa);

// What the account lets the share's object field be: one configured object fills it and locks
// it; an account that takes cost objects opens it (a share of origin "A" keeps it locked); an
// account that takes none clears it and locks it.
struct RegraConta {
    bool objetoAberto = false;
    // Set: the object the share takes (null clears it), with its description.
    std::optional<QVariant> objeto;
    QString descricaoObjeto;
};
RegraConta AplicaRegraConta(const Conta &conta, bool origemFixa);

// The share being stored, with the title it belongs to.
struct Parcela {
    qint64 sequencialTitulo = 0;
    bool nova = false; // a share being added (else one being changed)
    QVariant codigoEmpenho, codigoObjetoCusto, codigoHistorico;
    // The stored share's expense item and object (a share being changed).
    QVariant empenhoGravado, objetoGravado;
    // The title as the detail shows it.
    QVariant empresa, empresaLocal, fornecedor;
    QString numeroTitulo;
    QDate emissao, vencimento;
    bool unificado = false; // the detail's reading of the unified chart
};

struct ResultadoParcela {
    std::optional<Recusa> recusa;
    // What the checks that passed set on the share.
    std::optional<QVariant> objeto; // the account rule's object (null: cleared)
    QVariant idHistorico;
};

// The checks before a share is stored, in their order; the first refusal ends them. Under
// "METODO_C" the checks of the user's expense items and objects are skipped, the others apply.
ResultadoParcela VerificaParcela(platform::db::Database &db, const Parcela &parcela);

// A share of a title that keeps its distribution by its entry invoice cannot be deleted.
std::optional<Recusa> VerificaExclusao(platform::db::Database &db, qint64 sequencialTitulo);

// The distribution of the stored title: what its shares add up to and what is left ("A
// Distribuir"); none when it has no share.
struct Totais {
    platform::Currency distribuido, aDistribuir;
};
std::optional<Totais> TotaisDistribuicao(platform::db::Database &db, qint64 sequencialTitulo);
// The value a new share proposes: what is left to distribute, or the whole value for the first.
platform::Currency ValorProposto(platform::db::Database &db, qint64 sequencialTitulo,
                                 const platform::Currency &valorTitulo);
// "Atenção! Faltam ... a serem distribuídos na apuração dos custos!!!" after a delete, when
// something is left to distribute; `valorTitulo` when no share is left.
std::optional<QString> AvisoFaltaDistribuir(platform::db::Database &db, qint64 sequencialTitulo,
                                            const platform::Currency &valorTitulo);

// Verifica_Rateio: for a species that requires a complete distribution, the title's value and
// the sum of its stored shares, both written "##,###,###,##0.00", must agree (so differences past
// the second decimal pass). The message when they do not.
std::optional<QString> VerificaRateio(platform::db::Database &db, qint64 sequencialTitulo,
                                      const platform::Currency &valorTitulo, const QVariant &sequencialEspecie);

// The expense item a share may take, as its field's exit checks it: under the unified chart an
// active financial item of an expense or non-operating group whose account belongs to the title's
// company (or its head company) and has no child accounts; otherwise such an item linked for the
// company to one of the user's cost objects. Its description "(code) description", or none.
std::optional<QString> EmpenhoPermitido(platform::db::Database &db, const QVariant &codigoEmpenho,
                                        const QVariant &empresa, bool unificado);
QString MensagemEmpenhoRecusado(bool unificado);
// The cost object a share may take: an active object of the user that fits the expense item
// (under the unified chart, with several objects configured for its account, one of them;
// otherwise linked to the item for the company). Its description, or none.
std::optional<QString> ObjetoPermitido(platform::db::Database &db, const QVariant &codigoEmpenho,
                                       const QVariant &codigoObjeto, const QVariant &empresa, bool unificado);
QString MensagemObjetoRecusado(bool unificado);
// The account label of a share: "account - description" of the account the expense item books
// for the company and the object (empty when none).
QString ContaDoObjeto(platform::db::Database &db, const QVariant &codigoEmpenho, const QVariant &empresa,
                      const QVariant &codigoObjeto);
// The narrative field of a share is shown ("p$_visualiza_historico_titulo_pagar" is 1).
bool VisualizaHistorico(platform::db::Database &db);
// The description of a narrative by its code (null when none).
QVariant DescricaoHistorico(platform::db::Database &db, const QVariant &codigoHistorico);
// The lookups of the share's fields (the title's company, expense item and the user bound).
QString SqlPesquisaEmpenho(bool unificado);
QString SqlPesquisaObjeto(bool unificado);
QString SqlPesquisaHistorico();

// The regeneration of an entry-invoice title's shares.
struct Geracao {
    qint64 sequencialTitulo = 0;
    QVariant notaEntrada;                    // the title's entry invoice (none: nothing to generate)
    platform::Currency valor, valorAoEditar; // the value now and when editing began
    bool edicao = false;                     // the stored title is being changed
    QDate emissao;
    QDate vencimento; // the due date the detail shows
};
// Whether the title's shares are to be generated: a title of an entry invoice with no share yet
// or whose value changed, and the invoices' distribution in force on its emission date.
bool PrecisaGerar(platform::db::Database &db, const Geracao &g);
// Writes a changed value into the stored title and replaces its shares by the invoice's.
void Gera(platform::db::Database &db, const Geracao &g);

} // namespace custo_titulo_pagar
