// Bills and taxes with a collection barcode on "Modalidade de Pagamento": the published collection
// line decoded into its blocks, value and due date (value identifier 6, modulo 10), codes of value
// identifier 8 checked by modulo 11 with the due date of the free field (segment 6 reading it
// further on), a date before the title's issue or impossible giving none, and the refusals; on the
// Bradesco CNAB 240 sub-tab the barcode left fills the line and locks the due date it carries, and
// the entry mode switches between the barcode and the blocks.
#include "CodigoBarraTributo.h"
#include "ContasPagar.h"
#include "PayablesFixture.h"
#include "U_Codificacao.h"
#include "U_Titulo_Pagar_Detalhe.h"
#include "U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "controls/DBEdit.h"
#include "controls/DBRadioGroup.h"
#include "ui/Guard.h"
#include "ui/ScriptedUi.h"

using namespace payables_tests;
using namespace testing_support;
namespace ui = platform::ui;
using Form = TF_Titulo_Pagar_Detalhe_Modalidade;
namespace cbt = codigo_barra_tributo;

namespace {

class BillBarcode : public PayablesTest {};

// The published collection line 83640000001-1 33120138000-2 81288462711-6 08013618155-1 and two
// codes of value identifier 8 whose digits follow the collection layout's modulo 11 (computed by
// hand by its rule: no published example of that branch was at hand).
TEST(BillBarcodeDecoding, CollectionCodesGiveTheirBlocksValueAndDueDate)
{
    const struct {
        const char *codigo;
        const char *blocos[4];
        const char *valor;
        QDate vencimento;
    } casos[] = {
        {"83640000001331201380008128846271108013618155",
         {"836400000011", "331201380002", "812884627116", "080136181551"},
         "133.12",
         {}},
        {"81800000001234500012026123112345678901234567",
         {"818000000012", "234500012021", "612311234560", "789012345675"},
         "123.45",
         QDate(2026, 12, 31)},
        {"86870000005432100010000202701151234567890123", {}, "543.21", QDate(2027, 1, 15)},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.codigo);
        const auto r = cbt::Decodifica(QString::fromLatin1(k.codigo), QDate(2026, 1, 1), DigitoModulo);
        ASSERT_TRUE(std::holds_alternative<cbt::CodBarFEBRABAN>(r));
        const auto &d = std::get<cbt::CodBarFEBRABAN>(r);
        if (k.blocos[0]) {
            EXPECT_EQ(d.linhaDigitavelBloco1, QLatin1String(k.blocos[0]));
            EXPECT_EQ(d.linhaDigitavelBloco2, QLatin1String(k.blocos[1]));
            EXPECT_EQ(d.linhaDigitavelBloco3, QLatin1String(k.blocos[2]));
            EXPECT_EQ(d.linhaDigitavelBloco4, QLatin1String(k.blocos[3]));
        }
        EXPECT_EQ(d.linhaDigitavel().size(), 48);
        EXPECT_EQ(d.valor.toString(), QLatin1String(k.valor));
        EXPECT_EQ(d.dataVencimento, k.vencimento);
        EXPECT_EQ(cbt::VencimentoNoCodBarra(QString::fromLatin1(k.codigo), QDate(2026, 1, 1)), k.vencimento.isValid());
    }
    // A due date before the title's issue, or impossible, gives none; the code stands.
    const QString comData = QStringLiteral("81800000001234500012026123112345678901234567");
    EXPECT_FALSE(std::get<cbt::CodBarFEBRABAN>(cbt::Decodifica(comData, QDate(2027, 1, 1), DigitoModulo))
                     .dataVencimento.isValid());
    EXPECT_TRUE(std::get<cbt::CodBarFEBRABAN>(cbt::Decodifica(comData, QDate(2026, 12, 31), DigitoModulo))
                    .dataVencimento.isValid());
    QString fevereiro = comData;
    fevereiro.replace(19, 8, QStringLiteral("20260230")); // digit recomputed below
    const QString corpo = fevereiro.left(3) + fevereiro.mid(4);
    fevereiro[3] = QChar(u'0' + DigitoModulo(corpo, 11));
    const auto r = cbt::Decodifica(fevereiro, QDate(2026, 1, 1), DigitoModulo);
    ASSERT_TRUE(std::holds_alternative<cbt::CodBarFEBRABAN>(r));
    EXPECT_FALSE(std::get<cbt::CodBarFEBRABAN>(r).dataVencimento.isValid());
    EXPECT_FALSE(cbt::VencimentoNoCodBarra(fevereiro, QDate(2026, 1, 1)));
    // Refusals: a 45th character, a wrong general digit.
    EXPECT_EQ(std::get<cbt::Recusa>(cbt::Decodifica(comData + QLatin1Char('1'), {}, DigitoModulo)),
              cbt::Recusa::TamanhoIncorreto);
    QString errado = QStringLiteral("83640000001331201380008128846271108013618155");
    errado[3] = QLatin1Char('5');
    EXPECT_EQ(std::get<cbt::Recusa>(cbt::Decodifica(errado, {}, DigitoModulo)), cbt::Recusa::DigitoIncorreto);
    EXPECT_EQ(cbt::TextoRecusa(cbt::Recusa::DigitoIncorreto),
              QStringLiteral("Atenção! Dígito Verificador não confere!"));
}

struct Cenario : TituloDeFornecedor {
    Cenario() : TituloDeFornecedor("CT-1", "500.00", QDate(2026, 1, 10)) {}
};

