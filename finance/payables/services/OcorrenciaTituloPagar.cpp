/*
 * Reads the types of occurrence recorded on payable titles, works out the complement field a type
 * calls for, and decides whether a recorded occurrence may be deleted. LeTipo loads the type,
 * ComplementoDoTipo turns it into the field's mask, text and enabled state, and ComplementoGravado
 * turns what was typed into the text to store. The three Verifica functions each give a reason to
 * refuse a deletion or nothing, and Mensagem words that reason for the user.
 * VerificaAntesDeExcluir also locks the title, so it belongs in the transaction that then deletes.
 */
#include "OcorrenciaTituloPagar.h"

#include "core/TextConstant.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"

using namespace platform::db;

namespace ocorrencia_titulo_pagar {

namespace {

// The user's permission is a column here, not a condition, so a forbidden type is still found and
// can be told apart from a missing one.
constexpr platform::TextConstant kTipo = uR"SQL(SELECT /*PRG #4045*/ o.tipo_complemento, o.descricao,
       o.campo_modificacao, o.complemento, o.atualiza_titulo,
       zorva_fin.pkg_ocorrencia_pagar__permissao_usuario(o.id_ocorrencia_pagar) AS permissao_usuario
  FROM zorva_fin.ocorrencia_pagar o
 WHERE o.id_ocorrencia_pagar = CAST(:ID_OCORRENCIA_PAGAR AS numeric))SQL";
// Unlike kTipo, this leaves out the types the user may not use. The description is upper-cased
// before the match, so the search pattern must come in capitals.
constexpr platform::TextConstant kPesquisaTipos = uR"SQL(SELECT /*PRG #4045*/ o.descricao AS "Descrição",
       o.id_ocorrencia_pagar AS "Código"
  FROM zorva_fin.ocorrencia_pagar o
 WHERE upper(o.descricao) LIKE :wordsearch
   AND zorva_fin.pkg_ocorrencia_pagar__permissao_usuario(o.id_ocorrencia_pagar) = 1
 ORDER BY o.descricao)SQL";
// The employee's right and the type's, for the occurrence.
constexpr platform::TextConstant kDireitos = uR"SQL(SELECT /*PRG #4045*/
       (SELECT max(f.permite_excluir_ocorrencia) FROM zorva_rh.funcionario f
         WHERE upper(trim(f.username)) = upper(trim(CAST(session_user AS text)))) AS permite_excluir_ocorrencia,
       zorva_fin.pkg_ocorrencia_pagar__permissao_usuario(h.id_ocorrencia_pagar) AS permissao_usuario
  FROM zorva_fin.historico_ocorrencia h
 WHERE h.id_historico_ocorrencia = :ID_HISTORICO_OCORRENCIA)SQL";
constexpr platform::TextConstant kLogistica = uR"SQL(SELECT /*PRG #4045*/ l.id_ocorrencia_logistica
  FROM zorva_fin.ocorrencia_logistica l
 WHERE l.id_historico_ocorrencia = :ID_HISTORICO_OCORRENCIA
   AND l.id_ocorrencia_logistica > 0)SQL";
// The title of the occurrence, locked: title-updating occurrences of one title are added and
// deleted one clerk at a time (the database's trigger locks the same row as it applies one).
constexpr platform::TextConstant kTravaTitulo = uR"SQL(SELECT /*PRG #4045*/ t.sequencial_titulo_pagar
  FROM zorva_fin.titulo_pagar t
 WHERE t.sequencial_titulo_pagar = (SELECT h.sequencial_titulo_pagar FROM zorva_fin.historico_ocorrencia h
                                     WHERE h.id_historico_ocorrencia = :ID_HISTORICO_OCORRENCIA)
   FOR UPDATE)SQL";
