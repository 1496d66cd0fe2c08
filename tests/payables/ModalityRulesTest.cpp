// The payment modality lines' rules with no window: the CNPJ and CPF check digits (the published
// examples, the alphanumeric CNPJ included), the Bradesco branch and account digit, every check
// before a line is stored (one refusing and one passing row per rule, with the columns the checks
// rewrite), the amount against the title's net amount also with another clerk storing a line at
// once, the wallet and the value proposed for a new line, and the PIX key typed and left.
#include "ChavePix.h"
#include "ModalidadeTituloPagar.h"
#include "PayablesFixture.h"
#include "U_Codificacao.h"
#include "core/Errors.h"
#include "db/Database.h"
#include "db/Statements.h"
#include "db/Transaction.h"

#include <QScopeGuard>
#include <libpq-fe.h>
#include <thread>

using namespace payables_tests;
using namespace testing_support;
using platform::Currency;
namespace mtp = modalidade_titulo_pagar;

namespace {

// Adds nothing to PayablesTest. It names the suite of the tests that reach the database, while the
// pure calculations below use plain TEST and run without the fixture.
class ModalityRules : public PayablesTest {};

// Checks both validators against documents with and without punctuation, in upper and lower case.
// Worked for 11222333000181: the first twelve digits weighted 5 4 3 2 9 8 7 6 5 4 3 2 sum to 102,
// remainder 3 by 11, so the first digit is 8. With that 8 included the second sum is 120,
// remainder 10, so the second digit is 1.
TEST(DocumentCheckDigits, CnpjAndCpfFollowThePublishedRules)
{
    struct Caso {
        const char *documento;
        bool cnpj, cpf;
    };
    // The refused rows sit close to an accepted one: a changed check digit, a changed body (ABD
    // for ABC) under the old digits, or a letter in a check digit's place. Letters may stand in
    // the body of a CNPJ but not in its last two places. Empty and blank text is refused by both
    // functions.
    const Caso casos[] = {
        {"11.222.333/0001-81", true, false},
        {"11222333000181", true, false},
        {"11.222.333/0001-82", false, false},
        {"11222333000191", false, false},
        {"12.ABC.345/01DE-35", true, false},
        {"12abc34501de35", true, false},
        {"12ABC34501DE36", false, false},
        {"12ABD34501DE35", false, false},
        {"12ABC34501DE3A", false, false},
        {"111.444.777-35", false, true},
        {"11144477735", false, true},
        {"111.444.777-36", false, false},
        {"1114447773A", false, false},
        {"", false, false},
        {"   ", false, false},
    };
    for (const Caso &c : casos) {
        // Both validators see each document, so a right CNPJ must also fail as a CPF and the other
        // way round.
        EXPECT_EQ(ValidaCNPJ(QString::fromLatin1(c.documento)), c.cnpj) << c.documento;
        EXPECT_EQ(ValidaCPF(QString::fromLatin1(c.documento)), c.cpf) << c.documento;
    }
}

// Worked for 1234, padded to 0001234: 1*5 + 2*4 + 3*3 + 4*2 = 30, remainder 8 by 11, and 11 - 8
// gives 3. The padding is why "1234" and "0001234" share a digit. For 1234567 the sum is 106,
// remainder 7, digit 4.
TEST(DocumentCheckDigits, TheBradescoDigitTakesUpToSevenDigits)
{
    // Weights 2 7 6 5 4 3 2 over the number padded to 7 digits; a remainder of 0 or 1 gives 0.
    const std::pair<const char *, const char *> casos[] = {{"1234", "3"}, {"0001234", "3"}, {"1234567", "4"},
                                                           {"0", "0"},    {"77812", "5"},   {"1520", "2"}};
    for (const auto &[numero, digito] : casos)
        EXPECT_EQ(DigitoModulo11Sete(QString::fromLatin1(numero)), QString::fromLatin1(digito)) << numero;
    // An eighth digit or a dot yields no digit here, which lets a caller refuse the line with its
    // own message. DigitoModulo11Sete throws on the same eight digits instead.
    EXPECT_FALSE(mtp::DigitoBradesco(QStringLiteral("12345678")));
    EXPECT_FALSE(mtp::DigitoBradesco(QStringLiteral("12.345")));
    EXPECT_THROW(DigitoModulo11Sete(QStringLiteral("12345678")), platform::Exception);
}

// A title of net 1.000,00 (value, open and updated value 1.000,00) of a company.
struct Cenario {
    // Must stay declared before titulo: members are built in declaration order, and titulo is
    // built from this company.
    Empresa empresa;
    TituloPagar titulo{empresa, valorDe("1000.00")};
    // Static, because it is called while titulo is still being initialised and must not depend on
    // the object under construction.
    static TituloPagarDados valorDe(const char *valor)
    {
        TituloPagarDados d;
        d.valor = QString::fromLatin1(valor);
        return d;
    }
    // The four amounts are the same 1000.00 the title was created with, so the slip comparison and
    // the limit on the lines can both be reckoned against one figure.
    mtp::Titulo valores() const
    {
        return {titulo.sequencial(), dinheiro("1000.00"), dinheiro("1000.00"), dinheiro("1000.00"),
                dinheiro("1000.00")};
    }
    // A stored line of the title; `retorno` 'R' rejected by the bank, `paga` with a payment row.
    qint64 linha(const char *valor, const char *retorno = nullptr, bool paga = false)
    {
        // The key is drawn before the insert because the same number also keys the optional rows
        // below and links them to this line through id_titulo_pagar_modalidade.
        const qint64 id = sql(QStringLiteral("select nextval('zorva_fin.sq_titulo_pagar_modalidade')")).toLongLong();
        exec(QStringLiteral("insert into zorva_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, "
                            "sequencial_titulo_pagar, codigo_banco_modalidade, modalidade_pagamento, valor) "
                            "values (%1, %2, 1, '01', %3)")
                 .arg(id)
                 .arg(titulo.sequencial())
                 .arg(QLatin1String(valor)));
        // The bank's answer lives in a row of its own and not on the line, so a line without this
        // argument has no electronic payment item at all.
        if (retorno)
            exec(QStringLiteral("insert into zorva_fin.item_pagamento_eletronico (id_item_pagamento_eletronico, "
                                "sequencial_titulo_pagar, id_titulo_pagar_modalidade, retorno) "
                                "values (%1, %2, %1, '%3')")
                     .arg(id)
                     .arg(titulo.sequencial())
                     .arg(QLatin1String(retorno)));
        // The payment repeats the line's full value, so the line counts as paid in whole.
        if (paga)
            exec(QStringLiteral("insert into zorva_fin.pagamento_titulo (id_pagamento_titulo, sequencial_titulo_pagar, "
                                "id_titulo_pagar_modalidade, valor) values (%1, %2, %1, %3)")
                     .arg(id)
                     .arg(titulo.sequencial())
                     .arg(QLatin1String(valor)));
        return id;
    }
};

// A line that passes the checks as it stands: paying bank 1, form "01", no payee, slip or key.
// Tests change just the columns their rule needs, so a refusal can be traced to those columns. It
// counts as a new line unless nova is set to false.
mtp::Linha linhaBB(const char *valor = "100.00")
{
    mtp::Linha l;
    l.valor = dinheiro(valor);
    l.bancoModalidade = 1;
    l.modalidade = QStringLiteral("01");
    return l;
}

// Runs the checks inside a transaction, because they lock the title and the lock lasts until the
// transaction ends; the commit releases it for the next call. The line is taken by non-const
// reference so that the caller sees the columns the checks rewrite. Nothing is inserted, so calls
// in a row judge against the same stored lines.
std::optional<mtp::Recusa> valida(mtp::Linha &l, const mtp::Titulo &t, const mtp::Contexto &c = {})
{
    platform::db::Transaction tr(BaseDados());
    auto r = mtp::ValidaAntesDeGravar(BaseDados(), l, t, c);
    tr.commit();
    return r;
}

} // namespace

