#pragma once
// The messages of the posting's steps: a database failure of a step is raised with the step's
// text before the database's own message, as the clerk reads it; and the refusals of a posting.
#include "core/Errors.h"

#include <QString>
#include <utility>

namespace erros_postagem {

// A refusal that stops a posting (a parameter the company lacks, a settlement another clerk
// changed meanwhile): the action rolls back and the window shows the text.
class RecusaPostagem : public platform::Exception {
public:
    explicit RecusaPostagem(const QString &texto) : platform::Exception(texto) {}
};

// The settlement's invoice is no longer the one the window read (another clerk posted or removed
// it meanwhile): the window reads the settlement again.
class AcertoAlterado : public RecusaPostagem {
public:
    using RecusaPostagem::RecusaPostagem;
};

// Runs `passo`; a database failure is raised with `mensagem` before its own message (unchanged
// when `mensagem` is empty).
template <class F>
auto ComMensagem(const QString &mensagem, F &&passo) -> decltype(passo())
{
    try {
        return passo();
    } catch (const platform::DatabaseError &e) {
        if (mensagem.isEmpty())
            throw;
        throw platform::DatabaseError(mensagem + e.message(), e.sqlState(), e.detail(), e.hint(), e.constraint());
    }
}

} // namespace erros_postagem
