#pragma once
// What the entry-invoice tests share: a company with its sales parameters and a supplier, the
// list shown on that company, a switch of the installation's configuration kept for one test,
// and the save of the list's record as the record-edit windows save it.
#include "Builders.h"
#include "TestDatabase.h"
#include "U_EdicaoRegistro.h"
#include "U_NotaEntrada.h"
#include "controls/DBComboBox.h"
#include "controls/DBGrid.h"
#include "controls/ToolBar.h"
#include "ui/Guard.h"
#include "ui/ScriptedUi.h"

#include <QRadioButton>
#include <memory>

namespace entry_invoices {

using testing_support::TestDatabase;

inline QString sql(const QString &s)
{
    return TestDatabase::instance().scalar(s);
}

inline void exec(const QString &s)
{
    TestDatabase::instance().exec(s);
}

using testing_support::Configuracao;

// A company whose cattle parameters have their ICMS group and credit category (6), its sales
// parameters and one supplier.
struct Cenario {
    testing_support::Empresa empresa;
    testing_support::Pecuarista fornecedor;
    testing_support::ParametrosVendas vendas;
    explicit Cenario(const testing_support::ParametrosVendasDados &d = {},
                     const testing_support::PecuaristaDados &p = {})
        : fornecedor(p), vendas(empresa, d)
    {
        exec(QStringLiteral(
                 "update zorva_pec.parametros set sequencial_grupo_icms = 1, categoria_a_prazo = 6, "
                 "observacao_corpo_nota = 'Corpo', observacao_adicional = 'Adicional' where codigo_empresa = %1")
                 .arg(empresa.codigo()));
    }
    ~Cenario()
    {
        // what a cancellation or a save left behind on the company
        exec(QStringLiteral("delete from zorva_pec.item_especie_nota where sequencial_nota_entrada in (select "
                            "sequencial_nota_entrada from zorva_mat.nota_entrada where codigo_empresa = %1);"
                            "delete from zorva_mat.tributacao_entrada where sequencial_nota_entrada in (select "
                            "sequencial_nota_entrada from zorva_mat.nota_entrada where codigo_empresa = %1)")
                 .arg(empresa.codigo()));
    }
    testing_support::NotaEntradaAvulsaDados nota(qint64 numero) const
    {
        testing_support::NotaEntradaAvulsaDados d;
        d.numero = numero;
        return d;
    }
};

// The list shown, on the scenario's company, with the company's NF-e settings.
struct Lista {
    platform::ui::ScriptedUi ui;
    std::unique_ptr<TF_NotaEntrada> w_ = platform::ui::make<TF_NotaEntrada>();
    TF_NotaEntrada &w = *w_;
    platform::db::Query &q = *w.MainTable;
    explicit Lista(const Cenario &c, int utilizaNfe = 0, int ambiente = 2, int emissor = 0)
    {
        w.show();
        w.utiliza_nfe = utilizaNfe;
        w.tipo_ambiente = ambiente;
        w.tipo_emissor = emissor;
        w.DBLookupComboBox1->setKeyValue(c.empresa.codigo());
        w.DBLookupComboBox1CloseUp(w.DBLookupComboBox1);
        ui.clear();
    }
    void modo(QRadioButton *r)
    {
        r->setChecked(true);
        w.RadioButtonClick(r);
    }
    // A click as the clerk's: a silent abort ends the action, nothing else.
    static void clica(platform::controls::SpeedButton *b)
    {
        platform::ui::guarded([b] { b->performClick(); });
    }
    platform::db::Field &f(const char *c) const { return q.fieldByName(QString::fromLatin1(c)); }
    QList<qint64> numeros() const
    {
        QList<qint64> out;
        const platform::db::Field &n = f("NOTA_ENTRADA");
        for (int i = 0; i < q.recordCount(); ++i)
            out << q.valueAt(i, n).toLongLong();
        std::sort(out.begin(), out.end());
        return out;
    }
    // Makes the invoice of that number the current row and selects the rows of `selecionadas`,
    // in that order.
    void seleciona(qint64 atual, const QList<qint64> &selecionadas)
    {
        q.locate(QStringLiteral("NOTA_ENTRADA"), atual);
        w.DBGrid1->clearRowSelection();
        const platform::db::Field &n = f("NOTA_ENTRADA");
        for (qint64 numero : selecionadas)
            for (int i = 0; i < q.recordCount(); ++i)
                if (q.valueAt(i, n).toLongLong() == numero)
                    w.DBGrid1->selectRow(i, true);
    }
    // Saves the record as the detail window's base save does; false when a check refused it.
    bool grava(const std::function<void(bool)> &noCommit = {})
    {
        try {
            AplicaEmTransacao(
                q, [this] { q.post(); }, noCommit, false, [] {});
            return true;
        } catch (const platform::Abort &) {
            return false;
        }
    }
};

} // namespace entry_invoices
