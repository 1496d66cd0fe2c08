/*
 * Looks up what belongs to a typed code of a title, and supplies the SQL of the searches for such
 * codes. The Le functions run at most two reads on the Database passed in and return a plain
 * struct: a code that is not found leaves it at its defaults, and a found but unusable one carries
 * a refusal or warning text beside the data, so the caller decides what to do. The SqlPesquisa
 * functions run nothing; they return text whose placeholders the caller binds. Nothing here writes
 * to the database or keeps state between calls.
 */
#include "CamposTituloReceber.h"

#include "core/TextConstant.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"

namespace campos_titulo_receber {

namespace {

// The parties' names with their entities' flags (an entity marked 0 is inactive).
constexpr platform::TextConstant kCliente = uR"SQL(SELECT /*PRG #4050*/ c.razao_social, e.ativa
  FROM zorva_fin.cliente c
  LEFT JOIN zorva_ven.entidade e ON e.id_entidade = c.id_entidade
 WHERE c.codigo_cliente = :CODIGO)SQL";
// Returns the same column names as kCliente, so LeParte reads either result with the same code.
// The left join keeps a party that has no entity; its flag is then null.
constexpr platform::TextConstant kAgente = uR"SQL(SELECT /*PRG #4050*/ r.razao_social, e.ativa
  FROM zorva_fin.representante r
  LEFT JOIN zorva_ven.entidade e ON e.id_entidade = r.id_entidade
 WHERE r.codigo_representante = :CODIGO)SQL";
constexpr platform::TextConstant kCidadeCliente = uR"SQL(SELECT /*PRG #4050*/ ci.descricao
  FROM zorva_fin.cliente c
  JOIN zorva_fin.cep cep ON cep.cep = c.cep
  JOIN zorva_fin.cidade ci ON ci.id_cidade = cep.codigo_cidade
 WHERE c.codigo_cliente = :CODIGO_CLIENTE)SQL";
constexpr platform::TextConstant kDescricaoEmpenho = uR"SQL(SELECT /*PRG #4050*/ e.descricao
  FROM zorva_ger.empenho e
 WHERE e.codigo_empenho = :CODIGO_EMPENHO)SQL";
// The account may exist both in the company and in a company it is a branch of. If 7 is a branch
// of 1, CODIGO_EMPRESA 7 finds the rows of 7 and of 1, and the order puts the lowest account key
// first.
constexpr platform::TextConstant kEmpenhoUnificado =
    uR"SQL( Select /*PRG #4050*/ zorva_fis.pkg_conta_contabil__possui_filhos(cc.codigo_conta_contabil) possui_filho, e.ativo, e.tipo_empenho_financeiro from zorva_ger.empenho e, zorva_fis.conta_contabil cc 
 where e.codigo_empenho = :CODIGO_EMPENHO
   and cc.conta = e.codigo_empenho
   and (cc.codigo_empresa = :CODIGO_EMPRESA
        or cc.codigo_empresa in (select f.codigo_empresa
                                   from zorva_fis.filial f
                                  where f.codigo_empresa_filial = :CODIGO_EMPRESA))
 order by cc.codigo_conta_contabil)SQL";
constexpr platform::TextConstant kEmpenho =
    uR"SQL( Select /*PRG #4050*/ e.ativo, e.tipo_empenho_financeiro from zorva_ger.empenho e 
 where e.codigo_empenho = :CODIGO_EMPENHO)SQL";
