/*
 * Decides whether a receivable title may be stored and works out the values that depend on its
 * codes. The caller runs Antes, then its own bank account check, then Depois; either one stops at
 * the first rule that fails and returns a Recusa in place of its results. The title itself is not
 * changed: derived values come back in Derivados and Finais for the caller to apply. The
 * statements defined here only read, but one of them locks the supplier advance, so Depois has to
 * run in the transaction that stores the title.
 */
#include "RegrasTituloReceber.h"

#include "CamposTituloReceber.h"

#include "core/Format.h"
#include "core/TextConstant.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"

namespace regras_titulo_receber {

namespace {

constexpr platform::TextConstant kConfiguracao = uR"SQL(SELECT /*PRG #4050*/
       coalesce(c.plano_contas_unificado, 0) AS plano_contas_unificado
  FROM zorva.config_zorva c)SQL";
constexpr platform::TextConstant kEspecieTitulo = uR"SQL(SELECT /*PRG #4050*/ e.sequencial_especie_titulo
  FROM zorva_fin.especie_titulo e
 WHERE e.codigo_especie = :CODIGO_ESPECIE)SQL";
// A null parameter counts as 0, and a company without a row ends up as 0 too, so the cost object
// is required only where the parameter is 1.
constexpr platform::TextConstant kObrigatorioObjetoCusto =
    uR"SQL(SELECT /*PRG #4050*/ coalesce(p.obrigatorio_objeto_custo, 0)
  FROM zorva_fin.parametros p
 WHERE p.codigo_empresa = :CODIGO_EMPRESA)SQL";
constexpr platform::TextConstant kRazaoSocialCliente = uR"SQL(SELECT /*PRG #4050*/ c.razao_social
  FROM zorva_fin.cliente c
 WHERE c.codigo_cliente = :CODIGO_CLIENTE)SQL";
constexpr platform::TextConstant kDescricaoEmpenho = uR"SQL(SELECT /*PRG #4050*/ e.descricao
  FROM zorva_ger.empenho e
 WHERE e.codigo_empenho = :CODIGO_EMPENHO)SQL";
// The inner join drops an empenho without a group, so it fails the check just like one whose group
// has another type.
constexpr platform::TextConstant kGrupoEmpenho = uR"SQL(SELECT /*PRG #4050*/ 1
  FROM zorva_ger.empenho e, zorva_ger.grupo_empenho g
 WHERE e.codigo_grupo_empenho = g.codigo_grupo_empenho
   AND g.tipo in ('R','I')
   AND e.codigo_empenho = :CODIGO_EMPENHO)SQL";
constexpr platform::TextConstant kObjetoCustoPermitido = uR"SQL(SELECT /*PRG #4050*/ 1
  FROM zorva_ger.objeto_custo o, zorva_fis.conta_contabil_objeto_custo co
 WHERE o.codigo_objeto_custo = co.codigo_objeto_custo
   AND o.ativo = 1
   AND co.codigo_conta_contabil = :CODIGO_CONTA_CONTABIL
   AND o.codigo_objeto_custo = :CODIGO_OBJETO_CUSTO)SQL";
// The account may belong to the title's company or to a company that lists it as a branch: if
// company 5 is registered in filial under company 1, accounts of company 1 are accepted for a
// title of company 5. The last condition turns away accounts for which possui_filhos does not
// return 0.
constexpr platform::TextConstant kContaValida = uR"SQL(SELECT /*PRG #4050*/ 1
  FROM zorva_ger.empenho e, zorva_fis.conta_contabil cc
 WHERE e.codigo_empenho = :CODIGO_EMPENHO
   AND E.ATIVO = 1
   AND E.TIPO_EMPENHO_FINANCEIRO = 1
   AND CC.CONTA = e.codigo_empenho
   AND (cc.codigo_empresa = :CODIGO_EMPRESA
        OR cc.codigo_empresa IN (SELECT f.codigo_empresa
                                   FROM zorva_fis.filial f
                                  WHERE f.codigo_empresa_filial = :CODIGO_EMPRESA))
   AND zorva_fis.pkg_conta_contabil__possui_filhos(cc.codigo_conta_contabil) = 0)SQL";
