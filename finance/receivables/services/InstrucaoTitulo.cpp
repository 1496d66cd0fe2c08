/*
 * Records a batch of collection instructions on receivable titles, or refuses the whole batch, and
 * computes the codes and amounts that a return needs. Confirma does its work in a fixed order:
 * lock the titles, check them, check the instruction types, insert the rows, and then either link
 * them to a return or recompute the titles' charges. Its locks and writes belong to the caller's
 * transaction. In return mode it also fills key 5 of zorva.clausula_in, which
 * ExcluiInstrucoesDaDevolucao reads later to find what to delete. The remaining functions choose
 * an instruction code or work out an amount, mostly from values passed in.
 */
#include "InstrucaoTitulo.h"

#include "core/TextConstant.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Params.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"

#include <QStringList>
#include <algorithm>
#include <set>

namespace instrucao_titulo {

using platform::Decimal;
using platform::Id;
using platform::Rounding;
using platform::db::Database;

namespace {

// The titles locked in key order. What the checks need is read in the statement after, so that a
// clerk who waited here sees what the other one wrote.
constexpr platform::TextConstant kTravaTitulos = uR"SQL(SELECT t.sequencial_titulo_receber
  FROM zorva_fin.titulo_receber t
 WHERE t.sequencial_titulo_receber = ANY (CAST(:TITULOS AS numeric[]))
 ORDER BY t.sequencial_titulo_receber
   FOR UPDATE)SQL";

// The titles that are no longer open (settled, nothing left to receive), by number; a key that
// finds no title (deleted, or of a company the login may not use) by its key.
constexpr platform::TextConstant kTitulosFechados = uR"SQL(SELECT
       coalesce(t.numero_titulo, k.chave::text) AS numero
  FROM unnest(CAST(:TITULOS AS numeric[])) AS k (chave)
  LEFT JOIN zorva_fin.titulo_receber t ON t.sequencial_titulo_receber = k.chave
 WHERE t.sequencial_titulo_receber IS NULL
    OR t.data_baixa IS NOT NULL
    OR zorva_fin.valor_a_liquidar_titulo_receber(t.valor, t.valor_recebido, t.valor_cancelado) <= 0
 ORDER BY k.chave)SQL";

// The permission comes back as a column instead of a filter, so Confirma can tell a type that does
// not exist (no row) from one the user may not give (a row whose PERMITIDA is not 1) and can name
// the latter by its description.
constexpr platform::TextConstant kInstrucao = uR"SQL(SELECT i.descricao, i.campo_modificacao,
       zorva_fin.pkg_instrucao_cobranca__permissao_usuario(i.codigo_instrucao_cobranca) AS permitida
  FROM zorva_fin.instrucao_cobranca i
 WHERE i.codigo_instrucao_cobranca = :CODIGO_INSTRUCAO_COBRANCA)SQL";

// USUARIO is the numeric id of the database user.
constexpr platform::TextConstant kInsere = uR"SQL(INSERT INTO zorva_fin.instrucao_titulo
  (sequencial_instrucao_receber, codigo_instrucao_cobranca, sequencial_titulo_receber, data, usuario, complemento,
   observacao, seq_conta_corrente)
VALUES (nextval('zorva_fin.sq_instrucao_titulo'), :CODIGO_INSTRUCAO_COBRANCA, :SEQUENCIAL_TITULO_RECEBER,
        CAST(:DATA AS date), (SELECT CAST(r.oid AS bigint) FROM pg_roles r WHERE r.rolname = session_user), :COMPLEMENTO, :OBSERVACAO,
        nullif(CAST(:SEQ_CONTA_CORRENTE AS numeric), 0))
RETURNING sequencial_instrucao_receber)SQL";

// A change of collection type on a title of origin "D" whose bank differs from the type's ("CO"):
// the fine and daily interest from the type, by "CALCULO_MULTA" and "CALCULO_MORA" ("METODO_C":
// the fine a percentage of the value, the interest the type's percentage; otherwise the fine the
// type's amount, the interest a percentage of the value), rounded at their columns' scales.
constexpr platform::TextConstant kRecalculaEncargos = uR"SQL(WITH cfg AS (
  SELECT coalesce((SELECT upper(btrim(c.calculo_mora)) FROM zorva.config_zorva c LIMIT 1), '') AS mora,
         coalesce((SELECT upper(btrim(c.calculo_multa)) FROM zorva.config_zorva c LIMIT 1), '') AS multa)
