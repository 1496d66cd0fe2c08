#include "AcertoReal.h"

#include "core/DateTime.h"
#include "core/Decimal.h"
#include "core/TextConstant.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"

using platform::Currency;
using platform::Decimal;
using platform::Id;
using platform::Rounding;
using platform::db::Database;

namespace acerto_real {

namespace {

// The real settlement under its row lock (a statement of its own: what the operation reads next is
// read after the lock, so after whatever the clerk it waited for stored).
constexpr platform::TextConstant kTravaAcerto = uR"SQL(SELECT /*PRG# 3323*/ a.id_acerto
  FROM zorva_pec.acerto a
 WHERE a.id_acerto = CAST(:ID_ACERTO AS numeric)
   AND a.situacao_acerto = 'R'
   FOR UPDATE)SQL";

// One line "R" per payment form of the order, when the settlement has none yet: the species the
// cattle parameters keep out of the accounts, the due date from the base date and the form's days
// (none without days), the form's percentage of the net value, the term or cash accounting item.
constexpr platform::TextConstant kCriaLinhas = uR"SQL(WITH novas AS (
INSERT INTO zorva_pec.acerto_forma_pagamento
  (id_acerto_forma_pagamento, id_acerto, codigo_forma_pagamento, sequencial_especie_titulo, data, percentagem,
   valor, codigo_empenho, situacao_pagamento)
SELECT /*PRG# 3323*/ nextval('zorva_pec.sq_acerto_forma_pagamento'), a.id_acerto, fpo.codigo_forma_pagamento,
       (SELECT et.sequencial_especie_titulo FROM zorva_fin.especie_titulo et
         WHERE et.sequencial_especie_titulo = p.especie_nao_contabilizar
         ORDER BY et.sequencial_especie_titulo LIMIT 1),
       CASE WHEN fp.dias IS NOT NULL
            THEN CASE WHEN p.forma_calculo_vencimento = 'A' THEN date_trunc('day', o.data_abate)
                      ELSE CAST(:HOJE AS timestamp) END + fp.dias * interval '1 day' END,
       fpo.porcentagem, fpo.porcentagem * a.valor_liquido / 100,
       CASE WHEN coalesce(fp.dias, 0) <> 0 THEN cz.empenho_a_prazo ELSE cz.empenho_a_vista END, 'R'
  FROM zorva_pec.acerto a
  JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = a.id_ordem_compra_gado
  JOIN zorva_pec.forma_pagamento_ordem_compra fpo ON fpo.id_ordem_compra_gado = a.id_ordem_compra_gado
  JOIN zorva_mat.forma_pagamento fp ON fp.codigo_forma_pagamento = fpo.codigo_forma_pagamento
  LEFT JOIN zorva_pec.parametros p ON p.codigo_empresa = o.codigo_empresa
  LEFT JOIN LATERAL (SELECT c.empenho_a_vista, c.empenho_a_prazo FROM zorva.config_zorva c LIMIT 1) cz ON true
 WHERE a.id_acerto = CAST(:ID_ACERTO AS numeric)
   AND NOT EXISTS (SELECT 1 FROM zorva_pec.acerto_forma_pagamento x
                    WHERE x.id_acerto = a.id_acerto AND x.situacao_pagamento = 'R')
 ORDER BY fpo.id_forma_pagamento_ordem_compra
RETURNING id_acerto_forma_pagamento)
SELECT count(*) AS linhas, coalesce(max(id_acerto_forma_pagamento), 0) AS ultima FROM novas)SQL";

// The advances of the connection's working set for the order, tied to the settlement: a financial
// row and an order advance with a payable title by that title, the others by the order advance.
constexpr platform::TextConstant kVinculaAdiantamentos = uR"SQL(INSERT INTO zorva_pec.adiantamento_nota_entrada
  (id_adiantamento_nota_entrada, sequencial_nota_entrada, codigo_empenho, valor, id_acerto, sequencial_titulo_pagar,
   id_adiantamento_compra_gado)
