#include "TributacaoNotaEntrada.h"

#include "core/TextConstant.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"

using namespace platform::db;

namespace tributacao_nota_entrada {

namespace {

constexpr platform::TextConstant kUFEmpresa =
    uR"SQL(SELECT /*PRG# 3337*/ e.uf FROM zorva_fis.empresa e WHERE e.codigo_empresa = :CODIGO_EMPRESA)SQL";
constexpr platform::TextConstant kUFFornecedor = uR"SQL(SELECT /*PRG# 3337*/ coalesce(c.uf, e.uf) AS uf
  FROM zorva_ven.entidade e
  LEFT JOIN zorva_pec.propriedade_rural pr
         ON pr.id_entidade = e.id_entidade
        AND (pr.id_propriedade_rural = :ID_PROPRIEDADE_RURAL OR :ID_PROPRIEDADE_RURAL = 0)
  LEFT JOIN zorva_fin.cep cp ON cp.cep = pr.cep
  LEFT JOIN zorva_fin.cidade c ON c.id_cidade = cp.codigo_cidade
 WHERE e.id_entidade = :ID_ENTIDADE
 ORDER BY pr.id_propriedade_rural
 LIMIT 1)SQL";
constexpr platform::TextConstant kNatureza = uR"SQL(SELECT /*PRG# 3337*/ n.nome, n.tipo_natureza
  FROM zorva_mat.natureza_operacao n
 WHERE n.codigo_natureza_operacao = :CODIGO
   AND n.operacao = 'E')SQL";
constexpr platform::TextConstant kTipoImpostoDoPais = uR"SQL(SELECT /*PRG# 3337*/ 1
  FROM zorva_fis.pais p
  JOIN zorva_fis.pais_tipo_imposto pt ON pt.id_pais = p.id_pais
  JOIN zorva_fis.tipo_imposto t ON t.codigo_tipo_imposto = pt.codigo_tipo_imposto
 WHERE p.codigo_pais = :CODIGO_PAIS
   AND t.codigo_tipo_imposto = :TIPO_IMPOSTO
   AND t.entrada = 1)SQL";
constexpr platform::TextConstant kCalculaOutrosImpostos =
    uR"SQL(SELECT /*PRG# 3337*/ zorva_mat.pkg_tributacao_entrada__calcula_outros_impostos(:sequencial_nota_entrada))SQL";
constexpr platform::TextConstant kTributacaoUruguai =
    uR"SQL(SELECT /*PRG# 3337*/ zorva_mat.pkg_tributacao_entrada__gera_tributacao_uruguai(:p_sequencial_nota_entrada))SQL";

QString sqlPesquisaNaturezaPorTipo()
{
    return SqlPesquisaNatureza(true);
}
QString sqlPesquisaNaturezaTodas()
{
    return SqlPesquisaNatureza(false);
}
QString sqlPesquisaTipoImpostoNfe()
{
    return SqlPesquisaTipoImposto(true);
}
QString sqlPesquisaTipoImposto()
{
    return SqlPesquisaTipoImposto(false);
}

ZORVA_SQL_UNIT({"kUFEmpresa", kUFEmpresa}, {"kUFFornecedor", kUFFornecedor}, {"kNatureza", kNatureza},
               {"kTipoImpostoDoPais", kTipoImpostoDoPais}, {"kCalculaOutrosImpostos", kCalculaOutrosImpostos},
               {"kTributacaoUruguai", kTributacaoUruguai}, {"SqlPesquisaNatureza by kind", &sqlPesquisaNaturezaPorTipo},
               {"SqlPesquisaNatureza", &sqlPesquisaNaturezaTodas},
               {"SqlPesquisaTipoImposto NF-e", &sqlPesquisaTipoImpostoNfe},
               {"SqlPesquisaTipoImposto", &sqlPesquisaTipoImposto});

QVariant id(platform::Id v)
{
    return QVariant::fromValue(qint64(v));
}

} // namespace

QString RetornaUFEmpresa(Database &db, platform::Id codigoEmpresa)
{
    return selectValue(db, kUFEmpresa, {{"CODIGO_EMPRESA", id(codigoEmpresa)}}).toString();
}

QString RetornaUFFornecedor(Database &db, platform::Id idEntidade, platform::Id idPropriedadeRural)
{
    return selectValue(db, kUFFornecedor,
                       {{"ID_ENTIDADE", id(idEntidade)}, {"ID_PROPRIEDADE_RURAL", id(idPropriedadeRural)}})
        .toString();
}

QString TipoNaturezaEsperado(const QString &ufEmpresa, const QString &ufFornecedor)
{
    if (ufFornecedor == QLatin1String("EX"))
        return QStringLiteral("EI");
    return ufEmpresa == ufFornecedor ? QStringLiteral("DE") : QStringLiteral("FE");
}

