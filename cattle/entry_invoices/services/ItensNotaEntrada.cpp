#include "ItensNotaEntrada.h"

#include "core/TextConstant.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"

using namespace platform::db;
using platform::Decimal;

namespace itens_nota_entrada {

namespace {

// The lock first, in a statement of its own: the reads after it see what the clerk it waited for
// committed.
constexpr platform::TextConstant kTravaNota = uR"SQL(SELECT /*PRG# 3337*/ n.sequencial_nota_entrada
  FROM zorva_mat.nota_entrada n
 WHERE n.sequencial_nota_entrada = :SEQUENCIAL_NOTA_ENTRADA
   FOR UPDATE)SQL";
constexpr platform::TextConstant kEstadoNota = uR"SQL(SELECT /*PRG# 3337*/
       CASE WHEN coalesce(n.uso_interno, ' ') = 'I' OR coalesce(n.situacao, ' ') IN ('C', 'R') THEN 1 ELSE 0 END AS bloqueada,
       (SELECT max(a.encerrado) FROM zorva_pec.acerto a
         WHERE a.sequencial_nota_entrada = n.sequencial_nota_entrada) AS encerrado
  FROM zorva_mat.nota_entrada n
 WHERE n.sequencial_nota_entrada = :SEQUENCIAL_NOTA_ENTRADA)SQL";
// The states of the company and of the invoice (the property's postal code, else the invoice's),
// the region of the invoice's state and the company's natures for inside and outside the state.
constexpr platform::TextConstant kOrigem = uR"SQL(SELECT /*PRG# 3337*/ e.uf AS uf_empresa,
       coalesce((SELECT c.uf FROM zorva_pec.propriedade_rural pr
                   JOIN zorva_fin.cep cp ON cp.cep = pr.cep
                   JOIN zorva_fin.cidade c ON c.id_cidade = cp.codigo_cidade
                  WHERE pr.id_propriedade_rural = :ID_PROPRIEDADE_RURAL), :UF) AS uf_nota,
       p.natureza_dentro_estado, p.natureza_fora_estado
  FROM zorva_fis.empresa e
  LEFT JOIN zorva_pec.parametros p ON p.codigo_empresa = e.codigo_empresa
 WHERE e.codigo_empresa = :CODIGO_EMPRESA)SQL";
constexpr platform::TextConstant kSituacaoDoGrupo =
    uR"SQL(SELECT /*PRG# 3337*/ g.codigo_situacao_tributaria, s.descricao
  FROM zorva_ven.item_grupo_icms g
  JOIN zorva_mat.estado uf ON uf.uf = :UF
  LEFT JOIN zorva_fis.situacao_tributaria s ON s.codigo_situacao_tributaria = g.codigo_situacao_tributaria
 WHERE g.codigo_natureza_operacao = :NATUREZA
   AND g.destino = CAST(uf.codigo_regiao_uf AS varchar)
 ORDER BY g.sequencial_grupo_icms
 LIMIT 1)SQL";
constexpr platform::TextConstant kMetodoPisCofins =
    uR"SQL(SELECT /*PRG# 3338*/ c.metodo_pis_cofins FROM zorva.config_zorva c)SQL";
constexpr platform::TextConstant kSituacaoIcms = uR"SQL(SELECT /*PRG# 3338*/ s.descricao, s.codigo_tipo_tributacao
  FROM zorva_fis.situacao_tributaria s
 WHERE s.codigo_situacao_tributaria = :CODIGO)SQL";
constexpr platform::TextConstant kSituacaoIpi = uR"SQL(SELECT /*PRG# 3338*/ s.descricao, s.codigo_tipo_tributacao
  FROM zorva_fis.situacao_tributaria_ipi s
 WHERE s.codigo_situacao_ipi = :CODIGO)SQL";