UPDATE zorva_fin.titulo_receber t
   SET mora_diaria = CASE WHEN cfg.mora = 'METODO_C' THEN e.percentual_mora_diaria
                          ELSE round(e.percentual_mora_diaria * t.valor / 100, 4) END,
       multa = CASE WHEN cfg.multa = 'METODO_C' THEN round(e.multa * t.valor / 100, 2) ELSE e.multa END
  FROM zorva_fin.especie_cobranca e, cfg
 WHERE e.id_especie_cobranca = :ID_ESPECIE_COBRANCA
   AND t.sequencial_titulo_receber = :SEQUENCIAL_TITULO_RECEBER
   AND t.origem = 'D'
   AND e.tipo = 'CO'
   AND t.codigo_banco IS DISTINCT FROM e.codigo_banco)SQL";

// In return mode: the row linked to the return, and its title under key 5.
constexpr platform::TextConstant kRelacionaInstrucao =
    uR"SQL(CALL zorva_ven.pkg_devolucao_pedido__relaciona_instrucao(CAST(:ID_DEVOLUCAO_PEDIDO AS numeric), CAST(:SEQUENCIAL_INSTRUCAO_RECEBER AS numeric)))SQL";
// Key 5 marks the titles touched in return mode. kExcluiDaDevolucao reads the same key, so the two
// numbers must change together.
constexpr platform::TextConstant kClausulaDevolucao = uR"SQL(INSERT INTO zorva.clausula_in (chave, numero)
VALUES (5, :SEQUENCIAL_TITULO_RECEBER))SQL";

// If a company has several parameter rows, the one with the lowest id_parametro is used. A code
// that is null arrives as 0, the value that stands for a code not set.
constexpr platform::TextConstant kCodigosDevolucao = uR"SQL(SELECT coalesce(p.codigo_instrucao_parcial, 0) AS parcial,
       coalesce(p.codigo_instrucao_integral, 0) AS integral,
       coalesce(p.instrucao_parcial_deposito, 0) AS parcial_deposito,
       coalesce(p.instrucao_integral_deposito, 0) AS integral_deposito,
       coalesce(p.classificacao_sem_envio, 0) AS classificacao_sem_envio,
       coalesce(p.classificacao_com_envio, 0) AS classificacao_com_envio,
       coalesce(p.devolucao_outra_venda_c_envio, 0) AS outra_venda_c_envio,
       coalesce(p.devolucao_outra_venda_s_envio, 0) AS outra_venda_s_envio,
       coalesce(p.codigo_bonificacao, 0) AS bonificacao
  FROM zorva_fin.parametros p
 WHERE p.codigo_empresa = :CODIGO_EMPRESA
 ORDER BY p.id_parametro
 LIMIT 1)SQL";

// The complements are plain numbers ("1234.56"); one that is not is counted as nothing.
constexpr platform::TextConstant kSomaIntegrais = uR"SQL(SELECT coalesce(sum(CAST(i.complemento AS numeric)), 0)
  FROM zorva_fin.instrucao_titulo i
 WHERE i.codigo_instrucao_cobranca = :CODIGO_INSTRUCAO_COBRANCA
   AND btrim(i.complemento) ~ '^-?[0-9]+([.][0-9]+)?$'
   AND i.sequencial_titulo_receber IN (SELECT r.sequencial_titulo_receber
                                         FROM zorva_fin.relacionamento_titulo_receber r
                                        WHERE r.sequencial_pedido = :SEQUENCIAL_PEDIDO))SQL";

// Both conditions must hold: the instruction is linked to this return, and its title is listed
// under key 5. With the list empty nothing is deleted, even if linked instructions exist.
constexpr platform::TextConstant kExcluiDaDevolucao = uR"SQL(DELETE FROM zorva_fin.instrucao_titulo i
 WHERE i.sequencial_instrucao_receber IN (SELECT d.sequencial_instrucao_receber
                                            FROM zorva_ven.devolucao_pedido_instrucao d
                                           WHERE d.id_devolucao_pedido = :ID_DEVOLUCAO_PEDIDO)
   AND i.sequencial_titulo_receber IN (SELECT c.numero FROM zorva.clausula_in c WHERE c.chave = 5))SQL";

// Gives the titles of the batch as one array parameter for the lock and the check. Several
// instructions may name the same title; the array holds it once.
QVariant chaves(const QList<Pendente> &pendentes)
{
    // The set drops repeats, so a closed title with three pending instructions is named once in
    // the refusal. The list's own order is lost here, but both statements that take the array sort
    // by key themselves.
    std::set<qint64> unicas;
    for (const Pendente &p : pendentes)
        unicas.insert(p.titulo);
    return platform::db::arrayValue(QList<qint64>(unicas.begin(), unicas.end()));
}

} // namespace

