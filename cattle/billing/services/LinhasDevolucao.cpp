/*
 * Stores and deletes the return lines of a cattle settlement, then brings its values, posting,
 * return invoices and Funrural apportionment up to the lines that remain. VerificaGravacao and
 * VerificaExclusao run the checks without taking a lock; Grava and Exclui run them again once they
 * hold the numbering lock and the settlement's row lock, in that order. A refusal is returned as a
 * Recusa before anything is written, while a failure in a later step is raised. No transaction is
 * started or committed here, so the caller must own one and roll it back on an exception.
 */
#include "LinhasDevolucao.h"

#include "NotasEntrada.h"
#include "core/Errors.h"
#include "core/TextConstant.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"

using platform::Currency;
using platform::Decimal;
using platform::Id;
using platform::db::Database;

namespace linhas_devolucao {

namespace {

// The company's return settings and whether the order's rancher is a customer.
constexpr platform::TextConstant kInclusao = uR"SQL(SELECT /*PRG# 3331*/ p.categoria_devolucao_entrada,
       p.categoria_devolucao_saida, p.natureza_dev_dentro_estado, p.natureza_dev_fora_estado,
       (SELECT count(*) FROM zorva_fin.cliente c WHERE c.id_entidade = o.id_entidade_proprietario) AS cliente
  FROM zorva_pec.ordem_compra_gado o
  LEFT JOIN zorva_pec.parametros p ON p.codigo_empresa = :CODIGO_EMPRESA
 WHERE o.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO)SQL";

// The settlement's row lock, taken in a statement of its own; what the checks read after it.
constexpr platform::TextConstant kTrava =
    u"SELECT /*PRG# 3331*/ id_acerto FROM zorva_pec.acerto WHERE id_acerto = :ID_ACERTO FOR UPDATE";
// The live invoices of the settlement (its own entry invoice aside, 0 when not positive), its
// gross value, the Funrural highlighted on its invoices, the returns recorded.
constexpr platform::TextConstant kValores = uR"SQL(SELECT /*PRG# 3331*/
       coalesce(a.acerto_pessoa_juridica, 0) AS acerto_pessoa_juridica,
       coalesce(p.soma_devolucao_nota_entrada, 0) AS soma_devolucao_nota_entrada,
       greatest(coalesce((SELECT sum(anf.valor)
                            FROM zorva_pec.acerto_nota_fiscal anf
                            JOIN zorva_mat.nota_entrada ne ON ne.sequencial_nota_entrada = anf.sequencial_nota_entrada
                            JOIN zorva_nfe.nota_fiscal nf ON nf.id_nota_fiscal = ne.id_nota_fiscal
                           WHERE anf.id_acerto = a.id_acerto AND anf.tipo_nota <> 'F'
                             AND nf.situacao NOT IN ('C', 'G')), 0), 0) AS total_notas,
       coalesce(a.valor_bruto, 0) AS valor_bruto,
       CASE WHEN p.destaca_funrural_nota = 2
             AND EXISTS (SELECT 1 FROM zorva_pec.acerto_nota_fiscal anf
                           JOIN zorva_mat.nota_entrada ne ON ne.sequencial_nota_entrada = anf.sequencial_nota_entrada
                           JOIN zorva_nfe.nota_fiscal nf ON nf.id_nota_fiscal = ne.id_nota_fiscal
                          WHERE anf.id_acerto = a.id_acerto AND nf.situacao NOT IN ('C', 'G'))
            THEN coalesce(a.valor_funrural, 0) ELSE 0 END AS funrural,
       coalesce(zorva_pec.pkg_acerto__valor_devolucao_acerto(a.id_acerto), 0) AS devolvido,
       a.devolucao_financeira
  FROM zorva_pec.acerto a
  JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = a.id_ordem_compra_gado
  LEFT JOIN zorva_pec.parametros p ON p.codigo_empresa = o.codigo_empresa
 WHERE a.id_acerto = :ID_ACERTO)SQL";

constexpr platform::TextConstant kUnidade = uR"SQL(SELECT /*PRG# 3331*/ um.descricao
  FROM zorva_pec.parametros p
  JOIN zorva_mat.unidade_medida um ON um.codigo_unidade_medida = p.unidade_medida_nota_entrada
 WHERE p.codigo_empresa = :CODIGO_EMPRESA)SQL";