SELECT /*PRG# 3323*/ nextval('zorva_pec.sq_adiantamento_nota_entrada'), NULL, t.codigo_empenho, t.valor, a.id_acerto,
       CASE WHEN t.titulo_pagar = 1 THEN t.id_adiantamento_compra_gado END,
       CASE WHEN t.titulo_pagar <> 1 THEN t.id_adiantamento_compra_gado END
  FROM zorva_pec.acerto a
  JOIN (SELECT w.codigo_empenho, w.valor, w.id_adiantamento_compra_gado, w.id_ordem_compra_gado, 1 AS titulo_pagar
          FROM zorva_pec.temp_adiantamento_nota_entrada w
         WHERE w.tipo LIKE 'FINANCEIRO'
        UNION ALL
        SELECT w.codigo_empenho, w.valor, w.id_adiantamento_compra_gado, w.id_ordem_compra_gado,
               CASE WHEN ad.sequencial_titulo_pagar IS NULL THEN 0 ELSE 1 END
          FROM zorva_pec.temp_adiantamento_nota_entrada w
          JOIN zorva_pec.adiantamento_compra_gado ad
            ON coalesce(ad.sequencial_titulo_pagar, ad.id_adiantamento_compra_gado) = w.id_adiantamento_compra_gado
         WHERE coalesce(w.tipo, ' ') NOT LIKE 'FINANCEIRO') t ON t.id_ordem_compra_gado = a.id_ordem_compra_gado
 WHERE a.id_acerto = CAST(:ID_ACERTO AS numeric))SQL";

// The connection's working set (the view holds this connection's rows only).
constexpr platform::TextConstant kEsvaziaTemporaria =
    u"DELETE /*PRG# 3323*/ FROM zorva_pec.temp_adiantamento_nota_entrada";

// Every line "R" of the settlement at its percentage of the net value.
constexpr platform::TextConstant kReajustaLinhas = uR"SQL(UPDATE /*PRG# 3323*/ zorva_pec.acerto_forma_pagamento f
   SET valor = f.percentagem * a.valor_liquido / 100
  FROM zorva_pec.acerto a
 WHERE a.id_acerto = f.id_acerto
   AND f.id_acerto = CAST(:ID_ACERTO AS numeric)
   AND f.situacao_pagamento = 'R')SQL";

// The release: only a closed real settlement (the update waits for a clerk releasing it at once and
// then finds it open).
constexpr platform::TextConstant kLibera = uR"SQL(UPDATE /*PRG# 3323*/ zorva_pec.acerto SET encerrado = 0
 WHERE id_acerto = CAST(:ID_ACERTO AS numeric)
   AND situacao_acerto = 'R'
   AND encerrado = 1)SQL";
constexpr platform::TextConstant kExisteReal = uR"SQL(SELECT /*PRG# 3323*/ 1 FROM zorva_pec.acerto
 WHERE id_acerto = CAST(:ID_ACERTO AS numeric) AND situacao_acerto = 'R')SQL";

// The value of a lot for its settlement: its price rows of the order's weight kind, cut to cents,
// per arroba when the company buys by it; the kind of the order's first advance.
constexpr platform::TextConstant kValorLote = uR"SQL(SELECT /*PRG# 3332*/
       coalesce(trunc(sum(lp.valor_unitario * lp.peso_liquido)
                      / CASE WHEN zorva_pec.pkg_param_ordem_compra_gado__unidade_compra(o.codigo_empresa) = '@'
                             THEN 15 ELSE 1 END, 2), 0) AS valor,
       coalesce((SELECT ad.deduz_acerto_final FROM zorva_pec.adiantamento_compra_gado ad
                  WHERE ad.id_ordem_compra_gado = o.id_ordem_compra_gado
                  ORDER BY ad.data, ad.id_adiantamento_compra_gado LIMIT 1), 0) AS deduz_acerto_final
  FROM zorva_pec.ordem_compra_gado o
  JOIN zorva_pec.lote_abate l ON l.id_ordem_compra_gado = o.id_ordem_compra_gado
  LEFT JOIN zorva_pec.lote_abate_preco lp
    ON lp.id_lote_abate = l.id_lote_abate AND lp.tipo_peso = CASE WHEN o.peso_morto = 0 THEN 'V' ELSE 'M' END
 WHERE l.id_lote_abate = CAST(:ID_LOTE_ABATE AS numeric)
 GROUP BY o.codigo_empresa, o.id_ordem_compra_gado)SQL";

