#include "U_ZORVA.h"

#include "core/Errors.h"
#include "core/TextConstant.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"
#include "db/Transaction.h"

#include <QRegularExpression>
#include <QSet>
#include <cmath>
#include <libpq-fe.h>

using platform::Exception;
using platform::db::executeSql;
using platform::db::Query;
using platform::db::selectRow;
using platform::db::selectValue;

bool LogAuditoriaHabilitado = false;

namespace {

constexpr platform::TextConstant kUsuario = u"select upper(session_user::text) as \"USER\"";
constexpr platform::TextConstant kCodigoUsuario =
    u"select oid::integer as \"CODIGO_USER\" from pg_roles where rolname = session_user";
constexpr platform::TextConstant kEmpresaAtual = u"select ZORVA.PKG_ZORVA__Get_Empresa() EMPRESA";
// The wall clock of the server, to the second (not the start of the current transaction).
constexpr platform::TextConstant kDataHoraServidor =
    u"SELECT date_trunc('second', clock_timestamp())::timestamp AS \"Data\"";
constexpr platform::TextConstant kNomeInstalacao = u"select UPPER(min(name)) NAME from ZORVA.parameters";
constexpr platform::TextConstant kNomeEmpresa =
    u"select RAZAO_SOCIAL NOME from ZORVA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa";
constexpr platform::TextConstant kRamoAtividade = u"SELECT RAMO_ATIVIDADE FROM ZORVA_FIS.EMPRESA \n"
                                                  u" WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA ";
constexpr platform::TextConstant kMensagemPacote = u"select zorva.pkg_erro__MENSAGEM_PKG(:mensagem) mensagem";
// A column of the installation's configuration row (the column is a checked name).
constexpr platform::TextConstant kConfiguracao = u"SELECT %1 FROM ZORVA.CONFIG_ZORVA";
// An amount in words in the currency of an index.
constexpr platform::TextConstant kValorPorExtenso =
    u"SELECT zorva.extenso(CAST(:VALOR AS numeric), CAST(:INDICE AS integer)) AS extenso";
// An amount in words in the words given (zorva.extenso_palavras); an empty word reaches the
// database as NULL.
constexpr platform::TextConstant kExtensoPalavras = uR"SQL(SELECT zorva.extenso_palavras(CAST(:VALOR AS numeric),
       CAST(:SINGULAR AS text), CAST(:PLURAL AS text), CAST(:FRACAO_SINGULAR AS text),
       CAST(:FRACAO_PLURAL AS text), CAST(:CASAS AS integer)) AS extenso)SQL";
constexpr platform::TextConstant kProximoSequencial = u"SELECT nextval(:nome::regclass) SEQUENCIAL";
// The next numbers of a series; %1 is the key's array of parameters.
constexpr platform::TextConstant kProximoNumero =
    u"SELECT zorva.proximo_numero(:serie, :maior::bigint, :quantidade::integer, VARIADIC %1) NUMERO";
constexpr platform::TextConstant kLimpaClausulaIn = u"DELETE FROM ZORVA.CLAUSULA_IN WHERE CHAVE = :Chave";
// A key of the IN list; %1 is the column of the value's kind.
constexpr platform::TextConstant kGravaClausulaIn =
    u"INSERT INTO ZORVA.CLAUSULA_IN ( CHAVE , \n%1\nVALUES ( :CHAVE , :DADOS )";
constexpr platform::TextConstant kLogAuditoria =
    u"insert into ZORVA.LOG_ZORVA (USUARIO, DATA, FORM, ACTION, OBSERVACAO)\n"
    u"values (upper(session_user::text), date_trunc('second', clock_timestamp())::timestamp, :form, :action, :log)";