// A null `ativo` reads as 0, so a species without the flag counts as inactive.
constexpr platform::TextConstant kEspecie = uR"SQL(SELECT /*PRG# 3331*/ descricao, coalesce(ativo, 0) AS ativo
  FROM zorva_pec.especie_gado
 WHERE id_especie_gado = :ID_ESPECIE_GADO)SQL";
// The species is on a species line of one of the order's producer invoices.
constexpr platform::TextConstant kEspecieRecebida = uR"SQL(SELECT /*PRG# 3331*/ 1
  FROM zorva_pec.item_nota_fiscal_produtor i
  JOIN zorva_pec.nota_fiscal_produtor n ON n.id_nota_fiscal_produtor = i.id_nota_fiscal_produtor
 WHERE n.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
   AND i.id_especie_gado = :ID_ESPECIE_GADO
 LIMIT 1)SQL";

// The line as stored (its value before a change, its settlement).
constexpr platform::TextConstant kLinhaGravada = uR"SQL(SELECT /*PRG# 3331*/ id_acerto, valor_total
  FROM zorva_pec.acerto_devolucao
 WHERE id_acerto_devolucao = :ID_ACERTO_DEVOLUCAO)SQL";
// The list's update object: all seven columns, the delete by the key.
constexpr platform::TextConstant kInsereLinha = uR"SQL(INSERT INTO /*PRG# 3331*/ zorva_pec.acerto_devolucao
  (id_acerto_devolucao, id_acerto, tipo, id_especie_gado, quantidade, valor_unitario, valor_total)
VALUES (:ID_ACERTO_DEVOLUCAO, :ID_ACERTO, :TIPO, :ID_ESPECIE_GADO, :QUANTIDADE, :VALOR_UNITARIO, :VALOR_TOTAL))SQL";
// The key is both set and matched, through two parameters. Grava binds the same id to both, so a
// change never renumbers a line.
constexpr platform::TextConstant kAlteraLinha = uR"SQL(UPDATE /*PRG# 3331*/ zorva_pec.acerto_devolucao
   SET id_acerto_devolucao = :ID_ACERTO_DEVOLUCAO, id_acerto = :ID_ACERTO, tipo = :TIPO,
       id_especie_gado = :ID_ESPECIE_GADO, quantidade = :QUANTIDADE, valor_unitario = :VALOR_UNITARIO,
       valor_total = :VALOR_TOTAL
 WHERE id_acerto_devolucao = :OLD_ID_ACERTO_DEVOLUCAO)SQL";
constexpr platform::TextConstant kExcluiLinha = uR"SQL(DELETE /*PRG# 3331*/ FROM zorva_pec.acerto_devolucao
 WHERE id_acerto_devolucao = :OLD_ID_ACERTO_DEVOLUCAO)SQL";
constexpr platform::TextConstant kLinhas =
    u"SELECT /*PRG# 3331*/ count(*) FROM zorva_pec.acerto_devolucao WHERE id_acerto = :ID_ACERTO";

// Gross and net value of a natural person's settlement whose company sums its returns.
constexpr platform::TextConstant kSomaValores = uR"SQL(UPDATE /*PRG# 3331*/ zorva_pec.acerto
   SET valor_bruto = coalesce(valor_bruto, 0) + CAST(:VALOR AS numeric),
       valor_liquido = coalesce(valor_liquido, 0) + CAST(:VALOR AS numeric)
 WHERE id_acerto = :ID_ACERTO)SQL";
// The abatement of the returns taken off a natural person's payment lines, in replication mode.
constexpr platform::TextConstant kLimpaAbatimento =
    uR"SQL(WITH liga AS (SELECT zorva.pkg_rpl__enable_replication_mode()),
linhas AS (
  UPDATE /*PRG# 3331*/ zorva_pec.acerto_forma_pagamento SET valor_abatimento_dev = NULL
   WHERE id_acerto = :ID_ACERTO AND EXISTS (SELECT 1 FROM liga)
  RETURNING 1)
SELECT zorva.pkg_rpl__disable_replication_mode() FROM (SELECT count(*) FROM linhas) x)SQL";
// Called for its effect on the settlement; Grava and Exclui run it as their last step and ignore
// what it returns.
constexpr platform::TextConstant kRateioFunrural =
    u"SELECT /*PRG# 3331*/ zorva_pec.pkg_acerto__rateio_funrural_tributacao(:P_ID_ACERTO)";

} // namespace