constexpr platform::TextConstant kTipoCobranca = uR"SQL(SELECT /*PRG #4050*/ ec.tipo
  FROM zorva_fin.especie_cobranca ec
 WHERE ec.id_especie_cobranca = :ID_ESPECIE_COBRANCA)SQL";
// A title not yet linked to an advance gives no row, and Depois then keeps the advance set by the
// caller.
constexpr platform::TextConstant kResarcimento = uR"SQL(SELECT /*PRG #4050*/ r.sequencial_adiantamento_fornecedor
  FROM zorva_fin.adiantamento_resarcimento r
 WHERE r.sequencial_titulo_receber = :SEQUENCIAL_TITULO_RECEBER)SQL";
// The advance locked first: its sums are read in the statement after, so they see what a clerk
// who held the lock before stored.
constexpr platform::TextConstant kTravaAdiantamento = uR"SQL(SELECT /*PRG #4050*/ a.sequencial_adiantamento_fornecedor
  FROM zorva_fin.adiantamento_fornecedor a
 WHERE a.sequencial_adiantamento_fornecedor = :ID_ADIANTAMENTO_FORNECEDOR
   FOR UPDATE)SQL";
// The title being saved is left out of total_titulo because its stored value may be about to
// change; Depois adds the value now on the row instead. The coalesce around each sum turns "no
// rows" into 0, without which an advance with no payments or no other titles would give null.
constexpr platform::TextConstant kAdiantamento = uR"SQL(SELECT /*PRG #4050*/ a.valor_adiantamento, a.data_criacao,
       round((SELECT coalesce(sum(coalesce(v.valor_pago, 0)), 0)
                FROM zorva_mat.vencimentos_nota v
               WHERE v.sequencial_titulo_pagar = a.sequencial_titulo_pagar), 2) AS valor_pago,
       round((SELECT coalesce(sum(t.valor), 0)
                FROM zorva_fin.adiantamento_resarcimento r
                JOIN zorva_fin.titulo_receber t ON t.sequencial_titulo_receber = r.sequencial_titulo_receber
               WHERE r.sequencial_adiantamento_fornecedor = a.sequencial_adiantamento_fornecedor
                 AND r.sequencial_titulo_receber <> :SEQUENCIAL_TITULO_RECEBER), 2) AS total_titulo
  FROM zorva_fin.adiantamento_fornecedor a
 WHERE a.sequencial_adiantamento_fornecedor = :ID_ADIANTAMENTO_FORNECEDOR)SQL";
// A null flag counts as active, and a client without an entity gives no row. The parameter has the
// same name as in kEntidadeAgente, so that inativa can run either statement.
constexpr platform::TextConstant kEntidadeCliente = uR"SQL(SELECT /*PRG #4050*/ coalesce(e.ativa, 1)
  FROM zorva_fin.cliente c
  JOIN zorva_ven.entidade e ON e.id_entidade = c.id_entidade
 WHERE c.codigo_cliente = :CODIGO)SQL";
constexpr platform::TextConstant kEntidadeAgente = uR"SQL(SELECT /*PRG #4050*/ coalesce(e.ativa, 1)
  FROM zorva_fin.representante r
  JOIN zorva_ven.entidade e ON e.id_entidade = r.id_entidade
 WHERE r.codigo_representante = :CODIGO)SQL";
constexpr platform::TextConstant kDiasEmissao = uR"SQL(SELECT /*PRG #4050*/ p.valor_n
  FROM zorva_fis.parametro_contabil p
 WHERE p.nome = 'p$dias_emissao_titulo_avulso')SQL";

ZORVA_SQL_UNIT({"kConfiguracao", kConfiguracao}, {"kEspecieTitulo", kEspecieTitulo},
               {"kObrigatorioObjetoCusto", kObrigatorioObjetoCusto}, {"kRazaoSocialCliente", kRazaoSocialCliente},
               {"kDescricaoEmpenho", kDescricaoEmpenho}, {"kGrupoEmpenho", kGrupoEmpenho},
               {"kObjetoCustoPermitido", kObjetoCustoPermitido}, {"kContaValida", kContaValida},
               {"kTipoCobranca", kTipoCobranca}, {"kResarcimento", kResarcimento},
               {"kTravaAdiantamento", kTravaAdiantamento}, {"kAdiantamento", kAdiantamento},
               {"kEntidadeCliente", kEntidadeCliente}, {"kEntidadeAgente", kEntidadeAgente},
               {"kDiasEmissao", kDiasEmissao});