// The lot under its row lock.
constexpr platform::TextConstant kTravaLote = uR"SQL(SELECT /*PRG# 3332*/ l.id_lote_abate FROM zorva_pec.lote_abate l
 WHERE l.id_lote_abate = CAST(:ID_LOTE_ABATE AS numeric)
   FOR UPDATE)SQL";
// Whole when its first price row is settled in full; partial when not, or without price rows.
constexpr platform::TextConstant kIntegral = uR"SQL(UPDATE /*PRG# 3332*/ zorva_pec.lote_abate l
   SET integral = coalesce((SELECT CASE WHEN lp.quantidade = lp.quantidade_acerto THEN 1 ELSE 0 END
                              FROM zorva_pec.lote_abate_preco lp
                             WHERE lp.id_lote_abate = l.id_lote_abate
                             ORDER BY lp.id_lote_abate_preco LIMIT 1), 0)
 WHERE l.id_lote_abate = CAST(:ID_LOTE_ABATE AS numeric)
RETURNING l.integral)SQL";
// Another settlement, not cancelled, holding the lot.
constexpr platform::TextConstant kLoteEmOutroAcerto = uR"SQL(SELECT /*PRG# 3332*/ 1
  FROM zorva_pec.acerto_lote al
  JOIN zorva_pec.acerto a ON a.id_acerto = al.id_acerto
 WHERE al.id_lote_abate = CAST(:ID_LOTE_ABATE AS numeric)
   AND al.id_acerto <> CAST(:ID_ACERTO AS numeric)
   AND coalesce(a.cancelado, 0) = 0)SQL";
constexpr platform::TextConstant kVinculaLote =
    uR"SQL(INSERT INTO zorva_pec.acerto_lote (id_acerto_lote, id_acerto, id_lote_abate)
SELECT /*PRG# 3332*/ nextval('zorva_pec.sq_acerto_lote'), CAST(:ID_ACERTO AS numeric), CAST(:ID_LOTE_ABATE AS numeric)
 WHERE NOT EXISTS (SELECT 1 FROM zorva_pec.acerto_lote x
                    WHERE x.id_acerto = CAST(:ID_ACERTO AS numeric)
                      AND x.id_lote_abate = CAST(:ID_LOTE_ABATE AS numeric)))SQL";
constexpr platform::TextConstant kTornaIntegral = uR"SQL(UPDATE /*PRG# 3332*/ zorva_pec.lote_abate SET integral = 1
 WHERE id_lote_abate = CAST(:ID_LOTE_ABATE AS numeric)
   AND coalesce(integral, 0) <> 1)SQL";
constexpr platform::TextConstant kDesvinculaLote = uR"SQL(DELETE /*PRG# 3332*/ FROM zorva_pec.acerto_lote
 WHERE id_acerto = CAST(:ID_ACERTO AS numeric)
   AND id_lote_abate = CAST(:ID_LOTE_ABATE AS numeric))SQL";

