/*
 * Checks a payment line of a payable title before it is stored, and works out the amounts such
 * lines leave open. ValidaAntesDeGravar drives the checks: the paying bank's own rules first, then
 * the amount against the stored lines, the slip's value, and the rules that depend on the payee's
 * bank or the line's form. The first refusal ends the run, and the checks also fill in or clear
 * fields of the line they receive. LeTotais reads the stored totals that both the amount check and
 * ValorProposto use, while CalculaCarteira and NovaCarteira are plain arithmetic on values the
 * caller passes.
 */
#include "ModalidadeTituloPagar.h"

#include "core/DocumentoFiscal.h"
#include "db/Database.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"

#include <initializer_list>

namespace modalidade_titulo_pagar {

using platform::Currency;

namespace {

// The totals of the stored lines: the live lines (launched less those the bank rejected, a line
// counted once per rejecting item, as the lines query counts them) and the live lines a payment
// row points to. No stored line: no row.
constexpr platform::TextConstant kTotais = uR"SQL(SELECT /*PRG #4044*/
       (SELECT coalesce(sum(m.valor), 0) FROM zorva_fin.titulo_pagar_modalidade m
         WHERE m.sequencial_titulo_pagar = :SEQUENCIAL_TITULO_PAGAR)
     - (SELECT coalesce(sum(m.valor), 0)
          FROM zorva_fin.titulo_pagar_modalidade m
          JOIN zorva_fin.item_pagamento_eletronico i ON i.id_titulo_pagar_modalidade = m.id_titulo_pagar_modalidade
         WHERE m.sequencial_titulo_pagar = :SEQUENCIAL_TITULO_PAGAR
           AND i.retorno = 'R') AS valor_total,
       (SELECT coalesce(sum(m.valor), 0) FROM zorva_fin.titulo_pagar_modalidade m
         WHERE m.sequencial_titulo_pagar = :SEQUENCIAL_TITULO_PAGAR
           AND EXISTS (SELECT 1 FROM zorva_fin.pagamento_titulo p
                        WHERE p.id_titulo_pagar_modalidade = m.id_titulo_pagar_modalidade)) AS valor_modalidade_baixada
  FROM zorva_fin.titulo_pagar_modalidade l
 WHERE l.sequencial_titulo_pagar = :SEQUENCIAL_TITULO_PAGAR)SQL";

// The title's row, locked for the action that stores one of its lines.
constexpr platform::TextConstant kTravaTitulo = uR"SQL(SELECT /*PRG #4044*/ t.sequencial_titulo_pagar
  FROM zorva_fin.titulo_pagar t
 WHERE t.sequencial_titulo_pagar = :SEQUENCIAL_TITULO_PAGAR
   FOR UPDATE)SQL";

} // namespace

ZORVA_SQL_UNIT({"kTotais", kTotais}, {"kTravaTitulo", kTravaTitulo});

// Hands out the same statement LeTotais runs, so a caller that executes it itself gets the same
// figures; it has to bind SEQUENCIAL_TITULO_PAGAR.
QString SqlTotais()
{
    return kTotais;
}

// The row lock this statement takes ends with the transaction it is run in, so the line must be
// stored in that same transaction.
QString SqlTravaTitulo()
{
    return kTravaTitulo;
}

