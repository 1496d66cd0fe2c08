#pragma once
// One mapping item from a dataset column to a name of an outside service, with the JSON type
// of its value, and the mapping list that owns such items in order.
#include <QString>
#include <memory>
#include <utility>
#include <vector>

enum class TJSONTipoCampo { tpString, tpNumeric, tpInteger, tpBoolean, tpDate, tpDateTime, tpMoney };

class TDeDadosParaJSON {
public:
    TDeDadosParaJSON(QString ANomeColunaDataSet, QString ANomeColunaAPI, TJSONTipoCampo ATipoDoCampoJSon)
        : FNomeColunaDataSet(std::move(ANomeColunaDataSet)), FNomeColunaAPI(std::move(ANomeColunaAPI)),
          FTipoDoCampoJSON(ATipoDoCampoJSon)
    {
    }

    const QString &NomeColunaDataSet() const { return FNomeColunaDataSet; }
    void SetNomeColunaDataSet(const QString &valor) { FNomeColunaDataSet = valor; }
    const QString &NomeColunaAPI() const { return FNomeColunaAPI; }
    void SetNomeColunaAPI(const QString &valor) { FNomeColunaAPI = valor; }
    TJSONTipoCampo TipoDoCampoJSON() const { return FTipoDoCampoJSON; }
    void SetTipoDoCampoJSON(TJSONTipoCampo valor) { FTipoDoCampoJSON = valor; }

private:
    QString FNomeColunaDataSet;
    QString FNomeColunaAPI;
    TJSONTipoCampo FTipoDoCampoJSON;
};

// A list of mapping items, each under its dataset column name, visited in the order added.
// The list owns its items.
class TListaMapeamento {
public:
    // Creates the item and adds it under its column name.
    TDeDadosParaJSON &Adiciona(const QString &coluna, const QString &nomeApi, TJSONTipoCampo tipo);

    int Count() const { return int(m_itens.size()); }
    const QString &Strings(int i) const { return m_itens.at(size_t(i)).first; }
    TDeDadosParaJSON *Objects(int i) const { return m_itens.at(size_t(i)).second.get(); }
    // First entry of the column name (compared without regard to case), or -1.
    int IndexOf(const QString &coluna) const;
    // The item of the first entry of the column name, or nullptr.
    TDeDadosParaJSON *Busca(const QString &coluna) const;

private:
    std::vector<std::pair<QString, std::unique_ptr<TDeDadosParaJSON>>> m_itens;
};