// Q_ContaContabil: the accounting account of the ledger account in the company or a company it is
// a branch of, its cost centre flag, its number of cost objects and the one when there is one.
constexpr platform::TextConstant kContaContabil = uR"SQL(SELECT /*PRG #4050*/ cc.codigo_conta_contabil, cc.conta,
       coalesce(cc.possui_centro_custo, 0) AS possui_centro_custo,
       (SELECT count(*) FROM zorva_fis.conta_contabil_objeto_custo co
         WHERE co.codigo_conta_contabil = cc.codigo_conta_contabil) AS possui_objeto_custo,
       (SELECT min(co.codigo_objeto_custo) FROM zorva_fis.conta_contabil_objeto_custo co
         WHERE co.codigo_conta_contabil = cc.codigo_conta_contabil
        HAVING count(*) = 1) AS codigo_objeto_custo,
       (SELECT o.descricao FROM zorva_fis.conta_contabil_objeto_custo co
          JOIN zorva_ger.objeto_custo o ON o.codigo_objeto_custo = co.codigo_objeto_custo
         WHERE co.codigo_conta_contabil = cc.codigo_conta_contabil
           AND 1 = (SELECT count(*) FROM zorva_fis.conta_contabil_objeto_custo c2
                     WHERE c2.codigo_conta_contabil = cc.codigo_conta_contabil)) AS descricao
  FROM zorva_fis.conta_contabil cc
 WHERE cc.conta = :CODIGO_EMPENHO
   AND (cc.codigo_empresa = :CODIGO_EMPRESA
        OR cc.codigo_empresa IN (SELECT f.codigo_empresa
                                   FROM zorva_fis.filial f
                                  WHERE f.codigo_empresa_filial = :CODIGO_EMPRESA))
 ORDER BY cc.codigo_conta_contabil)SQL";
constexpr platform::TextConstant kObjetoCusto =
    uR"SQL( select /*PRG #4050*/ ativo, descricao from zorva_ger.objeto_custo 
 where codigo_objeto_custo = :CODIGO_OBJETO_CUSTO)SQL";
constexpr platform::TextConstant kEspecieCobranca =
    uR"SQL(SELECT /*PRG #4050*/ tipo, codigo_banco, percentual_mora_diaria, multa , descricao
  FROM ZORVA_FIN.ESPECIE_COBRANCA
 WHERE ID_ESPECIE_COBRANCA = :ID_ESPECIE_COBRANCA)SQL";
// The company filter of the account statements: the account of the company or of a company of
// which it is a branch.
#define ZORVA_FILTRO_EMPRESA                                                                                           \
    u"   AND ((C.CODIGO_EMPRESA = :CODIGO_EMPRESA)\n"                                                                  \
    u"     OR (C.CODIGO_EMPRESA IN (SELECT E.CODIGO_EMPRESA\n"                                                         \
    u"FROM ZORVA_FIS.FILIAL E\n"                                                                                       \
    u"WHERE E.CODIGO_EMPRESA_FILIAL = :CODIGO_EMPRESA)))\n"
// An aggregate without GROUP BY gives one row even when nothing matches, with QTDE 0 and a null
// SEQUENCIAL. The MIN stands for the account's key only when QTDE is 1. IN with a single
// placeholder compares with one number, so a list typed in one string is not split.
constexpr platform::TextConstant kQuantidadeContas =
    u"SELECT /*PRG #4050*/ COUNT(1) QTDE, MIN(C.SEQUENCIAL_CONTA_CORRENTE) SEQUENCIAL\n"
    u"  FROM ZORVA_FIN.CONTA_CORRENTE C, ZORVA_FIN.AGENCIA A\n"
    u" WHERE C.SEQUENCIAL_AGENCIA = A.SEQUENCIAL_AGENCIA\n"
    u"   AND A.CODIGO_BANCO       = :CODIGO_BANCO       \n"
    u"   AND C.NUMERO_CONTA       IN (:CONTA)           \n";
// The macro is joined on as adjacent literals at compile time. It begins with AND and names the
// alias C, so it fits only behind a WHERE in a statement whose CONTA_CORRENTE is called C.
constexpr platform::TextConstant kQuantidadeContasEmpresa =
    u"SELECT /*PRG #4050*/ COUNT(1) QTDE, MIN(C.SEQUENCIAL_CONTA_CORRENTE) SEQUENCIAL\n"
    u"  FROM ZORVA_FIN.CONTA_CORRENTE C, ZORVA_FIN.AGENCIA A\n"
    u" WHERE C.SEQUENCIAL_AGENCIA = A.SEQUENCIAL_AGENCIA\n"
    u"   AND A.CODIGO_BANCO       = :CODIGO_BANCO       \n"
    u"   AND C.NUMERO_CONTA       IN (:CONTA)           \n" ZORVA_FILTRO_EMPRESA;