namespace {

// Compares the codes as text, so "1" does not match "01"; the bank rules that must accept both go
// through modalidadeNumero and emNumero instead.
bool em(const QString &codigo, std::initializer_list<const char *> lista)
{
    for (const char *c : lista)
        if (codigo == QLatin1String(c))
            return true;
    return false;
}

bool emNumero(int codigo, std::initializer_list<int> lista)
{
    for (int c : lista)
        if (codigo == c)
            return true;
    return false;
}

// The form of posting compared as a number ("045" is 45); -1 when it is none.
int modalidadeNumero(const QString &m)
{
    // The flag tells a real 0 from text that is no number, since toInt returns 0 for both.
    bool ok = false;
    const int n = m.trimmed().toInt(&ok);
    return ok ? n : -1;
}

bool vazio(const QString &s)
{
    return s.trimmed().isEmpty();
}

bool dataFalta(const std::optional<QDate> &d)
{
    // The zero date (30/12/1899) of the ERP's clock counts as missing, as an empty one.
    return !d || !d->isValid() || *d <= QDate(1899, 12, 30);
}

Recusa aviso(const QString &texto, Foco foco = Foco::Nenhum)
{
    return {texto, Caixa::Aviso, foco};
}

Recusa erro(const QString &texto)
{
    return {texto, Caixa::Erro, Foco::Nenhum};
}

// Brings the account types "1" and "2" to "01" and "02" and leaves other values alone, so running
// it again on the same line changes nothing.
void contaComDoisDigitos(Linha &l)
{
    if (l.tipoConta == QLatin1String("1") || l.tipoConta == QLatin1String("2"))
        l.tipoConta = QLatin1Char('0') + l.tipoConta;
}

enum class Banco { Bradesco, Itau };

// Checks the fields of a Pix transfer (form 45). A key type without a key is refused first, so the
// format checks below it always have a key to look at. The account type is normalised in the line
// itself and stays so even when a later check refuses.
std::optional<Recusa> ChecaPix(Linha &l, Banco banco)
{
    if (!vazio(l.tipoChave) && vazio(l.chavePix))
        return aviso(QStringLiteral("O tipo de chave está marcado, necessário informar a chave pix."));
    contaComDoisDigitos(l);
    if (l.tipoChave == QLatin1String("02") && !l.chavePix.contains(QLatin1Char('@')))
        return erro(QStringLiteral("O padrão do Tipo Chave E-mail está incorreto\r\nFavor verificar."));
    if (l.tipoChave == QLatin1String("03")) {
        // 11 characters is the length of a CPF and 14 that of a CNPJ; outer blanks are not
        // counted.
        const qsizetype n = l.chavePix.trimmed().size();
        if (n != 11 && n != 14)
            return erro(QStringLiteral("Tipo Chave CPF/CNPJ precisa conter 11 ou 14 caracteres!\r\nFavor verificar."));
    }
    // The two banks differ in one field: Bradesco also requires the account type, Itau does not.
    if (banco == Banco::Bradesco) {
        if (vazio(l.tipoChave) || vazio(l.chavePix) || vazio(l.tipoConta) || vazio(l.finalidadeDoc))
            return aviso(QStringLiteral("Os Campos: Tipo de Chave, Chave Pix, Tipo de Conta e Tipo de serviço são "
                                        "obrigatórios para a modalidade 45.\r\nFavor Verificar!"));
    } else if (vazio(l.tipoChave) || vazio(l.chavePix) || vazio(l.finalidadeDoc)) {
        return aviso(QStringLiteral("Os Campos: Tipo de Chave, Chave Pix e Tipo de serviço são obrigatórios para a "
                                    "modalidade 45.\r\nFavor Verificar!"));
    }
    return std::nullopt;
}

// The QR code counterpart of ChecaPix, for form 47: the code replaces the key and its type, and
// again only Bradesco requires the account type.
std::optional<Recusa> ChecaQrCode(Linha &l, Banco banco)
{
    contaComDoisDigitos(l);
    if (banco == Banco::Bradesco) {
        if (vazio(l.pixQrcode) || vazio(l.tipoConta) || vazio(l.finalidadeDoc))
            return aviso(QStringLiteral("Os Campos: Pix QR-CODE, Tipo de Conta e Tipo de serviço são obrigatórios "
                                        "para a modalidade 47.\r\nFavor Verificar!"));
    } else if (vazio(l.pixQrcode) || vazio(l.finalidadeDoc)) {
        return aviso(QStringLiteral(
            "Os Campos: Pix QR-CODE e Tipo de serviço são obrigatórios para a modalidade 47.\r\nFavor Verificar!"));
    }
    return std::nullopt;
}

std::optional<Recusa> ChecaBoletoTributo(const Linha &l)
{
    if (vazio(l.codigoBarra))
        return erro(QStringLiteral("Atenção! É obrigatório o preenchimento do código de barras. Por favor verique."));
    if (dataFalta(l.vencimentoBoleto))
        return erro(QStringLiteral("Atenção! É obrigatório o preenchimento da data vencimento Por favor verique."));
    if (dataFalta(l.pagamentoBoleto))
        return erro(QStringLiteral("Atenção! É obrigatório o preenchimento da data pagamento Por favor verique."));
    return std::nullopt;
}

// Step 1: the rules of each paying bank.
std::optional<Recusa> RegrasDoBanco(Linha &l, const Contexto &c)
{
    // A line without a paying bank passes here and is refused at step 6, after the amount and slip
    // checks have had their say.
    if (!l.bancoModalidade)
        return std::nullopt;
    const qint64 banco = *l.bancoModalidade;
    // The number lets "45" and "045" meet the same rule. Text that is no number gives -1, which is
    // in none of the exemption lists below, so the payee's document is still checked for it.
    const int forma = modalidadeNumero(l.modalidade);
    // Wraps the payee document check so that each bank's case can call it without testing the
    // setting; with validaDocumento off it refuses nothing.
    auto documento = [&]() -> std::optional<Recusa> {
        return c.validaDocumento ? ValidaDocumentoFavorecido(l) : std::nullopt;
    };
    switch (banco) {
    case 237:
        if (forma == 45) {
            if (auto r = ChecaPix(l, Banco::Bradesco))
                return r;
        } else if (forma == 47) {
            if (auto r = ChecaQrCode(l, Banco::Bradesco))
                return r;
        }
        return documento();
    case 399:
        // Here the exemption from the document check hangs on the line's purpose code, not on its
        // form as in the cases below.
        if (l.finalidadeDoc.trimmed() != QLatin1String("22"))
            return documento();
        return std::nullopt;
    case 1:
        if (!emNumero(forma, {11, 16, 17, 18, 21, 22, 23, 24}))
            return documento();
        return std::nullopt;
    case 275:
        if (!emNumero(forma, {16, 17, 18, 22, 23, 24, 25, 26, 27}))
            return documento();
        return std::nullopt;
    case 409:
        if (!emNumero(forma, {5, 6, 7}))
            return documento();
        return std::nullopt;
    case 341:
        // The listed forms skip only the document check. Forms 45 and 47 are not among them, so
        // they go through the document check first and their Pix or QR code fields after it.
        if (!emNumero(forma, {16, 17, 18, 19, 22, 25, 27, 28}))
            if (auto r = documento())
                return r;
        if (forma == 45)
            return ChecaPix(l, Banco::Itau);
        if (forma == 47)
            return ChecaQrCode(l, Banco::Itau);
        return std::nullopt;
    default: return std::nullopt;
    }
}

// A value rounded to cents ties to even, as the amount check compares.
Currency centavosPar(const Currency &v)
{
    // 10.125 becomes 10.12 and 10.135 becomes 10.14.
    return v.rounded(2, platform::Rounding::HalfEven);
}

// A value as formatting it "0.00" gives it back: cents, ties away from zero.
Currency centavosFormatados(const Currency &v)
{
    // 10.125 becomes 10.13 here, where centavosPar gives 10.12, so the two are not interchangeable
    // at a tie.
    return v.rounded(2, platform::Rounding::HalfAwayFromZero);
}

} // namespace

