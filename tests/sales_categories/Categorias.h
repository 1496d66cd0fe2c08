#pragma once
// The category list as the clerk opens it, under a scripted seam, for the category tests.
#include "GravaRegistro.h"
#include "TestDatabase.h"
#include "U_Categoria_Pedido.h"
#include "U_Categoria_Pedido_Detalhe.h"
#include "core/Errors.h"
#include "ui/ScriptedUi.h"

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
    bool grava()
    {
        return testing_support::gravaRegistro(q);
    }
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

} // namespace categorias_test