ZORVA_SQL_UNIT({"kInclusao", kInclusao}, {"kTrava", kTrava}, {"kValores", kValores}, {"kUnidade", kUnidade},
               {"kEspecie", kEspecie}, {"kEspecieRecebida", kEspecieRecebida}, {"kLinhaGravada", kLinhaGravada},
               {"kInsereLinha", kInsereLinha}, {"kAlteraLinha", kAlteraLinha}, {"kExcluiLinha", kExcluiLinha},
               {"kLinhas", kLinhas}, {"kSomaValores", kSomaValores}, {"kLimpaAbatimento", kLimpaAbatimento},
               {"kRateioFunrural", kRateioFunrural});

QString SqlInsereLinha()
{
    return kInsereLinha;
}
QString SqlAlteraLinha()
{
    return kAlteraLinha;
}
QString SqlExcluiLinha()
{
    return kExcluiLinha;
}

namespace {

// By default the line stays in the window as the clerk typed it; a caller passes Descarta or
// Cancela when the line itself cannot stand.
Recusa atencao(const QString &texto, Recusa::Linha linha = Recusa::Linha::Mantem, bool primeiraColuna = false)
{
    return {texto, Recusa::Caixa::Atencao, linha, primeiraColuna};
}

const QString &textoValorSoPessoaJuridica()
{
    static const QString t =
        QStringLiteral("Atenção! Devolução do Tipo \"Valor\" só é permitida para Acerto de Pessoa Jurídica!");
    return t;
}

const QString &textoSemValor()
{
    static const QString t = QStringLiteral("Atenção! Não existe valor para ser devolvido!");
    return t;
}

// Both flags count as set only when the column is exactly 1. They decide together who touches the
// settlement's gross and net values: only a natural person's settlement whose company sums the
// returns has them changed by Grava and Exclui.
Valores valores(const platform::db::Row &r)
{
    Valores v;
    v.pessoaJuridica = r[QStringLiteral("ACERTO_PESSOA_JURIDICA")].asInteger() == 1;
    v.somaDevolucao = r[QStringLiteral("SOMA_DEVOLUCAO_NOTA_ENTRADA")].asInteger() == 1;
    v.totalNotas = r[QStringLiteral("TOTAL_NOTAS")].asCurrency();
    v.valorBruto = r[QStringLiteral("VALOR_BRUTO")].asCurrency();
    v.funrural = r[QStringLiteral("FUNRURAL")].asCurrency();
    v.devolvido = r[QStringLiteral("DEVOLVIDO")].asCurrency();
    return v;
}

// Returns the whole row and not just the Valores, because Grava also needs DEVOLUCAO_FINANCEIRA
// from the same read. A missing settlement is raised, so callers can use the row without testing
// it.
platform::db::Row leAcerto(Database &db, Id idAcerto)
{
    platform::db::Row r = platform::db::selectRow(db, kValores, {{"ID_ACERTO", idAcerto}});
    if (!r)
        throw platform::DatabaseError(QStringLiteral("Acerto %1 não encontrado").arg(idAcerto));
    return r;
}

// The storing checks 2 to 9 on the settlement's values `v` (read under the lock by Grava).
std::optional<Recusa> verifica(Database &db, Linha &l, const Contexto &c, const Valores &v,
                               const QString &devolucaoFinanceira)
{
    // 1. How the return is settled financially.
    if ((v.pessoaJuridica || v.somaDevolucao) && devolucaoFinanceira.trimmed().isEmpty())
        return Recusa{QStringLiteral("Atenção! É obrigatório informar o campo Financeiro. Por favor verifique!"),
                      Recusa::Caixa::Erro, Recusa::Linha::Mantem, true};
    // 2.
    l.tipo = LetraTipo(l.tipo);
    // The type was reduced to its letter just above, so this one comparison holds for the window's
    // words as well as for the stored letters. From here on a line is either a value line or a
    // head-count line, and each kind has its own checks.
    const bool valor = l.tipo == QLatin1String("V");
    // 3, 4.
    if (valor) {
        if (!v.pessoaJuridica)
            return atencao(textoValorSoPessoaJuridica(), Recusa::Linha::Mantem, true);
        // A value line carries only its total, so whatever was left in quantity and unit price is
        // wiped before storing. It also lets the blank-line test below catch a value line that has
        // no species and a zero total.
        l.quantidade = Decimal();
        l.valorUnitario = Decimal();
        // Something can be returned by value only when the invoices add up to more than the
        // settlement's gross value plus the highlighted Funrural. With a gross value of 10,000 and
        // Funrural of 150, invoices of 10,500 pass, while invoices of 10,150 or less drop the
        // line, equality included.
        if (v.totalNotas <= v.valorBruto + v.funrural)
            return atencao(textoSemValor(), Recusa::Linha::Descarta);
    }
    // 5. A blank line.
    if (l.especie == 0 && l.quantidade == Decimal() && l.valorUnitario == Decimal() && l.valorTotal.isZero())
        return Recusa{QString(), Recusa::Caixa::Atencao, Recusa::Linha::Descarta, false};
    // 6, 7. A head-count line returns a species of the order's producer invoices (a value line
    // names none: its species column is closed).
    if (!valor) {
        // A wholly blank line has already been discarded above without a message, so a missing
        // species here means that the clerk filled in part of the line, which is kept for
        // correction.
        if (l.especie == 0)
            return atencao(QStringLiteral("Espécie não informada!"));
        // The species must appear on a producer invoice of the order in the context, not merely
        // exist in the species table. The refusal cancels the edit instead of keeping the line.
        if (!platform::db::rowExists(db, kEspecieRecebida,
                                     {{"ID_ORDEM_COMPRA_GADO", c.idOrdemCompra}, {"ID_ESPECIE_GADO", l.especie}}))
            return atencao(QStringLiteral("Atenção!\rEspécie não lançada no Recebimento de Gado. Verifique!"),
                           Recusa::Linha::Cancela);
        // 8.
        if (l.quantidade <= Decimal())
            return atencao(QStringLiteral("A Quantidade tem que ser maior que Zero"));
        if (l.valorUnitario <= Decimal())
            return atencao(QStringLiteral("O Valor Unitário tem que ser maior que Zero"));
        // The total of a head-count line is always worked out here, replacing whatever the caller
        // put in it. Both factors are positive by now. Halves of a cent go away from zero: 3 head
        // at 1,234.565 give 3,703.695, stored as 3,703.70.
        l.valorTotal = (l.quantidade * l.valorUnitario)
                           .rounded(2, platform::Rounding::HalfAwayFromZero)
                           .toCurrency(platform::Rounding::HalfAwayFromZero);
    }
    // 9. The return invoices as they stand.
    for (const devolucao_acerto::NotaDevolucao &n : devolucao_acerto::NotasDevolucao(db, l.idAcerto)) {
        const QString inicio = QStringLiteral("A NF de Devolução (") + n.numero + QStringLiteral(") ");
        // The first return invoice in one of the situations tested here stops the change,
        // whichever line it came from, because the invoices are made for the settlement and not
        // per line. A settlement without return invoices, or with invoices in other situations
        // only, passes.
        if (n.situacao == QLatin1String("A") || n.situacao == QLatin1String("P"))
            return atencao(inicio + QStringLiteral("já foi impressa, portanto não pode ser alterada."),
                           Recusa::Linha::Cancela);
        if (n.situacao == QLatin1String("C"))
            return atencao(inicio + QStringLiteral("está cancelada, portanto não pode ser alterada."),
                           Recusa::Linha::Cancela);
        if (n.situacao == QLatin1String("G"))
            return atencao(inicio + QStringLiteral("está denegada, portanto não pode ser alterada."),
                           Recusa::Linha::Cancela);
    }
    // On success `l` has been normalised: the type is a letter, a value line has zero quantity and
    // unit price, and a head-count line has its computed total. Grava stores exactly this, so the
    // checks must run before the line is bound to the statement.
    return std::nullopt;
}

// The invoices brought up to the lines now stored: generated, or removed when none is left.
devolucao_acerto::Resultado notas(Database &db, const Contexto &c, Id idAcerto)
{
    // Works on a copy of the context's entry and overwrites the settlement and the company, so the
    // invoices are made for the settlement whose line was just written, whatever those two fields
    // held.
    devolucao_acerto::Entrada e = c.notas;
    e.idAcerto = idAcerto;
    e.codigoEmpresa = c.codigoEmpresa;
    devolucao_acerto::Resultado r = devolucao_acerto::Gera(db, e);
    // With no return left there is nothing to generate, and the invoices made earlier have to go.
    // A refusal to remove them arrives after the line was written, so it is raised and not
    // returned as a Recusa, which the callers give only while nothing has been changed.
    if (r.semDevolucao)
        if (const auto recusa = devolucao_acerto::RemoveNotas(db, idAcerto))
            throw platform::DatabaseError(*recusa);
    return r;
}

postagem_acerto::Resultado posta(Database &db, const Contexto &c, Id idAcerto)
{
    // As in `notas`, the settlement is set on a copy, so the posting cannot run for another one
    // than the line's.
    postagem_acerto::Entrada e = c.postagem;
    e.idAcerto = idAcerto;
    return postagem_acerto::Posta(db, e);
}

} // namespace