// Turns the 0 that means "none" into a null parameter. An SQL equality with null matches no row,
// so a missing code is never looked up as code 0.
QVariant chave(qint64 v)
{
    return v ? QVariant(v) : QVariant();
}

// A refusal shown as an error, without a box title of its own.
Recusa erro(const QString &texto)
{
    return Recusa{texto, Aviso::Erro, {}};
}

QString dia(const QDate &d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// The entity of a party is inactive only when its flag says 0; a party without an entity passes.
bool inativa(platform::db::Database &db, const QString &sql, qint64 codigo)
{
    // Null means that no row was found, as the statements already replace a null flag by 1.
    const QVariant ativa = platform::db::selectValue(db, sql, {{"CODIGO", codigo}});
    return !ativa.isNull() && platform::db::variantToDecimal(ativa).isZero();
}

} // namespace

// With ties to even, 0.125 becomes 0.12 and 0.135 becomes 0.14. The advance limit in Depois passes
// both sides through here, so they are compared in whole cents.
platform::Decimal Round2(const platform::Decimal &v)
{
    return v.rounded(2, platform::Rounding::HalfEven);
}

// A missing or null parameter gives 0, which switches the emission window off. A fraction is
// rounded with ties to even: 2.5 counts as 2 days.
int DiasEmissaoTituloAvulso(platform::db::Database &db)
{
    const QVariant v = platform::db::selectValue(db, kDiasEmissao);
    return v.isNull() ? 0 : int(platform::db::variantToDecimal(v).toInteger(platform::Rounding::HalfEven));
}

// Only the first letter of the origin counts here, whereas the manual flag in Antes needs exactly
// "D". An origin such as "D1" therefore has its emission date checked but is not flagged as
// manual.
bool HabilitaDataEmissao(bool insercao, const QString &origem, int dias)
{
    return insercao && origem.startsWith(u'D') && dias > 0;
}