// Table of cases sharing one title that has no stored lines, so the default 100.00 fits within the
// 1000.00 and the amount limit stays out of the way.
TEST_F(ModalityRules, EachCheckRefusesWithItsMessageAndPassesItsRightLine)
{
    Cenario c;
    const QString cnpjValido = QStringLiteral("11222333000181");
    struct Caso {
        const char *nome;
        // Turns the default line and context into the case's own; it starts from fresh ones, so
        // the order of the cases does not matter.
        std::function<void(mtp::Linha &, mtp::Contexto &)> prepara;
        QString mensagem; // empty: passes
        mtp::Caixa caixa = mtp::Caixa::Aviso;
    };
    // Builds the preparation step for a form "45" line. The inner lambda captures by copy because
    // it runs in the loop further down, after these parameters are gone; the pointers stay valid
    // since the arguments are string literals.
    auto pix = [](qint64 banco, const char *tipo, const char *chave, const char *conta, const char *servico) {
        return [=](mtp::Linha &l, mtp::Contexto &) {
            l.bancoModalidade = banco;
            l.modalidade = QStringLiteral("45");
            l.tipoChave = QString::fromLatin1(tipo);
            l.chavePix = QString::fromLatin1(chave);
            l.tipoConta = QString::fromLatin1(conta);
            l.finalidadeDoc = QString::fromLatin1(servico);
        };
    };
    // Shared by two cases: bank 237 wants both the service and the account type. Bank 341 has its
    // own message without the account type, and its case with that column empty passes.
    const QString obrigatoriosBradesco = QStringLiteral(
        "Os Campos: Tipo de Chave, Chave Pix, Tipo de Conta e Tipo de serviço são obrigatórios para a modalidade "
        "45.\r\nFavor Verificar!");
    const Caso casos[] = {
        {"pix key type without key", pix(237, "01", "", "1", "20"),
         QStringLiteral("O tipo de chave está marcado, necessário informar a chave pix.")},
        {"pix e-mail without @", pix(237, "02", "financeiro.empresa.com", "1", "20"),
         QStringLiteral("O padrão do Tipo Chave E-mail está incorreto\r\nFavor verificar."), mtp::Caixa::Erro},
        {"pix e-mail with @", pix(237, "02", "a@b", "1", "20"), {}},
        {"pix cpf/cnpj of 12", pix(237, "03", "123456789012", "1", "20"),
         QStringLiteral("Tipo Chave CPF/CNPJ precisa conter 11 ou 14 caracteres!\r\nFavor verificar."),
         mtp::Caixa::Erro},
        {"pix cpf/cnpj of 11", pix(237, "03", "12345678901", "1", "20"), {}},
        {"pix cpf/cnpj of 14", pix(237, "03", "12345678901234", "1", "20"), {}},
        {"bradesco pix without service", pix(237, "04", "chave", "1", ""), obrigatoriosBradesco},
        {"bradesco pix without account type", pix(237, "04", "chave", "", "20"), obrigatoriosBradesco},
        {"itau pix without service", pix(341, "04", "chave", "", ""),
         QStringLiteral("Os Campos: Tipo de Chave, Chave Pix e Tipo de serviço são obrigatórios para a modalidade "
                        "45.\r\nFavor Verificar!")},
        {"itau pix without account type", pix(341, "04", "chave", "", "20"), {}},
        {"bradesco qr code without code",
         [](mtp::Linha &l, mtp::Contexto &) {
             l.bancoModalidade = 237;
             // Written with a leading zero on purpose: the expected message is the one for form
             // 47, so "047" and "47" must be treated as the same form.
             l.modalidade = QStringLiteral("047");
             l.tipoConta = QStringLiteral("1");
             l.finalidadeDoc = QStringLiteral("20");
         },
         QStringLiteral("Os Campos: Pix QR-CODE, Tipo de Conta e Tipo de serviço são obrigatórios para a modalidade "
                        "47.\r\nFavor Verificar!")},
        {"itau qr code without service",
         [](mtp::Linha &l, mtp::Contexto &) {
             l.bancoModalidade = 341;
             l.modalidade = QStringLiteral("47");
             // The code is filled and the service is left empty, so the service is what causes the
             // refusal. The account type is empty too, but the message for this bank does not ask
             // for it.
             l.pixQrcode = QStringLiteral("0002012658");
         },
         QStringLiteral("Os Campos: Pix QR-CODE e Tipo de serviço são obrigatórios para a modalidade 47.\r\nFavor "
                        "Verificar!")},
        {"favoured cnpj invalid",
         [](mtp::Linha &l, mtp::Contexto &ctx) {
             // The document check depends on this switch in the context. The later case with a
             // name and no document passes because the switch is left off.
             ctx.validaDocumento = true;
             l.razaoFavorecido = QStringLiteral("Fornecedor");
             l.tipoPessoaFavorecido = QStringLiteral("J");
             l.documentoFavorecido = QStringLiteral("11222333000182");
         },
         QStringLiteral("CNPJ do Favorecido inválido !"), mtp::Caixa::Erro},
        {"favoured name without document",
         [](mtp::Linha &l, mtp::Contexto &ctx) {
             ctx.validaDocumento = true;
             l.razaoFavorecido = QStringLiteral("Fornecedor");
             // Person type "F" selects the CPF wording, "J" the CNPJ one. A name with no document
             // is refused just like a wrong document.
             l.tipoPessoaFavorecido = QStringLiteral("F");
         },
         QStringLiteral("CPF do Favorecido inválido !"), mtp::Caixa::Erro},
        {"favoured alphanumeric cnpj",
         [](mtp::Linha &l, mtp::Contexto &ctx) {
             ctx.validaDocumento = true;
             l.tipoPessoaFavorecido = QStringLiteral("J");
             // Accepted with its punctuation and letters, as ValidaCNPJ accepts it.
             l.documentoFavorecido = QStringLiteral("12.ABC.345/01DE-35");
         },
         {}},
        {"favoured not checked when the installation does not",
         [](mtp::Linha &l, mtp::Contexto &) {
             l.razaoFavorecido = QStringLiteral("Fornecedor");
             l.tipoPessoaFavorecido = QStringLiteral("J");
         },
         {}},
        {"banco do brasil tax skips the document",
         [](mtp::Linha &l, mtp::Contexto &ctx) {
             ctx.validaDocumento = true;
             // On paying bank 1 this form is exempt: the name has no document and the switch is
             // on, yet the line passes.
             l.modalidade = QStringLiteral("17");
             l.razaoFavorecido = QStringLiteral("Fornecedor");
         },
         {}},
        {"slip value different", [](mtp::Linha &l, mtp::Contexto &) { l.valorDocumento = dinheiro("999.99"); },
         QStringLiteral("Atenção! O valor aberto do título é diferente do valor contido na linha digitável do Boleto. "
                        "Verifique!")},
        {"slip value rounds to the title's",
         [](mtp::Linha &l, mtp::Contexto &) { l.valorDocumento = dinheiro("999.995"); },
         {}},
        {"santander payee skips the slip value",
         [](mtp::Linha &l, mtp::Contexto &) {
             // With another payee bank 5.00 against the title's 1000.00 would be refused as a
             // different slip value; payee bank 33 skips that comparison.
             l.bancoFornecedor = 33;
             l.valorDocumento = dinheiro("5.00");
         },
         {}},
        {"bradesco account with a dot",
         [](mtp::Linha &l, mtp::Contexto &) {
             l.bancoFornecedor = 237;
             l.modalidade = QStringLiteral("31");
             // The dot alone is enough to refuse, and the message quotes the account as it was
             // given.
             l.contaFornecedor = QStringLiteral("1044.2");
         },
         QStringLiteral("Atenção! A Conta Corrente informada(1044.2) possui caracteres especiais. Verifique o cadastro "
                        "de Entidades!")},
        {"bradesco account of 8 digits",
         [](mtp::Linha &l, mtp::Contexto &) {
             l.bancoFornecedor = 237;
             l.modalidade = QStringLiteral("31");
             l.agenciaFornecedor = QStringLiteral("1234");
             // One digit more than the seven weights of the check digit can cover, so no digit can
             // be computed and the line is refused.
             l.contaFornecedor = QStringLiteral("12345678");
         },
         QStringLiteral("Atenção! A Conta Corrente informada(12345678) deve ter até 7 dígitos numéricos. Verifique o "
                        "cadastro de Entidades!")},
        {"no paying bank", [](mtp::Linha &l, mtp::Contexto &) { l.bancoModalidade.reset(); },
         QStringLiteral("É necessário informar o Banco! "), mtp::Caixa::Erro},
        {"hsbc same-bank form to another bank",
         [](mtp::Linha &l, mtp::Contexto &) {
             // Bank 399 ties the form to the payee's bank: "01" needs the same bank on both sides
             // and "03" needs different ones. The next two cases give "03" to the same bank,
             // refused, and "01" to the same bank, accepted.
             l.bancoModalidade = 399;
             l.bancoFornecedor = 237;
             l.modalidade = QStringLiteral("01");
         },
         QStringLiteral("Atenção! Esta modalidade de pagamento só é permitida entre contas do mesmo banco")},
        {"hsbc other-bank form to itself",
         [](mtp::Linha &l, mtp::Contexto &) {
             l.bancoModalidade = 399;
             l.bancoFornecedor = 399;
             l.modalidade = QStringLiteral("03");
         },
         QStringLiteral("Atenção! Esta modalidade de pagamento só é permitida entre contas de bancos diferentes")},
        {"hsbc same-bank form to itself",
         [](mtp::Linha &l, mtp::Contexto &) {
             l.bancoModalidade = 399;
             l.bancoFornecedor = 399;
         },
         {}},
        {"unibanco form to another bank",
         [](mtp::Linha &l, mtp::Contexto &) {
             l.bancoModalidade = 409;
             l.bancoFornecedor = 1;
             l.modalidade = QStringLiteral("02");
         },
         QStringLiteral("Atenção! Esta modalidade de pagamento só é permitida entre contas do banco 409-Unibanco!.")},
        {"bradesco cnab 240 bill without barcode",
         [](mtp::Linha &l, mtp::Contexto &ctx) {
             // The layout in the context is what brings in the barcode and due date demands tested
             // in this case and the next.
             ctx.leiautePagfor = QStringLiteral("CNAB 240");
             l.bancoModalidade = 237;
             l.modalidade = QStringLiteral("11");
         },
         QStringLiteral("Atenção! É obrigatório o preenchimento do código de barras. Por favor verique."),
         mtp::Caixa::Erro},
        {"bradesco cnab 240 bill with a zero due date",
         [](mtp::Linha &l, mtp::Contexto &ctx) {
             ctx.leiautePagfor = QStringLiteral("CNAB 240");
             l.bancoModalidade = 237;
             l.modalidade = QStringLiteral("11");
             l.codigoBarra = QStringLiteral("83640000001");
             // Day zero of the Delphi date type, which stands for an empty date. QDate regards it
             // as a valid date, so a plain validity test would let it through.
             l.vencimentoBoleto = QDate(1899, 12, 30);
         },
         QStringLiteral("Atenção! É obrigatório o preenchimento da data vencimento Por favor verique."),
         mtp::Caixa::Erro},
        {"sicoob bill without payment date",
         [](mtp::Linha &l, mtp::Contexto &) {
             l.bancoModalidade = 756;
             l.modalidade = QStringLiteral("11");
             l.codigoBarra = QStringLiteral("83640000001");
             // Barcode and due date are both filled, leaving the payment date as the one thing
             // missing for this bank.
             l.vencimentoBoleto = QDate(2026, 12, 30);
         },
         QStringLiteral("Atenção! É obrigatório o preenchimento da data pagamento Por favor verique."),
         mtp::Caixa::Erro},
    };
    for (const Caso &k : casos) {
        mtp::Linha l = linhaBB();
        mtp::Contexto ctx;
        k.prepara(l, ctx);
        // The checks may change l, which is why the line is rebuilt for each case.
        const std::optional<mtp::Recusa> r = valida(l, c.valores(), ctx);
        if (k.mensagem.isEmpty()) {
            // The message is read only when there is a refusal; the empty string stands in
            // otherwise, since dereferencing an empty optional is undefined.
            EXPECT_FALSE(r) << k.nome << ": " << (r ? r->mensagem.toStdString() : std::string());
        } else {
            // Must be an ASSERT: the next two lines dereference r. A missing refusal therefore
            // ends the whole test, and the cases after it are not run.
            ASSERT_TRUE(r) << k.nome;
            EXPECT_EQ(r->mensagem, k.mensagem) << k.nome;
            EXPECT_EQ(r->caixa, k.caixa) << k.nome;
        }
    }
}

