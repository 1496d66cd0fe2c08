#pragma once
// The posting of a settlement into its entry invoice: what runs every time a settlement record is
// saved. By the posting mode of the caller it creates the settlement's entry invoice ("N"), brings
// it up to date after a lot was added ("A"), or only accepts the record ("NFP" with a pending
// change); then, with a lot being added, the chosen advances go to the invoice and the payment
// lines are made again from the order's payment forms, and in every mode the rounding of the
// payable titles and the invoice's ICMS collected at origin follow.
//
// Everything runs in the caller's transaction (a savepoint of it) and nothing commits: a failure
// anywhere leaves the database as it was before the action. The settlement row is read once,
// under its lock, with everything the posting needs beside it; a settlement whose invoice changed
// since the window read it (another clerk posted it meanwhile) is refused, so one settlement never
// gets two invoices. The invoice number is taken last (`Numera`), so the series stays locked only
// for the end of the action.
//
// The caller (a window's action) stores the settlement record first, then calls `Posta` in the
// same transaction, and refreshes its own datasets from the result: the invoice, the mode, the key
// of the last payment line, and the warnings of the mode "N" checks (shown after the commit).
#include "ErrosPostagem.h"
#include "U_GeraNotaEntrada.h"
#include "core/Currency.h"
#include "core/Errors.h"
#include "core/Id.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

namespace platform::db {
class Database;
}

namespace postagem_acerto {

// The settlement as read under its row lock, with its order, the company's parameters, the
// configuration and what they decide for the posting.
struct Acerto {
    platform::Id idAcerto = 0, idOrdemCompra = 0, codigoEmpresa = 0, codigoFornecedor = 0, codigoEntidade = 0,
                 idPropriedadeRural = 0;
    platform::Id notaEntrada = 0, notaComplemento = 0; // its invoices (0: none)
    bool pessoaJuridica = false;                       // ACERTO_PESSOA_JURIDICA: invoiced by the supplier
    platform::Currency valorBruto, bonusFidelidade, bonusQualidade, valorFunrural, aliquotaFunrural, valorLiquido,
        valorAdiantamento, adiantamentoCompra, valorDespesas, icmsOrigem, icmsOrigemFrete, valorIncentivo;
    QString notaFiscalProdutor; // the producer-invoice numbers, separated by commas

    // the order
    QString tipoFrete;
    platform::Id codigoIndice = 0;
    bool compraTransferencia = false, funruralLivre = false;
    // the states of the settlement's property, of the order's property and of the company
    QString uf, ufOrdem, ufEmpresa;

    // the configuration and the company's parameters
    int deduzAdiantamento = 0, imprimeDespesas = 0, ratearIcms = 0, agrupar = 0, geraIcmsNfp = 0;
    QVariant especieTransferencia, empenhoTransferencia, empenhoAVista, empenhoAPrazo;
    QVariant dataFaturamento; // the billing date of the due dates (none when it is the emission date)
    QString formaCalculoVencimento;
    bool ativaAlcadaCompra = false;       // the company's purchase-cash control: due dates on business days
    int utilizaNfe = 0, tipoAmbiente = 0; // the company's NF-e switch and environment
    gera_nota_entrada::ParametrosNumeracao numeracao;

    // what they decide
    int geraFinanceiro = 1;               // G: the entry category generates advances and payment lines
    int destacaFunrural = 0;              // M: the Funrural display mode
    platform::Currency debitoComplemento; // D: debit occurrences of complement invoices
    platform::Currency ocorrencias;       // O: the occurrence balance
    QVariant imprimeNota;                 // the category's "Imprime Nota" (null: no such category)

    // the lot being added
    bool existeLote = false;
    int integral = 1;
    platform::Currency aliquotaIcms; // the lowest ICMS rate of the order's producer invoices
};

// What the posting takes of the settlement form's boxes: the entry category, the dates and the
// SEFAZ payment means with its description.
struct Formulario {
    platform::Id categoriaEntrada = 0;
    QDate dataEmissao, dataEntrada;
    QString codigoSefaz, descricaoSefaz;
};

// What the caller gives: the posting state of its window and the settlement form's boxes.
struct Entrada : Formulario {
    platform::Id idAcerto = 0;
    QString modo;               // situacao_acerto: "N", "A", "NFP" or any other (no invoice work)
    bool gerandoAcerto = false; // a slaughter lot is being added
    platform::Id numeroLote = 0;
    platform::Currency aliquotaFunrural; // the rate worked out for the lot (ValorCalculado)
    bool alteracaoGravada = false;       // "NFP": the record had a change, which the caller stored
    // The invoice the window read for the settlement (0: none): the posting refuses a settlement
    // whose invoice is no longer that one.
    platform::Id notaLida = 0;
    // The number of a new invoice is taken by the caller (`Numera`) at the end of its action.
    bool numeraDepois = false;
};

// A warning of a mode "N" check that refused the invoice (the posting went on without one).
struct Aviso {
    enum class Tipo { Categoria, MeioPagamento };
    Tipo tipo;
    QString texto;
};

struct Resultado {
    platform::Id notaEntrada = 0;          // the settlement's entry invoice after the posting (0: none)
    QString modo;                          // the posting mode after it ("A" once an invoice was made)
    int geraFinanceiro = 1;                // G as the posting read it
    platform::Id ultimaFormaPagamento = 0; // the last payment line it inserted (0: none)
    bool faturadoPeloFornecedor = false;   // the supplier invoices it: nothing was done
    bool concluida = false;                // the posting went through its last step (a lot no longer being added)
    bool itensGravados = false;            // the items of the invoice were written (the lot is no longer pending)
    QList<Aviso> avisos;
    // A new invoice whose number is still to be taken (numeraDepois).
    platform::Id notaSemNumero = 0;
};

using erros_postagem::AcertoAlterado;
using erros_postagem::RecusaPostagem;

// Reads the settlement under its row lock (the row stays locked until the action ends) with what
// the posting and the lot computation read beside it. `categoria` is the entry category of the
// settlement form, `lote` the lot being added (0: none). Raises when there is no such settlement.
Acerto LeAcerto(platform::db::Database &db, platform::Id idAcerto, platform::Id categoria, platform::Id lote);

// Refuses (AcertoAlterado) a settlement whose invoice is not the one the window read.
void VerificaNotaLida(const Acerto &a, platform::Id notaLida);

// The posting of the settlement the caller stored, read under its lock first.
Resultado Posta(platform::db::Database &db, const Entrada &e);
// The same on a settlement the caller read under its lock (and may have changed since, as the
// lot computation does with its values).
Resultado Posta(platform::db::Database &db, const Acerto &a, const Entrada &e);

// Takes the number of the new invoice the result left without one (Entrada::numeraDepois): the
// outgoing invoices locked in row-share mode and the next number of the company's rule, written
// into the invoice and its settlement row. Does nothing when no number is pending.
void Numera(platform::db::Database &db, const Acerto &a, Resultado &r);

// The checks of mode "N" (the entry category prints invoices; the SEFAZ payment means "99" has a
// description of its own), as warnings; none when they pass.
QList<Aviso> AvisosCategoria(platform::Id categoria, const QVariant &imprimeNota);
QList<Aviso> AvisosMeioPagamento(const QString &codigo, const QString &descricao);

} // namespace postagem_acerto
