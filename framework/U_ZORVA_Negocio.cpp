/*
 * Answers sales, billing, tax and integration questions, mostly with one parameterised query on
 * BaseDados() whose row, or lack of one, becomes a flag, a number or a text. The statements stand
 * at the top as constants and are listed together in ZORVA_SQL_UNIT. Boleto checks build on each
 * other: the check for a whole note picks titles and runs the single-title check, which in turn
 * asks for the homologation of species and account. Integration calls go from the enumeration to a
 * resource name, to the routine configured for it, to the database catalogue, and only then to the
 * call with bound arguments. The access key check compares text and numbers passed in and reads no
 * table.
 */
#include "U_ZORVA_Negocio.h"

#include "U_Codificacao.h"
#include "U_FuncoesTexto.h"
#include "U_ZORVA.h"
#include "Webhooks.API.Conn.h"
#include "core/Errors.h"
#include "core/TextConstant.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "ui/UiSeam.h"

#include <QRegularExpression>

using platform::Exception;
using platform::db::Query;
namespace ui = platform::ui;

namespace {

constexpr platform::TextConstant kBoletoHomologado =
    u"select hb.VERSAO_PATCH,\n"
    u"       coalesce(hb.homologado,0)homologado,\n"
    u"       hb.CHAVE_BOLETO\n"
    u"  from zorva_fin.homologacao_boleto hb\n"
    u" where hb.id_especie_cobranca = :id_especie_cobranca\n"
    u"   and hb.sequencial_conta_corrente = :sequencial_conta_corrente";
// The account is the first non-null of the title's corresponding account, its own account and its
// bank's account: with null, 7 and 3 the result is 7. The left joins keep a title that has no bank
// or account, so an empty result means that the title does not exist. The inner coalesces keep one
// missing part from making the whole of conta null.
constexpr platform::TextConstant kContaDoBoleto =
    u"select tr.id_especie_cobranca,\n"
    u"       coalesce(tr.seq_conta_correspondente,coalesce(tr.sequencial_conta_corrente,bc.sequencial_conta_corrente)) sequencial_conta_corrente,\n"
    u"       coalesce(cc.numero_conta::text, '') || '-' || coalesce(cc.digito::text, '') conta\n"
    u"  from zorva_fin.titulo_receber tr\n"
    u"  left join zorva_fin.banco bc on bc.codigo_banco = tr.codigo_banco\n"
    u"  left join zorva_fin.conta_corrente cc on cc.sequencial_conta_corrente = tr.sequencial_conta_corrente\n"
    u" where tr.sequencial_titulo_receber = :sequencial_titulo_receber";
// Every join is an inner one, so a title that is not tied to an electronic note gives no row;
// BoletoLiberadoImpressao takes that as nothing to wait for.
constexpr platform::TextConstant kNotaDoBoleto =
    u"select nf.situacao, nf.forma_emissao\n"
    u"  from zorva_fin.titulo_receber tr\n"
    u"  join zorva_fin.relacionamento_titulo_receber rt on rt.sequencial_titulo_receber = tr.sequencial_titulo_receber\n"
    u"  join zorva_mat.nota_saida ns on ns.sequencial_nota_saida = rt.sequencial_nota_saida\n"
    u"  join zorva_nfe.nota_fiscal nf on nf.id_nota_fiscal = ns.id_nota_fiscal\n"
    u" where tr.sequencial_titulo_receber = :sequencial_titulo_receber";
// Gives one row for each pair of species and account, with the lowest title number standing for
// the group: titles 10, 11 and 12 on one pair and 13 on another give 10 and 13. The account
// expression is the same as in kContaDoBoleto and appears twice here, in the select and in the
// group by; the copies have to change together, or the groups no longer match the account that is
// checked afterwards. Column 3 of the order by is that lowest title.
constexpr platform::TextConstant kBoletosDaNota =
    u"select /*PRG# 4405*/\n"
    u"       tr.id_especie_cobranca,\n"
    u"       coalesce(tr.seq_conta_correspondente,coalesce(tr.sequencial_conta_corrente,bc.sequencial_conta_corrente)) sequencial_conta_corrente,\n"
    u"       min(tr.sequencial_titulo_receber) sequencial_titulo_receber\n"
    u"  from zorva_fin.titulo_receber tr\n"
    u"  join zorva_fin.relacionamento_titulo_receber rt on rt.sequencial_titulo_receber = tr.sequencial_titulo_receber\n"
    u"  left join zorva_fin.banco bc on bc.codigo_banco = tr.codigo_banco\n"
    u" where rt.sequencial_nota_saida in (:sequencial_nota_saida)\n"
    u" group by tr.id_especie_cobranca,\n"
    u"          coalesce(tr.seq_conta_correspondente,coalesce(tr.sequencial_conta_corrente,bc.sequencial_conta_corrente))\n"
    u" order by 3";
constexpr platform::TextConstant kCategoriaPedidoAtiva =
    u"select Ativa from zorva_ven.categoria_pedido\n"
    u" where sequencial_categoria_pedido = :sequencial_categoria_pedido";
constexpr platform::TextConstant kEntidadeAtiva =
    u"select ativa from zorva_ven.entidade where id_entidade = :id_entidade";
// A null flag counts as permitted because of the coalesce to 1, while a user without an employee
// row gives no row at all, which PermiteManifestarCTe treats as refused.
constexpr platform::TextConstant kPermiteManifestarCTe =
    u"select coalesce(f.cte_permitir_faturar,1) cte_permitir_faturar\n"
    u"  from zorva_rh.funcionario f\n"
    u" where trim(f.username) = trim(:usuario)";
// The name may contain the word anywhere and in any case, and an empty url counts the same as a
// null one.
constexpr platform::TextConstant kIntegracaoERPAtiva = u"select 1\n"
                                                       u"  from zorva_mat.integracao_api ia\n"
                                                       u" where upper(ia.nome) like '%PROTHEUS%'\n"
                                                       u"   and nullif(ia.url, '') is not null";
constexpr platform::TextConstant kRotinaDoBanco =
    u"select format('%I.%I', n.nspname, p.proname) nome, p.prokind\n"
    u"  from pg_catalog.pg_proc p\n"
    u"  join pg_catalog.pg_namespace n on n.oid = p.pronamespace\n"
    u" where lower(p.proname) = lower(:rotina)\n"
    u"   and (lower(n.nspname) = lower(cast(:esquema as text))\n"
    u"        or (cast(:esquema as text) is null and pg_catalog.pg_function_is_visible(p.oid)))\n"
    u"   and p.prokind in ('p', 'f')\n"
    u"   and p.pronargs >= :argumentos\n"
    u"   and p.pronargs - p.pronargdefaults <= :argumentos\n"
    u" order by p.prokind desc, p.oid\n"
    u" limit 1";
// Applies the same conditions on the API as kIntegracaoERPAtiva, so a resource whose API has no
// url is reported as not found.
constexpr platform::TextConstant kProcedimentoDoRecurso = u"SELECT IR.STORED_PROCEDURE\n"
                                                          u"  FROM ZORVA_MAT.INTEGRACAO_RECURSO IR,\n"
                                                          u"       ZORVA_MAT.INTEGRACAO_API IA\n"
                                                          u" WHERE IR.ID_INTEGRACAO_API = IA.ID_INTEGRACAO_API\n"
                                                          u"   AND IR.NOME_RECURSO = :NOME_RECURSO\n"
                                                          u"   AND UPPER(IA.NOME) LIKE '%PROTHEUS%'\n"
                                                          u"   AND NULLIF(IA.URL, '') IS NOT NULL";
// %1 takes the list of nature types as text, since a single bound parameter cannot stand for a
// whole IN list; OperacaoSTDIEF checks that text first. A tax value of exactly 0 selects the "sem"
// column.
constexpr platform::TextConstant kOperacaoSTDIEF =
    u" SELECT CASE WHEN :p_valorImposto = 0 THEN o.operacao_st_dief_sem ELSE o.operacao_st_dief END operacao_st_dief"
    u" FROM zorva_mat.natureza_operacao o WHERE o.tipo_natureza in (%1)"
    u" AND o.codigo_natureza_operacao = :p_codigo_natureza";
constexpr platform::TextConstant kLiberaVencimentoPagar =
    u"select zorva_fin.pkg_titulo_pagar__LiberacaoVencimentoPagar(:codigo_empresa, :codigo_fornecedor, "
    u":numero_titulo, :usuario_liberado, :data_vencimento) liberado";
// The function is evaluated once per row of config_zorva, so an empty configuration table gives no
// row and FormataNumeroTituloReceber returns an empty text.
constexpr platform::TextConstant kFormataNumeroTituloReceber =
    u"select zorva_fin.pkg_titulo_receber__formatanumerotituloreceber(:p_codigo_empresa, "
    u":p_numero_titulo, :p_parcela, :p_separador, :p_formato) numero\n"
    u"  from zorva.config_zorva";
constexpr platform::TextConstant kTributacaoMonofasica = u"select 1 from zorva_fis.situacao_tributaria st\n"
                                                         u" where st.codigo_situacao_tributaria = :codigo\n"
                                                         u"   and coalesce(st.tributacao_monofasica,0) = 1";
constexpr platform::TextConstant kProdutoTributacaoMonofasica =
    u"select zorva_ven.pkg_produto_origem_combustivel__produto_tributacao_monofasica("
    u":sequencial_produto, :tipo) monofasica";
// The inner join drops a product without a fiscal classification, which therefore looks the same
// as a product that does not exist.
constexpr platform::TextConstant kUnidadeTributavel =
    u"select cf.unidade_tributavel\n"
    u"  from zorva_ven.produto p\n"
    u"  join zorva_fis.classificacao_fiscal cf on cf.id_classificacao_fiscal = p.id_classificacao_fiscal\n"
    u" where p.sequencial_produto = :sequencial_produto";
// The product arrives by its code and the query turns it into the sequence number the function
// expects. An unknown code gives no row, which SomaIPIBaseICMS returns as 0.
constexpr platform::TextConstant kSomaIPIBaseICMS =
    u"select zorva_mat.pkg_item_nota_servico__soma_ipi_base_calculo_icms(:sequencial_categoria_pedido, "
    u":codigo_cliente, p.sequencial_produto) soma\n"
    u"  from zorva_ven.produto p\n"
    u" where p.codigo_produto = :codigo_produto";
// The integration's routine, called with its arguments bound: a procedure or a function.
constexpr platform::TextConstant kChamaProcedimento = u"CALL %1(%2)";
// PostgreSQL runs a procedure with CALL and a function inside a SELECT, hence the two forms. %1 is
// the routine's name and %2 the list of parameter placeholders, not their values.
constexpr platform::TextConstant kChamaFuncao = u"SELECT %1(%2)";
constexpr platform::TextConstant kAdvertencia = u".:: Advertência ::.";

// Integer value of a part of a key; a part that is not a number raises.
qint64 inteiro(const QString &texto)
{
    bool ok = false;
    // Surrounding spaces are accepted and leading zeros do not matter, as the base is 10: "007"
    // gives 7. An empty text fails the conversion and so raises as well.
    const qint64 v = texto.trimmed().toLongLong(&ok);
    if (!ok)
        throw Exception(QStringLiteral("'%1' não é um número inteiro válido").arg(texto));
    return v;
}

} // namespace

