#pragma once
// The checks a payable title passes before it is stored, in their order, and what they set on
// the way: the payment modality "00" when none, the species' key from its code, the short
// description, the rebate as the sum of the title's rebate occurrences, the stored discount type
// and the payee account of the favoured party. A refusal says what the clerk must mend, with its
// box and the field to go to; the steps before it have run.
//
// Runs in the caller's transaction (the save's): the stored title being changed is read under
// its row lock, so an approval given meanwhile by another clerk is the one the favoured-party
// rule sees.
#include "core/Currency.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

namespace platform::db {
class Database;
}

namespace valida_titulo_pagar {

enum class Caixa { Erro, Aviso, Informacao };
enum class Foco { Nenhum, DataDesconto, Especie };

struct Recusa {
    QString mensagem;
    Caixa caixa = Caixa::Erro;
    Foco foco = Foco::Nenhum;
    // The box's caption when it has one of its own ("Atenção").
    QString titulo;
};

struct Entrada {
    bool edicao = false; // a stored title being changed (else a new one)
    qint64 sequencial = 0;
    QString modalidade;
    QString razaoSocialFornecedor;
    QString codigoEspecie;
    QString origem;
    QString documento;
    QVariant empresa, empresaLocal, fornecedor;
    // The detail's cost shares have rows.
    bool temCustos = false;
    QDate emissao, vencimento;
    int contratosCambio = 0;
    QVariant idContratoCambio, idContrato;
    platform::Currency desconto;
    QDate dataDesconto;
    QString descTipoDesconto;
    // The list's habilitarDataEmissao: the emission date may be typed, within the days back of
    // the accounting parameter.
    bool emissaoDigitavel = false;
    QDate hoje; // the workstation's date
    QVariant favorecido, favorecidoAnterior;
};

// What the steps that ran set on the title (each only when its step ran).
struct Correcoes {
    std::optional<QString> modalidade;
    std::optional<qint64> sequencialEspecie;
    std::optional<QString> favorecido;
    std::optional<platform::Currency> abatimento;
    std::optional<QString> tipoDesconto;
    bool emissaoConferida = false;
    std::optional<QVariant> idContaCorrenteEntidade;
};

struct Resultado {
    Correcoes correcoes;
    std::optional<Recusa> recusa;
};

Resultado Valida(platform::db::Database &db, const Entrada &entrada);

// The days back a manual title may be dated ("p$dias_emissao_titulo_avulso"; 0 when unset).
int DiasEmissaoTituloAvulso(platform::db::Database &db);
// The rebate a title's occurrences grant: their complements summed as the plant types them
// ("12,50" counts 12.50); 0 without such occurrences.
platform::Currency Abatimento(platform::db::Database &db, qint64 sequencial);
// Whether a company is one the connection's login may see.
bool EmpresaPermitida(platform::db::Database &db, const QVariant &empresa);

// The statements (for the list's components and the statement check).
QString SqlOcorrencias();
QString SqlValidaEmpresa();

} // namespace valida_titulo_pagar
