#pragma once
// The receivable-title list, hidden, on one title of a company, as the windows of other subsystems
// open it, with its editor shown on that title (or on a new one) while a step runs.
#include "U_Titulo_Receber_Novo.h"
#include "U_Titulo_Receber_Novo_Detalhe.h"
#include "controls/DBComboBox.h"
#include "ui/Guard.h"
#include "ui/ScriptedUi.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace testing_support {

struct EditorNoTitulo {
    platform::ui::ScriptedUi roteiro;
    std::unique_ptr<TF_Titulo_Receber_Novo> w_ = platform::ui::make<TF_Titulo_Receber_Novo>();
    TF_Titulo_Receber_Novo &w = *w_;
    platform::db::Query &q = *w.Q_Titulo_Receber;
    EditorNoTitulo(int empresa, qint64 titulo)
    {
        F_Titulo_Receber_Novo = &w;
        q.close();
        q.paramByName(QStringLiteral("EMPRESA")).setValue(empresa);
        q.paramByName(QStringLiteral("CHAVE")).setValue(titulo);
        for (const char *p : {"ABERTO", "LIQUIDADO", "VENCIDO"})
            q.paramByName(QString::fromLatin1(p)).setValue(QStringLiteral("S"));
        q.open();
        w.DBLookupComboBox1->setKeyValue(empresa);
    }
    TF_Titulo_Receber_Novo_Detalhe &e() { return *F_Titulo_Receber_Novo_Detalhe; }
    QString valor(const char *campo) { return q.fieldByName(QString::fromLatin1(campo)).asString(); }
    void campo(const char *nome, const QVariant &v) { q.fieldByName(QString::fromLatin1(nome)).setValue(v); }
    // The title (or, `novo`, a new one of the company) in the editor while `passo` runs; closed
    // without saving.
    void mostra(bool novo, const std::function<void(TF_Titulo_Receber_Novo_Detalhe &)> &passo)
    {
        bool viu = false;
        roteiro.onModal([&](QDialog &) {
            viu = true;
            passo(e());
            roteiro.answer(platform::ui::mrNo);
            return 2;
        });
        if (novo)
            platform::ui::guarded([this] { w.B_NovoClick(w.B_Novo); });
        else
            platform::ui::guarded([this] { e().AlteraRegistro(q); });
        EXPECT_TRUE(viu);
    }
};

} // namespace testing_support
