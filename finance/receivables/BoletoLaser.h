#pragma once
// The laser slip of one open receivable title of an invoiced note, as "Detalhe Nota Faturada"
// prints it ("Impressão a &Laser"): the title object of the slip component (platform/slip)
// filled from the title's row of the laser slip query and what the window read for it (the
// cedent company, the accounts' branches, the parameters, the slip number drawn), with its
// portfolio and instruction lines, and the document of the slip COM component for accounts that
// print through it. The slip itself (barcode, typed line, layout) is the component's.
#include "core/Currency.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace platform::db {
class Query;
}
namespace platform::slip {
class Titulo;
class ContaCorrente;
} // namespace platform::slip

namespace boleto_laser {

// The cedent company of a slip (Q_DadosCedente).
struct DadosCedente {
    QString cedente, cgc, endereco, cep, bairro, cidade, uf;
};

// The branch and account of the collection account and of the correspondent account
// (Q_AgenciaBoleto).
struct AgenciaBoleto {
    QString agencia, digitoAgencia;
    QString agenciaCorrespondente, digitoAgenciaCorrespondente, contaCorrespondente, digitoContaCorrespondente;
};

// What a slip takes beside its row.
struct Contexto {
    QString metodoFaturamento, calculoMora, calculoMulta; // the installation's methods
    int descontoAbatimentoBoleto = 0;                     // ZORVA_VEN.PARAMETROS of the row's company
    int imprimeComprovanteEntrega = 0;                    // ZORVA_FIN.PARAMETROS of the row's company
    DadosCedente cedente;
    AgenciaBoleto agencia;
    QString observacao; // Q_Observacao_Banco as stored (markers not replaced yet)
    QString nossoNumero;
    QDateTime agora;
};

// The company whose data the slip shows as cedent: with "METODO_E", company 1 shows company 3
// and company 2 shows company 4; otherwise the local company itself.
int EmpresaCedente(const QString &metodoFaturamento, int empresaLocal);

// The portfolio printed on the slip, by the rules tried from the top (first match wins).
QString Carteira(const QString &carteiraImpressao, int banco, int tipoCobrancaCarteira, int cobrancaRegistrada,
                 const QString &metodoFaturamento, const QString &carteira);

// The bank of the cedent account on the slip: "237" for banks 107 and 741, else the bank.
QString BancoDoCedente(int banco);

// The observation with its markers replaced in order ("<numero nota>", "<numero pedido>",
// "<codigo cliente>", "<codigo agente>", "<valor abatimento>", "<valor_multa>"), every occurrence,
// from the title's row.
QString SubstituiMarcadores(QString observacao, const platform::db::Query &linha);

// Fills the title object from the row (every field the slip takes; the object is reset first, so
// nothing of the previous title is left) and builds its instruction lines.
void PreencheTitulo(platform::slip::Titulo &titulo, const platform::db::Query &linha, const Contexto &contexto);

// The instruction lines of the slip, steps 1 to 4 (a blank line is two spaces); may change the
// title's document kind to an invoice.
QStringList InstrucoesTitulo(platform::slip::Titulo &titulo, const platform::db::Query &linha,
                             const Contexto &contexto);

// The slip COM component's account and document of the title (the property writes of its
// sequence, in order), without printing. imagens is the company's image folder (not empty).
// Raises "Nosso Número em branco ou Inválido (...)" for an empty or zero slip number.
void PreencheCobreBemX(platform::slip::ContaCorrente &com, const platform::db::Query &linha, const Contexto &contexto,
                       const QString &imagens, const QString &nomeEmpresa, const QString &emailFinanceiro);

// The folder with its separator: a backslash for a Windows-style path ("C:\...", "\\server\..."
// or one holding backslashes), "/" otherwise, added when missing.
QString PastaComSeparador(const QString &pasta);

} // namespace boleto_laser
