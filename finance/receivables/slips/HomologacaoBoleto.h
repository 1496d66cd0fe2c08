#pragma once
// The homologation of the slip configuration of a (collection type, bank account) pair, checked
// for each title whose slip a title screen generates (GeracaoBoleto.h). While the pair is in
// homologation (HOMOLOGADO null or 0) each slip stores a snapshot of the configuration, the key:
// 58 values joined with "|", scrambled (CodificaTexto), with its date, database user, layout
// version and a history row; once homologated, each slip compares its configuration with the
// snapshot and every value that changed becomes a divergence row of the connection
// (ZORVA_FIN.DIVERGENCIA_HOMOLOGACAO_BOLETO, a work table: each workstation sees and empties only
// its own rows), which the engine refuses the slip on and the divergence report prints.
//
// Runs in the caller's transaction (the engine's unit of work for the title) and never commits;
// the pair's row is read under its lock. The boxes it asks for are returned, for the caller to
// show once the title's unit of work is over.
#include "RegrasBoleto.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace platform::db {
class Database;
}

namespace homologacao_boleto {

// The pair being checked, loaded from its ZORVA_FIN.HOMOLOGACAO_BOLETO row.
struct THomologacaoBoleto {
    qint64 Id_homologacao_boleto = 0; // 0: no row
    QVariant Homologado;
    QString Chave_boleto;
    QString Data_chave_boleto, Usuario_chave_boleto, Versao_chave_boleto, Descricao_conta;
    qint64 Sequencial_titulo_receber = 0, Id_especie_cobranca = 0, sequencial_conta_corrente = 0;
    void Limpa() { *this = THomologacaoBoleto(); }
};
// The pair of the check under way: cleared before and after every check, also when a step
// fails; made at its first use and released when the library unloads.
THomologacaoBoleto &HomologacaoAtual();

// What the check reads of the engine for the current title.
struct Entrada {
    regras_boleto::Registro titulo;     // the current row of the slip query (empty: no current row)
    regras_boleto::Registro financeiro; // Q_ParametrosFinanceiro
    regras_boleto::Registro parametros; // Q_Parametros
    QString observacaoBoleto, postoAgencia;
    QString dadosAgenciaBoleto; // six values joined with "|"
};

// A message box the check asks for (warning icon).
struct Aviso {
    QString texto, titulo;
    bool operator==(const Aviso &o) const { return texto == o.texto && titulo == o.titulo; }
};

inline constexpr char16_t kTextoEmHomologacao[] = u"ATENÇÃO! Conta Corrente em Homologação!";
inline constexpr char16_t kTituloAdvertencia[] = u".:: Advertência ::.";
inline constexpr char16_t kTextoQuantidade[] =
    u"Houve Alteração na quantidade de registro que compõem a chave de homologação!";
inline constexpr char16_t kTituloErro[] = u".:: Erro ::.";
inline constexpr char16_t kCampoQuantidade[] = u"ALTERAÇÃO NA QUANTIDADE DE REGISTRO QUE COMPÕEM A CHAVE";

// The check of the title: empties the connection's divergences, then stores the snapshot of a
// pair in homologation or compares a homologated pair's with the configuration. A pair without a
// row is never checked.
QList<Aviso> ValidarHomologacaoBoleto(platform::db::Database &db, const Entrada &e);
// Whether the connection's last check left divergences.
bool ExisteDivergenciaHomologacao(platform::db::Database &db);

// The connection's divergence rows, read before the title's unit of work is undone and written
// back after it, so that the refused title's divergences stay for the report.
struct Divergencia {
    QVariant conta, especie, titulo;
    QString campo, antigo, novo;
};
QList<Divergencia> DivergenciasDaConexao(platform::db::Database &db);
void RegravaDivergencias(platform::db::Database &db, const QList<Divergencia> &divergencias);

// The inner steps, by their names.
// The key of layout version 1: the 58 values in their order, a null one empty, joined with "|".
QString MontarChaveHomologacao(const Entrada &e);
// The labels of the 58 parts, in key order.
const QStringList &RotulosChave();
void CompararChaveHomologacao(platform::db::Database &db, const QString &chave, QList<Aviso> &avisos);
void GravarChaveHomologacao(platform::db::Database &db, const QString &chaveCodificada);
void GravarDivergenciaHomologacao(platform::db::Database &db, const QString &campo, const QString &antigo,
                                  const QString &novo);

} // namespace homologacao_boleto