// Lists every SQL constant above under its own name. The texts with %1 or %2 markers go through
// lambdas that fill them with sample names or lists, so that what is registered is a complete
// statement; a changed marker in a constant needs the matching change here.
ZORVA_SQL_UNIT({"kBoletoHomologado", kBoletoHomologado}, {"kContaDoBoleto", kContaDoBoleto},
               {"kNotaDoBoleto", kNotaDoBoleto}, {"kBoletosDaNota", kBoletosDaNota},
               {"kCategoriaPedidoAtiva", kCategoriaPedidoAtiva}, {"kEntidadeAtiva", kEntidadeAtiva},
               {"kPermiteManifestarCTe", kPermiteManifestarCTe}, {"kIntegracaoERPAtiva", kIntegracaoERPAtiva},
               {"kRotinaDoBanco", kRotinaDoBanco}, {"kProcedimentoDoRecurso", kProcedimentoDoRecurso},
               {"kChamaProcedimento",
                [] { return QString(kChamaProcedimento).arg(QStringLiteral("zorva.set_nls_parameters"), QString()); }},
               {"kChamaFuncao",
                [] {
                    return QString(kChamaFuncao)
                        .arg(QStringLiteral("zorva_nfe.descricao_situacao"), QStringLiteral(":p_id, :p_operacao"));
                }},
               {"kOperacaoSTDIEF", [] { return QString(kOperacaoSTDIEF).arg(QStringLiteral("'E'")); }},
               {"kLiberaVencimentoPagar", kLiberaVencimentoPagar},
               {"kFormataNumeroTituloReceber", kFormataNumeroTituloReceber},
               {"kTributacaoMonofasica", kTributacaoMonofasica},
               {"kProdutoTributacaoMonofasica", kProdutoTributacaoMonofasica},
               {"kUnidadeTributavel", kUnidadeTributavel}, {"kSomaIPIBaseICMS", kSomaIPIBaseICMS});

