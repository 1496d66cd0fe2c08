#include "CancelamentoNotaEntrada.h"

#include "core/Decimal.h"
#include "core/TextConstant.h"
#include "db/Database.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"

using namespace platform::db;

namespace cancelamento_nota_entrada {

namespace {

// Key list 0 of the connection: the selected invoices.
constexpr platform::TextConstant kLimpaLista = uR"SQL(DELETE FROM zorva.clausula_in WHERE chave = 0)SQL";
constexpr platform::TextConstant kGravaLista =
    uR"SQL(INSERT INTO zorva.clausula_in (chave, numero) SELECT 0, unnest(CAST(:NUMEROS AS numeric[])))SQL";
constexpr platform::TextConstant kEmitente = uR"SQL(SELECT /*PRG# 3336*/ coalesce(min(emitente), 1) AS emitente
  FROM zorva_nfe.nota_fiscal
 WHERE sequencial_nota IN (SELECT numero FROM zorva.clausula_in WHERE chave = 0))SQL";
constexpr platform::TextConstant kAutomatico = uR"SQL(SELECT /*PRG# 3336*/
       CASE WHEN EXISTS (SELECT 1 FROM zorva_pec.item_especie_nota i
                          WHERE i.sequencial_nota_entrada = :sequencial_nota_entrada) THEN 1 ELSE 0 END AS automatico,
       (SELECT c.gera_faturamento_ordem_compra FROM zorva.config_zorva c) AS gera_faturamento_ordem_compra)SQL";
constexpr platform::TextConstant kCancelaFaturada =
    uR"SQL(SELECT /*PRG# 3336*/ zorva_pec.pkg_acerto__cancelar_nota(:p_sequencial_nota_entrada, :p_resposta))SQL";
// The typed invoices of key list 0 still neither cancelled nor denied, read under their row locks,
// are cancelled; then their payable titles are deleted.
constexpr platform::TextConstant kCancelaDigitadas = uR"SQL(WITH canceladas AS (
  UPDATE /*PRG# 3336*/ zorva_mat.nota_entrada SET situacao = 'C'
   WHERE sequencial_nota_entrada IN (SELECT numero FROM zorva.clausula_in WHERE chave = 0)
     AND coalesce(situacao, ' ') NOT IN ('C', 'R')
  RETURNING sequencial_nota_entrada)
DELETE /*PRG# 3336*/ FROM zorva_fin.titulo_pagar
 WHERE sequencial_nota_entrada IN (SELECT sequencial_nota_entrada FROM canceladas))SQL";

ZORVA_SQL_UNIT({"kLimpaLista", kLimpaLista}, {"kGravaLista", kGravaLista}, {"kEmitente", kEmitente},
               {"kAutomatico", kAutomatico}, {"kCancelaFaturada", kCancelaFaturada},
               {"kCancelaDigitadas", kCancelaDigitadas});

// The keys as an array of the server ("{1,2,3}"), each with its exact digits.
QString arrayDe(const QList<QVariant> &chaves)
{
    QStringList partes;
    for (const QVariant &c : chaves)
        if (!c.isNull())
            partes << (platform::isDecimal(c) ? c.value<platform::Decimal>().toString() : c.toString());
    return u'{' + partes.join(u',') + u'}';
}

void gravaLista(Database &db, const QList<QVariant> &chaves)
{
    executeSql(db, kLimpaLista);
    if (!chaves.isEmpty())
        executeSql(db, kGravaLista, {{"NUMEROS", arrayDe(chaves)}});
}

} // namespace

std::variant<Resultado, Recusa> Cancela(Database &db, const Entrada &e, Perguntas &perguntas)
{
    gravaLista(db, e.selecionadas);
    if (e.utilizaNfe == 1 && e.tipoAmbiente == 1 && e.tipoEmissor == 1 && selectValue(db, kEmitente).toInt() == 0)
        return Recusa::EmissorExterno;

    if (selectValue(db, kAutomatico, {{"sequencial_nota_entrada", e.atual}}).toInt() == 1) {
        const bool reimpressao = perguntas.GeraNotaParaReimpressao();
        selectValue(db, kCancelaFaturada,
                    {{"p_sequencial_nota_entrada", e.atual}, {"p_resposta", reimpressao ? 1 : 0}});
        return Resultado::FaturadaCancelada;
    }

    if (e.atual.isNull())
        return Recusa::NenhumaNota;
    if (e.selecionadas.isEmpty())
        return Recusa::SemSelecao;
    if (!perguntas.ConfirmaCancelamento())
        return Resultado::Desistiu;
    executeSql(db, kCancelaDigitadas);
    return Resultado::DigitadasCanceladas;
}

QString Mensagem(Recusa recusa)
{
    switch (recusa) {
    case Recusa::EmissorExterno:
        return QStringLiteral("Para cancelar a(s) nota(s) selecionada(s) utilize o Emissor Zorva.");
    case Recusa::NenhumaNota: return QStringLiteral("Nenhuma nota selecionada para cancelar!");
    case Recusa::SemSelecao: return QStringLiteral("É necessário selecionar a(s) nota(s) que deseja cancelar!");
    }
    return {};
}

QString MensagemCanceladas()
{
    return QStringLiteral("Nota(s) cancelada(s) com sucesso!");
}

} // namespace cancelamento_nota_entrada