// A line with neither payee name nor document has nothing to check and passes. Once one of them is
// filled, person type "J" needs a valid CNPJ, and any other type, a blank one included, is checked
// as a CPF.
std::optional<Recusa> ValidaDocumentoFavorecido(const Linha &l)
{
    if (vazio(l.razaoFavorecido) && vazio(l.documentoFavorecido))
        return std::nullopt;
    if (l.tipoPessoaFavorecido.trimmed() == QLatin1String("J")) {
        if (vazio(l.documentoFavorecido) || !platform::cnpjValido(l.documentoFavorecido))
            return erro(QStringLiteral("CNPJ do Favorecido inválido !"));
        return std::nullopt;
    }
    if (!platform::cpfValido(l.documentoFavorecido))
        return erro(QStringLiteral("CPF do Favorecido inválido !"));
    return std::nullopt;
}

Totais LeTotais(platform::db::Database &db, platform::Id titulo)
{
    Totais t;
    // A title without stored lines gives no row, and both totals then keep their zero default.
    if (const platform::db::Row r = platform::db::selectRow(db, kTotais, {{"SEQUENCIAL_TITULO_PAGAR", titulo}})) {
        t.total = r["VALOR_TOTAL"].asCurrency();
        t.baixada = r["VALOR_MODALIDADE_BAIXADA"].asCurrency();
    }
    return t;
}