// The ten statements above are paired here with their names; keep the list in step when one is
// added or renamed.
ZORVA_SQL_UNIT({"kTravaTitulos", kTravaTitulos}, {"kTitulosFechados", kTitulosFechados}, {"kInstrucao", kInstrucao},
               {"kInsere", kInsere}, {"kRecalculaEncargos", kRecalculaEncargos},
               {"kRelacionaInstrucao", kRelacionaInstrucao}, {"kClausulaDevolucao", kClausulaDevolucao},
               {"kCodigosDevolucao", kCodigosDevolucao}, {"kSomaIntegrais", kSomaIntegrais},
               {"kExcluiDaDevolucao", kExcluiDaDevolucao});

// What detalhe holds depends on the reason: title numbers for TitulosFechados, the type's
// description for SemPermissao, and nothing for the others. The user name appears only in the
// permission text.
QString TextoRecusa(const Recusa &r, const QString &usuario)
{
    switch (r.motivo) {
    case Recusa::Motivo::SemPendentes: return QStringLiteral("Nenhuma instrução a confirmar.");
    case Recusa::Motivo::TitulosFechados:
        return QStringLiteral("Título(s) liquidado(s) ou excluído(s) por outro usuário: ") + r.detalhe +
               QStringLiteral(".\nNada foi gravado.");
    case Recusa::Motivo::InstrucaoInvalida: return QStringLiteral("Instrução cobrança inválida !");
    case Recusa::Motivo::SemPermissao:
        return QStringLiteral("Operação não permitida! Usuário: \"") + usuario +
               QStringLiteral("\", não tem permissão na instrução de cobrança: \"") + r.detalhe +
               QStringLiteral("\".  Por favor, verifique");
    case Recusa::Motivo::SemEspecieCobranca: return QStringLiteral("É necessário selecionar uma Espécie Cobrança!");
    }
    // Reached only by a value outside the enumeration, since each reason returns inside the
    // switch.
    return {};
}

// All refusals are returned before the first insert, so a refused batch leaves no rows behind.
// After that point a failure is a database error, and undoing the rows already inserted is up to
// the caller's transaction.
std::variant<Confirmacao, Recusa> Confirma(Database &db, const QList<Pendente> &pendentes,
                                           const std::optional<Devolucao> &devolucao)
{
    if (pendentes.isEmpty())
        return Recusa{Recusa::Motivo::SemPendentes, {}};
    const QVariant titulos = chaves(pendentes);
    // Run for its row locks; the rows themselves are not used. Locking in key order makes two
    // clerks with overlapping batches wait for one another instead of deadlocking. The locks last
    // until the caller's transaction ends.
    platform::db::selectRows(db, kTravaTitulos, {{"TITULOS", titulos}});
    {
        // Gathers every closed title before refusing, so the clerk sees them all at once. If key
        // 12 finds no title and key 11 is settled under number "A-7", the detail reads "A-7, 12".
        QStringList fechados;
        for (auto q = platform::db::selectRows(db, kTitulosFechados, {{"TITULOS", titulos}}); !q->eof(); q->next())
            fechados << q->fieldByName(QStringLiteral("NUMERO")).asString().trimmed();
        if (!fechados.isEmpty())
            return Recusa{Recusa::Motivo::TitulosFechados, fechados.join(QStringLiteral(", "))};
    }
    // Each instruction type is looked up once, however many titles carry it.
    std::set<int> conferidas;
    for (const Pendente &p : pendentes) {
        if (!conferidas.insert(p.instrucao).second)
            continue;
        const platform::db::Row i =
            platform::db::selectRow(db, kInstrucao, {{"CODIGO_INSTRUCAO_COBRANCA", p.instrucao}});
        if (!i)
            return Recusa{Recusa::Motivo::InstrucaoInvalida, {}};
        if (i["PERMITIDA"].asInteger() != 1)
            return Recusa{Recusa::Motivo::SemPermissao, i["DESCRICAO"].asString()};
        // Type "I" changes the collection type, so every pending row of that instruction needs a
        // new one.
        if (i["CAMPO_MODIFICACAO"].asString().trimmed() == QLatin1String("I")) {
            // The search covers the whole list and not just p, because later rows with the same
            // instruction are skipped by the conferidas test and would otherwise go unchecked.
            const bool semEspecie = std::any_of(pendentes.begin(), pendentes.end(), [&p](const Pendente &o) {
                return o.instrucao == p.instrucao && o.especieCobranca == 0;
            });
            if (semEspecie)
                return Recusa{Recusa::Motivo::SemEspecieCobranca, {}};
        }
    }
    Confirmacao c;
    // Rows go in one by one in the list's order, so instrucoes lines up with pendentes: the key at
    // position 2 belongs to the pending row at position 2.
    for (const Pendente &p : pendentes) {
        const qint64 chave = platform::db::selectValue(db, kInsere,
                                                       {{"CODIGO_INSTRUCAO_COBRANCA", p.instrucao},
                                                        {"SEQUENCIAL_TITULO_RECEBER", p.titulo},
                                                        {"DATA", p.data},
                                                        {"COMPLEMENTO", p.complemento},
                                                        {"OBSERVACAO", p.observacao},
                                                        {"SEQ_CONTA_CORRENTE", p.contaCorrente}})
                                 .toLongLong();
        c.instrucoes << chave;
        // The link needs the key that the insert has just returned, so it follows each insert. A
        // title with two instructions is written twice under key 5, which does no harm to the IN
        // test that reads the list.
        if (devolucao) {
            platform::db::executeSql(db, kRelacionaInstrucao,
                                     {{"ID_DEVOLUCAO_PEDIDO", qint64(devolucao->idDevolucaoPedido)},
                                      {"SEQUENCIAL_INSTRUCAO_RECEBER", chave}});
            platform::db::executeSql(db, kClausulaDevolucao, {{"SEQUENCIAL_TITULO_RECEBER", p.titulo}});
        }
    }
    // A return leaves the titles' fine and interest alone, so the recalculation below is skipped
    // and titulosRecalculados stays 0.
    if (devolucao)
        return c;
    // Each execution changes one title or none, depending on the conditions inside
    // kRecalculaEncargos, and the changed rows are added up. For a title of 1500.00 and a daily
    // percentage of 0.033, a configuration other than "METODO_C" stores 1500.00 * 0.033 / 100 =
    // 0.4950 as daily interest.
    for (const Pendente &p : pendentes) {
        if (p.especieCobranca != 0)
            c.titulosRecalculados += platform::db::executeSql(
                db, kRecalculaEncargos,
                {{"ID_ESPECIE_COBRANCA", p.especieCobranca}, {"SEQUENCIAL_TITULO_RECEBER", p.titulo}});
    }
    return c;
}