// The Bradesco CNAB 240 sub-tab: the barcode left writes blocks, typed line, value and the due
// date, which it then locks; typed blocks write the barcode and decode it the same way; the mode.
TEST_F(BillBarcode, TheBradescoSubTabDecodesTheBarcodeAndItsBlocks)
{
    exec(QStringLiteral("update zorva_fin.banco set remessa_pagamento_eletronico = 'PAGFOR', leiaute_pagfor = "
                        "'CNAB 240' where codigo_banco = 237"));
    Cenario c;
    ui::ScriptedUi roteiro;
    roteiro.onModal([&roteiro](QDialog &d) {
        auto &detalhe = static_cast<TF_Titulo_Pagar_Detalhe &>(d);
        ui::guarded([&] { detalhe.SpeedButton1Click(detalhe.SpeedButton1); });
        roteiro.answer(ui::mrNo);
        return ui::mrCancel;
    });
    const std::function<void(QDialog &)> passo = [&](QDialog &d) {
        auto &f = static_cast<Form &>(d);
        auto campo = [&f](const char *n) -> platform::db::Field & {
            return f.MainTable->fieldByName(QString::fromLatin1(n));
        };
        campo("CODIGO_BANCO_MODALIDADE").setValue(237);
        ui::guarded([&] { f.DBEdit2Exit(f.DBEdit2); });
        auto *codigo = qobject_cast<platform::controls::DBEdit *>(
            f.Controle(QStringLiteral("edtCodBarraBradescoCtaTriComCodigoBarra")));
        auto *vencimento = qobject_cast<platform::controls::DBEdit *>(
            f.Controle(QStringLiteral("edtDataVencimentoCtaTriComCodigoBarra")));
        auto *bloco1 = qobject_cast<platform::controls::DBEdit *>(
            f.Controle(QStringLiteral("edtLinDig1BradescoCtaTriComCodigoBarra")));
        ASSERT_TRUE(codigo && vencimento && bloco1);
        f.AjustaModoCodBarraTributo(QStringLiteral("B"));
        EXPECT_FALSE(codigo->isReadOnly());
        EXPECT_TRUE(bloco1->isReadOnly());
        campo("CODIGO_BARRA_BOLETO").setValue(QStringLiteral("81800000001234500012026123112345678901234567"));
        codigo->refresh();
        ui::guarded([&] { f.SaiDoCodigoBarraTributo(QStringLiteral("edtCodBarraBradescoCtaTriComCodigoBarra")); });
        EXPECT_EQ(campo("LINHA_DIGITAVEL_BOLETO").asString(),
                  QStringLiteral("818000000012234500012021612311234560789012345675"));
        EXPECT_EQ(campo("VALOR").asCurrency(), dinheiro("123.45"));
        EXPECT_EQ(campo("DATA_VENCIMENTO_BOLETO").asDateTime().date(), QDate(2026, 12, 31));
        EXPECT_TRUE(vencimento->isReadOnly());
        // A wrong digit is refused and writes nothing.
        campo("CODIGO_BARRA_BOLETO").setValue(QStringLiteral("83650000001331201380008128846271108013618155"));
        codigo->refresh();
        bool recusou = false;
        try {
            f.SaiDoCodigoBarraTributo(QStringLiteral("edtCodBarraBradescoCtaTriComCodigoBarra"));
        } catch (const platform::Abort &) {
            recusou = true;
        }
        EXPECT_TRUE(recusou);
        EXPECT_EQ(roteiro.lastMessage(), QStringLiteral("Atenção! Dígito Verificador não confere!"));
        EXPECT_EQ(campo("VALOR").asCurrency(), dinheiro("123.45"));
        // The typed line: the blocks write the barcode, which is decoded again.
        f.AjustaModoCodBarraTributo(QStringLiteral("L"));
        EXPECT_TRUE(codigo->isReadOnly());
        EXPECT_FALSE(bloco1->isReadOnly());
        auto *escolha = qobject_cast<platform::controls::DBRadioGroup *>(
            f.Controle(QStringLiteral("rgTipoLayoutBradescoCtaTriComCodigoBarra")));
        ASSERT_NE(escolha, nullptr);
        escolha->setItemIndex(1);
        const QStringList blocos{QStringLiteral("836400000011"), QStringLiteral("331201380002"),
                                 QStringLiteral("812884627116"), QStringLiteral("080136181551")};
        for (int i = 1; i <= 4; ++i) {
            const QString n = i == 1 ? QStringLiteral("edtLinDig1BradescoCtaTriComCodigoBarra")
                                     : QStringLiteral("edtLinDig%1BradescoCtaTriComCodigoBarra").arg(i);
            auto *b = qobject_cast<platform::controls::DBEdit *>(f.Controle(n));
            ASSERT_NE(b, nullptr) << n.toStdString();
            campo(QStringLiteral("LINHA_DIGITAVEL_BLOCO%1").arg(i).toLatin1().constData()).setValue(blocos[i - 1]);
            ui::guarded([&] { f.SaiDoBlocoLinhaDigitavel(n); });
        }
        EXPECT_EQ(campo("CODIGO_BARRA_BOLETO").asString(),
                  QStringLiteral("83640000001331201380008128846271108013618155"));
        EXPECT_EQ(campo("VALOR").asCurrency(), dinheiro("133.12"));
    };
    roteiro.onModal([&](QDialog &d) {
        passo(d);
        return ui::mrCancel;
    });
    ASSERT_TRUE(contas_pagar::AlteraTituloPagar(nullptr, c.titulo.sequencial(), false));
}

} // namespace