constexpr platform::TextConstant kNomeConta = uR"SQL(SELECT /*PRG #4050*/ C.NOME
  FROM ZORVA_FIN.CONTA_CORRENTE C
 WHERE C.SEQUENCIAL_CONTA_CORRENTE = :SEQUENCIAL_CONTA_CORRENTE)SQL";
constexpr platform::TextConstant kContaPadrao = u"SELECT /*PRG #4050*/\n"
                                                u"CC.SEQUENCIAL_CONTA_CORRENTE,\n"
                                                u"CC.NUMERO_CONTA\n"
                                                u"  FROM ZORVA_FIN.CONTA_CORRENTE CC, ZORVA_FIN.BANCO B\n"
                                                u" WHERE CC.SEQUENCIAL_CONTA_CORRENTE = B.SEQUENCIAL_CONTA_CORRENTE\n"
                                                u"   AND B.CODIGO_BANCO = :CODIGO_BANCO\n";
// CONTA_CORRENTE is joined a second time, on its key, to offer the alias C that the shared filter
// expects. CC and C are the same row, so the join itself adds none.
constexpr platform::TextConstant kContaPadraoEmpresa =
    u"SELECT /*PRG #4050*/\n"
    u"CC.SEQUENCIAL_CONTA_CORRENTE,\n"
    u"CC.NUMERO_CONTA\n"
    u"  FROM ZORVA_FIN.CONTA_CORRENTE CC, ZORVA_FIN.BANCO B, ZORVA_FIN.CONTA_CORRENTE C\n"
    u" WHERE CC.SEQUENCIAL_CONTA_CORRENTE = B.SEQUENCIAL_CONTA_CORRENTE\n"
    u"   AND B.CODIGO_BANCO = :CODIGO_BANCO\n"
    u"   AND C.SEQUENCIAL_CONTA_CORRENTE = CC.SEQUENCIAL_CONTA_CORRENTE\n" ZORVA_FILTRO_EMPRESA;

// The lookups. A typed word is searched in upper case, so the names are compared in upper case.
constexpr platform::TextConstant kPesquisaCliente =
    uR"SQL(Select Cliente.Razao_Social "Razão Social", Cliente.Codigo_Cliente "Código", Cliente.CGC "CGC"
  FROM ZORVA_FIN.Cliente, zorva_ven.v_entidade v
 WHERE upper(Razao_Social) like :wordsearch and cliente.id_entidade = v.id_entidade )SQL";
// The join to v_entidade also filters: a client with no row in that view is not offered, although
// LeParte would still find it by its code.
constexpr platform::TextConstant kPesquisaEmitente =
    uR"SQL(Select /*PRG #4050*/ Cliente.Razao_Social "Razão Social", Cliente.Codigo_Cliente "Código"
  FROM ZORVA_FIN.Cliente, zorva_ven.v_entidade e 
 WHERE upper(Razao_Social) like :wordsearch and cliente.id_entidade = e.id_entidade)SQL";
// The alias R has to stay, because kFiltroAgente is appended behind this WHERE and refers to it.
constexpr platform::TextConstant kPesquisaAgente =
    uR"SQL(SELECT /*PRG #4050*/ R.razao_social "Razão Social", R.codigo_representante "Código" FROM ZORVA_FIN.Representante R, zorva_ven.v_entidade e 