QString NomeRecursoIntegracao(TRecursoIntegracaoProtheus recurso)
{
    // The enumeration's value is the index, so these names must stay in the order of
    // TRecursoIntegracaoProtheus and a new member needs its name at the same place. There is no
    // range check: the value must lie between 0 and 13. The spelling matters too, because
    // kProcedimentoDoRecurso compares NOME_RECURSO exactly.
    static const char *const nomes[] = {
        "GRUPO",      "FAMILIA",           "PRODUTO",         "RECEBIMENTOANIMAIS", "ACERTOPECUARISTA",
        "ABATE",      "QUARTEIO",          "DESOSSA",         "RECLASSIFICACAO",    "REPROCESSO",
        "INVENTARIO", "ROMANEIOEXPEDICAO", "DEVOLUCAOFISICA", "RECEPCAOPRODUTO"};
    return QString::fromLatin1(nomes[static_cast<int>(recurso)]);
}

// The lookup uses the two ids alone; contaTexto serves only to name the account in the warning.
// With avisa false the answer is given without any message.
bool BoletoHomologado(const QString &contaTexto, bool avisa, platform::Id idEspecieCobranca,
                      platform::Id sequencialContaCorrente)
{
    Query q(nullptr, BaseDados());
    q.setSql(kBoletoHomologado);
    q.paramByName(QStringLiteral("id_especie_cobranca")).setAsInteger(idEspecieCobranca);
    q.paramByName(QStringLiteral("sequencial_conta_corrente")).setAsInteger(sequencialContaCorrente);
    q.open();
    if (!q.isEmpty())
        return true;
    // The species is shown with at least five digits, so 7 appears as 00007.
    if (avisa)
        ui::messageBox(QStringLiteral("ATENÇÃO: Não está homologada a impressão de boleto para a conta ") + contaTexto +
                           QStringLiteral(", espécie de cobrança ") +
                           QStringLiteral("%1").arg(idEspecieCobranca, 5, 10, QLatin1Char('0')) + QStringLiteral(" ") +
                           QStringLiteral(" e não será possível a emissão do boleto, por favor, contacte o "
                                          "administrador do sistema!"),
                       kAdvertencia, ui::MB_ICONWARNING);
    return false;
}