// Looks at the line after a passing check, because the columns rewritten there are the ones the
// caller goes on to store.
TEST_F(ModalityRules, TheChecksRewriteTheColumnsTheirRulesName)
{
    Cenario c;
    // A PIX line's account type "1" is stored as "01".
    mtp::Linha pix = linhaBB();
    pix.bancoModalidade = 341;
    pix.modalidade = QStringLiteral("45");
    pix.tipoChave = QStringLiteral("04");
    pix.chavePix = QStringLiteral("chave");
    pix.finalidadeDoc = QStringLiteral("20");
    // Bank 341 does not require the account type, but one that is given is still brought to two
    // digits.
    pix.tipoConta = QStringLiteral("1");
    EXPECT_FALSE(valida(pix, c.valores()));
    EXPECT_EQ(pix.tipoConta, QStringLiteral("01"));
    // Bradesco payee on form "31": the branch and account digits are computed.
    mtp::Linha bradesco = linhaBB();
    bradesco.bancoFornecedor = 237;
    bradesco.modalidade = QStringLiteral("31");
    // 1520 padded to 0001520 gives 1*5 + 5*4 + 2*3 = 31, remainder 9, digit 2. The account 77812
    // gives 42 + 35 + 32 + 3 + 4 = 116, remainder 6, digit 5.
    bradesco.agenciaFornecedor = QStringLiteral("1520");
    bradesco.contaFornecedor = QStringLiteral("77812");
    EXPECT_FALSE(valida(bradesco, c.valores()));
    EXPECT_EQ(bradesco.digitoAgencia, QStringLiteral("2"));
    EXPECT_EQ(bradesco.digitoConta, QStringLiteral("5"));
    // Santander keeps a barcode only on its bill and slip forms.
    for (const auto &[forma, fica] : {std::pair{"01", false}, std::pair{"11", true}}) {
        mtp::Linha s = linhaBB();
        s.bancoModalidade = 33;
        s.modalidade = QString::fromLatin1(forma);
        s.codigoBarra = QStringLiteral("83640000001");
        EXPECT_FALSE(valida(s, c.valores()));
        // The line passes in both rounds: a barcode on a form that does not take one is cleared,
        // not refused.
        EXPECT_EQ(s.codigoBarra.isEmpty(), !fica) << forma;
    }
    // Sicoob: the tax reference and GPS code stay only on form "16"; the issuing bank defaults.
    for (const auto &[forma, fica] : {std::pair{"17", false}, std::pair{"16", true}}) {
        mtp::Linha s = linhaBB();
        s.bancoModalidade = 756;
        s.modalidade = QString::fromLatin1(forma);
        s.numeroReferenciaTributo = QStringLiteral("123");
        s.codigoParametroInss = QStringLiteral("2100");
        s.idParametroInss = 1;
        EXPECT_FALSE(valida(s, c.valores()));
        EXPECT_EQ(s.numeroReferenciaTributo.isEmpty(), !fica) << forma;
        EXPECT_EQ(s.idParametroInss.has_value(), fica) << forma;
        // codigoBanco is not set above, so 756 can come only from the check. value_or turns a
        // missing bank into a failed comparison instead of an invalid read.
        EXPECT_EQ(s.codigoBanco.value_or(0), 756) << forma;
    }
}