// The gross value of the settlement's lots (rounded to cents, per arroba when the company buys by
// it, the price rows of the order's weight kind), its rate and its ICMS at origin.
constexpr platform::TextConstant kBrutoLotes = uR"SQL(SELECT /*PRG# 3332*/
       coalesce(round((SELECT sum(lp.valor_unitario * lp.peso_liquido)
                         FROM zorva_pec.acerto_lote al
                         JOIN zorva_pec.lote_abate_preco lp ON lp.id_lote_abate = al.id_lote_abate
                        WHERE al.id_acerto = a.id_acerto
                          AND lp.tipo_peso = CASE WHEN o.peso_morto = 0 THEN 'V' ELSE 'M' END)
                      / CASE WHEN zorva_pec.pkg_param_ordem_compra_gado__unidade_compra(o.codigo_empresa) = '@'
                             THEN 15 ELSE 1 END, 2), 0) AS bruto,
       coalesce(a.aliquota_funrural, 0) AS aliquota_funrural, coalesce(a.icms_origem, 0) AS icms_origem
  FROM zorva_pec.acerto a
  JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = a.id_ordem_compra_gado
 WHERE a.id_acerto = CAST(:ID_ACERTO AS numeric))SQL";
constexpr platform::TextConstant kSemAdiantamentos = uR"SQL(UPDATE /*PRG# 3332*/ zorva_pec.acerto
   SET valor_bruto = :VALOR_BRUTO, valor_adiantamento = 0, valor_liquido = :VALOR_LIQUIDO, valor_despesas = 0,
       valor_funrural = :VALOR_FUNRURAL, adiantamento_compra = 0
 WHERE id_acerto = CAST(:ID_ACERTO AS numeric))SQL";
constexpr platform::TextConstant kExcluiAdiantamentos =
    uR"SQL(DELETE /*PRG# 3332*/ FROM zorva_pec.adiantamento_nota_entrada WHERE id_acerto = CAST(:ID_ACERTO AS numeric))SQL";

// Credits less debits of the settlement's other occurrences, and its net value.
constexpr platform::TextConstant kSaldoOcorrencias = uR"SQL(SELECT /*PRG# 3331*/
       coalesce((SELECT sum(CASE o.tipo WHEN 'C' THEN oa.valor WHEN 'D' THEN -oa.valor ELSE 0 END)
                   FROM zorva_pec.ocorrencia_acerto oa
                   JOIN zorva_pec.ocorrencia o ON o.codigo_ocorrencia = oa.codigo_ocorrencia
                  WHERE oa.id_acerto = a.id_acerto
                    AND oa.id_ocorrencia_acerto <> CAST(:ID_OCORRENCIA_ACERTO AS numeric)), 0) AS saldo,
       coalesce(a.valor_liquido, 0) AS valor_liquido
  FROM zorva_pec.acerto a
 WHERE a.id_acerto = CAST(:ID_ACERTO AS numeric))SQL";

constexpr platform::TextConstant kSomaPorcentagens =
    uR"SQL( select /*PRG# 3313*/ sum(percentagem) "Porcentagem" from ZORVA_pec.acerto_forma_pagamento
 where id_acerto = :id_acerto )SQL";

QVariant id(Id v)
{
    return QVariant::fromValue(v);
}

} // namespace

ZORVA_SQL_UNIT({"kTravaAcerto", kTravaAcerto}, {"kCriaLinhas", kCriaLinhas},
               {"kVinculaAdiantamentos", kVinculaAdiantamentos}, {"kEsvaziaTemporaria", kEsvaziaTemporaria},
               {"kReajustaLinhas", kReajustaLinhas}, {"kLibera", kLibera}, {"kExisteReal", kExisteReal},
               {"kValorLote", kValorLote}, {"kTravaLote", kTravaLote}, {"kIntegral", kIntegral},
               {"kLoteEmOutroAcerto", kLoteEmOutroAcerto}, {"kVinculaLote", kVinculaLote},
               {"kTornaIntegral", kTornaIntegral}, {"kDesvinculaLote", kDesvinculaLote}, {"kBrutoLotes", kBrutoLotes},
               {"kSemAdiantamentos", kSemAdiantamentos}, {"kExcluiAdiantamentos", kExcluiAdiantamentos},
               {"kSaldoOcorrencias", kSaldoOcorrencias}, {"kSomaPorcentagens", kSomaPorcentagens});