// A title passes two gates in turn: species and account must be homologated, and a note tied to it
// must not be waiting for transmission. A refusal at either gate has already been explained to the
// user when false is returned, but an unknown title returns false without a message.
bool BoletoLiberadoImpressao(platform::Id sequencialTituloReceber)
{
    Query q(nullptr, BaseDados());
    q.setSql(kContaDoBoleto);
    q.paramByName(QStringLiteral("sequencial_titulo_receber")).setAsInteger(sequencialTituloReceber);
    q.open();
    if (q.isEmpty())
        return false;
    if (!BoletoHomologado(q.fieldByName(QStringLiteral("conta")).asString(), true,
                          q.fieldByName(QStringLiteral("id_especie_cobranca")).asId(),
                          q.fieldByName(QStringLiteral("sequencial_conta_corrente")).asId()))
        return false;

    // The same query object takes the next statement, so whatever is needed from the account row
    // has to be read before this point.
    q.setSql(kNotaDoBoleto);
    q.paramByName(QStringLiteral("sequencial_titulo_receber")).setAsInteger(sequencialTituloReceber);
    q.open();
    // Three cases let the boleto through: no electronic note, a note in situation "A", or a form
    // of emission other than 1. Only a note with form 1 in some other situation reaches the
    // warning below.
    if (q.isEmpty() || q.fieldByName(QStringLiteral("situacao")).asString() == QLatin1String("A") ||
        q.fieldByName(QStringLiteral("forma_emissao")).asInteger() != 1)
        return true;
    ui::messageBox(QStringLiteral("ATENÇÃO: o boleto só poderá ser impresso após a transmissão da nota !"),
                   kAdvertencia, ui::MB_ICONWARNING);
    return false;
}

// Checks one title for each species and account of the note rather than every title. A note
// without titles returns true, as there is nothing to block.
bool BoletosNotaLiberados(platform::Id sequencialNotaSaida)
{
    Query q(nullptr, BaseDados());
    q.setSql(kBoletosDaNota);
    q.paramByName(QStringLiteral("sequencial_nota_saida")).setAsInteger(sequencialNotaSaida);
    q.open();
    QList<platform::Id> titulos;
    // The title numbers are copied out and the query closed before the checks start, since each
    // check runs queries of its own and may wait on a message box.
    for (platform::db::RecordWalk w(q); w.next();)
        titulos << q.fieldByName(QStringLiteral("sequencial_titulo_receber")).asId();
    q.close();
    bool liberados = true;
    // The call stands to the left of && so that it still runs, and still warns, after an earlier
    // title has failed; with the operands swapped the loop would go silent after the first
    // refusal.
    for (const platform::Id titulo : titulos)
        liberados = BoletoLiberadoImpressao(titulo) && liberados; // every group is checked
    return liberados;
}