TEST_F(ModalityRules, TheLinesNeverExceedTheTitlesNetAmount)
{
    Cenario c;
    // Of the four stored lines, 850.00 and 100.00 count, 950.00 together. If the rejected 300.00
    // or the paid 400.00 counted as well, the total would already pass 1000.00 and the accepted
    // cases below would fail.
    c.linha("850.00");
    const qint64 editada = c.linha("100.00");
    c.linha("300.00", "R");           // rejected: free again
    c.linha("400.00", nullptr, true); // paid: out of the check
    auto edita = [&](const char *novo) {
        mtp::Linha l = linhaBB(novo);
        l.nova = false;
        // The stored amount of the edited line has to come off the total before the new one goes
        // on. 950.00 - 100.00 + 150.00 is exactly 1000.00 and passes; 150.01 makes 1000.01 and is
        // refused.
        l.valorGravado = dinheiro("100.00");
        return valida(l, c.valores());
    };
    EXPECT_FALSE(edita("150.00"));
    const std::optional<mtp::Recusa> r = edita("150.01");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->mensagem, QStringLiteral("O valor a pagar não pode ser maior que o valor do título!"));
    // The refusal also names the field to return to, here the amount.
    EXPECT_EQ(r->foco, mtp::Foco::Valor);
    (void)editada;
    // A new line on top of 950,00 of live unpaid lines: 50,00 passes, 50,01 does not.
    mtp::Linha nova = linhaBB("50.00");
    EXPECT_FALSE(valida(nova, c.valores()));
    nova = linhaBB("50.01");
    EXPECT_TRUE(valida(nova, c.valores()));
}

