// Why titles got no slip, as the list writes and shows them: the reasons of a title in writing
// order, in the caller's transaction.
#include "Builders.h"
#include "TestDatabase.h"
#include "U_Titulo_Receber_Novo.h"
#include "U_ZORVA.h"
#include "db/Transaction.h"
#include "ui/Form.h"

#include <gtest/gtest.h>

using namespace testing_support;
namespace ui = platform::ui;

namespace {

QString sql(const QString &s)
{
    return TestDatabase::instance().scalar(s);
}

class SlipInconsistencies : public testing::Test {
protected:
    static void SetUpTestSuite() { attachLibrary(); }
};

QString motivos(qint64 titulo)
{
    return sql(QStringLiteral("select string_agg(mensagem, '|' order by id_titulo_receb_inconsistencia) "
                              "from zorva_fin.titulo_receb_inconsistencia where sequencial_titulo_receber = %1")
                   .arg(titulo));
}

// The list writes each reason in the caller's transaction, keyed in writing order; what the caller
// rolls back is gone, and a long reason is kept whole.
TEST_F(SlipInconsistencies, TheListWritesEachReasonInTheCallersTransactionInWritingOrder)
{
    Empresa e;
    TituloReceber t(e);
    auto lista = ui::make<TF_Titulo_Receber_Novo>();
    const QString longo = QStringLiteral("Conta sem homologação. ").repeated(300);
    {
        platform::db::Transaction tr(BaseDados());
        lista->InsereInconsistencia(t.sequencial(),
                                    QStringLiteral("Não foi informado a Conta Corrente no Título a Receber!"));
        lista->InsereInconsistencia(t.sequencial(), longo);
        tr.commit();
    }
    {
        platform::db::Transaction tr(BaseDados());
        lista->InsereInconsistencia(t.sequencial(), QStringLiteral("desfeita"));
    }
    EXPECT_EQ(motivos(t.sequencial()),
              QStringLiteral("Não foi informado a Conta Corrente no Título a Receber!|") + longo);
}

} // namespace
