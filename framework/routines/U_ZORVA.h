#pragma once
// Database helper routines every window calls: single values, sequence numbers, the server's
// clock, the session's company, key lists for IN clauses, optional SQL blocks, the audit log.
#include "core/Decimal.h"
#include "core/Id.h"
#include "db/Params.h"
#include "db/Query.h"

#include <QDateTime>
#include <QStringList>
#include <QVariant>
#include <memory>

// The library's connection (alias "Data_Base"), on which windows open their transactions and
// call the services.
platform::db::Database &BaseDados();

// The password of the application role, a setting of the library (never shown or logged).
QString senhaRoleAplicacao();
// Enables the application role, the session formats and the company on a connection that a
// library opened by itself (the data module's own connection, the integration client's).
void preparaSessao(platform::db::Database &db, platform::Id empresa);

// On while any browse window of the library has been created; the audit log is written only then.
extern bool LogAuditoriaHabilitado;

// The local clock (the plant's wall clock) for what the routines stamp; the library points it at
// its UI seam's clock when it loads, so that tests script it. Until then, the machine's clock.
QDateTime RelogioLocal();
void DefineRelogioLocal(QDateTime (*relogio)());

QString UsuarioBanco();
int CodigoUsuarioBanco();
QVariant EmpresaAtual();
QDateTime DataHoraServidor();
QString NomeInstalacao();
QString NomeEmpresa(platform::Id codigoEmpresa);
QString RamoAtividadeEmpresa(platform::Id codigoEmpresa);
QString MensagemErroPacote(const QString &mensagem);
bool PermissaoAcao(const QString &acao, const QString &nomeForm);

// Table, column and key column are names of the database (checked as such); the key value is
// bound, never written into the text. `condicao` is a condition written by the caller's code.
QVariant BuscaValor(const QString &tabela, const QString &coluna, const QString &colunaChave,
                    const QVariant &valorChave, const QString &condicao = {});
std::unique_ptr<platform::db::Params> BuscaRegistro(const QString &tabela, const QString &colunas,
                                                    const QString &colunaChave, const QVariant &valorChave,
                                                    const QString &condicao = {});
QVariant LeConfiguracao(const QString &coluna);
// The read LeConfiguracao sends, for a routine that sends its reads ahead (Database::readAhead).
platform::db::Database::Statement LeituraConfiguracao(const QString &coluna);
// An amount in words in the currency of an index (1: the real, "real"/"reais"/"centavo"/
// "centavos"), as the database writes it (zorva.extenso): the one source of the printouts' amounts
// in words. Empty for an amount the database gives none for.
QString ValorPorExtenso(const platform::Decimal &valor, int indice = 1);
// The same in the words given (the amount-in-words component, U_Extenso.h): with no unit words a
// plain whole number, with no fraction words whole units.
struct PalavrasExtenso {
    QString singular, plural, fracaoSingular, fracaoPlural;
};
QString ValorPorExtensoNasPalavras(platform::db::Database &db, const platform::Decimal &valor,
                                   const PalavrasExtenso &palavras);
platform::Id ProximoSequencial(const QString &nomeSequencia);
// The next number of a series (invoice, title, lot, slip...), never the same for two sessions
// (zorva.proximo_numero). `serie` names what is numbered; `chave` is the key the series runs
// by (company, species, series... as text); `maiorGravado` is the greatest number stored for
// that key (null when none), so the numbers continue after the stored ones. Take it inside the
// action's transaction (platform::db::Transaction): the series stays locked until the action
// ends, and an action that rolls back gives its number back. `quantidade` consecutive numbers
// are taken at once; the first is returned.
qint64 ProximoNumero(const QString &serie, const QStringList &chave, const QVariant &maiorGravado, int quantidade = 1);

void LimpaClausulaIn(int chave);
void GravaClausulaIn(int chave, const QVariant &valor);

void AtivaBlocoSQL(platform::db::Query &query, const QStringList &nomes, bool ativar);
// Puts `operador` in place of the comparison in front of the parameter on each line of the block
// `bloco` (switched on): the placeholder "==" of the text as designed, or whichever operator an
// earlier opening left there.
void AplicaOperadorBloco(platform::db::Query &query, const QString &bloco, const QString &operador);
void SubstituiNoSQL(platform::db::Query &query, const QString &antigo, const QString &novo);
// The state blocks a title list switches for its boxes "Abertos", "Liquidados" and "Vencidos"
// ("S" or "N" each): A open, B not yet due, C due before today, D settled, F not yet due or
// settled; none for all three or none of them (or any other text).
QStringList BlocosDosEstados(const QString &aberto, const QString &liquidado, const QString &vencido);
platform::db::Query *AbreConsulta(platform::db::Query *&consulta, const QString &sql);
bool RegistroAlterado(const platform::db::Dataset *query);

void GravaLogAuditoria(const QString &log, const QString &acao, const QString &nomeForm);

// A name of the database ("COLUNA", "SCHEMA.TABELA": letters, digits, "_" and "$", not a
// reserved word), returned quoted in lower case ("\"schema\".\"tabela\""); raises when the text
// is anything else.
QString NomeBanco(const QString &nome, bool permiteSchema = true);