// Two clerks store a line of one title at once, each of 600,00 on a net amount of 1.000,00: the
// second waits for the first's lock on the title, then counts the first line and is refused.
TEST_F(ModalityRules, ASecondClerkStoringALineAtOnceCountsTheFirstOne)
{
    Cenario c;
    PGconn *conexao = TestDatabase::instance().openHostSession();
    // Closes the raw connection on every way out, failed assertions included. It is declared
    // before outro, so outro is destroyed first and does not outlive the connection it is attached
    // to.
    auto fecha = qScopeGuard([conexao] { PQfinish(conexao); });
    platform::db::Database outro(QStringLiteral("SegundoCaixa"));
    outro.attach(conexao);
    // Check and insert share the caller's transaction, so the lock taken by the check still holds
    // while the line is stored and until the caller commits. A refused line is not inserted.
    auto grava = [&](platform::db::Database &db, qint64 id) -> std::optional<mtp::Recusa> {
        mtp::Linha l = linhaBB("600.00");
        auto r = mtp::ValidaAntesDeGravar(db, l, c.valores(), {});
        if (!r)
            platform::db::executeSql(db,
                                     QStringLiteral("INSERT INTO zorva_fin.titulo_pagar_modalidade "
                                                    "(id_titulo_pagar_modalidade, sequencial_titulo_pagar, "
                                                    "codigo_banco_modalidade, modalidade_pagamento, valor) "
                                                    "VALUES (:ID, :TITULO, 1, '01', 600)"),
                                     {{"ID", id}, {"TITULO", c.titulo.sequencial()}});
        return r;
    };
    // Declared outside the block because the thread writes it and the main thread reads it, which
    // is sound once join has returned.
    std::optional<mtp::Recusa> segundo;
    {
        platform::db::Transaction t(BaseDados());
        // Runs before the thread exists, so a failure can leave the test here without a running
        // thread behind it.
        ASSERT_FALSE(grava(BaseDados(), 990001));
        std::thread clerk([&] {
            platform::db::Transaction t2(outro);
            // Blocks inside the check until the first transaction commits. It must read the stored
            // lines after getting the lock: 600.00 + 600.00 = 1200.00 is over the net 1000.00,
            // whereas an earlier reading would miss the first line and let both in.
            segundo = grava(outro, 990002);
            t2.commit();
        });
        // Waits until the second session is seen blocked, so the test proves the wait and not a
        // lucky order of events. It is an EXPECT because returning here would destroy a joinable
        // thread and terminate the program.
        EXPECT_TRUE(aguardaBloqueio(PQbackendPID(conexao)));
        // The commit has to come before the join. The other way round, the main thread would wait
        // for the clerk while the clerk waits for the lock held here.
        t.commit();
        clerk.join();
    }
    ASSERT_TRUE(segundo);
    EXPECT_EQ(segundo->mensagem, QStringLiteral("O valor a pagar não pode ser maior que o valor do título!"));
    // Confirms from the table that just the first clerk's line was stored.
    EXPECT_EQ(sql(QStringLiteral("select count(*) from zorva_fin.titulo_pagar_modalidade where "
                                 "sequencial_titulo_pagar = %1")
                      .arg(c.titulo.sequencial())),
              QStringLiteral("1"));
}

