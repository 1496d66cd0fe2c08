#pragma once
// The payment modality lines of a payable title (ZORVA_FIN.TITULO_PAGAR_MODALIDADE): how much of
// the title each paying bank pays, through which form of posting, to which account, slip or PIX
// key. This unit holds what the lines compute and check, with no window:
// - the wallet ("Valor Carteira"): the net amount due today, less the payments made outside any
//   line, less the live lines (a line the bank rejected no longer counts);
// - the value proposed for a new line: the updated value less the live lines not yet paid;
// - every check before a line is stored, by paying bank, in the order the clerk meets them; the
//   checks rewrite a few columns of the line on the way (an account type "1" becomes "01", the
//   Bradesco branch and account digits, a cleared barcode or tax reference).
//
// The amount check reads the title's other lines under the lock of the title's row, in the
// caller's transaction (the one that then stores the line): a second clerk storing a line of the
// same title waits for the first to commit and then counts that line, so the lines never exceed
// the title together.
#include "core/Currency.h"
#include "core/Id.h"

#include <QDate>
#include <QString>
#include <optional>

namespace platform::db {
class Database;
}

namespace modalidade_titulo_pagar {

// The columns of a line that the checks read; the marked ones they may write.
struct Linha {
    bool nova = true;                                       // insert state (else edit state)
    platform::Currency valor;                               // VALOR as typed
    platform::Currency valorGravado;                        // VALOR as stored (edit state)
    std::optional<qint64> bancoModalidade, bancoFornecedor; // CODIGO_BANCO_MODALIDADE, CODIGO_BANCO_FORNECEDOR
    QString modalidade;                                     // MODALIDADE_PAGAMENTO
    QString tipoChave, chavePix, pixQrcode, finalidadeDoc;
    QString tipoConta; // written: "1" / "2" become "01" / "02" on PIX lines
    QString razaoFavorecido, tipoPessoaFavorecido, documentoFavorecido;
    QString agenciaFornecedor, contaFornecedor;
    QString digitoAgencia, digitoConta; // written: Bradesco form "31"
    std::optional<platform::Currency> valorDocumento;
    QString codigoBarra;                                    // written: cleared on Santander forms without barcode
    std::optional<QDate> vencimentoBoleto, pagamentoBoleto; // a zero date counts as missing
    std::optional<qint64> codigoBanco;                      // written: CODIGO_BANCO defaulted to the paying bank
    // Written: cleared on Sicoob lines other than "16".
    QString numeroReferenciaTributo, codigoParametroInss, descricaoParametroInss;
    std::optional<qint64> idParametroInss;
};

// The title's values the checks compare with (the detail's row).
struct Titulo {
    platform::Id sequencial = 0;
    platform::Currency valor, valorAberto, valorAtualizado, valorLiquido;
};

enum class Caixa { Aviso, Erro };
enum class Foco { Nenhum, Valor, FormaLancamento };
struct Recusa {
    QString mensagem;
    Caixa caixa = Caixa::Aviso;
    Foco foco = Foco::Nenhum;
};

// What the checks need besides the line: the paying bank's remittance layout ("CNAB 240") and
// whether the installation checks the favoured party's document (`validar_cnpj_cpf` = 1).
struct Contexto {
    QString leiautePagfor;
    bool validaDocumento = false;
};

// The checks before a line is stored, in their order; the first refusal ends them. Reads the
// title's row under its lock and its stored lines in the caller's transaction.
std::optional<Recusa> ValidaAntesDeGravar(platform::db::Database &db, Linha &linha, const Titulo &titulo,
                                          const Contexto &contexto);

// The favoured party's CNPJ (person type "J") or CPF (any other type): nothing to check with both
// name and document empty.
std::optional<Recusa> ValidaDocumentoFavorecido(const Linha &linha);

// The totals of the stored lines of a title: live lines (launched less rejected) and those of
// them a payment row points to. Both 0 without a stored line.
struct Totais {
    platform::Currency total, baixada;
};
Totais LeTotais(platform::db::Database &db, platform::Id titulo);

// The wallet: the title's net amount due today less the payments outside any line (`remanescente`)
// less the live lines.
struct Carteira {
    platform::Currency remanescente, carteira;
};
Carteira CalculaCarteira(const platform::Currency &liquidoHoje, const platform::Currency &baixadoSemModalidade,
                         const platform::Currency &lancado, const platform::Currency &rejeitado);
// What the title's VALOR_CARTEIRA becomes while it is open: none to write (lines and nothing
// remaining), or the value floored at 0.
std::optional<platform::Currency> NovaCarteira(const Carteira &c, bool temLinhas);

// The value proposed for a new line: the updated value less the live unpaid lines (0 or negative
// when they already cover it).
platform::Currency ValorProposto(const platform::Currency &valorAtualizado, const Totais &totais);

// The branch or account digit of a Bradesco payee (weights 2 7 6 5 4 3 2); none when the number
// has more than 7 digits or a character that is no digit.
std::optional<QString> DigitoBradesco(const QString &numero);

// The statements, for the statement check.
QString SqlTotais();
QString SqlTravaTitulo();

} // namespace modalidade_titulo_pagar
