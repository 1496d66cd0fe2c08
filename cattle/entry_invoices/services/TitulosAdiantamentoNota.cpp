#include "TitulosAdiantamentoNota.h"

#include "core/TextConstant.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"

using namespace platform::db;

namespace titulos_adiantamento_nota {

namespace {

// A title is offered while it has no paid due date and no invoice yet, or, once due dates were
// paid with it, while its value exceeds them and its refund. What is still open of a title: its value less the due dates it paid, its compensation and the
// refund of its supplier advance; and the refund titles still open.
#define ZORVA_ABERTO_TITULO                                                                                            \
    "  CROSS JOIN LATERAL (SELECT coalesce(sum(v.valor_pago), 0) AS pago, count(v.valor_pago) AS pagos\n"              \
    "                        FROM zorva_mat.vencimentos_nota v\n"                                                      \
    "                       WHERE v.sequencial_titulo_pagar = t.sequencial_titulo_pagar\n"                             \
    "                         AND coalesce(v.valor_pago, 0) > 0) p\n"                                                  \
    "  CROSS JOIN LATERAL (SELECT coalesce(zorva_fin.pkg_adiantamento_fornecedor__valor_ressarcimento(\n"              \
    "                               t.id_adiantamento_fornecedor), 0) AS ressarcido,\n"                                \
    "                             coalesce((SELECT sum(zorva_fin.pkg_titulo_receber__valor_aberto(\n"                  \
    "                                                 r.sequencial_titulo_receber))\n"                                 \
    "                                         FROM zorva_fin.adiantamento_resarcimento r\n"                            \
    "                                        WHERE r.sequencial_adiantamento_fornecedor =\n"                           \
    "                                              t.id_adiantamento_fornecedor), 0) AS ressarcimento_aberto) r\n"     \
    "  CROSS JOIN LATERAL (SELECT t.valor - p.pago\n"                                                                  \
    "                             - coalesce(zorva_fin.pkg_titulo_pagar__valorcompensacaoadiantamento(\n"              \
    "                                          t.sequencial_titulo_pagar), 0)\n"                                       \
    "                             - r.ressarcido AS aberto) a\n"

constexpr platform::TextConstant kTitulos =
    u"SELECT /*PRG# 3341*/ t.codigo_empresa AS \"Empresa\",\n"
    u"       t.data_emissao AS \"Data Emissão\",\n"
    u"       t.numero_titulo AS \"Número Título\",\n"
    u"       CASE t.origem WHEN 'M' THEN 'Materiais' WHEN 'T' THEN 'Contratos'\n"
    u"                     WHEN 'A' THEN 'Adiantamento' WHEN 'D' THEN 'Diversos'\n"
    u"                     WHEN 'P' THEN 'Previsões' END AS \"Origem\",\n"
    u"       t.data_vencimento AS \"Vencimento\", t.valor AS \"Valor Título\",\n"
    u"       a.aberto AS \"Valor Aberto\",\n"
    u"       r.ressarcimento_aberto AS \"Ressarcimento em Aberto\",\n"
    u"       t.data_baixa AS \"Data Liquidação\", t.codigo_fornecedor AS \"Fornecedor\",\n"
    u"       f.razao_social AS \"Razão Social\", t.sequencial_titulo_pagar,\n"
    u"       t.sequencial_nota_entrada\n"
    u"  FROM zorva_fin.titulo_pagar t\n"
    u"  JOIN zorva_mat.fornecedor f ON f.codigo_fornecedor = t.codigo_fornecedor\n" ZORVA_ABERTO_TITULO u" WHERE t.origem IN ('A', 'T')\n"
    u"   AND t.codigo_fornecedor IN (\n"
    u"       SELECT s.codigo_fornecedor FROM zorva_mat.fornecedor s\n"
    u"        WHERE s.cgc = :CGC\n"
    u"           OR s.cgc_matriz IN (SELECT m.cgc_matriz FROM zorva_mat.fornecedor m WHERE m.cgc = :CGC)\n"
    u"           OR s.cgc IN (SELECT m.cgc_matriz FROM zorva_mat.fornecedor m WHERE m.cgc = :CGC)\n"
    u"           OR s.cgc_matriz = :CGC)\n"
    u"   AND t.codigo_empresa IN (\n"
    u"       SELECT CAST(:CODIGO_EMPRESA AS numeric)\n"
    u"       UNION SELECT fl.codigo_empresa FROM zorva_fis.filial fl\n"
    u"              WHERE fl.codigo_empresa_filial = :CODIGO_EMPRESA\n"
    u"       UNION SELECT irma.codigo_empresa_filial FROM zorva_fis.filial fl\n"
    u"               JOIN zorva_fis.filial irma ON irma.codigo_empresa = fl.codigo_empresa\n"
    u"              WHERE fl.codigo_empresa_filial = :CODIGO_EMPRESA)\n"
    u"   AND ((p.pagos = 0 AND t.sequencial_nota_entrada IS NULL) OR (p.pagos > 0 AND t.valor > p.pago + r.ressarcido))\n"
    u"   AND a.aberto > 0\n"
    u" ORDER BY t.data_vencimento, t.sequencial_titulo_pagar";
// The lock first, in a statement of its own; then what is open of the title, read after it.
constexpr platform::TextConstant kTravaTitulo = uR"SQL(SELECT /*PRG# 3341*/ t.sequencial_nota_entrada, t.numero_titulo
  FROM zorva_fin.titulo_pagar t
 WHERE t.sequencial_titulo_pagar = :SEQUENCIAL_TITULO_PAGAR
   FOR UPDATE)SQL";
constexpr platform::TextConstant kAbertoTitulo =
    u"SELECT /*PRG# 3341*/ a.aberto\n"
    u"  FROM zorva_fin.titulo_pagar t\n" ZORVA_ABERTO_TITULO u" WHERE t.sequencial_titulo_pagar = :SEQUENCIAL_TITULO_PAGAR";
constexpr platform::TextConstant kVincula = uR"SQL(UPDATE zorva_fin.titulo_pagar
   SET sequencial_nota_entrada = :SEQUENCIAL_NOTA_ENTRADA
 WHERE sequencial_titulo_pagar = :SEQUENCIAL_TITULO_PAGAR)SQL";