bool Trava(Database &db, Id idAcerto)
{
    return platform::db::rowExists(db, kTravaAcerto, {{"ID_ACERTO", id(idAcerto)}});
}

std::variant<ResultadoGravacao, Recusa> AposGravacao(Database &db, const Gravacao &g)
{
    if (!Trava(db, g.idAcerto))
        return Recusa::AcertoInexistente;
    ResultadoGravacao r;
    if (g.novo) {
        // Only the first save of the settlement makes its lines: a clerk who saved it at the
        // same time made them already, and this save finds them under the lock.
        const platform::db::Row linhas = platform::db::selectRow(
            db, kCriaLinhas, {{"ID_ACERTO", id(g.idAcerto)}, {"HOJE", QVariant(platform::makeDateTime(g.hoje))}});
        r.linhasCriadas = linhas[QStringLiteral("LINHAS")].asInteger();
        r.ultimaLinha = linhas[QStringLiteral("ULTIMA")].asId();
        return r;
    }
    r.adiantamentosVinculados = platform::db::executeSql(db, kVinculaAdiantamentos, {{"ID_ACERTO", id(g.idAcerto)}});
    platform::db::executeSql(db, kEsvaziaTemporaria);
    platform::db::executeSql(db, kReajustaLinhas, {{"ID_ACERTO", id(g.idAcerto)}});
    return r;
}

void AposExclusao(Database &db, Id idAcerto)
{
    platform::db::executeSql(db, kExcluiAdiantamentos, {{"ID_ACERTO", id(idAcerto)}});
}

Liberacao Libera(Database &db, Id idAcerto)
{
    if (platform::db::executeSql(db, kLibera, {{"ID_ACERTO", id(idAcerto)}}) == 1)
        return Liberacao::Liberado;
    return platform::db::rowExists(db, kExisteReal, {{"ID_ACERTO", id(idAcerto)}}) ? Liberacao::NaoEncerrado
                                                                                   : Liberacao::Inexistente;
}

ValoresLote CalculaLote(Database &db, const EntradaLote &e)
{
    ValoresLote v;
    v.totais = e.totais;
    const platform::db::Row r = platform::db::selectRow(db, kValorLote, {{"ID_LOTE_ABATE", id(e.lote)}});
    const Currency valor = r ? r[QStringLiteral("VALOR")].asCurrency() : Currency();
    const int deduz = r ? r[QStringLiteral("DEDUZ_ACERTO_FINAL")].asInteger() : 0;
    v.totais.subtotal += valor;
    v.totais.adiantamento = e.adiantamento;
    v.totais.totalLiquido += valor;
    if (deduz != 0)
        v.totais.totalLiquido -= v.totais.adiantamento;
    if (e.semLotesNaAbertura)
        v.totais.totalLiquido -= e.descontoPf;
    v.valorBruto = e.tipoEntidade == QLatin1String("F") ? v.totais.subtotal : v.totais.totalLiquido;
    v.valorAdiantamento = v.totais.adiantamento;
    v.valorLiquido = v.totais.totalLiquido;
    v.valorDespesas = e.descontoPf;
    return v;
}

std::optional<RecusaLote> VinculaLote(Database &db, Id idAcerto, Id lote, bool exclusao)
{
    platform::db::selectValue(db, kTravaLote, {{"ID_LOTE_ABATE", id(lote)}});
    const int integral = platform::db::selectValue(db, kIntegral, {{"ID_LOTE_ABATE", id(lote)}}).toInt();
    if (exclusao)
        return std::nullopt;
    // A whole lot belongs to one settlement: another clerk's settlement may have taken it since
    // the lookup listed it.
    if (integral == 1 &&
        platform::db::rowExists(db, kLoteEmOutroAcerto, {{"ID_LOTE_ABATE", id(lote)}, {"ID_ACERTO", id(idAcerto)}}))
        return RecusaLote::LoteEmOutroAcerto;
    platform::db::executeSql(db, kVinculaLote, {{"ID_ACERTO", id(idAcerto)}, {"ID_LOTE_ABATE", id(lote)}});
    return std::nullopt;
}