// Works on the whole part and the cents separately. For 12.345 the whole part is 12, s is 34.5001,
// centavos is 34 and seguinte is 5, so 12.34 gains one cent. A negative amount is only cut toward
// zero, because seguinte then never reaches 5: -12.349 gives -12.34.
Decimal Truncar(const Decimal &v)
{
    const auto parteInteira = [](const Decimal &d) { return d.rounded(0, Rounding::TowardZero); };
    const Decimal inteiro = parteInteira(v);
    // The nudge is added on the scale of cents. It lifts 1.3449999 from 34.49999 to 34.50009, so
    // its next digit reads 5 and the result is 1.35 instead of 1.34.
    const Decimal s = (v - inteiro) * Decimal(100) + Decimal::fromText(u"0.0001");
    const Decimal centavos = parteInteira(s);
    const Decimal seguinte = parteInteira((s - centavos) * Decimal(10));
    Decimal r = inteiro + divide(centavos, Decimal(100), 2, Rounding::TowardZero);
    if (seguinte >= Decimal(5))
        r += Decimal::fromText(u"0.01");
    return r.rounded(2, Rounding::TowardZero);
}

// A company with no parameter row gets a structure of zeros, the same as one whose codes are all
// unset.
CodigosDevolucao LeCodigosDevolucao(Database &db, int empresa)
{
    CodigosDevolucao c;
    if (const platform::db::Row r = platform::db::selectRow(db, kCodigosDevolucao, {{"CODIGO_EMPRESA", empresa}})) {
        c.parcial = r["PARCIAL"].asInteger();
        c.integral = r["INTEGRAL"].asInteger();
        c.parcialDeposito = r["PARCIAL_DEPOSITO"].asInteger();
        c.integralDeposito = r["INTEGRAL_DEPOSITO"].asInteger();
        c.classificacaoSemEnvio = r["CLASSIFICACAO_SEM_ENVIO"].asInteger();
        c.classificacaoComEnvio = r["CLASSIFICACAO_COM_ENVIO"].asInteger();
        c.outraVendaComEnvio = r["OUTRA_VENDA_C_ENVIO"].asInteger();
        c.outraVendaSemEnvio = r["OUTRA_VENDA_S_ENVIO"].asInteger();
        c.bonificacao = r["BONIFICACAO"].asInteger();
    }
    return c;
}