#undef ZORVA_ABERTO_TITULO

ZORVA_SQL_UNIT({"kTitulos", kTitulos}, {"kTravaTitulo", kTravaTitulo}, {"kAbertoTitulo", kAbertoTitulo},
               {"kVincula", kVincula});

bool mesmaNota(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return variantToDecimal(a) == variantToDecimal(b);
}

} // namespace

QString SqlTitulos()
{
    return kTitulos;
}

std::variant<int, Recusa> Vincula(Database &db, const Entrada &e)
{
    if (e.titulos.isEmpty())
        return Recusa{Recusa::Motivo::SemSelecao, {}};
    for (const Titulo &t : e.titulos) {
        const QVariant chave = QVariant::fromValue(qint64(t.sequencialTituloPagar));
        const Row r = selectRow(db, kTravaTitulo, {{"SEQUENCIAL_TITULO_PAGAR", chave}});
        if (!r)
            return Recusa{Recusa::Motivo::TituloAlterado, {}};
        const QString numero = r[QStringLiteral("NUMERO_TITULO")].asString();
        const QVariant aberto = selectValue(db, kAbertoTitulo, {{"SEQUENCIAL_TITULO_PAGAR", chave}});
        if (!mesmaNota(r[QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")].value(), t.notaLida) || aberto.isNull() ||
            !(variantToDecimal(aberto) > platform::Decimal()))
            return Recusa{Recusa::Motivo::TituloAlterado, numero};
        executeSql(db, kVincula,
                   {{"SEQUENCIAL_NOTA_ENTRADA", QVariant::fromValue(qint64(e.sequencialNotaEntrada))},
                    {"SEQUENCIAL_TITULO_PAGAR", chave}});
    }
    return int(e.titulos.size());
}

QString Mensagem(const Recusa &r)
{
    switch (r.motivo) {
    case Recusa::Motivo::SemSelecao: return QStringLiteral("ATENÇÃO: É necessário selecionar o(s) Titulo(s) !");
    case Recusa::Motivo::TituloAlterado:
        return QStringLiteral("O título %1 foi alterado por outro usuário (vinculado a outra nota, liquidado ou "
                              "excluído). Nenhum título foi vinculado; a lista foi atualizada.")
            .arg(r.numeroTitulo);
    }
    return {};
}

} // namespace titulos_adiantamento_nota
