#include "EncerramentoPesagem.h"

#include "core/Errors.h"
#include "core/TextConstant.h"
#include "db/Field.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"

using platform::Id;
using platform::db::Database;

namespace encerramento_pesagem {

namespace {

constexpr platform::TextConstant kEncerrado = uR"SQL(SELECT /*PRG# 3371*/ data_encerramento
  FROM zorva_pec.lote_abate
 WHERE id_lote_abate = :ID_LOTE_ABATE)SQL";

// The lot, locked until the action ends. What the checks read comes from the statements after it,
// which see what a clerk the lock waited for wrote.
constexpr platform::TextConstant kBloqueiaLote = uR"SQL(SELECT /*PRG# 3371*/ l.id_lote_abate
  FROM zorva_pec.lote_abate l
 WHERE l.id_lote_abate = :ID_LOTE_ABATE
   FOR UPDATE OF l)SQL";

// The lot's stored counts and its weighings.
constexpr platform::TextConstant kLeLote = uR"SQL(SELECT /*PRG# 3371*/ l.data_encerramento,
       coalesce(l.qtde_mortos_viagem, 0) AS qtde_mortos_viagem,
       coalesce(l.qtde_mortos_sequestro, 0) AS qtde_mortos_sequestro,
       (SELECT count(*) FROM zorva_pec.carcaca_pesagem c WHERE c.id_lote_abate = l.id_lote_abate) AS qtde_pesadas
  FROM zorva_pec.lote_abate l
 WHERE l.id_lote_abate = :ID_LOTE_ABATE)SQL";

// What the dead-animal counts are checked against, for the company and the lot.
constexpr platform::TextConstant kValidaDados =
    uR"SQL(SELECT /*PRG# 3371*/ p.tipificacao_mortos, p.tipificacao_sequestro,
       (SELECT count(*) FROM zorva_pec.carcaca_pesagem c
         WHERE c.id_lote_abate = :ID_LOTE_ABATE AND c.id_tipificacao_gado = p.tipificacao_mortos) AS qtde_mortos_viagem,
       (SELECT count(*) FROM zorva_pec.carcaca_pesagem c
         WHERE c.id_lote_abate = :ID_LOTE_ABATE AND c.id_tipificacao_gado = p.tipificacao_sequestro) AS qtde_mortos_sequestro,
       (SELECT coalesce(sum(coalesce(lc.quantidade_morto, 0) + coalesce(lc.quantidade, 0)), 0)
          FROM zorva_pec.lote_abate_curral lc
         WHERE lc.id_lote_abate = :ID_LOTE_ABATE) AS qtde_recebida
  FROM (SELECT CAST(:CODIGO_EMPRESA AS numeric) AS codigo_empresa) e
  LEFT JOIN zorva_pec.parametros p ON p.codigo_empresa = e.codigo_empresa)SQL";

constexpr platform::TextConstant kEncerra = uR"SQL(SELECT /*PRG# 3371*/
       zorva_pec.pkg_carcaca_pesagem__atualiza_bonus_tipificacao(:P_ID_LOTE_ABATE, :P_CODIGO_EMPRESA),
       zorva_pec.pkg_lote_abate__encerrar_pesagem(:P_ID_LOTE_ABATE, :P_CODIGO_EMPRESA))SQL";

struct Lote {
    bool encerrado = false;
    Mortos mortos;
    qint64 pesadas = 0;
};

Lote BloqueiaLote(Database &db, Id lote)
{
    if (!platform::db::rowExists(db, kBloqueiaLote, {{"ID_LOTE_ABATE", lote}}))
        throw platform::Exception(QStringLiteral("Lote de abate %1 não encontrado.").arg(lote));
    const platform::db::Row r = platform::db::selectRow(db, kLeLote, {{"ID_LOTE_ABATE", lote}});
    return {!r["DATA_ENCERRAMENTO"].isNull(),
            {r["QTDE_MORTOS_VIAGEM"].asLargeInt(), r["QTDE_MORTOS_SEQUESTRO"].asLargeInt()},
            r["QTDE_PESADAS"].asLargeInt()};
}

// The checks on the lot as read under its lock, in their order.
std::optional<Recusa> Confere(Database &db, Id lote, qint64 empresa, const Mortos &m, qint64 pesadas)
{
    const platform::db::Row v =
        platform::db::selectRow(db, kValidaDados, {{"ID_LOTE_ABATE", lote}, {"CODIGO_EMPRESA", empresa}});
    const qint64 recebidas = v["QTDE_RECEBIDA"].asLargeInt();
    auto recusa = [&](Motivo motivo) { return Recusa{motivo, pesadas, recebidas}; };
    if (v["TIPIFICACAO_MORTOS"].asLargeInt() == 0)
        return recusa(Motivo::SemTipificacaoMortos);
    if (v["TIPIFICACAO_SEQUESTRO"].asLargeInt() == 0)
        return recusa(Motivo::SemTipificacaoSequestro);
    if (m.sequestro != v["QTDE_MORTOS_SEQUESTRO"].asLargeInt())
        return recusa(Motivo::SequestroNaoConfere);
    if (m.viagem != v["QTDE_MORTOS_VIAGEM"].asLargeInt())
        return recusa(Motivo::ViagemNaoConfere);
    if (recebidas < pesadas)
        return recusa(Motivo::PesadasAcimaDaRecebida);
    return std::nullopt;
}

} // namespace

ZORVA_SQL_UNIT({"kEncerrado", kEncerrado}, {"kBloqueiaLote", kBloqueiaLote}, {"kLeLote", kLeLote},
               {"kValidaDados", kValidaDados}, {"kEncerra", kEncerra});

bool Encerrado(Database &db, Id idLoteAbate)
{
    return !platform::db::selectValue(db, kEncerrado, {{"ID_LOTE_ABATE", idLoteAbate}}).isNull();
}

std::optional<Recusa> ConfereMortos(Database &db, Id idLoteAbate, qint64 codigoEmpresa, const Mortos &mortos)
{
    const Lote l = BloqueiaLote(db, idLoteAbate);
    if (l.encerrado)
        return Recusa{Motivo::JaEncerrado, l.pesadas, 0};
    return Confere(db, idLoteAbate, codigoEmpresa, mortos, l.pesadas);
}

std::optional<Recusa> Encerra(Database &db, const Entrada &e)
{
    const Lote l = BloqueiaLote(db, e.idLoteAbate);
    if (l.encerrado)
        return Recusa{Motivo::JaEncerrado, l.pesadas, 0};
    if (e.informaMortos)
        if (auto r = Confere(db, e.idLoteAbate, e.codigoEmpresa, l.mortos, l.pesadas))
            return r;
    platform::db::selectRow(db, kEncerra, {{"P_ID_LOTE_ABATE", e.idLoteAbate}, {"P_CODIGO_EMPRESA", e.codigoEmpresa}});
    return std::nullopt;
}

} // namespace encerramento_pesagem
