#pragma once
// The advances of a settlement's entry invoice, as the tab "Adiantamentos" of the items window
// works on them: the advances the clerk chose in the deductions dialog written onto a legal
// entity's invoice ("Inclui Adiantamento"), all of an invoice's advances taken out again with the
// settlement computed without them ("Exclui Adiantamentos"), the advances paid to the rancher that
// no settlement took yet (asked when the window closes) and the justification logged for leaving
// them out.
//
// Each operation runs in the caller's one transaction and never commits, on the settlement read
// under its row lock: two clerks working on one settlement take turns, and what an operation
// checks and subtracts is what is stored when it runs, never what a window read earlier. The
// state-fund fees around them are the window's (its fee routines, before and after).
#include "PostagemAcerto.h"
#include "core/Currency.h"
#include "core/Id.h"

#include <QDate>
#include <QString>
#include <variant>

namespace platform::db {
class Database;
}

namespace adiantamentos_acerto {

// What the clerk can mend, each with the text the window shows.
struct Recusa {
    enum class Tipo {
        Encerrado,      // another clerk closed the settlement meanwhile
        SemNotaEntrada, // the settlement invoice has no entry invoice (or no longer exists)
        JaIncluido,     // an advance of the working set is already held by entry invoices to its value
        JustificativaCurta,
    };
    Tipo tipo;
    platform::Id chave = 0; // JaIncluido: the advance's payable title or key
};
QString Texto(const Recusa &r);

// "Inclui Adiantamento", after the deductions dialog: for a legal entity's settlement the order's
// working set is written onto the entry invoice of the current settlement invoice (each row by its
// payable title, the title tied to the invoice, or by the order advance's key) and emptied; for
// any settlement the advance value of the settlement becomes what that entry invoice holds through
// payable titles. The working set of a natural person's settlement stays for its posting.
struct Inclusao {
    platform::Id idAcerto = 0;
    platform::Id idAcertoNotaFiscal = 0; // the current settlement invoice (0: none)
};
struct Incluidos {
    platform::Id notaEntrada = 0;    // the entry invoice the advances went to (0: none)
    int linhas = 0;                  // working-set rows written onto it
    platform::Currency adiantamento; // the settlement's new VALOR_ADIANTAMENTO (S)
};
std::variant<Incluidos, Recusa> Inclui(platform::db::Database &db, const Inclusao &e);

// The order's working set emptied (also after a failed inclusion, which the caller rolled back).
void EsvaziaConjunto(platform::db::Database &db, platform::Id idOrdemCompra);

// "Exclui Adiantamentos": every advance the entry invoice holds is deleted, the payable titles
// they tied to it untied (so the deductions dialog offers them again), and the settlement computed
// without them: G and Funrural F from the lot computation over all the settlement's lots (G the
// subtotal net of Funrural, as the lot and deduction computations write it), VALOR_BRUTO = ICMS of
// origin + G,
// VALOR_ADIANTAMENTO = the stored advance less the removed ones, VALOR_LIQUIDO = ICMS of origin +
// G - that advance, expenses and purchase advance 0; then the settlement is posted in the window's
// mode with a lot being computed, which makes its payment lines again.
struct Exclusao : postagem_acerto::Formulario {
    platform::Id idAcerto = 0;
    platform::Id notaEntrada = 0;      // the entry invoice of the current settlement invoice
    platform::Id numeroLote = 0;       // the window's lot being added (0: none)
    platform::Currency valorCalculado; // the window's Funrural rate of the lot (ValorCalculado)
    QString modo;                      // the window's posting mode
    platform::Id notaLida = 0;         // the settlement's invoice as the window read it (0: none)
};
struct Excluidos {
    int linhas = 0; // 0: the invoice held none when the lock was taken, nothing was changed
    platform::Currency removido, valorBruto, valorAdiantamento, valorLiquido, funrural;
    postagem_acerto::Resultado postagem;
};
Excluidos Exclui(platform::db::Database &db, const Exclusao &e);

// Whether advances paid to the rancher are still pending for the order and no settlement took them
// (the advances the deductions dialog offers, issued up to the entry date, financial titles only
// once paid): the items window asks for a justification before it closes.
struct Pendencia {
    platform::Id idOrdemCompra = 0, codigoFornecedor = 0, codigoEmpresa = 0;
    QDate dataEntradaNota;
};
bool ExistemPendentes(platform::db::Database &db, const Pendencia &p);

// The justification of leaving the pending advances out of the settlement, logged (3 to 400
// characters, blanks counting). Returns the log row's key.
std::variant<platform::Id, Recusa> GravaJustificativa(platform::db::Database &db, platform::Id idAcerto,
                                                      const QString &justificativa);

// The advances an entry invoice holds, as the tab lists them (:sequencial_nota_entrada): by payable
// title, by order advance and financial.
QString SqlAdiantamentosNota();
// The pending advances (:ID_ORDEM_COMPRA_GADO, :CODIGO_FORNECEDOR, :CODIGO_EMPRESA,
// :DATA_ENTRADA_NOTA).
QString SqlVerificaAdiantamento();
// The advances the deductions dialog offers (:ID_ORDEM_COMPRA_GADO, :CODIGO_PECUARISTA,
// :CODIGO_EMPRESA): chave, "Valor", "ressarcimento_Aberto", "Tipo", desc_tipo, descricao_empenho,
// codigo_empenho, descricao, titulo_pagar, codigo_empresa, sequencial_titulo_pagar, valor_total.
QString SqlAdiantamentosDisponiveis();

} // namespace adiantamentos_acerto
