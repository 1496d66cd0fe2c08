#pragma once
// What the purchase-order tests share: a company with two slaughter lines and orders on them,
// the list shown on a line, and a mouse event sent to a widget.
#include "Builders.h"
#include "TestDatabase.h"
#include "U_OrdemCompra.h"
#include "controls/DBComboBox.h"
#include "controls/DBPlanner.h"
#include "ui/ScriptedUi.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScopeGuard>
#include <gtest/gtest.h>

namespace purchase_test {

using testing_support::TestDatabase;
using namespace testing_support;
using namespace platform::controls;
namespace ui = platform::ui;

inline void sql(const QString &s)
{
    TestDatabase::instance().exec(s);
}

inline QString scalar(const QString &s)
{
    return TestDatabase::instance().scalar(s);
}

inline void mouse(QWidget *w, QEvent::Type type, const QPoint &pos, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, pos, w->mapToGlobal(pos), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// A company with two slaughter lines and orders on the first one around today.
struct Calendario {
    Empresa empresa;
    Pecuarista pecuarista;
    qint64 linha = 0, outraLinha = 0;
    std::vector<std::unique_ptr<OrdemCompra>> ordens;
    std::unique_ptr<QScopeGuard<std::function<void()>>> limpa;

    Calendario()
    {
        auto &db = TestDatabase::instance();
        linha = 900000 + empresa.codigo() * 10;
        outraLinha = linha + 1;
        db.exec(QStringLiteral("insert into zorva_pcp.linha_producao (id_linha_producao, codigo_empresa, descricao, "
                               "ativa, tipo_processo) values (%1, %3, 'Linha A', 1, 'M'), (%2, %3, 'Linha B', 1, 'M')")
                    .arg(linha)
                    .arg(outraLinha)
                    .arg(empresa.codigo()));
        limpa = std::make_unique<QScopeGuard<std::function<void()>>>(std::function<void()>([this] {
            TestDatabase::instance().exec(
                QStringLiteral(
                    "update zorva_pec.ordem_compra_gado set id_linha_producao = null where codigo_empresa = %1;"
                    "delete from zorva_pec.escala_abate_previsao where id_linha_producao in (%2, %3);"
                    "delete from zorva_pcp.linha_producao where codigo_empresa = %1")
                    .arg(empresa.codigo())
                    .arg(linha)
                    .arg(outraLinha));
        }));
    }
    ~Calendario()
    {
        limpa.reset();
        ordens.clear();
    }

    qint64 ordem(const QString &situacao, int dia, qint64 naLinha = 0)
    {
        OrdemCompraDados d;
        d.situacao = situacao;
        d.dataAbate = QDate::currentDate().addDays(dia);
        d.lotes = {};
        ordens.push_back(std::make_unique<OrdemCompra>(empresa, pecuarista, d));
        const qint64 id = ordens.back()->id();
        TestDatabase::instance().exec(
            QStringLiteral(
                "update zorva_pec.ordem_compra_gado set id_linha_producao = %1 where id_ordem_compra_gado = %2")
                .arg(naLinha ? naLinha : linha)
                .arg(id));
        return id;
    }
};

// The clerk's employee rights to cancel and to change the discount table (both given back after).
struct DireitosFuncionario {
    DireitosFuncionario(int cancela, int desconto)
    {
        sql(QStringLiteral("update zorva_rh.funcionario set cancelar_ordem_compra_gado = %1, "
                           "altera_tab_desconto_gado = %2 where codigo_funcionario = 901")
                .arg(cancela)
                .arg(desconto));
    }
    ~DireitosFuncionario()
    {
        sql(QStringLiteral("update zorva_rh.funcionario set cancelar_ordem_compra_gado = 1, "
                           "altera_tab_desconto_gado = 1 where codigo_funcionario = 901"));
    }
    DireitosFuncionario(const DireitosFuncionario &) = delete;
    DireitosFuncionario &operator=(const DireitosFuncionario &) = delete;
};

// The rancher and property a new order needs before it may be saved, typed into the list's row.
inline void preencheCabecalho(platform::db::Query &ordem, const Pecuarista &p)
{
    ordem.fieldByName(QStringLiteral("Código Pecuarista")).setValue(p.idEntidade());
    ordem.fieldByName(QStringLiteral("ID_ENTIDADE_PROPRIETARIO")).setValue(p.idEntidade());
    ordem.fieldByName(QStringLiteral("ID_PROPRIEDADE_RURAL")).setValue(p.idPropriedadeRural());
}

// A column of an order as text ("-" when null), its approval history ("AP,CA"), and a payment form
// of the order with its percentage.
inline QString colunaOrdem(const QString &coluna, qint64 id)
{
    return scalar(QStringLiteral("select coalesce(%1::text, '-') from zorva_pec.ordem_compra_gado "
                                 "where id_ordem_compra_gado = %2")
                      .arg(coluna)
                      .arg(id));
}

inline QString historico(qint64 id)
{
    return scalar(QStringLiteral("select coalesce(string_agg(tipo, ',' order by id_historico_aprovacao_compra), '') "
                                 "from zorva_pec.historico_aprovacao_compra where id_ordem_compra_gado = %1")
                      .arg(id));
}

inline void formaPagamento(qint64 id, const QString &porcentagem)
{
    sql(QStringLiteral("insert into zorva_pec.forma_pagamento_ordem_compra (id_forma_pagamento_ordem_compra, "
                       "id_ordem_compra_gado, codigo_forma_pagamento, porcentagem, data, forma_pagamento, "
                       "sequencial_especie_titulo) values (nextval('zorva_pec.sq_forma_pagamento_compra'), %1, 1, %2, "
                       "current_date, 'VI', 1)")
            .arg(id)
            .arg(porcentagem));
}

// The approval right of the clerk on the company, for the scope of the object.
struct DireitoAprovacao {
    int empresa;
    explicit DireitoAprovacao(const Empresa &e) : empresa(e.codigo())
    {
        sql(QStringLiteral(
                "insert into zorva_pec.permissao_aprovacao (codigo_empresa, usuario) values (%1, 'FATURISTA')")
                .arg(empresa));
    }
    ~DireitoAprovacao()
    {
        sql(QStringLiteral("delete from zorva_pec.permissao_aprovacao where codigo_empresa = %1").arg(empresa));
    }
};

// The list shown on the calendar's line.
struct Lista {
    ui::ScriptedUi ui;
    std::unique_ptr<TF_OrdemCompra> w_ = ui::make<TF_OrdemCompra>();
    TF_OrdemCompra &w = *w_;
    explicit Lista(qint64 linha)
    {
        w.show();
        w.DBLookupComboBox1->setKeyValue(linha);
        w.DBLookupComboBox1CloseUp(w.DBLookupComboBox1);
    }
    const PlannerItem *item(qint64 id) const
    {
        for (const PlannerItem &i : w.DBPlanner2->items())
            if (i.key.toLongLong() == id)
                return &i;
        return nullptr;
    }
};

// The stored situation and closing of an order.
inline QString naOrdemDaLista(qint64 id)
{
    return TestDatabase::instance().scalar(
        QStringLiteral("select situacao || coalesce(usuario_fechamento, '-') from zorva_pec.ordem_compra_gado "
                       "where id_ordem_compra_gado = %1")
            .arg(id));
}

// Weighing classifications "Leve" of species 1 and 2 for a company, and its discount table: row 1
// for species 1 (3 %), rows 2 and 3 for species 2 (4 % and 2 %); ids are company × 10 + n.
inline void classificacoesEDescontos(int empresa)
{
    sql(QStringLiteral("insert into zorva_pec.classificacao_pesagem (id_classificacao_pesagem, codigo_empresa, "
                       "  id_especie_gado, descricao, peso_inicial, peso_final) values "
                       "  (%1 * 10 + 1, %1, 1, 'Leve', 0, 250), (%1 * 10 + 2, %1, 2, 'Leve', 0, 200);"
                       "insert into zorva_pec.tabela_desconto (id_tabela_desconto, codigo_empresa, "
                       "  id_classificacao_pesagem, id_tipificacao_gado, id_qualidade_carcaca, percentual_desconto) "
                       "values (%1 * 10 + 1, %1, %1 * 10 + 1, 51, 21, 3), (%1 * 10 + 2, %1, %1 * 10 + 2, 53, 21, 4),"
                       "  (%1 * 10 + 3, %1, %1 * 10 + 2, 53, 22, 2)")
            .arg(empresa));
}

// Opens an order of the calendar's line in the detail through the list's edit button and runs
// `passo` in the detail; the detail is then left without saving the order.
template <class Detalhe>
void naOrdemDaLista(Calendario &c, qint64 id, const std::function<void(Detalhe &, ui::ScriptedUi &)> &passo)
{
    Lista l(c.linha);
    ASSERT_TRUE(l.w.MainTable->locate(QStringLiteral("Número Ordem Compra"), id));
    bool aberto = false;
    l.ui.onModal([&](QDialog &d) {
        aberto = true;
        passo(static_cast<Detalhe &>(d), l.ui);
        return ui::mrCancel;
    });
    l.w.B_Altera->performClick();
    ASSERT_TRUE(aberto);
}

} // namespace purchase_test
