#pragma once
// "Modalidade de Pagamento" opened from a title's detail as the clerk opens it: on a new line of a
// paying bank ("Ad&iciona") or on a stored line of that bank ("&Modifica"), with a step run on
// the form while it is shown; nothing is stored unless the step stores it.
#include "ContasPagar.h"
#include "PayablesFixture.h"
#include "U_Titulo_Pagar_Detalhe.h"
#include "U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "controls/DBEdit.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"
#include "ui/Guard.h"
#include "ui/ScriptedUi.h"

#include <functional>

namespace payables_tests {

// A column of the form's line, and its text.
inline platform::db::Field &campo(TF_Titulo_Pagar_Detalhe_Modalidade &f, const char *c)
{
    return f.MainTable->fieldByName(QString::fromLatin1(c));
}

inline QString texto(TF_Titulo_Pagar_Detalhe_Modalidade &f, const char *c)
{
    return campo(f, c).asString();
}

// Whether the step was refused (it ended in a silent abort).
inline bool recusa(const std::function<void()> &passo)
{
    try {
        passo();
    } catch (const platform::Abort &) {
        return true;
    }
    return false;
}

inline void AbreLinhaModalidade(const testing_support::TituloPagar &titulo, bool novo, int banco,
                                const std::function<void(TF_Titulo_Pagar_Detalhe_Modalidade &)> &passo)
{
    namespace ui = platform::ui;
    if (!novo)
        exec(QStringLiteral("delete from zorva_fin.titulo_pagar_modalidade where sequencial_titulo_pagar = %1; "
                            "insert into zorva_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, "
                            "sequencial_titulo_pagar, codigo_banco_modalidade, valor) values "
                            "(nextval('zorva_fin.sq_titulo_pagar_modalidade'), %1, %2, 100)")
                 .arg(titulo.sequencial())
                 .arg(banco));
    ui::ScriptedUi roteiro;
    roteiro.onModal([&roteiro, novo](QDialog &d) {
        auto &detalhe = static_cast<TF_Titulo_Pagar_Detalhe &>(d);
        if (novo) {
            ui::guarded([&] { detalhe.SpeedButton1Click(detalhe.SpeedButton1); });
            roteiro.answer(ui::mrNo);
        } else {
            ui::guarded([&] { detalhe.SpeedButton2Click(detalhe.SpeedButton2); });
        }
        return ui::mrCancel;
    });
    roteiro.onModal([passo, banco, novo](QDialog &d) {
        auto *f = qobject_cast<TF_Titulo_Pagar_Detalhe_Modalidade *>(&d);
        EXPECT_NE(f, nullptr);
        if (!f)
            return ui::mrCancel;
        if (novo) {
            f->MainTable->fieldByName(QStringLiteral("CODIGO_BANCO_MODALIDADE")).setValue(banco);
            ui::guarded([&] { f->DBEdit2Exit(f->DBEdit2); });
        }
        EXPECT_EQ(f->MainTable->state(), novo ? platform::db::DatasetState::Insert : platform::db::DatasetState::Edit);
        passo(*f);
        return ui::mrCancel;
    });
    ASSERT_TRUE(contas_pagar::AlteraTituloPagar(nullptr, titulo.sequencial(), false));
}

} // namespace payables_tests
