/*
 * Runs a chain of checks over the typed fields of a payable title, most of them against the
 * database. The first check that fails fills the refusal and returns at once, so the corrections
 * hold only what the steps up to that point have set. The order matters: the species' key found in
 * step 3 is needed by step 12, and the approval state read before step 1 is used only by step 15.
 * Keys arrive as variants and pass through numero, which turns empty or unreadable ones into 0.
 */
#include "ValidaTituloPagar.h"

#include "core/TextConstant.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"

using namespace platform::db;
using platform::Currency;

namespace valida_titulo_pagar {

namespace {

constexpr platform::TextConstant kSituacaoGravada = uR"SQL(SELECT /*PRG #4043*/ t.situacao_aprovacao
  FROM zorva_fin.titulo_pagar t
 WHERE t.sequencial_titulo_pagar = :SEQUENCIAL_TITULO_PAGAR
   FOR UPDATE)SQL";
// min() without grouping always returns one row: null for an unknown code, which step 3 refuses,
// and the lowest key if a code is stored twice.
constexpr platform::TextConstant kEspecie = uR"SQL(SELECT /*PRG #4043*/ min(e.sequencial_especie_titulo)
  FROM zorva_fin.especie_titulo e
 WHERE e.codigo_especie = :CODIGO_ESPECIE)SQL";
constexpr platform::TextConstant kDescricaoTitulo =
    uR"SQL(SELECT /*PRG #4043*/ substr(zorva_fin.descricao_titulo(:SEQUENCIAL_TITULO_PAGAR), 1, 40))SQL";
// The company is reached through the enrolment's serie and curso. An enrolment without a
// contracting person counts 0 too, so it gets the same refusal as one of another company.
constexpr platform::TextConstant kMatricula = uR"SQL(SELECT /*PRG #4043*/ count(*)
  FROM zorva_acad.matricula m
  JOIN zorva_acad.serie s ON s.id_serie = m.id_serie
  JOIN zorva_acad.curso c ON c.id_curso = s.id_curso
 WHERE m.id_matricula = :ID_MATRICULA
   AND c.codigo_empresa = :CODIGO_EMPRESA
   AND m.id_pessoa_contratante IS NOT NULL)SQL";
// Without a parameter row or with a null value this gives 0, which step 6 takes as no limit.
constexpr platform::TextConstant kDiasFuturo =
    uR"SQL(SELECT /*PRG #4043*/ coalesce(max(p.dias_vencimento_futuro_pagar), 0)
  FROM zorva_fin.parametros p
 WHERE p.codigo_empresa = :CODIGO_EMPRESA)SQL";
constexpr platform::TextConstant kFornecedor = uR"SQL(SELECT /*PRG #4043*/ f.situacao, f.id_entidade,
       coalesce((SELECT e.ativa FROM zorva_ven.entidade e WHERE e.id_entidade = f.id_entidade), 0) AS entidade_ativa
  FROM zorva_mat.fornecedor f
 WHERE f.codigo_fornecedor = :CODIGO_FORNECEDOR)SQL";
// A contract that names no supplier fits any supplier. An unknown contract, or one whose type is
// not in the list, counts 0 just like another supplier's contract, so step 8 answers all three
// with the same message.
constexpr platform::TextConstant kContrato = uR"SQL(SELECT /*PRG #4043*/ count(*)
  FROM zorva_fin.contrato c
  JOIN zorva_fin.tipo_contrato t ON t.codigo_tipo_contrato = c.codigo_tipo_contrato
 WHERE c.id_contrato = :ID_CONTRATO
   AND t.tipo IN ('FO', 'DP', 'CG')
   AND (c.codigo_fornecedor IS NULL OR c.codigo_fornecedor = :CODIGO_FORNECEDOR))SQL";
// The rebate occurrences of a title, their complements read as the plant types amounts
// ("1.234,56"); a complement that is no amount counts nothing.
constexpr platform::TextConstant kOcorrencias = uR"SQL(SELECT /*PRG #4043*/
       coalesce(sum(CASE WHEN trim(h.complemento) ~ '^-?[0-9]{1,3}([.]?[0-9]{3})*(,[0-9]+)?$'
                         THEN CAST(replace(replace(trim(h.complemento), '.', ''), ',', '.') AS numeric)
                         ELSE 0 END), 0) AS valor
  FROM zorva_fin.historico_ocorrencia h
  JOIN zorva_fin.ocorrencia_pagar o ON o.id_ocorrencia_pagar = h.id_ocorrencia_pagar
 WHERE h.sequencial_titulo_pagar = :SEQUENCIAL_TITULO_PAGAR
   AND o.tipo_complemento = 'N'
   AND o.campo_modificacao = 'A'
   AND o.tipo_modificacao = 'A'
   AND o.atualiza_titulo = 1)SQL";