// The occurrence and whether a title-updating occurrence of its title came after it: a later
// DATA_CRIACAO, or the same second and a later key (two recorded within one second still go
// newest first).
constexpr platform::TextConstant kOcorrencia = uR"SQL(SELECT /*PRG #4045*/ h.sequencial_nota_entrada, h.origem,
       h.observacao, coalesce(o.atualiza_titulo, 0) AS atualiza_titulo,
       CASE WHEN EXISTS (SELECT 1
                           FROM zorva_fin.historico_ocorrencia x
                           JOIN zorva_fin.ocorrencia_pagar y ON y.id_ocorrencia_pagar = x.id_ocorrencia_pagar
                          WHERE x.sequencial_titulo_pagar = h.sequencial_titulo_pagar
                            AND y.atualiza_titulo = 1
                            AND (coalesce(x.data_criacao, '-infinity'), x.id_historico_ocorrencia)
                                > (coalesce(h.data_criacao, '-infinity'), h.id_historico_ocorrencia))
            THEN 1 ELSE 0 END AS ha_posterior
  FROM zorva_fin.historico_ocorrencia h
  LEFT JOIN zorva_fin.ocorrencia_pagar o ON o.id_ocorrencia_pagar = h.id_ocorrencia_pagar
 WHERE h.id_historico_ocorrencia = :ID_HISTORICO_OCORRENCIA)SQL";

ZORVA_SQL_UNIT({"kTipo", kTipo}, {"kPesquisaTipos", kPesquisaTipos}, {"kDireitos", kDireitos},
               {"kLogistica", kLogistica}, {"kTravaTitulo", kTravaTitulo}, {"kOcorrencia", kOcorrencia});

} // namespace

Tipo LeTipo(Database &db, const QVariant &idOcorrenciaPagar)
{
    Tipo t;
    const QString codigo = idOcorrenciaPagar.toString().trimmed();
    bool numerico = false;
    codigo.toLongLong(&numerico);
    // Empty text, letters, a decimal such as "12.5" or a number beyond 64 bits stops here, since
    // the numeric cast in kTipo would fail on some of them. The caller gets the same untouched
    // Tipo as for a code that is not in the table.
    if (!numerico)
        return t;
    const Row r = selectRow(db, kTipo, {{"ID_OCORRENCIA_PAGAR", codigo}});
    if (!r)
        return t;
    t.existe = true;
    t.descricao = r["DESCRICAO"].asString();
    t.tipoComplemento = r["TIPO_COMPLEMENTO"].asString().trimmed();
    t.campoModificacao = r["CAMPO_MODIFICACAO"].asString().trimmed();
    t.comComplemento = r["COMPLEMENTO"].asInteger() == 1;
    t.permitido = r["PERMISSAO_USUARIO"].asInteger() != 0;
    t.atualizaTitulo = r["ATUALIZA_TITULO"].asInteger() == 1;
    return t;
}

// The complement letter picks the mask, and for "C" the modification letter then picks the
// starting text: "U" gives the title's number, "R" its number at the bank, "G" a fixed "." that
// cannot be edited. Letters not tested here leave the Complemento at its defaults.
Complemento ComplementoDoTipo(const Tipo &t, const QString &numeroTitulo, const QString &numeroTituloBanco)
{
    Complemento c;
    if (!t.comComplemento) {
        c.campo = QStringLiteral(".");
        c.habilitado = false;
        return c;
    }
    if (t.tipoComplemento == QLatin1String("D")) {
        c.mascara = Complemento::Mascara::Data;
    } else if (t.tipoComplemento == QLatin1String("C")) {
        c.mascara = Complemento::Mascara::Nenhuma;
        if (t.campoModificacao == QLatin1String("U")) {
            c.texto = numeroTitulo;
        } else if (t.campoModificacao == QLatin1String("R")) {
            c.texto = numeroTituloBanco;
        } else if (t.campoModificacao == QLatin1String("G")) {
            c.texto = QStringLiteral(".");
            c.habilitado = false;
        }
    } else if (t.tipoComplemento == QLatin1String("V")) {
        // The "." goes to campo here, as for a type without complement, whereas "C" with "G" puts
        // it in texto.
        c.campo = QStringLiteral(".");
        c.habilitado = false;
    }
    return c;
}

QString ComplementoGravado(const QString &textoDigitado, bool mascaraData)
{
    if (!mascaraData)
        return textoDigitado;
    // A date loses its separators: "31/12/2030" is stored as "31122030", and a mask left blank
    // gives an empty string.
    QString digitos;
    for (const QChar ch : textoDigitado)
        if (ch.isDigit())
            digitos += ch;
    return digitos;
}

