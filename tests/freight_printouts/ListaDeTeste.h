/*
 * Lets a printout run against rows in memory and leaves behind what it did. A test fills `linhas`,
 * as a rule with `adiciona` and a `freteBase` row, and passes the list on; the printout then moves
 * with `vaiParaSelecionado`, reads columns through `Q_Fretes` and prints through the printer from
 * `RDprint1`. Texts collect in the printer's `textos` under their page, while page and closing
 * calls go to the log that list and printer share, so a test can compare their relative order.
 */
#pragma once
// A freight-bill list of the tests' own behind the printouts' interface: rows and rural
// properties in memory, a printer that records every call and every text as the printout asked
// for it, and one log of the calls in their order.
#include "../../plugins/FreightBillList.h"
#include "FreightBills.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include <stdexcept>

namespace fretes_test {

using Linha = QHash<QString, QVariant>;

struct Texto {
    int pagina, linha, coluna;
    QString texto;
    unsigned fontes;
    bool direita; // ImpD: `coluna` is the column the text is right-aligned at
    // Compares every field, so an expected text must also match in page, font flags and alignment.
    bool operator==(const Texto &) const = default;
};

class ImpressoraDeTeste final : public zorva::FreightBillPrinter {
public:
    // Keeps a reference to the caller's log, which must outlive the printer.
    explicit ImpressoraDeTeste(QStringList &log) : m_log(log) {}
    QList<Texto> textos;
    int pagina = 0;
    int linhas = 0, colunas = 0;
    bool seis = false, s17 = false;

    void setTamanhoQteLPP(LinhasPorPolegada lpp) override { seis = lpp == LinhasPorPolegada::Seis; }
    void setFonteTamanhoPadrao(Passo passo) override { s17 = passo == Passo::S17cpp; }
    void setTamanhoQteLinhas(int n) override { linhas = n; }
    void setTamanhoQteColunas(int n) override { colunas = n; }
    void Abrir() override
    {
        m_log << QStringLiteral("Abrir");
        // Counting starts here: a text printed before `Abrir` lands on page 0, where `naLinha`
        // with its default page does not find it. Earlier texts are kept, so a second run on the
        // same list adds to them.
        pagina = 1;
    }
    void Novapagina() override
    {
        m_log << QStringLiteral("Novapagina");
        ++pagina;
    }
    // Texts stay out of the log, which keeps the expected call lists short and equal for both
    // layouts.
    void ImpF(int l, int c, const QString &t, unsigned f) override { textos.append({pagina, l, c, t, f, false}); }
    void ImpD(int l, int c, const QString &t, unsigned f) override { textos.append({pagina, l, c, t, f, true}); }
    void Fechar() override { m_log << QStringLiteral("Fechar"); }

    // The texts printed at a line of a page.
    QList<Texto> naLinha(int linha, int pag = 1) const
    {
        // Keeps the order of printing, not of columns; expected lists must follow it.
        QList<Texto> out;
        for (const Texto &t : textos)
            if (t.linha == linha && t.pagina == pag)
                out << t;
        return out;
    }

private:
    QStringList &m_log;
};

class ListaDeTeste final : public zorva::FreightBillList {
public:
    QStringList log;
    QList<Linha> linhas;
    QList<int> selecao;
    QHash<QString, Linha> propriedades; // by the property id's text
    // Declared after `log` because it binds to it on construction.
    ImpressoraDeTeste rd{log};

    int selecionados() const override { return int(selecao.size()); }
    // Translates a position in the selection into a row index: with `selecao` {2, 0, 1}, position
    // 0 makes row 2 current. It must run before `Q_Fretes`, as `m_atual` starts at -1, which is no
    // valid row.
    void vaiParaSelecionado(int i) override { m_atual = selecao.at(i); }
    QVariant Q_Fretes(const QString &coluna) const override
    {
        const Linha &l = linhas.at(m_atual);
        // A column absent from the row throws, whereas one stored with a null value is returned as
        // null. Tests use this to make a page fail midway.
        if (!l.contains(coluna))
            throw std::runtime_error("Q_Fretes: campo '" + coluna.toStdString() + "' não encontrado");
        return l.value(coluna);
    }
    void abrePropriedadeRural(const QVariant &id) override
    {
        log << QStringLiteral("Q_PropriedadeRural ") + id.toString();
        // An unknown id leaves an empty property, whose columns all read as null; nothing of the
        // previously opened one remains.
        m_propriedade = propriedades.value(id.toString());
    }
    QVariant Q_PropriedadeRural(const QString &coluna) const override { return m_propriedade.value(coluna); }
    zorva::FreightBillPrinter &RDprint1() override { return rd; }
    void FiltrarTipo() override { log << QStringLiteral("FiltrarTipo"); }
    QString RemoveChar(const QString &texto) const override { return host::FreightBills(nullptr).RemoveChar(texto); }

