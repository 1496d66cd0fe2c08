#pragma once
// The entry-invoice category list as the fiscal staff open it, under a scripted seam.
#include "GravaRegistro.h"
#include "TestDatabase.h"
#include "U_Categoria_Nota_Entrada.h"
#include "U_Categoria_Nota_Entrada_Detalhe.h"
#include "ui/ScriptedUi.h"

#include <QDialog>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace categorias_entrada_test {

struct Lista {
    platform::ui::ScriptedUi ui;
    std::unique_ptr<TF_Categoria_Nota_Entrada> w_ = platform::ui::make<TF_Categoria_Nota_Entrada>();
    TF_Categoria_Nota_Entrada &w = *w_;
    TF_Categoria_Nota_Entrada_Detalhe &d = *F_Categoria_Nota_Entrada_Detalhe;
    platform::db::Query &q = *w.Q_Categoria;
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
        return f("SEQUENCIAL_CATEGORIA_ENTRADA").asString();
    }
    bool vaPara(qint64 chave) const
    {
        return q.locate(QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA"), QVariant(chave));
    }
};

// Opens the detail on a saved category and runs `passos` while it is shown.
inline void altera(Lista &l, qint64 chave, const std::function<void()> &passos)
{
    ASSERT_TRUE(l.vaPara(chave));
    bool visto = false;
    l.ui.onModal([&](QDialog &) {
        visto = true;
        passos();
        return platform::ui::mrCancel;
    });
    l.d.AlteraRegistro(l.q);
    EXPECT_TRUE(visto);
}

inline QString sql(const QString &s)
{
    return testing_support::TestDatabase::instance().scalar(s);
}

} // namespace categorias_entrada_test