// SET ROLE ZORVA_USER IDENTIFIED BY: the database checks the password and sets the role.
constexpr platform::TextConstant kHabilitaPapel = u"select ZORVA.PKG_ZORVA__ENABLE_ROLE(:senha)";
constexpr platform::TextConstant kFormatosSessao = u"CALL ZORVA.SET_NLS_PARAMETERS()";
constexpr platform::TextConstant kDefineEmpresa = u"select ZORVA.PKG_ZORVA__SET_EMPRESA(:empresa)";

// The key of a series as an array of text parameters (:chave1, :chave2, ...).
QString chaveDaSerie(qsizetype partes)
{
    if (partes == 0)
        return QStringLiteral("'{}'::text[]");
    QStringList nomes;
    for (qsizetype i = 0; i < partes; ++i)
        nomes << QStringLiteral(":chave%1").arg(i + 1);
    return QStringLiteral("ARRAY[%1]::text[]").arg(nomes.join(u','));
}

QString sqlConsultaChave(const QString &tabela, const QString &colunas, const QString &colunaChave,
                         const QString &condicao);

} // namespace

ZORVA_SQL_UNIT({"kUsuario", kUsuario}, {"kValorPorExtenso", kValorPorExtenso}, {"kExtensoPalavras", kExtensoPalavras},
               {"kCodigoUsuario", kCodigoUsuario}, {"kEmpresaAtual", kEmpresaAtual},
               {"kDataHoraServidor", kDataHoraServidor}, {"kNomeInstalacao", kNomeInstalacao},
               {"kNomeEmpresa", kNomeEmpresa}, {"kRamoAtividade", kRamoAtividade}, {"kMensagemPacote", kMensagemPacote},
               {"kConfiguracao", [] { return QString(kConfiguracao).arg(QStringLiteral("plano_contas_unificado")); }},
               {"kProximoSequencial", kProximoSequencial},
               {"kProximoNumero(0)", [] { return QString(kProximoNumero).arg(chaveDaSerie(0)); }},
               {"kProximoNumero(3)", [] { return QString(kProximoNumero).arg(chaveDaSerie(3)); }},
               {"kLimpaClausulaIn", kLimpaClausulaIn},
               {"kGravaClausulaIn(NUMERO)", [] { return QString(kGravaClausulaIn).arg(QStringLiteral("NUMERO ) ")); }},
               {"kGravaClausulaIn(DATA)", [] { return QString(kGravaClausulaIn).arg(QStringLiteral("DATA )")); }},
               {"kGravaClausulaIn(CARACTER)",
                [] { return QString(kGravaClausulaIn).arg(QStringLiteral("CARACTER ) ")); }},
               {"kLogAuditoria", kLogAuditoria}, {"kHabilitaPapel", kHabilitaPapel},
               {"kFormatosSessao", kFormatosSessao}, {"kDefineEmpresa", kDefineEmpresa},
               {"sqlConsultaChave", [] {
                    return sqlConsultaChave(QStringLiteral("zorva_fis.empresa"), QStringLiteral("razao_social"),
                                            QStringLiteral("codigo_empresa"), QStringLiteral("uf = 'MS'"));
                }});

namespace {
QDateTime (*g_relogioLocal)() = nullptr;
}

QDateTime RelogioLocal()
{
    return g_relogioLocal ? g_relogioLocal() : platform::wallClock(QDateTime::currentDateTime());
}

void DefineRelogioLocal(QDateTime (*relogio)())
{
    g_relogioLocal = relogio;
}

platform::db::Database &BaseDados()
{
    platform::db::Database *db = platform::db::findDatabase(platform::db::kBaseDaBiblioteca);
    if (!db)
        throw Exception(QStringLiteral("A conexão com o banco de dados não está aberta."));
    return *db;
}