void DesvinculaLote(Database &db, Id idAcerto, Id lote)
{
    Trava(db, idAcerto);
    platform::db::executeSql(db, kTornaIntegral, {{"ID_LOTE_ABATE", id(lote)}});
    platform::db::executeSql(db, kDesvinculaLote, {{"ID_ACERTO", id(idAcerto)}, {"ID_LOTE_ABATE", id(lote)}});
}

Currency AliquotaLote(int utilizaAliquotaDesconto, int funruralOrdem, int sorteio)
{
    if (utilizaAliquotaDesconto != 0)
        return funruralOrdem != 1 ? Currency::fromText(u"2.3") : Currency();
    return Currency::fromText(u"2.25") + Currency::fromUnits(qint64(sorteio)); // r / 10000 is r units
}

ValoresSemAdiantamento ExcluiAdiantamentos(Database &db, Id idAcerto)
{
    Trava(db, idAcerto);
    const platform::db::Row r = platform::db::selectRow(db, kBrutoLotes, {{"ID_ACERTO", id(idAcerto)}});
    const Decimal bruto = r[QStringLiteral("BRUTO")].asDecimal();
    const Decimal aliquota = r[QStringLiteral("ALIQUOTA_FUNRURAL")].asDecimal();
    const Decimal icms = r[QStringLiteral("ICMS_ORIGEM")].asDecimal();
    // The Funrural rounded once, half to even, from its exact product.
    const Decimal funrural = divide(bruto * aliquota, Decimal(100), 2, Rounding::HalfEven);
    ValoresSemAdiantamento v;
    v.funrural = funrural.toCurrency();
    v.valorBruto = (icms + bruto - funrural).toCurrency();
    v.valorLiquido = (bruto - funrural + icms).toCurrency();
    platform::db::executeSql(db, kSemAdiantamentos,
                             {{"ID_ACERTO", id(idAcerto)},
                              {"VALOR_BRUTO", platform::toVariant(v.valorBruto)},
                              {"VALOR_LIQUIDO", platform::toVariant(v.valorLiquido)},
                              {"VALOR_FUNRURAL", platform::toVariant(v.funrural)}});
    platform::db::executeSql(db, kExcluiAdiantamentos, {{"ID_ACERTO", id(idAcerto)}});
    platform::db::executeSql(db, kReajustaLinhas, {{"ID_ACERTO", id(idAcerto)}});
    return v;
}

bool OcorrenciaCabe(Database &db, const Ocorrencia &o)
{
    Trava(db, o.idAcerto);
    const platform::db::Row r = platform::db::selectRow(
        db, kSaldoOcorrencias, {{"ID_ACERTO", id(o.idAcerto)}, {"ID_OCORRENCIA_ACERTO", id(o.idOcorrenciaAcerto)}});
    if (!r)
        return true;
    const Currency saldo = r[QStringLiteral("SALDO")].asCurrency();
    const Currency b = o.tipo == QLatin1String("C") ? saldo + o.valor : saldo - o.valor;
    return !(b < Currency() && b + r[QStringLiteral("VALOR_LIQUIDO")].asCurrency() < Currency());
}

QString TextoSaldo()
{
    return QStringLiteral("O Valor Líquido do Acerto menos a Soma (Créditos menos Débitos) das Ocorrências não pode "
                          "ser menor que zero!");
}

Currency SomaPorcentagens(Database &db, Id idAcerto)
{
    const platform::db::Row r = platform::db::selectRow(db, kSomaPorcentagens, {{"id_acerto", id(idAcerto)}});
    return r[QStringLiteral("Porcentagem")].asCurrency();
}

} // namespace acerto_real
