#include "RotinasImpressaoBoleto.h"

#include <map>

namespace rotinas_impressao_boleto {

namespace {

std::map<QString, Rotina> &tabela()
{
    static std::map<QString, Rotina> rotinas;
    return rotinas;
}

QString chave(const QString &nome)
{
    return nome.trimmed().toUpper();
}

} // namespace

void Registra(const QString &nome, Rotina rotina)
{
    if (chave(nome).isEmpty() || !rotina)
        return;
    tabela()[chave(nome)] = std::move(rotina);
}

void Remove(const QString &nome)
{
    tabela().erase(chave(nome));
}

const Rotina *Procura(const QString &nome)
{
    const auto it = tabela().find(chave(nome));
    return it == tabela().end() ? nullptr : &it->second;
}

} // namespace rotinas_impressao_boleto