constexpr platform::TextConstant kSituacaoPisCofins = uR"SQL(SELECT /*PRG# 3338*/ s.descricao, s.codigo_tipo_tributacao,
       s.operacao, s.tributado_aliquota_zero
  FROM zorva_fis.situacao_tributaria_pis_cofins s
 WHERE s.codigo_situacao_pis_cofins = CAST(:CODIGO AS numeric))SQL";
constexpr platform::TextConstant kClassificacao = uR"SQL(SELECT /*PRG# 3338*/ c.id_classificacao_fiscal
  FROM zorva_fis.classificacao_fiscal c
 WHERE c.codigo_classificacao = :CODIGO
 ORDER BY c.id_classificacao_fiscal
 LIMIT 1)SQL";
constexpr platform::TextConstant kEspecie = uR"SQL(SELECT /*PRG# 3339*/ e.descricao, e.codigo_unidade_medida,
       u.descricao AS descricao_unidade
  FROM zorva_pec.especie_gado e
  LEFT JOIN zorva_mat.unidade_medida u ON u.codigo_unidade_medida = e.codigo_unidade_medida
 WHERE e.id_especie_gado = :ID_ESPECIE_GADO)SQL";

ZORVA_SQL_UNIT({"kTravaNota", kTravaNota}, {"kEstadoNota", kEstadoNota}, {"kOrigem", kOrigem},
               {"kSituacaoDoGrupo", kSituacaoDoGrupo}, {"kMetodoPisCofins", kMetodoPisCofins},
               {"kSituacaoIcms", kSituacaoIcms}, {"kSituacaoIpi", kSituacaoIpi},
               {"kSituacaoPisCofins", kSituacaoPisCofins}, {"kClassificacao", kClassificacao}, {"kEspecie", kEspecie});

bool vazio(const QVariant &v)
{
    return v.isNull() || v.toString().trimmed().isEmpty();
}

QVariant texto(const QString &s)
{
    return s.isEmpty() ? QVariant() : QVariant(s);
}

std::optional<Codigo> codigo(Database &db, const QString &sql, const QString &valor)
{
    if (valor.trimmed().isEmpty())
        return std::nullopt;
    const Row r = selectRow(db, sql, {{"CODIGO", valor.trimmed()}});
    if (!r)
        return std::nullopt;
    Codigo c;
    c.descricao = r[QStringLiteral("DESCRICAO")].asString();
    if (!r[QStringLiteral("CODIGO_TIPO_TRIBUTACAO")].isNull())
        c.tipoTributacao = r[QStringLiteral("CODIGO_TIPO_TRIBUTACAO")].asInteger();
    return c;
}

} // namespace

std::optional<RecusaNota> TravaNota(Database &db, platform::Id seq)
{
    const QVariant chave = QVariant::fromValue(qint64(seq));
    if (!rowExists(db, kTravaNota, {{"SEQUENCIAL_NOTA_ENTRADA", chave}}))
        return RecusaNota::Inexistente;
    const Row r = selectRow(db, kEstadoNota, {{"SEQUENCIAL_NOTA_ENTRADA", chave}});
    if (r[QStringLiteral("BLOQUEADA")].asInteger() == 1)
        return RecusaNota::Bloqueada;
    if (r[QStringLiteral("ENCERRADO")].asInteger() == 1)
        return RecusaNota::AcertoEncerrado;
    return std::nullopt;
}

QString Mensagem(RecusaNota r)
{
    switch (r) {
    case RecusaNota::Inexistente:
        return QStringLiteral("A nota de entrada não está mais cadastrada. Por favor verifique!");
    case RecusaNota::Bloqueada:
        return QStringLiteral("A nota de entrada foi cancelada, denegada ou impressa para uso interno; seus itens "
                              "não podem mais ser alterados. Por favor verifique!");
    case RecusaNota::AcertoEncerrado:
        return QStringLiteral("O acerto da nota de entrada foi encerrado; seus itens não podem mais ser alterados. "
                              "Por favor verifique!");
    }
    return {};
}

