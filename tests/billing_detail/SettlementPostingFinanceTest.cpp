// The last steps of a settlement's posting: the settlement form's emission date for the due dates,
// the key of the last payment line, the items window's payment-line grid kept on its line after the
// posting, and the lot flag cleared only when the posting completes.
#include "PostagemAcerto.h"
#include "QStringPrinter.h"
#include "SettlementFixture.h"
#include "U_DataModule_Library.h"
#include "U_ItemFaturamentoDetalhe.h"
#include "controls/DBDateEdit.h"
#include "core/Errors.h"
#include "db/Transaction.h"

#include <gtest/gtest.h>

using namespace settlement_test;
using namespace testing_support;

namespace {

class SettlementPostingFinance : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        preparaSuite();
        TestDatabase::instance().exec(QStringLiteral(
            "insert into zorva_mat.forma_pagamento (codigo_forma_pagamento, descricao, dias) "
            "values (99111, 'VISTA TESTE', 0), (99112, '30 DIAS TESTE', 30) on conflict do nothing;"
            "insert into zorva_pec.ocorrencia (codigo_ocorrencia, descricao, tipo) values (99211, 'CREDITO TESTE', 'C') "
            "on conflict do nothing"));
    }
};

// The posting of the settlement in a mode without invoice work, with the form's emission date, and
// the items window following it (its grid on `linha`, the line it was on).
postagem_acerto::Resultado posta(TF_ItemFaturamentoDetalhe &itens, qint64 acerto, qint64 nota, const QDate &emissao)
{
    const QVariant linha =
        itens.Q_FormaPagamento->isEmpty()
            ? QVariant()
            : itens.Q_FormaPagamento->fieldByName(QStringLiteral("ID_ACERTO_FORMA_PAGAMENTO")).value();
    postagem_acerto::Entrada e;
    e.idAcerto = acerto;
    e.modo = QStringLiteral("D");
    e.gerandoAcerto = itens.gerando_acerto != 0;
    e.notaLida = nota;
    e.dataEmissao = emissao;
    postagem_acerto::Resultado r;
    {
        platform::db::Transaction acao(*DataModule_Library->Database1);
        r = postagem_acerto::Posta(*DataModule_Library->Database1, e);
        acao.commit();
    }
    itens.AposPostagem(r, linha);
    return r;
}

} // namespace