// The order of the steps decides which text the clerk sees when several rules fail. On a refusal
// the values derived so far are dropped, so the caller gets either a complete Derivados or none.
std::variant<Derivados, Recusa> Antes(platform::db::Database &db, const Titulo &t, const Contexto &c)
{
    using platform::db::rowExists;
    using platform::db::selectRow;
    using platform::db::selectValue;
    Derivados d;
    // 1. and 2.
    d.manual = t.origem == QLatin1String("D") ? 1 : 0;
    // An unknown species code is not refused here; especieTitulo just stays empty for the caller
    // to deal with.
    const QVariant especie = selectValue(db, kEspecieTitulo, {{"CODIGO_ESPECIE", t.codigoEspecie}});
    if (!especie.isNull())
        d.especieTitulo = platform::db::variantToDecimal(especie).toInteger(platform::Rounding::HalfEven);
    // 3. The company's parameters.
    const int obrigatorio = selectValue(db, kObrigatorioObjetoCusto, {{"CODIGO_EMPRESA", t.empresa}}).toInt();
    // 4. Titles of billing are made only by the billing of an outgoing note.
    if (t.insercao && !c.faturamentoNotaSaidaAberto && t.origem == QLatin1String("F"))
        return Recusa{
            QStringLiteral("Não é possível incluir títulos com a Origem Faturamento!"), Aviso::Informacao, {}};
    // 5.
    d.descricaoTitulo = (t.cliente ? selectValue(db, kRazaoSocialCliente, {{"CODIGO_CLIENTE", t.cliente}})
                                   : selectValue(db, kDescricaoEmpenho, {{"CODIGO_EMPENHO", chave(t.empenho)}}))
                            .toString();
    // 6.
    const platform::db::Row cfg = selectRow(db, kConfiguracao);
    // Without a configuration row the chart of accounts counts as not unified, which also selects
    // the wording of the next refusal.
    d.planoContasUnificado = cfg ? cfg["PLANO_CONTAS_UNIFICADO"].asInteger() : 0;
    // An empenho of 0 is bound as null, matches nothing and is refused. Past this point the title
    // has an empenho of group type R or I.
    if (!rowExists(db, kGrupoEmpenho, {{"CODIGO_EMPENHO", chave(t.empenho)}}))
        return erro(d.planoContasUnificado != 0
                        ? QStringLiteral("A Conta Contábil deve pertencer a um grupo do tipo 'Receitas' ou 'Não "
                                         "Operacionais' !")
                        : QStringLiteral("O empenho deve pertencer a um grupo de empenho do tipo 'Receitas' ou 'Não "
                                         "Operacionais' !"));
    // 7.
    const auto objetoObrigatorio = [&]() -> std::optional<Recusa> {
        // Asked of new titles only, so a stored title without a cost object can still be edited
        // after the company makes it mandatory.
        if (t.insercao && obrigatorio == 1 && t.objetoCusto == 0)
            return erro(QStringLiteral("Objeto de Custo Obrigatório"));
        return std::nullopt;
    };
    // With the unified chart the account decides whether cost objects matter. Otherwise the one
    // check is that a required object is present; whether it suits the account is not looked at.
    if (d.planoContasUnificado == 1) {
        const campos_titulo_receber::ContaContabil conta =
            campos_titulo_receber::LeContaContabil(db, t.empenho, t.empresa);
        if (conta.possuiObjetoCusto >= 1) {
            // Comes before the lookup below, so that a missing object gets the text saying it is
            // required and not the one saying it is not permitted.
            if (auto r = objetoObrigatorio())
                return *r;
            // A cost object of 0 is bound as null and finds no row. For an account with cost
            // objects, a title without one is therefore refused here even when the company's
            // parameter does not require it.
            if (!rowExists(db, kObjetoCustoPermitido,
                           {{"CODIGO_CONTA_CONTABIL", conta.codigoContaContabil},
                            {"CODIGO_OBJETO_CUSTO", chave(t.objetoCusto)}}))
                return erro(QStringLiteral(
                    "Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! "));
        }
        // Only reported: t keeps its cost object, and the caller does the clearing. The flag stays
        // false when the chart is not unified.
        d.limpaObjetoCusto = conta.possuiCentroCusto == 0;
        if (t.empenho && !rowExists(db, kContaValida, {{"CODIGO_EMPENHO", t.empenho}, {"CODIGO_EMPRESA", t.empresa}}))
            return erro(QStringLiteral("Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo "
                                       "Financeiro! É necessário configurá-la no cadastro de Plano de Contas! "));
    } else if (auto r = objetoObrigatorio()) {
        return *r;
    }
    // 8.
    d.tipoCobranca = selectValue(db, kTipoCobranca, {{"ID_ESPECIE_COBRANCA", chave(t.especieCobranca)}}).toString();
    return d;
}