WHERE upper(R.razao_social) like :wordsearch and r.id_entidade = e.id_entidade )SQL";
// Keeps the agents linked to the client. Inside the subquery the bare codigo_representante belongs
// to Cliente_Representante, so the last line compares the link with the outer R. The text starts
// with a line break, which keeps AND apart from the text before it.
constexpr platform::TextConstant kFiltroAgente = uR"SQL(
AND EXISTS(SELECT codigo_representante FROM ZORVA_FIN.Cliente_Representante
WHERE codigo_cliente = :cliente
AND R.codigo_representante = codigo_representante))SQL";
constexpr platform::TextConstant kPesquisaEmpresa =
    uR"SQL(Select /*PRG #4050*/ razao_social "Empresa", codigo_empresa "Código" FROM ZORVA_FIS.Empresa
WHERE upper(razao_social) like :wordsearch
  AND ZORVA.PERMISSAO_EMPRESA(Empresa.Codigo_Empresa)=1 )SQL";
// Has no :wordsearch, so it lists all rows at once; the same holds for kPesquisaIndice.
constexpr platform::TextConstant kPesquisaEspecie =
    uR"SQL(SELECT /*PRG #4050*/ descricao "Descrição", Codigo_especie "Código"
  FROM ZORVA_FIN.ESPECIE_TITULO
  ORDER BY descricao)SQL";
constexpr platform::TextConstant kPesquisaIndice =
    uR"SQL(SELECT /*PRG #4050*/ descricao "Descricao", codigo_indice "Código"
  FROM ZORVA_FIN.Indice)SQL";
constexpr platform::TextConstant kPesquisaEspecieCobranca =
    uR"SQL(SELECT /*PRG #4050*/ ID_ESPECIE_COBRANCA "Código", DESCRICAO "Descrição"
 FROM ZORVA_FIN.ESPECIE_COBRANCA
 WHERE upper(DESCRICAO) like :wordsearch )SQL";
constexpr platform::TextConstant kPesquisaBanco =
    uR"SQL(Select /*PRG #4050*/ Nome "Nome", codigo_banco "Código" FROM ZORVA_FIN.Banco
WHERE upper(nome) like :wordsearch)SQL";
// Asks for the flags LeEmpenho warns about, active and usable in finance, and narrows the result
// to groups of type R or I, which LeEmpenho does not test.
constexpr platform::TextConstant kPesquisaEmpenho =
    uR"SQL(SELECT X.* FROM( Select /*PRG #4050*/ empenho.descricao "Descrição", empenho.codigo_empenho "Código" 
  FROM ZORVA_GER.Empenho, ZORVA_GER.grupo_empenho
 WHERE empenho.CODIGO_GRUPO_EMPENHO = grupo_empenho.CODIGO_GRUPO_EMPENHO
 AND grupo_empenho.tipo in ('R','I') 
 And empenho.ativo = 1 
 And empenho.tipo_empenho_financeiro = 1 
 AND upper(empenho.descricao) like :wordsearch
)X 
ORDER BY "Código")SQL";
// Adds the account of the company or of one it is a branch of, and drops accounts that have
// children, the case LeEmpenho warns about first.
constexpr platform::TextConstant kPesquisaEmpenhoUnificado =
    uR"SQL(SELECT X.* FROM( Select /*PRG #4050*/ empenho.descricao "Descrição", empenho.codigo_empenho "Código" 
  FROM ZORVA_GER.Empenho, ZORVA_GER.grupo_empenho, zorva_fis.conta_contabil cc
 WHERE empenho.CODIGO_GRUPO_EMPENHO = grupo_empenho.CODIGO_GRUPO_EMPENHO
 AND grupo_empenho.tipo in ('R','I') 
 And empenho.ativo = 1 
 And empenho.tipo_empenho_financeiro = 1 
 AND upper(empenho.descricao) like :wordsearch
 AND empenho.codigo_empenho = cc.conta
 AND (cc.codigo_empresa = :CODIGO_EMPRESA
      OR cc.codigo_empresa IN (SELECT f.codigo_empresa FROM zorva_fis.filial f
                                WHERE f.codigo_empresa_filial = :CODIGO_EMPRESA))
 AND zorva_fis.pkg_conta_contabil__possui_filhos(cc.codigo_conta_contabil) = 0
)X 
ORDER BY "Código")SQL";
// The account's key is bound, never written into the text.
constexpr platform::TextConstant kPesquisaObjetoCusto =
    uR"SQL(select /*PRG #4050*/ o.descricao "Descrição", o.codigo_objeto_custo "Código"  from   zorva_ger.objeto_custo o  where  o.ativo = 1)SQL";