    // Adds a row and selects it.
    void adiciona(const Linha &linha)
    {
        linhas << linha;
        // Stores the index of the row just added, so the first call selects 0 and the second 1.
        selecao << int(linhas.size() - 1);
    }

private:
    int m_atual = -1;
    Linha m_propriedade;
};

// A freight bill with every column the layouts read: an urban sender and recipient, no
// consignee, paid, its outgoing freight note `nota`.
inline Linha freteBase(qint64 nota = 0)
{
    auto s = [](const char *t) { return QVariant(QString::fromUtf8(t)); };
    // Columns given as {} are present but null, so reading them does not throw. The same holds for
    // the note: 0 becomes null, while 990002 is stored as the text "990002".
    return Linha{
        {"NUMERO_CTRC", qint64(77)},
        {"CODIGO_NATUREZA_OPERACAO", s("5352")},
        {"DATA_EMISSAO", QDate(2026, 3, 9)},
        {"NOME_REMETENTE", s("Remetente Ltda")},
        {"END_REMETENTE", s("Rua A 1")},
        {"CID_REMETENTE", s("Campo Grande")},
        {"UF_REMETENTE", s("MS")},
        {"CPF_CNPJ_REMETENTE", s("11.111.111/0001-11")},
        {"RG_INSC_REMETENTE", s("28.000.001-1")},
        {"NOME_DESTINATARIO", s("Destinatário S.A.")},
        {"END_DESTIN", s("Rua B 2")},
        {"CID_DESTIN", s("Rio Verde")},
        {"UF_DESTIN", s("GO")},
        {"CPF_CNPJ_DESTINATARIO", s("22.222.222/0001-22")},
        {"RG_INSC_DESTINATARIO", s("10.000.002-2")},
        {"ENDERECO_DESTINATARIO", {}},
        {"CIDADE_DESTINATARIO", {}},
        {"UF_DESTINATARIO", {}},
        {"NOME_CONSIGNATARIO", {}},
        {"ENDERECO_CONSIGNATARIO", {}},
        {"CIDADE_CONSIGNATARIO", {}},
        {"UF_CONSIGNATARIO", {}},
        {"QUEMPAGA", qint64(0)},
        {"PESO_FRETE", s("100.000")},
        {"VALOR_SUBTOTAL", s("10.00")},
        {"VALOR_TOTAL", s("10.00")},
        {"BASE_CALCULO", s("10.00")},
        {"VALOR_SEC_CAT", s("0")},
        {"VALOR_DESPESAS", s("0")},
        {"VALOR_PEDAGIO", s("0")},
        {"VALOR_OUTROS", s("0")},
        {"ALIQUOTA", s("12.00")},
        {"VALOR_ICMS", s("1.20")},
        {"DESCRICAO_NATUREZA", s("CARNE")},
        {"QTDE_VOLUMES", s("5")},
        {"ESPECIE", s("CAIXAS")},
        {"PESO_FATURA", s("100.000")},
        {"M3_LITROS", {}},
        {"TOTAL_FATURA", s("500.00")},
        {"NOTA_SAIDA_TRANSPORTADA", qint64(0)},
        {"OBSERVACAO", {}},
        {"PROPRIEDADE_RURAL_REMETENTE", qint64(0)},
        {"PROPRIEDADE_RURAL_DESTINATARIO", qint64(0)},
        {"ID_PROPRIEDADE_REMETENTE", {}},
        {"ID_PROPRIEDADE_DESTINATARIO", {}},
        {"SEQUENCIAL_NOTA_SAIDA_FRETE", nota ? QVariant(QString::number(nota)) : QVariant()},
        {"RAZAO_SOCIAL_TRANSPORTADORA", s("Transportes Ltda")},
        {"ENDERECO_TRANSPORTADORA", s("Rodovia 1")},
        {"CIDADE_TRANSPORTADORA", s("Campo Grande")},
        {"CGC_TRANSPORTADORA", s("33.333.333/0001-33")},
        {"TELEFONE_TRANSPORTADORA", s("(67) 3000-0000")},
        {"NOME_MOTORISTA", s("Motorista")},
        {"CNH_MOTORISTA", s("123")},
        {"CPF_MOTORISTA", s("111.222.333-44")},
        {"RG_MOTORISTA", s("1.234 SSP/MS")},
        {"FONE_MOTORISTA", s("(67) 99999-0000")},
        {"PLACA", s("AAA-1111")},
        {"PLACA_CARRETA", s("BBB-2222")},
        {"CIDADE_PLACA", s("Campo Grande")},
    };
}

} // namespace fretes_test