std::variant<Natureza, RecusaNatureza> ValidaNaturezaOperacao(Database &db, const platform::Decimal &codigo,
                                                              const QString &ufEmpresa, const QString &ufFornecedor)
{
    const Row r = selectRow(db, kNatureza, {{"CODIGO", QVariant::fromValue(codigo)}});
    if (!r)
        return RecusaNatureza::Inexistente;
    const QString tipo = r[QStringLiteral("TIPO_NATUREZA")].asString();
    if (ufEmpresa == ufFornecedor) {
        if (tipo != QLatin1String("DE"))
            return RecusaNatureza::NaoDentroEstado;
    } else if (ufFornecedor == QLatin1String("EX")) {
        if (tipo != QLatin1String("EI"))
            return RecusaNatureza::NaoExportacao;
    } else if (tipo != QLatin1String("FE")) {
        return RecusaNatureza::NaoForaEstado;
    }
    return Natureza{r[QStringLiteral("NOME")].asString()};
}

QString Mensagem(RecusaNatureza r)
{
    switch (r) {
    case RecusaNatureza::Inexistente: return QStringLiteral("Natureza de Operação inexistente !");
    case RecusaNatureza::NaoDentroEstado:
        return QStringLiteral("Não pode utilizar esta Natureza de Operação, pois não é de Dentro do Estado!");
    case RecusaNatureza::NaoExportacao:
        return QStringLiteral("Não pode utilizar esta Natureza de Operação, pois não é Exportação/Importação !");
    case RecusaNatureza::NaoForaEstado:
        return QStringLiteral("Não pode utilizar esta Natureza de Operação, pois não é Fora do Estado!");
    }
    return {};
}

QString SqlPesquisaNatureza(bool PorTipo)
{
    return QStringLiteral(R"SQL(SELECT /*PRG# 3337*/ n.nome AS "Nome", n.codigo_natureza_operacao AS "Código Natureza"
  FROM zorva_mat.natureza_operacao n
 WHERE n.operacao = 'E')SQL") +
           (PorTipo ? QStringLiteral("\n   AND n.tipo_natureza = :TIPO_NATUREZA") : QString());
}

bool TipoImpostoDeEntrada(Database &db, const QVariant &codigoPais, int tipoImposto)
{
    return rowExists(db, kTipoImpostoDoPais, {{"CODIGO_PAIS", codigoPais}, {"TIPO_IMPOSTO", tipoImposto}});
}

bool GeradoAutomaticamente(int tipoImposto)
{
    return (tipoImposto >= 1 && tipoImposto <= 4) || tipoImposto == 11;
}

std::optional<platform::Currency> ValorOutroImposto(int tipoImposto, const platform::Decimal &base,
                                                    const platform::Decimal &aliquota)
{
    if (tipoImposto == 5 || tipoImposto == 6)
        return std::nullopt;
    return divide(aliquota * base, platform::Decimal(100), 2, platform::Rounding::HalfAwayFromZero).toCurrency();
}

QString SqlPesquisaTipoImposto(bool Nfe)
{
    return QStringLiteral(R"SQL(SELECT /*PRG# 3337*/ t.codigo_tipo_imposto AS "Código", t.descricao AS "Nome"
  FROM zorva_fis.tipo_imposto t
  JOIN zorva_fis.pais_tipo_imposto pt ON pt.codigo_tipo_imposto = t.codigo_tipo_imposto
  JOIN zorva_fis.pais p ON p.id_pais = pt.id_pais
 WHERE t.entrada = 1
   AND p.codigo_pais = :CODIGO_PAIS)SQL") +
           (Nfe ? QStringLiteral("\n   AND t.codigo_tipo_imposto NOT IN (1, 2, 3, 4, 11)") : QString());
}

Habilitacao RegraTributacao(int tipoImposto, int tipoTributacao)
{
    Habilitacao h{Estado::Inalterado, Estado::Inalterado, Estado::Inalterado};
    h.tipoTributacao = tipoTributacao;
    if (tipoImposto != 1 && tipoImposto != 2)
        return h;
    h.substituicaoHabilitada = tipoImposto == 1;
    if (tipoImposto == 2 && tipoTributacao == 5)
        h.tipoTributacao = 1;
    switch (h.tipoTributacao) {
    case 1:
        h.aliquota = h.valor = Estado::Habilitado;
        h.aliquotaCorrespondente = Estado::DesabilitadoLimpo;
        break;
    case 2:
    case 3:
    case 4:
        h.aliquota = h.valor = Estado::DesabilitadoZerado;
        h.aliquotaCorrespondente = Estado::Habilitado;
        break;
    default:
        if (tipoImposto == 1) {
            h.aliquota = Estado::Desabilitado;
            h.valor = Estado::Habilitado;
            h.aliquotaCorrespondente = Estado::Desabilitado;
            h.inativoBorda = true;
        }
        break;
    }
    return h;
}

QString TextoTributacao(int tipoTributacao)
{
    switch (tipoTributacao) {
    case 1: return QStringLiteral("Tributado");
    case 2: return QStringLiteral("Isentas");
    case 3: return QStringLiteral("Outras");
    case 4: return QStringLiteral("Diferença");
    case 5: return QStringLiteral("Substituição Tributária");
    }
    return {};
}

void CalculaOutrosImpostos(Database &db, platform::Id seq)
{
    selectValue(db, kCalculaOutrosImpostos, {{"sequencial_nota_entrada", id(seq)}});
}

void GeraTributacaoUruguai(Database &db, platform::Id seq)
{
    selectValue(db, kTributacaoUruguai, {{"p_sequencial_nota_entrada", id(seq)}});
}

} // namespace tributacao_nota_entrada