// EXISTS and not a join, so a cost object comes once even if it is linked to the account more than
// once. The CAST fixes the type of the bound key.
constexpr platform::TextConstant kPesquisaObjetoCustoConta =
    uR"SQL(select /*PRG #4050*/ o.descricao "Descrição", o.codigo_objeto_custo "Código"  from   zorva_ger.objeto_custo o  where  o.ativo = 1 and exists (select 1 from zorva_fis.conta_contabil_objeto_custo co 
    where co.codigo_objeto_custo = O.codigo_objeto_custo 
      and co.codigo_conta_contabil = CAST(:CODIGO_CONTA_CONTABIL AS numeric) ) )SQL";
// The ID column carries the account's key. The number alone does not serve as one, since
// LeContasDoNumero allows for finding it more than once in a bank.
constexpr platform::TextConstant kPesquisaConta =
    u"SELECT /*PRG #6025*/ C.NUMERO_CONTA \"Conta\", C.NOME \"Nome\", "
    u"B.NOME \"Banco\", A.NOME \"Agência\", "
    u"C.SEQUENCIAL_CONTA_CORRENTE \"ID\"\n"
    u"  FROM ZORVA_FIN.CONTA_CORRENTE C, ZORVA_FIN.AGENCIA A, ZORVA_FIN.BANCO B\n"
    u" WHERE C.SEQUENCIAL_AGENCIA = A.SEQUENCIAL_AGENCIA\n"
    u"   AND A.CODIGO_BANCO = B.CODIGO_BANCO\n"
    u"   AND B.CODIGO_BANCO       = :CODIGO_BANCO       \n"
    u"   AND upper(C.NOME)        LIKE :WORDSEARCH      \n";
constexpr platform::TextConstant kPesquisaContaEmpresa =
    u"SELECT /*PRG #6025*/ C.NUMERO_CONTA \"Conta\", C.NOME \"Nome\", B.NOME \"Banco\", A.NOME \"Agência\", "
    u"C.SEQUENCIAL_CONTA_CORRENTE \"ID\"\n"
    u"  FROM ZORVA_FIN.CONTA_CORRENTE C, ZORVA_FIN.AGENCIA A, ZORVA_FIN.BANCO B\n"
    u" WHERE C.SEQUENCIAL_AGENCIA = A.SEQUENCIAL_AGENCIA\n"
    u"   AND A.CODIGO_BANCO = B.CODIGO_BANCO\n"
    u"   AND B.CODIGO_BANCO       = :CODIGO_BANCO       \n"
    u"   AND upper(C.NOME)        LIKE :WORDSEARCH      \n" ZORVA_FILTRO_EMPRESA;
#undef ZORVA_FILTRO_EMPRESA