std::optional<Situacao> SituacaoIcmsPadrao(Database &db, const Origem &o)
{
    const Row r = selectRow(db, kOrigem,
                            {{"CODIGO_EMPRESA", QVariant::fromValue(qint64(o.codigoEmpresa))},
                             {"ID_PROPRIEDADE_RURAL", QVariant::fromValue(qint64(o.idPropriedadeRural))},
                             {"UF", texto(o.uf)}});
    if (!r)
        return std::nullopt;
    const QString ufEmpresa = r[QStringLiteral("UF_EMPRESA")].asString();
    const QString ufNota = r[QStringLiteral("UF_NOTA")].asString();
    if (ufNota.isEmpty())
        return std::nullopt;
    const Field &natureza =
        r[ufEmpresa != ufNota ? QStringLiteral("NATUREZA_FORA_ESTADO") : QStringLiteral("NATUREZA_DENTRO_ESTADO")];
    if (natureza.isNull())
        return std::nullopt;
    const Row g = selectRow(db, kSituacaoDoGrupo, {{"UF", ufNota}, {"NATUREZA", natureza.value()}});
    if (!g)
        return std::nullopt;
    return Situacao{g[QStringLiteral("CODIGO_SITUACAO_TRIBUTARIA")].asString(),
                    g[QStringLiteral("DESCRICAO")].asString()};
}

std::optional<FaltaPisCofins> ValidaPisCofins(Database &db, const PisCofins &i)
{
    if (selectValue(db, kMetodoPisCofins).toString() == QLatin1String("METODO_A"))
        return std::nullopt;
    const std::pair<const QVariant *, FaltaPisCofins> ordem[] = {
        {&i.baseCredito, FaltaPisCofins::BaseCredito},
        {&i.tipoCredito, FaltaPisCofins::TipoCredito},
        {&i.situacaoPis, FaltaPisCofins::Situacao},
        {&i.basePis, FaltaPisCofins::BaseCalculo},
        {&i.aliquotaPis, FaltaPisCofins::AliquotaPis},
        {&i.valorPis, FaltaPisCofins::ValorPis},
        {&i.aliquotaCofins, FaltaPisCofins::AliquotaCofins},
        {&i.valorCofins, FaltaPisCofins::ValorCofins},
        {&i.creditoPresumido, FaltaPisCofins::CreditoPresumido}};
    for (const auto &[valor, falta] : ordem)
        if (vazio(*valor))
            return falta;
    return std::nullopt;
}

QString Mensagem(FaltaPisCofins f)
{
    const char *oQue = "";
    switch (f) {
    case FaltaPisCofins::BaseCredito: oQue = "a Base de Crédito"; break;
    case FaltaPisCofins::TipoCredito: oQue = "o Tipo de Crédito"; break;
    case FaltaPisCofins::Situacao: oQue = "a Situação Tributária"; break;
    case FaltaPisCofins::BaseCalculo: oQue = "a Base de Cálculo"; break;
    case FaltaPisCofins::AliquotaPis: oQue = "a Alíquota Pis"; break;
    case FaltaPisCofins::ValorPis: oQue = "o Valor do PIS"; break;
    case FaltaPisCofins::AliquotaCofins: oQue = "a Alíquota Cofins"; break;
    case FaltaPisCofins::ValorCofins: oQue = "o Valor do Cofins"; break;
    case FaltaPisCofins::CreditoPresumido: oQue = "o Crédito Presumido Pis/Cofins"; break;
    }
    return QStringLiteral("É necessário informar ") + QString::fromUtf8(oQue) +
           QStringLiteral(" no Detalhes do Item da Nota de Entrada na Aba Pis/Cofins ! ");
}