constexpr platform::TextConstant kValidaEmpresa = uR"SQL(SELECT /*PRG #4043*/ count(*) AS qtde
  FROM zorva.empresas_permitidas ep
 WHERE ep.codigo_empresa = :CODIGO_EMPRESA)SQL";
// The login is that of the database session, trimmed and put in upper case; a row matches only if
// its usuario is stored in that form.
constexpr platform::TextConstant kEspecieDoUsuario = uR"SQL(SELECT /*PRG #4043*/ count(*)
  FROM zorva_fin.especie_titulo_usuario u
 WHERE u.id_especie_titulo = :SEQUENCIAL_ESPECIE_TITULO
   AND u.usuario = upper(trim(CAST(session_user AS text))))SQL";
constexpr platform::TextConstant kDiasEmissao = uR"SQL(SELECT /*PRG #4043*/ coalesce(max(p.valor_n), 0)
  FROM zorva_fis.parametro_contabil p
 WHERE p.nome = 'p$dias_emissao_titulo_avulso')SQL";
// The payee account: the supplier's entity's account that names the favoured supplier's entity.
constexpr platform::TextConstant kContaFavorecido = uR"SQL(SELECT /*PRG #4043*/ min(cce.id_conta_corrente_entidade)
  FROM zorva_fin.conta_corrente_entidade cce
  JOIN zorva_mat.fornecedor f ON f.id_entidade = cce.id_entidade
  JOIN zorva_mat.fornecedor fav ON fav.id_entidade = cce.id_entidade_favorecido
 WHERE f.codigo_fornecedor = :CODIGO_FORNECEDOR
   AND fav.codigo_fornecedor = :CODIGO_FAVORECIDO)SQL";

ZORVA_SQL_UNIT({"kSituacaoGravada", kSituacaoGravada}, {"kEspecie", kEspecie}, {"kDescricaoTitulo", kDescricaoTitulo},
               {"kMatricula", kMatricula}, {"kDiasFuturo", kDiasFuturo}, {"kFornecedor", kFornecedor},
               {"kContrato", kContrato}, {"kOcorrencias", kOcorrencias}, {"kValidaEmpresa", kValidaEmpresa},
               {"kEspecieDoUsuario", kEspecieDoUsuario}, {"kDiasEmissao", kDiasEmissao},
               {"kContaFavorecido", kContaFavorecido});

// Text of blanks alone counts as empty, just like null.
bool vazio(const QVariant &v)
{
    return v.isNull() || v.toString().trimmed().isEmpty();
}

// A key typed as a number (0 for none or anything else).
qint64 numero(const QVariant &v)
{
    // The text is read as a double with a decimal point and cut toward zero: "12" and "12.7" give
    // 12, while "12,7" and an empty text give 0.
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    return ok ? qint64(d) : 0;
}

Recusa recusa(const QString &mensagem, Caixa caixa, Foco foco = Foco::Nenhum, const QString &titulo = {})
{
    return Recusa{mensagem, caixa, foco, titulo};
}