// Search texts are registered through their functions, once for each value of a bool argument, so
// an assembled text such as SqlPesquisaAgente(true) is listed in its full form. kFiltroAgente has
// no entry because it is no statement by itself.
ZORVA_SQL_UNIT({"kCliente", kCliente}, {"kAgente", kAgente}, {"kCidadeCliente", kCidadeCliente},
               {"kDescricaoEmpenho", kDescricaoEmpenho}, {"kEmpenhoUnificado", kEmpenhoUnificado},
               {"kEmpenho", kEmpenho}, {"kContaContabil", kContaContabil}, {"kObjetoCusto", kObjetoCusto},
               {"kEspecieCobranca", kEspecieCobranca}, {"kQuantidadeContas", kQuantidadeContas},
               {"kQuantidadeContasEmpresa", kQuantidadeContasEmpresa}, {"kNomeConta", kNomeConta},
               {"kContaPadrao", kContaPadrao}, {"kContaPadraoEmpresa", kContaPadraoEmpresa},
               {"SqlPesquisaCliente", &SqlPesquisaCliente}, {"SqlPesquisaEmitente", &SqlPesquisaEmitente},
               {"SqlPesquisaAgente(false)", [] { return SqlPesquisaAgente(false); }},
               {"SqlPesquisaAgente(true)", [] { return SqlPesquisaAgente(true); }},
               {"SqlPesquisaEmpresa", &SqlPesquisaEmpresa}, {"SqlPesquisaEspecie", &SqlPesquisaEspecie},
               {"SqlPesquisaIndice", &SqlPesquisaIndice}, {"SqlPesquisaEspecieCobranca", &SqlPesquisaEspecieCobranca},
               {"SqlPesquisaBanco", &SqlPesquisaBanco},
               {"SqlPesquisaEmpenho(false)", [] { return SqlPesquisaEmpenho(false); }},
               {"SqlPesquisaEmpenho(true)", [] { return SqlPesquisaEmpenho(true); }},
               {"SqlPesquisaObjetoCusto(false)", [] { return SqlPesquisaObjetoCusto(false); }},
               {"SqlPesquisaObjetoCusto(true)", [] { return SqlPesquisaObjetoCusto(true); }},
               {"SqlPesquisaContaCorrente(false)", [] { return SqlPesquisaContaCorrente(false); }},
               {"SqlPesquisaContaCorrente(true)", [] { return SqlPesquisaContaCorrente(true); }});

QString texto(const char16_t *s)
{
    return QString::fromUtf16(s);
}

// What is not one of the first three is named Agente, so a new value of Parte needs its own branch
// here.
QString inativa(Parte p)
{
    const char16_t *quem = p == Parte::Cliente    ? u"Cliente"
                           : p == Parte::Cedente  ? u"Cedente"
                           : p == Parte::Emitente ? u"Emitente"
                                                  : u"Agente";
    return QStringLiteral("Atenção! Esse ") + texto(quem) +
           QStringLiteral(" encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ");
}

} // namespace

QVariant CidadeCliente(platform::db::Database &db, qint64 cliente)
{
    return platform::db::selectValue(db, kCidadeCliente, {{"CODIGO_CLIENTE", cliente}});
}

// Cliente, Cedente and Emitente are all rows of zorva_fin.cliente; only Agente is read from
// representante. A code that is not found leaves the result at its defaults, without a refusal.
ParteLida LeParte(platform::db::Database &db, Parte parte, qint64 codigo)
{
    ParteLida p;
    const platform::db::Row r = platform::db::selectRow(
        db, parte == Parte::Agente ? QString(kAgente) : QString(kCliente), {{"CODIGO", codigo}});
    if (!r)
        return p;
    p.nome = r["RAZAO_SOCIAL"].asString();
    // Only a stored 0 refuses. A null flag, as from a party without an entity, passes. The name is
    // returned with the refusal, so both can be shown.
    if (!r["ATIVA"].isNull() && r["ATIVA"].asInteger() == 0)
        p.recusa = inativa(parte);
    return p;
}