TEST_F(SettlementPostingFinance, LinesFromTheFormsEmissionDateGridKeptOnItsLineAndLotFlagClearedOnlyOnSuccess)
{
    Empresa empresa;
    Pecuarista pecuarista;
    OrdemCompra ordem{empresa, pecuarista};
    notaProdutor(ordem);
    Acerto acerto{ordem};
    const auto notaAcerto = notaEntrada(acerto.id());
    const qint64 nota = notaAcerto->sequencial();
    const QString a = QString::number(acerto.id());
    struct Limpeza {
        QString a;
        ~Limpeza()
        {
            TestDatabase::instance().exec(
                QStringLiteral("delete from zorva_pec.acerto_nota_fiscal where id_acerto = %1").arg(a));
        }
    } limpeza{a};
    TestDatabase::instance().exec(
        QStringLiteral("update zorva_pec.acerto set valor_liquido = 1000.00 where id_acerto = %1;"
                       "update zorva_pec.parametros set forma_calculo_vencimento = 'F' where codigo_empresa = %2")
            .arg(a)
            .arg(empresa.codigo()));
    const FormaPagamentoOrdem aVista(ordem, 99111, {.porcentagem = QStringLiteral("50")});
    const FormaPagamentoOrdem aPrazo(ordem, 99112,
                                     {.porcentagem = QStringLiteral("50"), .formaPagamento = QStringLiteral("PR")});

    Detalhe d(empresa.codigo(), ordem.id());
    const QDate emissao(2026, 12, 10);
    // the items window's invoice group and its payment lines
    TF_ItemFaturamentoDetalhe &itens = *F_ItemFaturamentoDetalhe;
    itens.Q_AcertoNotaFiscal->paramByName(QStringLiteral("ID_ACERTO")).setValue(acerto.id());
    itens.Q_AcertoNotaFiscal->open();
    ASSERT_EQ(itens.Q_AcertoNotaFiscal->recordCount(), 1);
    platform::db::Query &grade = *itens.Q_FormaPagamento;
    grade.paramByName(QStringLiteral("ID_ACERTO")).setValue(acerto.id());
    grade.paramByName(QStringLiteral("ID_ACERTO_NOTA_FISCAL"))
        .setValue(itens.Q_AcertoNotaFiscal->fieldByName(QStringLiteral("ID_ACERTO_NOTA_FISCAL")).value());
    grade.open();

    // a lot being added: the lines are made, the last one's key kept, the flag cleared
    itens.gerando_acerto = 1;
    const postagem_acerto::Resultado r = posta(itens, acerto.id(), nota, emissao);
    EXPECT_EQ(itens.gerando_acerto, 0);
    EXPECT_EQ(sql(QStringLiteral("select string_agg(to_char(data, 'DD/MM/YYYY') || '=' || valor, ',' "
                                 "  order by id_acerto_forma_pagamento) "
                                 "from zorva_pec.acerto_forma_pagamento where id_acerto = %1")
                      .arg(a)),
              QStringLiteral("10/12/2026=500.00,09/01/2027=500.00"));
    EXPECT_EQ(QString::number(r.ultimaFormaPagamento),
              sql(QStringLiteral("select max(id_acerto_forma_pagamento) from zorva_pec.acerto_forma_pagamento "
                                 " where id_acerto = %1")
                      .arg(a)));
    ASSERT_EQ(grade.recordCount(), 2);

    // the titles exist (the lowest on the second line), a credit occurrence of 20 comes in: a
    // posting without a lot corrects the second line and the grid stays on it
    const TituloPagar primeiro(0, {.sequencial = 990302, .notaEntrada = nota, .valor = QStringLiteral("500")});
    const TituloPagar segundo(0, {.sequencial = 990301, .notaEntrada = nota, .valor = QStringLiteral("500")});
    const OcorrenciaAcerto credito(acerto, 99211, {.valor = QStringLiteral("20.00"), .origem = QString()});
    TestDatabase::instance().exec(
        QStringLiteral(
            "update zorva_pec.acerto_forma_pagamento f set sequencial_titulo_pagar = "
            "  case when f.id_acerto_forma_pagamento = (select min(g.id_acerto_forma_pagamento) "
            "       from zorva_pec.acerto_forma_pagamento g where g.id_acerto = %1) then 990302 else 990301 end "
            " where f.id_acerto = %1")
            .arg(a));
    grade.close();
    grade.open();
    grade.last(); // the line due on 09/01/2027, the second one
    const QVariant linha = grade.fieldByName(QStringLiteral("ID_ACERTO_FORMA_PAGAMENTO")).value();
    posta(itens, acerto.id(), nota, emissao);
    EXPECT_EQ(grade.fieldByName(QStringLiteral("ID_ACERTO_FORMA_PAGAMENTO")).value(), linha);
    EXPECT_EQ(grade.fieldByName(QStringLiteral("VALOR")).asCurrency().toString(), QStringLiteral("520"));

    // a failure leaves the flag as it was
    TestDatabase::instance().exec(
        QStringLiteral(
            "update zorva_pec.ordem_compra_gado set compra_transferencia = 1 where id_ordem_compra_gado = %1;"
            "update zorva_pec.parametros set especie_transferencia = null where codigo_empresa = %2")
            .arg(ordem.id())
            .arg(empresa.codigo()));
    itens.gerando_acerto = 1;
    EXPECT_THROW(posta(itens, acerto.id(), nota, emissao), erros_postagem::RecusaPostagem);
    EXPECT_EQ(itens.gerando_acerto, 1);
}