// The expected wallet is net, less the amount without a modality, less the amount entered, plus
// the amount rejected. The fourth row gives 1000.00 - 0 - 1000.00 + 300.00 = 300.00.
TEST(ModalityWallet, TheWalletAndTheProposedValueFollowTheLiveLines)
{
    struct Caso {
        const char *liquido, *semModalidade, *lancado, *rejeitado;
        bool linhas;
        // No value differs from "0.00": in the second row a wallet of -200.00 without lines is
        // written as zero, while in the last row the same -200.00 with lines writes nothing.
        std::optional<const char *> nova; // none: not written
        const char *carteira;
    };
    const Caso casos[] = {
        {"1000.00", "200.00", "0", "0", false, "800.00", "800.00"},           // no line
        {"1000.00", "1200.00", "0", "0", false, "0.00", "-200.00"},           // floored at 0
        {"1000.00", "0", "1000.00", "0", true, "0.00", "0.00"},               // covered
        {"1000.00", "0", "1000.00", "300.00", true, "300.00", "300.00"},      // freed by a rejection
        {"1000.00", "1000.00", "200.00", "0", true, std::nullopt, "-200.00"}, // nothing remaining
    };
    for (const Caso &k : casos) {
        const mtp::Carteira c = mtp::CalculaCarteira(dinheiro(k.liquido), dinheiro(k.semModalidade),
                                                     dinheiro(k.lancado), dinheiro(k.rejeitado));
        EXPECT_EQ(c.carteira, dinheiro(k.carteira)) << k.liquido << " " << k.semModalidade;
        const std::optional<Currency> n = mtp::NovaCarteira(c, k.linhas);
        // Asserted before the values are compared, so that when n holds an amount k.nova is known
        // to hold one too.
        ASSERT_EQ(n.has_value(), k.nova.has_value()) << k.lancado;
        if (n) {
            EXPECT_EQ(*n, dinheiro(*k.nova));
        }
    }
    // Net less the first amount plus the second: 1000.00 - 700.00 + 100.00 = 400.00. The last call
    // shows that the proposal is not floored at zero and may be negative, unlike the wallet
    // written for a title without lines.
    EXPECT_EQ(mtp::ValorProposto(dinheiro("1000.00"), {dinheiro("700.00"), dinheiro("100.00")}), dinheiro("400.00"));
    EXPECT_EQ(mtp::ValorProposto(dinheiro("1000.00"), {dinheiro("1000.00"), dinheiro("0")}), dinheiro("0"));
    EXPECT_EQ(mtp::ValorProposto(dinheiro("1000.00"), {dinheiro("1200.00"), dinheiro("0")}), dinheiro("-200.00"));
}