// Takes the window's word or the stored letter and can be applied twice without harm. "Unidade"
// and "C" give "C"; everything else, an empty text included, gives "V", which the checks then
// accept only for a legal person's settlement. The comparison minds the case but not the
// surrounding blanks.
QString LetraTipo(const QString &tipo)
{
    const QString t = tipo.trimmed();
    return t == QLatin1String("Unidade") || t == QLatin1String("C") ? QStringLiteral("C") : QStringLiteral("V");
}

// Checks what must be set up before a return line may be added and answers with the first thing
// lacking: the two categories, the two operation natures, then the rancher's registration as a
// customer.
std::optional<Recusa> VerificaInclusao(Database &db, Id codigoEmpresa, Id idOrdemCompra)
{
    const platform::db::Row r = platform::db::selectRow(
        db, kInclusao, {{"CODIGO_EMPRESA", codigoEmpresa}, {"ID_ORDEM_COMPRA_GADO", idOrdemCompra}});
    // A missing row counts as a missing column. The parameters are left-joined, so a company
    // without them yields nulls and is told about the entry category first. An unknown order gives
    // no row and gets the same answer, which is why the customer test further down can read `r`
    // without checking it.
    const auto falta = [&r](const char *coluna) { return !r || r[QString::fromLatin1(coluna)].isNull(); };
    const QString categoria =
        QStringLiteral(" não parametrizada! Verifique em parâmetros Compra Gado Aba Faturamento - ");
    if (falta("CATEGORIA_DEVOLUCAO_ENTRADA"))
        return atencao(QStringLiteral("Categoria Devolução NF Entrada") + categoria + QStringLiteral("Categoria."));
    if (falta("CATEGORIA_DEVOLUCAO_SAIDA"))
        return atencao(QStringLiteral("Categoria Devolução NF Saída") + categoria + QStringLiteral("Categoria."));
    if (falta("NATUREZA_DEV_DENTRO_ESTADO"))
        return atencao(QStringLiteral("Natureza Operação Devolução Dentro Estado") + categoria +
                       QStringLiteral("Natureza Operação."));
    if (falta("NATUREZA_DEV_FORA_ESTADO"))
        return atencao(QStringLiteral("Natureza Operação Devolução Fora Estado") + categoria +
                       QStringLiteral("Natureza Operação."));
    if (r[QStringLiteral("CLIENTE")].asInteger() == 0)
        return atencao(
            QStringLiteral("O Pecuarista precisa ser configurado como Cliente, Verifique o Cadastro de Entidades!"));
    return std::nullopt;
}