QString NomeBanco(const QString &nome, bool permiteSchema)
{
    // PostgreSQL's reserved key words: never a name, even quoted.
    static const QSet<QString> reservadas = [] {
        const QStringList palavras =
            QStringLiteral("all analyse analyze and any array as asc asymmetric both case cast check collate column "
                           "constraint create current_catalog current_date current_role current_time "
                           "current_timestamp current_user default deferrable desc distinct do else end except false "
                           "fetch for foreign from grant group having in initially intersect into lateral leading "
                           "limit localtime localtimestamp not null offset on only or order placing primary "
                           "references returning select session_user some symmetric table then to trailing true "
                           "union unique user using variadic when where window with")
                .split(u' ');
        return QSet<QString>(palavras.cbegin(), palavras.cend());
    }();
    static const QRegularExpression parte(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
    const QStringList partes = nome.trimmed().split(u'.');
    if (partes.size() > (permiteSchema ? 2 : 1))
        throw Exception(QStringLiteral("Nome inválido: %1").arg(nome));
    QStringList citadas;
    for (const QString &p : partes) {
        // The stand-in's objects have lower-case names, which unquoted names fold to.
        const QString n = p.toLower();
        if (!parte.match(n).hasMatch() || reservadas.contains(n) || n.size() > 63)
            throw Exception(QStringLiteral("Nome inválido: %1").arg(nome));
        citadas << u'"' + n + u'"';
    }
    return citadas.join(u'.');
}

namespace {
// A list of column names ("A, B, C" or "*").
QString listaColunas(const QString &colunas)
{
    if (colunas.trimmed() == QLatin1String("*"))
        return QStringLiteral("*");
    QStringList out;
    for (const QString &c : colunas.split(u','))
        out << NomeBanco(c);
    return out.join(QStringLiteral(", "));
}
} // namespace

QString UsuarioBanco()
{
    // The login of a connection never changes while it lasts: it is read once per connection.
    static struct {
        PGconn *conexao = nullptr;
        int processo = 0;
        QString usuario;
    } lido;
    platform::db::Database &db = BaseDados();
    PGconn *c = db.connected() ? db.handle() : nullptr;
    if (c && c == lido.conexao && PQbackendPID(c) == lido.processo)
        return lido.usuario;
    const QString usuario = selectValue(db, kUsuario).toString();
    if (c)
        lido = {c, PQbackendPID(c), usuario};
    return usuario;
}

int CodigoUsuarioBanco()
{
    return selectValue(BaseDados(), kCodigoUsuario).toInt();
}

QVariant EmpresaAtual()
{
    const QVariant v = selectValue(BaseDados(), kEmpresaAtual);
    // A session set to something that is no company code (a fraction, a huge number) has none.
    const double d = v.toDouble();
    if (v.isNull() || !std::isfinite(d) || d != std::trunc(d) || d < 0 || d > 9999)
        return {};
    return QVariant(int(d));
}

QDateTime DataHoraServidor()
{
    return selectValue(BaseDados(), kDataHoraServidor).toDateTime();
}

QString NomeInstalacao()
{
    return selectValue(BaseDados(), kNomeInstalacao).toString();
}

QString NomeEmpresa(platform::Id codigoEmpresa)
{
    if (codigoEmpresa <= 0)
        return QStringLiteral("<Todas>");
    return selectValue(BaseDados(), kNomeEmpresa, {{"empresa", codigoEmpresa}}).toString().toUpper();
}

QString RamoAtividadeEmpresa(platform::Id codigoEmpresa)
{
    return selectValue(BaseDados(), kRamoAtividade, {{"CODIGO_EMPRESA", codigoEmpresa}}).toString();
}

QString MensagemErroPacote(const QString &mensagem)
{
    const QString texto = selectValue(BaseDados(), kMensagemPacote, {{"mensagem", mensagem}}).toString();
    return texto.trimmed().isEmpty() ? mensagem : texto;
}

bool PermissaoAcao(const QString &, const QString &)
{
    return true;
}

namespace {
// The row of a table by a key column; the table and the columns are checked names.
QString sqlConsultaChave(const QString &tabela, const QString &colunas, const QString &colunaChave,
                         const QString &condicao)
{
    QString sql =
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :1").arg(colunas, NomeBanco(tabela), NomeBanco(colunaChave));
    if (!condicao.isEmpty())
        sql += QStringLiteral("\nAND (") + condicao + QStringLiteral(")");
    return sql;
}
} // namespace

QVariant BuscaValor(const QString &tabela, const QString &coluna, const QString &colunaChave,
                    const QVariant &valorChave, const QString &condicao)
{
    return selectValue(BaseDados(), sqlConsultaChave(tabela, NomeBanco(coluna), colunaChave, condicao),
                       {{"1", platform::db::variantToText(valorChave)}});
}

std::unique_ptr<platform::db::Params> BuscaRegistro(const QString &tabela, const QString &colunas,
                                                    const QString &colunaChave, const QVariant &valorChave,
                                                    const QString &condicao)
{
    const std::unique_ptr<Query> q = platform::db::selectRows(
        BaseDados(), sqlConsultaChave(tabela, listaColunas(colunas), colunaChave, condicao), {{"1", valorChave}});
    if (q->isEmpty())
        return nullptr;
    auto out = std::make_unique<platform::db::Params>();
    QStringList names;
    for (const platform::db::Field *f : q->fields())
        names << f->fieldName().toUpper();
    out->rebuild(names);
    for (int i = 0; i < q->fieldCount(); ++i) {
        platform::db::Param *p = out->at(i);
        p->setDataType(q->fields()[i]->dataType());
        p->setValue(q->fields()[i]->asString());
    }
    return out;
}

QVariant LeConfiguracao(const QString &coluna)
{
    return selectValue(BaseDados(), LeituraConfiguracao(coluna).sql);
}

platform::db::Database::Statement LeituraConfiguracao(const QString &coluna)
{
    return {QString(kConfiguracao).arg(NomeBanco(coluna, false)), {}};
}

QString ValorPorExtenso(const platform::Decimal &valor, int indice)
{
    return selectValue(BaseDados(), kValorPorExtenso, {{"VALOR", platform::toVariant(valor)}, {"INDICE", indice}})
        .toString();
}

QString ValorPorExtensoNasPalavras(platform::db::Database &db, const platform::Decimal &valor,
                                   const PalavrasExtenso &palavras)
{
    const bool temFracao = !palavras.fracaoSingular.isEmpty() || !palavras.fracaoPlural.isEmpty();
    return selectValue(db, kExtensoPalavras,
                       {{"VALOR", platform::toVariant(valor)},
                        {"SINGULAR", palavras.singular},
                        {"PLURAL", palavras.plural},
                        {"FRACAO_SINGULAR", palavras.fracaoSingular},
                        {"FRACAO_PLURAL", palavras.fracaoPlural},
                        {"CASAS", temFracao ? 2 : 0}})
        .toString();
}

platform::Id ProximoSequencial(const QString &nomeSequencia)
{
    const QString nome = nomeSequencia.trimmed();
    try {
        NomeBanco(nome);
        return selectValue(BaseDados(), kProximoSequencial, {{"nome", nome}}).toLongLong();
    } catch (const std::exception &) {
        throw Exception(QStringLiteral("Sequence ") + nome + QStringLiteral(" não existe!"));
    }
}

qint64 ProximoNumero(const QString &serie, const QStringList &chave, const QVariant &maiorGravado, int quantidade)
{
    const bool temMaior = !maiorGravado.isNull() && maiorGravado.isValid();
    qint64 maior = 0;
    if (temMaior) {
        bool ok = false;
        maior = maiorGravado.toLongLong(&ok);
        if (!ok) {
            const double d = maiorGravado.toDouble(&ok);
            maior = qint64(std::floor(d));
        }
        if (!ok)
            throw Exception(QStringLiteral("Número inválido na série ") + serie + QStringLiteral(": ") +
                            platform::db::variantToText(maiorGravado));
    }
    // The key's parts are as many parameters as it has, so the query is bound by hand.
    Query q(nullptr, BaseDados());
    q.setSql(QString(kProximoNumero).arg(chaveDaSerie(chave.size())));
    platform::db::bindValues(
        q, {{"serie", serie}, {"maior", temMaior ? QVariant(maior) : QVariant()}, {"quantidade", quantidade}});
    for (int i = 0; i < chave.size(); ++i)
        q.paramByName(QStringLiteral("chave%1").arg(i + 1)).setAsString(chave[i]);
    q.open();
    return q.fields().first()->value().toLongLong();
}

void LimpaClausulaIn(int chave)
{
    executeSql(BaseDados(), kLimpaClausulaIn, {{"Chave", chave}});
}

void GravaClausulaIn(int chave, const QVariant &valor)
{
    QString coluna;
    QString texto;
    if (platform::isDecimal(valor)) {
        // An exact number (a NUMERIC column's value) goes as its exact digits.
        coluna = QStringLiteral("NUMERO ) ");
        texto = valor.value<platform::Decimal>().toString();
    } else
        switch (valor.isNull() ? QMetaType::UnknownType : valor.typeId()) {
        case QMetaType::Short:
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UChar:
            coluna = QStringLiteral("NUMERO ) ");
            texto = QString::number(valor.toLongLong());
            break;
        case QMetaType::Float:
        case QMetaType::Double:
            coluna = QStringLiteral("NUMERO ) ");
            texto = platform::db::variantToText(QVariant(valor.toDouble()));
            break;
        case QMetaType::QDate:
        case QMetaType::QDateTime:
            coluna = QStringLiteral("DATA )");
            texto = platform::db::variantToText(valor);
            break;
        case QMetaType::QString:
        case QMetaType::QByteArray:
            coluna = QStringLiteral("CARACTER ) ");
            texto = valor.toString();
            break;
        default: throw Exception(QStringLiteral("Tipo de dado inválido!"));
        }
    executeSql(BaseDados(), QString(kGravaClausulaIn).arg(coluna), {{"CHAVE", chave}, {"DADOS", texto}});
}

void AtivaBlocoSQL(Query &query, const QStringList &nomes, bool ativar)
{
    QString texto = query.sqlText();
    for (const QString &n : nomes) {
        const QString ativoIni = QStringLiteral("/*") + n + QStringLiteral("(I)*/");
        const QString ativoFim = QStringLiteral("/*") + n + QStringLiteral("(F)*/");
        const QString inativoIni = QStringLiteral("/*") + n + QStringLiteral("(R)");
        const QString inativoFim = n + QStringLiteral("(R)*/");
        const QString &ini = ativar ? inativoIni : ativoIni;
        const QString &fim = ativar ? inativoFim : ativoFim;
        const QString &novoIni = ativar ? ativoIni : inativoIni;
        const QString &novoFim = ativar ? ativoFim : inativoFim;
        for (;;) {
            const qsizetype a = texto.indexOf(ini);
            const qsizetype b = texto.indexOf(fim);
            if (a < 0 || b < 0)
                break;
            const qsizetype fimBloco = b + fim.size();
            if (fimBloco <= a)
                break; // an end marker before its start: nothing sensible to switch
            QString bloco = texto.mid(a, fimBloco - a);
            bloco.replace(ini, novoIni);
            bloco.replace(fim, novoFim);
            if (ativar)
                bloco.replace(QStringLiteral("::"), QStringLiteral(":"));
            else
                bloco.replace(QStringLiteral(":"), QStringLiteral("::"));
            texto = texto.left(a) + bloco + texto.mid(fimBloco);
        }
    }
    query.setSql(texto);
}

void AplicaOperadorBloco(Query &query, const QString &bloco, const QString &operador)
{
    static const QRegularExpression comparacao(QStringLiteral("\\s(==|LIKE|<>|<=|>=|=|<|>)\\s+(?=:[A-Za-z_])"));
    const QString marca = QStringLiteral("/*") + bloco + QStringLiteral("(I)*/");
    QStringList linhas = query.sql();
    bool mudou = false;
    for (QString &linha : linhas) {
        if (!linha.contains(marca))
            continue;
        const QRegularExpressionMatch m = comparacao.match(linha);
        if (!m.hasMatch())
            continue;
        linha.replace(m.capturedStart(1), m.capturedLength(1), operador);
        mudou = true;
    }
    if (mudou)
        query.setSql(linhas);
}

QStringList BlocosDosEstados(const QString &aberto, const QString &liquidado, const QString &vencido)
{
    const QString estados = aberto.trimmed().toUpper() + liquidado.trimmed().toUpper() + vencido.trimmed().toUpper();
    const auto bloco = [](const char *b) { return QStringLiteral("CRITERIO-") + QLatin1String(b); };
    if (estados == QLatin1String("SNN"))
        return {bloco("A"), bloco("B")};
    if (estados == QLatin1String("SSN"))
        return {bloco("F")};
    if (estados == QLatin1String("SNS"))
        return {bloco("A")};
    if (estados == QLatin1String("NSN"))
        return {bloco("D")};
    if (estados == QLatin1String("NSS"))
        return {bloco("C")};
    if (estados == QLatin1String("NNS"))
        return {bloco("A"), bloco("C")};
    return {};
}

void SubstituiNoSQL(Query &query, const QString &antigo, const QString &novo)
{
    QStringList linhas = query.sql();
    for (QString &l : linhas)
        l.replace(antigo, novo);
    query.setSql(linhas);
}

Query *AbreConsulta(Query *&consulta, const QString &sql)
{
    auto *q = new Query(nullptr, QStringLiteral("data_base"));
    q->clearSql();
    q->addSql(sql);
    try {
        q->open();
    } catch (...) {
        delete q;
        throw;
    }
    consulta = q;
    return q;
}

bool RegistroAlterado(const platform::db::Dataset *query)
{
    using platform::db::DatasetState;
    if (!query || !query->active() || query->isEmpty())
        return false;
    const DatasetState st = query->state();
    for (const platform::db::Field *f : query->fields()) {
        if (f->isCalculated())
            continue;
        if (f->isBlob() && f->isModified())
            return true;
        if (st == DatasetState::Edit && !f->isBlob()) {
            if (platform::db::variantToText(f->value()) != platform::db::variantToText(f->oldValue()))
                return true;
        } else if (st == DatasetState::Insert && !f->isNull())
            return true;
    }
    return false;
}

void GravaLogAuditoria(const QString &log, const QString &acao, const QString &nomeForm)
{
    const QVariant ativo = LeConfiguracao(QStringLiteral("ativa_log_auditoria"));
    if (ativo.isNull() || ativo.toDouble() != 1.0)
        return;
    if (UsuarioBanco() == QLatin1String("ZORVA") || !LogAuditoriaHabilitado)
        return;
    platform::db::Database *db = platform::db::findDatabase(platform::db::kBaseDaBiblioteca);
    if (!db)
        return;
    // Part of the caller's action: a savepoint of its transaction, which commits or rolls back
    // with it (a transaction of its own when none is open). A failure undoes the log row alone
    // and is swallowed: the audit never stops the action it records.
    try {
        platform::db::Transaction t(*db);
        platform::db::executeSql(*db, kLogAuditoria, {{"form", nomeForm}, {"action", acao}, {"log", log}});
        t.commit();
    } catch (const std::exception &) {
    }
}

QString senhaRoleAplicacao()
{
    return qEnvironmentVariable("ZORVA_ROLE_PASSWORD");
}

void preparaSessao(platform::db::Database &db, platform::Id empresa)
{
    selectValue(db, kHabilitaPapel, {{"senha", senhaRoleAplicacao()}});
    executeSql(db, kFormatosSessao);
    selectValue(db, kDefineEmpresa, {{"empresa", empresa}});
}
