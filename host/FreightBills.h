#pragma once
// The host's freight-bill list ("Conhecimento de Transportes Rodoviário de Cargas") as the print
// exports of a library see it: the freight bills of one company, one emission period and the
// checked situations ("P" pending, "I" printed, "C" cancelled), a selection of them, the rural
// property query and a dot-matrix text printer. It has no window: the host fills its filters,
// reads the list, selects bills and hands its address to a library.
#include "../plugins/FreightBillList.h"

#include "textprint/TextPrinter.h"

#include <QDate>
#include <QHash>
#include <QList>

typedef struct pg_conn PGconn;

namespace host {

// The list's printer: a text printer of the platform. With `entrega` off, `Fechar` only ends the
// document, which stays readable (the host's report).
class FreightBillsPrinter final : public zorva::FreightBillPrinter {
public:
    platform::textprint::TextPrinter impressora;
    bool entrega = true;

    void setTamanhoQteLPP(LinhasPorPolegada lpp) override;
    void setFonteTamanhoPadrao(Passo passo) override;
    void setTamanhoQteLinhas(int linhas) override { impressora.TamanhoQteLinhas = linhas; }
    void setTamanhoQteColunas(int colunas) override { impressora.TamanhoQteColunas = colunas; }
    void Abrir() override { impressora.Abrir(); }
    void Novapagina() override { impressora.Novapagina(); }
    void ImpF(int linha, int coluna, const QString &texto, unsigned fontes) override;
    void ImpD(int linha, int coluna, const QString &texto, unsigned fontes) override;
    void Fechar() override;
};

class FreightBills final : public zorva::FreightBillList {
public:
    explicit FreightBills(PGconn *conn) : m_conn(conn) {}

    // The window's filters.
    int empresa = 1;
    QDate dataInicial = QDate::currentDate();
    QDate dataFinal = QDate::currentDate();
    bool cbPendentes = true;
    bool cbImpressos = false;
    bool cbCancelados = false;

    // Adds the listed bill of that number to the selection; false when the list does not show it.
    bool seleciona(qint64 numeroCtrc);
    int linhas() const { return int(m_linhas.size()); }
    FreightBillsPrinter &impressora() { return m_impressora; }

    int selecionados() const override { return int(m_selecao.size()); }
    void vaiParaSelecionado(int indice) override;
    QVariant Q_Fretes(const QString &coluna) const override;
    void abrePropriedadeRural(const QVariant &propriedade) override;
    QVariant Q_PropriedadeRural(const QString &coluna) const override;
    zorva::FreightBillPrinter &RDprint1() override { return m_impressora; }
    void FiltrarTipo() override;
    QString RemoveChar(const QString &texto) const override;

    // The list's query (parameters $1 company, $2..$4 the situations, $5..$6 the period).
    static const char *sqlFretes();
    static const char *sqlPropriedadeRural();

private:
    using Linha = QHash<QString, QVariant>;
    QList<Linha> consulta(const char *sql, const QList<QByteArray> &parametros) const;
    static QVariant coluna(const Linha *linha, const QString &nome, const char *consulta);

    PGconn *m_conn;
    QList<Linha> m_linhas;
    QList<int> m_selecao;
    int m_atual = -1;
    QList<Linha> m_propriedade;
    bool m_propriedadeAberta = false;
    FreightBillsPrinter m_impressora;
};

} // namespace host
