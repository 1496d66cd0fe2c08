/*
 * Composes the settlement e-mail and puts it in the notification tables. LeModelo reads the
 * template, Compoe fills it and gives either the finished text or a reason to refuse, and
 * Enfileira inserts the notification first and its attachments after. Compoe does not touch the
 * database, so a refusal comes before anything is written.
 */
#include "NotificacaoAcerto.h"

#include "U_FuncoesTexto.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"

namespace notificacao_acerto {
namespace {

// Of several texts for the process, the one with the lowest id_auto_texto is used. The join is an
// inner one, so a process without a text gives no row and LeModelo returns nullopt.
constexpr platform::TextConstant kParametrosEmail = uR"SQL(SELECT /*PRG# 3362*/ p.remetente_default AS email_remetente,
       p.id_processo_notificacao, t.assunto, t.nome, t.mensagem
  FROM zorva.processo_notificacao p
  JOIN zorva.auto_texto t ON t.id_processo_notificacao = p.id_processo_notificacao
 WHERE p.id_processo_notificacao = 8
 ORDER BY t.id_auto_texto
 LIMIT 1)SQL";

// RETURNING gives back the id taken from the sequence in the same statement; Enfileira needs it to
// link the attachments.
constexpr platform::TextConstant kInsereNotificacao = uR"SQL(INSERT /*PRG# 3362*/ INTO zorva.notificacao
  (id_notificacao, id_processo_notificacao, data_criacao, usuario_criacao, tipo, remetente, destinatario, assunto,
   mensagem, enviado, tabela, chave, codigo_empresa)
VALUES (nextval('zorva.sq_notificacao'), :ID_PROCESSO_NOTIFICACAO, CAST(localtimestamp AS date), trim(session_user),
        'E', :REMETENTE, :DESTINATARIO, :ASSUNTO, :MENSAGEM, 0, 'ZORVA_PEC.LOTE_ABATE', '0', :CODIGO_EMPRESA)
RETURNING id_notificacao)SQL";

constexpr platform::TextConstant kInsereAnexo = uR"SQL(INSERT /*PRG# 3362*/ INTO zorva.notificacao_anexo
  (id_notificacao_anexo, id_notificacao, anexo, nome_arquivo)
VALUES (nextval('zorva.sq_notificacao_anexo'), :ID_NOTIFICACAO, :ANEXO, :NOME_ARQUIVO))SQL";

// Works on its own copy of the text, so the template stays intact and can be filled again.
QString Preenche(QString texto, const ValoresRelatorio &v)
{
    texto = SubstituiTexto(texto, QStringLiteral("<DATA_ABATE>"), v.dataAbate);
    texto = SubstituiTexto(texto, QStringLiteral("<NOME_FANTASIA_EMPRESA>"), v.nomeFantasiaEmpresa);
    texto = SubstituiTexto(texto, QStringLiteral("<CIDADE_EMPRESA>"), v.cidadeEmpresa);
    return SubstituiTexto(texto, QStringLiteral("<UF_EMPRESA>"), v.ufEmpresa);
}

} // namespace

QString SqlParametrosEmail()
{
    return kParametrosEmail;
}

std::optional<Modelo> LeModelo(platform::db::Database &db)
{
    const platform::db::Row r = platform::db::selectRow(db, kParametrosEmail);
    if (!r)
        return std::nullopt;
    return Modelo{r[QStringLiteral("ID_PROCESSO_NOTIFICACAO")].asInteger(),
                  r[QStringLiteral("EMAIL_REMETENTE")].asString(), r[QStringLiteral("ASSUNTO")].asString(),
                  r[QStringLiteral("NOME")].asString(), r[QStringLiteral("MENSAGEM")].asString()};
}

std::variant<Composta, Recusa> Compoe(const Modelo &modelo, const ValoresRelatorio &v)
{
    Composta c;
    c.assunto = Preenche(modelo.assunto, v);
    // The rancher's name is filled in only here, in the body; a <NOME_PECUARISTA> in the subject
    // stays as written.
    c.mensagem = Preenche(SubstituiTexto(modelo.mensagem, QStringLiteral("<NOME_PECUARISTA>"), v.pecuarista), v);
    c.remetente = modelo.remetente.isEmpty() ? v.emailComprador : modelo.remetente;
    // The sender is checked first, so when both addresses are missing the refusal is SemRemetente.
    if (c.remetente.isEmpty())
        return Recusa::SemRemetente;
    c.destinatario = v.emailPecuarista;
    if (c.destinatario.isEmpty())
        return Recusa::SemDestinatario;
    return c;
}

qint64 Enfileira(platform::db::Database &db, const Notificacao &n)
{
    const qint64 id = platform::db::selectValue(db, kInsereNotificacao,
                                                {{"ID_PROCESSO_NOTIFICACAO", n.idProcesso},
                                                 {"REMETENTE", n.texto.remetente},
                                                 {"DESTINATARIO", n.texto.destinatario},
                                                 {"ASSUNTO", n.texto.assunto},
                                                 {"MENSAGEM", n.texto.mensagem},
                                                 {"CODIGO_EMPRESA", n.codigoEmpresa}})
                          .toLongLong();
    // Each file becomes a row tied to the id just obtained, so the notification row has to exist
    // first. With no attachments the notification stands alone.
    for (const Anexo &a : n.anexos)
        platform::db::executeSql(db, kInsereAnexo,
                                 {{"ID_NOTIFICACAO", id}, {"ANEXO", a.conteudo}, {"NOME_ARQUIVO", a.nomeArquivo}});
    return id;
}

} // namespace notificacao_acerto

ZORVA_SQL_UNIT({"kParametrosEmail", notificacao_acerto::kParametrosEmail},
               {"kInsereNotificacao", notificacao_acerto::kInsereNotificacao},
               {"kInsereAnexo", notificacao_acerto::kInsereAnexo});