std::optional<RecusaItem> VerificaTributos(Database &db, const Tributos &t)
{
    const Row icms = selectRow(db, kSituacaoIcms, {{"CODIGO", t.situacaoIcms.trimmed()}});
    if (!icms)
        return RecusaItem::IcmsNaoCadastrado;
    if (icms[QStringLiteral("CODIGO_TIPO_TRIBUTACAO")].asInteger() == 1 && !(t.aliquotaIcms > Decimal()))
        return RecusaItem::AliquotaIcmsZerada;
    const Row pis = selectRow(db, kSituacaoPisCofins, {{"CODIGO", t.situacaoPis.trimmed()}});
    if (!pis)
        return RecusaItem::PisCofinsNaoCadastrado;
    if (pis[QStringLiteral("OPERACAO")].asString() != QLatin1String("E"))
        return RecusaItem::PisCofinsNaoEntrada;
    if (pis[QStringLiteral("CODIGO_TIPO_TRIBUTACAO")].asInteger() == 1 &&
        pis[QStringLiteral("TRIBUTADO_ALIQUOTA_ZERO")].asInteger() == 0) {
        if (!(t.aliquotaPis > Decimal()) || !(t.aliquotaCofins > Decimal()))
            return RecusaItem::AliquotaPisCofinsZerada;
        if (!(t.valorPis > Decimal()) || !(t.valorCofins > Decimal()))
            return RecusaItem::ValorPisCofinsZerado;
    }
    return std::nullopt;
}

QString Mensagem(RecusaItem r)
{
    switch (r) {
    case RecusaItem::IcmsNaoCadastrado:
        return QStringLiteral("Código Situação Tributária de ICMS não cadastrado. Por Favor verifique!");
    case RecusaItem::AliquotaIcmsZerada:
        return QStringLiteral("A alíquota de ICMS deve ser maior que zero. Por favor verifique!");
    case RecusaItem::PisCofinsNaoCadastrado:
        return QStringLiteral("Código Situação Tributária de PIS/Cofins não cadastrado. Por Favor verifique!");
    case RecusaItem::PisCofinsNaoEntrada:
        return QStringLiteral(
            "Código Situação Tributária de PIS/Cofins informado não é de operações de entrada. Por Favor verifique!");
    case RecusaItem::AliquotaPisCofinsZerada:
        return QStringLiteral("A alíquota de PIS/Cofins deve ser maior que zero. Por favor verifique!");
    case RecusaItem::ValorPisCofinsZerado:
        return QStringLiteral("O valor de PIS/Cofins deve ser maior que zero. Por favor verifique!");
    }
    return {};
}

std::optional<Codigo> SituacaoIcms(Database &db, const QString &c)
{
    return codigo(db, kSituacaoIcms, c);
}

std::optional<Codigo> SituacaoIpi(Database &db, const QString &c)
{
    return codigo(db, kSituacaoIpi, c);
}

std::optional<Codigo> SituacaoPisCofins(Database &db, const QString &c)
{
    auto s = codigo(db, kSituacaoPisCofins, c);
    if (s && selectRow(db, kSituacaoPisCofins, {{"CODIGO", c.trimmed()}})[QStringLiteral("OPERACAO")].asString() !=
                 QLatin1String("E"))
        return std::nullopt;
    return s;
}

QVariant IdClassificacaoFiscal(Database &db, const QString &c)
{
    if (c.trimmed().isEmpty())
        return {};
    return selectValue(db, kClassificacao, {{"CODIGO", c.trimmed()}});
}

std::optional<Especie> LeEspecie(Database &db, platform::Id id)
{
    const Row r = selectRow(db, kEspecie, {{"ID_ESPECIE_GADO", QVariant::fromValue(qint64(id))}});
    if (!r)
        return std::nullopt;
    return Especie{r[QStringLiteral("DESCRICAO")].asString(), r[QStringLiteral("CODIGO_UNIDADE_MEDIDA")].asString(),
                   r[QStringLiteral("DESCRICAO_UNIDADE")].asString()};
}

QString MensagemEspecieSemUnidade(const QString &descricaoEspecie)
{
    return QStringLiteral("É necessário cadastrar a unidade de Medida para a espécie ") + descricaoEspecie +
           QStringLiteral(" no Cadastro de Espécie de Gado! ");
}

} // namespace itens_nota_entrada
