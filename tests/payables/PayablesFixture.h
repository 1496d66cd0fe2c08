#pragma once
// What the payables tests share: SQL as the administrator, a column of the installation's
// configuration set for one test, and a test suite with the library attached.
#include "Builders.h"
#include "ContasPagar.h"
#include "TestDatabase.h"
#include "U_Titulo_Pagar_Detalhe.h"
#include "U_ZORVA.h"
#include "core/Currency.h"
#include "ui/ScriptedUi.h"

#include <QDialog>
#include <functional>

#include <gtest/gtest.h>

namespace payables_tests {

using testing_support::TestDatabase;

inline QString sql(const QString &s)
{
    return TestDatabase::instance().scalar(s);
}

inline void exec(const QString &s)
{
    TestDatabase::instance().exec(s);
}

inline platform::Currency dinheiro(const char *texto)
{
    return platform::Currency::fromText(QString::fromLatin1(texto));
}

using testing_support::Configuracao;

// The clerk's species grants set aside for the scope, then put back.
class SemEspecies {
public:
    SemEspecies()
    {
        exec(QStringLiteral("create temp table especies_guardadas as select * from zorva_fin.especie_titulo_usuario "
                            " where usuario = 'FATURISTA';"
                            "delete from zorva_fin.especie_titulo_usuario where usuario = 'FATURISTA'"));
    }
    ~SemEspecies()
    {
        exec(QStringLiteral("delete from zorva_fin.especie_titulo_usuario where usuario = 'FATURISTA';"
                            "insert into zorva_fin.especie_titulo_usuario select * from especies_guardadas;"
                            "drop table especies_guardadas"));
    }
    void concede(const testing_support::EspecieTitulo &e)
    {
        exec(QStringLiteral("insert into zorva_fin.especie_titulo_usuario (id_especie_titulo, usuario) "
                            "values (%1, 'FATURISTA')")
                 .arg(e.sequencial()));
    }
};

// Opens the title for change as the list's "Altera" does and runs `passo` on the detail while it
// is shown; the close question is answered "Não".
inline void abre(qint64 chave, const std::function<void(TF_Titulo_Pagar_Detalhe &)> &passo,
                 platform::ui::ScriptedUi &roteiro)
{
    roteiro.onModal([&](QDialog &d) {
        auto *detalhe = qobject_cast<TF_Titulo_Pagar_Detalhe *>(&d);
        EXPECT_NE(detalhe, nullptr);
        if (detalhe)
            passo(*detalhe);
        roteiro.answer(platform::ui::mrNo);
        return platform::ui::mrCancel;
    });
    ASSERT_TRUE(contas_pagar::AlteraTituloPagar(nullptr, chave, false));
}

// A company, a supplier and an open manual title of it, due 30 days after its issue.
struct TituloDeFornecedor {
    testing_support::Empresa empresa;
    testing_support::Pecuarista fornecedor;
    testing_support::TituloPagar titulo;
    TituloDeFornecedor(const char *numero, const char *valor, const QDate &emissao)
        : titulo(empresa, dados(fornecedor, numero, valor, emissao))
    {
    }
    static testing_support::TituloPagarDados dados(const testing_support::Pecuarista &fornecedor, const char *numero,
                                                   const char *valor, const QDate &emissao)
    {
        testing_support::TituloPagarDados d;
        d.fornecedor = fornecedor.codigoFornecedor();
        d.numero = QString::fromLatin1(numero);
        d.emissao = emissao;
        d.vencimento = emissao.addDays(30);
        d.valor = QString::fromLatin1(valor);
        d.origem = QStringLiteral("D");
        return d;
    }
};

class PayablesTest : public testing::Test {
protected:
    static void SetUpTestSuite() { testing_support::attachLibrary(); }
};

} // namespace payables_tests
