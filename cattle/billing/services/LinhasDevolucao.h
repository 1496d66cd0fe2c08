#pragma once
// The returned-animal lines of a settlement (zorva_pec.acerto_devolucao), as the tab "Devoluções"
// of "Detalhe do Acerto" enters them: a line by head count (type "C", shown "Unidade") or, for a
// legal entity, a value returned (type "V", shown "Valor").
//
// Storing or deleting a line is one unit of work in the caller's transaction, which never
// commits here: the line, the settlement's gross and net values (raised or lowered by the
// returned value for a natural person whose company sums the returns into the settlement's own
// invoice), the settlement's posting, its return invoices (generated again, or removed with the
// last line), the abatement on a natural person's payment lines and the Funrural spread of its
// invoices. The checks that guard the change are made again on what is read under the
// settlement's row lock, so two clerks never store a line against return invoices another one
// printed or against a value another one already returned.
#include "DevolucaoAcerto.h"
#include "PostagemAcerto.h"
#include "core/Currency.h"
#include "core/Decimal.h"
#include "core/Id.h"

#include <QString>
#include <optional>
#include <variant>

namespace platform::db {
class Database;
}

namespace linhas_devolucao {

// A refusal with the text the clerk reads and what becomes of the line being edited.
struct Recusa {
    enum class Caixa { Atencao, Erro, Informacao };
    enum class Linha {
        Mantem,  // stays in edit
        Cancela, // the edit is cancelled
        Descarta // dropped; without a text, silently
    };
    QString texto;
    Caixa caixa = Caixa::Atencao;
    Linha linha = Linha::Mantem;
    bool primeiraColuna = false; // the grid goes back to its first column
};

// A line as the grid holds it.
struct Linha {
    platform::Id id = 0; // ID_ACERTO_DEVOLUCAO, from the sequence when the line was inserted
    platform::Id idAcerto = 0;
    QString tipo; // "C" or "V", or as shown: "Unidade" or "Valor"
    platform::Id especie = 0;
    platform::Decimal quantidade;    // heads
    platform::Decimal valorUnitario; // at the column's 6 decimals
    platform::Currency valorTotal;   // at 2 decimals
};

// What the window holds when a line is stored or deleted.
struct Contexto {
    platform::Id codigoEmpresa = 0;
    platform::Id idOrdemCompra = 0;
    // The return invoices' inputs (dates of the settlement form, the producer invoice shown).
    devolucao_acerto::Entrada notas;
    // The settlement's posting, in the window's posting state.
    postagem_acerto::Entrada postagem;
};

// The checks before a line is inserted: the company's four return settings, the order's rancher
// registered as a customer.
std::optional<Recusa> VerificaInclusao(platform::db::Database &db, platform::Id codigoEmpresa,
                                       platform::Id idOrdemCompra);

// What a value line can return: the settlement's live invoices (rancher's, complements, own),
// its gross value, the highlighted Funrural and the returns already recorded.
struct Valores {
    bool pessoaJuridica = false;
    bool somaDevolucao = false; // SOMA_DEVOLUCAO_NOTA_ENTRADA = 1
    platform::Currency totalNotas, valorBruto, funrural, devolvido;
    // Nothing is left to return.
    bool semValor() const { return valorBruto + funrural >= totalNotas; }
    // The value a new value line proposes.
    platform::Currency proposto() const { return totalNotas - valorBruto - funrural - devolvido; }
};
Valores LeValores(platform::db::Database &db, platform::Id idAcerto);

// A cattle species of the catalogue (none: no such species).
struct Especie {
    QString descricao;
    bool ativa = false;
};
std::optional<Especie> LeEspecie(platform::db::Database &db, platform::Id especie);

// The description of the company's entry-invoice unit (empty without one).
QString DescricaoUnidade(platform::db::Database &db, platform::Id codigoEmpresa);

// The type letter of a type as shown ("Unidade" is "C", anything else "V").
QString LetraTipo(const QString &tipo);

// The checks before a line is stored, in their order; the line is brought to what is stored
// (its type letter, no heads or unit value on a value line, the total of a head-count line).
std::optional<Recusa> VerificaGravacao(platform::db::Database &db, Linha &l, const Contexto &c,
                                       const QString &devolucaoFinanceira);

// The checks before a line is deleted: the return invoices printed, cancelled or denied.
std::optional<Recusa> VerificaExclusao(platform::db::Database &db, platform::Id idAcerto);

struct Resultado {
    platform::Currency valor;            // the line's value (vValorDevolucao)
    devolucao_acerto::Resultado notas;   // the return invoices after the action
    postagem_acerto::Resultado postagem; // the settlement's posting
};

// Stores a new or changed line and everything that follows it (see the top of this header). The
// storing checks run again under the settlement's lock; a refusal leaves the database as it was
// when the caller's transaction rolls back.
std::variant<Resultado, Recusa> Grava(platform::db::Database &db, Linha l, const Contexto &c);

// Deletes a line and brings the settlement and its return invoices up to date.
std::variant<Resultado, Recusa> Exclui(platform::db::Database &db, platform::Id idAcertoDevolucao, const Contexto &c);

// The statements of the list's update object, which are the ones Grava and Exclui run.
QString SqlInsereLinha();
QString SqlAlteraLinha();
QString SqlExcluiLinha();

} // namespace linhas_devolucao