bool CategoriaPedidoAtiva(platform::Id sequencialCategoriaPedido)
{
    // Zero stands for no category chosen and passes without a query. An unknown category and a
    // deactivated one both fail, each with its own message.
    if (sequencialCategoriaPedido == 0)
        return true;
    Query q(nullptr, BaseDados());
    q.setSql(kCategoriaPedidoAtiva);
    q.paramByName(QStringLiteral("sequencial_categoria_pedido")).setAsInteger(sequencialCategoriaPedido);
    q.open();
    if (q.isEmpty()) {
        ui::messageBox(QStringLiteral("Categoria não cadastrada!"), QStringLiteral("Atenção"), ui::MB_ICONWARNING);
        return false;
    }
    if (q.fieldByName(QStringLiteral("Ativa")).asInteger() == 0) {
        ui::messageBox(QStringLiteral("Atenção! Esta categoria está desativada!"), QStringLiteral("Atenção"),
                       ui::MB_ICONERROR);
        return false;
    }
    return true;
}

// Returns the stored value as it is. An unknown entity gives 0, so the result cannot tell it from
// one stored with 0.
int EntidadeAtiva(platform::Id idEntidade)
{
    Query q(nullptr, BaseDados());
    q.setSql(kEntidadeAtiva);
    q.paramByName(QStringLiteral("id_entidade")).setAsInteger(idEntidade);
    q.open();
    return q.isEmpty() ? 0 : q.fieldByName(QStringLiteral("ativa")).asInteger();
}

// Works as a gate rather than a question: it returns normally only when the user may go on, and
// otherwise warns and leaves through the silent abort. Call it before any step that must not
// happen without the permission.
void PermiteManifestarCTe()
{
    Query q(nullptr, BaseDados());
    q.setSql(kPermiteManifestarCTe);
    q.paramByName(QStringLiteral("usuario")).setAsString(UsuarioBanco().trimmed());
    q.open();
    const int permite = q.isEmpty() ? 0 : q.fieldByName(QStringLiteral("cte_permitir_faturar")).asInteger();
    if (permite != 0)
        return;
    ui::messageDlg(QStringLiteral("O seu Usuário não tem Permissão para Manifestar um CTe (Cadastro de Funcionário aba "
                                  "\"Permissões\" sub-aba \"CTe\". Por Favor Verifique!"),
                   ui::MsgType::Warning, ui::mbOK);
    platform::abortSilently();
}

// The result and `mensagens` carry the same text, and an empty one means the key is accepted. A
// wrong length or check digit ends the check at once, while the later comparisons are gathered so
// that the user sees all differences together. Counting from 0, the parts compared are state 0-1,
// year 2-3, month 4-5, issuer 6-19, model 20-21, series 22-24 and number 25-33; position 43 is the
// check digit.
QString ValidaChaveAcesso(const QString &chave, int codigoUF, const QString &documento, const QString &outroDocumento,
                          qint64 numero, int serie, int modelo, const QDate &data, QString &mensagens)
{
    mensagens.clear();
    if (chave.size() != 44) {
        mensagens = QStringLiteral("Chave de Acesso deve possuir 44 dígitos\n");
        return mensagens;
    }
    // The digit is computed over the first 43 characters and compared as text with the last one.
    // The length test above has to come first, so that both parts are complete.
    if (chave.mid(43, 1) != DigitoModulo11Base(chave.left(43), 9, false)) {
        mensagens = QStringLiteral("Chave de Acesso Inválida!\n");
        return mensagens;
    }
    // Without any digit in the typed document the comparison with the note is skipped altogether,
    // and the key has been checked for length and check digit only.
    if (SomenteNumeros(documento).isEmpty())
        return mensagens;

    QString falhas;
    // From here on a part of the key that is not a number raises from inteiro instead of adding a
    // line to `falhas`.
    if (inteiro(chave.mid(0, 2)) != codigoUF)
        falhas += QStringLiteral("   Estado inválido\n");
    if (inteiro(chave.mid(4, 2)) != data.month())
        falhas += QStringLiteral("   Mês Inválido\n");
    // The key holds two digits of the year: a note of March 2024 needs 24 here and 03 in the
    // month.
    if (inteiro(chave.mid(2, 2)) != data.year() % 100)
        falhas += QStringLiteral("   Ano Inválido\n");
    // For series 890 to 899 the issuer in the key is not compared with the documents; all the
    // other parts still are.
    if (serie < 890 || serie > 899) {
        // The issuer of the key must be the typed document, or the other document when one is given.
        const qint64 emitente = inteiro(chave.mid(6, 14));
        // Both sides are compared as numbers, so a shorter document still matches its zero-filled
        // form in the key: 123 equals 00000000000123.
        const bool confereDocumento = emitente == inteiro(ZerosEsquerda(SomenteNumeros(documento), 14));
        const QString outro = SomenteNumeros(outroDocumento);
        // The test for an empty text comes first, so that a missing second document is never
        // padded and compared.
        const bool confereOutro = !outro.isEmpty() && emitente == inteiro(ZerosEsquerda(outro, 14));
        if (!confereDocumento && !confereOutro)
            falhas += QStringLiteral("   CNPJ/CPF inválido\n");
    }
    if (inteiro(chave.mid(20, 2)) != modelo)
        falhas += QStringLiteral("   Modelo inválido\n");
    // The comparison is numeric, so "001" in the key matches series 1.
    if (inteiro(chave.mid(22, 3)) != serie)
        falhas += QStringLiteral("   Série inválida\n");
    if (inteiro(chave.mid(25, 9)) != numero)
        falhas += QStringLiteral("   Número inválido\n");

    if (!falhas.isEmpty())
        mensagens = QStringLiteral("Divergencia entre Chave de Acesso e Informação Digitada na Nota: \n") + falhas +
                    QStringLiteral("Por Favor Corrija a Informação e Tente Novamente!");
    return mensagens;
}