QString Mensagem(const RecusaExclusao &r, const QString &usuario)
{
    switch (r.motivo) {
    case RecusaExclusao::Motivo::SemDireitoFuncionario:
        return QStringLiteral("Usuário não possui permissão para excluir a Ocorrência !");
    case RecusaExclusao::Motivo::TipoNaoPermitido:
        return QStringLiteral("Operação não permitida! Usuário: \"") + usuario +
               QStringLiteral("\", não tem permissão na Ocorrência à pagar.  Por favor, verifique!");
    case RecusaExclusao::Motivo::Logistica:
        return QStringLiteral("Operação não permitida! A Ocorrência pertence a Ocorrência de Logística (") +
               QString::number(r.ocorrenciaLogistica) +
               QStringLiteral("). Por favor, efetue a exclusão pela tela de Ocorrência de Logística.");
    case RecusaExclusao::Motivo::VencimentoFixo:
        return QStringLiteral("Operação não Permitida. A Ocorrência foi gerada automaticamente conforme Regra de "
                              "Vencimento em dias Fixo. Por favor verifique.");
    case RecusaExclusao::Motivo::ForaDeOrdem:
        return QStringLiteral("Exclusão Não Permitida! As instruções que estão configuradas para atualizar dados do "
                              "titulo devem ser excluídas de acordo com a ordem de criação das mesmas, a última "
                              "criada deverá ser a primeira a ser excluída.");
    }
    return {};
}

// The employee's own right is tested before the type's permission, so a user lacking both gets the
// first refusal. Where several employee rows match the session user, the greatest value counts. An
// occurrence that is not found is refused as a missing right.
std::optional<RecusaExclusao> VerificaDireitos(Database &db, qint64 idHistoricoOcorrencia)
{
    const Row r = selectRow(db, kDireitos, {{"ID_HISTORICO_OCORRENCIA", idHistoricoOcorrencia}});
    if (!r || r["PERMITE_EXCLUIR_OCORRENCIA"].asInteger() != 1)
        return RecusaExclusao{RecusaExclusao::Motivo::SemDireitoFuncionario};
    if (r["PERMISSAO_USUARIO"].asInteger() == 0)
        return RecusaExclusao{RecusaExclusao::Motivo::TipoNaoPermitido};
    return std::nullopt;
}

std::optional<RecusaExclusao> VerificaLogistica(Database &db, qint64 idHistoricoOcorrencia)
{
    const QVariant logistica = selectValue(db, kLogistica, {{"ID_HISTORICO_OCORRENCIA", idHistoricoOcorrencia}});
    if (logistica.isNull())
        return std::nullopt;
    return RecusaExclusao{RecusaExclusao::Motivo::Logistica, logistica.toLongLong()};
}

std::optional<RecusaExclusao> VerificaAntesDeExcluir(Database &db, qint64 idHistoricoOcorrencia)
{
    // The lock must come first and in its own statement: under read committed, the next query then
    // sees what a clerk who held the row has committed. It lasts until the transaction ends, so
    // the deletion has to follow in the same one.
    selectValue(db, kTravaTitulo, {{"ID_HISTORICO_OCORRENCIA", idHistoricoOcorrencia}});
    const Row r = selectRow(db, kOcorrencia, {{"ID_HISTORICO_OCORRENCIA", idHistoricoOcorrencia}});
    if (!r)
        return std::nullopt;
    // All three signs are needed together: an entry invoice, origin "A" and a note that starts
    // with "(CVF)".
    if (!r["SEQUENCIAL_NOTA_ENTRADA"].isNull() && r["ORIGEM"].asString().trimmed() == QLatin1String("A") &&
        r["OBSERVACAO"].asString().startsWith(QLatin1String("(CVF)")))
        return RecusaExclusao{RecusaExclusao::Motivo::VencimentoFixo};
    // Only title-updating types are bound to the order. With updating occurrences 10 and 12
    // created in that order on one title, 10 is refused until 12 is gone, while a non-updating 11
    // between them is not held back by this rule.
    if (r["ATUALIZA_TITULO"].asInteger() == 1 && r["HA_POSTERIOR"].asInteger() == 1)
        return RecusaExclusao{RecusaExclusao::Motivo::ForaDeOrdem};
    return std::nullopt;
}

QString SqlPesquisaTipos()
{
    return kPesquisaTipos;
}

} // namespace ocorrencia_titulo_pagar