QString DescricaoUnidade(Database &db, Id codigoEmpresa)
{
    return platform::db::selectValue(db, kUnidade, {{"CODIGO_EMPRESA", codigoEmpresa}}).toString();
}

// Takes no lock, so the values hold only for the moment of reading unless the caller has already
// locked the settlement, as Exclui does. Raises when the settlement does not exist.
Valores LeValores(Database &db, Id idAcerto)
{
    return valores(leAcerto(db, idAcerto));
}

// None means that there is no such species; an inactive one is still returned, with its flag
// false, so the caller can tell the two cases apart.
std::optional<Especie> LeEspecie(Database &db, Id especie)
{
    const platform::db::Row r = platform::db::selectRow(db, kEspecie, {{"ID_ESPECIE_GADO", especie}});
    if (!r)
        return std::nullopt;
    return Especie{r[QStringLiteral("DESCRICAO")].asString(), r[QStringLiteral("ATIVO")].asInteger() != 0};
}

// The same checks as Grava's, without the locks, and with the financial settlement taken from the
// caller and not from the stored row. It normalises the caller's line in place. Passing here is no
// promise that Grava will pass, since the invoices or the values may change in between.
std::optional<Recusa> VerificaGravacao(Database &db, Linha &l, const Contexto &c, const QString &devolucaoFinanceira)
{
    return verifica(db, l, c, LeValores(db, l.idAcerto), devolucaoFinanceira);
}

