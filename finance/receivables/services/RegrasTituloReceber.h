#pragma once
// The rules a receivable title passes before it is stored, on plain values the list's row holds:
// the values derived from its codes (manual flag, species key, description, collection type), the
// ledger account's group, the accounting account and its cost object, the supplier advance it
// reimburses, the parties' entities, the emission window of a manual title and the approval's
// user and date. Each refusal carries the clerk's text and how it is shown.
//
// Run in the save's transaction. The reimbursement limit locks the advance's row before it sums
// what was paid and reimbursed, so two clerks reimbursing one advance at once never exceed it
// together; the other checks read rows that the save does not change.
//
// The checks are split where the title's bank account is checked by the editor between them
// (Antes: the derived values to the collection type; Depois: the advance to the approval).
#include "core/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>
#include <variant>

namespace platform::db {
class Database;
}

namespace regras_titulo_receber {

struct Titulo {
    qint64 chave = 0;
    bool insercao = false;
    QString origem;
    int empresa = 0;
    QString codigoEspecie;
    qint64 cliente = 0;         // 0: none
    QString razaoSocialCliente; // as the row shows it (the party counts only with a name)
    qint64 emitente = 0;
    QString nomeEmitente;
    qint64 agente = 0;
    QString razaoSocialAgente;
    qint64 empenho = 0;     // 0: none
    qint64 objetoCusto = 0; // 0: none
    qint64 especieCobranca = 0;
    platform::Decimal valor;
    QDate emissao;
    QString usuarioAprova, usuarioCriacao;
    QDateTime dataAprova, dataCriacao;
};

struct Contexto {
    bool faturamentoNotaSaidaAberto = false; // the billing detail of an outgoing note exists
    qint64 adiantamentoFornecedor = 0;       // the advance the caller set (0: none)
    bool telaAdiantamentoFornecedor = false; // made by the supplier-advance window
    QDate hoje;                              // the workstation's day
};

enum class Aviso { Informacao, Erro, Atencao };

struct Recusa {
    QString texto;
    Aviso aviso = Aviso::Erro;
    QString titulo; // the box's title when it has one of its own
};

// Steps 1 to 8.
struct Derivados {
    int manual = 0;                      // set on insertion only
    std::optional<qint64> especieTitulo; // the species' key (none when the code names none)
    QString descricaoTitulo;
    QString tipoCobranca;
    int planoContasUnificado = 0;
    bool limpaObjetoCusto = false; // the account keeps no cost centre
};
std::variant<Derivados, Recusa> Antes(platform::db::Database &db, const Titulo &t, const Contexto &c);

// Steps 10 to 13.
struct Finais {
    qint64 adiantamentoFornecedor = 0; // the advance the title reimburses (the caller's else)
    bool emissaoConferida = false;     // the emission date was checked: its field locks
    QString usuarioAprova;
    QDateTime dataAprova;
};
std::variant<Finais, Recusa> Depois(platform::db::Database &db, const Titulo &t, const Contexto &c);

// The emission window of manual titles in days (0: none).
int DiasEmissaoTituloAvulso(platform::db::Database &db);
// Whether the emission date is typed and checked: a new title of origin "D..." with a window.
bool HabilitaDataEmissao(bool insercao, const QString &origem, int dias);
// The amount rounded to cents, ties to even.
platform::Decimal Round2(const platform::Decimal &v);

} // namespace regras_titulo_receber