// Splits what is open on the title. With 1000 net today, 200 paid outside any line, 500 launched
// and 100 rejected, remanescente is 800 and carteira is 800 - (500 - 100) = 400. Neither is held
// at zero here; NovaCarteira does that.
Carteira CalculaCarteira(const Currency &liquidoHoje, const Currency &baixadoSemModalidade, const Currency &lancado,
                         const Currency &rejeitado)
{
    Carteira c;
    c.remanescente = liquidoHoje - baixadoSemModalidade;
    c.carteira = c.remanescente - (lancado - rejeitado);
    return c;
}

// Without lines the whole remainder is the new value, and with lines it is what they leave
// uncovered, neither going below zero. When there are lines but nothing remains, nullopt tells the
// caller that there is no new value to set.
std::optional<Currency> NovaCarteira(const Carteira &c, bool temLinhas)
{
    const Currency zero;
    if (!temLinhas)
        return c.remanescente < zero ? zero : c.remanescente;
    if (c.remanescente > zero)
        return c.carteira < zero ? zero : c.carteira;
    return std::nullopt;
}

// Lines already paid are taken out of the launched total, so only the unpaid ones reduce the
// proposal: 1000 - (600 - 250) = 650. The result turns negative when unpaid lines exceed the
// updated value.
Currency ValorProposto(const Currency &valorAtualizado, const Totais &totais)
{
    return valorAtualizado - (totais.total - totais.baixada);
}

std::optional<QString> DigitoBradesco(const QString &numero)
{
    const std::optional<int> d = platform::digitoModulo11Sete(numero);
    if (!d)
        return std::nullopt;
    return QString::number(*d);
}

