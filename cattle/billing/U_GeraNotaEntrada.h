#pragma once
// The entry invoice that posting a settlement creates: its number, series and species. Numbers
// are taken in the caller's transaction from the one numbering of entry invoices, so no other
// clerk gets the same number at the same moment and a posting that rolls back gives it back.
#include "CalculoItensNota.h"
#include "core/Currency.h"

#include <QDate>

namespace platform::db {
class Query;
}

#include <QString>

namespace gera_nota_entrada {

// What the settlement window holds of its company: the company and its NF-e switch and
// environment (1: production, 2: homologation).
struct AmbienteNota {
    double codigoEmpresa = 0;
    int utilizaNfe = 0;
    int tipoAmbiente = 0;
};

// The next entry-invoice number of the company (numbering by species and series shared with the
// outgoing invoices, the NF-e number in production, or the cattle parameters' series).
qint64 ProximoNumeroNF(const AmbienteNota &a);

// The rule that numbered a new invoice: 1 billing by METODO_C, 2 the raw-material species and
// series of an accounted category, 3 any other case (the invoice's own key as its number).
enum class RegraNumeroNota { MetodoC = 1, EspecieSerie = 2, Sequencial = 3 };

struct NumeroNota {
    RegraNumeroNota regra = RegraNumeroNota::Sequencial;
    qint64 notaEntrada = 0;
    QString serie;
    QString especie;
};

// Number, series and species of a new invoice with key `sequencialNotaEntrada` and entry
// category `categoriaEntrada`; the first rule that applies decides.
NumeroNota NumeroNotaNova(const AmbienteNota &a, double categoriaEntrada, qint64 sequencialNotaEntrada);

// The next number with the raw-material series and species of the company's sales parameters.
struct TNotaEntrada {
    qint64 numero_nota = 0;
    QString serie;
    QString especie;
};
TNotaEntrada proximoNumeroNotaEntradaEspecieSerie(const AmbienteNota &a);

// The money columns of the invoice header, from the posted settlement.
struct DadosCabecalho {
    platform::Currency valorBruto, bonusFidelidade, bonusQualidade, valorFunrural, valorLiquido, icmsOrigem,
        icmsOrigemFrete;
    platform::Currency debitoComplemento; // D, the complement debit of the settlement
    int destacaFunrural = 0;              // M: 1 Funrural as a discount, 2 added to the total
    int deduzAdiantamento = 0;            // the configuration's DEDUZ_ADIANTAMENTO_NOTA_GADO
    int imprimeDespesas = 0;              // the order's accessory expenses switch
    int ratearIcms = 0;                   // the company's RATEAR_ICMS_ITENS
};
struct Cabecalho {
    platform::Currency despesasAcessorias, valorTotal, descontos, totalProdutos, valorIcms;
};
// A new invoice's header (`atualizacao` false) or the update of an existing one after a lot was
// added (D subtracted; the ICMS taken from the products' total also when the advance is deducted).
Cabecalho CalculaCabecalho(const DadosCabecalho &d, bool atualizacao);

// Removes the invoice and its complement with everything that hangs on them, as one statement in
// the caller's transaction; the titles of the order's advances survive, unlinked.
void ExcluiNota(double notaEntrada, double notaComplemento, double idOrdemCompra);

// What a new invoice of a settlement is made of.
struct NovaNota {
    AmbienteNota ambiente;
    double idAcerto = 0, codigoFornecedor = 0, idPropriedadeRural = 0, categoriaEntrada = 0;
    QDate dataEmissao, dataEntrada;
    Cabecalho cabecalho;
    platform::Currency aliquotaIcms;
    QString tipoFrete, formaPgtoSefaz, descMeioPagamentoSefaz;
    double codigoIndice = 0;
    int agrupar = 0;          // the company's agrupar_itens_valor_unitario
    bool existeLote = false;  // the lot being added exists
    calculo_itens_nota::Entrada itens;
};
// Creates the settlement's entry invoice in the caller's transaction (never commits): the
// outgoing invoices locked in row-share mode, the number by the company's rule, the header, the
// settlement's link, its invoice row of kind "F", the items and the taxes. Returns the invoice.
// Failures raise "Problemas ao Incluir a Nota de Entrada (Acerto): \r" (header and link),
// "Erro ao gerar o Item da Nota de Entrada: \r" or "Erro ao gerar a Tributação Nota de Entrada: \r"
// followed by the database's message; the caller's rollback leaves nothing of the invoice.
double CriaNotaEntrada(const NovaNota &n);

// Brings an existing invoice up to date after a lot was added (mode "A"), in the caller's
// transaction: the header (failure: "Erro ao atualizar Nota Entrada: \r"), the IRRF/CSLL undone,
// the items rewritten, the taxes generated again (failure: "Erro ao gerar a Tributação
// Faturamento da Nota Entrada: \r"; the caller's rollback keeps the invoice as it was).
void AtualizaNotaEntrada(double notaEntrada, double codigoFornecedor, const Cabecalho &c, int agrupar,
                         const calculo_itens_nota::Entrada &itens);

// Runs a statement; a database failure is raised with `mensagem` before the database's own
// message (unchanged when `mensagem` is empty). Returns the rows affected.
int ExecutaComMensagem(platform::db::Query &q, const QString &mensagem);

// The SQL texts, for the statement checks.
QString SqlProximoNumeroNF();
QString SqlParametrosNumeracao();

} // namespace gera_nota_entrada