QString data(const QDate &d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

QString SqlOcorrencias()
{
    return kOcorrencias;
}

QString SqlValidaEmpresa()
{
    return kValidaEmpresa;
}

int DiasEmissaoTituloAvulso(Database &db)
{
    return selectValue(db, kDiasEmissao).toInt();
}

Currency Abatimento(Database &db, qint64 sequencial)
{
    // The sum has no grouping, so a title without occurrences still yields one row, with 0.
    // Complements "1.234,56", "10" and "n/d" add up to 1234.56 + 10 + 0 = 1244.56. A decimal point
    // does not fit the pattern, so "12.50" adds 0.
    const Row r = selectRow(db, kOcorrencias, {{"SEQUENCIAL_TITULO_PAGAR", sequencial}});
    return r["VALOR"].asCurrency();
}

bool EmpresaPermitida(Database &db, const QVariant &empresa)
{
    // An empty company is refused without a query.
    return !vazio(empresa) && selectValue(db, kValidaEmpresa, {{"CODIGO_EMPRESA", numero(empresa)}}).toInt() > 0;
}

// Callers must look at recusa before using correcoes: after a refusal the corrections are only
// partly filled. Nothing is written to the title here; the caller has to carry the corrections
// over.
Resultado Valida(Database &db, const Entrada &e)
{
    Resultado r;
    Correcoes &c = r.correcoes;
    // The stored approval state, read under the row's lock for the rest of the save.
    QString situacaoGravada;
    // A new title has no stored row to lock, so its state stays empty and can never equal the "A"
    // that step 15 looks for.
    if (e.edicao)
        situacaoGravada =
            selectValue(db, kSituacaoGravada, {{"SEQUENCIAL_TITULO_PAGAR", e.sequencial}}).toString().trimmed();

    // 1. The payment modality.
    if (e.modalidade.trimmed().isEmpty())
        c.modalidade = QStringLiteral("00");
    // 2. The supplier.
    if (e.razaoSocialFornecedor.trimmed().isEmpty()) {
        // A blank name is taken as a supplier that was not found; the supplier's code itself is
        // looked up only in step 7.
        r.recusa = recusa(QStringLiteral("Fornecedor inexistente ou inativo!"), Caixa::Erro);
        return r;
    }
    // 3. The species' key of its code.
    const QVariant especie = selectValue(db, kEspecie, {{"CODIGO_ESPECIE", e.codigoEspecie.trimmed()}});
    if (especie.isNull()) {
        r.recusa = recusa(QStringLiteral("Espécie de título não cadastrada!"), Caixa::Erro, Foco::Especie);
        return r;
    }
    // Step 12 dereferences this optional, so it must be set before that step runs.
    c.sequencialEspecie = especie.toLongLong();
    // 4. The title's short description.
    c.favorecido = selectValue(db, kDescricaoTitulo, {{"SEQUENCIAL_TITULO_PAGAR", e.sequencial}}).toString();
    // 5. An academic title's enrolment of a course of the title's company.
    if (e.origem == QLatin1String("C")) {
        bool ok = false;
        const qint64 matricula = e.documento.trimmed().toLongLong(&ok);
        // A document that is no whole number is refused before the query, since the || stops at
        // !ok.
        if (!ok ||
            selectValue(db, kMatricula, {{"ID_MATRICULA", matricula}, {"CODIGO_EMPRESA", numero(e.empresa)}}).toInt() ==
                0) {
            r.recusa =
                recusa(QStringLiteral("A matrícula informada não pertence a mesma empresa do título!"), Caixa::Erro);
            return r;
        }
    }
    // 6. How far ahead a title with cost shares may fall due.
    if (e.temCustos) {
        // The limit is that of empresaLocal, whereas the enrolment check above goes by empresa.
        const int dias = selectValue(db, kDiasFuturo, {{"CODIGO_EMPRESA", numero(e.empresaLocal)}}).toInt();
        // With a limit of 30, a title issued on 1 March may fall due on 31 March (30 days) but not
        // on 1 April (31 days). If either date is missing the limit is not applied.
        if (dias > 0 && e.emissao.isValid() && e.vencimento.isValid() && e.emissao.daysTo(e.vencimento) > dias) {
            r.recusa = recusa(QStringLiteral("Data vencimento maior que %1 dias!").arg(dias), Caixa::Informacao);
            return r;
        }
    }
    // 7. The supplier and its entity.
    if (const Row f = selectRow(db, kFornecedor, {{"CODIGO_FORNECEDOR", numero(e.fornecedor)}})) {
        // Only the state "I" refuses here. A supplier code without a row skips the whole step.
        if (f["SITUACAO"].asString().trimmed() == QLatin1String("I")) {
            r.recusa = recusa(QStringLiteral("ATENÇÃO: Este fornecedor está inativo !"), Caixa::Erro);
            return r;
        }
        // The query gives ENTIDADE_ATIVA as 0 also for a supplier without an entity. The null test
        // must therefore stay, or such a supplier would be refused as inactive.
        if (!f["ID_ENTIDADE"].isNull() && f["ENTIDADE_ATIVA"].asInteger() == 0) {
            r.recusa = recusa(QStringLiteral("Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o "
                                             "Cadastro de Entidades! "),
                              Caixa::Erro);
            return r;
        }
    }
    // 8. A contract title without an exchange contract.
    if (e.origem == QLatin1String("T") && e.contratosCambio == 0 && numero(e.idContratoCambio) == 0) {
        // Emptiness is tested first so that the clerk is asked for the contract; numero would turn
        // an empty key into 0 and lead to the message about the wrong supplier instead.
        if (vazio(e.idContrato)) {
            r.recusa = recusa(QStringLiteral("É necessário informar o contrato !"), Caixa::Aviso);
            return r;
        }
        if (selectValue(db, kContrato,
                        {{"ID_CONTRATO", numero(e.idContrato)}, {"CODIGO_FORNECEDOR", numero(e.fornecedor)}})
                .toInt() == 0) {
            r.recusa = recusa(QStringLiteral("Este contrato não pertence a este fornecedor !"), Caixa::Aviso);
            return r;
        }
    }
    // 9. The rebate is what the title's rebate occurrences grant.
    c.abatimento = Abatimento(db, e.sequencial);
    // 10. Companies the login may see.
    if (!EmpresaPermitida(db, e.empresa)) {
        r.recusa = recusa(QStringLiteral("Empresa não permitida para este usuário! "), Caixa::Erro);
        return r;
    }
    // Tested apart from the title's company so that the message names the field to mend.
    if (!EmpresaPermitida(db, e.empresaLocal)) {
        r.recusa = recusa(QStringLiteral("Local de Cobrança não permitido para este usuário! "), Caixa::Erro);
        return r;
    }
    // 11. A discount needs its last day.
    if (e.desconto != Currency() && !e.dataDesconto.isValid()) {
        r.recusa = recusa(QStringLiteral("Foi informado Desconto para este Título mas não foi informado a Data Limite "
                                         "do Desconto. Por favor, verifique!"),
                          Caixa::Erro, Foco::DataDesconto);
        return r;
    }
    // 12. The species granted to the user.
    if (selectValue(db, kEspecieDoUsuario, {{"SEQUENCIAL_ESPECIE_TITULO", *c.sequencialEspecie}}).toInt() == 0) {
        r.recusa = recusa(QStringLiteral("Espécie de título não permitida para o usuário! Por favor, verifique!"),
                          Caixa::Erro, Foco::Especie);
        return r;
    }
    // 13. The stored discount type.
    c.tipoDesconto = e.descTipoDesconto == QLatin1String("%") ? QStringLiteral("P") : QStringLiteral("V");
    // 14. The emission date of a new manual title, within the days back allowed.
    if (e.emissaoDigitavel) {
        // With a parameter of 5 and today 10 March, the dates from 5 to 10 March pass, both ends
        // included. With 0 only today passes.
        const QDate primeira = e.hoje.addDays(-DiasEmissaoTituloAvulso(db));
        if (e.emissao.isValid() && e.emissao >= primeira && e.emissao <= e.hoje) {
            // Set only on this path, so false also covers a title whose emission date could not be
            // typed.
            c.emissaoConferida = true;
        } else {
            r.recusa = recusa(QStringLiteral("Data de Emissão não permitida!\r Informe uma data entre ") +
                                  data(primeira) + QStringLiteral(" e ") + data(e.hoje),
                              Caixa::Aviso, Foco::Nenhum, QStringLiteral("Atenção"));
            return r;
        }
    }
    // 15. The payee account of the favoured party; an approved title keeps its favoured party.
    if (numero(e.favorecido) <= 0) {
        // The optional is filled with a null variant on purpose: it says that the step ran and
        // there is no payee account, whereas an empty optional says that the step was not reached.
        c.idContaCorrenteEntidade = QVariant();
    } else {
        // With several matching accounts the lowest key is taken. With none the value is null, and
        // the title is not refused for it.
        c.idContaCorrenteEntidade =
            selectValue(db, kContaFavorecido,
                        {{"CODIGO_FORNECEDOR", numero(e.fornecedor)}, {"CODIGO_FAVORECIDO", numero(e.favorecido)}});
        // Both keys go through numero, so the same code held as text and as a number is no change.
        // The state compared is the one read under the row lock, not one the caller passed in.
        if (e.edicao && numero(e.favorecido) != numero(e.favorecidoAnterior) && situacaoGravada == QLatin1String("A")) {
            r.recusa = recusa(QStringLiteral("Atenção! O Favorecido não pode ser alterado com o Título Aprovado, caso "
                                             "necessário desfaça o processo de aprovação!"),
                              Caixa::Erro);
            return r;
        }
    }
    return r;
}

} // namespace valida_titulo_pagar