// The refusals keep the line, since nothing is wrong with its contents: only its removal is
// barred, because the return invoice made from the settlement's lines can no longer change.
// Without return invoices there is nothing to refuse.
std::optional<Recusa> VerificaExclusao(Database &db, Id idAcerto)
{
    for (const devolucao_acerto::NotaDevolucao &n : devolucao_acerto::NotasDevolucao(db, idAcerto)) {
        const QString inicio = QStringLiteral("A NF de Devolução (") + n.numero + QStringLiteral(") ");
        if (n.situacao == QLatin1String("A") || n.situacao == QLatin1String("P"))
            return atencao(inicio + QStringLiteral("já foi impressa, portanto não pode ser excluída."));
        if (n.situacao == QLatin1String("C"))
            return atencao(inicio + QStringLiteral("está cancelada, portanto não pode ser excluída."));
        if (n.situacao == QLatin1String("R"))
            return atencao(inicio + QStringLiteral("está denegada, portanto não pode ser excluída."));
    }
    return std::nullopt;
}

// Takes the line by value, so the normalising done by the checks stays in this copy and the
// caller's line is left as it was. The order is locks, checks, line, gross and net values,
// posting, invoices, apportionment.
std::variant<Resultado, Recusa> Grava(Database &db, Linha l, const Contexto &c)
{
    // The first lock of every road that numbers invoices, then the settlement's row.
    numeracao_nota_entrada::TravaParaNumerar(db);
    // Locking in a separate statement matters under read committed isolation: the reads that
    // follow start after the wait is over and see what the previous holder of the lock committed.
    // Reading the values in the locking statement could bring sums taken before the wait.
    platform::db::selectValue(db, kTrava, {{"ID_ACERTO", l.idAcerto}});
    // One read serves both the values and the financial settlement, so the checks judge the stored
    // DEVOLUCAO_FINANCEIRA and not what a window showed earlier.
    const platform::db::Row a = leAcerto(db, l.idAcerto);
    const Valores v = valores(a);
    if (auto recusa = verifica(db, l, c, v, a[QStringLiteral("DEVOLUCAO_FINANCEIRA")].asString()))
        return *recusa;
    // A changed line raises the values by what it changed by.
    const platform::db::Row gravada = platform::db::selectRow(db, kLinhaGravada, {{"ID_ACERTO_DEVOLUCAO", l.id}});
    // Only the settlement named in `l` is locked and has its values adjusted. Updating a line of
    // another one would move it here and leave that settlement's values counting a return it no
    // longer has.
    if (gravada && gravada[QStringLiteral("ID_ACERTO")].asId() != l.idAcerto)
        throw platform::DatabaseError(QStringLiteral("A devolução %1 é de outro acerto").arg(l.id));
    // A new line starts from zero, so its whole total counts as the difference below.
    const Currency anterior = gravada ? gravada[QStringLiteral("VALOR_TOTAL")].asCurrency() : Currency();
    {
        platform::db::Query q(nullptr, db);
        // Whether the line is inserted or changed depends on the row found under the lock and not
        // on the caller. A line that another clerk deleted meanwhile is therefore inserted again
        // with its id.
        q.setSql(gravada ? QString(kAlteraLinha) : QString(kInsereLinha));
        platform::db::bindValues(q, {{"ID_ACERTO_DEVOLUCAO", l.id},
                                     {"ID_ACERTO", l.idAcerto},
                                     {"TIPO", l.tipo},
                                     {"ID_ESPECIE_GADO", l.especie == 0 ? QVariant() : QVariant(l.especie)},
                                     {"QUANTIDADE", platform::toVariant(l.quantidade)},
                                     {"VALOR_UNITARIO", platform::toVariant(l.valorUnitario)},
                                     {"VALOR_TOTAL", platform::toVariant(l.valorTotal)}});
        // Only the update has this parameter, so it is bound apart from the ones both statements
        // share.
        if (gravada)
            q.paramByName(QStringLiteral("OLD_ID_ACERTO_DEVOLUCAO")).setAsInteger(l.id);
        q.execSQL();
    }
    Resultado r;
    r.valor = l.valorTotal;
    // Only the difference is added, since the earlier total is already in the values. Going from
    // 1,000 to 1,300 adds 300, going from 1,000 to 800 adds -200, and an unchanged total skips the
    // update.
    if (!v.pessoaJuridica && v.somaDevolucao && l.valorTotal != anterior)
        platform::db::executeSql(db, kSomaValores,
                                 {{"VALOR", platform::toVariant(l.valorTotal - anterior)}, {"ID_ACERTO", l.idAcerto}});
    // Posting comes after the gross and net values were changed, so it finds them as they now
    // stand.
    r.postagem = posta(db, c, l.idAcerto);
    // Generates from the stored lines, so it must follow the insert or update above.
    r.notas = notas(db, c, l.idAcerto);
    platform::db::selectValue(db, kRateioFunrural, {{"P_ID_ACERTO", l.idAcerto}});
    return r;
}