EmpenhoLido LeEmpenho(platform::db::Database &db, const QString &codigoDigitado, int empresa, int planoContasUnificado)
{
    EmpenhoLido e;
    bool ok = false;
    // The whole text has to be a number: 120 with blanks around it is read as 120, while an empty
    // text or 12a ends here with no query run.
    const qint64 codigo = codigoDigitado.trimmed().toLongLong(&ok);
    if (!ok)
        return e;
    // Read apart from the checks, because the statements below return no description and, with the
    // company filter, may find no account at all.
    e.descricao = platform::db::selectValue(db, kDescricaoEmpenho, {{"CODIGO_EMPENHO", codigo}}).toString();
    if (planoContasUnificado != 0) {
        // No row gives no warning: an account absent from the company comes back with its
        // description alone.
        if (const platform::db::Row r = platform::db::selectRow(
                db, kEmpenhoUnificado, {{"CODIGO_EMPENHO", codigo}, {"CODIGO_EMPRESA", empresa}})) {
            // The first matching reason wins. An account with children that is also inactive gets
            // the message about the last level.
            if (r["POSSUI_FILHO"].asInteger() == 1)
                e.aviso = QStringLiteral("Não pode haver lançamentos para conta ") + codigoDigitado.trimmed() +
                          QStringLiteral(" porque ela não é do Ultimo Nível");
            else if (r["ATIVO"].asInteger() == 0)
                e.aviso = QStringLiteral("Conta Contábil Desativada!!");
            else if (r["TIPO_EMPENHO_FINANCEIRO"].asInteger() == 0)
                e.aviso = QStringLiteral("Conta Contábil não ativada para Financeiro!!");
        }
        // Returns even when no account was found, so the check without the company is not used as
        // a fallback.
        return e;
    }
    if (const platform::db::Row r = platform::db::selectRow(db, kEmpenho, {{"CODIGO_EMPENHO", codigo}})) {
        if (r["ATIVO"].asInteger() == 0)
            e.aviso = QStringLiteral("Empenho Desativado!!");
        else if (r["TIPO_EMPENHO_FINANCEIRO"].asInteger() == 0)
            e.aviso = QStringLiteral("Empenho não ativado para Financeiro!!");
    }
    return e;
}

ContaContabil LeContaContabil(platform::db::Database &db, qint64 empenho, int empresa)
{
    ContaContabil c;
    const platform::db::Row r =
        platform::db::selectRow(db, kContaContabil, {{"CODIGO_EMPENHO", empenho}, {"CODIGO_EMPRESA", empresa}});
    if (!r)
        return c;
    c.encontrada = true;
    c.possuiCentroCusto = r["POSSUI_CENTRO_CUSTO"].asInteger();
    c.possuiObjetoCusto = r["POSSUI_OBJETO_CUSTO"].asInteger();
    // Null unless the account has exactly one cost object. With three, possuiObjetoCusto is 3
    // while code and description are null, so nothing can be preset; with one, both come filled.
    c.codigoObjetoCusto = r["CODIGO_OBJETO_CUSTO"].value();
    c.descricaoObjetoCusto = r["DESCRICAO"].value();
    c.codigoContaContabil = r["CODIGO_CONTA_CONTABIL"].value();
    return c;
}

ObjetoLido LeObjetoCusto(platform::db::Database &db, qint64 codigo)
{
    ObjetoLido o;
    if (const platform::db::Row r = platform::db::selectRow(db, kObjetoCusto, {{"CODIGO_OBJETO_CUSTO", codigo}})) {
        o.descricao = r["DESCRICAO"].asString();
        // A null flag counts as active, and the description is given along with the warning.
        if (!r["ATIVO"].isNull() && r["ATIVO"].asInteger() == 0)
            o.aviso = QStringLiteral("Objeto de Custo Desativado!!");
    }
    return o;
}

EspecieCobranca LeEspecieCobranca(platform::db::Database &db, qint64 id)
{
    EspecieCobranca e;
    const platform::db::Row r = platform::db::selectRow(db, kEspecieCobranca, {{"ID_ESPECIE_COBRANCA", id}});
    if (!r)
        return e;
    e.encontrada = true;
    e.descricao = r["DESCRICAO"].asString();
    e.tipo = r["TIPO"].asString().trimmed();
    // Kept as a variant, so a missing bank stays null and does not turn into bank 0.
    e.codigoBanco = r["CODIGO_BANCO"].value();
    // A null rate or fine becomes a default Decimal, so callers need no null test for either.
    e.mora = r["PERCENTUAL_MORA_DIARIA"].isNull() ? platform::Decimal() : r["PERCENTUAL_MORA_DIARIA"].asDecimal();
    e.multa = r["MULTA"].isNull() ? platform::Decimal() : r["MULTA"].asDecimal();
    return e;
}

