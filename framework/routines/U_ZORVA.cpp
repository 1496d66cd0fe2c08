#include "U_ZORVA.h"

#include "core/Errors.h"
#include "core/TextConstant.h"
#include "db/Database.h"
#include "db/Field.h"

#include <QRegularExpression>
#include <QSet>
#include <cmath>
#include <libpq-fe.h>

using platform::Exception;
using platform::db::Query;

bool LogAuditoriaHabilitado = false;

namespace {

constexpr platform::TextConstant kAlias = u"Data_Base";

// One value of a one-row statement; Null without rows.
QVariant primeiroValor(const QString &sql, const std::function<void(Query &)> &bind = {})
{
    Query q(nullptr, kAlias);
    q.setSql(sql);
    if (bind)
        bind(q);
    q.open();
    if (q.isEmpty() || q.fieldCount() == 0)
        return QVariant();
    return q.fields().first()->value();
}

void executa(const QString &sql, const std::function<void(Query &)> &bind = {})
{
    Query q(nullptr, kAlias);
    q.setSql(sql);
    if (bind)
        bind(q);
    q.execSQL();
}

} // namespace

platform::db::Database &BaseDados()
{
    platform::db::Database *db = platform::db::findDatabase(kAlias);
    if (!db)
        throw Exception(QStringLiteral("A conexão com o banco de dados não está aberta."));
    return *db;
}

QString NomeBanco(const QString &nome, bool permiteSchema)
{
    // PostgreSQL's reserved key words: never a name, even quoted.
    static const QSet<QString> reservadas = {
        "all", "analyse", "analyze", "and", "any", "array", "as", "asc", "asymmetric", "both", "case", "cast",
        "check", "collate", "column", "constraint", "create", "current_catalog", "current_date", "current_role",
        "current_time", "current_timestamp", "current_user", "default", "deferrable", "desc", "distinct", "do",
        "else", "end", "except", "false", "fetch", "for", "foreign", "from", "grant", "group", "having", "in",
        "initially", "intersect", "into", "lateral", "leading", "limit", "localtime", "localtimestamp", "not",
        "null", "offset", "on", "only", "or", "order", "placing", "primary", "references", "returning", "select",
        "session_user", "some", "symmetric", "table", "then", "to", "trailing", "true", "union", "unique", "user",
        "using", "variadic", "when", "where", "window", "with"};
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
    platform::db::Database *db = platform::db::findDatabase(kAlias);
    PGconn *c = db && db->connected() ? db->handle() : nullptr;
    if (c && c == lido.conexao && PQbackendPID(c) == lido.processo)
        return lido.usuario;
    const QString usuario = primeiroValor(QStringLiteral("select upper(session_user::text) as \"USER\"")).toString();
    if (c)
        lido = {c, PQbackendPID(c), usuario};
    return usuario;
}

int CodigoUsuarioBanco()
{
    return primeiroValor(QStringLiteral(
                             "select oid::integer as \"CODIGO_USER\" from pg_roles where rolname = session_user"))
        .toInt();
}

QVariant EmpresaAtual()
{
    const QVariant v = primeiroValor(QStringLiteral("select ZORVA.PKG_ZORVA__Get_Empresa() EMPRESA"));
    // A session set to something that is no company code (a fraction, a huge number) has none.
    const double d = v.toDouble();
    if (v.isNull() || !std::isfinite(d) || d != std::trunc(d) || d < 0 || d > 9999)
        return {};
    return QVariant(int(d));
}

QDateTime DataHoraServidor()
{
    // The wall clock of the server, to the second (not the start of the current transaction).
    return primeiroValor(QStringLiteral("SELECT date_trunc('second', clock_timestamp())::timestamp AS \"Data\""))
        .toDateTime();
}

QString NomeInstalacao()
{
    return primeiroValor(QStringLiteral("select UPPER(min(name)) NAME from ZORVA.parameters")).toString();
}

QString NomeEmpresa(double codigoEmpresa)
{
    if (codigoEmpresa <= 0)
        return QStringLiteral("<Todas>");
    return primeiroValor(QStringLiteral("select RAZAO_SOCIAL NOME from ZORVA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"),
                         [&](Query &q) { q.paramByName(QStringLiteral("empresa")).setAsFloat(codigoEmpresa); })
        .toString()
        .toUpper();
}

QString RamoAtividadeEmpresa(double codigoEmpresa)
{
    return primeiroValor(QStringLiteral("SELECT RAMO_ATIVIDADE FROM ZORVA_FIS.EMPRESA \n"
                                        " WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA "),
                         [&](Query &q) { q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(codigoEmpresa); })
        .toString();
}

QString MensagemErroPacote(const QString &mensagem)
{
    const QString texto =
        primeiroValor(QStringLiteral("select zorva.pkg_erro__MENSAGEM_PKG(:mensagem) mensagem"),
                      [&](Query &q) { q.paramByName(QStringLiteral("mensagem")).setAsString(mensagem); })
            .toString();
    return texto.trimmed().isEmpty() ? mensagem : texto;
}

bool PermissaoAcao(const QString &, const QString &)
{
    return true;
}

namespace {
QStringList consultaChave(const QString &tabela, const QString &colunas, const QString &colunaChave,
                          const QString &condicao)
{
    QStringList sql;
    sql << QStringLiteral("SELECT ") + colunas + QStringLiteral(" FROM ") + NomeBanco(tabela) +
               QStringLiteral(" WHERE ") + NomeBanco(colunaChave) + QStringLiteral(" = :1");
    if (!condicao.isEmpty())
        sql << QStringLiteral("AND (") + condicao + QStringLiteral(")");
    return sql;
}
} // namespace