bool IntegracaoERPAtiva()
{
    Query q(nullptr, BaseDados());
    q.setSql(kIntegracaoERPAtiva);
    q.open();
    return !q.isEmpty();
}

bool RecursoIntegracaoAtivo(const QString &nomeApi, const QString &nomeRecurso)
{
    return RecursoIntegracaoHabilitado(platform::db::kBaseDaBiblioteca, nomeApi, nomeRecurso);
}

namespace {

// What rotinaDoBanco hands to the caller for building the call. The name comes from the server's
// catalogue and not from the configured text, so it can be placed in the statement as it stands.
struct Rotina {
    QString nome;      // schema and name, quoted as the server quotes them
    bool procedimento; // CALL rather than SELECT
};

// The routine of the database that a resource names ("SCHEMA.ROTINA", "OWNER.PKG.ROTINA" for
// the package routine written as owner.pkg__rotina, or "ROTINA" on the search path) and that
// takes `argumentos` arguments; raises when there is none.
Rotina rotinaDoBanco(const QString &texto, int argumentos)
{
    // Each part must be a plain identifier of at least one character. An empty configuration or a
    // doubled dot, as in "A..B", yields an empty part and is refused.
    static const QRegularExpression parte(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
    const QStringList partes = texto.trimmed().split(u'.');
    bool valido = !partes.isEmpty() && partes.size() <= 3;
    for (const QString &p : partes)
        valido = valido && parte.match(p).hasMatch();
    if (!valido)
        throw Exception(QStringLiteral("Rotina \"%1\" inválida para o recurso de integração.").arg(texto.trimmed()));
    QString esquema, nome;
    // "OWNER.PKG.ROTINA" becomes schema OWNER and name PKG__ROTINA. Upper or lower case does not
    // matter, because the catalogue query compares in lower case. With a single part the schema
    // stays unset and the search path decides.
    if (partes.size() == 3) {
        esquema = partes[0];
        nome = partes[1] + QStringLiteral("__") + partes[2];
    } else if (partes.size() == 2) {
        esquema = partes[0];
        nome = partes[1];
    } else {
        nome = partes[0];
    }
    Query q(nullptr, BaseDados());
    q.setSql(kRotinaDoBanco);
    q.paramByName(QStringLiteral("rotina")).setAsString(nome);
    q.paramByName(QStringLiteral("esquema")).setAsString(esquema);
    q.paramByName(QStringLiteral("argumentos")).setAsInteger(argumentos);
    q.open();
    if (q.isEmpty())
        throw Exception(QStringLiteral("Rotina \"%1\" não existe no banco de dados.").arg(texto.trimmed()));
    return {q.fieldByName(QStringLiteral("nome")).asString(),
            q.fieldByName(QStringLiteral("prokind")).asString() == u'p'};
}

} // namespace

// Apart from an abort, a failure here ends in a message and false, including an invalid or unknown
// routine raised by rotinaDoBanco. True means that the routine ran without an error; a value
// returned by a function is not read.
bool ExecutaRecursoIntegracao(TRecursoIntegracaoProtheus recurso, const QString &id, int operacao, const QString &extra)
{
    const QString nomeRecurso = NomeRecursoIntegracao(recurso);
    try {
        Query q(nullptr, BaseDados());
        q.setSql(kProcedimentoDoRecurso);
        q.paramByName(QStringLiteral("NOME_RECURSO")).setAsString(nomeRecurso);
        q.open();
        if (q.isEmpty()) {
            ui::messageDlg(QStringLiteral("Recurso (") + nomeRecurso +
                               QStringLiteral(") não lozalizado no Console de Integração. Por favor verifique."),
                           ui::MsgType::Information, ui::mbOK);
            return false;
        }
        const QString procedimento = q.fieldByName(QStringLiteral("STORED_PROCEDURE")).asString();
        q.close();

        static const char *const letras[] = {"I", "U", "D"};
        // 0, 1 and 2 become "I", "U" and "D"; any other operation leaves the letter unset and the
        // routine is still called.
        const QString letra = operacao >= 0 && operacao <= 2 ? QString::fromLatin1(letras[operacao]) : QString();
        // Only this resource takes a third argument. The flag sets the number of arguments
        // searched for, the placeholders and the binding, and these three must agree: the search
        // picks an overload by that number.
        const bool comExtra = recurso == TRecursoIntegracaoProtheus::riRECLASSIFICACAO;
        const Rotina rotina = rotinaDoBanco(procedimento, comExtra ? 3 : 2);

        // The arguments travel as bound values, never inside the statement's text.
        Query chamada(nullptr, BaseDados());
        // The two-argument form of arg() fills both markers in a single pass, so the text put in
        // for %1 is not searched for further markers.
        chamada.setSql(QString(rotina.procedimento ? kChamaProcedimento : kChamaFuncao)
                           .arg(rotina.nome, comExtra ? QStringLiteral(":p_id, :p_operacao, :p_extra")
                                                      : QStringLiteral(":p_id, :p_operacao")));
        chamada.paramByName(QStringLiteral("p_id")).setAsString(id);
        chamada.paramByName(QStringLiteral("p_operacao")).setAsString(letra);
        if (comExtra)
            chamada.paramByName(QStringLiteral("p_extra")).setAsString(extra);
        // A SELECT returns a result set and has to be opened, while a CALL is simply executed.
        if (rotina.procedimento)
            chamada.execSQL();
        else
            chamada.open();
        return true;
    } catch (const platform::Abort &) {
        // Handled ahead of the general case so that a silent abort travels on to the caller
        // without a message.
        throw;
    } catch (const std::exception &e) {
        // The platform's own exception holds its message as a QString; any other offers only the
        // bytes of what(), read here as UTF-8.
        const auto *pe = dynamic_cast<const Exception *>(&e);
        ui::messageDlg(pe ? pe->message() : QString::fromUtf8(e.what()), ui::MsgType::Information, ui::mbOK);
        return false;
    }
}

QVariant OperacaoSTDIEF(const QString &tiposNatureza, platform::Currency valorImposto, platform::Id codigoNatureza)
{
    // The list is written by the calling code; anything but SQL literals is refused.
    static const QRegularExpression lista(
        QStringLiteral("^\\s*('[^']*'|-?\\d+(\\.\\d+)?)(\\s*,\\s*('[^']*'|-?\\d+(\\.\\d+)?))*\\s*$"));
    // Accepts one or more quoted texts or numbers separated by commas: 'E','S' and 1, -2.5 pass,
    // while an empty list or a bare E raises. A quoted text cannot contain a quote, not even a
    // doubled one.
    if (!lista.match(tiposNatureza).hasMatch())
        throw Exception(QStringLiteral("Lista de tipos de natureza inválida: %1").arg(tiposNatureza));
    Query q(nullptr, BaseDados());
    q.setSql(QString(kOperacaoSTDIEF).arg(tiposNatureza));
    q.paramByName(QStringLiteral("p_valorImposto")).setAsCurrency(valorImposto);
    q.paramByName(QStringLiteral("p_codigo_natureza")).setAsInteger(codigoNatureza);
    q.open();
    // No matching nature gives an invalid QVariant, which the caller can tell from a stored value.
    // If several rows match, the first one is used.
    if (q.isEmpty())
        return QVariant();
    return q.fields().first()->value();
}

// Returns the codigo_regiao_uf of the customer's state as text, not the state's letters. It takes
// two lookups: the customer's uf, then the state row with that uf. A customer without one ends in
// an empty text before the second lookup.
QString UFCliente(platform::Id codigoCliente)
{
    const QString uf = BuscaValor(QStringLiteral("zorva_fin.cliente"), QStringLiteral("uf"),
                                  QStringLiteral("codigo_cliente"), codigoCliente)
                           .toString()
                           .trimmed();
    if (uf.isEmpty())
        return {};
    return platform::db::variantToText(
        BuscaValor(QStringLiteral("zorva_mat.estado"), QStringLiteral("codigo_regiao_uf"), QStringLiteral("uf"), uf));
}

// The decision lies in the database function; its number is passed on unchanged, and 0 stands for
// no row.
int LiberaVencimentoPagar(const QString &numeroTitulo, const QString &usuarioLiberado, const QDate &dataVencimento,
                          platform::Id codigoFornecedor, platform::Id codigoEmpresa)
{
    Query q(nullptr, BaseDados());
    q.setSql(kLiberaVencimentoPagar);
    q.paramByName(QStringLiteral("codigo_empresa")).setAsInteger(codigoEmpresa);
    q.paramByName(QStringLiteral("codigo_fornecedor")).setAsInteger(codigoFornecedor);
    q.paramByName(QStringLiteral("numero_titulo")).setAsString(numeroTitulo);
    q.paramByName(QStringLiteral("usuario_liberado")).setAsString(usuarioLiberado);
    q.paramByName(QStringLiteral("data_vencimento")).setAsDate(dataVencimento);
    q.open();
    return q.isEmpty() ? 0 : q.fields().first()->asInteger();
}

QString FormataNumeroTituloReceber(const QString &numeroTitulo, const QString &separador, const QString &formato,
                                   int parcela, platform::Id codigoEmpresa)
{
    Query q(nullptr, BaseDados());
    q.setSql(kFormataNumeroTituloReceber);
    q.paramByName(QStringLiteral("p_codigo_empresa")).setAsInteger(codigoEmpresa);
    q.paramByName(QStringLiteral("p_numero_titulo")).setAsString(numeroTitulo);
    q.paramByName(QStringLiteral("p_parcela")).setAsInteger(parcela);
    q.paramByName(QStringLiteral("p_separador")).setAsString(separador);
    q.paramByName(QStringLiteral("p_formato")).setAsString(formato);
    q.open();
    return q.isEmpty() ? QString() : q.fields().first()->asString();
}

// Three conditions must hold: at least three characters, a row flagged as monofásica, and an
// ending of 02, 15, 53 or 61. So "061" passes when its row is flagged, "000" fails even then, and
// "61" is refused for its length without a query.
bool TributacaoMonofasica(const QString &codigoSituacaoTributaria)
{
    if (codigoSituacaoTributaria.size() < 3)
        return false;
    Query q(nullptr, BaseDados());
    q.setSql(kTributacaoMonofasica);
    q.paramByName(QStringLiteral("codigo")).setAsString(codigoSituacaoTributaria);
    q.open();
    if (q.isEmpty())
        return false;
    bool ok = false;
    // The ending is read as a number, so "02" gives 2; an ending that is not numeric clears `ok`
    // and yields false.
    const int final = codigoSituacaoTributaria.right(2).toInt(&ok);
    return ok && (final == 2 || final == 15 || final == 53 || final == 61);
}

int ProdutoTributacaoMonofasica(const QString &tipo, platform::Id sequencialProduto)
{
    Query q(nullptr, BaseDados());
    q.setSql(kProdutoTributacaoMonofasica);
    q.paramByName(QStringLiteral("sequencial_produto")).setAsInteger(sequencialProduto);
    q.paramByName(QStringLiteral("tipo")).setAsString(tipo);
    q.open();
    return q.isEmpty() ? 0 : q.fields().first()->asInteger();
}

// An empty text covers both a product that does not exist and one without a fiscal classification.
QString UnidadeTributavel(platform::Id sequencialProduto)
{
    Query q(nullptr, BaseDados());
    q.setSql(kUnidadeTributavel);
    q.paramByName(QStringLiteral("sequencial_produto")).setAsInteger(sequencialProduto);
    q.open();
    return q.isEmpty() ? QString() : q.fields().first()->asString();
}

int SomaIPIBaseICMS(const QString &codigoProduto, platform::Id codigoCliente, platform::Id sequencialCategoriaPedido)
{
    Query q(nullptr, BaseDados());
    q.setSql(kSomaIPIBaseICMS);
    q.paramByName(QStringLiteral("sequencial_categoria_pedido")).setAsInteger(sequencialCategoriaPedido);
    q.paramByName(QStringLiteral("codigo_cliente")).setAsInteger(codigoCliente);
    q.paramByName(QStringLiteral("codigo_produto")).setAsString(codigoProduto);
    q.open();
    return q.isEmpty() ? 0 : q.fields().first()->asInteger();
}
