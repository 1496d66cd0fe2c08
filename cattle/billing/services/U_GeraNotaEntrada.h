#pragma once
// The entry invoice that posting a settlement creates: its number, series and species, its
// header, its link to the settlement, its items and its taxes. Everything runs in the caller's
// transaction and never commits. Numbers are taken from the one numbering of entry invoices, so
// no other clerk gets the same number at the same moment and a posting that rolls back gives it
// back; a new invoice is inserted without its number, which `NumeraNota` writes last, so the
// series stays locked only for the end of the action.
#include "CalculoItensNota.h"
#include "core/Currency.h"
#include "core/Id.h"

#include <QDate>
#include <QString>

namespace platform::db {
class Database;
}

namespace gera_nota_entrada {

// What the settlement window holds of its company: the company and its NF-e switch and
// environment (1: production, 2: homologation).
struct AmbienteNota {
    platform::Id codigoEmpresa = 0;
    int utilizaNfe = 0;
    int tipoAmbiente = 0;
};

// What the numbering rules read: the configuration's billing method, the company's sales and
// cattle parameters and the entry category's "contabilizar".
struct ParametrosNumeracao {
    bool metodoC = false;
    int controlaNumeracao = 0;
    int contabilizar = 0;
    QString serieMateriaPrima, especieMateriaPrima, serieGado;
};
ParametrosNumeracao LeParametrosNumeracao(platform::db::Database &db, platform::Id codigoEmpresa,
                                          platform::Id categoriaEntrada);

// The next entry-invoice number of the company (numbering by species and series shared with the
// outgoing invoices, the NF-e number in production, or the cattle parameters' series).
qint64 ProximoNumeroNF(platform::db::Database &db, const AmbienteNota &a);

// The rule that numbers a new invoice: 1 billing by METODO_C, 2 the raw-material species and
// series of an accounted category, 3 any other case (the invoice's own key as its number).
enum class RegraNumeroNota { MetodoC = 1, EspecieSerie = 2, Sequencial = 3 };

struct NumeroNota {
    RegraNumeroNota regra = RegraNumeroNota::Sequencial;
    qint64 notaEntrada = 0; // 0 while the number is still to be taken (`pendente`)
    bool pendente = false;  // the number comes from the numbering (ProximoNumeroNF)
    QString serie;
    QString especie;
};

// Series and species of a new invoice with key `sequencialNotaEntrada`, and its number when the
// rule gives it without the numbering (the invoice's own key); the first rule that applies decides.
NumeroNota RegraNumero(const AmbienteNota &a, const ParametrosNumeracao &p, qint64 sequencialNotaEntrada);
// The same with the number taken at once.
NumeroNota NumeroNotaNova(platform::db::Database &db, const AmbienteNota &a, platform::Id categoriaEntrada,
                          qint64 sequencialNotaEntrada);

// The next number with the raw-material series and species of the company's sales parameters.
struct TNotaEntrada {
    qint64 numero_nota = 0;
    QString serie;
    QString especie;
};
TNotaEntrada proximoNumeroNotaEntradaEspecieSerie(platform::db::Database &db, const AmbienteNota &a);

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
void ExcluiNota(platform::db::Database &db, platform::Id notaEntrada, platform::Id notaComplemento,
                platform::Id idOrdemCompra);

// What a new invoice of a settlement is made of.
struct NovaNota {
    AmbienteNota ambiente;
    ParametrosNumeracao numeracao;
    platform::Id idAcerto = 0, codigoFornecedor = 0, idPropriedadeRural = 0, categoriaEntrada = 0;
    QDate dataEmissao, dataEntrada;
    Cabecalho cabecalho;
    platform::Currency aliquotaIcms;
    QString tipoFrete, formaPgtoSefaz, descMeioPagamentoSefaz;
    platform::Id codigoIndice = 0;
    int agrupar = 0;         // the company's agrupar_itens_valor_unitario
    bool existeLote = false; // the lot being added exists
    calculo_itens_nota::Entrada itens;
};
struct NotaCriada {
    platform::Id sequencial = 0;
    NumeroNota numero; // `pendente`: NumeraNota writes it
};
// Creates the settlement's entry invoice in the caller's transaction (never commits): the outgoing
// invoices locked first (the one order of locks of the roads that number invoices), the header
// with its electronic-document record, the settlement's link and its invoice row of kind "F" in
// one statement, the items and the taxes. A number the rule takes from the numbering is left to
// NumeraNota. Failures raise "Problemas ao Incluir a Nota de Entrada (Acerto): \r" (header and
// link), "Erro ao gerar o Item da Nota de Entrada: \r" or "Erro ao gerar a Tributação Nota de
// Entrada: \r" followed by the database's message; the caller's rollback leaves nothing of it.
NotaCriada CriaNotaEntrada(platform::db::Database &db, const NovaNota &n);

// The number of a new invoice, taken now: the next number of its series, written into the
// invoice and its settlement row of kind "F" (the outgoing invoices were locked before the invoice
// was inserted).
qint64 NumeraNota(platform::db::Database &db, const AmbienteNota &a, platform::Id sequencialNotaEntrada);

// Brings an existing invoice up to date after a lot was added (mode "A"), in the caller's
// transaction: the header (failure: "Erro ao atualizar Nota Entrada: \r"), the IRRF/CSLL undone,
// the items rewritten, the taxes generated again (failure: "Erro ao gerar a Tributação
// Faturamento da Nota Entrada: \r"; the caller's rollback keeps the invoice as it was).
void AtualizaNotaEntrada(platform::db::Database &db, platform::Id notaEntrada, platform::Id codigoFornecedor,
                         const Cabecalho &c, int agrupar, const calculo_itens_nota::Entrada &itens);

// calcula_outros_impostos: the invoice's other taxes once it is complete.
void CalculaOutrosImpostos(platform::db::Database &db, platform::Id notaEntrada);

} // namespace gera_nota_entrada