TEST(PixKey, TheKeyIsTypedAndLeftAsItsTypeTakesIt)
{
    // Typed key by key.
    auto digita = [](const char *tipo, const char *teclas) {
        QString texto;
        for (const char *p = teclas; *p; ++p)
            if (const auto t = chave_pix::TeclaDigitada(QString::fromLatin1(tipo), texto, QChar::fromLatin1(*p)))
                texto = t->texto + t->caractere;
        return texto;
    };
    // A type "01" key gets "+55" put before its first digit, once. In the next line the letter is
    // dropped and typing goes on, giving "+5567".
    EXPECT_EQ(digita("01", "679"), QStringLiteral("+55679"));
    EXPECT_EQ(digita("01", "6a7"), QStringLiteral("+5567"));
    // Type "03" raises letters to upper case and drops punctuation while typing. Type "02" keeps
    // the case as typed and is raised on leaving the field.
    EXPECT_EQ(digita("03", "12abc34501de35"), QStringLiteral("12ABC34501DE35"));
    EXPECT_EQ(digita("03", "111.444"), QStringLiteral("111444"));
    EXPECT_EQ(digita("02", "a@b.com"), QStringLiteral("a@b.com"));
    // Left.
    struct Caso {
        const char *tipo, *chave;
        bool recusa;
        // Compared only for accepted keys; the empty text in the refused rows is a filler.
        const char *guardada;
    };
    // An empty key may be left without complaint, as the check before storing is what refuses a
    // key type without its key. For type "03" both twelve digits and a letter in the last place
    // are refused, so the length alone does not decide.
    const Caso casos[] = {{"02", "financeiro.empresa.com", true, ""},
                          {"02", "financeiro@empresa.com", false, "FINANCEIRO@EMPRESA.COM"},
                          {"03", "123456789012", true, ""},
                          {"03", "1234567890A", true, ""},
                          {"03", "12ABC34501DE3A", true, ""},
                          {"03", "12ABC34501DE35", false, "12ABC34501DE35"},
                          {"03", "11144477735", false, "11144477735"},
                          {"03", "", false, ""},
                          {"04", "abc-123", false, "ABC-123"}};
    for (const Caso &k : casos) {
        const chave_pix::Saida s = chave_pix::SaiDaChave(QString::fromLatin1(k.tipo), QString::fromLatin1(k.chave));
        EXPECT_EQ(s.recusa.has_value(), k.recusa) << k.tipo << " " << k.chave;
        if (!k.recusa) {
            EXPECT_EQ(s.chave, QString::fromLatin1(k.guardada)) << k.chave;
        }
    }
}