// On the first opening, a product return with weight loss takes the classification code before its
// extent is considered. On the second opening quebraPeso is ignored: the same return gets the
// integral or partial code, and a classification, bonus or discount on another sale gets 0. Kinds
// with no branch here also give 0.
int InstrucaoDaDevolucao(int tipo, int extensao, bool quebraPeso, const CodigosDevolucao &c, bool primeiraAbertura)
{
    const bool devolucaoOuRefaturamento = tipo == DevolucaoProdutos || tipo == Refaturamento;
    if (primeiraAbertura) {
        if ((tipo == DevolucaoProdutos && quebraPeso) || tipo == Classificacao)
            return c.classificacaoSemEnvio;
        if (devolucaoOuRefaturamento)
            return extensao == Integral ? c.integral : c.parcial;
        if (tipo == Bonificacao || tipo == RetornoBonificacao)
            return c.bonificacao;
        if (tipo == AbatimentoOutraVenda)
            return c.outraVendaSemEnvio;
        return 0;
    }
    if (devolucaoOuRefaturamento)
        return extensao == Integral ? c.integral : c.parcial;
    return 0;
}

// A returned 0 differs from nullopt: 0 means the rule applies but the company has not set that
// code, while nullopt means the kind has no rule here, as for a bonus. An extent other than
// Integral counts as partial.
std::optional<int> InstrucaoPelaCobranca(int tipo, int extensao, bool quebraPeso, bool eletronica,
                                         const CodigosDevolucao &c)
{
    if ((tipo == DevolucaoProdutos && quebraPeso) || tipo == Classificacao)
        return eletronica ? c.classificacaoComEnvio : c.classificacaoSemEnvio;
    if (tipo == DevolucaoProdutos || tipo == Refaturamento) {
        if (extensao == Integral)
            return eletronica ? c.integral : c.integralDeposito;
        return eletronica ? c.parcial : c.parcialDeposito;
    }
    if (tipo == AbatimentoOutraVenda)
        return eletronica ? c.outraVendaComEnvio : c.outraVendaSemEnvio;
    return std::nullopt;
}

Decimal ValorInstrucaoDevolucao(const QString &composicao, bool agrupado, int tipo, int extensao,
                                const TotaisDevolucao &totais, const TituloDevolucao &titulo)
{
    // Tested first, so for "O" neither the grouping, the kind of return nor the title's open value
    // plays a part.
    if (composicao.trimmed() == QLatin1String("O"))
        return Truncar(totais.descontoSobrepreco);
    if (!agrupado) {
        if (extensao == Integral || tipo == Bonificacao || tipo == Classificacao) {
            // With a discount of 80.00 and ICMS-ST of 5.00 the amount is 85.00; a title with only
            // 60.00 open gets 60.00.
            const Decimal valor = totais.totalDesconto2 + totais.totalValorIcmsSt;
            return titulo.valorAberto >= valor ? valor : titulo.valorAberto;
        }
        return totais.totalGeral;
    }
    // For a title of 100.00 with a rebate of 30.00 and a discount total of 80.00, 100.00 is less
    // than 110.00, so the amount is 100.00 - 30.00 = 70.00.
    if (titulo.valor < titulo.abatimento + totais.totalDesconto)
        return titulo.valor - titulo.abatimento;
    return totais.totalDesconto;
}

// Rounds halves away from zero, unlike Truncar: -12.345 becomes -12.35. The text must keep the
// form that kSomaIntegrais tests for, since a complement with a comma is left out of that sum.
QString TextoComplemento(const Decimal &valor)
{
    return valor.rounded(2, Rounding::HalfAwayFromZero).toString();
}

Decimal SomaInstrucoesIntegrais(Database &db, qint64 pedido, int codigoIntegral)
{
    const QVariant v = platform::db::selectValue(
        db, kSomaIntegrais, {{"CODIGO_INSTRUCAO_COBRANCA", codigoIntegral}, {"SEQUENCIAL_PEDIDO", pedido}});
    // The sum may arrive as a Decimal or as another type; the second case goes through its text.
    return platform::isDecimal(v) ? v.value<Decimal>() : Decimal::fromText(v.toString());
}

// Depends on the key 5 rows that Confirma wrote in return mode, so it must run while they are
// still there. The database's count of deleted rows is passed on.
int ExcluiInstrucoesDaDevolucao(Database &db, Id idDevolucaoPedido)
{
    return platform::db::executeSql(db, kExcluiDaDevolucao, {{"ID_DEVOLUCAO_PEDIDO", qint64(idDevolucaoPedido)}});
}

} // namespace instrucao_titulo