// Must run in the transaction that stores the line, because the title's lock taken here is what
// keeps the totals valid until then. It writes nothing to the database but changes l along the
// way, and a refusal may come after some of those changes, so l can differ from what was passed in
// either way.
std::optional<Recusa> ValidaAntesDeGravar(platform::db::Database &db, Linha &l, const Titulo &t, const Contexto &c)
{
    // 1.
    if (auto r = RegrasDoBanco(l, c))
        return r;
    // 3. The amount, against the stored lines read under the title's lock.
    platform::db::selectValue(db, kTravaTitulo, {{"SEQUENCIAL_TITULO_PAGAR", t.sequencial}});
    const Totais totais = LeTotais(db, t.sequencial);
    const Currency base = totais.total - totais.baixada;
    // A changed line's old amount is already in the stored total and is taken out before the new
    // one goes in. With a base of 700, a new line of 200 gives 900, while changing a stored 200 to
    // 250 gives 750.
    const Currency total = l.nova ? base + l.valor : base - l.valorGravado + l.valor;
    // Equal amounts pass, and fractions below a cent do not count: against a title of 100.00, a
    // total of 100.004 passes and 100.006 is refused.
    if (centavosPar(t.valorLiquido) < centavosPar(total))
        return aviso(QStringLiteral("O valor a pagar não pode ser maior que o valor do título!"), Foco::Valor);
    // 4. The slip's value, unless the payee's bank is Santander.
    if (l.bancoFornecedor.value_or(0) != 33 && l.valorDocumento) {
        const Currency documento = centavosFormatados(*l.valorDocumento);
        // A zero slip value is not compared. Otherwise matching one of the three is enough: with a
        // face value of 500.00, 450.00 open and 455.10 updated, a slip of 450.00 passes and one of
        // 460.00 is refused.
        if (documento > Currency() && documento != centavosFormatados(t.valor) &&
            documento != centavosFormatados(t.valorAberto) && documento != centavosFormatados(t.valorAtualizado))
            return aviso(QStringLiteral("Atenção! O valor aberto do título é diferente do valor contido na linha "
                                        "digitável do Boleto. Verifique!"),
                         Foco::FormaLancamento);
    }
    const QString forma = l.modalidade.trimmed();
    const qint64 banco = l.bancoModalidade.value_or(0);
    // 5. A Bradesco payee's branch and account digits.
    if (l.bancoFornecedor.value_or(0) == 237 && forma == QLatin1String("31")) {
        // Punctuation is looked for before the digits are computed, so the user gets the message
        // about special characters and not the one about length.
        if (l.contaFornecedor.contains(QLatin1Char('.')) || l.contaFornecedor.contains(QLatin1Char('-')))
            return aviso(QStringLiteral("Atenção! A Conta Corrente informada(") + l.contaFornecedor +
                         QStringLiteral(") possui caracteres especiais. Verifique o cadastro de Entidades!"));
        const std::optional<QString> agencia = DigitoBradesco(l.agenciaFornecedor);
        const std::optional<QString> conta = DigitoBradesco(l.contaFornecedor);
        // The digit is defined for up to 7 digits: a longer branch or account is refused, never cut.
        if (!agencia)
            return aviso(QStringLiteral("Atenção! A Agência informada(") + l.agenciaFornecedor +
                         QStringLiteral(") deve ter até 7 dígitos numéricos. Verifique o cadastro de Entidades!"));
        if (!conta)
            return aviso(QStringLiteral("Atenção! A Conta Corrente informada(") + l.contaFornecedor +
                         QStringLiteral(") deve ter até 7 dígitos numéricos. Verifique o cadastro de Entidades!"));
        // Set only once both digits exist, so a refusal never leaves one new digit beside an old
        // one.
        l.digitoAgencia = *agencia;
        l.digitoConta = *conta;
    }
    // 6.
    if (!l.bancoModalidade || banco == 0)
        return erro(QStringLiteral("É necessário informar o Banco! "));
    // 7.
    const qint64 fornecedor = l.bancoFornecedor.value_or(0);
    // A payee bank left empty counts as 0 and so as a different bank: the forms meant for the same
    // bank are refused, while "03" and "31" pass.
    if (banco == 399) {
        if (em(forma, {"01", "02", "05", "07", "34", "30"}) && fornecedor != banco)
            return aviso(
                QStringLiteral("Atenção! Esta modalidade de pagamento só é permitida entre contas do mesmo banco"));
        if (em(forma, {"03", "31"}) && fornecedor == banco)
            return aviso(QStringLiteral(
                "Atenção! Esta modalidade de pagamento só é permitida entre contas de bancos diferentes"));
    } else if (banco == 409 && em(forma, {"02", "03", "04"}) && fornecedor != 409) {
        return aviso(QStringLiteral(
            "Atenção! Esta modalidade de pagamento só é permitida entre contas do banco 409-Unibanco!."));
    }
    // 8.
    if (banco == 33 && !em(forma, {"11", "30", "31"}))
        l.codigoBarra.clear();
    // 9.
    if (banco == 237 && c.leiautePagfor == QLatin1String("CNAB 240")) {
        // A bank code already on the line is kept; only an empty one takes the paying bank's.
        if (!l.codigoBanco)
            l.codigoBanco = banco;
        if (forma == QLatin1String("11"))
            if (auto r = ChecaBoletoTributo(l))
                return r;
    }
    // 10.
    if (banco == 756) {
        // RegrasDoBanco has no case for bank 756, so this is where its payee document gets
        // checked.
        if (c.validaDocumento)
            if (auto r = ValidaDocumentoFavorecido(l))
                return r;
        if (!l.codigoBanco)
            l.codigoBanco = banco;
        if (forma == QLatin1String("11"))
            if (auto r = ChecaBoletoTributo(l))
                return r;
        // Only form "16" keeps the tax reference and the INSS parameter. Clearing them for the
        // others stops a line whose form was changed from being stored with leftovers of the
        // earlier one.
        if (forma != QLatin1String("16")) {
            l.numeroReferenciaTributo.clear();
            l.codigoParametroInss.clear();
            l.descricaoParametroInss.clear();
            l.idParametroInss.reset();
        }
    }
    return std::nullopt;
}

} // namespace modalidade_titulo_pagar
