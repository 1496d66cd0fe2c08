#include "U_DeDadosParaJSON.h"

TDeDadosParaJSON &TListaMapeamento::Adiciona(const QString &coluna, const QString &nomeApi, TJSONTipoCampo tipo)
{
    m_itens.emplace_back(coluna, std::make_unique<TDeDadosParaJSON>(coluna, nomeApi, tipo));
    return *m_itens.back().second;
}

int TListaMapeamento::IndexOf(const QString &coluna) const
{
    for (size_t i = 0; i < m_itens.size(); ++i)
        if (m_itens[i].first.compare(coluna, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

TDeDadosParaJSON *TListaMapeamento::Busca(const QString &coluna) const
{
    const int i = IndexOf(coluna);
    return i < 0 ? nullptr : Objects(i);
}
