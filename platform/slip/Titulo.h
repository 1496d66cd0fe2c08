#pragma once
// The slip component: one title (a bank slip) with the properties its callers set, under the
// component's own names, and what it gives back: the barcode and typed line computed by its
// bank's rules (BankRules.h) and the slip written as a PDF page in the bank's layout.
// Pure computation and drawing: no database, no business rule of the callers.
#include "core/Currency.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace platform::slip {

enum TTipoOcorrencia { toRemessaRegistrar, toRemessaBaixar, toRemessaAlterarVencimento };
enum TTipoInscricao { tiPessoaFisica, tiPessoaJuridica, tiOutro };
enum TAceiteDocumento { adSim, adNao };
enum TSimNao { aSim, aNao };
enum TTrueFalse { tSim, tNao };
enum TEspecieDocumento { edRecibo, edDuplicataMercantil, edDuplicataMercantialIndicacao, edFatura };
enum TEmissaoBoleto { ebBancoEmite, ebClienteEmite };

struct TEndereco {
    QString Rua, Numero, Complemento, Bairro, Cidade, Estado, CEP, Email;
};

struct TBanco {
    QString Codigo;
};

struct TContaBancaria {
    TBanco Banco;
    QString CodigoAgencia, DigitoAgencia, PostoAgencia, NumeroConta, DigitoConta;
    QString BancoCorrespondente, CodigoAgenciaCorrespondente, DigitoAgenciaCorrespondente;
    QString NumeroContaCorrespondente, DigitoContaCorrespondente;
    QString CIP, TipoConta, UsoBanco, TipoContrato, NumeroContrato, DigitoContrato;
    QString BoletoResponsabilidade;
    int ImprimirDigitoBoleto = 0;
    int NossoNumeroRegraPadrao = 0;
};

struct TCedente {
    TTipoInscricao TipoInscricao = tiPessoaFisica;
    QString Nome, RazaoSocial, NumeroCPFCGC, EnderecoCedente;
    QString CodigoConvenio, IdentificacaoEmpresa, CodigoEmpresaBanco, CodigoCedente, DigitoCodigoCedente;
    int LinhaDigitavelRecibPagador = 0; // 1: the payer's receipt carries the typed line
    bool Cedente7posicoes = false;
    TEndereco Endereco;
    TContaBancaria ContaBancaria;
};

struct TSacado {
    TTipoInscricao TipoInscricao = tiPessoaFisica;
    QString NumeroCPFCGC, Nome;
    TEndereco Endereco;
};

struct TSacadoAvalista {
    TTipoInscricao TipoInscricao = tiPessoaFisica;
    QString Nome, NumeroCPFCGC;
};

class Titulo;

// The barcode object of a title: read after every property is set.
class CodigoBarraTitulo {
public:
    explicit CodigoBarraTitulo(const Titulo &titulo) : m_titulo(titulo) {}
    // The 44 digits.
    QString Codigo() const;
    // The printed typed line, "AAAAA.AAAAA BBBBB.BBBBBB CCCCC.CCCCCC D EEEEEEEEEEEEEE".
    QString LinhaDigitavel() const;

private:
    const Titulo &m_titulo;
};

class Titulo {
public:
    Titulo() = default;
    // Every property back to its design value (nothing of the previous slip is left).
    void reset() { *this = Titulo(); }

    TTipoOcorrencia TipoOcorrencia = toRemessaRegistrar;
    QString LocalPagamento = QStringLiteral("PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO");
    QString NossoNumero, NumeroDocumento, Carteira;
    TAceiteDocumento AceiteDocumento = adNao;
    TSimNao ImprimeComprovanteEntrega = aNao;
    TTrueFalse ImprimeFichaRegistro = tNao;
    TEspecieDocumento EspecieDocumento = edRecibo;
    TEmissaoBoleto EmissaoBoleto = ebClienteEmite;
    QDateTime DataProcessamento;
    QDate DataDocumento, DataVencimento, DataAbatimento, DataDesconto;
    Currency ValorDocumento, ValorDescontoAbatimento, ValorAbatimento, ValorDesconto, ValorMoraJuros;
    QStringList Instrucoes;
    int TipoIdentificadorBoleto = 4;
    int CobrancaRegistrada = 1;
    QString Parcela, DataJuliana;
    int GeraObsevacaoPadraoVariaveis = 0;

    TCedente Cedente;
    TSacado Sacado;
    TSacadoAvalista SacadoAvalista;

    // Where GerarPDF writes: a real folder of the user only (the callers pass the user's own
    // temporary folder). Empty: the system's temporary folder is refused like any other.
    QString PastaSaida;

    CodigoBarraTitulo CodigoBarra() const { return CodigoBarraTitulo(*this); }

    // Lays the slip out in its bank's layout on one A4 page and writes it as
    // "Tit" + NossoNumero + NumeroDocumento + date and time digits + ".pdf" in PastaSaida (a
    // suffix when the name is taken; created exclusively, never through a link); returns the
    // path and fills MensagemInstrucao with the instruction lines as laid out. "X" only writes,
    // "V" also shows it in the report viewer, "I" also prints it (print dialog through the UI
    // seam). Raises with the reason when the bank or its wallet has no definition, a value is
    // out of range or the folder is refused.
    QString GerarPDF(const QString &Operacao, const QString &OrigemGeracao, QStringList &MensagemInstrucao) const;
};

} // namespace platform::slip
