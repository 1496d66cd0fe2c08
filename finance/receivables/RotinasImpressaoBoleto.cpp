/*
 * Keeps an in-memory list of print routines keyed by trimmed, upper-case name, so that
 * registering, removing and finding match names alike.
 */
#include "RotinasImpressaoBoleto.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace rotinas_impressao_boleto {

namespace {

// A handful of routines: a list searched in order.
std::vector<std::pair<QString, Rotina>> &tabela()
{
    // Built on first use, so static initialisers elsewhere can already register.
    static std::vector<std::pair<QString, Rotina>> rotinas;
    return rotinas;
}

QString chave(const QString &nome)
{
    return nome.trimmed().toUpper();
}

std::vector<std::pair<QString, Rotina>>::iterator procura(const QString &nome)
{
    return std::find_if(tabela().begin(), tabela().end(), [c = chave(nome)](const auto &r) { return r.first == c; });
}

} // namespace

void Registra(const QString &nome, Rotina rotina)
{
    if (chave(nome).isEmpty() || !rotina)
        return;
    if (const auto it = procura(nome); it != tabela().end())
        it->second = std::move(rotina);
    else
        tabela().push_back({chave(nome), std::move(rotina)});
}

void Remove(const QString &nome)
{
    if (const auto it = procura(nome); it != tabela().end())
        tabela().erase(it);
}

// The pointer goes into the vector itself, so use it before the next Registra or Remove.
const Rotina *Procura(const QString &nome)
{
    const auto it = procura(nome);
    return it == tabela().end() ? nullptr : &it->second;
}

} // namespace rotinas_impressao_boleto