// Deletes one line and redoes the settlement's later steps as Grava does. The value in the result
// is that of the deleted line.
std::variant<Resultado, Recusa> Exclui(Database &db, Id idAcertoDevolucao, const Contexto &c)
{
    // Taken before the settlement's row, as in Grava. Two actions that took these two locks in
    // opposite orders could block each other for good.
    numeracao_nota_entrada::TravaParaNumerar(db);
    // This first read only tells which settlement to lock; the line's value is not taken from it,
    // because it was read before the lock was held.
    const platform::db::Row gravada =
        platform::db::selectRow(db, kLinhaGravada, {{"ID_ACERTO_DEVOLUCAO", idAcertoDevolucao}});
    if (!gravada)
        throw platform::DatabaseError(QStringLiteral("A devolução %1 não existe mais").arg(idAcertoDevolucao));
    const Id idAcerto = gravada[QStringLiteral("ID_ACERTO")].asId();
    platform::db::selectValue(db, kTrava, {{"ID_ACERTO", idAcerto}});
    // Runs after the lock and before the delete, so a refusal leaves the line and the values
    // untouched.
    if (auto recusa = VerificaExclusao(db, idAcerto))
        return *recusa;
    // The line as stored now (another clerk may have changed it while this one waited).
    const platform::db::Row linha =
        platform::db::selectRow(db, kLinhaGravada, {{"ID_ACERTO_DEVOLUCAO", idAcertoDevolucao}});
    // Whoever held the lock may have deleted this very line. Going on would take its value off the
    // settlement a second time.
    if (!linha)
        throw platform::DatabaseError(QStringLiteral("A devolução %1 não existe mais").arg(idAcertoDevolucao));
    Resultado r;
    r.valor = linha[QStringLiteral("VALOR_TOTAL")].asCurrency();
    // The two flags read here decide both the values' adjustment and the abatement below.
    const Valores v = LeValores(db, idAcerto);
    platform::db::executeSql(db, kExcluiLinha, {{"OLD_ID_ACERTO_DEVOLUCAO", idAcertoDevolucao}});
    // The mirror of Grava's adjustment: deleting a line of 1,300 adds -1,300 to the gross and net
    // values. A line with a zero total changed nothing when stored, so nothing is taken back.
    if (!v.pessoaJuridica && v.somaDevolucao && !r.valor.isZero())
        platform::db::executeSql(db, kSomaValores,
                                 {{"VALOR", platform::toVariant(Currency() - r.valor)}, {"ID_ACERTO", idAcerto}});
    // The abatement is taken off before the invoices are made again (after the posting, which
    // makes the payment lines again): the lines that remain put theirs back.
    if (!v.pessoaJuridica)
        platform::db::selectValue(db, kLimpaAbatimento, {{"ID_ACERTO", idAcerto}});
    r.postagem = posta(db, c, idAcerto);
    // When the deleted line was the last one, this is where the settlement's return invoices are
    // removed instead of being made again.
    r.notas = notas(db, c, idAcerto);
    platform::db::selectValue(db, kRateioFunrural, {{"P_ID_ACERTO", idAcerto}});
    return r;
}

} // namespace linhas_devolucao