QVariant BuscaValor(const QString &tabela, const QString &coluna, const QString &colunaChave,
                    const QVariant &valorChave, const QString &condicao)
{
    Query q(nullptr, kAlias);
    q.setSql(consultaChave(tabela, NomeBanco(coluna), colunaChave, condicao));
    q.paramByName(QStringLiteral("1")).setAsString(platform::db::variantToText(valorChave));
    q.open();
    if (q.isEmpty())
        return QVariant();
    return q.fields().first()->value();
}

std::unique_ptr<platform::db::Params> BuscaRegistro(const QString &tabela, const QString &colunas,
                                                    const QString &colunaChave, const QVariant &valorChave,
                                                    const QString &condicao)
{
    Query q(nullptr, kAlias);
    q.setSql(consultaChave(tabela, listaColunas(colunas), colunaChave, condicao));
    q.paramByName(QStringLiteral("1")).setValue(valorChave);
    q.open();
    if (q.isEmpty())
        return nullptr;
    auto out = std::make_unique<platform::db::Params>();
    QStringList names;
    for (const platform::db::Field *f : q.fields())
        names << f->fieldName().toUpper();
    out->rebuild(names);
    for (int i = 0; i < q.fieldCount(); ++i) {
        platform::db::Param *p = out->at(i);
        p->setDataType(q.fields()[i]->dataType());
        p->setValue(q.fields()[i]->asString());
    }
    return out;
}

QVariant LeConfiguracao(const QString &coluna)
{
    return primeiroValor(QStringLiteral("SELECT ") + NomeBanco(coluna, false) + QStringLiteral(" FROM ZORVA.CONFIG_ZORVA"));
}

double ProximoSequencial(const QString &nomeSequencia)
{
    const QString nome = nomeSequencia.trimmed();
    try {
        NomeBanco(nome);
        return primeiroValor(QStringLiteral("SELECT nextval(:nome::regclass) SEQUENCIAL"),
                             [&](Query &q) { q.paramByName(QStringLiteral("nome")).setAsString(nome); })
            .toDouble();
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
    QStringList nomes;
    for (int i = 0; i < chave.size(); ++i)
        nomes << QStringLiteral(":chave%1").arg(i + 1);
    const QString partes =
        chave.isEmpty() ? QStringLiteral("'{}'::text[]") : QStringLiteral("ARRAY[%1]::text[]").arg(nomes.join(u','));
    const QVariant numero = primeiroValor(
        QStringLiteral("SELECT zorva.proximo_numero(:serie, :maior::bigint, :quantidade::integer, VARIADIC %1) NUMERO")
            .arg(partes),
        [&](Query &q) {
            q.paramByName(QStringLiteral("serie")).setAsString(serie);
            if (temMaior)
                q.paramByName(QStringLiteral("maior")).setAsInteger(maior);
            q.paramByName(QStringLiteral("quantidade")).setAsInteger(quantidade);
            for (int i = 0; i < chave.size(); ++i)
                q.paramByName(QStringLiteral("chave%1").arg(i + 1)).setAsString(chave[i]);
        });
    return numero.toLongLong();
}

void LimpaClausulaIn(int chave)
{
    executa(QStringLiteral("DELETE FROM ZORVA.CLAUSULA_IN WHERE CHAVE = :Chave"),
            [&](Query &q) { q.paramByName(QStringLiteral("Chave")).setAsInteger(chave); });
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
    executa(QStringList{QStringLiteral("INSERT INTO ZORVA.CLAUSULA_IN ( CHAVE , "), coluna,
                        QStringLiteral("VALUES ( :CHAVE , :DADOS )")}
                .join(u'\n'),
            [&](Query &q) {
                q.paramByName(QStringLiteral("CHAVE")).setAsInteger(chave);
                q.paramByName(QStringLiteral("DADOS")).setAsString(texto);
            });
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
    platform::db::Database *db = platform::db::findDatabase(kAlias);
    if (!db)
        return;
    // Inserted and committed with whatever the session had pending; a failure of either is
    // swallowed here, as the caller's change is already saved.
    try {
        executa(QStringLiteral("insert into ZORVA.LOG_ZORVA (USUARIO, DATA, FORM, ACTION, OBSERVACAO)\n"
                               "values (upper(session_user::text), date_trunc('second', clock_timestamp())::timestamp, :form, :action, :log)"),
                [&](Query &q) {
                    q.paramByName(QStringLiteral("form")).setAsString(nomeForm);
                    q.paramByName(QStringLiteral("action")).setAsString(acao);
                    q.paramByName(QStringLiteral("log")).setAsString(log);
                });
        if (db->inTransaction())
            db->commit();
    } catch (const std::exception &) {
    }
}

QString senhaRoleAplicacao()
{
    return qEnvironmentVariable("ZORVA_ROLE_PASSWORD");
}

void preparaSessao(platform::db::Database &db, double empresa)
{
    Query q(nullptr, db.databaseName());
    // SET ROLE ZORVA_USER IDENTIFIED BY: the database checks the password and sets the role.
    q.setSql(QStringLiteral("select ZORVA.PKG_ZORVA__ENABLE_ROLE(:senha)"));
    q.paramByName(QStringLiteral("senha")).setAsString(senhaRoleAplicacao());
    q.open();
    q.close();
    q.setSql(QStringLiteral("CALL ZORVA.SET_NLS_PARAMETERS()"));
    q.execSQL();
    q.setSql(QStringLiteral("select ZORVA.PKG_ZORVA__SET_EMPRESA(:empresa)"));
    q.paramByName(QStringLiteral("empresa")).setAsFloat(empresa);
    q.open();
}
