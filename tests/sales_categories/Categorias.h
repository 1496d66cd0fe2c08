#pragma once
// The category list as the clerk opens it, under a scripted seam, for the category tests.
#include "GravaRegistro.h"
#include "TestDatabase.h"
#include "U_Categoria_Pedido.h"
#include "U_Categoria_Pedido_Detalhe.h"
#include "U_PesquisaBase.h"
#include "U_ZORVA_Interface.h"
#include "core/Errors.h"
#include "ui/ScriptedUi.h"

#include <QApplication>
#include <QTest>
#include <memory>

namespace categorias_test {

struct Lista {
    platform::ui::ScriptedUi ui;
    std::unique_ptr<TF_Categoria_Pedido> w_ = platform::ui::make<TF_Categoria_Pedido>();
    TF_Categoria_Pedido &w = *w_;
    TF_Categoria_Pedido_Detalhe &d = *F_Categoria_Pedido_Detalhe;
    platform::db::Query &q = *w.Q_Categoria_Pedido;
    Lista() { w.show(); }
    platform::db::Field &f(const char *coluna) const { return q.fieldByName(QString::fromLatin1(coluna)); }
    // Posts and writes the row as the detail's save does; false when a check refused it.
    bool grava() { return testing_support::gravaRegistro(q); }
    // A new category that passes every check.
    QString novaValida()
    {
        q.insert();
        f("DESCRICAO").setValue(QStringLiteral("TESTE"));
        f("DESC_MEIO_PAGAMENTO_SEFAZ").setValue(QStringLiteral("CARTEIRA"));
        f("CODIGO_MODELO_DOCUMENTO").setValue(QStringLiteral("55"));
        return f("SEQUENCIAL_CATEGORIA_PEDIDO").asString();
    }
    bool vaPara(qint64 chave) const { return q.locate(QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO"), QVariant(chave)); }
};

inline QString sql(const QString &s)
{
    return testing_support::TestDatabase::instance().scalar(s);
}

// The settings the category tests start from: no rights rows, the own chart of accounts, and
// company 1 emitting NF-e in production.
inline void configuracaoInicial()
{
    auto &db = testing_support::TestDatabase::instance();
    db.exec(QStringLiteral("delete from zorva.permissao_usuario"));
    db.exec(
        QStringLiteral("update zorva.config_zorva set plano_contas_unificado = 0, calculo_faturamento = 'METODO_A'"));
    db.exec(QStringLiteral("update zorva_ven.parametros set utiliza_nfe = 1, identificacao_ambiente_nfe = 1 "
                           "where codigo_empresa = 1"));
}

// The next search dialog picks the row whose column holds the value (OK), after `olha` looked at
// it; without such a row it is cancelled.
inline void escolhe(platform::ui::ScriptedUi &ui, const QString &coluna, const QVariant &valor,
                    std::function<void(platform::db::Query &)> olha = {})
{
    ui.onModal([coluna, valor, olha](QDialog &w) {
        auto *pesquisa = qobject_cast<TPesquisaBase *>(&w);
        if (!pesquisa)
            return int(platform::ui::mrCancel);
        platform::db::Query *q = pesquisa->Query;
        if (olha)
            olha(*q);
        return int(q->locate(coluna, valor) ? platform::ui::mrOk : platform::ui::mrCancel);
    });
}

// The texts of a column over the rows of a query.
inline QStringList colunaDe(platform::db::Query &q, const QString &coluna)
{
    QStringList out;
    for (q.first(); !q.eof(); q.next())
        out << q.fieldByName(coluna).asString();
    return out;
}

// Types a text into a control of the shown window and leaves it for another, as the clerk does.
inline void digitaESai(QWidget *campo, const QString &texto, QWidget *proximo)
{
    QApplication::setActiveWindow(campo->window());
    if (QApplication::focusWidget() != campo)
        FocaControle(campo); // its page made current, as the clerk who types into it sees it
    QTest::keyClick(campo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(campo, Qt::Key_Delete);
    if (!texto.isEmpty())
        QTest::keyClicks(campo, texto);
    proximo->setFocus(Qt::TabFocusReason);
}

} // namespace categorias_test
