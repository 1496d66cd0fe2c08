#pragma once
// The rules of a settlement that the settlement form, its items window and the payment-line
// dialogs share: rounding to cents, the Funrural rate and display mode of a rancher, the
// balance of occurrences, whether the payable titles cover the net value, the legal-entity
// invoice total, the transfer commitment, the closed slaughter-day test, and the checks that
// run before a settlement record is saved, before a settlement action and when the settlement
// form closes.
//
// The rules read the settlement record (`Q_Acerto` of the settlement form, or any dataset with
// its columns) and the values of the settlement form's boxes they are given; they never keep
// state. A check that refuses shows its message and returns false (or raises the silent abort
// where a save must stop).
#include "DevolucaoAcerto.h"
#include "core/Currency.h"
#include "db/Dataset.h"

#include <QDate>
#include <QString>
#include <functional>

// Rounds to `casas` places (every caller passes 2) with an exact half going to the even
// neighbour. A double is taken at its binary value: Redonda(2.675) is 2.67, because 2.675 is
// held as 2.67499999...; an amount is taken at its exact value.
platform::Currency Redonda(double VR, int casas = 2);
platform::Currency Redonda(platform::Currency VR, int casas = 2);

// `porcentagem` % of `base`, Redonda(porcentagem × base / 100, casas) worked out on the exact
// product: a result of exactly half a unit of the last place goes to the even neighbour.
platform::Currency PorcentagemDe(platform::Currency porcentagem, platform::Currency base, int casas = 2);
// How many percent `parte` is of `base` (not 0), to `casas` decimals, rounded the same way.
platform::Currency PorcentagemEntre(platform::Currency parte, platform::Currency base, int casas = 2);

// Sum of the values of the settlement's invoices whose e-invoice is neither cancelled nor
// denied; 0 when there is none or the sum is not above 0.
platform::Currency TotalNotasPessoaJuridica(platform::Id p_id_acerto);

// Number of the settlement's invoices whose e-invoice is neither cancelled nor denied.
int NotasVivasAcerto(platform::Id p_id_acerto);

// The Funrural display mode of a rancher: the company's DESTACA_FUNRURAL_NOTA when it is 1 or
// more, otherwise the rancher's own DESTACA_FUNRURAL (or the company's value when the rancher
// has no row).
int VerificaDestacaFunrural(platform::Id codigoEmpresa, platform::Id codigoEntidade);

// The Funrural rate of a rancher for a company: the company's rate for natural persons or for
// legal entities when the rancher's incidence is 'R' (the default), else the rancher's own
// rate; 0 when nothing is found.
platform::Currency BuscaAliquotaFunrural(platform::Id codigoEmpresa, platform::Id codigoEntidade);

// Credit occurrences minus debit occurrences of a settlement; credits of occurrence kinds that
// become a complement invoice count 0.
platform::Currency ValorOcorrencia(platform::Id ID_Acerto);

// Whether the payable titles of a settlement cover its net value. A closed settlement
// (`situacao` 'C') and one without slaughter lots pass; so does an entry category that
// generates no financial titles. Otherwise, when they fall short: with `Alertar` the clerk is
// asked and may go on; without it he is warned and the answer is false.
bool ValidaValorTitulosPagar(platform::Id ID_Acerto, bool Alertar, const QString &situacao, platform::Id codigoEmpresa,
                             platform::Id categoriaEntrada, platform::Currency valorLiquido);

// GERA_FINANCEIRO of the operation parameters of an entry category for a company; 1 when the
// category has no row.
int GeraFinanceiroCategoria(platform::Id codigoEmpresa, platform::Id categoriaEntrada);

// True when the commitment exists and belongs to an expense group ('D'); warns otherwise.
bool ValidaEmpenhoTransferencia(platform::Id CodigoEmpenho);

// True when a lot of the settlement was slaughtered on a day closed in the federal-inspection
// slaughter reckoning (and the reckoning lists the lot).
bool DataAbateFechadaSigsif(platform::Id id_acerto);

// The invoice boxes of the items window, as typed, for a legal entity's settlement.
struct TNotaPessoaJuridica {
    QString numero, especie, serie, total, totalComplemento;
    bool complemento = false;
    QString numeroComplemento, especieComplemento, serieComplemento;
};

// What the checks before a save read of the settlement form beside the record.
struct TGravacaoAcerto {
    platform::Id codigoEmpresa = 0; // the billing company
    platform::Id idOrdemCompra = 0; // the order of the billing list
    QString situacao_acerto;        // 'N' new, 'A' change
    platform::Id *nota_entrada = nullptr;
    QDate dataEmissao;        // "Data Emissão"
    QString textoDataEmissao; // the box's text, as the message shows it
    QString devolucaoFinanceiraDefault;
    int somaDevolucaoNotaEntrada = 0; // parameter SOMA_DEVOLUCAO_NOTA_ENTRADA
    const TNotaPessoaJuridica *notaPessoaJuridica = nullptr;
    // The payable-title check of the settlement's payment lines (true: a settled title was
    // found and listed to the clerk).
    std::function<bool()> tituloBaixadoAcerto;
};

// The checks before a settlement record is saved, in their order. A failing check shows its
// message and raises the silent abort, so nothing is written and the record stays in edit.
void VerificaGravacaoAcerto(platform::db::Dataset &Q_Acerto, const TGravacaoAcerto &g);

// The transfer-order checks of a settlement action: the confirmation ("no" preselected) and
// the transfer parameters of the company. False stops the action.
bool VerificaTransferencia(platform::Id codigoEmpresa);

// The producer invoices of an order whose base or ICMS differ from the sums of their items.
bool NotasProdutorDivergentes(platform::Id idOrdemCompra);

// The registry check of a new settlement (the rancher's active-CNPJ check of the registry client):
// false (after its warning) when the registry says the tax id is not active or could not be asked.
bool VerificaCNPJAtivo(platform::Id idPropriedadeRural, platform::Id idPecuarista, platform::Id codigoEmpresa);

// Whether the settlement has slaughter lots.
int ContaLotesAcerto(platform::Id id_acerto);

// The close check of the settlement form: true when it may close. When the order has advances
// that no settlement deducted and the deduction is mandatory, asks whether to cancel; "yes"
// runs `excluiAcertos`. Either way `atualiza` runs and the answer is false.
bool VerificaDescontoAdiantamento(platform::Id idOrdemCompra, platform::Id codigoEmpresa, platform::Currency valorBruto,
                                  const std::function<void()> &excluiAcertos, const std::function<void()> &atualiza);

// The return invoices of a settlement after its returned animals changed: without returns (or
// with a total of 0) `removeNotas` removes them; with returns both are generated or brought up to
// date (devolucao_acerto::Gera, in the caller's transaction) with the form's dates of `entrada`.
void GeraDevolucao(platform::Id id_acerto, platform::Id codigoEmpresa, const std::function<void()> &removeNotas,
                   const devolucao_acerto::Entrada &entrada = {});