ContasDoNumero LeContasDoNumero(platform::db::Database &db, qint64 banco, const QString &numero, int empresaLocal,
                                bool utilizaEmpresaLocal)
{
    ContasDoNumero c;
    const platform::db::Row r =
        utilizaEmpresaLocal
            ? platform::db::selectRow(db, kQuantidadeContasEmpresa,
                                      {{"CODIGO_BANCO", banco}, {"CONTA", numero}, {"CODIGO_EMPRESA", empresaLocal}})
            : platform::db::selectRow(db, kQuantidadeContas, {{"CODIGO_BANCO", banco}, {"CONTA", numero}});
    // 0 means unknown and more than 1 ambiguous; then only the count is returned. For a number
    // held in two agencies of the bank quantidade is 2 and sequencial stays unset, rather than
    // passing on the lower key.
    c.quantidade = r ? r["QTDE"].asInteger() : 0;
    if (c.quantidade == 1) {
        c.sequencial = r["SEQUENCIAL"].value();
        c.nome = platform::db::selectValue(db, kNomeConta, {{"SEQUENCIAL_CONTA_CORRENTE", c.sequencial}});
    }
    return c;
}

// With utilizaEmpresaLocal the bank's default is taken only if it belongs to the company or to one
// it is a branch of; otherwise the result is empty, with no second try without the filter.
Conta LeContaPadraoBanco(platform::db::Database &db, qint64 banco, int empresa, bool utilizaEmpresaLocal)
{
    Conta c;
    const platform::db::Row r =
        utilizaEmpresaLocal
            ? platform::db::selectRow(db, kContaPadraoEmpresa, {{"CODIGO_BANCO", banco}, {"CODIGO_EMPRESA", empresa}})
            : platform::db::selectRow(db, kContaPadrao, {{"CODIGO_BANCO", banco}});
    // A default account with a blank number counts as none: the key is not returned without the
    // number.
    if (r && !r["NUMERO_CONTA"].isBlank()) {
        c.sequencial = r["SEQUENCIAL_CONTA_CORRENTE"].value();
        c.numero = r["NUMERO_CONTA"].value();
    }
    return c;
}

QString SqlPesquisaCliente()
{
    return kPesquisaCliente;
}
QString SqlPesquisaEmitente()
{
    return kPesquisaEmitente;
}
// With true the text also needs :cliente bound; with false it holds only :wordsearch.
QString SqlPesquisaAgente(bool filtraPorCliente)
{
    return filtraPorCliente ? QString(kPesquisaAgente) + QString(kFiltroAgente) : QString(kPesquisaAgente);
}
QString SqlPesquisaEmpresa()
{
    return kPesquisaEmpresa;
}
QString SqlPesquisaEspecie()
{
    return kPesquisaEspecie;
}
QString SqlPesquisaIndice()
{
    return kPesquisaIndice;
}
QString SqlPesquisaEspecieCobranca()
{
    return kPesquisaEspecieCobranca;
}
QString SqlPesquisaBanco()
{
    return kPesquisaBanco;
}
// With true :CODIGO_EMPRESA has to be bound beside :wordsearch.
QString SqlPesquisaEmpenho(bool planoContasUnificado)
{
    return planoContasUnificado ? kPesquisaEmpenhoUnificado : kPesquisaEmpenho;
}
// With true the caller binds :CODIGO_CONTA_CONTABIL; with false the text has no placeholder.
QString SqlPesquisaObjetoCusto(bool restringeAConta)
{
    return restringeAConta ? kPesquisaObjetoCustoConta : kPesquisaObjetoCusto;
}
// Both forms take :CODIGO_BANCO and :WORDSEARCH; true adds :CODIGO_EMPRESA, which occurs twice in
// the text.
QString SqlPesquisaContaCorrente(bool utilizaEmpresaLocal)
{
    return utilizaEmpresaLocal ? kPesquisaContaEmpresa : kPesquisaConta;
}

} // namespace campos_titulo_receber
