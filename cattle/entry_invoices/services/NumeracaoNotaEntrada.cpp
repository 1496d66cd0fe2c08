#include "NumeracaoNotaEntrada.h"

#include "core/TextConstant.h"
#include "db/Database.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"

using namespace platform::db;

namespace numeracao_nota_entrada {

namespace {

constexpr platform::TextConstant kParametrosVendas = uR"SQL(SELECT /*PRG# 3336*/ p.controla_numeracao_nota,
       p.especie_materia_prima, p.serie_materia_prima, p.especie_dev_materia_prima, p.serie_dev_materia_prima
  FROM zorva_ven.parametros p
 WHERE p.codigo_empresa = :CODIGO_EMPRESA)SQL";

constexpr platform::TextConstant kCalculoFaturamento =
    uR"SQL(SELECT /*PRG# 3336*/ c.calculo_faturamento FROM zorva.config_zorva c)SQL";

// In NF-e production the database hands the number out (and keeps it taken).
constexpr platform::TextConstant kNumeroNFe = uR"SQL(SELECT /*PRG# 4486*/
       zorva_mat.gerar_numero_nfe(:CODIGO_EMPRESA, :TIPO) AS numero)SQL";

// The greatest number of a species and series, outgoing and entry invoices together.
constexpr platform::TextConstant kMaiorDaSerie = uR"SQL(SELECT /*PRG# 1754*/
       greatest((SELECT max(s.nota_saida) FROM zorva_mat.nota_saida s
                  WHERE s.codigo_empresa = :CODIGO_EMPRESA
                    AND upper(s.especie) = upper(:ESPECIE)
                    AND s.serie = :SERIE),
                (SELECT max(n.nota_entrada) FROM zorva_mat.nota_entrada n
                  WHERE n.codigo_empresa = :CODIGO_EMPRESA
                    AND upper(n.especie) = upper(:ESPECIE)
                    AND n.serie = :SERIE
                    AND (n.origem IN ('D', 'F') OR :TODAS_ORIGENS = 1))) AS maior)SQL";

// The latest emission date's greatest + 1 of the cattle series (0 when there is none).
constexpr platform::TextConstant kSequencia = uR"SQL(SELECT /*PRG# 3337*/
       coalesce(max(n.nota_entrada) + 1, 0) AS numero
  FROM zorva_mat.nota_entrada n
 WHERE n.codigo_empresa = :CODIGO_EMPRESA
   AND n.origem IN ('F', 'D')
   AND n.serie = (SELECT p.serie FROM zorva_pec.parametros p WHERE p.codigo_empresa = n.codigo_empresa)
   AND n.data_emissao = (SELECT max(m.data_emissao) FROM zorva_mat.nota_entrada m
                          WHERE m.codigo_empresa = :CODIGO_EMPRESA
                            AND m.origem IN ('F', 'E', 'D')
                            AND m.serie = (SELECT p.serie FROM zorva_pec.parametros p
                                            WHERE p.codigo_empresa = m.codigo_empresa)))SQL";

// The next number of the one numbering of entry invoices after the greatest the rule found.
constexpr platform::TextConstant kProximoApos = uR"SQL(SELECT /*PRG# 3336*/
       zorva_mat.proximo_numero_nota_apos(:CODIGO_EMPRESA, :ESPECIE, :SERIE, CAST(:MAIOR AS bigint)) AS numero)SQL";

constexpr platform::TextConstant kTravaCompartilhada =
    uR"SQL(LOCK TABLE /*PRG# 3336*/ zorva_mat.nota_saida IN ROW SHARE MODE)SQL";
constexpr platform::TextConstant kTravaExclusiva =
    uR"SQL(LOCK TABLE /*PRG# 3336*/ zorva_mat.nota_saida, zorva_mat.nota_entrada IN EXCLUSIVE MODE)SQL";

ZORVA_SQL_UNIT({"kParametrosVendas", kParametrosVendas}, {"kCalculoFaturamento", kCalculoFaturamento},
               {"kNumeroNFe", kNumeroNFe}, {"kMaiorDaSerie", kMaiorDaSerie}, {"kSequencia", kSequencia},
               {"kProximoApos", kProximoApos}, {"kTravaCompartilhada", kTravaCompartilhada},
               {"kTravaExclusiva", kTravaExclusiva});

