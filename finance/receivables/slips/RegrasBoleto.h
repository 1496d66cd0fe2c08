#pragma once
// How one receivable title becomes the content of a bank slip: the payment place, beneficiary
// codes and agreement by bank, wallet, discounts and interest by billing method, the observation
// template with its variables, the fixed instructions, payer and guarantor, and the eight
// instruction lines stored with the slip. Pure computation over the rows the slip engine read
// (GeracaoBoleto.h); the slip component (platform/slip) then computes the barcode and typed line.
#include "slip/Titulo.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace regras_boleto {

// A row as read, by upper-case column name; a missing column reads as null.
using Registro = QHash<QString, QVariant>;

struct Entrada {
    Registro titulo;      // the title row of the slip query
    Registro agencia;     // Q_AgenciaBoleto
    Registro cedente;     // Q_DadosCedente (may be empty)
    Registro parametros;  // Q_Parametros (may be empty)
    Registro financeiro;  // Q_ParametrosFinanceiro (may be empty)
    Registro observacao;  // Q_Observacao_Banco (may be empty)
    QString numeroNota;   // "<numero nota>": the invoice related to the title, empty when none
    QString numeroPedido; // "<numero pedido>": its order
    QString nossoNumero;  // the title's number, already drawn
    QString metodoFaturamento, calculoMora;
    int opcaoValor = 0;
    QDateTime agora; // DataProcessamento
};

struct Resultado {
    platform::slip::Titulo boleto;
    QString observacaoExpandida; // the observation as expanded (empty without one)
    bool temObservacao = false;
    bool observacaoValorAbatimento = false;
    bool observacaoDiasProtesto = false;
    // The inputs of the homologation key of the title's configuration.
    QString dadosAgenciaBoleto, postoAgencia, observacaoBoleto;
    QString localPagamento70; // the payment place stored, 70 characters at most
    QStringList linhas;       // the eight instruction lines, 70 characters at most each
};

// Fills the slip from its design values for the title.
Resultado Preenche(const Entrada &e);

// The observation template with its variables replaced, in their order (sets the two flags).
QString SubstituiVariaveisObservacao(const Entrada &e, const QString &modelo, int gerarObsPadrao, bool &valorAbatimento,
                                     bool &diasProtesto);

// The eight lines: sentences of the observation ending in "." (a last one without it is left
// out), or the first eight instructions without an observation; trimmed, 70 characters at most.
QStringList OitoLinhas(const QString &observacao, const QStringList &instrucoes);

} // namespace regras_boleto
