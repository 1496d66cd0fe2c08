/*
 * Moves a title between being edited and waiting for approval, and stores the PDF that goes with
 * it. MudaSituacao locks the title's row, reads it, refuses on the first rule that fails and
 * otherwise writes the new state, so its checks and its update see the same row. GravaDocumento is
 * a separate step that overwrites the title's attachment or creates it. Both work on the Database
 * passed in, and a refusal comes back as a value that TextoRecusa turns into the message for the
 * user.
 */
#include "AprovacaoTituloReceber.h"

#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"

using platform::db::Database;

namespace aprovacao_titulo_receber {

namespace {

// The title's row lock, in a statement of its own.
constexpr platform::TextConstant kTrava = uR"SQL(SELECT /*PRG #4050*/ t.sequencial_titulo_receber
  FROM zorva_fin.titulo_receber t
 WHERE t.sequencial_titulo_receber = :SEQUENCIAL_TITULO_RECEBER
   FOR UPDATE)SQL";
// What the checks read, after the lock.
constexpr platform::TextConstant kLeTitulo = uR"SQL(SELECT /*PRG #4050*/ t.data_baixa, t.situacao_aprovacao
  FROM zorva_fin.titulo_receber t
 WHERE t.sequencial_titulo_receber = :SEQUENCIAL_TITULO_RECEBER)SQL";
constexpr platform::TextConstant kMudaSituacao = uR"SQL(UPDATE /*PRG #4050*/ ZORVA_FIN.TITULO_RECEBER T
   SET SITUACAO_APROVACAO = :SITUACAO_APROVACAO,
       DATA_APROVACAO = CAST(:DATA_APROVACAO AS timestamp),
       USUARIO_APROVACAO = :USUARIO_APROVACAO
 WHERE T.SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER)SQL";
// Shares its three parameter names with kInsereAnexo, so gravaAnexo can bind either statement.
constexpr platform::TextConstant kAtualizaAnexo = uR"SQL(UPDATE /*PRG #4050*/ ZORVA_FIN.TITULO_RECEBER_ANEXO
   SET NOME_RELATORIO = :NOME_RELATORIO,
       RELATORIO_APROVACAO = :RELATORIO_APROVACAO
 WHERE SEQUENCIAL_TITULO_RECEBER = :CHAVE)SQL";
constexpr platform::TextConstant kInsereAnexo = uR"SQL(INSERT /*PRG #4050*/ INTO ZORVA_FIN.TITULO_RECEBER_ANEXO
       (ID_TITULO_RECEBER_ANEXO, SEQUENCIAL_TITULO_RECEBER, NOME_RELATORIO, RELATORIO_APROVACAO)
VALUES (nextval('zorva_fin.sq_titulo_receber_anexo'), :CHAVE, :NOME_RELATORIO, :RELATORIO_APROVACAO))SQL";

ZORVA_SQL_UNIT({"kTrava", kTrava}, {"kLeTitulo", kLeTitulo}, {"kMudaSituacao", kMudaSituacao},
               {"kAtualizaAnexo", kAtualizaAnexo}, {"kInsereAnexo", kInsereAnexo});

int gravaAnexo(Database &db, const QString &sql, platform::Id titulo, const QString &nome, const QByteArray &pdf)
{
    platform::db::Query q(nullptr, db);
    q.setSql(sql);
    q.paramByName(QStringLiteral("CHAVE")).setAsInteger(titulo);
    q.paramByName(QStringLiteral("NOME_RELATORIO")).setAsString(nome);
    q.paramByName(QStringLiteral("RELATORIO_APROVACAO")).setAsBytes(pdf);
    q.execSQL();
    return q.rowsAffected();
}

} // namespace

// Brings stored and displayed codes to one form before they are compared: a padded small n becomes
// N, and an empty or blank value becomes P.
QString Situacao(const QString &gravada)
{
    const QString s = gravada.trimmed().toUpper();
    return s.isEmpty() ? QStringLiteral("P") : s;
}

std::variant<Resultado, Recusa> MudaSituacao(Database &db, const Entrada &e)
{
    using namespace platform::db;
    if (!rowExists(db, kTrava, {{"SEQUENCIAL_TITULO_RECEBER", e.titulo}}))
        return Recusa::Excluido;
    const Row t = selectRow(db, kLeTitulo, {{"SEQUENCIAL_TITULO_RECEBER", e.titulo}});
    if (!t["DATA_BAIXA"].isNull())
        return Recusa::Baixado;
    const QString gravada = Situacao(t["SITUACAO_APROVACAO"].asString());
    // N is tested before the comparison with the window, so a title that was sent meanwhile is
    // reported as waiting, not as changed by someone else.
    if (gravada == QLatin1String("N"))
        return Recusa::AguardandoAprovacao;
    if (gravada != Situacao(e.situacaoVista))
        return Recusa::SituacaoAlterada;
    // Forward only from "P", backward only from "A" or "R".
    if ((e.direcao == Direcao::Enviar) != (gravada == QLatin1String("P")))
        return Recusa::SituacaoAlterada;
    // Past the checks a title being sent is at P, and one being brought back has a code that is
    // neither P nor N.
    const QString nova = e.direcao == Direcao::Enviar ? QStringLiteral("N") : QStringLiteral("P");
    // The null values clear the earlier decision; the CAST in the statement gives the null date
    // its type.
    executeSql(db, kMudaSituacao,
               {{"SITUACAO_APROVACAO", nova},
                {"DATA_APROVACAO", QVariant()},
                {"USUARIO_APROVACAO", QVariant()},
                {"SEQUENCIAL_TITULO_RECEBER", e.titulo}});
    return Resultado{nova};
}

void GravaDocumento(Database &db, platform::Id titulo, const QString &nome, const QByteArray &pdf)
{
    // The update's row count tells whether an attachment exists, so no separate lookup is needed.
    // Storing again replaces the document.
    if (gravaAnexo(db, kAtualizaAnexo, titulo, nome, pdf) == 0)
        gravaAnexo(db, kInsereAnexo, titulo, nome, pdf);
}

QString TextoRecusa(Recusa r)
{
    switch (r) {
    case Recusa::Baixado: return QStringLiteral("Operação não permitida! O Título já foi baixado.");
    case Recusa::AguardandoAprovacao:
        return QStringLiteral("Existem Solicitações Pendentes de Aprovação para este Título! Aguarde passar pelo "
                              "processo de Aprovação para Reabrir e realizar novas alterações!.");
    case Recusa::SituacaoAlterada:
        return QStringLiteral("A situação de aprovação deste Título foi alterada por outro usuário. Feche o título "
                              "e abra-o novamente para ver a situação atual.");
    case Recusa::Excluido: return QStringLiteral("O Título não existe mais: foi excluído por outro usuário.");
    }
    // Reached only by a value outside the enum, as each refusal returns above.
    return {};
}

} // namespace aprovacao_titulo_receber