// Reads nothing from Derivados, so it relies on the Titulo the caller passes being up to date. The
// advance lock it may take lasts until the transaction ends, also after a refusal, so the caller
// should roll back promptly.
std::variant<Finais, Recusa> Depois(platform::db::Database &db, const Titulo &t, const Contexto &c)
{
    using platform::db::selectRow;
    using platform::db::selectValue;
    Finais f;
    // 10. The advance the title reimburses, locked while its sums are compared.
    f.adiantamentoFornecedor = c.adiantamentoFornecedor;
    // A link already stored for this title wins over the advance the caller set.
    const QVariant resarcimento = selectValue(db, kResarcimento, {{"SEQUENCIAL_TITULO_RECEBER", t.chave}});
    if (!resarcimento.isNull())
        f.adiantamentoFornecedor = platform::db::variantToDecimal(resarcimento).toInteger(platform::Rounding::HalfEven);
    if (f.adiantamentoFornecedor) {
        // The returned key is ignored; the call is there for its lock. A second save against the
        // same advance waits here until the first transaction ends, and then counts the title it
        // stored.
        selectValue(db, kTravaAdiantamento, {{"ID_ADIANTAMENTO_FORNECEDOR", f.adiantamentoFornecedor}});
        // If the advance no longer exists there is no row, and the limit is not applied.
        if (const platform::db::Row a = selectRow(
                db, kAdiantamento,
                {{"ID_ADIANTAMENTO_FORNECEDOR", f.adiantamentoFornecedor}, {"SEQUENCIAL_TITULO_RECEBER", t.chave}})) {
            const platform::Decimal pago = a["VALOR_PAGO"].asDecimal();
            const platform::Decimal titulos = a["TOTAL_TITULO"].asDecimal();
            const platform::Decimal adiantamento = a["VALOR_ADIANTAMENTO"].asDecimal();
            const platform::Decimal total = Round2(pago + titulos);
            // With an advance of 1000.00, 300.00 paid and 500.00 in other titles, total is 800.00.
            // A title of 200.00 reaches the limit exactly and passes; 200.01 is refused.
            if (Round2(t.valor + total) > Round2(adiantamento)) {
                const auto fmt = [](const platform::Decimal &v) {
                    return platform::formatDecimal(QStringLiteral("####0.00"), v);
                };
                // The text shows the titles and the paid amount apart: in a case with 200.01 on
                // this title, 500.00 on others and 300.00 paid, it names 700.01 and 300.00.
                QString texto = QStringLiteral("A somatória dos ressarcimentos: ") + fmt(t.valor + titulos) +
                                QStringLiteral(" com valor compensado :") + fmt(pago) +
                                QStringLiteral(", ultrapassa o valor do adiantamento:") + fmt(adiantamento) +
                                QStringLiteral(". Por Favor, verifique!");
                // Outside the supplier-advance window the clerk may not know that the title
                // belongs to an advance, so the text first names the day it was created.
                if (!c.telaAdiantamentoFornecedor)
                    texto = QStringLiteral("Este título pertence a um Adiantamento de Fornecedores do dia ") +
                            dia(a["DATA_CRIACAO"].asDateTime().date()) + u'.' + texto;
                return Recusa{texto, Aviso::Atencao, {}};
            }
        }
    }
    // 11. The parties' entities.
    if (t.cliente && !t.razaoSocialCliente.isEmpty() && inativa(db, kEntidadeCliente, t.cliente))
        return erro(QStringLiteral(
            "Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "));
    // The emitter's code is looked up in the client table, with the same statement as the
    // client's.
    if (t.emitente && !t.nomeEmitente.isEmpty() && inativa(db, kEntidadeCliente, t.emitente))
        return erro(QStringLiteral(
            "Atenção! Esse Emitente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "));
    if (t.agente && !t.razaoSocialAgente.isEmpty() && inativa(db, kEntidadeAgente, t.agente))
        return erro(QStringLiteral(
            "Atenção! Esse Agente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "));
    // 12. The emission window of a manual title.
    const int dias = DiasEmissaoTituloAvulso(db);
    if (HabilitaDataEmissao(t.insercao, t.origem, dias)) {
        // Both ends are allowed: with 5 days and today 20 March, dates from 15 to 20 March pass. A
        // blank date is refused as well.
        const QDate de = c.hoje.addDays(-dias);
        if (!t.emissao.isValid() || t.emissao < de || t.emissao > c.hoje)
            return Recusa{QStringLiteral("Data de Emissão não permitida!\r Informe uma data entre ") + dia(de) +
                              QStringLiteral(" e ") + dia(c.hoje),
                          Aviso::Atencao, QStringLiteral("Atenção")};
        f.emissaoConferida = true;
    }
    // 13.
    f.usuarioAprova = t.usuarioAprova;
    f.dataAprova = t.dataAprova;
    // Titles of origin "F" keep their approval as it came, even when blank. For the others, user
    // and date are filled separately from the creation data, so a value already present is not
    // overwritten.
    if (t.origem != QLatin1String("F")) {
        if (t.usuarioAprova.trimmed().isEmpty() && !t.usuarioCriacao.isEmpty())
            f.usuarioAprova = t.usuarioCriacao;
        if (!t.dataAprova.isValid() && t.dataCriacao.isValid())
            f.dataAprova = t.dataCriacao;
    }
    return f;
}

} // namespace regras_titulo_receber