// The greatest number stored under a rule for the company, species and series (null when none).
QVariant maiorGravado(Database &db, Regra regra, platform::Id empresa, const QString &especie, const QString &serie)
{
    if (regra == Regra::Sequencia) {
        const qint64 proximo = selectValue(db, kSequencia, {{"CODIGO_EMPRESA", empresa}}).toLongLong();
        return QVariant::fromValue(proximo - 1);
    }
    const bool todas = regra == Regra::Sugerida && serie == QLatin1String("6");
    return selectValue(
        db, kMaiorDaSerie,
        {{"CODIGO_EMPRESA", empresa}, {"ESPECIE", especie}, {"SERIE", serie}, {"TODAS_ORIGENS", todas ? 1 : 0}});
}

qint64 somaUm(const QVariant &maior)
{
    return (maior.isNull() ? 0 : maior.toLongLong()) + 1;
}

} // namespace

QString SqlNumeroNFe()
{
    return kNumeroNFe;
}

QString SqlSequencia()
{
    return kSequencia;
}

qint64 PulaSeisZeros(qint64 numero)
{
    const QString texto = QString::number(numero);
    if (texto.size() > 6 && texto.right(6).toLongLong() == 0)
        return numero + 1;
    return numero;
}

Proposta ProximoNumeroNF(Database &db, const Empresa &empresa, const QString &tipoNota)
{
    if (empresa.producaoNFe()) {
        const QVariant numero = selectValue(
            db, kNumeroNFe,
            {{"CODIGO_EMPRESA", empresa.codigo}, {"TIPO", tipoNota.isEmpty() ? QStringLiteral("NE") : tipoNota}});
        return {numero.toLongLong(), Regra::NFe};
    }
    const Row vendas = selectRow(db, kParametrosVendas, {{"CODIGO_EMPRESA", empresa.codigo}});
    const bool metodoC = selectValue(db, kCalculoFaturamento).toString() == QLatin1String("METODO_C");
    if (!metodoC && vendas && vendas[QStringLiteral("CONTROLA_NUMERACAO_NOTA")].asInteger() != 0) {
        const bool devolucao = tipoNota == QLatin1String("DEM");
        const QString especie =
            vendas[devolucao ? QStringLiteral("ESPECIE_DEV_MATERIA_PRIMA") : QStringLiteral("ESPECIE_MATERIA_PRIMA")]
                .asString();
        const QString serie =
            vendas[devolucao ? QStringLiteral("SERIE_DEV_MATERIA_PRIMA") : QStringLiteral("SERIE_MATERIA_PRIMA")]
                .asString();
        return {somaUm(maiorGravado(db, Regra::Serie, empresa.codigo, especie, serie)), Regra::Serie};
    }
    return {selectValue(db, kSequencia, {{"CODIGO_EMPRESA", empresa.codigo}}).toLongLong(), Regra::Sequencia};
}

Proposta SugereNumero(Database &db, platform::Id codigoEmpresa, const QString &especie, const QString &serie)
{
    return {PulaSeisZeros(somaUm(maiorGravado(db, Regra::Sugerida, codigoEmpresa, especie, serie))), Regra::Sugerida};
}

void TravaParaNumerar(Database &db, bool exclusiva)
{
    executeSql(db, exclusiva ? kTravaExclusiva : kTravaCompartilhada);
}

std::optional<qint64> NumeraNotaNova(Database &db, const Empresa &empresa, const Proposta &proposta,
                                     const NotaNova &nota)
{
    TravaParaNumerar(db, empresa.producaoNFe());
    if (proposta.numero < 0 || proposta.regra == Regra::Nenhuma || proposta.regra == Regra::NFe)
        return std::nullopt;
    // A number typed by the clerk, or the legal person's own, stays as typed.
    if (nota.pessoaJuridica || nota.numero != proposta.numero)
        return std::nullopt;
    const QVariant maior = maiorGravado(db, proposta.regra, nota.codigoEmpresa, nota.especie, nota.serie);
    return selectValue(db, kProximoApos,
                       {{"CODIGO_EMPRESA", nota.codigoEmpresa},
                        {"ESPECIE", nota.especie},
                        {"SERIE", nota.serie},
                        {"MAIOR", maior}})
        .toLongLong();
}

} // namespace numeracao_nota_entrada
